/*
 * A line list control that draws its own rows on a picture surface (pic), with a vertical bar, a
 * horizontal bar and a column scroller (hs1) sharing the horizontal bar's place. Lines go in
 * through AddItem, AddStr or Text and are stored by AppendLine in m_st.lines, each with a word
 * that carries its level and flags. Drawing is row by row through DrawRowAt and is driven by the
 * shared positions iTopLine, iCurLine and iCurRow, with NextVisibleLine and PrevVisibleLine
 * skipping hidden lines. While bLoading is set, appends draw nothing and the redraw and scroll
 * handlers return at once; the bOwnScroll flag does the same for bar changes the control makes
 * itself. The build chosen at construction selects menu captions and items, and how lines are
 * loaded and placed.
 */
#include "controls/ucListBox.h"

#include "controls/listbox/Interaction.h"
#include "controls/listbox/DtsGrid.h"
#include "controls/listbox/Markup.h"
#include "controls/listbox/MenuMatrix.h"
#include "controls/listbox/TextImport.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

// Logging category under which failed icon and end-picture loads are reported as info messages.
Q_LOGGING_CATEGORY(lcListBox, "talvo.controls.listbox")

using namespace listbox;
using forms::Color;

namespace {

// Colour of every row except the highlighted current row.
constexpr Color White = forms::RGB(255, 255, 255);
// Cap on the vertical bar's maximum and value, applied by SetScrollValue and by every range the
// vertical bar gets outside the DTS tool's loads.
constexpr int ScrollLimit = 32767;
constexpr double DefaultFontSize = 10;

// Shared by every instance; it stays empty until setHtmlConverter is called, and loadText checks
// it before calling it.
std::function<QString(const QString &)> &htmlConverter()
{
    static std::function<QString(const QString &)> converter;
    return converter;
}

// Shared by every instance; SetPicture looks in this folder in every build except the help
// viewer's, which uses its own fixed folder.
QString &picturesFolder()
{
    static QString dir = QStringLiteral("\\Pictures\\");
    return dir;
}

} // namespace

// Replaces the converter for all controls; it takes effect at each control's next HTML load.
void ucListBox::setHtmlConverter(std::function<QString(const QString &)> converter)
{
    htmlConverter() = std::move(converter);
}

void ucListBox::setPicturesDir(const QString &dir)
{
    picturesFolder() = dir;
}

QString ucListBox::picturesDir()
{
    return picturesFolder();
}

ucListBox::ucListBox(QWidget *parent, ControlBuild build)
    : QWidget(parent)
    , pic(new forms::PictureBox(this))
    , m_painter(*pic, m_st, *this, *this)
{
    // Recorded before buildMenu runs, because the menu's captions and its set of shown items
    // depend on the build.
    m_st.build = build;
    setAutoFillBackground(true);
    // Autofill with the back colour paints any part of the control the surface does not cover,
    // such as the strip under the last whole row.
    BackColor(m_backColor);

    pic->setObjectName(QStringLiteral("pic"));
    pic->setBackColor(White);
    pic->setFontSize(DefaultFontSize);
    pic->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the control goes to the surface, whose GotFocus and LostFocus signals draw
    // and remove the current-row highlight.
    setFocusProxy(pic);

    vs = new QScrollBar(Qt::Vertical, this);
    vs->setObjectName(QStringLiteral("vs"));
    hs = new QScrollBar(Qt::Horizontal, this);
    hs->setObjectName(QStringLiteral("hs"));
    hs1 = new QScrollBar(Qt::Horizontal, this);
    hs1->setObjectName(QStringLiteral("hs1"));
    hs1->hide();
    // The bars never take focus, so keys always reach the surface's handlers.
    for (QScrollBar *bar : {vs, hs, hs1})
        bar->setFocusPolicy(Qt::NoFocus);
    // setBarRange sets bOwnScroll while it works, so these initial ranges trigger no redraw.
    setBarRange(vs, 0, 1, 1);
    setBarRange(hs, 10, 1, 4);

    lbx = new QListWidget(this);
    lbx->setObjectName(QStringLiteral("lbx"));
    lbx->hide();
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->hide();
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    // A 50 ms interval is set here, but nothing in this file starts the timer.
    tmr->setInterval(50);
    buildMenu();
    m_ui = new Interaction(*this);

    // While the thumb is being dragged, vsScroll runs instead of vsChange so that no Click is
    // emitted for each step of the drag.
    connect(vs, &QScrollBar::valueChanged, this, [this](int) {
        if (vs->isSliderDown())
            vsScroll();
        else
            vsChange();
    });
    // On release, vsChange runs again with click events allowed, so the host hears about the final
    // position.
    connect(vs, &QScrollBar::sliderReleased, this, &ucListBox::vsChange);
    // During a drag, hsScroll skips the redraw in a grid with a selected cell; any other change
    // repaints the page at the new offset.
    connect(hs, &QScrollBar::valueChanged, this, [this](int) {
        if (hs->isSliderDown())
            hsScroll();
        else
            RedrawPage();
    });
    // Changes made by setCellScroll are blocked at their source, so only the user's moves of the
    // column scroller get here.
    connect(hs1, &QScrollBar::valueChanged, this, [this](int) {
        if (m_st.bLoading)
            return;
        // The column scroller moves to its column through the surface's key handler (code 1000).
        int code = 1000;
        emit pic->KeyDown(code, 0);
    });
    connect(pic, &forms::PictureBox::GotFocus, this, &ucListBox::onSurfaceGotFocus);
    connect(pic, &forms::PictureBox::LostFocus, this, &ucListBox::onSurfaceLostFocus);

    // Measures the rows and places the bars and surface before anything is drawn.
    Relayout();
    ClearSurface();
}

ucListBox::~ucListBox()
{
    // Its handlers read the control's state, which goes before the children do.
    delete m_ui;
    // Cleared so that menuItem, which falls back to m_ui, never reads the deleted object.
    m_ui = nullptr;
    // The children outlive the members: their last signals (focus loss while being destroyed) must not reach
    // a half-destroyed control.
    for (QObject *child : std::initializer_list<QObject *>{pic, vs, hs, hs1})
        child->disconnect(this);
}

