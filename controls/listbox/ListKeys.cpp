// Keys of the drawing surface and the quick search.
#include "controls/listbox/Interaction.h"
#include "controls/listbox/DtsGrid.h"

#include "controls/listbox/Markup.h"
#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <memory>

namespace listbox {

using namespace forms;

namespace {

constexpr Color White = RGB(255, 255, 255);

// The prompt opens with the typed character in its box and the caret after it. The input box selects its
// default text when it opens; once the box is up the character is put back as typed.
QString PromptWithTyped(const QString &prompt, const QString &typed)
{
    // Ticks every 10 ms. The timer starts before the input box opens, so its ticks come while the
    // box waits for an answer. Each tick looks for a line edit in the active modal widget whose
    // text is still exactly the typed character. When it finds one, it drops the selection and
    // puts the caret at the end, so the next key adds to the text instead of replacing it.
    if (!typed.isEmpty()) {
        auto *watch = new QTimer(qApp);
        watch->setInterval(10);
        // Held in a shared pointer because the lambda's captures are const copies; the count has
        // to survive from one tick to the next.
        auto tries = std::make_shared<int>(0);
        QObject::connect(watch, &QTimer::timeout, watch, [watch, tries, typed] {
            QWidget *box = QApplication::activeModalWidget();
            auto *edit = box ? box->findChild<QLineEdit *>() : nullptr;
            if (edit && edit->isVisible() && edit->text() == typed) {
                edit->deselect();
                edit->end(false);
                watch->deleteLater();
                watch->stop();
            } else if (++*tries > 100 || (!box && *tries > 1)) {
                watch->deleteLater();
                watch->stop();
            }
        });
        watch->start();
    }
    // The typed text is passed as the box's default value, which is why the watch above has to
    // undo the selection the box applies to it.
    return modal::InputBox(prompt, QString(), typed);
}

} // namespace

// Toggles the selected flag on the current line. Clearing it keeps only the bits that
// KeepBelowSelected lets through. In tree style with NoSelection set, nothing can be selected.
void Interaction::ToggleSelect()
{
    ListState &st = m_list.state();
    if (m_list.NoSelection && st.iCodeStyle == StyleTree)
        return;
    if (!st.lines.contains(st.iCurLine))
        return;
    const int w = st.lines.word(st.iCurLine);
    st.lines.setWord(st.iCurLine, (w & SelectedFlag) ? (w & KeepBelowSelected) : (w | SelectedFlag));
}

// Moves one line further down when the current line is a separator row, which starts with
// HeaderMark. Called after every move that may land on one.
void Interaction::SeparatorSkip()
{
    const ListState &st = m_list.state();
    if (st.lines.contains(st.iCurLine) && st.lines.line(st.iCurLine).startsWith(QChar(HeaderMark)))
        m_list.LineDown();
}

// KeyCode is in/out: setting it to 0 tells the caller the key was used. ctrl means exactly Ctrl
// with no other modifier. The Ctrl+Enter checks below use the mask, so they also accept Ctrl with
// Shift or Alt.
void Interaction::KeyDown(int &KeyCode, int Shift)
{
    ListState &st = m_list.state();
    const bool ctrl = Shift == vbCtrlMask;
    // bCtrlDown survives only Ctrl+L or the Ctrl key itself. KeyPress reads it and clears it, so a
    // printable character that follows one of those presses is not treated as search text.
    if (Shift & vbCtrlMask)
        bCtrlDown = true;
    if (!(KeyCode == vbKeyL && (Shift & vbCtrlMask)) && KeyCode != vbKeyControl)
        bCtrlDown = false;

    if (ReducedSearch(m_list.build())) {
        // The other builds know fewer keys and no separator rows.
        switch (KeyCode) {
        case vbKeyReturn:
            if (Shift & vbCtrlMask) {
                KeyCode = 0;
                emit m_list.CtrlEnter();
                // In the reduced build, DblClick follows CtrlEnter after pending events have run,
                // with no check that the control still exists.
                forms::DoEvents();
                emit m_list.DblClick();
            }
            return;
        case vbKeyTab:
            if (ctrl) {
                KeyCode = 0;
                emit m_list.CtrlTab();
            }
            return;
        case vbKeyC:
            if (ctrl) {
                // The reduced build copies as a menu command would (fromKey false); the full build
                // below passes true.
                CopySelection(false);
                KeyCode = 0;
            }
            return;
        case vbKeyF:
            if (ctrl)
                HistoryOrPrompt();
            return;
        case vbKeyF10: CopyCurrentLine(); return;
        case vbKeyA:
            if (ctrl) {
                KeyCode = 0;
                SelectAll();
            }
            return;
        case vbKeyUp:
            if (Shift == vbShiftMask)
                ToggleSelect();
            m_list.LineUp();
            return;
        case vbKeyDown:
            if (Shift == vbShiftMask)
                ToggleSelect();
            m_list.LineDown();
            return;
        case vbKeyPageDown: m_list.PageForward(); return;
        case vbKeyPageUp: m_list.PageBack(); return;
        case vbKeyHome:
            if (st.lines.count() > 1) {
                st.iCurLine = st.iTopLine = 2;
                st.iCurRow = 1;
                m_list.ScrollBack();
            }
            return;
        case vbKeyEnd:
            if (st.lines.count() > 2) {
                // End puts the last line at the top of the page, e.g. with 10 lines both iCurLine
                // and iTopLine become 10. It needs more than two lines.
                st.iCurLine = st.iTopLine = st.lines.count();
                st.iCurRow = 1;
                m_list.ScrollBack();
            }
            return;
        default: return;
        }
    }

    switch (KeyCode) {
    case vbKeyL:
        if (ctrl) {
            KeyCode = 0;
            ClearAllSelection();
        }
        return;
    case vbKeySlash:
        if (ctrl)
            ShowLineReport();
        return;
    case vbKeyReturn:
        if (Shift & vbCtrlMask) {
            KeyCode = 0;
            // The CtrlEnter handler and DoEvents can destroy this control, so the pointer is
            // checked before DblClick is emitted on it.
            const QPointer<ucListBox> alive(&m_list);
            emit m_list.CtrlEnter();
            forms::DoEvents();
            if (alive)
                emit m_list.DblClick();
        }
        return;
    case vbKeyTab:
        if (ctrl) {
            KeyCode = 0;
            emit m_list.CtrlTab();
        }
        return;
    case vbKeyInsert:
    case vbKeyC:
        if (ctrl) {
            CopySelection(true);
            KeyCode = 0;
        }
        return;
    case vbKeyF:
    case vbKeyH:
        if (ctrl)
            HistoryOrPrompt();
        return;
    case vbKeyF10: CopyCurrentLine(); return;
    case vbKeyA:
        if (ctrl) {
            KeyCode = 0;
            SelectAll();
        }
        return;
    case vbKeyLeft:
    case vbKeyRight:
    // 1000 is the code CellMove reads as a change of the column scroll bar, not a key.
    case 1000: CellMove(KeyCode); return;
    case vbKeyUp: {
        if (st.iCurLine == st.iTopLine && st.iTopLine > 1) {
            // Held down on the top row, the page scrolls at most one line per 70 ms.
            const quint32 t = GetTickCount();
            // The tick difference is unsigned. Taking the smaller of it and its negation gives the
            // distance whichever side of LastScrollTick t lies. For example, last 1000 and t 1050
            // gives 50, which is below 70, so the key is ignored; t 1080 gives 80, so the page
            // scrolls.
            const quint32 since = t - st.LastScrollTick;
            if (std::min(since, quint32(0u - since)) < 70)
                return;
            st.LastScrollTick = t;
        }
        if (Shift == vbShiftMask)
            ToggleSelect();
        m_list.LineUp();
        if (st.iCurLine >= 1 && st.lines.line(st.iCurLine).startsWith(QChar(HeaderMark))) {
            if (st.iCurLine == 1)
                m_list.LineDown();
            else
                m_list.LineUp();
        }
        return;
    }
    case vbKeyDown: {
        if (Shift & vbAltMask) {
            KeyCode = 0;
            if (st.lines.word(st.iCurLine) & SelectedFlag) {
                for (int j = st.iCurLine + 1; j <= st.lines.count(); ++j) {
                    if (st.lines.word(j) & SelectedFlag)
                        break;
                    st.lines.setWord(j, st.lines.word(j) | SelectedFlag);
                }
                m_list.RedrawPage();
            }
            return;
        }
        if (Shift == vbShiftMask)
            ToggleSelect();
        const int old = st.iCurLine;
        m_list.LineDown();
        // On the last line LineDown does not move, so the row is redrawn here to show the
        // selection just toggled.
        if (Shift == vbShiftMask && st.iCurLine == old)
            m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
        SeparatorSkip();
        return;
    }
    case vbKeyPageDown:
        m_list.PageForward();
        SeparatorSkip();
        return;
    case vbKeyPageUp:
        m_list.PageBack();
        SeparatorSkip();
        return;
    case vbKeyHome:
        if (st.lines.count() > 1) {
            st.iCurLine = st.iTopLine = 2;
            st.iCurRow = 1;
            m_list.ScrollBack();
        }
        SeparatorSkip();
        return;
    case vbKeyEnd:
        if (st.lines.count() > 2) {
            st.iCurLine = st.iTopLine = st.lines.count();
            st.iCurRow = 1;
            m_list.ScrollBack();
        }
        SeparatorSkip();
        return;
    default: return;
    }
}

void Interaction::CopyCurrentLine()
{
    // Drops everything up to the first ". " and trims the rest. For example "12. foo" gives p = 3,
    // and Mid from 4 gives " foo", trimmed to "foo". Without ". " the whole line is copied.
    QString t = m_list.PlainText(m_list.state().iCurLine);
    const int p = vb::InStr(t, QStringLiteral(". "));
    if (p > 0)
        t = vb::Trim(vb::Mid(t, p + 1));
    textutils::CopyToClipboard(t, QString());
}

void Interaction::HistoryOrPrompt()
{
    // A non-empty history list is shown over the lower half and gets the focus. Otherwise the
    // request goes through KeyPress as an empty quick-search prompt.
    if (lst->count() >= 1) {
        PlaceOverLowerHalf(lst);
        lst->setCurrentRow(0);
        lst->show();
        lst->setFocus();
        m_list.bCtrlF = true;
        return;
    }
    int request = PromptRequest;
    KeyPress(request);
}

// KeyAscii is either a typed character or one of the request codes that other methods send. The
// exact request codes are tested first, and any other code at or above HistoryRequest then counts
// as a word search, so new request codes must be handled before that test.
void Interaction::KeyPress(int &KeyAscii)
{
    ListState &st = m_list.state();
    const bool ctrlWasDown = bCtrlDown;
    bCtrlDown = false;
    const bool reduced = ReducedSearch(m_list.build());
    const int code = KeyAscii;

    if (code == PromptRequest) {
        OpenPrompt(QString(), 0);
        return;
    }
    if (code == HistoryRequest) {
        RunSearch(SearchRequest::Of(SearchRequest::History));
        return;
    }
    if (code == OccurrenceRequest) {
        RunSearch(SearchRequest::Of(SearchRequest::Occurrence));
        return;
    }
    if (code >= HistoryRequest) {
        RunSearch(SearchRequest::Of(SearchRequest::Word));
        return;
    }
    if (code >= 1 && code <= 9)
        return;
    // A negative top line is the marker VarInfo sets before it sends code 0. The sign is restored
    // first, so the declaration search and the drawing see the real top line.
    if (st.iTopLine < 0) {
        st.iTopLine = -st.iTopLine;
        RunSearch(SearchRequest::Of(SearchRequest::Declaration));
        return;
    }
    if (st.lines.count() < 1)
        return;
    // Space shows titles in title styles when the search list is empty, or when bTitle is 2. It
    // opens a non-empty search list, and otherwise falls back to the variable info of VarInfo.
    if (code == 32) {
        const bool titleStyle = reduced
            ? (st.iCodeStyle == StyleGrid || st.iCodeStyle == StyleSQL || st.iCodeStyle >= StyleOra)
            : st.iCodeStyle >= StyleGrid;
        if ((lbx->count() == 0 && titleStyle) || m_list.bTitle == 2)
            RunSearch(SearchRequest::Of(SearchRequest::Title));
        else if (lbx->count() > 0)
            ShowSearchList();
        else
            VarInfo();
        return;
    }
    if (code == 13) {
        emit m_list.DblClick();
        return;
    }
    if (code == 27) {
        if (m_list.NoEsc)
            return;
        // The window that holds the control; a control without a parent has none to hide.
        if (QWidget *holder = m_list.parentWidget())
            holder->window()->setVisible(false);
        emit m_list.EscapeClicked();
        return;
    }
    // Control characters (Ctrl+Enter, Ctrl+letters past I, Ctrl+Backspace) are no text to search for.
    if (code < 32 || code == 127)
        return;
    if (!reduced && ctrlWasDown)
        return;
    QString typed = QString(QChar(char16_t(code)));
    // Set to +1 or -1 when '+' or '-' should select or deselect by pattern. The typed text then
    // becomes "*". This happens only in tree or text style while the matching menu item is hidden.
    int selectForm = 0;
    if (!reduced) {
        const QAction *expand = item(QStringLiteral("mnuExpand"));
        const QAction *add = item(QStringLiteral("mnuAdd"));
        const bool selectLists = (!expand->isVisible() && st.iCodeStyle == StyleTree)
            || (!add->isVisible() && st.iCodeStyle == StyleText);
        if (selectLists && (typed == QStringLiteral("+") || typed == QStringLiteral("-"))) {
            selectForm = typed == QStringLiteral("+") ? 1 : -1;
            typed = QStringLiteral("*");
        }
    }
    OpenPrompt(typed, selectForm);
}

void Interaction::OpenPrompt(const QString &typed, int selectForm)
{
    // The prompt runs while other events are processed, so the control may be gone by the time it
    // returns.
    const QPointer<ucListBox> alive(&m_list);
    const QString answer = PromptWithTyped(QuickSearchPrompt(m_list.build()), typed);
    if (!alive)
        return;
    // ParsePromptAnswer decides whether the answer is a select-all, a clear-all, a line to go to,
    // nothing, or a search request.
    const PromptAction action = ParsePromptAnswer(answer, selectForm, m_list.build());
    switch (action.kind) {
    case PromptAction::SelectAll: SelectAll(); return;
    case PromptAction::ClearAll: ClearAllSelection(); return;
    case PromptAction::GoToLine:
        m_list.SetStrPos(action.line, false, false);
        m_list.surface()->setFocus();
        return;
    case PromptAction::Nothing: m_list.surface()->setFocus(); return;
    case PromptAction::Search: RunSearch(action.request); return;
    }
}

void Interaction::RunSearch(const SearchRequest &req)
{
    ListState &st = m_list.state();
    // The list widgets' contents are read into plain lists, handed to RunQuickSearch with a
    // snapshot of the lines, and written back, before the outcome chooses which list to show.
    SearchLists lists = ReadLists();
    const SearchContext ctx{st.lines, st.iCodeStyle, m_list.noColor, m_list.build(), st.iCurLine};
    const SearchOutcome outcome = RunQuickSearch(ctx, req, lists);
    WriteLists(lists);
    switch (outcome.action) {
    case SearchOutcome::ShowIfItems: ShowSearchList(); return;
    case SearchOutcome::SelectListed: SelectFromList(true); return;
    case SearchOutcome::DeselectListed: SelectFromList(false); return;
    case SearchOutcome::ShowAlways:
        // Remembers where the search started, so the back command can return to it.
        st.iBackLine = st.iCurLine;
        PlaceOverLowerHalf(lbx);
        lbx->show();
        lbx->setFocus();
        m_list.bCtrlF = true;
        return;
    }
}

void Interaction::DoFind(const QString &str)
{
    // Sets the word before the request, because the word search reads sWord.
    sWord = str;
    int request = WordRequest;
    KeyPress(request);
}

// ---- grid cells ----

void Interaction::ColumnFromX(double X, bool bSetOffset)
{
    ListState &st = m_list.state();
    // Works only in grid style with a layout in sMode. The first character of the layout is the
    // cell separator and the rest are comma-separated column edges. A line without that separator
    // is not a grid row and is left alone.
    if (st.iCodeStyle != StyleGrid || st.sMode.isEmpty())
        return;
    // The DTS tool's grids: the current line's own column layout, hidden columns taking no room.
    const bool dts = m_list.build() == ControlBuild::DtsTool;
    const QString layout = dts ? LayoutOfRow(st.GridLayouts, st.lines.lineCode(st.iCurLine), st.sMode) : st.sMode;
    const QString sep = layout.left(1);
    if (sep.isEmpty() || !st.lines.line(st.iCurLine).contains(sep))
        return;
    QList<double> edges;
    if (dts) {
        edges = LayoutEdges(layout);
    } else {
        for (const QString &e : layout.mid(1).split(u','))
            edges.append(vb::Val(e));
    }
    int col = 0;
    // Offset mode sets ColScrollX to the edge of the column just before ColScrollCol. For example,
    // edges 100, 250, 400 with ColScrollCol 2 stop at 250, and with ColScrollCol 0 ColScrollX is
    // left unchanged.
    if (bSetOffset) {
        for (const double e : edges) {
            if (col == st.ColScrollCol)
                break;
            st.ColScrollX = e;
            ++col;
        }
        return;
    }
    // Hit test: the first column whose edge, shifted by the scroll offset, lies at or beyond X.
    // The walk also stops at LastCell. For example, X 120 with edges 100 and 250 and no offset
    // gives cell 1. Past every edge, the cell is the edge count.
    int cell = -1;
    for (const double e : edges) {
        if (e - st.ColScrollX >= X || col == st.LastCell) {
            cell = col;
            break;
        }
        ++col;
    }
    if (cell < 0)
        cell = col;
    // The row is redrawn only when the selected column actually changes.
    if (cell != st.SelCol) {
        st.SelCol = cell;
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
    }
}

void Interaction::CellMove(int code)
{
    ListState &st = m_list.state();
    // Needs grid style and at least two cells.
    if (!(st.iCodeStyle == StyleGrid && st.LastCell >= 1))
        return;
    QScrollBar *hs = m_list.horizontalBar();
    QScrollBar *hs1 = m_list.columnBar();
    // Scroll-bar values set with bLoading held do not run their Change handlers.
    auto guarded = [&st](QScrollBar *bar, int value) {
        QScopedValueRollback<bool> quiet(st.bLoading, true);
        bar->setValue(value);
    };
    // Any character scroll is reset before moving by cells.
    if (hs->value() > 0)
        hs->setValue(0);
    if (!st.lines.contains(st.iCurLine))
        return;
    bool right = code == vbKeyRight;
    // For a change of the column bar, the direction is taken from where the bar now stands
    // compared with ColScrollCol. An unchanged bar does nothing.
    if (code == 1000) {
        if (hs1->value() == st.ColScrollCol)
            return;
        right = hs1->value() > st.ColScrollCol;
    }
    // Recomputes the pixel offset of ColScrollCol from the layout and subtracts TextLeft when it
    // is not zero, so the first visible column starts at the text margin.
    auto offsetRefresh = [&] {
        st.ColScrollX = 0;
        ColumnFromX(0, true);
        if (st.ColScrollX > 0)
            st.ColScrollX -= st.TextLeft;
        m_list.RedrawPage();
    };
    auto scrollOne = [&] {
        st.ColScrollCol += 1;
        st.HScrollChars = 0;
        guarded(hs, 0);
        offsetRefresh();
    };
    if (!right) {
        // Clamps SelCol to LastCell before stepping left. If the selection moves left of the first
        // scrolled column, the view scrolls back one column.
        if (st.SelCol > st.LastCell)
            st.SelCol = st.LastCell;
        if (st.SelCol > 0)
            st.SelCol -= 1;
        if (st.SelCol == 0)
            guarded(hs, 0);
        if (st.ColScrollCol > 0 && st.SelCol < st.ColScrollCol) {
            st.ColScrollCol -= 1;
            offsetRefresh();
        }
    } else {
        bool scrolled = false;
        if (st.SelCol < st.LastCell && st.ColScrollCol < st.LastCell) {
            if (code == 1000) {
                if (st.SelCol > st.ColScrollCol)
                    st.SelCol -= 1;
                scrollOne();
                scrolled = true;
            } else {
                // Look-ahead: finds the edge of the column after the one to be selected, then
                // restores ColScrollCol and ColScrollX. The view scrolls only if that edge lies
                // more than RowWidth - 300 past the current offset.
                const double previousX = st.ColScrollX;
                const int keepCol = st.ColScrollCol;
                st.ColScrollCol = st.SelCol + 1;
                ColumnFromX(0, true);
                const double edge = st.ColScrollX;
                st.ColScrollCol = keepCol;
                st.ColScrollX = previousX;
                if (edge - previousX > st.RowWidth - 300) {
                    scrollOne();
                    scrolled = true;
                }
            }
        }
        // Moving right from the last cell still scrolls until the last column is the first one
        // shown.
        if (!scrolled && st.SelCol == st.LastCell && st.ColScrollCol < st.LastCell)
            scrollOne();
        if (st.SelCol < st.LastCell)
            st.SelCol += 1;
    }
    m_list.DrawRowAt(st.iCurRow, st.iCurLine, st.CurLineColor);
    // Syncs the column bar last, through guarded, so that setting it does not run CellMove again
    // as a bar change.
    guarded(hs1, st.ColScrollCol);
}

} // namespace listbox
