// Start of the Talvo program: the thin main hands over here.
#pragma once
#include <QString>

class QApplication;

// The command line as the main window reads it: the program's arguments joined by blanks.
QString TalvoCommandLine(const QApplication &app);

int runTalvo(QApplication &app);
