// The command library's build of the grid pane: started on the library's connection, its own runner, and a
// database button that offers the servers of the caller's TolmakUp.txt.
#include "workbench/grid/ucGrid.h"

#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextUtils.h"
#include "workbench/grid/QueryPlan.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A value of a TolmakUp line: after key, up to the next ",", trimmed.
QString lineValue(const QString &line, const QString &key)
{
    // Finds the first occurrence of key anywhere in the line, case-sensitively. For example, "A,
    // SERVER=db1 , DATABASE=x" with key "SERVER=" gives "db1". The result is empty when the key is
    // absent.
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype from = at + key.size();
    const qsizetype comma = line.indexOf(QLatin1Char(','), from);
    // When no comma follows the key, a length of -1 makes mid take the rest of the line.
    return line.mid(from, comma < 0 ? -1 : comma - from).trimmed();
}

} // namespace

void ucGrid::libCaption()
{
    // Only a separate top-level window gets the title; when the grid is itself the window, no
    // title is set.
    if (QWidget *w = window(); w && w != this)
        w->setWindowTitle(QStringLiteral("Server:  ") + uServer + QStringLiteral("       DataBase:  ") + uDB);
}

QString ucGrid::Start(QString &sParm, bool &bOra)
{
    bStart = true;
    uProfile = bOra ? QStringLiteral("ORACLE") : QStringLiteral("MSSQL");
    m_txtSql->bOra = bOra;
    // A shared connection from the host is used as it is and marked borrowed, so libCmdDB never
    // closes it when it switches databases.
    if (m_host) {
        if (const std::optional<ado::Connection> shared = m_host->SharedConnection()) {
            GridConn = *shared;
            m_hasConn = true;
            m_borrowed = true;
        }
    }
    nCol = 0;
    TimerQuery.clear();
    ColumnsSaved.clear();
    ColumnsLast.clear();
    // sParm is a reference, so the caller gets the rewritten text back as well.
    sParm = grid::StartRewrite(sParm);
    libCaption();
    m_tmrTag = QStringLiteral("0");
    m_tmr->start();
    // "Select 0" is the placeholder query; it is never put into the SQL box.
    if (sParm != QLatin1String("Select 0"))
        m_txtSql->Text(sParm);
    return QString();
}

void ucGrid::SetDB()
{
    // Does nothing until Start has run and the grid holds a connection.
    if (!bStart || !m_host || !m_hasConn)
        return;
    const QString mine = GridConn.ConnectionString();
    const std::optional<ado::Connection> shared = m_host->SharedConnection();
    // The shared connection is reopened only when its connection string differs from the grid's,
    // so a grid still on the borrowed connection causes no reopen.
    if (shared && shared->ConnectionString() == mine)
        return;
    m_host->ReopenShared(mine);
}

void ucGrid::libRunQuery(const QString &text, bool bHist)
{
    // bLock turns away a second run while one is still going; finishRun ends each path that still
    // has a live pane.
    if (bLock)
        return;
    bLock = true;
    nCol = 0;
    // self becomes null if the pane is destroyed during the calls below, and each later step
    // checks it before touching members.
    QPointer<ucGrid> self(this);
    QString sText = text;
    QString bare = sText;
    // Comments are stripped from a copy, so sText keeps the text as typed. Only text with at least
    // 4 characters outside comments reaches the run log.
    if (textutils::StripSqlComments(bare, false).size() >= 4)
        writeRunLog(sText);
    const bool ora = uProfile == QLatin1String("ORACLE");
    grid::QueryContext context;
    context.oracle = ora;
    context.library = true;
    const grid::QueryPlan plan = grid::PlanQuery(sText, context);
    if (plan.emptyText)
        sText = QStringLiteral("Select 0");
    // When the user refuses a guard, the run ends without querying.
    if (!askGuards(plan.guards)) {
        finishRun();
        return;
    }
    if (plan.route == grid::QueryRoute::Execute) {
        executeChanging(plan.sql, plan.tail);
        if (self)
            finishRun();
        return;
    }
    bool filled = false;
    {
        // The wait cursor is restored both when the pane is gone after ShowStopPanel and after the
        // fill.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_lastSource = plan.lastSource;
        ShowStopPanel(false);
        if (!self) {
            QApplication::restoreOverrideCursor();
            return;
        }
        filled = fillGrid(plan.sql, 0);
        m_frame->hide();
        QApplication::restoreOverrideCursor();
    }
    if (!self)
        return;
    if (filled) {
        FillColumnList();
        // History keeps Oracle text as typed but the plan's lastSource for SQL Server. The
        // placeholder "Select 0" is never recorded.
        const QString ran = ora ? sText : plan.lastSource;
        if (bHist && ran != QLatin1String("Select 0"))
            sHist = grid::LibraryHistoryWith(sHist, ran);
        m_fillElapsed = 0;
        showRowCount();
        // A complete result of exactly one row is also bound as a single record.
        if (!m_model->canFetchMore() && m_model->RecordCount() == 1)
            bindOneRow();
    } else {
        m_lblRows->setText(grid::LibraryRowsLabel(m_model->RecordCount()));
    }
    finishRun();
}

void ucGrid::libCmdDB()
{
    // kvLock keeps a second menu from opening while PickMenu is still showing.
    if (kvLock || !m_host)
        return;
    const QString folder = m_host->CallerFolder();
    // A caller folder shorter than 2 characters counts as none.
    if (folder.size() < 2)
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("TolmakUp.txt"));
    if (!QFileInfo(path).isFile())
        return;
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error)) {
        modal::MsgBox(error);
        return;
    }
    // Each CR-LF line of the file becomes one menu item separated by "|", and a trailing "|" is
    // ensured.
    QString items = text.replace(kCrLf, QStringLiteral("|"));
    if (!items.endsWith(QLatin1Char('|')))
        items += QLatin1Char('|');
    kvLock = true;
    const QString answer = m_host->PickMenu(items);
    kvLock = false;
    if (answer.isEmpty()) {
        m_txtSql->setFocus();
        return;
    }
    const QString server = lineValue(answer, QStringLiteral("SERVER="));
    const QString database = lineValue(answer, QStringLiteral("DATABASE="));
    if (server.isEmpty() || database.isEmpty()) {
        modal::MsgBox(QStringLiteral("The chosen line names no SERVER= and DATABASE=:") + kCrLf + answer);
        return;
    }
    // ConSave is emitted before the new connection is tried, so it goes out even when the open
    // fails.
    emit ConSave();
    ado::Connection c;
    c.setConnectionString(m_host->ConnectText(server, database));
    c.setCommandTimeout(300);
    if (!c.Open()) {
        RURereza::ShowError(c.Errors());
        return;
    }
    // The old connection is closed only when the grid owns it and it is open. A borrowed one is
    // left to the host.
    if (m_hasConn && !m_borrowed && GridConn.State() == ado::adStateOpen)
        GridConn.Close();
    GridConn = c;
    m_borrowed = false;
    m_hasConn = true;
    // The cleared model is refilled with the placeholder query, so the grid shows an empty result
    // on the new database.
    m_model->clear();
    fillGrid(QStringLiteral("Select 0"), 0);
    uServer = server;
    uDB = database;
    libCaption();
    m_txtSql->setFocus();
}
