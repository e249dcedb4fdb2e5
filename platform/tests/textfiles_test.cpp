/*
 * Tests the text-file layer against real files made in fresh folders. Each test writes input bytes
 * to disk, calls the function and then reads back the text, the bytes, the permission bits or the
 * folder listing. The functions covered are GetFileText decoding, PutFileText and WriteWholeFile
 * replacing a file whole, CommitWhole around QSaveFile, DelFile, NormalizeCRLF and WriteLog.
 * WriteLogTest points ProgramFolder at a fresh home and installs a log context for each test, then
 * clears both so no later test inherits them. Tests that expect a message box run under
 * modal::ScopedScript and count its MsgBox records.
 */
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace textfiles;
using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Builds UTF-16 little-endian bytes by hand: each code unit gives its low byte, then its high
// byte, so "a" becomes 61 00. When bom is set, FF FE goes first. Characters outside the BMP come
// out as two surrogate units, because QString iterates code units.
QByteArray utf16le(const QString &s, bool bom)
{
    QByteArray b;
    if (bom)
        b += "\xFF\xFE";
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

// Builds a QString from raw UTF-16 code units, so an expected result can hold control characters
// and U+0000, which a string literal would end at or hide.
QString chars(std::initializer_list<char16_t> codes)
{
    QString s;
    for (char16_t c : codes)
        s += QChar(c);
    return s;
}

// Returns the permission bits; the 07777 mask keeps setuid, setgid and sticky and drops the
// file-type bits. A failed stat gives -1, so a missing file never matches a mode.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

using testsupport::FileSizeLimit;

} // namespace

TEST(GetFileText, DecodesEveryFileKind)
{
    // The table covers UTF-8 with and without a BOM, UTF-16 with a little- or big-endian mark (the
    // mark itself is dropped), unmarked UTF-16 found from its line-break pattern, a single-byte
    // Cyrillic file, and lone LF made CR LF while an existing CR LF stays as it is.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString want;
    } cases[] = {
        {"utf8", QString::fromUtf8("héllo\r\nПривет").toUtf8(), QString::fromUtf8("héllo\r\nПривет")},
        {"utf8 bom", "\xEF\xBB\xBF" + QString::fromUtf8("añb").toUtf8(), QString::fromUtf8("añb")},
        {"utf16 bom", utf16le(QStringLiteral("ab\r\ncd"), true), QStringLiteral("ab\r\ncd")},
        {"utf16 no bom", utf16le(QStringLiteral("ab\r\nЖ"), false), QString::fromUtf8("ab\r\nЖ")},
        {"utf16 keeps leading ?", utf16le(QStringLiteral("?x\r\ny"), false), QStringLiteral("?x\r\ny")},
        {"utf16 keeps leading non-ANSI", utf16le(QString::fromUtf8("中x\r\n"), false), QString::fromUtf8("中x\r\n")},
        {"utf16 big endian bom", QByteArray("\xFE\xFF\0a\0\r\0\n", 8), QStringLiteral("a\r\n")},
        // Only a line break after U+0000..U+00FF makes the 00 0D 00 0A pattern; without it the bytes stay bytes.
        {"utf16 without the pattern", QByteArray("\x16\x04\x0D\x00\x0A\x00", 6), chars({0x16, 0x04, 0x0D, 0x00, 0x0D, 0x0A, 0x00})},
        {"cp1251", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\x31"), QString::fromUtf8("Привет №1")},
        {"lone LF", "a\nb\r\nc\n", QStringLiteral("a\r\nb\r\nc\r\n")},
        {"CR LF only", "\r\n", QStringLiteral("\r\n")},
        {"empty", QByteArray(), QString()},
    };
    const QString dir = freshFolder(QStringLiteral("read"));
    for (const Case &c : cases) {
        const QString path = writeFile(dir + QLatin1Char('/') + QLatin1String(c.name), c.bytes);
        // Preset to a non-empty value, so a reader that succeeds without assigning the result
        // fails the comparison, most of all in the empty-file case.
        QString text = QStringLiteral("stale");
        EXPECT_TRUE(GetFileText(path, text)) << c.name;
        EXPECT_EQ(text, c.want) << c.name;
    }
}

