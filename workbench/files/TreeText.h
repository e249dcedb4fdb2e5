// Readers and rewriters of the pane's list texts: the directory of the current entry, and the removal of
// directories without kept content.
#pragma once
#include <QString>
#include <QStringList>

// The directory that holds the current entry: curDir when the file list's current line is a top-level file,
// else curDir and the path rebuilt from the directory list's lines above its current line (0-based index).
QString GetEntryDir(const QString &curDir, const QString &leftLine, const QStringList &mastLines, int mastIndex);

// Drops the directories of a tree text that hold no kept entry. ext, when not empty, is a text that file lines
// must contain. fromSaved keeps every nested directory, and a top-level one named in subDirSel. Returns the new
// text; empty when nothing would be left.
QString RefineEmptyDirs(const QString &source, bool fromSaved, const QString &ext = QString(),
                        const QString &subDirSel = QString());

// The extensions of a list text's file lines (text from the last "." on), in order of first appearance, each once
// regardless of case.
QStringList ListExtensions(const QString &treeText);
