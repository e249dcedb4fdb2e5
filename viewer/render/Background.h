// The page background: a colour number or value, the default, a gradient, a colour or piece of the page
// picture, or a picture file laid over pic as tiles (one tiled fill) or stretched.
#pragma once
#include <QString>
#include <optional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

enum class BackKind { Current, Random, Palette, Value, Default, Gradient, Picture };
// The first form of the setting that matches ("C", "R", 1-2 characters, numeric, DEF/DEFAULT, "(", else a path).
// A gradient setting with "-" counts as Default.
BackKind ClassifyBackSpec(const QString &setting);

struct GradientSpec {
    bool fForm = false;
    double a = 0, b = 0, c = 0, d = 0, zoom = 1;
};
// The numbers of "(a|b|c|d|e)" or "(F r|g|b|kind)"; nothing when fewer than five values (or an empty one).
std::optional<GradientSpec> ParseGradientSpec(const QString &setting);

// A piece of the source picture (twips of its natural size) and its magnification.
struct PieceTile {
    double x = 0, y = 0, w = 0, h = 0, zoom = 1;
};
PieceTile PieceOf(const GradientSpec &g, double sourceWidth, double sourceHeight);
// Tiles (true) or one stretched picture: a tile from the page picture's left edge narrower than 300 twips is
// stretched; otherwise tiles when the nominal page width exceeds three tiles.
bool TilesBackground(double first, double tileWidth, int boxHeight);

// Path of a background file: a single leading backslash is the show folder's.
QString BackgroundPath(const ViewerState &s, const QString &setting);

void DrawBackground(ViewerState &s, PageSurfaces &p, const QString &setting);

} // namespace viewer::render
