#include "dtstool/BrindletApp.h"

#include <QApplication>
#include <QMainWindow>

int runBrindlet(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Brindlet"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
