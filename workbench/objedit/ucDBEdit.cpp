/*
 * A tool window with three editor panes on tabs 0 to 2 and a grid on tab 3. The constructor wires
 * the panes' and grid's signals, sets up three timers, and copies the current connection globals
 * into sConn, sServer, sDB and sVer. On the first show, Form_Show works out a missing server
 * version, hands the connection names and version to every pane and the grid, and opens the start
 * parameter. OpenText and Form_Show share fetchInto, which fills RURereza::CatalogResult; a
 * "DBSave:" command is deferred to tmr_Timer, which saves through the first pane.
 */
#include "workbench/objedit/ucDBEdit.h"

#include "controls/ucEditor.h"
#include "platform/automation/Automation.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/SaveScripts.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

using namespace vb;

namespace {

// Registers the factory at static initialisation; the comma expression turns the call into a bool
// initialiser.
[[maybe_unused]] const bool registered = (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucDBEdit"), [] { return new ucDBEdit; }), true);

// "DBSave:" plus the character 1 is 8 characters long, which is why callers compare Left(t, 8)
// with it.
const QString kDbSave = QStringLiteral("DBSave:") + QChar(1);

} // namespace

ucDBEdit::ucDBEdit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucDBEdit"));
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("ucTab"));
    // The tab indices are relied on elsewhere: 0 to 2 are the panes, and 3 is the grid (Set_Tab,
    // tabChanged, ExecProc).
    for (int k = 0; k < 3; ++k) {
        m_edit[k] = new ucEdit;
        m_edit[k]->setObjectName(QStringLiteral("ucEdit%1").arg(k + 1));
        m_tab->addTab(m_edit[k], QStringLiteral("Edit %1").arg(k + 1));
        ucEdit *pane = m_edit[k];
        connect(pane, &ucEdit::ExecProc, this, [this, pane](const QString &t) { ExecProc(pane, t); });
        connect(pane, &ucEdit::ExecHelp, this, [](const QString &t) {
            if (frmMDI *mdi = frmMDI::Instance())
                mdi->RunNelgar(QStringLiteral("[") + t + QStringLiteral("]"));
        });
        // iCurPane is 1-based and matches the pane numbers in ofText's loop.
        connect(pane, &ucEdit::SetAsCurrent, this, [this, k] { iCurPane = k + 1; });
        connect(pane, &ucEdit::SetTabName, this, [this](const QString &t) { setTabCaption(t); });
        connect(pane, &ucEdit::GetFunc, this, [](const QString &t) {
            if (frmMDI *mdi = frmMDI::Instance())
                mdi->RunExplore(t);
        });
    }
    m_grid = new ucGrid;
    m_grid->setObjectName(QStringLiteral("ucGrid1"));
    m_tab->addTab(m_grid, QStringLiteral("Grid"));
    connect(m_grid, &ucGrid::ConSave, this, [this] { SetCaption(m_grid->uServer, m_grid->uDB); });
    connect(m_grid, &ucGrid::ExecHelp, this, [](QString &wrd) {
        if (frmMDI *mdi = frmMDI::Instance())
            mdi->RunNelgar(QLatin1Char('[') + wrd + QLatin1Char(']'));
    });
    connect(m_grid, &ucGrid::GetFunc, this, [](QString &sWrd) {
        if (frmMDI *mdi = frmMDI::Instance())
            mdi->RunExplore(sWrd);
    });
    connect(m_tab, &QTabWidget::currentChanged, this, &ucDBEdit::tabChanged);

    // Intervals of 400, 500 and 2000 ms. Each handler stops its own timer first, so one start
    // gives one tick.
    m_tmr1 = new QTimer(this);
    m_tmr1->setInterval(400);
    m_tmr2 = new QTimer(this);
    m_tmr2->setInterval(500);
    m_tmr = new QTimer(this);
    m_tmr->setInterval(2000);
    connect(m_tmr1, &QTimer::timeout, this, &ucDBEdit::Tmr1_Timer);
    connect(m_tmr2, &QTimer::timeout, this, &ucDBEdit::tmr2_Timer);
    connect(m_tmr, &QTimer::timeout, this, &ucDBEdit::tmr_Timer);

    // The connection of the moment of creation stays this window's.
    using namespace RURereza;
    // Without a current connection, sConn and the other names stay empty, and the language object
    // is only sent the "PutParams:ChangeBase" command.
    if (CurServer.isEmpty() || ConnectString.isEmpty()) {
        if (LangObj) {
            QVariantList args{QStringLiteral("PutParams:ChangeBase"), LangCtx};
            automation::CallByName(LangObj, QStringLiteral("Command"), args);
        }
    } else {
        sConn = ConnectString;
        sServer = CurServer;
        sDB = CurDatabase;
        sVer = ServerVersion;
    }
    resize(800, 600);
}

