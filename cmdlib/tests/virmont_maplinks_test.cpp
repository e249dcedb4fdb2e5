// The schema map's links without a window: routing cases, arrows, the link table's adding, erasing and
// re-routing, deleting a box's links, colours and the hit test.
#include "cmdlib/MapAliases.h"
#include "cmdlib/MapLinks.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Boxes at x, top, width with their fields; a row's anchor lies 300 below the top plus 200 per row.
struct Box {
    // Measured in twips like the link table: x is the left edge, w the width, and fields are
    // listed in row order from 0.
    double x, top, w;
    QStringList fields;
};

// Owns the boxes the link table looks up; tests change entries after the table is built, and later
// redraws see the new places because each lookup reads this hash again.
struct Boxes {
    QHash<QString, Box> boxes;
    // The lambda keeps this pointer, so the Boxes object must outlive any MapLinkTable built from
    // it.
    MapLinkTable::Locate locate()
    {
        return [this](const QString &title, const QString &item) -> std::optional<FieldPlace> {
            const auto it = boxes.constFind(title);
            // An unknown title or a field the box lacks gives no place; AddLink then returns 0,
            // and RedrawLinks keeps the link's old route.
            if (it == boxes.constEnd() || !it->fields.contains(item))
                return std::nullopt;
            const int row = int(it->fields.indexOf(item));
            // Worked: dbo.Orders at top 0 puts CustomerID, row 1, at 0 + 300 + 200 = 500, the EndY
            // checked in AddEraseRerouteAndDelete.
            return FieldPlace{it->x, it->top + 300 + 200.0 * row, it->w, row};
        };
    }
};

} // namespace

// Each case gives the start box's left and width, the end box's left and width, the two field rows
// and the expected dx; the letter names the placement case.
TEST(MapLinks, RoutingCases)
{
    const struct {
        const char *name;
        double x1, w1, x2, w2;
        int r1, r2;
        double dx;
    } cases[] = {
        {"a: room between the boxes", 300, 1500, 2800, 1500, 0, 0, 2000},
        {"a: rows move the vertical leg", 300, 1500, 2800, 1500, 3, 2, 2030},
        {"b: end box just right of the start", 300, 1500, 1900, 1000, 0, 0, 50 + 1500 + 300 + 1000},
        {"c: the same box", 300, 1500, 300, 1500, 0, 1, -150 + 6},
        {"d: end box left with a gap", 3000, 1000, 300, 1000, 0, 0, -850},
        {"e: overlapping from the left", 1000, 1000, 900, 1000, 0, 0, -250},
        {"halves go to the even neighbour", 0, 1000, 1201, 500, 0, 0, 1100},
        {"halves go to the even neighbour (odd)", 0, 1000, 1203, 500, 0, 0, 1102},
    };
    // Comparison is exact; in case b the vertical leg lands at 300 + 2850 = 3150, beyond the end
    // box's right edge at 1900 + 1000 = 2900.
    for (const auto &c : cases)
        EXPECT_EQ(RouteOffset(c.x1, c.w1, c.x2, c.w2, c.r1, c.r2), c.dx) << c.name;
}

TEST(MapLinks, LegsAndArrows)
{
    // Only the fields the drawing reads are set; the vertical leg stands at StartX + dx = 2300.
    LinkRecord r;
    r.StartX = 300;
    r.StartY = 500;
    r.EndX = 2800;
    r.EndY = 900;
    r.dx = 2000;
    r.EndWidth = 1500;
    LinkLines l = RouteLines(r);
    EXPECT_EQ(l.legs[0], QLineF(300, 500, 2300, 500));
    EXPECT_EQ(l.legs[1], QLineF(2300, 500, 2300, 900));
    EXPECT_EQ(l.legs[2], QLineF(2300, 900, 2800, 900));
    // The head's two strokes start 70 back from the end point, one 30 above it and one 30 below.
    EXPECT_EQ(l.arrow[0], QLineF(2730, 870, 2800, 900)) << "points right at the end box's left edge";
    EXPECT_EQ(l.arrow[1], QLineF(2730, 930, 2800, 900));
    r.dx = 2850; // round the end box: the head sits on its right edge, pointing left
    l = RouteLines(r);
    // The head now sits at EndX + EndWidth = 4300, with its strokes starting 70 further right.
    EXPECT_EQ(l.arrow[0], QLineF(4370, 930, 4300, 900));
    EXPECT_EQ(l.arrow[1], QLineF(4370, 870, 4300, 900));
}

