// The plain page drawing the player uses until the full renderer is in: the background (colour, default, texture
// picture, end screen), the page picture fitted into the box, and the caption. Frames, pointers and effects are
// the renderer's and are left out here.
#pragma once
#include "viewer/Renderer.h"


namespace viewer {

struct ViewerState;

class PlainRenderer : public Renderer {
public:
    PlainRenderer(ViewerState &state, forms::PictureBox &pic);

    void DrawPicture(QString &options) override;
    void RedrawPage() override;
    void QuickRedraw(bool keep) override;
    void DrawBackground(const QString &setting) override;
    void PaintBaget() override {}
    void ShowPointers(int) override {}
    void ArrangePicBox(bool keep) override;
    bool IsPictureBigger() override;
    void SetShowFont(const QString &name) override;
    void MovePicture(int direction) override;
    void ClearPicture() override {}
    forms::PictureBox *Pic() override { return &m_pic; }

private:
    void drawCaption(const QString &text, bool centred);
    void fitPicture();

    ViewerState &s;
    forms::PictureBox &m_pic;
    QString m_savedFont;
};

// The caption text without its "{...}" option groups, "#" as line breaks.
QString PlainCaption(const QString &comment);

} // namespace viewer
