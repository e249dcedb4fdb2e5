// The workshop window driven for real: KVIDE opens it once and runs wait for it to close, titles are shown and
// run by double-click, the title menu opens the editor and rewrites the library, the editor runs, saves and
// searches its script, F1 opens the quick help at a topic, the splitter snaps, and the menu text is edited whole.
#include "controls/LvButton.h"
#include "controls/listbox/Interaction.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "wizard/clsAction.h"
#include "wizard/core/ScriptInterpreter.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/service/LibraryEdit.h"
#include "wizard/service/WorkshopRules.h"
#include "wizard/service/frmKVOpt.h"
#include "wizard/service/frmLib.h"
#include "wizard/service/frmQuick.h"
#include "wizard/service/frmResult.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using orvane::frmLib;

const QString CRLF = QStringLiteral("\r\n");
const QString kBusy = QStringLiteral("Close Vexmoor Workshop window and then run script");

QStringList Titles(const ucListBox &list)
{
    QStringList out;
    for (int i = 1; i <= list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// A title line as the tree keeps it: caption, 200 blanks, label.
QString T(const QString &caption, const QString &label)
{
    return caption + QString(200, QLatin1Char(' ')) + label;
}

const QString kLibrary = QStringLiteral(
    "+Alpha  {ALPHA}\r\n"
    "+Beta  {BETA}!\r\n"
    "+Files  {FILEITEM}\r\n"
    "+Section\r\n"
    "+Gamma  {GAMMA}\r\n"
    "{ALPHA}\r\n"
    "FIND:needle,haystack\r\n"
    "CODE{\r\n"
    "<% RESULT = \"alpha ran\" %>\r\n"
    "}\r\n"
    "{BETA}\r\n"
    "FORM{\r\n"
    "Form ?=Beta page\r\n"
    "}\r\n"
    "{FILEITEM}\r\n"
    "EXEC{\r\n"
    "File:item.kvz\r\n"
    "}\r\n"
    "{GAMMA}\r\n"
    "CODE{\r\n"
    "<% RESULT = \"gamma\" %>\r\n"
    "}\r\n");

class Workshop : public ::testing::Test {
protected:
    QString home = ProgramFolder::path();
    QString lib = home + "/LibCode.txt";
    QString shop = home + "/WorkShop";
    modal::ScopedScript boxes;
    QPointer<frmLib> w;
    QString choose;

    void SetUp() override
    {
        m_saved = listbox::Services();
        listbox::Services().popupMenu = [this](QMenu *, const QPoint &) {
            if (choose.isEmpty())
                return;
            QAction *a = w->ucTit->menuItem(choose);
            ASSERT_NE(a, nullptr) << choose.toStdString();
            ASSERT_TRUE(a->isEnabled()) << choose.toStdString();
            a->trigger();
        };
        orvane::ScriptRunner::EditRequested() = false;
        QFile::remove(shop + "/temp.txt");
        QFile::remove(shop + "/temp.bak");
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
        listbox::Services() = m_saved;
        QFile(lib).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QFile(shop).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void open(const QString &library = kLibrary)
    {
        ASSERT_TRUE(textfiles::PutFileText(lib, library, nullptr, textfiles::LineEnds::AsGiven));
        if (w)
            delete w.data();
        w = frmLib::Open({}, {});
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
    }
    QString libraryText() const { return QString::fromUtf8(testsupport::readFile(lib)); }

    int lineOf(const QString &label) const
    {
        for (int i = 1; i <= w->ucTit->ListCount(); ++i)
            if (w->ucTit->List(i).contains(label))
                return i;
        return 0;
    }
    // A click on the title's row, so the control makes it the current line.
    QPoint rowPoint(ucListBox *list, int line) const
    {
        const int top = list->SetStrPos(line);
        const double rowHeight = list->state().RowHeight;
        const double y = rowHeight * (line - qMax(top, 1) + 0.5);
        return {forms::TwipsToPixels(list->state().TextLeft + 300), forms::TwipsToPixels(y)};
    }
    void select(const QString &label)
    {
        const int line = lineOf(label);
        ASSERT_GE(line, 1) << label.toStdString();
        QTest::mouseClick(w->ucTit->surface(), Qt::LeftButton, {}, rowPoint(w->ucTit, line));
        ASSERT_EQ(w->ucTit->ListIndex(), line);
    }
    // A right click on the title and the menu entry chosen.
    void menu(const QString &label, const char *entry)
    {
        select(label);
        choose = QString::fromLatin1(entry);
        QTest::mouseClick(w->ucTit->surface(), Qt::RightButton, {}, rowPoint(w->ucTit, w->ucTit->ListIndex()));
        choose.clear();
    }
    void doubleClickTitle(const QString &label)
    {
        select(label);
        QTest::keyClick(w->ucTit->surface(), Qt::Key_Return); // Enter is the list's double-click
    }
    void click(LvButton *button) { QTest::mouseClick(button->surface(), Qt::LeftButton); }
    void search(const QString &text)
    {
        w->txtSearch->setText(text);
        QTest::keyClick(w->txtSearch, Qt::Key_Return);
    }
    void caretAt(int position)
    {
        QTextCursor c = w->txtEdit->textCursor();
        c.setPosition(position);
        w->txtEdit->setTextCursor(c);
    }
    int boxCount(const QString &prompt)
    {
        int n = 0;
        for (const auto &r : boxes->records)
            n += r.prompt.contains(prompt) ? 1 : 0;
        return n;
    }

private:
    listbox::ListServices m_saved;
};

// KVIDE opens the workshop once per thread; runs and a second KVIDE are refused while it is open.
TEST_F(Workshop, KvideOpensItOnceAndRunsWaitForItToClose)
{
    ASSERT_TRUE(textfiles::PutFileText(lib, kLibrary, nullptr, textfiles::LineEnds::AsGiven));
    orvane::clsAction action;
    QVariant ide;
    QString kvide = "KVIDE:";
    EXPECT_EQ(action.Command(kvide, ide), "OK");
    w = frmLib::Current();
    ASSERT_TRUE(w);
    EXPECT_TRUE(frmLib::IsOpen());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Vexmoor Workshop");
    EXPECT_EQ(Titles(*w->ucTit), (QStringList{orvane::workshop::ColourTableTitle(), T("Alpha  ", "{ALPHA}"),
                                              T("Beta  ", "{BETA}!"), T("Files  ", "{FILEITEM}"), "Section",
                                              T("Gamma  ", "{GAMMA}")}));
    EXPECT_EQ(w->cmdTitle->Caption(), "Refresh");
    EXPECT_TRUE(w->txtEdit->isHidden());
    EXPECT_TRUE(w->cmdgRun->isHidden());

    QString run = "RUN:Gamma  {GAMMA}";
    EXPECT_EQ(action.Command(run, ide), "OK");
    EXPECT_EQ(boxes->lastPrompt(), kBusy) << "a run waits for the workshop";
    const int before = boxCount(kBusy);
    EXPECT_EQ(action.Command(kvide, ide), "OK");
    EXPECT_EQ(boxCount(kBusy), before + 1);

    click(w->cmdCancel); // list mode: the close button closes the window
    EXPECT_FALSE(frmLib::IsOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w) << "the closed window is unloaded";
    EXPECT_EQ(action.Command(run, ide), "gamma\r\n");
}

// A double-click (or Enter) shows the item: search words left out, a FILE: item as its file, a "}!" block title
// asks to run, the first line opens the colour table, a section title does nothing.
TEST_F(Workshop, DoubleClickShowsRunsOrOpensTheColourTable)
{
    testsupport::writeFile(shop + "/item.kvz", "CODE{\r\n<% RESULT = \"from the file\" %>\r\n}\r\n");
    open();
    doubleClickTitle("{ALPHA}");
    EXPECT_EQ(Titles(*w->ucCode), (QStringList{"CODE{", "<% RESULT = \"alpha ran\" %>", "}"}));

    doubleClickTitle("{FILEITEM}");
    EXPECT_EQ(w->ucCode->List(2), "<% RESULT = \"from the file\" %>");
    EXPECT_TRUE(w->ScriptFileName.endsWith("/WorkShop/item.kvz")) << w->ScriptFileName.toStdString();

    boxes->msgBoxAnswers = {modal::vbNo};
    doubleClickTitle("{BETA}");
    EXPECT_EQ(boxes->lastPrompt(), "Execute template dialog");
    EXPECT_EQ(w->ucCode->List(1), "FORM{") << "No shows the item";

    const QStringList shown = Titles(*w->ucCode);
    doubleClickTitle("Section");
    EXPECT_EQ(Titles(*w->ucCode), shown) << "a title without a label shows nothing";

    QString seen;
    boxes->onForm = [&seen](QWidget *form) {
        seen = form->metaObject()->className();
        return 0;
    };
    w->ucTit->SetStrPos(1);
    QTest::keyClick(w->ucTit->surface(), Qt::Key_Return);
    EXPECT_EQ(seen, "orvane::frmQuick");

    // A FILE: item whose file is missing says so and shows nothing.
    QFile::remove(shop + "/item.kvz");
    doubleClickTitle("{FILEITEM}");
    EXPECT_TRUE(boxes->lastPrompt().startsWith("File not found: ")) << boxes->lastPrompt().toStdString();
    EXPECT_LE(w->ucCode->ListCount(), 1);
    EXPECT_FALSE(QFile::exists(shop + "/item.kvz")) << "nothing is created";
}

// "Edit Script" puts the item into the editor; Run shows its result below; closing saves it back in place,
// the item's search words kept.
TEST_F(Workshop, EditScriptRunAndSaveBackInPlace)
{
    open();
    menu("{ALPHA}", "mnuEditTempl");
    ASSERT_TRUE(w->EditorMode());
    EXPECT_FALSE(w->txtEdit->isHidden());
    EXPECT_TRUE(w->ucTit->isHidden());
    EXPECT_TRUE(w->cmdTitle->isHidden());
    for (QToolButton *b : {w->cmdgRun, w->cmdgSave, w->cmdHelp, w->cmdView, w->cmdFont, w->cmdFunc})
        EXPECT_FALSE(b->isHidden()) << b->toolTip().toStdString();
    EXPECT_EQ(w->EditorText(), "CODE{\r\n<% RESULT = \"alpha ran\" %>\r\n}");
    EXPECT_FALSE(w->EditChanged);
    EXPECT_EQ(forms::PixelsToTwips(w->txtEdit->height()), forms::PixelsToTwips(w->ucTit->height() + w->ucCode->height()));

    // Change the result text by typing in the editor.
    const int at = int(w->txtEdit->toPlainText().indexOf("ran"));
    caretAt(at);
    QTest::keyClicks(w->txtEdit, "really ");
    EXPECT_TRUE(w->EditChanged);
    QTest::mouseClick(w->cmdgRun, Qt::LeftButton);
    EXPECT_EQ(w->ucCode->List(1), "alpha really ran");
    EXPECT_FALSE(w->ucCode->isHidden());
    EXPECT_EQ(w->txtEdit->height(), w->ucTit->height()) << "the run uncovers the lower pane";

    boxes->msgBoxAnswers = {modal::vbYes};
    click(w->cmdCancel);
    EXPECT_EQ(boxes->lastPrompt(), "Save changes?");
    EXPECT_FALSE(w->EditorMode());
    EXPECT_EQ(w->cmdTitle->Caption(), "  Refresh");
    EXPECT_TRUE(w->txtEdit->isHidden());
    const QString saved = libraryText();
    EXPECT_TRUE(saved.contains("{ALPHA}\r\nFIND:needle,haystack\r\nCODE{\r\n<% RESULT = \"alpha really ran\" %>\r\n}\r\n{BETA}"))
        << saved.toStdString();
    EXPECT_TRUE(saved.startsWith("+Alpha  {ALPHA}\r\n+Beta"));

    // A run of 5 characters or fewer does nothing.
    menu("{GAMMA}", "mnuEditItem");
    w->SetEditorText("CODE{");
    const QString before = w->ucCode->Text();
    QTest::mouseClick(w->cmdgRun, Qt::LeftButton);
    EXPECT_EQ(w->ucCode->Text(), before);
}

// "Edit Script" on a FILE: item opens its file and Save Script writes it; "Edit selected Item..." shows the
// item's own lines; the quick help file is refused.
TEST_F(Workshop, ScriptFilesOpenSaveAndTheHelpFileIsRefused)
{
    testsupport::writeFile(shop + "/item.kvz", "CODE{\r\n<% RESULT = 1 %>\r\n}\r\n");
    open();
    menu("{FILEITEM}", "mnuEditTempl");
    EXPECT_EQ(w->EditorText(), "CODE{\r\n<% RESULT = 1 %>\r\n}\r\n");
    EXPECT_EQ(w->EditItemLength, -1);
    w->SetEditorText("CODE{\r\n<% RESULT = 2 %>\r\n}\r\n");
    EXPECT_TRUE(w->EditChanged);
    QTest::mouseClick(w->cmdgSave, Qt::LeftButton);
    EXPECT_FALSE(w->EditChanged);
    EXPECT_EQ(testsupport::readFile(shop + "/item.kvz"), "CODE{\r\n<% RESULT = 2 %>\r\n}\r\n");

    // A read-only file keeps its text and says why; the edit stays.
    QFile(shop + "/item.kvz").setPermissions(QFile::ReadOwner);
    w->SetEditorText("CODE{\r\n<% RESULT = 3 %>\r\n}\r\n");
    QTest::mouseClick(w->cmdgSave, Qt::LeftButton);
    EXPECT_TRUE(boxes->lastPrompt().contains("The file was not saved: the file is read-only")) << boxes->lastPrompt().toStdString();
    EXPECT_TRUE(w->EditChanged);
    EXPECT_EQ(testsupport::readFile(shop + "/item.kvz"), "CODE{\r\n<% RESULT = 2 %>\r\n}\r\n");
    QFile(shop + "/item.kvz").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // So does a folder that refuses the new file (where the rights are not those of the superuser).
    if (QFile(shop).setPermissions(QFile::ReadOwner | QFile::ExeOwner) && !QFileInfo(shop).isWritable()) {
        w->SetEditorText("CODE{\r\n<% RESULT = 3 %>\r\n}\r\n");
        QTest::mouseClick(w->cmdgSave, Qt::LeftButton);
        EXPECT_TRUE(boxes->lastPrompt().contains("The file was not saved")) << boxes->lastPrompt().toStdString();
        EXPECT_TRUE(w->EditChanged);
        EXPECT_EQ(testsupport::readFile(shop + "/item.kvz"), "CODE{\r\n<% RESULT = 2 %>\r\n}\r\n");
    }
    QFile(shop).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    boxes->msgBoxAnswers = {modal::vbNo};
    click(w->cmdCancel);
    EXPECT_FALSE(w->EditorMode());

    menu("{FILEITEM}", "mnuEditItem");
    EXPECT_EQ(w->EditorText(), "EXEC{\r\nFile:item.kvz\r\n}");
    boxes->msgBoxAnswers = {modal::vbNo};
    click(w->cmdCancel);

    // An item that points at the quick help file.
    open(QStringLiteral("+Help  {HELP}\r\n{HELP}\r\nFILE:kvizard.txt\r\n}\r\n"));
    menu("{HELP}", "mnuEditTempl");
    EXPECT_EQ(boxes->lastPrompt(), "File too big for editting. Use another editor.");
    EXPECT_EQ(boxes->records.back().title, "Attention");
    EXPECT_FALSE(w->EditorMode());
    EXPECT_TRUE(w->txtEdit->isHidden());
}

// "Develop New Script": the skeleton without temp.txt; leaving asks for a file name, keeps the old temp.txt as
// temp.bak and asks again for a name that exists.
TEST_F(Workshop, NewScriptSavesUnderTheNameAsked)
{
    open();
    menu("{ALPHA}", "mnuTemplate");
    EXPECT_EQ(w->EditorText(), orvane::workshop::NewScriptSkeleton());
    EXPECT_EQ(w->EditItemStart, 0);
    QTest::keyClicks(w->txtEdit, "x");
    testsupport::writeFile(shop + "/taken.txt", "old");
    boxes->inputAnswers = {"taken.txt", ""};
    click(w->cmdCancel);
    EXPECT_EQ(boxes->count("InputBox"), 2);
    EXPECT_TRUE(boxCount("This File already exists. Input another name.") == 1);
    EXPECT_EQ(testsupport::readFile(shop + "/taken.txt"), "old");
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(shop + "/temp.txt")), "x" + orvane::workshop::NewScriptSkeleton());

    // temp.txt of 2 characters or more opens as it is; saving again keeps the previous one as temp.bak.
    menu("{ALPHA}", "mnuTemplate");
    EXPECT_EQ(w->EditorText(), "x" + orvane::workshop::NewScriptSkeleton());
    w->SetEditorText("second text");
    boxes->inputAnswers = {"*.txt"};
    click(w->cmdCancel);
    EXPECT_EQ(testsupport::readFile(shop + "/temp.txt"), "second text");
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(shop + "/temp.bak")), "x" + orvane::workshop::NewScriptSkeleton());
}

