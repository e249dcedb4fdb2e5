// The notes window driven with keys and clicks: adding, picking and clearing the run's notes.
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmNotes.h"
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

// Each test drives a real frmNotes through the modal seam; the notes themselves live in the shared
// NotesText, outside the form.
class Notes : public ::testing::Test {
protected:
    // Clears NotesText and the other shared values, so one test's notes never reach the next.
    void SetUp() override { ResetSharedState(); }
    modal::ScopedScript script;

    // Runs Display with the proposal. The seam calls onForm in place of a modal loop, so steps act
    // on the shown form, and returning 0 ends it. f is captured by reference, which holds because
    // Display returns before f leaves scope.
    QString display(const QString &proposal, std::function<void(frmNotes &)> steps)
    {
        frmNotes f;
        script->onForm = [&](QWidget *w) {
            // The form is shown and pending events are handled first, so clicks and keys land on
            // laid-out widgets.
            w->show();
            QApplication::processEvents();
            steps(f);
            return 0;
        };
        return f.Display(proposal);
    }
};

TEST_F(Notes, AddStoresTheNewestNoteAndInsertsNothing)
{
    // A newer note goes before the older ones: adding "abc" to "old" gives "abc\r\nold".
    NotesText = QStringLiteral("old");
    EXPECT_EQ(display(QStringLiteral("abc"), [](frmNotes &f) { QTest::mouseClick(f.cmdAdd, Qt::LeftButton); }),
              QString());
    EXPECT_EQ(NotesText, QStringLiteral("abc\r\nold"));
    // A line break inside a note is stored as two spaces, so "a\r\nb" becomes "a  b" and stays one
    // line.
    EXPECT_EQ(display(QStringLiteral("a\r\nb"), [](frmNotes &f) { QTest::mouseClick(f.cmdAdd, Qt::LeftButton); }),
              QString());
    EXPECT_TRUE(NotesText.startsWith(QStringLiteral("a  b\r\nabc\r\n")));
}

TEST_F(Notes, OneCharacterCannotBeAddedUntilASecondIsTyped)
{
    bool before = true;
    bool after = false;
    display(QStringLiteral("a"), [&](frmNotes &f) {
        before = f.cmdAdd->isEnabled();
        // keyClicks adds "b" after the proposed "a"; with two characters Add is enabled.
        QTest::keyClicks(f.txtNew, QStringLiteral("b"));
        after = f.cmdAdd->isEnabled();
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_TRUE(NotesText.isEmpty());
}

TEST_F(Notes, TheNewestIsSelectedAndEnterOrADoubleClickPicksANote)
{
    // Of these four lines "x" is too short to list, which leaves three; the first, "three", is
    // selected.
    NotesText = QStringLiteral("three\r\nx\r\ntwo\r\none");
    int count = 0;
    EXPECT_EQ(display(QString(), [&](frmNotes &f) {
                  count = f.List1->count();
                  QTest::keyClick(f.List1, Qt::Key_Return);
              }),
              QStringLiteral("three"));
    EXPECT_EQ(count, 3); // the one-character line is no note; the last line counts without a line break
    EXPECT_EQ(display(QString(), [](frmNotes &f) {
                  // Index 2 is "one", since the list holds three, two and one in that order.
                  QListWidgetItem *item = f.List1->item(2);
                  const QPoint at = f.List1->visualItemRect(item).center();
                  QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at);
                  QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at);
              }),
              QStringLiteral("one"));
}

TEST_F(Notes, ClearThenEscapeLeavesNoNotes)
{
    NotesText = QStringLiteral("n1\r\nn2");
    int left = -1;
    EXPECT_EQ(display(QString(), [&](frmNotes &f) {
                  QTest::mouseClick(f.cmdClear, Qt::LeftButton);
                  left = f.List1->count();
                  // Clear empties the list but keeps the window open; Escape then answers nothing
                  // and the notes stay emptied.
                  EXPECT_TRUE(f.isVisible());
                  QTest::keyClick(f.List1, Qt::Key_Escape);
              }),
              QString());
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(NotesText.isEmpty());
}

} // namespace
