// ucEditor's model and interface: loading and reading text, character offsets, selections, marked lines,
// line replacement, re-colouring, pictures and properties, on real controls.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/HostSettings.h"
#include "controls/tests/editor_test_support.h"
#include "platform/ProgramFolder.h"
#include "tests/support/PinnedFonts.h"
#include "tests/support/TestHome.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTimer>

using namespace editor;
using namespace edtest;

namespace {
// ORs LineMarkBit into each line's state, so the lexer kind in the lower bits survives; tests
// below read kind() after marking and rely on that.
void markLines(ucEditor &e, std::initializer_list<int> lines)
{
    for (int i : lines)
        e.Lines().setState(i, e.Lines().state(i) | LineMarkBit);
}
} // namespace

TEST(EditorWidget, LoadingSplitsAtLineBreaks)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    // Only the pair \r\n splits a line, and a final \r\n closes the last line without opening an
    // empty one, so "a\r\n\r\n" gives two lines, not three, and the empty text gives one empty
    // line.
    const std::vector<Case> cases = {
        {QString(), {QString()}},
        {QStringLiteral("word\r\n"), {QStringLiteral("word")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\nb\r\n"), {QStringLiteral("a\nb")}},
        // A carriage return without its line feed stays in the line, also next to a real break and at the end.
        {QStringLiteral("a\rb\r\n"), {QStringLiteral("a\rb")}},
        {QStringLiteral("a\r\r\nb"), {QStringLiteral("a\r"), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb\r"), {QStringLiteral("a"), QStringLiteral("b\r")}},
        {QStringLiteral("\r"), {QStringLiteral("\r")}},
    };
    auto e = shownEditor(8);
    // One TextDone per assignment, the empty text included, so after the loop the spy holds as
    // many signals as there are cases.
    QSignalSpy done(e.get(), &ucEditor::TextDone);
    for (const Case &c : cases) {
        e->Text(c.text);
        EXPECT_EQ(linesOf(*e), c.lines) << c.text.toStdString();
        EXPECT_EQ(e->ListIndex(), 1);
    }
    EXPECT_EQ(done.count(), int(cases.size()));
    e->Text(QStringLiteral("select a\r\nfrom t"));
    // Reading the text back ends every line with \r\n, so "from t", given without a final break,
    // comes back as "from t\r\n".
    EXPECT_EQ(e->Text(), QStringLiteral("select a\r\nfrom t\r\n"));
    // An index outside 1..ListCount reads as an empty string: both 0 and 3, one past the two
    // lines.
    EXPECT_EQ(e->List(0), QString());
    EXPECT_EQ(e->List(3), QString());
    // Reading the text back strips the colour marks but not the letters' case.
    EXPECT_TRUE(e->Lines().text(1).contains(ClassMark(1)));
}

// Chr(5) begins the colour marks inside the stored lines; a text's own Chr(5) before "#1" or "~#" must not
// read as one, whichever rules colour the line and whatever run is open around it.
TEST(EditorWidget, TextHoldingMarkCharactersLoadsUnchanged)
{
    const QString c5(QChar(5));
    // Each line puts a Chr(5) where a mark could begin: at the very start, inside a word, before a
    // closing sequence, inside a string, after a line comment, inside an open block comment,
    // doubled, and after a $SET directive.
    const QString text = c5 + QStringLiteral("#1\r\nselect ") + c5 + QStringLiteral("#1x ") + c5 +
                         QStringLiteral("~# from t\r\n'a") + c5 + QStringLiteral("#3' -- ") + c5 +
                         QStringLiteral("~#\r\n/* ") + c5 + QStringLiteral("#6\r\n") + c5 + c5 +
                         QStringLiteral("##") + c5 + QStringLiteral("\r\n$SET ") + c5 +
                         QStringLiteral("#1 $REM\r\n");
    // The same text goes through all three builds; the HelpViewer build is checked only for an
    // exact round trip, not for colouring.
    for (ControlBuild build : {ControlBuild::Workbench, ControlBuild::CommandLibrary, ControlBuild::HelpViewer}) {
        auto e = shownEditor(8, build);
        e->Text(text);
        EXPECT_EQ(e->Text(), text) << int(build);
        // Six lines: the text has six \r\n and ends with one, so no empty seventh line appears.
        EXPECT_EQ(e->ListCount(), 6);
        EXPECT_EQ(e->List(1), c5 + QStringLiteral("#1"));
        EXPECT_EQ(e->GetLineText(2, true).count(c5), 2) << "analysis keeps the characters too";
        // The runs around them are still coloured, and the comment still carries over to the next line.
        if (build != ControlBuild::HelpViewer) {
            EXPECT_TRUE(e->Lines().text(2).startsWith(ClassMark(1) + QStringLiteral("select")));
            EXPECT_EQ(e->GetLineKind(5), 39);
        }
        // Refresh colours every line again from its plain text; the round trip must stay exact
        // after that too.
        e->Refresh();
        EXPECT_EQ(e->Text(), text) << int(build);
    }
}

TEST(EditorWidget, SecondAssignmentDuringALoadWins)
{
    auto e = shownEditor(8);
    QSignalSpy done(e.get(), &ucEditor::TextDone);
    // A load lets events through while it runs, so this single-shot fires inside the Text call
    // below; its text replaces the 500 lines, which never show, and only one TextDone is sent.
    QTimer::singleShot(0, e.get(), [&] { e->Text(QStringLiteral("second\r\ntext\r\n")); });
    e->Text(numberedLines(500));
    EXPECT_EQ(e->Text(), QStringLiteral("second\r\ntext\r\n"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(e->State().Loading);

    // An empty text assigned meanwhile is a text as well: the control ends with one empty line.
    QTimer::singleShot(0, e.get(), [&] { e->Text(QString()); });
    e->Text(numberedLines(500));
    // One empty line, the same as loading an empty text alone.
    EXPECT_EQ(linesOf(*e), QStringList{QString()});
}

TEST(EditorWidget, ClearDuringALoadStopsIt)
{
    auto e = shownEditor(8);
    QSignalSpy done(e.get(), &ucEditor::TextDone);
    // The queued call runs where the load first lets events through, after its first 20 lines.
    QMetaObject::invokeMethod(e.get(), [&] { e->Clear(); }, Qt::QueuedConnection);
    e->Text(numberedLines(3000));
    // Clear leaves zero lines, not the one empty line an empty text gives, and the dropped load
    // sends no TextDone.
    EXPECT_EQ(e->ListCount(), 0);
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(e->State().Loading);
    // Both scroll bars must be enabled when the stopped load returns.
    EXPECT_TRUE(e->VScroll()->isEnabled());
    EXPECT_TRUE(e->HScrollBar()->isEnabled());

    // Cleared and given a new text meanwhile: the control ends with the new text alone, announced once.
    QMetaObject::invokeMethod(
        e.get(),
        [&] {
            e->Clear();
            e->Text(QStringLiteral("second\r\ntext\r\n"));
        },
        Qt::QueuedConnection);
    // The queued Clear and Text run inside this load; only the second text remains.
    e->Text(numberedLines(3000));
    EXPECT_EQ(e->Text(), QStringLiteral("second\r\ntext\r\n"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(e->State().Loading);
}

TEST(EditorWidget, ShownEmptyEditorHasOneLine)
{
    // Before it is shown an editor holds no lines and ListIndex is 0; showing it and running its
    // events creates one empty line and makes it current.
    ucEditor e;
    EXPECT_EQ(e.ListCount(), 0);
    EXPECT_EQ(e.ListIndex(), 0);
    e.resize(300, 200);
    e.show();
    QApplication::processEvents();
    EXPECT_EQ(e.ListCount(), 1);
    EXPECT_EQ(e.ListIndex(), 1);
}

TEST(EditorWidget, CharacterOffsets)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("abcd\r\nefgh\r\nij\r\n"));
    struct Case {
        qint32 offset;
        int line, col;
    };
    for (const Case &c : std::vector<Case>{{0, 1, 1}, {3, 1, 4}, {4, 1, 5}, {5, 1, 5}, {6, 2, 1}, {8, 2, 3},
                                           {12, 3, 1}, {14, 3, 3}, {15, 3, 3}, {999, 3, 3}}) {
        e->SelStart(c.offset);
        EXPECT_EQ(e->ListIndex(), c.line) << c.offset;
        EXPECT_EQ(e->State().CaretCol, c.col) << c.offset;
        // SelStart reads back as (line - 1) * 6 + col - 1: for offset 5 that gives 4, for 999 it
        // gives 14, so an offset inside a break or past the end does not come back as given.
        EXPECT_EQ(e->SelStart(), (c.line - 1) * 6 + c.col - 1) << c.offset;
    }
    EXPECT_EQ(e->CaretPos(), QStringLiteral("2"));
    qint32 pos = 0;
    // Set_CaretPos takes its argument by reference; both 0 and 1 read back as "0".
    e->Set_CaretPos(pos);
    EXPECT_EQ(e->CaretPos(), QStringLiteral("0"));
    pos = 1;
    e->Set_CaretPos(pos);
    EXPECT_EQ(e->CaretPos(), QStringLiteral("0"));
}

TEST(EditorWidget, SelectionTextAndLength)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("abcd\r\nefgh\r\nijkl\r\n"));
    auto &s = e->State();
    s.SelStartLine = 1, s.SelStartCol = 3, s.SelEndLine = 2, s.SelEndCol = 2;
    EXPECT_EQ(e->SelText(), QStringLiteral("cd\r\ne"));
    EXPECT_EQ(e->SelLength(), 5);
    EXPECT_EQ(e->Sel_Start(), 2);
    s.SelEndLine = 3, s.SelEndCol = 5;
    EXPECT_EQ(e->SelText(), QStringLiteral("cd\r\nefgh\r\nijkl"));
    EXPECT_EQ(e->SelLength(), 14);
    s.SelStartLine = s.SelEndLine = 2, s.SelStartCol = 2, s.SelEndCol = 4;
    EXPECT_EQ(e->SelText(), QStringLiteral("fg"));
    EXPECT_EQ(e->SelLength(), 2);
    // Without a character selection: the marked lines.
    e->ClearSelection();
    EXPECT_EQ(e->SelLength(), 0);
    markLines(*e, {1, 3});
    // Marked lines are joined with \r\n and no break after the last, yet SelLength stays 0, since
    // no character range is set.
    EXPECT_EQ(e->SelText(), QStringLiteral("abcd\r\nijkl"));
}

TEST(EditorWidget, MarkedLines)
{
    auto e = shownEditor(8);
    e->Text(numberedLines(10));
    qint32 b = -1, en = -1;
    QList<qint32> arr;
    // With nothing marked, ofSelection gives 0 as its start and getValue gives the current line's
    // text.
    e->ofSelection(b, en, arr);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e->getValue(), QStringLiteral("line 1"));

    markLines(*e, {4});
    // One marked line: start and end both hold its number and the list stays empty.
    e->ofSelection(b, en, arr);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(en, 4);
    EXPECT_TRUE(arr.isEmpty());

    markLines(*e, {2, 5, 9});
    e->Lines().setState(4, e->Lines().state(4) & ~LineMarkBit);
    e->ofSelection(b, en, arr);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(en, -9);
    ASSERT_EQ(arr.size(), 4);
    EXPECT_EQ(arr.mid(1), (QList<qint32>{2, 5, 9}));
    // getValue puts a \r\n after every marked line, the last one too, unlike SelText.
    EXPECT_EQ(e->getValue(), QStringLiteral("line 2\r\nline 5\r\nline 9\r\n"));

    // A character selection answers with its lines.
    auto &s = e->State();
    s.SelStartLine = 3, s.SelStartCol = 1, s.SelEndLine = 6, s.SelEndCol = 2;
    e->ofSelection(b, en, arr);
    EXPECT_EQ(b, 3);
    // The end stays positive here, although the range covers several lines.
    EXPECT_EQ(en, 6);

    // Toggling the current line's mark keeps the lexer state and drops higher bits.
    e->ClearSelection();
    e->SetStrPos(7);
    // kind() is the lexer part of the state, read before marking so that the final state can be
    // compared with it.
    const qint32 kind = e->Lines().kind(7);
    e->Painter().ToggleCurLineMark();
    EXPECT_TRUE(e->Lines().isMarked(7));
    // Bit 0x200000 is set by hand so the second toggle has a higher bit to remove besides the
    // mark.
    e->Lines().setState(7, e->Lines().state(7) | 0x200000);
    e->Painter().ToggleCurLineMark();
    EXPECT_EQ(e->Lines().state(7), kind);
}

TEST(EditorWidget, ReplaceItemQuickColoursInPlace)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    QSignalSpy change(e.get(), &ucEditor::Change);
    // With true the new text is coloured at once: "select" gets ClassMark(1) and EndMark in the
    // stored line.
    e->ReplaceItem(2, QStringLiteral("select x"), true);
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("one"), QStringLiteral("select x"), QStringLiteral("three")}));
    EXPECT_EQ(e->Lines().text(2), ClassMark(1) + QStringLiteral("select") + EndMark() + QStringLiteral(" x"));
    // One Change per replacement; afterwards no selection remains, ReplaceLine is back to 0 and
    // the line count is unchanged.
    EXPECT_EQ(change.count(), 1);
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(e->State().ReplaceLine, 0);
    EXPECT_EQ(e->ListCount(), 3);
    // Outside the lines nothing happens.
    e->ReplaceItem(0, QStringLiteral("x"), true);
    e->ReplaceItem(4, QStringLiteral("x"), true);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(e->ListCount(), 3);
}

