/*
 * Re-indents stored SQL lines one at a time. Leading blanks and Tabs are replaced by an indent
 * built from the host's block value and continuation rules. The formatter keeps prev and inList
 * between calls, so lines must be passed in text order. Each rule looks at the current line's
 * marked start and at how the previous counted line ended. It also holds the comment, uncomment
 * and block-value reading that go with it.
 */
#include "controls/editor/SqlFormatter.h"

#include "controls/editor/ColourMarks.h"
#include "platform/text/TextHelpers.h"

using namespace vb;

namespace editor {

namespace {

const QString Mk = QString(QChar(5)) + QLatin1Char('#');

bool endsWithRun(const QString &prev, const QString &tail)
{
    // Tail must be the last run before the closing mark, e.g. "SELECT" immediately followed by
    // EndMark().
    return prev.endsWith(tail + EndMark());
}

// Keywords that end the condition lines after a WHERE; "#1ELSE" counts only right after the mark's first character.
int statementAfterWhere(const QString &u)
{
    static const char *const words[] = {"#1ORDE", "#1GROU", "#1INSER", "#1DELE", "#1UPDA", "#1WHIL",
                                        "#1IF",   "#1DECL", "#1FOR",   "#1SET",  "#1SELEC"};
    for (const char *w : words) {
        const int p = InStr(u, QLatin1String(w));
        if (p > 0)
            return p;
    }
    return InStr(u, QStringLiteral("#1ELSE")) == 2 ? 2 : 0;
}

} // namespace

QString CommentStoredLine(const QString &stored)
{
    return QStringLiteral("--") + stored;
}

bool UncommentStoredLine(QString &stored)
{
    // Leading blanks are ignored by the test; the first "--" of the whole string is what gets
    // removed.
    if (!Trim(stored).startsWith(ClassMark(4) + QStringLiteral("--")))
        return false;
    stored.remove(stored.indexOf(QStringLiteral("--")), 2);
    return true;
}

bool BlockValues::next(int &value)
{
    const qsizetype bar = m_values.indexOf(QLatin1Char('|'), m_pos);
    if (bar < 0)
        return false;
    // The text between the read position and the next "|" goes through Val. When no "|" remains,
    // the position stays put and false is returned.
    value = int(Val(m_values.mid(m_pos, bar - m_pos)));
    m_pos = bar + 1;
    return true;
}

QString SqlFormatter::formatLine(const QString &stored, int blockValue)
{
    if (stored.isEmpty())
        return stored;
    qsizetype lead = 0;
    while (lead < stored.size() && (stored[lead] == QLatin1Char(' ') || stored[lead] == QLatin1Char('\t')))
        ++lead;
    const QString L = stored.mid(lead);
    const QString u = UCase(L);
    // Comments and labels keep their place and are no previous line for the rules.
    if (L.startsWith(ClassMark(6)) || L.startsWith(ClassMark(4)) || Left(L, 9).contains(QLatin1Char(':')))
        return stored;

    const QString mk5 = Mk + QLatin1Char('5');
    // Mk plus the class digit is three characters, so Left(u, 5) keeps two letters ("AN" for AND)
    // and Left(u, 7) keeps four ("INNE"). The appended "|" makes each a whole entry of the joined
    // list. Lines starting with AND, OR, a join word or ON are continuations.
    bool cont = InStr(mk5 + QStringLiteral("AN|") + mk5 + QStringLiteral("OR|"), Left(u, 5) + QLatin1Char('|')) > 0
        || InStr(mk5 + QStringLiteral("LEFT|") + mk5 + QStringLiteral("INNE|") + mk5 + QStringLiteral("RIGH|") + mk5
                     + QStringLiteral("JOIN|"),
                 Left(u, 7) + QLatin1Char('|'))
            > 0
        || Left(u, 5) == mk5 + QStringLiteral("ON");

    // A list ends at the first line that neither starts with a class-2 comma nor follows a line
    // ending in "," or SET.
    if (inList && Left(u, 4) != Mk + QStringLiteral("2,") && !endsWithRun(prev, QStringLiteral(","))
        && !endsWithRun(prev, QStringLiteral("#1SET")))
        inList = false;
    if (inList)
        cont = true;

    // Example: 36 gives depth 2, i.e. twelve blanks or two Tabs; 34 gives four blanks; less gives
    // no indent. An END line sits one level out.
    int depth = blockValue - 34;
    if (Left(u, 6) == Mk + QStringLiteral("1END"))
        --depth;
    QString indent;
    if (depth > 0)
        indent = opt.blanks ? Space(depth * 6) : String(depth, QLatin1Char('\t'));
    else if (depth == 0)
        indent = Space(4);

    const QString four = Space(4);
    if (cont) {
        indent += four;
    } else if (opt.whereRules) {
        bool done = false;
        if (Left(prev, 8) == Mk + QStringLiteral("1WHERE")) {
            inList = false;
            const int p = statementAfterWhere(u);
            // After a WHERE line, this line is still a condition when no statement keyword
            // appears, or when a "(" comes before it.
            if (p == 0 || InStr(Left(u, p - 1), QStringLiteral("(")) > 0) {
                indent += four;
                done = true;
            }
        }
        if (!done) {
            // A previous line ending in AND, OR or WHERE adds four blanks. One ending in INTO or
            // SELECT adds four and opens a list.
            for (const char *tail : {"AND", "5OR", "1WHERE"})
                if (endsWithRun(prev, QLatin1String(tail)))
                    indent += four;
            if (endsWithRun(prev, QStringLiteral("1INTO")) || endsWithRun(prev, QStringLiteral("1SELECT"))) {
                inList = true;
                indent += four;
            }
        }
    }

    // The previous line for the next one: its trailing comment does not count.
    prev = Trim(QString(u).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    int c = InStrRev(prev, ClassMark(4) + QStringLiteral("--"));
    if (c == 0)
        c = InStrRev(prev, ClassMark(6) + QStringLiteral("/*"));
    if (c > 0 && InStr(c, prev, QStringLiteral("*/") + EndMark()) == 0)
        prev = RTrim(Left(prev, c - 1));
    // Lines holding SELECT, UPDATE or EXEC make the lines after them list lines until the
    // end-of-list test above fails.
    if (prev.contains(Mk + QStringLiteral("1SELECT")) || prev.contains(Mk + QStringLiteral("1UPDAT"))
        || prev.contains(Mk + QStringLiteral("1EXEC")))
        inList = true;
    return indent + L;
}

} // namespace editor
