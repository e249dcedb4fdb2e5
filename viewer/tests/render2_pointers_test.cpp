// Pointers read from the notes: blocks and their numbered entries, the pointer line's options, where a pointer
// lands, its place line, the picture a picture pointer shows and the split of a block into steps.
#include "platform/ProgramFolder.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PointerBlocks.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/PointerSource.h"
#include "viewer/render/RenderMath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Runs every test under the German locale, whose decimal separator is a comma, so expectations
// such as 1.5 from "1.5" and the place "10.5,20" show that pointer reading does not follow the
// default locale.
class CommaLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

// Notes and scripts use CR LF line ends, so each test text is written with LF and converted here.
QString crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// One block named Draw1 with three pointer lines; the second pointer's text spans two lines and
// the third line has no options. The tests for entries, lookup and splitting all build on it.
const QString kThree = crlf(QStringLiteral("/\\: Draw1{\n"
                                           "$point (100,200) ($size=16)\n"
                                           "One\n"
                                           "$point (300,400) ($size=16)\n"
                                           "Two\nlines\n"
                                           "$point (500,600)\n"
                                           "Three\n"
                                           "}\n"));

QString bodyOf(const QString &notes, const QString &name)
{
    const BlockSpan b = FindPointerBlock(notes, name);
    return b.found ? notes.mid(b.bodyStart, b.bodyEnd - b.bodyStart) : QStringLiteral("<none>");
}

} // namespace

TEST(PointerBlocks, ReferenceNamesAndBlockLookup)
{
    // The block name is cut at the first comma, so "{Draw1,3}" loses its step delay and keeps its
    // leading brace, while a reference without a comma is returned whole.
    EXPECT_EQ(PointerBlockName(QStringLiteral("{Draw1,3}")), QStringLiteral("{Draw1"));
    EXPECT_EQ(PointerBlockName(QStringLiteral("{Draw1}")), QStringLiteral("{Draw1}"));
    const QString notes = QStringLiteral("text\r\n") + kThree;
    // Lookup ignores a leading or trailing brace, letter case and surrounding spaces. Each form
    // must give the same span: the body starts at the CR LF that ends the header and stops at the
    // closing "}".
    for (const QString ref : {QStringLiteral("{Draw1"), QStringLiteral("{draw1}"), QStringLiteral(" Draw1 ")}) {
        const BlockSpan b = FindPointerBlock(notes, ref);
        ASSERT_TRUE(b.found) << ref.toStdString();
        EXPECT_EQ(b.name.compare(QStringLiteral("Draw1"), Qt::CaseInsensitive), 0);
        EXPECT_TRUE(notes.mid(b.bodyStart).startsWith(QStringLiteral("\r\n$point (100")));
        EXPECT_EQ(notes.mid(b.bodyEnd, 3), QStringLiteral("}\r\n"));
    }
    // A name that matches no header is not found, even when a block with a similar name exists.
    EXPECT_FALSE(FindPointerBlock(notes, QStringLiteral("Draw2")).found);
    // A block without its closing line is not found: nothing is drawn from it.
    EXPECT_FALSE(FindPointerBlock(QStringLiteral("/\\: Draw1{\r\n$point (1,2)\r\nA\r\n}"), QStringLiteral("Draw1")).found);
}

TEST(PointerBlocks, EntriesAreNumberedFromTheSecond)
{
    // The body begins with the CR LF after the header, so the text before the first "$point"
    // becomes entry 1 with an empty line. Each pointer line then opens the next entry, which is
    // why three pointers give four entries.
    const QList<PointerEntry> e = PointerEntries(bodyOf(kThree, QStringLiteral("Draw1")));
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].number, 1);
    EXPECT_TRUE(e[0].line.isEmpty()); // the entry at the first pointer line draws nothing
    EXPECT_EQ(e[1].number, 2);
    EXPECT_EQ(e[1].line, QStringLiteral("$point (100,200) ($size=16)"));
    EXPECT_EQ(e[1].text, QStringLiteral("One\r\n"));
    EXPECT_EQ(e[2].number, 3);
    EXPECT_EQ(e[2].text, QStringLiteral("Two\r\nlines\r\n"));
    EXPECT_EQ(e[3].number, 4);
    EXPECT_EQ(e[3].line, QStringLiteral("$point (500,600)"));
    EXPECT_EQ(e[3].text, QStringLiteral("Three\r\n"));

    // The last line without its CR LF is still read; "$POINT " in any case opens an entry.
    const QList<PointerEntry> f = PointerEntries(QStringLiteral("\r\n$POINT (1,2)\r\nLast  "));
    // The missing line end is added to the last entry, and its trailing spaces are kept.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1].text, QStringLiteral("Last  \r\n"));
}

