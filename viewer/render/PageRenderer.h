// The renderer the player calls: picture, title and menu pages, backgrounds, frames, pointers, page-change effects,
// redraw, panning, layout and fonts, and the thumbnail strip's cells.
// Built on the same window parts as the plain renderer, so the window swaps one for the other.
#pragma once
#include "viewer/Renderer.h"
#include "viewer/render/PageSurfaces.h"

#include <functional>
#include <memory>

namespace viewer {

class PlainRenderer;
struct ViewerState;

namespace render {

struct PointerSurfaces;
class ThumbStrip;
class MenuScroll;

class PageRenderer : public Renderer {
public:
    PageRenderer(ViewerState &state, forms::PictureBox &pic);
    ~PageRenderer() override;

    void DrawPicture(QString &options) override;
    void RedrawPage() override;
    void QuickRedraw(bool keep) override;
    void DrawBackground(const QString &setting) override;
    void PaintBaget() override;
    void ShowPointers(int selectMode) override;
    void FadePage() override;
    void ScrollMenu(int value) override;
    bool PanStep() override;
    void ArrangePicBox(bool wideWindow) override;
    bool IsPictureBigger() override;
    void SetShowFont(const QString &name) override;
    void MovePicture(int direction) override;
    void ClearPicture() override {}
    forms::PictureBox *Pic() override { return &m_pic; }

    PlainRenderer &plain() { return *m_plain; }
    // Called when a move has nothing to pan and so ends at once.
    std::function<void()> onMoveDone;
    // While the photo tool is up a redraw draws its layout instead of the page.
    std::function<bool()> printLayoutShown;
    std::function<void()> drawPrintLayout;
    // The surfaces as the next drawing sees them (the page picture taken from the state).
    PageSurfaces &surfaces();
    // The strip pic1 with vs1, made at its first cell.
    ThumbStrip &strip();
    // vs2 and the rows of a long menu page.
    MenuScroll &menu();

private:
    ViewerState &s;
    forms::PictureBox &m_pic;
    std::unique_ptr<PlainRenderer> m_plain;
    PageSurfaces m_surfaces;
    qint64 m_pictureKey = 0;
    std::unique_ptr<PointerSurfaces> m_pointers; // made at the first pointer walk
    PointerSurfaces &pointers();
    std::unique_ptr<ThumbStrip> m_strip;
    std::unique_ptr<MenuScroll> m_menu;
};

} // namespace render
} // namespace viewer
