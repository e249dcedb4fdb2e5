/*
 * Decides what the file pane does with a file by its type. It matches extension lists against a
 * path's last four characters and returns a Launch value saying how the file opens. It also builds
 * the library menu, tests whether wide or unbroken text goes to the text editor, reshapes list
 * texts, decodes OEM bytes and sizes the picture preview; no function keeps state between calls.
 */
#include "workbench/files/FileTypes.h"

#include "platform/system/Process.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace filetypes {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString lastFour(const QString &path)
{
    return path.right(4).toUpper();
}
} // namespace

const QString kPictures = QStringLiteral(".PIC.ICO.BMP.JPG.GIF.CUR.JPEG");
const QString kAnimations = QStringLiteral(".ANI|.GIF");
const QString kOpenWithProgram = QStringLiteral(
    ".MPP.SWF.ASX.CDA.DTS.EXE.PDF.DOC.DOT.XLS.XLT.ZIP.RAR.ARJ.WMA.MP3.MP4.M4A.WAV.MOV.AVI.HLP.CHM.MPEG.MPG.WMV.MID."
    "MDB.PPS.VBP.DPR.VBG.Q7M.M3U.ODS.OCX.DLL.REG.HTM.MSI.IFO.HTML");
const QString kLibraries = QStringLiteral(".DLL.OCX");
const QString kPrograms = QStringLiteral(".EXE.COM");

bool IsOfType(const QString &path, const QString &list)
{
    const QString ext = lastFour(path);
    // The last four characters hold a dot and a three-letter extension, or a four-letter one
    // without its dot: "b.jpeg" gives "JPEG", found inside ".JPEG"; paths shorter than four
    // characters never match.
    return ext.size() == 4 && list.contains(ext);
}

bool IsLibrary(const QString &path)
{
    if (IsOfType(path, kLibraries))
        return true;
    const QString name = QFileInfo(path).fileName();
    // Catches "libx.so" and versioned names such as "libx.so.1", whose last four characters say
    // nothing of the type.
    return name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."));
}

Launch OpenByType(const QString &path, const QString &helpViewerCmd, const QString &showSec,
                  const QString &programFolder)
{
    Launch l;
    const QString ext = lastFour(path);
    // The first word of helpViewerCmd is the program and its other words lead the arguments, then
    // come the path and any extra switches; an empty command falls back to a program in
    // programFolder.
    const auto viewer = [&](const QStringList &extra) {
        QStringList parts = sys::SplitCommandLine(helpViewerCmd);
        l.kind = Launch::Program;
        l.program = parts.isEmpty() ? programFolder + QStringLiteral("/Nelgar") : parts.takeFirst();
        l.arguments = parts;
        l.arguments << path << extra;
    };
    // The single extensions are tested before the picture and library lists; anything unmatched
    // keeps the default ShellOpen with remember true.
    if (ext == QLatin1String(".Q7M")) {
        viewer({QStringLiteral("/show:") + showSec});
    } else if (ext == QLatin1String(".DTS")) {
        l.kind = Launch::Program;
        l.program = programFolder + QStringLiteral("/Brindlet");
        l.arguments = {path};
    } else if (ext == QLatin1String(".NLG")) {
        viewer({});
    } else if (ext == QLatin1String(".SWF")) {
        l.kind = Launch::ShellOpen; // the desktop's program for it
    } else if (IsOfType(path, kPictures)) {
        viewer({QStringLiteral("/pic")});
    } else if (IsLibrary(path)) {
        l.kind = Launch::LibraryMenu;
        l.remember = false;
    } else if (ext == QLatin1String(".EXE") || ext == QLatin1String(".COM")) {
        l.kind = Launch::ShellOpenFromEntryDir;
    }
    return l;
}

QString LibraryMenu(const QString &path)
{
    QString ext = lastFour(path);
    if (!IsOfType(path, kLibraries))
        ext = QStringLiteral(".so");
    // Three CRLF-ended items, the last two wrapped in the list's mark-up and followed by the
    // extension, which is ".so" for any library outside kLibraries.
    return QStringLiteral("Properties...") + kCrLf + QStringLiteral("/+\\Register/-\\ ") + ext + kCrLf
           + QStringLiteral("/+\\UnRegister/-\\") + ext + kCrLf;
}

