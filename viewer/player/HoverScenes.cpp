// Snapshot scene of a menu page in the viewer window with the item under the pointer framed.
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/Renderer.h"
#include "viewer/SceneWindows.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

#include <QApplication>
#include <QMouseEvent>

namespace viewer {

namespace {

// Builds the window with a three-item menu page and sends one pointer move. Whatever hover framing
// the window draws for that move is in the window the scene returns.
const scenes::Registrar highlighted(QStringLiteral("NelgarHighlightedMenu"),
                                    QStringLiteral("Nelgar: a menu page with the second item framed under the pointer"), [] {
    frmHelp *w = NewSceneAtHarbour(false);
    ViewerState &s = w->state();
    // The background and the three rows use the scene's sample pictures, so the page draws without
    // loading a show.
    s.BackSpec = QStringLiteral("\\GreenMarble.jpg");
    s.TextColorNo = 14;
    s.CurLine = QStringLiteral("\\Harbour.jpg,evening,Boats in the harbour\r\n"
                               "\\Hills.jpg,placing,Green hills in spring\r\n"
                               "\\Sunset.jpg,frames,Sunset over the lake\r\n");
    s.MenuItemCount = 3;
    // MenuList starts empty, and DrawPicture fills it with one "\r\n" row per item and
    // '|'-separated fields per row. The pointer position is read from that.
    s.MenuList.clear();
    QString none;
    w->renderer().DrawPicture(none);
    // The pointer over the second row, as the window system reports a move.
    const QStringList rows = s.MenuList.split(QStringLiteral("\r\n"));
    if (rows.size() > 1) {
        const QStringList second = rows.at(1).split(QLatin1Char('|'));
        if (second.size() == 4) {
            forms::PictureBox *pic = w->picture();
            // The point is 4000 twips across, and its height is field 1 of the second row plus
            // half of field 3. Rows without exactly four fields send no move.
            const QPoint at = pic->ToWidget(4000, second.at(1).toDouble() + second.at(3).toDouble() / 2);
            QMouseEvent e(QEvent::MouseMove, QPointF(at), pic->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            // sendEvent delivers the move at once, so the window has handled the move before it is
            // returned.
            QApplication::sendEvent(pic, &e);
        }
    }
    return w;
});

} // namespace

} // namespace viewer
