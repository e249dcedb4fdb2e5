// The editor's clipboard, line-mark and print commands.
#pragma once
#include <QString>

class ucEditor;

namespace editor {

class EditorCommands {
public:
    explicit EditorCommands(ucEditor &ed);

    void CopySelection();
    void AddSelection();
    void Paste();
    void ClearSelection(); // "Clear Selection": the character selection and every line mark
    void SelectAll();
    void CommentLines(bool uncomment);
    void PrintCode();

    // What Copy and Add put on the clipboard; it outlives Clear.
    QString CopyBuffer;

private:
    ucEditor &ed;
};

} // namespace editor
