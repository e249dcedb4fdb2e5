/*
 * Turns the runner's typed text into decisions: the mode digit and command, a CD folder, the
 * pattern the pane opens, the batch text, the attribute answer, an archive name and a style word.
 * WriteArchive builds a zip through libzip in a temporary file beside the target.
 * DefaultCommandEnv fills a CommandEnv with the real process start, desktop open, default-program
 * lookup, program resolution and terminal lookup. The anonymous-namespace helpers supply the first
 * and third of these.
 */
#include "workbench/files/FileCommandRunner.h"

#include "platform/system/Process.h"
#include "platform/system/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <zip.h>

Q_LOGGING_CATEGORY(lcFileRun, "talvo.files.run")

CommandText ParseCommandText(const QString &text)
{
    CommandText c;
    QString t = text;
    // Chr(1) can sit anywhere in the text; removing it first brings the mode digit to index 0.
    t.remove(QChar(1));
    // QChar::isDigit also accepts digits of other scripts, so the upper bound keeps the mode to
    // ASCII 0 to 9. Failing either test leaves mode -1.
    if (t.isEmpty() || !t.at(0).isDigit() || t.at(0).unicode() > '9')
        return c;
    c.mode = t.at(0).unicode() - '0';
    // The second character is skipped as a separator: "1 ls" gives mode 1 and command "ls".
    c.command = t.mid(2);
    // Mode 9 runs as mode 0 but marks that the answer goes back to the caller.
    if (c.mode == 9) {
        c.mode = 0;
        c.giveBack = true;
    }
    return c;
}

QString CdTarget(const QString &curDir, const QString &arg)
{
    QString path = arg.trimmed();
    // "~/src" gives the home folder followed by "/src".
    if (path.startsWith(QLatin1Char('~')))
        return QDir::homePath() + path.mid(1);
    if (path.startsWith(QLatin1Char('/')))
        return path;
    if (path == QLatin1String("..")) {
        // The trailing slash is dropped before looking for the parent's slash, except on "/"
        // itself. "/a/b/" becomes "/a/b", whose last slash is at 2, so the result is "/a/"; "/"
        // stays "/".
        QString dir = curDir;
        if (dir.endsWith(QLatin1Char('/')) && dir.size() > 1)
            dir.chop(1);
        const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
        // A curDir without any slash is returned unchanged.
        return slash >= 0 ? dir.left(slash + 1) : curDir;
    }
    // A relative name is appended as is, so curDir must end in "/": "/a/" and "sub" give "/a/sub".
    return curDir + path;
}

QString ShowPathSpec(const QString &path, bool modeOne)
{
    QString p = path;
    if (p.startsWith(QLatin1Char('~')))
        p = QDir::homePath() + p.mid(1);
    // A path ending in "/" is already a folder, so no file name is cut off, even in mode 1.
    if (p.endsWith(QLatin1Char('/')))
        return p + QStringLiteral("*.*");
    if (modeOne) {
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        const qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
        const QFileInfo fi(p);
        if ((dot > slash && slash >= 1) || (fi.isFile() && slash >= 0))
            p = p.left(qMax<qsizetype>(slash, 1));
    }
    // A cut to the root leaves "/", which needs only "*.*".
    if (p.endsWith(QLatin1Char('/')))
        return p + QStringLiteral("*.*");
    return p + QStringLiteral("/*.*");
}

bool IsDirCommand(const QString &command)
{
    // The prefix test ignores case; a ">" anywhere in the command counts as a redirection.
    return command.toUpper().startsWith(QLatin1String("DIR ")) && !command.contains(QLatin1Char('>'));
}

bool IsPictureCommand(const QString &command)
{
    // A substring search of the four uppercased characters in the joined list, so "x.jpg" passes
    // through ".JPG" and "photo.jpeg" through "JPEG".
    const QString last = command.right(4).toUpper();
    return last.size() == 4 && QStringLiteral(".PIC.ICO.BMP.JPG.GIF.CUR.JPEG").contains(last);
}

QString BatchScript(const QString &command)
{
    if (IsDirCommand(command))
        return QStringLiteral("ls -l\n\n");
    // The pause keeps the command's output visible until Enter is pressed.
    return command + QStringLiteral("\nprintf 'Press Enter to continue . . . '; read _\n");
}

AttributeAnswer ParseAttributeAnswer(const QString &answer)
{
    AttributeAnswer a;
    QString t = answer;
    // Chr(1) is removed as in ParseCommandText; fewer than two characters left give an invalid
    // answer.
    t.remove(QChar(1));
    if (t.size() < 2)
        return a;
    a.valid = true;
    // A leading "2" means the comments dialog, and the letter is not read.
    if (t.at(0) == QLatin1Char('2')) {
        a.comments = true;
        return a;
    }
    // Any first character other than "1" clears the bit. An unknown letter leaves bit 0 while
    // valid stays true.
    a.set = t.at(0) == QLatin1Char('1');
    switch (t.at(1).unicode()) {
    case 'A':
        a.bit = 32;
        break;
    case 'R':
        a.bit = 1;
        break;
    case 'H':
        a.bit = 2;
        break;
    case 'S':
        a.bit = 4;
        break;
    default:
        break;
    }
    return a;
}

QString ArchiveName(const QString &name, bool pathHasBlank)
{
    QString archive = name + QStringLiteral(".zip");
    // Only a dot after the first character counts: ".profile" becomes ".profile.zip", "report.txt"
    // becomes "report.zip".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        archive = name.left(dot + 1) + QStringLiteral("zip");
    if (pathHasBlank)
        archive.replace(QLatin1Char(' '), QLatin1Char('_'));
    return archive;
}

