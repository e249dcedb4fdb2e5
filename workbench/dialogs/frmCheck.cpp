/*
 * Runs the "Checking names" dialog: a combo of seven actions, plus one for the explorer's
 * procedure, chooses what the list box shows. The views are name breaches, spelled names, the
 * dictionary, every procedure's variables, the help page, the log of recent objects and the
 * double-click protocol. Display points the shared rules-page path at the database's page, then
 * runs the dialog modally. The first show picks a page if none exists and opens the log view. A
 * double-click arms a 300 ms timer that opens the clicked object in frmMsDet. Cancel, Compare and
 * a Chr(0) search end the dialog through finish, whose result Display returns.
 */
#include "workbench/dialogs/frmCheck.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/dialogs/NameRules.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSet>
#include <QTimer>

Q_LOGGING_CATEGORY(lcCheck, "talvo.dialogs.check")

using namespace RURereza;

namespace {

const QString CrLf = QStringLiteral("\r\n");

int Px(double twips) { return forms::TwipsToPixels(twips); }

// Long runs let the window answer now and then; the output stays the same.
class Breather {
public:
    void operator()()
    {
        if (!m_clock.isValid())
            m_clock.start();
        if (m_clock.elapsed() >= 100) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_clock.restart();
        }
    }

private:
    QElapsedTimer m_clock;
};

// The hourglass for the life of a check.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};


} // namespace

// A function-local static, so the chosen page outlives each dialog and is shared by every
// instance.
QString &frmCheck::RulesPagePath()
{
    static QString path;
    return path;
}

// Example: "x=Sales.nlg" gives "Sales.nlg", the dot before "nlg", and Wizards/SalesChk.nlg with
// formed set. A value without a dot comes back as written with formed false, and one without "="
// gives a null string.
QString frmCheck::CandidatePath(const QString &strIn, bool *formed)
{
    if (formed)
        *formed = false;
    const qsizetype eq = strIn.indexOf(u'=');
    if (eq < 0)
        return QString();
    const QString file = strIn.mid(eq + 1).trimmed();
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot < 0)
        return file;
    if (formed)
        *formed = true;
    return ProgramFolder::file(QStringLiteral("Wizards/") + file.left(dot) + QStringLiteral("Chk") + file.mid(dot));
}

// Keeps log lines whose upper-cased text holds the server and the database each between tabs. Only
// the first line of each name counts, compared without case. Example: "Orders\tSRV\tDB\t{x}"
// becomes "Orders, x", since the name keeps its tab and tabs turn to commas at the end.
QString frmCheck::LogEntries(const QString &logText, const QString &server, const QString &database)
{
    const QString tab = QStringLiteral("\t");
    const QString wantServer = tab + server.toUpper() + tab;
    const QString wantBase = tab + database.toUpper() + tab;
    QStringList entries;
    QSet<QString> seen;
    for (const QString &line : vb::CompleteLines(logText)) {
        const QString upper = line.toUpper();
        if (!upper.contains(wantServer) || !upper.contains(wantBase))
            continue;
        const qsizetype firstTab = line.indexOf(u'\t');
        // The name keeps its closing tab, so it ends in "," in the output.
        QString name = line.left(firstTab + 1);
        name.remove(u'(');
        const QString key = name.toUpper();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const qsizetype open = line.indexOf(u'{');
        const qsizetype close = open < 0 ? -1 : line.indexOf(u'}', open + 1);
        const QString date = close < 0 ? QString() : line.mid(open + 1, close - open - 1);
        entries << name + u' ' + date;
    }
    return entries.join(CrLf).replace(u'\t', u',');
}

// Example: "Table: Orders, x" gives "Table: Orders|" and "usp_A, y" gives "Procedure:   usp_A|".
// Lines of one character or less after trimming are dropped.
QString frmCheck::CompareAnswer(const QString &selected)
{
    QString out;
    for (const QString &line : selected.split(CrLf)) {
        const qsizetype comma = line.indexOf(u',');
        QString piece = (comma < 0 ? line : line.left(comma)).trimmed();
        if (piece.size() <= 1)
            continue;
        if (!piece.contains(u':'))
            piece = QStringLiteral("Procedure:   ") + piece;
        out += piece + u'|';
    }
    return out;
}

