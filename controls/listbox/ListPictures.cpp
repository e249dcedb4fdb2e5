/*
 * Draws the list control's built-in pictures with QPainter, each on its own transparent canvas,
 * and hands them out as one shared set. builtIn builds that set through a function-local static,
 * so the drawing runs on the first call only and every caller afterwards gets the same images.
 */
#include "controls/listbox/ListPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace listbox {

namespace {

// A new QImage holds undefined pixels, so it is filled with transparent before drawing; whatever a
// picture leaves undrawn shows the row beneath it.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage drawMarker()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(6, 6);
    arrow.lineTo(26, 16);
    arrow.lineTo(6, 26);
    arrow.lineTo(11, 16);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0, 96, 64), 2));
    p.setBrush(QColor(0, 160, 96));
    p.drawPath(arrow);
    return img;
}

QImage drawUnchecked()
{
    // The 13 by 13 box sits at x 11 on a 35-pixel-wide canvas, so this picture keeps blank space
    // on both sides, while the checked box is drawn at x 1 on a 16-pixel canvas.
    QImage img = canvas(35, 20);
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(11, 3, 13, 13);
    return img;
}

QImage drawChecked()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 13, 13);
    p.setPen(QPen(QColor(0, 128, 0), 2.2));
    p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
    return img;
}

QImage drawTitleBar()
{
    QImage img = canvas(64, 16);
    QPainter p(&img);
    QLinearGradient g(0, 0, 64, 0);
    g.setColorAt(0, QColor(214, 226, 245));
    g.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(img.rect(), g);
    return img;
}

QImage drawTitleIcon()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 32, 64));
    p.setBrush(QColor(233, 65, 111));
    p.drawEllipse(3, 3, 10, 10);
    return img;
}

QImage drawLinkPicture()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(3, 8, 12, 8);
    p.drawLine(9, 5, 12, 8);
    p.drawLine(9, 11, 12, 8);
    return img;
}

} // namespace

const ListPictures &ListPictures::builtIn()
{
    // C++ initializes a function-local static once, even when several threads call at the same
    // time; the six values fill the struct's fields in declaration order.
    static const ListPictures pictures{drawMarker(),   drawUnchecked(), drawChecked(),
                                       drawTitleBar(), drawTitleIcon(), drawLinkPicture()};
    return pictures;
}

} // namespace listbox
