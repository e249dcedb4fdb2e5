// Where the picture preview stands: small over the details list, or enlarged over the directory and details
// lists. The toggle is worked out here so the pane only applies it.
#pragma once
#include <QRect>
#include <QString>

namespace preview {

struct Toggle {
    bool openViewer = false; // small preview with a picture: the viewer shows it instead
    QRect frame;
    QRect pic;
    bool enlarged = false;   // img1 and the close button (tag "1") shown; otherwise both hidden, close tag "0"
    QPoint closeAt;          // where the close button goes when enlarged
};

// frame, det, mast: the preview frame and the details and directory lists; picSize: the picture's size; picPath:
// the previewed path held by the picture; paneWidth and leftTop: the pane's width and the file list's top.
Toggle PicDblClick(const QRect &frame, const QRect &det, const QRect &mast, const QSize &picSize,
                   const QString &picPath, int paneWidth, int leftTop);

} // namespace preview
