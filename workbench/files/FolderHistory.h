// The folder history LastDirs.txt with its backup, the automatic order of music and camera folders, and the search
// of the history files for folders of recently used files.
#pragma once
#include <QString>

#include <functional>

namespace history {

constexpr int kMaxChars = 31000;
constexpr int kCutFrom = 30995; // the cut searches back from here for a line end
constexpr int kBackupSlack = 1000;

// The history with entry on top: equal lines (any case) removed, cut after a line end below kMaxChars.
QString WithEntry(const QString &oldText, const QString &entry);
// True when the backup may take the new text: it would not shrink by more than kBackupSlack characters.
bool BackupMayFollow(qsizetype backupLength, qsizetype newLength);

struct AddResult {
    bool written = false;
    bool backupKept = false; // the guard kept a much longer backup; message says so
    QString message;         // "" when all went well
    QString text;            // the new history
};
// Puts entry on top of file (created when missing), the backup file & "_" following unless the guard holds it.
AddResult AddLastDir(const QString &file, const QString &entry);

// The sort a freshly listed folder gets without asking: 101 (by name) for four or more ".mp3" in the first 3000
// characters, else 102 (reversed) for four or more lines starting "DSCN" (any case), else 0.
int AutoSortCode(const QString &listing);

// Extension lists (upper case, with their dots).
extern const char *const kPictureExts;
extern const char *const kMovieExts;
extern const char *const kMusicExts;

struct RecentSources {
    QString clicked;   // ClickedFiles.txt
    QString lastDirs;  // LastDirs.txt
    QString recent;    // RecentFiles.txt
    QString userFiles; // Wizards/User_Files.txt
    QString comments;  // Cmnt_Files.txt
    QString programFolder;
    std::function<bool(const QString &folder)> folderExists; // default: the file system's answer
};
// The folders of the history lines that match kind, each "folder*.*" once (a comment line as "path=comment");
// "" when none.
QString RecentFolders(const QString &kind, const RecentSources &sources);

} // namespace history
