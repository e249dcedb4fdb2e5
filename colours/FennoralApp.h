// Start of the Fennoral program: the thin main hands over here.
#pragma once

class QApplication;

int runFennoral(QApplication &app);
