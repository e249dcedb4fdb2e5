// The container child window of the main window: one per tool window. It hosts one tool control, added under the
// name "AUTLOADED" with the tag "A_LOAD", lays it out on every resize, hands it the waiting request (the shared
// PendingParam) or the focus on every activation, and takes itself out of the registry of open tool windows when
// it closes. It talks to its control only through the protocol members, called late, by name.
#pragma once
#include <QMdiSubWindow>
#include <QPixmap>
#include <QString>
#include <functional>

class QMenu;
class clLoadedObjCollection;

class frmContainer : public QMdiSubWindow {
    Q_OBJECT
    // Read by name by the tool controls to learn their kind.
    Q_PROPERTY(qint16 mLngID READ mLngIDValue)

public:
    explicit frmContainer(QWidget *parent = nullptr);
    ~frmContainer() override;

    qint16 mLngID = 0;                             // the ToolKind of the hosted control
    clLoadedObjCollection *mColReference = nullptr; // the registry; none until the main window hands it over

    qint16 mLngIDValue() const { return mLngID; }
    // A number unique to this window for the run (never 0).
    qint32 hWnd() const { return m_hwnd; }

    // Outer size in twips; a maximised or minimised window does not take a new size.
    double Width() const;
    double Height() const;
    void setWidth(double twips);
    void setHeight(double twips);
    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // The background picture drawn at the top left of the window's surface.
    QPixmap Picture() const { return m_picture; }

    // The control collection: controls added at run time, in order of adding.
    void AddControl(QWidget *control, const QString &name);
    QWidget *Control(const QString &name) const;
    QList<QWidget *> Controls() const;
    // Takes the named control out and destroys it once control returns to the event loop.
    bool RemoveControl(const QString &name);

    // Makes the kind's submenu visible (its items come with the container menus).
    void ShowKindMenu(const QString &menuName);
    QString KindMenu() const { return m_kindMenu; }
    // "Main" and "Favourites": what the main window's menu bar shows while this window is the active child.
    QList<QMenu *> MenuBarMenus() const;
    bool KindMenuVisible(const QString &menuName) const;
    // Where the program-wide items go: the main window's mnu_Executer and RunNelgar unless replaced.
    struct MenuShell {
        std::function<void(int code)> executer;
        std::function<void(const QString &text)> runNelgar;
    };
    static void setMenuShell(MenuShell shell);

    // The list of the hosted editor's open texts for kinds 2 and 6, "" for any other kind.
    Q_INVOKABLE QString GetInfo(qint32 &kind);

    // Asks the hosted control whether the window may close (a control without QueryUnload always may); false
    // when it is to stay, as after Cancel on unsaved changes.
    bool QueryUnload();

    // The window's events.
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void markLayoutChanged();
    void buildMenus();
    void Executer(int code);
    void RunNelgarText(const QString &text);
    void HostedMenu(int index);
    void ExplorerItem(int item, int startCode);
    void Searching(int index);

    QWidget *m_surface;
    QPixmap m_picture;
    qint32 m_hwnd;
    QString m_kindMenu;
    QMenu *m_ddd = nullptr;
    QMenu *m_favr = nullptr;
    bool m_unloaded = false;
};
