// The file pane's comparisons: two 1 GB files byte by byte beside cmp; a snapshot of a tree of 25,000 / 50,000 /
// 100,000 files and its comparison with an earlier one beside a plain walk; 1,000 substrings searched in 1,000 to
// 4,000 files beside grep -F -i -f.
#include "CoreApp.h"

#include "workbench/files/DirWalker.h"
#include "workbench/files/FileCompare.h"
#include "workbench/files/FileSnapshots.h"
#include "workbench/files/ListSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// One temporary folder for the whole process; every input these benchmarks make is put under it,
// and QTemporaryDir removes it when the program ends.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// If the file cannot be opened for writing, nothing is written and nothing is reported.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Two equal files of 1 GB of text (written once, then read from the page cache by both sides).
QPair<QString, QString> bigPair()
{
    // An empty first path means the pair has not been written yet.
    static QPair<QString, QString> made;
    if (!made.first.isEmpty())
        return made;
    const QString a = scratch().path() + QStringLiteral("/big_a"), b = scratch().path() + QStringLiteral("/big_b");
    // A 1 MiB block of 'x' in which every 64th byte is a letter: byte 0 is 'a', byte 64 is 'b',
    // byte 1600 is 'z', and byte 1664 starts again at 'a'.
    QByteArray block(1 << 20, 'x');
    for (int i = 0; i < block.size(); i += 64)
        block[i] = char('a' + (i / 64) % 26);
    // Writing the block 1024 times gives 1 GiB per file. The two files are equal, so a comparison
    // has to read both to the end.
    for (const QString &p : {a, b}) {
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            for (int i = 0; i < 1024; ++i)
                f.write(block);
    }
    // The pair is cached only after both files are written, so later calls skip the writing.
    return made = {a, b};
}

QString treeFolder(int n)
{
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    const QString root = scratch().path() + QStringLiteral("/tree%1/").arg(n);
    for (int i = 0; i < n; ++i) {
        // A thousand files per d folder and ten d folders per g folder: i = 23456 goes to
        // g2/d23/f23456.dat.
        const QString dir = root + QStringLiteral("g%1/d%2/").arg(i / 10000).arg(i / 1000);
        // Each folder is made when the first file of its thousand is written.
        if (i % 1000 == 0)
            QDir().mkpath(dir);
        // Each file gets one byte through the plain POSIX calls. The flags include O_CREAT but not
        // O_TRUNC.
        const int fd = ::open(QFile::encodeName(dir + QStringLiteral("f%1.dat").arg(i)).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            ::write(fd, "x", 1);
            ::close(fd);
        }
    }
    return made[n] = root;
}

// n files of about 4 kB of words; every tenth file holds one of the items.
QString searchFolder(int n)
{
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    const QString root = scratch().path() + QStringLiteral("/search%1/").arg(n);
    QDir().mkpath(root);
    for (int i = 0; i < n; ++i) {
        QByteArray text;
        // Words word0 to word976 are added until the text reaches 4,000 bytes, with a CRLF after
        // every twelfth word.
        for (int w = 0; text.size() < 4000; ++w)
            text += "word" + QByteArray::number((i * 31 + w) % 977) + (w % 12 == 11 ? "\r\n" : " ");
        // Files 0, 10, 20 and so on get a line Item_<i % 1000>_key, so file 1230 holds
        // Item_230_key.
        if (i % 10 == 0)
            text += "Item_" + QByteArray::number(i % 1000) + "_key\r\n";
        writeBytes(root + QStringLiteral("f%1.txt").arg(i), text);
    }
    return made[n] = root;
}

QString itemsFile()
{
    // The file is written once per scratch folder; later calls find it and only return the path.
    const QString path = scratch().path() + QStringLiteral("/items.txt");
    if (!QFile::exists(path)) {
        QByteArray list;
        for (int i = 0; i < 1000; ++i)
            list += "item_" + QByteArray::number(i) + "_KEY\n";
        writeBytes(path, list);
    }
    return path;
}

void BM_CompareBytes1GB(benchmark::State &state)
{
    app();
    // The 1 GB pair is written before the timed loop, so only the comparison is timed.
    const auto [a, b] = bigPair();
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareBytes(a, b));
}

void BM_Cmp1GB(benchmark::State &state)
{
    app();
    const auto [a, b] = bigPair();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("cmp"), {a, b});
        // Waits with no time limit; cmp's exit code is 0 when the files are equal.
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.exitCode());
    }
}

void BM_SnapshotAndCompare(benchmark::State &state)
{
    app();
    const QString root = treeFolder(int(state.range(0)));
    WalkHost host;
    // Each snapshot walks every subfolder with the operation mode set to 1.
    auto take = [&] {
        FileState st;
        st.bAllSub = true;
        st.iOpMode = 1;
        return SnapshotText(DirWalker(st, host).ScanDir(root, 0), root);
    };
    // The earlier snapshot is taken once, outside the timing; each iteration takes a new snapshot
    // of the unchanged tree and compares it with the earlier one.
    const QString old = take();
    for (auto _ : state) {
        const QString now = take();
        const QString changes = SnapshotChanges(old, now, root);
        benchmark::DoNotOptimize(changes.size());
    }
}

void BM_PlainWalk(benchmark::State &state)
{
    app();
    const QString root = treeFolder(int(state.range(0)));
    for (auto _ : state) {
        qint64 total = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Reads the size and the modification time of every file, the data a snapshot needs,
            // and sums them so the walk is not optimised away.
            total += it.fileInfo().size() + it.fileInfo().lastModified().toSecsSinceEpoch();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_SearchList(benchmark::State &state)
{
    app();
    const QString root = searchFolder(int(state.range(0)));
    // The list of files and the parsed items are built before the timed loop, so only the search
    // is timed.
    QStringList files;
    for (int i = 0; i < state.range(0); ++i)
        files << root + QStringLiteral("f%1.txt").arg(i);
    QFile f(itemsFile());
    f.open(QIODevice::ReadOnly);
    const QStringList items = SearchItems(QString::fromUtf8(f.readAll()));
    for (auto _ : state) {
        const QString hits = SearchHits(items, files);
        benchmark::DoNotOptimize(hits.size());
    }
}

void BM_GrepList(benchmark::State &state)
{
    app();
    const QString root = searchFolder(int(state.range(0)));
    // -F takes the items as fixed strings, -i ignores case, -o prints each match, and -f reads the
    // items from the file; all paths go to one grep process.
    QStringList args = {QStringLiteral("-F"), QStringLiteral("-i"), QStringLiteral("-o"), QStringLiteral("-f"), itemsFile()};
    for (int i = 0; i < state.range(0); ++i)
        args << root + QStringLiteral("f%1.txt").arg(i);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("grep"), args);
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}

} // namespace

// BENCHMARK_MAIN supplies main for the benchmarks registered here.
BENCHMARK(BM_CompareBytes1GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cmp1GB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SnapshotAndCompare)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalk)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchList)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepList)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
