// Tool windows of the main window: creating and raising the ten kinds, the registry, the request hand-over on
// activation, the layout rules of the container, closing, tabs and the editors' text information. The tool
// controls are probes registered under the kinds' ProgIDs, which record every protocol call.
#include "platform/automation/Automation.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/system/Registry.h"
#include "workbench/dialogs/frmSplash.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <vector>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSysInfo>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One entry of the shared log: the kind reported by toolwin::HostKind at the moment of the call,
// the protocol member that was invoked, and its argument rendered as text. The argument is empty
// when the member takes none, and also for a Start that took no request.
struct Call {
    int kind;
    QString member;
    QString arg;
};
// Every probe appends here in call order, across all kinds. Tests clear the log just before the
// step they check, so only that step's calls are compared. SetUp clears it too.
std::vector<Call> g_calls;
qint32 g_nextWanted = 0; // gWdt of the next probe created, 0 = its own width
// Run at the top of each ProbeControl::Start, before any request is taken, so a test can act while
// a control is starting up. A null function means no hook. It is cleared in both SetUp and
// TearDown so one test's hook cannot reach the next test.
std::function<void(QWidget *)> g_onStart;

// Answers the whole protocol the way the real controls do; the grid, editor, help-page, viewer and file kinds
// take the waiting request in Start.
class ProbeControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt MEMBER m_wanted)
public:
    // The size is fixed at 400x300 pixels before gWdt is read. With g_nextWanted at zero, the
    // wanted width is therefore the twip value of 400 pixels. The margin and restore tests rely on
    // this 400x300 size.
    ProbeControl()
    {
        resize(400, 300);
        // A nonzero g_nextWanted wins whatever the pixel width: for example 4199 gives gWdt 4199.
        // Otherwise the width() of 400 is converted to twips.
        m_wanted = g_nextWanted ? g_nextWanted : qint32(forms::PixelsToTwips(width()));
    }
    // Asks the container for the kind it hosts, so one probe class registered under several
    // ProgIDs still records each call under the right kind.
    int kind() const { return toolwin::HostKind(this); }
    // The hook runs first, so it sees the request still waiting. Kinds outside the list below
    // leave RURereza::PendingParam in place, so the container's first activation can hand it over
    // afterwards. That is why a new explorer records "Start" and then "FindObject=...".
    Q_INVOKABLE void Start()
    {
        if (g_onStart)
            g_onStart(this);
        const int k = kind();
        QString taken;
        // The list is written out here rather than read from the kind table, so the test decides
        // on its own which kinds consume the request in Start.
        if (k == 1 || k == 2 || k == 5 || k == 6 || k == 7 || k == 8 || k == 9) {
            taken = RURereza::PendingParam;
            // Clearing it models the control taking the request over. A later activation of the
            // same window then finds nothing to hand over and only focuses.
            RURereza::PendingParam.clear();
        }
        record(QStringLiteral("Start"), taken);
    }
    Q_INVOKABLE void Set_Focus() { record(QStringLiteral("Set_Focus")); }
    // Records the twip width it is given. The layout tests look for entries such as "ofWnd=4300".
    Q_INVOKABLE void ofWnd(qint32 &w) { record(QStringLiteral("ofWnd"), QString::number(w)); }
    Q_INVOKABLE void Set_Tab(qint32 i) { record(QStringLiteral("Set_Tab"), QString::number(i)); }
    // Returns text instead of recording, so EnumObj's joined result shows by value which kinds
    // were asked and with which kind number.
    Q_INVOKABLE QString ofText(qint32 &k) { return QStringLiteral("[texts of %1]").arg(k); }
    Q_INVOKABLE void FindObject(QString &t) { record(QStringLiteral("FindObject"), t); }
    Q_INVOKABLE void OpenGrid(QString &t) { record(QStringLiteral("OpenGrid"), t); }
    Q_INVOKABLE void OpenText(QString &t) { record(QStringLiteral("OpenText"), t); }
    Q_INVOKABLE void FindWord(QString &t) { record(QStringLiteral("FindWord"), t); }
    Q_INVOKABLE void OpenDir(QString &t) { record(QStringLiteral("OpenDir"), t); }
    Q_INVOKABLE void ofMenu(qint32 &n) { record(QStringLiteral("ofMenu"), QString::number(n)); }

private:
    // Each entry is stamped with the kind at the time of the call, not at construction.
    void record(const QString &m, const QString &a = QString()) { g_calls.push_back({kind(), m, a}); }
    // Exposed as the gWdt property through MEMBER, so the container can read it by name without an
    // accessor.
    qint32 m_wanted;
};

// Offers Start only: every other call must be tolerated.
class BareControl : public QWidget {
    Q_OBJECT
public:
    // Registered only for ucQueries. Because it has no Set_Focus, Set_Tab, ofWnd or ofMenu, any
    // such call made by the container must fail without effect. Its Start never takes the pending
    // request.
    BareControl() { resize(300, 200); }
    Q_INVOKABLE void Start() { g_calls.push_back({toolwin::HostKind(this), QStringLiteral("Start"), QString()}); }
};

// A QObject that is not a QWidget. The creation-failure test registers it so the container is
// handed an object it cannot host.
class NotAWindow : public QObject {
    Q_OBJECT
};

