/*
 * Holds the start-up steps that need no window. ParseCommandLine cuts trailing switches off the
 * command line one at a time in a fixed order, and the first mode switch found decides the mode.
 * The history helpers cut, save and reorder the CRLF-separated list of recent names. EscapeListOf
 * pulls a server's block out of the notes text, ExportText and ExportDetailText write the detail
 * list with visible separators, and PackageFileName turns a package name into a file name.
 */
#include "dtstool/StartUp.h"
#include "platform/text/TextFiles.h"

#include <QFile>

namespace brindlet {

namespace {

// The last occurrence of a switch, exact case or ignoring it.
qsizetype lastOf(const QString &text, const QString &what, Qt::CaseSensitivity cs)
{
    return text.lastIndexOf(what, -1, cs);
}

} // namespace

StartRequest ParseCommandLine(const QString &commandLine)
{
    StartRequest r;
    QString s = commandLine;
    // "/View" anywhere, matched with its case, wins over every other switch, and everything after
    // it is the file name.
    if (s.contains(QLatin1String("/View"))) {
        r.mode = StartRequest::TextView;
        const qsizetype at = s.indexOf(QLatin1String("/View"));
        r.viewFile = s.mid(at + 5).trimmed();
        return r;
    }
    // " /Name=" is cut off first and takes all text after it.
    qsizetype at = lastOf(s, QStringLiteral(" /Name="), Qt::CaseSensitive);
    if (at >= 0) {
        r.displayName = s.mid(at + 7);
        s = s.left(at);
    }
    // ":OEM", in any case, is cut off next; only its last occurrence counts.
    at = lastOf(s, QStringLiteral(":OEM"), Qt::CaseInsensitive);
    if (at >= 0) {
        r.oem = true;
        s = s.left(at).trimmed();
    }
    r.serverName = s;
    // From here the first mode switch that matches decides, tried in the order /SYS, /S_, /B, /G;
    // e.g. "file.bin /B:OEM" loses ":OEM" above and then gives a hex dump of "file.bin".
    if ((at = lastOf(s, QStringLiteral(" /SYS"), Qt::CaseInsensitive)) >= 0) {
        r.mode = StartRequest::TaskList;
        r.serverName = QStringLiteral("System Info");
        return r;
    }
    if ((at = lastOf(s, QStringLiteral(" /S_"), Qt::CaseInsensitive)) >= 0) {
        r.mode = StartRequest::ListMode;
        r.serverName = s.left(at).trimmed();
        // The word after " /S_" keeps its case and any text that follows it.
        r.modeWord = s.mid(at + 4);
        return r;
    }
    if ((at = lastOf(s, QStringLiteral(" /B"), Qt::CaseInsensitive)) >= 0) {
        r.mode = StartRequest::HexDump;
        r.serverName = s.left(at).trimmed();
        return r;
    }
    if ((at = lastOf(s, QStringLiteral(" /G"), Qt::CaseInsensitive)) >= 0) {
        r.mode = StartRequest::DelimitedGrid;
        r.serverName = s.left(at).trimmed();
        return r;
    }
    // With no mode switch, the text after the last ">" names the export file.
    if ((at = s.lastIndexOf(QLatin1Char('>'))) >= 0) {
        r.exportName = s.mid(at + 1).trimmed();
        s = s.left(at).trimmed();
    }
    r.serverName = s;
    // A name ending in ".DTS", in any case, opens a storage file; otherwise the browser mode
    // stays.
    if (s.right(4).toUpper() == QLatin1String(".DTS"))
        r.mode = StartRequest::StorageFile;
    return r;
}

QString CutHistory(const QString &text)
{
    if (text.size() <= 20000)
        return text;
    // A 25000-character text with a line break at 15990 keeps characters 0 to 15990; if the first
    // 16000 characters hold no line break, the result is "".
    const qsizetype lf = text.lastIndexOf(QLatin1Char('\n'), 15999);
    return lf < 0 ? QString() : text.left(lf + 1);
}

QString LoadHistory(const QString &path)
{
    return CutHistory(textfiles::GetFileText(path));
}

bool SaveHistory(const QString &path, const QString &historyText)
{
    // A text of 0 or 1 characters is not written and gives false.
    if (historyText.size() < 2)
        return false;
    return textfiles::WriteWholeFile(path, historyText.toUtf8(), textfiles::FileAccess::OwnerOnly);
}

QString AddHistoryEntry(const QString &historyText, const QString &entry)
{
    // The leading CRLF lets the first entry be matched by the same CRLF-prefixed pattern as the
    // others.
    QString rest = QStringLiteral("\r\n") + historyText;
    rest.replace(QStringLiteral("\r\n") + entry, QStringLiteral("\r\n"));
    rest.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return entry + rest.mid(2);
}

QString EscapeListOf(const QString &notes, const QString &serverName)
{
    const QString head = QStringLiteral("Escape ") + serverName + QLatin1Char('{');
    const qsizetype at = notes.indexOf(head, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype from = at + head.size();
    // The block ends at the first CRLF followed by "}" after the head, and that CRLF is kept:
    // "Escape S{\r\nA\r\n}" gives "\r\nA\r\n".
    const qsizetype end = notes.indexOf(QStringLiteral("\r\n}"), from);
    return end < 0 ? QString() : notes.mid(from, end + 2 - from);
}

QString ExportText(const QString &detailText)
{
    QString t = detailText;
    // Both the cell separator and the header mark become "|".
    t.replace(QChar(1), QLatin1Char('|'));
    t.replace(QChar(7), QLatin1Char('|'));
    return t;
}

bool ExportDetailText(const QString &path, const QString &detailText)
{
    return textfiles::WriteWholeFile(path, ExportText(detailText).toUtf8(), textfiles::FileAccess::KeepExisting);
}

QString PackageFileName(const QString &packageName)
{
    QString n = packageName;
    // Only "/" and NUL are handled here, so "a/b" becomes "a_b".
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    n.remove(QChar(0));
    // Blank names and the two directory names are refused with "".
    if (n.trimmed().isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return QString();
    return n;
}

} // namespace brindlet
