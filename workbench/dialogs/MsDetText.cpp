/*
 * Holds the text rules of the master-detail dialog, with no window. LookUpItems builds look-up
 * items as a line, 200 blanks, Chr(1) and the line's 1-based start. ItemPosition reads that number
 * back, and DetailPosition adds to it the lengths of the detail lines shown from it. NameMatches,
 * CompareResult and LinkTarget read single items or lines. MakeSelect and LibSelect build SELECT
 * statements from a master item and the detail list's selected lines, asking for an alias through
 * a callback. LibParams, SectionText and DropFirstLine cut parts out of procedure and guide texts.
 */
#include "workbench/dialogs/MsDetText.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/Catalogue.h"

namespace msdet {

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Chr(1) separates an item's text from its position, and ItemPosition looks for the first one.
const QChar Mark(1);
} // namespace

QString LookUpItems(const QString &sMaster, const QString &sWrd)
{
    if (sWrd.isEmpty())
        return QString();
    // With the word "::", only title lines are kept: those whose first "::" is at index 0 or 1.
    const bool heads = sWrd == QLatin1String("::");
    QString items;
    qsizetype from = 0;
    while (from <= sMaster.size()) {
        const qsizetype hit = sMaster.indexOf(sWrd, from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        // lastIndexOf is not called with -1, which would search from the end of the text; a hit at
        // 0 means the line starts at 0.
        const qsizetype crlfBefore = hit == 0 ? -1 : sMaster.lastIndexOf(CrLf, hit - 1);
        const qsizetype start = crlfBefore < 0 ? 0 : crlfBefore + 2;
        qsizetype end = sMaster.indexOf(CrLf, hit);
        if (end < 0)
            end = sMaster.size();
        const QString line = sMaster.mid(start, end - start);
        if (!heads || line.indexOf(QLatin1String("::")) <= 1) {
            items += line;
            // Example: for sMaster "ab\r\n::x" and the word "::", the hit is at 4 and the CR LF
            // before it at 2. The line "::x" therefore starts at 4, and its item ends in Chr(1)
            // and "5".
            items += QString(200, QLatin1Char(' '));
            items += Mark;
            items += QString::number(start + 1);
            items += CrLf;
        }
        // The search goes on after the end of the line, so a line holding the word twice gives one
        // item. At the end of the text, from becomes size + 1 and the loop ends.
        from = end + 1;
    }
    // Only the last CR LF is chopped, so items are joined, not terminated.
    if (items.endsWith(CrLf))
        items.chop(2);
    return items;
}

int ItemPosition(const QString &item)
{
    const qsizetype at = item.indexOf(Mark);
    // A missing Chr(1), or text after it that is not a number, gives 0.
    return at < 0 ? 0 : item.mid(at + 1).trimmed().toInt();
}

bool NameMatches(const QString &item, const QString &sWrd)
{
    // "F() " is removed after upper-casing, so any case of it goes. The dot test lets a bare word
    // match an owner-qualified name: "ORDERS" matches a text of "DBO.ORDERS" by the part after its
    // first dot.
    QString text = RURereza::FixDots(item.toUpper().remove(QStringLiteral("F() ")));
    const QString word = sWrd.toUpper();
    if (text == word)
        return true;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot >= 0 && text.mid(dot + 1) == word;
}

int DetailPosition(int masterPos, const QStringList &detailLines, int current)
{
    int pos = masterPos;
    // Each earlier line adds its length plus 2 for its CR LF. masterPos 100 with the lines "ab"
    // and "cde" and current 3 gives 100 + 4 + 5 = 109; lines past the end of the list add nothing.
    for (int i = 0; i < current - 1 && i < detailLines.size(); ++i)
        pos += int(detailLines.at(i).size()) + 2;
    return pos;
}

QString CompareResult(const QString &sMaster, const QString &positions)
{
    QString out;
    for (const QString &p : positions.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Positions are 1-based starts of "::" lines. mid(at + 1, 2) takes the 0-based indexes at
        // + 1 and at + 2, the two characters after the "::". A line "::AB" starting at 5 gives
        // "AB", and entries below 1 are skipped.
        const int at = p.toInt();
        if (at >= 1)
            out += vb::Trim(sMaster.mid(at + 1, 2)); // blanks only: a window code may be character 11
    }
    return out;
}

QString SelectTable(const QString &item)
{
    const QString table = RURereza::FixDots(item);
    // The blank must come after the first character. Order Details gets double quotes, while a
    // name already in quotes or brackets stays as it is.
    if (table.indexOf(QLatin1Char(' '), 1) > 0 && !table.startsWith(QLatin1Char('"')) &&
        !table.startsWith(QLatin1Char('[')) && !table.startsWith(QLatin1Char('\'')))
        return QLatin1Char('"') + table + QLatin1Char('"');
    return table;
}

QString MakeSelect(const QString &masterItem, const QString &selectedFields, bool oracle,
                   const std::function<QString(const QString &proposal)> &askAlias)
{
    // Oracle has no RowCount line and is limited by the RowNum clause at the end instead.
    QString text = oracle ? QStringLiteral("Select ") : QStringLiteral("Set RowCount 20000\r\nSelect ");
    QString alias;
    QString fields = QStringLiteral("*");
    // Lines count as selected only when the answer holds a CR LF; otherwise the statement uses *.
    if (selectedFields.contains(CrLf)) {
        // Without askAlias there is no alias. The proposal is AbbrevName of the master item.
        alias = askAlias ? askAlias(textutils::AbbrevName(masterItem)) : QString();
        QStringList names;
        for (const QString &line : selectedFields.split(CrLf, Qt::SkipEmptyParts)) {
            // A line counts only when it has a comma after its first character, and the field name
            // is the text before the first comma. "OrderID,..." gives OrderID, or o.OrderID with
            // the alias o.
            const qsizetype comma = line.indexOf(QLatin1Char(','), 1);
            if (comma <= 0)
                continue;
            const QString name = line.left(line.indexOf(QLatin1Char(',')));
            names << (alias.isEmpty() ? name : alias + QLatin1Char('.') + name);
        }
        fields = names.join(QStringLiteral(", "));
    }
    text += fields + CrLf + QStringLiteral("From ") + SelectTable(masterItem);
    if (!alias.isEmpty())
        text += QLatin1Char(' ') + alias;
    if (oracle)
        text += QStringLiteral("\r\nWhere RowNum<1501");
    return text;
}

QString LinkTarget(const QString &line, const QString &programFolder)
{
    // The first six characters are compared in upper case, so "<href=" also opens a link.
    if (!line.left(6).toUpper().startsWith(QLatin1String("<HREF=")))
        return QString();
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    // close below 7 means the target between "<HREF=" and '>' would be empty.
    if (close < 7)
        return QString();
    QString target = line.mid(6, close - 6);
    // Example: "<HREF=$PATH+ a.txt>Go" gives "$PATH+ a.txt", which closes up to "$PATH+a.txt". The
    // six characters of "$PATH+", plus sign included, are then replaced, leaving programFolder
    // followed by "a.txt".
    target.replace(QStringLiteral(" +"), QStringLiteral("+")).replace(QStringLiteral("+ "), QStringLiteral("+"));
    const qsizetype path = target.indexOf(QStringLiteral("$PATH+"), 0, Qt::CaseInsensitive);
    if (path >= 0)
        target.replace(path, 6, programFolder);
    return target;
}

} // namespace msdet

