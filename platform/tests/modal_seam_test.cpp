/*
 * Tests the modal seam from both sides. With a ScopedScript installed, the message, input, file,
 * colour, font and form calls take their answers from queues on the script and add one record per
 * prompt. The script becomes what handler() returns until it goes out of scope, and nested scripts
 * restore each other like a stack. With setHandler(nullptr) the tests expect every dialog to
 * answer as cancelled without running an event loop. The real file dialog of interactiveHandler()
 * is driven by a zero-interval timer that reads its starting filter and rejects it.
 */
#include "platform/modal/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace modal;

// Each queue is consumed front first, one entry per call; once a queue is empty the call falls
// back to a default, so the test mixes queued and unqueued calls of each kind.
TEST(ScriptedModal, AnswersFromQueuesAndRecordsEveryPrompt)
{
    ScopedScript script;
    script->msgBoxAnswers = {vbNo};
    // The null QString is a queued answer meaning cancelled, which is different from an empty
    // queue; the third InputBox call finds the queue empty and gets its default "def".
    script->inputAnswers = {QStringLiteral("typed"), QString()};
    script->fileAnswers = {QStringLiteral("/tmp/a.sql")};
    // An invalid QColor in the queue makes ChooseColor return false and leaves the caller's colour
    // as it was, as the checks further down expect.
    script->colourAnswers = {QColor(Qt::red), QColor()};

    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNoCancel | vbQuestion, QStringLiteral("Talvo")), vbNo);
    // An empty queue gives the first button of the set.
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), vbYesNo), vbYes);
    // With no queued answer the first button of the set is returned: Retry for vbRetryCancel, and
    // vbOK when no buttons argument is passed.
    EXPECT_EQ(MsgBox(QStringLiteral("Retry?"), vbRetryCancel), vbRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("Note")), vbOK);

    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QStringLiteral("typed"));
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QString()); // cancelled
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QStringLiteral("def"));

    FileDialogRequest req;
    req.title = QStringLiteral("Open script");
    req.filter = QStringLiteral("SQL (*.sql)|*.sql");
    EXPECT_EQ(OpenFile(req), QStringLiteral("/tmp/a.sql"));
    // The single file answer was used by OpenFile, so SaveFile finds the queue empty and returns
    // an empty string.
    EXPECT_EQ(SaveFile(req), QString());

    QColor c(Qt::black);
    EXPECT_TRUE(ChooseColor(c));
    EXPECT_EQ(c, QColor(Qt::red));
    EXPECT_FALSE(ChooseColor(c));
    EXPECT_EQ(c, QColor(Qt::red));
    QFont f;
    EXPECT_FALSE(ChooseFont(f));

    // The count is 4 MsgBox + 3 InputBox + 2 file + 2 colour + 1 font = 12, with records kept in
    // call order.
    ASSERT_EQ(script->records.size(), 12u);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 4);
    EXPECT_EQ(script->records.at(0).prompt, QStringLiteral("Save?"));
    EXPECT_EQ(script->records.at(0).title, QStringLiteral("Talvo"));
    EXPECT_EQ(script->records.at(0).buttons, vbYesNoCancel | vbQuestion);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 3);
    EXPECT_EQ(script->count(QStringLiteral("File")), 2);
    // Records 0–3 are MsgBox, 4–6 InputBox, 7 is OpenFile and 8 is SaveFile; the save dialog is
    // told apart by buttons == 1.
    EXPECT_EQ(script->records.at(8).buttons, 1); // the save dialog
}

