// The viewer module's shared routines: picture rotation with bilinear smoothing, black and white, the common
// dialogs, whole-file writing, the viewer's own program for restarts, and the colour numbers of show scripts.
#pragma once
#include "platform/forms/Colors.h"

#include <QString>
#include <QStringList>

class QImage;

namespace viewer {

// Turns source by angle degrees about the centres into target (its size is kept; pixels outside the source
// stay black). The last source column and row are never sampled. smooth: bilinear, rounding half to even.
void RotatePoints(const QImage &source, QImage &target, double angle, bool smooth);
// Every pixel black or white.
void FilterPictureBits(QImage &image);
// Kind "C": the chosen colour as decimal text; "O" open, "S" save: the chosen path; "" when cancelled or for any
// other kind. An empty filter means "All Files (*.*)|*.*".
QString ShowCommonDialog(const QString &kind, const QString &fileName, const QString &initDir,
                         const QString &filter, int filterIndex);
// -1 when the colour dialog was cancelled.
qint64 SelectColor();
// Writes the text as the whole file (atomically; a read-only file is left alone). False with the reason in *error.
bool PutFileText(const QString &path, const QString &text, QString *error = nullptr);
// The viewer's own program, which restarts and second viewers are started with.
QString GetExeCommand();
// Starts a second viewer with an argument vector.
bool StartViewer(const QStringList &arguments, int windowStyle);
// Colour number 1 to 9 of the table, any other number white; text that is no number sets *ok false (white).
forms::Color GetIndexColor(const QString &colorNo, bool *ok = nullptr);

} // namespace viewer
