// The scroll bar vs2 of a menu page of more than five items. pic stays the size of the page area and is a
// viewport over the menu's rows: scrolling moves the view by whole rows and paints the rows that come into view.
#pragma once
#include "viewer/render/MenuPage.h"

#include <memory>
#include <vector>

class QScrollBar;

namespace viewer::render {

class MenuScroll {
public:
    // vs2 is made as a hidden child of pic's parent (its own widget when pic has none).
    explicit MenuScroll(forms::PictureBox &pic);
    ~MenuScroll();

    QScrollBar &vs2() { return *m_vs2; }
    // The rows of the menu page being shown, filled by its drawing.
    std::vector<MenuRow> rows;
    double pitch() const { return m_pitch; }

    // After the rows are drawn: the bar at the page area's right edge, maximum menuItems - 4, value 0, the row
    // pitch h + 300.
    void Show(ViewerState &s, PageSurfaces &p, int menuItems, double rowHeight);
    // The view moved to value rows down: the page's background and the rows in view painted.
    void ScrollTo(int value);
    // A new page: the bar hidden and the view back at the top.
    void Hide(ViewerState &s);
    bool Active() const { return m_state != nullptr; }

private:
    forms::PictureBox &m_pic;
    QScrollBar *m_vs2 = nullptr;
    std::unique_ptr<QScrollBar> m_own;
    double m_pitch = 0;
    ViewerState *m_state = nullptr; // set while a long menu page is shown
    PageSurfaces *m_page = nullptr;
};

} // namespace viewer::render
