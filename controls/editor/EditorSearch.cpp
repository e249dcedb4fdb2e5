/*
 * Runs the editor's search commands against the control's shared state. FindCommand, SearchHere
 * and LogicalSearch each set FindText, SearchText or the whole-word flag, then all end in
 * QuickSearch. QuickSearch parses a query, prompts for a substring when the query is empty and the
 * host has no find dialog of its own, runs RunQuickSearch over accessors for the stored lines, and
 * refills the line list with the hits.
 */
#include "controls/editor/EditorSearch.h"

#include "controls/editor/LineList.h"
#include "controls/editor/QuickSearchEngine.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

using namespace vb;

namespace editor {

namespace {

// The text after the first dot, for example "c.Name" gives "Name" and "a.b.c" gives "b.c"; InStr
// is 1-based and gives 0 when there is no dot, so such a word comes back whole.
QString afterDot(const QString &w)
{
    const int p = InStr(w, QStringLiteral("."));
    return p > 0 ? Mid(w, p + 1) : w;
}

} // namespace

EditorSearch::EditorSearch(ucEditor &e)
    : ed(e)
{
}

void EditorSearch::QuickSearch(int code)
{
    EditorState &st = ed.State();
    st.PendingKey = 0;
    // Code 15002 asks parse for the logical form of the query.
    SearchQuery q = SearchQuery::parse(st.FindText, code == 15002);
    if (q.s.isEmpty()) {
        if (ed.ListCount() < 2)
            return;
        bool bHas = false;
        // Receivers connected to the signal can set bHas through the reference; true means the
        // host shows its own find dialog, so no prompt appears.
        emit ed.HasFindDialog(bHas);
        if (bHas) {
            ed.PlaceCaret();
            return;
        }
        const QString answer = modal::InputBox(QStringLiteral("Type SubString for Quick Search"), QString(),
                                               st.SearchText);
        // An empty answer or a cancelled prompt hands focus back to the surface and leaves the
        // line list as it was.
        if (answer.isEmpty()) {
            ed.Surface()->setFocus();
            ed.PlaceCaret();
            return;
        }
        // Kept as the default for the next prompt.
        st.SearchText = answer;
        q.answer(answer);
    }
    q.finish();

    const LineStore &store = ed.Lines();
    SearchLines lines;
    lines.count = store.count();
    // The lambdas hold references to the editor and its store and are used only during the
    // RunQuickSearch call below.
    lines.plain = [this](int k) { return ed.GetLineText(k, false); };
    lines.stored = [&store](int k) { return store.text(k); };
    lines.hidden = [&store](int k) { return store.isHidden(k); };
    const std::vector<SearchEntry> found = RunQuickSearch(q, lines, st.CurLine, st.MenuLine, st.FindWholeWord != 0);

    LineList &list = *ed.LineList();
    list.clear();
    // The list is cleared first, so it only ever holds the hits of the latest search, one entry
    // per SearchEntry.
    for (const SearchEntry &e : found)
        list.add(e.text, e.line);
    // "Previous" then returns to the line the search started from.
    st.PrevLine = st.CurLine;
    list.Show(true);
    ed.PlaceCaret();
}

void EditorSearch::FindCommand()
{
    EditorState &st = ed.State();
    ed.LineList()->clear();
    st.FindText.clear();
    // Only a selection inside one line becomes the search text; a selection over several lines
    // leaves SearchText unchanged.
    if (st.hasSelection() && st.SelStartLine == st.SelEndLine)
        st.SearchText = ed.SelText();
    QuickSearch(15000);
}

void EditorSearch::SearchHere()
{
    EditorState &st = ed.State();
    st.SearchText = st.FindText;
    QuickSearch(15000);
}

void EditorSearch::LogicalSearch()
{
    EditorState &st = ed.State();
    // Proposes only the part after the first dot, for example "o.Placed" gives "Placed".
    st.FindText = afterDot(st.FindText);
    st.FindText = modal::InputBox(QStringLiteral("Input value for logical search"), QStringLiteral("Logical search"),
                                  st.FindText);
    // An empty or cancelled input leaves FindText empty and runs no search.
    if (st.FindText.isEmpty())
        return;
    st.SearchText = st.FindText;
    // Whole-word matching stays on in the state after this search as well.
    st.FindWholeWord = 1;
    QuickSearch(15002);
}

} // namespace editor
