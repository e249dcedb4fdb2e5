#include "workbench/TalvoApp.h"
#include "platform/system/RuntimeFolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Made before the toolkit starts, which otherwise makes one itself and says so on standard error.
    sys::PrepareRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    return runTalvo(app);
}
