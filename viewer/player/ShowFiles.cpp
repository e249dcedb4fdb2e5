#include "viewer/player/ShowFiles.h"

#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Rotation.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StripPicture.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {
QImage readPicture(const QString &path)
{
    QImageReader reader(DiskPath(path));
    reader.setAutoTransform(true);
    // A photo larger than the reader may allocate is decoded at a reduced size, so that it is still shown. The
    // factor is in eighths, which a JPEG decoder applies while decoding instead of after a full-size decode.
    const QSize size = reader.size();
    const double limit = double(QImageReader::allocationLimit()) * 1024 * 1024;
    const double bytes = double(size.width()) * size.height() * 4;
    if (limit > 0 && size.isValid() && bytes > limit) {
        const int eighths = std::max(1, int(std::sqrt(limit / bytes) * 0.95 * 8));
        reader.setScaledSize(QSize(int(std::ceil(size.width() * eighths / 8.0)),
                                   int(std::ceil(size.height() * eighths / 8.0))));
    }
    QImage img = reader.read();
    if (img.isNull())
        throw ShowError{481, reader.errorString()};
    return img;
}
} // namespace

void LoadThumb(ViewerState &s, const QString &path, int kind)
{
    if (s.KeepOptions)
        return;
    if ((kind > 0 || s.StripMode) && HasSep(path)) {
        const QString thumb = FolderPart(path) + QStringLiteral("Thumbs/") +
                              (kind == 2 ? QStringLiteral("hdr_") : QString()) + NamePart(path);
        if (FileExists(thumb)) {
            if (s.StripSkip > 0)
                return;
            s.ImgPicture = s.StripMode ? ReadStripPicture(thumb, s.StripCellSize) : readPicture(thumb);
            return;
        }
    }
    const bool exists = FileExists(path);
    if (!exists)
        s.ImgPicture = QImage();
    if (s.StripSkip > 0)
        return;
    if (!exists)
        throw ShowError{53, QStringLiteral("File not found")};
    // The strip decodes at cell size; a broken picture gets a placeholder cell instead of the last page's.
    s.ImgPicture = s.StripMode ? ReadStripPicture(path, s.StripCellSize) : readPicture(path);
}

void RotatePicture(ViewerState &s, double angle)
{
    s.RotationState.clear();
    if (s.ImgPicture.isNull())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    s.ImgPicture = TurnPicture(s.ImgPicture, angle, screen ? screen->geometry().width() : 1024);
    s.RotationState = RotationStateFor(s.CurLine, angle);
}

} // namespace viewer
