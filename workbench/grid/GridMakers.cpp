/*
 * Builds clipboard and wizard texts from field definitions or grid rows. MakeTableText combines
 * SizedTypeName and DefaultValue for each visible field, and WizardParams takes the query as
 * ShortenedSource leaves it. MakeUnionSelect works on tab-separated text alone. FillTemplate
 * matches placeholders to columns by caption, then copies the template once per row through a
 * LiteralContext, whose client order it fills on first use.
 */
#include "workbench/grid/GridMakers.h"

namespace grid {

namespace {
const QString CRLF = QStringLiteral("\r\n");

bool isCharType(const QString &typeName)
{
    // Any name holding "var" or "char" in any case counts, so both varchar and nchar get a size.
    return typeName.contains(QLatin1String("var"), Qt::CaseInsensitive) ||
           typeName.contains(QLatin1String("char"), Qt::CaseInsensitive);
}

// A field name as a bracketed identifier: a "]" inside is doubled, so the name cannot end it.
QString bracketed(const QString &name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}
} // namespace

QString SizedTypeName(const QString &typeName, const FieldDef &field)
{
    // Only the exact lowercase name "decimal" with a positive scale gets both numbers: precision
    // 10 and scale 2 give decimal(10,2).
    if (typeName == QLatin1String("decimal") && field.numericScale > 0)
        return QStringLiteral("decimal(%1,%2)").arg(field.precision).arg(field.numericScale);
    if (isCharType(typeName))
        return typeName + QStringLiteral("(%1)").arg(field.definedSize);
    return typeName;
}

QString DefaultValue(const QString &typeName, const FieldDef &field)
{
    QString value = QStringLiteral("0 ");
    if (typeName == QLatin1String("decimal") && field.numericScale > 0)
        value = QStringLiteral("0.0 ");
    if (isCharType(typeName))
        value = QStringLiteral("'' ");
    // The checks run in order and the last match wins, so a name holding both "char" and "date"
    // gives GetDate().
    if (typeName.contains(QLatin1String("date"), Qt::CaseInsensitive))
        value = QStringLiteral("GetDate() ");
    return value;
}

QString MakeTableText(TableTextKind kind, const QList<FieldDef> &fields, const TypeNameOf &typeName)
{
    QString text = kind == TableTextKind::SelectList ? QStringLiteral("SELECT ") : QStringLiteral("CREATE TABLE [xxx] (") + CRLF;
    bool any = false;
    for (const FieldDef &f : fields) {
        if (!f.visible)
            continue;
        any = true;
        const QString name = typeName(f.type);
        if (kind == TableTextKind::CreateTable)
            text += QStringLiteral("  ") + bracketed(f.name) + QLatin1Char(' ') + SizedTypeName(name, f) + QStringLiteral(" NULL,") + CRLF;
        else
            text += QStringLiteral("Cast(") + DefaultValue(name, f) + QStringLiteral(" as ") + SizedTypeName(name, f) +
                    QStringLiteral(") ") + bracketed(f.name) + QLatin1Char(',') + CRLF;
    }
    if (!any)
        return QString();
    // Every field line ends with a comma and CR LF; chop(3) drops both from the last line, and CR
    // LF is put back.
    text.chop(3);
    text += CRLF;
    if (kind == TableTextKind::CreateTable)
        text += QLatin1Char(')') + CRLF;
    return text;
}

QString TableTextNote(const QString &text)
{
    return text.left(12) + QStringLiteral(" statement placed into ClipBoard.");
}

QString ShortenedSource(const QString &lastSource)
{
    QString s = lastSource;
    // Only the first line goes, so a source that is that line alone becomes empty.
    if (s.trimmed().startsWith(QLatin1String("Set RowCount "))) {
        const qsizetype at = s.indexOf(CRLF);
        s = at >= 0 ? s.mid(at + 2).trimmed() : QString();
    }
    if (s.endsWith(CRLF))
        s.chop(2);
    return s;
}

QString WizardParams(const QString &server, const QString &database, const QString &profile,
                     const QString &source, const QList<FieldDef> &fields, const TypeNameOf &typeName)
{
    QString columns;
    for (const FieldDef &f : fields)
        if (f.visible)
            columns += f.name + QLatin1Char('|') + typeName(f.type) + CRLF;
    // Character 2 separates the five parts; the column list keeps its trailing CR LF.
    const QChar two(2);
    return server + two + database + two + profile + two + source + two + columns;
}

QString MakeUnionSelect(const QString &selected, bool oracle, bool library)
{
    const QString text = selected + CRLF;
    if (text.size() < 3)
        return QString();
    const QString tail = oracle ? QStringLiteral(" FROM Dual") : QString();
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(CRLF, from);
        if (end < 0)
            end = text.size();
        // The appended tab ends the last field, so every field is found by its closing tab; a line
        // holding nothing but that tab is skipped as empty.
        const QString line = text.mid(from, end - from) + QLatin1Char('\t');
        from = end + 2;
        if (line.size() < 2)
            continue;
        out += QStringLiteral("Select ");
        int n = 0;
        qsizetype start = 0;
        for (qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0; tab = line.indexOf(QLatin1Char('\t'), start)) {
            QString field = line.mid(start, tab - start);
            field.replace(QLatin1Char('\''), QStringLiteral("''"));
            if (n > 0)
                out += QStringLiteral(", ");
            out += QLatin1Char('\'') + field + QStringLiteral("' f") + QString::number(++n);
            start = tab + 1;
        }
        // Each line's SELECT is followed by its join word; truncating at the last "Union"
        // afterwards drops the one after the final line, so "a\tb" gives "Select 'a' f1, 'b' f2"
        // and a CR LF.
        out += tail + CRLF + (library ? QStringLiteral("Union") : QStringLiteral("Union all")) + CRLF;
    }
    const qsizetype last = out.lastIndexOf(QLatin1String("Union"));
    if (last >= 0)
        out.truncate(last);
    return out.size() > 2 ? out : QString();
}

