// makeshow OUT — draws the pictures and the clip of the sample show (ShowPold/) and the viewer's backgrounds (BackGrnd/) into the
// program folder OUT, and writes the sample's chime. makeshow --frames OUT draws the frame pictures (BackGrnd/Baget/)
// and records their side widths in Baget.ini there. Run at build time; the same input gives the same files.
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

namespace {

// The output folder from the command line, set once in main before anything is drawn; every
// written path starts with it.
QString g_out;

// Creates any missing folders first, so each relative path may name a new subfolder.
bool save(const QImage &img, const QString &rel, const char *format, int quality = 90)
{
    const QString path = g_out + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "makeshow: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Each blockSize square gets one random offset in −spread..spread, added to all three channels, so
// the grain is grey-toned and only lightens or darkens the base. A fixed seed gives the same
// pixels on every run.
QImage noise(int w, int h, QColor base, int spread, quint32 seed, int blockSize = 1)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < h; y += blockSize)
        for (int x = 0; x < w; x += blockSize) {
            const int d = int(gen.bounded(spread * 2 + 1)) - spread;
            const QColor c(qBound(0, base.red() + d, 255), qBound(0, base.green() + d, 255),
                           qBound(0, base.blue() + d, 255));
            for (int yy = y; yy < qMin(h, y + blockSize); ++yy)
                for (int xx = x; xx < qMin(w, x + blockSize); ++xx)
                    img.setPixel(xx, yy, c.rgb());
        }
    return img;
}

QImage marble(int w, int h, QColor a, QColor b, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    // The two wave frequencies are drawn from the seed, so different seeds give different veining
    // and the same seed repeats it.
    const double f1 = 0.02 + gen.bounded(0.02), f2 = 0.05 + gen.bounded(0.03);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // v stays within 0..1 and blends from colour a (v = 0) to colour b (v = 1).
            const double v = 0.5 + 0.5 * std::sin(x * f1 + 4 * std::sin(y * f2) + 2 * std::sin((x + y) * 0.013));
            img.setPixel(x, y, qRgb(int(a.red() + (b.red() - a.red()) * v), int(a.green() + (b.green() - a.green()) * v),
                                    int(a.blue() + (b.blue() - a.blue()) * v)));
        }
    return img;
}

// A frame moulding photographed flat: each side a band whose width is given in pixels, shaded across its profile
// (light from the top left), mitred at the corners. Only the bands are used by the viewer; the inside is a mat.
struct Moulding {
    const char *name;
    // w and h are the picture size; left, right, top and bottom are the band widths in pixels.
    int w, h, left, right, top, bottom;
    QColor tone;
    bool wood; // grain along the side, else gilt ridges with a bead on the inner edge
};

QImage frameMoulding(const Moulding &m, quint32 seed)
{
    QImage img(m.w, m.h, QImage::Format_RGB32);
    // The mat colour; pixels inside all four bands keep it.
    img.fill(QColor(238, 232, 214));
    QRandomGenerator gen(seed);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // Depth into each side as a share of its width; the smallest names the side (the mitre).
            const double d[4] = {double(x) / m.left, double(m.w - 1 - x) / m.right, double(y) / m.top,
                                 double(m.h - 1 - y) / m.bottom};
            int side = 0;
            for (int i = 1; i < 4; ++i)
                if (d[i] < d[side])
                    side = i;
            const double t = d[side];
            // t ≥ 1 means the pixel is deeper than the nearest band is wide, so it belongs to the
            // mat.
            if (t >= 1)
                continue;
            // Left and right sides (0, 1) run down the picture, so their grain follows y; top and
            // bottom follow x.
            const double along = side < 2 ? y : x;
            double v;
            if (m.wood) {
                v = 0.8 + 0.12 * std::sin(t * 26 + 2.5 * std::sin(along * 0.021)) +
                    0.06 * std::sin(along * 0.013 + t * 3);
                // A random ±4% per pixel roughens the wood grain; the seed keeps it repeatable.
                v += (gen.bounded(9) - 4) / 100.0;
            } else {
                // |sin| gives 2.5 light-to-dark ridges across the band's profile.
                v = 0.62 + 0.38 * std::fabs(std::sin(t * M_PI * 2.5));
                if (t > 0.8) // a row of beads along the inner edge
                    v = 0.55 + 0.45 * std::fabs(std::sin(along * 0.35));
            }
            if (t < 0.06 || t > 0.96)
                v *= 0.55; // dark lines at the outer and inner edges
            static const double light[4] = {1.1, 0.8, 1.15, 0.75}; // left, right, top, bottom
            v *= light[side];
            img.setPixel(x, y, qRgb(qBound(0, int(m.tone.red() * v), 255), qBound(0, int(m.tone.green() * v), 255),
                                    qBound(0, int(m.tone.blue() * v), 255)));
        }
    return img;
}

