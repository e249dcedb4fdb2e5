// The explorer's toolbar and its drop-down menus, the object history, the list snapshot buttons, the file viewer
// hand-over and the list height switch.
#include "workbench/explorer/ucExplore.h"

#include "workbench/dialogs/frmCheck.h"
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/explorer/BusyCursor.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"
#include "workbench/explorer/ExplorerLists.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace vb;

using namespace RURereza;
using namespace explorer;

namespace {

// key is the button's object name and the string ToolbarClick dispatches on. glyph is the single
// character drawn on the icon. dropDown gives the button a menu.
struct ToolDef {
    const char *key;
    const char *tip;
    const char *glyph;
    QRgb colour;
    bool dropDown;
};

// The order here is the toolbar order. buildToolbar adds a separator after Open, ofDelete,
// History, Shema and UpDown.
const ToolDef toolDefs[] = {
    {"New", "TSQL Editor", "N", 0x2E7D32, false},
    {"Open", "Open selected item", "O", 0x1565C0, false},
    {"Grid", "Open Grid", "G", 0x00838F, false},
    {"Favr", "Apllication queries", "Q", 0x6A1B9A, false},
    {"nelGar", "Current Nelgar", "?", 0x4E342E, false},
    {"Check", "Check object names and view Log", "C", 0x558B2F, false},
    {"vwText", "View code to analyze", "V", 0x283593, true},
    {"Debug", "Debug Procedure", "D", 0xC62828, false},
    {"qAnalyzer", "Query Analyzer", "A", 0x37474F, false},
    {"ofDelete", "Delete object", "X", 0xB71C1C, false},
    {"Left", "Previous view", "<", 0x455A64, false},
    {"Right", "Next view", ">", 0x455A64, false},
    {"History", "History list", "H", 0x455A64, true},
    {"Refresh", "Refresh", "R", 0x00695C, false},
    {"chgDB", "Change DataBase", "B", 0xEF6C00, false},
    {"Favor", "Favourites list", "*", 0xF9A825, false},
    {"Shema", "", "S", 0x5D4037, true},
    {"Find", "Search substring inside procedures", "F", 0x0277BD, false},
    {"RunScript", "Run KV Scripts", "K", 0x7B1FA2, false},
    {"UpDown", "Pannels UpDown", "U", 0x546E7A, false},
    {"Exit", "Close Window", "E", 0x616161, false},
};

// The icon is a rounded square of 16 by 16 pixels, inset by 1 on an 18-pixel transparent pixmap,
// with the glyph drawn over it in bold white 12-pixel text. QColor built from a QRgb ignores the
// top byte, so colours such as 0x2E7D32 come out opaque.
QIcon glyphIcon(const char *glyph, QRgb colour)
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(colour));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 16, 16), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString::fromLatin1(glyph));
    return QIcon(pm);
}

} // namespace

void ucExplore::buildToolbar()
{
    tlbr = new QToolBar(this);
    tlbr->setObjectName(QStringLiteral("tlbr"));
    tlbr->setIconSize(QSize(18, 18));
    for (const ToolDef &d : toolDefs) {
        const QString key = QString::fromLatin1(d.key);
        auto *b = new QToolButton(tlbr);
        b->setObjectName(key);
        b->setToolTip(QString::fromLatin1(d.tip));
        b->setIcon(glyphIcon(d.glyph, d.colour));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The key is captured by value, so each button reports its own key.
        connect(b, &QToolButton::clicked, this, [this, key] { ToolbarClick(key); });
        // With MenuButtonPopup, the main part of the button still sends clicked and the arrow
        // opens the menu. The menu is filled on each aboutToShow. A chosen action is reported with
        // its 1-based position and its data string.
        if (d.dropDown) {
            auto *menu = new QMenu(b);
            menu->setObjectName(key + QStringLiteral("Menu"));
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
            connect(menu, &QMenu::aboutToShow, this, [this, key] { ToolbarDropDown(key); });
            connect(menu, &QMenu::triggered, this, [this, key, menu](QAction *a) {
                ToolbarMenuClick(key, int(menu->actions().indexOf(a)) + 1, a->data().toString());
            });
        }
        tlbr->addWidget(b);
        if (key == QLatin1String("Open") || key == QLatin1String("ofDelete") || key == QLatin1String("History") ||
            key == QLatin1String("Shema") || key == QLatin1String("UpDown"))
            tlbr->addSeparator();
    }
    tlbr->move(0, 0);
    // The toolbar spans the widget's width at the moment it is built.
    tlbr->resize(width(), tlbr->sizeHint().height());
}

