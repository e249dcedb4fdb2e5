// Catalogue routines of the shared module that work on the database or on connection texts.
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "platform/data/Ado.h"
#include "platform/text/TextHelpers.h"

using namespace vb;

namespace virmont {

bool FieldChosen(const QString &fieldList, const QString &fieldName)
{
    // QueryToList passes "," plus the FIELDS option, so an empty option gives "," of length 1 and
    // every field is chosen.
    if (Len(fieldList) <= 1)
        return true;
    const QString needle = QStringLiteral(",") + UCase(fieldName);
    // Every occurrence counts, so a longer name earlier in the list does not hide this one.
    for (int at = InStr(fieldList, needle); at > 0; at = InStr(at + 1, fieldList, needle)) {
        const QString after = Mid(fieldList, at + Len(needle), 1);
        if (after.isEmpty() || after == QLatin1String(",") || after == QLatin1String(" "))
            return true;
    }
    return false;
}

QString QueryToList(const QString &sqlWithOptions)
{
    QString sql = sqlWithOptions;
    QString fields;
    QString filter;
    SplitFieldsAndFilter(sql, fields, filter);
    sql = Trim(sql);
    filter = Trim(filter);
    // The list is upper-cased to match the upper-cased names FieldChosen looks for.
    fields = QStringLiteral(",") + UCase(Trim(fields));

    const std::optional<ado::Connection> &conn = Module().SharedConn;
    if (!conn)
        return QString();
    ado::Connection c = *conn;
    ado::Recordset rs = c.Execute(sql);
    if (!c.Errors().isEmpty() || rs.State() != ado::adStateOpen)
        return QString();
    if (!filter.isEmpty() && !rs.setFilter(filter))
        return QString();
    const ado::Fields flds = rs.Fields();
    // Choices are made once per column, before any row is read.
    QList<bool> chosen;
    for (int i = 0; i < flds.Count(); ++i)
        chosen << FieldChosen(fields, flds.Item(i).Name());
    QString out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QString row;
        for (int i = 0; i < flds.Count(); ++i)
            if (chosen.at(i))
                row += ado::ValueText(flds.Item(i).Value()) + QStringLiteral(",");
        // A row with no chosen field still gives an empty line.
        if (!row.isEmpty())
            row.chop(1);
        out += row + vbCrLf;
    }
    if (!rs.Error().isEmpty())
        return QString();
    rs.Close();
    return out;
}

} // namespace virmont
