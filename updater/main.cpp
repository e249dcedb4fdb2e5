/*
 * Entry point: makes the Qt application named Vazi and hands it to runVazi.
 */
#include "updater/VaziApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vazi"));
    return runVazi(app);
}
