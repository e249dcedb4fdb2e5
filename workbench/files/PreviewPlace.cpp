/*
 * Works out the preview's toggle from the frame's place: a frame lower than the details list hands
 * its picture to the viewer, or with no picture grows over both lists; otherwise it returns over
 * the details list. The picture keeps its width-to-height ratio at the frame's height less 200.
 */
#include "workbench/files/PreviewPlace.h"

namespace preview {

Toggle PicDblClick(const QRect &frame, const QRect &det, const QRect &mast, const QSize &picSize,
                   const QString &picPath, int paneWidth, int leftTop)
{
    Toggle t;
    const double r = picSize.height() > 0 ? double(picSize.width()) / picSize.height() : 1.0;
    if (frame.top() > det.top()) {
        if (!picPath.isEmpty()) {
            t.openViewer = true;
            return t;
        }
        t.frame = QRect(det.left(), mast.top(), det.width(), det.height() + mast.height() + 50);
        t.enlarged = true;
        t.closeAt = QPoint(paneWidth - 330, leftTop - 400);
    } else {
        t.frame = QRect(det.left() + 300, det.top() + 10, det.width() - 600, det.height() - 240);
    }
    const int h = t.frame.height() - 200;
    t.pic = QRect(60, 120, qRound(h * r), h);
    return t;
}

} // namespace preview