// Creates the popup menu and registers every item and submenu by object name in m_menuItems, where
// menuItem, OnOffMenu and sGrid look them up.
void ucListBox::buildMenu()
{
    const bool workbench = m_st.build == ControlBuild::Workbench;
    const bool reduced = m_st.build == ControlBuild::HelpViewer || m_st.build == ControlBuild::CommandLibrary
        || m_st.build == ControlBuild::WizardLibrary;
    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    // Items that BuildHasItem rejects become parentless-menu actions owned by the control, so code
    // that shows, hides or renames them by name still finds an action.
    auto item = [this](QMenu *menu, const char *name, const QString &caption) {
        const QString itemName = QString::fromLatin1(name);
        // An item the build lacks exists for the code that sets it, but no menu shows it.
        QAction *a = listbox::BuildHasItem(m_st.build, itemName) ? menu->addAction(caption)
                                                                 : new QAction(caption, this);
        a->setObjectName(itemName);
        m_menuItems.insert(a->objectName(), a);
        return a;
    };
    // A submenu is registered through its menuAction, which takes the submenu's name, so hiding
    // that action hides the whole submenu.
    auto sub = [this, &item](QMenu *menu, const char *name, const QString &caption) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m_menuItems.insert(m->objectName(), m->menuAction());
        m->menuAction()->setObjectName(m->objectName());
        Q_UNUSED(item);
        return m;
    };
    // In the reduced builds the same submenu is captioned as a word search rather than as a
    // clipboard action.
    QMenu *search = sub(mnuPopUp, "mnuSearch",
                        reduced ? QStringLiteral("Search Word") : QStringLiteral("Put Word into ClipBoard"));
    item(search, "mnuSearchLocal", QStringLiteral("Search in Selected Module"));
    item(search, "mnuSearchAll", QStringLiteral("Search in whole Project"));
    item(search, "mnuQFind", QStringLiteral("Search here"));
    item(search, "mnuLogSearch", QStringLiteral("Logical search"));
    item(search, "mnuDBFind", QStringLiteral("DataBases and others..."));
    item(mnuPopUp, "mnuEdit", QStringLiteral("Edit Codeline"));
    QMenu *collapse = sub(mnuPopUp, "mnuCollap", QStringLiteral("Collapse"));
    item(collapse, "mnuCollapce", QStringLiteral("Collapse here"));
    item(collapse, "mnuLevelCol", QStringLiteral("Collapse on color level"));
    item(collapse, "mnuLogCol", QStringLiteral("Logical Collapse"));
    item(collapse, "mnuColSel", QStringLiteral("Collapse selected lines"));
    item(collapse, "mnuClrCol", QStringLiteral("Full Collapse RESET"));
    item(mnuPopUp, "mnuExpand", QStringLiteral("Expand"));
    QMenu *quickly = sub(mnuPopUp, "mnuBeginSub", QStringLiteral("Go Qickly..."));
    item(quickly, "mnuGoDown", QStringLiteral("Go Down"));
    item(quickly, "mnuGoUp", QStringLiteral("Go Up"));
    item(quickly, "mnuGoto", QStringLiteral("GoTo Label"));
    item(quickly, "mnuPrev", QStringLiteral("Previous"));
    item(quickly, "mnuGoProc", QStringLiteral("Goto Procedure"));
    item(quickly, "mnuDeclare", QStringLiteral("Goto Declaration of"));
    item(mnuPopUp, "mnuVar", QStringLiteral("Var Info"));
    QMenu *qv = sub(mnuPopUp, "mnuQv", QStringLiteral("Quickly..."));
    item(qv, "mnuQuick", QStringLiteral("View SearchList"));
    item(qv, "mnuPocList", QStringLiteral("Select from SearchList"));
    item(qv, "mnuUnPocList", QStringLiteral("UnSelect from SearchList"));
    item(qv, "mnuFromCBrd", QStringLiteral("Select from ClipBoard items"));
    item(qv, "mnuColor", QStringLiteral("Set Color analyze Off"));
    item(qv, "mnuComnt", QStringLiteral("Comment selected lines"));
    item(qv, "mnuUncomnt", QStringLiteral("Uncomment selected lines"));
    item(qv, "mnuCtrlF", QStringLiteral("Searching history (Ctrl-F)"));
    item(qv, "mnuSSL", QStringLiteral("Show selected lines"));
    item(qv, "mnuFSL", QStringLiteral("Filter only selected lines"));
    item(qv, "mnuRFlt", QStringLiteral("Reset filter"));
    // The separators are named too, though they are not put in m_menuItems.
    mnuPopUp->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
    item(mnuPopUp, "mnuClear", QStringLiteral("Clear Selection"));
    item(mnuPopUp, "mnuSelectAll", QStringLiteral("Select All"));
    item(mnuPopUp, "mnuCopy", QStringLiteral("Copy Selection"));
    item(mnuPopUp, "mnuAdd", workbench ? QStringLiteral("Add Selection\\Clipboard") : QStringLiteral("Add Selection"));
    item(mnuPopUp, "mnuPaste", QStringLiteral("Paste"));
    mnuPopUp->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    item(mnuPopUp, "mnuPrint", QStringLiteral("Print Code"));
    item(mnuPopUp, "mnuFormat", QStringLiteral("Format Code"));
    item(mnuPopUp, "mnuHistory", QStringLiteral("Save into History"));
    // The two bookmark items start hidden; BookMenu shows them whenever the history item is
    // hidden, and sGrid("FILE") shows the first one as "More...".
    item(mnuPopUp, "mnuBookMark", QStringLiteral("Create BookMark"))->setVisible(false);
    item(mnuPopUp, "mnuGotoBM", QStringLiteral("GoTo BookMarks"))->setVisible(false);
}

// Looks in the control's own items first, then in the Interaction's items; gives null when neither
// has the name or before the Interaction exists.
QAction *ucListBox::menuItem(const QString &name) const
{
    if (QAction *a = m_menuItems.value(name, nullptr))
        return a;
    return m_ui ? m_ui->ownItem(name) : nullptr;
}

// True after sGrid("FILE"): that call sets the text style and hides mnuAdd, and AppendLine then
// gives each line its file kind code instead of a level.
bool ucListBox::isFileMode() const
{
    const QAction *add = menuItem(QStringLiteral("mnuAdd"));
    return m_st.iCodeStyle == StyleText && add && !add->isVisible();
}

// ---- scroll bars ----

void ucListBox::setBarRange(QScrollBar *bar, int maximum, int small, int large)
{
    // The rollback sets bOwnScroll for the duration and restores its earlier value; valueChanged
    // fires synchronously inside setRange or setValue, and RedrawPage and vsChange return early on
    // the flag.
    QScopedValueRollback<bool> own(m_st.bOwnScroll, true);
    // A negative maximum becomes 0, so an empty list still gets a valid range.
    bar->setRange(0, std::max(0, maximum));
    bar->setSingleStep(small);
    bar->setPageStep(large);
}

void ucListBox::setBarValue(QScrollBar *bar, int value)
{
    QScopedValueRollback<bool> own(m_st.bOwnScroll, true);
    bar->setValue(value);
}

void ucListBox::SetScrollValue(int v)
{
    // The bar's value is the top line minus one; for example a top line of 40000 puts the bar at
    // 32767.
    setBarValue(vs, std::min(v, ScrollLimit));
}

int ucListBox::horizontalValue() const
{
    return hs->value();
}

int ucListBox::cellScrollValue() const
{
    return hs1->value();
}

void ucListBox::setCellScroll(int value, int maximum)
{
    // Set from drawing: its Change handler must not move the cell again.
    const QSignalBlocker block(hs1);
    hs1->setRange(0, std::max(0, maximum));
    hs1->setSingleStep(1);
    hs1->setPageStep(1);
    hs1->setValue(value);
}

void ucListBox::setCellScrollVisible(bool visible)
{
    hs1->setVisible(visible);
    // Raised because it has the same geometry as hs and must be drawn over it.
    if (visible)
        hs1->raise();
}

QImage ucListBox::icon(int n) const
{
    // Icons are numbered from 1, as AddIcon returns them; 0 or a number past the list gives a null
    // image.
    return n >= 1 && n <= imgList.size() ? imgList.at(n - 1) : QImage();
}

// ---- layout ----

void ucListBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void ucListBox::Relayout()
{
    // The resize below sends a new resizeEvent, which calls Relayout again; this guard ends that
    // recursion.
    if (m_inLayout)
        return;
    QScopedValueRollback<bool> busy(m_inLayout, true);
    // The bars are shown while measuring; ofScroll(false) below decides whether they stay, and it
    // only acts in file mode.
    ofScroll(true);
    // The gutter is four spaces wide and a row is as tall as "A" in the surface's font, both in
    // twips.
    m_st.TextLeft = pic->TextWidth(QStringLiteral("    "));
    m_st.RowHeight = pic->TextHeight(QStringLiteral("A"));
    const double rh = m_st.RowHeight;
    // For example, 300 pixels at 15 twips per pixel is 4500 twips, which gives 20 rows of 225
    // twips.
    m_st.nRows = rh > 0 ? forms::CLng(forms::PixelsToTwips(height()) / rh) : 0;
    const double snapped = m_st.nRows * rh;
    // The control shows whole rows; inside a layout the rest of the height stays empty.
    const bool managed = parentWidget() && parentWidget()->layout()
        && parentWidget()->layout()->indexOf(this) >= 0;
    // Outside a layout the control resizes itself to a whole number of rows; inside one, the
    // layout keeps the size it gave.
    if (!managed && m_st.nRows > 0 && forms::TwipsToPixels(snapped) != height())
        resize(width(), forms::TwipsToPixels(snapped));
    ofScroll(false);

    const int rowPx = forms::TwipsToPixels(rh);
    // The horizontal bar is 40 twips shorter than a row, and the vertical bar is one row wide,
    // each at least one pixel.
    const int hsHeight = std::max(1, forms::TwipsToPixels(rh - 40));
    const int vsWidth = std::max(1, rowPx);
    const int H = forms::TwipsToPixels(snapped);
    const int W = width();
    // A hidden horizontal bar leaves no gap, so the vertical bar and the surface reach the bottom.
    const int hsH = hs->isHidden() ? 0 : hsHeight;
    vs->setGeometry(W - vsWidth, 0, vsWidth, std::max(0, H - hsH));
    hs->setGeometry(0, H - hsHeight, std::max(0, W - vsWidth), hsHeight);
    // The column scroller shares the horizontal bar's place; setCellScrollVisible raises it above
    // that bar.
    hs1->setGeometry(hs->geometry());
    pic->setGeometry(0, 0, std::max(1, W - (vs->isHidden() ? 0 : vsWidth)), std::max(1, H - hsH));
    // Row drawing reads RowWidth, which is the surface's scaled width after this placement.
    m_st.RowWidth = pic->ScaleWidth();
    // The current line is placed again so that the view suits the new row count.
    if (!m_st.lines.isEmpty())
        SetStrPos(m_st.iCurLine, false, false);
    else
        ClearSurface();
}

void ucListBox::ofScroll(bool bOn)
{
    const QAction *copy = menuItem(QStringLiteral("mnuCopy"));
    // Acts only in file mode, which sGrid("FILE") marks by renaming the copy item to "Copy
    // Selection...".
    if (!(m_st.iCodeStyle == StyleText && copy && copy->text() == QStringLiteral("Copy Selection...")))
        return;
    if (bOn) {
        vs->show();
        hs->show();
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // For example, on a 1920-pixel-wide screen a control up to 640 pixels wide loses its
    // horizontal bar, and with 30 rows and 20 lines its vertical bar as well.
    if (screen->geometry().width() / 3 >= width()) {
        hs->hide();
        if (m_st.nRows > m_st.lines.count() + 1)
            vs->hide();
    }
}

// ---- page redraw and scrolling ----

void ucListBox::RedrawPage()
{
    // Nothing is drawn during a load, during the control's own bar changes, or when the list is
    // empty.
    if (m_st.bLoading || m_st.bOwnScroll || m_st.lines.isEmpty())
        return;
    ClearSurface();
    m_st.HScrollChars = hs->value();
    const int topWord = m_st.lines.word(m_st.iTopLine);
    // A top line whose word lies from TopSkipFrom up to, but not including, FoldFlag is passed
    // over for the next visible line.
    if (topWord >= TopSkipFrom && topWord < FoldFlag)
        m_st.iTopLine = NextVisibleLine(m_st.iTopLine);
    if (m_st.iTopLine < 1)
        m_st.iTopLine = NextVisibleLine(0);
    int line = m_st.iTopLine;
    int lastRow = 0;
    for (int r = 1; r <= m_st.nRows && line <= m_st.lines.count(); ++r) {
        if (r <= m_st.iCurRow)
            m_st.iCurLine = line;
        DrawRowAt(r, line, White);
        // Set after the first row is drawn, so DrawRowAt can tell the first row of a page from the
        // rows after it.
        m_st.bPainting = true;
        line = NextVisibleLine(line);
        lastRow = r;
    }
    m_st.bPainting = false;
    // If fewer lines than iCurRow remain, the highlight moves up to the last drawn row.
    if (m_st.iCurRow > lastRow)
        m_st.iCurRow = lastRow;
    if (m_st.iCurRow < 1 && lastRow >= 1) {
        m_st.iCurRow = 1;
        m_st.iCurLine = m_st.iTopLine;
    }
    // A quiet redraw (from SetStrPos) draws the current row in colour 0, as focus loss does, and
    // does not take the focus.
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.bQuietRedraw ? 0 : m_st.CurLineColor);
    if (!m_st.iReplaceAt && !m_st.bQuietRedraw)
        pic->setFocus();
}

void ucListBox::vsChange()
{
    if (m_st.bLoading || m_st.bOwnScroll || m_st.lines.isEmpty())
        return;
    int v = vs->value();
    const quint32 now = forms::GetTickCount();
    const quint32 since = now - m_st.LastScrollTick;
    // The tick distance is taken in both directions, which covers counter wraparound. For example,
    // ticks 1000 then 1050 give 50, under 70, so that change is dropped unless the bar is within
    // the first five values.
    if (std::min(since, quint32(0u - since)) < 70 && v > 4)
        return;
    m_st.LastScrollTick = now;
    // The bar value is the top line minus one, so this value already shows the current page.
    if (v + 1 == m_st.iTopLine)
        return;
    if (v > m_st.lines.count()) {
        // Never past the end: the bar goes back to the page shown.
        SetScrollValue(m_st.iTopLine - 1);
        return;
    }
    const int oldTop = m_st.iTopLine;
    const int oldRow = m_st.iCurRow;
    // The new top is set one visible line ahead, because ScrollBack steps the top and current
    // lines back one visible line before it repaints.
    int t = NextVisibleLine(v);
    // When moving up lands on the current top, for instance over hidden lines, the top steps back
    // one more so the page still moves.
    if (t == m_st.iTopLine && v < m_st.iTopLine)
        t = PrevVisibleLine(t);
    t = std::min(NextVisibleLine(t), m_st.lines.count() + 1);
    m_st.iTopLine = m_st.iCurLine = t;
    m_st.iCurRow = 1;
    {
        // bVsBusy stops ScrollBack from drawing the highlight and emitting Click, because both are
        // done at the end of this method.
        QScopedValueRollback<bool> busy(m_st.bVsBusy, true);
        ScrollBack();
    }
    // A single step up or down gives d of 1 or -1; any other move leaves the highlight on row 1 at
    // the new top.
    const int d = v - oldTop + 1;
    auto moveDown = [this](int steps) {
        for (int i = 0; i < steps; ++i) {
            const int next = NextVisibleLine(m_st.iCurLine);
            if (next > m_st.lines.count())
                break;
            m_st.iCurLine = next;
        }
    };
    // Scrolling down one line keeps the highlight on the same line, one row higher: from row 5 it
    // goes to row 4, and the current line walks three visible lines from the top.
    if (d == 1) {
        const int r = oldRow - 1;
        if (r >= 2) {
            DrawRowAt(1, m_st.iTopLine, White);
            moveDown(r - 1);
            m_st.iCurRow = r;
        }
    } else if (d == -1) {
        // Scrolling up one line moves the highlight one row down, unless that row would be the
        // last or past it.
        const int r = oldRow + 1 >= m_st.nRows ? oldRow : oldRow + 1;
        DrawRowAt(1, m_st.iTopLine, White);
        moveDown(r - 1);
        m_st.iCurRow = r;
    }
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    pic->setFocus();
    NotifyClick();
}

