// The texts of the save into the database: which route a text takes, the object it creates, the scripts the
// analyzer checks and the server executes, and where the analyzer's output reports an error. Pure text work,
// so that every rule can be checked without a server.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace objedit {

enum class SaveRoute { File, Oracle, SqlServer };

// A "FORM{" (else a "CODE{", any case) before position 300 marks a wizard script, which is saved to a file.
bool IsWizardScriptForSave(const QString &text);

// The route of a save: no server or a wizard script goes to a file; an Oracle text is compiled when it names a
// view or package or has both Begin and End, else it goes to a file; every other version takes the SQL route.
SaveRoute ChooseSaveRoute(const QString &text, const QString &server, const QString &version);

// The object kinds a CREATE may name on the SQL route, in the order they are tried.
struct ObjectKind {
    QString word; // as it follows CREATE, upper case ("PROC " with its blank)
    QString name; // for log lines and messages
    int code;     // 0 procedure, 1 view or function, 2 trigger
};
const QList<ObjectKind> &ObjectKinds();

// 0-based position of the statement word that makes the object: the first CREATE or ALTER outside comments and
// literals, whatever blanks, tabs or line breaks follow it; -1 when there is none.
int FindCreateWord(const QString &text);

// The name at the start of the text behind a CREATE statement's kind word: the first word, an owner prefix
// dropped, ending at a blank, a "(" or the closing bracket or quote of a quoted name.
QString ObjectNameAfterKind(const QString &text);

// What the SQL route makes of a text.
struct SqlObject {
    int createAt = -1;  // 0-based position of the CREATE or ALTER word
    int wordLength = 0; // its length
    bool alter = false; // the text alters the object
    const ObjectKind *kind = nullptr;
    QString name;       // "" when the kind has no readable name
    bool found() const { return kind != nullptr; }
    QString logText() const { return kind ? kind->name + QStringLiteral(":   ") + name : QString(); }
};
SqlObject RecogniseSqlObject(const QString &text);

// True when the version 7 rules (ALTER) apply. A target version, when given, alone decides; else the pane's.
// A version of 6 or less, or an empty one, takes the version 6 rules (drop and re-grant).
bool NewerThanVersion6(const QString &paneVersion, const QString &targetVersion);

// The text with the object's statement word replaced by word ("CREATE" or "ALTER"); the rest stays as it is.
QString WithStatementWord(const QString &text, const SqlObject &object, const QString &word);
// The text with its statement word at createAt replaced by "ALTER".
QString AlterText(const QString &text, int createAt);

// The version 6 drop statements of a kind code for the name, each ended by a GO line.
QString DropStatements(int kindCode, const QString &name);

// Readies a save's text for the server: an existing object is altered (version 7) or dropped, made anew and
// re-granted (version 6, drops and grants filled); a new one is created. False when the grants could not be read.
bool PrepareObjectSave(QString &text, const SqlObject &obj, bool exists, bool newer, QString &drops, QString &grants,
                       const std::function<bool(QString &grants)> &collectGrants);

// The grant query of an object and the grant text built from its rows (action number, user name).
QString GrantQuery(const QString &name);
QString GrantRight(int action);
QString GrantText(const QList<QPair<int, QString>> &rows, const QString &name);

// The compile-only script: nothing in it is executed, so the server is never changed by the check.
QString CheckScript(const QString &drops, const QString &text, const QString &grants);

// Every CR LF "GO" CR LF made a single CR LF (texts executed over the connection have no GO lines).
QString WithoutGoLines(const QString &text);

// 0-based position of the first error mark in an analyzer's output, -1 when the check passed.
int FindErrorMark(const QString &output);

// The analyzer's argument vector from the profile's "Editor" template: the template is split into arguments
// first, then @Input, @Server, @Database and @Output are replaced inside each argument, so a value can never add
// an argument. An argument holding @Password (and a "-P" switch just before it) is left out; *passwordOnStdin
// tells that the program is to read the password from its standard input instead. Without version 7 rules every
// "[" and "]" is removed.
struct AnalyzerArgs {
    QString input, server, database, output;
    bool newerThan6 = true;
};
QStringList AnalyzerCommand(const QString &editorTemplate, const AnalyzerArgs &args, bool *passwordOnStdin);

// ---- Oracle route
// The head of a bare declaration ("PACKAGE BODY x", "FUNCTION f") for the log: the kind and ":   ", and the
// name; both "" when none is found.
void OracleDeclaration(const QString &text, QString &kind, QString &name);
// The text to compile: "Create or Replace " in front of a bare declaration (after its leading comments); a text
// whose first word is CREATE (or REPLACE) stays as it is.
QString OracleSourceText(const QString &text);
// The script the Oracle command line runs: spooled to the error file, then Show Errors.
QString OracleScript(const QString &errorFile, const QString &text);

} // namespace objedit
