/*
 * Draws the "$pic=" picture of a title page and tells DrawTitlePage where the text begins. The
 * path is resolved against the show folder and loaded, through LoadThumb normally or directly
 * while thumbnails are made, with show copies collected. Its kind, read from the path, sets the
 * height, the frame number and, for a movie, a poster background. c.aspect first holds the
 * picture's width-to-height ratio and is then overwritten with the picture's left edge. Strip and
 * thumbnail runs end the page here; otherwise the picture is painted with an outline and the
 * pointers are shown.
 */
#include "viewer/render/TitlePicture.h"

#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowText.h"
#include "viewer/render/Background.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/ShowFiles.h"
#include "viewer/render/Thumbnails.h"

namespace viewer::render {

namespace {

int lastSeparator(const QString &text)
{
    // Index just past the last "\" or "/", 0 when there is none; for example, "a\b/c.jpg" gives 4.
    return std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/'))) + 1;
}

bool containsPathPart(const QString &path, QLatin1StringView part)
{
    QString p = path;
    // Both separators count as "\", and case is ignored, so "x/Movie/y" matches "movie"; the part
    // must follow a separator.
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.contains(QLatin1Char('\\') + part, Qt::CaseInsensitive);
}

// img follows the player's picture (the window's renderer mirrors it the same way).
void mirrorPicture(ViewerState &s, PageSurfaces &p)
{
    // Cleared first, so a null ImgPicture leaves img empty; the size is the pixel size times 15.
    p.img.clear();
    if (s.ImgPicture.isNull())
        return;
    p.img.image = s.ImgPicture;
    p.img.Width = s.ImgPicture.width() * 15.0;
    p.img.Height = s.ImgPicture.height() * 15.0;
    p.img.path.clear();
}

void loadWhenReadable(ViewerState &s, PageSurfaces &p, const QString &path)
{
    const LoadedPicture loaded = LoadPicture(DiskPath(path));
    // Only a successful load replaces both ImgPicture and img.
    if (loaded.isNull())
        return; // the failing load leaves the picture it held
    s.ImgPicture = loaded.image;
    p.img = loaded;
}

// The picture steps skip a statement that fails and go on with the next.
template <typename F> void ignoringFaults(F &&f)
{
    // Only ShowError and RenderFault are swallowed; any other exception passes on.
    try {
        f();
    } catch (const ShowError &) {
    } catch (const RenderFault &) {
    }
}

void pump(const PageSurfaces &p)
{
    if (p.pumpEvents)
        p.pumpEvents();
}

} // namespace

QString ResolveTitlePicturePath(const QString &path, const QString &showFolder)
{
    // For example, "\p\a.jpg" with folder "C:\S" gives "C:\S\p\a.jpg"; "\\x\a.jpg" stays as it is.
    if (path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1String("\\\\")))
        return showFolder + path;
    return path;
}

TitlePictureKind KindOfTitlePicture(const QString &resolvedPath)
{
    // Book is tested first, so a path holding both "\book.bmp" and "\movie" is a book.
    if (containsPathPart(resolvedPath, QLatin1StringView("book.bmp")))
        return TitlePictureKind::Book;
    if (containsPathPart(resolvedPath, QLatin1StringView("movie")))
        return TitlePictureKind::Movie;
    return TitlePictureKind::Ordinary;
}

QString MoviePosterPath(const QString &tag)
{
    if (tag.size() < 2)
        return QString();
    const int sep = lastSeparator(tag);
    if (sep <= 2)
        return QString();
    // For example, "C:\m\film.avi": sep 5, t "C:\m\of_film.avi", result "C:\m\of_film.jpg". An
    // extension found inside ".txt.doc", such as ".doc" or a bare ".", gives "".
    const QString t = tag.left(sep) + QStringLiteral("of_") + tag.mid(sep);
    const int dot = t.lastIndexOf(QLatin1Char('.')) + 1;
    if (dot <= 2 || QStringLiteral(".txt.doc").contains(t.mid(dot - 1), Qt::CaseInsensitive))
        return QString();
    return t.left(dot) + QStringLiteral("jpg");
}

double TitlePictureHeight(TitlePictureKind kind, double picHeight, const QString &titleText)
{
    // More "#" gives a smaller picture; for example, an ordinary picture in a box of height 6000
    // with no "#" is 6000/1.5-200 = 3800.
    const qsizetype hashes = titleText.count(QLatin1Char('#'));
    switch (kind) {
    case TitlePictureKind::Book:
        return hashes > 2 ? picHeight / 5 - 200 : picHeight / 2.5 - 200;
    case TitlePictureKind::Movie:
        return picHeight / 2 - 200;
    case TitlePictureKind::Ordinary:
        break;
    }
    if (hashes > 2)
        return picHeight / 2 - 200;
    if (hashes > 1)
        return picHeight / 1.67 - 200;
    return picHeight / 1.5 - 200;
}

