/*
 * Finds and splits pointer blocks in the notes text, each headed "/\: name{" and closed by "}"
 * plus CRLF. SplitPointerBlock takes FindPointerBlock's span and cuts the block at each later
 * "$point " line into blocks named name_k. It then rewrites the matching step of the "$REF" line
 * above the page line in ShowScript to list the new parts. ScriptPos and PageLinePos shift by the
 * script's change in length.
 */
#include "viewer/render/PointerBlocks.h"

#include "viewer/ViewerState.h"

namespace viewer::render {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPoint = QStringLiteral("$point ");

QString header(const QString &name)
{
    return QStringLiteral("/\\: ") + name + QLatin1Char('{');
}

// The split names: name_k with k the next number no block header in the notes uses yet.
int nextFreeNumber(const QString &notes, const QString &name, int from)
{
    int k = from;
    // The header match ignores case and includes the trailing CRLF.
    while (notes.contains(header(name + QLatin1Char('_') + QString::number(k)) + kCrLf, Qt::CaseInsensitive))
        ++k;
    return k;
}

// The new text of the block's own step inside the reference line's braces, or an empty text when no step of
// the line names the block.
QString rewriteSteps(const QString &refLine, const QString &name, const QStringList &parts, int &stepStart,
                     int &stepLen)
{
    // Steps are separated by '+' inside the braces. A line without '}' is read to its end.
    const int open = refLine.indexOf(QLatin1Char('{'));
    if (open < 0)
        return QString();
    int close = refLine.indexOf(QLatin1Char('}'), open);
    if (close < 0)
        close = refLine.size();
    int at = open + 1;
    while (at <= close) {
        int plus = refLine.indexOf(QLatin1Char('+'), at);
        if (plus < 0 || plus > close)
            plus = close;
        const QString step = refLine.mid(at, plus - at);
        const int comma = step.indexOf(QLatin1Char(','));
        const QString stepName = (comma < 0 ? step : step.left(comma)).trimmed();
        if (stepName.compare(name, Qt::CaseInsensitive) == 0) {
            // delay keeps its leading comma.
            const QString delay = comma < 0 ? QString() : step.mid(comma);
            QString text = stepName;
            // Example: step "pg,5" with parts pg_1 and pg_2 becomes "pg,3+pg_1,3+pg_2,5". The
            // original delay moves to the last part. With no parts, a step without a delay gains
            // ",3".
            if (parts.isEmpty()) {
                text += delay.isEmpty() ? QStringLiteral(",3") : delay;
            } else {
                text += QStringLiteral(",3");
                for (int i = 0; i < parts.size(); ++i)
                    text += QLatin1Char('+') + parts.at(i) + (i + 1 < parts.size() ? QStringLiteral(",3") : delay);
            }
            stepStart = at;
            stepLen = plus - at;
            return text;
        }
        at = plus + 1;
    }
    return QString();
}

} // namespace

QString PointerBlockName(const QString &refBlock)
{
    const int comma = refBlock.indexOf(QLatin1Char(','));
    // For example, "{pg,5}" gives "{pg".
    return comma < 0 ? refBlock : refBlock.left(comma);
}

BlockSpan FindPointerBlock(const QString &notes, const QString &name)
{
    BlockSpan span;
    QString bare = name;
    bare.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    span.name = bare.trimmed();
    const QString key = header(span.name);
    // found stays false unless both the header and a later "}" plus CRLF are present.
    const int at = notes.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return span;
    const int start = at + key.size();
    const int close = notes.indexOf(QStringLiteral("}\r\n"), start);
    if (close < 0)
        return span;
    span.found = true;
    span.bodyStart = start;
    span.bodyEnd = close;
    return span;
}

// Each "$point " line starts a new entry. Entry 1 holds the text before the first pointer line
// with an empty line, and each later entry holds a pointer line with the text after it. For
// example, "a", "$point x", "b" gives {1,"","a"} and {2,"$point x","b"}, each text ending in CRLF.
QList<PointerEntry> PointerEntries(QString body)
{
    int last = body.size();
    // Trailing spaces are ignored when checking for a final CRLF, so the last line is always
    // terminated.
    while (last > 0 && body.at(last - 1) == QLatin1Char(' '))
        --last;
    if (!QStringView(body).left(last).endsWith(kCrLf))
        body += kCrLf;
    QList<PointerEntry> entries;
    QString text;
    QString line;
    int n = 0;
    int at = 0;
    for (;;) {
        const int end = body.indexOf(kCrLf, at);
        if (end < 0)
            break;
        const QString l = body.mid(at, end - at);
        if (l.contains(kPoint, Qt::CaseInsensitive)) {
            ++n;
            entries.append({n, line, text});
            text.clear();
            line = l.trimmed();
        } else {
            text += l + kCrLf;
        }
        at = end + 2;
    }
    entries.append({n + 1, line, text});
    return entries;
}