TEST(EditorWidget, ReplacedLineStartsInItsOwnState)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("a /* open\r\nstill comment\r\nb */ select\r\n"));
    EXPECT_EQ(e->Lines().kind(2), 39);
    // A marked line inside the comment is still coloured as comment text when replaced.
    markLines(*e, {2});
    e->ReplaceItem(2, QStringLiteral("select in comment"), true);
    // The stored text has no marks at all, and the mark bit set before the replacement is still
    // there.
    EXPECT_EQ(e->Lines().text(2), QStringLiteral("select in comment"));
    EXPECT_TRUE(e->Lines().isMarked(2));
}

TEST(EditorWidget, RefreshRecoloursEveryLine)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("x := 1;\r\n'open\r\nclose' select\r\n"));
    // Without bOra, ":=" and ";" get no colour mark; with bOra and a Refresh, each is wrapped in
    // ClassMark(2) and EndMark.
    EXPECT_FALSE(e->Lines().text(1).contains(ClassMark(2) + QStringLiteral(":=")));
    EXPECT_EQ(e->Lines().kind(3), 36);
    e->bOra = true;
    e->Refresh();
    EXPECT_EQ(e->Lines().text(1), QStringLiteral("x ") + ClassMark(2) + QStringLiteral(":=") + EndMark() +
                                      QStringLiteral(" 1") + ClassMark(2) + QStringLiteral(";") + EndMark());
    EXPECT_EQ(e->Lines().kind(3), 36);
    // noColor: the apostrophe now comments the rest of the line, so no string carries over.
    e->noColor = true;
    e->Refresh();
    // 33 is the kind of a line with nothing carried over from above.
    EXPECT_EQ(e->Lines().kind(3), 33);
    EXPECT_TRUE(e->Lines().text(2).startsWith(ClassMark(4)));
}

