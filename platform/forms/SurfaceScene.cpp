// "surface-demo": the picture-box surface with text, lines, a filled box and a circle at known twip positions.
#include "platform/forms/PictureBox.h"
#include "platform/snapshot/Scenes.h"

namespace forms {

namespace {

QWidget *buildSurfaceDemo()
{
    auto *pic = new PictureBox;
    pic->resize(400, 300); // 6000 x 4500 twips
    pic->setBackColor(vbWhite);
    pic->setFontName(QStringLiteral("DejaVu Sans"));
    pic->setFontSize(10);

    // Grid every 1000 twips, for reading positions off the picture.
    for (int t = 1000; t < 6000; t += 1000)
        pic->Line(t, 0, t, 4500, RGB(220, 220, 220));
    for (int t = 1000; t < 4500; t += 1000)
        pic->Line(0, t, 6000, t, RGB(220, 220, 220));

    pic->setCurrentX(150);
    pic->setCurrentY(150);
    pic->setForeColor(vbBlack);
    pic->Print(QStringLiteral("Print at (150, 150)"));
    pic->setForeColor(RGB(0, 0, 128));
    pic->setFontBold(true);
    pic->Print(QStringLiteral("next row, bold navy"));
    pic->setFontBold(false);
    pic->setFontUnderline(true);
    pic->setForeColor(RGB(0, 0, 255));
    pic->PrintInline(QStringLiteral("underlined"));
    pic->setFontUnderline(false);
    pic->setForeColor(vbBlack);
    pic->Print(QStringLiteral(" and more on the same row"));

    pic->Line(1000, 1000, 5000, 1000, vbRed);              // red line along y = 1000
    pic->setDrawWidth(3);
    pic->Line(1000, 1200, 5000, 2000, RGB(0, 128, 0));    // thick green diagonal
    pic->setDrawWidth(1);
    pic->Line(1000, 2000, 2000, 3000, vbBlue, true, true); // filled blue box 1000..2000 x 2000..3000
    pic->Line(2500, 2000, 3500, 3000, vbBlack, true);      // outlined box
    pic->setFillStyle(vbFSSolid);
    pic->setFillColor(vbYellow);
    pic->Circle(4500, 2500, 500, vbRed);                    // yellow circle, red outline, centre (4500, 2500)
    pic->setFillStyle(vbFSTransparent);
    pic->Circle(4500, 2500, 700, RGB(128, 0, 128));         // hollow ring around it

    pic->setCurrentX(1000);
    pic->setCurrentY(3500);
    pic->setForeColor(RGB(128, 128, 128));
    pic->Print(QStringLiteral("box (1000,2000)-(2000,3000), circle (4500,2500)"));
    return pic;
}

const scenes::Registrar kSurfaceDemo(QStringLiteral("surface-demo"),
                                     QStringLiteral("picture-box surface: text, lines, boxes and circles in twips"),
                                     buildSurfaceDemo);

} // namespace

} // namespace forms
