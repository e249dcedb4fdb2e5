// The editor tool window and its panes without a server: choosing a pane for a text, the batch-save timer,
// where a pane's text runs, the window list, the pane's busy test, texts and files given to a pane, the F2
// save prompt and the operations panel.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/objedit/EditOperations.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/shell/RURereza.h"
#include "platform/tests/ado_fake_provider.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// A container of a given tool kind, as the shell's container answers it.
class Host : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 mLngID MEMBER kind)
public:
    explicit Host(qint16 k) : kind(k) {}
    qint16 kind;
};

void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButton button)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class ObjEditWindow : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override
    {
        objedit::SetAnalyzerStarter({});
        ResetSharedState();
    }
    modal::ScopedScript script;
};

} // namespace

TEST_F(ObjEditWindow, ShellCreatesTheEditorWindowForKinds2And6)
{
    for (int kind : {2, 6}) {
        QString error;
        std::unique_ptr<QWidget> control(toolwin::CreateToolControl(kind, &error));
        EXPECT_NE(qobject_cast<ucDBEdit *>(control.get()), nullptr) << kind << error.toStdString();
    }
}

TEST_F(ObjEditWindow, AllPanesBusyWaitsForAFurtherWindowInKind2AndOverwritesInKind6)
{
    for (qint16 kind : {qint16(2), qint16(6)}) {
        Host host(kind);
        auto *w = new ucDBEdit(&host);
        for (int k = 1; k <= 3; ++k)
            w->Pane(k)->Text(QStringLiteral("text %1").arg(k));
        w->OpenText(QStringLiteral("\x03/no/such/file.sql"));
        if (kind == 2) {
            EXPECT_EQ(PendingParam, QStringLiteral("\x03/no/such/file.sql"));
            EXPECT_TRUE(w->tmr2()->isActive());
            EXPECT_EQ(w->tmr2()->interval(), 500);
            EXPECT_EQ(w->Pane(3)->Text(), QStringLiteral("text 3\r\n"));
        } else {
            EXPECT_FALSE(w->tmr2()->isActive());
            // the file does not exist: the pane keeps its text, but the text went to pane 3's tab
            EXPECT_EQ(w->ucTab()->currentIndex(), 2);
            EXPECT_EQ(w->ucTab()->tabText(2), QStringLiteral("file.sql"));
        }
        PendingParam.clear();
    }
}

TEST_F(ObjEditWindow, BatchSaveRequestStartsAfterTwoSeconds)
{
    ucDBEdit w;
    const QString request = QStringLiteral("DBSave:\x01" "x\x01" "Item1\r\n");
    w.OpenText(request);
    EXPECT_EQ(w.sSaveCmd, request);
    EXPECT_TRUE(w.tmr()->isActive());
    EXPECT_EQ(w.tmr()->interval(), 2000);
    EXPECT_TRUE(w.Pane(1)->Text().isEmpty()); // never fetched as an object

    // the target "x" is too short: nothing saved, no report, only GetFunc with one blank
    QSignalSpy spy(w.Pane(1), &ucEdit::GetFunc);
    w.tmr_Timer();
    EXPECT_FALSE(w.tmr()->isActive());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral(" "));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(ObjEditWindow, ExecProcRunsInTheAnalyzerOrTheGridTab)
{
    struct Case {
        const char *text, *profile, *mode;
        bool analyzer;
    } cases[] = {
        {"select * from Orders", "MSSQL", "Auto", true},
        {"Select * from Orders", "MSSQL", "Auto", false},
        {"CODE{ x y", "MSSQL", "Auto", false},
        {"sp_who", "MSSQL", "Auto", false},
        {"select 1 from dual", "ORACLE", "Auto", false},
        {"select 1", "MSSQL", "Grid", false},
    };
    for (const Case &c : cases) {
        ProfileKind = QString::fromLatin1(c.profile);
        AnalyzerMode = QString::fromLatin1(c.mode);
        ucDBEdit w;
        w.Pane(2)->uDB = QStringLiteral("Sales");
        w.Pane(2)->uServer = QStringLiteral("SAMPLE");
        QStringList started;
        objedit::SetAnalyzerStarter([&](const QString &s, const QString &srv, const QString &db) {
            started << s << srv << db;
        });
        const QString text = QString::fromLatin1(c.text);
        emit w.Pane(2)->ExecProc(text);
        SCOPED_TRACE(c.text);
        if (c.analyzer) {
            EXPECT_EQ(started, (QStringList{QStringLiteral("USE Sales\r\nGO\r\n/*\r\n") + text, QStringLiteral("SAMPLE"),
                                            QStringLiteral("Sales")}));
            EXPECT_NE(w.ucTab()->currentIndex(), 3);
        } else {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(w.ucTab()->currentIndex(), 3);
            // the grid pane puts a new text above what its SQL box held
            EXPECT_EQ(w.Get_Text(4), text + QStringLiteral("\r\n\r\n"));
        }
    }
}

