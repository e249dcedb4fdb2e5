// The shipped scripts behind the explorer's hooks, run through the real wizard library (created by its ProgID, as
// the explorer creates it) and answered by a stand-in user: the connection chooser of "Change DataBase" and of a
// new explorer, and the runner behind the K button.
#include "workbench/tests/explorer_test_support.h"

#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "workbench/explorer/ExplorerConnect.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <deque>
#include <functional>

namespace {

using namespace explorertest;

// What the stand-in user does on one page: the values typed or chosen by control name, then a button.
struct PageAnswer {
    QMap<QString, QString> values;
    std::function<void(QWidget *)> look; // what the test reads off the page first
    QString button = QStringLiteral("cmdNext");
};

QStringList itemsOf(QWidget *page, const QString &name)
{
    QStringList items;
    if (auto *c = page->findChild<QComboBox *>(name))
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    if (auto *l = page->findChild<QListWidget *>(name))
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
    return items;
}

class ExplorerScripts : public ExplorerFixture {
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        // The test's program folder holds the shipped folders; the script library is a file beside them.
        library = ProgramFolder::path() + QStringLiteral("/LibCode.txt");
        QFile::remove(library);
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + QStringLiteral("/LibCode.txt"), library));
        ASSERT_TRUE(QFile::exists(ProgramFolder::file(QStringLiteral("\\WorkShop\\Runner.kvz"))));
        textfiles::PutFileText(explorer::RecentFilePath(), explorer::RecentLine("SAMPLE", "Sales", "MSSQL"));
        script->onForm = [this](QWidget *form) { return answerPage(form); };
    }
    void TearDown() override
    {
        ex.reset();
        delete LangObj;
        LangObj = nullptr;
        QFile::remove(library);
        QFile::remove(explorer::RecentFilePath());
        ExplorerFixture::TearDown();
    }

    int answerPage(QWidget *form)
    {
        titles << form->windowTitle();
        auto *dialog = qobject_cast<QDialog *>(form);
        if (pages.empty()) {
            if (dialog)
                dialog->reject();
            return 0;
        }
        const PageAnswer a = pages.front();
        pages.pop_front();
        if (a.look)
            a.look(form);
        for (auto it = a.values.cbegin(); it != a.values.cend(); ++it) {
            QWidget *w = form->findChild<QWidget *>(it.key());
            if (auto *c = qobject_cast<QComboBox *>(w))
                c->findText(it.value()) >= 0 ? c->setCurrentIndex(c->findText(it.value())) : c->setEditText(it.value());
            else if (auto *l = qobject_cast<QListWidget *>(w); l && !l->findItems(it.value(), Qt::MatchExactly).isEmpty())
                l->setCurrentItem(l->findItems(it.value(), Qt::MatchExactly).first());
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setText(it.value());
            else
                ADD_FAILURE() << "no control " << it.key().toStdString() << " on the page " << form->windowTitle().toStdString();
        }
        if (auto *b = form->findChild<QAbstractButton *>(a.button))
            b->click();
        else
            ADD_FAILURE() << "no button " << a.button.toStdString();
        return dialog ? dialog->result() : 0;
    }

    // A new explorer: its chooser is answered by the pages queued, then it shows (and connects).
    void newExplorer()
    {
        ex = std::make_unique<ucExplore>();
        ex->resize(forms::TwipsToPixels(13000), forms::TwipsToPixels(9000));
        ex->Start();
        ex->ConnectOnShow();
    }

    static PageAnswer pick(const QString &connection, std::function<void(QWidget *)> look = {})
    {
        return {{{QStringLiteral("KNOWNCONN"), connection}}, std::move(look)};
    }
    static PageAnswer typed(const QString &server, const QString &database)
    {
        return {{{QStringLiteral("SERVERNAME"), server}, {QStringLiteral("DBNAME"), database}}, {}};
    }

    QString library;
    std::deque<PageAnswer> pages;
    QStringList titles;
};

const QString Another = QStringLiteral("Another server or database...");

