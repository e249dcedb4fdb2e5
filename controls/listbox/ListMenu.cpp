// The pop-up menus of the list control: which items a right click offers and with which captions, and the
// commands behind them (folding and navigation, search and history, bookmarks, the item menu, selection and
// clipboard).
#include "controls/listbox/Bookmarks.h"
#include "controls/listbox/Folding.h"
#include "controls/listbox/Interaction.h"
#include "controls/listbox/MenuMatrix.h"
#include "controls/listbox/PointerWord.h"

#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace listbox {

namespace {

const QChar Quote(34);

bool ListMode(const Interaction &ui)
{
    // The list-style build is recognised only by this caption on mnuCopy.
    return ui.item(QStringLiteral("mnuCopy"))->text() == QStringLiteral("Copy Selection...");
}

// A click on a sub-menu's own entry runs that entry's command; hovering only opens the sub-menu.
class SubmenuClick : public QObject {
public:
    // Parented to the menu so it is deleted with it. It filters every event the menu receives.
    SubmenuClick(QMenu *menu, QAction *entry)
        : QObject(menu)
        , m_menu(menu)
        , m_entry(entry)
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *me = static_cast<QMouseEvent *>(event);
        // Only a release over this entry while it is enabled is taken. Any other release goes on
        // to the menu as usual.
        if (m_menu->actionAt(me->position().toPoint()) != m_entry || !m_entry->isEnabled())
            return false;
        // Returning true consumes the release, so the menu only sees the close and the entry's
        // triggered signal.
        m_menu->close();
        m_entry->trigger();
        return true;
    }

private:
    QMenu *m_menu;
    QAction *m_entry;
};

} // namespace

void Interaction::BuildItemMenus()
{
    // Each created action is recorded in m_ownItems under its object name, so later name lookups
    // find the menu items made here.
    auto add = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        m_ownItems.insert(a->objectName(), a);
        return a;
    };
    mnuTitle = new QMenu(&m_list);
    mnuTitle->setObjectName(QStringLiteral("mnuTitle"));
    add(mnuTitle, "mnuTEdit", QStringLiteral("Edit Vexmoor menu"));
    QMenu *itemMenu = mnuTitle->addMenu(QStringLiteral("Item..."));
    itemMenu->setObjectName(QStringLiteral("mnuItem"));
    // The sub-menu's own action gets the same name and is recorded too, so the whole "Item..."
    // branch can be enabled or disabled by name.
    itemMenu->menuAction()->setObjectName(QStringLiteral("mnuItem"));
    m_ownItems.insert(QStringLiteral("mnuItem"), itemMenu->menuAction());
    add(itemMenu, "mnuNewItem", QStringLiteral("Add New Item..."));
    add(itemMenu, "mnuEditItem", QStringLiteral("Edit selected Item..."));
    add(itemMenu, "mnuRenameItem", QStringLiteral("Rename Item"));
    add(itemMenu, "mnuDeleteItem", QStringLiteral("Delete selected Item"));
    mnuTitle->addSeparator()->setObjectName(QStringLiteral("sepa"));
    add(mnuTitle, "mnuTemplate", QStringLiteral("Develop New Script"));
    add(mnuTitle, "mnuEditTempl", QStringLiteral("Edit Script"));

    mnuNull = new QMenu(&m_list);
    mnuNull->setObjectName(QStringLiteral("mnuNull"));
    add(mnuNull, "mnuPaste1", QStringLiteral("Paste"));
}

