// The list mark-up as the painter reads it: the row split at level marks, the segment plan of each segment,
// tree decisions and grid cells. No window involved.
#include "controls/listbox/LineStore.h"
#include "controls/listbox/Markup.h"

#include <gtest/gtest.h>

using namespace listbox;

namespace {

// '^' stands for character 2 (bold), '#' for character 4 (icon), '%' for character 3 (leaf), '!' kept as is.
QString M(const char16_t *s)
{
    QString r = QString::fromUtf16(s);
    r.replace(u'^', QChar(BoldMark));
    r.replace(u'#', QChar(IconMark));
    r.replace(u'%', QChar(LeafMark));
    return r;
}

MarkupOptions style(int s, int bTitle = 0)
{
    MarkupOptions o;
    o.style = s;
    o.bTitle = bTitle;
    return o;
}

} // namespace

TEST(ListMarkup, RowSplitCarriesLevels)
{
    const RowSplit a = SplitRow(M(uR"( abc/+\def/-\ghi)"), 33, 0);
    ASSERT_EQ(a.pieces.size(), 2);
    EXPECT_EQ(a.pieces.at(0).level, 33);
    EXPECT_EQ(a.pieces.at(0).text, QStringLiteral(" abc"));
    EXPECT_EQ(a.pieces.at(1).level, 34);
    EXPECT_EQ(a.pieces.at(1).text, QStringLiteral("def"));
    EXPECT_EQ(a.tail, QStringLiteral("ghi"));
    EXPECT_EQ(a.tailLevel, 33);
    EXPECT_EQ(a.endLevel, 33);

    // A close mark below the top level: level 32 is colour entry 10 (maroon) and is handed on.
    const RowSplit b = SplitRow(M(uR"( x/-\y)"), 33, 0);
    EXPECT_EQ(b.endLevel, 32);
    EXPECT_EQ(LevelIndex(b.tailLevel), 10);

    // Unclosed opens raise the level handed to the next line.
    EXPECT_EQ(SplitRow(M(uR"( (/+\a(/+\b)"), 33, 0).endLevel, 35);
    EXPECT_EQ(SplitRow(M(uR"( (/+\a(/+\b)"), 33, 0).endLevel, EndLevel(M(uR"((/+\a(/+\b)"), 33));
}

TEST(ListMarkup, RowSplitSkipsScrolledCharacters)
{
    // Five characters scrolled out: the first segment (" ab") lies left of the view, the second is cut.
    const RowSplit r = SplitRow(M(uR"( ab/+\cdefg)"), 33, 5);
    ASSERT_EQ(r.pieces.size(), 1);
    EXPECT_FALSE(r.pieces.at(0).drawn);
    EXPECT_EQ(r.k, 3);
    EXPECT_EQ(r.tail.mid(r.k - 1), QStringLiteral("efg"));
    EXPECT_EQ(r.tailLevel, 34);
}

TEST(ListMarkup, LevelColoursWrapAndNeverLeaveTheTable)
{
    EXPECT_EQ(LevelIndex(33), 0);
    EXPECT_EQ(LevelIndex(34), 1);
    EXPECT_EQ(LevelIndex(43), 10);
    EXPECT_EQ(LevelIndex(44), 0);
    EXPECT_EQ(LevelIndex(-1), 10);
    EXPECT_EQ(LevelIndex(-23), 10);
    for (int level = -2000; level <= 2000; level += 7) {
        EXPECT_GE(LevelIndex(level), 0);
        EXPECT_LE(LevelIndex(level), 10);
    }
}

TEST(ListMarkup, TitlesAndLinks)
{
    const SegmentPlan t = PlanSegment(QStringLiteral(" ::Chapter"), style(3));
    EXPECT_EQ(t.kind, SegmentPlan::Title);
    EXPECT_EQ(t.text, QString(20, u' ') + QStringLiteral("Chapter") + QString(225, u' '));
    ASSERT_TRUE(t.colour.has_value());
    EXPECT_EQ(*t.colour, forms::RGB(0, 0, 128));
    EXPECT_TRUE(t.boldFont);
    EXPECT_TRUE(t.underline);

    const SegmentPlan empty = PlanSegment(QStringLiteral(" ::"), style(3));
    EXPECT_EQ(empty.kind, SegmentPlan::Title);
    EXPECT_TRUE(empty.text.isEmpty());
    EXPECT_FALSE(empty.colour.has_value());

    const SegmentPlan pic = PlanSegment(QStringLiteral(" <HREF=Nelgar:show.q7m /PIC>Holiday"), style(4));
    EXPECT_EQ(pic.kind, SegmentPlan::PictureLink);
    EXPECT_EQ(pic.text, QStringLiteral("Holiday"));
    EXPECT_EQ(*pic.colour, forms::RGB(0, 0, 128));

    const SegmentPlan link = PlanSegment(QStringLiteral(" <href=http://x>Site"), style(4));
    EXPECT_EQ(link.kind, SegmentPlan::Link);
    EXPECT_EQ(link.text, QStringLiteral("Site"));
    EXPECT_EQ(*link.colour, forms::RGB(0, 0, 255));

    const SegmentPlan broken = PlanSegment(QStringLiteral(" <HREF=nowhere"), style(4));
    EXPECT_EQ(broken.kind, SegmentPlan::Plain);
    EXPECT_EQ(broken.text, QStringLiteral(" <HREF=nowhere"));
}

