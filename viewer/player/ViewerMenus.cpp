/*
 * Builds the viewer window's menus from one static table of name, caption, parent and flag
 * entries. The constructor works in two passes over that table. The first pass collects every
 * parent name. The second pass creates each entry in table order: a top menu, a separator, a
 * submenu or a plain action. Each entry gets its object name and its start state (visible,
 * enabled, checkable, checked), and is stored by name, so later entries can find their parent and
 * callers can look items up. Because of the second pass, a parent must appear in the table before
 * any of its children.
 */
#include "viewer/player/ViewerMenus.h"

#include <QMenu>
#include <QMenuBar>

namespace viewer {

namespace {
using F = MenuItemSpec;
constexpr const char *kTop = "";
} // namespace

// The table is built once on first call and the same list is returned afterwards. Entries with an
// empty parent are the top menus. Each later entry names a menu that was defined above it, as the
// constructor requires.
const QList<MenuItemSpec> &ViewerMenuTree()
{
    static const QList<MenuItemSpec> tree = {
        {"mnuAct", "Actions", kTop, F::Hidden},
        {"mnuPS", "Picture Show", kTop, F::Hidden},
        {"mnuPicLine", "Picture Line", kTop, F::Hidden},
        {"mnFvr", "Favourites", kTop, F::Hidden},
        {"mnuAbout", "About", kTop, F::Hidden},

        {"mrn", "Run...", "mnuAct"},
        {"mnuWith", "Open picture with...", "mnuAct"},
        {"mnuFAct", "File actions", "mnuAct"},
        {"mnuClipBoard", "Get FileName", "mnuFAct"},
        {"mnuFRen", "Rename File...", "mnuFAct"},
        {"msav", "Save...", "mnuFAct"},
        {"mnuMoveShow", "Copy\\Move Show files as CD image...", "mnuFAct"},
        {"mnuDelPic", "Delete picture", "mnuFAct"},
        {"h1", "-", "mnuFAct"},
        {"mnnPS", "Open Picture Show...", "mnuFAct"},
        {"mnuA4opn", "Open A4 format picture", "mnuFAct"},
        {"mnuMsr", "Get measures", "mnuAct"},
        {"mnuGetWnd", "Get Window  (Ctrl-W)", "mnuMsr"},
        {"mnuDevided", "Get devided Window", "mnuMsr"},
        {"mnuRect", "Get last frame rectangle", "mnuMsr"},
        {"mnuColorInf", "Get Color info", "mnuMsr"},
        {"mnuSides", "Measure Baget sides", "mnuMsr"},
        {"mnuZoom", "Zoom at point", "mnuAct", F::Hidden},
        {"mnuLastShow", "Last played show", "mnuAct"},
        {"mnuOnOff", "On\\Off comments", "mnuAct"},
        {"mnu_Size1", "Photo size...", "mnuAct"},
        {"mnuPrintPic", "Print Picture(s)...", "mnuAct"},
        {"mRst", "Reset...", "mnuAct"},
        {"mnuPr0", "Properties", "mnuAct"},
        {"mnuProp", "Picture properties", "mnuPr0"},
        {"mnuQ7M", "Assign Q7M extention to Nelgar.exe", "mnuPr0"},
        {"mnclp", "Clipboard", "mnuAct"},
        {"mnClpGetPic", "Create JPG from ClipBoard (MOV,AVI)", "mnclp"},
        {"mnClpSavPic", "Save picture to the ClipBoard (Ctrl-C)", "mnclp"},
        {"mnClpSavScr", "Save screen to the ClipBoard", "mnclp"},
        {"mnuPastePic", "Paste Picture(s) from ClipBoard  (Ctrl-V)", "mnclp"},
        {"mnuCut", "Cut Picture  (Ctrl-X)", "mnclp", F::Disabled},
        {"h2", "-", "mnclp"},
        {"mnuUClpb1", "Save Show Script into CLipBoard", "mnclp"},

        {"mnuTit", "Title...", "mnuPS"},
        {"mnuLupa1", "Zooming glass (Ctrl-Z or L)", "mnuPS", F::Checkable},
        {"mnuDcrPic", "Decorate Picture (Ctrl-Shift)", "mnuPS"},
        {"mnuDesign", "Design Mode   (ALT-R)", "mnuPS", F::Checkable},
        {"mnuRSR", "Run Show with Random background", "mnuPS"},
        {"pshc", "Picture Show control", "mnuPS"},
        {"mnuNavg", "Navigate...", "pshc"},
        {"mnuSZoom", "Zoom at point", "pshc"},
        {"mnuAutoZoom", "Auto Zoom at point", "pshc"},
        {"mnuGetZoomPnt", "Get AutoZoom Point", "pshc"},
        {"mswt", "On\\Off Switches", "pshc"},
        {"mnuFade", "On\\Off fading", "mswt", F::Checkable},
        {"mnuOnOf", "On\\Off comments", "mswt", F::Checked},
        {"mnuFScr", "On\\Off FullScreen", "mswt", F::Checkable},
        {"mnnOf", "On\\Off Menu", "mswt"},
        {"mnuMvPic", "Move picture", "pshc"},
        {"mnuMvRight", "Move Right  (Alt-Rigth)", "mnuMvPic"},
        {"mnuMvLeft", "Move Left  (Alt-Left)", "mnuMvPic"},
        {"mnuMvDown", "Move Down  (Alt-Down)", "mnuMvPic"},
        {"mnuMvUp", "Move Up  (Alt-Up)", "mnuMvPic"},
        {"mnuMovie", "Show only movies", "pshc", F::Checkable},
        {"mnu_Size", "Photo size...", "pshc"},
        {"edt0", "Edit show", "mnuPS"},
        {"mnuEdtComnt", "Edit comments  (Ctrl-E)", "edt0"},
        {"mnuAddInto", "Add to show...  (Ctrl-A)", "edt0"},
        {"mnuAddClone", "Clone current picture", "edt0"},
        {"mnPobo", "Show Pointers one by one  (Ctrl-P)", "edt0"},
        {"mj0", "-", "edt0"},
        {"mnPtrAddPic", "Add new Picture pointer", "edt0"},
        {"mnPtrAdd", "Add new Text pointer", "edt0"},
        {"mnPtrEdt", "Edit selected pointer", "edt0"},
        {"mnPtrManual", "Edit all pointers", "edt0"},
        {"mnPtrDel", "Delete current pointer", "edt0"},
        {"mnuSaveFile", "Save changed Picture show", "mnuPS", F::Hidden},
        {"mnsClp", "Clipboard", "mnuPS"},
        {"mnuUClpb", "Save Show Script into ClipBoard", "mnsClp"},
        {"h3", "-", "mnsClp"},
        {"mnsClpGetPic", "Create JPG from ClipBoard (MOV,AVI)", "mnsClp"},
        {"mnsClpSavPic", "Save picture to the ClipBoard  (Ctrl-C)", "mnsClp"},
        {"mnsClpSavScr", "Save screen to the ClipBoard", "mnsClp"},
        {"mnsPastePic", "Paste Picture(s) from ClipBoard  (Ctrl-V)", "mnsClp"},
        {"mnsCut", "Cut Picture  (Ctrl-X)", "mnsClp"},
        {"mnuSaveScr", "Save Show script", "mnuPS"},
        {"mnuKar", "Karaoke timer ON", "mnuPS", F::Hidden},
        {"mnuHelp", "Help  (F1)", "mnuPS"},

        {"mnuPLAdd", "Add into ClipBoard List", "mnuPicLine"},
        {"mnuPLCut", "Cut into ClipBoard", "mnuPicLine"},
        {"mnuPLRef", "Get short FileName", "mnuPicLine"},
        {"mnuPLclpb", "Save Show Script into CLipBoard", "mnuPicLine"},
        {"mnuRtit", "Refresh Title", "mnuPicLine"},

        {"mnuRfrPic", "Refresh  (Ctrl-R)", "mnFvr"},
        {"mnuDesign1", "Design Mode    (ALT-R)", "mnFvr"},
        {"mnuLupa", "Zooming glass  (Ctrl-Z or L)", "mnFvr"},
        {"h5", "-", "mnFvr"},
        {"mnHot", "Hot Actions toolbar", "mnFvr"},
        {"mnuDcrPic1", "Decorate Picture (Ctrl-Shift)", "mnFvr"},
        {"mnuListAll", "List all Pictures  (Ctrl-Space)", "mnFvr"},
        {"h4", "-", "mnFvr"},
        {"mnuGetWnd1", "Get Window with Exit", "mnFvr"},
        {"mnuRect1", "Get last frame rectangle with Exit", "mnFvr"},
        {"h6", "-", "mnFvr"},
        {"mnnPS1", "Open Picture Show...", "mnFvr"},
        {"mnuSaveScrAs1", "Save Show script as...", "mnFvr"},
        {"mg7", "-", "mnFvr"},
        {"mnuPSclp", "Open Picture Show from ClipBoard", "mnFvr"},
        {"mnuPSclpDel", "Clear ClipBoard Picture Show", "mnFvr"},
    };
    return tree;
}

// Lookups by parent name during the build need the parent to be in m_menus already, so the table's
// order is part of the contract.
ViewerMenus::ViewerMenus(QMenuBar *bar)
{
    // The first pass also inserts the empty parent of the top menus; that is harmless, because top
    // menus take the empty-parent branch and are never checked against the set.
    const QList<MenuItemSpec> &tree = ViewerMenuTree();
    // An item is a submenu when some other item names it as its parent.
    QSet<QString> parents;
    for (const MenuItemSpec &s : tree)
        parents.insert(QString::fromLatin1(s.parent));

    // "mnuFAct" is named as a parent by "mnuClipBoard", so it becomes a submenu under "mnuAct".
    // "mnuGetWnd" is nobody's parent, so it becomes a plain action under "mnuMsr".
    for (const MenuItemSpec &s : tree) {
        const QString name = QString::fromLatin1(s.name);
        const QString caption = QString::fromLatin1(s.caption);
        const QString parentName = QString::fromLatin1(s.parent);
        QAction *a = nullptr;
        if (parentName.isEmpty()) {
            QMenu *m;
            // Only "Picture Line" is kept out of the bar. It becomes a free menu parented to the
            // bar's window (or to the bar itself when the bar has no parent), so it shows only
            // when popped up.
            if (name == QLatin1String("mnuPicLine")) {
                m = new QMenu(caption, bar->parentWidget() ? bar->parentWidget() : bar);
            } else {
                // The other top menus go into the bar in table order; they start hidden through
                // their menu actions below.
                m = bar->addMenu(caption);
            }
            m->setObjectName(name);
            m_menus.insert(name, m);
            // For a top menu, the stored action is its menuAction(), so hiding that action hides
            // the menu's title in the bar.
            a = m->menuAction();
        } else {
            QMenu *parent = m_menus.value(parentName);
            // A child listed before its parent, or naming a parent that doesn't exist, gets a null
            // here. That trips the assertion in debug builds.
            Q_ASSERT(parent);
            // A "-" caption gives a separator; it still receives its object name (for example
            // "h1") and is stored like any other action.
            if (caption == QLatin1String("-")) {
                a = parent->addSeparator();
            } else if (parents.contains(name)) {
                QMenu *m = parent->addMenu(caption);
                m->setObjectName(name);
                m_menus.insert(name, m);
                a = m->menuAction();
            } else {
                a = parent->addAction(caption);
            }
        }
        // Every kind of entry (top menu, submenu, separator, item) gets the same state handling,
        // so a flag works the same on each.
        a->setObjectName(name);
        a->setVisible(!(s.flags & F::Hidden));
        a->setEnabled(!(s.flags & F::Disabled));
        // Checkable is set before checked because a QAction that is not checkable can't be
        // checked.
        a->setCheckable((s.flags & F::Checkable) != 0);
        // Checked includes the Checkable bit, so this test needs both bits. An entry flagged
        // F::Checked, such as "mnuOnOf", ends up both checkable and checked.
        a->setChecked((s.flags & F::Checked) == F::Checked);
        m_actions.insert(name, a);
    }
}

} // namespace viewer
