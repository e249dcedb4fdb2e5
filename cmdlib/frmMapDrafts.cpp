// The schema map's drafts: the map written as a draft and stored (automatic save, replace, map file,
// clipboard), a draft read back onto the map, and the map file opened for editing.
#include "cmdlib/frmMap.h"

#include "cmdlib/MapDrafts.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/ucParam.h"
#include "cmdlib/ucTable.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"

#include <QMenu>

namespace virmont {

using namespace drafts;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Shared message for every failed write; the caller passes the path and the writer's error as the
// reason.
void saveFailed(const QString &why)
{
    modal::MsgBox(QStringLiteral("The draft is not saved: ") + why, modal::vbOKOnly | modal::vbExclamation);
}
} // namespace

// Connects the draft side of the map: the callbacks used to load a draft, save automatically and
// set a parameter's text, an enabled button for each command, the popup's Print Info item and the
// editor's key handler. Buttons are found by their caption, so a caption must match here exactly.
void frmMap::wireDraftSide()
{
    DraftReader = [this](const QString &text) { LoadDraft(text); };
    // AutoSave is raised only for this one SaveDraft call, which sends the draft to the
    // automatic-save file and then lowers it again.
    AutomaticSave = [this] {
        AutoSave = true;
        SaveDraft();
        AutoSave = false;
    };
    // Parameter box k takes the edited text. An empty tip keeps the box's old tip, and a k with no
    // box is ignored.
    ParamTextDone = [this](int k, const QString &text, const QString &tip) {
        if (ucParam *box = ParamBox(k)) {
            box->setTitle(text);
            if (!tip.isEmpty())
                box->SetTip(tip);
        }
    };
    const auto on = [this](const QString &caption, void (frmMap::*slot)()) {
        LvButton *b = Button(caption);
        b->Enabled(true);
        connect(b, &LvButton::Click, this, slot);
    };
    on(QStringLiteral("Delete"), &frmMap::DeleteCurrent);
    on(QStringLiteral("Select"), &frmMap::SelectQuery);
    on(QStringLiteral("Clear selections"), &frmMap::ClearSelections);
    on(QStringLiteral("Save draft as"), &frmMap::SaveDraft);
    on(QStringLiteral("into ClipBoard"), &frmMap::CopyDraft);
    on(QStringLiteral("Edit drafts"), &frmMap::EditDrafts);
    on(QStringLiteral("Replace Draft"), &frmMap::ReplaceDraftCommand);
    on(QStringLiteral("Print Info"), &frmMap::PrintInfo);
    // The popup item is matched by its text, and every item with that text is enabled and
    // connected.
    for (QAction *a : mnuPopUp->actions())
        if (a->text() == QLatin1String("Print Info")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, &frmMap::PrintInfo);
        }
    connect(ucEdt, &ucEditor::KeyDown, this, &frmMap::editorKeyDown);
}

// Writes the visible map as a draft body. A table's list lines, joined by CR LF, are stored joined
// by "|" so each table stays in one entry. Links ending at a parameter box are left out, because
// each parameter entry carries its own From= table and LoadDraft makes that link again through
// DropParam.
QString frmMap::BuildBody() const
{
    drafts::DraftBody body;
    for (const ucTable *b : boxes)
        if (!b->isHidden())
            body.tables << DraftTable{b->Title(), b->LeftT(), b->TopT(), QString(b->List()).replace(kCrLf, QStringLiteral("|"))};
    for (int i = 1; i <= links.LinkCount(); ++i) {
        const LinkRecord &r = links.Link(i);
        if (!r.sEnd.startsWith(QLatin1String("_Param.")))
            body.links << DraftLink{r.dx, r.Selected, r.sStart, r.sEnd};
    }
    for (const ucParam *p : params) {
        if (p->isHidden())
            continue;
        // A box whose link is gone keeps its From= and is saved unselected.
        const bool linked = p->iLinkIndx >= 1 && p->iLinkIndx <= links.LinkCount();
        body.params << DraftParam{p->sLinkTbl, p->LeftT(), p->TopT(), linked && links.Link(p->iLinkIndx).Selected,
                                  p->Title()};
    }
    return WriteBody(body);
}

