/*
 * Paints the page background from a spec string. ClassifyBackSpec sorts the spec into one of
 * these: the current background ("C"), a random one ("R"), a short palette index, a colour number,
 * the default, a parenthesised gradient or picture piece, or a picture file. DrawBackground then
 * fills a colour, draws a gradient, tiles or stretches a piece of a picture, or loads a picture
 * file through up to three folders. In thumbnail mode nothing is painted; the background file is
 * only recorded through CollectShowFile. The helpers report failures by throwing RenderFault,
 * which DrawBackground catches and logs, leaving the box as painted so far.
 */
#include "viewer/render/Background.h"

#include "viewer/ViewerState.h"
#include "viewer/render/Effects.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/ShowFiles.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

namespace viewer::render {

using namespace vb;

namespace {

// True only when the first character is a slash or backslash and the second is not. "\Blue.jpg"
// gives true; "//host" and the empty string give false.
bool startsWithOneSeparator(const QString &s)
{
    const auto sep = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); };
    return !s.isEmpty() && sep(s.at(0)) && !(s.size() > 1 && sep(s.at(1)));
}

bool isFile(const QString &path)
{
    // The empty check comes first, so an empty path is rejected without asking QFileInfo.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Turns the random pick 1..11 into a spec. For n = 2 to 4 the template's "*" fields are filled in,
// for example n = 3 gives "(0.468|0.44|0.0001|0.0001|1)". For n = 5 it returns "0", which
// ClassifyBackSpec treats as a palette index because it is shorter than three characters. For n =
// 6 to 11 it returns a texture name with one leading backslash, which is then looked up in the
// show folder. Every other n gets the template filled with 0.01.
QString numberedBackground(int n)
{
    static const QString textures[] = {QStringLiteral("\\BLKTXTR1.JPG"), QStringLiteral("\\Blue.jpg"),
                                       QStringLiteral("\\GreenMarble.jpg"), QStringLiteral("\\Shtukatur.jpg"),
                                       QStringLiteral("\\GreenStone.jpg"), QStringLiteral("\\Sack.gif")};
    const QString tmpl = QStringLiteral("(0.468|0.44|*|*|1)");
    switch (n) {
    case 2: return QString(tmpl).replace(QLatin1Char('*'), QStringLiteral("0.0002"));
    case 3: return QString(tmpl).replace(QLatin1Char('*'), QStringLiteral("0.0001"));
    case 4: return QString(tmpl).replace(QLatin1Char('*'), QStringLiteral("0"));
    case 5: return QStringLiteral("0");
    default:
        if (n >= 6 && n <= 11)
            return textures[n - 6];
        return QString(tmpl).replace(QLatin1Char('*'), QStringLiteral("0.01"));
    }
}

QString programBackground(const PageSurfaces &p, QString s)
{
    // Doubled backslashes are collapsed first, so a setting such as "a\\b.jpg" still joins cleanly
    // under BackGrnd.
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const QString folder = p.programFolder.isEmpty() ? ProgramFolder::path() : p.programFolder;
    return ProgramFolder::nativePath(folder + QStringLiteral("/BackGrnd/") + s);
}

QString showFolderOf(const ViewerState &s)
{
    // Separators are normalised first, so "C:\Shows\a.q7m" becomes "C:/Shows/a.q7m" and the result
    // is "C:/Shows", without the last slash.
    QString f = s.ShowFile;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int p = InStrRev(f, QStringLiteral("/"));
    // InStrRev is 1-based and returns 0 when there is no slash. The throw ends DrawBackground
    // through its catch.
    if (p == 0)
        throw RenderFault("show file without a folder");
    return Left(f, p - 1);
}

// The colour at the centre of the page picture (the scratch box's back colour when there is none).
forms::Color centreColour(const LoadedPicture &img, double atX, double atY)
{
    if (img.isNull())
        return forms::ResolveColor(forms::vbButtonFace);
    // The coordinate is divided by 15 and scaled to the decoded image, then clamped, so a point
    // beyond the image reads the nearest edge pixel.
    const int x = std::clamp(int(atX / 15 * img.scaleX()), 0, img.image.width() - 1);
    const int y = std::clamp(int(atY / 15 * img.scaleY()), 0, img.image.height() - 1);
    return forms::FromQColor(img.image.pixelColor(x, y));
}

void layTile(ViewerState &s, PageSurfaces &p, const QImage &tile, double tileW, double tileH, double first,
             bool wideTiles)
{
    forms::PictureBox &pic = *p.pic;
    // A box narrower than 4000 is rearranged first, so W and H below are read after that layout.
    if (PicWidthOf(p) < 4000)
        ArrangePicBox(s, p, false);
    const double W = PicWidthOf(p), H = PicHeightOf(p);
    if (TilesBackground(first, tileW, s.PicBoxHeight)) {
        double f = 1;
        // Wide tiles are stretched horizontally by W over PicBoxHeight times 1.44, never below 1,
        // so they are never narrowed.
        if (wideTiles)
            f = std::max(1.0, Divide(W, s.PicBoxHeight * 1.44));
        pic.PaintTiles(tile, 0, 0, W, H, tileW * f, tileH);
        p.step(QStringLiteral("background tiles"));
    } else {
        pic.PaintPicture(tile, 0, 0, W, H);
        p.step(QStringLiteral("background stretched"));
    }
}

} // namespace

