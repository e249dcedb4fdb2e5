/*
 * Draws a table box on the schema map: a title strip over a list of the table's fields, with
 * positions kept in twips. The tablebox helpers do the arithmetic for list height, row anchors,
 * drop rows and move limits, so the host and the tests can use them without a widget. ucTable
 * handles mouse, key and focus events from its label and list through an event filter, and turns
 * them into signals. TableFieldList adds the drag of a field out as text, and the drop that links
 * two fields. A host can ask GetXY where a link meets a row.
 */
#include "cmdlib/ucTable.h"

#include "controls/ControlFonts.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

namespace virmont {

using forms::CLng;
using forms::PixelsToTwips;
using forms::TwipsToPixels;

namespace tablebox {

// Only the first kMaxRows items count, and each row adds 29 twips to the font height. Example: 10
// items at 225 twips give 8 × 225 + 29 × 8 = 2032.
double ListHeight(int items, double textHeight)
{
    const int n = std::min(items, kMaxRows);
    return n * textHeight + 29.0 * n;
}

// A row scrolled above the view anchors at the top of the list, and a row below the view anchors
// 15 twips above the box's bottom. Any other row anchors at the middle of its slot. Example: pos
// 3, top 1, 5 items, list 1270, box top 1000: h = 254, y = 762, result 1000 + 250 + 762 + 20 − 127
// = 1905.
double RowAnchor(int pos, int top, int items, double listHeight, double boxTop, double boxHeight)
{
    const int d = pos - top;
    if (d < 0)
        return boxTop + kStripHeight;
    const int rows = std::max(1, std::min(items, kMaxRows));
    const double h = listHeight / rows;
    const double y = (d + 1) * h;
    if (y > listHeight)
        return boxTop + boxHeight - 15;
    return boxTop + kStripHeight + y + 20 - h / 2;
}

// Rows are taken as equal slices of the list height, after a 30-twip offset, and a result below
// zero is clamped to 0. An empty list or a list with no height gives row 0. Example: y 530, 8 rows
// in 2000 twips: 500 / 250 = 2.
int DropRow(double y, int items, double listHeight)
{
    const int rows = std::min(items, kMaxRows);
    if (rows < 1 || listHeight <= 0)
        return 0;
    return std::max(0, int(CLng((y - 30) / (listHeight / rows))));
}

// The new top-left is the pointer less the point where the box was grabbed. Example: pointer
// (2000, 500) grabbed at (300, 100) gives (1700, 400).
std::optional<QPointF> MovePlace(QPointF pointer, double xTek, double yTek)
{
    const double left = CLng(pointer.x() - xTek);
    const double top = CLng(pointer.y() - yTek);
    if (left < 160 || top < 10)
        return std::nullopt;
    return QPointF(left, top);
}

} // namespace tablebox

// The field list: a click toggles the item under the pointer; a sideways pull drags the field out as text.
class TableFieldList : public QListWidget {
public:
    explicit TableFieldList(ucTable *box) : QListWidget(box), box(box)
    {
        // In MultiSelection mode each click toggles its item, so the selection builds up click by
        // click.
        setSelectionMode(QAbstractItemView::MultiSelection);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The base handler runs first, so the press has already toggled the item and set
        // currentRow before the drag start is recorded.
        QListWidget::mousePressEvent(e);
        if (e->button() != Qt::LeftButton)
            return;
        pressX = PixelsToTwips(e->position().x());
        pressIndex = currentRow();
        const QPointF p = viewport()->mapTo(box, e->position().toPoint());
        // The drag start is reported in surface twips: the box's own place plus the press point
        // mapped into the box.
        emit box->StartofDrag(box->LeftT() + PixelsToTwips(p.x()), box->TopT() + PixelsToTwips(p.y()));
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton) || pressIndex < 0 || !item(pressIndex))
            return; // no rubber-band selection: a pull is a drag or nothing
        // Only a sideways pull of more than kDragStart twips (250) starts a drag, and vertical
        // movement is ignored.
        if (std::abs(PixelsToTwips(e->position().x()) - pressX) <= tablebox::kDragStart)
            return;
        QListWidgetItem *it = item(pressIndex);
        // The index is cleared before the drag, so one press can start at most one drag.
        pressIndex = -1;
        auto *data = new QMimeData;
        data->setText(box->Title() + QLatin1Char('.') + it->text());
        it->setSelected(!it->isSelected()); // undo the press's toggle
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        // exec blocks until the drop ends, so StopofDrag is emitted only after the link, if any,
        // has been made.
        drag->exec(Qt::CopyAction);
        emit box->StopofDrag();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QListWidget::mouseReleaseEvent(e);
        pressIndex = -1;
        // A right click on the list opens the same menu as a right click on the box.
        if (e->button() == Qt::RightButton)
            box->menu->popup(e->globalPosition().toPoint());
    }
    void dragEnterEvent(QDragEnterEvent *e) override { acceptText(e); }
    void dragMoveEvent(QDragMoveEvent *e) override { acceptText(e); }
    void dropEvent(QDropEvent *e) override
    {
        if (!e->mimeData()->hasText())
            return;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        const QString s = e->mimeData()->text();
        // The title prefix also matches fields of any other box whose title is the same.
        if (s.startsWith(box->Title() + QLatin1Char('.')))
            return; // a field dropped on its own box makes no link
        const QPoint p = viewport()->mapTo(this, e->position().toPoint());
        // The drop row counts from the first visible row, so the offset of that row is added to it
        // below.
        const int r = tablebox::DropRow(PixelsToTwips(p.y()), count(), box->listHeightT());
        const QListWidgetItem *first = itemAt(QPoint(1, 1));
        const int target = (first ? row(first) : 0) + r;
        // When the row has no item, the target is the title and a dot with no field name.
        const QString to = box->Title() + QLatin1Char('.') + (item(target) ? item(target)->text() : QString());
        if (s != to)
            emit box->NewLink(s, to);
    }

