/*
 * Pure text functions for the explorer's object-details pane. They read the shown-object caption
 * back into kind and name, and turn list names into quoted identifiers or escaped literals for the
 * index, dependency, sequence and grid queries. They rebuild a CREATE SEQUENCE statement from a
 * sequence row and keep the per-server protocol of opened objects. Each answers from its
 * arguments; only ProtocolPath also reads the program folder.
 */
#include "workbench/explorer/ExplorerDetails.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextHelpers.h"
#include "workbench/explorer/ExplorerLists.h"
#include "workbench/shell/Catalogue.h"

#include <QStringList>

using namespace vb;

namespace explorer {

bool ParseShownCaption(const QString &caption, QString &kind, QString &name)
{
    const int p = InStr(caption, QStringLiteral(":"));
    if (p == 0)
        return false;
    kind = Trim(Left(caption, p - 1));
    name = Trim(Mid(caption, p + 1));
    return true;
}

QString CaptionFindName(const QString &caption)
{
    const int p = InStr(caption, QStringLiteral(":"));
    // p < 2 rejects both a caption without a colon and one that starts with a colon.
    if (p < 2)
        return QString();
    QString name = Trim(Mid(caption, p + 1));
    const int dot = InStr(name, QStringLiteral("."));
    // Everything up to the first dot, the owner, is dropped.
    if (dot > 0)
        name = Mid(name, dot + 1);
    if (name.startsWith(QLatin1Char('"')))
        name = Mid(name, 2, Len(name) - 2);
    return name;
}

bool IsViewName(const QString &tableList, const QString &name)
{
    const int p = InStr(tableList, vbCrLf + name + vbCrLf);
    // Only the first occurrence is tested, and it counts as a view only when the "::Views" heading
    // stands before it; a name listed first among the tables is a table.
    return p > 0 && InStrRev(tableList, ViewsHeading, p) > 0;
}

QString QuotedTableName(const QString &name)
{
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

QString CaptionName(const QString &name)
{
    // Only a name with a blank was quoted for the caption, so one layer comes off exactly those.
    if (name.contains(QLatin1Char(' ')) && Len(name) >= 2 && name.startsWith(QLatin1Char('"')) &&
        name.endsWith(QLatin1Char('"')))
        return Mid(name, 2, Len(name) - 2);
    return name;
}

QString SqlName(const QString &name, bool oracle)
{
    // Oracle list names carry their owner: each part is quoted on its own.
    return oracle ? RURereza::SqlIdentifier(name, true) : RURereza::SqlQuotedName(name, false);
}

namespace {
// The procedure's argument: the object name as the server parses it, as a literal's content.
QString objectNameLiteral(const QString &name)
{
    // The name is quoted as an identifier first and only then escaped as a literal, so both the
    // literal and the server's name parsing see it whole.
    return RURereza::SqlLiteralText(RURereza::SqlQuotedName(name, false));
}
} // namespace

QString IndexSql(bool oracle, const QString &name)
{
    if (oracle)
        return QStringLiteral("SELECT acl.CONSTRAINT_NAME,acl.COLUMN_NAME||'  '||decode(ac.CONSTRAINT_TYPE,'P','Primary "
                              "Key','R','FKey','U','Unique','C','Check',ac.CONSTRAINT_TYPE),acl.OWNER,acl.POSITION From "
                              "all_CONSTRAINTS ac,ALL_CONS_COLUMNS acl  where acl.TABLE_NAME='") +
               RURereza::SqlLiteralText(name) +
               QStringLiteral("' and acl.CONSTRAINT_NAME=ac.CONSTRAINT_NAME order by acl.COLUMN_NAME");
    return QStringLiteral("sp_helpindex N'") + objectNameLiteral(name) + QLatin1Char('\'');
}

QString DependencySql(bool oracle, const QString &name)
{
    if (oracle)
        return QStringLiteral("Select TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT From ALL_TRIGGERS Where "
                              "TABLE_NAME='") +
               RURereza::SqlLiteralText(name) + QLatin1Char('\'');
    return QStringLiteral("sp_depends N'") + objectNameLiteral(name) + QLatin1Char('\'');
}

QString SectionText(const QString &result)
{
    // Any result whose first five characters are "Error" is replaced, whatever follows them.
    return Left(result, 5) == QLatin1String("Error") ? vbCrLf : result;
}

QString SequenceSql(const QString &name)
{
    QString sequence = name;
    QString condition;
    const int dot = InStr(name, QStringLiteral("."));
    // Only the first dot splits owner from name; without a dot the query matches the sequence name
    // under every owner.
    if (dot > 0) {
        sequence = Mid(name, dot + 1);
        condition = QStringLiteral(" and SEQUENCE_OWNER='") + RURereza::SqlLiteralText(Left(name, dot - 1)) +
                    QLatin1Char('\'');
    }
    return QStringLiteral("Select  SEQUENCE_OWNER||'.'||SEQUENCE_NAME,MIN_VALUE,MAX_VALUE,INCREMENT_BY,CYCLE_FLAG,"
                          "ORDER_FLAG,CACHE_SIZE,LAST_NUMBER from ALL_SEQUENCES where SEQUENCE_NAME='") +
           RURereza::SqlLiteralText(sequence) + QLatin1Char('\'') + condition;
}

QString SequenceStatement(const QString &result)
{
    // The prefix sits in front of the first field, so field 1 becomes "CREATE SEQUENCE
    // owner.name".
    QString rest = QStringLiteral("CREATE SEQUENCE ") + result;
    QString out;
    for (int field = 1; field <= 6; ++field) {
        const int comma = InStr(rest, QStringLiteral(","));
        // A missing comma or an empty field (comma at position 1) ends the statement there; fields
        // 7 and 8, cache and last number, are never read.
        if (comma <= 1)
            break;
        const QString value = Left(rest, comma - 1);
        rest = Mid(rest, comma + 1);
        switch (field) {
        case 1: out += vbCrLf + value; break;
        case 2: out += QStringLiteral("  MINVALUE ") + value; break;
        case 3:
            // A maximum of 27 characters or more is left out of the statement.
            if (Len(value) < 27)
                out += QStringLiteral("  MAXVALUE ") + value;
            break;
        case 4: out += QStringLiteral("  INCREMENT BY ") + value; break;
        case 5:
            if (value == QLatin1String("Y"))
                out += QStringLiteral("  CYCLE ");
            break;
        case 6:
            if (value == QLatin1String("Y"))
                out += QStringLiteral("  ORDER ");
            break;
        }
    }
    // Example: "S.X,1,999,1,N,N,20,5" gives CR LF "CREATE SEQUENCE S.X  MINVALUE 1  MAXVALUE 999
    // INCREMENT BY 1".
    return out;
}

QString SequenceDetails(const QString &result)
{
    return QStringLiteral("SEQUENCE,MIN,MAX,INCREM,CYCLE,ORDER,CACHE,LAST_NUMBER") + vbCrLf + result + vbCrLf +
           SequenceStatement(result);
}

QString GridQuery(const QString &name, bool oracle)
{
    // RowNum<1501 and Set RowCount 1500 both cap the grid at 1500 rows.
    if (oracle)
        return QStringLiteral("Select * from ") + SqlName(name, true) + vbCrLf + QStringLiteral("Where RowNum<1501");
    return QStringLiteral("Set RowCount 1500") + vbCrLf + QStringLiteral("Select * from ") + SqlName(name, false) +
           QStringLiteral("(NoLock)");
}

QString ProtocolPath(bool oracle)
{
    return ProgramFolder::file(oracle ? QStringLiteral("\\DBProtOra.sav") : QStringLiteral("\\DBProt.sav"));
}

QString AddToProtocol(const QString &oldText, const QString &caption)
{
    const QString entry = vbCrLf + caption;
    QString text = oldText;
    // An entry is removed only where it is whole: followed by the next entry or the end.
    int p = 0;
    while ((p = text.indexOf(entry, p)) >= 0) {
        const int after = p + entry.size();
        // Entries start with CR LF, so a match followed by CR LF or the end of the text is a whole
        // entry. A longer caption that begins the same way stays. After a removal p stays in
        // place, so adjacent copies are caught too.
        if (after == text.size() || text.mid(after, 2) == vbCrLf)
            text.remove(p, entry.size());
        else
            p = after;
    }
    if (Len(text) > 5000) {
        // Over 5000 characters, the text is cut after the last break found searching back from
        // position 4499; with no break, every older entry goes. The limit is checked before the
        // new entry goes in front.
        const int cut = InStrRev(text, vbCrLf, 4500 - 1);
        text = cut > 0 ? Left(text, cut + 1) : QString();
    }
    return entry + text;
}

} // namespace explorer
