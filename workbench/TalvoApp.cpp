/*
 * Installs a log context whose messages name the shell's current server and report errors through
 * the shell. It then builds the main window with the joined command-line arguments, loads it and
 * runs the event loop.
 */
#include "workbench/TalvoApp.h"

#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>

QString TalvoCommandLine(const QApplication &app)
{
    return app.arguments().mid(1).join(QLatin1Char(' '));
}

int runTalvo(QApplication &app)
{
    textfiles::SetLogContext({[] { return RURereza::CurServer; },
                              [](const QString &description) { RURereza::ShowError(description); }});
    frmMDI mainWindow;
    mainWindow.setCommandLineText(TalvoCommandLine(app));
    // When loading ends the program, 0 is returned without entering the event loop.
    if (mainWindow.Form_Load() == frmMDI::LoadResult::EndProgram)
        return 0;
    // A start-up that failed before the explorer opened still leaves the window open.
    if (!mainWindow.isVisible())
        sys::ApplyWindowStyle(&mainWindow, sys::StartupWindowStyle());
    return app.exec();
}
