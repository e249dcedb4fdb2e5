// What the editor's run button does with a text, the test script it builds for a procedure, and the temporary
// debug statements: the builder that records values into Debug_Tbl and the remover of their blocks.
#pragma once
#include <QString>

namespace objedit {

enum class RunRoute {
    PicturePreview, // line 1 names a "$Path:": the whole text plays as a picture show
    Selection,      // 3 or more characters selected: they run
    WizardScript,   // the text is a wizard script (its first word after comments is FORM{ or CODE{)
    Analyzer,       // an ordinary script: the query analyzer
    PictureList,    // a list of pictures: the picture-show player
    TestScript,     // a procedure: its test script runs
};

// callForm: the procedure header's call form (ParseProcHeader with its exec form).
RunRoute ChooseRunRoute(const QString &firstLine, const QString &selection, const QString &text,
                        const QString &callForm);

// The test script of a procedure from its header's declaration form and call form: one parameter a line with
// defaults commented out, a commented "-- Select @p=" line per parameter, and the call.
QString RunTestScript(const QString &declaration, const QString &callForm);

// The debug statement for a list of expressions ("a, @b = c FROM t"); "" when no item is left (quoted
// literals and empty items do not count). caretPos goes into the statement as "SID=".
QString BuildDebugInfo(const QString &list, const QString &objectName, int caretPos);

// The text without its debug blocks ("-- Start Debug Info" to the line after "-- Stop Debug Info", with one
// empty line before a block). A start mark without a stop mark after it ends the removal there.
QString RemoveDebugInfo(const QString &text);

} // namespace objedit
