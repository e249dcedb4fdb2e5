/*
 * Turns a picture pointer's text into a picture to draw. ParseGotoFile makes the text a path under
 * the show folder and keeps any "(...)" tail. SplitPictureRef separates the tail after the last
 * "(" as a crop spec, and ReadCropSpec reads up to four numbers from it. ChoosePointerPicture
 * picks the source by checking, in order, a missing file, the cached picture, the page picture,
 * and then the file or its thumbnail. PointerPictureHeight keeps the proportions; faults from
 * RoundLong and Divide reach the caller as RenderFault.
 */
#include "viewer/render/PointerSource.h"

#include "platform/ProgramFolder.h"
#include "viewer/render/RenderMath.h"

#include <QFileInfo>

namespace viewer::render {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

QString native(QString path)
{
    // A doubled leading separator names a path as it stands; the rest is the system's "\" form.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// An empty path gives a default QFileInfo, whose isFile() is false, so the caller falls back to
// the stand-by picture.
QFileInfo fileOf(const QString &path)
{
    if (path.isEmpty())
        return QFileInfo();
    return QFileInfo(ProgramFolder::nativePath(path));
}

} // namespace

QString ParseGotoFile(const QString &text, const QString &showFolder)
{
    QString s = text;
    s.remove(QStringLiteral("\r\n"));
    s = s.trimmed();
    QString args;
    const int open = s.indexOf(QLatin1Char('('));
    if (open >= 0) {
        args = s.mid(open).trimmed();
        s = s.left(open).trimmed();
    }
    const bool doubled = s.size() > 1 && isSeparator(s.at(0)) && isSeparator(s.at(1));
    if (!doubled && !s.contains(QLatin1Char(':'))) {
        // An empty name becomes "/" under the show folder, which is the folder itself.
        if (s.isEmpty() || !isSeparator(s.at(0)))
            s.prepend(QLatin1Char('/'));
        s.prepend(showFolder);
    }
    s = native(s);
    if (!args.isEmpty())
        s += QLatin1Char(' ') + args;
    return s;
}

PictureRef SplitPictureRef(const QString &parsed)
{
    PictureRef ref;
    // "/S/Hills.jpg (0.1,0.2)" gives path "/S/Hills.jpg" and cropSpec "0.1,0.2)". The "{" search
    // starts at index 1, so a "{" in the first character does not set frameHint.
    const int open = parsed.lastIndexOf(QLatin1Char('('));
    if (open >= 0) {
        ref.cropSpec = parsed.mid(open + 1);
        ref.path = parsed.left(open).trimmed();
    } else {
        ref.path = parsed;
        ref.frameHint = parsed.indexOf(QLatin1Char('{'), 1) > 0;
    }
    return ref;
}

// "0.1,0.2,0.5,0.5)" becomes "0.1|0.2|0.5|0.5|" and then {0.1,0.2,0.5,0.5}. An empty field stops
// the loop, so "0.1,,0.5" gives {0.1,0,0,0}. A fifth value is read but dropped.
std::array<double, 4> ReadCropSpec(const QString &cropSpec)
{
    QString rest = cropSpec;
    rest.replace(QLatin1Char(','), QLatin1Char('|'));
    rest.remove(QLatin1Char(')'));
    rest = rest.trimmed() + QLatin1Char('|');
    std::array<double, 4> v{0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const int q = rest.indexOf(QLatin1Char('|'));
        if (q < 1)
            break;
        const double value = ValDot(rest.left(q));
        rest = rest.mid(q + 1);
        if (i < 4)
            v[size_t(i)] = value;
    }
    return v;
}

PictureChoice ChoosePointerPicture(const PictureRef &ref, const QString &cacheTag, const QString &curLine,
                                   double width, const QString &programFolder)
{
    PictureChoice c;
    // A cropSpec of two characters or fewer, such as ")", counts as no crop.
    const bool crop = ref.cropSpec.size() > 2;
    const QFileInfo file = fileOf(ref.path);
    c.crop = crop;
    if (!file.isFile()) {
        const QString folder = programFolder.isEmpty() ? ProgramFolder::path() : programFolder;
        c.path = ProgramFolder::nativePath(folder + QStringLiteral("/BackGrnd/Book.bmp"));
        c.newTag = QStringLiteral(" ");
        return c;
    }
    // The cache is used only uncropped, and the names are compared without case. A match with the
    // page line always ignores the crop.
    if (!crop && ref.path.compare(cacheTag, Qt::CaseInsensitive) == 0) {
        c.source = PictureChoice::Cache;
        c.crop = false;
        c.newTag = cacheTag;
        return c;
    }
    if (ref.path.compare(curLine, Qt::CaseInsensitive) == 0) {
        c.source = PictureChoice::PagePicture;
        c.crop = false;
        c.newTag = ref.path;
        return c;
    }
    // A cropped picture counts as 50 bytes, so it never takes the thumbnail branch.
    const qint64 size = crop ? 50 : file.size();
    c.path = file.filePath();
    c.newTag = QStringLiteral(" ");
    const int cut = ref.path.lastIndexOf(QLatin1Char('/'));
    // The thumbnail is used only for files over 300000 bytes drawn narrower than 4000 twips:
    // "/S/Hills.jpg" becomes "/S/Thumbs/Hills.jpg". Without a thumbnail the full file loads and
    // the tag becomes the path, so the same uncropped path next time matches cacheTag.
    if (size > 300000 && RoundLong(width) < 4000 && cut >= 0) {
        const QString thumb = ref.path.left(cut + 1) + QStringLiteral("Thumbs/") + ref.path.mid(cut + 1);
        const QFileInfo t = fileOf(thumb);
        if (t.isFile())
            c.path = t.filePath();
        else
            c.newTag = ref.path;
    }
    return c;
}

// Example: width 3000 for an 800 x 600 picture gives 3000*600/800 = 2250. An iw of 0 raises
// RenderFault.
qint32 PointerPictureHeight(double width, double iw, double ih)
{
    return RoundLong(Divide(width * ih, iw));
}

} // namespace viewer::render
