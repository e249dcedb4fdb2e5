// Pointer lines and blocks, the picture pointer keys and frame specs in page lines, on the viewer state alone.
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Baget.h"
#include "viewer/authoring/PointerKeys.h"
#include "viewer/authoring/PointerLines.h"
#include "viewer/player/PageOptions.h"
#include "viewer/render/PointerBlocks.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/PointerSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::authoring;
using vb::vbCrLf;

namespace {

QString crlf(QString s)
{
    // Builds the expected texts with CRLF from "\n" literals.
    return s.replace(QLatin1Char('\n'), vbCrLf);
}

PointerPanel textPanel()
{
    // A text pointer panel. "200,5" checks that a comma decimal is written with a point.
    PointerPanel p;
    p.txFree = QStringLiteral("Harbour");
    p.tLeft = QStringLiteral("120.5");
    p.tTop = QStringLiteral("80");
    p.tpLeft = QStringLiteral("200,5");
    p.tpTop = QStringLiteral("90");
    p.tSize = QStringLiteral("14");
    p.fontName = QStringLiteral("Sans");
    p.tCol = QStringLiteral("12");
    return p;
}

// A script whose page line \Hills.jpg was just executed (ScriptPos on the line after it).
void playedTo(ViewerState &s, const QString &script, const QString &pageLine)
{
    s.ShowScript = crlf(script);
    const int at = int(s.ShowScript.indexOf(pageLine));
    ASSERT_GE(at, 0);
    // PageLinePos is the 1-based start of the page line. ScriptPos lies past the line and its
    // 2-character CRLF, at the start of the next line.
    s.PageLinePos = at + 1;
    s.ScriptPos = at + 1 + int(pageLine.size()) + 2;
}

} // namespace

TEST(PointerLine, WrittenInTheEditorsOrder)
{
    PointerPanel p = textPanel();
    // Fields come out in a fixed order. An empty frame colour is written "No", a font equal to the
    // given default is written "def", and "N" before the place means the pointer flag is off.
    EXPECT_EQ(MakePointerLineText(p, QStringLiteral("Sans")),
              QStringLiteral("$point (120.5,80) ($size=14) ($frame=No) ($bold=F) ($name=def) ($italic=F) "
                             "($color=12) ($place=N200.5,90)"));
    p.bold = p.italic = p.pointer = true;
    p.tbCol = QStringLiteral("15");
    p.fontName = QStringLiteral("Serif");
    // Move index 4 is written "Down", and the set pointer flag turns the place mark to "Y".
    p.moveIndex = 4;
    EXPECT_EQ(MakePointerLineText(p, QStringLiteral("Sans")),
              QStringLiteral("$point (120.5,80) ($size=14) ($frame=15) ($bold=T) ($name=Serif) ($italic=T) "
                             "($color=12) ($place=Y200.5,90) ($move=Down)"));
    // A picture pointer: width as third coordinate, size 20, no move even when one is chosen.
    p.pictureForm = true;
    p.moveVisible = false;
    // In picture form tSize holds the width, read with a comma decimal, and the size is fixed at
    // 20. The font is written "def" even though Serif is set.
    p.tSize = QStringLiteral("100,5");
    EXPECT_TRUE(MakePointerLineText(p, QStringLiteral("Sans")).startsWith(
        QStringLiteral("$point (120.5,80,100.5) ($size=20) ($frame=15) ($bold=T) ($name=def)")));
    EXPECT_FALSE(MakePointerLineText(p, QStringLiteral("Sans")).contains(QStringLiteral("$move")));
}

TEST(PointerLine, TextsAndHostileValues)
{
    PointerPanel p = textPanel();
    p.txFree.clear();
    // An empty text is written "<->", so the pointer still has a text line.
    EXPECT_EQ(MakePointerText(p), QStringLiteral("<->") + vbCrLf);
    p.txFree = QStringLiteral("Привет 🙂");
    // Non-Latin letters and emoji pass through unchanged.
    EXPECT_EQ(MakePointerText(p), QStringLiteral("Привет 🙂") + vbCrLf);
    // A ")" or "}" in a value would end it early for every reader: they never reach the line.
    p.fontName = QStringLiteral("Odd) ($color=1}");
    const QString line = MakePointerLineText(p, QStringLiteral("Sans"));
    // Once brackets are turned into braces, GetOptionValue still finds the real colour 12 rather
    // than the injected 1. The bracket counts also stay equal.
    EXPECT_EQ(GetOptionValue(QString(line).replace(u'(', u'{').replace(u')', u'}'), QStringLiteral("$color=")),
              QStringLiteral("12"));
    EXPECT_EQ(line.count(u'('), line.count(u')'));
}

