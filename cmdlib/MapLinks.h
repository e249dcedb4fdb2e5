// The schema map's links: their records, routing between boxes, colours and hit testing, all on twips and
// without a window. The surface paints what this table holds.
#pragma once
#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace virmont {

struct LinkRecord {
    QString sStart; // start endpoint: box title, ".", item (the referenced side)
    QString sEnd;
    double StartX = 0; // left edge of the start box when last routed
    double StartY = 0; // anchor height of the start row
    double EndX = 0;
    double EndY = 0;
    double dx = 0; // length of the first, horizontal leg
    double EndWidth = 0;
    bool Dirty = false; // routed again at the next redraw
    bool Selected = false;
    bool Erased = false; // left out of painting until routed again
};

// Where a field row of a box lies: the box's left edge, the row's anchor height, the box width, the row index.
struct FieldPlace {
    double x = 0;
    double y = 0;
    double w = 0;
    int row = 0;
};

// Splits "title.item" at its last "."; false when there is none or only at the first character.
bool SplitEndpoint(const QString &endpoint, QString *title, QString *item);
// Whether the endpoint belongs to the box titled `title` (its text before the last "." is the title).
bool EndpointOfBox(const QString &endpoint, const QString &title);
bool IsBetween(double a, double b, double v);

// The first leg's length for a link from the row r1 of a box at x1 (width w1) to the row r2 of a box at x2
// (width w2): the vertical leg goes midway between the boxes where there is room, else round the end box.
double RouteOffset(double x1, double w1, double x2, double w2, int r1, int r2);

// The three legs and the two arrow strokes of a routed link.
struct LinkLines {
    QLineF legs[3];
    QLineF arrow[2];
};
LinkLines RouteLines(const LinkRecord &r);

inline const QColor kLinkRed(255, 0, 0);
inline const QColor kLinkGreen(0, 128, 0);
inline const QColor kLinkYellow(255, 255, 0);

class MapLinkTable {
public:
    // Answers where a field of a box stands; nothing when the box or the field is not on the map.
    using Locate = std::function<std::optional<FieldPlace>(const QString &title, const QString &item)>;

    explicit MapLinkTable(Locate locate) : locate(std::move(locate)) {}

    // Adds the link (once per pair of ends) and routes it; 0 when it was not added (same link, unknown box or
    // field, endpoint without a usable "."), else its 1-based number.
    int AddLink(const QString &start, const QString &end);
    // Routes every dirty link again from the boxes' current places; the others keep their cached route.
    void RedrawLinks();
    // Before a box moves: its links are left out of painting and routed again at the next RedrawLinks.
    void EraseBoxLinks(const QString &title);
    // Removes link n (1-based) and every link of a box.
    void DeleteLink(int n);
    void DeleteBoxLinks(const QString &title);
    void Clear() { links.clear(); }

    // The link whose leg lies nearest (under 50 twips) to the point; 0 for none. Earlier links win ties.
    int HitTest(double x, double y) const;
    // Red, green when it touches the current box `current` (left edge and rows span), yellow when selected.
    QColor Colour(int n, const std::optional<QRectF> &current) const;

    int LinkCount() const { return int(links.size()); }
    LinkRecord &Link(int n) { return links[n - 1]; }
    const LinkRecord &Link(int n) const { return links[n - 1]; }

private:
    bool route(LinkRecord &r);
    Locate locate;
    QList<LinkRecord> links;
};

} // namespace virmont
