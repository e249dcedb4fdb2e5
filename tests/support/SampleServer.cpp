#include "tests/support/SampleServer.h"

#include "sampleserver/core/EmbeddedProvider.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString sampleServerSource() { return binFolder() + QStringLiteral("/Data/SAMPLE"); }

QString freshSampleServer()
{
    const QDir source(sampleServerSource());
    const QStringList files = source.entryList({QStringLiteral("*.db")}, QDir::Files);
    if (!files.contains(QStringLiteral("Sales.db")))
        return QString();
    const QString folder = freshFolder(QStringLiteral("SAMPLE")) + QStringLiteral("/SAMPLE");
    QDir().mkpath(folder);
    for (const QString &f : files)
        if (!QFile::copy(source.filePath(f), folder + QLatin1Char('/') + f))
            return QString();
    return folder;
}

std::unique_ptr<ado::Provider> openEmbedded(const QString &folder, const QString &database, QString *error)
{
    auto p = makeEmbeddedProvider(folder);
    ado::ConnectionParams params;
    params.initialCatalog = database;
    const QString err = p->open(params);
    if (error)
        *error = err;
    if (!err.isEmpty())
        return nullptr;
    return p;
}

} // namespace testsupport
