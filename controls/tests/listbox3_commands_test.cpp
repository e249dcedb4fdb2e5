// The other builds' commands: which pop-up items each build offers and what each of them does, the Format,
// Comment and Uncomment proposals through UpdateString, and the DTS tool's element view.
#include "controls/listbox/LineFormat.h"
#include "controls/listbox/MenuMatrix.h"
#include "controls/tests/listbox2_fixture.h"

#include "platform/system/Clipboard.h"
#include "platform/system/Printer.h"

#include <QDir>
#include <QTemporaryDir>

using namespace listbox2test;
using listbox::FormatMode;
using listbox::LineStore;

namespace {

// Every piece of ElementAttributes' result ends with this line end, so the expected strings below
// are built from it.
const QString CrLf = QStringLiteral("\r\n");

TEST(ListFormatProposals, CommentUncommentAndFormatRules)
{
    // Each case holds one stored line, its level code, whether it is selected, the command, the
    // indent width, and the text ProposeLine should return, or nullopt when it proposes nothing.
    struct Case {
        QString stored;
        int code;
        bool selected;
        FormatMode mode;
        int width;
        std::optional<QString> proposal;
    };
    const QString open = listbox::OpenMark;
    const QString close = listbox::CloseMark;
    // Comment adds an apostrophe only to a selected line. Uncomment drops the apostrophe and the
    // blanks before it. It is refused when a digit, a non-ASCII letter or a dash follows the
    // apostrophe, or when the apostrophe is not the first non-blank character. A dot, a second
    // apostrophe, a plus or an ampersand after it is accepted. In Format, code 35 at width 4 gives
    // eight blanks, two steps of four, and codes 33 and 44 give none.
    const QList<Case> cases{
        {QStringLiteral("x = 1"), 33, true, FormatMode::Comment, 3, QStringLiteral("'x = 1")},
        {QStringLiteral("x = 1"), 33, false, FormatMode::Comment, 3, std::nullopt},
        // Blanks, an apostrophe and a statement: the statement, with the blanks after the apostrophe.
        {QStringLiteral("   '  x = 1"), 33, true, FormatMode::Uncomment, 3, QStringLiteral("  x = 1")},
        {QStringLiteral("'1 apple"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("'ätsch"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("'Жук"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("x = 1 ' note"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("no quote"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("'-x"), 33, true, FormatMode::Uncomment, 3, std::nullopt},
        {QStringLiteral("'"), 33, true, FormatMode::Uncomment, 3, QString()},
        {QStringLiteral("'.Show"), 33, true, FormatMode::Uncomment, 3, QStringLiteral(".Show")},
        {QStringLiteral("''x"), 33, true, FormatMode::Uncomment, 3, QStringLiteral("'x")},
        {QStringLiteral("'+a"), 33, true, FormatMode::Uncomment, 3, QStringLiteral("+a")},
        {QStringLiteral("'&b"), 33, true, FormatMode::Uncomment, 3, QStringLiteral("&b")},
        {QStringLiteral("'call x"), 33, false, FormatMode::Uncomment, 3, std::nullopt},
        // Format: every line, by level; comment lines keep their indentation.
        {QStringLiteral("   x"), 33, false, FormatMode::Format, 3, QStringLiteral("x")},
        {QStringLiteral("x"), 35, false, FormatMode::Format, 4, QStringLiteral("        x")},
        {QStringLiteral("x"), 44, false, FormatMode::Format, 3, QStringLiteral("x")},
        {open + QStringLiteral("BEGIN"), 33, false, FormatMode::Format, 3, QStringLiteral("   BEGIN")},
        {close + QStringLiteral("END"), 34, false, FormatMode::Format, 3, QStringLiteral("END")},
        {QStringLiteral("  -- note"), 35, false, FormatMode::Format, 3, std::nullopt},
        {QStringLiteral("'note"), 35, false, FormatMode::Format, 3, std::nullopt},
    };
    for (const Case &c : cases) {
        LineStore s;
        // The level code and the selection share one word: OR-ing SelectedFlag into the code marks
        // the line selected without changing its level.
        s.append(c.stored, c.code | (c.selected ? listbox::SelectedFlag : 0));
        EXPECT_EQ(listbox::ProposeLine(s, 1, c.mode, c.width), c.proposal)
            << c.stored.toStdString() << " mode " << int(c.mode);
    }
    EXPECT_EQ(listbox::FormatIndentWidth(listbox::StyleOra), 4);
    EXPECT_EQ(listbox::FormatIndentWidth(listbox::StylePWS), 4);
    EXPECT_EQ(listbox::FormatIndentWidth(listbox::StyleSQL), 3);
}

TEST(ListElementView, ElementAcrossThreeLines)
{
    LineStore s;
    s.append(QStringLiteral("<p>before</p>"), 33);
    s.append(QStringLiteral("<img src=\"a.png\""), 33);
    s.append(QStringLiteral("\talt=\"pic\""), 33);
    s.append(QStringLiteral("  width=10>"), 33);
    s.append(QStringLiteral("after"), 33);
    const QString o = listbox::OpenMark;
    const QString c = listbox::CloseMark;
    const QString expected = QStringLiteral("<img") + CrLf + o + QStringLiteral("src=") + c + QStringLiteral("\"a.png\"")
        + CrLf + o + QStringLiteral("alt=") + c + QStringLiteral("\"pic\"") + CrLf + o + QStringLiteral("width=") + c
        + QStringLiteral("10") + CrLf + QStringLiteral(">") + CrLf;
    // A cursor on the first, middle or last line of the element finds the same element.
    for (const int cur : {2, 3, 4})
        EXPECT_EQ(listbox::ElementAttributes(s, cur), expected) << cur;
    // Styles with ":" separate their name the same way; an element never closed ends with the list.
    LineStore t;
    t.append(QStringLiteral("<div style=\"color:red;  margin:0\""), 33);
    // The two blanks after "color:red;" split off "margin:" as a new name. With no ">", the result
    // stops after the last value and has no closing line.
    EXPECT_EQ(listbox::ElementAttributes(t, 1),
              QStringLiteral("<div") + CrLf + o + QStringLiteral("style=") + c + QStringLiteral("\"color:red;") + CrLf
                  + o + QStringLiteral("margin:") + c + QStringLiteral("0\"") + CrLf);
    EXPECT_EQ(listbox::ElementAttributes(t, 5), QString());
}

// ---- each build on a real control ----

struct BuildName {
    ControlBuild build;
    const char *name;
};
// This order is the column order of each matrix row below, and the tests index both with the same
// b. Index 0 must be Workbench and index 4 DtsTool.
const QList<BuildName> Builds{{ControlBuild::Workbench, "Talvo"},
                              {ControlBuild::HelpViewer, "Nelgar"},
                              {ControlBuild::CommandLibrary, "Virmont"},
                              {ControlBuild::WizardLibrary, "Orvane"},
                              {ControlBuild::DtsTool, "Brindlet"}};

class ListBuildsTest : public ListFixture {
protected:
    // Each call replaces the control with a new one of the given build, so no state carries over
    // from an earlier build in the same test.
    void useBuild(ControlBuild build, const QString &mode = QStringLiteral("TEXT"),
                  const QString &text = Numbered(12))
    {
        list = std::make_unique<ucListBox>(nullptr, build);
        list->resize(420, 300);
        // The mode is set before the text, so the text is loaded in that mode.
        list->sGrid(mode);
        list->Text(text);
        list->show();
        showFocused();
    }
    // Every item a user can reach in the pop-up menu, submenus included.
    QStringList reachable() const
    {
        QStringList out;
        // std::function rather than auto lets the lambda call itself for each submenu. Only
        // actions with an object name are collected, so separators and unnamed actions are
        // skipped.
        std::function<void(QMenu *)> walk = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (!a->objectName().isEmpty())
                    out << a->objectName();
                if (a->menu())
                    walk(a->menu());
            }
        };
        walk(list->popupMenu());
        return out;
    }
};

TEST_F(ListBuildsTest, EachBuildOffersItsItemsAndCaptions)
{
    struct Row {
        const char *item;
        QList<bool> in; // Talvo, Nelgar, Virmont, Orvane, Brindlet
    };
    // Each row says, in Builds order, whether the named item can be reached in that build.
    const QList<Row> matrix{
        {"mnuBookMark", {true, false, false, false, true}}, {"mnuGotoBM", {true, false, false, false, true}},
        {"mnuFSL", {true, false, true, false, true}},       {"mnuRFlt", {true, false, true, false, true}},
        {"mnuSSL", {true, false, true, false, true}},       {"mnuUnPocList", {true, false, false, false, false}},
        {"mnuFromCBrd", {true, false, false, false, false}}, {"mnuPaste", {true, false, false, false, true}},
        {"mnuFormat", {true, true, true, true, true}},      {"mnuComnt", {true, true, true, true, true}},
        {"mnuPrint", {true, true, true, true, true}},       {"mnuCopy", {true, true, true, true, true}},
    };
    for (int b = 0; b < Builds.size(); ++b) {
        useBuild(Builds.at(b).build);
        const QStringList items = reachable();
        for (const Row &row : matrix)
            EXPECT_EQ(items.contains(QString::fromLatin1(row.item)), row.in.at(b)) << Builds.at(b).name << " " << row.item;
        const bool workbench = b == 0;
        // Only the workbench's Add caption mentions the clipboard.
        EXPECT_EQ(item("mnuAdd")->text(), workbench ? QStringLiteral("Add Selection\\Clipboard") : QStringLiteral("Add Selection"));
        // Indices 1 to 3 are Nelgar, Virmont and Orvane, the builds that search the word; the
        // other two put it on the clipboard.
        const bool reduced = b >= 1 && b <= 3;
        EXPECT_EQ(item("mnuSearch")->text(), reduced ? QStringLiteral("Search Word") : QStringLiteral("Put Word into ClipBoard"))
            << Builds.at(b).name;

        // The empty list's paste menu.
        list->Text(QString());
        sys::SetClipboardText(QStringLiteral("pasted"));
        // The counter is reset so it counts only the menus shown by this click.
        menusShown = 0;
        rightClick(at(600, 100));
        // With an empty list and text on the clipboard, only the workbench and the DTS tool show a
        // menu. These are the two builds whose mnuPaste entry is true.
        EXPECT_EQ(menusShown, (b == 0 || b == 4) ? 1 : 0) << Builds.at(b).name;
    }
}

TEST_F(ListBuildsTest, FormatCommandsProposeThroughUpdateString)
{
    for (const BuildName &bn : Builds) {
        useBuild(bn.build, QStringLiteral("TEXT"),
                 Lines({QStringLiteral("  first"), QStringLiteral("'  x = 1"), QStringLiteral("'1 real note"),
                        QStringLiteral("last")}));
        QList<std::pair<int, QString>> proposals;
        // The help viewer's handler only records proposals, which shows that the control leaves
        // its own lines unchanged. The other builds apply each proposal through ReplaceItem.
        const bool apply = bn.build != ControlBuild::HelpViewer;
        QObject::connect(list.get(), &ucListBox::UpdateString, list.get(), [&](int n, const QString &text) {
            proposals.append({n, text});
            if (apply)
                list->ReplaceItem(n, text);
        });
        list->SetPocket(2, true);
        list->SetPocket(3, true);
        rightClick(rowPoint(1), QStringLiteral("mnuUncomnt"));
        if (bn.build == ControlBuild::Workbench) {
            EXPECT_TRUE(proposals.isEmpty()) << "the workbench's items do nothing";
            continue;
        }
        EXPECT_EQ(proposals, (QList<std::pair<int, QString>>{{2, QStringLiteral("  x = 1")}})) << bn.name;
        // The menu state is back to 0 once the command has run.
        EXPECT_EQ(ui().iMenuState, 0);
        EXPECT_EQ(list->List(2), apply ? QStringLiteral("  x = 1") : QStringLiteral("'  x = 1")) << bn.name;

        proposals.clear();
        rightClick(rowPoint(1), QStringLiteral("mnuComnt"));
        EXPECT_EQ(proposals.size(), 2) << bn.name;
        proposals.clear();
        list->ClearSelection();
        rightClick(rowPoint(1), QStringLiteral("mnuComnt"));
        EXPECT_TRUE(proposals.isEmpty()) << "no selected line, no proposal";

        proposals.clear();
        rightClick(rowPoint(1), QStringLiteral("mnuFormat"));
        ASSERT_EQ(proposals.size(), 2) << bn.name; // the comment lines are left
        EXPECT_EQ(proposals.first(), (std::pair<int, QString>{1, QStringLiteral("first")}));
        EXPECT_EQ(list->List(1), apply ? QStringLiteral("first") : QStringLiteral("  first"));
    }
}

TEST_F(ListBuildsTest, ReplacingDuringAFormatRunKeepsTheLaterLevels)
{
    const QString text = Lines({QStringLiteral("a"), QStringLiteral("b /+\\"), QStringLiteral("c"),
                                QStringLiteral("d /-\\"), QStringLiteral("e")});
    useBuild(ControlBuild::CommandLibrary, QStringLiteral("TEXT"), text);
    ASSERT_EQ(list->LineCode(3), 34);
    // Each proposal is applied at once, so lines change while the Format run is still going.
    QObject::connect(list.get(), &ucListBox::UpdateString, list.get(), [&](int n, const QString &t) { list->ReplaceItem(n, t); });
    rightClick(rowPoint(1), QStringLiteral("mnuFormat"));
    // Line 2 lost its mark in the proposal; the lines after it keep their levels all the same.
    EXPECT_EQ(list->LineCode(3), 34);
    EXPECT_EQ(list->List(3), QStringLiteral("   c"));
    // Outside a run a replacement shifts them as before.
    list->ReplaceItem(2, QStringLiteral("b"));
    EXPECT_EQ(list->LineCode(3), 33);

    // A list of one line is neither formatted nor commented.
    useBuild(ControlBuild::CommandLibrary, QStringLiteral("TEXT"), Lines({QStringLiteral("   only")}));
    QSignalSpy updates(list.get(), &ucListBox::UpdateString);
    list->SetPocket(1, true);
    for (const char *name : {"mnuFormat", "mnuComnt"})
        item(name)->trigger();
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(ListBuildsTest, ItemsOfTheMatrixDoWhatTheySay)
{
    QTemporaryDir pdfDir;
    // Printing goes to PDF files in the temporary folder, so each build's Print can be counted as
    // one more file there.
    sys::Printer::SetPdfFolder(pdfDir.path());
    int pdfs = 0;
    for (int b = 0; b < Builds.size(); ++b) {
        const ControlBuild build = Builds.at(b).build;
        const char *name = Builds.at(b).name;
        useBuild(build, QStringLiteral("TEXT"),
                 Lines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta")}));
        // Each block below runs only for builds that offer the item, so one loop covers all five
        // builds.
        auto has = [&](const char *n) { return listbox::BuildHasItem(build, QString::fromLatin1(n)); };
        if (has("mnuBookMark")) {
            list->SetStrPos(3);
            item("mnuBookMark")->trigger();
            EXPECT_FALSE(ui().sBookmarks.isEmpty()) << name;
            item("mnuGotoBM")->trigger();
            EXPECT_TRUE(lbx()->isVisible()) << name;
            lbx()->hide();
        }
        if (has("mnuSSL")) {
            list->SetPocket(2, true);
            item("mnuSSL")->trigger();
            ASSERT_TRUE(lbx()->isVisible()) << name;
            EXPECT_EQ(listedLines(), QList<int>{2});
            if (has("mnuUnPocList")) {
                item("mnuUnPocList")->trigger();
                EXPECT_TRUE(selectedLines().isEmpty()) << name;
                list->SetPocket(2, true);
            }
            lbx()->hide();
            item("mnuFSL")->trigger();
            EXPECT_TRUE(listbox::IsWalkHidden(list->state().lines.word(3))) << name << ": filtered away";
            EXPECT_FALSE(listbox::IsWalkHidden(list->state().lines.word(2))) << name;
            item("mnuRFlt")->trigger();
            EXPECT_FALSE(listbox::IsWalkHidden(list->state().lines.word(3))) << name;
            list->ClearSelection();
        }
        if (has("mnuFromCBrd")) {
            sys::SetClipboardText(QStringLiteral("BETA, delta"));
            item("mnuFromCBrd")->trigger();
            EXPECT_EQ(selectedLines(), (QList<int>{2, 4}));
            list->ClearSelection();
        }
        // Printing: one PDF a build.
        item("mnuPrint")->trigger();
        ++pdfs;
        // The file count grows by exactly one per build, so each Print writes a single PDF.
        EXPECT_EQ(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}).size(), pdfs) << name;
        if (has("mnuPaste")) {
            sys::SetClipboardText(QStringLiteral("one\r\ntwo"));
            item("mnuPaste")->trigger();
            // Paste replaces the whole text with the clipboard's lines, each ended by CrLf.
            // mnuPaste1 below does the same into the emptied list.
            EXPECT_EQ(list->Text(), QStringLiteral("one\r\ntwo\r\n")) << name;
            list->Text(QString());
            sys::SetClipboardText(QStringLiteral("three"));
            item("mnuPaste1")->trigger();
            EXPECT_EQ(list->Text(), QStringLiteral("three\r\n")) << name;
        }
    }
    // The folder is cleared before pdfDir and its files are removed when the test ends.
    sys::Printer::SetPdfFolder(QString());
}

TEST_F(ListBuildsTest, CopyAndAddInTheOtherBuilds)
{
    for (const BuildName &bn : Builds) {
        if (bn.build == ControlBuild::Workbench)
            continue;
        useBuild(bn.build, QStringLiteral("TEXT"), Lines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // ClipBook is expected once for each Copy or Add below that fills the clipboard: three in
        // all.
        QSignalSpy clip(list.get(), &ucListBox::ClipBook);
        list->SetPocket(1, true);
        rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
        EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a\r\n"));
        list->SetPocket(3, true);
        rightClick(rowPoint(1), QStringLiteral("mnuAdd"));
        // Two line ends before the added lines, and they stay.
        EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a\r\n\r\n\r\nc\r\n")) << bn.name;
        // With nothing selected, Add puts the previous copy on the clipboard again without asking.
        sys::SetClipboardText(QStringLiteral("other"));
        rightClick(rowPoint(1), QStringLiteral("mnuAdd"));
        EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a\r\n\r\n\r\nc\r\n")) << bn.name;
        EXPECT_EQ(clip.count(), 3) << bn.name;
        // Neither Copy nor Add calls MsgBox, so the user is never asked.
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    }
}

TEST_F(ListBuildsTest, DtsEditCodelineInHtmlModeShowsTheElement)
{
    QStringList shown;
    // showInfo is replaced so that the element text is captured in shown.
    listbox::Services().showInfo = [&](const QString &text) { shown << text; };
    useBuild(ControlBuild::DtsTool, QStringLiteral("HTML"),
             Lines({QStringLiteral("<img src=\"a.png\""), QStringLiteral("alt=\"pic\""), QStringLiteral("width=10>")}));
    click(rowPoint(2));
    ASSERT_EQ(list->ListIndex(), 2);
    ui().OpenOrEdit();
    ASSERT_EQ(shown.size(), 1);
    // The captured text has the same shape as ElementAttributes' result: the tag name first and
    // ">" alone last.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("<img\r\n")));
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("\r\n>\r\n")));
    // In TEXT mode the same command opens the edit box as before.
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("<b>x</b>"), QStringLiteral("y")}));
    ui().OpenOrEdit();
    // In TEXT mode showInfo is not called again.
    EXPECT_EQ(shown.size(), 1);
}

} // namespace

