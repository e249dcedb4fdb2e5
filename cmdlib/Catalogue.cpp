// Catalogue routines of the shared module that work on the database or on connection texts.
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "platform/data/Ado.h"
#include "platform/text/TextHelpers.h"

using namespace vb;

namespace virmont {

bool FieldChosen(const QString &fieldList, const QString &fieldName)
{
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
    QList<bool> chosen;
    for (int i = 0; i < flds.Count(); ++i)
        chosen << FieldChosen(fields, flds.Item(i).Name());
    QString out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QString row;
        for (int i = 0; i < flds.Count(); ++i)
            if (chosen.at(i))
                row += ado::ValueText(flds.Item(i).Value()) + QStringLiteral(",");
        if (!row.isEmpty())
            row.chop(1);
        out += row + vbCrLf;
    }
    if (!rs.Error().isEmpty())
        return QString();
    rs.Close();
    return out;
}

QString MaskConnectionPassword(const QString &connectionText)
{
    QString out;
    const int n = int(connectionText.size());
    int i = 0;
    while (i < n) {
        // keyword
        const int eq = int(connectionText.indexOf(QLatin1Char('='), i));
        const int semi = int(connectionText.indexOf(QLatin1Char(';'), i));
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            const int end = semi < 0 ? n : semi + 1;
            out += connectionText.mid(i, end - i);
            i = end;
            continue;
        }
        const QString keyword = connectionText.mid(i, eq - i);
        out += connectionText.mid(i, eq - i + 1);
        i = eq + 1;
        // value: quoted (quote doubled inside) or up to the next ";"
        int j = i;
        while (j < n && connectionText.at(j) == QLatin1Char(' '))
            ++j;
        int end;
        if (j < n && (connectionText.at(j) == QLatin1Char('"') || connectionText.at(j) == QLatin1Char('\''))) {
            const QChar q = connectionText.at(j);
            end = j + 1;
            while (end < n) {
                if (connectionText.at(end) == q) {
                    if (end + 1 < n && connectionText.at(end + 1) == q) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            const int s = int(connectionText.indexOf(QLatin1Char(';'), end));
            end = s < 0 ? n : s;
        } else {
            const int s = int(connectionText.indexOf(QLatin1Char(';'), i));
            end = s < 0 ? n : s;
        }
        const QString key = keyword.trimmed().toUpper();
        if (key == QLatin1String("PASSWORD") || key == QLatin1String("PWD"))
            out += QStringLiteral("****");
        else
            out += connectionText.mid(i, end - i);
        i = end;
    }
    return out;
}

} // namespace virmont