void ucListBox::vsScroll()
{
    if (m_st.bNoClickEvent)
        return;
    // Makes NotifyClick return early while the thumb is dragged; the flag's check above also stops
    // the handler from re-entering.
    QScopedValueRollback<bool> drag(m_st.bNoClickEvent, true);
    vsChange();
}

void ucListBox::hsScroll()
{
    // While a grid cell is selected, dragging the horizontal bar does not repaint.
    if (m_st.iCodeStyle == StyleGrid && m_st.LastCell >= 1)
        return;
    RedrawPage();
}

void ucListBox::NotifyClick()
{
    if (m_st.bNoClickEvent)
        return;
    // A pending click is cleared, since the host is told now.
    m_st.bClickPending = false;
    emit Click();
}

void ucListBox::LineUp()
{
    if (!(m_st.iCurRow > 0 && m_st.iCurLine > 1))
        return;
    // On the top row, the page scrolls back one line and the highlight stays on row 1.
    if (m_st.iCurLine == m_st.iTopLine && m_st.iTopLine >= 2) {
        ScrollBack();
        return;
    }
    const int prev = PrevVisibleLine(m_st.iCurLine);
    if (prev < 1)
        return;
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, White);
    m_st.iCurRow -= 1;
    m_st.iCurLine = prev;
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    NotifyClick();
}

void ucListBox::LineDown()
{
    if (!(m_st.iCurRow > 0 && m_st.iCurLine < m_st.lines.count()))
        return;
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, White);
    const int oldRow = m_st.iCurRow;
    const int oldLine = m_st.iCurLine;
    m_st.iCurRow += 1;
    m_st.iCurLine = NextVisibleLine(m_st.iCurLine);
    // With no visible line below, the row and line go back to where they were.
    if (m_st.iCurLine > m_st.lines.count()) {
        m_st.iCurRow = oldRow;
        m_st.iCurLine = oldLine;
    }
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    // The row's bottom below the visible part of the surface (behind the horizontal bar, or past the last row).
    if (m_st.RowHeight * m_st.iCurRow > pic->ScaleHeight())
        ScrollForward();
    NotifyClick();
}

void ucListBox::ScrollForward()
{
    // The end picture's position is reset, because the rows are drawn again.
    m_st.EndPicX = m_st.EndPicY = 0;
    int line = m_st.iTopLine;
    int r = 1;
    for (; r <= m_st.nRows; ++r) {
        line = NextVisibleLine(line);
        // Drawing starts at the line after the top, so each row shows what the row below it
        // showed.
        if (line > m_st.lines.count())
            break;
        DrawRowAt(r, line, White);
    }
    // Rows below the last line are blanked rather than left showing what scrolled up.
    for (; r <= m_st.nRows; ++r) {
        // The row's top edge in twips, rounded with CLng, for filling the blank row and its
        // gutter.
        const double y = forms::CLng(m_st.RowHeight * (r - 1));
        m_painter.RectPic(0, y, m_st.RowWidth, m_st.RowHeight, 0);
        pic->Line(0, y, m_st.TextLeft - forms::TwipsPerPixel, y + m_st.RowHeight - forms::TwipsPerPixel,
                  forms::vb3DLight, true, true);
        pic->Line(m_st.TextLeft, y, m_st.TextLeft, y + m_st.RowHeight - forms::TwipsPerPixel, 0);
    }
    m_st.iTopLine = NextVisibleLine(m_st.iTopLine);
    // The top moves down one, so the current line is now one row higher.
    m_st.iCurRow -= 1;
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    SetScrollValue(m_st.iTopLine - 1);
    pic->Refresh();
}

void ucListBox::ScrollBack()
{
    m_st.EndPicX = m_st.EndPicY = 0;
    // Both positions step back one visible line; if there is none before them, the top becomes the
    // first visible line and the current line becomes the top.
    m_st.iTopLine = PrevVisibleLine(m_st.iTopLine);
    m_st.iCurLine = PrevVisibleLine(m_st.iCurLine);
    if (m_st.iTopLine < 1)
        m_st.iTopLine = NextVisibleLine(0);
    if (m_st.iCurLine < 1)
        m_st.iCurLine = m_st.iTopLine;
    ClearSurface();
    int line = m_st.iTopLine;
    for (int r = 1; r <= m_st.nRows && line <= m_st.lines.count(); ++r) {
        m_st.bPainting = true;
        DrawRowAt(r, line, White);
        line = NextVisibleLine(line);
    }
    m_st.bPainting = false;
    // When called from vsChange, the highlight and Click are left to that method.
    if (!m_st.bVsBusy)
        DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    if (m_st.iTopLine >= 1)
        SetScrollValue(m_st.iTopLine - 1);
    pic->Refresh();
    if (!m_st.bVsBusy)
        NotifyClick();
}

void ucListBox::PageBack()
{
    if (m_st.iTopLine < 2)
        return;
    ClearSurface();
    int k = m_st.iTopLine;
    // Steps back two rows less than a page, so two rows from the old page stay on screen.
    for (int i = 0; i < m_st.nRows - 2; ++i)
        k = PrevVisibleLine(k);
    if (k < 1)
        k = 1;
    m_st.iCurRow = 1;
    // Set one visible line ahead, since ScrollBack steps back one: with 20 rows, top 50 and no
    // hidden lines, k is 32, top is set to 33, and ScrollBack lands on 32.
    m_st.iCurLine = m_st.iTopLine = NextVisibleLine(k);
    ScrollBack();
}

void ucListBox::PageForward()
{
    int k = m_st.iTopLine;
    for (int i = 0; i < m_st.nRows - 2; ++i)
        k = NextVisibleLine(k);
    // When less than a page remains after the current page, nothing happens.
    if (k >= m_st.lines.count())
        return;
    ClearSurface();
    if (k < 1)
        k = 1;
    const int m = NextVisibleLine(k);
    m_st.iCurRow = 1;
    // With 20 rows, top 1 and no hidden lines: k is 19 and m is 20, top and current are set to 21,
    // and ScrollBack steps both back to 20, so the old last row becomes the first.
    m_st.iCurLine = m_st.iTopLine = m + 1;
    ScrollBack();
}

