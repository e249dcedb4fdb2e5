// The command library's build of the editor pane: a plain text box in place of the code editor, a caret position
// kept until the box next gets the focus, a plain operations list, and the simple file open and save.
#include "workbench/objedit/ucEdit.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/grid/GridVariant.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/objedit/EditKeys.h"
#include "workbench/objedit/EditOperations.h"
#include "workbench/objedit/FindReplace.h"
#include "workbench/objedit/LibSave.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The operations list's lines in the order lst_DblClick's cases expect, so an entry moved here
// must move there too; row 5 is a separator of 21 '=' signs with no case, so double-clicking it
// does nothing.
const QStringList kLines = {QStringLiteral("Procedures"),   QStringLiteral("Tables & Views"),
                             QStringLiteral("Views"),        QStringLiteral("Triggers"),
                             QStringLiteral("Show object"),  QString(21, QLatin1Char('=')),
                             QStringLiteral("Open File..."), QStringLiteral("Save As..."),
                             QStringLiteral("Save in other DataBase...")};

// Hides the list when it loses the focus and gives the drop-down back.
class ListFocus : public QObject {
public:
    // Parented to the list, so the filter is deleted with it.
    ListFocus(QListWidget *list, QComboBox *combo) : QObject(list), m_list(list), m_combo(combo) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            m_list->hide();
            m_combo->setEnabled(true);
        }
        // Returning false lets the focus-out still reach the list after it is hidden.
        return false;
    }

private:
    QListWidget *m_list;
    QComboBox *m_combo;
};

// Used by LibCaretWord, so a dotted name such as dbo.T1 is taken as one word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('#')
           || c == QLatin1Char('@') || c == QLatin1Char('$');
}

// The layout numbers below are twips; this turns each into pixels at the point of use.
int tw(int twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

// Needs the workbench controls (m_txtEdit, m_cmbOper, the buttons, m_ucCode) to exist already,
// since it hides, reuses or re-labels them.
void ucEdit::buildLibrary()
{
    m_plain = new QPlainTextEdit(this);
    m_plain->setObjectName(QStringLiteral("txtEdit"));
    m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The pane's eventFilter sees the box's events, which is where its keys and its focus-in reach
    // the pane.
    m_plain->installEventFilter(this);
    m_txtEdit->hide();
    m_plain->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lst = new QListWidget(this);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->addItems(kLines);
    m_lst->hide();
    m_lst->installEventFilter(new ListFocus(m_lst, m_cmbOper));
    // The list is hidden and the drop-down enabled before the line runs, so a dialog it opens does
    // not leave the list over the text.
    connect(m_lst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int index = m_lst->row(item);
        m_lst->hide();
        m_cmbOper->setEnabled(true);
        lst_DblClick(index);
    });
    connect(m_plain, &QPlainTextEdit::textChanged, this, [this] { SetSaveEnabled(true); });
    m_cmdHelp->setText(QStringLiteral("Back"));
    m_cmdHelp->setToolTip(QStringLiteral("Back to the caller"));
    m_cmdUc->setToolTip(QStringLiteral("Guide (F1)"));
    m_cmdFind->setToolTip(QStringLiteral("Search (Ctrl-F)"));
    m_cmdgSave->setToolTip(QStringLiteral("Save into DataBase"));
    m_cmdgRun->setToolTip(QStringLiteral("Run the text, or show the selected query in a grid"));
    libLayout();
}

// Reads bOra, so the dialect must be set before this runs for the colouring to match.
void ucEdit::libLayout()
{
    // What the library's build does not carry stays out of sight (the workbench layout shows what fits).
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmdMore, m_cmdExit, m_cmdDebug, m_cmdMax1, m_txtEdit})
        w->hide();
    // The buttons it does carry close up behind the font button.
    int x = 5000;
    // Each button starts 30 twips after the previous one ends: run at 5000, help 5680, find 6360,
    // view 7040, and the 300-wide guide button at 7720.
    for (QPushButton *b : {m_cmdgRun, m_cmdHelp, m_cmdFind, m_cmdView, m_cmdUc}) {
        const int bw = b == m_cmdUc ? 300 : 650;
        b->setGeometry(tw(x), tw(60), tw(bw), tw(300));
        b->setVisible(true);
        x += bw + 30;
    }
    m_ucCode->sGrid(bOra ? QStringLiteral("ORA") : QStringLiteral("SQL"));
    const int w = width();
    const int h = height();
    // The box takes the hidden editor's top-left corner and is 200 twips narrower and 500 lower
    // than the pane, never below 0.
    m_plain->setGeometry(m_txtEdit->x(), m_txtEdit->y(), std::max(0, w - tw(200)), std::max(0, h - tw(500)));
}

