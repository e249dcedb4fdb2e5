/*
 * Finds, shows and rewrites items of the script library: its leading lines that start with "+"
 * form the title header, each title carrying a "{LABEL}", and the body that follows holds each
 * item after a line of its label. OpenItem finds an item's text in a library copy by its title's
 * label. RewriteLibrary rebuilds the header and then the body in one pass each, to add, delete or
 * rename an item. EditLibraryFile reads the file, runs that rewrite and saves the file only when
 * the status is Rewritten.
 */
#include "wizard/service/LibraryEdit.h"

#include "platform/text/TextFiles.h"
#include "wizard/service/WorkshopSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane::workshop {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The run of "+" a header line starts with: "++Orders{ORDERS}" gives "++", two levels deep.
QString leadingPluses(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char('+'))
        ++n;
    return line.left(n);
}

QStringList libraryLines(const QString &text)
{
    QStringList lines = textfiles::NormalizeCRLF(text).split(kCrLf);
    // The split leaves one empty piece after the last line end.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString newItemText(const LibraryChange &change)
{
    const QString fileLine = QStringLiteral("File:") + change.file;
    if (!change.executable)
        return fileLine;
    return QStringLiteral("EXEC{") + kCrLf + fileLine + kCrLf + QLatin1Char('}');
}

} // namespace

OpenedItem OpenItem(const QString &code, const QString &titleLine, bool inPlace)
{
    OpenedItem item;
    const QString label = TitleLabel(titleLine, 4);
    const qsizetype at = FindLabelLine(code, label);
    if (at < 0)
        return item;
    // The 2 skips the CR LF after the label, so start points at the item's first character; an
    // unfound label leaves the item empty with start 0.
    item.start = at + label.size() + 2;
    item.text = ItemText(code, label);
    if (item.text.startsWith(QLatin1String("FIND:"), Qt::CaseInsensitive)) {
        // Search words are kept in the library but not shown.
        const qsizetype q = item.text.indexOf(kCrLf);
        // A "FIND:" line with no line end after it stays as the whole text; otherwise start moves
        // on with the text.
        if (q >= 1) {
            item.text = item.text.mid(q + 2);
            item.start += q + 2;
        }
    }
    item.length = item.text.size();
    if (inPlace)
        return item;
    // "FILE:orders.txt\r\n..." gives fileName "orders.txt", read up to the line end and trimmed.
    const qsizetype file = item.text.left(25).indexOf(QLatin1String("FILE:"), 0, Qt::CaseInsensitive);
    if (file < 0)
        return item;
    const QString rest = item.text.mid(file + 5);
    const qsizetype end = rest.indexOf(kCrLf);
    item.fileName = end >= 1 ? rest.left(end).trimmed() : rest;
    return item;
}

QString NewScriptSkeleton()
{
    return QStringLiteral("Form{") + kCrLf + QLatin1Char('}') + kCrLf + QStringLiteral("Code{") + kCrLf
        + QLatin1Char('}');
}

// "++Orders by city{ORDERS}" gives "Orders by city"; a label that no header line carries gives an
// empty string.
QString TitleCaption(const QString &libraryText, const QString &label)
{
    const int n = HeaderLineOf(libraryText, label);
    if (n < 1)
        return {};
    const QString line = libraryLines(libraryText).at(n - 1);
    const qsizetype p = leadingPluses(line).size();
    return line.mid(p, line.indexOf(QLatin1Char('{')) - p);
}

// The scan stops at the first line not starting with "+", so a body line with the same label never
// matches.
int HeaderLineOf(const QString &header, const QString &label)
{
    const QString wanted = label.trimmed().toUpper();
    if (wanted.isEmpty())
        return 0;
    const QStringList lines = libraryLines(header);
    for (qsizetype i = 0; i < lines.size() && lines.at(i).startsWith(QLatin1Char('+')); ++i)
        if (TitleLabel(lines.at(i), 1).toUpper() == wanted)
            return int(i + 1);
    return 0;
}

QString DuplicateMessage(const QString &key)
{
    return QStringLiteral("Item with ") + key + QStringLiteral(" name already exists. Use another name.");
}

