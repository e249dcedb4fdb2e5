// Start of the Vazi program: the thin main hands over here.
#pragma once

class QApplication;

int runVazi(QApplication &app);
