// The container's menus: "Main" with the program-wide commands and one submenu per tool kind (only the hosted
// kind's is visible), and "Favourites". Program-wide items go to the main window's numbered commands, kind
// items to the hosted control's ofMenu; a few explorer items work from any container through a start code.
#include "workbench/frmContainer.h"

#include "workbench/frmMDI.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/toolwin/ToolControls.h"

#include <QAction>
#include <QMenu>

namespace {

// One row of the Main items submenu: the object name given to its action, its caption and the code
// passed to Executer.
struct MainItem {
    const char *name;
    const char *caption;
    int code; // mnu_Executer code, 0 for a separator
};

// clang-format off
const MainItem kMainItems[] = {
    {"mnuApp", "Run new Talvo instance", 2},
    {"mnuAction", "Actions list...", 1},
    {"mnuExplorer", "Switch DB Explorer window", 3},
    {"mnuEditor", "Switch Editor window", 4},
    {"mnuGrid", "Switch DB GRid window", 5},
    {"mnuQueries", "Switch Queries window", 6},
    {"mnuNelgar", "Switch Nelgar window", 7},
    {"mnuViewer", "Switch Viewer window", 17},
    {"mnuSep", "-", 0},
    {"mnuObjMap", "Open object Map...", 8},
    {"mnuKVlib", "Open Vexmoor library...", 9},
    {"mnuRunKV", "Run KV Script...", 10},
    {"mnuSep2", "-", 0},
    {"mnuSetting", "Program settings...", 11},
    {"mnuAbout", "About...", 12},
    {"mnusep3", "-", 0},
    {"mnuMusic", "Play music", 13},
    {"mnuPict", "Pictures gallery", 14},
    {"mnuArtSet", "Art gallery settings...", 15},
};

struct KindMenu {
    const char *name;
    const char *caption;
    const char *items;
    QStringList captions;
};

// A caption's index in these lists is the number the hosted control's ofMenu receives. In
// kExplorerItems, "Log files and others..." is 1, "Run Query Analyzer" 4, "Favourites..." 8,
// "Search..." 9 and "KV Scripts..." 10, the numbers that ExplorerItem and Searching use.
const QStringList kExplorerItems{"Current item Help", "Log files and others...", "Open code into Viewer",
    "Debug Procedure", "Run Query Analyzer", "Delete selected object", "Refresh", "Change Database...",
    "Favourites...", "Search...", "KV Scripts..."};
// The separators at 9 and 16 still take an index, so "Hot key helpers" is item 18. buildMenus
// turns that item into a submenu instead of an action.
const QStringList kEditorItems{"Debug procedure", "Save changed Procedure  (F2)", "KV Scripts...",
    "Color ListBox window  (F5)", "Font size...", "Text Windows...  (Ctrl-F9)", "Search...  (Ctrl-F)",
    "Help...   (F1)", "Intellisence dialog...   (Ctrl-Space)", "-", "Templates...  (Ctrl-F1)",
    "Additional text functions   (F4)", "Notebook  (F8)", "Open object's code  (Ctrl-Enter)",
    "Recode Keywords  (Ctrl-Q)", "More Actions...", "-", "Code title  (Ctrl-F7)", "Hot key helpers",
    "Recode Rus-Engl  (F11)", "Switch Upper\\Low Case  (F12)"};
// These ten are sent as 21 to 30, above the editor's own 0 to 20.
const QStringList kHotKeyItems{"Show procedures list  (Ctrl-P)", "Show tables list  (Ctrl-T)",
    "Create SELECT statement (Ctrl-S)", "Create UPDATE statement (Ctrl-U)", "Create INSERT statement (Ctrl-I)",
    "Write DECLARE statement  (Ctrl-D)", "Write BEGIN ... END block  (Ctrl-B)", "Write WHERE clause  (Alt-W)",
    "Write ORDER BY clause  (Alt-O)", "Write GROUP BY clause  (Alt-G)"};
// "Compare GRID1 and GRID2..." is item 9, the one Searching sends when the grid is hosted.
const QStringList kGridItems{"Switch columns On\\Off ...", "Actions List...", "History of queries...   Ctrl-H",
    "Make INSERT statement from current row...", "Make UPDATE statement from current row...",
    "Print or Save data from Grid...", "Export data into Excel", "Create Queries from GRID data",
    "Make SELECT with GRID data", "Compare GRID1 and GRID2...", "Make CREATE TABLE statement", "-",
    "Additional function...", "Font...", "Help...   F1", "Split GRID On\\Off   F5", "Execute Query  Ctrl-E",
    "Execute current line  Ctrl-R", "Execute from current line till empty  Alt-R", "Show table data  Ctrl-T",
    "Show table definition...  Alt-T"};
const QStringList kQueryItems{"Change DataBase...", "Exec Query", "Open queries file...", "Edit queries list...",
    "Switch Font", "Help..."};
const QStringList kNelgarItems{"Change DataBase...", "Copy text into ClipBoard", "Open Nelgar file...",
    "Edit Nelgar file...", "Paste Nelgar text from ClipBoard", "Help..."};
const QStringList kViewItems{"More...", "Help..."};
// clang-format on

frmContainer::MenuShell &shell()
{
    // A function-local static, so both callbacks stay empty until setMenuShell fills them, and
    // every container shares them.
    static frmContainer::MenuShell s;
    return s;
}

} // namespace