frmCheck::frmCheck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Checking names"));
    setModal(true);
    auto *label = new QLabel(QStringLiteral("Actions:"), this);
    label->setGeometry(Px(120), Px(150), Px(800), Px(300));
    cmbActions = new QComboBox(this);
    cmbActions->setObjectName(QStringLiteral("cmbActions"));
    cmbActions->setGeometry(Px(950), Px(120), Px(3600), Px(330));
    cmbActions->addItems({QStringLiteral("Checking Names"), QStringLiteral("Spelling Names"), QStringLiteral("Dictionary"),
                          QStringLiteral("All Procedured"), QStringLiteral("Show zero template"),
                          QStringLiteral("Show Log-file"), QStringLiteral("Show Dbl_Click protocol!")});
    txtError = new ucListBox(this);
    txtError->setObjectName(QStringLiteral("txtError"));
    txtError->setGeometry(Px(120), Px(600), Px(9750), Px(4560));
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setSortingEnabled(true);
    lst->hide();
    cmdOpen = new QPushButton(QStringLiteral("Open..."), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdShow = new QPushButton(QStringLiteral("Syntax info"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdOpen, cmdShow, cmdCancel}) {
        b->setAutoDefault(false);
        b->resize(Px(1500), Px(375));
    }
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(300);

    // activated fires only on user choice, so code that sets the index must call cmbActions_Click
    // itself.
    connect(cmbActions, &QComboBox::activated, this, [this] { cmbActions_Click(); });
    connect(cmdOpen, &QPushButton::clicked, this, &frmCheck::cmdOpen_Click);
    connect(cmdShow, &QPushButton::clicked, this, &frmCheck::cmdShow_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(QString()); });
    connect(tmr, &QTimer::timeout, this, &frmCheck::tmr_Timer);
    // The double-click only arms the timer; tmr_Timer does the work after the list box's own
    // handling is over.
    connect(txtError, &ucListBox::DblClick, this, [this] { tmr->start(); });
    connect(lst, &QListWidget::itemClicked, this, [this] { lst_Click(); });
    // Only a search text starting with Chr(0) ends the dialog, with Chr(0) and the text after its
    // first colon, trimmed.
    connect(txtError, &ucListBox::Search, this, [this](const QString &text) {
        if (!text.startsWith(QChar(0)))
            return;
        const qsizetype colon = text.indexOf(u':');
        finish(QString(QChar(0)) + (colon < 0 ? text.mid(1) : text.mid(colon + 1)).trimmed());
    });
    resize(Px(10000), Px(6000));
}

QString frmCheck::Display(const QString &strIn, const QString &sProc, ado::Connection *cnSQ1)
{
    ErrStage = QStringLiteral("frmCheck.Display");
    mResult.clear();
    // Reset so showEvent runs its first-show steps again for this display.
    mStarted = false;
    if (sProc.size() > 1)
        cmbActions->addItem(QStringLiteral("Procedure ") + sProc);
    mConn = cnSQ1;
    bool formed = false;
    const QString candidate = CandidatePath(strIn, &formed);
    // A path already set in this run wins over the setting's candidate.
    if (RulesPagePath().size() < 2)
        RulesPagePath() = candidate;
    if (formed && !QFileInfo::exists(RulesPagePath())) {
        // The database's own page starts as a copy of the default one.
        QString text;
        textfiles::GetFileText(ProgramFolder::file(QStringLiteral("TalvoChk.nlg")), text);
        QString error;
        if (!textfiles::PutFileText(RulesPagePath(), text, &error))
            ShowError(QStringLiteral("Cannot write ") + RulesPagePath() + QStringLiteral(": ") + error);
    }
    txtError->OnOffMenu(QStringLiteral("List"), false);
    modal::ShowModal(this);
    // Stops a double-click still pending when the dialog closes.
    tmr->stop();
    return mResult;
}

void frmCheck::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mStarted)
        return;
    mStarted = true;
    if (RulesPagePath().size() < 2 || !QFileInfo::exists(RulesPagePath()))
        chooseRulesPage();
    else
        setWindowTitle(QStringLiteral("Checking names. File=") + RulesPagePath());
    // setCurrentIndex alone does not emit activated, hence the direct call that shows the log
    // view.
    cmbActions->setCurrentIndex(5);
    cmbActions_Click();
}

