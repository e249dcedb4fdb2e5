// The clipboard show ("\UpDate\ClipBoard.q7m" with the bitmap pages img001.bmp to img020.bmp) and pasting
// file lists, paths and pictures into the show in play.
#pragma once
#include <QString>

class QImage;

namespace viewer {

struct ViewerState;

// The clipboard show's file: "$PATH:" and twenty pages, each after a plain set line.
QString ClipboardShowScript();
// The clipboard show's path in the program folder.
QString ClipboardShowPath();
// Writes the empty clipboard show whole and deletes its pictures; the number deleted, -1 when the show could not
// be written (*error says why).
int ClearClipboardShow(QString *error);

enum class PasteKind { Nothing, AppendedToList, ReplacedShow, SinglePath };
// Pasted text: a list of two or more lines extends a plain picture list (ScriptPos then points at the first pasted
// line) or replaces a formatted show (no file, no notes); a single line is a path to show (returned in *path).
PasteKind PasteText(ViewerState &s, const QString &text, QString *path);
// While the clipboard show plays: the picture file of the page in play ("" when none follows the page line).
QString ClipboardPagePicture(const ViewerState &s);
// Saves the image as a bitmap, whole or not at all.
bool SaveBitmap(const QImage &image, const QString &path, QString *error);

} // namespace viewer
