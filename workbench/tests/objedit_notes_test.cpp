// The word at the editor's caret, and F8 in the object editor: the notes window opens with that word as the new
// note, and a picked note is typed in at the caret.
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmNotes.h"
#include "workbench/objedit/CaretWord.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// The tests pass line numbers starting at 1 and the caret as a column starting at 0. In "select *
// from dbo.Orders", caret 10 lies inside "from" (columns 9–12). Caret 13 is right after it and
// still gives "from". Caret 8 lies between "*" and a blank and gives nothing. A selection of two
// or more characters is trimmed and wins; a one-character selection is ignored. afterLt takes the
// word after the nearest "<", looking back across earlier lines, and falls back to the caret's
// word when there is none.
TEST(CaretWord, TheWordAtTheCaretOrAfterTheNearestLessThan)
{
    struct Case {
        const char *name;
        QStringList lines;
        int line;
        int caret;
        QString selection;
        bool oracleDots;
        bool afterLt;
        bool oracle;
        QString word;
    };
    const QStringList code{QStringLiteral("select * from dbo.Orders"), QStringLiteral("where <Status> = 1")};
    const QList<Case> cases{
        {"inside a word", code, 1, 10, QString(), false, false, false, QStringLiteral("from")},
        {"right after a word", code, 1, 13, QString(), false, false, false, QStringLiteral("from")},
        {"owner.name splits at the dot", code, 1, 20, QString(), true, false, false, QStringLiteral("Orders")},
        {"Oracle dots keep the name whole", code, 1, 20, QString(), true, false, true, QStringLiteral("dbo.Orders")},
        {"dots split without the rule", code, 1, 20, QString(), false, false, true, QStringLiteral("Orders")},
        {"between two separators", code, 1, 8, QString(), false, false, false, QString()},
        {"start of the line", code, 1, 0, QString(), false, false, false, QStringLiteral("select")},
        {"selection of 2 or more", code, 1, 3, QStringLiteral(" ab "), false, false, false, QStringLiteral("ab")},
        {"selection of 1 is ignored", code, 1, 3, QStringLiteral("e"), false, false, false, QStringLiteral("select")},
        {"after < on the line", code, 2, 17, QString(), false, true, false, QStringLiteral("Status")},
        {"after < on an earlier line", {QStringLiteral("<Table x"), QStringLiteral("plain words")}, 2, 3, QString(),
         false, true, false, QStringLiteral("Table")},
        {"no < anywhere: the caret's word",
         {QStringLiteral("one two"), QStringLiteral("three")}, 2, 2, QString(), false, true, false, QStringLiteral("three")},
        {"empty line", {QString()}, 1, 0, QString(), false, false, false, QString()},
        {"Cyrillic and emoji", {QStringLiteral("где 😀слово, x")}, 1, 7, QString(), false, false, false,
         QStringLiteral("😀слово")},
    };
    for (const Case &c : cases) {
        objedit::CaretSpot spot;
        spot.selection = c.selection;
        spot.line = c.line;
        spot.caret = c.caret;
        // Maps line i to list entry i - 1; value() gives an empty string for a line that does not
        // exist.
        spot.lineText = [&c](int i) { return c.lines.value(i - 1); };
        EXPECT_EQ(objedit::CaretWord(spot, c.oracleDots, c.afterLt, c.oracle), c.word) << c.name;
    }
}

TEST(CaretWord, ALongLineWithoutSeparatorsIsOneWord)
{
    const QString line(100000, QLatin1Char('x'));
    objedit::CaretSpot spot;
    spot.line = 1;
    spot.caret = 50000;
    spot.lineText = [&line](int) { return line; };
    EXPECT_EQ(objedit::CaretWord(spot, false, false, false).size(), 100000);
    // No "<" in 2000 lines above: the search ends at the first line.
    spot.line = 2000;
    spot.caret = 3;
    spot.lineText = [](int) { return QStringLiteral("abc def"); };
    // Caret 3 is right after "abc" in "abc def", so the fallback word is "abc".
    EXPECT_EQ(objedit::CaretWord(spot, false, true, false), QStringLiteral("abc"));
}