// ---- focus ----

void ucListBox::onSurfaceGotFocus()
{
    m_st.bHasFocus = true;
    m_st.bClickPending = false;
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
}

void ucListBox::onSurfaceLostFocus()
{
    m_st.bHasFocus = false;
    // The current row is redrawn with colour 0, which removes the highlight while the surface has
    // no focus.
    DrawRowAt(m_st.iCurRow, m_st.iCurLine, 0);
    // Only sent when there is more than one line.
    if (m_st.lines.count() > 1)
        emit CodeLostFocus(m_st.iCurLine);
}

// ---- appending ----

int ucListBox::rowOfLine(int line) const
{
    if (m_st.iTopLine < 1 || line < m_st.iTopLine || IsWalkHidden(m_st.lines.word(line)))
        return 0;
    int l = m_st.iTopLine;
    for (int r = 1; r <= m_st.nRows; ++r) {
        if (l == line)
            return r;
        if (l > line)
            return 0;
        l = NextVisibleLine(l);
    }
    return 0;
}

void ucListBox::AppendLine(const QString &str)
{
    Color colour = White;
    if (m_st.lines.isEmpty()) {
        ClearSurface();
        colour = m_st.CurLineColor;
        m_st.iTopLine = m_st.iCurLine = m_st.iCurRow = 1;
    }
    // A non-zero iReplaceAt, set by ReplaceItem, makes this call replace that line instead of
    // appending one.
    if (m_st.iReplaceAt == 0) {
        QString stored = str;
        // A header row of the DTS tool's grids starts a grid: it and the rows after it carry its number.
        if (m_st.build == ControlBuild::DtsTool && m_st.bLoading && m_st.iCodeStyle == StyleGrid
            && str.startsWith(QChar(HeaderMark))) {
            const GridHeader header = LoadGridHeader(str, m_st.sMode);
            m_st.GridLayouts.append(header.layout);
            stored = header.stored;
            // Lines after a header carry the number of their grid: the first header gives TopLevel
            // and the second TopLevel + 1.
            m_st.NewLineWord = TopLevel - 1 + int(m_st.GridLayouts.size());
        }
        int word = StoredWord(m_st.NewLineWord);
        // In file mode, the line's word is its file kind code instead of a level.
        if (isFileMode())
            word = FileKindCode(str);
        m_st.lines.append(stored, word);
        const int n = m_st.lines.count();
        // Unclosed level marks raise the lines appended after it (text mode only).
        if (!m_st.bTree && m_st.iCodeStyle != StyleGrid && !IsDrawHidden(word))
            m_st.NewLineWord = ClampLevel(EndLevel(str, word & LevelMask));
        // Appends made outside a load draw the line at once if it is on the page and update the
        // bars; a load sets the bars once at its end.
        if (!m_st.bLoading) {
            const int row = rowOfLine(n);
            if (row >= 1)
                DrawRowAt(row, n, n == m_st.iCurLine ? colour : White);
            setBarRange(vs, std::min(n, ScrollLimit), 1, m_st.nRows + 1);
            // The horizontal range grows to the line's length plus 10: a 150-character line
            // against a maximum of 120 gives 160.
            if (str.size() > hs->maximum())
                setBarRange(hs, int(str.size()) + 10, 1, 4);
        }
        return;
    }
    const int at = m_st.iReplaceAt;
    m_st.lines.setLine(at, str);
    if (!m_st.bTree && m_st.iCodeStyle != StyleGrid)
        m_st.NewLineWord = ClampLevel(EndLevel(str, m_st.lines.lineCode(at)));
    // RedrawPage runs while iReplaceAt is still set, so it does not take the focus.
    if (at == m_st.iCurLine)
        RedrawPage();
    m_st.iReplaceAt = 0;
}

void ucListBox::AddStr(const QString &str)
{
    // m_endState is cleared on each add; GetEndState reads it.
    m_endState = false;
    // A grid whose cells are cut at tabs keeps its tabs; expanded, they could never separate a cell.
    if (m_st.iCodeStyle == StyleGrid && m_st.sMode.startsWith(u'\t')) {
        AppendLine(str);
        return;
    }
    // With colouring off, tabs are expanded and the outline step is skipped.
    if (noColor || yesColor) {
        AppendLine(ExpandTabs(str));
        return;
    }
    const OutlineResult r = OutlineLine(str, m_st.iCodeStyle, m_st.outline, m_st.build == ControlBuild::DtsTool);
    // The outline step can start the level again at the top for this line.
    if (r.restartLevel)
        m_st.NewLineWord = TopLevel;
    AppendLine(r.text);
}

void ucListBox::AddTreeItem(const QString &str, int icv, bool bHide)
{
    m_st.bTree = true;
    // The hidden flag is added to the level, and AppendLine stores it with the line.
    m_st.NewLineWord = bHide ? (icv | HiddenFlag) : icv;
    AppendLine(str);
}

void ucListBox::AddItem(const QString &str)
{
    if (m_st.bTree) {
        int n = 0;
        // Leading '+' signs give the level: "++abc" is stored as "abc" at TopLevel + 2, hidden
        // because it has two or more.
        while (n < str.size() && str.at(n) == u'+')
            ++n;
        AddTreeItem(str.mid(n), TopLevel + n, n >= 2);
    } else if (m_st.iCodeStyle == StyleTree) {
        AppendLine(str);
    } else {
        AddStr(str);
    }
}

void ucListBox::ReplaceItem(int Num, const QString &str)
{
    if (!m_st.lines.contains(Num))
        return;
    const int n = m_st.lines.count();
    // The level of the following line is read before the replacement changes NewLineWord.
    const int next = Num < n ? LineCode(Num + 1) : 0;
    m_st.iReplaceAt = Num;
    AddStr(str);
    // Set again because AppendLine clears it, and the redraw below must not take the focus.
    m_st.iReplaceAt = Num; // kept while the rows are redrawn, so that no redraw takes the focus
    // Levels come from the marks only in text mode; trees and grids keep theirs. While the other builds'
    // FormatLines proposes lines, the host replaces exactly those lines.
    const bool formatRun = m_st.bFormatRun && m_st.build != ControlBuild::Workbench;
    // When the new text changes the level it leaves open, the difference goes to relevel from the
    // following line on; for example, TopLevel + 1 before and TopLevel + 2 after passes 1.
    if (Num < n && !formatRun && !m_st.bTree && m_st.iCodeStyle != StyleGrid && m_st.NewLineWord != next)
        m_st.lines.relevel(Num + 1, m_st.NewLineWord - next);
    // Every row that shows the replaced line or a line below it is drawn again.
    if (!m_st.bLoading && m_st.iTopLine >= 1) {
        int line = m_st.iTopLine;
        for (int r = 1; r <= m_st.nRows && line <= n; ++r) {
            if (line >= Num)
                DrawRowAt(r, line, line == m_st.iCurLine ? m_st.CurLineColor : White);
            line = NextVisibleLine(line);
        }
    }
    m_st.iReplaceAt = 0;
}

