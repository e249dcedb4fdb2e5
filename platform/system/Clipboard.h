// The system clipboard: plain text, and file lists (carried as a URI list, the way file managers exchange them).
#pragma once
#include <QString>
#include <QStringList>

namespace sys {

void ClearClipboard();
// The clipboard's text with every line break as CR LF (a bare LF from another program becomes CR LF).
QString ClipboardText();
// Replaces the clipboard's content with plain text.
void SetClipboardText(const QString &text);
bool ClipboardHasText();

// Whether the clipboard holds a list of files (local file URLs).
bool ClipboardHasFiles();
// The local paths of the files on the clipboard, in order; non-file URLs are left out.
QStringList ClipboardFiles();
// Replaces the clipboard's content with a file list. Relative paths are made absolute.
void SetClipboardFiles(const QStringList &paths);

} // namespace sys
