// The side-measuring panel (FrameSide): the author selects a side and draws a rectangle over that side's border
// of the frame picture on show; "Save Baget measures" writes the frame's Baget.ini line.
#pragma once
#include "viewer/authoring/Baget.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QRadioButton;

namespace viewer::authoring {

class BagetSidesPanel : public QFrame {
    Q_OBJECT
public:
    explicit BagetSidesPanel(QWidget *parent = nullptr);

    // mnuSides_Click: centred in the picture area (twips), shown, sides cleared.
    void Open(int picBoxWidth, int picBoxHeight);
    void ClearSides();
    // A rectangle (twips) drawn over the picture drawn at L, T, W, H: the selected side's value.
    bool Measure(double left, double top, double width, double height, double L, double T, double W, double H);
    // lvSide_Click for the frame picture on show (its path); false with the reason when nothing was written.
    bool SaveSides(const QString &framePath, QString *error = nullptr);

    QRadioButton *optLeft, *optRight, *optUp, *optBottom;
    QLabel *picSide;
    QPushButton *lvSide, *LvClose;
    QString tagOf(BagetSide side) const;

private:
    void sync();
    QString m_tags[4];
};

} // namespace viewer::authoring
