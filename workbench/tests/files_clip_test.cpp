// The pane's clipboard, paste, recode, cart, picture-sheet map and equal-file search without a window, on
// fixture folders, and the clipboard's MIME data as another program reads it.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileCopy.h"
#include "workbench/files/CartList.h"
#include "workbench/files/EqualFiles.h"
#include "workbench/files/FileClip.h"
#include "workbench/files/PictSheet.h"
#include "workbench/files/Recode.h"
#include "workbench/files/SheetMap.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QFrame>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The line separator used by the pane's lists, reports and cart texts; expectations are built with
// it so they compare byte for byte with what the code writes.
const QString kCrLf = QStringLiteral("\r\n");

// Reads a UTF-8 literal as QString, so the Cyrillic, emoji and quoted file names in the cases
// compare as text and not as Latin-1 bytes.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a byte array from ints so that expected code-page bytes above 127 can be written as
// numbers; each value goes in as one char.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += char(v);
    return b;
}

// Writes a w×h picture filled with dark cyan, the colour that later tests look for on the sheet
// canvas and in the preview, creating its folder first.
void writePicture(const QString &path, int w, int h, const char *format = "png")
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// ------------------------------------------------------------------------------------------------ transliteration

TEST(Transliterate, CyrillicToLatin)
{
    // Each case pairs Cyrillic input with the expected Latin. A capital becomes a capital digraph
    // ("Щ" gives "SH", "Ч" gives "CH"), "ё" passes through, "ж" becomes "j", and the hard and soft
    // signs become apostrophes. Text without Cyrillic, including the empty string, comes back
    // unchanged.
    const struct {
        const char *from, *to;
    } cases[] = {
        {"Привет", "Privet"}, {"Щука", "SHuka"}, {"ёж", "ёj"},   {"въехать", "v'ehat'"},
        {"ЧАЙ", "CHAY"},      {"юля", "yulya"},  {"abc 123 🙂", "abc 123 🙂"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recode::ToLatin(U(c.from)), U(c.to)) << c.from;
}

TEST(Transliterate, LatinToCyrillic)
{
    // The reverse direction reads Latin a letter at a time. "sh" and "ch" give two Cyrillic
    // letters, not one, "ya" gives "йа", and a capital pair gives two capitals. Cyrillic, emoji,
    // blanks and punctuation pass through.
    const struct {
        const char *from, *to;
    } cases[] = {
        {"shchuka", "шчука"}, {"ya", "йа"},     {"SH", "СХ"},   {"CH", "ЦХ"},   {"Shchi", "Шчи"},
        {"it's", "ит'с"},     {"wqx", "вкх"},   {"e i", "е и"}, {"Ёж 🙂", "Ёж 🙂"}, {"a-b|c", "а-б|ц"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recode::ToCyrillic(U(c.from)), U(c.to)) << c.from;
    // Only the ends of Table() are pinned: lower-case pairs first, and the capitals for W, Q and X
    // last.
    EXPECT_TRUE(recode::Table().startsWith(U("|а-a|б-b|в-v|")));
    EXPECT_TRUE(recode::Table().endsWith(U("|В-W|К-Q|Х-X|")));
}

// A rule whose find text starts with a blank expands into eight rules. The first is the rule
// itself. In the other seven, the blank in both halves is swapped for '-', newline, '?', ')', '(',
// '!' or '.', so the word also matches after those boundaries.
TEST(Transliterate, RecodeRulesWithBlanksExpand)
{
    EXPECT_EQ(recode::ExpandRules(U(" е= э|")),
              (QStringList{U(" е= э"), U("-е=-э"), U("\nе=\nэ"), U("?е=?э"), U(")е=)э"), U("(е=(э"), U("!е=!э"),
                           U(".е=.э")}));
    // Rules are "find=replace" joined by '|'. In " е= э" against "ее" nothing changes, since no
    // boundary stands before the second letter. In " и = и " the blanks stay on both sides of
    // every variant, so "a и b" maps to itself.
    const struct {
        const char *rules, *text, *result;
    } cases[] = {
        {"йа=я|", "йа йаблоко", "я яблоко"},
        {"йа=я", "йа", "я"}, // the last rule counts without a closing "|"
        {"йа=я|\r\nшч=щ|", "шчука йа", "щука я"}, // line breaks between rules are ignored
        {"=x|abc|||", "abc", "abc"},              // empty from, no "=", empty rules: nothing
        {" е= э|", "Да.е (е е\nе", "Да.э (э э\nэ"},
        {" е= э|", "ее", "ее"}, // no boundary before it
        {"е э=э|", "е-э е.э е!э е\rэ е э", "э э э э э"},
        {" и = и |", "a и b", "a и b"}, // blank at both ends: the variants keep their blanks
        {"", "text", "text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recode::ApplyRules(U(c.text), U(c.rules)), U(c.result)) << c.rules;
}

TEST(Transliterate, RulesThatFeedThemselvesEnd)
{
    QString rules;
    for (int i = 0; i < 200; ++i)
        rules += QStringLiteral("a=aa|");
    // Two hundred rules that each double 'a' would grow the text without end. The third argument
    // caps the output at 4096, and the bounds check that growth stopped between 2048 and that cap.
    const QString out = recode::ApplyRules(QStringLiteral("a"), rules, 4096);
    EXPECT_LE(out.size(), 4096);
    EXPECT_GE(out.size(), 2048);
    // A long rule file of plain rules stays linear.
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("x%1 y=z|").arg(i);
    // More than 20000 × 7 entries shows that every one of the 20000 rules with a blank was
    // expanded, not just the first.
    EXPECT_GT(recode::ExpandRules(many).size(), 20000 * 7);
}

// ------------------------------------------------------------------------------------------------ recoding files

TEST(RecodeFiles, SuffixesAndBytes)
{
    // RecodedPath puts "_OEM", "_ASCII" or "_WIN" before the last extension of the file name, or
    // at the end when there is none. For "a.tar.gz" only ".gz" counts as the extension.
    const struct {
        const char *path;
        recode::Page page;
        const char *out;
    } paths[] = {
        {"/d/notes.txt", recode::Page::Oem, "/d/notes_OEM.txt"},
        {"/d/README", recode::Page::Ascii, "/d/README_ASCII"},
        {"/d.v2/README", recode::Page::Win, "/d.v2/README_WIN"}, // a dot of the folder is no extension
        {"/d/a.tar.gz", recode::Page::Win, "/d/a.tar_WIN.gz"},
    };
    for (const auto &p : paths)
        EXPECT_EQ(recode::RecodedPath(U(p.path), p.page), U(p.out));

    // UTF-8 text is recoded to a single-byte page. The expected values are that page's bytes for
    // each letter, and CR LF stays 13, 10.
    const QByteArray utf8 = U("Привет\r\n").toUtf8();
    EXPECT_EQ(recode::RecodeBytes(utf8, recode::Page::Ascii), bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 13, 10}));
    EXPECT_EQ(recode::RecodeBytes(utf8, recode::Page::Oem), bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 13, 10}));
    // ANSI bytes are read as ANSI.
    EXPECT_EQ(recode::RecodeBytes(bytes({0xCF, 0xF0}), recode::Page::Oem), bytes({0x8F, 0xE0}));
    // OEM to ANSI: a zero byte becomes character 1.
    EXPECT_EQ(recode::RecodeBytes(bytes({0x8F, 0x00, 0xE0}), recode::Page::Win), bytes({0xCF, 0x01, 0xF0}));
    // What a page lacks becomes "?".
    EXPECT_EQ(recode::RecodeBytes(U("a€🙂").toUtf8(), recode::Page::Oem), QByteArray("a??"));
    // ToCp1251 turns the euro sign into a single byte, while the OEM page above turns it into '?'.
    EXPECT_EQ(recode::ToCp1251(U("€")), bytes({0x88}));
    EXPECT_TRUE(recode::RecodeBytes(QByteArray(), recode::Page::Ascii).isEmpty());
}

// ------------------------------------------------------------------------------------------------ insert and replace

