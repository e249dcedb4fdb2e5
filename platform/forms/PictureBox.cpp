/*
 * A widget that keeps a drawing surface and raises run-time events for mouse, keys, focus and
 * resizing. m_image holds the lasting picture. When AutoRedraw is off, drawing goes to m_screen
 * instead, a copy of m_image that Cls, Refresh, scrolling and resizing throw away. Each drawing
 * method takes twips and converts them to pixels. It paints through beginPaint, which picks the
 * target and shifts by the view offset, then moves the current position and calls changed() to
 * schedule a repaint. Before the images are touched, fitImage resizes them to the widget;
 * paintEvent shows ScreenImage.
 */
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

#include <cmath>

namespace forms {

namespace {

// The size is raised to at least 1x1 because a widget of zero size would otherwise give a null
// image that cannot be painted into.
QImage blankImage(QSize size, Color back)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(ToQColor(back));
    return img;
}

// Text without a break gives one row, so "" gives one empty row; "a\n" gives "a" and "".
QStringList textRows(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return {text};
    // "\r\n" is tried first so that a CRLF counts as one break, not as two breaks with an empty
    // row between them.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

} // namespace

// Qt may skip erasing the background because paintEvent covers the whole widget with the fitted
// image. StrongFocus lets the box receive the key events below.
PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
    , m_fontName(QApplication::font().family())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_image = blankImage(size(), m_backColor);
}

PictureBox::~PictureBox() = default;

// The extent from the surface origin to the right edge of the view: 100 px wide and scrolled 20 px
// gives 120 px, in twips.
double PictureBox::ScaleWidth() const
{
    return PixelsToTwips(width() + m_viewLeft);
}

double PictureBox::ViewLeft() const
{
    return PixelsToTwips(m_viewLeft);
}

// Negative positions are clamped to 0, and the view scrolls by the difference: from 30 px to 10 px
// scrolls by -20.
void PictureBox::setViewLeft(double twips)
{
    const int left = std::max(0, TwipsToPixels(twips));
    scrollView(left - m_viewLeft, 0);
}

double PictureBox::ViewTop() const
{
    return PixelsToTwips(m_viewTop);
}

void PictureBox::setViewTop(double twips)
{
    const int top = std::max(0, TwipsToPixels(twips));
    scrollView(0, top - m_viewTop);
}

// Called with dx 20, the content moves 20 px left and the rightmost 20 columns take the back
// colour. Transient drawing is dropped. Child widgets move the other way, so they keep their place
// on the surface.
void PictureBox::scrollView(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    m_viewLeft += dx;
    m_viewTop += dy;
    // What stays in view moves with it; what comes into view is blank until drawn.
    fitImage();
    QImage moved = blankImage(m_image.size(), m_backColor);
    {
        QPainter p(&moved);
        p.drawImage(-dx, -dy, m_image);
    }
    m_image = moved;
    m_screen = QImage();
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->move(w->pos() - QPoint(dx, dy));
    changed();
}

// The inverse of surfacePoint: surface twips become widget pixels.
QPoint PictureBox::ToWidget(double xTwips, double yTwips) const
{
    return {TwipsToPixels(xTwips) - m_viewLeft, TwipsToPixels(yTwips) - m_viewTop};
}

// Callers draw in surface pixels; the translation places them in the image of the view. The
// painter ends when it is destroyed.
void PictureBox::beginPaint(QPainter &p)
{
    p.begin(&target());
    p.translate(-m_viewLeft, -m_viewTop);
}

// Widget pixels become surface twips by adding the scroll offset.
QPointF PictureBox::surfacePoint(const QMouseEvent *e) const
{
    const QPointF p = e->position();
    return {PixelsToTwips(p.x() + m_viewLeft), PixelsToTwips(p.y() + m_viewTop)};
}

double PictureBox::ScaleHeight() const
{
    return PixelsToTwips(height() + m_viewTop);
}

// Although const, this replaces both images, so they must be mutable. The top-left content is kept
// and shrinking crops it. The screen copy is dropped because its size no longer matches.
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

