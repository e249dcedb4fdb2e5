// Nelgar's script editor: F12 "Sort pictures" pressed in the editor window on 10,000 / 20,000 / 40,000 picture
// lines (the chooser answered, the sorted text loaded back into the editor) beside std::stable_sort of the keys.
#include "WidgetBenchMain.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "viewer/authoring/EditorWindowKeys.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/frmFont.h"

#include <algorithm>
#include <vector>

namespace {

QString pictureList(int lines)
{
    QString s = QStringLiteral("$PATH:\r\n");
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("\\F%1\\picture%2.jpg\r\n").arg(i % 97).arg((i * 7919) % lines);
    return s;
}

void BM_F12SortInEditor(benchmark::State &state)
{
    const QString text = pictureList(int(state.range(0)));
    // Answers the chooser that F12 opens. Any form that is not a frmFont gets 0 and is left alone.
    // The chooser has position 2 picked and is double-clicked as a user would, and then 1 is
    // returned.
    modal::ScopedScript answers;
    answers->onForm = [](QWidget *form) {
        auto *list = qobject_cast<viewer::frmFont *>(form);
        if (!list)
            return 0;
        list->list()->SetStrPos(2); // "Sort pictures"
        list->ucList_DblClick();
        return 1;
    };
    viewer::frmEdit editor;
    editor.PrepareDisplay(true, QStringLiteral("/shows/album.q7m"), text, 0);
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state) {
        // The unsorted text is put back while the clock is stopped, so every F12 sorts the same
        // shuffled lines and not text an earlier iteration already sorted.
        state.PauseTiming();
        editor.ucEdit->Text(text);
        state.ResumeTiming();
        int key = forms::vbKeyF12;
        editor.keys->KeyDown(key, 0);
        benchmark::DoNotOptimize(editor.ucEdit->ListCount());
    }
    // Checked once after the loop: the last F12 must have changed the text and kept every picture
    // line plus the header.
    if (editor.ucEdit->Text() == text || editor.ucEdit->ListCount() != int(state.range(0)) + 1)
        state.SkipWithError("F12 did not sort the script");
}
BENCHMARK(BM_F12SortInEditor)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StableSortKeys(benchmark::State &state)
{
    const QStringList lines = pictureList(int(state.range(0))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<QString> keys;
    for (const QString &l : lines)
        keys.push_back(l.mid(l.lastIndexOf(QLatin1Char('\\'))));
    for (auto _ : state) {
        // A fresh copy is sorted in each iteration, so no run starts from sorted input.
        std::vector<QString> copy = keys;
        std::stable_sort(copy.begin(), copy.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StableSortKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
