// The schema map window: boxes of tables or procedures on a scrollable surface, the links between them found in
// the catalogue or made by hand, and one object handed back to the caller. One per thread; its state outlives
// each Display, its boxes do not.
#pragma once
#include "cmdlib/LinkDiscovery.h"
#include "cmdlib/MapLinks.h"

#include <QDialog>

class LvButton;
class QComboBox;
class QFrame;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class ucEditor;
class ucListBox;

namespace virmont {

class ucTable;
class ucParam;
class MapSurface;

// The window's arrangement on twips, worked out apart from the window.
namespace maplayout {
// The window's outer size is kept at 400 by 400 twips or more.
QSizeF MinimumOuter(QSizeF outer);
// The viewport's size for the window's outer size (left 90, top 525 stay).
QSizeF ViewportSize(QSizeF outer);
// The surface inside the viewport at the scroll values: its top-left at minus the values, its bottom-right at
// the viewport's bottom-right.
QRectF SurfaceRect(double hsValue, double vsValue, QSizeF viewport);
// The tip of a parameter box for its text: its first 40 characters, line breaks as two blanks; "" for a text
// of 3 characters or fewer (no tip is set then).
QString EditorTip(const QString &text);
// Whether a draft text (its 20 characters from the header's end on) holds a map of procedures.
bool IsProcedureDraft(const QString &text, int headerLength);
} // namespace maplayout

class frmMap : public QDialog {
    Q_OBJECT
public:
    explicit frmMap(QWidget *parent = nullptr);
    ~frmMap() override;

    // ss: the objects ("|" or CR LF between them); s_Obj: start text in, "\x01Open:" + title out when a box
    // asked to be opened; b_Procs: the map kind.
    void Display(QString &ss, QString &s_Obj, bool &b_Procs, QString &s_File, bool &b_Ora);

    // Places the box of an object, or shows its hidden box again.
    void AddBox(const QString &name);
    // "Links": the links of the current box (field as for DiscoverLinks).
    void Links(const QString &field = QString());
    void RefreshLinks();
    void DeleteLink(int index);
    void DeleteBox(int index);
    void ClearMap();
    // The box text of a table: its field names, each followed by CR LF.
    QString TableFields(const QString &name) const;
    // A click on link k at time t (ms): in a procedure map two clicks within 300 ms show both texts.
    void LinkClicked(int k, qint64 t);
    // Ends a pending "Create Link" of a procedure map: the boxes' lists are disabled again.
    void CancelLinkSource();
    // Hides the "More..." panel.
    void HideMorePanel();
    // Fills TableNames (tables, then views) and ProcNames from the catalogue.
    void LoadNameLists();
    // The in-place editor lost the focus: its text goes back to the parameter box named by its tag.
    void EditorDone();

    // Window commands.
    void OpenDraft();     // "Open"
    void PasteDraft();    // "Paste Draft"
    void EditClipBook();  // "ClipBoard book"
    void ShowGrid();      // "Show DB Grid"
    void SwitchKind();    // "Switch Tables"
    void CloseWindow();   // "Close window", "Save & Exit"
    void ShowMorePanel(); // "More..."
    // The panel's timer ran out: the panel hides, unless a button of it is being pressed right now.
    void PanelTimerFired();

    int TableBoxCount() const { return int(boxes.size()); }
    ucTable *Box(int index) const { return boxes.value(index); }
    MapLinkTable &LinkTable() { return links; }
    MapSurface *Surface() const { return surface; }
    QWidget *Viewport() const { return pic; }
    QScrollBar *HScroll() const { return hs; }
    QScrollBar *VScroll() const { return vs; }
    QComboBox *KindCombo() const { return cmbTbl; }
    ucListBox *PickList() const { return txtTables; }
    QPushButton *PickOk() const { return cmdTbl; }
    QFrame *MorePanel() const { return frame; }
    QTimer *PanelTimer() const { return tmr; }
    QMenu *PopupMenu() const { return mnuPopUp; }
    ucEditor *Editor() const { return ucEdt; }
    // A button of the top row or of the panel by its caption; nullptr for none.
    LvButton *Button(const QString &caption) const;
    // The pick list under the kind combo; "OK" places the chosen objects (or the current one).
    void ShowPickList();
    void PickListOk();
    void PickListDoubleClick();

