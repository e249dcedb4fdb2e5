// Snapshot scene of the photo tool: the CD cover page with a gradient background, a frame and a pointer text.
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/SceneWindows.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/authoring/Fram2.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace viewer::authoring {

namespace {
// Registers the scene under a key and a description; the lambda builds the window and returns it
// for the snapshot.
const scenes::Registrar photoLayout(QStringLiteral("NelgarPhotoLayout"),
                                    QStringLiteral("Nelgar: photo layout, CD cover with gradient, frame and a pointer text"),
                                    [] {
    frmHelp *w = NewSceneAtHarbour(true);
    ViewerState &s = w->state();
    auto *photo = w->findChild<PhotoTools *>();
    // The preset lays out the page and opens the panel first, so the later steps act on a layout
    // that already exists.
    photo->SetPrintSize(PaperPreset::Cover12x12);
    s.PrintBackSpec = QStringLiteral("(F40|60|200|2)");
    // The gradient fields are set alongside the background spec string, with the same numbers.
    s.GradRed = 40, s.GradGreen = 60, s.GradBlue = 200, s.GradKind = 2;
    s.BagetSpec = QStringLiteral("\\Gold.jpg");
    photo->fram2->txtPrip->setText(QStringLiteral("5"));
    // A click, not a direct flag, so the change goes through the panel's own handler.
    photo->fram2->chkBck->click();
    // Placed relative to the page origin that the layout drawing stored in PageLeft and PageTop;
    // it is set before mnPtrAdd_Click adds the pointer.
    s.PicMouseX = s.PageLeft + 700;
    s.PicMouseY = s.PageTop + 500;
    auto *tools = w->findChild<ShowTools *>();
    tools->mnPtrAdd_Click();
    tools->panel().txFree->setPlainText(QStringLiteral("Harbour at dawn"));
    tools->panel().tbCol->setText(QStringLiteral("15"));
    // The click on cmfSave takes the free text and colour entered just before.
    tools->panel().cmfSave->click();
    return w;
});
} // namespace

} // namespace viewer::authoring
