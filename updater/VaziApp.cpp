#include "updater/VaziApp.h"

#include <QApplication>
#include <QMainWindow>

int runVazi(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vazi"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
