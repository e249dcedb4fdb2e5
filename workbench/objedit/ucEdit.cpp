/*
 * An editor pane for database object texts. It builds a code editor, a message and code list below
 * it, an actions combo with a pop-up operations panel, a line-number box and a row of buttons, and
 * wires their signals to its handlers. When the plain text box m_plain is present (the library
 * build), most buttons and keys go to the Lib* members instead of the editor and the assist
 * object. Text enters through the Text setter, which can also open a file; saving goes through
 * DbSave or LibSave, and Save_DBs runs a batch of saves and then restores the pane. Key events
 * reach the pane through eventFilter, and tagged work can be deferred through ArmTimer.
 */
#include "workbench/objedit/ucEdit.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/KbdLayout.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmNotes.h"
#include "workbench/frmMDI.h"
#include "workbench/objedit/CaretWord.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/EditAssist.h"
#include "workbench/objedit/EditFiles.h"
#include "workbench/objedit/EditOperations.h"
#include "workbench/objedit/KeywordCase.h"
#include "workbench/objedit/LibSave.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace vb;

namespace {
// Text() takes the last four characters of a file name, upper-cased, and looks for them anywhere
// in this list. For example, "a.pdf" gives ".PDF" and "a.jpeg" gives "JPEG"; both are found, so
// those files are not read.
const QString kNotRead = QStringLiteral(".MPP.ODS.CDA.COM.OCA.SYS.TLB.PDF.DOT.XLT.ASX.ZIP.RAR.ARJ.WMA.MP3.M4A.WAV.HLP."
                                        "CHM.MPG.WMV.MID.DOC.XLS.DTS.EXE.DLL.BMP.JPG.MOV.OCX.GIF.AVI.JPEG.");
// Layout is written in twips, and this turns a twip value into pixels for Qt geometry.
int tw(int twips)
{
    return forms::TwipsToPixels(twips);
}
} // namespace

