/*
 * Turns the results of the mouse rules into authoring effects on the viewer form. On release,
 * atRelease hides the frame menu and the frame tools, records in the DragInput what was open, and
 * keeps the selection in m_last while Shape1 is up. toolDrag sends each DragAction to one of
 * these: opening the pointer editor, moving the print layout, measuring a frame side, preparing a
 * cut, taking the background, or picking a colour. GetRectSpec and takeBackground read m_last.
 * ShowTools is looked up anew on each call, and the branches that need it do nothing when the form
 * has none.
 */
#include "viewer/authoring/DragGestures.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/DecorateActions.h"
#include "viewer/authoring/DesignWiring.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/render/Clipboard.h"
#include "viewer/render/PointerSource.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

namespace viewer::authoring {

using namespace MouseRules;

// Left and Up take the first fraction v of the frame picture from its left or top edge; Right and
// Bottom take the last fraction. For example, Left with v = 0.25, IW = 400 and IH = 300 gives the
// source 0, 0, 100, 300. An enum value outside the four sides falls through to empty rectangles,
// which paint() treats as invalid and does not draw.
SidePreview SidePreviewRects(BagetSide side, double v, double SW, double SH, double PW, double PH, double IW,
                             double IH)
{
    switch (side) {
    case BagetSide::Left:
        return {QRectF(10, 10, SW / 5, SH - 100), QRectF(0, 0, IW * v, IH)};
    case BagetSide::Right:
        return {QRectF(SW - 100 - SW / 5, 10, PW / 5, PH - 100), QRectF(IW - IW * v, 0, IW * v, IH)};
    case BagetSide::Up:
        return {QRectF(10, 10, SW - 100, SH / 4), QRectF(0, 0, IW, IH * v)};
    case BagetSide::Bottom:
        return {QRectF(10, SH - 100 - SH / 4, PW - 100, PH / 4), QRectF(0, IH - IH * v, IW, IH * v)};
    }
    return {};
}

namespace {

// The preview box is painted over without clearing, so each side measured since the panel opened stays in it.
class SidePreviewPainter : public QObject {
public:
    // The painter is the panel's child, so it is deleted with the panel, and the QPointer in
    // DragGestures then reads null.
    explicit SidePreviewPainter(BagetSidesPanel &panel) : QObject(&panel), m_panel(panel)
    {
        panel.installEventFilter(this);
    }
    void paint(BagetSide side, double v, const QImage &frame)
    {
        QLabel *box = m_panel.picSide;
        // The canvas is rebuilt and filled with the box's window colour only when it is null
        // (reset on Show) or the box has changed size. In every other case the sides drawn earlier
        // stay on it.
        if (m_canvas.size() != box->size()) {
            m_canvas = QPixmap(box->size());
            m_canvas.fill(box->palette().color(QPalette::Window));
        }
        // SidePreviewRects works in twips, so dest is divided back into pixels. With t = 15, a
        // dest left of 150 twips lands at 10 pixels.
        const double t = forms::TwipsPerPixel;
        const QRect inner = box->contentsRect();
        const SidePreview p = SidePreviewRects(side, v, inner.width() * t, inner.height() * t, box->width() * t,
                                               box->height() * t, frame.width(), frame.height());
        const QRectF dest(p.dest.left() / t, p.dest.top() / t, p.dest.width() / t, p.dest.height() / t);
        // An empty frame picture, or a v of 0 (which gives a source width of 0), draws nothing,
        // but the canvas is still set so the earlier sides stay visible.
        if (!frame.isNull() && dest.isValid() && p.source.isValid()) {
            QPainter painter(&m_canvas);
            painter.drawImage(dest, frame, p.source);
        }
        box->setPixmap(m_canvas);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_canvas = QPixmap();
        // The filter only watches: returning false lets every event go on to the panel.
        return false;
    }

private:
    BagetSidesPanel &m_panel;
    QPixmap m_canvas;
};

} // namespace

DragGestures::DragGestures(frmHelp &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("DragGestures"));
    // Shape2 is a child of the picture box, so armedMove sets its geometry in the box's widget
    // coordinates. Being transparent for mouse events, it never takes the drag away from the
    // picture beneath it.
    m_shape2 = new QFrame(form.picture());
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    m_shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shape2->hide();

