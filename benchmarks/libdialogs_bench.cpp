// The command library's dialogs on big inputs: the menu and list pickers filled with 25,000 to 100,000 items
// and ">>" moving them all, beside the same in plain QListWidgets; the look-up dialog over a text of 100,000
// lines with one head in ten; replace-all over 100,000 lines in the text box, beside QPlainTextEdit. Every
// range run also reports its growth, which must stay linear.
#include "benchmarks/WidgetBenchMain.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/frmMenu.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmMsDet.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QString items(int n)
{
    QString text;
    text.reserve(n * 16);
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("Item number %1|").arg(i);
    return text;
}

QStringList itemList(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("Item number %1").arg(i);
    return list;
}

// A seam whose user acts on the form as soon as it is shown, then leaves.
struct Seam {
    modal::ScriptedModal script;
    explicit Seam(std::function<void(QWidget *)> act)
    {
        script.onForm = [act](QWidget *w) {
            act(w);
            return 0;
        };
        modal::setHandler(&script);
    }
    ~Seam() { modal::setHandler(nullptr); }
};

void BM_MenuPicker(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = items(n);
    Seam seam([](QWidget *) {});
    for (auto _ : state) {
        virmont::frmMenu f;
        f.Display(text);
        benchmark::DoNotOptimize(f.lstMenu->count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MenuPicker)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_QListWidgetFill(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = items(n);
    for (auto _ : state) {
        QListWidget l;
        QStringList parts = text.split(QLatin1Char('|'));
        parts.removeLast();
        l.addItems(parts);
        l.setCurrentRow(0);
        benchmark::DoNotOptimize(l.count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QListWidgetFill)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ListPickerAll(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = items(n);
    Seam seam([](QWidget *w) {
        auto *f = static_cast<virmont::frmListPicker *>(w);
        f->cmdRightAll_Click();
    });
    for (auto _ : state) {
        virmont::frmListPicker f;
        f.Display(text);
        if (f.lstSelected->count() != n)
            state.SkipWithError("not all moved");
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListPickerAll)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same two lists with every item moved one by one, as the plain way would.
void BM_QListWidgetMoveAll(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QStringList list = itemList(n);
    for (auto _ : state) {
        QListWidget from, to;
        from.addItems(list);
        from.setCurrentRow(0);
        while (from.count() > 0)
            to.addItem(from.takeItem(0));
        to.setCurrentRow(0);
        benchmark::DoNotOptimize(to.count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QListWidgetMoveAll)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

QString sections(int lines)
{
    QString text;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; ++i)
        text += i % 10 == 0 ? QStringLiteral("::Section %1\r\n").arg(i) : QStringLiteral("body line %1\r\n").arg(i);
    return text;
}

// The look-up dialog built and shown on its first page: rows carry 200 blanks and a position each.
void BM_LookUp(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = sections(n);
    Seam seam([](QWidget *w) {
        w->resize(900, 600);
        w->show();
        w->hide();
    });
    for (auto _ : state) {
        frmMsDet f(nullptr, MsDetBuild::Library);
        QString master = text;
        QString word = QStringLiteral("::");
        f.Display(master, 3, word, false, 0);
        if (f.ucMast->ListCount() != (n + 9) / 10)
            state.SkipWithError("wrong row count");
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LookUp)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The heads alone into a QListWidget, the plain way to show them.
void BM_QListWidgetHeads(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = sections(n);
    for (auto _ : state) {
        QListWidget l;
        QStringList heads;
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("::")))
                heads << line;
        l.addItems(heads);
        l.resize(900, 300);
        l.show();
        l.hide();
        benchmark::DoNotOptimize(l.count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QListWidgetHeads)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

QString code(int lines)
{
    QString text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("select ab, abc from T%1 where ab > 0\r\n").arg(i % 97);
    return text;
}

// Replace-all of a whole word in the text box, from the first line.
void BM_ReplaceAll(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = code(n);
    virmont::frmAddRc f;
    f.resize(900, 600);
    for (auto _ : state) {
        state.PauseTiming();
        f.txtLst->Text(text);
        f.txtLst->SetStrPos(1);
        state.ResumeTiming();
        f.ReplaceAll(QStringLiteral("ab"), QStringLiteral("xy"), true);
    }
    if (!f.txtLst->List(n).startsWith(QLatin1String("select xy, abc")))
        state.SkipWithError("not replaced");
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReplaceAll)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same replacement in a QPlainTextEdit through its document's whole-word find.
void BM_PlainTextReplaceAll(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = code(n);
    QPlainTextEdit e;
    e.resize(900, 600);
    for (auto _ : state) {
        state.PauseTiming();
        e.setPlainText(text);
        state.ResumeTiming();
        QTextDocument *doc = e.document();
        QTextCursor c(doc);
        c.beginEditBlock();
        for (QTextCursor hit = doc->find(QStringLiteral("ab"), 0, QTextDocument::FindWholeWords); !hit.isNull();
             hit = doc->find(QStringLiteral("ab"), hit, QTextDocument::FindWholeWords))
            hit.insertText(QStringLiteral("xy"));
        c.endEditBlock();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PlainTextReplaceAll)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
