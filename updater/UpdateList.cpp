/*
 * Splits an update list's text into its parts and reads single command lines from it.
 * ParseUpdateList turns CRLF into LF and trims every line. It takes the first line as the
 * identifier, keeps lines up to the "::DRAVO" marker as shown lines, and keeps the lines after the
 * marker as commands. ParseCommand reads one of those command lines. FlatSource maps a COPY source
 * to the payload's name in the update folder.
 */
#include "updater/UpdateList.h"

namespace vazi {

UpdateList ParseUpdateList(const QString &text)
{
    UpdateList list;
    QString whole = text;
    whole.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = whole.split(QLatin1Char('\n'));
    bool commands = false;
    bool first = true;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // The first line is still handled below, so it also lands in shownLines; if it is the
        // marker itself, it becomes the identifier and command mode starts.
        if (first) {
            list.identifier = line;
            first = false;
        }
        if (!commands) {
            if (line.compare(QLatin1String("::DRAVO"), Qt::CaseInsensitive) == 0) {
                commands = true;
                continue;
            }
            list.shownLines << line;
            continue;
        }
        list.afterMarker << line;
        // Lines of two or fewer characters, such as blank ones, still go into afterMarker but
        // never count as commands.
        if (line.size() > 2)
            list.cmdLines << line;
    }
    return list;
}

UpdateCommand ParseCommand(const QString &rawLine)
{
    UpdateCommand cmd;
    const QString line = rawLine.trimmed();
    const QString upper = line.toUpper();
    if (upper.startsWith(QLatin1String("COPY "))) {
        cmd.kind = CommandKind::Copy;
        const QString ops = line.mid(5).trimmed();
        // A ">" wins; without one the last space splits the operands: "COPY a b c" gives source "a
        // b" and destination "c", while "COPY a>b c" gives "a" and "b c".
        qsizetype sep = ops.indexOf(QLatin1Char('>'));
        if (sep < 0)
            sep = ops.lastIndexOf(QLatin1Char(' '));
        // With neither separator, hasSeparator stays false and callers skip the line.
        if (sep < 0)
            return cmd;
        cmd.hasSeparator = true;
        cmd.source = ops.left(sep).trimmed();
        cmd.destination = ops.mid(sep + 1).trimmed();
    } else if (upper.startsWith(QLatin1String("DEL ")) || upper.startsWith(QLatin1String("EXEC "))) {
        cmd.kind = upper.startsWith(QLatin1String("DEL ")) ? CommandKind::Del : CommandKind::Exec;
        // 4 and 5 are the lengths of "DEL " and "EXEC "; the operand comes from the original line,
        // so its case is kept.
        QString path = line.mid(cmd.kind == CommandKind::Del ? 4 : 5).trimmed();
        if (path.startsWith(QLatin1Char('\\')))
            path.remove(0, 1);
        cmd.destination = path;
    }
    return cmd;
}

QString FlatSource(const QString &source)
{
    QString flat = source;
    if (flat.startsWith(QLatin1Char('\\')) || flat.startsWith(QLatin1Char('/')))
        flat.remove(0, 1);
    // "\bin\x.dll" becomes "bin_x.dll".
    flat.replace(QLatin1Char('\\'), QLatin1Char('_'));
    flat.replace(QLatin1Char('/'), QLatin1Char('_'));
    return flat;
}

} // namespace vazi
