// Snapshot scenes of the thumbnail strip filled with the sample show's pictures (scrolled one row down) and of a
// long menu page scrolled to its last rows.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/SceneWindow.h"
#include "viewer/render/StripCell.h"

#include <QImageReader>
#include <QScrollBar>
#include <QWidget>

namespace viewer::render {

namespace {

// The 40 pages cycle through these three names by i % 3: Harbour, Hills, Sunset, Harbour, and so
// on.
const QStringList kPictures{QStringLiteral("Harbour.jpg"), QStringLiteral("Hills.jpg"), QStringLiteral("Sunset.jpg")};

class StripScene : public SceneWindow {
public:
    StripScene()
    {
        // Setting the font here means SetShowFont's "DEF" settings use this font in every scene
        // built from StripScene.
        s.DefaultFontName = QStringLiteral("DejaVu Sans");
    }
};

const scenes::Registrar strip(QStringLiteral("NelgarThumbStrip"),
                              QStringLiteral("Nelgar: the thumbnail strip of 40 sample pages, one row scrolled"), [] {
    auto *w = new StripScene;
    // Strip mode is on before the pages are drawn, so each DrawPicture call goes to the strip.
    w->s.StripMode = true;
    for (int i = 0; i < 40; ++i) {
        const QString path = w->s.ShowFolder + QLatin1Char('/') + kPictures.at(i % kPictures.size());
        w->s.LoadedPictureLine = path;
        w->s.CurLine = path;
        w->s.ImgPicture = QImageReader(path).read();
        // Each page gets its own script position, so the positions the strip records are all
        // different.
        ++w->s.ScriptPos;
        QString none;
        w->renderer->DrawPicture(none);
    }
    // Setting the value fires valueChanged, which calls ScrollTo with one cell size, showing the
    // strip one row down.
    w->renderer->strip().vs1().setValue(1);
    return w;
});

const scenes::Registrar longMenu(QStringLiteral("NelgarLongMenu"),
                                 QStringLiteral("Nelgar: a menu page of nine items scrolled to its last rows"), [] {
    auto *w = new StripScene;
    w->s.BackSpec = QStringLiteral("\\GreenMarble.jpg");
    w->s.TextColorNo = 14;
    for (int i = 1; i <= 9; ++i)
        w->s.CurLine += QStringLiteral("\\%1,item%2,Item %2 of the menu\r\n").arg(kPictures.at(i % kPictures.size())).arg(i);
    w->s.MenuItemCount = 9;
    w->s.ImgPicture = QImageReader(w->s.ShowFolder + QStringLiteral("/Hills.jpg")).read(); // the page before
    QString none;
    w->renderer->DrawPicture(none);
    w->renderer->ScrollMenu(4);
    return w;
});

} // namespace

} // namespace viewer::render
