/*
 * Tests the text utilities, the keyboard-layout state and the SQL tokenizer. StripSqlComments and
 * the other textutils functions run against table-driven inputs. Functions that read from the
 * program folder get a fresh home set on ProgramFolder and cleared afterwards. Cursor tests build
 * ICO and RIFF ANI files in memory with local helpers and write them to the home's AVI folder. kbd
 * keeps the current layout as shared state, so the layout test sets US at its start and at its
 * end. The tokenizer tests render each token as kind, text and depth for comparison.
 */
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/KbdLayout.h"
#include "platform/text/SqlWords.h"
#include "platform/text/TextUtils.h"
#include "tests/support/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTest>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace textutils;

TEST(StripSqlComments, Table)
{
    const QString sample = QStringLiteral("select 1 -- x\r\nfrom t /* c */ where a='--'");
    struct Case {
        const char *name;
        QString in;
        bool keepLines;
        bool keepRule;
        QString text;   // what the caller's text becomes
        QString result; // trimmed
    } cases[] = {
        {"keep lines", sample, true, true, QStringLiteral("select 1 \r\nfrom t  where a='--'"),
         QStringLiteral("select 1 \r\nfrom t  where a='--'")},
        {"flatten", sample, false, true, QStringLiteral("select 1 from t where a='--'"),
         QStringLiteral("select 1 from t where a='--'")},
        {"rule comment stays", QStringLiteral("a /* RULE r1 */ b"), true, true, QStringLiteral("a /* RULE r1 */ b"),
         QStringLiteral("a /* RULE r1 */ b")},
        {"rule in lower case stays", QStringLiteral("a /* rule r1 */ b"), true, true,
         QStringLiteral("a /* rule r1 */ b"), QStringLiteral("a /* rule r1 */ b")},
        {"rule without blank goes", QStringLiteral("a /*RULE r1 */ b"), true, true, QStringLiteral("a  b"),
         QStringLiteral("a  b")},
        {"rule past 10 characters goes", QStringLiteral("a /*  note RULE */ b"), true, true, QStringLiteral("a  b"),
         QStringLiteral("a  b")},
        {"command library drops rules", QStringLiteral("a /* RULE r1 */ b"), true, false, QStringLiteral("a  b"),
         QStringLiteral("a  b")},
        {"open literal stops", QStringLiteral("x = 'abc -- y /* z */"), true, true,
         QStringLiteral("x = 'abc -- y /* z */"), QStringLiteral("x = 'abc -- y /* z */")},
        {"comment before an open literal", QStringLiteral("a /* c */ 'b -- d"), true, true,
         QStringLiteral("a  'b -- d"), QStringLiteral("a  'b -- d")},
        {"unclosed block to the end", QStringLiteral("a /* open\r\nb"), true, true, QStringLiteral("a "),
         QStringLiteral("a")},
        {"line comment at the end", QStringLiteral("  a -- tail"), true, true, QStringLiteral("  a "),
         QStringLiteral("a")},
        {"literal holding a block start", QStringLiteral("'/*' x /* y */"), true, true, QStringLiteral("'/*' x "),
         QStringLiteral("'/*' x")},
        {"quote inside a comment", QStringLiteral("a /* it's */ b -- don't\r\nc"), true, true,
         QStringLiteral("a  b \r\nc"), QStringLiteral("a  b \r\nc")},
        {"tabs and runs squeezed", QStringLiteral("a\t\tb  \r\n\r\n c"), false, true, QStringLiteral("a b c"),
         QStringLiteral("a b c")},
        {"nested start inside block", QStringLiteral("a /* x /* y */ b */"), true, true, QStringLiteral("a  b */"),
         QStringLiteral("a  b */")},
        {"empty", QString(), false, true, QString(), QString()},
        {"comment marks inside literals", QStringLiteral("'a--b' x '/*c*/' -- d"), true, true,
         QStringLiteral("'a--b' x '/*c*/' "), QStringLiteral("'a--b' x '/*c*/'")},
        {"doubled quote inside a literal", QStringLiteral("'it''s -- x' -- y"), true, true,
         QStringLiteral("'it''s -- x' "), QStringLiteral("'it''s -- x'")},
        {"block ends joined: no new mark is made", QStringLiteral("a-/* c */-b /*/ x"), true, true,
         QStringLiteral("a--b "), QStringLiteral("a--b")},
        {"line comment at a block end", QStringLiteral("a /* c */-- d\r\ne"), true, true,
         QStringLiteral("a \r\ne"), QStringLiteral("a \r\ne")},
        {"an empty block, then its 10 characters hold RULE", QStringLiteral("a /**/ RULE x"), true, true,
         QStringLiteral("a /**/ RULE x"), QStringLiteral("a /**/ RULE x")},
        {"kept rule comment is walked inside", QStringLiteral("/* RULE 'x */ -- y\r\n' z"), true, true,
         QStringLiteral("/* RULE 'x */ -- y\r\n' z"), QStringLiteral("/* RULE 'x */ -- y\r\n' z")},
        {"kept rule comment with a comment inside", QStringLiteral("/* RULE /* a */ b */ c"), true, true,
         QStringLiteral("/* RULE  b */ c"), QStringLiteral("/* RULE  b */ c")},
        {"many rule comments before one end", QStringLiteral("/* RULE /* RULE /* RULE */ x"), true, true,
         QStringLiteral("/* RULE /* RULE /* RULE */ x"), QStringLiteral("/* RULE /* RULE /* RULE */ x")},
        {"lone LF is no line end", QStringLiteral("a -- b\nc\r\nd"), true, true, QStringLiteral("a \r\nd"),
         QStringLiteral("a \r\nd")},
        {"CR CR LF flattened", QStringLiteral("a\r\r\nb"), false, true, QStringLiteral("a\r b"), QStringLiteral("a\r b")},
        {"Cyrillic and emoji", QStringLiteral("\u0432\u044B\u0431\u043E\u0440 /* \U0001F600 */ '\u0436--' -- \U0001F511"),
         true, true, QStringLiteral("\u0432\u044B\u0431\u043E\u0440  '\u0436--' "),
         QStringLiteral("\u0432\u044B\u0431\u043E\u0440  '\u0436--'")},
        {"emoji halves never split a mark", QStringLiteral("\U0001F600/*\U0001F600*/\U0001F600--\U0001F600"), true, true,
         QStringLiteral("\U0001F600\U0001F600"), QStringLiteral("\U0001F600\U0001F600")},
    };
    for (const Case &c : cases) {
        QString text = c.in;
        // The returned value and the changed text are both checked, since they differ by the
        // trimming.
        EXPECT_EQ(StripSqlComments(text, c.keepLines, c.keepRule), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(StripSqlComments, LongAndDeepTextsInOnePass)
{
    // 200,000 lines of comments, literals and RULE comments; a walk that splices the text per comment takes minutes.
    QString lines;
    for (int i = 0; i < 200000; ++i)
        lines += QStringLiteral("select 'a--' /* c */ /* RULE k */ x -- t\r\n");
    QString text = lines;
    // Each line keeps its RULE comment and its CR LF, while the plain block and the trailing line
    // comment are removed.
    const QString kept = StripSqlComments(text, true);
    EXPECT_EQ(kept.count(QStringLiteral("/* c */")), 0);
    EXPECT_EQ(kept.count(QStringLiteral("/* RULE k */")), 200000);
    EXPECT_EQ(kept.count(QStringLiteral("\r\n")), 200000) << "every line end stays, the last one too";
    EXPECT_FALSE(kept.contains(QStringLiteral("-- t")));

    // One 100,000-character line of block starts with a single end; of open literals; of dashes.
    QString starts = QString(QStringLiteral("/* RULE ")).repeated(12500) + QStringLiteral("*/");
    // 12500 RULE starts share a single end and make one kept comment, so the text comes back
    // unchanged.
    EXPECT_EQ(StripSqlComments(starts, true), starts);
    QString quotes(100001, QLatin1Char('\''));
    // An odd count of quotes leaves the last literal open, so nothing is removed.
    EXPECT_EQ(StripSqlComments(quotes, true), quotes);
    QString dashes = QStringLiteral("x ") + QString(100000, QLatin1Char('-'));
    // Every dash after "x " is one line comment running to the end, which trimming reduces to "x".
    EXPECT_EQ(StripSqlComments(dashes, false), QStringLiteral("x"));
}

TEST(SwitchKbdLayout, SwapsBothWaysAndKeepsOthers)
{
    const struct {
        const char *in, *want;
    } cases[] = {
        {"ghbdtn", "привет"},
        {"Руддщ", "Hello"},
        {"привет", "ghbdtn"},
        {"[];',.@", "хъжэбю\""},
        {"\"", "@"},
        {"ЁёQ1 2-", "ЁёЙ1 2-"},
        {"", ""},
    };
    // Letters move between the US and Russian positions of the same key in both directions.
    // Characters outside the mapped keys, such as Ё, digits, blanks and dashes, pass through
    // unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(SwitchKbdLayout(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
    const QString all = QStringLiteral("The quick brown fox; [x]");
    // Applying the switch twice gives back the original text.
    EXPECT_EQ(SwitchKbdLayout(SwitchKbdLayout(all)), all);
}

TEST(WrapList, Table)
{
    const QString cols = QStringLiteral("alpha,beta,gamma,delta,epsilon,zeta,eta,theta,iota,kappa,lambda,mu");
    struct Case {
        const char *name;
        QString in;
        int width;
        QString want;
    } cases[] = {
        {"short text", QStringLiteral("a,b"), 30, QStringLiteral("a,b")},
        {"rest within width plus 5", QStringLiteral("aaaaaaaaaa,bbbb"), 10, QStringLiteral("aaaaaaaaaa,bbbb")},
        {"rest past width plus 5", QStringLiteral("aaaaaaaaaa,bbbbb"), 10, QStringLiteral("aaaaaaaaaa,\r\n    bbbbb")},
        {"quote stops other widths", QStringLiteral("'a',") + cols, 10, QStringLiteral("'a',") + cols},
        {"breaks at commas", cols, 20,
         QStringLiteral("alpha,beta,gamma,delta,\r\n    epsilon,zeta,eta,\r\n    theta,iota,kappa,\r\n    lambda,mu")},
        {"width 65 drops the comma", cols + QStringLiteral(",'x',") + cols, 65,
         cols + QStringLiteral("\r\n    'x',alpha,beta,gamma,delta,epsilon,zeta,eta,theta,iota,kappa\r\n    lambda,mu")},
        {"no comma after width", QStringLiteral("abcdefghijklmnopqrstuvwxyz,a"), 30,
         QStringLiteral("abcdefghijklmnopqrstuvwxyz,a")},
        {"width 0 leaves it", cols, 0, cols},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WrapList(c.in, c.width), c.want) << c.name;
}

TEST(ToggleCaseAndAbbrevName, Table)
{
    const struct {
        const char *in, *want;
    } toggles[] = {{"Abc", "ABC"}, {"ABC", "abc"}, {"123", "123"}, {"", ""}, {"привет", "ПРИВЕТ"}, {"ПРИВЕТ", "привет"}};
    // Text with any lowercase letter becomes all upper case; text that is all upper case becomes
    // lower case.
    for (const auto &c : toggles)
        EXPECT_EQ(ToggleCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;

    const struct {
        const char *in, *want;
    } abbrevs[] = {
        {"Abc", "A"},           {"OrderDetails", "OrdDet"}, {"CustomerID", "CusID"}, {"", ""},
        {"ab", "a"},            {"abcd", "abc"},            {"OrderIDType", "OrdIDTyp"},
        {"tbl_OrderItem", "tblOrdIte"}, {"ProductX", "ProX"},
    };
    // The expected values pin the exact shortening of each capital-started part, including capital
    // runs such as ID and the underscore that is dropped.
    for (const auto &c : abbrevs)
        EXPECT_EQ(AbbrevName(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
}

TEST(IsHtmlText, Table)
{
    const struct {
        const char *name;
        QString in;
        bool want;
    } cases[] = {
        {"page", QStringLiteral("<html><body>x</body></html>"), true},
        {"blank line first", QStringLiteral("\r\n<html><body>x</body></html>"), false},
        {"leading blanks", QStringLiteral("   <html><body>x</body></html>"), true},
        {"one closing tag only", QStringLiteral("<p>some text</p>"), false},
        {"one closing tag that is body", QStringLiteral("<p>some text</BODY>"), true},
        {"closing tag too early", QStringLiteral("<a></a>"), false},
        {"not starting with <", QStringLiteral("text <b>x</b> <i>y</i>"), false},
        {"empty", QString(), false},
        {"too long", QStringLiteral("<html><body>") + QString(800000, QLatin1Char('x')) + QStringLiteral("</body></html>"),
         false},
    };
    // A page needs "<" first after blanks only, since a leading line break fails. A lone closing
    // tag is not enough unless it is </BODY> in any case, and a closing tag must not come too
    // early. Very long text is rejected.
    for (const auto &c : cases)
        EXPECT_EQ(IsHtmlText(c.in), c.want) << c.name;
}

class TemplateFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = testsupport::freshFolder(QStringLiteral("tplhome"));
        ProgramFolder::setPath(home);
    }
    void TearDown() override { ProgramFolder::setPath(QString()); }
    void put(const QString &name, const QString &text)
    {
        // Template files are read from the Wizards folder under the program home.
        testsupport::writeFile(home + "/Wizards/" + name, text.toUtf8());
    }
    QString home;
};

TEST_F(TemplateFunctions, ListBetweenTheMarkers)
{
    put(QStringLiteral("Template.nlg"),
        QStringLiteral("head\r\n,?=TSQL Functions\r\nprefix|junk\r\ncnDet=ABS|AVG|Const COUNT=x\r\nmList Name=more|a"));
    // The list runs from cnDet after the marker up to "mList Name=". Each "=", "|" and "|Const"
    // becomes a line break.
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("Template.nlg")),
              QStringLiteral("cnDet\r\nABS\r\nAVG\r\n COUNT\r\nx\r\n"));
    put(QStringLiteral("NoDet.nlg"), QStringLiteral(",?=TSQL Functions ABS|AVG mList Name="));
    // Each of these files lacks cnDet, lacks the end marker, or has the end before the start, and
    // each gives an empty list.
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("NoDet.nlg")), QString());
    put(QStringLiteral("NoEnd.nlg"), QStringLiteral(",?=TSQL Functions cnDet=ABS|AVG"));
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("NoEnd.nlg")), QString());
    put(QStringLiteral("EndFirst.nlg"), QStringLiteral("mList Name= ,?=TSQL Functions cnDet=ABS"));
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("EndFirst.nlg")), QString());
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("Missing.nlg")), QString());
    // Only the first 7000 characters are looked at.
    put(QStringLiteral("Late.nlg"), QString(7000, QLatin1Char(' ')) + QStringLiteral(",?=TSQL Functions cnDet=A mList Name="));
    // The marker starts at character 7000, just past the scanned part.
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("Late.nlg")), QString());
    // The folder and file name are found whatever their case.
    EXPECT_EQ(LoadTemplateFunctions(QStringLiteral("template.NLG")).left(5), QStringLiteral("cnDet"));
}

