/*
 * Drives the viewer window's menu tree by item name. wire() fills a hash from each name to an
 * operation and an optional availability test, and connects each leaf action to trigger().
 * trigger() runs the entry and then calls Sync(), which copies checks, captions, visibility and
 * enabled states from ViewerState onto the actions; every submenu also calls Sync() as it opens.
 * Commands that ask the user go through a frmFont popup list whose "n|text" result is read by
 * chosenLine or by its first character. The constructor runs wire() before it hands actions to the
 * authoring tools and fills the control host's empty hooks, and it ends with one Sync().
 */
#include "viewer/player/MenuHandlers.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/system/Music.h"
#include "platform/system/Shell.h"
#include "viewer/ModBas.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/DesignWiring.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/CommentSwitch.h"
#include "viewer/player/FileAssociation.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StripWindow.h"
#include "viewer/player/ViewerMenus.h"
#include "viewer/render/Clipboard.h"
#include "controls/LvButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcMenus, "nelgar.menus")

namespace viewer {

namespace {
// Popup lists, the navigation menu and show scripts all end their lines with CR LF, so every
// builder and reader here uses this one constant.
const QString kCrLf = QStringLiteral("\r\n");

// The line number of a popup-list result ("3|text" gives 3); 0 when nothing was chosen.
int chosenLine(const QString &result)
{
    // bar > 0 needs at least one character before the bar, so "|text" gives 0; a non-numeric
    // prefix also gives 0, because toInt returns 0 when it fails.
    const int bar = int(result.indexOf(QLatin1Char('|')));
    return bar > 0 ? result.left(bar).toInt() : 0;
}
} // namespace

// Walks the script one CR LF-ended line at a time and considers only lines longer than two
// characters that start with ':' or '$'. A line that contains "$rem" anywhere, in any case,
// becomes an indented entry. A "::" line lists its text before the first '{' (unless the brace
// comes first), cut to 90 characters. Other lines are skipped. For "::Intro{x}\r\nA\r\n" the first
// line ends at 10 and next is 12, so the entry is "Intro" with target 13.
QList<TitleEntry> TitleEntries(const QString &script)
{
    QList<TitleEntry> entries;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = script.indexOf(kCrLf, start);
        if (end < 0)
            break; // text after the last CR LF is not read
        const QString line = script.mid(start, end - start);
        const qsizetype next = end + 2;
        if (line.size() > 2 && (line.startsWith(QLatin1Char(':')) || line.startsWith(QLatin1Char('$')))) {
            QString text;
            bool listed = false;
            if (line.contains(QLatin1String("$rem"), Qt::CaseInsensitive)) {
                // mid(4) drops the first four characters, so "$rem Part two" lists as "  Part
                // two"; '#' becomes a space here, as in the "::" branch.
                text = QStringLiteral("  ") + line.mid(4).trimmed().replace(QLatin1Char('#'), QLatin1Char(' '));
                listed = true;
            } else if (line.startsWith(QLatin1String("::"))) {
                QString t = line.mid(2);
                const qsizetype brace = t.indexOf(QLatin1Char('{'));
                if (brace >= 1)
                    t = t.left(brace);
                text = t.left(90).trimmed().replace(QLatin1Char('#'), QLatin1Char(' '));
                listed = true;
            }
            if (listed)
                entries.append({text, int(next) + 1});
        }
        start = next;
    }
    return entries;
}

// The line order is fixed, because mnuNavg_Click maps the chosen numbers 1 to 6 onto these lines
// in this order. The theme line is added only when the theme list is longer than two characters,
// and mnuNavg_Click repeats that test before it calls ChooseTheme.
QString NavigationMenu(const QString &themeList)
{
    QString text = QStringLiteral("Next (/+\\Ctrl-Right/-\\)") + kCrLf + QStringLiteral("Previous (/+\\Ctrl-Left/-\\)") +
                   kCrLf + QStringLiteral("Continue (/+\\Enter/-\\)") + kCrLf +
                   QStringLiteral("Stop/Next (/+\\SpaceBar/-\\)") + kCrLf +
                   QStringLiteral("GoTo any Picture number or substring (/+\\Ctrl-F/-\\)") + kCrLf;
    if (themeList.size() > 2)
        text += QStringLiteral("Choose /+\\Theme/-\\...") + kCrLf;
    return text;
}

