/*
 * Keeps the map's links as records routed between field rows of boxes. A Locate callback tells
 * where each end's field stands, route turns the two places into a record's anchors and first-leg
 * length, and RouteLines turns a record into the lines to paint. EraseBoxLinks marks a moving
 * box's links as erased and dirty, and RedrawLinks later routes only the dirty ones again and
 * makes every link paintable. Links are numbered from 1 by their place in the list, so deleting
 * one renumbers those after it.
 */
#include "cmdlib/MapLinks.h"

#include <cmath>

namespace virmont {

bool SplitEndpoint(const QString &endpoint, QString *title, QString *item)
{
    // The last "." splits, so an owner-qualified "dbo.Orders.Id" gives title "dbo.Orders" and item
    // "Id"; a "." at index 0 would leave no title and fails.
    const qsizetype dot = endpoint.lastIndexOf(QLatin1Char('.'));
    if (dot < 1)
        return false;
    if (title)
        *title = endpoint.left(dot);
    if (item)
        *item = endpoint.mid(dot + 1);
    return true;
}

bool EndpointOfBox(const QString &endpoint, const QString &title)
{
    QString t;
    return SplitEndpoint(endpoint, &t, nullptr) && t == title;
}

bool IsBetween(double a, double b, double v)
{
    return a <= b ? (v >= a && v <= b) : (v >= b && v <= a);
}

double RouteOffset(double x1, double w1, double x2, double w2, int r1, int r2)
{
    const double r = x1 + w1;
    double d;
    // Example with x1 0 and w1 1000 (right edge 1000): x2 1600 leaves a gap of 600, so d is 300 +
    // 1000 = 1300, midway in the gap; x2 1100 with w2 800 takes the second case, so d is 50 + 1000
    // + 300 + 800 = 2150, 250 beyond the end box's right edge. The last three cases put the
    // vertical leg 150 left of the start box, midway before it, or 150 left of the end box.
    if (r + 200 <= x2)
        d = (x2 - r) / 2 + w1;
    else if (x2 + 150 >= r)
        d = (x2 - r) / 2 + w1 + 300 + w2;
    else if (x1 <= x2)
        d = -150;
    else if (x2 + w2 + 150 <= x1)
        d = (x2 + w2 - x1) / 2;
    else
        d = x2 - x1 - 150;
    // Adding 6 twips per row index keeps the vertical legs of links from different rows apart.
    return std::nearbyint(d) + 6.0 * (r1 + r2); // halves go to the even neighbour
}

LinkLines RouteLines(const LinkRecord &r)
{
    const double x1 = r.StartX, y1 = r.StartY, x2 = r.EndX, y2 = r.EndY;
    const double xm = x1 + r.dx;
    const double ym = y1 + std::nearbyint(y2 - y1);
    LinkLines l;
    l.legs[0] = QLineF(x1, y1, xm, y1);
    l.legs[1] = QLineF(xm, y1, xm, ym);
    l.legs[2] = QLineF(xm, ym, x2, y2);
    // When the vertical leg lies left of the end box the arrow points right onto its left edge;
    // otherwise it points left onto its right edge at x2 + EndWidth.
    if (xm < x2) {
        l.arrow[0] = QLineF(x2 - 70, y2 - 30, x2, y2);
        l.arrow[1] = QLineF(x2 - 70, y2 + 30, x2, y2);
    } else {
        const double xr = x2 + r.EndWidth;
        l.arrow[0] = QLineF(xr + 70, y2 + 30, xr, y2);
        l.arrow[1] = QLineF(xr + 70, y2 - 30, xr, y2);
    }
    return l;
}

bool MapLinkTable::route(LinkRecord &r)
{
    QString t1, f1, t2, f2;
    if (!SplitEndpoint(r.sStart, &t1, &f1) || !SplitEndpoint(r.sEnd, &t2, &f2))
        return false;
    // The record is only written after both ends are found, so a failed route leaves it as it was.
    const std::optional<FieldPlace> a = locate(t1, f1);
    if (!a)
        return false;
    const std::optional<FieldPlace> b = locate(t2, f2);
    if (!b)
        return false;
    r.StartX = a->x;
    r.StartY = a->y;
    r.EndX = b->x;
    r.EndY = b->y;
    r.EndWidth = b->w;
    r.dx = RouteOffset(a->x, a->w, b->x, b->w, a->row, b->row);
    return true;
}

int MapLinkTable::AddLink(const QString &start, const QString &end)
{
    // Only the exact ordered pair counts as a duplicate; the reversed pair is added as a separate
    // link.
    for (const LinkRecord &r : links)
        if (r.sStart == start && r.sEnd == end)
            return 0;
    LinkRecord r;
    r.sStart = start;
    r.sEnd = end;
    if (!route(r))
        return 0;
    links.append(r);
    return int(links.size());
}

void MapLinkTable::RedrawLinks()
{
    for (LinkRecord &r : links) {
        if (r.Dirty) {
            // Dirty is cleared before routing, so a link that fails to route is not tried again
            // until its box is erased again.
            r.Dirty = false;
            route(r); // a link that cannot be routed keeps its old route
        }
        // Every link becomes paintable again, whether it was routed again or not.
        r.Erased = false;
    }
}

void MapLinkTable::EraseBoxLinks(const QString &title)
{
    for (LinkRecord &r : links)
        if (EndpointOfBox(r.sStart, title) || EndpointOfBox(r.sEnd, title)) {
            r.Erased = true;
            r.Dirty = true;
        }
}

void MapLinkTable::DeleteLink(int n)
{
    // A number out of range is ignored.
    if (n >= 1 && n <= links.size())
        links.removeAt(n - 1);
}

void MapLinkTable::DeleteBoxLinks(const QString &title)
{
    links.removeIf([&](const LinkRecord &r) { return EndpointOfBox(r.sStart, title) || EndpointOfBox(r.sEnd, title); });
}

int MapLinkTable::HitTest(double x, double y) const
{
    // t shrinks to the best distance found so far, and the strict "<" lets a later leg win only
    // when it is strictly nearer. The vertical leg is tested over the span from StartY to EndY.
    double t = 50;
    int hit = 0;
    for (int i = 0; i < links.size(); ++i) {
        const LinkRecord &r = links.at(i);
        const double xm = r.StartX + r.dx;
        if (std::abs(y - r.StartY) < t && IsBetween(r.StartX, xm, x)) {
            hit = i + 1;
            t = std::abs(y - r.StartY);
        }
        if (std::abs(x - xm) < t && IsBetween(r.StartY, r.EndY, y)) {
            hit = i + 1;
            t = std::abs(x - xm);
        }
        if (std::abs(y - r.EndY) < t && IsBetween(xm, r.EndX, x)) {
            hit = i + 1;
            t = std::abs(y - r.EndY);
        }
    }
    return hit;
}

QColor MapLinkTable::Colour(int n, const std::optional<QRectF> &current) const
{
    const LinkRecord &r = Link(n);
    if (r.Selected)
        return kLinkYellow;
    if (current) {
        const QRectF &b = *current;
        // Boxes are matched by left edge within 0.01 twips; when the start's edge matches, only
        // the start row is checked and the end is not tried.
        if (std::abs(r.StartX - b.left()) < 0.01) {
            if (IsBetween(b.top(), b.top() + b.height(), r.StartY))
                return kLinkGreen;
        } else if (std::abs(r.EndX - b.left()) < 0.01 && IsBetween(b.top(), b.top() + b.height(), r.EndY)) {
            return kLinkGreen;
        }
    }
    return kLinkRed;
}

} // namespace virmont
