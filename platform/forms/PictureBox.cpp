#include "platform/forms/PictureBox.h"

#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace forms {

namespace {

QImage blankImage(QSize size, Color back)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(ToQColor(back));
    return img;
}

QStringList textRows(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return {text};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
    , m_fontName(QApplication::font().family())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_image = blankImage(size(), m_backColor);
}

PictureBox::~PictureBox() = default;

double PictureBox::ScaleWidth() const
{
    return PixelsToTwips(width() + m_viewLeft);
}

double PictureBox::ViewLeft() const
{
    return PixelsToTwips(m_viewLeft);
}

void PictureBox::setViewLeft(double twips)
{
    const int left = std::max(0, TwipsToPixels(twips));
    const int delta = left - m_viewLeft;
    if (delta == 0)
        return;
    m_viewLeft = left;
    // What stays in view moves with it; what comes into view is blank until drawn.
    fitImage();
    QImage moved = blankImage(m_image.size(), m_backColor);
    {
        QPainter p(&moved);
        p.drawImage(-delta, 0, m_image);
    }
    m_image = moved;
    m_screen = QImage();
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->move(w->pos() - QPoint(delta, 0));
    changed();
}

QPoint PictureBox::ToWidget(double xTwips, double yTwips) const
{
    return {TwipsToPixels(xTwips) - m_viewLeft, TwipsToPixels(yTwips)};
}

void PictureBox::beginPaint(QPainter &p)
{
    p.begin(&target());
    p.translate(-m_viewLeft, 0);
}

QPointF PictureBox::surfacePoint(const QMouseEvent *e) const
{
    const QPointF p = e->position();
    return {PixelsToTwips(p.x() + m_viewLeft), PixelsToTwips(p.y())};
}

double PictureBox::ScaleHeight() const
{
    return PixelsToTwips(height());
}

void PictureBox::fitImage() const
{
    const QSize s = size().expandedTo(QSize(1, 1));
    if (s == m_image.size())
        return;
    // What was drawn stays; new area gets the back colour.
    QImage fitted = blankImage(s, m_backColor);
    {
        QPainter p(&fitted);
        p.drawImage(0, 0, m_image);
    }
    m_image = fitted;
    m_screen = QImage();
}

const QImage &PictureBox::Image() const
{
    fitImage();
    return m_image;
}

const QImage &PictureBox::ScreenImage() const
{
    fitImage();
    return m_screen.isNull() ? m_image : m_screen;
}

QImage &PictureBox::target()
{
    fitImage();
    if (m_autoRedraw) {
        m_screen = QImage();
        return m_image;
    }
    if (m_screen.isNull())
        m_screen = m_image.copy();
    return m_screen;
}

void PictureBox::changed()
{
    update();
}

void PictureBox::Cls()
{
    fitImage();
    if (m_autoRedraw)
        m_image.fill(ToQColor(m_backColor));
    m_screen = QImage();
    m_currentX = 0;
    m_currentY = 0;
    changed();
}

void PictureBox::setBackColor(Color c)
{
    m_backColor = c;
    fitImage();
    m_image.fill(ToQColor(c));
    m_screen = QImage();
    changed();
}

void PictureBox::setAutoRedraw(bool on)
{
    m_autoRedraw = on;
}

void PictureBox::Refresh()
{
    m_screen = QImage();
    repaint();
}

void PictureBox::setFontSize(double points)
{
    if (points > 0)
        m_fontSize = points;
}

QFont PictureBox::SurfaceFont() const
{
    QFont f(m_fontName);
    f.setPixelSize(std::max(1, CLng(m_fontSize * 96.0 / 72.0)));
    f.setBold(m_fontBold);
    f.setItalic(m_fontItalic);
    f.setUnderline(m_fontUnderline);
    return f;
}

double PictureBox::TextWidth(const QString &text) const
{
    const QFontMetrics fm(SurfaceFont());
    int w = 0;
    for (const QString &row : textRows(text))
        w = std::max(w, fm.horizontalAdvance(row));
    return PixelsToTwips(w);
}

double PictureBox::TextHeight(const QString &text) const
{
    const QFontMetrics fm(SurfaceFont());
    return PixelsToTwips(double(fm.height()) * textRows(text).size());
}

int PictureBox::rowLift(const QFont &font, const QFontMetrics &fm) const
{
    // Some fonts draw "_" and the descenders below the row that TextHeight gives them, where the next row's
    // background would paint them away: such text sits that much higher in its row.
    if (font != m_liftFont) {
        m_liftFont = font;
        const int lowest = fm.ascent() + fm.boundingRect(QStringLiteral("_gjpqy")).bottom();
        m_lift = std::clamp(lowest - (fm.height() - 1), 0, std::max(0, fm.ascent() - fm.capHeight()));
    }
    return m_lift;
}

void PictureBox::drawText(const QString &text, bool newRow)
{
    const QFont font = SurfaceFont();
    const QFontMetrics fm(font);
    const int baseline = fm.ascent() - rowLift(font, fm);
    const QStringList rows = textRows(text);
    QPainter p;
    beginPaint(p);
    p.setFont(font);
    p.setPen(ToQColor(m_foreColor));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &row = rows.at(i);
        if (!row.isEmpty())
            p.drawText(QPoint(TwipsToPixels(m_currentX), TwipsToPixels(m_currentY) + baseline), row);
        const bool last = i == rows.size() - 1;
        if (last && !newRow) {
            m_currentX += PixelsToTwips(fm.horizontalAdvance(row));
        } else {
            m_currentX = 0;
            m_currentY += PixelsToTwips(fm.height());
        }
    }
    changed();
}

