// What the help pane's sources share: where links and programs go (the recorded actions in tests, else the
// desktop) and its twips placement.
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace nelgarpane {

bool ShellOpen(const QString &target);
// Starts a program with an argument vector, never through a shell; style is the window style.
bool StartProgram(const QString &program, const QStringList &arguments, int style);
void Place(QWidget *w, double left, double top, double width, double height);

} // namespace nelgarpane