TEST_F(ObjEditWindow, QueryAnalyzerGetsTheSelectionFromFourCharacters)
{
    ucEdit pane;
    pane.resize(800, 500);
    pane.show();
    pane.uServer = QStringLiteral("SAMPLE");
    pane.uDB = QStringLiteral("Sales");
    QStringList scripts;
    objedit::SetAnalyzerStarter([&](const QString &s, const QString &, const QString &) { scripts << s; });
    pane.Text(QStringLiteral("select 1234 from Orders"));
    for (int chars : {3, 4}) {
        pane.txtEdit()->ClearSelection();
        pane.txtEdit()->SelStart(7);
        for (int i = 0; i < chars; ++i)
            QTest::keyClick(pane.txtEdit()->Surface(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_EQ(pane.txtEdit()->SelText().size(), chars);
        pane.RunAction(8);
    }
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts[0], QStringLiteral("USE Sales\r\nGO\r\n/*\r\n") + pane.Text());
    EXPECT_EQ(scripts[1], QStringLiteral("USE Sales\r\nGO\r\n/*\r\n1234"));
}

TEST_F(ObjEditWindow, WindowListNamesPanesAndTheCurrentOne)
{
    ucDBEdit w;
    EXPECT_EQ(w.ofText(2), QString());
    emit w.Pane(2)->SetAsCurrent();
    EXPECT_EQ(w.iCurPane, 2);
    EXPECT_EQ(w.ofText(2), QStringLiteral("::\x07\x07   <...>    \r\n"));

    w.Pane(1)->Text(QStringLiteral("CREATE PROCEDURE p\r\n(@a int)\r\nAS select '::'"));
    const QString list = w.ofText(6);
    EXPECT_EQ(list, QStringLiteral("::\x0b\x06  CREATE PROCEDURE p  (@a int)\r\nAS select ' '\r\n\r\n"
                                   "::\x0b\x07   <...>    \r\n"));
    EXPECT_EQ(w.Get_Text(1), w.Pane(1)->Text());
    EXPECT_EQ(w.Get_Text(7), QString());
}

TEST_F(ObjEditWindow, CaptionAndTabs)
{
    Host host(2);
    auto *w = new ucDBEdit(&host);
    w->SetCaption(QStringLiteral("SAMPLE"), QStringLiteral("Sales"));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("TSQL Editor  Server: SAMPLE     DataBase: Sales"));
    w->Set_Tab(1);
    EXPECT_EQ(w->ucTab()->currentIndex(), 1);
    w->Set_Tab(9);
    EXPECT_EQ(w->ucTab()->currentIndex(), 1);
    emit w->Pane(2)->SetTabName(QStringLiteral("named"));
    EXPECT_EQ(w->ucTab()->tabText(1), QStringLiteral("named"));
    w->Set_Focus();
    EXPECT_TRUE(w->Tmr1()->isActive());
    EXPECT_EQ(w->Tmr1()->interval(), 400);
}

TEST_F(ObjEditWindow, ClearButtonEmptiesThePaneAndItsFileName)
{
    ucEdit pane;
    const QString file = testsupport::writeFile(testsupport::freshFolder(QStringLiteral("clear")) + QStringLiteral("/a.sql"),
                                                "select 1");
    pane.Text(QChar(3) + file);
    pane.SetSaveEnabled(true);
    QSignalSpy spy(&pane, &ucEdit::SetTabName);
    QTest::mouseClick(pane.cmdExit(), Qt::LeftButton);
    EXPECT_TRUE(pane.Text().trimmed().isEmpty()) << pane.Text().toStdString();
    EXPECT_FALSE(pane.isBusy());
    EXPECT_TRUE(pane.SaveNameKey.isEmpty());
    EXPECT_TRUE(pane.DlgFolder.isEmpty());
    EXPECT_FALSE(pane.cmdgSave()->isEnabled());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString());
}

TEST_F(ObjEditWindow, PaneIsBusy)
{
    struct Case {
        const char *text;
        bool busy;
    } cases[] = {{"", false}, {"ab", false}, {"abc", true}, {"\r\n\r\n", true}, {"a\r\nb", true}};
    ucEdit pane;
    for (const Case &c : cases) {
        pane.Text(QString::fromLatin1(c.text));
        EXPECT_EQ(pane.isBusy(), c.busy) << c.text;
    }
}

