/*
 * Produces two texts for other tools: a T-SQL script that copies newly loaded packages from a
 * linked server into the local package table, and a wizard script that runs a user query on master
 * of a server. The copy script must be put together as CopyScriptHead, then one CopyScriptBlock
 * per package, then CopyScriptTail. The blocks fill the temporary table that the head creates, and
 * the tail reads that table and drops it. QueryScript first refuses server names that could break
 * the script, then cuts the query with QueryPieces and turns each piece into string-append lines
 * with pieceLines.
 */
#include "dtstool/Scripts.h"
#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Every line, the empty ones included, gets its own CRLF, so "" gives a blank line.
QString lines(std::initializer_list<const char *> list)
{
    QString out;
    for (const char *l : list)
        out += QLatin1String(l) + CRLF;
    return out;
}

// One piece as script lines: literals never hold "]]" (it would end them) nor "%>" (it would end the code).
QString pieceLines(const QString &piece)
{
    QString out;
    qsizetype from = 0;
    const auto literal = [&out](const QString &text) {
        out += QStringLiteral("str=[[") + text + QStringLiteral("]]") + CRLF + QStringLiteral("sSQL=sSQL & str") + CRLF;
    };
    // Each turn handles whichever comes first from the cursor, the next "]]" or the next "%>";
    // once neither is left, the rest goes out as one literal.
    for (;;) {
        const qsizetype brackets = piece.indexOf(QLatin1String("]]"), from);
        const qsizetype code = piece.indexOf(QLatin1String("%>"), from);
        if (brackets < 0 && code < 0)
            break;
        // For "%>" the literal is cut just after the "%", so "%" and ">" land in two different
        // literals and the pair never stands inside one; "a%>b" gives [[a%]] and then [[>b]].
        if (code >= 0 && (brackets < 0 || code < brackets)) {
            literal(piece.mid(from, code + 1 - from));
            from = code + 1;
        } else {
            // A "]]" becomes a quoted-string append of its own, after the text before it (if any);
            // "x]]y" gives [[x]], the "]]" line, then [[y]].
            if (brackets > from)
                literal(piece.mid(from, brackets - from));
            out += QStringLiteral("sSQL=sSQL & \"]]\"") + CRLF;
            from = brackets + 2;
        }
    }
    // The remainder is always written, even when empty, so every piece gives at least one literal.
    literal(piece.mid(from));
    return out;
}

} // namespace

QString LinkedServerSetting()
{
    const QString text = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")));
    // Lines are split on CRLF only. The key matches ignoring case, and the first line with a
    // non-empty value wins.
    for (const QString &line : text.split(CRLF)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("LinkedServer:"), Qt::CaseInsensitive)) {
            // 13 is the length of "LinkedServer:".
            const QString value = t.mid(13).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    return QStringLiteral("LINKED");
}

QString CopyScriptHead()
{
    return lines({"CREATE TABLE #tmp (", "  [packagedata] image NULL,", "  [name] nvarchar(128) NULL,",
                  "  [id] uniqueidentifier NULL", ")", "", "declare @sName nvarchar(128)", ""});
}

QString CopyScriptBlock(const QString &name, const QString &linkedServer)
{
    // Every "]" inside the brackets is doubled, e.g. Main]Srv becomes [Main]]Srv].
    const QString ls = QLatin1Char('[') + QString(linkedServer).replace(QLatin1String("]"), QLatin1String("]]")) +
                       QLatin1Char(']');
    // Quotes in the name are doubled inside the N'' literal, so Daily O'Load gives N'Daily
    // O''Load'. Only the newest row (max createdate) of that name on the linked server is inserted
    // into #tmp.
    return QStringLiteral("select @sName=N'") + QString(name).replace(QLatin1String("'"), QLatin1String("''")) +
           QLatin1Char('\'') + CRLF + CRLF + QStringLiteral("insert into #tmp (packagedata, [name], [id])") + CRLF +
           QStringLiteral("SELECT t.packagedata, t.[name], t.[id]") + CRLF + QStringLiteral("FROM ") + ls +
           QStringLiteral(".msdb.dbo.sysdtspackages t WHERE t.[name]=@sName") + CRLF +
           QStringLiteral("    and t.createdate=( select max(t1.createdate)  FROM ") + ls +
           QStringLiteral(".msdb.dbo.sysdtspackages t1") + CRLF + QStringLiteral("    WHERE t1.[name]= @sName )") +
           CRLF + CRLF;
}