TEST(GetFileText, PatternMustBeInTheFirst300Bytes)
{
    const QString dir = freshFolder(QStringLiteral("read300"));
    // Sizes traced for this test: 200 characters take 400 bytes, so the 00 0D 00 0A pattern starts
    // at byte 399. With 140 characters it starts at byte 279, inside the window.
    QString body(200, QLatin1Char('a'));
    // 200 UTF-16 characters = 400 bytes before the first line break.
    const QByteArray late = utf16le(body + QStringLiteral("\r\n"), false);
    const QString text = GetFileText(writeFile(dir + "/late.txt", late));
    EXPECT_NE(text.left(3), QStringLiteral("aaa")) << "read as UTF-16 although the pattern came after 300 bytes";
    // The 404 bytes each become one character. The lone 0D stays a CR and only the final 0A, which
    // follows 00 rather than 0D, gains a CR, so the size is 405.
    EXPECT_EQ(text.size(), late.size() + 1); // bytes as characters, the lone LF made CR LF
    body.resize(140);
    EXPECT_EQ(GetFileText(writeFile(dir + "/early.txt", utf16le(body + QStringLiteral("\r\n"), false))),
              body + QStringLiteral("\r\n"));
}

TEST(GetFileText, MissingFolderAndCaseInsensitivePaths)
{
    const QString dir = freshFolder(QStringLiteral("paths"));
    QString text = QStringLiteral("stale");
    // A missing file counts as success with empty text, unlike the pipes and devices below, which
    // return false.
    EXPECT_TRUE(GetFileText(dir + "/nothing.txt", text));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(GetFileText(dir, text)); // a folder is not a file
    EXPECT_EQ(text, QString());
    writeFile(dir + "/Sub/File.txt", "x");
    // Backslashes are taken as separators and each path part is matched whatever its case, so
    // sub\FILE.txt finds Sub/File.txt.
    EXPECT_EQ(GetFileText(dir + "\\sub\\FILE.txt"), QStringLiteral("x"));
}

// A pipe would block the reader and a device never end: only regular files are read.
TEST(GetFileText, PipesAndDevicesAreNotRead)
{
    const QString dir = freshFolder(QStringLiteral("special"));
    const QString pipe = dir + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // /dev/zero never reaches an end and /dev/null is a character device. Each of these paths must
    // fail, empty the text and fill err.
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        QString text = QStringLiteral("stale"), err;
        EXPECT_FALSE(GetFileText(path, text, &err)) << path.toStdString();
        EXPECT_EQ(text, QString()) << path.toStdString();
        EXPECT_FALSE(err.isEmpty()) << path.toStdString();
    }
    // A link to a regular file is read through.
    writeFile(dir + "/target.txt", "linked");
    // A symbolic link is made so the regular-file check must look through the link rather than at
    // the link itself.
    ASSERT_TRUE(QFile::link(dir + "/target.txt", dir + "/link.txt"));
    EXPECT_EQ(GetFileText(dir + "/link.txt"), QStringLiteral("linked"));
}

TEST(PutFileText, LineEndsAsGivenAreWrittenUntouched)
{
    const QString dir = freshFolder(QStringLiteral("asgiven"));
    const QString text = QString::fromUtf8("a\nb\rc\r\nд\n\n");
    // AsGiven writes the UTF-8 bytes of the text exactly, keeping lone LF, lone CR and CR LF as
    // they are.
    ASSERT_TRUE(PutFileText(dir + "/raw.txt", text, nullptr, LineEnds::AsGiven));
    EXPECT_EQ(readFile(dir + "/raw.txt"), text.toUtf8());
    ASSERT_TRUE(PutFileText(dir + "/own.txt", text));
    // The default mode makes only lone LF into CR LF: the lone CR in b\rc is written unchanged.
    EXPECT_EQ(readFile(dir + "/own.txt"), QString::fromUtf8("a\r\nb\rc\r\nд\r\n\r\n").toUtf8());
}