TEST(RecodeEdit, DialogAnswer)
{
    // ParseEditAnswer splits the dialog's reply at "|<|" into the find text, the text to insert,
    // and a "True"/"False" flag for inserting before.
    const QString s = QStringLiteral("|<|");
    auto a = recode::ParseEditAnswer(QStringLiteral("find") + s + QStringLiteral("what") + s + QStringLiteral("True"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->find, QStringLiteral("find"));
    EXPECT_EQ(a->what, QStringLiteral("what"));
    EXPECT_TRUE(a->before);
    // A character 1 in front of the reply is skipped, and "False" sets before to false.
    a = recode::ParseEditAnswer(QChar(1) + QStringLiteral("f") + s + QStringLiteral("w") + s + QStringLiteral("False"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->before);
    // A reply without separators, or with an empty find or insert field, gives no answer.
    EXPECT_FALSE(recode::ParseEditAnswer(QStringLiteral("abc")));
    EXPECT_FALSE(recode::ParseEditAnswer(s + QStringLiteral("what") + s + QStringLiteral("True")));
    EXPECT_FALSE(recode::ParseEditAnswer(QStringLiteral("find") + s + s + QStringLiteral("True")));

    // ReplaceScript rewrites dialog script number 2 so that its prompts ask for a replacement. No
    // "Insert" may remain in it.
    const QString script = RURereza::GetScript(2);
    const QString replace = recode::ReplaceScript(script);
    EXPECT_TRUE(replace.contains(QStringLiteral("?=Replace with:")));
    EXPECT_TRUE(replace.contains(QStringLiteral("?=Replace before")));
    EXPECT_FALSE(replace.contains(QStringLiteral("Insert")));
}

TEST(RecodeEdit, InsertLine)
{
    // The text has no line break after its last line, which is why inserting after "three" must
    // add one on both sides.
    const QString t = QStringLiteral("one\r\nTwo two\r\nthree");
    const struct {
        const char *find;
        bool before;
        const char *out; // nullptr: not found
    } cases[] = {
        {"ONE", true, "X\r\none\r\nTwo two\r\nthree\r\n"}, // first line: a line break at the end as well
        {"two", true, "one\r\nX\r\nTwo two\r\nthree"},
        {"two", false, "one\r\nTwo two\r\nX\r\nthree"},
        {"three", false, "one\r\nTwo two\r\nthree\r\nX\r\n"},
        {"four", false, nullptr},
    };
    for (const auto &c : cases) {
        // The result is optional, so value_or keeps the comparison printable even when nothing was
        // inserted. The find is matched without regard to case, so "ONE" finds "one".
        const auto out = recode::InsertLine(t, U(c.find), QStringLiteral("X"), c.before);
        if (!c.out)
            EXPECT_FALSE(out);
        else
            EXPECT_EQ(out.value_or(QString()), U(c.out)) << c.find << c.before;
    }
}

TEST(RecodeEdit, ReplaceAsksForEachOccurrence)
{
    // The callback records each piece of text shown for confirmation and agrees every time.
    QStringList offered;
    const auto yes = [&](const QString &shown) {
        offered << shown;
        return true;
    };
    // "AB" matches "ab" without regard to case. The first occurrence is shown with the whole text
    // and replaced, giving "xab". The search then goes on past it.
    EXPECT_EQ(recode::ReplaceText(QStringLiteral("abab"), QStringLiteral("AB"), QStringLiteral("x"), yes),
              QStringLiteral("xab"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("abab")}) << "the second occurrence right behind is not offered";
    offered.clear();
    // Occurrences separated by ".." are asked about one by one: three questions and three
    // replacements.
    EXPECT_EQ(recode::ReplaceText(QStringLiteral("ab..ab..ab"), QStringLiteral("ab"), QStringLiteral("xyz"), yes),
              QStringLiteral("xyz..xyz..xyz"));
    EXPECT_EQ(offered.size(), 3);
    // When every occurrence is declined, ReplaceText returns no value, yet it still asks about
    // both occurrences.
    int asked = 0;
    EXPECT_FALSE(recode::ReplaceText(QStringLiteral("ab ab"), QStringLiteral("ab"), QStringLiteral("x"),
                                     [&](const QString &) { return ++asked, false; }));
    EXPECT_EQ(asked, 2);
    // The find sits 1000 characters into a 2004-character text. The confirmation shows a
    // 400-character window that starts at the find itself.
    const QString longText = QString(1000, QLatin1Char('q')) + QStringLiteral("find") + QString(1000, QLatin1Char('q'));
    recode::ReplaceText(longText, QStringLiteral("find"), QStringLiteral("x"), [&](const QString &shown) {
        EXPECT_EQ(shown.size(), 400);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("find")));
        return false;
    });
}

// ------------------------------------------------------------------------------------------------ equal files

class EqualFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three files share one 5004-byte body in different folders, one under a name with a
        // non-ASCII letter, a blank, a semicolon and quotes. b has the same length and first 5000
        // bytes but a different tail. The two 3-byte files share both name and content.
        dir = freshFolder(QStringLiteral("equal"));
        const QByteArray body = QByteArray(5000, 'k') + "tail";
        a1 = writeFile(dir + "/a1.txt", body);
        a2 = writeFile(dir + "/sub/a2.txt", body);
        a3 = writeFile(dir + U("/sub/ä ;\"3\".txt"), body);
        b = writeFile(dir + "/b.txt", QByteArray(5000, 'k') + "TAIL"); // same length and first bytes
        tiny1 = writeFile(dir + "/t.txt", "abc");
        tiny2 = writeFile(dir + "/sub/t.txt", "abc");
    }
    QString dir, a1, a2, a3, b, tiny1, tiny2;
};

TEST_F(EqualFilesTest, ContentPairsInListOrder)
{
    // The list mixes in an empty path, a missing file, the two small equal files and a1 repeated
    // at the end. None of these adds a pair, and the 3-byte files give no pair here, unlike in
    // EqualNames.
    const QStringList paths{a1, QString(), b, a2, tiny1, tiny2, a3, dir + "/gone.txt", a1};
    const auto pairs = equalfiles::EqualContent(paths);
    // The three equal a files give three pairs, ordered by where the first member stands in the
    // list, then the second.
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].first, a1);
    EXPECT_EQ(pairs[0].second, a2);
    EXPECT_EQ(pairs[1].first, a1);
    EXPECT_EQ(pairs[1].second, a3);
    EXPECT_EQ(pairs[2].first, a2);
    EXPECT_EQ(pairs[2].second, a3);
    // Report writes each pair as its two paths on their own lines, then the "/+\=========/-\"
    // separator line, each ending in CR LF.
    EXPECT_EQ(equalfiles::Report(pairs.mid(0, 1)),
              a1 + kCrLf + a2 + kCrLf + QStringLiteral("/+\\=========/-\\") + kCrLf);
}

TEST_F(EqualFilesTest, SameNameAndTimeIsNotEnough)
{
    // Same name, length, first bytes and time stamp in two folders: the contents still decide.
    const QString x = writeFile(dir + "/x/same.bin", QByteArray(100, 'a') + "1");
    // The two files differ only in their last byte. They are opened read-write so that both can
    // get the same modification time, which removes time stamps as a way to tell them apart.
    const QString y = writeFile(dir + "/y/same.bin", QByteArray(100, 'a') + "2");
    QFile fx(x), fy(y);
    ASSERT_TRUE(fx.open(QIODevice::ReadWrite) && fy.open(QIODevice::ReadWrite));
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000000);
    ASSERT_TRUE(fx.setFileTime(t, QFileDevice::FileModificationTime));
    ASSERT_TRUE(fy.setFileTime(t, QFileDevice::FileModificationTime));
    EXPECT_TRUE(equalfiles::EqualContent({x, y}).isEmpty());
}

TEST_F(EqualFilesTest, NamesPairsIncludeSmallFiles)
{
    // EqualNames compares the name part without regard to case, and small files count here. tiny1
    // and tiny2 share "t.txt", and a1 matches ".../SUB/A1.TXT".
    const auto pairs = equalfiles::EqualNames({tiny1, a1, QStringLiteral("T.TXT"), tiny2, QStringLiteral("t.txt"),
                                               dir + "/SUB/A1.TXT"});
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].first, tiny1);
    EXPECT_EQ(pairs[0].second, tiny2);
    EXPECT_EQ(pairs[1].first, a1);
    EXPECT_EQ(pairs[1].second, dir + "/SUB/A1.TXT");
    EXPECT_EQ(pairs[2].first, QStringLiteral("T.TXT")); // without folders only the whole text counts
    EXPECT_EQ(pairs[2].second, QStringLiteral("t.txt"));
}

TEST_F(EqualFilesTest, SignatureChosenLinesAndCancel)
{
    // Signature joins path, length and first bytes in hex with character 1 between them. The bytes
    // 10, 0 and 255 come out as "A", "0" and "FF", with no leading zeros.
    EXPECT_EQ(equalfiles::Signature(QStringLiteral("p"), 12, bytes({10, 0, 255})),
              QStringLiteral("p") + QChar(1) + QStringLiteral("12") + QChar(1) + QStringLiteral("A0FF"));
    // ChosenPaths drops the "/\: " mark and empty lines and puts the folder in front of each name.
    // With no folder, the lines are taken as they stand.
    EXPECT_EQ(equalfiles::ChosenPaths(QStringLiteral("/\\: a.txt\r\n\r\n/\\: b c.txt\r\n"), dir + "/"),
              (QStringList{dir + "/a.txt", dir + "/b c.txt"}));
    EXPECT_EQ(equalfiles::ChosenPaths(QStringLiteral("/x/a\r\n/y/b"), QString()),
              (QStringList{QStringLiteral("/x/a"), QStringLiteral("/y/b")}));
    // The cancel callback answers yes from its third call on. The counter is shared, so the
    // content search stops after at most one pair, and by the time of the name search it asks to
    // stop at once.
    int looked = 0;
    equalfiles::Progress stop;
    stop.cancelled = [&](const QString &) { return ++looked > 2; };
    EXPECT_TRUE(equalfiles::EqualContent({a1, a2, a3}, stop).size() <= 1);
    EXPECT_TRUE(equalfiles::EqualNames({tiny1, tiny2, a1}, stop).isEmpty());
}

TEST_F(EqualFilesTest, UnreadableAndHugeSparseFiles)
{
    // A 3 GB sparse file of its own length is never read past its first bytes.
    const QString sparse = dir + "/sparse.bin";
    {
        // Both files get their length from resize without writing data. sparse2 is one byte longer
        // than sparse, so the two are never compared, while a1 and a2 still give their pair.
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(3LL * 1024 * 1024 * 1024));
    }
    const QString sparse2 = dir + "/sparse2.bin";
    {
        QFile f(sparse2);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(3LL * 1024 * 1024 * 1024 + 1));
    }
    EXPECT_EQ(equalfiles::EqualContent({sparse, a1, sparse2, a2}).size(), 1);
    // A file that cannot be opened is left out (a folder named like a file, and a fifo, are no files either).
    QDir().mkpath(dir + "/folder.txt");
    EXPECT_EQ(equalfiles::EqualContent({dir + "/folder.txt", a1, a2}).size(), 1);
}

