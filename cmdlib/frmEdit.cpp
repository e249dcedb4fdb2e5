/*
 * Runs the library's code editor window and packs its three editor panes into one string, so that
 * a later Display can rebuild them. MakeEditorState writes that string and ReadEditorState reads
 * it back: the pane digit, then for each pane five fields split by character 1 and ended by
 * character 2. Display either seeds every pane from its arguments or restores them from sSave,
 * starts the grid pane, shows the window modally and afterwards puts back the module's current
 * server and database. GetFunc, raised by a pane, saves the state into sSave and closes the window
 * with the pane's text as the answer.
 */
#include "cmdlib/frmEdit.h"

#include "cmdlib/ModuleState.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/ucEdit.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace virmont {

namespace {
// Character 1 separates the fields of a pane's record; character 2 ends the record.
const QChar kOne(1);
const QChar kTwo(2);
} // namespace

QString MakeEditorState(int pane, const EditPaneState states[3])
{
    // ReadEditorState reads only the first character back as the pane, so the pane must be a
    // single digit.
    QString s = QString::number(pane);
    for (int i = 0; i < 3; ++i)
        s += states[i].ver + kOne + QString::number(states[i].caret) + kOne + states[i].server + kOne
             + states[i].database + kOne + states[i].text + kTwo;
    return s;
}

int ReadEditorState(const QString &saved, int &pane, EditPaneState states[3])
{
    // An empty string gives pane 1; a first character that is not a digit gives 0, which Display
    // treats like 1, because only 2 and 3 switch tabs.
    pane = saved.isEmpty() ? 1 : saved.left(1).toInt();
    QStringView rest = QStringView(saved).mid(1);
    int restored = 0;
    for (int i = 0; i < 3; ++i) {
        QStringView fields[4];
        qsizetype at = 0;
        bool complete = true;
        // Reads ver, caret, server and database in that order; for example "v" 1 "12" 1 "srv" 1
        // "db" 1 "select 1" 2 gives caret 12 and text "select 1".
        for (int f = 0; f < 4; ++f) {
            const qsizetype one = rest.indexOf(kOne, at);
            // The first mark must stand after something; the others may close empty fields.
            if (one < 0 || (f == 0 && one == 0)) {
                complete = false;
                break;
            }
            fields[f] = rest.mid(at, one - at);
            at = one + 1;
        }
        // The text runs from after the fourth mark up to the next character 2, so the text may
        // hold character 1 but not character 2.
        const qsizetype two = complete ? rest.indexOf(kTwo, at) : -1;
        if (!complete || two < 0)
            break;
        states[i].ver = fields[0].toString();
        states[i].caret = fields[1].toInt();
        states[i].server = fields[2].toString();
        states[i].database = fields[3].toString();
        states[i].text = rest.mid(at, two - at).toString();
        // Moves past this record so the next pane's search starts at its own first field.
        rest = rest.mid(two + 1);
        ++restored;
    }
    return restored;
}

QString EditorCaption(const QString &server, const QString &database, const QString &text)
{
    QString caption = QStringLiteral("Server:  ") + server + QStringLiteral("     DataBase:  ") + database;
    // Only the first 300 characters are searched, in upper case, so "create " in any case matches.
    const qsizetype at = text.left(300).toUpper().indexOf(QLatin1String("CREATE "));
    if (at >= 0) {
        // Starting at at + 6 keeps the blank after CREATE; for "CREATE PROCEDURE p" followed by CR
        // LF, the caption gains "      " then " PROCEDURE p".
        QString tail = text.mid(at + 6, 40);
        const qsizetype crlf = tail.indexOf(QLatin1String("\r\n"));
        if (crlf >= 0)
            tail = tail.left(crlf);
        caption += QStringLiteral("      ") + tail;
    }
    return caption;
}

