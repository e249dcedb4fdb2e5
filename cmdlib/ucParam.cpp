/*
 * A parameter box on the schema map, sized and placed in twips through the Twips conversions,
 * whose single child ParamText draws the title and turns mouse, key and focus events into the
 * box's signals. A left press stores its point in twips in the box's press field. Once a held move
 * passes the threshold, moving is set and BoxMove reports the press point, again on each later
 * move, until a release clears both. GetXY places links at the box's left edge and the vertical
 * middle of its field.
 */
#include "cmdlib/ucParam.h"

#include "platform/forms/Twips.h"

#include <QKeyEvent>
#include <QPainter>

namespace virmont {

using forms::PixelsToTwips;
using forms::TwipsToPixels;

namespace parambox {

// Once moving, every move counts. Before that, a pull must be strictly greater than kDragThreshold
// along either axis.
bool PullMoves(QPointF press, QPointF now, bool moving)
{
    if (moving)
        return true;
    return std::abs(now.x() - press.x()) > kDragThreshold || std::abs(now.y() - press.y()) > kDragThreshold;
}

} // namespace parambox

// The text field: shows the box's text, light cyan while it has the focus; the box's gestures start here.
class ParamText : public QWidget {
public:
    explicit ParamText(ucParam *box) : QWidget(box), box(box)
    {
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(QStringLiteral("Press Enter or use double_click to edit"));
        setAutoFillBackground(true);
        setBackground(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        QString shown = box->title;
        // Line breaks are shown as blanks, and at most 200 characters are drawn.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, shown.left(200));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        setFocus(Qt::MouseFocusReason);
        box->moving = false;
        // A press with any other button stores a null point, so the moves that follow it are
        // ignored.
        box->press = e->button() == Qt::LeftButton
                         ? QPointF(PixelsToTwips(e->position().x()), PixelsToTwips(e->position().y()))
                         : QPointF();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // A press at the field's very corner counts as none.
        if (!(e->buttons() & Qt::LeftButton) || box->press.isNull())
            return;
        const QPointF now(PixelsToTwips(e->position().x()), PixelsToTwips(e->position().y()));
        if (!parambox::PullMoves(box->press, now, box->moving))
            return;
        box->moving = true;
        // The press point is emitted, not the current one, so the host can keep the grabbed
        // offset.
        emit box->BoxMove(box->press.x(), box->press.y());
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        box->press = QPointF();
        box->moving = false;
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { emit box->DblClick(); }
    // Enter and Return act as a double-click, and Delete emits DelPressed.
    void keyReleaseEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Delete)
            emit box->DelPressed();
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            emit box->DblClick();
    }
    void focusInEvent(QFocusEvent *) override
    {
        setBackground(QColor(192, 255, 255));
        emit box->EnterControl();
    }
    void focusOutEvent(QFocusEvent *) override
    {
        setBackground(Qt::white);
        emit box->ExitControl();
    }

private:
    void setBackground(const QColor &c)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c);
        setPalette(pal);
    }
    ucParam *box;
};

ucParam::ucParam(QWidget *parent) : QWidget(parent)
{
    txt = new ParamText(this);
    resize(TwipsToPixels(parambox::kWidth), TwipsToPixels(parambox::kHeight));
    txt->setGeometry(rect());
}

void ucParam::setTitle(const QString &newTitle)
{
    title = newTitle;
    txt->update();
}

void ucParam::SetTip(const QString &str) { txt->setToolTip(str); }

bool ucParam::GetXY(FieldPlace *place) const
{
    place->x = LeftT();
    // Example: a field 20 pixels high is 300 twips, so y is the top plus 150.
    place->y = TopT() + PixelsToTwips(txt->height()) / 2;
    place->w = WidthT();
    return true;
}

double ucParam::LeftT() const { return PixelsToTwips(x()); }
double ucParam::TopT() const { return PixelsToTwips(y()); }
double ucParam::WidthT() const { return PixelsToTwips(width()); }
double ucParam::HeightT() const { return PixelsToTwips(height()); }
void ucParam::MoveT(double left, double top) { move(TwipsToPixels(left), TwipsToPixels(top)); }
QWidget *ucParam::textField() const { return txt; }

void ucParam::resizeEvent(QResizeEvent *)
{
    // Below 100 twips in either direction, the field keeps its last geometry.
    if (WidthT() < 100 || HeightT() < 100)
        return;
    txt->setGeometry(rect());
}

} // namespace virmont
