// Carries out the command lines of an update list: apply mode takes the files a fetch left in the update
// folder and changes the installation all or nothing; collect mode gathers the named files into a package.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vazi {

struct RunResult {
    QStringList errors;  // "***Error <line> <reason>" lines
    QStringList listed;  // destination paths written, in order
    QStringList toOpen;  // EXEC targets, opened by the caller once the files are in place
    bool ok() const { return errors.isEmpty(); }
};

using Progress = std::function<void(const QString &line)>;

// root: the update root (its "Update" folder holds the fetched files). Nothing under root changes unless
// every command succeeds; only then are the copied files removed from the update folder.
RunResult ApplyCommands(const QString &root, const QStringList &cmdLines, const Progress &progress = {});

// packageDir: where the package is built; srcDir: the folder relative sources are taken from.
RunResult CollectCommands(const QString &packageDir, const QString &srcDir, const QStringList &cmdLines,
                          const Progress &progress = {});

// The folder that collect mode takes relative sources from: the list's folder, or the folder that holds its
// "VIRMONT" folder.
QString CollectSourceFolder(const QString &listPath);

} // namespace vazi
