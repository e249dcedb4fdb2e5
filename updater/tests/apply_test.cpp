// Vazi's window driven through its command lines in a temporary update root.
#include <QTimer>
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "updater/Form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;
using vazi::Form1;

namespace {

// Fixture for driving Form1 directly: each test gets a fresh root that holds an update folder made
// under the name UpDate, and a ScopedScript that answers and records the window's modal prompts.
class Vazi : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder(QStringLiteral("root"));
        update = root + QStringLiteral("/UpDate");
        QDir().mkpath(update);
    }

    // Start-up and the timer's step, as the window runs them; starts and opens are recorded.
    std::unique_ptr<Form1> run(const QString &commandLine)
    {
        // Both hooks are replaced before start-up so a test launches and opens nothing; started
        // and opened collect, in call order, the paths the window would have used.
        auto w = std::make_unique<Form1>(commandLine);
        w->startProgram = [this](const QString &p) { started << p; };
        w->openTarget = [this](const QString &p) { opened << p; };
        w->Form_Activate();
        // When Form_Activate has already ended the run, the timer step is skipped.
        if (!w->Ended())
            w->tmr_Timer();
        return w;
    }

    QString file(const QString &rel) const { return root + QLatin1Char('/') + rel; }
    QByteArray read(const QString &rel) const { return readFile(file(rel)); }

    // Every file under root with its content: "nothing changed" compares two of these.
    QMap<QString, QByteArray> tree() const
    {
        QMap<QString, QByteArray> t;
        QDir d(root);
        // A std::function rather than auto, because the lambda calls itself for each sub-folder.
        std::function<void(const QString &)> walk = [&](const QString &dir) {
            for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (fi.fileName() == QLatin1String("Vazi.lock"))
                    continue; // the update folder's lock stays from the first run on and holds nothing
                // A folder is keyed as "name/" with empty content, so a folder a run adds or
                // removes changes the map even when it is empty; its contents are walked before
                // the key is added.
                if (fi.isDir())
                    walk(fi.filePath()), t.insert(d.relativeFilePath(fi.filePath()) + QLatin1Char('/'), QByteArray());
                else
                    t.insert(d.relativeFilePath(fi.filePath()), readFile(fi.filePath()));
            }
        };
        walk(root);
        return t;
    }

    QString root;
    QString update;
    QStringList started;
    QStringList opened;
    // Holds the queued answers (inputAnswers, msgBoxAnswers) and a record of every prompt the
    // window raises during the test.
    modal::ScopedScript script;
};

// The id line, a text line and a blank line form the header the window shows; "::dravo" in lower
// case still opens the command block, since the test expects the list applied. Payloads sit flat
// in the update folder, so "a\b.txt" is staged as a_b.txt. A DEL of an absent file or of a folder
// is expected not to fail the run.
const QByteArray kList = "UPD-1\r\nNew grid.\r\n\r\n::dravo\r\nCOPY a\\b.txt > bin\\b.txt\r\nCOPY top.txt > top.txt\r\n"
                         "DEL old.txt\r\nDEL missing.txt\r\nDEL keepdir\r\nEXEC readme.txt\r\nREM nothing\r\n";

} // namespace

