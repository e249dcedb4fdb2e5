// Reading one pointer: the text prefixes, the pointer line's coordinates and options, where it lands on the page
// or the print layout, and the place mark with its connecting line. Window-free; values that the arithmetic
// cannot take (a "$size=" or "$color=" that is no number, a negative colour) raise RenderFault.
#pragma once
#include "platform/forms/Colors.h"

#include <QList>
#include <QLineF>
#include <QString>

namespace viewer::render {

// A size given for a page area 10530 twips high, scaled to boxHeight; 16 when the text is no number.
qint32 ScaleFontSize(const QString &sizeText, int boxHeight);

struct PointerPrefix {
    bool printMode = false;  // character 2: the printer page
    bool scaledItem = false; // character 1: the on-screen print preview
    bool ellipseFrame = false;
};
// Takes the leading character 2 and then character 1 off the text.
PointerPrefix TakePointerPrefix(QString &text);

struct PointerSpec {
    bool ok = false; // false: the line has no usable coordinates, the pointer is skipped
    QString textRest;
    bool shapeLabel = false;
    int shapeN = 0, shapeM = 0;
    qint32 fontSize = 16;
    forms::Color textColor = 0;
    QString fontName;
    bool bold = false, italic = false;
    QString placeSpec, tileSpec, frameSpec, moveSpec;
    double x = 0, y = 0;
    double w = 0;             // third coordinate times PointerZoom; 0 without one
    bool pictureMode = false; // w > 0: a picture pointer
    bool scaleFont = false;   // two coordinates: the size follows the box height
};
struct PointerContext {
    QString defaultFontName;
    double pointerZoom = 1.0;
    double printPointerScale = 1.0;
    int picBoxHeight = 10530;
};
// Reads the pointer line (from its 7th character) and the text. The font size is left unscaled; a label with two
// coordinates has scaleFont set.
PointerSpec ReadPointer(const QString &pointerText, const QString &pointerLine, const PointerPrefix &prefix,
                        const PointerContext &ctx);

struct PointerPlacement {
    bool noPageLine = false; // CurLine shorter than 2 or beginning with "$"
    bool printLayout = false; // the photo and print panel is shown
    bool design = false;
    bool animate = false;     // AnimatePointers
    double picLeft = 0, picTop = 0, picWidth = 0, picHeight = 0;
    double imgWidth = 0, imgHeight = 0; // the page picture's natural size
    int canvasHeight = 0;               // round(pic.Height)
    double picHeightExact = 0;          // pic.Height
    double printOriginX = 0, printOriginY = 0;
    double printPointerScale = 1.0;
    QString paperName;
    double rightShift = 0;
};
struct PointerPosition {
    double x = 0, y = 0;
    double placeX = 0, placeY = 0;
    QString placeSpec; // emptied when the place lies on the pointer
};
bool NoPageLine(const QString &curLine);
PointerPosition PlacePointer(const PointerSpec &setting, const PointerPrefix &prefix, const PointerPlacement &at);
// The off-screen test: a pointer beyond the screen's right edge (by 200) on a page picture is not drawn.
bool PointerOffScreen(double x, const PointerPlacement &at, double screenWidth);

// The place mark: a circle of radius 30 and the connecting lines, for a pointer of size w x h.
struct PlaceMark {
    QPointF centre;
    QList<QLineF> lines;
};
PlaceMark PlaceMarkLines(const PointerPosition &pos, double w, double h, bool framed, bool pictureMode);

} // namespace viewer::render
