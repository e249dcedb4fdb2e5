/*
 * Shows the colour editor window and runs the event loop until it quits.
 */
#include "colours/FennoralApp.h"

#include "colours/frmColor.h"

#include <QApplication>

int runFennoral(QApplication &app)
{
    fennoral::frmColor w;
    w.show();
    return app.exec();
}