void ucListBox::RemoveItem(int Index, bool bScroll)
{
    if (!m_st.lines.contains(Index))
        return;
    const int n = m_st.lines.count();
    // Removing the only line clears the control as an empty text does.
    if (n == 1) {
        Text(QString());
        return;
    }
    m_st.lines.removeAt(Index);
    // Positions never point past the store.
    m_st.iCurLine = std::min(m_st.iCurLine, n - 1);
    m_st.iTopLine = std::min(m_st.iTopLine, n - 1);
    if (m_st.iBackLine > n - 1)
        m_st.iBackLine = n - 1;
    if (Index < n) {
        setBarRange(vs, std::min(n - 1, ScrollLimit), 1, m_st.nRows + 1);
        if (bScroll)
            RedrawPage();
    } else {
        // Removing the last line places the view on the new last line.
        if (bScroll)
            SetStrPos(n - 1, false, false);
        setBarRange(vs, std::min(n - 1, ScrollLimit), 1, m_st.nRows + 1);
    }
}

// ---- positions ----

int ucListBox::SetStrPos(int numstr, bool bLst, bool bScroll)
{
    // Returns 0 without moving during a load or for a line number outside the store.
    if (m_st.bLoading || !m_st.lines.contains(numstr))
        return 0;
    if (m_st.build != ControlBuild::Workbench)
        return setStrPosOldBuild(numstr);
    m_st.iCurLine = numstr;
    // In the workbench build the chosen line normally goes on row 3, with two visible lines above
    // it.
    m_st.iCurRow = 3;
    // With the vertical bar hidden all lines fit, so the line's row is its number.
    if (vs->isHidden()) {
        m_st.iCurRow = numstr;
        m_st.iTopLine = 1;
    } else if (!bLst && numstr < 25 && numstr + 1 < m_st.nRows) {
        m_st.iCurRow = numstr;
        m_st.iTopLine = 1;
    } else {
        m_st.iTopLine = PrevVisibleLine(PrevVisibleLine(numstr));
        if (m_st.iCurRow > m_st.iCurLine)
            m_st.iCurRow = m_st.iCurLine;
        if (m_st.iTopLine < 1)
            m_st.iTopLine = 1;
    }
    // With bScroll set, only the positions change and nothing is drawn.
    if (!bScroll) {
        {
            QScopedValueRollback<bool> quiet(m_st.bQuietRedraw, true);
            RedrawPage();
        }
        SetScrollValue(m_st.iTopLine - 1);
    }
    return 0;
}

int ucListBox::setStrPosOldBuild(int numstr)
{
    m_st.iCurLine = numstr;
    const int chosen = PrevVisibleLine(PrevVisibleLine(numstr));
    m_st.iTopLine = std::max(chosen, 1);
    int row = 1;
    // The row is counted by walking visible lines from the top to the chosen line.
    for (int l = m_st.iTopLine; l < numstr && l <= m_st.lines.count(); l = NextVisibleLine(l))
        ++row;
    m_st.iCurRow = row;
    {
        QScopedValueRollback<bool> quiet(m_st.bQuietRedraw, true);
        RedrawPage();
    }
    SetScrollValue(m_st.iTopLine - 1);
    return chosen;
}

void ucListBox::GoHome()
{
    if (m_st.iCurLine > 1)
        m_st.iBackLine = m_st.iCurLine;
    SetStrPos(1, false, false);
    SetScrollValue(0);
}

// ---- text ----

void ucListBox::Text(const QString &str)
{
    if (m_st.bLoading) {
        // A text set during a load is kept; loadText picks it up and starts again with it.
        m_st.sPendingText = str;
        return;
    }
    loadText(str);
}

void ucListBox::addLoadedLine(const QString &line, int &limit, bool &split, int &widest)
{
    // The longest line so far, before any splitting, sets the horizontal range at the end of the
    // load.
    widest = std::max(widest, int(line.size()));
    if (m_st.bTree) {
        AddItem(line);
        return;
    }
    if (m_st.build == ControlBuild::DtsTool) {
        // A DTS mode line switches the code style and restarts the level; it is not stored.
        const int mode = DtsModeLine(line);
        if (mode >= 0) {
            m_st.iCodeStyle = mode;
            m_st.NewLineWord = TopLevel;
            return;
        }
        AddStr(line);
        return;
    }
    if (m_st.build == ControlBuild::HelpViewer) {
        const QString marked = HelpPageMarks(line);
        // The second line of a page may set its picture style: "/@" and a digit, then optional picture names.
        if (m_st.lines.count() == 1 && marked.startsWith(QStringLiteral("/@"))) {
            const QString head = marked.section(u',', 0, 0);
            if (!head.isEmpty() && head.back().isDigit()) {
                m_st.PictureStyle = head.back().digitValue();
                pic->setFontSize(11);
                Relayout();
                return;
            }
        }
        AddStr(marked);
        return;
    }
    // With bVaziStr set, long lines are split at limit and any split is recorded in split.
    if (bVaziStr) {
        const QStringList parts = SplitLongLine(line, limit, split);
        for (const QString &part : parts)
            AddStr(part);
        return;
    }
    AddStr(line);
}

void ucListBox::loadText(QString text)
{
    // DoEvents below may run code that deletes the control; the guard tells when that has
    // happened.
    const QPointer<ucListBox> alive(this);
    const bool dts = m_st.build == ControlBuild::DtsTool;
    bool vsWasShown = false;
    bool hsWasShown = false;
    int widest = 120;
    bool anySplit = false;
    // The loop runs again when Text was called during the load.
    for (bool restart = true; restart;) {
        restart = false;
        hs1->hide();
        // A reload keeps the bookmarks: they find their lines again by text.
        const QString bookmarks = m_ui->sBookmarks;
        Clear();
        m_ui->sBookmarks = bookmarks;
        // From here on, appends draw nothing and the scroll and redraw handlers return early.
        m_st.bLoading = true;
        vs->setEnabled(false);
        hs->setEnabled(false);
        vsWasShown = !vs->isHidden();
        hsWasShown = !hs->isHidden();
        widest = 120;
        anySplit = false;
        if (!dts)
            ofScroll(true);
        if (m_st.bHtmlMode && !dts && !text.isEmpty() && htmlConverter())
            text = htmlConverter()(text);

        int limit = 120;
        qsizetype from = 0;
        int added = 0;
        while (from < text.size()) {
            if (m_st.sPendingText) {
                text = *m_st.sPendingText;
                m_st.sPendingText.reset();
                restart = true;
                break;
            }
            // Lines end at CRLF; "a\r\nb" gives "a" and "b", and "a\r\n" gives only "a".
            qsizetype end = text.indexOf(QStringLiteral("\r\n"), from);
            const bool last = end < 0;
            if (last)
                end = text.size();
            addLoadedLine(text.mid(from, end - from), limit, anySplit, widest);
            from = last ? text.size() : end + 2;
            // Every 20 lines, pending events run, so the interface stays live and a new Text call
            // can arrive.
            if (++added % 20 == 0) {
                forms::DoEvents();
                if (!alive)
                    return;
            }
        }
        // An assignment made while the last lines were added is loaded too.
        if (!restart && m_st.sPendingText) {
            text = *m_st.sPendingText;
            m_st.sPendingText.reset();
            restart = true;
        }
    }

    m_st.bLoading = false;
    const int n = m_st.lines.count();
    if (m_st.bTree) {
        SetStrPos(1, false, false);
    } else {
        // When any line was split, every line goes back to the top level.
        if (anySplit) {
            for (int i = 1; i <= n; ++i)
                m_st.lines.setWord(i, TopLevel);
        }
        // The first page is drawn directly, one line per row, before the current row is
        // highlighted.
        for (int r = 1; r <= m_st.nRows && r <= n; ++r)
            DrawRowAt(r, r, White);
        DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
        // A current line that starts with the header mark is passed over by moving down one line.
        if (m_st.lines.line(m_st.iCurLine).startsWith(QChar(HeaderMark)))
            LineDown();
    }
    // The outline state is reset, so the next load starts outside comments and quotes.
    m_st.outline.inBlockComment = false;
    m_st.outline.inQuote = false;
    vs->setEnabled(true);
    hs->setEnabled(true);
    // The DTS tool caps the vertical range at 32000 lines, other builds at ScrollLimit.
    setBarRange(vs, std::min(n, dts ? 32000 : ScrollLimit), 1, m_st.nRows + 1);
    // widest starts at 120, so the horizontal range is never under 120; outside the DTS tool, a
    // width of 32001 or more keeps the previous range.
    if (dts || widest < 32001)
        setBarRange(hs, widest, 1, 4);
    if (!dts) {
        ofScroll(false);
        // A bar that ofScroll showed or hid changes the surface's size, so the layout is redone.
        if (vsWasShown != !vs->isHidden() || hsWasShown != !hs->isHidden())
            Relayout();
    }
    emit TextDone();
}

