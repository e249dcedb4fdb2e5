/*
 * Turns pointer positions and distances into decisions for the viewer: half-to-even rounding and
 * leading-number reading, what a released drag does, how far a rectangle reaches into the picture,
 * hit tests for a drawn menu of bands, tests for the tool panel, hints and links, and the resize
 * or move of a pointer rectangle. Each function works only on its arguments and keeps no state;
 * only GrowSelection and DragPointerRect change the rectangle passed to them. The caller passes
 * results on, for example the rectangle from DragPointerRect into ReleasePointerRect.
 */
#include "viewer/player/MouseRules.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace viewer::MouseRules {

long RoundHalfEven(double v)
{
    if (!(std::abs(v) < 9e15)) // far beyond any twip distance; also NaN
        return 0;
    const double f = std::floor(v);
    const double diff = v - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0))
        r = f + 1;
    return static_cast<long>(r);
}

// Reads the number at the start of text: leading blanks and tabs, an optional sign, ASCII digits
// and one '.' or ',' as the decimal point, stopping at the first other character. "  12,5cm" gives
// 12.5, "1.2.3" gives 1.2, and "-" or "cm" give 0.
double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString num;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        num += text[i++];
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if ((c == u'.' || c == u',') && !point) {
            num += u'.';
            point = true;
        } else {
            break;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

// Leaves sel untouched and returns false for button 4, for any modifier, or when the pointer is
// not more than 50 right of and below the selection's corner; otherwise the size is measured from
// that corner.
bool GrowSelection(Rect &sel, int button, int shift, double x, double y)
{
    if (button == 4 || shift != 0 || x - sel.left <= 50 || y - sel.top <= 50)
        return false;
    sel.width = std::abs(x - sel.left);
    sel.height = std::abs(y - sel.top);
    return true;
}

namespace {

// A dy of 0 is treated as 1. With minRatio 4 and a strict test, dx -500 and dy 100 give a ratio of
// 5 and PrevPage; dx 400 and dy 100 give exactly 4, so there is no flip.
DragResult flipOrNone(long dx, long dy, double minRatio, bool strictlyAbove)
{
    DragResult r;
    r.dx = dx;
    r.dy = dy;
    const double ratio = std::abs(double(dx) / double(dy == 0 ? 1 : dy));
    if (strictlyAbove ? ratio > minRatio : ratio >= minRatio)
        r.action = dx < 0 ? DragAction::PrevPage : DragAction::NextPage;
    return r;
}

} // namespace

DragResult ReleaseDrag(const DragInput &in)
{
    // Both distances are measured from the selection's corner and rounded half to even.
    const long dx = RoundHalfEven(in.x - in.sel.left);
    const long dy = RoundHalfEven(in.y - in.sel.top);
    DragResult res;
    res.dx = dx;
    res.dy = dy;

    // Modifier or middle button: zoom, flip or pan the drawn picture.
    if ((in.shift != 0 || in.button == 4) && in.picWidth > 0) {
        // A click without movement only opens the pointer editor, and only for a left click in
        // design mode.
        if (dx == 0 && dy == 0) {
            if (in.button == 1 && in.designMode) {
                res.action = DragAction::OpenPointerEditor;
                res.zoomX = in.x;
                res.zoomY = in.y;
            }
            return res;
        }
        // With the frame side shown, a modified drag skips this block and falls through to the
        // checks below.
        if (!in.frameSideShown) {
            if (in.shift == 1 || in.shift == 4 || (in.shift != 0 && in.button == 4)) {
                if (in.button != 4) {
                    DragResult flip = flipOrNone(dx, dy, 4, true);
                    if (flip.action != DragAction::None)
                        return flip;
                }
                // The zoom centres on the middle of the scale area. Dragging down zooms by 1 +
                // |dy|/scaleWidth and dragging up by its inverse: with scaleWidth 12000, dy 3000
                // gives 1.25 and dy -3000 gives 0.8.
                res.action = DragAction::Zoom;
                res.zoomX = in.scaleWidth / 2;
                res.zoomY = in.scaleHeight / 2;
                const double f = in.scaleWidth > 0 ? 1 + std::abs(double(dy)) / in.scaleWidth : 1;
                res.factor = dy > 0 ? f : 1 / f;
                return res;
            }
            // The dominant axis always pans; the other axis joins only when the dominant move is
            // negative or the minor move is beyond -200.
            res.action = DragAction::Pan;
            if (std::abs(dx) > std::abs(dy)) {
                res.panLeft = dx;
                if (dx < 0 || dy < -200)
                    res.panTop = dy;
            } else {
                res.panTop = dy;
                if (dx < -200 || dy < 0)
                    res.panLeft = dx;
            }
            return res;
        }
    }

    if (in.printToolShown) {
        // The print layout moves unless both distances are within 40; without a picture only dx is
        // tested.
        if (!(std::abs(dx) <= 40 && (std::abs(dy) <= 40 || in.picWidth <= 0)))
            res.action = DragAction::MovePrintLayout;
        return res;
    }

    // A drag of more than 100 right and down over a picture measures a side, cuts a region or
    // takes the background. For a cut with scaleWidth 12000, dx 3000 and dy 2000, the centre is
    // half-way and the factor is 12000/3000 = 4.
    if (in.picWidth > 0 && dx > 100 && dy > 100) {
        if (in.frameSideShown) {
            res.action = DragAction::MeasureSide;
        } else if (in.fromScreen) {
            res.action = DragAction::CutRegion;
            res.zoomX = in.sel.left + dx / 2.0;
            res.zoomY = in.sel.top + dy / 2.0;
            res.factor = dx > dy ? in.scaleWidth / dx : in.scaleHeight / dy;
        } else {
            res.action = DragAction::TakeBackground;
        }
        return res;
    }

    // With the tools open, a release picks a colour only when the picture comes from the screen;
    // otherwise nothing happens.
    if (in.toolsWereOpen) {
        if (in.fromScreen) {
            res.action = DragAction::PickColour;
            res.zoomX = in.x;
            res.zoomY = in.y;
        }
        return res;
    }
    // A horizontal swipe turns the page.
    if (!in.frameSideShown && in.button == 1 && !in.designMode && std::abs(dx) >= 300)
        return flipOrNone(dx, dy, 12, false);
    return res;
}

// The share of the picture's width or height that the rectangle reaches from the given side; a
// zero picture size gives 0. For Left, a rectangle at 1000 with width 2000 over a picture at 0
// with width 6000 gives 0.5.
double SideFraction(Side side, const Rect &r, double picLeft, double picTop, double picWidth, double picHeight)
{
    switch (side) {
    case Side::Left:
        return picWidth != 0 ? (r.left + r.width - picLeft) / picWidth : 0;
    case Side::Right:
        return picWidth != 0 ? (picLeft + picWidth - r.left) / picWidth : 0;
    case Side::Upper:
        return picHeight != 0 ? (r.top + r.height - picTop) / picHeight : 0;
    case Side::Bottom:
        return picHeight != 0 ? (picTop + picHeight - r.top) / picHeight : 0;
    }
    return 0;
}

QString SideTag(double v)
{
    // Passing the value through float and seven significant digits keeps the text short: 0.1 is
    // written "0.1".
    return QString::number(double(float(v)), 'g', 7);
}

// Each CR LF-ended line holds target|top|width|height. Text after the last CR LF is ignored,
// fields past the fourth are dropped, and missing fields keep their initial values.
// "A|100|2000|250" gives target A, top 100, width 2000 and height 250.
QList<MenuItemBand> ParseMenuList(const QString &menuList)
{
    QList<MenuItemBand> items;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = menuList.indexOf(QLatin1String("\r\n"), from);
        if (end < 0)
            break;
        const QStringView line = QStringView(menuList).mid(from, end - from);
        from = end + 2;
        MenuItemBand item;
        int field = 0;
        qsizetype start = 0;
        // i runs up to line.size() so the last field is closed at the end of the line.
        for (qsizetype i = 0; i <= line.size() && field < 4; ++i) {
            if (i < line.size() && line[i] != u'|')
                continue;
            const QString value = line.mid(start, i - start).toString();
            switch (field) {
            case 0: item.target = value; break;
            case 1: item.top = LeadingNumber(value); break;
            case 2: item.width = LeadingNumber(value); break;
            case 3: item.height = LeadingNumber(value); break;
            }
            ++field;
            start = i + 1;
        }
        items.append(item);
    }
    return items;
}

