// The main window's program-wide commands: the command buttons beyond the tool kinds, the numbered command entry
// of the container menus, the File and Version menus, the saved window layout and the active container's menus.
#include "workbench/frmMDI.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/text/TextHelpers.h"
#include "workbench/dialogs/frmSplash.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace vb;

namespace {

// One button of the command bar: its object name, label, tool tip, the member it calls, and
// whether the click must first pass ClickAllowed.
struct CommandDef {
    const char *name;
    const char *text;
    const char *toolTip;
    void (frmMDI::*handler)();
    bool debounce;
};

// clang-format off
const CommandDef kCommands[] = {
    {"cmdMap",     "Map",      "Objects Map",                &frmMDI::cmdMap_Click,     true},
    {"cmdLang",    "Library",  "Vexmoor library",            &frmMDI::cmdLang_Click,    true},
    {"cmdScript",  "Script",   "Run KV Script",              &frmMDI::cmdScript_Click,  true},
    {"cmdProp",    "Settings", "Program Settings...",        &frmMDI::cmdProp_Click,    true},
    {"cmdAbout",   "About",    "About Window",               &frmMDI::cmdAbout_Click,   true},
    {"cmdInet",    "Folders",  "",                           &frmMDI::cmdInet_Click,    true},
    {"cmdMusic",   "Music",    "Playing music. Next item.",  &frmMDI::cmdMusic_Click,   true},
    {"cmdPict",    "Pictures", "Pictures gallery. Next item", &frmMDI::cmdPict_Click,   false},
    {"cmdMusList", "Play list", "Play list",                 &frmMDI::cmdMusList_Click, false},
};
// clang-format on

} // namespace

// Buttons appear in kCommands order; the pictures and play-list buttons skip the one-second
// debounce.
void frmMDI::buildCommandButtons()
{
    // A second row, so that the action box never goes into the first row's overflow menu.
    addToolBarBreak(Qt::TopToolBarArea);
    auto *bar = new QToolBar(QStringLiteral("Commands"), this);
    bar->setObjectName(QStringLiteral("tbCommands"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Right-clicking the bar therefore opens no menu for hiding it.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    for (const CommandDef &def : kCommands) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setText(QString::fromLatin1(def.text));
        button->setToolTip(QString::fromLatin1(def.toolTip));
        button->setMinimumWidth(56);
        bar->addWidget(button);
        // The member pointer and flag are captured by value; a debounced click within a second of
        // the previous one is dropped before the member runs.
        const auto handler = def.handler;
        const bool debounce = def.debounce;
        connect(button, &QToolButton::clicked, this, [this, handler, debounce] {
            if (debounce && !ClickAllowed())
                return;
            (this->*handler)();
        });
    }
}

void frmMDI::buildFileAndVersionMenus()
{
    // The File items carry no action of their own.
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("m_File"));
    file->addAction(QStringLiteral("&Save settings"))->setObjectName(QStringLiteral("m_SaveAdminSetting"));
    file->addAction(QStringLiteral("&Read settings"))->setObjectName(QStringLiteral("m_ReadSetting"));
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"))->setObjectName(QStringLiteral("m_Exit"));
}

// Numbers 3 to 7 go to kinds 0, 2, 1, 3 and 5, so 4 opens kind 2 and 5 opens kind 1; 13 and 15
// both run the music command, and 16 and 17 open kinds 9 and 8. Apart from cmdNew_Click, which
// checks itself, none of these passes the debounce.
void frmMDI::mnu_Executer(qint32 index)
{
    switch (index) {
    case 1: m_cboEvent->setFocus(); break;
    case 2: cmdNew_Click(); break;
    case 3: kindButton_Click(0); break;
    case 4: kindButton_Click(2); break;
    case 5: kindButton_Click(1); break;
    case 6: kindButton_Click(3); break;
    case 7: kindButton_Click(5); break;
    case 8: cmdMap_Click(); break;
    case 9: cmdLang_Click(); break;
    case 10: cmdScript_Click(); break;
    case 11: cmdProp_Click(); break;
    case 12: cmdAbout_Click(); break;
    case 13:
    case 15: cmdMusic_Click(); break;
    case 14: cmdPict_Click(); break;
    case 16: OpenKind(9); break;
    case 17: OpenKind(8); break;
    default: break;
    }
}

void frmMDI::cmdMap_Click()
{
    using namespace RURereza;
    QString name;
    // An empty name means nothing was chosen, and nothing else happens.
    ShowSchemaMap(QStringLiteral("Table"), CurDatabase, CurServer, name);
    if (name.isEmpty())
        return;
    RunExplore(name);
    // The active sub-window itself is cast to frmContainer; when it is not one, no object is
    // looked up.
    auto *container = qobject_cast<frmContainer *>(m_mdiArea->activeSubWindow());
    if (!container)
        return;
    // The AUTLOADED control, when present, gets FindObject called with the name as its only
    // argument.
    if (QWidget *control = container->Control(QStringLiteral("AUTLOADED"))) {
        QVariantList args{name};
        toolwin::CallMember(control, QStringLiteral("FindObject"), args);
    }
}

