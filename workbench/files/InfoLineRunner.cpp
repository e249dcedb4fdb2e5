/*
 * Turns a typed answer into the command runner's argument through a chain of tests: drive letter,
 * path, web address, and otherwise a command line.
 */
#include "workbench/files/InfoLineRunner.h"

QString ExpressionArgument(const QString &answer, const QStringList &drives)
{
    static const QString kDrives = QStringLiteral("ABCDEFGHIJKL");
    QString text = answer;
    // A one-character answer is not trimmed; letters past the drive list's end give "".
    if (text.size() == 1) {
        const qsizetype rank = kDrives.indexOf(text.toUpper());
        if (rank >= 0 && rank < drives.size())
            return QStringLiteral("1|") + drives.at(rank);
        return QString();
    }
    text = text.trimmed();
    const qsizetype icon = text.lastIndexOf(QChar(4));
    // Only the text after the last Chr(4) icon mark counts.
    if (icon >= 0)
        text = text.mid(icon + 1).trimmed();
    if (text.size() <= 1)
        return QString();
    const bool isPath = text.at(1) == QLatin1Char(':') || text.startsWith(QLatin1String("\\\\"))
                        || text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('~'));
    if (isPath) {
        bool program = false;
        for (const char *mark : {".exe", ".com", ".bat", ".scr"})
            program = program || text.contains(QLatin1String(mark), Qt::CaseInsensitive);
        if (!program) {
            if (text.size() < 4 || text.at(text.size() - 4) != QLatin1Char('.')) {
                text.remove(QStringLiteral("/*.*")).remove(QStringLiteral("\\*.*"));
                return QStringLiteral("1|") + text;
            }
            return QStringLiteral("2|") + text;
        }
    }
    // Program paths fall through to here and usually end as "0|" command lines.
    if (text.contains(QLatin1String("http:"), Qt::CaseInsensitive) || text.contains(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("2|") + text;
    return QStringLiteral("0|") + text;
}