void Interaction::ConnectCommands()
{
    // Names with no action are skipped, so a build without some item simply has no command for it.
    auto on = [this](const char *name, auto &&command) {
        if (QAction *a = item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, command);
    };
    on("mnuSearch", [this] { SearchCommand(0); });
    on("mnuSearchLocal", [this] { SearchCommand(3); });
    on("mnuSearchAll", [this] { SearchCommand(2); });
    on("mnuQFind", [this] { QuickFindWord(); });
    on("mnuLogSearch", [this] { LogicalSearch(); });
    // Only sets the state. No search runs from this command.
    on("mnuDBFind", [this] { iMenuState = 1; });
    on("mnuEdit", [this] { OpenOrEdit(); });
    on("mnuCollapce", [this] { CollapseBlock(CollapseHere); });
    on("mnuLevelCol", [this] { CollapseBlock(CollapseColorLevel); });
    on("mnuLogCol", [this] { CollapseBlock(CollapseLogical); });
    on("mnuColSel", [this] { CollapseSelected(); });
    on("mnuClrCol", [this] { ResetFolds(); });
    on("mnuExpand", [this] { ExpandBlock(); });
    on("mnuGoDown", [this] { GoBlockDown(); });
    on("mnuGoUp", [this] { GoBlockUp(); });
    on("mnuGoto", [this] { GoToLabel(); });
    on("mnuPrev", [this] { GoBack(); });
    on("mnuGoProc", [this] { GoToProcedure(); });
    on("mnuDeclare", [this] { GoToDeclaration(); });
    on("mnuVar", [this] { VarInfo(); });
    on("mnuQuick", [this] { ShowSearchList(); });
    on("mnuPocList", [this] { SelectFromList(true); });
    on("mnuUnPocList", [this] { SelectFromList(false); });
    on("mnuFromCBrd", [this] { SelectFromClipboard(); });
    on("mnuColor", [this] { ToggleColorAnalysis(); });
    on("mnuCtrlF", [this] {
        int key = forms::vbKeyF;
        KeyDown(key, forms::vbCtrlMask);
    });
    on("mnuSSL", [this] { ShowSelectedLines(); });
    on("mnuFSL", [this] { FilterSelected(); });
    on("mnuRFlt", [this] { ResetFolds(); });
    on("mnuClear", [this] { ClearAllSelection(); });
    on("mnuSelectAll", [this] { SelectAll(); });
    on("mnuCopy", [this] { CopySelection(false); });
    on("mnuAdd", [this] { AddSelection(); });
    on("mnuPaste", [this] { PasteText(); });
    on("mnuPaste1", [this] { PasteText(); });
    on("mnuPrint", [this] { PrintText(); });
    // The workbench's build shows the three format items without a command behind them.
    if (BuildFormats(m_list.build())) {
        on("mnuFormat", [this] {
            // iMenuState picks what FormatLines does: 0 formats, 1 comments, 2 uncomments. It is
            // set back to 0 after each command so later menu code sees the plain state.
            iMenuState = 0;
            FormatLines();
        });
        on("mnuComnt", [this] {
            iMenuState = 1;
            FormatLines();
            iMenuState = 0;
        });
        on("mnuUncomnt", [this] {
            iMenuState = 2;
            FormatLines();
            iMenuState = 0;
        });
    }
    on("mnuHistory", [this] { SaveIntoHistory(); });
    on("mnuBookMark", [this] { CreateBookmark(); });
    on("mnuGotoBM", [this] { ShowBookmarks(); });
    on("mnuTEdit", [this] { ItemMenu(0); });
    on("mnuTemplate", [this] { ItemMenu(1); });
    on("mnuEditTempl", [this] { ItemMenu(2); });
    on("mnuNewItem", [this] { ItemMenu(3); });
    on("mnuDeleteItem", [this] { ItemMenu(4); });
    on("mnuEditItem", [this] { ItemMenu(5); });
    on("mnuRenameItem", [this] { ItemMenu(6); });
    // The search entry also opens a sub-menu, so a direct click on it is turned into its command.
    if (QAction *search = item(QStringLiteral("mnuSearch")))
        new SubmenuClick(m_list.popupMenu(), search);
}

void Interaction::EnableEditItems(bool bOn)
{
    for (const char *name : {"mnuEdit", "mnuBeginSub", "mnuVar", "mnuHistory", "mnuFormat"})
        item(QString::fromLatin1(name))->setEnabled(bOn);
}