// The form is this object's parent, so it is destroyed with the window. The menu bar itself is
// hidden: its menus are shown as popups and reached through the actions handed out below.
MenuHandlers::MenuHandlers(frmHelp &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("MenuHandlers"));
    QMenuBar *bar = form.menuBar();
    m_menus = std::make_unique<ViewerMenus>(bar);
    bar->hide();
    // wire() runs first, so every entry and connection exists before the tools receive their
    // actions and before the closing Sync() derives enabled states from the entries.
    wire();
    // The tools switch and test the tree's items.
    ShowAuthoring &a = form.authoring();
    a.mnuDesign = action(QStringLiteral("mnuDesign"));
    a.edt0 = menu(QStringLiteral("edt0"));
    // Called only after both mnuDesign and edt0 have been assigned.
    a.SyncDesignMode();
    // Each tool is optional: findChild returns nullptr when the window has none, and that tool's
    // actions are then not handed over.
    if (auto *design = form.findChild<authoring::DesignWiring *>())
        design->mnsCut = action(QStringLiteral("mnsCut"));
    if (auto *photo = form.findChild<authoring::PhotoTools *>()) {
        photo->mnu_Size = action(QStringLiteral("mnu_Size"));
        photo->mnuPrintPic = action(QStringLiteral("mnuPrintPic"));
        photo->mnuA4opn = action(QStringLiteral("mnuA4opn"));
    }
    // The strip pops up the tree's "Picture Line" menu, whose items run the strip's operations.
    if (auto *strip = form.findChild<StripWindow *>())
        strip->setPictureLineMenu(menu(QStringLiteral("mnuPicLine")));

    // The show bar's two buttons of the player.
    if (auto *tools = qobject_cast<QToolBar *>(form.buttonBar())) {
        // The handler parameter is generic so each button can take its own lambda; Qt::NoFocus
        // stops the buttons from taking keyboard focus when clicked.
        const auto button = [&](const QString &name, const QString &caption, const QString &tip, auto handler) {
            auto *b = new QPushButton(caption, tools);
            b->setObjectName(name);
            b->setToolTip(tip);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, handler);
            tools->addWidget(b);
        };
        button(QStringLiteral("cmdShowEdt"), QStringLiteral("Edit"), QStringLiteral("Edit PictureShow script"),
               [this] { m_form.EditShowScript(); });
        button(QStringLiteral("cmdTool"), QStringLiteral("Tools"), QStringLiteral("Hot actions"),
               [this] { cmdTool_Click(); });
    }
    // Each host hook is filled only when it is empty, so a handler that was already installed
    // keeps precedence over these defaults.
    ControlHost &h = form.control().host();
    if (!h.cmdShowEdt)
        h.cmdShowEdt = [this] { m_form.EditShowScript(); };
    if (!h.mnuHelp)
        h.mnuHelp = [this] { mnuHelp_Click(); };
    // The reset items write the page's options through the one page-line writer.
    if (!h.applyLineOption)
        h.applyLineOption = [this](const QString &key, const QString &value) {
            ApplyLineOption(m_form.state(), key, value);
        };
    // The build button is enabled and connected only when it is found disabled; a button that is
    // already enabled gets no connection here.
    if (LvButton *b = form.authoring().button(QStringLiteral("LvBuild")); b && !b->Enabled()) {
        b->Enabled(true);
        connect(b, &LvButton::Click, this, &MenuHandlers::LvBuild_Click);
    }
    // This first Sync() gives every action its starting state, including disabled items whose
    // operation is missing.
    Sync();
}

MenuHandlers::~MenuHandlers() = default;

QAction *MenuHandlers::action(const QString &name) const
{
    return m_menus->action(name);
}

QMenu *MenuHandlers::menu(const QString &name) const
{
    return m_menus->menu(name);
}

// QHash::insert replaces an existing entry of the same name, so the last add() for a name wins; an
// empty available means the item is always offered.
void MenuHandlers::add(const char *name, std::function<void()> run, std::function<bool()> available)
{
    m_entries.insert(QString::fromLatin1(name), {std::move(run), std::move(available)});
}

