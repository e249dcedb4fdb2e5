// The one directory walker of the file pane: lists a directory, builds the indented tree of the
// all-subdirectories mode, searches and filters it, copies, deletes and measures trees and collects file lines.
// Which of these it does is the pane's walker mode (FileState::iOpMode).
#pragma once
#include "workbench/files/FileState.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

// What the walker needs of the pane around it; the defaults do nothing, so the walker runs without a window.
class WalkHost {
public:
    virtual ~WalkHost() = default;
    virtual void ShowInfoLine(const QString &) {}
    // Lets pending window input run (the cancel button among it).
    virtual void DoEvents() {}
    // The directory list of a plain listing.
    virtual void SetMastText(const QString &) {}
    // One more hit on the cancel panel's counter.
    virtual void CountHit() {}
    virtual bool CancelPanelVisible() const { return false; }
    virtual void Message(const QString &) {}
    virtual void ShowError(const QString &) {}
    // Deletes one file (the pane sends it to the trash or removes it); true when it is gone.
    virtual bool DeleteFile(const QString &path);
    // The built-in links text that heads a long directory history.
    virtual QString BuiltinLinks() { return QString(); }
    // A pop-up menu of CRLF-separated items; the chosen item's number as text, "" when closed.
    virtual QString PopupMenu(const QString &) { return QString(); }
};

// One entry of a directory as read once from the file system; links are never followed.
struct DirEntry {
    QString name;      // as decoded from the file system
    bool isDir = false; // a real folder, not a link to one
    bool isRegular = false;
    qint64 size = 0;
    qint64 mtime = 0; // seconds since the epoch
    QString folded;   // name folded for case-insensitive order
};

// Reads a directory: every entry but "." and "..", in case-insensitive name order. False, with the reason, when
// the folder cannot be opened.
bool ReadDirectory(const QString &dir, QList<DirEntry> &entries, QString *error = nullptr);

// The length of a file in bytes (links followed for files); 0 when it cannot be read.
double FileSize(const QString &path);

// Every line of a tree text that is a directory line of the tree ("/+\* "), each with its CRLF.
QString GetTreeDirLines(const QString &treeText);

class DirWalker {
public:
    DirWalker(FileState &state, WalkHost &host);

    // Walks one directory (a path ending in "/"; one without "/" gets it appended); level 0 at the root, 3 more
    // per depth. Returns the list text of the mode; empty when cancelled or refused.
    QString ScanDir(const QString &dir, int level = 0);

    // The time form of mode 1 lines.
    static QString ListTime(qint64 mtime);

private:
    bool walk(const QString &dir, int level, QString &out);
    bool listingMode() const;
    void pump();
    void note(const QString &line);

    FileState &m_s;
    WalkHost &m_host;
    QElapsedTimer m_sincePump;
};
