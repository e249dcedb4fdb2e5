/*
 * Registers the picture-show MIME type and makes it open with a given program for the current
 * user, following the XDG folder rules. Assign writes three things in order: a desktop entry in
 * the user's applications folder, a MIME package whose glob maps *.q7m to the type (followed by
 * update-mime-database when it can be found), and the type's line in the user's mimeapps.list,
 * built by WithDefault. ProbeDefault reads mimeapps.list files in XDG search order and follows the
 * first resolvable entry to the program in its Exec line. AssignShowFiles puts these together with
 * message boxes.
 */
#include "viewer/player/FileAssociation.h"
#include "platform/text/TextFiles.h"

#include "platform/modal/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

Q_LOGGING_CATEGORY(lcAssoc, "nelgar.association")

namespace viewer::FileAssociation {

namespace {

const QString kDefaultGroup = QStringLiteral("[Default Applications]");

// An empty or relative variable falls back to the home folder plus fallback, so XDG_DATA_HOME=data
// gives "~/.local/share" and never a path that depends on the working folder.
QString envFolder(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QDir::homePath() + fallback;
}

// A colon-separated search list. An unset or empty variable uses fallback, empty items are
// skipped, and relative items are dropped one by one rather than failing the list.
QStringList envList(const char *name, const QString &fallback)
{
    QStringList out;
    const QString v = qEnvironmentVariable(name);
    for (const QString &p : (v.isEmpty() ? fallback : v).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(p))
            out << QDir::cleanPath(p);
    return out;
}

// Fails as soon as open or write fails, before the save file is committed, so an uncommitted
// QSaveFile leaves the target file as it was. The message uses CommitWhole's reason when it gave
// one, otherwise the save file's own error string.
bool writeWhole(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile f(path);
    QString why;
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !textfiles::CommitWhole(f, &why)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), why.isEmpty() ? f.errorString() : why);
        return false;
    }
    return true;
}

// mkpath also succeeds when the folder already exists, so this is called before every write
// without a check.
bool makeFolder(const QString &path, QString *error)
{
    if (QDir().mkpath(path))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create the folder \"%1\".").arg(path);
    return false;
}

// Value of a key in a group of a desktop-style file, "" when absent.
QString groupValue(const QString &text, const QString &group, const QString &key)
{
    // Group headers are compared after trimming and must match exactly, case included. Any other
    // '[' line ends the group, so only the lines under the named header are searched. The first
    // matching key wins, and a line that starts with '=' has no key.
    bool inGroup = false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView t = line.trimmed();
        if (t.startsWith(u'[')) {
            inGroup = t == group;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0 && t.left(eq).trimmed() == key)
            return t.mid(eq + 1).trimmed().toString();
    }
    return {};
}

QString readText(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file reads as "", and groupValue then finds nothing. The probe just
    // moves on to the next file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 1 MiB (1 << 20 bytes) is read; longer files are cut at that point.
    return QString::fromUtf8(f.read(1 << 20));
}

QString findDesktopFile(const QString &id)
{
    // The user's data folder is searched before the system ones, so a user copy of an entry hides
    // a system copy with the same id.
    QStringList dirs{DataHome()};
    dirs += envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString &d : dirs) {
        const QString p = d + QStringLiteral("/applications/") + id;
        if (QFileInfo::exists(p))
            return p;
    }
    return {};
}

} // namespace

QString MimeType()
{
    return QStringLiteral("application/x-nelgar-show");
}

QString DesktopId()
{
    return QStringLiteral("nelgar-show.desktop");
}