QString WriteArchive(const QString &archivePath, const QString &path)
{
    // Written beside the target and renamed into place, so a failure leaves no half archive.
    const QString temp = archivePath + QStringLiteral(".part");
    // ZIP_EXCL refuses an existing file, so a temp left by an earlier failed run is removed first.
    QFile::remove(temp);
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!z) {
        zip_error_t ze;
        // zip_open gives only an error code, turned into text through a zip_error_t.
        zip_error_init_with_code(&ze, err);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return why;
    }
    // Offset 0 and length -1 take the whole file. The entry is the bare file name in UTF-8 and
    // replaces an entry of that name.
    zip_source_t *src = zip_source_file(z, QFile::encodeName(path).constData(), 0, -1);
    const QByteArray entry = QFileInfo(path).fileName().toUtf8();
    if (!src || zip_file_add(z, entry.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(z));
        // libzip takes ownership of the source only when zip_file_add succeeds, so on failure it
        // is freed here.
        if (src)
            zip_source_free(src);
        zip_discard(z);
        return why;
    }
    if (zip_close(z) < 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(z));
        // A failed zip_close leaves the archive open, so it must still be discarded, and a partly
        // written temp is removed.
        zip_discard(z);
        QFile::remove(temp);
        return why;
    }
    // QFile::rename does not replace an existing file, so the old archive goes first.
    QFile::remove(archivePath);
    if (!QFile::rename(temp, archivePath)) {
        QFile::remove(temp);
        return QStringLiteral("Can't write ") + archivePath;
    }
    return QString();
}

QString StyleWord(int line)
{
    static const char *const words[] = {"TEXT", "SQL", "ORA", "VB", "C", "PWS"};
    return line >= 1 && line <= 6 ? QString::fromLatin1(words[line - 1]) : QString();
}

QString StyleMenu()
{
    return QStringLiteral("Simple Text\r\nTSQL\r\nPL-SQL\r\nVB\r\nC\r\nPowerScript\r\n");
}

namespace {

ProcessOutcome startProcess(const ProcessRequest &r)
{
    ProcessOutcome out;
    // Without an output file the program runs detached and is not waited for.
    if (r.outputFile.isEmpty()) {
        qint64 pid = 0;
        out.started = QProcess::startDetached(r.program, r.arguments, r.workDir, &pid);
        if (!out.started)
            out.error = QStringLiteral("Can't start ") + r.program;
        return out;
    }
    // The output file is the user's listing: owner only.
    const int fd = ::open(QFile::encodeName(r.outputFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    QProcess p;
    p.setWorkingDirectory(r.workDir);
    p.setStandardOutputFile(r.outputFile);
    // A program that reads input gets end of file instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(r.program, r.arguments);
    // Up to 10 s to start; on failure QProcess's error text is the outcome's error.
    out.started = p.waitForStarted(10000);
    if (!out.started) {
        out.error = p.errorString();
        return out;
    }
    // After 60 s the program is killed and given 2 s to end; the outcome still reads started with
    // no error.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return out;
}

// The desktop's default program for a type: the desktop entry the MIME lists name, its Exec program.
QString defaultProgramFor(const QString &ext)
{
    // The type is found from the extension alone, through the made-up name "x." and ext; an
    // unknown extension gives "".
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    if (!mime.isValid())
        return QString();
    QStringList names = {mime.name()};
    // The exact type is searched before its parents.
    names += mime.parentMimeTypes();
    const QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QStringList appDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    // Config folders' mimeapps.list come first, then each applications folder's mimeapps.list and
    // defaults.list.
    for (const QString &d : configDirs)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString &d : appDirs)
        lists << d + QStringLiteral("/mimeapps.list") << d + QStringLiteral("/defaults.list");
    for (const QString &name : names) {
        for (const QString &list : lists) {
            if (!QFileInfo::exists(list))
                continue;
            QSettings s(list, QSettings::IniFormat);
            for (const char *group : {"Default Applications", "Added Associations"}) {
                // Joining the value's list with ";" and splitting again accepts entries separated
                // by commas, which QSettings reads as a list, as well as by semicolons.
                const QString entries = s.value(QLatin1String(group) + QLatin1Char('/') + name).toStringList().join(QLatin1Char(';'));
                for (const QString &desktop : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    for (const QString &d : appDirs) {
                        // Each named desktop file is looked up in every applications folder; the
                        // first whose Exec program resolves ends the search.
                        const QString file = d + QLatin1Char('/') + desktop.trimmed();
                        if (!QFileInfo::exists(file))
                            continue;
                        QSettings entry(file, QSettings::IniFormat);
                        const QString exec = entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
                        // Only the first word of Exec is used, so arguments and field codes are
                        // dropped.
                        const QStringList parts = QProcess::splitCommand(exec);
                        if (parts.isEmpty())
                            continue;
                        const QString program = QStandardPaths::findExecutable(parts.first());
                        if (!program.isEmpty())
                            return program;
                    }
                }
            }
        }
    }
    return QString();
}

} // namespace

CommandEnv DefaultCommandEnv()
{
    CommandEnv env;
    env.start = startProcess;
    env.open = [](const QString &target, QString *error) { return sys::ShellOpen(target, error); };
    env.associatedProgram = defaultProgramFor;
    env.resolve = [](const QString &program) { return sys::ResolveProgram(program); };
    // Looks up x-terminal-emulator on PATH; "" when it is absent.
    env.terminal = [] { return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")); };
    return env;
}
