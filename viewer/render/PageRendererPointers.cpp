// The page renderer's pointer walk: the pointer surfaces follow the page box and the page picture.
#include "viewer/render/PageRenderer.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PointerDrawing.h"

#include <QGuiApplication>
#include <QScreen>

namespace viewer::render {

// Creates the pointer surfaces on the first call only. The fields below the block are refreshed on
// every call, so they follow the current page.
PointerSurfaces &PageRenderer::pointers()
{
    if (!m_pointers) {
        m_pointers = std::make_unique<PointerSurfaces>();
        m_pointers->pic = &m_pic;
        // pic4 is made only when pic has a parent widget, because the helper box is parented there
        // and kept hidden.
        if (QWidget *parent = m_pic.parentWidget()) {
            m_pointers->pic4 = new forms::PictureBox(parent);
            m_pointers->pic4->hide();
        }
        m_pointers->pause = [](int ms) { TimedWait(ms); };
    }
    PointerSurfaces &p = *m_pointers;
    const PageSurfaces &page = surfaces();
    // img points into surfaces(), so the pointer code sees whichever page picture is loaded when
    // it runs.
    p.img = &page.img;
    p.programFolder = page.programFolder;
    p.formWidth = page.windowWidth;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // If no primary screen is available, pic's own width stands in for the screen width.
    p.screenWidth = forms::PixelsToTwips(screen ? screen->geometry().width() : m_pic.width());
    return p;
}

void PageRenderer::ShowPointers(int selectMode)
{
    // Any nonzero selectMode counts as selecting.
    render::ShowPointers(s, pointers(), selectMode != 0);
}

} // namespace viewer::render
