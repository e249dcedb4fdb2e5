#include "viewer/authoring/LayoutBackground.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/Effects.h"

#include <QFileInfo>
#include <QImageReader>

namespace viewer {

LayoutBackKind ClassifyLayoutBack(const QString &drawnSpec)
{
    const QString spec = drawnSpec.trimmed();
    if (spec.isEmpty())
        return LayoutBackKind::None;
    bool number = false;
    spec.toLongLong(&number);
    if (number)
        return LayoutBackKind::Colour;
    if (spec.startsWith(QLatin1String("(F"), Qt::CaseInsensitive))
        return LayoutBackKind::Gradient;
    return LayoutBackKind::Picture;
}

QImage LayoutGradient(ViewerState &s, const QSize &pixels)
{
    if (pixels.isEmpty())
        return {};
    forms::PictureBox box;
    box.resize(pixels);
    qint32 r = s.GradRed, g = s.GradGreen, b = s.GradBlue;
    render::FillGradient(s, box, r, g, b, s.GradKind);
    return box.Image().copy();
}

namespace {
QImage backgroundPicture(const ViewerState &s, const QString &spec, const QString &programFolder)
{
    // Where the renderer looks: the setting itself (or the show's folder), the program's BackGrnd, the show's.
    QString name = spec;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString show = s.ShowFile;
    show.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString showFolder = show.left(std::max<qsizetype>(0, show.lastIndexOf(QLatin1Char('/'))));
    const QString candidates[] = {render::BackgroundPath(s, spec),
                                  ProgramFolder::nativePath(programFolder + QStringLiteral("/BackGrnd/") + name),
                                  ProgramFolder::nativePath(showFolder + QStringLiteral("/BackGrnd/") + name)};
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QImageReader reader(path);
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
    const QString spec = s.PrintBackSpec.trimmed();
    switch (ClassifyLayoutBack(spec)) {
    case LayoutBackKind::None:
        break;
    case LayoutBackKind::Colour:
        bg.colour = forms::ToQColor(forms::Color(spec.toLongLong() & 0xFFFFFF));
        break;
    case LayoutBackKind::Gradient:
        bg.picture = LayoutGradient(s, pixels);
        bg.stretch = true;
        break;
    case LayoutBackKind::Picture:
        bg.picture = backgroundPicture(s, spec, programFolder.isEmpty() ? ProgramFolder::path() : programFolder);
        break;
    }
    return bg;
}

} // namespace viewer
