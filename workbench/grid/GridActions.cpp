/*
 * Holds the grid panel's fixed item table and the small text rules behind its actions.
 * GridPanelItems wraps the 27 caption, hint and code entries together with five number pairs for
 * PanelItems. ActionCode maps a panel position to its code. The column-state pair turns hidden
 * column numbers into a "|"-separated text and back, and QueryTimerTag and CopyCellText shape the
 * timer tag and a copied cell value.
 */
#include "workbench/grid/GridActions.h"

#include <QRegularExpression>

#include <algorithm>

namespace grid {

namespace {
// clang-format off
const objedit::OperationItem kItems[objedit::OperationCount] = {
    {"History of queries (Ctl-H)", "History of queries (Ctrl-H)", 1},
    {"Save current History...", "Save current history to file", 2},
    {"<INSERT> statement...", "Create <INSERT> statement from current row", 3},
    {"<UPDATE> statement...", "Create <UPDATE> statement from current row", 4},
    {"Tables & Views (ALT-T)...", "<Tables> and <Views> dialog. View all metadata about tables", 5},
    {"Views... (ALT-B)", "Show <Views> code", 6},
    {"Procedures (ALT-P)...", "Show <Procedures> code", 7},
    {"Triggers...", "Show <Triggers> code", 8},
    {"Print (or get) Grid data...", "Print,Save,Count current data and other usefull operations  (Grid-F4)", 9},
    {"Query Analyzer", "Run MS Query Analyzer", 10},
    {"KeyWords case (Ctl-Q)", "Recode keywords to default case (Ctrl-Q)", 11},
    {"Export data to Excel", "Save current data to MS Excel", 12},
    {"Show saved Recordsets", "Show saved earlier (in Print dialog) RecordSets", 13},
    {"Create Queries from Grid", "Insert data from cells into selected text", 14},
    {"Make <Select> from text", "Make <SELECT> statement from text's columns to fill the grid", 15},
    {"Compare Grid1 and Grid2", "Compare data from this grid and grid on the next Tab", 16},
    {"Split Grid (F5)", "Split grid (F5)", 17},
    {"Exec ExcelReport Wizard", "Create <Excel report> with subtotals and other nice features from data", 18},
    {"MaxRecords property...", "Set MaxRecords grid property", 19},
    {"<Create Table> clause", "Prepare <CREATE TABLE> statement from columns metadata", 20},
    {"Exec Query on time...", "Set timer to execute selected query on time", 21},
    {"Save Grid state (ALT-F9)", "Save current columns visibility state(ALT-F9)", 22},
    {"Use saved state (Ctl-F9)", "Use saved columns visibility state (Ctrl-F9)", 23},
    {"Prepare <Select> clause", "Prepare  <SELECT...> statement to use it in DTS DataPump step", 24},
    {"Recode English\\Russian", "Recode English\\Russian (F11)", 25},
    {"Upper\\Low case", "Upper\\Low case (F12)", 27},
    {"Help and More... (F1)", "Help (F1)", 26},
};
// clang-format on
} // namespace

const objedit::PanelItems &GridPanelItems()
{
    // Built once on the first call and kept for the life of the program; the pairs are passed on
    // to PanelItems as they stand.
    static const objedit::PanelItems items{kItems, {{3, 4}, {9, 9}, {12, 12}, {14, 16}, {22, 23}}};
    return items;
}

int ActionCode(int position)
{
    // Example: position 1 gives 0, position 2 gives 1 and position 3 gives 3, so no position ever
    // yields 2.
    return position <= 2 ? position - 1 : position;
}

QString ColumnStateText(const QList<int> &hiddenColumns)
{
    QList<int> sorted = hiddenColumns;
    std::sort(sorted.begin(), sorted.end());
    // Sorted and deduplicated, so {5, 2, 5, 0} gives "2|5|", with column 0 skipped below.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QString state;
    for (int c : sorted)
        if (c >= 1)
            state += QString::number(c) + QLatin1Char('|');
    return state;
}

QList<int> ColumnStateColumns(const QString &state)
{
    QList<int> columns;
    // Empty parts, such as the one after the final "|", are skipped; parts that are not numbers,
    // or are below 1, are ignored, so "2|5|" gives 2 and 5.
    for (const QString &part : state.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (ok && c >= 1)
            columns << c;
    }
    return columns;
}

QString QueryTimerTag(const QString &answer, const QDate &today)
{
    QString t = answer.trimmed();
    // Example: "9:05" becomes "905", only three digits, and fails; "09:05" becomes "0905" and on 3
    // March gives "03030905".
    t.remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3])[0-5][0-9]$"));
    if (!time.match(t).hasMatch())
        return QString();
    return QStringLiteral("%1%2").arg(today.month(), 2, 10, QLatin1Char('0')).arg(today.day(), 2, 10, QLatin1Char('0'))
           + t;
}

QString CopyCellText(const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    // Example: "42", "-1.5e3" and ".5" stay bare; a value of 15 or more characters, or one like
    // "O'Neil", is quoted, giving "'O''Neil'".
    if (value.size() < 15 && number.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace grid
