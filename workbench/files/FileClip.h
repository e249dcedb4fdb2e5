// The pane's clipboard work without a window: the clipboard's files (or its text, one path a line) as a list, the
// paste loop over that list, the open-file dialog reached through a wizard script, and the pieces of a web picture
// (the drawn size, a JPEG copy, its default name and target).
#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace fileclip {

// The paths as a list, CR LF after each, "/\: " in front of each when marked; the text as it stands when there
// are no files.
QString ListText(const QStringList &files, const QString &text, bool marked);
// ListText of what the system clipboard holds now.
QString ClipboardList(bool marked);

// What pasting needs of the pane.
struct PasteHost {
    // "OK" to replace an existing target.
    std::function<bool(const QString &target)> confirmOverwrite;
    // Copies one file or a folder with its files into folder; "" when done, else the reason.
    std::function<QString(const QString &source, const QString &target)> copyFile;
    std::function<QString(const QString &source, const QString &folder)> copyFolder;
    // Names one failure; the loop goes on.
    std::function<void(const QString &text)> showError;
    // Lets pending input run between paths.
    std::function<void()> pump;
};
// Copies each path of list (marks removed, one a line) into folder (ending in "/"). A path onto itself, a name
// that is empty, "." or "..", and an overwrite the user declines are passed over. Returns the number of paths
// copied; each failure is reported through showError.
int PastePaths(const QString &list, const QString &folder, const PasteHost &host);

// The open-file dialog command of the command library for a folder and an extension (".crt"): all files and the
// files of that type, the second filter chosen.
QString DialogCommand(const QString &folder, const QString &extension);
// The script that hands the command (given through "PutParams:") to the command library and its answer back.
QString DialogScript();
// Runs the dialog through the wizard library's Command; the chosen path, "" when none.
QString PickFileByDialog(const QString &folder, const QString &extension,
                         const std::function<QString(const QString &)> &wizardCommand);

// Web pictures and the picture clipboard.
constexpr double kMaxWidthTwips = 7000;
// The zoom typed into the prompt ("," read as "."); 0 for no number.
double ZoomAnswer(const QString &answer);
// The drawn size in twips: pictures wider than 7000 twips are brought down to 7000, then both sides times zoom.
QSizeF DrawnSize(QSizeF pictureTwips, double zoom);
// The picture decoded straight at its drawn size (15 twips a pixel); a null image when it cannot be read or the
// size is out of reach.
QImage LoadDrawn(const QString &path, double zoom);
// Writes image as a JPEG file of a new unique name in folder; its path, "" on failure.
QString WriteWebJpeg(const QImage &image, const QString &folder);
// "holiday" & "WEB" for ".../holiday.bmp"; "" for a path without a folder.
QString WebDefaultName(const QString &source);
// The copy's path beside the source: the new name and ".jpg".
QString WebTarget(const QString &source, const QString &newName);

} // namespace fileclip
