/*
 * Turns a query, and optionally a spreadsheet template, into a saved workbook. ExcelReport treats
 * an argument without chr 2 as a bare query whose rows go, under a header of field names, into a
 * new workbook. Otherwise Report cuts the argument into query, template name, parameters and an
 * optional description, reads the description into a ReportPlan, and make fills a copy of the
 * template. WorkbookSheet and RecordsetRecord adapt the workbook and the record set to the
 * ReportSheet and ReportRecord interfaces that the plan's helpers use. Failures travel as
 * ReportError and come back as an "Error: " text, where Report's stage names the step that failed;
 * success returns "OK".
 */
#include "cmdlib/report/ExcelReport.h"

#include "cmdlib/report/GroupTotals.h"
#include "cmdlib/report/ReportPlan.h"
#include "cmdlib/report/ReportSheet.h"
#include "cmdlib/report/RowRules.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/office/CellRef.h"
#include "platform/office/Workbook.h"
#include "platform/system/Shell.h"
#include "platform/text/ScriptValues.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/VbFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcReport, "talvo.virmont.report")

namespace virmont::report {

namespace {

// chr 2 separates the parts of a report argument.
const QChar kTwo = QChar(char16_t(2));

// The hourglass while a report is made; the default pointer again however it ends.
struct BusyPointer {
    bool set = false;
    BusyPointer()
    {
        // The override cursor needs a GUI application; without one the pointer is left alone and
        // the destructor does nothing.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            set = true;
        }
    }
    ~BusyPointer()
    {
        if (set)
            QGuiApplication::restoreOverrideCursor();
    }
};

// Lets the host's windows breathe during long reports, at most every 50 ms.
struct Breather {
    QElapsedTimer t;
    Breather() { t.start(); }
    void operator()()
    {
        // processEvents runs only once 50 ms have passed since its last run, so calling this after
        // every row costs little.
        if (t.elapsed() >= 50) {
            QCoreApplication::processEvents();
            t.restart();
        }
    }
};

// Adapts the workbook's worksheet to the ReportSheet interface. Each row argument is checked to
// lie from 1 to office::kMaxRows, and a row outside that range becomes a ReportError, which make
// reports together with its stage.
class WorkbookSheet : public ReportSheet {
public:
    explicit WorkbookSheet(office::Worksheet &s) : sheet(s) {}
    void insertFormattedRow(int row, int templateRow) override
    {
        check(row);
        check(templateRow);
        QString error;
        // A refused insert stops the report with the sheet's own error text. Otherwise the new row
        // takes the template row's content.
        if (!sheet.insertRow(row, &error))
            throw ReportError{error};
        sheet.copyRow(templateRow, row);
    }
    void setValue(int row, int col, const QString &text) override
    {
        check(row);
        sheet.setText(row, col, text);
    }
    QString value(int row, int col) const override
    {
        check(row);
        return sheet.text(row, col);
    }
    void copyCell(int srcRow, int srcCol, int destRow, int destCol) override
    {
        check(srcRow);
        check(destRow);
        sheet.copyCell(srcRow, srcCol, destRow, destCol);
    }
    void format(int row, int firstCol, int lastCol, const office::CellFormat &f) override
    {
        check(row);
        sheet.format(row, firstCol, lastCol, f);
    }
    void hideRows(int first, int last) override
    {
        // Rows below 1 are skipped rather than refused.
        for (int r = std::max(first, 1); r <= last; ++r)
            sheet.setRowHidden(r, true);
    }

private:
    static void check(int row)
    {
        if (row < 1 || row > office::kMaxRows)
            throw ReportError{QStringLiteral("Application-defined or object-defined error: row %1 is not on the sheet.").arg(row)};
    }
    office::Worksheet &sheet;
};

// Exposes the current record of a record set by field name. It holds a reference, so it must not
// outlive the record set, and it reads whatever row the set is on at the moment of each call.
class RecordsetRecord : public ReportRecord {
public:
    explicit RecordsetRecord(const ado::Recordset &r) : rs(r)
    {
        const ado::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            names.append(f.Item(i).Name());
            // Names are indexed upper-cased and looked up trimmed and upper-cased, so lookups
            // ignore case and outer spaces. When two fields share a name, the last one wins.
            index.insert(upper(names.last()), i);
        }
    }
    int fieldCount() const override { return int(names.size()); }
    QString fieldName(int i) const override { return names.value(i); }
    bool hasField(const QString &name) const override { return index.contains(upper(name.trimmed())); }
    QVariant value(const QString &name) const override
    {
        const auto it = index.constFind(upper(name.trimmed()));
        // An unknown name gives an invalid QVariant.
        return it == index.constEnd() ? QVariant() : rs.Fields(it.value()).Value();
    }
    QVariant valueAt(int i) const { return rs.Fields(i).Value(); }

private:
    const ado::Recordset &rs;
    QStringList names;
    QHash<QString, int> index;
};

