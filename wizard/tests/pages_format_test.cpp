// The text format of page lines: type codes, key reading and value decoding.
#include "wizard/pages/PageFormat.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

// The format marks its line breaks with character 3, as the quote case below shows.
const QString C3 = QString(QChar(3));
// A value enclosed between two of these characters is taken raw: commas, quotes and blanks inside
// it stay part of the value.
const QString C6 = QString(QChar(6));

// One row of the table: a label for the failure message, the page line, the key asked for (upper
// case, ending in '='), and the value expected back.
struct KeyCase {
    const char *what;
    QString line;
    QString key;
    QString expected;
};

TEST(PageFormat, GetKeyValueTable)
{
    // A key matches whatever its case, and only where it starts the line or follows a comma or a
    // blank, which is why X= is not found inside INDEX=. A value runs to the next comma and is
    // trimmed. Surrounding quotes are removed but a doubled quote inside stays doubled. The first
    // of two equal keys wins, and an absent key gives an empty string.
    const KeyCase cases[] = {
        {"plain", "Text Name=txt1,?=Find what:,len=80", "NAME=", "txt1"},
        {"any case", "Text name=txt1", "NAME=", "txt1"},
        {"last key", "Text Name=txt1,len=80", "LEN=", "80"},
        {"absent", "Text Name=txt1", "LEN=", ""},
        {"X= not inside INDEX=", "Comb Name=c,INDEX=3", "X=", ""},
        {"X= after INDEX=", "Comb Name=c,INDEX=3,x=2000", "X=", "2000"},
        {"COLOR= not inside BACKCOLOR=", "Labe BACKCOLOR=4", "COLOR=", ""},
        {"key after a blank in a caption", "Labe ?=Hello name=abc", "NAME=", "abc"},
        {"quoted keeps comma", "Labe ?=\"a, b\",name=x", "?=", "a, b"},
        {"open quote kept", "Labe ?=\"abc", "?=", "\"abc"},
        {"quote then line-break mark", "Labe ?=\"a" + C3 + "b\"" + C3, "?=", "a" + C3 + "b"},
        {"doubled quotes stay", "Labe ?=\"say \"\"hi\"\"\"", "?=", "say \"\"hi\"\""},
        {"raw between characters 6", "Labe ?=" + C6 + " a,\"b " + C6 + ",name=z", "?=", " a,\"b "},
        {"lone character 6 scans on", "Labe ?=a" + C6 + "b,name=z", "?=", "a" + C6 + "b"},
        {"first of two", "Text Name=one,Name=two", "NAME=", "one"},
        {"empty value", "Text Name=,len=3", "NAME=", ""},
        {"key at line start", "NAME=first", "NAME=", "first"},
        {"trimmed", "Text Name=  abc  ,len=3", "NAME=", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p::GetKeyValue(c.line, c.key), c.expected) << c.what;
}

TEST(PageFormat, BareWordsTakeConstants)
{
    // The third argument is a table of constants, each entry written as "<(_" then NAME=value. A
    // bare word that matches a name is replaced by that entry's value, even when the value is
    // empty.
    const QString dir = "<(_TITLE=My wizard<(_RED=12<(_EMPTY=";
    EXPECT_EQ(p::GetKeyValue("Form ?=title", "?=", dir), "My wizard");
    EXPECT_EQ(p::GetKeyValue("Labe color=red", "COLOR=", dir), "12");
    EXPECT_EQ(p::GetKeyValue("Labe ?=empty", "?=", dir), "");
    EXPECT_EQ(p::GetKeyValue("Form ?=\"title\"", "?=", dir), "title");           // quoted: literal
    EXPECT_EQ(p::GetKeyValue("Form ?=title page", "?=", dir), "title page");     // blank: literal
    EXPECT_EQ(p::GetKeyValue("Text name=t,type=title", "TYPE=", dir), "title");  // TYPE= never replaced
    EXPECT_EQ(p::GetKeyValue("Form ?=unknown", "?=", dir), "unknown");
    // A declared variable of the script (an entry that refers into the value table) leaves the word as written.
    const QString declared = "<(_INNER=" + QString(QChar(2)) + "002<(_SIZE=42";
    // The INNER entry's value begins with character 2, so the word "Inner" is returned as written.
    // The SIZE entry is a plain constant, so "size" becomes 42.
    EXPECT_EQ(p::GetKeyValue("Form Name=Inner,?=Inner", "?=", declared), "Inner");
    EXPECT_EQ(p::GetKeyValue("Text Name=b,len=size", "LEN=", declared), "42");
}

TEST(PageFormat, NormaliseAndTypeCode)
{
    // Runs of blanks shrink to one and blanks beside '=' are dropped. The blank before the comma
    // stays, so keys can still be found after normalising.
    EXPECT_EQ(p::NormaliseControlLine("Text   Name = a ,  ?=two   words"), "Text Name=a , ?=two words");
    EXPECT_EQ(p::GetKeyValue(p::NormaliseControlLine("Text Name = a"), "NAME="), "a");
    // The type code is the first four letters of the line in upper case, or fewer when the line is
    // shorter.
    EXPECT_EQ(p::TypeCode("TextBox Name=a"), "TEXT");
    EXPECT_EQ(p::TypeCode("mList Name=a"), "MLIS");
    EXPECT_EQ(p::TypeCode("Radio Name=a"), "RADI");
    EXPECT_EQ(p::TypeCode("ab"), "AB");
    // A page ends only on a caption that is exactly "}".
    EXPECT_TRUE(p::EndsPage("Labe ?=}"));
    EXPECT_FALSE(p::EndsPage("Labe ?=abc}"));
    EXPECT_FALSE(p::NeedsName("IMAG"));
    EXPECT_TRUE(p::NeedsName("PICT"));
}

TEST(PageFormat, FlagsColoursAndLengths)
{
    // Only "true" and "T" turn a flag on; "yes" and an empty value leave it off.
    EXPECT_TRUE(p::FlagOn("true"));
    EXPECT_TRUE(p::FlagOn("T"));
    EXPECT_FALSE(p::FlagOn("yes"));
    EXPECT_FALSE(p::FlagOn(""));

    EXPECT_EQ(p::ColorValue("12"), 0x0000FF);  // palette 12 is light red
    EXPECT_EQ(p::ColorValue("15"), 0xFFFFFF);
    EXPECT_EQ(p::ColorValue("1"), 0x800000);   // palette 1 is dark blue (blue in the high byte)
    EXPECT_EQ(p::ColorValue("16"), 16);        // not a palette colour
    EXPECT_EQ(p::ColorValue("&HFF"), 255);     // pure red
    EXPECT_EQ(p::ColorValue("&H80000005"), qint32(0x80000005u));
    EXPECT_LT(p::ColorValue("&H80000005"), 0);
    EXPECT_EQ(p::ColorValue("red"), -1);
    EXPECT_EQ(p::ColorValue(""), -1);
    // A fractional value is rounded half to even before it is looked up in the palette.
    EXPECT_EQ(p::ColorValue("11.5"), 0x0000FF); // halves to even: 12, light red
    EXPECT_EQ(p::ColorValue("10.5"), 0x00FF00); // 10, light green
    bool fits = true;
    // The optional bool reports whether the number fits. A value that does not fit gives -1 and
    // clears the flag.
    EXPECT_EQ(p::ColorValue("1e12", &fits), -1);
    EXPECT_FALSE(fits);

    // Up to 200 a length counts in characters of 105 twips each (80 × 105 = 8400). Above 200 it is
    // already twips, and an empty value gives 2100, as 20 would.
    EXPECT_EQ(p::LengthTwips("80"), 8400);
    EXPECT_EQ(p::LengthTwips("200"), 21000);
    EXPECT_EQ(p::LengthTwips("201"), 201);
    EXPECT_EQ(p::LengthTwips(""), 2100);
}

TEST(PageFormat, HugeAndOddLinesStayLinear)
{
    // A caption of 100000 two-byte characters comes before the key, and the value is a character
    // outside the basic plane (a surrogate pair in QString).
    QString line = "Labe ?=" + QString(100000, QChar(0x416)) + ",name=\U0001F600";
    EXPECT_EQ(p::GetKeyValue(line, "NAME="), "\U0001F600");
    QString commas = "Text " + QString(100000, ',') + "Name=x";
    EXPECT_EQ(p::GetKeyValue(commas, "NAME="), "x");
    // Many near-misses of the key ("xNAME=") before the real one.
    QString misses;
    // Each "xNAME=" holds the key right after an 'x', so it is not a match; only the NAME= that
    // follows a blank is.
    for (int i = 0; i < 20000; ++i)
        misses += "xNAME=";
    EXPECT_EQ(p::GetKeyValue("Text " + misses + " NAME=y", "NAME="), "y");
}

} // namespace