namespace msdet {

QString LibParams(const QStringList &detailLines)
{
    QString text = QStringLiteral("Exec ");
    bool inComment = false;
    bool collecting = false;
    for (const QString &raw : detailLines) {
        // Blanks at both ends let " PROCEDURE " and " AS " be found at the start or end of a line.
        QString line = QLatin1Char(' ') + raw + QLatin1Char(' ');
        if (inComment) {
            const qsizetype end = line.indexOf(QStringLiteral("*/"));
            if (end < 0)
                continue;
            line = line.mid(end + 2);
            inComment = false;
        } else {
            const qsizetype dash = line.indexOf(QStringLiteral("--"));
            if (dash >= 0)
                line = line.left(dash);
            const qsizetype open = line.indexOf(QStringLiteral("/*"));
            if (open >= 0) {
                const qsizetype close = line.indexOf(QStringLiteral("*/"));
                if (close > open) {
                    line.remove(open, close + 2 - open);
                } else {
                    line = line.left(open);
                    inComment = true;
                }
            }
        }
        if (!collecting) {
            const qsizetype word = line.toUpper().indexOf(QStringLiteral(" PROCEDURE "));
            if (word < 0)
                continue;
            collecting = true;
            // mid(word + 10) keeps the blank that ends the 11-character " PROCEDURE ", so the text
            // from the procedure name on is collected.
            line = line.mid(word + 10);
        }
        // The line holding " AS " (any case) is taken up to it and ends the collection.
        const qsizetype as = line.indexOf(QStringLiteral(" AS "), 0, Qt::CaseInsensitive);
        text += (as >= 0 ? line.left(as) : line) + CrLf;
        if (as >= 0)
            break;
    }
    // DropFirstLine removes "Exec " together with the procedure-name line. Example: the lines
    // "CREATE PROCEDURE spX", "@a int," and "@b int AS" give " @a int, \r\n @b int\r\n". With no
    // PROCEDURE line the text has no CR LF, and "Exec " comes back.
    return DropFirstLine(text);
}

QString DropFirstLine(const QString &text)
{
    const qsizetype at = text.indexOf(CrLf);
    return at < 0 ? text : text.mid(at + 2);
}

bool IsAlias(const QString &alias)
{
    // isLetterOrNumber accepts letters and digits of any script, not only ASCII.
    if (alias.isEmpty() || alias.at(0).isDigit())
        return false;
    for (QChar c : alias)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

QString LibTable(const QString &item, bool oracle)
{
    QString table = RURereza::FixDots(item);
    // A name without a blank is returned after dot fixing alone.
    if (!table.contains(QLatin1Char(' ')))
        return table;
    if (oracle)
        return QLatin1Char('"') + table.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    // Examples: "Order Details" becomes "[Order Details]", and "a]b c" becomes "[a]]b c]". Oracle
    // doubles '"' inside double quotes instead.
    return QLatin1Char('[') + table.replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

QString LibSelect(const QString &masterItem, const QString &selectedFields, bool oracle, const QString &proposal,
                  const std::function<QString(const QString &proposal)> &askAlias)
{
    QString fields = QStringLiteral("*");
    QString alias;
    if (selectedFields.contains(CrLf)) {
        // Without askAlias there is no alias. Each rejected answer is passed back as the next
        // proposal, and an empty answer stops the asking and means no alias.
        if (askAlias) {
            // An alias is written into the statement as it is: anything but a plain name is asked again.
            for (alias = askAlias(proposal); !alias.isEmpty() && !IsAlias(alias); alias = askAlias(alias)) {
            }
        }
        const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
        QStringList names;
        for (const QString &row : selectedFields.split(CrLf, Qt::SkipEmptyParts)) {
            const qsizetype comma = row.indexOf(QLatin1Char(','));
            // Unlike in MakeSelect, any comma at index 1 or later is enough, and the name is the
            // text before it.
            if (comma >= 1)
                names << prefix + row.left(comma);
        }
        fields = names.join(QStringLiteral(", "));
    }
    const QString suffix = alias.isEmpty() ? QString() : QLatin1Char(' ') + alias;
    const QString body = QStringLiteral("Select ") + fields + CrLf + QStringLiteral("From ") + LibTable(masterItem, oracle) + suffix;
    // SQL Server starts with the RowCount line. Oracle starts with an empty line and ends in "
    // where RowNum<=1500" only when there is no alias.
    if (!oracle)
        return QStringLiteral("Set RowCount 1500") + CrLf + body;
    return CrLf + body + (alias.isEmpty() ? QStringLiteral(" where RowNum<=1500") : QString());
}

QString SectionText(const QStringList &detailLines)
{
    QString text;
    // Index 0, the section's title line, is skipped. The next "::" line ends the section; without
    // one, all remaining lines are taken.
    for (qsizetype i = 1; i < detailLines.size(); ++i) {
        if (detailLines.at(i).startsWith(QLatin1String("::")))
            break;
        text += detailLines.at(i) + CrLf;
    }
    return text;
}

} // namespace msdet