// The frames of the sample show. The shares in Baget.ini follow from the band widths.
const Moulding kMouldings[] = {
    {"Gold.jpg", 600, 450, 54, 54, 54, 54, QColor(214, 172, 70), false},
    {"Oak.jpg", 500, 500, 50, 50, 50, 70, QColor(150, 100, 58), true},
};

// For example, Gold's 54 of 600 gives 0.09 and 54 of 450 gives 0.12; Oak's bottom, 70 of 500,
// gives 0.14.
QString share(int band, int size)
{
    return QString::number(double(band) / size, 'g', 4);
}

// Draws the frames and puts their lines first in Baget.ini the way the frame measuring tool saves them: a line for
// the same picture is replaced, every other line (frames measured by the user) stays.
bool drawFrames()
{
    bool ok = true;
    // Gold is drawn from seed 20 and Oak from 21, so each frame repeats on every run.
    quint32 seed = 20;
    QByteArray lines;
    for (const Moulding &m : kMouldings) {
        ok &= save(frameMoulding(m, seed++), QStringLiteral("BackGrnd/Baget/") + QLatin1String(m.name), "JPG", 92);
        // Each line reads as the picture name after a backslash and the left, right, top and
        // bottom shares in braces, ended by CR LF.
        lines += (QStringLiteral("\\") + QLatin1String(m.name) + QLatin1Char('{') + share(m.left, m.w) +
                  QLatin1Char(',') + share(m.right, m.w) + QLatin1Char(',') + share(m.top, m.h) + QLatin1Char(',') +
                  share(m.bottom, m.h) + QStringLiteral("}\r\n"))
                     .toLatin1();
    }
    const QString path = g_out + QStringLiteral("/BackGrnd/Baget/Baget.ini");
    QByteArray text;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly))
        text = old.readAll();
    old.close();
    for (const Moulding &m : kMouldings) {
        // The match includes "{" so that a name that merely starts the same way is not taken.
        const int at = text.indexOf(QByteArray("\\") + m.name + '{');
        if (at < 0)
            continue;
        const int end = text.indexOf("\r\n", at);
        // Removes the old line with its CR LF, or up to the end of the text when the line is the
        // last one without one.
        text.remove(at, end < 0 ? text.size() - at : end + 2 - at);
    }
    QSaveFile ini(path);
    // The new lines go first and the kept ones after them. QSaveFile replaces the file only on
    // commit, so a failed write leaves the old Baget.ini.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(lines + text) != lines.size() + text.size() || !ini.commit()) {
        std::fprintf(stderr, "makeshow: cannot write %s\n", qPrintable(path));
        return false;
    }
    return ok;
}

