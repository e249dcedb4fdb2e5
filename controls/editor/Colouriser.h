// The editor's colouriser: one line of plain text and the state at its start in, the line with colour marks and
// the state at its end out. A pure function of its inputs; the control stores what it returns.
#pragma once
#include "controls/ControlBuild.h"

#include <QString>

namespace editor {

// Which word table and rules a build of the control colours with.
enum class RuleSet {
    Sql,     // the workbench: full SQL rules, Oracle and HTML modes
    Reduced, // the command library and the colour-scheme editor: no HTML, no operators, fewer words
    Script,  // the help viewer: show-script commands
};

RuleSet RuleSetFor(ControlBuild build);

struct ColourOptions {
    RuleSet rules = RuleSet::Sql;
    bool ora = false;     // bOra
    bool html = false;    // bHtml (Sql rules only)
    bool noColor = false; // apostrophe starts a rest-of-line comment; no strings, operators or "--" and "/*"
};

struct ColouredLine {
    QString text;     // the line with colour marks
    int endState = 0; // start state of the next line
};

// startState: 33 nothing open, 35 inside "…" (HTML only), 36 inside '…', 39 inside /* … */; others read as 33.
ColouredLine ColourLine(const QString &line, int startState, const ColourOptions &opt);

} // namespace editor