QString FillTemplate(const QString &templ, RowSource &rows, const QList<qint64> &rowList, bool oracle,
                     LiteralContext &literals, QString *error)
{
    // The placeholders in order of the scan: the text between "[" and the next "]".
    QStringList names;
    for (qsizetype at = templ.indexOf(QLatin1Char('[')); at >= 0;) {
        const qsizetype close = templ.indexOf(QLatin1Char(']'), at + 1);
        if (close < 0)
            break;
        names << templ.mid(at + 1, close - at - 1);
        at = templ.indexOf(QLatin1Char('['), close);
    }
    QList<int> columns;
    for (const QString &written : names) {
        // Placeholders are looked up by caption, ignoring case; the first one that names no column
        // ends the fill with no text.
        const bool marked = !literals.anyProfile && written.startsWith(QLatin1Char('&'));
        const QString name = marked ? written.mid(1) : written;
        int found = -1;
        for (int c = 0; c < rows.ColumnCount() && found < 0; ++c)
            if (rows.Caption(c).compare(name, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0) {
            if (error)
                *error = QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                        "or ordinal: ") + name;
            return QString();
        }
        columns << found;
    }
    // The client's order is asked for once and kept in literals for later calls.
    if (literals.clientOrder == 0)
        literals.clientOrder = ClientDateOrder();
    QString out;
    for (qint64 row : rowList) {
        if (!rows.HasRow(row))
            continue;
        // One pass over the template, so a value that holds "[Name]" is never filled in again.
        QStringList values;
        for (int k = 0; k < names.size(); ++k) {
            const QString &written = names.at(k);
            bool isNull = false;
            QString value = rows.Cell(row, columns.at(k), isNull);
            if (isNull) {
                value = QStringLiteral("NULL");
            } else {
                // NUL characters are removed from the value first.
                value.remove(QChar(0));
                if (!oracle || literals.anyProfile) {
                    // A value with dots at positions 2 and 5 goes through FitDateOrder; without a
                    // shared dateState, a local one is used and then dropped.
                    if (rows.Type(columns.at(k)) == 135 && value.size() >= 6 && value.at(2) == QLatin1Char('.') &&
                        value.at(5) == QLatin1Char('.')) {
                        qint32 fallback = 0;
                        value = FitDateOrder(value, literals.dateState ? *literals.dateState : fallback, literals.probe,
                                             literals.clientOrder);
                    } else if (!literals.anyProfile && written.startsWith(QLatin1Char('&'))) {
                        // An "&" placeholder swaps the first two 3-character parts: "05/12/2023"
                        // becomes "12/05/2023".
                        value = value.mid(3, 3) + value.left(3) + value.mid(6);
                    }
                }
                // Quotes are doubled after the date and swap steps, so the doubling applies to the
                // final text.
                value.replace(QLatin1Char('\''), QStringLiteral("''"));
            }
            values << value;
        }
        QString copy;
        qsizetype from = 0;
        for (qsizetype at = templ.indexOf(QLatin1Char('[')); at >= 0;) {
            const qsizetype close = templ.indexOf(QLatin1Char(']'), at + 1);
            if (close < 0)
                break;
            // names.indexOf returns the first entry with that text; a repeated placeholder names
            // the same column there, so it gets the same value.
            copy += templ.mid(from, at - from) + values.at(names.indexOf(templ.mid(at + 1, close - at - 1)));
            from = close + 1;
            at = templ.indexOf(QLatin1Char('['), from);
        }
        copy += templ.mid(from);
        out += copy + CRLF + CRLF;
    }
    // A NULL placed in a quoted placeholder such as '[Name]' ends up unquoted.
    out.replace(QStringLiteral("'NULL'"), QStringLiteral("NULL"));
    return out;
}

} // namespace grid
