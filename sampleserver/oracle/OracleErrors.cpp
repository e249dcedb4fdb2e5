/*
 * Turns an SQLite error message into the ORA- error an Oracle client expects by trying one pattern
 * after another, where the first match decides. The Dictionary is consulted only where SQLite's
 * text names columns or a condition but not the key or owner Oracle reports.
 */
#include "sampleserver/oracle/OracleErrors.h"
#include "sampleserver/oracle/OracleDictionary.h"

#include <QRegularExpression>

namespace oracle {

namespace {

// The pattern is built anew on each call and matched once against the message.
QRegularExpressionMatch matchOf(const char *pattern, const QString &message)
{
    return QRegularExpression(QLatin1String(pattern)).match(message);
}

} // namespace

QString OracleError(const QString &message, const Dictionary &dictionary)
{
    // Errors raised by the server's own SQL functions already carry an ORA- text, so they are
    // passed on untouched.
    if (message.startsWith(QLatin1String("ORA-")))
        return message;
    QRegularExpressionMatch m;
    if ((m = matchOf("^no such (?:table|view): ", message)).hasMatch())
        return QStringLiteral("ORA-00942: table or view does not exist");
    if ((m = matchOf("^no such (?:column|function): (.+)$", message)).hasMatch())
        return QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(m.captured(1));
    if ((m = matchOf("^(?:UNIQUE|PRIMARY KEY) constraint failed: (.+)$", message)).hasMatch()) {
        // "T.A, T.B": the key of T on A and B.
        QString table;
        QStringList columns;
        // Each part is split at its first dot, and the table of the last part is the one kept:
        // "T.A, T.B" gives table T and columns A and B.
        for (const QString &part : m.captured(1).split(QStringLiteral(", "))) {
            const qsizetype dot = part.indexOf(QLatin1Char('.'));
            table = part.left(dot);
            columns << part.mid(dot + 1);
        }
        // When the dictionary knows no key on these columns, SQLite's own column list is shown
        // instead.
        const QString key = dictionary.keyNamed(table, columns);
        return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(key.isEmpty() ? m.captured(1) : key);
    }
    // "T.C" splits at the first dot into table T and column C; the owner comes from the first
    // table of that name the dictionary knows.
    if ((m = matchOf("^NOT NULL constraint failed: ([^.]+)\\.(.+)$", message)).hasMatch())
        return QStringLiteral("ORA-01400: cannot insert NULL into (\"%1\".\"%2\".\"%3\")")
            .arg(dictionary.ownerOfTable(m.captured(1)), m.captured(1), m.captured(2));
    if ((m = matchOf("^CHECK constraint failed: (.+)$", message)).hasMatch()) {
        const QString owner = dictionary.ownerOfConstraint(m.captured(1));
        QString shown = m.captured(1);
        // No owner means the constraint has no recorded name, so the text is the rewritten
        // condition: "ORA$CMP(SAL, 100) >= 0" is shown as "SAL >= 100". Operands holding
        // parentheses or commas are left as they are.
        if (owner.isEmpty()) {
            // An unnamed condition as it was written, not as the server compares.
            static const QRegularExpression compare(QStringLiteral("ORA\\$CMP\\(([^(),]*), ([^(),]*)\\) (<=|>=|<|>) 0"));
            shown.replace(compare, QStringLiteral("\\1 \\3 \\2"));
        }
        return QStringLiteral("ORA-02290: check constraint (%1) violated")
            .arg(owner.isEmpty() ? shown : owner + QLatin1Char('.') + m.captured(1));
    }
    if (matchOf("^(?:table|view|index|trigger) .+ already exists$", message).hasMatch())
        return QStringLiteral("ORA-00955: name is already used by an existing object");
    if (matchOf("^ambiguous column name: ", message).hasMatch())
        return QStringLiteral("ORA-00918: column ambiguously defined");
    if (matchOf("^wrong number of arguments to function ", message).hasMatch())
        return QStringLiteral("ORA-00909: invalid number of arguments");
    // The two SQLite forms give the counts in opposite order: "table T has 3 columns but 4 values
    // were supplied" gives ORA-00913, and "2 values for 3 columns" gives ORA-00947.
    if ((m = matchOf("^table .+ has (\\d+) columns but (\\d+) values were supplied$", message)).hasMatch() ||
        (m = matchOf("^(\\d+) values for (\\d+) columns$", message)).hasMatch()) {
        const bool tableForm = message.startsWith(QLatin1String("table"));
        const int columns = m.captured(tableForm ? 1 : 2).toInt();
        const int values = m.captured(tableForm ? 2 : 1).toInt();
        return values > columns ? QStringLiteral("ORA-00913: too many values") : QStringLiteral("ORA-00947: not enough values");
    }
    if (matchOf("^sub-select returns \\d+ columns - expected 1$", message).hasMatch())
        return QStringLiteral("ORA-00913: too many values");
    if (matchOf("^no such index: ", message).hasMatch())
        return QStringLiteral("ORA-01418: specified index does not exist");
    if (matchOf("^cannot modify .+ because it is a view$", message).hasMatch())
        return QStringLiteral("ORA-01732: data manipulation operation not legal on this view");
    // What SQLite cannot read is a statement this dialect does not take.
    if (matchOf("syntax error$|^incomplete input$|^unrecognized token", message).hasMatch())
        return QStringLiteral("ORA-00900: invalid SQL statement (%1)").arg(message);
    return message;
}

} // namespace oracle