int FindRefLine(const QString &showScript, int scriptPos)
{
    // scriptPos is 1-based. The reference line is looked for two lines above the one holding it,
    // with the page line in between. The result is its 1-based start, or 0.
    const QString before = showScript.left(qMax(0, scriptPos - 1));
    const int pageEnd = before.lastIndexOf(kCrLf);
    if (pageEnd <= 0)
        return 0;
    const int refEnd = before.lastIndexOf(kCrLf, pageEnd - 1);
    if (refEnd < 0)
        return 0;
    const int prev = refEnd > 0 ? before.lastIndexOf(kCrLf, refEnd - 1) : -1;
    const int start = prev < 0 ? 0 : prev + 2;
    const QString line = showScript.mid(start, 10).trimmed();
    // Only the first 10 characters of the line are checked for "$REF", ignoring case.
    return line.startsWith(QStringLiteral("$REF"), Qt::CaseInsensitive) ? start + 1 : 0;
}

void SplitPointerBlock(ViewerState &s, const BlockSpan &block)
{
    // The flag is cleared whether or not anything is split.
    s.SplitPointers = false;
    if (!block.found)
        return;
    const QString &name = block.name;
    QString body = s.NotesTail.mid(block.bodyStart, block.bodyEnd - block.bodyStart);

    // Each pointer line after the first opens a block of its own.
    QStringList parts;
    int k = 0;
    // The search starts at offset 14. After each insert it resumes 15 characters past the inserted
    // text, so the pointer line just cut at is not found again.
    int p = body.size() > 14 ? body.indexOf(kPoint, 14, Qt::CaseInsensitive) : -1;
    while (p >= 0) {
        // Passing k+1 keeps the numbers rising. The new headers exist only in body, which
        // nextFreeNumber does not see.
        k = nextFreeNumber(s.NotesTail, name, k + 1);
        const QString part = name + QLatin1Char('_') + QString::number(k);
        // This closes the block before the pointer line and opens the next part. For "pg" that is
        // CRLF, "}", CRLF, "/\: pg_1{" and CRLF.
        const QString inserted = kCrLf + QLatin1Char('}') + kCrLf + header(part) + kCrLf;
        body.insert(p, inserted);
        parts.append(part);
        const int from = p + inserted.size() + 15;
        p = from < body.size() ? body.indexOf(kPoint, from, Qt::CaseInsensitive) : -1;
    }

    const int start = FindRefLine(s.ShowScript, s.ScriptPos);
    // Without a reference line nothing is written, and the notes stay as they were.
    if (start < 1)
        return;
    const int end = s.ShowScript.indexOf(kCrLf, start - 1);
    if (end < 0)
        return;
    const QString old = s.ShowScript.mid(start - 1, end - (start - 1));
    int stepStart = 0;
    int stepLen = 0;
    const QString steps = rewriteSteps(old, name, parts, stepStart, stepLen);
    if (steps.isEmpty())
        return;
    QString ref = old;
    ref.replace(stepStart, stepLen, steps);
    s.ShowScript = s.ShowScript.left(start - 1) + ref + s.ShowScript.mid(end);
    // ScriptPos lies below the reference line, so it shifts by the line's growth.
    s.ScriptPos += int(ref.size() - old.size());
    // The page line below the reference line moves with it, so later option writes still reach it.
    if (s.PageLinePos > start)
        s.PageLinePos += int(ref.size() - old.size());
    s.ScriptChanged = true;
    // With no parts, only the script step may have changed; the notes are not written.
    if (parts.isEmpty())
        return;
    // An empty line left before a closing brace, where an insert met a line end, is collapsed.
    body.replace(QStringLiteral("\r\n\r\n}"), QStringLiteral("\r\n}"));
    s.NotesTail = s.NotesTail.left(block.bodyStart) + body + s.NotesTail.mid(block.bodyEnd);
}

} // namespace viewer::render