ucEdit::ucEdit(QWidget *parent, objedit::EditVariant variant, grid::LibraryHost *host)
    : QWidget(parent), m_variant(variant), m_host(host)
{
    setObjectName(QStringLiteral("ucEdit"));
    // PaneKeyUp reads the time through this pointer for its F2 repeat guard.
    TickCount = &forms::GetTickCount;
    m_txtEdit = new ucEditor(ControlBuild::Workbench, this);
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    m_ucCode = new ucListBox(this);
    m_ucCode->setObjectName(QStringLiteral("ucCode"));
    m_ucCode->hide();
    m_ucCode->OnOffMenu(QStringLiteral("Text"), false);
    m_ucCode->OnOffMenu(QStringLiteral("Format"), true);
    m_ucCode->OnOffMenu(QStringLiteral("Comment"), true);

    m_cmbOper = new QComboBox(this);
    m_cmbOper->setObjectName(QStringLiteral("cmbOper"));
    m_cmbOper->addItem(QStringLiteral("Actions..."));
    m_cmbOper->setToolTip(QStringLiteral("Double click on action item"));
    // A mouse press on the combo is caught in eventFilter and opens the operations panel instead
    // of the combo's own list.
    m_cmbOper->installEventFilter(this);
    m_frame = new objedit::OperationsPanel(this);

    m_label1 = new QLabel(QStringLiteral("Line N:"), this);
    m_txtNum = new QLineEdit(this);
    m_txtNum->setObjectName(QStringLiteral("txtNum"));
    // eventFilter handles Enter and Escape in this box; in the library build it also admits only
    // digits and Backspace.
    m_txtNum->installEventFilter(this);

    auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_cmdgSave = button("cmdgSave", QStringLiteral("Save"), QStringLiteral("Save into DataBase (F2)"));
    m_cmdFont = button("cmdFont", QStringLiteral("Font"), QStringLiteral("Font"));
    m_cmdMore = button("cmdMore", QStringLiteral("More"), QStringLiteral("Tool windows"));
    m_cmdExit = button("cmdExit", QStringLiteral("X"), QStringLiteral("Clear"));
    m_cmdgRun = button("cmdgRun", QStringLiteral("Run"), QStringLiteral("Run the text, the selection or a test call"));
    m_cmdDebug = button("cmdDebug", QStringLiteral("Debug"), QStringLiteral("Run the selection or a test call"));
    m_cmdHelp = button("cmdHelp", QStringLiteral("Wizard"), QStringLiteral("Help wizard"));
    m_cmdMax1 = button("cmdMax1", QStringLiteral("Notes"), QStringLiteral("Show notes and Code Tabs (Ctrl-F9)"));
    m_cmdUc = button("cmdUc", QStringLiteral("?"),
                     QStringLiteral("Help:  F11-RUS\\ENG  F12-Caps  F5-CLBox  Ctl-F9-TextWindows  Ctl-F3-Last search  Ctl-F7-Title  Ctl-?"));
    m_cmdView = button("cmdView", QStringLiteral("List"), QStringLiteral("ColorListBox (F5)"));
    m_cmdFind = button("cmdFind", QStringLiteral("Find"), QStringLiteral("Find and replace"));
    // A fresh pane has nothing to save. PaneKeyUp also ignores F2 while Save is disabled.
    SetSaveEnabled(false);

    m_tmr = new QTimer(this);
    // No interval is set, so it fires once on the next pass of the event loop after ArmTimer. The
    // tagged work therefore runs after the current handler returns.
    m_tmr->setSingleShot(true);

    // These helpers take the pane by reference and are deleted in the destructor.
    m_files = new objedit::EditFiles(*this);
    m_ops = new objedit::EditOperations(*this);
    m_assist = new objedit::EditAssist(*this);

    connect(m_txtEdit, &ucEditor::Change, this, &ucEdit::txtEdit_Change);
    connect(m_txtEdit, &ucEditor::CtrlEnter, this, &ucEdit::txtEdit_CtrlEnter);
    connect(m_txtEdit, &ucEditor::DBSearch, this, &ucEdit::GetFunc);
    connect(m_txtEdit, &ucEditor::GoProc, this, &ucEdit::GetFunc);
    connect(m_txtEdit, &ucEditor::Search, this, &ucEdit::txtEdit_Search);
    connect(m_txtEdit, &ucEditor::OpenScript, this, &ucEdit::txtEdit_OpenScript);
    connect(m_txtEdit, &ucEditor::CodeGotFocus, this, &ucEdit::txtEdit_CodeGotFocus);
    connect(m_txtEdit, &ucEditor::KeyDown, this, &ucEdit::txtEdit_KeyDown);
    // SkipKeyPress swallows exactly one character: the flag is cleared here and the character is
    // zeroed.
    connect(m_txtEdit, &ucEditor::KeyPress, this, [this](int &ascii) {
        if (SkipKeyPress) {
            SkipKeyPress = false;
            ascii = 0;
        }
    });
    // Both the drawing surface and the editor are filtered, so keys reach eventFilter whichever of
    // them has focus.
    if (QWidget *surface = m_txtEdit->Surface())
        surface->installEventFilter(this);
    m_txtEdit->installEventFilter(this);

    connect(m_ucCode, &ucListBox::Click, this, [this] {
        // A click re-lays out the list only while the editor is tall (over 3000 twips);
        // ShowMessageList then shrinks the editor to 1600.
        if (m_editorHeightTw > 3000)
            ShowMessageList();
    });
    connect(m_ucCode, &ucListBox::EscapeClicked, this, [this] {
        ShowMessageList();
        m_txtEdit->setFocus();
    });
    connect(m_ucCode, &ucListBox::lbxEscape, this, [this] { m_txtEdit->setFocus(); });
    connect(m_ucCode, &ucListBox::Search, this, [this](const QString &word) {
        // Only words marked by a leading Chr(2) or Chr(0) are searched. For example,
        // Chr(2)+"dbo.proc" becomes "proc" outside Oracle; section(1) keeps everything after the
        // first dot, so "a.b.c" gives "b.c".
        if (m_plain || !(word.startsWith(QChar(2)) || word.startsWith(QChar(0))))
            return;
        QString name = word.mid(1);
        // Outside Oracle the owner goes.
        if (us_Ver != QLatin1String("ORACLE") && name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), 1);
        emit GetFunc(name);
    });
    connect(m_ucCode, &ucListBox::DBSearch, this, [this](const QString &word) {
        if (!m_plain) {
            emit GetFunc(word);
            return;
        }
        // The library's window goes back to its caller to show the object.
        LibListDblClick();
        // The BACK: request is sent only for words of at least two characters.
        if (word.size() >= 2)
            emit GetFunc(QStringLiteral("BACK:") + word);
    });
    connect(m_ucCode, &ucListBox::CtrlTab, this, [this] {
        if (!m_plain)
            return;
        // Layout 2 gives the list the large share of the pane in ShowMessageList.
        ListLayout = 2;
        ShowMessageList();
        LibListDblClick();
    });
    connect(m_ucCode, &ucListBox::UpdateString, this, [this](int line, const QString &text) {
        // The list's line update is applied to the editor only under the Oracle dialect.
        if (us_Ver == QLatin1String("ORACLE"))
            m_txtEdit->AddSpaces(line, text);
    });

    connect(m_cmdgSave, &QPushButton::clicked, this, &ucEdit::Save_Text);
    connect(m_cmdgRun, &QPushButton::clicked, this, [this] { m_plain ? LibRun() : m_assist->cmdgRun_Click(); });
    connect(m_cmdDebug, &QPushButton::clicked, this, [this] { m_assist->cmdDebug_Click(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        // The library's editor window goes back to its caller.
        if (m_plain)
            emit GetFunc(QStringLiteral("BACK"));
        else
            m_assist->cmdHelp_Click();
    });
    connect(m_cmdMax1, &QPushButton::clicked, this, [this] { m_assist->cmdMax1_Click(); });
    connect(m_cmdUc, &QPushButton::clicked, this, [this] { m_plain ? LibGuide() : m_assist->cmdUc_Click(); });
    connect(m_cmdView, &QPushButton::clicked, this, [this] { m_plain ? LibView() : m_assist->cmdView_Click(); });
    connect(m_cmdFind, &QPushButton::clicked, this, [this] {
        if (m_plain) {
            LibFind();
            return;
        }
        m_assist->FindAndReplace();
        m_txtEdit->setFocus();
    });
    connect(m_ucCode, &ucListBox::DblClick, this, [this] { m_plain ? LibListDblClick() : m_assist->ucCode_DblClick(); });
    connect(m_cmdExit, &QPushButton::clicked, this, &ucEdit::cmdExit_Click);
    connect(m_cmdFont, &QPushButton::clicked, this, &ucEdit::cmdFont_Click);
    connect(m_cmdMore, &QPushButton::clicked, this, [] {
        if (frmMDI *mdi = frmMDI::Instance(); mdi && mdi->PopupMenu())
            mdi->PopupMenu()->popup(QCursor::pos());
    });
    connect(m_frame, &objedit::OperationsPanel::ItemChosen, this, [this](int op) { RunAction(op); });
    // The combo was disabled when the panel opened (ofMenu case 15), so closing the panel enables
    // it again.
    connect(m_frame, &objedit::OperationsPanel::Closed, this, [this] { m_cmbOper->setEnabled(true); });
    connect(m_tmr, &QTimer::timeout, this, &ucEdit::tmr_Timer);

    // The editor font of the settings: a name, a comma and a size.
    const QString font = RURereza::EditorFont;
    // Example: "Courier New,10" has its comma at 12, so the name is Left(font, 11), "Courier New",
    // and the size is Mid(font, 13), "10". A size that is not a number leaves the editor's size
    // unchanged, and an empty name is skipped.
    const int comma = InStr(font, QStringLiteral(","));
    if (Len(font) > 2 && comma > 0) {
        const QString name = Trim(Left(font, comma - 1));
        if (!name.isEmpty())
            m_txtEdit->FontName(name);
        bool ok = false;
        const int size = Trim(Mid(font, comma + 1)).toInt(&ok);
        if (ok)
            m_txtEdit->FontSize(size);
    }
    if (m_variant == objedit::EditVariant::Library)
        buildLibrary();
    resize(640, 480);
}