// The chooser offers the recent connections and every database of the servers under Data/, answers server,
// database and profile, and so lets the user move to another database, and correct a mistyped server in a new
// explorer window without a restart.
TEST_F(ExplorerScripts, ChooserReachesAnyServerAndDatabaseAndCorrectsAMistypedOne)
{
    QStringList offered;
    pages.push_back(pick(QStringLiteral("SAMPLE / Sales / MSSQL"),
                         [&](QWidget *page) { offered = itemsOf(page, QStringLiteral("KNOWNCONN")); }));
    newExplorer();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Connect to a database")});
    EXPECT_EQ(offered, (QStringList{"SAMPLE / Sales / MSSQL", "ORASAMPLE / HR / ORACLE", "ORASAMPLE / SALES / ORACLE",
                                    "SAMPLE / msdb / MSSQL", Another}));
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_EQ(ex->DataBase(), QStringLiteral("Sales"));

    // "Change DataBase": another database of the server, typed on the second page.
    pages.push_back(pick(Another));
    QStringList servers;
    pages.push_back(typed(QStringLiteral("SAMPLE"), QStringLiteral("master")));
    pages.back().look = [&](QWidget *page) { servers = itemsOf(page, QStringLiteral("SERVERNAME")); };
    ex->ToolButton(QStringLiteral("chgDB"))->click();
    EXPECT_EQ(servers, (QStringList{"SAMPLE", "ORASAMPLE"}));
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_EQ(ex->DataBase(), QStringLiteral("master"));
    EXPECT_EQ(CurDatabase, QStringLiteral("master"));
    EXPECT_TRUE(ex->ParentCaption().endsWith(QStringLiteral("DataBase: master")));

    // A mistyped server: the connect fails and the window closes, as it does for any failed connect.
    pages.push_back(pick(Another));
    pages.push_back(typed(QStringLiteral("SAMPLEX"), QStringLiteral("Sales")));
    ex->ToolButton(QStringLiteral("chgDB"))->click();
    EXPECT_TRUE(ex->Unloaded());
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Open connection:"))) << script->lastPrompt().toStdString();

    // A new explorer offers the mistyped server first, and the user picks the right one.
    pages.push_back(pick(QStringLiteral("SAMPLE / Sales / MSSQL"),
                         [&](QWidget *page) { offered = itemsOf(page, QStringLiteral("KNOWNCONN")); }));
    script->records.clear();
    newExplorer();
    EXPECT_EQ(offered.value(0), QStringLiteral("SAMPLEX / Sales / MSSQL"));
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_EQ(ex->Server(), QStringLiteral("SAMPLE"));
    EXPECT_EQ(ex->DataBase(), QStringLiteral("Sales"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();

    // Cancel changes nothing.
    pages.push_back({{}, {}, QStringLiteral("cmdCancel")});
    ex->ToolButton(QStringLiteral("chgDB"))->click();
    EXPECT_TRUE(ex->Connected());
    EXPECT_EQ(ex->DataBase(), QStringLiteral("Sales"));
    EXPECT_TRUE(pages.empty());
}

// The K button runs the runner: it lists the scripts of the explorer's list file and runs the one chosen on the
// explorer's context and connection.
TEST_F(ExplorerScripts, KButtonRunsTheRunnerOnTheSelectedTable)
{
    pages.push_back(pick(QStringLiteral("SAMPLE / Sales / MSSQL")));
    newExplorer();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    const int line = lineOf(ex->ucTable, QStringLiteral("Shippers"));
    ex->ucTable->SetStrPos(line);
    listclicks::ClickLine(ex->ucTable, line);
    ASSERT_EQ(ex->ucTable->getValue(), QStringLiteral("Shippers"));
    sys::ClearClipboard();

    QStringList offered;
    pages.push_back({{{QStringLiteral("SCRIPTLIST"), QStringLiteral("SELECT statement of the selected table")}},
                     [&](QWidget *page) { offered = itemsOf(page, QStringLiteral("SCRIPTLIST")); }});
    script->records.clear();
    ex->ToolButton(QStringLiteral("RunScript"))->click();
    EXPECT_EQ(offered, (QStringList{"SELECT statement of the selected table", "Procedure header comment"}));
    QStringList prompts;
    for (const auto &r : script->records)
        prompts << r.kind + QStringLiteral(": ") + r.prompt;
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("SELECT\r\n    [ShipperID],\r\n    [CompanyName],\r\n    [Phone]\r\n"
                                                  "FROM [Shippers]\r\n"));
    EXPECT_TRUE(ex->Connected()) << "the connection lent to the run came back";
    EXPECT_TRUE(pages.empty());
    sys::ClearClipboard();
}

} // namespace