TEST(CopyToClipboard, ReplacesTheClipboardAndShowsOnlyANote)
{
    modal::ScopedScript script;
    // A file list is put on the clipboard first so the test shows that copying text replaces it.
    sys::SetClipboardFiles({QStringLiteral("/tmp/a.txt")});
    CopyToClipboard(QStringLiteral("first"), QString());
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("first"));
    EXPECT_FALSE(sys::ClipboardHasFiles());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    CopyToClipboard(QStringLiteral("second"), QStringLiteral("Copied."));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("second"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Copied."));
    // A non-empty note is shown as an information box with only an OK button.
    EXPECT_EQ(script->records.back().buttons, modal::vbOKOnly | modal::vbInformation);
}

namespace {

// A one-image cursor file with the given hot spot.
QByteArray curFile(QColor colour, int hotX, int hotY)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray ico;
    QBuffer buf(&ico);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "ico");
    EXPECT_TRUE(w.write(img)) << w.errorString().toStdString();
    // Byte 2 is the ICO header's type field, and 2 marks a cursor file. In a cursor file the first
    // directory entry holds the hot spot's x and y at bytes 10 and 12.
    ico[2] = 2; // cursor directory
    qToLittleEndian<quint16>(quint16(hotX), ico.data() + 10);
    qToLittleEndian<quint16>(quint16(hotY), ico.data() + 12);
    return ico;
}

QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    QByteArray c = id;
    QByteArray size(4, 0);
    // A RIFF chunk is its 4-byte id, the little-endian data size, then the data. Odd-sized data
    // gets one zero pad byte that the size does not count.
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    c += size + data;
    if (data.size() % 2)
        c += '\0';
    return c;
}

QByteArray aniFile(const QList<QByteArray> &frames, quint32 jiffies)
{
    // The 36-byte anih header holds its own size, the frame and step counts, the display rate in
    // jiffies at offset 28, and flags at 32. Flag 1 marks the frames as icon-format data.
    QByteArray anih(36, 0);
    qToLittleEndian<quint32>(36, anih.data());
    qToLittleEndian<quint32>(quint32(frames.size()), anih.data() + 4);
    qToLittleEndian<quint32>(quint32(frames.size()), anih.data() + 8);
    qToLittleEndian<quint32>(jiffies, anih.data() + 28);
    qToLittleEndian<quint32>(1, anih.data() + 32);
    QByteArray fram = "fram";
    for (const QByteArray &f : frames)
        fram += chunk("icon", f);
    // The frames go as icon chunks inside a LIST chunk of type fram, after the anih chunk in the
    // ACON form.
    QByteArray body = "ACON" + chunk("anih", anih) + chunk("LIST", fram);
    return chunk("RIFF", body);
}

} // namespace

