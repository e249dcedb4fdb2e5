// automate PROGID — creates the object and runs calls read from standard input, one a line:
// member TAB arg TAB arg … (C escapes). Prints one line a call: the result, then the by-reference arguments
// (parameters declared QString & or QVariant &), TAB-separated and escaped the same way.
#include "platform/automation/Automation.h"
#include "platform/automation/CEscape.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "usage: automate PROGID < calls\n";
        return 2;
    }
    QString error;
    std::unique_ptr<QObject> obj(automation::CreateObject(QString::fromLocal8Bit(argv[1]), &error));
    if (!obj) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        QString l = QString::fromStdString(line);
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.isEmpty())
            continue;
        const QStringList parts = l.split(QLatin1Char('\t'));
        QVariantList args;
        for (int i = 1; i < parts.size(); ++i)
            args << automation::cUnescape(parts.at(i));
        QVariant result;
        QList<bool> byRef;
        const QString err = automation::CallByName(obj.get(), parts.at(0), args, &result, &byRef);
        QStringList fields;
        if (!err.isEmpty())
            fields << automation::cEscape(err);
        else {
            fields << automation::cEscape(result.toString());
            // Only what the member could have changed: its by-reference arguments.
            for (int i = 0; i < args.size(); ++i)
                if (byRef.value(i))
                    fields << automation::cEscape(args.at(i).toString());
        }
        out << fields.join(QLatin1Char('\t')) << '\n';
        out.flush();
    }
    return 0;
}