// A sailing boat whose hull's top left corner is at (bx, by).
void drawBoat(QPainter &p, double bx, double by)
{
    // The hull is 110 wide on top and narrows to 70 at the waterline, 28 lower. The mast rises 90
    // from the middle of the deck, with a triangular sail to its right.
    QPainterPath hull;
    hull.moveTo(bx, by);
    hull.lineTo(bx + 110, by);
    hull.lineTo(bx + 90, by + 28);
    hull.lineTo(bx + 20, by + 28);
    hull.closeSubpath();
    p.fillPath(hull, QColor(120, 60, 30));
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.drawLine(QPointF(bx + 55, by), QPointF(bx + 55, by - 90));
    QPainterPath sail;
    sail.moveTo(bx + 58, by - 88);
    sail.lineTo(bx + 58, by - 8);
    sail.lineTo(bx + 105, by - 8);
    sail.closeSubpath();
    p.fillPath(sail, QColor(245, 240, 225));
}

// Variant 0 is the harbour with boats, 1 the hills and 2 the sunset. All are 800×520, with the sky
// gradient over the top 300 rows.
QImage landscape(int variant)
{
    QImage img(800, 520, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    if (variant == 2) {
        sky.setColorAt(0, QColor(40, 30, 90));
        sky.setColorAt(1, QColor(250, 140, 60));
    } else {
        sky.setColorAt(0, QColor(70, 130, 210));
        sky.setColorAt(1, QColor(200, 225, 245));
    }
    p.fillRect(img.rect(), sky);
    // The hills picture ends here, with no sun and no sea.
    if (variant == 1) {
        // Hills: three ridges.
        const QColor greens[3] = {QColor(90, 150, 80), QColor(60, 125, 60), QColor(40, 95, 45)};
        for (int i = 0; i < 3; ++i) {
            QPainterPath hill;
            hill.moveTo(0, 520);
            for (int x = 0; x <= 800; x += 20)
                hill.lineTo(x, 260 + i * 70 - 60 * std::sin(x * (0.008 + i * 0.003) + i));
            hill.lineTo(800, 520);
            p.fillPath(hill, greens[i]);
        }
        return img;
    }
    const QColor sun = variant == 2 ? QColor(255, 200, 80) : QColor(255, 245, 200);
    // The glow fades to full transparency at radius 70. For the sunset it sits on the horizon at
    // (400, 300); otherwise it is high on the right at (650, 90).
    QRadialGradient glow(variant == 2 ? 400 : 650, variant == 2 ? 300 : 90, 70);
    glow.setColorAt(0, sun);
    glow.setColorAt(1, QColor(sun.red(), sun.green(), sun.blue(), 0));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(variant == 2 ? 400 : 650, variant == 2 ? 300 : 90), 70, 70);
    QLinearGradient sea(0, 300, 0, 520);
    sea.setColorAt(0, variant == 2 ? QColor(120, 60, 70) : QColor(30, 90, 150));
    sea.setColorAt(1, QColor(10, 30, 70));
    p.fillRect(0, 300, 800, 220, sea);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // Alternate rows of dashes shift by 40, half the 80 spacing, so the waves are staggered.
    for (int y = 320; y < 520; y += 18)
        for (int x = (y / 18 % 2) * 40; x < 800; x += 80)
            p.drawLine(x, y, x + 30, y);
    if (variant == 0) {
        for (int i = 0; i < 3; ++i) {
            // Three boats at x = 120, 340 and 560, each 25 lower than the one before, so they look
            // further down the water.
            const double bx = 120 + i * 220, by = 360 + i * 25;
            drawBoat(p, bx, by);
        }
    }
    return img;
}

