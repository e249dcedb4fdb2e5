// The schema map's table box under the offscreen platform: filling and reading its list, where links attach,
// drops from other boxes and other programs, the move and menu gestures, and its geometry on twips.
#include "cmdlib/ucTable.h"
#include "cmdlib/tests/virmont_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Each name F1..Fn ends with CR LF, so setList takes all n of them.
QString lines(int n)
{
    QString s;
    for (int i = 1; i <= n; ++i)
        s += QStringLiteral("F%1\r\n").arg(i);
    return s;
}

// Looks up a popup menu action by its exact caption and returns nullptr when no action matches.
QAction *menuItem(ucTable &box, const QString &caption)
{
    for (QAction *a : box.popupMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Drops text on the box's list at y pixels below the top of its visible rows.
void dropText(ucTable &box, const QString &text, int y)
{
    // The events go to the list's viewport, where the list view receives drops.
    QWidget *vp = box.fieldList()->viewport();
    // One mime object serves both events; Qt events do not take ownership of it, so it is deleted
    // here.
    auto *data = new QMimeData;
    data->setText(text);
    // An enter event comes before the drop, in the same order as a real drag.
    QDragEnterEvent enter(QPoint(5, y), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDropEvent drop(QPointF(5, y), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    delete data;
}

} // namespace

TEST(TableBoxGeometry, RowsDropsAndMoves)
{
    // Row height is 250 twips, and at most 8 rows are counted. With 3 items the height is 750 and
    // with none it is 0.
    EXPECT_EQ(tablebox::ListHeight(3, 221), 3 * 250);
    EXPECT_EQ(tablebox::ListHeight(12, 221), 8 * 250) << "at most 8 rows are counted";
    EXPECT_EQ(tablebox::ListHeight(0, 221), 0);

    // Each case calls RowAnchor with a box top of 1000 and a box height of the list height plus
    // 270. Example: pos 2, top 0 gives 1000 + 250 + 3 * 250 + 20 - 125 = 1895, the middle of the
    // third row.
    const struct {
        int pos, top, items;
        double y;
    } anchors[] = {
        {0, 0, 3, 1000 + 250 + 250 + 20 - 125}, // middle of the first row
        {2, 0, 3, 1000 + 250 + 750 + 20 - 125},
        {10, 0, 12, 1000 + 2270 - 15},           // below the visible rows: the bottom edge less 15
        {10, 4, 12, 1000 + 250 + 1750 + 20 - 125}, // scrolled down to it
        {1, 4, 12, 1000 + 250},                  // scrolled above: the top of the list
    };
    for (const auto &a : anchors) {
        const double listH = tablebox::ListHeight(a.items, 221);
        EXPECT_EQ(tablebox::RowAnchor(a.pos, a.top, a.items, listH, 1000, listH + 270), a.y) << a.pos << "/" << a.top;
    }

    // Zero and negative y land on row 0. The boundary between rows 0 and 1 lies between 155 and
    // 160, and 1780 is still row 7, the last of 8.
    const struct {
        double y;
        int row;
    } drops[] = {{150, 0}, {155, 0}, {160, 1}, {0, 0}, {-500, 0}, {30 + 250 * 7, 7}};
    for (const auto &d : drops)
        EXPECT_EQ(tablebox::DropRow(d.y, 8, 2000), d.row) << d.y;
    EXPECT_EQ(tablebox::DropRow(400, 0, 0), 0) << "an empty list";

    // MovePlace subtracts the press offset from the point. A left of 159 is refused while 160 is
    // allowed, and a top of 9 is refused.
    EXPECT_EQ(tablebox::MovePlace({1000, 500}, 100, 50), QPointF(900, 450));
    EXPECT_EQ(tablebox::MovePlace({259, 500}, 100, 50), std::nullopt) << "left 159";
    EXPECT_EQ(tablebox::MovePlace({260, 500}, 100, 50), QPointF(160, 450));
    EXPECT_EQ(tablebox::MovePlace({1000, 59}, 100, 50), std::nullopt) << "top 9";
}

TEST(TableBox, ListFillsSelectsAndAnswers)
{
    ucTable box;
    box.setTitle("Orders");
    // Only lines ended by CR LF become items, so "Price" is dropped here.
    box.setList("ID\r\nName\r\nPrice");
    ASSERT_EQ(box.fieldList()->count(), 2) << "text after the last CR LF is not used";
    box.setList("ID\r\n\r\nName\r\nPrice\r\nQty\r\n");
    ASSERT_EQ(box.fieldList()->count(), 4) << "empty lines are no items";
    EXPECT_EQ(box.List(), "");
    // SelectItems follows the same rule, so the unterminated "Name" is not selected. List answers
    // the selected items in list order, not selection order, each ended by CR LF.
    box.SelectItems("ID|Name");
    EXPECT_EQ(box.List(), "ID\r\n");
    box.SelectItems("Price|Name|");
    EXPECT_EQ(box.List(), "ID\r\nName\r\nPrice\r\n") << "earlier selections stay";
    // Reset clears the selection but keeps the items.
    box.Reset();
    EXPECT_EQ(box.List(), "");

    // A long name widens the box; only its first 20 characters count.
    const double narrow = box.WidthT();
    box.setList(QString(20, QChar(u'Ж')) + "\r\n");
    const double wide = box.WidthT();
    EXPECT_GT(wide, narrow);
    box.setList(QString(100000, QChar(u'Ж')) + "\r\n");
    EXPECT_EQ(box.WidthT(), wide);

    // An empty text empties the list, and then no name can be placed.
    box.setList(QString());
    EXPECT_EQ(box.fieldList()->count(), 0);
    FieldPlace p;
    EXPECT_FALSE(box.GetXY("ID", &p));
}

TEST(TableBox, WhereLinksAttach)
{
    ucTable box;
    box.setTitle("T");
    box.MoveT(3000, 1500);
    box.setList(lines(12));
    box.show();
    // The list's height in pixels times 15 gives twips, the unit RowAnchor takes.
    const double lh = box.fieldList()->height() * 15.0;
    FieldPlace p;
    // The row is set to 7 beforehand to show that a failed lookup resets it to 0.
    p.row = 7;
    EXPECT_FALSE(box.GetXY("f1", &p)) << "names are compared with their case";
    EXPECT_EQ(p.row, 0);
    ASSERT_TRUE(box.GetXY("F1", &p));
    EXPECT_EQ(p.x, 3000);
    EXPECT_EQ(p.w, box.WidthT());
    EXPECT_EQ(p.y, tablebox::RowAnchor(0, 0, 12, lh, 1500, box.HeightT()));
    // F11 is item 10, below the 8 visible rows, so it anchors at the box's bottom edge less 15.
    ASSERT_TRUE(box.GetXY("F11", &p));
    EXPECT_EQ(p.row, 10);
    EXPECT_EQ(p.y, 1500 + box.HeightT() - 15);
    // processEvents lets the view apply the scroll before itemAt reads which row is now at the
    // top.
    box.fieldList()->scrollToItem(box.fieldList()->item(11), QAbstractItemView::PositionAtBottom);
    QApplication::processEvents();
    const int top = box.fieldList()->row(box.fieldList()->itemAt(QPoint(1, 1)));
    ASSERT_GT(top, 0);
    ASSERT_TRUE(box.GetXY("F11", &p));
    EXPECT_LT(p.y, 1500 + box.HeightT() - 15);
    EXPECT_EQ(p.y, tablebox::RowAnchor(10, top, 12, lh, 1500, box.HeightT()));
    // F1 is now above the visible rows, so it anchors at the top of the list: box top plus 250.
    ASSERT_TRUE(box.GetXY("F1", &p));
    EXPECT_EQ(p.y, 1500 + 250) << "scrolled above the visible rows";
}

TEST(TableBox, DropsMakeLinks)
{
    ucTable box;
    box.setTitle("dbo.Orders");
    box.setList("OrderID\r\nCustomerID\r\n");
    box.show();
    QSignalSpy links(&box, &ucTable::NewLink);
    // y = 1 lands on row 0. NewLink carries the dropped text first and then the box title, a dot
    // and the field.
    dropText(box, "Customers.CustomerID", 1);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), "Customers.CustomerID");
    EXPECT_EQ(links.at(0).at(1).toString(), "dbo.Orders.OrderID");
    const int rowPx = box.fieldList()->visualItemRect(box.fieldList()->item(1)).center().y();
    // Two pixels below the middle of row 1 still counts as row 1.
    dropText(box, "Customers.CustomerID", rowPx + 2);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links.at(1).at(1).toString(), "dbo.Orders.CustomerID");
    // A field dropped on its own box raises no link.
    dropText(box, "dbo.Orders.OrderID", 1);
    EXPECT_EQ(links.size(), 2) << "a field dropped on its own box";
    // Text from another program is handed on as it is; the map finds no box for it.
    dropText(box, "'; drop table x --\r\n" + QString(100000, 'x'), 1);
    EXPECT_EQ(links.size(), 3);
}

