/*
 * A query pane that edits SQL in a text box, runs it on the pane's own connection and shows the
 * result in a table view fed by a RecordsetModel. A second view can be shown beside the first;
 * both use that model and one selection model. Keys typed into the SQL box go through sqlKeyDown
 * and keys typed into the grid go through eventFilter into paneKeyDown, dtGrid_KeyDown and
 * dtGrid_KeyPress. Some of these key commands are replayed after their event ends, through the 300
 * ms timer and m_tmrTag. The statement makers walk the grid's rows through grid helpers, using
 * InsText and SkipKeyPress as mode flags that each call sets and clears. bLock stops a run from
 * starting inside another run, kvLock guards the wizard calls, and lib() switches many paths to
 * the library build's rules.
 */
#include "workbench/grid/ucGrid.h"

#include "workbench/dialogs/frmChoose.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/KbdLayout.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/objedit/CaretWord.h"
#include "workbench/objedit/KeywordCase.h"
#include "workbench/dialogs/frmHist.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSearch.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ConnectionChooser.h"
#include "workbench/grid/GridActions.h"
#include "workbench/grid/GridCompare.h"
#include "workbench/grid/GridEvents.h"
#include "workbench/grid/GridKeys.h"
#include "workbench/grid/GridMakers.h"
#include "workbench/grid/GridPrint.h"
#include "workbench/grid/GridExport.h"
#include "platform/system/Shell.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/dialogs/frmSave.h"
#include "platform/system/Printer.h"
#include "workbench/objedit/EditKeys.h"
#include "workbench/objedit/EditAssist.h"
#include "workbench/objedit/EditOperations.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/grid/GridViewRows.h"
#include "workbench/grid/frmCompareDLG.h"
#include "workbench/grid/frmInsert.h"
#include "workbench/grid/frmUpdate.h"
#include "workbench/shell/PopupMenu.h"
#include "platform/system/Clipboard.h"
#include "workbench/grid/QueryPlan.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolTip>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <memory>

Q_LOGGING_CATEGORY(lcGrid, "talvo.grid")

using namespace vb;

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int CommandTimeout = 2300;

// A function-local static, so there is one clock for every pane; when it is empty, now() falls
// back to the system time.
std::function<QDateTime()> &clockSource()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Every time this file uses goes through here: the query timer's date and minute, the export file
// name, and the date typed by Alt+D. Tests can pin it with setClock.
QDateTime now()
{
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

// Layout sizes are written in twips and converted here; twips() converts back, for the pane height
// and for mouse positions.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double twips(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

// The hourglass for the length of a scope.
class WaitCursor {
public:
    // Qt's override cursors stack, so each construction needs exactly one restore. Code that
    // restores the cursor by hand inside such a scope (executeChanging, CompareGrids) sets it
    // again before the scope ends, so this destructor's restore stays balanced.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Every button is an auto-raised tool button; the pane places the ones in the button row itself in
// layoutPane.
QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

// A combo that never shows its own list: opening it runs the pane's panel instead.
class PanelCombo : public QComboBox {
public:
    // The combo's item list is only a caption. Clicking the arrow calls the given function, which
    // opens the pane's own column list or actions panel.
    PanelCombo(QWidget *parent, std::function<void()> open) : QComboBox(parent), m_open(std::move(open)) {}
    void showPopup() override { m_open(); }

private:
    std::function<void()> m_open;
};

// The row label: a text too long for a narrow pane ends in "…" rather than being cut, so a cut count such as
// "Rows: 15" for "Rows: 1500" never shows; the whole text stays the label's text.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // QLabel's own painting is replaced. The background is filled only when auto-fill is on, which
    // is how the yellow palette of an armed query timer shows. The text is elided to the width of
    // the contents rectangle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        if (autoFillBackground())
            painter.fillRect(rect(), palette().color(backgroundRole()));
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

} // namespace

// All child controls are made and connected before the constructor returns, so the public members
// can be called right after it.
ucGrid::ucGrid(QWidget *parent, grid::GridVariant variant, grid::LibraryHost *host)
    : QWidget(parent), m_variant(variant), m_host(host)
{
    buildControls();
}

// Oracle panes copy DataEnv::ConOra in SetDB, so they never close it here. Other panes close their
// connection only if SetDB or cmdDB_Click opened one (m_hasConn).
ucGrid::~ucGrid()
{
    // The children go after this body; focus moves while they do must not reach the panels.
    disconnect(m_focusWatch);
    // Panels hidden by the teardown say so; this pane is no longer there to hear it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // The pane's own connection ends with it; a borrowed Oracle connection stays open for its owner.
    if (m_hasConn && !m_borrowed && uProfile != QLatin1String("ORACLE"))
        GridConn.Close();
}

// The clock is shared by every pane, because clockSource holds a single static function; an empty
// function restores the system time.
void ucGrid::setClock(std::function<QDateTime()> clock)
{
    clockSource() = std::move(clock);
}

// The order matters: the model exists before both views, and the split view takes the main view's
// selection model, so marks and the current cell are shared. layoutPane runs last, once every
// control it places exists.
void ucGrid::buildControls()
{
    m_buttonRow = new QWidget(this);
    m_cmdgRun = makeButton(m_buttonRow, QStringLiteral("cmdgRun"), QStringLiteral("Run"), QStringLiteral("Execute query"));
    // The abort button belongs to the pane, not the button row, because RunQuery places it over
    // Run in pane coordinates and raises it above the row.
    m_cmdAbort = makeButton(this, QStringLiteral("cmdAbort"), QStringLiteral("..."), QStringLiteral("Execute query"));
    m_cmdAbort->hide();
    m_cmdDB = makeButton(m_buttonRow, QStringLiteral("cmdDB"), QStringLiteral("DB"), QString());
    m_cmdMore = makeButton(m_buttonRow, QStringLiteral("cmdMore"), QStringLiteral("More"), QStringLiteral("More Grid"));
    m_cmdFont = makeButton(m_buttonRow, QStringLiteral("cmdFont"), QStringLiteral("Font"), QStringLiteral("Switch font size"));
    m_cmdMax = makeButton(m_buttonRow, QStringLiteral("cmdMax"), QStringLiteral("Split"), QStringLiteral("Window splitter"));
    m_cmdFind = makeButton(m_buttonRow, QStringLiteral("cmdFind"), QStringLiteral("Find"),
                           QStringLiteral("Searching in Grid"));
    m_cmdUc = makeButton(m_buttonRow, QStringLiteral("cmdUc"), QStringLiteral("?"),
                         QStringLiteral("Help: Ctl-E execute  Ctl-R execute current string  ALT-R execute from current "
                                        "till empty string"));
    // Both combos open panels of their own instead of dropping a list; each panel disables its
    // combo until the panel closes.
    m_cmbActions = new PanelCombo(m_buttonRow, [this] { OpenActionsPanel(); });
    m_cmbActions->setObjectName(QStringLiteral("cmbActions"));
    m_cmbActions->addItem(QStringLiteral("Actions..."));
    m_cmbCol = new PanelCombo(m_buttonRow, [this] { OpenColumnList(); });
    m_cmbCol->setObjectName(QStringLiteral("cmbCol"));
    m_cmbCol->addItem(QStringLiteral("Switch columns..."));
    // Auto-fill is on so a palette change of the Window colour, such as the yellow set by
    // ArmQueryTimer, shows behind the count.
    m_lblRows = new ElidedLabel(m_buttonRow);
    m_lblRows->setObjectName(QStringLiteral("lblRows"));
    m_lblRows->setAutoFillBackground(true);

    m_model = new grid::RecordsetModel(this);
    m_dtGrid = new QTableView(this);
    m_dtGrid->setObjectName(QStringLiteral("dtGrid"));
    m_dtGrid->setModel(m_model);
    // Rows have a fixed height of the font height plus 4 pixels. The split view copies this value
    // so the rows of the two views line up.
    m_dtGrid->verticalHeader()->setDefaultSectionSize(m_dtGrid->fontMetrics().height() + 4);
    m_dtGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The filters on the grid and on its viewport feed keys and mouse events into eventFilter. The
    // header's viewport gets a filter too, so header presses reach dtGrid_MouseDown.
    m_dtGrid->installEventFilter(this);
    m_dtGrid->viewport()->installEventFilter(this);
    m_dtGrid->setMouseTracking(true);
    connect(m_dtGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ucGrid::dtGrid_HeadClick);
    m_dtGrid->horizontalHeader()->viewport()->installEventFilter(this);
    // For a label such as "Rows: 1500 …", section(' ', 0, 1) keeps "Rows: 1500", and the tip joins
    // it with the new current row number counted from 1.
    connect(m_dtGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (i.isValid())
            m_lblRows->setToolTip(grid::RowTip(i.row() + 1, m_lblRows->text().section(QLatin1Char(' '), 0, 1)));
    });
    m_dtSplit = new QTableView(this);
    m_dtSplit->setObjectName(QStringLiteral("dtSplit"));
    m_dtSplit->setModel(m_model);
    // With one selection model, marking rows or moving the current cell in either view shows in
    // both, and GridViewRows reads the same marks whichever view was used.
    m_dtSplit->setSelectionModel(m_dtGrid->selectionModel());
    m_dtSplit->verticalHeader()->setDefaultSectionSize(m_dtGrid->verticalHeader()->defaultSectionSize());
    m_dtSplit->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_dtSplit->installEventFilter(this);
    m_dtSplit->hide();

    // The editor is built for the command library or for the workbench to match the pane's
    // variant.
    m_txtSql = new ucEditor(
        m_variant == grid::GridVariant::Library ? ControlBuild::CommandLibrary : ControlBuild::Workbench, this);
    m_txtSql->setObjectName(QStringLiteral("txtSql"));
    m_lstCol = new ucListBox(this);
    m_lstCol->setObjectName(QStringLiteral("lstCol"));
    m_lstCol->hide();
    // The actions panel: the editor's panel with the grid's items.
    m_frame1 = new objedit::OperationsPanel(this, grid::GridPanelItems());
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_cmdCopy = makeButton(m_buttonRow, QStringLiteral("cmdCopy"), QStringLiteral("Copy"),
                           QStringLiteral("Copy value from cell"));
    // A list row's index is its action code: "Make Insert statement..." is row 3 and runs
    // RunAction(3), and the split switch is row 17. Row 2 is skipped both here and in RunAction.
    if (lib()) {
        // The library's build offers its actions as a plain list; a double click runs the line's index as the
        // action's code, so the separator line does nothing.
        m_lst = new QListWidget(this);
        m_lst->setObjectName(QStringLiteral("lst"));
        m_lst->addItems({QStringLiteral("History of queries"), QStringLiteral("Save current history..."),
                         QStringLiteral("================="), QStringLiteral("Make Insert statement..."),
                         QStringLiteral("Make Update statement..."), QStringLiteral("Tables & Views"),
                         QStringLiteral("Views"), QStringLiteral("Procedures"), QStringLiteral("Triggers"),
                         QStringLiteral("Print ( or Get ) Grid  data..."), QStringLiteral("Query Analyzer"),
                         QStringLiteral("KeyWords case   (Ctrl-Q)"), QStringLiteral("Export into Excel"),
                         QStringLiteral("Show saved RecordSets"), QStringLiteral("Create Queries from Grid"),
                         QStringLiteral("Make Select... from Text"), QStringLiteral("Compare Grid1 and Grid2"),
                         QStringLiteral("Split grid switch (F5)")});
        m_lst->hide();
        // The list is closed before the action runs, so the action's dialogs do not appear under
        // an open list and the Actions combo is enabled again.
        connect(m_lst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
            const int code = m_lst->row(item);
            closeActionsList();
            if (code != 2)
                RunAction(code);
        });
    }

    // This is the stop panel. ShowStopPanel centres it and enables Cancel only for walks that poll
    // walkStop.
    m_frame = new QGroupBox(QStringLiteral("[ Press button to stop ]"), this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->resize(px(3000), px(900));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), m_frame);
    m_cmdCancel->setGeometry(px(900), px(350), px(1200), px(400));
    m_frame->hide();

    // m_tmr stops itself first thing in tmr_Timer, so each start gives one call about 300 ms
    // later. m_tmr1 polls the armed query timer once a minute.
    m_tmr = new QTimer(this);
    m_tmr->setInterval(300);
    // A one-minute poll matches the HH:MM precision of the query timer; Tmr1_Timer compares only
    // the month, day, hour and minute.
    m_tmr1 = new QTimer(this);
    m_tmr1->setInterval(60000);

    connect(m_cmdgRun, &QToolButton::clicked, this, &ucGrid::cmdgRun_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &ucGrid::cmdCancel_Click);
    connect(m_cmdDB, &QToolButton::clicked, this, &ucGrid::cmdDB_Click);
    connect(m_cmdFont, &QToolButton::clicked, this, &ucGrid::cmdFont_Click);
    connect(m_cmdMax, &QToolButton::clicked, this, &ucGrid::cmdMax_Click);
    connect(m_cmdUc, &QToolButton::clicked, this, &ucGrid::cmdUc_Click);
    connect(m_cmdFind, &QToolButton::clicked, this, &ucGrid::cmdFind_Click);
    connect(m_cmdCopy, &QToolButton::clicked, this, &ucGrid::cmdCopy_Click);
    // The panel reports a zero-based index, which is shifted by one and mapped by grid::ActionCode
    // onto RunAction's codes.
    connect(m_frame1, &objedit::OperationsPanel::ItemChosen, this,
            [this](int index) { RunAction(grid::ActionCode(index + 1)); });
    connect(m_frame1, &objedit::OperationsPanel::Closed, this, [this] { m_cmbActions->setEnabled(true); });
    // SkipKeyPress is also read as a mode flag by cmdgSave_Click and MakeInserts. Those callers
    // set and clear it within one call, so this handler drops a key only after a key command left
    // it set.
    connect(m_txtSql, &ucEditor::KeyPress, this, [this](int &keyAscii) {
        // One key press after a key command is swallowed.
        if (SkipKeyPress) {
            SkipKeyPress = false;
            keyAscii = 0;
        }
    });
    // Esc in the column list is the pane's: the list would hide the window that holds it.
    if (QWidget *listSurface = m_lstCol->focusProxy())
        listSurface->installEventFilter(this);
    // The connection is kept so the destructor can cut it first, because qApp outlives the pane
    // and keeps sending focus changes while the children are destroyed.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    // The editor surface's filter lets eventFilter catch the release of F1 there.
    m_txtSql->Surface()->installEventFilter(this);
    // The More button shows the main window's popup menu at the cursor, and only when that window
    // and its menu exist.
    connect(m_cmdMore, &QToolButton::clicked, this, [this] {
        if (frmMDI *mdi = frmMDI::Instance(); mdi && mdi->PopupMenu())
            mdi->PopupMenu()->popup(QCursor::pos());
    });
    connect(m_tmr, &QTimer::timeout, this, &ucGrid::tmr_Timer);
    // A result read as it comes shows its first page at once; the rest is read a block at a time while the
    // program is idle, and the label says so until the count is known.
    m_readOn = new QTimer(this);
    m_readOn->setInterval(0);
    connect(m_readOn, &QTimer::timeout, this, &ucGrid::ReadOn_Timer);
    // m_fillElapsed is -1 while fillGrid loads, so rows inserted by setRecordset itself do not set
    // the label. Once RunQuery stores the time, each later block read by ReadOn_Timer updates the
    // count.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_fillElapsed >= 0)
            showRowCount();
    });
    connect(m_tmr1, &QTimer::timeout, this, &ucGrid::Tmr1_Timer);
    connect(m_lstCol, &ucListBox::DblClick, this, &ucGrid::lstCol_DblClick);
    connect(m_txtSql, &ucEditor::KeyDown, this, &ucGrid::sqlKeyDown);
    // Brackets and colons are stripped from the caret word, so "[dbo].[f]:" is sent as "dbo.f". A
    // single character is not sent. DoEvents lets the receivers of GetFunc paint before the key
    // handling goes on.
    connect(m_txtSql, &ucEditor::CtrlEnter, this, [this] {
        QString w = GetCaretWord(true);
        w.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(':'));
        if (w.size() > 1)
            emit GetFunc(w);
        forms::DoEvents();
    });
    // The layout runs once here; after that it runs again on each resize, on the split toggle and
    // on cmdMax_Click.
    layoutPane();
}

