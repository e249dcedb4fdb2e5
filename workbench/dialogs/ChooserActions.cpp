/*
 * Turns an item picked in the chooser's category lists into the text that goes into an SQL or HTML
 * editor, and fills those lists beforehand. PickMainItem and PickDetails rewrite a pick according
 * to its category. They use helpers that add table aliases (read from a wizard check file by
 * AliasRulesFor), "@name=" assignments, declarations or debug statements, and store the text in
 * Fields::mResult through hideWith. FinalResult then trims that text against the typed prefix.
 * OpenSqlLists prepares the table, procedure, variable and package lists, and it may fill a
 * package cache that the caller keeps between calls. Lists are CR LF separated text throughout.
 */
#include "workbench/dialogs/ChooserActions.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"

#include <QFile>
#include <QFileInfo>

namespace chooser {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Stored in place of a blank inside a picked field list, so that splitting on blanks leaves the
// entries whole; pickVariables turns it back into a blank.
const QString VarBlank = QString(QChar(11));

QStringList lines(const QString &text) { return text.split(CrLf); }

// Characters that MakeVarAssign steps over when it looks for the last word of an item.
bool isSkip(QChar c) { return c == u' ' || c == u'.' || c == u',' || c == u'\r' || c == u'\n'; }

// The position of the first blank when it stands at position 2 or later (0-based 1 or more), else -1.
qsizetype laterBlank(const QString &s)
{
    const qsizetype b = s.indexOf(u' ');
    return b >= 1 ? b : -1;
}

} // namespace

// Returns the body of the last section whose title line starts with "::7.", up to the next "::"
// line. Commas become line breaks and empty lines are dropped. For example,
// "x\r\n::7.A\r\nOrders=o,Sales=s\r\n::8" gives "\r\nOrders=o\r\nSales=s\r\n", which starts and
// ends with CR LF.
QString AliasSection(const QString &pageText)
{
    const qsizetype at = pageText.lastIndexOf(CrLf + QStringLiteral("::7."));
    if (at < 0)
        return QString();
    // Searching from at + 2 skips the CR LF in front of the title, so the CR LF found is the one
    // that ends the title line.
    const qsizetype titleEnd = pageText.indexOf(CrLf, at + 2);
    if (titleEnd < 0)
        return QString();
    const qsizetype next = pageText.indexOf(CrLf + QStringLiteral("::"), titleEnd);
    QString section = pageText.mid(titleEnd, next < 0 ? -1 : next - titleEnd);
    section.replace(u',', CrLf);
    while (section.contains(CrLf + CrLf))
        section.replace(CrLf + CrLf, CrLf);
    return section.endsWith(CrLf) ? section : section + CrLf;
}

// Takes the text after the first '=' of the database's setting as a file name and inserts "Chk"
// before its extension: "Sales.txt" gives Wizards/SalesChk.txt. A missing setting, extension or
// file gives an empty string.
QString AliasRulesFor(const QString &database)
{
    const QString setting = RURereza::ReadSetting(QStringLiteral("NELGAR:DataBase=") + database + u',');
    if (setting.size() < 2 || !setting.contains(u'='))
        return QString();
    const QString file = setting.mid(setting.indexOf(u'=') + 1).trimmed();
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString path = ProgramFolder::file(QStringLiteral("Wizards/") + file.left(dot) + QStringLiteral("Chk") + file.mid(dot));
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    // Turning CR LF into LF and then every LF into CR LF makes files with LF or CR LF line ends
    // give the same text.
    return AliasSection(QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', CrLf));
}

// Puts "@word=" before the item's last word, and any leading '@' is removed from that word. Items
// shorter than 2 characters come back unchanged. If the word follows a dot, the whole item is kept
// behind the assignment: "o.Name" becomes "@Name=o.Name", while "Qty" becomes "@Qty=Qty".
QString MakeVarAssign(const QString &item)
{
    if (item.size() < 2)
        return item;
    qsizetype end = item.size();
    // Trailing blanks, dots, commas and line breaks are stepped over first, so "Qty, " still finds
    // "Qty".
    while (end > 0 && isSkip(item.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSkip(item.at(start - 1)))
        --start;
    QString word = item.mid(start, end - start);
    if (word.startsWith(u'@'))
        word = word.mid(1);
    if (start > 0 && item.at(start - 1) == u'.')
        return u'@' + word + u'=' + item;
    return item.left(start) + u'@' + word + u'=' + item.mid(start);
}

QString ApplyVarNames(const QString &text, const Checks &checks)
{
    if (!checks.name)
        return text;
    QStringList parts = text.split(u',');
    for (QString &p : parts)
        p = MakeVarAssign(p);
    return parts.join(u',');
}

// Each line is expected as "name,type,length"; lines with no comma after the first character are
// skipped. List mode gives "name," per line, with bracketed names when a blank is in them, except
// for Oracle. Oracle mode gives "name     owner.name%TYPE;" and the Oracle output always starts
// with "<<<". The default mode gives "Declare @Code varchar(10)" for "Code,varchar,10". The length
// is added only when the line contains ",VAR" or "CHAR" in any case.
QString MakeDeclarations(const QString &fieldLines, bool asList, bool oracle, const QString &detailItem)
{
    QString out = oracle ? QStringLiteral("<<<") : QString();
    QString owner = detailItem;
    owner.remove(u' ');
    for (const QString &line : lines(fieldLines)) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 1)
            continue;
        const QStringList parts = line.split(u',');
        const QString name = parts.value(0);
        if (asList) {
            out += (laterBlank(name) >= 0 && !oracle ? u'[' + name + u']' : name) + u',' + CrLf;
        } else if (oracle) {
            out += name + QStringLiteral("     ") + owner + u'.' + name + QStringLiteral("%TYPE;") + CrLf;
        } else {
            out += QStringLiteral("Declare @") + name + u' ' + parts.value(1);
            const QString upper = line.toUpper();
            if (upper.contains(QStringLiteral(",VAR")) || upper.contains(QStringLiteral("CHAR")))
                out += u'(' + parts.value(2) + u')';
            out += CrLf;
        }
    }
    return out;
}