void frmContainer::setMenuShell(MenuShell s)
{
    // Both callbacks are replaced together; an empty one sends its items back to the main window.
    shell() = std::move(s);
}

void frmContainer::buildMenus()
{
    // Object names matter, since ShowKindMenu and KindMenuVisible find menus by them. A "-"
    // caption becomes a named separator, and its action is dropped.
    auto add = [this](QMenu *menu, const QString &caption, const QString &name, std::function<void()> action) {
        if (caption == QLatin1String("-")) {
            QAction *sep = menu->addSeparator();
            sep->setObjectName(name);
            return sep;
        }
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    // Item i of an array is named after the array and its index, as in "mexplr_3", and calls
    // action(i).
    auto array = [&](QMenu *menu, const char *itemName, const QStringList &captions, std::function<void(int)> action) {
        for (int i = 0; i < captions.size(); ++i)
            add(menu, captions.at(i), QStringLiteral("%1_%2").arg(QLatin1String(itemName)).arg(i),
                [action, i] { action(i); });
    };

    m_ddd = new QMenu(QStringLiteral("Main"), this);
    m_ddd->setObjectName(QStringLiteral("ddd"));
    QMenu *main = m_ddd->addMenu(QStringLiteral("Main items"));
    main->setObjectName(QStringLiteral("mnu1"));
    // Separator rows carry code 0, but add never connects them, so Executer never receives 0.
    for (const MainItem &item : kMainItems) {
        const int code = item.code;
        add(main, QString::fromLatin1(item.caption), QString::fromLatin1(item.name), [this, code] { Executer(code); });
    }
    // Every kind submenu starts hidden; ShowKindMenu reveals only the hosted kind's.
    auto kindMenu = [&](const char *name, const char *caption) {
        QMenu *m = m_ddd->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setVisible(false);
        return m;
    };
    auto forward = [this](int i) { HostedMenu(i); };
    array(kindMenu("mexpl", "DB Explorer"), "mexplr", kExplorerItems, forward);
    QMenu *edit = kindMenu("mEdit", "SQL Editor");
    for (int i = 0; i < kEditorItems.size(); ++i) {
        const QString name = QStringLiteral("medt_%1").arg(i);
        if (i == 18) {
            QMenu *hot = edit->addMenu(kEditorItems.at(i));
            hot->setObjectName(name);
            // The hot-key helpers reach the editor as its items 21 to 30.
            array(hot, "medtt", kHotKeyItems, [this](int k) { HostedMenu(k + 21); });
        } else {
            add(edit, kEditorItems.at(i), name, [this, i] { HostedMenu(i); });
        }
    }
    array(kindMenu("mGrid", "DB Ggid"), "mDtGrd", kGridItems, forward);
    array(kindMenu("mQry", "Queries"), "mQu", kQueryItems, forward);
    array(kindMenu("mNLG", "Nelgar"), "mNelg", kNelgarItems, forward);
    array(kindMenu("mVW", "View text"), "mView", kViewItems, forward);
    // Starts "Vazi" with the program's path and "\CHK".
    add(m_ddd, QStringLiteral("Check Upgrade"), QStringLiteral("mnuUpgr"), [] {
        RURereza::StartNeighbour(QStringLiteral("Vazi"), {RURereza::GetLvPath(), QStringLiteral("\\CHK")}, 1);
    });

    m_favr = new QMenu(QStringLiteral("Favourites"), this);
    m_favr->setObjectName(QStringLiteral("mnFavr"));
    QMenu *srch = m_favr->addMenu(QStringLiteral("Searching"));
    srch->setObjectName(QStringLiteral("srch"));
    // The three search items are Searching's 0 to 2, and the three comparisons are its 3 to 5.
    array(srch, "sechi",
          {QStringLiteral("Search substrings in procedures"), QStringLiteral("Search tables by field name"),
           QStringLiteral("Search with complicated conditions")},
          [this](int i) { Searching(i); });
    QMenu *cmpr = m_favr->addMenu(QStringLiteral("Comparing"));
    cmpr->setObjectName(QStringLiteral("cmpr0"));
    array(cmpr, "fvcmp",
          {QStringLiteral("Compare two databases"), QStringLiteral("Compare procedures or files"),
           QStringLiteral("Compare two Grids")},
          [this](int i) { Searching(i + 3); });
    QMenu *fvr = m_favr->addMenu(QStringLiteral("Favourites"));
    fvr->setObjectName(QStringLiteral("fvr0"));
    // Item 0 runs a Nelgar text made of character 1 followed by the file name. Item 1 is explorer
    // item 8 with start code 3.
    array(fvr, "cmn", {QStringLiteral("Common code examples"), QStringLiteral("Favourites objects...")}, [this](int i) {
        if (i == 0)
            RunNelgarText(QString(QChar(1)) + QStringLiteral("Common.nlg"));
        else
            ExplorerItem(8, 3);
    });
    // Each explorer-based item pairs the explorer's own item number with the start code used when
    // the explorer is not hosted here.
    add(m_favr, QStringLiteral("Log files and others..."), QStringLiteral("log0"), [this] { ExplorerItem(1, 4); });
    add(m_favr, QStringLiteral("Query Analyzer"), QStringLiteral("qanl"), [this] { ExplorerItem(4, 5); });
    add(m_favr, QStringLiteral("Files"), QStringLiteral("mnuFiles"), [this] { Executer(16); });
    // The server name is passed only when one is known.
    add(m_favr, QStringLiteral("MS DTS"), QStringLiteral("mnuDts"), [] {
        QStringList args;
        if (!RURereza::ExplorerServer.isEmpty())
            args << RURereza::ExplorerServer;
        RURereza::StartNeighbour(QStringLiteral("Brindlet"), args, 2);
    });
    add(m_favr, QStringLiteral("More Wizards and Links"), QStringLiteral("mnuClipWiz"), [] { RURereza::ShowWizList(); });
}

QList<QMenu *> frmContainer::MenuBarMenus() const
{
    return {m_ddd, m_favr};
}

bool frmContainer::KindMenuVisible(const QString &menuName) const
{
    const auto *menu = findChild<QMenu *>(menuName);
    return menu && menu->menuAction()->isVisible();
}

// A shell callback wins; otherwise the main window handles the code, and with neither nothing
// happens.
void frmContainer::Executer(int code)
{
    if (shell().executer) {
        shell().executer(code);
        return;
    }
    if (frmMDI *main = frmMDI::Instance())
        main->mnu_Executer(code);
}

void frmContainer::RunNelgarText(const QString &text)
{
    if (shell().runNelgar) {
        shell().runNelgar(text);
        return;
    }
    if (frmMDI *main = frmMDI::Instance())
        main->RunNelgar(text);
}

void frmContainer::HostedMenu(int index)
{
    // Uses the same "AUTLOADED" name the container adds its control under; without such a control
    // nothing is sent.
    if (QWidget *control = Control(QStringLiteral("AUTLOADED"))) {
        QVariantList args{qint32(index)};
        toolwin::CallMember(control, QStringLiteral("ofMenu"), args);
    }
}

// When the explorer is hosted here, its kind menu is the visible one, so the item goes straight to
// it. Otherwise the start code is left in the shared ExplorerStartCode, and Executer(3), the
// explorer switch, brings up the explorer window.
void frmContainer::ExplorerItem(int item, int startCode)
{
    if (KindMenuVisible(QStringLiteral("mexpl"))) {
        HostedMenu(item);
        return;
    }
    RURereza::ExplorerStartCode = startCode;
    Executer(3);
}

// Index 0 goes to explorer item 9, "Search...", with start code 1. Indexes 1 to 4 go to explorer
// item 10, "KV Scripts...", with start code 2. Index 5, "Compare two Grids", goes to the hosted
// grid's item 9, or else to Executer(5), the grid window switch.
void frmContainer::Searching(int index)
{
    if (index == 0)
        ExplorerItem(9, 1);
    else if (index <= 4)
        ExplorerItem(10, 2);
    else if (KindMenuVisible(QStringLiteral("mGrid")))
        HostedMenu(9);
    else
        Executer(5);
}
