// The file pane's walker listing one folder of 25,000 / 50,000 / 100,000 files (newest first) and walking a tree of
// as many files (folders of 1,000, names, times and sizes), beside a QDir listing sorted by time and a QDirIterator
// walk reading the same names, sizes and times.
#include "CoreApp.h"

#include "workbench/files/DirWalker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// The one temporary folder every benchmark here builds in; as a function-local static it is made
// on first use and, by QTemporaryDir's default, removed with its contents when the program exits.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

void touch(const QString &path)
{
    // O_CREAT without O_TRUNC creates the file or opens an existing one, and one byte is then
    // written, so each new file is one byte long; if the open fails that file is skipped and the
    // folder ends up with fewer than n files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) {
        ::write(fd, "x", 1);
        ::close(fd);
    }
}

// One folder holding n files.
QString flatFolder(int n)
{
    // Folders are cached per n, so each size is written once per process and shared by every
    // benchmark that asks for it; each benchmark builds it before its timed loop, so building is
    // never measured.
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    const QString dir = scratch().path() + QStringLiteral("/flat%1/").arg(n);
    QDir().mkpath(dir);
    for (int i = 0; i < n; ++i)
        touch(dir + QStringLiteral("file_%1.txt").arg(i, 6, 10, QLatin1Char('0')));
    return made[n] = dir;
}

// A tree of n files in folders of 1,000, two levels deep.
QString treeFolder(int n)
{
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    const QString root = scratch().path() + QStringLiteral("/tree%1/").arg(n);
    for (int i = 0; i < n; ++i) {
        // Each file's folder comes from its index: i = 12345 gives g1/d12/f12345.dat, so a d
        // folder holds 1,000 files and a g folder holds ten d folders.
        const QString dir = root + QStringLiteral("g%1/d%2/").arg(i / 10000).arg(i / 1000);
        // The d folder changes only when i reaches a multiple of 1,000, so making it there is
        // enough for every touch that follows; mkpath also makes the root and the g folder on the
        // way.
        if (i % 1000 == 0)
            QDir().mkpath(dir);
        touch(dir + QStringLiteral("f%1.dat").arg(i));
    }
    return made[n] = root;
}

void BM_WalkerListsFolder(benchmark::State &state)
{
    app();
    const QString dir = flatFolder(int(state.range(0)));
    WalkHost host;
    for (auto _ : state) {
        FileState st;
        const QString text = DirWalker(st, host).ScanDir(dir, 0);
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_QDirListsFolder(benchmark::State &state)
{
    app();
    const QString dir = flatFolder(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        const QFileInfoList list =
            QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Time);
        for (const QFileInfo &fi : list) {
            benchmark::DoNotOptimize(fi.size());
            text += fi.fileName() + QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(text.size());
    }
}

// QDir without its time sort: the names, sizes and times alone, in the order the folder yields them.
void BM_QDirReadsFolderUnsorted(benchmark::State &state)
{
    app();
    const QString dir = flatFolder(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        const QFileInfoList list =
            QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &fi : list) {
            benchmark::DoNotOptimize(fi.size());
            // Without a time sort nothing else fetches the modification time, so it is read here
            // to match what the walker reports.
            benchmark::DoNotOptimize(fi.lastModified());
            text += fi.fileName() + QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_WalkerWalksTree(benchmark::State &state)
{
    app();
    const QString root = treeFolder(int(state.range(0)));
    WalkHost host;
    for (auto _ : state) {
        FileState st;
        st.bAllSub = true;
        st.iOpMode = 1; // names, times and sizes of every file
        const QString text = DirWalker(st, host).ScanDir(root, 0);
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_QDirIteratorWalksTree(benchmark::State &state)
{
    app();
    const QString root = treeFolder(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        // Dirs is included, so the g and d folders come out as lines too, each with its own time
        // and size, beside the n files.
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            text += fi.filePath() + QLatin1Char('\t') + fi.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
                    + QLatin1Char('\t') + QString::number(fi.size()) + QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(text.size());
    }
}

} // namespace

BENCHMARK(BM_WalkerListsFolder)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDirListsFolder)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDirReadsFolderUnsorted)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkerWalksTree)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDirIteratorWalksTree)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
