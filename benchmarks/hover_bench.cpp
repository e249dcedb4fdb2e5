// Nelgar's mouse-move handler over a menu page of 1,000 items: the pointer over the first, the middle and the last
// row (the hot areas are walked from the first), through the handler alone and through the window's event, each
// beside a plain QRect::contains walk of the same rows.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/forms/PictureBox.h"
#include "viewer/PlainRenderer.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/PictureMouse.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

#include <QMouseEvent>
#include <QRect>
#include <QVector>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 1000;
constexpr double kRow = 1200, kPitch = kRow + 300;

double rowTop(int i)
{
    return 400 + i * kPitch;
}

QString menuList()
{
    QString list;
    for (int i = 0; i < kItems; ++i)
        list += QStringLiteral("item%1|%2|%3|%4\r\n").arg(i).arg(qint64(rowTop(i))).arg(1800).arg(qint64(kRow));
    return list;
}

// The row the benchmark's argument names: 0 the first, 1 the middle, 2 the last.
int rowOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? 0 : state.range(0) == 1 ? kItems / 2 : kItems - 1;
}

struct Handler {
    viewer::ViewerState s;
    forms::PictureBox pic;
    viewer::PlainRenderer plain{s, pic};
    viewer::ShowPlayer player{s, plain};
    viewer::ShowControl control{s, player, plain};
    viewer::PictureMouse mouse{s, control, player};
    Handler()
    {
        s.tmr.setEnabled(false);
        s.MenuList = menuList();
    }
};

void BM_MoveHandler(benchmark::State &state)
{
    Handler h;
    const double y = rowTop(rowOf(state)) + kRow / 2;
    for (auto _ : state) {
        h.mouse.MouseMove(0, 0, 4000, y);
        benchmark::ClobberMemory();
    }
    if (h.s.Shape1Top != rowTop(rowOf(state)) - 70)
        state.SkipWithError("the wrong row was framed");
}
BENCHMARK(BM_MoveHandler)->Arg(0)->Arg(1)->Arg(2);

// A menu page that changes under the pointer: its hot areas are read again before the walk.
void BM_MoveHandlerNewPage(benchmark::State &state)
{
    Handler h;
    const QString a = menuList(), b = a + QStringLiteral("x|0|0|0\r\n");
    const double y = rowTop(rowOf(state)) + kRow / 2;
    bool flip = false;
    for (auto _ : state) {
        h.s.MenuList = (flip = !flip) ? a : b;
        h.mouse.MouseMove(0, 0, 4000, y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveHandlerNewPage)->Arg(0)->Arg(2);

// The window: a real move event on the page box, the frame widget placed over the row.
void BM_MoveWindow(benchmark::State &state)
{
    viewer::frmHelp w(QStringList{});
    w.resize(1280, 800);
    viewer::ViewerState &s = w.state();
    s.tmr.setEnabled(false);
    s.MenuList = menuList();
    forms::PictureBox *pic = w.picture();
    // The row's middle in the box: the view is scrolled so the row is in sight.
    pic->setViewTop(rowTop(rowOf(state)) - 400);
    const QPoint at = pic->ToWidget(4000, rowTop(rowOf(state)) + kRow / 2);
    for (auto _ : state) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), pic->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(pic, &e);
        benchmark::ClobberMemory();
    }
    if (s.Shape1Top != rowTop(rowOf(state)) - 70)
        state.SkipWithError("the wrong row was framed");
}
BENCHMARK(BM_MoveWindow)->Arg(0)->Arg(1)->Arg(2);

void BM_QRectContainsWalk(benchmark::State &state)
{
    QVector<QRect> rows;
    rows.reserve(kItems);
    for (int i = 0; i < kItems; ++i)
        rows.append(QRect(800, int(rowTop(i)), 1800, int(kPitch)));
    const QPoint at(4000 - 2000, int(rowTop(rowOf(state)) + kRow / 2)); // inside the picture's width
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].contains(at)) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_QRectContainsWalk)->Arg(0)->Arg(1)->Arg(2);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