// With aliases off, or with no rules, the tables only pass through FixDots. Otherwise each
// comma-separated table is looked up by the name after its last dot as a "name=" line in the
// rules. The rest of that line, at most 20 characters, is appended as the alias. With the rule
// "Orders=o", the input "dbo.Orders,Items" turns into " dbo.Orders o,Items" (after FixDots). Note
// the leading blank and the commas without blanks.
QString AddTableAliases(const QString &tables, const Checks &checks, const AliasRules &rules)
{
    if (!checks.alias)
        return RURereza::FixDots(tables);
    const QString section = rules ? rules() : QString();
    if (section.isEmpty())
        return RURereza::FixDots(tables);
    // The added CR LF lets a rule on the section's first line match even when the rules text does
    // not start with a line break.
    const QString framed = CrLf + section;
    QStringList out;
    for (const QString &raw : tables.split(u',')) {
        const QString table = RURereza::FixDots(raw.trimmed());
        if (table.isEmpty())
            continue;
        const qsizetype dot = table.lastIndexOf(u'.');
        const QString key = CrLf + (dot >= 0 ? table.mid(dot + 1).trimmed() : table) + u'=';
        const qsizetype at = framed.indexOf(key);
        if (at < 0) {
            out << table;
            continue;
        }
        const qsizetype from = at + key.size();
        const qsizetype lineEnd = framed.indexOf(CrLf, from);
        const QString alias = framed.mid(from, lineEnd < 0 ? -1 : lineEnd - from).left(20).trimmed();
        out << (alias.isEmpty() ? table : table + u' ' + alias);
    }
    return u' ' + out.join(u',');
}

// Turns a call with typed parameters into a call with only the names. For example, "pkg.p( a
// NUMBER, b VARCHAR2)" gives "pkg.p(a,b)". After the blanks are tidied, each character from a
// blank to the next comma is blanked out, and then every blank is removed. The comma added at the
// start closes the list as ')'. Text without '(' comes back as given, untrimmed.
QString ReduceOracleCall(const QString &call)
{
    QString t = call.trimmed() + u',';
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.replace(QStringLiteral(" ,"), QStringLiteral(","));
    t.replace(QStringLiteral(", "), QStringLiteral(","));
    t.replace(QStringLiteral("( "), QStringLiteral("("));
    const qsizetype paren = t.indexOf(u'(');
    if (paren < 0)
        return call;
    bool blanking = false;
    // The loop starts at the first blank after '(', so the name before '(' is never touched; when
    // there is no such blank the loop does not run.
    for (qsizetype i = t.indexOf(u' ', paren); i >= 0 && i < t.size(); ++i) {
        if (t.at(i) == u' ')
            blanking = true;
        else if (t.at(i) == u',')
            blanking = false;
        if (blanking)
            t[i] = u' ';
    }
    t.remove(u' ');
    const qsizetype last = t.lastIndexOf(u',');
    if (last >= 0)
        t[last] = u')';
    return t;
}

