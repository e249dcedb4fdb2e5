// The library's module state: one copy per client thread, shared by every clsAction object of that thread
// (the apartment model of in-process automation servers). Nothing here is locked: a thread only sees its own.
#pragma once
#include "platform/data/Ado.h"

#include <QString>
#include <optional>

namespace virmont {

struct ModuleState {
    QString ProfileText;   // whole text of the loaded profile
    QString OwnerFilter;   // owner set by SETOWNER; empty means no owner condition
    QString ServerKind = QStringLiteral("7"); // "7", "6" for an old server, "ORACLE"
    std::optional<ado::Connection> SharedConn; // what the library's windows and QueryToList work on
    QString CurServer;
    QString CurDatabase;
    QString CallerFolder;  // given by INIT
    QString EditorStyle;   // given by EDITOR with "STYLE="
    QString LibConnectString; // connection text being built by CONNECT
    QString CurConnectString; // connection text of the connection in use
    QString LastLogin;     // last login accepted in the login window
    QString LastPassword;
    QString CatalogResult; // answer buffer of the chooser's catalogue readers
};

// The calling thread's module state.
ModuleState &Module();

} // namespace virmont