// ---- public members

bool ucGrid::isBusy() const
{
    // The busy test reads only the editor's line count and the text of its current line.
    return grid::IsBusyText(m_txtSql->ListCount(), m_txtSql->List(m_txtSql->ListIndex()));
}

// The editor's Oracle flag follows the profile; SetDB refreshes it each time the host hands over a
// connection.
void ucGrid::SetOraMode()
{
    m_txtSql->bOra = uProfile == QLatin1String("ORACLE");
}

// An open connection is closed first. If the new one fails, the pane is left with a closed
// connection and the caller decides what to show.
bool ucGrid::openConnection(const QString &connText)
{
    // Closing first keeps the connection string and timeout from being changed on a live
    // connection.
    if (GridConn.State() == ado::adStateOpen)
        GridConn.Close();
    GridConn.setConnectionString(connText);
    GridConn.setCommandTimeout(CommandTimeout);
    // Only a warning is logged here; cmdDB_Click shows the error, while SetDB just leaves the
    // connection closed.
    if (!GridConn.Open()) {
        qCWarning(lcGrid) << "connection not opened:" << GridConn.Errors();
        return false;
    }
    return true;
}

// For Oracle the pane uses the shared DataEnv::ConOra, which is why the destructor does not close
// it. Other profiles open their own connection from cnStr.
void ucGrid::SetDB(QString &cnStr)
{
    SetOraMode();
    const bool oracle = uProfile == QLatin1String("ORACLE");
    if (oracle) {
        GridConn = DataEnv::ConOra;
        m_hasConn = true;
        return;
    }
    // A pane that already has a connection ignores a connection string shorter than 11 characters.
    // It also keeps an open connection that still matches the server and database it shows.
    if (m_hasConn) {
        if (cnStr.size() < 11)
            return;
        // An open connection is kept while it is on the server and database the pane shows; once the host has
        // given the pane another database, the connection follows it.
        if (GridConn.State() == ado::adStateOpen && uServer == m_connServer && uDB == m_connDB)
            return;
    }
    // m_hasConn is set even when the open fails. m_connServer and m_connDB stay as they were, so
    // the next SetDB finds the connection closed and tries again.
    m_hasConn = true;
    if (openConnection(cnStr)) {
        m_connServer = uServer;
        m_connDB = uDB;
    }
}

// The word goes at the top of the box, followed by one blank line and then the old text.
void ucGrid::SetText(QString &wrd)
{
    m_txtSql->Text(wrd + CRLF + CRLF + m_txtSql->Text());
}

// Column states and the timer query are reset on every call. A parameter of QChar(1) only resets
// them. Otherwise the rewritten text replaces the box and m_tmrTag "0" makes tmr_Timer run the
// whole box about 300 ms later. With "Select 0" the box keeps its text and that text is run
// instead.
QString ucGrid::Start(QString &sParm)
{
    nCol = 0;
    TimerQuery.clear();
    ColumnsSaved.clear();
    ColumnsLast.clear();
    if (sParm == QString(QChar(1)))
        return QString();
    sParm = grid::StartRewrite(sParm);
    m_tmrTag = QStringLiteral("0");
    m_tmr->start();
    if (sParm != QLatin1String("Select 0"))
        m_txtSql->Text(sParm);
    return QString();
}

QString ucGrid::Text() const
{
    return m_txtSql->Text();
}

// The index is the host menu's position; it maps onto the pane's own methods, and positions 11 and
// above 15 do nothing. Position 15 sends the split toggle that dtGrid_KeyDown handles as code 116
// with shift 2.
void ucGrid::ofMenu(qint32 &indx)
{
    int key = 116, shift = 2;
    switch (indx) {
    case 0: OpenColumnList(); break;
    case 1: OpenActionsPanel(); break;
    case 2: ShowQueryHistory(); break;
    case 3:
        InsText.clear();
        MakeInserts();
        break;
    case 4: MakeUpdate(); break;
    case 5: PrintGridData(0); break;
    case 6: ExportToExcel(); break;
    case 7: FillTemplate(); break;
    case 8: MakeUnionSelect(); break;
    case 9: CompareGrids(); break;
    case 10: MakeTableText(QStringLiteral("DefnTbl.kvz")); break;
    case 12: cmdHist_Click(); break;
    case 13: cmdFont_Click(); break;
    case 14: cmdUc_Click(); break;
    case 15: dtGrid_KeyDown(key, shift); break;
    default: break;
    }
}

// ---- column list, actions panel, history

void ucGrid::OpenColumnList()
{
    // The empty Tag marks the list as the column filter; a header click sets "*" instead, and
    // lstCol_DblClick reads the Tag to tell the two uses apart.
    m_cmbCol->setEnabled(false);
    // The Tag is reset on each opening so that a jump list opened earlier by a header click does
    // not stay a jump list.
    m_lstCol->setProperty("Tag", QString());
    const QPoint at = m_cmbCol->mapTo(this, QPoint(0, 0));
    m_lstCol->setGeometry(at.x(), at.y() + px(320), px(2650), px(2900));
    m_lstCol->show();
    m_lstCol->raise();
    m_lstCol->setFocus();
}

// The grid's viewport is repainted so no trace of the list stays over the cells, and DoEvents lets
// that paint happen before the caller goes on.
void ucGrid::closeColumnList()
{
    m_lstCol->hide();
    m_cmbCol->setEnabled(true);
    m_dtGrid->viewport()->update();
    forms::DoEvents();
}

// The library's build opens its plain list at row 0. The workbench opens the operations panel, and
// a second opening while the panel shows does nothing.
void ucGrid::OpenActionsPanel()
{
    m_cmbActions->setEnabled(false);
    if (m_lst) {
        const QPoint at = m_cmbActions->mapTo(this, QPoint(0, 0));
        m_lst->setGeometry(at.x(), at.y() + px(320), px(2550), px(2810));
        m_lst->setCurrentRow(0);
        m_lst->show();
        m_lst->raise();
        m_lst->setFocus();
        return;
    }
    if (m_frame1->isVisible())
        return;
    const QPoint at = m_cmbActions->mapTo(this, QPoint(0, 0));
    m_frame1->setGeometry(at.x(), at.y() + px(380), px(7900), px(3800));
    m_frame1->show();
    m_frame1->raise();
    m_frame1->setFocus();
}

// Hiding the panel and enabling the combo undo what OpenActionsPanel did.
void ucGrid::closeActionsPanel()
{
    m_frame1->hide();
    m_cmbActions->setEnabled(true);
    forms::DoEvents();
}

// Called only when m_lst exists, that is in the library's build.
void ucGrid::closeActionsList()
{
    m_lst->hide();
    m_cmbActions->setEnabled(true);
}

// Each open panel closes once the focus is on a widget that is neither the panel nor inside it. A
// null focus, such as when another application takes it, closes them too.
void ucGrid::focusMoved(QWidget *now)
{
    if (m_lst && m_lst->isVisible() && !(now && (now == m_lst || m_lst->isAncestorOf(now))))
        closeActionsList();
    // A panel that no longer holds the focus closes.
    if (m_lstCol->isVisible() && !(now && (now == m_lstCol || m_lstCol->isAncestorOf(now))))
        closeColumnList();
    if (m_frame1->isVisible() && !(now && (now == m_frame1 || m_frame1->isAncestorOf(now))))
        closeActionsPanel();
}

// A click on the pane's bare area closes any open panel before the normal handling.
void ucGrid::mousePressEvent(QMouseEvent *event)
{
    if (m_frame1->isVisible())
        closeActionsPanel();
    if (m_lstCol->isVisible())
        closeColumnList();
    if (m_lst && m_lst->isVisible())
        closeActionsList();
    QWidget::mousePressEvent(event);
}

// SkipKeyPress set by RunAction(1) means "save the history", and it is consumed at once so a later
// key press is not swallowed. A selection of 3 or more characters is saved instead of the whole
// box.
void ucGrid::cmdgSave_Click()
{
    const bool fromHistory = SkipKeyPress;
    SkipKeyPress = false;
    QString text = m_txtSql->Text();
    // Shorter selections are ignored, so a stray one- or two-character selection still saves the
    // whole text.
    if (m_txtSql->SelText().size() >= 3)
        text = m_txtSql->SelText();
    if (fromHistory)
        text = sHist;
    if (text.size() < 2) {
        modal::MsgBox(QStringLiteral("There is no text to save."));
        m_txtSql->setFocus();
        return;
    }
    modal::FileDialogRequest req;
    req.save = true;
    // The filter uses the "description|pattern" pairs that modal::SaveFile takes.
    req.filter = QStringLiteral("All Files (*.*)|*.*|SQL Files (*.sql)|*.sql");
    // The last file name is offered again; with none yet, or one shorter than 2 characters, the
    // pattern "*.sql" is offered instead.
    req.fileName = fromHistory ? QStringLiteral("History.sql") : m_saveName.size() < 2 ? QStringLiteral("*.sql") : m_saveName;
    req.initialDir = m_saveDir.size() < 2 ? ProgramFolder::file(QStringLiteral("Queries")) : m_saveDir;
    const QString path = modal::SaveFile(req);
    // A path that still holds '*' means the pattern was accepted as typed, so nothing is written.
    if (!path.isEmpty() && !path.contains(QLatin1Char('*'))) {
        if (QFileInfo::exists(path)
            && modal::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" exists.\r\nDo you want to overwrite it ?"),
                             modal::vbOKCancel) != modal::vbOK) {
            m_txtSql->setFocus();
            return;
        }
        // The folder and name are stored before the write, so even a failed save is offered again
        // next time.
        m_saveDir = QFileInfo(path).absolutePath();
        m_saveName = QFileInfo(path).fileName();
        // Replaced whole: a failed write keeps the old file and says why.
        QString error;
        if (!textfiles::PutFileText(path, text, &error))
            modal::MsgBox(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error, modal::vbExclamation);
    }
    m_txtSql->setFocus();
}

// Codes come from the library's list rows, from grid::ActionCode for the panel, and from
// dtGrid_KeyDown. Code 2 is the separator line; codes without a case are only logged.
void ucGrid::RunAction(int code)
{
    if (code == 2)
        return;
    // The panel is closed before any dialog the action opens. This also runs in the library's
    // build, where it only hides the unused panel and enables the combo.
    closeActionsPanel();
    // Code 1 saves the query history: SkipKeyPress tells cmdgSave_Click to write sHist instead of
    // the box.
    if (code == 1) {
        SkipKeyPress = true;
        cmdgSave_Click();
        return;
    }
    int key = 0, shift = 0;
    switch (code) {
    case 0: ShowQueryHistory(); break;
    case 3:
        InsText.clear();
        MakeInserts();
        break;
    case 4: MakeUpdate(); break;
    // These codes replay Alt with 'T', 'B' or 'P', which are 84, 66 and 80 in sqlKeyDown: the
    // tables dialog, the list of views and the list of procedures.
    case 5: case 6: case 7:
        key = code == 5 ? 'T' : code == 6 ? 'B' : 'P';
        shift = 4;
        sqlKeyDown(key, shift);
        break;
    case 8: RunQuery(objedit::TriggerListQuery(), false); break;
    case 10: {
        QString text = m_txtSql->SelText();
        if (text.size() < 4)
            text = m_txtSql->Text();
        // The analyzer gets the database first, then the selection of 4 or more characters or else
        // the whole box. The library's build also passes the profile's "Analyzer" item.
        RURereza::RunAnalyzer(QStringLiteral("USE ") + uDB + CRLF + QStringLiteral("GO") + CRLF + QStringLiteral("/*") + CRLF + text,
                              uServer, uDB, lib() && m_host ? m_host->ProfileItem(QStringLiteral("Analyzer")) : QString());
        break;
    }
    case 9: PrintGridData(0); break;
    case 11: SetKeywordCase(); break;
    case 12: ExportToExcel(); break;
    case 13: ShowRecordsetHistory(); break;
    case 14: FillTemplate(); break;
    case 15: MakeUnionSelect(); break;
    case 16: CompareGrids(); break;
    case 18: MakeTableText(QStringLiteral("ExcelReport.kvz")); break;
    case 20: MakeTableText(QStringLiteral("DefnTbl.kvz")); break;
    case 24: MakeTableText(QStringLiteral("Dfs")); break;
    case 17:
        key = 116;
        shift = 2;
        dtGrid_KeyDown(key, shift);
        break;
    // A blank, non-numeric or negative answer keeps the old MaxRecordsValue; zero is accepted.
    case 19: {
        const QString answer =
            modal::InputBox(QStringLiteral("Input MaxRecords value"), QStringLiteral("MaxRecords"), QString::number(MaxRecordsValue));
        bool ok = false;
        const qint32 value = answer.trimmed().toInt(&ok);
        if (ok && value >= 0)
            MaxRecordsValue = value;
        break;
    }
    case 21: SetQueryTimer(); break;
    case 22: ColumnsState(0); break;
    case 23: ColumnsState(1); break;
    case 25: paneKeyDown(122); break;
    case 26: paneKeyDown(123); break;
    case 27: cmdUc_Click(); break;
    default:
        qCInfo(lcGrid) << "action" << code << "is not offered by this pane";
        break;
    }
    m_txtSql->setFocus();
}

