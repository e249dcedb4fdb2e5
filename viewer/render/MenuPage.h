// The menu page: one row per "$MENUITEM" line, its picture scaled to the row height with a double border, the
// caption beside it with a shadow, and a hot-spot record per item for the mouse handler.
#pragma once
#include <QString>
#include <vector>

namespace forms {
class PictureBox;
}

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

struct MenuItemLine {
    bool valid = false; // the line has a comma
    QString path, label, caption;
};
MenuItemLine ReadMenuItem(const QString &line);

// The row height: five rows fill the page area when there are more than five items.
double MenuRowHeight(double picHeight, int boxHeight, int menuItems);
// "label|iy|w|h" and CR LF.
QString MenuHotSpot(const QString &label, double iy, double w, double h);

// A drawn item: what its row needs to be painted again when it is scrolled into view.
struct MenuRow {
    QString path, caption; // path as on disk
    double iy = 0, w = 0, h = 0;
};

// Draws the items of CurLine (consumed up to an unterminated last line) and appends their hot spots to
// MenuList. Rows below the box are laid out and recorded, their pictures only measured, not drawn. rows, when
// given, receives every item's row.
void DrawMenuPage(ViewerState &s, PageSurfaces &p, int menuItems, std::vector<MenuRow> *rows = nullptr);
// Paints the rows that reach into pic's view, their pictures read at row size ("Thumbs/" first).
void PaintMenuRows(const ViewerState &s, forms::PictureBox &pic, const std::vector<MenuRow> &rows);

} // namespace viewer::render
