// What the grid tests share: a fresh sample server behind every connection opened, the MSSQL profile loaded, the
// shell's connection on SAMPLE/Sales, scripted dialogs, and a second session to look at the data from outside.
#pragma once
#include "platform/data/Ado.h"
#include "platform/data/embedded/EmbeddedProvider.h"
#include "platform/modal/Modal.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/SampleServer.h"
#include "workbench/tests/shell_test_support.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

inline const QString SalesConn =
    QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Sales;Data Source=SAMPLE;");

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RURereza::ResetSharedState();
        folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty());
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &, QString *) { return makeEmbeddedProvider(f); });
        ASSERT_TRUE(RURereza::LoadProfile(QStringLiteral("MSSQL")));
        RURereza::ProfileKind = QStringLiteral("MSSQL");
        RURereza::CurServer = QStringLiteral("SAMPLE");
        RURereza::CurDatabase = QStringLiteral("Sales");
        RURereza::ConnectString = SalesConn;
        ASSERT_TRUE(side.Open(SalesConn)) << side.Errors().toStdString();
    }
    void TearDown() override
    {
        side.Close();
        RURereza::LangObj = nullptr;
        ado::setProviderFactory({});
        RURereza::ResetSharedState();
    }

    // A pane on SAMPLE/Sales, shown at a usable size.
    std::unique_ptr<ucGrid> makePane()
    {
        auto pane = std::make_unique<ucGrid>();
        pane->uServer = QStringLiteral("SAMPLE");
        pane->uDB = QStringLiteral("Sales");
        pane->uProfile = QStringLiteral("MSSQL");
        QString conn = SalesConn;
        pane->SetDB(conn);
        pane->resize(900, 600);
        pane->show();
        return pane;
    }

    qint64 count(const QString &table)
    {
        ado::Recordset rs = side.Execute(QStringLiteral("select count(*) from ") + table);
        return rs.State() == ado::adStateOpen ? rs.Fields(0).Value().toLongLong() : -1;
    }

    QString folder;
    ado::Connection side; // a second session, to look at the data from outside the pane
    modal::ScopedScript script;
};
