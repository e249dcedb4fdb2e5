/*
 * Keeps running aggregates for each group line of a report plan over consecutive records with
 * equal key, writes a total row into the sheet whenever a key changes, and writes the last totals
 * and the grand totals in close. onRecord is called once per record in order, with firstRecord
 * true only for the first, and close once after the last. Both move the generator's current row
 * through a shared reference as they insert rows. A line marked star keeps the key of the line
 * before it and writes into the same total row, tracked through sharedTotal and sharedGrand.
 */
#include "cmdlib/report/GroupTotals.h"

#include "cmdlib/report/ReportSheet.h"
#include "platform/office/Worksheet.h"
#include "platform/text/TextHelpers.h"

namespace virmont::report {

namespace {

// The constructor refuses plans with more group lines than this.
constexpr int kMaxGroupLines = 50;

// A field's text cut by start (from 1) and an optional length.
QString cut(const QString &text, const QString &start, const QString &length)
{
    const int s = toWhole(start);
    if (s < 1)
        throw ReportError{QStringLiteral("Invalid procedure call or argument: start %1.").arg(s)};
    if (length.trimmed().isEmpty())
        return vb::Mid(text, s);
    const int l = toWhole(length);
    if (l < 0)
        throw ReportError{QStringLiteral("Invalid procedure call or argument: length %1.").arg(l)};
    return vb::Mid(text, s, l);
}

} // namespace

void ApplyRowDefaults(ReportPlan &plan)
{
    if (plan.titleRow == 0)
        plan.titleRow = plan.startRow;
    if (plan.groupRow == 0)
        plan.groupRow = plan.startRow;
    // Runs after the group row default, so when both rows are 0 the total row also ends up on the
    // start row.
    if (plan.totalRow == 0)
        plan.totalRow = plan.groupRow;
}

// Placeholders are filled left to right. A "[" without a later "]" ends the filling. Inside MID(
// the field, start and length are split at commas, because this text was not passed through the
// comma-to-blank step that group items get.
QString FillHeading(const QString &valueIn, const ReportRecord &record)
{
    QString value = valueIn;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = value.indexOf(QLatin1Char('['), from);
        if (open < 0)
            return value;
        const qsizetype close = value.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            return value;
        const QString name = value.mid(open + 1, close - open - 1);
        QString field = name, text;
        QString start, length;
        const bool mid = upper(name).startsWith(QLatin1String("MID("));
        if (mid) {
            QString inner = name.mid(4);
            if (inner.endsWith(QLatin1Char(')')))
                inner.chop(1);
            const QStringList parts = inner.split(QLatin1Char(','));
            field = parts.value(0).trimmed();
            start = parts.value(1);
            length = parts.value(2);
        }
        // A null field leaves its placeholder as literal text, and the search goes on after its
        // "]".
        if (record.isNull(field)) {
            from = close + 1;
            continue;
        }
        text = record.text(field);
        if (mid)
            text = cut(text, start, length);
        value.replace(open, close - open + 1, text);
        from = open + text.size(); // what a value brings is not filled again
    }
}

// One Slot per group line, indexed like plan.groups.
GroupTotals::GroupTotals(const ReportPlan &p, ReportSheet &s, int &currentRow) : plan(p), sheet(s), current(currentRow)
{
    if (plan.groups.size() > kMaxGroupLines)
        throw ReportError{QStringLiteral("Subscript out of range: at most %1 group lines.").arg(kMaxGroupLines)};
    tables.resize(size_t(plan.groups.size()));
}

// The key joins the text of every item, each after a character 2. An item "$$$" replaces the key
// built so far with "$$$" and the line number. That key is the same for every record, so a line
// with an empty BY list never changes key and writes its total only in close. MID items are split
// at blanks, and a null MID field adds an empty text.
QString GroupTotals::keyOf(const GroupLine &line, int number, const ReportRecord &record) const
{
    QString key;
    for (const QString &item : line.items) {
        if (item == QLatin1String("$$$")) {
            key = QStringLiteral("$$$") + QString::number(number);
            continue;
        }
        QString text;
        if (upper(item).startsWith(QLatin1String("MID("))) {
            QString inner = item.mid(4).trimmed();
            if (inner.endsWith(QLatin1Char(')')))
                inner.chop(1);
            const QStringList parts = inner.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString field = parts.value(0);
            if (!record.isNull(field))
                text = cut(record.text(field), parts.value(1), parts.value(2));
        } else {
            text = record.text(item);
        }
        // Every item adds its mark, empty ones too, so (x, empty) and (empty, x) stay apart.
        key += QChar(char16_t(2)) + text;
    }
    return key;
}

// COUNT(*) counts every record, COUNT counts only records where the field is not null, and every
// other kind adds the field's number. A null field adds 0, and text that is not a number throws.
double GroupTotals::amount(const GroupLine &line, const ReportRecord &record) const
{
    if (line.kind == GroupLine::CountRecords)
        return 1;
    if (record.isNull(line.field))
        return 0;
    if (line.kind == GroupLine::CountValues)
        return 1;
    const QString t = record.text(line.field);
    double d = 0;
    if (!reportNumber(t, d))
        throw ReportError{QStringLiteral("Type mismatch: \"%1\" of %2 is no number.").arg(t.left(60), line.field)};
    return d;
}