qint32 ucEdit::SelStart() const
{
    // Without the library's box the workbench editor answers.
    if (!m_plain)
        return m_txtEdit->SelStart();
    if (m_pendingCaret >= 0)
        return m_pendingCaret;
    // The box counts a line end as one character; callers count CR LF as two.
    const QString t = m_plain->toPlainText();
    const int pos = m_plain->textCursor().selectionStart();
    // Counts the selection's start, not its end. Example: box text "ab\ncd" with the caret before
    // 'd' is 4, plus one line break before it gives 5, the index of 'd' in "ab\r\ncd".
    return pos + int(QStringView(t).left(pos).count(QLatin1Char('\n')));
}

void ucEdit::SelStart(qint32 pos)
{
    if (!m_plain) {
        m_txtEdit->SelStart(pos);
        return;
    }
    m_pendingCaret = pos;
    // Without the focus the value only waits in m_pendingCaret, and the getter returns it
    // unchanged.
    if (m_plain->hasFocus())
        applyPendingCaret();
}

void ucEdit::applyPendingCaret()
{
    const qint32 want = m_pendingCaret;
    // Cleared first so each pending position is applied once.
    m_pendingCaret = -1;
    // 0 or less leaves the caret where it is rather than moving it to the start.
    if (want <= 0)
        return;
    const QString t = m_plain->toPlainText();
    // From a position that counts CR LF as two to the box's own.
    int crlfPos = 0;
    int i = 0;
    // Stops at the first character whose CR LF count reaches want. Example: "ab\ncd" with want 5
    // ends at i = 4, before 'd'; want 3 falls inside the CR LF pair and lands at 3, the start of
    // "cd"; a want past the end stops at the text's end.
    for (; i < t.size() && crlfPos < want; ++i)
        crlfPos += t.at(i) == QLatin1Char('\n') ? 2 : 1;
    QTextCursor c = m_plain->textCursor();
    c.setPosition(i);
    m_plain->setTextCursor(c);
}