TEST(AniCursor, SetsAnimatesAndResets)
{
    const QString home = testsupport::freshFolder(QStringLiteral("avihome"));
    ProgramFolder::setPath(home);
    testsupport::writeFile(home + "/AVI/Wait.cur", curFile(Qt::red, 3, 5));
    testsupport::writeFile(home + "/AVI/Busy.ani", aniFile({curFile(Qt::red, 0, 0), curFile(Qt::blue, 0, 0)}, 3));
    testsupport::writeFile(home + "/AVI/Broken.ani", "RIFF....ACONjunk");

    QWidget w;
    w.setCursor(Qt::IBeamCursor);
    // A missing file and a broken ANI both fail and leave the widget's own cursor and the inactive
    // state unchanged.
    EXPECT_FALSE(SetAniCursor(QStringLiteral("Missing.cur"), &w));
    EXPECT_FALSE(SetAniCursor(QStringLiteral("Broken.ani"), &w));
    EXPECT_FALSE(AniCursorActive());
    EXPECT_EQ(w.cursor().shape(), Qt::IBeamCursor);

    // The file is found in the AVI folder whatever the case of its name.
    ASSERT_TRUE(SetAniCursor(QStringLiteral("wait.CUR"), &w));
    EXPECT_TRUE(AniCursorActive());
    EXPECT_EQ(w.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w.cursor().hotSpot(), QPoint(3, 5));
    EXPECT_EQ(w.cursor().pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));

    // An animated cursor shows its frames in turn (3 jiffies = 50 ms each).
    ASSERT_TRUE(SetAniCursor(home + "/AVI/Busy.ani", &w));
    EXPECT_EQ(w.cursor().pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));
    // Waits up to 2 seconds for the timer to show the second, blue frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.cursor().pixmap().toImage().pixelColor(8, 8) == QColor(Qt::blue); }, 2000));

    ResetAniCursor(&w);
    EXPECT_FALSE(AniCursorActive());
    EXPECT_EQ(w.cursor().shape(), Qt::IBeamCursor);
    // Waiting longer than two frames shows that no timer still changes the cursor after the reset.
    QTest::qWait(120); // the animation is stopped
    EXPECT_EQ(w.cursor().shape(), Qt::IBeamCursor);

    // A window without a cursor of its own gets none back.
    QWidget plain;
    ASSERT_TRUE(SetAniCursor(QStringLiteral("Wait.cur"), &plain));
    EXPECT_EQ(plain.cursor().shape(), Qt::BitmapCursor);
    ResetAniCursor(&plain);
    // A widget with no cursor of its own before the animation is left with the default arrow.
    EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
    ProgramFolder::setPath(QString());
}

