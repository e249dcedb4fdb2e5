/*
 * Starts the Qt application under its name and runs the main program.
 */
#include "dtstool/BrindletApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindlet"));
    return runBrindlet(app);
}
