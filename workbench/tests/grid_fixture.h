// What the grid tests share: a fresh sample server behind every connection opened, the MSSQL profile loaded, the
// shell's connection on SAMPLE/Sales, scripted dialogs, and a second session to look at the data from outside.
#pragma once
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/modal/Modal.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/dialogs/frmMenu.h"
#include "controls/ucListBox.h"
#include "tests/support/SampleServer.h"
#include "workbench/tests/shell_test_support.h"

#include <QMap>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

inline const QString SalesConn =
    QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Sales;Data Source=SAMPLE;");

// Answers a menu form by choosing its line pick (1-based) and records its lines in *lines; any other form goes
// to other.
inline std::function<int(QWidget *)> PickMenuLine(int pick, QStringList *lines, std::function<int(QWidget *)> other = {})
{
    return [=](QWidget *f) {
        auto *m = qobject_cast<frmMenu *>(f);
        if (!m) {
            EXPECT_TRUE(bool(other)) << "unexpected form " << f->objectName().toStdString();
            return other ? other(f) : 0;
        }
        lines->clear();
        for (int i = 1; i <= m->ucLst->ListCount(); ++i)
            lines->append(m->ucLst->List(i));
        m->ucLst->SetStrPos(pick);
        QTest::mouseClick(m->cmdOk, Qt::LeftButton);
        return 1;
    };
}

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
    std::unique_ptr<ucGrid> makePane(const QString &profile = QStringLiteral("MSSQL"))
    {
        auto pane = std::make_unique<ucGrid>();
        pane->uServer = QStringLiteral("SAMPLE");
        pane->uDB = QStringLiteral("Sales");
        pane->uProfile = profile;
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
