// The search commands of the editor: the quick search (codes 15000 and 15002 of the key-press entry), "Find...",
// "Search here" and "Logical search". Matching is QuickSearchEngine's; the hits go to the line list.
#pragma once

class ucEditor;

namespace editor {

class EditorSearch {
public:
    explicit EditorSearch(ucEditor &ed);

    // 15002 the logical search, any other code the quick search, for FindText.
    void QuickSearch(int code);
    void FindCommand();
    void SearchHere();
    void LogicalSearch();

private:
    ucEditor &ed;
};

} // namespace editor
