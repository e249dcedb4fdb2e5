/*
 * Builds the viewer's main window from the command line and runs the event loop. Switches are
 * matched case-insensitively. The first argument that is not a one-word switch names the page. A
 * help pane is added only for a page given without "/pic", so otherwise the window stays empty.
 */
#include "viewer/NelgarApp.h"

#include "workbench/explorer/ucNelgar.h"

#include <QApplication>
#include <QMainWindow>

QMainWindow *createNelgarWindow(const QStringList &arguments)
{
    auto *w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Nelgar"));
    w->resize(800, 600);
    QString page;
    bool closeOnCopy = false;
    bool picture = false;
    QString base;
    // The first entry is the program name and is skipped. "/$path=" is 7 characters, so
    // "/$path=/data" sets base to "/data".
    for (const QString &arg : arguments.mid(1)) {
        if (arg.compare(QLatin1String("/g"), Qt::CaseInsensitive) == 0)
            closeOnCopy = true;
        else if (arg.compare(QLatin1String("/pic"), Qt::CaseInsensitive) == 0)
            picture = true;
        else if (arg.startsWith(QLatin1String("/$path="), Qt::CaseInsensitive))
            base = arg.mid(7);
        else if (page.isEmpty() && !(arg.startsWith(QLatin1Char('/')) && arg.indexOf(QLatin1Char('/'), 1) < 0))
            page = arg; // a switch is one word after "/"; an absolute path has more
    }
    // A picture named with "/pic" is the player's, not the help pane's.
    if (!page.isEmpty() && !picture) {
        // The window owns the pane as its central widget. With WA_DeleteOnClose both go when the
        // window closes.
        auto *pane = new ucNelgar(ucNelgar::Variant::Viewer, w);
        pane->setObjectName(QStringLiteral("ucNelgar1"));
        pane->PendingFile = page;
        pane->CloseOnCopy = closeOnCopy;
        pane->setBaseFolder(base);
        w->setCentralWidget(pane);
    }
    return w;
}

int runNelgar(QApplication &app)
{
    QMainWindow *w = createNelgarWindow(app.arguments());
    w->show();
    return app.exec();
}
