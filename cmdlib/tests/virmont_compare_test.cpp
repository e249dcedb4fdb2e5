// The two-pane compare: its column and text compares as functions over texts, the settings prompt and its
// reading, a file's text for a pane, and the dialog itself driven through the modal seam.
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/SravnCompare.h"
#include "cmdlib/frmMenu.h"
#include "cmdlib/frmSravn.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;
using namespace virmont::sravn;

namespace {

// Only the upper key column is set; the other columns keep their defaults, so ChooseCompare picks
// the column compare for these settings (see ChoiceOfTheCompare: a key of 1 gives cols[0] 1 and
// cols[3] 2).
Settings columnSettings()
{
    Settings s;
    s.sKeyCol1 = QStringLiteral("1");
    return s;
}

// The pane's text without the line end the editor puts after its last line.
QString paneText(const ucEditor *pane)
{
    QString t = pane->Text();
    // Only one trailing CRLF is cut, so a pane whose text ends in an empty line still shows one,
    // e.g. "a\r\n\r\n" comes back as "a\r\n".
    if (t.endsWith(CRLF))
        t.chop(2);
    return t;
}

} // namespace

// Each case gives a line, a 1-based column number, the characters to strip from the piece, and the
// piece expected. For " 'Иван' , \"x\" ", column 1 is " 'Иван' " and comes back with its blanks
// and both quote kinds gone.
TEST(SravnColumns, GetColumnTable)
{
    struct Case {
        QString line;
        int n;
        QString compress;
        QString want;
    } cases[] = {
        {QStringLiteral("a,b,c"), 2, QString(), QStringLiteral("b")},
        {QStringLiteral("a\tb,x\tc"), 2, QString(), QStringLiteral("b,x")},     // a tab wins over commas
        {QStringLiteral("a,b"), 0, QString(), QStringLiteral("a")},              // below 1: the first
        {QStringLiteral("a,b"), 3, QString(), QString()},                         // too few pieces
        {QStringLiteral("a,b,"), 3, QString(), QString()},
        {QStringLiteral(" 'Иван' , \"x\" "), 1, QStringLiteral("'\""), QStringLiteral("Иван")},
        {QStringLiteral(" 'Иван' , \"x\" "), 2, QStringLiteral("'\""), QStringLiteral("x")},
    };
    // The failure message names the line and the column asked for, so a broken row can be found in
    // the table.
    for (const Case &c : cases)
        EXPECT_EQ(GetColumn(c.line, c.n, c.compress), c.want) << qPrintable(c.line) << " #" << c.n;
}

TEST(SravnColumns, ChoiceOfTheCompare)
{
    // The array starts zeroed, so a slot ChooseCompare leaves alone reads 0.
    int cols[4] = {};
    Settings s;
    EXPECT_EQ(ChooseCompare(s, cols), Choice::Text) << "defaults give the text compare";
    s.sKeyCol1 = QStringLiteral(" 1 ");
    // The blanks around " 1 " do not stop the number being read: cols[0] becomes 1, and cols[3]
    // takes 2 from the default compare column.
    EXPECT_EQ(ChooseCompare(s, cols), Choice::Column);
    EXPECT_EQ(cols[0], 1);
    EXPECT_EQ(cols[3], 2);
    s.sCmpCol2 = QStringLiteral("0");
    // A compare column of 0 falls back to the text compare rather than the column compare.
    EXPECT_EQ(ChooseCompare(s, cols), Choice::Text) << "a column below 1";
    s.sCmpCol2 = QStringLiteral("two");
    // Quiet means neither compare runs: the key is a number but the compare column is not.
    EXPECT_EQ(ChooseCompare(s, cols), Choice::Quiet) << "a setting that is no number does nothing";
    s.sKeyCol1 = QStringLiteral("x");
    // The key column is judged before the compare column: with the key "x", the result is Text
    // even though sCmpCol2 is still "two".
    EXPECT_EQ(ChooseCompare(s, cols), Choice::Text);
}