TEST(ListMarkup, CommentsPerStyle)
{
    struct Case {
        int style;
        const char16_t *in;
        SegmentPlan::Kind kind;
        const char16_t *head;
        const char16_t *rest;
        int grey;
    };
    const Case cases[] = {
        // "--" before "/*" greys from "--".
        {3, u" a -- b /* c", SegmentPlan::Comment, u" a ", u"-- b /* c", -1},
        // A closed block comment greys only itself.
        {3, u" a /* b */ c", SegmentPlan::Comment, u" a ", u"/* b */ c", 7},
        {3, u" a /* b", SegmentPlan::Comment, u" a ", u"/* b", -1},
        {6, u" x // y", SegmentPlan::Comment, u" x ", u"// y", -1},
        {6, u" x -- y", SegmentPlan::Plain, u"", u"", -1},
        // VB: an apostrophe after code; one inside a string is not a comment; positions 1-3 always are.
        {1, u" x = 1 ' c", SegmentPlan::Comment, u" x = 1 ", u"' c", -1},
        {1, u" x = \"it's\"", SegmentPlan::Plain, u"", u"", -1},
        {1, u" 'a\"b\"", SegmentPlan::Comment, u" ", u"'a\"b\"", -1},
        {0, u" n ' tree note", SegmentPlan::Comment, u" n ", u"' tree note", -1},
        // Grid and text styles know no comments.
        {2, u" a -- b", SegmentPlan::Plain, u"", u"", -1},
        {4, u" a ' b", SegmentPlan::Plain, u"", u"", -1},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        const SegmentPlan p = PlanSegment(in, style(c.style));
        EXPECT_EQ(p.kind, c.kind) << in.toStdString();
        if (c.kind == SegmentPlan::Comment) {
            EXPECT_EQ(p.head, QString::fromUtf16(c.head)) << in.toStdString();
            EXPECT_EQ(p.rest, QString::fromUtf16(c.rest)) << in.toStdString();
            EXPECT_EQ(p.greyLength, c.grey) << in.toStdString();
        }
        // Whatever is drawn, the text handed back is the segment itself.
        EXPECT_EQ(p.handedBack, in) << in.toStdString();
    }

    // Character 6 is shown as a blank in SQL-like styles when there is no "/*".
    EXPECT_EQ(PlanSegment(QStringLiteral(" \x06x"), style(3)).text, QStringLiteral("  x"));
}

TEST(ListMarkup, BoldIconsPathsAndCheckMarks)
{
    const SegmentPlan b = PlanSegment(M(u" ab^cd"), style(3));
    EXPECT_EQ(b.kind, SegmentPlan::Bold);
    EXPECT_EQ(b.head, QStringLiteral(" ab"));
    EXPECT_EQ(b.rest, QStringLiteral("cd"));
    EXPECT_EQ(b.handedBack, QStringLiteral(" abcd"));

    // The bold mark wins over a comment in the same segment.
    EXPECT_EQ(PlanSegment(M(u" ^SELECT -- c"), style(3)).kind, SegmentPlan::Bold);

    const SegmentPlan icon = PlanSegment(M(u" #3#name"), style(4));
    EXPECT_EQ(icon.iconKey, QStringLiteral("3"));
    EXPECT_EQ(icon.text, QStringLiteral(" name"));
    EXPECT_EQ(icon.handedBack, QStringLiteral(" name"));
    EXPECT_EQ(PlanSegment(M(u" #*#all"), style(4)).iconKey, QStringLiteral("*"));
    // An empty key or a missing second mark leaves the text as it is.
    EXPECT_TRUE(PlanSegment(M(u" ##name"), style(4)).iconKey.isEmpty());
    EXPECT_EQ(PlanSegment(M(u" #3name"), style(4)).text, M(u" #3name"));
    // Character 5 is never shown.
    EXPECT_EQ(PlanSegment(QStringLiteral(" a\x05" "b"), style(4)).text, QStringLiteral(" ab"));

    EXPECT_TRUE(PlanSegment(QStringLiteral(" /\\: /home/user"), style(4)).pathLine);
    EXPECT_FALSE(PlanSegment(QStringLiteral(" x/\\: /home"), style(4)).pathLine);

    const QString item = M(u" ^Item") + QString(14, u' ') + QStringLiteral("{id") + QString(100, u' ');
    EXPECT_EQ(PlanSegment(item + QStringLiteral("}!"), style(0, 1)).checkMark, 2);
    EXPECT_EQ(PlanSegment(item + QStringLiteral("}"), style(0, 1)).checkMark, 1);
    EXPECT_EQ(PlanSegment(item + QStringLiteral("}!"), style(0, 0)).checkMark, 0);
}

