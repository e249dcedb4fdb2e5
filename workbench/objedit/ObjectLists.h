// The cached lists of a pane's database objects (tables followed by views, and procedures) that the object
// dialogs and the code-insertion chooser show. A pane on the explorer's server and database copies the
// explorer's lists; any other pane asks its own connection. The pane's lists never go back to the shared ones.
#pragma once
#include "platform/data/Ado.h"

#include <QString>

namespace objedit {

struct ObjectLists {
    QString sTblList; // tables, then views
    QString sPrcList; // procedures
};

// Errors are ignored: a failed query leaves whatever the catalogue's result held.
void RefreshObjLists(ObjectLists &lists, const QString &server, const QString &database, ado::Connection &conn);

} // namespace objedit
