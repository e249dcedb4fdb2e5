// The window-free rules of a picture page: the picture box layout, the prologue's option and delay handling,
// the fit of the picture, the placement option and the adjustment of an explicit rectangle. Lengths are twips;
// rectangle values are Single. Rules that meet a value the arithmetic cannot take raise RenderFault.
#pragma once
#include <QString>

namespace forms {
class FormTimer;
}

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

// Picture box layout in a window of inner size W x H.
struct BoxLayout {
    enum WindowColour { Unchanged, Black, ButtonFace };
    int left = 0, top = 0, width = 0, height = 0; // where pic goes
    int boxLeft = 0, boxWidth = 0, boxHeight = 0; // PicBoxLeft, PicBoxWidth, PicBoxHeight
    WindowColour colour = Unchanged;
};
struct LayoutInput {
    double W = 0, H = 0;
    bool wideWindow = false;
    bool hasPointers = false;  // RefBlock longer than 1
    bool pathShow = false;     // "$PATH:" within the script's first 100 characters
    bool design = false;
    bool windowBlack = false;  // the window's colour before the call
};
BoxLayout ArrangeLayout(const LayoutInput &in);
bool IsPathShow(const QString &showScript);
// A page line is current; imgTag is the image holder's Tag.
bool IsPageLine(const QString &curLine, const QString &imgTag);
bool IsPictureBigger(double picWidth, double picHeight, int boxWidth, double windowHeight);

// "LOCK" anywhere in the option: the flag, and the option without it.
struct LockedOption {
    QString mode;
    bool lockOpt = false;
};
LockedOption StripLock(const QString &options);

// The page delay a pointer block "{name,delay}" carries (prologue step 4) applied to the state: the block is
// cut at its comma; a numeric delay (when allowed) sets tmr's interval and holds the pointers back.
void ApplyPageDelay(ViewerState &s, bool allowed);

// Step 5 of the prologue: the menu rows' count (1 and 2 count as 3).
int MenuItemsAtEntry(int menuItemCount);

struct PicRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// The fit of a picture of natural size iw x ih (twips) into pic (outer W x H).
struct FitInput {
    double W = 0, H = 0;
    int boxWidth = 0, boxHeight = 0;
    double iw = 0, ih = 0;
    double xRate = 0;
    bool lockOpt = false;
    bool fullScreen = false; // "On\Off FullScreen" ticked: no shrinking of small pictures
};
struct Fit {
    PicRect rect;
    double aspect = 0; // Double
    double zoom = 0;   // Single
};
double PictureAspect(double iw, double ih, double xRate);
Fit FitPicture(const FitInput &in);

// The placement option after LOCK is gone.
struct Placement {
    enum Path {
        Fitted, // the fitted rectangle stands (empty option, OFF, a frame setting alone)
        Adjust, // an explicit rectangle, adjusted by AdjustExplicitRect
        Direct, // an explicit rectangle with a frame setting: recorded as given
        Fifth   // side panel (76, 82) or collage quarter (any other number)
    };
    Path path = Fitted;
    PicRect rect;          // valid for every path but Fitted
    double scaleX = 1, scaleY = 1;
    int fifthKind = 0;
    QString optionFrame;
    bool pictureOff = false;
    bool clearPic = false;     // fifth element 1
    bool arrangeWide = false;  // ArrangeForWideWindow is due
};
// mode: the option; boxHeight: PicBoxHeight; design: mnuDesign ticked.
Placement ParsePlacement(const QString &mode, int boxHeight, bool design);

// Automatic adjustment of an explicit rectangle without fifth element (a no-op in design mode or with LOCK).
struct AdjustInput {
    int boxWidth = 0;
    double H = 0, SW = 0, SH = 0;
    bool hasPointers = false; // RefBlock of 3 or more characters
    bool design = false;
    bool lockOpt = false;
};
void AdjustExplicitRect(PicRect &r, double &scaleX, double &scaleY, const AdjustInput &in);

// The picture is centred in pic (the margin step then applies).
bool IsCentred(const PicRect &r, double W, double H);
// The 300-twip margin of a centred picture.
void ApplyCentredMargin(PicRect &r, double W, double H);
// Colour number of the rounded border from the page's background texture.
int BorderColourNo(const QString &backSpec);
// Collage: quarter origin in pic for the fifth element (SW, SH: pic's inner size).
void QuarterOrigin(int fifthKind, double SW, double SH, double &qx, double &qy);
// Fourth collage quarter: the show timer's interval lengthened.
int QuarterInterval(int interval);

} // namespace viewer::render