    // Room for the side preview.
    if (ShowTools *t = tools())
        t->sides().picSide->setMinimumSize(160, 100);

    // After the player's mouse and keys zoomed or moved the picture, the page line keeps its place and frame.
    ControlHost &h = form.control().host();
    // The page line and the frame spec are read when the host calls this, not when the gesture
    // object is built.
    h.putBagetIntoLine = [this](bool stripOptions, bool keepBare) {
        ViewerState &s = m_form.state();
        PutBagetIntoLine(s, stripOptions, keepBare, PageLineOnShow(s), GetFrameSpec(s));
    };
    // "Get last frame rectangle" (with or without leaving).
    h.mnuRectClick = [this] {
        // GetRectSpec gives "" while the reference is narrower than 1, so only a setting longer
        // than two characters reaches the clipboard.
        const QString setting = GetRectSpec();
        if (setting.size() > 2)
            render::CopyToClipboard(setting, QStringLiteral("Last Rectangle is placed into ClipBoard."));
    };
    // A parseGotoFile the host already has is kept. The default reads ShowFolder at call time.
    if (!h.parseGotoFile)
        h.parseGotoFile = [this](const QString &text) { return render::ParseGotoFile(text, m_form.state().ShowFolder); };
}

ShowTools *DragGestures::tools() const
{
    return m_form.findChild<ShowTools *>();
}

void DragGestures::atRelease(DragInput &in)
{
    ViewerState &s = m_form.state();
    // The timer is stopped on every release, whatever the drag was.
    s.tmr2.setEnabled(false);
    ShowAuthoring &a = m_form.authoring();
    if (a.frMenu && a.frMenu->isVisible())
        a.frMenu->hide();
    s.frMenu.Visible = false;
    // Whether FrameTools was open is recorded before it is hidden, because once hidden it would
    // always read as closed.
    in.toolsWereOpen = a.FrameTools && a.FrameTools->isVisible();
    if (a.FrameTools)
        a.FrameTools->hide();
    s.FrameTools.Visible = false;
    ShowTools *t = tools();
    in.frameSideShown = t && t->sides().isVisible();
    in.fromScreen = t && t->chkScreen() && t->chkScreen()->isChecked();
    // m_last changes only while Shape1 is visible and MenuList has at most two entries. Otherwise
    // the previous selection stays in place for GetRectSpec and takeBackground.
    if (s.Shape1.Visible && s.MenuList.size() <= 2) {
        m_last = in.sel;
        m_shape2->hide();
    }
}

bool DragGestures::armedMove(double x, double y)
{
    const ViewerState &s = m_form.state();
    // Returning false leaves the move to the caller while the print layout (Fram2) is hidden.
    if (!s.Fram2.Visible)
        return false;
    // Where the picture will lie on the print layout after the release.
    const QPoint at = m_form.picture()->ToWidget(x - s.Shape1Left + s.PrintPicLeft, y - s.Shape1Top + s.PrintPicTop);
    m_shape2->setGeometry(at.x(), at.y(), qMax(1, forms::TwipsToPixels(s.PrintPicW)),
                          qMax(1, forms::TwipsToPixels(s.PrintPicH)));
    // Shape2 is shared with the pointer editor, which draws it dashed.
    const QString look = QStringLiteral("QFrame { border: 2px solid blue; background: transparent; }");
    // Comparing first avoids restyling the frame on every mouse move.
    if (m_shape2->styleSheet() != look)
        m_shape2->setStyleSheet(look);
    m_shape2->show();
    m_shape2->raise();
    return true;
}

