// What the file pane does with a file by its type: the type table, the details-text rules, the preview geometry,
// and the pane's FileAction modes with the program starts caught at their seam.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FileComments.h"
#include "workbench/files/FileTypes.h"
#include "workbench/files/PictSheet.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QTimer>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

using testsupport::freshFolder;
using testsupport::writeFile;

namespace {

// Line separator for every list, menu and file text these tests build or compare, since the pane's
// texts use CRLF throughout.
const QString CRLF = QStringLiteral("\r\n");

// One call to the pane's startProgram hook. The program and its argument vector are kept apart so
// a test can check that a path with blanks or shell characters arrives as one argument.
struct Started {
    QString program;
    QStringList arguments;
};

// A ucFile inside a scoped modal script, with each outward hook replaced by a recorder. The string
// lists and the start list collect what the menu, desktop-open, text-editor and properties hooks
// received, in call order.
struct Pane {
    modal::ScopedScript script;
    ucFile pane;
    QStringList menus, menuAnswers, opened, edited, properties;
    QList<Started> started;
    // The hooks are set before Start and show, so every call the pane makes from then on reaches
    // the recorders.
    Pane()
    {
        // Answers with the next queued answer, or an empty string once the queue is empty; the
        // tests use the empty answer as a menu closed without a choice.
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        // Every start is recorded and reported as succeeded, so the pane goes on as if the program
        // had run.
        pane.startProgram = [this](const QString &p, const QStringList &a) {
            started.append({p, a});
            return true;
        };
        pane.shellOpen = [this](const QString &p) {
            opened << p;
            return true;
        };
        pane.textEditor = [this](const QString &p) {
            edited << p;
            return true;
        };
        pane.showProperties = [this](const QString &p) { properties << p; };
        // The tick count never changes, so any elapsed time the pane works out from it is zero.
        pane.tickCount = [] { return qint64(100000); };
        // A fixed size gives the layout test a known height. The event pass after show lets
        // pending show and layout events run before any geometry is read.
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        QApplication::processEvents();
    }
    // Sets the action mode in the pane state, then acts on the path. The mode stays set for later
    // calls unless the action resets it, as the library Properties item does.
    void act(int mode, const QString &path)
    {
        pane.st.iActMode = mode;
        pane.FileAction(path);
    }
};

} // namespace

TEST(FileTypeTable, OpenByTypeMapsEachTypeToAnArgumentVector)
{
    using filetypes::Launch;
    // The viewer command keeps its quotes and trailing blank; the expected program below shows
    // OpenByType strips both.
    const QString viewer = "\"/opt/talvo dir/Nelgar.exe\" "; // a folder with a blank is quoted
    const QString home = "/prog";
    const QString nelgar = "/opt/talvo dir/Nelgar.exe";
    struct Case {
        const char *path;
        Launch::Kind kind;
        QString program;
        QStringList args;
        bool remember;
    };
    // Extensions match in any letter case (Q7M, DLL), "libx.so.1" still counts as a library, and
    // shell characters stay inside one argument. Libraries are the only rows with remember false.
    // Brindlet is looked up under the home folder "/prog", and "5" becomes "/show:5".
    const Case cases[] = {
        {"/d/show.Q7M", Launch::Program, nelgar, {"/d/show.Q7M", "/show:5"}, true},
        {"/d/pkg.dts", Launch::Program, "/prog/Brindlet", {"/d/pkg.dts"}, true},
        {"/d/page.nlg", Launch::Program, nelgar, {"/d/page.nlg"}, true},
        {"/d/movie.swf", Launch::ShellOpen, "", {}, true},
        {"/d/a b;$(rm -rf x).jpg", Launch::Program, nelgar, {"/d/a b;$(rm -rf x).jpg", "/pic"}, true},
        {"/d/photo.jpeg", Launch::Program, nelgar, {"/d/photo.jpeg", "/pic"}, true},
        {"/d/lib.DLL", Launch::LibraryMenu, "", {}, false},
        {"/d/libx.so.1", Launch::LibraryMenu, "", {}, false},
        {"/d/tool.exe", Launch::ShellOpenFromEntryDir, "", {}, true},
        {"/d/-rf \"q\".txt", Launch::ShellOpen, "", {}, true},
    };
    // Program and arguments are compared only for Program launches; the other kinds are checked
    // for kind and remember alone.
    for (const Case &c : cases) {
        const Launch l = filetypes::OpenByType(c.path, viewer, "5", home);
        EXPECT_EQ(l.kind, c.kind) << c.path;
        EXPECT_EQ(l.remember, c.remember) << c.path;
        if (c.kind == Launch::Program) {
            EXPECT_EQ(l.program, c.program) << c.path;
            EXPECT_EQ(l.arguments, c.args) << c.path;
        }
    }
    // Type checks ignore letter case ("HTML"), and a name with no extension, like "ab", is of no
    // type.
    EXPECT_TRUE(filetypes::IsOfType("/x/page.HTML", filetypes::kOpenWithProgram));
    EXPECT_FALSE(filetypes::IsOfType("/x/a.txt", filetypes::kOpenWithProgram));
    EXPECT_FALSE(filetypes::IsOfType("ab", filetypes::kPictures));
    // Three CRLF-terminated items: Properties, Register and UnRegister, the last two followed by
    // the extension in the file's own letter case.
    EXPECT_EQ(filetypes::LibraryMenu("/x/a.ocx"), "Properties..." + CRLF + "/+\\Register/-\\ .OCX" + CRLF
                                                      + "/+\\UnRegister/-\\.OCX" + CRLF);
}

