/*
 * Plays a slide-show script held as CR LF separated text in ShowScript, reading it line by line
 * from the 1-based ScriptPos. tmr_Timer resets the per-page state and then either shows a queued
 * pointer stage or calls runLines. runLines passes each line to handleLine: directives such as
 * "$SET" or "$ZOOM" change state and reading goes on, while page lines go through handlePage (or
 * handleExec) and end in display, which draws the page and rearms the timer. GotoPage, NextPage
 * and PreviousPage move ScriptPos and call tmr_Timer again. The state lives in ViewerState, and
 * each host callback is checked before use because it may be empty.
 */
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/Effects.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowText.h"

#include <QLoggingCategory>
#include <QTime>

Q_LOGGING_CATEGORY(lcPlayer, "nelgar.player")

using namespace vb;

namespace viewer {

namespace {
// Line separator of the script; a line is read only once this pair follows it.
const QString kCrLf = QStringLiteral("\r\n");

// Trims before converting, so " 12 " counts as numeric; on failure *value is set to 0, so callers
// can read it without checking.
bool isNumeric(const QString &text, double *value = nullptr)
{
    bool ok = false;
    const double v = Trim(text).toDouble(&ok);
    if (value)
        *value = ok ? v : 0;
    return ok;
}

// Callers pass the upper-cased line, so the word matches in any case and anywhere in the line, not
// only at its start.
bool has(const QString &upper, const char *word)
{
    return upper.contains(QLatin1String(word));
}

QString programFile(const QString &relative)
{
    return ProgramFolder::path() + QLatin1Char('/') + relative;
}

// A number of milliseconds from a script value: under 100 seconds, otherwise milliseconds.
int scriptMs(double v)
{
    // Example: 5 becomes 5000 ms, 99.5 becomes 99500 ms, and 250 stays 250 ms.
    const double ms = v >= 100 ? v : v * 1000;
    // Clamped so that CLng never gets a value beyond the int range.
    return ms > 2147483647.0 ? 2147483647 : forms::CLng(ms);
}
} // namespace

// Scratch state for one timer tick. It is filled while lines are read and used by display, and
// nothing in it survives into the next tick.
struct ShowPlayer::Tick {
    // Text of the page's placement group without its braces; display passes it to DrawPicture and
    // then clears it.
    QString pageOptions;
    // Text of a $MENUITEM line from its comma on, comma included; while it is set, the page is
    // added to MenuList instead of being shown.
    QString menuLabel;
    // Section name from the braces after a .txt path; it selects the "::topic" part of that file.
    QString topic;
    // Rest of the $CURT line, handed to editShowParameters when the curtain first shows.
    QString curtainArg;
    // BagetSpec as it was when the tick began; "$BACKGROUND CURR" and the end screen restore it.
    QString savedFrame;
    // The line exactly as read, before handlers rewrite CurLine; recoverMissingFile matches script
    // lines against it.
    QString rawLine;
    // 1-based position of the line's first character in ShowScript.
    int lineStart = 0;
    // Set by "=" in a page path or by "/Exit" in an $EXEC line.
    bool readText = false;
    // The line came from $EXEC, so handlePage hands it to handleExec.
    bool execMode = false;
    // Set for "$EXEC NELGAR": the page is opened in a new viewer instead of being run.
    bool viewerExec = false;
    // Set when DrawPicture hands back QChar(5); the next page line is then taken without loading
    // or fading a picture.
    bool skipLoading = false;
    int restarts = 0; // times reading went back to the start within this tick without a page shown
};

// Each firing of the show timer runs tmr_Timer.
ShowPlayer::ShowPlayer(ViewerState &state, Renderer &renderer, PlayerHost host, QObject *parent)
    : QObject(parent), s(state), m_renderer(&renderer), m_host(std::move(host))
{
    connect(&s.tmr, &forms::FormTimer::Timer, this, &ShowPlayer::tmr_Timer);
}

double ShowPlayer::TimeOfDaySeconds()
{
    // Seconds since midnight with a millisecond fraction, e.g. 10:00:00.250 gives 36000.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// Host callbacks may be empty, and the call is then dropped.
void ShowPlayer::pointer(int p)
{
    if (m_host.setMousePointer)
        m_host.setMousePointer(p);
}

void ShowPlayer::focusPic()
{
    if (m_host.focusPic)
        m_host.focusPic();
}

// Stops both show timers. The magnifier timer is stopped too, but only while its tag is -100, the
// value $LUP sets before its points are loaded; later tags such as -103 leave it running.
void ShowPlayer::PauseShow()
{
    s.tmr.setEnabled(false);
    s.tmr2.setEnabled(false);
    if (Val(s.tmr1.Tag()) == -100) {
        s.tmr1.setTag(QStringLiteral("0"));
        s.tmr1.setEnabled(false);
        s.pic5.Visible = false;
        s.mnuLupa1.Checked = false;
    }
}

// Folder of ShowFile without its final separator, e.g. "C:/show/a.q7m" gives "C:/show"; a name
// with no separator gives an empty string.
QString ShowPlayer::GetShowFolder() const
{
    const int sep = LastSep(s.ShowFile);
    return sep > 0 ? s.ShowFile.left(sep - 1) : QString();
}

void ShowPlayer::SetShowFolder(const QString &pathIn)
{
    QString path = Trim(pathIn);
    // A relative path is joined to the show file's folder; a path that starts with a separator
    // gets no extra "/".
    if (!IsAbsolutePath(path))
        path = GetShowFolder() + (FirstSep(path) == 1 ? QString() : QStringLiteral("/")) + path;
    // Trailing separators are dropped, but a lone "/" or "\" is kept.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
        path.chop(1);
    s.ShowFolder = path;
    // Also stored in the global, so code outside the player reads the same folder.
    ModBas::GlobalShowFolder = path;
}

void ShowPlayer::ShowPointersOnce()
{
    // Draws the pointer block queued by a page once; AnimatePointers is true only for this draw.
    s.RefBlock = s.PendingRefBlock;
    s.PendingRefBlock.clear();
    s.AnimatePointers = true;
    rend().ShowPointers(0);
    s.AnimatePointers = false;
}

void ShowPlayer::NextRefStage()
{
    // PendingRefSteps holds the later stages as "{stage+stage+…}". With no "+" left, the whole
    // remainder is the last stage and the interval goes back to ShowInterval. Otherwise the first
    // stage becomes RefBlock and the rest stays queued, e.g. "{a,3+b}" gives RefBlock "{a,3}" and
    // leaves "{b}".
    const int plus = InStr(s.PendingRefSteps, QStringLiteral("+"));
    if (plus == 0) {
        s.RefBlock = s.PendingRefSteps;
        s.PendingRefSteps.clear();
        if (s.ShowInterval != s.tmr.Interval())
            s.tmr.setInterval(s.ShowInterval);
    } else {
        s.RefBlock = Trim(s.PendingRefSteps.left(plus - 1)) + QLatin1Char('}');
        s.PendingRefSteps = QLatin1Char('{') + s.PendingRefSteps.mid(plus);
    }
    // A number after a comma sets the delay before the next stage. Below 20 it is seconds (3 gives
    // 3000 ms), from 20 to 99 it is also seconds (25 gives 25000 ms), and from 100 on it is
    // milliseconds (150 gives 150 ms). Values below 1 keep the current interval. "{a,3}" leaves
    // RefBlock "{a}".
    const int comma = InStr(s.RefBlock, QStringLiteral(","));
    if (comma > 0) {
        const QString d = s.RefBlock.mid(comma).remove(QLatin1Char('}'));
        s.RefBlock = Trim(s.RefBlock.left(comma - 1)) + QLatin1Char('}');
        double v = 0;
        if (isNumeric(d, &v) && v >= 1)
            s.tmr.setInterval(v < 20 ? scriptMs(v * 1000) : scriptMs(v));
    }
    s.AnimatePointers = true;
    rend().ShowPointers(0);
    s.AnimatePointers = false;
}

void ShowPlayer::tmr_Timer()
{
    // Default end text; a $FIN line read during this tick replaces it.
    m_endMessage = QStringLiteral("Show finished.");
    m_endShown = false;
    // The timers stay off while lines are read; the paths that keep the show going turn the show
    // timer back on themselves.
    PauseShow();
    s.PointerZoom = 1.0;
    s.SelPointerNo = 0;
    s.tmr.setTag(QStringLiteral("0"));
    if (Val(s.tmr1.Tag()) <= -103)
        s.pic5.Visible = false;
    s.ScrollFlag = false;
    s.ScrollFactor = 1.0;
    s.PointerEditPos = 0;
    s.PictureOff = false;
    Tick t;
    // Kept before BagetSpec is cleared below, for "$BACKGROUND CURR" and the end screen.
    t.savedFrame = s.BagetSpec;
    // An interval set by a stage or by $DELAY lasts one tick, unless further stages are still
    // queued.
    if (s.PendingRefSteps.size() < 3 && s.ShowInterval != s.tmr.Interval())
        s.tmr.setInterval(s.ShowInterval);
    // These modes show no pointer stages, so any left queued by the last page are dropped.
    if (s.StripMode || s.ThumbMode || s.KeepOptions) {
        s.PendingRefBlock.clear();
        s.PendingRefSteps.clear();
    }
    // A queued pointer block or a further stage is shown in place of the next page, and the script
    // position does not move.
    if (!s.PendingRefBlock.isEmpty()) {
        ShowPointersOnce();
        s.tmr.setEnabled(true);
        return;
    }
    if (s.PendingRefSteps.size() >= 3) {
        NextRefStage();
        s.tmr.setEnabled(true);
        return;
    }
    s.PassedTitleLines.clear();
    s.BagetSpec.clear();
    s.RefBlock.clear();
    s.PendingRefSteps.clear();
    s.LupPoints.clear();
    // A target that GotoPage marked with a leading QChar(1) survives into this tick without the
    // mark. An $HREF read during the last tick is cleared, so it applies only to the page it
    // preceded.
    s.HrefTarget = s.HrefTarget.startsWith(QChar(1)) ? s.HrefTarget.mid(1) : QString();
    runLines(t);
}

void ShowPlayer::runLines(Tick &t)
{
    // Reads one line per pass. Next goes on to the following line, End stops the tick, and Display
    // shows a page.
    for (;;) {
        t.readText = false;
        t.execMode = false;
        t.viewerExec = false;
        t.topic.clear();
        Step step = Step::Next;
        try {
            // remaining counts the characters from ScriptPos to the end; below 2, no CR LF can
            // follow.
            const int remaining = int(s.ShowScript.size()) - s.ScriptPos + 1;
            const int eol = remaining < 2 ? 0 : InStr(s.ScriptPos, s.ShowScript, kCrLf);
            // Text after the last CR LF is never executed; it ends the script like the end of the text.
            if (eol == 0) {
                if (endOfScript(t))
                    continue;
                return;
            }
            // Example: with "a.jpg\r\nb.jpg\r\n" and ScriptPos 1, eol is 6, CurLine becomes
            // "a.jpg" and ScriptPos becomes 8.
            s.CurLine = s.ShowScript.mid(s.ScriptPos - 1, eol - s.ScriptPos);
            t.rawLine = s.CurLine;
            t.lineStart = s.ScriptPos;
            s.ScriptPos = eol + 2;
            step = handleLine(t);
        } catch (const ShowError &e) {
            // A failing line is still displayed (Display), with the picture emptied for a missing
            // file, unless removing it left nothing to read.
            qCInfo(lcPlayer) << "line failed:" << t.rawLine << e.code << e.what;
            recoverMissingFile(t, e.code);
            // Nothing left after a missing last page: the show ends as at the end of the script, not stopped.
            if (int(s.ShowScript.size()) - s.ScriptPos + 1 <= 0)
                continue;
            step = Step::Display;
        }
        if (step == Step::Next)
            continue;
        if (step == Step::End)
            return;
        // A shown page resets the restart guard used by endOfScript.
        t.restarts = 0;
        // display returns true only when reading must go on within this tick.
        if (!display(t))
            return;
    }
}

void ShowPlayer::recoverMissingFile(Tick &t, int errorCode)
{
    // The broken line leaves the script in memory; the position moves back by what was removed before it, so
    // that the page after it still follows.
    t.pageOptions.clear();
    pointer(3);
    // Only a missing file (53) removes the line; other errors, such as an unreadable picture
    // (481), leave the script as it is.
    if (errorCode != 53 || s.CurLine.size() <= 1 || t.rawLine.isEmpty())
        return;
    s.ImgPicture = QImage(); // the missing page has no picture; the last page's must not stand in for it
    QString kept;
    kept.reserve(s.ShowScript.size());
    // Every line equal to the raw line is dropped, not only the one just read. Example: with
    // "a.jpg\r\n" at 1, "x.jpg\r\n" at 8 and ScriptPos 15 after reading x.jpg, removedBefore is 7
    // and ScriptPos becomes 8, the start of the line that followed.
    int pos = 1, removedBefore = 0, removed = 0;
    const int n = int(s.ShowScript.size());
    while (pos <= n) {
        const int eol = InStr(pos, s.ShowScript, kCrLf);
        const int end = eol == 0 ? n + 1 : eol + 2;
        const QStringView line = QStringView(s.ShowScript).mid(pos - 1, (eol == 0 ? n + 1 : eol) - pos);
        // A last line without CR LF is never matched, just as runLines never reads it.
        if (eol > 0 && line == t.rawLine) {
            ++removed;
            if (pos < s.ScriptPos)
                removedBefore += end - pos;
        } else {
            kept += QStringView(s.ShowScript).mid(pos - 1, end - pos);
        }
        pos = end;
    }
    if (removed == 0)
        return;
    s.ShowScript = kept;
    s.ScriptPos -= removedBefore;
    // LeftOutLines lists the page lines removed this way.
    s.LeftOutLines << t.rawLine;
}

ShowPlayer::Step ShowPlayer::handleLine(Tick &t)
{
    // L aliases CurLine; handlers rewrite it in place, and handlePage reads the result.
    QString &L = s.CurLine;
    // U is the upper-case copy used for matching. It must be recomputed after L is rewritten, as
    // the $FRAME, $MENUITEM and $EXEC branches do.
    QString U = L.toUpper();

    // A directive word anywhere in the line selects its branch, and the first matching branch
    // wins, so the order of these checks matters.
    if (has(U, "$LBL:") || has(U, "$REM "))
        return Step::Next;
    if (has(U, "$THEME ")) {
        // The theme list is taken from a $THEME line only while ThemeList is empty or just a CR
        // LF.
        if (ModBas::ThemeList.size() > 2)
            return Step::Next;
        // Example: "$THEME a;b" gives "All pictures\r\na\r\nb\r\n"; empty entries such as "a;;b"
        // collapse.
        QString list = kCrLf + Trim(L.mid(7)) + QLatin1Char(';');
        list.replace(QLatin1Char(';'), kCrLf);
        while (list.contains(kCrLf + kCrLf))
            list.replace(kCrLf + kCrLf, kCrLf);
        ModBas::ThemeList = QStringLiteral("All pictures") + list;
        return Step::Next;
    }
    if (has(U, "$BACKGROUND ")) {
        // The argument starts after the 11 characters of "$BACKGROUND".
        const QString arg = Trim(L.mid(11));
        const QString argU = arg.toUpper();
        bool backgroundStep = false;
        // CURR brings back the frame that was in force when the tick began, if it has the
        // 3-character form.
        if (argU.startsWith(QLatin1String("CURR"))) {
            if (t.savedFrame.size() == 3)
                s.BagetSpec = t.savedFrame;
            backgroundStep = true;
        } else if (arg.startsWith(QLatin1Char('\\'))) {
            const int paren = InStr(arg, QStringLiteral("("));
            if (paren > 0) {
                s.LastBackSpec = Trim(arg.mid(paren - 1)).replace(QLatin1Char(','), QLatin1Char('|')) + QChar(1) +
                                 s.ShowFolder + Trim(arg.left(paren - 1));
            } else if (arg.contains(QLatin1String("\\BackGrnd\\"), Qt::CaseInsensitive)) {
                s.LastBackSpec = ProgramFolder::path() + arg;
            } else {
                return Step::Next;
            }
            backgroundStep = true;
        } else if (arg.contains(QLatin1String("!\\!")) || arg.startsWith(QLatin1Char('('))) {
            // Specs containing "!\!" or starting with "(" are passed on unchanged.
            s.LastBackSpec = arg;
            backgroundStep = true;
        } else {
            double v = 0;
            // A number is ignored in strip, thumbnail and kept-option modes, and while
            // ParamsOverride is set.
            if (s.StripMode || s.ParamsOverride || s.ThumbMode || s.KeepOptions || !isNumeric(arg, &v))
                return Step::Next;
            s.mnuRSR.Checked = false;
            // Numbers up to 200 pick a background through mnuRSR_Click, with the rounded number in
            // the menu tag; larger numbers are passed on as a spec.
            if (v < 201) {
                s.mnuRSR.Tag = QString::number(forms::CLng(v));
                mnuRSR_Click(s);
                return Step::Next;
            }
            s.LastBackSpec = arg;
            backgroundStep = true;
        }
        // The other accepted forms end here: GetBackgroundSpec(s, 13) runs with LastBackSpec set,
        // the frame is cleared and BackSpec becomes "C".
        if (backgroundStep) {
            GetBackgroundSpec(s, 13);
            s.BagetSpec.clear();
            s.BackSpec = QStringLiteral("C");
            s.mnuRSR.Checked = true;
            s.RandomBackSpec = s.BackSpec;
        }
        return Step::Next;
    }
    // Ignored while playing; GotoPage's scan is where $FONT lines are applied.
    if (has(U, "$FONT "))
        return Step::Next;
    if (has(U, "$FIN ")) {
        // A text shorter than 3 characters, counted with the space after "$FIN", keeps the default
        // end message; a "#" in the text starts a new line on the end screen.
        const QString text = L.mid(5);
        if (text.size() >= 3)
            m_endMessage = Trim(text);
        return Step::Next;
    }
    if (has(U, "$LUP")) {
        if (s.StripMode || s.ThumbMode || s.KeepOptions)
            return Step::Next;
        // Needs "{zoom,size}", with both braces at position 3 or later and "{" before "}".
        const int close = InStr(L, QStringLiteral("}"));
        const int open = InStr(L, QStringLiteral("{"));
        if (close < 3 || open < 3 || open > close)
            return Step::Next;
        if (m_host.lupaMenu)
            m_host.lupaMenu();
        const QString inner = L.mid(open, close - open - 1);
        const int comma = InStr(inner, QStringLiteral(","));
        // A group without a comma after its first character ends the tick after lupaMenu has
        // already run.
        if (comma < 2)
            return Step::End;
        // Missing or tiny values fall back to a zoom of 1.5 and a size of 1.35.
        s.MagnifierZoom = Val(inner.left(comma - 1));
        if (s.MagnifierZoom < 0.01)
            s.MagnifierZoom = 1.5;
        s.MagSize = Val(inner.mid(comma));
        if (s.MagSize < 0.01)
            s.MagSize = 1.35;
        // Tag -100 marks the setup while key 107 is sent; tag -103 then starts the magnifier on
        // the collected points.
        s.tmr1.setTag(QStringLiteral("-100"));
        s.ZoomX = 0;
        s.ZoomY = 0;
        if (m_host.keyDown)
            m_host.keyDown(107, 1);
        // The points follow the closing brace; doubled commas collapse and a trailing comma is
        // added, e.g. "{2,1.2} 10,,20" gives "10,20,".
        QString points = Trim(L.mid(close)) + QLatin1Char(',');
        while (points.contains(QLatin1String(",,")))
            points.replace(QLatin1String(",,"), QLatin1String(","));
        s.LupPoints = points;
        s.tmr1.setTag(QStringLiteral("-103"));
        s.tmr1.Tick();
        return Step::End;
    }
    if (has(U, "$FADE ")) {
        if (s.StripMode || s.ParamsOverride || s.ThumbMode || s.KeepOptions)
            return Step::Next;
        double v = 0;
        // The number after "$FADE" becomes the fade tag, rounded.
        if (!isNumeric(L.mid(5), &v))
            return Step::Next;
        s.mnuFade.Checked = true;
        s.mnuFade.Tag = QString::number(forms::CLng(v));
        return Step::Next;
    }
    if (has(U, "$REF ")) {
        if (s.StripMode)
            return Step::Next;
        const int open = InStr(L, QStringLiteral("{"));
        if (open == 0)
            return Step::Next;
        // RefBlock takes everything from the first "{". A "+" splits later stages off into
        // PendingRefSteps in the same way as NextRefStage, e.g. "{a+b}" keeps "{a}" and queues
        // "{b}".
        s.RefBlock = Trim(L.mid(open - 1));
        s.PointerZoom = 1.0;
        const int plus = InStr(s.RefBlock, QStringLiteral("+"));
        if (plus > 0) {
            s.PendingRefSteps = QLatin1Char('{') + s.RefBlock.mid(plus);
            s.RefBlock = Trim(s.RefBlock.left(plus - 1)) + QLatin1Char('}');
        }
        return Step::Next;
    }
    // $TIMER and $DELAY share this code; both keywords with their space are 7 characters. The
    // value goes through scriptMs (5 gives 5000 ms). Only $TIMER, whose second character is "T",
    // also sets ShowInterval, so a $DELAY holds for one page until tmr_Timer restores
    // ShowInterval.
    auto timing = [&]() {
        if (s.StripMode)
            return;
        double v = 0;
        if (!isNumeric(L.mid(7), &v) || v < 1)
            return;
        s.tmr.setInterval(scriptMs(v));
        if (L.size() > 1 && L.at(1).toUpper() == QLatin1Char('T'))
            s.ShowInterval = s.tmr.Interval();
    };
    if (has(U, "$TIMER ")) {
        timing();
        return Step::Next;
    }
    // $FRAME is matched only at the line start; the rest of the line is then handled like a page
    // line by the code below.
    if (U.startsWith(QLatin1String("$FRAME"))) {
        if (s.StripMode)
            return Step::Next;
        L = Trim(L.mid(6));
        // A relative frame missing from the show folder is looked for in the program's BackGrnd
        // folder (name without its first character). Failing that, it is looked for in a BackGrnd
        // folder beside the show, keeping any "{…}" options.
        if (IsRelativeLine(L)) {
            const int brace = InStr(L, QStringLiteral("{"));
            const QString name = Trim(brace > 0 ? L.left(brace - 1) : L);
            if (!FileExists(s.ShowFolder + name)) {
                const QString inProgram = programFile(QStringLiteral("BackGrnd/")) + name.mid(1);
                L.replace(name, inProgram);
                if (!FileExists(inProgram))
                    L = GetShowFolder() + QStringLiteral("/BackGrnd") + name +
                        (brace > 0 ? QStringLiteral(" ") + Trim(L.mid(InStr(L, QStringLiteral("{")) - 1))
                                   : QString());
            }
        }
        U = L.toUpper();
    }
    if (U.startsWith(QLatin1String("$CURT"))) {
        s.FrameTools.Visible = false;
        s.pic5.Visible = false;
        t.pageOptions.clear();
        // The curtain shows only once, while pic3.Tag is still 0; the tag is set to 1 right after.
        if (Val(s.pic3.Tag) != 0 || s.StripMode)
            return Step::Next;
        s.pic3.Tag = QStringLiteral("1");
        t.curtainArg = Trim(L.mid(5));
        if (m_host.layoutCurtain)
            m_host.layoutCurtain();
        s.pic3.Visible = true;
        if (m_host.doEvents)
            m_host.doEvents();
        // Clearing L leaves nothing for later code to treat as a page.
        L.clear();
        return Step::Next;
    }
    if (U.startsWith(QLatin1String("$GOTO "))) {
        // GotoPage moves ScriptPos and runs tmr_Timer itself, so this tick reads no further.
        GotoPage(0, Trim(L.mid(6)));
        return Step::End;
    }
    if (U.startsWith(QLatin1String("$HREF "))) {
        // Ignored in strip and thumbnail modes; the target lasts until the next tick clears it.
        s.HrefTarget = (s.StripMode || s.ThumbMode) ? QString() : Trim(L.mid(6));
        return Step::Next;
    }
    if (has(U, "$MENUITEM ")) {
        if (s.StripMode)
            return Step::Next;
        ++s.MenuItemCount;
        // On the first item of a menu, MenuReturnPos becomes the start of the nearest "$SET" line,
        // searched back from just past this line. An "$EXEC … /Exit" later returns there.
        if (s.MenuReturnPos == 0 && s.MenuItemCount == 1) {
            const int p = InStrRev(s.ShowScript, kCrLf + QStringLiteral("$SET "),
                                   qMin(int(s.ShowScript.size()), s.ScriptPos + 6), vbTextCompare);
            if (p > 0 && p <= s.ScriptPos)
                s.MenuReturnPos = p + 2;
        }
        // The text after "$MENUITEM" goes on as a page line, and from its first comma on it is
        // kept as the label, e.g. "$MENUITEM a.jpg,Sea" gives page "a.jpg" and label ",Sea".
        L = Trim(L.mid(9));
        const int comma = InStr(L, QStringLiteral(","));
        if (comma > 0) {
            t.menuLabel = L.mid(comma - 1);
            L = L.left(comma - 1);
        }
        // Thumbnail mode builds no menu.
        if (s.ThumbMode) {
            t.menuLabel.clear();
            s.MenuItemCount = 0;
            s.MenuReturnPos = 0;
        }
        U = L.toUpper();
    }
    // $MENU must be the whole line. CurLine becomes the collected "path,label" lines, DrawPicture
    // draws them with empty options, and MenuList is emptied for the next menu.
    if (Trim(U) == QLatin1String("$MENU")) {
        if (s.StripMode || s.ThumbMode)
            return Step::Next;
        s.FrameTools.Visible = false;
        s.pic5.Visible = false;
        L = s.MenuList;
        s.MenuList.clear();
        if (s.ScreenSaverMode) {
            // The menu is passed over; the pages after it are shown, not collected as its items.
            s.MenuItemCount = 0;
            t.menuLabel.clear();
            return Step::Next;
        }
        pointer(0);
        QString none;
        rend().DrawPicture(none);
        return Step::End;
    }
    if (has(U, "$DELAY ")) {
        timing();
        return Step::Next;
    }
    if (has(U, "$SCROLL ")) {
        if (s.StripMode || s.ThumbMode)
            return Step::Next;
        // The letter sets the start position and the direction code passed to MovePicture. L and U
        // place the picture so its right or bottom side meets the box, while D and any other
        // letter set PicTop or PicLeft to 0. The tick ends here; ScrollFinished continues the
        // show.
        const QString arg = Trim(L.mid(7)).toUpper();
        const QChar letter = arg.isEmpty() ? QChar() : arg.at(0);
        if (letter == QLatin1Char('L')) {
            s.PicLeft = s.PicBoxWidth - s.PicWidth;
            rend().MovePicture(2);
        } else if (letter == QLatin1Char('U')) {
            s.PicTop = s.PicBoxHeight - s.PicHeight;
            rend().MovePicture(4);
        } else if (letter == QLatin1Char('D')) {
            s.PicTop = 0;
            rend().MovePicture(3);
        } else {
            s.PicLeft = 0;
            rend().MovePicture(1);
        }
        focusPic();
        const int comma = InStr(L, QStringLiteral(","));
        if (comma > 0 && comma < L.size())
            s.ScrollFactor = Val(L.mid(comma));
        s.ScrollFlag = true;
        return Step::End;
    }
    if (has(U, "$ZOOM ")) {
        // ZoomPageOptions is cleared for every $ZOOM, even one that is skipped.
        s.ZoomPageOptions.clear();
        if (s.StripMode || s.ThumbMode)
            return Step::Next;
        s.ZoomX = 0;
        pointer(3);
        bool afterZoom = false;
        // afterZoom is true when the line just before this one also starts with "$ZOOM ".
        if (t.lineStart > 2) {
            const int prevEnd = t.lineStart - 2;
            const int prevCrLf = prevEnd > 1 ? InStrRev(s.ShowScript, kCrLf, prevEnd - 1) : 0;
            const int prevStart = prevCrLf > 0 ? prevCrLf + 2 : 1;
            afterZoom = s.ShowScript.mid(prevStart - 1, 6).toUpper() == QLatin1String("$ZOOM ");
        }
        // At a $ZOOM not preceded by another, the picture's place and size are saved if
        // ZoomSaveLeft is 0; otherwise the saved ones are put back, so the zoom starts from the
        // unzoomed picture. Every line that gets past the code below resets ZoomSaveLeft to 0, and
        // so does the end of the script.
        if (!afterZoom) {
            if (s.ZoomSaveLeft == 0) {
                s.ZoomSaveLeft = s.PicLeft;
                s.ZoomSaveTop = s.PicTop;
                s.ZoomSaveW = s.PicWidth;
                s.ZoomSaveH = s.PicHeight;
            } else {
                s.PicLeft = s.ZoomSaveLeft;
                s.PicTop = s.ZoomSaveTop;
                s.PicWidth = s.ZoomSaveW;
                s.PicHeight = s.ZoomSaveH;
            }
        }
        // Options in "{…}" go to ZoomPageOptions without their braces.
        const int brace = InStr(L, QStringLiteral("{"));
        if (brace > 0) {
            s.ZoomPageOptions = Trim(L.mid(brace)).remove(QLatin1Char('}'));
            L = Trim(L.left(brace - 1));
        }
        // Both coordinates are fractions of PicBoxHeight: "$ZOOM 0.5,0.25" with a box 6000 high
        // gives ZoomX 3000 and ZoomY 1500. Without a comma, ZoomX stays 0.
        const int comma = InStr(L, QStringLiteral(","));
        if (comma > 0) {
            s.ZoomY = Val(L.mid(comma)) * s.PicBoxHeight;
            s.ZoomX = Val(L.mid(6, comma - 7)) * s.PicBoxHeight;
        }
        // A zoom holds for at least 5000 ms, or 7000 ms when ShowInterval is 3000 or more; when
        // the next line is another $ZOOM, the show moves on after 1000 ms.
        if (s.tmr.Interval() < 7000)
            s.tmr.setInterval(s.ShowInterval < 3000 ? 5000 : 7000);
        if (s.ShowScript.mid(s.ScriptPos - 1, 5).toUpper() == QLatin1String("$ZOOM"))
            s.tmr.setInterval(1000);
        if (m_host.autoZoom)
            m_host.autoZoom();
        focusPic();
        s.tmr.setEnabled(true);
        return Step::End;
    }
    // Reached by every line not handled above, and marks the zoom geometry as not saved.
    s.ZoomSaveLeft = 0;
    if (has(U, "$EXEC ")) {
        if (s.StripMode || s.ThumbMode || s.ScreenSaverMode)
            return Step::Next;
        // "NELGAR <page>" becomes a path in the show's folder with leading separators dropped,
        // e.g. "$EXEC NELGAR \b.q7m" gives "<show folder>/b.q7m".
        L = Trim(L.mid(6));
        if (L.left(7).toUpper() == QLatin1String("NELGAR ")) {
            t.viewerExec = true;
            QString page = Trim(L.mid(7));
            while (page.startsWith(QLatin1Char('\\')) || page.startsWith(QLatin1Char('/')))
                page.remove(0, 1);
            L = GetShowFolder() + QLatin1Char('/') + page;
        }
        t.execMode = true;
        U = L.toUpper();
    }
    if (has(U, "$PATH:")) {
        // Takes the text after "$PATH:" wherever the marker stands in the line.
        SetShowFolder(L.mid(InStr(U, QStringLiteral("$PATH:")) + 5));
        return Step::Next;
    }
    // A relative path is joined to ShowFolder before it is handled as a page.
    if (IsRelativeLine(L)) {
        // The read-text mark "=" belongs to the path; the options keep theirs ("$back=").
        int brace = InStr(L, QStringLiteral("{"));
        QString pathPart = brace > 0 ? L.left(brace - 1) : L;
        if (pathPart.contains(QLatin1Char('='))) {
            t.readText = true;
            pathPart.remove(QLatin1Char('='));
            L = pathPart + (brace > 0 ? L.mid(brace - 1) : QString());
            brace = InStr(L, QStringLiteral("{"));
        }
        const QString name = Trim(brace > 0 ? L.left(brace - 1) : L);
        const QString showFile = QString(s.ShowFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // For the clipboard show, a missing picture is replaced by the program's blue.jpg.
        if (showFile.contains(QLatin1String("/UpDate/ClipBoard.q7m"), Qt::CaseInsensitive) &&
            !FileExists(s.ShowFolder + name)) {
            L = programFile(QStringLiteral("BackGrnd/blue.jpg"));
            s.FolderAsked = 1;
        } else {
            // Until FolderAsked is reset (by a "::" page or GotoPage), the first missing file
            // other than Empty.txt asks for its folder. A chosen folder becomes the show folder
            // for this line and the lines after it.
            if (s.FolderAsked == 0 && !FileExists(s.ShowFolder + name) &&
                !name.contains(QLatin1String("Empty.txt"), Qt::CaseInsensitive)) {
                const QString folder = AskFolderOfFile(s.ShowFolder + name);
                if (!folder.isEmpty()) {
                    s.ShowFolder = folder;
                    ModBas::GlobalShowFolder = folder;
                }
            }
            s.FolderAsked = 1;
            L = s.ShowFolder + L;
        }
        return handlePage(t);
    }
    // A "::" line is a text-only page: its text becomes the comment and no picture is loaded.
    // Under a theme filter it is skipped.
    if (!t.execMode && L.startsWith(QLatin1String("::"))) {
        if (s.ThemeFilter.size() > 1)
            return Step::Next;
        s.PictComment = L.mid(2);
        L.clear();
        s.img.Tag.clear();
        s.FolderAsked = 0;
        s.LastSetPos = 0;
        s.PageLinePos = 0;
        return Step::Display;
    }
    // LastSetPos lets GotoPage restart a page from its $SET line.
    if (!t.execMode && U.startsWith(QLatin1String("$SET"))) {
        ParseShowOptions(s, L);
        s.LastSetPos = t.lineStart;
        return Step::Next;
    }
    return handlePage(t);
}

ShowPlayer::Step ShowPlayer::handlePage(Tick &t)
{
    QString &L = s.CurLine;
    if (t.execMode)
        return handleExec(t);

    // A path ending in "}" that contains ".txt" is a text page with a topic: "notes.txt {Sea}"
    // gives path "notes.txt" and topic "Sea". The topic is dropped in strip, thumbnail and
    // kept-option modes.
    bool textWithTopic = false;
    if (L.endsWith(QLatin1Char('}'))) {
        const int p = InStrRev(L, QStringLiteral(".txt"), -1, vbTextCompare);
        if (p >= 2) {
            textWithTopic = true;
            t.topic = Trim(L.mid(p + 3).remove(QLatin1Char('{')).remove(QLatin1Char('}')));
            if (s.StripMode || s.ThumbMode || s.KeepOptions)
                t.topic.clear();
            L = L.left(p + 3);
        }
    }
    // .TXT and .DOC pages are documents; the other listed extensions are handled as movie pages.
    static const QString kKinds = QStringLiteral(".MOV.AVI.TXT.PPS.DOC.PPT.SWF.HTM");
    const QString ext = L.right(4).toUpper();
    const bool kindListed = L.size() >= 4 && kKinds.contains(ext);
    const bool isDoc = textWithTopic || (kindListed && (ext == QLatin1String(".TXT") || ext == QLatin1String(".DOC")));
    const bool isMovie = !isDoc && kindListed;

    // Document and movie pages show their comment text with an icon instead of loading the file as
    // a picture; CR LF in the text becomes "#".
    if (isDoc || isMovie) {
        ReadPictComment();
        s.PictComment.replace(kCrLf, QStringLiteral("#"));
        if (isMovie) {
            if (s.PictComment.size() < 2)
                s.PictComment = QStringLiteral("DblClick Picture to show Movie");
            // Existing "$pic=" keys are renamed to "$p=" before the icon's own "{$pic=…}" group is
            // appended.
            s.PictComment.replace(QStringLiteral("$pic="), QStringLiteral("$p="), Qt::CaseInsensitive);
            s.PictComment += QStringLiteral(" {$pic=") + programFile(QStringLiteral("BackGrnd/")) + s.MovieIcon +
                             QLatin1Char('}');
            // The icon name switches between its "1" and "2" forms on each movie page.
            if (s.MovieIcon.contains(QLatin1Char('1')))
                s.MovieIcon.replace(QLatin1Char('1'), QLatin1Char('2'));
            else
                s.MovieIcon.replace(QLatin1Char('2'), QLatin1Char('1'));
        } else {
            const bool isTxt = L.right(4).toUpper() == QLatin1String(".TXT");
            // A .txt page without a comment takes the file's text. With a topic, only the part
            // between the "::topic" line and the next "::" is kept, e.g. "::Sea\r\nwaves\r\n::Sky"
            // with topic "Sea" gives "waves\r\n".
            if (s.PictComment.size() < 2 && isTxt) {
                s.PictComment = GetFileText(L);
                if (!t.topic.isEmpty()) {
                    const QString head = QStringLiteral("::") + t.topic + kCrLf;
                    const int at = InStr(s.PictComment, head);
                    if (at > 0) {
                        QString text = s.PictComment.mid(at - 1 + head.size());
                        const int next = InStr(text, QStringLiteral("::"));
                        if (next > 0)
                            text = text.left(next - 1);
                        s.PictComment = text;
                    }
                    // Unless the show started at a label, a topic page goes to editTopicText with
                    // its text and background, and reading goes on with the next line instead of
                    // displaying the page.
                    if (!s.StartedAtLabel && m_host.editTopicText) {
                        m_host.editTopicText(s.PictComment, s.BackSpec);
                        return Step::Next;
                    }
                }
            }
            s.PictComment.replace(kCrLf, QStringLiteral("#"));
            if (s.PictComment.size() < 2)
                s.PictComment = QStringLiteral("DblClick Picture to read the text.");
            // A "=" in the path replaces any comment with the whole text of the file.
            if (t.readText && FileExists(L))
                s.PictComment = GetFileText(L).replace(kCrLf, QStringLiteral("#"));
            s.PictComment.replace(QStringLiteral("$pic="), QStringLiteral("$p="), Qt::CaseInsensitive);
            s.PictComment += QStringLiteral(" {$pic=") + programFile(QStringLiteral("BackGrnd/Book.bmp")) +
                             QLatin1Char('}');
        }
        // The text colour and background are appended as option groups for the drawing.
        s.PictComment += QStringLiteral(" {$Color=") + QString::number(s.TextColorNo) + QLatin1Char('}');
        s.PictComment += QStringLiteral(" {$back=") + s.BackSpec + QLatin1Char('}');
        s.img.Tag = L;
        if (!s.KeepOptions)
            s.WindowCaption = NamePart(L);
        s.PageLinePos = t.lineStart;
        L.clear();
        // Text and movie pages stay for at least 7000 ms.
        if (s.tmr.Interval() < 7000)
            s.tmr.setInterval(7000);
        return Step::Display;
    }

    // Picture pages.
    if (s.mnuMovie.Checked)
        return Step::Next;
    s.PictComment.clear();
    // Under a theme filter, a picture whose comment lacks the filter text is skipped along with
    // its block. Reading jumps to the next "$SET" line after it, or to the end of the script.
    if (s.ThemeFilter.size() > 1) {
        ReadPictComment();
        if (!s.PictComment.contains(s.ThemeFilter, Qt::CaseInsensitive)) {
            s.PendingRefBlock.clear();
            s.PendingRefSteps.clear();
            const int p = InStr(qMax(1, s.ScriptPos - 2), s.ShowScript, kCrLf + QStringLiteral("$SET "), vbTextCompare);
            s.ScriptPos = p > 0 ? p + 2 : int(s.ShowScript.size());
            return Step::Next;
        }
    }
    s.PictComment.clear();
    s.img.Tag.clear();
    bool reuse = false;
    const int brace = InStrRev(L, QStringLiteral("{"));
    if (brace > 0 && L.count(QLatin1Char('{')) > 1) {
        // Design edits append "{$key=value}" groups after a placement group: the path ends at the first group,
        // the placement is the last group not beginning with "$", and the "$" groups are the page's options.
        QString options;
        // Example: "a.jpg {1,2,3,4,1} {$Angle=90}" gives pageOptions "1,2,3,4,1" and applies
        // "{$Angle=90}" through ParseShowOptions. With no placement group, the "$" groups joined
        // by "} {" become pageOptions instead.
        for (const QString &group : L.mid(L.indexOf(QLatin1Char('{')) + 1).split(QLatin1Char('{'))) {
            const QString body = group.left(group.lastIndexOf(QLatin1Char('}')) < 0 ? group.size()
                                                                                  : group.lastIndexOf(QLatin1Char('}')));
            if (body.trimmed().startsWith(QLatin1Char('$')))
                options += (options.isEmpty() ? QString() : QStringLiteral("} {")) + body;
            else
                t.pageOptions = body;
        }
        if (t.pageOptions.isEmpty())
            t.pageOptions = options; // read by the page drawing as its options
        else
            ParseShowOptions(s, QLatin1Char('{') + options + QLatin1Char('}'));
        L = Trim(L.left(L.indexOf(QLatin1Char('{'))));
    } else if (brace > 0) {
        // With a single group, the options are what lies between the last "{" and the last "}".
        t.pageOptions = L.mid(brace);
        L = Trim(L.left(brace - 1));
        const int close = InStrRev(t.pageOptions, QStringLiteral("}"));
        if (close > 0)
            t.pageOptions = t.pageOptions.left(close - 1);
    }
    if (brace > 0) {
        // The same picture line as the one already loaded, outside a menu, is not loaded again. In
        // strip mode it is skipped, unless its options are "OFF", which clears them and forces a
        // reload.
        if (L == s.LoadedPictureLine && t.menuLabel.isEmpty()) {
            if (!s.StripMode) {
                reuse = true;
            } else if (Trim(t.pageOptions).toUpper() != QLatin1String("OFF")) {
                return Step::Next;
            } else {
                t.pageOptions.clear();
                s.LoadedPictureLine.clear();
            }
        }
    }
    if (!reuse) {
        // Menu items are collected, not shown; in thumbnail mode makeThumbsFolder runs instead.
        if (!t.menuLabel.isEmpty()) {
            if (!s.ThumbMode)
                s.MenuList += L + t.menuLabel + kCrLf;
            else if (m_host.makeThumbsFolder)
                m_host.makeThumbsFolder();
            return Step::Next;
        }
        if (!t.skipLoading) {
            // Thumbnail mode loads no picture. makeThumbsFolder may end thumbnail mode, which ends
            // the tick; otherwise the frame file named in the placement group goes to
            // collectShowFile.
            if (s.ThumbMode) {
                if (m_host.makeThumbsFolder)
                    m_host.makeThumbsFolder();
                if (!s.ThumbMode)
                    return Step::End;
                // The frame name is the part after the last comma or, when that part starts with a
                // digit, the part before it less its first character; "x,\F.bmp,3" gives "F.bmp".
                const int comma = InStrRev(t.pageOptions, QStringLiteral(","));
                if (comma > 0) {
                    QString name = t.pageOptions.mid(comma);
                    const int before = InStrRev(t.pageOptions, QStringLiteral(","), comma - 1);
                    if (!name.isEmpty() && name.at(0).isDigit() && before > 0)
                        name = t.pageOptions.mid(before, comma - before - 1).mid(1);
                    name.remove(QLatin1Char('\\')).remove(QLatin1Char('|')).remove(QLatin1Char('!'));
                    if (name.contains(QLatin1Char('.')) && m_host.collectShowFile)
                        m_host.collectShowFile(1, programFile(QStringLiteral("BackGrnd/Baget/")) + name,
                                               QStringLiteral("BackGrnd\\Baget\\"));
                }
                return Step::Next;
            }
            // Strip mode does not reload the picture already loaded.
            if (s.StripMode && L == s.LoadedPictureLine)
                return Step::Next;
            if (!s.StripMode)
                pointer(11);
            s.LoadedPictureLine = L;
            // An $Angle in the page options replaces one queued in PendingAngle.
            const QString angle = GetOptionValue(QStringLiteral("{") + t.pageOptions + QStringLiteral("}"),
                                                 QStringLiteral("$Angle="));
            if (!angle.isEmpty())
                s.PendingAngle = angle;
            // LoadThumb may throw ShowError; runLines then handles the line as a missing or
            // unreadable page.
            LoadThumb(s, L, 0);
            // The angle is applied only in normal play and is always cleared, so it never carries
            // over to the next picture.
            if (s.StripMode || s.ThumbMode || s.KeepOptions) {
                s.PendingAngle.clear();
                s.BlackWhite = false;
            } else {
                double a = 0;
                // A zero or non-numeric angle leaves the picture as loaded.
                if (isNumeric(s.PendingAngle, &a) && Trim(s.PendingAngle) != QLatin1String("0"))
                    RotatePicture(s, a);
                s.PendingAngle.clear();
            }
            if (!s.StripMode)
                pointer(3);
        }
    }
    // The comment is read after the load so that it belongs to this picture; PageLinePos and
    // LastPagePicture record the page being shown.
    ReadPictComment();
    s.PageLinePos = t.lineStart;
    s.LastPagePicture = L;
    // Outside strip mode and skip-loading, the old page fades out and the frame is painted with
    // BagetDrawing set during the paint. The picture area is then cleared before display draws.
    if (!s.StripMode && !t.skipLoading) {
        rend().FadePage();
        s.BagetDrawing = true;
        rend().PaintBaget();
        s.BagetDrawing = false;
        rend().ClearPicture();
    }
    return Step::Display;
}

ShowPlayer::Step ShowPlayer::handleExec(Tick &t)
{
    QString &L = s.CurLine;
    // "/Exit" anywhere in the line, in any case, is cut off and marks the show to leave after the
    // command; readText serves as that mark here.
    const int exitAt = InStr(L, QStringLiteral("/Exit"), vbTextCompare);
    if (exitAt > 0) {
        t.readText = true;
        L = Trim(L.left(exitAt - 1));
    }
    // Text in "{…}" is a question, with "#" for line breaks; Cancel skips the command and goes on
    // with the next line.
    const int brace = InStr(L, QStringLiteral("{"));
    if (brace > 0) {
        QString question = Trim(L.mid(brace)).remove(QLatin1Char('}'));
        question.replace(QLatin1Char('#'), kCrLf);
        L = Trim(L.left(brace - 1));
        if (!question.isEmpty() && modal::MsgBox(question, modal::vbOKCancel) != modal::vbOK)
            return Step::Next;
    }
    if (t.viewerExec) {
        QStringList args{L};
        // A show file (.q7m) is opened with "/show:" and the interval in whole seconds, e.g. a
        // ShowInterval of 5000 gives "/show:5".
        if (L.contains(QLatin1String(".q7m")))
            args << QStringLiteral("/show:") + QString::number(forms::CLng(s.ShowInterval / 1000.0));
        if (m_host.startViewer)
            m_host.startViewer(args, 2);
    } else {
        // After PlayExecFile, a KarBlock longer than 2 characters starts tmr1 with tag 1 and
        // records KarStartPos, the line after the $EXEC, where endOfScript restarts reading.
        PlayExecFile();
        if (s.KarBlock.size() > 2) {
            if (Val(s.cmdTmr.Tag) == 1) {
                s.cmdTmr.Visible = true;
                s.KarDelayLog.clear();
                s.KarTapTime = MonotonicSeconds();
            }
            s.KarStartPos = s.ScriptPos;
            s.tmr1.setTag(QStringLiteral("1"));
            s.tmr1.Tick();
        }
    }
    if (!t.readText)
        return Step::Next;
    // With /Exit, a menu show returns to the $SET line recorded for its first item; otherwise
    // endProgram is called.
    if (s.MenuReturnPos > 0) {
        s.ScriptPos = s.MenuReturnPos;
        s.tmr.setEnabled(true);
        return Step::End;
    }
    if (m_host.endProgram)
        m_host.endProgram();
    return Step::End;
}

bool ShowPlayer::display(Tick &t)
{
    // The skip flag covers only one page: it is cleared before drawing and set again only when
    // DrawPicture hands back QChar(5).
    t.skipLoading = false;
    pointer(3);
    s.PageOptionText = t.pageOptions;
    qCDebug(lcPlayer) << "page:" << (s.CurLine.isEmpty() ? s.PictComment : s.CurLine);
    // DrawPicture gets a copy and may change it; the changed value decides what happens next.
    QString options = t.pageOptions;
    rend().DrawPicture(options);
    t.pageOptions.clear();
    // A MenuItemCount of 100 is reset to 0, and reading goes on in the same tick.
    if (s.MenuItemCount == 100) {
        s.MenuItemCount = 0;
        return true;
    }
    if (options == QString(QChar(5))) {
        t.skipLoading = true;
        return true;
    }
    // Strip mode stops here without rearming the show timer.
    if (s.StripMode)
        return false;
    // The first page under a visible curtain stops the show timer, runs editShowParameters and
    // starts tmr2 at 200 ms; later pages tick tmr2 once by hand.
    if (s.pic3.Visible && !s.CurtainStarted) {
        s.CurtainStarted = true;
        s.tmr.setEnabled(false);
        s.tmr2.setInterval(200);
        if (m_host.editShowParameters)
            m_host.editShowParameters(t.curtainArg);
        s.tmr2.setEnabled(true);
        return false;
    }
    if (s.pic3.Visible && s.CurtainStarted)
        s.tmr2.Tick();
    focusPic();
    // While tmr2's tag is "5", the show timer stays off.
    if (s.tmr2.Tag() != QLatin1String("5"))
        s.tmr.setEnabled(true);
    return false;
}

bool ShowPlayer::endOfScript(Tick &t)
{
    // Returns true when reading should start again within this tick.
    s.ZoomSaveLeft = 0;
    // Without a KarBlock and outside strip mode, the show ends with the end screen, except that a
    // screen-saver show goes back to its start once per tick.
    if (s.KarBlock.isEmpty() && !s.StripMode) {
        const QString message = s.ThumbMode ? QStringLiteral("Process is finished.") : m_endMessage;
        // A show that starts over must show a page on the way, or it would never leave this tick.
        if (s.ScreenSaverMode && t.restarts == 0) {
            ++t.restarts;
            s.ScriptPos = 1;
            return true;
        }
        m_endMessage = message;
        s.ThemeFilter.clear();
        s.ThumbMode = false;
        s.BagetSpec = t.savedFrame;
        drawEndScreen(message);
        // With ScriptPos on the last character, fewer than 2 characters remain to read, so later
        // ticks land here again.
        s.ScriptPos = int(s.ShowScript.size());
        return false;
    }
    // With a KarBlock, reading restarts once at KarStartPos. In strip mode, with KarStartPos below
    // 2, or after one restart, the position is parked at the end without the end screen.
    if (s.KarBlock.isEmpty() || s.StripMode || s.KarStartPos < 2 || t.restarts > 0) {
        s.ScriptPos = int(s.ShowScript.size());
        return false;
    }
    ++t.restarts;
    s.ScriptPos = s.KarStartPos;
    return true;
}

void ShowPlayer::drawEndScreen(const QString &message)
{
    // m_endShown records that the end screen was drawn, and EndScreen is emitted before the
    // drawing.
    m_endShown = true;
    qCInfo(lcPlayer) << "end of the show:" << s.ShowFile;
    emit EndScreen();
    // The picture box is rearranged, except in design mode.
    if (!s.mnuDesign.Checked)
        rend().ArrangePicBox(false);
    rend().DrawBackground(QStringLiteral("Curtain.jpg"));
    forms::PictureBox *pic = rend().Pic();
    if (!pic)
        return;
    const double oldSize = pic->FontSize();
    pic->setFontSize(40);
    pic->setFontBold(true);
    // Each "#"-separated line is centred across the box. All lines start from the vertical centre
    // and each one is 1100 units lower than the one before, so three lines sit at the centre,
    // +1100 and +2200.
    const QStringList lines = message.split(QLatin1Char('#'));
    // When PicBoxWidth or PicBoxHeight is not set, the box size falls back to the picture's scale
    // size.
    const double boxW = s.PicBoxWidth > 0 ? s.PicBoxWidth : pic->ScaleWidth();
    const double boxH = s.PicBoxHeight > 0 ? s.PicBoxHeight : pic->ScaleHeight();
    for (int i = 0; i < lines.size(); ++i) {
        pic->setForeColor(forms::vbWhite);
        pic->setCurrentX((boxW - pic->TextWidth(lines.at(i))) / 2);
        pic->setCurrentY(forms::CLng((boxH - pic->TextHeight(lines.at(i))) / 2) + 1100.0 * i);
        pic->Print(lines.at(i));
    }
    // Bold and the font size are restored; the colour stays white.
    pic->setFontBold(false);
    pic->setFontSize(oldSize);
}

void ShowPlayer::GotoPage(int n, const QString &labelIn)
{
    const QString label = labelIn;
    PauseShow();
    s.LoadedPictureLine.clear();
    // With n > 0 and no label, the first page line at or after ScriptPos is taken; n = 0 asks for
    // a number or a text; n < 0 jumps straight to page -n; a label finds its $LBL line.
    const int m0 = label.isEmpty() ? n : 30000;
    s.PassedTitleLines.clear();
    int target = 0;
    int limit = 0;
    int m = m0;
    QString answer;
    bool haveAnswer = false;
    // Stays 0 until the prompt has counted pages; a number above the page count then goes to page
    // 1.
    m_lastCurrentPage = 0;
    if (n < 0) {
        m = 0;
        limit = 30000;
        answer = QString::number(-qint64(n));
        haveAnswer = true;
    }
    const bool positionMode = m >= 1 && m < 300000;
    for (;;) {
        int pageCount = 0, currentPage = 0, foundPos = 0;
        if (!haveAnswer) {
            s.HrefTarget.clear();
            const int len = int(s.ShowScript.size());
            int pos = 1;
            // Page lines are those not starting with "$", empty ones included, and pageCount
            // numbers them from the start. The first page line at or after ScriptPos is the
            // current page, and a numbered target may lie before or after it.
            while (pos <= len) {
                const int eol = InStr(pos, s.ShowScript, kCrLf);
                if (eol == 0)
                    break;
                const QStringView line = QStringView(s.ShowScript).mid(pos - 1, eol - pos);
                bool found = false;
                if (line.isEmpty() || line.at(0) != QLatin1Char('$')) {
                    ++pageCount;
                    if (pos < s.ScriptPos) {
                        found = target > 0 && target == pageCount;
                    } else {
                        if (currentPage == 0)
                            currentPage = pageCount;
                        if (positionMode && !(m == 30000 && !label.isEmpty()) && target == 0) {
                            found = label.isEmpty();
                        } else {
                            found = target > 0 && target == pageCount;
                        }
                    }
                    // A found page whose placement group holds five values ending in 1 to 4, e.g.
                    // "{0,0,1,1,2}", starts at the last "$SET" line instead, so its options are
                    // read again.
                    if (found && positionMode && target == 0) {
                        QString head = line.left(200).toString();
                        head.remove(QLatin1Char(' '));
                        const QString last3 = head.right(3);
                        if (head.endsWith(QLatin1Char('}')) && head.count(QLatin1Char(',')) == 4 &&
                            (last3 == QLatin1String(",4}") || last3 == QLatin1String(",3}") ||
                             last3 == QLatin1String(",2}") || last3 == QLatin1String(",1}")) &&
                            s.LastSetPos > 0) {
                            foundPos = s.LastSetPos;
                        }
                    }
                } else if (target > 0 || m > 0) {
                    // "$" lines are applied only while a target is searched or m > 0, so the page
                    // is shown with the options, font, link and folder in force at its place.
                    const QString first4 = line.left(4).toString().toUpper();
                    if (first4 == QLatin1String("$FON")) {
                        rend().SetShowFont(s.ShowScript.mid(pos + 5, 100));
                    } else if (first4 == QLatin1String("$HRE")) {
                        const QString part = s.ShowScript.mid(pos + 5, 300);
                        const int crlf = InStr(part, kCrLf);
                        // An $HREF is stored behind QChar(1) so that tmr_Timer keeps it for the
                        // page it reaches; a $SET line clears it.
                        s.HrefTarget = crlf > 0 ? QString(QChar(1)) + Trim(part.left(crlf - 1)) : Trim(part);
                    } else if (first4 == QLatin1String("$SET")) {
                        ParseShowOptions(s, s.ShowScript.mid(pos - 1, 300));
                        s.LastSetPos = pos;
                        s.HrefTarget.clear();
                    } else if (first4 == QLatin1String("$PAT")) {
                        // $PATH is taken only when no show folder is set yet.
                        if (s.ShowFolder.isEmpty())
                            SetShowFolder(line.mid(6).toString());
                    } else if (first4 == QLatin1String("$LBL")) {
                        // Labels compare trimmed and in any case, and reading starts at the $LBL
                        // line itself.
                        if (!label.isEmpty() &&
                            Trim(line.mid(5).toString()).toUpper() == Trim(label).toUpper())
                            found = true;
                    }
                }
                if (found) {
                    if (foundPos == 0)
                        foundPos = pos;
                    break;
                }
                pos = eol + 2;
            }
            // When the line before the start is a $REF line, reading starts there, so the pointer
            // block is read with the page.
            if (foundPos > 0) {
                s.ScriptPos = foundPos;
                if (foundPos > 2) {
                    const int prevStart = InStrRev(s.ShowScript, kCrLf, foundPos - 3) + 2;
                    const int start = prevStart > 2 ? prevStart : 1;
                    if (s.ShowScript.mid(start - 1, 4).toUpper() == QLatin1String("$REF"))
                        s.ScriptPos = start;
                }
                s.PendingRefBlock.clear();
                // A normal tick reads the chosen page at once, and the show timer runs on
                // afterwards.
                tmr_Timer();
                s.tmr.setEnabled(true);
                return;
            }
            // limit is the page count, the upper bound for a typed number.
            if (limit == 0 || target == 0)
                limit = pageCount;
            // The prompt offers the current page number; an empty answer leaves the show paused.
            answer = modal::InputBox(QStringLiteral("There are ") + QString::number(pageCount) +
                                         QStringLiteral(" pictures at all.") +
                                         QStringLiteral("Enter next picture number or Searching substring:"),
                                     QStringLiteral("Picture number"), QString::number(currentPage));
            if (answer.isEmpty())
                return;
            limit = pageCount;
            m_lastCurrentPage = currentPage;
        }
        haveAnswer = false;
        s.FolderAsked = 0;
        double num = 0;
        // A number selects the page: 0 or less gives 1, and more than the count gives the page
        // that was current when asked (or 1), e.g. 50 of 12 pages while on page 4 goes to 4.
        // Colours and background return to their defaults, then the scan runs again with the
        // target.
        if (isNumeric(answer, &num)) {
            target = forms::CLng(num);
            if (target <= 0)
                target = 1;
            if (target > limit)
                target = m_lastCurrentPage > 0 ? m_lastCurrentPage : 1;
            s.TextColorNo = s.DefTextColorNo;
            s.BackSpec = s.DefBackSpec;
            continue;
        }
        // A text: the script from the position on, then from its start; then the pointer groups of the notes.
        int hit = InStr(s.ScriptPos, s.ShowScript, answer, vbTextCompare);
        if (hit == 0)
            hit = InStr(1, s.ShowScript, answer, vbTextCompare);
        if (hit == 0) {
            // A text found only in the PictCmnt notes is traced through its "/\: name{" group. The
            // first script reference to that name as "{name}", "+name}", "+name," or "{name,"
            // marks the place, and the search goes on from the line after it.
            const int inNotes = InStr(s.NotesTail, answer, vbTextCompare);
            if (inNotes == 0) {
                // A text found nowhere clears the target and runs the scan again.
                target = 0;
                continue;
            }
            const int group = InStrRev(s.NotesTail, QStringLiteral("/\\: "), inNotes, vbTextCompare);
            const int open = group > 0 ? InStr(group, s.NotesTail, QStringLiteral("{")) : 0;
            const QString name = open > 0 ? s.NotesTail.mid(group + 3, open - group - 4) : QString();
            // A notes group without a name, or a name the script never uses, ends the search with
            // the show paused.
            if (name.isEmpty())
                return;
            int use = 0;
            for (const QString &form : {QStringLiteral("{") + name + QStringLiteral("}"),
                                        QStringLiteral("+") + name + QStringLiteral("}"),
                                        QStringLiteral("+") + name + QStringLiteral(","),
                                        QStringLiteral("{") + name + QStringLiteral(",")}) {
                use = InStr(s.ShowScript, form, vbTextCompare);
                if (use > 0)
                    break;
            }
            if (use == 0)
                return;
            const int eol = InStr(use, s.ShowScript, kCrLf);
            if (eol == 0)
                return;
            hit = eol + 2;
        }
        // The start of the hit's line is taken, and while that line begins with "$" the start
        // moves to the line before. A hit inside a directive therefore leads to the nearest
        // earlier line not starting with "$", and GotoPage(1) shows the first page from there.
        int lineStart = InStrRev(s.ShowScript, QStringLiteral("\n"), hit - 1) + 1;
        while (lineStart > 1 && s.ShowScript.mid(lineStart - 1, 1) == QLatin1String("$")) {
            const int prev = InStrRev(s.ShowScript, QStringLiteral("\n"), lineStart - 2);
            lineStart = prev + 1;
        }
        s.ScriptPos = lineStart;
        GotoPage(1, QString());
        return;
    }
}

void ShowPlayer::NextPage()
{
    // Ignored while the free-text box is visible.
    if (s.freeText.Visible)
        return;
    // A queued pointer block is shown first, and the page stays.
    if (!s.PendingRefBlock.isEmpty()) {
        ShowPointersOnce();
        return;
    }
    if (m_host.rememberHistory)
        m_host.rememberHistory();
    // The frame and the window list are cleared for the tick. If the tick did not move past the
    // old position, as at the end of the script, they are put back together with the position.
    const int pos = s.ScriptPos;
    const QString baget = s.BagetSpec, windows = s.WindowList;
    s.BagetSpec.clear();
    s.WindowList.clear();
    s.PageText.clear();
    tmr_Timer();
    // After a manual step, magnifier tag -103 becomes -104.
    if (s.tmr1.Tag() == QLatin1String("-103"))
        s.tmr1.setTag(QStringLiteral("-104"));
    if (s.ScriptPos <= pos) {
        s.BagetSpec = baget;
        s.WindowList = windows;
        s.ScriptPos = pos;
    } else {
        s.tmr.setEnabled(true);
    }
    focusPic();
}

void ShowPlayer::PreviousPage()
{
    if (s.freeText.Visible)
        return;
    // The state a page leaves behind is cleared, so the earlier page is loaded and drawn afresh.
    s.PendingRefBlock.clear();
    s.PendingAngle.clear();
    s.ThemeFilter.clear();
    s.MenuList.clear();
    s.PageText.clear();
    s.BagetSpec.clear();
    s.WindowList.clear();
    s.LoadedPictureLine.clear();
    s.BlackWhite = false;
    s.MenuItemCount = 0;
    s.PagePainted = false;
    if (m_host.hideSelection)
        m_host.hideSelection();
    if (m_host.rememberHistory)
        m_host.rememberHistory();
    s.tmr2.setEnabled(false);

    auto tickFromStart = [&] {
        tmr_Timer();
        s.tmr.setEnabled(true);
        focusPic();
    };
    // When ScriptPos is below 4, a tick simply runs from the current position.
    if (s.ScriptPos < 4) {
        tickFromStart();
        return;
    }
    // before is the CR LF ending the line before the one just read, so lineStart is the start of
    // the current page's line.
    const int before = InStrRev(s.ShowScript, kCrLf, s.ScriptPos - 2);
    if (before == 0) {
        s.ScriptPos = 1;
        tickFromStart();
        return;
    }
    int lineStart = before + 2; // start of the current page line
    bool passedTopic = false;
    // Walks back one line at a time. "$" lines are passed over, and so is the first text line with
    // a topic that is met; the next other line is the previous page. Reaching the script start
    // plays from position 1.
    for (;;) {
        if (lineStart <= 1) {
            s.ScriptPos = 1;
            tickFromStart();
            return;
        }
        const int prevEnd = lineStart - 2; // the CR LF that ends the line before
        const int prevCrLf = prevEnd > 1 ? InStrRev(s.ShowScript, kCrLf, prevEnd - 1) : 0;
        const int start = prevCrLf > 0 ? prevCrLf + 2 : 1;
        const QString line = s.ShowScript.mid(start - 1, prevEnd - start);
        lineStart = start;
        if (line.startsWith(QLatin1Char('$')))
            continue;
        if (!passedTopic && line.endsWith(QLatin1Char('}')) && line.contains(QLatin1String(".txt"), Qt::CaseInsensitive)) {
            passedTopic = true;
            continue;
        }
        s.ScriptPos = start;
        break;
    }
    s.TextColorNo = s.DefTextColorNo;
    s.BackSpec = s.DefBackSpec;
    // GotoPage(1) rescans from the top, applying the directives that stand before the page, and
    // then shows it.
    GotoPage(1, QString());
    s.tmr.setEnabled(true);
    focusPic();
}

void ShowPlayer::AskShowDelay()
{
    PauseShow();
    // The prompt offers the current interval in whole seconds, at least 1.
    const int seconds = qMax(1, forms::CLng(s.tmr.Interval() / 1000.0));
    const QString answer = modal::InputBox(QStringLiteral("Input Seconds to delay:"), QStringLiteral("Delay"),
                                           QString::number(seconds));
    double v = 0;
    if (!answer.isEmpty() && isNumeric(answer, &v)) {
        // Only whole seconds are used (2.4 gives 2000 ms). Answers of 0 or less, and those above
        // the int range, leave the delay unchanged. An accepted value also becomes ShowInterval
        // and resumes the show.
        const qint64 ms = qint64(forms::CLng(v)) * 1000;
        if (ms > 500 && ms <= 2147483647) {
            s.tmr.setInterval(int(ms));
            s.ShowInterval = int(ms);
            s.tmr.setEnabled(true);
        }
    }
    // Without an accepted value, the show stays paused.
    focusPic();
}

void ShowPlayer::ContinuePrompt()
{
    // The show stays paused after the message; the prompt itself does not restart it.
    PauseShow();
    modal::MsgBox(QStringLiteral("To continue Show press Enter."), modal::vbOKOnly);
    focusPic();
}

void ShowPlayer::PlayExecFile()
{
    s.mnuHelp.Caption = QStringLiteral("Help  (F1)");
    const QString ext = s.CurLine.right(3).toUpper();
    // .WAV and .MID files go to playMusic; MusicDevice keeps the quoted path, and the Help menu is
    // relabelled for music.
    if (ext == QLatin1String("WAV") || ext == QLatin1String("MID")) {
        if (m_host.playMusic)
            m_host.playMusic(DiskPath(s.CurLine));
        s.MusicDevice = QLatin1Char('"') + s.CurLine + QLatin1Char('"');
        s.mnuHelp.Caption = QStringLiteral("Music actions...");
        return;
    }
    // Other files are opened through shellOpen; the player then processes events and waits 1500 ms
    // before reading on.
    if (m_host.shellOpen)
        m_host.shellOpen(DiskPath(s.CurLine));
    s.MusicDevice.clear();
    if (m_host.doEvents)
        m_host.doEvents();
    if (m_host.sleep)
        m_host.sleep(1500);
}

void ShowPlayer::ReadPictComment()
{
    // Strip mode keeps the current comment.
    if (s.StripMode)
        return;
    s.PictComment.clear();
    s.PictCommentPos = 0;
    // Comments come from PictCmnt.txt in the page's folder, keyed by the file name without its
    // options.
    const int sep = LastSep(s.CurLine);
    if (sep == 0)
        return;
    const QString folder = s.CurLine.left(sep);
    QString name = s.CurLine.mid(sep);
    const int brace = InStr(name, QStringLiteral("{"));
    if (brace > 0)
        name = name.left(brace - 1);
    name = Trim(name);
    const QString file = folder + QStringLiteral("PictCmnt.txt");
    if (!FileExists(file))
        return;
    QString text;
    // An unreadable comment file leaves the comment empty.
    try {
        text = GetFileText(file);
    } catch (const ShowError &) {
        return;
    }
    // While ThemeList is empty, it is built from the file's "{t:name}" tags, each name once
    // regardless of case. With no tags it becomes a bare CR LF, which is not rebuilt later and
    // still lets a $THEME line set the list.
    if (ModBas::ThemeList.isEmpty()) {
        s.ThemeFilter.clear();
        QStringList themes;
        int at = 0;
        while ((at = InStr(at + 1, text, QStringLiteral("{t:"), vbTextCompare)) > 0) {
            const QString after = text.mid(at + 2, 100);
            const int close = InStr(after, QStringLiteral("}"));
            if (close == 0)
                continue;
            const QString theme = Trim(after.left(close - 1));
            bool seen = false;
            for (const QString &t : themes)
                seen = seen || t.compare(theme, Qt::CaseInsensitive) == 0;
            if (!seen)
                themes << theme;
        }
        QString list = kCrLf;
        for (const QString &t : themes)
            list += t + kCrLf;
        // Example: tags "{t:Sea}" and "{t:sea}" give "All pictures\r\nSea\r\n".
        if (list.size() > 3)
            list = QStringLiteral("All pictures") + list;
        ModBas::ThemeList = list;
    }
    // An entry runs from "/\: name{" to the next "}" followed by CR LF, and PictCommentPos is the
    // 1-based start of its text; "/\: a.jpg{Sea}\r\n" gives "Sea" with PictCommentPos 11.
    const QString entry = QStringLiteral("/\\: ") + name + QLatin1Char('{');
    const int p = InStr(text, entry, vbTextCompare);
    if (p == 0)
        return;
    const int close = InStr(p, text, QStringLiteral("}") + kCrLf);
    if (close == 0)
        return;
    s.PictCommentPos = p + int(entry.size());
    s.PictComment = text.mid(s.PictCommentPos - 1, close - s.PictCommentPos);
}

QString ShowPlayer::AskFolderOfFile(const QString &path)
{
    // The host's folder dialog is used when set, otherwise the common open dialog. The folder of
    // the chosen file is returned without its final separator, or empty when nothing is chosen.
    const QString chosen = m_host.askFolder ? m_host.askFolder(path)
                                            : ShowCommonDialog(QStringLiteral("O"), path, QString(), QString(), 0);
    const int sep = LastSep(chosen);
    return sep > 0 ? chosen.left(sep - 1) : QString();
}

void ShowPlayer::ScrollFinished()
{
    // Clears the scroll state. A $SCROLL line next in the script runs at once in a new tick;
    // otherwise the show timer restarts only if a scroll was active.
    const bool was = s.ScrollFlag;
    s.PendingRefBlock.clear();
    s.ScrollFlag = false;
    s.ScrollFactor = 1.0;
    if (s.ShowScript.mid(s.ScriptPos - 1, 8).toUpper() == QLatin1String("$SCROLL "))
        tmr_Timer();
    else if (was)
        s.tmr.setEnabled(true);
}

} // namespace viewer
