#include "controls/editor/LineList.h"

#include "controls/ControlFonts.h"
#include "controls/editor/ColourMarks.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

using namespace vb;

namespace editor {

namespace {
constexpr int LineRole = Qt::UserRole;
} // namespace

LineList::LineList(ucEditor &e)
    : QListWidget(&e)
    , ed(e)
{
    setObjectName(QStringLiteral("lbx"));
    QFont f(TextFontFamily(QStringLiteral("Arial")));
    f.setPointSizeF(9.75);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(255, 224, 192));
    setPalette(pal);
    setUniformItemSizes(true); // one row height: a long list of hits lays out in one pass
    hide();
    // A row chosen by the keys or the mouse is a click on it.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling && row >= 0)
            ClickEntry(row);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int r = row(item);
        if (r != clickedRow)
            ClickEntry(r);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { DoubleClickEntry(); });
}

LineList::~LineList()
{
    // Removing the rows while the view goes must not run the click step on a control that is going too.
    blockSignals(true);
}

void LineList::clear()
{
    filling = true;
    QListWidget::clear();
    filling = false;
}

void LineList::add(const QString &text, int line)
{
    filling = true;
    auto *item = new QListWidgetItem(text);
    item->setData(LineRole, line);
    addItem(item);
    filling = false;
}

int LineList::lineAt(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(LineRole).toInt() : 0;
}

bool LineList::isShown() const
{
    return isVisible();
}

void LineList::Show(bool evenEmpty)
{
    if (count() == 0 && !evenEmpty)
        return;
    const EditorState &st = ed.State();
    const double lh = st.LineHeight;
    const int k = st.VisibleRows / 2 + 1;
    const double left = ed.Gutter()->ScaleWidth() + 20;
    const double top = ed.Surface()->ScaleHeight() - lh * k;
    const double width = ed.Surface()->ScaleWidth() - 30;
    using forms::TwipsToPixels;
    setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(1, TwipsToPixels(width)),
                     std::max(1, TwipsToPixels(lh * k)));
    raise();
    show();
    setFocus();
    if (hasFocus())
        return;
    GotFocus(); // a window that is not active gets no focus events; the list still remembers where the user was
}

void LineList::Hide()
{
    hide();
}

void LineList::ShowSelectedLines()
{
    clear();
    const LineStore &lines = ed.Lines();
    for (int i = 1; i <= lines.count(); ++i)
        if (lines.isMarked(i))
            add(Trim(ed.GetLineText(i, false)), i);
    Show();
}

void LineList::SelectFromSearchList()
{
    LineStore &lines = ed.Lines();
    for (int row = 0; row < count(); ++row) {
        const int line = lineAt(row);
        if (line > 0 && lines.isLine(line))
            lines.setState(line, lines.state(line) | LineMarkBit);
    }
    ed.hsChange();
}

void LineList::ClickEntry(int row)
{
    if (row < 0 || row >= count())
        return;
    EditorState &st = ed.State();
    bool &busy = ed.Mouse().PointerBusy;
    busy = true;
    clickedRow = row;
    const int n = lineAt(row);
    // The place being left is bookmarked unless it is among the newest bookmarks.
    const QString here = Chr(1) + ed.GetLineText(st.CurLine, false) + Chr(2);
    if (!Left(ed.Bookmarks(), 150).contains(here))
        ed.CreateBookmark();
    if (ed.HScrollBar()->value() >= 1)
        ed.setHScrollValue(0);
    st.CaretCol = 1;
    ed.SetStrPos(n);
    ed.PlaceCaret();
    setFocus();
    busy = false;
}

void LineList::DoubleClickEntry()
{
    Hide();
    ed.Surface()->setFocus();
    if (ed.State().CurLine > 0 && ed.Build() != ControlBuild::HelpViewer)
        emit ed.Click();
}

void LineList::GotFocus()
{
    if (ed.Mouse().PointerBusy)
        return; // the click step takes the focus back; the place to return to stays
    ed.State().PrevLine = ed.State().CurLine;
}

void LineList::LostFocus()
{
    bool &busy = ed.Mouse().PointerBusy;
    if (busy) {
        busy = false;
        return;
    }
    Hide();
}

bool LineList::KeyPress(int key)
{
    if (key == 27) {
        ed.SetStrPos(ed.State().PrevLine);
        Hide();
        ed.Surface()->setFocus();
        return true;
    }
    if (key == 13) {
        if (currentRow() >= 0)
            ClickEntry(currentRow());
        Hide();
        ed.Surface()->setFocus();
        return true;
    }
    return false;
}

void LineList::focusInEvent(QFocusEvent *event)
{
    // The view would make its first row current on the focus: no row is chosen until the user chooses one.
    const int before = currentRow();
    filling = true;
    QListWidget::focusInEvent(event);
    if (before < 0)
        setCurrentRow(-1);
    filling = false;
    GotFocus();
}

void LineList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    LostFocus();
}

void LineList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && KeyPress(27))
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && KeyPress(13))
        return;
    QListWidget::keyPressEvent(event);
}

void LineList::mousePressEvent(QMouseEvent *event)
{
    clickedRow = -1;
    QListWidget::mousePressEvent(event);
}

} // namespace editor
