// Carries out the command lines of an update list: apply mode takes the files a fetch left in the update
// folder and changes the installation all or nothing; collect mode gathers the named files into a package.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vazi {

class UpdateSession;

struct RunResult {
    QString refused;     // the whole list was refused (trust rule, a link, a changed list): why, naming the path
    QStringList errors;  // "***Error <line> <reason>" lines
    QStringList listed;  // destination paths written, in order
    QStringList toOpen;  // EXEC targets, opened by the caller once the files are in place
    bool ok() const { return errors.isEmpty() && refused.isEmpty(); }
};

using Progress = std::function<void(const QString &line)>;

// Where tests step in while a list runs.
struct ApplyHooks {
    // After each block of a COPY written (the target's relative path).
    std::function<void(const QString &target)> duringCopy;
};

// Carries out the list listName of the session's update folder, which must still hold cmdLines (the lines
// shown). The list and its payloads are checked by the trust rule and read through open handles; targets are
// reached from the root's handle without following links. A journal written before the tree is touched lets
// the next start finish or undo a run that was cut off. Nothing under the root changes unless every command
// succeeds; then the payloads and the list leave the update folder.
RunResult ApplyCommands(UpdateSession &session, const QString &listName, const QStringList &cmdLines,
                        const Progress &progress = {}, const ApplyHooks &hooks = {});

// packageDir: where the package is built; srcDir: the folder relative sources are taken from.
RunResult CollectCommands(const QString &packageDir, const QString &srcDir, const QStringList &cmdLines,
                          const Progress &progress = {});

// The folder that collect mode takes relative sources from: the list's folder, or the folder that holds its
// "VIRMONT" folder.
QString CollectSourceFolder(const QString &listPath);

} // namespace vazi