void frmCheck::cmbActions_Click()
{
    cmdShow->show();
    cmdOpen->setText(QStringLiteral("Open..."));
    txtError->sGrid(QStringLiteral("TEXT"));
    mView = cmbActions->currentIndex();
    switch (mView) {
    case 0:
    case 1:
    case 2:
        CheckNames(mView);
        break;
    case 3:
        CheckAllProcVariables();
        break;
    case 4:
        StartHelpViewer({ProgramFolder::file(QStringLiteral("TalvoChk.nlg"))});
        break;
    case 5:
        cmdShow->hide();
        cmdOpen->setText(QStringLiteral("Compare..."));
        showLogList();
        break;
    case 6:
        cmdShow->hide();
        showDblClickProtocol();
        break;
    case 7:
        // mid(10) skips "Procedure ", the prefix Display gave the item.
        txtError->Text(CheckProcVariables(cmbActions->currentText().mid(10), false));
        break;
    default:
        break;
    }
}

void frmCheck::CheckNames(int mode)
{
    txtError->noColor = true;
    lst->clear();
    // Mode 2 is the spelled output (mode 1) plus a dictionary list whose clicks filter it. Mode 3
    // only loads the variable prefixes into mWork.
    const bool dictionary = mode == 2;
    if (dictionary)
        mode = 1;
    else
        placeLists(false);
    ErrStage = QStringLiteral("frmCheck.CheckNames");
    Hourglass hourglass;
    QString pageText;
    textfiles::GetFileText(RulesPagePath(), pageText);
    const namerules::RulesPage page = namerules::ReadRulesPage(pageText);
    if (mode == 3) {
        mWork = page.loaded ? page.varPrefixes() : QString();
        return;
    }
    Breather breathe;
    namerules::FieldList fields;
    if (mConn) {
        ado::Connection *conn = mConn;
        // breathe is captured by reference, which holds since fields dies with this call. A failed
        // lookup or an "Error:" answer returns false, and that table's columns go unchecked.
        fields = [conn, &breathe](const QString &table, QString &out) {
            breathe();
            QString name = table;
            QString error;
            if (!GetFieldList(name, *conn, true, &error))
                return false;
            out = CatalogResult;
            return !out.startsWith(QStringLiteral("Error:"));
        };
    }
    const QString out = namerules::CheckTables(page, TableListText, mode, fields)
                        + namerules::CheckProcedures(page, TableListText, ProcListText, mode);
    if (!dictionary) {
        txtError->Text(out);
        return;
    }
    const QString dict = page.dictionary();
    // With no Value=Description lines there is nothing to list, and the spelled output is not
    // shown.
    if (dict.size() < 3 || namerules::DictionaryEntries(dict).isEmpty()) {
        modal::MsgBox(QStringLiteral("There are no expressions like Value=Description."));
        return;
    }
    // Kept whole so lst_Click can show only the lines of a chosen description.
    mWork = out;
    txtError->Text(QString());
    lst->addItems(namerules::DictionaryEntries(dict));
    placeLists(true);
}

// With inRun false it loads the prefixes itself. Callers that check many procedures load them once
// and pass true. Without a connection the procedure text is empty. The result is also left in
// CatalogResult.
QString frmCheck::CheckProcVariables(const QString &procName, bool inRun)
{
    if (!inRun) {
        mWork.clear();
        CheckNames(3);
    }
    QString text;
    if (mConn) {
        QString error;
        if (GetProcText(procName, *mConn, QString(), &error))
            text = CatalogResult;
        else
            text = QStringLiteral("Error: ") + error;
    }
    CatalogResult = namerules::CheckProcVariables(procName, text, mWork);
    return CatalogResult;
}

void frmCheck::CheckAllProcVariables()
{
    mWork.clear();
    CheckNames(3);
    Hourglass hourglass;
    Breather breathe;
    QString out;
    for (const QString &line : vb::CompleteLines(ProcListText)) {
        breathe();
        out += CheckProcVariables(line, true);
    }
    txtError->Text(out);
}

void frmCheck::lst_Click()
{
    if (const QListWidgetItem *item = lst->currentItem())
        txtError->Text(namerules::LinesWith(mWork, item->text()));
}

void frmCheck::showLogList()
{
    txtError->Clear();
    const QString path = ProgramFolder::file(QStringLiteral("Settings/Talvo.log"));
    if (!QFileInfo::exists(path))
        return;
    QString text;
    textfiles::GetFileText(path, text);
    // Sets three columns for the log's comma-separated entries.
    txtError->sGrid(QStringLiteral(",5500,10500"));
    txtError->Text(LogEntries(text, CurServer, CurDatabase));
}

