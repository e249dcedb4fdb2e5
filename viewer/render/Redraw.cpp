/*
 * Redraws the current page from the state already held. RedrawPage hands over to the print layout
 * hook, or redraws background, picture and comment, or goes back to the title page when no page
 * line is set. QuickRedraw paints either the page text or the picture with its frame into the
 * rectangle of the last drawing, then calls the pointer hook. A RenderFault ends the redraw with a
 * log line, and focusPic still runs afterwards.
 */
#include "viewer/render/Redraw.h"

#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/TextDrawing.h"

namespace viewer::render {

void QuickRedraw(ViewerState &s, PageSurfaces &p, bool keepImage)
{
    if (!p.pic)
        return;
    forms::PictureBox &pic = *p.pic;
    if (!keepImage)
        pic.Cls();
    if (!s.PictureOff) {
        // Page text is drawn instead of the picture when it is non-empty and shown. The rounded
        // border is added in the picture branch only when PageTextShown is set but the text is
        // empty.
        if (!s.PageText.isEmpty() && s.PageTextShown) {
            DrawPageText(s, p, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight);
        } else {
            pic.PaintPicture(p.img.image, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight);
            PaintBaget(s, p, QString());
            if (s.PageTextShown)
                DrawRoundedBorder(pic, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight, 0);
        }
    }
    if (p.showPointers)
        p.showPointers();
}

void RedrawPage(ViewerState &s, PageSurfaces &p, const RedrawHooks &hooks)
{
    try {
        if (hooks.printLayoutShown && hooks.printLayoutShown()) {
            if (hooks.drawPrintLayout)
                hooks.drawPrintLayout();
        } else if (!s.CurLine.isEmpty()) {
            DrawBackground(s, p, s.BackSpec);
            // keepImage true stops Cls from wiping the background DrawBackground has just drawn.
            QuickRedraw(s, p, true);
            if (!s.PictComment.isEmpty() && s.ShowComments >= 1 && hooks.drawComment)
                hooks.drawComment();
        } else {
            GoBackToTitlePage(s);
        }
    } catch (const RenderFault &e) {
        qCDebug(lcRender) << "redraw ended:" << e.what();
    }
    if (hooks.focusPic)
        hooks.focusPic();
}

// Example: with ScriptPos 20, from is 17 and the search starts at 15. A "::" at 15 spans 15 and
// 16, before 17, and ScriptPos becomes 16. The timer ticks once and is then disabled.
bool GoBackToTitlePage(ViewerState &s)
{
    // The whole "::" must lie before that position.
    const int from = s.ScriptPos - 3;
    // A ScriptPos below 5 leaves nothing to search.
    if (from < 2)
        return false;
    const int at = s.ShowScript.lastIndexOf(QStringLiteral("::"), from - 2);
    if (at < 0)
        return false;
    s.ScriptPos = at + 1;
    s.PendingRefBlock.clear();
    s.tmr.Tick();
    s.tmr.setEnabled(false);
    return true;
}

} // namespace viewer::render
