// The viewer's main window for picture shows: start-up from the command line, the page canvas, the show
// player with its renderer, the tips text, opening another show and the show history.
#pragma once
#include "viewer/ScreenSaver.h"
#include "viewer/ViewerState.h"

#include <QMainWindow>
class QFrame;
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class PictureBox;
}

namespace viewer {

class PlainRenderer;
class ShowAuthoring;
class Renderer;
class ShowControl;
class PictureMouse;
class MenuHandlers;
class ShowPlayer;
struct StartRequest;

class frmHelp : public QMainWindow {
    Q_OBJECT
public:
    explicit frmHelp(const QStringList &arguments, QWidget *parent = nullptr);
    ~frmHelp() override;

    ViewerState &state() { return m_state; }
    ShowPlayer &player() { return *m_player; }
    ShowControl &control() { return *m_control; }
    // The karaoke label, the zooming glass and the show's button bar as the window shows them.
    QLabel *karaokeLabel() const { return lblKara; }
    QLabel *glass() const { return pic5; }
    QWidget *buttonBar() const { return fram; }
    forms::PictureBox *picture() const { return pic; }
    // Puts a renderer in place of the plain page drawing (it draws into picture()).
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer &renderer() { return *m_renderer; }
    QPlainTextEdit *tips() const { return txt; }
    // Design mode, its menus and panels.
    ShowAuthoring &authoring() { return *m_authoring; }
    // The program end the start-up or a script asked for.
    bool EndRequested() const { return m_endRequested; }

    // Start-up: reads the command line once (or the show command of a restart) and acts on it.
    void Form_Activate();
    // Switches the running viewer to another show (from the help pane, the open command, the clipboard show).
    void ucNelgar1_PlayShow(const QString &path, const QString &startLine = QString());
    void cmdOpen_Click();
    void mnuLastShow_Click();
    // "Edit PictureShow script": the show's script in the script editor, its result applied to the show.
    void EditShowScript();
    // Starts a second viewer on the current picture with its menu bar off.
    void RunPictureMenuOff();
    // Asks to save a changed script; false when the user cancelled nothing (closing is never cancelled).
    void Form_QueryUnload();
    void Form_Unload();
    void Form_Resize();
    // The menu tree and its operations.
    MenuHandlers *menus() const { return m_menus; }

signals:
    // The start-up asks for the help pane (with a file to open, or none).
    void HelpPaneRequested(const QString &startFile, bool closeAfterCopy);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startShow(const StartRequest &req, const QString &pendingStartLine);
    void showPicture(const StartRequest &req);
    void showTips();
    void runCompareDialog();
    void endProgram();
    void askToSave();
    void wireControl();
    void syncMenus();
    void showGlass();
    void showKaraokeLabel();
    void showCurtain();

    ViewerState m_state;
    forms::PictureBox *pic;
    QPlainTextEdit *txt;
    std::unique_ptr<PlainRenderer> m_plain;
    std::unique_ptr<Renderer> m_own; // a renderer set from outside
    Renderer *m_renderer = nullptr;
    std::unique_ptr<ShowPlayer> m_player;
    std::unique_ptr<ShowControl> m_control;
    std::unique_ptr<PictureMouse> m_mouse;
    QFrame *m_shape1 = nullptr; // the selection rectangle, or a menu page's highlight
    void showSelection();
    QLabel *lblKara = nullptr;
    QLabel *pic5 = nullptr;
    QWidget *pic2 = nullptr;
    QWidget *pic3 = nullptr;
    QWidget *fram = nullptr;
    QPushButton *cmdTmr = nullptr;
    bool m_quitting = false;
    ScreenSaverInhibitor m_saver;
    ShowAuthoring *m_authoring = nullptr;
    bool m_endRequested = false;
    double m_drawnWidth = 0;
    double m_drawnHeight = 0;
    MenuHandlers *m_menus = nullptr;
};

// Runs the viewer: shows, pictures and tips in the main window; the help pane for everything else.
int RunViewer(const QStringList &arguments);

} // namespace viewer
