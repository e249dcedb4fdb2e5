// The picture-box surface the painters draw on. Everything drawn goes into a persistent image (AutoRedraw):
// the widget only shows that image, nothing is drawn in answer to paint events.
// All coordinates and sizes are twips (15 a pixel, fractions rounded half to even); colours are forms::Color.
//
// Position rules, as the painters rely on them:
//  - Print draws at (CurrentX, CurrentY) without filling behind the text, then CurrentX = 0 and CurrentY moves
//    one text row down (TextHeight of one line); PrintInline leaves the position just right of the text. The ink
//    of a row ("_" and descenders too) stays inside it, so that filling the next row does not cut it off.
//  - Line leaves the position at (x2, y2); Circle at its centre; PSet at its point; Cls at (0, 0).
// Boxes include both corners: Line(0, 0, 150, 150, c, true, true) fills 11 x 11 pixels.
//
// The widget is a viewport: its top left shows the surface at (ViewLeft, ViewTop) (0 unless scrolled). Drawing,
// Point, mouse positions, ScaleWidth and ScaleHeight are in surface coordinates; the images hold only what the window shows, so a
// surface scrolled far to the right costs no more memory than an unscrolled one. Child widgets (the caret) are
// placed in widget pixels and move along when ViewLeft changes.
#pragma once
#include "platform/forms/Colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPen;
class QPixmap;

namespace forms {

enum FillStyleConstants : int { vbFSSolid = 0, vbFSTransparent = 1 };
// Pen styles of lines, box outlines and circles; vbInvisible draws no outline (fills still paint).
enum DrawStyleConstants : int { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4, vbInvisible = 5 };

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // Inner size in twips; the width counts from surface x = 0, the part scrolled out on the left included.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Surface x (twips, whole pixels) shown at the widget's left edge. Changing it scrolls what is drawn along.
    double ViewLeft() const;
    void setViewLeft(double twips);
    // Surface y shown at the widget's top edge; as ViewLeft, downwards.
    double ViewTop() const;
    void setViewTop(double twips);
    // Surface pixels to widget pixels.
    QPoint ToWidget(double xTwips, double yTwips) const;

    // Fills with BackColor (system colours resolved now) and puts the print position at (0, 0).
    void Cls();

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // Text with CR LF, LF or CR in it prints as several rows; later rows start at x = 0.
    void Print(const QString &text = QString());
    // Like "Print text;": the position stays on the row, right after the text.
    void PrintInline(const QString &text);
    // Width of the widest line and height of all lines, in the current font.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    Color ForeColor() const { return m_foreColor; }
    void setForeColor(Color c) { m_foreColor = c; }
    Color BackColor() const { return m_backColor; }
    // As the run time does, a new back colour erases the surface (Cls).
    void setBackColor(Color c);