TEST(EditorWidget, LineTextForAnalysisAndSkippedComments)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("SELECT name, x FROM t\r\nselect distinct a into #t -- note\r\n/* c\r\nc */ x /* y */\r\n"
                           "a,b SELECT c\r\n\tselect\tq\r\n"));
    EXPECT_EQ(e->GetLineText(1, true), QStringLiteral("SELECT=name, x FROM t"));
    EXPECT_EQ(e->GetLineText(2, true), QStringLiteral("select=distinct=a into=#t -- note"));
    EXPECT_EQ(e->GetLineText(5, true), QStringLiteral("a,b SELECT c"));
    EXPECT_EQ(e->GetLineText(6, true), QStringLiteral(" select=q"));
    EXPECT_EQ(e->GetLineText(6, false), QStringLiteral("\tselect\tq"));
    EXPECT_EQ(e->GetLineText(0, false), QString());
    e->State().FindSkipComments = 1;
    EXPECT_EQ(e->GetLineText(2, false), QStringLiteral("select distinct a into #t "));
    EXPECT_EQ(e->GetLineText(3, false), QString());
    EXPECT_EQ(e->GetLineText(4, false), QStringLiteral("*/ x "));
    e->State().FindSkipComments = 0;
    EXPECT_EQ(e->GetLineKind(4), 39);
}

