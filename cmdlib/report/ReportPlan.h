// The report template description: its lines read into the plan that the report generator carries out, and the
// two text routines used while reading (one key's value of a line, and the parameter placeholders "[@name]").
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace virmont::report {

// A failure that stops the report; the generator puts the stage in front of it.
struct ReportError {
    QString description;
};

// Upper case that keeps every position (one code unit for one), so positions found in it hold in the line.
QString upper(const QString &s);
// A whole number from trimmed text; a text that is no number stops the report.
int toWhole(const QString &text);
// A column key's value with a single letter turned into its digit ("C" is "3"); a letter after "I" gives a
// character that is no digit, which stops the report when the column is used.
QString columnText(const QString &value);
// The column as a number that has a cell letter (1 to 26); anything else stops the report.
int lettered(const QString &columnValue);

QString GetKeyValue(const QString &line, const QString &key, bool keepBlanks = false);
// Fills "[@name]" placeholders from a list of "/\@name=value" items. The search goes on after an inserted value,
// so a value holding a placeholder is not filled again. With quoteLiterals, a value that lands inside a quoted
// SQL literal has its quotes doubled.
QString FillParams(const QString &text, const QString &params, bool dropWhenEmpty, bool quoteLiterals = false);

struct GroupLine {
    enum Kind { Sum, CountValues, CountRecords, Average } kind = Sum;
    QString field;
    QStringList items; // field names, "MID(field start [length])" or "$$$"
    bool star = false; // grouping and total row of the line before
    QString valueCol = QStringLiteral("1"), textCol = QStringLiteral("1");
    QString text, total;
    int row = 0; // 99: no total row of its own
    QString skip = QStringLiteral("0");
    bool collapse = false;
};

struct CopyEntry {
    QString srcRow = QStringLiteral("1"), srcCol = QStringLiteral("1");
    QString destRow = QStringLiteral("2"), destCol = QStringLiteral("1");
    QString text;
};

struct Label {
    QString row, col = QStringLiteral("0"), color;
    QChar type = u'S'; // N number, E expanding, G heading, anything else text
    QString value;
    bool hidden = false, relative = false;
    QString skip = QStringLiteral("1");
};

struct FieldPlace {
    QString name;
    QString col = QStringLiteral("0");
    QChar type = u'S';
    bool zeroAsEmpty = false;
    QString format;
    bool noApostrophe = false;
};

struct Rule {
    enum Chain { None, More, Last } chain = None;
    QString op; // "=", "<", ">", "<=", ">=", "<>", "LK", "MD", "BT", "IN", "IS"
    QString left, right;
    QString col = QStringLiteral("0"), color, backColor, bold;
};

struct ReportPlan {
    QString query, filter;
    int startRow = 2, titleRow = 0, groupRow = 0, totalRow = 0, highestGroupRow = 0;
    bool visible = true;
    QString saveFile;
    QList<CopyEntry> copies;
    QList<Label> before, after;
    std::optional<Label> heading;
    QList<FieldPlace> fields;
    std::optional<int> firstFieldCol, lastFieldCol;
    QList<GroupLine> groups;
    QList<Rule> rules;
};

// Reads a description. stage holds the line being read, so that a failure names it.
ReportPlan ReadDescription(const QString &description, const QString &params, const QString &callerQuery,
                           QString &stage);

// Where the description of a template lies: the path up to its last "." followed by "ini".
QString DescriptionPath(const QString &templatePath);

} // namespace virmont::report