// ------------------------------------------------------------------------------------------------ clipboard list

TEST(ClipboardFilesTest, OtherProgramsSeeTheList)
{
    // The names hold Cyrillic, quotes, a semicolon, '#' and "%20". Together they show that every
    // character survives the URL encoding and decoding.
    const QString dir = freshFolder(QStringLiteral("clipmime"));
    const QString a = writeFile(dir + U("/Отчёт \"1\";x.txt"), "a");
    const QString b = writeFile(dir + "/b#c%20.txt", "b");
    // SetClipboardFiles publishes both a URI list and the GNOME copy list.
    sys::SetClipboardFiles({a, b});
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m);
    // A URI list for every file manager, and the copy list the GNOME desktop pastes from.
    ASSERT_EQ(m->urls().size(), 2);
    EXPECT_EQ(m->urls().at(0).toLocalFile(), a);
    EXPECT_EQ(m->urls().at(1).toLocalFile(), b);
    const QString gnome = QString::fromUtf8(m->data(QStringLiteral("x-special/gnome-copied-files")));
    // The GNOME list is "copy" followed by one file URL a line. With no trailing newline it splits
    // into exactly three parts.
    const QStringList gl = gnome.split(QLatin1Char('\n'));
    ASSERT_EQ(gl.size(), 3);
    EXPECT_EQ(gl.at(0), QStringLiteral("copy"));
    EXPECT_EQ(QUrl(gl.at(1)).toLocalFile(), a);
    EXPECT_EQ(QUrl(gl.at(2)).toLocalFile(), b);
    // Read back whole: every character kept.
    EXPECT_EQ(sys::ClipboardFiles(), (QStringList{a, b}));
    // ClipboardList marks each file with "/\: " and ends each with CR LF.
    EXPECT_EQ(fileclip::ClipboardList(true), QStringLiteral("/\\: ") + a + kCrLf + QStringLiteral("/\\: ") + b + kCrLf);

    // Another program's GNOME copy list alone is read too.
    auto *only = new QMimeData;
    // A clipboard holding only the GNOME list, with "cut" and a trailing newline, still yields its
    // file. The clipboard takes ownership of the mime data.
    only->setData(QStringLiteral("x-special/gnome-copied-files"),
                  "cut\n" + QUrl::fromLocalFile(a).toEncoded() + "\n");
    QGuiApplication::clipboard()->setMimeData(only);
    EXPECT_EQ(sys::ClipboardFiles(), QStringList{a});

    // Text, one path a line, when no files are there; an empty or picture-only clipboard gives nothing.
    sys::SetClipboardText(a + QStringLiteral("\n") + b);
    // Plain text gives its lines joined with CR LF, without marks and without a final line break.
    EXPECT_EQ(fileclip::ClipboardList(true), a + kCrLf + b);
    sys::ClearClipboard();
    EXPECT_EQ(fileclip::ClipboardList(false), QString());
    // A picture alone yields an empty list even though the clipboard is not empty.
    sys::SetClipboardImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(fileclip::ClipboardList(false), QString());
}

// ------------------------------------------------------------------------------------------------ paste

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        src = freshFolder(QStringLiteral("pastesrc"));
        dst = freshFolder(QStringLiteral("pastedst")) + QLatin1Char('/');
        // Every question and error is recorded. copyFile does the real copy and returns its
        // message, while copyFolder only logs "from>folder" and reports success. dst ends with
        // '/', so a target is dst plus the name.
        host.confirmOverwrite = [this](const QString &target) {
            asked << target;
            return overwrite;
        };
        host.copyFile = [](const QString &from, const QString &to) { return sys::CopyFileChecked(from, to).message; };
        host.copyFolder = [this](const QString &from, const QString &folder) {
            folders << from + QLatin1Char('>') + folder;
            return QString();
        };
        host.showError = [this](const QString &text) { errors << text; };
    }
    // Clearing the injected copy fault here means later tests copy normally even when an assertion
    // ended this one early.
    void TearDown() override { sys::SetCopyFaultForTests(nullptr); }
    QString src, dst;
    // The answer confirmOverwrite gives to every question.
    bool overwrite = false;
    QStringList asked, folders, errors;
    fileclip::PasteHost host;
};

TEST_F(PasteTest, CountsOnlyWhatWasCopied)
{
    const QString a = writeFile(src + "/a.txt", "A"), b = writeFile(src + U("/б \"q\";.txt"), "B"),
                  c = writeFile(src + "/c.txt", "C");
    writeFile(dst + "c.txt", "old");
    const QString mine = writeFile(dst + "mine.txt", "M");
    QDir().mkpath(src + "/folder");
    // The list has a marked first line, then b, then c (already in dst), mine (a file inside dst
    // itself), a missing file, src/.., a relative name, and a folder with a trailing slash. Of
    // these, only the missing file produces an error message.
    const QString list = QStringLiteral("/\\: ") + a + kCrLf + b + kCrLf + c + kCrLf + mine + kCrLf + src + "/gone.txt"
                         + kCrLf + src + "/.." + kCrLf + QStringLiteral("relative") + kCrLf + src + "/folder/" + kCrLf;
    // A folder whose name already exists in the target is asked about as well. Declining means
    // nothing is copied and nothing is counted.
    QDir().mkpath(dst + "folder"); // an existing folder is asked for too
    overwrite = false;
    EXPECT_EQ(fileclip::PastePaths(QStringLiteral("/\\: ") + src + "/folder" + kCrLf, dst, host), 0);
    EXPECT_EQ(asked, QStringList{dst + "folder"});
    // Removed so the folder in the full list pastes without being asked about.
    QDir(dst + "folder").removeRecursively();
    asked.clear();
    EXPECT_EQ(fileclip::PastePaths(list, dst, host), 3); // a, b and the folder
    EXPECT_EQ(readFile(dst + U("б \"q\";.txt")), QByteArray("B"));
    EXPECT_EQ(readFile(dst + "c.txt"), QByteArray("old")) << "overwrite declined";
    EXPECT_EQ(asked, QStringList{dst + "c.txt"});
    EXPECT_EQ(folders, QStringList{src + "/folder>" + dst});
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("gone.txt")));
    EXPECT_FALSE(QFileInfo::exists(dst + ".."  "/" + QFileInfo(src).fileName() + "/pastedst")); // ".." passed over

    // A folder into itself is refused by name.
    errors.clear();
    QDir().mkpath(dst + "inner");
    // dst without its trailing slash, pasted into its own subfolder, is refused with a message.
    EXPECT_EQ(fileclip::PastePaths(dst.chopped(1), dst + "inner/", host), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("into itself")));
}

