// automate [--offscreen] PROGID — creates the object and runs calls read from standard input, one a line:
// member TAB arg TAB arg … (C escapes). Prints one line a call: the result, then the by-reference arguments
// (parameters declared QString & or QVariant &), TAB-separated and escaped the same way.
// Dialogs that a call opens show on the desktop when there is one; with --offscreen, or with no display, they
// are answered as cancelled. --answers FILE answers them from a file instead (AnswerFile.h). --ide FOLDER
// opens the IDE project of that folder; an argument written @IDE is then that project object.
#include "AnswerFile.h"
#include "platform/automation/Automation.h"
#include "platform/automation/CEscape.h"
#include "platform/ide/IdeProject.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool displayPresent()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    bool offscreen = false;
    QString answers, ideFolder;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else if (i > 0 && std::strcmp(argv[i], "--answers") == 0 && i + 1 < argc)
            answers = QString::fromLocal8Bit(argv[++i]);
        else if (i > 0 && std::strcmp(argv[i], "--ide") == 0 && i + 1 < argc)
            ideFolder = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    // A platform named in the environment is kept unless the switch asks for offscreen.
    if (offscreen || (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !displayPresent()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = int(args.size());
    args.push_back(nullptr);
    QApplication app(appArgc, args.data());
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    QTextStream out(stdout);
    if (appArgc != 2) {
        QTextStream(stderr) << "usage: automate [--offscreen] [--answers FILE] [--ide FOLDER] PROGID < calls\n";
        return 2;
    }
    std::unique_ptr<AnswerFile> answerer;
    if (!answers.isEmpty()) {
        QStringList lines;
        if (!AnswerFile::Read(answers, lines)) {
            QTextStream(stderr) << "automate: cannot read " << answers << '\n';
            return 2;
        }
        answerer = std::make_unique<AnswerFile>(lines);
        modal::setHandler(answerer.get());
    }
    std::unique_ptr<ide::IdeProject> project;
    if (!ideFolder.isEmpty()) {
        QString why;
        project.reset(ide::IdeProject::Open(ideFolder, &why));
        if (!project) {
            QTextStream(stderr) << "automate: " << why << '\n';
            return 2;
        }
    }
    QString error;
    std::unique_ptr<QObject> obj(automation::CreateObject(QString::fromLocal8Bit(args[1]), &error));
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
        QVariantList callArgs;
        for (int i = 1; i < parts.size(); ++i)
            callArgs << (project && parts.at(i) == QLatin1String("@IDE") ? QVariant::fromValue<QObject *>(project.get())
                                                                          : QVariant(automation::cUnescape(parts.at(i))));
        QVariant result;
        QList<bool> byRef;
        const QString err = automation::CallByName(obj.get(), parts.at(0), callArgs, &result, &byRef);
        QStringList fields;
        if (!err.isEmpty())
            fields << automation::cEscape(err);
        else {
            fields << automation::cEscape(result.toString());
            // Only what the member could have changed: its by-reference arguments.
            for (int i = 0; i < callArgs.size(); ++i)
                if (byRef.value(i))
                    fields << (callArgs.at(i).value<QObject *>() ? QStringLiteral("@IDE") : automation::cEscape(callArgs.at(i).toString()));
        }
        out << fields.join(QLatin1Char('\t')) << '\n';
        out.flush();
    }
    obj.reset();
    modal::setHandler(nullptr);
    return 0;
}