// Each selected line must read "name type" with its blank at position 1 or later; other lines are
// skipped. Names of types without CHAR or TEXT are converted to VarChar(255). Every value is
// wrapped in IsNull, so "@Qty int" adds "'@Qty='+IsNull(Convert(VarChar(255),@Qty),'Null')". The
// parts are joined by "+' || '+". If no line qualifies, the result is empty.
QString DebugStatement(const QStringList &selected, const QString &procName, qint64 caret)
{
    QString values;
    for (const QString &raw : selected) {
        const QString line = raw.trimmed();
        const qsizetype blank = laterBlank(line);
        if (blank < 0)
            continue;
        const QString name = line.left(blank);
        const QString type = line.mid(blank + 1).toUpper();
        QString expr = name;
        if (!type.contains(QStringLiteral("CHAR")) && !type.contains(QStringLiteral("TEXT")))
            expr = QStringLiteral("Convert(VarChar(255),") + name + u')';
        expr = QStringLiteral("IsNull(") + expr + QStringLiteral(",'Null')");
        values += CrLf + u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + QStringLiteral("='+") + expr
                  + QStringLiteral("+' || '+");
    }
    const QString tail = QStringLiteral("+' || '+");
    if (values.endsWith(tail))
        values.chop(tail.size());
    if (values.size() <= 1)
        return QString();
    QString proc = procName;
    proc.replace(u'\'', QStringLiteral("''"));
    return CrLf + QStringLiteral("-- Start Debug Info") + CrLf
           + QStringLiteral("INSERT INTO Debug_Tbl(sName,sDescr,sInfo) VALUES( '") + proc + QStringLiteral("', '")
           + QStringLiteral("SID=0") + QString::number(caret) + QStringLiteral("', ") + values + QStringLiteral(" )")
           + CrLf + QStringLiteral("-- Stop Debug Info") + CrLf;
}

namespace {

// Every "[" table ".]" header is taken out of a picked Variables text.
QString dropHeaders(QString s)
{
    // Each pass removes one ".]", together with the text back to its nearest '[' when there is
    // one, so the loop ends once none are left.
    for (qsizetype end = s.indexOf(QStringLiteral(".]")); end >= 0; end = s.indexOf(QStringLiteral(".]"))) {
        const qsizetype open = s.lastIndexOf(u'[', end);
        if (open < 0) {
            s.remove(end, 2);
            continue;
        }
        s.remove(open, end + 2 - open);
    }
    if (s.startsWith(u']'))
        s = s.mid(1);
    return s;
}

// Stores the result in the fields and returns an outcome that only asks for hiding, with every
// other member left at its default.
PickOutcome hideWith(Fields &f, const QString &result)
{
    f.mResult = result;
    PickOutcome out;
    out.hide = true;
    return out;
}

// Gives the last blank-separated word of an aliased table, so "dbo.Orders o" gives "o" and a table
// without an alias gives an empty string.
QString aliasOf(const QString &aliased)
{
    const QString t = aliased.trimmed();
    const qsizetype b = t.lastIndexOf(u' ');
    return b >= 1 ? t.mid(b + 1) : QString();
}

PickOutcome pickVariables(Fields &f, QString item, const Checks &checks, const AliasRules &rules)
{
    QString r = item;
    r.replace(CrLf, QStringLiteral(","));
    if (f.mHtml)
        r.replace(u',', u'=');
    r = dropHeaders(r);
    const QString first = r.section(u',', 0, 0);
    // When the first entry is one of the table's field lines, blanks become VarBlank, so a field
    // name with a blank is not cut at the separators below.
    if (!first.isEmpty() && (CrLf + f.mTableFields + CrLf).contains(CrLf + first + CrLf))
        r.replace(u' ', VarBlank);

    // In this mode only the first word is kept, without quotes, cut at the first comma, blank, '='
    // or VarBlank.
    if (f.mAtWord == 1) {
        if (r.size() >= 2 && r.startsWith(u'"') && r.endsWith(u'"'))
            r = r.mid(1, r.size() - 2);
        qsizetype cut = r.size();
        for (qsizetype i = 0; i < r.size(); ++i)
            if (r.at(i) == u',' || r.at(i) == u' ' || r.at(i) == u'=' || r.at(i) == QChar(11)) {
                cut = i;
                break;
            }
        r.truncate(cut);
        if (!f.mPrefix.isEmpty() && f.mPrefix.size() <= r.size())
            r = u' ' + QString(QChar(0)) + QString::number(f.mPrefix.size()) + QChar(0) + r;
        return hideWith(f, r);
    }
    if (!checks.alias) {
        r = ApplyVarNames(r, checks);
        // The qualifier is put after every comma, and whatever follows the last comma is cut off
        // again: "a,b," with "x." becomes "a,x.b,".
        if (f.mAliasHit && f.mQualifier.size() > 1) {
            r.replace(u',', u',' + f.mQualifier);
            const qsizetype last = r.lastIndexOf(u',');
            if (last >= 0)
                r.truncate(last + 1);
        }
        return hideWith(f, r);
    }
    // Without a "[table.]" block in the variable list there is no table to take an alias from, so
    // the text stays as it is.
    const qsizetype bracket = f.mVarList.indexOf(u'[');
    if (bracket < 0)
        return hideWith(f, r);
    QString headed = f.mVarList.mid(bracket);
    headed.replace(QStringLiteral(".]"), CrLf);
    const QStringList headedLines = lines(headed);
    QStringList parts;
    for (const QString &raw : r.split(u',')) {
        const QString piece = QString(raw).replace(QChar(11), u' ').trimmed();
        if (piece.isEmpty())
            continue;
        // Names starting with '@' are variables: only the part before a blank is kept, and no
        // alias is added.
        if (piece.startsWith(u'@')) {
            parts << piece.section(u' ', 0, 0);
            continue;
        }
        QString table;
        // The table is the last header line above a line equal to the piece. A match on the final
        // line still counts, because the break comes before the clearing; if nothing matches, the
        // table is cleared at the end.
        for (qsizetype i = 0; i < headedLines.size(); ++i) {
            if (headedLines.at(i).startsWith(u'['))
                table = headedLines.at(i).mid(1);
            else if (headedLines.at(i) == piece && !table.isEmpty())
                break;
            if (i == headedLines.size() - 1)
                table.clear();
        }
        // The alias is found by passing the table through AddTableAliases and taking its last
        // word.
        const QString alias = table.isEmpty() ? QString() : aliasOf(AddTableAliases(table, checks, rules));
        parts << (alias.isEmpty() ? piece : u' ' + alias + u'.' + piece);
    }
    return hideWith(f, u' ' + ApplyVarNames(parts.join(u','), checks));
}

} // namespace

