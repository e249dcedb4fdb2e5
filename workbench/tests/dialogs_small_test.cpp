// The grid's small option dialogs and the result-set history: their design state, the answers of each button and
// of the close box, and the history file.
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/dialogs/frmSave.h"
#include "workbench/grid/frmCompareDLG.h"
#include "workbench/grid/frmUpdate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Line break used to build the expected history file contents.
const QString CrLf = QStringLiteral("\r\n");

class SmallDialogs : public ::testing::Test {
protected:
    modal::ScopedScript script;
    // Shows the form through the seam and lets drive act on it.
    void onShow(const std::function<void(QWidget *)> &drive)
    {
        // drive is copied into the callback, because onShow returns before Display calls it and
        // the referenced argument may be gone by then.
        script->onForm = [drive](QWidget *form) {
            form->show();
            // Pending events are handled so that visibility checks see the laid-out form.
            QApplication::processEvents();
            drive(form);
            return 0;
        };
    }
};

TEST_F(SmallDialogs, PrintOptionsAndTheirCoupling)
{
    struct Case {
        int ikd;
        std::function<void(frmPrint &)> act;
        int answer;
    };
    // Answers per case: Cols off with Rows on gives 10, the defaults give 1, and ikd 1, which
    // starts with Clip checked, gives 11. Cancel and the close box both give -1.
    const QList<Case> cases = {
        {0, [](frmPrint &f) { f.chkCols->setChecked(false); f.chkRows->setChecked(true); f.cmdOk->click(); }, 10},
        {0, [](frmPrint &f) { f.cmdOk->click(); }, 1},
        {1, [](frmPrint &f) { EXPECT_TRUE(f.chkClip->isChecked()); f.cmdOk->click(); }, 11},
        {0, [](frmPrint &f) { f.cmdCancel->click(); }, -1},
        {0, [](frmPrint &f) { f.close(); }, -1}, // the close box answers as Cancel
    };
    for (const Case &c : cases) {
        frmPrint form;
        // The case is captured by reference, which holds because each Display runs inside this
        // iteration.
        onShow([&](QWidget *) { c.act(form); });
        EXPECT_EQ(form.Display(c.ikd), c.answer);
    }

    frmPrint form;
    // Checking Sum checks In and Clip and hides Clip and Cols. Unchecking In takes Sum off again
    // and shows Clip once more.
    onShow([&](QWidget *) {
        form.chkSum->setChecked(true); // the sum brings the In-list with it
        EXPECT_TRUE(form.chkIn->isChecked());
        EXPECT_TRUE(form.chkClip->isChecked());
        EXPECT_FALSE(form.chkClip->isVisible());
        EXPECT_FALSE(form.chkCols->isVisible());
        form.chkIn->setChecked(false);
        EXPECT_FALSE(form.chkSum->isChecked());
        EXPECT_TRUE(form.chkClip->isVisible());
        form.cmdOk->click();
    });
    form.Display(0);
}

TEST_F(SmallDialogs, CompareDialogHelpAndCloseBox)
{
    frmCompareDLG form;
    onShow([&](QWidget *) {
        // Help only shows a prompt; the form stays open until the close box answers -1.
        form.cmdHelp->click();
        form.close();
    });
    EXPECT_EQ(form.Display(), -1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("To compare Grid1 with Clipboard data clear Grid2 data.(Select 0)\r\n")));
}

