// The workshop's two searches: library items behind the title tree, and lines of the script in the editor.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::workshop {

// The label "{NAME}" a title line carries after its caption; empty for a section title or the first line.
// minOpen is the lowest 0-based position the "{" may stand at.
QString TitleLabel(const QString &titleLine, qsizetype minOpen);

// Position in the library copy of the label's own line ("{NAME}" alone on a line), -1 when there is none.
// A "{NAME}" inside some item's script text is not the item.
qsizetype FindLabelLine(const QString &code, const QString &label);

// The item's text in the library copy (CR LF line ends): from the line after its label up to the next
// line that begins with "{", or the end. Its "FIND:" line, if any, is included. Null when not there.
QString ItemText(const QString &code, const QString &label);

// The title lines whose items hold the search text (trimmed, any case, at least 2 characters), in
// tree order. Empty when nothing is found or the text is too short.
QStringList SearchLibrary(const QStringList &titleLines, const QString &code, const QString &searchText);

struct FindHit {
    QString text;     // the line as listed
    qsizetype offset; // 0-based position of the line's first character in the script
    friend bool operator==(const FindHit &, const FindHit &) = default;
};

// Each line of the script holding the search text (any case, untrimmed), once, for its first match.
// On a last line without a line end the entry stops 10 characters past the match, and a later match
// on it from there on is listed again.
QList<FindHit> SearchScript(const QString &script, const QString &searchText);

} // namespace orvane::workshop
