// Starts the workbench's neighbour programs (the help viewer, the DTS tool, the updater) from the program folder
// with an argument vector, never through a shell, so no name can add an argument. Tests replace the starter.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace RURereza {

// program: the file name in the program folder ("Brindlet"); windowStyle as the process layer takes it.
// Returns false when the program could not be started (the reason goes to the log).
bool StartNeighbour(const QString &program, const QStringList &arguments, int windowStyle);

using NeighbourStarter = std::function<bool(const QString &programPath, const QStringList &arguments, int windowStyle)>;
void SetNeighbourStarter(NeighbourStarter starter);

} // namespace RURereza
