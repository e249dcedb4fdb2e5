/*
 * Keeps the folder history with the newest entry on top and a length cap, and writes it together
 * with its guarded backup. It also picks an automatic sort from a listing's head. It collects the
 * folders of recently used files from several history texts. AddLastDir builds on WithEntry and
 * BackupMayFollow; RecentFolders works only on the texts handed to it, apart from asking whether a
 * folder exists.
 */
#include "workbench/files/FolderHistory.h"

#include "platform/text/TextFiles.h"

#include <QFileInfo>
#include <QSet>

namespace history {

const char *const kPictureExts = ".PIC.ICO.BMP.JPG.GIF.CUR.JPEG";
const char *const kMovieExts = ".MOV.AVI.PPS.PPT.SWF.IFO.MP4";
const char *const kMusicExts = ".MP3.WAV.WMA.ASF.WMV.AIF.MID.ASD.SFK.GPK.ASX.MPEG.MPG.M3U.SIB.M4A";

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Source texts joined so that a file without a final line end does not run into the next one.
QString joined(std::initializer_list<QString> texts)
{
    QString out;
    for (const QString &t : texts) {
        if (!out.isEmpty() && !out.endsWith(kCrLf))
            out += kCrLf;
        out += t;
    }
    return out;
}
}

QString WithEntry(const QString &oldText, const QString &entry)
{
    QString text = entry + kCrLf;
    qsizetype start = 0;
    while (start < oldText.size()) {
        qsizetype end = oldText.indexOf(kCrLf, start);
        if (end < 0)
            end = oldText.size();
        const QStringView line = QStringView(oldText).mid(start, end - start);
        // Empty lines and any line equal to entry ignoring case are dropped, so "b" on
        // "a\r\nB\r\n" gives "b\r\na\r\n".
        if (!line.isEmpty() && line.compare(entry, Qt::CaseInsensitive) != 0) {
            text += line;
            text += kCrLf;
        }
        start = end + 2;
    }
    if (text.size() > kMaxChars) {
        // Keeps whole lines only, ending at the last line end found searching back from before
        // kCutFrom; with no line end there the history shrinks to entry alone.
        const qsizetype cut = text.lastIndexOf(kCrLf, kCutFrom - 1);
        text = cut < 0 ? entry + kCrLf : text.left(cut + 2);
    }
    return text;
}

bool BackupMayFollow(qsizetype backupLength, qsizetype newLength)
{
    // A 5000-character backup and 3500 new characters give 4000 <= 3500, false, so the backup
    // stays as it is.
    return backupLength - kBackupSlack <= newLength;
}

AddResult AddLastDir(const QString &file, const QString &entry)
{
    AddResult r;
    QString old;
    QString why;
    if (!textfiles::GetFileText(file, old, &why)) {
        r.message = QStringLiteral("Error file ") + file + kCrLf + why;
        // When the file cannot be read nothing is written and written stays false.
        r.text = WithEntry(QString(), entry);
        return r;
    }
    r.text = WithEntry(old, entry);
    const QString backup = file + QLatin1Char('_');
    // Histories of 100 characters or less never touch the backup; a failed backup write is not
    // reported.
    if (r.text.size() > 100) {
        const qsizetype backupLength = textfiles::GetFileText(backup).size();
        if (BackupMayFollow(backupLength, r.text.size())) {
            textfiles::PutFileText(backup, r.text, nullptr, textfiles::FileAccess::OwnerOnly);
        } else {
            r.backupKept = true;
            r.message = QStringLiteral("Error file ") + file;
        }
    }
    QString error;
    // The file itself is written even when the guard kept the backup; a write error replaces that
    // message.
    r.written = textfiles::PutFileText(file, r.text, &error, textfiles::FileAccess::OwnerOnly);
    if (!r.written)
        r.message = QStringLiteral("Error file ") + file + kCrLf + error;
    return r;
}