TEST(KbdLayout, FlagSwitchAndTyping)
{
    kbd::SetLayout(kbd::US);
    EXPECT_EQ(kbd::LayoutId(), QStringLiteral("00000409"));
    // While US is active, typed text is returned unchanged.
    EXPECT_EQ(kbd::TypedText(QStringLiteral("ghbdtn")), QStringLiteral("ghbdtn"));
    EXPECT_EQ(kbd::ToggleLayout(), kbd::Russian);
    // With Russian active, Latin keys give the Russian letters on the same keys, and the comma key
    // gives б. Text that is already Cyrillic is kept.
    EXPECT_EQ(kbd::TypedText(QStringLiteral("Ghbdtn, 1!")), QString::fromUtf8("Приветб 1!"));
    EXPECT_EQ(kbd::TypedText(QString::fromUtf8("уже")), QString::fromUtf8("уже"));
    EXPECT_TRUE(kbd::LoadKeyboardLayout(QStringLiteral("00000409")));
    EXPECT_EQ(kbd::CurrentLayout(), kbd::US);
    EXPECT_TRUE(kbd::LoadKeyboardLayout(QStringLiteral("00000419")));
    EXPECT_EQ(kbd::CurrentLayout(), kbd::Russian);
    // Only the US and Russian identifiers load; any other fails and leaves the current layout in
    // place.
    EXPECT_FALSE(kbd::LoadKeyboardLayout(QStringLiteral("00000407")));
    EXPECT_EQ(kbd::CurrentLayout(), kbd::Russian);
    kbd::SetLayout(kbd::US);
}

