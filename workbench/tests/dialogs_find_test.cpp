// The find dialog and the grid's search dialog, driven with keys and clicks through the modal seam.
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/dialogs/frmSearch.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

QString Lines(int from, int to)
{
    QString s;
    for (int i = from; i <= to; ++i)
        s += QStringLiteral("entry%1").arg(i) + CRLF;
    return s;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    modal::ScopedScript script;

    // drive only installs the steps on the seam; they run later, inside Display, while the form is
    // held modal. The Form argument is not read and only lets each call site name the dialog it
    // drives. Returning 0 hands control back to the seam.
    template <class Form>
    void drive(Form &, std::function<void()> steps)
    {
        script->onForm = [steps](QWidget *w) {
            w->show();
            // Pending show and layout events are handled first, so the steps see real visibility
            // and enabled states. isVisible checks in the tests depend on this.
            QApplication::processEvents();
            steps();
            return 0;
        };
    }
};

// The enabled state of Ok is captured inside the steps, before any typing. Typing one character
// then enables Ok. The history string gets that text plus CRLF.
TEST_F(Dialogs, FindOpensWithOkOffUntilSomethingIsTyped)
{
    frmFind f;
    QString hist;
    bool okAtStart = true;
    drive(f, [&] {
        okAtStart = f.cmdOk->isEnabled();
        QTest::keyClicks(f.txtFind->lineEdit(), QStringLiteral("w"));
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    // Display is called after drive, but the steps run inside it. So okAtStart and hist are only
    // meaningful in the checks that follow this line.
    EXPECT_EQ(f.Display(QString(), hist), QStringLiteral("w"));
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(hist, QStringLiteral("w") + CRLF);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Find the word"));
}

// The history offered in the combo stops at ten lines, or earlier at the first empty line. Cancel
// answers an empty string and writes nothing back.
TEST_F(Dialogs, FindOffersTenHistoryLinesUpToTheFirstEmptyOne)
{
    struct Case {
        QString hist;
        int offered;
    };
    // In the second case the history is "entry1\r\nentry2\r\n\r\nentry4...". The empty third line
    // stops the offer at 2. In the last case the history is a single one-character entry with no
    // line break, and it offers 0.
    const QList<Case> cases{{Lines(1, 15), 10}, {Lines(1, 2) + CRLF + Lines(4, 5), 2}, {QStringLiteral("x"), 0}};
    for (const Case &c : cases) {
        frmFind f;
        QString hist = c.hist;
        // Starting at -1 makes a step that never ran fail the count check instead of passing by
        // chance.
        int count = -1;
        drive(f, [&] {
            count = f.txtFind->count();
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(f.Display(QStringLiteral("a"), hist), QString());
        EXPECT_EQ(count, c.offered);
        EXPECT_EQ(hist, c.hist); // cancel leaves it
    }
}

// Index 3 of the combo picks "four", and Return accepts it like Ok. In the history written back,
// "four" comes first, then "one", "three" and "five" in their old order. The one-character entry
// "q" is gone.
TEST_F(Dialogs, FindMovesThePickedEntryToTheTopAndDropsOneCharacterEntries)
{
    frmFind f;
    QString hist = QStringLiteral("one\r\nq\r\nthree\r\nfour\r\nfive\r\n");
    drive(f, [&] {
        f.txtFind->setFocus();
        f.txtFind->setCurrentIndex(3);
        QTest::keyClick(f.txtFind, Qt::Key_Return);
    });
    EXPECT_EQ(f.Display(QStringLiteral("one"), hist), QStringLiteral("four"));
    EXPECT_EQ(hist, QStringLiteral("four\r\none\r\nthree\r\nfive\r\n"));
}

TEST_F(Dialogs, FindReplaceAndFileNameModes)
{
    {
        frmFind f;
        QString hist;
        bool replShown = false;
        bool reportShown = true;
        drive(f, [&] {
            replShown = f.txtRepl->isVisible();
            reportShown = f.chkReport->isVisible();
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        });
        // A leading QChar(1) opens the dialog with the replace box shown and the report box
        // hidden. With no replacement typed, the answer is the find text alone.
        EXPECT_EQ(f.Display(QString(QChar(1)) + QStringLiteral("abc"), hist), QStringLiteral("abc"));
        EXPECT_TRUE(replShown);
        EXPECT_FALSE(reportShown);
    }
    {
        frmFind f;
        QString hist;
        drive(f, [&] {
            // A typed replacement is appended to the answer after a QChar(1) separator, giving
            // "abc", QChar(1), "x".
            QTest::keyClicks(f.txtRepl, QStringLiteral("x"));
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        });
        EXPECT_EQ(f.Display(QString(QChar(1)) + QStringLiteral("abc"), hist),
                  QStringLiteral("abc") + QChar(1) + QStringLiteral("x"));
    }
    {
        frmFind f;
        QString hist;
        bool ok = false;
        QString text = QStringLiteral("?");
        drive(f, [&] {
            ok = f.cmdOk->isEnabled();
            text = f.txtFind->currentText();
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        // A lone QChar(2) opens the file-name mode. Ok is enabled even though the find text is
        // empty, the report box is checked and relabelled, and the comment box is hidden. Cancel
        // still answers an empty string.
        EXPECT_EQ(f.Display(QString(QChar(2)), hist), QString());
        EXPECT_TRUE(ok);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_TRUE(f.chkReport->isChecked());
        EXPECT_EQ(f.chkReport->text(), QStringLiteral("Find FileName in History"));
        EXPECT_TRUE(f.chkCmnt->isHidden());
    }
}

// A 25-line SearchHistory is cut to 20 when the dialog opens, and 20 lines are offered. Picking
// index 2 with the row option answers 2 and writes "entry3" back into text. "entry3" moves to the
// front of the history and its old place is removed, leaving entry1, entry2, entry4 to entry20
// after it.
TEST_F(Dialogs, SearchCutsTheHistoryToTwentyAndMovesTheSearchedTextUp)
{
    SearchHistory = Lines(1, 25);
    frmSearch f;
    int offered = 0;
    QString hist;
    drive(f, [&] {
        offered = f.txtSearch->count();
        // This snapshot is taken inside the steps, after the dialog has cut the history but before
        // Ok writes the picked entry back.
        hist = SearchHistory;
        f.txtSearch->setCurrentIndex(2);
        QTest::mouseClick(f.optFRow, Qt::LeftButton);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    QString text = QStringLiteral("prop");
    EXPECT_EQ(f.Display(text), 2);
    EXPECT_EQ(offered, 20);
    EXPECT_EQ(hist, Lines(1, 20));
    EXPECT_EQ(text, QStringLiteral("entry3"));
    EXPECT_EQ(SearchHistory, QStringLiteral("entry3\r\n") + Lines(1, 2) + Lines(4, 20));

    // A second dialog opened with "entry3" as text must answer 3 without any option being clicked.
    // The history must still hold that entry exactly once, at the top.
    frmSearch again;
    drive(again, [&] { QTest::mouseClick(again.cmdOk, Qt::LeftButton); });
    text = QStringLiteral("entry3");
    EXPECT_EQ(again.Display(text), 3); // the current row is chosen at start
    EXPECT_EQ(SearchHistory.count(QStringLiteral("entry3")), 1);
    EXPECT_TRUE(SearchHistory.startsWith(QStringLiteral("entry3\r\n")));
}

// Cancel answers 0 but still writes the typed text "zz" back into text, and the history is left
// untouched. With empty text Ok starts disabled. The repeat option answers 4 with a single blank
// as text.
TEST_F(Dialogs, SearchCancelAndRepeatedValues)
{
    SearchHistory = Lines(1, 3);
    {
        frmSearch f;
        drive(f, [&] {
            QTest::keyClicks(f.txtSearch->lineEdit(), QStringLiteral("zz"));
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        });
        QString text;
        EXPECT_EQ(f.Display(text), 0);
        EXPECT_EQ(text, QStringLiteral("zz"));
        EXPECT_EQ(SearchHistory, Lines(1, 3));
    }
    {
        frmSearch f;
        bool okBefore = true;
        drive(f, [&] {
            okBefore = f.cmdOk->isEnabled();
            QTest::mouseClick(f.optRepeat, Qt::LeftButton);
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        });
        QString text;
        EXPECT_EQ(f.Display(text), 4);
        EXPECT_FALSE(okBefore);
        EXPECT_EQ(text, QStringLiteral(" "));
    }
}

} // namespace