QString readDescription(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError{f.errorString()};
    QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Text that is not valid UTF-8 is decoded as windows-1251, or as Latin-1 when that codec is
    // not available.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    return cp1251.isValid() ? cp1251(bytes) : QString::fromLatin1(bytes);
}

QString documentsFolder()
{
    // Falls back to the home folder when no documents folder is known, and creates the folder if
    // it does not exist.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    QDir().mkpath(docs);
    return docs;
}

// A new file in the documents folder named after the template and the time.
QString documentsTarget(const QString &baseName)
{
    const QString stem = documentsFolder() + QLatin1Char('/') + baseName + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = stem + QStringLiteral(".xlsx");
    // Names take the form <base>_<yyyyMMdd_hhmmss>.xlsx; if that name is taken, _2, _3 and so on
    // are appended until a free name is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.xlsx").arg(n);
    return path;
}

void saveAndShow(office::Workbook &wb, const QString &path, bool open)
{
    QString error;
    // A failed save stops the report; a failed open after saving is only logged.
    if (!wb.save(path, &error))
        throw ReportError{QStringLiteral("The workbook cannot be saved as %1: %2").arg(path, error)};
    qCInfo(lcReport) << "report written to" << path;
    if (open) {
        QString why;
        if (!sys::ShellOpen(path, &why))
            qCInfo(lcReport) << "the report was not opened:" << why;
    }
}

ado::Recordset runQuery(ado::Connection *conn, const QString &query)
{
    // A missing or closed connection, any error text the connection collected, and a record set
    // that is not open (a statement that returns no rows) each become a ReportError.
    if (!conn || conn->State() != ado::adStateOpen)
        throw ReportError{QStringLiteral("Connection is not established.")};
    ado::Recordset rs = conn->Execute(query);
    const QString errors = conn->Errors();
    if (!errors.isEmpty())
        throw ReportError{errors};
    if (rs.State() != ado::adStateOpen)
        throw ReportError{QStringLiteral("The query returns no records.")};
    return rs;
}

QString simpleExport(const QString &query, ado::Connection *conn)
{
    office::Workbook wb;
    WorkbookSheet sheet(wb.sheet());
    ado::Recordset rs = runQuery(conn, query);
    RecordsetRecord record(rs);
    Breather breathe;
    int row = 1;
    bool first = true;
    // The header row of field names is written only once a first record arrives, so an empty
    // result saves a workbook with no cells filled.
    while (!rs.EOF_()) {
        if (first) {
            for (int i = 0; i < record.fieldCount(); ++i)
                sheet.setValue(1, i + 1, QLatin1Char('\'') + record.fieldName(i));
            row = 2;
            first = false;
        }
        for (int i = 0; i < record.fieldCount(); ++i) {
            const QVariant v = record.valueAt(i);
            sheet.setValue(row, i + 1, v.isNull() ? QString() : QLatin1Char('\'') + valueText(v));
        }
        ++row;
        breathe();
        rs.MoveNext();
    }
    rs.Close();
    saveAndShow(wb, documentsTarget(QStringLiteral("Export")), true);
    return QStringLiteral("OK");
}

