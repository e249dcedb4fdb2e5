// The viewer's one way of handing a text to the user through the clipboard.
#pragma once
#include <QString>

namespace viewer::render {

// Replaces the clipboard's content with the text; a note is shown in an OK box with the application's title.
void CopyToClipboard(const QString &text, const QString &note);

} // namespace viewer::render