bool OpensInTextEditor(const QString &text)
{
    if (text.size() <= 1000)
        return false;
    qsizetype start = 0;
    int breaks = 0;
    for (int line = 0; line < 4; ++line) {
        const qsizetype end = text.indexOf(kCrLf, start);
        const qsizetype len = (end < 0 ? text.size() : end) - start;
        if (len > 250)
            return true;
        if (end < 0)
            break;
        ++breaks;
        start = end + 2;
    }
    if (breaks >= 2)
        return false;
    return text.count(kCrLf) < 2;
}

QString CopyLinksFirst(const QString &text, const QString &curDir)
{
    if (curDir.size() < 2)
        return text;
    // The key starts with CRLF, so only whole lines beginning "curDir=" match, never the text's
    // first line; with curDir "/a/" a line "/A/=x" matches too.
    const QString key = kCrLf + curDir + QLatin1Char('=');
    QString block;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(key, from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        const qsizetype lineStart = hit + 2;
        const qsizetype end = text.indexOf(kCrLf, lineStart);
        if (end >= 0 && end - lineStart < 350)
            block += text.mid(lineStart, end + 2 - lineStart);
        from = lineStart;
    }
    return block.size() > 2 ? block + text : text;
}

void MarkDirLinks(QString &text)
{
    const QString key = QStringLiteral("/*.*") + kCrLf;
    const QString icon = QChar(4) + QStringLiteral("1") + QChar(4) + QLatin1Char(' ');
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(key, from);
        if (hit < 0)
            return;
        const qsizetype lineStart = text.lastIndexOf(kCrLf, hit) < 0 ? 0 : text.lastIndexOf(kCrLf, hit) + 2;
        text.insert(lineStart, icon);
        // The insert shifted the match right by the icon's length, so the search resumes beyond
        // the matched key.
        from = hit + icon.size() + 10;
    }
}

QString FromOem(const QByteArray &bytes)
{
    QStringDecoder decode("IBM866");
    QString text = decode.isValid() ? QString(decode(bytes)) : QString::fromLatin1(bytes);
    text.replace(QChar(0), QChar(1)).replace(QChar(2), QChar(1));
    return text;
}

Preview PreviewGeometry(double imgW, double imgH, double frameW, double frameH, bool wasVisible, double detHeight)
{
    Preview p;
    const double ratio = imgH > 0 ? imgW / imgH : 1;
    // Pictures more than twice as wide as tall, and wider in shape than the frame, fit the frame's
    // width less 200 and leave picture mode: 3000 by 1000 in a 6000 by 4000 frame gives 5800 by
    // about 1933.
    if (ratio > 2 && ratio > frameW / frameH) {
        p.picWidth = frameW - 200;
        p.picHeight = p.picWidth / ratio;
        p.pictureMode = false;
    } else {
        // Others fit the frame's height less 200: 400 by 300 in a 6000 by 2000 frame gives 2400 by
        // 1800.
        p.picHeight = frameH - 200;
        p.picWidth = p.picHeight * ratio;
    }
    if (wasVisible && detHeight < frameH - 100)
        p.pictureMode = false;
    // In that 6000 by 2000 case 400 < 2400 < 2857, so a second copy sits at left 6000 - 400 - 400
    // = 5200.
    if (p.pictureMode && imgW < p.picWidth && p.picWidth < frameW / 2.1) {
        p.secondCopy = true;
        p.imgLeft = frameW - imgW - 400;
        p.imgTop = 300;
    } else if (!p.pictureMode && p.picWidth < frameW - 200) {
        // Outside picture mode, a box more than 200 narrower than the frame is centred; otherwise
        // picLeft keeps its default.
        p.picLeft = (frameW - p.picWidth) / 2;
    }
    return p;
}

} // namespace filetypes
