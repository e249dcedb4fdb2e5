// ucEditor: the code editor control. It keeps its text as lines, colours each line as it is stored, draws the
// visible rows itself on a persistent surface with its own caret, and reports to its host through signals.
// One source serves every deliverable; the build (ControlBuild) is chosen at construction.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/editor/EditCore.h"
#include "controls/editor/EditorCommands.h"
#include "controls/editor/EditorInput.h"
#include "controls/editor/EditorMenu.h"
#include "controls/editor/EditorMouse.h"
#include "controls/editor/EditorPainter.h"
#include "controls/editor/EditorSearch.h"
#include "controls/editor/EditorState.h"
#include "controls/editor/KeyHandler.h"
#include "controls/editor/LineList.h"
#include "controls/editor/Navigation.h"
#include "controls/editor/TagAssist.h"
#include "controls/editor/LineStore.h"
#include "controls/editor/SelectionOps.h"

#include "platform/forms/System.h"

#include <QList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollBar;

class ucEditor : public QWidget {
    Q_OBJECT
    editor::EditorState st; // first: the public variables below refer into it

public:
    explicit ucEditor(ControlBuild build = ControlBuild::Workbench, QWidget *parent = nullptr);
    ~ucEditor() override;

    ControlBuild Build() const { return st.build; }

    // Public variables (the help viewer's build has no bOra and bHtml; the command library's and the scheme
    // editor's no bHtml: there they are ignored).
    bool &Locked;
    bool &noColor;
    bool &bOra;
    qint32 &iF2Tick;
    bool &bHtml;

    // Public members, in the order of their slots.
    // Scheme editor's build only, ahead of the others: one colour of the scheme; "OK" or an "Error:" text when
    // idx is outside 0..12 (background) or 0..10 (text), in which case nothing changes.
    QString SetColor(qint32 &idx, qint32 &iCode, qint32 &iColor);
    void theKey(int &KeyCode, int &Shift);
    void ofSelection(qint32 &nBeg, qint32 &nEnd, QList<qint32> &nArr);
    QVariant FindWord(const QString &strIn, bool bAll, bool bCmnt);
    qint32 SetStrPos(qint32 numstr);
    void InsertText(qint32 Num, const QString &str);
    void AddSpaces(qint32 Num, const QString &strIn);
    void ReplaceItem(qint32 Num, const QString &str, bool bQuick);
    void AddStr(const QString &str);
    void AddItem(const QString &str);
    void PicKeyDown(int &KeyCode, int Shift);
    void Clear();
    QString Text() const;
    void Text(const QString &str);
    qint32 ListCount() const { return store.count(); }
    qint32 ListIndex() const { return st.CurLine; }
    QString List(qint32 ListIndex) const;
    QString getValue() const;
    forms::Color BackColor() const { return m_backColor; }
    void HScroll(bool vNewValue);
    void BackColor(forms::Color vNewValue);
    void FontSize(double New_FontSize);
    qint32 FontSize() const;
    void SelStart(qint32 New_SelStart);
    qint32 Sel_Start() const;
    qint32 SelStart() const;
    qint32 SelLength() const;
    QString SelText() const;
    void Refresh();
    QString FontName() const;
    void FontName(const QString &New_FontName);
    void MarkTekPos();
    QString CaretPos() const;
    void Set_CaretPos(qint32 &iPos);
    void ColorSchema(qint32 nSchema, bool &bRefresh);
    void SetPicture(QString &strIn);

    // Persisted properties: "BackColor" (default 0x8000000F) and "FontSize" (default 10).
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // Helpers the other parts of the editor use.
    QString GetLineText(int line, bool forAnalysis) const;
    qint32 GetLineKind(int line) const { return store.kind(line); }
    static QString GetClipboardScriptPath();
    void SetVScrollValue(int v);
    void ClearSelection();

    // Scrolling and caret.
    int NextVisibleLine(int &line) const;
    int PrevVisibleLine(int &line) const;
    void MoveCaretDown();
    void MoveCaretUp();
    void ScrollDownOne();
    void ScrollUpOne();
    void PageUp();
    void PageDown();
    void NotifyClick();
    void PlaceCaret(const QString &lineText = QString());
    void CreateEditorCaret();
    void Layout();
    void Redraw();
    // endState: the state at the end of the line when the caller knows it (colouring found it), so that a load
    // need not walk the line's marks again.
    void StoreLine(const QString &text, std::optional<int> endState = std::nullopt);
    void LoadColorScheme(qint32 &scheme);

    // Colouring after a change.
    void RecolourFrom(int line);
    void ComputeLineEndState(int line);
    void ScrollToCaretColumn(const QString &lineText = QString());

