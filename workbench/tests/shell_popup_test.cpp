// The completion pop-up and the menu dialog, driven through the modal seam with real clicks.
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/RURereza.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/tests/shell_test_support.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// What the scripted answer records of the last menu it saw. The QPointer turns null once the
// dialog is deleted, and the background is the pixel at (1, 1) of a grab of the form.
struct Seen {
    QStringList lines;
    QPointer<frmMenu> form;
    QRect listGeometry;
    QColor background;
};

class PopupMenu : public ::testing::Test {
protected:
    // Each test starts from cleared shared state, since ProfileText, NotesText and the menu
    // instance are globals.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override
    {
        // The snippet menu keeps its dialog instance, so it is unloaded before the shared state is
        // reset; otherwise it would carry into the next test.
        UnloadMenu(true);
        ResetSharedState();
    }

    // Answers the next menu: picks line `pick` with OK (0 = Cancel), or by a double click.
    void answerWith(int pick, bool doubleClick = false)
    {
        // Setting onForm replaces the earlier answer, so each answerWith covers only the forms
        // shown after it. The callback records the dialog first and then clicks, and returns 0 for
        // Cancel or 1 for a pick.
        script->onForm = [this, pick, doubleClick](QWidget *w) {
            auto *f = qobject_cast<frmMenu *>(w);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            seen.form = f;
            seen.lines.clear();
            // The list is read from 1 to ListCount, so `pick` counts from 1 in the same way.
            for (int i = 1; i <= f->ucLst->ListCount(); ++i)
                seen.lines << f->ucLst->List(i);
            seen.listGeometry = f->ucLst->geometry();
            seen.background = f->grab().toImage().pixelColor(1, 1);
            if (pick == 0) {
                QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
                return 0;
            }
            // The line is selected before OK or the double click, so both paths read the same
            // position.
            f->ucLst->SetStrPos(pick);
            if (doubleClick)
                emit f->ucLst->DblClick();
            else
                QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            return 1;
        };
    }

    modal::ScopedScript script;
    Seen seen;
};

// The ShiftSpace block holds a heading, two indented snippets and "exec p". With mode true only
// the indented lines are listed; with mode false all four are.
const QString kShiftSpace = QStringLiteral("x") + CRLF + QStringLiteral("ShiftSpace{") + CRLF
    + QStringLiteral("Snippets") + CRLF + QStringLiteral(" select * from t") + CRLF
    + QStringLiteral(" SELECT count(*) from t") + CRLF + QStringLiteral("exec p") + CRLF + QStringLiteral("}");

} // namespace

TEST_F(PopupMenu, SnippetMenuOfTheProfile)
{
    ProfileText = kShiftSpace;
    // In mode true, pick 2 is the second indented line. The list may end in one blank line.
    answerWith(2);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), true), QStringLiteral(" SELECT count(*) from t"));
    EXPECT_EQ(seen.lines.mid(0, 2), QStringList({QStringLiteral(" select * from t"), QStringLiteral(" SELECT count(*) from t")}));
    EXPECT_TRUE(seen.lines.size() == 2 || (seen.lines.size() == 3 && seen.lines.last().isEmpty()));

    answerWith(4);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), false), QStringLiteral("exec p"));
    EXPECT_EQ(seen.lines.mid(0, 4), QStringList({QStringLiteral("Snippets"), QStringLiteral(" select * from t"),
                                                 QStringLiteral(" SELECT count(*) from t"), QStringLiteral("exec p")}));

    // The user's first "?" note line goes on top, after a blank.
    NotesText = QStringLiteral("a") + CRLF + QStringLiteral("x = ?y") + CRLF + QStringLiteral("z ?") + CRLF;
    // The note line with "?" and a line break is offered with a leading space, ahead of
    // "Snippets".
    answerWith(1);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), false), QStringLiteral(" x = ?y"));
    EXPECT_EQ(seen.lines.value(1), QStringLiteral("Snippets"));

    // A "?" without a line break after it puts nothing on top; with mode True the notes are not used.
    NotesText = QStringLiteral("a ?");
    answerWith(1);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), false), QStringLiteral("Snippets"));
    NotesText = QStringLiteral("q?") + CRLF;
    answerWith(1);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), true), QStringLiteral(" select * from t"));

    answerWith(0);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), false), QString());
    // One form for each of the six answerWith calls above, the cancelled one included.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 6);
}

TEST_F(PopupMenu, NoSnippetsShowNoDialog)
{
    // A profile without a ShiftSpace block shows no dialog and returns an empty string.
    ProfileText = QStringLiteral("x") + CRLF + QStringLiteral("Other{") + CRLF + QStringLiteral("a") + CRLF + QStringLiteral("}");
    answerWith(1);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral(" "), false), QString());
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
}

TEST_F(PopupMenu, GeneralMenuPassesTheAnswerThrough)
{
    answerWith(2);
    // Any text other than " " makes a general menu, and its answer is the picked line's number as
    // text, not the line.
    EXPECT_EQ(ShowPopupMenu(QStringLiteral("Open") + CRLF + QStringLiteral("Copy") + CRLF + QStringLiteral("Delete"), false),
              QStringLiteral("2"));
    EXPECT_TRUE(seen.form.isNull()) << "the general menu releases the dialog";
    ASSERT_EQ(script->records.back().title, QStringLiteral("Select Item"));

    answerWith(3, true);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral("a") + CRLF + QStringLiteral("b") + CRLF + QStringLiteral("c"), true),
              QStringLiteral("3")) << "a double click picks like OK";

    answerWith(0);
    EXPECT_EQ(ShowPopupMenu(QStringLiteral("a") + CRLF + QStringLiteral("b"), false), QString());

    // The snippet menu keeps its instance.
    ProfileText = kShiftSpace;
    answerWith(1);
    ShowPopupMenu(QStringLiteral(" "), false);
    EXPECT_FALSE(seen.form.isNull());
    EXPECT_EQ(MenuForm(), seen.form.data());
}

TEST_F(PopupMenu, MenuDialogLayoutAndColours)
{
    answerWith(1);
    ShowPopupMenu(QStringLiteral("1") + CRLF + QStringLiteral("2") + CRLF + QStringLiteral("3"), false);
    // 3500 twips at 15 twips a pixel is 233 pixels; 4560 twips is 304.
    EXPECT_EQ(seen.listGeometry.height(), 233) << "fewer than 8 lines: compact list of 3500 twips";
    EXPECT_EQ(seen.background, QColor(0xCA, 0xBF, 0xA6));

    QStringList many;
    for (int i = 1; i <= 9; ++i)
        many << QString::number(i);
    // Nine lines are past the compact limit, so the list keeps its designed height.
    answerWith(9);
    EXPECT_EQ(ShowPopupMenu(many.join(CRLF), false), QStringLiteral("9"));
    EXPECT_EQ(seen.listGeometry.height(), 304) << "the designed list of 4560 twips";
}