frmEdit::frmEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Code editor"));
    ucTab = new QTabWidget(this);
    ucTab->setObjectName(QStringLiteral("ucTab"));
    for (int i = 0; i < 3; ++i) {
        // All panes share m_host.
        ucEdits[i] = new ucEdit(nullptr, objedit::EditVariant::Library, &m_host);
        ucEdits[i]->setObjectName(QStringLiteral("ucEdit%1").arg(i + 1));
        ucTab->addTab(ucEdits[i], QStringLiteral("Edit %1").arg(i + 1));
        // Passes the pane's 1-based number, which GetFunc writes as the pane to show next time.
        connect(ucEdits[i], &ucEdit::GetFunc, this, [this, i](const QString &text) { GetFunc(i + 1, text); });
    }
    ucGrid1 = new ucGrid(nullptr, grid::GridVariant::Library, &m_host);
    ucGrid1->setObjectName(QStringLiteral("ucGrid1"));
    ucTab->addTab(ucGrid1, QStringLiteral("Grid"));
    // Any ConSave from the grid marks the shared connection for reopening once the window closes.
    connect(ucGrid1, &ucGrid::ConSave, this, [this] { m_gridChanged = true; });
    // The tab strip hands the focus on to the editor of its tab.
    connect(ucTab, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < 3)
            ucEdits[index]->txtPlain()->setFocus();
    });
    // The starting size equals the minimum that resizeEvent enforces.
    resize(forms::TwipsToPixels(11000), forms::TwipsToPixels(7470));
}

QString frmEdit::Display(QString &sServak, QString &sDBase, QString &sParm, QString &ssVer, bool &b_Ora)
{
    m_answer.clear();
    m_gridChanged = false;
    bOra = b_Ora;
    ModuleState &m = Module();
    // The current server, database and connection string are taken before the window opens,
    // because its panes may change them.
    const QString curServer = m.CurServer;
    const QString curDatabase = m.CurDatabase;
    const QString connText = m.SharedConn ? m.SharedConn->ConnectionString() : QString();

    int pane = 1;
    // A saved state shorter than two characters counts as none; then every pane gets the
    // arguments' server, database and version, but only the first pane gets sParm.
    if (sSave.size() < 2) {
        for (ucEdit *e : ucEdits) {
            e->uServer = sServak;
            e->uDB = sDBase;
            e->us_Ver = ssVer;
            e->bOra = bOra;
        }
        ucEdits[0]->Text(sParm);
    } else {
        EditPaneState states[3];
        // Panes after the last restored record keep whatever they held before.
        const int restored = ReadEditorState(sSave, pane, states);
        for (int i = 0; i < restored; ++i) {
            ucEdit *e = ucEdits[i];
            e->SelStart(states[i].caret);
            e->uServer = states[i].server;
            e->uDB = states[i].database;
            e->us_Ver = states[i].ver;
            e->bOra = bOra;
            e->Text(states[i].text);
        }
    }
    ucGrid1->uServer = sServak;
    ucGrid1->uDB = sDBase;
    setWindowTitle(EditorCaption(sServak, sDBase, sParm));
    // Cleared here, so a close that does not go through GetFunc leaves no state for the next
    // Display.
    sSave.clear();
    QString zero = QStringLiteral("Select 0");
    bool ora = bOra;
    ucGrid1->Start(zero, ora);
    // The grid pane's start captions the window after its database; the editor's caption stands.
    setWindowTitle(EditorCaption(sServak, sDBase, sParm));
    if (pane == 2 || pane == 3)
        ucTab->setCurrentIndex(pane - 1);

    modal::ShowModal(this);

    m.CurServer = curServer;
    m.CurDatabase = curDatabase;
    // The connection is reopened with the string taken before the window opened.
    if (m_gridChanged)
        ReopenSharedConnection(connText);
    return m_answer;
}

void frmEdit::GetFunc(int pane, const QString &text)
{
    EditPaneState states[3];
    for (int i = 0; i < 3; ++i) {
        const ucEdit *e = ucEdits[i];
        states[i] = {e->us_Ver, e->SelStart(), e->uServer, e->uDB, e->Text()};
    }
    // The state is saved before the window closes, while every pane still holds its text.
    sSave = MakeEditorState(pane, states);
    m_answer = text;
    hide();
    done(0);
}

void frmEdit::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    const int minW = forms::TwipsToPixels(11000);
    const int minH = forms::TwipsToPixels(7470);
    // Below the minimum the window is only resized; the resize raises another resizeEvent, which
    // lays out the tabs.
    if (width() < minW || height() < minH) {
        resize(std::max(width(), minW), std::max(height(), minH));
        return;
    }
    // The tabs fill the window, less 100 twips across and 420 twips down.
    ucTab->setGeometry(0, 0, width() - forms::TwipsToPixels(100), height() - forms::TwipsToPixels(420));
}

} // namespace virmont
