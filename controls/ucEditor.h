// ucEditor: the code editor control. It keeps its text as lines, colours each line as it is stored, draws the
// visible rows itself on a persistent surface with its own caret, and reports to its host through signals.
// One source serves every deliverable; the build (ControlBuild) is chosen at construction.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/editor/EditorPainter.h"
#include "controls/editor/EditorState.h"
#include "controls/editor/LineStore.h"

#include <QList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class QScrollBar;
class QListWidget;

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
    void StoreLine(const QString &text);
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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The handlers of the drawing surface that the editing half (keys, mouse, editing core) fills in. Here: a key
    // goes to the host as an unhandled key, a typed character as KeyPress; the mouse does nothing.
    virtual void SurfaceKeyDown(int &KeyCode, int &Shift);
    virtual void SurfaceKeyPress(int &KeyAscii);
    virtual void SurfaceMouseDown(int Button, int Shift, double X, double Y);
    virtual void SurfaceMouseMove(int Button, int Shift, double X, double Y);
    virtual void SurfaceMouseUp(int Button, int Shift, double X, double Y);
    // Editing core: inserts a text at the caret replacing the selection; records an undo step.
    virtual void InsertAtCaret(QString &text);
    virtual void TypeChar(int &KeyAscii);
    virtual void RecordUndo(const QString &data, int line, int col);
    virtual void ResetEditing();
    // Commands of the other parts: "Search here", "Create Bookmark", "Format Code".
    virtual void SearchHere();
    virtual void CreateBookmark();
    virtual void FormatCode();

private:
    void buildChildren();
    void loadText(QString text);
    void storePiece(const QString &piece);
    void vsChange();
    void vsScroll();
    void hsChange();
    void drawFullRule();
    void tmrTick();
    void tmr1Tick();
    void tmr2Tick();
    void surfaceGotFocus();
    void surfaceLostFocus();
    void setHScrollValue(int v);
    void applyBackColor();
    qint32 lineOffset(int line) const; // characters before the line, 2 per line break

    editor::LineStore store;
    editor::EditorSurfaces sf;
    std::unique_ptr<editor::EditorPainter> painter;

    QWidget *Frame = nullptr;
    QScrollBar *vs = nullptr;
    QScrollBar *hs = nullptr;
    QListWidget *lbx = nullptr;
    QTimer *tmr = nullptr;
    QTimer *Tmr1 = nullptr;
    QTimer *tmr2 = nullptr;
    forms::Color m_backColor = 0x8000000F;
};
