// The explorer's object lists: loading them from the catalogue, their kinds and caches, the snapshots taken
// before a reload, and finding a named object in them.
#include "workbench/explorer/ExplorerLists.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/explorer/BusyCursor.h"

#include "controls/ucListBox.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace vb;

using namespace RURereza;
using namespace explorer;

// Counts every catalogue query in m_queries and passes "," as the separator to QueryToList.
// Callers read the rows from CatalogResult afterwards. On failure the reason is logged and copied
// into error, but only when error is not null.
bool ucExplore::queryToList(const QString &sql, QString *error)
{
    ++m_queries;
    QString why;
    const bool ok = RURereza::QueryToList(sql, mConn, QStringLiteral(","), &why);
    if (!ok) {
        qCWarning(lcExplorer) << "catalogue query failed:" << why;
        if (error)
            *error = why;
    }
    return ok;
}

// Counts the call like queryToList does. On failure CatalogResult is cleared, so a caller that
// reads it after a failed read finds no rows from an earlier query.
bool ucExplore::tableList(const QString &type, QString *error)
{
    ++m_queries;
    QString why;
    const bool ok = RURereza::GetTableList(type, mConn, &why);
    if (!ok) {
        CatalogResult.clear();
        qCWarning(lcExplorer) << "table list failed:" << why;
        if (error)
            *error = why;
    }
    return ok;
}

// A list that cannot be read is reported; the window keeps what it showed.
static void reportListError(const QString &stage, const QString &error)
{
    // ErrStage is set only around this one ShowError call and cleared at once, so the stage label
    // does not carry over to later, unrelated errors.
    ErrStage = stage;
    ShowError(error);
    ErrStage.clear();
}

// The tables-kind text, read only while its cache is empty. False when the server did not answer (reported).
bool ucExplore::readTablesKind()
{
    // A cache of fewer than two characters counts as empty. On any failure mTableList is left as
    // it was, so the next call asks the server again.
    if (Len(mTableList) >= 2)
        return true;
    QString error;
    if (!tableList(QStringLiteral("TABLE"), &error)) {
        reportListError(QStringLiteral("Tables:"), error);
        return false;
    }
    // The table rows are copied out here because the VIEW query that follows overwrites
    // CatalogResult.
    const QString tables = CatalogResult;
    if (!tableList(QStringLiteral("VIEW"), &error)) {
        reportListError(QStringLiteral("Views:"), error);
        return false;
    }
    QCoreApplication::processEvents();
    mTableList = TablesKindText(tables, CatalogResult);
    return true;
}

QString ucExplore::listText(const ucListBox *list) const
{
    QString text;
    QString chunk;
    // Lines gather in a short buffer first, so that a long list is not copied once per line.
    for (int i = 1; i <= list->ListCount(); ++i) {
        chunk += list->List(i) + vbCrLf;
        if (i % 30 == 0) {
            text += chunk;
            chunk.clear();
        }
    }
    return text + chunk;
}

// A ListIndex below 1 means no line is selected, and the result is then an empty string.
QString ucExplore::currentLine(const ucListBox *list) const
{
    const int i = list->ListIndex();
    return i >= 1 ? list->List(i) : QString();
}

