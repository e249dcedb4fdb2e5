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
    if (pattern.startsWith(QLatin1String("*.")) && !pattern.endsWith(QLatin1Char('*')))
        return pattern + QLatin1Char('*');
    return pattern;
}

FilterSpec ParseFilterPattern(const QString &pattern)
{
    FilterSpec f;
    if (pattern.startsWith(QLatin1String("File attribute: "))) {
        const QString rest = pattern.mid(16).trimmed().toUpper();
        const QChar c = rest.isEmpty() ? QChar() : rest.at(0);
        f.kind = FilterSpec::Attribute;
        f.attribute = c == QLatin1Char('H') ? 2 : c == QLatin1Char('R') ? 1 : c == QLatin1Char('S') ? 4 : 32;
        return f;
    }
    if (pattern.startsWith(QLatin1String("-+")) && pattern.size() > 3) {
        f.kind = FilterSpec::Content;
        f.pattern = pattern.mid(3);
        return f;
    }
    if (pattern.contains(QLatin1Char(':'))) {
        f.kind = FilterSpec::Extensions;
        QString list = pattern.mid(pattern.indexOf(QLatin1Char(':')) + 1).trimmed().remove(QLatin1Char(' '));
        list.replace(QLatin1Char(','), QLatin1Char(';'));
        f.pattern = QLatin1Char(';') + list.toUpper() + QLatin1Char(';');
        f.pattern.replace(QLatin1String(";;"), QLatin1String(";"));
        f.pattern.replace(QLatin1String(";."), QLatin1String(";"));
        return f;
    }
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
        f.wildcard = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    }
    return f;
}

bool ParseSizeAnswer(const QString &answer, FilterSpec &spec)
{
    spec.kind = FilterSpec::Size;
    spec.greater = answer.contains(QLatin1Char('>'));
    spec.equal = answer.contains(QLatin1Char('='));
    QString rest = answer;
    rest.remove(QLatin1Char('>')).remove(QLatin1Char('<')).remove(QLatin1Char('=')).remove(QLatin1Char(' '));
    bool ok = false;
    spec.size = rest.toLongLong(&ok);
    return ok && spec.size >= 0;
}

bool ParseDateAnswer(const QString &answer, const QDate &today, FilterSpec &spec, QString *error)
{
    spec.kind = FilterSpec::Date;
    const QString a = answer.trimmed();
    if (a.size() < 8) {
        bool ok = false;
        const int days = a.toInt(&ok);
        if (!ok || a.size() > 2 || days < 0)
            return false;
        spec.start = today.addDays(1 - days).startOfDay();
        return true;
    }
    spec.start = ReadUserDate(a);
    if (!spec.start.isValid()) {
        if (error)
            *error = QStringLiteral("Error convert function. ") + QStringLiteral("Type mismatch: \"%1\" is not a date").arg(a);
        return false;
    }
    return true;
}

bool LinePasses(const FilterSpec &spec, const QString &line)
{
    const QString name = line.trimmed();
    switch (spec.kind) {
    case FilterSpec::Name:
        return spec.wildcard ? WildcardMatch(name.toUpper(), spec.pattern.toUpper())
                             : name.contains(spec.pattern, Qt::CaseInsensitive);
    case FilterSpec::Extensions: {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        return spec.pattern.contains(QLatin1Char(';') + name.mid(dot + 1).toUpper() + QLatin1Char(';'));
    }
    default:
        return true;
    }
}

namespace {

// Searches a file for a text without reading it whole: chunk by chunk with an overlap, so a huge file costs its
// length once and memory stays small. Fifos and devices are never opened.
bool fileContains(const QString &path, const QString &needle)
{
    struct stat st {};
    if (needle.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString tail;
    while (!f.atEnd()) {
        const QByteArray bytes = f.read(kChunk);
        if (bytes.isEmpty())
            break;
        QString text = tail + utf8.decode(bytes);
        if (text.contains(needle, Qt::CaseInsensitive))
            return true;
        tail = text.right(needle.size());
    }
    return false;
}

} // namespace

bool FilePasses(const FilterSpec &spec, const QString &path)
{
    const QFileInfo fi(path);
    switch (spec.kind) {
    case FilterSpec::Content:
        return fileContains(path, spec.pattern);
    case FilterSpec::Date:
        return fi.exists() && fi.lastModified() >= spec.start;
    case FilterSpec::Size:
        if (!fi.exists())
            return false;
        if (spec.equal)
            return fi.size() == spec.size;
        return spec.greater ? fi.size() >= spec.size : fi.size() <= spec.size;
    case FilterSpec::Attribute: {
        const int bits = sys::FileAttributes(path);
        return bits >= 0 && (bits & spec.attribute);
    }
    default:
        return LinePasses(spec, fi.fileName());
    }
}

QString FilterListText(const QString &source, const std::function<bool(const QString &, int)> &keep)
{
    QString out;
    const QStringList lines = source.split(kCrLf);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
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
