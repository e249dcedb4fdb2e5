// The list control's text import: keyword and block marks per code style, and the state carried across lines.
#include <QStringList>
#include "controls/listbox/Outliner.h"

#include <gtest/gtest.h>

using namespace listbox;

namespace {

// Expected texts write the keyword mark (character 2) as '^' and the comment-line mark (character 6) as '~'.
QString M(const char16_t *s)
{
    QString r = QString::fromUtf16(s);
    r.replace(u'^', QChar(2));
    r.replace(u'~', QChar(6));
    return r;
}

struct Case {
    int style;
    const char16_t *in;
    const char16_t *out;
};

void runTable(const std::vector<Case> &cases, bool dts = false)
{
    for (const Case &c : cases) {
        OutlineState st;
        const OutlineResult r = OutlineLine(QString::fromUtf16(c.in), c.style, st, dts);
        EXPECT_EQ(r.text, M(c.out)) << "style " << c.style << ": " << QString::fromUtf16(c.in).toStdString();
    }
}

QStringList outlineLines(const QStringList &lines, int style, OutlineState &st, bool dts = false)
{
    QStringList out;
    for (const QString &l : lines)
        out << OutlineLine(l, style, st, dts).text;
    return out;
}

} // namespace

TEST(ListOutliner, BasicStyleRules)
{
    runTable({
        // One-line If: the block opened after Then closes at the end of the line.
        {StyleVB, u"If x Then y = 1", uR"(^If/+\ x /-\^Then/+\ y = 1/-\)"},
        {StyleVB, u"If x Then", uR"(^If/+\ x /-\^Then/+\)"},
        {StyleVB, u"End If", uR"(/-\^End If/-\/+\)"},
        {StyleVB, u"End Sub", u"End Sub"},
        {StyleVB, u"Resume Next", u"Resume Next"},
        {StyleVB, u"Exit For", u"Exit For"},
        {StyleVB, u"Exit Do", u"Exit Do"},
        {StyleVB, u"Open f For Input As 1", u"Open f For Input As 1"},
        {StyleVB, u"For i = 1 To 10", uR"(^For/+\ i = 1 /-\^To/+\ 10)"},
        {StyleVB, u"For Each c In col", uR"(^For Each/+\ c /-\^In/+\ col)"},
        {StyleVB, u"Next i", uR"(/-\^Next/-\/+\ i)"},
        {StyleVB, u"ElseIf a Then", uR"(/-\^ElseIf/+\ a /-\^Then/+\)"},
        {StyleVB, u"Else", uR"(/-\^Else/+\)"},
        {StyleVB, u"Elsewhere = 1", u"Elsewhere = 1"},
        {StyleVB, u"Select Case v", uR"(^Select Case/+\ v)"},
        {StyleVB, u"Case Else", uR"(/-\^Case Else/+\ )"},
        {StyleVB, u"Case 1", uR"(/-\^Case/+\ 1)"},
        {StyleVB, u"End Select", uR"(/-\^End Select/-\/+\)"},
        {StyleVB, u"Do While x", uR"(^Do While/+\ x)"},
        {StyleVB, u"Loop Until y", uR"(/-\^Loop Until/-\/+\ y)"},
        {StyleVB, u"With obj", uR"(^With/+\ obj)"},
        {StyleVB, u"Wend", uR"(/-\^Wend/-\/+\)"},
        {StyleVB, u"<% x %>", uR"(^<%/-\/+\ x ^%>/-\/+\)"},
        // Only at a word start (after a blank, ":" or "#").
        {StyleVB, u"a = 1: If b Then", uR"(a = 1: ^If/+\ b /-\^Then/+\)"},
        {StyleVB, u"x.If y", u"x.If y"},
        // Comments and strings.
        {StyleVB, u"x = 1 ' If y Then", u"x = 1 ' If y Then"},
        {StyleVB, u"If a Then b ' note", uR"(^If/+\ a /-\^Then/+\ b /-\' note)"},
        {StyleVB, u"s = \"If x Then\"", u"s = \"If x Then\""},
        // Lines that are never outlined.
        {StyleVB, u"::If x Then", u"::If x Then"},
        {StyleVB, u"", u""},
        {StyleVB, u"\tIf", u"  \x05  ^If/+\\"},
    });
}