QMenu *Interaction::PrepareMenu(double X, double Y)
{
    Q_UNUSED(Y);
    ListState &st = m_list.state();
    const int cur = st.iCurLine;
    auto enable = [this](const char *name, bool on) { item(QString::fromLatin1(name))->setEnabled(on); };
    // The click X is kept for CollapseBlock, which works out the block level from it.
    SavedX = X;

    enable("mnuPrev", false);
    enable("mnuEdit", cur >= 1);
    enable("mnuPrev", st.iBackLine > 0);
    for (const char *name : {"mnuGoto", "mnuExpand", "mnuQuick", "mnuPocList"})
        enable(name, false);
    enable("mnuQFind", true);

    const bool text = sys::ClipboardHasText();
    const bool files = sys::ClipboardHasFiles();
    // Paste is offered for text when the format items are shown, for text or files when the add
    // item is hidden, and for files in text mode.
    enable("mnuPaste", (text && item(QStringLiteral("mnuFormat"))->isVisible())
                           || ((text || files) && !item(QStringLiteral("mnuAdd"))->isVisible())
                           || (st.bTxt && files));
    for (const char *name : {"mnuSearch", "mnuGoProc", "mnuDeclare"})
        enable(name, true);
    enable("mnuExpand", CanExpand(st.lines, cur));
    if (lbx->count() > 0) {
        enable("mnuQuick", true);
        enable("mnuPocList", true);
    }
    SetCaptionsFromPointer(X);

    if (st.bTree && m_list.bTitle == 1) {
        const QString line = st.lines.line(cur);
        // An item line has both braces after its first character. Only on such lines are the item
        // commands of the title menu enabled.
        const bool itemLine = vb::InStr(line, QStringLiteral("}")) > 1 && vb::InStr(line, QStringLiteral("{")) > 1;
        for (const char *name : {"mnuEditTempl", "mnuNewItem", "mnuDeleteItem", "mnuEditItem", "mnuRenameItem"})
            enable(name, itemLine);
        return mnuTitle;
    }
    if (st.bTree) {
        EnableEditItems(false);
        return m_list.popupMenu();
    }
    // The collapse command tries itself first: a click level too small disables it.
    iMenuState = 3;
    CollapseBlock(CollapseHere);
    iMenuState = 0;
    return m_list.popupMenu();
}

void Interaction::SetCaptionsFromPointer(double X)
{
    ListState &st = m_list.state();
    QString word;
    QString shortWord;
    int level = 0;
    if (st.iCodeStyle == StyleGrid && st.LastCell > 0) {
        // In grid style the selected cell's text is the word, both long and short.
        word = shortWord = st.SelCellText;
    } else {
        forms::PictureBox *pic = m_list.surface();
        const PointerWordInput in{st.lines, st.iCurLine, X, st.TextLeft, st.HScrollChars, st.iCodeStyle,
                                  [pic](const QString &t) { return pic->TextWidth(t); }};
        const PointerWord pw = WordAtPointer(in);
        m_list.TheColor = st.lines.lineCode(st.iCurLine);
        level = pw.level;
        if (pw.gotoLabel)
            item(QStringLiteral("mnuGoto"))->setEnabled(true);
        // With no usable word under the pointer, the word commands are disabled and "Open" is left
        // without a word. sWord keeps its previous value.
        if (!pw.usable()) {
            for (const char *name : {"mnuQFind", "mnuSearch", "mnuGoProc", "mnuDeclare"})
                item(QString::fromLatin1(name))->setEnabled(false);
            QAction *edit = item(QStringLiteral("mnuEdit"));
            edit->setText(QStringLiteral("Open "));
            edit->setEnabled(false);
            iClickLevel = level;
            return;
        }
        word = pw.word;
        shortWord = pw.shortWord;
        sWordNext = pw.next;
    }
    const QString quoted = Quote + shortWord + Quote;
    const bool reduced = ReducedSearch(m_list.build());
    item(QStringLiteral("mnuQFind"))->setText(QStringLiteral("Search here ") + quoted);
    item(QStringLiteral("mnuSearch"))
        ->setText((reduced ? QStringLiteral("Search word ") : QStringLiteral("Into ClipBoard ")) + quoted);
    item(QStringLiteral("mnuDeclare"))
        ->setText(reduced ? QStringLiteral("Goto ") + quoted + QStringLiteral(" Declaration")
                          : QStringLiteral("View ") + quoted + QStringLiteral(" Declaration"));
    item(QStringLiteral("mnuGoProc"))->setText(QStringLiteral("Goto Proc ") + Quote + word + Quote);
    item(QStringLiteral("mnuEdit"))->setText(QStringLiteral("Open ") + shortWord);
    // sWord and iClickLevel are what the search, navigation and block commands act on after the
    // menu closes.
    sWord = word;
    iClickLevel = level;
}

