// The system clipboard: plain text, pictures, and file lists (carried as a URI list and as the copy list of the
// GNOME desktop, the two ways file managers exchange them).
#pragma once
#include <QString>
#include <QStringList>

class QImage;

namespace sys {

void ClearClipboard();
// The clipboard's text with every line break as CR LF (a bare LF from another program becomes CR LF).
QString ClipboardText();
// Replaces the clipboard's content with plain text.
void SetClipboardText(const QString &text);
bool ClipboardHasText();

// Whether the clipboard holds a list of files (local file URLs).
bool ClipboardHasFiles();
// The local paths of the files on the clipboard, in order; non-file URLs are left out. A GNOME copy list is read
// when there is no URI list.
QStringList ClipboardFiles();
// Replaces the clipboard's content with a file list, every character of the names kept. Relative paths are made
// absolute.
void SetClipboardFiles(const QStringList &paths);

// Replaces the clipboard's content with a picture.
void SetClipboardImage(const QImage &image);

} // namespace sys
