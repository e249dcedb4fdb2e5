// The base of the Oracle-flavoured server tests: a server folder under Data/ with the owners SCOTT and HR, made
// afresh for each test suite, an open connection as SCOTT, and short ways to read answers.
#pragma once
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>

class OracleServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString folder = ProgramFolder::path() + QStringLiteral("/Data/OraTest");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const char *owner : {"SCOTT", "HR"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(owner) + QStringLiteral(".db"));
            f.open(QIODevice::WriteOnly);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=MSDAORA.1;Data Source=oratest;User ID=scott;Password=tiger")))
            << conn.Errors().toStdString();
    }

    // The single value of a one-row query, as text; "error: …" when it fails, "no row" when it returns none.
    QString value(const QString &sql)
    {
        ado::Recordset rs = conn.Execute(sql);
        if (!conn.Errors().isEmpty())
            return QStringLiteral("error: ") + conn.Errors();
        if (rs.EOF_())
            return QStringLiteral("no row");
        const QVariant v = rs.Fields()[0].Value();
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }

    // Every row of a query, its fields joined by "|" and the rows by ";" (NULL for a null); "error: …" on failure.
    QString rows(const QString &sql)
    {
        ado::Recordset rs = conn.Execute(sql);
        if (!conn.Errors().isEmpty())
            return QStringLiteral("error: ") + conn.Errors();
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const QVariant v = rs.Fields()[i].Value();
                fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    struct Answer {
        const char *sql;
        const char *expected;  // the rows (see rows()), or for expectRefused a part of the error
    };
    void expectRows(std::initializer_list<Answer> cases)
    {
        for (const Answer &c : cases)
            EXPECT_EQ(rows(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
    }
    void expectRefused(std::initializer_list<Answer> cases)
    {
        for (const Answer &c : cases) {
            conn.Execute(QString::fromUtf8(c.sql));
            EXPECT_TRUE(conn.Errors().contains(QString::fromUtf8(c.expected))) << c.sql << ": " << conn.Errors().toStdString();
        }
    }

    // Runs a script that must succeed.
    void ok(const QString &script)
    {
        conn.Execute(script);
        ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString() << "\n" << script.toStdString();
    }

    ado::Connection conn;
};

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
