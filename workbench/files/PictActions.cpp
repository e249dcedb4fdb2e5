/*
 * Carries out one picture-sheet action on the thumbnail under the last mouse position. The action
 * code is taken from iPictAct and reset, sThumbList is hit-tested at lMouseX/lMouseY, and the
 * matching host callbacks run for the viewer, shell, clipboard, cart, deletion, rename or comment
 * editing. All drawing goes through host.fill and host.outline. The selection frame's box is kept
 * in sel so that the next select can erase it. Comment editing and free-text editing both run the
 * same wizard text-box script, with the current text passed in first as a parameter.
 */
#include "workbench/files/PictActions.h"

#include "platform/text/TextFiles.h"

#include <QFileInfo>

namespace pictsheet {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kNameNote = QStringLiteral("FileName placed into ClipBoard");
constexpr QRgb kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0), kLightRed = qRgb(255, 0, 0),
               kBlue = qRgb(0, 0, 128), kLightGreen = qRgb(0, 255, 0), kLightMagenta = qRgb(255, 0, 255);

// The right and bottom edges are left + width and top + height, in the list's twips.
Box rectOf(const Thumb &t)
{
    return {t.left, t.top, t.left + t.width, t.top + t.height};
}
} // namespace

void PictActions::Pict_DblClick()
{
    const int code = iPictAct;
    // Resetting before dispatch means the next call runs the viewer (code 0) unless the caller
    // sets a code again.
    iPictAct = 0;
    // kEditText works on sOpFile alone, so it needs no thumbnail under the mouse.
    if (code == kEditText) {
        editText(code, QString());
        return;
    }
    const auto hit = HitTest(sThumbList, lMouseX, lMouseY);
    // A position outside every thumbnail does nothing for any code except kEditText.
    if (!hit)
        return;
    const Thumb &t = *hit;
    const QString &path = t.path;
    switch (code) {
    case kShellOpen: h.shellOpen(path); break;
    case kPrint: h.printFormats(path); break;
    case kOpenWith:
        h.wizardCommand(QStringLiteral("PutParams:") + path);
        h.wizardCommand(QStringLiteral("RUN:") + h.wizardFolder + QStringLiteral("/WorkShop/Openfile.txt"));
        break;
    case kSelect: select(t); break;
    case kDelete:
        if (!QFileInfo::exists(path))
            return;
        if (!h.confirm(QStringLiteral("Do you really want to DELETE File: ") + path))
            return;
        textfiles::DelFile(path);
        // The thumbnail is blacked out only if the file is really gone after DelFile.
        if (!QFileInfo::exists(path))
            h.fill(rectOf(t), kBlack);
        break;
    case kCopyProportion:
    case kCopyName: {
        QString text = path;
        if (code == kCopyProportion) {
            const auto p = ProportionText(path, t.width, t.height);
            if (!p)
                return;
            text = *p;
        }
        h.noteIcon(text);
        h.copyToClipboard(text, kNameNote);
        break;
    }
    case kCopyReference: h.copyToClipboard(ReferenceText(path), kNameNote); break;
    // Both cart codes add the path to the cart. Blue covers the thumbnail itself, while the corner
    // code paints fixed-size nested squares from the thumbnail's top-left. Without an attached
    // cart, the marks are still drawn.
    case kCartCorner:
    case kCartBlue:
        if (fileCart)
            *fileCart = WithCartEntry(*fileCart, path);
        if (code == kCartBlue) {
            h.fill(rectOf(t), kBlue);
        } else {
            h.fill({t.left, t.top, t.left + 240, t.top + 240}, kBlack);
            h.fill({t.left, t.top, t.left + 200, t.top + 200}, kWhite);
            h.fill({t.left + 30, t.top + 30, t.left + 160, t.top + 160}, kLightGreen);
            h.fill({t.left + 50, t.top + 50, t.left + 130, t.top + 130}, kLightMagenta);
        }
        break;
    case kEditComment: editText(code, path); break;
    case kClipboardFunctions:
        if (!QFileInfo::exists(path))
            return;
        h.rememberClicked(path);
        h.clipboardFunctions(path);
        break;
    case kRename: {
        if (!QFileInfo::exists(path))
            return;
        const QString answer = h.input(QStringLiteral("Input new file name:"), QStringLiteral("Rename"),
                                       SplitPath(path).second);
        QString note;
        switch (RenamePicture(path, answer, &note)) {
        case Rename::Nothing: return;
        // The box filled is the saved selection rectangle from the last select, not the thumbnail
        // rectangle.
        case Rename::Done: h.fill(sel, kBlack); break;
        case Rename::Refused:
        case Rename::Failed: break;
        }
        // Refused and Failed still show their note; only Nothing returns silently.
        h.message(note);
        break;
    }
    // Code 0 (kOpenInViewer) and any unknown code open the picture in the viewer.
    default: h.startViewer({path, QStringLiteral("/pic")}); break;
    }
}

void PictActions::select(const Thumb &t)
{
    // The previous frame is erased by redrawing its three outlines in the background colour. A
    // left edge of -10 means no frame has been drawn yet.
    if (sel.left != -10)
        for (const Box &b : FrameOutlines(sel))
            h.outline(b, lPictBack);
    sel = SelectionRect(t);
    const QList<Box> boxes = FrameOutlines(sel);
    const QRgb colours[] = {kWhite, kBlack, kLightRed};
    // FrameOutlines always returns three boxes, innermost first, matching the three colours.
    for (int i = 0; i < 3; ++i)
        h.outline(boxes[i], colours[i]);
    h.showInfo(DisplayTextOf(t.path));
}

void PictActions::editText(int code, const QString &path)
{
    QString current;
    if (code == kEditComment) {
        current = CommentOf(path);
    } else {
        // sOpFile is taken and cleared, so it stays empty unless the editor returns an answer.
        current = sOpFile;
        sOpFile.clear();
    }
    // The text goes in as a parameter; the script itself never changes.
    h.wizardCommand(QStringLiteral("PutParams:") + current);
    const QString ran = h.wizardCommand(QStringLiteral("RUNSCRIPT:") + CommentEditScript());
    if (ran.startsWith(QLatin1String("Error:"))) {
        // The wizard library failed: its error text is no comment.
        h.message(ran);
        return;
    }
    // A "Cancel" answer, a blank answer, or a bare "OK" for a comment yields nothing, and the
    // stored text stays unchanged.
    const auto answer = EditAnswer(ran, code == kEditComment);
    if (!answer)
        return;
    if (code == kEditText) {
        sOpFile = *answer;
        return;
    }
    QString error;
    // SaveComment fails without writing when the comment file can't be read, and the message names
    // that file.
    if (!SaveComment(path, *answer, &error)) {
        h.message(QStringLiteral("Comment not saved: ") + SplitPath(path).first + QStringLiteral("PictCmnt.txt")
                  + kCrLf + error);
        return;
    }
    h.message(SplitPath(path).second + kCrLf + QStringLiteral("Comment saved sucessfully."));
}

} // namespace pictsheet