int MenuItemAt(const QList<MenuItemBand> &items, double y)
{
    for (int i = 0; i < items.size(); ++i) {
        const MenuItemBand &it = items[i];
        // A band reaches 300 beyond its height; where bands overlap the first match wins, and -1
        // means no band.
        if (it.top <= y && y < it.top + it.height + 300)
            return i;
    }
    return -1;
}

Rect HighlightFrame(const MenuItemBand &item)
{
    // The left edge is fixed at 730 with 70 added on each side: top 100, width 2000 and height 250
    // give {730, 30, 2140, 390}.
    return {730, item.top - 70, item.width + 140, item.height + 140};
}

int MenuScrollStep(double y, long pressY, double highlightHeight, bool actionPending)
{
    // A step needs a drag beyond two thirds of the highlight: a height of 390 gives 260, so a drag
    // of 300 down returns 1; a pending action always returns 0.
    const long d = actionPending ? 0 : RoundHalfEven(y - pressY);
    if (std::abs(double(d)) > highlightHeight / 1.5)
        return d > 0 ? 1 : -1;
    return 0;
}

bool ToolPanelShown(bool shown, bool designMode, double x, double y)
{
    const double a = designMode ? 1500 : 2000;
    const double b = designMode ? 400 : 1000;
    // The panel appears only strictly inside the corner area (1500 by 400 in design mode, 2000 by
    // 1000 otherwise), but once shown it also stays on that area's edge.
    if (!shown)
        return x < a && y < b;
    return x <= a && y <= b;
}

bool HintStays(double x, double y, double upX, double upY)
{
    // The hint stays while the pointer is within 200 of the release point on both axes.
    return std::abs(x - upX) <= 200 && std::abs(y - upY) <= 200;
}

