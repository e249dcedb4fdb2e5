// The library's menu and list pickers, its common-dialog wrapper and its text box: the texts they read and
// answer, and the windows driven with clicks and keys through the modal seam.
#include "cmdlib/clsAction.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmCDLG.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/frmMenu.h"
#include "cmdlib/frmPassword.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/dialogs/frmMsDet.h"
#include "tests/support/TestHome.h"
#include "tests/support/ToolRun.h"
#include "workbench/dialogs/frmFind.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>

using namespace virmont;

namespace {

// The seam hands the form over unshown; a test that clicks and types shows it first.
template <class T>
T &shown(QWidget *w)
{
    // Showing the form and then processing pending events lets it lay out, so that row rectangles
    // and click points are real geometry; the static_cast is not checked, so the caller must name
    // the form type the seam really hands over.
    w->show();
    QApplication::processEvents();
    return *static_cast<T *>(w);
}

// Clicks the centre of the row's visual rectangle on the viewport, where a list view takes mouse
// input; with twice set, a double click follows the single click, so the row is already current
// when the double click arrives.
void clickRow(QListWidget *list, int row, bool twice = false)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The click goes to the button's surface at 10,10 from its corner, so the surface must be larger
// than that for the click to land inside it.
void clickButton(LvButton *b)
{
    QTest::mouseClick(b->surface(), Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

// ------------------------------------------------------------------------------------------------ menu picker

TEST(MenuPicker, ItemsTextsTakenApart)
{
    // Each row pairs a menu text with the mode, items and width ParseMenuItems must give. Items
    // end at each "|", so "a|b|c" keeps only a and b. A leading C(0) gives mode 3, C(3) gives mode
    // 1 and C(1) gives mode 2, while a C(9) inside an item stays in its text. A final C(2) part
    // with two or three digits sets the width and may end the text without "|".
    const struct {
        QString text;
        int mode;
        QStringList items;
        int width;
    } cases[] = {
        {"a|b|c|", 0, {"a", "b", "c"}, 0},
        {"a|b|c", 0, {"a", "b"}, 0}, // text after the last "|" is no item
        {"", 0, {}, 0},
        {"|", 0, {""}, 0},
        {C(0) + "a|b|", 3, {"a", "b"}, 0},
        {C(3) + "a|", 1, {"a"}, 0},
        {C(1) + "root|" + C(9) + "leaf|", 2, {"root", C(9) + "leaf"}, 0},
        {"a|b" + C(2) + "40|", 0, {"a", "b"}, 40},
        {"a|b" + C(2) + "40", 0, {"a", "b"}, 40},
        {"a|b" + C(2) + "5|", 0, {"a", "b"}, 0},       // 5 or less is no width
        {"a|b" + C(2) + "1234|", 0, {"a", "b" + C(2) + "1234"}, 0}, // four digits stay in the item
        {"Жёлтый 🙂|Ünïcode|", 0, {"Жёлтый 🙂", "Ünïcode"}, 0},
    };
    // Every check carries the text in its message, so a failing row names itself.
    for (const auto &c : cases) {
        MenuItems m;
        QString error;
        ASSERT_TRUE(ParseMenuItems(c.text, m, error)) << c.text.toStdString();
        EXPECT_EQ(m.mode, c.mode) << c.text.toStdString();
        EXPECT_EQ(m.items, c.items) << c.text.toStdString();
        EXPECT_EQ(m.width, c.width) << c.text.toStdString();
    }
    MenuItems m;
    QString error;
    // Letters after C(2) fail the parse and fill error, unlike the four-digit run above, which is
    // simply kept in the item.
    EXPECT_FALSE(ParseMenuItems("a|b" + C(2) + "ab|", m, error)) << "a width that is no number fails";
    EXPECT_FALSE(error.isEmpty());
}

TEST(MenuPicker, WindowGrowsForManyLongItemsAndTrees)
{
    // A default MenuGeometry is the design size, and every expected value below is measured from
    // it.
    const MenuGeometry base;
    MenuItems m;
    QString error;
    // Seven items fit the design list. The eighth adds 2000 to the form height, the list height
    // and the OK top alike, so the buttons move down with the list.
    ASSERT_TRUE(ParseMenuItems("1|2|3|4|5|6|7|", m, error));
    EXPECT_EQ(MenuLayout(m, 100), base) << "seven items keep the design size";
    ASSERT_TRUE(ParseMenuItems("1|2|3|4|5|6|7|8|", m, error));
    MenuGeometry g = MenuLayout(m, 100);
    EXPECT_EQ(g.formHeight, base.formHeight + 2000);
    EXPECT_EQ(g.list.height, base.list.height + 2000);
    EXPECT_EQ(g.ok.top, base.ok.top + 2000);

    // With 100 as the second argument, 31 characters make the form 100 * 39 = 3900 wider, and
    // Cancel moves by half of that, 1950.
    ASSERT_TRUE(ParseMenuItems(QString(31, QLatin1Char('x')) + "|", m, error));
    g = MenuLayout(m, 100);
    EXPECT_EQ(g.formWidth, base.formWidth + 100 * 39);
    EXPECT_EQ(g.cancel.left, base.cancel.left + 100 * 39 / 2);
    // 100000 characters would give far more, but the growth stops at 9000.
    ASSERT_TRUE(ParseMenuItems(QString(100000, QLatin1Char('x')) + "|", m, error));
    EXPECT_EQ(MenuLayout(m, 100).formWidth, base.formWidth + 9000) << "at most 9000 twips wider";
    // A single one-character item with a width part of 60 still grows the form by 6800, so the
    // width part, not the item length, sets the growth.
    ASSERT_TRUE(ParseMenuItems("a|" + C(2) + "60|", m, error));
    EXPECT_EQ(MenuLayout(m, 100).formWidth, base.formWidth + 6800) << "the width part stands for the longest item";

    // The C(1) tree mode gives its own layout: the form is 3000 wider, the list is 4700 high, and
    // OK moves 1500 right and 3000 down.
    ASSERT_TRUE(ParseMenuItems(C(1) + "a|", m, error));
    g = MenuLayout(m, 100);
    EXPECT_EQ(g.formWidth, base.formWidth + 3000);
    EXPECT_EQ(g.list.height, 4700);
    EXPECT_EQ(g.ok.left, base.ok.left + 1500);
    EXPECT_EQ(g.ok.top, base.ok.top + 3000);
    // In the C(3) mode, OK is parked at top -10000, off the form, and the list takes the form
    // height less 580.
    ASSERT_TRUE(ParseMenuItems(C(3) + "a|", m, error));
    g = MenuLayout(m, 100);
    EXPECT_EQ(g.ok.top, -10000) << "only a double click chooses";
    EXPECT_EQ(g.list.height, g.formHeight - 580);
}

TEST(MenuPicker, PlainListAnswersPositionAndText)
{
    modal::ScopedScript script;
    bool okAtStart = true;
    // The script acts as the user. Clicking row 1 enables OK, and OK answers the one-based
    // position and the text, here "2|b".
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        okAtStart = f.cmdOk->isEnabled();
        clickRow(f.lstMenu, 1);
        EXPECT_TRUE(f.cmdOk->isEnabled());
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("MENU:a|b|c")), QStringLiteral("2|b"));
    EXPECT_FALSE(okAtStart) << "OK waits for a click";

    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        EXPECT_EQ(f.lstMenu->count(), 0);
        EXPECT_FALSE(f.cmdOk->isEnabled());
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return 0;
    };
    // An empty text gives an empty list with OK disabled, and Cancel answers an empty string.
    frmMenu empty;
    EXPECT_EQ(empty.Display(QString()), QString());

    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        // Double-clicking row 2 answers "3|c" without OK being pressed.
        clickRow(f.lstMenu, 2, true);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("MENU:a|b|c")), QStringLiteral("3|c")) << "a double click acts as OK";
    EXPECT_EQ(send(a, QStringLiteral("MENU:")), QString());

    // An empty item cannot be accepted; the window stays open until Cancel.
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        clickRow(f.lstMenu, 1);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("MENU:a||c")), QString());

    // The MsgBox count before and after shows that the bad width reaches the user as exactly one
    // message, while the request answers empty.
    const int before = script->count(QStringLiteral("MsgBox"));
    EXPECT_EQ(send(a, QStringLiteral("MENU:a|b") + C(2) + QStringLiteral("zz")), QString());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), before + 1) << "a width that is no number is reported";
}

