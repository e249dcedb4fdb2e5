// The file-viewer modes that read bytes: the hex dump, the character check, the delimited grid and the music-tag
// summary. Each builds its text by appends, so a file of megabytes costs one pass.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace brindlet {

// The dump's grid layout and its text (header line first); at most the first 350000 bytes are shown.
QString HexDumpLayout();
QString HexDumpText(const QByteArray &bytes, bool oem);
// The address label: the offset in hexadecimal, padded with the letter O to 6 places, and ":".
QString DumpAddress(qint64 offset);

struct CheckResult {
    QString text;
    bool errors = false; // a character was marked
};
// Marks every byte that is no keyboard character of the Latin or Cyrillic layout.
CheckResult CharCheck(const QByteArray &bytes, bool oem);
// The caption's verdict after the file name.
QString CheckVerdict(bool errors);

// The delimited grid: the separator proposed for a first line (TAB, "|", ",", else CR).
QString ProposedSeparator(const QString &firstLine);
struct GridView {
    bool grid = false;  // false: show the text as it is
    QString layout, text;
};
// separator "" means TAB.
GridView DelimitedGrid(const QString &text, QString separator);
// The file's text as the grid reads it; "" when its first line break is missing or stands at position 1 or 2.
QString GridFileText(const QByteArray &bytes, bool oem, bool *usable);

// The summary of a list of music files; readHead gives the first bytes of a file, "" when it cannot be read.
QString MusicTagSummary(const QString &listText, const std::function<QByteArray(const QString &path)> &readHead);
// The cleaned tag text of the first bytes of one file (before the digit runs are dropped).
QString CleanTagText(const QByteArray &head);
// The copy of a cleaned text: runs of three or more digits dropped, a line break after a space past column 70.
QString TagBlockBody(const QString &cleaned);

} // namespace brindlet
