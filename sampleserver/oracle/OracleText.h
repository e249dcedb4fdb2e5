// Splitting of Oracle scripts into statements and the rewrites that let SQLite run them.
#pragma once
#include <QString>
#include <QStringList>

namespace oracle {

// Statements of a script: split at ";" and at lines holding only "/", outside strings, quoted names and
// comments. Blank statements are left out.
QStringList SplitStatements(const QString &script);

// The statement with SYSDATE (a bare word outside strings, quoted names and comments) written as the call the
// engine registers.
QString RewriteStatement(const QString &statement);

} // namespace oracle
