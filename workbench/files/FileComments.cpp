/*
 * Reads and rewrites the comment file's text as a whole. CommentOf finds one path's line.
 * WithComment drops the lines of several paths, appends the new ones at the end, trims the oldest
 * lines when the text grows too long, and closes with the title line. Both put a CRLF in front of
 * the text so the first line matches a key like any other.
 */
#include "workbench/files/FileComments.h"

namespace comments {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("::Commented files");
} // namespace

QString CommentOf(const QString &text, const QString &path)
{
    // The key holds the line break before the path and the "=" after it, so "/a/b=" does not match
    // inside "/x/a/b=".
    const QString key = kCrLf + path + QLatin1Char('=');
    const qsizetype at = (kCrLf + text).indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const QString all = kCrLf + text;
    const qsizetype from = at + key.size();
    qsizetype end = all.indexOf(kCrLf, from);
    if (end < 0)
        end = all.size();
    QString c = all.mid(from, end - from);
    c.replace(QLatin1Char('#'), kCrLf);
    return c;
}

QString WithComment(QString text, const QStringList &paths, const QString &comment)
{
    QString line = comment;
    line.replace(kCrLf, QStringLiteral("#")).replace(QLatin1Char('\n'), QLatin1Char('#')).remove(QLatin1Char('\r'));
    // Trailing line breaks are dropped: "done\r\n" is stored as "done".
    while (line.endsWith(QLatin1Char('#')))
        line.chop(1);
    line += kCrLf;
    if (!text.startsWith(kCrLf))
        text.prepend(kCrLf);
    // One title line, at the end: earlier saves' titles go.
    text.replace(kCrLf + kTitle + kCrLf, kCrLf);
    if (text.endsWith(kCrLf + kTitle))
        text.chop(kTitle.size());
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    QString noBlanks = line;
    noBlanks.remove(QLatin1Char(' '));
    for (const QString &path : paths) {
        if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
            continue;
        const QString key = kCrLf + path + QLatin1Char('=');
        // The search restarts at 0 after each removal, so every line of the path, in any case,
        // goes. Each removal takes the line break before the line and keeps the one after.
        for (qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(key, 0, Qt::CaseInsensitive)) {
            const qsizetype end = text.indexOf(kCrLf, at + key.size());
            text.remove(at, (end < 0 ? text.size() : end) - at);
        }
        // noBlanks still holds the appended CRLF, so one non-blank character is needed: "a" gives
        // 3 and is stored, " " gives 2 and only removes.
        if (noBlanks.size() > 2)
            text += path + QLatin1Char('=') + line;
    }
    if (text.size() > kMaxChars) {
        // The oldest comments go, whole lines, the leading line break kept.
        qsizetype cut = 2;
        while (text.size() - (cut - 2) > kKeepChars) {
            const qsizetype next = text.indexOf(kCrLf, cut);
            if (next < 0)
                break;
            cut = next + 2;
        }
        text = kCrLf + text.mid(cut);
    }
    return text + kTitle + kCrLf;
}

} // namespace comments