// A coast wider than any window, for panning: hills on the left, the harbour's boats in the middle, a red and
// white lighthouse at the right end.
QImage panorama()
{
    // At 2700 wide it is wider than a window at any common screen width, so the viewer has room to
    // pan.
    const int w = 2700, h = 600;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 340);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(img.rect(), sky);
    QLinearGradient sea(0, 340, 0, h);
    sea.setColorAt(0, QColor(30, 90, 150));
    sea.setColorAt(1, QColor(10, 30, 70));
    p.fillRect(0, 340, w, h - 340, sea);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    for (int y = 360; y < h; y += 18)
        for (int x = (y / 18 % 2) * 40; x < w; x += 80)
            p.drawLine(x, y, x + 30, y);
    QPainterPath hill;
    hill.moveTo(0, h);
    for (int x = 0; x <= 1000; x += 20)
        hill.lineTo(x, 240 + x * 0.25 - 70 * std::sin(x * 0.012));
    hill.lineTo(1000, h);
    p.fillPath(hill, QColor(60, 125, 60));
    for (int i = 0; i < 5; ++i) {
        // Five boats from x = 1050 to 1930, every other one 30 lower.
        const double bx = 1050 + i * 220, by = 420 + (i % 2) * 30;
        drawBoat(p, bx, by);
    }
    p.fillRect(2250, 300, w - 2250, 60, QColor(110, 100, 90)); // the pier
    // Six 40-high bands from y = 80 to 320, starting with red, then a dark lantern housing on top
    // at y = 50.
    for (int band = 0; band < 6; ++band)
        p.fillRect(2440, 80 + band * 40, 70, 40, band % 2 ? QColor(250, 250, 250) : QColor(200, 30, 30));
    p.fillRect(2425, 50, 100, 30, QColor(40, 40, 40));
    return img;
}

// A short clip for the movie page: a boat sailing across the harbour, Motion-JPEG in an AVI file.
bool saveClip(const QString &rel)
{
    // 24 frames at 8 per second make a three-second clip.
    const int w = 160, h = 120, frames = 24, fps = 8;
    QList<QByteArray> jpegs;
    for (int i = 0; i < frames; ++i) {
        // Each frame starts from a fresh copy of the harbour, so the small boat drawn on it leaves
        // no trail.
        QImage f = landscape(0).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(&f);
        p.setRenderHint(QPainter::Antialiasing);
        // The boat moves 5.5 pixels per frame: from x = 4 to 130.5 at frame 23, so its 24-wide
        // hull stays within the 160-pixel frame.
        const double bx = 4 + i * 5.5, by = 84;
        p.setBrush(QColor(150, 40, 30));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(bx, by, 24, 6));
        p.setBrush(QColor(250, 250, 240));
        p.drawPolygon(QPolygonF({QPointF(bx + 12, by - 20), QPointF(bx + 12, by - 1), QPointF(bx + 24, by - 1)}));
        p.end();
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        if (!f.save(&buf, "JPG", 80))
            return false;
        // RIFF chunks must have an even length, so odd JPEG data gets one pad byte. The recorded
        // size is taken after padding.
        if (data.size() % 2)
            data.append(char(0));
        jpegs << data;
    }
    QByteArray movi("movi"), idx;
    QDataStream ix(&idx, QIODevice::WriteOnly);
    ix.setByteOrder(QDataStream::LittleEndian);
    quint32 biggest = 0;
    for (const QByteArray &j : jpegs) {
        ix.writeRawData("00dc", 4);
        // The offset is the size of movi before this frame is appended. Because movi begins with
        // its own "movi" tag, offsets count from that tag.
        ix << quint32(0x10) << quint32(movi.size()) << quint32(j.size());
        QDataStream m(&movi, QIODevice::Append);
        m.setByteOrder(QDataStream::LittleEndian);
        m.writeRawData("00dc", 4);
        m << quint32(j.size());
        m.writeRawData(j.constData(), int(j.size()));
        // The largest frame sets the buffer size stated in the stream headers.
        biggest = qMax(biggest, quint32(j.size()));
    }
    // A RIFF chunk is its four-letter id, the body length as a little-endian 32-bit number, then
    // the body.
    auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray out(id, 4);
        QDataStream d(&out, QIODevice::Append);
        d.setByteOrder(QDataStream::LittleEndian);
        d << quint32(body.size());
        return out + body;
    };
    // A LIST chunk carries its kind as the first four bytes of its body.
    auto list = [&](const char *kind, const QByteArray &body) { return chunk("LIST", QByteArray(kind, 4) + body); };
    QByteArray avih, strh, strf;
    {
        QDataStream d(&avih, QIODevice::WriteOnly);
        d.setByteOrder(QDataStream::LittleEndian);
        // The first field is the frame time in microseconds: 1000000 / 8 = 125000.
        d << quint32(1000000 / fps) << quint32(biggest * fps) << quint32(0) << quint32(0x10) << quint32(frames)
          << quint32(0) << quint32(1) << quint32(biggest) << quint32(w) << quint32(h) << quint32(0) << quint32(0)
          << quint32(0) << quint32(0);
    }
    {
        QDataStream d(&strh, QIODevice::WriteOnly);
        d.setByteOrder(QDataStream::LittleEndian);
        d.writeRawData("vidsMJPG", 8);
        d << quint32(0) << quint16(0) << quint16(0) << quint32(0) << quint32(1) << quint32(fps) << quint32(0)
          << quint32(frames) << quint32(biggest) << quint32(0xFFFFFFFF) << quint32(0) << qint16(0) << qint16(0)
          << qint16(w) << qint16(h);
    }
    {
        QDataStream d(&strf, QIODevice::WriteOnly);
        d.setByteOrder(QDataStream::LittleEndian);
        d << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(24);
        d.writeRawData("MJPG", 4);
        d << quint32(w * h * 3) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    }
    // The header list must come before the frame data: main header, then one stream list with its
    // header and format.
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    // movi already starts with "movi", so wrapping it in a LIST chunk gives the frame list. The
    // index follows it.
    const QByteArray body = QByteArray("AVI ") + hdrl + chunk("LIST", movi) + chunk("idx1", idx);
    const QByteArray avi = chunk("RIFF", body);
    QSaveFile f(g_out + QLatin1Char('/') + rel);
    QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
    // QSaveFile writes the clip only on commit, so a failure leaves no half-written AVI.
    return f.open(QIODevice::WriteOnly) && f.write(avi) == avi.size() && f.commit();
}

