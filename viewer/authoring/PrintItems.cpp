/*
 * Keeps pointer texts as print items in one string, each a pointer line, CR LF, the text and
 * Chr(1), and puts them on three targets. forEachItem walks that string and hands each item's head
 * and text on. DrawPrintItems hands them to render::DrawPointer, either on the layout or, through
 * ComposeItems, on a box holding the composed page. For the printer, PlacePrintedPointer turns one
 * item into a font, rows and a frame in printer twips using a measuring callback, and
 * PrintPrintItems feeds it the printer's metrics and then draws the result. Drawing changes the
 * ViewerState's PrintPointerScale and PointerHit for a while and puts both back.
 */
#include "viewer/authoring/PrintItems.h"

#include "platform/forms/PictureBox.h"
#include "platform/system/Printer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PhotoLayout.h"
#include "viewer/render/PointerDrawing.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/RenderMath.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcPrintItems, "nelgar.photo.items")

namespace viewer {

namespace {
// Separates an item's line from its text, and the rows of a pointer text from each other.
const QString CRLF = QStringLiteral("\r\n");

// Each item's head and text, the walk ending as the removal list's does.
template <typename Visit>
void forEachItem(const QString &printItems, Visit visit)
{
    // A string shorter than three characters holds no item, so nothing is visited.
    if (printItems.size() < 3)
        return;
    for (const QString &item : PrintItemList(printItems)) {
        const PrintItemParts parts = SplitPrintItem(item);
        // Items with an empty head have no pointer line to place and are passed over.
        if (!parts.head.isEmpty())
            visit(parts.head, parts.text);
    }
}
} // namespace

QString AppendPrintItem(const QString &printItems, const QString &pointerLine, const QString &pointerText)
{
    // Items stack in order: appending line "L" and text "T" to an empty string gives "L", CR LF,
    // "T", Chr(1).
    return printItems + pointerLine + CRLF + pointerText + QChar(1);
}

double PrintItemScale(double width, double layoutPicWidth)
{
    // The negated test also catches a NaN layout width, as well as zero and negative ones.
    // Example: width 6000 on a layout picture 4000 wide gives 1.5.
    if (!(layoutPicWidth > 0) || !std::isfinite(width))
        return 1;
    return width / layoutPicWidth;
}

void DrawPrintItems(ViewerState &s, render::PointerSurfaces &surfaces, int kind, double width)
{
    // The caller's scale and hit are saved so that each item starts from them and they are
    // restored once drawing is done.
    const double kept = s.PrintPointerScale;
    const QString keptHit = s.PointerHit;
    surfaces.printLayout = true;
    forEachItem(s.PrintItems, [&](const QString &head, const QString &body) {
        QString text = body;
        if (kind == 2) {
            // Kind 2 sizes the pointer to the composed page's picture and puts Chr(1) in front of
            // its text; other kinds draw at the caller's scale.
            s.PrintPointerScale = PrintItemScale(width, s.PrintPicW);
            text.prepend(QChar(1));
        }
        render::DrawPointer(s, surfaces, text, head, false, false);
        // Reset after every item, so a scale set for one item never carries to the next.
        s.PrintPointerScale = kept;
    });
    s.PointerHit = keptHit; // the page's own pointer under edit is not an item
}

QImage ComposeItems(ViewerState &s, const QImage &page, double pictureWidthTwips, render::PointerSurfaces surfaces)
{
    // Nothing to draw: the page comes back unconverted.
    if (page.isNull() || s.PrintItems.size() < 3)
        return page;
    forms::PictureBox box;
    box.resize(page.size());
    box.PaintPicture(page, 0, 0);
    // surfaces is a copy here, so pointing pic at the local box leaves the caller's surfaces
    // alone.
    surfaces.pic = &box;
    DrawPrintItems(s, surfaces, 2, pictureWidthTwips);
    return box.Image().convertToFormat(QImage::Format_RGB32);
}

PrintedPointer PlacePrintedPointer(const QString &pointerText, const QString &pointerLine, const PrintItemPlace &at,
                                   const PrintMeasure &measure)
{
    PrintedPointer out;
    try {
        // Chr(2) is put in front before TakePointerPrefix reads the prefix; the length check below
        // applies to what text holds afterwards.
        QString text = QChar(2) + pointerText;
        const render::PointerPrefix prefix = render::TakePointerPrefix(text);
        // Any early return leaves ok false, which PrintPrintItems treats as an item to skip.
        if (text.size() < 3 || pointerLine.size() < 3)
            return out;
        render::PointerContext ctx;
        ctx.defaultFontName = at.defaultFontName;
        ctx.pointerZoom = at.pointerZoom;
        ctx.printPointerScale = at.scale;
        ctx.picBoxHeight = at.picBoxHeight;
        const render::PointerSpec setting = render::ReadPointer(text, pointerLine, prefix, ctx);
        if (!setting.ok || setting.pictureMode)
            return out;
        render::PointerPlacement place;
        place.noPageLine = render::NoPageLine(at.curLine);
        place.printLayout = true;
        place.design = true; // no edge pull on paper
        place.printOriginX = at.pageLeft;
        place.printOriginY = at.pageTop;
        place.printPointerScale = at.scale;
        place.paperName = at.paperName;
        const render::PointerPosition pos = render::PlacePointer(setting, prefix, place);
        out.fontName = setting.fontName;
        // With scaleFont the size is rescaled against the picture box height; otherwise it is used
        // as read.
        out.fontSize = setting.scaleFont ? render::ScaleFontSize(QString::number(setting.fontSize), at.picBoxHeight)
                                         : setting.fontSize;
        out.bold = setting.bold;
        out.italic = setting.italic;
        out.textColour = setting.textColor;
        // One line height, measured on "A", is the step between every pair of rows.
        const double lineHeight = measure(out, QStringLiteral("A")).height();
        double widest = 0;
        double y = pos.y;
        QString rest = setting.textRest;
        // Only text ended by CR LF becomes a row: "ab", CR LF, "cd", CR LF gives rows at pos.y and
        // at pos.y plus one line height.
        for (qsizetype cut = rest.indexOf(CRLF); cut >= 0; cut = rest.indexOf(CRLF)) {
            const QString row = rest.left(cut);
            rest = rest.mid(cut + 2);
            widest = std::max(widest, double(render::RoundLong(measure(out, row).width())));
            out.rows.append({QPointF(pos.x, y), row});
            y += lineHeight;
        }
        if (!setting.frameSpec.isEmpty()) {
            // On paper 16 is a frame like any other, and the text keeps its place (no inset).
            out.framed = true;
            out.frameColour = render::TextColour(render::WholeOf(setting.frameSpec));
            const double height = render::RoundLong(y - pos.y);
            // Example: widest 1000 and two rows of 240 give a frame from (x - 20, y - 20) sized
            // 1070 by 550.
            out.frame = QRectF(pos.x - 20, pos.y - 20, widest + 70, height + 70);
        }
        out.ok = true;
    } catch (const std::exception &e) {
        qCInfo(lcPrintItems) << "print item skipped:" << e.what();
        out = PrintedPointer();
    }
    return out;
}

void PrintPrintItems(ViewerState &s, sys::Printer &printer, double width)
{
    PrintItemPlace at;
    at.pageLeft = s.PageLeft;
    at.pageTop = s.PageTop;
    at.scale = PrintItemScale(width, s.PrintPicW);
    at.paperName = s.PaperName;
    at.curLine = s.CurLine;
    at.defaultFontName = s.DefaultFontName;
    at.pointerZoom = s.PointerZoom;
    at.picBoxHeight = s.PicBoxHeight;
    // An empty font name leaves the printer's current name in force; size, bold and italic are
    // always set.
    auto useFont = [&printer](const PrintedPointer &p) {
        if (!p.fontName.isEmpty())
            printer.SetFontName(p.fontName);
        printer.SetFontSize(p.fontSize);
        printer.SetFontBold(p.bold);
        printer.SetFontItalic(p.italic);
    };
    // Measuring selects the pointer's font on the printer first, so placement changes the
    // printer's font as it goes.
    const PrintMeasure measure = [&](const PrintedPointer &font, const QString &text) {
        useFont(font);
        return QSizeF(printer.TextWidth(text), printer.TextHeight(text));
    };
    forEachItem(s.PrintItems, [&](const QString &head, const QString &text) {
        const PrintedPointer p = PlacePrintedPointer(text, head, at, measure);
        if (!p.ok)
            return;
        if (p.framed) {
            const QRectF &f = p.frame;
            // The same rectangle is drawn twice, first in the frame colour, then in the text
            // colour, with different Line flags.
            printer.Line(f.left(), f.top(), f.right(), f.bottom(), forms::ToQColor(p.frameColour), true, true);
            printer.Line(f.left(), f.top(), f.right(), f.bottom(), forms::ToQColor(p.textColour), true);
        }
        // The font is set again after the frame is drawn and right before the rows are printed.
        useFont(p);
        printer.SetForeColor(forms::ToQColor(p.textColour));
        for (const auto &[topLeft, row] : p.rows) {
            // Each row is printed at its own top left; the printer's current position is set for
            // every row.
            printer.CurrentX = topLeft.x();
            printer.CurrentY = topLeft.y();
            printer.Print(row, false);
        }
    });
}

} // namespace viewer
