// Snapshot scenes of the sample show's pages: the hills page with its pointers (a framed label with its place
// line and a cropped picture pointer, then the next step's label), its title pages (stepped, with a picture), and a
// menu page of its pictures.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/SceneWindow.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>

namespace viewer::render {

namespace {

// Adds the default font, fram.Tag and the show script to SceneWindow. The script is read as
// Latin-1 and its notes tail is cut into NotesTail. If the file will not open, ShowScript is not
// set. All four scenes here use this window.
class PointerScene : public SceneWindow {
public:
    PointerScene()
    {
        s.DefaultFontName = QStringLiteral("DejaVu Sans");
        s.fram.Tag = QStringLiteral("2");
        QFile file(s.ShowFile);
        if (file.open(QIODevice::ReadOnly)) {
            QString script = QString::fromLatin1(file.readAll());
            CutNotesTail(script, s.NotesTail);
            s.ShowScript = script;
        }
    }
};

// The page is drawn with RefBlock "{Sample1}". RefBlock is then switched to "{Sample2,2}" and only
// ShowPointers runs, so the second step's pointers draw over the first drawing.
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

// CurLine is cleared, so the comment text makes the page. It has twelve lines joined by "#" and a
// last line with a "$color=" option. The page is drawn once, then again in text frame 2.
const scenes::Registrar title(QStringLiteral("NelgarTitlePage"),
                              QStringLiteral("Nelgar: the sample's title page, a stepped long title in a panel"), [] {
    auto *w = new PointerScene;
    w->s.BackSpec = QStringLiteral("\\Blue.jpg");
    w->s.CurLine.clear();
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("Sample picture show, part %1#").arg(i);
    w->s.PictComment = text + QStringLiteral("Nelgar {$color=14}");
    QString none;
    w->renderer->DrawPicture(none);
    w->s.TextFrameNo = 2;
    // The second drawing gets options made of the single character with code 2.
    QString step(QChar(2));
    w->renderer->DrawPicture(step);
    return w;
});

// The picture comes from a "$pic=" option inside the comment text, not from CurLine.
const scenes::Registrar titlePicture(QStringLiteral("NelgarTitlePicture"),
                                     QStringLiteral("Nelgar: a title page with the sample's hills picture above it"), [] {
    auto *w = new PointerScene;
    w->s.BackSpec = QStringLiteral("12632256");
    w->s.CurLine.clear();
    w->s.PictComment = QStringLiteral("Hills above the lake#Nelgar {$pic=\\Hills.jpg} {$color=14}");
    QString none;
    w->renderer->DrawPicture(none);
    return w;
});

// CurLine holds three CRLF-ended entries, each a picture, a word and a text, to match
// MenuItemCount 3.
const scenes::Registrar menu(QStringLiteral("NelgarMenuPage"),
                             QStringLiteral("Nelgar: a menu page of the sample's three pictures"), [] {
    auto *w = new PointerScene;
    w->s.BackSpec = QStringLiteral("\\GreenMarble.jpg");
    w->s.TextColorNo = 14;
    w->s.MenuItemCount = 3;
    w->s.ImgPicture = QImageReader(w->s.ShowFolder + QStringLiteral("/Hills.jpg")).read(); // the page before
    w->s.CurLine = QStringLiteral("\\Harbour.jpg,harbour,The harbour at noon\r\n"
                                  "\\Hills.jpg,hills,A walk in the hills\r\n"
                                  "\\Sunset.jpg,evening,Sunset over the lake\r\n");
    QString none;
    w->renderer->DrawPicture(none);
    return w;
});

} // namespace

} // namespace viewer::render