void ucEdit::LibGoToLine(int n)
{
    const QString t = m_plain->toPlainText();
    int pos = 0;
    // n of 1 or less keeps pos 0. Example: n = 3 on "a\nb\nc" skips two breaks to pos 4 and
    // selects 'c'. A number past the last line stops at that line's start.
    for (int line = 1; line < std::min(n, 1001) && pos < t.size(); ++line) {
        const qsizetype eol = t.indexOf(QLatin1Char('\n'), pos);
        if (eol < 0)
            break;
        pos = int(eol) + 1;
    }
    QTextCursor c = m_plain->textCursor();
    c.setPosition(pos);
    // Clamped so the one-character selection is empty at the end of the text.
    c.setPosition(std::min<int>(pos + 1, int(t.size())), QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
    // Clears the line-number box that asked for the jump.
    m_txtNum->clear();
    m_plain->setFocus();
}

void ucEdit::OpenOperationsList()
{
    if (!m_lst)
        return;
    // Placed just under the drop-down with its width and 2000 twips high; the drop-down stays
    // disabled until the list hides on focus loss or a double click.
    m_lst->setGeometry(m_cmbOper->x(), m_cmbOper->geometry().bottom() + 1, m_cmbOper->width(), tw(2000));
    m_cmbOper->setEnabled(false);
    m_lst->setCurrentRow(0);
    m_lst->show();
    m_lst->raise();
    m_lst->setFocus();
}

QString ucEdit::LibCaretWord() const
{
    const QTextCursor c = m_plain->textCursor();
    // A selection of two or more characters wins; QTextCursor reports its line breaks as U+2029,
    // turned back into CR LF here.
    if (c.selectedText().size() >= 2)
        return c.selectedText().replace(QChar(0x2029), QStringLiteral("\r\n"));
    const QString t = m_plain->toPlainText();
    int a = c.position();
    int b = a;
    // A single selected character counts as none: the word is taken around the cursor's position.
    // An empty string comes back when neither neighbour is a word character.
    while (a > 0 && isWordChar(t.at(a - 1)))
        --a;
    while (b < t.size() && isWordChar(t.at(b)))
        ++b;
    return t.mid(a, b - a);
}

void ucEdit::lst_DblClick(int index)
{
    // A caret set while the box had no focus is applied first, so the word and positions used
    // below are the intended ones.
    if (m_pendingCaret >= 0)
        applyPendingCaret();
    switch (index) {
    case 0: LibObjectDialog('P'); break;
    case 1: LibObjectDialog('T'); break;
    case 2: LibObjectDialog('W'); break;
    case 3: LibTriggerList(); break;
    case 4: {
        const QString word = LibCaretWord();
        if (word.size() >= 2)
            emit GetFunc(QStringLiteral("BACK:") + word);
        // Returns without refocusing the box, and a word under 2 characters raises nothing.
        return;
    }
    case 6: LibOpenFile(); break;
    case 7: LibSaveFile(); break;
    case 8: LibOtherDatabase(); break;
    default: return;
    }
    m_plain->setFocus();
}

bool ucEdit::libKeyDown(int code, int shift)
{
    // Only shift value 2 is handled here; any other returns false so the caller handles the key.
    if (shift != 2)
        return false;
    switch (code) {
    // The letter itself goes on as the dialog's key.
    case 'P': case 'T': case 'W': LibObjectDialog(code); return true;
    case 'F': LibFind(); return true;
    case 32: LibChooser(); return true;
    case 9:
        // Ctrl+Tab: the list view.
        ListLayout = 1;
        // ListLayout is set to 1 before the list is shown.
        ShowMessageList();
        LibView();
        return true;
    default: return false;
    }
}

void ucEdit::LibObjectDialog(int key)
{
    if (!m_host)
        return;
    QString word = LibCaretWord();
    QString list;
    long mode = 2;
    // Tables and views are fetched together once and kept in ObjLists; a list shorter than 2
    // characters counts as not yet fetched.
    if (key == 'T') {
        if (ObjLists.sTblList.size() < 2)
            ObjLists.sTblList = m_host->ObjectNames(QStringLiteral("TABLE")) + m_host->ObjectNames(QStringLiteral("VIEW"));
        list = ObjLists.sTblList;
        mode = 1;
    } else if (key == 'P') {
        if (ObjLists.sPrcList.size() < 2)
            ObjLists.sPrcList = m_host->ObjectNames(QStringLiteral("PROCEDURE"));
        list = ObjLists.sPrcList;
    } else {
        // Views alone are not kept, so they are fetched on each call.
        list = m_host->ObjectNames(QStringLiteral("VIEW"));
    }
    // The caret is kept across the dialog and set back as pending, so it is applied when the box
    // gets the focus again.
    const qint32 caret = SelStart();
    m_host->MasterDetail(list, mode, word, bOra);
    SelStart(caret);
    m_plain->setFocus();
}

void ucEdit::LibView()
{
    // The Format menu item is switched off for SQL Server only.
    if (!bOra)
        m_ucCode->OnOffMenu(QStringLiteral("Format"), false);
    ErrorListShown = false;
    // A box higher than 3000 twips makes room for the list.
    if (forms::PixelsToTwips(m_plain->height()) > 3000) {
        ListLayout = 1;
        ShowMessageList();
    } else {
        ShowMessageList();
    }
    m_ucCode->Text(Text());
    m_ucCode->show();
    const QString t = m_plain->toPlainText();
    const int caret = m_plain->textCursor().position();
    // The caret's line from 1: line breaks before it plus one, so a caret on the third line gives
    // 3.
    m_ucCode->SetStrPos(int(QStringView(t).left(caret).count(QLatin1Char('\n'))) + 1);
    m_ucCode->setFocus();
}

void ucEdit::LibListDblClick()
{
    const QString line = m_ucCode->List(m_ucCode->ListIndex());
    int target = m_ucCode->ListIndex();
    // In a report the line number is read from the row's text, and a row naming none (0 or less)
    // does nothing; otherwise the row's index is the target.
    if (ErrorListShown) {
        target = objedit::ReportLineTarget(line, false).line;
        if (target <= 0)
            return;
    }
    // The whole line it names, found by counting line breaks.
    const QString t = m_plain->toPlainText();
    int start = 0;
    // target counts from 1, so 0 and 1 both select the first line; a target past the last line
    // returns without moving.
    for (int n = 1; n < target; ++n) {
        const qsizetype eol = t.indexOf(QLatin1Char('\n'), start);
        if (eol < 0)
            return;
        start = int(eol) + 1;
    }
    qsizetype end = t.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = t.size();
    // A pending caret is dropped so a later focus-in does not move the caret off this selection.
    m_pendingCaret = -1;
    QTextCursor c = m_plain->textCursor();
    c.setPosition(start);
    // The selection stops before the line break.
    c.setPosition(int(end), QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
    m_plain->setFocus();
}

void ucEdit::LibChooser()
{
    if (!m_host)
        return;
    // Both lists are refreshed together, and only when the table list is still empty.
    if (ObjLists.sTblList.size() < 2) {
        ObjLists.sTblList = m_host->ObjectNames(QStringLiteral("TABLE")) + m_host->ObjectNames(QStringLiteral("VIEW"));
        ObjLists.sPrcList = m_host->ObjectNames(QStringLiteral("PROCEDURE"));
    }
    std::optional<ado::Connection> conn = m_host->SharedConnection();
    QString answer;
    {
        // Scoped so the dialog is gone before the focus goes back to the box.
        frmChoose chooser(this);
        answer = chooser.Display(Text(), SelStart(), ObjLists.sTblList, ObjLists.sPrcList, conn ? &*conn : nullptr,
                                 uServer, uDB, us_Ver);
    }
    m_plain->setFocus();
    if (answer.isEmpty())
        return;
    // The rest of a word the user began comes after character 3; like every control mark it never lands in the
    // text (character 3 is a blank that folding trims away).
    const QString text = objedit::FoldAnswer(QString(answer).replace(QChar(3), QLatin1Char(' ')));
    if (text.startsWith(QLatin1String("Declare"))) {
        textutils::CopyToClipboard(text, QStringLiteral("Declaration placed into Clipboard."));
        return;
    }
    // The pending caret goes in first so the answer lands where the caret was set.
    applyPendingCaret();
    QTextCursor c = m_plain->textCursor();
    c.clearSelection();
    QString insert = text;
    // A completion may also come as character 0, the count of typed letters it replaces, character 0 and the word.
    if (insert.startsWith(QChar(0))) {
        const qsizetype second = insert.indexOf(QChar(0), 1);
        const int replaced = second > 1 ? insert.mid(1, second - 1).toInt() : 0;
        insert = second > 0 ? insert.mid(second + 1) : insert.mid(1);
        c.setPosition(std::max(0, c.position() - std::min(replaced, c.positionInBlock())), QTextCursor::KeepAnchor);
    }
    // Any other null characters are dropped, and CR LF becomes the box's single line break.
    insert.remove(QChar(0));
    c.insertText(insert.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_plain->setTextCursor(c);
}

void ucEdit::LibTriggerList()
{
    if (!m_host)
        return;
    // Its own connection with a 90-second timeout, opened per call and closed right after the
    // query.
    ado::Connection conn;
    conn.setCommandTimeout(90);
    if (!conn.Open(m_host->ConnectionText(uServer, uDB))) {
        modal::MsgBox(conn.Errors().isEmpty() ? QStringLiteral("Connection is not established.") : conn.Errors());
        return;
    }
    QString error;
    const QString rows = m_host->ListText(conn, objedit::TriggerListQuery(), &error);
    conn.Close();
    QString list = objedit::TriggerListText(rows);
    // Row text under 3 characters counts as nothing found; the query's error is shown when there
    // is one.
    if (rows.size() < 3 || list.isEmpty()) {
        modal::MsgBox(error.isEmpty() ? QStringLiteral("Triggers are not found.") : error);
        return;
    }
    QString word;
    m_host->MasterDetail(list, 4, word, bOra);
}

void ucEdit::LibOtherDatabase()
{
    if (!m_host)
        return;
    const QString answer = m_host->Prompt(QStringLiteral("||Server:|DataBase:=") + uDB + QStringLiteral("|"));
    // An answer under 3 characters means the prompt was cancelled.
    if (answer.size() < 3)
        return;
    QString server, database, name;
    objedit::EditOperations::ParseOtherAnswer(answer, false, server, database, name);
    server = server.trimmed();
    database = database.trimmed();
    if (server.isEmpty() || database.isEmpty())
        return;
    TargetConn = ado::Connection();
    TargetConn.setCommandTimeout(90);
    const QString password = m_host->Password();
    const QString cs = m_host->ConnectionText(server, database);
    // With no password the connection text is used as it stands; otherwise the password goes with
    // an empty user name.
    if (!(password.isEmpty() ? TargetConn.Open(cs) : TargetConn.Open(cs, QString(), password))) {
        modal::MsgBox(TargetConn.Errors().isEmpty() ? QStringLiteral("The connection to %1 cannot be opened.").arg(server)
                                                    : TargetConn.Errors());
        // Reset after a failure so no half-opened target is left behind.
        TargetConn = ado::Connection();
        return;
    }
    // "7" unless the server's version text holds " 6."; a failed query keeps "7".
    TargetVersion = QStringLiteral("7");
    ado::Recordset rs = TargetConn.Execute(QStringLiteral("select @@version"));
    if (rs.State() != 0) {
        if (!rs.EOF_() && (rs.Fields().Item(0).Value().toString() + QStringLiteral("\r\n")).contains(QStringLiteral(" 6.")))
            TargetVersion = QStringLiteral("6");
        rs.Close();
    }
    const QString keptServer = uServer, keptDb = uDB;
    // The target's server and database stand in for the pane's own only while LibSave runs, and
    // are set back right after.
    uServer = server;
    uDB = database;
    objedit::LibSave(*this, *m_host).Run(true);
    uServer = keptServer;
    uDB = keptDb;
    TargetConn.Close();
    TargetConn = ado::Connection();
    // Connection and version are cleared so a later save does not reach this target.
    TargetVersion.clear();
}

void ucEdit::LibRun()
{
    if (!m_host)
        return;
    QString sel = m_plain->textCursor().selectedText();
    sel.replace(QChar(0x2029), QStringLiteral("\r\n"));
    // Fewer than 3 selected characters run the whole text instead.
    if (sel.size() >= 3)
        m_host->ShowGrid(sel, bOra);
    else
        objedit::LibSave(*this, *m_host).Run(false);
}

void ucEdit::LibFind()
{
    if (m_host) {
        const QString what =
            modal::InputBox(QStringLiteral("Input substring for searching..."), QStringLiteral("SearchBox"), LibCaretWord());
        if (!what.isEmpty()) {
            QString text = Text();
            QString word = what;
            // Mode 3 returns where the chosen line starts, counted from 1 in Text(); less than 1
            // means nothing was chosen.
            const long pos = m_host->MasterDetail(text, 3, word, bOra);
            if (pos >= 1) {
                // pos is where the chosen line starts; the caret goes onto the substring in it.
                const QString all = Text();
                qsizetype at = all.indexOf(what, pos - 1, Qt::CaseInsensitive);
                const qsizetype lineEnd = all.indexOf(QStringLiteral("\r\n"), pos - 1);
                // A match missing or past the chosen line's end puts the caret at the line's start
                // instead.
                if (at < 0 || (lineEnd >= 0 && at > lineEnd))
                    at = pos - 1;
                // The box counts a line end as one character.
                const int boxAt = int(at - QStringView(all).left(at).count(QStringLiteral("\r\n")));
                m_pendingCaret = -1;
                QTextCursor c = m_plain->textCursor();
                c.setPosition(boxAt);
                // Selected only when the text at that spot really is the substring.
                if (all.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0)
                    c.setPosition(std::min<int>(boxAt + int(what.size()), int(m_plain->toPlainText().size())),
                                  QTextCursor::KeepAnchor);
                m_plain->setTextCursor(c);
            }
        }
    }
    // Reached with or without a host or a find, so the box always gets the focus back.
    m_plain->setFocus();
}

void ucEdit::LibGuide()
{
    const QString guide = ProgramFolder::file(QStringLiteral("Virmont.txt"));
    if (!QFileInfo(guide).isFile()) {
        modal::MsgBox(guide + QStringLiteral(" doesn't exists."));
        return;
    }
    QString text;
    QString error;
    if (!textfiles::GetFileText(guide, text, &error)) {
        modal::MsgBox(error);
        return;
    }
    // The guide is shown only with a host and non-empty text; "::" goes as the dialog's search
    // word.
    if (m_host && !text.isEmpty()) {
        QString word = QStringLiteral("::");
        m_host->MasterDetail(text, 3, word, bOra);
    }
    m_plain->setFocus();
}

bool ucEdit::LibOpenFile()
{
    modal::FileDialogRequest req;
    req.filter = QStringLiteral("Text (*.txt)|*.txt|SQL (*.sql)|*.sql|All files (*.*)|*.*");
    // Index 2 starts the dialog on the SQL filter, the second of the three.
    req.filterIndex = 2;
    // The remembered folder, else the program's Queries folder; it is updated only after a file
    // was read.
    req.initialDir = DlgFolder.isEmpty() ? ProgramFolder::file(QStringLiteral("Queries")) : DlgFolder;
    const QString name = modal::OpenFile(req);
    if (name.isEmpty())
        return false;
    QString text;
    QString error;
    // Checked before reading so a missing file gets its own message.
    if (!QFileInfo(name).isFile()) {
        modal::MsgBox(QStringLiteral("File ") + name + QStringLiteral(" is not found."));
        return false;
    }
    if (!textfiles::GetFileText(name, text, &error)) {
        modal::MsgBox(error);
        return false;
    }
    DlgFolder = QFileInfo(name).absolutePath();
    // The read text replaces all of the box's text.
    Text(text);
    return true;
}

bool ucEdit::LibSaveFile()
{
    QString text = Text();
    const QTextCursor c = m_plain->textCursor();
    // A selection of 3 or more characters is saved alone in place of the whole text.
    if (c.selectedText().size() >= 3)
        text = c.selectedText().replace(QChar(0x2029), QStringLiteral("\r\n"));
    modal::FileDialogRequest req;
    req.save = true;
    req.fileName = QStringLiteral("*.sql");
    req.filter = QStringLiteral("Text (*.txt)|*.txt|SQL (*.sql)|*.sql|All files (*.*)|*.*");
    req.filterIndex = 2;
    req.initialDir = DlgFolder.isEmpty() ? ProgramFolder::file(QStringLiteral("Queries")) : DlgFolder;
    const QString name = modal::SaveFile(req);
    if (name.isEmpty())
        return false;
    // A file already there is overwritten only after Yes; any other answer returns false.
    if (QFileInfo::exists(name)
        && modal::MsgBox(QStringLiteral("File ") + name + QStringLiteral(" exists.\r\nDo you want overwrite it ?"),
                         modal::vbYesNo | modal::vbQuestion)
               != modal::vbYes)
        return false;
    // Written beside the old file and renamed over it: a failed write keeps the old one.
    QString error;
    if (!textfiles::PutFileText(name, text, &error, textfiles::LineEnds::AsGiven, textfiles::FileAccess::KeepExisting)) {
        modal::MsgBox(error);
        return false;
    }
    // The folder is remembered only after a successful write.
    DlgFolder = QFileInfo(name).absolutePath();
    return true;
}
