// The background style box, the colour palette and pick, and the favourites chooser's lists, hits and file.
#include "platform/forms/PictureBox.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/BackStyle.h"
#include "viewer/authoring/DecorateActions.h"
#include "platform/modal/Modal.h"
#include "viewer/tests/RecordingRenderer.h"
#include "viewer/authoring/Favourites.h"
#include "viewer/render/RenderMath.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::authoring;
using testsupport::readFile;
using testsupport::writeFile;

namespace {
// CRLF is the line break in every favourites text and script line here, so the expected strings
// are built by crlf() from plain "\n" literals.
const QString CRLF = QStringLiteral("\r\n");
QString crlf(QString s)
{
    return s.replace(QLatin1Char('\n'), CRLF);
}
// C1 to C4 are the leading marks of a chosen entry. The tests pair 1 with back colours, 2 with
// back pictures, 3 with text colours and 4 with frames.
const QChar C1(1), C2(2), C3(3), C4(4);
} // namespace

TEST(BackStyle, SplitAndSpecs)
{
    struct Case {
        qint64 colour;
        int r, g, b;
    };
    // Each case gives a colour number and its expected red, green and blue. 255 is all red, 65280
    // (255 × 256) is all green and 16711680 (255 × 65536) is all blue. The last case checks that a
    // value with the top bit set still splits as listed.
    for (const Case &c : {Case{255, 255, 0, 0}, Case{65280, 0, 255, 0}, Case{16711680, 0, 0, 255}, Case{0, 0, 0, 0},
                          Case{qint64(0x8000000F), 0x0F, 0x00, 0x80}}) {
        // Starting each part at -1 shows that SplitRGB sets all three, even when the value is 0.
        qint32 r = -1, g = -1, b = -1;
        render::SplitRGB(qint32(c.colour), r, g, b);
        EXPECT_EQ(QList<int>({r, g, b}), QList<int>({c.r, c.g, c.b})) << c.colour;
    }
    // With a style above 0, PickSpec builds the gradient form "(F colour|0|0|style)". Style 0
    // gives the bare colour number.
    EXPECT_EQ(PickSpec(255, 3), QStringLiteral("(F255|0|0|3)"));
    EXPECT_EQ(PickSpec(255, 0), QStringLiteral("255"));
    // GetBackColorText reads the colour back from a gradient in either letter case:
    // "(f0|128|0|4+)" gives 0 + 128 × 256 = 32768. An empty spec stays empty and a picture path
    // passes through unchanged.
    EXPECT_EQ(GetBackColorText(QStringLiteral("(F255|0|0|3)")), QStringLiteral("255"));
    EXPECT_EQ(GetBackColorText(QStringLiteral("(f0|128|0|4+)")), QStringLiteral("32768"));
    EXPECT_EQ(GetBackColorText(QString()), QString());
    EXPECT_EQ(GetBackColorText(QStringLiteral("\\Blue.jpg")), QStringLiteral("\\Blue.jpg"));
    // On a gradient, StyleSpec keeps the three colour fields and sets the new style with no "+",
    // even when the old style had one. On a plain colour it builds a gradient marked with "+". A
    // picture path or style 10 gives an empty string.
    EXPECT_EQ(StyleSpec(QStringLiteral("(F1|2|3|7)"), 4), QStringLiteral("(F1|2|3|4)"));
    EXPECT_EQ(StyleSpec(QStringLiteral("(F1|2|3|7+)"), 4), QStringLiteral("(F1|2|3|4)"));
    EXPECT_EQ(StyleSpec(QStringLiteral("255"), 4), QStringLiteral("(F255|0|0|4+)"));
    EXPECT_EQ(StyleSpec(QStringLiteral("4"), 1), QStringLiteral("(F128|0|0|1+)"));
    EXPECT_EQ(StyleSpec(QStringLiteral("\\Blue.jpg"), 4), QString());
    EXPECT_EQ(StyleSpec(QStringLiteral("255"), 10), QString());
    // XRateAnswer accepts a comma as the decimal mark ("1,5" gives 1.5), turns 0.05 into 1, and
    // keeps the current rate when the answer is empty.
    EXPECT_DOUBLE_EQ(XRateAnswer(QStringLiteral("0.05"), 1.3), 1);
    EXPECT_DOUBLE_EQ(XRateAnswer(QStringLiteral("1,5"), 1), 1.5);
    EXPECT_DOUBLE_EQ(XRateAnswer(QString(), 1.3), 1.3);
    // BlackWhiteAnswer takes a single letter only: "y" gives "Y" and any other letter gives "N". A
    // longer or empty answer gives an empty result, which StyleBoxChoice below treats as no
    // change.
    EXPECT_EQ(BlackWhiteAnswer(QStringLiteral("y")), QStringLiteral("Y"));
    EXPECT_EQ(BlackWhiteAnswer(QStringLiteral("x")), QStringLiteral("N"));
    EXPECT_EQ(BlackWhiteAnswer(QStringLiteral("yes")), QString());
    EXPECT_EQ(BlackWhiteAnswer(QString()), QString());
    EXPECT_EQ(StyleItem(11), QStringLiteral("Bl & Wh"));
}