TEST_F(PasteTest, FullDiskAndReadOnlyFolderReportEachFile)
{
    const QString a = writeFile(src + "/a.txt", QByteArray(10000, 'a')), b = writeFile(src + "/b.txt", "b");
    // The injected fault makes every copy fail with ENOSPC. Each file gets its own error, none is
    // counted, and the hidden-file listing checks that no partly written copy stays behind.
    sys::SetCopyFaultForTests([](const QString &, const QString &) { return ENOSPC; });
    EXPECT_EQ(fileclip::PastePaths(a + kCrLf + b + kCrLf, dst, host), 0);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no half file";
    // A folder that refuses writing (as a read-only folder does for a user): each file named, nothing counted.
    errors.clear();
    // With EACCES, the messages name their files in list order.
    sys::SetCopyFaultForTests([](const QString &, const QString &) { return EACCES; });
    EXPECT_EQ(fileclip::PastePaths(a + kCrLf + b + kCrLf, dst, host), 0);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("a.txt")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral("b.txt")));
    sys::SetCopyFaultForTests(nullptr);
    // Root ignores folder permissions, so the real read-only folder is tried only for other users.
    // Write access is given back afterwards so the folder can be emptied later.
    if (::geteuid() != 0) {
        errors.clear();
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(fileclip::PastePaths(a + kCrLf + b + kCrLf, dst, host), 0);
        EXPECT_EQ(errors.size(), 2);
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// ------------------------------------------------------------------------------------------------ the dialog

TEST(PickFileDialog, CommandAndScript)
{
    // DialogCommand builds the open-file request: filter index 2 selects the type filter made from
    // the extension, "a" is the default name, and InitDir holds the folder as given, '#' included.
    EXPECT_EQ(fileclip::DialogCommand(QStringLiteral("/p/Queries/"), QStringLiteral(".crt")),
              QStringLiteral("CommonDialog:Open,FilterIndex=2,FILENAME=a,Filter=All Files (*.*)|*.*|Type Files "
                             "(*.crt)|*.crt,InitDir=/p/Queries/"));
    EXPECT_TRUE(fileclip::DialogCommand(QStringLiteral("/a#b/"), QStringLiteral(".m3u")).endsWith(QStringLiteral("=/a#b/")));

    QStringList sent;
    // The folder name holds quotes, a parenthesis and a '+'. It may reach the dialog only through
    // PutParams, never the script text.
    const QString folder = QStringLiteral("/x/\")+Kill(\"/");
    // The fake wizard answers only "GetParams:", putting character 1 before the path. The result
    // comes back without that character.
    const QString got = fileclip::PickFileByDialog(folder, QStringLiteral(".crt"), [&](const QString &c) {
        sent << c;
        return c == QLatin1String("GetParams:") ? QChar(1) + QStringLiteral("/x/cart.crt") : QString();
    });
    EXPECT_EQ(got, QStringLiteral("/x/cart.crt"));
    // Three commands in order: PutParams with the dialog request, RUNSCRIPT with the script, and
    // GetParams to read the choice.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], QStringLiteral("PutParams:") + fileclip::DialogCommand(folder, QStringLiteral(".crt")));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("RUNSCRIPT:CODE{")));
    EXPECT_FALSE(sent[1].contains(QStringLiteral("Kill"))) << "the folder never stands in the script";
}

TEST(PickFileDialog, ThroughTheWizardAndCommandLibraries)
{
    // ScopedScript supplies the modal answers, and fileAnswers is what the file dialog returns.
    // The folder name holds quotes, a comma, a semicolon and a blank.
    modal::ScopedScript script;
    const QString folder = freshFolder(QStringLiteral("dlg")) + U("/q \"1\", ;/");
    QDir().mkpath(folder);
    script->fileAnswers = {folder + QStringLiteral("saved.crt")};
    // The script library the wizard library loads with every run.
    const QString lib = testsupport::programFolder() + QStringLiteral("/LibCode.txt");
    // The run needs LibCode.txt in the program folder, so it is copied from the build folder when
    // missing.
    if (!QFileInfo::exists(lib))
        QFile::copy(testsupport::binFolder() + QStringLiteral("/LibCode.txt"), lib);
    // An empty string from InitLangObject means it loaded.
    ASSERT_EQ(RURereza::InitLangObject(), QString());
    const QString got = fileclip::PickFileByDialog(folder, QStringLiteral(".crt"), RURereza::LangCommand);
    EXPECT_EQ(got, folder + QStringLiteral("saved.crt"));
    // Exactly one file dialog was shown.
    ASSERT_EQ(script->count(QStringLiteral("File")), 1);
}

// ------------------------------------------------------------------------------------------------ web pictures

TEST(WebPicture, ZoomSizeAndNames)
{
    // A comma is accepted as the decimal sign. Empty or non-numeric text gives 0.
    EXPECT_EQ(fileclip::ZoomAnswer(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(fileclip::ZoomAnswer(QStringLiteral("")), 0.0);
    EXPECT_EQ(fileclip::ZoomAnswer(QStringLiteral("x")), 0.0);
    // Sizes are in twips. At zoom 1, a width of 14000 is brought down to 7000, with the height
    // following (9000 to 4500). At zoom 2, 3000×1500 doubles to 6000×3000.
    EXPECT_EQ(fileclip::DrawnSize(QSizeF(14000, 9000), 1), QSizeF(7000, 4500));
    EXPECT_EQ(fileclip::DrawnSize(QSizeF(3000, 1500), 2), QSizeF(6000, 3000));
    // The default web name is the base name plus "WEB", and a path without a folder gets none.
    // WebTarget puts the chosen name in the picture's folder with ".jpg".
    EXPECT_EQ(fileclip::WebDefaultName(QStringLiteral("/p/holiday.bmp")), QStringLiteral("holidayWEB"));
    EXPECT_EQ(fileclip::WebDefaultName(QStringLiteral("/p.d/noext")), QStringLiteral("noextWEB"));
    EXPECT_EQ(fileclip::WebDefaultName(QStringLiteral("holiday.bmp")), QString());
    EXPECT_EQ(fileclip::WebTarget(QStringLiteral("/p/holiday.gif"), QStringLiteral("small")),
              QStringLiteral("/p/small.jpg"));
}

TEST(WebPicture, DecodedAtDrawnSizeAndWrittenAsJpeg)
{
    const QString dir = freshFolder(QStringLiteral("web"));
    writePicture(dir + "/wide.png", 1000, 500); // 15000 twips: brought down to 7000
    QImage drawn = fileclip::LoadDrawn(dir + "/wide.png", 1);
    // At 15 twips a pixel, 7000 twips is about 467 px. The 500 px height scales to 3500 twips,
    // about 233 px. Zoom 0.5 halves both sizes to 3500 by 1750 twips, which gives 233×117.
    EXPECT_EQ(drawn.size(), QSize(467, 233));
    drawn = fileclip::LoadDrawn(dir + "/wide.png", 0.5);
    EXPECT_EQ(drawn.size(), QSize(233, 117));
    writePicture(dir + "/huge.png", 30000, 300); // 30,000 pixels wide, decoded small
    // A 30000-pixel width is brought down to 467 px, and the height to 300 × 467 / 30000 ≈ 5 px.
    EXPECT_EQ(fileclip::LoadDrawn(dir + "/huge.png", 1).size(), QSize(467, 5));
    writeFile(dir + "/zero.jpg", QByteArray());
    // An empty file gives a null image, and so does a zoom of 1000.
    EXPECT_TRUE(fileclip::LoadDrawn(dir + "/zero.jpg", 1).isNull());
    EXPECT_TRUE(fileclip::LoadDrawn(dir + "/wide.png", 1000).isNull()) << "out of reach, not allocated";
    const QByteArray whole = readFile(dir + "/wide.png");
    // Half a PNG, to check that a truncated file is survived.
    writeFile(dir + "/cut.png", whole.left(whole.size() / 2));
    fileclip::LoadDrawn(dir + "/cut.png", 1); // whatever it gives, it does not crash

    // WriteWebJpeg writes the image as JPEG into the folder under a new name and returns the path.
    // A null image or a missing folder give an empty path.
    const QString jpeg = fileclip::WriteWebJpeg(fileclip::LoadDrawn(dir + "/wide.png", 1), dir);
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_TRUE(jpeg.endsWith(QStringLiteral(".jpg")));
    QImageReader reader(jpeg);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(467, 233));
    EXPECT_NE(fileclip::WriteWebJpeg(QImage(8, 8, QImage::Format_RGB32), dir), jpeg) << "each one a new name";
    EXPECT_TRUE(fileclip::WriteWebJpeg(QImage(), dir).isEmpty());
    EXPECT_TRUE(fileclip::WriteWebJpeg(drawn, dir + "/missing").isEmpty());
}

// ------------------------------------------------------------------------------------------------ cart

TEST(Cart, MenuOrderFoldersAndFiles)
{
    // Menu with script 5: a one-character cart leaves the menu as it is. A 600-character cart adds
    // a blank line and 500 of its characters.
    const QString menu = RURereza::GetScript(5);
    EXPECT_EQ(cartlist::Menu(menu, QStringLiteral("x")), menu);
    const QString cart = QString(600, QLatin1Char('c'));
    EXPECT_EQ(cartlist::Menu(menu, cart), menu + kCrLf + kCrLf + QString(500, QLatin1Char('c')));

    const QString dir = freshFolder(QStringLiteral("cart"));
    const QString a = writeFile(dir + "/a.txt", "a"), b = writeFile(dir + U("/б \";\".txt"), "b");
    QString c;
    // Add takes marked or plain lines, skips missing files and returns how many it added: 2 here,
    // then 1 for a again.
    EXPECT_EQ(cartlist::Add(c, QStringLiteral("/\\: ") + a + kCrLf + b + kCrLf + dir + "/gone" + kCrLf), 2);
    EXPECT_EQ(cartlist::Add(c, a + kCrLf), 1);
    const QString mark = QStringLiteral("/\\: ");
    EXPECT_EQ(c, mark + b + kCrLf + mark + a + kCrLf) << "an added file moves to the end";
    // A name that holds the mark itself keeps it.
    const QString odd = writeFile(dir + QStringLiteral("/\\: odd.txt"), "o");
    QString c2;
    EXPECT_EQ(cartlist::Add(c2, mark + odd + kCrLf), 1);
    EXPECT_EQ(c2, mark + odd + kCrLf);
    // PathLines drops the line mark, skips the empty line and keeps both copies of the path.
    EXPECT_EQ(fileclip::PathLines(mark + odd + kCrLf + kCrLf + odd), (QStringList{odd, odd}));

    // WithFolder moves the given path's folder, written with "*.*", to the top. A folder not yet
    // listed is added, here to an empty list.
    const QString folders = QStringLiteral("/one/*.*\r\n/two/*.*\r\n/three/*.*\r\n");
    EXPECT_EQ(cartlist::WithFolder(folders, QStringLiteral("/two/x")),
              QStringLiteral("/two/*.*\r\n/one/*.*\r\n/three/*.*\r\n"));
    EXPECT_EQ(cartlist::WithFolder(QString(), QStringLiteral("/new/")), QStringLiteral("/new/*.*\r\n"));

    // Save and Load round-trip the cart. Load refuses a name shorter than five characters and an
    // empty file. Save into a missing folder fails and fills the error text.
    const QString saved = dir + "/Queries/my.crt";
    QDir().mkpath(dir + "/Queries");
    QString error;
    ASSERT_TRUE(cartlist::Save(saved, c, &error)) << error.toStdString();
    EXPECT_EQ(cartlist::Load(saved).value_or(QString()), c);
    writeFile(dir + "/a.c", "x");
    EXPECT_FALSE(cartlist::Load(dir + "/a.c")) << "a name under 5 characters";
    writeFile(dir + "/empty.crt", "");
    EXPECT_FALSE(cartlist::Load(dir + "/empty.crt"));
    EXPECT_FALSE(cartlist::Save(dir + "/missing/x.crt", c, &error));
    EXPECT_FALSE(error.isEmpty());
}

// ------------------------------------------------------------------------------------------------ sheet map

TEST(SheetMapTest, KindsAndScriptLines)
{
    // The kind comes from the extension without regard to case: "jpe" counts as a picture and
    // "png" does not. A dot in the folder name is no extension.
    const struct {
        const char *path;
        sheetmap::Kind kind;
    } kinds[] = {
        {"/p/a.JPG", sheetmap::Kind::Picture}, {"/p/a.jpe", sheetmap::Kind::Picture},
        {"/p/a.mp4", sheetmap::Kind::Movie},   {"/p/a.txt", sheetmap::Kind::None},
        {"/p.jpg/noext", sheetmap::Kind::None}, {"/p/a.png", sheetmap::Kind::None},
    };
    for (const auto &k : kinds)
        EXPECT_EQ(sheetmap::KindOf(U(k.path)), k.kind) << k.path;

    // "$Title:" and ":" lines are skipped, and "$Path:" sets the base with its trailing blank
    // trimmed. A line starting with one backslash is joined to the base, with backslashes turned
    // into slashes. "\\server" and absolute paths stand as they are. Lines between "$KAR{" and "}"
    // are left out.
    const QString script = QStringLiteral("$Title: x\r\n:comment\r\n$Path: /pics \r\n\\a.jpg\r\n\\\\server\\b.jpg\r\n"
                                          "/abs/c.jpg\r\n$KAR{\r\n\\k.jpg\r\n}\r\n\\sub\\d.jpg\r\n");
    EXPECT_EQ(sheetmap::ScriptPaths(script),
              (QStringList{QStringLiteral("/pics/a.jpg"), QStringLiteral("\\\\server\\b.jpg"),
                           QStringLiteral("/abs/c.jpg"), QStringLiteral("/pics/sub/d.jpg")}));
    // A lower-case "$kar{" without a closing brace drops everything after it.
    EXPECT_EQ(sheetmap::ScriptPaths(QStringLiteral("$kar{\r\n\\k.jpg\r\n")), QStringList());
    // No answer gives 1500 twips. "2" halves that to 750, and "3" halves it again to 375.
    EXPECT_EQ(sheetmap::SizeOf(QString()), 1500);
    EXPECT_EQ(sheetmap::SizeOf(QStringLiteral("2")), 750);
    EXPECT_EQ(sheetmap::SizeOf(QStringLiteral("3")), 375);
}

TEST(SheetMapTest, RowsWrapAndRecords)
{
    // Records read "path|left|top|width|height". From x 200 to x 5000 over three steps, each
    // thumbnail moves x on by 1600: its width of 1500 plus 100. The fifth starts a new row at x
    // 200, y 50 + 1600 = 1650.
    sheetmap::Layout layout(1500, 8000);
    QString map;
    for (int i = 0; i < 5; ++i)
        map += layout.Add(QStringLiteral("/p/%1.jpg").arg(i), 1.0);
    const QStringList lines = map.split(kCrLf, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("/p/0.jpg|200|50|1500|1500"));
    EXPECT_EQ(lines[3], QStringLiteral("/p/3.jpg|5000|50|1500|1500")); // x 6600 passes 6200: the row ends after it
    EXPECT_EQ(lines[4], QStringLiteral("/p/4.jpg|200|1650|1500|1500"));
    sheetmap::Layout wide(750, 8000);
    // At height 750 and ratio 4/3 the width is 1000. At ratio 1.3333 and height 1500 it is
    // 1999.95, written unrounded, and a '|' inside the path is kept.
    EXPECT_EQ(wide.Add(QStringLiteral("/p/w.jpg"), 4.0 / 3.0), QStringLiteral("/p/w.jpg|200|50|1000|750\r\n"));
    EXPECT_EQ(sheetmap::Layout(1500, 99999).Add(QStringLiteral("/p/x|y.jpg"), 1.3333),
              QStringLiteral("/p/x|y.jpg|200|50|1999.95|1500\r\n"));
    // The sheet's handlers find the thumbnails of the map.
    const auto hit = pictsheet::HitTest(map, 5100, 100);
    // Point (5100, 100) lies inside the fourth thumbnail, which spans x 5000 to 6500 and y 50 to
    // 1550.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, QStringLiteral("/p/3.jpg"));
    EXPECT_EQ(sheetmap::BarMax(0, 9000, 3000, 1500), 4);
    EXPECT_EQ(sheetmap::BarMax(0, 100, 3000, 1500), 0);
}

TEST(SheetMapTest, RatioFromTheHeader)
{
    // Ratio is width over height read from the picture: 400×300 gives 4/3. A movie takes the ratio
    // of the picture given second, so 200×100 gives 2. An empty or missing file gives 0.
    const QString dir = freshFolder(QStringLiteral("ratio"));
    writePicture(dir + "/a.png", 400, 300);
    writePicture(dir + "/movie.bmp", 200, 100, "bmp");
    writeFile(dir + "/zero.jpg", QByteArray());
    writeFile(dir + "/clip.avi", "not a picture");
    EXPECT_DOUBLE_EQ(sheetmap::Ratio(dir + "/a.png", QString()), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(sheetmap::Ratio(dir + "/clip.avi", dir + "/movie.bmp"), 2.0);
    EXPECT_EQ(sheetmap::Ratio(dir + "/zero.jpg", QString()), 0.0);
    EXPECT_EQ(sheetmap::Ratio(dir + "/none.jpg", QString()), 0.0);
}

// ------------------------------------------------------------------------------------------------ the pane

struct ClipPane {
    // A real pane driven without a person. Menus are answered from menuAnswers in order, with an
    // empty answer once they run out. The wizard answers only "GetParams:" calls, from
    // wizardAnswers. The tick count is fixed, and ScopedScript records the message boxes and input
    // prompts.
    modal::ScopedScript script;
    ucFile pane;
    QStringList menus, menuAnswers, wizardCalls, wizardAnswers;
    ClipPane()
    {
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        pane.tickCount = [] { return qint64(100000); };
        pane.wizardCommand = [this](const QString &text) {
            wizardCalls << text;
            return text.startsWith(QLatin1String("GetParams:")) && !wizardAnswers.isEmpty() ? wizardAnswers.takeFirst()
                                                                                            : QString();
        };
        // Start, show and one round of events let the pane list its folder and lay out before the
        // test drives it.
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        QApplication::processEvents();
    }
    // Callers pass a folder ending in '/', and "*.*" is appended as the mask.
    void open(const QString &dir) { pane.OpenPath(dir + QStringLiteral("*.*")); }
    // The deferred re-listing a refresh asked for, run now.
    void relist()
    {
        // A refresh only arms tmr, so the slot is called directly to list again now.
        if (pane.tmr->isActive())
            pane.tmr_Timer();
    }
    // Rows are numbered from 1. The trimmed row text must equal the name, and 0 means it is not
    // listed.
    int line(const QString &name) const
    {
        for (int i = 1; i <= pane.ucLeft->ListCount(); ++i)
            if (pane.ucLeft->List(i).trimmed() == name)
                return i;
        return 0;
    }
    // Marks each name and puts the cursor on the first. Every name must be listed, since line()
    // gives 0 otherwise.
    void select(const QStringList &names)
    {
        pane.ucLeft->ClearSelection();
        for (const QString &n : names)
            pane.ucLeft->SetPocket(line(n), true);
        pane.ucLeft->SetStrPos(line(names.first()));
    }
    // Only the prompts of MsgBox records, in the order they were shown.
    QStringList messages()
    {
        QStringList out;
        for (const auto &r : script->records)
            if (r.kind == QLatin1String("MsgBox"))
                out << r.prompt;
        return out;
    }
};

TEST(PaneClip, FilesCopiedInOnePanePasteInAnother)
{
    const QString a = freshFolder(QStringLiteral("pa")) + QLatin1Char('/'), b = freshFolder(QStringLiteral("pb")) + QLatin1Char('/');
    writeFile(a + "one.txt", "1");
    writeFile(a + U("два \"2\";.txt"), "2");
    writeFile(a + "sub/inner.txt", "inner");
    ClipPane p1, p2; // messages of both go to the newest modal script, p2's
    p1.open(a);
    ASSERT_GT(p1.line(QStringLiteral("one.txt")), 0);
    p1.select({QStringLiteral("one.txt"), U("два \"2\";.txt")});
    // iActList 2 makes the file list the active one. Answer "1" takes the first item of menu
    // script 7.
    p1.pane.st.iActList = 2;
    p1.menuAnswers = {QStringLiteral("1")};
    p1.pane.CopySelectedToClipboard(QString());
    ASSERT_EQ(p1.menus.size(), 1);
    EXPECT_EQ(p1.menus[0], RURereza::GetScript(7));
    QStringList onBoard = sys::ClipboardFiles();
    onBoard.sort();
    EXPECT_EQ(onBoard, (QStringList{a + "one.txt", a + U("два \"2\";.txt")}));
    // The copy's confirmation appears in p2's records.
    EXPECT_EQ(p2.messages(), QStringList{QStringLiteral("File(s) placed into ClipBoard")});

    p2.open(b);
    p2.pane.PasteFilesFromClipboard(false);
    EXPECT_EQ(readFile(b + U("два \"2\";.txt")), QByteArray("2"));
    EXPECT_EQ(readFile(b + "one.txt"), QByteArray("1"));
    // Message 0 is p1's clipboard message, so the paste count is message 1, with two blanks after
    // the number.
    EXPECT_EQ(p2.messages().value(1), QStringLiteral("2  Files copied."));
    p2.relist();
    EXPECT_GT(p2.line(QStringLiteral("one.txt")), 0) << "the pane lists its folder again";

    // From the folder list the current folder goes on the clipboard without a menu.
    int sub = 0;
    // The folder list is searched from its second row. The "sub" row becomes current with nothing
    // marked, and iActList 1 makes the folder list active.
    for (int i = 2; i <= p1.pane.ucMast->ListCount(); ++i)
        if (p1.pane.ucMast->List(i).contains(QStringLiteral("sub")))
            sub = i;
    ASSERT_GT(sub, 0);
    p1.pane.ucMast->ClearSelection();
    p1.pane.ucMast->SetStrPos(sub);
    p1.pane.st.iActList = 1;
    const qsizetype menusBefore = p1.menus.size();
    p1.pane.CopySelectedToClipboard(QString());
    EXPECT_EQ(p1.menus.size(), menusBefore);
    EXPECT_EQ(sys::ClipboardFiles(), QStringList{a + "sub"});

    // Listing only marks every name and copies nothing; a folder pastes with its files.
    sys::SetClipboardFiles({a + "sub"});
    // With true, the pane only stores the clipboard paths in sPassedPaths, marked and ending in CR
    // LF, and copies nothing. The following call copies the folder with its file and counts the
    // folder once.
    p2.pane.PasteFilesFromClipboard(true);
    EXPECT_EQ(p2.pane.sPassedPaths, QStringLiteral("/\\: ") + a + "sub" + kCrLf);
    EXPECT_FALSE(QFileInfo::exists(b + "sub"));
    p2.pane.PasteFilesFromClipboard(false);
    EXPECT_EQ(readFile(b + "sub/inner.txt"), QByteArray("inner"));
    EXPECT_EQ(p2.messages().last(), QStringLiteral("1  Files copied."));
}

TEST(PaneClip, RecodeFilesAndClipboardText)
{
    const QString dir = freshFolder(QStringLiteral("recode")) + QLatin1Char('/');
    // UTF-8 text with CR LF line ends.
    writeFile(dir + "notes.txt", U("Привет\r\nмир\r\n").toUtf8());
    ClipPane p;
    p.open(dir);
    p.select({QStringLiteral("notes.txt")});
    // Answer 2 writes notes_OEM.txt beside the file. Its bytes equal RecodeBytes' OEM result for
    // the same text.
    p.menuAnswers = {QStringLiteral("2")};
    p.pane.RecodeFiles();
    EXPECT_EQ(readFile(dir + "notes_OEM.txt"), bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 13, 10, 0xAC, 0xA8, 0xE0, 13, 10}));
    p.relist();
    EXPECT_GT(p.line(QStringLiteral("notes_OEM.txt")), 0);

    // A read-only file of OEM bytes with zero bytes in it: a new file beside it, zero bytes as character 1.
    writeFile(dir + "dos.bin", bytes({0x8F, 0x00, 0xE0, 0x00}));
    // The source is made read-only, and answer 3 recodes to the WIN page. The new file gets 1 for
    // every zero byte, and the source stays as it was.
    QFile::setPermissions(dir + "dos.bin", QFileDevice::ReadOwner);
    p.open(dir);
    p.select({QStringLiteral("dos.bin")});
    p.menuAnswers = {QStringLiteral("3")};
    p.pane.RecodeFiles();
    EXPECT_EQ(readFile(dir + "dos_WIN.bin"), bytes({0xCF, 0x01, 0xF0, 0x01}));
    EXPECT_EQ(readFile(dir + "dos.bin"), bytes({0x8F, 0x00, 0xE0, 0x00}));

    // Insert after the line that holds the text, through the dialog page.
    p.select({QStringLiteral("notes.txt")});
    // Answer 4 inserts a line. The dialog reply finds "ПРИВЕТ" without regard to case and, with
    // "False", puts "added" after that line, writing notes.txt itself. The first wizard call
    // carries the form script.
    p.menuAnswers = {QStringLiteral("4")};
    p.wizardAnswers = {QStringLiteral("ПРИВЕТ|<|added|<|False")};
    p.pane.RecodeFiles();
    EXPECT_EQ(QString::fromUtf8(readFile(dir + "notes.txt")), U("Привет\r\nadded\r\nмир\r\n"));
    ASSERT_FALSE(p.wizardCalls.isEmpty());
    EXPECT_TRUE(p.wizardCalls[0].startsWith(QStringLiteral("RUNSCRIPT:FORM{")));

    // Latin to Cyrillic with the user's rules.
    writeFile(ProgramFolder::file(QStringLiteral("Recode.txt")), U("йа=я|\r\n").toUtf8());
    // Answer 7 first turns "yablochko" letter by letter into "йаблочко". The rule "йа=я" from
    // Recode.txt then gives "яблочко", which is put back on the clipboard.
    sys::SetClipboardText(QStringLiteral("yablochko"));
    p.menuAnswers = {QStringLiteral("7")};
    p.pane.RecodeFiles();
    EXPECT_EQ(sys::ClipboardText(), U("яблочко"));
    sys::ClearClipboard();
    // Answer 6 with an empty clipboard ends in a message instead of a recode.
    p.menuAnswers = {QStringLiteral("6")};
    p.pane.RecodeFiles();
    EXPECT_EQ(p.messages().last(), QStringLiteral("ClipBoard is empty."));
    // Recode.txt is removed so later tests see no user rules.
    QFile::remove(ProgramFolder::file(QStringLiteral("Recode.txt")));
}

TEST(PaneClip, CartGathersFromTwoPanesSavesAndLoads)
{
    // FileCart is shared by every pane, so it is emptied first to start from nothing.
    ucFile::FileCart().clear();
    const QString a = freshFolder(QStringLiteral("ca")) + QLatin1Char('/'), b = freshFolder(QStringLiteral("cb")) + QLatin1Char('/');
    writeFile(a + "a1.txt", "a1");
    writeFile(a + "a2.txt", "a2");
    writeFile(b + "b1.txt", "b1");
    ClipPane p1, p2; // messages of both go to the newest modal script, p2's
    p1.open(a);
    p2.open(b);
    p1.select({QStringLiteral("a1.txt")});
    // CartOperations(1) adds the pane's marked file. Each add shows "Files added.", recorded in
    // p2's script.
    p1.pane.CartOperations(1);
    p1.select({QStringLiteral("a2.txt")});
    p1.pane.CartOperations(1);
    p2.select({QStringLiteral("b1.txt")});
    p2.pane.CartOperations(1);
    p1.select({QStringLiteral("a1.txt")});
    p1.pane.CartOperations(1); // already there: it moves to the end
    const QString m = QStringLiteral("/\\: ");
    const QString cart = m + a + "a2.txt" + kCrLf + m + b + "b1.txt" + kCrLf + m + a + "a1.txt" + kCrLf;
    EXPECT_EQ(ucFile::FileCart(), cart);
    EXPECT_EQ(p2.messages(), QStringList(4, QStringLiteral("Files added.")));

    const QString saved = ProgramFolder::file(QStringLiteral("Queries/two.crt"));
    // CartOperations(0) shows the cart menu, and answer 6 saves through the file dialog, whose
    // path comes from wizardAnswers. The menu ends with the cart's last 500 characters, and the
    // dialog opens in the program's Queries folder.
    p1.menuAnswers = {QStringLiteral("6")};
    p1.wizardAnswers = {saved};
    p1.pane.CartOperations(0);
    EXPECT_TRUE(p1.menus.last().endsWith(cart.right(500)));
    EXPECT_EQ(QString::fromUtf8(readFile(saved)), cart);
    EXPECT_TRUE(p1.wizardCalls[0].startsWith(QStringLiteral("PutParams:CommonDialog:Open")));
    EXPECT_TRUE(p1.wizardCalls[0].endsWith(ProgramFolder::file(QStringLiteral("Queries")) + QLatin1Char('/')));

    // Answer 3 empties the cart, after which answer 6 only reports that it is empty.
    p1.menuAnswers = {QStringLiteral("3")};
    p1.pane.CartOperations(0);
    EXPECT_TRUE(ucFile::FileCart().isEmpty());
    p1.menuAnswers = {QStringLiteral("6")};
    p1.pane.CartOperations(0);
    EXPECT_EQ(p2.messages().last(), QStringLiteral("Current Cart is empty."));
    // Answer 7 loads the saved file into the cart, marks it shown and puts it into the details
    // history.
    p2.menuAnswers = {QStringLiteral("7")};
    p2.wizardAnswers = {saved};
    p2.pane.CartOperations(0);
    EXPECT_EQ(ucFile::FileCart(), cart);
    EXPECT_TRUE(p2.pane.bCartShown);
    EXPECT_TRUE(p2.pane.st.sDetHist.contains(cart));

    // Nothing marked: the clipboard's files, then the clipboard left empty; with nothing there, the current file.
    ucFile::FileCart().clear();
    p2.pane.bCartShown = false;
    p2.pane.ucLeft->ClearSelection();
    sys::SetClipboardFiles({a + "a2.txt"});
    p2.pane.CartOperations(1);
    EXPECT_EQ(ucFile::FileCart(), m + a + "a2.txt" + kCrLf);
    EXPECT_EQ(p2.messages().last(), QStringLiteral("Files from ClipBoard added."));
    EXPECT_TRUE(sys::ClipboardFiles().isEmpty());
    // With the clipboard now empty and nothing marked, the file under the cursor is added after
    // the one from the clipboard.
    p2.pane.ucLeft->SetStrPos(p2.line(QStringLiteral("b1.txt")));
    p2.pane.CartOperations(1);
    EXPECT_EQ(ucFile::FileCart(), m + a + "a2.txt" + kCrLf + m + b + "b1.txt" + kCrLf);
    EXPECT_EQ(p2.messages().last(), QStringLiteral("Current file added."));
    ucFile::FileCart().clear();

    // The cart folders: a chosen folder goes on top of CartDirs.txt; editing opens it in the object editor.
    QString edited;
    // runDBEdit is replaced to catch its text. Answer 8 hands editing to tmr2, whose slot is run
    // here directly. The editor gets character 3 followed by the cart folders file.
    p2.pane.runDBEdit = [&](const QString &text) { edited = text; };
    p2.menuAnswers = {QStringLiteral("8")};
    p2.pane.CartOperations(0);
    ASSERT_TRUE(p2.pane.tmr2->isActive());
    p2.pane.tmr2_Timer();
    EXPECT_EQ(edited, QChar(3) + p2.pane.CartDirsPath());
}

TEST(PaneClip, PictureFolderShowsAsASheet)
{
    const QString dir = freshFolder(QStringLiteral("sheet")) + QLatin1Char('/');
    QStringList names;
    // Twelve red 80×60 JPEG pictures, plus an empty .jpg that the sheet must pass over.
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        ASSERT_TRUE(image.save(dir + names.last(), "JPG"));
    }
    writeFile(dir + "zz_zero.jpg", QByteArray());
    ClipPane p;
    p.open(dir);
    p.select(names + QStringList{QStringLiteral("zz_zero.jpg")});
    // Answer 2 picks the middle size of 750 twips high, so the 4:3 pictures become 1000 wide and x
    // moves from 200 to 1300.
    p.menuAnswers = {QStringLiteral("2")};
    p.pane.ShowPictureSheet(0, QString());
    ASSERT_EQ(p.menus.size(), 1);
    EXPECT_TRUE(p.menus[0].startsWith(QStringLiteral("Show pictures as")));
    const QStringList lines = p.pane.sSheetMap.split(kCrLf, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12) << "the empty file is passed over";
    EXPECT_TRUE(lines[0].startsWith(dir + QStringLiteral("p")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(".jpg|200|50|1000|750")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(".jpg|1300|50|1000|750")));
    // The sheet view is a child of the pane, and its thumb list is the pane's map.
    pictsheet::PictSheetView *view = p.pane.findChild<pictsheet::PictSheetView *>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->actions().sThumbList, p.pane.sSheetMap);
    // The first thumbnail is drawn where the map puts it, decoded at sheet size.
    const QImage shown = view->canvas();
    // At 15 twips a pixel, the first thumbnail starts near pixel (13, 3). Thirty and twenty-five
    // pixels further in lie inside its roughly 67×50 pixels, where red must dominate despite JPEG
    // loss.
    const QColor c = shown.pixelColor(200 / 15 + 30, 50 / 15 + 25);
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.green(), 80);
    // A second call offers the previous sheet.
    p.menuAnswers = {QStringLiteral("2")};
    // A second call adds an entry for the sheet shown before.
    p.pane.ShowPictureSheet(0, QString());
    EXPECT_TRUE(p.menus.last().contains(QStringLiteral("Show /+\\previous/-\\ list of pictures")));

    // One chosen show script: its picture lines, "$Path:" and the karaoke block applied.
    writeFile(dir + "show.q7m", ("$Path:" + dir.chopped(1) + "\r\n\\p03.jpg\r\n:note\r\n$KAR{\r\n\\p04.jpg\r\n}\r\n"
                                 + dir + "p05.jpg\r\n").toUtf8());
    // The show script holds a "$Path:" line, one backslash line, a comment, a karaoke block and an
    // absolute line. Clearing the marks leaves the script as the current file only. Answer 1 uses
    // the script and answer 3 the small size: 375 high, 500 wide, at x 200 and then 800.
    p.open(dir);
    p.select({QStringLiteral("show.q7m")});
    p.pane.ucLeft->ClearSelection();
    p.menuAnswers = {QStringLiteral("1"), QStringLiteral("3")};
    p.pane.ShowPictureSheet(0, QString());
    EXPECT_EQ(p.pane.sSheetMap, dir + QStringLiteral("p03.jpg|200|50|500|375\r\n") + dir
                                    + QStringLiteral("p05.jpg|800|50|500|375\r\n"));
}

