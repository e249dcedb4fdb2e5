// What the report steps see of the record set and of the sheet, so that groups and rules run on any sheet.
#pragma once
#include "platform/office/Styles.h"

#include <QString>
#include <QVariant>

namespace virmont::report {

// The current record. Field names compare without regard to case; a name that is no field stops the report
// (ReportError) where a field is required.
class ReportRecord {
public:
    virtual ~ReportRecord() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual bool hasField(const QString &name) const = 0;
    virtual QVariant value(const QString &name) const = 0; // null QVariant for an empty value
    bool isNull(const QString &name) const;
    // The value's text ("" for an empty value): numbers in the user's format.
    QString text(const QString &name) const;
};

// The text of a value as the report writes it: numbers in the user's format, dates as day numbers in text.
QString valueText(const QVariant &v);
// A number from a value's text (the user's format) or from a description (with ".").
bool reportNumber(const QString &text, double &value);

class ReportSheet {
public:
    virtual ~ReportSheet() = default;
    // Inserts a row at row carrying the template row's formats, formulas and fixed texts.
    virtual void insertFormattedRow(int row, int templateRow) = 0;
    // Writes text as typed into the cell.
    virtual void setValue(int row, int col, const QString &text) = 0;
    virtual QString value(int row, int col) const = 0;
    virtual void copyCell(int srcRow, int srcCol, int destRow, int destCol) = 0;
    // Formats cells firstCol to lastCol of a row; lastCol 0 the whole row.
    virtual void format(int row, int firstCol, int lastCol, const office::CellFormat &f) = 0;
    virtual void hideRows(int first, int last) = 0;
};

} // namespace virmont::report
