/*
 * Checks the platform layer's system helpers through their public calls: how a command line splits
 * into arguments, how programs are found, started, waited on, listed and ended, and how settings,
 * the clipboard, the volume serial, shell opening, trash, file properties, PDF printing, the
 * runtime folder and private temp files behave. Each test works in its own folder from
 * freshFolder, so files from one test never meet another's. Environment variables such as OUT,
 * TALVO_WINDOW_STYLE, TALVO_EDITOR, XDG_DATA_HOME, TMPDIR and XDG_RUNTIME_DIR are set for one
 * check and then unset or restored. Outward effects are caught rather than performed: UrlCatcher
 * records URLs that would be opened, and modal::ScopedScript answers forms in place of a user.
 */
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Printer.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/system/RuntimeFolder.h"
#include "platform/system/Shell.h"
#include "platform/system/TempFiles.h"
#include "platform/system/Volume.h"
#include "tests/support/TestHome.h"
#include "tests/support/UrlCatcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace sys;
using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

// Each case pairs a raw command line with the argument list it must give. For example, "prog a\"b
// c\"d" opens a quote inside a word, keeps the space inside it and closes it, so the second
// argument is "ab cd". Shell characters such as ;, $( ), backticks and | come out as plain text.
TEST(CommandLine, SplitsByTheWindowsRules)
{
    // The input is a Latin-1 C string; an empty or all-blank input must give an empty list.
    const struct {
        const char *in;
        QStringList want;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog   a\t b  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" /Tips", {"C:\\Program Files\\x.exe", "/Tips"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},   // 3 backslashes + quote: one backslash, a quote
        {"prog \"a\\\\\" b", {"prog", "a\\", "b"}}, // 2 backslashes + quote: one backslash, quote ends
        {"prog a\\b\\\\c", {"prog", "a\\b\\\\c"}},  // backslashes not before a quote stay
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"prog \"unclosed arg", {"prog", "unclosed arg"}},
        {"prog; rm -rf / $(x) `y` | z", {"prog;", "rm", "-rf", "/", "$(x)", "`y`", "|", "z"}},
        {"", {}},
        {"   ", {}},
    };
    // Each failure prints the input that caused it.
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromLatin1(c.in)), c.want) << c.in;
}

TEST(Process, ResolvesProgramsTheWayTheSystemNamesThem)
{
    const QString bin = ProgramFolder::binPath();
    // The tool must already be built into the binaries' folder; without it the remaining checks
    // would be meaningless, so the test stops here.
    ASSERT_TRUE(QFileInfo(bin + "/automate").isExecutable()) << "build the automate tool first";
    // A ".exe" suffix is dropped and case is ignored, so both spellings resolve to bin/automate.
    EXPECT_EQ(ResolveProgram(QStringLiteral("automate.exe")), bin + "/automate");
    EXPECT_EQ(ResolveProgram(QStringLiteral("AUTOMATE.EXE")), bin + "/automate");
    // The data tree of the tests has no binaries: a program-folder path falls back to the binaries' folder.
    EXPECT_EQ(ResolveProgram(ProgramFolder::path() + QStringLiteral("\\automate.exe")), bin + "/automate");
    // A name found neither there nor in the program folder is looked up on the PATH, the same way
    // QStandardPaths::findExecutable does it.
    EXPECT_EQ(ResolveProgram(QStringLiteral("sh")), QStandardPaths::findExecutable(QStringLiteral("sh")));
    // Unknown and empty names both give an empty string rather than a guess.
    EXPECT_EQ(ResolveProgram(QStringLiteral("no-such-program-xyz")), QString());
    EXPECT_EQ(ResolveProgram(QString()), QString());
}

