// Snapshot scenes of the DTS tool's grids (three grids, each with its own columns, one column hidden) and of the
// picture button in each of its looks.
#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/snapshot/Scenes.h"

#include <QFont>
#include <QHBoxLayout>
#include <QWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");
// The first character of a line that makes it a header row, as in the plain grid scene.
const QString Header(QChar(7));
const QString Entry(QChar(1));

const scenes::Registrar dtsGrids(
    QStringLiteral("listbox-dts-grids"),
    QStringLiteral("List control, DTS tool's build: three grids with their own columns, the second column of the first hidden"),
    [] {
        auto *list = new ucListBox(nullptr, ControlBuild::DtsTool);
        list->resize(560, 300);
        list->show();
        list->sGrid(QStringLiteral("\t2600,5200"));
        // The bracketed part of a header holds its own column entries, separated by Entry. The
        // second header has none. The caption calls the first grid's second column hidden, and its
        // entry alone begins with F.
        list->Text(QStringList{
            Header + QStringLiteral("Package\tOwner\tCreated[[\tT2600") + Entry + QStringLiteral("F1800") + Entry
                + QStringLiteral("T2400"),
            QStringLiteral("LoadOrders\tsa\t2026-03-01"),
            QStringLiteral("NightlyCopy\tdbo\t2026-03-04"),
            Header + QStringLiteral("Step\tState"),
            QStringLiteral("Copy Orders\tdone"),
            QStringLiteral("Copy Lines\tfailed"),
            Header + QStringLiteral("Time\tMessage[[\tT1500") + Entry + QStringLiteral("T5000"),
            QStringLiteral("02:00:01\tstarted"),
            QStringLiteral("02:00:09\t1200 rows copied"),
        }.join(CrLf));
        list->SetStrPos(3);
        return list;
    });

const scenes::Registrar buttonLooks(
    QStringLiteral("lvbutton-looks"),
    QStringLiteral("Picture button: raised, flat, hover, sunken and disabled"), [] {
        auto *row = new QWidget();
        auto *layout = new QHBoxLayout(row);
        layout->setSpacing(6);
        const QStringList captions{QStringLiteral("Raised"), QStringLiteral("Flat"), QStringLiteral("Hover"),
                                   QStringLiteral("Sunken"), QStringLiteral("Disabled")};
        QList<LvButton *> buttons;
        // The five buttons are made alike; each look is set only after the row is shown.
        for (const QString &caption : captions) {
            auto *b = new LvButton(row);
            b->setFixedSize(96, 24);
            b->Caption(caption);
            layout->addWidget(b);
            buttons << b;
        }
        row->resize(540, 40);
        row->show();
        // Index 1 is the "Flat" button.
        buttons.at(1)->BorderStyle(1);
        buttons.at(2)->BorderStyle(0); // a flat button under the pointer shows the raised border
        forms::Color black = 0;
        forms::Color white = 0xFFFFFF;
        // The sunken look comes from drawing the border lines with black, then white.
        buttons.at(3)->DrawLines(black, white);
        // The last button gets the disabled look.
        buttons.at(4)->Enabled(false);
        return row;
    });

} // namespace
