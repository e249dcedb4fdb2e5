/*
 * Edits the show script in memory by inserting or replacing text at 1-based positions, while
 * keeping the player's ScriptPos and PageLinePos on the lines they referred to. InsertIntoScript
 * and ReplaceInScript do this position bookkeeping. The other functions pick a place (the title
 * point, the current page, the line after "$PATH:", the last "$MenuItem") and build a block of
 * script text to put there. Searches give 0-based indices, which are turned into 1-based positions
 * with +1, or with +3 for the line after a CR LF. A function that finds no place returns false or
 * "" and leaves the script unchanged.
 */
#include "viewer/authoring/ShowInsert.h"

#include "platform/ProgramFolder.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowText.h"

#include <QFileInfo>
#include <QSet>

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool pageLineCurrent(const ViewerState &s)
{
    // A page line has at least two characters and is not a "$" command.
    return s.CurLine.size() >= 2 && !s.CurLine.startsWith(QLatin1Char('$'));
}

// The current page's name from its last separator on ("\a.jpg"); "" without a separator.
QString pageTail(const QString &line)
{
    const int sep = LastSep(line);
    return sep > 0 ? line.mid(sep - 1) : QString();
}
} // namespace

void InsertIntoScript(ViewerState &s, int at, const QString &text)
{
    // Positions out of range are clamped, so an at of 0 inserts at the start and anything past the
    // end appends.
    at = qBound(1, at, int(s.ShowScript.size()) + 1);
    s.ShowScript.insert(at - 1, text);
    const int n = int(text.size());
    // A ScriptPos equal to at is left alone and so points at the inserted text, while a page line
    // starting there is pushed behind it. Example: with both at 10 and five characters inserted at
    // 10, ScriptPos stays 10 and PageLinePos becomes 15.
    if (s.PageLinePos >= at)
        s.PageLinePos += n;
    if (s.ScriptPos > at)
        s.ScriptPos += n;
    s.ScriptChanged = true;
}

void ReplaceInScript(ViewerState &s, int at, int len, const QString &text)
{
    s.ShowScript.replace(at - 1, len, text);
    const int delta = int(text.size()) - len;
    // Example: at 5, len 4 and a text of 10 characters give delta 6. A position of 9 moves to 15,
    // a position of 7 goes to 5, and a position of 5 or less stays. at must lie within the script,
    // since it is not clamped here.
    for (int *p : {&s.PageLinePos, &s.ScriptPos}) {
        if (*p >= at + len)
            *p += delta;
        else if (*p > at)
            *p = at;
    }
    s.ScriptChanged = true;
}

int TitleInsertPoint(const ViewerState &s)
{
    const int within = s.ScriptPos - 3;
    // Only the first ScriptPos - 3 characters are searched. The -1 that lastIndexOf gives for no
    // match becomes 0, which falls back to the page line.
    int t = within >= 2 ? int(s.ShowScript.left(within).lastIndexOf(QLatin1String("::"))) + 1 : 0;
    if (t == 0)
        t = s.PageLinePos;
    if (t <= 0)
        return 0;
    // A title that lies before the page line loses to it: a "::" at 21 with PageLinePos 30 gives
    // 30.
    return qMax(t, s.PageLinePos);
}

bool AddTitlePage(ViewerState &s, int kind)
{
    const int t = TitleInsertPoint(s);
    if (t <= 0)
        return false;
    if (kind == 0 || kind == 1) {
        QString block;
        if (kind == 0) {
            QString name = NamePart(s.CurLine);
            if (s.CurLine.isEmpty())
                name = QStringLiteral("Balloon.jpg");
            block = QStringLiteral("::Put title#here {$pic=\\") + name +
                    QStringLiteral("} $SET {$back=\\GreenStone.jpg} {$Color=default}");
        } else {
            block = QStringLiteral("$SET {$back=\\GreenStone.jpg} {$Color=default} {$Frame=def}") + kCrLf +
                    QStringLiteral("\\Text1.txt");
            // The text file is created only when the show folder is known and the file is missing,
            // so an existing text is never overwritten.
            if (!s.ShowFolder.isEmpty()) {
                const QString text1 = s.ShowFolder + QStringLiteral("\\text1.txt");
                if (!QFileInfo::exists(ProgramFolder::nativePath(text1)))
                    PutFileText(text1, QStringLiteral("Text..."));
            }
        }
        InsertIntoScript(s, t, block + kCrLf);
        s.AllPicCount = 0;
    }
    // Whatever the kind, the page state is cleared and ScriptPos is set to t, so the next tick
    // starts at the inserted block, or for kind 2 at the line already there.
    s.PageLinePos = 0;
    s.PendingRefBlock.clear();
    s.PendingRefSteps.clear();
    s.ScriptPos = t;
    return true;
}

bool CloneCurrentPage(ViewerState &s)
{
    // Without a current page line, the last page's picture is cloned instead.
    const QString source = s.CurLine.size() >= 2 ? s.CurLine : s.LastPagePicture;
    const QString tail = pageTail(source);
    if (tail.isEmpty())
        return false;
    // ScriptPos lies behind the current page, so the clone follows that page and ScriptPos stays
    // on the clone.
    InsertIntoScript(s, s.ScriptPos,
                     QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}") + kCrLf + tail + kCrLf);
    return true;
}

