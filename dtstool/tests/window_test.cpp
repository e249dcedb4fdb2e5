// Brindlet's window under the offscreen platform, dialogs answered through the modal seam: the login, the
// package list, describing, All versions, save as, delete, storage files, the second window's hand-over, layout
// and keys.
#include "controls/LvButton.h"
#include "controls/listbox/Interaction.h"
#include "controls/ucListBox.h"
#include "dtstool/Form1.h"
#include "dtstool/frmParams.h"
#include "platform/ProgramFolder.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace brindlet;

namespace {

QString freshServer()
{
    static int n = 0;
    const QString name = QStringLiteral("BRCOPY%1").arg(++n);
    const QString to = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    QDir().mkpath(to);
    const QString from = testsupport::binFolder() + QStringLiteral("/Data/SAMPLE");
    for (const QString &f : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
    return name;
}

// Answers the login with OK after letting the test fill it.
struct Session {
    // Declared before w, so the script is built before the window and outlives it: the login that
    // Form_Activate shows is already answered, and the window is destroyed while the script is
    // still in place.
    modal::ScopedScript script;
    std::function<void(frmParams &)> fillLogin;
    std::unique_ptr<Form1> w;
    QStringList started;

    explicit Session(const QString &commandLine, std::function<void(frmParams &)> fill = {}, bool ok = true)
        : fillLogin(std::move(fill))
    {
        // Every modally shown form passes through here, but only the login is filled and answered;
        // any other form gets 0 without being touched.
        script->onForm = [this, ok](QWidget *form) {
            if (auto *login = qobject_cast<frmParams *>(form)) {
                if (fillLogin)
                    fillLogin(*login);
                // ok picks which button closes the login, so one constructor covers both accepted
                // and cancelled sessions.
                ok ? login->cmdOk_Click() : login->cmdCancel_Click();
            }
            return 0;
        };
        w = std::make_unique<Form1>(commandLine);
        // The lambdas capture this, so a Session must stay where it was built. Instead of starting
        // a new process, the window's arguments are kept in started for the test to inspect.
        w->startSelf = [this](const QStringList &args) { started = args; };
        w->resize(1300, 700);
        // Form_Activate runs before show, so the login and the first listing are done by the time
        // the window appears.
        w->Form_Activate();
        w->show();
        // Lets the shown window lay out and paint before any test reads geometry or grabs pixels.
        QApplication::processEvents();
    }
    int rowOf(const QString &name) const
    {
        // List rows are searched from 2 upward, so rowOf gives -1 or a value of at least 2. A row
        // matches when its text is the name followed by the character with code 1, so "Daily" does
        // not match "Daily Sales Load".
        for (int i = 2; i <= w->ucMast->ListCount(); ++i)
            if (w->ucMast->List(i).startsWith(name + QChar(1)))
                return i;
        return -1;
    }
    void select(const QString &name)
    {
        int line = rowOf(name);
        // A missing package fails the test here, before SetStrPos gets -1.
        ASSERT_GT(line, 1) << name.toStdString();
        w->ucMast->SetStrPos(line);
    }
};

// Counts the stored versions of one package by opening the server directly, apart from the window.
// A failed connection gives -1, so it can never be mistaken for the 0 left after a delete.
int versions(const QString &server, const QString &name)
{
    QString error;
    // The flags value 256 is the same one the login test expects in ServerFlags.
    auto s = dts::Application().GetPackageSQLServer(server, {}, {}, 256, &error);
    return s ? int(s->EnumPackageInfos(name, false, {}).Count()) : -1;
}

} // namespace

TEST(BrindletWindow, LoginPresetListsTheSampleAndRemembersTheServer)
{
    // With no history file left, the one written after OK holds just the server that was used.
    QFile::remove(frmParams::HistoryPath());
    QString preset;
    // The fill callback only records what the login box shows, which is the server given on the
    // command line.
    Session s(QStringLiteral("SAMPLE"), [&preset](frmParams &f) { preset = f.txtServer->text(); });
    EXPECT_EQ(preset, QStringLiteral("SAMPLE"));
    EXPECT_FALSE(s.w->endRequested());
    EXPECT_EQ(s.w->windowTitle(), QStringLiteral("Packages      Server: SAMPLE"));
    EXPECT_EQ(s.w->ucMast->ListCount(), 5);
    EXPECT_GT(s.rowOf(QStringLiteral("Legacy Import")), 1);
    EXPECT_EQ(s.w->ServerFlags, 256);
    // The history is written with CRLF line ends, and a single server still gets its trailing
    // CRLF.
    EXPECT_EQ(testsupport::readFile(frmParams::HistoryPath()), QByteArray("SAMPLE\r\n"));
    // Neither group nor other users may read the history file.
    EXPECT_EQ(QFileInfo(frmParams::HistoryPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // Each of these paths must restore the busy cursor before it returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BrindletWindow, LoginHistoryAndOkRules)
{
    struct Case {
        const char *typed;
        int pick; // index in the history box, 0 = the empty entry
        const char *file;
    };
    // History starts as A, B, C with no final line end. Case 1 picks entry 2 (B), which moves to
    // the front. Case 2 types "a", which replaces A whatever its case. Case 3 types a file path,
    // which leaves the file byte for byte as it was. Case 4 puts NEW in front. Every rewritten
    // file ends in CRLF.
    const Case cases[] = {{"", 2, "B\r\nA\r\nC\r\n"},
                          {"a", 0, "a\r\nB\r\nC\r\n"},
                          {"/tmp/x.Dts", 0, "A\r\nB\r\nC"},
                          {"NEW", 0, "NEW\r\nA\r\nB\r\nC\r\n"}};
    for (const Case &c : cases) {
        testsupport::writeFile(frmParams::HistoryPath(), "A\r\nB\r\nC");
        modal::ScopedScript script;
        bool okEnabledEmpty = true;
        script->onForm = [&](QWidget *form) {
            // The login is the only form shown in this scope, so the cast is not checked.
            auto *f = static_cast<frmParams *>(form);
            f->txtServer->clear();
            // An empty server box together with the empty history entry is the state in which OK
            // must be disabled.
            f->cmb->setCurrentIndex(0);
            okEnabledEmpty = f->cmdOk->isEnabled();
            f->txtServer->setText(QString::fromUtf8(c.typed));
            // Picking a history entry after typing decides which server ends up in front.
            f->cmb->setCurrentIndex(c.pick);
            f->txtPsw->setText(QStringLiteral("secret"));
            EXPECT_TRUE(f->cmdOk->isEnabled());
            f->cmdOk_Click();
            return 0;
        };
        frmParams dlg;
        QString server, login, password;
        int result = 0;
        dlg.Display(server, login, password, result);
        // The c.typed streamed after each check names the failing case.
        EXPECT_FALSE(okEnabledEmpty) << c.typed;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(password, QStringLiteral("secret"));
        EXPECT_EQ(testsupport::readFile(frmParams::HistoryPath()), QByteArray(c.file)) << c.typed;
        // The password is returned through Display but never reaches the history file.
        EXPECT_FALSE(testsupport::readFile(frmParams::HistoryPath()).contains("secret"));
    }
}

TEST(BrindletWindow, CancelledLoginAndUnknownServer)
{
    // Cancelling the login asks the window to end.
    Session cancelled(QStringLiteral("SAMPLE"), {}, false);
    EXPECT_TRUE(cancelled.w->endRequested());

    // A server that cannot be reached keeps the window open with an empty list, flags of 0 and one
    // message box, and the message does not echo the password.
    Session unknown(QStringLiteral("NoSuchServer_x"), [](frmParams &f) {
        f.txtLogin->setText(QStringLiteral("me"));
        f.txtPsw->setText(QStringLiteral("pw-123"));
    });
    EXPECT_FALSE(unknown.w->endRequested());
    EXPECT_EQ(unknown.w->ServerFlags, 0);
    EXPECT_EQ(unknown.script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_FALSE(unknown.script->lastPrompt().contains(QStringLiteral("pw-123")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(unknown.w->ucMast->ListCount(), 0);
}

TEST(BrindletWindow, DescribeAllVersionsAndHistory)
{
    Session s(QStringLiteral("SAMPLE"));
    s.select(QStringLiteral("Nightly Cleanup"));
    // A double click describes the selected package into the detail list, which here gives more
    // than 20 lines.
    s.w->ucMast_DblClick();
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("Nightly Cleanup")));
    EXPECT_GT(s.w->ucDet->ListCount(), 20);
    s.select(QStringLiteral("Nightly Cleanup"));
    s.w->ucMast_DblClick();
    // Describing the same package twice still leaves one history entry, with empty fields after
    // the two tabs.
    EXPECT_EQ(s.w->HistoryText, QStringLiteral("Nightly Cleanup\t\t\r\n"));

    s.w->txtSearch->setText(QStringLiteral("load"));
    // Clicking All versions empties both the search box and NameFilter. The list then holds rows 2
    // to 4, each a version of Daily Sales Load shown with its id.
    s.w->chkAll->click();
    EXPECT_TRUE(s.w->txtSearch->text().isEmpty());
    EXPECT_TRUE(s.w->NameFilter.isEmpty());
    ASSERT_EQ(s.w->ucMast->ListCount(), 4);
    EXPECT_TRUE(s.w->ucMast->List(2).contains(QStringLiteral("{7A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A51}")));
    EXPECT_TRUE(s.w->ucMast->List(4).contains(QStringLiteral("{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}")));
    int first = 2;
    s.w->ucMast->SetStrPos(first);
    s.w->ucMast_DblClick();
    // Describing a version puts its id into both the description and its history entry.
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("{7A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A51}")));
    // The newest entry comes first, so the version opened last sits ahead of the earlier Nightly
    // Cleanup entry.
    EXPECT_TRUE(s.w->HistoryText.startsWith(
        QStringLiteral("Daily Sales Load\t\t{7A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A51}\r\nNightly Cleanup\t\t\r\n")));

    // Unticking returns the list to its five rows.
    s.w->chkAll->click();
    EXPECT_EQ(s.w->ucMast->ListCount(), 5);

    // A row in another program's format says so and leaves the list as it was.
    s.select(QStringLiteral("Legacy Import"));
    s.w->ucMast_DblClick();
    // The message ends with two spaces and the package name. No cursor is left behind on this
    // early return.
    EXPECT_TRUE(s.script->lastPrompt().endsWith(QStringLiteral("  Legacy Import")));
    EXPECT_TRUE(s.script->lastPrompt().contains(QStringLiteral("format")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BrindletWindow, SaveAsAndDelete)
{
    // Each test that saves or deletes gets its own copy of the sample databases, so the SAMPLE
    // server stays unchanged.
    const QString srv = freshServer();
    Session s(srv);
    s.select(QStringLiteral("Export Customers"));
    // SaveAsCurrent is called three times. The first answer is the current name and the second is
    // empty; both end without a message. The third name, with a quote, bracket, semicolon, slash
    // and dots, is stored unchanged as a new package.
    s.script->inputAnswers = {QStringLiteral("Export Customers"), QString(), QStringLiteral("Copy ']; x/..")};
    s.w->SaveAsCurrent();
    s.w->SaveAsCurrent();
    EXPECT_EQ(s.script->count(QStringLiteral("MsgBox")), 0);
    s.w->SaveAsCurrent();
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Package successfully saved."));
    EXPECT_EQ(versions(srv, QStringLiteral("Copy ']; x/..")), 1);
    EXPECT_EQ(s.w->ucMast->ListCount(), 5); // the list is not refilled

    // Unticked: every version goes.
    s.select(QStringLiteral("Daily Sales Load"));
    // The first delete is refused with No and nothing goes. The Yes given to the second removes
    // all three versions.
    s.script->msgBoxAnswers = {modal::vbNo, modal::vbYes};
    s.w->ActOnSelectedRows();
    EXPECT_EQ(versions(srv, QStringLiteral("Daily Sales Load")), 3);
    s.w->ActOnSelectedRows();
    EXPECT_TRUE(s.script->records.back().prompt.startsWith(QStringLiteral("Do you really want to delete ALL Versions")));
    EXPECT_EQ(versions(srv, QStringLiteral("Daily Sales Load")), 0);
    const int row = s.w->ucMast->ListIndex();
    // The deleted row stays in the list with a new label instead of disappearing.
    EXPECT_TRUE(s.w->ucMast->List(row).startsWith(QStringLiteral("Deleted All Daily Sales Load")));
    const auto before = s.script->records.size();
    // A double click on a deleted row shows no dialog, so no record is added.
    s.w->ucMast_DblClick();
    EXPECT_EQ(s.script->records.size(), before);

    // The foreign row is deleted too.
    s.select(QStringLiteral("Legacy Import"));
    s.script->msgBoxAnswers = {modal::vbYes};
    // Form_KeyUp with code 46 asks and deletes, just as ActOnSelectedRows does, and the Legacy
    // Import row in the other format is removed as well.
    s.w->Form_KeyUp(46, 0);
    EXPECT_EQ(versions(srv, QStringLiteral("Legacy Import")), 0);
}

TEST(BrindletWindow, DeleteOneVersionAndTheKeyInTheSearchBox)
{
    const QString srv = freshServer();
    Session s(srv);
    // The Delete key has to reach the search box through real focus. Sent there, it must only edit
    // the text, with no delete prompt.
    s.w->activateWindow();
    s.w->txtSearch->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), s.w->txtSearch);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(s.w->txtSearch, &press);
    QApplication::sendEvent(s.w->txtSearch, &release);
    EXPECT_EQ(s.script->count(QStringLiteral("MsgBox")), 0);

    // setChecked does not emit clicked, so chkAll_Click is called by hand once "Daily" is in the
    // box. This lists the versions of Daily Sales Load.
    s.w->chkAll->setChecked(true);
    s.w->txtSearch->setText(QStringLiteral("Daily"));
    s.w->chkAll_Click();
    int second = 3;
    // Row 3 is the second version of Daily Sales Load.
    s.w->ucMast->SetStrPos(second);
    s.w->ucMast->setFocus();
    QApplication::processEvents();
    s.script->msgBoxAnswers = {modal::vbYes};
    QWidget *focused = QApplication::focusWidget();
    // Focus can land on a child widget inside ucMast, so any focused descendant is accepted.
    ASSERT_TRUE(focused && s.w->ucMast->isAncestorOf(focused));
    // Only the release is sent, which shows the key is handled when it goes up.
    QApplication::sendEvent(focused, &release);
    EXPECT_TRUE(s.script->lastPrompt().startsWith(QStringLiteral("Do you really want to delete Package: Daily")));
    // A single version goes, so two of the three remain and row 3 takes the "Deleted" label.
    EXPECT_EQ(versions(srv, QStringLiteral("Daily Sales Load")), 2);
    EXPECT_TRUE(s.w->ucMast->List(3).startsWith(QStringLiteral("Deleted Daily Sales Load")));
}

TEST(BrindletWindow, SaveToStorageFilesAndLoadUnderANewName)
{
    const QString srv = freshServer();
    const QString dir = testsupport::freshFolder(QStringLiteral("store"));
    Session s(srv);
    s.select(QStringLiteral("Nightly Cleanup"));
    // Only the folder of the chosen file counts. The package is saved as its own name plus ".DTS",
    // and the first detail line is the path written.
    s.script->fileAnswers = {dir + QStringLiteral("/anything.dts")};
    s.w->cmdSave_Click();
    const QString file = dir + QStringLiteral("/Nightly Cleanup.DTS");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(s.w->ucDet->List(1), file);
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("Package saved successfully.")));

    // The file exists: the same name overwrites, read-only or not; an empty answer saves nothing.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    s.script->fileAnswers = {dir + QStringLiteral("/a.dts")};
    s.script->inputAnswers = {QStringLiteral("Nightly Cleanup")};
    s.w->cmdSave_Click();
    EXPECT_TRUE(QFileInfo(file).isWritable());
    s.script->fileAnswers = {dir + QStringLiteral("/a.dts")};
    // An empty name cancels the save and no success line is shown.
    s.script->inputAnswers = {QString()};
    s.w->cmdSave_Click();
    EXPECT_FALSE(s.w->ucDet->Text().contains(QStringLiteral("saved successfully")));

    // Load it under a new name; the list is filled again.
    s.script->fileAnswers = {file};
    s.script->inputAnswers = {QStringLiteral("Loaded; again")};
    // Mode 0 loads a storage file under a name that is asked for and then refills the list. An
    // empty name loads nothing, so the version count stays 1.
    s.w->OpenStorageFiles(0, QString());
    EXPECT_GT(s.rowOf(QStringLiteral("Loaded; again")), 1);
    s.script->fileAnswers = {file};
    s.script->inputAnswers = {QString()};
    s.w->OpenStorageFiles(0, QString());
    EXPECT_EQ(versions(srv, QStringLiteral("Loaded; again")), 1);

    // View a file: the server stays; a corrupt file says why.
    s.w->OpenStorageFiles(2, QStringLiteral("\t") + file);
    EXPECT_EQ(s.w->ServerName, srv);
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("Nightly Cleanup")));
    // Content that does not parse is reported as not being a storage file.
    const QString bad = testsupport::writeFile(dir + QStringLiteral("/bad.dts"), "{not json");
    s.w->OpenStorageFiles(2, bad);
    EXPECT_TRUE(s.script->lastPrompt().contains(QStringLiteral("not a DTS storage file")));

    // A folder's storage files are listed for loading.
    s.script->fileAnswers = {file};
    // Mode 1 lists every storage file in the chosen file's folder, including the bad one.
    s.w->OpenStorageFiles(1, QString());
    EXPECT_TRUE(s.w->ucDet->Text().contains(file));
    EXPECT_TRUE(s.w->ucDet->Text().contains(bad));
}