// Mode 0 saves the hidden columns as the saved state and says so, mode 1 hides the saved ones
// again, and mode 2 records them silently as the last state. A result of fewer than 3 columns is
// left alone.
void ucGrid::ColumnsState(int mode)
{
    const int count = m_model->columnCount();
    if (count < 3)
        return;
    // Restoring only hides columns; columns hidden since then stay hidden. When nothing was saved,
    // the last state recorded by lstCol_DblClick is used and becomes the saved one.
    if (mode == 1) {
        if (ColumnsSaved.isEmpty() && ColumnsLast.isEmpty()) {
            modal::MsgBox(QStringLiteral("Columns state is empty."));
            return;
        }
        if (ColumnsSaved.isEmpty())
            ColumnsSaved = ColumnsLast;
        // Entries beyond the current result's column count are skipped, so a state saved on a
        // wider result can be applied to a narrower one.
        for (int c : grid::ColumnStateColumns(ColumnsSaved))
            if (c < count)
                m_dtGrid->setColumnHidden(c, true);
        // nCol 1 marks the grid as filtered, the same mark that lstCol_DblClick sets.
        nCol = 1;
        m_dtGrid->viewport()->update();
        return;
    }
    // Column 0 is never recorded, so it is never hidden by a restore.
    QList<int> hidden;
    for (int c = 1; c < count; ++c)
        if (m_dtGrid->isColumnHidden(c))
            hidden << c;
    const QString state = grid::ColumnStateText(hidden);
    if (mode == 2) {
        ColumnsLast = state;
        return;
    }
    ColumnsSaved = state;
    if (!state.isEmpty())
        modal::MsgBox(QStringLiteral("Columns state saved."));
}

// Any armed timer is disarmed first, and the label loses its yellow. Choosing the item again with
// no selection therefore only switches the timer off.
void ucGrid::SetQueryTimer()
{
    m_tmr1->stop();
    m_tmr1Tag.clear();
    TimerQuery.clear();
    m_lblRows->setPalette(QPalette());
    const QString q = m_txtSql->SelText();
    if (q.size() < 2) {
        modal::MsgBox(QStringLiteral("Select text of query and then Dbl_CLick the item."));
        return;
    }
    TimerQuery = q;
    const QString answer = modal::InputBox(QStringLiteral("Input time to execute Query (HH:MM) :"),
                                           QStringLiteral("Switch query timer"), QStringLiteral("HH:MM"));
    // A tag comes back empty when the answer cannot be read as a time, and the timer then stays
    // off. The date is today's, taken from now().
    const QString tag = grid::QueryTimerTag(answer, now().date());
    if (tag.isEmpty())
        return;
    modal::MsgBox(QStringLiteral("Timer enabled. To switch the timer OFF Dbl_CLick this item again."), modal::vbInformation);
    ArmQueryTimer(tag, q);
}

// In the workbench, whole selected columns are copied through PrintGridData(90). Otherwise the
// current cell is copied, with a null cell taken as empty text before CopyCellText formats it.
void ucGrid::cmdCopy_Click()
{
    const QModelIndex current = m_dtGrid->currentIndex();
    if (!lib() && !m_dtGrid->selectionModel()->selectedColumns().isEmpty()) {
        PrintGridData(90);
    } else if (current.isValid()) {
        const QVariant v = m_model->Value(current.row(), current.column());
        textutils::CopyToClipboard(grid::CopyCellText(v.isNull() ? QString() : ado::ValueText(v)));
    }
    m_txtSql->setFocus();
}

// The dialog is scoped so that it is closed before the chosen query runs.
void ucGrid::ShowQueryHistory()
{
    QString text;
    {
        frmHist form(this);
        const int index = int(form.Display(sHist, QStringLiteral("SQL")));
        // The entry is read from the dialog's list before the dialog goes.
        QStringList lines;
        // Lines are collected only when an entry was chosen (index 1 or more), using the list's
        // one-based numbering.
        for (int i = 1; index >= 1 && i <= form.ucList->ListCount(); ++i)
            lines << form.ucList->List(i);
        text = grid::HistoryEntryAt(lines, index);
    }
    // Anything shorter than 2 characters, an empty or cancelled choice included, does nothing.
    if (text.size() < 2)
        return;
    // A query run from the history is not added to it again (bHist is false). It also ends up on
    // the clipboard.
    RunQuery(text, false);
    textutils::CopyToClipboard(text);
}

// A one-line selection of 3 to 49 characters is sent as a help word. Otherwise the workbench shows
// a menu: answer "1" opens the guide file for the profile, and any other answer is stored as a
// deferred key tag for tmr_Timer.
void ucGrid::cmdUc_Click()
{
    const QString sel = m_txtSql->SelText();
    if (sel.size() >= 3 && sel.size() <= 49 && !sel.contains(CRLF)) {
        QString wrd = sel;
        emit ExecHelp(wrd);
        return;
    }
    if (lib()) {
        // The library's build shows its guide without the hot-key menu.
        const QString guide = ProgramFolder::file(uProfile == QLatin1String("ORACLE") ? QStringLiteral("VirmontOra.txt")
                                                                                      : QStringLiteral("Virmont.txt"));
        // The library shows the guide through its host and only when a host is set; the file must
        // exist and be non-empty.
        if (!QFileInfo(guide).isFile()) {
            modal::MsgBox(guide + QStringLiteral(" doesn't exists."));
        } else if (QString text = textfiles::GetFileText(guide); !text.isEmpty() && m_host) {
            QString word = QStringLiteral("::");
            m_host->MasterDetail(text, 3, word, uProfile == QLatin1String("ORACLE"));
        }
        m_txtSql->setFocus();
        return;
    }
    const QString answer = RURereza::ShowPopupMenu(RURereza::GetScript(15), false);
    if (answer.isEmpty())
        return;
    // Menu answers other than "1" are tags that grid::DeferredKey turns back into a key for
    // sqlKeyDown once the timer fires.
    if (answer != QLatin1String("1")) {
        m_tmrTag = answer;
        m_tmr->start();
        return;
    }
    const QString guide = ProgramFolder::file(uProfile == QLatin1String("ORACLE") ? QStringLiteral("VirmontOra.txt")
                                                                                  : QStringLiteral("Virmont.txt"));
    if (!QFileInfo::exists(guide)) {
        modal::MsgBox(guide + QStringLiteral(" doesn't exists."));
    } else if (QString text = textfiles::GetFileText(guide); !text.isEmpty()) {
        frmMsDet form(this);
        QString word = QStringLiteral("::");
        form.Display(text, 3, word, &GridConn);
    }
    m_txtSql->setFocus();
}

void ucGrid::cmdHist_Click()
{
    // kvLock stops a second wizard from starting while DoEvents inside the first one processes
    // another click.
    if (kvLock)
        return;
    kvLock = true;
    // The flag goes and the connection comes back on every way out, a failing wizard included.
    struct Clear {
        // A reference to kvLock, so the destructor clears the member itself whichever way the
        // function ends.
        bool &flag;
        ~Clear() { flag = false; }
    } clear{kvLock};
    const QString list = ProgramFolder::path()
                         + (uProfile == QLatin1String("ORACLE") ? QStringLiteral("/Wizards/ExplorerOra.txt")
                                                                : QStringLiteral("/Wizards/Explorer.txt"));
    // Parameters are separated by QChar(2); the three separators after the database leave three
    // fields empty.
    const QChar sep(2);
    grid::EnsureLangObject();
    grid::LangCommand(QStringLiteral("PutParams:") + list + sep + uServer + sep + uDB + sep + sep + sep);
    {
        // The loan lasts only for the RUN command, and the connection comes back when the block
        // ends.
        RURereza::ConnectionLoan loan(GridConn);
        grid::LangCommand(QStringLiteral("RUN:Runner.kvz"));
    }
    m_txtSql->setFocus();
}

// Counts the visible views: 2 while the split view shows.
int ucGrid::Splits() const
{
    return m_dtSplit->isHidden() ? 1 : 2;
}

// keyCode is set to 0 for every key handled here, and eventFilter then swallows the event.
// Unhandled keys return with the code unchanged, so the view handles them itself.
void ucGrid::dtGrid_KeyDown(int &keyCode, int &shift)
{
    const QModelIndex current = m_dtGrid->currentIndex();
    QItemSelectionModel *marks = m_dtGrid->selectionModel();
    // The library's build knows Enter, F5 and F2 with Ctrl or Alt only.
    if (lib() && keyCode != 13 && keyCode != 116 && !(keyCode == 113 && (shift == 2 || shift == 4)))
        return;
    // Shift uses the bits 1, 2 and 4 that eventFilter builds from Shift, Ctrl and Alt; a case
    // testing shift == 2 needs Ctrl alone.
    switch (keyCode) {
    case 13:
        // Enter only lets go of the marked rows; no record is touched.
        marks->clearSelection();
        break;
    // Ctrl+G sends the text of a single selected cell, or else of the current cell, trimmed. Text
    // shorter than 2 characters is not sent.
    case 71:
        if (shift == 2) {
            QString text = m_dtGrid->selectionModel()->selectedIndexes().size() == 1
                               ? m_model->data(marks->selectedIndexes().first()).toString().trimmed()
                               : QString();
            if (text.size() < 2 && current.isValid())
                text = m_model->data(current).toString().trimmed();
            if (text.size() >= 2)
                emit GetFunc(text);
        }
        break;
    // Only the split view's visibility changes; layoutPane then divides the width between the two
    // views.
    case 116:
        m_dtSplit->setVisible(m_dtSplit->isHidden());
        layoutPane();
        break;
    case 119: sqlKeyDown(keyCode, shift); break;
    case 112: cmdUc_Click(); break;
    case 115: RunAction(9); break;
    case 114: PrintGridData(100); break;
    case 70:
        if (shift == 2)
            cmdFind_Click();
        break;
    case 118: cmdFind_Click(); break;
    // Ctrl+F2 marks the current row and points MarkCursor past the last mark, so the next Alt+F2
    // goes to the last entry of MarkedRows.
    case 113:
        if (shift == 2) {
            if (current.isValid()) {
                marks->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                MarkCursor = qint32(grid::GridViewRows(m_dtGrid, m_model).MarkedRows().size());
            }
        } else if (shift == 4) {
            // Alt+F2 walks backwards through the marks and wraps. With 3 marked rows and
            // MarkCursor 0, the cursor becomes 3, then min(3,3)-1 = 2, the third entry; the next
            // presses give 1 and 0, and then 3-1 = 2 again.
            const QList<qint64> marked = grid::GridViewRows(m_dtGrid, m_model).MarkedRows();
            const int n = int(marked.size());
            if (n == 0)
                break;
            if (MarkCursor < 1)
                MarkCursor = n;
            // The current index moves with NoUpdate, so the marks stay as they are.
            MarkCursor = std::min(MarkCursor, n) - 1;
            marks->setCurrentIndex(m_model->index(int(marked.at(MarkCursor)), std::max(0, current.column())),
                                   QItemSelectionModel::NoUpdate);
        }
        break;
    default:
        return;
    }
    // Only handled keys reach this line; the default case returned earlier.
    keyCode = 0;
}

// The library's build handles no typed characters here. In the workbench, '-' (45) hides the
// current column and '=' (61) shows the columns on either side of it. A digit, or any code from 65
// up, opens the search with that character as its start.
void ucGrid::dtGrid_KeyPress(int &keyAscii)
{
    if (lib())
        return;
    const int c = m_dtGrid->currentIndex().column();
    // Hiding is allowed for column 0 as well, and only the main view's column is hidden; the split
    // view keeps it.
    if (keyAscii == 45) {
        if (c >= 0)
            m_dtGrid->setColumnHidden(c, true);
    } else if (keyAscii == 61) {
        // The neighbours are shown only when they exist, so '=' in the first or last column shows
        // just one side.
        if (c > 0)
            m_dtGrid->setColumnHidden(c - 1, false);
        if (c + 1 < m_model->columnCount())
            m_dtGrid->setColumnHidden(c + 1, false);
    } else if ((keyAscii >= 48 && keyAscii <= 57) || keyAscii >= 65) {
        // The key is consumed before the search opens, so the character is not typed into the
        // grid.
        const QString start = QString(QChar(char16_t(keyAscii)));
        keyAscii = 0;
        FindInPane(start);
        return;
    } else {
        // Other characters keep their code, and eventFilter lets the view handle them.
        return;
    }
    // Reached only after '-' or '='; the value 0 tells eventFilter to swallow the key.
    keyAscii = 0;
}

// A null value and an invalid current cell leave the column as it is.
void ucGrid::dtGrid_DblClick()
{
    const QModelIndex current = m_dtGrid->currentIndex();
    if (!current.isValid())
        return;
    const QVariant v = m_model->Value(current.row(), current.column());
    if (v.isNull())
        return;
    const QString s = ado::ValueText(v);
    // The width is measured with two spaces of padding on each side and with the pane's font, not
    // the grid's.
    const int w = QFontMetrics(font()).horizontalAdvance(QStringLiteral("  ") + s + QStringLiteral("  "));
    const int column = current.column();
    if (lib()) {
        // The library's build fits the column to the value, whatever its length.
        m_dtGrid->setColumnWidth(column, w);
        return;
    }
    // The workbench ignores values of 3 characters or fewer. grid::FitColumnWidth weighs the
    // measured width against the grid's point size, the current width and the pane width, and the
    // column changes only when its result differs.
    if (s.size() <= 3)
        return;
    const int now = m_dtGrid->columnWidth(column);
    const int fitted = grid::FitColumnWidth(w, m_dtGrid->font().pointSizeF(), now, width());
    if (fitted != now)
        m_dtGrid->setColumnWidth(column, fitted);
}

// A Ctrl+left press on the header, seen by dtGrid_MouseDown through the header viewport filter,
// sets bCtrl. In the workbench the click that follows uses up bCtrl and opens nothing.
void ucGrid::dtGrid_HeadClick(int column)
{
    // In the workbench, an already open list also blocks a second opening from the header.
    if (bCtrl && !lib()) {
        bCtrl = false;
        return;
    }
    forms::DoEvents();
    if (m_lstCol->isVisible() && !lib())
        return;
    // "*" turns the list into a jump list, opened under the clicked header. In the workbench the
    // list starts at line column + 2, and lstCol_DblClick subtracts the same 2.
    m_lstCol->setProperty("Tag", QStringLiteral("*"));
    const int left = m_dtGrid->x() + m_dtGrid->verticalHeader()->width() + m_dtGrid->columnViewportPosition(column);
    m_lstCol->setGeometry(std::max(0, left), m_dtGrid->y() + m_dtGrid->horizontalHeader()->height(), px(2650), px(2900));
    m_lstCol->show();
    m_lstCol->raise();
    if (!lib())
        m_lstCol->SetStrPos(column + 2);
    m_lstCol->setFocus();
}