    QString ObjectList;
    QString StartText;
    bool ProcMode = false;
    bool IsOracle = false;
    QString MapFile;
    bool Initialised = false;
    int CurDraftNo = 0;       // the draft of MapFile shown, 0 for none
    int PendingDraftNo = 0;   // a draft to show after the window reopens for the other kind
    QString PendingDraft;
    QString TableAliases; // permanent aliases of the map file's check page, one per line
    QString ClipBook;     // every text the map put on the clipboard, each followed by two CR LF
    QString TableNames;   // for the editor's code chooser: tables then views, one per line
    QString ProcNames;
    bool SkipKeyPress = false; // the editor drops its next key press
    bool Refreshing = false;
    QString LinkSource; // a procedure map's "Create Link" start, waiting for a field drag
    double NextBoxX = 250;
    double NextBoxY = 200;
    int CurBox = 0;
    int CurLink = 0;
    // A field drag over the surface: its start and last point (twips); drawn while dragActive.
    QPointF DragStart;
    QPointF DragLast;
    bool DragActive = false;
    qint64 LastClickTime = -1;
    int LastClickLink = 0;
    // Answers the Oracle table choice; the default asks in the library's master-detail window.
    std::function<std::optional<QStringList>(const QStringList &)> chooseTables;

    // The drafts side plugs in here. DraftReader rebuilds the map from a draft text (titled or a bare body);
    // AutomaticSave writes the automatic save before the window closes or hands an object back; ParamTextDone
    // gives parameter box k the text (and tip) of the in-place editor. Unset, drafts are not read and nothing
    // is saved.
    std::function<void(const QString &draft)> DraftReader;
    std::function<void()> AutomaticSave;
    std::function<void(int k, const QString &text, const QString &tip)> ParamTextDone;

    // Drafts (frmMapDrafts.cpp).
    // Rebuilds the map from a draft text: titled, a bare body, or anything between.
    void LoadDraft(const QString &text);
    // The body lines of the map as it stands (visible boxes, links, parameter boxes).
    QString BuildBody() const;
    void SaveDraft();    // "Save draft as"
    void CopyDraft();    // "into ClipBoard"
    void ReplaceDraftCommand(); // "Replace Draft"
    void EditDrafts();   // "Edit drafts"
    bool AutoSave = false; // the next save writes the automatic save file

    // Parameter boxes (frmMapParams.cpp). Box k ends the links whose end is "_Param." and k.
    int ParamBoxCount() const { return int(params.size()); }
    ucParam *ParamBox(int k) const { return params.value(k); }
    // A field (or any text) dropped on the surface at x, y (twips): a new parameter box linked to it.
    void DropParam(const QString &text, double x, double y);
    // Opens the in-place editor on box k's text.
    void EditParam(int k);
    void DeleteParam(int k);

    // Map commands (frmMapCommands.cpp).
    void ClearSelections(); // "Clear selections"
    void DeleteCurrent();   // "Delete"
    void PrintInfo();       // "Print Info"
    void SelectQuery();     // "Select"
    // The code chooser for the editor; the default opens the workbench's chooser window.
    std::function<QString(const QString &text, int caret)> chooseCode;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void firstActivation();
    void startContent();
    void loadDraft(const QString &text);
    void leaveForOtherKind(const QString &draft, int number);
    void layoutViewport();
    void scrolled();
    void unload();
    void unloadBoxes();
    void wireBox(ucTable *box);
    int indexOf(const ucTable *box) const;
    void moveBox(ucTable *box, double xTek, double yTek);
    void showObject(ucTable *box);
    void makeLink(ucTable *box);
    LinkDiscoveryContext context();
    std::optional<FieldPlace> locate(const QString &title, const QString &item) const;
    LvButton *button(QWidget *parent, const char *name, const QString &caption);
    void wireDraftSide();
    void editorKeyDown(int &keyCode, int &shift);
    void clearParams();
    // After links were deleted: boxes keep the number of their link, a box whose link went is hidden.
    void paramLinksChanged(bool hideOrphans = true);
    // After all links were found again: every visible parameter box gets its link back.
    void relinkParams();
    void moveParam(ucParam *box, double xTek, double yTek);
    std::optional<FieldPlace> paramPlace(const QString &item) const;

    QComboBox *cmbTbl = nullptr;
    QPushButton *cmdTbl = nullptr;
    LvButton *cmdAct = nullptr;
    LvButton *cmdExec = nullptr;
    LvButton *cmdSelect = nullptr;
    LvButton *cmdSwitch = nullptr;
    QList<LvButton *> buttons;
    ucListBox *txtTables = nullptr;
    QWidget *pic = nullptr;
    MapSurface *surface = nullptr;
    QScrollBar *hs = nullptr;
    QScrollBar *vs = nullptr;
    QFrame *frame = nullptr;
    QTimer *tmr = nullptr;
    QMenu *mnuPopUp = nullptr;
    ucEditor *ucEdt = nullptr;
    QList<ucTable *> boxes;
    QList<ucParam *> params;
    MapLinkTable links;
    QString answer;
};

// The drawing surface: links painted from their records under the boxes, at the scroll offset.
class MapSurface : public QWidget {
    Q_OBJECT
public:
    MapSurface(frmMap *map, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    frmMap *map;
};

// The calling thread's map window.
frmMap &MapWindow();

} // namespace virmont