TEST(TableBox, GesturesReachTheHost)
{
    ucTable box;
    box.setTitle("Orders");
    box.setList("ID\r\nName\r\n");
    box.show();
    QSignalSpy moves(&box, &ucTable::BoxMove), rel(&box, &ucTable::RelPressed), del(&box, &ucTable::DelPressed),
        stops(&box, &ucTable::StopofDrag), starts(&box, &ucTable::StartofDrag);
    auto *label = box.findChild<QLabel *>();
    ASSERT_TRUE(label);
    // The press at (4, 6) pixels is (60, 90) in twips. BoxMove reports that press point, not the
    // point the mouse moved to.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(4, 6));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 6), label->mapToGlobal(QPointF(30, 6)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toDouble(), 60);
    EXPECT_EQ(moves.at(0).at(1).toDouble(), 90);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(30, 6));
    // The release cleared the press, so the same move now emits nothing.
    QApplication::sendEvent(label, &move);
    EXPECT_EQ(moves.size(), 1) << "no move after the release";

    // With no current item, neither menu word emits RelPressed.
    menuItem(box, "All Relations")->trigger();
    EXPECT_EQ(rel.size(), 0) << "no current item";
    box.fieldList()->setCurrentRow(1);
    menuItem(box, "All Relations")->trigger();
    menuItem(box, "Relations To")->trigger();
    ASSERT_EQ(rel.size(), 2);
    EXPECT_EQ(rel.at(0).at(0).toString(), "Name");
    // "Relations To" sends the name prefixed with the character of code 1, while "All Relations"
    // sends the bare name.
    EXPECT_EQ(rel.at(1).at(0).toString(), C(1) + "Name");

    // Pulls of 250 twips sideways, or any distance down, start no drag.
    QWidget *vp = box.fieldList()->viewport();
    // Pressing on a row emits StartofDrag at once, before any move.
    const QPoint at = box.fieldList()->visualItemRect(box.fieldList()->item(0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    EXPECT_EQ(starts.size(), 1);
    // 250 / 15 truncates to 16 pixels, which is 240 twips. Neither this pull nor one of 200 pixels
    // down leads to StopofDrag on release.
    for (const QPoint d : {QPoint(250 / 15, 0), QPoint(0, 200)}) {
        QMouseEvent pull(QEvent::MouseMove, at + d, vp->mapToGlobal(at + d), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &pull);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    EXPECT_EQ(stops.size(), 0);

    // The Delete key is acted on when it is released, not when it is pressed.
    QTest::keyRelease(box.fieldList(), Qt::Key_Delete);
    EXPECT_EQ(del.size(), 1);
}

// The box enters and leaves the focus as a whole: a click on a box whose list is disabled focuses the box, the
// list taking the focus from its own box afterwards is no new entry, and the box's menu is no exit.
TEST(TableBox, FocusEntersAndLeavesTheWholeBox)
{
    // A host window with a second field gives the focus somewhere to leave to.
    QWidget host;
    host.resize(600, 300);
    ucTable box(&host);
    box.setTitle("spAddOrder");
    box.setList("a\r\nb\r\n");
    box.move(10, 10);
    QLineEdit other(&host);
    other.move(400, 10);
    host.show();
    host.activateWindow();
    QApplication::processEvents();
    other.setFocus();
    QSignalSpy enter(&box, &ucTable::EnterControl);
    QSignalSpy exit(&box, &ucTable::ExitControl);

    // Single selection is the case the test's comment calls a disabled list. The click then
    // focuses the box itself.
    box.setMultiSelect(false);
    QTest::mouseClick(box.fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(box.hasFocus());
    EXPECT_EQ(enter.count(), 1);
    box.setMultiSelect(true);
    QTest::mouseClick(box.fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(box.fieldList()->hasFocus());
    EXPECT_EQ(enter.count(), 1) << "still the same box";
    EXPECT_EQ(exit.count(), 0);

    // The right click opens the box's popup menu. After it is hidden the window is activated
    // again, so that the focus returns.
    QTest::mouseClick(box.fieldList()->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_TRUE(box.popupMenu()->isVisible());
    box.popupMenu()->hide();
    host.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(exit.count(), 0) << "the menu is part of the box";

    // A click on the other field is the one exit.
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(exit.count(), 1);
    // The title strip gives the focus to the box, and so to its enabled list.
    QTest::mouseClick(box.findChild<QLabel *>(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(enter.count(), 2);
    EXPECT_TRUE(box.fieldList()->hasFocus());
}