TEST(ListOutliner, SqlStyleRules)
{
    runTable({
        {StyleSQL, u"SELECT a FROM t WHERE b = 1", uR"(^SELECT/-\/+\ a ^FROM/-\/+\ t ^WHERE/-\/+\ b = 1)"},
        // FROM leaves prev at its first letter: the next word is no word start; SELECT leaves a blank.
        {StyleSQL, u"FROM INTO x", uR"(^FROM/-\/+\ INTO x)"},
        {StyleSQL, u"SELECT INTO x", uR"(^SELECT/-\/+\ ^INTO/-\/+\ x)"},
        {StyleSQL, u"select a from t", uR"(^SELECT/-\/+\ a ^FROM/-\/+\ t)"},
        {StyleSQL, u"@p int", uR"(/+\@/-\p int)"},
        {StyleSQL, u"EXEC sp_x (1)", uR"(^Exec/-\/+\ sp_x (/+\1/-\))"},
        {StyleSQL, u"(END)", uR"((/+\/-\^END/-\/+\/-\))"},
        {StyleSQL, u"END, x", uR"(/-\^END/-\/+\, x)"},
        {StyleSQL, u"CASE WHEN a THEN b ELSE c END",
         uR"(^CASE/+\ /-\^WHEN/+\ a /-\^THEN/+\ b /-\^ELSE/+\ c /-\^END/-\/+\ )"},
        {StyleSQL, u"ELSE x", uR"(^ELSE/-\/+\ x)"},
        {StyleSQL, u"IF @a = 1", uR"(^IF/-\/+\ /+\@/-\a = 1)"},
        {StyleSQL, u"BEGIN TRAN", uR"(^Begin Tran/-\/+\ )"},
        {StyleSQL, u"BEGIN", uR"(^BEGIN/+\ )"},
        {StyleSQL, u"CROSS JOIN t", uR"(^CROSS/-\/+\ ^JOIN/-\/+\ t)"},
        {StyleSQL, u"a IN (1)", uR"(a ^IN/-\/+\ (/+\1/-\))"},
        {StyleSQL, u"ORDER BY a", uR"(^ORDER BY/-\/+\ a)"},
        {StyleSQL, u"WITH (NOLOCK)", uR"(/+\with/-\ (/+\NOLOCK/-\))"},
        {StyleSQL, u"@x OUTPUT", uR"(/+\@/-\x ^Output/-\/+\ )"},
        {StyleSQL, u"RETURN;", uR"(^Return/-\/+\;)"},
        // Strings and comments are copied without keyword rules.
        {StyleSQL, u"x = 'FROM' FROM t", uR"(x = 'FROM' ^FROM/-\/+\ t)"},
        {StyleSQL, u"x = \"FROM\"", u"x = \"FROM\""},
        {StyleSQL, u"a -- FROM t", u"a -- FROM t"},
        {StyleSQL, u"a /* FROM */ FROM t", uR"(a /* FROM */ ^FROM/-\/+\ t)"},
        // An HREF= line goes in without any marks.
        {StyleSQL, u"HREF=x SELECT y", u"HREF=x SELECT y"},
        // Text and grid styles store the line unchanged, but for tabs.
        {StyleText, u"SELECT\ta", u"SELECT  \x05  a"},
        {StyleGrid, u"SELECT a", u"SELECT a"},
    });
}

TEST(ListOutliner, OracleCAndPwsRules)
{
    runTable({
        {StyleOra, u"IF x THEN", uR"(^IF/+\ x /-\^THEN/+\ )"},
        {StyleOra, u"END IF;", uR"(/-\^END IF;/-\/+\)"},
        {StyleOra, u"LOOP", uR"(^LOOP/+\ )"},
        {StyleOra, u"END LOOP;", uR"(/-\^END LOOP;/-\/+\)"},
        {StyleOra, u"END;", uR"(/-\^END;/-\/+\)"},
        {StyleOra, u"FOR r IN c", uR"(^FOR/-\/+\ r ^IN/-\/+\ c)"},
        // ";" is a word separator in styles 5, 6 and 7, not in 3.
        {StyleOra, u"x;SELECT y", uR"(x;^SELECT/-\/+\ y)"},
        {StyleSQL, u"x;SELECT y", u"x;SELECT y"},
        // C: only braces and parentheses are marked.
        {StyleC, u"if (x) { y(); }", uR"(if (/+\x/-\) ^{/+\ y(/+\/-\); /-\^}/-\/+\)"},
        {StyleC, u"a // { b", u"a // { b"},
        // PWS: Basic rules first, then SQL rules of the letters D F I S U V W; C E L N R T are Basic only.
        {StylePWS, u"If a Then b", uR"(^If/+\ a /-\^Then/+\ b/-\)"},
        {StylePWS, u"x IN y", uR"(x ^IN/-\/+\ y)"},
        {StylePWS, u"from t", uR"(^FROM/-\/+\ t)"},
        {StylePWS, u"join t", u"join t"},
        {StylePWS, u"If a Then b // c", uR"(^If/+\ a /-\^Then/+\ b /-\// c)"},
        {StylePWS, u"update t", uR"(^UPDATE/-\/+\ t)"},
    });
}