// Add, Rename and Delete from the title menu rewrite LibCode.txt and refill the tree.
TEST_F(Workshop, AddRenameDeleteRewriteTheLibrary)
{
    open();
    int dialogs = 0;
    QStringList names = {"Alpha", "NewOne"};
    boxes->onForm = [&](QWidget *form) {
        auto *d = qobject_cast<orvane::frmKVOpt *>(form);
        EXPECT_TRUE(d);
        if (!d)
            return 0;
        ++dialogs;
        d->show();
        QTest::keyClicks(d->txtName, names.takeFirst());
        d->txtCap->setText("New caption");
        d->chkExe->setChecked(true);
        d->optOver->setChecked(true);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        return 0;
    };
    menu("{GAMMA}", "mnuNewItem");
    EXPECT_EQ(dialogs, 2) << "a label the header holds asks again";
    EXPECT_EQ(boxCount("Item with {ALPHA} name already exists. Use another name."), 1);
    QString text = libraryText();
    EXPECT_TRUE(text.contains("+Section\r\n+New caption{NEWONE}!\r\n+Gamma  {GAMMA}\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n{NEWONE}\r\nEXEC{\r\nFile:NewOne.txt\r\n}\r\n")) << text.toStdString();
    EXPECT_GE(lineOf("{NEWONE}!"), 2) << "the tree is read again";

    boxes->inputAnswers = {"Renamed"};
    menu("{NEWONE}", "mnuRenameItem");
    EXPECT_TRUE(libraryText().contains("+Renamed{NEWONE}!\r\n"));
    EXPECT_EQ(boxes->records.back().prompt, "Type SubString for Quick Search");
    boxes->inputAnswers = {"x"};
    menu("{NEWONE}", "mnuRenameItem");
    EXPECT_TRUE(libraryText().contains("+Renamed{NEWONE}!\r\n")) << "one character changes nothing";

    // Delete in a tree narrowed by a search acts on the selected title.
    search("gamma");
    ASSERT_EQ(Titles(*w->ucTit), QStringList{T("Gamma  ", "{GAMMA}")});
    boxes->msgBoxAnswers = {modal::vbNo};
    menu("{GAMMA}", "mnuDeleteItem");
    EXPECT_TRUE(libraryText().contains("{GAMMA}"));
    boxes->msgBoxAnswers = {modal::vbYes};
    menu("{GAMMA}", "mnuDeleteItem");
    EXPECT_EQ(boxes->lastPrompt(), "Do you realy want to delete the Item?");
    text = libraryText();
    EXPECT_FALSE(text.contains("GAMMA")) << text.toStdString();
    EXPECT_TRUE(text.contains("+Alpha  {ALPHA}\r\n+Beta  {BETA}!\r\n"));
    EXPECT_EQ(lineOf("{GAMMA}"), 0);
    EXPECT_GE(lineOf("{ALPHA}"), 2) << "the full tree is back";
}