void PictureBox::Print(const QString &text)
{
    drawText(text, true);
}

void PictureBox::PrintInline(const QString &text)
{
    drawText(text, false);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<Color> colour, bool box, bool filled)
{
    const QColor c = ToQColor(colour.value_or(m_foreColor));
    const int px1 = TwipsToPixels(x1), py1 = TwipsToPixels(y1);
    const int px2 = TwipsToPixels(x2), py2 = TwipsToPixels(y2);
    QPainter p;
    beginPaint(p);
    QPen pen(c, m_drawWidth, Qt::SolidLine, m_drawWidth > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::MiterJoin);
    if (!box) {
        p.setPen(pen);
        if (px1 == px2 && py1 == py2)
            p.drawPoint(px1, py1);
        else
            p.drawLine(px1, py1, px2, py2);
    } else {
        const int left = std::min(px1, px2), right = std::max(px1, px2);
        const int top = std::min(py1, py2), bottom = std::max(py1, py2);
        // Both corners belong to the box.
        const QRect inclusive(QPoint(left, top), QPoint(right, bottom));
        if (filled) {
            p.fillRect(inclusive, c);
        } else {
            if (m_fillStyle == vbFSSolid)
                p.fillRect(inclusive, ToQColor(m_fillColor));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(left, top, right - left, bottom - top));
        }
    }
    m_currentX = x2;
    m_currentY = y2;
    changed();
}

void PictureBox::Circle(double x, double y, double radius, std::optional<Color> colour)
{
    const QPoint centre(TwipsToPixels(x), TwipsToPixels(y));
    const int r = std::abs(TwipsToPixels(radius));
    QPainter p;
    beginPaint(p);
    p.setPen(QPen(ToQColor(colour.value_or(m_foreColor)), m_drawWidth));
    if (m_fillStyle == vbFSSolid)
        p.setBrush(ToQColor(m_fillColor));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    m_currentX = x;
    m_currentY = y;
    changed();
}

void PictureBox::PSet(double x, double y, std::optional<Color> colour)
{
    QImage &img = target();
    const QPoint pt(TwipsToPixels(x), TwipsToPixels(y));
    const QColor c = ToQColor(colour.value_or(m_foreColor));
    if (m_drawWidth <= 1) {
        const QPoint shown = pt - QPoint(m_viewLeft, 0);
        if (img.rect().contains(shown))
            img.setPixelColor(shown, c);
    } else {
        QPainter p;
        beginPaint(p);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(pt) + QPointF(0.5, 0.5), m_drawWidth / 2.0, m_drawWidth / 2.0);
    }
    m_currentX = x;
    m_currentY = y;
    changed();
}

void PictureBox::PaintPicture(const QImage &picture, double x, double y, std::optional<double> width,
                              std::optional<double> height)
{
    if (picture.isNull())
        return;
    int w = width ? TwipsToPixels(*width) : picture.width();
    int h = height ? TwipsToPixels(*height) : picture.height();
    if (w == 0 || h == 0)
        return;
    int left = TwipsToPixels(x);
    int top = TwipsToPixels(y);
    const bool flipX = w < 0, flipY = h < 0;
    // A negative size draws leftwards / upwards from the point, mirrored.
    if (flipX) {
        w = -w;
        left -= w;
    }
    if (flipY) {
        h = -h;
        top -= h;
    }
    QPainter p;
    beginPaint(p);
    // Enlarged pictures keep crisp pixels as the run time's stretch does; reduced ones are smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, w < picture.width() || h < picture.height());
    p.drawImage(QRect(left, top, w, h), (flipX || flipY) ? picture.mirrored(flipX, flipY) : picture);
    changed();
}

void PictureBox::PaintPicture(const QPixmap &picture, double x, double y, std::optional<double> width,
                              std::optional<double> height)
{
    PaintPicture(picture.toImage(), x, y, width, height);
}

Color PictureBox::Point(double x, double y) const
{
    const QImage &img = ScreenImage();
    const QPoint pt(TwipsToPixels(x) - m_viewLeft, TwipsToPixels(y));
    if (!img.rect().contains(pt))
        return PointOutside;
    return FromQColor(img.pixelColor(pt));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, ScreenImage());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    fitImage();
    QWidget::resizeEvent(event);
    emit Resize();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // The press that completes a double click is announced by DblClick alone, as the run time orders it.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick))
        return;
    m_pressedInside = true;
    m_afterDouble = false;
    const QPointF t = surfacePoint(event);
    emit MouseDown(MouseButton(*event), ShiftState(event->modifiers()), t.x(), t.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF t = surfacePoint(event);
    emit MouseMove(MouseButton(*event), ShiftState(event->modifiers()), t.x(), t.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF t = surfacePoint(event);
    const bool click = m_pressedInside && !m_afterDouble && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    m_afterDouble = false;
    emit MouseUp(MouseButton(*event), ShiftState(event->modifiers()), t.x(), t.y());
    if (click)
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click raises DblClick in place of MouseDown; its release gives no Click.
    m_pressedInside = true;
    m_afterDouble = true;
    emit DblClick();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    int code = KeyCode(*event);
    if (code != 0)
        emit KeyDown(code, KeyShift(*event));
    int ascii = KeyAscii(*event);
    if (ascii != 0)
        emit KeyPress(ascii);
    event->accept();
}

void PictureBox::keyReleaseEvent(QKeyEvent *event)
{
    int code = KeyCode(*event);
    if (code != 0)
        emit KeyUp(code, KeyShift(*event));
    event->accept();
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit GotFocus();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit LostFocus();
}

} // namespace forms
