#include "workbench/TalvoApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    return runTalvo(app);
}