TEST(EditorWidget, AddSpacesAndAddItem)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("  abc  \r\nx\r\n"));
    e->AddSpaces(1, QStringLiteral("    four"));
    EXPECT_EQ(e->List(1), QStringLiteral("    abc"));
    e->AddSpaces(9, QStringLiteral("  x"));
    // AddItem appends the line and colours it, so "from" is wrapped in ClassMark(1).
    e->AddItem(QStringLiteral("from y"));
    EXPECT_EQ(e->ListCount(), 3);
    EXPECT_TRUE(e->Lines().text(3).startsWith(ClassMark(1)));
}

TEST(EditorWidget, ScrollRangesFollowTheLines)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("a\r\nb\r\n"));
    // The horizontal maximum is 120 with one-letter lines and 340 once a 300-character line is
    // added; steps stay 1 and 4.
    EXPECT_EQ(e->HScrollBar()->maximum(), 120);
    e->AddStr(QString(300, QLatin1Char('x')));
    EXPECT_EQ(e->HScrollBar()->maximum(), 340);
    EXPECT_EQ(e->HScrollBar()->singleStep(), 1);
    EXPECT_EQ(e->HScrollBar()->pageStep(), 4);
    EXPECT_EQ(e->VScroll()->maximum(), 3);

    e->Text(numberedLines(33000, QStringLiteral("x")));
    EXPECT_EQ(e->ListCount(), 33000);
    // The vertical range is capped at 32767, the largest signed 16-bit value, so 33000 lines, and
    // one more, still give 32767.
    EXPECT_EQ(e->VScroll()->maximum(), 32767);
    e->AddStr(QStringLiteral("one more"));
    EXPECT_EQ(e->VScroll()->maximum(), 32767);
}

