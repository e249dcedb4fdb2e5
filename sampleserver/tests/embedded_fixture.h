// The base of the embedded-server tests: one open session and short ways to run SQL on it and read the answer.
#pragma once
#include "platform/data/Provider.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>
#include <memory>

class EmbeddedSqlTest : public ::testing::Test {
protected:
    ado::ExecResult run(const QString &sql) { return run(sql, timeoutSeconds); }
    ado::ExecResult run(const QString &sql, int timeout) { return db->execute(sql, timeout); }
    ado::ExecResult ok(const QString &sql)
    {
        ado::ExecResult r = run(sql);
        EXPECT_EQ(r.error, QString()) << sql.toStdString();
        return r;
    }
    QList<QVariantList> rows(const QString &sql)
    {
        const ado::ExecResult r = ok(sql);
        if (r.sets.isEmpty()) {
            ADD_FAILURE() << "no result set: " << sql.toStdString();
            return {};
        }
        return r.sets.last().rows;
    }
    QVariant value(const QString &sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }
    QString error(const QString &sql)
    {
        const ado::ExecResult r = run(sql);
        EXPECT_FALSE(r.error.isEmpty()) << "no error for: " << sql.toStdString();
        return r.error;
    }

    std::unique_ptr<ado::Provider> db;
    int timeoutSeconds = 30;
};

// A fresh server in a folder of its own, on a new empty database Shop.
class EmbeddedShopTest : public EmbeddedSqlTest {
protected:
    void SetUp() override
    {
        folder = testsupport::freshFolder(QStringLiteral("server"));
        QString err;
        db = testsupport::openEmbedded(folder, QString(), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ok("CREATE DATABASE Shop");
        ok("USE Shop");
    }

    QString folder;
};