// filter is both input and output. Chr(6) asks for the cached mProcList and is cleared on the way
// in. When frm is shown and either a filter longer than one character is given or optPack is
// checked, the SQL is rewritten by PackageSql. A filter other than "All" then reads ProcListCache.
// Whatever path is taken, the rows end up in CatalogResult.
void ucExplore::LoadProcList(QString &filter)
{
    CatalogResult.clear();
    ListNoCount = true;
    QString sql = FillSqlParams(GetProfileItem(QStringLiteral("Procedures")), QString());
    const QString skip = GetProfileItem(QStringLiteral("SkipProcs"));
    // The SKIP clause is appended only when the SkipProcs profile item has more than one
    // character.
    if (Len(skip) > 1)
        sql += QStringLiteral(" SKIP:") + skip;

    bool packages = false;
    bool cached = false;
    if (filter == Chr(6)) {
        filter.clear();
        cached = true;
    } else if (!frm->isHidden() && (Len(filter) > 1 || optPack->isChecked())) {
        if (Len(filter) > 1) {
            sql = PackageSql(sql, true);
        } else {
            sql = PackageSql(sql, false);
        }
        if (filter != QLatin1String("All")) {
            packages = true;
            if (!ProcListCache.isEmpty()) {
                CatalogResult = ProcListCache;
                return;
            }
        }
    } else {
        cached = true;
    }
    // When mProcList is still empty, this path falls through to the query. Its result is then
    // stored in mProcList, because the filter here has at most one character.
    if (cached && !mProcList.isEmpty()) {
        CatalogResult = mProcList;
        return;
    }
    QString error;
    // A failed query leaves both caches untouched, so a later call queries the server again.
    if (!queryToList(sql, &error)) {
        reportListError(QStringLiteral("Procedures:"), error);
        return;
    }
    // Only unfiltered results are cached. A filtered list kept in a cache would hide the other
    // names from later unfiltered calls. With "All", nothing is stored.
    if (Len(filter) <= 1) {
        if (packages)
            ProcListCache = CatalogResult;
        else
            mProcList = CatalogResult;
    }
}

// The procedure list loaded and shown; its copy without mark-up published (not the Oracle package list).
void ucExplore::showProcList()
{
    // With an empty filter, the list is the package list when frm is shown and optPack is checked;
    // otherwise it is the cached or freshly read procedure list. The pane gets the text with its
    // marks, and only then is the stripped copy made.
    QString none;
    LoadProcList(none);
    QCoreApplication::processEvents();
    ucProc->Text(CatalogResult);
    CatalogResult = StripProcMarks(CatalogResult);
    if (frm->isHidden() || !optPack->isChecked())
        ProcListText = CatalogResult;
}

// The procedure list is shown even if the table read fails. In that case the table pane keeps its
// old content. m_shownKind records the tables option so that a later failed reload can check it
// again.
void ucExplore::LoadBothLists()
{
    BusyCursor busy;
    lblProc->setText(QStringLiteral("Procedures:"));
    showProcList();
    if (!readTablesKind())
        return;
    ucTable->Text(mTableList);
    m_shownKind = optTables;
    showKindOption(optTables);
    TableListText = mTableList;
}

void ucExplore::LoadTriggerList(bool show)
{
    // ServerVersion "6" selects a different SQL and a different line building. A failed query puts
    // the error text into the table list itself. Rows shorter than 3 characters mean no triggers,
    // and CatalogResult is then left empty. With show false, the built lines stay in CatalogResult
    // for the caller, as SearchTexts uses them.
    const bool oracle = mKind == QLatin1String("ORACLE");
    const QString sql = TriggerListSql(oracle, ServerVersion == QLatin1String("6"), OwnerFilter);
    if (!oracle)
        lblOpen->setText(QStringLiteral("Triggers."));
    QString error;
    if (!queryToList(sql, &error)) {
        CatalogResult.clear();
        ucTable->Text(error);
        return;
    }
    const QString rows = CatalogResult;
    CatalogResult.clear();
    if (Len(rows) < 3)
        return;
    QString lines;
    if (!BuildTriggerLines(rows, oracle, ServerVersion == QLatin1String("6"), lines, &error)) {
        ucTable->Text(error);
        return;
    }
    QCoreApplication::processEvents();
    if (show)
        ucTable->Text(lines);
    else
        CatalogResult = lines;
}

// The lists are snapshotted before they change, so cmdPrev can bring the old lists back. The
// stepBack value that SnapshotLists sets is not used here.
void ucExplore::RefreshProcList()
{
    BusyCursor busy;
    QCoreApplication::processEvents();
    lblProc->setText(QStringLiteral("Procedures:"));
    int stepBack = 0;
    SnapshotLists(stepBack);
    optTables->setChecked(true);
    ListsReloaded = true;
    showProcList();
}

