// Pointer texts on the photo page: the pointer editor's Save adds them to PrintItems while the photo panel is
// up; they are drawn on the layout, into the composed page and on the printed page, scaled by PrintPointerScale.
#pragma once
#include "platform/forms/Colors.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

namespace sys {
class Printer;
}

namespace viewer {

struct ViewerState;
namespace render {
struct PointerSurfaces;
}

// The items with one more pointer (its line and text joined by CR LF, then Chr(1)).
QString AppendPrintItem(const QString &printItems, const QString &pointerLine, const QString &pointerText);

// PrintPointerScale for a target on which the layout's picture (layoutPicWidth twips) is width wide; 1 when the
// layout has no picture.
double PrintItemScale(double width, double layoutPicWidth);

// Kind 0: the items on the layout (surfaces.pic is the picture box); kind 2: into the composed page held by
// surfaces.pic, width being its picture's width in that box's twips. PrintPointerScale is put back afterwards.
void DrawPrintItems(ViewerState &s, render::PointerSurfaces &surfaces, int kind, double width = 0);

// The composed page with the items drawn in (kind 2): a box holding a copy of the page takes surfaces.pic's place.
QImage ComposeItems(ViewerState &s, const QImage &page, double pictureWidthTwips, render::PointerSurfaces surfaces);

// One text pointer as the printer page takes it, in printer twips.
struct PrintedPointer {
    bool ok = false; // false: no coordinates, or a picture pointer (those are never printed)
    QString fontName;
    double fontSize = 0;
    bool bold = false, italic = false;
    forms::Color textColour = 0;
    bool framed = false;
    forms::Color frameColour = 0;
    QRectF frame;
    QList<QPair<QPointF, QString>> rows; // top left and text of each line
};
struct PrintItemPlace {
    double pageLeft = 0, pageTop = 0; // PageLeft, PageTop of the layout
    double scale = 1;                 // PrintPointerScale
    QString paperName;                // "A4" prints without the 500-twip margin
    QString curLine;
    QString defaultFontName;
    double pointerZoom = 1;
    int picBoxHeight = 10530;
};
// measure answers the size of a text in the pointer's font (the printer's own metrics when printing).
using PrintMeasure = std::function<QSizeF(const PrintedPointer &font, const QString &text)>;
PrintedPointer PlacePrintedPointer(const QString &pointerText, const QString &pointerLine, const PrintItemPlace &at,
                                   const PrintMeasure &measure);

// Kind 1: the items on the printer page, the layout's picture being width twips wide there.
void PrintPrintItems(ViewerState &s, sys::Printer &printer, double width);

} // namespace viewer
