// Start of the Nelgar program: the thin main hands over here.
#pragma once

class QApplication;

int runNelgar(QApplication &app);
