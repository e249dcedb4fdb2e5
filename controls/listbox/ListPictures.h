// The list control's built-in pictures, drawn once per process: the current-line marker (img), the unchecked
// and checked item pictures (img1, img2) and the help viewer's title bar, title icon and link picture.
#pragma once
#include <QImage>

namespace listbox {

struct ListPictures {
    QImage marker;    // img: 32 x 32
    QImage unchecked; // img1: 35 x 20
    QImage checked;   // img2: 16 x 16, also the path marker and the "*" icon
    QImage titleBar;
    QImage titleIcon;
    QImage linkPicture;

    static const ListPictures &builtIn();
};

} // namespace listbox