TEST(PointerLine, RoundTripThroughThePanel)
{
    PointerPanel p = textPanel();
    p.bold = p.pointer = true;
    p.tbCol = QStringLiteral("7");
    p.moveIndex = 3;
    p.fontName = QStringLiteral("Serif");
    const QString line = MakePointerLineText(p, QStringLiteral("Sans"));
    PointerPanel q;
    // Chr(1) separates the pointer line from its text. Loading reverses MakePointerLineText,
    // turning "def" back into the given font.
    ASSERT_TRUE(LoadPointerIntoPanel(line + vb::Chr(1) + QStringLiteral("Harbour"), QStringLiteral("Sans"), q));
    EXPECT_EQ(q.txFree, QStringLiteral("Harbour"));
    EXPECT_EQ(q.tLeft, QStringLiteral("120.5"));
    EXPECT_EQ(q.tTop, QStringLiteral("80"));
    EXPECT_EQ(q.tpLeft, QStringLiteral("200.5"));
    EXPECT_EQ(q.tpTop, QStringLiteral("90"));
    EXPECT_EQ(q.tSize, QStringLiteral("14"));
    EXPECT_EQ(q.tbCol, QStringLiteral("7"));
    EXPECT_EQ(q.fontName, QStringLiteral("Serif"));
    EXPECT_TRUE(q.bold);
    EXPECT_FALSE(q.italic);
    EXPECT_TRUE(q.pointer);
    EXPECT_EQ(q.moveIndex, 3);
    EXPECT_FALSE(q.pictureForm);
    // Writing the loaded panel again reproduces the same line.
    EXPECT_EQ(MakePointerLineText(q, QStringLiteral("Sans")), line);
}

TEST(PointerLine, PanelLoadingCases)
{
    struct Case {
        const char *line;
        bool ok;
        bool picture;
        const char *font;
        int move;
        bool pointer;
        const char *tpLeft;
    };
    // "DEFAULT", "def" and an empty name all load the given default font. "Up" is move 3, "Down"
    // is 4 and an unknown word is 0. A place without coordinates falls back to the point's x, and
    // a lowercase "y" sets the pointer flag. A third coordinate means picture form, and missing or
    // unclosed coordinates fail.
    const Case cases[] = {
        {"$point (10,20) ($name=DEFAULT) ($move=Up)", true, false, "PicFont", 3, false, "10"},
        {"$point (10,20) ($name=def) ($move=Down)", true, false, "PicFont", 4, false, "10"},
        {"$point (10,20) ($name=) ($move=Xray)", true, false, "PicFont", 0, false, "10"},
        {"$point (10,20) ($name=Serif) ($place=N)", true, false, "Serif", 0, false, "10"},
        {"$point (10,20) ($place=y5,6)", true, false, "PicFont", 0, true, "5"},
        {"$point (10,20,300) ($size=40)", true, true, "PicFont", 0, false, "10"},
        {"$point ( ) ($size=40)", false, false, "", 0, false, ""},
        {"$point (10,20", false, false, "", 0, false, ""},
        {"$point", false, false, "", 0, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        PointerPanel p;
        const bool ok = LoadPointerIntoPanel(QString::fromUtf8(c.line) + vb::Chr(1) + QStringLiteral("t"),
                                             QStringLiteral("PicFont"), p);
        EXPECT_EQ(ok, c.ok);
        if (!ok)
            continue;
        EXPECT_EQ(p.pictureForm, c.picture);
        EXPECT_EQ(p.fontName, QString::fromUtf8(c.font));
        EXPECT_EQ(p.moveIndex, c.move);
        EXPECT_EQ(p.pointer, c.pointer);
        EXPECT_EQ(p.tpLeft, QString::fromUtf8(c.tpLeft));
    }
    PointerPanel pic;
    ASSERT_TRUE(LoadPointerIntoPanel(QStringLiteral("$point (10,20,300) ($size=40)") + vb::Chr(1) + "x",
                                     QString(), pic));
    // In picture form tSize takes the width, 300, and the move choice is hidden.
    EXPECT_EQ(pic.tSize, QStringLiteral("300")); // the width, not the font size
    EXPECT_FALSE(pic.moveVisible);
    PointerPanel none;
    // Without the Chr(1) separator, loading fails.
    EXPECT_FALSE(LoadPointerIntoPanel(QStringLiteral("$point (10,20)"), QString(), none));
}

TEST(PointerBlock, RefLineFoundOnlyDirectlyBeforeThePage)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n  $ref {Draw2}\n\\Hills.jpg\n\\Sunset.jpg\n"), QStringLiteral("\\Hills.jpg"));
    // The "$ref" line, in any case and with leading spaces, sits right before the page line.
    // FindRefLine returns its 1-based start, 6, just after "::T\r\n".
    EXPECT_EQ(render::FindRefLine(s.ShowScript, s.ScriptPos), 6);
    playedTo(s, QStringLiteral("::T\n$REF {Draw2}\n\\Hills.jpg\n\\Sunset.jpg\n"), QStringLiteral("\\Sunset.jpg"));
    // For "\\Sunset.jpg" the line before is the page line "\\Hills.jpg", so no ref line is found.
    EXPECT_EQ(render::FindRefLine(s.ShowScript, s.ScriptPos), 0);
    // A "$REF" line that is the script's first line is the renderer's too: the editor works on that block.
    playedTo(s, QStringLiteral("$REF {Draw2}\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    EXPECT_EQ(render::FindRefLine(s.ShowScript, s.ScriptPos), 1);
    s.NotesTail = crlf(QStringLiteral("/\\: Draw2{\n}\n"));
    s.PointerHit = crlf(QStringLiteral("$point (1,2)\nHi\n"));
    // Mode 1 adds the pointer in PointerHit just before the block's closing "}".
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: Draw2{\n$point (1,2)\nHi\n}\n")));
    // An empty script and a position past the end both give 0.
    EXPECT_EQ(render::FindRefLine(QString(), 1), 0);
    EXPECT_EQ(render::FindRefLine(QStringLiteral("ab"), 3), 0);
}

TEST(PointerBlock, FirstPointerMakesBlockAndRefLine)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n\\Hills.jpg\n\\Sunset.jpg\n"), QStringLiteral("\\Hills.jpg"));
    s.NotesTail = crlf(QStringLiteral("note about draw1\n"));
    s.PointerHit = crlf(QStringLiteral("$point (1,2) ($size=20)\nHi\n"));
    const int before = s.ScriptPos;
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    // "Draw1" is used in the notes: the new block takes Draw2.
    EXPECT_EQ(s.RefBlock, QStringLiteral("{Draw2}"));
    // The new "$REF" line goes directly before the page line.
    EXPECT_EQ(s.ShowScript, crlf(QStringLiteral("::T\n$REF {Draw2}\n\\Hills.jpg\n\\Sunset.jpg\n")));
    // ScriptPos moves by the inserted text, 2 + 12 = 14 characters, and PageLinePos moves with it.
    EXPECT_EQ(s.ScriptPos, before + int(QStringLiteral("\r\n$REF {Draw2}").size()));
    EXPECT_EQ(vb::Mid(s.ShowScript, s.ScriptPos, 11), QStringLiteral("\\Sunset.jpg"));
    EXPECT_EQ(vb::Mid(s.ShowScript, s.PageLinePos, 10), QStringLiteral("\\Hills.jpg")); // option writes still land there
    // A blank line separates the new block from the notes already there.
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("note about draw1\n\n/\\: Draw2{\n$point (1,2) ($size=20)\nHi\n}\n")));
    EXPECT_EQ(render::FindRefLine(s.ShowScript, s.ScriptPos), 6);

    // A second pointer goes to the same block, at its end.
    s.PointerHit = crlf(QStringLiteral("$point (3,4) ($size=20)\nYo\n"));
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    EXPECT_TRUE(s.NotesTail.endsWith(crlf(QStringLiteral("Hi\n$point (3,4) ($size=20)\nYo\n}\n"))));
    // The second store finds the existing ref line and inserts no other.
    EXPECT_EQ(s.ShowScript.count(QStringLiteral("$REF")), 1);
}

