// The grid compare: the rows of two grids, as INSERT statements or value lists, matched row by row; what is left
// becomes INSERT statements, value lists or UPDATE statements. Rows are matched through hash indexes, so the
// time grows with the size of the texts, not with their product.
#pragma once
#include <QString>

namespace grid {

struct CompareOutcome {
    bool equal = false; // "Successfull result. Data is equal."
    QString text;       // for the clipboard; empty when nothing is written
    QString note;       // the clipboard note
};

// Text 1 and text 2 as of_Ins gave them (both 20 characters or more), mode 0 to 3.
CompareOutcome CompareTexts(const QString &text1, const QString &text2, int mode);

// The UPDATE statement that turns the row of statement 2 into the row of statement 1; statement 1 itself when
// that cannot be made.
QString InsertToUpdate(const QString &statement1, const QString &statement2);

// Text 2 after the match: no character 1, no leading blanks, no empty lines.
QString TidyRows(QString text);

} // namespace grid