TEST(PaneClip, EqualFilesReportedInTheDetails)
{
    const QString dir = freshFolder(QStringLiteral("cmp")) + QLatin1Char('/');
    // a and b are equal; c differs only in its last of 3000 bytes.
    writeFile(dir + "a.bin", QByteArray(3000, 'z'));
    writeFile(dir + "b.bin", QByteArray(3000, 'z'));
    writeFile(dir + "c.bin", QByteArray(2999, 'z') + "y");
    ClipPane p;
    p.open(dir);
    // All three detail lines are marked, and answer 1 compares contents. The report lands at the
    // start of the details history, after character 1.
    p.pane.SetDetails(QStringLiteral("a.bin\r\nb.bin\r\nc.bin\r\n"));
    p.pane.ucDet->SetPocket(1, true);
    p.pane.ucDet->SetPocket(2, true);
    p.pane.ucDet->SetPocket(3, true);
    p.menuAnswers = {QStringLiteral("1")};
    p.pane.CompareFiles(dir);
    EXPECT_TRUE(p.pane.st.sDetHist.startsWith(QChar(1) + dir + "a.bin" + kCrLf + dir + "b.bin" + kCrLf
                                              + QStringLiteral("/+\\=========/-\\") + kCrLf));
    // One chosen line: the message, no menu.
    p.pane.SetDetails(QStringLiteral("a.bin"));
    // One unmarked line is too few to compare, so a message is shown and no menu.
    p.pane.ucDet->ClearSelection();
    const qsizetype menus = p.menus.size();
    p.pane.CompareFiles(dir);
    EXPECT_EQ(p.menus.size(), menus);
    EXPECT_EQ(p.messages().last(), QStringLiteral("Select some files to Compare."));
}