// Bad libraries: read-only, missing, braces pasted into a name: a message, nothing lost.
TEST_F(Workshop, RefusedRewritesSayWhyAndKeepTheLibrary)
{
    open();
    const QString before = libraryText();
    QFile(lib).setPermissions(QFile::ReadOwner);
    boxes->msgBoxAnswers = {modal::vbYes};
    menu("{GAMMA}", "mnuDeleteItem");
    EXPECT_TRUE(boxes->lastPrompt().contains("The library was not changed")) << boxes->lastPrompt().toStdString();
    EXPECT_EQ(libraryText(), before);
    QFile(lib).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    int dialogs = 0;
    boxes->onForm = [&](QWidget *form) {
        auto *d = qobject_cast<orvane::frmKVOpt *>(form);
        if (!d || ++dialogs > 1)
            return 0; // the second dialog is cancelled
        d->show();
        d->txtName->setText("a{b}"); // pasted text is not filtered by keys
        d->txtCap->setText("Cap");
        d->txtFile->setText("f.txt");
        d->cmdOk->click();
        return 0;
    };
    menu("{GAMMA}", "mnuNewItem");
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(boxCount("Item name may not contain braces"), 1);
    EXPECT_EQ(libraryText(), before);

    QFile::remove(lib);
    click(w->cmdTitle);
    EXPECT_EQ(boxes->lastPrompt(), "File not found: " + lib);
    EXPECT_EQ(Titles(*w->ucTit), QStringList{orvane::workshop::ColourTableTitle()});
    EXPECT_FALSE(QFile::exists(lib));
}

