// Build-time loader of the sample servers: runs scripts through the embedded server into a fresh server folder,
// then puts the finished database files in place. A failed load leaves the old files alone.
//   makesample <server folder> <script.sql>...              the T-SQL server: scripts of GO batches, in order
//   makesample --oracle <server folder> <OWNER.sql>...       the Oracle one: each script run as the owner it names
#include "sampleserver/core/EmbeddedProvider.h"
#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/oracle/OracleText.h"
#include "sampleserver/tsql/TsqlLexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool readScript(const QString &path, QString *text)
{
    QFile script(path);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makesample: cannot read %s\n", qPrintable(path));
        return false;
    }
    *text = QString::fromUtf8(script.readAll());
    return true;
}

// The batches of a T-SQL script, each run on its own, so that a failure names the line where its batch starts.
int loadTsqlScript(ado::Provider &provider, const QString &path)
{
    QString text;
    if (!readScript(path, &text))
        return 1;
    QList<embedded::Batch> batches;
    try {
        batches = embedded::splitBatches(text, embedded::lexTsql(text));
    } catch (const embedded::SqlError &e) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), e.line, qPrintable(e.message));
        return 1;
    }
    for (const auto &b : batches) {
        const ado::ExecResult r = provider.execute(text.mid(b.textBegin, b.textEnd - b.textBegin), 0);
        if (!r.error.isEmpty()) {
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), b.firstLine, qPrintable(r.error));
            return 1;
        }
    }
    return 0;
}

// The scripts in order on one server, so that the master database lists every database they make.
int loadTsql(const QString &work, const QStringList &paths)
{
    auto provider = makeEmbeddedProvider(work);
    const QString err = provider->open(ado::ConnectionParams{});
    if (!err.isEmpty()) {
        std::fprintf(stderr, "makesample: %s\n", qPrintable(err));
        return 1;
    }
    for (const QString &path : paths) {
        const int rc = loadTsqlScript(*provider, path);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// Each script's owner file is made first, so that every owner exists while any script runs; then each script
// runs as its owner, statement by statement. Lines end in LF, as an Oracle client sends them, so the stored
// PL/SQL texts read as the server's own.
int loadOracle(const QString &work, const QStringList &paths)
{
    for (const QString &path : paths) {
        QFile owner(QDir(work).filePath(QFileInfo(path).completeBaseName().toUpper() + QStringLiteral(".db")));
        if (!owner.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "makesample: cannot create %s\n", qPrintable(owner.fileName()));
            return 1;
        }
    }
    for (const QString &path : paths) {
        QString text;
        if (!readScript(path, &text))
            return 1;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        auto provider = makeOracleProvider(work);
        ado::ConnectionParams params;
        params.userId = QFileInfo(path).completeBaseName().toUpper();
        const QString err = provider->open(params);
        if (!err.isEmpty()) {
            std::fprintf(stderr, "makesample: %s: %s\n", qPrintable(params.userId), qPrintable(err));
            return 1;
        }
        qsizetype from = 0;
        for (const QString &statement : oracle::SplitStatements(text)) {
            const qsizetype at = text.indexOf(statement, from);
            if (at >= 0)
                from = at + statement.size();
            const ado::ExecResult r = provider->execute(statement, 0);
            if (!r.error.isEmpty()) {
                const int line = int(QStringView(text).left(qMax<qsizetype>(at, 0)).count(QLatin1Char('\n'))) + 1;
                std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), line, qPrintable(r.error));
                return 1;
            }
        }
        provider->close();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool oracle = !args.isEmpty() && args.first() == QLatin1String("--oracle");
    if (oracle)
        args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: makesample <server folder> <script.sql>...\n"
                             "       makesample --oracle <server folder> <OWNER.sql>...\n");
        return 2;
    }
    const QString target = QDir(args.takeFirst()).absolutePath();
    const QString work = target + QStringLiteral(".loading");
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        std::fprintf(stderr, "makesample: cannot create %s\n", qPrintable(work));
        return 1;
    }
    int rc = oracle ? loadOracle(work, args) : loadTsql(work, args);
    if (rc != 0) {
        QDir(work).removeRecursively();
        return rc;
    }
    QDir().mkpath(target);
    const QStringList files = QDir(work).entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString &f : files) {
        const QString to = QDir(target).filePath(f);
        QFile::remove(to);
        QFile::remove(to + QStringLiteral("-journal"));
        if (!QFile::rename(QDir(work).filePath(f), to)) {
            std::fprintf(stderr, "makesample: cannot move %s into %s\n", qPrintable(f), qPrintable(target));
            rc = 1;
        }
    }
    QDir(work).removeRecursively();
    return rc;
}