// When m_screen exists it holds the lasting picture plus any transient drawing, so that is what is
// shown.
const QImage &PictureBox::ScreenImage() const
{
    fitImage();
    return m_screen.isNull() ? m_image : m_screen;
}

// With AutoRedraw on, drawing is lasting, and any old transient copy is dropped. With it off, the
// lasting picture is copied once and later drawing piles up on the copy, leaving m_image
// untouched.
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

// With AutoRedraw off, only the transient drawing goes and the lasting picture shows again. Either
// way the position returns to 0,0.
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

// Unlike Cls, this wipes the lasting picture whatever AutoRedraw is.
void PictureBox::setBackColor(Color c)
{
    m_backColor = c;
    fitImage();
    m_image.fill(ToQColor(c));
    m_screen = QImage();
    changed();
}

// This only affects where later drawing lands; nothing is repainted.
void PictureBox::setAutoRedraw(bool on)
{
    m_autoRedraw = on;
}

// repaint() draws at once rather than queueing as update() does.
void PictureBox::Refresh()
{
    m_screen = QImage();
    repaint();
}

// A size of zero or less is ignored and the old size kept.
void PictureBox::setFontSize(double points)
{
    if (points > 0)
        m_fontSize = points;
}

// Points are converted at 96 pixels per inch (12 pt gives 16 px), with a floor of 1 px.
QFont PictureBox::SurfaceFont() const
{
    QFont f(m_fontName);
    f.setPixelSize(std::max(1, CLng(m_fontSize * 96.0 / 72.0)));
    f.setBold(m_fontBold);
    f.setItalic(m_fontItalic);
    f.setUnderline(m_fontUnderline);
    return f;
}

// The widest row's advance is used, so the width of "ab\nabcd" is that of "abcd".
double PictureBox::TextWidth(const QString &text) const
{
    const QFontMetrics fm(SurfaceFont());
    int w = 0;
    for (const QString &row : textRows(text))
        w = std::max(w, fm.horizontalAdvance(row));
    return PixelsToTwips(w);
}

// Row height times row count: two rows of 19 px give 38 px.
double PictureBox::TextHeight(const QString &text) const
{
    const QFontMetrics fm(SurfaceFont());
    return PixelsToTwips(double(fm.height()) * textRows(text).size());
}

// The result is cached per font in mutable fields. lowest is the bottom pixel of the sample
// measured from the row top. With ascent 15, bottom 5 and height 19, lowest is 20 and the lift is
// 2, capped at ascent minus cap height so capitals stay inside the row.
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

// Empty rows draw nothing but still advance. Each break returns X to 0 and moves Y down one row
// height, and so does the last row when newRow is set. Print "a\nb" ends at the start of the third
// row, while PrintInline "ab" only moves X by the width of "ab".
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

// The box corners are inclusive, so (0,0)-(2,2) fills 3x3 pixels. The outline rectangle uses right
// minus left because a drawn rectangle already reaches both edges.
void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<Color> colour, bool box, bool filled)
{
    const QColor c = ToQColor(colour.value_or(m_foreColor));
    const int px1 = TwipsToPixels(x1), py1 = TwipsToPixels(y1);
    const int px2 = TwipsToPixels(x2), py2 = TwipsToPixels(y2);
    QPainter p;
    beginPaint(p);
    const QPen pen = outlinePen(c);
    if (!box) {
        // An invisible pen draws nothing, but the position still moves.
        p.setPen(pen);
        if (pen.style() != Qt::NoPen && px1 == px2 && py1 == py2)
            p.drawPoint(px1, py1);
        else if (pen.style() != Qt::NoPen)
            p.drawLine(px1, py1, px2, py2);
    } else {
        const int left = std::min(px1, px2), right = std::max(px1, px2);
        const int top = std::min(py1, py2), bottom = std::max(py1, py2);
        // Both corners belong to the box.
        const QRect inclusive(QPoint(left, top), QPoint(right, bottom));
        if (filled) {
            p.fillRect(inclusive, c);
        } else {
            // The fill colour applies only to a solid fill style; other styles leave the inside
            // alone.
            if (m_fillStyle == vbFSSolid)
                p.fillRect(inclusive, ToQColor(m_fillColor));
            if (pen.style() != Qt::NoPen) {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRect(left, top, right - left, bottom - top));
            }
        }
    }
    // The position moves to the second point even when an invisible pen drew nothing.
    m_currentX = x2;
    m_currentY = y2;
    changed();
}

