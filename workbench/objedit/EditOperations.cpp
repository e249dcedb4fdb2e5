#include "workbench/objedit/EditOperations.h"

#include "workbench/objedit/CaretWord.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "workbench/dialogs/frmSQLPr.h"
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
constexpr int kItemW = 2570, kItemH = 300;
constexpr int kTop = 60, kLeft = 60;
constexpr int kInfoH = 400;
} // namespace

const OperationItem *OperationItems()
{
    return kItems;
}

// ---- the panel

OperationsPanel::OperationsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    resize(forms::TwipsToPixels(kPanelW), forms::TwipsToPixels(kPanelH));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setGeometry(forms::TwipsToPixels(kLeft), forms::TwipsToPixels(kPanelH - kInfoH),
                        forms::TwipsToPixels(kPanelW - 2 * kLeft), forms::TwipsToPixels(kInfoH - 40));
    hide();
}

QRect OperationsPanel::ItemRect(int position) const
{
    if (position < 1 || position > OperationCount)
        return {};
    const int col = (position - 1) / 9, row = (position - 1) % 9;
    return {forms::TwipsToPixels(kLeft + col * (kItemW + 40)), forms::TwipsToPixels(kTop + row * (kItemH + 60)),
            forms::TwipsToPixels(kItemW), forms::TwipsToPixels(kItemH)};
}

int OperationsPanel::ItemAt(const QPoint &pt) const
{
    for (int pos = 1; pos <= OperationCount; ++pos)
        if (ItemRect(pos).contains(pt))
            return pos;
    return 0;
}

void OperationsPanel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), palette().window());
    // Bands of the list dialogs, the syntax switches and the format command; a paler one behind the saves.
    auto band = [&](int from, int to, const QColor &c) {
        g.fillRect(ItemRect(from).united(ItemRect(to)).adjusted(-2, -2, 2, 2), c);
    };
    band(1, 4, QColor(0xD8, 0xD8, 0xD8));
    band(13, 17, QColor(0xD8, 0xD8, 0xD8));
    band(22, 22, QColor(0xD8, 0xD8, 0xD8));
    band(6, 8, QColor(0xEC, 0xEC, 0xEC));
    g.setPen(QColor(0, 0, 0x80));
    auto below = [&](int pos) { const QRect r = ItemRect(pos); g.drawLine(r.left(), r.bottom() + 3, r.right(), r.bottom() + 3); };
    below(4);
    below(5);
    below(12);
    const int y8 = ItemRect(8).bottom() + 3;
    g.drawLine(ItemRect(1).left(), y8, ItemRect(27).right(), y8);
    g.setPen(Qt::black);
    for (int col = 1; col <= 2; ++col) {
        const int x = ItemRect(col * 9 + 1).left() - 2;
        g.drawLine(x, ItemRect(1).top(), x, ItemRect(9).bottom());
    }
    g.drawRect(ItemRect(22).adjusted(-2, -2, 1, 1));
    if (m_hot > 0) {
        g.setPen(QColor(0, 0, 0xC0));
        g.drawRect(ItemRect(m_hot).adjusted(0, 0, -1, -1));
    }
    g.setPen(palette().color(QPalette::WindowText));
    for (int pos = 1; pos <= OperationCount; ++pos) {
        const QRect r = ItemRect(pos);
        const QRect icon(r.left() + 2, r.top() + (r.height() - 14) / 2, 14, 14);
        g.fillRect(icon, QColor::fromHsv((kItems[pos - 1].icon * 37) % 360, 120, 200));
        g.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromLatin1(kItems[pos - 1].caption));
    }
}

void OperationsPanel::mouseMoveEvent(QMouseEvent *event)
{
    const int pos = ItemAt(event->position().toPoint());
    if (pos != m_hot) {
        m_hot = pos;
        m_info->setText(pos ? QString::fromLatin1(kItems[pos - 1].tip) : QString());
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
    if (isVisible()) {
        hide();
        emit Closed();
    }
}

// ---- the runner

QString EditOperations::OtherPrompt(const QString &server, const QString &database, bool withName)
{
    QString t = QStringLiteral("||Server:=") + server + QStringLiteral("|DataBase:=") + database + QStringLiteral("|");
    if (withName)
        t += QStringLiteral("ProcName:=|");
    return t;
}

void EditOperations::ParseOtherAnswer(const QString &answer, bool withName, QString &server, QString &database,
                                      QString &name)
{
    auto between = [](const QString &s) {
        const int eq = InStr(s, QStringLiteral("="));
        if (eq == 0)
            return QString();
        const int bar = InStr(eq + 1, s, QStringLiteral("|"));
        return bar == 0 ? QString() : Mid(s, eq + 1, bar - eq - 1);
    };
    server = between(answer);
    QString cut;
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
    if (op == 12) {
        p.ucCode()->sGrid(QStringLiteral("VB"));
        ed->noColor = true;
        ed->Text(ed->Text());
        p.Assist().cmdView_Click();
        return;
    }
    static const char *modes[] = {"SQL", "ORA", "C", "PWS"};
    ed->bOra = op != 13;
    ed->noColor = false;
    ed->Text(ed->Text());
    p.ucCode()->sGrid(QString::fromLatin1(modes[op - 13]));
    p.Assist().cmdView_Click();
}

void EditOperations::otherDatabase()
{
    QString server, database, name;
    const int bar = InStr(p.SaveTarget, QStringLiteral("|"));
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
    p.TargetVersion = QStringLiteral("7");
    ado::Recordset rs = p.TargetConn.Execute(QStringLiteral("select @@version"));
    if (rs.State() != 0) {
        if (!rs.EOF_() && (rs.Fields().Item(0).Value().toString() + vbCrLf).contains(QStringLiteral(" 6.")))
            p.TargetVersion = QStringLiteral("6");
        rs.Close();
    }
    p.uServer = server;
    p.uDB = database;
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
    if (answer == QLatin1String("1")) {
        p.PaneKeyUp(112, 0);
    } else if (answer == QLatin1String("3")) {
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
        p.FetchOtherText = true;
        RunAction(7);
    } else if (answer == QLatin1String("6")) {
        sys::StartProgram(ProgramFolder::binPath() + QStringLiteral("/Fennoral"), QStringList(), sys::vbNormalFocus);
        commonEnd = false;
    }
}

void EditOperations::RunAction(int op)
{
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
        key = op == 0 ? 'P' : op == 1 ? 'T' : 'W';
        shift = 2;
        p.txtEdit_KeyDown(key, shift);
        break;
    case 9:
        p.SetKeywordCase();
        break;
    case 10:
        p.Assist().RemoveDebugInfo();
        break;
    case 19: case 22:
        key = op == 19 ? 115 : 117;
        p.txtEdit_KeyDown(key, shift);
        break;
    case 4: {
        const QString w = caretWord();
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
        if (Len(text) < 4)
            text = ed->Text();
        RunAnalyzer(QStringLiteral("USE ") + p.uDB + QStringLiteral("\r\nGO\r\n/*\r\n") + text, p.uServer, p.uDB);
        break;
    }
    case 11:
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
        qCInfo(lcObjEdit) << "operation" << op << "is not offered by this pane";
        break;
    }
    p.uServer = keptServer;
    p.uDB = keptDb;
    if (commonEnd) {
        p.FetchOtherText = false;
        ed->setFocus();
        p.TargetVersion.clear();
    }
}

} // namespace objedit
