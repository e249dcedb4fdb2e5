/*
 * Builds the texts of the explorer's object commands from their arguments alone, with no shared
 * state. ReadProcTarget turns a procedure-list line into a kind word, a bare name and a
 * package-or-type flag. DropStatement quotes that name through DropName and picks the statement
 * form. RenameStatement and DropQuestion take a name the caller has already quoted. DebugParams
 * joins the debugger's fields into one separator-delimited text.
 */
#include "workbench/explorer/ObjectActions.h"

#include "platform/text/TextHelpers.h"
#include "workbench/shell/Catalogue.h"

namespace explorer {

ProcTarget ReadProcTarget(const QString &line, bool oracle)
{
    ProcTarget t;
    t.name = line;
    // SQL Server lines keep the default "PROCEDURE " kind and the whole line as the name.
    if (!oracle)
        return t;
    struct Mark {
        const char *marker;
        const char *kind;
    };
    // "pb() " before "p() " would not matter (the texts differ), but "tb() " must be tried before "t() ".
    static const Mark marks[] = {{"f() ", "FUNCTION "}, {"pb() ", "PACKAGE "}, {"p() ", "PACKAGE "},
                                 {"tb() ", "TYPE BODY "}, {"t() ", "TYPE "}};
    // The table is tried in order, and the first marker found anywhere in the line wins. For
    // example, "pb() SCOTT.PKG" gives kind "PACKAGE ", name "SCOTT.PKG" and packageOrType true.
    for (const Mark &m : marks) {
        const QString marker = QString::fromLatin1(m.marker);
        if (t.name.contains(marker)) {
            t.kindWord = QString::fromLatin1(m.kind);
            t.name.remove(marker);
            // Only the function marker leaves packageOrType false.
            t.packageOrType = qstrcmp(m.marker, "f() ") != 0;
            break;
        }
    }
    return t;
}

QString DropName(const QString &name, bool oracle, const QString &version)
{
    if (oracle) {
        // Oracle lines carry their owner; each part is one identifier.
        const int dot = int(name.indexOf(QLatin1Char('.')));
        // The part is taken by value, so doubling its quotes leaves the caller's string alone.
        auto quote = [](QString part) { return QLatin1Char('"') + part.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
        // Only the first dot splits, and it needs text on both sides. For example, "A.B.C" becomes
        // "A"."B.C", while ".EMP" is quoted whole as ".EMP".
        if (dot > 0 && dot < name.size() - 1)
            return quote(name.left(dot)) + QLatin1Char('.') + quote(name.mid(dot + 1));
        return quote(name);
    }
    if (version == QLatin1String("6"))
        return RURereza::SqlQuotedName(name, false);
    // For example, a]b becomes [a]]b].
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

QString DropStatement(const QString &kind, const ProcTarget &target, bool oracle, const QString &version)
{
    const QString name = DropName(target.name, oracle, version);
    if (kind == QLatin1String("TABLE"))
        return QStringLiteral("Drop Table ") + name;
    if (kind == QLatin1String("VIEW"))
        return QStringLiteral("Drop View ") + name;
    if (kind == QLatin1String("SEQUENCE"))
        return QStringLiteral("Drop Sequence ") + name;
    // Every kind other than the three listed, including "", takes the procedure form. The kind
    // word carries its own trailing blank, so Oracle gives "Drop PACKAGE " followed by the quoted
    // name.
    return oracle ? QStringLiteral("Drop ") + target.kindWord + name : QStringLiteral("Drop Procedure ") + name;
}

QString RenameStatement(const QString &quotedName, const QString &newName)
{
    return QStringLiteral("exec sp_rename '") + RURereza::SqlLiteralText(quotedName) + QStringLiteral("','") +
           RURereza::SqlLiteralText(newName) + QStringLiteral("'");
}

QString DropQuestion(const QString &kindWord, const QString &quotedName)
{
    // The kind word's trailing blank separates it from the name, and no question mark is added.
    return QStringLiteral("Do you really want to Drop ") + kindWord + quotedName;
}

QString DebugParams(const QString &server, const QString &database, const QString &procSel, const QString &tableSel,
                    const QString &textSel, const QString &kind)
{
    // Empty selections still leave their separators, so the text always holds six fields in this
    // order.
    const QString sep = vb::Chr(2);
    return server + sep + database + sep + procSel + sep + tableSel + sep + textSel + sep + kind;
}

} // namespace explorer