// bCtrl is recomputed on every press, so a plain click clears it again. A middle press without
// modifiers sets the drag anchor, and a middle press with any modifier starts a zoom from the
// press height.
void ucGrid::dtGrid_MouseDown(int button, int shift, double x, double y)
{
    if (lib())
        return;
    bCtrl = button == forms::vbLeftButton && shift == 2;
    // Positions are in twips, as eventFilter converts them. ZoomStartY stays 0 for a drag, and
    // dtGrid_MouseMove treats 1 or more as a zoom in progress.
    if (button == forms::vbMiddleButton) {
        if (shift == 0) {
            DragAnchorX = x;
            DragAnchorY = y;
        } else {
            ZoomStartY = qint32(std::lround(y));
        }
    }
}

// Without the middle button, or in the library's build, only the tooltip is handled. A TipAnchorY
// of 0 means no anchor is set yet, so the current cell's text becomes the tip and the position is
// stored. Moving more than 1000 twips across or 300 down from there clears the tip.
void ucGrid::dtGrid_MouseMove(int button, int, double x, double y)
{
    if (button != forms::vbMiddleButton || lib()) {
        if (TipAnchorY == 0) {
            const QModelIndex current = m_dtGrid->currentIndex();
            m_dtGrid->setToolTip(current.isValid() ? m_model->data(current).toString() : QString());
            TipAnchorX = x;
            TipAnchorY = y;
        } else if (std::fabs(x - TipAnchorX) > 1000 || std::fabs(y - TipAnchorY) > 300) {
            m_dtGrid->setToolTip(QString());
        }
        return;
    }
    // During a zoom the moves are ignored; the font changes once, on release.
    if (ZoomStartY >= 1)
        return;
    const QModelIndex current = m_dtGrid->currentIndex();
    // Each step is measured from the last anchor, which is reset after every step, so a long drag
    // moves one row or one scroll step at a time.
    switch (grid::MiddleDragStep(DragAnchorX, DragAnchorY, x, y)) {
    case grid::DragStep::None: return;
    case grid::DragStep::NextRow:
    case grid::DragStep::PreviousRow: {
        // The target row is one below or one above the current row (row 0 when there is none). A
        // row outside the model leaves the current cell alone.
        const int row = std::max(0, current.row()) + (grid::MiddleDragStep(DragAnchorX, DragAnchorY, x, y) ==
                                                                   grid::DragStep::NextRow ? 1 : -1);
        if (row >= 0 && row < m_model->rowCount())
            m_dtGrid->setCurrentIndex(m_model->index(row, std::max(0, current.column())));
        break;
    }
    case grid::DragStep::Right:
    case grid::DragStep::Left: {
        // The horizontal scroll moves one step toward the side the pointer moved to.
        QScrollBar *bar = m_dtGrid->horizontalScrollBar();
        bar->setValue(bar->value() + (x >= DragAnchorX ? 1 : -1));
        break;
    }
    }
    DragAnchorX = x;
    DragAnchorY = y;
}

// Only a release that ends a zoom does anything. The font size comes from grid::ZoomFontSize using
// the vertical distance in twips, and the font is set only when the size changes.
void ucGrid::dtGrid_MouseUp(int, int, double, double y)
{
    if (lib())
        return;
    if (ZoomStartY <= 0)
        return;
    const double d = y - ZoomStartY;
    // The zoom is cleared before the font changes, so the next move is handled as a normal one.
    ZoomStartY = 0;
    QFont f = m_dtGrid->font();
    const int size = grid::ZoomFontSize(qRound(f.pointSizeF()), d);
    if (size != qRound(f.pointSizeF())) {
        f.setPointSize(size);
        m_dtGrid->setFont(f);
    }
}

// ---- statement makers

qint64 ucGrid::currentRow() const
{
    // Gives the current row. Without a current cell it gives 0, or -1 when the model has no rows.
    const QModelIndex current = m_dtGrid->currentIndex();
    if (current.isValid())
        return current.row();
    return m_model->rowCount() > 0 ? 0 : -1;
}

void ucGrid::moveToRow(qint64 row)
{
    // Rows outside the model, including the -1 that walks give when nothing was found, leave the
    // cursor where it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int column = std::max(0, m_dtGrid->currentIndex().column());
    // NoUpdate moves the current cell without touching the marks.
    m_dtGrid->selectionModel()->setCurrentIndex(m_model->index(int(row), column), QItemSelectionModel::NoUpdate);
}

// Returns true, meaning "probe failed", when the pane has no connection, or when converting this
// two-digit-year dotted date gives any server error. The walks pass it to grid::LiteralContext as
// the probe.
bool ucGrid::dateProbeFails()
{
    if (!m_hasConn)
        return true;
    GridConn.Execute(QStringLiteral("select convert(datetime,'25.08.02')"));
    return !GridConn.Errors().isEmpty();
}

// The timer sits in a shared_ptr, so each copy of the returned function polls the same timer and
// the timer lives as long as the function. Callers clear bCancel before they start.
std::function<bool()> ucGrid::walkStop()
{
    // Pending events (the stop panel's Cancel among them) run at most every 50 ms; the flag is read every row.
    auto sinceYield = std::make_shared<QElapsedTimer>();
    sinceYield->start();
    return [this, sinceYield] {
        if (sinceYield->elapsed() >= 50) {
            forms::DoEvents();
            sinceYield->restart();
        }
        return bCancel != 0;
    };
}

// The mode is picked from the state the callers leave. SkipKeyPress means the UPDATE walk for
// MakeUpdate. A single character from 5 to 8 is a quiet walk for of_Ins. An empty or one-character
// request opens the insert dialog. Two or more characters are a search request from FindInPane.
void ucGrid::MakeInserts()
{
    // InsText is read and cleared before the walk, so each call consumes its request, and the
    // result can be placed there again below.
    bCancel = 0;
    const QString request = InsText;
    InsText.clear();
    grid::GridViewRows rows(m_dtGrid, m_model);
    const QList<qint64> marked = rows.MarkedRows();
    grid::WalkOptions o;
    o.oracle = uProfile == QLatin1String("ORACLE");
    o.recordSource = m_lastSource;
    o.history = sHist;
    // QChar() stands for an empty request, so the range test below cannot match it.
    const QChar first = request.isEmpty() ? QChar() : request.front();
    if (SkipKeyPress) {
        o.mode = grid::WalkMode::Update;
    } else if (request.size() == 1 && first.unicode() >= 5 && first.unicode() <= 8) {
        // Quiet walks take rows, not the editor. Character 6 sets firstColumn, 7 gives valuesOnly
        // 1 and 8 gives valuesOnly 2; of_Ins mode 2 in the workbench gives character 7, so
        // firstColumn 0 and valuesOnly 1.
        o.quiet = true;
        o.walk = 1;
        o.firstColumn = first.unicode() == 6 ? 1 : 0;
        o.valuesOnly = first.unicode() == 7 ? 1 : first.unicode() == 8 ? 2 : 0;
    } else if (request.size() < 2) {
        // DateState is reset only for the dialog path, so the other paths keep the date style a
        // previous walk's probe settled on.
        DateState = 0;
        frmInsert form(this);
        if (form.Display() != 1)
            return;
        o.walk = form.chkRows->isChecked() ? 1 : 0;
        o.firstColumn = form.chkCols->isChecked() ? 1 : 0;
        o.commented = form.chkLand->isChecked();
    } else {
        // The search text keeps its leading digit (the kind chosen in FindInPane); RowWalk reads
        // it from o.search.
        o.mode = grid::WalkMode::Search;
        o.search = request;
        forms::DoEvents();
    }
    // The library's INSERT maker and search have their own rules; its UPDATE maker is the workbench's.
    o.library = lib() && o.mode != grid::WalkMode::Update;
    // The stop panel's Cancel is enabled, and walkStop below polls it between rows.
    ShowStopPanel(true);
    grid::LiteralContext literals;
    literals.oracle = o.oracle;
    literals.anyProfile = lib();
    literals.dateState = &DateState;
    // The probe runs on the pane's connection when a date literal needs it; DateState is shared by
    // pointer, so the outcome lasts across walks.
    literals.probe = [this] { return dateProbeFails(); };
    grid::RowWalk walk(rows, literals);
    walk.stopRequested = walkStop();
    const int column = std::max(0, m_dtGrid->currentIndex().column());
    // The walk starts at the current row and column (row 0 when there is none) and gets the marked
    // rows as well.
    const grid::WalkResult result = walk.Run(o, currentRow(), column, marked);
    m_frame->hide();
    // The grid moves to the row the walk ended on; -1 leaves it where it was.
    moveToRow(result.row);
    // The output goes by mode. UPDATE text goes to UpdList for MakeUpdate. A search or quiet walk
    // returns through InsText. A dialog walk over one row (walk 0) is appended to the box with the
    // caret at its end. A walk over rows goes to the clipboard.
    if (o.mode == grid::WalkMode::Update) {
        UpdList = result.text;
    } else if (o.mode == grid::WalkMode::Search || o.quiet) {
        InsText = result.text;
    } else if (o.walk == 0) {
        if (!result.text.isEmpty()) {
            const QString all = m_txtSql->Text() + result.text;
            m_txtSql->Text(all);
            m_txtSql->SelStart(qint32(std::max<qsizetype>(0, all.size() - 1)));
        }
    } else if (!result.text.isEmpty()) {
        textutils::CopyToClipboard(result.text, lib() ? QStringLiteral("Insert statements placed into ClipBoard.")
                                                      : QStringLiteral("INSERT statements placed into ClipBoard."));
    }
}

// In the workbench, modes 0 to 3 become the quiet codes 5 to 8. In the library's build, mode 0
// becomes 5 and any other mode becomes 6. The statements come back through InsText, which is
// cleared again after reading.
QString ucGrid::of_Ins(qint32 &mode)
{
    // The library's build knows two modes: 0 with the first column, any other without it.
    InsText = QChar(char16_t(lib() ? (mode > 0 ? 6 : 5) : mode + 5));
    MakeInserts();
    const QString result = InsText;
    InsText.clear();
    return result;
}

void ucGrid::MakeUpdate()
{
    // SkipKeyPress selects MakeInserts' UPDATE walk and is cleared right after, so no key press is
    // swallowed later.
    SkipKeyPress = true;
    UpdList.clear();
    InsText.clear();
    // DateState is reset so that the walk decides the date style again.
    DateState = 0;
    MakeInserts();
    SkipKeyPress = false;
    // A list of 3 characters or fewer means the walk found nothing to update.
    if (UpdList.size() <= 3)
        return;
    QString answer;
    {
        frmUpdate form(this);
        answer = form.Display(UpdList, sSave);
    }
    // A leading QChar(0) asks for per-row statements built from the rest of the answer.
    if (answer.startsWith(QChar(0))) {
        MakeUpdateRows(answer.mid(1));
        return;
    }
    // Without QChar(2) the dialog was closed without a statement. Otherwise the part before it is
    // kept in sSave and offered again next time, and the rest runs without entering the history.
    const qsizetype two = answer.indexOf(QChar(2));
    if (two < 0)
        return;
    sSave = answer.left(two);
    const QString statement = answer.mid(two + 1);
    if (!statement.isEmpty())
        RunQuery(statement, false);
}

void ucGrid::MakeUpdateRows(const QString &request)
{
    grid::GridViewRows rows(m_dtGrid, m_model);
    qint64 last = -1;
    // The statements are built for the marked rows, or from the current row. The row the builder
    // ended on is written into last, and the grid moves there.
    const QString text = grid::UpdateRowsText(rows, request, currentRow(), rows.MarkedRows(), &last,
                                              uProfile == QLatin1String("ORACLE"));
    moveToRow(last);
    if (text.size() > 8)
        textutils::CopyToClipboard(text, QStringLiteral("UPDATE statements placed into ClipBoard."));
}

namespace {
// One FieldDef per caption with the model's type and shape. Visibility comes only from the main
// view, so columns hidden in the split view count as visible.
QList<grid::FieldDef> fieldsOf(const QTableView *view, const grid::RecordsetModel *model)
{
    QList<grid::FieldDef> fields;
    const QStringList captions = model->Captions();
    for (int c = 0; c < captions.size(); ++c) {
        const grid::RecordsetModel::FieldShape shape = model->Shape(c);
        fields.append({captions.at(c), model->Type(c), shape.definedSize, shape.precision, shape.numericScale,
                       !view->isColumnHidden(c)});
    }
    return fields;
}
} // namespace

void ucGrid::MakeTableText(const QString &sName)
{
    const QList<grid::FieldDef> fields = fieldsOf(m_dtGrid, m_model);
    const grid::TypeNameOf typeName = [](int code) { return RURereza::GetFieldTypeName(code); };
    // These two names are built here into the clipboard, as a select list for "Dfs" and as a
    // create-table text for "DefnTbl.kvz". Any other name is a wizard script run from the Wizards
    // folder.
    if (sName == QLatin1String("DefnTbl.kvz") || sName == QLatin1String("Dfs")) {
        const QString text = grid::MakeTableText(sName == QLatin1String("Dfs") ? grid::TableTextKind::SelectList
                                                                               : grid::TableTextKind::CreateTable,
                                                 fields, typeName);
        if (!text.isEmpty())
            textutils::CopyToClipboard(text, grid::TableTextNote(text));
        return;
    }
    // The shortened source is stored back, so later makers and printing see the shortened form
    // too.
    m_lastSource = grid::ShortenedSource(m_lastSource);
    grid::EnsureLangObject();
    grid::LangCommand(QStringLiteral("PutParams:") + grid::WizardParams(uServer, uDB, uProfile, m_lastSource, fields, typeName));
    // The loan lasts to the end of the function, which covers the RUN command below.
    RURereza::ConnectionLoan loan(GridConn);
    grid::LangCommand(QStringLiteral("RUN:") + ProgramFolder::path() + QStringLiteral("/Wizards/") + sName);
}