// The library search narrows the tree to titles whose items hold the text, at the first depth; Refresh restores.
TEST_F(Workshop, LibrarySearchNarrowsTheTreeAndRefreshRestoresIt)
{
    open(QStringLiteral("+Top\r\n++Sub  {SUB}\r\n+Alpha  {ALPHA}\r\n{SUB}\r\nCODE{\r\nneedle here\r\n}\r\n"
                        "{ALPHA}\r\nFIND:NEEDLE\r\nCODE{\r\n}\r\n"));
    const QStringList full = Titles(*w->ucTit);
    search("n");
    EXPECT_EQ(Titles(*w->ucTit), full) << "one character does nothing";
    search("nothing like it");
    EXPECT_EQ(Titles(*w->ucTit), full);
    search(" needle ");
    EXPECT_EQ(Titles(*w->ucTit), (QStringList{T("Sub  ", "{SUB}"), T("Alpha  ", "{ALPHA}")}));
    EXPECT_EQ(w->ucTit->LineCode(1), 34) << "a found sub-title stands at the first depth";
    EXPECT_TRUE(w->lstFind->isHidden());
    doubleClickTitle("{SUB}");
    EXPECT_EQ(w->ucCode->List(2), "needle here");
    click(w->cmdTitle);
    EXPECT_EQ(Titles(*w->ucTit), full);
}