TEST(BackStyle, PaletteHits)
{
    // pic5 is 4000 x 1800: cells 730 wide.
    struct Case {
        double x, y;
        const char *tag;
        PaletteHit::Kind kind;
        int index;
    };
    // Style swatches lie in two rows of five, indexes 0 to 4 and 5 to 9, and x 3820 still counts
    // as the fifth column. Standard colours sit in a column at x 3900 with rows 115 high: y 100
    // gives row 0 (colour 1), y 1700 gives row 14 (colour 15), and y 1740 gives row 15, past the
    // last colour, so None. A tag of "0" gives no hit anywhere.
    const Case cases[] = {
        {100, 100, "255", PaletteHit::Style, 0},   {900, 100, "255", PaletteHit::Style, 1},
        {3700, 100, "255", PaletteHit::Style, 4},  {3820, 100, "255", PaletteHit::Style, 4},
        {100, 1000, "255", PaletteHit::Style, 5},  {3500, 1000, "255", PaletteHit::Style, 9},
        {3900, 100, "255", PaletteHit::Colour, 1}, {3900, 1700, "255", PaletteHit::Colour, 15},
        {3900, 1740, "255", PaletteHit::None, 0},  {50, 100, "255", PaletteHit::None, 0},
        {100, 100, "0", PaletteHit::None, 0},
    };
    for (const Case &c : cases) {
        const PaletteHit h = PaletteHitAt(c.x, c.y, 4000, 1800, QString::fromUtf8(c.tag));
        EXPECT_EQ(h.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(h.index, c.index) << c.x << "," << c.y;
    }
}

TEST(BackStyle, PaletteDrawnAndPickedFromThePicture)
{
    ViewerState s;
    forms::PictureBox pic5;
    // The box is 4000 by 1800 divided by 15, so points up to 4000 by 1800, the size PaletteHitAt
    // is tested with, land inside it.
    pic5.resize(4000 / 15, 1800 / 15);
    pic5.setBackColor(forms::vbWhite);
    // With colour 0 nothing is drawn and the box keeps its white background.
    EXPECT_EQ(DrawColourPalette(s, pic5, 0), QStringLiteral("0"));
    EXPECT_EQ(pic5.Point(300, 300), forms::vbWhite);
    EXPECT_EQ(DrawColourPalette(s, pic5, 255), QStringLiteral("255"));
    EXPECT_EQ(pic5.Point(300, 300), forms::Color(255));                  // the colour box
    // Colour rows are 115 high, so the 15th standard colour is sampled at 14 × 115 + 50.
    EXPECT_EQ(pic5.Point(3900, 50), forms::QBColor(1));                  // standard colours at the right
    EXPECT_EQ(pic5.Point(3900, 14 * 115 + 50), forms::QBColor(15));
    EXPECT_NE(pic5.Point(1300, 1300), forms::vbWhite);                   // a style swatch was filled

    forms::PictureBox pic;
    pic.resize(100, 100);
    pic.setBackColor(forms::RGB(10, 20, 30));
    pic.Cls();
    // Fills the square from 600 to 900 in both directions with one colour, set against a different
    // background.
    pic.Line(600, 600, 900, 900, forms::RGB(200, 100, 50), true, true);
    bool ok = false;
    // PickColour returns the colour under the point and sets ok. PickSpec with style 0 then turns
    // that colour into the plain number.
    EXPECT_EQ(PickColour(pic, 750, 750, ok), forms::RGB(200, 100, 50));
    EXPECT_TRUE(ok);
    EXPECT_EQ(PickSpec(qint32(PickColour(pic, 750, 750, ok)), 0), QString::number(forms::RGB(200, 100, 50)));
    // At x 20 no colour is picked and ok is cleared.
    PickColour(pic, 20, 750, ok);
    EXPECT_FALSE(ok);
}

TEST(Favourites, BlocksFileAndStart)
{
    // Header matching ignores case. Each entry loses its leading spaces but keeps its trailing
    // ones, and empty lines are dropped.
    EXPECT_EQ(GetFavBlock(crlf(QStringLiteral("backcolor{\n 255\n\n128 \n}\n")), QStringLiteral("BackColor{")),
              crlf(QStringLiteral("255\n128 \n")));
    // A block without its closing "}" gives an empty string, and so do an empty block and a text
    // without the header.
    EXPECT_EQ(GetFavBlock(crlf(QStringLiteral("BackColor{\n255\n")), QStringLiteral("BackColor{")), QString());
    EXPECT_EQ(GetFavBlock(crlf(QStringLiteral("BackColor{\n}\n")), QStringLiteral("BackColor{")), QString());
    EXPECT_EQ(GetFavBlock(QStringLiteral("junk \xff"), QStringLiteral("Baget{")), QString());

    // A fresh folder is used, so the favourites file does not exist yet.
    const QString file = testsupport::freshFolder(QStringLiteral("fav")) + QStringLiteral("/FavourProp.txt");
    // Missing file: empty lists, the page's fields are not read.
    FavStart st = StartFavourites(FavInputPage(QStringLiteral("255"), 2, 0, QStringLiteral("\\!Oak.jpg")), file);
    EXPECT_TRUE(st.lists.backColor.isEmpty());
    EXPECT_TRUE(st.lists.curBackColor.isEmpty());

    writeFile(file, "BackColor{\r\n255\r\n}\r\n");
    // FavInputPage takes the page's back spec, text colour number and frame spec. The frame
    // "\\!Oak.jpg,1.05" is kept as the bare name "Oak.jpg".
    st = StartFavourites(FavInputPage(QStringLiteral("4"), 15, 0, QStringLiteral("\\!Oak.jpg,1.05")), file);
    EXPECT_EQ(st.lists.backColor, crlf(QStringLiteral("255\n")));
    // FavChoice puts the list's mark in front of the chosen entry, which is numbered from 1.
    EXPECT_EQ(FavChoice(FavList::BackColor, st.lists.backColor, 1), QString(C1) + QStringLiteral("255"));
    EXPECT_EQ(st.lists.curBaget, QStringLiteral("Oak.jpg"));
    EXPECT_TRUE(st.offerSave);
    // Saving colour 4 stores dark red 128 at the top of its block.
    FavSaveCurrent(FavList::BackColor, st.lists);
    QString error;
    ASSERT_TRUE(WriteFavourites(file, st.lists, &error)) << error.toStdString();
    // The file gets all four blocks, in this order and with CRLF breaks, even when three of them
    // are empty.
    EXPECT_EQ(readFile(file), QByteArray("BackColor{\r\n128\r\n255\r\n}\r\nBackPicture{\r\n}\r\nTextColor{\r\n}\r\n"
                                         "Baget{\r\n}\r\n"));
    FavLists back;
    ASSERT_TRUE(ReadFavourites(file, back));
    EXPECT_EQ(back.backColor, crlf(QStringLiteral("128\n255\n")));

    // "Prev...": recent values come before the saved favourites of the same list; pictures move to theirs.
    const QString one(C1);
    // The recent values are C1-separated sections. "65280" joins the front of the colour list.
    // "\\Blue.jpg", found beside it, moves to the picture list ahead of "(0|0|1|1|1)". Each list
    // keeps its saved entries after the recent ones.
    const QString prev = crlf(QStringLiteral("(0|0|1|1|1)\n")) + one + crlf(QStringLiteral("65280\n\\Blue.jpg\n")) + one +
                         crlf(QStringLiteral("0,15\n")) + one + QStringLiteral("0") + one +
                         crlf(QStringLiteral("Gold.jpg\n")) + one;
    st = StartFavourites(prev, file);
    EXPECT_EQ(st.lists.backColor, crlf(QStringLiteral("65280\n128\n255\n")));
    EXPECT_EQ(st.lists.backPicture, crlf(QStringLiteral("\\Blue.jpg\n(0|0|1|1|1)\n")));
    EXPECT_EQ(st.lists.textColor, crlf(QStringLiteral("0,15\n")));
    EXPECT_EQ(st.lists.baget, crlf(QStringLiteral("Gold.jpg\n")));

    // Entries with "}" never reach the file, where they would end their block.
    st.lists.baget = crlf(QStringLiteral("Bad}.jpg\nGood.jpg\n"));
    // "Bad}.jpg" is dropped on writing, and the other lists come back unchanged.
    ASSERT_TRUE(WriteFavourites(file, st.lists));
    ASSERT_TRUE(ReadFavourites(file, back));
    EXPECT_EQ(back.baget, crlf(QStringLiteral("Good.jpg\n")));
    EXPECT_EQ(back.textColor, crlf(QStringLiteral("0,15\n")));
}

TEST(Favourites, FramesPicturesAndHits)
{
    const QString none = testsupport::freshFolder(QStringLiteral("fav")) + QStringLiteral("/FavourProp.txt");
    // Each well-formed Baget.ini line gives a frame name without its backslash and sides. "broken
    // line" is skipped, and the samples 0 to 9 follow the named frames.
    FavStart st = StartFavourites(
        FavInputFrames(crlf(QStringLiteral("\\Oak.jpg{0.1,0.1,0.1,0.1}\nbroken line\n\\Gold.jpg{1,1,1,1}"))), none);
    // Frames were given, so only the frame list is shown.
    EXPECT_EQ(st.shown, FavList::Baget);
    EXPECT_TRUE(st.onlyShown);
    EXPECT_EQ(st.lists.baget, crlf(QStringLiteral("Oak.jpg\nGold.jpg\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n")));
    // The point (100, 100) lies in the first sample, which is hit 1, "Oak.jpg".
    EXPECT_EQ(FavChoice(FavList::Baget, st.lists.baget, FavHit(FavList::Baget, st.lists.baget, 100, 100)),
              QString(C4) + QStringLiteral("Oak.jpg"));
    // The fifth sample starts the second row.
    int x = 0, y = 0;
    // FavGridCell takes a 0-based sample index. Samples sit four to a row, with rows 1050 apart
    // and the first at y 20, so index 4 opens the second row at (20, 1070).
    FavGridCell(4, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(20, 1070));
    // FavHit numbers samples from 1, so a point inside index 4 gives 5.
    EXPECT_EQ(FavHit(FavList::Baget, st.lists.baget, x + 10, y + 10), 5);
    EXPECT_EQ(FavHit(FavList::Baget, st.lists.baget, 6000, 100), 0);                   // right of the grid
    // Twelve entries fill three rows. y 3250 falls in a fourth row, so nothing is hit.
    EXPECT_EQ(FavHit(FavList::Baget, st.lists.baget, 100, 1050 * 3 + 100), 0); // past the last sample
    EXPECT_EQ(FavHit(FavList::Baget, QString(), 100, 100), 0);
    // CleanBaget drops the leading "\\|" mark and the size factor.
    EXPECT_EQ(CleanBaget(QStringLiteral("\\|Oak.jpg,1.05")), QStringLiteral("Oak.jpg"));

    // A section starting with C3 is taken as a list of picture files and makes the chooser show
    // its file box.
    st = StartFavourites(QString(C3) + crlf(QStringLiteral("a.jpg\nb.jpg\n")), none);
    EXPECT_TRUE(st.fileBox);
    EXPECT_EQ(FavChoice(FavList::BackPicture, st.lists.backPicture, 2), QString(C2) + QStringLiteral("b.jpg"));
    // With index 0 the typed name is used with its spaces trimmed, even when the list is empty.
    EXPECT_EQ(FavChoice(FavList::BackPicture, st.lists.backPicture, 0, QStringLiteral(" \\pic.jpg ")),
              QString(C2) + QStringLiteral("\\pic.jpg"));
    EXPECT_EQ(FavChoice(FavList::BackPicture, QString(), 0, QStringLiteral("\\pic.jpg")),
              QString(C2) + QStringLiteral("\\pic.jpg"));

    // Text colours: rows of 350; empty lines and lines without a pair take no row.
    const QString text = crlf(QStringLiteral("0,15\nnopair\n\n14,1\n"));
    EXPECT_EQ(FavHit(FavList::TextColor, text, 100, 360), 1);
    EXPECT_EQ(FavHit(FavList::TextColor, text, 100, 400), 2);
    EXPECT_EQ(FavChoice(FavList::TextColor, text, 2), QString(C3) + QStringLiteral("14,1"));
    EXPECT_EQ(FavHit(FavList::TextColor, text, 100, 30 + 350 * 2 + 1), 0);
    // A one-entry back colour list gives no hit at y 20.
    EXPECT_EQ(FavHit(FavList::BackColor, crlf(QStringLiteral("255\n")), 100, 20), 0);
}

namespace {
// A design-mode page "\a.jpg" on show, with the line given.
struct DesignPage {
    // The state that the authoring calls read and edit.
    viewer::ViewerState s;
    // Records renderer calls such as "DrawBackground:255", and the pages drawn.
    viewer::testing::RecordingRenderer r{s};
    // Supplies answers to input prompts through inputAnswers, in the order they are pushed.
    modal::ScopedScript script;
    explicit DesignPage(const QString &line)
    {
        s.ShowScript = QStringLiteral("::T\r\n") + line + QStringLiteral("\r\n\\b.jpg\r\n");
        // 6 is the 1-based position just after "::T\r\n", which is 5 characters long, so the page
        // line starts there.
        s.PageLinePos = 6;
        // Points past the page line and its CRLF, at "\\b.jpg".
        s.ScriptPos = 6 + int(line.size()) + 2;
        s.CurLine = QStringLiteral("\\a.jpg");
        // Script writes happen only while design mode is checked.
        s.mnuDesign.Checked = true;
    }
    // The page line is the second CRLF-separated section of the script.
    QString line() const { return s.ShowScript.section(QStringLiteral("\r\n"), 1, 1); }
};
} // namespace

TEST(BackStyle, StyleBoxWritesThePageLine)
{
    DesignPage g(QStringLiteral("\\a.jpg {$back=(F255|0|0|3)}"));
    g.s.BackSpec = QStringLiteral("(F255|0|0|3)");
    StyleBoxChoice(g.s, g.r, 0); // "Color": the gradient's plain colour
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=255}"));
    // The new plain background is also drawn through the renderer.
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("DrawBackground:255")));
    StyleBoxChoice(g.s, g.r, 4); // "B2" on a colour
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=(F255|0|0|4+)}"));
    StyleBoxChoice(g.s, g.r, 8); // a gradient keeps its colour, changes its style
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=(F255|0|0|8)}"));
    // ScriptPos follows the page line's new length, so it still points at "\\b.jpg".
    EXPECT_EQ(g.s.ScriptPos, 6 + int(g.line().size()) + 2);

    // Style 10 asks for the rate. "0.05" becomes 1, as in XRateAnswer, and one page is drawn.
    g.script->inputAnswers.push_back(QStringLiteral("0.05"));
    g.s.XRate = 1.3;
    StyleBoxChoice(g.s, g.r, 10);
    EXPECT_DOUBLE_EQ(g.s.XRate, 1);
    EXPECT_EQ(g.r.pages.size(), 1);
    g.script->inputAnswers.push_back(QStringLiteral("y"));
    // Style 11 writes "{$blkwht=Y}" or "{$blkwht=N}", whichever BlackWhiteAnswer gives.
    StyleBoxChoice(g.s, g.r, 11);
    EXPECT_TRUE(g.line().contains(QStringLiteral("{$blkwht=Y}")));
    g.script->inputAnswers.push_back(QStringLiteral("x"));
    StyleBoxChoice(g.s, g.r, 11);
    EXPECT_TRUE(g.line().contains(QStringLiteral("{$blkwht=N}")));
    // An answer that BlackWhiteAnswer rejects leaves the script as it was.
    g.script->inputAnswers.push_back(QStringLiteral("yes"));
    const QString before = g.s.ShowScript;
    StyleBoxChoice(g.s, g.r, 11);
    EXPECT_EQ(g.s.ShowScript, before);

    // Outside design mode nothing is written.
    g.s.mnuDesign.Checked = false;
    StyleBoxChoice(g.s, g.r, 2);
    EXPECT_EQ(g.s.ShowScript, before);
}