TEST(PointerBlocks, HugeBlockIsWalkedInLinearTime)
{
    // Builds 20000 pointers with Cyrillic and emoji labels, followed by one 100000-character line.
    // This makes a walk that rescans the body per entry far slower than the 3000 ms bound.
    QString body = QStringLiteral("\r\n");
    for (int i = 0; i < 20000; ++i)
        body += QStringLiteral("$point (%1,%1)\r\nLabel \u0416 \U0001F600\r\n").arg(i);
    body += QString(100000, QLatin1Char('x')) + QStringLiteral("\r\n");
    QElapsedTimer t;
    t.start();
    const QList<PointerEntry> e = PointerEntries(body);
    // The leading empty entry plus 20000 pointers gives 20001 entries.
    EXPECT_EQ(e.size(), 20001);
    // The last entry holds the last label and the long line with its CR LF. Sizes count UTF-16
    // units, so the emoji counts as two.
    EXPECT_EQ(e.last().text.size(), 100000 + 2 + QStringLiteral("Label \u0416 \U0001F600\r\n").size());
    EXPECT_LT(t.elapsed(), 3000);
}

TEST(PointerReading, ScaleFontSize)
{
    // The size is scaled by the second value over 10530. For example, 16 at 5265 is 16 * 5265 /
    // 10530 = 8, and 20 at 21060 gives 40. A value that is no number, or that overflows, falls
    // back to the unscaled 16.
    EXPECT_EQ(ScaleFontSize(QStringLiteral("16"), 10530), 16);
    EXPECT_EQ(ScaleFontSize(QStringLiteral("16"), 5265), 8);
    EXPECT_EQ(ScaleFontSize(QStringLiteral("20"), 21060), 40);
    EXPECT_EQ(ScaleFontSize(QStringLiteral("big"), 10530), 16);
    EXPECT_EQ(ScaleFontSize(QStringLiteral("1e30"), 10530), 16); // overflow
}

TEST(PointerReading, PrefixesAreTakenOffTheCallersText)
{
    // Character 2, then character 1, then "cr:" set printMode, scaledItem and ellipseFrame, and
    // all three are removed from the caller's string.
    QString text = QString(QChar(2)) + QChar(1) + QStringLiteral("cr:Round");
    const PointerPrefix p = TakePointerPrefix(text);
    EXPECT_TRUE(p.printMode);
    EXPECT_TRUE(p.scaledItem);
    EXPECT_TRUE(p.ellipseFrame);
    EXPECT_EQ(text, QStringLiteral("cr:Round"));
    // With 1 before 2, only the 1 is taken and the 2 stays at the front of the text, so a reversed
    // pair is not read as print mode.
    QString plain = QString(QChar(1)) + QChar(2) + QStringLiteral("x"); // only this order is taken
    const PointerPrefix q = TakePointerPrefix(plain);
    EXPECT_FALSE(q.printMode);
    EXPECT_TRUE(q.scaledItem);
    EXPECT_EQ(plain, QString(QChar(2)) + QStringLiteral("x"));
}