// ---- folding and block navigation ----

void Interaction::CollapseBlock(int mode)
{
    ListState &st = m_list.state();
    iCollapseMode = mode;
    const int cur = st.iCurLine;
    int target = 0;
    // The block level comes from the click position only for the non-logical modes, and only on
    // lines strictly between the first and the last. Otherwise target stays 0.
    if (mode != CollapseLogical && cur > 1 && cur < st.lines.count()) {
        forms::PictureBox *pic = m_list.surface();
        target = ClickLevel(st.lines.line(cur), st.lines.lineCode(cur), SavedX, st.TextLeft,
                            [pic](const QString &t) { return pic->TextWidth(t); });
    }
    const bool probe = iMenuState == 3;
    const CollapseResult r = Collapse(st.lines, cur, CollapseMode(mode), target, probe);
    iCollapseMode = 0;
    if (r == CollapseResult::TooSmall) {
        if (probe)
            item(QStringLiteral("mnuCollapce"))->setEnabled(false);
        else
            modal::MsgBox(QStringLiteral("This BlockLevel is too small"), modal::vbOKOnly);
        return;
    }
    if (r == CollapseResult::Changed)
        m_list.RedrawPage();
}

void Interaction::ExpandBlock()
{
    if (listbox::ExpandBlock(m_list.state().lines, m_list.state().iCurLine))
        m_list.RedrawPage();
}

void Interaction::ResetFolds()
{
    ListState &st = m_list.state();
    listbox::ResetFolds(st.lines);
    m_list.SetStrPos(st.iCurLine, false, false);
}

void Interaction::CollapseSelected()
{
    if (listbox::CollapseSelected(m_list.state().lines))
        m_list.RedrawPage();
}

void Interaction::FilterSelected()
{
    listbox::FilterSelected(m_list.state().lines);
    m_list.GoHome();
}

void Interaction::GoBlockDown()
{
    ListState &st = m_list.state();
    const int line = BlockDownLine(st.lines, st.iCurLine, iClickLevel);
    if (line > 0) {
        // Each jump first records the current line, so GoBack can return to it.
        st.iBackLine = st.iCurLine;
        Jump(line);
    }
}

void Interaction::GoBlockUp()
{
    ListState &st = m_list.state();
    const int line = BlockUpLine(st.lines, st.iCurLine, iClickLevel);
    if (line > 0) {
        st.iBackLine = st.iCurLine;
        Jump(line);
    }
}

void Interaction::GoToLabel()
{
    ListState &st = m_list.state();
    const int line = LabelLine(st.lines, sWord);
    if (line > 0) {
        st.iBackLine = st.iCurLine;
        Jump(line);
    }
}

void Interaction::GoBack()
{
    const ListState &st = m_list.state();
    Jump(BackLine(st.lines, st.iBackLine));
}

void Interaction::GoToProcedure()
{
    const ListState &st = m_list.state();
    if (st.lines.count() < 2)
        return;
    sWord = ResolveProcedure(st.lines, st.iCurLine, sWord);
    // The negated current line is sent with CodeLostFocus before the procedure is requested.
    emit m_list.CodeLostFocus(-st.iCurLine);
    emit m_list.GoProc(sWord);
}