TEST(PutFileText, WritesUtf8WithCrLfAndReplacesWhole)
{
    const QString dir = freshFolder(QStringLiteral("write"));
    struct Case {
        const char *name;
        QByteArray old;
        QString text;
        QByteArray want;
    } cases[] = {
        {"longer old file", "0123456789", QStringLiteral("abc"), "abc"},
        {"shorter old file", "01", QStringLiteral("abc"), "abc"},
        {"new file", QByteArray(), QString::fromUtf8("Привет\r\n"), QString::fromUtf8("Привет\r\n").toUtf8()},
        {"lone LF", "x", QStringLiteral("a\nb\r\n"), "a\r\nb\r\n"},
        {"empty text", "old", QString(), QByteArray()},
    };
    // The first two cases leave files longer and shorter than the new text, so any leftover bytes
    // past the new end would show.
    for (const Case &c : cases) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.name);
        // Only the "new file" case has a null old value, so only there is no file made beforehand;
        // the "empty text" case starts from a three-byte file.
        if (!c.old.isNull())
            writeFile(path, c.old);
        QString err;
        EXPECT_TRUE(PutFileText(path, c.text, &err)) << c.name << " " << err.toStdString();
        EXPECT_EQ(readFile(path), c.want) << c.name;
    }
    // The file is read back through GetFileText. The expected bytes of the "new file" case show
    // that no BOM is written, and the text returns unchanged.
    const QString round = QString::fromUtf8("Строка 1\r\nline 2 ä\r\n");
    ASSERT_TRUE(PutFileText(dir + "/round.txt", round));
    EXPECT_EQ(GetFileText(dir + "/round.txt"), round);
}

TEST(PutFileText, FailureKeepsTheOldFileAndSaysSo)
{
    const QString dir = freshFolder(QStringLiteral("fail"));
    // The temporary file beside a name this long cannot be made, whoever runs the test.
    const QString longName = dir + QLatin1Char('/') + QString(250, QLatin1Char('n'));
    writeFile(longName, "old content");
    const QString readOnly = writeFile(dir + "/ro.txt", "keep me");
    // Leaves only read bits, so PutFileText must refuse even though the folder beside the file
    // stays writable.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    writeFile(dir + "/plain", "file");
    struct Case {
        const char *name;
        QString path;
        QByteArray keep; // null: nothing may appear there
    } cases[] = {
        {"no room for the temporary file", longName, "old content"},
        {"read-only file", readOnly, "keep me"},
        {"folder missing", dir + "/missing/x.txt", QByteArray()},
        {"parent is a file", dir + "/plain/x.txt", QByteArray()},
        {"target is a folder", dir, QByteArray()},
    };
    for (const Case &c : cases) {
        QString err;
        EXPECT_FALSE(PutFileText(c.path, QStringLiteral("new text"), &err)) << c.name;
        EXPECT_FALSE(err.isEmpty()) << c.name;
        // Cases with a null keep value have no old file to compare; for the rest the old content
        // must be untouched.
        if (!c.keep.isNull())
            EXPECT_EQ(readFile(c.path), c.keep) << c.name;
    }
    // A failed write must not create the missing parent folder on the way.
    EXPECT_FALSE(QFileInfo::exists(dir + "/missing"));
    // Nothing half-written is left beside the targets.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
}

TEST(PutFileText, NewFilesAreTheOwnersAloneAndOldOnesKeepTheirMode)
{
    const QString dir = freshFolder(QStringLiteral("mode"));
    ASSERT_TRUE(PutFileText(dir + "/new.sql", QStringLiteral("select 1")));
    // A file that did not exist before is created with mode 0600.
    EXPECT_EQ(modeOf(dir + "/new.sql"), 0600);

    const QString shared = writeFile(dir + "/shared.txt", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0644), 0);
    ASSERT_TRUE(PutFileText(shared, QStringLiteral("new")));
    EXPECT_EQ(modeOf(shared), 0644) << "a file the user made keeps its mode";
    // OwnerOnly narrows even an existing file's mode, while the default keeps 0644 as shown just
    // above.
    ASSERT_TRUE(PutFileText(shared, QStringLiteral("newer"), nullptr, FileAccess::OwnerOnly));
    EXPECT_EQ(modeOf(shared), 0600) << "a file that may hold SQL or secrets is narrowed";
    EXPECT_EQ(readFile(shared), "newer");

    QString err;
    // The length is given explicitly because the data holds a NUL byte and a plain C string would
    // end there.
    ASSERT_TRUE(WriteWholeFile(dir + "/bytes.bin", QByteArray("\0\1\2", 3), FileAccess::OwnerOnly, &err));
    EXPECT_EQ(modeOf(dir + "/bytes.bin"), 0600);
    EXPECT_EQ(readFile(dir + "/bytes.bin"), QByteArray("\0\1\2", 3));
}

