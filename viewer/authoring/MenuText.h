// The About box's list of the viewer's menus and the custom photo size of "Size X*Y...".
#pragma once
#include <QString>
#include <QStringList>

namespace viewer {

// One line per caption of three or more characters: top menus and submenu headings set off in list mark-up,
// other items indented by four blanks.
QString AboutText(const QStringList &captions);

// The prompt setting of the photo size: the current paper name "WxH" or 150 by 100.
QString PhotoSizeSpec(const QString &paperName);

struct PhotoSize {
    bool changed = false;     // width and height were read
    bool layout = false;      // the size is big enough to lay out (name, zoom and the 14-wide paper set)
    double width = 0, height = 0, zoom = 0;
    QString name;
};
// The answer of the prompt ("Width:=w|Height:=h|") as the photo tool's paper: the larger side is the width; a
// layout size has width 14, the height scaled alike, and the zoom (divided by 10 from 4 on: millimetres).
PhotoSize PhotoSizeFromAnswer(const QString &answer);

} // namespace viewer
