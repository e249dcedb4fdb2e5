// Keys on the page while a picture pointer is edited: pan and zoom its crop, resize it, move its point.
#pragma once
#include <QString>

namespace viewer::authoring {

struct PointerPanel;

// The crop setting of a picture pointer's text: path + "(" left | top | width | height | fifth ")".
struct PointerCrop {
    QString path;
    double left = 0, top = 0, width = 1, height = 1, fifth = 1;
};
// The last "(" from the 3rd character on starts the setting; "," counts as "|", blanks are ignored.
PointerCrop ParsePointerCrop(const QString &text);
QString PointerCropText(const PointerCrop &crop);

// The step of a point move for a screen of that width in twips.
int PointerStep(int screenWidthTwips);

// One key (virtual-key code, shift state 1 Shift, 2 Ctrl, 4 Alt) on the panel's fields; false when the text is
// too short to act on. The caller previews the line afterwards.
bool MovePointerByKey(PointerPanel &panel, int keyCode, int shift, int screenWidthTwips);

} // namespace viewer::authoring
