/*
 * Builds the object editor pane's operations panel and runs the operation chosen on it.
 * OperationsPanel lays the 27 items in three columns of nine rows in twips, converts them to
 * pixels for drawing and hit tests, follows the mouse with a highlight and a tip, and emits
 * ItemChosen with the index on a left release. EditOperations::RunAction hides the panel,
 * dispatches the index to the pane's key handlers, dialogs or its own helpers, then restores the
 * pane's server and database. A non-empty SaveTarget forces the other-database save and leaves the
 * panel alone. The helpers share state held on the pane: SaveTarget, FetchOtherText, TargetConn,
 * TargetVersion and the last other server and database.
 */
#include "workbench/objedit/EditOperations.h"

#include "workbench/objedit/CaretWord.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/EditAssist.h"
#include "workbench/objedit/EditFiles.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/RURereza.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace objedit {

using namespace vb;

namespace {
// clang-format off
const OperationItem kItems[OperationCount] = {
    {"Procedures (ALT-P)...", "Show Procedures list", 1},
    {"Tables & Views (Alt-T)...", "Show Tables and Views list", 2},
    {"Views (Ctrl-W)...", "Show only Views list", 3},
    {"Triggers (Ctrl-T)...", "Show all Triggers list", 4},
    {"GoTo object (Ctrl-G)", "Go to object under cursor. Use Ctrl-Enter also", 5},
    {"Open File...", "Open text file into Editor", 6},
    {"Save As...", "Save text to File. Use ALT-F2 to save into DataBase and File at once", 7},
    {"Save in other DataBase...", "Save current text to other DataBase", 8},
    {"Query Analyzer", "Open Whole\\Selected text in Query Analyzer", 9},
    {"KeyWords case (Ctrl-Q)", "Recode KeyWords to defined case", 10},
    {"Remove Debug info", "Remove Debug info", 11},
    {"Show Templates (Ctrl-F1)", "Show and use predefined code templates", 12},
    {"VB syntax", "Show current text as <VB> syntax", 13},
    {"TSQL syntax", "Show current text as <TSQL> syntax", 14},
    {"PL-SQL syntax", "Show current text as <PL-SQL> syntax", 15},
    {"C syntax", "Show current text as <C> syntax", 16},
    {"PowerScript syntax", "Show current text as <PowerScrip/Pascal> syntax", 17},
    {"Mark As Current", "Mark this text window as current. Use Ctrl-F9 to see effect", 18},
    {"Suppress ending spaces", "Suppress ending spaces (ALT-Del)", 19},
    {"Additional text function", "Additional text function (F4)", 20},
    {"Align lefts (Ctr-BackSpace)", "Align lefts (Ctrl-BackSpace)", 21},
    {"Format code", "Format code", 22},
    {"Copy current string (F6)", "Copy current string (F6)", 23},
    {"Delete current string (F8)", "Delete current string (Ctrl-F8)", 24},
    {"Recode Engl\\Russ (F11)", "Recode English\\Russian (F11)", 25},
    {"Upper\\Low case (F12)", "Upper\\Low case (F12)", 27},
    {"Help (F1) and more...", "Help (F1) and other additional functions", 26},
};
// clang-format on

constexpr int kPanelW = 7900, kPanelH = 3800; // twips
// All sizes are in twips: kItemW and kItemH give the highlight rectangle and kRowH the row pitch.
// kHighlightLeft holds each column's highlight left edge, and kColumnLeft holds the left edge for
// its icon and caption.
constexpr int kItemW = 2570, kItemH = 300, kRowH = 387;
const int kHighlightLeft[3] = {10, 2630, 5230};
const int kColumnLeft[3] = {20, 2620, 5220};

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}
} // namespace

const OperationItem *OperationItems()
{
    return kItems;
}

const PanelItems &EditorPanelItems()
{
    // This is a static built on first use; panels keep a reference to it in m_items, so it must
    // outlive them. Bands are 1-based position pairs, and the pair (22, 22) bands a single item.
    static const PanelItems items{kItems, {{1, 4}, {6, 8}, {13, 17}, {22, 22}}};
    return items;
}

int PanelPosition(double x, double y, int *highlightLeft)
{
    // Column 0 reaches x 2620, column 1 ends below 5230, and the row is y / 387 clamped to 0..8.
    // For example, x 3000 and y 800 give column 1 and row 2, which is position 12.
    const int column = x <= 2620 ? 0 : x < 5230 ? 1 : 2;
    const int row = std::clamp(int(y / kRowH), 0, 8);
    if (highlightLeft)
        *highlightLeft = kHighlightLeft[column];
    return column * 9 + row + 1;
}

