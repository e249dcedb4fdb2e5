#include "updater/VaziApp.h"

#include "updater/Form1.h"

#include <QApplication>
#include <QStringList>

int runVazi(QApplication &app)
{
    // The whole command line is one string, as the callers write it.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    vazi::Form1 w(args.join(QLatin1Char(' ')));
    QObject::connect(&w, &vazi::Form1::Finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    w.show();
    if (w.Ended())
        return 0;
    return app.exec();
}