// The order of tests matters. "C" and "R" are matched before the length test, so they don't count
// as palette indexes. "12" is a palette index, while "255" is a colour value. A parenthesised spec
// containing "-" falls back to Default; without "-" it is a Gradient.
BackKind ClassifyBackSpec(const QString &s)
{
    if (s == QLatin1String("C"))
        return BackKind::Current;
    if (s == QLatin1String("R"))
        return BackKind::Random;
    if (s.size() < 3)
        return BackKind::Palette;
    if (IsNumberText(s))
        return BackKind::Value;
    const QString u = UCase(s);
    if (u == QLatin1String("DEFAULT") || u == QLatin1String("DEF"))
        return BackKind::Default;
    if (s.contains(QLatin1Char('(')))
        return s.contains(QLatin1Char('-')) ? BackKind::Default : BackKind::Gradient;
    return BackKind::Picture;
}

std::optional<GradientSpec> ParseGradientSpec(const QString &setting)
{
    QString path = setting;
    // Parentheses and spaces are removed and a closing "|" is added, so every field ends with a
    // bar.
    path.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    path += QLatin1Char('|');
    GradientSpec g;
    // An F spec loses its "F" and gets "1|" appended, so four fields still yield five values with
    // a zoom of 1. For example, "(F10|20|30|2)" gives a=10, b=20, c=30, d=2, zoom=1.
    if (UCase(Left(path, 1)) == QLatin1String("F")) {
        g.fForm = true;
        path = Mid(path, 2) + QStringLiteral("1|");
    }
    double v[5] = {0, 0, 0, 0, 1};
    for (double &value : v) {
        const int bar = InStr(path, QStringLiteral("|"));
        // InStr returns 0 when no bar is left and 1 for an empty field. Both fail this test, so a
        // spec with fewer than five fields, or with an empty field, gives nullopt.
        if (bar < 2)
            return std::nullopt;
        value = ValDot(Left(path, bar - 1));
        path = Mid(path, bar + 1);
    }
    g.a = v[0];
    g.b = v[1];
    g.c = v[2];
    g.d = v[3];
    g.zoom = v[4];
    return g;
}

// The fractions a to d are scaled by the picture's size. A narrow piece is enlarged: a width under
// 200 multiplies the zoom by 3, and a width under 20 multiplies it by 9 in all. For example, c =
// 0.01 with W = 15000 gives w = 150, so the zoom is tripled.
PieceTile PieceOf(const GradientSpec &g, double W, double H)
{
    PieceTile t;
    t.x = g.a * W;
    t.w = g.c * W;
    t.y = g.b * H;
    t.h = g.d * H;
    t.zoom = g.zoom;
    if (t.w < 20)
        t.zoom *= 3;
    if (t.w < 200)
        t.zoom *= 3;
    return t;
}

bool TilesBackground(double first, double tileWidth, int boxHeight)
{
    // When first is zero and the tile is narrower than 300, the picture is stretched. Otherwise it
    // tiles only if the box height times 1.44 exceeds three tile widths. For example, a box height
    // of 6000 gives 8640, which is more than 3 × 2000, so a 2000-wide tile is tiled.
    if (first == 0 && tileWidth < 300)
        return false;
    return boxHeight * 1.44 > tileWidth * 3;
}

QString BackgroundPath(const ViewerState &s, const QString &setting)
{
    // Only a setting with exactly one leading separator is taken relative to the show's folder;
    // anything else is used as given.
    if (startsWithOneSeparator(setting))
        return ProgramFolder::nativePath(s.ShowFolder + setting);
    return ProgramFolder::nativePath(setting);
}

