#include "colours/FennoralApp.h"

#include <QApplication>
#include <QMainWindow>

int runFennoral(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Fennoral"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
