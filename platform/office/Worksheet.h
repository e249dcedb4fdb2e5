// One worksheet: rows of cells with values, formulas and formats, merges and hidden rows. Inserting a row moves
// only the rows below it and the formulas and merges that reach them, so a report that grows at its end costs
// the same for every row.
#pragma once
#include "platform/office/Styles.h"

#include <QList>
#include <QPair>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace office {

class Styles;

class Worksheet {
public:
    explicit Worksheet(Styles &styles);
    ~Worksheet();
    Worksheet(const Worksheet &) = delete;
    Worksheet &operator=(const Worksheet &) = delete;

    void setName(const QString &name) { sheetName = name; }
    QString name() const { return sheetName; }

    // Writes text the way a user types it: a leading apostrophe keeps the rest as text, a leading "=" makes a
    // formula, a number in the user's format becomes a number; "" empties the cell (its format stays).
    void setText(int row, int col, const QString &text);
    void setNumber(int row, int col, double value);
    void setString(int row, int col, const QString &text);
    void setBool(int row, int col, bool value);
    void setError(int row, int col, const QString &code);
    // Formula without its "="; the value is computed by the program that opens the file.
    void setFormula(int row, int col, const QString &formula);
    // The cell's text: numbers in the user's format, formulas as "=" and the formula.
    QString text(int row, int col) const;
    QString formula(int row, int col) const;
    bool isNumber(int row, int col) const;
    int style(int row, int col) const;
    void setStyle(int row, int col, int style);

    // The last row that holds anything (0 for an empty sheet).
    int lastRow() const;
    // Inserts an empty row at row; rows from there move down, with the references and merges that reach them.
    // False (with the reason) when the last row of the sheet is in use.
    bool insertRow(int row, QString *error = nullptr);
    // Pastes row src over row dest: cells, formats, height and merges; relative references move with the copy.
    void copyRow(int src, int dest);
    void copyCell(int srcRow, int srcCol, int destRow, int destCol);
    void setRowHidden(int row, bool hidden);
    bool rowHidden(int row) const;
    // Formats cells firstCol to lastCol of a row; lastCol 0 formats the whole row.
    void format(int row, int firstCol, int lastCol, const CellFormat &f);

    struct Range {
        int r1, c1, r2, c2;
    };
    QList<Range> merges() const;
    void addMerge(const Range &r);

    // Reading and writing the part's sheetData and mergeCells elements.
    bool readRows(class QXmlStreamReader &r, const QStringList &sharedStrings, QString *error);
    bool readMerges(class QXmlStreamReader &r);
    void writeRows(class QXmlStreamWriter &w) const;
    void writeMerges(class QXmlStreamWriter &w) const;

private:
    struct Cell;
    struct Row;
    Row *rowAt(int row) const;
    Row &ensureRow(int row);
    Cell &ensureCell(int row, int col);
    const Cell *cellAt(int row, int col) const;
    void clearFormula(Cell &c);
    void putFormula(Cell &c, const QString &f);
    void clearRowCells(Row &r);

    Styles &styles;
    QString sheetName = QStringLiteral("Sheet1");
    std::vector<std::unique_ptr<Row>> rows; // index is the row number; 0 unused
    std::multimap<int, Cell *> formulas;    // by the largest row a formula refers to
    std::multimap<int, Range> mergeList;    // by the merge's last row
};

// Numbers as the user writes them: the user's decimal point, no group separators.
QString userNumberText(double value);
bool userTextNumber(const QString &text, double &value);

} // namespace office
