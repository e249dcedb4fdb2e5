// The photo tool's page beyond its arithmetic: frame and pointer items over the layout, the items in the saved
// page, the custom paper size and the blank A4 sheet.
#include "viewer/authoring/PhotoTools.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "viewer/Renderer.h"
#include "viewer/authoring/Fram2.h"
#include "viewer/authoring/MenuText.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/PointerDrawing.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScreen>
#include <cmath>

// Uses the category that PhotoTools.cpp defines.
Q_DECLARE_LOGGING_CATEGORY(lcPhoto)

namespace viewer::authoring {

namespace {
// The pointer surfaces over a box: the page picture as the renderer loaded it, no fly-in pauses.
render::PointerSurfaces itemSurfaces(frmHelp &form, forms::PictureBox &box, render::LoadedPicture &page)
{
    render::PointerSurfaces surfaces;
    surfaces.pic = &box;
    // With a PageRenderer its loaded page picture is copied into the caller's page; otherwise page
    // is built from ImgPicture with its sizes in twips. surfaces.img points at the caller's
    // object, so that object must outlive the surfaces.
    if (auto *full = dynamic_cast<render::PageRenderer *>(&form.renderer())) {
        page = full->surfaces().img;
    } else {
        page.image = form.state().ImgPicture;
        page.Width = page.image.width() * TwipsPerPixel;
        page.Height = page.image.height() * TwipsPerPixel;
    }
    surfaces.img = &page;
    const QScreen *screen = form.screen();
    // Falls back to the box width when the form has no screen.
    surfaces.screenWidth = (screen ? screen->size().width() : box.width()) * TwipsPerPixel;
    surfaces.formWidth = form.width() * TwipsPerPixel;
    surfaces.programFolder = ProgramFolder::path();
    // A no-op pause, so drawing items never waits on fly-in timing.
    surfaces.pause = [](int) {};
    surfaces.printLayout = true;
    return surfaces;
}
} // namespace

void PhotoTools::DrawLayoutOverlays(const LayoutGeometry &g)
{
    ViewerState &s = m_form.state();
    forms::PictureBox *pic = m_form.picture();
    // Framed only when the background is on and BagetSpec has more than one character, as with
    // "\\Gold.jpg" in the snapshot scene.
    const bool framed = fram2->layout.background && s.BagetSpec.size() > 1;
    if (framed) {
        if (auto *r = dynamic_cast<render::PageRenderer *>(&m_form.renderer()))
            render::PaintBaget(s, r->surfaces(), s.BagetSpec, nullptr,
                               QRectF(s.PageLeft, s.PageTop, g.W + 100, g.H + 100));
        // The outline is redrawn 2 pixels wide over the frame, then the width is restored.
        pic->setDrawWidth(2);
        pic->Line(g.outline.left(), g.outline.top(), g.outline.right(), g.outline.bottom(), forms::QBColor(0), true);
        pic->setDrawWidth(1);
    }
    DrawItemsOnLayout();
    // The margin mark is drawn only over a framed page or one with items, and only when the layout
    // gave one.
    if ((framed || s.PrintItems.size() >= 3) && !g.marginMark.isEmpty())
        pic->Line(g.marginMark.left(), g.marginMark.top(), g.marginMark.right(), g.marginMark.bottom(),
                  forms::QBColor(14), true);
}

void PhotoTools::DrawItemsOnLayout()
{
    ViewerState &s = m_form.state();
    // PrintItems shorter than 3 characters counts as having no items.
    if (s.PrintItems.size() < 3)
        return;
    forms::PictureBox &pic = *m_form.picture();
    // The box's font and colour are saved because drawing the items changes them; they are
    // restored afterwards, and bold and italic always end up off.
    const double fontSize = pic.FontSize();
    const forms::Color fore = pic.ForeColor();
    const QString fontName = pic.FontName();
    render::LoadedPicture page;
    render::PointerSurfaces surfaces = itemSurfaces(m_form, pic, page);
    DrawPrintItems(s, surfaces, 0);
    pic.setFontSize(fontSize);
    pic.setForeColor(fore);
    pic.setFontBold(false);
    pic.setFontItalic(false);
    pic.setFontName(fontName);
}

QImage PhotoTools::ComposedWithItems(const QImage &composed, double pictureWidthTwips)
{
    render::LoadedPicture page;
    const render::PointerSurfaces surfaces = itemSurfaces(m_form, *m_form.picture(), page);
    return ComposeItems(m_form.state(), composed, pictureWidthTwips, surfaces);
}

void PhotoTools::AskPhotoSize()
{
    pullState();
    PhotoLayout &l = fram2->layout;
    QString answer;
    {
        frmSQLPr prompt(frmSQLPr::Variant::Viewer, &m_form);
        // The prompt opens filled with the current paper's spec.
        answer = prompt.Display(PhotoSizeSpec(l.paperName));
    }
    if (answer.isEmpty())
        return; // cancelled
    const PhotoSize size = PhotoSizeFromAnswer(answer);
    // Usable means the answer changed something and gave a finite, positive width and height and a
    // finite zoom; anything else gets the message.
    const bool usable = size.changed && std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
                        size.height > 0 && std::isfinite(size.zoom);
    if (!usable) {
        modal::MsgBox(QStringLiteral("Width and height must be numbers greater than 0."), modal::vbOKOnly);
        return;
    }
    // The width and height are stored even when the size turns out too small to lay out.
    l.paperWidth = size.width;
    l.paperHeight = size.height;
    if (!size.layout)
        return; // too small to lay out: the two values are kept, nothing is drawn
    l.paperName = size.name;
    l.printZoom = size.zoom;
    m_form.player().PauseShow();
    {
        // Blocked so that unchecking does not trigger a draw; the background is turned off in the
        // panel, the layout and the state together.
        const QSignalBlocker quiet(fram2->chkBck);
        fram2->chkBck->setChecked(false);
    }
    l.background = false;
    m_form.state().chkBck.Checked = false;
    m_form.picture()->setBackColor(forms::QBColor(7));
    // Pushing first puts the new paper name and width into the state before ResetPrintLayout pulls
    // and redraws.
    pushState();
    ResetPrintLayout();
}

void PhotoTools::mnuA4opn_Click()
{
    const QString path = ProgramFolder::nativePath(ProgramFolder::path() + QStringLiteral("/BackGrnd/a4.gif"));
    // A missing sheet returns silently; one that cannot be read is logged.
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    const QImage sheet = reader.read();
    if (sheet.isNull()) {
        qCInfo(lcPhoto) << "A4 sheet not readable:" << path << reader.errorString();
        return;
    }
    ViewerState &s = m_form.state();
    s.CurLine = path;
    s.ImgPicture = sheet;
    // The page state and comment are cleared so the sheet shows as a fresh page.
    m_form.control().ClearPageState();
    s.PictComment.clear();
    QString none;
    m_form.renderer().DrawPicture(none);
}

} // namespace viewer::authoring