TEST(PointerBlock, PageLineFirstGetsBlockButNoRefLine)
{
    ViewerState s;
    playedTo(s, QStringLiteral("\\Hills.jpg\n\\Sunset.jpg\n"), QStringLiteral("\\Hills.jpg"));
    s.PointerHit = crlf(QStringLiteral("$point (1,2)\nHi\n"));
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    // With the page line first there is no line before it to hold a "$REF", so only the block is
    // made. It is named Draw1 because the notes are empty.
    EXPECT_EQ(s.ShowScript, crlf(QStringLiteral("\\Hills.jpg\n\\Sunset.jpg\n")));
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: Draw1{\n$point (1,2)\nHi\n}\n")));
}

TEST(PointerBlock, ReplaceDeleteAndMixedCaseHeader)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n$REF {draw5,2+Draw6}\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    // The ref line lists several names, and RefBlock already names the one to use.
    s.RefBlock = QStringLiteral("{Draw5}");
    // Header written in another case: found, not duplicated.
    s.NotesTail = crlf(QStringLiteral("/\\: DRAW5{\nlead line\n$point (1,1)\nOne\n$POINT (2,2)\nTwo\nmore two\n"
                                      "$point (3,3)\n}\n/\\: Other{\n}\n"));
    // Entry numbers count the text before the first "$point" as entry 1. Entry 3 is therefore
    // "$POINT (2,2)" together with both of its text lines.
    s.SelPointerNo = 3;
    s.PointerHit = crlf(QStringLiteral("$point (9,9)\nNine\n"));
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: DRAW5{\nlead line\n$point (1,1)\nOne\n$point (9,9)\nNine\n"
                                               "$point (3,3)\n}\n/\\: Other{\n}\n")));
    // The selection is cleared after the store, and the header keeps its case.
    EXPECT_EQ(s.SelPointerNo, 0);
    EXPECT_EQ(s.RefBlock, QStringLiteral("{Draw5}"));

    // The deletion mark drops the pointer and its text lines.
    s.SelPointerNo = 2;
    // A hit of two Chr(2) characters is the deletion mark. Entry 2, "$point (1,1)" with "One", is
    // removed.
    s.PointerHit = QStringLiteral("$point (1,1)") + vbCrLf + vb::Chr(2) + vb::Chr(2) + vbCrLf;
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: DRAW5{\nlead line\n$point (9,9)\nNine\n$point (3,3)\n}\n"
                                               "/\\: Other{\n}\n")));
}

