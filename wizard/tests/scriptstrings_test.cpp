// String conversions and splitters of the script language.
#include "wizard/core/ScriptStrings.h"
#include "wizard/tests/ScriptTestCore.h"

#include <gtest/gtest.h>

namespace s = orvane::script;

namespace {

// Character 2 is the argument separator that SplitFunctionArg looks for.
const QString C2 = QString(QChar(2));

QString vbstr(QString text, bool sql = false)
{
    return s::VbString(text, sql);
}

TEST(ScriptStrings, VbStringPlain)
{
    EXPECT_EQ(vbstr(""), "\"\"");
    EXPECT_EQ(vbstr("He said \"hi\""), "\"He said \"\"hi\"\"\"");
    // A line break becomes "+ vbCrLf" followed by a line continuation, and the next line opens a
    // new literal.
    EXPECT_EQ(vbstr("a\r\nb"), "\"a\" + vbCrLf _\r\n+\"b\"");
    EXPECT_EQ(vbstr("\"abc"), "abc\"");       // a leading quote: no opening quote is written
    EXPECT_EQ(vbstr("a\r\n"), "\"a\"");       // the text's final line break ends the literal
    // This line is 200 characters long with a single blank at position 100.
    const QString line200 = QString(200, 'x').replace(100, 1, ' ');
    EXPECT_EQ(vbstr(line200), "\"" + line200 + "\""); // no later line break: never broken softly

    // A long line followed by another line breaks softly after 80 columns, at a blank, comma, parenthesis or "=".
    QString words;
    // Twenty "wordN " pieces make 130 characters. That is over 80, so a soft break is inserted
    // before the line "next".
    for (int i = 0; i < 20; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    const QString two = words + "\r\nnext";
    const QString out = vbstr(two);
    EXPECT_TRUE(out.contains("\" _\r\n+\"")) << out.toStdString();
    EXPECT_TRUE(out.endsWith("\" + vbCrLf _\r\n+\"next\"")) << out.toStdString();
    // UnVbString removes both the soft breaks and the vbCrLf joins, giving back the original text.
    EXPECT_EQ(s::UnVbString(out), two);

    // Texts that are themselves string expressions survive the clean-up of empty literals.
    const QString code = "s=\"a\"+\"b\"+\"\"";
    // Every quote is doubled, and the literal is wrapped in quotes again.
    EXPECT_EQ(vbstr(code), "\"s=\"\"a\"\"+\"\"b\"\"+\"\"\"\"\"");
    EXPECT_EQ(s::UnVbString(vbstr(code)), code);
}

TEST(ScriptStrings, VbStringForSql)
{
    // ":name" after "=" or a blank becomes a concatenation. Names starting with s or txt, and
    // ".Text" values, are wrapped in apostrophes. Other names, such as nId or sName.Index, go
    // through Cstr. A name of 17 characters, a colon at the start, or a colon after a letter stays
    // text.
    struct Case { const char *text, *expr; } cases[] = {
        {"select a from t where name=:sName and id=:nId", "\"select a from t where name='\"+sName+\"' and id=\"+Cstr(nId)"},
        {"select :x", "\"select \"+Cstr(x)"},
        {"where n=:sName", "\"where n='\"+sName+\"'\""},
        {"where c=:txtCity", "\"where c='\"+txtCity+\"'\""},
        {"where i=:sName.Index", "\"where i=\"+Cstr(sName.Index)"},
        {"where c=:cmb.Text", "\"where c='\"+cmb.Text+\"'\""},
        {"where c=:abcdefghijklmnopq", "\"where c=:abcdefghijklmnopq\""}, // 17 characters: stays text
        {":x", "\":x\""},
        {"a:x", "\"a:x\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vbstr(c.text, true), QString::fromLatin1(c.expr)) << c.text;
}

TEST(ScriptStrings, UnVbStringAndComments)
{
    EXPECT_EQ(s::UnVbString("\"a\" + vbCrLf _\r\n+\"b\""), "a\r\nb");
    // "&" joins and a lower-case vbcrlf are accepted too.
    EXPECT_EQ(s::UnVbString("\"a\" & vbcrlf & \"b\""), "a\r\nb");
    EXPECT_EQ(s::UnVbString("\"x\"\"y\""), "x\"y");
    // A non-literal part such as Cstr(n) is kept as text.
    EXPECT_EQ(s::UnVbString("\"n=\" + Cstr(n)"), "n=Cstr(n)");

    // Every line gets a leading apostrophe and ends with CRLF. A final line break in the input
    // adds no extra line.
    EXPECT_EQ(s::CommentLines("a\r\nb"), "'a\r\n'b\r\n");
    EXPECT_EQ(s::CommentLines("a\r\nb\r\n"), "'a\r\n'b\r\n");
    EXPECT_EQ(s::CommentLines(""), "");
}

TEST(ScriptStrings, SplitFunctionArg)
{
    // The part before the separator is removed from the text, and the separator stays at the start
    // of what remains. With no separator the part is empty and the text is unchanged.
    struct Case { QString in, part, rest; } cases[] = {
        {"a" + C2 + "b" + C2 + "c", "a", C2 + "b" + C2 + "c"},
        {"last" + C2, "", "last"},
        {C2 + "b", "", C2 + "b"},
        {"name rest", "name", " rest"},
        {"\"a,b\",c", "\"a,b\"", ",c"},
        {"f(x)", "f(x", ")"},
        {"p:q", "p", ":q"},
        {"line\r\nnext", "line", "\r\nnext"},
        {"nothing", "", "nothing"},
        {"", "", ""},
    };
    for (auto &c : cases) {
        QString text = c.in;
        EXPECT_EQ(s::SplitFunctionArg(text), c.part) << c.in.toStdString();
        EXPECT_EQ(text, c.rest) << c.in.toStdString();
    }
}

TEST(ScriptStrings, SplitStatementParam)
{
    // With ops true, "&" and "+" also split. A comma inside parentheses does not split. The
    // separator found is dropped from the rest, and the part is trimmed.
    struct Case { const char *in; bool ops; const char *part, *rest; } cases[] = {
        {"f(1,2), 3", false, "f(1,2)", " 3"},
        {"a & b", true, "a", " b"},
        {"a & b", false, "a & b", ""},
        {"\"x, y\" + z", true, "\"x, y\"", " z"},
        {"(a:b)", false, "(a", "b)"},
        {"a), b", false, "a", ", b"},
        {"  solo  ", false, "solo", ""},
    };
    for (const auto &c : cases) {
        QString text = c.in;
        EXPECT_EQ(s::SplitStatementParam(text, c.ops), c.part) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

TEST(ScriptStrings, NormalisersAndSmallHelpers)
{
    // Blanks around "=" are removed both in the argument and in the returned text. Other blanks
    // stay.
    QString t = "name = x ,len =5";
    EXPECT_EQ(s::TightenEquals(t), "name=x ,len=5");
    EXPECT_EQ(t, "name=x ,len=5");
    t = "a  =   b";
    EXPECT_EQ(s::TightenEquals(t), "a=b");
    t = "a     b";
    EXPECT_EQ(s::CompactSpaces(t), "a b");
    EXPECT_EQ(t, "a b");
    // Runs of blanks shrink to one blank, but tabs are kept.
    t = "a \t  b  ";
    EXPECT_EQ(s::CompactSpaces(t), "a \t b ");

    EXPECT_EQ(s::LinesToList("a\r\nb\r\n"), "a|b|");
    // Character 3 becomes CRLF.
    EXPECT_EQ(s::DecodeLineBreaks("a" + QString(QChar(3)) + "b"), "a\r\nb");
    EXPECT_EQ(s::TwoDigits(5), "05");
    EXPECT_EQ(s::TwoDigits(12), "12");
    // Padding applies only below two digits. Negative numbers and longer numbers come back
    // unchanged.
    EXPECT_EQ(s::TwoDigits(-1), "-1");
    EXPECT_EQ(s::TwoDigits(123), "123");
    EXPECT_EQ(s::ThreeDigits(7), "007");
    EXPECT_EQ(s::ThreeDigits(1234), "1234");
}

} // namespace
