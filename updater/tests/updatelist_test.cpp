/*
 * Table-driven tests for the updater's text handling. ParseUpdateList splits an update text at a
 * marker line into shown lines and command lines, and ParseCommand reads one command line into a
 * kind and operands. ResolveUnderRoot maps a backslash-relative destination to a path under a root
 * folder, and the history functions drop lines that name missing paths. The path and history tests
 * build real folders and files through the testsupport helpers, so their cases depend on what
 * exists on disk.
 */
#include "tests/support/TestHome.h"
#include "updater/HistoryClean.h"
#include "updater/UpdateList.h"
#include "updater/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vazi;

// The marker is matched without regard to case and surrounding spaces. The blank line before it
// stays among the shown lines, while "x" is left out of the commands and "REM x" is kept. Text
// with no marker is all shown and has no commands, and empty text gives one empty shown line.
TEST(UpdateList, MarkerSplitsShownLinesFromCommands)
{
    struct Case {
        const char *text;
        QStringList shown;
        QStringList commands;
    } cases[] = {
        {"UPD-7\r\nFixes the grid.\r\n\r\n  ::dravo  \r\nCOPY a > b\r\nx\r\nREM x\r\n", {"UPD-7", "Fixes the grid.", ""},
         {"COPY a > b", "REM x"}},
        {"UPD-8\r\nno marker\r\nCOPY a > b", {"UPD-8", "no marker", "COPY a > b"}, {}},
        {"ID1\r\n::DRAVO", {"ID1"}, {}},
        {"", {""}, {}},
    };
    for (const Case &c : cases) {
        const UpdateList list = ParseUpdateList(QString::fromUtf8(c.text));
        EXPECT_EQ(list.shownLines, c.shown) << c.text;
        EXPECT_EQ(list.cmdLines, c.commands) << c.text;
    }
    // The identifier is the first line with its outer spaces trimmed, and its Cyrillic and emoji
    // must survive the UTF-8 round trip.
    EXPECT_EQ(ParseUpdateList(QStringLiteral("  Обновление 😀 \r\n::DRAVO\r\n")).identifier, QStringLiteral("Обновление 😀"));
}