QString CopyScriptTail()
{
    // Overwrites data and id of the newest local row of each name held in #tmp and stamps it with
    // the current time. A name with no local row is only updated, never inserted, so nothing
    // changes for it.
    return lines({"Update z SET z.packagedata=tbl.packagedata , z.[id]=tbl.[id], z.createdate=getdate()",
                  "FROM sysdtspackages z, #tmp tbl", "WHERE z.[name]=tbl.[name]",
                  "    and z.createdate=( select max(ts.createdate)  FROM sysdtspackages ts  WHERE ts.[name]=tbl.[name] )",
                  "    and z.[name]=tbl.[name]", " ", "drop table #tmp"});
}

QStringList QueryPieces(const QString &query)
{
    // The added CRLF ends the last line like the others, so it can serve as a cut point.
    QString rest = QString(query).replace(QLatin1Char('\t'), QStringLiteral("    ")) + CRLF;
    QStringList pieces;
    qsizetype from = 0;
    // While more than 300 characters remain, a piece ends at the first CRLF found 299 or more
    // characters after its start. Each such piece therefore holds whole lines and is at least 301
    // characters long.
    while (rest.size() - from > 300) {
        const qsizetype brk = rest.indexOf(CRLF, from + 299);
        // No later line break, so the whole rest becomes a single piece, however long.
        if (brk < 0)
            break;
        pieces << rest.mid(from, brk + 2 - from);
        from = brk + 2;
    }
    if (from < rest.size())
        pieces << rest.mid(from);
    return pieces;
}

QString QueryScript(const QString &server, const QString &query, const QString &packageName, QString *error)
{
    // The server name goes straight into quoted wizard strings and code, so quotes, separators,
    // line breaks and the literal and code terminators are refused, not escaped.
    for (const char *bad : {"\"", ";", "]]", "\r", "\n", "%>"})
        if (server.contains(QLatin1String(bad))) {
            *error = QStringLiteral("The server name cannot be used in a query script: ") + server;
            return QString();
        }
    const QString name = QString(packageName).replace(QLatin1String("'"), QLatin1String("''"));
    QString body;
    // "[?]" is replaced before cutting, with the name's quotes already doubled.
    for (const QString &piece : QueryPieces(QString(query).replace(QLatin1String("[?]"), name)))
        body += pieceLines(piece);
    // The code connects to master, collects the query in sSQL piece by piece, passes it to the
    // grid command and closes the connection.
    return QStringLiteral("Code{") + CRLF + QStringLiteral("<%") + CRLF + QStringLiteral("Dim str,i,sSQL") + CRLF +
           QStringLiteral("'------------") + CRLF +
           QStringLiteral("i=DBTask(\"Connect:Initial Catalog=master;Data Source=") + server + QStringLiteral(";\")") +
           CRLF + QStringLiteral("i=DBTask(\"SetDB:") + server + QStringLiteral(",master,MSSQL\")") + CRLF +
           QStringLiteral("sSQL=\"\"") + CRLF + body + CRLF + QStringLiteral("i=DBTask(\"Grid:\"+sSQL)") + CRLF +
           QStringLiteral("i=DBTask(\"Connect:Close\")") + CRLF + QStringLiteral("'------------") + CRLF +
           QStringLiteral("%>") + CRLF + QStringLiteral("}") + CRLF;
}

} // namespace brindlet