TEST_F(ObjEditWindow, TextLoadsFilesAndShowsDocumentsAsTheirPath)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("texts"));
    const QString sql = testsupport::writeFile(dir + QStringLiteral("/proc.sql"), "select 1\r\n-- Привет 😀\r\n");
    const QString doc = testsupport::writeFile(dir + QStringLiteral("/letter.DOC"), "binary");
    const QString pic = testsupport::writeFile(dir + QStringLiteral("/photo.jpeg"), "binary");
    const QString html = testsupport::writeFile(dir + QStringLiteral("/page.htm"),
                                                "<html><body><p>Hello</p></body></html>");
    ucEdit pane;
    pane.Text(QStringLiteral("kept"));
    pane.Text(QChar(3) + dir + QStringLiteral("/missing.sql"));
    EXPECT_EQ(pane.Text(), QStringLiteral("kept\r\n"));

    pane.Text(QChar(3) + doc);
    EXPECT_EQ(pane.Text(), doc + CRLF);
    pane.Text(QChar(3) + pic);
    EXPECT_EQ(pane.Text(), pic + CRLF);
    EXPECT_TRUE(pane.TextFileName.isEmpty());

    pane.Text(QChar(3) + sql);
    EXPECT_EQ(pane.Text(), QStringLiteral("select 1\r\n-- Привет 😀\r\n"));
    EXPECT_EQ(pane.TextFileName, QStringLiteral("proc.sql"));
    EXPECT_EQ(pane.SaveNameKey, QStringLiteral("\x01proc.sql"));
    EXPECT_FALSE(pane.txtEdit()->bHtml);

    pane.Text(QChar(3) + html);
    EXPECT_TRUE(pane.txtEdit()->bHtml);
    pane.NoHtmlDetect = true;
    pane.Text(QChar(3) + sql);
    EXPECT_TRUE(pane.txtEdit()->bHtml); // the user's choice stands
}

TEST_F(ObjEditWindow, F2AsksBeforeSavingAndIgnoresTheEditorsOwnF2)
{
    ucEdit pane;
    quint32 now = 100000;
    pane.TickCount = [&] { return now; };
    pane.SetSaveEnabled(true);
    pane.txtEdit()->iF2Tick = qint32(now - 1000);
    pane.PaneKeyUp(113, 0);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    script->msgBoxAnswers.push_back(modal::vbCancel);
    pane.PaneKeyUp(113, 4);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Do you really want to save text? (DB+File)"));
    EXPECT_FALSE(pane.DbAndFile);

    now += 2000;
    script->msgBoxAnswers.push_back(modal::vbCancel);
    pane.PaneKeyUp(113, 0);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Do you really want to save text?"));

    pane.SetSaveEnabled(false);
    pane.PaneKeyUp(113, 0);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
}