// The clip's poster, the movie page's background: the harbour at dusk.
QImage poster()
{
    QImage img = landscape(0);
    QPainter p(&img);
    // A violet fill with alpha 120 over the daytime harbour darkens it toward dusk.
    p.fillRect(img.rect(), QColor(20, 10, 60, 120));
    return img;
}

// A sheet of writing paper for the page-change effects: cream, ruled, with a red margin line.
QImage sheet(int w, int h, QColor paper)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(paper);
    QPainter p(&img);
    p.setPen(QPen(QColor(150, 180, 220), 2));
    // For h = 560 the rules start at y = 46 and repeat every 35. The margin line is at w/8, 50 for
    // a 400-wide sheet.
    for (int y = h / 12; y < h; y += h / 16)
        p.drawLine(0, y, w, y);
    p.setPen(QPen(QColor(210, 90, 90), 2));
    p.drawLine(w / 8, 0, w / 8, h);
    return img;
}

// A gilt moulding round a light inside: the frame picture of the sliding page effect.
QImage moulding(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(245, 240, 225));
    QPainter p(&img);
    // The band is w/12: 40 for 480×360. Nested rectangles go from tone 90 at the edge to about 207
    // inside.
    const int band = w / 12;
    for (int i = 0; i < band; ++i) {
        const int tone = 90 + 120 * i / band;
        p.setPen(QColor(tone, tone * 3 / 4, tone / 4));
        p.drawRect(i, i, w - 1 - 2 * i, h - 1 - 2 * i);
    }
    return img;
}

QImage placeholder(const QString &label, QColor colour)
{
    // A 160×120 tile with a white border inset by 8 and the label centred in bold 22-pixel type.
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 3));
    p.drawRect(8, 8, 143, 103);
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, label);
    return img;
}