PickOutcome PickMainItem(Fields &f, const QString &cat, QString item, Checks &checks, const AliasRules &rules)
{
    // ".  " marks an owner in front of a package name, which is how PackageQuery's rows join owner
    // and object; such items keep their dot unless the dot is followed by the typed prefix in
    // upper case.
    bool ownerMark = item.contains(QStringLiteral(".  "));
    item = RURereza::FixDots(item);
    if (ownerMark && item.contains(u'.' + f.mPrefix.toUpper()))
        ownerMark = false;
    // The part before the first dot is dropped, so "dbo.Orders" gives "Orders". This does not
    // happen for tables with aliases on, for owner-marked items, for items with '%' after the
    // first character, or for variables whose blank comes before the dot.
    qsizetype d = item.indexOf(u'.');
    if (cat == category::Tables && checks.alias)
        d = -1;
    if (d >= 0 && !ownerMark && item.indexOf(u'%', 1) < 0) {
        if (cat == category::Variables) {
            const qsizetype blank = item.indexOf(u' ', 1);
            if (blank >= 1 && blank < d)
                d = -1;
        }
        if (d >= 0)
            item = item.mid(d + 1);
    }
    if (item.size() < 2)
        return {};

    // Switching names on here changes the caller's checks, because they are passed by reference.
    if (cat == category::Parameters) {
        if (checks.alias)
            checks.name = true;
        if (const qsizetype b = laterBlank(item); b >= 0)
            item = item.left(b);
        item = ApplyVarNames(item, checks);
    }
    if (cat == category::Debug) {
        PickOutcome out;
        out.clipboard = DebugStatement(lines(item), f.mProcName, f.mCaret);
        out.hide = true;
        return out;
    }
    if (cat == category::Variables)
        return pickVariables(f, item, checks, rules);

    // Line breaks become commas and runs of commas shrink to one, so empty lines leave no empty
    // entries.
    QString r = u' ' + QString(item).replace(CrLf, QStringLiteral(","));
    while (r.contains(QStringLiteral(",,")))
        r.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (cat == category::Tables) {
        r = AddTableAliases(r, checks, rules);
        if (f.mNoFrom == 1)
            r = QStringLiteral(" * From") + r;
    }
    return hideWith(f, r);
}

