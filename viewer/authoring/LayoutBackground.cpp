/*
 * Rebuilds the photo page's background from the print background setting, PrintBackSpec.
 * ClassifyLayoutBack sorts a setting into none, colour, gradient or picture, and
 * LayoutPageBackground fills a PageBackground from that. A colour comes from the number; a
 * gradient image is rendered at the target's pixel size by LayoutGradient from ViewerState's
 * gradient fields; a picture is the first readable file along the renderer's search paths.
 */
#include "viewer/authoring/LayoutBackground.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/Effects.h"
#include "viewer/render/RenderMath.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <vector>

namespace viewer {

LayoutBackKind ClassifyLayoutBack(const QString &drawnSpec)
{
    const QString setting = drawnSpec.trimmed();
    if (setting.isEmpty())
        return LayoutBackKind::None;
    bool number = false;
    // Any whole number, negative ones included, counts as a colour; "12.5" does not parse and
    // falls through to a picture.
    setting.toLongLong(&number);
    if (number)
        return LayoutBackKind::Colour;
    if (setting.startsWith(QLatin1String("(F"), Qt::CaseInsensitive))
        return LayoutBackKind::Gradient;
    return LayoutBackKind::Picture;
}

QImage LayoutGradient(ViewerState &s, const QSize &pixels)
{
    // FillGradient over a whole box of this size, written straight into the rows: a saved page of a large
    // picture has thousands of them, and one painter a row is what made it slow.
    if (pixels.isEmpty())
        return {};
    QImage out(pixels, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const render::GradientKind g = render::GradientOf(s.GradKind);
    // The gradient is computed in twips down the height, one value per twip from 0 to y1.
    const qint32 y1 = render::RoundLong(forms::PixelsToTwips(pixels.height()));
    const std::vector<int> values = render::GradientValues(g, 0, y1);
    if (values.empty())
        return {};
    // rowValue covers every pixel row that a twip from -1 to y1+1 can map to, indexed from
    // firstRow; -1 marks rows no twip reached.
    const int firstRow = forms::TwipsToPixels(-1.0);
    const int lastRow = forms::TwipsToPixels(double(y1) + 1);
    std::vector<int> rowValue(size_t(lastRow - firstRow + 1), -1);
    // Each twip's value is spread over the pixel rows of twips y-1 to y+1, and later twips
    // overwrite earlier ones on shared rows, so a row ends with the value of the last twip
    // touching it.
    for (size_t i = 0; i < values.size(); ++i) {
        const double y = double(i);
        for (int r = forms::TwipsToPixels(y - 1); r <= forms::TwipsToPixels(y + 1); ++r)
            rowValue[size_t(r - firstRow)] = values[i];
    }
    auto clampByte = [](int v) { return std::clamp(v, 0, 255); };
    for (int row = 0; row < pixels.height(); ++row) {
        const size_t at = size_t(row - firstRow);
        // Rows outside the table or never reached get -1, which clamps to 0.
        const int v = clampByte(at < rowValue.size() ? rowValue[at] : -1);
        int r = clampByte(s.GradRed), gr = clampByte(s.GradGreen), b = clampByte(s.GradBlue);
        (g.axis == 2 ? gr : g.axis == 3 ? r : b) = v;
        // Each row is filled directly as 32-bit pixels, the layout of Format_RGB32.
        std::fill_n(reinterpret_cast<QRgb *>(out.scanLine(row)), pixels.width(), qRgb(r, gr, b));
    }
    return out;
}

namespace {
QImage backgroundPicture(const ViewerState &s, const QString &setting, const QString &programFolder)
{
    // Where the renderer looks: the setting itself (or the show's folder), the program's BackGrnd, the show's.
    QString name = setting;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString show = s.ShowFile;
    show.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // When ShowFile has no "/", the show folder is empty.
    const QString showFolder = show.left(std::max<qsizetype>(0, show.lastIndexOf(QLatin1Char('/'))));
    const QString candidates[] = {render::BackgroundPath(s, setting),
                                  ProgramFolder::nativePath(programFolder + QStringLiteral("/BackGrnd/") + name),
                                  ProgramFolder::nativePath(showFolder + QStringLiteral("/BackGrnd/") + name)};
    // The first candidate that exists and decodes wins; a file that fails to read moves on to the
    // next candidate.
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QImageReader reader(path);
        // Applies the file's orientation metadata so the picture comes out upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return {};
}
} // namespace

PageBackground LayoutPageBackground(ViewerState &s, const QSize &pixels, const QString &programFolder)
{
    PageBackground bg;
    const QString setting = s.PrintBackSpec.trimmed();
    switch (ClassifyLayoutBack(setting)) {
    case LayoutBackKind::None:
        break;
    case LayoutBackKind::Colour:
        // Only the low 24 bits are used as the colour.
        bg.colour = forms::ToQColor(forms::Color(setting.toLongLong() & 0xFFFFFF));
        break;
    case LayoutBackKind::Gradient:
        bg.picture = LayoutGradient(s, pixels);
        bg.stretch = true;
        break;
    case LayoutBackKind::Picture:
        // An empty programFolder falls back to ProgramFolder::path().
        bg.picture = backgroundPicture(s, setting, programFolder.isEmpty() ? ProgramFolder::path() : programFolder);
        break;
    }
    return bg;
}

} // namespace viewer
