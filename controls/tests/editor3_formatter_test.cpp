// The SQL formatter: its line rules as a pure routine, and "Format Code", "Comment selected lines" and "Uncomment
// selected lines" on a real control whose parent answers GetColors.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/SqlFormatter.h"
#include "controls/tests/editor_test_support.h"
#include "platform/modal/Modal.h"

#include <QAction>
#include <QSignalSpy>

using namespace edtest;
using namespace editor;

namespace {

// Line separator for joined. Every stored line, the last one included, ends with it.
const QString CrLf = QStringLiteral("\r\n");

// The parent the editor asks for its block values by name.
class ColourHost : public QWidget {
    Q_OBJECT
public:
    // Returned unchanged to the editor each time it asks. Format Code reads its block values from
    // it.
    QString colors;
    // Counts the GetColors calls, so a test can tell whether a command got far enough to ask the
    // host.
    int asked = 0;
    Q_INVOKABLE QString GetColors()
    {
        ++asked;
        return colors;
    }
};

// Puts a bar after every number, so that BlockValues, which stops when no bar is left, reads them
// all. For example {34, 35} becomes "34|35|".
QString values(std::initializer_list<int> v)
{
    QString s;
    for (int x : v)
        s += QString::number(x) + QLatin1Char('|');
    return s;
}

// Ends every line, including the last, with CrLf, as the editor's Text expects here.
QString joined(const QStringList &lines)
{
    return lines.join(CrLf) + CrLf;
}

// The editor is created with host as its Qt parent, so the host deletes any editor still alive.
// The loops delete e themselves to start each case fresh. script supplies message-box answers and
// records each box shown.
class EditorFormatter : public ::testing::Test {
protected:
    ColourHost host;
    ucEditor *e = nullptr;
    modal::ScopedScript script;

