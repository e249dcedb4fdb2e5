/*
 * Frames the page with a photographed moulding, cut into left, right, top and bottom strips by
 * shares from Baget.ini. PaintBaget parses the setting, finds the frame file and its ini, and
 * loads the picture through a small cache. It then gets four destination and source rectangles
 * from FrameStrips and draws them through a FrameCanvas onto pic or the printer page. A
 * RenderFault ends it with a log line.
 */
#include "viewer/render/Frames.h"

#include "viewer/ViewerState.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/ShowFiles.h"
#include "viewer/render/TextDrawing.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/system/Printer.h"
#include "platform/text/TextHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace viewer::render {

using namespace vb;

bool ReadBagetShares(const QString &text, const QString &setting, BagetShares &out)
{
    // Reset first, so shares missing from the line stay 0.
    out = BagetShares();
    const int p = InStr(1, text, setting + QLatin1Char('{'), vbTextCompare);
    if (p == 0)
        return false;
    const int q = InStr(p, text, vbCrLf);
    if (q == 0)
        return false;
    // Positions are 1-based. For "Oak{0.1,0.2,0.3,0.4}" starting at 1 with CR at 21, start is 5
    // and length is 15, which takes the four numbers and drops the character before CR.
    const int start = p + Len(setting) + 1;
    const int length = q - start - 1;
    if (length < 0)
        return false;
    // The added comma ends the last number; fewer than four numbers leave the rest at 0.
    QString numbers = Mid(text, start, length) + QLatin1Char(',');
    double *shares[] = {&out.L, &out.R, &out.U, &out.B};
    for (double *share : shares) {
        const int c = InStr(numbers, QStringLiteral(","));
        if (c == 0)
            break;
        *share = ValDot(Left(numbers, c - 1));
        numbers = Mid(numbers, c + 1);
    }
    return true;
}

std::array<FrameStrip, 4> FrameStrips(const FrameInput &in, FrameAlign &align)
{
    const double FW = in.FW, FH = in.FH;
    if (FW <= 0 || FH <= 0)
        throw RenderFault("frame picture without size");
    const BagetShares &f = in.shares;
    double W = in.BW, H = in.BH, X0 = 0, BH = in.BH;
    if (align == FrameAlign::Picture) {
        // Picture alignment grows the framed size from the picture by the left share (width) or
        // top share (height) of box plus picture, times 1.85 / 2. A result wider than pic falls
        // back to framing all of pic.
        W = Single((W + in.PW) * f.L / 2 * 1.85 + in.PW);
        H = Single((H + in.PH) * (f.U * 1.85) / 2 + in.PH);
        if (W > in.picWidth) {
            align = FrameAlign::Window;
            W = in.picWidth;
            H = in.picHeight;
            BH = in.picHeight;
        }
    } else if (align == FrameAlign::Proportion) {
        // Proportion keeps the frame picture's aspect at pic's height, centred with 100 twips
        // allowed.
        W = Single(FW / FH * in.picHeight);
        X0 = Single((in.picWidth - W - 100) / 2);
    }
    // t adds t/25 of the size as a margin on each side: t = 2 on W = 10000 gives mx = 800.
    const double mx = Single(W / 25 * in.t), my = Single(BH / 25 * in.t);
    // Example: FW = 1000, W = 10000 and t = 0 give SX = 10, so a left share of 0.1 is drawn 1000
    // twips wide.
    double SX = Single((2 * mx + W) / FW);
    const double SY = Single((2 * my + H) / FH);
    double A = BH - 100;
    std::array<FrameStrip, 4> strips;
    const QRectF srcLeft(0, 0, FW * f.L, FH), srcRight(FW - FW * f.R, 0, FW * f.R, FH);
    const QRectF srcTop(0, 0, FW, FH * f.U), srcBottom(0, FH - FH * f.B, FW, FH * f.B);
    const double shTop = FH * f.U * SY, shBottom = FH * f.B * SY;
    if (align != FrameAlign::Picture) {
        const double OX = in.OX, OY = in.OY;
        const double swL = FW * f.L * SX, swR = FW * f.R * SX;
        // Sides run the full height A plus margins; top and bottom span W less 100; OX and OY move
        // all four onto the print box or page.
        strips[0] = {QRectF(X0 + 10 - mx + OX, 10 - my + OY, swL, A + 2 * my), srcLeft};
        strips[1] = {QRectF(X0 + W - 100 - swR + mx + 10 + OX, 10 - my + OY, swR, A + 2 * my), srcRight};
        strips[2] = {QRectF(X0 + 10 - mx + OX, 10 - my + OY, W - 100 + 2 * mx, shTop), srcTop};
        strips[3] = {QRectF(X0 + 10 - mx + OX, A - shBottom + my + 10 + OY, W - 100 + 2 * mx, shBottom), srcBottom};
        return strips;
    }
    const double PL = in.PL, PT = in.PT, PW = in.PW, PH = in.PH;
    // The left strip becomes L of the span T across both strips, the picture and the margins. SX
    // is rescaled by the same factor for the right strip, which is why a zero left strip faults.
    const double sw0 = FW * f.L * SX;
    if (sw0 == 0)
        throw RenderFault("frame without a left side");
    const double E0 = FW * f.R * SX + PW + PL + mx;
    const double T = E0 - (PL - sw0 - mx);
    const double swL = f.L * T;
    SX = SX * swL / sw0;
    const double XL = PL - swL - mx;
    // Less than 10 twips of room above or below pins that strip to the surface edge; A shrinks by
    // the room that is left.
    double top = PT - FH * f.U * SY;
    if (top < 10)
        top = 0;
    double bottom = A - (FH * f.B * SY + PH + PT);
    if (bottom < 10)
        bottom = 0;
    A = A - top - bottom;
    strips[0] = {QRectF(XL, 10 - my + top, swL, A + 2 * my), srcLeft};
    const double swR = FW * f.R * SX;
    // The right strip starts mx past the picture's right edge; top and bottom reach to its outer
    // edge XE.
    const double XR = PL + PW + mx - 10;
    strips[1] = {QRectF(XR, 10 - my + top, swR, A + 2 * my), srcRight};
    const double XE = XR + swR;
    strips[2] = {QRectF(XL, 10 - my + top, XE - XL, shTop), srcTop};
    strips[3] = {QRectF(XL, A - shBottom + my + 10 + top, XE - XL, shBottom), srcBottom};
    return strips;
}