// Mode 100 shows the current row in the detail form. Mode 90 copies the span of the selected
// columns. Other modes open the print dialog. Mode 0 also sets dateFlag to 0, every other dialog
// mode sets it to 1.
void ucGrid::PrintGridData(int mode)
{
    bCancel = 0;
    grid::GridViewRows rows(m_dtGrid, m_model);
    grid::LiteralContext literals;
    literals.oracle = uProfile == QLatin1String("ORACLE");
    literals.dateState = &DateState;
    literals.probe = [this] { return dateProbeFails(); };
    const QModelIndex current = m_dtGrid->currentIndex();
    const qint64 row = current.isValid() ? current.row() : 0;
    // The row is the current one, or row 0 when there is no current cell.
    if (mode == 100) {
        QString text = grid::OneRowText(rows, row, literals);
        frmMsDet form(this);
        QString key = QStringLiteral("+::+");
        form.Display(text, 3, key, &GridConn);
        return;
    }
    grid::PrintRequest request;
    bool landscape = false;
    bool visibleRows = false;
    if (mode == 90) {
        request.clip = true;
        request.selectedColumns = true;
        // The span runs from the lowest to the highest selected column, so unselected columns
        // between them are copied too.
        const QModelIndexList selected = m_dtGrid->selectionModel()->selectedColumns();
        for (const QModelIndex &i : selected) {
            request.firstColumn = request.firstColumn < 0 ? i.column() : std::min(request.firstColumn, i.column());
            request.lastColumn = std::max(request.lastColumn, i.column());
        }
    } else {
        bool oneRow = false;
        int result = -1;
        {
            frmPrint form(this);
            if (lib()) {
                // The library's dialog has no one-row output and saves to the clipboard only.
                form.chkOneRow->hide();
                form.chkClip->setText(QStringLiteral("Save into ClipBoard"));
            }
            // The dialog returns -1 when cancelled. Otherwise the tens show the visible-rows
            // choice and the units the visible-columns choice: 11 keeps both, 10 keeps the visible
            // rows with every column, and 1 keeps every row with the visible columns.
            result = form.Display(lib() ? 0 : mode);
            if (result == -1)
                return;
            oneRow = form.chkOneRow->isChecked();
            request.sum = form.chkSum->isChecked();
            request.inList = form.chkIn->isChecked();
            // A list output always goes to the clipboard, even when the clipboard box is not
            // ticked.
            request.clip = form.chkClip->isChecked() || request.inList;
            landscape = form.chkLand->isChecked();
        }
        if (oneRow) {
            textutils::CopyToClipboard(grid::OneRowText(rows, row, literals), QStringLiteral("Result placed into ClipBoard."));
            return;
        }
        visibleRows = result >= 10;
        request.visibleCols = result % 10 > 0;
        request.dateFlag = mode == 0 ? 0 : 1;
    }
    request.currentColumn = std::max(0, current.column());
    // Printing stops after row 500. Clipboard, list and sum outputs go up to row 500000.
    request.lastRow = request.clip || request.inList || request.sum ? 500000 : 500;
    // Visible rows run from the top row of the viewport to the row at its bottom edge. When the
    // data ends above that edge, rowAt gives -1 and the last row of the model is used.
    if (visibleRows) {
        const int first = std::max(0, m_dtGrid->rowAt(0));
        int last = m_dtGrid->rowAt(m_dtGrid->viewport()->height() - 1);
        if (last < 0)
            last = m_model->rowCount() - 1;
        request.firstRow = first;
        request.lastRow = std::min<qint64>(request.lastRow, last);
    }
    // The stop function is made before the panel shows, so its first 50 ms count from here.
    const std::function<bool()> stop = walkStop();
    ShowStopPanel(true);
    grid::PrintOutput out;
    {
        WaitCursor wait;
        out = grid::WalkGridData(rows, request, rows.MarkedRows(), literals, stop);
    }
    m_frame->hide();
    // Printing keeps the printer's font size and restores it afterwards. Each line is split into
    // pieces of 120 characters, or 160 in landscape, and each piece starts at x 400. A rule 10000
    // twips long is drawn under the line's last piece.
    if (!request.clip) {
        sys::Printer &printer = sys::DefaultPrinter();
        const double keptSize = printer.FontSize();
        printer.SetFontSize(9);
        printer.SetOrientation(landscape ? sys::Printer::Landscape : sys::Printer::Portrait);
        printer.SetDocumentName(QStringLiteral("Grid data"));
        const int width = landscape ? 160 : 120;
        auto printLine = [&](const QString &line) {
            for (const QString &piece : grid::PrintPieces(line, width)) {
                printer.CurrentX = 400;
                printer.Print(piece);
            }
            printer.Line(printer.CurrentX, printer.CurrentY, printer.CurrentX + 10000, printer.CurrentY);
        };
        // The header and its blank line are printed only when some row lines came back. EndDoc
        // runs either way.
        if (!out.rowLines.isEmpty()) {
            printLine(out.header);
            printer.Print(QString());
            for (const QString &line : out.rowLines) {
                printLine(line);
                printer.CurrentY += 50;
            }
        }
        // EndDoc can report the PDF file it wrote; that path is only logged.
        QString pdf, error;
        if (!printer.EndDoc(&pdf, &error))
            RURereza::ShowError(error);
        else if (!pdf.isEmpty())
            qCInfo(lcGrid) << "grid data printed to" << pdf;
        printer.SetFontSize(keptSize);
        return;
    }
    // A list with no rows found leaves the clipboard as it was.
    if (request.inList && !request.sum && out.rows == 0) {
        // Nothing to list: the clipboard keeps what it held.
        modal::MsgBox(QStringLiteral("Data not found."));
        return;
    }
    // With both list and sum, only the total goes to the clipboard, and its note shows the amount.
    if (request.inList && request.sum) {
        textutils::CopyToClipboard(out.total, QStringLiteral("Amount = ") + out.total);
        return;
    }
    if (out.clipText.isEmpty()) {
        modal::MsgBox(QStringLiteral("Data not found."));
        return;
    }
    if (lib()) {
        textutils::CopyToClipboard(out.clipText, QStringLiteral("Result placed into ClipBoard."));
        return;
    }
    // The workbench copies first and then either reports the list or offers the text for saving
    // under the last source's name.
    textutils::CopyToClipboard(out.clipText);
    if (request.inList) {
        modal::MsgBox(QStringLiteral("Result placed into ClipBoard."));
        return;
    }
    frmSave form(this);
    form.Display(out.clipText, m_lastSource);
}

// The export file is named from the time in the printer's PDF folder, which is created when
// missing. A stop by the user gives no message. A written file is opened with the shell's default
// handler, and if that fails it is only logged.
void ucGrid::ExportToExcel()
{
    bCancel = 0;
    grid::GridViewRows rows(m_dtGrid, m_model);
    const QString folder = sys::Printer::PdfFolder();
    QDir().mkpath(folder);
    const QString path = grid::ExportPath(folder, now());
    const std::function<bool()> stop = walkStop();
    ShowStopPanel(true);
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        written = grid::ExportToWorkbook(rows, rows.MarkedRows(), path, &error, stop);
    }
    m_frame->hide();
    // bCancel, set by the stop panel, tells a stop by the user apart from a failure, so only
    // failures show an error.
    if (!written) {
        if (bCancel == 0 && lib())
            modal::MsgBox(error);
        else if (bCancel == 0)
            RURereza::ShowError(QStringLiteral("The data is not exported to ") + path + QStringLiteral(": ") + error);
        return;
    }
    qCInfo(lcGrid) << "grid data exported to" << path;
    QString why;
    if (!sys::ShellOpen(path, &why))
        qCInfo(lcGrid) << "the export was not opened:" << why;
}

// The history file is the one frmSave writes. A missing file gets a message, an empty one does
// nothing. The library shows it through its host, the workbench in the detail form.
void ucGrid::ShowRecordsetHistory()
{
    const QString path = frmSave::HistoryPath();
    if (!QFileInfo::exists(path)) {
        modal::MsgBox(QStringLiteral("There is no RecordSet history yet. Use Print dialog to save data."));
        return;
    }
    QString text = textfiles::GetFileText(path);
    if (text.isEmpty())
        return;
    QString key = QStringLiteral("::");
    if (lib()) {
        if (m_host)
            m_host->MasterDetail(text, 3, key, uProfile == QLatin1String("ORACLE"));
        return;
    }
    frmMsDet form(this);
    form.Display(text, 3, key, &GridConn);
}

void ucGrid::MakeUnionSelect()
{
    const QString text = m_txtSql->SelText();
    // CRLF is two characters, so the test fails only for an empty selection; a single character
    // gives 3 and goes on.
    if ((text + CRLF).size() < 3) {
        modal::MsgBox(QStringLiteral("First select the Text and then press the button.") + CRLF +
                      QStringLiteral("Fields separate with TAB symbol."));
        return;
    }
    QString out;
    {
        // The optional holds the hourglass only in the workbench, and it ends with the block
        // before any clipboard message.
        std::optional<WaitCursor> wait;
        if (!lib())
            wait.emplace();
        out = grid::MakeUnionSelect(text, uProfile == QLatin1String("ORACLE"), lib());
    }
    if (out.size() > 2)
        textutils::CopyToClipboard(out, QStringLiteral("Query statements placed into ClipBoard."));
}

// A template shorter than 2 characters only explains how to write one. The rows used are the
// marked ones, or else every row from the current one to the end.
void ucGrid::FillTemplate()
{
    DateState = 0;
    const QString templ = m_txtSql->SelText();
    if (templ.size() < 2) {
        // The library's build has no "&" mark to tell of.
        modal::MsgBox(QStringLiteral("Select text and then press the button.") + CRLF +
                      QStringLiteral("Type fields whose values you want to use in [FieldName] parentheses.") +
                      (lib() ? QString() : CRLF + QStringLiteral("Use [&FieldName] syntax for DateTime fields.")));
        return;
    }
    grid::GridViewRows rows(m_dtGrid, m_model);
    QList<qint64> list = rows.MarkedRows();
    if (list.isEmpty()) {
        // Without marks the whole result is fetched first, even one still being read in blocks, so
        // the rows after the current one are all present.
        m_model->FetchUpTo(std::numeric_limits<int>::max() - 1);
        for (qint64 r = std::max<qint64>(0, currentRow()); r < m_model->FetchedRows(); ++r)
            list << r;
    }
    grid::LiteralContext literals;
    literals.oracle = uProfile == QLatin1String("ORACLE");
    literals.anyProfile = lib();
    literals.dateState = &DateState;
    literals.probe = [this] { return dateProbeFails(); };
    QString error;
    const QString out = grid::FillTemplate(templ, rows, list, literals.oracle, literals, &error);
    if (!error.isEmpty()) {
        if (lib())
            modal::MsgBox(error);
        else
            RURereza::ShowError(error);
        return;
    }
    if (out.size() > 2)
        textutils::CopyToClipboard(out, QStringLiteral("Query statements placed into ClipBoard."));
}

// With no word given, the caret word starts the search. Kind 0 cancels and kind 1 searches the
// box. Any other kind is a grid search, run through MakeInserts as the digit followed by the text:
// kind 2 with "abc" becomes "2abc".
void ucGrid::FindInPane(const QString &wrd)
{
    InsText.clear();
    QString text = wrd.isEmpty() ? GetCaretWord(false) : wrd;
    int kind = 0;
    {
        frmSearch form(this);
        kind = form.Display(text);
    }
    // An empty text is dropped even after the dialog, so the request always has 2 or more
    // characters and MakeInserts runs it as a search.
    if (kind == 0 || text.isEmpty())
        return;
    if (kind == 1) {
        m_txtSql->FindWord(text, false, false);
        return;
    }
    InsText = QString::number(kind) + text;
    MakeInserts();
    QString result = InsText;
    InsText.clear();
    // Kind 3 stops after the walk, which has already moved the grid to the row it ended on.
    if (kind == 3)
        return;
    long answer = 0;
    {
        frmMsDet form(this);
        QString word = QStringLiteral("::");
        answer = form.Display(result, 3, word, &GridConn);
    }
    // A positive answer from the detail form is used as the caret position in the box.
    if (answer > 0)
        m_txtSql->SelStart(qint32(answer));
}

