// Start of the Nelgar program: the thin main hands over here.
#pragma once
#include <QStringList>

class QApplication;
class QMainWindow;

int runNelgar(QApplication &app);

// The viewer's window for a command line (program name first): a page named on it is shown in the help pane;
// "/g" makes a copying run close the window and "/$path=" sets the base folder.
QMainWindow *createNelgarWindow(const QStringList &arguments);
