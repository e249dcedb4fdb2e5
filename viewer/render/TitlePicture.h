// The picture of a title page ("$pic="): an ordinary picture above the text, a book page's book, a movie or web
// page's placeholder with the movie's poster as background, or, while thumbnails are made, the picture's "hdr_"
// thumbnail.
#pragma once
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;
struct DrawingContext;

enum class TitlePictureKind { Book, Movie, Ordinary };

// A path with a single leading "\" lies in the show folder; any other is used as it stands.
QString ResolveTitlePicturePath(const QString &path, const QString &showFolder);
TitlePictureKind KindOfTitlePicture(const QString &resolvedPath);
// "of_" + the name of the file the page stands for, as a .jpg beside it; "" for text files and short tags.
QString MoviePosterPath(const QString &tag);
// The picture's height (twips) before the poster halves it; titleText still carries its options.
double TitlePictureHeight(TitlePictureKind kind, double picHeight, const QString &titleText);

struct TitlePictureResult {
    bool pageEnded = false; // strip cell or thumbnail run: the title is not drawn
    bool bookTitle = false;
    bool posterShown = false;
    int frameNo = 0;        // the text frame of a book or movie title, else 0
    double textOffset = 0;  // picH for the title text
};

// Draws the title picture of path (the "$pic=" value) and says where the title text starts. backValue is the
// title's "$back=" value. In StripMode stripBookkeeping takes over the page.
TitlePictureResult DrawTitlePicture(ViewerState &s, PageSurfaces &p, DrawingContext &c, const QString &path,
                                    const QString &backValue,
                                    const std::function<void(DrawingContext &)> &stripBookkeeping = {});

} // namespace viewer::render