TEST(ScriptedModal, FormsAreHandedToTheScriptAndNeverBlock)
{
    ScopedScript script;
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmAsk"));
    dlg.setWindowTitle(QStringLiteral("Ask"));
    auto *edit = new QLineEdit(&dlg);
    // Without an onForm callback ShowModal returns 0 at once but still records the form, which is
    // why the count below is 2.
    EXPECT_EQ(ShowModal(&dlg), 0); // no script: closed at once
    // The callback receives the form itself, can fill its widgets, and its return value becomes
    // ShowModal's result.
    script->onForm = [&](QWidget *form) {
        form->findChild<QLineEdit *>()->setText(QStringLiteral("answer"));
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(ShowModal(&dlg), int(QDialog::Accepted));
    EXPECT_EQ(edit->text(), QStringLiteral("answer"));
    ASSERT_EQ(script->count(QStringLiteral("Form")), 2);
    // A form's record uses the object name as its prompt and the window title as its title.
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("frmAsk"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Ask"));
}

TEST(ScriptedModal, ScopedScriptPutsThePreviousHandlerBack)
{
    Handler *outer = &handler();
    {
        ScopedScript a;
        // Dereferencing a ScopedScript gives the Handler it installed, which is what handler()
        // returns while it is alive.
        EXPECT_EQ(&handler(), &*a);
        {
            ScopedScript b;
            MsgBox(QStringLiteral("inner"));
            EXPECT_EQ(b->count(QStringLiteral("MsgBox")), 1);
        }
        EXPECT_EQ(&handler(), &*a);
        // The inner script took the MsgBox, so the outer one recorded nothing.
        EXPECT_EQ(a->count(QStringLiteral("MsgBox")), 0);
    }
    EXPECT_EQ(&handler(), outer);
}

// Offscreen nobody can answer a dialog: with no script installed each one answers as cancelled, at once.
TEST(ModalSeam, WithNobodyToAnswerEveryDialogIsCancelledAtOnce)
{
    // Restore captures the current handler when it is built and puts it back in its destructor, so
    // the global handler is restored even when an ASSERT ends the test early.
    struct Restore {
        Handler *previous = &handler();
        ~Restore() { setHandler(previous); }
    } restore;
    setHandler(nullptr);
    ASSERT_TRUE(NobodyToAnswer());
    EXPECT_NE(&handler(), &interactiveHandler());
    // Only a dialog that waits would let this run: it closes it so that the failure shows instead of a hang.
    bool waited = false;
    // The timer can only fire if something runs an event loop, which here would be a dialog
    // waiting for input; after five seconds it closes every visible window and sets waited.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&waited] {
        waited = true;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    });
    rescue.start(5000);

    struct Case {
        int buttons;
        int answer;
    };
    // Each entry pairs a button set with the answer expected when nobody responds: the cancel-like
    // button (Cancel, No, Abort), or OK when OK is the only button. vbDefaultButton1 does not
    // change the answer.
    const Case cases[] = {{vbOKOnly, vbOK},           {vbOKCancel | vbQuestion, vbCancel},
                          {vbAbortRetryIgnore, vbAbort}, {vbYesNoCancel, vbCancel},
                          {vbYesNo | vbDefaultButton1, vbNo}, {vbRetryCancel, vbCancel}};
    for (const Case &c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), c.buttons), c.answer) << c.buttons;
    EXPECT_EQ(InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("def")), QString());
    FileDialogRequest req;
    req.title = QStringLiteral("Open");
    EXPECT_EQ(OpenFile(req), QString());
    EXPECT_EQ(SaveFile(req), QString());
    QColor colour(Qt::blue);
    EXPECT_FALSE(ChooseColor(colour));
    // A cancelled colour or font choice leaves the passed-in value unchanged.
    EXPECT_EQ(colour, QColor(Qt::blue));
    QFont font(QStringLiteral("Serif"), 17);
    EXPECT_FALSE(ChooseFont(font));
    EXPECT_EQ(font.pointSize(), 17);
    QDialog dialog;
    // A QDialog reports Rejected, while a plain QWidget form reports 0; neither is left visible.
    EXPECT_EQ(ShowModal(&dialog), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.isVisible());
    QWidget form;
    EXPECT_EQ(ShowModal(&form), 0);
    EXPECT_FALSE(form.isVisible());

    // The timer is stopped first so it cannot fire after the test's objects are gone.
    rescue.stop();
    EXPECT_FALSE(waited) << "a dialog waited for an answer";
}

// The real file dialog starts on the filter the request names; driven offscreen and cancelled once it shows.
TEST(ModalSeam, FileDialogStartsOnTheRequestedFilter)
{
    // The filter string alternates label and pattern, separated by "|", and filterIndex counts
    // pairs from 1. Index 2 selects Text Files and index 1 selects All Files. Index 9 is out of
    // range and is expected to fall back to the first pair.
    const struct {
        int index;
        bool save;
        const char *shown;
    } cases[] = {{2, false, "Text Files (*.txt) [*.txt]"},
                 {1, true, "All Files (*.*) [*.*]"},
                 {9, false, "All Files (*.*) [*.*]"}};
    for (const auto &c : cases) {
        QString seen;
        // An interval of 0 fires whenever the event loop is idle, including the nested loop a
        // modal dialog runs, so the dialog is found as soon as it shows.
        QTimer poll; // looks for the dialog each time the dialog's own loop runs; no waiting on time
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                seen = d->selectedNameFilter();
                poll.stop();
                // Stopping the timer before rejecting keeps it from firing again. Rejecting makes
                // fileDialog return an empty string, which the next line checks.
                d->reject();
            }
        });
        poll.start();
        FileDialogRequest req;
        req.filter = QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt");
        req.filterIndex = c.index;
        req.save = c.save;
        EXPECT_EQ(interactiveHandler().fileDialog(req), QString());
        EXPECT_EQ(seen, QString::fromLatin1(c.shown)) << c.index;
    }
}
