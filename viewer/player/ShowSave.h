// Writing the show script back to its file: the karaoke block in place of its "$REM KRK" line and the notes
// after a "$Notes" line; the name a "Save as" writes to and the next numbered name of a quick image save.
#pragma once
#include <QString>
#include <functional>

namespace viewer {

struct ViewerState;

// The file text of the script in memory: every "$REM KRK" line becomes the karaoke block; notes of more than
// four characters follow an empty line and "$Notes".
QString ComposeShowFile(const ViewerState &s);
// Saves to path (the show file when empty), whole or not at all; a read-only show file is replaced. When pages
// were left out of the script in memory because their files were missing, the user is told which and may keep
// the file as it is. Reports the path and "Current Picture Show saved successfully."; a failure shows why and
// keeps ScriptChanged. False when nothing was written.
bool SaveShowScript(ViewerState &s, const QString &path = QString());
// The file "Save as" writes: ".q7m" appended unless the name holds it (without case) after its first character.
QString SaveAsFileName(const QString &name);
// The name a quick save proposes after lastName: "img_3.BMP" gives "img_4.BMP" (or the first number whose
// ".bmp" does not exist); a name without a numeric "_" part gives base "_1.BMP". "" when lastName holds no "."
// or is shorter than 2 characters (the plain save dialog is used then).
QString NextQuickSaveName(const QString &lastName, const std::function<bool(const QString &)> &exists);

} // namespace viewer
