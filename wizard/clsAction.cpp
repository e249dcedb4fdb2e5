#include "wizard/clsAction.h"

#include "platform/automation/Automation.h"

#include <dlfcn.h>
#include <atomic>

namespace orvane {

namespace {
std::atomic<int> g_live{0};
}

clsAction::clsAction(QObject *parent) : QObject(parent)
{
    ++g_live;
}

clsAction::~clsAction()
{
    --g_live;
}

int clsAction::liveCount()
{
    return g_live;
}

QString clsAction::Connect(QString &sCommand, QVariant &)
{
    return QStringLiteral("Error: unknown command: ") + sCommand;
}

QString clsAction::Command(QString &sCommand, QVariant &)
{
    return QStringLiteral("Error: unknown command: ") + sCommand;
}

} // namespace orvane

TALVO_AUTOMATION_EXPORT QObject *DllGetClassObject(const char *progId)
{
    if (QString::fromUtf8(progId).compare(QStringLiteral("Orvane.clsAction"), Qt::CaseInsensitive) == 0)
        return new orvane::clsAction;
    return nullptr;
}

// A file-local symbol: the exported entry points share their names with other libraries of the process.
static void libraryAnchor() {}

TALVO_AUTOMATION_EXPORT int DllRegisterServer()
{
    // The file this entry point lives in is the library to record.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&libraryAnchor), &info) || !info.dli_fname)
        return 1;
    automation::RegisterProgId(QStringLiteral("Orvane.clsAction"), QString::fromLocal8Bit(info.dli_fname));
    return 0;
}

TALVO_AUTOMATION_EXPORT int DllUnregisterServer()
{
    automation::UnregisterProgId(QStringLiteral("Orvane.clsAction"));
    return 0;
}

TALVO_AUTOMATION_EXPORT int DllCanUnloadNow()
{
    return orvane::clsAction::liveCount() == 0 ? 0 : 1;
}
