#include "viewer/NelgarApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nelgar"));
    return runNelgar(app);
}
