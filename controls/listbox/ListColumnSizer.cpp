// The DTS tool's grids: a header row's column border is dragged to a new width. Hovering near a border shows
// the sizing arrow; pressing there shows a guide line that follows the pointer; the first move after the
// button is let go sets the width.
#include "controls/listbox/DtsGrid.h"
#include "controls/listbox/Interaction.h"

#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"

namespace listbox {

// Row = int(Y / RowHeight) + 1, counted in visible lines from the top line. With RowHeight 240 and
// Y 500, row 3 is two NextVisibleLine steps below iTopLine. A row past the store gives 0.
int Interaction::LineAtY(double Y) const
{
    const ListState &st = m_list.state();
    if (st.RowHeight <= 0 || Y < 0 || st.iTopLine < 1)
        return 0;
    const int row = int(Y / st.RowHeight) + 1;
    int line = st.iTopLine;
    for (int r = 1; r < row && line <= st.lines.count(); ++r)
        line = m_list.NextVisibleLine(line);
    return st.lines.contains(line) ? line : 0;
}

// Returns true only when the event went to sizing: moving the guide, finishing a drag or starting
// one.
bool Interaction::SizeColumns(int Button, double X, double Y)
{
    ListState &st = m_list.state();
    forms::PictureBox *pic = m_list.surface();
    const bool leftHeld = (Button & forms::vbLeftButton) != 0;
    // While the guide is shown, a move with the button held drags it, and the first move without
    // the button ends the drag.
    if (m_guide && m_guide->isVisible()) {
        if (leftHeld) {
            m_guide->move(pic->ToWidget(X, 0).x(), 0);
            return true;
        }
        m_guide->hide();
        // The grid comes from the line where the drag began, wherever the pointer now is.
        const int grid = GridOfRow(st.GridLayouts, st.lines.lineCode(m_guideLine));
        // Grid 0 means the row uses the control's own layout in sMode, so the result is written
        // back there.
        const QString layout = grid > 0 ? st.GridLayouts.at(grid - 1) : st.sMode;
        const QString sized = ResizeColumn(layout, st.SizeColEntry, st.SizeColLeft, X);
        if (grid > 0)
            st.GridLayouts[grid - 1] = sized;
        else
            st.sMode = sized;
        m_list.RedrawPage();
        return true;
    }
    const int line = LineAtY(Y);
    if (!st.lines.line(line).startsWith(QChar(HeaderMark))) {
        pic->unsetCursor();
        return false;
    }
    const BorderHit hit = FindBorder(LayoutOfRow(st.GridLayouts, st.lines.lineCode(line), st.sMode), X, st.ColScrollX);
    if (!hit.found) {
        pic->unsetCursor();
        return false;
    }
    // The border's left edge is saved on every hover, so a later press can use it.
    st.SizeColLeft = hit.left;
    // The first hover over a border only shows the arrow. A press starts a drag only once the
    // arrow is already showing.
    if (pic->cursor().shape() != Qt::SizeHorCursor) {
        pic->setCursor(Qt::SizeHorCursor);
        return false;
    }
    if (leftHeld) {
        // The guide is made once, on the first press, and reused afterwards.
        if (!m_guide) {
            m_guide = new QWidget(pic);
            m_guide->setObjectName(QStringLiteral("linSize"));
            m_guide->setAutoFillBackground(true);
            QPalette pal = m_guide->palette();
            pal.setColor(QPalette::Window, Qt::black);
            m_guide->setPalette(pal);
        }
        // A one-pixel black line down the whole surface, at the pointer.
        m_guide->setGeometry(pic->ToWidget(X, 0).x(), 0, 1, pic->height());
        m_guide->show();
        m_guide->raise();
        m_guideLine = line;
        // The border's entry and the starting line are saved for the release.
        st.SizeColEntry = hit.entryPos;
        return true;
    }
    return false;
}

} // namespace listbox