// Each case is a one-line upper and lower pane with the same key k1. The flag says whether the
// compare stops at a difference on that line.
TEST(SravnColumns, TolerancePairsAndStops)
{
    struct Case {
        QString upper, lower;
        double tol;
        bool difference;
    } cases[] = {
        {QStringLiteral("k1\t1,5"), QStringLiteral("k1\t1.5004"), 0.001, false},
        {QStringLiteral("k1\t0"), QStringLiteral("k1\t0.0001"), 0.001, true}, // number 1 is 0
        {QStringLiteral("k1\t1,5"), QStringLiteral("k1\t1.5004"), 0, true},    // no tolerance
        {QStringLiteral("k1\t'abc'"), QStringLiteral("k1\tabc"), 0.001, false}, // quotes compressed
        {QStringLiteral("k1\tSelect"), QStringLiteral("k1\tSELECT"), 0.001, true}, // case counts here
    };
    for (const Case &c : cases) {
        Settings s = columnSettings();
        s.dTolerance = c.tol;
        const ColumnResult r = ColumnCompare({c.upper}, 1, {c.lower}, s);
        EXPECT_EQ(r.stoppedAtDifference, c.difference) << qPrintable(c.upper) << " / " << qPrintable(c.lower);
        if (c.difference)
            EXPECT_EQ(r.upperLine, 1);
    }
}

TEST(SravnColumns, FirstDifferenceMatchesFromTheLowerTop)
{
    const QStringList upper{QStringLiteral("1,a"), QStringLiteral("x"), QStringLiteral("9,z"), QStringLiteral("2,b"),
                            QStringLiteral("3,c")};
    // key 2 twice below: the first one is taken; short rows never match; the key 9 is missing below.
    const QStringList lower{QStringLiteral("3,c"), QStringLiteral("2"), QStringLiteral("2,B"), QStringLiteral("2,b"),
                            QStringLiteral("1,a")};
    Settings s = columnSettings();
    ColumnResult r = ColumnCompare(upper, 1, lower, s);
    EXPECT_TRUE(r.stoppedAtDifference);
    // Trace: upper 1 "1,a" matches lower 5. Upper 2 "x" and upper 3 (key 9, absent below) do not
    // stop the walk. Upper 4 "2,b" skips the short lower 2 "2", meets "2,B" on lower 3 and differs
    // by case, so it stops at 4/3.
    EXPECT_EQ(r.upperLine, 4);
    EXPECT_EQ(r.lowerLine, 3);
    // Without a full report, a stop leaves the report empty.
    EXPECT_TRUE(r.report.isEmpty());
    // From the last line on nothing differs: both panes end on their last lines.
    r = ColumnCompare(upper, 5, lower, s);
    EXPECT_FALSE(r.stoppedAtDifference);
    EXPECT_EQ(r.upperLine, 5);
    EXPECT_EQ(r.lowerLine, 5);
}

TEST(SravnColumns, FullReportAndItsLimit)
{
    Settings s = columnSettings();
    // With a full report the compare keeps going past differences and writes one line per
    // difference as prefix, [key], two blanks, upper value, " <> ", lower value, CRLF; the default
    // prefix is "For".
    s.sFullReport = QStringLiteral("Y");
    ColumnResult r = ColumnCompare({QStringLiteral("12\t4.5"), QStringLiteral("13\t1")},
                                   1, {QStringLiteral("12\t4.7"), QStringLiteral("13\t1")}, s);
    EXPECT_EQ(r.report, QStringLiteral("For [12]  4.5 <> 4.7\r\n"));
    EXPECT_EQ(r.upperLine, 2) << "a full report ends on the last lines";

    QStringList upper, lower;
    // Every one of the 500 rows differs, so the report grows until it passes kReportLimit and the
    // compare stops early.
    for (int i = 1; i <= 500; ++i) {
        upper << QStringLiteral("%1\t%2").arg(i).arg(i);
        lower << QStringLiteral("%1\t%2").arg(i).arg(i + 1000);
    }
    r = ColumnCompare(upper, 1, lower, s);
    EXPECT_GT(r.report.size(), kReportLimit);
    // The report ends with CRLF, so its last section is empty and section -2 is the last written
    // line.
    const QString lastLine = r.report.section(QStringLiteral("\r\n"), -2, -2);
    EXPECT_EQ(lastLine, QStringLiteral("For [%1]  %1 <> %2").arg(r.upperLine).arg(r.upperLine + 1000))
        << "the line that passed the limit stays";
    // Take away the last line and its CRLF and the report is still within the limit: only the line
    // that crossed it goes past.
    EXPECT_LT(r.report.size() - lastLine.size() - 2, kReportLimit + 1);
    EXPECT_LT(r.upperLine, 500);
}

