/*
 * Fills a pane's table and procedure lists under a wait cursor, by catalogue queries on conn when
 * the server or database differs from the explorer's, or by copying the explorer's cached lists
 * otherwise.
 */
#include "workbench/objedit/ObjectLists.h"

#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>

namespace objedit {

void RefreshObjLists(ObjectLists &lists, const QString &server, const QString &database, ado::Connection &conn)
{
    using namespace RURereza;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ExplorerDatabase != database || ExplorerServer != server) {
        GetProcList(conn);
        lists.sPrcList = CatalogResult;
        GetTableList(QStringLiteral("TABLE"), conn);
        const QString tables = CatalogResult;
        GetTableList(QStringLiteral("VIEW"), conn);
        lists.sTblList = tables + CatalogResult;
    } else {
        lists.sPrcList = ProcListCache;
        lists.sTblList = TableListText;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace objedit