QString TriggerListQuery()
{
    return QStringLiteral("select name,\r\n"
                          "\"insert trigger\" = object_name(instrig),\r\n"
                          "\"update trigger\" = object_name(updtrig),\r\n"
                          "\"delete trigger\" = object_name(deltrig)\r\n"
                          "from sysobjects\r\n"
                          "where type='U'\r\n"
                          "and not (object_name(instrig) is null \r\n"
                          "and  object_name(updtrig) is null\r\n"
                          "and object_name(deltrig) is null)\r\n"
                          "order by name");
}

// ---- the panel

OperationsPanel::OperationsPanel(QWidget *parent, const PanelItems &items) : QWidget(parent), m_items(items)
{
    setObjectName(QStringLiteral("Frame"));
    // Mouse tracking delivers moves with no button held, which the hover highlight needs.
    setMouseTracking(true);
    // The panel must be able to take focus, because losing it closes the panel in focusOutEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    resize(px(kPanelW), px(kPanelH));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setGeometry(px(10), px(3450), px(kPanelW - 80), px(267));
    hide();
}

QRect OperationsPanel::ItemRect(int position) const
{
    // An empty rectangle covers the 0 "nothing hot" case. For example, position 12 has its left
    // edge at 2630 twips and its top at 804.
    if (position < 1 || position > OperationCount)
        return {};
    const int col = (position - 1) / 9, row = (position - 1) % 9;
    return {px(kHighlightLeft[col]), px(row * kRowH + 30), px(kItemW), px(kItemH)};
}

int OperationsPanel::ItemAt(const QPoint &pt) const
{
    // Inside the panel, every point maps to one of the 27 positions.
    if (!rect().contains(pt))
        return 0;
    return PanelPosition(forms::PixelsToTwips(pt.x()), forms::PixelsToTwips(pt.y()));
}

void OperationsPanel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    const QColor darkBlue(0, 0, 0x80);
    for (const auto &[from, to] : m_items.bands) {
        // A band spans its first item's rectangle to its last, extended 20 twips up and 60 down,
        // with dark blue lines at its top and bottom.
        const QRect r = ItemRect(from).united(ItemRect(to)).adjusted(0, -px(20), 0, px(60));
        g.fillRect(r, QColor(0xE0, 0xE0, 0xE0));
        g.setPen(darkBlue);
        g.drawLine(r.left(), r.top(), r.right(), r.top());
        g.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    g.setPen(Qt::black);
    for (int x : {2590, 5190})
        g.drawLine(px(x), 0, px(x), px(kPanelH));
    // The highlight is drawn before the captions so the text sits on top of it.
    if (m_hot > 0) {
        g.setPen(QColor(0, 0, 0xC0));
        g.drawRect(ItemRect(m_hot).adjusted(0, 0, -1, -1));
    }
    g.setPen(palette().color(QPalette::WindowText));
    for (int pos = 1; pos <= OperationCount; ++pos) {
        const int col = (pos - 1) / 9, row = (pos - 1) % 9;
        const OperationItem &item = m_items.items[pos - 1];
        const QRect icon(px(kColumnLeft[col] + 40), px(row * kRowH + 40), px(250), px(250));
        // The hue comes from the icon number: icon 10 gives (370 % 360), which is 10.
        g.fillRect(icon, QColor::fromHsv((item.icon * 37) % 360, 120, 200));
        const QRect caption(px(kColumnLeft[col] + 335), px(row * kRowH + 30), px(kItemW - 340), px(kItemH));
        g.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(item.caption));
    }
}

void OperationsPanel::mouseMoveEvent(QMouseEvent *event)
{
    const int pos = ItemAt(event->position().toPoint());
    // The panel repaints only when the hot position changes. Position 0 clears the tip.
    if (pos != m_hot) {
        m_hot = pos;
        m_info->setText(pos ? QString::fromLatin1(m_items.items[pos - 1].tip) : QString());
        update();
    }
}

void OperationsPanel::mousePressEvent(QMouseEvent *event)
{
    // Taken here: passed on, the pane behind would close the panel before the release could run the item.
    event->accept();
}

void OperationsPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pos = ItemAt(event->position().toPoint());
    if (pos > 0)
        emit ItemChosen(pos - 1);
}

void OperationsPanel::focusOutEvent(QFocusEvent *)
{
    // Closed is emitted only when focus is lost while the panel is shown.
    if (isVisible()) {
        hide();
        emit Closed();
    }
}

