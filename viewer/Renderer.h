// The picture renderer as the show player calls it: page drawing and the state it leaves behind for the player
// (MenuItemCount 100: read the next line at once; the option text replaced by Chr(5): draw the next page over
// this one without loading; tmr2 Tag "5": a stepped drawing runs).
#pragma once
#include <QString>

namespace forms {
class PictureBox;
}

namespace viewer {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the current page (CurLine) with the option text; may replace the argument by Chr(5).
    virtual void DrawPicture(QString &options) = 0;
    virtual void RedrawPage() = 0;
    virtual void QuickRedraw(bool keep) = 0;
    virtual void DrawBackground(const QString &setting) = 0;
    virtual void PaintBaget() = 0;
    virtual void ShowPointers(int selectMode) = 0;
    virtual void ArrangePicBox(bool keep) = 0;
    virtual bool IsPictureBigger() = 0;
    virtual void SetShowFont(const QString &name) = 0;
    // The "Move picture" menu: 1 right, 2 left, 3 down, 4 up (tmr2 Tags "1" to "4").
    virtual void MovePicture(int direction) = 0;
    // One tick of a picture pan (tmr2 jobs "1" to "4"); true when the pan has ended.
    virtual bool PanStep() { return true; }
    // The page-change effect over the page still shown, before pic is emptied for the next page line.
    virtual void FadePage() {}
    // The menu page's scroll bar moved to that value (a long menu page shows rows further down).
    virtual void ScrollMenu(int value) { (void)value; }
    // Empties the picture of pic.
    virtual void ClearPicture() = 0;
    // The page canvas, where the player prints its end screen; nullptr when there is none.
    virtual forms::PictureBox *Pic() = 0;
};

} // namespace viewer