void DrawBackground(ViewerState &s, PageSurfaces &p, const QString &setting)
{
    // Strip mode and a missing picture box both leave the background untouched.
    if (s.StripMode || !p.pic)
        return;
    QString sp = setting;
    double first = 0;
    bool loaded = false;
    try {
        // In thumbnail mode only the file is recorded. "R", "C" and specs containing "(" have no
        // file to record. A file found under BackGrnd is recorded with 1 and the "BackGrnd\"
        // prefix; anything else is recorded with 0.
        if (s.ThumbMode) {
            if (sp == QLatin1String("R") || sp == QLatin1String("C"))
                return;
            QString path = BackgroundPath(s, sp);
            if (path.contains(QLatin1Char('(')))
                return;
            if (!isFile(path))
                path = programBackground(p, sp);
            const QString marker = QStringLiteral("/BackGrnd/");
            // indexOf at 1 or more means the marker occurs after the start of the path, as it does
            // in a path built by programBackground.
            if (path.indexOf(marker) >= 1)
                CollectShowFile(s, 1, path, QStringLiteral("BackGrnd\\"));
            else
                CollectShowFile(s, 0, path, QString());
            return;
        }
        forms::PictureBox &pic = *p.pic;
        LoadedPicture source; // a remembered page's picture for a "C" piece
        // "C" reuses CurBackSpec. Any "!\!" part is cut off, and it fills BagetSpec only while
        // BagetSpec is empty. A Chr(1) separates the spec from a page line; that line's picture is
        // loaded as the piece source, unless it is the current line. This is the same form that
        // the gradient branch stores in LastBackSpec.
        if (sp == QLatin1String("C")) {
            QString t = s.CurBackSpec;
            const int bang = InStrRev(t, QStringLiteral("!\\!"));
            if (bang > 0) {
                if (s.BagetSpec.isEmpty())
                    s.BagetSpec = Mid(t, bang + 1);
                t = Left(t, bang - 1);
            }
            const int q = InStr(t, Chr(1));
            if (q > 0) {
                sp = Left(t, q - 1);
                const QString src = Mid(t, q + 1);
                if (src != s.CurLine && isFile(ProgramFolder::nativePath(src))) {
                    source = LoadPicture(ProgramFolder::nativePath(src));
                    loaded = !source.isNull();
                }
            } else {
                sp = t;
            }
        }
        if (sp == QLatin1String("R")) {
            // The random value is scaled, rounded, taken modulo 12 and clamped to 1..11, so 0 also
            // maps to 1. For example, a rounded value of 123457 gives 123457 mod 12 = 1, which
            // yields the 0.01 template. first takes this value, so the narrow-tile stretch rule in
            // TilesBackground applies only when it is zero.
            const double r = Single(QRandomGenerator::global()->generateDouble() * 10000000.0);
            first = r;
            int m = RoundLong(r) % 12;
            m = std::clamp(m, 1, 11);
            sp = numberedBackground(m);
        }
        // Both fields record the resolved spec. The palette case below replaces PrintBackSpec with
        // the colour number, and the default case clears it.
        s.PrintBackSpec = sp;
        s.LastBackSpec = sp;
        const BackKind kind = ClassifyBackSpec(sp);
        if (kind == BackKind::Palette) {
            pic.setBackColor(PaletteColor(WholeOf(sp)));
            s.PrintBackSpec = QString::number(pic.BackColor());
            p.step(QStringLiteral("background colour"));
            return;
        }
        if (kind == BackKind::Value) {
            // Only the low 24 bits are kept, so the value is used as a plain colour number.
            pic.setBackColor(forms::Color(WholeOf(sp)) & 0xFFFFFF);
            p.step(QStringLiteral("background colour"));
            return;
        }
        if (kind == BackKind::Default || (kind == BackKind::Gradient && sp.contains(QLatin1Char('-')))) {
            // The default resets BackSpec to DefBackSpec and paints that number as a colour.
            // PrintBackSpec is cleared, so nothing specific is printed for it.
            s.BackSpec = s.DefBackSpec;
            pic.setBackColor(forms::Color(WholeOf(s.BackSpec)) & 0xFFFFFF);
            s.PrintBackSpec.clear();
            p.step(QStringLiteral("background default"));
            return;
        }
        // Pictures and gradients need the box at its usual left and at top 0, so a moved box is
        // rearranged before painting.
        if (PicLeftOf(p) != s.PicBoxLeft || PicTopOf(p) != 0)
            ArrangePicBox(s, p, false);
        if (kind == BackKind::Gradient) {
            // The spec is remembered with the current line, so a later "C" can cut its piece from
            // this page's picture.
            s.LastBackSpec = sp + Chr(1) + s.CurLine;
            const std::optional<GradientSpec> g = ParseGradientSpec(sp);
            if (!g)
                return;
            if (g->fForm) {
                qint32 r = RoundLong(g->a), gr = RoundLong(g->b), b = RoundLong(g->c);
                // An F gradient seen while SpecColor is -1 only stores its clamped colour and
                // paints nothing. Later F specs fill a gradient with d as the fourth argument.
                if (s.SpecColor == -1) {
                    s.SpecColor = qint32(forms::RGB(std::clamp(r, 0, 255), std::clamp(gr, 0, 255), std::clamp(b, 0, 255)));
                    return;
                }
                FillGradient(s, pic, r, gr, b, RoundLong(g->d));
                p.step(QStringLiteral("background gradient"));
                return;
            }
            // A piece comes from the remembered page's picture when a "C" loaded one, otherwise
            // from the current page picture.
            const LoadedPicture &src = loaded ? source : p.img;
            // When c is not above 0.0001, or d is not above 0, the centre colour of the page is
            // used. Exactly 0.0001 (compared as float, as in the n = 3 random spec) redraws as an
            // F gradient built from that colour; any other value fills the plain colour.
            if (!(g->c > 0.0001 && g->d > 0)) {
                const forms::Color col = centreColour(p.img, p.img.Width / 2, p.img.Height / 2);
                if (float(g->c) == 0.0001f) {
                    qint32 r = 0, gr = 0, b = 0;
                    SplitRGB(qint32(col), r, gr, b);
                    DrawBackground(s, p, QStringLiteral("(F%1|%2|%3|2)").arg(r).arg(gr).arg(b));
                } else {
                    pic.setBackColor(col);
                    s.PrintBackSpec = QString::number(pic.BackColor());
                    p.step(QStringLiteral("background colour"));
                }
                return;
            }
            // A c of exactly 0.0002 builds a gradient tile scaled from the page picture. A dark
            // centre colour, with r+g+b under 110, is lifted by adding 100 to blue and 50 to green
            // before filling. For example, (20,30,40) sums to 90 and becomes (20,80,140).
            if (float(g->c) == 0.0002f) {
                const double z = p.img.Height > p.img.Width ? Divide(p.img.Width, PicWidthOf(p)) * 3
                                                            : Divide(p.img.Height, PicHeightOf(p)) * 3.1;
                first = z;
                const double tw = Divide(p.img.Width, z), th = Divide(p.img.Height, z);
                const forms::Color col = centreColour(p.img, tw / 2, th / 2);
                qint32 r = 0, gr = 0, b = 0;
                SplitRGB(qint32(col), r, gr, b);
                if (r + gr + b < 110) {
                    b += 100;
                    gr += 50;
                }
                forms::PictureBox scratch;
                scratch.resize(std::max(1, forms::TwipsToPixels(tw)), std::max(1, forms::TwipsToPixels(th)));
                FillGradient(s, scratch, r, gr, b, 3);
                layTile(s, p, scratch.Image(), tw, th, first, false);
                return;
            }
            const PieceTile t = PieceOf(*g, src.Width, src.Height);
            // first takes the piece's left edge, so a piece at x = 0 whose zoomed width is under
            // 300 is stretched rather than tiled.
            first = t.x;
            const double tw = t.w * t.zoom, th = t.h * t.zoom;
            // A missing source, or a zoomed size under 1 in either direction, leaves the
            // background as it was.
            if (src.isNull() || tw < 1 || th < 1)
                return;
            // The piece is cut from the decoded picture at its scale: no full-size copy is made.
            const QRectF cut(t.x / 15 * src.scaleX(), t.y / 15 * src.scaleY(), t.w / 15 * src.scaleX(),
                             t.h / 15 * src.scaleY());
            const QSize tilePixels(std::max(1, forms::TwipsToPixels(tw)), std::max(1, forms::TwipsToPixels(th)));
            QImage tile(tilePixels, QImage::Format_RGB32);
            // The tile is filled white first, so any part of the tile that the cut does not cover
            // stays white.
            tile.fill(Qt::white);
            {
                QPainter painter(&tile);
                painter.drawImage(QRectF(QPointF(0, 0), QSizeF(tilePixels)), src.image, cut);
            }
            // Wide tiles are used unless Design Mode is checked.
            layTile(s, p, tile, tw, th, first, !s.mnuDesign.Checked);
            return;
        }
        // A picture file: the show's folder, the program's BackGrnd, then BackGrnd beside the show file.
        QString path = BackgroundPath(s, sp);
        if (!isFile(path))
            path = programBackground(p, sp);
        if (!isFile(path))
            path = ProgramFolder::nativePath(showFolderOf(s) + QStringLiteral("/BackGrnd/") + sp);
        // The loaded picture is kept in p.img1 and its width and height serve as the tile size.
        p.img1 = LoadPicture(path);
        // An unreadable file ends the draw through the catch below, with the box's earlier
        // background left in place.
        if (p.img1.isNull())
            throw RenderFault("background picture not found or not readable");
        layTile(s, p, p.img1.image, p.img1.Width, p.img1.Height, first, false);
    } catch (const RenderFault &e) {
        qCInfo(lcRender) << "background ended:" << e.what();
    }
}

} // namespace viewer::render
