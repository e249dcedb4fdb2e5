#include "viewer/render/PageRenderer.h"

#include "viewer/PlainRenderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/render/Background.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/MenuPage.h"
#include "viewer/render/MenuScroll.h"
#include "viewer/render/PageRules.h"
#include "viewer/render/StripCell.h"
#include "viewer/render/TitlePage.h"
#include "viewer/render/TitlePicture.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StripPicture.h"
#include "viewer/render/PointerDrawing.h"
#include "viewer/render/TextDrawing.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QPalette>

namespace viewer::render {

PageRenderer::PageRenderer(ViewerState &state, forms::PictureBox &pic)
    : s(state)
    , m_pic(pic)
    , m_plain(std::make_unique<PlainRenderer>(state, pic))
{
    m_surfaces.pic = &m_pic;
    m_surfaces.showPointers = [this] { ShowPointers(0); };
    if (QWidget *parent = m_pic.parentWidget()) {
        // The side panels lie over the page area, hidden until a page places a picture there.
        m_surfaces.pic2 = new forms::PictureBox(parent);
        m_surfaces.pic3 = new forms::PictureBox(parent);
        m_surfaces.pic2->hide();
        m_surfaces.pic3->hide();
        m_surfaces.windowColour = [parent](bool black) {
            QPalette pal = parent->palette();
            pal.setColor(QPalette::Window, black ? QColor(Qt::black) : QGuiApplication::palette().color(QPalette::Button));
            parent->setPalette(pal);
            parent->setAutoFillBackground(true);
        };
    }
}

PageRenderer::~PageRenderer() = default;

PageSurfaces &PageRenderer::surfaces()
{
    PageSurfaces &p = m_surfaces;
    // The player holds the page picture; the holder follows it without copying pixels.
    if (s.ImgPicture.cacheKey() != m_pictureKey) {
        m_pictureKey = s.ImgPicture.cacheKey();
        p.img.clear();
        if (!s.ImgPicture.isNull()) {
            p.img.image = s.ImgPicture;
            p.img.Width = forms::PixelsToTwips(s.ImgPicture.width());
            p.img.Height = forms::PixelsToTwips(s.ImgPicture.height());
        }
    }
    const QWidget *window = m_pic.parentWidget();
    p.windowWidth = forms::PixelsToTwips(window ? window->width() : m_pic.width());
    p.windowHeight = forms::PixelsToTwips(window ? window->height() : m_pic.height());
    return p;
}

void PageRenderer::DrawPicture(QString &options)
{
    PageSurfaces &p = surfaces();
    PageKindHooks hooks;
    const bool back = options == QString(QChar(3));
    hooks.titlePage = [this, &hooks](DrawingContext &c) {
        if (s.StripMode) {
            // Every title page has a cell of its own, so that counting and drawing the strip list the same entries.
            StripTitlePage(s, surfaces(), strip(), c);
            return;
        }
        DrawTitlePage(s, surfaces(), c, false, false, hooks.stripBookkeeping);
    };
    hooks.titleStep = [this, back](DrawingContext &c) { DrawTitlePage(s, surfaces(), c, true, back); };
    hooks.menuPage = [this](DrawingContext &c) {
        MenuScroll &m = menu();
        DrawMenuPage(s, surfaces(), c.menuItems, &m.rows);
        if (c.menuItems > 5)
            m.Show(s, surfaces(), c.menuItems, MenuRowHeight(0, s.PicBoxHeight, c.menuItems));
    };
    hooks.stripBookkeeping = [this](DrawingContext &c) {
        // The counting pass passes a title page as the drawing does, so both list the same entries.
        if (s.StripMode && s.CurLine.isEmpty())
            StripTitlePage(s, surfaces(), strip(), c);
        else
            strip().Serve(s, surfaces(), c, false);
    };
    hooks.stripCell = [this](DrawingContext &c) { strip().Serve(s, surfaces(), c, true); };
    // Page options written into the braces ("$back=" and the others) are read as the plain drawing reads them;
    // what is left for the placement is then nothing.
    if (options.startsWith(QLatin1Char('$'))) {
        ParseShowOptions(s, QStringLiteral("{") + options + QStringLiteral("}"));
        QString none;
        render::DrawPicture(s, p, none, hooks);
        return;
    }
    // A new page hides the side panels of the last one (a step or a comment redraw keeps them).
    const bool step = options.size() == 1 && options.at(0).unicode() <= 10;
    for (forms::PictureBox *panel : {p.pic2, p.pic3})
        if (panel && !step)
            panel->hide();
    if (m_menu && !step)
        m_menu->Hide(s);
    render::DrawPicture(s, p, options, hooks);
}


MenuScroll &PageRenderer::menu()
{
    if (!m_menu)
        m_menu = std::make_unique<MenuScroll>(m_pic);
    return *m_menu;
}

void PageRenderer::ScrollMenu(int value)
{
    if (m_menu && m_menu->Active())
        m_menu->ScrollTo(value);
}

ThumbStrip &PageRenderer::strip()
{
    if (!m_strip)
        m_strip = std::make_unique<ThumbStrip>(m_pic.parentWidget());
    return *m_strip;
}

void PageRenderer::DrawBackground(const QString &setting)
{
    render::DrawBackground(s, surfaces(), setting);
}

void PageRenderer::PaintBaget()
{
    render::PaintBaget(s, surfaces(), QString());
}

void PageRenderer::ArrangePicBox(bool wideWindow)
{
    render::ArrangePicBox(s, surfaces(), wideWindow);
}

bool PageRenderer::IsPictureBigger()
{
    const PageSurfaces &p = surfaces();
    return render::IsPictureBigger(PicWidthOf(p), PicHeightOf(p), s.PicBoxWidth, p.windowHeight);
}

void PageRenderer::SetShowFont(const QString &name)
{
    render::SetShowFont(s, m_pic, name);
}


} // namespace viewer::render