private:
    // Only text drags are accepted, so the drop cursor appears only for dragged field names.
    void acceptText(QDragMoveEvent *e)
    {
        if (e->mimeData()->hasText()) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
    ucTable *box;
    double pressX = 0;
    int pressIndex = -1;
};

ucTable::ucTable(QWidget *parent) : QWidget(parent)
{
    QFont f(TextFontFamily(QStringLiteral("Arial")));
    f.setPointSizeF(9.75);
    setFont(f);
    // The font height is kept in twips, for ListHeight when the box is sized.
    textHeight = PixelsToTwips(QFontMetricsF(f).height());
    label = new QLabel(this);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: rgb(0,0,128); color: white; padding-left: 3px;"));
    // Press, move, release and double click on the title strip are taken by eventFilter. The
    // list's focus changes and its Delete key are also routed there.
    label->installEventFilter(this);
    list = new TableFieldList(this);
    list->installEventFilter(this);
    list->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    // The box itself takes the focus where its list cannot (a procedure box's list is disabled).
    setFocusPolicy(Qt::ClickFocus);
    // Scrolling moves the rows under any links, so each scroll step is reported as ItemMove.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ucTable::ItemMove);

    menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("Show object")), &QAction::triggered, this, &ucTable::DblClick);
    connect(menu->addAction(QStringLiteral("Open object")), &QAction::triggered, this, &ucTable::OpenClick);
    connect(menu->addAction(QStringLiteral("Delete object")), &QAction::triggered, this, &ucTable::DelPressed);
    connect(menu->addAction(QStringLiteral("All Relations")), &QAction::triggered, this, [this] { relations(false); });
    connect(menu->addAction(QStringLiteral("Relations To")), &QAction::triggered, this, [this] { relations(true); });
    connect(menu->addAction(QStringLiteral("Create Link")), &QAction::triggered, this, &ucTable::MakeLink);
    // This starting size is replaced as soon as setList sizes the box to its contents.
    setBoxSizeT(1500, 600);
}

QListWidget *ucTable::fieldList() const { return list; }

void ucTable::relations(bool to)
{
    const QListWidgetItem *it = list->currentItem();
    if (!it)
        return;
    // When `to` is set, the field name is sent with a leading character of code 1 in front of it.
    emit RelPressed(to ? QString(QChar(1)) + it->text() : it->text());
}

void ucTable::Reset() { list->clearSelection(); }

QString ucTable::Title() const { return label->text(); }

void ucTable::setTitle(const QString &title) { label->setText(title); }

// This enables or disables the whole list; a disabled list takes no clicks or focus.
void ucTable::setMultiSelect(bool enabled) { list->setEnabled(enabled); }

void ucTable::setList(const QString &text)
{
    list->clear();
    const QFontMetricsF fm(font());
    // The width counts only the first 20 characters of the title and of each item, whichever is
    // widest.
    double w = PixelsToTwips(fm.horizontalAdvance(Title().left(20)));
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(QLatin1String("\r\n"), from)) >= 0; from = at + 2) {
        const QString item = text.mid(from, at - from);
        // Empty lines, meaning CR LF pairs with nothing between them, add no item.
        if (item.isEmpty())
            continue;
        list->addItem(item);
        w = std::max(w, PixelsToTwips(fm.horizontalAdvance(item.left(20))));
    }
    const double lh = tablebox::ListHeight(list->count(), textHeight);
    // 370 twips are added to the width and 20 to the height, with the title strip under the list.
    setBoxSizeT(w + 370, lh + tablebox::kStripHeight + 20);
}

QString ucTable::List() const
{
    QString out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out += list->item(i)->text() + QLatin1String("\r\n");
    return out;
}

bool ucTable::GetXY(const QString &field, FieldPlace *place) const
{
    // Row is set to 0 first, so a field that is not found leaves row 0 in the result.
    place->row = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() != field)
            continue;
        const QListWidgetItem *first = list->itemAt(QPoint(1, 1));
        // The first visible row is found by probing the viewport's top-left pixel; when there is
        // no item there, 0 is used.
        const int top = first ? list->row(first) : 0;
        place->row = i;
        place->x = LeftT();
        place->w = WidthT();
        place->y = tablebox::RowAnchor(i, top, list->count(), listHeightT(), TopT(), HeightT());
        return true;
    }
    return false;
}