// ---- the runner

QString EditOperations::OtherPrompt(const QString &server, const QString &database, bool withName)
{
    // For example, server S, database D and a name give "||Server:=S|DataBase:=D|ProcName:=|".
    QString t = QStringLiteral("||Server:=") + server + QStringLiteral("|DataBase:=") + database + QStringLiteral("|");
    if (withName)
        t += QStringLiteral("ProcName:=|");
    return t;
}

void EditOperations::ParseOtherAnswer(const QString &answer, bool withName, QString &server, QString &database,
                                      QString &name)
{
    // The VB-style InStr and Mid are 1-based and return 0 for "not found". Each lambda returns the
    // text between the first '=' and the next '|', or "" when either is missing.
    auto between = [](const QString &s) {
        const int eq = InStr(s, QStringLiteral("="));
        if (eq == 0)
            return QString();
        const int bar = InStr(eq + 1, s, QStringLiteral("|"));
        return bar == 0 ? QString() : Mid(s, eq + 1, bar - eq - 1);
    };
    server = between(answer);
    QString cut;
    // cut starts after the server value's closing bar, so the second lambda call reads the
    // database. For example, "||Server:=S|DataBase:=D|ProcName:=P|" gives S, D and P, the name
    // taken after the last '=' with its bars removed.
    const int eq = InStr(answer, QStringLiteral("="));
    const int bar = eq ? InStr(eq + 1, answer, QStringLiteral("|")) : 0;
    if (bar > 0)
        cut = Mid(answer, bar + 1);
    database = between(cut);
    name.clear();
    if (withName) {
        const int last = InStrRev(cut, QStringLiteral("="));
        if (last > 0)
            name = Mid(cut, last + 1).remove(QLatin1Char('|'));
    }
}

QString EditOperations::askOther(const QString &prompt)
{
    frmSQLPr form;
    return form.Display(prompt);
}

QString EditOperations::caretWord() const
{
    return CaretWord(*p.txtEdit(), false, false, p.us_Ver == QLatin1String("ORACLE"));
}

void EditOperations::syntaxSwitch(int op)
{
    ucEditor *ed = p.txtEdit();
    // Operation 12 is the VB item: it turns colouring off, sets the text again, and sets the grid
    // mode to VB.
    if (op == 12) {
        p.ucCode()->sGrid(QStringLiteral("VB"));
        ed->noColor = true;
        ed->Text(ed->Text());
        p.Assist().cmdView_Click();
        return;
    }
    // Operations 13 to 16 take modes[op - 13]. bOra is false only for 13, and the text is set
    // again after the flags change.
    static const char *modes[] = {"SQL", "ORA", "C", "PWS"};
    ed->bOra = op != 13;
    ed->noColor = false;
    ed->Text(ed->Text());
    p.ucCode()->sGrid(QString::fromLatin1(modes[op - 13]));
    p.Assist().cmdView_Click();
}

QString TriggerListText(const QString &rows)
{
    static const char *kinds[] = {"Insert", "Update", "Delete"};
    QString rest = rows;
    QString list;
    // Each row must end in CR LF. The loop stops at the first row without one or at an empty row.
    // Padding with commas guarantees fields 0 to 3, and each non-empty trigger field yields one
    // line.
    for (int at = InStr(rest, vbCrLf); at >= 2; at = InStr(rest, vbCrLf)) {
        const QStringList fields = (Left(rest, at - 1) + QStringLiteral(",,,,")).split(QLatin1Char(','));
        rest = Mid(rest, at + 2);
        for (int k = 0; k < 3; ++k)
            if (!fields.at(k + 1).isEmpty())
                list += Chr(2) + QString::fromLatin1(kinds[k]) + QStringLiteral("/+\\/-\\ trigger on table: ")
                        + fields.at(0) + QStringLiteral("/+\\   ") + fields.at(k + 1) + QStringLiteral("/-\\") + vbCrLf;
    }
    return list;
}

void EditOperations::triggerList()
{
    ado::Connection conn;
    QString error;
    // Operations 3 and 7 both open connections through DbSave::OpenProfileConnection with 90 as
    // the third argument. Here, a failure only shows the error.
    if (!DbSave::OpenProfileConnection(conn, p.uServer, p.uDB, 90, &error)) {
        RURereza::ShowError(error);
        return;
    }
    RURereza::GetListText(TriggerListQuery(), conn);
    // A result shorter than three characters counts as no triggers, and the connection is closed
    // before returning.
    if (Len(RURereza::CatalogResult) < 3) {
        modal::MsgBox(QStringLiteral("Triggers are not found."));
        conn.Close();
        return;
    }
    QString list = TriggerListText(RURereza::CatalogResult);
    {
        frmMsDet form(&p);
        QString key;
        form.Display(list, 4, key, &conn);
    }
    conn.Close();
}

