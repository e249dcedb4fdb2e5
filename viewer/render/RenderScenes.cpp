// Snapshot scenes of drawn picture pages: the sample show's pictures on each kind of background and placement.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/SceneWindow.h"

#include <QImageReader>
#include <QWidget>

namespace viewer::render {

namespace {

// A window with its page canvas and a state that lives as long as the window.
class PageScene : public SceneWindow {
public:
    // Each page scene starts with fram.Tag set to "2", as the pointer scenes do.
    PageScene()
    {
        s.fram.Tag = QStringLiteral("2");
    }
    // The picture is read from the show folder into ImgPicture before DrawPicture, so the renderer
    // draws an image already loaded. MenuItemCount is reset to 0 after each drawing.
    void page(const QString &picture, QString options)
    {
        s.CurLine = s.ShowFolder + QLatin1Char('/') + picture;
        s.ImgPicture = QImageReader(s.CurLine).read();
        renderer->DrawPicture(options);
        s.MenuItemCount = 0;
    }
};

// The background is a texture file named with a leading "\". The comment has two lines split by
// CRLF, drawn in text frame 2.
const scenes::Registrar tiles(QStringLiteral("NelgarPageTiles"),
                              QStringLiteral("Nelgar: a picture page on a tiled texture, with its border and comment"), [] {
    auto *w = new PageScene;
    w->s.BackSpec = QStringLiteral("\\BLKTXTR1.JPG");
    w->s.PictComment = QStringLiteral("Harbour at noon\r\nfrom the pier");
    w->s.TextFrameNo = 2;
    w->page(QStringLiteral("Harbour.jpg"), QString());
    return w;
});

// The background spec is a parenthesised "|"-separated list, and the page has a page text of two
// parts joined by "#".
const scenes::Registrar gradient(QStringLiteral("NelgarPageGradient"),
                                 QStringLiteral("Nelgar: a picture page with its text on a gradient"), [] {
    auto *w = new PageScene;
    w->s.BackSpec = QStringLiteral("(F40|90|120|4)");
    w->s.PageText = QStringLiteral("Hills in May#a walk above the lake");
    w->page(QStringLiteral("Hills.jpg"), QString());
    return w;
});

// Four page() calls draw onto the same window with options "R0.05,0.05,1.3,0.9,q" for q from 1 to
// 4. The fourth picture repeats the first.
const scenes::Registrar collage(QStringLiteral("NelgarPageCollage"),
                                QStringLiteral("Nelgar: four pictures as a collage, with a line border page"), [] {
    auto *w = new PageScene;
    w->s.BackSpec = QStringLiteral("8");
    const QString pictures[] = {QStringLiteral("Harbour.jpg"), QStringLiteral("Hills.jpg"),
                                QStringLiteral("Sunset.jpg"), QStringLiteral("Harbour.jpg")};
    for (int q = 1; q <= 4; ++q)
        w->page(pictures[q - 1], QStringLiteral("R0.05,0.05,1.3,0.9,%1").arg(q));
    return w;
});

// The placement options end in "\!4" after the four numbers.
const scenes::Registrar border(QStringLiteral("NelgarPageBorder"),
                               QStringLiteral("Nelgar: a placed picture with the drawn line border of a frame setting"), [] {
    auto *w = new PageScene;
    w->s.BackSpec = QStringLiteral("\\Blue.jpg");
    w->page(QStringLiteral("Sunset.jpg"), QStringLiteral("R0.2,0.1,0.8,0.6,\\!4"));
    return w;
});

} // namespace

} // namespace viewer::render
