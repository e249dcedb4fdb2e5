// Web-page routines: the unclosed-tag check, the page scan and the list mark-up, and the list control showing it.
#include "controls/ucListBox.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/HtmlCheck.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/clFunc.h"
#include "workbench/tests/shell_test_support.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>

using namespace RURereza;

namespace {

// Tests the workbench's HTML helpers reached through clFunc and htmlcheck. CheckHtml reports
// unclosed or stray tags as text. ofHtml rewrites a page into marked lines for the ucListBox.
// GetHTMLFiles gathers a page's files, pictures, mail references and links into the shared
// ChooserListText. Expected texts are built from kSuccess, kErrors and report, so a change to the
// report's header or line ends shows up in every check test. Two seeded random tests compare the
// one-walk routines with the pass-by-pass ones, and the size tests feed large or deep inputs to
// each routine.
const QString kSuccess = QStringLiteral("All <tags> checked successfully.");
// Heading of an expected error report; it already ends in two CRLFs, so the first entry follows it
// directly.
const QString kErrors = QStringLiteral("/+\\/+\\/+\\Errors:/-\\/-\\/-\\") + CRLF + CRLF;
const QString C2 = QString(QChar(2));

QString report(const QStringList &lines)
{
    return kErrors + lines.join(CRLF) + CRLF;
}

} // namespace

