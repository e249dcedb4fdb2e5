// Building and showing a wizard page of 500 to 2,000 control lines (check boxes, option buttons in frames,
// labels, links, images, shapes, separators, command buttons and text boxes), beside creating the same widgets
// directly in a dialog at the same places. Both are shown and their events processed once.
#include "benchmarks/WidgetBenchMain.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/frmDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

using namespace orvane::pages;

// Ten kinds in turn; every fifth option button stands in the frame before it.
QStringList PageLines(int count)
{
    // The header line; the "}" appended after the loop closes the page.
    QStringList lines{QStringLiteral("Form ?=Many controls")};
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The kind is i % 10, and a frame always falls on i % 10 == 1, so each option button names
        // the frame one line above; for example, i = 12 gives frame=f11.
        switch (i % 10) {
        case 0: lines << QStringLiteral("Check Name=c%1,?=Check box %1,default=T").arg(n); break;
        case 1: lines << QStringLiteral("Frame Name=f%1,?=Frame %1,len=3000,height=700").arg(n); break;
        case 2: lines << QStringLiteral("Radio Name=r%1,?=Option %1,frame=f%2,y=300").arg(n, QString::number(i - 1)); break;
        case 3: lines << QStringLiteral("Labe Name=l%1,?=Label number %1,bold=T").arg(n); break;
        case 4: lines << QStringLiteral("Href Name=h%1,?=Link %1").arg(n); break;
        case 5: lines << QStringLiteral("Shape Name=s%1,shape=2,color=12,len=900,height=300").arg(n); break;
        case 6: lines << QStringLiteral("Line"); break;
        case 7: lines << QStringLiteral("Command Name=b%1,?=Button %1,len=12").arg(n); break;
        case 8: lines << QStringLiteral("Image len=600,height=300"); break;
        default: lines << QStringLiteral("Text Name=t%1,?=Text %1:,len=30").arg(n); break;
        }
    }
    lines << QStringLiteral("}");
    return lines;
}

void BM_PageBuiltAndShown(benchmark::State &state)
{
    // The lines are built once per argument, outside the timed loop.
    const QStringList lines = PageLines(int(state.range(0)));
    qsizetype controls = 0;
    for (auto _ : state) {
        PageRunState run;
        PageBuilder builder(run);
        // Both page benchmarks measure text with frmDlg's functions, so the two differ only by the
        // dialog.
        builder.setTextWidth(&frmDlg::TextWidth);
        builder.setBoldTextWidth(&frmDlg::BoldTextWidth);
        const BuiltPage page = builder.build(lines);
        // The dialog is laid out from the page's right and bottom edges and shown; processEvents
        // then runs the events that showing posted, inside the timed iteration.
        frmDlg dlg(page, LayOutPage(page.pageRight, page.pageBottom, 9000), true);
        dlg.show();
        QApplication::processEvents();
        // Kept from the last iteration for the counter.
        controls = page.controls.size();
    }
    state.counters["controls"] = double(controls);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageBuiltAndShown)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The page model alone, without a window.
void BM_PageModelOnly(benchmark::State &state)
{
    const QStringList lines = PageLines(int(state.range(0)));
    for (auto _ : state) {
        PageRunState run;
        PageBuilder builder(run);
        builder.setTextWidth(&frmDlg::TextWidth);
        builder.setBoldTextWidth(&frmDlg::BoldTextWidth);
        // The control count keeps the built page in use.
        benchmark::DoNotOptimize(builder.build(lines).controls.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageModelOnly)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The widgets of the same page made directly: what any page of these controls costs.
void BM_SameWidgetsDirectly(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        // The dialog lives on the stack, so it and every widget parented under it are deleted at
        // the end of each iteration.
        QDialog dlg;
        auto *content = new QWidget(&dlg);
        // frame is null only until i = 1 makes the first frame, which always comes before the
        // first option button at i = 2.
        QGroupBox *frame = nullptr;
        int top = 7;
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i);
            QWidget *w = nullptr;
            switch (i % 10) {
            case 0: {
                auto *c = new QCheckBox(QStringLiteral("Check box ") + n, content);
                c->setChecked(true);
                w = c;
                break;
            }
            case 1: w = frame = new QGroupBox(QStringLiteral("Frame ") + n, content); break;
            // Option buttons go into the last frame and leave w null, so they are not placed and
            // top does not move.
            case 2: new QRadioButton(QStringLiteral("Option ") + n, frame); break;
            case 3: {
                auto *l = new QLabel(QStringLiteral("Label number ") + n, content);
                QFont bold = l->font();
                bold.setBold(true);
                l->setFont(bold);
                w = l;
                break;
            }
            case 4: w = new QLabel(QStringLiteral("Link ") + n, content); break;
            case 5: w = new QWidget(content); break;
            case 6: w = new QFrame(content); break;
            case 7: w = new QPushButton(QStringLiteral("Button ") + n, content); break;
            case 8: w = new QLabel(content); break;
            default:
                // A text line makes two widgets: the caption label, which is left unplaced, and
                // the line edit, which is placed.
                new QLabel(QStringLiteral("Text ") + n + QLatin1Char(':'), content);
                w = new QLineEdit(content);
                break;
            }
            // Nine kinds in ten set w. For 500 lines, 450 widgets are placed 27 pixels apart and
            // top ends at 7 + 450 × 27 = 12,157.
            if (w) {
                w->setGeometry(7, top, 200, 20);
                top += 27;
            }
        }
        content->resize(600, top);
        // The dialog stays 400 high while content is as tall as top reached.
        dlg.resize(600, 400);
        dlg.show();
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SameWidgetsDirectly)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
