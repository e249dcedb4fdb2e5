#include "cmdlib/ModuleState.h"

namespace virmont {

ModuleState &Module()
{
    // One copy per client thread, made at the thread's first use of the library.
    thread_local ModuleState state;
    return state;
}

} // namespace virmont
