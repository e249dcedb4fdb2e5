// Snapshot scenes of the show tools: the pointer panel over a page, the colour palette, the side panel and the
// favourites chooser.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/SceneWindows.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/authoring/BackStyle.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/Favourites.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

#include <QPlainTextEdit>
#include <QRadioButton>

namespace viewer::authoring {

namespace {

// Each scene starts from a fresh viewer window showing the harbour sample.
frmHelp *harbourPage() { return NewSceneAtHarbour(true); }

const scenes::Registrar pointerPanel(QStringLiteral("NelgarPointerPanel"),
                                     QStringLiteral("Nelgar: the pointer panel previewing a new text pointer"), [] {
    frmHelp *w = harbourPage();
    ViewerState &s = w->state();
    // The mouse is set a third of the way into the drawn picture before the pointer is added.
    s.PicMouseX = s.PicLeft + s.PicWidth / 3;
    s.PicMouseY = s.PicTop + s.PicHeight / 3;
    // ShowTools is a QObject child of the window, so it can be found with findChild.
    ShowTools *tools = w->findChild<ShowTools *>();
    tools->mnPtrAdd_Click();
    tools->panel().txFree->setPlainText(QStringLiteral("Boats in the harbour"));
    // Previewed again after the text is set, so the scene shows the text.
    MakePointerLine(s, w->renderer(), *w->picture(), tools->panel(), false);
    return w;
});

const scenes::Registrar palette(QStringLiteral("NelgarColourPalette"),
                                QStringLiteral("Nelgar: the colour palette of a picked sea blue"), [] {
    auto *box = new forms::PictureBox;
    box->resize(4000 / 15, 1800 / 15);
    box->setBackColor(forms::vbWhite);
    box->show();
    // Static, so every run of the scene draws from the same default state.
    static ViewerState s;
    // The palette is drawn for one picked colour on a white box of the palette's usual size.
    DrawColourPalette(s, *box, qint32(forms::RGB(40, 110, 190)));
    return box;
});

const scenes::Registrar sides(QStringLiteral("NelgarBagetSides"),
                              QStringLiteral("Nelgar: the side panel with the four sides of a frame measured"), [] {
    frmHelp *w = harbourPage();
    ViewerState &s = w->state();
    ShowTools *tools = w->findChild<ShowTools *>();
    tools->mnuSides_Click();
    BagetSidesPanel &p = tools->sides();
    // The page picture's place and size in twips, from which each side's strip is laid out.
    const double L = s.PicLeft, T = s.PicTop, W = s.PicWidth, H = s.PicHeight;
    const struct {
        QRadioButton *side;
        double x, y, w, h;
    } drawn[] = {{p.optLeft, L, T, W * 0.12, H / 2}, {p.optRight, L + W * 0.9, T, W * 0.1, H / 2},
                 {p.optUp, L, T, W / 2, H * 0.1}, {p.optBottom, L, T + H * 0.88, W / 2, H * 0.12}};
    for (const auto &d : drawn) {
        // The checked radio button picks which side the next measure fills, so it is set before
        // each Measure.
        d.side->setChecked(true);
        p.Measure(d.x, d.y, d.w, d.h, L, T, W, H);
    }
    return w;
});

const scenes::Registrar chooser(QStringLiteral("NelgarFavourites"),
                                QStringLiteral("Nelgar: the favourites chooser with the frame list"), [] {
    auto *f = new frmFavor;
    // One frame entry with four equal sides, given as a CR LF-ended list.
    f->Prepare(FavInputFrames(QStringLiteral("\\FRAME.jpg{0.1,0.1,0.1,0.1}\r\n")), QImage(), QString());
    f->show();
    return f;
});

} // namespace

} // namespace viewer::authoring