TEST(PointerBlock, EditAllAndBrokenBlocks)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n$REF {B1,3}\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    s.NotesTail = crlf(QStringLiteral("/\\: B1{\n$point (1,1)\nText with } inside\n}\n"));
    QString seen;
    // Mode 0 with a ref line hands the block body to the callback, and returning it unchanged
    // gives Unchanged. The body ends at the "}" line, so a "}" inside the text does not end it.
    EXPECT_EQ(StorePointer(s, 0, [&](const QString &b) { return seen = b; }), StoreResult::Unchanged);
    EXPECT_EQ(seen, crlf(QStringLiteral("$point (1,1)\nText with } inside\n")));
    // Empty lines in the returned body are dropped before it is stored.
    ASSERT_EQ(StorePointer(s, 0, [](const QString &) { return QStringLiteral("$point (5,5)\r\n\r\nFive"); }),
              StoreResult::Stored);
    EXPECT_EQ(s.NotesTail, crlf(QStringLiteral("/\\: B1{\n$point (5,5)\nFive\n}\n")));

    // No "$REF" line and mode 0: a new pointer is asked for; nothing changes.
    ViewerState t;
    playedTo(t, QStringLiteral("::T\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    // Mode 0 without a ref line asks for a new pointer and edits nothing.
    EXPECT_EQ(StorePointer(t, 0), StoreResult::NewPointer);
    EXPECT_TRUE(t.NotesTail.isEmpty());

    // A block without its end is left alone.
    playedTo(s, QStringLiteral("::T\n$REF {B2}\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    s.NotesTail = crlf(QStringLiteral("/\\: B2{\n$point (1,1)\nx"));
    const QString notes = s.NotesTail;
    s.PointerHit = crlf(QStringLiteral("$point (2,2)\ny\n"));
    // The body has no end, so StorePointer reports BadBlock and keeps the notes.
    EXPECT_EQ(StorePointer(s, 1), StoreResult::BadBlock);
    EXPECT_EQ(s.NotesTail, notes);
}

TEST(PointerBlock, HugeNotesStayLinear)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n$REF {Big}\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    QString body;
    for (int i = 0; i < 20000; ++i)
        body += QStringLiteral("$point (%1,1)\r\ntext %1\r\n").arg(i);
    s.NotesTail = QStringLiteral("/\\: Big{\r\n") + body + QStringLiteral("}\r\n");
    // Entry n holds the pointer made with i = n - 2. Entry 19000 therefore replaces "(18998,1)",
    // and the new pointer lands between "text 18997" and "(18999,1)".
    s.SelPointerNo = 19000;
    s.PointerHit = crlf(QStringLiteral("$point (0,0)\nzero\n"));
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    EXPECT_TRUE(s.NotesTail.contains(crlf(QStringLiteral("text 18997\n$point (0,0)\nzero\n$point (18999,1)"))));
}

TEST(PointerPlace, ClickPointInPointerUnits)
{
    PlaceInput in;
    in.mouseX = 1500;
    in.mouseY = 1000;
    in.picLeft = 500;
    in.picTop = 0;
    in.picWidth = 3000;
    in.picHeight = 2000;
    in.imgWidth = 9000;
    in.imgHeight = 6000;
    QString x, y;
    // With a page line, the click offset inside the picture is scaled to the image: (1500 - 500) ×
    // 9000 / 3000 = 3000 and 1000 × 6000 / 2000 = 3000.
    FillPointerPlace(in, x, y);
    EXPECT_EQ(x, QStringLiteral("3000"));
    EXPECT_EQ(y, QStringLiteral("3000"));
    in.pageLine = false;
    in.picBoxHeight = 3000;
    // Without a page line, both coordinates are scaled to a box height of 10000: 1500 × 10000 /
    // 3000 = 5000 and 1000 × 10000 / 3000 = 3333.333, cut to three decimals.
    FillPointerPlace(in, x, y);
    EXPECT_EQ(x, QStringLiteral("5000"));
    EXPECT_EQ(y, QStringLiteral("3333.333"));
    in.pageLine = true;
    in.printLayout = true;
    // On a print layout page, x is the mouse position itself.
    FillPointerPlace(in, x, y);
    EXPECT_EQ(x, QStringLiteral("1500"));

    int left = 0, top = 0;
    // A click at 1000 puts the panel at (6500, 5200), and a click at 6000 moves it left to 100.
    PanelPlace(10000, 8000, 3000, 2000, 1000, left, top);
    EXPECT_EQ(left, 6500);
    EXPECT_EQ(top, 5200);
    PanelPlace(10000, 8000, 3000, 2000, 6000, left, top);
    EXPECT_EQ(left, 100);
    // A drag of 200 is refused and leaves the panel in place, while 260 moves it.
    EXPECT_FALSE(PanelDrag(-200, 0, 10000, 8000, 3000, 2000, left, top));
    EXPECT_TRUE(PanelDrag(-260, 0, 10000, 8000, 3000, 2000, left, top));
    EXPECT_EQ(left, 300);
    EXPECT_TRUE(PanelDrag(10, 300, 10000, 8000, 3000, 2000, left, top));
    EXPECT_EQ(top, 5200);
}

TEST(PointerKeys, CropPanZoomSizeAndPoint)
{
    struct Case {
        const char *text;
        int key, shift;
        const char *size, *left;
        const char *wantText, *wantSize, *wantLeft;
    };
    // A plain path starts the crop at (0|0|1|1|1). Key 39 adds 0.01 to the first field, 38
    // subtracts 0.01 from the second, and key 40 with shift 4 adds 0.01 to the fourth. Key 37 with
    // shift 4 lowers the third field and scales size 100 to 99, while size 20 stays. Key 107
    // lowers the third and fourth fields and 189 raises them, and key 0 turns a comma crop into
    // bar form.
    const Case cases[] = {
        {"\\a.jpg", 39, 0, "100", "0", "\\a.jpg(0.01|0|1|1|1)", "100", "0"},
        {"\\a.jpg", 39, 1, "100", "0", "\\a.jpg(0.01|0|1|1|1)", "100", "0"},
        {"\\a.jpg(0,2,0,1)", 0, 0, "100", "0", "\\a.jpg(0|2|0|1|1)", "100", "0"},
        {"\\a.jpg(0.5|0.5|0.5|0.5|7)", 107, 0, "100", "0", "\\a.jpg(0.5|0.5|0.495|0.495|7)", "100", "0"},
        {"\\a.jpg(0.5|0.5|0.5|0.5)", 189, 0, "100", "0", "\\a.jpg(0.5|0.5|0.505|0.505|1)", "100", "0"},
        {"\\a.jpg", 38, 0, "100", "0", "\\a.jpg(0|-0.01|1|1|1)", "100", "0"},
        {"\\a.jpg", 40, 4, "100", "0", "\\a.jpg(0|0|1|1.01|1)", "100", "0"},
        {"\\a.jpg", 37, 4, "100", "0", "\\a.jpg(0|0|0.99|1|1)", "99", "0"},
        {"\\a.jpg", 37, 4, "20", "0", "\\a.jpg(0|0|0.99|1|1)", "20", "0"},
        {"\\a.jpg", 107, 2, "100", "0", "\\a.jpg", "130", "0"},
        {"\\a.jpg", 187, 4, "100", "0", "\\a.jpg", "200", "0"},
        {"\\a.jpg", 109, 1, "x", "0", "\\a.jpg", "0", "0"},
        {"\\a.jpg", 39, 2, "100", "1000", "\\a.jpg", "100", "1010"},
        {"\\a.jpg", 37, 3, "100", "0", "\\a.jpg(-0.01|0|1|1|1)", "100", "0"},
        {"\\b(1).jpg", 39, 0, "100", "0", "\\b(1.01|0|0|0|1)", "100", "0"},
        {"ab", 39, 0, "100", "0", "ab", "100", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 key %2 shift %3").arg(QString::fromUtf8(c.text)).arg(c.key).arg(c.shift)
                         .toStdString());
        PointerPanel p;
        p.txFree = QString::fromUtf8(c.text);
        p.tSize = QString::fromUtf8(c.size);
        p.tLeft = QString::fromUtf8(c.left);
        // Without a crop field change, 107 with shift 2 and 187 with shift 4 set the size to 130
        // and 200, and 39 with shift 2 moves tLeft by one step of 10. A size that is not a number
        // becomes 0, and "ab" is left alone.
        MovePointerByKey(p, c.key, c.shift, 15360);
        EXPECT_EQ(p.txFree, QString::fromUtf8(c.wantText));
        EXPECT_EQ(p.tSize, QString::fromUtf8(c.wantSize));
        EXPECT_EQ(p.tLeft, QString::fromUtf8(c.wantLeft));
    }
    // These are the steps MovePointerByKey uses for tLeft: 10 at 15360 and 20 at 30000.
    EXPECT_EQ(PointerStep(15360), 10);
    EXPECT_EQ(PointerStep(30000), 20);
    // Line breaks in the text are ignored; a 100,000-character path is one cut, not a crawl.
    PointerPanel p;
    p.txFree = QStringLiteral("\\a\r\n.jpg");
    // Line breaks are removed before the crop is added.
    MovePointerByKey(p, 40, 0, 15360);
    EXPECT_EQ(p.txFree, QStringLiteral("\\a.jpg(0|0.01|1|1|1)"));
    // Only the final bracket group is read as the crop, and the run of "(" before it is kept as
    // text.
    p.txFree = QString(100000, u'(') + QStringLiteral("1|1|1|1|1)");
    EXPECT_TRUE(MovePointerByKey(p, 39, 0, 15360));
    EXPECT_TRUE(p.txFree.endsWith(QStringLiteral("(1.01|1|1|1|1)")));
}

TEST(BagetSpec, FactorButtons)
{
    QString setting = QStringLiteral("\\!Gold.jpg");
    // A frame without a factor starts from 1, so +0.05 gives 1.05. Later steps add to or subtract
    // from the written factor.
    setting = ChangeBagetFactor(setting, 0.05);
    EXPECT_EQ(setting, QStringLiteral("\\!Gold.jpg,1.05"));
    setting = ChangeBagetFactor(setting, 0.05);
    EXPECT_EQ(setting, QStringLiteral("\\!Gold.jpg,1.1"));
    setting = ChangeBagetFactor(setting, -0.05);
    EXPECT_EQ(setting, QStringLiteral("\\!Gold.jpg,1.05"));
    EXPECT_EQ(ChangeBagetFactor(QStringLiteral("\\!Gold.jpg"), -0.05), QStringLiteral("\\!Gold.jpg,-0.05"));
    // An empty setting stays empty, and a factor that is not a number counts as 0.
    EXPECT_EQ(ChangeBagetFactor(QString(), 0.05), QString());
    EXPECT_EQ(ChangeBagetFactor(QStringLiteral("\\3,x"), 0.05), QStringLiteral("\\3,0.05"));
}

TEST(BagetSpec, PageLineForms)
{
    // The R group used when the line has none, or when its groups are stripped.
    const QString fresh = QStringLiteral("{R0.2,0.1,0.6,0.8,\\!Gold.jpg}");
    struct Case {
        const char *line, *setting;
        bool strip, bare;
        const char *want;
    };
    // The frame goes in as the fifth field of an R group with four numbers, replacing any frame
    // already there, and an empty setting removes it. R groups with fewer numbers, and lines not
    // starting with a backslash, are left as they are. With strip the groups give way to fresh;
    // with strip and bare only the path remains.
    const Case cases[] = {
        {"\\a.jpg {R0.1,0.1,0.8,0.8}", "\\!Gold.jpg", false, false, "\\a.jpg {R0.1,0.1,0.8,0.8,\\!Gold.jpg}"},
        {"\\a.jpg {R0.1,0.1,0.8,0.8,\\!Gold.jpg}", "\\|Oak.jpg", false, false,
         "\\a.jpg {R0.1,0.1,0.8,0.8,\\|Oak.jpg}"},
        {"\\a.jpg {R0.1,0.1,0.8,0.8,\\!Gold.jpg,1.05}", "", false, false, "\\a.jpg {R0.1,0.1,0.8,0.8}"},
        // A frame named with its folder is replaced whole, never prefixed again.
        {"\\a.jpg {R0.1,0.1,0.8,0.8,\\BackGrnd\\Baget\\|Gold.jpg}", "\\BackGrnd\\Baget\\|Gold.jpg", false, false,
         "\\a.jpg {R0.1,0.1,0.8,0.8,\\BackGrnd\\Baget\\|Gold.jpg}"},
        {"\\a.jpg {R0.1,0.1,0.8,0.8}", "", false, false, "\\a.jpg {R0.1,0.1,0.8,0.8}"},
        {"\\a.jpg {R0.1,0.1}", "\\!Gold.jpg", false, false, "\\a.jpg {R0.1,0.1}"},
        {"/p/a.jpg {R0.1,0.1,0.8,0.8}", "\\!Gold.jpg", false, false, "/p/a.jpg {R0.1,0.1,0.8,0.8}"},
        {"\\a.jpg {R0.1,0.1,0.8,0.8} {$Color=2}", "\\!Gold.jpg", true, false,
         "\\a.jpg {R0.2,0.1,0.6,0.8,\\!Gold.jpg}"},
        {"\\a.jpg {R0.1,0.1,0.8,0.8} {$Color=2}", "\\!Gold.jpg", true, true, "\\a.jpg"},
        {"\\a.jpg", "\\!Gold.jpg", false, false, "\\a.jpg {R0.2,0.1,0.6,0.8,\\!Gold.jpg}"},
        // Other groups keep their place and their backslashes.
        {"\\a.jpg {R0.1,0.1,0.8,0.8,\\!Gold.jpg} {$back=\\Blue.jpg}", "\\!3", false, false,
         "\\a.jpg {R0.1,0.1,0.8,0.8,\\!3} {$back=\\Blue.jpg}"},
        {"\\a.jpg {$back=\\x.jpg,1,2,3}", "\\!3", false, false, "\\a.jpg {$back=\\x.jpg,1,2,3}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(BagetLine(QString::fromUtf8(c.line), QString::fromUtf8(c.setting), c.strip, c.bare, fresh),
                  QString::fromUtf8(c.want));
    }
}

TEST(BagetSpec, PutIntoTheScriptMovesScriptPos)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n\\a.jpg {R0.1,0.1,0.8,0.8}\n\\b.jpg\n"), QStringLiteral("\\a.jpg {R0.1,0.1,0.8,0.8}"));
    s.BagetSpec = QStringLiteral("\\!Gold.jpg");
    // PutBagetIntoLine needs both design mode and the page-line flag. Without either it returns
    // false and leaves the script.
    EXPECT_FALSE(PutBagetIntoLine(s, false, false, true, QString())); // design mode off
    s.mnuDesign.Checked = true;
    EXPECT_FALSE(PutBagetIntoLine(s, false, false, false, QString())); // no page line on show
    ASSERT_TRUE(PutBagetIntoLine(s, false, false, true, QString()));
    EXPECT_EQ(s.ShowScript, crlf(QStringLiteral("::T\n\\a.jpg {R0.1,0.1,0.8,0.8,\\!Gold.jpg}\n\\b.jpg\n")));
    // ScriptPos moves with the longer line and still points at "\\b.jpg".
    EXPECT_EQ(vb::Mid(s.ShowScript, s.ScriptPos, 6), QStringLiteral("\\b.jpg"));
    EXPECT_TRUE(s.ScriptChanged);
}

TEST(BagetSides, MeasuresAndIniLines)
{
    // 300 of the width 4000 is 0.075, for left and for right. 200 of the height 2000 is 0.1, for
    // up and for bottom. A zero-sized picture gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(SideValue(BagetSide::Left, 1000, 0, 300, 200, 1000, 500, 4000, 2000), 0.075);
    EXPECT_DOUBLE_EQ(SideValue(BagetSide::Right, 4700, 0, 300, 200, 1000, 500, 4000, 2000), 0.075);
    EXPECT_DOUBLE_EQ(SideValue(BagetSide::Up, 0, 500, 300, 200, 1000, 500, 4000, 2000), 0.1);
    EXPECT_DOUBLE_EQ(SideValue(BagetSide::Bottom, 0, 2300, 300, 200, 1000, 500, 4000, 2000), 0.1);
    EXPECT_DOUBLE_EQ(SideValue(BagetSide::Left, 0, 0, 300, 200, 0, 0, 0, 0), 0);
    // SideRectCounts rejects 100 by 500 and accepts 101 by 101.
    EXPECT_FALSE(SideRectCounts(100, 500));
    EXPECT_TRUE(SideRectCounts(101, 101));
    // SideText writes seven decimals.
    EXPECT_EQ(SideText(1.0 / 9), QStringLiteral("0.1111111"));
    // A side of "0" leaves the set incomplete.
    EXPECT_FALSE(SidesComplete(QStringLiteral("0.1"), QStringLiteral("0"), QStringLiteral("0.1"),
                               QStringLiteral("0.1")));
    EXPECT_TRUE(SidesComplete(QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.1"),
                              QStringLiteral("0.1")));

    const QString ini = crlf(QStringLiteral("\\Gold.jpg{0.1,0.1,0.1,0.1}\n\\BigOak.jpg{0.3,0.3,0.3,0.3}\n"
                                            "\\Oak.jpg{0.2,0.2,0.2,0.2}\n\\oak.jpg{0.5,0.5,0.5,0.5}\n"));
    // The new line goes first, and the old line with exactly the same name is dropped.
    // "\\BigOak.jpg" and the lowercase "\\oak.jpg" stay.
    EXPECT_EQ(BagetIniWithLine(ini, QStringLiteral("\\Oak.jpg"), "1", "2", "3", "4"),
              crlf(QStringLiteral("\\Oak.jpg{1,2,3,4}\n\\Gold.jpg{0.1,0.1,0.1,0.1}\n\\BigOak.jpg{0.3,0.3,0.3,0.3}\n"
                                  "\\oak.jpg{0.5,0.5,0.5,0.5}\n")));
    // Text that is not a frame line is kept after the new line.
    EXPECT_EQ(BagetIniWithLine(QStringLiteral("junk"), QStringLiteral("\\A.jpg"), "1", "2", "3", "4"),
              crlf(QStringLiteral("\\A.jpg{1,2,3,4}\njunk\n")));
}

TEST(BagetSides, IniWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString frame = dir.filePath(QStringLiteral("Oak.jpg"));
    QString error;
    // SaveBagetSides writes Baget.ini in the frame's folder, with one line per frame keyed by "\\"
    // and the file name.
    ASSERT_TRUE(SaveBagetSides(frame, "0.1", "0.2", "0.3", "0.4", &error)) << error.toStdString();
    ASSERT_TRUE(SaveBagetSides(dir.filePath(QStringLiteral("Gold.jpg")), "1", "1", "1", "1", &error));
    // Saving Oak.jpg again replaces its line and puts it first.
    ASSERT_TRUE(SaveBagetSides(frame, "0.5", "0.2", "0.3", "0.4", &error));
    QFile f(dir.filePath(QStringLiteral("Baget.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              crlf(QStringLiteral("\\Oak.jpg{0.5,0.2,0.3,0.4}\n\\Gold.jpg{1,1,1,1}\n")));
    f.close();
    // A Baget.ini that cannot be read is not replaced.
    if (geteuid() != 0) {
        // Write-only permission leaves the file unreadable.
        f.setPermissions(QFileDevice::WriteOwner);
        EXPECT_FALSE(SaveBagetSides(frame, "9", "9", "9", "9", &error));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("\\Oak.jpg{0.5"));
    }
    // A path without a folder part fails.
    EXPECT_FALSE(SaveBagetSides(QStringLiteral("nofolder"), "1", "1", "1", "1", &error));
}

TEST(PointerLine, ReadBackByTheRenderer)
{
    PointerPanel p = textPanel();
    p.bold = p.pointer = true;
    p.italic = false;
    p.fontName = QStringLiteral("Serif");
    p.tbCol = QStringLiteral("15");
    p.moveIndex = 1;
    const QString line = MakePointerLineText(p, QStringLiteral("Sans"));
    render::PointerContext ctx;
    ctx.defaultFontName = QStringLiteral("Sans");
    // ReadPointer reads what the panel wrote. The comma decimal of tpLeft arrives as 200.5 in
    // placeSpec, and move index 1 gives a move spec starting with "R".
    const render::PointerSpec setting = render::ReadPointer(MakePointerText(p), line, {}, ctx);
    ASSERT_TRUE(setting.ok);
    EXPECT_DOUBLE_EQ(setting.x, 120.5);
    EXPECT_DOUBLE_EQ(setting.y, 80);
    EXPECT_FALSE(setting.pictureMode);
    EXPECT_TRUE(setting.bold);
    EXPECT_FALSE(setting.italic);
    EXPECT_EQ(setting.fontName, QStringLiteral("Serif"));
    EXPECT_EQ(setting.fontSize, 14);
    EXPECT_TRUE(setting.moveSpec.startsWith(QLatin1Char('R'))) << setting.moveSpec.toStdString();
    EXPECT_EQ(setting.placeSpec, QStringLiteral("200.5,90"));

    // A picture pointer: width as the third coordinate, the crop the keys wrote read as the same shares.
    p.pictureForm = true;
    p.moveVisible = false;
    p.tSize = QStringLiteral("300");
    p.txFree = QStringLiteral("\\a.jpg");
    // Key 39 sets the first crop field to 0.01, and key 107 lowers the third and fourth to 0.99.
    MovePointerByKey(p, 39, 0, 15360);
    MovePointerByKey(p, 107, 0, 15360);
    const render::PointerSpec pic = render::ReadPointer(MakePointerText(p), MakePointerLineText(p, QString()), {}, ctx);
    ASSERT_TRUE(pic.ok);
    EXPECT_TRUE(pic.pictureMode);
    EXPECT_DOUBLE_EQ(pic.w, 300.0 * ctx.picBoxHeight / 1000); // the renderer's units of the box height
    // The crop is read back through the same goto-file and picture-reference split the renderer
    // uses.
    const render::PictureRef ref = render::SplitPictureRef(render::ParseGotoFile(p.txFree, QStringLiteral("/show")));
    const auto crop = render::ReadCropSpec(ref.cropSpec);
    EXPECT_DOUBLE_EQ(crop[0], 0.01);
    EXPECT_DOUBLE_EQ(crop[2], 0.99);
    EXPECT_DOUBLE_EQ(crop[3], 0.99);
}

TEST(PointerBlock, StoredBlocksWalkedByTheRenderer)
{
    ViewerState s;
    playedTo(s, QStringLiteral("::T\n\\Hills.jpg\n"), QStringLiteral("\\Hills.jpg"));
    // Storing in mode 1 three times makes one block with One, Two and Three as entries 2, 3 and 4.
    // Entry 1 is the empty text before the first pointer.
    for (const char *t : {"One", "Two", "Three"}) {
        PointerPanel p = textPanel();
        p.txFree = QString::fromUtf8(t);
        s.PointerHit = MakePointerLineText(p, QString()) + vbCrLf + MakePointerText(p);
        ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    }
    s.SelPointerNo = 3; // "Two"
    // The deletion mark removes entry 3, "Two".
    s.PointerHit = vb::Chr(2) + vb::Chr(2);
    ASSERT_EQ(StorePointer(s, 1), StoreResult::Stored);
    // FindPointerBlock finds the block named by RefBlock, and bodyStart and bodyEnd bound its
    // body.
    const render::BlockSpan span = render::FindPointerBlock(s.NotesTail, s.RefBlock);
    ASSERT_TRUE(span.found);
    const QList<render::PointerEntry> entries =
        render::PointerEntries(s.NotesTail.mid(span.bodyStart, span.bodyEnd - span.bodyStart));
    QStringList texts;
    // Only entries with a pointer line are kept, which skips the leading text entry. Numbers
    // follow the block as it now stands, so Three becomes 3.
    for (const render::PointerEntry &e : entries)
        if (!e.line.isEmpty())
            texts << QString::number(e.number) + QLatin1Char(':') + e.text.trimmed();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2:One"), QStringLiteral("3:Three")}));
}
