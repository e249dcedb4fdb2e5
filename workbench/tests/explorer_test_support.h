// The explorer on a fresh copy of the sample server, through the shipped MSSQL profile, with the tool windows it
// opens recorded instead of opened.
#pragma once
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/explorer/ExplorerConnect.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/SampleServer.h"
#include "workbench/tests/list_clicks.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace explorertest {

using namespace RURereza;

inline const QString SampleParams = QStringLiteral("SERVER=SAMPLE,DATABASE=Sales,PROFILE=MSSQL");

inline QStringList linesOf(const ucListBox *list)
{
    QStringList out;
    for (int i = 1; i <= list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

class ExplorerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty());
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &p, QString *error) -> std::unique_ptr<ado::Provider> {
            if (p.dataSource.compare(QLatin1String("SAMPLE"), Qt::CaseInsensitive) != 0) {
                *error = QStringLiteral("[DBNETLIB]SQL Server does not exist or access denied.");
                return nullptr;
            }
            return makeEmbeddedProvider(f);
        });
        ucExplore::setOpener([this](ucExplore::Tool tool, const QString &text) {
            static const char *names[] = {"Editor", "Grid", "Viewer", "Help", "Favr"};
            opened << QString::fromLatin1(names[int(tool)]) + QLatin1Char(':') + text;
        });
        QFile::remove(explorer::RecentFilePath());
        QFile::remove(ProgramFolder::file(QStringLiteral("\\DBProt.sav")));
    }
    void TearDown() override
    {
        ex.reset();
        ucExplore::setOpener({});
        ado::setProviderFactory({});
        ResetSharedState();
    }

    // A new explorer connected through a parameter text, sized like a roomy window.
    void connectTo(const QString &params = SampleParams)
    {
        ex = std::make_unique<ucExplore>();
        ex->resize(forms::TwipsToPixels(13000), forms::TwipsToPixels(9000));
        ex->Start();
        ex->ChangeConnection(params);
        ex->ConnectOnShow();
    }

    // A real double click on a line that stands in the list's first page.
    void doubleClickLine(ucListBox *list, int line)
    {
        list->SetStrPos(line);
        ASSERT_GE(line - list->state().iTopLine + 1, 1);
        listclicks::DoubleClickLine(list, line);
    }

    // Shows the explorer and gives a list the focus, so that the commands take their object from it.
    void focusOn(ucListBox *list)
    {
        ex->show();
        ex->activateWindow();
        QApplication::setActiveWindow(ex.get());
        list->setFocus();
        QCoreApplication::processEvents();
    }

    int lineOf(const ucListBox *list, const QString &text) const { return int(linesOf(list).indexOf(text)) + 1; }

    QString folder;
    modal::ScopedScript script;
    QStringList opened;
    std::unique_ptr<ucExplore> ex;
};

} // namespace explorertest