// The library asks Yes or No (Yes compares with the first column, mode 0). The workbench's dialog
// returns a mode, and a negative mode cancels. The texts come through the CompareGrid signal, so
// receivers must fill them synchronously.
void ucGrid::CompareGrids()
{
    qint32 mode = -1;
    if (lib()) {
        mode = modal::MsgBox(QStringLiteral("Do you want to compare with the first column?"), modal::vbYesNo)
                       == modal::vbYes
                   ? 0
                   : 1;
    } else {
        frmCompareDLG form(this);
        mode = form.Display();
    }
    if (mode < 0)
        return;
    const QString notFound = QStringLiteral("Data not found. Make select into Grid1 and Grid2 to compare.");
    // A text under 60 characters in the library's build, or under 20 in the workbench, counts as
    // no data.
    const int least = lib() ? 60 : 20;
    QString text1;
    QString text2;
    grid::CompareOutcome outcome;
    {
        WaitCursor wait;
        emit CompareGrid(text1, text2, mode);
        if (text1.size() < least) {
            modal::MsgBox(notFound);
            return;
        }
        if (text2.size() < least) {
            // The hourglass is lifted while the user chooses and set again afterwards, so
            // WaitCursor's own restore still balances.
            QApplication::restoreOverrideCursor();
            QString choice;
            if (lib()) {
                const int answer = modal::MsgBox(QStringLiteral("Press <No> to Save current Grid records into ClipBoard.")
                                                     + CRLF + QStringLiteral("Press <Yes> to get records from ClipBoard."),
                                                 modal::vbYesNoCancel);
                choice = answer == modal::vbNo ? QStringLiteral("1") : answer == modal::vbYes ? QStringLiteral("2") : QString();
            } else {
                choice = RURereza::ShowPopupMenu(QStringLiteral("Save current Grid records into ClipBoard.\r\n"
                                                                "Get records from ClipBoard.\r\nCancel"),
                                                 false);
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // "1" copies this grid's records for the other side; "2" reads the other side from the
            // clipboard, and any other answer ends the comparison.
            if (choice == QLatin1String("1")) {
                textutils::CopyToClipboard(text1, QStringLiteral("Records placed into ClipBoard"));
                return;
            }
            if (choice != QLatin1String("2"))
                return;
            text2 = sys::ClipboardText();
            if (text2.size() < least) {
                modal::MsgBox(notFound);
                return;
            }
        }
        outcome = grid::CompareTexts(text1, text2, mode);
    }
    // An equal result only says so; otherwise the differences and their note go to the clipboard,
    // when there are any.
    if (outcome.equal)
        modal::MsgBox(QStringLiteral("Successfull result. Data is equal."));
    else if (!outcome.text.isEmpty())
        textutils::CopyToClipboard(outcome.text, outcome.note);
}

// ---- the runner

void ucGrid::cmdgRun_Click()
{
    // A selection of 3 or more characters runs alone; otherwise the whole box runs. Both enter the
    // history.
    QString q = m_txtSql->Text();
    if (m_txtSql->SelText().size() >= 3)
        q = m_txtSql->SelText();
    RunQuery(q, true);
}

void ucGrid::writeRunLog(const QString &text)
{
    // The library's pane keeps one log for both dialects.
    const bool ora = uProfile == QLatin1String("ORACLE") && m_variant == grid::GridVariant::Workbench;
    // A workbench Oracle pane keeps temp_ora.sql; every other pane, the library's included, writes
    // temp_qry.sql. grid::RunLogText builds the new log from the old text, the run text, the
    // server and the database.
    const QString path = ProgramFolder::file(ora ? QStringLiteral("Queries/temp_ora.sql")
                                                                                 : QStringLiteral("Queries/temp_qry.sql"));
    const bool exists = QFileInfo::exists(path);
    const QString old = exists ? textfiles::GetFileText(path) : QString();
    const QString log = grid::RunLogText(old, exists, text, uServer, uDB);
    QString error;
    // Typed SQL may hold secrets: the log is its user's alone.
    if (!textfiles::PutFileText(path, log, &error, textfiles::LineEnds::AsGiven, textfiles::FileAccess::OwnerOnly))
        qCWarning(lcGrid) << "run log not written:" << error;
}

// The questions are asked in order, and the first answer other than OK stops the run without
// asking the rest. An empty list lets it go on.
bool ucGrid::askGuards(const QStringList &questions)
{
    for (const QString &q : questions)
        if (modal::MsgBox(q, modal::vbOKCancel, QStringLiteral("Attention")) != modal::vbOK)
            return false;
    return true;
}

// Runs a changing statement and reports the count of rows. An error is shown with the normal
// cursor, and the hourglass is set again so WaitCursor's restore balances.
void ucGrid::executeChanging(const QString &sql, const QString &tail)
{
    WaitCursor wait;
    qint64 affected = -1;
    GridConn.Execute(sql, &affected);
    if (!GridConn.Errors().isEmpty()) {
        QApplication::restoreOverrideCursor();
        RURereza::ShowError(GridConn.Errors());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QString count;
    // Oracle reports "N" instead of a number. Other profiles ask @@RowCount, and fall back to the
    // count the provider gave (a negative value is shown as 0). The count is also left in
    // RURereza::CatalogResult.
    if (uProfile == QLatin1String("ORACLE")) {
        count = QStringLiteral("N");
    } else {
        ado::Recordset rc = GridConn.Execute(QStringLiteral("Select @@RowCount"));
        if (rc.State() == ado::adStateOpen && !rc.EOF_())
            count = ado::ValueText(rc.Fields(0).Value()) + CRLF;
        else
            count = QString::number(std::max<qint64>(affected, 0)) + CRLF;
    }
    RURereza::CatalogResult = count;
    modal::MsgBox(grid::RowCountMessage(count, tail), modal::vbOKOnly, QStringLiteral("Talvo"));
}

bool ucGrid::fillGrid(const QString &source, qint64 recordLimit)
{
    // The elapsed time is set to -1 and the idle reader stopped before the new recordset comes in,
    // so the rows it inserts do not update the label and the old reader cannot fetch from the new
    // model.
    m_fillElapsed = -1;
    m_readOn->stop();
    // The grid reads the rows once, in order: where the provider can, they come as the view asks for them.
    ado::Recordset rs;
    // The recordset is forward-only and read-only.
    const bool opened = rs.Open(source, GridConn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!opened && !rs.Error().isEmpty()) {
        // The data control's own error display: the server's message.
        m_model->clear();
        modal::MsgBox(rs.Error(), modal::vbCritical, QStringLiteral("Talvo"));
        return false;
    }
    // An open that failed without an error message still reaches setRecordset. recordLimit comes
    // from the plan; cmdDB_Click passes 0.
    m_model->setRecordset(rs, recordLimit);
    // A new result shows every column (nCol is 0 again).
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_dtGrid->setColumnHidden(c, false);
    // Columns fit what the first block holds; later blocks do not move them.
    m_dtGrid->resizeColumnsToContents();
    return true;
}

// The list is rebuilt from the new captions after each filled run. Its first lines come before the
// columns, which is why the header jump adds 2.
void ucGrid::FillColumnList()
{
    m_lstCol->Clear();
    m_lstCol->Text(grid::ColumnListText(m_model->Captions()));
}

// Two modes are decided by the Tag. "*" makes the line a column to scroll to. Otherwise the line
// is a filter: "(*)" shows every column, and any other choice is passed to grid::FilterColumns,
// which updates the visibility list.
void ucGrid::lstCol_DblClick()
{
    const int line = m_lstCol->ListIndex();
    if (m_lstCol->property("Tag").toString() == QLatin1String("*")) {
        // The line is column + 2, matching SetStrPos in dtGrid_HeadClick.
        const int column = line - 2;
        if (column >= 0 && column < m_model->columnCount()) {
            QHeaderView *header = m_dtGrid->horizontalHeader();
            QScrollBar *bar = m_dtGrid->horizontalScrollBar();
            // With per-item scrolling, the bar counts shown columns. With columns 0 to 4 and
            // column 1 hidden, jumping to column 3 counts columns 0 and 2 before it and sets the
            // bar to 2.
            if (m_dtGrid->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel) {
                bar->setValue(header->sectionPosition(column));
            } else {
                int shownBefore = 0;
                for (int v = 0; v < header->visualIndex(column); ++v)
                    shownBefore += header->isSectionHidden(header->logicalIndex(v)) ? 0 : 1;
                bar->setValue(shownBefore);
            }
        }
    } else {
        const QString text = m_lstCol->List(line);
        const QString chosen = m_lstCol->getValue() + CRLF;
        m_lstCol->ClearSelection();
        const int count = m_model->columnCount();
        if (text == QLatin1String("(*)")) {
            for (int c = 0; c < count; ++c)
                m_dtGrid->setColumnHidden(c, false);
            nCol = 0;
        } else {
            QList<bool> visible;
            for (int c = 0; c < count; ++c)
                visible << !m_dtGrid->isColumnHidden(c);
            // FilterColumns reads nCol and the visibility list, and returns the column to make
            // current, or -1 for none.
            const int last = grid::FilterColumns(nCol, m_model->Captions(), visible, chosen);
            for (int c = 0; c < count; ++c)
                m_dtGrid->setColumnHidden(c, !visible.at(c));
            // The current row is kept (row 0 when there is none) and only the column changes.
            if (last >= 0)
                m_dtGrid->setCurrentIndex(m_model->index(std::max(0, m_dtGrid->currentIndex().row()), last));
            nCol = 1;
            m_dtGrid->viewport()->update();
            forms::DoEvents();
            // The library's build keeps no column states.
            if (ColumnsSaved.isEmpty() && !lib())
                ColumnsState(2);
        }
    }
    m_txtSql->setFocus();
}

// With a one-row result, the row's values are offered to grid::BindOneRow against the box's text,
// null values as "Null". The box is rewritten only when that text changed.
void ucGrid::bindOneRow()
{
    QList<QPair<QString, QString>> values;
    const QStringList captions = m_model->Captions();
    for (int c = 0; c < captions.size(); ++c) {
        const QVariant v = m_model->Value(0, c);
        values.append({captions.at(c), v.isNull() ? QStringLiteral("Null") : ado::ValueText(v)});
    }
    bool changed = false;
    // The values go by caption, in column order, all from row 0.
    const QString b = grid::BindOneRow(m_txtSql->Text(), values, &changed);
    if (changed)
        m_txtSql->Text(b);
}

// bLock is released and the abort button hidden on the way out of a run. DoEvents lets the hidden
// panels repaint before the focus comes back.
void ucGrid::finishRun()
{
    m_frame->hide();
    bLock = false;
    forms::DoEvents();
    m_cmdAbort->hide();
    m_txtSql->setFocus();
}

// A library pane hands the whole run to libRunQuery. In the workbench, bLock drops a run asked for
// while another runs, since each DoEvents below can deliver one.
void ucGrid::RunQuery(QString sText, bool bHist)
{
    if (m_variant == grid::GridVariant::Library)
        return libRunQuery(sText, bHist);
    if (bLock)
        return;
    bLock = true;
    nCol = 0;
    m_lastRunFilled = false;
    // Each DoEvents may delete the pane. The guard is checked after each one, and once the pane is
    // gone the code touches no member.
    QPointer<ucGrid> self(this);

    QString bare = sText;
    // Only text with 4 or more characters left after stripping comments is written to the run log;
    // the log keeps the text with its comments.
    if (textutils::StripSqlComments(bare, false).size() >= 4)
        writeRunLog(sText);

    // Wizard text is handed to the language object, and its answer, when it has 4 or more
    // characters, becomes the SQL to run.
    if (grid::IsWizardText(sText)) {
        grid::EnsureLangObject();
        const QString answer = grid::LangCommand(QStringLiteral("RUNSCRIPT:") + sText);
        forms::DoEvents();
        if (!self)
            return;
        // A short answer ends the run. bLock is released directly, since the abort button is not
        // shown yet.
        if (answer.size() < 4) {
            bLock = false;
            return;
        }
        sText = answer;
    }

    // The plan turns the text into the SQL to run, its route, its record limit, its source and any
    // questions to ask. An empty text is run as "Select 0".
    const grid::QueryPlan plan = grid::PlanQuery(sText, {uProfile == QLatin1String("ORACLE"), MaxRecordsValue});
    if (plan.emptyText)
        sText = QStringLiteral("Select 0");
    if (!askGuards(plan.guards)) {
        finishRun();
        return;
    }
    // The abort button covers the Run button, placed in pane coordinates from the button row's
    // position.
    m_cmdAbort->setGeometry(m_buttonRow->geometry().topLeft().x() + m_cmdgRun->x(),
                            m_buttonRow->geometry().topLeft().y() + m_cmdgRun->y(), m_cmdgRun->width(),
                            m_cmdgRun->height());
    m_cmdAbort->show();
    m_cmdAbort->raise();
    forms::DoEvents();
    if (!self)
        return;

    // Changing statements do not fill the grid; executeChanging reports their row count.
    if (plan.route == grid::QueryRoute::Execute) {
        executeChanging(plan.sql, plan.tail);
        if (self)
            finishRun();
        return;
    }

    // The clock measures the open and first read, and that time shows in the label.
    QElapsedTimer clock;
    bool filled = false;
    {
        WaitCursor wait;
        forms::DoEvents();
        if (!self)
            return;
        m_lastSource = plan.lastSource;
        clock.start();
        // The stop panel shows without a usable Cancel; fillGrid does not poll bCancel.
        ShowStopPanel(false);
        filled = fillGrid(plan.sql, plan.recordLimit);
        m_frame->hide();
    }
    if (!self)
        return;
    const qint64 elapsed = clock.elapsed();
    m_lastRunFilled = filled;
    if (filled) {
        FillColumnList();
        // SQL Server texts enter the history as they were run (a table name as its select).
        const QString ran = uProfile == QLatin1String("ORACLE") ? sText : plan.lastSource;
        // bHist is true only for runs from the Run button, the timers and the collected Alt+R or
        // Ctrl+R runs whose plan asks for it.
        if (bHist && ran != QLatin1String("Select 0"))
            sHist = grid::HistoryWith(sHist, ran);
        m_fillElapsed = elapsed;
        showRowCount();
        // Binding happens only when the result is fully read and holds exactly one record.
        if (!m_model->canFetchMore() && m_model->RecordCount() == 1)
            bindOneRow();
    } else {
        // A failed open puts the old count in the label with the time spent.
        m_lblRows->setText(grid::RowsLabel(m_model->RecordCount(), clock.elapsed()));
    }
    finishRun();
}

// Both builds start the idle reader while rows remain and stop it once everything is read. The
// library shows the rows fetched so far, and then the record count. The workbench uses a reading
// label with the elapsed time, and then the final count.
void ucGrid::showRowCount()
{
    if (m_variant == grid::GridVariant::Library) {
        const bool more = m_model->canFetchMore();
        more ? m_readOn->start() : m_readOn->stop();
        m_lblRows->setText(grid::LibraryRowsLabel(more ? m_model->FetchedRows() : m_model->RecordCount()));
        return;
    }
    // This is called again for each block that ReadOn_Timer reads, through rowsInserted, so the
    // reading label counts up and turns into the final count by itself.
    if (m_model->canFetchMore()) {
        m_lblRows->setText(grid::RowsReadingLabel(m_model->FetchedRows(), m_fillElapsed));
        m_readOn->start();
    } else {
        m_readOn->stop();
        m_lblRows->setText(grid::RowsLabel(m_model->RecordCount(), m_fillElapsed));
    }
}

// A zero-interval timer runs whenever the event loop is idle, so one block is read per pass and
// the pane stays responsive. fetchMore inserts rows, which calls showRowCount, which stops this
// timer at the end.
void ucGrid::ReadOn_Timer()
{
    if (!m_model->canFetchMore()) {
        m_readOn->stop();
        return;
    }
    m_model->fetchMore();
}

// The panel is centred across the pane and placed a third of the way down. Without stop, the title
// is blank and Cancel disabled. DoEvents paints it before the blocking work starts.
void ucGrid::ShowStopPanel(bool allowStop)
{
    m_frame->move((width() - m_frame->width()) / 2, height() / 3);
    m_frame->setTitle(allowStop ? QStringLiteral("Press button to Stop") : QString());
    m_cmdCancel->setEnabled(allowStop);
    m_frame->show();
    m_frame->raise();
    forms::DoEvents();
}

// ---- the database button

void ucGrid::cmdDB_Click()
{
    // The library's build has its own handler; the workbench's chooser is guarded by kvLock while
    // it runs.
    if (m_variant == grid::GridVariant::Library)
        return libCmdDB();
    if (kvLock)
        return;
    kvLock = true;
    const QString answer = grid::RunChooser();
    kvLock = false;
    // An answer of 2 characters or fewer is a cancel.
    if (answer.size() <= 2) {
        m_txtSql->setFocus();
        return;
    }
    QString server, database;
    RURereza::SetConnectParams(answer, server, database);
    // Choosing the server and database already shown does nothing, and the focus is not moved
    // back.
    if (server == uServer && database == uDB)
        return;
    const QString connText = grid::ConnectText(server, database);
    forms::DoEvents();
    // A failed open leaves GridConn closed (openConnection closed it first), while uServer and uDB
    // still name the old database.
    if (!openConnection(connText)) {
        RURereza::ShowError(GridConn.Errors());
        return;
    }
    // After a switch the grid is emptied and filled with "Select 0" before the new names are
    // stored and ConSave asks the host to keep them.
    m_hasConn = true;
    m_model->clear();
    fillGrid(QStringLiteral("Select 0"), 0);
    uServer = m_connServer = server;
    uDB = m_connDB = database;
    emit ConSave();
    m_txtSql->setFocus();
}

// ---- font, splitter, layout

void ucGrid::cmdFont_Click()
{
    // The dialog starts from the box's font, and only the family and the rounded point size are
    // taken back.
    QFont font(m_txtSql->FontName(), m_txtSql->FontSize());
    if (modal::ChooseFont(font)) {
        m_txtSql->FontName(font.family());
        m_txtSql->FontSize(qRound(font.pointSizeF()));
    }
    m_txtSql->setFocus();
}

void ucGrid::cmdFind_Click()
{
    // An empty word makes FindInPane start from the word at the caret.
    FindInPane(QString());
    m_txtSql->setFocus();
}

void ucGrid::cmdMax_Click()
{
    // The grid height is toggled. Above 3800 twips it goes back to 2650. Otherwise it becomes the
    // pane height minus 2200: an 8000-twip pane gives 5800, and the next click gives 2650.
    if (m_gridHeight > 3800)
        m_gridHeight = 2650;
    else
        m_gridHeight = int(twips(height())) - 2200;
    layoutPane();
    m_txtSql->setFocus();
}

// Children are placed by hand, so every resize has to run the layout again.
void ucGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPane();
}

// A pane narrower than 500 twips keeps its old geometry.
void ucGrid::layoutPane()
{
    const double w = twips(width());
    const double h = twips(height());
    if (w < 500)
        return;
    const int rowH = px(360);
    m_buttonRow->setGeometry(0, 0, width(), rowH);
    int x = 2;
    // Eight buttons, each 600 twips wide and 630 apart; x ends behind the last button for the
    // combos.
    for (QWidget *b : {static_cast<QWidget *>(m_cmdgRun), static_cast<QWidget *>(m_cmdDB),
                       static_cast<QWidget *>(m_cmdFont), static_cast<QWidget *>(m_cmdMax),
                       static_cast<QWidget *>(m_cmdMore), static_cast<QWidget *>(m_cmdFind),
                       static_cast<QWidget *>(m_cmdUc), static_cast<QWidget *>(m_cmdCopy)}) {
        b->setGeometry(x, 1, px(600), rowH - 2);
        x += px(630);
    }
    // The two combos and the row label take what the buttons leave. In a narrow pane the label keeps room for a
    // count first, and the combos shrink alike rather than run out of sight.
    const int rest = std::max(0, width() - x - 4);
    // The combos' designed widths with their gaps (1530 and 1730) plus 1800 for the label.
    const int design = px(1530) + px(1730) + px(1800);
    // The label keeps room for "Rows: 000000" first. k shares what is left between the two combos.
    // If px() makes 15 twips a pixel, design is 337, and with rest 250 and countWidth 90 the
    // factor is 160 / 217 ≈ 0.74, so the widths are 73 and 83.
    const int countWidth = std::min(rest, m_lblRows->fontMetrics().horizontalAdvance(QStringLiteral("Rows: 000000")) + 8);
    // k can go below zero when the count alone fills the rest; the widths below are clamped at 0.
    const double k = rest >= design ? 1.0 : std::min(1.0, double(rest - countWidth) / (design - px(1800)));
    const int actionsWidth = std::max(0, int(px(1500) * k));
    const int columnsWidth = std::max(0, int(px(1700) * k));
    m_cmbActions->setGeometry(x, 1, actionsWidth, rowH - 2);
    x += std::max(0, int(px(1530) * k));
    m_cmbCol->setGeometry(x, 1, columnsWidth, rowH - 2);
    x += std::max(0, int(px(1730) * k));
    m_lblRows->setGeometry(x, 1, std::max(0, width() - x - 4), rowH - 2);

    const int gridTop = rowH + 2;
    // The grid keeps its height while the SQL box below it can keep a few lines; in a pane too short for that
    // the two share what there is, so neither disappears.
    constexpr double minPart = 600;
    const double room = h - 550;
    // 550 twips are kept for the button row and the gaps. With a pane 3000 twips high, room is
    // 2450; a grid height of 2650 does not fit with 600 to spare, so the grid gets max(1225, 1850)
    // = 1850 and the SQL box 600.
    const double gridHeight = room >= m_gridHeight + minPart ? m_gridHeight : std::max(room / 2, room - minPart);
    if (m_dtSplit->isHidden()) {
        m_dtGrid->setGeometry(px(30), gridTop, px(w - 60), px(gridHeight));
    } else {
        // The right view takes the remainder of the division, so an odd width leaves no gap.
        const int half = px(w - 60) / 2;
        m_dtGrid->setGeometry(px(30), gridTop, half, px(gridHeight));
        m_dtSplit->setGeometry(px(30) + half, gridTop, px(w - 60) - half, px(gridHeight));
    }
    const int sqlTop = gridTop + px(gridHeight) + px(30);
    m_txtSql->setGeometry(px(30), sqlTop, px(w - 60), std::max(0, px(h - 550 - gridHeight)));
}

// ---- keys

bool ucGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The pane sees the keys of its controls first: F1 released runs the guides button.
    // (The grid runs it on the key's press.)
    if (event->type() == QEvent::KeyRelease && watched != m_dtGrid && watched != m_dtSplit &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        // F1 released outside the grid views runs the guides button and is swallowed; auto-repeat
        // and F1 with modifiers pass.
        cmdUc_Click();
        return true;
    }
    // Esc in the column list goes back to the SQL box, which closes the list through focusMoved
    // instead of letting the list handle it.
    if (m_lstCol && watched == m_lstCol->focusProxy() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_txtSql->setFocus();
        return true;
    }
    // Grid keys run in this order: the paging codes go to the editor, then paneKeyDown, then
    // dtGrid_KeyDown, then dtGrid_KeyPress for one typed character. Any stage that handles the key
    // swallows it.
    if ((watched == m_dtGrid || watched == m_dtSplit) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key code and shift use the forms conventions shared with the editor, with shift bits
        // 1, 2 and 4 for Shift, Ctrl and Alt.
        int code = forms::KeyCode(*key);
        int shift = forms::KeyShift(*key);
        // Codes 33 to 36 are sent to the editor's theKey with their shift, and the grid never sees
        // them.
        if (code >= 33 && code <= 36) {
            // Paging keys move the SQL box, not the grid.
            m_txtSql->theKey(code, shift);
            return true;
        }
        // A layout or case switch of the editor's selection also works from the grid.
        if (paneKeyDown(code))
            return true;
        // A code set to 0 means handled. A code left unchanged goes on to the typed-character
        // stage.
        dtGrid_KeyDown(code, shift);
        if (code == 0)
            return true;
        const QString typed = key->text();
        // Only a single character typed without Ctrl or Alt counts as typing.
        if (typed.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int ascii = typed.at(0).unicode();
            dtGrid_KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
    }
    // Mouse events of the grid's viewport and header are turned into the forms handlers. The
    // header gives presses and releases only; moves and double clicks are taken from the viewport
    // only.
    if (watched == m_dtGrid->viewport() || watched == m_dtGrid->horizontalHeader()->viewport()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease ||
            t == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(event);
            const QPointF at = m->position();
            // The same 1, 2, 4 bits as the key shift.
            const int shift = (m->modifiers() & Qt::ShiftModifier ? 1 : 0) | (m->modifiers() & Qt::ControlModifier ? 2 : 0) |
                              (m->modifiers() & Qt::AltModifier ? 4 : 0);
            // Positions become twips, the unit of the drag and tooltip thresholds.
            const double x = twips(int(at.x())), y = twips(int(at.y()));
            if (t == QEvent::MouseButtonPress)
                dtGrid_MouseDown(forms::MouseButton(*m), shift, x, y);
            else if (t == QEvent::MouseButtonRelease)
                dtGrid_MouseUp(forms::MouseButton(*m), shift, x, y);
            else if (t == QEvent::MouseMove && watched == m_dtGrid->viewport())
                dtGrid_MouseMove(forms::MouseButtons(m->buttons()), shift, x, y);
            else if (t == QEvent::MouseButtonDblClick && watched == m_dtGrid->viewport())
                dtGrid_DblClick();
        }
    }
    // Events not swallowed above go on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

// Both actions need a selection of 2 or more characters in the box. Otherwise false lets the key
// go on to the caller's other handling.
bool ucGrid::paneKeyDown(int keyCode)
{
    const QString sel = m_txtSql->SelText();
    // The selection is recoded to the other keyboard layout and written back into the box.
    if (keyCode == 122 || keyCode == 145) {
        // The selection typed on the wrong layout: retyped on the other one, which becomes the active layout.
        if (sel.size() < 2)
            return false;
        const QString recoded = textutils::SwitchKbdLayout(sel);
        m_txtSql->InsertText(0, recoded);
        static const QRegularExpression latin(QStringLiteral("[A-Z]"));
        // The new layout is US when the uppercased result holds a Latin capital, otherwise
        // Russian.
        kbd::LoadKeyboardLayout(recoded.toUpper().contains(latin) ? kbd::kUS : kbd::kRussian);
        m_txtSql->setFocus();
        return true;
    }
    // This pair of codes toggles the case of the selection.
    if (keyCode == 19 || keyCode == 123) {
        if (sel.size() < 2)
            return false;
        m_txtSql->InsertText(0, textutils::ToggleCase(sel));
        return true;
    }
    return false;
}

// The pane's object lists are reloaded from its connection for the server and database it shows.
void ucGrid::RefreshObjLists()
{
    objedit::RefreshObjLists(ObjLists, uServer, uDB, GridConn);
}

// The caret word is read from the box with the grid's rules; oracleDots is the caller's choice,
// and the profile sets the Oracle flag.
QString ucGrid::GetCaretWord(bool oracleDots) const
{
    return objedit::CaretWord(*m_txtSql, oracleDots, false, uProfile == QLatin1String("ORACLE"),
                              objedit::CaretWordVariant::Grid);
}

// Keywords are respelt only when the keyword list is usable and the box holds text. The box is
// rewritten only if the spelling changed. The caret goes back to where it was, limited to the new
// length.
void ucGrid::SetKeywordCase()
{
    const bool oracle = uProfile == QLatin1String("ORACLE");
    const objedit::KeywordMap keywords = objedit::LoadKeywords(oracle);
    const QString text = m_txtSql->Text();
    // text.size() + 2 >= 3 holds for any non-empty text.
    if (keywords.usable() && text.size() + 2 >= 3) {
        const int caret = m_txtSql->SelStart();
        const QString spelt = objedit::SetKeywordCase(
            text, keywords, lib() ? objedit::LibraryGridKeywordCase() : objedit::GridKeywordCase(), oracle);
        if (spelt != text)
            m_txtSql->Text(spelt);
        m_txtSql->SelStart(std::min<int>(caret, int(spelt.size())));
    }
    m_txtSql->setFocus();
}

// Library panes load tables, views and procedures from the host once, when the list is empty or
// shorter than 2 characters. Other panes reload when the list is short or when
// RURereza::ListsReloaded is set, and clear the flag so only one pane reloads per change.
void ucGrid::openChooser()
{
    // The pane's own connection; the lists are the shared ones when they belong to this server and database.
    // The library's build reads them through the library.
    if (lib() && m_host) {
        if (ObjLists.sTblList.size() < 2) {
            ObjLists.sTblList = m_host->ObjectNames(QStringLiteral("TABLE")) + m_host->ObjectNames(QStringLiteral("VIEW"));
            ObjLists.sPrcList = m_host->ObjectNames(QStringLiteral("PROCEDURE"));
        }
    } else if (ObjLists.sTblList.size() < 2 || RURereza::ListsReloaded) {
        RURereza::ListsReloaded = false;
        RefreshObjLists();
    }
    // The chooser is closed before its answer is inserted.
    QString answer;
    {
        frmChoose chooser(this);
        answer = chooser.Display(m_txtSql->Text(), m_txtSql->SelStart(), ObjLists.sTblList, ObjLists.sPrcList, &GridConn,
                                 uServer, uDB, uProfile);
    }
    InsertChooserAnswer(answer);
}

// The answer is decoded before insertion. A leading QChar(3) turns every QChar(3) into a space, a
// leading "<<<" is dropped after folding, and a "Declare" text goes to the clipboard instead. A
// leading QChar(0) carries how many typed characters before the caret the text replaces.
void ucGrid::InsertChooserAnswer(const QString &answer, bool runTemplate)
{
    m_txtSql->SelStart(m_txtSql->Sel_Start());
    if (answer.isEmpty())
        return;
    QString ans = answer;
    // replace changes every QChar(3) in the answer, not just the first.
    if (ans.startsWith(QChar(3)))
        ans.replace(QChar(3), QLatin1Char(' '));
    QString t = objedit::FoldAnswer(ans);
    if (t.startsWith(QLatin1String("<<<")))
        t = t.mid(3);
    if (t.startsWith(QLatin1String("Declare"))) {
        textutils::CopyToClipboard(t, QStringLiteral("Declaration placed into Clipboard."));
        m_txtSql->setFocus();
        return;
    }
    int start = m_txtSql->Sel_Start();
    int count = 0;
    bool replaceTyped = false;
    // For "\0" "3" "\0" "orders", the start moves back 3, count becomes 3 (4 when 2 or more
    // characters are selected) and "orders" is inserted.
    if (t.startsWith(QChar(0))) {
        t = t.mid(1);
        const qsizetype zero = t.indexOf(QChar(0), 1);
        if (zero >= 1) {
            const int n = t.left(zero).toInt();
            start -= n;
            // The extra character covers a selection of 2 or more characters, which is replaced as
            // well.
            count = n + (m_txtSql->SelText().size() >= 2 ? 1 : 0);
            t = t.mid(zero + 1);
            replaceTyped = true;
        }
    }
    if (!replaceTyped) {
        // Only answers that do not replace typed text get spaces around commas and '='. This
        // happens before the '?' handling, so a template's own '=' is spaced too.
        t.replace(QLatin1Char(','), QStringLiteral(", "));
        t.replace(QLatin1Char('='), QStringLiteral(" = "));
        // A "?" template is applied to a one-line selection: to both sides of a comparison in it, else to all of it.
        const QString sel = m_txtSql->SelText();
        if (t.contains(QLatin1Char('?')) && !sel.isEmpty() && !sel.contains(QLatin1Char('\n'))) {
            qsizetype op = -1;
            int opLen = 0;
            // Two-character operators are tried first, so ">=" is not split at its '='. The search
            // starts at index 1, so the left side is never empty.
            for (const char *o : {">=", "<=", "<>", "=", "<", ">"}) {
                const qsizetype at = sel.indexOf(QLatin1String(o), 1);
                if (at >= 1) {
                    op = at;
                    opLen = int(qstrlen(o));
                    break;
                }
            }
            // With the template "UPPER(?)" and the selection "name=x", the '=' is found at 4 and
            // the result is "UPPER(name)=UPPER(x)".
            if (op >= 1) {
                t = QString(t).replace(QLatin1Char('?'), sel.left(op)) + sel.mid(op, opLen)
                    + QString(t).replace(QLatin1Char('?'), sel.mid(op + opLen));
            } else {
                // Without an operator, every '?' becomes the whole selection. From Ctrl+1 to
                // Ctrl+3 the filled template runs at once and nothing is inserted.
                t.replace(QLatin1Char('?'), sel);
                if (runTemplate) {
                    RunQuery(t, false);
                    m_txtSql->setFocus();
                    return;
                }
            }
        }
    }
    // The grid's box always breaks a list at 50 characters; the caret goes behind the text as it was.
    m_txtSql->InsertText(count, textutils::WrapList(t, 50));
    // The caret goes behind the text as it was before wrapping.
    m_txtSql->SelStart(start + int(t.size()));
    m_txtSql->setFocus();
}

// caretStep counts from where the caret was before the insert: "UPDATE   SET   WHERE " with step 7
// leaves the caret behind "UPDATE ". A negative step leaves the caret where the insert put it.
void ucGrid::insertAtCaret(const QString &text, int caretStep)
{
    const int at = m_txtSql->Sel_Start();
    m_txtSql->InsertText(0, text);
    if (caretStep >= 0)
        m_txtSql->SelStart(at + caretStep);
}

// An empty word opens the tables dialog. SQL Server runs one quick select; in the workbench the
// third argument is true. Oracle tries the name and, if that run did not fill the grid, the part
// after the first dot.
void ucGrid::quickSelect(const QString &word)
{
    const bool oracle = uProfile == QLatin1String("ORACLE");
    if (word.isEmpty()) {
        tablesDialog(QString());
        return;
    }
    // The library and workbench differ only in the last argument given to grid::QuickSelect.
    if (!oracle) {
        RunQuery(grid::QuickSelect(word, false, !lib()), false);
        return;
    }
    // An owner-qualified name the server does not know is tried once more without its owner.
    m_lblRows->setText(QStringLiteral("_"));
    RunQuery(grid::QuickSelect(word, true), false);
    // m_lastRunFilled is set by the RunQuery just above, so it tells whether that run filled the
    // grid.
    if (m_lastRunFilled)
        return;
    // The "_" mark is cleared only when the run left the label alone, so a run that set its own
    // count keeps it.
    if (m_lblRows->text() == QLatin1String("_"))
        m_lblRows->clear();
    // "scott.emp" is tried again as "emp". A name ending in a dot, or with no dot, is not retried.
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < word.size()) {
        m_lblRows->setText(QStringLiteral("_"));
        RunQuery(grid::QuickSelect(word.mid(dot + 1), true), false);
        if (!m_lastRunFilled && m_lblRows->text() == QLatin1String("_"))
            m_lblRows->clear();
    }
}

