// What the grid's SQL box keys run: the statement around the caret (Ctrl+R, Alt+R) and the quick select of a
// table (Ctrl+T), as pure texts.
#pragma once
#include <QString>

#include <functional>

namespace grid {

struct CollectedRun {
    QString sql;          // "" when there is nothing to run
    bool history = false; // recorded in the pane's query history
};

// The statement from line (1-based) of a box of lineCount lines. Ctrl+R (altR false) joins the lines that end
// with " _" (without the mark) and the first one that does not; Alt+R goes up to the nearest line that begins a
// statement and takes the block of non-blank lines from there. On SQL Server a single name runs as the quick
// select of that table. A blank statement runs nothing.
CollectedRun CollectStatement(const std::function<QString(int)> &lineText, int lineCount, int line, bool altR,
                              bool oracle);

// The quick select of a table name (first 1500 rows); "" for an empty name. The command library's pane reads
// without "(NoLock)".
QString QuickSelect(const QString &name, bool oracle, bool noLock = true);

} // namespace grid
