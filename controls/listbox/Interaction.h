// The interactive half of the list control: the keys and the quick search of the drawing surface, the mouse, the
// pop-up menus and their commands (folding, navigation, search, bookmarks, item menu), the two pop-up lists and
// the inline edit box. One instance belongs to one control and holds the state of these handlers; it acts on the
// control only through its members, its state and its signals.
#pragma once
#include "controls/listbox/QuickSearch.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;
class ucListBox;

namespace listbox {

// What the control asks of the programs around it. Process-wide; tests replace the members.
struct ListServices {
    // The workbench's detail dialog (frmMsDet) as the look-up dialog showing a whole text: returns when closed.
    std::function<void(const QString &text)> showDetail;
    // Starts a command line with a window style, without waiting; failures are ignored.
    std::function<void(const QString &commandLine, int windowStyle)> startProgram;
    // Shows a pop-up menu at a global pixel position and returns when it has closed (the chosen command has run).
    std::function<void(QMenu *menu, const QPoint &globalPos)> popupMenu;
    // The DTS tool's information window (frmInfo): shows a text in a list and returns when closed.
    std::function<void(const QString &text)> showInfo;
};
ListServices &Services();
// The minimal look-up dialog used when no workbench dialog is installed: the text, read-only, and OK.
void ShowDetailText(const QString &text);
// The DTS tool's information window (frmInfo.Display): its own list in TEXT mode showing text, modal. The text
// of the list's current line after OK, "" after Cancel.
QString InfoDisplay(const QString &text);

class Interaction : public QObject {
    Q_OBJECT
public:
    explicit Interaction(ucListBox &list);
    ~Interaction() override;

    // ---- keyboard and quick search ----
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void ToggleSelect();
    void ColumnFromX(double X, bool bSetOffset);
    void DoFind(const QString &str);

    // ---- mouse ----
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    // The DTS tool's grids: hovering, dragging and releasing a header row's column border. True when the move
    // was the column sizer's alone.
    bool SizeColumns(int Button, double X, double Y);
    // The line shown on the row under Y; 0 when none.
    int LineAtY(double Y) const;
    QWidget *guideLine() const { return m_guide; }
    void SurfaceClick();
    void SurfaceDblClick();
    void TimerTick();
    void ShowLineReport();

    // ---- commands of the pop-up menu ----
    void CollapseBlock(int mode);
    void ExpandBlock();
    void ResetFolds();
    void CollapseSelected();
    void FilterSelected();
    void GoBlockDown();
    void GoBlockUp();
    void GoToLabel();
    void GoBack();
    void GoToProcedure();
    void GoToDeclaration();

    void SearchCommand(int which); // 0 clipboard, 2 whole project, 3 selected module
    void QuickFindWord();
    void LogicalSearch();
    void DeferredDBSearch();
    void VarInfo();
    void SaveIntoHistory();
    void ToggleColorAnalysis();
    void OpenOrEdit();

    void CreateBookmark();
    void ShowBookmarks();
    void SelectFromList(bool select);
    void ShowSelectedLines();

    void SelectAll();
    void ClearAllSelection();
    void CopySelection(bool fromKey);
    void AddSelection();
    void SelectFromClipboard();
    void PasteText();
    void PrintText();

    // The other builds' Format, Comment and Uncomment commands (by iMenuState), and the DTS tool's element view.
    void FormatLines();
    void ShowElementAttributes();

    void ShowSearchList();
    void ItemMenu(int iCode);

    // ---- state of the handlers ----
    bool bCtrlDown = false;
    QString sWord;
    QString sWordNext;
    int iClickLevel = 0;
    int iMenuState = 0;
    int iCollapseMode = 0;
    QString sBookmarks;
    QString sCopyBuffer;
    bool bListPick = false;

    double SavedX = 0;
    double SavedY = 0;
    bool bFileDragArmed = false;
    int DragRow = 0;
    int DragLastLine = 0;
    int DragDir = 0;
    quint32 DownTick = 0;
    int AutoScrollDir = 0;
    int UpX = 0;
    int UpY = 0;
    double LastTipX = 0;
    double LastTipY = 0;

    QStringList history() const;
    QList<SearchItem> searchItems() const;
    // Builds and sets up the pop-up menu for a right-button release at (X, Y) without showing it; returns the
    // menu that would pop up (nullptr when none would).
    QMenu *PrepareMenu(double X, double Y);
    QMenu *titleMenu() const { return mnuTitle; }
    QMenu *nullMenu() const { return mnuNull; }
    QAction *item(const QString &name) const;
    // Items of the item menu and of the empty list's menu.
    QAction *ownItem(const QString &name) const { return m_ownItems.value(name, nullptr); }

private:
    // keys
    void OpenPrompt(const QString &typed, int selectForm);
    void RunSearch(const SearchRequest &req);
    void SeparatorSkip();
    void CellMove(int code);
    void CopyCurrentLine();
    void HistoryOrPrompt();
    void PlaceOverLowerHalf(QWidget *w) const;

    // mouse
    void ShowLineTip(double X, double Y);
    void EnableEditItems(bool bOn);
    void TreeClick();
    int RowAt(double Y) const;
    void RestoreCursor();

    // menus
    void BuildItemMenus();
    void ConnectCommands();
    void SetCaptionsFromPointer(double X);
    void RunPopup(QMenu *menu, double X, double Y);

    // pop-up lists and edit box
    void SearchListClick();
    void SearchListPicked();
    void HistoryPicked();
    void HideList(QListWidget *w);
    void OpenEditBox(const QString &text);
    void EditCommit();
    bool eventFilter(QObject *watched, QEvent *event) override;

    void FillSearchList(const QList<SearchItem> &items);
    SearchLists ReadLists() const;
    void WriteLists(const SearchLists &lists);
    void Jump(int line);

    ucListBox &m_list;
    QListWidget *lbx = nullptr;
    QListWidget *lst = nullptr;
    QLineEdit *txtEdit = nullptr;
    QTimer *tmr = nullptr;
    QMenu *mnuTitle = nullptr;
    QMenu *mnuNull = nullptr;
    QHash<QString, QAction *> m_ownItems;
    QWidget *m_guide = nullptr; // the column sizer's vertical line; its header line in m_guideLine
    int m_guideLine = 0;
    bool m_forwarding = false;
    bool m_ownCursor = false;
};

} // namespace listbox
