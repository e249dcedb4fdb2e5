// The editor's text painter: draws one stored line on its row (backgrounds, gutter cell, end-of-text bar and
// picture, current-row highlight, selection band, the coloured runs) on persistent surfaces, and prepares the
// surfaces for a full repaint (plain, or over a tiled texture for large fonts). Coordinates are twips.
#pragma once
#include "controls/editor/EditorState.h"
#include "controls/editor/LineStore.h"
#include "controls/editor/TextAdvance.h"
#include "platform/forms/PictureBox.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace editor {

// The child surfaces and pictures the painter draws with.
struct EditorSurfaces {
    forms::PictureBox *pic = nullptr;  // the drawing surface: one row per visible line
    forms::PictureBox *pic1 = nullptr; // the gutter: one cell per row
    forms::PictureBox *pic2 = nullptr; // background canvas (help viewer: title canvas)
    forms::PictureBox *pic3 = nullptr; // row strip: the first row of texture tiles
    QString pic3Tag = QStringLiteral("0"); // font size the texture was built for; "0" in plain mode

    QImage img;  // current-line marker in the gutter
    QImage img1; // default end picture (help viewer: the picture of a picture line)
    QString img1Tag;
    double img1W = 0, img1H = 0; // holder size in twips
    QImage img2; // end picture set by SetPicture; tag < 1 none, 1 loaded, 2 sized
    QString img2Tag = QStringLiteral("0");
    double img2W = 0, img2H = 0;
    QImage img3; // texture tile (help viewer: the background picture)

    QString backPicturePath; // help viewer: background picture set by "$BCK "
};

class EditorPainter {
public:
    EditorPainter(EditorState &state, LineStore &store, EditorSurfaces &surfaces);

    // Draws stored line `line` with its row's top-left corner at (x, y); back is BackColors(0) or CurLineBack.
    // Leaves the lexer state at the end of the line in LexState.
    // knownEndState: that state when the caller has it already (used while loading, when nothing is drawn).
    void DrawLine(double x, double y, int line, forms::Color back, std::optional<int> knownEndState = std::nullopt);
    // When line <= LineCount and row <= VisibleRows: DrawLine(0, LineHeight * (row - 1), line, back).
    void DrawRow(int row, int line, forms::Color back);
    forms::Color ClassColor(int cls) const;
    // Draws text at the print position in the current text colour (nothing while loading) and moves to the next row.
    void PrintText(const QString &text);
    void ResetSurfaces();
    void BuildTexture();
    // The textured background canvas over the shown part of the drawing surface.
    void PaintBackground();
    // Toggles the line mark of the current line; nothing is repainted.
    void ToggleCurLineMark();

    // Geometry the painter and the layout share.
    double GutterWidth() const;
    double SurfaceLeft() const;
    // The vertical rule 35 twips left of the first visible text column, from y1 to y2.
    void DrawRule(double y1, double y2);
    bool TexturedMode() const; // the build has a textured mode at all
    bool PlainRows() const;    // the build distinguishes plain rows (left unfilled over a texture)
    // The horizontal scroll offset of `columns` letters "A" in the surface font, in twips of whole pixels. The
    // layout, the scroll bar's change step and keeping the caret in view all measure the offset with this.
    double HScrollOffset(int columns) const;
    // Width in twips (whole pixels) of the margin blank and the first `chars` characters of a line's plain text,
    // as the painter places them: what the surface's TextWidth of " " & Left(text, chars) gives, in one pass.
    double RowTextWidth(QStringView text, int chars);

private:
    // Draws the runs of a stored line's text at row y, the first at x; returns the class after the last mark.
    int drawRuns(QStringView text, int cls, double x, double y);
    const TextAdvance &advances();
    void fill(forms::PictureBox *pb, double x, double y, double w, double h, forms::Color c);
    void drawEndOfText(double y);
    void drawSelection(int line, double y, forms::Color b);
    // Help viewer: a picture line or a title line; returns the text to draw instead of the stored one.
    QString drawHelpViewerLine(int line, double x, double y, QString text);
    void tileBackground();

    EditorState &st;
    LineStore &store;
    EditorSurfaces &sf;
    std::unique_ptr<TextAdvance> m_advance; // for the surface font it was built with
};

} // namespace editor