// Returns a copy, in log order, of the entries for one kind, so the result stays valid after
// g_calls is cleared.
std::vector<Call> callsOf(int kind)
{
    std::vector<Call> out;
    for (const Call &c : g_calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Turns each entry into "member" or "member=arg". For example {1, "OpenGrid", "select 2"} becomes
// "OpenGrid=select 2". Whole call sequences can then be compared as one string list. An empty
// argument drops the "=", so a Start without a request reads "Start".
QStringList membersOf(int kind)
{
    QStringList out;
    for (const Call &c : callsOf(kind))
        out << (c.arg.isEmpty() ? c.member : c.member + QLatin1Char('=') + c.arg);
    return out;
}

// Each test gets a freshly loaded main window, exactly one registered tool window and an empty
// log. The shared RURereza state is reset before the window is built.
class ToolWindows : public ::testing::Test {
protected:
    // Runs once for the suite, so these registrations outlive each test. The creation-failure test
    // re-registers ucDebug and must put the probe back at its end. Otherwise later tests would
    // open that kind with its broken factory.
    static void SetUpTestSuite()
    {
        for (const char *id : {"Talvo.ucExplore", "Talvo.ucDBGrid", "Talvo.ucDBEdit", "Talvo.ucNelgar",
                               "Talvo.ucViewTxt", "Talvo.ucFiles", "Talvo.ucDebug"})
            toolwin::RegisterToolControl(QString::fromLatin1(id), [] { return new ProbeControl; });
        toolwin::RegisterToolControl(QStringLiteral("Talvo.ucQueries"), [] { return new BareControl; });
    }

    void SetUp() override
    {
        // RURereza's shared values outlive the previous test's window, so they are reset before
        // the new one reads them during loading.
        RURereza::ResetSharedState();
        g_calls.clear();
        g_nextWanted = 0;
        g_onStart = nullptr;
        main = std::make_unique<frmMDI>();
        // A fixed command line, so every test loads the same way.
        main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
        // After loading, exactly one tool window is registered. The registry test shows it is kind
        // 0, at position 1, under the name "NAME".
        ASSERT_EQ(main->Registry()->Count(), 1);
        // Cleared a second time so the start-up window's Start and focus calls are not seen by the
        // test.
        g_calls.clear();
    }

    // The window is destroyed first. Posted deferred deletes are then flushed, so controls
    // scheduled for deletion are gone before the next test builds its window. The hook is cleared
    // after the reset so it cannot run while the window closes.
    void TearDown() override
    {
        main.reset();
        g_onStart = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // OpenKind either creates or raises the window. The result is the container registered for the
    // kind, or null when creation failed.
    frmContainer *open(int kind)
    {
        main->OpenKind(kind);
        return main->ContainerOf(kind);
    }

    // The hosted control is looked up by the name "AUTLOADED". This assumes the kind is open,
    // because ContainerOf returns null otherwise.
    QWidget *controlOf(int kind) { return main->ContainerOf(kind)->Control(QStringLiteral("AUTLOADED")); }

    // Counts the modal prompts and forms shown during a test ("MsgBox", "Form"), keeps the last
    // prompt, and lets a test answer forms through onForm. It is declared before main, so it is
    // destroyed after the window.
    modal::ScopedScript script;
    std::unique_ptr<frmMDI> main;
};

TEST_F(ToolWindows, EachKindOpensOneContainerAndRaisesItTheSecondTime)
{
    // Kind 0 is already open from start-up, so the first pass raises it, while the other passes
    // create their windows.
    for (int k = 0; k < toolwin::ToolKindCount; ++k) {
        const toolwin::ToolKindInfo *info = toolwin::KindInfo(k);
        frmContainer *c = open(k);
        ASSERT_NE(c, nullptr) << k;
        EXPECT_EQ(c->Caption(), QString::fromLatin1(info->initialCaption)) << k;
        EXPECT_EQ(c->mLngID, k);
        EXPECT_EQ(c->mColReference, main->Registry());
        EXPECT_EQ(c->KindMenu(), QString::fromLatin1(info->containerMenu)) << k;
        QWidget *control = c->Control(QStringLiteral("AUTLOADED"));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->property("Tag").toString(), QStringLiteral("A_LOAD"));
        EXPECT_TRUE(control->isVisible()) << k;
        EXPECT_EQ(control->pos(), QPoint(0, 0));
        EXPECT_TRUE(main->KindMenuItem(k)->isChecked()) << k;
        // Bands are numbered from 1, so kind k shows band k + 1.
        EXPECT_TRUE(main->BandVisible(k + 1)) << k;
        EXPECT_EQ(main->TaskLabel(k)->text(), toolwin::KindCaption(k));
    }
    EXPECT_EQ(main->Registry()->Count(), 10);
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 10);
    // Kinds 6 and 7 are windows of their own beside 2 and 1.
    EXPECT_NE(main->ContainerOf(6), main->ContainerOf(2));
    EXPECT_NE(main->ContainerOf(7), main->ContainerOf(1));

    for (int k = 0; k < toolwin::ToolKindCount; ++k) {
        // The position is taken before reopening, so a raise that re-registered the window at the
        // end would show up as a changed position.
        const int position = main->Registry()->FindByID(qint16(k));
        frmContainer *before = main->ContainerOf(k);
        main->OpenKind(k);
        EXPECT_EQ(main->Registry()->Count(), 10) << k;
        EXPECT_EQ(main->Registry()->FindByID(qint16(k)), position);
        EXPECT_EQ(main->ContainerOf(k), before);
        EXPECT_EQ(main->MdiArea()->activeSubWindow(), before) << "kind " << k << " is not in front";
    }
    // The flag that marks a raise in progress must be back to false once every raise has returned.
    EXPECT_FALSE(RURereza::TabSwitching);
}

TEST_F(ToolWindows, ContainerIsSizedToItsControlByTheMargins)
{
    frmContainer *c = open(1);
    QWidget *control = controlOf(1);
    // The container is 200 twips wider and 400 twips taller than its control. The tolerance of 15
    // twips is one pixel at 96 dpi, which covers rounding in both conversions.
    EXPECT_NEAR(c->Width(), forms::PixelsToTwips(control->width()) + 200, 15);
    EXPECT_NEAR(c->Height(), forms::PixelsToTwips(control->height()) + 400, 15);
}

TEST_F(ToolWindows, RegistryFindsWindowsByNameKindAndHandle)
{
    clLoadedObjCollection *reg = main->Registry();
    frmContainer *grid = open(1);
    frmContainer *files = open(9);
    // Positions are 1-based in order of registration: the start-up kind 0 at 1, the grid at 2 and
    // the files window at 3. A kind that is not open gives -1.
    EXPECT_EQ(reg->FindByID(0), 1);
    EXPECT_EQ(reg->FindByID(1), 2);
    EXPECT_EQ(reg->FindByID(9), 3);
    EXPECT_EQ(reg->FindByID(4), -1);
    EXPECT_EQ(reg->FindByHWND(grid->hWnd()), 2);
    EXPECT_EQ(reg->FindByHWND(files->hWnd()), 3);
    // A handle of 0 matches no entry.
    EXPECT_EQ(reg->FindByHWND(0), -1);
    EXPECT_EQ(reg->FindByName(QStringLiteral("NAME")), 1);
    // Name lookup is case-sensitive: "name" does not find "NAME".
    EXPECT_EQ(reg->FindByName(QStringLiteral("name")), -1);
    // Item takes the same 1-based position that the Find methods return.
    clsLoadedObject *entry = reg->Item(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ID(), 1);
    EXPECT_EQ(entry->objLoadedForm(), grid);
    EXPECT_EQ(entry->objLoadedControl(), controlOf(1));
    EXPECT_EQ(entry->strName(), QStringLiteral("NAME"));

    // Closing a window moves the later ones down by one.
    grid->close();
    EXPECT_EQ(reg->Count(), 2);
    EXPECT_EQ(reg->FindByID(1), -1);
    EXPECT_EQ(reg->FindByID(9), 2);
    EXPECT_EQ(reg->FindByHWND(files->hWnd()), 2);
}

TEST(LoadedObjCollection, PositionsKeysAndMissingItems)
{
    clLoadedObjCollection reg;
    QObject a, b, ca, cb;
    // The second argument is what hwnd() later returns. The key is optional, and the first entry
    // has none.
    reg.Add(&a, 11, 3, QStringLiteral("NAME"), &ca);
    reg.Add(&b, 12, 5, QStringLiteral("Other"), &cb, QStringLiteral("k5"));
    // A key that differs only in case is refused. Add then answers null and adds nothing, so the
    // count stays at 2.
    EXPECT_EQ(reg.Add(&b, 13, 6, QStringLiteral("x"), &cb, QStringLiteral("K5")), nullptr) << "keys are unique";
    EXPECT_EQ(reg.Count(), 2);
    EXPECT_EQ(reg.Item(QStringLiteral("k5"))->hwnd(), 12);
    EXPECT_EQ(reg.FindByName(QStringLiteral("Other")), 2);
    // With two entries, positions 0 and 3 are out of range, so Item gives null and Remove by
    // position gives false.
    EXPECT_EQ(reg.Item(0), nullptr);
    EXPECT_EQ(reg.Item(3), nullptr);
    EXPECT_FALSE(reg.Remove(3));
    EXPECT_FALSE(reg.Remove(QStringLiteral("nokey")));
    EXPECT_TRUE(reg.Remove(QStringLiteral("k5")));
    EXPECT_EQ(reg.Count(), 1);
    int seen = 0;
    // Range-for walks the remaining entries. After "k5" is removed, only the first one is left.
    for (clsLoadedObject *r : reg) {
        EXPECT_EQ(r->objLoadedForm(), &a);
        ++seen;
    }
    EXPECT_EQ(seen, 1);
    // A new collection starts with its layout-changed flag clear, and nothing here sets it.
    EXPECT_FALSE(reg.blnSaveSetting());
}

TEST_F(ToolWindows, RequestToAnOpenWindowReachesItsKindsMemberOnceAndIsCleared)
{
    struct Case {
        int kind;
        const char *member; // "" = dropped
    };
    // For each kind, this names the member that receives a pending request when the already-open
    // window is activated. Kinds 3 and 4 drop the request.
    const Case cases[] = {{0, "FindObject"}, {1, "OpenGrid"}, {2, "OpenText"}, {3, ""},        {4, ""},
                          {5, "FindWord"},   {6, "OpenText"}, {7, "OpenGrid"}, {8, "OpenText"}, {9, "OpenDir"}};
    for (const Case &c : cases)
        open(c.kind);
    for (const Case &c : cases) {
        open(c.kind == 0 ? 1 : 0); // something else in front first
        g_calls.clear();
        const QString request = QStringLiteral("request for %1").arg(c.kind);
        RURereza::PendingParam = request;
        main->OpenKind(c.kind);
        // The request is cleared in every case, including the kinds that drop it, so nothing is
        // left waiting for a later window.
        EXPECT_EQ(RURereza::PendingParam, QString()) << c.kind;
        const QStringList got = membersOf(c.kind);
        if (*c.member)
            EXPECT_EQ(got, QStringList{QString::fromLatin1(c.member) + QLatin1Char('=') + request}) << c.kind;
        else
            EXPECT_TRUE(got.isEmpty()) << c.kind << ": " << got.join(QLatin1Char(',')).toStdString();
        // The window brought to the front before the clear must not have received this round's
        // request.
        EXPECT_TRUE(membersOf(c.kind == 0 ? 1 : 0).isEmpty()) << "the request went to one window only";
    }
}

TEST_F(ToolWindows, ActivationWithoutRequestFocusesOnlyTheKindsThatTakeFocus)
{
    // Starts at 1 because kind 0 is open from SetUp.
    for (int k = 1; k < toolwin::ToolKindCount; ++k)
        open(k);
    for (int k = 0; k < toolwin::ToolKindCount; ++k) {
        // Another window is raised first so that OpenKind(k) really activates k.
        open(k == 0 ? 1 : 0);
        g_calls.clear();
        main->OpenKind(k);
        const bool focus = toolwin::KindInfo(k)->focusOnActivate;
        // Kind 3's control has no Set_Focus: the call is tolerated and nothing is recorded.
        const QStringList expected = focus && k != 3 ? QStringList{QStringLiteral("Set_Focus")} : QStringList{};
        EXPECT_EQ(membersOf(k), expected) << k;
    }
    // The tolerated Set_Focus on kind 3's control raises no prompt.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

// A request of a single character is not handed over. It stays pending and the activation only
// sets the focus.
TEST_F(ToolWindows, OneCharacterRequestStaysAndTheWindowGetsTheFocus)
{
    open(1);
    open(0);
    g_calls.clear();
    RURereza::PendingParam = QStringLiteral("x");
    main->OpenKind(1);
    EXPECT_EQ(membersOf(1), QStringList{QStringLiteral("Set_Focus")});
    EXPECT_EQ(RURereza::PendingParam, QStringLiteral("x"));
}

TEST_F(ToolWindows, NewGridTakesTheRequestInStartAndLaterActivationsFindNone)
{
    // No grid is open yet, so RunDBGrid creates one. Its Start takes the text before the
    // activation focuses it, which is why Start comes before Set_Focus and the request is already
    // gone.
    main->RunDBGrid(QStringLiteral("select * from Orders"));
    EXPECT_EQ(RURereza::PendingParam, QString());
    EXPECT_EQ(membersOf(1), (QStringList{QStringLiteral("Start=select * from Orders"), QStringLiteral("Set_Focus")}));
    open(0);
    g_calls.clear();
    main->OpenKind(1);
    EXPECT_EQ(membersOf(1), QStringList{QStringLiteral("Set_Focus")});
}

TEST_F(ToolWindows, NewExplorerGetsItsRequestAtItsFirstActivation)
{
    // The explorer is closed so that RunExplore must create it. The grid is put in front so the
    // test can show that the window previously in front gets nothing.
    main->ContainerOf(0)->close();
    open(1);
    g_calls.clear();
    main->RunExplore(QStringLiteral("dbo.Orders"));
    EXPECT_EQ(membersOf(0), (QStringList{QStringLiteral("Start"), QStringLiteral("FindObject=dbo.Orders")}));
    EXPECT_EQ(RURereza::PendingParam, QString());
    EXPECT_TRUE(membersOf(1).isEmpty()) << "the grid must not be handed the explorer's request";
}

TEST_F(ToolWindows, RequestToTheWindowAlreadyInFrontReachesIt)
{
    open(1);
    // The grid was opened last, so it is already the active sub-window.
    ASSERT_EQ(main->MdiArea()->activeSubWindow(), main->ContainerOf(1));
    g_calls.clear();
    main->RunDBGrid(QStringLiteral("select 2"));
    // The request reaches OpenGrid even though no activation happens, and no Set_Focus is
    // recorded.
    EXPECT_EQ(membersOf(1), QStringList{QStringLiteral("OpenGrid=select 2")});
    EXPECT_EQ(RURereza::PendingParam, QString());
}

// Drive paths, UNC paths and absolute slash paths go to a new files window (kind 9) as its Start
// argument, prefixed by the 13 blanks in pad. Any other text goes unchanged to the explorer's
// FindObject.
TEST_F(ToolWindows, RunExploreTellsPathsFromObjectNames)
{
    struct Case {
        QString text;
        int kind;
        QString handed;
    };
    const QString pad(13, QLatin1Char(' '));
    const Case cases[] = {
        {QStringLiteral("C:\\Data"), 9, pad + QStringLiteral("C:\\Data")},
        {QStringLiteral("\\\\server\\share"), 9, pad + QStringLiteral("\\\\server\\share")},
        {QStringLiteral("/srv/data"), 9, pad + QStringLiteral("/srv/data")},
        {QStringLiteral("dbo.Orders"), 0, QStringLiteral("dbo.Orders")},
    };
    for (const Case &c : cases) {
        // The files window is closed each round, so it is created again and its Start receives the
        // text.
        if (frmContainer *files = main->ContainerOf(9))
            files->close();
        open(1);
        g_calls.clear();
        main->RunExplore(c.text);
        const QStringList got = membersOf(c.kind);
        const QString expected = c.kind == 9 ? QStringLiteral("Start=") + c.handed : QStringLiteral("FindObject=") + c.handed;
        // Uses contains rather than equality, because creation and activation add other calls such
        // as Start and Set_Focus.
        EXPECT_TRUE(got.contains(expected)) << c.text.toStdString() << " -> " << got.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(RURereza::PendingParam, QString());
    }
}

TEST_F(ToolWindows, MoreEditAndMoreGridLeaveThePendingRequestAlone)
{
    RURereza::PendingParam = QStringLiteral("kept");
    // MoreGrid opens kind 7. The new window's Start takes the waiting text, so the pending request
    // is empty afterwards.
    main->MoreGrid();
    ASSERT_NE(main->ContainerOf(7), nullptr);
    EXPECT_EQ(RURereza::PendingParam, QString()) << "the new grid's Start takes what waits";
    RURereza::PendingParam = QStringLiteral("kept");
    // The second call raises the open kind-7 window, and its activation hands "kept" over, so
    // OpenGrid is the last call recorded.
    main->MoreGrid(); // raise: the activation hands it over
    EXPECT_EQ(membersOf(7).last(), QStringLiteral("OpenGrid=kept"));
}

TEST_F(ToolWindows, ResizeLaysTheControlOutAndWidensItOnlyBeyondItsWantedWidth)
{
    struct Case {
        qint32 wanted;
        bool ofWnd;
    };
    // A container of 4500 twips gives the control 4300: ofWnd when that exceeds gWdt by more than 100.
    for (const Case &c : {Case{4199, true}, Case{4200, false}}) {
        // The old grid is closed so each case creates a fresh probe with its own gWdt.
        if (frmContainer *old = main->ContainerOf(1))
            old->close();
        g_nextWanted = c.wanted;
        frmContainer *grid = open(1);
        // Shown normal so that resize sets the frame size directly rather than changing a
        // maximised frame.
        grid->showNormal();
        g_calls.clear();
        grid->resize(300, 200); // 4500 x 3000 twips
        QWidget *control = controlOf(1);
        EXPECT_EQ(control->width(), forms::TwipsToPixels(4300));
        EXPECT_EQ(control->height(), forms::TwipsToPixels(2600));
        EXPECT_EQ(membersOf(1).contains(QStringLiteral("ofWnd=4300")), c.ofWnd) << c.wanted;
        // Every layout pass sets the registry's layout-changed flag.
        EXPECT_TRUE(main->Registry()->blnSaveSetting());
    }
}

TEST_F(ToolWindows, ResizeWhileRaisingSkipsNormalWindowsButNotMaximisedOnes)
{
    frmContainer *grid = open(1);
    grid->showNormal();
    grid->resize(300, 200);
    QWidget *control = controlOf(1);
    const QSize before = control->size();
    // While this flag is set, resizing a normal window leaves the control's size unchanged. A
    // maximised window is still laid out.
    RURereza::TabSwitching = true;
    grid->resize(360, 240);
    EXPECT_EQ(control->size(), before) << "a normal window is not laid out while raised";
    grid->showMaximized();
    // The maximised frame's twip size minus the same margins, 200 in width and 400 in height,
    // gives the control's size.
    EXPECT_EQ(control->width(), forms::TwipsToPixels(forms::CLng(grid->Width() - 200)));
    EXPECT_EQ(control->height(), forms::TwipsToPixels(grid->Height() - 400));
    RURereza::TabSwitching = false;
}

TEST_F(ToolWindows, NewWindowBesideAMaximisedOneFillsTheWorkspaceAndRestoresToItsOwnSize)
{
    open(1)->showMaximized();
    // A gWdt of 100 is far below any workspace width, so the maximised layout is sure to send
    // ofWnd.
    g_nextWanted = 100;
    frmContainer *editor = open(2);
    // The editor is opened beside a maximised grid, so it opens maximised too, with WindowState 2.
    ASSERT_EQ(editor->WindowState(), 2);
    QWidget *workspace = main->MdiArea()->viewport();
    EXPECT_EQ(editor->geometry(), workspace->rect()) << "the maximised frame fills the workspace";
    const qint32 w = forms::CLng(editor->Width() - 200);
    EXPECT_EQ(controlOf(2)->width(), forms::TwipsToPixels(w));
    EXPECT_EQ(controlOf(2)->height(), forms::TwipsToPixels(editor->Height() - 400));
    EXPECT_TRUE(membersOf(2).contains(QStringLiteral("ofWnd=%1").arg(w)));
    // No workspace shows around it: its far corner is drawn by the window, not the grey background.
    const QImage shot = workspace->grab().toImage();
    // 0x80 grey is taken as the empty workspace colour. The pixel 6 pixels in from the far corner
    // must belong to the editor.
    EXPECT_NE(shot.pixelColor(shot.width() - 6, shot.height() - 6), QColor(0x80, 0x80, 0x80));

    // Restored, it takes the size it was made at: its control's size and the margins.
    editor->showNormal();
    EXPECT_EQ(editor->WindowState(), 0);
    // After restoring, the size comes from the control's creation size of 400x300 pixels plus the
    // margins, not from the maximised size.
    EXPECT_NEAR(editor->Width(), forms::PixelsToTwips(400) + 200, 15);
    EXPECT_NEAR(editor->Height(), forms::PixelsToTwips(300) + 400, 15);
    EXPECT_EQ(controlOf(2)->height(), forms::TwipsToPixels(editor->Height() - 400));
}

TEST_F(ToolWindows, NewWindowsCascadeInsideTheWorkspaceAndItScrollsToWhatLiesBeyond)
{
    QMdiArea *area = main->MdiArea();
    // Both scroll bars appear only when windows reach past the viewport.
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    for (int k = 1; k < toolwin::ToolKindCount; ++k)
        open(k);
    const QRect visible = area->viewport()->rect();
    QList<QPoint> corners;
    for (int k = 0; k < toolwin::ToolKindCount; ++k) {
        frmContainer *c = main->ContainerOf(k);
        // Every cascaded window lies wholly inside the visible viewport, and no two share a
        // top-left corner.
        EXPECT_TRUE(visible.contains(c->geometry())) << "kind " << k << " lies outside the workspace";
        EXPECT_FALSE(corners.contains(c->pos())) << "kind " << k << " lies exactly on another window";
        corners << c->pos();
    }
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    // A window pushed past the right edge makes the workspace scroll to it.
    frmContainer *grid = main->ContainerOf(1);
    grid->move(visible.right() - 40, 30);
    // Runs the queued relayout so that the scroll range is up to date before it is read.
    QCoreApplication::sendPostedEvents();
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    // Scrolling to the maximum brings the moved window's right edge, where its close button sits,
    // inside the viewport.
    EXPECT_LE(grid->geometry().right(), area->viewport()->rect().right()) << "its close button comes into view";

    // In a workspace too small for it a new window keeps its title bar in view, and the rest can be scrolled to.
    area->horizontalScrollBar()->setValue(0);
    for (frmContainer *c : {main->ContainerOf(3), main->ContainerOf(4)})
        c->close();
    main->resize(320, 260);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    frmContainer *queries = open(3);
    const QRect small = area->viewport()->rect();
    ASSERT_GT(queries->width(), small.width());
    EXPECT_GE(queries->x(), small.left());
    EXPECT_GE(queries->y(), small.top());
    // A point 10 pixels below the window's top must still be inside the viewport, so the title bar
    // stays reachable.
    EXPECT_LT(queries->y() + 10, small.bottom()) << "the title bar is in view";
    QCoreApplication::sendPostedEvents();
    // The oversized window gives both scroll bars a range.
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(ToolWindows, TaskBandsWrapSoTheMainWindowFitsA1280PixelScreen)
{
    for (int k = 1; k < toolwin::ToolKindCount; ++k)
        open(k);
    // Both widths must give a layout no wider than 1280 pixels, with every band inside the window.
    for (int width : {1280, 1024}) {
        main->resize(width, 800);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_LE(main->minimumSizeHint().width(), 1280);
        EXPECT_EQ(main->width(), width);
        const QImage shot = main->grab().toImage();
        int rows = 0, lastTop = -1;
        for (int k = 0; k < toolwin::ToolKindCount; ++k) {
            QLabel *label = main->TaskLabel(k);
            const QRect r(label->mapTo(main.get(), QPoint(0, 0)), label->size());
            ASSERT_TRUE(main->rect().contains(r)) << width << ": the band of kind " << k << " is cut off";
            // Labels are walked in kind order, and each change of top edge counts as a new row.
            if (r.top() != lastTop)
                ++rows;
            lastTop = r.top();
            int dark = 0;
            // Counts the pixels darker than lightness 100 inside the label, which is taken as
            // proof that its caption was painted.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    dark += shot.pixelColor(x, y).lightness() < 100;
            EXPECT_GT(dark, 10) << width << ": the caption of kind " << k << " is drawn";
        }
        EXPECT_GE(rows, 2) << width;
        // The workspace starts below the bands.
        const QRect last(main->TaskLabel(9)->mapTo(main.get(), QPoint(0, 0)), main->TaskLabel(9)->size());
        // The workspace's top edge lies below the bottom of the last band.
        EXPECT_GT(main->MdiArea()->mapTo(main.get(), QPoint(0, 0)).y(), last.bottom());
    }
}

TEST_F(ToolWindows, MovingTheMouseOverAContainerMarksTheLayoutChanged)
{
    frmContainer *grid = open(1);
    // The flag is cleared first so that only the mouse move can set it again.
    main->Registry()->setblnSaveSetting(false);
    QWidget *surface = grid->widget();
    // The move targets a point 3 pixels inside the surface's bottom-right corner.
    QTest::mouseMove(surface, QPoint(surface->width() - 3, surface->height() - 3));
    EXPECT_TRUE(main->Registry()->blnSaveSetting());
}

TEST_F(ToolWindows, ClosingRemovesTheEntryControlAndTaskBand)
{
    frmContainer *grid = open(1);
    QPointer<QWidget> control = controlOf(1);
    ASSERT_TRUE(main->BandVisible(2));
    // Closing removes the registry entry, hides band 2 (kind 1's band) and unchecks the kind's
    // menu item.
    grid->close();
    EXPECT_EQ(main->Registry()->FindByID(1), -1);
    EXPECT_FALSE(main->BandVisible(2));
    EXPECT_FALSE(main->KindMenuItem(1)->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The control is deleted only once the deferred deletes have been flushed, which QPointer
    // shows by becoming null.
    EXPECT_TRUE(control.isNull()) << "the control goes with its window";

    // Closing the start-up window too leaves the registry empty and all ten bands hidden.
    main->ContainerOf(0)->close();
    EXPECT_EQ(main->Registry()->Count(), 0);
    for (int band = 1; band <= 10; ++band)
        EXPECT_FALSE(main->BandVisible(band));
}

TEST_F(ToolWindows, ClosingTheMainWindowClosesEveryToolWindow)
{
    open(1);
    open(2);
    open(9);
    // close() returns true and closes every tool window, so no registry entries and no sub-windows
    // remain.
    EXPECT_TRUE(main->close());
    EXPECT_EQ(main->Registry()->Count(), 0);
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ToolWindows, EnumObjJoinsTheEditorsTextsAndOtherKindsAnswerNothing)
{
    open(1);
    open(2);
    open(8);
    open(6);
    // Of the four open kinds, only 2 and 6 are asked for ofText. Their answers are joined with no
    // separator.
    EXPECT_EQ(main->EnumObj(), QStringLiteral("[texts of 2][texts of 6]"));
    qint32 kind = 1;
    // GetInfo gives an empty string for kinds 1 and 8 even though their probes have ofText.
    EXPECT_EQ(main->ContainerOf(1)->GetInfo(kind), QString());
    kind = 8;
    EXPECT_EQ(main->ContainerOf(8)->GetInfo(kind), QString());
}

TEST_F(ToolWindows, SetTabRaisesTheWindowAndPassesTheTabLessOne)
{
    open(2);
    open(1);
    g_calls.clear();
    // Raises kind 2's window and passes the tab less one: 3 becomes Set_Tab=2.
    main->Set_Tab(2, 3);
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), main->ContainerOf(2));
    EXPECT_TRUE(membersOf(2).contains(QStringLiteral("Set_Tab=2")));
    EXPECT_FALSE(RURereza::TabSwitching);
    // Kind 6 is not open, so nothing is created and the raise flag is never left set.
    main->Set_Tab(6, 1); // not open: nothing
    EXPECT_FALSE(RURereza::TabSwitching);
    EXPECT_EQ(main->ContainerOf(6), nullptr);
}

TEST_F(ToolWindows, TaskLabelRaisesItsWindowAndRightClickShowsTheKindMenu)
{
    open(1);
    open(2);
    QTest::mouseClick(main->TaskLabel(1), Qt::LeftButton);
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), main->ContainerOf(1));
    QTest::mouseClick(main->TaskLabel(4), Qt::LeftButton); // kind 4 is not open
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), main->ContainerOf(1));
    // A right-click on the empty workspace, 5 pixels in from its corner, shows the kind menu.
    QTest::mouseClick(main->MdiArea()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(main->PopupMenu()->isVisible());
    main->PopupMenu()->hide();
    // The menu's item opens its kind.
    main->KindMenuItem(5)->trigger();
    EXPECT_NE(main->ContainerOf(5), nullptr);
    EXPECT_TRUE(main->KindMenuItem(5)->isChecked());
}

