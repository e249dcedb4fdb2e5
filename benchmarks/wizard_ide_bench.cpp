// The wizard chooser filled from a library header and 1,000 to 4,000 wizard files, beside reading the first
// line of the same files directly; and FINDLINE(, PROCLINES( and INSERTCODE( on a code module of 10,000 to
// 40,000 lines, beside the same work on a QStringList read from the file.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/ide/IdeProject.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptInterpreter.h"
#include "wizard/service/frmResult.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// One temporary folder per process, made on first call; main points TALVO_HOME at it before any
// benchmark runs.
QTemporaryDir &Home()
{
    static QTemporaryDir home;
    return home;
}

void WriteWizards(int count)
{
    const QString folder = Home().path() + "/WorkShop/Wizards";
    // The folder is removed and made again so that it holds exactly count files, whatever an
    // earlier argument wrote.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // Numbers are padded to five digits (w00042.kvz), so name order is numeric order.
        QFile f(folder + QString("/w%1.kvz").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(QString("ITEM: Wizard number %1\r\nCODE{\r\n<%% RESULT = %1 %%>\r\n}\r\n").arg(i).toUtf8());
    }
    QString header;
    // 20 groups of 10 "++" lines make 220 header lines naming 200 library wizards, written to
    // LibCode.txt at the folder's root.
    for (int g = 0; g < 20; ++g) {
        header += QString("+Group %1\r\n").arg(g);
        for (int w = 0; w < 10; ++w)
            header += QString("++Library wizard %1.%2  {W%1_%2}!\r\n").arg(g).arg(w);
    }
    textfiles::PutFileText(Home().path() + "/LibCode.txt", header + "{COMMON}\r\n}\r\n");
}

void BM_ChooserFill(benchmark::State &state)
{
    WriteWizards(int(state.range(0)));
    int lines = 0;
    for (auto _ : state) {
        // A new chooser is made each iteration, so construction is timed along with the fill.
        orvane::frmResult chooser;
        chooser.FillChooser("Choose Wizard for executing", "Start Wizard");
        // Counts the line breaks in the last fill's items.
        lines = chooser.AllItems.count("\r\n");
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ChooserFill)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_FirstLinesDirectly(benchmark::State &state)
{
    WriteWizards(int(state.range(0)));
    int titles = 0;
    for (auto _ : state) {
        titles = 0;
        const QDir folder(Home().path() + "/WorkShop/Wizards");
        // Files only, sorted by name. Every file written above starts with "ITEM:", so titles
        // should equal the argument.
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(file.filePath());
            if (f.open(QIODevice::ReadOnly) && f.readLine().startsWith("ITEM:"))
                ++titles;
        }
    }
    state.counters["titles"] = titles;
}
BENCHMARK(BM_FirstLinesDirectly)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A module of procedures of four lines each, the one looked for at the end.
QString Project(int lines)
{
    const QString folder = Home().path() + QString("/project%1").arg(lines);
    QDir().mkpath(folder);
    textfiles::PutFileText(folder + "/Project.ide", "Selected=Big\r\nComponent=1|Big\r\n");
    QString code;
    for (int i = 0; i < lines / 4; ++i)
        code += QString("' procedure %1\r\nPublic Sub P%1()\r\n    x = %1\r\nEnd Sub\r\n").arg(i);
    textfiles::PutFileText(folder + "/Big.txt", code);
    return folder;
}

void BM_IdeFunctions(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString folder = Project(lines);
    std::unique_ptr<ide::IdeProject> project(ide::IdeProject::Open(folder));
    orvane::ScriptInterpreter run;
    // The project goes to the interpreter as a QObject pointer; run is declared after project, so
    // run is destroyed first.
    run.HostIde = QVariant::fromValue<QObject *>(project.get());
    const QString last = QString::number(lines / 4 - 1);
    // Fields are separated by QChar(2): the field 1, then a pattern with * at both ends; "Big" is
    // put in front at the call.
    const QString find = QString(QChar(2)) + "1" + QChar(2) + "*x = " + last + "*";
    const QString proc = "Big" + QString(QChar(2)) + "P" + last;
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.IdeCall(orvane::ScriptCore::IdeFunction::FindLine, "Big" + find));
        benchmark::DoNotOptimize(run.IdeCall(orvane::ScriptCore::IdeFunction::ProcLines, proc));
        // Each iteration inserts a line and deletes one, mirroring the anchor's insert at the top
        // and its removal of the first line.
        run.IdeStatement("INSERTCODE", "Big" + QString(QChar(2)) + "' added" + QChar(2) + "1");
        run.IdeStatement("DELETECODE", "Big" + QString(QChar(2)) + "1" + QChar(2) + "1");
    }
}
BENCHMARK(BM_IdeFunctions)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The same four steps on a list of lines read from the file and written back whole after each change.
void BM_StringListDirectly(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString path = Project(lines) + "/Big.txt";
    const QString last = QString::number(lines / 4 - 1);
    for (auto _ : state) {
        // The file ends with CRLF, so the split leaves an empty last item and join writes that
        // ending back, leaving the file as it was after both writes.
        QStringList code = textfiles::GetFileText(path).split("\r\n");
        int hit = 0;
        // hit and body are 1-based line numbers, 0 while nothing is found, and each loop stops at
        // its first match.
        for (int i = 0; i < code.size() && !hit; ++i)
            if (code.at(i).contains("x = " + last))
                hit = i + 1;
        int body = 0;
        for (int i = 0; i < code.size() && !body; ++i)
            if (code.at(i).startsWith("Public Sub P" + last + "("))
                body = i + 1;
        benchmark::DoNotOptimize(hit + body);
        code.insert(0, "' added");
        textfiles::PutFileText(path, code.join("\r\n"));
        // The list is read back from disk rather than reused, so the anchor also pays a read after
        // each write.
        code = textfiles::GetFileText(path).split("\r\n");
        code.removeFirst();
        textfiles::PutFileText(path, code.join("\r\n"));
    }
}
BENCHMARK(BM_StringListDirectly)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before RunWidgetBenchmarks, so it is in place for every benchmark.
    qputenv("TALVO_HOME", Home().path().toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