namespace {

// Rewrites a parsed header as parameter declarations. Each '=' becomes " -- =" and each ','
// becomes ",&". Any ')' that closes the list is removed, and each default moves behind its comma.
QString declarationForm(QString t)
{
    t.replace(u'=', QStringLiteral(" -- ="));
    t.replace(u',', QStringLiteral(",&"));
    // Cutting at the second ')' after the last '(' keeps a length such as "varchar(10)" and drops
    // the list's closing ')' and anything after it. Without '(' every ')' goes.
    const qsizetype open = t.lastIndexOf(u'(');
    if (open >= 0) {
        const qsizetype first = t.indexOf(u')', open);
        const qsizetype second = first < 0 ? -1 : t.indexOf(u')', first + 1);
        if (second >= 0)
            t.truncate(second);
    } else {
        t.remove(u')');
    }
    // A default moves into a comment behind the comma: "@a int -- =1,&" becomes "@a int, -- =1,&".
    QStringList segments = t.split(QStringLiteral(",&"));
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        const qsizetype c = segments[i].indexOf(QStringLiteral(" -- ="));
        if (c >= 0)
            segments[i].insert(c, u',');
    }
    return segments.join(QStringLiteral(",&"));
}

} // namespace

PickOutcome PickDetails(Fields &f, const QString &cat, const DetailPick &pick, Checks &checks,
                        const AliasRules &rules, const std::function<QString(const QString &, bool)> &parseHeader)
{
    // Every category except DeclareParameters asks parseHeader for a call; DeclareParameters asks
    // for declarations, which declarationForm then reshapes.
    const bool callForm = cat != category::DeclareParameters;
    QString text;
    bool header = false;
    if (cat == category::Packages && !pick.mainLine.isEmpty()) {
        // A header ends within a few lines; the bound keeps a runaway text from being re-read without end.
        const int last = std::min<int>(pick.detailLines.size(), pick.clicked + 500);
        // Lines are collected from the clicked one until the flattened text (comments stripped,
        // line breaks turned into blanks) has a ';' after its first character, or contains " IS "
        // or ")IS ".
        for (int i = pick.clicked; i >= 0 && i < last; ++i) {
            QString add = pick.detailLines.at(i).trimmed() + CrLf;
            text += add;
            QString flat = text;
            flat = textutils::StripSqlComments(flat, true);
            flat.replace(CrLf, QStringLiteral(" "));
            const QString upper = flat.toUpper();
            if (flat.indexOf(u';', 1) >= 1 || upper.contains(QStringLiteral(" IS ")) || upper.contains(QStringLiteral(")IS "))) {
                text = flat;
                break;
            }
            // On the last allowed line, the text takes the flattened form even without a stop
            // mark. When the clicked index is out of range, the text stays empty.
            if (i == last - 1)
                text = flat;
        }
        // A header without parameters gets "() " instead of its trailing "IS " or last character:
        // "PROCEDURE p IS" becomes "PROCEDURE p () ".
        if (!text.contains(u')')) {
            if (text.endsWith(QStringLiteral("IS "), Qt::CaseInsensitive))
                text.chop(3);
            else if (!text.isEmpty())
                text.chop(1);
            text += QStringLiteral("() ");
        }
        header = true;
    } else if ((cat == category::Procedures || cat == category::DeclareParameters) && !pick.mainLine.isEmpty()) {
        if (pick.marked.isEmpty()) {
            // Without marked lines, the header is read from the first lines, at most 100, and the
            // last detail line is never included.
            const int count = std::min<int>(pick.detailLines.size() - 1, 100);
            for (int i = 0; i < count; ++i)
                text += QString(pick.detailLines.at(i)).replace(u'\t', u' ').trimmed() + CrLf;
        } else {
            // Walking up from the highest marked line, only marked lines are kept until a line
            // containing PROC, PROCEDURE or FUNCTION is met. That line and every line above it are
            // kept in full, and "AS" is added at the end.
            int top = *std::max_element(pick.marked.cbegin(), pick.marked.cend());
            QStringList taken;
            bool wholeHead = false;
            for (int i = std::min<int>(top, pick.detailLines.size() - 1); i >= 0; --i) {
                const QString &line = pick.detailLines.at(i);
                if (wholeHead || pick.marked.contains(i)) {
                    taken.prepend(line);
                    continue;
                }
                const QString upper = line.toUpper();
                if (upper.contains(QStringLiteral("PROC ")) || upper.contains(QStringLiteral("PROCEDURE "))
                    || upper.contains(QStringLiteral("FUNCTION "))) {
                    taken.prepend(line);
                    wholeHead = true;
                }
            }
            text = taken.join(CrLf) + CrLf + QStringLiteral("AS") + CrLf;
        }
        header = true;
    }

    if (header) {
        // Without a parseHeader callback the header gives an empty result, apart from the leading
        // blank added below.
        QString r = parseHeader ? parseHeader(text, callForm) : QString();
        // With mPreset 2 the leading "Exec " is dropped from a call.
        if (callForm && r.startsWith(QStringLiteral("Exec ")) && f.mPreset == 2)
            r = r.mid(5);
        r = u' ' + r.replace(CrLf, QStringLiteral(" "));
        if (!callForm)
            r = declarationForm(r);
        if (checks.alias)
            checks.name = true;
        // Names are applied only from the first '@' on, so the procedure name in front is never
        // turned into an assignment.
        if (checks.name) {
            const qsizetype at = r.indexOf(u'@');
            if (at >= 0)
                r = r.left(at) + ApplyVarNames(r.mid(at), checks);
        }
        // For Oracle, " Exec name(...)" becomes the reduced call without Exec.
        if (f.mOracle && r.startsWith(QStringLiteral(" Exec ")))
            r = ReduceOracleCall(r.mid(5));
        return hideWith(f, r);
    }

    // Past this point only the detail value counts; a value shorter than 2 characters gives an
    // empty outcome.
    const QString value = pick.detailValue;
    if (value.size() < 2)
        return {};
    if (cat == category::Variables) {
        PickOutcome out = hideWith(f, value);
        out.wrapInsert = false;
        return out;
    }
    // The declarations are joined with '&' instead of line breaks.
    if (cat == category::DeclareFields) {
        QString decl = MakeDeclarations(value + CrLf, false, f.mOracle, f.mDetailItem);
        decl.replace(CrLf, QStringLiteral("&"));
        return hideWith(f, u' ' + decl);
    }
    // A table's field list is built with its blanks replaced by VarBlank and its last comma
    // removed. When the main line has an alias, every field is prefixed with it: with fields Id
    // and Name and the alias "o", the result is "o.Id,\r\no.Name\r\n". If mNoFrom is 1, "&From"
    // followed by the table is appended.
    if (cat == category::Tables) {
        QString list = MakeDeclarations(value + CrLf, true, f.mOracle, f.mDetailItem);
        list.replace(u' ', QChar(11));
        if (const qsizetype last = list.lastIndexOf(u','); last >= 0)
            list.remove(last, 1);
        const QString t = AddTableAliases(pick.mainLine, checks, rules).trimmed();
        if (const qsizetype b = laterBlank(t); b >= 0) {
            const QString a = t.mid(b + 1);
            list = a + u'.' + list.replace(u',' + CrLf, u',' + CrLf + a + u'.');
        }
        list = ApplyVarNames(list, checks);
        if (f.mNoFrom == 1)
            list += QStringLiteral("&From ") + t;
        return hideWith(f, list);
    }
    return hideWith(f, value);
}

