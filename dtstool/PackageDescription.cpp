/*
 * Builds a package's text description: connections, global variables, steps with their run chain,
 * tasks, then the kept task and step properties. A Builder gathers step rows, each task's first
 * step and the connection names while the sections are written, and the property sections read
 * them back, so they must come last. Grid sections have a character 2 title and a character 7
 * header with columns separated by character 1. full adds the package properties, connections,
 * step tables and tasks; global variables and properties always appear.
 */
#include "dtstool/PackageDescription.h"
#include "dtstool/PackageList.h"
#include "platform/dts/DtsPackage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString header(const char *titlesAndWidths)
{
    QString h = QString::fromLatin1(titlesAndWidths);
    // Commas between columns become character 1, and the line is led by character 7.
    h.replace(QLatin1Char(','), QChar(1));
    return QChar(7) + h + CRLF;
}

struct Builder {
    // The references are safe to hold here because the Builder lives only inside
    // PackageDescription, where package and locale outlive it.
    const dts::PackageData &p;
    const QLocale &locale;
    QString connectionMap = QStringLiteral("|");
    QStringList stepRows; // "Name{1}Description{1}TaskName", without line breaks
    QHash<QString, int> firstStepOfTask; // TaskName -> index of the first step row naming it
    // QHash::insert replaces, so with a repeated ID the later connection's name is the one kept.
    QHash<QString, QString> connectionNames; // ID text -> name of the first connection with it

    // The connection name for a value found as "," value "|" in the map.
    QString connectionName(const QString &value) const
    {
        if (value.contains(QLatin1Char('|')) || value.contains(QLatin1Char(',')))
            return value; // never an ID of the map
        // A value that is not a known ID comes back unchanged: "3" gives the name of connection 3,
        // while "x" stays "x".
        return connectionNames.value(value, value);
    }

    QString keptLines(const dts::Properties &props, bool isTask, const QString &taskName) const
    {
        QString out;
        for (const dts::Property &prop : props.items) {
            QString value = PropertyText(prop.Value, locale).trimmed();
            // "ConnectionID" must start at index 5 or later, so "SourceConnectionID" (index 6) is
            // mapped while a property named just "ConnectionID" is not.
            if (isTask && prop.Name.indexOf(QLatin1String("ConnectionID")) >= 5)
                value = connectionName(value);
            // True and False are dropped for all properties, "0:00:00" only for steps. A dropped
            // or one-character value, such as "0", skips the property.
            if (value == QLatin1String("True") || value == QLatin1String("False") ||
                (!isTask && value == QLatin1String("0:00:00")))
                value.clear();
            if (value.size() < 2 || value == CRLF)
                continue;
            if (prop.Name == QLatin1String("Name")) {
                // For a task, the Name line also shows the first step row that names it; steps
                // pass isTask false and get none.
                value = QChar(2) + value + QStringLiteral("/-\\/+\\");
                const auto step = isTask ? firstStepOfTask.constFind(taskName) : firstStepOfTask.constEnd();
                if (step != firstStepOfTask.constEnd()) {
                    const QStringList cells = stepRows.at(*step).split(QChar(1));
                    value += QStringLiteral("          Step:") + cells.value(0) + QStringLiteral("  ") + cells.value(1);
                }
            }
            const QString label = QStringLiteral("/+\\") + prop.Name + QStringLiteral("/-\\");
            // SQLStatement is checked before ActiveXScript, and either kind is framed by a "?^SQL"
            // or "?^VB" line and a "?^GRID" line.
            if (prop.Name.contains(QLatin1String("SQLStatement")))
                out += QStringLiteral("?^SQL") + CRLF + label + QStringLiteral(" = ") + value + CRLF +
                       QStringLiteral("?^GRID") + CRLF;
            else if (prop.Name.contains(QLatin1String("ActiveXScript")))
                out += QStringLiteral("?^VB") + CRLF + label + QStringLiteral(" = ") + value + CRLF +
                       QStringLiteral("?^GRID") + CRLF;
            else
                out += label + QStringLiteral(" = ") + value + CRLF;
        }
        return out;
    }
};


} // namespace

