// Commands on the whole schema map (selections, Delete, Print Info), the query builder's "Select" and the keys
// of the map's editor.
#include "cmdlib/frmMap.h"

#include "cmdlib/MapAliases.h"
#include "cmdlib/MapQuery.h"
#include "cmdlib/MapReport.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/ucParam.h"
#include "cmdlib/ucTable.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/objedit/EditKeys.h"

namespace virmont {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// Resets every table box and unselects every link, then redraws the links and repaints the surface
// so the cleared state shows at once. Links are numbered from 1 to LinkCount, here and in every
// loop over them below.
void frmMap::ClearSelections()
{
    for (ucTable *b : std::as_const(boxes))
        b->Reset();
    for (int i = 1; i <= links.LinkCount(); ++i)
        links.Link(i).Selected = false;
    links.RedrawLinks();
    surface->update();
}

// Deletes either the current table box or the current link, never both. A current box wins, and
// the method returns even when the user cancels. CurBox is 1-based while Box and DeleteBox take a
// 0-based index, so CurBox 3 deletes box 2. Any pending link source is cancelled first.
void frmMap::DeleteCurrent()
{
    CancelLinkSource();
    if (CurBox >= 1) {
        const ucTable *box = Box(CurBox - 1);
        if (box && modal::MsgBox(QStringLiteral("Do you really want to delete ") + box->Title() + QStringLiteral(" ?"),
                                 modal::vbOKCancel, QStringLiteral("Delete")) == modal::vbOK)
            DeleteBox(CurBox - 1);
        return;
    }
    // CurLink is checked against the link range, so a number left over after other deletions asks
    // nothing. After a deletion it goes back to 0, so the next Delete cannot hit whatever link now
    // has that number.
    if (CurLink > 0 && CurLink <= links.LinkCount()) {
        if (modal::MsgBox(QStringLiteral("Do you really want to delete selected link?"), modal::vbOKCancel,
                          QStringLiteral("Delete")) == modal::vbOK) {
            DeleteLink(CurLink);
            CurLink = 0;
        }
    }
}

// Does nothing without table boxes. The report is built from the titles of the visible boxes only,
// together with all links, and is shown in the master-detail window.
void frmMap::PrintInfo()
{
    if (TableBoxCount() < 1)
        return;
    QStringList titles;
    for (const ucTable *b : std::as_const(boxes))
        if (!b->isHidden())
            titles << b->Title();
    QString report = PrintInfoReport(titles, links);
    QString word = QStringLiteral("::");
    frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
    form.Display(report, 5, word, false, 0);
}

// Hands query::BuildSelect a snapshot of the map: each box's title, list and visibility, each
// link's ends and selection, and each parameter box's text. The dialogs go in as callbacks, so the
// builder can ask the user without knowing these windows. A built statement goes to the clipboard
// and is also appended to ClipBook, followed by a blank line.
void frmMap::SelectQuery()
{
    CancelLinkSource();
    query::QueryInput in;
    for (const ucTable *b : std::as_const(boxes))
        in.boxes << query::QueryBox{b->Title(), b->List(), !b->isHidden()};
    for (int i = 1; i <= links.LinkCount(); ++i)
        in.links << query::QueryLink{links.Link(i).sStart, links.Link(i).sEnd, links.Link(i).Selected};
    for (const ucParam *p : std::as_const(params))
        in.paramTexts << p->Title();
    query::QueryDialogs dialogs;
    dialogs.aliasPrompt = [](const QString &items) {
        frmSQLPr prompt(frmSQLPr::Variant::Library);
        return prompt.Display(items);
    };
    dialogs.columnPicker = [](const QString &items) {
        frmListPicker picker;
        return picker.Display(items);
    };
    dialogs.keepAlias = [](const QString &question) { return modal::MsgBox(question, modal::vbOKCancel) == modal::vbOK; };
    // Aliases are written into the map file only when its name has two or more characters.
    // Otherwise this callback stores nothing.
    dialogs.storeAliases = [this](const QString &aliases) {
        if (MapFile.size() >= 2)
            SyncAliasSection(MapFile, aliases);
    };
    const query::QueryResult r = query::BuildSelect(in, TableAliases, dialogs);
    // Every status except Built ends the command here, and Cancelled ends it without a message.
    switch (r.status) {
    case query::QueryResult::NoTables:
        modal::MsgBox(QStringLiteral("First place tables for query and then press the button."), modal::vbInformation);
        return;
    case query::QueryResult::NoFields:
        modal::MsgBox(QStringLiteral("There are no selected fields for the query."), modal::vbExclamation);
        return;
    case query::QueryResult::Cancelled:
        return;
    case query::QueryResult::Built:
        break;
    }
    sys::ClearClipboard();
    sys::SetClipboardText(r.statement);
    ClipBook += r.statement + kCrLf + kCrLf;
    modal::MsgBox(QStringLiteral("Query placed into ClipBoard.") + kCrLf + kCrLf + r.statement, modal::vbOKOnly,
                  QStringLiteral("Making Select"));
}

// Sees the editor's keys before they are typed. keyCode is passed by reference, and setting it to
// 0 swallows the key. Key 27 ends editing. Shift state 2 with S or space opens the chooser and
// inserts its answer.
void frmMap::editorKeyDown(int &keyCode, int &shift)
{
    if (keyCode == 27) {
        EditorDone();
        keyCode = 0;
        return;
    }
    // The space of Ctrl+Space still comes as a key press after this handler: it is dropped then.
    const bool spaceFollows = keyCode == 32;
    // With shift state 2, S inserts "SELECT " with no characters replaced and moves the caret past
    // those 7 characters, so caret 4 becomes 11. keyCode is then turned into 32, so the chooser
    // opens below just as it does for space.
    if (keyCode == 'S' && shift == 2) {
        const int caret = ucEdt->SelStart();
        ucEdt->InsertText(0, QStringLiteral("SELECT "));
        ucEdt->SelStart(caret + 7);
        keyCode = 32; // the chooser follows at once
    }
    if (keyCode != 32 || shift != 2)
        return;
    // The key is swallowed, and SkipKeyPress drops the key press that would follow while the
    // chooser is up.
    keyCode = 0;
    SkipKeyPress = true;
    // Fewer than two table names counts as not yet loaded, so the lists are loaded on first use.
    if (TableNames.size() < 2)
        LoadNameLists();
    const QString text = ucEdt->Text();
    const int caret = ucEdt->SelStart();
    QString answer;
    // chooseCode, when set, answers in place of the chooser window and gets the same text and
    // caret.
    if (chooseCode) {
        answer = chooseCode(text, caret);
    } else {
        frmChoose chooser;
        ModuleState &m = Module();
        answer = chooser.Display(text, caret, TableNames, ProcNames, m.SharedConn ? &*m.SharedConn : nullptr,
                                 m.CurServer, m.CurDatabase, QString());
    }
    // SkipKeyPress stays set only after a real space, whose key press still arrives. Ctrl+S sends
    // no space press, so nothing would need dropping.
    SkipKeyPress = spaceFollows;
    ucEdt->show();
    if (answer.isEmpty())
        return;
    QString t = objedit::FoldAnswer(answer);
    // An answer starting with "Declare" goes to the clipboard instead, and the editor text is left
    // as it was.
    if (t.startsWith(QLatin1String("Declare"))) {
        sys::ClearClipboard();
        sys::SetClipboardText(t);
        modal::MsgBox(QStringLiteral("Declaration placed into Clipboard."));
        return;
    }
    int n = 0;
    // An answer laid out as character 0, a count, character 0 and then text makes n the count,
    // capped at the caret. The caret then lands at caret - n + text length. For example, caret 10
    // and count 4 insert the text with n = 4. A missing second character 0, a count that is no
    // number, or a negative count leaves n at 0 and inserts the whole answer.
    if (t.startsWith(QChar(0))) {
        const qsizetype zero = t.indexOf(QChar(0), 1);
        bool ok = false;
        const int count = zero > 1 ? t.mid(1, zero - 1).toInt(&ok) : 0;
        if (ok && count >= 0) {
            n = std::min(count, caret);
            t = t.mid(zero + 1);
        }
    }
    ucEdt->InsertText(n, t);
    ucEdt->setFocus();
    ucEdt->SelStart(caret - n + int(t.size()));
}

} // namespace virmont
