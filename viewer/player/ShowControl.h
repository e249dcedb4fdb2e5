// What drives a running show beside the interpreter: the deferred-action, karaoke and zooming-glass timer
// (tmr1), the curtain, scroll and zoom timer (tmr2), the run buttons, the show control buttons, the parameters
// dialog's apply order and the picture box's keys. Works on the viewer state; drawing goes through the renderer,
// the glass into an image of its own, and what belongs to the authoring tools or the window through the host.
#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace viewer {

struct ViewerState;
class Renderer;
class ShowPlayer;

// The values the parameters dialog hands back (one field per control).
struct ParamValues {
    int chkMovie = 1;
    int chkCmnt = 1;
    int cmbFade = 0;
    int cmbBgrnd = 0;
    QString txtDelay;
};

// The window's and the authoring tools' side. Unset functions do nothing (getters answer empty).
struct ControlHost {
    // Window
    std::function<void()> focusPic;
    std::function<void()> doEvents;
    std::function<void()> menuBarChanged;            // mnuPS, mnuAct, mnuAbout, mnFvr visibility changed
    std::function<void()> karaokeLabelChanged;       // lblKara caption, place or visibility changed
    std::function<void()> glassChanged;              // pic5 shown, hidden, moved or redrawn
    std::function<void()> curtainChanged;            // pic2/pic3 moved or hidden
    std::function<void()> queryUnload;               // the closing question: save, music stopped, screen saver
    std::function<void()> endProcess;
    std::function<void(const QStringList &arguments, int windowStyle)> startViewer;
    // Form sizes in twips: the form's inner area, the screen's height.
    std::function<double()> formScaleWidth, formScaleHeight, screenHeight;
    std::function<bool(const QString &title, const QString &params, ParamValues &out)> paramsDialog;
    std::function<void()> mnuLastShow;
    std::function<void()> buildThumbStrip;
    // Help pane and viewer
    std::function<QString(const QString &curLine)> getPictures;
    std::function<int()> getColor;                   // -1 when none was chosen
    std::function<QString(const QString &curLine)> getFileName;
    std::function<QString(const QString &current, const QString &def)> chooseFont; // "" when none
    std::function<QString(const QString &text)> parseGotoFile;
    std::function<void()> cmdShowEdt;
    std::function<void()> mnuHelp;
    std::function<void(int button, int shift, double x, double y)> picMouseUp;
    std::function<void()> vs2Change;                 // the menu page's scroll bar moved
    // Authoring and photo/print tools
    std::function<void(int &keyCode, int shift)> movePointerByKey;
    std::function<void()> switchDesignMode, mnuDesignClick, mnuLupa1Click, lvCmnt1Click, mnuAddIntoClick,
        lvSaveAsClick, mnuGetWndClick, mnuPastePicClick, mnClpSavPicClick, quickSaveImage, mnPoboClick, mnuCutClick,
        mnPtrDelClick, lvBagetToolsClick, setPrintSize15x10, resetPrintLayout, savePicPosition, cmExitClick,
        cmtCancelClick, mnPtrAddClick, mnPtrAddPicClick;
    std::function<void(int shift)> printMoveLeft, printMoveRight, printMoveUp, printSizeUp, printSizeDown;
    std::function<void(int kind)> handlePrintItems;
    std::function<void(int mode)> drawPrintLayout;
    std::function<void(bool keepFrame, bool keepPlace)> putBagetIntoLine;
    std::function<void(bool keep)> makePointerLine;
    std::function<void(int kind)> applyFavourite;
    std::function<void(const QString &key, const QString &value)> applyLineOption;
    std::function<void()> mnuRectClick;
    std::function<void()> picGotFocus;
};

class ShowControl : public QObject {
    Q_OBJECT
public:
    ShowControl(ViewerState &state, ShowPlayer &player, Renderer &renderer, QObject *parent = nullptr);

    ControlHost &host() { return m_host; }
    void setRenderer(Renderer &renderer) { m_renderer = &renderer; }

    // Timers
    void tmr1_Timer();
    void tmr2_Timer();
    // Run control
    void cmdRun_Click();
    void cmdTmr_Click();
    void cmdWait_Click();
    void mnuKar_Click();
    void ToggleMenuBar();
    void SetMenuBarVisible(bool visible);
    // Effects
    void mnuAutoZoom_Click();
    void mnuZoom_Click();
    void ZoomPicture(double factor);
    void DrawMagnifierFrame();
    // The zooming glass on or off (the glass menu item's switch when no picture tool takes it).
    void ToggleGlass();
    // The glass as drawn last (pic5), Pic5Width twips square.
    const QImage &Glass() const { return m_glass; }
    // Show control buttons
    void cmdFirst_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdAllPict_Click();
    void cmdParam_Click();
    void cmdbCol_Click();
    void cmdFile_Click();
    void cmdOp1_Click();
    void cmdGtf_Click();
    void cmDown_Click();
    void ClearPageState();
    void PrintMoveDown(int shift);
    // Page menu actions: the reset entries, refresh, the last rectangle with exit, the strip's title refresh
    void ResetBackground();
    void ResetBaget();
    void ResetTextBorder();
    void mnuRfrPic_Click();
    void mnuRect1_Click();
    void mnuRtit_Click();
    // Parameters dialog
    void EditShowParameters(const QString &title);
    QString ParameterText() const;
    void ApplyParameters(const ParamValues &v);
    // Keys
    void pic_KeyDown(int &keyCode, int shift);
    void pic_KeyPress(int keyAscii);

private:
    void karaokeStep(int t);
    void glassStep();
    void glassPathStep(int code);
    void drawGlass();
    void curtainStep();
    void scrollStep(int mode);
    void zoomStep(int tag);
    void continueAction();
    void keyPressFrom6(int keyAscii, bool &again);
    // Keys, one action each
    bool karaokeKey(int keyCode);
    bool magnifierKey(int keyCode, int shift);
    void spaceKey(int &keyCode, int shift);
    bool hiddenPrintKeys(int keyCode, int shift);
    void leftKey(int shift, double step);
    void rightKey(int shift, double step);
    void upKey(int shift, double step);
    void downKey(int shift, double step);
    void zoomIn(int shift);
    void zoomOut(int shift);
    void redrawAndRecord();
    void previousPageAction();
    void nextPageAction();
    void f1Key(int shift);
    void deleteKey();
    void setPointerPoint();
    bool showRunning() const;
    double picScaleWidth() const;
    double picScaleHeight() const;
    void focusPic();
    void doEvents();

    ViewerState &s;
    ShowPlayer &m_player;
    Renderer *m_renderer;
    Renderer &rend() { return *m_renderer; }
    ControlHost m_host;
    QImage m_glass;
};

} // namespace viewer
