/*
 * Implements the photo tool: the two rotation buttons on the show's button bar, the paper-size and
 * print menus, and the Fram2 layout panel. The layout values live both in fram2->layout and in
 * ViewerState; pullState copies the state into the panel before any work that the player or the
 * pointer editor may have changed, and pushState copies the panel's values back afterwards.
 * DrawPrintLayout is the one drawing path: depending on PanelBusy and the mode, it composes the
 * page for saving, prints it, or draws the layout into the picture box and shows the panel. The
 * constructor wires hooks so that the player's host and the page renderer can call into this tool.
 */
#include "viewer/authoring/PhotoTools.h"

#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Printer.h"
#include "viewer/Renderer.h"
#include "viewer/authoring/Fram2.h"
#include "viewer/authoring/LayoutBackground.h"
#include "viewer/authoring/PicturePrinting.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/Rotation.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageRenderer.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

// The category is defined here; PhotoToolsPage.cpp only declares it.
Q_LOGGING_CATEGORY(lcPhoto, "nelgar.photo")

namespace viewer::authoring {

PhotoTools::PhotoTools(frmHelp &form)
    : QObject(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("PhotoTools"));
    auto *bar = qobject_cast<QToolBar *>(form.buttonBar());
    // Each button is created on the form's button bar and wired to a member handler, but it is
    // added as a toolbar widget only when the bar really is a QToolBar.
    auto button = [&](const QString &name, const QString &caption, const QString &tip, void (PhotoTools::*handler)()) {
        auto *b = new QPushButton(caption, form.buttonBar());
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus); // the page keeps the keys
        connect(b, &QPushButton::clicked, this, handler);
        if (bar)
            bar->addWidget(b);
        return b;
    };
    cmdRotL = button(QStringLiteral("cmdRotL"), QStringLiteral("<<"), QStringLiteral("Rotate Left"), &PhotoTools::cmdRotL_Click);
    cmdRotR = button(QStringLiteral("cmdRotR"), QStringLiteral(">>"), QStringLiteral("Rotate Right"), &PhotoTools::cmdRotR_Click);

    // The panel is a child of the form and stays hidden until DrawPrintLayout places and shows it.
    fram2 = new Fram2(&form);
    fram2->hide();
    // Changes made on the panel go into the viewer's state before the drawing reads it.
    connect(fram2, &Fram2::drawRequested, this, [this](int mode) {
        pushState();
        DrawPrintLayout(mode);
    });
    connect(fram2, &Fram2::printRequested, this, &PhotoTools::cmPrint_Click);
    connect(fram2, &Fram2::saveRequested, this, &PhotoTools::cmSave_Click);
    // On exit the panel's values go back to the state first, so the redraw of the page sees the
    // final offsets and sees the panel marked hidden.
    connect(fram2, &Fram2::exitRequested, this, [this] {
        pushState();
        m_form.state().Fram2.Visible = false;
        m_form.renderer().RedrawPage();
    });

    wireHooks();
}

void PhotoTools::wireHooks()
{
    // The player reaches this tool only through these host function slots; each lambda forwards to
    // a member of this object.
    ControlHost &h = m_form.control().host();
    h.setPrintSize15x10 = [this] { SetPrintSize(PaperPreset::Photo15x10); };
    h.resetPrintLayout = [this] { ResetPrintLayout(); };
    // The player's keys change the offsets in the state itself: the panel takes them before it draws.
    h.drawPrintLayout = [this](int mode) {
        pullState();
        DrawPrintLayout(mode);
    };
    // Only a shift of exactly 1 reaches Fram2::Step as true; every other value is passed as false.
    h.printMoveLeft = [this](int shift) { step(LayoutStep::MoveLeft, shift); };
    h.printMoveRight = [this](int shift) { step(LayoutStep::MoveRight, shift); };
    h.printMoveUp = [this](int shift) { step(LayoutStep::MoveUp, shift); };
    h.printSizeUp = [this](int shift) { step(LayoutStep::SizeUp, shift); };
    h.printSizeDown = [this](int shift) { step(LayoutStep::SizeDown, shift); };
    h.cmExitClick = [this] { cmExit_Click(); };
    h.handlePrintItems = [this](int kind) { HandlePrintItems(kind); };
    // Only a PageRenderer gets the layout hooks; with any other renderer the page never asks for
    // the print layout.
    if (auto *page = dynamic_cast<render::PageRenderer *>(&m_form.renderer())) {
        page->printLayoutShown = [this] { return fram2->isVisible(); };
        page->drawPrintLayout = [this] {
            pullState(); // the pointer editor adds items to the state
            DrawPrintLayout(0);
        };
    }
}