TEST_F(SmallDialogs, UpdateDialogReadsRowsAndAnswers)
{
    // Values are separated by QChar(2), not by commas, so the quoted "ab, c" stays one value. The
    // parentheses around the list do not appear in the first and last values.
    const QString row = QStringLiteral("insert into Orders (OrderID, Qty, Note) values (10") + QChar(2) + QStringLiteral("5")
                        + QChar(2) + QStringLiteral("'ab, c'") + QChar(2) + QStringLiteral("NULL)");
    const UpdateStatementParts parts = ParseUpdateStatement(row);
    EXPECT_EQ(parts.table, QStringLiteral("Orders"));
    EXPECT_EQ(parts.columns, QStringList({QStringLiteral("OrderID"), QStringLiteral("Qty"), QStringLiteral("Note")}));
    EXPECT_EQ(parts.values, QStringList({QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("'ab, c'"), QStringLiteral("NULL")}));
    // A statement without "into", or without a values list, gives no table.
    EXPECT_TRUE(ParseUpdateStatement(QStringLiteral("insert (a) values (1)")).table.isEmpty());
    EXPECT_TRUE(ParseUpdateStatement(QStringLiteral("insert into T (a)")).table.isEmpty());

    struct Case {
        QString saved;
        bool clip;
        bool rows;
        QString answer;
    };
    // The statement the form builds from the saved choice and the typed Set value; it goes to the
    // clipboard unless Rows is checked.
    const QString statement = QStringLiteral("Update Orders\r\nSet Qty = 7\r\nWhere OrderID = 10");
    // The saved text names the table, the Set column and the ID column. When its table matches the
    // row's table, the combo and the ID box are filled from it.
    const QList<Case> cases = {
        {QStringLiteral("Orders|Qty|OrderID"), false, false, QStringLiteral("Orders|Qty|OrderID") + QChar(2) + statement},
        {QStringLiteral("Orders|Qty|OrderID"), true, false, QStringLiteral("Orders|Qty|OrderID") + QChar(2)},
        {QStringLiteral("Orders|Qty|OrderID"), false, true,
         QString(QChar(0)) + QStringLiteral("Orders") + QChar(0) + QStringLiteral("Qty.") + QChar(0) + QStringLiteral("OrderID.") + QChar(0)},
    };
    for (const Case &c : cases) {
        frmUpdate form;
        onShow([&](QWidget *) {
            EXPECT_EQ(form.cmbSet->currentText(), QStringLiteral("Qty"));
            EXPECT_EQ(form.txtID->text(), QStringLiteral("10"));
            EXPECT_FALSE(form.cmdOk->isEnabled());
            form.chkClip->setChecked(c.clip);
            form.chkRows->setChecked(c.rows);
            form.txtSet->setText(QStringLiteral("7"));
            // setText does not emit textEdited, so the signal is emitted by hand to reach the
            // form's handler as typing would.
            emit form.txtSet->textEdited(form.txtSet->text());
            EXPECT_TRUE(form.cmdOk->isEnabled());
            form.cmdOk->click();
        });
        EXPECT_EQ(form.Display(row, c.saved), c.answer);
        // In both cases without Rows the clipboard gets the statement, even when Clip leaves it
        // out of the answer.
        if (!c.rows)
            EXPECT_EQ(sys::ClipboardText(), statement);
    }
    frmUpdate other;
    onShow([&](QWidget *) {
        EXPECT_EQ(other.cmbSet->currentIndex(), -1); // another table: nothing chosen
        other.cmdCancel->click();
    });
    // Cancel answers empty.
    EXPECT_EQ(other.Display(row, QStringLiteral("Items|Qty|OrderID")), QString());
}

TEST_F(SmallDialogs, ResultSetHistoryNewAndAdded)
{
    QFile::remove(frmSave::HistoryPath());
    // Title drops the Set RowCount lines around the query and joins the remaining lines with a
    // space.
    EXPECT_EQ(frmSave::Title(QStringLiteral("Set RowCount 1500\r\nSelect * From Orders\r\nSet RowCount 0")),
              QStringLiteral("Select * From Orders"));
    EXPECT_EQ(frmSave::Title(QStringLiteral("exec\r\nGetOrders")), QStringLiteral("exec GetOrders"));

    const QString result(1000, u'r');
    QString shown;
    frmSave form;
    onShow([&](QWidget *) {
        shown = form.txtHist->toPlainText();
        form.cmdNew->click();
    });
    // Of the 1000-character result the form shows 300 characters followed by " ...". The file
    // receives a line break, the header "::select 1" and the full result, without the trailing
    // "---".
    EXPECT_EQ(form.Display(result + QStringLiteral("---"), QStringLiteral("select 1")), 1);
    EXPECT_TRUE(shown.contains(QString(300, u'r') + QStringLiteral(" ...")));
    EXPECT_FALSE(shown.contains(QString(301, u'r')));
    EXPECT_EQ(testsupport::readFile(frmSave::HistoryPath()), (CrLf + QStringLiteral("::select 1") + CrLf + result).toUtf8());

    // 80,000 characters of history: the new entry, then exactly the first 50,000 of them.
    const QString old(80000, u'o');
    testsupport::writeFile(frmSave::HistoryPath(), old.toUtf8());
    frmSave add;
    onShow([&](QWidget *) { add.cmdOk->click(); });
    // The new entry goes in front, and the old history is cut to its first 50,000 characters.
    EXPECT_EQ(add.Display(QStringLiteral("new"), QStringLiteral("select 2")), 1);
    EXPECT_EQ(testsupport::readFile(frmSave::HistoryPath()), (CrLf + QStringLiteral("::select 2") + CrLf + QStringLiteral("new") + old.left(50000)).toUtf8());

    // A history that cannot be written: the reason shows, the dialog stays, nothing is called saved.
    QFile::remove(frmSave::HistoryPath());
    // A folder at the file's path makes the write fail.
    QDir().mkpath(frmSave::HistoryPath());
    frmSave blocked;
    bool stayed = false;
    onShow([&](QWidget *) {
        blocked.cmdOk->click();
        stayed = blocked.isVisible();
        blocked.cmdCancel->click();
    });
    // After the failed OK the form stays open; Cancel then answers 0.
    EXPECT_EQ(blocked.Display(QStringLiteral("x"), QString()), 0);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("The ResultSet History is not saved: ")));
    // Removes the folder so later runs can write the file again.
    QDir(frmSave::HistoryPath()).removeRecursively();

    frmSave cancel;
    onShow([&](QWidget *) { cancel.cmdCancel->click(); });
    EXPECT_EQ(cancel.Display(QStringLiteral("x"), QString()), 0);
    QFile::remove(frmSave::HistoryPath());
}

} // namespace
