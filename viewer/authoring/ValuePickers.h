// The show-script editor's colour, background and frame pickers: the lists they offer and the values they
// place on the clipboard.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace viewer {

// A background picture file: ".bmp", ".jpg", ".gif" or ".jpeg" in any case.
bool IsBackgroundPictureName(const QString &fileName);
// The favourites window's list of background pictures (character 3 first), in the order given.
QString BackgroundPickerList(const QStringList &fileNames);
// The favourites window's list of frame entries (character 2 first) from Baget.ini's text.
QString FramePickerList(const QString &bagetIni);
// Baget.ini read in one piece, one character a byte; none when it cannot be read.
std::optional<QString> ReadBagetIni(const QString &path);

// Clipboard values of the answers; empty when the chooser was cancelled.
QString ColorPickerValue(quint32 colour); // &H00BBGGRR as a decimal number
QString BackgroundPickerValue(const QString &answer);
QString FramePickerValue(const QString &answer);

// Empties the clipboard, puts text on it and shows message (OK, no title).
void CopyWithMessage(const QString &text, const QString &message);
// "Get Background color": the colour chooser's colour as a number on the clipboard; false when cancelled.
bool PickBackgroundColour();
// "Get Baget": true when Baget.ini could be read and an entry was chosen in chooseEntry (given the list).
bool PickFrame(const QString &bagetIniPath, const std::function<QString(const QString &list)> &chooseEntry);

inline constexpr const char *ColorPickedMessage = "BackColor value placed to ClipBoard";
inline constexpr const char *BackgroundPickedMessage = "BackGound Picture name placed to ClipBoard";
inline constexpr const char *FramePickedMessage = "Baget value placed to ClipBoard";

} // namespace viewer
