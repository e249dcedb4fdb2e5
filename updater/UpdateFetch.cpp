#include "updater/UpdateFetch.h"

#include "platform/text/TextFiles.h"
#include "updater/UpdatePaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vazi {

namespace {

QString CollapseBlankLines(QString text)
{
    while (text.contains(QLatin1String("\r\n\r\n")))
        text.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    return text;
}

QString FirstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return textfiles::DecodeText(f.readLine(65536)).trimmed();
}

// Copies every file of folder, sub-folders after the files, to dest under prefix_name. False when one failed.
bool CopyUpdateDir(const QString &folder, const QString &dest, const QString &prefix, FetchResult &result,
                   const std::function<void(const QString &)> &progress)
{
    bool all = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                              QDir::Name);
    QStringList subFolders;
    auto note = [&](const QString &line) {
        result.lines << line;
        if (progress)
            progress(line);
    };
    for (const QFileInfo &fi : entries) {
        if (fi.isSymLink()) {
            note(QStringLiteral("Copied ") + fi.filePath());
            note(QStringLiteral("A link is not taken from the update store."));
            all = false;
            continue;
        }
        if (fi.isDir()) {
            subFolders << fi.fileName();
            continue;
        }
        const QString name = prefix.isEmpty() ? fi.fileName() : prefix + QLatin1Char('_') + fi.fileName();
        const QString target = dest + QLatin1Char('/') + name;
        note(QStringLiteral("Copied ") + fi.filePath());
        QFile::remove(target);
        QFile in(fi.filePath());
        if (!in.copy(target)) {
            note(in.errorString());
            all = false;
        }
    }
    for (const QString &sub : std::as_const(subFolders)) {
        const QString nested = prefix.isEmpty() ? sub : prefix + QLatin1Char('_') + sub;
        if (!CopyUpdateDir(folder + QLatin1Char('/') + sub, dest, nested, result, progress))
            all = false;
    }
    return all;
}

} // namespace

FetchResult FetchUpdate(const QString &root, const std::function<void(const QString &)> &progress)
{
    FetchResult result;
    const QString dirFile = ChildOf(root, QStringLiteral("DravoDir.txt"));
    if (!QFileInfo::exists(dirFile))
        textfiles::PutFileText(dirFile, QString());
    QString text = textfiles::GetFileText(dirFile);
    if (text.size() < 3) {
        result.status = FetchResult::NoStoreFile;
        result.message = QStringLiteral("File ") + dirFile + QStringLiteral(" is absent or empty.");
        return result;
    }
    text = textfiles::NormalizeCRLF(text) + QLatin1String("\r\n");
    const qsizetype eol = text.indexOf(QLatin1String("\r\n"));
    QString store = text.left(eol).trimmed();
    const QString received = CollapseBlankLines(text.mid(eol + 2) + QLatin1String("\r\n"));
    if (store.size() < 2) {
        result.status = FetchResult::NoStore;
        return result;
    }
    if (!store.endsWith(QLatin1Char('\\')) && !store.endsWith(QLatin1Char('/')))
        store += QLatin1Char('/');
    const QString storeDir = NativeSlashes(store);

    QString why;
    if (!TrustedByOwner(storeDir, &why)) {
        result.status = FetchResult::Refused;
        result.message = why;
        return result;
    }

    QFileInfo candidate;
    QString candidateId;
    const QFileInfoList entries = QDir(storeDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString list = entry.filePath() + QStringLiteral("/Dravo.lst");
        if (!QFileInfo(list).isFile())
            continue;
        const QString id = FirstLine(list);
        if (id.size() <= 2)
            continue;
        if ((QLatin1String("\r\n") + received).contains(QLatin1String("\r\n") + id + QLatin1String("\r\n")))
            continue;
        if (candidateId.isEmpty()) {
            candidate = entry;
            candidateId = id;
            continue;
        }
        result.othersFound = true;
        if (entry.lastModified() < candidate.lastModified()) {
            candidate = entry;
            candidateId = id;
        }
    }
    if (candidateId.isEmpty()) {
        result.status = FetchResult::NothingNew;
        return result;
    }
    // The update's folder and its list must be as safe as the store.
    for (const QString &p : {candidate.filePath(), candidate.filePath() + QStringLiteral("/Dravo.lst")})
        if (!TrustedByOwner(p, &why)) {
            result.status = FetchResult::Refused;
            result.message = why;
            return result;
        }

    const QString updateDir = ChildOf(root, QStringLiteral("Update"));
    QDir().mkpath(updateDir);
    result.identifier = candidateId;
    if (!CopyUpdateDir(candidate.filePath(), updateDir, QString(), result, progress)) {
        // Without its list a half-received update is never offered for applying.
        MyKill(updateDir + QStringLiteral("/Dravo.lst"));
        result.status = FetchResult::Incomplete;
        return result;
    }
    const QString newText = CollapseBlankLines(store + QLatin1String("\r\n") + received + candidateId + QLatin1String("\r\n"));
    QString error;
    if (!textfiles::PutFileText(dirFile, newText, &error)) {
        result.lines << error;
        result.status = FetchResult::Incomplete;
        return result;
    }
    result.status = FetchResult::Received;
    return result;
}

} // namespace vazi
