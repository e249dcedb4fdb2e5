/*
 * Pins the behaviour of the vb string helpers, which count positions from 1. Mid, Left, Right and
 * MidAssign cut and overwrite; InStr and InStrRev search; Replace, Split, Trim, Val, NumStr, Asc
 * and Like parse and match. Column helpers step over surrogate pairs and ChrW builds a character
 * from a code point. Each test compares direct calls with literal expected values.
 */
#include "platform/text/TextHelpers.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(TextHelpers, MidLeftRight)
{
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5), "ef");
    // A start past the end gives an empty string.
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 0, 2), "ab");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    QString s = "abcdef";
    // MidAssign overwrites from position 5 without growing the string. Only two characters fit, so
    // "XYZ" leaves "XY".
    MidAssign(s, 5, "XYZ");
    EXPECT_EQ(s, "abcdXY");
}

TEST(TextHelpers, InStrFamily)
{
    // An empty search string is found at start while start is at most the length plus 1: start 4
    // in "abc" gives 4 and start 5 gives 0.
    struct Case { int start; const char *s, *f; int want; } cases[] = {
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {1, "abc", "", 1}, {4, "abc", "", 4},
        {5, "abc", "", 0},      {1, "abc", "x", 0},     {1, "", "a", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InStr(c.start, c.s, c.f), c.want) << c.s << " " << c.f << " from " << c.start;
    EXPECT_EQ(InStr("ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2); // must end at or before 5
    EXPECT_EQ(InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
}

TEST(TextHelpers, ReplaceSplitTrimVal)
{
    EXPECT_EQ(Replace("a.b.c", ".", "--"), "a--b--c");
    // A start of 3 drops the first two characters from the result, so only "b.c" is left to
    // replace.
    EXPECT_EQ(Replace("a.b.c", ".", "", 3), "bc");
    // The count of 2 stops after two replacements.
    EXPECT_EQ(Replace("aaa", "a", "b", 1, 2), "bba");
    EXPECT_EQ(Split("a,,b", ",").size(), 3);
    EXPECT_TRUE(Split("", ",").isEmpty());
    // With a limit of 2 the rest of the text, commas included, stays in the last piece.
    EXPECT_EQ(Split("a,b,c", ",", 2), (QStringList{"a", "b,c"}));
    EXPECT_EQ(Trim("\t a \t"), "\t a \t"); // blanks only
    EXPECT_EQ(Trim("  a  "), "a");
    EXPECT_DOUBLE_EQ(Val(" 12.5abc"), 12.5);
    // Val skips blanks between digits, reads an &H prefix as hex, and gives 0 when the text starts
    // with a non-digit.
    EXPECT_DOUBLE_EQ(Val("1 2 3"), 123);
    EXPECT_DOUBLE_EQ(Val("&HFF"), 255);
    EXPECT_DOUBLE_EQ(Val("x1"), 0);
    EXPECT_EQ(NumStr(3.0), "3");
    EXPECT_EQ(NumStr(2.5), "2.5");
    // Asc gives a single-byte code for a Cyrillic letter, not its Unicode code point.
    EXPECT_EQ(Asc(QString::fromUtf8("Я")), 0xDF);
    // In these patterns ? matches one character, # a digit, * any run, [l-o] a range and [!H] any
    // character except H.
    EXPECT_TRUE(Like("abc1", "a?c#"));
    EXPECT_TRUE(Like("Hello", "H*[l-o]"));
    EXPECT_FALSE(Like("Hello", "[!H]*"));
}

TEST(TextHelpers, ColumnsStepOverSurrogatePairs)
{
    // "a😀b": the face takes columns 2 and 3; column 3 lies between its halves.
    const QString s = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b");
    ASSERT_EQ(Len(s), 4);
    // Fields per column: NextCol, PrevCol, SnapCol, the code units at the column, and whether the
    // column falls inside a pair. Column 3 snaps back to 2 and counts as splitting.
    struct Case { int col, next, prev, snap, units; bool splits; } cases[] = {
        {1, 2, 1, 1, 1, false}, {2, 4, 1, 2, 2, false}, {3, 4, 2, 2, 1, true},
        {4, 5, 2, 4, 1, false}, {5, 6, 4, 5, 1, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NextCol(s, c.col), c.next) << c.col;
        EXPECT_EQ(PrevCol(s, c.col), c.prev) << c.col;
        EXPECT_EQ(SnapCol(s, c.col), c.snap) << c.col;
        EXPECT_EQ(CharUnitsAt(s, c.col), c.units) << c.col;
        EXPECT_EQ(SplitsPair(s, c.col), c.splits) << c.col;
    }
    // Two pairs in a row and a lone half: only a real pair counts as one character.
    const QString two = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81");
    // PrevCol from 5 lands on 3, the start of the second pair, not on 4 inside it.
    EXPECT_EQ(PrevCol(two, 5), 3);
    EXPECT_EQ(NextCol(two, 3), 5);
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral("x");
    // A high half with no low half after it counts as one column on its own.
    EXPECT_EQ(NextCol(lone, 1), 2);
    EXPECT_FALSE(SplitsPair(lone, 2));
    EXPECT_EQ(ChrW(0x1F600), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(ChrW(0x416), QStringLiteral("\u0416"));
    // A code point past U+10FFFF gives an empty string.
    EXPECT_TRUE(ChrW(0x110000).isEmpty());
}
