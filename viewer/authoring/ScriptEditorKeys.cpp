/*
 * Connects the code editor's keys and template list to the script helpers: each action shows a
 * popup list through frmFont::ofMenu, turns the answer into a mode or an edit, and applies it to
 * the editor.
 */
#include "viewer/authoring/ScriptEditorKeys.h"

#include "controls/ucEditor.h"
#include "controls/editor/LineList.h"
#include "platform/modal/Modal.h"
#include "viewer/authoring/MoveSort.h"
#include "viewer/authoring/ScriptTemplates.h"
#include "viewer/frmFont.h"

namespace viewer {

namespace {
QString Popup(const QString &items)
{
    frmFont list;
    return list.ofMenu(items, 0);
}

QString ChooseTemplate(const QString &filter)
{
    return TemplateFromAnswer(Popup(TemplateChooserList(filter)));
}

void Apply(ucEditor &editor, const EditorEdit &edit)
{
    // Search finds the word, ReplaceLine rewrites the line at the editor's current list index and
    // Insert puts the text into the editor; None leaves the editor unchanged.
    switch (edit.kind) {
    case EditorEdit::Search: editor.FindWord(edit.text, false, false); break;
    case EditorEdit::ReplaceLine: editor.ReplaceItem(editor.ListIndex(), edit.text, false); break;
    case EditorEdit::Insert: editor.InsertText(0, edit.text); break;
    case EditorEdit::None: break;
    }
}
} // namespace

void MoveOrSort(ucEditor &editor)
{
    const QString text = editor.Text();
    if (const QString refusal = MoveSortRefusal(editor.Locked, text); !refusal.isEmpty()) {
        modal::MsgBox(refusal, modal::vbOKOnly);
        return;
    }
    const std::optional<MoveSortMode> mode = MoveSortModeFromAnswer(Popup(MoveSortMenu()));
    // A dismissed or unknown answer changes nothing.
    if (!mode)
        return;
    editor.Text(*mode == MoveSortMode::SortPictures ? SortPicturesByName(text) : MoveMoviesToEnd(text));
}

void CompleteTemplate(ucEditor &editor)
{
    const QString chosen = ChooseTemplate(CompletionFilter(editor.getValue()));
    Apply(editor, CompletionEdit(editor.List(editor.ListIndex()), chosen));
}

void TemplateListClick(ucEditor &editor, int index)
{
    // Only items 3 and 7 open the template chooser; the others get an empty choice.
    const QString chosen = index == 3 || index == 7 ? ChooseTemplate(QString()) : QString();
    Apply(editor, TemplateListEdit(index, editor.List(editor.ListIndex()), chosen));
    // The lines a search found are listed in the editor and keep the focus (taking it would close the list).
    if (!editor.LineList()->isShown())
        editor.setFocus();
}

} // namespace viewer
