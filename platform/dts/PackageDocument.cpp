// The package document: JSON with a format name and version, properties as ordered [name, value] pairs.
#include "platform/dts/DtsPackage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

namespace dts {

namespace {

// Written into every document and required on reading; packageFromObject refuses a document with
// any other value.
const QString kFormat = QStringLiteral("Brindlet.DTSPackage");
// The highest document version this code reads; packageFromObject accepts versions 1 through this
// value.
constexpr int kVersion = 1;

// Maps a property value to JSON. Null stays null, every integer type becomes a 64-bit number, and
// any other type is stored as its text. Date-times are wrapped in a {"date": ISO text} object so
// they are not read back as plain strings.
QJsonValue toJson(const QVariant &v)
{
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QDateTime:
        return QJsonObject{{QStringLiteral("date"), v.toDateTime().toString(Qt::ISODate)}};
    default:
        return v.toString();
    }
}

QVariant fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    // JSON has a single number type, so whole numbers below 9e15 in magnitude come back as
    // integers. For example, 42.0 gives int 42, 5e9 gives qint64 5000000000, and 2.5 stays a
    // double.
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == double(qint64(d)) && qAbs(d) < 9e15)
            return qint64(d) == qint64(int(d)) ? QVariant(int(d)) : QVariant(qint64(d));
        return d;
    }
    case QJsonValue::String:
        return v.toString();
    // Only the {"date": ...} wrapper written by toJson yields a date; an object whose date text
    // does not parse gives a null value.
    case QJsonValue::Object: {
        const QDateTime t = QDateTime::fromString(v.toObject().value(QStringLiteral("date")).toString(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    default:
        return QVariant();
    }
}

// Pairs in an array keep the properties' order and the spelling of their names, which the keys of
// a JSON object would not.
QJsonArray propsToJson(const Properties &p)
{
    QJsonArray a;
    for (const Property &x : p.items)
        a.append(QJsonArray{x.Name, toJson(x.Value)});
    return a;
}

Properties propsFromJson(const QJsonValue &v)
{
    Properties p;
    for (const QJsonValue &e : v.toArray()) {
        const QJsonArray pair = e.toArray();
        // Empty entries are skipped. An entry with only a name gets a null value, because the
        // missing second element reads as undefined.
        if (!pair.isEmpty())
            p.items.append({pair.at(0).toString(), fromJson(pair.at(1))});
    }
    return p;
}

QJsonArray namesToJson(const QList<Column> &cols)
{
    QJsonArray a;
    for (const Column &c : cols)
        a.append(c.Name);
    return a;
}

QList<Column> namesFromJson(const QJsonValue &v)
{
    QList<Column> cols;
    for (const QJsonValue &e : v.toArray())
        cols.append({e.toString()});
    return cols;
}

} // namespace

// A linear scan; when names are duplicated, ignoring case, the first one wins.
QVariant Properties::Value(const QString &name) const
{
    for (const Property &p : items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.Value;
    return QVariant();
}

// Replaces the value of the first case-insensitive match and keeps that property's spelling and
// position, e.g. set("name", x) updates an existing "Name". Otherwise the property is appended at
// the end.
void Properties::set(const QString &name, const QVariant &value)
{
    for (Property &p : items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
            p.Value = value;
            return;
        }
    items.append({name, value});
}

QString NewGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// QUuid gives the null identifier both for text it cannot parse and for the all-zero identifier,
// so the two all-zero spellings are let through explicitly and any other null result becomes "".
// The output is braced and upper case whatever the input's case.
QString NormalGuid(const QString &text)
{
    const QUuid id(text.trimmed());
    return id.isNull() && text.trimmed() != QLatin1String("{00000000-0000-0000-0000-000000000000}")
                   && text.trimmed() != QLatin1String("00000000-0000-0000-0000-000000000000")
               ? QString()
               : id.toString(QUuid::WithBraces).toUpper();
}

// Builds the object that PackageDocument serializes and that storage files hold; packageFromObject
// reads the same keys back.
QJsonObject packageObject(const PackageData &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormat);
    o.insert(QStringLiteral("version"), kVersion);
    o.insert(QStringLiteral("properties"), propsToJson(p.Properties));
    QJsonArray conns;
    for (const Connection &c : p.Connections)
        conns.append(QJsonObject{{QStringLiteral("ID"), c.ID},
                                 {QStringLiteral("Name"), c.Name},
                                 {QStringLiteral("Description"), c.Description},
                                 {QStringLiteral("Catalog"), c.Catalog},
                                 {QStringLiteral("DataSource"), c.DataSource},
                                 {QStringLiteral("UDLPath"), c.UDLPath},
                                 {QStringLiteral("ProviderID"), c.ProviderID}});
    o.insert(QStringLiteral("connections"), conns);
    QJsonArray globals;
    for (const GlobalVariable &g : p.GlobalVariables)
        globals.append(QJsonArray{g.Name, toJson(g.Value)});
    o.insert(QStringLiteral("globalVariables"), globals);
    QJsonArray steps;
    for (const Step &s : p.Steps) {
        QJsonArray prec;
        for (const PrecedenceConstraint &c : s.PrecedenceConstraints)
            prec.append(c.StepName);
        steps.append(QJsonObject{{QStringLiteral("properties"), propsToJson(s.Properties)},
                                 {QStringLiteral("precedence"), prec}});
    }
    o.insert(QStringLiteral("steps"), steps);
    QJsonArray tasks;
    for (const Task &t : p.Tasks) {
        QJsonObject to{{QStringLiteral("customTaskID"), t.CustomTaskID},
                       {QStringLiteral("properties"), propsToJson(t.Properties)}};
        // The transformations key is written only for tasks that have some; packageFromObject
        // reads a missing key as an empty list.
        if (!t.Transformations.isEmpty()) {
            QJsonArray tr;
            for (const Transformation &x : t.Transformations)
                tr.append(QJsonObject{{QStringLiteral("name"), x.Name},
                                      {QStringLiteral("source"), namesToJson(x.SourceColumns)},
                                      {QStringLiteral("destination"), namesToJson(x.DestinationColumns)}});
            to.insert(QStringLiteral("transformations"), tr);
        }
        tasks.append(to);
    }
    o.insert(QStringLiteral("tasks"), tasks);
    return o;
}

