/*
 * Turns what the user types into a FilterSpec and tests list lines and files against it.
 * ParseFilterPattern reads the kind from the pattern's form, while the size and date boxes fill
 * their kinds through ParseSizeAnswer and ParseDateAnswer. LinePasses tests a name alone, and
 * FilePasses reads the file on disk for content, date, size and attribute rules. FilterListText
 * applies a caller's test to each line and keeps directory lines.
 */
#include "workbench/files/FileFilters.h"

#include "platform/system/FileCopy.h"
#include "workbench/files/ScanPattern.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kOpen = QStringLiteral("/+\\");
const QString kClose = QStringLiteral("/-\\");
constexpr qint64 kChunk = 1 << 20;
} // namespace

QString CompleteWildcard(const QString &pattern)
{
    // "*.txt" becomes "*.txt*", so longer extensions starting the same also match; "a*.txt" stays
    // as typed.
    if (pattern.startsWith(QLatin1String("*.")) && !pattern.endsWith(QLatin1Char('*')))
        return pattern + QLatin1Char('*');
    return pattern;
}

FilterSpec ParseFilterPattern(const QString &pattern)
{
    FilterSpec f;
    // The order of tests matters: an attribute entry holds ":" and would otherwise be read as an
    // extension list.
    if (pattern.startsWith(QLatin1String("File attribute: "))) {
        // 16 is the prefix's length. A first letter H, R or S picks hidden, read-only or system;
        // anything else, even nothing, picks the archive bit.
        const QString rest = pattern.mid(16).trimmed().toUpper();
        const QChar c = rest.isEmpty() ? QChar() : rest.at(0);
        f.kind = FilterSpec::Attribute;
        f.attribute = c == QLatin1Char('H') ? 2 : c == QLatin1Char('R') ? 1 : c == QLatin1Char('S') ? 4 : 32;
        return f;
    }
    // The content text starts at index 3, one character after "-+", so at least one character must
    // follow.
    if (pattern.startsWith(QLatin1String("-+")) && pattern.size() > 3) {
        f.kind = FilterSpec::Content;
        f.pattern = pattern.mid(3);
        return f;
    }
    if (pattern.contains(QLatin1Char(':'))) {
        f.kind = FilterSpec::Extensions;
        // The text after the first colon is the list: "Types: txt, .sql" gives ";TXT;.SQL;", which
        // ";;" and ";." collapse to ";TXT;SQL;".
        QString list = pattern.mid(pattern.indexOf(QLatin1Char(':')) + 1).trimmed().remove(QLatin1Char(' '));
        list.replace(QLatin1Char(','), QLatin1Char(';'));
        f.pattern = QLatin1Char(';') + list.toUpper() + QLatin1Char(';');
        f.pattern.replace(QLatin1String(";;"), QLatin1String(";"));
        f.pattern.replace(QLatin1String(";."), QLatin1String(";"));
        return f;
    }
    // A bare list such as "txt;sql" is handled the same way, getting its closing ";" only when it
    // is missing.
    if (pattern.contains(QLatin1Char(',')) || pattern.contains(QLatin1Char(';'))) {
        f.kind = FilterSpec::Extensions;
        QString list = pattern;
        list.replace(QLatin1Char(','), QLatin1Char(';')).remove(QLatin1Char(' '));
        f.pattern = QLatin1Char(';') + list.toUpper();
        f.pattern.replace(QLatin1String(";;"), QLatin1String(";"));
        if (!f.pattern.endsWith(QLatin1Char(';')))
            f.pattern += QLatin1Char(';');
        f.pattern.replace(QLatin1String(";."), QLatin1String(";"));
        return f;
    }
    if (!pattern.isEmpty()) {
        f.kind = FilterSpec::Name;
        f.pattern = pattern;
        // Without * or ? the name matches any file name containing it, in any case. An empty
        // pattern leaves kind None, which passes every line.
        f.wildcard = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    }
    return f;
}

bool ParseSizeAnswer(const QString &answer, FilterSpec &rule)
{
    rule.kind = FilterSpec::Size;
    // A ">" anywhere means at least and an "=" exactly. Neither, as in "< 1000", means at most.
    // The number must be whole and not negative.
    rule.greater = answer.contains(QLatin1Char('>'));
    rule.equal = answer.contains(QLatin1Char('='));
    QString rest = answer;
    rest.remove(QLatin1Char('>')).remove(QLatin1Char('<')).remove(QLatin1Char('=')).remove(QLatin1Char(' '));
    bool ok = false;
    rule.size = rest.toLongLong(&ok);
    return ok && rule.size >= 0;
}

