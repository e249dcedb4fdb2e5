/*
 * Shared viewer helpers: rotating a picture into a target of fixed size with optional bilinear
 * smoothing, reducing a picture to black and white, the colour, open and save dialogs behind one
 * kind letter, writing a whole text file with logging, starting another copy of the viewer, and
 * mapping script colour numbers to colours. The functions share no state. Each one stands alone,
 * apart from ShowCommonDialog, which reuses SelectColor for kind "C".
 */
#include "viewer/ModBas.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"

#include <QImage>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcModBas, "nelgar.module")

namespace viewer {

namespace {
inline int roundEven(double v)
{
    return int(std::nearbyint(v));
}
inline int clampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
} // namespace

// Works by inverse mapping. Each target pixel's offset from the target centre is turned back by
// the angle into source coordinates, so no target pixel is left unset by gaps.
void RotatePoints(const QImage &sourceIn, QImage &target, double angle, bool smooth)
{
    const QImage source = sourceIn.convertToFormat(QImage::Format_RGB32);
    const int sw = source.width(), sh = source.height();
    const int tw = target.width(), th = target.height();
    // The target is rebuilt at its own size, so the caller decides the output size. The black fill
    // is what every skipped pixel keeps.
    target = QImage(tw, th, QImage::Format_RGB32);
    target.fill(Qt::black);
    // Smoothing needs a right and a lower neighbour, so a source narrower or shorter than 2 pixels
    // gives an all-black target.
    if (sw < 2 || sh < 2 || tw < 1 || th < 1)
        return;
    // Degrees to radians, with the sign flipped because the mapping runs from target back to
    // source.
    const double a = angle * 0.017453292519943 * -1.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double scx = sw * 0.5, scy = sh * 0.5, tcx = tw * 0.5, tcy = th * 0.5;
    const uchar *src = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    for (int y = 0; y < th; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        const double dy = y - tcy;
        for (int x = 0; x < tw; ++x) {
            const double dx = x - tcx;
            // Example at 90 degrees: ca is 0 and sa is -1, so xs = dy + scx and ys = -dx + scy.
            // The target pixel 10 right of centre samples the source 10 above its centre.
            const double xs = dx * ca - dy * sa + scx;
            const double ys = dx * sa + dy * ca + scy;
            const double fxs = std::floor(xs), fys = std::floor(ys);
            // Excluding column sw-1 and row sh-1 keeps ix+1 and iy+1 inside the source for the
            // bilinear reads. Nearest sampling skips them too.
            if (fxs < 0 || fys < 0 || fxs >= sw - 1 || fys >= sh - 1)
                continue;
            const int ix = int(fxs), iy = int(fys);
            const QRgb *row0 = reinterpret_cast<const QRgb *>(src + iy * stride);
            if (!smooth) {
                // OR-ing the alpha byte makes the copied pixel fully opaque whatever the source
                // alpha held.
                out[x] = row0[ix] | 0xFF000000u;
                continue;
            }
            const QRgb *row1 = reinterpret_cast<const QRgb *>(src + (iy + 1) * stride);
            const double fx = xs - ix, fy = ys - iy;
            const QRgb p00 = row0[ix], p10 = row0[ix + 1], p01 = row1[ix], p11 = row1[ix + 1];
            int ch[3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c; // red, green, blue
                // Each channel is blended down both columns first, each result rounded, then
                // across. Example: left pair 100 and 200 with fy 0.5 gives 150; with right 50 and
                // fx 0.25 the result is 0.75*150 + 0.25*50 = 125.
                const int left = roundEven((1 - fy) * ((p00 >> shift) & 0xFF) + fy * ((p01 >> shift) & 0xFF));
                const int right = roundEven((1 - fy) * ((p10 >> shift) & 0xFF) + fy * ((p11 >> shift) & 0xFF));
                ch[c] = clampByte(roundEven((1 - fx) * left + fx * right));
            }
            out[x] = qRgb(ch[0], ch[1], ch[2]);
        }
    }
}

void FilterPictureBits(QImage &image)
{
    if (image.isNull())
        return;
    // Thresholds to one bit, with no dithering, then converts back to RGB32 so callers keep a
    // 32-bit image.
    image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly)
                .convertToFormat(QImage::Format_RGB32);
}

// Returns a 64-bit value so -1 for a cancelled dialog can never equal a colour.
qint64 SelectColor()
{
    QColor c(Qt::black);
    if (!modal::ChooseColor(c))
        return -1;
    return qint64(forms::RGB(c.red(), c.green(), c.blue()));
}

QString ShowCommonDialog(const QString &kind, const QString &fileName, const QString &initDir,
                         const QString &filter, int filterIndex)
{
    if (kind == QLatin1String("C")) {
        const qint64 c = SelectColor();
        return c < 0 ? QString() : QString::number(c);
    }
    // Kind letters are compared case-sensitively, so "c" or "o" return an empty string.
    if (kind != QLatin1String("O") && kind != QLatin1String("S"))
        return QString();
    modal::FileDialogRequest req;
    req.fileName = fileName;
    req.initialDir = initDir;
    req.filter = filter.isEmpty() ? QStringLiteral("All Files (*.*)|*.*") : filter;
    // Any index below 2 becomes 1, so 0 and negative values select the first filter.
    req.filterIndex = filterIndex > 1 ? filterIndex : 1;
    req.save = kind == QLatin1String("S");
    return req.save ? modal::SaveFile(req) : modal::OpenFile(req);
}

bool PutFileText(const QString &path, const QString &text, QString *error)
{
    QString why;
    // The path goes through ProgramFolder::nativePath before writing. *error receives the reason
    // text on success as well as failure.
    const bool ok = textfiles::PutFileText(ProgramFolder::nativePath(path), text, &why);
    if (!ok)
        qCWarning(lcModBas) << "not written:" << path << why;
    if (error)
        *error = why;
    return ok;
}

QString GetExeCommand()
{
    return ProgramFolder::binPath() + QStringLiteral("/Nelgar");
}

bool StartViewer(const QStringList &arguments, int windowStyle)
{
    QString error;
    const qint64 pid = sys::StartProgram(GetExeCommand(), arguments, windowStyle, &error);
    // A process id of 0 is the failure mark of sys::StartProgram here.
    if (pid == 0)
        qCWarning(lcModBas) << "viewer not started:" << error;
    return pid != 0;
}

forms::Color GetIndexColor(const QString &colorNo, bool *ok)
{
    bool numeric = false;
    // Surrounding blanks are ignored. Any text that does not parse as a number leaves numeric
    // false and yields white.
    const double v = colorNo.trimmed().toDouble(&numeric);
    if (ok)
        *ok = numeric;
    static const forms::Color table[10] = {
        forms::vbWhite,          forms::RGB(192, 192, 192), forms::RGB(128, 128, 128), forms::RGB(255, 192, 192),
        forms::RGB(255, 128, 128), forms::RGB(255, 224, 192), forms::RGB(255, 192, 128), forms::RGB(128, 255, 255),
        forms::RGB(192, 255, 192), forms::RGB(128, 255, 128),
    };
    if (!numeric)
        return forms::vbWhite;
    const int n = forms::CLng(v);
    // Example: "3" gives table[3]. "0", "12" or "-1" fall outside 1 to 9 and give white.
    return n >= 1 && n <= 9 ? table[n] : forms::vbWhite;
}

} // namespace viewer