// The text a FIELD line writes for a value.
QString fieldText(const FieldPlace &f, const QVariant &v)
{
    // Rules apply in order. Empty or null gives "", and an explicit format wins over the type. N
    // values and formatted values come without an apostrophe, and with zeroAsEmpty "0" becomes "".
    // D values are rewritten as dd.MM.yyyy and T values are trimmed. All other results get an
    // apostrophe unless noApostrophe is set.
    if (v.isNull() || !v.isValid())
        return QString();
    QString text = valueText(v);
    if (text.isEmpty())
        return text;
    if (!f.format.isEmpty())
        return orvane::script::FormatValue(orvane::script::ValueText(v), f.format);
    if (f.type == u'N')
        return f.zeroAsEmpty && text == QLatin1String("0") ? QString() : text;
    if (f.type == u'D') {
        QDateTime dt;
        // Date values are used as they are; any other value must parse as a date, or the report
        // stops showing the first 60 characters of its text.
        if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
            dt = v.toDateTime();
        else if (!orvane::script::ParseDate(v.toString(), dt))
            throw ReportError{QStringLiteral("Type mismatch: \"%1\" is no date.").arg(text.left(60))};
        text = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (f.type == u'T')
        text = vb::Trim(text);
    return f.noApostrophe ? text : QLatin1Char('\'') + text;
}

QString labelText(const Label &l)
{
    // Labels may not contain "|". N labels are only trimmed; others get an apostrophe, and each
    // "/\" becomes CR LF, so "a/\b" is written as two lines.
    if (l.value.contains(QLatin1Char('|')))
        throw ReportError{QStringLiteral("Type mismatch: a label may not hold \"|\".")};
    if (l.type == u'N')
        return vb::Trim(l.value);
    QString v = l.value;
    return QLatin1Char('\'') + v.replace(QLatin1String("/\\"), QLatin1String("\r\n"));
}

void replaceFirst(QString &text, const QString &mark, const QString &with)
{
    // Only the first match is replaced, ignoring case, so a second [$SUM] in the same label is
    // left as it is.
    const qsizetype at = text.indexOf(mark, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, mark.size(), with);
}

// Holds one templated report run. cut splits the argument at construction, run finds the template
// and its description, and make fills and saves the workbook. stage is updated before each step so
// that a ReportError can say where it happened, and current is the last sheet row written.
class Report {
public:
    Report(const QString &argument, ado::Connection *c) : conn(c) { cut(argument); }
    QString run();

private:
    void cut(const QString &argument);
    void make(const QString &templatePath);
    void dataRow(const RecordsetRecord &record);

    ado::Connection *conn;
    QString query, templateName, params, handedDescription;
    bool haveDescription = false;
    QString stage;
    ReportPlan plan;
    int current = 0;
    // Built on first use: for each record-set field, the first FIELD entry with the same name
    // (ignoring case), or null.
    std::optional<QList<const FieldPlace *>> placeOfField; // by record-set field
    WorkbookSheet *sheetRef = nullptr;
    Breather breathe;
};

void Report::cut(const QString &argument)
{
    // The argument is query chr 2 template [chr 2 params [chr 2 description]]. For example, "Q"
    // chr 2 "t.xlsx" chr 2 " a=1 " chr 2 "D" gives query Q, template t.xlsx, params "/\a=1" and a
    // handed description D. Without a second chr 2 the params stay empty and the description is
    // read from file.
    const qsizetype one = argument.indexOf(kTwo);
    query = argument.left(one);
    QString rest = argument.mid(one + 1);
    const qsizetype two = rest.indexOf(kTwo);
    if (two < 0) {
        templateName = rest;
        return;
    }
    templateName = rest.left(two);
    QString p = rest.mid(two + 1);
    const qsizetype three = p.indexOf(kTwo);
    if (three >= 0) {
        handedDescription = vb::Trim(p.mid(three + 1));
        haveDescription = true;
        p = p.left(three);
    }
    params = QStringLiteral("/\\") + vb::Trim(p);
}

QString Report::run()
{
    QString path = templateName;
    // A bare name is looked up in the Templates folder under the program folder; a name with any
    // slash is used as given.
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')))
        path = ProgramFolder::path() + QStringLiteral("/Templates/") + templateName;
    path = ProgramFolder::nativePath(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("Error: File is out.\r\n") + path;
    QString description = handedDescription;
    if (!haveDescription) {
        // Without a handed description, the template's description file must exist and be
        // readable; both failures name its path.
        const QString descPath = DescriptionPath(path);
        if (!QFileInfo(descPath).isFile())
            return QStringLiteral("Error: MAP file is out.\r\n") + descPath;
        try {
            description = readDescription(descPath);
        } catch (const ReportError &e) {
            return QStringLiteral("Error: MAP file is out.\r\n") + descPath + QLatin1Char(' ') + e.description;
        }
    }
    // The busy pointer covers reading the plan and making the workbook, and it is restored on any
    // return.
    BusyPointer busy;
    try {
        plan = ReadDescription(description, params, query, stage);
        make(path);
    } catch (const ReportError &e) {
        qCWarning(lcReport) << "report failed at" << stage << e.description;
        return QStringLiteral("Error: ") + stage + QLatin1Char(' ') + e.description;
    }
    return QStringLiteral("OK");
}

void Report::dataRow(const RecordsetRecord &record)
{
    stage = QStringLiteral("<Field>");
    if (!placeOfField) {
        QList<const FieldPlace *> places;
        for (int i = 0; i < record.fieldCount(); ++i) {
            const FieldPlace *found = nullptr;
            for (const FieldPlace &f : plan.fields)
                if (f.name.compare(record.fieldName(i), Qt::CaseInsensitive) == 0) {
                    found = &f;
                    break;
                }
            places.append(found);
        }
        placeOfField = places;
    }
    ++current;
    WorkbookSheet *s = sheetRef;
    // Each record gets a new row below the last one written, copied from the template's start row,
    // so data rows grow downward and never overwrite template rows.
    s->insertFormattedRow(current, plan.startRow);
    for (int i = 0; i < record.fieldCount(); ++i) {
        // Fields with no FIELD entry are not written.
        const FieldPlace *f = (*placeOfField)[i];
        if (!f)
            continue;
        s->setValue(current, lettered(f->col), fieldText(*f, record.valueAt(i)));
    }
    breathe();
}

void Report::make(const QString &templatePath)
{
    stage = QStringLiteral("<Excel.App>");
    office::Workbook wb;
    QString error;
    if (!wb.open(templatePath, &error))
        throw ReportError{QStringLiteral("%1: %2").arg(templatePath, error)};
    WorkbookSheet sheet(wb.sheet());
    sheetRef = &sheet;
    ApplyRowDefaults(plan);
    // current starts at the highest template row, so the first data row goes right below it; start
    // row 5, group row 7 and total row 9 make the first data row 10.
    const int lastTemplate = std::max({plan.startRow, plan.groupRow, plan.totalRow, plan.titleRow, plan.highestGroupRow});
    current = lastTemplate;

    if (!plan.copies.isEmpty()) {
        stage = QStringLiteral("<CopyCell>");
        for (const CopyEntry &c : plan.copies) {
            // Each copy entry copies a cell to its destination, then overwrites the destination's
            // value with the entry's text.
            const int dr = toWhole(c.destRow), dc = lettered(c.destCol);
            sheet.copyCell(toWhole(c.srcRow), lettered(c.srcCol), dr, dc);
            sheet.setValue(dr, dc, c.text);
        }
    }
    QList<QPair<int, int>> hiddenCells;
    if (!plan.before.isEmpty()) {
        stage = QStringLiteral("<Before labels>");
        for (const Label &l : plan.before) {
            if (l.row.isEmpty())
                continue;
            const int row = toWhole(l.row), col = lettered(l.col);
            // Type E labels fill the parameters into the text already in the template cell; other
            // labels write their own value.
            const QString v = l.type == u'E' ? FillParams(sheet.value(row, col), params, false) : labelText(l);
            sheet.setValue(row, col, v);
            // Hidden labels stay in the sheet while rows, rules and totals are written, and are
            // emptied only at the <Visible> stage.
            if (l.hidden)
                hiddenCells.append({row, col});
            if (!l.color.isEmpty())
                sheet.format(row, col, col, office::CellFormat{ColourIndex(l.color), std::nullopt, std::nullopt});
        }
    }
    stage = QStringLiteral("<Query>");
    qint64 count = 0;
    std::optional<GroupTotals> groups;
    // A query shorter than two characters skips the data part, so no rows, groups or rules are
    // written.
    if (plan.query.size() >= 2) {
        ado::Recordset rs = runQuery(conn, plan.query);
        stage = QStringLiteral("<Filter>");
        if (!plan.filter.isEmpty() && !rs.setFilter(plan.filter))
            throw ReportError{rs.Error().isEmpty() ? QStringLiteral("The filter is refused.") : rs.Error()};
        RecordsetRecord record(rs);
        if (!plan.groups.isEmpty()) {
            stage = QStringLiteral("<Group by>");
            groups.emplace(plan, sheet, current);
        }
        bool first = true;
        while (!rs.EOF_()) {
            bool collapse = false;
            if (groups) {
                stage = QStringLiteral("<Group by>");
                // A record that the grouping collapses gets no data row, but it still counts
                // toward count and [$COUNT], and rules still run for it.
                collapse = groups->onRecord(record, first);
            }
            ++count;
            first = false;
            if (!collapse)
                dataRow(record);
            if (!plan.rules.isEmpty())
                ApplyRules(plan, record, count, current, sheet);
            rs.MoveNext();
        }
        rs.Close();
        if (groups) {
            stage = QStringLiteral("<Group by>");
            groups->close();
        }
    }
    if (!plan.after.isEmpty()) {
        stage = QStringLiteral("<Label>");
        for (const Label &l : plan.after) {
            if (l.row.isEmpty())
                continue;
            // Relative labels are placed that many rows below the last row written.
            const int row = toWhole(l.row) + (l.relative ? current : 0), col = lettered(l.col);
            QString v = labelText(l);
            // [$SUM] and [$AVG] come from the group totals and are 0 without grouping. [$AVG] is
            // replaced only when records were read: 4 records summing 10 give 2.5, and with no
            // records the mark stays in the text.
            const double sum = groups ? groups->grandValue() : 0;
            replaceFirst(v, QStringLiteral("[$COUNT]"), QString::number(count));
            replaceFirst(v, QStringLiteral("[$SUM]"), office::userNumberText(sum));
            if (count > 0)
                replaceFirst(v, QStringLiteral("[$AVG]"), office::userNumberText(sum / double(count)));
            sheet.setValue(row, col, v);
            if (!l.color.isEmpty())
                sheet.format(row, col, col, office::CellFormat{ColourIndex(l.color), std::nullopt, std::nullopt});
        }
    }
    stage = QStringLiteral("<Visible>");
    for (const auto &cell : hiddenCells)
        sheet.setValue(cell.first, cell.second, QString());

    stage = QStringLiteral("<Final>");
    // All template rows, from the lowest to the highest, are hidden in the result whenever the
    // plan's query is non-empty.
    const int firstTemplate = std::min({lastTemplate, plan.startRow, plan.groupRow, plan.titleRow, plan.totalRow});
    if (!plan.query.isEmpty())
        sheet.hideRows(firstTemplate, lastTemplate);
    if (plan.saveFile.isEmpty()) {
        saveAndShow(wb, documentsTarget(QFileInfo(templatePath).completeBaseName()), true);
        return;
    }
    QString target = plan.saveFile;
    // A $PATH mark puts the file in the program folder: whatever follows the mark is appended to
    // that folder and a slash, and anything before the mark is dropped. A file with a named target
    // is saved without being opened.
    const qsizetype mark = target.indexOf(QLatin1String("$PATH"), 0, Qt::CaseInsensitive);
    if (mark >= 0)
        target = ProgramFolder::path() + QLatin1Char('/') + target.mid(mark + 5);
    saveAndShow(wb, ProgramFolder::nativePath(target), false);
}

} // namespace

QString ExcelReport(const QString &argument, ado::Connection *conn)
{
    // Without chr 2, the whole argument is a query for a plain export with no template.
    if (!argument.contains(kTwo)) {
        BusyPointer busy;
        try {
            return simpleExport(argument, conn);
        } catch (const ReportError &e) {
            return QStringLiteral("Error:  ") + e.description;
        }
    }
    Report report(argument, conn);
    return report.run();
}

} // namespace virmont::report
