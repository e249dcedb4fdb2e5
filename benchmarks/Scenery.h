// Photos for the viewer benchmarks: a sky gradient under random coloured patches, the same for the same seed.
#pragma once
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

inline QImage Scenery(int w, int h, int seed, int patches)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(20, 120, 60));
    p.fillRect(img.rect(), sky);
    QRandomGenerator gen(seed);
    for (int i = 0; i < patches; ++i)
        p.fillRect(int(gen.bounded(w)), int(gen.bounded(h)), w / 40, h / 60, QColor::fromRgb(gen.generate()));
    return img;
}