TEST(MenuPicker, RichModesAnswerTheRichListsValue)
{
    modal::ScopedScript script;
    bool richShown = false;
    int okTop = 0;
    // ITEMS: shows the rich ucLst in place of lstMenu. SetStrPos(2) makes y current but does not
    // enable OK; only the Click signal does. OK then answers the bare text "y" with no position.
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        richShown = !f.ucLst->isHidden() && f.lstMenu->isHidden();
        okTop = f.cmdOk->y();
        f.ucLst->SetStrPos(2);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton); // disabled until the list is clicked
        EXPECT_FALSE(f.isHidden());
        emit f.ucLst->Click();
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("ITEMS:x|y")), QStringLiteral("y"));
    EXPECT_TRUE(richShown);
    // A positive OK top shows the buttons are on the form in this mode, unlike in the C(3) mode
    // below.
    EXPECT_GT(okTop, 0);

    // Mode 1: the buttons are out of sight, closing answers nothing, a double click chooses.
    script->onForm = [&](QWidget *w) {
        // reject stands for closing the window, and in this mode closing answers an empty string.
        auto &f = shown<frmMenu>(w);
        okTop = f.cmdOk->y();
        f.reject();
        return 0;
    };
    frmMenu m1;
    EXPECT_EQ(m1.Display(C(3) + QStringLiteral("x|y|")), QString());
    EXPECT_LT(okTop, 0);
    // Emitting DblClick with no click before it chooses the current item, the first one, so the
    // answer is "x".
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        emit f.ucLst->DblClick();
        return 0;
    };
    frmMenu m2;
    EXPECT_EQ(m2.Display(C(3) + QStringLiteral("x|y|")), QStringLiteral("x"));
}