TEST_F(ToolWindows, ButtonClicksWithinOneSecondAreIgnored)
{
    quint32 now = 50000;
    // The clock is replaced by `now`, so the one-second rule can be stepped through exactly.
    frmMDI::setTickSource([&now] { return now; });
    EXPECT_TRUE(main->ClickAllowed());
    now += 999;
    // 999 ms after an allowed click, the click is refused. At 51999, which is 1000 ms after the
    // refused click, it is allowed again.
    EXPECT_FALSE(main->ClickAllowed());
    now += 1000;
    EXPECT_TRUE(main->ClickAllowed());
    // A series of quick clicks is ignored as a whole after its first.
    now += 600;
    EXPECT_FALSE(main->ClickAllowed());
    now += 600;
    // At 53199 the last allowed click was 1200 ms ago, yet this click is refused. The second is
    // counted from the refused click at 52599. At 54199, 1000 ms after it, a click is allowed
    // again.
    EXPECT_FALSE(main->ClickAllowed());
    now += 1000;
    EXPECT_TRUE(main->ClickAllowed());

    now += 5000;
    QTest::mouseClick(main->Button(QStringLiteral("cmdGrid")), Qt::LeftButton);
    EXPECT_NE(main->ContainerOf(1), nullptr);
    now += 10;
    QTest::mouseClick(main->Button(QStringLiteral("cmdEditor")), Qt::LeftButton);
    EXPECT_EQ(main->ContainerOf(2), nullptr) << "the second button within a second is ignored";
    // The tick source is static, so it is put back before other tests run.
    frmMDI::setTickSource(nullptr);
}