ucEdit *ucDBEdit::Pane(int k) const
{
    return k >= 1 && k <= 3 ? m_edit[k - 1] : nullptr;
}

void ucDBEdit::Start()
{
    // The parameter is taken and cleared so that no later window gets it. Form_Show reads sStart
    // on the first show, so this must run before the window is shown.
    sStart = RURereza::PendingParam;
    RURereza::PendingParam.clear();
}

QString ucDBEdit::gridText() const
{
    return m_grid->Text();
}

QString ucDBEdit::Get_Text(qint32 n)
{
    // Numbers 1 to 3 are the panes and 4 is the grid; any other number gives "".
    if (n >= 1 && n <= 3)
        return m_edit[n - 1]->Text();
    if (n == 4)
        return gridText();
    return QString();
}

void ucDBEdit::Set_Tab(qint32 n)
{
    // Unlike Get_Text, the tab number here is 0-based, with 3 as the grid.
    if (n >= 0 && n <= 3)
        m_tab->setCurrentIndex(n);
}

void ucDBEdit::Set_Focus()
{
    // Focus is given 400 ms later by Tmr1_Timer, to the current tab's editor or to the grid's SQL
    // box.
    m_tmr1->start();
}

void ucDBEdit::Tmr1_Timer()
{
    m_tmr1->stop();
    if (QWidget *w = m_tab->currentWidget()) {
        if (auto *pane = qobject_cast<ucEdit *>(w))
            pane->txtEdit()->setFocus();
        else
            m_grid->txtSql()->setFocus();
    }
}

QString ucDBEdit::ofText(qint32 id)
{
    QString out;
    for (int i = 1; i <= 4; ++i) {
        QString title = i <= 3 ? m_edit[i - 1]->Text() : gridText();
        // Line breaks before the first "(" (looking at most 100 characters in) become two blanks.
        // "CREATE PROC\r\nx(@a)" has its paren at 15 and becomes "CREATE PROC  x(@a)".
        const int paren = InStr(title, QStringLiteral("("));
        if (paren > 0) {
            const int upto = paren > 100 ? 100 : paren;
            title = Left(title, upto).replace(vbCrLf, QStringLiteral("  ")) + Mid(title, upto + 1);
        }
        const QString marker = i == iCurPane ? QStringLiteral("   <...>    ") : QStringLiteral("  ");
        // The two leading characters encode the window id and the pane number, each offset by 5.
        const QString line = Chr(id + 5) + Chr(i + 5) + marker + title;
        // A line with the current-pane marker is always longer than 7, so the current pane is
        // always listed. Other panes need a text of at least 4 characters. "::" inside a line
        // becomes a blank because "::" starts each entry.
        if (Len(line) > 7)
            out += QStringLiteral("::") + QString(line).replace(QStringLiteral("::"), QStringLiteral(" ")) + vbCrLf;
    }
    return out;
}

void ucDBEdit::GetPrcOra(const QString &name, ado::Connection &cn)
{
    // A name starting with character 3 is itself the result and is passed through unchanged.
    if (name.startsWith(QChar(3))) {
        RURereza::CatalogResult = name;
        return;
    }
    QString n = name;
    bool ownerAdded = false;
    // On Oracle, an unqualified name is first tried with the database as owner (sDB "HR" and
    // "emp_pkg" give "HR.emp_pkg"). If that finds nothing, the bare name is tried again.
    if (sVer == QLatin1String("ORACLE") && !n.contains(QLatin1Char('.'))) {
        n = sDB + QStringLiteral(".") + n;
        ownerAdded = true;
    }
    RURereza::CatalogResult.clear();
    RURereza::GetProcText(n, cn, QString());
    if (RURereza::CatalogResult.isEmpty() && ownerAdded)
        RURereza::GetProcText(name, cn, QString());
}

