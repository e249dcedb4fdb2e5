// The file pane's copies: one file of 64 MB / 512 MB / 2 GB through the checked copy (temporary file, time and
// permissions kept) beside `cp --preserve=timestamps`, and a tree of 10,000 / 20,000 / 40,000 small files through
// the walker's copy mode beside `cp -r`.
#include "CoreApp.h"

#include "platform/system/FileCopy.h"
#include "workbench/files/DirWalker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// One temporary folder for the whole process, removed when the program ends; every source and
// target below lies in it.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString bigFile(qint64 mb)
{
    static std::map<qint64, QString> made;
    if (made.count(mb))
        return made[mb];
    const QString path = scratch().path() + QStringLiteral("/big%1.bin").arg(mb);
    // O_TRUNC makes a rerun overwrite the file from the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    // Each byte is (i * 131) ^ (i >> 7) cut to a char: byte 1 is 131, byte 128 is 128 * 131 ^ 1.
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    // Writes mb blocks of 1 MiB and stops at the first short write.
    for (qint64 i = 0; i < mb; ++i)
        if (::write(fd, block.constData(), size_t(block.size())) != block.size())
            break;
    ::close(fd);
    return made[mb] = path;
}

QString smallTree(int n)
{
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    const QString root = scratch().path() + QStringLiteral("/tree%1/").arg(n);
    for (int i = 0; i < n; ++i) {
        // Five hundred files per folder: i = 1234 goes to d2/f1234.txt, and 40,000 files fill 80
        // folders.
        const QString dir = root + QStringLiteral("d%1/").arg(i / 500);
        if (i % 500 == 0)
            QDir().mkpath(dir);
        const int fd = ::open(QFile::encodeName(dir + QStringLiteral("f%1.txt").arg(i)).constData(),
                              O_CREAT | O_WRONLY, 0644);
        ::write(fd, "small file body\n", 16);
        ::close(fd);
    }
    return made[n] = root;
}

// Waits with no time limit and ignores the exit status.
void run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
}

void BM_CopyFileChecked(benchmark::State &state)
{
    app();
    const QString src = bigFile(state.range(0));
    const QString dst = scratch().path() + QStringLiteral("/copy.bin");
    for (auto _ : state) {
        // Removing the old target is kept out of the timing, so each copy makes a new file.
        state.PauseTiming();
        QFile::remove(dst); // a new target each time, as for cp
        state.ResumeTiming();
        // The result's error is only kept from being optimised away; a failed copy is not
        // reported.
        const sys::CopyResult r = sys::CopyFileChecked(src, dst);
        benchmark::DoNotOptimize(r.error);
    }
    QFile::remove(dst);
}

void BM_CpPreserveTimestamps(benchmark::State &state)
{
    app();
    const QString src = bigFile(state.range(0));
    const QString dst = scratch().path() + QStringLiteral("/cp.bin");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(dst);
        state.ResumeTiming();
        run(QStringLiteral("cp"), {QStringLiteral("--preserve=timestamps"), src, dst});
    }
    QFile::remove(dst);
}

void BM_WalkerCopiesTree(benchmark::State &state)
{
    app();
    const QString root = smallTree(int(state.range(0)));
    const QString dst = scratch().path() + QStringLiteral("/walkcopy/");
    WalkHost host;
    // The target folder is removed and made again outside the timing, so each copy starts into an
    // empty folder.
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dst).removeRecursively();
        QDir().mkpath(dst);
        state.ResumeTiming();
        FileState st;
        st.bAllSub = true;
        // Operation mode 3 with sCurDir and sDstRoot set copies every file from root into dst.
        st.iOpMode = 3;
        st.sCurDir = root;
        st.sDstRoot = dst;
        benchmark::DoNotOptimize(DirWalker(st, host).ScanDir(root, 0).size());
    }
    QDir(dst).removeRecursively();
}

void BM_CpRecursive(benchmark::State &state)
{
    app();
    const QString root = smallTree(int(state.range(0)));
    // No trailing slash, and the folder does not exist when cp starts, so cp -r makes cpcopy
    // itself the copy of the tree instead of putting the tree inside it.
    const QString dst = scratch().path() + QStringLiteral("/cpcopy");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dst).removeRecursively();
        state.ResumeTiming();
        run(QStringLiteral("cp"), {QStringLiteral("-r"), root, dst});
    }
    QDir(dst).removeRecursively();
}

} // namespace

// Three iterations per size, as for the other copies below.
BENCHMARK(BM_CopyFileChecked)->Arg(64)->Arg(512)->Arg(2048)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpPreserveTimestamps)->Arg(64)->Arg(512)->Arg(2048)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkerCopiesTree)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpRecursive)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