TEST(PointerReading, OptionsOfThePointerLine)
{
    // "Sans" is the font the cases expect whenever no usable name is given; 10530 is the value at
    // which ScaleFontSize leaves a size unchanged.
    const PointerContext ctx{QStringLiteral("Sans"), 1.0, 2.0, 10530};
    struct Case {
        const char *line;
        const char *what;
        std::function<void(const PointerSpec &)> check;
    };
    // Each case names its line and checks only the fields it is about; the loop below also checks
    // the text that every case leaves behind.
    const std::vector<Case> cases = {
        {"$point (100,200) ($size=20) ($frame=No) ($bold=T) ($name=) ($italic=f) ($color=9) ($place=N100,100)",
         "editor line",
         [](const PointerSpec &p) {
             EXPECT_TRUE(p.ok);
             EXPECT_EQ(p.fontSize, 20);
             EXPECT_TRUE(p.frameSpec.isEmpty());
             EXPECT_TRUE(p.bold);
             EXPECT_FALSE(p.italic);
             EXPECT_EQ(p.fontName, QStringLiteral("Sans"));
             EXPECT_EQ(p.textColor, PaletteColor(9));
             EXPECT_TRUE(p.placeSpec.isEmpty());
             EXPECT_TRUE(p.scaleFont);
             EXPECT_DOUBLE_EQ(p.x, 100);
             EXPECT_DOUBLE_EQ(p.y, 200);
         }},
        {"$point (1.5 , 2.5) ($name=dEf) ($color=255) ($place=Y10.5,20)", "defaults",
         [](const PointerSpec &p) {
             EXPECT_EQ(p.fontSize, 16);
             EXPECT_EQ(p.fontName, QStringLiteral("Sans"));
             EXPECT_EQ(p.textColor, forms::RGB(255, 0, 0));
             EXPECT_EQ(p.placeSpec, QStringLiteral("10.5,20"));
             EXPECT_DOUBLE_EQ(p.x, 1.5);
             EXPECT_DOUBLE_EQ(p.y, 2.5);
         }},
        {"$point (1,2) ($name=Serif Bold) ($move=Left)", "fly-in frames in 16",
         [](const PointerSpec &p) {
             EXPECT_EQ(p.fontName, QStringLiteral("Serif Bold"));
             EXPECT_EQ(p.moveSpec, QStringLiteral("Left"));
             EXPECT_EQ(p.frameSpec, QStringLiteral("16"));
         }},
        {"$point (1,2) ($frame=4) ($RECT=ab)", "short tiling dropped",
         [](const PointerSpec &p) {
             EXPECT_EQ(p.frameSpec, QStringLiteral("4"));
             EXPECT_TRUE(p.tileSpec.isEmpty());
         }},
        {"$point (10,20,0) ($size=30)", "third coordinate 0: an unscaled label",
         [](const PointerSpec &p) {
             EXPECT_TRUE(p.ok);
             EXPECT_FALSE(p.pictureMode);
             EXPECT_FALSE(p.scaleFont);
             EXPECT_EQ(p.fontSize, 30);
         }},
        {"$point (10,20,100) ($RECT=1,2,3)", "picture pointer",
         [](const PointerSpec &p) {
             EXPECT_TRUE(p.pictureMode);
             EXPECT_DOUBLE_EQ(p.w, 1053);
             EXPECT_EQ(p.tileSpec, QStringLiteral("1,2,3"));
         }},
        {"$point 100,200", "no brackets", [](const PointerSpec &p) { EXPECT_FALSE(p.ok); }},
        {"$point () ($size=9)", "empty coordinates", [](const PointerSpec &p) { EXPECT_FALSE(p.ok); }},
        {"$point (100) ($size=9)", "one coordinate", [](const PointerSpec &p) { EXPECT_FALSE(p.ok); }},
        {"$point (abc,\xd0\x96) ($junk=) ($size=9", "junk reads 0",
         [](const PointerSpec &p) {
             EXPECT_TRUE(p.ok);
             EXPECT_EQ(p.fontSize, 16); // "$size=" without its closing bracket reads empty
             EXPECT_DOUBLE_EQ(p.x, 0);
             EXPECT_DOUBLE_EQ(p.y, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The prefix is taken first, as in drawing, and ReadPointer gets both the stripped text
        // and the prefix.
        QString text = QStringLiteral("Label\r\n\r\n\r\n");
        const PointerPrefix prefix = TakePointerPrefix(text);
        const PointerSpec p = ReadPointer(text, QString::fromUtf8(c.line), prefix, ctx);
        EXPECT_EQ(p.textRest, QStringLiteral("Label\r\n")); // trailing empty lines dropped
        c.check(p);
    }
    // A size or colour that is no number, or a negative colour, ends the pointer.
    for (const char *bad : {"$point (1,2) ($size=big)", "$point (1,2) ($color=red)", "$point (1,2) ($color=-1)"}) {
        QString t = QStringLiteral("x");
        EXPECT_THROW(ReadPointer(t, QString::fromLatin1(bad), TakePointerPrefix(t), ctx), RenderFault) << bad;
    }
    // The print preview scales the size.
    QString scaled = QString(QChar(1)) + QStringLiteral("x");
    const PointerPrefix sp = TakePointerPrefix(scaled);
    EXPECT_EQ(ReadPointer(scaled, QStringLiteral("$point (1,2) ($size=15)"), sp, ctx).fontSize, 30);
}

TEST(PointerReading, ShapeLabels)
{
    // Case: the text after the prefix, whether it is read as an "N*M" shape label, the two
    // numbers, and the text left for the label.
    const PointerContext ctx;
    struct Case {
        QString text;
        bool shape;
        int n, m;
        QString rest;
    } cases[] = {
        {QStringLiteral("CR:3*2\r\n"), true, 3, 2, QStringLiteral("  \r\n")},
        {QStringLiteral("cr:1234*5"), true, 1234, 5, QStringLiteral("  \r\n")},
        {QStringLiteral("CR:12345*2"), false, 0, 0, QStringLiteral("12345*2")}, // "*" is the 6th character
        {QStringLiteral("CR:*2"), false, 0, 0, QStringLiteral("*2")},
        {QStringLiteral("CR:a*2"), false, 0, 0, QStringLiteral("a*2")},
        {QStringLiteral("CR:Oval"), false, 0, 0, QStringLiteral("Oval")},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        const PointerPrefix prefix = TakePointerPrefix(text);
        EXPECT_TRUE(prefix.ellipseFrame);
        const PointerSpec p = ReadPointer(text, QStringLiteral("$point (1,2) ($size=30)"), prefix, ctx);
        EXPECT_EQ(p.shapeLabel, c.shape) << c.text.toStdString();
        EXPECT_EQ(p.shapeN, c.n);
        EXPECT_EQ(p.shapeM, c.m);
        EXPECT_EQ(p.textRest, c.rest);
        EXPECT_EQ(p.fontSize, c.shape ? 4 : 30);
    }
}

TEST(PointerReading, WhereAPointerLands)
{
    const PointerContext ctx;
    // Reads a pointer with an empty prefix, which is what the place tests need.
    auto setting = [&](const char *line) {
        QString t = QStringLiteral("x");
        return ReadPointer(t, QString::fromLatin1(line), TakePointerPrefix(t), ctx);
    };
    // The picture is drawn 8000 twips wide from an image 4000 wide, so pointer coordinates double.
    // For (1000,500): x = 500 + 1000 * 2 = 2500 and y = 300 + 500 * 2 = 1300.
    PointerPlacement page;
    page.picLeft = 500;
    page.picTop = 300;
    page.picWidth = 8000;
    page.picHeight = 6000;
    page.imgWidth = 4000; // painted at twice its natural size
    page.imgHeight = 3000;
    PointerPosition pos = PlacePointer(setting("$point (1000,500)"), {}, page);
    EXPECT_DOUBLE_EQ(pos.x, 2500);
    EXPECT_DOUBLE_EQ(pos.y, 1300);

    // The edge pull works only while the show animates and design mode is off.
    PointerPlacement pulled = page;
    pulled.picLeft = 0;
    pulled.picTop = 0;
    pulled.animate = true;
    pos = PlacePointer(setting("$point (0,0)"), {}, pulled);
    EXPECT_DOUBLE_EQ(pos.x, 30);
    EXPECT_DOUBLE_EQ(pos.y, 10);
    pos = PlacePointer(setting("$point (-150,-150)"), {}, pulled);
    EXPECT_DOUBLE_EQ(pos.x, -300);
    EXPECT_DOUBLE_EQ(pos.y, -300);
    pulled.design = true;
    EXPECT_DOUBLE_EQ(PlacePointer(setting("$point (0,0)"), {}, pulled).x, 0);

    // Without a page line: ten-thousandths of the height of pic, and no pull.
    PointerPlacement none;
    none.noPageLine = true;
    none.animate = true;
    none.canvasHeight = 9000;
    none.picHeightExact = 9000;
    pos = PlacePointer(setting("$point (5000,5000) ($place=Y0,0)"), {}, none);
    EXPECT_DOUBLE_EQ(pos.x, 4500);
    EXPECT_DOUBLE_EQ(pos.y, 4500);
    EXPECT_EQ(pos.placeSpec, QStringLiteral("0,0"));
    EXPECT_DOUBLE_EQ(PlacePointer(setting("$point (0,0)"), {}, none).x, 0);
    // NoPageLine holds for an empty line and for "$MENU", but not for a picture file name.
    EXPECT_TRUE(NoPageLine(QString()));
    EXPECT_TRUE(NoPageLine(QStringLiteral("$MENU")));
    EXPECT_FALSE(NoPageLine(QStringLiteral("Hills.jpg")));

    // The printer page: A4 leaves out the margin.
    PointerPlacement print;
    print.printLayout = true;
    print.printOriginX = 1000;
    print.printOriginY = 2000;
    print.printPointerScale = 2;
    PointerPrefix printer;
    printer.printMode = true;
    pos = PlacePointer(setting("$point (1000,2000)"), printer, print);
    EXPECT_DOUBLE_EQ(pos.x, 500);
    EXPECT_DOUBLE_EQ(pos.y, 500);
    print.paperName = QStringLiteral("A4");
    pos = PlacePointer(setting("$point (1500,2000)"), printer, print);
    EXPECT_DOUBLE_EQ(pos.x, 1000);
    EXPECT_DOUBLE_EQ(pos.y, 0);
    PointerPrefix preview;
    preview.scaledItem = true;
    pos = PlacePointer(setting("$point (1500,2500)"), preview, print);
    EXPECT_DOUBLE_EQ(pos.x, 1000);
    EXPECT_DOUBLE_EQ(pos.y, 1000);

    // Places: within 100 twips both ways the place is dropped; a place without "," is a fault.
    EXPECT_TRUE(PlacePointer(setting("$point (1000,500) ($place=Y1040,540)"), {}, page).placeSpec.isEmpty());
    pos = PlacePointer(setting("$point (1000,500) ($place=Y1100,500)"), {}, page);
    EXPECT_DOUBLE_EQ(pos.placeX, 2700);
    EXPECT_DOUBLE_EQ(pos.placeY, 1300);
    EXPECT_THROW(PlacePointer(setting("$point (1,2) ($place=Y100)"), {}, page), RenderFault);
    // An empty page picture cannot map: the pointer is not drawn.
    PointerPlacement empty = page;
    // An image width of 0 leaves no scale from image to picture, so placing throws instead of
    // dividing by it.
    empty.imgWidth = 0;
    EXPECT_THROW(PlacePointer(setting("$point (1,2)"), {}, empty), RenderFault);

    // Beyond the screen's right edge by more than 200 a page pointer is skipped.
    EXPECT_TRUE(PointerOffScreen(10000, page, 19000));
    EXPECT_FALSE(PointerOffScreen(9000, page, 19000));
    EXPECT_FALSE(PointerOffScreen(10000, none, 19000));
}

TEST(PointerReading, PlaceLines)
{
    // The label's top-left corner is (1000,1000); below it is given a width of 500 and a height of
    // 200, so its right edge is at 1500.
    PointerPosition pos;
    pos.x = 1000;
    pos.y = 1000;
    pos.placeSpec = QStringLiteral("p");
    struct Case {
        double px, py;
        bool framed;
        QList<QLineF> lines;
    } cases[] = {
        // right of the label: to the elbow, then 300 + margin back to the left
        {3000, 500, false, {QLineF(3000, 500, 1800, 1100), QLineF(1800, 1100, 1500, 1100)}},
        {3000, 500, true, {QLineF(3000, 500, 2000, 1200), QLineF(2000, 1200, 1500, 1200)}},
        // left
        {100, 500, false, {QLineF(100, 500, 700, 1100), QLineF(700, 1100, 1000, 1100)}},
        // above, then below or inside
        {1200, 200, false, {QLineF(1200, 200, 1250, 1000)}},
        {1200, 3000, true, {QLineF(1200, 3000, 1350, 1200)}},
    };
    for (const Case &c : cases) {
        pos.placeX = c.px;
        pos.placeY = c.py;
        // The place point is the mark's centre in every case.
        const PlaceMark m = PlaceMarkLines(pos, 500, 200, c.framed, false);
        EXPECT_EQ(m.centre, QPointF(c.px, c.py));
        EXPECT_EQ(m.lines, c.lines) << c.px << "," << c.py;
    }
    // A framed picture pointer keeps a margin of 100.
    pos.placeX = 3000;
    pos.placeY = 500;
    // With the margin of 100 the elbow is at 1500 + 300 + 100 = 1900.
    EXPECT_EQ(PlaceMarkLines(pos, 500, 200, true, true).lines.first().p2(), QPointF(1900, 1150));
    pos.placeSpec.clear();
    // Without a place spec no lines are drawn.
    EXPECT_TRUE(PlaceMarkLines(pos, 500, 200, true, true).lines.isEmpty());
}

TEST(PointerSource, ParseGotoFile)
{
    // A relative name or one starting with a backslash goes under the show folder, while a drive
    // letter or a leading double backslash stays absolute. Backslashes become slashes, CR LF
    // inside the text is removed, the ends are trimmed and a crop after the name is kept.
    const QString show = QStringLiteral("/srv/Show");
    struct Case {
        QString text, path;
    } cases[] = {
        {QStringLiteral("Leaf.jpg"), QStringLiteral("/srv/Show/Leaf.jpg")},
        {QStringLiteral("\\Pics\\Leaf.jpg"), QStringLiteral("/srv/Show/Pics/Leaf.jpg")},
        {QStringLiteral("D:\\Pics\\Leaf.jpg"), QStringLiteral("D:/Pics/Leaf.jpg")},
        {QStringLiteral("\\\\server\\Leaf.jpg"), QStringLiteral("//server/Leaf.jpg")},
        {QStringLiteral(" Le\r\naf.jpg (0.1,0.2,0.5,0.5) \r\n"), QStringLiteral("/srv/Show/Leaf.jpg (0.1,0.2,0.5,0.5)")},
        {QStringLiteral("Pics/\u041b\u0438\u0441\u0442 \U0001F600.jpg"),
         QStringLiteral("/srv/Show/Pics/\u041b\u0438\u0441\u0442 \U0001F600.jpg")},
        {QString(), QStringLiteral("/srv/Show/")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseGotoFile(c.text, show), c.path) << c.text.toStdString();
}

TEST(PointerSource, CropReferenceAndValues)
{
    PictureRef r = SplitPictureRef(QStringLiteral("/srv/Show/Leaf.jpg (0.1,0.2,0.5,0.5)"));
    EXPECT_EQ(r.path, QStringLiteral("/srv/Show/Leaf.jpg"));
    // The crop text starts after " (" and keeps its closing bracket; ReadCropSpec reads past it.
    EXPECT_EQ(r.cropSpec, QStringLiteral("0.1,0.2,0.5,0.5)"));
    EXPECT_FALSE(r.frameHint);
    const auto v = ReadCropSpec(r.cropSpec);
    EXPECT_DOUBLE_EQ(v[0], 0.1);
    EXPECT_DOUBLE_EQ(v[1], 0.2);
    EXPECT_DOUBLE_EQ(v[2], 0.5);
    EXPECT_DOUBLE_EQ(v[3], 0.5);
    // An empty value ends reading, so later fields keep 0. Of six values, the first four are read.
    const auto partial = ReadCropSpec(QStringLiteral("0.3,,0.5)"));
    EXPECT_DOUBLE_EQ(partial[0], 0.3);
    EXPECT_DOUBLE_EQ(partial[2], 0.0); // reading stops at the empty value
    const auto many = ReadCropSpec(QStringLiteral("1,2,3,4,5,6)"));
    EXPECT_DOUBLE_EQ(many[3], 4);
    // " {" after the name marks a frame hint and gives no crop, while a name that only starts with
    // "{" is not a hint.
    r = SplitPictureRef(QStringLiteral("/srv/Show/Leaf.jpg {1,2}"));
    EXPECT_TRUE(r.frameHint);
    EXPECT_TRUE(r.cropSpec.isEmpty());
    EXPECT_FALSE(SplitPictureRef(QStringLiteral("{Leaf.jpg")).frameHint);
}

TEST(PointerSource, PictureChoiceCacheAndThumbnails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/Thumbs"));
    // Only the file sizes matter to the choice, so the files hold filler bytes.
    auto file = [](const QString &path, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    };
    file(root + QStringLiteral("/Big.jpg"), 2000000);
    file(root + QStringLiteral("/Thumbs/Big.jpg"), 10);
    file(root + QStringLiteral("/Huge.jpg"), 400000);
    file(root + QStringLiteral("/Small.jpg"), 100000);
    const QString program = root + QStringLiteral("/prog");
    auto ref = [&](const QString &text) { return SplitPictureRef(ParseGotoFile(text, root)); };

    // Shown narrow a big file comes from its thumbnail; shown wide from itself.
    PictureChoice c = ChoosePointerPicture(ref(QStringLiteral("Big.jpg")), QStringLiteral(" "), QString(), 3000, program);
    EXPECT_EQ(c.source, PictureChoice::File);
    EXPECT_EQ(c.path, root + QStringLiteral("/Thumbs/Big.jpg"));
    EXPECT_EQ(c.newTag, QStringLiteral(" "));
    c = ChoosePointerPicture(ref(QStringLiteral("Big.jpg")), QStringLiteral(" "), QString(), 5000, program);
    EXPECT_EQ(c.path, root + QStringLiteral("/Big.jpg"));

    // A big file without thumbnail is cached for the next pointer; a small one is not.
    c = ChoosePointerPicture(ref(QStringLiteral("Huge.jpg")), QStringLiteral(" "), QString(), 3000, program);
    EXPECT_EQ(c.source, PictureChoice::File);
    EXPECT_EQ(c.newTag, root + QStringLiteral("/Huge.jpg"));
    const QString tag = c.newTag;
    c = ChoosePointerPicture(ref(QStringLiteral("huge.JPG")), tag, QString(), 3000, program);
    EXPECT_EQ(c.source, PictureChoice::Cache); // the name is compared in any letter case
    c = ChoosePointerPicture(ref(QStringLiteral("Small.jpg")), tag, QString(), 3000, program);
    EXPECT_EQ(c.source, PictureChoice::File);
    EXPECT_EQ(c.newTag, QStringLiteral(" "));
    // A crop is made every time, never from the cache.
    c = ChoosePointerPicture(ref(QStringLiteral("Huge.jpg (0.1,0.2,0.5,0.5)")), tag, QString(), 3000, program);
    EXPECT_EQ(c.source, PictureChoice::File);
    EXPECT_TRUE(c.crop);
    EXPECT_EQ(c.path, root + QStringLiteral("/Huge.jpg"));

    // The page's own picture is taken from the page.
    c = ChoosePointerPicture(ref(QStringLiteral("Small.jpg")), QStringLiteral(" "), root + QStringLiteral("/SMALL.jpg"),
                             3000, program);
    EXPECT_EQ(c.source, PictureChoice::PagePicture);

    // A missing file, and hostile names, give the stand-by picture.
    for (const QString bad : {QStringLiteral("Gone.jpg"), QStringLiteral("../../../../etc/shadow\u0000.jpg"),
                              QStringLiteral("\U0001F600/../Thumbs")}) {
        c = ChoosePointerPicture(ref(bad), QStringLiteral(" "), QString(), 3000, program);
        EXPECT_EQ(c.source, PictureChoice::File) << bad.toStdString();
        EXPECT_TRUE(c.path.endsWith(QStringLiteral("/BackGrnd/Book.bmp"))) << c.path.toStdString();
        EXPECT_EQ(c.newTag, QStringLiteral(" "));
    }

    // The height keeps the aspect ratio: 4000 * 480 / 640 = 3000. A zero width throws.
    EXPECT_EQ(PointerPictureHeight(4000, 640, 480), 3000);
    EXPECT_THROW(PointerPictureHeight(4000, 0, 0), RenderFault);
}

TEST(PointerSplit, FindRefLine)
{
    // The result is the 1-based start of the reference line, found on the line just above the page
    // line that precedes the position. Leading spaces count as part of that line, and 0 means
    // there is none.
    const QString script = crlf(QStringLiteral("::Title\n  $ref {Draw1}\nHills.jpg\nNext.jpg\n"));
    const int page = script.indexOf(QStringLiteral("Next.jpg")) + 1;
    EXPECT_EQ(FindRefLine(script, page), script.indexOf(QStringLiteral("  $ref")) + 1);
    EXPECT_EQ(FindRefLine(script, script.size() + 1), 0); // the line before Next.jpg is a page line
    // A reference on the first line gives 1, so 0 can only mean there is none.
    const QString first = crlf(QStringLiteral("$REF {A}\nHills.jpg\n"));
    EXPECT_EQ(FindRefLine(first, first.size() + 1), 1);
    EXPECT_EQ(FindRefLine(QStringLiteral("Hills.jpg\r\n"), 12), 0); // one line end only
    EXPECT_EQ(FindRefLine(QString(), 1), 0);
}

namespace {

void splitState(ViewerState &s, const QString &refLine, const QString &notes)
{
    // The script is a title line, the reference line, page line Hills.jpg and then Next.jpg. Both
    // positions are 1-based, as the split expects.
    s.ShowScript = crlf(QStringLiteral("::Title\n")) + refLine + QStringLiteral("\r\nHills.jpg\r\nNext.jpg\r\n");
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("Next.jpg")) + 1;
    s.PageLinePos = s.ShowScript.indexOf(QStringLiteral("Hills.jpg")) + 1;
    s.NotesTail = notes;
    s.SplitPointers = true;
}

void split(ViewerState &s, const QString &name)
{
    // The span is found in the notes tail because the split rewrites that same text.
    SplitPointerBlock(s, FindPointerBlock(s.NotesTail, name));
}

} // namespace

TEST(PointerSplit, ThreePointersBecomeThreeSteps)
{
    ViewerState s;
    // Each new step except the last gets the delay 3, and Draw1's pointers move into Draw1,
    // Draw1_1 and Draw1_2. ScriptPos and PageLinePos move by the length added, so they still point
    // at their lines.
    splitState(s, QStringLiteral("$REF {Draw1}"), kThree);
    split(s, QStringLiteral("Draw1"));
    EXPECT_FALSE(s.SplitPointers);
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("\r\n$REF {Draw1,3+Draw1_1,3+Draw1_2}\r\nHills.jpg")));
    EXPECT_EQ(s.ShowScript.mid(s.PageLinePos - 1, 9), QStringLiteral("Hills.jpg")); // the page line moved with it
    EXPECT_EQ(s.ShowScript.mid(s.ScriptPos - 1), QStringLiteral("Next.jpg\r\n")); // the next line stays
    // Entry 1, the empty text before the first pointer, stays with the first block.
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: Draw1{\n$point (100,200) ($size=16)\nOne\n}\n"
                                               "/\\: Draw1_1{\n$point (300,400) ($size=16)\nTwo\nlines\n}\n"
                                               "/\\: Draw1_2{\n$point (500,600)\nThree\n}\n")));
}

