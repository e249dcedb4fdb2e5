/*
 * Starts a neighbour program by its full path in the program folder. It uses the replaceable
 * starter when one is set, and otherwise the process layer, where a process id of 0 means failure.
 */
#include "workbench/shell/ProgramStarts.h"

#include "platform/ProgramFolder.h"
#include "platform/system/Process.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStarts, "talvo.shell.starts")

namespace RURereza {

namespace {
NeighbourStarter &starter()
{
    static NeighbourStarter s;
    return s;
}
} // namespace

void SetNeighbourStarter(NeighbourStarter s)
{
    starter() = std::move(s);
}

bool StartNeighbour(const QString &program, const QStringList &arguments, int windowStyle)
{
    const QString path = ProgramFolder::path() + QLatin1Char('/') + program;
    // A starter that is set takes over completely, and its answer is the result.
    if (starter())
        return starter()(path, arguments, windowStyle);
    QString why;
    if (sys::StartProgram(path, arguments, windowStyle, &why) == 0) {
        qCInfo(lcStarts) << program << "not started:" << why;
        return false;
    }
    return true;
}

} // namespace RURereza