void Interaction::GoToDeclaration()
{
    ListState &st = m_list.state();
    const DeclarationResult r = FindDeclaration(st.lines, st.iCurLine, sWord, sWordNext, st.iCodeStyle,
                                                ReducedSearch(m_list.build()));
    if (r.nothing)
        return;
    sWord = r.hostWord;
    if (r.line > 0) {
        st.iBackLine = st.iCurLine;
        Jump(r.line);
        return;
    }
    emit m_list.CodeLostFocus(-st.iCurLine);
    emit m_list.GoProc(sWord);
}

// ---- search and history ----

namespace {
// The member part: the text after the first dot (a.b.c gives b.c).
void MemberPart(QString &word)
{
    // InStr is 1-based. For "a.b.c", p is 2 and Mid from 3 gives "b.c". A word without a dot is
    // unchanged.
    const int p = vb::InStr(word, QStringLiteral("."));
    if (p > 0)
        word = vb::Mid(word, p + 1);
}
} // namespace

void Interaction::SearchCommand(int which)
{
    // The DTS tool's build hands the whole word to its clipboard command.
    if (!(which == 0 && m_list.build() == ControlBuild::DtsTool))
        MemberPart(sWord);
    if (which == 0) {
        textutils::CopyToClipboard(sWord, QString());
        emit m_list.Search(sWord);
        return;
    }
    // The command number travels as the first character of the searched text (2 for all, 3 for
    // local). OpenOrEdit uses 0 the same way.
    emit m_list.Search(QChar(char16_t(which)) + sWord);
}

void Interaction::QuickFindWord()
{
    MemberPart(sWord);
    int request = WordRequest;
    KeyPress(request);
}

void Interaction::LogicalSearch()
{
    MemberPart(sWord);
    const QPointer<ucListBox> alive(&m_list);
    // The input box processes events, so the control is checked again afterwards. An empty answer
    // cancels the search.
    sWord = modal::InputBox(QStringLiteral("Input value for logical search"), QStringLiteral("Logical search"), sWord);
    if (!alive || sWord.isEmpty())
        return;
    int request = OccurrenceRequest;
    KeyPress(request);
}

void Interaction::DeferredDBSearch()
{
    MemberPart(sWord);
    emit m_list.DBSearch(sWord);
}

void Interaction::VarInfo()
{
    ListState &st = m_list.state();
    // Negating the top line marks the following KeyPress(0) as a declaration search. KeyPress
    // restores the sign.
    st.iTopLine = -st.iTopLine;
    FillSearchList({});
    int request = 0;
    KeyPress(request);
}

void Interaction::SaveIntoHistory()
{
    const ListState &st = m_list.state();
    if (st.lines.count() > 1)
        emit m_list.CodeLostFocus(-st.iCurLine);
}

void Interaction::ToggleColorAnalysis()
{
    const ListState &st = m_list.state();
    if (st.lines.count() <= 1)
        return;
    QAction *colour = item(QStringLiteral("mnuColor"));
    // Only switching analysis off emits ColorOnOff, with the current line.
    if (m_list.yesColor) {
        colour->setText(QStringLiteral("Set Color analyze Off"));
        m_list.yesColor = false;
        emit m_list.ColorOnOff(st.iCurLine);
    } else {
        colour->setText(QStringLiteral("Set Color analyze On"));
        m_list.yesColor = true;
    }
}

void Interaction::OpenOrEdit()
{
    const ListState &st = m_list.state();
    if (st.iCurLine < 1)
        return;
    if (m_list.build() == ControlBuild::DtsTool && st.bHtmlMode) {
        ShowElementAttributes();
        return;
    }
    // The "Open " caption, set when the menu was prepared, means the command opens the word under
    // the pointer instead of editing the line.
    if (item(QStringLiteral("mnuEdit"))->text().startsWith(QStringLiteral("Open "))) {
        emit m_list.Search(QChar(0) + sWord);
        return;
    }
    OpenEditBox(m_list.PlainText(st.iCurLine));
}

