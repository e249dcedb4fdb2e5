// The HTML view of the viewer: every element whose closing tag occurs in the file starts a line and opens a
// foldable block, brackets and quotes are highlighted, long lines are wrapped. One pass per phase.
#pragma once
#include <QString>

namespace brindlet {

QString HtmlToMarkup(const QString &text);

} // namespace brindlet
