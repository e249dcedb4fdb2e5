// Tick count and letting pending events run.
#pragma once
#include <QtGlobal>

namespace forms {

// Milliseconds since the process started, monotonic, wrapping at 2^32 like the system's counter.
quint32 GetTickCount();
// Runs the pending events of the calling thread (timers, input, repaints) once, then returns.
void DoEvents();

} // namespace forms
