// Header thumbnails and movie posters written as JPEG files: the image of the page box, the clipboard or the
// scratch box, saved whole or not at all; a file that is there already is kept (a poster asks first).
#pragma once
#include <QImage>
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct JpgSources {
    QImage page;    // kind 0: the current image of pic
    QImage scratch; // any other kind but 2: pic4
    // Kind 2: the clipboard's picture (the system clipboard when not given).
    std::function<QImage()> clipboard;
    // A poster ("of_") that is there already: overwrite it?
    std::function<bool(const QString &path)> askOverwrite;
};

// Writes prefix + the file name of picturePath into targetFolder. Returns the path written, or an empty text
// when nothing was written (kept file, no picture, a folder or file that cannot be written: ThumbMode cleared).
QString MakeJpgByWord(ViewerState &s, int kind, const JpgSources &sources, const QString &targetFolder,
                      const QString &picturePath, const QString &prefix);

} // namespace viewer::render
