/*
 * Text helpers for running and debugging an object. ChooseRunRoute picks how a run is done.
 * RunTestScript builds a test script from a declaration and a call form. BuildDebugInfo and
 * RemoveDebugInfo insert and strip INSERT blocks that lie between a start comment and a stop
 * comment. All functions work on strings only.
 */
#include "workbench/objedit/RunDebug.h"

#include "platform/text/TextFiles.h"
#include "workbench/grid/QueryPlan.h"

#include <QRegularExpression>
#include <QStringList>

namespace objedit {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kStart = QStringLiteral("-- Start Debug Info");
const QString kStop = QStringLiteral("-- Stop Debug Info");
} // namespace

RunRoute ChooseRunRoute(const QString &firstLine, const QString &selection, const QString &text,
                        const QString &callForm)
{
    // "$Path:" anywhere in the first line, in any case, is checked before every other route.
    if (firstLine.contains(QLatin1String("$Path:"), Qt::CaseInsensitive))
        return RunRoute::PicturePreview;
    if (selection.size() >= 3)
        return RunRoute::Selection;
    // The grid runner's rule: a marker inside a literal or further down the text is no wizard script.
    if (grid::IsWizardText(text))
        return RunRoute::WizardScript;
    if (callForm.size() < 7) {
        static const QRegularExpression picture(QStringLiteral("\\.(jpg|bmp|gif)\\r\\n"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Each picture line whose name ends the line loses 6 characters.
        const qsizetype removed = 6 * text.count(picture);
        // Up to 3 picture lines (18 removed) stay with the analyzer; 4 or more (24) make a picture
        // list.
        return removed < 21 ? RunRoute::Analyzer : RunRoute::PictureList;
    }
    return RunRoute::TestScript;
}

QString RunTestScript(const QString &declarationIn, const QString &callForm)
{
    // The bare "Declare " counts as no declaration.
    QString decl = declarationIn == QLatin1String("Declare ") ? QString() : declarationIn;
    decl = textfiles::NormalizeCRLF(decl);
    decl.replace(kCrLf, QStringLiteral(" "));
    // Each default is commented out and each comma starts a new line: "Declare @a int=1, @b int"
    // becomes "Declare @a int -- =1," and " @b int".
    decl.replace(QLatin1Char('='), QStringLiteral(" -- ="));
    decl.replace(QLatin1Char(','), QStringLiteral(",\r\n"));
    const qsizetype lastOpen = decl.lastIndexOf(QLatin1Char('('));
    if (lastOpen >= 0) {
        // Cut before the second ")" after the last "(": the parameter list's own closing parenthesis.
        const qsizetype first = decl.indexOf(QLatin1Char(')'), lastOpen);
        const qsizetype second = first < 0 ? -1 : decl.indexOf(QLatin1Char(')'), first + 1);
        if (second >= 0)
            decl.truncate(second);
    } else {
        // Without any "(", every ")" is removed.
        decl.remove(QLatin1Char(')'));
    }
    // A commented-out default must not take the parameter's comma into its comment.
    QStringList lines = decl.split(kCrLf);
    for (QString &line : lines) {
        const qsizetype comment = line.indexOf(QLatin1String(" -- ="));
        if (comment < 0 || !line.endsWith(QLatin1Char(',')))
            continue;
        QString head = line.left(comment);
        while (head.endsWith(QLatin1Char(' ')))
            head.chop(1);
        // "Declare @a int -- =1," becomes "Declare @a int, -- =1", so the comma stays outside the
        // comment.
        line = head + QLatin1Char(',') + line.mid(comment, line.size() - comment - 1);
    }
    decl = lines.join(kCrLf);
    QString selects;
    QString rest = callForm;
    // Each "@" in the call form gives a commented select line; "Exec sp @a,@b" gives "-- Select
    // @a=" and "-- Select @b=".
    for (qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0; at = rest.indexOf(QLatin1Char('@'))) {
        rest = rest.mid(at + 1);
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? rest : rest.left(comma);
        if (!name.isEmpty())
            selects += QStringLiteral("-- Select @") + name + QStringLiteral("=") + kCrLf;
    }
    return decl + kCrLf + kCrLf + selects + kCrLf + kCrLf + callForm;
}

QString BuildDebugInfo(const QString &listIn, const QString &objectName, int caretPos)
{
    QString list = listIn;
    list.replace(kCrLf, QStringLiteral(" "));
    list.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString from;
    // The first " FROM " in any case splits the select list from its FROM clause, which is
    // appended after the items.
    const qsizetype f = list.toUpper().indexOf(QLatin1String(" FROM "));
    if (f >= 0) {
        from = list.mid(f);
        list.truncate(f);
    }
    QString items;
    const QString joint = QStringLiteral("+' || '+");
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        // Items that start with a quote are literals and get no debug entry.
        if (item.isEmpty() || item.startsWith(QLatin1Char('"')) || item.startsWith(QLatin1Char('\'')))
            continue;
        QString label, expr;
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            label = item.left(eq).trimmed();
            expr = item.mid(eq + 1).trimmed();
        } else {
            expr = item;
        }
        // A label that does not start with "@" is replaced by the expression, so "@n = Count(*)"
        // is labelled "@n" and "Qty" is labelled "Qty".
        if (!label.startsWith(QLatin1Char('@')))
            label = expr;
        items += kCrLf + QStringLiteral("'") + label + QStringLiteral("='+IsNull(Convert(VarChar(255),") + expr
                 + QStringLiteral("),'Null')") + joint;
    }
    if (items.isEmpty())
        return QString();
    // The joint after the last item is dropped.
    items.chop(joint.size());
    // SID records the caret position passed in.
    return kCrLf + kStart + kCrLf + QStringLiteral("INSERT INTO Debug_Tbl(sName,sDescr,sInfo) SELECT '") + objectName
           + QStringLiteral("', 'SID=") + QString::number(caretPos) + QStringLiteral("',") + items + from + kCrLf
           + kStop + kCrLf;
}

QString RemoveDebugInfo(const QString &textIn)
{
    QString text = textIn;
    qsizetype from = 0;
    for (qsizetype start = text.indexOf(kStart); start >= 0; start = text.indexOf(kStart, from)) {
        // The stop mark of this block comes after its start mark; without one the removal ends.
        const qsizetype stop = text.indexOf(kStop, start + kStart.size());
        if (stop < 0)
            break;
        qsizetype begin = start;
        // When a blank line precedes the block, one CRLF is removed with it, the one
        // BuildDebugInfo puts before the start mark.
        if (begin >= 4 && QStringView(text).mid(begin - 4, 4) == QLatin1String("\r\n\r\n"))
            begin -= 2;
        const qsizetype lineEnd = text.indexOf(kCrLf, stop + kStop.size());
        // The removal runs through the CRLF that ends the stop line, or to the end of the text if
        // there is none.
        const qsizetype end = lineEnd < 0 ? text.size() : lineEnd + 2;
        text.remove(begin, end - begin);
        // The next search starts where the removed block began.
        from = begin;
    }
    return text;
}

} // namespace objedit