QString ucListBox::Text() const
{
    return m_st.lines.text();
}

void ucListBox::Clear()
{
    // Resets the lines, cell selection, grid layouts, positions, bars, helper lists and bookmarks.
    // It keeps the code style and sMode, so a control in tree mode (sMode "TREE") stays a tree.
    m_st.outline = OutlineState{};
    bCtrlF = false;
    m_st.SelCol = 0;
    m_st.LastCell = 0;
    m_st.SelCellText.clear();
    m_st.ColScrollCol = 0;
    m_st.ColScrollX = 0;
    // The column scroller returns to 0 and keeps its range.
    setCellScroll(0, hs1->maximum());
    m_st.EndPicX = m_st.EndPicY = 0;
    m_st.NewLineWord = TopLevel;
    lbx->clear();
    lbx->hide();
    lst->hide();
    if (m_ui) {
        m_ui->sBookmarks.clear();
        m_ui->bCtrlDown = false;
    }
    m_st.lines.clear();
    m_st.GridLayouts.clear();
    m_st.iBackLine = 0;
    m_st.iReplaceAt = 0;
    m_st.iTopLine = m_st.iCurLine = m_st.iCurRow = 0;
    m_st.HScrollChars = 0;
    m_st.sPendingText.reset();
    m_st.CurLineColor = DefaultCurLineColor;
    setBarValue(vs, 0);
    setBarValue(hs, 0);
    ClearSurface();
    m_st.bLoading = false;
    if (m_st.sMode.toUpper() != QStringLiteral("TREE"))
        m_st.bTree = false;
    m_endState = false;
}

// ---- modes ----

void ucListBox::sGrid(const QString &str)
{
    // Anything that is not a keyword stays a grid whose sMode is str, converted to column widths
    // in the DTS tool; keywords are matched in any case.
    m_st.sMode = str;
    m_st.iCodeStyle = StyleGrid;
    m_st.bTree = false;
    m_st.bHtmlMode = false;
    yesColor = false;
    m_st.outline.inBlockComment = false;
    m_st.outline.inQuote = false;
    m_st.SelCol = 0;
    m_st.LastCell = 0;
    m_st.SelCellText.clear();
    m_st.ColScrollCol = 0;
    m_st.ColScrollX = 0;
    const QString mode = str.toUpper();
    bool fileSetUp = false;
    if (mode == QStringLiteral("VB")) {
        m_st.iCodeStyle = StyleVB;
    } else if (mode == QStringLiteral("SQL")) {
        m_st.iCodeStyle = StyleSQL;
    } else if (mode == QStringLiteral("TEXT")) {
        m_st.iCodeStyle = StyleText;
        m_st.sMode.clear();
    } else if (mode == QStringLiteral("TXT")) {
        m_st.iCodeStyle = StyleText;
        m_st.bTxt = true;
        m_st.sMode.clear();
    } else if (mode == QStringLiteral("HTML")) {
        m_st.iCodeStyle = StyleText;
        m_st.bHtmlMode = true;
        m_st.sMode.clear();
    } else if (mode == QStringLiteral("ORA")) {
        m_st.iCodeStyle = StyleOra;
    } else if (mode == QStringLiteral("C")) {
        m_st.iCodeStyle = StyleC;
    } else if (mode == QStringLiteral("PWS")) {
        m_st.iCodeStyle = StylePWS;
    } else if (mode == QStringLiteral("TREE")) {
        m_st.iCodeStyle = StyleTree;
        m_st.bTree = true;
    } else if (mode == QStringLiteral("FILE")) {
        m_st.iCodeStyle = StyleText;
        m_st.sMode.clear();
        fileSetUp = true;
    } else if (m_st.build == ControlBuild::DtsTool && str.size() >= 2) {
        m_st.sMode = DtsColumnWidths(str);
    }
    // File mode changes the menu for file lists: the "Copy Selection..." caption marks file mode
    // for ofScroll.
    if (fileSetUp) {
        OnOffMenu(QStringLiteral("List"), false);
        OnOffMenu(QStringLiteral("History"), true);
        for (const char *name : {"mnuAdd", "mnuDeclare", "mnuDBFind", "mnuGoProc", "mnuSearchAll"})
            menuItem(QString::fromLatin1(name))->setVisible(false);
        menuItem(QStringLiteral("mnuCopy"))->setText(QStringLiteral("Copy Selection..."));
        pic->setFontBold(true);
        // Shown after OnOffMenu, whose BookMenu call hides the bookmark items now that History is
        // shown.
        QAction *more = menuItem(QStringLiteral("mnuBookMark"));
        more->setText(QStringLiteral("More..."));
        more->setVisible(true);
    }
}

void ucListBox::ColumnOnOff(int &nRow, int &nCol)
{
    // Only the DTS tool has grids; nRow is the grid's number from 1, in header order.
    if (m_st.build != ControlBuild::DtsTool || nRow < 1 || nRow > m_st.GridLayouts.size())
        return;
    const QString layout = ToggleColumn(m_st.GridLayouts.at(nRow - 1), nCol);
    // An empty result from ToggleColumn leaves the layout and the page as they were.
    if (layout.isEmpty())
        return;
    m_st.GridLayouts[nRow - 1] = layout;
    RedrawPage();
}

int ucListBox::CodeStyle() const
{
    return m_st.iCodeStyle;
}

