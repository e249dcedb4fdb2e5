// Built-in functions of the script language, called the way scripts call them, and FORMAT('s format texts.
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "platform/text/ScriptValues.h"
#include "platform/text/VbFormat.h"
#include "wizard/tests/ScriptTestCore.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>

using orvane::testing::RecordingCore;
namespace s = orvane::script;

namespace {

// Tests the script built-ins through a RecordingCore, which evaluates expression text the way a
// script line would. A modal::ScopedScript stands in for real dialogs: it records every message
// and input box and hands out queued answers. The BuiltIns fixture declares v, w and p and sets v
// before each test, so table rows can read v's six characters. The FORMAT and conversion tests
// skip the core and call the ScriptValues and VbFormat functions directly. Each loop streams the
// row's call text into its failure message, so a failing row names itself.
const QString C1 = QString(QChar(1));
// Character 2 separates the argument texts a built-in gives back on a wrong argument count;
// GETPARAMS turns it into character 1, the separator held in C1.
const QString C2 = QString(QChar(2));

// Members are built in declaration order, so the recording dialog seam exists before the core is
// created and is destroyed after it.
class BuiltIns : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    RecordingCore core;

    // gtest runs SetUp before every TEST_F, so each test starts with v reset to "abcabc" whatever
    // an earlier test set.
    void SetUp() override
    {
        core.declare("v,w,p");
        core.set("v", "abcabc");
    }
    QString call(const QString &expression) { return core.eval(expression); }
};

