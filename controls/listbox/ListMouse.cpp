// Mouse of the drawing surface: presses, drag selection and its auto-scroll, middle-button scrolling and the font
// gesture, file drags, the margin tooltip, clicks on tree marks, double clicks and the current-line report.
#include "controls/listbox/Interaction.h"
#include "controls/listbox/Markup.h"
#include "controls/listbox/MenuMatrix.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>

namespace listbox {

using namespace forms;

namespace {

constexpr Color White = RGB(255, 255, 255);
// Milliseconds, compared with GetTickCount differences, that a left press must be held before
// moving starts drag selection; once a drag has moved the current line, no wait applies.
constexpr quint32 DragDelay = 300;

// Row under a surface y: whole numbers, integer division (negative values round toward zero).
int RowOf(double y, double rowHeight)
{
    // With a row height of 15, y 40 gives 40 / 15 = 2, so row 3, and y 10 gives row 1; y -20 gives
    // row 0, and a row height that rounds to 0 also gives 0, which callers reject as no row.
    const int rh = CLng(rowHeight);
    return rh > 0 ? CLng(y) / rh + 1 : 0;
}

} // namespace

int Interaction::RowAt(double Y) const
{
    return RowOf(Y, m_list.state().RowHeight);
}

// Pops the override cursor only when MouseMove pushed it for a file drag, so a cursor set
// elsewhere stays.
void Interaction::RestoreCursor()
{
    if (m_ownCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_ownCursor = false;
    }
}

void Interaction::MouseDown(int Button, int Shift, double X, double Y)
{
    ListState &st = m_list.state();
    // Stops the auto-scroll timer so that a tick left over from an earlier drag cannot extend the
    // selection.
    tmr->stop();
    m_list.yFont = 0;
    if (st.bLoading || st.lines.count() < 1)
        return;
    // Shift with the middle button starts the font gesture that MouseUp measures from yFont; a
    // plain middle press records the point MouseMove scrolls from.
    if (Button == vbMiddleButton) {
        if (Shift > 0) {
            m_list.yFont = CLng(Y);
        } else {
            SavedX = X;
            SavedY = Y;
        }
        return;
    }
    // A press on a header row of the DTS tool's grids belongs to the column sizer.
    if (m_list.build() == ControlBuild::DtsTool && st.iCodeStyle == StyleGrid
        && st.lines.line(LineAtY(Y)).startsWith(QChar(HeaderMark)))
        return;
    DragRow = DragLastLine = DragDir = 0;
    DownTick = 0;
    const int row = RowAt(Y);
    const int line = st.iTopLine + row - 1;
    // Presses below the last line or on a non-positive row change nothing.
    if (line > st.lines.count() || row <= 0)
        return;
    if (row != st.iCurRow) {
        const int oldRow = st.iCurRow;
        const int oldLine = st.iCurLine;
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, White);
        int cur = st.iCurLine;
        for (int r = oldRow; r < row; ++r)
            cur = m_list.NextVisibleLine(cur);
        for (int r = oldRow; r > row; --r)
            cur = m_list.PrevVisibleLine(cur);
        if (cur > st.lines.count() || cur < 1) {
            // A row that visible lines cannot reach: the old current line stays.
            st.iCurRow = oldRow;
            st.iCurLine = oldLine;
            m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
            return;
        }
        st.iCurRow = row;
        st.iCurLine = cur;
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
        if (st.iTopLine > 0)
            m_list.SetScrollValue(st.iTopLine - 1);
    } else {
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
    }

    int button = Button;
    // Shift alone, Ctrl alone or a press in the margin left of the text toggles the line's
    // selection instead of starting a drag.
    const bool selectionPress = Shift == vbShiftMask || Shift == vbCtrlMask || X < st.TextLeft;
    if (selectionPress && !(m_list.NoSelection && st.iCodeStyle == StyleTree)) {
        ToggleSelect();
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
        // Treating the press as a right press leaves DragRow at 0 below, so MouseMove does no drag
        // selection for it.
        button = vbRightButton; // no drag selection from here
        if (Shift == vbShiftMask) {
            int a = 0;
            int b = 0;
            for (int i = 1; i <= st.lines.count(); ++i) {
                if (!(st.lines.word(i) & SelectedFlag))
                    continue;
                if (!a) {
                    a = i;
                } else {
                    b = i;
                    break;
                }
            }
            if (a && b) {
                for (int i = a + 1; i < b; ++i)
                    st.lines.setWord(i, st.lines.word(i) | SelectedFlag);
                m_list.RedrawPage();
            }
        }
    } else if (Button == vbLeftButton
               && item(QStringLiteral("mnuCopy"))->text() == QStringLiteral("Copy Selection...")) {
        SavedX = X;
        SavedY = Y;
        bFileDragArmed = true;
    }
    // DragRow and DownTick mark where and when drag selection starts; MouseMove reads both.
    if (button != vbRightButton) {
        DragRow = st.iCurRow;
        DownTick = GetTickCount();
    }
    ColumnFromX(X, false);
}