TEST(BrindletWindow, SecondWindowGetsAUniquePrivateFile)
{
    Session s(QStringLiteral("SAMPLE"));
    s.select(QStringLiteral("Export Customers"));
    // Form_KeyUp with code 114 hands the selected package to a second instance as "/View" plus a
    // file path, using startSelf.
    s.w->Form_KeyUp(114, 0);
    ASSERT_EQ(s.started.size(), 2);
    EXPECT_EQ(s.started[0], QStringLiteral("/View"));
    const QString file = s.started[1];
    EXPECT_NE(QFileInfo(file).fileName(), QStringLiteral("tmp1.txt"));
    // The 0x0FFF mask drops the owner bits and keeps the user, group and other bits. Once user
    // read and write are cleared, any bit still set fails the check.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0FFF & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadUser | QFileDevice::WriteUser), 0);
    const QString first = file;
    // A second hand-over writes to another file. That one is removed here because no viewer reads
    // it.
    s.w->Form_KeyUp(114, 0);
    EXPECT_NE(s.started[1], first);
    QFile::remove(s.started[1]);

    modal::ScopedScript script;
    // The viewer takes its title from the package in the file, describes it, deletes the file
    // after reading it and hides the package list.
    Form1 viewer(QStringLiteral("/View ") + file);
    viewer.resize(1000, 700);
    viewer.Form_Activate();
    EXPECT_FALSE(viewer.endRequested());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Export Customers"));
    EXPECT_TRUE(viewer.ucDet->Text().contains(QStringLiteral("DTSTask_Export")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(viewer.ucMast->isHidden());

    // Any other file is neither shown nor deleted.
    const QString other = testsupport::writeFile(testsupport::freshFolder() + QStringLiteral("/notes.txt"), "keep");
    // A file not written by a hand-over is refused: the window ends and the file stays.
    Form1 refused(QStringLiteral("/View ") + other);
    refused.Form_Activate();
    EXPECT_TRUE(refused.endRequested());
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST(BrindletWindow, StorageFileExportEndsTheProgram)
{
    const QString src = testsupport::binFolder() + QStringLiteral("/DTS/Export Customers.dts");
    QFile::remove(ProgramFolder::path() + QStringLiteral("/out.txt"));
    modal::ScopedScript script;
    // The part after ">" names an output file in the program folder. The description is written
    // there, the character with code 1 is never written, and the program ends without a message.
    Form1 w(src + QStringLiteral(" > out.txt"));
    w.Form_Activate();
    EXPECT_TRUE(w.endRequested());
    const QByteArray out = testsupport::readFile(ProgramFolder::path() + QStringLiteral("/out.txt"));
    EXPECT_TRUE(out.contains("Connections: (Export Customers)")) << out.left(400).toStdString();
    EXPECT_FALSE(out.contains('\x01'));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    // These bytes are not a storage file, so one message box is shown and no output file is
    // created. The count is 1 because the first export added none.
    const QString bad = testsupport::writeFile(testsupport::freshFolder() + QStringLiteral("/bad.dts"), "\xD0\xCF\x11\xE0");
    QFile::remove(ProgramFolder::path() + QStringLiteral("/bad.txt"));
    Form1 b(bad + QStringLiteral(">bad.txt"));
    b.Form_Activate();
    EXPECT_TRUE(b.endRequested());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder::path() + QStringLiteral("/bad.txt")));

    // The storage-file view without ">" stays open on the description.
    Form1 view(src);
    view.resize(1000, 700);
    view.Form_Activate();
    EXPECT_FALSE(view.endRequested());
    EXPECT_TRUE(view.button(QStringLiteral("cmdHelp"))->isHidden());
    EXPECT_FALSE(view.button(QStringLiteral("cmdSave"))->Enabled());
    EXPECT_TRUE(view.ucDet->Text().contains(QStringLiteral("DTSTask_Export")));
}

TEST(BrindletWindow, LayoutMaxMinAndHelp)
{
    Session s(QStringLiteral("SAMPLE"));
    s.w->resize(1000, 600);
    QApplication::processEvents();
    const int W = s.w->width(), H = s.w->height();
    // With W at 1000, ucMast is 987 wide and 240 high, starting 30 down.
    EXPECT_EQ(s.w->ucMast->geometry(), QRect(7, 30, W - 13, 240));
    EXPECT_EQ(s.w->ucDet->y(), 280);
    // The list rounds its height to whole rows.
    EXPECT_NEAR(s.w->ucDet->height(), (H * 15 - 4770 + 7) / 15, 16);
    const QRect before = s.w->ucDet->geometry();
    s.w->resize(1000, 430); // 6450 twips: too low, nothing moves
    QApplication::processEvents();
    // The check runs only when the height that was really applied is at most 6500 twips, since the
    // platform may not honour the resize.
    if (s.w->height() * 15 <= 6500)
        EXPECT_EQ(s.w->ucDet->geometry(), before);
    s.w->resize(1000, 600);
    QApplication::processEvents();

    // With the detail list marked as focused, Max hides the package list, moves the detail list up
    // to 30 and changes the caption to Min. A second click restores both lists.
    s.w->DetailFocused = 1;
    s.w->cmdMax_Click();
    EXPECT_TRUE(s.w->ucMast->isHidden());
    EXPECT_EQ(s.w->button(QStringLiteral("cmdMax"))->Caption(), QStringLiteral("Min"));
    EXPECT_EQ(s.w->ucDet->y(), 30);
    s.w->cmdMax_Click();
    EXPECT_FALSE(s.w->ucMast->isHidden());
    EXPECT_FALSE(s.w->ucDet->isHidden());
    EXPECT_EQ(s.w->button(QStringLiteral("cmdMax"))->Caption(), QStringLiteral("Max"));

    s.w->ucDet1->show();
    s.w->Form_Resize();
    // Once ucDet1 is visible the width is split: at W 1000 ucDet1 gets 500 and ucDet 487, with a
    // 2-pixel gap between them.
    EXPECT_EQ(s.w->ucDet1->width(), W / 2);
    EXPECT_EQ(s.w->ucDet1->x(), s.w->ucDet->x() + s.w->ucDet->width() + 2);
    EXPECT_EQ(s.w->ucDet->width(), W - 13 - W / 2);

    // Form_KeyUp with code 112 fills the detail list with the 10 lines of help.
    s.w->Form_KeyUp(112, 0);
    EXPECT_EQ(s.w->ucDet->ListCount(), 10);
    EXPECT_TRUE(s.w->ucDet->List(1).startsWith(QStringLiteral("SEARCH - input substring")));
}

TEST(BrindletWindow, FileViewerModes)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("view"));
    const QString sql = testsupport::writeFile(dir + QStringLiteral("/q.sql"), "SELECT 1\r\nFROM t\r\n");
    modal::ScopedScript script;
    // /S_SQL shows a text file line by line and /Name= sets the title. Delete is disabled and the
    // package list stays hidden.
    Form1 w(sql + QStringLiteral(" /S_SQL /Name=Query file"));
    w.resize(1000, 700);
    w.Form_Activate();
    EXPECT_FALSE(w.endRequested());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Query file"));
    EXPECT_EQ(w.ucDet->List(1), QStringLiteral("SELECT 1"));
    EXPECT_FALSE(w.button(QStringLiteral("LvDelDTS"))->Enabled());
    EXPECT_TRUE(w.ucMast->isHidden());

    // A missing file ends the viewer quietly, with no message in this mode or in any byte mode.
    Form1 missing(dir + QStringLiteral("/none.sql /S_SQL"));
    missing.Form_Activate();
    EXPECT_TRUE(missing.endRequested());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    // The byte modes of a missing file end without a message too.
    for (const char *mode : {" /S_CHK", " /B", " /G", " /S_MP3"}) {
        Form1 gone(dir + QStringLiteral("/none.bin") + QLatin1String(mode));
        gone.Form_Activate();
        EXPECT_TRUE(gone.endRequested()) << mode;
    }
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST(BrindletWindow, TheDescriptionIsDrawn)
{
    Session s(QStringLiteral("SAMPLE"));
    const QImage blank = s.w->ucDet->grab().toImage();
    s.select(QStringLiteral("Daily Sales Load"));
    s.w->ucMast_DblClick();
    QApplication::processEvents();
    const QImage drawn = s.w->ucDet->grab().toImage();
    ASSERT_EQ(drawn.size(), blank.size());
    int changed = 0;
    // Every second pixel in each direction is compared, and more than 500 changes show that the
    // description was painted, not just stored.
    for (int y = 0; y < drawn.height(); y += 2)
        for (int x = 0; x < drawn.width(); x += 2)
            changed += drawn.pixel(x, y) != blank.pixel(x, y);
    EXPECT_GT(changed, 500);
}

