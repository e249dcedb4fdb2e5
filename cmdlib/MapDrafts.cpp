/*
 * Reads and writes schema-map drafts inside a map file of CR LF lines. Each draft starts with a
 * "::" title line, followed by a header line such as "Map{Table", its body and a closing "}".
 * WriteBody turns tables, links and condition boxes into "Kind key=value," lines, and ReadDraft
 * parses them back through DraftValue. TitledDraft wraps a body for AppendDraft, while
 * TitleLineStart and ReplaceDraft find the k-th title and replace what follows it. WriteAutoSave
 * writes a separate owner-only copy.
 */
#include "cmdlib/MapDrafts.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcDrafts, "virmont.map.drafts")

namespace virmont::drafts {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// rint follows the current rounding mode, which by default sends halves to even: 2400.5 is written
// as "2400" and 2401.5 as "2402".
QString number(double v) { return QString::number(qint64(std::rint(v))); }

// The end of the line starting at `from` (the CR LF's place, or the text's end) .
qsizetype lineEnd(const QString &text, qsizetype from)
{
    const qsizetype e = text.indexOf(kCrLf, from);
    return e < 0 ? text.size() : e;
}

QString kindOf(QStringView line)
{
    // Only the first four characters, uppercased, decide a line's kind: "Table Name=…" gives
    // "TABL" and "Param …" gives "PARA".
    return line.left(4).toString().toUpper();
}
} // namespace

QString DraftValue(const QString &line, const QString &key)
{
    // The key is matched case-insensitively at its first occurrence anywhere in the line. The
    // value runs to the next comma and is trimmed, so "Table Name=Orders,Left=300" with "LEFT="
    // gives "300". A missing key gives a null string, and no value can contain a comma.
    const qsizetype p = line.indexOf(key, 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    const qsizetype from = p + key.size();
    qsizetype end = line.indexOf(QLatin1Char(','), from);
    if (end < 0)
        end = line.size();
    return line.mid(from, end - from).trimmed();
}

bool WholeTwips(const QString &value, int *twips)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    // A value that does not parse, is infinite or NaN, or is beyond int's range fails without
    // touching *twips.
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<int>::max()))
        return false;
    *twips = int(std::nearbyint(v)); // the default rounding mode sends halves to the even neighbour
    return true;
}

QString DraftHeader(bool procMode) { return procMode ? QStringLiteral("Map{Proc") : QStringLiteral("Map{Table"); }

bool IsTitleLine(const QString &text, qsizetype lineStart, qsizetype lineEnd)
{
    const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
    // A title line has "::" at its start or after one leading character, so "::x" and " ::x" both
    // count.
    return line.startsWith(u"::") || line.mid(1).startsWith(u"::");
}

QString WriteBody(const DraftBody &body)
{
    QString out;
    for (const DraftTable &t : body.tables)
        out += QStringLiteral("Table Name=") + t.name + QStringLiteral(",Left=") + number(t.left)
               + QStringLiteral(",Top=") + number(t.top) + QStringLiteral(",Selected=") + t.selected
               + QStringLiteral(",") + kCrLf;
    for (const DraftLink &l : body.links)
        out += QStringLiteral("Link dx=") + number(l.dx) + QStringLiteral(",Selected=")
               + (l.selected ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(",sStart=")
               + l.start + QStringLiteral(",sEnd=") + l.end + QStringLiteral(",") + kCrLf;
    for (qsizetype k = 0; k < body.params.size(); ++k) {
        const DraftParam &p = body.params.at(k);
        QString text = textfiles::NormalizeCRLF(p.text);
        // Continuation lines never pass for a title line.
        QString safe;
        safe.reserve(text.size());
        qsizetype from = 0;
        while (true) {
            const qsizetype e = lineEnd(text, from);
            // The first line needs no check, because it follows "Text={{" on the Param line. Later
            // lines that would read as titles get two spaces, since a single space would still
            // match at the second character: "::x" becomes "  ::x".
            if (from > 0 && IsTitleLine(text, from, e))
                safe += QStringLiteral("  ");
            safe += QStringView(text).mid(from, e - from);
            if (e >= text.size())
                break;
            safe += kCrLf;
            from = e + 2;
        }
        // Names come from list position, so the third condition is always written as _Param.2.
        out += QStringLiteral("Param Name=_Param.") + QString::number(k) + QStringLiteral(",From=") + p.from
               + QStringLiteral(",Left=") + number(p.left) + QStringLiteral(",Top=") + number(p.top)
               + (p.selected ? QStringLiteral(",Selected=True") : QString()) + QStringLiteral(",Text={{") + safe
               + QStringLiteral("}},") + kCrLf;
    }
    return out;
}

QList<DraftLine> ReadDraft(const QString &text)
{
    QList<DraftLine> out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype e = text.indexOf(kCrLf, from);
        if (e < 0)
            break; // text after the last CR LF is not read
        const QString line = text.mid(from, e - from);
        from = e + 2;
        // Title lines, header lines, the closing "}" and any line whose first four characters
        // match no kind reach the final else and are skipped.
        const QString kind = kindOf(line);
        DraftLine d;
        if (kind == QLatin1String("TABL")) {
            d.kind = DraftLine::Table;
            d.name = DraftValue(line, QStringLiteral("NAME="));
            d.left = DraftValue(line, QStringLiteral("LEFT="));
            d.top = DraftValue(line, QStringLiteral("TOP="));
            d.selected = DraftValue(line, QStringLiteral("SELECTED="));
        } else if (kind == QLatin1String("LINK")) {
            d.kind = DraftLine::Link;
            d.name = DraftValue(line, QStringLiteral("NAME="));
            d.selected = DraftValue(line, QStringLiteral("SELECTED="));
            d.start = DraftValue(line, QStringLiteral("SSTART="));
            d.end = DraftValue(line, QStringLiteral("SEND="));
        } else if (kind == QLatin1String("PARA")) {
            d.kind = DraftLine::Param;
            // Keys are read before the text only: a text may hold anything.
            const qsizetype open = line.indexOf(QStringLiteral("{{"));
            const QString keys = open < 0 ? line : line.left(open);
            d.name = DraftValue(keys, QStringLiteral("NAME="));
            d.top = DraftValue(keys, QStringLiteral("TOP="));
            d.left = DraftValue(keys, QStringLiteral("LEFT="));
            d.from = DraftValue(keys, QStringLiteral("FROM="));
            d.selected = DraftValue(keys, QStringLiteral("SELECTED="));
            // Without a "}}" on its own line, the text continues over the following lines up to
            // the last "}}" of the first line that has one, joined with CR LF. For example,
            // "Text={{ a" followed by " b}}," gives " a\r\n b". A text cut off before its "}}"
            // keeps what was read.
            QString t = open < 0 ? QString() : line.mid(open + 2);
            const qsizetype close = t.lastIndexOf(QStringLiteral("}}"));
            if (close >= 0) {
                t.truncate(close);
            } else {
                QStringList parts{t};
                while (from < text.size()) {
                    const qsizetype e2 = text.indexOf(kCrLf, from);
                    if (e2 < 0)
                        break; // the text ran out before its "}}"
                    const QString next = text.mid(from, e2 - from);
                    from = e2 + 2;
                    const qsizetype c = next.lastIndexOf(QStringLiteral("}}"));
                    if (c >= 0) {
                        parts << next.left(c);
                        break;
                    }
                    parts << next;
                }
                t = parts.join(kCrLf);
            }
            d.text = t;
        } else {
            continue;
        }
        out << d;
    }
    return out;
}

