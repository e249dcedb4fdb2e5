// Brindlet's package list and description. Listing reads a store of 1,000 / 2,000 / 4,000 package versions
// (msdb of a fresh embedded server) into the list text, beside a plain query of the same rows through the record
// set; describing builds the text of packages of 200 / 400 / 800 steps in one chain, which must stay linear.
#include "benchmarks/CoreApp.h"
#include "dtstool/PackageDescription.h"
#include "dtstool/PackageList.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds a package of steps steps in memory. Each step has one data-pump task between connections
// 1 and 2, and every step from the second on has a precedence constraint on the step before it, so
// the steps form one chain. Steps whose index is divisible by 4 carry script text; the others
// carry an empty string.
dts::PackageData chainPackage(int steps)
{
    dts::PackageData p;
    p.Properties.set(QStringLiteral("Name"), QStringLiteral("Bench"));
    // Connection ids 1 and 2 are the values each task stores as SourceConnectionID and
    // DestinationConnectionID.
    p.Connections = {{1, QStringLiteral("Source"), {}, {}, {}, {}, {}}, {2, QStringLiteral("Target"), {}, {}, {}, {}, {}}};
    for (int i = 0; i < steps; ++i) {
        dts::Step s;
        s.Properties.set(QStringLiteral("Name"), QStringLiteral("Step%1").arg(i));
        s.Properties.set(QStringLiteral("Description"), QStringLiteral("Step number %1").arg(i));
        s.Properties.set(QStringLiteral("TaskName"), QStringLiteral("Task%1").arg(i));
        s.Properties.set(QStringLiteral("ActiveXScript"), i % 4 ? QString() : QStringLiteral("Function Main()\r\nEnd Function"));
        // Step0 has no predecessor, so a chain of n steps has n - 1 constraints.
        if (i)
            s.PrecedenceConstraints.append({QStringLiteral("Step%1").arg(i - 1)});
        p.Steps.append(s);
        dts::Task t;
        t.CustomTaskID = QStringLiteral("DTSDataPumpTask");
        t.Properties.set(QStringLiteral("Name"), QStringLiteral("Task%1").arg(i));
        t.Properties.set(QStringLiteral("SourceConnectionID"), 1);
        t.Properties.set(QStringLiteral("DestinationConnectionID"), 2);
        t.Properties.set(QStringLiteral("SourceSQLStatement"), QStringLiteral("SELECT a, b FROM t%1").arg(i));
        // Each task gets one transformation, named T, over columns a and b.
        t.Transformations = {{QStringLiteral("T"), {{QStringLiteral("a")}}, {{QStringLiteral("b")}}}};
        p.Tasks.append(t);
    }
    return p;
}

