// Design mode in the viewer window: the "Design Mode" switch, the "Edit show" and measure menu items, the
// hot-actions panel frMenu and the decorate-picture panel FrameTools, wired to the authoring operations.
// Buttons whose operations other tools provide stay disabled here.
#pragma once
#include <QObject>
#include <QString>

#include <functional>

class LvButton;
class QAction;
class QComboBox;
class QFrame;
class QMenu;

namespace viewer {

class frmHelp;
class PanelMirror;
struct ViewerState;

class ShowAuthoring : public QObject {
    Q_OBJECT
public:
    explicit ShowAuthoring(frmHelp &form);

    // Shows the check of mnuDesign on the menu items, the "Edit show" menu and the window's back colour.
    void SyncDesignMode();

    void mnuDesign_Click();
    void cmdTool_Click();       // opens the hot-actions panel
    void lvBagetTools_Click();  // opens the decorate-picture panel
    void LvRefresh_Click();
    void mnuSaveScr_Click();
    void LvSaveAs_Click();
    void NewShowScript();
    void ofAdd();
    void mnuAddClone_Click();
    void mnuGetWnd_Click();
    QString GetTwoWindows(int kind);
    void RememberLupa();
    void SetPageBackColor();
    void SetTextBorderColor();
    void ScaleBackRect(double factor);
    void HidePanels();
    void mnuPastePic_Click();
    void mnuEdtComnt_Click();
    void mnuAbout_Click();
    // The captions of the window's menus in menu order.
    QStringList MenuCaptions() const;
    void msav_Click();
    void mnuDelPic_Click();
    void mnuFRen_Click();
    void mnuProp_Click();
    // The properties of the show file and the page's picture in list mark-up.
    static QString PropertiesText(const QString &showFile, const QString &picture);
    // Edits the page's caption: a title text goes into its "::" line, a picture comment into "PictCmnt.txt";
    // textOnly changes only the caption shown.
    void EditComment(bool textOnly);
    void LvCmnt1_Click();
    void mnuPSclp_Click();
    void mnuPSclpDel_Click();
    void mnuClipBoard_Click();

    // The "Save..." items other than the script's (1 to 3, 6 to 9), run by the picture-file tools.
    std::function<void(int item)> saveItem;

    QFrame *frMenu = nullptr;
    QFrame *FrameTools = nullptr;
    QComboBox *cmbRGB = nullptr;
    PanelMirror *FrameToolsMirror = nullptr; // FrameTools.Visible follows the panel
    PanelMirror *frMenuMirror = nullptr;     // and frMenu.Visible its panel
    // The menu tree's "Design Mode" item and "Edit show" menu, handed over once the tree is built.
    QAction *mnuDesign = nullptr;
    QMenu *edt0 = nullptr;
    LvButton *button(const QString &name) const;

private:
    ViewerState &state();
    void replayAt(int pos);
    void restartShow();
    void focusPic();
    void copyToClipboard(const QString &text, const QString &message);
    bool pageLineCurrent();

    frmHelp &m_form;
};

} // namespace viewer
