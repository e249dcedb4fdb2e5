// Thumbnails: a small JPG of each big picture of a show in "Thumbs/" beside it, made in one pass over the show.
#pragma once
#include <QSize>
#include <QString>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::authoring {

// Pictures this size (bytes) or smaller get no thumbnail.
constexpr qint64 kThumbThreshold = 60000;

// folder + "/Thumbs/" (+ "hdr_" for the strip) + name.
QString ThumbPath(const QString &picture, bool strip = false);
// Pictures under a "BackGrnd" folder count as size 0.
bool NeedsThumb(const QString &picture, qint64 size);
// The picture of the page line in CurLine (options cut off; a relative path is the show folder's).
QString PagePicturePath(const ViewerState &s);

enum class ThumbOutcome { Skipped, Kept, Made, Failed, NoFolder };
// One thumbnail: the picture decoded to fit box (never enlarged) and written as JPG. An existing thumbnail is
// kept unless ThumbsForAll is set; pic, when given, then shows the picture's name and " done.".
ThumbOutcome MakeThumb(ViewerState &s, const QString &picture, const QSize &box, QString *error = nullptr,
                       forms::PictureBox *pic = nullptr);
// Per page of a run-through (only in ThumbMode): outside a show copy makes the page picture's thumbnail; a
// Thumbs folder that cannot be made says "Can't create subdirectory Thumbs" and ends the pass. During a copy
// the picture and its thumbnail are collected.
ThumbOutcome MakeThumbsFolder(ViewerState &s, const QSize &box, forms::PictureBox *pic = nullptr);

} // namespace viewer::authoring
