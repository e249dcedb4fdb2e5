// The window-free rules of the pane's file operations: the operation codes, the sort keys, the same-named search,
// concatenation (its answer, its body and its write) and the view-as switches.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace fileops {

// ---- operation codes
struct OpInfo {
    int code;
    const char *name;
};
// The operation of a code; nullptr for a code the executor ignores.
const OpInfo *FindOp(int code);
// Codes that also run without a current folder (menus of lists and the clipboard).
bool RunsWithoutFolder(int code);

// ---- sorting (menu modes; code 101 is ByName, 102 Reverse)
enum SortMode { ByName = 1, ByExtension = 2, ByTime = 3, ByTimeReport = 4, Unsorted = 5, Reverse = 6, BySize = 7 };
struct SortEntry {
    QString name;
    qint64 mtime = -1; // seconds since the epoch; -1 unknown
    qint64 size = -1;  // bytes; -1 unknown
};
// The key a name sorts by in a mode: the name; extension (blank when none) "|" name; "yyyy/MM/dd hh:mm:ss|" name;
// the size in 12 digits "|" name. An unknown time or size gives an empty key part.
QString SortKey(int mode, const SortEntry &entry);
struct SortResult {
    QStringList names;
    QString report; // mode 4: each key with six blanks for "|", newest first, one line each
};
// The names in the order of the mode (times newest first); keys compare as text without regard to case. The
// names come back whole even where they hold "|".
SortResult SortListing(const QList<SortEntry> &entries, int mode);
// The entries of names in folder, their time and size read when the mode needs them.
QList<SortEntry> ReadSortEntries(const QString &folder, const QStringList &names, int mode);
// The lines in reverse order, each followed by CR LF.
QString ReversedText(const QStringList &lines);

// ---- same-named files
// Each item (trimmed; lines with "* " skipped) that stands on two or more lines of the listing (after their
// indentation), once, as " " item CR LF. Linear in the listing's length.
QString SameNamed(const QStringList &items, const QString &listing);

// ---- concatenation
// The selection with blanks before its line breaks dropped, trimmed.
QString TrimLineEnds(QString sel);
// The wizard script that lets the user choose and order the files in the list picker.
QString PickerScript();
// The prompt of file mode's parameter dialog.
QString ConcatPrompt();
struct ConcatParams {
    QString out;
    QString add; // "#" already turned into CR LF
    bool binary = false;
    bool comments = false;
};
// Parses the dialog's "|label=value|" answer; false when it is malformed.
bool ParseConcatAnswer(const QString &answer, ConcatParams &params);
// The analyzer's fixed parameters.
ConcatParams AnalyzerParams();
// The chosen names of the picker's answer ("count|name|name|"): empty parts skipped; names that are not plain
// file names of the folder ("", ".", "..", or holding "/") dropped.
QStringList PickedNames(const QString &answer);
// The text body: each file's text, CR LF, the comment line when asked for and the add text is GO, the add text,
// two CR LFs.
QString ConcatBody(const QString &folder, const QStringList &names, const ConcatParams &params);
// Writes the files (binary: their bytes; text: the body) into a new file beside target that replaces it only
// when whole, so a target that is one of the sources is read before it changes and a full disk leaves it as it
// was. False with the reason when nothing was replaced.
bool WriteConcat(const QString &target, const QString &folder, const QStringList &names, const ConcatParams &params,
                 QString *error = nullptr);
// The analyzer's head: "USE [db]" (with "]" doubled), GO and the opening of a comment.
QString UseHeader(const QString &database);

// ---- view as
struct ViewChoice {
    enum Kind { None, Switch, ClipboardBytes, Mp3Info, OpenWith, OemToggle } kind = None;
    QString viewSwitch; // the DTS tool's switch word ("/S_SQL", "/G", ...), ":OEM" added when asked
};
// The view menu: built-in menu 9, with the OEM line when withOem.
QString ViewMenu(const QString &builtinMenu, bool withOem);
ViewChoice ViewAs(const QString &answer, bool oem);
// The DTS tool's arguments for viewing file: the file and the switch, each one argument.
QStringList ViewArguments(const QString &file, const QString &viewSwitch);
// The text viewed for several selected files: "::" path CR LF text CR LF for each.
QString JoinedFiles(const QStringList &paths);

// ---- music lists
// The list with its drive changed from oldDrive ("E:") to newLetter only where a line starts with it (any case).
QString ChangeListDrive(const QString &list, const QString &oldDrive, const QString &newLetter);
// The song-words file for a music-list path ("" when there is none to look for); program the program folder.
QString SongWordsFile(const QString &listPath, const QString &program);

// ---- compare
// The six compare fields joined by Chr(2).
QString CompareParams(const QString &server, const QString &database, const QString &a, const QString &b,
                      const QString &profileKind);

} // namespace fileops
