// Draws the rows of a list control on its picture-box surface: row background (plain, current, selected,
// background gradient), the margin strip and its marks (current-line marker, block dot, end dash, end picture),
// then the line as text segments, a tree row or grid cells. Geometry is in twips of the surface.
#pragma once
#include "controls/listbox/ListState.h"
#include "controls/listbox/Markup.h"
#include "platform/forms/PictureBox.h"

#include <QImage>

namespace listbox {

// What the painter asks of the control around it.
class PainterHost {
public:
    virtual ~PainterHost() = default;
    virtual bool surfaceHasFocus() const = 0;
    // Value of the horizontal scroll bar (grid rows shift by 50 twips a step).
    virtual int horizontalValue() const = 0;
    // The column scroller (hs1) of grid mode; setting it must not run its Change handler.
    virtual int cellScrollValue() const = 0;
    virtual void setCellScroll(int value, int maximum) = 0;
    virtual void setCellScrollVisible(bool visible) = 0;
    virtual void redrawPage() = 0;
    // Picture n (from 1) of the image list; a null image when there is none.
    virtual QImage icon(int n) const = 0;
};

class RowPainter {
public:
    RowPainter(forms::PictureBox &surface, ListState &state, const ListVariables &vars, PainterHost &host);

    // One row at (x, y): backColour white for a plain row, CurLineColor or 0 for the current row, any other
    // colour for a row drawn in a colour of its own.
    void PaintRow(double x, double y, int line, forms::Color backColour);
    // Line on row (1-based; rows below 1 count as row 1); nothing for a line past the list or a row past nRows.
    void DrawRowAt(int row, int line, forms::Color colour);
    // Clears the surface, paints the gradient background and the margin strip.
    void ClearSurface();
    // Background of a rectangle: plain white, or the gradient strips (mode 1), tile frames (mode 2) or both (0).
    void RectPic(double ix, double iy, double iw, double ih, int icd = 0);
    forms::Color LevelColor(int code) const;
    // Draws one segment at the current print position and hands it back as drawn, without its marks.
    void DrawLineText(QString &segment);

    MarkupOptions markupOptions() const;

private:
    void fillBox(double x, double y, double w, double h, forms::Color c);
    void frameBox(double x, double y, double w, double h, forms::Color c);
    void marginStrip(double x, double y);
    void paintTextRow(double x, double y, int line, const QString &display, int level);
    void paintGridRow(double x, double y, const QString &display, int level, double dy, forms::Color back);
    void drawHelpTitle(const SegmentPlan &p);

    forms::PictureBox &m_pic;
    ListState &m_st;
    const ListVariables &m_vars;
    PainterHost &m_host;
    double m_rowTop = 0; // top of the row being drawn
};

} // namespace listbox