    // Internals for hosts' tests and the editing half.
    editor::EditorState &State() { return st; }
    const editor::EditorState &State() const { return st; }
    editor::LineStore &Lines() { return store; }
    const editor::LineStore &Lines() const { return store; }
    editor::EditorPainter &Painter() { return *painter; }
    editor::EditorSurfaces &Surfaces() { return sf; }
    forms::PictureBox *Surface() const { return sf.pic; }
    forms::PictureBox *Gutter() const { return sf.pic1; }
    QScrollBar *VScroll() const { return vs; }
    QScrollBar *HScrollBar() const { return hs; }
    QTimer *AutoScrollTimer() const { return tmr; }
    QTimer *GestureTimer() const { return Tmr1; }
    QTimer *CaretTimer() const { return tmr2; }
    // The 400 ms gesture timer's tag: the word it searches for.
    QString Tmr1Tag;
    // The tick count the editor's timings read (drag delay, shake gesture, held Up and scroll bar). Replaceable so
    // that tests step the time themselves instead of racing a loaded machine.
    std::function<quint32()> TickCount = &forms::GetTickCount;

signals:
    void OpenScript(const QString &wrd);
    void HasFindDialog(bool &bHas);
    void GoProc(const QString &wrd);
    void Search(const QString &wrd);
    void DBSearch(const QString &wrd);
    void TextDone();
    void CtrlTab();
    void DblClick();
    void Click();
    void Change();
    void CodeGotFocus();
    void UpdateString(qint32 NumLine, const QString &NewLine);
    void CodeLostFocus(qint32 NumLine);
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void ucLostFocus();
    void CtrlEnter();
    // A persisted property changed ("BackColor", "HScroll"), for the host's property store.
    void PropertyChanged(const QString &name);

public:
    // The parts of the editing half.
    editor::EditCore &Core() { return *core; }
    editor::SelectionOps &Selection() { return *selection; }
    editor::KeyHandler &Keys() { return *keys; }
    editor::EditorMouse &Mouse() { return *mouse; }
    editor::EditorMenu &Menu() { return *menu; }
    editor::EditorCommands &Commands() { return *commands; }
    editor::LineList *LineList() const { return lbx; }
    // The bookmark list (newest first; see Bookmarks.h for its form).
    const QString &Bookmarks() const { return nav->Bookmarks; }
    editor::Navigation &Nav() { return *nav; }
    editor::TagAssist &Assistant() { return *assist; }
    // Sets the horizontal scroll position; its change handler repaints.
    void setHScrollValue(int v);
    // The horizontal scroll bar's change step: moves the surface, redraws and keeps the caret on the text.
    void hsChange();

    // The drawing surface's handlers.
    void SurfaceKeyDown(int &KeyCode, int &Shift);
    void SurfaceKeyPress(int &KeyAscii);
    // A character typed on the surface by a key or an input method: typed whatever its code (the key-press
    // handler's codes from 15000 up are search requests only when they come from the control's own commands).
    void SurfaceCharTyped(int &KeyAscii);
    void SurfaceMouseDown(int Button, int Shift, double X, double Y);
    void SurfaceMouseMove(int Button, int Shift, double X, double Y);
    void SurfaceMouseUp(int Button, int Shift, double X, double Y);
    // Editing core.
    void InsertAtCaret(QString &text);
    void TypeChar(int &KeyAscii);

    // Commands of the search, navigation, formatter, assistance and line-list features; the menu and the key
    // table call them here (virtual, so that hosts' tests can observe them).
    virtual void QuickSearch(int code);
    virtual void FindCommand();
    virtual void SearchHere();
    virtual void LogicalSearch();
    virtual void OpenItem();
    virtual void GotoLabel();
    virtual void GotoPrevious();
    virtual void GotoProcedure();
    virtual void GotoDeclaration();
    virtual void QuickView();
    virtual void QuickInfo();
    virtual void SelectFromSearchList();
    virtual void ShowSelectedLines();
    virtual void CreateBookmark();
    virtual void GotoBookmarks();
    virtual void FormatCode();
    // Tag and statement assistance in the given mode (1 parentheses, 2 list or tag, 3 closing tag); 0: the HTML
    // tag dialog.
    virtual void Assist(int mode);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildChildren();
    void loadText(QString text);
    void storePiece(const QString &piece);
    void vsChange();
    void vsScroll();
    void drawFullRule();
    void tmrTick();
    void tmr1Tick();
    void tmr2Tick();
    void surfaceGotFocus();
    void surfaceLostFocus();
    void applyBackColor();
    // Places the drawing surface right of the gutter, widthPx wide, scrolled to the horizontal offset.
    void placeSurface(int widthPx, int heightPx);
    qint32 lineOffset(int line) const; // characters before the line, 2 per line break

    editor::LineStore store;
    editor::EditorSurfaces sf;
    std::unique_ptr<editor::EditorPainter> painter;
    std::unique_ptr<editor::EditCore> core;
    std::unique_ptr<editor::SelectionOps> selection;
    std::unique_ptr<editor::KeyHandler> keys;
    std::unique_ptr<editor::EditorMouse> mouse;
    std::unique_ptr<editor::EditorMenu> menu;
    std::unique_ptr<editor::EditorCommands> commands;
    std::unique_ptr<editor::EditorSearch> search;
    std::unique_ptr<editor::Navigation> nav;
    std::unique_ptr<editor::TagAssist> assist;
    editor::EditorInput *input = nullptr;

    QWidget *Frame = nullptr;
    QScrollBar *vs = nullptr;
    QScrollBar *hs = nullptr;
    editor::LineList *lbx = nullptr;
    QTimer *tmr = nullptr;
    QTimer *Tmr1 = nullptr;
    QTimer *tmr2 = nullptr;
    forms::Color m_backColor = 0x8000000F;
    int m_colouredEnd = 33; // end state of the line AddStr coloured last
};