void MenuHandlers::wire()
{
    frmHelp &f = m_form;
    ViewerState &s = f.state();
    ShowAuthoring &a = f.authoring();
    ShowControl &c = f.control();
    auto *tools = f.findChild<authoring::ShowTools *>();
    auto *design = f.findChild<authoring::DesignWiring *>();
    auto *photo = f.findChild<authoring::PhotoTools *>();
    auto *strip = f.findChild<StripWindow *>();
    // An operation of a tool the window may lack, or one the control reaches through its host.
    const auto tool = [](auto *t, auto member) -> std::function<void()> {
        // For an absent tool this returns an empty function, so the entry has no run: trigger()
        // ignores it, Sync() disables the item and MissingOperations() lists it.
        if (!t)
            return {};
        return [t, member] { (t->*member)(); };
    };
    // For operations the control reaches through its host: run calls the hook only if it is set at
    // that moment, and available reports whether it is set, so the item follows hooks installed
    // after wiring.
    const auto hosted = [&c](std::function<void()> ControlHost::*fn) {
        return Entry{[&c, fn] {
                         if (c.host().*fn)
                             (c.host().*fn)();
                     },
                     [&c, fn] { return bool(c.host().*fn); }};
    };
    const auto addHosted = [&](const char *name, std::function<void()> ControlHost::*fn) {
        m_entries.insert(QString::fromLatin1(name), hosted(fn));
    };
    // Shared by mnuLupa1 and mnuLupa: the host's hook is preferred, and the control's own
    // ToggleGlass is the fallback.
    const auto glass = [&c] {
        if (c.host().mnuLupa1Click)
            c.host().mnuLupa1Click();
        else
            c.ToggleGlass();
    };
    // The move items pan a picture larger than the window (scroll modes 1 to 4).
    const auto move = [&f](int code) { return [&f, code] { f.renderer().MovePicture(code); }; };

    // "Actions"
    add("mrn", [this] { mrn_Click(); });
    add("mnuWith", [this] { mnuWith_Click(); });
    add("mnuClipBoard", [&a] { a.mnuClipBoard_Click(); });
    add("mnuFRen", [&a] { a.mnuFRen_Click(); });
    add("msav", [&a] { a.msav_Click(); });
    add("mnuMoveShow", tool(tools, &authoring::ShowTools::mnuMoveShow_Click));
    add("mnuDelPic", [&a] { a.mnuDelPic_Click(); });
    add("mnnPS", [&f] { f.cmdOpen_Click(); });
    add("mnuA4opn", tool(photo, &authoring::PhotoTools::mnuA4opn_Click));
    add("mnuGetWnd", [&a] { a.mnuGetWnd_Click(); });
    add("mnuDevided", [&a] { a.GetTwoWindows(0); });
    addHosted("mnuRect", &ControlHost::mnuRectClick);
    add("mnuColorInf", [this] { mnuColorInf_Click(); });
    add("mnuSides", tool(tools, &authoring::ShowTools::mnuSides_Click));
    add("mnuZoom", [&c] { c.mnuZoom_Click(); });
    add("mnuLastShow", [&f] { f.mnuLastShow_Click(); });
    add("mnuOnOff", [this] { mnuOnOff_Click(); });
    add("mnu_Size1", tool(photo, &authoring::PhotoTools::ofSize));
    add("mnuPrintPic", tool(photo, &authoring::PhotoTools::mnuPrintPic_Click));
    add("mRst", [this] { mRst_Click(); });
    add("mnuProp", [&a] { a.mnuProp_Click(); });
    // Registers the show files with the command line that GetExeCommand returns for this program.
    add("mnuQ7M", [] { FileAssociation::AssignShowFiles(GetExeCommand()); });
    add("mnClpGetPic", tool(tools, &authoring::ShowTools::mnClpGetPic_Click));
    add("mnClpSavPic", tool(tools, &authoring::ShowTools::mnClpSavPic_Click));
    add("mnClpSavScr", tool(tools, &authoring::ShowTools::mnClpSavScr_Click));
    add("mnuPastePic", [&a] { a.mnuPastePic_Click(); });
    add("mnuCut", tool(design, &authoring::DesignWiring::mnuCut_Click));
    add("mnuUClpb1", [this] { mnuPLclpb_Click(); });

    // "Picture Show"
    add("mnuTit", [this] { mnuTit_Click(); });
    add("mnuLupa1", glass);
    add("mnuDcrPic", [&a] { a.lvBagetTools_Click(); });
    add("mnuDesign", [&a] { a.mnuDesign_Click(); });
    add("mnuRSR", [&s] { mnuRSR_Click(s); });
    add("mnuNavg", [this] { mnuNavg_Click(); });
    add("mnuSZoom", [&c] { c.mnuZoom_Click(); });
    add("mnuAutoZoom", [&c] { c.mnuAutoZoom_Click(); });
    add("mnuGetZoomPnt", [this] { mnuGetZoomPnt_Click(); });
    // Only the state flag is flipped here (mnuFScr below works the same way); trigger() calls
    // Sync() right after, and that puts the new check mark on the action.
    add("mnuFade", [&s] { s.mnuFade.Checked = !s.mnuFade.Checked; });
    add("mnuOnOf", [this] { mnuOnOff_Click(); });
    add("mnuFScr", [&s] { s.mnuFScr.Checked = !s.mnuFScr.Checked; });
    add("mnnOf", [this] { mnnOf_Click(); });
    add("mnuMvRight", move(1));
    add("mnuMvLeft", move(2));
    add("mnuMvDown", move(3));
    add("mnuMvUp", move(4));
    add("mnuMovie", [this] { mnuMovie_Click(); });
    add("mnu_Size", tool(photo, &authoring::PhotoTools::ofSize));
    add("mnuEdtComnt", [&a] { a.mnuEdtComnt_Click(); });
    add("mnuAddInto", [&a] { a.ofAdd(); });
    add("mnuAddClone", [&a] { a.mnuAddClone_Click(); });
    add("mnPobo", tool(tools, &authoring::ShowTools::mnPobo_Click));
    add("mnPtrAddPic", tool(tools, &authoring::ShowTools::mnPtrAddPic_Click));
    add("mnPtrAdd", tool(tools, &authoring::ShowTools::mnPtrAdd_Click));
    add("mnPtrEdt", tool(tools, &authoring::ShowTools::mnPtrEdt_Click));
    add("mnPtrManual", tool(tools, &authoring::ShowTools::mnPtrManual_Click));
    add("mnPtrDel", tool(tools, &authoring::ShowTools::mnPtrDel_Click));
    add("mnuSaveFile", [&a] { a.mnuSaveScr_Click(); });
    add("mnuUClpb", [this] { mnuPLclpb_Click(); });
    add("mnsClpGetPic", tool(tools, &authoring::ShowTools::mnClpGetPic_Click));
    add("mnsClpSavPic", tool(tools, &authoring::ShowTools::mnClpSavPic_Click));
    add("mnsClpSavScr", tool(tools, &authoring::ShowTools::mnClpSavScr_Click));
    add("mnsPastePic", [&a] { a.mnuPastePic_Click(); });
    add("mnsCut", tool(design, &authoring::DesignWiring::mnuCut_Click));
    add("mnuSaveScr", [&a] { a.mnuSaveScr_Click(); });
    add("mnuKar", [&c] { c.mnuKar_Click(); });
    add("mnuHelp", [this] { mnuHelp_Click(); });

    // "Picture Line": the strip's own operations
    add("mnuPLAdd", tool(strip, &StripWindow::mnuPLAdd_Click));
    add("mnuPLCut", tool(strip, &StripWindow::mnuPLCut_Click));
    add("mnuPLRef", tool(strip, &StripWindow::mnuPLRef_Click));
    add("mnuPLclpb", [this] { mnuPLclpb_Click(); });
    add("mnuRtit", [&c] { c.mnuRtit_Click(); });

    // "Favourites"
    add("mnuRfrPic", [&c] { c.mnuRfrPic_Click(); });
    add("mnuDesign1", [&a] { a.mnuDesign_Click(); });
    add("mnuLupa", glass);
    add("mnHot", [this] { cmdTool_Click(); });
    add("mnuDcrPic1", [&a] { a.lvBagetTools_Click(); });
    add("mnuListAll", [&c] { c.cmdAllPict_Click(); });
    // This Favourites copy runs the same operation as mnuGetWnd and then leaves the program
    // through the window's close path.
    add("mnuGetWnd1", [this, &a] {
        a.mnuGetWnd_Click();
        ExitThroughClose();
    });
    // Unlike mnuRect, this entry has its own availability test, so it is disabled while the host
    // lacks mnuRectClick; in that state trigger() never runs it and never reaches
    // ExitThroughClose.
    add("mnuRect1",
        [this, &c] {
            if (c.host().mnuRectClick)
                c.host().mnuRectClick();
            ExitThroughClose();
        },
        [&c] { return bool(c.host().mnuRectClick); });
    add("mnnPS1", [&f] { f.cmdOpen_Click(); });
    add("mnuSaveScrAs1", [&a] { a.LvSaveAs_Click(); });
    add("mnuPSclp", [&a] { a.mnuPSclp_Click(); });
    add("mnuPSclpDel", [&a] { a.mnuPSclpDel_Click(); });

    // Only leaf actions are connected; separators and actions that open a submenu are skipped. A
    // leaf with no entry still gets the connection, and trigger() then does nothing for it.
    for (const MenuItemSpec &setting : ViewerMenuTree()) {
        const QString name = QString::fromLatin1(setting.name);
        QAction *act = m_menus->action(name);
        if (!act || act->isSeparator() || act->menu())
            continue;
        connect(act, &QAction::triggered, this, [this, name] { trigger(name); });
    }
    // What an item shows is brought up to date each time its menu opens.
    for (const MenuItemSpec &setting : ViewerMenuTree())
        if (QMenu *m = m_menus->menu(QString::fromLatin1(setting.name)))
            connect(m, &QMenu::aboutToShow, this, &MenuHandlers::Sync);
    // Opening "Actions", or "Favourites" on the next line, pauses the running show.
    connect(m_menus->menu(QStringLiteral("mnuAct")), &QMenu::aboutToShow, this, [this] { m_form.player().PauseShow(); });
    connect(m_menus->menu(QStringLiteral("mnFvr")), &QMenu::aboutToShow, this, [this] { m_form.player().PauseShow(); });
    // Opening "Move picture" stops a pan under way.
    connect(m_menus->menu(QStringLiteral("mnuMvPic")), &QMenu::aboutToShow, this,
            [this] { m_form.state().tmr2.setEnabled(false); });
    // Opening "Picture Show" pauses the show and disables tmr1, which stops any pending timeout,
    // including one armed by the navigation or theme commands.
    connect(m_menus->menu(QStringLiteral("mnuPS")), &QMenu::aboutToShow, this, [this] {
        m_form.player().PauseShow();
        m_form.state().tmr1.setEnabled(false);
    });
    // "About" has no items: opening it shows the About box, after its empty menu is closed again.
    QMenu *about = m_menus->menu(QStringLiteral("mnuAbout"));
    connect(about, &QMenu::aboutToShow, this, [this, about] {
        // The zero-delay timer fires after the menu has appeared, so hide() can close it before
        // the About box opens; inside aboutToShow itself the menu is not yet on screen.
        QTimer::singleShot(0, this, [this, about] {
            about->hide();
            m_form.authoring().mnuAbout_Click();
        });
    });
}

