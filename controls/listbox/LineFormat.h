// The other builds' Format, Comment and Uncomment commands propose new texts for lines (the host applies them
// through ReplaceItem), and the DTS tool's element view gathers the attributes of a mark-up element.
#pragma once
#include "controls/listbox/LineStore.h"

#include <QString>
#include <optional>

namespace listbox {

// The level of a stored line s with level code `code` counted from the top level and cycling every 11 levels;
// one less when s starts by closing a level, one more when it starts by opening one; never below 0.
int BlockLevel(int code, const QString &s);

// The mode of FormatLines, from the control's menu state.
enum class FormatMode { Format, Comment, Uncomment };
FormatMode FormatModeOf(int menuState);

// Blanks per level: 4 in the ORA, C and PWS styles, 3 otherwise.
int FormatIndentWidth(int codeStyle);

// The text FormatLines proposes for line i, or nothing when it leaves the line.
std::optional<QString> ProposeLine(const LineStore &lines, int i, FormatMode mode, int indentWidth);

// The element around line cur as the information window shows it: the tag name, then one line per attribute
// with its name and "=" between level marks, then ">".
QString ElementAttributes(const LineStore &lines, int cur);

} // namespace listbox