TEST(MapLinks, EndpointsSplitAtTheLastDot)
{
    QString t, f;
    ASSERT_TRUE(SplitEndpoint("dbo.Orders.ID", &t, &f));
    EXPECT_EQ(t, "dbo.Orders");
    EXPECT_EQ(f, "ID");
    // A name with no dot, or with nothing before its only dot, is refused.
    EXPECT_FALSE(SplitEndpoint("Orders", &t, &f));
    EXPECT_FALSE(SplitEndpoint(".Orders", &t, &f));
    EXPECT_TRUE(EndpointOfBox("dbo.Orders.ID", "dbo.Orders"));
    // Box "dbo" would match by prefix alone; splitting at the last dot makes the table part
    // "dbo.Orders".
    EXPECT_FALSE(EndpointOfBox("dbo.Orders.ID", "dbo"));
}

TEST(MapLinks, AddEraseRerouteAndDelete)
{
    Boxes b;
    b.boxes.insert("Customers", {300, 0, 1500, {"CustomerID", "Name"}});
    b.boxes.insert("dbo.Orders", {2800, 0, 1500, {"OrderID", "CustomerID"}});
    b.boxes.insert("dbo", {6000, 0, 1000, {"x"}});
    MapLinkTable t(b.locate());
    EXPECT_EQ(t.AddLink("Customers.CustomerID", "dbo.Orders.CustomerID"), 1);
    // Refused adds return 0 and take no number, so the next accepted link is number 2.
    EXPECT_EQ(t.AddLink("Customers.CustomerID", "dbo.Orders.CustomerID"), 0) << "the same link twice";
    EXPECT_EQ(t.AddLink("Customers.Nope", "dbo.Orders.CustomerID"), 0) << "unknown field";
    EXPECT_EQ(t.AddLink("Nobox.CustomerID", "dbo.Orders.CustomerID"), 0);
    EXPECT_EQ(t.AddLink("Customers", "dbo.Orders.CustomerID"), 0) << "no dot";
    EXPECT_EQ(t.AddLink("dbo.x", "Customers.Name"), 2);
    ASSERT_EQ(t.LinkCount(), 2);
    // Rows 0 and 1 add the same 6 that case c of RoutingCases expects; EndY is the row 1 anchor of
    // dbo.Orders, 500.
    EXPECT_EQ(t.Link(1).dx, 2000 + 6);
    EXPECT_EQ(t.Link(1).EndY, 500);

    // Moving the box: erased, then routed from its new place at the next redraw; the other link keeps its cache.
    t.EraseBoxLinks("dbo.Orders");
    // Erasing only marks the link; it stays in the table with its cached route until RedrawLinks.
    EXPECT_TRUE(t.Link(1).Erased);
    EXPECT_FALSE(t.Link(2).Erased) << "box \"dbo\" is not box \"dbo.Orders\"";
    b.boxes["dbo.Orders"].top = 1000;
    b.boxes["dbo"].top = 5000;
    // Link 1 is re-routed to 1000 + 300 + 200 = 1500, while link 2 keeps StartY 300 although box
    // dbo moved to top 5000.
    t.RedrawLinks();
    EXPECT_FALSE(t.Link(1).Erased);
    EXPECT_EQ(t.Link(1).EndY, 1500);
    EXPECT_EQ(t.Link(2).StartY, 300) << "not dirty: drawn from its cache";

    // A dirty link whose field left the box keeps its old route.
    t.EraseBoxLinks("Customers");
    // CustomerID leaves Customers, so the lookup for link 1's start fails.
    b.boxes["Customers"].fields = {"Name"};
    t.RedrawLinks();
    // The earlier route stays at 300, and the dirty mark is cleared even though no new place was
    // found.
    EXPECT_EQ(t.Link(1).StartY, 300);
    EXPECT_FALSE(t.Link(1).Dirty);

    // Deleting removes links from the table and renumbers them: the surviving link becomes number
    // 1.
    t.DeleteBoxLinks("dbo");
    ASSERT_EQ(t.LinkCount(), 1);
    EXPECT_EQ(t.Link(1).sEnd, "dbo.Orders.CustomerID") << "deleting box dbo leaves the links of dbo.Orders";
    // A number past the end changes nothing.
    t.DeleteLink(5);
    EXPECT_EQ(t.LinkCount(), 1);
    t.DeleteLink(1);
    EXPECT_EQ(t.LinkCount(), 0);
}