TEST(Process, StartAndWaitGivesTheExitCodeAndPassesArgumentsVerbatim)
{
    const QString dir = freshFolder(QStringLiteral("proc"));
    // The script writes each argument on its own line into $OUT, then the window style it was
    // handed, and exits with 7 so that the exit code is distinct from success.
    const QString script = writeFile(dir + "/args.sh",
                                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$OUT\"\necho \"$TALVO_WINDOW_STYLE\" >> \"$OUT\"\n"
                                     "exit 7\n");
    // Without the owner's execute bit the script could not be started at all.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString out = dir + "/out.txt";
    // The output path reaches the script through the environment and is unset right after, so
    // later tests do not see it.
    qputenv("OUT", out.toLocal8Bit());
    // The quoted script path and "a b" stay whole, while "$(touch", "<dir>/pwned)" and ";x" arrive
    // as separate literal arguments. vbMinimizedFocus is passed on as the value 2, which is the
    // last line the script writes.
    const RunResult r = StartAndWait(QStringLiteral("\"%1\" \"a b\" $(touch %2/pwned) ;x").arg(script, dir), vbMinimizedFocus);
    qunsetenv("OUT");
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(QString::fromLocal8Bit(readFile(out)), QStringLiteral("a b\n$(touch\n%1/pwned)\n;x\n2\n").arg(dir));
    // The missing file shows that the $( ) text was handed over as an argument and never run.
    EXPECT_FALSE(QFileInfo::exists(dir + "/pwned"));

    // A program that cannot be found reports that it did not start and fills in the error text.
    const RunResult missing = StartAndWait(QStringLiteral("no-such-program-xyz arg"));
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());
    // The quoted "exit 0" stays a single argument for sh -c.
    const RunResult zero = StartAndWait(QStringLiteral("sh -c \"exit 0\""));
    EXPECT_TRUE(zero.finished);
    EXPECT_EQ(zero.exitCode, 0);
}

TEST(Process, TimedOutWaitLeavesTheProgramRunning)
{
    // A 100 ms wait on a 30-second sleep returns with finished false, yet the pid is still
    // reported.
    const RunResult r = StartAndWait(QStringLiteral("sleep"), {QStringLiteral("30")}, vbHide, 100);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    const qint64 pid = r.pid;
    ASSERT_TRUE(ProcessExists(pid));
    // Ends the sleep left running, waiting up to 500 ms, and confirms it is gone.
    EXPECT_TRUE(EndProcess(pid, 500));
    EXPECT_FALSE(ProcessExists(pid));
}

TEST(Process, StartListAndEnd)
{
    QString err;
    // A successful start returns a pid above zero; a failed one returns 0 and fills in err.
    const qint64 pid = StartProgram(QStringLiteral("sleep 30"), vbNormalFocus, &err);
    ASSERT_GT(pid, 0) << err.toStdString();
    EXPECT_TRUE(ProcessExists(pid));
    bool listed = false;
    // The started process is found by its pid; argument index 0 is the program and index 1 is the
    // first real argument.
    for (const ProcessInfo &p : ListProcesses())
        if (p.pid == pid) {
            listed = true;
            EXPECT_EQ(p.name, QStringLiteral("sleep"));
            EXPECT_EQ(p.arguments.value(1), QStringLiteral("30"));
        }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(EndProcess(pid, 1000, &err)) << err.toStdString();
    EXPECT_FALSE(ProcessExists(pid));
    // Ending a process that is already gone still counts as success.
    EXPECT_TRUE(EndProcess(pid)); // already gone

    // The error for a program that cannot be found names the program.
    EXPECT_EQ(StartProgram(QStringLiteral("no-such-program-xyz"), vbNormalFocus, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("no-such-program-xyz")));

    // Ids that would signal process groups, the init process and this process itself are refused.
    for (qint64 bad : {qint64(0), qint64(-1), qint64(1), qint64(::getpid())}) {
        // err is cleared on each round, so the check that follows sees only this id's refusal.
        err.clear();
        EXPECT_FALSE(EndProcess(bad, 0, &err)) << bad;
        EXPECT_FALSE(err.isEmpty());
    }
}