// Only the format and the version are checked. Missing or mistyped members elsewhere read as empty
// values instead of failing. *out is assigned only at the end, so a refused document leaves it
// unchanged.
QString packageFromObject(const QJsonObject &o, PackageData *out)
{
    if (o.value(QStringLiteral("format")).toString() != kFormat)
        return QStringLiteral("The package is stored in a format this program cannot read.");
    // Accepts versions 1 through kVersion; a missing version reads as 0 and is refused.
    if (o.value(QStringLiteral("version")).toInt() < 1 || o.value(QStringLiteral("version")).toInt() > kVersion)
        return QStringLiteral("The package is stored in a newer format version (%1) than this program reads.")
            .arg(o.value(QStringLiteral("version")).toInt());
    PackageData p;
    p.Properties = propsFromJson(o.value(QStringLiteral("properties")));
    for (const QJsonValue &v : o.value(QStringLiteral("connections")).toArray()) {
        const QJsonObject c = v.toObject();
        p.Connections.append({c.value(QStringLiteral("ID")).toInt(), c.value(QStringLiteral("Name")).toString(),
                              c.value(QStringLiteral("Description")).toString(),
                              c.value(QStringLiteral("Catalog")).toString(),
                              c.value(QStringLiteral("DataSource")).toString(),
                              c.value(QStringLiteral("UDLPath")).toString(),
                              c.value(QStringLiteral("ProviderID")).toString()});
    }
    for (const QJsonValue &v : o.value(QStringLiteral("globalVariables")).toArray())
        p.GlobalVariables.append({v.toArray().at(0).toString(), fromJson(v.toArray().at(1))});
    for (const QJsonValue &v : o.value(QStringLiteral("steps")).toArray()) {
        Step s;
        s.Properties = propsFromJson(v.toObject().value(QStringLiteral("properties")));
        for (const QJsonValue &c : v.toObject().value(QStringLiteral("precedence")).toArray())
            s.PrecedenceConstraints.append({c.toString()});
        p.Steps.append(s);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("tasks")).toArray()) {
        const QJsonObject to = v.toObject();
        Task t;
        t.CustomTaskID = to.value(QStringLiteral("customTaskID")).toString();
        t.Properties = propsFromJson(to.value(QStringLiteral("properties")));
        for (const QJsonValue &x : to.value(QStringLiteral("transformations")).toArray()) {
            const QJsonObject xo = x.toObject();
            t.Transformations.append({xo.value(QStringLiteral("name")).toString(),
                                      namesFromJson(xo.value(QStringLiteral("source"))),
                                      namesFromJson(xo.value(QStringLiteral("destination")))});
        }
        p.Tasks.append(t);
    }
    *out = std::move(p);
    return QString();
}

QByteArray PackageDocument(const PackageData &package)
{
    // Compact output keeps the stored packagedata small; storage files embed the object through
    // packageObject instead.
    return QJsonDocument(packageObject(package)).toJson(QJsonDocument::Compact);
}

QString ParsePackageDocument(const QByteArray &bytes, PackageData *package)
{
    QJsonParseError err{};
    // A JSON document starts with an ASCII character such as "{". In UTF-16 little-endian that
    // character is 7B 00, so the second byte is zero, which never happens in UTF-8; the check
    // below rests on this.
    QByteArray data = bytes;
    // A document stored through a Unicode literal arrives as UTF-16.
    if (data.size() >= 2 && data.at(1) == '\0')
        data = QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2).toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // Valid JSON that is an array or a scalar is refused too, because the document must be an
    // object.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("The package is stored in a format this program cannot read.");
    return packageFromObject(doc.object(), package);
}

} // namespace dts