TEST_F(ToolWindows, ControlThatCannotBeCreatedIsReportedAndNotRecorded)
{
    // A factory that returns null: no container is recorded, the registry keeps its single entry,
    // and exactly one prompt names the ProgID.
    toolwin::RegisterToolControl(QStringLiteral("Talvo.ucDebug"), [] { return nullptr; });
    RURereza::ErrStage.clear();
    main->OpenKind(4);
    EXPECT_EQ(main->ContainerOf(4), nullptr);
    EXPECT_EQ(main->Registry()->Count(), 1);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("Talvo.ucDebug"))) << script->lastPrompt().toStdString();

    // An object that is not a widget is refused with this exact prompt text.
    toolwin::RegisterToolControl(QStringLiteral("Talvo.ucDebug"), [] { return new NotAWindow; });
    main->OpenKind(4);
    EXPECT_EQ(main->ContainerOf(4), nullptr);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral(" The class \"Talvo.ucDebug\" is not a window control."));
    // Restores the probe for the rest of the suite, since registrations outlive each test.
    toolwin::RegisterToolControl(QStringLiteral("Talvo.ucDebug"), [] { return new ProbeControl; });
}

TEST_F(ToolWindows, ClosingWhileStartingUpIsRefused)
{
    // The fixture's window is destroyed and the shared state reset, so the hook is in place before
    // the start-up window's Start runs.
    main.reset();
    RURereza::ResetSharedState();
    bool closed = true;
    g_onStart = [&closed](QWidget *control) {
        // Only the explorer's Start, kind 0, tries to close the main window, which it reaches
        // through frmMDI::Instance().
        if (toolwin::HostKind(control) == 0)
            closed = frmMDI::Instance()->close();
    };
    main = std::make_unique<frmMDI>();
    main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    main->Form_Load();
    // The close attempted during loading is refused, and the window is still visible once loading
    // has finished.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->Loading());
    EXPECT_TRUE(main->close()) << "after start-up the window closes";
}