// Every style other than vbInvisible is solid once the width is above 1. Widths above 1 use round
// caps, width 1 uses square caps.
QPen PictureBox::outlinePen(const QColor &c) const
{
    Qt::PenStyle style = Qt::SolidLine;
    // Patterned pens exist only at width 1, as in the run time.
    if (m_drawStyle == vbInvisible)
        style = Qt::NoPen;
    else if (m_drawWidth == 1 && m_drawStyle == vbDash)
        style = Qt::DashLine;
    else if (m_drawWidth == 1 && m_drawStyle == vbDot)
        style = Qt::DotLine;
    else if (m_drawWidth == 1 && m_drawStyle == vbDashDot)
        style = Qt::DashDotLine;
    else if (m_drawWidth == 1 && m_drawStyle == vbDashDotDot)
        style = Qt::DashDotDotLine;
    return QPen(c, m_drawWidth, style, m_drawWidth > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::MiterJoin);
}

void PictureBox::Circle(double x, double y, double radius, std::optional<Color> colour)
{
    Circle(x, y, radius, colour, std::nullopt, std::nullopt, 1.0);
}

// An aspect below 1 flattens the shape: radius 100 px with aspect 0.5 gives ry 50. Above 1 it
// narrows it: aspect 2 gives rx 50. An aspect of 0 or less, or exactly 1, gives a circle, and a
// negative radius counts by its size.
void PictureBox::Circle(double x, double y, double radius, std::optional<Color> colour, std::optional<double> start,
                        std::optional<double> end, double aspect)
{
    const QPoint centre(TwipsToPixels(x), TwipsToPixels(y));
    // Whole pixels for the half axes, as a plain circle always had.
    int rx = std::abs(TwipsToPixels(radius));
    int ry = rx;
    if (aspect > 0 && aspect < 1)
        ry = CLng(rx * aspect);
    else if (aspect > 1)
        rx = CLng(ry / aspect);
    QPainter p;
    beginPaint(p);
    const QColor c = ToQColor(colour.value_or(m_foreColor));
    QPen pen(c, m_drawWidth);
    pen.setStyle(outlinePen(c).style());
    p.setPen(pen);
    const QRect bounds(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    if (!start && !end) {
        p.setBrush(m_fillStyle == vbFSSolid ? QBrush(ToQColor(m_fillColor)) : QBrush(Qt::NoBrush));
        p.drawEllipse(centre, rx, ry);
    } else {
        // Angle signs are dropped and both angles taken modulo a turn. A span of zero or less
        // gains a turn: start 3π/2 and end π/2 give π, and equal angles give a full turn. Arcs get
        // no fill.
        constexpr double turn = 2 * 3.14159265358979323846;
        const double a0 = std::fmod(std::abs(start.value_or(0.0)), turn);
        double a1 = std::fmod(std::abs(end.value_or(turn)), turn);
        double span = a1 - a0;
        if (span <= 0)
            span += turn;
        // Qt counts sixteenths of a degree, counter-clockwise from 3 o'clock on the screen, as the arcs do.
        const double toSixteenths = 180.0 / 3.14159265358979323846 * 16.0;
        p.drawArc(bounds, qRound(a0 * toSixteenths), qRound(span * toSixteenths));
    }
    m_currentX = x;
    m_currentY = y;
    changed();
}

// With width 1 or less, a single pixel in view coordinates is set, and points outside the view are
// ignored. Wider widths draw a disc of that diameter centred on the pixel's middle.
void PictureBox::PSet(double x, double y, std::optional<Color> colour)
{
    QImage &img = target();
    const QPoint pt(TwipsToPixels(x), TwipsToPixels(y));
    const QColor c = ToQColor(colour.value_or(m_foreColor));
    if (m_drawWidth <= 1) {
        const QPoint shown = pt - QPoint(m_viewLeft, m_viewTop);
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

// Without a size, the picture's own pixel size is used, and a size of 0 draws nothing. A negative
// width draws mirrored: x at 100 px with width -40 covers 60..100. The current position does not
// move.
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

// The source rectangle is given in twips and clipped to the picture; if no part of it lies on the
// picture, nothing is drawn.
void PictureBox::PaintPicture(const QImage &picture, double x, double y, double width, double height, double srcX,
                              double srcY, double srcWidth, double srcHeight)
{
    if (picture.isNull())
        return;
    const QRectF source = QRectF(srcX / TwipsPerPixel, srcY / TwipsPerPixel, srcWidth / TwipsPerPixel,
                                 srcHeight / TwipsPerPixel)
                              .intersected(QRectF(picture.rect()));
    int w = TwipsToPixels(width);
    int h = TwipsToPixels(height);
    if (source.isEmpty() || w == 0 || h == 0)
        return;
    int left = TwipsToPixels(x);
    int top = TwipsToPixels(y);
    const bool flipX = w < 0, flipY = h < 0;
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
    p.setRenderHint(QPainter::SmoothPixmapTransform, w < source.width() || h < source.height());
    if (flipX || flipY) {
        // Mirror about the destination's centre instead of copying the picture.
        p.translate(left + w / 2.0, top + h / 2.0);
        p.scale(flipX ? -1 : 1, flipY ? -1 : 1);
        p.drawImage(QRectF(-w / 2.0, -h / 2.0, w, h), picture, source);
    } else {
        p.drawImage(QRectF(left, top, w, h), picture, source);
    }
    changed();
}

// The tile is scaled once, and smoothing is chosen by width alone. The brush transform starts the
// tiling at (x, y) rather than at the surface origin. Negative sizes draw nothing here instead of
// mirroring.
void PictureBox::PaintTiles(const QImage &tile, double x, double y, double width, double height, double tileWidth,
                            double tileHeight)
{
    const int tw = TwipsToPixels(tileWidth), th = TwipsToPixels(tileHeight);
    const int w = TwipsToPixels(width), h = TwipsToPixels(height);
    if (tile.isNull() || tw <= 0 || th <= 0 || w <= 0 || h <= 0)
        return;
    const QImage scaled = tile.size() == QSize(tw, th)
                              ? tile
                              : tile.scaled(tw, th, Qt::IgnoreAspectRatio,
                                            tw < tile.width() ? Qt::SmoothTransformation : Qt::FastTransformation);
    QPainter p;
    beginPaint(p);
    const QPoint origin(TwipsToPixels(x), TwipsToPixels(y));
    QBrush brush(scaled);
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    p.fillRect(QRect(origin, QSize(w, h)), brush);
    changed();
}

// change edits the lasting picture directly. If it alters the size or format, the result is
// converted back to RGB32 and cut to the former size, so later drawing and resizing keep working.
// Transient drawing is dropped.
void PictureBox::TransformImage(const std::function<void(QImage &)> &change)
{
    fitImage();
    const QSize before = m_image.size();
    change(m_image);
    if (m_image.size() != before || m_image.format() != QImage::Format_RGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), before));
    m_screen = QImage();
    changed();
}

// This reads what is shown, transient drawing included. A point outside the view gives
// PointOutside.
Color PictureBox::Point(double x, double y) const
{
    const QImage &img = ScreenImage();
    const QPoint pt(TwipsToPixels(x) - m_viewLeft, TwipsToPixels(y) - m_viewTop);
    if (!img.rect().contains(pt))
        return PointOutside;
    return FromQColor(img.pixelColor(pt));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, ScreenImage());
}

// The image is fitted before Resize is raised, so a handler draws onto the new size.
void PictureBox::resizeEvent(QResizeEvent *event)
{
    fitImage();
    QWidget::resizeEvent(event);
    emit Resize();
}

// m_pressedInside and m_afterDouble decide whether the next release raises Click.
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
    // Click needs a press on this box that did not complete a double click, released inside the
    // widget. A press, drag out and release gives MouseUp without Click.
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

// KeyDown comes before KeyPress, and each is skipped when its code is 0. Accepting the event keeps
// it from reaching the parent.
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

// The base handler runs before GotFocus, so the widget already has focus when handlers see the
// event.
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
