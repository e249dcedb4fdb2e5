/*
 * Builds the script editor's template texts and turns a list choice or a completion choice into an
 * EditorEdit for the current line: a search, a whole-line replacement or an insertion at the
 * caret. The chooser's list is one CRLF-joined string for a popup, and TemplateFromAnswer reads
 * that popup's answer back. The static lists are built on the first call and returned by
 * reference.
 */
#include "viewer/authoring/ScriptTemplates.h"

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Only trailing spaces are cut, not tabs or other whitespace; an empty or all-space string gives
// an empty result.
QString TrimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

const QStringList &ChooserTemplates()
{
    static const QStringList list = {
        QStringLiteral("$REM"),           QStringLiteral("$Scroll UP|Down|Left|Right[,1]"),
        QStringLiteral("DEFAULT"),        QStringLiteral("$Zoom 0,0"),
        QStringLiteral("$Frame"),         QStringLiteral("\\Empty.txt"),
        QStringLiteral("{Draw1}"),        QStringLiteral("{Draw1,2+Draw2,2+Draw3}"),
        QStringLiteral("{Off}"),          QStringLiteral("\\=Notes1.txt"),
        QStringLiteral("$GOTO lbl"),      QStringLiteral("$DELAY 3"),
        QStringLiteral("$TIMER 3"),       QStringLiteral("$EXEC Filename /Exit"),
        QStringLiteral("$LBL:"),          QStringLiteral("$Curt"),
        QStringLiteral("$Kar{#}"),        QStringLiteral("$FADE 1"),
        QStringLiteral("$BACKGROUND 1"),  QStringLiteral("$FONT DEFAULT"),
        QStringLiteral("$DEFDIR Path"),
    };
    return list;
}

QString TemplateChooserList(const QString &filter)
{
    QString all, matches;
    for (const QString &t : ChooserTemplates()) {
        all += t + CRLF;
        // A filter needs two or more characters and a leading "$", so "$" alone shows just the
        // full list; "$sc" matches "$Scroll UP|Down|Left|Right[,1]" without regard to case.
        if (filter.size() >= 2 && filter.startsWith(QLatin1Char('$')) && t.startsWith(filter, Qt::CaseInsensitive))
            matches += t + CRLF;
    }
    // The extra CRLF leaves an empty line between the matched block and the full list.
    return matches.isEmpty() ? all : matches + CRLF + all;
}

QString TemplateFromAnswer(const QString &answer)
{
    const qsizetype bar = answer.indexOf(QLatin1Char('|'));
    // No bar (-1) or a bar at index 0 means nothing was chosen; "3|$DELAY 3" gives "$DELAY 3".
    if (bar < 1)
        return {};
    // Only the first bar splits, so a template holding bars keeps them; "$Kar{#}" becomes "$Kar{",
    // CRLF, "}".
    return answer.mid(bar + 1).replace(QLatin1Char('#'), CRLF);
}

const QStringList &TemplateListItems()
{
    static const QStringList items = {QStringLiteral("Title"),      QStringLiteral("Menu"),
                                      QStringLiteral("Labels"),     QStringLiteral("----------"),
                                      QStringLiteral("$MenuItem"),  QStringLiteral("$SET"),
                                      QStringLiteral("::Title"),    QStringLiteral("Others... (Ctrl-Space)!")};
    return items;
}

EditorEdit TemplateListEdit(int index, const QString &currentLine, const QString &chosen)
{
    static const char *const searches[] = {"$REM || ::", "$MENU", "$LBL || $GOTO"};
    // Items 0 to 2 ("Title", "Menu", "Labels") edit nothing and return their search words.
    if (index >= 0 && index <= 2)
        return {EditorEdit::Search, QLatin1String(searches[index])};
    QString t;
    switch (index) {
    case 4: t = CRLF + QStringLiteral("$MENUITEM \\p.jpg,lbl,Title") + CRLF; break;
    case 5: t = CRLF + QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}") + CRLF; break;
    case 6:
        t = CRLF + QStringLiteral("::Put title#here {$pic=\\p.jpg} $SET {$back=default} {$Color=default}") + CRLF;
        break;
    case 3:
    case 7:
        // Items 3 and 7 take the chooser's result; fewer than two characters gives no edit.
        if (chosen.size() < 2)
            return {};
        // "{Off}" is inserted bare at the caret; any other choice is wrapped in CRLFs so that it
        // stands on its own line.
        t = chosen == QLatin1String("{Off}") ? chosen : CRLF + chosen + CRLF;
        break;
    default: return {};
    }
    const QString cur = TrimRight(currentLine);
    // When the current line is a "$" command that the template begins with, the line is replaced
    // by the template with every CRLF removed; a current "$SET" with item 5 gives the whole "$SET
    // {...}" line.
    if (cur.startsWith(QLatin1Char('$')) && t.startsWith(CRLF + cur, Qt::CaseInsensitive))
        return {EditorEdit::ReplaceLine, QString(t).remove(CRLF)};
    // On an empty line the leading CRLF is dropped so no blank line is left above the insertion.
    if (cur.isEmpty() && t.startsWith(QLatin1Char('\r')))
        t.remove(0, 2);
    return {EditorEdit::Insert, t};
}

QString CompletionFilter(const QString &editorValue)
{
    // Upper-cased and right-trimmed; the chooser compares without case.
    return TrimRight(editorValue.toUpper());
}

EditorEdit CompletionEdit(const QString &currentLine, const QString &chosen)
{
    if (chosen.size() < 2)
        return {};
    // "$REM" comments out the current line by prefixing it, keeping its text.
    if (chosen == QLatin1String("$REM"))
        return {EditorEdit::ReplaceLine, QStringLiteral("$REM ") + currentLine};
    // "DEFAULT" and "{Off}" go in at the caret; every other choice replaces the line.
    if (chosen.startsWith(QLatin1String("DEF")) || chosen == QLatin1String("{Off}"))
        return {EditorEdit::Insert, chosen};
    return {EditorEdit::ReplaceLine, chosen};
}

} // namespace viewer
