// snapshot NAME OUT.png — renders a named window or control offscreen into a PNG; --list names the scenes.
#include "platform/snapshot/Scenes.h"

#include <QApplication>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform is the default so that no display is needed, but a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    const QStringList args = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() == 1 && args.at(0) == QLatin1String("--list")) {
        // Each scene is printed on its own line as its name and description, separated by a TAB.
        for (const QString &n : scenes::names())
            out << n << '\t' << scenes::description(n) << '\n';
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: snapshot NAME OUT.png | snapshot --list\n";
        return 2;
    }
    QWidget *w = scenes::build(args.at(0));
    if (!w) {
        err << "snapshot: no scene named " << args.at(0) << " (see --list)\n";
        return 1;
    }
    w->show();
    // A few event-loop passes let layout and painting settle before the grab; five is a fixed
    // count, not a wait for any condition.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The pixmap is taken before the widget is deleted. A failed save exits with 1, like an
    // unknown scene, while a bad command line exits with 2.
    const QPixmap pm = w->grab();
    delete w;
    if (!pm.save(args.at(1), "PNG")) {
        err << "snapshot: cannot write " << args.at(1) << '\n';
        return 1;
    }
    return 0;
}