// ---- bookmarks and the search list ----

void Interaction::CreateBookmark()
{
    const ListState &st = m_list.state();
    // In list mode the bookmark command is handed to the owner through UpdateString.
    if (ListMode(*this)) {
        emit m_list.UpdateString(0, QString());
        return;
    }
    if (st.lines.count() <= 1 || st.iCurLine < 1)
        return;
    sBookmarks = AddBookmark(sBookmarks, st.iCurLine, m_list.PlainText(st.iCurLine));
}

void Interaction::ShowBookmarks()
{
    // A bookmark string shorter than four characters is taken to hold no bookmark.
    if (sBookmarks.size() < 4)
        return;
    FillSearchList(LocateBookmarks(sBookmarks, m_list.state().lines));
    ShowSearchList();
}

void Interaction::SelectFromList(bool select)
{
    ListState &st = m_list.state();
    for (const SearchItem &it : searchItems()) {
        // Items without a line number are skipped. The first item past the last line ends the
        // walk, so no later items are visited either.
        if (it.line <= 0)
            continue;
        if (it.line > st.lines.count())
            break;
        const int w = st.lines.word(it.line);
        st.lines.setWord(it.line, select ? (w | SelectedFlag) : (w & KeepBelowSelected));
    }
    m_list.RedrawPage();
}

void Interaction::ShowSelectedLines()
{
    const ListState &st = m_list.state();
    QList<SearchItem> items;
    for (int i = 1; i <= st.lines.count(); ++i) {
        if (st.lines.word(i) & SelectedFlag)
            items.append({vb::Trim(m_list.PlainText(i)), i});
    }
    FillSearchList(items);
    ShowSearchList();
}

void Interaction::ItemMenu(int iCode)
{
    int code = iCode;
    emit m_list.QuickReminder(code);
}

// ---- selection and clipboard ----

void Interaction::SelectAll()
{
    ListState &st = m_list.state();
    for (int i = 1; i <= st.lines.count(); ++i)
        st.lines.setWord(i, st.lines.word(i) | SelectedFlag);
    m_list.RedrawPage();
}

void Interaction::ClearAllSelection()
{
    m_list.ClearSelection();
    m_list.RedrawPage();
}

// fromKey separates the Ctrl+C/Ctrl+Insert path from the menu. In the full build, the menu command
// in file mode is passed to the owner instead.
void Interaction::CopySelection(bool fromKey)
{
    ListState &st = m_list.state();
    const bool reduced = ReducedSearch(m_list.build());
    if (!reduced && !fromKey && m_list.isFileMode()) {
        emit m_list.ColorOnOff(1);
        return;
    }
    bool any = false;
    for (int i = 1; i <= st.lines.count(); ++i) {
        const int w = st.lines.word(i);
        if (!(w & SelectedFlag))
            continue;
        // The buffer is cleared only when the first selected line is found. With nothing selected
        // the old contents stay, and the reduced build copies them again. Copied lines lose their
        // selected flag.
        if (!any)
            sCopyBuffer.clear();
        any = true;
        st.lines.setWord(i, w & KeepBelowSelected);
        sCopyBuffer += m_list.PlainText(i) + vb::vbCrLf;
    }
    if (any || reduced) {
        m_list.RedrawPage();
        textutils::CopyToClipboard(sCopyBuffer, QString());
        emit m_list.ClipBook();
        return;
    }
    // With nothing selected in the full build, the current line goes to the edit box. Outside the
    // DTS tool, only the text after its last character code 4 is used.
    if (st.iCurLine >= 1) {
        QString t = m_list.PlainText(st.iCurLine);
        if (m_list.build() != ControlBuild::DtsTool) {
            const int p = vb::InStrRev(t, QString(QChar(4)));
            if (p > 0)
                t = vb::Mid(t, p + 1);
        }
        OpenEditBox(t);
    }
}