    QString FontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    // Points. Kept as set; drawing uses the nearest whole pixel height (size * 96 / 72).
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points);
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool on) { m_fontBold = on; }
    bool FontItalic() const { return m_fontItalic; }
    void setFontItalic(bool on) { m_fontItalic = on; }
    bool FontUnderline() const { return m_fontUnderline; }
    void setFontUnderline(bool on) { m_fontUnderline = on; }
    // The font that Print and TextWidth use.
    QFont SurfaceFont() const;

    // vbFSSolid fills boxes drawn with Line ... B and circles in FillColor; vbFSTransparent leaves them hollow.
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style == vbFSSolid ? vbFSSolid : vbFSTransparent; }
    Color FillColor() const { return m_fillColor; }
    void setFillColor(Color c) { m_fillColor = c; }
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style) { m_drawStyle = (style >= vbSolid && style <= vbInvisible) ? style : vbSolid; }
    // Pen width in pixels (at least 1).
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }

    // Off: drawing goes to the screen only and the next Cls or Refresh shows the persistent image again.
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);

    // A line from (x1, y1) to (x2, y2) in colour (ForeColor when not given). box: the rectangle with those
    // corners, its inside filled with FillColor when FillStyle is solid; box and filled: the whole rectangle
    // filled with colour.
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> colour = {}, bool box = false,
              bool filled = false);
    // Outline in colour (ForeColor when not given), inside in FillColor when FillStyle is solid.
    void Circle(double x, double y, double radius, std::optional<Color> colour = {});
    // The full form: an arc from angle start to end (radians, counter-clockwise from 3 o'clock; a missing one
    // is the whole turn) of the ellipse whose aspect is height / width. Aspect below 1: radius is the
    // horizontal half axis; above 1: the vertical one. Arcs are outlines only; whole ellipses fill as Circle.
    void Circle(double x, double y, double radius, std::optional<Color> colour, std::optional<double> start,
                std::optional<double> end, double aspect = 1.0);
    void PSet(double x, double y, std::optional<Color> colour = {});
    // Draws the picture stretched into the rectangle; a missing width or height takes the picture's own size.
    // A negative width or height mirrors the picture. A null picture draws nothing.
    void PaintPicture(const QImage &picture, double x, double y, std::optional<double> width = {},
                      std::optional<double> height = {});
    void PaintPicture(const QPixmap &picture, double x, double y, std::optional<double> width = {},
                      std::optional<double> height = {});
    // Stretch-copy of the source rectangle (twips of the picture, 15 a pixel) into the destination rectangle.
    // A negative destination width or height mirrors, as above. Nothing is drawn for an empty source.
    void PaintPicture(const QImage &picture, double x, double y, double width, double height, double srcX,
                      double srcY, double srcWidth, double srcHeight);
    // One tiled fill of the rectangle: copies of the picture, each tileWidth x tileHeight twips, laid from the
    // rectangle's top left.
    void PaintTiles(const QImage &tile, double x, double y, double width, double height, double tileWidth,
                    double tileHeight);
    // Changes the persistent image in place (filters); its size stays.
    void TransformImage(const std::function<void(QImage &)> &change);
    // Colour at a point as a plain value; PointOutside for a point off the surface.
    static constexpr Color PointOutside = 0xFFFFFFFF;
    Color Point(double x, double y) const;

    // The persistent image (what Print, Line, ... drew with AutoRedraw on): the shown part only, its pixel (0, 0)
    // being surface pixel (ViewLeft, ViewTop).
    const QImage &Image() const;
    // What the screen shows now (differs from Image only while AutoRedraw is off).
    const QImage &ScreenImage() const;
    // Shows the persistent image again.
    void Refresh();

signals:
    // Mouse: Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void Click();
    void DblClick();
    // Keys: virtual-key codes (forms/Keys.h); handlers may change the code through the reference.
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    // Character codes: Ctrl+letter 1..26, Backspace 8, Enter 13, Esc 27, otherwise the character's code.
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QImage &target();
    // A painter on the target whose coordinates are surface pixels.
    void beginPaint(QPainter &p);
    QPointF surfacePoint(const QMouseEvent *e) const;
    // The images follow the widget's size even before it is shown (a hidden widget gets no resize event).
    void fitImage() const;
    void drawText(const QString &text, bool newRow);
    int rowLift(const QFont &font, const QFontMetrics &fm) const;
    void changed();
    void scrollView(int dx, int dy);
    QPen outlinePen(const QColor &c) const;

    mutable QImage m_image;  // persistent
    mutable QImage m_screen; // drawn with AutoRedraw off; null when the screen shows m_image
    int m_viewLeft = 0; // pixels
    int m_viewTop = 0;  // pixels
    double m_currentX = 0;
    double m_currentY = 0;
    Color m_foreColor = vbButtonText;
    Color m_backColor = vbButtonFace;
    Color m_fillColor = vbBlack;
    int m_fillStyle = vbFSTransparent;
    int m_drawWidth = 1;
    int m_drawStyle = vbSolid;
    bool m_autoRedraw = true;
    QString m_fontName;
    double m_fontSize = 8.25;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_pressedInside = false; // a press that may end in Click
    bool m_afterDouble = false;   // the release after a double click gives no Click
    mutable QFont m_liftFont;     // the font m_lift was measured for
    mutable int m_lift = 0;       // pixels text is raised so that its descenders stay inside the row
};

} // namespace forms