TEST(PutFileText, AFailedWriteTellsItsCause)
{
    const QString dir = freshFolder(QStringLiteral("full"));
    const QString old = writeFile(dir + "/old.txt", "old content");
    // 20000 characters is far past the 4-byte cap, so the write fails during output and not only
    // at the final flush.
    const QString big(20000, QLatin1Char('x'));
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    struct Case {
        const char *name;
        QString path;
        QString text;
    } cases[] = {
        {"new file, small text (buffered until the end)", dir + "/new.txt", QStringLiteral("0123456789")},
        {"new file, large text", dir + "/big.txt", big},
        {"replacing a file", old, big},
    };
    for (const Case &c : cases) {
        QString err;
        bool written = true;
        {
            // The limit is scoped to these braces, so the checks and the readFile calls afterwards
            // run without it. The expected text is exactly the strerror message for EFBIG.
            FileSizeLimit limit(4);
            written = PutFileText(c.path, c.text, &err);
        }
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(err, cause) << c.name;
    }
    // Replacing must fail as a whole, so the old file keeps its content.
    EXPECT_EQ(readFile(old), "old content");
    // Neither the failed new files nor any temporary files may remain in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")}) << "nothing half-written is left";
}

// Streamed writers (images, zips, JSON) commit through CommitWhole: QSaveFile::commit alone replaces the old file
// with the cut one when only the final flush failed, and reports success.
TEST(CommitWhole, AFullDiskAtTheFlushKeepsTheOldFile)
{
    const QString dir = freshFolder(QStringLiteral("commitwhole"));
    const QString old = writeFile(dir + "/old.txt", "old content");
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    // Small writes wait in the buffer; a large one goes out at once and its short count is the caller's to check.
    for (const QByteArray &bytes : {QByteArray(10, 'n'), QByteArray(4000, 'n')}) {
        QSaveFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString why;
        bool committed = true;
        {
            FileSizeLimit limit(4);
            // The write call itself reports the full count for both sizes; the failure has to be
            // found by CommitWhole.
            EXPECT_EQ(file.write(bytes), bytes.size());
            // CommitWhole must report the cause and must not replace old.txt with a cut file.
            committed = CommitWhole(file, &why);
        }
        EXPECT_FALSE(committed) << bytes.size();
        EXPECT_EQ(why, cause) << bytes.size();
        EXPECT_EQ(readFile(old), "old content");
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});

    QSaveFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    // Without the size cap a normal commit succeeds; the error text pointer is optional here.
    EXPECT_TRUE(CommitWhole(file));
    EXPECT_EQ(readFile(old), "new");
}

