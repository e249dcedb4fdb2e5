// Poppler's command-line tools (pdftotext, pdftoppm…) for reading printed PDFs back in tests.
#pragma once
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

// Runs one of poppler's tools by argument vector; empty when it is not installed or fails.
inline QByteArray Poppler(const QString &tool, const QStringList &args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return {};
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace testsupport