bool PhotoTools::pointerPanelOpen() const
{
    // The panel is looked up among the form's children on every call; the free text flag alone
    // also counts as open.
    const auto *panel = m_form.findChild<PointerPanelFrame *>();
    return (panel && panel->isVisible()) || m_form.state().freeText.Visible;
}

void PhotoTools::cmdRotL_Click()
{
    if (!pointerPanelOpen())
        RotateByAngle(QStringLiteral("-90"));
}

void PhotoTools::cmdRotR_Click()
{
    if (!pointerPanelOpen())
        RotateByAngle(QStringLiteral("90"));
}

void PhotoTools::RotateByAngle(const QString &angleText)
{
    // Falls back to the primary screen, and to a width of 1024 when there is no screen at all.
    const QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    const double screenWidth = screen ? screen->geometry().width() : 1024;
    // The helper returns false when the turn did not change, and then the page is not redrawn.
    if (!viewer::RotateByAngle(m_form.state(), m_form.state().RotationState, angleText, screenWidth))
        return;
    QString options;
    m_form.renderer().DrawPicture(options);
}

void PhotoTools::ofSize()
{
    QString chosen;
    {
        frmFont list(&m_form);
        chosen = list.ovMenu(8);
    }
    // Menu answers have the form "N|text", and the number before the bar picks the case. For
    // example, "2|..." gives 2 and the CD cover. An answer without a bar, or one that starts with
    // it, gives 0 and does nothing.
    const int bar = int(chosen.indexOf(QLatin1Char('|')));
    switch (bar > 0 ? chosen.left(bar).toInt() : 0) {
    case 1: SetPrintSize(PaperPreset::Photo15x10); break;
    case 2: SetPrintSize(PaperPreset::Cover12x12); break;
    case 3: AskPhotoSize(); break;
    case 4: SetPrintSize(PaperPreset::A4); break;
    case 0: break;
    default: qCInfo(lcPhoto) << "photo size item not available here:" << chosen; break;
    }
}

void PhotoTools::SetPrintSize(PaperPreset preset)
{
    m_form.player().PauseShow();
    // Pull, preset, push: the preset starts from the state's current offsets, and its result is
    // written back to the state.
    pullState();
    fram2->SetPreset(preset); // draws, then the next press aligns
    pushState();
}

void PhotoTools::StartPreset(int number)
{
    switch (number) {
    case 1: SetPrintSize(PaperPreset::Photo15x10); break;
    case 2: SetPrintSize(PaperPreset::Cover12x12); break;
    case 3: SetPrintSize(PaperPreset::A4); break;
    default: qCInfo(lcPhoto) << "no photo layout numbered" << number; break;
    }
}

void PhotoTools::mnuPrintPic_Click()
{
    QString chosen;
    {
        frmFont list(&m_form);
        chosen = list.ovMenu(9);
    }
    const int bar = int(chosen.indexOf(QLatin1Char('|')));
    switch (bar > 0 ? chosen.left(bar).toInt() : 0) {
    case 1: PrintPictureFitted(); break;
    case 2: AskPrintZoom(); break;
    case 3: PrintSeveralPictures(); break;
    default: break;
    }
}

namespace {
void ReportPrintFailure(const QString &error)
{
    modal::MsgBox(QStringLiteral("Picture not printed: ") + error);
}
} // namespace