// Carets are 0-based positions where each text's walk stopped. upperCase set makes the walk ignore
// case, withDelims makes punctuation count, and blanks and line ends are skipped in either mode.
TEST(SravnText, WalkTable)
{
    struct Case {
        QString upper, lower;
        bool upperCase, withDelims;
        int caret1, caret2;
    } cases[] = {
        {QStringLiteral("a = b"), QStringLiteral("a=b"), false, false, 4, 3},     // whole match: lower ran out
        {QStringLiteral("a = b"), QStringLiteral("a=b"), false, true, 4, 3},      // blanks always skipped
        {QStringLiteral("ab-cd"), QStringLiteral("abcd"), false, false, 4, 4},
        {QStringLiteral("ab-cd"), QStringLiteral("abcd"), false, true, 2, 2},     // the minus is a difference
        {QStringLiteral("Select x"), QStringLiteral("SELECT y"), false, false, 1, 1},
        {QStringLiteral("Select x"), QStringLiteral("SELECT y"), true, false, 7, 7},
        {QStringLiteral("abc"), QString(), false, false, 0, 0},
        {QString(), QStringLiteral("abc"), false, false, 0, 0},
        {QStringLiteral("abc\r\n\r\nd"), QStringLiteral("a b c d e"), false, false, 8, 7}, // upper all matched
    };
    for (const Case &c : cases) {
        const TextResult r = TextCompare(c.upper, c.lower, 0, 0, c.upperCase, c.withDelims);
        EXPECT_EQ(r.caret1, c.caret1) << qPrintable(c.upper) << " / " << qPrintable(c.lower);
        EXPECT_EQ(r.caret2, c.caret2) << qPrintable(c.upper) << " / " << qPrintable(c.lower);
    }
    // From the carets on, not from the starts.
    const TextResult r = TextCompare(QStringLiteral("xxabc"), QStringLiteral("abd"), 2, 0, false, false);
    EXPECT_EQ(r.caret1, 4);
    EXPECT_EQ(r.caret2, 2);
    // Carets past the texts' ends do not walk off them.
    const TextResult far = TextCompare(QStringLiteral("ab"), QStringLiteral("ab"), 50, 70, false, false);
    EXPECT_EQ(far.caret1, 2);
}

TEST(SravnSettings, PromptRoundTripAndReading)
{
    Settings s;
    // The prompt lists each setting as a "label:=value" item between bars, with the defaults
    // filled in; the first item is preceded by an extra bar.
    const QString prompt = SettingsPrompt(s);
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("||Upper Box Key column number:=1|Upper Box column to compare:=2|")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("|Lower Box Key column to compare:=2|Symbols to compress:='\"|")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("|Full Report [Y \\ N]:=N|Prefix :=For|")));

    // The prompt answers its items as "|label=value|".
    const QString answer = QStringLiteral("|Upper Box Key column number:=3||Upper Box column to compare:=4|"
                                          "|Lower Box Key column number:=5||Lower Box Key column to compare:=6|"
                                          "|Symbols to compress:=#||Abs(Num1 - Num2) .LE. :=0,5|"
                                          "|Full Report [Y \\ N]:=yes||Prefix :=Row||Extra:=9|");
    Settings r;
    // Items are taken by position, not by label: the fourth item sets sCmpCol2 to "6", and the
    // ninth, "Extra", is ignored.
    ReadSettings(answer, r);
    EXPECT_EQ(r.sKeyCol1, QStringLiteral("3"));
    EXPECT_EQ(r.sCmpCol2, QStringLiteral("6"));
    EXPECT_EQ(r.sCompress, QStringLiteral("#"));
    // A comma is read as the decimal separator, so "0,5" gives 0.5.
    EXPECT_DOUBLE_EQ(r.dTolerance, 0.5);
    EXPECT_EQ(r.sFullReport, QStringLiteral("Y"));
    EXPECT_EQ(r.sPrefix, QStringLiteral("Row"));

    // The labels a to g show again that only the order of items matters. Each of these four
    // answers, the empty one included, turns the full report on.
    for (const QString &v : {QStringLiteral("yes"), QStringLiteral("1"), QStringLiteral("o"), QString()}) {
        Settings f;
        ReadSettings(QStringLiteral("|a:=1||b:=2||c:=3||d:=4||e:=x||f:=1||g:=") + v + QStringLiteral("|"), f);
        EXPECT_EQ(f.sFullReport, QStringLiteral("Y")) << qPrintable(v);
    }
    Settings no;
    ReadSettings(QStringLiteral("|a:=1||b:=2||c:=3||d:=4||e:=x||f:=abc||g:=never|"), no);
    EXPECT_EQ(no.sFullReport, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(no.dTolerance, 0) << "a tolerance that is no number reads as 0";

    // Cancelled, or broken marks: nothing read from there on.
    Settings keep;
    // An empty answer counts as cancelled and leaves every setting as it was.
    ReadSettings(QString(), keep);
    EXPECT_TRUE(keep.sKeyCol1.isEmpty());
    // "|a:=7||b:=8" has no closing bar after 8, so only the first item is read; sCmpCol1 keeps its
    // default "2".
    ReadSettings(QStringLiteral("|a:=7||b:=8"), keep);
    EXPECT_EQ(keep.sKeyCol1, QStringLiteral("7"));
    EXPECT_EQ(keep.sCmpCol1, QStringLiteral("2"));
}