QStringList SqlCategories(const Fields &f)
{
    QStringList c;
    // Variables appear only when a variable list exists, and Oracle shows Packages where other
    // servers show Debug.
    if (!f.mVarList.isEmpty())
        c << category::Variables;
    c << category::Tables << category::Procedures << category::Parameters << category::DeclareFields
      << category::DeclareParameters << (f.mOracle ? category::Packages : category::Debug) << category::Others;
    return c;
}

QStringList HtmlCategories()
{
    return {category::Variables, category::Tags, category::References, category::Others};
}

QString PackageQuery(const QString &schema)
{
    QString sql = QStringLiteral("select OWNER||'.  ' || OBJECT_NAME,OBJECT_TYPE,STATUS from all_objects where "
                                 "OBJECT_TYPE in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')");
    // The schema is passed through SqlLiteralText before it is placed inside the quotes.
    if (!schema.isEmpty())
        sql += QStringLiteral(" AND OWNER='") + RURereza::SqlLiteralText(schema) + u'\'';
    return sql;
}

namespace {

// "p() name" and "pb() name" (a type: "t() ", "tb() ") of the object the text itself defines.
QString ownObjectLines(const QString &head)
{
    const QString upper = head.toUpper();
    struct Kind {
        const char *keyword;
        const char *mark;
        const char *bodyMark;
    };
    // BODY keywords are tried before the plain ones, so "PACKAGE BODY Sales" is not read as a
    // package named "BODY". A found name yields both its spec line and its body line, and a name
    // not followed by a blank yields nothing.
    static const Kind kinds[] = {{"PACKAGE BODY ", "p() ", "pb() "}, {"PACKAGE ", "p() ", "pb() "},
                                 {"TYPE BODY ", "t() ", "tb() "}, {"TYPE ", "t() ", "tb() "}};
    for (const Kind &k : kinds) {
        const qsizetype at = upper.indexOf(QLatin1String(k.keyword));
        if (at < 0)
            continue;
        QString rest = head.mid(at + qstrlen(k.keyword));
        rest.replace(u'\r', u' ').replace(u'\n', u' ');
        rest = rest.trimmed();
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0)
            return QString();
        const QString name = rest.left(blank);
        return QLatin1String(k.mark) + name + CrLf + QLatin1String(k.bodyMark) + name + CrLf;
    }
    return QString();
}

