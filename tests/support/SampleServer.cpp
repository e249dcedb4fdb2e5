/*
 * Copies the build's sample database folders into new folders for tests, reads the Oracle sample's
 * SQL scripts from the source tree to cut out the texts the catalogue should hand back, and opens
 * an embedded provider on a folder. The copy functions return an empty string when a required .db
 * file is absent or any copy fails. The text extractors return an empty string when their head is
 * not found, and give CR LF line ends.
 */
#include "tests/support/SampleServer.h"

#include "sampleserver/core/EmbeddedProvider.h"
#include "tests/support/TestHome.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <atomic>

namespace testsupport {

QString sampleServerSource() { return binFolder() + QStringLiteral("/Data/SAMPLE"); }

QString freshSampleServer()
{
    const QDir source(sampleServerSource());
    const QStringList files = source.entryList({QStringLiteral("*.db")}, QDir::Files);
    // Only the .db files are copied, and Sales.db must be among them. A partly copied folder is
    // left behind when a copy fails.
    if (!files.contains(QStringLiteral("Sales.db")))
        return QString();
    const QString folder = freshFolder(QStringLiteral("SAMPLE")) + QStringLiteral("/SAMPLE");
    QDir().mkpath(folder);
    for (const QString &f : files)
        if (!QFile::copy(source.filePath(f), folder + QLatin1Char('/') + f))
            return QString();
    return folder;
}

QString freshOracleSampleServer()
{
    // Process-wide counter, so successive calls in one run get ORASAMPLE1, ORASAMPLE2 and so on,
    // each a separate Data Source.
    static std::atomic<int> copies{0};
    const QDir source(binFolder() + QStringLiteral("/Data/ORASAMPLE"));
    const QStringList files = source.entryList({QStringLiteral("*.db")}, QDir::Files);
    if (!files.contains(QStringLiteral("SALES.db")) || !files.contains(QStringLiteral("HR.db")))
        return QString();
    const QString name = QStringLiteral("ORASAMPLE%1").arg(++copies);
    const QString folder = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    // A folder with this number may remain from an earlier run, and QFile::copy does not overwrite
    // an existing file. Emptying it first lets every copy succeed.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString &f : files)
        if (!QFile::copy(source.filePath(f), folder + QLatin1Char('/') + f))
            return QString();
    // Returns the bare folder name rather than its path, because that name is what a connection
    // string uses as its Data Source.
    return name;
}

QString oracleConnectString(const QString &dataSource, const QString &owner)
{
    return QStringLiteral("Provider=MSDAORA;Data Source=%1;User ID=%2;Password=x;").arg(dataSource, owner);
}

QString oracleSampleScript(const QString &owner)
{
    QFile f(QStringLiteral(TALVO_SOURCE_DIR "/dist/tree/Data/ORASAMPLE/") + owner + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Normalising to LF lets the "\n/\n" search in oracleSampleUnit work however the checkout
    // stores line ends.
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString oracleSampleUnit(const QString &owner, const QString &head)
{
    const QString prefix = QStringLiteral("CREATE OR REPLACE ");
    const QString script = oracleSampleScript(owner);
    qsizetype from = -1;
    // The head must be followed by a space or a newline, so a name is never matched as the prefix
    // of a longer one. A space is tried first.
    for (const QChar after : {QLatin1Char(' '), QLatin1Char('\n')})
        if (from < 0)
            from = script.indexOf(prefix + head + after);
    if (from < 0)
        return QString();
    // Skips past "CREATE OR REPLACE " so the unit begins with its kind, e.g. "PACKAGE BODY
    // ORDER_PKG …". It ends before the newline that precedes "/".
    const qsizetype start = from + prefix.size();
    const qsizetype end = script.indexOf(QStringLiteral("\n/\n"), start);
    return script.mid(start, end - start).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QList<NamedText> oracleSampleTextCases()
{
    const QString sales = QStringLiteral("SALES");
    const QString hr = QStringLiteral("HR");
    const QString head = oracleSampleUnit(sales, QStringLiteral("PACKAGE ORDER_PKG"));
    const QString body = oracleSampleUnit(sales, QStringLiteral("PACKAGE BODY ORDER_PKG"));
    return {
        {QStringLiteral("pb() SALES.  ORDER_PKG"), body},
        {QStringLiteral("p() ORDER_PKG"), head},
        {QStringLiteral("ORDER_PKG"), head + body},
        {QStringLiteral("SALES.ORDER_PKG"), head + body},
        {QStringLiteral("HR.ORDER_PKG"), QString()},
        {QStringLiteral("f() HR.GET_DEPT_NAME"), oracleSampleUnit(hr, QStringLiteral("FUNCTION GET_DEPT_NAME"))},
        {QStringLiteral("tb() ADDRESS_T"), oracleSampleUnit(hr, QStringLiteral("TYPE BODY ADDRESS_T"))},
        {QStringLiteral("ORDERS_BI"), oracleSampleUnit(sales, QStringLiteral("TRIGGER ORDERS_BI"))},
    };
}

QString oracleSampleViewQuery(const QString &owner, const QString &view)
{
    const QString script = oracleSampleScript(owner);
    const QString head = QStringLiteral("CREATE OR REPLACE VIEW ") + view + QStringLiteral(" AS");
    const qsizetype from = script.indexOf(head);
    if (from < 0)
        return QString();
    const qsizetype start = from + head.size();
    // Takes the text up to the first ';' after "AS". The trim drops the line break that follows
    // "AS".
    const qsizetype end = script.indexOf(QLatin1Char(';'), start);
    return script.mid(start, end - start).trimmed().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

std::unique_ptr<ado::Provider> openEmbedded(const QString &folder, const QString &database, QString *error)
{
    auto p = makeEmbeddedProvider(folder);
    ado::ConnectionParams params;
    params.initialCatalog = database;
    const QString err = p->open(params);
    // The error is written even on success, where it is empty, so a caller's variable never keeps
    // an old message.
    if (error)
        *error = err;
    if (!err.isEmpty())
        return nullptr;
    return p;
}

} // namespace testsupport