void ucListBox::OnOffMenu(const QString &sItem, bool bVis)
{
    // Each group name maps to the menu items it shows or hides; an unknown name changes no item,
    // but BookMenu still runs.
    static const QHash<QString, QStringList> groups{
        {QStringLiteral("Format"), {QStringLiteral("mnuFormat")}},
        {QStringLiteral("History"), {QStringLiteral("mnuHistory")}},
        {QStringLiteral("Quick"), {QStringLiteral("mnuBeginSub")}},
        {QStringLiteral("Collapse"), {QStringLiteral("mnuCollap"), QStringLiteral("mnuExpand")}},
        {QStringLiteral("Var"), {QStringLiteral("mnuVar")}},
        {QStringLiteral("Color"), {QStringLiteral("mnuColor")}},
        {QStringLiteral("Comment"),
         {QStringLiteral("mnuComnt"), QStringLiteral("mnuUncomnt"), QStringLiteral("mnuSearchLocal")}},
        {QStringLiteral("List"),
         {QStringLiteral("mnuHistory"), QStringLiteral("mnuCollap"), QStringLiteral("mnuExpand"),
          QStringLiteral("mnuFormat"), QStringLiteral("mnuBeginSub"), QStringLiteral("mnuVar"),
          QStringLiteral("mnuColor"), QStringLiteral("mnuComnt"), QStringLiteral("mnuUncomnt"),
          QStringLiteral("mnuSearchLocal")}},
        {QStringLiteral("Text"),
         {QStringLiteral("mnuHistory"), QStringLiteral("mnuFormat"), QStringLiteral("mnuVar"),
          QStringLiteral("mnuColor"), QStringLiteral("mnuComnt"), QStringLiteral("mnuUncomnt")}},
    };
    const auto it = groups.constFind(sItem);
    if (it != groups.constEnd()) {
        for (const QString &name : *it) {
            if (QAction *a = menuItem(name))
                a->setVisible(bVis);
        }
    }
    BookMenu();
}

void ucListBox::BookMenu()
{
    // The bookmark items are shown exactly when the history item is hidden.
    const bool history = menuItem(QStringLiteral("mnuHistory"))->isVisible();
    menuItem(QStringLiteral("mnuBookMark"))->setVisible(!history);
    menuItem(QStringLiteral("mnuGotoBM"))->setVisible(!history);
}

void ucListBox::SetPocket(int nln, bool bSet)
{
    if (!m_st.lines.contains(nln))
        return;
    const int w = m_st.lines.word(nln);
    // Only the SelectedFlag bit changes; the level and the other flags stay.
    m_st.lines.setWord(nln, bSet ? (w | SelectedFlag) : (w & ~SelectedFlag));
}

// ---- reads ----

int ucListBox::ListCount() const
{
    return m_st.lines.count();
}

int ucListBox::ListIndex() const
{
    return m_st.iCurLine;
}

QString ucListBox::Get_Color(int Index) const
{
    return m_st.lines.colorValue(Index);
}

QString ucListBox::List(int ListIndex) const
{
    return m_st.lines.plainText(ListIndex);
}

bool ucListBox::GetEndState() const
{
    return m_endState;
}

QString ucListBox::getValue(bool bNum) const
{
    // The help viewer's, command library's and wizard library's builds take no argument.
    const bool numbers = bNum && m_st.build != ControlBuild::HelpViewer && m_st.build != ControlBuild::CommandLibrary
        && m_st.build != ControlBuild::WizardLibrary;
    return m_st.lines.selectedValue(numbers, m_st.iCurLine);
}

void ucListBox::ClearSelection()
{
    m_st.lines.clearSelection();
}

void ucListBox::DoFind(const QString &str)
{
    // Only the DTS tool's build searches; other builds ignore the call.
    if (m_st.build == ControlBuild::DtsTool)
        m_ui->DoFind(str);
}

bool ucListBox::isLstOn() const
{
    return !lbx->isHidden() || !lst->isHidden();
}

qint64 ucListBox::h_Wnd() const
{
    return qint64(pic->winId());
}

// ---- properties ----

void ucListBox::AllProcText(bool vNewValue)
{
    m_st.bAllProcText = vNewValue;
}

Color ucListBox::BackColor() const
{
    return m_backColor;
}

void ucListBox::BackColor(Color vNewValue)
{
    m_backColor = vNewValue;
    QPalette p = palette();
    // The colour fills the part of the control the surface and bars do not cover.
    p.setColor(QPalette::Window, forms::ToQColor(vNewValue));
    setPalette(p);
}

void ucListBox::HScroll(bool vNewValue)
{
    hs->setEnabled(vNewValue);
}

void ucListBox::FontSize(int New_FontSize)
{
    // The page is cleared and redrawn in the new font, then Relayout recomputes the row height and
    // row count from it.
    pic->setFontSize(New_FontSize);
    ClearSurface();
    hsScroll();
    if (!m_st.bVsBusy)
        DrawRowAt(m_st.iCurRow, m_st.iCurLine, m_st.CurLineColor);
    Relayout();
}

int ucListBox::FontSize() const
{
    return forms::CLng(pic->FontSize());
}

// ---- pictures ----

void ucListBox::RectPic(int ix, int iy, int iw, int ih, int icd)
{
    m_painter.RectPic(ix, iy, iw, ih, icd);
}

int ucListBox::AddIcon(const QString &str)
{
    // Returns the icon's number from 1 for icon(), or 0 when the image does not load.
    QImage picture(ProgramFolder::nativePath(str));
    if (picture.isNull()) {
        qCInfo(lcListBox) << "icon not loaded:" << str;
        return 0;
    }
    imgList.append(picture);
    return int(imgList.size());
}

void ucListBox::SetPicture(const QString &strIn)
{
    // Expects "name(a,b)"; text with no "(", or starting with one, changes nothing.
    const int open = vb::InStr(strIn, QStringLiteral("("));
    if (open <= 1)
        return;
    const QString name = vb::Trim(vb::Left(strIn, open - 1));
    QString rest = vb::Mid(strIn, open + 1);
    const int close = vb::InStr(rest, QStringLiteral(")"));
    if (close <= 1)
        return;
    rest = vb::Left(rest, close - 1);
    const QString folder = m_st.build == ControlBuild::HelpViewer ? QStringLiteral("\\pictures\\") : picturesDir();
    // The previous picture is dropped first, so a failed load leaves no end picture.
    m_st.EndPicture = QImage();
    m_st.EndPicTag = 0;
    const QImage picture(ProgramFolder::file(folder + name));
    if (picture.isNull()) {
        qCInfo(lcListBox) << "end picture not loaded:" << name;
        return;
    }
    m_st.EndPicture = picture;
    // The size is kept in twips, the unit rows are drawn in.
    m_st.EndPicWidth = picture.width() * double(forms::TwipsPerPixel);
    m_st.EndPicHeight = picture.height() * double(forms::TwipsPerPixel);
    // For example, "logo.png(2,3)" gives the name "logo.png" and the inner text "2,3": the comma
    // is at 2, the divisors are 2 and 3, and EndPicTag becomes 1 because both are over 0.99.
    const int comma = vb::InStr(2, rest, QStringLiteral(","));
    if (comma > 1) {
        m_st.EndPicWidthDiv = vb::Val(vb::Trim(vb::Left(rest, comma - 1)));
        m_st.EndPicHeightDiv = vb::Val(vb::Trim(vb::Mid(rest, comma + 1)));
        if (m_st.EndPicWidthDiv > 0.99 && m_st.EndPicHeightDiv > 0.99)
            m_st.EndPicTag = 1;
    }
}
