// The EXCEL command: a query exported into a new workbook, or a report made from a template workbook and its
// description, saved as an .xlsx file.
#pragma once
#include <QString>

namespace ado {
class Connection;
}

namespace virmont::report {

// argument: a bare query, or query, character 2, template name [, character 2, parameters [, character 2,
// description]]. The answer is "OK" or "Error: " and the stage and reason. conn may be null.
QString ExcelReport(const QString &argument, ado::Connection *conn);

} // namespace virmont::report