namespace {
// Start of the first title line at or after the line start `from`, or -1; `skip` title lines are passed over.
qsizetype titleLineFrom(const QString &text, qsizetype from, int skip)
{
    // The <= bound lets an empty final line after a trailing CR LF be checked too. skip counts
    // down at each title line, so the line returned is title number skip+1.
    while (from <= text.size()) {
        const qsizetype e = lineEnd(text, from);
        if (IsTitleLine(text, from, e) && skip-- == 0)
            return from;
        if (e >= text.size())
            break;
        from = e + 2;
    }
    return -1;
}
} // namespace

qsizetype TitleLineStart(const QString &text, int k)
{
    // k is 1-based: k=2 skips one title line and returns the second; any k below 1 finds nothing.
    return k < 1 ? -1 : titleLineFrom(text, 0, k - 1);
}

QString TitledDraft(const QString &title, const QString &header, const QString &body)
{
    QString t = title;
    // Line breaks in the title become spaces, so the title stays on its "::" line and cannot start
    // a second one.
    t.replace(kCrLf, QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("::") + t + kCrLf + header + kCrLf + body + QStringLiteral("}") + kCrLf;
}

bool AppendDraft(const QString &mapFile, const QString &draft, QString *error)
{
    QString text;
    if (!textfiles::GetFileText(mapFile, text, error))
        return false;
    if (!text.isEmpty() && !text.endsWith(kCrLf))
        text += kCrLf; // the new title must start a line
    text += draft;
    // The old text came with CR LF line ends and the draft is written with them.
    if (!textfiles::PutFileText(mapFile, text, error, textfiles::LineEnds::AsGiven)) {
        qCWarning(lcDrafts) << "draft not appended to" << mapFile << (error ? *error : QString());
        return false;
    }
    return true;
}

ReplaceResult ReplaceDraft(const QString &mapFile, int k, const QString &text, QString *title, QString *error)
{
    QString file;
    if (!textfiles::GetFileText(mapFile, file, error))
        return ReplaceResult::Failed;
    const qsizetype start = TitleLineStart(file, k);
    if (start < 0)
        return ReplaceResult::NoDraft;
    const qsizetype titleEnd = lineEnd(file, start);
    const QString line = file.mid(start, titleEnd - start);
    if (title)
        *title = line.mid(line.indexOf(QStringLiteral("::")) + 2);
    if (titleEnd >= file.size())
        file += kCrLf; // a title on the file's last line
    const qsizetype body = titleEnd + 2;
    // Everything from the line after the title up to the next title line, or the end of the file,
    // is replaced, including the header and the closing "}".
    const qsizetype next = titleLineFrom(file, body, 0);
    // Replaced in place: a map file may be large.
    file.replace(body, (next < 0 ? file.size() : next) - body, text);
    if (!textfiles::PutFileText(mapFile, file, error, textfiles::LineEnds::AsGiven)) {
        qCWarning(lcDrafts) << "draft not replaced in" << mapFile << (error ? *error : QString());
        return ReplaceResult::Failed;
    }
    return ReplaceResult::Replaced;
}

QString AutoSavePath() { return ProgramFolder::file(QStringLiteral("\\DBDraft.tmp")); }

bool WriteAutoSave(const QString &path, const QString &draft, QString *error)
{
    // The auto-save is written in one piece as UTF-8 with owner-only access; a failure is logged
    // and reported through error.
    if (!textfiles::WriteWholeFile(path, draft.toUtf8(), textfiles::FileAccess::OwnerOnly, error)) {
        qCWarning(lcDrafts) << "automatic save not written" << path << (error ? *error : QString());
        return false;
    }
    return true;
}

} // namespace virmont::drafts
