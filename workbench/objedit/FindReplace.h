// The text side of the editor's find and replace and of the jump from a check report to the line it names.
#pragma once
#include <QString>

namespace objedit {

// Every occurrence of find in line replaced by repl (exact case); with whole, only occurrences that stand between
// word separators (the line's start and end count as separators).
QString ReplaceInLine(const QString &line, const QString &find, const QString &repl, bool whole);

struct ReportTarget {
    int line = 0;   // 0: the report line names no line
    int column = 0; // 0: no column
};
// The line (and, for Oracle, the column) a line of a save or check report names: SQL Server "... Line 12" or
// "Line 12: ..."; Oracle "12/5 ..." with the "/" in the first 5 characters.
ReportTarget ReportLineTarget(const QString &reportLine, bool oracle);

} // namespace objedit
