// What a page is drawn on: the page box pic and its side panels, the image holders img (page picture) and img1
// (frame and tile pictures), the window's inner size and colour, and the hooks to the player's own parts
// (pointers, event pump). One set lives with the window; each drawing call works on it.
#pragma once
#include "platform/forms/Colors.h"

#include <QImage>
#include <QString>
#include <functional>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

// A picture as an image holder keeps it: decoded no larger than the screen needs, with its natural size.
struct LoadedPicture {
    QImage image;
    double Width = 0, Height = 0; // natural size, twips
    QString path;
    bool isNull() const { return image.isNull(); }
    void clear() { *this = LoadedPicture(); }
    // Twips of the natural size to pixels of the decoded image.
    double scaleX() const { return Width > 0 ? image.width() * 15.0 / Width : 1.0; }
    double scaleY() const { return Height > 0 ? image.height() * 15.0 / Height : 1.0; }
};

// The largest decode, in pixels; a bigger picture is read scaled down by its reader (natural size kept).
QSize DecodeBound();
// A picture file through Qt's readers; null (path kept empty) when missing, truncated or no picture.
LoadedPicture LoadPicture(const QString &path);

struct PageSurfaces {
    forms::PictureBox *pic = nullptr;
    forms::PictureBox *pic2 = nullptr; // left side panel, collage canvas
    forms::PictureBox *pic3 = nullptr; // right side panel
    LoadedPicture img;
    LoadedPicture img1;
    double windowWidth = 0, windowHeight = 0; // inner size, twips
    bool windowBlack = false;                 // the window's colour: black, or the button face
    QString programFolder;
    // The window's background turned black (true) or back to the button face (false) by the layout.
    std::function<void(bool black)> windowColour;
    std::function<void()> showPointers;
    std::function<void()> pumpEvents;
    // Each step of a page drawing names itself here (a recording surface for tests and snapshots).
    std::function<void(const QString &)> trace;
    void step(const QString &name) const
    {
        if (trace)
            trace(name);
    }
};

// pic's outer geometry in twips.
double PicLeftOf(const PageSurfaces &p);
double PicTopOf(const PageSurfaces &p);
double PicWidthOf(const PageSurfaces &p);
double PicHeightOf(const PageSurfaces &p);
void MovePic(forms::PictureBox &box, double left, double top, double width, double height);

// Lays pic out in the window and writes PicBoxLeft, PicBoxWidth and PicBoxHeight.
void ArrangePicBox(ViewerState &s, PageSurfaces &p, bool wideWindow);

} // namespace viewer::render