// The selected line is remembered only when the list had rows and the table cache was filled;
// after the reload, FindObject selects it again. If the read fails, the option of the list still
// shown is checked again.
void ucExplore::optTables_Click()
{
    QString remembered;
    if (ucTable->ListCount() > 0 && !mTableList.isEmpty())
        remembered = currentLine(ucTable);
    {
        BusyCursor busy;
        if (!readTablesKind()) {
            showKindOption(m_shownKind);
            return;
        }
        ucTable->Text(mTableList);
        m_shownKind = optTables;
        TableListText = mTableList;
        ListsReloaded = true;
    }
    if (Len(remembered) > 1)
        FindObject(remembered);
}

void ucExplore::cmdTbls_Click()
{
    // Clearing mTableList makes readTablesKind query the server instead of returning the cached
    // text.
    if (optTables->isChecked()) {
        mTableList.clear();
        optTables_Click();
    } else {
        optTables->setChecked(true);
    }
}

// Views are always read from the server, never from a cache.
void ucExplore::optViews_Click()
{
    QString remembered;
    if (ucTable->ListCount() > 0)
        remembered = currentLine(ucTable);
    QString views;
    {
        BusyCursor busy;
        QString error;
        if (!tableList(QStringLiteral("VIEW"), &error)) {
            reportListError(QStringLiteral("Views:"), error);
            showKindOption(m_shownKind);
            return;
        }
        QCoreApplication::processEvents();
        views = CatalogResult;
        ucTable->Text(views);
        m_shownKind = optViews;
    }
    // Both sides are wrapped in vbCrLf, so only a whole line matches. For example, "ORDERS" does
    // not match inside "ORDERS_V". The leading vbCrLf lets the first line of the views text match
    // as well.
    if (Len(remembered) > 1 && InStr(vbCrLf + views, vbCrLf + remembered + vbCrLf) > 0)
        FindObject(remembered);
}

// The panes are cleared before the mBusy test. When the option is checked programmatically with
// mBusy raised, as SearchTexts and FindObject do, no list is loaded here.
void ucExplore::optTriggers_Click()
{
    SetTextPaneMode();
    ucTable->Text(QString());
    ucText->Text(QString());
    m_shownKind = optTriggers;
    if (mBusy)
        return;
    BusyCursor busy;
    LoadTriggerList(true);
}

void ucExplore::optSeq_Click()
{
    BusyCursor busy;
    QString error;
    // On failure, the option of the list still shown is checked again. The rows are cleared from
    // CatalogResult once they are displayed.
    if (!queryToList(SequenceListSql(OwnerFilter), &error)) {
        reportListError(QStringLiteral("Sequences:"), error);
        showKindOption(m_shownKind);
        return;
    }
    ucTable->Text(CatalogResult);
    m_shownKind = optSeq;
    CatalogResult.clear();
}

// After a reload that failed, the option of the list still shown is chosen again, without reloading it.
void ucExplore::showKindOption(QRadioButton *kind)
{
    if (!kind || kind->isChecked())
        return;
    // QSignalBlocker silences the option's signals while it is checked, so re-checking it does not
    // start another load. A null kind, when nothing has been shown yet, is ignored.
    const QSignalBlocker quiet(kind);
    kind->setChecked(true);
}

void ucExplore::SetTextPaneMode()
{
    ucText->sGrid(mKind == QLatin1String("ORACLE") ? QStringLiteral("ORA") : QStringLiteral("SQL"));
}

// The result is 0 for tables and for any other option such as sequences, 1 for views and 2 for
// triggers. RestoreSnapshot maps these numbers back to options.
int ucExplore::snapshotMode() const
{
    if (optViews->isChecked())
        return 1;
    if (optTriggers->isChecked())
        return 2;
    return 0;
}

