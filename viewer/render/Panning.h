// Panning a picture larger than the window: MovePicture lays the page out over a logical area as large as the
// picture (or up to its farthest pointer), and each tick of tmr2 moves that area one step under the window.
// Only the part the window shows is painted, from the loaded picture: no image beyond the window is made.
#pragma once
#include <QString>

namespace viewer::render {

// The panned area in twips, relative to the page area: where its top left lies and how large it is.
struct PanView {
    double left = 0, top = 0, width = 0, height = 0;
    double scale = 1; // k: the picture's area is kept at or below the limit
};

struct PanInput {
    double picLeft = 0, picTop = 0, picWidth = 0, picHeight = 0;
    double pointersRight = 0, pointersBottom = 0; // 0 when no pointers were drawn
    bool hasPointers = false;                     // RefBlock not empty
    bool big = false;                             // already larger than the window
    double innerWidth = 0, innerHeight = 0;       // the area now
};
// The area to pan; repaint false when it already has that size (within 1 twip either way) or is big.
struct PanPlan {
    bool repaint = false;
    bool withPointers = false;
    PanView view;
};
PanPlan PlanMovePicture(const PanInput &in);

// One tick of job "1" to "4": the area's new place, whether the timer stops, its next interval.
struct PanTickResult {
    bool stop = false;
    bool again = false; // stopped, but the final placing moved more than 100 twips: one tick more
    int interval = 1300;
    double left = 0, top = 0;
};
PanTickResult PanTick(const QString &job, const PanView &view, int boxWidth, int boxHeight, double panStep,
                      double panFactor, double screenHeight);

} // namespace viewer::render
