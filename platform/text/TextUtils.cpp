/*
 * SQL comment removal walks the text once, appending each kept run from the mark copied up to the
 * next cut, and steps over '...' literals whole so comment signs inside them stay;
 * StripSqlComments chains it with FlattenSqlLines and Trim. The wait cursor rests on one
 * process-wide AniState: SetAniCursor saves the window's own cursor in dynamic properties on its
 * first call, loads the frames and calls showFrame, which re-arms a single-shot timer for each
 * frame. ResetAniCursor puts the saved cursors back and clears that state.
 */
#include "platform/text/TextUtils.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/CursorFile.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QCursor>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

using namespace vb;

namespace textutils {

namespace {

// Whether the upper-cased window holds " RULE ". Only "r" and "R" upper-case to "R", so a window without a blank
// before one of them is passed over without building its upper-case copy.
bool holdsRule(QStringView window)
{
    if (!window.contains(QLatin1StringView(" r"), Qt::CaseInsensitive))
        return false;
    return UCase(window.toString()).contains(QLatin1StringView(" RULE "));
}

} // namespace

QString RemoveSqlComments(const QString &text, const SqlCommentRules &rules)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    QString out;
    out.reserve(n);
    qsizetype copied = 0; // text[copied, i) is kept and not yet in out
    // keep appends text[copied, upTo) and leaves copied alone; each caller then moves copied past
    // the cut.
    const auto keep = [&](qsizetype upTo) { out.append(s + copied, upTo - copied); };
    // These searches only move forward, so an answer stays right until the walk passes it; without the cache
    // a text of many "/* RULE" or "--{" would be searched to its end again for each of them.
    qsizetype blockEnd = -2, bracedEnd = -2; // -2: not searched yet, -1: none ahead
    // A cache of -1 is never searched again, since no match can appear further on; a match already
    // behind from is replaced by the next one.
    const auto ahead = [&](qsizetype &cache, QLatin1StringView what, qsizetype from) {
        if (cache == -2 || (cache >= 0 && cache < from))
            cache = text.indexOf(what, from);
        return cache;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                break; // an open literal: the rest stays as it is
            i = close + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = ahead(blockEnd, QLatin1StringView("*/"), i + 2);
            if (end < 0) {
                keep(i);
                return out;
            }
            if (rules.keepRuleComments && holdsRule(QStringView(text).mid(i, 10))) {
                i += 2; // the comment stays, and its inside is walked like any text
                continue;
            }
            keep(i);
            copied = i = end + 2;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype start = i;
            // From "--{" to the next "--}" everything stays, and the line comment is taken to
            // start after the "--}"; without a "--}" it starts at the "--".
            if (rules.keepBracedParts && i + 2 < n && s[i + 2] == QLatin1Char('{')) {
                const qsizetype close = ahead(bracedEnd, QLatin1StringView("--}"), i + 3);
                if (close >= 0)
                    start = close + 3;
            }
            const qsizetype eol = text.indexOf(QLatin1StringView("\r\n"), start);
            keep(start);
            if (eol < 0)
                return out;
            // The walk resumes at the CR LF, so the line break itself stays; a comment on the last
            // line cuts the text to its end.
            copied = i = eol;
        } else {
            ++i;
        }
    }
    keep(n);
    return out;
}

QString FlattenSqlLines(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    // Each step writes at most one character, so the output is written in place into a buffer of
    // the input's size and truncated at the end.
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = s[i];
        // A CR LF pair becomes one blank; a lone CR or LF stays as it is.
        if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
        // Compared with the last written character, so "a\r\n\t b" gives "a b"; a leading blank is
        // kept.
        if (c == QLatin1Char(' ') && k > 0 && d[k - 1] == QLatin1Char(' '))
            continue;
        d[k++] = c;
    }
    out.truncate(k);
    return out;
}

QString StripSqlComments(QString &text, bool keepLines, bool keepRuleComments)
{
    SqlCommentRules rules;
    rules.keepRuleComments = keepRuleComments;
    // Braced parts are not kept here, keepBracedParts staying false.
    text = RemoveSqlComments(text, rules);
    if (!keepLines)
        text = FlattenSqlLines(text);
    return Trim(text);
}

