// The info line's expression: what a typed answer asks the command runner to do.
#pragma once
#include <QString>
#include <QStringList>

// The command runner's argument for an answer of the expression box: "1|" a folder, "2|" a document or web
// address, "0|" a command line; "" when nothing is to happen. A lone letter A to L opens the drive list's entry
// of that rank (drives: the drive list, first entry for A).
QString ExpressionArgument(const QString &answer, const QStringList &drives);