bool DragGestures::toolDrag(const DragResult &r, const Rect &sel, double x, double y)
{
    ViewerState &s = m_form.state();
    ShowTools *t = tools();
    switch (r.action) {
    case DragAction::OpenPointerEditor:
        if (!t)
            return false;
        // The renderer selects the pointer under the mouse point.
        s.ZoomX = s.PicMouseX = r.zoomX;
        s.ZoomY = s.PicMouseY = r.zoomY;
        t->mnPtrEdt_Click();
        return true;
    case DragAction::MovePrintLayout:
        // The offsets add up across drags. The layout is redrawn only when the host supplies
        // drawPrintLayout.
        s.PrintOffsetX += r.dx;
        s.PrintOffsetY += r.dy;
        if (m_form.control().host().drawPrintLayout)
            m_form.control().host().drawPrintLayout(0);
        return true;
    case DragAction::MeasureSide:
        measureSide(sel);
        return true;
    case DragAction::CutRegion:
        return cutRegion(r, sel);
    case DragAction::TakeBackground:
        takeBackground();
        return true;
    case DragAction::PickColour:
        if (!t)
            return false;
        s.ZoomX = x;
        s.ZoomY = y;
        t->PickFromScreen(x, y);
        return true;
    default:
        return false;
    }
}

void DragGestures::measureSide(const Rect &sel)
{
    ViewerState &s = m_form.state();
    ShowTools *t = tools();
    if (!t)
        return;
    BagetSidesPanel &sides = t->sides();
    // When Measure rejects the selection, the preview is left as it was.
    if (!sides.Measure(sel.left, sel.top, sel.width, sel.height, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight))
        return;
    // Left is used when none of the other side options is checked.
    BagetSide side = BagetSide::Left;
    if (sides.optRight->isChecked())
        side = BagetSide::Right;
    else if (sides.optUp->isChecked())
        side = BagetSide::Up;
    else if (sides.optBottom->isChecked())
        side = BagetSide::Bottom;
    // The painter is created on the first measurement, and again after a deleted panel has cleared
    // the QPointer.
    if (!m_preview)
        m_preview = new SidePreviewPainter(sides);
    static_cast<SidePreviewPainter *>(m_preview.data())->paint(side, SideValue(side, sel.left, sel.top, sel.width, sel.height, s.PicLeft, s.PicTop, s.PicWidth,
                                   s.PicHeight),
                   s.ImgPicture);
}

bool DragGestures::cutRegion(const DragResult &r, const Rect &sel)
{
    ViewerState &s = m_form.state();
    // Without a DesignWiring child the drag is not handled. The cut-out's top-left comes from
    // ToWidget, and its size is r.dx by r.dy converted from twips to pixels.
    auto *wiring = m_form.findChild<DesignWiring *>();
    if (!wiring)
        return false;
    const forms::PictureBox *pic = m_form.picture();
    const QPoint at = pic->ToWidget(sel.left, sel.top);
    wiring->PrepareCut(QRect(at, QSize(forms::TwipsToPixels(double(r.dx)), forms::TwipsToPixels(double(r.dy)))));
    s.ZoomX = r.zoomX;
    s.ZoomY = r.zoomY;
    // The picture is zoomed only for a factor above 1. The zoom centre was set just above.
    if (r.factor > 1)
        m_form.control().ZoomPicture(r.factor);
    return true;
}

QString DragGestures::GetRectSpec() const
{
    const ViewerState &s = m_form.state();
    return RectSpec(QRectF(m_last.left, m_last.top, m_last.width, m_last.height), s.MagX, s.MagY, s.RefPicW,
                    s.RefPicH);
}

void DragGestures::takeBackground()
{
    ViewerState &s = m_form.state();
    // The reference becomes the picture's current rectangle, so the spec measures the last
    // selection against the whole displayed picture.
    s.MagX = s.PicLeft;
    s.MagY = s.PicTop;
    s.RefPicW = s.PicWidth;
    s.RefPicH = s.PicHeight;
    const QString setting = GetRectSpec();
    // A setting under two characters (a reference narrower than 1) leaves the background
    // untouched.
    if (setting.size() < 2)
        return;
    // The previous background goes to RememberBack before BackSpec is overwritten.
    RememberBack(s);
    s.BackSpec = setting;
    forms::DoEvents();
    ApplyLineOption(s, QStringLiteral("$back="), s.BackSpec);
    m_form.renderer().DrawBackground(s.BackSpec);
    m_form.renderer().QuickRedraw(true);
    // The frame tools that atRelease hid are shown again once the background is drawn.
    if (QFrame *panel = m_form.authoring().FrameTools) {
        panel->show();
        panel->raise();
    }
    forms::DoEvents();
}

} // namespace viewer::authoring