int AutoSortCode(const QString &listing)
{
    const QStringView head = QStringView(listing).left(3000);
    // Counts any case in the first 3000 characters only; the camera test needs a line end right
    // before "dscn".
    if (head.count(QLatin1String(".mp3"), Qt::CaseInsensitive) >= 4)
        return 101;
    if (head.count(QStringLiteral("\r\ndscn"), Qt::CaseInsensitive) >= 4)
        return 102;
    return 0;
}

QString RecentFolders(const QString &kind, const RecentSources &s)
{
    const auto exists = s.folderExists ? s.folderExists : [](const QString &f) { return QFileInfo(f).isDir(); };
    QString mask;
    QString text;
    enum { Pattern, Extension, Kind } mode;
    // A kind with "*" or of five or more characters is a substring pattern over all five sources;
    // in the comments text "#" is blanked and "=" becomes Chr(1), so comment lines can be told
    // apart below.
    if (kind.contains(QLatin1Char('*')) || kind.size() >= 5) {
        mode = Pattern;
        mask = kind;
        mask.remove(QLatin1Char('*'));
        QString comments = s.comments;
        comments.replace(QLatin1Char('#'), QLatin1Char(' ')).replace(QLatin1Char('='), QChar(1));
        text = joined({s.clicked, s.lastDirs, s.recent, s.userFiles, comments});
    } else if (kind.size() == 3) {
        mode = Extension;
        mask = QLatin1Char('.') + kind;
        text = s.clicked;
    } else {
        mode = Kind;
        const bool music = kind.compare(QLatin1String(".m3u"), Qt::CaseInsensitive) == 0;
        const bool show = kind.compare(QLatin1String(".q7m"), Qt::CaseInsensitive) == 0;
        // ".m3u" takes the music list and every other kind pictures and movies; only ".m3u" and
        // ".q7m" also search the user files.
        mask = music ? QString::fromLatin1(kMusicExts) : QString::fromLatin1(kPictureExts) + QLatin1String(kMovieExts);
        text = (music || show) ? joined({s.clicked, s.userFiles}) : s.clicked;
    }
    const bool music = kind.compare(QLatin1String(".m3u"), Qt::CaseInsensitive) == 0;
    const bool show = kind.compare(QLatin1String(".q7m"), Qt::CaseInsensitive) == 0;
    QString result;
    QSet<QString> seen;
    if (mode == Kind && (music || show)) {
        const QString first = s.programFolder + QStringLiteral("/ShowPold/*.*");
        result = first + kCrLf;
        seen.insert(first);
    }
    bool inSection = false;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(kCrLf, start);
        if (end < 0)
            break; // a last line without a line end is not looked at
        const QString line = text.mid(start, end - start);
        start = end + 2;
        bool accept = false;
        if (mode == Pattern) {
            accept = line.contains(mask, Qt::CaseInsensitive);
        } else {
            // Each "::" line starts a section; inside a Music section for ".m3u" or a Picture
            // section for ".q7m", lines ending ".*" are accepted too.
            if (line.startsWith(QLatin1String("::")))
                inSection = (music && line.contains(QLatin1String("Music"), Qt::CaseInsensitive))
                            || (show && line.contains(QLatin1String("Picture"), Qt::CaseInsensitive));
            const qsizetype dot = line.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0) {
                const QString ext = line.mid(dot);
                accept = (ext.size() >= 2 && mask.contains(ext, Qt::CaseInsensitive))
                         || (inSection && ext == QLatin1String(".*"));
            }
        }
        // A line needs a "/" after its first character to name a folder.
        if (!accept || line.indexOf(QLatin1Char('/'), 1) < 1)
            continue;
        QString cand;
        if (line.contains(QChar(1))) {
            cand = line;
            cand.replace(QChar(1), QLatin1Char('='));
        } else {
            QString folder = line.left(line.lastIndexOf(QLatin1Char('/')) + 1);
            folder.remove(QStringLiteral("/\\: "));
            if (folder.isEmpty() || !exists(folder))
                continue;
            cand = folder + QStringLiteral("*.*");
        }
        if (seen.contains(cand))
            continue;
        seen.insert(cand);
        result += cand + kCrLf;
    }
    return result;
}

} // namespace history
