// The editor's SQL formatter over a whole script and its quick search over a long text, each beside what a user of
// a plain text editor would do instead: indent every line of a QPlainTextEdit, and find every occurrence with
// QTextDocument::find. Both must grow linearly; the README lists the figures and ratios. Also the statement map of
// one line of deeply nested parentheses, which must stay linear in the nesting.
#include "benchmarks/SqlScript.h"
#include "benchmarks/WidgetBenchMain.h"
#include "controls/editor/StatementMap.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// The parent that gives the formatter its block values: every line one level deep.
class DepthHost : public QWidget {
    Q_OBJECT
public:
    QString colors;
    Q_INVOKABLE QString GetColors() { return colors; }
};

void BM_EditorFormatScript(benchmark::State &state)
{
    const int n = int(state.range(0));
    modal::ScopedScript answers; // the blanks question is answered Yes
    DepthHost host;
    host.colors = QStringLiteral("35|").repeated(n);
    auto *editor = new ucEditor(ControlBuild::Workbench, &host);
    host.resize(800, 600);
    editor->resize(800, 600);
    host.show();
    QApplication::processEvents();
    editor->Text(script(n));
    for (auto _ : state) {
        editor->FormatCode(); // re-indents, re-colours every line and redraws
        benchmark::DoNotOptimize(editor->ListCount());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EditorFormatScript)->RangeMultiplier(2)->Range(5000, 20000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlainTextIndentEveryLine(benchmark::State &state)
{
    const int n = int(state.range(0));
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    edit.setPlainText(script(n).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QApplication::processEvents();
    for (auto _ : state) {
        QTextCursor c(edit.document());
        c.beginEditBlock();
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
            c.setPosition(b.position());
            c.insertText(QStringLiteral("    "));
        }
        c.endEditBlock();
        edit.viewport()->repaint();
        state.PauseTiming();
        edit.document()->undo(); // the same text for the next round
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PlainTextIndentEveryLine)->RangeMultiplier(2)->Range(5000, 20000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// "CustomerId" stands on two of the script's seven lines.
void BM_EditorQuickSearch(benchmark::State &state)
{
    const int n = int(state.range(0));
    ucEditor editor;
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();
    editor.Text(script(n));
    for (auto _ : state) {
        editor.State().FindText = QStringLiteral("customerid");
        editor.QuickSearch(15000); // lists every hit in the line list and shows it
        benchmark::DoNotOptimize(editor.LineList()->count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_EditorQuickSearch)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlainTextFindAll(benchmark::State &state)
{
    const int n = int(state.range(0));
    QPlainTextEdit edit;
    edit.setPlainText(script(n).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (auto _ : state) {
        int found = 0;
        for (QTextCursor c = edit.document()->find(QStringLiteral("customerid")); !c.isNull();
             c = edit.document()->find(QStringLiteral("customerid"), c))
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PlainTextFindAll)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// f(f(f(…(a)…))): every group without a comma, each closing one flattening the levels inside it.
void BM_StatementMapDeepNesting(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString line = QStringLiteral("f(").repeated(n) + QLatin1Char('a') + QString(n, QLatin1Char(')'));
    for (auto _ : state) {
        QString text = line;
        benchmark::DoNotOptimize(editor::GetStatementMap(text));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_StatementMapDeepNesting)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

#include "editor_format_search.moc"
