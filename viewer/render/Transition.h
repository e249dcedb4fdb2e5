// Page-change effects played over the old page before the next is drawn: the effect's choice and its frames
// as drawing steps (window-free), and FadePage, which plays them on the screen image of pic with a timed
// pause after each frame, the stored page image left as it was.
#pragma once
#include "platform/forms/Colors.h"

#include <QList>
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

// The effect after fadeNo for the menu Tag (1 -> 1, 2 -> 6, 3 -> 8, 4 -> 9, else the rotation 1..10).
// A Tag that is no number is a fault.
int NextFade(int fadeNo, const QString &tag);

struct FadeOp {
    enum Kind {
        Box,     // filled box from (x, y) to (x + dx, y + dy)
        Line,    // line from (x, y) to (x + dx, y + dy)
        Sheet,   // the sheet picture stretched into (x, y, dx, dy); a negative dx mirrors it leftwards
        Border,  // the white rounded border round (x, y, dx, dy)
        Frame,   // the frame picture "\Frame.jpg" along the box's edges
        MoveLeft, // pic's left edge to x
        Filter,  // the page in black and white
        Arrange  // pic back into its page area
    };
    Kind kind = Box;
    double x = 0, y = 0, dx = 0, dy = 0;
    forms::Color colour = 0;
};
struct FadeFrame {
    QList<FadeOp> ops;
    int pause = 0; // ms after the frame, events served first
};
struct FadeGeometry {
    double w = 0, h = 0; // pic's size
    double left = 0;     // pic's left edge (effect 6)
    QString sheet;       // the sheet file of effects 7, 8 (List.jpg) and 10 (List1.jpg)
};
// The sheet effects 7, 8 and 10 need; empty for the others.
QString SheetOf(int effect);
QList<FadeFrame> FadeFrames(int effect, const FadeGeometry &g);

// Plays the next effect when a painted page is on the screen and fading is ticked. pause: a timed wait that
// keeps the window serving (the player's ticks and clicks see FadeRunning).
void FadePage(ViewerState &s, PageSurfaces &p, const std::function<void(int ms)> &pause);

} // namespace viewer::render
