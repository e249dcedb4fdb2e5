/*
 * Parsing and geometry for the show's timed effects, with text positions 1-based as InStr gives
 * them. Karaoke text is a run of captions, each followed by a "$DELAY n" line ended by CR LF.
 * KaraokeStepAt reads one step, KaraokeBackPosition finds an earlier caption, and RecordKaraokeTap
 * rewrites a delay in place. The scroll, zoom and glass functions take twip sizes and return the
 * next positions. MonotonicSeconds reads a lazily started timer unless SetMonotonicClock has put a
 * function in.
 */
#include "viewer/player/Effects.h"

#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QElapsedTimer>
#include <cmath>

using namespace vb;

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDelay = QStringLiteral("$DELAY ");

std::function<double()> &clockOverride()
{
    static std::function<double()> clock;
    return clock;
}

bool number(const QString &text, double &value)
{
    bool ok = false;
    value = Trim(text).toDouble(&ok);
    return ok && std::isfinite(value);
}
} // namespace

double MonotonicSeconds()
{
    if (clockOverride())
        return clockOverride()();
    // Started on the first call, so seconds count from then.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1e9;
}

void SetMonotonicClock(std::function<double()> clock)
{
    clockOverride() = std::move(clock);
}

namespace fx {

KaraokeStep KaraokeStepAt(const QString &block, int t)
{
    KaraokeStep r;
    if (t < 1)
        return r;
    // p is the 1-based start of the first marker at or after t; with none, nothing is shown.
    const int p = InStr(t, block, kDelay, vbTextCompare);
    if (p == 0)
        return r;
    r.shown = true;
    r.caption = block.mid(t - 1, p - t);
    // Each CR LF pair removed shortens the text by two: "a\r\nb\r\n" drops from 6 to 2 characters,
    // giving 2 lines.
    r.lineCount = int(r.caption.size() - QString(r.caption).remove(kCrLf).size()) / 2;
    const QString piece = block.mid(p - 1, 25);
    const int q = InStr(piece, kCrLf);
    if (q == 0)
        return r;
    r.parsed = true;
    // q is the CR's place in piece, so p + q - 1 is the CR in block and p + q + 1 follows the LF.
    r.nextTag = p + q + 1;
    double v = 0;
    // Skips the 7-character marker and stops before the CR: "$DELAY 250\r\n" has q = 11, giving
    // "250".
    if (!number(piece.mid(7, q - 8), v))
        return r;
    r.numeric = true;
    const qint64 d = forms::CLng(v);
    // Under 1 after rounding ends the karaoke; under 100 counts as seconds, so 5 gives 5000 ms
    // while 250 stays 250 ms.
    if (d < 1) {
        r.endMarker = true;
        return r;
    }
    // Long delays are kept: the form timer has no 65,535 ms limit.
    r.intervalMs = int(qMin<qint64>(d < 100 ? d * 1000 : d, 2147483647));
    return r;
}

int KaraokeBackPosition(const QString &block, int n)
{
    // The last occurrence lying wholly within the first k characters.
    auto back = [&](int k) { return k < 1 ? 0 : InStrRev(block, kDelay, qMin(k, int(block.size())), vbTextCompare); };
    // A marker starting at m is not wholly within the first m characters, so each later back call
    // finds the one before; up to three markers are passed.
    int m = back(n);
    if (m < 1)
        return 1;
    m = back(m);
    if (m > 1)
        m = back(m);
    if (m < 1)
        return 1;
    const int q = InStr(m, block, kCrLf);
    return q > 0 ? q + 2 : 0;
}

qint64 TapMilliseconds(double elapsedSeconds)
{
    const double ms = elapsedSeconds * 1000;
    // The negated test also sends NaN to 100.
    if (!(ms >= 100))
        return 100;
    return ms > 2147483647.0 ? 2147483647 : forms::CLng(ms);
}

KaraokeTap RecordKaraokeTap(const QString &block, int tag, double elapsedSeconds)
{
    KaraokeTap r;
    r.line = kDelay + QString::number(TapMilliseconds(elapsedSeconds)) + kCrLf;
    r.block = block;
    r.tag = tag;
    // Searching only up to tag - 6 passes the CR LF ending the delay line and finds the caption's,
    // so the old line runs from rpos + 2 to tag - 1.
    const int rpos = tag - 6 >= 1 ? InStrRev(block, kCrLf, tag - 6) : 0;
    if (rpos > 0 && tag > rpos + 1 && tag <= block.size() + 1) {
        const int oldLen = tag - (rpos + 2);
        r.block = block.left(rpos + 1) + r.line + block.mid(tag - 1);
        // tag moves by the length change: "$DELAY 5\r\n" (10) replaced by "$DELAY 1234\r\n" (13)
        // adds 3. With no CR LF found, block and tag stay as given.
        r.tag = tag + int(r.line.size()) - oldLen;
    }
    return r;
}

ScrollTick ScrollRule(int mode, double pos, double inner, double area, double scrollStep, double screenHalf,
                      double factor)
{
    ScrollTick r;
    const double step = forms::CLng(scrollStep * factor);
    const double x0 = forms::CLng(pos);
    switch (mode) {
    case 1:
    case 3: {
        // Moves while the far edge stays over 120 twips past area: pos -500, step 200, inner 3000,
        // area 2000 gives -700, since 2300 > 1880.
        const double nl = forms::CLng(pos - step);
        if (inner + nl > area - 120) {
            r.moving = true;
            r.pos = nl;
            return r;
        }
        r.pos = area - inner;
        r.extraTick = x0 - r.pos > 100;
        return r;
    }
    case 2: {
        const double nl = pos + step;
        if (nl < 120) {
            r.moving = true;
            r.pos = nl;
            return r;
        }
        r.pos = 0;
        r.extraTick = x0 < -100;
        return r;
    }
    default: {
        r.intervalMs = 3500;
        const double nt = pos + forms::CLng(screenHalf * factor);
        if (nt < 0) {
            r.moving = true;
            r.pos = nt;
            return r;
        }
        r.pos = 0;
        r.extraTick = x0 < -100;
        return r;
    }
    }
}

bool ApplyZoom(ZoomGeometry &g, double factor, double innerW, double innerH)
{
    if (g.zx == 0 && g.zy == 0)
        return false;
    if (g.zx != innerW / 2) {
        if (!(g.left + 150 <= g.zx && g.top + 150 < g.zy && g.zx < g.left + g.w - 150 && g.zy < g.top + g.h - 150))
            return false;
    }
    g.w *= factor;
    g.h *= factor;
    // zx and zy now hold the offset inside the scaled picture: left 0, zx 600, factor 2 gives zx
    // 1200 and left innerW/2 - 1200.
    g.zx = (g.zx - g.left) * factor;
    g.zy = (g.zy - g.top) * factor;
    g.left = innerW / 2 - g.zx;
    g.top = innerH / 2 - g.zy;
    return true;
}

bool NearCentre(double zx, double zy, double w, double h)
{
    return std::abs(zx - w / 2) < w / 6 && std::abs(zy - h / 2) < h / 6;
}

bool TakeLupPoint(QString &points, double &zx, double &zy, double left, double top, double w, double h)
{
    for (int i = 0; i < 2; ++i) {
        const int comma = InStr(points, QStringLiteral(","));
        if (comma == 0)
            return false;
        // Text before the comma; mid(comma) then drops the number and its comma, so "0.5,0.25,"
        // yields 0.5 then 0.25.
        const double v = Val(Trim(points.left(comma - 1)));
        if (i == 0)
            zx = v * w + left;
        else
            zy = v * h + top;
        points = points.mid(comma);
    }
    return true;
}

bool GlassFollow(double &magX, double &magY, double zx, double zy)
{
    const double d = std::abs(magX - zx) + std::abs(magY - zy);
    if (d > 100) {
        magX = zx + 10;
        magY = zy;
        return true;
    }
    // An offset of exactly 10, set by a jump, is kept; other nearby positions move to 120 twips
    // right.
    if (magX - zx != 10) {
        magX = zx + 120;
        magY = zy;
    }
    return false;
}

GlassSource GlassSourceRect(bool hasPage, double zx, double zy, double left, double top, double w, double h,
                            double imgW, double imgH, double glassW, double magnifierZoom)
{
    GlassSource r;
    // s is the glass side in page twips before magnifying: glassW 1500 at zoom 1.5 gives 1000; n
    // is that in picture pixels.
    const double s = glassW / (magnifierZoom > 0 ? magnifierZoom : 1.5);
    double sx = -1000000, sy = 0, n = 0;
    if (hasPage && w > 0 && h > 0) {
        sx = (zx - left) / w * imgW;
        sy = (zy - top) / h * imgH;
        n = s / w * imgW;
    }
    const bool outside = sx + n / 10 < 0 || sy + n / 10 < 0 || sx - n / 10 > imgW || sy - n / 10 > imgH;
    r.inside = !outside;
    r.rect = outside ? QRectF(zx - s / 2, zy - s / 2, s, s) : QRectF(sx - n / 2, sy - n / 2, n, n);
    return r;
}

QRectF PlaceMagnifier(double picW, double picH, double magSize, double currentLeft)
{
    const double side = forms::CLng(picH / 2.65 * magSize);
    if (currentLeft < 200)
        return QRectF(50, picH - (side + 50), side, side);
    return QRectF(picW - (side + 200), picH - (side + 200), side, side);
}

std::optional<int> DialogDelayMs(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    double v = 0;
    if (!number(text, v))
        return std::nullopt;
    // "5" gives 5000 ms and "1500" 1500 ms, while "500" and "0.5" give nothing.
    const double ms = text.size() <= 2 ? v * 1000 : v;
    if (!(ms > 500) || ms > 2147483647.0)
        return std::nullopt;
    return forms::CLng(ms);
}

} // namespace fx
} // namespace viewer
