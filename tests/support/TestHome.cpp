/*
 * Gives each test run one temporary area, made on first use and removed with its contents at
 * process exit by its QTemporaryDir, and hands out folders inside it. The program folder is filled
 * once with copies of the build folder's subfolders, and fresh folders get numbered names.
 * binFolder takes TALVO_BIN when set and the compiled-in path otherwise. writeFile creates parent
 * folders before writing, and readFile yields empty bytes when the file cannot be opened.
 */
#include "tests/support/TestHome.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace testsupport {

namespace {
QTemporaryDir &tempRoot()
{
    // The function-local static is made on the first call and removed at exit; XXXXXX becomes a
    // unique suffix.
    static QTemporaryDir d(QDir::tempPath() + QStringLiteral("/talvo-test-XXXXXX"));
    return d;
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Each path is rebuilt relative to the source root, so from/a/b.txt lands at to/a/b.txt;
        // QFile::copy does not overwrite a file already there.
        const QString rel = QDir(from).relativeFilePath(src);
        const QFileInfo fi(src);
        if (fi.isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else
            QFile::copy(src, to + QLatin1Char('/') + rel);
    }
}
} // namespace

QString binFolder()
{
    const QString env = qEnvironmentVariable("TALVO_BIN");
    return env.isEmpty() ? QStringLiteral(TALVO_BIN_DIR) : env;
}

QString programFolder()
{
    // The lambda runs once per process, so every caller gets the same folder and the copying
    // happens only on the first call.
    static const QString home = [] {
        const QString h = tempRoot().path() + QStringLiteral("/home");
        // Only the data tree is copied: folders of the build's program folder, not the binaries.
        const QDir bin(binFolder());
        for (const QString &d : bin.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            copyTree(bin.filePath(d), h + QLatin1Char('/') + d);
        // This is made even when nothing was copied, so the returned path exists for an empty
        // build folder.
        QDir().mkpath(h);
        return h;
    }();
    return home;
}

QString freshFolder(const QString &hint)
{
    static std::atomic<int> n{0};
    // The atomic counter keeps names apart within the run: hint "config" gives .../config-1, then
    // .../config-2.
    const QString p = tempRoot().path() + QStringLiteral("/%1-%2").arg(hint).arg(++n);
    QDir().mkpath(p);
    return p;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