void Interaction::MouseMove(int Button, int Shift, double X, double Y)
{
    ListState &st = m_list.state();
    forms::PictureBox *pic = m_list.surface();
    const double rh = st.RowHeight;
    // Any move without the left button held disarms the file drag.
    if (Button != vbLeftButton)
        bFileDragArmed = false;

    // Middle drag scrolls along its stronger axis, one step per row height moved (at least 1).
    // With a row height of 15, dx 60 and dy 10, the horizontal bar moves 4 steps. Moves under a
    // sixth of a row vertically and two rows horizontally are ignored, and the saved point moves
    // on so the next step is relative.
    if (Button == vbMiddleButton) {
        if (m_list.yFont > 0)
            return;
        const int dx = CLng(std::abs(X - SavedX));
        const int dy = CLng(std::abs(Y - SavedY));
        if (dy <= rh / 6 && dx <= 2 * rh)
            return;
        QScrollBar *bar = nullptr;
        int step = 0;
        if (dx > 2 * dy) {
            step = std::max(1, CLng(dx / rh)) * (X < SavedX ? -1 : 1);
            bar = m_list.horizontalBar();
        } else {
            step = std::max(1, CLng(dy / rh)) * (Y < SavedY ? -1 : 1);
            bar = m_list.verticalBar();
        }
        bar->setValue(std::clamp(bar->value() + step, 0, bar->maximum()));
        SavedX = X;
        SavedY = Y;
        return;
    }

    // When SizeColumns reports that it handled the move, nothing else happens.
    if (m_list.build() == ControlBuild::DtsTool && st.iCodeStyle == StyleGrid && Y > 1 && SizeColumns(Button, X, Y))
        return;

    // An armed file drag that moves mostly sideways shows the busy cursor past 100 twips and skips
    // selection. A vertical move of a row height or more disarms it.
    if (bFileDragArmed) {
        const double adx = std::abs(SavedX - X);
        const double ady = std::abs(SavedY - Y);
        if (ady < adx) {
            if (!QGuiApplication::overrideCursor() && adx > 100) {
                QGuiApplication::setOverrideCursor(Qt::BusyCursor);
                m_ownCursor = true;
            }
            return;
        }
        if (ady >= rh) {
            bFileDragArmed = false;
            RestoreCursor();
        }
    }

    if (X < st.TextLeft)
        ShowLineTip(X, Y);
    else if (!pic->toolTip().isEmpty())
        pic->setToolTip(QString());

    if (m_list.NoSelection && st.iCodeStyle == StyleTree)
        return;
    {
        int b = Button;
        int s = Shift;
        double x = X;
        double y = Y;
        emit m_list.MouseMove(b, s, x, y);
    }
    // TimerTick passes exactly -1 or the height plus 1, so only real moves stop the timer, and
    // synthetic moves keep the auto-scroll running.
    const double height = pic->ScaleHeight();
    if (Y != -1 && Y != height + 1)
        tmr->stop();

    if (Button != vbLeftButton || DragRow <= 0)
        return;
    const int row = RowAt(Y);
    int dir = 0;
    // Below the surface the drag moves one line down and the timer repeats the step; above it, one
    // line up.
    if (Y > height) {
        dir = 1;
        AutoScrollDir = 2;
        tmr->start();
    } else if (Y < 0) {
        dir = -1;
        AutoScrollDir = 1;
        tmr->start();
    } else {
        // Inside the surface, rows past the last line, non-positive rows and the drag row itself
        // are ignored; the direction is the row difference.
        if (st.iTopLine + row - 1 > st.lines.count() || row <= 0 || row == DragRow)
            return;
        dir = row - DragRow;
    }
    // The first step waits DragDelay after the press; later steps need no wait.
    if (DragLastLine < 1 && GetTickCount() - DownTick < DragDelay)
        return;
    // The line a drag last ended on was already toggled at the end of the previous move, so a step
    // continuing the same way skips it. Any other line, or a change of direction, toggles it
    // before moving.
    if (dir > 0) {
        for (int i = 0; i < dir; ++i) {
            if (st.iCurLine != DragLastLine || DragDir == 2)
                ToggleSelect();
            m_list.LineDown();
        }
        DragDir = 1;
    } else {
        for (int i = 0; i < -dir; ++i) {
            if (st.iCurLine != DragLastLine || DragDir == 1)
                ToggleSelect();
            m_list.LineUp();
        }
        DragDir = 2;
    }
    ToggleSelect();
    m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
    DragLastLine = st.iCurLine;
    DragRow = st.iCurRow;
}

