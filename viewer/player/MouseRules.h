// What a mouse gesture on the page means, without a window: the drags of the selection rectangle, the hover
// bands of a menu page, the tool panel's corner, the page link and the grips of a pointer's text rectangle.
// All distances are twips of the page box.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace viewer::MouseRules {

// Whole number nearest to v; halves go to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long RoundHalfEven(double v);
// Leading number of a text as the player reads sizes: blanks skipped, "," taken as ".", no number gives 0.
double LeadingNumber(const QString &text);

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect &) const = default;
};

// The selection rectangle follows the mouse only to the right and down, once both distances exceed 50,
// and never with a modifier key or the middle button. True when it changed.
bool GrowSelection(Rect &sel, int button, int shift, double x, double y);

// ---- What releasing a drag does --------------------------------------------------------------------------

enum class DragAction {
    None,
    OpenPointerEditor, // design mode, modifier click without movement
    PrevPage,
    NextPage,
    Zoom,            // factor around zoomX, zoomY
    Pan,             // panLeft, panTop added to the picture's place
    MovePrintLayout, // dx, dy added to the print offsets
    MeasureSide,     // the frame-side panel takes the rectangle
    CutRegion,       // region (left, top, dx, dy) cut, then zoomed in by factor when above 1
    TakeBackground,  // the rectangle becomes the page background
    PickColour,      // colour under (x, y) becomes the page background
};

struct DragInput {
    int button = 1; // 1 left, 2 right, 4 middle
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt, summed
    double x = 0, y = 0;
    Rect sel;             // its left/top is still the press point
    double picWidth = 0;  // 0: no picture drawn
    double scaleWidth = 0, scaleHeight = 0;
    bool designMode = false;
    bool frameSideShown = false; // the frame-side measuring panel
    bool printToolShown = false; // the photo/print tool
    bool fromScreen = false;     // "From Screen" is checked
    bool toolsWereOpen = false;  // the decorate tools were open at the release
};

struct DragResult {
    DragAction action = DragAction::None;
    long dx = 0, dy = 0;
    double factor = 1;       // Zoom, CutRegion
    double zoomX = 0, zoomY = 0;
    long panLeft = 0, panTop = 0;
};

DragResult ReleaseDrag(const DragInput &in);

// Side of a frame picture measured by a rectangle, as a fraction of the drawn picture.
enum class Side { Left, Right, Upper, Bottom };
double SideFraction(Side side, const Rect &r, double picLeft, double picTop, double picWidth, double picHeight);
// The fraction as the option's tag keeps it: single precision, a point as separator ("0.1").
QString SideTag(double v);

// ---- Hover ---------------------------------------------------------------------------------------------

struct MenuItemBand {
    QString target;
    double top = 0, width = 0, height = 0;
};
// The hot areas of a menu page: CRLF-ended lines "target|top|width|height". A last line without CRLF is
// not an item. Linear in the text's length.
QList<MenuItemBand> ParseMenuList(const QString &menuList);
// Index of the first item whose band (top <= y < top + height + 300) holds y; -1 when none does.
int MenuItemAt(const QList<MenuItemBand> &items, double y);
// The highlight frame drawn around an item.
Rect HighlightFrame(const MenuItemBand &item);
// A middle-button drag over a menu page: +1 (selection down), -1 (up) or 0. No step while an action is pending.
int MenuScrollStep(double y, long pressY, double highlightHeight, bool actionPending);

// Whether the show tool panel is shown after a move to (x, y), given whether it was shown.
bool ToolPanelShown(bool shown, bool designMode, double x, double y);
// The page-line hint stays while the pointer is within 200 twips of the release point both ways.
bool HintStays(double x, double y, double upX, double upY);
// The pointer is over the page link (strictly below its top, left of its right end + 150), glass hidden.
bool OverLink(const QString &target, double x, double y, long hrefTop, long hrefRight, bool glassShown);

// ---- Opening a link --------------------------------------------------------------------------------------

struct LinkOpen {
    enum Kind { Nothing, SecondViewer, Desktop } kind = Nothing;
    QString path;   // one argument; never split, never seen by a shell
    QString reason; // why Nothing, when a target was refused
};
// What a click on the page link opens. Targets naming a file kind of the show are files of the show folder;
// one that climbs out of it is refused. A .q7m show starts a second viewer; the rest goes to the desktop,
// except a local program file.
LinkOpen ResolveLink(const QString &hrefTarget, const QString &showFolder);

// ---- The pointer's text rectangle (pointer editor open) ---------------------------------------------------

enum Cursor { DefaultCursor = 0, SizeNS = 7, SizeWE = 9 };
// Hover cursor: west-east over the right edge band, north-south over the bottom edge band, else default.
Cursor HoverCursor(const Rect &r, double x, double y);

enum class Grab { None, Width, Height };
// A left press in the right grip keeps the width, elsewhere inside the height; anything else grabs nothing.
Grab PressGrab(const Rect &r, int button, double x, double y);

// One drag step by (dx, dy): the bottom edge, the right edge or the whole rectangle. A step that would make
// the width or height negative is refused (false) and the rectangle keeps its last size.
bool DragPointerRect(Rect &r, Cursor cursor, double dx, double dy);

struct PointerRelease {
    enum Kind { Nothing, Size, Place } kind = Nothing;
    QString sizeText; // Size: the new text size
    Rect rect;        // the rectangle after the release (height follows a width change)
};
// The release of a grabbed rectangle: a width change scales the height with it, and a height change scales
// the text size (single precision, halves to even); a move gives the new place. A press size of 0 changes
// nothing.
PointerRelease ReleasePointerRect(const Rect &r, Cursor cursor, double pressSize, const QString &sizeText);

} // namespace viewer::MouseRules