// The keyword is read without regard to case, so "COPYx" is no command. The first ">" splits COPY
// operands, so "a>b > c" gives "a" and "b > c". With no ">", a space split still sets
// hasSeparator. DEL and EXEC put their single operand in destination, trimmed and without a
// leading backslash.
TEST(UpdateList, CommandOperandsAsTheLanguageReadsThem)
{
    struct Case {
        const char *line;
        CommandKind kind;
        bool separator;
        const char *source;
        const char *destination;
    } cases[] = {
        {"COPY a\\b.txt > bin\\b.txt", CommandKind::Copy, true, "a\\b.txt", "bin\\b.txt"},
        {"copy x > y", CommandKind::Copy, true, "x", "y"},
        {"COPY a b", CommandKind::Copy, true, "a", "b"},
        {"COPY my file.txt   dest", CommandKind::Copy, true, "my file.txt", "dest"},
        {"COPY a", CommandKind::Copy, false, "", ""},
        {"COPY a>b > c", CommandKind::Copy, true, "a", "b > c"},
        {"DEL \\bin\\Old.dll", CommandKind::Del, false, "", "bin\\Old.dll"},
        {"Exec  Readme.txt ", CommandKind::Exec, false, "", "Readme.txt"},
        {"REM x", CommandKind::None, false, "", ""},
        {"COPYx > y", CommandKind::None, false, "", ""},
    };
    for (const Case &c : cases) {
        const UpdateCommand cmd = ParseCommand(QString::fromUtf8(c.line));
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.hasSeparator, c.separator) << c.line;
        EXPECT_EQ(cmd.source, QString::fromUtf8(c.source)) << c.line;
        EXPECT_EQ(cmd.destination, QString::fromUtf8(c.destination)) << c.line;
    }
    // A leading backslash is dropped and each remaining backslash becomes an underscore, so
    // "\X\Y\f.txt" becomes "X_Y_f.txt".
    EXPECT_EQ(FlatSource(QStringLiteral("\\X\\Y\\f.txt")), QStringLiteral("X_Y_f.txt"));
    EXPECT_EQ(FlatSource(QStringLiteral("a\\b.txt")), QStringLiteral("a_b.txt"));
    EXPECT_EQ(FlatSource(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
}

TEST(UpdatePaths, TargetsStayUnderTheRoot)
{
    const QString root = testsupport::freshFolder(QStringLiteral("root"));
    const QString outside = testsupport::freshFolder(QStringLiteral("outside"));
    QDir().mkpath(root + QStringLiteral("/bin"));
    // The "escape" link lies inside root but points outside it, so a purely textual check would
    // accept "escape\f.txt".
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/escape")));
    struct Case {
        QString relative;
        QString expected; // "" = refused
    } cases[] = {
        {QStringLiteral("bin\\b.txt"), root + QStringLiteral("/bin/b.txt")},
        {QStringLiteral("\\bin\\b.txt"), root + QStringLiteral("/bin/b.txt")},
        {QStringLiteral("new\\deep\\f.txt"), root + QStringLiteral("/new/deep/f.txt")},
        {QStringLiteral("bin\\.\\b.txt"), root + QStringLiteral("/bin/b.txt")},
        {QStringLiteral("..\\evil.txt"), QString()},
        {QStringLiteral("bin\\..\\..\\evil.txt"), QString()},
        {QStringLiteral("bin/../b.txt"), QString()},
        {QStringLiteral("C:\\Windows\\evil.dll"), QString()},
        {QStringLiteral("\\\\server\\share\\f"), QString()},
        {QStringLiteral("//etc/passwd"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("escape\\f.txt"), QString()},
        {QStringLiteral(""), QString()},
    };
    for (const Case &c : cases) {
        QString why;
        // Every refused case must also fill why with a reason.
        EXPECT_EQ(ResolveUnderRoot(root, c.relative, &why), c.expected) << c.relative.toStdString();
        if (c.expected.isEmpty())
            EXPECT_FALSE(why.isEmpty()) << c.relative.toStdString();
    }
}

// A line is kept when the path it names exists or cannot be checked. For "/\: " lines the path
// follows the prefix, and for "/\=" pairs only the right-hand side is tested. Drive letters and
// empty lines are kept.
TEST(HistoryClean, LinesOfMissingPathsAreDropped)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("hist"));
    const QString folder = dir + QStringLiteral("/here");
    const QString file = dir + QStringLiteral("/f.txt");
    QDir().mkpath(folder);
    testsupport::writeFile(file, "x");
    const QString gone = dir + QStringLiteral("/gone");
    struct Case {
        QString line;
        bool kept;
    } cases[] = {
        {QStringLiteral("/\\: ") + folder, true},
        {QStringLiteral("/\\: ") + gone, false},
        {gone + QStringLiteral("/\\=") + folder, true},   // only the destination is tested
        {folder + QStringLiteral("/\\=") + gone, false},
        {QStringLiteral("a:\\data"), true},
        {QStringLiteral("B:\\x"), true},
        {QStringLiteral("C:\\"), true},
        {QString(), true},
        {folder, true},
        {file, true},
        {gone, false},
        {gone + QStringLiteral("/Папка 😀"), false},
    };
    QString text;
    QString expected;
    for (const Case &c : cases) {
        // Every line ends in CR LF, so the expected text is just the kept lines joined.
        text += c.line + QLatin1String("\r\n");
        if (c.kept)
            expected += c.line + QLatin1String("\r\n");
    }
    EXPECT_EQ(CleanHistoryText(text), expected);

    // The whole run: the folder list keeps its second copy; a missing list is skipped.
    const QString prog = testsupport::freshFolder(QStringLiteral("prog"));
    // The stale "LastDirs.txt_" must be replaced by the cleaned text, as the check below shows.
    testsupport::writeFile(prog + QStringLiteral("/LastDirs.txt"), text.toUtf8());
    testsupport::writeFile(prog + QStringLiteral("/LastDirs.txt_"), "stale");
    testsupport::writeFile(prog + QStringLiteral("/RecentFiles.txt"), (gone + QStringLiteral("\r\n") + file + QStringLiteral("\r\n")).toUtf8());
    QString error;
    // RecentFiles.txt holds one missing and one existing path, so only the existing file's line
    // may remain.
    ASSERT_TRUE(CleanHistoryLists(prog, &error)) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(prog + QStringLiteral("/LastDirs.txt"))), expected);
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(prog + QStringLiteral("/LastDirs.txt_"))), expected);
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(prog + QStringLiteral("/RecentFiles.txt"))), file + QStringLiteral("\r\n"));
    EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/ClickedFiles.txt")));
}

TEST(HistoryClean, LongAndEndlessTextsAreWalkedOnce)
{
    // A 100,000-character line and many short ones: no hang, and the last line without CR LF stays.
    QString text = QString(100000, QLatin1Char('z')) + QStringLiteral("\r\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("C:\r\n");
    text += QStringLiteral("tail");
    // The long relative line names nothing on disk, so it is dropped, while each "C:" line is
    // kept.
    const QString out = CleanHistoryText(text);
    EXPECT_TRUE(out.startsWith(QStringLiteral("C:\r\n")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("C:\r\ntail")));
    // The 20000 "C:" lines give exactly 20000 CR LF, so the dropped long line leaves none behind
    // and "tail" gains none.
    EXPECT_EQ(out.count(QStringLiteral("\r\n")), 20000);
}