void frmMDI::cmdLang_Click()
{
    // Both library commands do nothing while no LangObj is loaded.
    if (RURereza::LangObj)
        RURereza::LangCommand(QStringLiteral("KVIDE:"));
}

void frmMDI::cmdScript_Click()
{
    if (RURereza::LangObj)
        RURereza::LangCommand(QStringLiteral("KVMENU:"));
}

void frmMDI::cmdProp_Click()
{
    using namespace RURereza;
    const QString script = ProgramFolder::file(QStringLiteral("\\Settings\\Settings.kvz"));
    if (!QFileInfo(script).isFile()) {
        // Without the wizard nothing can be edited; the settings file stays as it is.
        modal::MsgBox(QStringLiteral("The settings wizard is missing:\r\n") + script +
                          QStringLiteral("\r\nThe settings were not changed."),
                      modal::vbExclamation);
        return;
    }
    // The wizard runs through the library object: PutParams hands over server, database and
    // profile kind separated by Chr(2), RUN starts the script, and ANALYZER is read again so the
    // analyzer mode follows whatever the wizard wrote.
    if (!LangObj)
        return;
    LangCommand(QStringLiteral("PutParams:") + CurServer + Chr(2) + CurDatabase + Chr(2) + ProfileKind);
    LangCommand(QStringLiteral("RUN:") + script);
    AnalyzerMode = ReadSetting(QStringLiteral("ANALYZER:"));
}

void frmMDI::cmdAbout_Click()
{
    // The dialog lives on the stack and is destroyed when this method returns after the modal run.
    frmSplash about(frmSplash::Variant::Workbench, this);
    modal::ShowModal(&about);
}

void frmMDI::cmdInet_Click()
{
    RURereza::StartNeighbour(QStringLiteral("Nelgar"),
                             {ProgramFolder::file(QStringLiteral("\\Wizards\\Favr_Dirs.txt"))}, sys::vbMinimizedFocus);
}

void frmMDI::cmdMusic_Click()
{
    GalleryCommand();
}

void frmMDI::cmdPict_Click()
{
    // Set before GalleryCommand so that the call handles a picture request rather than music.
    PictureRequest = true;
    GalleryCommand();
}

void frmMDI::cmdMusList_Click()
{
    using namespace RURereza;
    // PlayListRequest is 1000 only during this call. A GalleryMode below 1 becomes 1, that mode's
    // list is emptied, and mode 2 also marks a picture request.
    PlayListRequest = 1000;
    if (GalleryMode < 1)
        GalleryMode = 1;
    GalleryList[GalleryMode].clear();
    if (GalleryMode == 2)
        PictureRequest = true;
    GalleryCommand();
    PlayListRequest = 0;
}

void frmMDI::SaveAdminSetting()
{
    using sys::GetSetting;
    using sys::SaveSetting;
    const QString app = QStringLiteral("Talvo"), section = QStringLiteral("Setting");
    if (m_registry)
        m_registry->setblnSaveSetting(false);
    // For kinds 0 to 9, a Visible_n stored as true, in any case, is reset to False when no
    // container of that kind is open.
    for (int n = 0; n <= 9; ++n) {
        const QString key = QStringLiteral("Visible_%1").arg(n);
        if (GetSetting(app, section, key, QStringLiteral("False")).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 &&
            !ContainerOf(n))
            SaveSetting(app, section, key, QStringLiteral("False"));
    }
    if (!m_registry)
        return;
    // Each open container writes its values under its mLngID: Visible_ and Minimize_ as True, its
    // caption, and its geometry times 15, so a left edge at 100 pixels is stored as 1500.
    for (clsLoadedObject *entry : *m_registry) {
        auto *container = qobject_cast<frmContainer *>(entry->objLoadedForm());
        if (!container)
            continue;
        const QString n = QString::number(container->mLngID);
        const QRect g = container->geometry();
        auto put = [&](const char *name, const QString &value) {
            SaveSetting(app, section, QString::fromLatin1(name) + n, value);
        };
        put("Visible_", QStringLiteral("True"));
        put("Minimize_", QStringLiteral("True"));
        put("Caption_", container->Caption());
        put("Left_", QString::number(g.x() * 15));
        put("Top_", QString::number(g.y() * 15));
        put("Width_", QString::number(g.width() * 15));
        put("Height_", QString::number(g.height() * 15));
    }
}

// The previous container's menus are taken out first; a null pointer means that menu was already
// deleted.
void frmMDI::showContainerMenus(frmContainer *container)
{
    // A closed container took its menus with it.
    for (const QPointer<QAction> &a : std::as_const(m_containerMenus))
        if (a)
            menuBar()->removeAction(a);
    m_containerMenus.clear();
    if (!container)
        return;
    // The menus go before the Window menu when there is one, otherwise at the end of the menu bar,
    // in the container's order.
    QAction *before = m_mWindow ? m_mWindow->menuAction() : nullptr;
    for (QMenu *menu : container->MenuBarMenus()) {
        menuBar()->insertAction(before, menu->menuAction());
        m_containerMenus << menu->menuAction();
    }
}