TEST(PaneClip, PictureAndWebPictureThroughTheClipboardMenu)
{
    const QString dir = freshFolder(QStringLiteral("webpane")) + QLatin1Char('/');
    writePicture(dir + "holiday.bmp", 1000, 500, "bmp");
    ClipPane p;
    p.open(dir);
    const QString list = dir + QStringLiteral("holiday.bmp\r\n");
    // The separator line does nothing.
    p.menuAnswers = {QStringLiteral("5")};
    // Answer 5 is a separator row of the menu, and nothing modal follows.
    p.pane.CopySelectedToClipboard(list);
    EXPECT_TRUE(p.script->records.empty());
    // A picture: zoom asked, brought down to 7000 twips, put on the clipboard.
    p.script->inputAnswers = {QStringLiteral("0,5")};
    // Answer 3 asks for a zoom. "0,5" halves the 467×233 drawing, so the clipboard gets a 233×117
    // image.
    p.menuAnswers = {QStringLiteral("3")};
    p.pane.CopySelectedToClipboard(list);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(233, 117));
    EXPECT_EQ(p.script->records.at(0).prompt, QStringLiteral("Input Zoom number:"));
    // A web picture: the JPEG's path on the clipboard, no copy made.
    // While it is asked what to do with it, the resized picture shows over the folder list.
    p.script->records.clear();
    // Answers 4 and then 1 ask for zoom 1 and put the JPEG's path on the clipboard as text.
    // popupMenu is wrapped to inspect Pict1 while the save menu is open.
    p.script->inputAnswers = {QStringLiteral("1")};
    p.menuAnswers = {QStringLiteral("4"), QStringLiteral("1")};
    QRect over;
    QColor seen;
    p.pane.popupMenu = [&p, &over, &seen](const QString &items, bool) {
        if (items.startsWith(QStringLiteral("/+\\Save/-\\ WEB-FileName")) && p.pane.Pict1->isVisible()) {
            over = p.pane.Pict1->geometry();
            seen = p.pane.Pict1->pixmap().toImage().pixelColor(over.width() / 2, over.height() / 2);
        }
        return p.menuAnswers.isEmpty() ? QString() : p.menuAnswers.takeFirst();
    };
    p.pane.CopySelectedToClipboard(list);
    // The preview sits at the folder list's position at the drawn size and shows the picture's
    // dark cyan. It is hidden again once the menu is answered.
    EXPECT_EQ(over, QRect(p.pane.ucMast->pos(), QSize(467, 233)));
    EXPECT_EQ(seen, QColor(Qt::darkCyan));
    EXPECT_FALSE(p.pane.Pict1->isVisible());
    const QString jpeg = sys::ClipboardText();
    EXPECT_EQ(QImageReader(jpeg).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImageReader(jpeg).size(), QSize(467, 233));
    // The JPEG written for the web gives no read permission to group or others.
    EXPECT_EQ(QFileInfo(jpeg).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_FALSE(QFileInfo::exists(dir + "holidayWEB.jpg"));
    // Or its copy under the offered name beside the picture.
    p.script->records.clear();
    // Answers 4 and then 2 ask for a name, here the offered default, and write holidayWEB.jpg
    // beside the picture. The records are the zoom prompt, the name prompt and, last, the success
    // message.
    p.script->inputAnswers = {QStringLiteral("1"), QStringLiteral("holidayWEB")};
    p.menuAnswers = {QStringLiteral("4"), QStringLiteral("2")};
    p.pane.CopySelectedToClipboard(list);
    EXPECT_EQ(QImageReader(dir + "holidayWEB.jpg").format(), QByteArray("jpeg"));
    ASSERT_GE(p.script->records.size(), 3u);
    EXPECT_EQ(p.script->records.at(1).prompt, QStringLiteral("Input file name for WEB picture:"));
    EXPECT_EQ(p.script->records.back().prompt, dir + QStringLiteral("holidayWEB.jpg\r\ncreated sucessfully."));
    EXPECT_FALSE(p.pane.Pict1->isVisible());
}

