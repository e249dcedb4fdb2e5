// A table box of the schema map: the object's title over the list of its fields. It knows nothing of the map;
// every gesture goes to the host as a signal. Sizes and places are in twips (15 a pixel).
#pragma once
#include "cmdlib/MapLinks.h"

#include <QListWidget>
#include <QWidget>

class QLabel;
class QMenu;

namespace virmont {

// Box geometry on twips, shared with the tests.
namespace tablebox {
inline constexpr double kStripHeight = 250;
inline constexpr int kMaxRows = 8;
inline constexpr double kDragStart = 250;
// Height of the list for n items (at most 8 counted) with the font's text height.
double ListHeight(int items, double textHeight);
// The anchor height of row `pos` with `top` the first visible row; boxTop/boxHeight place the box.
double RowAnchor(int pos, int top, int items, double listHeight, double boxTop, double boxHeight);
// The row (from the first visible one) a drop at y below the list's top lands on.
int DropRow(double y, int items, double listHeight);
// The box's new place under the pointer (pointer on the surface, in twips) less its press point; nothing when
// it would leave the surface's margin (left < 160 or top < 10).
std::optional<QPointF> MovePlace(QPointF pointer, double xTek, double yTek);
} // namespace tablebox

class TableFieldList;

class ucTable : public QWidget {
    Q_OBJECT
public:
    explicit ucTable(QWidget *parent = nullptr);

    void Reset();
    QString Title() const;
    void setTitle(const QString &title);
    void setMultiSelect(bool enabled);
    // Fills the list from lines ended by CR LF (text after the last one is not used) and sizes the box.
    void setList(const QString &text);
    // The selected items, each followed by CR LF.
    QString List() const;
    // Where a link to `field` attaches; false when the field is not in the list.
    bool GetXY(const QString &field, FieldPlace *place) const;
    // Selects the items named in "a|b|" (text after the last "|" is ignored).
    void SelectItems(const QString &names);

    double LeftT() const;
    double TopT() const;
    double WidthT() const;
    double HeightT() const;
    void MoveT(double left, double top);
    double TextHeightT() const { return textHeight; }
    QListWidget *fieldList() const;
    QMenu *popupMenu() const { return menu; }

    bool bLinked = false;

signals:
    void MakeLink();
    void BoxMove(double xTek, double yTek);
    void ItemMove();
    void ExitControl();
    void EnterControl();
    void DblClick();
    void OpenClick();
    void DelPressed();
    void RelPressed(const QString &word);
    void NewLink(const QString &from, const QString &to);
    void StartofDrag(double xBeg, double yBeg);
    void StopofDrag();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    friend class TableFieldList;
    void relations(bool to);
    void focusEvent(QFocusEvent *e);
    void focusChanged(bool in);
    bool pressOn(QMouseEvent *e, QWidget *element);
    bool moveOn(QMouseEvent *e, bool surface);
    void setBoxSizeT(double w, double h);
    double listHeightT() const;

    QLabel *label = nullptr;
    TableFieldList *list = nullptr;
    QMenu *menu = nullptr;
    double textHeight = 0;
    QPointF press;
    bool skipMove = false;
    bool hasFocusInside = false;
};

} // namespace virmont