TEST_F(Vazi, AppliedListPutsFilesInPlaceAndRestartsTheMainProgram)
{
    writeFile(update + QStringLiteral("/Dravo.lst"), kList);
    writeFile(update + QStringLiteral("/a_b.txt"), "new b");
    writeFile(update + QStringLiteral("/top.txt"), "new top");
    writeFile(file(QStringLiteral("top.txt")), "old top");
    writeFile(file(QStringLiteral("old.txt")), "old");
    QFile(file(QStringLiteral("old.txt"))).setPermissions(QFileDevice::ReadOwner);
    writeFile(file(QStringLiteral("readme.txt")), "read me");
    QDir().mkpath(file(QStringLiteral("keepdir")));

    auto w = run(root + QStringLiteral(" \\U"));
    EXPECT_EQ(w->UpdMode, 1);
    EXPECT_EQ(w->BaseDir, root + QLatin1Char('/'));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Talvo's Dravo-Master"));
    EXPECT_EQ(w->btn()->text(), QStringLiteral("Upgrade"));
    EXPECT_EQ(w->ListLines(), (QStringList{QStringLiteral("UPD-1"), QStringLiteral("New grid."), QString()}))
        << "command lines are not shown in apply mode";

    w->btn_Click();
    EXPECT_EQ(read(QStringLiteral("bin/b.txt")), QByteArray("new b"));
    EXPECT_EQ(read(QStringLiteral("top.txt")), QByteArray("new top"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("old.txt")))) << "DEL removes a read-only file";
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("keepdir"))).isDir()) << "DEL deletes files only";
    // After success the list and every payload it used are gone from the update folder.
    EXPECT_FALSE(QFileInfo::exists(update + QStringLiteral("/a_b.txt")));
    EXPECT_FALSE(QFileInfo::exists(update + QStringLiteral("/top.txt")));
    EXPECT_FALSE(QFileInfo::exists(update + QStringLiteral("/Dravo.lst")));
    // Each applied target is listed by its full path under root, with forward slashes.
    EXPECT_TRUE(w->ListLines().contains(file(QStringLiteral("bin/b.txt"))));
    // Only readme.txt is named by EXEC, so exactly one path goes through openTarget.
    EXPECT_EQ(opened, QStringList{file(QStringLiteral("readme.txt"))});
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Congratulations. Upgrade's done successully."));
    // The main program is restarted from the program folder, not from root.
    EXPECT_EQ(started, QStringList{ProgramFolder::path() + QStringLiteral("/Talvo")});
    EXPECT_TRUE(w->Ended());
    // No backups or half-written copies are left behind.
    for (const QString &name : tree().keys())
        EXPECT_FALSE(name.contains(QStringLiteral(".vazi-"))) << name.toStdString();
}

TEST_F(Vazi, ListFailingHalfwayLeavesEverythingAsBeforeAndSucceedsWhenOfferedAgain)
{
    // The third command cannot write (its folder is a file): the first two must be undone.
    const QByteArray list = "UPD-2\r\n::DRAVO\r\nCOPY top.txt > top.txt\r\nDEL old.txt\r\nCOPY f.txt > blocker\\f.txt\r\n"
                            "EXEC top.txt\r\n";
    writeFile(update + QStringLiteral("/Dravo.lst"), list);
    writeFile(update + QStringLiteral("/top.txt"), "new top");
    writeFile(update + QStringLiteral("/f.txt"), "f");
    writeFile(file(QStringLiteral("top.txt")), "old top");
    writeFile(file(QStringLiteral("old.txt")), "old");
    // blocker is a plain file, so the third command's target folder cannot be made; by then COPY
    // top.txt and DEL old.txt have already run, and the tree comparison below shows both were
    // undone.
    writeFile(file(QStringLiteral("blocker")), "a file, not a folder");
    const auto before = tree();

    auto w = run(root + QStringLiteral(" \\U"));
    w->btn_Click();
    EXPECT_EQ(tree(), before);
    // The EXEC comes after the failing command, and no file is opened at all.
    EXPECT_TRUE(opened.isEmpty()) << "nothing is opened from a list that failed";
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("***Error COPY f.txt > blocker\\f.txt ")))
        << script->lastPrompt().toStdString();
    EXPECT_EQ(started.size(), 1) << "started by the main program, it is started again after errors too";

    // Removing blocker is the only change: the failed run kept the list and its payloads, so the
    // same staged update now applies in full.
    QFile::remove(file(QStringLiteral("blocker")));
    started.clear();
    auto again = run(root + QStringLiteral(" \\U"));
    again->btn_Click();
    EXPECT_EQ(read(QStringLiteral("top.txt")), QByteArray("new top"));
    EXPECT_EQ(read(QStringLiteral("blocker/f.txt")), QByteArray("f"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("old.txt"))));
    EXPECT_FALSE(QFileInfo::exists(update + QStringLiteral("/Dravo.lst")));
    EXPECT_EQ(opened, QStringList{file(QStringLiteral("top.txt"))});
}

