// Where a picture pointer's picture comes from: the path its text names, the crop rectangle behind it, the file
// to load (the file, its thumbnail, the page's own picture, the cached picture or the stand-by picture) and
// the height that keeps its proportions.
#pragma once
#include <QString>
#include <array>

namespace viewer::render {

// The pointer text as a path: line breaks dropped, a name without a leading "\\" or ":" taken under the show
// folder, a "(...)" tail kept behind a blank.
QString ParseGotoFile(const QString &text, const QString &showFolder);

struct PictureRef {
    QString path;
    QString cropSpec;       // the text behind the last "(", with its ")"
    bool frameHint = false; // a "{" but no "(": the author is told to take the frame rectangle
};
PictureRef SplitPictureRef(const QString &parsed);

// Left, top, width and height as shares of the picture; missing values are 0.
std::array<double, 4> ReadCropSpec(const QString &cropSpec);

struct PictureChoice {
    enum Source { File, Cache, PagePicture };
    Source source = File;
    QString path;   // the file to load (Source File)
    QString newTag; // img1's Tag afterwards
    bool crop = false;
};
// width: the pointer's width on the page (twips); cacheTag: img1's Tag; programFolder: base of the stand-by
// picture. Reads only the file system's names and sizes.
PictureChoice ChoosePointerPicture(const PictureRef &ref, const QString &cacheTag, const QString &curLine,
                                   double width, const QString &programFolder);

// The height of a picture iw x ih drawn width wide; a picture without size is a fault.
qint32 PointerPictureHeight(double width, double iw, double ih);

} // namespace viewer::render
