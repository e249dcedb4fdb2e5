// Cursors from files: .cur and .ico files, other image files, and animated .ani cursors (their frames and delays).
#pragma once
#include <QCursor>
#include <QList>
#include <QString>

namespace sys {

struct CursorFrames {
    QList<QCursor> frames;  // in the order they are shown (an .ani sequence already applied)
    QList<int> delaysMs;    // one per frame
};

// Empty frames when the file is missing or not a cursor or picture this can read.
CursorFrames LoadCursorFile(const QString &path);

} // namespace sys