void MenuHandlers::trigger(const QString &name)
{
    // Nothing runs when the name has no entry, the entry has no operation or its availability test
    // fails. Otherwise the operation runs and Sync() refreshes every item, because one command can
    // change state that other items show.
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd() || !it->run || (it->available && !it->available()))
        return;
    qCDebug(lcMenus) << "menu item" << name;
    it->run();
    Sync();
}

QStringList MenuHandlers::MissingOperations() const
{
    QStringList missing;
    // Top-level items (empty parent), separators and submenu actions are never counted. A leaf
    // counts as missing when it has no entry, an empty run or a failing test, so the list changes
    // as host hooks are set or cleared.
    for (const MenuItemSpec &setting : ViewerMenuTree()) {
        const QString name = QString::fromLatin1(setting.name);
        const QAction *act = m_menus->action(name);
        if (!act || act->isSeparator() || act->menu() || QString::fromLatin1(setting.parent).isEmpty())
            continue;
        const auto it = m_entries.constFind(name);
        if (it == m_entries.constEnd() || !it->run || (it->available && !it->available()))
            missing << name;
    }
    return missing;
}

void MenuHandlers::Sync()
{
    const ViewerState &s = m_form.state();
    // set() does nothing for a name the tree lacks, so an absent item is skipped without error.
    const auto set = [this](const char *name, auto apply) {
        if (QAction *act = m_menus->action(QString::fromLatin1(name)))
            apply(act);
    };
    const auto check = [&](const char *name, bool on) { set(name, [on](QAction *x) { x->setChecked(on); }); };
    const auto show = [&](const char *name, bool on) { set(name, [on](QAction *x) { x->setVisible(on); }); };

    show("mnuAct", s.mnuAct.Visible);
    show("mnuPS", s.mnuPS.Visible);
    show("mnFvr", s.mnFvr.Visible);
    show("mnuAbout", s.mnuAbout.Visible);
    // setChecked has no effect on an action that is not checkable, so mnuDesign1 is made checkable
    // before its check is set; both design items show the one mnuDesign flag.
    check("mnuDesign", s.mnuDesign.Checked);
    set("mnuDesign1", [](QAction *x) { x->setCheckable(true); });
    check("mnuDesign1", s.mnuDesign.Checked);
    check("mnuLupa1", s.mnuLupa1.Checked);
    check("mnuFade", s.mnuFade.Checked);
    check("mnuFScr", s.mnuFScr.Checked);
    check("mnuMovie", s.mnuMovie.Checked);
    set("mnuMovie", [](QAction *x) { x->setCheckable(true); });
    check("mnuOnOf", s.mnuOnOf.Checked);
    check("mnuRSR", s.mnuRSR.Checked);
    set("mnuRSR", [&s](QAction *x) {
        x->setCheckable(true);
        x->setChecked(s.mnuRSR.Checked);
    });
    // mnuKar is shown when its flag says so or when KarBlock holds any text.
    show("mnuKar", s.mnuKar.Visible || !s.KarBlock.isEmpty());
    set("mnuHelp", [&s](QAction *x) {
        // An empty caption stands for "Help  (F1)", the same default mnuHelp_Click uses when it
        // chooses between opening help and the music menu.
        x->setText(s.mnuHelp.Caption.isEmpty() ? QStringLiteral("Help  (F1)") : s.mnuHelp.Caption);
    });
    set("edt0", [&s](QAction *x) { x->setEnabled(s.mnuDesign.Checked); });

    // Items whose operation is missing stay disabled; the cut items follow the prepared cut-out.
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        if (QAction *act = m_menus->action(it.key()))
            act->setEnabled(it->run && (!it->available || it->available()));
    for (const QString &name : MissingOperations())
        if (QAction *act = m_menus->action(name))
            act->setEnabled(false);
    // This runs last, so it can only narrow: a cut item stays enabled only if the passes above
    // enabled it and mnuCut.Enabled is set.
    for (const char *name : {"mnuCut", "mnsCut"})
        set(name, [&s](QAction *x) { x->setEnabled(x->isEnabled() && s.mnuCut.Enabled); });
}