// Each case gives raw file bytes and the pane text wanted. The explicit lengths keep embedded NUL
// bytes in the arrays. CR, LF and CRLF all become CRLF, and the control codes listed here become
// "?" except tab and 0x14.
TEST(SravnFiles, PaneTextKeepsEmptyLinesAndMarksControlCodes)
{
    struct Case {
        QByteArray bytes;
        QString want;
    } cases[] = {
        {QByteArray("a\n\nb\n"), QStringLiteral("a\r\n\r\nb\r\n")},     // empty line kept
        {QByteArray("a\r\rb"), QStringLiteral("a\r\n\r\nb")},
        {QByteArray("a\r\n\r\nb"), QStringLiteral("a\r\n\r\nb")},
        {QByteArray("x\x01\x08\ty\x0e\x13\x14z", 9), QStringLiteral("x??\ty??") + QChar(0x14) + QStringLiteral("z")},
        {QByteArray("\0\0", 2), QStringLiteral("??")},
        {QByteArray("\xff\xe0"), QStringLiteral("яа")},                  // not UTF-8: read as Windows-1251
        {QByteArray("Привет"), QStringLiteral("Привет")},
        {QByteArray(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaneTextFromFile(c.bytes), c.want) << c.bytes.toHex().constData();
}

// ------------------------------------------------------------------------------------------- the dialog

TEST(SravnDialog, DisplaySplitsTextsAndCaptions)
{
    // The scoped script takes over modal forms for this test: onForm gets each form in place of
    // showing it, and its return value is the form's result.
    modal::ScopedScript script;
    QString upper, lower, cap1, cap2;
    bool locked = false;
    bool ora = false;
    // The callback runs inside Display, so the captured strings hold what the panes showed while
    // the form was open.
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmSravn *>(w);
        upper = paneText(f.txt1);
        lower = paneText(f.txt2);
        cap1 = f.lblOne->text();
        cap2 = f.lblTwo->text();
        locked = f.txt1->Locked && f.txt2->Locked;
        ora = f.txt2->bOra;
        return 0;
    };
    frmSravn f;
    // C(2) separates the four parts: upper text, lower text, upper caption, lower caption.
    QString p = QStringLiteral("one") + C(2) + QStringLiteral("two") + C(2) + QStringLiteral("Up") + C(2)
                + QStringLiteral("Down");
    bool b = true;
    EXPECT_EQ(f.Display(p, b), 0);
    EXPECT_EQ(upper, QStringLiteral("one"));
    EXPECT_EQ(lower, QStringLiteral("two"));
    EXPECT_EQ(cap1, QStringLiteral("Up"));
    EXPECT_EQ(cap2, QStringLiteral("Down"));
    EXPECT_TRUE(locked) << "the panes open read-only";
    EXPECT_TRUE(ora);

    frmSravn g;
    p = QStringLiteral("only upper");
    b = false;
    // The second form overwrites the captured strings: with only one part, the lower pane is empty
    // and the upper caption is "..".
    g.Display(p, b);
    EXPECT_EQ(upper, QStringLiteral("only upper"));
    EXPECT_TRUE(lower.isEmpty());
    EXPECT_EQ(cap1, QStringLiteral(".."));
}

TEST(SravnDialog, SettingsPromptTurnsCompareIntoColumnCompare)
{
    modal::ScopedScript script;
    // The clipboard is seeded so the test can show afterwards that no report was copied to it.
    sys::SetClipboardText(QStringLiteral("untouched"));
    int upperLine = 0, lowerLine = 0;
    QString caret;
    script->onForm = [&](QWidget *w) {
        // lvKey_Click opens the settings prompt as a frmSQLPr form. Its first field shows the
        // default key column "1", and OK accepts the defaults, which turns the next compare into a
        // column compare.
        if (w->objectName() == QLatin1String("frmSQLPr")) {
            auto &p = *static_cast<frmSQLPr *>(w);
            EXPECT_EQ(p.txt[0]->text(), QStringLiteral("1"));
            p.cmdOk_Click();
            return 1;
        }
        auto &f = *static_cast<frmSravn *>(w);
        f.show();
        // Text compare first: the carets stop before "X" and "Y".
        QTest::mouseClick(f.btn, Qt::LeftButton);
        // "1,A\r\n2,X" puts X at offset 7 (1,A takes 0-2, CRLF 3-4, "2," 5-6), so both carets read
        // 7.
        caret = QString::number(f.txt1->SelStart()) + QLatin1Char('/') + QString::number(f.txt2->SelStart());
        f.lvKey_Click();
        f.txt1->SetStrPos(1);
        QTest::mouseClick(f.btn, Qt::LeftButton);
        upperLine = f.txt1->ListIndex();
        lowerLine = f.txt2->ListIndex();
        return 0;
    };
    frmSravn f;
    QString p = QStringLiteral("1,A\r\n2,X\r\n3,C") + C(2) + QStringLiteral("1,A\r\n2,Y\r\n3,C");
    bool b = false;
    f.Display(p, b);
    EXPECT_EQ(caret, QStringLiteral("7/7")) << "both carets before X and Y";
    EXPECT_EQ(upperLine, 2);
    EXPECT_EQ(lowerLine, 2);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("untouched")) << "no report without a full report";
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST(SravnDialog, ReadFileIntoAPane)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a\n\nb\x01");
    }
    modal::ScopedScript script;
    // The file dialogs take these answers in order: the written file, a missing file, the folder
    // itself, and an empty answer that counts as cancel.
    script->fileAnswers = {path, dir.filePath(QStringLiteral("missing.txt")), dir.path(), QString()};
    frmSravn f;
    EXPECT_TRUE(f.ReadFileToPane(2));
    // The bytes "a\n\nb\x01" become "a\r\n\r\nb?", and the pane's caption becomes the file's path.
    EXPECT_EQ(paneText(f.txt2), QStringLiteral("a\r\n\r\nb?"));
    EXPECT_EQ(f.lblTwo->text(), path);
    EXPECT_FALSE(f.ReadFileToPane(1)) << "a missing file";
    EXPECT_FALSE(f.ReadFileToPane(1)) << "a folder cannot be read";
    // The missing file and the folder each raised one message box; the cancel below raises none,
    // so the count stays at 2.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_FALSE(f.ReadFileToPane(1)) << "a cancelled dialog does nothing";
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_TRUE(paneText(f.txt1).isEmpty());
}

TEST(SravnDialog, DiffersWord)
{
    modal::ScopedScript script;
    clsAction a;
    // An empty DIFFERS: argument answers an empty string and opens no window. With two texts
    // joined by C(2), one form opens and the word answers "0".
    EXPECT_EQ(send(a, QStringLiteral("DIFFERS:")), QString());
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0) << "no window for an empty argument";
    EXPECT_EQ(send(a, QStringLiteral("DIFFERS:a") + C(2) + QStringLiteral("b")), QStringLiteral("0"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
}