TEST(ListOutliner, BlockCommentAndQuoteCarryAcrossLines)
{
    OutlineState st;
    const QStringList out = outlineLines({QStringLiteral("SELECT a /* open"), QStringLiteral("FROM t"),
                                          QStringLiteral("still */ FROM u"), QStringLiteral("WHERE x")},
                                         StyleSQL, st);
    EXPECT_EQ(out.at(0), M(uR"(^SELECT/-\/+\ a /* open)"));
    EXPECT_EQ(out.at(1), M(u"~FROM t"));
    EXPECT_EQ(out.at(2), M(uR"(~still */ ^FROM/-\/+\ u)"));
    EXPECT_EQ(out.at(3), M(uR"(^WHERE/-\/+\ x)"));
    EXPECT_FALSE(st.inBlockComment);

    // "/*/" does not close the comment it opens.
    OutlineState st2;
    OutlineLine(QStringLiteral("a /*/ b"), StyleSQL, st2);
    EXPECT_TRUE(st2.inBlockComment);

    OutlineState q;
    const QStringList quoted = outlineLines(
        {QStringLiteral("x = 'text FROM"), QStringLiteral("more FROM' FROM t")}, StyleSQL, q);
    EXPECT_EQ(quoted.at(0), QStringLiteral("x = 'text FROM"));
    EXPECT_EQ(quoted.at(1), M(uR"(more FROM' ^FROM/-\/+\ t)"));
    EXPECT_FALSE(q.inQuote);
}

TEST(ListOutliner, CaseStateDecidesHowElseIsMarked)
{
    OutlineState st;
    const QStringList out = outlineLines({QStringLiteral("CASE x"), QStringLiteral("ELSE y"),
                                          QStringLiteral("END"), QStringLiteral("ELSE z")},
                                         StyleSQL, st);
    EXPECT_EQ(out.at(1), M(uR"(/-\^ELSE/+\ y)")); // inside CASE: closes and reopens
    EXPECT_EQ(out.at(3), M(uR"(^ELSE/-\/+\ z)")); // after END: an IF's ELSE
    EXPECT_FALSE(st.inCase);
}

TEST(ListOutliner, DtsToolWords)
{
    runTable(
        {
            {StyleVB, u"End Function", uR"(^End/-\/+\ ^FUNCTION/-\/+\ )"},
            {StyleVB, u"Private Sub x", uR"(^Private/-\/+\ ^Sub/-\/+\ x)"},
            {StyleVB, u"Dim a", uR"(^Dim/-\/+\ a)"},
            {StylePWS, u"uses x", uR"(^USES/-\/+\ x)"},
        },
        true);
    // Without the DTS words these stay plain.
    runTable({{StyleVB, u"Dim a", u"Dim a"}});

    OutlineState st;
    EXPECT_TRUE(OutlineLine(QStringLiteral("procedure x"), StyleVB, st, true).restartLevel);
    EXPECT_FALSE(OutlineLine(QStringLiteral("function x"), StyleVB, st, true).restartLevel);
    EXPECT_TRUE(OutlineLine(QStringLiteral("function x"), StylePWS, st, true).restartLevel);

    // Pascal: BEGIN starts state 1, in which "{" opens a comment up to "}" and THEN closes and reopens.
    OutlineState p;
    const QStringList out = outlineLines({QStringLiteral("begin"), QStringLiteral("{ from x"),
                                          QStringLiteral("} from y"), QStringLiteral("if a then b")},
                                         StylePWS, p, true);
    EXPECT_EQ(out.at(0), M(uR"(^BEGIN/+\ )"));
    EXPECT_EQ(p.pascal, 1);
    EXPECT_EQ(out.at(1), M(u"{ from x"));
    EXPECT_EQ(out.at(2), M(uR"(~} ^FROM/-\/+\ y)"));
    EXPECT_EQ(out.at(3), M(uR"(^If/+\ a /-\^Then/-\/+\ b)"));
}