QMenu *ucExplore::ToolMenu(const QString &key) const
{
    QToolButton *b = ToolButton(key);
    // The result is null when there is no button with that key or the button has no menu.
    return b ? b->menu() : nullptr;
}

void ucExplore::setToolEnabled(const QString &key, bool enabled)
{
    if (QToolButton *b = ToolButton(key))
        b->setEnabled(enabled);
}

bool ucExplore::toolEnabled(const QString &key) const
{
    QToolButton *b = ToolButton(key);
    return b && b->isEnabled();
}

void ucExplore::ToolbarClick(const QString &key)
{
    if (key == QLatin1String("New")) {
        OpenNewEditor();
    } else if (key == QLatin1String("Open")) {
        OpenObject();
    } else if (key == QLatin1String("Grid")) {
        OpenNewGrid();
    } else if (key == QLatin1String("Favr")) {
        OpenAppQueries();
    } else if (key == QLatin1String("nelGar")) {
        ShowObjectHelp();
    } else if (key == QLatin1String("Debug")) {
        DebugObject();
    } else if (key == QLatin1String("ofDelete")) {
        DropOrRename(false);
    } else if (key == QLatin1String("Find")) {
        FindInTexts();
    } else if (key == QLatin1String("Left")) {
        HistoryPrevious();
    } else if (key == QLatin1String("Right")) {
        HistoryNext();
    } else if (key == QLatin1String("Refresh")) {
        mProcList.clear();
        ProcListCache.clear();
        mTableList.clear();
        RefreshProcList();
        optTables_Click();
    } else if (key == QLatin1String("chgDB")) {
        ChangeConnection(QString());
        optTables->setChecked(true);
    } else if (key == QLatin1String("Favor")) {
        RunFavouritesWizard();
    } else if (key == QLatin1String("RunScript")) {
        RunRunnerWizard(QString());
    } else if (key == QLatin1String("UpDown")) {
        ToggleListHeight();
    } else if (key == QLatin1String("Exit")) {
        UnloadParent();
    } else if (key == QLatin1String("vwText")) {
        ViewObjectCode();
    } else if (key == QLatin1String("qAnalyzer")) {
        objedit::RunAnalyzer(QStringLiteral("USE ") + mDataBase + vbCrLf + QStringLiteral("GO"), mServer, mDataBase);
    } else if (key == QLatin1String("Check")) {
        CheckObjectNames();
    } else if (key != QLatin1String("History") && key != QLatin1String("Shema")) {
        qCInfo(lcExplorer) << "toolbar command" << key << "is not in this build";
    }
}

void ucExplore::CheckObjectNames()
{
    QString name;
    // The selected procedure's name is passed without its owner part.
    if (ucProc->ListIndex() >= 1)
        name = NameAfterDot(ucProc->List(ucProc->ListIndex()));
    const QString value = ReadSetting(QStringLiteral("NELGAR:DataBase=") + mDataBase + QLatin1Char(','));
    QString answer;
    {
        frmCheck form(this);
        answer = form.Display(value, name, &mConn);
    }
    // An answer of at most one character means there is nothing to do.
    if (answer.size() <= 1)
        return;
    // A leading QChar(0) marks an object to find. For example, "\0Table: [dbo].[Orders]" gives
    // "Table: [dbo].[Orders]", then "[dbo].[Orders]" after the colon and blank, then "dbo.Orders"
    // once the brackets are removed. Any other answer is run by RunRunnerWizard.
    if (answer.at(0) == QChar(0)) {
        // The object's name follows its kind and ": " in the answer.
        QString object = answer.mid(1);
        const qsizetype colon = object.indexOf(QStringLiteral(": "));
        if (colon >= 0)
            object = object.mid(colon + 2);
        object = object.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        FindObject(object);
        return;
    }
    RunRunnerWizard(answer);
}