void ucTable::SelectItems(const QString &names)
{
    QStringList wanted = names.split(QLatin1Char('|'));
    wanted.removeLast(); // text after the last "|"
    // Items are only added to the selection; ones already selected stay selected.
    for (int i = 0; i < list->count(); ++i)
        if (wanted.contains(list->item(i)->text()))
            list->item(i)->setSelected(true);
}

double ucTable::LeftT() const { return PixelsToTwips(x()); }
double ucTable::TopT() const { return PixelsToTwips(y()); }
double ucTable::WidthT() const { return PixelsToTwips(width()); }
double ucTable::HeightT() const { return PixelsToTwips(height()); }
double ucTable::listHeightT() const { return PixelsToTwips(list->height()); }

void ucTable::MoveT(double left, double top) { move(TwipsToPixels(left), TwipsToPixels(top)); }

void ucTable::setBoxSizeT(double w, double h) { resize(TwipsToPixels(w), TwipsToPixels(h)); }

void ucTable::resizeEvent(QResizeEvent *)
{
    // Below 300 twips (20 pixels) in either dimension, the strip and list keep their last
    // geometry.
    if (WidthT() < 300 || HeightT() < 300)
        return;
    const int strip = TwipsToPixels(tablebox::kStripHeight);
    label->setGeometry(0, 0, width(), strip);
    list->setGeometry(0, strip, width(), height() - strip);
}

void ucTable::focusInEvent(QFocusEvent *e)
{
    focusEvent(e);
    // The focus goes on to the list only when it is enabled; otherwise the box itself keeps it.
    if (list->isEnabled())
        list->setFocus(e->reason());
}

void ucTable::focusOutEvent(QFocusEvent *e) { focusEvent(e); }

// The box enters and leaves the focus as a whole: moves between the box and its list are not reported, nor are
// the visit of its own pop-up menu and the window's losing the activation (the box keeps the focus within it).
void ucTable::focusEvent(QFocusEvent *e)
{
    const bool passing = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    if (e->gotFocus()) {
        // hasFocusInside guards against a second Enter when the focus passes from the box to its
        // list. The list's FocusIn arrives here through the event filter.
        if (hasFocusInside)
            return;
        hasFocusInside = true;
    } else {
        const QWidget *now = QApplication::focusWidget();
        // Losing the focus to the box itself or to one of its children is not a leave.
        if (passing || (now && (now == this || isAncestorOf(now))))
            return;
        hasFocusInside = false;
    }
    if (!passing)
        focusChanged(e->gotFocus());
}

void ucTable::focusChanged(bool in)
{
    // While the box has the focus its list is tinted, and it returns to white when the focus
    // leaves.
    list->setStyleSheet(in ? QStringLiteral("QListWidget { background: rgb(192,255,255); }")
                           : QStringLiteral("QListWidget { background: white; }"));
    if (in)
        emit EnterControl();
    else
        emit ExitControl();
}

bool ucTable::pressOn(QMouseEvent *e, QWidget *)
{
    // The press point is relative to the widget pressed: the box, or the title strip at its
    // top-left. Any button but the left one clears it, so only a left press can move the box.
    press = e->button() == Qt::LeftButton ? QPointF(PixelsToTwips(e->position().x()), PixelsToTwips(e->position().y()))
                                          : QPointF();
    // Returning true makes eventFilter consume the press, so the label never sees it.
    return true;
}

bool ucTable::moveOn(QMouseEvent *e, bool surface)
{
    if (!(e->buttons() & Qt::LeftButton) || press.isNull())
        return true;
    // After a right-click menu on the box surface, the next move on the surface is dropped once.
    if (surface && skipMove) {
        skipMove = false;
        return true;
    }
    // The host gets the grab point and moves the box itself, for instance through
    // tablebox::MovePlace.
    emit BoxMove(press.x(), press.y());
    return true;
}

bool ucTable::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == label) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            return pressOn(static_cast<QMouseEvent *>(e), label);
        case QEvent::MouseMove:
            return moveOn(static_cast<QMouseEvent *>(e), false);
        case QEvent::MouseButtonRelease:
            press = QPointF();
            return true;
        case QEvent::MouseButtonDblClick:
            emit DblClick();
            return true;
        default:
            break;
        }
    } else if (watched == list) {
        // Focus events from the list are tracked but still delivered to it.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            focusEvent(static_cast<QFocusEvent *>(e));
        else if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            emit DelPressed();
            return true; // not again from the box itself
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ucTable::mousePressEvent(QMouseEvent *e) { pressOn(e, this); }

void ucTable::mouseMoveEvent(QMouseEvent *e) { moveOn(e, true); }

void ucTable::mouseReleaseEvent(QMouseEvent *e)
{
    press = QPointF();
    if (e->button() == Qt::RightButton) {
        // skipMove is set before the menu opens, for the move that follows closing the menu.
        skipMove = true;
        menu->popup(e->globalPosition().toPoint());
    }
}

void ucTable::mouseDoubleClickEvent(QMouseEvent *) { emit DblClick(); }

void ucTable::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete)
        emit DelPressed();
}

} // namespace virmont
