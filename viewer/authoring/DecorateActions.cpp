/*
 * Implements the decorate panel's handlers as free functions over ViewerState and a Renderer. Each
 * handler updates a setting in the state (BackSpec, TextColorNo, TextFrameNo, BagetSpec, XRate or
 * the black-and-white flag). It then writes that setting into the page line through
 * ApplyLineOption or PutBagetIntoLine, and asks the renderer to redraw. Earlier backgrounds and
 * colours are saved with RememberBack and RememberColors before most changes. Favourites travel as
 * strings whose first character is a control code choosing the kind.
 */
#include "viewer/authoring/DecorateActions.h"

#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/BackStyle.h"
#include "viewer/authoring/Baget.h"
#include "viewer/authoring/Favourites.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/render/PageRules.h"

namespace viewer::authoring {

bool PageLineOnShow(const ViewerState &s)
{
    // A page line is recognised from the current script line together with the picture's Tag.
    return render::IsPageLine(s.CurLine, s.img.Tag);
}

namespace {

void writeBack(ViewerState &s, Renderer &r)
{
    // The page line gets the new setting before the background is drawn and the page redrawn.
    ApplyLineOption(s, QStringLiteral("$back="), s.BackSpec);
    r.DrawBackground(s.BackSpec);
    r.RedrawPage();
}

} // namespace

void StyleBoxChoice(ViewerState &s, Renderer &r, int index)
{
    // Every choice resets SpecColor first, even one that ends up changing nothing.
    s.SpecColor = 0;
    // Index 0 or below makes the background its plain colour; when GetBackColorText finds none,
    // nothing changes.
    if (index < 1) {
        const QString plain = GetBackColorText(s.BackSpec);
        if (plain.isEmpty())
            return;
        s.BackSpec = plain;
        writeBack(s, r);
        return;
    }
    if (index == 11) {
        const QString answer = BlackWhiteAnswer(
            modal::InputBox(QStringLiteral("Input Y / N to set/reset Black and White mode:"), QStringLiteral("B & W mode"),
                            QStringLiteral("Y")));
        // An empty answer leaves both the mode and the page line untouched.
        if (answer.isEmpty())
            return;
        s.BlackWhite = false;
        ApplyLineOption(s, QStringLiteral("$blkwht="), answer);
        // The page option sets it again as the page is drawn.
        r.RedrawPage();
        return;
    }
    if (index == 10) {
        // An XRate of 0.1 or less is offered as 1, and the picture is redrawn only when the answer
        // differs; for example, XRate 0 answered with 1 changes nothing and XRate stays 0.
        const double x = s.XRate <= 0.1 ? 1 : s.XRate;
        const QString answer =
            modal::InputBox(QStringLiteral("Input X axis Rate:"), QStringLiteral("X-Rate"), vb::NumStr(x));
        const double v = XRateAnswer(answer, x);
        if (v != x) {
            s.XRate = v;
            QString none;
            r.DrawPicture(none);
        }
        return;
    }
    const QString setting = StyleSpec(s.BackSpec, index);
    if (setting.isEmpty())
        return;
    // A colour-style setting starting "(F" is replaced without being remembered; any other
    // background goes to the history first.
    if (!s.BackSpec.startsWith(QLatin1String("(F"), Qt::CaseInsensitive))
        RememberBack(s);
    s.BackSpec = setting;
    writeBack(s, r);
}

bool PickBackColor(ViewerState &s, Renderer &r, const forms::PictureBox &pic, int styleIndex,
                   forms::PictureBox *palette, QString *paletteTag)
{
    bool ok = false;
    // ok tells whether the point could be sampled; on failure nothing is remembered or changed.
    const forms::Color colour = PickColour(pic, s.PicMouseX, s.PicMouseY, ok);
    if (!ok)
        return false;
    RememberBack(s);
    if (palette) {
        // The palette is redrawn for the picked colour when one is given, and its tag is handed
        // back only when paletteTag is also given.
        const QString tag = DrawColourPalette(s, *palette, qint32(colour));
        if (paletteTag)
            *paletteTag = tag;
    }
    // The new setting combines the picked colour with the current style index.
    s.BackSpec = PickSpec(qint32(colour), styleIndex);
    writeBack(s, r);
    return true;
}

int PaletteClick(ViewerState &s, forms::PictureBox &pic5, QString &tag, double x, double y)
{
    // The hit test uses the palette's scale size and current tag; a style hit returns at once
    // without touching the state.
    const PaletteHit hit = PaletteHitAt(x, y, pic5.ScaleWidth(), pic5.ScaleHeight(), tag);
    if (hit.kind == PaletteHit::Style)
        return hit.index;
    if (hit.kind == PaletteHit::Colour) {
        // A standard colour becomes BackSpec as its number text but is not written to the page
        // line here; the palette and tag are redrawn in place.
        const forms::Color colour = forms::QBColor(hit.index);
        s.BackSpec = QString::number(colour);
        tag = DrawColourPalette(s, pic5, qint32(colour));
    }
    return -1;
}

void BagetSizeButton(ViewerState &s, Renderer &r, double d)
{
    // Without a frame setting the size buttons do nothing.
    if (s.BagetSpec.isEmpty())
        return;
    s.BagetSpec = ChangeBagetFactor(s.BagetSpec, d);
    // The resized setting goes into the page line with its options kept, and GetFrameSpec supplies
    // the frame's R setting as now drawn.
    PutBagetIntoLine(s, false, false, PageLineOnShow(s), GetFrameSpec(s));
    r.RedrawPage();
}

QString FavouriteInput(const ViewerState &s, int kind, const QString &bagetIniText)
{
    // Kinds 0 to 2 need a page line on show; kinds 3 and 4 do not.
    if (kind <= 2 && !PageLineOnShow(s))
        return QString();
    // Character 1 separates the fields of the recent-use input.
    const QString one(QChar(1));
    switch (kind) {
    case 0:
        return FavInputPage(s.BackSpec, s.TextColorNo, s.TextFrameNo, s.BagetSpec);
    case 1: {
        QString input;
        // A GradientHistory longer than one character contributes everything after its first CR
        // LF; vb::InStr is 1-based, so eol + 2 starts just past the break. With no break the field
        // is empty, but its separator is still added.
        if (s.GradientHistory.size() > 1) {
            const int eol = vb::InStr(s.GradientHistory, vb::vbCrLf);
            input += (eol ? vb::Mid(s.GradientHistory, eol + 2) : QString()) + one;
        }
        return input + s.BackHistory + one + s.ColorHistory + one + QString::number(s.TextFrameNo) + one +
               s.BagetHistory + one;
    }
    case 2:
        return FavInputFrames(bagetIniText);
    case 3:
        // Kinds 3 and 4 are marked by control characters 3 and 4, with the background list after
        // code 3.
        return QString(QChar(3)) + bagetIniText;
    case 4:
        return QString(QChar(4));
    default:
        return QString();
    }
}

bool ApplyFavouriteChoice(ViewerState &s, Renderer &r, const QString &result)
{
    // A result needs a code character and at least one character of entry.
    if (result.size() < 2)
        return false;
    const QChar code = result.at(0);
    const QString entry = result.mid(1);
    // Codes 1 and 2 are background settings, stored in BackSpec and written as the "$back="
    // option.
    if (code == QChar(1) || code == QChar(2)) {
        RememberBack(s);
        s.BackSpec = entry;
        ApplyLineOption(s, QStringLiteral("$back="), entry);
    } else if (code == QChar(3)) {
        // Code 3 is "frame,colour": "2,5" sets TextFrameNo 2 and TextColorNo 5, each written as
        // its own option; without a comma nothing changes.
        const int comma = int(entry.indexOf(QLatin1Char(',')));
        if (comma < 0)
            return false;
        RememberColors(s);
        s.TextColorNo = int(vb::Val(entry.mid(comma + 1)));
        ApplyLineOption(s, QStringLiteral("$Color="), QString::number(s.TextColorNo));
        s.TextFrameNo = int(vb::Val(entry.left(comma)));
        ApplyLineOption(s, QStringLiteral("$Frame="), QString::number(s.TextFrameNo));
    } else if (code == QChar(4)) {
        // Code 4 is a frame picture, stored with a "\!" prefix before it goes into the page line.
        s.BagetSpec = QStringLiteral("\\!") + entry;
        PutBagetIntoLine(s, false, false, PageLineOnShow(s), GetFrameSpec(s));
    } else {
        return false;
    }
    r.RedrawPage();
    return true;
}

} // namespace viewer::authoring