void ucExplore::ToolbarDropDown(const QString &key)
{
    QMenu *menu = ToolMenu(key);
    if (!menu)
        return;
    if (key == QLatin1String("vwText")) {
        // The four vwText items are built once and then kept. ToolbarMenuClick acts on their
        // positions 1 to 4.
        if (menu->actions().size() >= 3)
            return;
        menu->clear();
        for (const char *text : {"Show Procedure in New Window", "Show Procedure in Viewer", "Open Viewer Window",
                                 "Check error symbols"})
            menu->addAction(QString::fromLatin1(text));
    } else if (key == QLatin1String("History")) {
        menu->clear();
        for (int i = 1; i <= m_history.Count(); ++i)
            menu->addAction(m_history.Caption(i))->setData(ObjectHistory::MenuKey(i));
    } else if (key == QLatin1String("Shema")) {
        menu->clear();
        if (mKind != QLatin1String("ORACLE"))
            return;
        // Owners are queried once and kept in mOwnerList. FindObject's second pass clears that
        // cache.
        if (mOwnerList.isEmpty()) {
            ListNoCount = true;
            CatalogResult.clear();
            {
                BusyCursor busy;
                queryToList(QStringLiteral("select distinct OWNER from all_objects"));
            }
            mOwnerList = CatalogResult;
        }
        menu->addAction(QStringLiteral("All Schemas"))->setData(QStringLiteral("All."));
        int from = 1;
        // InStr and Mid count from 1, and each owner ends at a vbCrLf. For "SYS\r\nHR\r\n", br is
        // 4 and the owner is Mid(1, 3) "SYS"; then from is 6, br is 8, and the owner is "HR".
        for (int br = InStr(mOwnerList, vbCrLf); br > 0; from = br + 2, br = InStr(from, mOwnerList, vbCrLf)) {
            const QString owner = Mid(mOwnerList, from, br - from);
            menu->addAction(owner)->setData(owner);
        }
    }
}

void ucExplore::ToolbarMenuClick(const QString &buttonKey, int index, const QString &itemKey)
{
    if (Left(buttonKey, 5) == QLatin1String("Shema")) {
        ListsReloaded = true;
        // The "All." item clears OwnerFilter. The caches are cleared so that LoadBothLists reads
        // lists for the new owner.
        OwnerFilter = itemKey == QLatin1String("All.") ? QString() : itemKey;
        mProcList.clear();
        ProcListCache.clear();
        mTableList.clear();
        LoadBothLists();
    } else if (buttonKey == QLatin1String("vwText")) {
        // Item 1 opens the file viewer in normal mode and item 4 in check mode; items 2 and 3 both
        // call ViewObjectCode.
        if (index == 1)
            ShowInFileViewer(false);
        else if (index == 4)
            ShowInFileViewer(true);
        else if (index == 2 || index == 3)
            ViewObjectCode();
    } else if (Left(itemKey, 7) == QLatin1String("History")) {
        // Menu positions start at 1, so k starts one lower. When Pos is 0, the open object is
        // recorded first; if that adds an entry, the chosen entry moves down by one. On a full
        // history, mBusy is raised for the HistoryPrevious call and lowered afterwards.
        int k = index - 1;
        if (m_history.Pos() == 0) {
            bool added = false;
            AddToHistory(added);
            if (added)
                ++k;
            if (m_history.Count() == ObjectHistory::MaxEntries)
                mBusy = true;
        }
        m_history.setPos(k);
        HistoryPrevious();
        mBusy = false;
    }
}