void Interaction::TimerTick()
{
    const ListState &st = m_list.state();
    // Each tick stops the timer and fakes a left-button move just past the edge in the saved
    // direction; that move restarts the timer, until the current line is the first or the last.
    tmr->stop();
    if (st.iCurLine >= 2 && st.iCurLine != st.lines.count()) {
        const double y = AutoScrollDir == 2 ? m_list.surface()->ScaleHeight() + 1 : -1;
        MouseMove(vbLeftButton, 0, 0, y);
    }
}

void Interaction::ShowLineTip(double X, double Y)
{
    const ListState &st = m_list.state();
    forms::PictureBox *pic = m_list.surface();
    const int n = st.lines.count();
    if (n < 2)
        return;
    // The tip is cleared when the pointer moves vertically by about a row; it is rebuilt only
    // after a sideways move of more than a sixth of the margin width.
    if (std::abs(Y - LastTipY) >= st.RowHeight / 1.1) {
        LastTipX = X;
        LastTipY = Y;
        pic->setToolTip(QString());
        return;
    }
    if (std::abs(X - LastTipX) <= st.TextLeft / 6)
        return;
    const int rh = CLng(st.RowHeight);
    const int line = (rh > 0 ? CLng(Y) / rh : 0) + st.iTopLine;
    QString tip = QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" to ") + QString::number(n);
    LastTipX = X;
    LastTipY = Y;
    QString t = m_list.PlainText(line);
    if (st.HScrollChars > 0 || pic->TextWidth(t + vb::Space(9)) > pic->ScaleWidth()) {
        const int p = vb::InStrRev(t, QString(QChar(4)));
        if (p > 0)
            t = vb::Mid(t, p + 1);
        if (t.size() > 80 && st.HScrollChars < 20)
            t = QStringLiteral("...") + vb::Mid(t, 50);
        tip += QStringLiteral("  ") + t;
    } else if (st.iTopLine > 1 && n > 10) {
        for (int k = 1; k <= 8; ++k)
            tip += QStringLiteral("  ") + vb::Trim(m_list.PlainText(k));
    }
    tip.remove(u'\t');
    pic->setToolTip(vb::Trim(tip));
}

void Interaction::TreeClick()
{
    ListState &st = m_list.state();
    const int cur = st.iCurLine;
    const int lev = st.lines.lineCode(cur);
    // Each level above TopLevel indents by 12 blanks; the clickable mark starts after n12 - 5
    // blanks plus 2 and spans 150 twips, so top-level lines and horizontally scrolled lists take
    // no tree clicks.
    const int n12 = (lev - TopLevel) * 12;
    if (n12 < 5 || st.HScrollChars > 0)
        return;
    const double xm = m_list.surface()->TextWidth(vb::Space(n12 - 5)) + 2 + st.TextLeft;
    if (!(xm <= UpX && UpX <= xm + 150))
        return;
    const int n = st.lines.count();
    if (cur >= n)
        return;
    const int next = st.lines.word(cur + 1);
    // A hidden next line means expanding: only direct children are shown. Collapsing hides every
    // deeper line. The walk stops at the first line that is not deeper than the clicked one.
    const bool expanding = next >= HiddenFlag && next < FoldFlag;
    for (int i = cur + 1; i <= n; ++i) {
        const int l = st.lines.lineCode(i);
        if (l < lev + 1)
            break;
        if (l == lev + 1 || !expanding)
            st.lines.setWord(i, expanding ? l : l + HiddenFlag);
    }
    m_list.RedrawPage();
}

void Interaction::SurfaceClick()
{
    ListState &st = m_list.state();
    // MouseUp sets bClickPending before a popup, so the click that follows raises UcClick but not
    // Click; tree lists handle the click in TreeClick instead.
    const bool saved = st.bClickPending;
    st.bClickPending = false;
    emit m_list.UcClick();
    if (!st.lines.contains(st.iCurLine))
        return;
    if (!st.bTree) {
        if (!saved)
            emit m_list.Click();
        return;
    }
    TreeClick();
}

