#include "viewer/NelgarApp.h"

#include <QApplication>
#include <QMainWindow>

int runNelgar(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Nelgar"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
