#include "workbench/dialogs/MsDetText.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/Catalogue.h"

namespace msdet {

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QChar Mark(1);
} // namespace

QString LookUpItems(const QString &sMaster, const QString &sWrd)
{
    if (sWrd.isEmpty())
        return QString();
    const bool heads = sWrd == QLatin1String("::");
    QString items;
    qsizetype from = 0;
    while (from <= sMaster.size()) {
        const qsizetype hit = sMaster.indexOf(sWrd, from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        const qsizetype crlfBefore = hit == 0 ? -1 : sMaster.lastIndexOf(CrLf, hit - 1);
        const qsizetype start = crlfBefore < 0 ? 0 : crlfBefore + 2;
        qsizetype end = sMaster.indexOf(CrLf, hit);
        if (end < 0)
            end = sMaster.size();
        const QString line = sMaster.mid(start, end - start);
        if (!heads || line.indexOf(QLatin1String("::")) <= 1) {
            items += line;
            items += QString(200, QLatin1Char(' '));
            items += Mark;
            items += QString::number(start + 1);
            items += CrLf;
        }
        from = end + 1;
    }
    if (items.endsWith(CrLf))
        items.chop(2);
    return items;
}

int ItemPosition(const QString &item)
{
    const qsizetype at = item.indexOf(Mark);
    return at < 0 ? 0 : item.mid(at + 1).trimmed().toInt();
}

bool NameMatches(const QString &item, const QString &sWrd)
{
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
    for (int i = 0; i < current - 1 && i < detailLines.size(); ++i)
        pos += int(detailLines.at(i).size()) + 2;
    return pos;
}

QString CompareResult(const QString &sMaster, const QString &positions)
{
    QString out;
    for (const QString &p : positions.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const int at = p.toInt();
        if (at >= 1)
            out += vb::Trim(sMaster.mid(at + 1, 2)); // blanks only: a window code may be character 11
    }
    return out;
}

QString SelectTable(const QString &item)
{
    const QString table = RURereza::FixDots(item);
    if (table.indexOf(QLatin1Char(' '), 1) > 0 && !table.startsWith(QLatin1Char('"')) &&
        !table.startsWith(QLatin1Char('[')) && !table.startsWith(QLatin1Char('\'')))
        return QLatin1Char('"') + table + QLatin1Char('"');
    return table;
}

QString MakeSelect(const QString &masterItem, const QString &selectedFields, bool oracle,
                   const std::function<QString(const QString &proposal)> &askAlias)
{
    QString text = oracle ? QStringLiteral("Select ") : QStringLiteral("Set RowCount 20000\r\nSelect ");
    QString alias;
    QString fields = QStringLiteral("*");
    if (selectedFields.contains(CrLf)) {
        alias = askAlias ? askAlias(textutils::AbbrevName(masterItem)) : QString();
        QStringList names;
        for (const QString &line : selectedFields.split(CrLf, Qt::SkipEmptyParts)) {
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
    if (!line.left(6).toUpper().startsWith(QLatin1String("<HREF=")))
        return QString();
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    if (close < 7)
        return QString();
    QString target = line.mid(6, close - 6);
    target.replace(QStringLiteral(" +"), QStringLiteral("+")).replace(QStringLiteral("+ "), QStringLiteral("+"));
    const qsizetype path = target.indexOf(QStringLiteral("$PATH+"), 0, Qt::CaseInsensitive);
    if (path >= 0)
        target.replace(path, 6, programFolder);
    return target;
}

} // namespace msdet
