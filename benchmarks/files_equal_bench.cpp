// The file pane's equal-file search and picture sheet: equal content among 1,000 / 2,000 / 4,000 files with a few
// equal groups (and as many near twins of the same length and first bytes), beside reading each file once; the
// sheet of 500 / 1,000 / 2,000 photos (its map from the pictures' headers, then the first window of thumbnails
// drawn), beside QImageReader decoding every photo at sheet size.
#include "WidgetBenchMain.h"

#include "workbench/files/EqualFiles.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/SheetMap.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// n files of 8 to 40 KB; every 100th starts a group of three equal files, every 50th has a near twin that differs
// only in its last byte.
QStringList fileSet(int n)
{
    static std::map<int, QStringList> made;
    if (made.count(n))
        return made[n];
    const QString dir = scratch().path() + QStringLiteral("/files%1/").arg(n);
    QDir().mkpath(dir);
    QRandomGenerator gen(n);
    QStringList paths;
    QByteArray body;
    for (int i = 0; i < n; ++i) {
        const bool repeat = i % 100 == 1 || i % 100 == 2;
        const bool twin = i % 50 == 25;
        if (!repeat && !twin) {
            body.resize(8192 + int(gen.bounded(32768)));
            for (qsizetype k = 0; k < body.size(); k += 4)
                *reinterpret_cast<quint32 *>(body.data() + k) = gen.generate();
        }
        QByteArray out = body;
        if (twin)
            out[out.size() - 1] = char(out.at(out.size() - 1) ^ 0x55);
        const QString p = dir + QStringLiteral("f%1.bin").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(out);
        paths << p;
    }
    return made[n] = paths;
}

void BM_EqualContent(benchmark::State &state)
{
    const QStringList paths = fileSet(int(state.range(0)));
    qsizetype pairs = 0;
    for (auto _ : state) {
        const auto found = equalfiles::EqualContent(paths);
        pairs = found.size();
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = double(pairs);
}

void BM_ReadEachOnce(benchmark::State &state)
{
    const QStringList paths = fileSet(int(state.range(0)));
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString &p : paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                total += f.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// n photos of 640 x 480 with some detail, so that decoding costs what a photo's does.
QStringList photos(int n)
{
    static QStringList all;
    const QString dir = scratch().path() + QStringLiteral("/photos/");
    if (all.size() < n) {
        QDir().mkpath(dir);
        QImage image(640, 480, QImage::Format_RGB32);
        QRandomGenerator gen(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 3 + y) & 255, (y * 5) & 255, int(gen.bounded(256))));
        for (int i = int(all.size()); i < n; ++i) {
            const QString p = dir + QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            image.setPixel(i % 640, 0, qRgb(i & 255, 0, 0));
            image.save(p, "JPG", 85);
            all << p;
        }
    }
    return all.mid(0, n);
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

void BM_Sheet(benchmark::State &state)
{
    const QStringList paths = photos(int(state.range(0)));
    pictsheet::PictSheetView view(pictsheet::PictHost{}, [] {}, [] {});
    view.resize(900, 600);
    long grown = 0;
    for (auto _ : state) {
        const long before = residentKb();
        sheetmap::Layout layout(1500, 900 * 15);
        QString map;
        for (const QString &p : paths)
            map += layout.Add(p, sheetmap::Ratio(p, QString()));
        view.SetSheet(map);
        const QImage drawn = view.grab().toImage();
        benchmark::DoNotOptimize(drawn.constBits());
        grown = std::max(grown, residentKb() - before);
    }
    state.counters["rss_growth_kb"] = double(grown);
}

void BM_DecodeAllAtSheetSize(benchmark::State &state)
{
    const QStringList paths = photos(int(state.range(0)));
    long grown = 0;
    for (auto _ : state) {
        const long before = residentKb();
        QList<QImage> kept;
        for (const QString &p : paths) {
            QImageReader reader(p);
            reader.setScaledSize(QSize(133, 100));
            kept << reader.read();
        }
        grown = std::max(grown, residentKb() - before);
        benchmark::DoNotOptimize(kept.size());
    }
    state.counters["rss_growth_kb"] = double(grown);
}

} // namespace

BENCHMARK(BM_EqualContent)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEachOnce)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sheet)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllAtSheetSize)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