// Brackets are removed from the word. The library lists tables and views through the host, and the
// caret stays where it was. Other panes read the catalogue lists through GridConn.
void ucGrid::tablesDialog(const QString &word)
{
    QString w = word;
    w.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (lib()) {
        if (!m_host)
            return;
        QString names = m_host->ObjectNames(QStringLiteral("TABLE")) + m_host->ObjectNames(QStringLiteral("VIEW"));
        const int at = m_txtSql->SelStart();
        m_host->MasterDetail(names, 1, w, uProfile == QLatin1String("ORACLE"));
        m_txtSql->SelStart(at);
        return;
    }
    QString list;
    // CatalogResult is shared, so each list is read right after the call that filled it.
    if (RURereza::GetTableList(QStringLiteral("TABLE"), GridConn))
        list = RURereza::CatalogResult;
    if (RURereza::GetTableList(QStringLiteral("VIEW"), GridConn))
        list += RURereza::CatalogResult;
    const int caret = m_txtSql->SelStart();
    long answer = 0;
    {
        frmMsDet form(this);
        answer = form.Display(list, 1, w, &GridConn);
    }
    m_txtSql->SelStart(caret);
    // A positive answer runs whatever the clipboard then holds, with history.
    if (answer > 0)
        RunQuery(sys::ClipboardText(), true);
}

