// Snapshot scene of a picture page with the sample show's pointers: a framed label with its place line and a
// cropped picture pointer, then the next step's label.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/render/PageRenderer.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>

namespace viewer::render {

namespace {

class PointerScene : public QWidget {
public:
    PointerScene()
    {
        resize(900, 625);
        pic = new forms::PictureBox(this);
        pic->setFontName(QStringLiteral("DejaVu Sans"));
        renderer = std::make_unique<PageRenderer>(s, *pic);
        renderer->ArrangePicBox(false);
        s.ShowFile = ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m");
        s.ShowFolder = ProgramFolder::path() + QStringLiteral("/ShowPold");
        s.DefaultFontName = QStringLiteral("DejaVu Sans");
        s.fram.Tag = QStringLiteral("2");
        QFile file(s.ShowFile);
        if (file.open(QIODevice::ReadOnly)) {
            QString script = QString::fromLatin1(file.readAll());
            CutNotesTail(script, s.NotesTail);
            s.ShowScript = script;
        }
    }
    ViewerState s;
    forms::PictureBox *pic = nullptr;
    std::unique_ptr<PageRenderer> renderer;
};

const scenes::Registrar pointers(QStringLiteral("NelgarPagePointers"),
                                 QStringLiteral("Nelgar: the sample's hills page with its two pointer steps"), [] {
    auto *w = new PointerScene;
    w->s.BackSpec = QStringLiteral("12632256");
    w->s.CurLine = w->s.ShowFolder + QStringLiteral("/Hills.jpg");
    w->s.ImgPicture = QImageReader(w->s.CurLine).read();
    w->s.RefBlock = QStringLiteral("{Sample1}");
    QString none;
    w->renderer->DrawPicture(none);
    w->s.RefBlock = QStringLiteral("{Sample2,2}");
    w->renderer->ShowPointers(0);
    return w;
});

} // namespace

} // namespace viewer::render
