// Brindlet's start-up decisions that need no window: the command-line grammar, the package history file, the
// notes file's escape block and the export of the detail list.
#pragma once
#include <QString>

namespace brindlet {

struct StartRequest {
    enum Mode { Browser, StorageFile, TextView, ListMode, HexDump, DelimitedGrid, TaskList };
    Mode mode = Browser;
    QString serverName;  // server, storage-file path or viewed file
    QString displayName; // after " /Name="
    bool oem = false;    // ":OEM"
    QString modeWord;    // after " /S_", as typed
    QString exportName;  // after ">", trimmed (relative to the program folder)
    QString viewFile;    // "/View": the description file named on the command line
};

// Reads a command line the way the start-up does, switch by switch in its order.
StartRequest ParseCommandLine(const QString &commandLine);

// The history text as loaded: a text longer than 20000 characters is cut after the last line break at or before
// character 16000.
QString CutHistory(const QString &text);
// LoadHistory: the cut text of the file, "" when it is missing or unreadable.
QString LoadHistory(const QString &path);
// The closing save: a history of 2 or more characters becomes the whole file (0600), written whole or not at all.
bool SaveHistory(const QString &path, const QString &historyText);
// Puts an entry in front of the history, dropping an equal entry further down.
QString AddHistoryEntry(const QString &historyText, const QString &entry);

// The escape block of a server in the notes text ("Escape <server>{" ... a line "}"), ignoring case: the text
// from just after "{" up to and including the line break before "}"; "" when there is none.
QString EscapeListOf(const QString &notes, const QString &serverName);

// The detail list's text for a file: every character 1 and 7 shown as "|".
QString ExportText(const QString &detailText);
// ExportDetailText: writes that text as the whole file; false when it could not be written.
bool ExportDetailText(const QString &path, const QString &detailText);

// A package name as a file name: "/" replaced by "_"; "" for names that cannot name a file ("", ".", "..").
QString PackageFileName(const QString &packageName);

} // namespace brindlet
