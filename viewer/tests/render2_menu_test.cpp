// Menu pages: item lines, row heights, the rows drawn with their pictures and captions, and the hot spots.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/MenuPage.h"
#include "viewer/render/PageSurfaces.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

// Tests the menu page code, from reading one menu line up to drawing whole pages. The table-driven
// test pins down how a line splits into path, label and caption, the row height for a given box
// and item count, and the hot spot text. The fixture draws pages into a 640 x 480 box, 15 twips
// per pixel, with pictures read from a temporary folder. The drawing tests check the rows and
// captions by sampling pixels, and the row positions through the "label|top|width|height" records
// that DrawMenuPage appends to MenuList.
TEST(MenuPage, ItemLines)
{
    // Each case is a raw menu line and the valid flag, path, label and caption expected from it.
    struct Case {
        const char *line;
        bool valid;
        const char *path, *label, *caption;
    } cases[] = {
        {"\\pics\\a.jpg, Start ,The first part", true, "\\pics\\a.jpg", "Start", "The first part"},
        {"a.jpg,Just a caption", true, "a.jpg", "a.jpg", "Just a caption"},
        {" a.jpg , x, Label ,Cap", true, "a.jpg", "Label", "Cap"},
        {"no comma here", false, "", "", ""},
        {",,", true, "", "", ""},
    };
    // With two fields the label falls back to the path. With four, the last two fields give label
    // and caption. Fields are trimmed, and a line with no comma is invalid, with every field
    // empty.
    for (const Case &c : cases) {
        const MenuItemLine item = ReadMenuItem(QString::fromLatin1(c.line));
        EXPECT_EQ(item.valid, c.valid) << c.line;
        EXPECT_EQ(item.path, QString::fromLatin1(c.path)) << c.line;
        EXPECT_EQ(item.label, QString::fromLatin1(c.label)) << c.line;
        EXPECT_EQ(item.caption, QString::fromLatin1(c.caption)) << c.line;
    }
    // 1700 with three items and 1200 with eight match the row heights the drawing tests below get
    // with a 7200-twip box and PicBoxHeight 8000.
    EXPECT_DOUBLE_EQ(MenuRowHeight(7200, 6000, 3), 1700);
    EXPECT_DOUBLE_EQ(MenuRowHeight(7200, 8000, 8), 1200);
    EXPECT_DOUBLE_EQ(MenuRowHeight(12000, 8000, 5), 1860);
    EXPECT_EQ(MenuHotSpot(QStringLiteral("Start"), 400, 2400, 1200), QStringLiteral("Start|400|2400|1200\r\n"));
}

namespace {

struct MenuFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QImage wide(200, 100, QImage::Format_RGB32); // 3000 x 1500 twips
        wide.fill(Qt::red);
        ASSERT_TRUE(wide.save(dir.path() + QStringLiteral("/Wide.png")));
        pic.resize(640, 480); // 7200 twips high
        pic.setBackColor(forms::RGB(255, 255, 255));
        pic.setFontName(QStringLiteral("DejaVu Sans"));
        pic.Cls();
        p.pic = &pic;
        // Menu lines name Wide.png relative to this folder.
        s.ShowFolder = dir.path();
        s.PicBoxHeight = 8000;
        s.TextColorNo = 14;
    }
    // Takes twips and divides by 15 to get the pixel.
    QColor px(double x, double y) const { return pic.Image().pixelColor(int(x / 15), int(y / 15)); }
    QTemporaryDir dir;
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
};

} // namespace

TEST_F(MenuFixture, RowsPicturesCaptionsAndHotSpots)
{
    // The line with no comma gives no row. The missing picture still takes a row, and the
    // unterminated fourth item is left unread once three items are drawn.
    s.CurLine = QStringLiteral("Wide.png,One,First item\r\n"
                               "no comma\r\n"
                               "../../\u0416/Gone \U0001F600.png,Two,Missing picture\r\n"
                               "Wide.png,Three,Third\r\n"
                               "Wide.png,Four,not terminated");
    DrawMenuPage(s, p, 3);
    // Rows of 1700 at 400, 2400 and 4400: the 2:1 picture 3400 wide, the missing one a black square.
    EXPECT_EQ(s.MenuList, QStringLiteral("One|400|3400|1700\r\nTwo|2400|1700|1700\r\nThree|4400|3400|1700\r\n"));
    EXPECT_EQ(px(2000, 1000), QColor(255, 0, 0));
    EXPECT_EQ(px(1500, 3000), QColor(0, 0, 0));
    EXPECT_EQ(px(2000, 5000), QColor(255, 0, 0));
    EXPECT_EQ(px(808, 1200), QColor(255, 255, 255)); // the white inner border
    EXPECT_EQ(px(790, 1200), QColor(0, 0, 128));     // the dark blue outer one
    EXPECT_EQ(s.CurLine, QStringLiteral("Wide.png,Four,not terminated"));
    // The captions stand right of the row's picture room.
    bool inked = false;
    // The scan starts at 800 + 1700 * 1.48 + 200 = 3516 twips (pixel 234) and covers the first
    // row, 400 to 2100 twips.
    for (int x = int((800 + 1700 * 1.48 + 200) / 15); x < 640 && !inked; ++x)
        for (int y = 400 / 15; y < 2100 / 15 && !inked; ++y)
            inked = pic.Image().pixelColor(x, y) != QColor(255, 255, 255);
    EXPECT_TRUE(inked);
}

TEST_F(MenuFixture, LongMenusRecordRowsBelowTheBoxWithoutDrawingThem)
{
    // The rows are 1200 high and 1500 apart (a gap of 300), so row six lies at 400 + 5 * 1500 =
    // 7900, past the 7200-twip box.
    for (int i = 1; i <= 8; ++i)
        s.CurLine += QStringLiteral("Wide.png,L%1,Item %1\r\n").arg(i);
    DrawMenuPage(s, p, 8);
    const QStringList rows = s.MenuList.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral("L1|400|2400|1200"));
    EXPECT_EQ(rows[5], QStringLiteral("L6|7900|2400|1200")); // below the box: measured from the header
    EXPECT_EQ(rows[7], QStringLiteral("L8|10900|2400|1200"));
    EXPECT_EQ(pic.Image().size(), QSize(640, 480));
}

TEST_F(MenuFixture, GreyBarsAndShrinkingCaptions)
{
    s.TextFrameNo = 17;
    s.CurLine = QStringLiteral("Wide.png,One,") + QString(400, QLatin1Char('W')) + QStringLiteral("\r\n");
    DrawMenuPage(s, p, 3);
    EXPECT_EQ(s.MenuList, QStringLiteral("One|400|3400|1700\r\n"));
    // With integer division, 320000 / 10530 gives 30.
    EXPECT_EQ(pic.FontSize(), 40 * 8000 / 10530); // back to the nominal size after the item
    const double tx = 800 + 1700 * 1.48 + 200;
    bool grey = false;
    // Colour 17 is expected to lay a grey bar behind the caption, so the column at the caption's
    // start should meet grey within the first row.
    for (int y = 0; y < 2100 / 15 && !grey; ++y)
        grey = pic.Image().pixelColor(int(tx / 15), y) == QColor(128, 128, 128);
    EXPECT_TRUE(grey);
}