void EditOperations::otherDatabase()
{
    QString server, database, name;
    const int bar = InStr(p.SaveTarget, QStringLiteral("|"));
    // A "server|database" SaveTarget with the bar at position 2 or later skips the prompt.
    // Otherwise the prompt defaults to the last other server and database, or falls back to the
    // pane's own. An answer shorter than three characters, or a fetch without a name of at least
    // two characters, cancels.
    if (Len(p.SaveTarget) >= 2 && bar >= 2) {
        server = Left(p.SaveTarget, bar - 1);
        database = Mid(p.SaveTarget, bar + 1);
    } else {
        const QString defServer = p.LastOtherServer.isEmpty() ? p.uServer : p.LastOtherServer;
        const QString defDb = p.LastOtherDB.isEmpty() ? p.uDB : p.LastOtherDB;
        const QString answer = askOther(OtherPrompt(defServer, defDb, p.FetchOtherText));
        if (Len(answer) < 3)
            return;
        ParseOtherAnswer(answer, p.FetchOtherText, server, database, name);
        if (p.FetchOtherText && Len(name) < 2)
            return;
        p.LastOtherServer = server;
        p.LastOtherDB = database;
    }
    if (server.isEmpty() || database.isEmpty())
        return;

    QString error;
    // TargetConn is reset before opening and again after a failure. With a SaveTarget, the error
    // goes into SaveReport instead of a message, and TargetUnreachable is set.
    p.TargetConn = ado::Connection();
    if (!DbSave::OpenProfileConnection(p.TargetConn, server, database, 90, &error)) {
        p.TargetUnreachable = true;
        if (Len(p.SaveTarget) >= 2)
            p.SaveReport += QStringLiteral("failed.\r\n") + error + QStringLiteral("\r\n\r\n");
        else
            RURereza::ShowError(error);
        p.TargetConn = ado::Connection();
        return;
    }
    // The version is "7" unless the open recordset's first field contains " 6.".
    p.TargetVersion = QStringLiteral("7");
    ado::Recordset rs = p.TargetConn.Execute(QStringLiteral("select @@version"));
    if (rs.State() != 0) {
        if (!rs.EOF_() && (rs.Fields().Item(0).Value().toString() + vbCrLf).contains(QStringLiteral(" 6.")))
            p.TargetVersion = QStringLiteral("6");
        rs.Close();
    }
    // The pane's server and database now point at the target for GetProcText or DbSave. RunAction
    // restores them afterwards.
    p.uServer = server;
    p.uDB = database;
    // Fetch mode is cleared at once, loads the procedure's text into the editor, and names the tab
    // after it; otherwise DbSave saves the text to the target.
    if (p.FetchOtherText) {
        p.FetchOtherText = false;
        RURereza::GetProcText(name, p.TargetConn, QString());
        p.txtEdit()->Text(RURereza::CatalogResult);
        emit p.SetTabName(name);
    } else {
        DbSave(p).Run();
    }
    p.TargetConn.Close();
    p.TargetConn = ado::Connection();
}

void EditOperations::helpMenu(bool &commonEnd)
{
    const QString menu = QStringLiteral("/+\\Help/-\\...\r\n/+\\Check HTML/-\\ unclosed <Tags>\r\n/+\\")
                         + (p.txtEdit()->bHtml ? QStringLiteral("Off") : QStringLiteral("On"))
                         + QStringLiteral("/-\\ HTML Editor syntax\r\n/+\\Set simple TEXT/-\\ Editor syntax\r\n"
                                          "/+\\Get Proc Text/-\\ from other DataBase...\r\n"
                                          "/+\\/+\\/+\\Run Editor Colors/-\\/-\\/-\\ designer...\r\n");
    const QString answer = RURereza::ShowPopupMenu(menu, false);
    ucEditor *ed = p.txtEdit();
    // The popup's answers are compared as digit strings.
    if (answer == QLatin1String("1")) {
        p.PaneKeyUp(112, 0);
    } else if (answer == QLatin1String("3")) {
        // Turning HTML off reapplies the dialect and sets NoHtmlDetect. Turning it on selects the
        // HTML grid and clears NoHtmlDetect.
        if (ed->bHtml) {
            ed->bHtml = false;
            p.ApplyDialect();
            p.NoHtmlDetect = true;
        } else {
            ed->bHtml = true;
            p.ucCode()->sGrid(QStringLiteral("HTML"));
            p.NoHtmlDetect = false;
        }
    } else if (answer == QLatin1String("4")) {
        ed->bHtml = false;
        p.ucCode()->sGrid(QStringLiteral("TEXT"));
        p.NoHtmlDetect = true;
    } else if (answer == QLatin1String("5")) {
        // The nested RunAction(7) opens the other-database prompt with a name box. Its common end
        // clears FetchOtherText and restores the server and database.
        p.FetchOtherText = true;
        RunAction(7);
    } else if (answer == QLatin1String("6")) {
        sys::StartProgram(ProgramFolder::binPath() + QStringLiteral("/Fennoral"), QStringList(), sys::vbNormalFocus);
        // Skipping the common end leaves focus with the started program instead of returning it to
        // the editor.
        commonEnd = false;
    }
}