TEST(PointerSplit, OnePointerGetsTheDelayOnly)
{
    // A single pointer needs no new block: only ",3" is added, so ScriptPos moves by 2 and the
    // notes stay as they were.
    const QString one = crlf(QStringLiteral("/\\: Draw1{\n$point (1,2)\nOne\n}\n"));
    ViewerState s;
    splitState(s, QStringLiteral("$REF {Draw1}"), one);
    const int pos = s.ScriptPos;
    split(s, QStringLiteral("Draw1"));
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("$REF {Draw1,3}\r\n")));
    EXPECT_EQ(s.ScriptPos, pos + 2);
    EXPECT_EQ(s.NotesTail, one);
    EXPECT_TRUE(s.ScriptChanged);
}

TEST(PointerSplit, OnlyItsOwnStepIsRewrittenAndNamesAreFree)
{
    // Draw1_1 exists already: the split takes the next free numbers; the other steps of the line stay.
    const QString notes = kThree + crlf(QStringLiteral("/\\: Draw1_1{\n$point (7,7)\nOld\n}\n"
                                                       "/\\: Draw2{\n$point (8,8)\nOther\n}\n"));
    ViewerState s;
    // Draw1 had the delay 2000. Its new steps get 3, and 2000 moves to the last new step, Draw1_3,
    // ahead of the existing Draw1_1, whose body is unchanged.
    splitState(s, QStringLiteral("$REF {Draw2,5+Draw1,2000+Draw1_1}"), notes);
    split(s, QStringLiteral("Draw1"));
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("$REF {Draw2,5+Draw1,3+Draw1_2,3+Draw1_3,2000+Draw1_1}\r\n")));
    EXPECT_EQ(bodyOf(s.NotesTail, QStringLiteral("Draw1_1")), crlf(QStringLiteral("\n$point (7,7)\nOld\n")));
    EXPECT_EQ(bodyOf(s.NotesTail, QStringLiteral("Draw1_2")), crlf(QStringLiteral("\n$point (300,400) ($size=16)\nTwo\nlines\n")));
    EXPECT_EQ(bodyOf(s.NotesTail, QStringLiteral("Draw1_3")), crlf(QStringLiteral("\n$point (500,600)\nThree\n")));
    EXPECT_EQ(bodyOf(s.NotesTail, QStringLiteral("Draw2")), crlf(QStringLiteral("\n$point (8,8)\nOther\n")));

    // A second split of another step keeps every pointer reachable.
    const QString before = s.ShowScript;
    // Draw3 is put first with no delay, and ScriptPos is moved by the 6 characters of "Draw3+".
    // The split then gives "Draw3,3+Draw3_1", where the last step keeps that missing delay.
    s.NotesTail += crlf(QStringLiteral("/\\: Draw3{\n$point (1,1)\nA\n$point (2,2)\nB\n}\n"));
    s.ShowScript.replace(QStringLiteral("{Draw2,5+"), QStringLiteral("{Draw3+Draw2,5+"));
    s.ScriptPos += 6;
    split(s, QStringLiteral("Draw3"));
    EXPECT_TRUE(s.ShowScript.contains(
        QStringLiteral("$REF {Draw3,3+Draw3_1+Draw2,5+Draw1,3+Draw1_2,3+Draw1_3,2000+Draw1_1}\r\n")));
    EXPECT_NE(s.ShowScript, before);
    EXPECT_EQ(s.ShowScript.mid(s.ScriptPos - 1), QStringLiteral("Next.jpg\r\n"));
}

TEST(PointerSplit, NothingChangesWithoutItsReferenceLine)
{
    struct Case {
        QString refLine;
        const char *why;
    } cases[] = {
        {QStringLiteral("Other.jpg"), "no reference line"},
        {QStringLiteral("$REF {Draw9}"), "a line that names another block"},
        {QStringLiteral("$REF Draw1"), "no braces"},
    };
    for (const Case &c : cases) {
        ViewerState s;
        splitState(s, c.refLine, kThree);
        const QString script = s.ShowScript;
        const int pos = s.ScriptPos;
        split(s, QStringLiteral("Draw1"));
        EXPECT_EQ(s.ShowScript, script) << c.why;
        EXPECT_EQ(s.ScriptPos, pos) << c.why;
        EXPECT_EQ(s.NotesTail, kThree) << c.why;
        EXPECT_FALSE(s.ScriptChanged) << c.why;
        EXPECT_FALSE(s.SplitPointers);
    }
}
