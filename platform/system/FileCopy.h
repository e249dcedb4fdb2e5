// Whole-file copy that never leaves a half-written target, and the Windows-style attribute bits of a file.
#pragma once
#include <QString>

namespace sys {

// Error numbers in the system's run-time numbering, so callers can tell a full disk from the rest.
enum CopyError : int {
    CopyOk = 0,
    CopyNotFound = 53,      // source missing
    CopyDiskFull = 61,
    CopyAccess = 75,        // permission or read-only target
    CopySameFile = 1001,    // source and target are one file
    CopyNotRegular = 1002,  // fifo, device, socket or folder: never opened
    CopyOther = 1003,
};

struct CopyResult {
    int error = CopyOk;
    QString message; // "" when ok; else a sentence naming the file and the reason
    bool ok() const { return error == CopyOk; }
};

// Copies src over dst: the bytes go into a temporary file beside dst, which replaces dst only when whole, with
// the source's modification time and permissions. A failure leaves dst as it was. Errors other than a full disk
// are tried up to three times in all.
CopyResult CopyFileChecked(const QString &src, const QString &dst);

// Moves src to dst: a rename within one file system; across file systems a copy into a temporary file beside
// dst, checked for the source's size and modification time, then put in place, and only then the source deleted.
// A failure before the source is deleted leaves src and dst as they were; a source that cannot be deleted after
// a checked copy is reported (the data is then in both places).
CopyResult MoveFileChecked(const QString &src, const QString &dst);

// True when both files exist with the same length and modification time (to the second).
bool SameSizeAndTime(const QString &a, const QString &b);

// Tests only: called after the bytes of each copy are written; a non-zero errno makes the copy fail with it
// (ENOSPC for a full disk), as a failing write would.
using CopyFaultHook = int (*)(const QString &src, const QString &dst);
void SetCopyFaultForTests(CopyFaultHook hook);

// Attribute bits as the system counts them: 1 read-only, 2 hidden, 4 system, 32 archive. Read-only is the
// owner's missing write bit, hidden a leading dot; system and archive live in a user extended attribute where
// the file system keeps one. -1 when the entry cannot be read.
enum FileAttrBits : int { AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrArchive = 32 };
int FileAttributes(const QString &path);
// Sets read-only (owner write bit) and, where the file system allows, system and archive. False on a failure.
bool SetFileAttributes(const QString &path, int bits);

} // namespace sys