void EditOperations::RunAction(int op)
{
    // These are kept so that an operation which changes uServer or uDB, such as operation 7,
    // leaves the pane's own values in place afterwards.
    const QString keptServer = p.uServer, keptDb = p.uDB;
    bool commonEnd = true;
    ucEditor *ed = p.txtEdit();
    if (Len(p.SaveTarget) >= 2) {
        op = 7;
    } else {
        p.Frame()->hide();
        p.cmbOper()->setEnabled(true);
    }
    int key = 0;
    int shift = 0;
    switch (op) {
    case 0: case 1: case 2:
        // In the key table, Ctrl (shift 2) with 'P', 'T' and 'W' matches the Procedures, Tables
        // and Views rows.
        key = op == 0 ? 'P' : op == 1 ? 'T' : 'W';
        shift = 2;
        p.txtEdit_KeyDown(key, shift);
        break;
    case 3:
        triggerList();
        break;
    case 9:
        p.SetKeywordCase();
        break;
    case 10:
        p.Assist().RemoveDebugInfo();
        break;
    case 19: case 22:
        // These codes match the table's TextFunction and DuplicateLine rows for any shift state.
        key = op == 19 ? 115 : 117;
        p.txtEdit_KeyDown(key, shift);
        break;
    case 4: {
        const QString w = caretWord();
        // Words shorter than two characters are not passed on.
        if (Len(w) >= 2)
            emit p.GetFunc(w);
        break;
    }
    case 5:
        p.DlgTag = QStringLiteral("0");
        p.Files().OpenTextFile();
        break;
    case 6:
        p.Files().SaveTextToFile();
        break;
    case 7:
        otherDatabase();
        break;
    case 8: {
        QString text = ed->SelText();
        // A selection shorter than four characters sends the whole text instead, preceded by USE
        // of the pane's database and GO.
        if (Len(text) < 4)
            text = ed->Text();
        RunAnalyzer(QStringLiteral("USE ") + p.uDB + QStringLiteral("\r\nGO\r\n/*\r\n") + text, p.uServer, p.uDB);
        break;
    }
    case 11:
        // Skipping the common end leaves focus where it is.
        emit p.ExecHelp(Chr(1) + QStringLiteral("Template"));
        commonEnd = false;
        break;
    case 12: case 13: case 14: case 15: case 16:
        syntaxSwitch(op);
        break;
    case 17:
        emit p.SetAsCurrent();
        break;
    case 18:
        key = 46;
        ed->PicKeyDown(key, 4);
        break;
    case 20:
        key = 8;
        ed->PicKeyDown(key, 2);
        break;
    case 21:
        key = 1;
        ed->PicKeyDown(key, 0);
        break;
    case 23:
        key = 119;
        ed->PicKeyDown(key, 2);
        break;
    case 24:
        p.PaneKeyDown(122, 0);
        break;
    case 25:
        p.PaneKeyDown(123, 0);
        break;
    case 26:
        helpMenu(commonEnd);
        break;
    default:
        // Unknown indexes are only logged; the restore and the common end still run.
        qCInfo(lcObjEdit) << "operation" << op << "is not offered by this pane";
        break;
    }
    p.uServer = keptServer;
    p.uDB = keptDb;
    // The common end clears the fetch flag and the target version and refocuses the editor.
    if (commonEnd) {
        p.FetchOtherText = false;
        ed->setFocus();
        p.TargetVersion.clear();
    }
}

} // namespace objedit
