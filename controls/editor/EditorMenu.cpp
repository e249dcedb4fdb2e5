/*
 * Builds the editor's pop-up menu once and prepares it on each right click. build creates the
 * entries through add and addSubmenu, which also record each action by its object name in entries;
 * captions and enabled states are later changed by name. RightClickStep sets the enabled states,
 * finds the word from a one-line selection or from WordAt, writes the captions and FindText, and
 * then calls ShowPopup. The chosen entry's lambda runs inside ShowPopup. "Show selected item" only
 * sets PendingCommand, so its search runs after the menu has closed.
 */
#include "controls/editor/EditorMenu.h"

#include "controls/editor/ColourMarks.h"
#include "controls/ucEditor.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <vector>

using namespace vb;

namespace editor {

namespace {

const QChar Quote(34);

// Separators that end the word under the pointer.
bool isWordBreak(QChar c)
{
    // Tab, Chr(2), Chr(5), blank and the listed punctuation all end a word. '.' is among them,
    // which is why WordAt crosses the first dot on its own.
    static const QString set = QStringLiteral("\t") + Chr(2) + Chr(5) + QStringLiteral(" ,:+-=/\\'\"*&!#()[];<>%^?|.");
    return set.contains(c);
}

// The part after the first "." (the object name without its owner), the whole text when it has none.
QString afterDot(const QString &w)
{
    // InStr counts from 1 and gives 0 when the text is absent. "dbo.Orders" has p = 4 and gives
    // "Orders"; "a.b.c" gives "b.c".
    const int p = InStr(w, QStringLiteral("."));
    return p > 0 ? Mid(w, p + 1) : w;
}

QString quoted(const QString &s)
{
    return Quote + s + Quote;
}

} // namespace

EditorMenu::EditorMenu(ucEditor &e)
    : ShowPopup([](QMenu *m, const QPoint &at) { m->exec(at); })
    , ed(e)
    , menu(new QMenu(QStringLiteral("<->"), &e))
{
    menu->setObjectName(QStringLiteral("mnuPopUp"));
    build();
}

EditorMenu::~EditorMenu() = default;

QAction *EditorMenu::add(QMenu *into, const char *name, const QString &caption, std::function<void()> command)
{
    QAction *a = into->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // The name is the lookup key. A later entry with the same name replaces the earlier one in
    // entries.
    entries.insert(a->objectName(), a);
    // The connection uses menu as its context, so it ends when the menu is destroyed. The command
    // is moved into the lambda.
    QObject::connect(a, &QAction::triggered, menu, [command = std::move(command)] { command(); });
    return a;
}

QMenu *EditorMenu::addSubmenu(const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    // The submenu and its entry in the parent menu share one name, and entries keeps that entry's
    // action. setEnabled("mnuSearch") therefore acts on the item shown in the parent menu.
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    entries.insert(sub->objectName(), sub->menuAction());
    return sub;
}

void EditorMenu::build()
{
    ucEditor *e = &ed;
    QMenu *search = addSubmenu("mnuSearch", QStringLiteral("Search Word"));
    add(search, "mnuSearchAll", QStringLiteral("Search in whole Project"), [this] { searchAll(); });
    add(search, "mnuQFind", QStringLiteral("Search here"), [e] { e->SearchHere(); });
    add(search, "mnuLogSrch", QStringLiteral("Logical search"), [e] { e->LogicalSearch(); });
    // This entry only records PendingCommand = 1. RightClickStep sees the value after ShowPopup
    // returns and calls showSelectedItem.
    add(search, "mnuDBFind", QStringLiteral("Show selected item"), [e] { e->State().PendingCommand = 1; });
    add(menu, "mnuEdit", QStringLiteral("Open item"), [e] { e->OpenItem(); });
    QMenu *go = addSubmenu("mnuBeginSub", QStringLiteral("Go Qickly..."));
    add(go, "mnuGoto", QStringLiteral("GoTo Label"), [e] { e->GotoLabel(); });
    add(go, "mnuPrev", QStringLiteral("Previous"), [e] { e->GotoPrevious(); });
    add(go, "mnuGoProc", QStringLiteral("Goto Procedure"), [e] { e->GotoProcedure(); });
    add(go, "mnuDeclare", QStringLiteral("Goto Declaration of"), [e] { e->GotoDeclaration(); });
    add(menu, "mnuVar", QStringLiteral("Find... (Ctrl-F)"), [e] { e->FindCommand(); });
    QMenu *quick = addSubmenu("mnuQv", QStringLiteral("Quickly..."));
    add(quick, "mnuQuick", QStringLiteral("Quick View   (Ctrl-F3)"), [e] { e->QuickView(); });
    add(quick, "mnuQInfo", QStringLiteral("Quick Info  (Ctrl-?)"), [e] { e->QuickInfo(); });
    add(quick, "mnuPocList", QStringLiteral("Select from SearchList"), [e] { e->SelectFromSearchList(); });
    add(quick, "mnuComnt", QStringLiteral("Comment selected lines"), [e] { e->Commands().CommentLines(false); });
    add(quick, "mnuUncomnt", QStringLiteral("Uncomment selected lines"), [e] { e->Commands().CommentLines(true); });
    add(quick, "mnuSSL", QStringLiteral("Show selected lines"), [e] { e->ShowSelectedLines(); });
    menu->addSeparator();
    add(menu, "mnuClear", QStringLiteral("Clear Selection"), [e] { e->Commands().ClearSelection(); });
    add(menu, "mnuSelectAll", QStringLiteral("Select All  (Ctrl-A)"), [e] { e->Commands().SelectAll(); });
    add(menu, "mnuCopy", QStringLiteral("Copy Selection"), [e] { e->Commands().CopySelection(); });
    add(menu, "mnuAdd", QStringLiteral("Add Selection"), [e] { e->Commands().AddSelection(); });
    add(menu, "mnuPaste", QStringLiteral("Paste  (Ctrl-V)"), [e] { e->Commands().Paste(); });
    QMenu *schema = addSubmenu("mnuCSh", QStringLiteral("Color schema"));
    add(schema, "mnuSchemaWhite", QStringLiteral("Schema White"), [e] {
        bool refresh = true;
        e->ColorSchema(1, refresh);
    });
    add(schema, "mnuSchemaBlack", QStringLiteral("Schema Black"), [e] {
        bool refresh = true;
        e->ColorSchema(2, refresh);
    });
    menu->addSeparator();
    add(menu, "mnuPrint", QStringLiteral("Print Code"), [e] { e->Commands().PrintCode(); });
    add(menu, "mnuFormat", QStringLiteral("Format Code"), [e] { e->FormatCode(); });
    add(menu, "mnuHistory", QStringLiteral("Create Bookmark (ALT-F2)"), [e] { e->CreateBookmark(); });
    add(menu, "mnuGoSaved", QStringLiteral("Goto Bookmark(s) (Ctrl-F2)"), [e] { e->GotoBookmarks(); });
}

QAction *EditorMenu::item(const QString &name) const
{
    // An unknown name gives null, and setEnabled and setCaption then do nothing.
    return entries.value(name, nullptr);
}

void EditorMenu::setEnabled(const char *name, bool on)
{
    if (QAction *a = item(QString::fromLatin1(name)))
        a->setEnabled(on);
}

void EditorMenu::setCaption(const char *name, const QString &caption)
{
    if (QAction *a = item(QString::fromLatin1(name)))
        a->setText(caption);
}

void EditorMenu::searchAll()
{
    EditorState &st = ed.State();
    // Only the part after the first dot is searched. FindText keeps this shortened form
    // afterwards.
    st.FindText = afterDot(st.FindText);
    emit ed.Search(Chr(2) + st.FindText);
}

void EditorMenu::showSelectedItem()
{
    EditorState &st = ed.State();
    st.FindText = afterDot(st.FindText);
    emit ed.DBSearch(st.FindText);
}

QString EditorMenu::WordAt(int line, double X)
{
    // WordEnd is cleared first, so it stays empty when no character is hit.
    WordEnd.clear();
    const QString stored = ed.Lines().text(line);
    const forms::PictureBox *pic = ed.Surface();
    const QString &endMark = EndMark();
    const QString &prefix = MarkPrefix();
    // The line without its marks, with the stored position of each character.
    QString plain;
    std::vector<int> at;
    // A mark takes three stored characters: EndMark exactly, or anything that starts with
    // MarkPrefix. Each mark is skipped whole. Stored "ab", then a mark, then "c" gives plain "abc"
    // and at = {0, 1, 5}.
    for (int k = 0; k < stored.size();) {
        const QStringView here = QStringView(stored).mid(k, 3);
        if (here.size() == 3 && (here == endMark || here.startsWith(prefix))) {
            k += 3;
            continue;
        }
        plain += stored.at(k);
        at.push_back(k);
        ++k;
    }
    // The character hit: the first whose right edge is not left of X (the row is drawn after one blank).
    int lo = 1, hi = Len(plain) + 1;
    while (lo < hi) {
        const int c = (lo + hi) / 2;
        if (pic->TextWidth(QStringLiteral(" ") + Left(plain, c)) >= X)
            hi = c;
        else
            lo = c + 1;
    }
    const int i = lo;
    if (i > Len(plain))
        return QString();
    // Marks before the hit character are gone; those after it stay and end the word (Chr(5) breaks).
    QString t = Left(plain, i) + stored.mid(at[size_t(i - 1)] + 1);
    // The trailing blank guarantees that the forward scan meets a break, so WordEnd is set
    // whenever a character was hit.
    t += QLatin1Char(' ');
    // e ends on the first break at or after the hit character; the word stops just before it.
    int e = i;
    while (e <= Len(t) && !isWordBreak(t.at(e - 1)))
        ++e;
    if (e <= Len(t))
        WordEnd = t.at(e - 1);
    // Back to the word's start; the first "." met is crossed, so that an owner-qualified name (dbo.Orders) is
    // one word when its name part is hit.
    int s = 1;
    if (i > 1) {
        bool crossedDot = false;
        // In plain "x dbo.Orders" with 'O' hit (i = 7), k passes 7, crosses the '.' at 6 and stops
        // at the blank at 2. That sets s = 3 and the result is "dbo.Orders".
        for (int k = i; k >= 1; --k) {
            const QChar c = t.at(k - 1);
            if (!isWordBreak(c))
                continue;
            if (c == QLatin1Char('.') && !crossedDot) {
                crossedDot = true;
                continue;
            }
            s = k + 1;
            break;
        }
    }
    // A hit on a blank gives e = i and s = i + 1, so the result is empty.
    return e > s ? Mid(t, s, e - s) : QString();
}

void EditorMenu::prepareStates()
{
    const EditorState &st = ed.State();
    // Previous needs an earlier line, and Open item needs a current line.
    setEnabled("mnuPrev", st.PrevLine > 0);
    // The clipboard is asked only on a real click; the gesture (Button -1) skips prepareStates.
    setEnabled("mnuPaste", sys::ClipboardHasText());
    setEnabled("mnuEdit", st.CurLine >= 1);
    setEnabled("mnuQuick", ed.LineList()->count() >= 1);
    // Go To Label is offered only when the menu line contains "GOTO " in any letter case.
    setEnabled("mnuGoto", UCase(ed.GetLineText(st.MenuLine, false)).contains(QLatin1String("GOTO ")));
    // These four are enabled again on each click, because a click without a word disables them.
    for (const char *name : {"mnuQFind", "mnuSearch", "mnuGoProc", "mnuDeclare"})
        setEnabled(name, true);
}

void EditorMenu::RightClickStep(int Button, double X, double Y)
{
    EditorState &st = ed.State();
    MenuX = X;
    // The gesture skips prepareStates and only needs the word.
    if (Button != -1)
        prepareStates();

    QString w;
    // A selection within one line is preferred to the word under the pointer, unless it is 46 or
    // more characters long. A selection over several lines is not used as the word.
    if (st.SelStartLine >= 1 && st.SelStartLine == st.SelEndLine) {
        w = ed.SelText();
        if (Len(w) >= 46)
            w.clear();
    }
    if (w.isEmpty())
        w = WordAt(st.MenuLine, MenuX);

    // A word of one character counts as none.
    if (Len(w) >= 2) {
        if (Button == -1) {
            // For the gesture the word is left in Tmr1Tag, and neither captions nor FindText
            // change.
            ed.Tmr1Tag = w;
            return;
        }
        const QString d = afterDot(w);
        // Most captions show only the name after the first dot. Goto Proc and FindText keep the
        // whole word.
        setCaption("mnuQFind", QStringLiteral("Search here ") + quoted(d));
        setCaption("mnuSearch", QStringLiteral("Search word ") + quoted(d));
        setCaption("mnuDeclare", QStringLiteral("Goto ") + quoted(d) + QStringLiteral(" Declaration"));
        setCaption("mnuGoProc", QStringLiteral("Goto Proc ") + quoted(w));
        setCaption("mnuEdit", QStringLiteral("Open ") + d);
        st.FindText = w;
    } else {
        if (Button == -1)
            return;
        for (const char *name : {"mnuQFind", "mnuSearch", "mnuGoProc", "mnuDeclare", "mnuEdit"})
            setEnabled(name, false);
        setCaption("mnuEdit", QStringLiteral("Open "));
    }

    // PendingCommand is cleared before the menu opens, so a value from an earlier menu cannot call
    // showSelectedItem.
    st.PendingCommand = 0;
    // A command run from the menu may destroy the editor. The guarded pointer then becomes null,
    // and st must not be touched.
    QPointer<ucEditor> alive(&ed);
    // ToWidget turns surface coordinates into widget pixels, which are then mapped to the screen.
    const QPoint at = ed.Surface()->mapToGlobal(ed.Surface()->ToWidget(X, Y));
    ShowPopup(menu, at);
    if (!alive)
        return; // a command closed the control
    // The host's reaction to "Show selected item" comes after the menu has gone.
    if (st.PendingCommand != 0) {
        st.PendingCommand = 0;
        showSelectedItem();
    }
}

} // namespace editor