TEST(FileDetailsRules, TextEditorCopyLinksDirLinksAndOem)
{
    struct Case {
        QString text;
        bool editor;
    };
    // Each line is 14 characters, and the loop stops at the first size of at least 2048: 147
    // lines, 2058 characters.
    QString shortLines;
    while (shortLines.size() < 2048)
        shortLines += "a short line" + CRLF;
    // Cutting 42 characters keeps exactly three whole lines, so the 251-wide line is the fourth;
    // cutting 56 makes it the fifth, which the rule does not examine. A 900-character text stays
    // in the list even with no line break.
    const Case cases[] = {
        {shortLines, false},
        {QString(2048, 'x'), true},                       // no line break at all
        {"a" + CRLF + QString(2048, 'x'), true},           // one break only
        {QString(251, 'w') + CRLF + shortLines, true},     // a wide first line
        {shortLines.left(42) + QString(251, 'w') + CRLF + shortLines, true}, // a wide fourth line
        {shortLines.left(56) + QString(251, 'w') + CRLF + shortLines, false}, // the fifth is not looked at
        {QString(900, 'x'), false},                        // short texts always show
        {QString(100000, 'x'), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filetypes::OpensInTextEditor(c.text), c.editor) << c.text.left(40).toStdString();

    // Links are "from=to" lines. The last /cur/ link has a target of over 400 characters.
    const QString links = CRLF + "/a/=/x/" + CRLF + "/cur/=/one/" + CRLF + "/b/=/y/" + CRLF + "/CUR/=/two/" + CRLF
                          + "/cur/=/" + QString(400, 'l') + "/" + CRLF;
    // Links whose left side matches the current folder in any letter case ("/cur/", "/CUR/") come
    // first, then a blank line, then the rest. The long-target /cur/ link is not among those moved
    // up front.
    const QString shown = filetypes::CopyLinksFirst(links, "/cur/");
    EXPECT_TRUE(shown.startsWith("/cur/=/one/" + CRLF + "/CUR/=/two/" + CRLF + CRLF + "/a/=/x/")) << shown.toStdString();
    // With no matching link the text comes back unchanged.
    EXPECT_EQ(filetypes::CopyLinksFirst(links, "/none/"), links);

    QString dirs = "/home/*.*" + CRLF + "plain" + CRLF + "/tmp/*.*" + CRLF;
    // Only the lines ending in "*.*" get the marker; "plain" is left as it is.
    filetypes::MarkDirLinks(dirs);
    // The marker: character 4, "1", character 4 and a blank.
    const QString icon = QChar(4) + QString("1") + QChar(4) + " ";
    EXPECT_EQ(dirs, icon + "/home/*.*" + CRLF + "plain" + CRLF + icon + "/tmp/*.*" + CRLF);

    // The byte array is built with an explicit length of nine because the bytes include a zero,
    // which would otherwise end the literal.
    EXPECT_EQ(filetypes::FromOem(QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2\x00\x02!", 9)),
              QString::fromUtf8("Привет") + QChar(1) + QChar(1) + "!");
}

TEST(FilePreviewGeometry, PanoramaFillsTheWidthPortraitTheHeight)
{
    // A panorama three times as wide as high fills the frame's width and leaves picture mode.
    filetypes::Preview p = filetypes::PreviewGeometry(3000, 1000, 6000, 4000, false, 5000);
    // The 3:1 picture takes the frame width less 200, 6000 → 5800. Its height keeps the ratio,
    // 5800 / 3.
    EXPECT_DOUBLE_EQ(p.picWidth, 5800);
    EXPECT_NEAR(p.picHeight, 5800.0 / 3, 1e-9);
    EXPECT_FALSE(p.pictureMode);
    EXPECT_FALSE(p.secondCopy);
    // A small portrait fills the height and shows its own size beside.
    p = filetypes::PreviewGeometry(1000, 2000, 6000, 4000, false, 5000);
    // The 1:2 portrait takes the frame height less 200, 4000 → 3800, and its width follows the
    // ratio: 1900.
    EXPECT_DOUBLE_EQ(p.picHeight, 3800);
    EXPECT_DOUBLE_EQ(p.picWidth, 1900);
    EXPECT_TRUE(p.secondCopy);
    EXPECT_DOUBLE_EQ(p.imgLeft, 4600);
    // The same picture in a frame that shows already over a low details list: centred, no second copy.
    p = filetypes::PreviewGeometry(1000, 2000, 6000, 4000, true, 3000);
    EXPECT_FALSE(p.pictureMode);
    EXPECT_FALSE(p.secondCopy);
    // Centred: (6000 − 1900) / 2 = 2050.
    EXPECT_DOUBLE_EQ(p.picLeft, (6000 - 1900) / 2.0);
    // A picture of no height cannot divide by zero.
    p = filetypes::PreviewGeometry(10, 0, 6000, 4000, false, 5000);
    EXPECT_GT(p.picWidth, 0);
}

TEST(FileActionModes, ShowRunOpenAndLibraries)
{
    // Paths below are built by concatenation, so the folder gets its trailing slash here.
    const QString dir = freshFolder("actions") + "/";
    Pane p;
    // Mode 0: a small text shows in the details list, with its folder links marked.
    writeFile(dir + "notes.txt", ("first line\r\n/tmp/*.*\r\nlast\r\n"));
    p.act(0, dir + "notes.txt");
    // List lines are numbered from 1.
    EXPECT_EQ(p.pane.ucDet->List(1), "first line");
    // Folder links in a shown text get the same marker MarkDirLinks adds.
    EXPECT_EQ(p.pane.ucDet->List(2), QChar(4) + QString("1") + QChar(4) + " /tmp/*.*");
    // ... a long text without line breaks goes to the text editor.
    writeFile(dir + "one line.txt", QByteArray(2048, 'x'));
    // 2048 characters with no line break meet the text-editor rule, so the file goes to the editor
    // hook instead of the list.
    p.act(0, dir + "one line.txt");
    EXPECT_EQ(p.edited, QStringList({dir + "one line.txt"}));
    // ... a vanished file does nothing.
    p.act(0, dir + "gone.txt");
    EXPECT_TRUE(p.started.isEmpty());

    // Mode 2: a picture show with the show seconds; a library's menu closed starts nothing.
    writeFile(dir + "show.q7m", "x");
    // The viewer command uses the same quoted-program-plus-blank form as in the type-table test.
    // The pane passes the show seconds as "/show:5".
    RURereza::HelpViewerCmd = ProgramFolder::file("Nelgar") + " ";
    p.act(2, dir + "show.q7m");
    ASSERT_EQ(p.started.size(), 1);
    EXPECT_EQ(p.started[0].arguments, QStringList({dir + "show.q7m", "/show:5"}));
    writeFile(dir + "lib.so", "x");
    // No answer is queued, so the library menu closes and the start count stays at one.
    p.act(2, dir + "lib.so");
    EXPECT_EQ(p.menus.last(), "Properties..." + CRLF + "/+\\Register/-\\ .so" + CRLF + "/+\\UnRegister/-\\.so" + CRLF);
    EXPECT_EQ(p.started.size(), 1);
    // Item 3 is the menu's third line, UnRegister, which starts regsvr32 with "/u" and the path as
    // separate arguments.
    p.menuAnswers = {"3"};
    p.act(2, dir + "lib.so");
    ASSERT_EQ(p.started.size(), 2);
    EXPECT_EQ(p.started[1].program, "regsvr32");
    EXPECT_EQ(p.started[1].arguments, QStringList({"/u", dir + "lib.so"}));
    // Item 1, Properties, goes to the properties hook and leaves the action mode at 0.
    p.menuAnswers = {"1"};
    p.act(2, dir + "lib.so");
    EXPECT_EQ(p.properties, QStringList({dir + "lib.so"}));
    EXPECT_EQ(p.pane.st.iActMode, 0);

    // Mode 1: the file is the program, with no arguments; a name with shell characters stays one path.
    const QString odd = writeFile(dir + "-run $(x);'q'.sh", "#!/bin/sh\n");
    p.act(1, odd);
    ASSERT_EQ(p.started.size(), 3);
    // Mode 1 starts the file itself as the program with an empty argument list, so the name is
    // never split or interpreted.
    EXPECT_EQ(p.started[2].program, odd);
    EXPECT_TRUE(p.started[2].arguments.isEmpty());

    // Mode 0 of a document type opens it through the desktop.
    writeFile(dir + "report.pdf", "%PDF");
    // A document type in mode 0 is handed to the desktop-open hook.
    p.act(0, dir + "report.pdf");
    EXPECT_EQ(p.opened, QStringList({dir + "report.pdf"}));
}

TEST(FileActionModes, PicturesShowInThePreviewFrame)
{
    const QString dir = freshFolder("pics") + "/";
    // A 300 × 100 picture, so the expected aspect ratio is 3.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir + "wide.bmp"));
    Pane p;
    p.act(0, dir + "wide.bmp");
    EXPECT_FALSE(p.pane.Frame->isHidden());
    // The preview widget's "tag" property holds the path of the picture it shows.
    EXPECT_EQ(p.pane.pic->property("tag").toString(), dir + "wide.bmp");
    EXPECT_NEAR(double(p.pane.pic->width()) / p.pane.pic->height(), 3.0, 0.1);
    // The grabbed centre pixel shows the picture was actually drawn, not only sized.
    const QImage drawn = p.pane.pic->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
    // A text file hides the preview again.
    writeFile(dir + "a.txt", "text\r\n");
    // Acting on a text file hides the preview frame again.
    p.act(0, dir + "a.txt");
    EXPECT_TRUE(p.pane.Frame->isHidden());
}

TEST(RegistrationTool, RunsInItsOwnProcessAndRefusesWhatIsNoLibrary)
{
    const QString dir = freshFolder("reg") + "/";
    writeFile(dir + "fake.so", "not a library");
    // Exit code 3 is checked for a file that is not a library.
    const sys::RunResult r = sys::StartAndWait("regsvr32", {dir + "fake.so"}, sys::vbHide, 20000);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
    // "/u" with no file gives exit code 2.
    const sys::RunResult none = sys::StartAndWait("regsvr32", {"/u"}, sys::vbHide, 20000);
    EXPECT_EQ(none.exitCode, 2);
}

// ---------------------------------------------------------------- pane buttons

TEST(FilePaneButtons, PathButtonPutsTheFolderOrTheFileOnTheClipboard)
{
    Pane p;
    // selFrom and selLen are a selection in the path box; a length of 0 means no selection.
    struct Case {
        QString details; // one selected details line, or "" for none
        QString info;    // the path box
        int selFrom, selLen;
        QString want;
    };
    // A "*.*" details line gives its folder, and a marked file line gives the file's folder. From
    // the path box, a selection gives the whole file path, while no selection gives the folder for
    // the information line and for "/data/files/12345", but the whole path for "plain.txt".
    const Case cases[] = {
        {"/home/user/*.*", "", 0, 0, "/home/user/"},
        {"/\\: /data/files/report.txt", "", 0, 0, "/data/files/"},
        // The information line: path, ten blanks, size, four blanks, time (whose "/" are no folders).
        {"", "/data/files/report.txt          1234    2024/01/01 10:00:00", 13, 6, "/data/files/report.txt"},
        {"", "/data/files/report.txt          1234    2024/01/01 10:00:00", 0, 0, "/data/files/"},
        {"", "/data/files/12345", 0, 0, "/data/files/"},
        {"", "/data/files/plain.txt", 0, 0, "/data/files/plain.txt"},
    };
    for (const Case &c : cases) {
        // The clipboard is reset for each case, so a value left by the previous case cannot pass.
        sys::SetClipboardText("before");
        // Details get two lines, the case's line first; when the case has no details line, "x" and
        // "y" fill the list instead.
        p.pane.SetDetails(c.details.isEmpty() ? QString("x") + CRLF + "y" + CRLF : c.details + CRLF + "other" + CRLF);
        auto &store = p.pane.ucDet->state().lines;
        store.clearSelection();
        if (!c.details.isEmpty())
            store.setWord(1, store.word(1) | 0x100000);
        p.pane.txtInfo->setText(c.info);
        if (c.selLen > 0)
            p.pane.txtInfo->setSelection(c.selFrom, c.selLen);
        else
            p.pane.txtInfo->deselect();
        // lvDir is the button under test.
        p.pane.lvDir->click();
        EXPECT_EQ(sys::ClipboardText(), c.want) << c.details.toStdString() << c.info.toStdString();
    }
}

TEST(FilePaneButtons, NoteIconKeepsOnlySmallIconPictures)
{
    const QString dir = freshFolder("icons") + "/";
    const QString icons = ProgramFolder::file("ShowPold/ClickedIcons.q7m");
    // Removing the list first means only this test's entries can be found.
    QFile::remove(icons);
    Pane p;
    struct Case {
        const char *name;
        int bytes;
        bool kept;
    };
    // GIF files are kept below 3500 bytes (3499 kept, 3500 not), the extension in any letter case;
    // ICO is kept, JPG and ".bm" are not.
    const Case cases[] = {{"small.GIF", 3499, true}, {"big.gif", 3500, false}, {"photo.jpg", 100, false},
                          {"tool.ico", 10, true}, {"x.bm", 10, false}};
    for (const Case &c : cases) {
        const QString path = writeFile(dir + c.name, QByteArray(c.bytes, 'i'));
        p.pane.NoteIcon(path);
        // A kept path appears as one CRLF-terminated line of the list file.
        EXPECT_EQ(textfiles::GetFileText(icons).contains(path + CRLF), c.kept) << c.name;
    }
}

TEST(FilePaneButtons, DiskReportPrintFormatsAndTheFilterButtonWithoutAFolder)
{
    Pane p;
    // The report starts with the marked "Disk" title and the mount, then marked Total, Used and
    // Free lines, each indented by two blanks.
    const QString report = ucFile::DiskReportOf("/");
    EXPECT_TRUE(report.startsWith("/+\\Disk/-\\ /" + CRLF)) << report.toStdString();
    EXPECT_TRUE(report.contains("  /+\\Total:/-\\ ") && report.contains("  /+\\Used:/-\\ ")
                && report.contains("  /+\\Free:/-\\ "));
    // A path that is no mount gives an empty report.
    EXPECT_EQ(ucFile::DiskReportOf("/no/such/mount"), QString());
    p.pane.DiskReport();
    // The details list shows the title as "Disk /", without the marker characters.
    EXPECT_TRUE(p.pane.ucDet->Text().startsWith("Disk /")) << p.pane.ucDet->Text().toStdString();

    RURereza::HelpViewerCmd = "/bin/Nelgar ";
    // The menu has three items; with no answer queued nothing starts.
    p.pane.PrintFormats("/p/pic.jpg"); // the menu closed: nothing starts
    EXPECT_TRUE(p.started.isEmpty());
    EXPECT_EQ(p.menus.last(), "Size 15 x 10" + CRLF + "CD cover (12 x 12)" + CRLF + "Format A4");
    p.menuAnswers = {"2"};
    p.pane.PrintFormats("/p/pic.jpg");
    ASSERT_EQ(p.started.size(), 1);
    // Item 2 becomes the "/pic:2" argument after the path.
    EXPECT_EQ(p.started[0].arguments, QStringList({"/p/pic.jpg", "/pic:2"}));

    // Without a folder the filter button opens the directories history instead.
    p.pane.LvFlt->click();
    EXPECT_TRUE(p.pane.Frame1->isHidden());

    // A move whose target the user did not choose neither refreshes nor moves anything.
    const QString dir = freshFolder("nomove") + "/";
    writeFile(dir + "a.txt", "a");
    // Opening a folder gives the pane a current folder; the selection and action list are set
    // next.
    p.pane.OpenPath(dir + "*.*");
    p.pane.ucLeft->SetStrPos(1);
    p.pane.st.iActList = 2;
    p.menuAnswers.clear();
    // No menu answer is queued, so the move target is never chosen. The checks confirm no refresh
    // timer, the file still in place and no copy kind recorded.
    p.pane.MoveFiles();
    EXPECT_FALSE(p.pane.tmr->isActive());
    EXPECT_TRUE(QFileInfo::exists(dir + "a.txt"));
    EXPECT_EQ(p.pane.st.iCopyKind, 0);
}

// ---------------------------------------------------------------- panel state, latest file, layout

TEST(PanelStateFile, RoundTripAndBadFiles)
{
    QString dir, tree;
    // The state text is the folder, a CRLF, then the tree text; the round trip must give back both
    // parts unchanged.
    const QString text = panelstate::Text("/a/b/", "x.txt" + CRLF + "/+\\* Sub/-\\" + CRLF + "   y.txt" + CRLF);
    ASSERT_TRUE(panelstate::Parse(text, dir, tree));
    EXPECT_EQ(dir, "/a/b/");
    EXPECT_EQ(tree, "x.txt" + CRLF + "/+\\* Sub/-\\" + CRLF + "   y.txt" + CRLF);
    // Parse needs a line break; a text without one, or an empty text, fails.
    EXPECT_FALSE(panelstate::Parse("/a/b/ no line break", dir, tree));
    EXPECT_FALSE(panelstate::Parse("", dir, tree));
    // A leading CRLF parses as an empty folder.
    ASSERT_TRUE(panelstate::Parse(CRLF + "t" + CRLF, dir, tree));
    EXPECT_EQ(dir, "");
}

TEST(PanelStateFile, SaveAndReadThroughThePane)
{
    const QString root = freshFolder("fsv") + "/";
    writeFile(root + "one.txt", "1");
    writeFile(root + "Sub/two.txt", "2");
    Pane p;
    // With all subdirectories on, the listing includes "Sub/two.txt".
    p.pane.st.bAllSub = true;
    p.pane.OpenPath(root + "*.*");
    const QString listed = p.pane.st.sTreeText;
    ASSERT_TRUE(listed.contains("two.txt"));
    // Closing the save dialog writes nothing and says nothing.
    p.menuAnswers = {"1"};
    p.script->fileAnswers = {""};
    p.pane.PanelState();
    EXPECT_EQ(p.script->count("MsgBox"), 0);
    const QString file = freshFolder("states") + "/tree.fsv";
    p.menuAnswers = {"1"};
    p.script->fileAnswers = {file};
    p.pane.PanelState();
    // The saved file is the folder, CRLF, then the tree text as listed.
    EXPECT_EQ(textfiles::GetFileText(file), root + CRLF + listed);
    EXPECT_EQ(p.script->lastPrompt(), file + CRLF + CRLF + "Current state saved sucessfully.");

    // Outside the all-subdirectories mode item 25 goes straight to reading.
    Pane q;
    q.script->fileAnswers = {file};
    q.pane.PanelState();
    EXPECT_TRUE(q.menus.isEmpty());
    EXPECT_EQ(q.pane.st.sCurDir, root);
    EXPECT_TRUE(q.pane.st.bAllSub);
    EXPECT_TRUE(q.pane.ucLeft->Text().contains("two.txt")) << q.pane.ucLeft->Text().toStdString();
    // A file without a line break changes nothing.
    const QString bad = writeFile(freshFolder("bad") + "/bad.fsv", "/etc/");
    Pane r;
    r.script->fileAnswers = {bad};
    r.pane.PanelState();
    EXPECT_TRUE(r.pane.st.sCurDir.isEmpty());
    EXPECT_FALSE(r.pane.st.bAllSub);
}

TEST(LatestFileReport, NewestFirstTheCurrentFileWinsATie)
{
    const QString root = freshFolder("latest") + "/";
    // Writes the file, then sets its modification time to the given seconds since the epoch.
    const auto put = [](const QString &path, qint64 secs) {
        writeFile(path, "x");
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::fromSecsSinceEpoch(secs), QFileDevice::FileModificationTime);
    };
    // A is oldest, B and C share a time, and D is newer but under a name differing in letter case,
    // so it is not counted.
    put(root + "A/same.txt", 2000000);
    put(root + "B/same.txt", 3000000);
    put(root + "C/same.txt", 3000000);
    put(root + "D/SAME.TXT", 9000000); // another name: letter case counts
    Pane p;
    p.pane.LatestFile();
    // Without all-subdirectories mode LatestFile only prompts.
    EXPECT_EQ(p.script->lastPrompt(), "Use <All subdirectories> mode.");
    p.pane.st.bAllSub = true;
    p.pane.OpenPath(root + "*.*");
    int aLine = 0, bLine = 0;
    // Starts at 2 because each file line is matched by the folder header on the line above it.
    for (int i = 2; i <= p.pane.ucLeft->ListCount(); ++i) {
        if (p.pane.ucLeft->List(i).trimmed() == "same.txt" && p.pane.ucLeft->List(i - 1).contains("* B"))
            bLine = i;
        if (p.pane.ucLeft->List(i).trimmed() == "same.txt" && p.pane.ucLeft->List(i - 1).contains("* A"))
            aLine = i;
    }
    ASSERT_GT(bLine, 0) << p.pane.ucLeft->Text().toStdString();
    p.pane.ucLeft->SetStrPos(bLine);
    p.pane.LatestFile();
    // B and C have the same time, so the current line stays on B.
    EXPECT_EQ(p.pane.ucLeft->ListIndex(), bLine); // C has the same time: B, the current one, stays
    // The report has three lines, C, B, then A; D is left out. Each line starts with the
    // 19-character timestamp and ends with the path, three blanks and "Line=" plus its line in the
    // left list.
    const QStringList lines = p.pane.ucDet->Text().split(CRLF, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << p.pane.ucDet->Text().toStdString();
    EXPECT_TRUE(lines[0].contains(root + "C/same.txt   Line=")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(root + "B/same.txt   Line=" + QString::number(bLine)));
    EXPECT_TRUE(lines[2].endsWith(QString("  ") + root + "A/same.txt   Line=" + QString::number(aLine)))
        << lines[2].toStdString();
    EXPECT_EQ(lines[2].left(19), QDateTime::fromSecsSinceEpoch(2000000).toString("yyyy/MM/dd hh:mm:ss"));
}

TEST(EnlargedLayout, ToggleTwiceRestoresAndTheListsTakeTheHeight)
{
    Pane p;
    const QRect mast = p.pane.ucMast->geometry(), det = p.pane.ucDet->geometry();
    p.pane.ToggleLayout();
    // The pane's height scaled by 15, the unit the expected heights are worked in.
    const double H = p.pane.height() * 15.0;
    // The list keeps whole rows: within a row of the height asked for.
    EXPECT_NEAR(p.pane.ucMast->height(), (H - 2100) / 15, 20);
    EXPECT_NEAR(p.pane.ucLeft->height(), (H - 2100) / 15, 20);
    EXPECT_GT(p.pane.ucMast->height(), mast.height() * 2);
    EXPECT_GT(p.pane.ucDet->y(), p.pane.ucMast->y() + p.pane.ucMast->height());
    // The second toggle must restore both geometries exactly.
    p.pane.ToggleLayout();
    EXPECT_EQ(p.pane.ucMast->geometry(), mast);
    EXPECT_EQ(p.pane.ucDet->geometry(), det);
}

// ---------------------------------------------------------------- file comments

TEST(FileCommentFile, OneLinePerPathOneTitleAndTheNewestKept)
{
    // The text starts with CRLF. Each path gets a "path=comment" line with line breaks turned into
    // "#", and the "::Commented files" title comes last.
    QString t = comments::WithComment(QString(), {"/a/x.txt", "/a/y.txt"}, "first" + CRLF + "second");
    EXPECT_EQ(t, CRLF + "/a/x.txt=first#second" + CRLF + "/a/y.txt=first#second" + CRLF + "::Commented files" + CRLF);
    // Lookup ignores the path's letter case and turns "#" back into CRLF.
    EXPECT_EQ(comments::CommentOf(t, "/A/X.TXT"), "first" + CRLF + "second");
    // Commenting again replaces the path's line and keeps a single title.
    t = comments::WithComment(t, {"/a/x.txt"}, "again");
    EXPECT_EQ(t.count("::Commented files"), 1);
    EXPECT_EQ(t.count("/a/x.txt="), 1);
    EXPECT_EQ(comments::CommentOf(t, "/a/x.txt"), "again");
    t = comments::WithComment(t, {"/a/y.txt"}, QString()); // an empty comment removes the line
    EXPECT_FALSE(t.contains("/a/y.txt="));
    // A path containing a line break is not written.
    EXPECT_EQ(comments::WithComment(t, {"/bad\nname"}, "c").count("bad"), 0);

    QString huge;
    // Builds at least 90000 characters of older entries.
    for (int i = 0; huge.size() < 90000; ++i)
        huge += QString("/old/f%1.txt=comment %1").arg(i) + CRLF;
    // The result stays within kKeepChars plus 100. Entries are dropped from the front, so the
    // newest one is kept, just before the title.
    t = comments::WithComment(huge, {"/new.txt"}, "newest");
    EXPECT_LE(t.size(), comments::kKeepChars + 100);
    EXPECT_TRUE(t.startsWith(CRLF + "/old/f"));
    EXPECT_EQ(comments::CommentOf(t, "/new.txt"), "newest");
    EXPECT_TRUE(t.endsWith("/new.txt=newest" + CRLF + "::Commented files" + CRLF));
}

TEST(FileCommentFile, ThePaneCommentsFilesAndHandsMusicListsOnPrivately)
{
    const QString dir = freshFolder("cmnt") + "/";
    writeFile(dir + "a.mp3", "a");
    writeFile(dir + "b.mp3", "b");
    // Removing the comment file first means every comment checked below comes from this test.
    const QString file = ProgramFolder::file("Cmnt_Files.txt");
    QFile::remove(file);
    Pane p;
    p.pane.OpenPath(dir + "*.*");
    // The comment goes to the wizard's text box as a parameter of a fixed script; the box's answer comes back.
    QStringList offered, scripts;
    // One answer is taken per RUNSCRIPT command, in the order of the steps below: edited text,
    // cancel, erased text, server tag alone, library error. The trailing CRLF of the first answer
    // is not stored.
    QStringList answers = {"two" + CRLF + "lines ]] }" + CRLF, "Cancel", "OK", "{--Server=S, DataBase=D",
                           "Error: the wizard library is not loaded"};
    // A PutParams: command carries the text offered to the box, recorded after its 10-character
    // prefix. RUNSCRIPT: returns the next queued answer, and every other command gets an empty
    // answer.
    p.pane.wizardCommand = [&](const QString &command) {
        if (command.startsWith("PutParams:"))
            offered << command.mid(10);
        if (!command.startsWith("RUNSCRIPT:"))
            return QString();
        scripts << command;
        return answers.takeFirst();
    };
    auto &store = p.pane.ucLeft->state().lines;
    // Selects the first two list lines through the 0x100000 flag.
    for (int i : {1, 2})
        store.setWord(i, store.word(i) | 0x100000);
    // An empty path comments every selected file.
    p.pane.CommentFiles(2, QString());
    EXPECT_EQ(p.script->lastPrompt(), "File(s) commented.");
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts[0], "RUNSCRIPT:" + pictsheet::CommentEditScript());
    const QString text = textfiles::GetFileText(file);
    EXPECT_EQ(comments::CommentOf(text, dir + "a.mp3"), "two" + CRLF + "lines ]] }");
    EXPECT_EQ(comments::CommentOf(text, dir + "b.mp3"), "two" + CRLF + "lines ]] }");
    // One file: its comment is offered again; a cancelled editor changes nothing and says nothing.
    const size_t said = p.script->records.size();
    p.pane.CommentFiles(2, dir + "a.mp3");
    EXPECT_EQ(offered.last(), "two" + CRLF + "lines ]] }");
    // Each run uses the same fixed script; the comment travels only through PutParams.
    EXPECT_EQ(scripts.last(), scripts.first()); // the text never enters the script
    EXPECT_EQ(p.script->records.size(), said);
    // An erased text removes the file's line; a text of the server tag alone changes nothing.
    p.pane.CommentFiles(2, dir + "a.mp3");
    EXPECT_EQ(comments::CommentOf(textfiles::GetFileText(file), dir + "a.mp3"), "");
    const QString before = textfiles::GetFileText(file);
    p.pane.CommentFiles(2, dir + "b.mp3");
    EXPECT_EQ(textfiles::GetFileText(file), before);
    EXPECT_EQ(textfiles::GetFileText(file).count("::Commented files"), 1);
    // A wizard library that fails says so; its error is no comment.
    p.pane.CommentFiles(2, dir + "b.mp3");
    EXPECT_EQ(p.script->lastPrompt(), "Error: the wizard library is not loaded");
    EXPECT_EQ(textfiles::GetFileText(file), before);
    // All five queued answers have been used.
    EXPECT_TRUE(answers.isEmpty());

    // Another mode: the DTS tool gets the list in a 0600 file of its own.
    p.pane.CommentFiles(1, QString());
    ASSERT_EQ(p.started.size(), 1);
    EXPECT_EQ(p.started[0].arguments.value(1), "/S_MP3");
    const QString list = p.started[0].arguments.value(0);
    // Neither group nor others may read the list file.
    EXPECT_EQ(QFileInfo(list).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(textfiles::GetFileText(list).contains(dir + "a.mp3"));
    // The list file is left behind by the pane, so the test removes it.
    QFile::remove(list);

    // The attribute dialog's "Set comments..." edits the comments of the selection the same way.
    answers = {"from the attribute dialog"};
    QStringList commands;
    p.pane.wizardCommand = [&](const QString &command) {
        commands << command.left(command.indexOf(':') + 1);
        if (command.startsWith("GetParams:"))
            return QString(QChar(1)) + "2Archive";
        return command.startsWith("RUNSCRIPT:") && command.contains("TextBox:") ? answers.takeFirst() : QString();
    };
    // Makes b.mp3 the current line, then clears both selection flags so only the current file is
    // edited.
    for (int i = 1; i <= p.pane.ucLeft->ListCount(); ++i)
        if (p.pane.ucLeft->List(i).trimmed() == "b.mp3")
            p.pane.ucLeft->SetStrPos(i);
    store.setWord(1, store.word(1) & ~0x100000);
    store.setWord(2, store.word(2) & ~0x100000);
    p.pane.ChangeAttributes();
    // The dialog's script, its read of the parameters, the offered comment, then the comment
    // script.
    EXPECT_EQ(commands, QStringList({"RUNSCRIPT:", "GetParams:", "PutParams:", "RUNSCRIPT:"}));
    EXPECT_EQ(comments::CommentOf(textfiles::GetFileText(file), dir + "b.mp3"), "from the attribute dialog");
}
