// The object editor pane's text files: open a file into the editor, save the text to a file with a proposed
// name and folder, the recent-file list, and the colouring chosen by a file's extension.
#pragma once
#include <QString>

class ucEdit;

namespace objedit {

class EditFiles {
public:
    explicit EditFiles(ucEdit &pane) : p(pane) {}

    static constexpr int RecentFilesLimit = 5500;
    static QString RecentFilesPath();
    static QString LastDirsPath();

    // Puts path on top of the recent-file list (an older entry of the same path goes), cut to 5500 characters.
    static void AddRecentFile(const QString &path);
    // The object name of a text, for a proposed file name; "" when none is found.
    static QString NameFromText(const QString &text, bool oracle);
    // The start folder for a save dialog proposing fileName.
    static QString FolderForFile(const QString &fileName);

    void OpenTextFile();
    void SaveTextToFile();
    void SetDialectByExtension(const QString &fileName);

private:
    ucEdit &p;
};

} // namespace objedit