// Picks one destination, checked in this order: the automatic-save file when AutoSave is set;
// replacing draft -CurDraftNo when CurDraftNo is negative and a map file is set; a new titled
// draft appended to the map file; otherwise the clipboard. Nothing is saved without a table box or
// with a body shorter than 2 characters.
void frmMap::SaveDraft()
{
    if (TableBoxCount() < 1) {
        modal::MsgBox(QStringLiteral("First place tables for a query and then press the button."), modal::vbInformation);
        return;
    }
    const QString body = BuildBody();
    const QString header = DraftHeader(ProcMode);
    if (body.size() < 2)
        return;
    QString error;
    if (AutoSave) {
        const ModuleState &m = Module();
        // The automatic draft is titled server.database from the module's current connection.
        if (!WriteAutoSave(AutoSavePath(), TitledDraft(m.CurServer + QLatin1Char('.') + m.CurDatabase, header, body), &error))
            saveFailed(AutoSavePath() + kCrLf + error);
        return;
    }
    if (!MapFile.isEmpty() && CurDraftNo < 0) {
        QString title;
        // The replacement text is the header, CR LF, the body, then "}" and CR LF. For example,
        // CurDraftNo -3 replaces draft 3 and reports that draft's title.
        switch (ReplaceDraft(MapFile, -CurDraftNo, header + kCrLf + body + QStringLiteral("}") + kCrLf, &title, &error)) {
        case ReplaceResult::Replaced:
            modal::MsgBox(QStringLiteral("Draft [") + title + QStringLiteral("] replaced successfully."), modal::vbInformation);
            break;
        case ReplaceResult::NoDraft:
            modal::MsgBox(QStringLiteral("There is no Draft to replace yet."));
            break;
        case ReplaceResult::Failed:
            saveFailed(MapFile + kCrLf + error);
            break;
        }
        return;
    }
    if (!MapFile.isEmpty()) {
        const QString title = modal::InputBox(QStringLiteral("Input title for the draft:"), QStringLiteral("Saving draft"),
                                              QStringLiteral("New draft"));
        // An empty title falls through to the clipboard rather than saving nothing.
        if (!title.isEmpty()) {
            if (!AppendDraft(MapFile, TitledDraft(title, header, body), &error))
                saveFailed(MapFile + kCrLf + error);
            return;
        }
    }
    // The clipboard gets the body without its header, and the same text is added to ClipBook.
    sys::ClearClipboard();
    sys::SetClipboardText(body);
    ClipBook += body + kCrLf + kCrLf;
    modal::MsgBox(QStringLiteral("Data is placed into Clipboard."));
}

// Empties MapFile for one SaveDraft, so both map-file branches are skipped and the body lands on
// the clipboard. The file name is restored afterwards.
void frmMap::CopyDraft()
{
    const QString file = MapFile;
    MapFile.clear();
    SaveDraft();
    MapFile = file;
}

// Needs a map file and a loaded draft number of 1 or more. The number is made negative for one
// SaveDraft, which reads the sign as a request to replace, and is then flipped back. For example,
// 4 becomes -4, draft 4 is replaced, and CurDraftNo is 4 again.
void frmMap::ReplaceDraftCommand()
{
    if (MapFile.isEmpty() || CurDraftNo < 1) {
        modal::MsgBox(QStringLiteral("There is no Draft to replace yet."));
        return;
    }
    CurDraftNo = -CurDraftNo;
    SaveDraft();
    CurDraftNo = -CurDraftNo;
}

void frmMap::EditDrafts()
{
    if (MapFile.isEmpty())
        return;
    frmAddRc form;
    // The text passed is three characters 11 followed by the map file's name.
    QString text = QString(3, QChar(11)) + MapFile;
    form.Display(text);
}

// Empties the map and rebuilds it from the draft's lines in their order. Links and the surface are
// redrawn once, after the last line.
void frmMap::LoadDraft(const QString &text)
{
    ClearMap();
    for (const DraftLine &d : ReadDraft(text)) {
        int left = 0, top = 0;
        // A position that is no number leaves the box where it was placed.
        const bool placed = WholeTwips(d.left, &left) && WholeTwips(d.top, &top);
        switch (d.kind) {
        case DraftLine::Table: {
            // A table line without a name is skipped.
            if (d.name.isEmpty())
                break;
            // AddBox does not hand back the box, so the box is looked up by title. The first box
            // with that title gets the position and the selected items, and a selection of one
            // character or less is not applied.
            AddBox(d.name);
            for (ucTable *b : std::as_const(boxes))
                if (b->Title() == d.name) {
                    if (placed)
                        b->MoveT(left, top);
                    if (d.selected.size() > 1)
                        b->SelectItems(d.selected);
                    break;
                }
            break;
        }
        case DraftLine::Link: {
            int k = links.AddLink(d.start, d.end);
            // When AddLink returns 0, the last existing link with the same two ends is used
            // instead, so its selection still loads.
            if (k == 0)
                for (int i = 1; i <= links.LinkCount(); ++i)
                    if (links.Link(i).sStart == d.start && links.Link(i).sEnd == d.end)
                        k = i;
            if (k > 0 && d.selected == QLatin1String("True"))
                links.Link(k).Selected = true;
            break;
        }
        case DraftLine::Param: {
            // The new box is the one appended at index n, the count before the drop. Without a
            // usable position the box goes to 250, 200 twips. It is moved again after DropParam
            // because DropParam may shift it left of the given point; a tip is set only for text
            // longer than 3 characters.
            const int n = ParamBoxCount();
            DropParam(d.from, placed ? left : 250, placed ? top : 200);
            ucParam *box = params.at(n);
            box->MoveT(placed ? left : 250, placed ? top : 200);
            box->setTitle(d.text);
            if (d.text.size() > 3)
                box->SetTip(maplayout::EditorTip(d.text));
            // The link that DropParam made is this box's own, whatever number the line gave it.
            if (box->iLinkIndx > 0 && d.selected == QLatin1String("True"))
                links.Link(box->iLinkIndx).Selected = true;
            break;
        }
        }
    }
    links.RedrawLinks();
    surface->update();
}

} // namespace virmont
