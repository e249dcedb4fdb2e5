// Frame pictures (bagets): a moulding photograph cut into four strips, each stretched onto its side of the page,
// of the page's picture or of the print layout's box, on pic or on the printer page.
#pragma once
#include <QRectF>
#include <QString>
#include <array>

namespace sys {
class Printer;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;
struct LoadedPicture;

// Side shares of one frame picture, from its Baget.ini line.
struct BagetShares {
    double L = 0, R = 0, U = 0, B = 0;
};
// The first line naming setting (case ignored) followed by "{"; false when there is none, no CR LF follows, or
// the line has nothing after its "{".
bool ReadBagetShares(const QString &iniText, const QString &setting, BagetShares &out);

enum class FrameAlign { Window, Proportion, Picture };

struct FrameInput {
    double BW = 0, BH = 0;           // the box: pic, or the print layout's box
    double picWidth = 0, picHeight = 0; // pic's own size (picture and proportion alignment, fall-back)
    double PL = 0, PT = 0, PW = 0, PH = 0;
    double FW = 0, FH = 0;
    BagetShares shares;
    double t = 0;
    FrameAlign align = FrameAlign::Window;
    double OX = 0, OY = 0;
};
struct FrameStrip {
    QRectF dest; // twips of the canvas
    QRectF src;  // twips of the frame picture's natural size
};
// Left, right, top, bottom. align may fall back from Picture to Window. Faults on a zero size or share.
std::array<FrameStrip, 4> FrameStrips(const FrameInput &in, FrameAlign &align);

// Where the strips go: pic, or the printer page.
class FrameCanvas {
public:
    virtual ~FrameCanvas() = default;
    virtual void stretchCopy(const LoadedPicture &picture, const QRectF &dest, const QRectF &srcTwips) = 0;
};

// setting of 0 or 1 character: the page's BagetSpec on pic; longer: an explicit setting for the print layout's box
// pic5 (window alignment), drawn on the printer page when printer is given. Every failure ends it silently.
void PaintBaget(ViewerState &s, PageSurfaces &p, const QString &setting, sys::Printer *printer = nullptr,
                const QRectF &pic5 = QRectF());

} // namespace viewer::render