TEST_F(BuiltIns, CallTable)
{
    // An empty expected text means the built-in failed quietly, as MID with a start of 0 shows.
    // INSTR with a leading 4 starts searching at the fourth character and finds the later "c" at
    // 6, while INSTRREV with 5 searches backward and stops at 3. In the default binary compare,
    // lowercase "a" sorts after "B" (1); compare mode 1 ignores case, giving -1.
    struct Case { const char *call, *value; } cases[] = {
        {"MID(\"abc\",2)", "bc"},
        {"MID(\"abc\",2,1)", "b"},
        {"Mid(v,4,2)", "ab"},
        {"MID(\"abc\",0)", ""},          // a start below 1 fails: nothing
        {"LEFT(\"abc\",5)", "abc"},
        {"left(\"abc\",2)", "ab"},
        {"RIGHT(\"abc\",2)", "bc"},
        {"INSTR(\"abcabc\",\"c\")", "3"},
        {"INSTR(4,\"abcabc\",\"c\")", "6"},
        {"INSTR(v,\"x\")", "0"},
        {"INSTRREV(\"abcabc\",\"c\")", "6"},
        {"INSTRREV(\"abcabc\",\"c\",5)", "3"},
        {"STRCOMP(\"a\",\"B\")", "1"},
        {"STRCOMP(\"a\",\"B\",1)", "-1"},
        {"STRCOMP(\"a\",\"a\")", "0"},
        {"REPLACE(\"a.b.c\",\".\",\"--\")", "a--b--c"},
        {"LEN(\"abc\")", "3"},
        {"LEN(v)", "6"},
        {"TRIM(\"  a b  \")", "a b"},
        {"LTRIM(\"  a \")", "a "},
        {"RTRIM(\" a  \")", " a"},
        {"UCASE(\"abc\")", "ABC"},
        {"SPACE(3)", "   "},
        {"SPACE(\"x\")", ""},
        {"ISNUMERIC(\"1e3\")", "True"},
        {"ISNUMERIC(\"12a\")", "False"},
        {"ISNUMERIC(\"&HFF\")", "True"},
        {"ISDATE(\"2024-02-29\")", "True"},
        {"ISDATE(\"2023-02-29\")", "False"},
        {"ISDATE(\"31 Jan 2024\")", "True"},
        {"ISDATE(\"hello\")", "False"},
        {"YEAR(\"2024-02-29\")", "2024"},
        {"MONTH(\"2024-02-29\")", "2"},
        {"DAY(\"2024-02-29 13:45\")", "29"},
        {"YEAR(\"soon\")", ""},
        {"ASC(\"A\")", "65"},
        {"ASC(\"\")", ""},
        {"CHR(65)", "A"},
        {"CHR(300)", ""},
        {"STEP(5)", "5"},
        {"CSTR(7)", "7"},
        {"FIX(-2.5)", "-2"},
        {"INT(-2.5)", "-3"},
        {"ABS(-3)", "3"},
        {"SQR(16)", "4"},
        {"SQR(-1)", ""},
        {"FIX(\"x\")", ""},
        {"SETPICTURE(\"a.bmp\")", "False"},
        {"COMMENT(\"a\")", "'a\r\n"},
        {"VBSTR(\"He said \"\"hi\"\"\")", "\"He said \"\"hi\"\"\""},
        {"UNVBSTR(\"\"\"x\"\"\"\"y\"\"\")", "x\"y"},
        {"FORMAT(1234.5,\"#,##0.00\")", "1,234.50"},
        {"FORMAT(\"2024-01-31\",\"dd.mm.yyyy\")", "31.01.2024"},
        {"FORMAT(1e21,\"yyyy\")", ""},
        {"YEAR(1e21)", ""},
        {"CSTR(\"a\" & CHR(13) & CHR(10) & \"b\")", "a\r\nb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(call(QString::fromUtf8(c.call)), QString::fromUtf8(c.value)) << c.call;
    // No table row may raise a message box; the last prompt is printed so the offending call can
    // be found.
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
    EXPECT_EQ(call("CHR(192)"), QString::fromUtf8("А")); // the Windows code page of the system
    // ASC goes back through the same code page, so the round trip must return 192.
    EXPECT_EQ(call("ASC(CHR(192))"), "192");
}

TEST_F(BuiltIns, WrongArgumentCounts)
{
    // On a wrong count the call gives back its argument texts joined by character 2, e.g. REPLACE
    // with only two arguments yields "a.b", character 2, ".".
    struct Case { const char *call, *value; } cases[] = {
        {"LEFT(\"abc\",1,2)", "abc\x02" "1\x02" "2"},
        {"RIGHT(\"abc\",1,2)", "abc\x02" "1\x02" "2"},
        {"REPLACE(\"a.b\",\".\")", "a.b\x02."},
        {"FORMAT(1,\"0\",\"x\")", "1\x02" "0\x02x"},
    };
    for (const auto &c : cases) {
        // The count is taken per row, so each row must add exactly one box of its own.
        const int before = boxes->count("MsgBox");
        EXPECT_EQ(call(c.call), QString::fromLatin1(c.value)) << c.call;
        EXPECT_EQ(boxes->count("MsgBox"), before + 1) << c.call;
        // Only the prompt's first line is compared; any lines after the CR LF are not checked.
        EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Bad parameters") << c.call;
    }
    // One value where a list is expected: not applied, no message.
    const int before = boxes->count("MsgBox");
    EXPECT_EQ(call("MID(\"abc\")"), "abc");
    EXPECT_EQ(call("LEFT(v)"), "abcabc");
    EXPECT_EQ(boxes->count("MsgBox"), before);
}

TEST_F(BuiltIns, SortClstAndParams)
{
    core.set("p", "pear\r\nApple\r\n\r\nbanana");
    // Empty lines are dropped, the order ignores case (Apple before banana), and every line, the
    // last included, ends in CR LF.
    EXPECT_EQ(call("SORT(p)"), "Apple\r\nbanana\r\npear\r\n");
    EXPECT_EQ(call("SORT(p,\"DESC\")"), "pear\r\nbanana\r\nApple\r\n");
    // With a key the lines sort by the value after it; numbers as seven digits.
    core.set("p", "x id=10,a\r\nid=9 b\r\nno key\r\nxid=1 c");
    // Keys 9 and 10 compare as 0000009 and 0000010, so 9 comes first instead of sorting as text.
    // "xid=1 c" lands among the lines without a key, so "id=" is not taken as a key inside "xid=".
    EXPECT_EQ(call("SORT(p,\"ASC\",\"id=\")"), "id=9 b\r\nx id=10,a\r\nno key\r\nxid=1 c\r\n");
    // CLST turns each CR LF into "|" and keeps the trailing one.
    EXPECT_EQ(call("CLST(\"a\" & vbCrLf & \"b\" & vbCrLf)"), "a|b|");
    core.HostParams = "x" + C2 + "y" + C1 + "z";
    // Character 2 in the host parameters becomes character 1, and an existing character 1 is kept.
    EXPECT_EQ(call("GETPARAMS()"), "x" + C1 + "y" + C1 + "z");
}

TEST_F(BuiltIns, DialogsGoThroughTheModalSeam)
{
    // Answers are used in queue order: vbOK makes MSGBOX give True, vbCancel gives False.
    boxes->msgBoxAnswers = {modal::vbOK, modal::vbCancel};
    EXPECT_EQ(call("MSGBOX(\"Go on?\")"), "True");
    EXPECT_EQ(boxes->lastPrompt(), "Go on?");
    EXPECT_EQ(boxes->records.back().buttons, modal::vbOKCancel);
    EXPECT_EQ(call("MSGBOX(\"Go on?\")"), "False");

    // A null QString in the queue stands for Cancel, so the second INPUTBOX gives the empty text.
    boxes->inputAnswers = {QStringLiteral("typed"), QString()};
    EXPECT_EQ(call("INPUTBOX(\"Name:\",\"Title\",\"def\")"), "typed");
    EXPECT_EQ(boxes->records.back().prompt, "Name:");
    EXPECT_EQ(boxes->records.back().title, "Title");
    EXPECT_EQ(call("INPUTBOX(\"Name:\",\"Title\")"), ""); // cancelled
}

// INPUTBOX asks however many arguments it has: the prompt alone (literal, variable or expression) asks under
// the default title; a second gives the title, a third the text offered.
TEST_F(BuiltIns, InputBoxAsksWithOneTwoOrThreeArguments)
{
    core.set("w", "Your name:");
    struct Case {
        const char *call;
        QString answer; // null: Cancel; empty queue when "def" is to be taken
        // When false, nothing is queued and the box gives back the offered text from the third
        // argument, as the "nobody" row expects.
        bool queue;
        const char *prompt, *title, *value;
    } cases[] = {
        {"INPUTBOX(\"Name?\")", "Ann", true, "Name?", "", "Ann"},
        {"InputBox(w)", "Bob", true, "Your name:", "", "Bob"},
        {"INPUTBOX(w & \" (short)\")", "Cy", true, "Your name: (short)", "", "Cy"},
        {"INPUTBOX(\"Say \"\"hi\"\":\")", "hi", true, "Say \"hi\":", "", "hi"},
        {"INPUTBOX(\"\")", "x", true, "", "", "x"},
        {"INPUTBOX(\"Name?\")", QString(), true, "Name?", "", ""},
        {"INPUTBOX(\"Name?\", \"Who\")", "Dee", true, "Name?", "Who", "Dee"},
        {"INPUTBOX(\"Name?\", \"Who\", \"nobody\")", QString(), false, "Name?", "Who", "nobody"},
    };
    for (const auto &c : cases) {
        const int before = boxes->count("InputBox");
        // Clearing drops any answer left unused by an earlier row, so each row sees only its own.
        boxes->inputAnswers.clear();
        if (c.queue)
            boxes->inputAnswers.push_back(c.answer);
        EXPECT_EQ(call(c.call), QString::fromUtf8(c.value)) << c.call;
        // ASSERT stops the row here, so records.back() below can never read an earlier row's box.
        ASSERT_EQ(boxes->count("InputBox"), before + 1) << c.call;
        EXPECT_EQ(boxes->records.back().prompt, QString::fromUtf8(c.prompt)) << c.call;
        EXPECT_EQ(boxes->records.back().title, QString::fromUtf8(c.title)) << c.call;
    }
    // Without any argument there is nothing to ask; other list built-ins given one value still apply nothing.
    const int before = boxes->count("InputBox");
    // INPUTBOX with no argument gives the empty text and shows no box.
    EXPECT_EQ(call("INPUTBOX()"), "");
    EXPECT_EQ(call("MID(\"Name?\")"), "Name?");
    EXPECT_EQ(boxes->count("InputBox"), before);
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

TEST_F(BuiltIns, PagesTasksAndClipboard)
{
    // SHOW's answer is checked only as the text "2"; the page name reaches the core with CR LF
    // appended.
    EXPECT_EQ(call("SHOW(\"PageOne\")"), "2");
    ASSERT_EQ(core.shownPages.size(), 1);
    EXPECT_EQ(core.shownPages.at(0), "PageOne\r\n");
    // The task text reaches the core unchanged and the call answers "OK".
    EXPECT_EQ(call("DBTASK(\"Connect:SAMPLE,Sales\")"), "OK");
    EXPECT_EQ(core.dbTasks, QStringList{"Connect:SAMPLE,Sales"});
    // This uses the real system clipboard, which needs a running QGuiApplication.
    QGuiApplication::clipboard()->setText("from clipboard");
    EXPECT_EQ(call("GETCLIPBOARD()"), "from clipboard");
    const QString now = call("NOW()");
    QDateTime parsed;
    ASSERT_TRUE(s::ParseDate(now, parsed)) << now.toStdString();
    // Only the date is compared, because the time moves on between the call and the check.
    EXPECT_EQ(parsed.date(), QDate::currentDate());
}

TEST_F(BuiltIns, OemToChar)
{
    // Byte 0x80 is "Ђ" in the Windows code page and "А" in the OEM one.
    EXPECT_EQ(call(QString::fromUtf8("OEMTOCHAR(\"Ђ\")")), QString::fromUtf8("А"));
    // Plain ASCII passes through unchanged.
    EXPECT_EQ(call("OEMTOCHAR(\"abc\")"), "abc");
}

TEST_F(BuiltIns, FilesReadWrittenAndListed)
{
    const QString dir = testsupport::freshFolder("files");
    const QString file = dir + "/out.txt";
    core.set("p", file);
    // WRITEFILE takes the path and the text, answers 1 on success, and adds no line end after the
    // last line.
    EXPECT_EQ(call("WRITEFILE(p,\"line one\" & vbCrLf & \"line two\")"), "1");
    EXPECT_EQ(testsupport::readFile(file), QByteArray("line one\r\nline two"));
    EXPECT_EQ(call("READFILE(p)"), "line one\r\nline two");
    // A second argument limits the result to the first 4 characters.
    EXPECT_EQ(call("READFILE(p,4)"), "line");
    // A missing file gives the empty text and no message box.
    EXPECT_EQ(call("READFILE(p & \".missing\")"), "");

    // A file that cannot be replaced keeps its text and the call answers 0.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    EXPECT_EQ(call("WRITEFILE(p,\"new text\")"), "0");
    EXPECT_EQ(testsupport::readFile(file), QByteArray("line one\r\nline two"));
    // The owner gets write permission back.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    core.set("p", dir + "/no/such/folder/x.txt");
    // A missing folder is not created; the call answers 0.
    EXPECT_EQ(call("WRITEFILE(p,\"x\")"), "0");

    EXPECT_EQ(boxes->count("MsgBox"), 0);
    // A lone argument is a syntax error: the call answers 0 and, unlike the missing-file cases,
    // shows a message box.
    EXPECT_EQ(call("WRITEFILE(\"no separator\")"), "0");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "WriteFile syntax error.");

    testsupport::writeFile(dir + "/b.TXT", "b");
    testsupport::writeFile(dir + "/a.txt", "a");
    testsupport::writeFile(dir + "/c.log", "c");
    testsupport::writeFile(dir + "/.hidden.txt", "h");
    QDir(dir).mkdir("sub.txt");
    core.set("p", dir);
    // Matching ignores case (b.TXT matches *.txt), names come sorted, each is followed by "|", and
    // dot-files and folders are left out.
    EXPECT_EQ(call("DIR(p & \"/*.txt\")"), "a.txt|b.TXT|out.txt|");
    EXPECT_EQ(call("DIR(p & \"/*.*\")"), "a.txt|b.TXT|c.log|out.txt|");
    EXPECT_EQ(call("DIR(p & \"/*.none\")"), "");
    // A folder that does not exist lists nothing.
    EXPECT_EQ(call("DIR(p & \"/gone/*.txt\")"), "");
    // The attribute 16 lists the folders too; other attributes, files only.
    EXPECT_EQ(call("DIR(p & \"/*.txt\", 16)"), "a.txt|b.TXT|out.txt|sub.txt|");
    EXPECT_EQ(call("DIR(p & \"/*.txt\", 2)"), "a.txt|b.TXT|out.txt|");
}

// Pipes, devices and folders are no files to read: the call answers at once with the empty text.
TEST_F(BuiltIns, ReadFileOpensOnlyRegularFiles)
{
    const QString dir = testsupport::freshFolder("special");
    const QString pipe = dir + "/pipe";
    // mkfifo makes a named pipe with no writer, whose open would wait for one, and /dev/zero never
    // ends; so these paths pass only if the type is refused before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null"), dir}) {
        core.set("p", path);
        EXPECT_EQ(call("READFILE(p)"), "") << path.toStdString();
        EXPECT_EQ(call("READFILE(p,5)"), "") << path.toStdString();
    }
    EXPECT_EQ(boxes->count("MsgBox"), 0);
}

// WRITEFILE( writes the script's text as it is; READFILE( still gives CR LF, so scripts split lines alike.
TEST_F(BuiltIns, WriteFileKeepsLineEndsReadFileNormalises)
{
    const QString dir = testsupport::freshFolder("lineends");
    core.set("p", dir + "/out.txt");
    EXPECT_EQ(call(QString::fromUtf8("WRITEFILE(p,\"Привет\" & CHR(10) & \"b\" & CHR(13) & \"c\" & vbCrLf & \"😀\")")), "1");
    // A lone LF and a lone CR are written as they stand.
    EXPECT_EQ(testsupport::readFile(dir + "/out.txt"), QString::fromUtf8("Привет\nb\rc\r\n😀").toUtf8());
    EXPECT_EQ(call("READFILE(p)"), QString::fromUtf8("Привет\r\nb\rc\r\n😀"));
    // 6 letters, CR LF, b, CR, c, CR LF and the emoji's two UTF-16 units give 15; only the lone LF
    // gained a CR, and the lone CR was left alone.
    EXPECT_EQ(call("LEN(READFILE(p))"), "15"); // the emoji counts two

    // A file of lone LFs, as Linux tools write it, splits on CR LF after reading.
    testsupport::writeFile(dir + "/unix.txt", "one\ntwo\n");
    core.set("p", dir + "/unix.txt");
    EXPECT_EQ(call("CLST(READFILE(p))"), "one|two|");
}

// ---- FORMAT(

TEST(ScriptFormat, FormatTexts)
{
    // Halves round up here (2.5 gives 3, 0.125 gives 0.13). Semicolons split positive, negative
    // and zero sections. "w" is the weekday with Sunday as 1, "q" the quarter and "y" the day of
    // the year (366 in leap 2024). "@" fills from the right with spaces unless "!" is given. Day
    // number 45000 matches the ToSerial check below, and 2958465 is the last day that still
    // formats.
    struct Case { const char *value, *format, *result; } cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"1234567", "#,##0", "1,234,567"},
        {"5", "000", "005"},
        {"5", "0000000", "0000005"},
        {"0.125", "0.00", "0.13"},
        {"2.5", "0", "3"},
        {"0.5", "#.##", ".5"},
        {"0.5", "0%", "50%"},
        {"-5", "0;(0)", "(5)"},
        {"-5", "0.0", "-5.0"},
        {"0", "0;-0;\"zero\"", "zero"},
        {"1234567", "0.00E+00", "1.23E+06"},
        {"0.00012", "0.0E-00", "1.2E-04"},
        {"12345", "00-000", "12-345"},
        {"1.5", "Fixed", "1.50"},
        {"1234.5", "Standard", "1,234.50"},
        {"0.256", "Percent", "25.60%"},
        {"1", "Yes/No", "Yes"},
        {"0", "True/False", "False"},
        {"0", "On/Off", "Off"},
        {"2024-01-31", "dd.mm.yyyy", "31.01.2024"},
        {"2024-01-31", "yyyy-mm-dd", "2024-01-31"},
        {"2024-03-05", "d/m/yy", "5/3/24"},
        {"2024-03-15", "mmmm d, yyyy", "March 15, 2024"},
        {"2024-03-15", "ddd mmm", "Fri Mar"},
        {"2024-03-15", "dddd", "Friday"},
        {"2024-03-15", "q", "1"},
        {"2024-12-31", "y", "366"},
        {"2024-01-06", "ww", "1"},   // 1 January 2024 was a Monday; weeks start on Sunday
        {"2024-01-07", "ww", "2"},
        {"2024-01-07", "w", "1"},
        {"2023-01-01", "ww", "1"},
        {"13:05:09", "hh:nn:ss", "13:05:09"},
        {"13:05:09", "hh:mm:ss", "13:05:09"}, // m after h is minutes
        {"13:05:09", "h:nn AM/PM", "1:05 PM"},
        {"00:30", "hh:nn am/pm", "12:30 am"},
        {"2024-03-15 08:07", "yyyymmdd_hhnn", "20240315_0807"},
        {"45000", "yyyy-mm-dd", "2023-03-15"}, // a day number
        {"abc", ">", "ABC"},
        {"ABC", "<", "abc"},
        {"abc", "@@@@@", "  abc"},
        {"abc", "!@@@@@", "abc  "},
        {"12345", "@@-@@@", "12-345"},
        {"abc", "&&", "abc"},
        {"abc", "0.00", "abc"},     // no number: unchanged
        {"x", "", "x"},
        // Day numbers beyond the calendar and numbers beyond a double are failed conversions: nothing.
        {"1e21", "yyyy", ""},
        {"-1e21", "dd.mm.yyyy", ""},
        {"2958466", "yyyy", ""},
        {"2958465", "yyyy", "9999"},
        {"1e21", "General Date", ""},
        {"1e21", "Short Date", ""},
        {"1e21", "Long Time", ""},
        {"1E307", "0%", ""},
        {"1E307", "0.00E+00%", ""},
        {"-1E307", "0%", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s::FormatValue(c.value, c.format), QString::fromUtf8(c.result)) << c.value << " / " << c.format;
    // More decimals than a double's range of powers of ten still gives digits, not "nan".
    const QString manyPlaces = "0." + QString(310, QLatin1Char('0'));
    // 310 places would need a power of ten beyond a double's range, so the decimals must still
    // come out as digits.
    EXPECT_EQ(s::FormatValue("0", manyPlaces), manyPlaces);
    EXPECT_EQ(s::FormatValue("0.5", manyPlaces), "0.5" + QString(309, QLatin1Char('0')));
}