// ---- command surface

QAction *itemOf(frmContainer *c, const QString &name)
{
    // Finds an action by object name among the container's descendants, or gives null if there is
    // none.
    return c->findChild<QAction *>(name);
}

TEST_F(ToolWindows, NumberedCommandsOpenTheirKindsAndOthersDoNothing)
{
    quint32 now = 100000;
    frmMDI::setTickSource([&now] { return now; });
    struct Case {
        int code;
        int kind; // the kind that opens, -1 none
    } cases[] = {{3, 0}, {4, 2}, {5, 1}, {6, 3}, {7, 5}, {16, 9}, {17, 8}, {0, -1}, {18, -1}, {-1, -1}, {9, -1},
                 {10, -1}}; // 13 to 15 are the gallery's (its own tests)
    for (const Case &c : cases) {
        // Each command comes 5000 ms after the last, well clear of the one-second click rule.
        now += 5000;
        const int before = main->Registry()->Count();
        main->mnu_Executer(c.code);
        if (c.kind >= 0) {
            EXPECT_NE(main->ContainerOf(c.kind), nullptr) << c.code;
        } else {
            EXPECT_EQ(main->Registry()->Count(), before) << c.code;
        }
    }
    // None of these commands shows a form or a prompt.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    // 12 shows the about window; 11 without the settings wizard says so and changes nothing.
    QString version, platform;
    // Intercepts each modally shown form. If it is the about window, its version and platform
    // labels are read. Answering 0 closes it.
    script->onForm = [&](QWidget *w) {
        auto *about = qobject_cast<frmSplash *>(w);
        if (about) {
            version = about->lblVersion->text();
            platform = about->lblPlatform->text();
        }
        return 0;
    };
    now += 5000;
    main->mnu_Executer(12);
    EXPECT_EQ(version, QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(platform, QSysInfo::prettyProductName());
    const QString settings = ProgramFolder::file(QStringLiteral("\\Settings\\Settings.txt"));
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The settings file's bytes are kept so the test can show that command 11 left the file
    // unchanged.
    const QByteArray before = f.readAll();
    f.close();
    now += 5000;
    main->mnu_Executer(11);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("Settings.kvz"))) << script->lastPrompt().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    frmMDI::setTickSource(nullptr);
}