TEST(DelFile, DeletesReadOnlyIgnoresMissingReportsFolder)
{
    modal::ScopedScript script;
    const QString dir = freshFolder(QStringLiteral("del"));
    const QString ro = writeFile(dir + "/ro.txt", "x");
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    // DelFile removes a file even when it has no write permission.
    EXPECT_TRUE(DelFile(ro));
    EXPECT_FALSE(QFileInfo::exists(ro));
    // A missing file counts as deleted and raises no message box.
    EXPECT_TRUE(DelFile(dir + "/none.txt"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    QDir().mkpath(dir + "/folder");
    EXPECT_FALSE(DelFile(dir + "/folder"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    // The prompt starts with the path, followed by CR LF, before the reason text.
    EXPECT_TRUE(script->lastPrompt().startsWith(dir + "/folder\r\n"));
    EXPECT_TRUE(QFileInfo(dir + "/folder").isDir());
}

// Lone CR and lone LF each become CR LF, and an existing CR LF is kept. So "\n\r" is two breaks
// and "\r\r\n" is a lone CR followed by one pair.
TEST(NormalizeCRLF, EveryLoneBreakBecomesCrLf)
{
    const struct {
        const char *in, *want;
    } cases[] = {
        {"a\rb\nc\r\nd\r", "a\r\nb\r\nc\r\nd\r\n"},
        {"\nx", "\r\nx"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"\r\n\n", "\r\n\r\n"},
        {"a\r\nb\r", "a\r\nb\r\n"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeCRLF(QString::fromLatin1(c.in)), QString::fromLatin1(c.want)) << c.in;
    QString big;
    // 20000 lines with one LF each: every LF gains one CR, so the size grows by exactly 20000.
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("line %1\n").arg(i);
    const QString norm = NormalizeCRLF(big);
    EXPECT_EQ(norm.count(QStringLiteral("\r\n")), 20000);
    EXPECT_EQ(norm.size(), big.size() + 20000);
}

// Fixture for WriteLog: it sets up a fresh program home and a log context, and keeps the errors
// reported through that context.
class WriteLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = freshFolder(QStringLiteral("loghome"));
        // The log lives in the Settings folder under the program home, so that folder must exist
        // first.
        QDir().mkpath(home + "/Settings");
        ProgramFolder::setPath(home);
        // The first callback gives the server name written into every line; the second collects
        // error text in place of a message box.
        SetLogContext({[] { return QStringLiteral("SRV1"); }, [this](const QString &d) { errors << d; }});
    }
    void TearDown() override
    {
        // An empty context and path are restored so no other test sees this fixture's home or
        // callbacks.
        SetLogContext({});
        ProgramFolder::setPath(QString());
    }
    QString log() const { return QString::fromUtf8(readFile(home + "/Settings/Talvo.log")); }
    // SkipEmptyParts drops the empty piece after the final CR LF, so the count equals the number
    // of entries.
    QStringList lines() const { return log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    QString home;
    QStringList errors;
};

TEST_F(WriteLogTest, TheLogIsTheOwnersAlone)
{
    const QString path = home + "/Settings/Talvo.log";
    // A new log file is created with mode 0600.
    ASSERT_TRUE(WriteLog(QStringLiteral("Saved dbo.P"), QStringLiteral("create procedure P as select 1"), QString()));
    EXPECT_EQ(modeOf(path), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(WriteLog(QStringLiteral("Saved dbo.Q"), QString(), QString()));
    // Even a log whose mode was widened outside the program is narrowed again by the next write.
    EXPECT_EQ(modeOf(path), 0600) << "a log left readable by others is narrowed";
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(WriteLogTest, LineLayoutAndNewestFirst)
{
    EXPECT_EQ(LogFilePath(), home + "/Settings/Talvo.log");
    ASSERT_TRUE(WriteLog(QStringLiteral("Procedure: dbo.A"), QStringLiteral("v1"), QStringLiteral("Sales")));
    ASSERT_TRUE(WriteLog(QStringLiteral("Procedure: dbo.B"), QStringLiteral("v2"), QStringLiteral("Sales")));
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 2);
    // Line layout: the title, the context's server, the third argument, a braced field holding no
    // tabs or braces, and the detail, all separated by tabs.
    static const QRegularExpression layout(QStringLiteral("^Procedure: dbo\\.B\\tSRV1\\tSales\\t\\{[^{}\\t]+\\}\\tv2$"));
    EXPECT_TRUE(layout.match(l.at(0)).hasMatch()) << l.at(0).toStdString();
    EXPECT_TRUE(l.at(1).startsWith(QStringLiteral("Procedure: dbo.A\tSRV1\tSales\t{")));
    // The oldest entry comes last and the file ends with CR LF.
    EXPECT_TRUE(log().endsWith(QStringLiteral("\tv1\r\n")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WriteLogTest, RepeatReplacesTheNewestEntryOnly)
{
    // The newest existing line differs from the next entry only in the case of its title, server
    // and detail.
    writeFile(home + "/Settings/Talvo.log",
              "PROC dbo.X\tsrv1\tSales\t{01.01.2001 10:00:00}\tV1\r\nolder\tSRV1\tSales\t{x}\tv\r\n");
    ASSERT_TRUE(WriteLog(QStringLiteral("Proc dbo.X"), QStringLiteral("v1"), QStringLiteral("Sales")));
    QStringList l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("Proc dbo.X\tSRV1\tSales\t{")));
    // The repeated entry is rewritten with a fresh braced field, so the old 2001 stamp is gone and
    // no line is added.
    EXPECT_FALSE(l.at(0).contains(QStringLiteral("2001")));
    EXPECT_TRUE(l.at(1).startsWith(QStringLiteral("older")));
    // A different detail is a new entry.
    ASSERT_TRUE(WriteLog(QStringLiteral("Proc dbo.X"), QStringLiteral("v2"), QStringLiteral("Sales")));
    EXPECT_EQ(lines().size(), 3);
    // Only the newest line is compared.
    ASSERT_TRUE(WriteLog(QStringLiteral("older"), QStringLiteral("v"), QStringLiteral("Sales")));
    // "older" matches the second line, but only the newest line is compared, so a fourth line is
    // added.
    EXPECT_EQ(lines().size(), 4);
}

TEST_F(WriteLogTest, LongLogIsCutAtALineEnd)
{
    const auto makeLog = [](int size) {
        QString s;
        for (int i = 0; s.size() + 30 <= size; ++i)
            s += QStringLiteral("line %1").arg(i, 5, 10, QLatin1Char('0')).leftJustified(28, QLatin1Char('.')) + "\r\n";
        return s + QString(size - s.size(), QLatin1Char('z'));
    };
    struct Case {
        const char *name;
        QString old;
        QString kept;
    } cases[] = {
        // 30-character lines: 333 whole lines (9990 characters) lie within the first 10000.
        {"12001 characters", makeLog(12001), makeLog(12001).left(9990)},
        {"12000 characters", makeLog(12000), makeLog(12000)},
        {"no line break", QString(12001, QLatin1Char('x')), QString(10000, QLatin1Char('x')) + "\r\n"},
    };
    for (const Case &c : cases) {
        writeFile(home + "/Settings/Talvo.log", c.old.toUtf8());
        ASSERT_TRUE(WriteLog(QStringLiteral("new"), QStringLiteral("d"), QStringLiteral("e"))) << c.name;
        const QString now = log();
        const qsizetype eol = now.indexOf(QStringLiteral("\r\n"));
        EXPECT_TRUE(now.startsWith(QStringLiteral("new\tSRV1\te\t{"))) << c.name;
        // The new entry is the first line, and everything after its CR LF is the kept old log.
        EXPECT_EQ(now.mid(eol + 2), c.kept) << c.name;
    }
}

TEST_F(WriteLogTest, FailureIsReportedAndChangesNothing)
{
    // A folder in place of the log makes the write fail.
    QDir().mkpath(home + "/Settings/Talvo.log"); // a folder where the log should be
    EXPECT_FALSE(WriteLog(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    // The failure goes once through the context's error callback, and its text names the log file.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(QStringLiteral("Talvo.log")));
    EXPECT_TRUE(QFileInfo(home + "/Settings/Talvo.log").isDir());
}

TEST_F(WriteLogTest, WithoutAContextTheServerIsEmptyAndErrorsGoToAMessageBox)
{
    SetLogContext({});
    modal::ScopedScript script;
    ASSERT_TRUE(WriteLog(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    // With no context the server field is empty, so two tabs follow the title.
    EXPECT_TRUE(log().startsWith(QStringLiteral("a\t\tc\t{")));
    QFile::remove(home + "/Settings/Talvo.log");
    QDir().mkpath(home + "/Settings/Talvo.log");
    EXPECT_FALSE(WriteLog(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    // With no error callback the failure is shown as one message box.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
}
