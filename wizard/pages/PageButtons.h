// Page buttons ("Button" lines): each takes the next element of the page window's button array, whose number
// runs on over the pages of a run. The run's first page button takes over the page's navigation: it hides
// Previous, and Next too unless its FINISH= begins with T. A button's tag says what a click does:
//   character 1 + target   opens the target with the desktop's program; the page stays
//   "(" + name             raises the page event of the name; the page stays
//   the name               closes the page with the name as its answer
#pragma once
#include "wizard/pages/PageBuilder.h"

#include <QPushButton>

namespace orvane::pages {

void BuildPageButton(PageLine &line);
// "Command" lines: a plain button without a click action, captioned with its name until ?= says otherwise.
void BuildCommandButton(PageLine &line);
// "Line" lines: an etched separator across the page window, a grey line over a white one (two "Lbl" names);
// the next control stands 200 twips lower.
void BuildSeparator(PageLine &line);
// The second half of a button line: place and size it (300 twips a HEIGHT= unit, LEN= as width), fonts,
// state and caption, register an event button as "(" name "&" element ")", and move the running position
// below it by its height and 100.
void ButtonTail(PageLine &line, qsizetype button);

// A page button with its caption and picture; the page window hands its clicks with the tag to btn_Click.
class PageButton : public QPushButton {
    Q_OBJECT
public:
    explicit PageButton(const PageControl &control, QWidget *parent = nullptr);
};

} // namespace orvane::pages