namespace {

TEST_F(ListBuildsTest, CopyWithoutSelectionAndPasteOfFiles)
{
    // The line holds two \x04 icon marks around "7", followed by "Orders".
    const QString iconLine = QStringLiteral("\x04") + QStringLiteral("7") + QStringLiteral("\x04") + QStringLiteral("Orders");
    // The workbench's edit box takes the part after the last icon mark; the DTS tool's the whole plain text.
    for (const ControlBuild build : {ControlBuild::Workbench, ControlBuild::DtsTool}) {
        useBuild(build, QStringLiteral("TEXT"), Lines({iconLine, QStringLiteral("b")}));
        rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
        ASSERT_TRUE(txtEdit()->isVisible());
        EXPECT_EQ(txtEdit()->text(), build == ControlBuild::Workbench ? QStringLiteral("Orders") : iconLine);
        // bCtrlF is set after this Copy in both builds.
        EXPECT_TRUE(list->bCtrlF);
    }
    // The help viewer has no edit box: the previous copy goes to the clipboard again.
    useBuild(ControlBuild::HelpViewer, QStringLiteral("TEXT"), Lines({QStringLiteral("a"), QStringLiteral("b")}));
    QSignalSpy clip(list.get(), &ucListBox::ClipBook);
    list->SetPocket(2, true);
    rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
    sys::SetClipboardText(QStringLiteral("else"));
    rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("b\r\n"));
    EXPECT_FALSE(txtEdit()->isVisible());
    EXPECT_EQ(clip.count(), 2);

