// The file-comment file: one "path=comment" line per commented file, line breaks of a comment kept as "#".
#pragma once
#include <QString>
#include <QStringList>

namespace comments {

constexpr int kMaxChars = 80000;  // past this the oldest comments go ...
constexpr int kKeepChars = 74000; // ... until this many characters remain

// The comment of path (found without regard to case), its "#" turned back into line breaks; "" when none.
QString CommentOf(const QString &text, const QString &path);

// The file's text after commenting paths with comment (line breaks allowed; an empty comment removes the paths'
// lines). Ends with one "::Commented files" line. Paths holding a line break cannot be stored and are passed over.
QString WithComment(QString text, const QStringList &paths, const QString &comment);

} // namespace comments
