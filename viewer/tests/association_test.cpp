// Show files associated with the viewer per user: entry, MIME type and default in temporary XDG folders.
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/player/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace FA = viewer::FileAssociation;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Points every XDG variable at a fresh folder so nothing of the machine's own setup is read or written.
struct XdgRig {
    QString root = testsupport::freshFolder(QStringLiteral("xdg"));
    QString data = root + QStringLiteral("/data home");
    QString config = root + QStringLiteral("/config");
    QString sysData = root + QStringLiteral("/sysdata");
    QString sysConfig = root + QStringLiteral("/sysconfig");
    // Each rig's constructor overwrites the process-wide XDG variables, so the rig built last is
    // the one the association code sees. The menu-command test relies on this when it builds a
    // second rig inside the first.
    XdgRig()
    {
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_DATA_DIRS", sysData.toUtf8());
        qputenv("XDG_CONFIG_DIRS", sysConfig.toUtf8());
        // An empty desktop name leaves the plain mimeapps.list files as the only lists the lookups
        // can pick by desktop name.
        qputenv("XDG_CURRENT_DESKTOP", "");
    }
};

TEST(Association, ExecArgumentsQuoteAndReadBack)
{
    // Each case pairs a path with the Exec argument expected for it. A path with a space or a
    // special character is quoted. Inside the quotes, a quote, a dollar sign or a backslash gets a
    // backslash, and the whole value is escaped again as a string, which doubles every backslash.
    // Example: a"b becomes a\"b, then a\\"b. A percent sign is doubled instead.
    const struct { const char *program; const char *exec; } cases[] = {
        {"/opt/nelgar/Nelgar", "/opt/nelgar/Nelgar"},
        {"/opt/My Apps/Nelgar", "\"/opt/My Apps/Nelgar\""},
        {"/opt/a\"b/Nelgar", "\"/opt/a\\\\\"b/Nelgar\""},
        {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\""},
        {"/opt/100%/x", "\"/opt/100%%/x\""},
        {"/opt/a\\b/x", "\"/opt/a\\\\\\\\b/x\""},
        {"/opt/Программы 🎞/Nelgar", "\"/opt/Программы 🎞/Nelgar\""},
    };
    // Each case is checked both ways: the quoted form, and that ExecProgram strips the quoting and
    // the trailing %f to give back the original path.
    for (const auto &c : cases) {
        const QString program = QString::fromUtf8(c.program);
        EXPECT_EQ(FA::QuoteExecArgument(program), QString::fromUtf8(c.exec)) << c.program;
        EXPECT_EQ(FA::ExecProgram(FA::QuoteExecArgument(program) + QStringLiteral(" %f")), program) << c.program;
    }
    // Only the first word counts once leading spaces are trimmed, and later arguments are dropped;
    // an empty Exec gives an empty program.
    EXPECT_EQ(FA::ExecProgram(QStringLiteral("  viewer --x %U")), QStringLiteral("viewer"));
    EXPECT_EQ(FA::ExecProgram(QString()), QString());
    EXPECT_TRUE(FA::DesktopEntryText(QStringLiteral("/opt/My Apps/Nelgar"))
                    .contains(QStringLiteral("\nExec=\"/opt/My Apps/Nelgar\" %f\n")));
}

