/*
 * Reads Oracle DDL texts token by token for the dictionary. A Reader walks the significant tokens
 * of a Tokens list, and the parse functions use it to gather constraints, trigger heads and
 * subprogram arguments into plain structs. CREATE TABLE is also rewritten for SQLite. Token ranges
 * of REFERENCES owners are collected and cut out, and " COLLATE RTRIM" is put after CHAR types;
 * without() does both. Each parser reports through its matched or ok flag whether the text was the
 * statement it handles.
 */
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/oracle/OracleNames.h"
#include "sampleserver/oracle/OracleTokens.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace oracle {

namespace {

using L = QLatin1StringView;

// Reads the significant tokens of a text one by one.
class Reader {
public:
    // i is set from t, which works only because t is declared before i. If the two fields were
    // reordered, i would read a Tokens not yet built.
    explicit Reader(const QString &text) : t(text), i(t.next(0)) {}

    bool atEnd(qsizetype end) const { return i >= end; }
    bool word(L w) const { return t.isWord(i, w); }
    bool symbol(L s) const { return t.isSymbol(i, s); }
    bool isName() const { return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::QuotedName); }
    void step() { i = t.next(i + 1); }
    // Steps over the word when it is there.
    bool take(L w)
    {
        if (!word(w))
            return false;
        step();
        return true;
    }
    bool takeSymbol(L s)
    {
        if (!symbol(s))
            return false;
        step();
        return true;
    }
    QString name()
    {
        const QString n = NameOf(t.text(i));
        step();
        return n;
    }
    // [owner.]name; false when no name is there.
    bool qualifiedName(QString *owner, QString *name)
    {
        if (!isName())
            return false;
        *name = this->name();
        // Only a "." followed by a word or a quoted name makes the first name an owner. With a
        // trailing dot or "a.(", name keeps the first name and i stays on the dot.
        if (symbol(L(".")) && t.next(i + 1) < t.size() &&
            (t[t.next(i + 1)].kind == Token::Word || t[t.next(i + 1)].kind == Token::QuotedName)) {
            step();
            *owner = *name;
            *name = this->name();
        }
        return true;
    }
    // Past the "(" … ")" at i.
    void skipGroup()
    {
        // closing(i) is the index of the matching ")"; step then moves to the first significant
        // token after it.
        i = t.closing(i);
        step();
    }
    // The names of "( a, b )" at i.
    QStringList names()
    {
        QStringList out;
        const qsizetype close = t.closing(i);
        // Only name tokens are kept; commas between them are stepped over, so "(a, "b")" gives A
        // and b.
        for (step(); i < close; step())
            if (isName())
                out << NameOf(t.text(i));
        // i lands on the first significant token after ")", the same place skipGroup would leave.
        i = t.next(close + 1);
        return out;
    }
    // The text inside the "(" … ")" at i, as written; steps past it.
    QString inside()
    {
        const qsizetype close = t.closing(i);
        // The text keeps its case and inner spacing and loses only outer blanks. CHECK (sal > 0)
        // gives "sal > 0".
        const QString text = t.span(i + 1, close).toString().trimmed();
        i = t.next(close + 1);
        return text;
    }

    Tokens t;
    qsizetype i;
};

// REFERENCES [owner.]table [(cols)] [ON DELETE CASCADE | SET NULL] at r; the owner's tokens go to *drop.
void references(Reader &r, Constraint *c, QList<QPair<qsizetype, qsizetype>> *drop)
{
    r.step();  // REFERENCES
    // The owner's position is kept before qualifiedName moves on, because the drop range is built
    // from it afterwards.
    const qsizetype first = r.i;
    r.qualifiedName(&c->refOwner, &c->refTable);
    if (!c->refOwner.isEmpty())
        drop->append({first, r.t.next(first + 1) + 1});  // "owner" and "."
    if (r.symbol(L("(")))
        c->refColumns = r.names();
    // Any other ON DELETE action leaves deleteRule at its NO ACTION default, though ON and DELETE
    // have been consumed.
    if (r.take(L("ON")) && r.take(L("DELETE"))) {
        if (r.take(L("CASCADE")))
            c->deleteRule = QStringLiteral("CASCADE");
        else if (r.take(L("SET")) && r.take(L("NULL")))
            c->deleteRule = QStringLiteral("SET NULL");
    }
}