RewriteResult RewriteLibrary(const QString &libraryText, const LibraryChange &change)
{
    using Mode = LibraryChange::Mode;
    using Status = RewriteResult::Status;
    RewriteResult result;
    const QString selected = change.selectedLabel.trimmed().toUpper();
    if (change.mode == Mode::Add) {
        const QString name = change.name.trimmed().toUpper();
        // A brace or line end in the name would make a label the library cannot read back.
        if (name.isEmpty() || name.contains(QLatin1Char('{')) || name.contains(QLatin1Char('}'))
            || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
            return result;
        result.key = QLatin1Char('{') + name + QLatin1Char('}');
    }
    if (change.mode == Mode::Rename && change.newCaption.size() < 2)
        return result;

    const QStringList lines = libraryLines(libraryText);
    QString header;
    QString body;
    // A big library is rebuilt without reallocating as it grows.
    header.reserve(libraryText.size() + 64);
    body.reserve(libraryText.size() + 64);
    qsizetype i = 0;
    bool handled = false;
    qsizetype selectedIndex = -1;
    // Only the first header line whose label matches is handled. An Add is refused as Duplicate
    // when any header line holds its key, even one after the selected title.
    for (; i < lines.size() && lines.at(i).startsWith(QLatin1Char('+')); ++i) {
        const QString &line = lines.at(i);
        if (change.mode == Mode::Add && line.toUpper().contains(result.key)) {
            result.status = Status::Duplicate;
            return result;
        }
        // The selected title is found by its label, so a tree narrowed by a search acts on the right one.
        if (handled || TitleLabel(line, 1).toUpper() != selected) {
            header += line;
            header += kCrLf;
            continue;
        }
        handled = true;
        selectedIndex = i;
        const qsizetype f = line.indexOf(QLatin1Char('{'));
        switch (change.mode) {
        case Mode::Add: {
            const QString added = leadingPluses(line) + change.caption + result.key
                + (change.executable ? QStringLiteral("!") : QString());
            // The new title takes the selected line's depth, so it is its sibling: above it with
            // over set, below it otherwise.
            header += change.over ? added + kCrLf + line + kCrLf : line + kCrLf + added + kCrLf;
            break;
        }
        case Mode::Delete:
            // The deleted title's line is not copied; its label becomes the key that the body pass
            // removes.
            result.key = TitleLabel(line, 1).toUpper();
            break;
        case Mode::Rename: {
            const QString p = leadingPluses(line);
            header += p + change.newCaption + line.mid(f) + kCrLf;
            break;
        }
        }
    }
    if (!handled) {
        result.status = Status::NotFound;
        return result;
    }
    const qsizetype bodyStart = i;
    bool deleting = false;
    bool deleted = false;
    // For Delete, lines are dropped from the first one equal to the key (trimmed, any case) up to,
    // but not including, the next line that starts with "{".
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (change.mode == Mode::Add && trimmed.toUpper() == result.key) {
            result.status = Status::Duplicate;
            return result;
        }
        if (change.mode == Mode::Delete) {
            if (deleting && trimmed.startsWith(QLatin1Char('{')))
                deleting = false;
            if (!deleted && trimmed.toUpper() == result.key) {
                deleting = true;
                deleted = true;
            }
            if (deleting)
                continue;
        }
        body += line;
        body += kCrLf;
    }
    // A library with a body of one line, or nothing after the renamed title, is left alone.
    const bool enough = change.mode == Mode::Rename ? lines.size() > selectedIndex + 1
                                                     : lines.size() - bodyStart >= 2;
    // Returning here leaves status Unchanged and text empty, so nothing is saved.
    if (!enough)
        return result;
    if (change.mode == Mode::Add)
        body += kCrLf + result.key + kCrLf + newItemText(change) + kCrLf;
    result.text = header + body;
    result.status = Status::Rewritten;
    return result;
}

RewriteResult EditLibraryFile(const QString &path, const LibraryChange &change, QString *error)
{
    RewriteResult result;
    QString text;
    QString reason;
    // A missing or unreadable file ends as Failed, with the reason in *error when error is given;
    // the rewrite does not run.
    if (!QFileInfo::exists(path))
        reason = QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty() || !textfiles::GetFileText(path, text, &reason)) {
        result.status = RewriteResult::Status::Failed;
        if (error)
            *error = reason;
        return result;
    }
    result = RewriteLibrary(text, change);
    if (result.status != RewriteResult::Status::Rewritten)
        return result;
    // A failed write is logged and reported as Failed, while result.text still holds the rewrite.
    if (!textfiles::PutFileText(path, result.text, &reason, textfiles::LineEnds::AsGiven)) {
        qCWarning(lcScript) << "the script library was not rewritten:" << path << reason;
        result.status = RewriteResult::Status::Failed;
        if (error)
            *error = reason;
    }
    return result;
}

} // namespace orvane::workshop
