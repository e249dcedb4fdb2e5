// Whole-file text reading and writing, deleting files, line-break normalising and the log "\Settings\Talvo.log".
//
// Files are written as UTF-8 (no byte-order mark). On reading, a byte-order mark decides (UTF-8, UTF-16LE,
// UTF-16BE); without one, a file whose first 300 bytes hold 00 0D 00 0A (a 16-bit CR LF) is UTF-16 (little-endian,
// or big-endian when the pattern sits on an even offset); otherwise a file that is valid UTF-8 is UTF-8 and any
// other file is Windows-1251. A lone LF read from a file becomes CR LF.
//
// Paths may be written the system's way ("\" separators); every segment is matched case-insensitively on disk.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QSaveFile;

namespace textfiles {

// Reads the whole file into text. A missing path (or a folder) gives "" and true; an existing file that cannot
// be read, or that is no regular file (a pipe, a device), gives "" and false, with the reason in *error.
bool GetFileText(const QString &path, QString &text, QString *error = nullptr);
// The same, for callers that treat an unreadable file like a missing one.
QString GetFileText(const QString &path);
// The decoding GetFileText applies to a file's bytes (encoding detection and lone LF to CR LF).
QString DecodeText(const QByteArray &bytes);

// How PutFileText writes line ends: the system's own files get CR LF, text a script writes stays as given.
enum class LineEnds { CrLf, AsGiven };

// Who may read a file that is written whole. A file the system creates is its owner's alone (0600) either way:
// most of what it writes (settings, profiles, query files, lists) may hold SQL or connection text.
enum class FileAccess {
    KeepExisting, // an existing file keeps its permissions
    OwnerOnly,    // an existing file is narrowed to 0600 too: logs, history lists, saved logins, keys
};

// The one writer of whole files: bytes go to a temporary file beside the target (never readable by others) that is
// renamed over it, so a failed write leaves the old file as it was. Returns false with the cause in *error (the
// system's own text, such as "No space left on device") when the file was not written.
bool WriteWholeFile(const QString &nativePath, const QByteArray &bytes, FileAccess access, QString *error = nullptr);

// Commits a QSaveFile that was written by stream (image writers, zip and JSON writers): a write the buffer still
// held fails only at the flush, and QSaveFile::commit would then replace the old file with the cut one and report
// success. Checks the file's error state and the flush first, cancels on failure; false, with the reason in *why,
// when the file was not replaced.
bool CommitWhole(QSaveFile &file, QString *why = nullptr);

// Writes text as the whole file through WriteWholeFile, as UTF-8; a lone LF in text is written as CR LF unless
// AsGiven. A read-only target is not replaced. Returns false (and the reason in *error) when the file was not written.
bool PutFileText(const QString &path, const QString &text, QString *error = nullptr,
                 LineEnds lineEnds = LineEnds::CrLf, FileAccess access = FileAccess::KeepExisting);
inline bool PutFileText(const QString &path, const QString &text, QString *error, FileAccess access)
{
    return PutFileText(path, text, error, LineEnds::CrLf, access);
}

// Deletes the file, also when it is read-only. A path that does not exist is left alone (true). A failed deletion
// shows the path, a line break and the reason in a message box and returns false.
bool DelFile(const QString &path);

// Every lone CR and every lone LF becomes CR LF.
QString NormalizeCRLF(const QString &text);

// What the log needs from the workbench, which the platform does not link: the current server name and the
// common error report (the workbench's ShowError, which puts its step text before the description).
// The workbench installs its own at start; without it the server is "" and errors go to a plain message box.
struct LogContext {
    std::function<QString()> currentServer;
    std::function<void(const QString &description)> showError;
};
void SetLogContext(LogContext context);

// The log file: the program folder's "Settings/Talvo.log", its owner's alone (0600).
QString LogFilePath();

// Puts one entry at the top of the log: entry TAB server TAB extra TAB "{" date and time "}" TAB detail CR LF.
// An entry equal to the newest one but for its time replaces it. A log over 12000 characters is first cut to its
// first 10000 at the end of a whole line (a log without a line break there keeps its first 10000 characters,
// ended by CR LF). Returns false when the log could not be read or written (already reported).
bool WriteLog(const QString &entry, const QString &detail, const QString &extra);

} // namespace textfiles
