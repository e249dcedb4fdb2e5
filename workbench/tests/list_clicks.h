// Real mouse clicks as a user makes them: on the lines of a rich list, and on the mark of a check box or option
// button (whose wide box takes clicks only on its mark and caption).
#pragma once
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"

#include <QAbstractButton>

#include <QTest>

namespace listclicks {

// The middle of a line's text on the list's drawing surface; the line must stand in the shown page.
inline QPoint LinePoint(const ucListBox *list, int line)
{
    const auto &st = list->state();
    return {forms::TwipsToPixels(st.TextLeft + 300), forms::TwipsToPixels(st.RowHeight * (line - st.iTopLine + 0.5))};
}

inline void ClickLine(ucListBox *list, int line)
{
    QTest::mouseClick(list->surface(), Qt::LeftButton, {}, LinePoint(list, line));
}

inline void DoubleClickLine(ucListBox *list, int line)
{
    const QPoint p = LinePoint(list, line);
    QTest::mouseClick(list->surface(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->surface(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(list->surface(), Qt::LeftButton, {}, p);
}

inline void ClickMark(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace listclicks
