#include "workbench/TalvoApp.h"

#include <QApplication>
#include <QMainWindow>

int runTalvo(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Talvo"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