// In the editor the search lists matching lines in the light-red find list; Enter or a double-click jumps.
TEST_F(Workshop, ScriptSearchListsLinesAndJumps)
{
    open();
    menu("{ALPHA}", "mnuTemplate");
    w->SetEditorText("a x\r\nb x x\r\nc");
    search("X");
    ASSERT_FALSE(w->lstFind->isHidden());
    ASSERT_EQ(w->lstFind->count(), 2);
    EXPECT_EQ(w->lstFind->item(0)->text(), "a x");
    EXPECT_EQ(w->lstFind->item(1)->text(), "b x x");
    EXPECT_EQ(w->lstFind->geometry(), QRect(w->txtEdit->x(), w->txtEdit->y(), w->txtEdit->width(), w->txtEdit->height() / 2));
    EXPECT_EQ(w->lstFind->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(w->lstFind->currentRow(), 0);
    QTest::keyClick(w->lstFind, Qt::Key_Down);
    QTest::keyClick(w->lstFind, Qt::Key_Return);
    EXPECT_TRUE(w->lstFind->isHidden());
    EXPECT_EQ(w->txtEdit->textCursor().selectionStart(), 4);
    EXPECT_EQ(w->txtEdit->textCursor().selectedText(), "b");

    search("zzz");
    EXPECT_FALSE(w->lstFind->isHidden()) << "an empty find list shows too";
    EXPECT_EQ(w->lstFind->count(), 0);
    QTest::keyClick(w->lstFind, Qt::Key_Escape);
    EXPECT_TRUE(w->lstFind->isHidden());
}

// F1 on a word in the editor opens the quick help at its topic line; off a word the help opens at its start.
TEST_F(Workshop, F1OpensTheQuickHelpAtTheWordsTopic)
{
    const QString help = QString::fromUtf8(testsupport::readFile(testsupport::binFolder() + "/WorkShop/kvizard.txt"));
    ASSERT_FALSE(help.isEmpty()) << "the shipped quick help";
    testsupport::writeFile(shop + "/kvizard.txt", help.toUtf8());
    open();
    menu("{ALPHA}", "mnuTemplate");
    w->SetEditorText("x = Mid(a, 1)\r\ny = InStr(b, c)");
    struct Case {
        const char *what;
        int caret;
        QString topic;
    };
    const Case cases[] = {
        {"right after the bracket of Mid(", 8, "MID"},
        {"right before the bracket", 7, "MID"},
        {"inside InStr", 20, "INSTR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        caretAt(c.caret);
        w->txtEdit->setFocus();
        QTest::keyClick(w->txtEdit, Qt::Key_F1);
        EXPECT_FALSE(w->ucCode->isHidden());
        const int line = w->ucCode->ListIndex();
        ASSERT_GE(line, 1);
        EXPECT_TRUE(w->ucCode->List(line).startsWith("[" + c.topic + "]")) << w->ucCode->List(line).toStdString();
        EXPECT_EQ(w->EditorText(), "x = Mid(a, 1)\r\ny = InStr(b, c)") << "the key is consumed";
        EXPECT_TRUE(w->HelpTopic.isEmpty());
    }
    caretAt(2); // on a blank
    QTest::keyClick(w->txtEdit, Qt::Key_F1);
    EXPECT_EQ(w->ucCode->ListIndex(), 1);

    QFile::remove(shop + "/kvizard.txt");
    QTest::mouseClick(w->cmdHelp, Qt::LeftButton);
    EXPECT_TRUE(boxes->lastPrompt().startsWith("File not found: ")) << boxes->lastPrompt().toStdString();
    EXPECT_FALSE(QFile::exists(shop + "/kvizard.txt"));
}

// Every built-in function and statement has its topic line in the shipped help, and link lines open.
TEST_F(Workshop, ShippedHelpHasTopicsAndLinks)
{
    const QString help = QString::fromUtf8(testsupport::readFile(testsupport::binFolder() + "/WorkShop/kvizard.txt"));
    const QStringList words = {
        "LEN", "TRIM", "LTRIM", "RTRIM", "UCASE", "SPACE", "ISNUMERIC", "ISDATE", "YEAR", "MONTH", "DAY", "ASC",
        "CHR", "STEP", "CSTR", "VAR", "FIX", "INT", "ABS", "SQR", "NOW", "GETCLIPBOARD", "GETPARAMS", "GETCODE",
        "GETSELSTART", "FINDLINE", "DECLARATION", "PROCLINES", "CODELINES", "READCODE", "COMPONENTS", "ADD",
        "COMMENT", "VBSTR", "VBSQL", "UNVBSTR", "GETPROP", "GETSELECTION", "CLST", "SETPICTURE", "DIR", "WRITEFILE",
        "READFILE", "OEMTOCHAR", "SORT", "SHOW", "MSGBOX", "NOT", "CREATEOBJECT", "DBTASK", "ERASE", "UBOUND",
        "MID", "INSTR", "INSTRREV", "LEFT", "RIGHT", "STRCOMP", "REPLACE", "FORMAT", "INPUTBOX", "CREATE",
        "DEBUG", "DELETECODE", "EXECUTE", "GOCODELINE", "INSERTCODE", "KILL", "MODIFY", "MOUSEPOINTER", "NOSHOW",
        "OPEN", "PRINT", "PUSH", "PUTCODE", "PUTPARAMS", "REMOVE", "REPLACELINE", "RUN", "SCRIPTFILE", "SCRIPTRUN",
        "SETCLIPBOARD", "SETSELSTART", "SHELL", "SHOWPLAN", "UNLOAD", "WRITE", "DIM", "IF", "FOR", "WHILE", "SUB",
        "FUNCTION", "CALL", "GOTO", "SELECT", "RESULT", "STOP", "STOPEX", "EXIT"};
    for (const QString &word : words)
        EXPECT_GE(orvane::workshop::TopicLine(help, word), 1) << word.toStdString();

    testsupport::writeFile(shop + "/kvizard.txt", help.toUtf8());
    open();
    QStringList opened;
    w->openLink = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    w->ShowHelpFile("kvizard.txt");
    int link = 0;
    for (int i = 1; i <= w->ucCode->ListCount() && !link; ++i)
        if (w->ucCode->List(i).startsWith("<HREF="))
            link = i;
    ASSERT_GE(link, 1);
    w->ucCode->SetStrPos(link);
    QTest::keyClick(w->ucCode->surface(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"https://www.sqlite.org/lang.html"});
}

// The splitter band between the panes snaps the upper pane to 1000 or 5700 twips; the lower pane follows.
TEST_F(Workshop, SplitterSnapsBetweenTwoHeights)
{
    open();
    const int x = w->ucTit->x() + 100;
    const int band = w->ucTit->geometry().bottom() + 2;
    QTest::mouseMove(w.data(), QPoint(x, band));
    EXPECT_EQ(w->cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(w.data(), Qt::LeftButton, {}, QPoint(x, band));
    QMouseEvent up(QEvent::MouseMove, QPointF(x, band - 20), w->mapToGlobal(QPointF(x, band - 20)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.data(), &up);
    const int row = forms::TwipsToPixels(w->ucTit->state().RowHeight);
    EXPECT_NEAR(w->ucTit->height(), forms::TwipsToPixels(1000), row) << "the list keeps whole rows";
    EXPECT_EQ(w->ucCode->y(), forms::TwipsToPixels(420 + 1000 + 100));
    EXPECT_DOUBLE_EQ(w->SplitterDragY, 0);
    QMouseEvent record(QEvent::MouseMove, QPointF(x, 200), w->mapToGlobal(QPointF(x, 200)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.data(), &record);
    QMouseEvent down(QEvent::MouseMove, QPointF(x, 210), w->mapToGlobal(QPointF(x, 210)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.data(), &down);
    EXPECT_NEAR(w->ucTit->height(), forms::TwipsToPixels(5700), row);
    EXPECT_EQ(w->ucCode->y(), forms::TwipsToPixels(420 + 5700 + 100));
    QTest::mouseRelease(w.data(), Qt::LeftButton, {}, QPoint(x, 210));
    QTest::mouseMove(w.data(), QPoint(w->width() - 2, 10));
    EXPECT_NE(w->cursor().shape(), Qt::SizeVerCursor);
}

// Font switch, coloured view and the lower pane's double-click, Esc in both modes.
TEST_F(Workshop, FontViewAndEscape)
{
    open();
    menu("{GAMMA}", "mnuEditTempl");
    EXPECT_EQ(w->txtEdit->font().pointSize(), 10);
    QTest::mouseClick(w->cmdFont, Qt::LeftButton);
    EXPECT_EQ(w->txtEdit->font().pointSize(), 12);
    QTest::mouseClick(w->cmdFont, Qt::LeftButton);
    EXPECT_EQ(w->txtEdit->font().pointSize(), 10);

    caretAt(10); // on the second line
    QTest::mouseClick(w->cmdView, Qt::LeftButton);
    EXPECT_FALSE(w->ucCode->isHidden());
    EXPECT_EQ(w->ucCode->ListIndex(), 2);
    EXPECT_FALSE(w->ucCode->noColor);
    w->ucCode->SetStrPos(3);
    QTest::keyClick(w->ucCode->surface(), Qt::Key_Return);
    EXPECT_EQ(w->txtEdit->textCursor().selectedText(), "}") << "the editor goes to the line";

    QTest::keyClick(w->ucCode->surface(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << "Esc in the lower pane does nothing in editor mode";
    boxes->msgBoxAnswers = {modal::vbNo};
    click(w->cmdCancel);
    QTest::keyClick(w->ucCode->surface(), Qt::Key_Escape);
    EXPECT_FALSE(frmLib::IsOpen()) << "in list mode it closes the window";
}

// "Edit Vexmoor menu": the header and the body copy in the result window at the selected title's line; OK
// writes it as the library, Cancel leaves everything.
TEST_F(Workshop, MenuTextIsEditedWhole)
{
    open(QStringLiteral("+One  {ONE}\r\n+Two\r\n+Three  {THREE}\r\n  {one} trailing\r\n   code line  \r\n{THREE}\r\nx\r\n"));
    const QString before = libraryText();
    QString shown;
    int caret = -1;
    bool ok = false;
    boxes->onForm = [&](QWidget *form) {
        auto *r = qobject_cast<orvane::frmResult *>(form);
        EXPECT_TRUE(r);
        if (!r)
            return 0;
        caret = r->CaretPos; // the window selects there when it is shown
        r->show();
        shown = r->ResultText();
        EXPECT_EQ(r->windowTitle(), "Editing Vexmor menu");
        if (ok) {
            r->txtRes->moveCursor(QTextCursor::End);
            QTest::keyClicks(r->txtRes, "added");
            r->OKButton->click();
        } else {
            r->CancelButton->click();
        }
        return 0;
    };
    menu("{THREE}", "mnuTEdit");
    EXPECT_EQ(shown, "+One  {ONE}\r\n+Two\r\n+Three  {THREE}\r\n{ONE}\r\ncode line\r\n{THREE}\r\nx\r\n");
    EXPECT_EQ(caret, int(QString("+One  {ONE}\r\n+Two\r\n+Three  {THREE}").size()) - 1)
        << "the last character of the third line";
    EXPECT_EQ(libraryText(), before) << "Cancel";

    ok = true;
    menu("{ONE}", "mnuTEdit");
    EXPECT_EQ(libraryText(), shown + "added");
    EXPECT_EQ(w->txtCode, "{ONE}\r\ncode line\r\n{THREE}\r\nx\r\nadded\r\n");
}

// The chooser's Edit opens the chosen script file in the workshop's editor; leaving the editor closes it.
TEST_F(Workshop, ChooserEditOpensTheFileInTheEditor)
{
    ASSERT_TRUE(textfiles::PutFileText(lib, "+G\r\n++Run it  {RUNIT}!\r\n{RUNIT}\r\nFILE:runit.kvz\r\n}\r\n", nullptr,
                                       textfiles::LineEnds::AsGiven));
    testsupport::writeFile(shop + "/runit.kvz", "CODE{\r\n<% RESULT = \"ran\" %>\r\n}\r\n");
    boxes->onForm = [](QWidget *form) {
        auto *r = qobject_cast<orvane::frmResult *>(form);
        if (!r)
            return 0;
        r->show();
        EXPECT_TRUE(r->fillControl("lstTempl", "Run it"));
        r->cmdEdit->click();
        return 0;
    };
    orvane::clsAction action;
    QVariant ide;
    QString kvmenu = "KVMENU:";
    action.Command(kvmenu, ide);
    w = frmLib::Current();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->EditorMode());
    EXPECT_EQ(w->EditorText(), "CODE{\r\n<% RESULT = \"ran\" %>\r\n}\r\n");
    EXPECT_TRUE(w->ScriptFileName.endsWith("runit.kvz"));
    EXPECT_FALSE(orvane::ScriptRunner::EditRequested());
    w->SetEditorText("CODE{\r\n<% RESULT = \"edited\" %>\r\n}\r\n");
    boxes->msgBoxAnswers = {modal::vbYes};
    click(w->cmdCancel);
    EXPECT_EQ(testsupport::readFile(shop + "/runit.kvz"), "CODE{\r\n<% RESULT = \"edited\" %>\r\n}\r\n");
    EXPECT_FALSE(frmLib::IsOpen()) << "opened to edit a file, closed with it";
}

// Libraries of any shape: empty, header only, CR-only or LF-only line ends, a body of one line.
TEST_F(Workshop, LibrariesOfAnyShapeShowTheirTitles)
{
    struct Case {
        const char *what;
        QString library;
        QStringList titles; // after the built-in first line
        QString body;
    };
    const Case cases[] = {
        {"empty", "", {}, ""},
        {"header only", "+A  {A}\r\n", {T("A  ", "{A}")}, ""},
        {"CR only", "+A  {A}\r+B\r{ a }\rline\r", {T("A  ", "{A}"), "B"}, "{A}\r\nline\r\n"},
        {"LF only", "+A  {A}\n{A}\n  indented\n", {T("A  ", "{A}")}, "{A}\r\nindented\r\n"},
        {"emoji and Cyrillic", "+Отчёт 📊  {отчёт}\r\n{ОТЧЁТ}\r\nx\r\n", {T("Отчёт 📊  ", "{ОТЧЁТ}")}, "{ОТЧЁТ}\r\nx\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.library);
        EXPECT_EQ(Titles(*w->ucTit), QStringList{orvane::workshop::ColourTableTitle()} + c.titles);
        EXPECT_EQ(w->txtCode, c.body);
    }

    // A body of one line is not rewritten by deleting.
    open("+A  {A}\r\n{A}\r\n");
    boxes->msgBoxAnswers = {modal::vbYes};
    menu("{A}", "mnuDeleteItem");
    EXPECT_EQ(libraryText(), "+A  {A}\r\n{A}\r\n");
}

// A 20 MB library: the tree fills, an item shows, a deletion rewrites it without losing anything else.
TEST_F(Workshop, BigLibraryIsShownAndRewrittenWhole)
{
    QString header, body;
    const QString filler = QString(1000, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i) {
        header += QStringLiteral("+Item %1  {I%1}\r\n").arg(i);
        body += QStringLiteral("{I%1}\r\nCODE{\r\n").arg(i);
        for (int k = 0; k < 100; ++k)
            body += filler + QStringLiteral("\r\n");
        body += QStringLiteral("}\r\n");
    }
    open(header + body);
    ASSERT_GE(testsupport::readFile(lib).size(), 20'000'000);
    EXPECT_EQ(w->ucTit->ListCount(), 201);
    doubleClickTitle("{I7}");
    EXPECT_EQ(w->ucCode->ListCount(), 102);
    boxes->msgBoxAnswers = {modal::vbYes};
    menu("{I7}", "mnuDeleteItem");
    const QString after = libraryText();
    EXPECT_FALSE(after.contains("{I7}"));
    EXPECT_EQ(after.size(), header.size() + body.size() - QStringLiteral("+Item 7  {I7}\r\n").size()
                                - (QStringLiteral("{I7}\r\nCODE{\r\n}\r\n").size() + 100 * (filler.size() + 2)));
    EXPECT_EQ(w->ucTit->ListCount(), 200);
}

// A script run from the workshop reaches its editor (PUTCODE(, GETCODE(, GETSELSTART(), and closing the window
// while it runs ends the run before the window goes.
TEST_F(Workshop, ScriptsRunInTheWorkshopAndClosingStopsThem)
{
    open();
    menu("{ALPHA}", "mnuTemplate");
    w->SetEditorText("CODE{\r\n<% RESULT = LEN(GETCODE()) & \",\" & GETSELSTART() %>\r\n}");
    caretAt(6); // after "CODE{" and its line end: 7 as the script counts
    const int length = int(w->EditorText().size());
    QTest::mouseClick(w->cmdgRun, Qt::LeftButton);
    EXPECT_EQ(w->ucCode->List(1), QString::number(length) + ",7");

    w->SetEditorText("CODE{\r\n<% PUTCODE(\"replaced\") %>\r\n}");
    QTest::mouseClick(w->cmdgRun, Qt::LeftButton);
    EXPECT_EQ(w->EditorText(), "replaced");

    // The IDE wizard list button runs Subfunc.kvz of the workshop folder: its page shows.
    int forms = 0;
    boxes->onForm = [&forms](QWidget *) {
        ++forms;
        return 0;
    };
    QTest::mouseClick(w->cmdFunc, Qt::LeftButton);
    EXPECT_EQ(forms, 1);
    EXPECT_FALSE(w->ucCode->isHidden());

    // The page of a run: the window is closed while it shows.
    w->SetEditorText("FORM{\r\nForm ?=Page\r\n}\r\nCODE{\r\n<% RESULT = \"after the page\" %>\r\n}");
    int pages = 0;
    boxes->onForm = [&](QWidget *) {
        ++pages;
        w->close();
        return 0;
    };
    QTest::mouseClick(w->cmdgRun, Qt::LeftButton);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(frmLib::IsOpen());
    EXPECT_TRUE(w) << "the window outlives its running script";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w) << "and goes after it";
}

// Snapshot scenes of both modes.
TEST_F(Workshop, Scenes)
{
    QFile::remove(lib);
    ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/LibCode.txt", lib));
    for (const char *name : {"wizard-workshop", "wizard-workshop-editor"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> scene(scenes::build(name));
        ASSERT_TRUE(scene);
        scene->show();
        EXPECT_FALSE(scene->grab().toImage().isNull());
        auto *shopWindow = qobject_cast<frmLib *>(scene.get());
        ASSERT_TRUE(shopWindow);
        EXPECT_GE(shopWindow->ucTit->ListCount(), 2);
    }
    std::unique_ptr<QWidget> editor(scenes::build("wizard-workshop-editor"));
    auto *e = qobject_cast<frmLib *>(editor.get());
    EXPECT_TRUE(e->EditorMode());
    EXPECT_FALSE(e->lstFind->isHidden());
    EXPECT_GE(e->lstFind->count(), 1);
}

} // namespace