// A table constraint at r (after its CONSTRAINT name): false when none starts there.
bool tableConstraint(Reader &r, Constraint *c, QList<QPair<qsizetype, qsizetype>> *drop)
{
    if (r.word(L("PRIMARY")) || r.word(L("UNIQUE"))) {
        // The type is read while i is still on PRIMARY or UNIQUE; the step that follows moves off
        // the keyword.
        c->type = r.word(L("PRIMARY")) ? QLatin1Char('P') : QLatin1Char('U');
        r.step();
        // KEY is optional, so UNIQUE (a) and UNIQUE KEY (a) read the same.
        r.take(L("KEY"));
        if (r.symbol(L("(")))
            c->columns = r.names();
        return true;
    }
    if (r.word(L("FOREIGN"))) {
        c->type = QLatin1Char('R');
        r.step();
        r.take(L("KEY"));
        if (r.symbol(L("(")))
            c->columns = r.names();
        if (r.word(L("REFERENCES")))
            references(r, c, drop);
        return true;
    }
    if (r.word(L("CHECK"))) {
        c->type = QLatin1Char('C');
        r.step();
        if (r.symbol(L("(")))
            c->condition = r.inside();
        return true;
    }
    // On false no token has been consumed, so element() can read a column definition from the same
    // place.
    return false;
}

// The constraints of one element of a table's list: a column with its own, or a table constraint.
void element(Reader &r, qsizetype end, QList<Constraint> *out, QList<QPair<qsizetype, qsizetype>> *drop)
{
    // A CONSTRAINT name read here names a table constraint. Before a column definition it is
    // discarded below.
    QString name;
    if (r.take(L("CONSTRAINT")))
        name = r.name();
    Constraint c;
    c.name = name;
    if (tableConstraint(r, &c, drop)) {
        out->append(c);
        return;
    }
    if (!r.isName())
        return;
    const QString column = r.name();
    // Only names given by CONSTRAINT inside the column's own definition are attached to its
    // constraints.
    name.clear();
    // Every branch consumes at least one token, so the loop always reaches the element's end.
    while (!r.atEnd(end)) {
        Constraint k;
        k.columns = {column};
        // A group such as the (10) of VARCHAR2(10) is skipped whole, so nothing inside it is read
        // as a keyword.
        if (r.symbol(L("("))) {
            r.skipGroup();
        } else if (r.take(L("CONSTRAINT"))) {
            if (r.isName())
                name = r.name();
            // The name is held until the next constraint of the column takes it; a name with no
            // constraint after it is lost.
            continue;
        } else if (r.take(L("PRIMARY"))) {
            r.take(L("KEY"));
            k.type = QLatin1Char('P');
        } else if (r.take(L("UNIQUE"))) {
            k.type = QLatin1Char('U');
        } else if (r.take(L("NOT"))) {
            if (r.take(L("NULL"))) {
                k.type = QLatin1Char('C');
                // NOT NULL is recorded as a check on the quoted stored column name; column ID
                // gives the condition "ID" IS NOT NULL.
                k.condition = QStringLiteral("\"%1\" IS NOT NULL").arg(column);
            }
        } else if (r.word(L("CHECK"))) {
            r.step();
            k.type = QLatin1Char('C');
            // A column's CHECK is recorded without columns, just like a table-level CHECK.
            k.columns.clear();
            if (r.symbol(L("(")))
                k.condition = r.inside();
        } else if (r.word(L("REFERENCES"))) {
            k.type = QLatin1Char('R');
            references(r, &k, drop);
        } else if (r.take(L("DEFAULT"))) {
            // One value: signs, then a token or a group, and a call's arguments.
            while (r.symbol(L("-")) || r.symbol(L("+")))
                r.step();
            if (r.symbol(L("(")))
                r.skipGroup();
            else {
                r.step();
                if (r.symbol(L("(")))
                    r.skipGroup();
            }
        } else {
            // Everything else, such as type names, a bare NULL or ENABLE, is passed one token at a
            // time.
            r.step();
        }
        // Branches that set no type, such as NOT without NULL, append nothing, and any pending
        // name stays for the next constraint.
        if (!k.type.isNull()) {
            k.name = name;
            name.clear();
            out->append(k);
        }
    }
}