TEST(Process, WindowStyleReachesTheProgramOnce)
{
    // This imitates a parent process that handed down style 3.
    qputenv("TALVO_WINDOW_STYLE", "3");
    EXPECT_EQ(StartupWindowStyle(), 3);
    EXPECT_FALSE(qEnvironmentVariableIsSet("TALVO_WINDOW_STYLE")); // not inherited further
    // The variable is gone after the first read, yet the same 3 comes back, so the first value is
    // kept for the rest of the run.
    EXPECT_EQ(StartupWindowStyle(), 3);

    // The same widget goes through each style in turn; every call must replace the previous state,
    // and vbHide ends with it hidden.
    QWidget w;
    ApplyWindowStyle(&w, vbMinimizedFocus);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    ApplyWindowStyle(&w, vbMaximizedFocus);
    EXPECT_TRUE(w.isMaximized());
    ApplyWindowStyle(&w, vbNormalFocus);
    EXPECT_FALSE(w.isMaximized() || w.isMinimized());
    ApplyWindowStyle(&w, vbHide);
    EXPECT_FALSE(w.isVisible());
}

// Settings are addressed by program, section and key, all compared without regard to case.
TEST(Registry, RoundTripCaseInsensitiveAndDelete)
{
    // A key that is missing gives back the default passed in, here "d".
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Left"), QStringLiteral("d")),
              QStringLiteral("d"));
    SaveSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Left"), QStringLiteral("120"));
    SaveSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Path"), QStringLiteral("C:\\a/b"));
    SaveSetting(QStringLiteral("Talvo"), QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Left")), QStringLiteral("120"));
    EXPECT_EQ(GetSetting(QStringLiteral("TALVO"), QStringLiteral("setting"), QStringLiteral("LEFT")), QStringLiteral("120"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Path")), QStringLiteral("C:\\a/b"));
    // A key saved in another case replaces the value instead of adding a second key.
    SaveSetting(QStringLiteral("talvo"), QStringLiteral("SETTING"), QStringLiteral("left"), QStringLiteral("130"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Left")), QStringLiteral("130"));
    // Names with separators stay one name.
    SaveSetting(QStringLiteral("Talvo"), QStringLiteral("A/B"), QStringLiteral("k\\1"), QStringLiteral("x"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("A/B"), QStringLiteral("k\\1")), QStringLiteral("x"));
    // "A/B" with "k\1" is not the same as "A" with "B/k\1": separators never split a name into
    // levels.
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("A"), QStringLiteral("B/k\\1")), QString());

    // The key is deleted despite the case differing, and the other keys in its section stay.
    DeleteSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("LEFT"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Left")), QString());
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Path")), QStringLiteral("C:\\a/b"));
    // Deleting a section removes all its keys but leaves the other sections alone.
    DeleteSetting(QStringLiteral("Talvo"), QStringLiteral("setting"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Path")), QString());
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Other"), QStringLiteral("K")), QStringLiteral("v"));
    // Deleting by program name alone removes everything saved under it.
    DeleteSetting(QStringLiteral("TALVO"));
    EXPECT_EQ(GetSetting(QStringLiteral("Talvo"), QStringLiteral("Other"), QStringLiteral("K")), QString());
    DeleteSetting(QStringLiteral("Nothing"), QStringLiteral("There"), QStringLiteral("At all")); // no error
}

TEST(Clipboard, TextAndFileLists)
{
    // One name has a space and one is non-ASCII, so file lists must carry both intact.
    const QString dir = freshFolder(QStringLiteral("clip"));
    const QString a = writeFile(dir + "/a b.txt", "a");
    const QString b = writeFile(dir + "/ж.txt", "b");
    // Text set through this module keeps its CR LF unchanged.
    SetClipboardText(QStringLiteral("hello\r\nworld"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(ClipboardText(), QStringLiteral("hello\r\nworld"));
    // Another program's bare line feeds read as CR LF; a lone CR stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc\rd\n"));
    // Traced: "a\n" becomes "a\r\n", "b\r\n" stays, "c\rd" keeps its lone CR, and the trailing
    // "\n" becomes "\r\n".
    EXPECT_EQ(ClipboardText(), QStringLiteral("a\r\nb\r\nc\rd\r\n"));
    EXPECT_FALSE(ClipboardHasFiles());
    EXPECT_TRUE(ClipboardFiles().isEmpty());

    // The empty entry is dropped; only a and b come back, in the order given.
    SetClipboardFiles({a, b, QString()});
    EXPECT_TRUE(ClipboardHasFiles());
    EXPECT_EQ(ClipboardFiles(), (QStringList{a, b}));

    // Clearing removes both the file list and the text.
    ClearClipboard();
    EXPECT_FALSE(ClipboardHasFiles());
    EXPECT_EQ(ClipboardText(), QString());
}

TEST(Volume, SerialIsStableAndNotZero)
{
    // The serial must be non-zero, the same on every call, and the same as the one the root volume
    // info reports.
    const quint32 s = VolumeSerial();
    EXPECT_NE(s, 0u);
    EXPECT_EQ(VolumeSerial(), s);
    const VolumeInfo v = RootVolumeInfo();
    EXPECT_EQ(v.serial, s);
    EXPECT_FALSE(v.fileSystem.isEmpty());
}

TEST(Shell, OpensFilesAndLinks)
{
    // Only the listed schemes are caught, and each request is recorded in order, so nothing real
    // opens.
    testsupport::UrlCatcher catcher{"file", "http", "https", "mailto"};
    const QString dir = freshFolder(QStringLiteral("shell"));
    writeFile(dir + "/Doc.txt", "x");
    QString err;
    // A backslash separator and a different case still find Doc.txt; the catcher shows the file's
    // real name.
    EXPECT_TRUE(ShellOpen(dir + "\\doc.TXT", &err)) << err.toStdString();
    EXPECT_TRUE(ShellOpen(QStringLiteral("https://example.org/a?b=1")));
    EXPECT_TRUE(ShellOpen(QStringLiteral("www.example.org")));
    EXPECT_TRUE(ShellOpen(QStringLiteral("mailto:someone@example.org")));
    // A missing file fails before anything is opened and err names it; an empty path fails too,
    // which is why exactly four URLs are recorded.
    EXPECT_FALSE(ShellOpen(dir + "/missing.txt", &err));
    EXPECT_TRUE(err.contains(QStringLiteral("missing.txt")));
    EXPECT_FALSE(ShellOpen(QString()));
    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls.at(0), QUrl::fromLocalFile(dir + "/Doc.txt"));
    EXPECT_EQ(catcher.urls.at(1), QUrl(QStringLiteral("https://example.org/a?b=1")));
    EXPECT_EQ(catcher.urls.at(2), QUrl(QStringLiteral("http://www.example.org")));
    EXPECT_EQ(catcher.urls.at(3).scheme(), QStringLiteral("mailto"));
}

TEST(Shell, TextEditorRefusesWhatIsNoFile)
{
    const QString dir = freshFolder(QStringLiteral("editor"));
    // /bin/true stands in for the editor, so a start succeeds and exits at once.
    qputenv("TALVO_EDITOR", "/bin/true");
    QString err;
    // The path with ";" and spaces is refused because no such file exists, and the message quotes
    // the path as it was given.
    EXPECT_FALSE(OpenInTextEditor(dir + "/missing; rm -rf x.kvz", &err));
    EXPECT_TRUE(err.contains(QStringLiteral("missing; rm -rf x.kvz")));
    EXPECT_FALSE(OpenInTextEditor(dir, &err)) << "a folder is no script";
    EXPECT_FALSE(OpenInTextEditor(QString(), &err));
    // A name with quotes and a space opens once the file really exists.
    writeFile(dir + "/a \"b\".kvz", "x");
    EXPECT_TRUE(OpenInTextEditor(dir + "/a \"b\".kvz", &err)) << err.toStdString();
    qunsetenv("TALVO_EDITOR");
}

TEST(Shell, MoveToTrash)
{
    // The trash goes into a fresh data folder, and XDG_DATA_HOME is restored straight after the
    // call, before any assertion can stop the test.
    const QString data = freshFolder(QStringLiteral("xdgdata"));
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    const QString dir = freshFolder(QStringLiteral("trash"));
    const QString f = writeFile(dir + "/gone.txt", "bye");
    QString err;
    const bool moved = MoveToTrash(f, &err);
    qputenv("XDG_DATA_HOME", savedData);
    ASSERT_TRUE(moved) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f));
    // The file turns up with the same name and content under Trash/files.
    EXPECT_EQ(readFile(data + "/Trash/files/gone.txt"), "bye");
    EXPECT_FALSE(MoveToTrash(dir + "/none.txt", &err));
    EXPECT_TRUE(err.contains(QStringLiteral("none.txt")));
}

TEST(Shell, FilePropertiesGoThroughTheModalSeam)
{
    // Forms are answered by the script: onForm collects every named label's text and returns
    // Accepted without waiting for a user.
    modal::ScopedScript script;
    const QString dir = freshFolder(QStringLiteral("props"));
    const QString f = writeFile(dir + "/Report.txt", QByteArray(1234, 'x'));
    // Owner read only, so the attributes label must say Read-only.
    QFile::setPermissions(f, QFileDevice::ReadOwner);
    QMap<QString, QString> seen;
    script->onForm = [&](QWidget *form) {
        for (QLabel *l : form->findChildren<QLabel *>())
            if (!l->objectName().isEmpty())
                seen[l->objectName()] = l->text();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(ShowFileProperties(f));
    ASSERT_EQ(script->count(QStringLiteral("Form")), 1);
    EXPECT_EQ(script->records.back().title, QStringLiteral("Report.txt Properties"));
    EXPECT_EQ(seen.value("lblName"), QStringLiteral("Report.txt"));
    EXPECT_EQ(seen.value("lblLocation"), dir);
    EXPECT_TRUE(seen.value("lblSize").contains(QStringLiteral("bytes")));
    // Once every non-digit is removed from the size text, exactly "1234" must be left, whatever
    // grouping it was shown with.
    EXPECT_TRUE(seen.value("lblSize").remove(QRegularExpression(QStringLiteral("\\D"))) == QStringLiteral("1234"));
    EXPECT_TRUE(seen.value("lblAttributes").contains(QStringLiteral("Read-only")));
    EXPECT_FALSE(seen.value("lblModified").isEmpty());
    // A missing file returns false without showing a form, so the form count stays at 1.
    EXPECT_FALSE(ShowFileProperties(dir + "/none.txt"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
}

TEST(Printer, WithoutAPrinterPrintsToAPdfFile)
{
    // The PDF route is only tested where no printer is installed.
    if (Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed here";
    const QString dir = freshFolder(QStringLiteral("pdf"));
    // PDFs are written into the fresh folder; the setting is emptied again at the end of the test.
    Printer::SetPdfFolder(dir);
    {
        Printer p;
        EXPECT_TRUE(p.ToPdf());
        QString path;
        // Ending a job in which nothing was printed succeeds but makes no file and gives an empty
        // path.
        EXPECT_TRUE(p.EndDoc(&path)); // nothing printed: no file
        EXPECT_EQ(path, QString());
        EXPECT_TRUE(QDir(dir).isEmpty());

        p.SetDocumentName(QStringLiteral("Code: a/b"));
        p.SetFontSize(10);
        const double h = p.TextHeight();
        EXPECT_GT(h, 150); // a 10-point line is about 240 twips
        EXPECT_LT(h, 400);
        // The page is more than 10000 twips tall.
        EXPECT_GT(p.ScaleHeight(), 10000);
        p.CurrentX = 400;
        // With false the line stays open: CurrentX moves on by the width of "first".
        p.Print(QStringLiteral("first"), false);
        EXPECT_NEAR(p.CurrentX, 400 + p.TextWidth(QStringLiteral("first")), 1);
        // The default call ends the line, so CurrentX goes back to 0 and CurrentY grows by one
        // line height h.
        p.Print(QStringLiteral(" line"));
        EXPECT_EQ(p.CurrentX, 0);
        EXPECT_NEAR(p.CurrentY, h, 1);
        // The CR LF inside the text also breaks the line: two more lines take CurrentY from h to
        // 3h.
        p.Print(QStringLiteral("a\r\nb"));
        EXPECT_NEAR(p.CurrentY, 3 * h, 1);
        // Drawing a line leaves CurrentX at its end point, 10400.
        p.Line(400, p.CurrentY, 10400, p.CurrentY);
        EXPECT_EQ(p.CurrentX, 10400);
        p.NewPage();
        EXPECT_EQ(p.CurrentY, 0);
        p.Print(QStringLiteral("page 2"));
        QString err;
        ASSERT_TRUE(p.EndDoc(&path, &err)) << err.toStdString();
        // The document name "Code: a/b" becomes the file prefix "Code_ a_b ", with the colon and
        // the slash replaced and more text following before ".pdf".
        EXPECT_TRUE(path.startsWith(dir + QStringLiteral("/Code_ a_b ")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
        const QByteArray pdf = readFile(path);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // "/Type /Page" also matches inside "/Type /Pages", so subtracting the two counts gives
        // the pages: 2.
        EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
        EXPECT_FALSE(p.JobOpen());

        // A dropped job leaves no file.
        p.Print(QStringLiteral("draft"));
        // Printing after EndDoc opens a new job.
        EXPECT_TRUE(p.JobOpen());
        // The dropped job leaves the folder holding only the earlier PDF.
        p.KillDoc();
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);
    }
    Printer::SetPdfFolder(QString());
}

// Without a session's runtime folder one of this user's, private, is made and named; a name that another owner
// holds, or a link, is not taken.
TEST(RuntimeFolder, MadePrivateWhenMissingAndRefusedWhenNotOurs)
{
    // TMPDIR and XDG_RUNTIME_DIR are saved here and put back at the end of the test.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = testsupport::freshFolder(QStringLiteral("rt"));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    // With no session folder, the fallback is TMPDIR/runtime-<uid>.
    const QString expected = tmp + QStringLiteral("/runtime-") + QString::number(::getuid());

    qunsetenv("XDG_RUNTIME_DIR");
    // The folder is made beforehand and left readable and enterable by others, to check that it
    // gets narrowed.
    ASSERT_TRUE(QDir().mkpath(expected));
    QFile::setPermissions(expected, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The path is returned and exported as XDG_RUNTIME_DIR.
    EXPECT_EQ(sys::PrepareRuntimeFolder(), expected);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected);
    const QFileDevice::Permissions perms = QFileInfo(expected).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    EXPECT_TRUE((perms & QFileDevice::ReadOwner) && (perms & QFileDevice::WriteOwner) && (perms & QFileDevice::ExeOwner));
    // Already set: kept as it is.
    EXPECT_EQ(sys::PrepareRuntimeFolder(), expected);

    // A link in its place is not followed.
    qunsetenv("XDG_RUNTIME_DIR");
    // The folder is replaced by a link to tmp: the result must be empty, and the variable must
    // stay unset.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    ASSERT_TRUE(QFile::link(tmp, expected));
    EXPECT_EQ(sys::PrepareRuntimeFolder(), QString());
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));

    // An empty saved value is taken as "was unset".
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(TempFiles, EachTextGetsAFileOfItsOwnThatOnlyItsOwnerReads)
{
    const QString folder = freshFolder(QStringLiteral("privtmp"));
    // Both calls use the same template; the XXXXXX part is filled in differently each time, and
    // the prefix and ".txt" suffix stay.
    const QString a = WritePrivateTempFile(folder, QStringLiteral("tmp_1XXXXXX.txt"), QStringLiteral("one\ntwo"));
    const QString b = WritePrivateTempFile(folder, QStringLiteral("tmp_1XXXXXX.txt"), QStringLiteral("three"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("tmp_1")));
    // Line feeds are written as CR LF.
    EXPECT_EQ(readFile(a), QByteArray("one\r\ntwo"));
    // With the owner's read and write bits masked out nothing is left: no group, other or execute
    // bits.
    EXPECT_EQ(QFile::permissions(a) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                        | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    // a folder that takes no files: no path, nothing left behind
    if (::geteuid() != 0) {
        // Root ignores folder permissions, so this check runs only for other users.
        const QString locked = freshFolder(QStringLiteral("privtmp_ro"));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(WritePrivateTempFile(locked, QStringLiteral("xXXXXXX"), QStringLiteral("t")), QString());
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
    }
    // A folder that does not exist gives an empty path; it is not created.
    EXPECT_EQ(WritePrivateTempFile(folder + QStringLiteral("/missing/deeper"), QStringLiteral("xXXXXXX"), QStringLiteral("t")),
              QString());
}
