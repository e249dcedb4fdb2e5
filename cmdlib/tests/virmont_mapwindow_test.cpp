// The schema map window and the MAP word on the Sales sample: box placing, the Links button, links drawn on the
// surface in their colours, moving, deleting and refreshing, and the "Open:" answer.
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmMap.h"
#include "workbench/grid/ucGrid.h"
#include "cmdlib/LibRoutines.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/system/Clipboard.h"
#include "workbench/tests/list_clicks.h"
#include "workbench/dialogs/frmMsDet.h"
#include <QComboBox>
#include <QCursor>
#include <QPushButton>
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/ucTable.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/SampleServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QDragMoveEvent>
#include <QFile>
#include <QFrame>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Each test gets a connected action object and a fresh map window on the Sales sample; members are
// built in declaration order, so the modal script exists before the window and outlives it.
class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests are skipped, not failed, when the sample database file or the server profile is
        // missing.
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db")))
            || !QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Profiles\\MSSQL.txt"))))
            GTEST_SKIP() << "the sample server and its profile are not in this build";
        // INIT, SETDB and CONNECT go in this order through one action object; the first two must
        // answer OK and CONNECT must not answer with an error before the map can read the schema.
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        ASSERT_FALSE(send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")).startsWith("Error"));
        // The map reads through the module's shared connection, so it is set to this action's
        // connection here and reset in TearDown, where no later test can see it.
        Module().SharedConn = a.connection();
        map.ObjectList = "Customers\r\nOrders\r\nPayments\r\n";
    }
    void TearDown() override { Module().SharedConn.reset(); }

    // Counts pixels of a colour on the surface as painted.
    int pixels(const QColor &c)
    {
        // Only exact colour matches count, so blended edge pixels are left out.
        const QImage img = map.Surface()->grab(QRect(0, 0, 900, 500)).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }

    // Scripts the modal forms and message boxes raised during a test: onForm is called with each
    // form, and count tallies what was shown by kind.
    modal::ScopedScript script;
    clsAction a;
    frmMap map;
};

} // namespace

TEST_F(MapWindowTest, BoxesLinksAndColours)
{
    // Box places are kept in twips but snapped to whole pixels of 15 twips: 250 is 16.7 pixels,
    // shown as 17 and read back as 255.
    map.AddBox("Orders");
    ASSERT_EQ(map.TableBoxCount(), 1);
    ucTable *orders = map.Box(0);
    EXPECT_EQ(orders->LeftT(), 255) << "250 twips, whole pixels";
    EXPECT_TRUE(orders->fieldList()->count() > 5);
    EXPECT_EQ(orders->fieldList()->item(0)->text(), "OrderID");
    map.AddBox("Orders");
    EXPECT_EQ(map.TableBoxCount(), 1) << "one box per title";
    // Titles are compared case-sensitively, so "orders" makes a second box, which is then deleted
    // by its zero-based index.
    map.AddBox("orders");
    EXPECT_EQ(map.TableBoxCount(), 2) << "titles keep their case";
    map.DeleteBox(1);

    // CurBox counts from 1, and 0 means no box; Links adds the current box's keys and the boxes at
    // their other ends.
    map.CurBox = 1;
    map.Links();
    EXPECT_EQ(map.LinkTable().LinkCount(), 5);
    EXPECT_TRUE(orders->bLinked);
    // Links already in the table are not added twice.
    map.Links();
    EXPECT_EQ(map.LinkTable().LinkCount(), 5) << "a second run adds nothing";

    map.resize(1000, 700);
    map.show();
    QApplication::processEvents();
    // With no current box, unselected links are red; making box 1 current turns its links green,
    // and a selected link turns yellow.
    map.CurBox = 0;
    map.Surface()->repaint();
    EXPECT_GT(pixels(kLinkRed), 0);
    EXPECT_EQ(pixels(kLinkGreen), 0);
    map.CurBox = 1; // links of the current box turn green
    map.Surface()->repaint();
    EXPECT_GT(pixels(kLinkGreen), 0);
    map.LinkTable().Link(1).Selected = true;
    map.Surface()->repaint();
    EXPECT_GT(pixels(kLinkYellow), 0);

    // Deleting box "Customers" removes its link only.
    int customers = -1;
    // Links added boxes, so Customers is found by title rather than by a fixed index.
    for (int i = 0; i < map.TableBoxCount(); ++i)
        if (map.Box(i)->Title() == "Customers")
            customers = i;
    ASSERT_GE(customers, 0);
    map.DeleteBox(customers);
    EXPECT_EQ(map.LinkTable().LinkCount(), 4);

    // Refresh finds the links of visible boxes again and keeps selections; no box comes back.
    const int before = map.TableBoxCount();
    map.LinkTable().Link(1).Selected = true;
    const QString sel = map.LinkTable().Link(1).sStart;
    map.RefreshLinks();
    EXPECT_EQ(map.TableBoxCount(), before);
    // Every visible box asks again: Employees adds its own self reference, and the hidden Customers box still
    // anchors the key of Orders; Regions has no box and gets none while refreshing.
    EXPECT_EQ(map.LinkTable().LinkCount(), 6);
    for (int i = 1; i <= map.LinkTable().LinkCount(); ++i)
        EXPECT_FALSE(map.LinkTable().Link(i).sStart.startsWith("Regions."));
    bool kept = false;
    for (int i = 1; i <= map.LinkTable().LinkCount(); ++i)
        kept |= map.LinkTable().Link(i).Selected && map.LinkTable().Link(i).sStart == sel;
    EXPECT_TRUE(kept);
    map.hide();
}

