// The per-user runtime folder (XDG_RUNTIME_DIR) that the toolkit wants. A session normally provides it; where
// none does (a service, a container, a test run) it is made here before the application object exists.
#pragma once
#include <QString>

namespace sys {

// Sets XDG_RUNTIME_DIR, when it is not set, to a folder of this user that only this user may enter, made in the
// temporary folder when missing. A folder that is not the user's own, or not private, is not used. Returns the
// folder in force, "" when there is none. Call before the application object is created.
QString PrepareRuntimeFolder();

} // namespace sys