// ------------------------------------------------------------------------------------------------ list picker

TEST(ListPicker, ItemsAndAnswers)
{
    // Text after the last "|" is dropped. A leading C(1) sets all and is not itself an item. The
    // answer is the count followed by each item with its own "|", in the order given, and an empty
    // list answers an empty string rather than "0|".
    bool all = false;
    EXPECT_EQ(ListPickerItems(QStringLiteral("a|b|c|"), &all), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(all);
    EXPECT_EQ(ListPickerItems(C(1) + QStringLiteral("a|b"), &all), (QStringList{"a"}));
    EXPECT_TRUE(all);
    EXPECT_EQ(ListPickerItems(QString()), QStringList());
    EXPECT_EQ(ListPickerAnswer({}), QString());
    EXPECT_EQ(ListPickerAnswer({"b", "a"}), QStringLiteral("2|b|a|"));
}

TEST(ListPicker, ButtonsMoveAndReorder)
{
    modal::ScopedScript script;
    // Trace: ">" moves b, and c slides up into row 1 as the current row. A double click on row 0
    // moves a, giving the chosen list b,a with the moved item current at row 1. Down and Up at the
    // ends change nothing. Down from row 0 swaps the list to a,b, with the selection following to
    // row 1, and the final Up swaps it back, so the answer is "2|b|a|".
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmListPicker>(w);
        clickRow(f.lstAll, 1);
        QTest::mouseClick(f.cmdRightOne, Qt::LeftButton);
        EXPECT_EQ(f.lstAll->currentRow(), 1) << "the item now at the removed one's place";
        clickRow(f.lstAll, 0, true); // a double click acts as ">"
        EXPECT_EQ(f.chosen(), (QStringList{"b", "a"}));
        EXPECT_EQ(f.lstSelected->currentRow(), 1);
        clickButton(f.cmdDown);
        EXPECT_EQ(f.chosen(), (QStringList{"b", "a"})) << "Down on the last changes nothing";
        f.lstSelected->setCurrentRow(0);
        clickButton(f.cmdUp);
        EXPECT_EQ(f.chosen(), (QStringList{"b", "a"})) << "Up on the first changes nothing";
        clickButton(f.cmdDown);
        EXPECT_EQ(f.chosen(), (QStringList{"a", "b"}));
        EXPECT_EQ(f.lstSelected->currentRow(), 1);
        clickButton(f.cmdUp);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:a|b|c")), QStringLiteral("2|b|a|"));

    // Every item chosen from the start.
    script->onForm = [&](QWidget *w) {
        // OK alone: with C(1) all three items start chosen, and without it nothing is chosen.
        QTest::mouseClick(shown<frmListPicker>(w).cmdOk, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:") + C(1) + QStringLiteral("a|b|c")), QStringLiteral("3|a|b|c|"));
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:a|b|c")), QString()) << "OK with nothing chosen is a cancel";

    // ">>" drops "*" on both sides; "<<" brings everything back, the last moved item current.
    script->onForm = [&](QWidget *w) {
        // With a,*,c, ">>" empties lstAll but moves only a and c. "<<" returns both, leaving row 1
        // current. The remaining clicks exercise single moves with and without a current row, and
        // Cancel answers empty even with items chosen.
        auto &f = shown<frmListPicker>(w);
        QTest::mouseClick(f.cmdRightAll, Qt::LeftButton);
        EXPECT_EQ(f.lstAll->count(), 0);
        EXPECT_EQ(f.chosen(), (QStringList{"a", "c"}));
        QTest::mouseClick(f.cmdLeftAll, Qt::LeftButton);
        EXPECT_EQ(f.lstAll->count(), 2);
        EXPECT_EQ(f.lstAll->currentRow(), 1);
        QTest::mouseClick(f.cmdRightOne, Qt::LeftButton);
        QTest::mouseClick(f.cmdLeftOne, Qt::LeftButton);
        QTest::mouseClick(f.cmdLeftOne, Qt::LeftButton); // nothing current: does what it can
        QTest::mouseClick(f.cmdRightAll, Qt::LeftButton);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:a|*|c")), QString());
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:")), QString());
}

// ------------------------------------------------------------------------------------------------ common dialogs

namespace {

// Keeps the requests the dialogs were shown with.
class RecordingModal : public modal::ScriptedModal {
public:
    // Each file request is kept in call order, so the test can check the filter, index, save flag
    // and folder after all the calls; lastFont keeps the font as it was passed in, before the base
    // answers.
    std::vector<modal::FileDialogRequest> requests;
    QFont lastFont;
    QString fileDialog(const modal::FileDialogRequest &req) override
    {
        requests.push_back(req);
        return ScriptedModal::fileDialog(req);
    }
    bool chooseFont(QFont &font) override
    {
        lastFont = font;
        return ScriptedModal::chooseFont(font);
    }
};

} // namespace

TEST(CommonDialog, SettingsAndStartFolders)
{
    // Keys match regardless of case and values are trimmed. The leading word without "=" is no
    // setting. The space inside "a b.txt" stays, and the "|" inside the FILTER value stays because
    // settings split at commas. A key that is absent gives an empty string.
    const QString request = QStringLiteral("open, Filter=Text (*.txt)|*.txt , filterindex= 2 ,FILENAME= a b.txt");
    EXPECT_EQ(CdlgSetting(request, QStringLiteral("FILTER")), QStringLiteral("Text (*.txt)|*.txt"));
    EXPECT_EQ(CdlgSetting(request, QStringLiteral("FILTERINDEX")), QStringLiteral("2"));
    EXPECT_EQ(CdlgSetting(request, QStringLiteral("FILENAME")), QStringLiteral("a b.txt"));
    EXPECT_EQ(CdlgSetting(request, QStringLiteral("INITDIR")), QString());

    // A path ending in "/" is cut back to its deepest existing folder, so "/a/x/y/" becomes "/a/".
    // A path without a final "/" passes unchanged, a missing folder just under the root is kept
    // whole, and ".." is not resolved, only cut after.
    const QString root = testsupport::freshFolder(QStringLiteral("cdlg"));
    ASSERT_TRUE(QDir().mkpath(root + "/a"));
    const struct {
        QString given;
        QString start;
    } dirs[] = {
        {root + "/a/", root + "/a/"},
        {root + "/a/x/y/", root + "/a/"},
        {root + "/a/x/y", root + "/a/x/y"}, // without a final "/" it is passed on
        {"/no_such_talvo_dir/", "/no_such_talvo_dir/"}, // never cut into the root
        {root + "/a/../a/x/", root + "/a/../a/"},
    };
    for (const auto &d : dirs)
        EXPECT_EQ(CdlgInitDir(d.given), d.start) << d.given.toStdString();
}

TEST(CommonDialog, WordsChooseTheDialogAndAnswers)
{
    // The handler is set directly here and cleared at the end. The four file answers are used one
    // per dialog in order, and the empty second answer stands for a cancelled dialog.
    RecordingModal script;
    modal::setHandler(&script);
    const QString root = testsupport::freshFolder(QStringLiteral("cdlg2"));
    script.fileAnswers = {root + "/x.txt", QString(), root + "/y.sql", root + "/z"};
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:OPEN")), root + "/x.txt");
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:open,filterindex=2")), QString()) << "cancelled";
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:Save,INITDIR=") + root + "/missing/deeper/"), root + "/y.sql");
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:")), root + "/z");
    // Trace of the four requests: OPEN gives the open dialog with the default two-entry filter and
    // index 1; filterindex=2 sets index 2; INITDIR=…/missing/deeper/ starts in root + "/"; an
    // empty request gives the save dialog.
    ASSERT_EQ(script.requests.size(), 4u);
    EXPECT_FALSE(script.requests[0].save);
    EXPECT_EQ(script.requests[0].filter, QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt"));
    EXPECT_EQ(script.requests[0].filterIndex, 1);
    EXPECT_FALSE(script.requests[1].save);
    EXPECT_EQ(script.requests[1].filter, QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt"));
    EXPECT_EQ(script.requests[1].filterIndex, 2);
    EXPECT_TRUE(script.requests[2].save);
    EXPECT_EQ(script.requests[2].initialDir, root + "/");
    EXPECT_TRUE(script.requests[3].save) << "an empty request shows the save dialog";

    // The request's fontname and FONTSIZE preset the font handed to the dialog, Courier at 12, and
    // the answer is the chosen family and point size joined by a comma, "Talvo Mono,10.5".
    QFont chosen(QStringLiteral("Talvo Mono"));
    chosen.setPointSizeF(10.5);
    script.fontAnswers = {chosen};
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:font,fontname=Courier,FONTSIZE=12")), QStringLiteral("Talvo Mono,10.5"));
    EXPECT_EQ(script.lastFont.family(), QStringLiteral("Courier"));
    EXPECT_EQ(script.lastFont.pointSizeF(), 12.0);
    EXPECT_EQ(send(a, QStringLiteral("COMMONDIALOG:FONT,FONTSIZE=abc")), QString()) << "cancelled";
    modal::setHandler(nullptr);
}

// ------------------------------------------------------------------------------------------------ text box

TEST(TextBox, ModesLinesAndReplace)
{
    // One C(11) prefix still gives text mode, two give file mode and three give save-on-OK, and
    // the rest of the text is the file path. Shown text turns "|" into CR LF only when the text
    // has no CR LF of its own.
    const QString e = C(11);
    EXPECT_EQ(ParseTextBox(QStringLiteral("a|b")).mode, TextBoxRequest::Text);
    EXPECT_EQ(ParseTextBox(e + QStringLiteral("x")).mode, TextBoxRequest::Text);
    EXPECT_EQ(ParseTextBox(e + e + QStringLiteral("/t/f.txt")).mode, TextBoxRequest::File);
    EXPECT_EQ(ParseTextBox(e + e + QStringLiteral("/t/f.txt")).file, QStringLiteral("/t/f.txt"));
    EXPECT_EQ(ParseTextBox(e + e + e + QStringLiteral("/t/f.txt")).mode, TextBoxRequest::SaveOnOk);
    EXPECT_EQ(ParseTextBox(e + e + e + QStringLiteral("/t/f.txt")).file, QStringLiteral("/t/f.txt"));
    EXPECT_EQ(TextBoxShown(QStringLiteral("a|b|c")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(TextBoxShown(QStringLiteral("a|b\r\nc")), QStringLiteral("a|b\r\nc"));

    // Whole-word matches need a non-word character or the line edge on both sides, so "abc" and
    // "xab" are left alone while "+", space, ".", brackets and quotes all count as boundaries.
    // Matches are taken left to right without overlap, so "aaa" with "aa" replaced by "a" gives
    // "aa". An empty search text returns the line unchanged.
    const struct {
        const char *line, *find, *repl;
        bool whole;
        const char *out;
    } cases[] = {
        {"ab+abc ab", "ab", "X", false, "X+Xc X"},
        {"ab+abc ab", "ab", "X", true, "X+abc X"},
        {"xab ab.", "ab", "X", true, "xab X."},
        {"aaa", "aa", "a", false, "aa"},
        {"aaa", "a", "aa", false, "aaaaaa"}, // the search goes on after the inserted text
        {"(ab)[ab];ab'ab\"", "ab", "Y", true, "(Y)[Y];Y'Y\""},
        {"Привет мир", "мир", "🙂", true, "Привет 🙂"},
        {"", "a", "b", true, ""},
        {"abc", "", "x", false, "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceInLine(QString::fromUtf8(c.line), QString::fromUtf8(c.find), QString::fromUtf8(c.repl), c.whole),
                  QString::fromUtf8(c.out))
            << c.line << " " << c.whole;
}

TEST(TextBox, TextModeOkCancelAndTab)
{
    modal::ScopedScript script;
    int lines = 0;
    bool okAtStart = true;
    // The three items become three lines, OK starts disabled and a click on it does nothing, and
    // Cancel answers the literal word "Cancel".
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmAddRc>(w);
        lines = f.txtLst->ListCount();
        okAtStart = f.cmdOk->Enabled();
        clickButton(f.cmdOk); // disabled: nothing happens
        clickButton(f.cmdCancel);
        return 0;
    };
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:a|b|c")), QStringLiteral("Cancel"));
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(okAtStart);

    bool saveShown = true;
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmAddRc>(w);
        saveShown = !f.cmdSave->isHidden();
        f.txtLst->setFocus();
        f.txtLst->SetStrPos(1);
        QTest::keyClick(f.txtLst->Surface(), Qt::Key_End);
        QTest::keyClick(f.txtLst->Surface(), Qt::Key_Tab);
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("zy"));
        EXPECT_TRUE(f.cmdOk->Enabled());
        clickButton(f.cmdOk);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:one\r\ntwo|three\r\n")), QStringLiteral("one    zy\r\ntwo|three"));
    EXPECT_FALSE(saveShown);
}

TEST(TextBox, FindAndReplaceThroughTheFindDialog)
{
    modal::ScopedScript script;
    // One script serves both forms: the find dialog is recognised first by qobject_cast, and any
    // other form is taken to be the text box.
    script->onForm = [&](QWidget *w) {
        if (auto *find = qobject_cast<frmFind *>(w)) {
            find->txtFind->setEditText(QStringLiteral("ab"));
            find->txtRepl->setText(QStringLiteral("Q"));
            find->chkWhole->setChecked(true);
            QTest::mouseClick(find->cmdOk, Qt::LeftButton);
            return 0;
        }
        auto &f = shown<frmAddRc>(w);
        f.txtLst->SetStrPos(2);
        clickButton(f.cmdFind);
        EXPECT_EQ(f.txtLst->List(1), QStringLiteral("ab+1")) << "lines above the current one stay";
        clickButton(f.cmdOk);
        return 0;
    };
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:ab+1|ab+2|abc ab")), QStringLiteral("ab+1\r\nQ+2\r\nabc Q"));
}

namespace {

using testsupport::FileSizeLimit;

// An unopened file gives a marker, so a comparison fails visibly instead of matching an empty
// file.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(TextBox, FileModesSaveWholeFilesOrKeepTheOldOne)
{
    modal::ScopedScript script;
    const QString dir = testsupport::freshFolder(QStringLiteral("textbox"));
    const QString e = C(11);
    clsAction a;

    // A missing file opens empty; Save creates it; Cancel then answers the saved text.
    script->onForm = [&](QWidget *w) {
        // The missing file opens empty. Save writes it and disables OK, and Cancel then answers
        // the saved text "new"; startsWith allows for a line ending added on save.
        auto &f = shown<frmAddRc>(w);
        EXPECT_FALSE(f.cmdSave->isHidden());
        EXPECT_EQ(f.txtLst->Text().trimmed(), QString());
        f.txtLst->setFocus();
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("new"));
        clickButton(f.cmdSave);
        EXPECT_FALSE(f.cmdOk->Enabled());
        clickButton(f.cmdCancel);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:") + e + e + dir + "/new.txt"), QStringLiteral("new"));
    EXPECT_TRUE(contents(dir + "/new.txt").startsWith("new"));

    // Changed again after a Save, then cancelled: the answer is the file as saved, not the later edit.
    QString loaded = e + e + dir + "/new.txt";
    // "A" typed at the start of "new" is saved, and "B" typed after it is not. Cancel answers
    // "Anew", and Display writes the loaded file text back into loaded.
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmAddRc>(w);
        f.txtLst->setFocus();
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("A"));
        clickButton(f.cmdSave);
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("B"));
        clickButton(f.cmdCancel);
        return 0;
    };
    frmAddRc again;
    EXPECT_EQ(again.Display(loaded), QStringLiteral("Anew"));
    EXPECT_EQ(loaded, QStringLiteral("new\r\n")) << "the caller's text is the file as loaded";

    // Save-on-OK: OK answers "Cancel" and the file holds the text.
    testsupport::writeFile(dir + "/old.txt", "old\r\n");
    // Save-on-OK: "x" typed at the start of "old" is written by OK as "xold\r\n", and the answer
    // is "Cancel".
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmAddRc>(w);
        f.txtLst->setFocus();
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("x"));
        clickButton(f.cmdOk);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:") + e + e + e + dir + "/old.txt"), QStringLiteral("Cancel"));
    EXPECT_EQ(contents(dir + "/old.txt"), QByteArray("xold\r\n"));

    // A read-only file and a full disk: the old file, the text and the window stay.
    testsupport::writeFile(dir + "/ro.txt", "keep\r\n");
    QFile::setPermissions(dir + "/ro.txt", QFile::ReadOwner);
    testsupport::writeFile(dir + "/full.txt", "keep\r\n");
    // Both names are checked the same way. The read-only file fails through its permissions, and
    // full.txt fails because 3000 typed characters exceed the 16-byte FileSizeLimit. After the
    // failure the file keeps "keep\r\n", one MsgBox appears, OK stays enabled and the typed text
    // remains.
    for (const QString &name : {QStringLiteral("ro.txt"), QStringLiteral("full.txt")}) {
        const int before = script->count(QStringLiteral("MsgBox"));
        bool stayed = false;
        QString textAfter;
        script->onForm = [&](QWidget *w) {
            auto &f = shown<frmAddRc>(w);
            f.txtLst->setFocus();
            QTest::keyClicks(f.txtLst->Surface(), QString(3000, QLatin1Char('y')));
            {
                // The inner block holds the limit only for the OK click, so Cancel and the later
                // file checks run without it.
                std::optional<FileSizeLimit> limit;
                if (name == QLatin1String("full.txt"))
                    limit.emplace(16);
                clickButton(f.cmdOk);
            }
            stayed = f.cmdOk->Enabled(); // not taken as saved
            textAfter = f.txtLst->Text();
            clickButton(f.cmdCancel);
            return 0;
        };
        EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:") + e + e + e + dir + "/" + name), QStringLiteral("Cancel"));
        EXPECT_EQ(contents(dir + "/" + name), QByteArray("keep\r\n")) << name.toStdString();
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), before + 1) << name.toStdString();
        EXPECT_TRUE(stayed) << name.toStdString();
        EXPECT_TRUE(textAfter.startsWith(QString(3000, QLatin1Char('y')) + "keep")) << name.toStdString();
    }

    // An unreadable file is reported and answers "Cancel" without a window.
    testsupport::writeFile(dir + "/secret.txt", "s");
    QFile::setPermissions(dir + "/secret.txt", QFileDevice::Permissions());
    // The check is skipped where the cleared file can still be opened, as it can for a user whose
    // rights ignore file permissions. Counting Form calls shows that no window opens.
    if (!QFile(dir + "/secret.txt").open(QIODevice::ReadOnly)) {
        const int forms = script->count(QStringLiteral("Form"));
        EXPECT_EQ(send(a, QStringLiteral("TEXTBOX:") + e + e + dir + "/secret.txt"), QStringLiteral("Cancel"));
        EXPECT_EQ(script->count(QStringLiteral("Form")), forms);
    }
}

// ------------------------------------------------------------------------------------------------ from a wizard

// A wizard script asks through DBTask; automate's stand-in user picks from the menu and the list picker.
TEST(PickersFromAWizard, AutomateAnswersPickTheItems)
{
    const QString bin = testsupport::binFolder();
    ASSERT_TRUE(QFileInfo(bin + "/automate").isExecutable()) << "build the automate tool first";
    // QFile::copy does not overwrite an existing file, so any old copy is removed first.
    const QString lib = ProgramFolder::path() + "/LibCode.txt";
    QFile::remove(lib);
    ASSERT_TRUE(QFile::copy(bin + "/LibCode.txt", lib));
    // Each line answers one form in order: the menu is set to green and OK is pressed, the list
    // picker's OK is pressed, and the last menu is set to its first item and then cancelled.
    const QString answers = testsupport::writeFile(testsupport::freshFolder("answers") + "/answers.txt",
                                                   "lstMenu=green\tcmdOk\n"
                                                   "cmdOk\n"
                                                   "lstMenu=Жёлтый 🙂\tcmdCancel\n");
    const QByteArray calls =
        "Command\tRUNSCRIPT:CODE{\\r\\n<%\\r\\nDIM m, l, c\\r\\nm = DBTASK(\"MENU:red|green|blue\")\\r\\n"
        "l = DBTASK(\"LISTPICKER:\" & CHR(1) & \"one|two|*|three\")\\r\\n"
        "c = DBTASK(\"MENU:Жёлтый 🙂|b\")\\r\\n%><%=M%>/<%=L%>/<%=C%>.\\r\\n}\t\n";
    const testsupport::ToolRun r = testsupport::runTool(
        QStringLiteral("automate"),
        {QStringLiteral("--offscreen"), QStringLiteral("--answers"), answers, QStringLiteral("Orvane.clsAction")}, calls,
        {}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The answers trace to "2|green", then "3|one|two|three|" with all chosen through CHR(1) and
    // "*" dropped, then an empty string after Cancel. The literal "\r\n" comes from the escaped
    // script text, and only the first tab-separated field of the output is compared.
    EXPECT_EQ(r.out.section('\t', 0, 0), QStringLiteral("2|green/3|one|two|three|/.\\r\\n"))
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("no control"))) << r.err.toStdString();
}

// ------------------------------------------------------------------------------------------------ scenes

TEST(LibraryScenes, EveryWindowIsFilledAndDrawn)
{
    // Each scene is first checked for the data it is built with, then shown and grabbed. The pixel
    // two in from the bottom-right corner is taken as the background, and more than 100 differing
    // pixels, sampling every third one in each direction, count as drawn content.
    const struct {
        const char *name;
        std::function<bool(QWidget *)> filled;
    } cases[] = {
        {"virmont-menu", [](QWidget *w) { return qobject_cast<frmMenu *>(w)->lstMenu->count() == 5; }},
        {"virmont-menu-tree", [](QWidget *w) { return qobject_cast<frmMenu *>(w)->ucLst->ListCount() == 5; }},
        {"virmont-listpicker",
         [](QWidget *w) { return qobject_cast<frmListPicker *>(w)->chosen() == QStringList{"City", "CustomerID"}; }},
        {"virmont-textbox", [](QWidget *w) { return qobject_cast<frmAddRc *>(w)->txtLst->ListCount() >= 3; }},
        {"virmont-msdet-lookup", [](QWidget *w) { return qobject_cast<frmMsDet *>(w)->ucMast->ListCount() == 3; }},
        {"virmont-msdet-tables",
         [](QWidget *w) {
             auto *d = qobject_cast<frmMsDet *>(w);
             return d->ucMast->List(d->ucMast->ListIndex()) == QLatin1String("Orders")
                    && d->ucDet->List(1).startsWith(QLatin1String("OrderID,int,4"));
         }},
        {"virmont-login",
         [](QWidget *w) { return qobject_cast<frmPassword *>(w)->txtServ->text() == QLatin1String("SAMPLE"); }},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> scene(scenes::build(QString::fromLatin1(c.name)));
        ASSERT_TRUE(scene) << c.name;
        modal::setHandler(nullptr);
        EXPECT_TRUE(c.filled(scene.get())) << c.name;
        scene->show();
        QApplication::processEvents();
        const QImage shot = scene->grab().toImage();
        const QColor back = shot.pixelColor(shot.width() - 2, shot.height() - 2);
        int drawn = 0;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                drawn += shot.pixelColor(x, y) != back;
        EXPECT_GT(drawn, 100) << c.name;
    }
}

// Huge and empty items: the pickers take them whole and answer them unchanged.
TEST(PickersBadInput, HugeAndEmptyItems)
{
    modal::ScopedScript script;
    // 100000 copies of one code unit plus an emoji of two code units make an item that must travel
    // whole; EXPECT_TRUE on == keeps a failure from printing the huge strings.
    const QString huge = QString(100000, QChar(0x0416)) + QStringLiteral("🙂");
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmMenu>(w);
        clickRow(f.lstMenu, 0);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    clsAction a;
    EXPECT_TRUE(send(a, QStringLiteral("MENU:") + huge + QStringLiteral("|b")) == QStringLiteral("1|") + huge);

    // 20000 items each end with "|". Since the handler adds a "|" of its own, the last item is
    // empty, giving 20001 items and an answer that ends with that empty item's "|". In the same
    // way, "||" gives three empty items and "3||||".
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QString::number(i) + QLatin1Char('|');
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmListPicker>(w);
        QTest::mouseClick(f.cmdRightAll, Qt::LeftButton);
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    // The handler ends the text with its own "|": a text that ends with one has an empty last item.
    const QString all = send(a, QStringLiteral("LISTPICKER:") + many);
    EXPECT_TRUE(all == QStringLiteral("20001|") + many + QStringLiteral("|")) << all.size();
    EXPECT_EQ(send(a, QStringLiteral("LISTPICKER:||")), QStringLiteral("3||||")) << "empty items are items";

    // "huge|end" makes two lines. One typed "x" plus CR LF plus the three characters of "end" make
    // the answer 6 longer than huge, whose size already counts the emoji's two code units.
    script->onForm = [&](QWidget *w) {
        auto &f = shown<frmAddRc>(w);
        EXPECT_EQ(f.txtLst->ListCount(), 2);
        f.txtLst->setFocus();
        QTest::keyClicks(f.txtLst->Surface(), QStringLiteral("x"));
        clickButton(f.cmdOk);
        return 0;
    };
    const QString answer = send(a, QStringLiteral("TEXTBOX:") + huge + QStringLiteral("|end"));
    EXPECT_EQ(answer.size(), huge.size() + 6) << "the huge line, one typed character, CR LF and the last line";
    EXPECT_TRUE(answer.endsWith(QStringLiteral("\r\nend")));
}
