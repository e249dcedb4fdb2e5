/*
 * Maps a key code and exact shift state to an editor action through a fixed table, and prepares
 * date literals and chooser or snippet answers without touching the pane. PrepareAnswer first
 * checks the answer's leading marker character, then folds it with FoldAnswer and uses the caret
 * context to choose a kind. The kind is opening an object, copying to the clipboard, or inserting
 * text at a computed start that replaces a computed count. Each function works only on its
 * arguments.
 */
#include "workbench/objedit/EditKeys.h"

#include <QStringList>

#include <iterator>

namespace objedit {

namespace {

// The dispatch table in the order the rows are tried.
const KeyRow kRows[] = {
    {123, 4, KeyAction::ShowPassword},
    {115, kAnyShift, KeyAction::TextFunction},
    {120, kAnyShift, KeyAction::Notes},
    {117, kAnyShift, KeyAction::DuplicateLine},
    {116, kAnyShift, KeyAction::ListView},
    {'H', 2, KeyAction::FindReplace},
    {119, 0, KeyAction::NotesDialog},
    {'E', 2, KeyAction::PicturePreview},
    {'R', 2, KeyAction::PicturePreview},
    {'E', kProgramShift, KeyAction::PicturePreview},
    {9, 2, KeyAction::CtrlTab},
    {'T', 2, KeyAction::Tables},
    {'T', 4, KeyAction::Tables},
    {'G', 2, KeyAction::OpenUnderCaret},
    {'P', 2, KeyAction::Procedures},
    {'P', 4, KeyAction::Procedures},
    {'B', 4, KeyAction::Views},
    {'W', 2, KeyAction::Views},
    {'Q', 2, KeyAction::KeywordCase},
    {'D', 4, KeyAction::DateLiteral},
    {'D', 2, KeyAction::Declare},
    {'B', 2, KeyAction::BeginEnd},
    {'U', 2, KeyAction::UpdateWizard},
    {'I', 2, KeyAction::InsertWizard},
    {'G', 4, KeyAction::GroupBy},
    {'O', 4, KeyAction::OrderBy},
    {'W', 4, KeyAction::Where},
    {'S', 4, KeyAction::SelectFrom},
    {'L', 4, KeyAction::Like},
    {'S', 2, KeyAction::Select},
    {192, 2, KeyAction::Snippets},
    {'1', 2, KeyAction::Snippets},
    {'2', 2, KeyAction::Snippets},
    {'3', 2, KeyAction::Snippets},
    {32, 2, KeyAction::Chooser},
};

} // namespace

const KeyRow *FindKeyRow(int keyCode, int shift)
{
    // The first match wins, so a row earlier in the table shadows later rows for the same key. For
    // example, 'D' with shift 4 finds DateLiteral, with shift 2 finds Declare, and with shift 1
    // returns nullptr.
    for (const KeyRow &row : kRows)
        if (row.keyCode == keyCode && (row.shift == kAnyShift || row.shift == shift))
            return &row;
    return nullptr;
}

QString DateLiteral(const QDate &date, bool oracle)
{
    // QDate::toString zero-pads each part, and an invalid date gives an empty string, so only the
    // quotes and the To_Date wrapper remain.
    if (oracle)
        return QStringLiteral("To_Date('") + date.toString(QStringLiteral("dd-MM-yyyy"))
               + QStringLiteral("' ,'DD-MM-YYYY' )");
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char('\'');
}

QString FoldAnswer(const QString &answer)
{
    QString t;
    // If the answer already ends in CR LF, the split yields an extra empty line, which the loop
    // adds as a single blank.
    const QStringList lines = (answer + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    // The split leaves one empty piece after the last CR LF.
    for (qsizetype n = 0; n + 1 < lines.size(); ++n) {
        QString line = lines.at(n);
        qsizetype cut = -1;
        // Every line except "&From " lines is cut at its first blank, keeping only the name; a
        // blank at index 0 does not cut. For example, "Id int" becomes "Id,".
        if (!line.startsWith(QLatin1String("&From "))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (blank >= 1)
                cut = blank;
        }
        // The vertical tab is replaced only after the cut point is found, so it never causes a
        // cut.
        line.replace(QChar(11), QLatin1Char(' '));
        if (cut >= 0)
            t += line.left(cut) + QLatin1Char(',');
        else
            t += line.trimmed() + QLatin1Char(' ');
    }
    // This drops the last line's trailing comma or blank. For example, "Id int\r\nName varchar"
    // gives "Id,Name," and then "Id,Name"; an empty answer gives "".
    t.chop(1);
    // This runs after folding, so "&From T" becomes a line break followed by "From T".
    t.replace(QLatin1Char('&'), QStringLiteral("\r\n"));
    return t;
}

AnswerInsertion PrepareAnswer(const QString &answer, const AnswerContext &ctx)
{
    AnswerInsertion out;
    // The start is set before the empty check, so a Nothing result still carries selStart.
    out.start = ctx.selStart;
    if (answer.isEmpty())
        return out;
    // A leading character 1 names an object to open; the rest is not folded.
    if (answer.startsWith(QChar(1))) {
        out.kind = AnswerInsertion::OpenObject;
        out.text = answer.mid(1);
        return out;
    }
    // The character 3 marker turns off the automatic blank. The blank that replaces it sits at
    // index 0, so the line is not cut there and trimmed() drops it.
    const bool noBlank = answer.startsWith(QChar(3));
    QString ans = answer;
    if (noBlank)
        ans.replace(QChar(3), QLatin1Char(' '));
    QString t = FoldAnswer(ans);
    // The "<<<" prefix is removed either way, but only text containing '%' goes to the clipboard;
    // other text continues without the prefix.
    if (t.startsWith(QLatin1String("<<<"))) {
        t = t.mid(3);
        if (t.contains(QLatin1Char('%'))) {
            out.kind = AnswerInsertion::Clipboard;
            out.text = t;
            return out;
        }
    }
    if (t.startsWith(QLatin1String("Declare"))) {
        out.kind = AnswerInsertion::Clipboard;
        out.text = t;
        return out;
    }
    // Automatic blank between the answer and a word that follows the caret.
    const QString after = ctx.marked ? ctx.value.mid(ctx.caretCol - 1) : ctx.line.mid(std::max(0, ctx.caretCol - 1));
    // The blank is added only when nothing is selected, the answer's first code unit is at or
    // above 'A', the caret is past column 1, the following text sorts at or above "A", and there
    // is no character 3 marker. Text starting with a digit or a blank sorts below "A".
    if (ctx.selText.isEmpty() && !t.isEmpty() && t.at(0) >= u'A' && ctx.caretCol > 1 && after >= QLatin1String("A")
        && !noBlank)
        t += QLatin1Char(' ');
    out.kind = AnswerInsertion::Insert;
    out.start = ctx.selStart;
    bool replaceTyped = false;
    // The form "\0" n "\0" text replaces the n typed characters before the selection. The search
    // starts at index 1, so n needs at least one digit. For example, n 3 moves the start back 3,
    // and count becomes 3, or 4 when the selection has two or more characters.
    if (t.startsWith(QChar(0))) {
        t = t.mid(1);
        const qsizetype zero = t.indexOf(QChar(0), 1);
        if (zero >= 1) {
            const int n = t.left(zero).toInt();
            out.start -= n;
            t = t.mid(zero + 1);
            out.count = n + (ctx.selText.size() >= 2 ? 1 : 0);
            replaceTyped = true;
        }
    }
    // This runs after folding, so "Id,Name" becomes "Id, Name". HTML gets a blank only after '='.
    t.replace(QLatin1Char(','), QStringLiteral(", "));
    t.replace(QLatin1Char('='), ctx.html ? QStringLiteral("= ") : QStringLiteral(" = "));
    if (!replaceTyped) {
        if (t.startsWith(QLatin1String("Exec "))) {
            const qsizetype e = ctx.line.left(ctx.caretCol).lastIndexOf(QLatin1String("Exec "), -1, Qt::CaseInsensitive);
            if (e >= 0) {
                // Replaces the old call from its "Exec " to the caret.
                out.count = ctx.caretCol - int(e);
                out.text = t;
                out.placeCaret = false;
                return out;
            }
        }
        // Two-character operators are tried first, so ">=" is not split at '>'. Searching from
        // index 1 ignores a leading operator. For example, "x(?)" with the selection "a>=b" gives
        // "x(a)>=x(b)"; without an operator, every '?' takes the whole selection.
        if (t.contains(QLatin1Char('?')) && !ctx.selText.isEmpty() && !ctx.selText.contains(QLatin1Char('\n'))) {
            const QString sel = ctx.selText;
            qsizetype op = -1;
            int opLen = 0;
            for (const char *o : {">=", "<=", "<>"}) {
                const qsizetype at = sel.indexOf(QLatin1String(o), 1);
                if (at >= 1) {
                    op = at;
                    opLen = 2;
                    break;
                }
            }
            if (op < 0) {
                for (const char *o : {"=", "<", ">"}) {
                    const qsizetype at = sel.indexOf(QLatin1String(o), 1);
                    if (at >= 1) {
                        op = at;
                        opLen = 1;
                        break;
                    }
                }
            }
            if (op >= 1) {
                QString left = t, right = t;
                t = left.replace(QLatin1Char('?'), sel.left(op)) + sel.mid(op, opLen)
                    + right.replace(QLatin1Char('?'), sel.mid(op + opLen));
            } else {
                t.replace(QLatin1Char('?'), sel);
            }
        }
    }
    // Plain inserts keep a count of 0.
    out.text = t;
    return out;
}

} // namespace objedit