void ucExplore::AddToHistory(bool &added)
{
    added = false;
    // When nothing is recorded the buttons stay as they are. Any other result leaves nothing
    // ahead, so Right is disabled while Left and History are enabled.
    const auto r = m_history.Add(lblOpen->text(), ucText->ListIndex(), ucText->ListCount(), mPendingKind);
    if (r == ObjectHistory::Recorded::Nothing)
        return;
    added = r == ObjectHistory::Recorded::Added;
    setToolEnabled(QStringLiteral("Right"), false);
    setToolEnabled(QStringLiteral("Left"), true);
    setToolEnabled(QStringLiteral("History"), true);
}

void ucExplore::HistoryPrevious()
{
    bool leftEnabled = true;
    const QString shown = lblOpen->text();
    const int slot = m_history.Previous(shown, ucText->ListIndex(), ucText->ListCount(), mBusy, leftEnabled);
    // After stepping back there is always an entry ahead, so Right is enabled whatever Previous
    // returns.
    setToolEnabled(QStringLiteral("Right"), true);
    if (slot > 0)
        OpenHistoryEntry(m_history.Caption(slot), m_history.Line(slot));
    if (!leftEnabled)
        setToolEnabled(QStringLiteral("Left"), false);
}

void ucExplore::HistoryNext()
{
    bool rightEnabled = true;
    const int slot = m_history.Next(rightEnabled);
    if (slot > 0) {
        setToolEnabled(QStringLiteral("Left"), true);
        OpenHistoryEntry(m_history.Caption(slot), m_history.Line(slot));
    }
    if (!rightEnabled)
        setToolEnabled(QStringLiteral("Right"), false);
}

// Opens a recorded object again, driven: it is not recorded anew.
void ucExplore::OpenHistoryEntry(const QString &caption, int line)
{
    // The caption has the form "Kind: name". For example, in "Procedure: dbo.GetX" p is 10, the
    // name is "dbo.GetX" and the kind is Left(caption, 9), "Procedure". A caption with nothing
    // before its colon is ignored.
    const int p = InStr(caption, QStringLiteral(":"));
    if (p < 2)
        return;
    mPendingName = Trim(Mid(caption, p + 1));
    mPendingLine = line;
    const QString kind = Trim(Left(caption, p - 1));
    if (kind == QLatin1String("Procedure")) {
        mPendingKind = 1;
        ucProc_DblClick();
    } else if (kind == QLatin1String("Table") || kind == QLatin1String("View") || kind == QLatin1String("Trigger")) {
        if (kind != QLatin1String("Trigger"))
            mPendingName = CaptionName(mPendingName);
        mPendingKind = kind == QLatin1String("Table") ? 1 : kind == QLatin1String("View") ? 2 : 3;
        ucTable_DblClick();
    }
    // The pending kind is reset once the handler returns, so a later double-click by the user
    // opens and records normally.
    mPendingKind = 0;
}

void ucExplore::RestoreSnapshot()
{
    // mBusy is raised while the option is checked, and the lists are filled only after that. Mode
    // 2 and any other value restore the triggers option. An index below 1 leaves the list
    // unselected.
    const ListSnapshot &snap = m_snaps.At(m_snaps.Pos());
    mBusy = true;
    if (snap.mode == 0)
        optTables->setChecked(true);
    else if (snap.mode == 1)
        optViews->setChecked(true);
    else
        optTriggers->setChecked(true);
    mBusy = false;
    ucProc->Text(snap.procText);
    ucTable->Text(snap.tableText);
    lblProc->setText(snap.caption);
    if (snap.procIndex >= 1)
        ucProc->SetStrPos(snap.procIndex);
    if (snap.tableIndex >= 1)
        ucTable->SetStrPos(snap.tableIndex);
}