ucEdit::~ucEdit()
{
    // The operations panel is a window of its own: closing it as the pane goes must not call back into the pane.
    m_frame->disconnect(this);
    // The three helpers are plain pointers owned by the pane and have no parent to delete them.
    delete m_files;
    delete m_ops;
    delete m_assist;
}

// ---- public members

void ucEdit::Save_Text()
{
    if (m_plain) {
        // In the library build a pane without a host saves nothing.
        if (m_host)
            objedit::LibSave(*this, *m_host).Run(true);
        return;
    }
    objedit::DbSave(*this).Run();
}

bool ucEdit::isBusy() const
{
    // True when the editor reports two or more list entries, or when the entry at its current list
    // index has at least three characters.
    if (m_txtEdit->ListCount() >= 2)
        return true;
    return Len(m_txtEdit->List(m_txtEdit->ListIndex())) >= 3;
}

void ucEdit::SetSelStart(qint32 pos, const QString &s)
{
    // A negative position means there is no place to go, and nothing is done.
    if (pos < 0)
        return;
    m_txtEdit->SelStart(pos);
    m_txtEdit->setFocus();
    // DoEvents lets the editor apply the caret and focus before the message is written.
    forms::DoEvents();
    ShowMessageText(s);
    if (!s.isEmpty()) {
        ListLayout = 2;
        ShowMessageList();
        // ShowMessageList may hand focus to the list, so the caret and focus are set on the editor
        // again.
        m_txtEdit->SelStart(pos);
        m_txtEdit->setFocus();
    }
}

