// The Nelgar window for a command line: a page named on it opens in the help pane.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"
#include "viewer/NelgarApp.h"
#include "workbench/explorer/ucNelgar.h"

#include <QMainWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts the program name first so the arguments sit where a real command line's would, and shows
// the window before returning so its panes exist when the checks run.
std::unique_ptr<QMainWindow> window(const QStringList &args)
{
    std::unique_ptr<QMainWindow> w(createNelgarWindow(QStringList{QStringLiteral("Nelgar")} + args));
    // The unique_ptr owns the window, so delete-on-close stays off to keep a close from freeing it
    // behind the pointer.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    return w;
}

TEST(PageHost, APageNamedOnTheCommandLineOpensInTheHelpPane)
{
    // The comma-separated argument carries page, server and database: the checks expect the page
    // under Wizards in the program folder and the other two in the title.
    const auto w = window({QStringLiteral("Common.nlg,SAMPLE,Sales"), QStringLiteral("/g")});
    auto *pane = w->findChild<ucNelgar *>(QStringLiteral("ucNelgar1"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->variant(), ucNelgar::Variant::Viewer);
    EXPECT_TRUE(pane->CloseOnCopy);
    EXPECT_EQ(pane->mPageFile, ProgramFolder::file(QStringLiteral("Wizards/Common.nlg")));
    EXPECT_GT(pane->lstTree->ListCount(), 1);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("  Server: SAMPLE     DataBase: Sales")));
    EXPECT_EQ(pane->ucDet->List(1), QStringLiteral(":: Common help: links and pages"));
}

TEST(PageHost, SwitchesAndAbsolutePaths)
{
    const QString page = testsupport::writeFile(testsupport::freshFolder() + QStringLiteral("/Mine.nlg"), "::First topic\r\ntext\r\n");
    const auto w = window({QStringLiteral("/$path=/srv/base"), page});
    auto *pane = w->findChild<ucNelgar *>();
    ASSERT_NE(pane, nullptr);
    // No "/g" switch is given here, and CloseOnCopy is expected off, unlike the first test.
    EXPECT_FALSE(pane->CloseOnCopy);
    EXPECT_EQ(pane->baseFolder(), QStringLiteral("/srv/base"));
    EXPECT_EQ(pane->mPageFile, page);
    // No page, or a picture for the player: the window stays empty.
    EXPECT_EQ(window({})->findChild<ucNelgar *>(), nullptr);
    // A switch alone names no page, so no help pane is expected.
    EXPECT_EQ(window({QStringLiteral("/g")})->findChild<ucNelgar *>(), nullptr);
    EXPECT_EQ(window({QStringLiteral("/p/a.jpg"), QStringLiteral("/pic")})->findChild<ucNelgar *>(), nullptr);
}

} // namespace
