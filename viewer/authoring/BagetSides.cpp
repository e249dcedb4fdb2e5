/*
 * Builds and drives the side-measuring panel: four radio buttons choose a side, Measure turns a
 * drawn rectangle into that side's tag text, and Save writes all four tags to Baget.ini. The tags
 * live in m_tags in the order left, right, upper, bottom, the order of BagetSide, so int(side)
 * indexes them. Every change to the tags goes through sync, which refreshes the label and enables
 * Save only when SidesComplete accepts all four. The panel starts hidden; Exit only hides it, and
 * a successful save hides it too.
 */
#include "viewer/authoring/BagetSides.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace viewer::authoring {

BagetSidesPanel::BagetSidesPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameSide"));
    setFrameShape(QFrame::Box);
    // Light grey fill with black text; setAutoFillBackground is what makes the Window colour paint
    // the frame.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    optLeft = new QRadioButton(QStringLiteral("Left side"), this);
    optRight = new QRadioButton(QStringLiteral("Right side"), this);
    optUp = new QRadioButton(QStringLiteral("Upper side"), this);
    optBottom = new QRadioButton(QStringLiteral("Bottom side"), this);
    picSide = new QLabel(this);
    picSide->setMinimumHeight(20);
    lvSide = new QPushButton(QStringLiteral("Save"), this);
    lvSide->setToolTip(QStringLiteral("Save Baget measures"));
    LvClose = new QPushButton(QStringLiteral("Exit"), this);
    LvClose->setToolTip(QStringLiteral("Exit"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Sides"), this), 0, 0, 1, 2);
    g->addWidget(optLeft, 1, 0);
    g->addWidget(optRight, 1, 1);
    g->addWidget(optUp, 2, 0);
    g->addWidget(optBottom, 2, 1);
    g->addWidget(picSide, 3, 0, 1, 2);
    g->addWidget(lvSide, 4, 0);
    g->addWidget(LvClose, 4, 1);
    connect(LvClose, &QPushButton::clicked, this, &QWidget::hide);
    // Every tag starts as "0", one character, so under SidesComplete's rule Save starts disabled.
    ClearSides();
    hide();
}

void BagetSidesPanel::Open(int picBoxWidth, int picBoxHeight)
{
    adjustSize();
    // Sizes arrive in twips and widget pixels count as 15 twips, so the centring offset is divided
    // by 15 back to pixels. For example, a 9000-twip area and a 200-pixel panel give (9000 - 3000)
    // / 2 / 15 = 200.
    move(int((picBoxWidth - width() * 15) / 2 / 15), int((picBoxHeight - height() * 15) / 2 / 15));
    show();
    raise();
    // Clearing after show makes each opening start from zero measurements; the label is then
    // emptied, replacing the text sync just wrote.
    ClearSides();
    picSide->clear();
}

void BagetSidesPanel::ClearSides()
{
    for (QString &t : m_tags)
        t = QStringLiteral("0");
    sync();
}

QString BagetSidesPanel::tagOf(BagetSide side) const
{
    return m_tags[int(side)];
}

void BagetSidesPanel::sync()
{
    lvSide->setEnabled(SidesComplete(m_tags[0], m_tags[1], m_tags[2], m_tags[3]));
    picSide->setText(QStringLiteral("L %1  R %2  U %3  B %4").arg(m_tags[0], m_tags[1], m_tags[2], m_tags[3]));
}

bool BagetSidesPanel::Measure(double left, double top, double width, double height, double L, double T, double W,
                              double H)
{
    // A rectangle too small for SideRectCounts is ignored and leaves every tag as it was.
    if (!SideRectCounts(width, height))
        return false;
    BagetSide side;
    // The checked radio button picks the side; with none checked the rectangle is ignored.
    if (optLeft->isChecked())
        side = BagetSide::Left;
    else if (optRight->isChecked())
        side = BagetSide::Right;
    else if (optUp->isChecked())
        side = BagetSide::Up;
    else if (optBottom->isChecked())
        side = BagetSide::Bottom;
    else
        return false;
    // Only the selected side's tag changes; sync may then enable Save once all four are filled.
    m_tags[int(side)] = SideText(SideValue(side, left, top, width, height, L, T, W, H));
    sync();
    return true;
}

bool BagetSidesPanel::SaveSides(const QString &framePath, QString *error)
{
    // The button's enabled state serves as the completeness check, so nothing is written while any
    // tag is still short.
    if (!lvSide->isEnabled())
        return false;
    if (!SaveBagetSides(framePath, m_tags[0], m_tags[1], m_tags[2], m_tags[3], error))
        return false;
    // The panel closes only after the file was written; on failure it stays open and *error
    // carries the reason from SaveBagetSides.
    hide();
    return true;
}

} // namespace viewer::authoring
