// Writing the show script back to its file: the karaoke block in place of its "$REM KRK" line and the notes
// after a "$Notes" line.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// The file text of the script in memory.
QString ComposeShowFile(const ViewerState &s);
// Saves to path (the show file when empty). When pages were left out of the script in memory because their
// files were missing, the user is told which and may keep the file as it is. Reports
// "Current Picture Show saved successfully." False when nothing was written.
bool SaveShowScript(ViewerState &s, const QString &path = QString());

} // namespace viewer