QString ucEdit::Text() const
{
    if (m_plain)
        return QString(m_plain->toPlainText()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return m_txtEdit->Text();
}

void ucEdit::Text(const QString &text)
{
    if (m_plain) {
        m_plain->setPlainText(textfiles::NormalizeCRLF(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return;
    }
    // Text without the Chr(3) marker is loaded as it is, counts as saved, and drops any remembered
    // file name.
    if (!text.startsWith(QChar(3))) {
        m_txtEdit->Text(text);
        m_unsaved = false;
        DlgFileName.clear();
        return;
    }
    const QString path = text.mid(1);
    // A path that is not an existing file changes nothing.
    if (!QFileInfo(path).isFile())
        return;
    m_unsaved = false;
    // Example: "/home/u/a.sql" has its last '/' at 8, so the name is "a.sql" and DlgFolder is
    // "/home/u/", kept with its trailing slash. A path without '/' is still read, but no name is
    // recorded.
    const int b = InStrRev(path, QStringLiteral("/"));
    if (b > 0) {
        const QString name = Trim(Mid(path, b + 1));
        if (Len(name) >= 4 && kNotRead.contains(UCase(Right(name, 4)))) {
            // A file of a listed type is not read; its path is shown as the text instead.
            m_txtEdit->Text(path);
            return;
        }
        DlgFileName = name;
        DlgFolder = Left(path, b);
        TextFileName = DlgFileName;
        SaveNameKey = Chr(1) + TextFileName;
    }
    QString fileText;
    RURereza::GetFileText(path, fileText);
    // While NoHtmlDetect is set, bHtml keeps its earlier value.
    if (!NoHtmlDetect) {
        if (textutils::IsHtmlText(fileText)) {
            m_txtEdit->bHtml = true;
            m_ucCode->sGrid(QStringLiteral("HTML"));
        } else {
            m_txtEdit->bHtml = false;
        }
    }
    m_txtEdit->Text(fileText);
}

void ucEdit::ColorSchema(qint32 n)
{
    bool refresh = false;
    // The refresh flag that the editor reports back is not used.
    m_txtEdit->ColorSchema(n, refresh);
}

void ucEdit::SetVer(const QString &v)
{
    us_Ver = v;
    ApplyDialect();
}

void ucEdit::ApplyDialect()
{
    // Only the exact value "ORACLE" selects Oracle mode; any other value, empty included, gives
    // SQL mode.
    if (us_Ver != QLatin1String("ORACLE")) {
        m_ucCode->sGrid(QStringLiteral("SQL"));
        m_txtEdit->bOra = false;
    } else {
        m_txtEdit->bOra = true;
        m_ucCode->sGrid(QStringLiteral("ORA"));
    }
    // Colouring is turned back on, which txtEdit_OpenScript had switched off.
    m_txtEdit->noColor = false;
}

void ucEdit::Shelly(const QString &command)
{
    objedit::Shelly::Run(sys::SplitCommandLine(command));
}

QString ucEdit::GetUsedDir() const
{
    return DlgFolder;
}

QString ucEdit::GetColors()
{
    // The list is loaded with the editor text so it can report one colour per line; its former
    // content is replaced.
    m_ucCode->Text(m_txtEdit->Text());
    QString out;
    // Lines are numbered from 1, and each colour is followed by "|". Three lines give "c1|c2|c3|",
    // and an empty list gives an empty string.
    for (int i = 1; i <= m_ucCode->ListCount(); ++i)
        out += m_ucCode->Get_Color(i) + QStringLiteral("|");
    return out;
}

void ucEdit::ofMenu(qint32 n)
{
    // Editor keys go through the key table; pane keys through the pane's own handling.
    auto editorKey = [this](int key, int shift) { m_assist->KeyDown(key, shift); };
    // Indexes with no case (9, 16, 18 and anything above 20) do nothing. Key codes are virtual-key
    // numbers, and shift 2 is the Ctrl mask, so 32 with shift 2 is Ctrl-Space.
    switch (n) {
    case 0: m_assist->cmdDebug_Click(); break;
    case 1: Save_Text(); break;
    case 2: m_assist->cmdHelp_Click(); break;
    case 3: m_assist->cmdView_Click(); break;
    case 4: cmdFont_Click(); break;
    case 5: m_assist->cmdMax1_Click(); break;
    case 6:
        m_assist->FindAndReplace();
        m_txtEdit->setFocus();
        break;
    case 7: m_assist->cmdUc_Click(); break;
    case 8: editorKey(32, 2); break;
    case 10: PaneKeyUp(112, 2); break;
    case 11: editorKey(115, 0); break;
    case 12: editorKey(119, 0); break;
    case 13: editorKey('G', 2); break;
    case 14: editorKey('Q', 2); break;
    case 15:
        // The combo stays disabled until the panel's Closed signal or a click on the pane.
        m_cmbOper->setEnabled(false);
        m_frame->move(m_cmbOper->x(), m_cmbOper->y() + m_cmbOper->height());
        m_frame->show();
        m_frame->raise();
        m_frame->setFocus();
        break;
    case 17: m_txtEdit->FindWord(QStringLiteral("::"), false, false); break;
    case 19: PaneKeyDown(122, 0); break;
    case 20: PaneKeyDown(123, 0); break;
    default: break;
    }
}

void ucEdit::RunAction(qint32 op)
{
    m_ops->RunAction(op);
}

// ---- the batch save

void ucEdit::Save_DBs(const QString &request)
{
    // The editor text, Save state and unsaved flag are kept so the pane can be put back after
    // every item has been loaded into it.
    const QString kept = m_txtEdit->Text();
    const bool keptChanged = m_cmdgSave->isEnabled();
    const bool keptUnsaved = m_unsaved;
    SaveReport.clear();
    QString folder;
    forms::DoEvents();
    // The first eight characters of the request are a prefix and are skipped. What follows is the
    // target, then Chr(1), then items, each ending in CRLF.
    QString rest = Mid(request, 9);
    const int c1 = InStr(rest, Chr(1));
    if (c1 > 0) {
        SaveTarget = Trim(Left(rest, c1 - 1));
        rest = Mid(rest, c1 + 1);
        // With no Chr(1), or a target of fewer than two characters, nothing is saved and the
        // report stays empty.
        if (Len(SaveTarget) >= 2) {
            ado::Connection conn;
            QString error;
            bool ok = objedit::DbSave::OpenProfileConnection(conn, uServer, uDB, 90, &error);
            // A failed connection goes into the report, and the loop does not run.
            if (!ok)
                SaveReport += QStringLiteral("Error: ") + error + vbCrLf;
            int br;
            // Only text that ends at a CRLF is taken, so an item after the last CRLF is not saved.
            // Example: "PROD"+Chr(1)+"p1\r\nFiles:/tmp\r\nx.sql\r\n" fetches p1 through the
            // connection, then reads /tmp/x.sql.
            while (ok && (br = InStr(rest, vbCrLf)) > 0) {
                SaveItem = Trim(Left(rest, br - 1));
                rest = Mid(rest, br + 2);
                if (Len(SaveItem) <= 1)
                    continue;
                // A "Files:" line makes every later item a file name inside that folder.
                if (Left(SaveItem, 6) == QLatin1String("Files:")) {
                    folder = Mid(SaveItem, 7);
                    continue;
                }
                if (!folder.isEmpty()) {
                    SaveReport += QStringLiteral("File ") + SaveItem + QStringLiteral(": ");
                    RURereza::CatalogResult.clear();
                    RURereza::GetFileText(QDir(folder).filePath(SaveItem), RURereza::CatalogResult);
                } else {
                    SaveReport += QStringLiteral("Item ") + SaveItem + QStringLiteral(": ");
                    RURereza::GetProcText(SaveItem, conn, QString());
                }
                // Whatever CatalogResult now holds is loaded into the editor and saved to the
                // target by action 0.
                m_txtEdit->Text(RURereza::CatalogResult);
                forms::DoEvents();
                TargetUnreachable = false;
                RunAction(0);
                forms::DoEvents();
                // A target that cannot be reached stops the batch.
                if (TargetUnreachable)
                    ok = false;
            }
            conn.Close();
        }
    }
    SaveTarget.clear();
    SaveItem.clear();
    m_txtEdit->Text(kept);
    // These are set after the kept text is reloaded, so nothing the loading did to them remains.
    SetSaveEnabled(keptChanged);
    m_unsaved = keptUnsaved;
    if (Len(SaveReport) >= 2) {
        modal::MsgBox(SaveReport, modal::vbOKOnly, QStringLiteral("Saving items:"));
        forms::DoEvents();
        // In batch save mode the report ends the program: the main window is closed and the
        // application exits.
        if (RURereza::BatchSaveMode > 0) {
            if (frmMDI *mdi = frmMDI::Instance())
                mdi->close();
            QCoreApplication::exit(0);
            return;
        }
    }
    emit GetFunc(QStringLiteral(" "));
    forms::DoEvents();
}

// ---- layout

int ucEdit::heightTwips() const
{
    return int(forms::PixelsToTwips(height()));
}

void ucEdit::SetSaveEnabled(bool enabled, bool highlighted)
{
    m_cmdgSave->setEnabled(enabled);
    QPalette pal = m_cmdgSave->palette();
    // The highlight colour is taken from the pane's own palette; otherwise the normal button
    // colour is restored.
    pal.setColor(QPalette::Button, highlighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
    m_cmdgSave->setPalette(pal);
}

void ucEdit::layoutPane()
{
    const int w = int(forms::PixelsToTwips(width()));
    const int h = heightTwips();
    // The fixed positions are in twips along a single toolbar row 60 twips from the top.
    m_cmbOper->setGeometry(tw(100), tw(60), tw(1800), tw(300));
    m_frame->move(m_cmbOper->x(), m_cmbOper->geometry().bottom() + 1);
    m_label1->setGeometry(tw(2000), tw(60), tw(700), tw(300));
    m_txtNum->setGeometry(tw(2700), tw(60), tw(600), tw(300));
    m_cmdgSave->setGeometry(tw(3400), tw(60), tw(800), tw(300));
    m_cmdFont->setGeometry(tw(4250), tw(60), tw(700), tw(300));
    m_cmdMore->setGeometry(tw(5000), tw(60), tw(700), tw(300));
    int x = 5750;
    // Example with a pane 9000 twips wide: Run, Debug, Help and Find end at or before 8600 (w -
    // 400) and are shown; View would end at 9120, so View, Notes and ? are hidden.
    for (QPushButton *b : {m_cmdgRun, m_cmdDebug, m_cmdHelp, m_cmdFind, m_cmdView, m_cmdMax1, m_cmdUc}) {
        const int width = b == m_cmdUc ? 300 : 650;
        // Buttons that do not fit beside the clear button stay out of sight rather than cover it.
        b->setVisible(x + width <= w - 400);
        b->setGeometry(tw(x), tw(60), tw(width), tw(300));
        x += width + 30;
    }
    m_cmdExit->setGeometry(tw(w - 380), tw(120), tw(260), tw(240));
    // The editor fills the pane below the toolbar, at least 300 twips tall. The list is placed
    // just under the editor, hidden here and shown by ShowMessageList.
    m_editorHeightTw = std::max(300, h - 500);
    m_txtEdit->setGeometry(tw(100), tw(400), tw(std::max(300, w - 200)), tw(m_editorHeightTw));
    m_ucCode->setGeometry(tw(100), tw(400 + m_editorHeightTw + 100), tw(std::max(300, w - 200)), tw(300));
}

void ucEdit::resizeEvent(QResizeEvent *)
{
    layoutPane();
    // Any resize takes the list out of view, and the editor keeps the full height.
    m_ucCode->hide();
    if (m_plain)
        libLayout();
}

void ucEdit::HideMessageList()
{
    // The editor returns to full height, and the list is hidden.
    m_editorHeightTw = std::max(300, heightTwips() - 500);
    QWidget *editor = m_plain ? static_cast<QWidget *>(m_plain) : m_txtEdit;
    editor->resize(editor->width(), tw(m_editorHeightTw));
    m_ucCode->hide();
}

void ucEdit::ShowMessageList()
{
    QWidget *editor = m_plain ? static_cast<QWidget *>(m_plain) : m_txtEdit;
    const int h = heightTwips();
    // ListLayout is a one-call request: 3 gives a 580-twip editor and 1 gives 1600; 2, or 0 with
    // an editor of 3000 twips or less, gives h - 2100. With h = 8000 and layout 0, calls
    // alternate: a 7500 editor becomes 1600, the next call makes it 5900, then 1600 again.
    if (ListLayout == 3)
        m_editorHeightTw = 580;
    else if (ListLayout == 1 || (ListLayout == 0 && m_editorHeightTw > 3000))
        m_editorHeightTw = 1600;
    else
        m_editorHeightTw = std::max(300, h - 2100);
    ListLayout = 0;
    editor->resize(editor->width(), tw(m_editorHeightTw));
    // The list starts 100 twips below the editor and reaches 100 twips above the pane bottom, at
    // least 300 twips tall; it takes the editor's pixel width.
    const int top = 400 + m_editorHeightTw + 100;
    m_ucCode->setGeometry(tw(100), tw(top), editor->width(), tw(std::max(300, h - top - 100)));
    m_ucCode->show();
    m_ucCode->raise();
    // Focus goes to whichever of the two is taller.
    if (editor->height() < m_ucCode->height())
        m_ucCode->setFocus();
    else
        editor->setFocus();
}

// ---- handlers

void ucEdit::txtEdit_Change()
{
    // Every edit enables Save and marks the text unsaved, which QueryClose and PaneKeyUp then
    // read.
    SetSaveEnabled(true);
    m_unsaved = true;
}

void ucEdit::ShowMessageText(const QString &text)
{
    // The list's code modes spell keywords their own way; a server's message keeps the server's spelling.
    const bool kept = m_ucCode->noColor;
    m_ucCode->noColor = true;
    m_ucCode->Text(text);
    m_ucCode->noColor = kept;
}

bool ucEdit::QueryClose(const QString &name)
{
    if (!m_unsaved)
        return true;
    // The prompt names the object when a non-blank name is given.
    const QString what = name.trimmed().isEmpty() ? QStringLiteral("The text") : QStringLiteral("The text of ") + name;
    const int answer = modal::MsgBox(what + QStringLiteral(" is changed.") + vbCrLf
                                         + QStringLiteral("Do you want to save it?"),
                                     modal::vbYesNoCancel | modal::vbQuestion);
    // No discards the changes, and the pane may close. Cancel, or any other answer, keeps it.
    if (answer == modal::vbNo) {
        m_unsaved = false;
        return true;
    }
    if (answer != modal::vbYes)
        return false;
    Save_Text();
    // A save that failed, or was cancelled, keeps the pane with its text.
    return !m_unsaved;
}

void ucEdit::txtEdit_CtrlEnter()
{
    // Leading slashes, backslashes, colons and spaces are stripped from the current line.
    QString line = m_txtEdit->List(m_txtEdit->ListIndex()).trimmed();
    while (!line.isEmpty() && QStringLiteral("/\\: ").contains(line.at(0)))
        line.remove(0, 1);
    // Example: "C:\temp\a.sql" has ":\" at positions 2 and 3, so it is sent whole as a path
    // request.
    const bool isPath = Len(line) >= 4 && (line.startsWith(QStringLiteral("\\\\")) || Mid(line, 2, 2) == QLatin1String(":\\")
                                           || line.startsWith(QLatin1Char('/')));
    if (isPath) {
        emit GetFunc(line);
        return;
    }
    QString word = m_txtEdit->SelText();
    // Without a selection of two or more characters, the word is widened from the caret over
    // letters, digits and _ . # @. A caret inside "dbo.my_proc(" gives "dbo.my_proc".
    if (Len(word) < 2) {
        const QString text = m_txtEdit->Text();
        int a = qBound(0, m_txtEdit->SelStart(), int(text.size())), b = a;
        auto wc = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#' || c == u'@'; };
        while (a > 0 && wc(text.at(a - 1)))
            --a;
        while (b < text.size() && wc(text.at(b)))
            ++b;
        word = text.mid(a, b - a);
    }
    // Brackets and colons are removed, so "[dbo].[p]" becomes "dbo.p". A result shorter than two
    // characters is not sent.
    word.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(':'));
    if (Len(word) >= 2)
        emit GetFunc(word);
}

void ucEdit::txtEdit_Search(const QString &word)
{
    // Only words with a Chr(2) or Chr(0) marker are searched, and the marker is dropped.
    if (word.startsWith(QChar(2)) || word.startsWith(QChar(0)))
        emit GetFunc(word.mid(1));
}

void ucEdit::txtEdit_OpenScript(const QString &path)
{
    // An empty path only clears the tab caption.
    if (path.isEmpty()) {
        emit SetTabName(QString());
        return;
    }
    const int b = InStrRev(path, QStringLiteral("/"));
    if (b == 0)
        return;
    // Here the folder is kept without its trailing slash: "/s/a.vbs" gives "/s" and "a.vbs".
    DlgFolder = Left(path, b - 1);
    DlgFileName = Mid(path, b + 1);
    DlgTag = QStringLiteral("1");
    m_ucCode->sGrid(QStringLiteral("VB"));
    m_txtEdit->noColor = true;
    m_files->OpenTextFile();
}

void ucEdit::txtEdit_CodeGotFocus()
{
    // When the list is showing under a short editor, the editor grows back to h - 2100 (layout 0
    // with an editor of 3000 twips or less).
    if (m_editorHeightTw <= 1600 && m_ucCode->isVisible())
        ShowMessageList();
}

void ucEdit::cmdExit_Click()
{
    // The pane returns to an empty, unnamed text with Save off and an empty tab caption.
    m_unsaved = false;
    SetSaveEnabled(false);
    m_txtEdit->Text(QString());
    DlgFileName.clear();
    SaveNameKey.clear();
    DlgFolder.clear();
    emit SetTabName(QString());
    SetSaveEnabled(false);
    txtEdit_CodeGotFocus();
    m_txtEdit->setFocus();
}

void ucEdit::cmdFont_Click()
{
    if (m_plain) {
        QFont f = m_plain->font();
        // The library's plain box only toggles between two sizes: below 11 points it goes to 12,
        // otherwise to 10.
        f.setPointSizeF(f.pointSizeF() < 11 ? 12 : 10);
        m_plain->setFont(f);
        return;
    }
    QFont f(m_txtEdit->FontName(), m_txtEdit->FontSize());
    if (!modal::ChooseFont(f))
        return;
    m_txtEdit->FontName(f.family());
    m_txtEdit->FontSize(f.pointSize());
    // The choice is stored as "family,size", the form the constructor parses.
    RURereza::EditorFont = f.family() + QStringLiteral(",") + QString::number(f.pointSize());
    m_txtEdit->setFocus();
}

void ucEdit::txtNum_Enter()
{
    if (m_plain) {
        LibGoToLine(m_txtNum->text().toInt());
        return;
    }
    if (!m_txtNum->text().isEmpty()) {
        m_txtEdit->SetStrPos(m_txtNum->text().toInt());
        m_txtNum->clear();
        m_txtEdit->setFocus();
    }
}

void ucEdit::ArmTimer(const QString &tag)
{
    // Only the latest tag is kept, so arming twice before the timer fires runs the second tag
    // only.
    m_tmrTag = tag;
    m_tmr->start();
}

void ucEdit::tmr_Timer()
{
    m_tmr->stop();
    // The tag is cleared before the work runs, so the work may arm the timer again.
    const QString tag = m_tmrTag;
    m_tmrTag.clear();
    int key = 0, shift = 0;
    // Tag "0" puts the caret at CaretTarget when that is not negative. Tags "2" and "4" replay
    // Ctrl-F1 and F2 through PaneKeyUp, and "3", "5", "6" and "7" send F4, F9, F5 and F8 to the
    // assist object without modifiers. Any other tag does nothing.
    if (tag == QLatin1String("0")) {
        if (CaretTarget >= 0)
            m_txtEdit->SelStart(CaretTarget);
        m_txtEdit->setFocus();
    } else if (tag == QLatin1String("2")) {
        PaneKeyUp(112, 2);
    } else if (tag == QLatin1String("3")) {
        key = 115;
    } else if (tag == QLatin1String("4")) {
        PaneKeyUp(113, 0);
    } else if (tag == QLatin1String("5")) {
        key = 120;
    } else if (tag == QLatin1String("6")) {
        key = 116;
    } else if (tag == QLatin1String("7")) {
        key = 119;
    }
    if (key != 0)
        m_assist->KeyDown(key, shift);
}

void ucEdit::PaneKeyDown(int keyCode, int shift)
{
    if (keyCode == 27) {
        // Escape hides the list only while it takes less than half the pane; layoutPane first
        // gives the editor its full height again.
        if (m_ucCode->isVisible() && height() / 2 > m_ucCode->height()) {
            layoutPane();
            m_ucCode->hide();
        }
    } else if (keyCode >= 33 && keyCode <= 36) {
        // Page and Home/End keys are passed to the editor unless the line box has focus.
        if (!m_txtNum->hasFocus())
            m_txtEdit->theKey(keyCode, shift);
    } else if (keyCode == 122 || keyCode == 145) {
        const QString sel = m_txtEdit->SelText();
        if (Len(sel) >= 2) {
            // The selection is retyped as if typed on the other keyboard layout and replaces
            // itself, with the caret after it. The system layout then switches to US if the result
            // has any Latin letter, otherwise to Russian.
            const QString retyped = textutils::SwitchKbdLayout(sel);
            const int start = m_txtEdit->Sel_Start();
            m_txtEdit->InsertText(0, retyped);
            m_txtEdit->SelStart(start + Len(retyped));
            bool latin = false;
            for (const QChar c : retyped)
                latin = latin || (c.toUpper() >= u'A' && c.toUpper() <= u'Z');
            kbd::LoadKeyboardLayout(latin ? kbd::kUS : kbd::kRussian);
            m_txtEdit->setFocus();
        }
    } else if (keyCode == 123 || keyCode == 19) {
        // A selection of fewer than two characters is left as it is.
        const QString sel = m_txtEdit->SelText();
        if (Len(sel) >= 2)
            m_txtEdit->InsertText(0, textutils::ToggleCase(sel));
    }
}

void ucEdit::txtEdit_KeyDown(int &keyCode, int &shift)
{
    m_assist->KeyDown(keyCode, shift);
}

void ucEdit::RefreshObjLists(ado::Connection &conn)
{
    objedit::RefreshObjLists(ObjLists, uServer, uDB, conn);
}

void ucEdit::SetKeywordCase()
{
    const bool oracle = us_Ver == QLatin1String("ORACLE");
    const objedit::KeywordMap keywords = objedit::LoadKeywords(oracle);
    const QString text = m_txtEdit->Text();
    // An empty text, or a keyword map that is not usable, returns with the text untouched.
    if (!keywords.usable() || text.size() + 2 < 3)
        return;
    const int caret = m_txtEdit->SelStart();
    const QString spelt = objedit::SetKeywordCase(text, keywords, objedit::EditorKeywordCase(), oracle);
    // The text is reloaded only when the spelling changed. The caret is then clamped to the new
    // length.
    if (spelt != text)
        m_txtEdit->Text(spelt);
    m_txtEdit->SelStart(std::min<int>(caret, int(spelt.size())));
    m_txtEdit->setFocus();
}

void ucEdit::ShowNotes()
{
    const QString word = objedit::CaretWord(*m_txtEdit, false, false, us_Ver == QLatin1String("ORACLE"));
    QString answer;
    {
        // The notes form is in its own block, so it is destroyed before the answer is inserted.
        frmNotes form(this);
        answer = form.Display(word);
    }
    // An empty answer inserts nothing.
    if (answer.isEmpty())
        return;
    const qint32 at = m_txtEdit->SelStart();
    m_txtEdit->InsertText(0, answer);
    m_txtEdit->SelStart(at + Len(answer));
}

void ucEdit::PaneKeyUp(int keyCode, int shift)
{
    if (keyCode == 113) {
        // F2 does nothing while the operations panel is open or Save is disabled.
        if (m_frame->isVisible() || !m_cmdgSave->isEnabled())
            return;
        const quint32 now = TickCount();
        // An unshifted F2 within 1500 ms of the editor's iF2Tick is ignored. The unsigned
        // subtraction keeps the gap right when the tick counter wraps.
        if (shift == 0 && now - quint32(m_txtEdit->iF2Tick) < 1500)
            return;
        QString suffix;
        // Any modifier asks for a file copy too: after the save, action 6 runs. The flag is
        // cleared whether or not the user confirmed.
        if (shift != 0) {
            DbAndFile = true;
            forms::DoEvents();
            suffix = QStringLiteral(" (DB+File)");
        }
        if (modal::MsgBox(QStringLiteral("Do you really want to save text?") + suffix, modal::vbOKCancel)
            == modal::vbOK) {
            Save_Text();
            if (DbAndFile)
                RunAction(6);
        }
        DbAndFile = false;
        m_txtEdit->setFocus();
    } else if (keyCode == 112 && (shift & 2)) {
        // Ctrl-F1 asks the help window for templates.
        emit ExecHelp(Chr(1) + QStringLiteral("Template"));
    }
}

bool ucEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cmbOper && event->type() == QEvent::MouseButtonPress) {
        // The press is consumed, so the combo's own drop-down never opens.
        m_plain ? OpenOperationsList() : ofMenu(15);
        return true;
    }
    if (m_plain) {
        // The library's build: the plain box keeps its own keys but the pane's few; the line box takes digits
        // and Backspace.
        if (watched == m_plain && event->type() == QEvent::FocusIn)
            applyPendingCaret();
        if (watched == m_plain && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            auto *k = static_cast<QKeyEvent *>(event);
            const int code = forms::KeyCode(*k), shift = forms::KeyShift(*k);
            if (event->type() == QEvent::KeyRelease) {
                // In the library build, releasing F1 with no modifier and without auto-repeat
                // opens the guide. Key presses that libKeyDown takes go no further.
                if (code == 112 && shift == 0 && !k->isAutoRepeat()) {
                    LibGuide();
                    return true;
                }
            } else if (libKeyDown(code, shift)) {
                return true;
            }
        }
        if (watched == m_txtNum && event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                txtNum_Enter();
                return true;
            }
            const bool digit = k->text().size() == 1 && k->text().at(0).isDigit();
            // Keys other than digits and Backspace are dropped from the line box.
            return !(digit || k->key() == Qt::Key_Backspace);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int code = forms::KeyCode(*k), shift = forms::KeyShift(*k);
        if (watched == m_txtNum && event->type() == QEvent::KeyPress) {
            if (code == 27) {
                m_txtNum->clear();
                m_txtEdit->setFocus();
                return true;
            }
            if (code == 13) {
                txtNum_Enter();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            // Page and Home/End presses are consumed, so the editor's own handling does not also
            // run. Escape, F11, Scroll Lock, F12 and Pause are handled but still passed on.
            if ((code >= 33 && code <= 36) && watched != m_txtNum) {
                PaneKeyDown(code, shift);
                return true;
            }
            if (code == 27 || code == 122 || code == 145 || code == 123 || code == 19)
                PaneKeyDown(code, shift);
        } else if (!k->isAutoRepeat()) {
            // Every key release that is not an auto-repeat goes to PaneKeyUp, whichever watched
            // widget it came from.
            PaneKeyUp(code, shift);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucEdit::mousePressEvent(QMouseEvent *event)
{
    // A click on the pane closes the operations panel and the list, and enables the combo again;
    // the click still reaches the base class.
    if (m_frame->isVisible() || (m_lst && m_lst->isVisible())) {
        m_frame->hide();
        if (m_lst)
            m_lst->hide();
        m_cmbOper->setEnabled(true);
    }
    QWidget::mousePressEvent(event);
}