// Odd names still get boxes, but with no fields, and Orders still reads its fields afterwards.
TEST_F(MapWindowTest, PlacementAndHostileNames)
{
    for (const QString name : {"x'; drop table Orders --", "Orders]", "a;b", "dbo..Orders"})
        map.AddBox(name);
    ASSERT_EQ(map.TableBoxCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(map.Box(i)->fieldList()->count(), 0) << map.Box(i)->Title().toStdString();
    map.ClearMap();
    map.AddBox("Orders");
    EXPECT_EQ(map.Box(0)->fieldList()->item(0)->text(), "OrderID") << "the table is still there";

    // Rows wrap after passing 7500 twips; the box that passes stays in its row.
    map.ClearMap();
    double lastTop = 0;
    for (const QString n : {"Customers", "Orders", "Payments", "Employees", "Products", "Shippers", "Regions"}) {
        map.AddBox(n);
        lastTop = map.Box(map.TableBoxCount() - 1)->TopT();
    }
    // 200 twips is 13.3 pixels, snapped to 13 and read back as 195.
    EXPECT_EQ(map.Box(0)->TopT(), 195); // 200 twips, whole pixels
    // Seven boxes go past the 7500-twip row width at least once, so the last one sits in a lower
    // row.
    EXPECT_GT(lastTop, 2000);
}

TEST_F(MapWindowTest, MapWordAnswersOpenAndOk)
{
    // When the map shows modally with one box, its second popup action opens the object, and the
    // MAP word then answers "Open:" with the box title.
    script->onForm = [](QWidget *w) {
        auto *m = qobject_cast<frmMap *>(w);
        if (!m || m->TableBoxCount() != 1)
            return 0;
        QAction *open = m->Box(0)->popupMenu()->actions().at(1);
        EXPECT_EQ(open->text(), "Open object");
        open->trigger();
        return 0;
    };
    EXPECT_EQ(send(a, "MAP:Table=Orders"), "Open:Orders");
    script->onForm = nullptr;
    // With no onForm handler the word answers OK, with or without a start table.
    EXPECT_EQ(send(a, "MAP:Table=Orders"), "OK");
    EXPECT_EQ(send(a, "MAP:"), "OK");
    // An action object that never connected gets kNoConnection.
    clsAction none;
    EXPECT_EQ(send(none, "MAP:Table=Orders"), kNoConnection);
}

TEST_F(MapWindowTest, ProcedureMapDrawsCalls)
{
    // In procedure mode a box lists the procedure's calls, with field 2 naming them, and Links
    // adds one box for each called procedure, here two.
    map.ProcMode = true;
    map.ObjectList = "spPlaceOrder\r\nspAddOrder\r\nspAddOrderLine\r\n";
    map.AddBox("spPlaceOrder");
    ASSERT_EQ(map.TableBoxCount(), 1);
    EXPECT_FALSE(map.Box(0)->fieldList()->isEnabled()) << "procedure boxes take no field drags";
    EXPECT_EQ(map.Box(0)->fieldList()->item(2)->text(), "spPlaceOrder calls");
    map.CurBox = 1;
    map.Links();
    EXPECT_EQ(map.TableBoxCount(), 3);
    ASSERT_EQ(map.LinkTable().LinkCount(), 2);
    // The end names are sorted, so the check does not depend on the order the links were added in.
    QStringList ends = {map.LinkTable().Link(1).sEnd, map.LinkTable().Link(2).sEnd};
    ends.sort();
    EXPECT_EQ(ends, QStringList({"spAddOrder.spAddOrder called", "spAddOrderLine.spAddOrderLine called"}));
    EXPECT_EQ(map.LinkTable().Link(1).sStart, "spPlaceOrder.spPlaceOrder calls");
}

TEST_F(MapWindowTest, ShowingObjectsAndTheDragLine)
{
    map.ProcMode = true;
    map.ObjectList = "spPlaceOrder\r\nspAddOrder\r\n";
    map.AddBox("spPlaceOrder");
    map.CurBox = 1;
    map.Links();
    ASSERT_EQ(map.LinkTable().LinkCount(), 1);
    map.resize(1000, 700);
    map.show();
    QApplication::processEvents();

    // Two clicks on a call link within 300 ms show both procedures' texts; a slower pair does not.
    const LinkRecord &r = map.LinkTable().Link(1);
    // The middle of the vertical leg, turned from twips into pixels by 15 (by 30 for y, which also
    // halves the sum), plus half a pixel.
    const QPointF onLeg((r.StartX + r.dx) / 15.0, (r.StartY + r.EndY) / 30.0 + 0.5);
    // Confirms in twips that this point hits link 1 before clicks are sent there.
    ASSERT_EQ(map.LinkTable().HitTest(r.StartX + r.dx, (r.StartY + r.EndY) / 2), 1);
    // Only releases are sent, each with a set timestamp, so the gap between two clicks is exact.
    const auto click = [&](quint64 t) {
        QMouseEvent e(QEvent::MouseButtonRelease, onLeg, map.Surface()->mapToGlobal(onLeg), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        e.setTimestamp(t);
        QApplication::sendEvent(map.Surface(), &e);
    };
    const int forms = script->count("Form");
    // 1000 and 1400 are 400 ms apart, more than 300, so no form opens; 1400 and 1500 are 100 ms
    // apart and open one form.
    click(1000);
    click(1400);
    EXPECT_EQ(script->count("Form"), forms);
    EXPECT_FALSE(map.LinkTable().Link(1).Selected) << "each click toggles the selection";
    click(1500);
    EXPECT_EQ(script->count("Form"), forms + 1);
    // Showing the texts leaves no box current.
    EXPECT_EQ(map.CurBox, 0);

    // "Show object" on a box opens the master-detail window.
    emit map.Box(0)->DblClick();
    EXPECT_EQ(script->count("Form"), forms + 2);

    // The cyan feedback line follows a field drag over the surface and goes with its end.
    emit map.Box(0)->StartofDrag(3000, 3000);
    auto *data = new QMimeData;
    data->setText("spPlaceOrder.spPlaceOrder calls");
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map.Surface(), &enter);
    QDragMoveEvent move(QPoint(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map.Surface(), &move);
    EXPECT_TRUE(map.DragActive);
    EXPECT_EQ(map.DragLast, QPointF(6000, 4500));
    map.Surface()->repaint();
    EXPECT_GT(pixels(QColor(0, 255, 255)), 20);
    emit map.Box(0)->StopofDrag();
    map.Surface()->repaint();
    EXPECT_EQ(pixels(QColor(0, 255, 255)), 0);
    // The synthetic events do not own the mime data, so it is freed after the last one.
    delete data;
    map.hide();
}

TEST_F(MapWindowTest, PickListPlacesBoxes)
{
    map.show();
    QApplication::processEvents();
    // The list text is set directly; opening the kind combo shows the list and disables the combo.
    map.PickList()->Text("Customers\r\ndbo.  Orders\r\n");
    map.KindCombo()->showPopup();
    EXPECT_TRUE(map.PickList()->isVisible());
    EXPECT_FALSE(map.KindCombo()->isEnabled()) << "locked while the list is open";
    ASSERT_TRUE(map.PickOk()->isEnabled());
    map.PickListOk(); // nothing chosen: the current line
    ASSERT_EQ(map.TableBoxCount(), 1);
    EXPECT_EQ(map.Box(0)->Title(), "Customers");
    // Once the box is placed, OK is disabled.
    EXPECT_FALSE(map.PickOk()->isEnabled());

    // A double click takes the line with its dots fixed; the list closes when the surface takes the focus.
    map.KindCombo()->showPopup();
    QApplication::processEvents();
    const QString line = map.PickList()->List(map.PickList()->ListIndex());
    // A double click adds a box for the current line, with its title passed through FixDots.
    emit map.PickList()->DblClick();
    QApplication::processEvents();
    EXPECT_EQ(map.Box(map.TableBoxCount() - 1)->Title(), FixDots(line));
    map.hide();
}

TEST_F(MapWindowTest, ABoxFollowsThePointer)
{
    map.show();
    QApplication::processEvents();
    map.AddBox("Orders");
    map.AddBox("Customers");
    map.CurBox = 1;
    map.Links();
    ucTable *orders = map.Box(0);
    // The pointer at pixel (300, 200) is (4500, 3000) twips; pressed 60 and 90 twips into its
    // title, the box's corner lands at 4440 and 2910.
    QCursor::setPos(map.Surface()->mapToGlobal(QPoint(300, 200)));
    // Where the pointer cannot be moved, the rest is skipped rather than failed.
    if (map.Surface()->mapFromGlobal(QCursor::pos()) != QPoint(300, 200))
        GTEST_SKIP() << "this platform does not move the pointer";
    emit orders->BoxMove(60, 90); // pressed 60 and 90 twips into its title
    EXPECT_EQ(orders->LeftT(), 4440);
    EXPECT_EQ(orders->TopT(), 2910);
    FieldPlace p;
    ASSERT_TRUE(orders->GetXY("CustomerID", &p));
    bool routed = false;
    // A link ending in Orders now ends at the box's new left edge and at the row anchor of
    // CustomerID.
    for (int i = 1; i <= map.LinkTable().LinkCount(); ++i)
        routed |= map.LinkTable().Link(i).EndX == 4440 && map.LinkTable().Link(i).EndY == p.y;
    EXPECT_TRUE(routed) << "its links follow it";
    // Too near the surface's left or top edge: the box stays.
    QCursor::setPos(map.Surface()->mapToGlobal(QPoint(10, 200)));
    emit orders->BoxMove(60, 90);
    EXPECT_EQ(orders->LeftT(), 4440);
    QCursor::setPos(map.Surface()->mapToGlobal(QPoint(300, 5)));
    emit orders->BoxMove(60, 90);
    EXPECT_EQ(orders->TopT(), 2910);
    map.hide();
}

// ------------------------------------------------------------------------------------------ layout and panel

TEST(MapLayout, SizesOnTwips)
{
    using namespace maplayout;
    // Each side is raised to at least 400 twips.
    EXPECT_EQ(MinimumOuter({399, 5000}), QSizeF(400, 5000));
    EXPECT_EQ(MinimumOuter({5000, 10}), QSizeF(5000, 400));
    // The viewport is the outer size less 550 across and 1300 down, and never below zero.
    EXPECT_EQ(ViewportSize({11400, 7000}), QSizeF(10850, 5700));
    EXPECT_EQ(ViewportSize({400, 400}), QSizeF(0, 0)) << "never negative";
    // The surface starts at minus the scroll values and spans the viewport plus the scroll: (0,
    // 600) with 9000 by 5000 gives (0, -600, 9000, 5600).
    EXPECT_EQ(SurfaceRect(30000, 30000, {9000, 5000}), QRectF(-30000, -30000, 39000, 35000));
    EXPECT_EQ(SurfaceRect(0, 600, {9000, 5000}), QRectF(0, -600, 9000, 5600));

    const struct {
        QString text, tip;
    } tips[] = {
        {"abc", ""},
        {"abcd", "abcd"},
        {" AND Orders.OrderDate=@OrderDate\r\n AND x=1 and more text", " AND Orders.OrderDate=@OrderDate   AND x"},
        {QString(100, QChar(0x0416)), QString(40, QChar(0x0416))},
    };
    // Under four characters there is no tip; otherwise line breaks become blanks and the text is
    // cut to 40 characters, here 32 characters, two blanks and six more.
    for (const auto &t : tips)
        EXPECT_EQ(EditorTip(t.text), t.tip) << t.text.toStdString();

    // "Map{Proc" is found in either case from the given position; in the second text, 16 is the
    // length of the server title line.
    EXPECT_TRUE(IsProcedureDraft("MAP{Proc\r\n", 1));
    EXPECT_TRUE(IsProcedureDraft("::SAMPLE.Sales\r\nMap{Proc\r\n", 16));
    EXPECT_FALSE(IsProcedureDraft("::SAMPLE.Sales\r\nMap{Table\r\n", 16));
    EXPECT_FALSE(IsProcedureDraft(QString(30, 'x') + "Map{Proc", 1)) << "only 20 characters are looked at";
}

TEST_F(MapWindowTest, ScrollBarsMoveTheSurface)
{
    map.resize(800, 500);
    map.show();
    QApplication::processEvents();
    QWidget *pic = map.Viewport();
    // The viewport sits 6 pixels in and 35 down, with both scroll bars touching its edges.
    EXPECT_EQ(pic->pos(), QPoint(6, 35));
    EXPECT_EQ(map.HScroll()->geometry().top(), pic->geometry().bottom() + 1);
    EXPECT_EQ(map.VScroll()->geometry().left(), pic->geometry().right() + 1);
    // Scroll range and steps are in twips: at most 30000, and 3000 per page.
    EXPECT_EQ(map.HScroll()->maximum(), 30000);
    EXPECT_EQ(map.VScroll()->pageStep(), 3000);

    map.AddBox("Orders");
    map.AddBox("Customers");
    map.CurBox = 1;
    map.Links();
    map.CurBox = 0;
    const QPoint boxAt = map.Box(0)->pos();
    // A click on the vertical bar's lower arrow scrolls one small step of 300 twips.
    QScrollBar *vs = map.VScroll();
    // A click near the bottom of the bar hits its lower arrow; 300 twips are 20 pixels, so the
    // surface moves up 20 and grows by 20 to keep the viewport covered.
    QTest::mouseClick(vs, Qt::LeftButton, {}, QPoint(vs->width() / 2, vs->height() - 3));
    EXPECT_EQ(vs->value(), 300);
    EXPECT_EQ(map.Surface()->y(), -20);
    EXPECT_EQ(map.Surface()->height(), 20 + pic->height());
    EXPECT_EQ(map.Box(0)->pos(), boxAt) << "boxes keep their surface coordinates";

    // At both ends the surface stands 30000 / 15 = 2000 pixels up and to the left.
    vs->setValue(30000);
    map.HScroll()->setValue(30000);
    EXPECT_EQ(map.Surface()->geometry(), QRect(-2000, -2000, 2000 + pic->width(), 2000 + pic->height()));
    vs->setValue(0);
    map.HScroll()->setValue(0);

    // The links are drawn where the surface now stands: scrolled by 300 twips they show 20 pixels higher.
    const auto redRows = [&] {
        const QImage img = pic->grab().toImage();
        int first = -1;
        for (int y = 0; y < img.height() && first < 0; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == kLinkRed) {
                    first = y;
                    break;
                }
        return first;
    };
    const int before = redRows();
    // The first red row must lie below 20 so that a shift of 20 stays inside the picture.
    ASSERT_GT(before, 20);
    vs->setValue(300);
    QApplication::processEvents();
    EXPECT_EQ(redRows(), before - 20);

    // Shrinking the window below 400 twips snaps it back.
    map.resize(5, 5);
    QApplication::processEvents();
    EXPECT_GE(map.frameGeometry().width(), 27);
    EXPECT_GE(map.frameGeometry().height(), 27);
    map.hide();
}

TEST_F(MapWindowTest, MorePanelOpensAndCloses)
{
    map.show();
    map.activateWindow();
    QApplication::processEvents();
    LvButton *more = map.Button("More...");
    ASSERT_NE(more, nullptr);
    // The panel opens right under More..., with its buttons stacked in the order listed.
    QTest::mouseClick(more->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    QFrame *panel = map.MorePanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QPoint(more->x(), more->y() + more->height()));
    QStringList captions;
    for (LvButton *b : panel->findChildren<LvButton *>(Qt::FindDirectChildrenOnly))
        captions << b->Caption();
    EXPECT_EQ(captions, QStringList({"Clear all", "Clear selections", "Save draft as", "into ClipBoard",
                                     "Edit drafts", "ClipBoard book", "Refresh links", "Paste Draft",
                                     "Show DB Grid", "Switch Tables", "Replace Draft", "Print Info"}));
    for (int i = 1; i < captions.size(); ++i)
        EXPECT_GT(map.Button(captions.at(i))->y(), map.Button(captions.at(i - 1))->y()) << "one under the other";

    // A second press leaves it where it is; the focus leaving "More..." starts the 300 ms timer.
    panel->move(panel->pos() + QPoint(1, 0));
    const QPoint at = panel->pos();
    QTest::mouseClick(more->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel->pos(), at);
    EXPECT_TRUE(more->surface()->hasFocus());
    // The timer starts only when the focus leaves More..., not on the press.
    EXPECT_FALSE(map.PanelTimer()->isActive());
    map.AddBox("Orders");
    QTest::mouseClick(map.Button("Clear all")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    // Panel commands still run while the timer waits; the panel hides only when PanelTimerFired is
    // called.
    EXPECT_EQ(map.TableBoxCount(), 0) << "a panel command clicked before the timer runs out";
    EXPECT_TRUE(map.PanelTimer()->isActive());
    EXPECT_EQ(map.PanelTimer()->interval(), 300);
    EXPECT_TRUE(panel->isVisible());
    map.PanelTimerFired();
    EXPECT_FALSE(panel->isVisible());

    // A press on a panel button that outlasts the timer: the panel waits for its release.
    QTest::mouseClick(more->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget *book = map.Button("Refresh links")->surface();
    QCursor::setPos(book->mapToGlobal(QPoint(5, 5)));
    // Only where the pointer can be put on the button: while it is held down, a fired timer keeps
    // the panel and stays active, and after release the next firing hides the panel.
    if (book->mapFromGlobal(QCursor::pos()) == QPoint(5, 5)) {
        QTest::mousePress(book, Qt::LeftButton, {}, QPoint(5, 5));
        map.PanelTimerFired();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(map.PanelTimer()->isActive());
        QTest::mouseRelease(book, Qt::LeftButton, {}, QPoint(5, 5));
        map.PanelTimerFired();
        EXPECT_FALSE(panel->isVisible());
    }

    // A click on the window's own background closes it at once.
    QTest::mouseClick(more->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(panel->isVisible());
    // A click near the window's top right corner, off any control, hides the panel without
    // waiting.
    QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(map.width() - 3, 3));
    EXPECT_FALSE(panel->isVisible());
    map.hide();
}

// ------------------------------------------------------------------------------------------ links by hand

namespace {
// Finds a box's popup action by its caption, or returns nullptr.
QAction *boxItem(ucTable *box, const QString &caption)
{
    for (QAction *a : box->popupMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Delivers an enter and a drop at (5, 5) to the box's field list viewport, as a field dragged from
// another box would; the events do not own the mime data, so it is freed afterwards.
void dropOn(ucTable *box, const QString &text)
{
    QWidget *vp = box->fieldList()->viewport();
    auto *data = new QMimeData;
    data->setText(text);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    delete data;
}
} // namespace

TEST_F(MapWindowTest, CreateLinkInProcedureMaps)
{
    map.ProcMode = true;
    map.ObjectList = "spPlaceOrder\r\nspAddOrder\r\nspAddOrderLine\r\n";
    map.show();
    map.activateWindow();
    QApplication::processEvents();
    map.AddBox("spAddOrder");
    map.AddBox("spAddOrderLine");
    ucTable *a = map.Box(0);
    ucTable *b = map.Box(1);
    const auto enabled = [&] { return a->fieldList()->isEnabled() && b->fieldList()->isEnabled(); };
    // Procedure boxes start with their field lists disabled.
    ASSERT_FALSE(a->fieldList()->isEnabled());

    // A click on the box (its list takes no clicks) gives it the focus; "Create Link" enables every list, and
    // pressing a field of that same box keeps the link start.
    QTest::mouseClick(a->fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    // Clicking the disabled list still makes box 1 current.
    EXPECT_EQ(map.CurBox, 1);
    boxItem(a, "Create Link")->trigger();
    EXPECT_EQ(map.LinkSource, "spAddOrder");
    EXPECT_TRUE(enabled());
    // A second click, on another row of the same box, leaves LinkSource as it was.
    QTest::mouseClick(a->fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 25));
    EXPECT_EQ(map.LinkSource, "spAddOrder");

    // The field dropped on the other box makes the link and ends the start.
    dropOn(b, "spAddOrder.spAddOrder calls");
    // The dropped text names the start field; the new link starts there, LinkSource is cleared and
    // the lists are disabled again.
    ASSERT_EQ(map.LinkTable().LinkCount(), 1);
    EXPECT_EQ(map.LinkTable().Link(1).sStart, "spAddOrder.spAddOrder calls");
    EXPECT_EQ(map.LinkSource, "");
    EXPECT_FALSE(enabled());

    // Another box taking the focus, a click on the surface, "Links" and "More..." all end a pending start.
    const std::function<void()> enders[] = {
        [&] { QTest::mouseClick(b->fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5)); },
        [&] { QTest::mouseClick(map.Surface(), Qt::LeftButton, {}, QPoint(600, 400)); },
        [&] { QTest::mouseClick(map.Button("Links")->surface(), Qt::LeftButton, {}, QPoint(5, 5)); },
        [&] { QTest::mouseClick(map.Button("More...")->surface(), Qt::LeftButton, {}, QPoint(5, 5)); },
    };
    // Each ender is tried on a freshly started link; the More... click opens the panel, so it is
    // hidden before the next round.
    for (const auto &end : enders) {
        QTest::mouseClick(a->fieldList()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        boxItem(a, "Create Link")->trigger();
        ASSERT_TRUE(enabled());
        end();
        EXPECT_EQ(map.LinkSource, "");
        EXPECT_FALSE(enabled());
        map.HideMorePanel();
    }
    map.hide();
}

TEST_F(MapWindowTest, CreateLinkDoesNothingInTableMaps)
{
    map.AddBox("Orders");
    // In table maps Create Link sets no source and leaves the list enabled.
    boxItem(map.Box(0), "Create Link")->trigger();
    EXPECT_EQ(map.LinkSource, "");
    EXPECT_TRUE(map.Box(0)->fieldList()->isEnabled());
}

TEST_F(MapWindowTest, SurfaceMenu)
{
    map.resize(1000, 700);
    map.show();
    QApplication::processEvents();
    QMenu *menu = map.PopupMenu();
    QStringList items;
    for (QAction *x : menu->actions())
        items << x->text();
    // Captions are matched as they appear, "Crear All" included; the checks below pick actions by
    // index 0, 1 and 2.
    EXPECT_EQ(items, QStringList({"Refresh Links", "Crear All", "Close window", "Print Info"}));

    // No link on the map: the right button opens nothing.
    QTest::mouseClick(map.Surface(), Qt::RightButton, {}, QPoint(600, 400));
    EXPECT_FALSE(menu->isVisible());
    map.AddBox("Orders");
    map.CurBox = 1;
    map.Links();
    ASSERT_GT(map.LinkTable().LinkCount(), 0);
    QTest::mouseClick(map.Surface(), Qt::RightButton, {}, QPoint(600, 400));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // "Refresh Links" finds the links again; "Crear All" empties the map.
    const int count = map.LinkTable().LinkCount();
    menu->actions().at(0)->trigger();
    EXPECT_GE(map.LinkTable().LinkCount(), count) << "the neighbours' own keys join in";
    menu->actions().at(1)->trigger();
    EXPECT_EQ(map.TableBoxCount(), 0);
    EXPECT_EQ(map.LinkTable().LinkCount(), 0);

    // "Close window" saves the map first when it has boxes, and hides the window.
    int saves = 0;
    // Counts saves instead of writing a draft.
    map.AutomaticSave = [&] { ++saves; };
    // Closing an empty map hides the window without saving.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(saves, 0) << "an empty map is not saved";
    EXPECT_FALSE(map.isVisible());
    map.show();
    map.AddBox("Orders");
    // Save & Exit with one box saves once and hides the window.
    QTest::mouseClick(map.Button("Save & Exit")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(map.isVisible());
}

// ------------------------------------------------------------------------------------------ drafts roads

namespace {
// Minimal drafts: a kind line, one box line with name, left, top and selection, and a closing
// brace; the two differ only in kind and name.
const QString kTableDraft = "Map{Table\r\nTable Name=Orders,Left=250,Top=200,Selected=,\r\n}\r\n";
const QString kProcDraft = "Map{Proc\r\nTable Name=spAddOrder,Left=250,Top=200,Selected=,\r\n}\r\n";

// Writes the text as UTF-8, replacing any earlier file.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
} // namespace

TEST_F(MapWindowTest, OpenTakesADraftOfTheMapFile)
{
    QStringList read;
    // Records each draft text handed over for reading.
    map.DraftReader = [&](const QString &d) { read << d; };
    map.MapFile = ProgramFolder::path() + "/SalesMap.txt";
    QFile::remove(map.MapFile);
    const int boxes = script->count("MsgBox");
    // With no map file, Open shows one message box and reads nothing.
    map.OpenDraft();
    EXPECT_EQ(script->count("MsgBox"), boxes + 1);
    EXPECT_EQ(script->lastPrompt(), "There is no exists any draft.");

    // Three drafts, each after a "::" title line; the look-up window lists the three titles.
    writeFile(map.MapFile, "::First\r\n" + kTableDraft + "::Procs\r\n" + kProcDraft + "::Third\r\n" + kTableDraft);
    // The user takes the third title in the look-up window.
    script->onForm = [](QWidget *w) {
        if (auto *d = qobject_cast<frmMsDet *>(w)) {
            d->show();
            QApplication::processEvents();
            EXPECT_EQ(d->ucMast->ListCount(), 3);
            listclicks::DoubleClickLine(d->ucMast, 3);
        }
        return 0;
    };
    // Picking the third title hands over the third draft's text alone, sets CurDraftNo to 3 and
    // keeps the table mode.
    map.OpenDraft();
    ASSERT_EQ(read, QStringList({kTableDraft}));
    EXPECT_EQ(map.CurDraftNo, 3);
    EXPECT_FALSE(map.ProcMode);

    // Closing the look-up window without a choice loads nothing.
    script->onForm = nullptr;
    // With no handler, the look-up window closes without a choice and nothing more is read.
    map.OpenDraft();
    EXPECT_EQ(read.size(), 1);
}

TEST_F(MapWindowTest, PasteDraftTakesLongerClipboardTexts)
{
    QStringList read;
    map.DraftReader = [&](const QString &d) { read << d; };
    // An empty clipboard and a 15-character text are both ignored.
    sys::ClearClipboard();
    map.PasteDraft();
    sys::SetClipboardText(QString(15, 'x'));
    map.PasteDraft();
    EXPECT_TRUE(read.isEmpty()) << "15 characters or fewer are no draft";
    sys::SetClipboardText(kProcDraft);
    // A procedure draft is passed on even in a map of tables.
    QTest::mouseClick(map.Button("Paste Draft")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(read, QStringList({kProcDraft})) << "taken whatever its kind";
}

// Through the MAP word: a draft of the other kind hides the window before it shows and comes back in a map of
// that kind; "Open" of a draft of the other kind clears the map and does the same.
TEST_F(MapWindowTest, DraftsOfTheOtherKindSwitchTheMap)
{
    // MapWindow() is the shared window that the MAP word uses, so its DraftReader is reset at the
    // end.
    frmMap &m = MapWindow();
    QStringList read;
    m.DraftReader = [&](const QString &d) { read << d; };
    QList<bool> shown;
    QList<int> drafts;
    script->onForm = [&](QWidget *w) {
        if (auto *f = qobject_cast<frmMap *>(w)) {
            shown << f->ProcMode;
            drafts << f->CurDraftNo;
        }
        return 0;
    };
    // The start text asks for procedures but holds a table draft, so only a table map is shown,
    // with the draft read as number 1 and nothing left pending.
    EXPECT_EQ(send(a, "MAP:PROCEDURE " + kTableDraft), "OK");
    EXPECT_EQ(shown, QList<bool>({false})) << "only the map of tables was shown";
    EXPECT_EQ(read, QStringList({kTableDraft}));
    EXPECT_EQ(drafts, QList<int>({1}));
    EXPECT_EQ(m.PendingDraftNo, 0);

    // "Open" in a map of tables takes a procedure draft.
    const QString file = ProgramFolder::path() + "/SalesMap.txt";
    writeFile(file, "::First\r\n" + kTableDraft + "::Procs\r\n" + kProcDraft);
    read.clear();
    shown.clear();
    drafts.clear();
    // Picking the procedure draft, second in the look-up, from a table map with a box clears that
    // map and reopens it for procedures with CurDraftNo 2.
    script->onForm = [&](QWidget *w) {
        if (auto *d = qobject_cast<frmMsDet *>(w)) {
            d->show();
            QApplication::processEvents();
            listclicks::DoubleClickLine(d->ucMast, 2);
        } else if (auto *f = qobject_cast<frmMap *>(w)) {
            shown << f->ProcMode;
            drafts << f->CurDraftNo;
            if (!f->ProcMode) {
                f->AddBox("Orders");
                QTest::mouseClick(f->Button("Open")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
                EXPECT_EQ(f->TableBoxCount(), 0) << "the map is cleared";
            }
        }
        return 0;
    };
    EXPECT_EQ(send(a, "MAP:Table,FILE=" + file), "OK");
    EXPECT_EQ(shown, QList<bool>({false, true}));
    EXPECT_EQ(read, QStringList({kProcDraft}));
    EXPECT_EQ(drafts, QList<int>({0, 2}));
    m.DraftReader = nullptr;
}

TEST_F(MapWindowTest, AutomaticSaveIsReadOnceForItsDatabase)
{
    frmMap &m = MapWindow();
    QStringList read;
    m.DraftReader = [&](const QString &d) { read << d; };
    QList<bool> shown;
    script->onForm = [&](QWidget *w) {
        if (auto *f = qobject_cast<frmMap *>(w))
            shown << f->ProcMode;
        return 0;
    };
    const QString autoSave = ProgramFolder::path() + "/DBDraft.tmp";
    // An automatic save belongs to a database through its first line, "::" plus server and
    // database.
    const QString title = "::" + Module().CurServer + "." + Module().CurDatabase + "\r\n";
    ASSERT_EQ(title, "::SAMPLE.Sales\r\n");

    // A save for another database is deleted unread.
    writeFile(autoSave, "::OTHER.Sales\r\n" + kTableDraft);
    EXPECT_EQ(send(a, "MAP:"), "OK");
    EXPECT_TRUE(read.isEmpty()) << "another database's save is dropped";
    EXPECT_FALSE(QFile::exists(autoSave));

    // A save for this database is read and then deleted.
    writeFile(autoSave, title + kTableDraft);
    EXPECT_EQ(send(a, "MAP:"), "OK");
    EXPECT_EQ(read, QStringList({title + kTableDraft}));
    EXPECT_FALSE(QFile::exists(autoSave)) << "read once";

    // A start text wins over the automatic save, which stays for later.
    read.clear();
    // With a start table, the save is neither read nor deleted.
    writeFile(autoSave, title + kTableDraft);
    EXPECT_EQ(send(a, "MAP:Table=Orders"), "OK");
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(QFile::exists(autoSave));

    // A save of procedures found by a map of tables reopens the map for procedures.
    writeFile(autoSave, title + kProcDraft);
    shown.clear();
    EXPECT_EQ(send(a, "MAP:"), "OK");
    EXPECT_EQ(shown, QList<bool>({true}));
    EXPECT_EQ(read, QStringList({title + kProcDraft}));
    m.DraftReader = nullptr;
}

// ------------------------------------------------------------------------------------------ window commands

TEST_F(MapWindowTest, ClipBoardBookIsEditedInTheTextDialog)
{
    // The book is edited in frmAddRc; the script types an x at the start of a line and presses OK.
    map.ClipBook = "Table Name=Orders,\r\n\r\n";
    QString seen;
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmAddRc *>(w);
        if (!f)
            return 0;
        f->show();
        QApplication::processEvents();
        seen = f->txtLst->Text();
        f->txtLst->setFocus();
        f->txtLst->SetStrPos(1);
        QTest::keyClick(f->txtLst->Surface(), Qt::Key_Home);
        QTest::keyClicks(f->txtLst->Surface(), "x");
        QTest::mouseClick(f->cmdOk->surface(), Qt::LeftButton, {}, QPoint(5, 5));
        return 0;
    };
    QTest::mouseClick(map.Button("ClipBoard book")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(seen.startsWith("Table Name=Orders,")) << seen.toStdString();
    EXPECT_TRUE(map.ClipBook.startsWith("xTable Name=Orders,")) << map.ClipBook.toStdString();

    const QString kept = map.ClipBook;
    script->onForm = [](QWidget *w) {
        if (auto *f = qobject_cast<frmAddRc *>(w))
            f->cmdCancel_Click();
        return 0;
    };
    // Cancel leaves the book unchanged.
    map.EditClipBook();
    EXPECT_EQ(map.ClipBook, kept) << "Cancel leaves the book";
}

TEST_F(MapWindowTest, GridOpensOnSelectZeroAndTheMapStays)
{
    map.AddBox("Orders");
    map.CurBox = 1;
    map.Links();
    const int links = map.LinkTable().LinkCount();
    QString statement, title;
    script->onForm = [&](QWidget *w) {
        if (auto *g = qobject_cast<frmGrid *>(w)) {
            title = g->windowTitle();
            // Runs the grid's timer step at once, so its source is loaded inside the modal script.
            g->ucGrids[0]->tmr_Timer();
            statement = g->ucGrids[0]->LastSource();
        }
        return 0;
    };
    QTest::mouseClick(map.Button("Show DB Grid")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(title, "ResultSet");
    // The grid opens with "Select 0", and the map keeps its boxes and links.
    EXPECT_EQ(statement, "Select 0");
    EXPECT_EQ(map.LinkTable().LinkCount(), links);
    EXPECT_GT(map.TableBoxCount(), 1);
}

TEST_F(MapWindowTest, SwitchReopensTheOtherKind)
{
    QList<bool> kinds;
    QStringList captions, firstItems;
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmMap *>(w);
        if (!f)
            return 0;
        kinds << f->ProcMode;
        captions << f->Button("Switch Tables")->Caption();
        firstItems << f->KindCombo()->currentText();
        EXPECT_EQ(f->Button("Select")->isHidden(), f->ProcMode) << "no query builder for procedures";
        EXPECT_TRUE(f->Button("Open")->isHidden()) << "no map file";
        // At the first showing, a box is added and the switch is clicked from the panel: the map
        // empties and reopens for procedures, and the button and combo captions follow the kind.
        if (kinds.size() == 1) {
            f->AddBox("Orders");
            f->ShowMorePanel();
            // The caption is matched as spelled, "Swith".
            QTest::mouseClick(f->Button("Swith Procedures")->surface(), Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_EQ(f->TableBoxCount(), 0);
        }
        return 0;
    };
    EXPECT_EQ(send(a, "MAP:Table=Orders"), "OK");
    EXPECT_EQ(kinds, QList<bool>({false, true}));
    EXPECT_EQ(captions, QStringList({"Swith Procedures", "Swith Tables"}));
    EXPECT_EQ(firstItems, QStringList({"Tables", "Procedures"}));
}

TEST_F(MapWindowTest, OpenAndAliasesFollowTheMapFile)
{
    const QString dir = ProgramFolder::path();
    // The check page lies beside the map file, with Chk in its name; its section 7 entries are
    // split at commas into CRLF lines.
    writeFile(dir + "/SalesChk.txt", "::1.\r\nx\r\n::7.\r\nAliases\r\no Orders,c Customers\r\nd Details\r\n::8.\r\n");
    bool openShown = false;
    script->onForm = [&](QWidget *w) {
        if (auto *f = qobject_cast<frmMap *>(w))
            openShown = !f->Button("Open")->isHidden();
        return 0;
    };
    EXPECT_EQ(send(a, "MAP:Table,FILE=" + dir + "/SalesMap.txt"), "OK");
    EXPECT_TRUE(openShown);
    EXPECT_EQ(MapWindow().TableAliases, "o Orders\r\nc Customers\r\nd Details\r\n");
    // A map file name of one character hides Open and clears the aliases.
    EXPECT_EQ(send(a, "MAP:Table,FILE=x"), "OK");
    EXPECT_FALSE(openShown) << "a map file of one character";
    EXPECT_EQ(MapWindow().TableAliases, "");
}

TEST_F(MapWindowTest, NameListsForTheCodeChooser)
{
    // Fills TableNames and ProcNames as CRLF-ended lists; afterwards no override cursor may
    // remain.
    map.LoadNameLists();
    const QStringList tables = map.TableNames.split("\r\n", Qt::SkipEmptyParts);
    EXPECT_TRUE(tables.contains("Orders"));
    EXPECT_TRUE(map.TableNames.endsWith("\r\n"));
    const QStringList procs = map.ProcNames.split("\r\n", Qt::SkipEmptyParts);
    EXPECT_TRUE(procs.contains("spPlaceOrder"));
    EXPECT_FALSE(procs.contains("Orders"));
    EXPECT_FALSE(tables.contains("spPlaceOrder"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";

    // The views come after the tables.
    clsAction b;
    ASSERT_FALSE(send(b, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")).startsWith("Error"));
    const QString views = send(b, "TABLES:VIEW");
    const QString first = views.left(views.indexOf("|"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(tables.indexOf(first), tables.indexOf("Orders"));
}

TEST_F(MapWindowTest, InPlaceEditorHandsItsTextBack)
{
    map.resize(1000, 700);
    map.show();
    map.activateWindow();
    QApplication::processEvents();
    QList<std::tuple<int, QString, QString>> done;
    map.ParamTextDone = [&](int k, const QString &text, const QString &tip) { done.append({k, text, tip}); };
    ucEditor *ed = map.Editor();
    ASSERT_TRUE(ed->isHidden());
    ed->setGeometry(5, 5, map.Surface()->width() - 20, 130);
    // The Tag holds the number passed back as k.
    ed->setProperty("Tag", "2");
    ed->Text(" AND a=@a");
    ed->show();
    ed->Surface()->setFocus();
    QApplication::processEvents();

    // The query builder's Esc leaves one key press to drop.
    map.SkipKeyPress = true;
    QTest::keyClick(ed->Surface(), Qt::Key_End);
    QTest::keyClicks(ed->Surface(), "zy");
    EXPECT_FALSE(map.SkipKeyPress);
    EXPECT_EQ(ed->Text(), " AND a=@ay\r\n");

    // Resizing the window widens the open editor with the surface.
    map.resize(1200, 700);
    QApplication::processEvents();
    // After a resize, the open editor keeps the surface width less 13.
    EXPECT_EQ(ed->width(), map.Surface()->width() - 13);

    // Another window taking the focus (the code chooser) leaves it open; the focus moving on in the map hands
    // the text back.
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &other);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(done.isEmpty());
    other.hide();
    map.activateWindow();
    QApplication::processEvents();
    // A click on the surface moves the focus within the map: the editor hides and calls
    // ParamTextDone once with its tag, its text and a tip in which the line break shows as two
    // blanks.
    QTest::mouseClick(map.Surface(), Qt::LeftButton, {}, QPoint(600, 500));
    QApplication::processEvents();
    EXPECT_TRUE(ed->isHidden());
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.at(0), std::make_tuple(2, QString(" AND a=@ay\r\n"), QString(" AND a=@ay  ")));
    map.hide();
}

TEST_F(MapWindowTest, SnapshotScenes)
{
    modal::setHandler(nullptr);
    const auto count = [](const QImage &img, const QColor &c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    };
    // Each named scene builds a ready window; the link scene must show more than 10 pixels of each
    // link colour.
    std::unique_ptr<QWidget> links(scenes::build("virmont-map"));
    ASSERT_TRUE(links);
    links->show();
    QApplication::processEvents();
    const QImage shot = links->grab().toImage();
    for (const QColor &c : {kLinkRed, kLinkGreen, kLinkYellow})
        EXPECT_GT(count(shot, c), 10) << c.name().toStdString();

    std::unique_ptr<QWidget> pick(scenes::build("virmont-map-pick"));
    ASSERT_TRUE(pick);
    EXPECT_TRUE(static_cast<frmMap *>(pick.get())->PickList()->isVisible());
    std::unique_ptr<QWidget> panel(scenes::build("virmont-map-panel"));
    ASSERT_TRUE(panel);
    auto *m = static_cast<frmMap *>(panel.get());
    EXPECT_TRUE(m->MorePanel()->isVisible());
    const QRect area = m->MorePanel()->geometry();
    const QImage withPanel = m->grab(area).toImage();
    m->MorePanel()->hide();
    // Hiding the panel changes those pixels, so the panel was painted over the map.
    EXPECT_NE(withPanel, m->grab(area).toImage()) << "the panel is drawn over the map";
}
