// F12 "Move or Sort" of the show-script editor: movies to the end of a plain picture list, or pictures sorted
// by file name, as new editor texts. No line is ever dropped.
#pragma once
#include <QString>
#include <optional>

namespace viewer {

// The refusal message for the editor's state, or an empty text when the action may go on.
QString MoveSortRefusal(bool locked, const QString &text);
// The popup's two items, each with CRLF.
QString MoveSortMenu();
enum class MoveSortMode { MoveMovies, SortPictures };
// The mode of a popup answer ("2|..." sorts); none when the menu was cancelled.
std::optional<MoveSortMode> MoveSortModeFromAnswer(const QString &answer);

// A line ending in ".MOV", ".AVI", ".PPS", ".PPT", ".SWF" or ".HTM" (any case).
bool IsMovieLine(const QString &line);
// Every line trimmed with CRLF; movie lines after the others, both in script order.
QString MoveMoviesToEnd(const QString &text);
// Every line trimmed with CRLF; commands, titles and other lines first in script order, then picture lines by
// file name (without case), equal names by folder; a relative name has an empty folder.
QString SortPicturesByName(const QString &text);

} // namespace viewer