void PhotoTools::PrintPictureFitted()
{
    m_form.player().PauseShow();
    sys::Printer printer;
    QString error;
    // On failure the helper fills error with the reason, which is shown in the message.
    if (!viewer::PrintPictureFitted(printer, m_form.state().ImgPicture, &error))
        ReportPrintFailure(error);
}

void PhotoTools::AskPrintZoom()
{
    m_form.player().PauseShow();
    const QString answer = modal::InputBox(QStringLiteral("Input Zoom number:"), QStringLiteral("Zoom Picture"),
                                           QStringLiteral("1"));
    if (answer.isEmpty())
        return;
    bool number = false;
    // Cancel (an empty answer) returns silently; text that is not a number, zero and negative
    // zooms are only logged.
    const double zoom = answer.trimmed().toDouble(&number);
    if (!number || zoom <= 0) {
        qCInfo(lcPhoto) << "zoom not a number:" << answer;
        return;
    }
    sys::Printer printer;
    QString error;
    const QImage &picture = m_form.state().ImgPicture;
    // The plan's page count is the yardstick: if the plan has four origins and only three pages
    // print, the failure is reported even though some pages came out.
    const int wanted = int(ZoomedPrintPlan(picture.width(), picture.height(), zoom).origins.size());
    const int printed = PrintPictureZoomed(printer, picture, zoom, &error);
    if (printed == 0 || printed < wanted)
        ReportPrintFailure(error);
}

void PhotoTools::PrintSeveralPictures()
{
    ViewerState &s = m_form.state();
    // Prints the current picture and then moves on with cmdNext_Click, as many times as asked. It
    // stops at the first print failure, or when the next line is empty or unchanged, which means
    // the show did not advance; in that case the current picture is redrawn.
    const int count = PrintCountFromAnswer(modal::InputBox(QStringLiteral("Input number of pictures to Print:"),
                                                           QStringLiteral("How much pictures"), QStringLiteral("0")));
    for (int i = 0; i < count; ++i) {
        m_form.player().PauseShow();
        sys::Printer printer;
        QString error;
        if (!viewer::PrintPictureFitted(printer, s.ImgPicture, &error)) {
            ReportPrintFailure(error);
            return;
        }
        // The line is saved before advancing so that a step that did not move can be detected.
        const QString line = s.CurLine;
        m_form.control().cmdNext_Click();
        if (s.CurLine.isEmpty() || s.CurLine == line) {
            QString options;
            m_form.renderer().DrawPicture(options);
            return;
        }
    }
}

void PhotoTools::ResetPrintLayout()
{
    m_form.player().PauseShow();
    pullState();
    // Reset and draw first; only then is alignOnNextPress set and announced, and the second push
    // carries it into cmDown's caption.
    fram2->layout.reset();
    pushState();
    DrawPrintLayout(0);
    fram2->layout.alignOnNextPress = true;
    fram2->LayoutDrawn();
    pushState();
}

void PhotoTools::step(LayoutStep kind, int shift)
{
    // The player's keys change offsets in the state itself, so the panel must take them before it
    // steps.
    pullState();
    fram2->Step(kind, shift == 1);
}

void PhotoTools::pullState()
{
    const ViewerState &s = m_form.state();
    PhotoLayout &l = fram2->layout;
    l.offsetX = s.PrintOffsetX;
    l.offsetY = s.PrintOffsetY;
    l.scale = s.PrintScale;
    l.printItems = s.PrintItems;
    // The align flag travels through cmDown's caption: pushState writes the MoveDown tip there,
    // and "00" read back means align on the next press.
    l.alignOnNextPress = s.cmDown.Caption == QLatin1String("00");
    if (l.background != s.chkBck.Checked) { // the player's Ctrl+F1 unchecks it
        l.background = s.chkBck.Checked;
        // The signal is blocked so that syncing the box does not fire the panel's own handler.
        const QSignalBlocker quiet(fram2->chkBck);
        fram2->chkBck->setChecked(l.background);
    }
}

