// The show interpreter and navigation: one tick of the show timer reads script lines up to the next page and
// hands it to the renderer; GotoPage enters the show at a page number, label, position or searched text.
// Everything works on the viewer state; what needs the window goes through the host's functions, so the
// player runs headless in tests.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace viewer {

struct ViewerState;
class Renderer;

// The window's side of the player. Unset functions do nothing (askFolder then answers "").
struct PlayerHost {
    std::function<void(int pointer)> setMousePointer; // screen-wide mouse pointer: 0 default, 3 I-beam, 11 wait
    std::function<void()> focusPic;
    std::function<void()> doEvents;
    std::function<void(int ms)> sleep;                 // the pause after handing a file to the desktop
    std::function<void()> endProgram;
    std::function<bool(const QString &path)> shellOpen;
    std::function<bool(const QString &path)> playMusic;
    std::function<void(const QStringList &arguments, int windowStyle)> startViewer;
    std::function<QString(const QString &missingFile)> askFolder; // the folder chosen for a missing picture
    // Other parts of the viewer the interpreter hands over to.
    std::function<void(const QString &text, const QString &backSpec)> editTopicText; // text page topic editor
    std::function<void()> lupaMenu;                    // the zooming-glass menu item
    std::function<void(int keyCode, int shift)> keyDown;
    std::function<void()> autoZoom;                    // starts a zoom on tmr2
    std::function<void(const QString &arguments)> editShowParameters; // before a curtain opens
    std::function<void()> layoutCurtain;               // places the two curtain halves
    std::function<void()> makeThumbsFolder;            // run-through mode
    std::function<void(int kind, const QString &path, const QString &sub)> collectShowFile;
    std::function<void()> rememberHistory;             // background, colours and frame of the page left
    std::function<void()> hideSelection;
};

class ShowPlayer : public QObject {
    Q_OBJECT
public:
    ShowPlayer(ViewerState &state, Renderer &renderer, PlayerHost host = {}, QObject *parent = nullptr);

    PlayerHost &host() { return m_host; }
    // The renderer pages go to from now on (the window swaps in the full renderer).
    void setRenderer(Renderer &renderer) { m_renderer = &renderer; }

    void PauseShow();
    // One interpreter tick (the Timer event of tmr; also called directly).
    void tmr_Timer();
    void ShowPointersOnce();
    void NextRefStage();
    // Sets ShowFolder from a "$PATH:" value (relative to the script's folder unless absolute).
    void SetShowFolder(const QString &path);
    QString GetShowFolder() const;

    // n < 0: page -n; label: the "$LBL:" line; 1 <= n < 300000: the first page at or after ScriptPos;
    // otherwise the user is asked for a page number or a text to search.
    void GotoPage(int n, const QString &label = QString());
    void NextPage();
    void PreviousPage();
    void AskShowDelay();
    void ContinuePrompt();

    void PlayExecFile();
    void ReadPictComment();
    QString AskFolderOfFile(const QString &path);
    void ScrollFinished();

    // The message the last end screen showed (for the window's caption and tests).
    QString EndMessage() const { return m_endMessage; }
    bool EndScreenShown() const { return m_endShown; }

    static double TimeOfDaySeconds();

signals:
    // The end screen was drawn: the show has stopped playing.
    void EndScreen();

private:
    struct Tick;
    enum class Step { Next, End, Display };
    void runLines(Tick &t);
    Step handleLine(Tick &t);
    Step handlePage(Tick &t);
    Step handleExec(Tick &t);
    // Page display: true when the next line is to be read in the same tick.
    bool display(Tick &t);
    // End of the script: true when reading goes on (the show starts over).
    bool endOfScript(Tick &t);
    void drawEndScreen(const QString &message);
    void recoverMissingFile(Tick &t, int errorCode);
    void pointer(int p);
    void focusPic();
    void loadPicture(const QString &path);

    ViewerState &s;
    Renderer *m_renderer;
    Renderer &rend() { return *m_renderer; }
    PlayerHost m_host;
    QString m_endMessage;
    bool m_endShown = false;
    int m_lastCurrentPage = 0;
};

} // namespace viewer