// The cache line of a package or type name: ".  " name CR LF, or an invalid one ".  " name "/".
qsizetype findPackage(const QString &cache, const QString &name)
{
    qsizetype at = cache.indexOf(QStringLiteral(".  ") + name + CrLf);
    if (at < 0)
        at = cache.indexOf(QStringLiteral(".  ") + name + u'/');
    return at;
}

} // namespace

void OpenSqlLists(Fields &f, const ChooserCatalogue &cat, QString &packageCache)
{
    // Found tables longer than 3 characters are sorted in front of the known ones, with the
    // leading CR LF of the old list dropped.
    if (f.mFoundTables.size() > 3) {
        f.mTables = SortByKey(f, f.mFoundTables, false) + (f.mTables.startsWith(CrLf) ? f.mTables.mid(2) : f.mTables);
        // For the first two tables, field lists are fetched and added to mTableFields. They are
        // also put at the front of mVarList as "[table.]fields" blocks, which pickVariables and
        // dropHeaders rely on. The second name is cut to 50 characters and skipped when it has 2
        // characters or fewer.
        if (f.mContext == 0 && f.mTables.size() >= 7 && cat.fieldList) {
            const QStringList ls = lines(f.mTables.mid(2));
            QString blocks;
            for (int i = 0; i < 2 && i < ls.size(); ++i) {
                const QString table = ls.at(i).left(i == 0 ? -1 : 50);
                if (i == 1 && table.size() <= 2)
                    continue;
                if (table.isEmpty())
                    continue;
                QString fields;
                if (!cat.fieldList(table, false, fields))
                    continue;
                f.mTableFields += (i == 1 && !f.mTableFields.isEmpty() ? CrLf : QString()) + fields;
                blocks += u'[' + table + QStringLiteral(".]") + fields + CrLf;
            }
            f.mVarList = blocks + f.mVarList;
        }
    }

    if (f.mOracle) {
        // The package cache is filled only when it is empty, and it is kept by the caller for
        // later calls.
        if (packageCache.isEmpty() && cat.queryToList) {
            QString rows;
            if (cat.queryToList(PackageQuery(QString()), rows))
                packageCache = rows;
        }
        const QString own = ownObjectLines(f.mText.left(190));
        if (!f.mQualUpper.isEmpty()) {
            QString name = f.mQualUpper;
            qsizetype at = findPackage(packageCache, name);
            // When the qualifier is not a package, it is looked up as a variable in mVarList, with
            // IN and OUT removed. The variable is searched for at a line start, after ';' or after
            // a blank, and its declared type names the package. With a variable "REC
            // SALES_PKG.T_REC", mMember becomes "T_REC" and SALES_PKG is looked up.
            if (at < 0) {
                QString vars = f.mVarList.toUpper();
                vars.replace(QStringLiteral(" IN "), QStringLiteral(" ")).replace(QStringLiteral(" OUT "), QStringLiteral(" "));
                const QString framed = CrLf + vars;
                qsizetype v = framed.lastIndexOf(CrLf + name + u' ');
                qsizetype start = v < 0 ? -1 : v + 2 + name.size();
                if (v < 0) {
                    v = framed.lastIndexOf(u';' + name + u' ');
                    start = v < 0 ? -1 : v + 1 + name.size();
                }
                if (v < 0) {
                    v = framed.lastIndexOf(u' ' + name + u' ');
                    start = v < 0 ? -1 : v + 1 + name.size();
                }
                if (start >= 0) {
                    qsizetype lineEnd = framed.indexOf(CrLf, start);
                    QString type = framed.mid(start, lineEnd < 0 ? -1 : lineEnd - start).left(60).trimmed();
                    if (const qsizetype dot = type.indexOf(u'.'); dot >= 0) {
                        f.mMember = type.mid(dot + 1);
                        type = type.left(dot);
                    }
                    name = type;
                    at = name.isEmpty() ? -1 : findPackage(packageCache, name);
                }
            }
            if (at >= 0) {
                // Text on the same cache line in front of the match tells a type ("t()" or "tb()")
                // from a package, and that decides which pair of lines mPackItems gets.
                const qsizetype lineStart = packageCache.lastIndexOf(CrLf, at);
                const QString front = packageCache.mid(lineStart < 0 ? 0 : lineStart + 2, at - (lineStart < 0 ? 0 : lineStart + 2));
                const bool type = front.contains(QStringLiteral("t()")) || front.contains(QStringLiteral("tb()"));
                f.mPackItems = type ? QStringLiteral("/+\\t() /-\\") + name + CrLf + QStringLiteral("/+\\tb() /-\\") + name + CrLf + CrLf
                                    : QStringLiteral("/+\\p() /-\\") + name + CrLf + QStringLiteral("/+\\pb() /-\\") + name + CrLf + CrLf;
            }
        }
        f.mPackItems += own;
    }

    if (f.mFoundProcs.size() > 3)
        f.mProcs = SortByKey(f, f.mFoundProcs, true) + (f.mProcs.startsWith(CrLf) ? f.mProcs.mid(2) : f.mProcs);
    // Trailing line breaks are dropped from both lists only after the sorted entries have been
    // merged in.
    if (f.mTables.endsWith(CrLf))
        f.mTables.chop(2);
    if (f.mProcs.endsWith(CrLf))
        f.mProcs.chop(2);
}