// A GIF with one 256-colour frame. Every pixel is one literal code and the table is cleared before it would need
// 10-bit codes, so the encoder stays a few lines long.
bool saveGif(const QImage &src, const QString &rel)
{
    // The image is reduced to an 8-bit palette. Its table is padded to 256 entries because the
    // header declares a 256-colour global table.
    const QImage img = src.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QVector<QRgb> table = img.colorTable();
    table.resize(256);
    QByteArray out("GIF89a");
    // GIF numbers are 16-bit little-endian.
    auto u16 = [&](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    u16(img.width());
    u16(img.height());
    out.append(char(0xF7)).append(char(0)).append(char(0)); // global table of 256 colours
    for (QRgb c : table)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // The image descriptor: one image covering the whole screen, with no local table and no
    // interlacing.
    out.append(',');
    u16(0);
    u16(0);
    u16(img.width());
    u16(img.height());
    out.append(char(0));
    // With minimum code size 8, code 256 is clear, 257 is end and codes start 9 bits wide.
    out.append(char(8)); // minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0, sinceClear = 0;
    auto code = [&](int c) {
        // Codes are packed least-significant bit first; whole bytes leave as soon as eight bits
        // are waiting.
        acc |= quint32(c) << bits;
        bits += 9;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    // Starts with a clear so the decoder's table begins empty.
    code(256);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // After a clear the decoder's table starts at 258 entries and grows by one per later
            // code. Clearing every 250 codes keeps it below 512, so 9-bit codes stay valid
            // throughout.
            if (sinceClear == 250) {
                code(256);
                sinceClear = 0;
            }
            code(img.pixelIndex(x, y));
            ++sinceClear;
        }
    code(257);
    // Flushes the last partial byte; the unused high bits are zero.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // Image data goes in sub-blocks of at most 255 bytes, each preceded by its length.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data, and ";" ends the file.
    out.append(char(0)).append(';');
    QFile f(g_out + QLatin1Char('/') + rel);
    QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

bool saveChime(const QString &rel)
{
    // 0.6 s at 22050 Hz is 13230 samples of 16-bit mono sound.
    const int rate = 22050, samples = rate * 6 / 10;
    QByteArray pcm;
    QDataStream s(&pcm, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // An 880 Hz tone at 0.6 of full scale, decaying as exp(−4t); by the end it has fallen to
        // about 0.09 of its start.
        const double v = std::sin(2 * M_PI * 880 * t) * std::exp(-4 * t) * 0.6;
        s << qint16(v * 32767);
    }
    QByteArray wav("RIFF");
    QDataStream w(&wav, QIODevice::Append);
    w.setByteOrder(QDataStream::LittleEndian);
    // The RIFF size covers "WAVE", the 24-byte fmt chunk and the 8-byte data header (36 bytes
    // together), plus the samples.
    w << quint32(36 + pcm.size());
    w.writeRawData("WAVEfmt ", 8);
    // fmt: 16 bytes, PCM format 1, one channel, the sample rate, 2 bytes per sample in the byte
    // rate and block align, 16 bits.
    w << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    w.writeRawData("data", 4);
    w << quint32(pcm.size());
    wav += pcm;
    QFile f(g_out + QLatin1Char('/') + rel);
    QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the tool run without a display while QPainter still has fonts
    // for the labels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Two forms are accepted: "makeshow OUT" (argc 2) and "makeshow --frames OUT" (argc 3).
    // Anything else prints the usage and exits with 2.
    const bool frames = argc == 3 && qstrcmp(argv[1], "--frames") == 0;
    if (argc != 2 && !frames) {
        std::fprintf(stderr, "usage: makeshow [--frames] OUT\n");
        return 2;
    }
    // In both forms the output folder is the last argument.
    g_out = QString::fromLocal8Bit(argv[argc - 1]);
    if (frames)
        return drawFrames() ? 0 : 1;
    // Every file is attempted even after a failure; ok only decides the exit code.
    bool ok = true;
    ok &= save(landscape(0), QStringLiteral("ShowPold/Harbour.jpg"), "JPG");
    ok &= save(landscape(1), QStringLiteral("ShowPold/Hills.jpg"), "JPG");
    ok &= save(landscape(2), QStringLiteral("ShowPold/Sunset.jpg"), "JPG");
    ok &= saveChime(QStringLiteral("ShowPold/Chime.wav"));
    ok &= save(panorama(), QStringLiteral("ShowPold/Panorama.jpg"), "JPG", 85);
    ok &= saveClip(QStringLiteral("ShowPold/Clip.avi"));
    ok &= save(poster(), QStringLiteral("ShowPold/of_Clip.jpg"), "JPG");
    ok &= save(marble(320, 240, QColor(20, 40, 120), QColor(70, 110, 210), 7), QStringLiteral("BackGrnd/Blue.jpg"), "JPG");
    ok &= save(noise(256, 256, QColor(40, 36, 32), 18, 6, 2), QStringLiteral("BackGrnd/BLKTXTR1.JPG"), "JPG");
    ok &= save(marble(320, 240, QColor(30, 80, 50), QColor(120, 170, 130), 8), QStringLiteral("BackGrnd/GreenMarble.jpg"), "JPG");
    ok &= save(noise(256, 256, QColor(215, 205, 185), 14, 9, 1), QStringLiteral("BackGrnd/Shtukatur.jpg"), "JPG");
    ok &= save(noise(256, 256, QColor(70, 110, 80), 25, 10, 3), QStringLiteral("BackGrnd/GreenStone.jpg"), "JPG");
    ok &= saveGif(noise(128, 128, QColor(170, 140, 95), 20, 11, 2), QStringLiteral("BackGrnd/Sack.gif"));
    {
        QImage a4(420, 594, QImage::Format_RGB32); // the blank A4 sheet of "Open A4 format picture"
        a4.fill(Qt::white);
        ok &= saveGif(a4, QStringLiteral("BackGrnd/a4.gif"));
    }
    ok &= save(marble(640, 400, QColor(90, 0, 10), QColor(170, 20, 30), 12), QStringLiteral("BackGrnd/Curtain.jpg"), "JPG");
    ok &= save(placeholder(QStringLiteral("Text"), QColor(40, 90, 140)), QStringLiteral("BackGrnd/Book.bmp"), "BMP");
    ok &= save(placeholder(QStringLiteral("Movie"), QColor(120, 40, 40)), QStringLiteral("BackGrnd/Movie1.bmp"), "BMP");
    ok &= save(placeholder(QStringLiteral("Movie"), QColor(40, 100, 60)), QStringLiteral("BackGrnd/Movie2.bmp"), "BMP");
    ok &= save(sheet(400, 560, QColor(250, 246, 230)), QStringLiteral("BackGrnd/Baget/List.jpg"), "JPG");
    ok &= save(sheet(300, 600, QColor(236, 242, 250)), QStringLiteral("BackGrnd/Baget/List1.jpg"), "JPG");
    ok &= save(moulding(480, 360), QStringLiteral("BackGrnd/Baget/Frame.jpg"), "JPG");
    // The moulding's side widths as the frame measuring tool would save them; measures saved there are kept.
    // Added when the file has no line for it, whichever drawing step wrote the file first.
    const QString iniPath = g_out + QStringLiteral("/BackGrnd/Baget/Baget.ini");
    // A missing Baget.ini reads as empty text.
    QByteArray iniText;
    QFile old(iniPath);
    if (old.open(QIODevice::ReadOnly))
        iniText = old.readAll();
    old.close();
    // The line is added only when no line for Frame.jpg exists, so a measure the user saved is
    // kept.
    if (!iniText.contains("\\Frame.jpg{")) {
        // Ends a last line that lacks CR LF, so the new line starts on a line of its own.
        if (!iniText.isEmpty() && !iniText.endsWith("\r\n"))
            iniText += "\r\n";
        // 40/480 ≈ 0.083 for the sides and 40/360 ≈ 0.111 for top and bottom, from moulding's w/12
        // band.
        iniText += "\\Frame.jpg{0.083,0.083,0.111,0.111}\r\n";
        QSaveFile ini(iniPath);
        ok &= ini.open(QIODevice::WriteOnly) && ini.write(iniText) == iniText.size() && ini.commit();
    }
    return ok ? 0 : 1;
}