bool InsertScriptLine(ViewerState &s, const QString &text)
{
    // Unlike pageLineCurrent, this check also accepts a "$" line as the current one.
    if (s.CurLine.size() < 2)
        return false;
    InsertIntoScript(s, s.ScriptPos, text + kCrLf);
    return true;
}

bool AddFourFrameWindow(ViewerState &s)
{
    // Exactly four CR LFs mean four complete lines; the buffer is inserted as it is.
    if (s.FrameBuffer.count(kCrLf) != 4)
        return false;
    InsertIntoScript(s, s.ScriptPos, s.FrameBuffer);
    s.FrameBuffer.clear();
    s.PendingRefBlock.clear();
    s.PendingRefSteps.clear();
    return true;
}

bool AddCurtain(ViewerState &s, const QString &windowLines)
{
    const int path = int(s.ShowScript.indexOf(QLatin1String("$PATH:"), 0, Qt::CaseInsensitive));
    if (path < 0)
        return false;
    const int eol = int(s.ShowScript.indexOf(kCrLf, path));
    if (eol < 0)
        return false;
    const int at = eol + 3; // 1-based start of the next line
    // The search starts at the next line but finds a "$Curt" anywhere further on, and everything
    // from that line up to the "$Curt" is replaced. Example: a CR LF at index 12 gives at 15, and
    // a "$Curt" at index 40 gives a length of 26, covering 1-based 15 to 40.
    const int curt = int(s.ShowScript.indexOf(QLatin1String("$Curt"), at - 1, Qt::CaseInsensitive));
    if (curt < 0)
        InsertIntoScript(s, at, windowLines + QStringLiteral("$Curt Please input show parameters") + kCrLf);
    else
        ReplaceInScript(s, at, curt + 1 - at, windowLines);
    s.pic3.Tag = QStringLiteral("0");
    s.CurtainStarted = false;
    return true;
}

QString FreeMenuLabel(const QString &script)
{
    QSet<QString> taken;
    // Only labels directly after a CR LF count, so a label on the script's first line is not seen.
    // One leading blank is dropped and case is ignored, so "$LBL: MET1" takes met1.
    const QString mark = kCrLf + QStringLiteral("$LBL:");
    for (int at = int(script.indexOf(mark, 0, Qt::CaseInsensitive)); at >= 0;
         at = int(script.indexOf(mark, at + 1, Qt::CaseInsensitive))) {
        const int from = at + int(mark.size());
        const int eol = int(script.indexOf(kCrLf, from));
        if (eol < 0)
            break; // only labels on whole lines count
        QString label = script.mid(from, eol - from);
        if (label.startsWith(QLatin1Char(' ')))
            label.remove(0, 1);
        taken.insert(label.toLower());
    }
    // Example: the labels met1 and Met2 give met3. The loop ends because only a finite number of
    // labels are taken.
    for (int n = 1;; ++n) {
        const QString label = QStringLiteral("met") + QString::number(n);
        if (!taken.contains(label))
            return label;
    }
}

QString AddMenuItem(ViewerState &s, const QString &caption)
{
    // A menu item needs a current page line with a known position and a separator, plus a caption.
    if (!pageLineCurrent(s) || s.PageLinePos < 1 || !HasSep(s.CurLine) || caption.isEmpty())
        return QString();
    const QString label = FreeMenuLabel(s.ShowScript);
    const QString item = QStringLiteral("$MenuItem ") + pageTail(s.CurLine) + QLatin1Char(',') + label +
                         QLatin1Char(',') + caption;
    const QString labelLine = QStringLiteral("$LBL:") + label + kCrLf;
    // The new item goes after the last "$MenuItem" line, where eol + 3 is the 1-based start of the
    // next line, so items keep their order.
    const int last = int(s.ShowScript.lastIndexOf(kCrLf + QStringLiteral("$MenuItem"), -1, Qt::CaseInsensitive));
    if (last >= 0) {
        const int eol = int(s.ShowScript.indexOf(kCrLf, last + 2));
        if (eol < 0)
            return QString();
        InsertIntoScript(s, eol + 3, item + kCrLf);
        // The item is inserted first. If it lies at or before the page line, InsertIntoScript has
        // already moved PageLinePos, so the label still lands directly before the page line.
        InsertIntoScript(s, s.PageLinePos, labelLine);
        return item + kCrLf + labelLine;
    }
    // With no menu yet, a menu page holding this first item and a "$Menu" line goes before the
    // page, followed by the label.
    const QString block = QStringLiteral("$SET {$back=\\GreenMarble.jpg} {$Color=2} {$Frame=def}") + kCrLf + item +
                          kCrLf + QStringLiteral("$Menu") + kCrLf + labelLine;
    InsertIntoScript(s, s.PageLinePos, block);
    return block;
}

} // namespace viewer
