// Temporary files of the run: each a new file of its own, readable only by its owner (0600), so that texts a
// user typed never land in a file another user can read or another run overwrites.
#pragma once
#include <QString>

namespace sys {

// Writes text as a new file in folder (CR LF line ends); its name is pattern with "XXXXXX" made unique
// ("tmp_1XXXXXX.txt"). The path, or "" when the file could not be made or written.
QString WritePrivateTempFile(const QString &folder, const QString &pattern, const QString &text);

} // namespace sys
