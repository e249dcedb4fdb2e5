// The window-free rules of the show's timed effects: karaoke captions and recorded taps, scroll ends, zoom and
// zooming-glass geometry, the parameters dialog's delay. The timers' handlers apply them to the viewer state.
#pragma once
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace viewer {

// Seconds on a monotonic clock (never wraps at midnight); tests put their own clock in.
double MonotonicSeconds();
void SetMonotonicClock(std::function<double()> clock); // an empty function restores the real clock

namespace fx {

// One karaoke step at position t of the karaoke text.
struct KaraokeStep {
    bool shown = false;     // a delay line followed: caption holds the text to show
    QString caption;
    int lineCount = 0;      // CR LF pairs in the caption
    bool parsed = false;    // the delay line had its CR LF within 25 characters: nextTag is set
    int nextTag = 0;        // start of the next caption
    bool numeric = false;   // the delay line held a number
    bool endMarker = false; // a delay below 1
    int intervalMs = 0;     // the caption's time on screen
};
KaraokeStep KaraokeStepAt(const QString &block, int t);

// The position the Left key steps the karaoke back to from the tag n (n > 2).
int KaraokeBackPosition(const QString &block, int n);

// A recorded time in milliseconds as a delay line can hold it: under 100 ms would read back as seconds.
qint64 TapMilliseconds(double elapsedSeconds);

struct KaraokeTap {
    QString block;
    int tag = 0;
    QString line; // "$DELAY " ms CR LF
};
// Rewrites the delay line that follows the caption now shown (the one before position tag) with the tap's time.
KaraokeTap RecordKaraokeTap(const QString &block, int tag, double elapsedSeconds);

// One tick of a scroll run (tmr2 modes 1 to 4) on one axis.
struct ScrollTick {
    double pos = 0;      // new left (modes 1, 2) or top (modes 3, 4) of the picture box
    bool moving = false; // the run goes on (EffectBusy set for this tick)
    bool extraTick = false; // the run ended short of the edge by more than 100 twips: one more interval there
    int intervalMs = 1300;
};
// inner: the picture box's inner size on the axis; area: PicBoxWidth or PicBoxHeight; step: the scroll step
// for modes 1 to 3; screenHalf: half the screen height for mode 4; factor: ScrollFactor.
ScrollTick ScrollRule(int mode, double pos, double inner, double area, double scrollStep, double screenHalf,
                      double factor);

struct ZoomGeometry {
    double left = 0, top = 0, w = 0, h = 0; // PicLeft, PicTop, PicW, PicH
    double zx = 0, zy = 0;                  // ZoomX, ZoomY
};
// One zoom step around (zx, zy): false when the point is refused (no point, or within 150 twips of the picture's
// edge, unless zx is exactly the box's centre); otherwise the picture is scaled and the point moved to the centre.
bool ApplyZoom(ZoomGeometry &g, double factor, double innerW, double innerH);
// The auto zoom turns towards the centre when the point is within a sixth of the window around it.
bool NearCentre(double zx, double zy, double w, double h);

// Takes up to two numbers (x then y, fractions of the picture) from a $LUP path. Returns false when the path
// has ended (a number without a comma); zx is moved even when y then ends the path.
bool TakeLupPoint(QString &points, double &zx, double &zy, double left, double top, double w, double h);

// The glass follows its target only when it moved more than 100 twips; returns true when the glass is drawn.
bool GlassFollow(double &magX, double &magY, double zx, double zy);

struct GlassSource {
    bool inside = false; // true: rect is in picture pixels; false: rect is in twips of the page box
    QRectF rect;
};
// The square the glass of side glassW twips shows: the full-size picture where the point lies on it, else the page.
GlassSource GlassSourceRect(bool hasPage, double zx, double zy, double left, double top, double w, double h,
                            double imgW, double imgH, double glassW, double magnifierZoom);

// The glass box beside the bottom left (when it is left of 200) or bottom right corner, in twips.
QRectF PlaceMagnifier(double picW, double picH, double magSize, double currentLeft);

// The parameters dialog's delay: 1 or 2 characters are seconds, longer texts milliseconds; empty, no number or
// 500 ms and less give nothing.
std::optional<int> DialogDelayMs(const QString &text);

} // namespace fx
} // namespace viewer
