/*
 * Advances a slide show by one step per tick call, acting on the list and pane only through the
 * ShowHost callbacks. Each tick takes the next number from sShowQueue when numbers are queued, or
 * else the current line. It shows or collects that line, then moves the current line to the next
 * entry that passes the filter in tag. A tag of "(" or a directory line stops the show on the tick
 * that meets it. In the collecting pass, RunCollectedShow then writes the gathered sCopyLog and
 * hands it to the viewer.
 */
#include "workbench/files/SlideShow.h"

#include "workbench/files/ShowLauncher.h"

namespace showlaunch {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kShown = QStringLiteral(".PIC.ICO.BMP.JPG.GIF.CUR.JPEG.MOV.AVI.PPS.PPT.SWF.IFO.MP4");
const QString kDirMark = QStringLiteral("* ");
} // namespace

void SlideShow::endShow(bool collecting)
{
    // endShow only marks the end with "(", so the next tick meets it and calls StopShow.
    tag = QStringLiteral("(");
    h.stopAnimation();
    bShowStop = false;
    if (collecting && !sCopyLog.isEmpty())
        RunCollectedShow();
}

void SlideShow::tick()
{
    // A tick that arrives while another is still stepping through queued lines returns at once.
    if (bBusy)
        return;
    // A timer under 60 ms with iActMode 0 marks the collecting pass, which then runs at 5 ms.
    const bool collecting = iActMode == 0 && interval < 60;
    if (collecting)
        interval = 5;
    bool queued = false;
    int line = 0;
    auto takeQueued = [&] {
        const qsizetype eol = sShowQueue.indexOf(kCrLf);
        const QString number = eol < 0 ? sShowQueue : sShowQueue.left(eol);
        sShowQueue = eol < 0 ? QString() : sShowQueue.mid(eol + 2);
        line = number.trimmed().toInt();
        h.setCurrentLine(line);
        queued = true;
    };
    if (!sShowQueue.isEmpty()) {
        bBusy = true;
        takeQueued();
    } else {
        line = h.currentLine();
    }
    for (;;) {
        if (bShowStop)
            tag = QStringLiteral("(");
        const QString text = h.lineText(line);
        if (text.contains(kDirMark) || tag == QLatin1String("(")) {
            // While queued numbers remain, a directory line in the queue is passed over instead of
            // ending the show.
            if (tag != QLatin1String("(") && sShowQueue.size() > 2) {
                takeQueued();
                continue;
            }
            StopShow();
            h.stopAnimation();
            bShowStop = false;
            if (collecting && !sCopyLog.isEmpty())
                RunCollectedShow();
            break;
        }
        // The last line is still shown, but the timer is disabled so no further step follows.
        if (line >= h.lineCount()) {
            enabled = false;
            h.stopAnimation();
            bShowStop = false;
        }
        QString filterWord;
        const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString ext = text.mid(dot + 1).toUpper();
            filterWord = tag.toUpper();
            // ext is searched in kShown as a substring; a "*" in the filter, or a filter equal to
            // the extension, lets any other file through as well.
            if (kShown.contains(ext) || filterWord.contains(QLatin1Char('*')) || filterWord == ext) {
                if (collecting) {
                    const QString path = h.pathOfLine(line);
                    if (path.size() > 1) {
                        // The first collected path is also passed to rememberClicked.
                        if (sCopyLog.isEmpty())
                            h.rememberClicked(path);
                        sCopyLog += path + kCrLf;
                    }
                } else {
                    h.openLine(line);
                }
            }
        } else {
            // A line without a "." makes its own text the filter for the search below.
            filterWord = text;
        }
        // The next line to show.
        int n = line;
        for (;;) {
            ++n;
            // With a queue, the next step comes from the queue, so the search stops at once; an
            // empty queue ends the show.
            if (queued) {
                if (!sShowQueue.isEmpty())
                    break;
                endShow(collecting);
                break;
            }
            if (n > h.lineCount()) {
                endShow(collecting);
                break;
            }
            QString candidate = h.lineText(n);
            if (candidate.contains(kDirMark))
                candidate = QLatin1Char('.') + filterWord;
            if (filterWord.isEmpty() || candidate.toUpper().contains(QLatin1Char('.') + filterWord)
                || filterWord.contains(QLatin1Char('*'))) {
                h.setCurrentLine(n);
                break;
            }
            if (bShowStop) {
                endShow(collecting);
                break;
            }
        }
        break;
    }
    bBusy = false;
}

void SlideShow::StopShow()
{
    // Stopping a second time does nothing; stopped is optional and is called only when it is set.
    if (!enabled)
        return;
    enabled = false;
    sShowQueue.clear();
    bBusy = false;
    h.stopAnimation();
    if (h.stopped)
        h.stopped();
}

void SlideShow::RunCollectedShow()
{
    h.stopAnimation();
    bShowStop = false;
    // Fewer than two characters means nothing was collected.
    if (sCopyLog.size() < 2)
        return;
    QString error;
    const QString file = WriteShowFile(h.programFolder, sShowName, sCopyLog, &error);
    // The log is cleared before the result is checked, so a failed write drops the collected
    // paths.
    sCopyLog.clear();
    if (file.isEmpty()) {
        h.message(QStringLiteral("The show file was not written: ") + error);
        return;
    }
    h.startViewer(PlayShowArgs(file, sShowSec));
}

} // namespace showlaunch
