// Start of the Brindlet program: the thin main hands over here.
#pragma once

class QApplication;

int runBrindlet(QApplication &app);