// The text without the token ranges of drop, with the texts of insert put before their tokens.
QString without(const Tokens &t, QList<QPair<qsizetype, qsizetype>> drop, const QList<QPair<qsizetype, QString>> &insert = {})
{
    // drop is sorted here, but insert is not. Its positions must already ascend, because k only
    // moves forward.
    std::sort(drop.begin(), drop.end());
    QString out;
    qsizetype from = 0;
    qsizetype k = 0;
    auto upTo = [&](qsizetype end) {
        // Inserts at or before end are written out in turn. One whose place lies inside a range
        // already dropped (before from) is skipped.
        for (; k < insert.size() && insert[k].first <= end; ++k) {
            if (insert[k].first < from)
                continue;
            out += t.span(from, insert[k].first);
            out += insert[k].second;
            from = insert[k].first;
        }
        // qMax keeps from from moving backwards when ranges overlap or an insert lies past end.
        out += t.span(from, qMax(from, end));
        from = qMax(from, end);
    };
    for (const auto &d : drop) {
        upTo(d.first);
        // Copying resumes after the dropped range; from only ever grows.
        from = qMax(from, d.second);
    }
    upTo(t.size());
    return out;
}

// The place after a CHAR(n) column's type, where SQLite is told to compare it blank-padded as Oracle does; -1
// for any other element.
qsizetype charTypeEnd(const Tokens &t, qsizetype first, qsizetype end)
{
    // An element that opens with a constraint word has no column type.
    static const char *const constraintWords[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
    for (const char *w : constraintWords)
        if (t.isWord(first, L(w)))
            return -1;
    // The type is the token after the column name. In "code CHAR(3) NOT NULL" that is CHAR.
    const qsizetype type = t.next(first + 1);
    if (type >= end || !(t.isWord(type, L("CHAR")) || t.isWord(type, L("NCHAR"))))
        return -1;
    qsizetype open = t.next(type + 1);
    if (open < end && (t.isWord(open, L("CHAR")) || t.isWord(open, L("BYTE"))))  // CHAR CHAR(n): see RewriteLengthSemantics
        open = t.next(open + 1);
    // The result is the index after ")" for CHAR(n), or after CHAR when no length follows. For
    // "code CHAR(3) NOT NULL" the insert gives "code CHAR(3) COLLATE RTRIM NOT NULL".
    return open < end && t.isSymbol(open, L("(")) ? t.closing(open) + 1 : type + 1;
}

// ALTER TABLE [owner.]name, leaving r after the name; false for any other statement.
bool alterTable(Reader &r, TableDdl *d)
{
    if (!r.take(L("ALTER")) || !r.take(L("TABLE")))
        return false;
    return r.qualifiedName(&d->owner, &d->table);
}

QString dataTypeOf(QString type, QString *anchor)
{
    // Spacing and case are normalised first, so that the map lookup and the "%" search see one
    // form.
    type = type.simplified().toUpper();
    const qsizetype pct = type.indexOf(QLatin1Char('%'));
    if (pct >= 0) {
        // %ROWTYPE becomes PL/SQL RECORD. Any other % leaves the data type empty and puts the part
        // before it, without spaces, into anchor. "emp . sal %TYPE " gives EMP.SAL.
        if (type.mid(pct).remove(QLatin1Char(' ')) == QLatin1String("%ROWTYPE"))
            return QStringLiteral("PL/SQL RECORD");
        *anchor = type.left(pct).remove(QLatin1Char(' '));
        return {};
    }
    static const QHash<QString, QString> names = {
        {QStringLiteral("INTEGER"), QStringLiteral("NUMBER")},   {QStringLiteral("INT"), QStringLiteral("NUMBER")},
        {QStringLiteral("SMALLINT"), QStringLiteral("NUMBER")},  {QStringLiteral("DECIMAL"), QStringLiteral("NUMBER")},
        {QStringLiteral("NUMERIC"), QStringLiteral("NUMBER")},   {QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR2")},
        {QStringLiteral("STRING"), QStringLiteral("VARCHAR2")},  {QStringLiteral("BOOLEAN"), QStringLiteral("PL/SQL BOOLEAN")},
        {QStringLiteral("PLS_INTEGER"), QStringLiteral("PL/SQL PLS_INTEGER")},
        {QStringLiteral("SYS_REFCURSOR"), QStringLiteral("REF CURSOR")},
    };
    // Names not in the map pass through unchanged, for example VARCHAR2 or DATE.
    return names.value(type, type);
}

// PROCEDURE or FUNCTION name [(args)] [RETURN type] at r; its arguments go to out.
void subprogram(Reader &r, QList<Argument> *out)
{
    // PROCEDURE and FUNCTION are told apart before the step leaves the keyword.
    const bool function = r.word(L("FUNCTION"));
    r.step();
    if (!r.isName())
        return;
    const QString object = r.name();
    QList<Argument> args;
    if (r.symbol(L("("))) {
        const qsizetype open = r.i;
        const qsizetype close = r.t.closing(open);
        int position = 0;
        // Each element is a range of the list, read with its start and end index.
        for (const auto &e : r.t.elements(open)) {
            // Each argument is read through a copy, so that r stays on "(" until it jumps past the
            // list below.
            Reader a = r;
            a.i = a.t.next(e.first);
            if (a.atEnd(e.second) || !a.isName())
                continue;
            Argument arg;
            arg.object = object;
            arg.name = a.name();
            // Named arguments count from 1; a function's result keeps position 0.
            arg.position = ++position;
            const bool in = a.take(L("IN"));
            const bool outArg = a.take(L("OUT"));
            a.take(L("NOCOPY"));
            // IN OUT gives IN/OUT, OUT alone gives OUT, and IN or nothing gives IN.
            arg.inOut = in && outArg ? QStringLiteral("IN/OUT") : outArg ? QStringLiteral("OUT") : QStringLiteral("IN");
            QString type;
            // The type stops at DEFAULT or ":=", so a default's expression is never part of it.
            // Groups are dropped, so VARCHAR2(10) gives VARCHAR2.
            while (!a.atEnd(e.second) && !a.word(L("DEFAULT")) && !a.symbol(L(":="))) {
                if (a.symbol(L("(")))
                    a.skipGroup();
                else {
                    type += a.t.text(a.i).toString() + QLatin1Char(' ');
                    a.step();
                }
            }
            // defaulted is true exactly when the loop stopped before the element's end, that is at
            // DEFAULT or ":=".
            arg.defaulted = !a.atEnd(e.second);
            arg.dataType = dataTypeOf(type, &arg.anchor);
            args << arg;
        }
        r.i = r.t.next(close + 1);
    }
    // The result, when there is one, takes sequence 1 and the arguments follow. FUNCTION f(a
    // NUMBER) RETURN DATE gives the result sequence 1, position 0 and a sequence 2, position 1. A
    // procedure's arguments start at sequence 1.
    int sequence = 0;
    if (function && r.take(L("RETURN"))) {
        Argument result;
        result.object = object;
        result.sequence = ++sequence;
        result.inOut = QStringLiteral("OUT");
        QString type;
        // The result type ends at IS, AS, ";" or one of the listed clause words, or at the end of
        // the text.
        while (r.i < r.t.size() && !r.word(L("IS")) && !r.word(L("AS")) && !r.symbol(L(";")) &&
               !r.word(L("DETERMINISTIC")) && !r.word(L("PIPELINED")) && !r.word(L("PARALLEL_ENABLE"))) {
            if (r.symbol(L("(")))
                r.skipGroup();
            else {
                type += r.t.text(r.i).toString() + QLatin1Char(' ');
                r.step();
            }
        }
        result.dataType = dataTypeOf(type, &result.anchor);
        *out << result;
    }
    for (Argument &a : args) {
        a.sequence = ++sequence;
        *out << a;
    }
}

} // namespace

QString NameOf(QStringView token)
{
    // The quotes are cut off and doubled quotes made single, so "a""b" becomes a"b before
    // StoredName. For a lone quote, qMax keeps the slice length at 0.
    if (token.startsWith(QLatin1Char('"')))
        return StoredName(token.sliced(1, qMax<qsizetype>(0, token.size() - 2)).toString().replace(QLatin1String("\"\""), QLatin1String("\"")));
    // Bare names are stored in capitals: dept and Dept both give DEPT.
    return token.toString().toUpper();
}

QString ViewQuery(const QString &createView)
{
    const Tokens t(createView);
    for (qsizetype i = t.next(0); i < t.size(); i = t.next(i + 1)) {
        // Groups are jumped over, so an AS inside a parenthesised part is never taken; the query
        // starts after the first AS outside them.
        if (t.isSymbol(i, L("(")))
            i = t.closing(i);
        else if (t.isWord(i, L("AS")))
            return t.span(i + 1, t.size()).toString().trimmed();
    }
    return {};
}

TableDdl ParseCreateTable(const QString &sql)
{
    TableDdl d;
    Reader r(sql);
    if (!r.take(L("CREATE")))
        return d;
    // TEMPORARY is taken only after GLOBAL; the text given to SQLite keeps them as written.
    if (r.take(L("GLOBAL")))
        r.take(L("TEMPORARY"));
    if (!r.take(L("TABLE")) || !r.qualifiedName(&d.owner, &d.table))
        return d;
    // The statement counts as matched once its name is read, even when no column list follows.
    d.matched = true;
    d.sqliteSql = sql;
    if (!r.symbol(L("(")))
        return d.asSelect = true, d;  // CREATE TABLE … AS SELECT
    QList<QPair<qsizetype, qsizetype>> drop;
    QList<QPair<qsizetype, QString>> insert;
    for (const auto &e : r.t.elements(r.i)) {
        Reader el = r;
        el.i = el.t.next(e.first);
        // charEnd must lie within the element, so an insert never lands in the next element's
        // text.
        const qsizetype charEnd = charTypeEnd(r.t, el.i, e.second);
        if (charEnd >= 0 && charEnd <= e.second)
            insert.append({charEnd, QStringLiteral(" COLLATE RTRIM")});
        element(el, e.second, &d.constraints, &drop);
    }
    // Without drops or inserts, sqliteSql stays exactly the text that came in.
    if (!drop.isEmpty() || !insert.isEmpty())
        d.sqliteSql = without(r.t, drop, insert);
    return d;
}

TableDdl ParseAddConstraint(const QString &sql)
{
    TableDdl d;
    Reader r(sql);
    if (!alterTable(r, &d) || !r.take(L("ADD")))
        return d;
    QList<QPair<qsizetype, qsizetype>> drop;
    QList<QPair<qsizetype, qsizetype>> list;
    // Either a parenthesised list of constraints, or one constraint running to the end of the
    // text.
    if (r.symbol(L("(")))
        list = r.t.elements(r.i);
    else
        list = {{r.i, r.t.size()}};
    for (const auto &e : list) {
        Reader el = r;
        el.i = el.t.next(e.first);
        Constraint c;
        if (el.take(L("CONSTRAINT")))
            c.name = el.isName() ? el.name() : QString();
        // One element that is not a table constraint discards every one read before it, and the
        // result is unmatched.
        if (!tableConstraint(el, &c, &drop))
            return TableDdl();  // ADD of a column: SQLite's
        // A key or foreign key written without its column list still matches, but it carries
        // ORA-00906. A check has no columns and is exempt.
        if (c.columns.isEmpty() && c.type != QLatin1Char('C'))
            d.error = QStringLiteral("ORA-00906: missing left parenthesis");
        d.constraints << c;
    }
    d.matched = true;
    return d;
}

TableDdl ParseDropConstraint(const QString &sql)
{
    TableDdl d;
    Reader r(sql);
    if (!alterTable(r, &d) || !r.take(L("DROP")))
        return d;
    Constraint c;
    // PRIMARY without KEY leaves the statement unmatched; CONSTRAINT must be followed by a name.
    if (r.take(L("PRIMARY")) && r.take(L("KEY"))) {
        c.type = QLatin1Char('P');
    } else if (r.take(L("CONSTRAINT")) && r.isName()) {
        c.name = r.name();
    } else {
        return d;
    }
    r.take(L("CASCADE"));
    // Anything after the optional CASCADE leaves matched true but sets ORA-00933 for the caller to
    // report.
    if (r.i < r.t.size())
        d.error = QStringLiteral("ORA-00933: SQL command not properly ended");
    d.constraints << c;
    d.matched = true;
    return d;
}

AddColumns ParseAddColumns(const QString &sql)
{
    AddColumns a;
    Reader r(sql);
    TableDdl d;
    if (!alterTable(r, &d) || !r.take(L("ADD")))
        return a;
    QList<QPair<qsizetype, qsizetype>> list;
    if (r.symbol(L("("))) {
        // A parenthesised list with more tokens after its ")" is not matched.
        if (r.t.next(r.t.closing(r.i) + 1) < r.t.size())
            return a;
        list = r.t.elements(r.i);
    } else {
        list = {{r.i, r.t.size()}};
    }
    for (const auto &e : list) {
        const qsizetype first = r.t.next(e.first);
        // An element that is empty, opens a constraint or starts with COLUMN makes the whole
        // statement unmatched, so mixed ADD lists are never split.
        if (first >= e.second || r.t.isWord(first, L("CONSTRAINT")) || r.t.isWord(first, L("PRIMARY")) ||
            r.t.isWord(first, L("UNIQUE")) || r.t.isWord(first, L("FOREIGN")) || r.t.isWord(first, L("CHECK")) ||
            r.t.isWord(first, L("COLUMN")))
            return a;
        const qsizetype charEnd = charTypeEnd(r.t, first, e.second);
        // Each definition gets the same COLLATE RTRIM after a CHAR type as CREATE TABLE gives it,
        // spliced here by string.
        a.definitions << (charEnd >= 0 && charEnd <= e.second
                              ? r.t.span(first, charEnd).toString() + QStringLiteral(" COLLATE RTRIM") + r.t.span(charEnd, e.second).toString()
                              : r.t.span(first, e.second).toString()).trimmed();
    }
    a.owner = d.owner;
    a.table = d.table;
    a.matched = true;
    return a;
}

TriggerHead ParseTriggerHead(const QString &unit)
{
    TriggerHead h;
    Reader r(unit);
    // The unit text must begin with TRIGGER itself, with no CREATE before it.
    if (!r.take(L("TRIGGER")))
        return h;
    // The description is taken from here to the end of the head.
    const qsizetype nameStart = r.i;
    if (!r.qualifiedName(&h.owner, &h.name))
        return h;
    if (r.take(L("BEFORE")))
        h.type = QStringLiteral("BEFORE");
    else if (r.take(L("AFTER")))
        h.type = QStringLiteral("AFTER");
    else if (r.take(L("INSTEAD")) && r.take(L("OF")))
        h.type = QStringLiteral("INSTEAD OF");
    else
        return h;
    QStringList events;
    // Events are collected up to the first one without OR after it. The columns of UPDATE OF are
    // stepped over and not kept.
    while (r.word(L("INSERT")) || r.word(L("UPDATE")) || r.word(L("DELETE"))) {
        events << r.t.text(r.i).toString().toUpper();
        r.step();
        if (r.take(L("OF")))
            while (r.isName() && !r.word(L("ON")) && !r.word(L("OR"))) {
                r.step();
                r.takeSymbol(L(","));
            }
        if (!r.take(L("OR")))
            break;
    }
    // A trigger with no event, no ON or no table name leaves ok false.
    if (events.isEmpty() || !r.take(L("ON")) || !r.qualifiedName(&h.tableOwner, &h.table))
        return h;
    h.event = events.join(QStringLiteral(" OR "));
    // This is the REFERENCING text used when the head has none.
    h.referencing = QStringLiteral("REFERENCING NEW AS NEW OLD AS OLD");
    if (r.word(L("REFERENCING"))) {
        const qsizetype from = r.i;
        QString oldName = QStringLiteral("OLD"), newName = QStringLiteral("NEW");
        r.step();
        // PARENT is accepted and its name read, but the name is kept neither as old nor as new.
        while (r.word(L("OLD")) || r.word(L("NEW")) || r.word(L("PARENT"))) {
            const bool isOld = r.word(L("OLD")), isNew = r.word(L("NEW"));
            r.step();
            r.take(L("AS"));
            if (!r.isName())
                break;
            const QString n = r.name();
            if (isOld)
                oldName = n;
            else if (isNew)
                newName = n;
        }
        Q_UNUSED(from);
        // REFERENCING OLD AS o NEW AS n gives "REFERENCING NEW AS N OLD AS O", with the names as
        // NameOf stores them.
        h.referencing = QStringLiteral("REFERENCING NEW AS %1 OLD AS %2").arg(newName, oldName);
    }
    bool row = false;
    if (r.take(L("FOR")) && r.take(L("EACH")) && r.take(L("ROW")))
        row = true;
    // ENABLE and DISABLE are only stepped over; recordUnit stores every trigger as ENABLED.
    r.take(L("ENABLE"));
    r.take(L("DISABLE"));
    if (r.take(L("WHEN")) && r.symbol(L("(")))
        h.whenClause = r.inside();
    // INSTEAD OF keeps no suffix. BEFORE with FOR EACH ROW gives BEFORE EACH ROW, and without it
    // BEFORE STATEMENT.
    if (h.type != QLatin1String("INSTEAD OF"))
        h.type += row ? QStringLiteral(" EACH ROW") : QStringLiteral(" STATEMENT");
    // The description runs from the trigger name to the end of the head. The body is the rest of
    // the text as written.
    h.description = r.t.span(nameStart, r.i).toString().trimmed();
    h.body = r.t.span(r.i, r.t.size()).toString();
    h.ok = true;
    return h;
}

QList<Argument> ParseArguments(const QString &unit)
{
    QList<Argument> out;
    Reader r(unit);
    if (r.word(L("PROCEDURE")) || r.word(L("FUNCTION"))) {
        subprogram(r, &out);
        return out;
    }
    // A package body, or any other unit, yields no arguments.
    if (!r.take(L("PACKAGE")) || r.word(L("BODY")))
        return out;
    // The declarations of the package head, at its own level.
    QHash<QString, int> declared;
    QList<QList<Argument>> perDeclaration;
    // The package head is scanned at its own level. Parameter groups are skipped whole, so words
    // inside them are never taken as declarations.
    for (; r.i < r.t.size();) {
        if (r.symbol(L("("))) {
            r.skipGroup();
        } else if (r.word(L("PROCEDURE")) || r.word(L("FUNCTION"))) {
            QList<Argument> one;
            // subprogram reads through the copy s, while r steps only over the keyword and the
            // name; the next turn of the loop then skips the parameter group.
            Reader s = r;
            subprogram(s, &one);
            r.step();
            if (!r.isName())
                continue;
            const QString name = r.t.text(r.i).toString();
            // The count of each name's declarations decides below whether it is overloaded.
            ++declared[NameOf(name)];
            for (Argument &a : one)
                a.object = NameOf(name);
            perDeclaration << one;
            r.step();
        } else {
            r.step();
        }
    }
    QHash<QString, int> seen;
    for (QList<Argument> &one : perDeclaration) {
        // A declaration that yielded no argument rows adds nothing to out.
        if (one.isEmpty())
            continue;
        const QString object = one.first().object;
        // A name declared more than once gets overload numbers "1", "2", … in the order of its
        // declarations; a name declared once gets "".
        const QString overload = declared.value(object) > 1 ? QString::number(++seen[object]) : QString();
        for (Argument &a : one) {
            a.overload = overload;
            out << a;
        }
    }
    return out;
}

} // namespace oracle