TEST(BackStyle, PickAndPaletteOnThePage)
{
    DesignPage g(QStringLiteral("\\a.jpg"));
    forms::PictureBox pic;
    pic.resize(100, 100);
    // vbRed fills the picture, so a pick anywhere inside it yields 255.
    pic.setBackColor(forms::vbRed);
    pic.Cls();
    g.s.PicMouseX = 20;
    g.s.PicMouseY = 600;
    // At x 20 PickColour finds nothing, so PickBackColor returns false and the line is not
    // touched. The palette and tag pointers may be null.
    EXPECT_FALSE(PickBackColor(g.s, g.r, pic, 3, nullptr, nullptr));
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg"));
    g.s.PicMouseX = 600;
    forms::PictureBox pic5;
    pic5.resize(4000 / 15, 1800 / 15);
    QString tag = QStringLiteral("0");
    // With style 3 the picked 255 becomes "(F255|0|0|3)" in the line, and the tag takes the new
    // colour.
    ASSERT_TRUE(PickBackColor(g.s, g.r, pic, 3, &pic5, &tag));
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=(F255|0|0|3)}"));
    EXPECT_EQ(tag, QStringLiteral("255"));
    // Style 0 writes the plain colour.
    ASSERT_TRUE(PickBackColor(g.s, g.r, pic, 0, nullptr, nullptr));
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=255}"));

    // The standard colour column: the palette for dark blue, the page unchanged until a style is chosen.
    EXPECT_EQ(PaletteClick(g.s, pic5, tag, 3900, 60), -1);
    EXPECT_EQ(tag, QString::number(forms::QBColor(1)));
    EXPECT_EQ(g.s.BackSpec, QString::number(forms::QBColor(1)));
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {$back=255}"));
    // A swatch click returns its style: x 900 is column 1 of the second row, so 5 + 1 = 6.
    EXPECT_EQ(PaletteClick(g.s, pic5, tag, 900, 1000), 6);
}

