#include "platform/modal/Modal.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace modal;

TEST(ScriptedModal, AnswersFromQueuesAndRecordsEveryPrompt)
{
    ScopedScript script;
    script->msgBoxAnswers = {vbNo};
    script->inputAnswers = {QStringLiteral("typed"), QString()};
    script->fileAnswers = {QStringLiteral("/tmp/a.sql")};
    script->colourAnswers = {QColor(Qt::red), QColor()};

    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNoCancel | vbQuestion, QStringLiteral("Talvo")), vbNo);
    // An empty queue gives the first button of the set.
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), vbYesNo), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Retry?"), vbRetryCancel), vbRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("Note")), vbOK);

    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QStringLiteral("typed"));
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QString()); // cancelled
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QStringLiteral("def"));

    FileDialogRequest req;
    req.title = QStringLiteral("Open script");
    req.filter = QStringLiteral("SQL (*.sql)|*.sql");
    EXPECT_EQ(OpenFile(req), QStringLiteral("/tmp/a.sql"));
    EXPECT_EQ(SaveFile(req), QString());

    QColor c(Qt::black);
    EXPECT_TRUE(ChooseColor(c));
    EXPECT_EQ(c, QColor(Qt::red));
    EXPECT_FALSE(ChooseColor(c));
    EXPECT_EQ(c, QColor(Qt::red));
    QFont f;
    EXPECT_FALSE(ChooseFont(f));

    ASSERT_EQ(script->records.size(), 12u);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 4);
    EXPECT_EQ(script->records.at(0).prompt, QStringLiteral("Save?"));
    EXPECT_EQ(script->records.at(0).title, QStringLiteral("Talvo"));
    EXPECT_EQ(script->records.at(0).buttons, vbYesNoCancel | vbQuestion);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 3);
    EXPECT_EQ(script->count(QStringLiteral("File")), 2);
    EXPECT_EQ(script->records.at(8).buttons, 1); // the save dialog
}

TEST(ScriptedModal, FormsAreHandedToTheScriptAndNeverBlock)
{
    ScopedScript script;
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmAsk"));
    dlg.setWindowTitle(QStringLiteral("Ask"));
    auto *edit = new QLineEdit(&dlg);
    EXPECT_EQ(ShowModal(&dlg), 0); // no script: closed at once
    script->onForm = [&](QWidget *form) {
        form->findChild<QLineEdit *>()->setText(QStringLiteral("answer"));
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(ShowModal(&dlg), int(QDialog::Accepted));
    EXPECT_EQ(edit->text(), QStringLiteral("answer"));
    ASSERT_EQ(script->count(QStringLiteral("Form")), 2);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("frmAsk"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Ask"));
}

TEST(ScriptedModal, ScopedScriptPutsThePreviousHandlerBack)
{
    Handler *outer = &handler();
    {
        ScopedScript a;
        EXPECT_EQ(&handler(), &*a);
        {
            ScopedScript b;
            MsgBox(QStringLiteral("inner"));
            EXPECT_EQ(b->count(QStringLiteral("MsgBox")), 1);
        }
        EXPECT_EQ(&handler(), &*a);
        EXPECT_EQ(a->count(QStringLiteral("MsgBox")), 0);
    }
    EXPECT_EQ(&handler(), outer);
}