void PhotoTools::pushState()
{
    ViewerState &s = m_form.state();
    const PhotoLayout &l = fram2->layout;
    s.PrintOffsetX = l.offsetX;
    s.PrintOffsetY = l.offsetY;
    s.PrintScale = l.scale;
    s.PrintItems = l.printItems;
    s.PaperName = l.paperName;
    s.cmDown.Caption = l.tip(LayoutStep::MoveDown);
    s.PaperWidth = l.paperWidth; // Ctrl+F1 opens the last paper again
    s.chkBck.Checked = l.background;
}

void PhotoTools::DrawPrintLayout(int mode)
{
    ViewerState &s = m_form.state();
    forms::PictureBox *pic = m_form.picture();
    PhotoLayout &l = fram2->layout;
    // An empty txtPrip is filled with "0" before the layout uses it.
    if (fram2->txtPrip->text().isEmpty())
        fram2->txtPrip->setText(QStringLiteral("0"));
    // Without a picture nothing is drawn and the panel is not shown.
    if (s.ImgPicture.isNull())
        return;
    PhotoLayoutInput in;
    // All layout inputs are converted from pixels to twips.
    in.imgWidth = s.ImgPicture.width() * TwipsPerPixel;
    in.imgHeight = s.ImgPicture.height() * TwipsPerPixel;
    in.boxWidth = pic->width() * TwipsPerPixel;
    in.boxHeight = pic->height() * TwipsPerPixel;
    in.scaleHeight = in.boxHeight;
    in.windowHeight = m_form.height() * TwipsPerPixel;
    // The background is drawn for each target at its own size (a gradient is filled again, not stretched).
    auto backgroundFor = [&](double widthPx, double heightPx) {
        if (!l.background)
            return PageBackground{};
        return LayoutPageBackground(s, QSize(int(std::lround(widthPx)), int(std::lround(heightPx))), QString());
    };

    // PanelBusy is read and cleared in one step, so it only affects this call; cmPrint_Click and
    // the save's compose set it just before calling.
    const bool busy = s.PanelBusy;
    s.PanelBusy = false;
    // Busy with any mode other than 100 means compose for saving: the page goes into m_composed,
    // pointer items are added when PrintItems has at least 3 characters, and the method returns
    // without drawing on screen.
    if (busy && mode != 100) {
        const LayoutGeometry g = FitLayout(l, in);
        const ComposedPage page = ComposeSavedPage(l, g, pic->height(), s.ImgPicture.width());
        m_composed = ComposePage(page, s.ImgPicture, backgroundFor(page.size.width(), page.size.height()));
        if (!m_composed.isNull() && s.PrintItems.size() >= 3)
            m_composed = ComposedWithItems(m_composed, page.picture.width() * TwipsPerPixel);
        pushState();
        fram2->LayoutDrawn();
        return;
    }
    // Busy with mode 100 means print, then fall through to a normal on-screen redraw.
    if (busy) {
        sys::Printer printer;
        QString error;
        const PrintedPage page = PrintLayoutPage(l, FitLayout(l, in));
        const auto overPicture = [&](sys::Printer &p) {
            // The frame is painted over the picture only when the background is on and BagetSpec
            // is longer than one character; the pointer items follow it.
            if (l.background && s.BagetSpec.size() > 1)
                if (auto *r = dynamic_cast<render::PageRenderer *>(&m_form.renderer()))
                    render::PaintBaget(s, r->surfaces(), s.BagetSpec, &p,
                                       QRectF(s.PageLeft, s.PageTop, page.W + 100, page.H + 100));
            PrintPrintItems(s, p, page.pointerWidth);
        };
        if (!PrintPhotoPage(printer, page, s.ImgPicture, backgroundFor(page.W / TwipsPerPixel, page.H / TwipsPerPixel),
                            &error, overPicture))
            modal::MsgBox(QStringLiteral("Picture not printed: ") + error);
        // Mode 0 keeps the redraw after printing from aligning or fitting again.
        mode = 0;
    }
    const LayoutGeometry g = DrawLayoutGeometry(l, in, mode);
    // The layout is drawn into an offscreen image the size of the box, then painted into the box
    // in one call.
    QImage surface(pic->size(), QImage::Format_RGB32);
    DrawLayoutPage(surface, g, s.ImgPicture, backgroundFor(g.page.width() / TwipsPerPixel, g.page.height() / TwipsPerPixel));
    pic->Cls();
    pic->PaintPicture(surface, 0, 0, pic->ScaleWidth(), pic->ScaleHeight());
    // The page and picture rectangles are kept in the state, where the overlays and pointer
    // placement read them.
    s.PageLeft = g.pageLeft;
    s.PageTop = g.pageTop;
    s.PrintPicLeft = g.picture.left();
    s.PrintPicTop = g.picture.top();
    s.PrintPicW = g.picture.width();
    s.PrintPicH = g.picture.height();
    s.LayoutPicHeight = g.picture.height();
    DrawLayoutOverlays(g);

    fram2->adjustSize();
    // The panel is set against the form's right edge, its top level with the picture box.
    fram2->move(m_form.width() - fram2->width(), pic->mapTo(&m_form, QPoint(0, 0)).y());
    fram2->show();
    fram2->raise();
    s.Fram2.Visible = true;
    // The authoring menu frame is hidden while the layout panel is shown.
    if (QFrame *tools = m_form.authoring().frMenu)
        tools->hide();
    s.frMenu.Visible = false;
    pushState();
    fram2->LayoutDrawn();
    pic->setFocus();
}