// A server folder per size, made once: msdb with n versions of n / 4 packages.
QString storeOf(int n)
{
    // The temporary home is shared by every size. TALVO_HOME is pointed at it only once, and this
    // happens before the first ProgramFolder::path() call below.
    static QTemporaryDir home;
    static bool pointed = false;
    if (!pointed) {
        qputenv("TALVO_HOME", home.path().toUtf8());
        pointed = true;
    }
    const QString name = QStringLiteral("DTSBENCH%1").arg(n);
    const QString folder = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    // If the folder already exists, this run made the store for this n earlier, so the listing and
    // the plain query of the same size read the same rows.
    if (QDir(folder).exists())
        return name;
    QDir().mkpath(folder);
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + name + QStringLiteral(";Initial Catalog=master"));
    c.Execute(QStringLiteral("CREATE DATABASE msdb"));
    c.Execute(QStringLiteral("USE msdb"));
    c.Execute(QStringLiteral("CREATE TABLE sysdtspackages (name sysname NOT NULL, id uniqueidentifier NOT NULL, "
                             "versionid uniqueidentifier NOT NULL, description nvarchar(1024) NULL, categoryid "
                             "uniqueidentifier NOT NULL, createdate datetime NULL, owner sysname NOT NULL, packagedata "
                             "image NULL, owner_sid varbinary(85) NULL, packagetype int NOT NULL DEFAULT (0))"));
    // One serialized 10-step chain is written as a 0x hex literal, so every row carries the same
    // package bytes.
    const QString doc = QStringLiteral("0x") + QString::fromLatin1(dts::PackageDocument(chainPackage(10)).toHex());
    QString batch;
    // Row i belongs to package i / 4, so each package has four versions: rows 0 to 3 are all
    // "Package 0". The dates are padded to two digits; for example, i = 30 gives day 03 and minute
    // 30.
    for (int i = 0; i < n; ++i) {
        batch += QStringLiteral("INSERT INTO sysdtspackages (name, id, versionid, description, categoryid, "
                                "createdate, owner, packagedata) VALUES (N'Package %1', '%2', '%3', N'Bench package', "
                                "'B8C30002-A282-11D1-B7D9-00C04FB6EFD5', '2003-06-%4 10:%5:00', N'sa', %6)\r\n")
                     .arg(i / 4)
                     .arg(dts::NewGuid().mid(1, 36).left(28) + QStringLiteral("%1").arg(i / 4, 8, 10, QLatin1Char('0')))
                     .arg(dts::NewGuid().mid(1, 36))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(doc);
        // Rows are sent in batches of 100 INSERT lines, so n = 1000 makes ten Execute calls, and i
        // == n - 1 sends whatever remains. Any error ends the program through qFatal rather than
        // leaving a partly filled store.
        if (i % 100 == 99 || i == n - 1) {
            c.Execute(batch);
            if (!c.Errors().isEmpty())
                qFatal("%s", qPrintable(c.Errors()));
            batch.clear();
        }
    }
    return name;
}

void BM_ListPackages(benchmark::State &state)
{
    // The shared QCoreApplication is made before any store is opened.
    app();
    const QString server = storeOf(int(state.range(0)));
    QString error;
    // The store is opened once, outside the timed loop. If no store comes back, the returned error
    // text is reported and the benchmark is skipped.
    auto store = dts::Application().GetPackageSQLServer(server, {}, {}, 256, &error);
    if (!store) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        dts::PackageInfos infos = store->EnumPackageInfos({}, false, {});
        // The order is passed by pointer and reset to DateOrderFinding in every iteration, so each
        // iteration starts from the same setting.
        int order = brindlet::DateOrderFinding;
        const QString text = brindlet::PackageListText(infos, {}, &order);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainQueryOfTheRows(benchmark::State &state)
{
    app();
    const QString server = storeOf(int(state.range(0)));
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + server + QStringLiteral(";Initial Catalog=msdb"));
    for (auto _ : state) {
        // This query reads the whole table, sorted by name and id, with the newest createdate
        // first.
        ado::Recordset rs = c.Execute(QStringLiteral("SELECT name, description, createdate, owner, "
                                                     "DATALENGTH(packagedata), packagetype, id, versionid FROM "
                                                     "msdb.dbo.sysdtspackages ORDER BY name, id, createdate DESC"));
        qint64 n = 0;
        while (!rs.EOF_()) {
            // Every one of the eight columns is read and its non-null values are counted, so each
            // value is fetched. The count also keeps the work from being optimized away.
            for (int f = 0; f < 8; ++f)
                n += rs.Fields(f).Value().isNull() ? 0 : 1;
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DescribePackage(benchmark::State &state)
{
    app();
    // The package is built once, outside the loop, so only the building of the description is
    // timed.
    const dts::PackageData p = chainPackage(int(state.range(0)));
    for (auto _ : state) {
        const QString text = brindlet::PackageDescription(p, QStringLiteral("Bench"), true);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Row counts of 1,000, 2,000 and 4,000 mean 250, 500 and 1,000 packages of four versions each.
BENCHMARK(BM_ListPackages)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQueryOfTheRows)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescribePackage)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