void Interaction::SurfaceDblClick()
{
    ListState &st = m_list.state();
    st.bClickPending = false;
    const bool tips = m_list.build() == ControlBuild::Workbench || m_list.build() == ControlBuild::DtsTool
        || m_list.build() == ControlBuild::SchemeEditor;
    // In these three builds, a double click inside the end picture starts the program minimized
    // with /Tips instead of raising DblClick; UpX and UpY come from the release before it.
    if (tips && st.EndPicY > 1 && st.EndPicX <= UpX && UpX < st.EndPicX + st.EndPicWidth && st.EndPicY <= UpY
        && UpY < st.EndPicY + st.EndPicHeight) {
        // The folder is quoted: a program folder with blanks in its name stays one word of the command line.
        const QString program = ProgramFolder::path() + QStringLiteral("\\Nelgar.exe");
        Services().startProgram(u'"' + program + QStringLiteral("\" /Tips"), sys::vbMinimizedFocus);
        return;
    }
    if (st.lines.count() > 0)
        emit m_list.DblClick();
}

void Interaction::MouseUp(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    ListState &st = m_list.state();
    tmr->stop();
    // Every release disarms a file drag, but the armed state is kept for the FileMove check below.
    const bool wasArmed = bFileDragArmed;
    if (wasArmed) {
        bFileDragArmed = false;
        RestoreCursor();
    }
    // SurfaceClick, SurfaceDblClick and TreeClick, which follow the release, read these
    // coordinates.
    UpX = CLng(X);
    UpY = CLng(Y);
    if (st.bLoading)
        return;

    // An empty list shows mnuNull only in builds that have it: on a right click while the format
    // item is visible, with paste enabled if the clipboard holds text, or in list mode when the
    // clipboard holds files.
    if (st.lines.count() < 1) {
        if (!BuildHasItem(m_list.build(), QStringLiteral("mnuNull")))
            return;
        QAction *paste = item(QStringLiteral("mnuPaste1"));
        const bool listMode = item(QStringLiteral("mnuCopy"))->text() == QStringLiteral("Copy Selection...");
        if (Button == vbRightButton && item(QStringLiteral("mnuFormat"))->isVisible()) {
            paste->setEnabled(sys::ClipboardHasText());
            RunPopup(mnuNull, X, Y);
        } else if (listMode && sys::ClipboardHasFiles()) {
            paste->setEnabled(true);
            RunPopup(mnuNull, X, Y);
        }
        return;
    }
    // A left release after an armed drag of more than 1000 twips sideways raises FileMove instead
    // of a selection.
    if (Button == vbLeftButton && wasArmed && std::abs(SavedX - X) > 1000) {
        DragRow = 0;
        DragDir = 0;
        emit m_list.FileMove(1000);
        return;
    }
    // The font gesture needs more than 300 twips of vertical travel; for example, from 2000 to
    // 2500 the size grows by 4 points, kept within 10 to 25.
    if (m_list.yFont > 0) {
        const int d = CLng(Y - m_list.yFont);
        m_list.yFont = 0;
        if (std::abs(d) > 300)
            m_list.FontSize(std::clamp(m_list.FontSize() + (d > 0 ? 4 : -4), 10, 25));
        return;
    }
    DragRow = DragLastLine = DragDir = 0;
    DownTick = 0;
    if (Button != vbRightButton)
        return;

    QMenu *menu = PrepareMenu(X, Y);
    if (!menu)
        return;
    if (!st.bTree)
        st.bClickPending = true; // the click that follows the release raises no Click
    RunPopup(menu, X, Y);
    if (st.bTree) {
        if (menu != mnuTitle)
            EnableEditItems(true);
        return;
    }
    item(QStringLiteral("mnuCollapce"))->setEnabled(true);
    // iMenuState, when set, is cleared and DeferredDBSearch runs after RunPopup returns.
    if (iMenuState != 0) {
        iMenuState = 0;
        DeferredDBSearch();
    }
}

void Interaction::RunPopup(QMenu *menu, double X, double Y)
{
    // X and Y arrive in twips; the menu position needs global pixels.
    const QPoint at = m_list.surface()->mapToGlobal(QPoint(TwipsToPixels(X), TwipsToPixels(Y)));
    Services().popupMenu(menu, at);
}

void Interaction::ShowLineReport()
{
    const ListState &st = m_list.state();
    const int n = st.lines.count();
    if (n < 2)
        return;
    QString text = QStringLiteral("Current line number: ") + QString::number(st.iCurLine) + vb::vbCrLf;
    for (int i = 1; i <= std::min(n, 12); ++i)
        text += vb::Trim(m_list.PlainText(i)) + vb::vbCrLf;
    text += vb::vbCrLf + QStringLiteral("******************") + vb::vbCrLf;
    if (st.iCurLine >= 16) {
        for (int i = std::max(st.iCurLine - 70, 12); i <= st.iCurLine; ++i)
            text += m_list.PlainText(i) + vb::vbCrLf;
    }
    Services().showDetail(text);
}

} // namespace listbox