TEST_F(ObjEditWindow, OperationsPanelRunsTheItemUnderTheMouse)
{
    ucEdit pane;
    pane.resize(900, 600);
    pane.show();
    const objedit::OperationItem *items = objedit::OperationItems();
    EXPECT_EQ(items[25].icon, 27);
    EXPECT_EQ(items[26].icon, 26);
    EXPECT_STREQ(items[6].tip, "Save text to File. Use ALT-F2 to save into DataBase and File at once");

    QTest::mouseClick(pane.cmbOper(), Qt::LeftButton);
    objedit::OperationsPanel *frame = pane.Frame();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_FALSE(pane.cmbOper()->isEnabled());

    const QPoint at = frame->ItemRect(18).center();
    mouse(frame, QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(frame->Highlighted(), 18);
    EXPECT_EQ(frame->lblInfo()->text(), QStringLiteral("Mark this text window as current. Use Ctrl-F9 to see effect"));

    QSignalSpy spy(&pane, &ucEdit::SetAsCurrent);
    mouse(frame, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(pane.cmbOper()->isEnabled());

    // a real click on an item: the press leaves the panel open, the release runs the item and closes it
    QTest::mouseClick(pane.cmbOper(), Qt::LeftButton);
    ASSERT_TRUE(frame->isVisible());
    QTest::mouseMove(frame, at);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(frame->isVisible());
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(pane.cmbOper()->isEnabled());
    // a click beside the panel closes it and runs nothing
    QTest::mouseClick(pane.cmbOper(), Qt::LeftButton);
    QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(pane.width() - 5, pane.height() - 5));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(spy.count(), 2);

    // the panel draws its items: the highlighted item's frame is not the background colour
    QTest::mouseClick(pane.cmbOper(), Qt::LeftButton);
    mouse(frame, QEvent::MouseMove, frame->ItemRect(1).center(), Qt::NoButton);
    const QImage img = frame->grab().toImage();
    const QRect r = frame->ItemRect(1);
    EXPECT_EQ(img.pixelColor(r.left(), r.center().y()), QColor(0, 0, 0xC0));
    EXPECT_NE(img.pixelColor(frame->ItemRect(2).left(), frame->ItemRect(2).center().y()), QColor(0, 0, 0xC0));
}

TEST_F(ObjEditWindow, OtherDatabasePromptAndAnswer)
{
    EXPECT_EQ(objedit::EditOperations::OtherPrompt(QStringLiteral("S"), QStringLiteral("D"), false),
              QStringLiteral("||Server:=S|DataBase:=D|"));
    EXPECT_EQ(objedit::EditOperations::OtherPrompt(QStringLiteral("S"), QStringLiteral("D"), true),
              QStringLiteral("||Server:=S|DataBase:=D|ProcName:=|"));
    QString s, d, n;
    // the prompt's own answer form: each box as "|" label "=" value "|"
    objedit::EditOperations::ParseOtherAnswer(QStringLiteral("|Server:=SRV||DataBase:=Db1||ProcName:=dbo.p|"), true, s,
                                              d, n);
    EXPECT_EQ(s, QStringLiteral("SRV"));
    EXPECT_EQ(d, QStringLiteral("Db1"));
    EXPECT_EQ(n, QStringLiteral("dbo.p"));

    // the parameter prompt asks for both at once; a cancelled prompt remembers nothing
    ucEdit pane;
    pane.uServer = QStringLiteral("SAMPLE");
    pane.uDB = QStringLiteral("Sales");
    QStringList labels;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmSQLPr *>(w);
        labels = {f.lbltxt[0]->text(), f.lbltxt[1]->text()};
        EXPECT_EQ(f.txt[1]->text(), QStringLiteral("Sales"));
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return 0;
    };
    pane.RunAction(7);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Server:"), QStringLiteral("DataBase:")}));
    EXPECT_EQ(pane.LastOtherServer, QString());
    EXPECT_EQ(pane.LastOtherDB, QString());

    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmSQLPr *>(w);
        f.txt[0]->setText(QStringLiteral("OTHER"));
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    pane.RunAction(7);
    EXPECT_EQ(pane.LastOtherServer, QStringLiteral("OTHER"));
    EXPECT_EQ(pane.LastOtherDB, QStringLiteral("Sales"));
    EXPECT_EQ(pane.uServer, QStringLiteral("SAMPLE"));
}

TEST_F(ObjEditWindow, GoToObjectAndPathRequests)
{
    ucEdit pane;
    QSignalSpy spy(&pane, &ucEdit::GetFunc);
    emit pane.ucCode()->Search(QStringLiteral("\x02" "dbo.Orders"));
    emit pane.ucCode()->Search(QStringLiteral("plain"));
    pane.SetVer(QStringLiteral("ORACLE"));
    emit pane.ucCode()->Search(QString(QChar(0)) + QStringLiteral("HR.EMP"));
    emit pane.txtEdit()->Search(QStringLiteral("\x02" "spGetCustomer"));
    pane.Text(QStringLiteral("/\\: C:\\dumps\\orders.sql"));
    emit pane.txtEdit()->CtrlEnter();
    QStringList got;
    for (const auto &a : spy)
        got << a.at(0).toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral("Orders"), QStringLiteral("HR.EMP"), QStringLiteral("spGetCustomer"),
                                QStringLiteral("C:\\dumps\\orders.sql")}));
}

