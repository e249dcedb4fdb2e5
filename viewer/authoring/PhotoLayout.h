// The photo and print tool's layout without a window: paper presets, the step buttons, the page and picture
// rectangles in layout twips, the printed page, the composed page's size, pointer items and the saved page's name.
#pragma once
#include <QList>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

namespace viewer {

inline constexpr double TwipsPerCm = 567.0;
inline constexpr double TwipsPerPixel = 15.0; // the layout's fixed scale, whatever the screen

enum class PaperPreset { Photo15x10, Cover12x12, A4 };
enum class LayoutStep { SizeDown, SizeUp, MoveLeft, MoveRight, MoveUp, MoveDown };

struct PhotoLayout {
    QString paperName = QStringLiteral("15x10");
    double paperWidth = 15, paperHeight = 10;
    double printZoom = 1;
    double offsetX = 0, offsetY = 0, scale = 1;
    QString printItems;          // pointer items, each followed by Chr(1)
    bool background = false;     // chkBck
    bool alignOnNextPress = false; // shown as "00" in the cmDown tip
    QString marginText = QStringLiteral("0"); // txtPrip, millimetres

    void setPreset(PaperPreset preset); // also unchecks the background and resets
    void reset();                       // offsets, scale, items; the next press aligns
    void exitTool();                    // cmExit: offsets and scale, background off; paper and items stay
    // Applies a button or key step (shift = Shift alone) and answers the mode to draw with: the align mode when
    // the press aligns, else 0. Ends the align state, as the drawing that follows rewrites the tips.
    int step(LayoutStep kind, bool shift);
    // Tool tips of the step buttons after a drawing; "00" for cmDown while the next press aligns.
    QString tip(LayoutStep kind) const;
};

// What the drawing reads from the picture box and the window, in twips.
struct PhotoLayoutInput {
    double imgWidth = 0, imgHeight = 0; // the picture as shown
    double boxWidth = 0, boxHeight = 0; // usable size of pic
    double scaleHeight = 0;             // pic.ScaleHeight
    double windowHeight = 0;
};

struct LayoutGeometry {
    double W = 0, H = 0;       // page in layout twips
    double picW = 0, picH = 0; // fitted picture
    double dx = 0, dy = 0;     // centring corrections
    double x0 = 0, y0 = 0;     // origin in pic
    double margin = 500;       // print margin: 0 on A4
    bool turned = false;
    QRectF page;               // (PageLeft, PageTop, W, H)
    QRectF picture;            // LayoutPicLeft ... LayoutPicHeight
    QRectF outline;            // black outline box
    QRectF marginMark;         // yellow box; empty when no margin is marked
    long pageLeft = 0, pageTop = 0;
};

// Page size, turn and fit (steps 2 to 5); no align mode applied, the origin not yet kept on screen.
LayoutGeometry FitLayout(const PhotoLayout &layout, const PhotoLayoutInput &in);
// The whole drawing's arithmetic for mode 0 to 5: applies the align mode to layout and answers the rectangles.
LayoutGeometry DrawLayoutGeometry(PhotoLayout &layout, const PhotoLayoutInput &in, int mode);
// Distance of the margin mark from the page edges in layout twips; 0 = no mark.
long MarginMarkInset(const QString &paperName, const QString &marginText, double W, double H);

// The printed page, in printer twips from the printable origin.
struct PrintedPage {
    double W = 0, H = 0, margin = 0;
    QRectF page;              // where the background goes
    QRectF picture;
    double pointerWidth = 0;  // width handed to the print items
    QList<QRectF> whiteCovers;
    QList<QLineF> cornerMarks; // empty on A4 and custom pages without margin
};
PrintedPage PrintLayoutPage(const PhotoLayout &layout, const LayoutGeometry &g);

// The composed page saved as a bitmap, in pixels of the saved image.
struct ComposedPage {
    double factor = 1; // layout twips to saved pixels
    QSizeF size;
    QRectF picture;
};
// boxHeight is pic's height in pixels when the page is composed; imgPixelWidth the picture's own width.
ComposedPage ComposeSavedPage(const PhotoLayout &layout, const LayoutGeometry &g, double boxHeight, double imgPixelWidth);

// Pointer items walked as the drawing does: an item shorter than 3 characters ends the walk.
QStringList PrintItemList(const QString &printItems);
struct PrintItemParts {
    QString head; // options line with its CRLF
    QString text;
};
// Head and text of an item; empty head when the item has no CRLF at position 4 or later.
PrintItemParts SplitPrintItem(const QString &item);
// Lines offered for removal (CRLF into blanks, trimmed), each with CRLF; empty when there is nothing to offer.
QString PrintItemRemovalList(const QString &printItems);
// Removes the item numbered from the popup answer ("2|text"); other answers change nothing.
QString RemovePrintItem(const QString &printItems, const QString &answer);

// The name proposed for the saved page of a page line.
QString ProposedSaveName(const QString &pageLine, const QString &paperName);
struct SaveName {
    QString name;
    bool askOverwrite = false; // the name exists and all numbered names up to _8 too
};
SaveName FreeSaveName(const QString &answered, const std::function<bool(const QString &)> &exists);

// "A4 Best fit", "A4 MaxSize" and "Print All" in printer twips; w and h are the picture's own size.
QRectF FittedPrintRect(int w, int h);
struct ZoomedPrint {
    QSizeF size;
    QList<QPointF> origins; // one page each, at most 2 x 2
};
ZoomedPrint ZoomedPrintPlan(int w, int h, double zoom);
// Pictures to print for an answer: 0 = the action ends; answers below 1 mean the whole show (1000).
int PrintCountFromAnswer(const QString &answer);

} // namespace viewer
