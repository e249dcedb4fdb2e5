// The temporary program folder every test program runs in (TALVO_HOME), a copy of the build's data tree.
#pragma once
#include <QString>

namespace testsupport {

// The program folder of this test run.
QString programFolder();
// The build's program folder (binaries and the shipped data tree).
QString binFolder();
// A new empty folder inside the temporary area, removed at exit.
QString freshFolder(const QString &hint = QStringLiteral("t"));
// Writes bytes to a file (creating folders); returns its path.
QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace testsupport