void ucExplore::cmdPrev_Click()
{
    if (m_snaps.Count() < 1)
        return;
    // When the current lists are not yet on the stack, they are pushed first, so cmdBack can
    // return to them.
    if (m_snaps.PrevNeedsPush()) {
        int stepBack = 1;
        SnapshotLists(stepBack);
        m_snaps.AfterPrevPush(stepBack);
    }
    m_snaps.PrevRestore();
    RestoreSnapshot();
    m_snaps.PrevDone();
    cmdPrev->setEnabled(m_snaps.prevEnabled());
    cmdBack->setEnabled(m_snaps.backEnabled());
}

void ucExplore::cmdBack_Click()
{
    m_snaps.BackRestore();
    RestoreSnapshot();
    m_snaps.BackDone();
    cmdPrev->setEnabled(m_snaps.prevEnabled());
    cmdBack->setEnabled(m_snaps.backEnabled());
}

ucListBox *ucExplore::activeList() const
{
    // The list holding the focus, or containing the focused widget, is the active one; ucProc is
    // the fallback.
    for (ucListBox *list : {ucProc, ucTable, ucText})
        if (list->isAncestorOf(QApplication::focusWidget()) || list == QApplication::focusWidget())
            return list;
    return ucProc;
}

void ucExplore::ShowInFileViewer(bool check)
{
    ucListBox *list = activeList();
    const bool oracle = mKind == QLatin1String("ORACLE");
    const QString sel = list->getValue(true);
    QString title;
    QString item;
    // With fewer than two vbCrLf in the selection text, only the current line is shown. Otherwise
    // each line of the selection is read as a list index, and the texts are joined, each under a
    // "::name" header line.
    if (sel.count(vbCrLf) < 2) {
        item = currentLine(list);
        GetProcText(oracle ? item : SqlName(item, false), mConn);
        if (CatalogResult.isEmpty())
            return;
        title = item;
    } else {
        QString all;
        int from = 1;
        for (int br = InStr(sel, vbCrLf); br > 0; from = br + 2, br = InStr(from, sel, vbCrLf)) {
            const QString name = list->List(int(Val(Mid(sel, from, br - from))));
            GetProcText(oracle ? name : SqlName(name, false), mConn);
            all += QStringLiteral("::") + name + vbCrLf + CatalogResult + vbCrLf;
        }
        CatalogResult = all;
        title = QStringLiteral("A...Z");
    }
    const QString path = TmpFile(QStringLiteral("tmp.sql"));
    PutFileText(path, CatalogResult);
    // For a single object, the caption is set to "Procedure: " plus the name only while
    // LogOpenedObject runs, then restored.
    if (!item.isEmpty()) {
        const QString saved = lblOpen->text();
        lblOpen->setText(QStringLiteral("Procedure: ") + item);
        LogOpenedObject();
        lblOpen->setText(saved);
    }
    QString why;
    // The program and its arguments go apart, so a name with blanks stays one argument.
    const QString mode = check ? QStringLiteral("/S_CHK")
                               : mKind == QLatin1String("ORACLE") ? QStringLiteral("/S_ORA") : QStringLiteral("/S_SQL");
    const QStringList arguments{path, mode, QStringLiteral("/Name=") + title};
    // A start result of 0 or less is only logged; the temporary file stays written.
    if (sys::StartProgram(ProgramFolder::path() + QStringLiteral("/Brindlet"), arguments, sys::vbMinimizedFocus, &why) <= 0)
        qCInfo(lcExplorer) << "file viewer not started:" << why;
}

void ucExplore::ToggleListHeight()
{
    // A procedure list taller than 2600 twips shrinks to 2400 twips; otherwise it grows to the
    // window height minus 2100 twips. For example, a window of 9000 twips with a 2400-twip list
    // gives 6900, and the next click returns it to 2400.
    const double procHeight = forms::PixelsToTwips(ucProc->height());
    const double h = procHeight > 2600 ? 2400 : forms::PixelsToTwips(height()) - 2100;
    setListHeights(h);
    Resize();
}