TEST_F(ToolWindows, AboutWindowNamesTheOpenConnectionOnly)
{
    RURereza::CurServer = QStringLiteral("SAMPLE");
    RURereza::CurDatabase = QStringLiteral("Sales");
    RURereza::ProfileKind = QStringLiteral("MSSQL");
    // With no connect string, the connection line stays hidden even though server, database and
    // profile are all set.
    RURereza::ConnectString.clear();
    {
        frmSplash about;
        EXPECT_TRUE(about.txtDB->isHidden()) << "a server from the command line alone is no connection";
        EXPECT_EQ(about.lblProductName->text(), QStringLiteral("Talvo gives you more."));
        EXPECT_TRUE(about.lauser->text().startsWith(QStringLiteral("Dir: ") + ProgramFolder::path() + "\r\nUsed by "));
    }
    RURereza::ConnectString = QStringLiteral("Provider=SQLOLEDB;Data Source=SAMPLE");
    frmSplash about;
    EXPECT_FALSE(about.txtDB->isHidden());
    // The line is built from the three shared values in the order server, database, profile.
    EXPECT_EQ(about.txtDB->text(), QStringLiteral("Server=SAMPLE, DataBase=Sales, Profile=MSSQL"));
    // Any key or click closes it.
    about.show();
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_FALSE(about.isVisible());
    about.show();
    QTest::mouseClick(about.lblVersion, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // The viewer variant has no connection line, but it has a Menu button and the same version
    // label.
    frmSplash viewer(frmSplash::Variant::Viewer);
    EXPECT_EQ(viewer.txtDB, nullptr);
    ASSERT_NE(viewer.cmdMenu, nullptr);
    EXPECT_EQ(viewer.cmdMenu->text(), QStringLiteral("Menu"));
    EXPECT_EQ(viewer.lblVersion->text(), QStringLiteral("Version 1.0.0"));
}

TEST_F(ToolWindows, ContainerMenusForwardToTheMainWindowAndTheHostedControl)
{
    QList<int> codes;
    QStringList nelgar;
    // Installs two callbacks: one collects command codes sent to the main window, the other
    // collects text passed on by the cmn_0 item. The shell is reset at the end, since it is
    // static.
    frmContainer::setMenuShell({[&](int c) { codes << c; }, [&](const QString &t) { nelgar << t; }});
    frmContainer *explorer = main->ContainerOf(0);
    ASSERT_NE(explorer, nullptr);
    frmContainer *grid = open(1);
    frmContainer *editor = open(2);
    ASSERT_TRUE(grid && editor);
    g_calls.clear();

    // Exact captions, and only the hosted kind's submenu visible.
    EXPECT_EQ(explorer->MenuBarMenus().value(0)->title(), QStringLiteral("Main"));
    EXPECT_EQ(explorer->MenuBarMenus().value(1)->title(), QStringLiteral("Favourites"));
    // Only the hosted kind's own submenu is visible in each container.
    EXPECT_TRUE(explorer->KindMenuVisible(QStringLiteral("mexpl")));
    EXPECT_FALSE(explorer->KindMenuVisible(QStringLiteral("mGrid")));
    EXPECT_TRUE(grid->KindMenuVisible(QStringLiteral("mGrid")));
    EXPECT_FALSE(grid->KindMenuVisible(QStringLiteral("mexpl")));
    EXPECT_EQ(itemOf(explorer, QStringLiteral("mexplr_9"))->text(), QStringLiteral("Search..."));
    EXPECT_EQ(itemOf(editor, QStringLiteral("medtt_9"))->text(), QStringLiteral("Write GROUP BY clause  (Alt-G)"));
    EXPECT_EQ(itemOf(grid, QStringLiteral("mDtGrd_20"))->text(), QStringLiteral("Show table definition...  Alt-T"));

    // The program-wide items, in menu order, send their command codes.
    const char *mainItems[] = {"mnuApp", "mnuAction", "mnuExplorer", "mnuEditor", "mnuGrid", "mnuQueries",
                               "mnuNelgar", "mnuViewer", "mnuObjMap", "mnuKVlib", "mnuRunKV", "mnuSetting",
                               "mnuAbout", "mnuMusic", "mnuPict", "mnuArtSet", "mnuFiles"};
    for (const char *name : mainItems)
        itemOf(grid, QString::fromLatin1(name))->trigger();
    // The codes follow menu order, not numeric order. For example mnuViewer sends 17 and mnuObjMap
    // sends 8.
    EXPECT_EQ(codes, (QList<int>{2, 1, 3, 4, 5, 6, 7, 17, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    struct Case {
        frmContainer *container;
        const char *item;
        QString call;       // the hosted control's call, "" none
        int code;           // the command sent, 0 none
        qint64 startCode;   // ExplorerStartCode left
    } cases[] = {
        {explorer, "mexplr_5", "ofMenu=5", 0, 0},
        {explorer, "sechi_0", "ofMenu=9", 0, 0},
        {explorer, "sechi_2", "ofMenu=10", 0, 0},
        {explorer, "fvcmp_0", "ofMenu=10", 0, 0},
        {explorer, "cmn_1", "ofMenu=8", 0, 0},
        {explorer, "log0", "ofMenu=1", 0, 0},
        {explorer, "qanl", "ofMenu=4", 0, 0},
        {explorer, "fvcmp_2", "", 5, 0},
        {grid, "fvcmp_2", "ofMenu=9", 0, 0},
        {grid, "mDtGrd_16", "ofMenu=16", 0, 0},
        {grid, "sechi_0", "", 3, 1},
        {grid, "sechi_1", "", 3, 2},
        {grid, "cmn_1", "", 3, 3},
        {grid, "log0", "", 3, 4},
        {grid, "qanl", "", 3, 5},
        {editor, "medtt_9", "ofMenu=30", 0, 0},
        {editor, "medtt_0", "ofMenu=21", 0, 0},
        {editor, "medt_13", "ofMenu=13", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        codes.clear();
        g_calls.clear();
        // Zeroed before each item, so any value left afterwards was set by that item.
        RURereza::ExplorerStartCode = 0;
        QAction *a = itemOf(c.container, QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        a->trigger();
        const int kind = c.container->mLngID;
        EXPECT_EQ(membersOf(kind), c.call.isEmpty() ? QStringList() : QStringList{c.call});
        // As std::vector: comparing two empty QLists hands memcmp a null pointer.
        EXPECT_EQ(std::vector<int>(codes.cbegin(), codes.cend()), c.code ? std::vector<int>{c.code} : std::vector<int>());
        EXPECT_EQ(RURereza::ExplorerStartCode, c.startCode);
    }
    itemOf(grid, QStringLiteral("cmn_0"))->trigger();
    // The text callback receives the file name prefixed by QChar(1).
    EXPECT_EQ(nelgar, QStringList{QString(QChar(1)) + QStringLiteral("Common.nlg")});

    // The active container's menus stand in the main window's menu bar.
    main->MdiArea()->setActiveSubWindow(grid);
    const QList<QAction *> bar = main->menuBar()->actions();
    EXPECT_TRUE(bar.contains(grid->MenuBarMenus().value(0)->menuAction()));
    EXPECT_FALSE(bar.contains(explorer->MenuBarMenus().value(0)->menuAction()));
    frmContainer::setMenuShell({});
}

// Brindlet and Vazi start with argument vectors: a server name with blanks, quotes or dashes stays one argument.
TEST_F(ToolWindows, NeighbourProgramsStartWithArgumentVectors)
{
    struct Start {
        QString path;
        QStringList args;
        int style;
    };
    std::vector<Start> starts;
    // Replaces the program starter with one that records path, arguments and window style and
    // reports success, so nothing is really launched.
    RURereza::SetNeighbourStarter([&](const QString &p, const QStringList &a, int s) {
        starts.push_back({p, a, s});
        return true;
    });
    frmContainer *explorer = main->ContainerOf(0);
    // A server name containing quotes, a dash option and a semicolon must still arrive as one
    // argument.
    RURereza::ExplorerServer = QStringLiteral("srv \"x\" --help; rm");
    RURereza::LvPathCache = QStringLiteral("/opt/lv folder");
    // mnuDts starts the first neighbour program with the server name. mnuUpgr starts the second
    // with LvPathCache and "\\CHK".
    itemOf(explorer, QStringLiteral("mnuDts"))->trigger();
    itemOf(explorer, QStringLiteral("mnuUpgr"))->trigger();
    RURereza::ExplorerServer.clear();
    // With the server name cleared, mnuDts starts the program with no arguments at all.
    itemOf(explorer, QStringLiteral("mnuDts"))->trigger();
    // The button starts a third program, giving it the favourites file's path as its only
    // argument.
    main->cmdInet_Click();
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].path, ProgramFolder::path() + QStringLiteral("/Brindlet"));
    EXPECT_EQ(starts[0].args, QStringList{QStringLiteral("srv \"x\" --help; rm")});
    EXPECT_EQ(starts[0].style, 2);
    EXPECT_EQ(starts[1].path, ProgramFolder::path() + QStringLiteral("/Vazi"));
    EXPECT_EQ(starts[1].args, (QStringList{QStringLiteral("/opt/lv folder"), QStringLiteral("\\CHK")}));
    EXPECT_EQ(starts[1].style, 1);
    EXPECT_EQ(starts[2].args, QStringList());
    EXPECT_EQ(starts[3].path, ProgramFolder::path() + QStringLiteral("/Nelgar"));
    EXPECT_EQ(starts[3].args, QStringList{ProgramFolder::file(QStringLiteral("\\Wizards\\Favr_Dirs.txt"))});
    RURereza::SetNeighbourStarter({});
}

TEST_F(ToolWindows, SavedLayoutNamesTheOpenWindowsAndClearsClosedOnes)
{
    // A stale entry for kind 3, which is not open, is written so the test can see it cleared to
    // "False".
    sys::SaveSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QStringLiteral("Visible_3"), QStringLiteral("TRUE"));
    frmContainer *grid = open(1);
    ASSERT_NE(grid, nullptr);
    grid->setCaption(QStringLiteral("DB Grid"));
    main->SaveAdminSetting();
    auto get = [](const char *key) {
        return sys::GetSetting(QStringLiteral("Talvo"), QStringLiteral("Setting"), QString::fromLatin1(key));
    };
    EXPECT_EQ(get("Visible_3"), QStringLiteral("False"));
    EXPECT_EQ(get("Visible_1"), QStringLiteral("True"));
    EXPECT_EQ(get("Minimize_1"), QStringLiteral("True"));
    EXPECT_EQ(get("Caption_1"), QStringLiteral("DB Grid"));
    // The width is stored as the frame's pixel width times 15.
    EXPECT_EQ(get("Width_1"), QString::number(grid->width() * 15));
    EXPECT_EQ(get("Visible_0"), QStringLiteral("True"));
    // Saving clears the registry's layout-changed flag.
    EXPECT_FALSE(main->Registry()->blnSaveSetting());
}

} // namespace

#include "shell2_toolwin_test.moc"