TEST_F(ObjEditWindow, OracleNameWithoutOwnerIsTriedWithTheWindowsOwnerFirst)
{
    ASSERT_TRUE(LoadProfile(QStringLiteral("ORACLE")));
    adotest::FakeFactory fake; // every query fails: the fetch comes back empty
    ado::Connection cn;
    ASSERT_TRUE(cn.Open(QStringLiteral("Provider=MSDAORA;Data Source=ORCL")));
    ucDBEdit w;
    w.sVer = QStringLiteral("ORACLE");
    w.sDB = QStringLiteral("SCOTT");
    auto sourceQueries = [&] {
        QStringList q;
        for (const QString &c : fake.log->commands)
            if (c.contains(QStringLiteral("all_source")))
                q << c;
        return q;
    };
    w.GetPrcOra(QStringLiteral("PKG_ORDERS"), cn);
    QStringList q = sourceQueries();
    ASSERT_EQ(q.size(), 2);
    EXPECT_TRUE(q[0].contains(QStringLiteral("OWNER='SCOTT'")));
    EXPECT_FALSE(q[1].contains(QStringLiteral("OWNER=")));
    EXPECT_TRUE(q[1].contains(QStringLiteral("'PKG_ORDERS'")));

    fake.log->commands.clear();
    w.GetPrcOra(QStringLiteral("HR.PKG_ORDERS"), cn);
    q = sourceQueries();
    ASSERT_EQ(q.size(), 1);
    EXPECT_TRUE(q[0].contains(QStringLiteral("OWNER='HR'")));

    // a file request is handed through as it is
    w.GetPrcOra(QStringLiteral("\x03/q/a.sql"), cn);
    EXPECT_EQ(CatalogResult, QStringLiteral("\x03/q/a.sql"));
}

#include "objedit_window_test.moc"

// Closing an editor window, or the program, with an unsaved edit asks first: Cancel keeps everything, No drops the
// edit, Yes saves (a text that is no object goes to a file) and closes only when the save kept the text.
class ObjEditClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        main = std::make_unique<frmMDI>();
        main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
        main->show();
        main->OpenKind(2);
        container = main->ContainerOf(2);
        ASSERT_NE(container, nullptr);
        editor = qobject_cast<ucDBEdit *>(container->Control(QStringLiteral("AUTLOADED")));
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetSharedState();
    }
    // Types into a pane as the user does.
    void type(int paneNo, const QString &text)
    {
        ucEdit *pane = editor->Pane(paneNo);
        editor->ucTab()->setCurrentWidget(pane);
        QTest::keyClicks(pane->txtEdit()->Surface(), text);
        ASSERT_TRUE(pane->HasUnsavedChanges());
    }
    modal::ScopedScript script;
    std::unique_ptr<frmMDI> main;
    frmContainer *container = nullptr;
    ucDBEdit *editor = nullptr;
};

TEST_F(ObjEditClose, UntouchedWindowClosesWithoutAQuestion)
{
    editor->Pane(1)->Text(QStringLiteral("select 1 -- loaded, not typed"));
    EXPECT_TRUE(container->close());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    EXPECT_EQ(main->ContainerOf(2), nullptr);
}

TEST_F(ObjEditClose, WindowAsksAndCancelKeepsItWithTheEdit)
{
    type(2, QStringLiteral("-- note 42"));
    script->msgBoxAnswers.push_back(modal::vbCancel);
    EXPECT_FALSE(container->close());
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.back().buttons & 7, int(modal::vbYesNoCancel));
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("is changed"))) << script->lastPrompt().toStdString();
    EXPECT_EQ(main->ContainerOf(2), container);
    EXPECT_EQ(editor->ucTab()->currentWidget(), editor->Pane(2)); // the pane asked about is shown
    EXPECT_TRUE(editor->Pane(2)->Text().contains(QStringLiteral("-- note 42")));

    // the program asks the same way; Cancel keeps it running
    script->msgBoxAnswers.push_back(modal::vbCancel);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_EQ(main->ContainerOf(2), container);

    // No drops the edit and the window closes
    script->msgBoxAnswers.push_back(modal::vbNo);
    EXPECT_TRUE(container->close());
    EXPECT_EQ(main->ContainerOf(2), nullptr);
    EXPECT_EQ(script->count(QStringLiteral("File")), 0);
}

TEST_F(ObjEditClose, YesSavesAndAFailedSaveKeepsTheWindow)
{
    type(1, QStringLiteral("-- note 7"));
    // the text is no object: Yes takes it to the file save; a cancelled dialog saves nothing and the window stays
    script->msgBoxAnswers.push_back(modal::vbYes);
    script->fileAnswers.push_back(QString());
    EXPECT_FALSE(main->close());
    EXPECT_NE(main->ContainerOf(2), nullptr);
    EXPECT_TRUE(editor->Pane(1)->HasUnsavedChanges());

    const QString file = testsupport::freshFolder(QStringLiteral("close")) + QStringLiteral("/kept.sql");
    script->msgBoxAnswers.push_back(modal::vbYes);
    script->fileAnswers.push_back(file);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(main->ContainerOf(2), nullptr);
    QString written;
    GetFileText(file, written);
    EXPECT_TRUE(written.contains(QStringLiteral("-- note 7"))) << written.toStdString();
}
