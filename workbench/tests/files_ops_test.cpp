// The window-free rules of the pane's file operations: codes, sorts, same-named files, concatenation, view-as
// switches, target candidates, renames, information lines, the folder history and the shared pane routines.
#include "platform/system/FileCopy.h"
#include "platform/system/Volume.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FileOps.h"
#include "workbench/files/FolderHistory.h"
#include "workbench/files/PaneUtils.h"
#include "workbench/files/RenameRules.h"
#include "workbench/files/TargetCandidates.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Every expected text here separates lines with CR LF, so each routine is checked against that
// ending and not against a bare line feed.
const QString CRLF = QStringLiteral("\r\n");

// ---------------------------------------------------------------- codes

TEST(FileOpsCodes, KnownCodesAndTheOnesThatNeedNoFolder)
{
    // The known codes do not form a contiguous range: 19, 100 and 103 sit between known ones and
    // still return nullptr, as negative codes do.
    for (int code : {0, 1, 2, 8, 17, 18, 101, 102})
        EXPECT_NE(fileops::FindOp(code), nullptr) << code;
    for (int code : {-1, 19, 100, 103})
        EXPECT_EQ(fileops::FindOp(code), nullptr) << code;
    // Codes 10 and 14 may run when the pane has no folder, while code 0 needs one.
    EXPECT_TRUE(fileops::RunsWithoutFolder(10));
    EXPECT_TRUE(fileops::RunsWithoutFolder(14));
    EXPECT_FALSE(fileops::RunsWithoutFolder(0));
}

// ---------------------------------------------------------------- sorting