namespace {
const QString &kbdTable()
{
    static const QString table = [] {
        const QString latin = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.@");
        const QString cyrillic = QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбю\"");
        QString lower;
        for (int i = 0; i < latin.size(); ++i)
            lower += QString(latin.at(i)) + cyrillic.at(i) + latin.at(i);
        return lower + lower.toUpper();
    }();
    return table;
}
} // namespace

QString SwitchKbdLayout(const QString &text)
{
    const QString &table = kbdTable();
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // indexOf finds the first entry, so a character without case maps through the lower-case
        // half; the bound check guards the table's last entry.
        const qsizetype p = table.indexOf(out.at(i));
        if (p >= 0 && p + 1 < table.size())
            out[i] = table.at(p + 1);
    }
    return out;
}

QString WrapList(const QString &text, int width)
{
    // A width below 1 would find the same comma again and again.
    if (width < 1)
        return text;
    // Width 65 turns each break comma into the line break itself.
    const bool dropComma = width == 65;
    if (!dropComma && text.contains(QLatin1Char('\'')))
        return text;
    const QString breakText = (dropComma ? QString() : QStringLiteral(",")) + vbCrLf + QStringLiteral("    ");
    QString s = text;
    int last = 1;
    // The first break is at the first comma at or after column width+1; each later search starts
    // width columns past the previous break.
    int p = InStr(width + 1, s, QStringLiteral(","));
    while (p > 0) {
        // Stops once what follows the last break is at most width+5 characters, so a short tail is
        // not split off.
        if (Len(Mid(s, last)) <= width + 5)
            break;
        s = Left(s, p - 1) + breakText + Mid(s, p + 1);
        last = p;
        p = InStr(p + width, s, QStringLiteral(","));
    }
    return s;
}

QString ToggleCase(const QString &text)
{
    const QString upper = UCase(text);
    // A text with no lower-case letter (all capitals, or no letters) becomes lower case.
    return upper != text ? upper : LCase(text);
}

QString AbbrevName(const QString &name)
{
    // A name of up to 3 characters gives only its first character.
    if (Len(name) <= 3)
        return Left(name, 1);
    const auto isCapital = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    QString out = Left(name, 3);
    int i = 4;
    while (i <= Len(name)) {
        if (!isCapital(name.at(i - 1))) {
            ++i;
            continue;
        }
        QString piece = Mid(name, i, 3);
        // A piece of three ending in a capital keeps two, leaving that capital to start the next
        // piece: "TaxABCode" gives "Tax", "AB", "Cod", so "TaxABCod". Only A to Z count as
        // capitals.
        if (Len(piece) == 3 && isCapital(piece.at(2)))
            piece = Left(piece, 2);
        out += piece;
        i += Len(piece);
    }
    return out;
}

bool IsHtmlText(const QString &text)
{
    // Texts of 800000 characters or more are never taken for HTML.
    if (Len(text) >= 800000)
        return false;
    if (!Trim(Left(text, 100)).startsWith(QLatin1Char('<')))
        return false;
    const int last = InStrRev(text, QStringLiteral("</"));
    if (last <= 5)
        return false;
    // True when an earlier "</" ends at least two columns before the last one starts and stands at
    // column 6 or later; otherwise a "</body>" of any case at column 6 or later decides.
    if (last - 3 >= 1 && InStrRev(text, QStringLiteral("</"), last - 3) >= 6)
        return true;
    return InStr(1, text, QStringLiteral("</body>"), vbTextCompare) >= 6;
}

QString LoadTemplateFunctions(const QString &templateFile)
{
    if (templateFile.isEmpty())
        return QString();
    const QString path = ProgramFolder::file(QStringLiteral("\\Wizards\\") + templateFile);
    if (!QFileInfo(path).isFile())
        return QString();
    // Only the first 7000 characters are searched.
    const QString head = Left(textfiles::GetFileText(path), 7000);
    const QString marker = QStringLiteral(",?=TSQL Functions");
    const int start = InStr(head, marker);
    if (start == 0)
        return QString();
    const int end = InStr(start + Len(marker), head, QStringLiteral("mList Name="));
    if (end == 0)
        return QString();
    const QString between = Mid(head, start + Len(marker), end - start - Len(marker));
    const int det = InStr(between, QStringLiteral("cnDet"));
    if (det == 0)
        return QString();
    QString list = Mid(between, det);
    // Items separated by "|" or "=" end up one per line, and "Const " becomes a blank.
    list.replace(QLatin1Char('|'), vbCrLf);
    list.replace(QStringLiteral("Const "), QStringLiteral(" "));
    list.replace(QLatin1Char('='), vbCrLf);
    return list;
}