void Interaction::AddSelection()
{
    ListState &st = m_list.state();
    const bool workbench = m_list.build() == ControlBuild::Workbench || m_list.build() == ControlBuild::SchemeEditor;
    bool any = false;
    for (int i = 1; i <= st.lines.count(); ++i) {
        const int w = st.lines.word(i);
        if (!(w & SelectedFlag))
            continue;
        st.lines.setWord(i, w & KeepBelowSelected);
        if (!any)
            sCopyBuffer += workbench ? vb::vbCrLf : vb::vbCrLf + vb::vbCrLf;
        any = true;
        sCopyBuffer += m_list.PlainText(i) + vb::vbCrLf;
    }
    // With nothing selected in a workbench build, clipboard text of at least two characters is
    // offered for appending to the list's text instead.
    if (!any && workbench) {
        const QString t = sys::ClipboardText();
        if (t.size() > 1) {
            if (modal::MsgBox(QStringLiteral("Do you want to insert text from ClipBoard?"), modal::vbOKCancel)
                == modal::vbOK) {
                m_list.Text(m_list.Text() + vb::vbCrLf + t + vb::vbCrLf);
                m_list.RedrawPage();
            }
            return;
        }
    }
    m_list.RedrawPage();
    // Removes the double breaks, so workbench copies hold no blank lines between pieces.
    if (workbench)
        sCopyBuffer.replace(vb::vbCrLf + vb::vbCrLf, vb::vbCrLf);
    textutils::CopyToClipboard(sCopyBuffer, QString());
    emit m_list.ClipBook();
}

void Interaction::SelectFromClipboard()
{
    ListState &st = m_list.state();
    QString t = sys::ClipboardText();
    if (t.size() < 2)
        return;
    const bool fileMode = m_list.isFileMode();
    const bool listMode = ListMode(*this);
    t += vb::vbCrLf;
    // Turns every separator into a line break, so each name ends up on its own line. For example
    // "a.b, c" becomes a, b and c. Dots are kept in file mode, where they belong to file names.
    t.replace(u':', vb::vbCrLf);
    if (!fileMode)
        t.replace(u'.', vb::vbCrLf);
    for (const QString &sep : {QStringLiteral(","), QStringLiteral("  "), QStringLiteral(" "), QStringLiteral("\t")})
        t.replace(sep, vb::vbCrLf);
    for (const QChar c : {QChar(u'\''), QChar(34), QChar(u'('), QChar(u')'), QChar(u'['), QChar(u']')})
        t.remove(c);
    for (const QString &piece : t.split(vb::vbCrLf)) {
        QString name = vb::Trim(piece);
        if (listMode) {
            // The file name of a path.
            const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
            if (slash >= 0)
                name = name.mid(slash + 1);
        }
        if (name.isEmpty())
            continue;
        for (int i = 1; i <= st.lines.count(); ++i) {
            // Every line equal to the name, ignoring case, is selected, so repeated lines are all
            // marked.
            if (st.lines.line(i).compare(name, Qt::CaseInsensitive) == 0)
                st.lines.setWord(i, st.lines.word(i) | SelectedFlag);
        }
    }
    m_list.RedrawPage();
}

void Interaction::PasteText()
{
    // In file mode the paste goes to the owner as ColorOnOff(2).
    if (m_list.isFileMode()) {
        emit m_list.ColorOnOff(2);
        return;
    }
    // A file list carries its URLs as text too; it is a file list all the same, not text to paste.
    const bool files = sys::ClipboardHasFiles();
    const QString t = files ? QString() : sys::ClipboardText();
    if (!t.isEmpty()) {
        m_list.Text(t);
        return;
    }
    // Files pasted into a text list are reported to the owner as ColorOnOff(-100). In any other
    // case nothing happens.
    if (files && m_list.state().bTxt)
        emit m_list.ColorOnOff(-100);
}

} // namespace listbox