TEST(FileOpsSort, KeysOfEachMode)
{
    // The entry holds a name, a time and a size, and the name carries a bar and two dots. Each key
    // is a prefix, a bar and then the whole name. ByExtension takes the text after the last dot,
    // "txt". BySize pads 1234 to twelve digits, "000000001234".
    const fileops::SortEntry e{QStringLiteral("a.b|c.txt"), 0, 1234};
    struct Row {
        int mode;
        QString key;
    } rows[] = {
        {fileops::ByName, "a.b|c.txt"},
        {fileops::ByExtension, "txt|a.b|c.txt"},
        {fileops::BySize, "000000001234|a.b|c.txt"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(fileops::SortKey(r.mode, e), r.key) << r.mode;
    // A name without a dot gets a single space as its extension, so such names sort ahead of any
    // extension made of letters.
    EXPECT_EQ(fileops::SortKey(fileops::ByExtension, {QStringLiteral("README"), 0, 0}), " |README");
    // A size of -1 leaves the prefix empty, giving "|x". Because a bar sorts after every digit,
    // files with no size fall to the end.
    EXPECT_EQ(fileops::SortKey(fileops::BySize, {QStringLiteral("x"), 0, -1}), "|x");
}

// The fields are name, time and size. A bar inside "a|b.log" checks that a name which contains the
// key separator comes back whole.
TEST(FileOpsSort, ModesOrderNamesAndKeepNamesWhole)
{
    const QList<fileops::SortEntry> entries = {
        {"b.txt", 300, 9},     {"A.sql", 100, 1000000000000 - 1}, {"c", 200, 10},
        {"a|b.log", 400, 2},
    };
    auto names = [&](int mode) { return fileops::SortListing(entries, mode).names; };
    EXPECT_EQ(names(fileops::ByName), QStringList({"A.sql", "a|b.log", "b.txt", "c"}));
    // The order is c (the space key), then log, sql, txt.
    EXPECT_EQ(names(fileops::ByExtension), QStringList({"c", "a|b.log", "A.sql", "b.txt"}));
    // ByTime puts the newest first: 400, 300, 200, 100.
    EXPECT_EQ(names(fileops::ByTime), QStringList({"a|b.log", "b.txt", "c", "A.sql"}));
    // Twelve digits: sizes sort by value, 999,999,999,999 last.
    EXPECT_EQ(names(fileops::BySize), QStringList({"a|b.log", "b.txt", "c", "A.sql"}));
    // Reverse does no sorting. It returns the given order backwards: a|b.log, c, A.sql, b.txt.
    EXPECT_EQ(names(fileops::Reverse), QStringList({"a|b.log", "c", "A.sql", "b.txt"}));
    // The report has one line for each entry, newest first. Each line is the time as yyyy/MM/dd
    // hh:mm:ss, six spaces, the name and CR LF, so four entries give four CR LF.
    const QString report = fileops::SortListing(entries, fileops::ByTimeReport).report;
    EXPECT_TRUE(report.startsWith(QDateTime::fromSecsSinceEpoch(400).toString("yyyy/MM/dd hh:mm:ss") + "      a|b.log"
                                  + CRLF));
    EXPECT_EQ(report.count(CRLF), 4);
    // CR LF follows every line, the last one included.
    EXPECT_EQ(fileops::ReversedText({"1", "2"}), "2" + CRLF + "1" + CRLF);
}

TEST(FileOpsSort, ReadsTimesAndSizesOfAFolderAndSkipsVanishedFiles)
{
    const QString dir = freshFolder("sort") + "/";
    writeFile(dir + "big", QByteArray(5000, 'x'));
    writeFile(dir + "small", "x");
    // "gone" was never written, yet it keeps its place with size -1. Its key "|gone" then sorts
    // after "000000000001|small" and "000000005000|big".
    const auto e = fileops::ReadSortEntries(dir, {"big", "small", "gone"}, fileops::BySize);
    EXPECT_EQ(e.at(0).size, 5000);
    EXPECT_EQ(e.at(2).size, -1);
    EXPECT_EQ(fileops::SortListing(e, fileops::BySize).names, QStringList({"small", "big", "gone"}));
}

// ---------------------------------------------------------------- same-named files

TEST(FileOpsSameNamed, NamesOnTwoLinesOfATreeOnceEach)
{
    const QString listing = "/+\\* A/-\\" + CRLF + "   x.txt" + CRLF + "   y.txt" + CRLF + "/+\\* B/-\\" + CRLF
                            + "   x.txt" + CRLF + "   my x.txt" + CRLF + "   Y.TXT" + CRLF + "   x.txt";
    const QStringList items = {"/+\\* A/-\\", "   x.txt", "   y.txt", "/+\\* B/-\\", "   x.txt", "   my x.txt"};
    // Case counts; a name inside a longer name is not the same name; the last line without CR LF is not looked at.
    EXPECT_EQ(fileops::SameNamed(items, listing), " x.txt" + CRLF);
    // A name found on one line only gives empty text.
    EXPECT_EQ(fileops::SameNamed({"y.txt"}, listing), QString());
}

// ---------------------------------------------------------------- concatenation

TEST(FileOpsConcat, SelectionLineEndsAndTheDialogAnswer)
{
    // Trailing spaces go from every line, the last one too even without CR LF, and the line ends
    // themselves stay.
    EXPECT_EQ(fileops::TrimLineEnds("a.txt          " + CRLF + "b.txt  " + CRLF + "c.txt "), "a.txt" + CRLF + "b.txt" + CRLF + "c.txt");
    // The answer is fields between "||". Values are trimmed (" all.sql " gives "all.sql"), and B
    // or y in either case turn the flags on. In the add field "#" joins strings with CR LF, so
    // "a#b" becomes a, CR LF, b, and a lone "#" becomes just CR LF.
    struct Row {
        QString answer;
        bool ok;
        QString out, add;
        bool binary, comments;
    } rows[] = {
        {"|FileName for concatination:=Concat.txt||Strings to add at the end (str1#str2#...)=#||"
         "Type (s-text or b-binary):=s||Include commented FileName (Y \\ N):=N|",
         true, "Concat.txt", CRLF, false, false},
        {"|FileName for concatination:= all.sql ||Strings to add at the end (str1#str2#...)=GO||"
         "Type (s-text or b-binary):=B||Include commented FileName (Y \\ N):=y|",
         true, "all.sql", "GO", true, true},
        {"|FileName for concatination:=x||Strings=a#b||Type:=s||C:=N|", true, "x", "a" + CRLF + "b", false, false},
        {"", false, "", "", false, false},
        {"|no bars at all|", false, "", "", false, false},
    };
    for (const Row &r : rows) {
        fileops::ConcatParams p;
        ASSERT_EQ(fileops::ParseConcatAnswer(r.answer, p), r.ok) << r.answer.toStdString();
        if (!r.ok)
            continue;
        EXPECT_EQ(p.out, r.out);
        EXPECT_EQ(p.add, r.add);
        EXPECT_EQ(p.binary, r.binary);
        EXPECT_EQ(p.comments, r.comments);
    }
    // The text before the first bar is not a name. Empty fields, names holding a slash and ".."
    // are dropped. Semicolons, commas, a leading dash and Cyrillic letters are kept.
    EXPECT_EQ(fileops::PickedNames("3|a.txt||../etc/passwd|..|b;c,d.txt|-x|Привет.txt|"),
              QStringList({"a.txt", "b;c,d.txt", "-x", "Привет.txt"}));
    EXPECT_TRUE(fileops::PickedNames("no bar").isEmpty());
    EXPECT_TRUE(fileops::PickerScript().contains("st1=DBTask(\"ListPicker:\"+clst(str)) " + CRLF));
}

TEST(FileOpsConcat, BodiesCommentsAndTheAnalyzerHead)
{
    const QString dir = freshFolder("concat") + "/";
    writeFile(dir + "a.sql", "select 1");
    writeFile(dir + "b.sql", "select 2");
    fileops::ConcatParams p;
    p.add = "GO";
    p.comments = true;
    // Each file gives its body, CR LF, a "-- name" line when comments are on, the added text, CR
    // LF and then a blank line.
    EXPECT_EQ(fileops::ConcatBody(dir, {"a.sql", "b.sql"}, p),
              "select 1" + CRLF + "-- a.sql" + CRLF + "GO" + CRLF + CRLF + "select 2" + CRLF + "-- b.sql" + CRLF + "GO"
                  + CRLF + CRLF);
    p.add = CRLF; // the default "#": no comment line
    EXPECT_FALSE(fileops::ConcatBody(dir, {"a.sql"}, p).contains("--"));
    // The analyzer settings close each file with a lowercase "go" and no comment line.
    EXPECT_EQ(fileops::ConcatBody(dir, {"a.sql"}, fileops::AnalyzerParams()), "select 1" + CRLF + "go" + CRLF + CRLF);
    EXPECT_EQ(fileops::UseHeader("we]ird"), "USE [we]]ird]" + CRLF + "GO" + CRLF + "/*" + CRLF);
}

TEST(FileOpsConcat, TargetAmongTheSourcesIsReadFirstAndFailuresLoseNothing)
{
    const QString dir = freshFolder("concatw") + "/";
    writeFile(dir + "one", "111");
    writeFile(dir + "two", "22");
    writeFile(dir + "empty", "");
    fileops::ConcatParams bin;
    bin.binary = true;
    QString error;
    // "one" is both the target and a source, listed twice. Binary mode adds nothing between files
    // and the empty file adds nothing, so the result is 111, 22, 111. Both copies of "one" hold
    // the old content, which shows every source is read before the target is written.
    ASSERT_TRUE(fileops::WriteConcat(dir + "one", dir, {"one", "empty", "two", "one"}, bin, &error)) << error.toStdString();
    EXPECT_EQ(readFile(dir + "one"), "11122111");

    // A missing source: the old target stays and the reason names the file.
    writeFile(dir + "out", "keep");
    // The second source is missing, so the call fails before the target changes.
    EXPECT_FALSE(fileops::WriteConcat(dir + "out", dir, {"two", "missing"}, bin, &error));
    EXPECT_TRUE(error.contains(dir + "missing"));
    EXPECT_EQ(readFile(dir + "out"), "keep");

    // A folder that cannot take the file: a clear reason, nothing written.
    const QString gone = freshFolder("concatro") + "/removed/";
    fileops::ConcatParams text;
    text.add = "#";
    EXPECT_FALSE(fileops::WriteConcat(gone + "Concat.txt", dir, {"two"}, text, &error));
    EXPECT_TRUE(error.startsWith("Can't write file " + gone + "Concat.txt")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone + "Concat.txt"));
}

// ---------------------------------------------------------------- view as and music lists

TEST(FileOpsView, AnswersGiveTheirSwitches)
{
    // Each row is a menu answer, the OEM flag, the expected kind and the expected switch. With the
    // flag on, a switch gains ":OEM", as 1 gives /S_SQL:OEM and 8 gives /B:OEM. Answer 14 toggles
    // only when the flag is on. Empty, 15 and 123 give None.
    struct Row {
        QString answer;
        bool oem;
        fileops::ViewChoice::Kind kind;
        QString sw;
    } rows[] = {
        {"1", false, fileops::ViewChoice::Switch, "/S_SQL"},   {"1", true, fileops::ViewChoice::Switch, "/S_SQL:OEM"},
        {"7", false, fileops::ViewChoice::Switch, "/G"},       {"8", true, fileops::ViewChoice::Switch, "/B:OEM"},
        {"10", false, fileops::ViewChoice::Switch, "/S_TEXT"}, {"11", false, fileops::ViewChoice::Switch, "/S_CHK"},
        {"9", false, fileops::ViewChoice::ClipboardBytes, "/B"}, {"12", false, fileops::ViewChoice::Mp3Info, ""},
        {"13", false, fileops::ViewChoice::OpenWith, ""},      {"14", true, fileops::ViewChoice::OemToggle, ""},
        {"14", false, fileops::ViewChoice::None, ""},          {"", false, fileops::ViewChoice::None, ""},
        {"15", false, fileops::ViewChoice::None, ""},          {"123", false, fileops::ViewChoice::None, ""},
    };
    for (const Row &r : rows) {
        const fileops::ViewChoice c = fileops::ViewAs(r.answer, r.oem);
        EXPECT_EQ(c.kind, r.kind) << r.answer.toStdString() << r.oem;
        EXPECT_EQ(c.viewSwitch, r.sw) << r.answer.toStdString() << r.oem;
    }
    // The OEM toggle line is added to the menu only when the flag is set.
    EXPECT_EQ(fileops::ViewMenu("m", true), "m" + CRLF + "/+\\Switch ON\\OFF/-\\ OEM mode");
    EXPECT_EQ(fileops::ViewMenu("m", false), "m");
    // The path stays one argument even with spaces, slashes, a quote and a semicolon in it.
    EXPECT_EQ(fileops::ViewArguments("/a b/-x;'.sql", "/S_SQL"), QStringList({"/a b/-x;'.sql", "/S_SQL"}));
}

TEST(FileOpsMusic, DriveChangesOnlyAtTheStartOfALine)
{
    // Only a drive at a line start is changed, in either case, and the new letter comes out in
    // upper case. "E:" in the middle of the third line stays.
    const QString list = "e:\\Music\\a.mp3" + CRLF + "E:\\Music\\b.mp3" + CRLF + "D:\\Saved from E:\\c.mp3";
    EXPECT_EQ(fileops::ChangeListDrive(list, "E:", "f"),
              "F:\\Music\\a.mp3" + CRLF + "F:\\Music\\b.mp3" + CRLF + "D:\\Saved from E:\\c.mp3");
    // An .M3U list in any case finds the .txt of the same base name in the given folder. A list
    // without that .txt, or a file that is not a list, gives empty text.
    const QString dir = freshFolder("music");
    writeFile(dir + "/Rock.txt", "words");
    EXPECT_EQ(fileops::SongWordsFile(dir + "/Rock.M3U", dir), dir + "/Rock.txt");
    EXPECT_EQ(fileops::SongWordsFile(dir + "/list.m3u", dir), QString());
    EXPECT_EQ(fileops::SongWordsFile(dir + "/Jazz.mp3", dir), QString());
    // The fields are joined by QChar(2), and a "." field goes in before the last argument.
    EXPECT_EQ(fileops::CompareParams("s", "d", "A", "ucFiles", "MSSQL"),
              QString("s") + QChar(2) + "d" + QChar(2) + "A" + QChar(2) + "ucFiles" + QChar(2) + "." + QChar(2) + "MSSQL");
}

// ---------------------------------------------------------------- target candidates

TEST(FileTargets, CandidatesFromLinksTabsSubFolderAndExtraFolders)
{
    targets::CandidateSource s;
    s.paneDir = "/w/src/";
    // Links are "from=to" lines. The result starts with the preset marked ">>". Targets linked
    // from the pane folder follow in first-seen order, with the duplicate t1 once and tab left out
    // because the tabs list it. The tabs text comes next as given. Then come folders that link
    // back to the pane folder, with both left out because it is already listed. The extras come
    // last.
    s.linksText = CRLF + "/w/src/=/w/t1/" + CRLF + "/w/other/=/w/src/" + CRLF + "/w/src/=/w/tab/" + CRLF
                  + "/w/src/=/w/both/" + CRLF + "/w/both/=/w/src/" + CRLF + "/w/src/=/w/t1/" + CRLF;
    s.tabDirs = "> /w/tab/*.*" + CRLF + "/w/src/*.*" + CRLF;
    s.preset = "/w/src/Sub/*.*";
    s.fileDirs = "/extra/*.*" + CRLF;
    s.withLinks = true;
    EXPECT_EQ(targets::Candidates(s), ">> /w/src/Sub/*.*" + CRLF + "/w/t1/*.*" + CRLF + "/w/both/*.*" + CRLF
                                          + "> /w/tab/*.*" + CRLF + "/w/src/*.*" + CRLF + "/w/other/*.*" + CRLF
                                          + "/extra/*.*" + CRLF);
    // With linksOnly the preset, tabs and extras are left out and the markers go. Forward targets
    // come first, then reverse ones, and both still appears once.
    s.linksOnly = true;
    EXPECT_EQ(targets::Candidates(s), "/w/t1/*.*" + CRLF + "/w/tab/*.*" + CRLF + "/w/both/*.*" + CRLF + "/w/other/*.*"
                                          + CRLF);
    // Without links: the tabs, the preset and the extras only; "*.*" alone means no folder known.
    s.linksOnly = false;
    s.withLinks = false;
    s.tabDirs = "*.*" + CRLF;
    EXPECT_EQ(targets::Candidates(s), ">> /w/src/Sub/*.*" + CRLF + "/extra/*.*" + CRLF);
    // A folder without links has none.
    targets::CandidateSource none;
    none.paneDir = "/nowhere/";
    none.linksText = s.linksText;
    none.linksOnly = true;
    EXPECT_EQ(targets::Candidates(none), QString());
}

TEST(FileTargets, OnlyTwoHundredCharactersOfALinkLineAreLookedAt)
{
    // A 199-character target is passed over while a 198-character one is kept, which puts the
    // cutoff between them.
    const QString longTarget = "/" + QString(197, 'x') + "/"; // 199 characters
    const QString okTarget = "/" + QString(196, 'y') + "/";   // 198 characters
    targets::CandidateSource s;
    s.paneDir = "/s/";
    s.linksText = CRLF + "/s/=" + longTarget + CRLF + "/s/=" + okTarget + CRLF;
    s.linksOnly = true;
    EXPECT_EQ(targets::Candidates(s), okTarget + "*.*" + CRLF);
}

TEST(FileTargets, PartnerMenuAndItsAnswers)
{
    // Mode 2 asks about a move and mode 3 about a compare. Each menu ends with an "Others..."
    // line.
    EXPECT_EQ(targets::PartnerMenu("/p/", 2), "Do you really want to /+\\Move/-\\ into directory:" + CRLF + CRLF + "/p/"
                                                  + CRLF + "/+\\Others.../-\\" + CRLF);
    EXPECT_TRUE(targets::PartnerMenu("/p/", 3).startsWith("/+\\Compare/-\\ selected files with files in directory:"));
    // An empty choice cancels and 4 asks for other folders. Choices 1 and 2 give "/p/a". Choice 3
    // gives the given file only in mode 3, and only when that file is not the folder itself.
    // Otherwise it also gives "/p/a".
    struct Row {
        QString choice;
        int mode;
        QString file;
        targets::PartnerPick pick;
        QString result;
    } rows[] = {
        {"", 1, "", targets::PartnerPick::Cancelled, ""},
        {"1", 1, "", targets::PartnerPick::Taken, "/p/a"},
        {"2", 2, "", targets::PartnerPick::Taken, "/p/a"},
        {"3", 1, "/p/f.txt", targets::PartnerPick::Taken, "/p/a"},
        {"3", 3, "/p/f.txt", targets::PartnerPick::Taken, "/p/f.txt"},
        {"3", 3, "/p/", targets::PartnerPick::Taken, "/p/a"},
        {"4", 1, "", targets::PartnerPick::Others, ""},
    };
    for (const Row &r : rows) {
        QString result;
        EXPECT_EQ(targets::PartnerAnswer(r.choice, "/p/", r.file, r.mode, &result), r.pick) << r.choice.toStdString();
        EXPECT_EQ(result, r.result) << r.choice.toStdString();
    }
    // The ">> " or "> " marker and the trailing "*.*" are removed, and the folder keeps its slash.
    EXPECT_EQ(targets::CandidateFolder(">> /a/b/*.*"), "/a/b/");
    EXPECT_EQ(targets::CandidateFolder("> /a/*.*"), "/a/");
}

// ---------------------------------------------------------------- renames and information

TEST(FileRenames, TransliterationTables)
{
    // Capital letters that turn into two Latin letters come out in upper case, so Щ gives SH and Я
    // gives YA. ж gives j, ё stays, and characters outside the table, the emoji's surrogate pair
    // among them, pass through.
    struct Row {
        QString in, out;
    } rows[] = {
        {"Привет.txt", "Privet.txt"}, {"Щука", "SHuka"}, {"ёж", "ёj"}, {"Яблоко", "YAbloko"},
        {"чай=x", "chay=x"},          {"abc 123", "abc 123"}, {"🙂ш", "🙂sh"}, {"", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(renames::Transliterate(r.in), r.out) << r.in.toStdString();
    // Each ш becomes two letters, so 100000 of them give 200000 characters with no length cap.
    EXPECT_EQ(renames::Transliterate(QString(100000, QChar(0x0448))).size(), 200000);
}

TEST(FileRenames, FindReplaceAndAddedText)
{
    // The helper wraps the two values in the replace dialog's answer format, labels included as
    // they stand.
    auto parsed = [](const QString &find, const QString &with) {
        renames::Replace r;
        const bool ok = renames::ParseReplaceAnswer("|Find what (* - add prefix):=" + find
                                                        + "||Repalce with (* - nothing):=" + with + "|",
                                                    r);
        return std::make_pair(ok, r);
    };
    struct Row {
        QString find, with, name, result;
    } rows[] = {
        {"*", "new_", "a.jpg", "new_a.jpg"},     {"/img", "pic", "IMG001.jpg", "pic001.jpg"},
        {"/img", "pic", "a_img.jpg", "a_img.jpg"}, {"_", "*", "a_b_c.txt", "abc.txt"},
        {"JPG", "png", "a.jpg.JPG", "a.png.png"},
    };
    for (const Row &r : rows) {
        const auto [ok, rep] = parsed(r.find, r.with);
        ASSERT_TRUE(ok) << r.find.toStdString();
        EXPECT_EQ(renames::ApplyReplace(r.name, rep), r.result) << r.name.toStdString();
    }
    // Either value left empty makes the answer fail, as does text without the fields.
    EXPECT_FALSE(parsed("", "x").first);
    EXPECT_FALSE(parsed("x", "").first);
    renames::Replace r;
    EXPECT_FALSE(renames::ParseReplaceAnswer("x", r));

    // A leading "." adds an extension, and the rename is skipped when the name already ends with
    // it in any case. A leading "+" adds a prefix.
    EXPECT_EQ(renames::ApplyAdd("photo.JPG", renames::ParseAddText(".jpg")), QString()); // skipped
    EXPECT_EQ(renames::ApplyAdd("photo.JPG", renames::ParseAddText("+2020_")), "2020_photo.JPG");
    EXPECT_EQ(renames::ApplyAdd("photo", renames::ParseAddText(".jpg")), "photo.jpg");

    const QString dir = freshFolder("ren") + "/";
    writeFile(dir + "taken.txt", "x");
    // A name that is taken is refused first. Empty, ".", ".." and any name with a slash are wrong
    // names. Shell-like punctuation and Cyrillic letters pass.
    EXPECT_TRUE(renames::RenameRefusal(dir, "a.txt", "taken.txt").startsWith("File already exists."));
    for (const QString bad : {"", "..", "a/b", "."})
        EXPECT_TRUE(renames::RenameRefusal(dir, "a.txt", bad).startsWith("Wrong file name")) << bad.toStdString();
    EXPECT_EQ(renames::RenameRefusal(dir, "a.txt", "-rf ;'] ,Привет"), QString());
}

TEST(FileInfoLines, AttributesTotalsAndDiskFigures)
{
    // Bit 1 reads as ReadOnly, 2 as Hidden, 4 as System and 32 as Archive, and the value follows
    // in hex: 33 gives 21.
    EXPECT_EQ(renames::AttributeWords(0), QString());
    EXPECT_EQ(renames::AttributeWords(1 | 32), "  /+\\/+\\( Archive  ReadOnly )/-\\/-\\ Hex(21)");
    EXPECT_EQ(renames::AttributeWords(2 | 4), "  /+\\/+\\( Hidden  System )/-\\/-\\ Hex(6)");
    // With the flag set the length is shown. Without it the length is left blank and the attribute
    // words follow.
    EXPECT_EQ(renames::InfoLine("/a/b", 12, true, 0), "/a/b    /+\\Length=/-\\12" + CRLF);
    EXPECT_EQ(renames::InfoLine("/a/b", 0, false, 1), "/a/b    /+\\Length=/-\\  /+\\/+\\( ReadOnly )/-\\/-\\ Hex(1)" + CRLF);
    // Totals under 1024 show bytes only. KB is used up to 1228799, which rounds to "1200 KB". At
    // 1200 × 1024 it switches to MB: 1228800 / 1048576 = 1.171875, shown as 1.17.
    struct Row {
        double total;
        QString line;
    } rows[] = {
        {1023, "/+\\Total bytes:/-\\ 1023" + CRLF + CRLF},
        {1536, "/+\\Total bytes:/-\\ 1536 ( 1.5 KB )" + CRLF + CRLF},
        {1200.0 * 1024 - 1, "/+\\Total bytes:/-\\ 1228799 ( 1200 KB )" + CRLF + CRLF},
        {1200.0 * 1024, "/+\\Total bytes:/-\\ 1228800 ( 1.17 MB )" + CRLF + CRLF},
    };
    for (const Row &r : rows)
        EXPECT_EQ(renames::TotalLine(r.total), r.line);

    // With 1 MiB blocks, 1200 free blocks is 1200 / 1024 = 1.17 GB and 2000 total is 1.95 GB. The
    // 800 used stays in MB, below the 1200 switch. The id is split four and four as ABCD-EF12.
    sys::VolumeInfo v;
    v.valid = true;
    v.blockSize = 1024 * 1024;
    v.blocksTotal = 2000;
    v.blocksFree = 1200;
    v.label = "DATA";
    v.fileSystem = "ext4";
    v.id = "ABCDEF12";
    EXPECT_EQ(renames::DiskLine("/mnt/", v), CRLF + "/+\\Disk/-\\ /mnt/  /+\\Free:/-\\ 1.17 GB  /+\\Total:/-\\ 1.95 GB"
                                                    "  /+\\Used:/-\\ 800 MB   /+\\Name:/-\\ DATA  /+\\/+\\/+\\ext4/-\\/-\\/-\\"
                                                    "   /+\\SerNumber:/-\\ ABCD-EF12");
    // Volume info not marked valid gives no disk line.
    EXPECT_EQ(renames::DiskLine("/x/", sys::VolumeInfo{}), QString());
    // Any folder: the figures of its own file system.
    const sys::VolumeInfo here = sys::Volume(freshFolder("vol"));
    EXPECT_TRUE(here.valid);
    EXPECT_GT(here.blocksTotal, 0);
    EXPECT_FALSE(here.fileSystem.isEmpty());
    EXPECT_FALSE(sys::Volume("/no/such/folder").valid);
}

// ---------------------------------------------------------------- history

TEST(FileHistory, EntriesGoOnTopOnceAndTheTextIsCapped)
{
    EXPECT_EQ(history::WithEntry("/b/*.*" + CRLF + "/A/*.*" + CRLF, "/a/*.*"), "/a/*.*" + CRLF + "/b/*.*" + CRLF);
    EXPECT_EQ(history::WithEntry("", "/a/*.*"), "/a/*.*" + CRLF);
    QString big;
    // The text grows past 31500 characters. Adding one entry must bring it under 31000 while still
    // ending on a whole line.
    while (big.size() < 31500)
        big += "/folder/number/" + QString::number(big.size()) + "/*.*" + CRLF;
    const QString capped = history::WithEntry(big, "/new/*.*");
    EXPECT_LT(capped.size(), 31000);
    EXPECT_TRUE(capped.endsWith(CRLF));
    EXPECT_TRUE(capped.startsWith("/new/*.*" + CRLF));
    // The backup may follow while it is at most 1000 characters longer than the new text.
    EXPECT_TRUE(history::BackupMayFollow(2000, 1000));
    EXPECT_FALSE(history::BackupMayFollow(2001, 1000));
}

TEST(FileHistory, BackupGuardAndUnwritableFiles)
{
    const QString dir = freshFolder("hist") + "/";
    QString lines;
    for (int i = 0; i < 40; ++i)
        lines += "/dir/" + QString::number(i) + "/*.*" + CRLF;
    writeFile(dir + "LastDirs.txt", lines.toUtf8());
    const QString longBackup = lines + QString(1001, 'x'); // the new text is 1001 shorter
    writeFile(dir + "LastDirs.txt_", longBackup.toUtf8());
    // Re-adding the top entry leaves the text unchanged. The backup is 1001 characters longer, so
    // it is kept as it is, and the file is still written with an error message.
    history::AddResult r = history::AddLastDir(dir + "LastDirs.txt", "/dir/0/*.*");
    EXPECT_TRUE(r.written);
    EXPECT_TRUE(r.backupKept);
    EXPECT_EQ(r.message, "Error file " + dir + "LastDirs.txt");
    EXPECT_EQ(textfiles::GetFileText(dir + "LastDirs.txt_"), longBackup);
    // At 1000 characters longer the backup is replaced with the new text.
    writeFile(dir + "LastDirs.txt_", (lines + QString(1000, 'x')).toUtf8());
    r = history::AddLastDir(dir + "LastDirs.txt", "/dir/0/*.*");
    EXPECT_FALSE(r.backupKept);
    EXPECT_EQ(textfiles::GetFileText(dir + "LastDirs.txt_"), lines);
    // The mask 0x0077 covers Qt's group and other permission bits, so the history file must be
    // readable and writable by its owner alone.
    EXPECT_EQ(QFileInfo(dir + "LastDirs.txt").permissions() & 0x0077, 0);

    // An oversized history file is cut; a folder in its place is reported and left alone.
    QString huge;
    // A history of about 200000 characters is cut below 31000 on the next write.
    while (huge.size() < 200000)
        huge += "/h/" + QString::number(huge.size()) + "/*.*" + CRLF;
    writeFile(dir + "Huge.txt", huge.toUtf8());
    r = history::AddLastDir(dir + "Huge.txt", "/x/*.*");
    EXPECT_TRUE(r.written);
    EXPECT_LT(textfiles::GetFileText(dir + "Huge.txt").size(), 31000);
    // A folder with the file's name cannot be written, so the result reports failure and names the
    // path.
    QDir().mkpath(dir + "Dir.txt");
    r = history::AddLastDir(dir + "Dir.txt", "/x/*.*");
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.startsWith("Error file " + dir + "Dir.txt"));
}

TEST(FileHistory, AutomaticSorts)
{
    auto listing = [](const QString &name, int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += name.arg(i) + CRLF;
        return t;
    };
    // Four .MP3 names in any case give 101 and three give 0. Four lowercase dscn .jpg names give
    // 102, and three give 0. When both kinds reach four, 101 is chosen.
    EXPECT_EQ(history::AutoSortCode(listing("song%1.MP3", 4)), 101);
    EXPECT_EQ(history::AutoSortCode(listing("song%1.mp3", 3)), 0);
    EXPECT_EQ(history::AutoSortCode(CRLF + listing("dscn%1.jpg", 4)), 102);
    EXPECT_EQ(history::AutoSortCode(CRLF + listing("DSCN%1.jpg", 3)), 0);
    EXPECT_EQ(history::AutoSortCode(CRLF + listing("DSCN%1.jpg", 4) + listing("s%1.mp3", 4)), 101);
    // Only the first 3000 characters count.
    EXPECT_EQ(history::AutoSortCode(QString(3000, 'x') + listing("s%1.mp3", 9)), 0);
}

TEST(FileHistory, RecentFoldersByPatternExtensionAndKind)
{
    // Clicked lines count only with the "/\: " prefix, so music/last.txt is ignored. The gone
    // folder does not exist and is skipped, and docs is listed once though two files match.
    const QString root = freshFolder("recent");
    for (const char *d : {"/docs/", "/pics/", "/music/", "/abc_proj/"})
        QDir().mkpath(root + d);
    history::RecentSources s;
    s.programFolder = root;
    s.clicked = "/\\: " + root + "/docs/a.txt" + CRLF + "/\\: " + root + "/pics/p.JPG" + CRLF + "/\\: " + root
                + "/gone/b.txt" + CRLF + "/\\: " + root + "/docs/c.txt" + CRLF + root + "/music/last.txt";
    s.lastDirs = root + "/abc_proj/*.*" + CRLF;
    s.userFiles = "::My Music" + CRLF + root + "/music/*.*" + CRLF;
    s.comments = root + "/docs/abc.txt=my#abc#note" + CRLF;
    // "abc*" matches the abc_proj history folder, and a comment line whose "#" signs come back as
    // spaces. ".jpg" matches p.JPG regardless of case. ".m3u" gives the ShowPold folder under the
    // program folder, then the user file folder.
    EXPECT_EQ(history::RecentFolders("txt", s), root + "/docs/*.*" + CRLF);
    EXPECT_EQ(history::RecentFolders("abc*", s),
              root + "/abc_proj/*.*" + CRLF + root + "/docs/abc.txt=my abc note" + CRLF);
    EXPECT_EQ(history::RecentFolders(".jpg", s), root + "/pics/*.*" + CRLF);
    EXPECT_EQ(history::RecentFolders(".m3u", s), root + "/ShowPold/*.*" + CRLF + root + "/music/*.*" + CRLF);
    EXPECT_EQ(history::RecentFolders("xyz", s), QString());
}

// ---------------------------------------------------------------- pane utilities

TEST(FilePaneUtils, DetailsHistoryCapsAndShortTexts)
{
    // Texts of five characters or fewer are not recorded. A longer one is put first, after
    // QChar(1) and before CR LF. Old history is cut to 8000 characters and a new text to 6000,
    // which gives sizes 1+6+2+8000 and 1+6000+2.
    EXPECT_EQ(paneutils::WithDetails("old", "12345"), "old");
    EXPECT_EQ(paneutils::WithDetails("old", "123456"), QChar(1) + QString("123456") + CRLF + "old");
    const QString h = paneutils::WithDetails(QString(10001, 'h'), "text!!");
    EXPECT_EQ(h.size(), 1 + 6 + 2 + 8000);
    EXPECT_EQ(paneutils::WithDetails("", QString(7000, 't')).size(), 1 + 6000 + 2);
}

TEST(FilePaneUtils, CheckedCopyKeepsTimeAndRecycleSaysWhenNothingWent)
{
    const QString dir = freshFolder("cfc") + "/";
    writeFile(dir + "src", QByteArray(2999, 's'));
    QFile f(dir + "src");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime);
    f.close();
    // The copy keeps the source's modification time, set to 1000000000 just above. A failed copy
    // from a missing source leaves the earlier copy of 2999 bytes in place.
    EXPECT_TRUE(paneutils::CopyFileChecked(dir + "src", dir + "dst").ok());
    EXPECT_EQ(QFileInfo(dir + "dst").size(), 2999);
    EXPECT_EQ(QFileInfo(dir + "dst").lastModified().toSecsSinceEpoch(), 1000000000);
    const sys::CopyResult missing = paneutils::CopyFileChecked(dir + "nope", dir + "dst");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(QFileInfo(dir + "dst").size(), 2999);
    // Recycling a missing file gives a non-empty message that says nothing was moved.
    EXPECT_FALSE(paneutils::RecycleFile(dir + "no such file").isEmpty());
    EXPECT_TRUE(paneutils::RecycleFile(dir + "no such file").startsWith("Nothing was moved to the trash: "));
}

} // namespace
