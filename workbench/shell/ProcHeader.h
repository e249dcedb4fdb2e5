// Procedure headers: the call text and the parameter declaration read out of a procedure's source, a ready-to-run
// test script made from them, the procedure's name, and the hand-over of a query to the profile's outside query
// analyser.
#pragma once
#include <QString>
#include <QStringList>

namespace RURereza {

// The call text ("Exec ", the name and the parameter names) when execForm is true, else the declaration of the
// parameters ("Declare " and the parameter list as written). ProfileKind "ORACLE" selects the Oracle header form.
QString ParseProcHeader(const QString &procText, bool execForm);

// A test script: the declarations, one "   Select @p=default" line per parameter, then the procedure's body
// with its header and RETURN values commented out (or the call text when the text holds no CREATE ... AS).
// procText itself when no call can be built.
QString MakeExecScript(const QString &procText);

// " -- " after every RETURN that begins a word (RETURNS too).
QString CommentReturn(const QString &text);

// The procedure's name from its call text; "" when there is none or it holds "=", ",", ":", "+", "\" or "/".
QString GetProcName(const QString &procText);

// The analyser's argument vector: profile item Analyzer split into program and arguments, then "@Input",
// "@Server" and "@Database" replaced inside each argument, so a value can never add or split an argument.
QStringList AnalyzerArguments(const QString &analyzerItem, const QString &inputFile, const QString &server,
                              const QString &database);

// Writes sqlText to a new file of its own (0600) in TempDir and starts the profile's analyser on it, minimized
// with the focus, without waiting. Returns the process id, 0 when nothing was started (errors are quiet). A
// caller with a profile of its own (the command library) hands its "Analyzer" item.
qint64 RunAnalyzer(const QString &sqlText, const QString &server, const QString &database,
                   const QString &analyzerItem = QString());

} // namespace RURereza
