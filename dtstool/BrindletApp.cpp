#include "dtstool/BrindletApp.h"
#include "dtstool/Form1.h"

#include <QApplication>

int runBrindlet(QApplication &app)
{
    // The command line as one text, the way the start-up reads its switches.
    brindlet::Form1 w(app.arguments().mid(1).join(QLatin1Char(' ')));
    QObject::connect(&w, &brindlet::Form1::endProgram, &app, &QApplication::quit, Qt::QueuedConnection);
    w.Form_Activate();
    if (w.endRequested())
        return 0;
    w.show();
    return app.exec();
}