void PhotoTools::HandlePrintItems(int kind)
{
    if (kind == 0) {
        DrawItemsOnLayout();
        return;
    }
    // Only kinds 0 and 3 act; any other kind is only logged.
    if (kind != 3) {
        qCInfo(lcPhoto) << "pointer items of kind" << kind << "are drawn with their page";
        return;
    }
    pullState();
    const QString offered = PrintItemRemovalList(fram2->layout.printItems);
    // An offer list shorter than 2 characters means there is nothing to remove.
    if (offered.size() < 2)
        return;
    QString answer;
    {
        frmFont list(&m_form);
        answer = list.ofMenu(offered, 0);
    }
    const QString kept = RemovePrintItem(fram2->layout.printItems, answer);
    // An unchanged item list, as after a cancel, means no redraw.
    if (kept == fram2->layout.printItems)
        return;
    fram2->layout.printItems = kept;
    pushState();
    DrawPrintLayout(0);
}

void PhotoTools::cmPrint_Click()
{
    // The first call prints (busy with mode 100) and already redraws with mode 0; the second call
    // redraws again after PanelBusy has been cleared.
    m_form.state().PanelBusy = true;
    DrawPrintLayout(100);
    DrawPrintLayout(0);
}

void PhotoTools::cmSave_Click()
{
    ViewerState &s = m_form.state();
    auto askName = [](const QString &proposed) {
        modal::FileDialogRequest req;
        req.fileName = proposed;
        return modal::SaveFile(req);
    };
    // SaveLayoutPage calls this when it needs the image. m_composed is cleared first, so if
    // DrawPrintLayout returns early for lack of a picture, the result is a null image.
    auto compose = [this, &s] {
        m_composed = QImage();
        s.PanelBusy = true;
        DrawPrintLayout(0);
        return m_composed;
    };
    QString error;
    const QString saved = SaveLayoutPage(s.CurLine, fram2->layout.paperName, askName, compose, &error);
    // Cleared here too in case compose never ran.
    s.PanelBusy = false;
    if (saved.isEmpty()) {
        if (!error.isEmpty())
            modal::MsgBox(QStringLiteral("Picture not saved: ") + error);
        return;
    }
    qCInfo(lcPhoto) << "photo page saved:" << saved;
    // A successful save moves the show on to the next picture.
    m_form.control().cmdNext_Click();
}

void PhotoTools::cmExit_Click()
{
    // Exit goes through the panel's own button, so the panel's exit handling runs.
    if (fram2->isVisible())
        fram2->cmExit->click();
}

} // namespace viewer::authoring