TitlePictureResult DrawTitlePicture(ViewerState &s, PageSurfaces &p, DrawingContext &c, const QString &rawPath,
                                    const QString &backValue,
                                    const std::function<void(DrawingContext &)> &stripBookkeeping)
{
    forms::PictureBox &pic = *p.pic;
    TitlePictureResult r;
    const QString path = ResolveTitlePicturePath(rawPath, s.ShowFolder);
    s.LoadedPictureLine.clear();

    // A missing or unreadable picture only leaves img as the failed load left it.
    if (!s.ThumbMode) {
        ignoringFaults([&] { LoadThumb(s, path, 2); });
        mirrorPicture(s, p);
    } else {
        loadWhenReadable(s, p, path);
        if (!s.ShowCopyFolder.isEmpty()) {
            // Background pictures are copied under "Backgrnd\"; others are copied as they stand
            // and as their "hdr_" thumbnail.
            if (path.contains(QLatin1String("\\BackGrnd\\")) || path.contains(QLatin1String("/BackGrnd/"))) {
                CollectShowFile(s, 1, path, QStringLiteral("Backgrnd\\"));
            } else {
                CollectShowFile(s, 0, path, QString());
                CollectShowFile(s, 0, path, QStringLiteral("Thumbs\\hdr_"));
            }
        }
    }
    // No picture, no aspect: the one before stays.
    if (p.img.Height > 0)
        c.aspect = p.img.Width / p.img.Height;

    const TitlePictureKind kind = KindOfTitlePicture(path);
    const double boxHeight = PicHeightOf(p);
    double picH = TitlePictureHeight(kind, boxHeight, s.PictComment);
    if (kind == TitlePictureKind::Book) {
        // A book with no text frame set gets frame 19, which DrawTitlePage draws without a box.
        if (s.TextFrameNo == 0)
            s.TextFrameNo = 19;
        r.frameNo = s.TextFrameNo;
        r.bookTitle = true;
    } else if (kind == TitlePictureKind::Movie) {
        // A page standing for a ".htm" file shows pichtm.jpg, with aspect 1.
        if (s.img.Tag.contains(QLatin1String(".htm"), Qt::CaseInsensitive)) {
            loadWhenReadable(s, p, p.programFolder + QStringLiteral("/BackGrnd/pichtm.jpg"));
            c.aspect = 1;
        }
        r.frameNo = s.TextFrameNo;
        QString back = backValue;
        // A "$back=" starting "DEF" in any case, or equal to BackSpec, is replaced by the poster
        // beside the page's file.
        if (back.left(3).compare(QLatin1String("DEF"), Qt::CaseInsensitive) == 0 || back == s.BackSpec)
            back = MoviePosterPath(s.img.Tag);
        if (!back.isEmpty() && FileExists(back)) {
            // A background setting with one leading separator lies in the show folder; the poster is a disk path.
            const bool diskRoot = back.startsWith(QLatin1Char('/')) && !back.startsWith(QLatin1String("//"));
            const QString setting = diskRoot ? QLatin1Char('/') + back : back;
            ignoringFaults([&] { DrawBackground(s, p, setting); });
            // With a poster the picture is half as high, painted at x 100 instead of centred, and
            // the text offset becomes -boxHeight/3.
            picH /= 2;
            r.posterShown = true;
        }
    } else {
        c.photoTitle = true;
    }

    if (s.StripMode) {
        c.aspect = 0;
        if (stripBookkeeping)
            stripBookkeeping(c);
        r.pageEnded = true;
        return r;
    }

    // For example, picH 3800, aspect 1.5 and PicBoxWidth 12000 give picW 5700 and left 3150.
    double picW = picH * c.aspect;
    const double left = (s.PicBoxWidth - picW) / 2;
    c.aspect = left;

    if (s.ThumbMode) {
        if (kind == TitlePictureKind::Ordinary) {
            // The box itself is resized to the picture, 1.3 times larger and centred, so its image
            // is saved as the "hdr_" JPEG in a "Thumbs" folder beside the picture.
            picW *= 1.3;
            picH *= 1.3;
            MovePic(pic, (s.PicBoxWidth - picW) / 2, (s.PicBoxHeight - picH) / 2, picW, picH);
            pic.Cls();
            if (!p.img.isNull())
                pic.PaintPicture(p.img.image, 0, 0, picW, picH);
            pump(p);
            const int sep = lastSeparator(path);
            // Only a path with a folder part gets a thumbnail.
            if (sep > 1) {
                JpgSources sources;
                sources.page = pic.Image();
                MakeJpgByWord(s, 0, sources, DiskPath(path.left(sep) + QStringLiteral("Thumbs")), DiskPath(path),
                              QStringLiteral("hdr_"));
                pump(p);
            }
        } else if (s.ShowCopyFolder.size() > 1) {
            CollectShowFile(s, 0, s.img.Tag, QString());
        }
        s.MenuItemCount = 100;
        r.pageEnded = true;
        return r;
    }

    bool paint = true;
    if (kind == TitlePictureKind::Book) {
        // A book whose text is missing or nearly empty shows no book.
        try {
            // A book's picture is shown only when the page's file exists and holds at least four
            // characters.
            paint = FileExists(s.img.Tag) && GetFileText(s.img.Tag).size() >= 4;
        } catch (const ShowError &) {
            paint = false;
        }
    }
    // A picture that could not be loaded is left out with its outline.
    if (paint && !p.img.isNull()) {
        const double x = r.posterShown ? 100 : left;
        pic.PaintPicture(p.img.image, x, 100, picW, picH);
        pic.Line(x - 10, 90, x - 10 + picW + 20, 90 + picH + 20, PaletteColor(15), true);
    }
    // AnimatePointers is set only while showPointers runs.
    s.AnimatePointers = true;
    if (p.showPointers)
        ignoringFaults(p.showPointers);
    s.AnimatePointers = false;

    // Otherwise the text starts picH + 400 below, less boxHeight/2.2.
    r.textOffset = r.posterShown ? -boxHeight / 3 : picH + 400 - boxHeight / 2.2;
    return r;
}

} // namespace viewer::render