    // Paste with a file list on the clipboard (whose file URLs this desktop also offers as text): a request to
    // the host in TXT mode only; the URLs are not pasted as lines.
    QTemporaryDir dir;
    sys::SetClipboardFiles({dir.filePath(QStringLiteral("one.txt"))});
    for (const QString mode : {QStringLiteral("TXT"), QStringLiteral("TEXT")}) {
        useBuild(ControlBuild::Workbench, mode, Lines({QStringLiteral("a"), QStringLiteral("b")}));
        // The request to the host arrives as ColorOnOff with -100 as its first argument.
        QSignalSpy requests(list.get(), &ucListBox::ColorOnOff);
        ui().PasteText();
        ASSERT_EQ(requests.count(), mode == QStringLiteral("TXT") ? 1 : 0) << mode.toStdString();
        if (!requests.isEmpty())
            EXPECT_EQ(requests.first().first().toInt(), -100);
        // In both modes the list keeps its two lines.
        EXPECT_EQ(list->ListCount(), 2);
    }
}

} // namespace

namespace {

TEST_F(ListBuildsTest, SelectFromClipboardItems)
{
    struct Case {
        QString mode;
        QString clipboard;
        QList<int> selected;
    };
    const QList<Case> cases{
        {QStringLiteral("TEXT"), QStringLiteral("A.B, c"), {1, 2, 3}},
        {QStringLiteral("TEXT"), QStringLiteral("'a'"), {1}},
        {QStringLiteral("TEXT"), QStringLiteral("[e]:(x)"), {6}},
        {QStringLiteral("TEXT"), QStringLiteral("a\tb"), {1, 2}},
        {QStringLiteral("TEXT"), QStringLiteral("  A.B  "), {1, 2}},
        {QStringLiteral("TEXT"), QStringLiteral("a"), {}}, // one character: nothing happens
        {QStringLiteral("TEXT"), QStringLiteral("\"Ж\",😀"), {7, 8}},
        // A file list: the dot does not split, paths give their file names.
        {QStringLiteral("FILE"), QStringLiteral("A.B"), {4}},
        {QStringLiteral("FILE"), QStringLiteral("/home/u/A.B"), {4}},
        {QStringLiteral("FILE"), QStringLiteral("dir\\x"), {6}},
        {QStringLiteral("FILE"), QStringLiteral("a.b c"), {3, 4}},
    };
    const QString text = Lines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("A.B"),
                                QStringLiteral("e f"), QStringLiteral("x"), QStringLiteral("ж"), QStringLiteral("😀")});
    for (const Case &c : cases) {
        useBuild(ControlBuild::Workbench, c.mode, text);
        sys::SetClipboardText(c.clipboard);
        ui().SelectFromClipboard();
        EXPECT_EQ(selectedLines(), c.selected) << c.mode.toStdString() << " " << c.clipboard.toStdString();
    }
}

} // namespace
