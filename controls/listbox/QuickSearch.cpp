/*
 * Runs the list control's quick search. ParsePromptAnswer turns a typed answer into select-all,
 * clear-all, a jump to a line number or a SearchRequest. RunQuickSearch then fills lists.items
 * with each matching line and its number, keeping lists.history and lists.sWord up to date. Lines
 * in the hidden flag band are skipped, and a search that lists nothing may run again with a
 * changed string. The three reduced builds get no line-number jumps, no block-mark rewriting and
 * no second tries.
 */
#include "controls/listbox/QuickSearch.h"

#include "controls/listbox/Outliner.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

namespace listbox {

namespace {

const QChar KeyMark(2);
const QChar IconChar(4);

// Lines the search passes over: the hidden band of the flag words.
bool SkippedBySearch(int word)
{
    // Lines whose flag word lies between WalkHiddenFrom and FoldFlag are never listed, whatever
    // the search kind.
    return word >= WalkHiddenFrom && word <= FoldFlag;
}

bool IsNumericText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// Position (1-based) of word in u standing as a whole word, 0 when there is none.
int WholeWordPos(const QString &u, const QString &word)
{
    if (word.isEmpty())
        return 0;
    // Each hit is tried in turn. A hit counts only when the character before it is absent or a
    // delimiter and the same holds for the character after it; otherwise the search resumes one
    // character past the hit's start.
    int from = 1;
    for (;;) {
        const int q = vb::InStr(from, u, word);
        if (q < 1)
            return 0;
        const int after = q + int(word.size()); // 1-based position of the character after it
        const bool startOk = q == 1 || IsWordDelimiter(u.at(q - 2));
        const bool endOk = after > u.size() || IsWordDelimiter(u.at(after - 1));
        if (startOk && endOk)
            return q;
        from = q + 1;
    }
}

// The search list's text of line i: its plain text, after a leading icon key, marked when it is the current line.
QString ItemText(const LineStore &lines, int i, int currentLine)
{
    QString t = lines.plainText(i);
    // Everything up to and including the second icon character is dropped. Without a second one
    // the text stays as it is.
    if (t.startsWith(IconChar)) {
        const qsizetype p = t.indexOf(IconChar, 1);
        if (p > 0)
            t = t.mid(p + 1);
    }
    if (i == currentLine)
        t.prepend(QStringLiteral("<->  "));
    return t;
}

bool IsDeclarationLine(const QString &stored)
{
    // DIM must stand as a separate word. STATIC, PRIVATE or PUBLIC followed by a blank may sit
    // anywhere in the line.
    const QString u = stored.toUpper();
    if (u.contains(QStringLiteral(" DIM ")) || u.startsWith(QStringLiteral("DIM ")))
        return true;
    for (const char *word : {"STATIC ", "PRIVATE ", "PUBLIC "}) {
        if (u.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

bool IsWordDelimiter(QChar c)
{
    return c == KeyMark || c == u'\t' || WordDelimiters.contains(c);
}

bool ReducedSearch(ControlBuild build)
{
    return build == ControlBuild::HelpViewer || build == ControlBuild::CommandLibrary
        || build == ControlBuild::WizardLibrary;
}

QString QuickSearchPrompt(ControlBuild build)
{
    // The line-number hint is left out for the reduced builds, whose ParsePromptAnswer ignores
    // "?NN".
    if (ReducedSearch(build))
        return QStringLiteral("Type SubString for Quick Search");
    return QStringLiteral("Type SubString for Quick Search") + vb::vbCrLf + QStringLiteral("or ?NN - Line number");
}

SearchOutcome RunQuickSearch(const SearchContext &ctx, const SearchRequest &req, SearchLists &lists)
{
    const LineStore &lines = ctx.lines;
    const bool reduced = ReducedSearch(ctx.build);
    const bool declaration = req.kind == SearchRequest::Declaration;
    const bool occurrence = req.kind == SearchRequest::Occurrence;
    const bool title = req.kind == SearchRequest::Title;
    // Copied because the "/P" and "/F" forms clear it.
    bool startAnchor = req.startAnchor;
    const bool endAnchor = req.endAnchor;

    QString s;
    switch (req.kind) {
    case SearchRequest::Typed: s = req.text.toUpper(); break;
    case SearchRequest::Title: s = QStringLiteral("::"); break;
    case SearchRequest::History:
    case SearchRequest::Word:
    case SearchRequest::Occurrence: s = lists.sWord.toUpper(); break;
    case SearchRequest::Declaration: break;
    }

    // Procedure-list form: the occurrence request, or "/P" and "/F".
    bool procForm = false;
    // A trailing delimiter is cut off, and the cut word is written back to sWord for the
    // whole-word test and the later filter.
    if (occurrence) {
        if (!s.isEmpty() && WordDelimiters.contains(s.back()))
            s.chop(1);
        lists.sWord = s;
        procForm = true;
    } else if (startAnchor && (s == QStringLiteral("P") || s == QStringLiteral("F"))) {
        startAnchor = false;
        procForm = true;
    }
    const QString searched = s;
    QString s2;
    if (procForm) {
        // The outliner writes keywords behind character 2, so these strings match only marked
        // keywords in the stored line, never plain text.
        s = KeyMark + QStringLiteral("PROCEDURE");
        s2 = KeyMark + QStringLiteral("FUNCTION");
    }

    // History: newest first, at most 15 entries.
    const bool adds = req.kind == SearchRequest::Typed || title || req.kind == SearchRequest::Word || occurrence;
    // Anchored searches are not remembered, but "/P" and "/F" are, since their anchor was cleared.
    // The help viewer and wizard library keep the text as typed; other builds keep s, or sWord for
    // the procedure form. Duplicate entries are not checked.
    if (adds && !startAnchor) {
        const bool textEntry = ctx.build == ControlBuild::HelpViewer || ctx.build == ControlBuild::WizardLibrary;
        const QString entry = textEntry ? searched : (s.startsWith(KeyMark) ? lists.sWord : s);
        // Reduced builds need an entry of three characters; the others need a search string of
        // two.
        const bool longEnough = reduced ? entry.size() >= 3 : s.size() >= 2;
        if (longEnough && !entry.isEmpty()) {
            lists.history.prepend(entry);
            while (lists.history.size() > HistorySize)
                lists.history.removeAt(HistorySize);
        }
    }

    bool found = false;
    bool orForm = false;
    bool retriedDbo = false;
    bool retriedQuote = false;
    bool retriedLayout = false;
    // Each pass searches with s, and a pass that lists nothing may change s and run again. Each
    // kind of second try happens at most once.
    for (;;) {
        const QString P = s;
        bool compound = false;
        orForm = false;
        QString firstTerm;
        QString restTerm;
        QStringList orTerms;
        if (!procForm && !declaration) {
            // " && " is taken only when it starts past the first character; otherwise " || " is
            // looked for. OR keeps every term, while AND keeps the whole rest as one term, so "A
            // && B && C" tests "A" and "B && C".
            int p = vb::InStr(P, QStringLiteral(" && "));
            if (p < 2)
                p = vb::InStr(P, QStringLiteral(" || "));
            if (p > 1) {
                compound = true;
                orForm = vb::Mid(P, p, 4) == QStringLiteral(" || ");
                firstTerm = vb::Left(P, p - 1);
                if (orForm)
                    orTerms = vb::Split(P, QStringLiteral(" || "));
                else
                    restTerm = vb::Mid(P, p + 4);
            }
        }
        // A lone "EXEC " also finds "EXECUTE ", and tabs count as blanks so that EXEC followed by
        // a tab still matches.
        const bool execForm = !reduced && s == QStringLiteral("EXEC ");
        bool compoundTested = false;

        const int n = lines.count();
        for (int i = 1; i <= n; ++i) {
            if (SkippedBySearch(lines.word(i)))
                continue;
            if (declaration) {
                // Declaration lines are added to whatever the list already holds, using their
                // plain text, and found stays false.
                if (IsDeclarationLine(lines.line(i)))
                    lists.items.append({lines.plainText(i), i});
                continue;
            }
            bool match = false;
            if (procForm) {
                QString u = lines.line(i).toUpper();
                int q = 0;
                // Only the Ora style looks for the marked keywords. An occurrence request falls
                // back to a whole-word hit in the plain text, so in other styles "/P" and "/F"
                // list nothing.
                if (ctx.codeStyle == StyleOra) {
                    q = vb::InStr(u, s);
                    if (q < 1)
                        q = vb::InStr(u, s2);
                }
                if (occurrence && q < 1) {
                    u = lines.plainText(i).toUpper();
                    q = WholeWordPos(u, lists.sWord);
                }
                match = q >= 1 && (!endAnchor || q == u.size() - s.size() + 1);
            } else if (compound) {
                // Anchors have no settled meaning with several terms: the terms alone decide.
                const QString u = lines.line(i).toUpper();
                if (orForm) {
                    for (const QString &term : orTerms) {
                        if (!term.isEmpty() && u.contains(term)) {
                            match = true;
                            break;
                        }
                    }
                } else {
                    match = u.contains(firstTerm) && u.contains(restTerm);
                }
                compoundTested = true;
            } else {
                QString u;
                // With a start anchor the search runs on the stored line, with its marks, from
                // after its first ". " and left-trimmed. Otherwise it runs on the plain text.
                if (startAnchor) {
                    u = lines.line(i).toUpper();
                    const int dot = vb::InStr(u, QStringLiteral(". "));
                    if (dot > 0)
                        u = vb::Mid(u, dot + 2);
                    u = vb::LTrim(u);
                } else {
                    u = lines.plainText(i).toUpper();
                }
                if (!reduced) {
                    // A parenthesis next to a block mark is joined back to its text, so "(X" still
                    // finds it.
                    u.replace(QStringLiteral("(/+\\"), QStringLiteral("("));
                    u.replace(QStringLiteral("/-\\)"), QStringLiteral(")"));
                    if (execForm)
                        u.replace(u'\t', u' ');
                }
                int q = vb::InStr(u, s);
                if (execForm && q < 1)
                    q = vb::InStr(u, QStringLiteral("EXECUTE "));
                // Second try with ".  " collapsed to ".", so "RS.NAME" finds "RS.  NAME".
                if (q < 1 && u.contains(QStringLiteral(".  ")))
                    q = vb::InStr(vb::Replace(u, QStringLiteral(".  "), QStringLiteral(".")), s);
                match = q >= 1;
                // With an end anchor the hit must end the line. Example: u "ABCD", s "CD": 4 - 2 +
                // 1 = 3, the position of "CD".
                if (match && endAnchor)
                    match = q == u.size() - s.size() + 1;
                if (match && startAnchor)
                    match = q == 1;
                // A title hit must start at the first or second character.
                if (match && title)
                    match = q <= 2;
            }
            if (!match)
                continue;
            // The first match of a pass clears the old list; a pass with no matches leaves it for
            // the checks below.
            if (!found) {
                lists.items.clear();
                found = true;
            }
            lists.items.append({ItemText(lines, i, ctx.currentLine), i});
        }
        // After a compound pass only the first term is kept, so the second tries below work on it
        // alone.
        if (compoundTested)
            s = firstTerm;

        // A title search that finds nothing keeps the old list and returns at once if that list
        // has items, whatever selectForm asks.
        if (!lists.items.isEmpty() && !found && !declaration && s == QStringLiteral("::"))
            return {SearchOutcome::ShowIfItems, false};
        if (!found && !declaration)
            lists.items.clear();
        // In full builds an occurrence list keeps only items that contain the word, plus the
        // current line and items starting "(-) ". A word starting with '/' or '\' turns this
        // filter off.
        if (occurrence && !reduced && !lists.items.isEmpty()) {
            if (!lists.sWord.startsWith(u'/') && !lists.sWord.startsWith(u'\\')) {
                for (qsizetype k = lists.items.size() - 1; k >= 0; --k) {
                    const QString &t = lists.items.at(k).text;
                    if (!t.toUpper().contains(lists.sWord) && !t.startsWith(QStringLiteral("<-> "))
                        && !t.startsWith(QStringLiteral("(-) ")))
                        lists.items.removeAt(k);
                }
            }
        } else if (!reduced && s.size() >= 3 && lists.items.isEmpty() && !orForm && !declaration) {
            // Second tries: an owner prefix or quotes the list does not carry, or the wrong keyboard layout.
            if (ctx.noColor && !retriedDbo && s.startsWith(QStringLiteral("DBO."))) {
                // Only with noColor set, and only once, the search runs again without an owner
                // prefix.
                retriedDbo = true;
                s = s.mid(4);
                continue;
            }
            if (ctx.noColor && !retriedQuote && s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\'')) {
                retriedQuote = true;
                s = s.mid(1, s.size() - 2);
                continue;
            }
            // If the first character code is 192 or more, the string is converted by
            // SwitchKbdLayout. The pass repeats only when the result starts below 192.
            if (!retriedLayout && vb::Asc(s) >= 192) {
                retriedLayout = true;
                s = textutils::SwitchKbdLayout(s);
                if (vb::Asc(s) < 192)
                    continue;
            }
        }
        break;
    }

    // Apart from the title return above, selectForm alone picks the outcome; found tells whether
    // this search listed anything.
    if (req.selectForm > 0)
        return {SearchOutcome::SelectListed, found};
    if (req.selectForm < 0)
        return {SearchOutcome::DeselectListed, found};
    return {SearchOutcome::ShowAlways, found};
}

PromptAction ParsePromptAnswer(const QString &answer, int selectForm, ControlBuild build)
{
    const bool reduced = ReducedSearch(build);
    if (reduced)
        selectForm = 0;
    QString a = answer;
    PromptAction out;
    // With a select form, "*" alone or with one more character selects or clears all. A longer
    // answer loses the '*' and is searched as text.
    if (selectForm != 0 && a.startsWith(u'*')) {
        if (a.size() < 3) {
            out.kind = selectForm > 0 ? PromptAction::SelectAll : PromptAction::ClearAll;
            return out;
        }
        a = a.mid(1);
    }
    if (!reduced && a.size() > 1 && a.startsWith(u'?') && IsNumericText(a.mid(1))) {
        out.kind = PromptAction::GoToLine;
        out.line = forms::CLng(a.mid(1).trimmed().toDouble());
        return out;
    }
    SearchRequest req;
    req.kind = SearchRequest::Typed;
    req.selectForm = selectForm;
    // '/' anchors the start and '\' both ends. "/P" and "/F" become procedure-list searches in
    // RunQuickSearch.
    if (a.startsWith(u'/')) {
        req.startAnchor = true;
        a = a.mid(1);
    } else if (a.startsWith(u'\\')) {
        req.startAnchor = req.endAnchor = true;
        a = a.mid(1);
    }
    // An answer with nothing left after its markers returns the action with its default kind.
    if (a.isEmpty())
        return out;
    req.text = a.toUpper();
    out.kind = PromptAction::Search;
    out.request = req;
    return out;
}

} // namespace listbox
