// Pieces of the list control's text setter that need no window: long-line splitting, the file-kind codes of a
// file list, the DTS tool's mode lines and grid layout texts.
#pragma once
#include <QString>
#include <QStringList>

namespace listbox {

// The word of a file-list line: the level code chosen by the name's extension (33 when none is listed).
int FileKindCode(const QString &str);

// Long-line splitting of a load with bVaziStr. limit starts at 120 for each load and drops to 90 once a line is
// longer than limit + 10; a line is cut after its first blank at or after position 90. split is set when a cut
// was made.
QStringList SplitLongLine(const QString &line, int &limit, bool &split);

// DTS tool's build: a line "?^VB", "?^GRID", "?^SQL", "?^TEXT" or "?^ORA" switches the code style of the lines
// after it; returns the style, or -1 for any other line.
int DtsModeLine(const QString &line);

// DTS tool's build: a grid layout text of column positions becomes one of column widths:
// X + "10,20,35" gives "X,T10,T10,T15,T0".
QString DtsColumnWidths(const QString &layout);

} // namespace listbox