void CopyToClipboard(const QString &text, const QString &note)
{
    sys::ClearClipboard();
    sys::SetClipboardText(text);
    if (!note.isEmpty())
        modal::MsgBox(note, modal::vbOKOnly | modal::vbInformation);
}

namespace {

// The one loaded cursor of the process and the window wearing it.
struct AniState {
    // The frames and per-frame delays of the file loaded last.
    sys::CursorFrames loaded;
    // Null once that window is destroyed, which showFrame checks before each frame.
    QPointer<QWidget> window;
    // Created on first need without a parent and kept for the process; single-shot, re-armed for
    // each frame.
    QTimer *timer = nullptr;
    // Index of the frame shown; wrapped modulo the frame count.
    int frame = 0;
    // Set by a successful SetAniCursor, cleared by ResetAniCursor.
    bool active = false;
};

AniState &ani()
{
    static AniState s;
    return s;
}

// Dynamic property names on the window: the cursor it had, and whether it had set one itself
// (Qt::WA_SetCursor).
const char *const kSavedCursor = "talvoSavedCursor";
const char *const kHadCursor = "talvoHadCursor";

void stopAnimation()
{
    if (ani().timer)
        ani().timer->stop();
}

void showFrame()
{
    AniState &s = ani();
    if (!s.window || s.loaded.frames.isEmpty()) {
        stopAnimation();
        return;
    }
    // Wraps after the last frame, so an animation loops.
    s.frame %= int(s.loaded.frames.size());
    s.window->setCursor(s.loaded.frames.at(s.frame));
    if (s.loaded.frames.size() > 1) {
        if (!s.timer) {
            s.timer = new QTimer;
            s.timer->setSingleShot(true);
            QObject::connect(s.timer, &QTimer::timeout, [] {
                ++ani().frame;
                showFrame();
            });
        }
        // The wait is the current frame's delay, 100 ms when the file gave none; a single frame
        // sets no timer.
        s.timer->start(s.loaded.delaysMs.value(s.frame, 100));
    }
}

} // namespace

bool SetAniCursor(const QString &cursorFile, QWidget *window)
{
    if (!window || cursorFile.isEmpty())
        return false;
    // Saved only once per window, so a second call does not save the loaded cursor as the window's
    // own; the properties stay after ResetAniCursor for the same reason.
    if (!window->property(kHadCursor).isValid()) {
        const bool had = window->testAttribute(Qt::WA_SetCursor);
        window->setProperty(kHadCursor, had);
        window->setProperty(kSavedCursor, QVariant::fromValue(window->cursor()));
    }
    // A name with either separator goes through ProgramFolder::nativePath as a path; a bare name
    // is looked up under "\AVI\".
    const bool hasFolder = cursorFile.contains(QLatin1Char('\\')) || cursorFile.contains(QLatin1Char('/'));
    const QString path = hasFolder ? ProgramFolder::nativePath(cursorFile)
                                   : ProgramFolder::file(QStringLiteral("\\AVI\\") + cursorFile);
    sys::CursorFrames frames = sys::LoadCursorFile(path);
    // On a failed load the current cursor and animation are left as they were.
    if (frames.frames.isEmpty())
        return false;
    // The old animation is stopped before its frames are replaced.
    stopAnimation();
    AniState &s = ani();
    s.loaded = std::move(frames);
    s.window = window;
    s.frame = 0;
    s.active = true;
    showFrame();
    return true;
}

void ResetAniCursor(QWidget *window)
{
    AniState &s = ani();
    if (!s.active || !window)
        return;
    stopAnimation();
    const auto restore = [](QWidget *w) {
        if (!w || !w->property(kHadCursor).isValid())
            return;
        // A window that had set its own cursor gets it back; one that had not is unset, so it
        // shows its parent's cursor again.
        if (w->property(kHadCursor).toBool())
            w->setCursor(w->property(kSavedCursor).value<QCursor>());
        else
            w->unsetCursor();
    };
    restore(window);
    // The loaded cursor is dropped, so a window still wearing it gets its own back too.
    if (s.window && s.window != window)
        restore(s.window);
    s.loaded = {};
    s.window = nullptr;
    s.active = false;
}

bool AniCursorActive()
{
    return ani().active;
}

} // namespace textutils