TEST(HtmlCheck, UnclosedAndStrayTags)
{
    // Each case pairs a page with CheckHtml's whole expected output; the what text names the case
    // when it fails.
    struct Case {
        const char *what;
        QString page;
        QString want;
    } cases[] = {
        {"an unclosed p needs no closing tag", QStringLiteral("<html><body><p>Hello</body></html>"), kSuccess},
        {"an unclosed div", QStringLiteral("<html><body><div>Hello</body></html>"), report({"Line 1    <div>"})},
        {"lines are counted by LF", QStringLiteral("<html>\r\n<body>\r\n<div class=\"a\">x\r\n</body></html>"),
         report({"Line 3    <div>"})},
        {"a closing BASE tag", QStringLiteral("<html><head></base></head></html>"), report({"Line 1    <***Err***/base>"})},
        {"shorter than 9 characters", QStringLiteral("<div>abc"), kSuccess},
        {"nesting of the same tag", QStringLiteral("<div><div><div>x</div></div></div>"), kSuccess},
        {"nesting with one left open", QStringLiteral("<div><div>x</div>\n"), report({"Line 1    <div>"})},
        {"a stray closing tag", QStringLiteral("<b>x</b></i>\n"), report({"Line 1    </i>"})},
        {"case does not matter", QStringLiteral("<DIV><Span>x</span></div>"), kSuccess},
        {"comments, self-closed tags and quoted text",
         QStringLiteral("<!-- note --><x/><a title=\"t\">y</a> /* <u> */ <br>"), kSuccess},
        {"a comment's words are tags", QStringLiteral("<!-- <div> --><a>y</a>"), report({"Line 1    <div>"})},
        {"conditional comments", QStringLiteral("<html><!--[if IE]><div>x<![endif]--></html>"), report({"Line 1    <div>"})},
        {"tags cut at their first blank and line break", QStringLiteral("<table\r\nborder=1><td>x</table>"),
         report({"Line 2    <td>"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clFunc().CheckHtml(c.page), c.want) << c.what;
}

// The one-walk matching gives what the passes give, on tag soups of few names in mixed case.
TEST(HtmlCheck, StackWalkMatchesThePasses)
{
    // A small set of pieces: mixed-case closers, an unmatched </i>, a tag with an attribute, a
    // self-closed tag and line breaks. Random pages built from them often hit nesting, stray
    // closers and case folding.
    const QStringList pieces{"<div>", "</div>", "<DIV>", "</Div>", "<b>", "</b>", "<span class=x>", "</span>",
                             "</i>", "<i>", "<p>", "</p>", "\r\n", "text", "<br/>"};
    // The fixed seed makes all 400 pages the same on every run, so a failing page printed by the
    // assert can be reproduced.
    QRandomGenerator rng(18);
    for (int round = 0; round < 400; ++round) {
        QString page = QStringLiteral("<html>");
        const int n = 1 + int(rng.bounded(30));
        for (int i = 0; i < n; ++i)
            page += pieces.at(int(rng.bounded(pieces.size())));
        // Both matchers start from copies of the same TagList, built from the page with one blank
        // appended.
        QString byPasses = htmlcheck::TagList(page + QLatin1Char(' '));
        QString byStack = byPasses;
        htmlcheck::MatchByPasses(byPasses);
        // MatchByStack must return true for every page here, and its rewritten list must then
        // equal what MatchByPasses made of the other copy.
        ASSERT_TRUE(htmlcheck::MatchByStack(byStack)) << page.toStdString();
        ASSERT_EQ(byStack, byPasses) << page.toStdString();
    }
}

TEST(HtmlCheck, LargeAndDeepPagesAreQuick)
{
    // 20,000 nested divs followed by as many closers: a balanced page with nesting depth 20,000.
    QString deep;
    for (int i = 0; i < 20000; ++i)
        deep += QStringLiteral("<div>");
    // open keeps only the 20,000 openers, so checking it must list each of them as unclosed.
    const QString open = deep;
    for (int i = 0; i < 20000; ++i)
        deep += QStringLiteral("</div>");
    EXPECT_EQ(clFunc().CheckHtml(deep), kSuccess);
    // Cyrillic text and an emoji outside the basic plane follow the tags, and they must not change
    // the count of reported divs.
    const QString unclosed = clFunc().CheckHtml(open + QStringLiteral("Привет 😀"));
    EXPECT_EQ(unclosed.count(QStringLiteral("<div>")), 20000);
    // A conditional comment takes the passes; many unclosed tags are each looked for once.
    const QString conditional = clFunc().CheckHtml(QStringLiteral("<!--[if IE]><i>x<![endif]-->") + open);
    EXPECT_EQ(conditional.count(QStringLiteral("<div>")), 20000);
    EXPECT_FALSE(conditional.contains(QStringLiteral("[if]")));
    EXPECT_EQ(clFunc().CheckHtml(QString(100000, u'<')), kSuccess);
    EXPECT_EQ(clFunc().CheckHtml(QString(100000, u'"') + QStringLiteral("<b>")), report({"Line 1    <b>"}));
}

TEST(HtmlMarkup, ConvertsPagesForTheListControl)
{
    // For <div><b>Hi</b></div> the expected text puts each tag on a CRLF-ended line with C2 before
    // it and marker pairs around tags and text, and the inner <b> line is indented by three
    // blanks.
    const QString simple = QStringLiteral("<div><b>Hi</b></div>");
    EXPECT_EQ(clFunc().ofHtml(simple), C2 + QStringLiteral("<div>/+\\") + CRLF + QStringLiteral("   ") + C2
                                           + QStringLiteral("<b>/+\\Hi/-\\") + C2 + QStringLiteral("</b>/-\\/+\\") + CRLF
                                           + QStringLiteral("/-\\") + C2 + QStringLiteral("</div>/-\\/+\\") + CRLF);

    // Attributes are split apart: the tag name, the attribute word, '=', each quote and the
    // closing '>' get their own markers. The <i> line after </p> is indented by three blanks.
    const QString attributes = QStringLiteral("<p class=\"x\">A</p><i>B</i>");
    EXPECT_EQ(clFunc().ofHtml(attributes),
              C2 + QStringLiteral("<p/-\\/+\\ class/+\\=/-\\/+\\\"/-\\x/+\\\"/-\\/+\\>/-\\A") + C2 + QStringLiteral("</p>/-\\/+\\")
                  + CRLF + QStringLiteral("   ") + C2 + QStringLiteral("<i>/+\\B/-\\") + C2 + QStringLiteral("</i>/-\\/+\\") + CRLF);

    // Without closing tags, or with one short one, the text stays as it is.
    for (const QString &same : {QStringLiteral("<b>x"), QStringLiteral("<b>x</b>"), QStringLiteral("plain text"), QString()})
        EXPECT_EQ(clFunc().ofHtml(same), same);

    // Text after the last closing tag is kept.
    EXPECT_TRUE(clFunc().ofHtml(simple + QStringLiteral("tail")).endsWith(QStringLiteral("tail") + CRLF));
}

// The one walk that breaks the text at its tags gives what each tag's replacements over the whole text give.
TEST(HtmlMarkup, TagBreaksInOneWalkMatchReplacementsInTurn)
{
    // The pieces give tag names followed by blank, tab, '>' or CR, which are the four cases the
    // replacements handle. A name that begins another (<b> and <bx>), empty and spaced closers,
    // and lone brackets cover the edges of a tag.
    const QStringList pieces{"<div>", "</div>", "<div class=a>", "<div\tx>", "<div\r\n", "<b>", "</b>", "<br>", "</br>",
                             "<bx>", "</bx>", "</td>", "<td >", "x", " ", "</>", "</ b>", "<", "</", ">", "\r\n"};
    // Fixed seed, so each of the 500 pages is the same on every run.
    QRandomGenerator rng(3116);
    for (int round = 0; round < 500; ++round) {
        QString page;
        const int n = 1 + int(rng.bounded(40));
        for (int i = 0; i < n; ++i)
            page += pieces.at(int(rng.bounded(pieces.size())));
        QStringList closers;
        // DistinctClosers fills closers from the page. Pages for which it returns false are
        // skipped and never compared.
        if (!htmlcheck::DistinctClosers(page, closers))
            continue;
        // inTurn is built the replacement way. For each closer in list order, the closer is
        // replaced over the whole text, then its opener followed by blank, tab, '>' or CR.
        QString inTurn = page;
        for (const QString &c : closers) {
            // The opener is the closer without "</" and ">": for "</div>", mid(2, 6 - 3) gives
            // "div", so o is "<div".
            const QString o = QStringLiteral("<") + c.mid(2, c.size() - 3);
            inTurn.replace(c, CRLF + QStringLiteral("/-\\") + C2 + c + QStringLiteral("/-\\/+\\") + CRLF);
            inTurn.replace(o + QStringLiteral(" "), CRLF + C2 + o + QStringLiteral("/+\\ "));
            inTurn.replace(o + QStringLiteral("\t"), CRLF + C2 + o + QStringLiteral("/+\\\t"));
            inTurn.replace(o + QStringLiteral(">"), CRLF + C2 + o + QStringLiteral(">/+\\"));
            inTurn.replace(o + QStringLiteral("\r"), CRLF + C2 + o + QStringLiteral("/+\\\r"));
        }
        // BreakAtTags must produce in one walk exactly the text the replacements gave.
        ASSERT_EQ(htmlcheck::BreakAtTags(page, closers), inTurn) << page.toStdString();
    }
}

TEST(HtmlMarkup, LongLinesAreBrokenAndDeepPagesStayProportional)
{
    // One paragraph of 100 five-character words, 500 characters of text, which must come out in
    // lines of at most 150 characters.
    const QString words = QStringLiteral("<p>") + QStringLiteral("word ").repeated(100) + QStringLiteral("</p><b>x</b>");
    const QString out = clFunc().ofHtml(words);
    for (const QString &line : out.split(CRLF))
        EXPECT_LE(line.size(), 150) << line.toStdString();

    // 5,000 nested divs, each holding text. With indentation growing with depth, the converted
    // text must still stay under 40 times the input's size.
    QString deep = QStringLiteral("<b>y</b>");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("<div>x");
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("</div>");
    const QString converted = clFunc().ofHtml(deep);
    EXPECT_LT(converted.size(), deep.size() * 40);
    // 100,000 '<' characters before two closers must still convert to a non-empty text.
    EXPECT_FALSE(clFunc().ofHtml(QString(100000, u'<') + QStringLiteral("</a></b>")).isEmpty());
}

TEST(HtmlMarkup, ListControlShowsConvertedPage)
{
    // The scene must be a ucListBox; the assert stops the test before a null list would be used.
    std::unique_ptr<QWidget> scene(scenes::build(QStringLiteral("talvo-html-list")));
    auto *list = qobject_cast<ucListBox *>(scene.get());
    ASSERT_TRUE(list);
    scene->show();
    const QString page = QStringLiteral("<html><head><title>Orders</title></head>\r\n<body bgcolor=\"white\">\r\n"
                                        "<div class=\"note\"><b>Open orders</b> for <i>Main</i></div>\r\n"
                                        "<table><tr><td>1</td><td>Sales</td></tr></table>\r\n</body></html>\r\n");
    const QString converted = clFunc().ofHtml(page);
    EXPECT_GT(list->ListCount(), 4) << "the four lines of the page are split at their tags";
    // The control's row count must equal the number of CRLFs in ofHtml's conversion of this page,
    // one row per converted line.
    EXPECT_EQ(list->ListCount(), converted.count(CRLF));
    // Tag lines are indented by their depth.
    bool indented = false;
    // Looks for any row with at least six leading blanks, which only a nested tag line gets.
    for (int i = 0; i < list->ListCount(); ++i)
        indented = indented || list->PlainText(i).startsWith(QStringLiteral("      "));
    EXPECT_TRUE(indented);

    // Marked tags are drawn in colours of their own beside the text colour.
    const QImage shot = scene->grab().toImage();
    QSet<QRgb> colours;
    // Every second pixel of every second row is sampled; at least four distinct colours must
    // appear in the grab.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GE(colours.size(), 4);
}

TEST(HtmlPages, ScanOfAPageText)
{
    // ChooserListText is shared and each scan appends to it, so it is cleared before every check.
    ChooserListText.clear();
    const QString page = QStringLiteral("<html><body><a href=\"page2.htm\">x</a><img src=\"pic.gif\">"
                                        "<a href=\"mailto:sales.desk@example.com\">m</a>"
                                        "<a href='http://example.com/a?b=1'>w</a></body></html>");
    // true passes the page text itself; the empty third argument leaves the file name in the
    // heading blank.
    clFunc().GetHTMLFiles(page, true, QString());
    // Expected order: page links, then pictures, then mail references cut at '@', then web links
    // cut before '?'. Each group after the first has its own marked heading.
    EXPECT_EQ(ChooserListText, CRLF + QStringLiteral(":: File - ") + CRLF + QStringLiteral("{") + CRLF
                                   + QStringLiteral("page2.htm") + CRLF + QStringLiteral("/+\\ - Pictures and others:/-\\") + CRLF
                                   + QStringLiteral("pic.gif") + CRLF + QStringLiteral("/+\\ - Reffered E-Mails:/-\\") + CRLF
                                   + QStringLiteral("mailto:sales.desk") + CRLF + QStringLiteral("/+\\ - Links:/-\\") + CRLF
                                   + QStringLiteral("http://example.com/a") + CRLF + QStringLiteral("}") + CRLF);
    ChooserListText.clear();

    // Many "=" far before any ".": one look-up of the next point serves them all.
    clFunc().GetHTMLFiles(QString(300000, u'=') + QStringLiteral("a.htm"), true, QStringLiteral("/w/p.htm"));
    // With a file name given, a.htm is resolved against that file's folder, /w/. It does not exist
    // there, so it is listed under Error files.
    EXPECT_EQ(ChooserListText, CRLF + QStringLiteral(":: File - /w/p.htm") + CRLF + QStringLiteral("{") + CRLF
                                   + QStringLiteral("/+\\/+\\/+\\ - Error files:/-\\/-\\/-\\") + CRLF
                                   + QStringLiteral("/w/a.htm") + CRLF + QStringLiteral("}") + CRLF);
}

TEST(HtmlPages, FilesAreFollowedOnceAndMissingOnesListed)
{
    ChooserListText.clear();
    const QString dir = testsupport::freshFolder(QStringLiteral("pages"));
    const QString a = dir + QStringLiteral("/a.htm");
    const QString b = dir + QStringLiteral("/b.htm");
    // a.htm links to b.htm, an existing picture, a missing picture and a .txt note. b.htm links
    // back to a.htm through "./" and to an existing pdf.
    testsupport::writeFile(a, "<html><body><a href=\"b.htm\">b</a><img src=\"logo.gif\"><img src=\"gone.jpg\">"
                              "<a href=\"notes.txt\">n</a></body></html>");
    testsupport::writeFile(b, "<html><body><a href=\"./a.htm\">a</a><a href=\"doc.pdf\">d</a></body></html>");
    testsupport::writeFile(dir + QStringLiteral("/logo.gif"), "GIF89a");
    testsupport::writeFile(dir + QStringLiteral("/doc.pdf"), "%PDF");

    // false means the first argument is a file to read. Linked pages found in it are scanned in
    // turn.
    clFunc().GetHTMLFiles(a, false, QString());
    // a's block lists b, then logo.gif, then the missing gone.jpg under Error files, and leaves
    // out notes.txt. b's block lists a again and doc.pdf, but a is not scanned a second time, so
    // there are only two blocks.
    const QString want = CRLF + QStringLiteral(":: File - ") + a + CRLF + QStringLiteral("{") + CRLF + b + CRLF
        + QStringLiteral("/+\\ - Pictures and others:/-\\") + CRLF + dir + QStringLiteral("/logo.gif") + CRLF
        + QStringLiteral("/+\\/+\\/+\\ - Error files:/-\\/-\\/-\\") + CRLF + dir + QStringLiteral("/gone.jpg") + CRLF
        + QStringLiteral("}") + CRLF + CRLF + QStringLiteral(":: File - ") + b + CRLF + QStringLiteral("{") + CRLF + a + CRLF
        + QStringLiteral("/+\\ - Pictures and others:/-\\") + CRLF + dir + QStringLiteral("/doc.pdf") + CRLF
        + QStringLiteral("}") + CRLF;
    EXPECT_EQ(ChooserListText, want);

    // A missing start file adds nothing.
    ChooserListText.clear();
    clFunc().GetHTMLFiles(dir + QStringLiteral("/none.htm"), false, QString());
    EXPECT_EQ(ChooserListText, QString());
}

TEST(HtmlPages, LongChainsOfPages)
{
    ChooserListText.clear();
    const QString dir = testsupport::freshFolder(QStringLiteral("chain"));
    // 3,000 pages linked in a ring: page i links to page (i + 1) % 3000, so p2999 points back to
    // p0.
    const int pages = 3000;
    for (int i = 0; i < pages; ++i)
        testsupport::writeFile(dir + QStringLiteral("/p%1.htm").arg(i),
                               QStringLiteral("<html><body><a href=\"p%1.htm\">next</a></body></html>").arg((i + 1) % pages).toUtf8());
    clFunc().GetHTMLFiles(dir + QStringLiteral("/p0.htm"), false, QString());
    // One heading per page: every page of the ring was reached and none twice, even though the
    // ring leads back to p0.
    EXPECT_EQ(ChooserListText.count(QStringLiteral(":: File - ")), pages);
    ChooserListText.clear();
}
