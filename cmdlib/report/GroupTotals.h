// Group lines of a report: running aggregates per group of equal key, total rows when a key changes, heading
// rows before the first line's groups, and the closing totals and grand totals after the last record.
#pragma once
#include "cmdlib/report/ReportPlan.h"

#include <vector>

namespace virmont::report {

class ReportRecord;
class ReportSheet;

class GroupTotals {
public:
    // plan's row defaults must be applied; currentRow is the generator's, moved as rows are added.
    GroupTotals(const ReportPlan &plan, ReportSheet &sheet, int &currentRow);
    // Runs the group lines for one record; true when its data row is collapsed.
    bool onRecord(const ReportRecord &record, bool firstRecord);
    void close();
    // Grand total and record count of the first line ("[$SUM]", "[$AVG]").
    double grandValue() const { return tables.empty() ? 0 : tables[0].grand; }

private:
    struct Slot {
        double running = 0, grand = 0;
        qint64 count = 0, grandCount = 0;
        QString key;
    };
    QString keyOf(const GroupLine &line, int number, const ReportRecord &record) const;
    double amount(const GroupLine &line, const ReportRecord &record) const;
    QString valueText(const GroupLine &line, double value, qint64 count) const;
    void totalRow(const GroupLine &line, const Slot &slot);
    void headingRow();
    void put(const GroupLine &line, int row, const QString &text, QString v);
    int templateRow(const GroupLine &line) const;
    void skipRows(const GroupLine &line);

    const ReportPlan &plan;
    ReportSheet &sheet;
    int &current;
    std::vector<Slot> tables;
    int sharedTotal = 0, sharedGrand = 0;
    bool collapse = false;
    QString headingText;
};

// The heading label's value with "[field]" and "[MID(field,start[,length])]" filled from the record.
QString FillHeading(const QString &value, const ReportRecord &record);

// Title and group rows of 0 take the start row, a total row of 0 the group row.
void ApplyRowDefaults(ReportPlan &plan);

} // namespace virmont::report
