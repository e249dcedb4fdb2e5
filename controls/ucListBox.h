// ucListBox: the owner-drawn list control every window builds on: plain lists, trees, grids, file lists and
// program or SQL texts outlined into foldable blocks. Lines live in the line store (listbox::LineStore), enter
// through the outliner (listbox::OutlineLine) and are drawn by the row painter (listbox::RowPainter) on the
// picture-box surface `pic`. Hosts use the public members below, in their interface order, and the signals.
// One source serves every build; the build (workbench, help viewer, command library, wizard library, DTS tool)
// is chosen at construction.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/listbox/ListState.h"
#include "controls/listbox/RowPainter.h"
#include "platform/forms/Colors.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollBar;
class QTimer;

namespace forms {
class PictureBox;
}
namespace listbox {
class Interaction;
}

class ucListBox : public QWidget, public listbox::ListVariables, private listbox::PainterHost {
    Q_OBJECT
public:
    explicit ucListBox(QWidget *parent = nullptr, ControlBuild build = ControlBuild::Workbench);
    ~ucListBox() override;

    // The workbench's HTML-to-list converter (clFunc.ofHtml), used by `Text` in HTML mode. Without one the text
    // is loaded as it is.
    static void setHtmlConverter(std::function<QString(const QString &)> converter);
    // The shell's picture folder (PicturesDir), a path fragment after the program folder; "\Pictures\" at start.
    static void setPicturesDir(const QString &dir);
    static QString picturesDir();

    // ---- Public members, in interface order ----
    void OnOffMenu(const QString &sItem, bool bVis);
    void BookMenu();
    void AddTreeItem(const QString &str, int icv, bool bHide);
    void SetPocket(int nln, bool bSet);
    void GoHome();
    // The workbench build returns 0; the other builds return the line chosen for the top row.
    int SetStrPos(int numstr, bool bLst = false, bool bScroll = false);
    void ReplaceItem(int Num, const QString &str);
    void AddStr(const QString &str);
    void RemoveItem(int Index, bool bScroll = false);
    void AddItem(const QString &str);
    void RectPic(int ix, int iy, int iw, int ih, int icd = 0);
    bool isLstOn() const;
    void ClearSelection();
    // The DTS tool's build only: searches for str as the "Search here" command does.
    void DoFind(const QString &str);
    int AddIcon(const QString &str);
    void Clear();
    QString Text() const;
    qint64 h_Wnd() const;
    void Text(const QString &str);
    int ListCount() const;
    int ListIndex() const;
    QString Get_Color(int Index) const;
    QString List(int ListIndex) const;
    bool GetEndState() const;
    QString getValue(bool bNum = false) const;
    void AllProcText(bool vNewValue);
    forms::Color BackColor() const;
    void HScroll(bool vNewValue);
    void BackColor(forms::Color vNewValue);
    int CodeStyle() const;
    void sGrid(const QString &str);
    // The DTS tool's build: shows or hides column nCol (from 0) of grid nRow (from 1).
    void ColumnOnOff(int &nRow, int &nCol);
    void SetPicture(const QString &strIn);
    void FontSize(int New_FontSize);
    int FontSize() const;
    void ofScroll(bool bOn);

    // ---- Operations the control's own handlers and command code use ----
    ControlBuild build() const { return m_st.build; }
    const listbox::ListState &state() const { return m_st; }
    listbox::ListState &state() { return m_st; }
    forms::PictureBox *surface() const { return pic; }
    QScrollBar *verticalBar() const { return vs; }
    QScrollBar *horizontalBar() const { return hs; }
    QScrollBar *columnBar() const { return hs1; }
    listbox::RowPainter &painter() { return m_painter; }
    // Menu items by name ("mnuCopy", ..., also those of the item menu and the empty list's menu); nullptr for an
    // unknown name.
    QAction *menuItem(const QString &name) const;
    QMenu *popupMenu() const { return mnuPopUp; }
    // Keys, mouse, pop-up menus and lists, inline editing.
    listbox::Interaction &interaction() const { return *m_ui; }
    // File list: style 4 with the Add item hidden (sGrid "FILE").
    bool isFileMode() const;

    void AppendLine(const QString &str);
    QString PlainText(int i) const { return m_st.lines.plainText(i); }
    int LineCode(int i) const { return m_st.lines.lineCode(i); }
    int NextVisibleLine(int i) const { return m_st.lines.nextVisible(i); }
    int PrevVisibleLine(int i) const { return m_st.lines.prevVisible(i); }
    void SetScrollValue(int v);
    void RedrawPage();
    void DrawRowAt(int row, int line, forms::Color colour) { m_painter.DrawRowAt(row, line, colour); }
    void ClearSurface() { m_painter.ClearSurface(); }
    void Relayout();

    void LineUp();
    void LineDown();
    void PageBack();
    void PageForward();
    void ScrollForward();
    void ScrollBack();
    void NotifyClick();

    // Scroll-bar handlers (also run by the Qt scroll bars).
    void vsChange();
    void vsScroll();
    void hsScroll();

signals:
    void MouseMove(int &Button, int &Shift, double &X, double &Y);
    void ColorOnOff(int NumLine);
    void GoProc(const QString &wrd);
    void QuickReminder(int &iCode);
    void Search(const QString &wrd);
    void DBSearch(const QString &wrd);
    void TextDone();
    void CtrlTab();
    void EscapeClicked();
    void DblClick();
    void Click();
    void lbxEscape();
    void UcClick();
    void CtrlEnter();
    void ClipBook();
    void UpdateString(int NumLine, const QString &NewLine);
    void CodeLostFocus(int NumLine);
    void FileMove(int idx);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // PainterHost
    bool surfaceHasFocus() const override { return m_st.bHasFocus; }
    int horizontalValue() const override;
    int cellScrollValue() const override;
    void setCellScroll(int value, int maximum) override;
    void setCellScrollVisible(bool visible) override;
    void redrawPage() override { RedrawPage(); }
    QImage icon(int n) const override;

    void buildMenu();
    void setBarRange(QScrollBar *bar, int maximum, int small, int large);
    void setBarValue(QScrollBar *bar, int value);
    int rowOfLine(int line) const;
    int setStrPosOldBuild(int numstr);
    void loadText(QString text);
    void addLoadedLine(const QString &line, int &limit, bool &split, int &widest);
    void onSurfaceGotFocus();
    void onSurfaceLostFocus();

    listbox::ListState m_st;
    forms::PictureBox *pic = nullptr;
    QScrollBar *vs = nullptr;
    QScrollBar *hs = nullptr;
    QScrollBar *hs1 = nullptr;
    QListWidget *lbx = nullptr;
    QListWidget *lst = nullptr;
    QLineEdit *txtEdit = nullptr;
    QTimer *tmr = nullptr;
    QList<QImage> imgList;
    QMenu *mnuPopUp = nullptr;
    QHash<QString, QAction *> m_menuItems;
    listbox::RowPainter m_painter;
    listbox::Interaction *m_ui = nullptr;
    forms::Color m_backColor = 0x8000000F;
    bool m_endState = false; // GetEndState's flag: cleared by AddStr and Clear, set by nothing
    bool m_inLayout = false;
};
