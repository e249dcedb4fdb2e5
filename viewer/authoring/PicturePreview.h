// The show-script editor's picture folder, preview and second viewers as functions of the editor text. Paths
// keep the script's "\" separators; callers map them to the file system.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace viewer {

// The folder of a show file: up to, not including, its last "\" or "/"; empty without one.
QString ShowFileFolder(const QString &showPath);
// The folder relative picture lines refer to at the caret (0-based in text), from the nearest "$PATH:" at or
// above it; empty without one. No trailing separator.
QString GetPictureFolder(const QString &text, qsizetype caret, const QString &showPath);

using FileExists = std::function<bool(const QString &)>;
// The file the preview shows for a clicked picture line (the editor's payload without its first character):
// frame marks from the frame pictures, movies by their still "of_" picture, then the picture folder, the
// backgrounds and the frame pictures. Empty when none of them exists.
QString PreviewPicturePath(const QString &payload, const QString &programFolder, const QString &pictureFolder,
                           const FileExists &exists);
// The colour the preview box takes for a clicked colour value: palette entries below 16, else the value.
quint32 PreviewColor(const QString &payload);

// The page around the current line (1-based): from the nearest "$SET" or "::" line at or above it to the
// current line (and the line after a "$REF" line), each trimmed with CRLF; empty when there is no start.
QString PageBlock(const QStringList &lines, int currentLine);
// The preview script: "$PATH:" and the folder, the block, and the script's notes tail when the block has
// pointers and no notes of its own.
QString PreviewScript(const QString &pictureFolder, const QString &block, const QString &editorText);
// Writes the preview script whole or not at all.
bool WritePreviewScript(const QString &path, const QString &script);

// What "View current picture" starts: a picture's arguments, or a page to write as the preview script.
struct ViewRequest {
    enum Kind { Nothing, Picture, Page } kind = Nothing;
    QStringList arguments; // Picture: the viewer's arguments
    QString script;        // Page: the preview script
};
ViewRequest ViewCurrent(const QString &selectedText, const QStringList &lines, int currentLine,
                        const QString &pictureFolder, const QString &editorText);
// F11: one argument vector for each selected picture line.
QList<QStringList> RunOneByOne(const QString &selectedText, const QString &pictureFolder);
// A link of a text page: the arguments of the second viewer, or none for an empty link.
QStringList TextPageLinkArguments(const QString &link, const QString &showFile, const QString &showFolder);

} // namespace viewer