TEST_F(Vazi, MissingSourceAndPathsOutsideTheRootAreRefusedBeforeAnythingChanges)
{
    const QString outside = testsupport::freshFolder(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/victim.txt"), "keep me");
    // Written with backslashes as a list would: "..\" climbs from root into its sibling folder, so
    // the target resolves to victim.txt.
    const QString rel = QStringLiteral("..\\") + QFileInfo(outside).fileName() + QStringLiteral("\\victim.txt");
    // Four commands: a valid COPY, a COPY whose target leaves root, a DEL of an absolute path
    // outside, and a COPY whose payload gone.txt was never staged.
    const QByteArray list = "UPD-3\r\n::DRAVO\r\nCOPY top.txt > top.txt\r\nCOPY top.txt > " + rel.toUtf8()
                            + "\r\nDEL " + outside.toUtf8() + "/victim.txt\r\nCOPY gone.txt > gone.txt\r\n";
    writeFile(update + QStringLiteral("/Dravo.lst"), list);
    writeFile(update + QStringLiteral("/top.txt"), "new top");
    writeFile(file(QStringLiteral("top.txt")), "old top");
    const auto before = tree();

    auto w = run(root + QStringLiteral(" \\U"));
    w->btn_Click();
    // Even the valid first COPY is not applied: every command is checked before anything changes.
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("keep me"));
    const QStringList lines = script->lastPrompt().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One error line per bad command, in list order, joined by CRLF; the valid COPY adds none,
    // which makes three.
    ASSERT_EQ(lines.size(), 3) << script->lastPrompt().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("leaves the update root")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("***Error DEL ")));
    EXPECT_EQ(lines[2], QStringLiteral("***Error COPY gone.txt > gone.txt  File not found."));
}

TEST_F(Vazi, CommandLineFormsChooseTheMode)
{
    // Case counts: " \u" is a file to split, which asks for a size; an empty answer ends the run.
    script->inputAnswers.push_back(QString());
    auto split = run(root + QStringLiteral(" \\u"));
    EXPECT_EQ(split->UpdMode, 0);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 1);
    EXPECT_TRUE(split->Ended());

    // A root given with a trailing slash still ends BaseDir with a single slash.
    auto slash = run(root + QStringLiteral("/ \\U"));
    EXPECT_EQ(slash->BaseDir, root + QLatin1Char('/'));

    // An empty command line leaves the window idle: no mode, no timer, and the run stays open for
    // the button.
    Form1 idle{QString()};
    idle.Form_Activate();
    EXPECT_EQ(idle.btn()->text(), QStringLiteral("Vazi file"));
    EXPECT_FALSE(idle.tmr()->isActive());
    EXPECT_FALSE(idle.Ended());

    auto missing = run(root + QStringLiteral("/nolist.lst \\COPY"));
    // The expected message has two spaces on each side of the path.
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File  ") + root + QStringLiteral("/nolist.lst  not found."));
    EXPECT_TRUE(missing->Ended());
}

