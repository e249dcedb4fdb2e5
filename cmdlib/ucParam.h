// A parameter box of the schema map: one text field holding a condition (or a comment on a map of procedures),
// linked to the field it was dragged from. Every gesture goes to the host as a signal. Twips as ucTable.
#pragma once
#include "cmdlib/MapLinks.h"

#include <QWidget>

namespace virmont {

namespace parambox {
inline constexpr double kWidth = 825;
inline constexpr double kHeight = 300;
inline constexpr double kDragThreshold = 100;
// Whether a pull from `press` to `now` (twips) moves the box: past the threshold on either axis, or at once
// once moving.
bool PullMoves(QPointF press, QPointF now, bool moving);
} // namespace parambox

class ParamText;

class ucParam : public QWidget {
    Q_OBJECT
public:
    explicit ucParam(QWidget *parent = nullptr);

    QString Title() const { return title; }
    void setTitle(const QString &newTitle);
    void SetTip(const QString &str);
    // Where a link ends at the box: its left edge, the middle of the text field's height.
    bool GetXY(FieldPlace *place) const;

    double LeftT() const;
    double TopT() const;
    double WidthT() const;
    double HeightT() const;
    void MoveT(double left, double top);
    QWidget *textField() const;

    int iLinkIndx = 0;
    QString sLinkTbl;

signals:
    void BoxMove(double xTek, double yTek);
    void ExitControl();
    void EnterControl();
    void DblClick();
    void DelPressed();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class ParamText;
    ParamText *txt = nullptr;
    QString title;
    QPointF press;
    bool moving = false;
};

} // namespace virmont