TEST(BrindletWindow, SelectedRowsInListOrder)
{
    const QString srv = freshServer();
    const QString dir = testsupport::freshFolder(QStringLiteral("sel"));
    Session s(srv);
    // ToggleSelect adds the current row to the multiple selection.
    auto pick = [&s](const QString &name) {
        s.select(name);
        s.w->ucMast->interaction().ToggleSelect();
    };
    // Selected lines 5 and 3: acted on as 3 then 5. One of the files is there already: only it asks for a name.
    pick(QStringLiteral("Nightly Cleanup"));
    pick(QStringLiteral("Export Customers"));
    testsupport::writeFile(dir + QStringLiteral("/Nightly Cleanup.DTS"), "old");
    s.script->fileAnswers = {dir + QStringLiteral("/a.dts")};
    s.script->inputAnswers = {QStringLiteral("Nightly Cleanup 2")};
    s.w->cmdSave_Click();
    EXPECT_EQ(s.script->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(s.w->ucDet->List(1), dir + QStringLiteral("/Export Customers.DTS"));
    EXPECT_EQ(s.w->ucDet->List(2), dir + QStringLiteral("/Nightly Cleanup 2.DTS"));
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("Packages saved successfully.")));
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/Nightly Cleanup.DTS")), QByteArray("old"));

    // The same selection deleted, in list order.
    s.script->msgBoxAnswers = {modal::vbYes, modal::vbYes};
    s.w->ActOnSelectedRows();
    ASSERT_GE(s.script->records.size(), 2u);
    EXPECT_TRUE(s.script->records[s.script->records.size() - 2].prompt.endsWith(QStringLiteral("Export Customers")));
    EXPECT_TRUE(s.script->records.back().prompt.endsWith(QStringLiteral("Nightly Cleanup")));
    EXPECT_EQ(versions(srv, QStringLiteral("Export Customers")), 0);
    EXPECT_EQ(versions(srv, QStringLiteral("Nightly Cleanup")), 0);
}

