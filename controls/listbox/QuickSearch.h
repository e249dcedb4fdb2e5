// The quick search of the list control as an engine: a pattern or a request, the lines, and the search list and
// history it fills. The control reads the prompt, calls the engine and then shows or uses the search list as the
// outcome says; nothing here touches a widget.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/listbox/LineStore.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace listbox {

// Whole-word delimiters (the blank first; the ampersand stands in the set twice).
inline const QString WordDelimiters = QStringLiteral(" ,:+-=/\\'\"*&!@#()[];<>%^&?|.");
// A delimiter of the set, character 2 or a tab.
bool IsWordDelimiter(QChar c);

constexpr int HistorySize = 15;
// Request codes the key-press handler takes in place of a typed character.
constexpr int PromptRequest = -1;
constexpr int HistoryRequest = 15000;
constexpr int WordRequest = 15001;
constexpr int OccurrenceRequest = 15002;

// One entry of the search list: its text and the line it stands for.
struct SearchItem {
    QString text;
    int line = 0;
    bool operator==(const SearchItem &o) const { return text == o.text && line == o.line; }
};

// What the search works on and fills: the search list, the history list (newest first) and sWord.
struct SearchLists {
    QList<SearchItem> items;
    QStringList history;
    QString sWord;
};

struct SearchRequest {
    enum Kind {
        Typed,       // an answer of the prompt (anchors already taken off)
        Title,       // the blank's "::" search
        History,     // 15000: sWord, not added to the history
        Word,        // 15001 and up: sWord, added to the history
        Occurrence,  // 15002: procedure headers and whole-word occurrences of sWord
        Declaration, // "Var Info": the declaration lines
    };
    Kind kind = Typed;
    QString text; // Typed: the pattern
    bool startAnchor = false;
    bool endAnchor = false;
    int selectForm = 0; // +1 select the found lines, -1 deselect them

    static SearchRequest Of(Kind kind)
    {
        SearchRequest r;
        r.kind = kind;
        return r;
    }
};

struct SearchContext {
    const LineStore &lines;
    int codeStyle = 0;
    bool noColor = false;
    ControlBuild build = ControlBuild::Workbench;
    int currentLine = 0;
};

struct SearchOutcome {
    enum Action {
        ShowIfItems,    // ShowSearchList: shown only when it holds items
        ShowAlways,     // the search list is shown, also when empty (iBackLine = the current line first)
        SelectListed,   // select the lines of the search list, then redraw
        DeselectListed, // deselect them, then redraw
    };
    Action action = ShowAlways;
    bool found = false;
};

// The builds of the help viewer, the command library and the wizard library have the reduced quick search.
bool ReducedSearch(ControlBuild build);

SearchOutcome RunQuickSearch(const SearchContext &ctx, const SearchRequest &req, SearchLists &lists);

// What the control does with an answer of the prompt.
struct PromptAction {
    enum Kind {
        Nothing,      // the surface gets the focus back
        SelectAll,    // "+" form with a short answer
        ClearAll,     // "-" form with a short answer
        GoToLine,     // "?NN"
        Search,
    };
    Kind kind = Nothing;
    int line = 0;
    SearchRequest request;
};
// selectForm: +1 when the prompt was opened by "+" in a file or plain list, -1 by "-", else 0.
PromptAction ParsePromptAnswer(const QString &answer, int selectForm, ControlBuild build);

// The prompt's text in each build.
QString QuickSearchPrompt(ControlBuild build);

} // namespace listbox
