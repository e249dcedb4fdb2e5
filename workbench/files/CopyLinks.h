// The copy-link file: which directory was copied where, newest first, one "source=destination" line each.
#pragma once
#include <QString>

namespace copylinks {

// The history is kept below this many characters, cut at a line end.
constexpr int kMaxChars = 20000;

// The new text of the link file after a copy from src to dst: the link on top, an equal older line removed,
// the rest cut at a line end before kMaxChars. Unchanged when src equals dst.
QString WithLink(const QString &oldText, const QString &src, const QString &dst);

// Records the link in the file, written whole or not at all. False, with the reason, when it was not written.
bool SaveCopyLink(const QString &file, const QString &src, const QString &dst, QString *error = nullptr);

// The destinations recorded for one source directory, newest first.
QStringList DestinationsOf(const QString &text, const QString &src);

} // namespace copylinks
