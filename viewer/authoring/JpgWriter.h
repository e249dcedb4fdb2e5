// Pictures written as files: JPG targets with their naming and overwrite rules (posters, web pictures,
// thumbnails), bitmap files under a name that never overwrites, and pictures on the clipboard.
#pragma once
#include <QString>

class QImage;

namespace viewer {
struct ViewerState;
}

namespace viewer::authoring {

enum class JpgOutcome {
    Written,
    Kept,     // the target exists and is left alone
    Declined, // the author did not want it overwritten
    NoName,   // the name has no folder separator
    Failed    // nothing written (no picture, a folder that cannot be made, a full disk); see *error
};

// Writes source as folder + "/" + prefix + the part of name after its last separator, as JPG, whole or not at
// all. An existing target: with prefix "of_" outside a show copy the author is asked "File ... exists."
// "Overwrite it?"; otherwise it is kept (with "hdr_" during a copy it is handed to the copy). With "of_", a
// written file is reported "File successfully created.".
JpgOutcome WriteJpg(ViewerState &s, const QImage &source, const QString &folder, const QString &name,
                    const QString &prefix, QString *error = nullptr);
// The target path WriteJpg writes; "" when name has no separator.
QString JpgTarget(const QString &folder, const QString &name, const QString &prefix);
// Kinds: 0 pic's image and 1 pic4's (boxImage), 2 the clipboard's picture, first put into ImgPicture.
JpgOutcome MakeJpgByWord(ViewerState &s, int kind, const QImage &boxImage, const QString &folder,
                         const QString &name, const QString &prefix, QString *error = nullptr);

// Writes an image whole in the given format ("jpg", "bmp"); false with the reason.
bool WriteImageFile(const QImage &image, const QString &path, const char *format, QString *error = nullptr);

// "Save current image..." names: ".bmp" added when the file name has no "."; while the file exists, "_" goes
// before the file name's last "." (pic.bmp, pic_.bmp, pic__.bmp). Folders with dots are never changed.
QString UniquePictureName(const QString &path);
// "Save current image for WEB...": ".jpg" added when the file name has no ".".
QString WebPictureName(const QString &path);
// The poster of a movie: the path up to the file name's last "." + "JPG"; "" when the name has none.
QString PosterName(const QString &path);
// The bitmap size in twips of "Save picture to the ClipBoard" for a zoom z (1: the picture itself).
void ZoomedClipSize(double imgWidth, double imgHeight, double zoom, double &width, double &height);

// The clipboard as bitmap: put an image (cleared first), read the picture on it (null when none).
void PutClipboardImage(const QImage &image);
QImage ClipboardImage();

} // namespace viewer::authoring