TEST(ListMarkup, HelpViewerVariant)
{
    MarkupOptions o = style(4);
    o.helpViewer = true;
    EXPECT_EQ(PlanSegment(QStringLiteral(" ::..."), o).kind, SegmentPlan::Nothing);
    const SegmentPlan t = PlanSegment(QStringLiteral(" :::Sub"), o);
    EXPECT_EQ(t.titleIndent, 4);
    EXPECT_EQ(t.text, QString(24, u' ') + QStringLiteral("Sub") + QString(7, u' '));
    EXPECT_FALSE(t.boldFont);
    EXPECT_EQ(PlanSegment(QStringLiteral(" <HREF=nope.htm>x"), o).kind, SegmentPlan::Nothing);
    EXPECT_EQ(*PlanSegment(QStringLiteral(" see http://x"), o).colour, forms::RGB(0, 0, 128));
    EXPECT_FALSE(PlanSegment(QStringLiteral(" /\\: /home"), o).pathLine);
    EXPECT_EQ(HelpPageMarks(QStringLiteral("a/!+\\b/!-\\c")), M(uR"(a^b/-\/+\c)"));
}

TEST(ListMarkup, TreeRows)
{
    // A node at level 35: 24 blanks of indent and one more, bold.
    const TreePlan node = PlanTreeRow(QStringLiteral(" Node"), QStringLiteral(" Node"), 35);
    EXPECT_FALSE(node.leaf);
    EXPECT_EQ(node.indent, 24);
    EXPECT_EQ(node.text, QString(25, u' ') + M(u"^ Node"));

    const TreePlan leaf = PlanTreeRow(M(u" %leaf"), M(u" %leaf"), 35);
    EXPECT_TRUE(leaf.leaf);
    EXPECT_FALSE(leaf.box);
    EXPECT_EQ(leaf.indent, 0);
    EXPECT_EQ(leaf.text, QString(25, u' ') + QStringLiteral("leaf"));

    // "(...!)" after character 3 is hidden and keeps the expander box; without "!" it is hidden, no box.
    const TreePlan kept = PlanTreeRow(M(u" %(id!)leaf"), M(u" %(id!)leaf"), 35);
    EXPECT_TRUE(kept.box);
    EXPECT_EQ(kept.indent, 24);
    EXPECT_EQ(kept.text, QString(25, u' ') + QStringLiteral("leaf"));
    const TreePlan plain = PlanTreeRow(M(u" %(id)leaf"), M(u" %(id)leaf"), 35);
    EXPECT_FALSE(plain.box);
    EXPECT_EQ(plain.indent, 0);

    // "[ICON=n]" is removed; without "]" it stays.
    EXPECT_EQ(PlanTreeRow(QStringLiteral(" a [ICON=3]b"), QStringLiteral(" a [ICON=3]b"), 33).text,
              M(u" ^ a b"));
    EXPECT_EQ(PlanTreeRow(QStringLiteral(" a [icon=3b"), QStringLiteral(" a [icon=3b"), 33).text,
              M(u" ^ a [icon=3b"));
    // Depth 0 has no indent, so no box.
    EXPECT_EQ(PlanTreeRow(QStringLiteral(" top"), QStringLiteral(" top"), 33).indent, 0);
}

TEST(ListMarkup, GridCells)
{
    const QString layout = QStringLiteral("\t2000,4000");
    const GridPlan g = PlanGridRow(QStringLiteral(" a\tb\tc\td"), layout);
    ASSERT_EQ(g.cells.size(), 3);
    EXPECT_TRUE(g.anyCut);
    EXPECT_FALSE(g.header);
    EXPECT_EQ(g.cells.at(0).text, QStringLiteral(" a"));
    EXPECT_EQ(g.cells.at(1).text, QStringLiteral("b"));
    EXPECT_EQ(g.cells.at(1).column, 2000);
    // A fourth cell stays inside the third, separator and all.
    EXPECT_EQ(g.cells.at(2).text, QStringLiteral("c\td"));
    EXPECT_EQ(g.cells.at(2).column, 4000);

    const GridPlan h = PlanGridRow(QStringLiteral(" \x07h1\th2"), layout);
    EXPECT_TRUE(h.header);
    EXPECT_EQ(h.cells.at(0).text, QStringLiteral(" h1"));

    const GridPlan e = PlanGridRow(QStringLiteral(" a\t"), layout);
    ASSERT_EQ(e.cells.size(), 2);
    EXPECT_EQ(e.cells.at(1).text, QString(QChar(EmptyCell)));

    const GridPlan none = PlanGridRow(QStringLiteral(" plain"), layout);
    EXPECT_FALSE(none.anyCut);
    ASSERT_EQ(none.cells.size(), 1);
}