// The SQL word walk: comments skipped, literals and quoted names one token, parentheses counted.
namespace {
// SQL tokens as "kind:text@depth".
QStringList shownTokens(const QString &text)
{
    QStringList out;
    for (const sqlwords::Token &t : sqlwords::Tokenize(text))
        out << QStringLiteral("%1:%2@%3").arg("WQLS"[t.kind]).arg(text.mid(t.start, t.length)).arg(t.depth);
    return out;
}
} // namespace

TEST(SqlWords, TokensSkipCommentsAndKeepLiteralsWhole)
{
    // Comments give no tokens, and a literal is one token even when it holds blanks or words.
    EXPECT_EQ(shownTokens("update t set a = ' where ' -- where\r\n/* where */"),
              QStringList({"W:update@0", "W:t@0", "W:set@0", "W:a@0", "S:=@0", "L:' where '@0"}));
    // Depth is the nesting at each token. An opening parenthesis is at the outer depth, the tokens
    // inside are one deeper, and the closing parenthesis returns to the outer depth. Doubled
    // quotes and the N prefix stay inside a single token.
    EXPECT_EQ(shownTokens("x in (select [a b] from \"q\"\"n\" where c = N'it''s')"),
              QStringList({"W:x@0", "W:in@0", "S:(@0", "W:select@1", "Q:[a b]@1", "W:from@1", "Q:\"q\"\"n\"@1",
                           "W:where@1", "W:c@1", "S:=@1", "L:N'it''s'@1", "S:)@0"}));
    // @, # and $ prefixes and Cyrillic letters and digits are part of a word.
    EXPECT_EQ(shownTokens("@v #t $x Таблица1 ;"), QStringList({"W:@v@0", "W:#t@0", "W:$x@0", "W:Таблица1@0", "S:;@0"}));
    // An open literal or comment runs to the end; a stray ")" never makes a depth below 0.
    EXPECT_EQ(shownTokens("a 'open"), QStringList({"W:a@0", "L:'open@0"}));
    EXPECT_EQ(shownTokens("a /* open"), QStringList({"W:a@0"}));
    EXPECT_EQ(shownTokens(") b"), QStringList({"S:)@0", "W:b@0"}));

    const QString text = "exec (N'it''s')";
    const QList<sqlwords::Token> t = sqlwords::Tokenize(text);
    ASSERT_EQ(t.size(), 4);
    // LiteralText drops the N prefix and the quotes and turns doubled quotes back into single
    // ones.
    EXPECT_EQ(sqlwords::LiteralText(text, t.at(2)), "it's");
    // IsWord matches a word whatever its case.
    EXPECT_TRUE(sqlwords::IsWord(text, t.at(0), QLatin1StringView("EXEC")));
    EXPECT_TRUE(sqlwords::IsSymbol(text, t.at(1), u'('));
}

TEST(SqlWords, HugeAndDeepTextsInOnePass)
{
    const QString deep = QString(200000, u'(') + "x" + QString(200000, u')');
    const QString longLine = QString(100000, u'a') + " 'b" + QString(100000, u'\'');
    const QList<sqlwords::Token> d = sqlwords::Tokenize(deep);
    ASSERT_EQ(d.size(), 400001);
    // 200000 opening parentheses put x at depth 200000; the closing ones return the depth to 0 and
    // give 400001 tokens in all.
    EXPECT_EQ(d.at(200000).depth, 200000);
    EXPECT_EQ(d.last().depth, 0);
    // The long line gives one word and one literal that stays open to the end.
    EXPECT_EQ(sqlwords::Tokenize(longLine).size(), 2);
    // Every dash falls in one line comment, so no token is made.
    EXPECT_EQ(sqlwords::Tokenize(QString(100000, u'-')).size(), 0);
}