bool ParseDateAnswer(const QString &answer, const QDate &today, FilterSpec &rule, QString *error)
{
    rule.kind = FilterSpec::Date;
    const QString a = answer.trimmed();
    if (a.size() < 8) {
        bool ok = false;
        const int days = a.toInt(&ok);
        // A short answer must be one or two digits. 1 starts at today's midnight, 7 six days
        // earlier, and 0 tomorrow. Three to seven characters are refused.
        if (!ok || a.size() > 2 || days < 0)
            return false;
        rule.start = today.addDays(1 - days).startOfDay();
        return true;
    }
    rule.start = ReadUserDate(a);
    if (!rule.start.isValid()) {
        if (error)
            *error = QStringLiteral("Error convert function. ") + QStringLiteral("Type mismatch: \"%1\" is not a date").arg(a);
        return false;
    }
    return true;
}

bool LinePasses(const FilterSpec &rule, const QString &line)
{
    const QString name = line.trimmed();
    switch (rule.kind) {
    case FilterSpec::Name:
        // Both sides are uppercased for WildcardMatch, so wildcards ignore case too.
        return rule.wildcard ? WildcardMatch(name.toUpper(), rule.pattern.toUpper())
                             : name.contains(rule.pattern, Qt::CaseInsensitive);
    case FilterSpec::Extensions: {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        // Only the part after the last dot counts, so "a.tar.gz" is tested as ";GZ;". A name
        // without a dot fails.
        return rule.pattern.contains(QLatin1Char(';') + name.mid(dot + 1).toUpper() + QLatin1Char(';'));
    }
    default:
        // Content, date, size and attribute rules need the file itself and pass every line here.
        return true;
    }
}

namespace {

// Searches a file for a text without reading it whole: chunk by chunk with an overlap, so a huge file costs its
// length once and memory stays small. Fifos and devices are never opened.
bool fileContains(const QString &path, const QString &needle)
{
    struct stat st {};
    // stat decides that the path is a regular file before any open, so the read cannot block on a
    // fifo or device. An empty needle never matches.
    if (needle.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One decoder keeps its state across chunks, so a UTF-8 character split between two reads is
    // decoded whole.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString tail;
    while (!f.atEnd()) {
        const QByteArray bytes = f.read(kChunk);
        if (bytes.isEmpty())
            break;
        QString text = tail + utf8.decode(bytes);
        if (text.contains(needle, Qt::CaseInsensitive))
            return true;
        // The last needle.size() characters are carried over, so a match that straddles two chunks
        // is still found.
        tail = text.right(needle.size());
    }
    return false;
}

} // namespace

bool FilePasses(const FilterSpec &rule, const QString &path)
{
    const QFileInfo fi(path);
    switch (rule.kind) {
    case FilterSpec::Content:
        return fileContains(path, rule.pattern);
    case FilterSpec::Date:
        // A file modified at or after the start passes; a missing file fails.
        return fi.exists() && fi.lastModified() >= rule.start;
    case FilterSpec::Size:
        if (!fi.exists())
            return false;
        // "=" wins over ">" when both were typed; the limit itself passes either way.
        if (rule.equal)
            return fi.size() == rule.size;
        return rule.greater ? fi.size() >= rule.size : fi.size() <= rule.size;
    case FilterSpec::Attribute: {
        const int bits = sys::FileAttributes(path);
        // A negative answer fails.
        return bits >= 0 && (bits & rule.attribute);
    }
    default:
        // Name and extension rules test only the file name, not its folder.
        return LinePasses(rule, fi.fileName());
    }
}

QString FilterListText(const QString &source, const std::function<bool(const QString &, int)> &keep)
{
    QString out;
    // i counts every piece of the split, empty ones too, so it stays the line's position in the
    // source.
    const QStringList lines = source.split(kCrLf);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        // Lines holding "* " are kept as directory lines, whatever keep says.
        if (line.contains(QLatin1String("* "))) {
            // Emphasised, with the nesting blanks kept in front so the line still reads as a tree line.
            const QString plain = QString(line).remove(kOpen).remove(kClose);
            qsizetype n = 0;
            while (n < plain.size() && plain.at(n) == QLatin1Char(' '))
                ++n;
            out += plain.left(n) + kOpen + plain.mid(n) + kClose + kCrLf;
        } else if (keep(line, i)) {
            out += line + kCrLf;
        }
    }
    return out;
}