// In the same spots as the editor, the grid variant finds a word only at or after the caret. At
// caret 13, right after "from", and at caret 24, the end of the line, it finds nothing. The grid
// call passes true as the third argument and the editor call passes false.
TEST(CaretWord, GridTwinFindsOnlyAWordAtOrAfterTheCaret)
{
    struct Case {
        const char *name;
        QString line;
        int caret;
        QString selection;
        bool oracleDots, oracle;
        QString editorWord, gridWord;
    };
    const QString code = QStringLiteral("select * from dbo.Orders");
    const QList<Case> cases{
        {"inside a word", code, 10, QString(), false, false, QStringLiteral("from"), QStringLiteral("from")},
        {"right before a word", code, 9, QString(), false, false, QStringLiteral("from"), QStringLiteral("from")},
        {"right after a word", code, 13, QString(), false, false, QStringLiteral("from"), QString()},
        {"at the end of the line", code, 24, QString(), false, false, QStringLiteral("Orders"), QString()},
        {"owner.name", code, 18, QString(), true, false, QStringLiteral("Orders"), QStringLiteral("Orders")},
        {"owner.name on Oracle", code, 18, QString(), true, true, QStringLiteral("dbo.Orders"), QStringLiteral("dbo.Orders")},
        // a tab after the caret is no separator for the grid's first test, but ends the word in its scans
        {"tab after the caret", QStringLiteral("ab\tcd"), 2, QString(), false, false, QStringLiteral("ab"), QStringLiteral("ab")},
        {"selection of 2", code, 1, QStringLiteral("ct"), false, false, QStringLiteral("ct"), QStringLiteral("ct")},
        {"selection of 1", code, 1, QStringLiteral("e"), false, false, QStringLiteral("select"), QStringLiteral("select")},
        {"empty line", QString(), 0, QString(), false, false, QString(), QString()},
    };
    for (const Case &c : cases) {
        objedit::CaretSpot spot;
        spot.selection = c.selection;
        spot.line = 1;
        spot.caret = c.caret;
        // Every case is a single line, so the lambda ignores the line number.
        spot.lineText = [&c](int) { return c.line; };
        EXPECT_EQ(objedit::CaretWord(spot, c.oracleDots, false, c.oracle), c.editorWord) << c.name;
        EXPECT_EQ(objedit::CaretWord(spot, c.oracleDots, true, c.oracle, objedit::CaretWordVariant::Grid), c.gridWord)
            << c.name;
    }
}

// Shared state, including NotesText, is reset before and after each test. script supplies the
// onForm callback and the form count used below.
class EditorNotes : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    modal::ScopedScript script;
};

TEST_F(EditorNotes, F8OpensTheNotesWithTheCaretWordAndTypesInThePickedNote)
{
    ucEdit pane;
    pane.resize(700, 400);
    // The pane is sized and shown so that its surface can take focus and receive the key clicks.
    pane.show();
    ucEditor *ed = pane.txtEdit();
    ed->Text(QStringLiteral("select * from Orders"));
    QWidget *surface = ed->Surface();
    surface->setFocus();
    // End puts the caret at column 20, right after "Orders", which becomes the caret word.
    QTest::keyClick(surface, Qt::Key_End);
    // Notes are separated by "\r\n"; the list offers them in this order, and the first one is the
    // note Enter picks.
    NotesText = QStringLiteral("where OrderID = 1\r\nSet NoCount On");

    // The word becomes the proposed note; Enter picks the newest note, which is typed in at the caret.
    QString proposed;
    QStringList offered;
    // The callback receives the notes form. Showing it and processing events fills the form before
    // its new-note field and list are read.
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmNotes *>(w);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        w->show();
        QApplication::processEvents();
        proposed = f->txtNew->text();
        for (int i = 0; i < f->List1->count(); ++i)
            offered << f->List1->item(i)->text();
        f->List1->setFocus();
        // Enter on the list picks the current item, the first note, and closes the form.
        QTest::keyClick(f->List1, Qt::Key_Return);
        return 0;
    };
    QTest::keyClick(surface, Qt::Key_F8);
    EXPECT_EQ(proposed, QStringLiteral("Orders"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("where OrderID = 1"), QStringLiteral("Set NoCount On")}));
    // The note goes in at the caret with no separator and is followed by "\r\n".
    EXPECT_EQ(ed->Text(), QStringLiteral("select * from Orderswhere OrderID = 1\r\n"));
    // 37 = the original 20 characters plus the 17 characters of "where OrderID = 1", so the caret
    // ends after the note and before its "\r\n".
    EXPECT_EQ(ed->SelStart(), 37); // after the note

    // Add stores the word as the newest note and types nothing.
    script->onForm = [](QWidget *w) {
        if (auto *f = qobject_cast<frmNotes *>(w))
            QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
        return 0;
    };
    // Home moves the caret to column 0, so the word becomes "select".
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_F8);
    // Add puts the word in front of the stored notes, where it becomes the first section.
    EXPECT_EQ(NotesText.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("select"));
    EXPECT_EQ(ed->Text(), QStringLiteral("select * from Orderswhere OrderID = 1\r\n"));

    // F8 with Shift is the editor's own (it deletes lines), not the notes.
    const int forms = script->count(QStringLiteral("Form"));
    QTest::keyClick(surface, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(script->count(QStringLiteral("Form")), forms);
}

} // namespace
