// Picture comments kept beside the pictures in "PictCmnt.txt" ("/\: name{comment}" CR LF entries) and title
// texts kept in the "::" line of the show.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// The comment file text with the entry of name set to comment: only the span between "/\: name{" and its "}"
// changes, other entries stay as they are. An empty comment leaves a tombstone ("/\: a.jp&?}") so the entry no
// longer names the picture; a picture without an entry gets one appended (none for an empty comment).
QString SetCommentEntry(const QString &fileText, const QString &name, const QString &comment);
// Reads the comment file now (it may have changed since the page was shown), sets the entry and writes the file
// whole. A missing file is created for a non-empty comment. False with the reason in *error when not written.
bool WritePictComment(const QString &commentFile, const QString &name, const QString &comment, QString *error);
// The comment text as stored: trimmed, trailing line breaks removed.
QString CleanCommentText(const QString &text);
// The title line at the 1-based titlePos gets the text (line breaks as "#") before its options; a title line
// without options is left alone (false).
bool SetTitleText(ViewerState &s, int titlePos, const QString &text);

} // namespace viewer
