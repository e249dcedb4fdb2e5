// The viewer window's menu tree at work: every item connected to its operation by name, the item states
// mirrored from the viewer state, the big menus as the picture's right-click menus, and the player's own menu
// commands (navigation and themes, run, help or music, titles, open-with through the wizard library, switches).
// Items whose operation the viewer does not have are shown disabled.
#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPoint;

namespace viewer {

class frmHelp;
class ViewerMenus;

// One entry of the title menu: its text and the script position the show goes on from.
struct TitleEntry {
    QString text;
    int target = 0; // 1-based: the start of the line after the entry's line
};

// The "$rem" and "::" lines of a script as the title menu lists them.
QList<TitleEntry> TitleEntries(const QString &script);
// The navigation menu's lines, each ended by CR LF; the theme line only when themes exist.
QString NavigationMenu(const QString &themeList);

class MenuHandlers : public QObject {
    Q_OBJECT
public:
    // Builds the tree into the window's menu bar in place of whatever menus were put there before.
    explicit MenuHandlers(frmHelp &form);
    ~MenuHandlers() override;

    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // Item names whose operation is missing (always disabled).
    QStringList MissingOperations() const;

    // Checks, captions, visibility and enabled states from the viewer state.
    void Sync();
    // The right click on the picture: "Picture Show" while the show runs, else "Actions".
    void PopupBigMenu(const QPoint &globalPos);

    // The player's own commands.
    void mrn_Click();
    void PlayMusicFile();
    void mnuWith_Click();
    void mnuTit_Click();
    void mnuNavg_Click();
    void ChooseTheme();
    void mnuHelp_Click();
    void mnuMovie_Click();
    void mnnOf_Click();
    void mnuOnOff_Click();
    void cmdTool_Click();
    void mnuPLclpb_Click();
    void mRst_Click();
    // "Get AutoZoom Point" and "Get Color info": the text for a "$Zoom" step or the page's colours on the clipboard.
    void mnuGetZoomPnt_Click();
    void mnuColorInf_Click();
    // "Build photo album": thumbnails, the CD-image copy or the size measure of the show.
    void LvBuild_Click();
    // Leaves the program through the window's close path (save question, music, screen saver).
    void ExitThroughClose();
    // The wizard library's command object, created once; nullptr when it cannot be created.
    QObject *EnsureWizardObject();

private:
    struct Entry {
        std::function<void()> run;
        std::function<bool()> available; // unset: always there
    };
    void wire();
    void add(const char *name, std::function<void()> run, std::function<bool()> available = {});
    void trigger(const QString &name);
    QString chooseFrom(const QString &items);
    QString chooseAction(int kind);

    frmHelp &m_form;
    std::unique_ptr<ViewerMenus> m_menus;
    QHash<QString, Entry> m_entries;
    std::unique_ptr<QObject> m_wizard;
};

} // namespace viewer