QString PropertyText(const QVariant &value, const QLocale &locale)
{
    // Null gives an empty string, and doubles keep 15 significant digits, so 0.1 prints "0.1".
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return DateText(value.toDateTime(), locale);
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString NullToText(const QVariant &value, const QLocale &locale)
{
    // Unlike PropertyText, null shows as "Null".
    return value.isNull() ? QStringLiteral("Null") : PropertyText(value, locale);
}

QString PackageDescription(const dts::PackageData &p, const QString &packageName, bool full, const QLocale &locale)
{
    Builder b{p, locale};
    QString bare = packageName;
    // Every ".DTS" in any case is removed, not only a trailing one.
    bare.remove(QStringLiteral(".DTS"), Qt::CaseInsensitive);
    const QString suffix = QStringLiteral(" (/+\\") + bare + QStringLiteral("/-\\)");
    const QChar c1(1), c2(2);
    QString out;

    if (full) {
        for (const char *name : {"CreationDate", "PackageID", "VersionID", "CreatorComputerName", "CreatorName",
                                 "LogServerName"})
            out += QString::fromLatin1(name) + QStringLiteral(" = ") +
                   PropertyText(p.Properties.Value(QString::fromLatin1(name)), locale) + CRLF;
        out += CRLF;
        out += c2 + QStringLiteral("Connections:/-\\/+\\") + suffix + CRLF;
        out += header("Connection Name,Description,Catalog,DataSource,UDLPath[[\x01T2000,T3500,T2000,T2000,T3000");
    }
    // The loop runs even when full is false, because the task properties below need
    // connectionNames.
    for (const dts::Connection &c : p.Connections) {
        b.connectionMap += c.Name + QLatin1Char(',') + QString::number(c.ID) + QLatin1Char('|');
        b.connectionNames.insert(QString::number(c.ID), c.Name);
        if (full)
            out += c.Name + c1 + c.Description + c1 + c.Catalog + c1 + c.DataSource + c1 + c.UDLPath + CRLF;
    }

    out += CRLF + c2 + QStringLiteral("Global Variables:/-\\/+\\") + suffix + CRLF;
    out += header("Variable Name,Variable Value[[\x01T6000,T6500");
    for (const dts::GlobalVariable &g : p.GlobalVariables)
        out += g.Name + c1 + NullToText(g.Value, locale) + CRLF;

    out += CRLF + c2 + QStringLiteral("Steps:/-\\/+\\") + suffix + CRLF;
    // The precedence pairs (step, preceding step) in list order, kept as one queue per preceding step: the chain
    // always takes the first remaining pair of the last chained step, which is the head of its queue.
    QHash<QString, QList<QString>> following;
    QHash<QString, qsizetype> taken;
    QHash<QString, QString> descriptions;
    QSet<QString> usedTasks;
    for (const dts::Step &s : p.Steps) {
        const QString name = s.Name();
        b.stepRows << name + c1 + s.Description() + c1 + s.TaskName();
        if (!descriptions.contains(name))
            descriptions.insert(name, s.Description());
        usedTasks.insert(s.TaskName());
        if (s.PrecedenceConstraints.isEmpty())
            following[QString()].append(name);
        for (const dts::PrecedenceConstraint &c : s.PrecedenceConstraints)
            following[c.StepName].append(name);
    }
    // The first step row of a task wins.
    for (qsizetype i = b.stepRows.size() - 1; i >= 0; --i)
        b.firstStepOfTask.insert(p.Steps.at(i).TaskName(), int(i));
    if (full) {
        out += header("Step Name,Step Description,TaskName[[\x01T4000,T3500,T2000");
        for (const QString &row : b.stepRows)
            out += row + CRLF;
        // next returns the head of after's queue and advances it. Each pair is taken at most once,
        // so the chain always ends.
        const auto next = [&](const QString &after, QString *step) {
            const QList<QString> list = following.value(after);
            qsizetype &head = taken[after];
            if (head >= list.size())
                return false;
            *step = list.at(head++);
            return true;
        };
        QString last;
        // Example: A has no constraint, and B and C both follow A. The chain is A then B, and
        // since nothing follows B, C is not listed.
        if (next(QString(), &last)) {
            // Chain rows put the description before the name, the reverse of the step table.
            out += CRLF + descriptions.value(last) + c1 + last + CRLF;
            while (next(last, &last))
                out += descriptions.value(last) + c1 + last + CRLF;
        }

        out += CRLF + c2 + QStringLiteral("Tasks:/-\\/+\\") + suffix + CRLF;
        out += header("Task Name,Task Description,Custom TaskID[[\x01T4000,T4000,T3000");
        for (const dts::Task &t : p.Tasks) {
            const bool used = usedTasks.contains(t.Name());
            // "*** No used." marks a task that no step names.
            out += t.Name() + c1 + t.Description() + c1 + t.CustomTaskID +
                   (used ? QString() : QStringLiteral("     *** No used.")) + CRLF;
            // Data pump tasks list each transformation's first source and first destination column
            // after an empty first cell.
            if (t.isDataPump())
                for (const dts::Transformation &x : t.Transformations)
                    out += c1 + (x.SourceColumns.isEmpty() ? QString() : x.SourceColumns.first().Name) + c1 +
                           (x.DestinationColumns.isEmpty() ? QString() : x.DestinationColumns.first().Name) + CRLF;
        }
    }

    out += CRLF + QStringLiteral("?^TEXT") + CRLF + QStringLiteral("<HREF=abc> Tasks Properties: ( ") + bare +
           QStringLiteral(" )") + CRLF;
    // Task properties are listed for every task, whatever full is, between "?^TEXT" and "?^GRID".
    for (const dts::Task &t : p.Tasks)
        out += CRLF + b.keptLines(t.Properties, true, t.Name());
    out += QStringLiteral("?^GRID") + CRLF;

    out += CRLF + QStringLiteral("<HREF=abc> Steps Properties: ( ") + bare + QStringLiteral(" )") + CRLF;
    // Only steps with a nonempty ActiveXScript property are listed, and "Step with " precedes
    // their first kept line.
    for (const dts::Step &s : p.Steps)
        if (!s.Properties.Value(QStringLiteral("ActiveXScript")).toString().isEmpty())
            out += CRLF + QStringLiteral("Step with ") + b.keptLines(s.Properties, false, QString());
    return out;
}

} // namespace brindlet