// For an average the running sum is divided by the count; for example 10 over 4 records gives 2.5.
QString GroupTotals::valueText(const GroupLine &line, double value, qint64 count) const
{
    if (line.kind == GroupLine::Average) {
        if (count == 0) // an average of nothing has no value; the report goes on
            return QString();
        value /= double(count);
    }
    return office::userNumberText(value);
}

int GroupTotals::templateRow(const GroupLine &line) const
{
    return line.row == 0 ? plan.groupRow : line.row;
}

// A skip of n moves current by n - 1, and the ++current of the next inserted row then lands n rows
// below; for example "3" leaves two rows free.
void GroupTotals::skipRows(const GroupLine &line)
{
    if (line.skip != QLatin1String("0"))
        current += toWhole(line.skip) - 1;
}

// When text and value share a column, the text is put in front of the value in one cell.
void GroupTotals::put(const GroupLine &line, int row, const QString &text, QString v)
{
    if (!text.isEmpty()) {
        if (line.textCol != line.valueCol)
            sheet.setValue(row, lettered(line.textCol), text);
        else
            v = text + v;
    }
    sheet.setValue(row, lettered(line.valueCol), v);
}

// Only the first line of a shared set inserts a row, copied from its template row. Star lines
// after it write into the same row. Row 99 inserts nothing and writes the value into the current
// row.
void GroupTotals::totalRow(const GroupLine &line, const Slot &slot)
{
    const QString v = valueText(line, slot.running, slot.count);
    if (sharedTotal == 0) {
        ++current;
        sharedTotal = current;
        if (line.row == 99) {
            --current;
            sheet.setValue(sharedTotal - 1, lettered(line.valueCol), v);
            return;
        }
        sheet.insertFormattedRow(current, templateRow(line));
    }
    put(line, sharedTotal, line.text, v);
}

void GroupTotals::headingRow()
{
    ++current;
    sheet.insertFormattedRow(current, plan.titleRow);
    sheet.setValue(current, lettered(plan.heading->col), headingText);
    current += toWhole(plan.heading->skip) - 1;
}

// Non-star lines reset sharedTotal and compute their own key, and star lines reuse the previous
// line's key. Every record adds to the grand aggregate. When the key changes, the old group's
// total row is written before the slot restarts with this record. The return is true only when a
// collapse line kept its key and no later line changed its key.
bool GroupTotals::onRecord(const ReportRecord &record, bool firstRecord)
{
    collapse = false;
    QString lineKey;
    for (int i = 0; i < plan.groups.size(); ++i) {
        const GroupLine &line = plan.groups[i];
        Slot &slot = tables[size_t(i)];
        const double a = amount(line, record);
        if (!line.star) {
            sharedTotal = 0;
            lineKey = keyOf(line, i + 1, record);
        }
        // The heading text is refilled from every record, but a heading row is written only for
        // the first record and after each key change of the first line.
        const bool heads = i == 0 && plan.heading;
        if (heads)
            headingText = FillHeading(plan.heading->value, record);
        if (firstRecord) {
            slot.running = slot.grand = a;
            slot.count = slot.grandCount = 1;
            slot.key = lineKey;
            if (heads)
                headingRow();
            continue;
        }
        slot.grand += a;
        ++slot.grandCount;
        if (slot.key == lineKey) {
            slot.running += a;
            ++slot.count;
            if (line.collapse)
                collapse = true;
        } else {
            collapse = false;
            const bool shared = sharedTotal != 0;
            totalRow(line, slot);
            slot.running = a;
            slot.count = 1;
            slot.key = lineKey;
            // Rows are skipped only by the line that inserted the total row, not by star lines
            // that share it.
            if (!shared)
                skipRows(line);
            if (heads)
                headingRow();
        }
    }
    return collapse;
}

// Writes the last group's total for each line the same way as totalRow. When a line has a grand
// total, its rows are skipped after the grand total row rather than after the total row.
void GroupTotals::close()
{
    for (int i = 0; i < plan.groups.size(); ++i) {
        const GroupLine &line = plan.groups[i];
        const Slot &slot = tables[size_t(i)];
        if (!line.star)
            sharedTotal = sharedGrand = 0;
        const QString v = valueText(line, slot.running, slot.count);
        bool above = false;
        if (sharedTotal == 0) {
            ++current;
            sharedTotal = current;
            if (line.row == 99) {
                --current;
                above = true;
            } else {
                sheet.insertFormattedRow(current, templateRow(line));
                if (line.total.isEmpty())
                    skipRows(line);
            }
        }
        if (above)
            sheet.setValue(sharedTotal - 1, lettered(line.valueCol), v);
        else if (line.row != 99)
            put(line, sharedTotal, line.text, v);
        else
            sheet.setValue(sharedTotal - 1, lettered(line.valueCol), v);
        // A grand total needs a TOTAL text of at least two characters. Its row is copied from the
        // plan's total row and is shared by the star lines that follow.
        if (line.total.size() >= 2) {
            if (sharedGrand == 0) {
                ++current;
                sharedGrand = current;
                sheet.insertFormattedRow(current, plan.totalRow);
                skipRows(line);
            }
            QString g = valueText(line, slot.grand, slot.grandCount);
            if (!line.text.isEmpty()) {
                if (line.textCol != line.valueCol)
                    sheet.setValue(sharedGrand, lettered(line.textCol), line.total);
                else
                    g = line.total + g;
            }
            sheet.setValue(sharedGrand, lettered(line.valueCol), g);
        }
    }
}

} // namespace virmont::report