// keyCode set to 0 tells the editor the key was handled. Some commands wait for the timer and come
// back here through tmr_Timer with the same key and shift.
void ucGrid::sqlKeyDown(int &keyCode, int &shift)
{
    // Layout and case switches come first, in every build.
    if (paneKeyDown(keyCode)) {
        keyCode = 0;
        return;
    }
    const bool oracle = uProfile == QLatin1String("ORACLE");
    const int key = keyCode;
    const int sh = shift;
    // Every handled path ends by calling done(), so the editor drops the key.
    auto done = [&] { keyCode = 0; };
    // Keys the library's build does not offer return unchanged, so the editor handles them itself.
    if (lib()) {
        // The library's build has no text functions, line copy, column states, printing keys, object jump,
        // Alt+R or snippet menu; Ctrl+R runs the continued lines at once and Ctrl+E runs the box at once.
        if (key == 115 || key == 117 || key == 120 || (key == 82 && sh == 4) ||
            (sh == 2 && (key == 113 || key == 71 || key == 49 || key == 50 || key == 51 || key == 192)))
            return;
        // The library runs the collected lines at once and clears any deferred tag.
        if (key == 82 && sh == 2) {
            done();
            m_tmrTag = QStringLiteral("0");
            // Taken as Oracle text so that a single name is run as it stands, not as a quick select.
            const grid::CollectedRun run = grid::CollectStatement([this](int i) { return m_txtSql->List(i); },
                                                                  m_txtSql->ListCount(), m_txtSql->ListIndex(), false,
                                                                  true);
            if (!run.sql.isEmpty())
                RunQuery(run.sql, false);
            return;
        }
        if (key == 69 && sh == 2) {
            done();
            cmdgRun_Click();
            return;
        }
    }
    // This key toggles the split like the grid's split key, with Ctrl forced as the shift.
    if (key == 116) {
        int k = 116, s2 = 2;
        dtGrid_KeyDown(k, s2);
        return done();
    }
    if (key == 115) {
        objedit::TextFunction(*m_txtSql);
        return done();
    }
    if (key == 117) {
        objedit::DuplicateLine(*m_txtSql);
        return done();
    }
    // The Alt form (shift 4) saves the column state, any other shift restores it.
    if (key == 120) {
        ColumnsState(sh == 4 ? 0 : 1);
        m_txtSql->setFocus();
        return done();
    }
    // Ctrl commands; keys without a case here fall through to the Alt and common handling below.
    if (sh == 2) {
        switch (key) {
        // Step 7 lands after "BEGIN" and its line break, on the blank line.
        case 66: insertAtCaret(QStringLiteral("BEGIN\r\n\r\nEND"), 7); return done();
        case 71: {
            const QString w = GetCaretWord(true);
            if (w.size() >= 2) {
                QString word = w;
                emit GetFunc(word);
            }
            forms::DoEvents();
            return done();
        }
        case 72: ShowQueryHistory(); return done();
        case 113: PrintGridData(1); return done();
        // Steps land in the gaps: after "UPDATE " here, and after "DELETE FROM " below.
        case 85: insertAtCaret(QStringLiteral("UPDATE   SET   WHERE "), 7); return done();
        case 68: insertAtCaret(QStringLiteral("DELETE FROM   WHERE "), 12); return done();
        // After the insert the chooser opens at the caret, between the two spaces after INSERT.
        case 73:
            insertAtCaret(QStringLiteral("INSERT  () VALUES()"), 7);
            done();
            return openChooser();
        case 83:
            insertAtCaret(QStringLiteral("SELECT "), 7);
            done();
            return openChooser();
        case 49:
        case 50:
        case 51:
        // SkipKeyPress covers the menu, so a key press that arrives while it is open is dropped.
        // Ctrl+1 to Ctrl+3 let a filled template run at once; the fourth key only inserts.
        case 192: {
            // The snippet menu of the profile; Ctrl+1..3 may run a filled template at once.
            SkipKeyPress = true;
            const QString answer = RURereza::ShowPopupMenu(QStringLiteral(" "), key != 192);
            SkipKeyPress = false;
            done();
            if (!answer.isEmpty())
                InsertChooserAnswer(answer, key != 192);
            return;
        }
        case 32:
            // The key's own blank is not typed: it arrives after the chooser and is dropped there.
            SkipKeyPress = true;
            done();
            return openChooser();
        case 81: SetKeywordCase(); return done();
        // Only the caret word's part before any '%' is used, so "emp%" selects from "emp".
        case 84: quickSelect(GetCaretWord(true).section(QLatin1Char('%'), 0, 0)); return done();
        default: break;
        }
    }
    // Alt commands. Alt+D inserts today's date with the caret after it, as an Oracle literal or as
    // 'MM.dd.yyyy' in quotes.
    if (sh == 4) {
        switch (key) {
        case 68:
            insertAtCaret(oracle ? objedit::DateLiteral(now().date(), true)
                                 : QLatin1Char('\'') + now().date().toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\''),
                          -1);
            return done();
        case 113: ShowRecordsetHistory(); return done();
        // Step 10 ends after " GROUP BY " and " ORDER BY ", and 7 after " WHERE "; the chooser
        // then opens there.
        case 71:
        case 79:
        case 87:
            insertAtCaret(key == 71 ? QStringLiteral(" GROUP BY ") : key == 79 ? QStringLiteral(" ORDER BY ") : QStringLiteral(" WHERE "),
                          key == 87 ? 7 : 10);
            done();
            return openChooser();
        case 83: insertAtCaret(QStringLiteral("SELECT * FROM "), 14); return done();
        // Step 8 puts the caret between the two '%' signs.
        case 76: insertAtCaret(QStringLiteral(" LIKE '%%'"), 8); return done();
        case 84: tablesDialog(GetCaretWord(true).section(QLatin1Char('%'), 0, 0)); return done();
        case 66: {
            const QString w = GetCaretWord(false);
            if (lib()) {
                if (m_host) {
                    QString names = m_host->ObjectNames(QStringLiteral("VIEW")), word = w;
                    m_host->MasterDetail(names, 2, word, oracle);
                }
                return done();
            }
            if (RURereza::GetTableList(QStringLiteral("VIEW"), GridConn) && !RURereza::CatalogResult.isEmpty()) {
                QString list = RURereza::CatalogResult, word = w;
                frmMsDet form(this);
                form.Display(list, 2, word, &GridConn);
            }
            return done();
        }
        default: break;
        }
    }
    // Ctrl+P and Alt+P both open the procedure list for the caret word.
    if ((key == 80 && (sh == 2 || sh == 4))) {
        QString word = GetCaretWord(true);
        if (lib()) {
            if (m_host) {
                QString names = m_host->ObjectNames(QStringLiteral("PROCEDURE"));
                m_host->MasterDetail(names, 2, word, oracle);
            }
            return done();
        }
        if (RURereza::GetProcList(GridConn) && !RURereza::CatalogResult.isEmpty()) {
            QString list = RURereza::CatalogResult;
            frmMsDet form(this);
            form.Display(list, 2, word, &GridConn);
        }
        return done();
    }
    // Ctrl+R, Alt+R and Ctrl+E act once the key event has ended: the timer calls back with the same key.
    if (key == 82 && (sh == 2 || sh == 4)) {
        // The first press stores the tag and arms the 300 ms timer. When tmr_Timer replays the
        // key, the tag matches, so it is reset to "0" and the statement is collected. Ctrl+R
        // collects with the continue flag off, Alt+R with it on.
        done();
        const QString tag = sh == 2 ? QStringLiteral("3") : QStringLiteral("4");
        // Tag "3" stands for Ctrl+R and "4" for Alt+R; DeferredKey turns them back into the key.
        if (m_tmrTag != tag) {
            m_tmrTag = tag;
            m_tmr->start();
            return;
        }
        // The tag goes back to "0" before the run.
        m_tmrTag = QStringLiteral("0");
        const grid::CollectedRun run = grid::CollectStatement([this](int i) { return m_txtSql->List(i); },
                                                              m_txtSql->ListCount(), m_txtSql->ListIndex(), sh == 4,
                                                              oracle);
        if (!run.sql.isEmpty())
            RunQuery(run.sql, run.history);
        return;
    }
    // Ctrl+E is deferred the same way under tag "100" and then runs like the Run button.
    if (key == 69 && sh == 2) {
        done();
        if (m_tmrTag != QLatin1String("100")) {
            m_tmrTag = QStringLiteral("100");
            m_tmr->start();
            return;
        }
        m_tmrTag = QStringLiteral("0");
        cmdgRun_Click();
    }
}

// ---- timers

void ucGrid::tmr_Timer()
{
    // Stopping first makes each start one call. The pending events are run before anything else,
    // and the guard catches a pane deleted meanwhile.
    m_tmr->stop();
    QPointer<ucGrid> self(this);
    forms::DoEvents();
    if (!self)
        return;
    // Tag "0" runs the whole box with history; Start and the Ctrl+R and Ctrl+E runs leave it
    // there.
    if (m_tmrTag == QLatin1String("0")) {
        RunQuery(m_txtSql->Text(), true);
        return;
    }
    // The other codes are key commands of the SQL box, run now that the event that set them has ended.
    int key = 0, shift = 0;
    // Tag "2" toggles the split; any other tag is replayed through sqlKeyDown when DeferredKey
    // knows it.
    if (m_tmrTag == QLatin1String("2")) {
        key = 116;
        shift = 2;
        dtGrid_KeyDown(key, shift);
    } else if (grid::DeferredKey(m_tmrTag, key, shift)) {
        sqlKeyDown(key, shift);
    }
}

// The yellow label is the sign that a timer is armed; SetQueryTimer and Tmr1_Timer put the default
// palette back.
void ucGrid::ArmQueryTimer(const QString &tag, const QString &query)
{
    m_tmr1Tag = tag;
    TimerQuery = query;
    QPalette pal = m_lblRows->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    m_lblRows->setPalette(pal);
    m_tmr1->start();
}

// Runs once a minute. Wait keeps the timer. Due runs the stored query once, with history, unless a
// run is in progress; a busy pane tries again a minute later. Any other moment disarms the timer
// without running.
void ucGrid::Tmr1_Timer()
{
    const QDateTime t = now();
    const grid::TimerMoment moment =
        grid::QueryTimerMoment(m_tmr1Tag, t.date().month(), t.date().day(), t.time().hour(), t.time().minute());
    if (moment == grid::TimerMoment::Wait)
        return;
    // TimerQuery is cleared before the run, so it cannot run twice.
    if (moment == grid::TimerMoment::Due) {
        if (bLock)
            return;
        const QString q = TimerQuery;
        TimerQuery.clear();
        // The timed query has no command timeout; this stays in force until openConnection sets
        // CommandTimeout again.
        GridConn.setCommandTimeout(0);
        RunQuery(q, true);
    }
    // Reached after a due run or a moment that will not come; both disarm the timer and restore
    // the label's colour.
    m_tmr1->stop();
    m_lblRows->setPalette(QPalette());
}
