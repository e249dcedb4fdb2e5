/*
 * PlanMovePicture sizes the panned area from the picture, or from its farthest pointer. It scales
 * the area down when the picture's area exceeds kAreaLimit. PanTick then moves that area one step
 * per tick for jobs "1" to "4" and reports its new place, whether panning stops, and whether one
 * more tick is due.
 */
#include "viewer/render/Panning.h"

#include "viewer/render/RenderMath.h"

#include <cmath>

namespace viewer::render {

namespace {
// Beyond this area in square twips (as a Single) the enlarged picture is scaled down.
constexpr double kAreaLimit = double(2854836736.0f);
} // namespace

PanPlan PlanMovePicture(const PanInput &in)
{
    PanPlan plan;
    double w = in.picWidth, h = in.picHeight;
    if (in.hasPointers && (in.pointersRight > 0 || in.pointersBottom > 0)) {
        plan.withPointers = true;
        // Pointers extend the area from pic's top left to their right and bottom edges.
        w = in.pointersRight - in.picLeft;
        h = in.pointersBottom - in.picTop;
    }
    // A new area is planned only when both dimensions differ from the current one by more than a
    // twip. Example: a 60000x60000 picture has an area of 3.6e9, which is above the limit, so k is
    // about 0.793.
    if (std::abs(in.innerWidth - w) > 1 && std::abs(in.innerHeight - h) > 1 && !in.big) {
        const double a = in.picWidth * in.picHeight;
        const double k = a <= kAreaLimit ? 1.0 : kAreaLimit / a;
        plan.repaint = true;
        plan.view = {k * in.picLeft, k * in.picTop, k * w, k * h, k};
    } else {
        plan.view = {0, 0, in.innerWidth, in.innerHeight, 1};
    }
    return plan;
}

PanTickResult PanTick(const QString &job, const PanView &view, int boxWidth, int boxHeight, double panStep,
                      double panFactor, double screenHeight)
{
    PanTickResult r;
    r.left = view.left;
    r.top = view.top;
    // The step is rounded to whole twips.
    const double s = RoundLong(panStep * panFactor);
    double moved = 0;
    if (job == QLatin1String("1") || job == QLatin1String("3")) {
        const bool across = job == QLatin1String("1");
        const double at = across ? view.left : view.top;
        const double size = across ? view.width : view.height;
        const double box = across ? boxWidth : boxHeight;
        const double next = at - s;
        double placed = next;
        // Jobs "1" and "3" move left or up. Example: box 10000, size 15000, left -5100 and s=200
        // give next -5300. That leaves the far edge at 9700, inside box-120, so the area snaps to
        // -5000: moved 100, no further tick.
        if (!(next + size > box - 120)) {
            r.stop = true;
            placed = box - size;
            moved = std::abs(placed - at);
        }
        (across ? r.left : r.top) = placed;
    } else if (job == QLatin1String("2")) {
        const double next = view.left + s;
        // Job "2" moves right until the next step would reach 120, then snaps to 0.
        if (next < 120) {
            r.left = next;
        } else {
            r.stop = true;
            r.left = 0;
            moved = std::abs(view.left);
        }
    } else if (job == QLatin1String("4")) {
        r.interval = 3500;
        // Job "4" steps down by half the screen height, scaled by panFactor, every 3.5 seconds
        // until the top reaches 0.
        const double next = view.top + RoundLong(screenHeight / 2 * panFactor);
        if (next < 0) {
            r.top = next;
        } else {
            r.stop = true;
            r.top = 0;
            moved = std::abs(view.top);
        }
    } else {
        r.stop = true;
    }
    // One more tick is due only when the final snap moved the area more than 100 twips.
    r.again = r.stop && moved > 100;
    return r;
}

} // namespace viewer::render
