// The DTS object model stand-in: a package with its properties, connections, global variables, steps (with
// their precedence constraints), tasks and data-pump transformations, and the calls that load, save and remove
// it on a server's msdb or in storage files. Errors come back as texts ("" = success); nothing throws.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class QJsonObject;

namespace dts {

// Server calls' flag: a trusted connection (no login name).
constexpr int DTSSQLStgFlag_UseTrustedConnection = 256;

struct Property {
    QString Name;
    QVariant Value; // a null QVariant is Null
};

// An ordered collection, as the model hands it out: 1-based items, names found without regard to case.
class Properties {
public:
    int Count() const { return int(items.size()); }
    const Property &Item(int index) const { return items.at(index - 1); }
    // The value of the property of that name; a null QVariant when there is none.
    QVariant Value(const QString &name) const;
    void set(const QString &name, const QVariant &value);
    QList<Property> items;
};

struct Connection {
    int ID = 0;
    QString Name, Description, Catalog, DataSource, UDLPath, ProviderID;
};

struct GlobalVariable {
    QString Name;
    QVariant Value; // null = Null
};

struct PrecedenceConstraint {
    QString StepName;
};

struct Step {
    QList<PrecedenceConstraint> PrecedenceConstraints;
    dts::Properties Properties; // Name, Description, TaskName, ActiveXScript, ...
    QString Name() const { return Properties.Value(QStringLiteral("Name")).toString(); }
    QString Description() const { return Properties.Value(QStringLiteral("Description")).toString(); }
    QString TaskName() const { return Properties.Value(QStringLiteral("TaskName")).toString(); }
};

struct Column {
    QString Name;
};

struct Transformation {
    QString Name;
    QList<Column> SourceColumns, DestinationColumns;
};

struct Task {
    QString CustomTaskID;
    dts::Properties Properties; // Name, Description, SQLStatement, ...
    QList<Transformation> Transformations; // a data-pump task's
    QString Name() const { return Properties.Value(QStringLiteral("Name")).toString(); }
    QString Description() const { return Properties.Value(QStringLiteral("Description")).toString(); }
    bool isDataPump() const { return CustomTaskID == QLatin1String("DTSDataPumpTask"); }
};

struct PackageData {
    dts::Properties Properties; // Name, Description, CreationDate, PackageID, VersionID, CreatorName, ...
    QList<Connection> Connections;
    QList<GlobalVariable> GlobalVariables;
    QList<Step> Steps;
    QList<Task> Tasks;
};

class Package {
public:
    Package() = default;
    ~Package();
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    QString Name() const { return m_data.Properties.Value(QStringLiteral("Name")).toString(); }
    const PackageData &data() const { return m_data; }
    PackageData &data() { return m_data; }
    bool isLoaded() const { return m_loaded; }

    // Loads a version (the newest when versionId is empty) of the package named, or the one with packageId.
    QString LoadFromSQLServer(const QString &server, const QString &login, const QString &password, int flags,
                              const QString &packagePassword, const QString &packageId, const QString &versionId,
                              const QString &name);
    // The package of a storage file with that id, version or name; the first one when all are empty.
    QString LoadFromStorageFile(const QString &path, const QString &packagePassword, const QString &packageId = {},
                                const QString &versionId = {}, const QString &name = {});
    // Stores the package under a new name as a new package (new package and version identifiers).
    QString SaveToSQLServerAs(const QString &newName, const QString &server, const QString &login,
                              const QString &password, int flags, const QString &ownerPassword = {},
                              const QString &operatorPassword = {}, const QString &category = {},
                              bool reusePasswords = true);
    // Adds the package to a storage file (made when missing); the file is written whole or not at all.
    QString SaveToStorageFile(const QString &path, const QString &ownerPassword = {},
                              const QString &operatorPassword = {}, bool reusePasswords = true);
    // Removes one version (versionId given) or every version of the package.
    QString RemoveFromSQLServer(const QString &server, const QString &login, const QString &password, int flags,
                                const QString &packageId, const QString &versionId, const QString &name);
    // Releases the package's objects; the package is empty afterwards.
    void UnInitialize();

private:
    PackageData m_data;
    bool m_loaded = false;
};

// The package's document: versioned JSON, as stored in msdb's packagedata and in storage files.
QByteArray PackageDocument(const PackageData &package);
// "" and the package, or the error text for a document in another format or a damaged one.
QString ParsePackageDocument(const QByteArray &bytes, PackageData *package);

// The same document as a JSON object, as a storage file holds it.
QJsonObject packageObject(const PackageData &package);
QString packageFromObject(const QJsonObject &object, PackageData *package);

// A new identifier in the form the model shows ("{XXXXXXXX-XXXX-...}", upper case).
QString NewGuid();
// An identifier in that form, or "" when text is not one.
QString NormalGuid(const QString &text);

} // namespace dts
