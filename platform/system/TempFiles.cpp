/*
 * Creates a uniquely named file with QTemporaryFile and keeps it after the object is destroyed. It
 * then writes the text through the shared text-file writer with owner-only access. On any failure
 * it logs under its own category and returns an empty path, removing a file it made but could not
 * fill.
 */
#include "platform/system/TempFiles.h"

#include "platform/text/TextFiles.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>

namespace sys {

namespace {
Q_LOGGING_CATEGORY(lcTempFiles, "talvo.platform.tempfiles")
}

QString WritePrivateTempFile(const QString &folder, const QString &pattern, const QString &text)
{
    const QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    QTemporaryFile file(QDir(dir).filePath(pattern));
    // Without this the QTemporaryFile destructor would delete the very file whose path is
    // returned.
    file.setAutoRemove(false);
    if (!file.open()) {
        qCWarning(lcTempFiles) << "no temporary file in" << dir << file.errorString();
        return QString();
    }
    const QString path = file.fileName();
    file.close();
    QString error;
    if (!textfiles::PutFileText(path, text, &error, textfiles::FileAccess::OwnerOnly)) {
        qCWarning(lcTempFiles) << "temporary file not written:" << path << error;
        QFile::remove(path);
        return QString();
    }
    return path;
}

} // namespace sys