TEST(MapLinks, ColoursAndHitTest)
{
    Boxes b;
    b.boxes.insert("A", {300, 0, 1500, {"k"}});
    b.boxes.insert("B", {2800, 0, 1500, {"f"}});
    b.boxes.insert("C", {2800, 2000, 1500, {"f"}});
    MapLinkTable t(b.locate());
    ASSERT_EQ(t.AddLink("A.k", "B.f"), 1);
    ASSERT_EQ(t.AddLink("A.k", "C.f"), 2);
    const QRectF boxB(2800, 0, 1500, 800), boxC(2800, 2000, 1500, 800);
    // With no current box rectangle, an unselected link is red.
    EXPECT_EQ(t.Colour(1, std::nullopt), kLinkRed);
    EXPECT_EQ(t.Colour(1, boxB), kLinkGreen);
    // Link 2's field in C lies at y 2300, outside boxB's 0..800, so a shared left edge is not
    // enough for green.
    EXPECT_EQ(t.Colour(2, boxB), kLinkRed) << "same left edge, rows outside the box";
    EXPECT_EQ(t.Colour(2, boxC), kLinkGreen);
    t.Link(1).Selected = true;
    // Selection beats the green of the current box.
    EXPECT_EQ(t.Colour(1, boxB), kLinkYellow);

    // Both links share the first leg at y 300 (x 300..2300): the earlier one wins the tie.
    const struct {
        double x, y;
        int hit;
    } clicks[] = {
        {1000, 300 - 49, 1}, {1000, 300 - 50, 0}, {1000, 300, 1}, {2310, 1200, 2}, {2600, 2310, 2},
        {2600, 320, 1},      {9000, 9000, 0},
    };
    for (const auto &c : clicks)
        EXPECT_EQ(t.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(MapAliases, CheckPageSection)
{
    const struct {
        const char *map, *page;
    } paths[] = {{"C:\\Drafts\\SalesMap.txt", "C:\\Drafts\\SalesChk.txt"}, {"SalesMap", "SalesChk"}, {"x", "Chk"}};
    for (const auto &p : paths)
        EXPECT_EQ(CheckPagePath(p.map), p.page) << p.map;

    // Sections start at "::n." lines; the first line of section 7 is its caption, and
    // comma-separated entries come back one per CRLF line.
    const QString page = "::1.\r\nfirst\r\n::7.\r\nAliases\r\nCustomers c,Orders o\r\nPayments p\r\n::8.\r\nrest\r\n";
    EXPECT_EQ(LoadAliasSection(page), "Customers c\r\nOrders o\r\nPayments p\r\n") << "the caption line is skipped";
    EXPECT_EQ(LoadAliasSection("::7.\r\nA\r\nx y\r\n::7.\r\nB\r\nlast z\r\n"), "last z\r\n") << "the last section counts";
    // A page with no section 7, or one holding only its caption, gives an empty list.
    EXPECT_EQ(LoadAliasSection("no section"), "");
    EXPECT_EQ(LoadAliasSection("::7.\r\nAliases\r\n"), "");

    // Saving a loaded list keeps the caption once and the sections after it.
    const QString loaded = LoadAliasSection(page);
    const QString saved = WriteAliasSection(page, loaded);
    EXPECT_EQ(saved, "::1.\r\nfirst\r\n::7.\r\nAliases\r\nCustomers c\r\nOrders o\r\nPayments p\r\n::8.\r\nrest\r\n");
    EXPECT_EQ(LoadAliasSection(saved), loaded);
    // Writing the same list again changes nothing, so saving after a load is stable.
    EXPECT_EQ(WriteAliasSection(saved, loaded), saved);
    // An empty section gets the list after its caption and before the next section.
    EXPECT_EQ(WriteAliasSection("::7.\r\nAliases\r\n::8.\r\n", "Sales s\r\n"), "::7.\r\nAliases\r\nSales s\r\n::8.\r\n");
    // A page without section 7 is returned unchanged; no section is added.
    EXPECT_EQ(WriteAliasSection("no section", "a b\r\n"), "no section");
}

TEST(MapAliases, SyncReadsAndWritesThePage)
{
    QTemporaryDir dir;
    const QString map = dir.filePath("SalesMap.txt");
    // With no check page on disk, reading and writing both return empty, and writing creates no
    // file.
    EXPECT_EQ(SyncAliasSection(map, QString()), "") << "no check page";
    EXPECT_EQ(SyncAliasSection(map, "a b\r\n"), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("SalesChk.txt"))) << "writing makes no page";
    QFile f(dir.filePath("SalesChk.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("::7.\r\nAliases\r\nOrders o\r\n::8.\r\nx\r\n");
    f.close();
    EXPECT_EQ(SyncAliasSection(map, QString()), "Orders o\r\n");
    // Writing returns the list now stored; the non-ASCII entry survives, as the UTF-8 read further
    // down shows.
    EXPECT_EQ(SyncAliasSection(map, "Orders o\r\nЗаказы з\r\n"), "Orders o\r\nЗаказы з\r\n");
    EXPECT_EQ(SyncAliasSection(map, QString()), "Orders o\r\nЗаказы з\r\n");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "::7.\r\nAliases\r\nOrders o\r\nЗаказы з\r\n::8.\r\nx\r\n");
}