TEST(Favourites, ChoiceAppliedToThePage)
{
    DesignPage g(QStringLiteral("\\a.jpg {R0.1,0.1,0.8,0.8}"));
    // For kind 4 with a page line on show, FavouriteInput gives only the frame mark.
    EXPECT_EQ(FavouriteInput(g.s, 4), QString(C4));
    g.s.img.Tag.clear();
    // The frame choice is stored as "\\!Oak.jpg" and added as the fifth field of the R group.
    ASSERT_TRUE(ApplyFavouriteChoice(g.s, g.r, QString(C4) + QStringLiteral("Oak.jpg")));
    EXPECT_EQ(g.s.BagetSpec, QStringLiteral("\\!Oak.jpg"));
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {R0.1,0.1,0.8,0.8,\\!Oak.jpg}"));
    // The size button adds 0.05 to the implied factor 1, giving 1.05.
    BagetSizeButton(g.s, g.r, 0.05);
    EXPECT_EQ(g.line(), QStringLiteral("\\a.jpg {R0.1,0.1,0.8,0.8,\\!Oak.jpg,1.05}"));
    ASSERT_TRUE(ApplyFavouriteChoice(g.s, g.r, QString(C1) + QStringLiteral("255")));
    EXPECT_TRUE(g.line().endsWith(QStringLiteral(" {$back=255}")));
    // A text colour pair sets TextColorNo to its second number, 15, and writes that number into
    // the line.
    ASSERT_TRUE(ApplyFavouriteChoice(g.s, g.r, QString(C3) + QStringLiteral("0,15")));
    EXPECT_EQ(g.s.TextColorNo, 15);
    EXPECT_TRUE(g.line().contains(QStringLiteral("{$Color=15}")));
    // An empty choice, or one without a known leading mark, is refused.
    EXPECT_FALSE(ApplyFavouriteChoice(g.s, g.r, QString()));
    EXPECT_FALSE(ApplyFavouriteChoice(g.s, g.r, QStringLiteral("x1")));
    // No page line on show: kinds 0 to 2 offer nothing.
    g.s.CurLine.clear();
    EXPECT_EQ(FavouriteInput(g.s, 0), QString());
}
