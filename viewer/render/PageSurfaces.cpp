/*
 * Loads page pictures bounded to the screen and converts pic's pixel geometry to and from twips.
 * ArrangePicBox passes the window size and state flags to ArrangeLayout. It then applies the
 * result to the window colour hook, to pic, and to the PicBox fields of ViewerState.
 */
#include "viewer/render/PageSurfaces.h"

#include "viewer/ViewerState.h"
#include "viewer/render/PageRules.h"
#include "viewer/render/RenderMath.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

namespace viewer::render {

QSize DecodeBound()
{
    // The bound is at least 1920x1200, grown to the primary screen's physical pixel size when that
    // is larger.
    QSize s(1920, 1200);
    if (auto *screen = QGuiApplication::primaryScreen())
        s = s.expandedTo(screen->size() * screen->devicePixelRatio());
    return s;
}

LoadedPicture LoadPicture(const QString &path)
{
    LoadedPicture out;
    if (path.isEmpty())
        return out;
    QImageReader reader(path);
    // With auto-transform off, the decoded image keeps the orientation that reader.size() reports.
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        return out;
    const QSize bound = DecodeBound();
    // Example: a 4000x3000 picture against a 1920x1200 bound is decoded at 1600x1200, while Width
    // and Height keep 4000x3000 in twips. expandedTo keeps both sides at least one pixel.
    if (natural.width() > bound.width() || natural.height() > bound.height()) {
        // Readers that cannot scale while decoding hold the whole picture for a moment: not beyond 64 megapixels.
        const qint64 pixels = qint64(natural.width()) * natural.height();
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && pixels > 64'000'000)
            return out;
        reader.setScaledSize(natural.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcRender) << "picture not read:" << path << reader.errorString();
        return out;
    }
    out.image = std::move(image);
    // The natural size, not the decoded one, is recorded; scaleX and scaleY relate the two.
    out.Width = forms::PixelsToTwips(natural.width());
    out.Height = forms::PixelsToTwips(natural.height());
    out.path = path;
    return out;
}

double PicLeftOf(const PageSurfaces &p)
{
    return forms::PixelsToTwips(p.pic->x());
}
double PicTopOf(const PageSurfaces &p)
{
    return forms::PixelsToTwips(p.pic->y());
}
double PicWidthOf(const PageSurfaces &p)
{
    return forms::PixelsToTwips(p.pic->width());
}
double PicHeightOf(const PageSurfaces &p)
{
    return forms::PixelsToTwips(p.pic->height());
}

void MovePic(forms::PictureBox &box, double left, double top, double width, double height)
{
    // Width and height are kept at one pixel or more.
    box.setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top),
                    std::max(1, forms::TwipsToPixels(width)), std::max(1, forms::TwipsToPixels(height)));
}

void ArrangePicBox(ViewerState &s, PageSurfaces &p, bool wideWindow)
{
    // A page saved whole is drawn on the enlarged box its saver made.
    if (s.SaveForFullSize)
        return;
    LayoutInput in;
    in.W = p.windowWidth;
    in.H = p.windowHeight;
    in.wideWindow = wideWindow;
    in.hasPointers = s.RefBlock.size() > 1;
    in.pathShow = IsPathShow(s.ShowScript);
    in.design = s.mnuDesign.Checked;
    in.windowBlack = p.windowBlack;
    const BoxLayout l = ArrangeLayout(in);
    // Only a layout that changes the colour updates windowBlack and calls the hook.
    if (l.colour != BoxLayout::Unchanged) {
        p.windowBlack = l.colour == BoxLayout::Black;
        if (p.windowColour)
            p.windowColour(p.windowBlack);
    }
    if (p.pic)
        MovePic(*p.pic, l.left, l.top, l.width, l.height);
    s.PicBoxLeft = l.boxLeft;
    s.PicBoxWidth = l.boxWidth;
    s.PicBoxHeight = l.boxHeight;
}

} // namespace viewer::render