TEST(PaneClip, EachPictureShowsInThePreviewWhileTheSheetFillsAndIsReadOnce)
{
    const QString dir = freshFolder(QStringLiteral("preview")) + QLatin1Char('/');
    // Three pictures in clearly different colours, so the preview shows which file was laid first.
    const QList<QPair<QString, QColor>> pictures = {
        {QStringLiteral("a.jpg"), QColor(220, 20, 20)}, {QStringLiteral("b.jpg"), QColor(20, 200, 20)},
        {QStringLiteral("c.jpg"), QColor(20, 20, 220)}};
    for (const auto &[name, colour] : pictures) {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir + name, "JPG"));
    }
    // A movie is drawn with the placeholder picture.
    writeFile(dir + QStringLiteral("d.avi"), QByteArray("RIFF not a picture"));
    // The movie placeholder, 90×60 and dark cyan, in the program folder's BackGrnd.
    writePicture(ProgramFolder::file(QStringLiteral("BackGrnd/Movie1.bmp")), 90, 60, "bmp");
    ClipPane p;
    p.open(dir);
    p.select({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    struct Seen {
        bool preview = false, cancel = false, clip = true;
        QRect box, frame;
        QColor colour;
        QString first;
    } seen;
    // The size menu answers Large; the first look comes while the first picture is laid.
    p.pane.popupMenu = [&](const QString &, bool) {
        // The menu returns "1" (Large) at once. The queued call runs only when the pane next
        // processes events while laying the sheet, so it sees the preview mid-work. It records
        // what is shown and deletes the first laid picture's file.
        QMetaObject::invokeMethod(
            &p.pane,
            [&] {
                seen.preview = p.pane.Pict1->isVisible();
                seen.cancel = p.pane.frmCancel->isVisible();
                seen.clip = p.pane.lblAnim->isVisible();
                seen.box = p.pane.Pict1->geometry();
                seen.frame = p.pane.frmCancel->geometry();
                seen.colour = p.pane.Pict1->pixmap().toImage().pixelColor(seen.box.width() / 2, seen.box.height() / 2);
                // The file goes: the sheet draws the thumbnail it was handed, not a second reading.
                seen.first = p.pane.Pict->actions().sThumbList.section(QLatin1Char('|'), 0, 0);
                QFile::remove(seen.first);
            },
            Qt::QueuedConnection);
        return QStringLiteral("1");
    };
    p.pane.ShowPictureSheet(0, QString());
    EXPECT_TRUE(seen.preview);
    EXPECT_TRUE(seen.cancel);
    EXPECT_FALSE(seen.clip) << "the preview takes the busy clip's place";
    // 750 twips high, as wide as the picture's ratio, centred on the pane, on the cancel frame under its top sixth.
    EXPECT_EQ(seen.box.size(), QSize(67, 50));
    // The box is 750 twips high, 50 px at 15 twips a pixel, and 50 × 80/60 ≈ 67 px wide. It is
    // centred on the pane and lies at most 2 px below the top sixth of the cancel frame.
    EXPECT_LE(std::abs(seen.box.center().x() - p.pane.width() / 2), 1);
    EXPECT_GE(seen.box.top(), seen.frame.top() + seen.frame.height() / 6);
    EXPECT_LE(seen.box.top(), seen.frame.top() + seen.frame.height() / 6 + 2);
    // Find the colour of whichever picture the map laid first.
    QColor colour;
    for (const auto &[name, c] : pictures)
        if (dir + name == seen.first)
            colour = c;
    ASSERT_TRUE(colour.isValid()) << seen.first.toStdString();
    // The sum of channel differences must stay under 60, which allows for JPEG colour drift.
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    EXPECT_TRUE(near(seen.colour, colour)) << seen.colour.name().toStdString();
    EXPECT_FALSE(p.pane.Pict1->isVisible());
    // Three records, each ending in CR LF.
    ASSERT_EQ(p.pane.sSheetMap.count(kCrLf), 3);
    EXPECT_TRUE(p.pane.sSheetMap.startsWith(seen.first + QStringLiteral("|200|50|")));
    const QImage shown = p.pane.Pict->canvas();
    // Pixel (73, 53) lies inside the first Large thumbnail, about 100 px wide at 15 twips a pixel,
    // starting near (13, 3).
    EXPECT_TRUE(near(shown.pixelColor(200 / 15 + 60, 50 / 15 + 50), colour))
        << "the first thumbnail, its file gone since it was laid";

    p.select({QStringLiteral("d.avi")});
    p.pane.popupMenu = [](const QString &, bool) { return QStringLiteral("1"); }; // a new sheet, Large
    p.pane.ShowPictureSheet(0, QString());
    // Thumbs parses the map. The movie's width of 2250 is 1500 × 90/60, taken from the
    // placeholder's ratio.
    const auto movie = pictsheet::Thumbs(p.pane.sSheetMap).value(0);
    ASSERT_EQ(movie.path, dir + QStringLiteral("d.avi"));
    EXPECT_EQ(movie.width, 2250) << "the placeholder's ratio";
    // The centre of the movie's rectangle, converted from twips to pixels, must show the
    // placeholder's dark cyan.
    EXPECT_TRUE(near(p.pane.Pict->canvas().pixelColor((movie.left + movie.width / 2) / 15,
                                                      (movie.top + movie.height / 2) / 15),
                     QColor(Qt::darkCyan)));
    // Drawn again from the files when the sheet is shown anew: the movie still has its placeholder.
    p.pane.Pict->SetSheet(p.pane.sSheetMap);
    // SetSheet draws the map again from the files, and the movie still gets its placeholder.
    const QImage again = p.pane.Pict->canvas();
    EXPECT_TRUE(near(again.pixelColor((movie.left + movie.width / 2) / 15, (movie.top + movie.height / 2) / 15),
                     QColor(Qt::darkCyan)));
}

TEST(PaneClip, CancelStopsTheSheetAndTheCompareWithWhatWasDone)
{
    const QString dir = freshFolder(QStringLiteral("cancel")) + QLatin1Char('/');
    QStringList names;
    // Six blue 40×30 pictures and six identical 100-byte files.
    for (int i = 0; i < 6; ++i) {
        names << QStringLiteral("c%1.jpg").arg(i);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(dir + names.last(), "JPG"));
        writeFile(dir + QStringLiteral("same%1.bin").arg(i), QByteArray(100, 's'));
    }
    ClipPane p;
    p.open(dir);
    p.select(names);
    // The Cancel button is pressed while the first picture is laid: the sheet keeps what was laid.
    p.pane.popupMenu = [&p](const QString &, bool) {
        // The click is queued, so it fires while the first picture is being laid. The sheet stops
        // with that one record, hides the cancel frame and clears bCancel.
        QMetaObject::invokeMethod(p.pane.cmdCncl, &QPushButton::click, Qt::QueuedConnection);
        return QStringLiteral("1");
    };
    p.pane.ShowPictureSheet(0, QString());
    EXPECT_EQ(p.pane.sSheetMap.count(kCrLf), 1);
    EXPECT_TRUE(p.pane.frmCancel->isHidden());
    EXPECT_FALSE(p.pane.st.bCancel);

    QString lines;
    for (int i = 0; i < 6; ++i)
        lines += QStringLiteral("same%1.bin\r\n").arg(i);
    // All six lines are marked. The popupMenu still queues a Cancel click, so the compare stops
    // early, finds no pair and leaves the details history as before.
    p.pane.SetDetails(lines);
    for (int i = 1; i <= 6; ++i)
        p.pane.ucDet->SetPocket(i, true);
    const QString before = p.pane.st.sDetHist;
    p.pane.CompareFiles(dir);
    EXPECT_EQ(p.pane.st.sDetHist, before) << "stopped at the second file: no pair found, the details stay";
    // With a plain answer, six equal files give 6 × 5 / 2 = 15 pairs with one separator each.
    // section() takes the text after the first character 1.
    p.pane.popupMenu = [](const QString &, bool) { return QStringLiteral("1"); };
    p.pane.CompareFiles(dir);
    EXPECT_EQ(p.pane.st.sDetHist.section(QChar(1), 1, 1).count(QStringLiteral("=========")), 15) << "6 equal files: 15 pairs";
}

} // namespace