QString DataHome()
{
    return envFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString ConfigHome()
{
    return envFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

// Two layers of escaping. The first quotes the argument for the Exec line; the second escapes the
// quoted text as a desktop-entry string value. Example: "/home/u/50% off/run" has a space, so it
// becomes "\"/home/u/50% off/run\"", and then the percent sign is doubled to give "\"/home/u/50%%
// off/run\"". An empty argument is always quoted, so it stays an argument.
QString QuoteExecArgument(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool needs = arg.isEmpty();
    for (const QChar c : arg)
        needs = needs || reserved.contains(c);
    QString out;
    if (!needs) {
        out = arg;
    } else {
        out += u'"';
        for (const QChar c : arg) {
            // Inside double quotes, only these four characters need a backslash in an Exec
            // argument.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    // The value itself: a backslash is written twice, a percent sign is doubled, no raw line breaks.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'%', QStringLiteral("%%"));
    out.replace(u'\n', QStringLiteral("\\n"));
    return out;
}

// The inverse of QuoteExecArgument for the first argument. Step one undoes the string-value
// escapes (\s, \n, \t; any other escaped character stands for itself). Step two reads a quoted or
// unquoted word. Step three turns "%%" back into "%". Tracing the example above gives back
// "/home/u/50% off/run". A missing closing quote takes the rest of the line.
QString ExecProgram(const QString &execValue)
{
    // Undo the value escapes first, then read the first (possibly quoted) argument.
    QString v;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue[i];
        if (c == u'\\' && i + 1 < execValue.size()) {
            const QChar n = execValue[++i];
            v += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else {
            v += c;
        }
    }
    qsizetype i = 0;
    while (i < v.size() && v[i].isSpace())
        ++i;
    QString arg;
    if (i < v.size() && v[i] == u'"') {
        for (++i; i < v.size() && v[i] != u'"'; ++i) {
            if (v[i] == u'\\' && i + 1 < v.size())
                ++i;
            arg += v[i];
        }
    } else {
        for (; i < v.size() && !v[i].isSpace(); ++i)
            arg += v[i];
    }
    return arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QString DesktopEntryText(const QString &program)
{
    // %f gives the program one file per launch, and NoDisplay keeps the entry out of application
    // menus while it still serves as a handler for the type.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nelgar\n"
                          "Comment=Picture Show player\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(QuoteExecArgument(program), MimeType());
}

QString MimeTypeXml()
{
    // Placed under mime/packages by Assign. The glob only takes effect once update-mime-database
    // has rebuilt the user's MIME cache from that folder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Picture Show</comment>\n"
                          "    <glob pattern=\"*.q7m\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(MimeType());
}

// Trailing blank lines of the input are cut to one trailing newline on output. Three cases: if
// there is no Default Applications group, a blank separator line (when the text has content), the
// header and the entry are appended; if the group holds the type, that line is replaced; otherwise
// the entry goes after the group's last non-blank line. Empty input gives "[Default
// Applications]\n<type>=<id>;\n".
QString WithDefault(const QString &mimeAppsText, const QString &mimeType, const QString &desktopId)
{
    QStringList lines = mimeAppsText.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = mimeType + u'=' + desktopId + u';';
    qsizetype group = -1, end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().startsWith(u'['))
            continue;
        // end is the first header after the default group, so lines of later groups are never
        // searched or changed.
        if (group >= 0) {
            end = i;
            break;
        }
        if (lines[i].trimmed() == kDefaultGroup)
            group = i;
    }
    if (group < 0) {
        // A blank line separates the new group only when the text does not already end with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << kDefaultGroup << entry;
        return lines.join(u'\n') + u'\n';
    }
    for (qsizetype i = group + 1; i < end; ++i) {
        const QString t = lines[i].trimmed();
        const qsizetype eq = t.indexOf(u'=');
        // The key is compared after trimming, so "type = other.desktop;" is replaced as well. Only
        // the first such line in the group is replaced.
        if (eq > 0 && t.left(eq).trimmed() == mimeType) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    // Keep the blank line before the next group where there was one.
    while (end > group + 1 && lines[end - 1].trimmed().isEmpty())
        --end;
    lines.insert(end, entry);
    return lines.join(u'\n') + u'\n';
}

Probe ProbeDefault()
{
    QStringList files;
    QStringList desktops;
    // Desktop-specific lists come before the generic mimeapps.list in each folder. For example,
    // XDG_CURRENT_DESKTOP=GNOME:Unity searches gnome-mimeapps.list, unity-mimeapps.list and then
    // mimeapps.list.
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << d.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList configDirs{ConfigHome()};
    configDirs += envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    // Config folders (the user's first) are searched before the applications folders under the
    // data folders, so the user's own choice is found before system defaults.
    for (const QString &dir : configDirs)
        for (const QString &name : desktops)
            files << dir + u'/' + name;
    QStringList dataDirs{DataHome()};
    dataDirs += envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString &dir : dataDirs)
        for (const QString &name : desktops)
            files << dir + QStringLiteral("/applications/") + name;

    Probe probe;
    for (const QString &f : files) {
        const QString value = groupValue(readText(f), kDefaultGroup, MimeType());
        // Ids whose desktop file cannot be found are skipped, so the first installed entry in the
        // first file that has one wins. If the entry has no Exec line, program stays "" while
        // desktopId is set.
        for (const QString &id : value.split(u';', Qt::SkipEmptyParts)) {
            const QString path = findDesktopFile(id.trimmed());
            if (path.isEmpty())
                continue;
            probe.desktopId = id.trimmed();
            probe.program = ExecProgram(groupValue(readText(path), QStringLiteral("[Desktop Entry]"),
                                                   QStringLiteral("Exec")));
            return probe;
        }
    }
    return probe;
}

bool IsAssignedTo(const Probe &probe, const QString &program)
{
    if (probe.program.isEmpty())
        return false;
    // Both paths are made absolute first; a relative program is resolved against the working
    // folder.
    const QString a = QFileInfo(probe.program).absoluteFilePath();
    const QString b = QFileInfo(program.trimmed()).absoluteFilePath();
    if (a == b)
        return true;
    // canonicalFilePath resolves symlinks and is "" for a missing file. The isEmpty check stops
    // two missing files from counting as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool Assign(const QString &program, QString *error)
{
    const QString apps = DataHome() + QStringLiteral("/applications");
    const QString mime = DataHome() + QStringLiteral("/mime");
    if (!makeFolder(apps, error)
        || !writeWhole(apps + u'/' + DesktopId(), DesktopEntryText(program).toUtf8(), error))
        return false;
    if (!makeFolder(mime + QStringLiteral("/packages"), error)
        || !writeWhole(mime + QStringLiteral("/packages/nelgar-show.xml"), MimeTypeXml().toUtf8(), error))
        return false;

    // Without the tool the files are still written and the call still succeeds; only a failed run
    // counts as an error.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!updater.isEmpty()) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(updater, {mime});
        // The wait is bounded at 60 seconds. Because the channels are merged, the error text holds
        // the tool's output from both channels, cut to 500 characters.
        const bool finished = p.waitForFinished(60000);
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (error)
                *error = QStringLiteral("update-mime-database failed: %1")
                             .arg(QString::fromLocal8Bit(p.readAll()).trimmed().left(500));
            if (!finished)
                p.kill();
            return false;
        }
    } else {
        qCInfo(lcAssoc) << "update-mime-database not found; the type is read when the desktop next updates it";
    }

    const QString config = ConfigHome();
    const QString list = config + QStringLiteral("/mimeapps.list");
    QString text;
    // An existing list that cannot be read stops here. Writing it anyway would replace the user's
    // other associations with the single new entry. A missing list starts from empty text.
    if (QFileInfo::exists(list)) {
        QFile f(list);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read \"%1\": %2").arg(list, f.errorString());
            return false;
        }
        text = QString::fromUtf8(f.readAll());
    }
    // When any step fails, the files written by the earlier steps are left in place.
    if (!makeFolder(config, error)
        || !writeWhole(list, WithDefault(text, MimeType(), DesktopId()).toUtf8(), error))
        return false;
    qCInfo(lcAssoc) << "show files now open with" << program;
    return true;
}

