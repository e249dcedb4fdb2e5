// Rule lines of a report: conditions on the current record that colour and embolden cells of its row.
#pragma once
#include "cmdlib/report/ReportPlan.h"

namespace virmont::report {

class ReportRecord;
class ReportSheet;

// "Y" when value matches the pattern ("%" at the start, the end or both), "N" otherwise; case is ignored.
QString LikeMatch(const QString &pattern, const QString &value);

// A colour of the 56-colour palette as a format takes it (0 for automatic or none); others stop the report.
int ColourIndex(const QString &text);

// Evaluates the rule list for one record and formats cells of the current row.
void ApplyRules(const ReportPlan &plan, const ReportRecord &record, qint64 recordCount, int currentRow,
                ReportSheet &sheet);

} // namespace virmont::report