bool OverLink(const QString &target, double x, double y, long hrefTop, long hrefRight, bool glassShown)
{
    return !target.isEmpty() && y > hrefTop && x < hrefRight + 150 && !glassShown;
}

LinkOpen ResolveLink(const QString &hrefTarget, const QString &showFolder)
{
    LinkOpen out;
    // A target of one character or less, or one made only of braces, gives an empty result.
    if (hrefTarget.size() <= 1)
        return out;
    QString t = hrefTarget;
    t.remove(u'{');
    if (t.isEmpty())
        return out;
    static const QString showKinds = QStringLiteral(".doc.txt.mov.avi.mid.mp3.jpg.dot.q7m");
    // A target whose last four characters appear in the list is taken as a file of the show:
    // backslashes become '/', and the path joined to the cleaned folder must stay inside it. With
    // folder "/s", "pics\a.jpg" becomes "/s/pics/a.jpg", while "..\x.jpg" cleans to "/x.jpg" and
    // is refused.
    if (showKinds.contains(t.right(4), Qt::CaseInsensitive)) {
        t.replace(u'\\', u'/');
        if (!t.startsWith(u'/'))
            t.prepend(u'/');
        const QString folder = QDir::cleanPath(showFolder);
        const QString path = QDir::cleanPath(folder + t);
        if (!path.startsWith(folder + u'/')) {
            out.reason = QStringLiteral("The link \"%1\" leaves the show's folder.").arg(hrefTarget);
            return out;
        }
        t = path;
    } else {
        // Checked on the file the desktop would get: "\" separators and any case name the same program.
        const QFileInfo fi(ProgramFolder::nativePath(t));
        // Any other target is refused when it is not a URL and names an existing executable file.
        if (!t.contains(QLatin1String("://")) && fi.isFile() && fi.isExecutable()) {
            out.reason = QStringLiteral("The link \"%1\" names a program; links do not start programs.").arg(t);
            return out;
        }
    }
    // A .q7m target opens in a second viewer; everything else goes to the desktop.
    out.kind = t.endsWith(QLatin1String(".q7m"), Qt::CaseInsensitive) ? LinkOpen::SecondViewer : LinkOpen::Desktop;
    out.path = t;
    return out;
}

Cursor HoverCursor(const Rect &r, double x, double y)
{
    const double right = r.left + r.width, bottom = r.top + r.height;
    // The right strip, 100 wide and without the top 50 and bottom 100, is tested first and gives
    // SizeWE; the bottom strip, 100 tall, gives SizeNS.
    if (r.top + 50 <= y && y <= bottom - 100 && right - 100 < x && x < right)
        return SizeWE;
    if (r.left + 50 <= x && x <= right - 100 && bottom - 100 < y && y < bottom)
        return SizeNS;
    return DefaultCursor;
}

Grab PressGrab(const Rect &r, int button, double x, double y)
{
    // Only the left button grabs: the right strip, 100 wide, grabs the width, and the rest of the
    // rectangle the height.
    if (button != 1)
        return Grab::None;
    const double right = r.left + r.width, bottom = r.top + r.height;
    if (r.top <= y && y <= bottom && right - 100 <= x && x <= right)
        return Grab::Width;
    if (r.left <= x && x <= right && r.top <= y && y <= bottom)
        return Grab::Height;
    return Grab::None;
}

bool DragPointerRect(Rect &r, Cursor cursor, double dx, double dy)
{
    Rect n = r;
    if (cursor == SizeNS)
        n.height += dy;
    else if (cursor == SizeWE)
        n.width += dx;
    else {
        n.left += dx;
        n.top += dy;
    }
    // A change that would make the width or height negative is refused, and r keeps its old value.
    if (n.width < 0 || n.height < 0)
        return false;
    r = n;
    return true;
}

PointerRelease ReleasePointerRect(const Rect &r, Cursor cursor, double pressSize, const QString &sizeText)
{
    PointerRelease out;
    out.rect = r;
    float press = float(pressSize);
    // pressSize is the dragged dimension at the press. A width drag scales the height by the same
    // ratio and then goes on as a height drag against the old height. With pressSize 1000, width
    // 1500 and height 400, the height becomes 600, the ratio is 1.5 and sizeText "12" becomes
    // "18". A zero press size returns the rectangle with its initial kind.
    if (cursor == SizeWE) {
        if (press == 0)
            return out;
        const float ratio = float(r.width) / press;
        press = float(r.height);
        out.rect.height = double(float(r.height) * ratio);
        cursor = SizeNS;
    }
    if (cursor == SizeNS) {
        if (press == 0) {
            out.rect = r;
            return out;
        }
        const float ratio = float(out.rect.height) / press;
        const float size = float(LeadingNumber(sizeText)) * ratio;
        out.kind = PointerRelease::Size;
        out.sizeText = QString::number(RoundHalfEven(double(size)));
        return out;
    }
    out.kind = PointerRelease::Place;
    return out;
}

} // namespace viewer::MouseRules
