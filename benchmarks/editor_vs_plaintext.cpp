// The code editor beside QPlainTextEdit, in one run: loading a text and showing its first page (10,000 to
// 1,000,000 lines), and one very long coloured line (100,000 characters): loading it, End, and one keystroke there.
// Compare each Editor benchmark with the PlainText one of the same argument; the README lists the ratios.
#include "benchmarks/SqlScript.h"
#include "benchmarks/WidgetBenchMain.h"
#include "controls/ucEditor.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

QString longLine(int length)
{
    QString s;
    s.reserve(length + 20);
    while (s.size() < length)
        s += QStringLiteral("select a, b from t ");
    s.truncate(length);
    return s;
}

void press(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

constexpr int Width = 800, Height = 600;

// Every control is measured shown, at one size, with its first layout done.
void showAtBenchSize(QWidget &w)
{
    w.resize(Width, Height);
    w.show();
    QApplication::processEvents();
}

void BM_EditorLoadFirstPage(benchmark::State &state)
{
    const QString text = script(int(state.range(0)));
    ucEditor editor;
    showAtBenchSize(editor);
    for (auto _ : state) {
        editor.Text(text); // stores every line and draws the first page
        benchmark::DoNotOptimize(editor.ListCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditorLoadFirstPage)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Complexity(benchmark::oN);

void BM_PlainTextLoadFirstPage(benchmark::State &state)
{
    const QString plain = script(int(state.range(0))).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QPlainTextEdit edit;
    showAtBenchSize(edit);
    for (auto _ : state) {
        edit.setPlainText(plain);
        edit.viewport()->repaint();
        benchmark::DoNotOptimize(edit.blockCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainTextLoadFirstPage)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Complexity(benchmark::oN);

// One line of 100,000 characters with a coloured run every few characters.
constexpr int LongLength = 100000;

void BM_EditorLongLineLoad(benchmark::State &state)
{
    const QString text = longLine(LongLength) + QStringLiteral("\r\n");
    ucEditor editor;
    showAtBenchSize(editor);
    for (auto _ : state) {
        editor.Text(text);
        benchmark::DoNotOptimize(editor.ListCount());
    }
}
BENCHMARK(BM_EditorLongLineLoad)->Unit(benchmark::kMillisecond);

void BM_PlainTextLongLineLoad(benchmark::State &state)
{
    const QString text = longLine(LongLength);
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    showAtBenchSize(edit);
    for (auto _ : state) {
        edit.setPlainText(text);
        edit.viewport()->repaint();
        benchmark::DoNotOptimize(edit.blockCount());
    }
}
BENCHMARK(BM_PlainTextLongLineLoad)->Unit(benchmark::kMillisecond);

void BM_EditorLongLineEnd(benchmark::State &state)
{
    ucEditor editor;
    showAtBenchSize(editor);
    editor.Text(longLine(LongLength) + QStringLiteral("\r\n"));
    QWidget *surface = editor.Surface();
    for (auto _ : state) {
        state.PauseTiming();
        press(surface, Qt::Key_Home);
        state.ResumeTiming();
        press(surface, Qt::Key_End); // scrolls to the end of the line and repaints
        benchmark::DoNotOptimize(editor.HScrollBar()->value());
    }
}
BENCHMARK(BM_EditorLongLineEnd)->Unit(benchmark::kMillisecond);

void BM_PlainTextLongLineEnd(benchmark::State &state)
{
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    showAtBenchSize(edit);
    edit.setPlainText(longLine(LongLength));
    for (auto _ : state) {
        state.PauseTiming();
        press(&edit, Qt::Key_Home);
        edit.viewport()->repaint();
        state.ResumeTiming();
        press(&edit, Qt::Key_End);
        edit.viewport()->repaint();
        benchmark::DoNotOptimize(edit.horizontalScrollBar()->value());
    }
}
BENCHMARK(BM_PlainTextLongLineEnd)->Unit(benchmark::kMillisecond);

void BM_EditorLongLineKeystroke(benchmark::State &state)
{
    ucEditor editor;
    showAtBenchSize(editor);
    editor.Text(longLine(LongLength) + QStringLiteral("\r\n"));
    QWidget *surface = editor.Surface();
    press(surface, Qt::Key_End);
    for (auto _ : state) {
        press(surface, Qt::Key_X, QStringLiteral("x")); // recolours the line and repaints its row
        benchmark::DoNotOptimize(editor.State().CaretCol);
    }
}
BENCHMARK(BM_EditorLongLineKeystroke)->Unit(benchmark::kMillisecond);

void BM_PlainTextLongLineKeystroke(benchmark::State &state)
{
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    showAtBenchSize(edit);
    edit.setPlainText(longLine(LongLength));
    press(&edit, Qt::Key_End);
    for (auto _ : state) {
        press(&edit, Qt::Key_X, QStringLiteral("x"));
        edit.viewport()->repaint();
        benchmark::DoNotOptimize(edit.document()->characterCount());
    }
}
BENCHMARK(BM_PlainTextLongLineKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
