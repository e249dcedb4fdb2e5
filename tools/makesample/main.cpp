// Build-time loader of the sample server: runs a T-SQL script through the embedded server into a fresh
// server folder, then puts the finished database files in place. A failed load leaves the old files alone.
#include "sampleserver/core/EmbeddedProvider.h"
#include "sampleserver/tsql/TsqlLexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makesample <server folder> <script.sql>\n");
        return 2;
    }
    const QString target = QDir(args[1]).absolutePath();
    QFile script(args[2]);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makesample: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    const QString text = QString::fromUtf8(script.readAll());
    const QString work = target + QStringLiteral(".loading");
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        std::fprintf(stderr, "makesample: cannot create %s\n", qPrintable(work));
        return 1;
    }
    int rc = 0;
    {
        auto provider = makeEmbeddedProvider(work);
        const QString err = provider->open(ado::ConnectionParams{});
        if (!err.isEmpty()) {
            std::fprintf(stderr, "makesample: %s\n", qPrintable(err));
            return 1;
        }
        // Batch by batch, so that a failure names the line where its batch starts.
        QList<embedded::Token> tokens;
        QList<embedded::Batch> batches;
        try {
            tokens = embedded::lexTsql(text);
            batches = embedded::splitBatches(text, tokens);
        } catch (const embedded::SqlError &e) {
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[2]), e.line, qPrintable(e.message));
            return 1;
        }
        for (const auto &b : batches) {
            const ado::ExecResult r = provider->execute(text.mid(b.textBegin, b.textEnd - b.textBegin), 0);
            if (!r.error.isEmpty()) {
                std::fprintf(stderr, "%s:%d: %s\n", qPrintable(args[2]), b.firstLine, qPrintable(r.error));
                rc = 1;
                break;
            }
        }
        provider->close();
    }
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