void frmCheck::showDblClickProtocol()
{
    txtError->Clear();
    const QString path = ProgramFolder::file(ProfileKind == QLatin1String("ORACLE") ? QStringLiteral("DBProtOra.sav")
                                                                                    : QStringLiteral("DBProt.sav"));
    if (!QFileInfo::exists(path))
        return;
    QString text;
    textfiles::GetFileText(path, text);
    txtError->Text(text);
}

void frmCheck::chooseRulesPage()
{
    modal::FileDialogRequest req;
    req.filter = QStringLiteral("Nelgar Files (*.nlg)|*.nlg|All Files (*.*)|*.*");
    req.initialDir = ProgramFolder::file(QStringLiteral("Wizards"));
    const QString file = modal::OpenFile(req);
    if (file.isEmpty())
        return;
    // A cancelled dialog keeps the earlier page.
    RulesPagePath() = file;
    setWindowTitle(QStringLiteral("Checking names. File=") + file);
    SetCurDir(QString());
}

void frmCheck::cmdOpen_Click()
{
    // Syntax info is hidden only in views 5 and 6, where this button answers with the selection
    // instead of choosing a page.
    if (!cmdShow->isHidden()) {
        chooseRulesPage();
        return;
    }
    QString selected = txtError->getValue();
    // Without a selected value, the current list line is used.
    if (selected.isEmpty())
        selected = txtError->List(txtError->ListIndex());
    finish(CompareAnswer(selected + CrLf));
}

void frmCheck::cmdShow_Click()
{
    if (RulesPagePath().size() > 1)
        StartHelpViewer({RulesPagePath()});
}

void frmCheck::tmr_Timer()
{
    tmr->stop();
    QString line = txtError->List(txtError->ListIndex());
    QString name;
    // In the protocol view the whole line is the name. Colons become spaces, so "Table:" also
    // matches the "Table " test below.
    if (mView == 6) {
        name = line.trimmed();
        line.replace(u':', u' ');
    } else {
        // Example: "Orders: wrong prefix" in a check view gives "Orders". A stop character missing
        // or at the very start shows nothing.
        const QChar stop = mView == 5 ? u',' : u':';
        const qsizetype at = line.indexOf(stop);
        if (at <= 0)
            return;
        name = line.left(at).trimmed();
    }
    if ((mView == 5 || mView == 6) && name.contains(u':'))
        name = name.mid(name.indexOf(u':') + 1).trimmed();
    // The list's mark-up is no part of the name.
    name.remove(QStringLiteral("/+\\"));
    name.remove(QStringLiteral("/-\\"));
    if (name.isEmpty())
        return;
    // A line naming a table or a field prefix opens the table list (kind 1), any other the
    // procedure list (kind 2).
    const bool table = line.contains(QStringLiteral("Table ")) || line.contains(QStringLiteral("FieldPrefix"));
    QString master = table ? TableListText : ProcListText;
    ErrStage = QStringLiteral("frmCheck.DblClick");
    frmMsDet dlg(this);
    dlg.Display(master, table ? 1 : 2, name, mConn);
}

void frmCheck::finish(const QString &result)
{
    mResult = result;
    // mResult is set before done so Display returns it once ShowModal ends.
    hide();
    done(0);
}

void frmCheck::placeLists(bool dictionaryShown)
{
    const int w = width();
    const int h = height();
    if (!dictionaryShown) {
        lst->hide();
        txtError->setGeometry(Px(120), Px(600), w - Px(250), h - Px(1440));
        return;
    }
    // The dictionary list takes 2700 twips at the top. The list box goes under it, at least 300
    // twips high.
    lst->setGeometry(Px(120), Px(600), w - Px(250), Px(2700));
    const int top = lst->geometry().bottom() + Px(70);
    txtError->setGeometry(Px(120), top, w - Px(250), std::max(Px(300), h - Px(950) - top));
    lst->show();
}

void frmCheck::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = std::max(width(), Px(10000));
    const int h = std::max(height(), Px(6000));
    // Enforces the least size of 10000 by 6000 twips. The resize raises this event again, which
    // then lays out, so this pass stops here.
    if (w != width() || h != height()) {
        resize(w, h);
        return;
    }
    const int top = h - Px(800);
    cmdOpen->move(Px(3000), top);
    cmdShow->move(Px(4700), top);
    cmdCancel->move(Px(6400), top);
    placeLists(lst->isVisible());
}