// stepBack is always set to 1. The snapshot holds both lists' texts, their selected indexes, the
// procedure caption and the mode. The Prev and Back buttons are then enabled as the stack allows.
void ucExplore::SnapshotLists(int &stepBack)
{
    stepBack = 1;
    ListSnapshot snap;
    snap.procIndex = ucProc->ListIndex();
    snap.tableIndex = ucTable->ListIndex();
    snap.procText = listText(ucProc);
    snap.tableText = listText(ucTable);
    snap.caption = lblProc->text();
    snap.mode = snapshotMode();
    m_snaps.Push(snap);
    cmdPrev->setEnabled(m_snaps.prevEnabled());
    cmdBack->setEnabled(m_snaps.backEnabled());
}

// A name starting with Chr(3) is a connection to switch to, and the rest of the name names it.
// Nothing is searched unless both the connect text and the server name have at least two
// characters.
void ucExplore::FindObject(QString &name)
{
    if (name.startsWith(Chr(3))) {
        ChangeConnection(Mid(name, 2));
        return;
    }
    if (Len(mConnect) < 2 || Len(mServer) < 2)
        return;
    const bool oracle = mKind == QLatin1String("ORACLE");
    QString key = UCase(FixDots(name)).remove(QLatin1Char(';'));
    const bool hadDot = key.contains(QLatin1Char('.'));
    // Outside Oracle, everything up to the first dot is dropped. For example, "DBO.ORDERS" becomes
    // "ORDERS", so it matches list lines that are reduced to their last part.
    if (!oracle && hadDot)
        key = Mid(key, InStr(key, QStringLiteral(".")) + 1);

    // Procedure marks are removed before comparing. When the key has no dot, each line is compared
    // by its name after the dot. On Oracle, a match whose line contains mDataBase followed by a
    // dot is returned at once; otherwise the last match of another owner is returned. The result
    // is 0 when nothing matches. Indexes are 1-based.
    auto matchIn = [&](ucListBox *list, bool procedures) {
        int remembered = 0;
        for (int i = 1; i <= list->ListCount(); ++i) {
            QString line = list->List(i);
            if (procedures)
                for (const char *mark : {"f() ", "p() ", "pb() "})
                    line.remove(QLatin1String(mark));
            line = FixDots(line);
            bool own = true;
            if (!hadDot) {
                if (oracle)
                    own = line.contains(mDataBase + QLatin1Char('.'));
                line = NameAfterDot(line);
            }
            if (UCase(line) == key) {
                remembered = i;
                if (own)
                    return i;
            }
        }
        return remembered;
    };
    BusyCursor busy;
    // Pass 1 searches the lists as shown; pass 2 reloads them first. Procedures are tried before
    // tables in both passes.
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            // Not in the lists as shown: read them again (all procedure kinds on Oracle) and look once more.
            QString filter;
            if (!frm->isHidden()) {
                // The owner list cache is cleared, so the Shema menu reads the owners again.
                mOwnerList.clear();
                filter = QStringLiteral("All");
                LoadProcList(filter);
                // mBusy is raised while optProc is checked programmatically and lowered after both
                // branches.
                mBusy = true;
                optProc->setChecked(true);
            } else {
                LoadProcList(filter);
            }
            mBusy = false;
            QCoreApplication::processEvents();
            // The procedure pane is replaced only when the reload produced rows, so a failed read
            // keeps the shown list.
            if (!CatalogResult.isEmpty())
                ucProc->Text(CatalogResult);
            optTables->setChecked(true);
            QCoreApplication::processEvents();
        }
        int line = matchIn(ucProc, true);
        if (line > 0) {
            // The busy cursor is released before the double-click handler opens the object.
            busy.release();
            QCoreApplication::processEvents();
            ucProc->SetStrPos(line);
            ucProc_DblClick();
            ucText->setFocus();
            return;
        }
        line = matchIn(ucTable, false);
        if (line > 0) {
            busy.release();
            QCoreApplication::processEvents();
            ucTable->SetStrPos(line);
            mFoundView = false;
            for (int i = 1; i < line && !mFoundView; ++i)
                mFoundView = ucTable->List(i) == ViewsHeading;
            ucTable_DblClick();
            return;
        }
    }
}