bool AssignShowFiles(const QString &program)
{
    const Probe probe = ProbeDefault();
    const QString assigned = QStringLiteral("\r\nalready assigned to <Q7M>.");
    // Nothing is written when the program is already the default; the false return means that
    // nothing changed.
    if (IsAssignedTo(probe, program)) {
        modal::MsgBox(program + assigned);
        return false;
    }
    if (!probe.desktopId.isEmpty()) {
        // If the entry's Exec could not be read, the user is shown the entry id instead of a
        // program. When there is no default at all, the association goes ahead without asking.
        const QString other = probe.program.isEmpty() ? probe.desktopId : probe.program;
        if (modal::MsgBox(other + assigned + QStringLiteral("\r\n\r\nDo you really want to assign new Executable ?"),
                          modal::vbOKCancel)
            != modal::vbOK)
            return false;
    }
    QString error;
    if (!Assign(program, &error)) {
        qCWarning(lcAssoc) << "association failed:" << error;
        modal::MsgBox(QStringLiteral("Nelgar could not be associated with <.Q7M>.\r\n") + error, modal::vbExclamation);
        return false;
    }
    modal::MsgBox(QStringLiteral("Nelgar associated with <.Q7M> successfully."));
    return true;
}

} // namespace viewer::FileAssociation