void MenuHandlers::PopupBigMenu(const QPoint &globalPos)
{
    // mnuZoom is forced visible before the sync. "Picture Show" opens when its flag is visible or
    // "Actions" is hidden, so with both visible, or both hidden, it is "Picture Show"; only when
    // Actions alone is visible does "Actions" open, with the show paused.
    ViewerState &s = m_form.state();
    if (QAction *zoom = m_menus->action(QStringLiteral("mnuZoom")))
        zoom->setVisible(true);
    Sync();
    QMenu *m;
    if (s.mnuPS.Visible || !s.mnuAct.Visible) {
        m = m_menus->menu(QStringLiteral("mnuPS"));
        // The show bar stands beside the menu while it is open.
        s.fram.Visible = true;
        if (m_form.buttonBar())
            m_form.buttonBar()->setVisible(true);
        // SingleShotConnection removes this hide handler after it fires once, so repeated popups
        // do not pile up handlers.
        connect(
            m, &QMenu::aboutToHide, this,
            [this] {
                m_form.state().fram.Visible = false;
                if (m_form.buttonBar())
                    m_form.buttonBar()->setVisible(false);
            },
            Qt::SingleShotConnection);
    } else {
        m = m_menus->menu(QStringLiteral("mnuAct"));
        m_form.player().PauseShow();
    }
    m->popup(globalPos);
}