TEST(BrindletWindow, FindModeReadOnlyFolderAndUnnameablePackages)
{
    const QString srv = freshServer();
    Session s(srv);
    // While a find runs the description goes to PackageText only, short, and the history stays.
    s.select(QStringLiteral("Nightly Cleanup"));
    // A non-empty NameFilter makes the describe run as a find. The short text goes to PackageText
    // only, and neither the detail list nor the history changes.
    s.w->NameFilter = QStringLiteral("x");
    s.w->ucMast_DblClick();
    s.w->NameFilter.clear();
    EXPECT_TRUE(s.w->PackageText.startsWith(QStringLiteral("\r\n\x02" "Global Variables:")));
    EXPECT_TRUE(s.w->HistoryText.isEmpty());
    EXPECT_EQ(s.w->ucDet->ListCount(), 0);
    s.w->PackageText.clear();

    // A folder nobody may write into (root writes anywhere): the error names the package, nothing is reported
    // saved.
    if (::geteuid() != 0) {
        const QString ro = testsupport::freshFolder(QStringLiteral("ro"));
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        s.script->fileAnswers = {ro + QStringLiteral("/a.dts")};
        s.w->cmdSave_Click();
        // Write access comes back before the checks so the folder can still be removed. The error
        // ends with the package name and no success line is shown.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(QFileInfo::exists(ro + QStringLiteral("/Nightly Cleanup.DTS")));
        EXPECT_TRUE(s.script->lastPrompt().endsWith(QStringLiteral("  Nightly Cleanup")));
        EXPECT_FALSE(s.w->ucDet->Text().contains(QStringLiteral("saved successfully")));
    }

    // A package named ".." cannot name a file.
    s.script->inputAnswers = {QStringLiteral("..")};
    // Saving under ".." through the LvSaveAs button leaves ActionMode at 0. ListPackages then
    // shows the new row.
    emit s.w->button(QStringLiteral("LvSaveAs"))->Click();
    EXPECT_EQ(s.w->ActionMode, 0);
    s.w->ListPackages();
    s.select(QStringLiteral(".."));
    const QString dir = testsupport::freshFolder(QStringLiteral("dots"));
    s.script->fileAnswers = {dir + QStringLiteral("/a.dts")};
    // A package named ".." cannot become a file name, so the save is refused and the folder stays
    // empty.
    s.w->cmdSave_Click();
    EXPECT_TRUE(s.script->lastPrompt().contains(QStringLiteral("cannot name a file")));
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

TEST(BrindletWindow, SnapshotScenes)
{
    // The "brindlet" scene builds a Form1 that already lists five rows and shows a description.
    std::unique_ptr<QWidget> list(scenes::build(QStringLiteral("brindlet")));
    ASSERT_TRUE(list);
    auto *w = qobject_cast<Form1 *>(list.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ucMast->ListCount(), 5);
    EXPECT_TRUE(w->ucDet->Text().contains(QStringLiteral("DTSStep_Pump")));
    // The login scene is built with no history file.
    QFile::remove(frmParams::HistoryPath());
    std::unique_ptr<QWidget> login(scenes::build(QStringLiteral("brindlet-login")));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login"));
    EXPECT_FALSE(login->grab().isNull());

    // The log, dump, HTML and task-list scenes draw what they show.
    struct Case { const char *scene; const char *list; const char *holds; };
    for (const Case &c : {Case{"brindlet-log", "ucDet1", "ErrorCode:"}, Case{"brindlet-dump", "ucDet", "OOOOOO:"},
                          Case{"brindlet-html", "ucDet", "<table"}, Case{"brindlet-tasks", "ucDet", "::TaskList"}}) {
        std::unique_ptr<QWidget> scene(scenes::build(QLatin1String(c.scene)));
        ASSERT_TRUE(scene) << c.scene;
        auto *list = scene->findChild<ucListBox *>(QLatin1String(c.list));
        ASSERT_TRUE(list) << c.scene;
        EXPECT_TRUE(list->Text().contains(QLatin1String(c.holds))) << c.scene;
        scene->show();
        QApplication::processEvents();
        const QImage image = list->grab().toImage();
        QSet<QRgb> colours;
        // Every third pixel is sampled, and more than two colours show that text was drawn on the
        // list.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 2) << c.scene; // text drawn, not a blank surface
    }
}