// Steps 4 to 6 of an open: the connection, the fetch, the close. The caption for the tab comes back.
bool ucDBEdit::fetchInto(const QString &t, QString &caption)
{
    // With fewer than 2 characters of connection, an unopened connection is passed to the
    // catalogue calls. SQL Server gets its own connection with a 300 s timeout; Oracle uses the
    // shared DataEnv::ConOra, which is neither opened nor closed here.
    const bool haveConn = Len(sConn) >= 2;
    ado::Connection own;
    ado::Connection *cn = &own;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (haveConn) {
        if (sVer != QLatin1String("ORACLE")) {
            own.setCommandTimeout(300);
            if (RURereza::ConnPassword.isEmpty())
                own.Open(sConn);
            else
                own.Open(sConn, QString(), RURereza::ConnPassword);
        } else {
            cn = &DataEnv::ConOra;
        }
    }
    // For a trigger, OpenObjectKind is cleared before fetching, so callers that prefix it add
    // nothing.
    if (RURereza::OpenObjectKind != QLatin1String("Trigger")) {
        GetPrcOra(t, *cn);
    } else {
        RURereza::OpenObjectKind.clear();
        RURereza::GetTriggerText(t, *cn);
    }
    if (cn == &own)
        own.Close();
    forms::DoEvents();
    QApplication::restoreOverrideCursor();
    caption.clear();
    // The caption is the name when it has at least 2 characters. For a character-3 result it is
    // the part after the last "/". The function always returns true.
    if (Len(t) >= 2) {
        caption = t;
        const int b = InStrRev(t, QStringLiteral("/"));
        if (t.startsWith(QChar(3)) && b > 0)
            caption = Mid(t, b + 1);
    }
    return true;
}

void ucDBEdit::OpenText(const QString &t)
{
    // The first pane that is not busy is used. When all three are busy and the host kind is 2, the
    // text is parked in PendingParam and tmr2 calls frmMDI::MoreEdit after 500 ms; otherwise the
    // third pane is used anyway.
    ucEdit *pane = m_edit[0];
    if (pane->isBusy()) {
        pane = m_edit[1];
        if (pane->isBusy()) {
            pane = m_edit[2];
            if (toolwin::HostKind(this) == 2 && pane->isBusy()) {
                RURereza::PendingParam = t;
                m_tmr2->start();
                return;
            }
        }
    }
    // A save command is stored and run 2 s later through the first pane, whichever pane was
    // chosen.
    if (Left(t, 8) == kDbSave) {
        sSaveCmd = t;
        m_tmr->start();
        return;
    }
    QString caption;
    fetchInto(t, caption);
    // The kind text is put in front of the fetched text and then cleared so that it cannot prefix
    // a later open.
    RURereza::CatalogResult = RURereza::OpenObjectKind + RURereza::CatalogResult;
    RURereza::OpenObjectKind.clear();
    pane->SetVer(sVer);
    pane->Text(RURereza::CatalogResult);
    m_tab->setCurrentWidget(pane);
    if (!caption.isEmpty())
        setTabCaption(caption);
}

