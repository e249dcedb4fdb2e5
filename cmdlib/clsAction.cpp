#include "cmdlib/clsAction.h"

#include "platform/automation/Automation.h"

#include <dlfcn.h>
#include <atomic>

namespace virmont {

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

QString clsAction::SvPsw(QString &)
{
    return QStringLiteral("Error: SvPsw is not available");
}

QString clsAction::C_Trim(QString &sIn)
{
    return sIn.trimmed();
}

QString clsAction::C_Pick(QString &)
{
    return QStringLiteral("Error: C_Pick is not available");
}

QVariant clsAction::GetConnection()
{
    return QVariant();
}

QString clsAction::SetConnection(QVariant &)
{
    return QStringLiteral("Error: SetConnection is not available");
}

QString clsAction::Command(QString &sCommand)
{
    return QStringLiteral("Error: unknown command: ") + sCommand;
}

} // namespace virmont

TALVO_AUTOMATION_EXPORT QObject *DllGetClassObject(const char *progId)
{
    if (QString::fromUtf8(progId).compare(QStringLiteral("Virmont.clsAction"), Qt::CaseInsensitive) == 0)
        return new virmont::clsAction;
    return nullptr;
}

TALVO_AUTOMATION_EXPORT int DllRegisterServer()
{
    // The file this entry point lives in is the library to record.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) || !info.dli_fname)
        return 1;
    automation::RegisterProgId(QStringLiteral("Virmont.clsAction"), QString::fromLocal8Bit(info.dli_fname));
    return 0;
}

TALVO_AUTOMATION_EXPORT int DllUnregisterServer()
{
    automation::UnregisterProgId(QStringLiteral("Virmont.clsAction"));
    return 0;
}

TALVO_AUTOMATION_EXPORT int DllCanUnloadNow()
{
    return virmont::clsAction::liveCount() == 0 ? 0 : 1;
}
