// Comparing the pane's files with their counterparts: byte comparison in blocks, the size and date rule, the
// report lines.
#pragma once
#include <QString>

enum class BytesResult { Equal, Differ, OpenError };

// Compares first with second position by position over first's length, at most to second's end; an empty file
// counts as one zero byte. Reads both in blocks, never a whole file at once.
BytesResult CompareBytes(const QString &first, const QString &second);

// A span of days as the date it would be counted from 30 December 1899, in the locale's short date form, with the
// time of day when the span has a fraction of a day.
QString DateSpanText(double days);

// The finding for own against other (which exists) in kind 1, 2 or 3: "", " Size differ", " Bytes differ",
// " Open error", or " Date differ=" and the span, alone or after " Size differ".
QString CompareWithCounterpart(const QString &own, const QString &other, int kind);

// The finding of the two-file mode for the second file against the first.
QString CompareTwoFiles(const QString &first, const QString &second);

// Whether other names a normal file that a directory search would find (hidden files are not found).
bool CounterpartExists(const QString &other);

// The menu of comparison kinds; the fourth line only for a single selected line.
QString CompareKindsMenu(int selected);

QString FindingLine(const QString &path, const QString &result, int line);
QString NotFoundLine(const QString &path, int line);
