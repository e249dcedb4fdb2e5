// Editing the script library from the workshop's title menu: which text the editor opens for a title,
// and the rewrites of LibCode.txt that add, delete and rename items.
#pragma once
#include <QString>

namespace orvane::workshop {

// What the editor gets for a selected title ("Edit Script" / "Edit selected Item...").
struct OpenedItem {
    qsizetype start = 0;   // position in the library copy of the first character shown; 0: no item
    qsizetype length = 0;  // its length
    QString text;          // the item's text, without its "FIND:" line
    QString fileName;      // set when the editor opens a script file instead ("FILE:" item, not in place)
};
// code: the library copy (CR LF line ends); titleLine: the selected line of the title tree.
OpenedItem OpenItem(const QString &code, const QString &titleLine, bool inPlace);

// The skeleton a new script starts from when "temp.txt" is missing or nearly empty.
QString NewScriptSkeleton();

struct LibraryChange {
    enum class Mode { Add, Delete, Rename };
    Mode mode = Mode::Add;
    QString selectedLabel; // "{NAME}" of the selected title: its header line is found by it
    // Add
    QString name;
    QString caption;
    QString file;
    bool over = false;
    bool executable = false;
    // Rename
    QString newCaption;
};

struct RewriteResult {
    enum class Status {
        Rewritten,  // text holds the new library
        Unchanged,  // nothing to write (too short an answer, a one-line body)
        Duplicate,  // adding: the label exists already (key holds it)
        NotFound,   // the selected title or its label is not in the library
        Failed      // the file could not be read or written: it is as it was
    };
    Status status = Status::Unchanged;
    QString text;
    QString key;
};

// The rewrite of a library text (any line ends; the result has CR LF).
RewriteResult RewriteLibrary(const QString &libraryText, const LibraryChange &change);

// The caption of the header line that carries the label: the text between its "+" characters and the "{".
QString TitleCaption(const QString &libraryText, const QString &label);
// The 1-based number of the header line that carries the label; 0 when none does.
int HeaderLineOf(const QString &header, const QString &label);

// The message for a refused add.
QString DuplicateMessage(const QString &key);

// Reads, rewrites and saves the library file at path. A file that cannot be read or saved stays as it was
// and *error says why.
RewriteResult EditLibraryFile(const QString &path, const LibraryChange &change, QString *error);

} // namespace orvane::workshop
