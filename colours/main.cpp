/*
 * Creates the Qt application, names it Fennoral and returns runFennoral's exit code.
 */
#include "colours/FennoralApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fennoral"));
    return runFennoral(app);
}
