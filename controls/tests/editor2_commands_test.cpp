// The editor's clipboard, line-mark, comment and print commands, on a real shown control, and the layout of
// printed code as a pure routine.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/EditorCommands.h"
#include "controls/tests/editor_test_support.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Printer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QSignalSpy>

using namespace editor;

namespace {

// The control's Text joins lines with CR LF.
const QString CrLf = QStringLiteral("\r\n");

// A fixed-pitch stand-in for the printer's widths: 100 twips a character, 120 in bold.
double fakeWidth(const QString &t, bool bold)
{
    // For example "select" is 600 twips plain and 720 in bold.
    return double(t.size()) * (bold ? 120 : 100);
}

QString kw(const QString &word)
{
    // A word in class-1 marks, as the colourer stores keywords; printing sets these in bold.
    return ClassMark(1) + word + EndMark();
}

// A line of n characters with blanks and commas only where given (1-based positions).
QString lineWith(int n, std::initializer_list<std::pair<int, QChar>> at)
{
    // For example lineWith(5, {{2, ' '}}) gives "x xxx".
    QString s(n, QLatin1Char('x'));
    for (const auto &[pos, c] : at)
        s[pos - 1] = c;
    return s;
}

std::vector<int> markedLines(ucEditor &e)
{
    std::vector<int> out;
    for (int i = 1; i <= e.Lines().count(); ++i)
        if (e.Lines().isMarked(i))
            out.push_back(i);
    return out;
}

void mark(ucEditor &e, std::initializer_list<int> lines)
{
    // Adds the mark bit and keeps the line's other state bits.
    for (int i : lines)
        e.Lines().setState(i, e.Lines().state(i) | LineMarkBit);
}

void select(ucEditor &e, int l1, int c1, int l2, int c2)
{
    e.State().setSelection(l1, c1, l2, c2);
}

// Printing goes to PDF files in a folder of the test's own.
class PrintedPdf {
public:
    PrintedPdf()
        : dir(testsupport::freshFolder(QStringLiteral("print")))
    {
        // Each instance sends printer output to a fresh folder of its own; the destructor gives an
        // empty folder back.
        sys::Printer::SetPdfFolder(dir);
    }
    ~PrintedPdf() { sys::Printer::SetPdfFolder(QString()); }
    QStringList files() const { return QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    QByteArray only() const
    {
        const QStringList f = files();
        EXPECT_EQ(f.size(), 1);
        return f.isEmpty() ? QByteArray() : testsupport::readFile(dir + QLatin1Char('/') + f.first());
    }
    // "/Type /Pages" also contains "/Type /Page", so the page tree nodes are subtracted.
    static int pages(const QByteArray &pdf) { return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages")); }
    static bool hasBoldFont(const QByteArray &pdf)
    {
        // Reads up to 80 bytes of each /BaseFont entry, up to its line end, and looks for "Bold".
        for (qsizetype p = pdf.indexOf("/BaseFont"); p >= 0; p = pdf.indexOf("/BaseFont", p + 1))
            if (pdf.mid(p, 80).split('\n').first().contains("Bold"))
                return true;
        return false;
    }

private:
    QString dir;
};

// Records what the formatter hook sees and comments line 2 itself, as the formatter's comment mode does.
class CommentProbe : public ucEditor {
public:
    using ucEditor::ucEditor;
    std::vector<int> modes;
    void FormatCode() override
    {
        modes.push_back(State().FormatMode);
        if (State().FormatMode == 1)
            Lines().setText(2, QStringLiteral("--") + Lines().text(2));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layout of printed lines

TEST(EditorPrintLayout, LongLinesAreCutAtTheRightMostBlankOrCommaFrom90To70)
{
    struct Case {
        const char *what;
        QString stored;
        QStringList expected;
    };
    // The blank at 85 begins the second line (left 84); in the next case the blank at 88 beats the
    // comma at 75; a comma at 72 begins the second line too.
    const QString blankAt85 = lineWith(120, {{85, QLatin1Char(' ')}});
    const QString commaAndBlank = lineWith(100, {{75, QLatin1Char(',')}, {88, QLatin1Char(' ')}});
    const QString commaOnly = lineWith(100, {{72, QLatin1Char(',')}});
    // Blanks at 60 and 95 are both outside 70..90, so that line stays whole.
    const QString noBreak = lineWith(120, {{60, QLatin1Char(' ')}, {95, QLatin1Char(' ')}});
    // After the cut before 80, the blank at 160 sits at position 81 of the rest, which is 120
    // characters long, so the rest is cut again.
    const QString twice = lineWith(200, {{80, QLatin1Char(' ')}, {160, QLatin1Char(' ')}});
    // 86 visible characters, 98 stored: not long enough to be cut, although the stored text is.
    const QString marked = kw(QStringLiteral("select")) + QString(74, QLatin1Char('a')) + kw(QStringLiteral("from"))
        + QStringLiteral(" t");
    const Case cases[] = {
        {"90 characters stay whole", QString(90, QLatin1Char(' ')), {QString(90, QLatin1Char(' '))}},
        {"blank at 85 begins the second line", blankAt85, {blankAt85.left(84), blankAt85.mid(84)}},
        {"the right-most break wins", commaAndBlank, {commaAndBlank.left(87), commaAndBlank.mid(87)}},
        {"a comma breaks too", commaOnly, {commaOnly.left(71), commaOnly.mid(71)}},
        {"no break between 70 and 90", noBreak, {noBreak}},
        {"the rest is cut again", twice, {twice.left(79), twice.mid(79, 80), twice.mid(159)}},
        {"marks do not count toward the length", marked, {marked}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitPrintLine(c.stored), c.expected);
    }
}

TEST(EditorPrintLayout, PositionsCountTheStoredMarks)
{
    // The blank is at visible position 80 but stored position 86 (six characters of marks before it); a second
    // blank at stored 95 is beyond the window.
    const QString stored = kw(QStringLiteral("x")) + QString(78, QLatin1Char('a')) + QLatin1Char(' ')
        + QString(8, QLatin1Char('b')) + QLatin1Char(' ') + QString(20, QLatin1Char('c'));
    // Positions are counted over the stored text, marks included, so the window 70..90 finds this
    // blank at 86 and not the one at 95.
    ASSERT_EQ(stored.indexOf(QLatin1Char(' ')) + 1, 86);
    const QStringList parts = SplitPrintLine(stored);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], stored.left(85));
    EXPECT_TRUE(parts[1].startsWith(QLatin1Char(' ')));
}

TEST(EditorPrintLayout, KeywordsAreBoldAndTheTextAfterThemContinuesRightOfTheBoldWidth)
{
    const QString stored = kw(QStringLiteral("select")) + QStringLiteral(" * ") + kw(QStringLiteral("from"))
        + QStringLiteral(" t ") + ClassMark(4) + QStringLiteral("-- x") + EndMark();
    const std::vector<PrintRun> runs = LayoutPrintRuns(stored, fakeWidth);
    ASSERT_EQ(runs.size(), 4u);
    // "select": bold at the margin plus the gap; it is 120 twips wider in bold.
    EXPECT_EQ(runs[0].text, QStringLiteral("select"));
    EXPECT_TRUE(runs[0].bold);
    // Each run's x is 400 plus the plain widths before it plus each earlier keyword's bold excess
    // (120 for "select", 80 for "from"); bold runs start 10 twips further right.
    EXPECT_DOUBLE_EQ(runs[0].x, 410);
    EXPECT_EQ(runs[1].text, QStringLiteral(" * "));
    EXPECT_FALSE(runs[1].bold);
    EXPECT_DOUBLE_EQ(runs[1].x, 400 + 600 + 120);
    EXPECT_EQ(runs[2].text, QStringLiteral("from"));
    EXPECT_TRUE(runs[2].bold);
    EXPECT_DOUBLE_EQ(runs[2].x, 400 + 900 + 120 + 10);
    // Other classes print plain, their marks removed; both keywords' extra width is carried.
    EXPECT_EQ(runs[3].text, QStringLiteral(" t -- x"));
    EXPECT_FALSE(runs[3].bold);
    EXPECT_DOUBLE_EQ(runs[3].x, 400 + 1300 + 120 + 80);
}

TEST(EditorPrintLayout, AKeywordLeftOpenEndsTheBoldRuns)
{
    struct Case {
        const char *what;
        QString stored;
        std::vector<std::pair<QString, bool>> runs;
    };
    // A class mark with no end mark prints plain; a line that ends in a keyword gets a trailing
    // empty run.
    const Case cases[] = {
        {"plain line", QStringLiteral("a, b"), {{QStringLiteral("a, b"), false}}},
        {"empty line still prints", QString(), {{QString(), false}}},
        {"cut inside a keyword run", QStringLiteral("x ") + ClassMark(1) + QStringLiteral("ORDER"),
         {{QStringLiteral("x "), false}, {QStringLiteral("ORDER"), false}}},
        {"the cut's second half", QStringLiteral(" BY") + EndMark() + QStringLiteral(" a"),
         {{QStringLiteral(" BY a"), false}}},
        {"keyword first and last", kw(QStringLiteral("END")), {{QStringLiteral("END"), true}, {QString(), false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto runs = LayoutPrintRuns(c.stored, fakeWidth);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(runs[i].bold, c.runs[i].second);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Copy, Add, Select All, Clear Selection

TEST(EditorCommands, CopyTakesTheMarkedLinesAndASecondCopyPutsThemAgain)
{
    auto e = edtest::shownEditor(8);
    e->Text(edtest::numberedLines(5));
    mark(*e, {2, 4});
    // Copy takes the marked lines, each ending in CR LF, and clears the marks.
    e->Commands().CopySelection();
    const QString expected = QStringLiteral("line 2") + CrLf + QStringLiteral("line 4") + CrLf;
    EXPECT_EQ(sys::ClipboardText(), expected);
    EXPECT_TRUE(markedLines(*e).empty());

    sys::SetClipboardText(QStringLiteral("from elsewhere"));
    // With nothing marked, Copy puts the kept CopyBuffer back, replacing what another program had
    // put on the clipboard.
    e->Commands().CopySelection();
    EXPECT_EQ(sys::ClipboardText(), expected);
    EXPECT_EQ(e->Commands().CopyBuffer, expected);

    // Clear keeps the buffer.
    e->Clear();
    EXPECT_EQ(e->Commands().CopyBuffer, expected);
}

TEST(EditorCommands, CopyWithNothingEverCopiedLeavesTheClipboardAlone)
{
    auto e = edtest::shownEditor(8);
    e->Text(edtest::numberedLines(3));
    sys::SetClipboardText(QStringLiteral("keep me"));
    e->Commands().CopySelection();
    e->Commands().AddSelection();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("keep me"));
}

TEST(EditorCommands, CopyOfACharacterSelectionTakesItsText)
{
    auto e = edtest::shownEditor(8);
    e->Text(QStringLiteral("select a,\r\n  b from t\r\nwhere x = 1\r\n"));
    mark(*e, {3}); // the character selection wins over the marks
    select(*e, 1, 8, 2, 4);
    e->Commands().CopySelection();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a,") + CrLf + QStringLiteral("  b"));
    EXPECT_EQ(markedLines(*e), std::vector<int>{3});
}

TEST(EditorCommands, AddAppendsAnEmptyLineAndTheMarkedLinesOrTheSelection)
{
    auto e = edtest::shownEditor(8);
    e->Text(edtest::numberedLines(6));
    mark(*e, {2});
    e->Commands().CopySelection();
    mark(*e, {5, 6});
    e->Commands().AddSelection();
    // Add puts line ends between the buffer and the new lines, and the clipboard and CopyBuffer
    // hold the joined text.
    QString expected = QStringLiteral("line 2") + CrLf + CrLf + CrLf + QStringLiteral("line 5") + CrLf
        + QStringLiteral("line 6") + CrLf;
    EXPECT_EQ(sys::ClipboardText(), expected);
    EXPECT_TRUE(markedLines(*e).empty());

    select(*e, 3, 1, 3, 5);
    // A selection is added as its text; Add then drops the selection and puts the caret at its
    // start.
    e->Commands().AddSelection();
    expected += CrLf + QStringLiteral("line");
    EXPECT_EQ(sys::ClipboardText(), expected);
    EXPECT_EQ(e->Commands().CopyBuffer, expected);
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(e->State().CurLine, 3);
    EXPECT_EQ(e->State().CaretCol, 1);
}

TEST(EditorCommands, SelectAllThenCopyThenClear)
{
    auto e = edtest::shownEditor(8);
    e->Text(edtest::numberedLines(4));
    select(*e, 2, 2, 2, 4);
    e->Commands().SelectAll();
    EXPECT_EQ(markedLines(*e), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(e->State().hasSelection()); // Select All leaves the character selection as it is

    e->Commands().ClearSelection();
    EXPECT_TRUE(markedLines(*e).empty());
    EXPECT_FALSE(e->State().hasSelection());
    // ClearSelection removes the marks and the character selection and leaves the caret at the
    // selection's start column.
    EXPECT_EQ(e->State().CaretCol, 2);

    e->Commands().SelectAll();
    e->Commands().CopySelection();
    EXPECT_EQ(sys::ClipboardText(), edtest::numberedLines(4));
    EXPECT_TRUE(markedLines(*e).empty());
    // The lexer state of each line survives the marks.
    e->Text(QStringLiteral("a /* open\r\nstill\r\n*/ b\r\n"));
    e->Commands().SelectAll();
    e->Commands().ClearSelection();
    EXPECT_EQ(e->Lines().kind(2), 39);
    EXPECT_EQ(e->Lines().kind(3), 39);
}

TEST(EditorCommands, CommandsOnAnEmptyControlDoNothing)
{
    // Default-constructed, never shown, and without any lines.
    ucEditor e;
    sys::SetClipboardText(QStringLiteral("keep"));
    e.Commands().CopySelection();
    e.Commands().AddSelection();
    e.Commands().SelectAll();
    e.Commands().ClearSelection();
    EXPECT_EQ(e.Lines().count(), 0);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("keep"));
}

// ---------------------------------------------------------------------------------------------------------------
// Paste

TEST(EditorCommands, PasteInsertsTheClipboardTextAtTheCaret)
{
    auto e = edtest::shownEditor(8);
    e->Text(QStringLiteral("xy\r\nlast\r\n"));
    e->State().CaretCol = 2;
    sys::SetClipboardText(QStringLiteral("a\r\nb\r\nc"));
    QSignalSpy opened(e.get(), &ucEditor::OpenScript);
    e->Commands().Paste();
    EXPECT_EQ(opened.count(), 0);
    // The pasted text splits "xy" at the caret, and the caret ends after "c" on the last pasted
    // line.
    EXPECT_EQ(e->Text(), QStringLiteral("xa\r\nb\r\ncy\r\nlast\r\n"));
    EXPECT_EQ(e->State().CurLine, 3);
    EXPECT_EQ(e->State().CaretCol, 2);
}

TEST(EditorCommands, PasteOfAScriptReferenceIntoOneLineOpensTheScript)
{
    auto e = edtest::shownEditor(8);
    e->Text(QStringLiteral("only\r\n"));
    ASSERT_EQ(e->ListCount(), 1);
    QSignalSpy opened(e.get(), &ucEditor::OpenScript);
    // A one-line control and a clipboard of "Read_KVScript:" plus a path emit OpenScript with the
    // path instead of pasting.
    sys::SetClipboardText(QStringLiteral("Read_KVScript:/data/Queries/orders.sql"));
    e->Commands().Paste();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/data/Queries/orders.sql"));
    EXPECT_EQ(e->Text(), QStringLiteral("only\r\n"));

    // A reference of fewer than two characters is pasted as text.
    sys::SetClipboardText(QStringLiteral("Read_KVScript:x"));
    e->State().CaretCol = 5;
    e->Commands().Paste();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(e->Text(), QStringLiteral("onlyRead_KVScript:x\r\n"));
}

TEST(EditorCommands, ALockedEditorRefusesPasteAndComment)
{
    CommentProbe e;
    e.Text(QStringLiteral("one\r\ntwo\r\n"));
    // Locked refuses both commands before the formatter hook is reached.
    e.Locked = true;
    sys::SetClipboardText(QStringLiteral("pasted"));
    e.Commands().Paste();
    e.Commands().CommentLines(false);
    EXPECT_EQ(e.Text(), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_TRUE(e.modes.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Comment and uncomment

TEST(EditorCommands, CommentRunsTheFormatterInItsModeThenRecoloursEveryLine)
{
    CommentProbe e;
    e.Text(QStringLiteral("select a\r\nfrom t\r\nwhere b = 1\r\n"));
    ASSERT_TRUE(e.Lines().text(2).startsWith(ClassMark(1)));
    e.Commands().CommentLines(false);
    e.Commands().CommentLines(true);
    // The uncomment and comment calls run the hook in modes 1 and 2, and the mode is 0 again
    // afterwards.
    EXPECT_EQ(e.modes, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.State().FormatMode, 0);
    // The commented line is coloured again: one comment run now.
    EXPECT_EQ(e.Lines().text(2), ClassMark(4) + QStringLiteral("--from t") + EndMark());
    EXPECT_TRUE(e.Lines().text(3).startsWith(ClassMark(1)));
}

// ---------------------------------------------------------------------------------------------------------------
// Printing

TEST(EditorCommands, PrintPiecesFollowTheSelectionTheMarksAndTheFolds)
{
    auto e = edtest::shownEditor(8);
    e->Text(QStringLiteral("one\r\ntwo\tx\r\nthree\r\nfour\r\nfive\r\n"));
    EXPECT_EQ(e->Commands().PrintPieces(), (QStringList{QStringLiteral("one"), QStringLiteral("two    x"),
                                                         QStringLiteral("three"), QStringLiteral("four"),
                                                         QStringLiteral("five")}));
    e->Lines().setState(3, 600); // folded away
    EXPECT_EQ(e->Commands().PrintPieces(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two    x"), QStringLiteral("four"), QStringLiteral("five")}));
    mark(*e, {1, 2, 5});
    EXPECT_EQ(e->Commands().PrintPieces(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two    x"), QStringLiteral("five")}));
    // A character selection prints its lines whole, folded or not, marked or not.
    select(*e, 2, 3, 4, 2);
    EXPECT_EQ(e->Commands().PrintPieces(),
              (QStringList{QStringLiteral("two    x"), QStringLiteral("three"), QStringLiteral("four")}));
}

TEST(EditorCommands, PrintMakesAPdfWithAPageForEachPageful)
{
    // Output can only be read back when no printer is installed and printing goes to PDF.
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: no PDF to read";
    sys::Printer &pr = sys::DefaultPrinter();
    pr.SetFontSize(10);
    // Lines per page at size 10; the size is then set to 14, and each case checks that PrintCode
    // restores it and clears the override cursor.
    const int perPage = int(pr.ScaleHeight() / pr.TextHeight());
    ASSERT_GT(perPage, 20);
    pr.SetFontSize(14); // put back after printing

    struct Case {
        int lines;
        int pages;
    };
    // One line short of a page, one line over, and two pages plus three lines.
    for (const Case c : {Case{perPage - 1, 1}, Case{perPage + 1, 2}, Case{2 * perPage + 3, 3}}) {
        SCOPED_TRACE(c.lines);
        PrintedPdf out;
        auto e = edtest::shownEditor(8);
        e->Text(edtest::numberedLines(c.lines, QStringLiteral("print line ")));
        e->Commands().PrintCode();
        const QByteArray pdf = out.only();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(PrintedPdf::pages(pdf), c.pages);
        EXPECT_DOUBLE_EQ(pr.FontSize(), 14);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A selection prints only its lines: one page.
    PrintedPdf out;
    auto e = edtest::shownEditor(8);
    e->Text(edtest::numberedLines(perPage + 10));
    select(*e, 3, 1, 6, 2);
    e->Commands().PrintCode();
    EXPECT_EQ(PrintedPdf::pages(out.only()), 1);
}

TEST(EditorCommands, PrintSetsKeywordsInBoldAndNeedsTwoLines)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: no PDF to read";
    {
        PrintedPdf out;
        auto e = edtest::shownEditor(8);
        e->Text(QStringLiteral("x = y\r\nfoo + bar\r\n"));
        e->Commands().PrintCode();
        EXPECT_FALSE(PrintedPdf::hasBoldFont(out.only()));
    }
    {
        PrintedPdf out;
        auto e = edtest::shownEditor(8);
        e->Text(QStringLiteral("select a\r\nfrom t\r\n"));
        e->Commands().PrintCode();
        EXPECT_TRUE(PrintedPdf::hasBoldFont(out.only()));
    }
    {
        PrintedPdf out;
        auto e = edtest::shownEditor(8);
        // A single line prints nothing at all, not even an empty PDF.
        e->Text(QStringLiteral("select a from t\r\n"));
        e->Commands().PrintCode();
        EXPECT_TRUE(out.files().isEmpty());
    }
}