void ucDBEdit::ofWnd(qint32 x)
{
    iExcess = x;
    // The width becomes the host's width less 200 twips, and at least 100 pixels.
    if (QWidget *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
        resize(std::max(100, host->width() - forms::TwipsToPixels(200)), height());
}

void ucDBEdit::SetCaption(const QString &server, const QString &database)
{
    const QString caption = QStringLiteral("TSQL Editor  Server: ") + server + QStringLiteral("     DataBase: ") + database;
    if (QWidget *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
        host->setWindowTitle(caption);
    else
        setWindowTitle(caption);
    forms::DoEvents();
}

void ucDBEdit::ofMenu(qint32 n)
{
    const int tab = m_tab->currentIndex();
    // Only the editor tabs get menu commands; on the grid tab the call does nothing.
    if (tab >= 0 && tab <= 2)
        m_edit[tab]->ofMenu(n);
}

bool ucDBEdit::QueryUnload()
{
    // Each pane with unsaved changes is shown and asked in turn. The first refusal returns false
    // at once, leaving later panes unasked. The grid is never asked.
    for (ucEdit *pane : m_edit) {
        if (!pane->HasUnsavedChanges())
            continue;
        m_tab->setCurrentWidget(pane);
        if (!pane->QueryClose(m_tab->tabText(m_tab->indexOf(pane))))
            return false;
    }
    return true;
}

void ucDBEdit::setTabCaption(const QString &t)
{
    m_tab->setTabText(m_tab->currentIndex(), t);
}

void ucDBEdit::ExecProc(ucEdit *pane, const QString &text)
{
    const QString head = Left(text, 8);
    // Only the first 8 characters are checked for a wizard mark, fewer than
    // IsWizardScriptForSave's 300.
    const bool wizard = head.toUpper().contains(QStringLiteral("FORM{")) || head.toUpper().contains(QStringLiteral("CODE{"));
    // The analyzer takes the text only when all of these hold: no wizard mark, a non-Oracle
    // profile, AnalyzerMode "Auto", a text not starting exactly with "Select *", and a text
    // containing a blank. Otherwise the text goes to the grid on tab 3.
    if (!wizard && RURereza::ProfileKind != QLatin1String("ORACLE") && RURereza::AnalyzerMode == QLatin1String("Auto")
        && head != QLatin1String("Select *") && text.contains(QLatin1Char(' '))) {
        objedit::RunAnalyzer(QStringLiteral("USE ") + pane->uDB + QStringLiteral("\r\nGO\r\n/*\r\n") + text, pane->uServer, pane->uDB);
        return;
    }
    QString t = text;
    m_grid->SetText(t);
    m_tab->setCurrentIndex(3);
}

void ucDBEdit::tabChanged(int index)
{
    if (index >= 0 && index <= 2) {
        SetCaption(sServer, sDB);
        m_edit[index]->txtEdit()->setFocus();
    } else if (index == 3) {
        // SetDB is given a copy, so this window's own sConn is not changed by the grid.
        QString conn = sConn;
        m_grid->SetDB(conn);
        SetCaption(m_grid->uServer, m_grid->uDB);
        m_grid->txtSql()->setFocus();
    }
}

void ucDBEdit::tmr_Timer()
{
    m_tmr->stop();
    // The save always runs through the first pane, whatever tab is current.
    m_edit[0]->Save_DBs(sSaveCmd);
    forms::DoEvents();
}

void ucDBEdit::tmr2_Timer()
{
    m_tmr2->stop();
    forms::DoEvents();
    if (frmMDI *mdi = frmMDI::Instance())
        mdi->MoreEdit();
}

void ucDBEdit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Form_Show runs only once; later shows just reach the base class.
    if (!m_shown) {
        m_shown = true;
        Form_Show();
    }
}

void ucDBEdit::Form_Show()
{
    // Here the connection needs at least 3 characters, while fetchInto needs 2. A version copied
    // in the constructor skips the query below.
    const bool haveConn = Len(sConn) >= 3;
    if (haveConn) {
        if (RURereza::ProfileKind == QLatin1String("ORACLE")) {
            sVer = QStringLiteral("ORACLE");
        } else if (sVer.isEmpty()) {
            ado::Connection own;
            own.setCommandTimeout(300);
            if (own.Open(sConn)) {
                ado::Recordset rs = own.Execute(QStringLiteral("select @@version"));
                // The version defaults to "7" and becomes "6" only when the @@version text
                // contains " 6.".
                sVer = QStringLiteral("7");
                if (rs.State() != 0) {
                    if (!rs.EOF_() && rs.Fields().Item(0).Value().toString().contains(QStringLiteral(" 6.")))
                        sVer = QStringLiteral("6");
                    rs.Close();
                }
                own.Close();
            } else {
                // On a failed open, the panes and grid get no names and the start parameter is not
                // opened.
                RURereza::ShowError(own.Errors());
                return;
            }
        }
    }
    for (ucEdit *pane : m_edit) {
        pane->uDB = sDB;
        pane->uServer = sServer;
        pane->SetVer(sVer);
    }
    m_grid->uDB = sDB;
    m_grid->uServer = sServer;
    m_grid->uProfile = sVer;
    SetCaption(sServer, sDB);
    if (RURereza::ColorScheme == QLatin1String("BLACK"))
        for (ucEdit *pane : m_edit)
            pane->ColorSchema(2);
    if (sStart.isEmpty())
        return;
    // The start parameter is handled like OpenText, except that it always goes into the first pane
    // without a busy check.
    if (Left(sStart, 8) == kDbSave) {
        sSaveCmd = sStart;
        m_tmr->start();
        return;
    }
    QString caption;
    fetchInto(sStart, caption);
    if (!caption.isEmpty())
        setTabCaption(caption);
    m_edit[0]->Text(RURereza::OpenObjectKind + RURereza::CatalogResult);
    RURereza::OpenObjectKind.clear();
}

void ucDBEdit::resizeEvent(QResizeEvent *)
{
    QWidget *host = qobject_cast<QWidget *>(toolwin::HostOf(this));
    if (host) {
        // The host is kept at least 7000 by 5000 twips; gWdt holds this widget's width in twips.
        if (forms::PixelsToTwips(host->width()) < 7000)
            host->resize(forms::TwipsToPixels(7000), host->height());
        if (forms::PixelsToTwips(host->height()) < 5000)
            host->resize(host->width(), forms::TwipsToPixels(5000));
    }
    gWdt = qint32(forms::PixelsToTwips(width()));
    // The tab strip lays its panes out itself.
    m_tab->setGeometry(0, 0, std::max(10, width() - forms::TwipsToPixels(20)), std::max(10, height() - forms::TwipsToPixels(20)));
}