namespace {

class BoxCanvas : public FrameCanvas {
public:
    explicit BoxCanvas(forms::PictureBox &box)
        : m_box(box)
    {
    }
    void stretchCopy(const LoadedPicture &pic, const QRectF &d, const QRectF &s) override
    {
        // Source twips multiplied by the picture's scaleX and scaleY give the region handed to
        // PaintPicture.
        m_box.PaintPicture(pic.image, d.x(), d.y(), d.width(), d.height(), s.x() * pic.scaleX(),
                           s.y() * pic.scaleY(), s.width() * pic.scaleX(), s.height() * pic.scaleY());
    }

private:
    forms::PictureBox &m_box;
};

class PrinterCanvas : public FrameCanvas {
public:
    explicit PrinterCanvas(sys::Printer &printer)
        : m_printer(printer)
    {
    }
    void stretchCopy(const LoadedPicture &pic, const QRectF &d, const QRectF &s) override
    {
        // The cut is the same region divided by 15 and clipped to the image, so it indexes
        // pic.image's pixels. An empty cut or destination draws nothing.
        const QRect cut = QRectF(s.x() * pic.scaleX() / 15, s.y() * pic.scaleY() / 15, s.width() * pic.scaleX() / 15,
                                 s.height() * pic.scaleY() / 15)
                              .toAlignedRect()
                              .intersected(pic.image.rect());
        if (!cut.isEmpty() && d.width() > 0 && d.height() > 0)
            m_printer.PaintPicture(pic.image.copy(cut), d.x(), d.y(), d.width(), d.height());
    }

private:
    sys::Printer &m_printer;
};

QString lookup(const QString &folder, const QString &setting)
{
    // Joined as written: a name without its leading backslash finds nothing.
    const QString path = ProgramFolder::nativePath(folder + setting);
    return QFileInfo(path).isFile() ? path : QString();
}

// Frame pictures of the last pages, by path and modification time: a show draws the same frame page after page.
LoadedPicture cachedFrame(const QString &path)
{
    struct Entry {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        LoadedPicture picture;
    };
    // Lasts across pages and is keyed by path, time and size, with at most four entries and the
    // oldest dropped first. Failed loads are not stored, so they are retried.
    static std::vector<Entry> cache;
    const QFileInfo info(path);
    for (const Entry &e : cache)
        if (e.path == path && e.modified == info.lastModified() && e.size == info.size())
            return e.picture;
    LoadedPicture loaded = LoadPicture(path);
    if (loaded.isNull())
        return loaded;
    if (cache.size() >= 4)
        cache.erase(cache.begin());
    cache.push_back({path, info.lastModified(), info.size(), loaded});
    return loaded;
}

QString fileText(const QString &path)
{
    // One character per byte, as the ini is written; a huge file is not an ini.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        throw RenderFault("Baget.ini not readable");
    return QString::fromLatin1(f.readAll());
}

} // namespace