QString MenuHandlers::chooseFrom(const QString &items)
{
    // The list dialog lives in its own scope and is destroyed before DoEvents lets pending events
    // run; callers read the returned "n|text" string.
    QString result;
    {
        frmFont list(&m_form);
        result = list.ofMenu(items, 0);
    }
    forms::DoEvents();
    return result;
}

QString MenuHandlers::chooseAction(int kind)
{
    // kind selects one of frmFont's built-in lists; this file uses 5 for mrn_Click, 2 for
    // mRst_Click and 3 for LvBuild_Click.
    return chooseFrom(frmFont::MenuItems(kind));
}

void MenuHandlers::mrn_Click()
{
    ViewerState &s = m_form.state();
    // Choice 1 acts only when a picture is current and opens its file with the desktop's program;
    // choice 3 needs the ShowTools child; an unknown or cancelled choice does nothing.
    switch (chosenLine(chooseAction(5))) {
    case 1:
        if (!s.CurLine.isEmpty())
            sys::ShellOpen(DiskPath(s.CurLine));
        break;
    case 2: m_form.RunPictureMenuOff(); break;
    case 3:
        if (auto *tools = m_form.findChild<authoring::ShowTools *>())
            tools->RunMSPaint();
        break;
    case 4: m_form.authoring().mnuPSclp_Click(); break;
    case 5: PlayMusicFile(); break;
    default: break;
    }
}

void MenuHandlers::PlayMusicFile()
{
    // The open dialog starts in the program's Music folder and lists all files.
    const QString path = ShowCommonDialog(QStringLiteral("O"), QString(), ProgramFolder::file(QStringLiteral("Music")),
                                          QStringLiteral("All Files (*.*)|*.*"), 0);
    // A path of one character or less is taken as a cancelled dialog.
    if (path.size() > 1)
        sys::ShellOpen(path); // the desktop's program plays it, not the viewer
}

