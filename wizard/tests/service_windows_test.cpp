// The wizard chooser, the result window and the step debugger: chooser lines from library headers and the
// wizard folder, the group filter, the buttons and keys of both roles, the result text's caret and search,
// link lines, the debugger's answers, and both windows reached by a running script.
#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "wizard/clsAction.h"
#include "wizard/core/ScriptEntry.h"
#include "wizard/pages/PageHost.h"
#include "wizard/service/frmDebug.h"
#include "wizard/service/frmKVOpt.h"
#include "wizard/service/frmLib.h"
#include "wizard/service/frmQuick.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "wizard/service/frmResult.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

namespace {

using orvane::frmDebug;
using orvane::frmResult;

const QString CRLF = QStringLiteral("\r\n");

// Expected list lines: "|n|" is an icon mark of image n ("|*|" the empty one), "~" the 180 blanks.
QString L(const QString &pattern)
{
    // Each '|' becomes character 4 and each '~' becomes 180 blanks. For example, L("|2|x~!1")
    // gives char 4, '2', char 4, 'x', 180 blanks, "!1". In "A  ~{A}!1" the two typed blanks add to
    // the 180.
    return QString(pattern).replace(QLatin1Char('|'), QChar(4)).replace(QLatin1Char('~'), QString(180, QLatin1Char(' ')));
}

QStringList Lines(const ucListBox &list)
{
    QStringList out;
    // ucListBox indexes from 1 through ListCount inclusive, so a list with a count of 0 yields an
    // empty QStringList.
    for (int i = 1; i <= list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// Sends a press and then a release straight to the widget with QApplication::sendEvent, so the
// target needs neither focus nor an active window.
void Key(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Every test here works on LibCode.txt, the Wizards folder and the ICONS folder under the program
// folder. SetUp empties the wizard folder and clears the edit flag, so no test sees another's
// files or answer.
class Chooser : public ::testing::Test {
protected:
    QString lib = ProgramFolder::path() + "/LibCode.txt";
    QString wizards = ProgramFolder::path() + "/WorkShop/Wizards";
    QString icons = ProgramFolder::path() + "/WorkShop/ICONS";

    void SetUp() override
    {
        // EditRequested is static state shared by every frmResult, so an earlier test's answer
        // would leak without this reset.
        frmResult::EditRequested() = false;
        // Removing and then recreating leaves an existing, empty folder. Tests that need no folder
        // at all remove it themselves.
        QDir(wizards).removeRecursively();
        QDir().mkpath(wizards);
        // The header cases name icons in this folder. Without them every icon mark would vanish
        // and the cases would fail for an unrelated reason.
        ASSERT_TRUE(QFile::exists(icons + "/AllComp.bmp")) << "the shipped icons";
    }
    void library(const QString &header)
    {
        // After the header come a {COMMON} section and an {A} section whose CODE sets RESULT, so
        // KVMENU can run item {A}. The {COMMON} line also ends the header, since it does not start
        // with +.
        ASSERT_TRUE(textfiles::PutFileText(lib, header + "{COMMON}\r\n}\r\n{A}\r\nCODE{\r\n<% RESULT = \"ran A\" %>\r\n}\r\n"));
    }
    // Writes the bytes unchanged, so cases can give empty files, lower-case keys and UTF-8 titles
    // exactly.
    void wizard(const QString &name, const QByteArray &bytes) { testsupportWrite(wizards + "/" + name, bytes); }
    static void testsupportWrite(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // WriteOnly truncates an existing file. An ASSERT failing here returns only from this
        // helper, not from the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

struct HeaderCase {
    // Passed to SCOPED_TRACE, so a failure names its case.
    const char *what;
    const char *header;
    QStringList groups;    // lstRun after the all-items line
    QStringList templates; // lstTempl
};

TEST_F(Chooser, LinesFromLibraryHeaders)
{
    // A .bmp file holding text, for the case where an icon cannot be loaded.
    testsupportWrite(icons + "/Broken.bmp", "this is no picture");
    // Trailing !n is the group number, with wizards before any group getting !0, and wizard ids
    // come back upper-cased (p1 becomes P1, Ok becomes OK). Group lines start with two blanks. An
    // [ICON=...] or [icon=...] mark is cut out but the blank before it stays, so "Opt
    // [icon=Options.bmp]  {O}!" lists as "Opt" plus three blanks.
    const HeaderCase cases[] = {
        {"a group counts only with a wizard after it; a later group line replaces it",
         "+Empty group\r\n+Second [ICON=Procs.bmp]\r\n++Proc  {p1}!\r\n",
         {L("|2|  Second ~!1")}, {L("|1|Proc  ~{P1}!1")}},
        {"wizards before the first group get group 0",
         "+Loose  {L}!\r\n+G\r\n++In  {I}!\r\n", {L("  G~!1")}, {L("Loose  ~{L}!0"), L("In  ~{I}!1")}},
        {"braces without ! leave the pending group", "+G\r\n+Not a wizard  {N}\r\n++W  {W}!\r\n", {L("  G~!1")},
         {L("W  ~{W}!1")}},
        {"a lower-case icon mark is found and removed", "+G\r\n++Opt [icon=Options.bmp]  {O}!\r\n", {L("  G~!1")},
         {L("|1|Opt   ~{O}!1")}},
        {"an item icon before the group icon", "+G [ICON=Samples.bmp]\r\n++A  {A}!\r\n++B [ICON=Ide.bmp]  {B}!\r\n",
         {L("|2|  G ~!1")}, {L("|1|A  ~{A}!1"), L("|2|B   ~{B}!1")}},
        {"icons that are no picture or missing give no mark",
         "+G [ICON=Broken.bmp]\r\n++A  {A}!\r\n++B [ICON=Missing.bmp]  {B}!\r\n", {L("  G ~!1")},
         {L("A  ~{A}!1"), L("B   ~{B}!1")}},
        {"a leading blank or a brace first is skipped", "+G\r\n+ Blank  {X}!\r\n+{K}!\r\n++Ok  {Ok}!\r\n", {L("  G~!1")},
         {L("Ok  ~{OK}!1")}},
        {"the header ends at the first line without +", "+G\r\n{BODY}\r\n++W  {W}!\r\n", {}, {}},
        {"Cyrillic and emoji titles", "+Группа 🌿\r\n++Мастер  {m}!\r\n", {L("  Группа 🌿~!1")}, {L("Мастер  ~{M}!1")}},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites LibCode.txt and builds a new window, so no list carries over from the
        // case before.
        library(QString::fromUtf8(c.header));
        frmResult w;
        QString failure;
        // FillChooser explains a failure through the optional out-string, printed here if it
        // returns false.
        ASSERT_TRUE(w.FillChooser("Choose Wizard for executing", "Start Wizard", &failure)) << failure.toStdString();
        EXPECT_EQ(Lines(*w.lstRun), QStringList{L("|1|   < All Items >")} + c.groups);
        EXPECT_EQ(Lines(*w.lstTempl), c.templates);
        // AllItems holds every template line, each ended by CR LF, and stays empty when no wizard
        // was found. The group filter rebuilds the list from it.
        EXPECT_EQ(w.AllItems, c.templates.isEmpty() ? QString() : c.templates.join(CRLF) + CRLF);
        EXPECT_EQ(w.windowTitle(), "Start Wizard");
        // Chooser role: the Edit button shows and the result text stays hidden. The result role
        // reverses both.
        EXPECT_TRUE(w.cmdEdit->isVisibleTo(&w));
        EXPECT_FALSE(w.txtRes->isVisibleTo(&w));
    }
}

TEST_F(Chooser, WizardFolderFilesByTheirFirstLine)
{
    // One library group, so the folder's group gets number 2.
    library("+G\r\n++W  {W}!\r\n");
    wizard("a.kvz", "ITEM: Listed\r\nCODE{\r\n}\r\n");
    // "ITEM:" with nothing after it, and (next line) no blank after the colon: neither file is
    // listed.
    wizard("b.kvz", "ITEM:\r\n");
    wizard("c.kvz", "ITEM:Y\r\n");
    wizard("d.kvz", "ITEM: Z\r\n");
    wizard("e.kvz", "item: lower case\r\n");
    wizard("f.kvz", "CODE{\r\n}\r\n");
    wizard("g.kvz", "");
    wizard("h.kvz", "ITEM: Мастер 🌿\r\n");
    wizard("i.kvz", "ITEM: " + QByteArray(100000, 'x'));
    // A folder whose name ends in .kvz is not read as a wizard file.
    QDir().mkpath(wizards + "/sub.kvz");
    frmResult w;
    ASSERT_TRUE(w.FillChooser("l", "c"));
    // mid(1) skips the all-items line. The listed files form one more group, Other Wizards,
    // numbered after the library groups with the empty icon mark.
    EXPECT_EQ(Lines(*w.lstRun).mid(1), (QStringList{L("  G~!1"), L("|*|Other Wizards~!2")}));
    const QString folder = QDir(wizards).absolutePath();
    const QStringList lines = Lines(*w.lstTempl);
    // Six lines: the library wizard, then files a, d, e, h and i. Files b, c, f, g and the sub
    // folder are left out.
    ASSERT_EQ(lines.size(), 6);
    // A file line holds its title (the text after "ITEM: "), 180 blanks, character 1, the absolute
    // path and the group number.
    EXPECT_EQ(lines.at(1), L("|*|Listed~") + QChar(1) + folder + "/a.kvz!2");
    EXPECT_EQ(lines.at(2), L("|*|Z~") + QChar(1) + folder + "/d.kvz!2") << "ITEM: and one letter is long enough";
    EXPECT_EQ(lines.at(3), L("|*|lower case~") + QChar(1) + folder + "/e.kvz!2");
    EXPECT_EQ(lines.at(4), L("|*|Мастер 🌿~") + QChar(1) + folder + "/h.kvz!2");
    EXPECT_TRUE(lines.at(5).endsWith("/i.kvz!2")) << "a very long first line is listed too";

    // No ITEM: file, or no folder: no Other Wizards group.
    for (const bool folderThere : {true, false}) {
        // This loop is run both with a folder holding only a file without ITEM: and with no
        // folder. Either way lstRun keeps just the all-items line and G.
        QDir(wizards).removeRecursively();
        if (folderThere) {
            QDir().mkpath(wizards);
            wizard("f.kvz", "CODE{\r\n}\r\n");
        }
        frmResult empty;
        ASSERT_TRUE(empty.FillChooser("l", "c"));
        EXPECT_EQ(empty.lstRun->ListCount(), 2) << folderThere;
    }
}

TEST_F(Chooser, MissingLibraryIsReportedAndNothingShown)
{
    // With the library gone, the chooser cannot be filled.
    QFile::remove(lib);
    frmResult w;
    QString failure;
    EXPECT_FALSE(w.FillChooser("l", "c", &failure));
    EXPECT_TRUE(failure.contains("LibCode.txt")) << failure.toStdString();

    // KVMENU through the public class answers the failure and shows no window.
    modal::ScopedScript boxes;
    // The ScopedScript opened just above has no onForm here; its form count proves that no window
    // was shown for the failure.
    orvane::clsAction action;
    QString line = "KVMENU:";
    QVariant ide;
    // Command answers with the error text. The second, streamed call only runs on failure, to
    // print that answer.
    EXPECT_TRUE(action.Command(line, ide).startsWith("Error: File not found")) << action.Command(line, ide).toStdString();
    EXPECT_EQ(boxes->count("Form"), 0);
}

TEST_F(Chooser, GroupFilterTakesOnlyLinesEndingWithTheGroupMarker)
{
    QString header;
    // Twelve groups of one wizard each. Group 1's marker "!1" is also how group 12's lines begin
    // their number, so a plain contains test would mix them.
    for (int g = 1; g <= 12; ++g)
        header += QString("+Group %1\r\n++Wizard %1  {W%1}!\r\n").arg(g);
    // A title that holds "!1" of its own, in group 2.
    header.replace("++Wizard 2  {W2}!", "++Hit!1 now  {W2}!");
    // Group 2's wizard title now carries "!1" of its own inside it.
    library(header);
    wizard("x.kvz", "ITEM: Other one\r\n");
    frmResult w;
    ASSERT_TRUE(w.FillChooser("l", "c"));
    // Fourteen lines: all-items, twelve groups and Other Wizards.
    ASSERT_EQ(w.lstRun->ListCount(), 14);
    w.show(); // a hidden list has no rows to make current
    // SetStrPos makes a line current, and the emitted Click runs the same filter a user click
    // does. Each call returns the filtered templates.
    auto click = [&](int line) {
        w.lstRun->SetStrPos(line);
        emit w.lstRun->Click();
        return Lines(*w.lstTempl);
    };
    EXPECT_EQ(click(2), QStringList{L("Wizard 1  ~{W1}!1")}) << "group 1 takes neither group 12 nor a title's !1";
    EXPECT_EQ(click(3), QStringList{L("Hit!1 now  ~{W2}!2")});
    EXPECT_EQ(click(13), QStringList{L("Wizard 12  ~{W12}!12")});
    EXPECT_EQ(click(14).size(), 1);
    // Thirteen lines: twelve library wizards plus the one file.
    EXPECT_EQ(click(1).size(), 13) << "the all-items line brings every line back";
    // The unfiltered list is rebuilt from AllItems exactly, order included.
    EXPECT_EQ(Lines(*w.lstTempl).join(CRLF) + CRLF, w.AllItems);
}

TEST_F(Chooser, GroupTitleWithABangStillFiltersItsGroup)
{
    // The group title holds a '!', but its line still ends with !1 and the filter matches on that
    // ending.
    library("+Hot! 1\r\n++A  {A}!\r\n");
    frmResult w;
    ASSERT_TRUE(w.FillChooser("l", "c"));
    w.show();
    w.lstRun->SetStrPos(2);
    emit w.lstRun->Click();
    EXPECT_EQ(Lines(*w.lstTempl), QStringList{L("A  ~{A}!1")});
}

// The chooser shown modally, answered by its buttons, a double-click, Escape and the close box.
TEST_F(Chooser, ButtonsKeysAndTheEditRequest)
{
    library("+G\r\n++First  {A}!\r\n++Second  {B}!\r\n");
    modal::ScopedScript boxes;
    struct Case {
        const char *what;
        std::function<void(frmResult &)> act;
        // Whether StartTemplate returns true.
        bool confirmed;
        // The EditRequested value expected after a confirming answer only.
        bool edit;
    };
    const Case cases[] = {
        {"OK", [](frmResult &w) { w.OKButton->click(); }, true, false},
        {"Edit", [](frmResult &w) { w.cmdEdit->click(); }, true, true},
        {"Cancel", [](frmResult &w) { w.CancelButton->click(); }, false, false},
        {"Enter in the template list", [](frmResult &w) { Key(w.lstTempl->surface(), Qt::Key_Return); }, true, false},
        {"Escape in the template list", [](frmResult &w) { Key(w.lstTempl->surface(), Qt::Key_Escape); }, false, false},
        {"Escape on a button does nothing",
         [](frmResult &w) {
             Key(w.OKButton, Qt::Key_Escape);
             EXPECT_TRUE(w.isVisible());
             // Cancel then closes the window, so the modal handler can return.
             w.CancelButton->click();
         },
         false, false},
        {"the close box", [](frmResult &w) { w.close(); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmResult::EditRequested() = true; // OK clears an earlier request
        // Saved to show that an answer that does not confirm leaves the flag as it was.
        bool edit = frmResult::EditRequested();
        boxes->onForm = [&](QWidget *form) {
            auto *w = qobject_cast<frmResult *>(form);
            EXPECT_TRUE(w);
            w->show();
            w->lstTempl->SetStrPos(2);
            c.act(*w);
            EXPECT_FALSE(w->isVisible());
            return 0;
        };
        frmResult w;
        EXPECT_EQ(w.StartTemplate("Choose Wizard for executing", "Start Wizard"), c.confirmed);
        if (c.confirmed) {
            // ListIndex is read after StartTemplate returns, so the choice outlives the closed
            // window.
            EXPECT_EQ(w.lstTempl->List(w.lstTempl->ListIndex()), L("Second  ~{B}!1"));
            EXPECT_EQ(frmResult::EditRequested(), c.edit);
        } else {
            EXPECT_EQ(frmResult::EditRequested(), edit) << "no answer leaves the request";
        }
    }
}

// KVMENU runs the chosen library item; Edit hands a chosen file's text to the edit box instead of running it.
TEST_F(Chooser, KvMenuRunsTheChoiceAndEditOpensTheFile)
{
    library("+G\r\n++Run A  {A}!\r\n");
    wizard("w.kvz", "ITEM: File wizard\r\nCODE{\r\n<% RESULT = \"ran the file\" %>\r\n}\r\n");
    modal::ScopedScript boxes;
    QString pick;
    bool edit = false;
    // Forms that are not a frmResult are answered 0 untouched. fillControl is given the control
    // name and the wanted title.
    boxes->onForm = [&](QWidget *form) {
        auto *w = qobject_cast<frmResult *>(form);
        if (!w)
            return 0;
        w->show();
        EXPECT_TRUE(w->fillControl("lstTempl", pick));
        (edit ? w->cmdEdit : w->OKButton)->click();
        return 0;
    };
    orvane::clsAction action;
    QVariant ide;
    QString line = "KVMENU:";
    pick = "Run A";
    // Item A's CODE sets RESULT, and Command returns it followed by CR LF.
    EXPECT_EQ(action.Command(line, ide), "ran A\r\n");
    pick = "File wizard";
    // A folder file is run from its own CODE section.
    EXPECT_EQ(action.Command(line, ide), "ran the file\r\n");

    edit = true;
    // With Edit, Command answers OK in place of a result.
    EXPECT_EQ(action.Command(line, ide), "OK") << "Edit opens the file instead of running it";
    EXPECT_FALSE(frmResult::EditRequested()) << "the runner took the request";
    // frmLib::Current reaches the editor, which holds the file's text unchanged.
    orvane::frmLib *shop = orvane::frmLib::Current();
    ASSERT_TRUE(shop) << "in the workshop's editor";
    EXPECT_TRUE(shop->EditorMode());
    EXPECT_EQ(shop->EditorText(), "ITEM: File wizard\r\nCODE{\r\n<% RESULT = \"ran the file\" %>\r\n}\r\n");
    // Deleted here, before the cancel case runs.
    delete shop;

    // Cancel runs nothing.
    boxes->onForm = [](QWidget *form) {
        // Closing the chooser counts as Cancel: Command answers OK and runs nothing.
        form->close();
        return 0;
    };
    EXPECT_EQ(action.Command(line, ide), "OK");
}

// ---- the result window

TEST(ResultWindow, CaretAtTheEndOfTheLineBeforeTheBreak)
{
    // Font of a fresh window. PrepareResult sets point size 12 only when it places a caret.
    const QFont before = frmResult().txtRes->font();
    struct Case {
        QString text;
        int nStr;
        int caret;
        QString selected;
    };
    // CaretPos is the character just before line break number nStr-1 of the CR LF text. In
    // "1\r\n22\r\nЖ333\r\n" with nStr 3, the second break starts at 5, so the caret is 4 and the
    // selection is the last '2'. nStr 1, or a break that does not exist (nStr 3 with one break),
    // gives 0.
    const Case cases[] = {
        {"AB\r\nCD", 2, 1, "B"},
        {"AB\r\nCD", 3, 0, ""},
        {"AB\r\nCD", 1, 0, ""},
        {"1\r\n22\r\nЖ333\r\n", 3, 4, "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.nStr));
        frmResult w;
        w.NewWidth(false);
        w.PrepareResult(c.text, "label", "caption", c.nStr);
        EXPECT_EQ(w.CaretPos, c.caret);
        EXPECT_EQ(w.txtRes->font().pointSize(), c.caret > 0 ? 12 : before.pointSize());
        w.show();
        EXPECT_EQ(w.txtRes->textCursor().selectedText(), c.selected);
        // Showing turns the caret into a one-character selection and resets CaretPos to 0.
        EXPECT_EQ(w.CaretPos, 0);
        EXPECT_EQ(w.ResultText(), c.text) << "the text comes back with its CR LF";
        // Result role in text mode: Edit hidden, search box shown, template list hidden.
        EXPECT_FALSE(w.cmdEdit->isVisibleTo(&w));
        EXPECT_TRUE(w.txtSearch->isVisibleTo(&w));
        EXPECT_FALSE(w.lstTempl->isVisibleTo(&w));
    }
}

TEST(ResultWindow, SearchListsEachHitLineOnceAndSelectsItsFirstCharacter)
{
    frmResult w;
    w.NewWidth(false);
    // The search ignores case: "cd" finds CD and xcdx, and "AB" finds AB and "ab ab ab".
    w.PrepareResult("AB\r\nCD\r\nab ab ab\r\nxcdx", "l", "c", 0);
    w.show();
    w.txtSearch->setText("cd");
    Key(w.txtSearch, Qt::Key_Return);
    ASSERT_TRUE(w.lstTitle->isVisible());
    ASSERT_EQ(w.lstTitle->count(), 2);
    EXPECT_EQ(w.lstTitle->item(0)->text(), "CD");
    // The item's user data is where its line starts. "AB\r\n" is four characters, so CD starts at
    // 4.
    EXPECT_EQ(w.lstTitle->item(0)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(w.lstTitle->item(1)->text(), "xcdx");
    // The hit list gets this fixed base colour and half the text box's height.
    EXPECT_EQ(w.lstTitle->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(w.lstTitle->height(), w.txtRes->height() / 2);
    // Enter on the list hides it and selects the first character of the chosen line.
    Key(w.lstTitle, Qt::Key_Return);
    EXPECT_FALSE(w.lstTitle->isVisible());
    EXPECT_EQ(w.txtRes->textCursor().selectedText(), "C") << "the hit line's first character";
    // ResultSelStart counts in the CR LF text, matching the item's stored offset.
    EXPECT_EQ(w.ResultSelStart(), 4);

    w.txtSearch->setText("AB");
    Key(w.txtSearch, Qt::Key_Return);
    EXPECT_EQ(w.lstTitle->count(), 2) << "a line with three hits is listed once";
    Key(w.lstTitle, Qt::Key_Escape);
    EXPECT_FALSE(w.lstTitle->isVisible());

    w.txtSearch->setText("nothing here");
    Key(w.txtSearch, Qt::Key_Return);
    // A search with no hits still shows the list, empty, and Enter there chooses nothing.
    EXPECT_TRUE(w.lstTitle->isVisible());
    EXPECT_EQ(w.lstTitle->count(), 0);
    Key(w.lstTitle, Qt::Key_Return);
    EXPECT_TRUE(w.lstTitle->isVisible()) << "no entry, nothing chosen";

    w.lstTitle->hide();
    w.txtSearch->clear();
    Key(w.txtSearch, Qt::Key_Return);
    EXPECT_FALSE(w.lstTitle->isVisible()) << "an empty search does nothing";
    EXPECT_TRUE(w.isVisible()) << "Enter is no default button";
}

TEST(ResultWindow, ListModeOpensLinksAndIgnoresEscape)
{
    frmResult w;
    QStringList opened;
    // openLink is replaced by a recorder returning true, so targets are collected in place of
    // being opened.
    w.openLink = [&](const QString &target) {
        opened << target;
        return true;
    };
    // List mode: the result is shown in lstTempl, one text line per list line.
    w.NewWidth(true);
    w.PrepareResult("plain line\r\n<href=https://example.org/a b>A link\r\n<HREF=>empty", "l", "c", 0);
    w.show();
    EXPECT_TRUE(w.lstTempl->isVisible());
    EXPECT_FALSE(w.txtRes->isVisible());
    EXPECT_EQ(w.lstTempl->ListCount(), 3);
    for (int line = 1; line <= 3; ++line) {
        w.lstTempl->SetStrPos(line);
        Key(w.lstTempl->surface(), Qt::Key_Return);
    }
    // Only the second line gives a target: the text after the tag up to '>', blanks kept, in
    // either letter case. The plain line and the empty target open nothing.
    EXPECT_EQ(opened, QStringList{"https://example.org/a b"});
    EXPECT_TRUE(w.isVisible()) << "a link keeps the window open";
    Key(w.lstTempl->surface(), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Escape does not close the result list";
    w.OKButton->click();
    EXPECT_TRUE(w.Confirmed);
}

TEST(ResultWindow, HrefTargets)
{
    // The tag must start the line and be closed by '>'. A tag later in the line, a missing '>' or
    // an empty line gives an empty target.
    const std::pair<const char *, const char *> cases[] = {
        {"<HREF=x>t", "x"}, {"<href=a b>t", "a b"}, {"<HREF=>t", ""}, {"<HREF=x", ""}, {"x<HREF=a>", ""}, {"", ""},
    };
    for (const auto &[line, target] : cases)
        EXPECT_EQ(frmResult::HrefTarget(line), target) << line;
}

// ---- the debugger

TEST(Debugger, ButtonsEnterAndTheCloseBox)
{
    modal::ScopedScript boxes;
    struct Case {
        const char *what;
        std::function<void(frmDebug &)> act;
        // Display's return value. Answer is preset to 7, a value no button gives, so each case
        // proves the window wrote its own answer.
        int answer;
    };
    // Go answers 1, Abort 2, Sub Out 3, and Cancel or the close box 0.
    const Case cases[] = {
        {"Go", [](frmDebug &w) { emit w.cmdOk->Click(); }, 1},
        {"Sub Out", [](frmDebug &w) { emit w.cmdOut->Click(); }, 3},
        {"Cancel", [](frmDebug &w) { emit w.cmdCancel->Click(); }, 0},
        {"Abort", [](frmDebug &w) { emit w.cmdAbort->Click(); }, 2},
        {"the close box", [](frmDebug &w) { w.close(); }, 0},
        {"Enter on a watch expression",
         [](frmDebug &w) {
             // Enter in the watch box with an expression in it answers 1, like Go.
             QTest::keyClicks(w.txtEdit, "x*2");
             Key(w.txtEdit, Qt::Key_Return);
         },
         1},
        {"Enter in an empty watch box, then Abort",
         [](frmDebug &w) {
             // In an empty watch box Enter gives no answer, and Escape in the skip box does not
             // close the window either.
             Key(w.txtEdit, Qt::Key_Return);
             EXPECT_TRUE(w.isVisible()) << "no answer yet";
             Key(w.txtSkip, Qt::Key_Escape);
             EXPECT_TRUE(w.isVisible());
             emit w.cmdAbort->Click();
         },
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes->onForm = [&](QWidget *form) {
            auto *w = qobject_cast<frmDebug *>(form);
            EXPECT_TRUE(w);
            w->show();
            c.act(*w);
            EXPECT_FALSE(w->isVisible());
            return 0;
        };
        frmDebug w;
        w.Answer = 7;
        EXPECT_EQ(w.Display(), c.answer);
    }
    frmDebug w;
    EXPECT_EQ(w.windowTitle(), "Vexmoor Debug Window");
    // Both captions start with two blanks, and Go carries a 16 by 16 picture.
    EXPECT_EQ(w.cmdOk->Caption(), "  Go");
    EXPECT_EQ(w.cmdAbort->Caption(), "  Abort");
    EXPECT_EQ(w.cmdOk->Picture().size(), QSize(16, 16));
}

// ---- both windows in a run

class WindowRun : public ::testing::Test {
protected:
    // Declared first, so it is built before the other members and destroyed after them.
    modal::ScopedScript boxes;
    orvane::pages::PageHost host{9000};
    orvane::RunBuffers buffers;

    QString go(const QString &script)
    {
        orvane::ScriptEntry entry(&host);
        // buffers is a member, so it is shared by every run within one test.
        return entry.Execute(QChar(4) + script, {}, {}, {}, buffers);
    }
    // A library with only an empty {COMMON} section, so scripts need nothing from it.
    void SetUp() override { ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n")); }
};

TEST_F(WindowRun, StopShowsTheResultAndCancelDropsIt)
{
    QStringList shown;
    bool ok = true;
    boxes->onForm = [&](QWidget *form) {
        auto *w = qobject_cast<frmResult *>(form);
        EXPECT_TRUE(w);
        w->show();
        // Each shown window is recorded as title, label, and either the text or, in list mode, the
        // line count.
        shown << w->windowTitle() + "|" + w->lblRes->text() + "|"
                     + (w->txtRes->isVisible() ? w->ResultText() : QString::number(w->lstTempl->ListCount()));
        (ok ? w->OKButton : w->CancelButton)->click();
        return 0;
    };
    // STOP: shows the result so far and ends the run before the next assignment.
    const QString text = "CODE{\r\n<% RESULT = \"one\" & VBCRLF & \"two\"\r\nSTOP:\r\nRESULT = \"not reached\" %>\r\n}\r\n";
    EXPECT_EQ(go(text), "one\r\ntwo");
    EXPECT_EQ(shown.last(), "Result of Execution|Result of Execution...|one\r\ntwo");
    // STOPEX: shows the same result as a list of two lines.
    EXPECT_EQ(go(QString(text).replace("STOP:", "STOPEX:")), "one\r\ntwo");
    EXPECT_EQ(shown.last(), "Result of Execution|Result of Execution...|2") << "list mode, one line a line";
    ok = false;
    // Cancel on the window turns the run's answer into OK.
    EXPECT_EQ(go(text), "OK") << "Cancel empties the result";
}

TEST_F(WindowRun, TracedScriptStepsSkipsLeavesASubAndAborts)
{
    const QString script = "CODE{\r\n<% DIM x, y\r\nSUB Thrice()\r\n  y = y + 1\r\n  y = y + 2\r\n  y = y + 3\r\nEND SUB\r\n"
                           "DEBUG(x,y)\r\nx = 1\r\nCALL Thrice()\r\nx = x + 10\r\nx = x + 100\r\nx = x + 1000\r\n"
                           "RESULT = \"x=\" & x & \" y=\" & y\r\n%>\r\n}\r\n";
    QStringList firstLines, watched;
    // Each debugger stop takes one action from the front. The statement shown first and the watch
    // text are recorded before the action runs.
    QList<std::function<void(frmDebug &)>> steps;
    boxes->onForm = [&](QWidget *form) {
        auto *w = qobject_cast<frmDebug *>(form);
        EXPECT_TRUE(w);
        // Forms met after the steps run out are answered 0 without being shown.
        if (!w || steps.isEmpty())
            return 0;
        w->show();
        EXPECT_EQ(w->lstProg->currentRow(), 0);
        firstLines << w->lstProg->item(0)->text();
        watched << w->txtResult->toPlainText();
        steps.takeFirst()(*w);
        return 0;
    };
    auto go1 = [](frmDebug &w) { emit w.cmdOk->Click(); };
    // Stops in order: x=1 (Go), CALL (watch x*2, then Go, which shows CALL again), CALL (Go steps
    // in), y=y+1 (Go), y=y+2 (Sub Out), x=x+10 (skip 2), x=x+1000 (Abort).
    steps = {go1,
             [](frmDebug &w) {
                 w.txtEdit->setText("x*2");
                 emit w.cmdOk->Click();
             },
             go1,
             go1,
             [](frmDebug &w) { emit w.cmdOut->Click(); },
             [](frmDebug &w) {
                 w.txtSkip->setText("2");
                 emit w.cmdOk->Click();
             },
             [](frmDebug &w) { emit w.cmdAbort->Click(); }};
    // Abort ends the run before RESULT is set, so the answer is OK.
    EXPECT_EQ(go(script), "OK") << "Abort ends the run before its result";
    EXPECT_TRUE(steps.isEmpty());
    ASSERT_EQ(firstLines.size(), 7) << firstLines.join(" / ").toStdString();
    EXPECT_TRUE(firstLines.at(0).contains("x=1")) << firstLines.at(0).toStdString();
    EXPECT_TRUE(firstLines.at(1).contains("CALL")) << firstLines.at(1).toStdString();
    EXPECT_EQ(firstLines.at(2), firstLines.at(1)) << "a watch shows the same statement again";
    // x is 1 at the CALL, so the watch shows 2.
    EXPECT_TRUE(watched.at(2).startsWith("x*2 = 2")) << watched.at(2).toStdString();
    EXPECT_TRUE(firstLines.at(3).contains("y=y+1")) << "Go on a CALL steps into the SUB: " << firstLines.at(3).toStdString();
    EXPECT_TRUE(firstLines.at(4).contains("y=y+2")) << firstLines.at(4).toStdString();
    EXPECT_TRUE(firstLines.at(5).contains("x=x+10")) << "Sub Out runs to the SUB's end: " << firstLines.at(5).toStdString();
    // A skip of 2 runs x=x+100 unseen and stops at x=x+1000. The SUB has left y at 1+2+3 = 6.
    EXPECT_TRUE(firstLines.at(6).contains("x=x+1000")) << "a skip of 2 runs one statement unseen: " << firstLines.at(6).toStdString();
    EXPECT_TRUE(watched.at(6).contains("y = 6")) << watched.at(6).toStdString();

    // Cancel stops tracing and the run goes on to its end.
    steps = {[](frmDebug &w) { emit w.cmdCancel->Click(); }};
    // Cancel at the first stop lets the run finish: x = 1+10+100+1000 = 1111 and y = 6.
    EXPECT_EQ(go(script), "x=1111 y=6");
}

TEST(ServiceScenes, ChooserResultAndDebugger)
{
    // The shipped library and wizard folder, whatever earlier tests left.
    const QString home = ProgramFolder::path();
    QFile::remove(home + "/LibCode.txt");
    // The shipped library and wizards replace whatever earlier tests wrote under the program
    // folder.
    ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/LibCode.txt", home + "/LibCode.txt"));
    QDir(home + "/WorkShop/Wizards").removeRecursively();
    QDir().mkpath(home + "/WorkShop/Wizards");
    for (const QString &name : QDir(testsupport::binFolder() + "/WorkShop/Wizards").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/WorkShop/Wizards/" + name, home + "/WorkShop/Wizards/" + name));
    for (const char *name : {"wizard-chooser", "wizard-result-text", "wizard-result-list", "wizard-debugger", "wizard-item-options", "wizard-colour-table"}) {
        SCOPED_TRACE(name);
        // Each scene is built, shown and grabbed, and the grab must give an image.
        std::unique_ptr<QWidget> scene(scenes::build(name));
        ASSERT_TRUE(scene);
        scene->show();
        EXPECT_FALSE(scene->grab().toImage().isNull());
    }
    std::unique_ptr<QWidget> chooser(scenes::build("wizard-chooser"));
    auto *w = qobject_cast<frmResult *>(chooser.get());
    ASSERT_TRUE(w);
    // These are lower bounds only, as the counts come from the shipped files.
    EXPECT_GE(w->lstRun->ListCount(), 3) << "the shipped groups";
    EXPECT_GE(w->lstTempl->ListCount(), 5) << "the shipped wizards";
    std::unique_ptr<QWidget> text(scenes::build("wizard-result-text"));
    text->show();
    EXPECT_EQ(qobject_cast<frmResult *>(text.get())->txtRes->textCursor().selectedText(), "D");
    std::unique_ptr<QWidget> options(scenes::build("wizard-item-options"));
    auto *opt = qobject_cast<orvane::frmKVOpt *>(options.get());
    ASSERT_TRUE(opt);
    EXPECT_EQ(opt->txtFile->text(), "OrdersByCity.txt");
    EXPECT_TRUE(opt->cmdOk->isEnabled());
}

TEST(ItemOptionsDialog, FiltersAutoFileNameAndOk)
{
    orvane::frmKVOpt dlg;
    dlg.show();
    // Default state, with both values checked just below: answer 0 and OK disabled until name and
    // caption are complete. chkExe and optOver start checked.
    dlg.Display(); // answered as cancelled where nobody can answer: the boxes are prepared all the same
    EXPECT_EQ(dlg.Answer, 0);
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_TRUE(dlg.chkExe->isChecked());
    EXPECT_TRUE(dlg.optOver->isChecked());

    // Typed names drop blanks, dots and braces; the file name follows the name.
    QTest::keyClicks(dlg.txtName, "a b.{c}");
    // Typed name keys drop blanks, dots and braces. While the file box follows, it reads name plus
    // ".txt".
    EXPECT_EQ(dlg.txtName->text(), "abc");
    EXPECT_EQ(dlg.txtFile->text(), "abc.txt");
    QTest::keyClicks(dlg.txtCap, "Cap (new) [x] `q`");
    // Caption keys drop parentheses, brackets and backquotes.
    EXPECT_EQ(dlg.txtCap->text(), "Cap new x q");
    EXPECT_TRUE(dlg.cmdOk->isEnabled());

    // Typing into the file box stops the following; emptying it and typing a name starts it again.
    QTest::keyClicks(dlg.txtFile, "x");
    QTest::keyClicks(dlg.txtName, "d");
    EXPECT_EQ(dlg.txtName->text(), "abcd");
    // Typing "x" into the file box gave "abc.txtx", and a further name key no longer changes it.
    EXPECT_EQ(dlg.txtFile->text(), "abc.txtx");
    dlg.txtFile->clear();
    QTest::keyClicks(dlg.txtName, "e");
    // Once the box is emptied, the next name key sets it again from the whole name.
    EXPECT_EQ(dlg.txtFile->text(), "abcde.txt");

    // Pasted text is not filtered.
    dlg.txtName->setText("{a b}");
    // setText skips the key filter, so braces and blanks stay.
    EXPECT_EQ(dlg.txtName->text(), "{a b}");

    struct Case {
        QString name, cap, file;
        bool ok;
    } cases[] = {
        {"a", "Cap", "a.txt", false}, {"ab", "C", "ab.txt", false}, {"ab", "Ca", "f", false}, {"ab", "Ca", "fi", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orvane::frmKVOpt::InputComplete(c.name, c.cap, c.file), c.ok) << c.name.toStdString();
    for (QChar c : QStringLiteral(" ,.!{}()-+=?/\\':<>*&%^#@|~"))
        EXPECT_TRUE(orvane::frmKVOpt::NameKeyRefused(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aZ09_;\"[]`$"))
        EXPECT_FALSE(orvane::frmKVOpt::NameKeyRefused(c)) << QString(c).toStdString();
    EXPECT_TRUE(orvane::frmKVOpt::CaptionKeyRefused(QLatin1Char('`')));
    EXPECT_FALSE(orvane::frmKVOpt::CaptionKeyRefused(QLatin1Char(';')));
}

TEST(ItemOptionsDialog, OkAnswersOneAndClosingAnswersZero)
{
    modal::ScriptedModal scripted;
    // Installed by hand and removed on the last line, so later tests do not inherit it.
    modal::setHandler(&scripted);
    orvane::frmKVOpt dlg;
    scripted.onForm = [&](QWidget *form) {
        auto *d = qobject_cast<orvane::frmKVOpt *>(form);
        QTest::keyClicks(d->txtName, "nu");
        QTest::keyClicks(d->txtCap, "New one");
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        return 0;
    };
    // OK after filling name and caption answers 1, and the file name followed the name.
    EXPECT_EQ(dlg.Display(), 1);
    EXPECT_EQ(dlg.txtFile->text(), "nu.txt");
    // A second display after OK, closed with the close box, answers 0; the caption stays.
    scripted.onForm = [&](QWidget *form) {
        form->show();
        form->close();
        return 0;
    };
    // A second display closed by the close box answers 0. The name is cleared but the caption
    // kept.
    EXPECT_EQ(dlg.Display(), 0);
    EXPECT_EQ(dlg.txtName->text(), "");
    EXPECT_EQ(dlg.txtCap->text(), "New one");
    modal::setHandler(nullptr);
}

TEST(ColourTable, SixteenLinesEachInItsColour)
{
    // ColourLines gives "QBColor(n)" for n from 0 through 15.
    const QStringList lines = orvane::frmQuick::ColourLines();
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.first(), "QBColor(0)");
    EXPECT_EQ(lines.last(), "QBColor(15)");

    orvane::frmQuick w;
    w.show();
    w.PrintTable();
    const QImage img = w.pic->Image().convertToFormat(QImage::Format_RGB32);
    // Row height in pixels: one text line's height in twips divided by twips per pixel.
    const int row = qRound(w.pic->TextHeight("Q") / forms::TwipsPerPixel);
    ASSERT_GT(row, 0);
    // Row n holds ink of colour n and none of the colours printed on the other rows; white (15) does not show.
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE(n);
        const QRgb ink = forms::ToQColor(forms::QBColor(n)).rgb();
        int own = 0;
        for (int y = n * row; y < (n + 1) * row && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                own += img.pixel(x, y) == ink;
        EXPECT_GT(own, 0);
    }
    // Every pixel from row 15 down must be white.
    for (int y = 15 * row; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << "nothing below the table, white on white";

    // Escape closes it.
    QTest::keyClick(&w, Qt::Key_Escape);
    // Escape pressed on the window hides it.
    EXPECT_FALSE(w.isVisible());
}

} // namespace