void PaintBaget(ViewerState &s, PageSurfaces &p, const QString &specArg, sys::Printer *printer, const QRectF &pic5)
{
    try {
        // An explicit setting loses '!' and '|', so it is always window-aligned.
        const bool explicitSpec = Len(specArg) >= 2;
        QString setting;
        FrameAlign align = FrameAlign::Window;
        if (explicitSpec) {
            setting = specArg;
            setting.remove(QLatin1Char('|')).remove(QLatin1Char('!'));
        } else {
            setting = s.BagetSpec;
            if (setting.contains(QLatin1Char('!'))) {
                align = FrameAlign::Picture;
                setting.remove(QLatin1Char('!'));
                // Only "\!" and a digit is the drawn line border.
                if (Len(setting) == 2 && Left(setting, 1) == QLatin1String("\\") && setting.at(1).isDigit()) {
                    if (!s.ThumbMode && p.pic)
                        DrawRoundedBorder(*p.pic, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight, setting.at(1).digitValue());
                    return;
                }
                if (InStr(QStringLiteral("\\0\\1\\2\\3\\4\\5\\6\\7\\8\\9"), setting) > 0)
                    return; // a backslash alone, or digits without a number
            }
            if (setting.contains(QLatin1Char('|'))) {
                align = FrameAlign::Proportion;
                setting.remove(QLatin1Char('|'));
            }
        }
        if (setting.isEmpty())
            return;
        // A number after the comma is t, the outward margin: "Oak.jpg,2" gives the name "Oak.jpg"
        // and t = 2.
        double t = 0;
        const int comma = InStr(setting, QStringLiteral(","));
        if (comma > 0) {
            t = ValDot(Mid(setting, comma + 1));
            setting = Left(setting, comma - 1);
        }
        const QString program = p.programFolder.isEmpty() ? ProgramFolder::path() : p.programFolder;
        QString folder = program + QStringLiteral("/BackGrnd/Baget");
        QString path = lookup(folder, setting);
        // A miss gives an empty file name, so the show file's folder is searched next. A found
        // name under 4 characters is also looked up again there.
        if (QFileInfo(path).fileName().size() < 4) {
            QString show = s.ShowFile;
            show.replace(QLatin1Char('\\'), QLatin1Char('/'));
            folder = show.left(std::max<qsizetype>(0, show.lastIndexOf(QLatin1Char('/')))) + QStringLiteral("/BackGrnd/Baget");
            path = lookup(folder, setting);
        }
        if (path.isEmpty())
            return;
        // Thumbnail mode only records the frame file and its Baget.ini through CollectShowFile and
        // draws nothing.
        if (s.ThumbMode) {
            CollectShowFile(s, 1, path, QStringLiteral("BackGrnd\\Baget\\"));
            CollectShowFile(s, 1, folder + QStringLiteral("/Baget.ini"), QStringLiteral("BackGrnd\\Baget\\"));
            return;
        }
        BagetShares shares;
        // The ini beside the found frame file must name the setting, or nothing is drawn.
        if (!ReadBagetShares(fileText(ProgramFolder::nativePath(folder + QStringLiteral("/Baget.ini"))), setting, shares))
            return;
        p.img1 = cachedFrame(path);
        if (p.img1.isNull() || !p.pic)
            return;
        FrameInput in;
        in.picWidth = PicWidthOf(p);
        in.picHeight = PicHeightOf(p);
        in.BW = explicitSpec ? pic5.width() : in.picWidth;
        in.BH = explicitSpec ? pic5.height() : in.picHeight;
        in.PL = s.PicLeft;
        in.PT = s.PicTop;
        in.PW = s.PicWidth;
        in.PH = s.PicHeight;
        in.FW = p.img1.Width;
        in.FH = p.img1.Height;
        in.shares = shares;
        in.t = t;
        // Printer: a fixed 500-twip offset; screen: pic5's corner; the page's own frame: none.
        if (explicitSpec && printer) {
            in.OX = 500;
            in.OY = 500;
        } else if (explicitSpec) {
            in.OX = pic5.left();
            in.OY = pic5.top();
        }
        in.align = align;
        const std::array<FrameStrip, 4> strips = FrameStrips(in, align);
        BoxCanvas onBox(*p.pic);
        std::unique_ptr<PrinterCanvas> onPrinter;
        // Picture alignment, unless it fell back, draws on pic even when a printer is given.
        if (printer && align != FrameAlign::Picture)
            onPrinter = std::make_unique<PrinterCanvas>(*printer);
        FrameCanvas &canvas = onPrinter ? static_cast<FrameCanvas &>(*onPrinter) : onBox;
        // A zero share gives an empty strip, which is skipped.
        for (const FrameStrip &strip : strips)
            if (strip.dest.width() != 0 && strip.dest.height() != 0)
                canvas.stretchCopy(p.img1, strip.dest, strip.src);
        p.step(QStringLiteral("frame picture"));
    } catch (const RenderFault &e) {
        qCInfo(lcRender) << "frame ended:" << e.what();
    }
}

} // namespace viewer::render