    // colors is set before the text is loaded. The build picks the variant of the control under
    // test.
    void open(const QStringList &lines, const QString &colors, ControlBuild build = ControlBuild::Workbench)
    {
        e = new ucEditor(build, &host);
        host.colors = colors;
        host.resize(640, 400);
        e->resize(640, 400);
        host.show();
        QApplication::processEvents();
        e->Text(joined(lines));
    }
    // Runs "Format Code" answering the blanks question.
    void format(bool blanks)
    {
        // The answer has to be queued before the trigger because the question is asked while the
        // command runs. Yes gives blanks; No gives tabs, as the tab case shows.
        script->msgBoxAnswers.push_back(blanks ? modal::vbYes : modal::vbNo);
        e->Menu().item(QStringLiteral("mnuFormat"))->trigger();
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Line rules

TEST(SqlFormatterRules, CommentAndUncommentOfStoredLines)
{
    // The "--" goes in front of the leading blanks, so "  x" becomes "--  x".
    EXPECT_EQ(CommentStoredLine(QStringLiteral("  x")), QStringLiteral("--  x"));
    // A stored comment line keeps its blanks and marks. Uncommenting removes only the first "--",
    // leaving " a -- b".
    QString c = QStringLiteral("  ") + ClassMark(4) + QStringLiteral("-- a -- b") + EndMark();
    EXPECT_TRUE(UncommentStoredLine(c));
    EXPECT_EQ(c, QStringLiteral("  ") + ClassMark(4) + QStringLiteral(" a -- b") + EndMark());
    // Code, and a comment after code, stay.
    for (QString s : {QStringLiteral("select 1 ") + ClassMark(4) + QStringLiteral("-- x") + EndMark(), QString()}) {
        const QString before = s;
        EXPECT_FALSE(UncommentStoredLine(s));
        EXPECT_EQ(s, before);
    }
}

TEST(SqlFormatterRules, BlockValuesAreReadFromTheFrontUntilNoBarIsLeft)
{
    // Values are read from the front. Each read needs a bar after the value.
    BlockValues v(QStringLiteral("35|x|36"));
    int n = 0;
    ASSERT_TRUE(v.next(n));
    EXPECT_EQ(n, 35);
    ASSERT_TRUE(v.next(n));
    EXPECT_EQ(n, 0); // not a number: read as 0
    EXPECT_FALSE(v.next(n)); // "36" has no "|"
}

// ---------------------------------------------------------------------------------------------------------------
// Format Code on the control

TEST_F(EditorFormatter, IndentsByDepthAndContinuation)
{
    // depth gives one block value per input line, in order, and is turned into the host's colors
    // string by values.
    struct Case {
        const char *what;
        QStringList in;
        std::initializer_list<int> depth;
        bool blanks;
        QStringList out;
    };
    // In the first case SELECT and FROM at value 34 get four blanks. The list lines after "SELECT
    // a," get eight, because the line before each ends in a comma. The second case shows that a
    // leading comma does the same.
    const Case cases[] = {
        {"a column list one per line",
         {QStringLiteral("SELECT a,"), QStringLiteral("b,"), QStringLiteral("c"), QStringLiteral("FROM t")},
         {34, 34, 34, 34},
         true,
         {QStringLiteral("    SELECT a,"), QStringLiteral("        b,"), QStringLiteral("        c"),
          QStringLiteral("    FROM t")}},
        {"a list line starting with a comma",
         {QStringLiteral("SELECT a"), QStringLiteral(", b"), QStringLiteral("FROM t")},
         {34, 34, 34},
         true,
         {QStringLiteral("    SELECT a"), QStringLiteral("        , b"), QStringLiteral("    FROM t")}},
        {"ORDER BY after WHERE gets nothing extra",
         {QStringLiteral("SELECT a FROM t"), QStringLiteral("WHERE x = 1"), QStringLiteral("ORDER BY a")},
         {34, 34, 34},
         true,
         {QStringLiteral("    SELECT a FROM t"), QStringLiteral("    WHERE x = 1"), QStringLiteral("    ORDER BY a")}},
        {"a condition after WHERE, and after a line ending in AND",
         {QStringLiteral("SELECT a FROM t"), QStringLiteral("WHERE"), QStringLiteral("x = 1 AND"),
          QStringLiteral("y = 2")},
         {34, 34, 34, 34},
         true,
         {QStringLiteral("    SELECT a FROM t"), QStringLiteral("    WHERE"), QStringLiteral("        x = 1 AND"),
          QStringLiteral("        y = 2")}},
        {"AND, OR and JOIN lines continue",
         {QStringLiteral("FROM t"), QStringLiteral("INNER JOIN u ON 1 = 1"), QStringLiteral("and z = 3"),
          QStringLiteral("or z = 4")},
         {35, 35, 35, 35},
         true,
         {QStringLiteral("      FROM t"), QStringLiteral("          INNER JOIN u ON 1 = 1"),
          QStringLiteral("          and z = 3"), QStringLiteral("          or z = 4")}},
        {"END one level less",
         {QStringLiteral("BEGIN"), QStringLiteral("PRINT 1"), QStringLiteral("END")},
         {35, 36, 35},
         true,
         {QStringLiteral("      BEGIN"), QString(12, QLatin1Char(' ')) + QStringLiteral("PRINT 1"),
          QStringLiteral("    END")}},
        {"Tabs: one a level; 34 gives four blanks, lower values nothing",
         {QStringLiteral("  PRINT 1"), QStringLiteral("\tPRINT 2"), QStringLiteral("PRINT 3")},
         {36, 34, 33},
         false,
         {QStringLiteral("\t\tPRINT 1"), QStringLiteral("    PRINT 2"), QStringLiteral("PRINT 3")}},
        {"comments and labels keep their place",
         {QStringLiteral("  -- note"), QStringLiteral(" lbl:"), QStringLiteral("PRINT 1")},
         {36, 36, 34},
         true,
         {QStringLiteral("  -- note"), QStringLiteral(" lbl:"), QStringLiteral("    PRINT 1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new editor under the same host. It is deleted at the end of the loop
        // body.
        open(c.in, values(c.depth));
        format(c.blanks);
        EXPECT_EQ(linesOf(*e), c.out);
        delete e;
    }
}

TEST_F(EditorFormatter, AsksOnceAndReportsTheChange)
{
    open({QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}, values({35, 35}));
    // Counts the Change signals sent while formatting.
    QSignalSpy changed(e, &ucEditor::Change);
    format(true);
    // The host is read once for the whole text, and exactly one Yes/No question is asked.
    EXPECT_EQ(host.asked, 1);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Do you want to use \" \" symbol?"));
    // Masking with 7 keeps only the button bits of the flags.
    EXPECT_EQ(script->records.back().buttons & 7, modal::vbYesNo);
    EXPECT_EQ(changed.count(), 1);
    // After formatting the caret is expected at column 1.
    EXPECT_EQ(e->State().CaretCol, 1);
}

TEST_F(EditorFormatter, StopsWhereTheBlockValuesRunOut)
{
    open({QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2"), QStringLiteral("PRINT 3")}, QStringLiteral("35|35|35"));
    format(true);
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("      PRINT 1"), QStringLiteral("      PRINT 2"),
                                        QStringLiteral("PRINT 3")}));
}

TEST_F(EditorFormatter, WithoutTheHostMemberNothingChangesAndNothingIsAsked)
{
    // This editor is not created under the fixture's ColourHost. The test expects neither a change
    // to the text nor a message box.
    auto lone = shownEditor(6);
    lone->Text(joined({QStringLiteral("  PRINT 1"), QStringLiteral("PRINT 2")}));
    lone->Menu().item(QStringLiteral("mnuFormat"))->trigger();
    EXPECT_EQ(linesOf(*lone), (QStringList{QStringLiteral("  PRINT 1"), QStringLiteral("PRINT 2")}));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(EditorFormatter, ASelectionIsLeftAloneAndDropped)
{
    open({QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}, values({36, 36}));
    // With a selection present, formatting only drops the selection. The host is never asked.
    select(*e, 1, 2, 2, 3);
    format(true);
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}));
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(host.asked, 0);
}

TEST_F(EditorFormatter, OneLineIsNotFormattedNorCommented)
{
    open({QStringLiteral("PRINT 1")}, values({36}));
    // Even with the single line marked, neither Format Code nor Comment changes a one-line text,
    // and the host is not read.
    e->Lines().setState(1, e->Lines().state(1) | LineMarkBit);
    format(true);
    e->Menu().item(QStringLiteral("mnuComnt"))->trigger();
    EXPECT_EQ(linesOf(*e), QStringList{QStringLiteral("PRINT 1")});
    EXPECT_EQ(host.asked, 0);
}

TEST_F(EditorFormatter, FormattingClearsTheUndoHistory)
{
    open({QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}, values({35, 35}));
    caretTo(*e, 2, 1);
    int key = 'x';
    // Typing one character puts a step in the undo log, so the check after formatting is
    // meaningful.
    e->TypeChar(key);
    ASSERT_TRUE(e->Core().Log().canUndo());
    format(true);
    EXPECT_FALSE(e->Core().Log().canUndo());
}

TEST_F(EditorFormatter, KeyCodeOneOfPicKeyDownFormats)
{
    open({QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}, values({35, 35}));
    script->msgBoxAnswers.push_back(modal::vbYes);
    // The answer is queued first, because key code 1 through PicKeyDown runs the same Format Code,
    // question included.
    int key = 1;
    e->PicKeyDown(key, 0);
    EXPECT_EQ(e->List(1), QStringLiteral("      PRINT 1"));
}

TEST_F(EditorFormatter, CommentAndUncommentMarkedOrSelectedLines)
{
    open({QStringLiteral("PRINT 1"), QStringLiteral("  PRINT 2"), QStringLiteral("PRINT 3")}, QString());
    e->Lines().setState(2, e->Lines().state(2) | LineMarkBit);
    e->Lines().setState(3, e->Lines().state(3) | LineMarkBit);
    e->Menu().item(QStringLiteral("mnuComnt"))->trigger();
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("PRINT 1"), QStringLiteral("--  PRINT 2"),
                                        QStringLiteral("--PRINT 3")}));
    // The lines are coloured as comments again.
    EXPECT_TRUE(e->Lines().text(3).startsWith(ClassMark(4)));
    // A selection chooses the lines instead of the marks.
    select(*e, 1, 2, 2, 1);
    e->Menu().item(QStringLiteral("mnuUncomnt"))->trigger();
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("PRINT 1"), QStringLiteral("  PRINT 2"),
                                        QStringLiteral("--PRINT 3")}));
    EXPECT_FALSE(e->State().hasSelection());
}

