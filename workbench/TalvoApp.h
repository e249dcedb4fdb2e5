// Start of the Talvo program: the thin main hands over here.
#pragma once

class QApplication;

int runTalvo(QApplication &app);
