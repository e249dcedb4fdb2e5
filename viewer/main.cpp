/*
 * Starts the viewer application with its arguments, program name dropped.
 */
#include "viewer/frmHelp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nelgar"));
    return viewer::RunViewer(QApplication::arguments().mid(1));
}