// ---- conversions

TEST(ScriptValues, NumbersBooleansAndDates)
{
    // Surrounding spaces, a leading sign, D as an exponent marker, and &H or &O prefixes are
    // accepted; a comma decimal, an inner space, or a lone sign or point is not.
    for (const char *yes : {"1", " 1 ", "-2.5", ".5", "1.", "1e5", "1D2", "&H1F", "&O17", "+3"})
        EXPECT_TRUE(s::IsNumeric(yes)) << yes;
    for (const char *no : {"", " ", "-", ".", "1e", "1,5", "abc", "1 2", "&HG"})
        EXPECT_FALSE(s::IsNumeric(no)) << no;
    EXPECT_DOUBLE_EQ(s::ToDouble("&H1F"), 31);
    EXPECT_DOUBLE_EQ(s::ToDouble("1D2"), 100);
    // ToBool reports whether the text converted and puts the value in b; numeric text converts, 0
    // to false and -1 to true.
    bool b = false;
    EXPECT_TRUE(s::ToBool("true", b) && b);
    EXPECT_TRUE(s::ToBool("0", b) && !b);
    EXPECT_TRUE(s::ToBool("-1", b) && b);
    EXPECT_FALSE(s::ToBool("yes", b));
    EXPECT_FALSE(s::ToBool("", b));
    EXPECT_EQ(s::ValueText(QVariant(true)), "True");
    EXPECT_EQ(s::ValueText(QVariant(2.5)), "2.5");
    // A whole double loses its ".0", and 1e20 is written in E+ form.
    EXPECT_EQ(s::ValueText(QVariant(3.0)), "3");
    EXPECT_EQ(s::ValueText(QVariant(1e20)), "1E+20");
    EXPECT_EQ(s::ValueText(QVariant::fromValue<short>(0)), "0");

    // A zero month means only year and time are checked. Two-digit years split between centuries:
    // 99 reads as 1999 but 29 as 2029. A time with no date falls on 30 December 1899.
    struct D { const char *text; int y, m, d, h, mi; } dates[] = {
        {"2024-02-29", 2024, 2, 29, 0, 0}, {"29.02.2024", 2024, 2, 29, 0, 0}, {"31/1/2024", 2024, 1, 31, 0, 0},
        {"Jan 31, 2024", 2024, 1, 31, 0, 0}, {"31-January-99", 1999, 1, 31, 0, 0}, {"1/2/29", 2029, 0, 0, 0, 0},
        {"2024-02-29 13:45", 2024, 2, 29, 13, 45}, {"2024-02-29 1:45 PM", 2024, 2, 29, 13, 45},
        {"12:00 AM", 1899, 12, 30, 0, 0},
    };
    for (const auto &d : dates) {
        QDateTime dt;
        ASSERT_TRUE(s::ParseDate(d.text, dt)) << d.text;
        EXPECT_EQ(dt.date().year(), d.y) << d.text;
        if (d.m) {
            EXPECT_EQ(dt.date().month(), d.m) << d.text;
            EXPECT_EQ(dt.date().day(), d.d) << d.text;
        }
        EXPECT_EQ(dt.time().hour(), d.h) << d.text;
        EXPECT_EQ(dt.time().minute(), d.mi) << d.text;
    }
    QDateTime dt;
    // Month 13, day 32, hour 25, a bare number and an unknown month name all fail to parse.
    for (const char *no : {"2024-13-01", "32.01.2024", "25:00", "1", "Smarch 3, 2024"})
        EXPECT_FALSE(s::ParseDate(no, dt)) << no;
    // A date's text reads back as the same date and time.
    const QDateTime when(QDate(2024, 7, 4), QTime(9, 8, 7));
    // The round trip must keep seconds as well as the date.
    ASSERT_TRUE(s::ParseDate(s::DateText(when), dt)) << s::DateText(when).toStdString();
    EXPECT_EQ(dt, when);
    // The serial counts days, with the time as a fraction: 45000 days reach 15 March 2023, and
    // noon adds 0.5.
    EXPECT_DOUBLE_EQ(s::ToSerial(QDateTime(QDate(2023, 3, 15), QTime(12, 0))), 45000.5);
}

} // namespace