TEST_F(Vazi, NewMainProgramReplacesTheOldOnlyOnYes)
{
    // Talvo and Talvo.new live in the program folder; both runs below use it.
    const QString prog = ProgramFolder::path();
    writeFile(prog + QStringLiteral("/Talvo"), "old main");
    writeFile(prog + QStringLiteral("/Talvo.new"), "new main");

    // Answering No keeps the old program and also skips restarting it.
    script->msgBoxAnswers.push_back(modal::vbNo);
    // A command line of only \Talvo asks about Talvo.new in the program folder.
    auto no = run(QStringLiteral("\\Talvo"));
    EXPECT_EQ(readFile(prog + QStringLiteral("/Talvo")), QByteArray("old main"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(no->Ended());

    script->msgBoxAnswers.push_back(modal::vbYes);
    auto yes = run(QStringLiteral("\\Talvo"));
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Talvo.new file found. Do you want to apply Talvo.new ?"));
    EXPECT_EQ(readFile(prog + QStringLiteral("/Talvo")), QByteArray("new main"));
    EXPECT_FALSE(QFileInfo::exists(prog + QStringLiteral("/Talvo.new")));
    EXPECT_EQ(started, QStringList{prog + QStringLiteral("/Talvo")});
    // No file matching Talvo.vazi-* remains, so no set-aside copy of the old program is left
    // behind after a swap that succeeded.
    EXPECT_TRUE(QDir(prog).entryList({QStringLiteral("Talvo.vazi-*")}, QDir::Files).isEmpty());
}

TEST_F(Vazi, MainProgramIsKeptWhenTheNewOneCannotBeMovedIn)
{
    const QString prog = ProgramFolder::path();
    writeFile(prog + QStringLiteral("/Talvo"), "old main");
    QFile::remove(prog + QStringLiteral("/Talvo.new"));
    QString error;
    // With no Talvo.new, ReplaceMainProgram returns false and leaves Talvo as it was.
    EXPECT_FALSE(vazi::ReplaceMainProgram(prog, &error));
    EXPECT_EQ(readFile(prog + QStringLiteral("/Talvo")), QByteArray("old main"));

    // The move fails after the old file was set aside (the name is taken by a folder that cannot go):
    // the old program comes back.
    const QString dir = testsupport::freshFolder(QStringLiteral("prog"));
    writeFile(dir + QStringLiteral("/Talvo"), "old main");
    writeFile(dir + QStringLiteral("/Talvo.new"), "new main");
    QFile::setPermissions(dir + QStringLiteral("/Talvo.new"), QFileDevice::ReadOwner);
    // A read-only folder refuses every rename: nothing may change.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores a folder's missing write bit, so the refusal can only be checked when the test
    // runs as another user.
    if (::geteuid() != 0) {
        EXPECT_FALSE(vazi::ReplaceMainProgram(dir, &error));
        EXPECT_EQ(readFile(dir + QStringLiteral("/Talvo")), QByteArray("old main"));
    }
    // Write permission is given back so the folder and its files can be changed and removed after
    // the test.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Vazi, CollectModeGathersThePackageBesideTheUpdater)
{
    const QString src = testsupport::freshFolder(QStringLiteral("src"));
    // The list sits two folders below src, and the expected SrcDir is src itself: sources are
    // looked up two levels above the list's folder.
    const QString listPath = src + QStringLiteral("/VIRMONT/lists/Dravo.lst");
    writeFile(src + QStringLiteral("/bin/x.dll"), "x");
    const QString abs = src + QStringLiteral("/abs/y.dll");
    writeFile(abs, "y");
    writeFile(listPath, "PKG-1\r\n::DRAVO\r\nCOPY bin\\x.dll > bin\\x.dll\r\nCOPY " + abs.toUtf8() + " > " + abs.toUtf8() + "\r\n");
    // The package goes into a Dravo folder inside the program folder; it is removed first so files
    // from an earlier run cannot satisfy the checks.
    const QString pkg = ProgramFolder::path() + QStringLiteral("/Dravo/");
    QDir(pkg).removeRecursively();

    auto w = run(listPath + QStringLiteral(" \\COPY"));
    EXPECT_EQ(w->UpdMode, 3);
    EXPECT_EQ(w->SrcDir, src + QLatin1Char('/'));
    EXPECT_EQ(w->btn()->text(), QStringLiteral("Copy"));
    EXPECT_TRUE(w->ListLines().contains(QStringLiteral("COPY bin\\x.dll > bin\\x.dll"))) << "collect mode shows the commands";
    w->btn_Click();
    EXPECT_EQ(readFile(pkg + QStringLiteral("bin/x.dll")), QByteArray("x"));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/bin/x.dll"))) << "the source stays";
    // An absolute destination loses its first folder, as a drive would.
    const QString tail = abs.mid(abs.indexOf(QLatin1Char('/'), 2) + 1);
    EXPECT_EQ(readFile(pkg + tail), QByteArray("y"));
    // The list itself is copied into the package unchanged.
    EXPECT_EQ(readFile(pkg + QStringLiteral("Dravo.lst")), readFile(listPath));
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("DRAVO files copied successully into directory:")));
    // Collect mode does not start the main program.
    EXPECT_TRUE(started.isEmpty());
}

// Runs the built Vazi binary with /check; TALVO_HOME points it at a fresh home, and the offscreen
// platform lets it run without a display.
TEST(VaziProgram, CheckRunCleansTheListsAndEnds)
{
    // The program itself, as the file manager starts it; its message box is answered at once offscreen.
    const QString home = testsupport::freshFolder(QStringLiteral("home"));
    const QString gone = home + QStringLiteral("/gone");
    // LastDirs.txt lists home, which exists, and gone, which was never made; CRLF ends each entry.
    writeFile(home + QStringLiteral("/LastDirs.txt"), (home + QStringLiteral("\r\n") + gone + QStringLiteral("\r\n")).toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVO_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(testsupport::binFolder() + QStringLiteral("/Vazi"), {QStringLiteral("/check")});
    // Allows up to 60 seconds, so a hang fails the test instead of blocking it.
    ASSERT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    // Only the folder that exists is kept.
    EXPECT_EQ(QString::fromUtf8(readFile(home + QStringLiteral("/LastDirs.txt"))), home + QStringLiteral("\r\n"));
    // LastDirs.txt_ is expected to hold the same cleaned text.
    EXPECT_EQ(readFile(home + QStringLiteral("/LastDirs.txt_")), readFile(home + QStringLiteral("/LastDirs.txt")));
}
