// What the code-insertion chooser hands back for a pick, and how it opens: the text routines behind its lists,
// free of the window so each rule runs in a test. Catalogue reads go through ChooserCatalogue.
#pragma once
#include "workbench/dialogs/ChooserScan.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace chooser {

// The catalogue as the chooser reads it; each call answers false when the server refuses.
struct ChooserCatalogue {
    std::function<bool(const QString &table, bool withTypes, QString &fields)> fieldList;
    std::function<bool(const QString &name, QString &text)> procText;
    std::function<bool(const QString &sql, QString &rows)> queryToList; // rows joined by ","
};

// The two check boxes of the actions frame.
struct Checks {
    bool name = false;  // "  Use @Var= with Name"
    bool alias = false; // "  Use aliases or =@Var"
};

// The table aliases of a database's naming rules: the text of the rules page's last "::7." section as
// table=alias lines. Empty when no rule applies.
using AliasRules = std::function<QString()>;

// The rules section from a rules page's text.
QString AliasSection(const QString &pageText);
// The rules page of a database named by the setting "NELGAR:DataBase=<db>,"; "" when the setting or the file
// is missing.
QString AliasRulesFor(const QString &database);

QString MakeVarAssign(const QString &item);
QString ApplyVarNames(const QString &text, const Checks &checks);
QString MakeDeclarations(const QString &fieldLines, bool asList, bool oracle, const QString &detailItem);
QString AddTableAliases(const QString &tables, const Checks &checks, const AliasRules &rules);
QString ReduceOracleCall(const QString &call);
// The Debug category's statement for the selected variable lines; "" when none has a type.
QString DebugStatement(const QStringList &selected, const QString &procName, qint64 caret);

// Category names as the left list shows them.
namespace category {
inline const QString Variables = QStringLiteral("Variables");
inline const QString Tables = QStringLiteral("Tables");
inline const QString Procedures = QStringLiteral("Procedures");
inline const QString Parameters = QStringLiteral("Parameters");
inline const QString DeclareFields = QStringLiteral("Declare Fields");
inline const QString DeclareParameters = QStringLiteral("Declare Parameters");
inline const QString Packages = QStringLiteral("Packages, Types");
inline const QString Debug = QStringLiteral("Debug");
inline const QString Others = QStringLiteral("Others");
inline const QString Tags = QStringLiteral("<Tags>");
inline const QString References = QStringLiteral("Referencies");
} // namespace category

// What a pick asks of the window.
struct PickOutcome {
    bool hide = false;        // close the window (mResult holds the answer)
    QString clipboard;        // a debug statement for the clipboard
    bool wrapInsert = true;   // false: the editor inserts the lines unwrapped
};

// Main-list double-click for every category but "Others": item is the list's value (selected lines, each
// followed by CR LF). checks may change (Parameters checks "Name" when "Alias" is checked).
PickOutcome PickMainItem(Fields &f, const QString &cat, QString item, Checks &checks, const AliasRules &rules);

// Details double-click. detailLines are the details list's lines, clicked the 0-based clicked line, marked the
// 0-based marked lines (none when nothing is marked), detailValue the list's value, mainLine the selected line of
// the main list (empty when none).
struct DetailPick {
    QStringList detailLines;
    int clicked = 0;
    QList<int> marked;
    QString detailValue;
    QString mainLine;
    bool oracleHeader = false; // ParseProcHeader reads Oracle headers
};
PickOutcome PickDetails(Fields &f, const QString &cat, const DetailPick &pick, Checks &checks,
                        const AliasRules &rules, const std::function<QString(const QString &, bool)> &parseHeader);

// The categories of an SQL opening, in order.
QStringList SqlCategories(const Fields &f);
QStringList HtmlCategories();

// Steps of an SQL opening after the scan: found tables and procedures in front, field blocks of the two nearest
// tables, the Oracle package items. packageCache is read and filled.
void OpenSqlLists(Fields &f, const ChooserCatalogue &cat, QString &packageCache);
// The query that lists packages and types (with an owner condition when schema is set).
QString PackageQuery(const QString &schema);

// The text of the main list for a category in the Variables case: the part of mVarList before its separator.
QString VariablesMain(const QString &varList);
QString VariablesDetails(const QString &varList);

// After the window is hidden: a whole-line answer that repeats the typed prefix becomes Chr(3) and the rest.
QString FinalResult(const Fields &f);

// ChooserHistory with item on top, no repeat, at most about 180 characters.
QString PushHistory(const QString &history, const QString &item);

// The catalogue tables the text names (" Show All tables"), one a line.
QString TablesNamedIn(const QString &text, const QString &tables);

// The details of a tag of the template: its section, then its article of the help file when there is one.
QString TagDetails(const QString &templateText, const QString &tag, const QString &helpText);

} // namespace chooser