QString VariablesMain(const QString &varList)
{
    const qsizetype sep = varList.indexOf(QStringLiteral("-----"));
    return sep < 0 ? varList : varList.left(sep);
}

QString VariablesDetails(const QString &varList)
{
    const qsizetype sep = varList.indexOf(QStringLiteral("-----"));
    // The details start 14 characters after the start of the "-----" separator; without a
    // separator there are none.
    return sep < 0 ? QString() : varList.mid(sep + 14);
}

QString FinalResult(const Fields &f)
{
    const QString &r = f.mResult;
    // A result whose text after its leading blank starts with the typed prefix (two or more
    // characters, any case) comes back as character code 3 followed by the rest: prefix "Cus" and
    // " Customer" give code 3 and "tomer".
    if (f.mPrefix.size() >= 2 && r.startsWith(u' ') && r.mid(1).startsWith(f.mPrefix, Qt::CaseInsensitive))
        return QString(QChar(3)) + r.mid(1 + f.mPrefix.size());
    return r;
}

// Moves the item to the front and drops other copies of it, matching whole lines between CR LFs.
// Items of one character or fewer are ignored. History "a\r\nb\r\n" with item "b" gives
// "b\r\na\r\n".
QString PushHistory(const QString &history, const QString &item)
{
    if (item.size() <= 1)
        return history;
    QString h = CrLf + history;
    h.replace(CrLf + item + CrLf, CrLf);
    h = h.mid(2);
    if (!h.startsWith(item + CrLf))
        h = item + CrLf + h;
    while (h.size() > 180) {
        // Whole lines are dropped from the end, each keeping its preceding CR LF, until the text
        // fits in 180 characters or only one line is left.
        const qsizetype cut = h.lastIndexOf(CrLf, h.size() - 3);
        if (cut < 0)
            break;
        h.truncate(cut + 2);
    }
    return h;
}

// Lists each table from tables at most once. A table is listed when the text names it anywhere, in
// any case, with a separator from the first set before it and one from the second set after it. A
// name that ends the text does not count.
QString TablesNamedIn(const QString &text, const QString &tables)
{
    static const QString before = QStringLiteral("[ .(,\t\r\n");
    static const QString after = QStringLiteral("] ,(\t\r\n");
    QString out;
    for (const QString &t : lines(tables)) {
        if (t.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(t, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(t, at + 1, Qt::CaseInsensitive)) {
            if (at == 0)
                continue; // the text's first word cannot follow a separator; later ones still count
            const qsizetype end = at + t.size();
            if (before.contains(text.at(at - 1)) && end < text.size() && after.contains(text.at(end))) {
                out += t + CrLf;
                break;
            }
        }
    }
    return out;
}

QString TagDetails(const QString &templateText, const QString &tag, const QString &helpText)
{
    // The tag's last character is dropped, and names shorter than 3 characters give nothing.
    const QString item = tag.chopped(tag.isEmpty() ? 0 : 1);
    if (item.size() < 3)
        return QString();
    // Details come from the template line starting with '{' and the name: the text from the name
    // up to the next '}'. If the help text has an article marked with the name, that article is
    // added on a new line, up to the next "::" or the next mark.
    const qsizetype at = templateText.indexOf(CrLf + u'{' + item, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype close = templateText.indexOf(u'}', at + 3);
    QString details = templateText.mid(at + 3, close < 0 ? -1 : close - at - 3);
    const QString mark = QStringLiteral("/+\\") + item + QStringLiteral(">/-\\");
    const qsizetype art = helpText.indexOf(mark);
    if (art >= 0) {
        qsizetype end = helpText.indexOf(QStringLiteral("::"), art + 1);
        if (end < 0)
            end = helpText.indexOf(QStringLiteral("/+\\"), art + 1);
        details += CrLf + helpText.mid(art, end < 0 ? -1 : end - art);
    }
    return details;
}

} // namespace chooser
