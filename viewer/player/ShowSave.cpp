/*
 * Turns the in-memory show script back into file text and writes it to disk, and works out the
 * names a "Save as" and a quick image save use. SaveShowScript builds the text with
 * ComposeShowFile and hands it to writeShowFile, which is the only code here that writes to disk.
 * A failed or successful write is reported in a message box. NextQuickSaveName reads no folder
 * itself: the exists callback decides whether a numbered name is taken.
 */
#include "viewer/player/ShowSave.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "viewer/ViewerState.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShowSave, "nelgar.save")

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Replaces the file whole; a read-only file is made writable first and gets its old permissions back when the
// write fails, so the old file stays as it was.
bool writeShowFile(const QString &path, const QString &text, QString *error)
{
    // The path is made native once, so the folder check, the permission change and the write all
    // act on the same file.
    const QString native = ProgramFolder::nativePath(path);
    const QFileInfo fi(native);
    if (fi.isDir()) {
        *error = QStringLiteral("the name is a folder");
        return false;
    }
    const bool exists = fi.exists();
    const QFile::Permissions old = exists ? fi.permissions() : QFile::Permissions();
    // Only an existing read-only file is changed: the && chain stops before setPermissions when
    // the owner can already write, and a new file has no permissions yet.
    if (exists && !(old & QFile::WriteOwner) && !QFile::setPermissions(native, old | QFile::WriteOwner)) {
        *error = QStringLiteral("the read-only file cannot be replaced");
        return false;
    }
    if (textfiles::WriteWholeFile(native, text.toUtf8(), textfiles::FileAccess::KeepExisting, error))
        return true;
    // This undoes only the owner-write bit added above; after a successful write the file keeps
    // that bit.
    if (exists && !(old & QFile::WriteOwner))
        QFile::setPermissions(native, old);
    return false;
}
} // namespace

QString ComposeShowFile(const ViewerState &s)
{
    QString text = s.ShowScript;
    // Only "$REM KRK" lines ending in CRLF match, and with an empty block those placeholder lines
    // stay in the file.
    if (!s.KarBlock.isEmpty())
        text.replace(QStringLiteral("$REM KRK") + kCrLf,
                     QStringLiteral("$KAR{") + kCrLf + s.KarBlock + QStringLiteral("}") + kCrLf);
    // Example: a NotesTail of "ab\r\n" (4 characters) is dropped, while "abc\r\n" is added after a
    // CRLF, an empty line and "$Notes".
    if (s.NotesTail.size() > 4) {
        if (!text.endsWith(kCrLf))
            text += kCrLf;
        text += kCrLf + QStringLiteral("$Notes") + kCrLf + s.NotesTail;
    }
    return text;
}

bool SaveShowScript(ViewerState &s, const QString &pathIn)
{
    // An empty path falls back to ShowFile; when both are empty, nothing is asked or shown.
    const QString path = pathIn.isEmpty() ? s.ShowFile : pathIn;
    if (path.isEmpty())
        return false;
    // The composed text comes from ShowScript, which no longer holds the left-out lines, so
    // answering No is the only way to keep them in the file.
    if (!s.LeftOutLines.isEmpty()) {
        const QString prompt = QStringLiteral("These lines were left out of the show because their files are missing:") +
                               kCrLf + s.LeftOutLines.join(kCrLf) + kCrLf + kCrLf +
                               QStringLiteral("Save the script without them?");
        if (modal::MsgBox(prompt, modal::vbYesNo | modal::vbExclamation) != modal::vbYes)
            return false;
    }
    QString error;
    if (!writeShowFile(path, ComposeShowFile(s), &error)) {
        qCWarning(lcShowSave) << "show script not saved:" << path << error;
        modal::MsgBox(path + kCrLf + error, modal::vbExclamation);
        return false;
    }
    // Both are cleared only after a successful write, so a failed save asks the same question
    // again next time.
    s.ScriptChanged = false;
    s.LeftOutLines.clear();
    modal::MsgBox(path + kCrLf + kCrLf + QStringLiteral("Current Picture Show saved successfully."),
                  modal::vbInformation);
    return true;
}

QString SaveAsFileName(const QString &name)
{
    // The search starts at index 1, so ".q7m" alone becomes ".q7m.q7m"; "show.Q7M" and "a.q7m.bak"
    // stay as they are, and "show" becomes "show.q7m".
    if (name.indexOf(QLatin1String(".q7m"), 1, Qt::CaseInsensitive) < 0)
        return name + QStringLiteral(".q7m");
    return name;
}

QString NextQuickSaveName(const QString &lastName, const std::function<bool(const QString &)> &exists)
{
    if (lastName.size() < 2 || !lastName.contains(QLatin1Char('.')))
        return QString();
    // Example: "C:\pics\img_3.bmp" gives base "C:\pics\img" and part "3", then "C:\pics\img_4.BMP"
    // unless img_4.bmp exists.
    QString base = lastName.left(lastName.lastIndexOf(QLatin1Char('.')));
    QString part;
    // Only a "_" of the file name counts: one in a folder name would move the image to another folder.
    const int sep = int(qMax(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/'))));
    const int us = int(base.lastIndexOf(QLatin1Char('_')));
    if (us > sep) {
        part = base.mid(us + 1);
        base.truncate(us);
    }
    // A missing, non-numeric, negative or too-large part starts at _1 without asking exists:
    // "img_abc.bmp" and "img.bmp" both give "img_1.BMP".
    bool numeric = false;
    const qint64 number = part.trimmed().toLongLong(&numeric);
    QString next;
    if (numeric && number >= 0 && number < (qint64(1) << 52)) {
        qint64 n = number + 1;
        // A folder full of numbered images is still finite; the bound keeps a broken exists() from spinning.
        for (int tries = 0; tries < 1000000 && exists(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".bmp"));
             ++tries)
            ++n;
        next = base + QLatin1Char('_') + QString::number(n);
    } else {
        next = base + QStringLiteral("_1");
    }
    QString name = next + QStringLiteral(".BMP");
    // Two passes fold runs of up to four underscores into one; for example, "img__2.bmp" gives
    // "img__3" and then "img_3.BMP".
    name.replace(QLatin1String("__"), QLatin1String("_"));
    name.replace(QLatin1String("__"), QLatin1String("_"));
    return name;
}

} // namespace viewer
