#include "wizard/clsAction.h"

#include "platform/automation/Automation.h"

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

TALVO_AUTOMATION_SERVER("Orvane.clsAction", orvane::clsAction)