TEST_F(EditorFormatter, OtherBuilds)
{
    // The help viewer formats without the rules after WHERE and after a line ending in AND. Its colouring knows
    // no SQL: the WHERE line is stored coloured as the workbench would store it.
    const QString where = ClassMark(1) + QStringLiteral("WHERE") + EndMark();
    for (const ControlBuild b : {ControlBuild::Workbench, ControlBuild::HelpViewer}) {
        open({QStringLiteral("WHERE"), QStringLiteral("x = 1")}, values({34, 34}), b);
        e->Lines().setText(1, where);
        format(true);
        // The workbench indents the condition to eight blanks, the help viewer to four.
        const QString condition = b == ControlBuild::Workbench ? QStringLiteral("        x = 1") : QStringLiteral("    x = 1");
        EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("    WHERE"), condition}));
        delete e;
    }
    // The command library only comments.
    open({QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}, values({36, 36}), ControlBuild::CommandLibrary);
    e->Menu().item(QStringLiteral("mnuFormat"))->trigger();
    EXPECT_EQ(linesOf(*e), (QStringList{QStringLiteral("PRINT 1"), QStringLiteral("PRINT 2")}));
    select(*e, 1, 1, 1, 3);
    e->Menu().item(QStringLiteral("mnuComnt"))->trigger();
    EXPECT_EQ(e->List(1), QStringLiteral("--PRINT 1"));
}

#include "editor3_formatter_test.moc"