TEST(Association, DefaultIsSetAndOtherLinesKept)
{
    // The expected texts spell out the type and id literally, so they match only while MimeType
    // and DesktopId return exactly those strings.
    const QString type = FA::MimeType(), id = FA::DesktopId();
    // The cases cover four situations. With no Default Applications section, one is appended after
    // a blank line. An existing section gets the line at its end, before the next section. An
    // existing default for the type is replaced in place. An entry under Added Associations is not
    // a default, so it stays and a new section is added.
    const struct { const char *before; const char *after; } cases[] = {
        {"", "[Default Applications]\napplication/x-nelgar-show=nelgar-show.desktop;\n"},
        {"[Added Associations]\ntext/plain=ed.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n"
         "application/x-nelgar-show=nelgar-show.desktop;\n"},
        {"[Default Applications]\ntext/plain=ed.desktop;\n\n[Added Associations]\nimage/png=v.desktop;\n",
         "[Default Applications]\ntext/plain=ed.desktop;\napplication/x-nelgar-show=nelgar-show.desktop;\n\n"
         "[Added Associations]\nimage/png=v.desktop;\n"},
        {"[Default Applications]\napplication/x-nelgar-show=other.desktop;\ntext/plain=ed.desktop;\n",
         "[Default Applications]\napplication/x-nelgar-show=nelgar-show.desktop;\ntext/plain=ed.desktop;\n"},
        {"[Added Associations]\napplication/x-nelgar-show=other.desktop;\n",
         "[Added Associations]\napplication/x-nelgar-show=other.desktop;\n\n[Default Applications]\n"
         "application/x-nelgar-show=nelgar-show.desktop;\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FA::WithDefault(QString::fromUtf8(c.before), type, id), QString::fromUtf8(c.after)) << c.before;
}

TEST(Association, AssignWritesEntryTypeAndDefaultAndTheProbeReadsIt)
{
    XdgRig rig;
    const QString program = rig.root + QStringLiteral("/My Apps/Nelgar");
    // The program's folder name holds a space, so the written Exec line must come out quoted.
    writeFile(program, "#!/bin/sh\n");
    EXPECT_TRUE(FA::ProbeDefault().desktopId.isEmpty());

    // A list with an unrelated default is already present, to check that Assign merges into it
    // rather than replacing it.
    writeFile(rig.config + QStringLiteral("/mimeapps.list"), "[Default Applications]\ntext/plain=ed.desktop;\n");
    QString error;
    ASSERT_TRUE(FA::Assign(program, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    const QString entry = QString::fromUtf8(readFile(rig.data + QStringLiteral("/applications/nelgar-show.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1\" %f").arg(program))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-nelgar-show;")));
    EXPECT_TRUE(readFile(rig.data + QStringLiteral("/mime/packages/nelgar-show.xml")).contains("*.q7m"));
    // The globs2 cache exists only when update-mime-database ran, so this check is skipped where
    // that tool is not installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        EXPECT_TRUE(readFile(rig.data + QStringLiteral("/mime/globs2")).contains("application/x-nelgar-show:*.q7m"));
    const QByteArray list = readFile(rig.config + QStringLiteral("/mimeapps.list"));
    EXPECT_TRUE(list.contains("text/plain=ed.desktop;"));
    EXPECT_TRUE(list.contains("application/x-nelgar-show=nelgar-show.desktop;"));

    // A second run finds the viewer already assigned.
    const FA::Probe probe = FA::ProbeDefault();
    EXPECT_EQ(probe.desktopId, FA::DesktopId());
    EXPECT_EQ(probe.program, program);
    // A trailing space on the compared path still counts as the same program.
    EXPECT_TRUE(FA::IsAssignedTo(probe, program + QStringLiteral(" ")));
    EXPECT_FALSE(FA::IsAssignedTo(probe, rig.root + QStringLiteral("/Other/Nelgar")));

    // The desktop's own tool names the entry too (it only reports programs that exist and run).
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // The xdg-mime check needs a second program that actually exists with the owner's execute bit,
    // and a second Assign that points the entry at it.
    if (!xdgMime.isEmpty()) {
        const QString runnable = rig.root + QStringLiteral("/bin/Nelgar");
        writeFile(runnable, "#!/bin/sh\n");
        QFile::setPermissions(runnable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(FA::Assign(runnable, &error)) << error.toStdString();
        QProcess p;
        p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), FA::MimeType()});
        // Allows the external tool up to 30 seconds to finish.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), FA::DesktopId());
    }
}

TEST(Association, ProbeNamesAnotherProgramFromTheSystemList)
{
    XdgRig rig;
    writeFile(rig.sysData + QStringLiteral("/applications/other.desktop"),
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other-viewer %f\n");
    // missing.desktop comes first but has no entry file. The probe is expected to pass over it to
    // other.desktop and read that entry's Exec program.
    writeFile(rig.sysConfig + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\napplication/x-nelgar-show=missing.desktop;other.desktop;\n");
    FA::Probe probe = FA::ProbeDefault();
    EXPECT_EQ(probe.desktopId, QStringLiteral("other.desktop"));
    EXPECT_EQ(probe.program, QStringLiteral("/usr/bin/other-viewer"));
    EXPECT_FALSE(FA::IsAssignedTo(probe, QStringLiteral("/opt/Nelgar")));

    // The user's own list wins over the system's.
    const QString program = rig.root + QStringLiteral("/Nelgar");
    QString error;
    // Assign writes the user's list, which must take priority over the system list written above.
    ASSERT_TRUE(FA::Assign(program, &error)) << error.toStdString();
    probe = FA::ProbeDefault();
    EXPECT_EQ(probe.program, program);
}

TEST(Association, BlockedStepsFailWithTheirReason)
{
    // Something in the way of each step (works for every user, root included).
    const struct { const char *blocker; bool isFile; const char *named; } cases[] = {
        {"/data home", true, "data home"},
        {"/data home/applications/nelgar-show.desktop", false, "nelgar-show.desktop"},
        {"/data home/mime/packages", true, "packages"},
        {"/config", true, "config"},
        {"/config/mimeapps.list", false, "mimeapps.list"},
    };
    // Each case gets a fresh rig, so only one step is blocked at a time.
    for (const auto &c : cases) {
        XdgRig rig;
        const QString blocker = rig.root + QString::fromUtf8(c.blocker);
        // A plain file stands where a folder is needed. Otherwise a non-empty folder stands where
        // a file is needed; the sub entry keeps it from being removed as an empty folder.
        if (c.isFile)
            writeFile(blocker, "x");
        else
            ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/sub")));
        QString error;
        EXPECT_FALSE(FA::Assign(rig.root + QStringLiteral("/Nelgar"), &error)) << c.blocker;
        // The error must name the last part of the blocking path.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << c.blocker << ": " << error.toStdString();
        // A failed step must leave no default that a later probe could find.
        EXPECT_TRUE(FA::ProbeDefault().desktopId.isEmpty()) << c.blocker;
    }
}

TEST(Association, MenuCommandAsksReportsAndKeepsAnotherProgramOnCancel)
{
    XdgRig rig;
    const QString program = rig.root + QStringLiteral("/Nelgar");
    writeFile(rig.data + QStringLiteral("/applications/other.desktop"),
              "[Desktop Entry]\nType=Application\nExec=/usr/bin/other-viewer %f\n");
    writeFile(rig.config + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\napplication/x-nelgar-show=other.desktop;\n");
    {
        modal::ScopedScript script;
        // Answering Cancel to the overwrite question must keep the other program's default.
        script->msgBoxAnswers = {modal::vbCancel};
        EXPECT_FALSE(FA::AssignShowFiles(program));
        ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
        EXPECT_EQ(script->lastPrompt(), QStringLiteral("/usr/bin/other-viewer\r\nalready assigned to <Q7M>.\r\n\r\n"
                                                       "Do you really want to assign new Executable ?"));
        EXPECT_EQ(FA::ProbeDefault().desktopId, QStringLiteral("other.desktop"));
    }
    {
        modal::ScopedScript script;
        // Two answers: one for the overwrite question and one for the success message.
        script->msgBoxAnswers = {modal::vbOK, modal::vbOK};
        EXPECT_TRUE(FA::AssignShowFiles(program));
        EXPECT_EQ(script->lastPrompt(), QStringLiteral("Nelgar associated with <.Q7M> successfully."));
    }
    {
        modal::ScopedScript script;
        // With no scripted answers, only one message may come: the program is already assigned, so
        // nothing is asked.
        EXPECT_FALSE(FA::AssignShowFiles(program));
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
        EXPECT_EQ(script->lastPrompt(), program + QStringLiteral("\r\nalready assigned to <Q7M>."));
    }
    {
        XdgRig blocked;
        // The nested rig points every XDG variable at a new root whose data home is a plain file,
        // so the assignment cannot succeed.
        writeFile(blocked.data, "x");
        modal::ScopedScript script;
        EXPECT_FALSE(FA::AssignShowFiles(program));
        EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Nelgar could not be associated")));
        EXPECT_FALSE(script->lastPrompt().contains(QStringLiteral("successfully")));
    }
}

TEST(Association, ReadOnlyFolderFailsWithItsReason)
{
    // The super-user is not bound by permission bits, so the read-only folders would not block
    // anything.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    XdgRig rig;
    ASSERT_TRUE(QDir().mkpath(rig.data));
    // With read and search rights only, nothing can be created in the data home, so the first step
    // fails.
    QFile::setPermissions(rig.data, QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(FA::Assign(rig.root + QStringLiteral("/Nelgar"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("data home"))) << error.toStdString();
    // The default step comes after the data steps, so an early failure leaves no mimeapps.list
    // behind.
    EXPECT_FALSE(QFile::exists(rig.config + QStringLiteral("/mimeapps.list")));
    // Write rights are restored so that the second half can write the entry and the type, and the
    // folder can be cleaned up later.
    QFile::setPermissions(rig.data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A read-only configuration folder: entry and type are written, the default is not, and it says why.
    ASSERT_TRUE(QDir().mkpath(rig.config));
    writeFile(rig.config + QStringLiteral("/mimeapps.list"), "[Default Applications]\n");
    // The list file exists but its folder is read-only, so the list cannot be written; the error
    // must name mimeapps.list.
    QFile::setPermissions(rig.config, QFile::ReadOwner | QFile::ExeOwner);
    error.clear();
    EXPECT_FALSE(FA::Assign(rig.root + QStringLiteral("/Nelgar"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mimeapps.list"))) << error.toStdString();
    // The list still holds only an empty Default Applications section, so the probe finds no
    // default.
    EXPECT_TRUE(FA::ProbeDefault().desktopId.isEmpty());
    QFile::setPermissions(rig.config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