TEST(EditorWidget, ClipboardScriptPath)
{
    QClipboard *cb = QGuiApplication::clipboard();
    // After the "Read_KVScript:" prefix each doubled backslash is halved; a text without the
    // prefix gives an empty path.
    cb->setText(QStringLiteral("Read_KVScript:C:\\\\Scripts\\\\a.kvz"));
    EXPECT_EQ(ucEditor::GetClipboardScriptPath(), QStringLiteral("C:\\Scripts\\a.kvz"));
    cb->setText(QStringLiteral("something else"));
    EXPECT_EQ(ucEditor::GetClipboardScriptPath(), QString());
}

TEST(EditorWidget, EndPictureFromThePicturesFolder)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    // SetPicture looks the picture up by its bare name in the Pictures folder under the program
    // folder, so it is written there first.
    const QString path = ProgramFolder::file(QStringLiteral("\\Pictures\\end.png"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(img.save(path));

    auto e = shownEditor(10);
    // A file name and two numbers in parentheses: the numbers become PictureWidth and
    // PictureHeight, and img2Tag goes to "1".
    QString arg = QStringLiteral("end.png (2, 1.5)");
    e->SetPicture(arg);
    EXPECT_EQ(e->Surfaces().img2Tag, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(e->State().PictureWidth, 2.0f);
    EXPECT_FLOAT_EQ(e->State().PictureHeight, 1.5f);
    // While the mark stays, a second call does nothing.
    QString other = QStringLiteral("missing.png (3, 3)");
    e->SetPicture(other);
    EXPECT_FLOAT_EQ(e->State().PictureWidth, 2.0f);

    e->Text(QStringLiteral("a\r\nb\r\nc\r\n"));
    const auto &sf = e->Surfaces();
    // Loading a text draws the picture: img2Tag becomes "2", the width is the surface width over
    // the first number and the height the surface width over the second, centred across the
    // surface.
    EXPECT_EQ(sf.img2Tag, QStringLiteral("2"));
    const double w = e->Surface()->ScaleWidth();
    EXPECT_DOUBLE_EQ(sf.img2W, w / 2);
    EXPECT_DOUBLE_EQ(sf.img2H, w / 1.5);
    EXPECT_DOUBLE_EQ(e->State().EndPicX, (w - sf.img2W) / 2);
    // A pixel 150 twips inside the picture's corner reads 0xFF0000 for the blue fill, so
    // forms::Color keeps blue in its highest byte.
    EXPECT_EQ(pixel(e->Surface(), e->State().EndPicX + 150, e->State().EndPicY + 150), 0xFF0000u);

    // Malformed arguments leave it alone.
    ucEditor f;
    // Each is rejected: no file name, an unclosed parenthesis, no numbers, and a first number of
    // 0.5.
    for (QString bad : {QStringLiteral("(1,2)"), QStringLiteral("end.png (1,2"), QStringLiteral("end.png ()"),
                        QStringLiteral("end.png (0.5, 2)")}) {
        f.SetPicture(bad);
        EXPECT_EQ(f.Surfaces().img2Tag, QStringLiteral("0")) << bad.toStdString();
    }
}

TEST(EditorWidget, PropertiesAndFont)
{
    ucEditor e;
    const QVariantMap defaults = e.WriteProperties();
    EXPECT_EQ(defaults.value(QStringLiteral("BackColor")).toUInt(), 0x8000000Fu);
    QSignalSpy changed(&e, &ucEditor::PropertyChanged);
    e.BackColor(0x00FF00);
    EXPECT_EQ(e.BackColor(), 0x00FF00u);
    e.HScroll(false);
    EXPECT_FALSE(e.HScrollBar()->isEnabled());
    // Each setter sends PropertyChanged once, with the property's name as its first argument, in
    // the order of the calls.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("BackColor"));
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("HScroll"));

    // ReadProperties takes a map from names to values; the FontSize it sets is kept when the
    // family changes afterwards.
    e.ReadProperties({{QStringLiteral("BackColor"), 0x123456u}, {QStringLiteral("FontSize"), 16}});
    EXPECT_EQ(e.BackColor(), 0x123456u);
    EXPECT_EQ(e.FontSize(), 16);
    e.FontName(QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(e.FontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(e.FontSize(), 16);
    // LineHeight follows the font: after the change it equals the surface's height of "A".
    EXPECT_DOUBLE_EQ(e.State().LineHeight, e.Surface()->TextHeight(QStringLiteral("A")));
}

// A family the machine lacks is not left to the font configuration (which may pick a thin face): the editor draws
// in the system's fixed-width font instead; a family that is present, or that the application substitutes, stands.
TEST(EditorWidget, MissingFontFallsBackToTheSystemFixedFont)
{
    const QString missing = QStringLiteral("No Such Family Qx7");
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    ucEditor e;
    e.FontSize(12);
    e.FontName(missing);
    EXPECT_NE(e.FontName(), missing);
    EXPECT_TRUE(QFontDatabase::hasFamily(e.FontName())) << e.FontName().toStdString();
    EXPECT_TRUE(QFontInfo(e.Surface()->SurfaceFont()).fixedPitch()) << e.FontName().toStdString();
    const QFontInfo fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The family is compared only when the system's fixed font really is fixed-pitch.
    if (fixed.fixedPitch())
        EXPECT_EQ(e.FontName(), fixed.family());
    EXPECT_EQ(e.FontSize(), 12) << "the size is kept";

    e.FontName(testsupport::pinnedMonoFamily());
    EXPECT_EQ(e.FontName(), testsupport::pinnedMonoFamily());
    // The default "Courier New" of a new editor: the test main substitutes the pinned family for it.
    EXPECT_EQ(ucEditor().FontName(), testsupport::pinnedMonoFamily());
    const QString standIn = QStringLiteral("Stand In Family Qx8");
    QFont::insertSubstitution(standIn, testsupport::pinnedMonoFamily());
    // A substituted family resolves to its substitute, and FontName reports the substitute's name;
    // the substitution is removed so later tests do not see it.
    e.FontName(standIn);
    EXPECT_EQ(e.FontName(), testsupport::pinnedMonoFamily());
    QFont::removeSubstitutions(standIn);
}

TEST(EditorWidget, UnhandledKeysGoToTheHost)
{
    auto e = shownEditor(6);
    int code = 0, shift = -1;
    QObject::connect(e.get(), &ucEditor::KeyDown, [&](int &k, int &s) {
        code = k;
        shift = s;
    });
    // theKey passes an unhandled key to KeyDown with its values unchanged; a real F8 press on the
    // surface arrives as 119, shift 0, in the Windows virtual-key numbering where F5 is 116.
    int k = 116, s = 2; // Ctrl+F5
    e->theKey(k, s);
    EXPECT_EQ(code, 116);
    EXPECT_EQ(shift, 2);
    QTest::keyClick(e->Surface(), Qt::Key_F8);
    EXPECT_EQ(code, 119);
    EXPECT_EQ(shift, 0);
}

TEST(EditorWidget, BuildsDifferInRulesAndSchemes)
{
    ucEditor lib(ControlBuild::CommandLibrary);
    lib.resize(400, 200);
    lib.Text(QStringLiteral("a=b print x\r\n"));
    // The CommandLibrary build does not colour this line: its stored text has no marks.
    EXPECT_EQ(lib.Lines().text(1), QStringLiteral("a=b print x"));
    lib.FontSize(14);
    EXPECT_EQ(lib.Surfaces().pic3Tag, QStringLiteral("0")); // no textured mode
    bool refresh = false;
    // ColorSchema takes its flag by reference; scheme 2 in this build gives 0x353535 to
    // BackColors[1] and to the current line's background.
    lib.ColorSchema(2, refresh);
    EXPECT_EQ(lib.State().BackColors[1], 0x353535u);
    EXPECT_EQ(lib.State().CurLineBack, 0x353535u);

    ucEditor viewer(ControlBuild::HelpViewer);
    viewer.bOra = true; // the help viewer has no Oracle mode
    viewer.Text(QStringLiteral("$set x=1;\r\n"));
    // The HelpViewer build stores the $set directive in upper case, as the text shows once the
    // marks are stripped.
    EXPECT_EQ(StripMarks(viewer.Lines().text(1)), QStringLiteral("$SET x=1;"));
    viewer.ColorSchema(2, refresh);
    EXPECT_EQ(viewer.State().BackColors[0], 0xFFFFFFu);
}

TEST(EditorLineStore, PrimitivesSignalWhatChanged)
{
    LineStore s;
    QStringList log;
    // Every signal is logged as it arrives, so the final list shows which primitives signal and in
    // what order.
    QObject::connect(&s, &LineStore::linesInserted, [&](int f, int n) { log << QStringLiteral("ins %1 %2").arg(f).arg(n); });
    QObject::connect(&s, &LineStore::linesRemoved, [&](int f, int n) { log << QStringLiteral("rem %1 %2").arg(f).arg(n); });
    QObject::connect(&s, &LineStore::textChanged, [&](int l) { log << QStringLiteral("text %1").arg(l); });
    QObject::connect(&s, &LineStore::stateChanged, [&](int l) { log << QStringLiteral("state %1").arg(l); });
    QObject::connect(&s, &LineStore::cleared, [&] { log << QStringLiteral("clear"); });

    s.append(QStringLiteral("a"), 33);
    s.append(QStringLiteral("d"), 39);
    s.insertLines(1, {QStringLiteral("b"), QStringLiteral("c")}, {36});
    EXPECT_EQ(s.count(), 4);
    EXPECT_EQ(s.text(3), QStringLiteral("c"));
    EXPECT_EQ(s.state(2), 36);
    EXPECT_EQ(s.state(3), 0);
    EXPECT_EQ(s.state(4), 39);
    s.setText(4, QStringLiteral("D"));
    // With 0x100000 set, isMarked is true and kind() still gives 33, so kind() leaves that bit
    // out.
    s.setState(1, 0x100000 | 33);
    EXPECT_TRUE(s.isMarked(1));
    EXPECT_EQ(s.kind(1), 33);
    s.removeLines(2, 5); // cut at the end
    EXPECT_EQ(s.count(), 1);
    // Outside the lines nothing changes and nothing is signalled.
    s.setText(7, QStringLiteral("x"));
    s.setState(0, 1);
    s.removeLines(3, 1);
    s.insertLines(5, {QStringLiteral("x")});
    EXPECT_EQ(s.text(0), QString());
    s.clear();
    EXPECT_EQ(s.count(), 0);
    // Seven entries: the calls outside the lines add none, and clear sends only "clear".
    EXPECT_EQ(log, (QStringList{QStringLiteral("ins 1 1"), QStringLiteral("ins 2 1"), QStringLiteral("ins 2 2"),
                                QStringLiteral("text 4"), QStringLiteral("state 1"), QStringLiteral("rem 2 3"),
                                QStringLiteral("clear")}));
    // Hidden lines: 597 up to 0x40000.
    s.append(QString(), 596);
    s.append(QString(), 597);
    s.append(QString(), 0x3FFFF);
    s.append(QString(), 0x40000);
    // Of 596, 597, 0x3FFFF and 0x40000, only the middle two are hidden, so the range includes both
    // of its ends; the 0x300 that hide() in the scroll tests sets falls inside it.
    EXPECT_FALSE(s.isHidden(1));
    EXPECT_TRUE(s.isHidden(2));
    EXPECT_TRUE(s.isHidden(3));
    EXPECT_FALSE(s.isHidden(4));
}