QObject *MenuHandlers::EnsureWizardObject()
{
    // The object is created on the first call and kept in m_wizard. If creation fails nothing is
    // stored, so the next call tries again. The APPPATH command, with a trailing '/', is sent
    // once, before the object is stored.
    if (m_wizard)
        return m_wizard.get();
    QString error;
    std::unique_ptr<QObject> lib(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
    if (!lib) {
        qCWarning(lcMenus) << "wizard library not created:" << error;
        return nullptr;
    }
    automation::Invoke(lib.get(), QStringLiteral("Command"),
                       {QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'), QVariant()});
    m_wizard = std::move(lib);
    return m_wizard.get();
}

void MenuHandlers::mnuWith_Click()
{
    ViewerState &s = m_form.state();
    m_form.player().PauseShow();
    // The show is paused even when no picture is current.
    if (s.CurLine.isEmpty())
        return; // no picture to open
    QObject *lib = EnsureWizardObject();
    if (!lib)
        return;
    // PutParams with the current picture's disk path goes to the same object before the RUN
    // command that starts the workshop script.
    automation::Invoke(lib, QStringLiteral("Command"), {QStringLiteral("PutParams:") + DiskPath(s.CurLine), QVariant()});
    // The script of this installation's own workshop, beside the program.
    automation::Invoke(lib, QStringLiteral("Command"),
                       {QStringLiteral("RUN:") + ProgramFolder::file(QStringLiteral("WorkShop/Openfile.txt")), QVariant()});
}

void MenuHandlers::mnuTit_Click()
{
    ViewerState &s = m_form.state();
    m_form.player().PauseShow();
    // FolderAsked and LoadedPictureLine are cleared before the list opens, whether or not a title
    // is then chosen.
    s.FolderAsked = 0;
    s.LoadedPictureLine.clear();
    const QList<TitleEntry> entries = TitleEntries(s.ShowScript);
    QString list;
    for (const TitleEntry &e : entries)
        list += e.text + kCrLf;
    // total is the list's length counted without CR LF, one character per entry besides its text.
    // The list opens only when total reaches 3; a single entry "ab" gives 2 + 1 = 3, and no
    // entries give 0, so nothing opens.
    qsizetype total = 0;
    for (const TitleEntry &e : entries)
        total += e.text.size() + 1;
    if (total >= 3) {
        const int n = chosenLine(chooseFrom(list));
        // The chosen number must name an existing entry. Its target becomes ScriptPos,
        // PendingRefBlock is dropped and tmr_Timer is called at once.
        if (n >= 1 && n <= entries.size()) {
            s.ScriptPos = entries.at(n - 1).target;
            s.PendingRefBlock.clear();
            m_form.player().tmr_Timer();
        }
    }
    // Focus returns to the picture whether or not a title was chosen.
    m_form.picture()->setFocus();
}

void MenuHandlers::mnuNavg_Click()
{
    ViewerState &s = m_form.state();
    // The show bar is hidden before the list opens.
    s.fram.Visible = false;
    if (m_form.buttonBar())
        m_form.buttonBar()->setVisible(false);
    switch (chosenLine(chooseFrom(NavigationMenu(ModBas::ThemeList)))) {
    case 1: m_form.player().NextPage(); break;
    case 2: m_form.player().PreviousPage(); break;
    case 3:
        // Continue is not run directly: tmr1 is armed with tag "-102" and a 200 ms interval.
        s.tmr1.setTag(QStringLiteral("-102"));
        s.tmr1.setInterval(200);
        s.tmr1.setEnabled(true);
        break;
    // 32 is the space character's code, the key that the "Stop/Next" line names.
    case 4: m_form.control().pic_KeyPress(32); break;
    case 5: m_form.player().GotoPage(0, QString()); break;
    case 6:
        if (ModBas::ThemeList.size() > 2)
            ChooseTheme();
        break;
    default: break;
    }
}

void MenuHandlers::ChooseTheme()
{
    ViewerState &s = m_form.state();
    const QString result = chooseFrom(ModBas::ThemeList);
    // n is the first two characters without the bar. "1|All" gives "1" and clears the filter,
    // "3|Birds" gives "3" and "12|Sea" gives "12"; an empty result gives "" and leaves everything
    // unchanged.
    const QString n = result.left(2).remove(QLatin1Char('|'));
    if (n.isEmpty())
        return;
    if (n == QLatin1String("1")) {
        s.ThemeFilter.clear(); // the show goes on unfiltered, not restarted
        return;
    }
    // The filter is everything after the first bar, such as "Birds" for "3|Birds"; tmr1 is then
    // armed with tag "333" and 200 ms.
    s.ThemeFilter = result.mid(result.indexOf(QLatin1Char('|')) + 1);
    s.tmr1.setTag(QStringLiteral("333"));
    s.tmr1.setInterval(200);
    s.tmr1.setEnabled(true);
}

void MenuHandlers::mnuHelp_Click()
{
    ViewerState &s = m_form.state();
    // A caption that contains "F1", or an empty MusicDevice, opens the help show in a second
    // viewer; any other caption offers Play and Stop for MusicDevice.
    const QString caption = s.mnuHelp.Caption.isEmpty() ? QStringLiteral("Help  (F1)") : s.mnuHelp.Caption;
    if (caption.contains(QLatin1String("F1")) || s.MusicDevice.isEmpty()) {
        m_form.player().PauseShow();
        StartViewer({ProgramFolder::file(QStringLiteral("ZavaZide.nlg"))}, 2);
        return;
    }
    QString path = s.MusicDevice;
    // A MusicDevice value wrapped in double quotes has them stripped, so a quoted a.mid becomes
    // a.mid.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    switch (chosenLine(chooseFrom(QStringLiteral("Play from Start") + kCrLf + QStringLiteral("Stop") + kCrLf))) {
    case 1:
        sys::StopMusic();
        // Playing needs the player host's playMusic hook; without it, choice 1 only stops the
        // music.
        if (m_form.player().host().playMusic)
            m_form.player().host().playMusic(DiskPath(path));
        break;
    case 2: sys::StopMusic(); break;
    // Cancelling resets the caption, so the next Help click opens help instead of this menu.
    default: s.mnuHelp.Caption = QStringLiteral("Help  (F1)"); break;
    }
}

void MenuHandlers::mnuMovie_Click()
{
    ViewerState &s = m_form.state();
    // With a script loaded, mnuLastShow_Click runs after the toggle, under the new setting.
    s.mnuMovie.Checked = !s.mnuMovie.Checked;
    if (!s.ShowScript.isEmpty())
        m_form.mnuLastShow_Click();
}

void MenuHandlers::mnnOf_Click()
{
    // The bar is switched after the menu has closed.
    ViewerState &s = m_form.state();
    // tmr1 is armed with tag "-101" and 100 ms.
    s.tmr1.setTag(QStringLiteral("-101"));
    s.tmr1.setInterval(100);
    s.tmr1.setEnabled(true);
}

void MenuHandlers::mnuOnOff_Click()
{
    ViewerState &s = m_form.state();
    // The switch logic lives in the free function. This passes it a refresh that runs only when a
    // script or a current picture exists, and a step that returns focus to the picture.
    viewer::mnuOnOff_Click(
        s, m_form.player(),
        [this, &s] {
            if (!s.ShowScript.isEmpty() || !s.CurLine.isEmpty())
                m_form.authoring().LvRefresh_Click();
        },
        [this] { m_form.picture()->setFocus(); });
}

void MenuHandlers::cmdTool_Click()
{
    ViewerState &s = m_form.state();
    // Nothing happens while freeText or pic1 is visible.
    if (s.freeText.Visible || s.pic1.Visible)
        return;
    // Before the tools open, the show bar hides, tmr stops and FrameTools hides. A visible pic5 is
    // hidden and the host's glassChanged hook is told, and a visible Fram2 is left through
    // cmExitClick. Only then do the authoring tools open and frMenu is marked visible.
    s.fram.Visible = false;
    if (m_form.buttonBar())
        m_form.buttonBar()->setVisible(false);
    s.tmr.setEnabled(false);
    s.FrameTools.Visible = false;
    if (s.pic5.Visible) {
        s.pic5.Visible = false;
        if (m_form.control().host().glassChanged)
            m_form.control().host().glassChanged();
    }
    if (s.Fram2.Visible && m_form.control().host().cmExitClick)
        m_form.control().host().cmExitClick();
    m_form.authoring().cmdTool_Click();
    s.frMenu.Visible = true;
}

void MenuHandlers::mnuPLclpb_Click()
{
    // The strip's own copy is preferred; without a strip, the script and NotesTail go to the
    // clipboard together.
    if (auto *strip = m_form.findChild<StripWindow *>()) {
        strip->mnuPLclpb_Click();
        return;
    }
    const ViewerState &s = m_form.state();
    render::CopyToClipboard(authoring::ScriptForClipboard(s.ShowScript, s.NotesTail),
                            QStringLiteral("Picture Show script is placed into ClipBoard."));
}

void MenuHandlers::mRst_Click()
{
    ShowControl &c = m_form.control();
    const QString result = chooseAction(2);
    // A result of two characters or less counts as cancelled. The first character picks the reset,
    // so only choices 1 to 5 act, and choice 4 runs all three resets in order.
    if (result.size() <= 2)
        return;
    switch (result.at(0).unicode()) {
    case '1': c.ResetBackground(); break;
    case '2': c.ResetTextBorder(); break;
    case '3': c.ResetBaget(); break;
    case '4':
        c.ResetBackground();
        c.ResetTextBorder();
        c.ResetBaget();
        break;
    case '5': m_form.authoring().mnuPSclpDel_Click(); break;
    default: break;
    }
}

void MenuHandlers::mnuGetZoomPnt_Click()
{
    // An empty spec leaves the clipboard unchanged.
    const QString point = ZoomPointSpec(m_form.state());
    if (!point.isEmpty())
        render::CopyToClipboard(point, QStringLiteral("Point coordinates are placed into ClipBoard."));
}

void MenuHandlers::mnuColorInf_Click()
{
    render::CopyToClipboard(ColorInfo(m_form.state()), QStringLiteral("Color Info is placed into ClipBoard."));
}

void MenuHandlers::LvBuild_Click()
{
    ViewerState &s = m_form.state();
    auto *tools = m_form.findChild<authoring::ShowTools *>();
    // ThumbsForAll is cleared on entry and again at the end, so it is false after every return.
    s.ThumbsForAll = false;
    if (m_form.authoring().frMenu)
        m_form.authoring().frMenu->hide();
    s.frMenu.Visible = false;
    if (!tools || s.ShowScript.isEmpty())
        return;
    QChar choice = QLatin1Char('1'); // a plain picture list: thumbnails for the new pictures at once
    // Only a script that contains "$PATH:" (in any case) offers the list; a result shorter than
    // three characters cancels, and otherwise its first character is the choice.
    if (s.ShowScript.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive)) {
        const QString result = chooseAction(3);
        if (result.size() < 3)
            return;
        choice = result.at(0);
    }
    // Choice '2' calls MakeThumbs(true); '1' and any unlisted character call MakeThumbs(false);
    // '5' does nothing.
    switch (choice.unicode()) {
    case '4': tools->MeasureShow(); break;
    case '3': tools->mnuMoveShow_Click(); break;
    case '5': break;
    default: tools->MakeThumbs(choice == QLatin1Char('2')); break;
    }
    s.ThumbsForAll = false;
}

void MenuHandlers::ExitThroughClose()
{
    // The window's close asks to save a changed script, stops the music and releases the screen saver.
    m_form.close();
    // This follows close(), so the window's close handling has run before the event loop is told
    // to end with code 0.
    QCoreApplication::exit(0);
}

} // namespace viewer
