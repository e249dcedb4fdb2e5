/*
 * Runs the main window of the DTS package tool, either as a browser of one server's packages or as
 * a viewer of one file, as StartUp chooses from the command line. In the browser, ucMast lists the
 * packages and ucDet shows the description of a package. The toolbar and the drop-down panel set
 * ActionMode, DblClickMode, SaveFolder or NameFilter before they call ucMast_DblClick, which reads
 * those fields to decide whether to delete, save, write files, hand over or describe. The viewer
 * modes load text into ucDet and hide the browser controls through ViewerFinish and CommonFinish.
 * A description handed over goes to a new instance of the program in a temporary file that only
 * the user can read, and ShowTextView reads it back.
 */
#include "dtstool/Form1.h"
#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "dtstool/FileViews.h"
#include "dtstool/HtmlMarkup.h"
#include "dtstool/PackageDescription.h"
#include "dtstool/PackageList.h"
#include "dtstool/frmParams.h"
#include "platform/ProgramFolder.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcBrindlet, "talvo.brindlet")

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Geometry is given in twips at 15 per pixel, rounded to the nearest pixel: 1500 twips is 100 px,
// and 1507 is 100.47, which also rounds to 100.
int px(double twips)
{
    return int(twips / 15.0 + 0.5);
}

void placeTw(QWidget *w, double left, double top, double width, double height)
{
    // Width and height are kept at 1 px or more, so a size worked out for a small window still
    // gives valid geometry.
    w->setGeometry(px(left), px(top), qMax(1, px(width)), qMax(1, px(height)));
}

// Turns pixels back into twips, with no rounding.
double tw(int pixels)
{
    return pixels * 15.0;
}

// The file a first window hands a description over in: its own, user-only, in the temporary folder.
bool isHandOverFile(const QString &path)
{
    // Accepts only a regular file that is not a symlink, is named brindlet-*.txt, is owned by the
    // effective user and has no group or other read or write bits; HandOver creates its files this
    // way.
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isSymLink() && fi.fileName().startsWith(QLatin1String("brindlet-")) &&
           fi.suffix() == QLatin1String("txt") && fi.ownerId() == ::geteuid() &&
           !(fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                 QFileDevice::WriteOther));
}

} // namespace

Form1::Form1(const QString &commandLine, QWidget *parent) : QWidget(parent), m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Packages"));
    // All three lists use the DTS tool's build. ucDet1 stays hidden until it is shown; while it is
    // visible, Form_Resize splits the width between it and ucDet.
    ucMast = new ucListBox(this, ControlBuild::DtsTool);
    ucMast->setObjectName(QStringLiteral("ucMast"));
    ucDet = new ucListBox(this, ControlBuild::DtsTool);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    ucDet1 = new ucListBox(this, ControlBuild::DtsTool);
    ucDet1->setObjectName(QStringLiteral("ucDet1"));
    ucDet1->hide();

    // One row of buttons, left to right, each wide enough for its caption.
    int left = 100;
    // next gives the current left edge and then moves it on by the width plus a 50-twip gap. At
    // the end, left is the right edge of the row, and the window's width is set from it.
    const auto next = [&left](int width) {
        const int at = left;
        left += width + 50;
        return at;
    };
    addButton(QStringLiteral("cmdHelp"), QStringLiteral("Help"), next(800), 800);
    addButton(QStringLiteral("cmdMax"), QStringLiteral("Max"), next(750), 750);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    placeTw(txtSearch, next(1500), 60, 1500, 330);
    addButton(QStringLiteral("cmdFind"), QStringLiteral("SEARCH"), next(1100), 1100);
    chkAll = new QCheckBox(QStringLiteral("All versions"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    placeTw(chkAll, next(1500), 60, 1500, 330);
    addButton(QStringLiteral("LvRefresh"), QStringLiteral("Refresh"), next(1100), 1100);
    addButton(QStringLiteral("LvLog"), QStringLiteral("Log Info"), next(1200), 1200);
    addButton(QStringLiteral("LvDelDTS"), QStringLiteral("Delete package(s)"), next(1950), 1950);
    addButton(QStringLiteral("LvSaveAs"), QStringLiteral("Save as..."), next(1300), 1300);
    addButton(QStringLiteral("cmdSave"), QStringLiteral("Save DTS(s) to File(s)..."), next(2600), 2600);
    addButton(QStringLiteral("LvOpnPkg"), QStringLiteral("Open DTS-Storage File..."), next(2600), 2600);
    addButton(QStringLiteral("LvSomeOpn"), QStringLiteral("Open some DTS-Storage Files..."), next(3100), 3100);
    addButton(QStringLiteral("LvViewDTS"), QStringLiteral("View DTS-Storage File..."), next(2600), 2600);
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->hide();

    addButton(QStringLiteral("LvAct"), QStringLiteral("..."), next(500), 500);
    addButton(QStringLiteral("LvHist"), QStringLiteral("History"), next(1100), 1100);
    addButton(QStringLiteral("lvPack"), QStringLiteral("Launch"), next(1100), 1100);
    // LvKill stays hidden except in task-list mode. Its visibility then sets what Refresh does and
    // where ViewerFinish puts Refresh.
    addButton(QStringLiteral("LvKill"), QStringLiteral("Kill Process"), next(1500), 1500)->hide();
    CreatePanel();

    connect(m_buttons.value(QStringLiteral("cmdHelp")), &LvButton::Click, this, &Form1::cmdHelp_Click);
    connect(m_buttons.value(QStringLiteral("cmdMax")), &LvButton::Click, this, &Form1::cmdMax_Click);
    connect(m_buttons.value(QStringLiteral("cmdFind")), &LvButton::Click, this, &Form1::cmdFind_Click);
    connect(m_buttons.value(QStringLiteral("LvLog")), &LvButton::Click, this, &Form1::LvLog_Click);
    // In task-list mode Refresh shows the task list again; otherwise it clears the name filter and
    // lists the packages again.
    connect(m_buttons.value(QStringLiteral("LvRefresh")), &LvButton::Click, this, [this] {
        if (!m_buttons.value(QStringLiteral("LvKill"))->isHidden()) {
            ShowTaskList();
            return;
        }
        NameFilter.clear();
        ListPackages(chkAll->isChecked());
        FocusPackageList();
    });
    connect(m_buttons.value(QStringLiteral("LvAct")), &LvButton::Click, this, &Form1::LvAct_Click);
    connect(m_buttons.value(QStringLiteral("LvHist")), &LvButton::Click, this, [this] {
        Frame->hide();
        ShowHistory();
        FocusPackageList();
    });
    connect(m_buttons.value(QStringLiteral("lvPack")), &LvButton::Click, this, &Form1::lvPack_Click);
    connect(m_buttons.value(QStringLiteral("LvKill")), &LvButton::Click, this, &Form1::LvKill_Click);
    connect(txtSearch, &QLineEdit::returnPressed, this, &Form1::cmdFind_Click);
    connect(m_buttons.value(QStringLiteral("LvDelDTS")), &LvButton::Click, this, [this] {
        Frame->hide();
        ActOnSelectedRows();
        FocusPackageList();
    });
    connect(m_buttons.value(QStringLiteral("LvSaveAs")), &LvButton::Click, this, [this] {
        Frame->hide();
        SaveAsCurrent();
        FocusPackageList();
    });
    connect(m_buttons.value(QStringLiteral("cmdSave")), &LvButton::Click, this, &Form1::cmdSave_Click);
    // The three open buttons share one handler that passes a mode to OpenStorageFiles: 0 loads a
    // file to the server, 1 lists a folder and 2 describes a file.
    for (const auto &[name, mode] : {std::pair{"LvOpnPkg", 0}, std::pair{"LvSomeOpn", 1}, std::pair{"LvViewDTS", 2}})
        connect(m_buttons.value(QString::fromLatin1(name)), &LvButton::Click, this, [this, mode = mode] {
            Frame->hide();
            OpenStorageFiles(mode, QString());
            FocusPackageList();
        });
    connect(chkAll, &QCheckBox::clicked, this, &Form1::chkAll_Click);
    connect(ucMast, &ucListBox::DblClick, this, &Form1::ucMast_DblClick);
    connect(ucMast, &ucListBox::Search, this, &Form1::ucMast_Search);
    // A Search word that starts with character 0 describes a package in mode 4, where the name
    // comes from ucDet's current line and the description is handed over. DblClickMode goes back
    // to 0 after every Search.
    connect(ucDet, &ucListBox::Search, this, [this](const QString &word) {
        if (word.startsWith(QChar(0))) {
            DblClickMode = 4;
            ucMast_DblClick();
        }
        DblClickMode = 0;
    });
    connect(ucDet, &ucListBox::DblClick, this, &Form1::ucDet_DblClick);
    connect(ucDet, &ucListBox::GoProc, this, &Form1::ucDet_GoProc);
    connect(ucDet1, &ucListBox::DblClick, this, &Form1::ucDet1_DblClick);
    connect(ucDet1, &ucListBox::GoProc, this, &Form1::ucDet1_GoProc);
    connect(ucDet1, &ucListBox::Search, this, &Form1::ucDet1_Search);
    // Keys before the controls, which list was used last (for Max), the caption label's double-click.
    qApp->installEventFilter(this);

    // The program-starting actions are function members. startSelf runs this same program
    // minimized with focus and shows any error in a box.
    startSelf = [](const QStringList &arguments) {
        QString error;
        if (!sys::StartProgram(QApplication::applicationFilePath(), arguments, sys::vbMinimizedFocus, &error))
            modal::MsgBox(error);
    };
    startProgram = [](const QStringList &argv, int style) {
        QString error;
        sys::StartProgram(argv.value(0), argv.mid(1), style, &error);
        return error;
    };
    shellOpen = [](const QString &target) {
        QString error;
        sys::ShellOpen(target, &error);
        return error;
    };
    // The width is the button row, left converted to pixels, plus a 10 px margin.
    resize(left / 15 + 10, 700);
}

Form1::~Form1()
{
    qApp->removeEventFilter(this);
    // Setting the pointer to 0 restores the override cursor if a wait cursor is still set.
    setMousePointer(0);
}

// Each button is 330 twips high at top 60 and is stored in m_buttons by name, where the rest of
// the class finds it; value() on an unknown name gives nullptr.
LvButton *Form1::addButton(const QString &name, const QString &caption, int left, int width)
{
    auto *b = new LvButton(this, ControlBuild::DtsTool);
    b->setObjectName(name);
    b->Caption(caption);
    placeTw(b, left, 60, width, 330);
    m_buttons.insert(name, b);
    return b;
}

void Form1::CreatePanel()
{
    // The action panel drops down under "...".
    Frame = new QWidget(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setAutoFillBackground(true);
    Frame->hide();
    const std::pair<const char *, const char *> panel[] = {
        {"LvFilter", "  Filters..."},
        {"LvSortOrder", "  Sort Order..."},
        {"LvCompareDTS", "  Compare DTS(s)..."},
        {"LvErr", "  Check Execution Errors"},
        {"LvNotePad", "  Notepad"},
        {"LvClipBoard", "  Text from Detail into ClipBoard"},
        {"LvNameClp", "  DTS names into ClipBoard"},
        {"LvQuery", "Run Query..."},
        {"LvSaveTxt", "Scan Text"},
        {"LvViewTxt", "View Text"},
    };
    // The buttons are stacked 360 twips apart, starting at 60; the frame's height is the last top
    // plus 60.
    int top = 60;
    for (const auto &[name, caption] : panel) {
        auto *b = new LvButton(Frame, ControlBuild::DtsTool);
        b->setObjectName(QString::fromLatin1(name));
        b->Caption(QString::fromLatin1(caption));
        placeTw(b, 60, top, 3400, 330);
        top += 360;
        m_buttons.insert(QString::fromLatin1(name), b);
    }
    placeTw(Frame, 0, 0, 3520, top + 60);
    const auto panelButton = [this](const char *name, auto action) {
        connect(m_buttons.value(QString::fromLatin1(name)), &LvButton::Click, this, action);
    };
    panelButton("LvFilter", [this] {
        Frame->hide();
        FilterPackages(0);
        FocusPackageList();
    });
    panelButton("LvSortOrder", [this] {
        Frame->hide();
        SortPackages(0, 0);
        FocusPackageList();
    });
    panelButton("LvCompareDTS", [this] {
        Frame->hide();
        // LvDelDTS is enabled only while CommonFinish has not run, that is in the browser. There
        // the selected packages are compared; in a viewer, RunCompare runs on ServerName.
        if (m_buttons.value(QStringLiteral("LvDelDTS"))->Enabled()) {
            ComparePackages(0);
            FocusPackageList();
        } else {
            RunCompare(ServerName, QString());
        }
    });
    panelButton("LvErr", [this] {
        Frame->hide();
        // ActionMode is 50 only while LvLog_Click runs; FocusPackageList then puts it back to 0.
        ActionMode = 50;
        LvLog_Click();
        FocusPackageList();
    });
    panelButton("LvNotePad", [this] { LvNotePad_Click(); });
    panelButton("LvClipBoard", [this] { LvClipBoard_Click(); });
    panelButton("LvNameClp", [this] { LvNameClp_Click(); });
    panelButton("LvQuery", [this] { LvQuery_Click(); });
    panelButton("LvSaveTxt", [this] { LvSaveTxt_Click(); });
    panelButton("LvViewTxt", [this] { LvViewTxt_Click(); });
}

void Form1::setMousePointer(int pointer)
{
    // Only 11 pushes the wait cursor and any other value restores it. Repeating the current value
    // does nothing, so two calls with 11 do not push the wait cursor twice.
    if (pointer == m_pointer)
        return;
    if (pointer == 11)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    m_pointer = pointer;
}

bool Form1::packageBrowser() const
{
    // The browser is recognised by cmdHelp being visible. The viewer set-up hides it, and
    // OpenStorageFiles hides it for a moment so that ucMast_DblClick reads ServerName as a file.
    return !m_buttons.value(QStringLiteral("cmdHelp"))->isHidden();
}

void Form1::RequestEnd()
{
    // m_end lets code on the same call path see the request at once: StartUp after ShowTextView,
    // and runBrindlet through endRequested. The quit signal is queued.
    m_end = true;
    emit endProgram();
}

// ---------------------------------------------------------------- start-up

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // ActivatedOnce makes start-up run once, even though show events and the scenes' direct calls
    // both reach Form_Activate.
    Form_Activate();
}

void Form1::Form_Activate()
{
    if (ActivatedOnce)
        return;
    DblClickMode = 0;
    HistoryPath = ProgramFolder::path() + QStringLiteral("/PackHist.txt");
    RenamePrompt = QStringLiteral("Input new Package name:") + CRLF + QStringLiteral("Input <*> to overwrite all selected Packages.");
    ActivatedOnce = 1;
    DateOrder = 0;
    ActionMode = 0;
    ServerFlags = 256;
    // ServerName starts as the whole command line; StartUp replaces it to suit the mode.
    ServerName = m_commandLine;
    LoginName.clear();
    LoginPassword.clear();
    FindRunning = 0;
    StartUp();
}

void Form1::StartUp()
{
    const StartRequest r = ParseCommandLine(m_commandLine);
    switch (r.mode) {
    case StartRequest::TextView:
        DblClickMode = 2;
        ShowTextView(r.viewFile);
        DblClickMode = 0;
        // If ShowTextView rejected the file, it has already asked the program to end.
        if (m_end)
            return;
        // keepCaption is true so the title that ShowTextView took from the description stays.
        ViewerFinish(QString(), true);
        CommonFinish(QString(), QString(), true, QString());
        return;
    case StartRequest::TaskList: {
        ServerName = QStringLiteral("System Info");
        ShowTaskList();
        // The Kill button takes the place of the Help button.
        LvButton *kill = m_buttons.value(QStringLiteral("LvKill"));
        kill->move(m_buttons.value(QStringLiteral("cmdHelp"))->pos());
        kill->show();
        ViewerFinish(r.displayName, false);
        CommonFinish(r.displayName, QString(), true, QString());
        return;
    }
    // The hex dump and the grid need no login and go straight to the file.
    case StartRequest::HexDump:
    case StartRequest::DelimitedGrid:
        ShowFileMode(r);
        return;
    case StartRequest::ListMode:
        ShowListMode(r);
        return;
    case StartRequest::StorageFile:
    case StartRequest::Browser:
        break;
    }
    ServerName = r.serverName;
    const QString exportPath = r.exportName.isEmpty() ? QString() : ProgramFolder::path() + QLatin1Char('/') + r.exportName;
    if (r.mode == StartRequest::Browser) {
        int result = 0;
        {
            frmParams dlg(this);
            dlg.Display(ServerName, LoginName, LoginPassword, result);
        }
        if (!result) {
            RequestEnd();
            return;
        }
        NameFilter.clear();
        // A login name changes ServerFlags from 256 to 0.
        if (!LoginName.isEmpty())
            ServerFlags = 0;
        HistoryText = LoadHistory(HistoryPath);
        // A server name that ends in ".DTS", in any case, is not listed; it goes on to
        // CommonFinish like a storage file.
        if (ServerName.right(4).toUpper() != QLatin1String(".DTS")) {
            ListPackages();
            ucDet->sGrid(DetailLayout());
            EscapeList = EscapeListOf(textfiles::GetFileText(ProgramFolder::path() + QStringLiteral("/Brindlet.txt")),
                                      ServerName);
            Form_Resize();
            return;
        }
    }
    // Outside viewer mode, CommonFinish describes ServerName and, if an export name was given,
    // writes the description and ends the program.
    CommonFinish(QString(), exportPath, false, QString());
}

void Form1::ShowListMode(const StartRequest &r)
{
    ServerName = r.serverName;
    const QString word = r.modeWord.trimmed();
    const QString upper = word.toUpper();
    // A missing file ends the program with no message; a file that cannot be opened shows its
    // error first.
    if (!QFileInfo(ServerName).isFile()) {
        RequestEnd();
        return;
    }
    QFile f(ServerName);
    if (!f.open(QIODevice::ReadOnly)) {
        modal::MsgBox(f.errorString());
        RequestEnd();
        return;
    }
    QByteArray bytes = f.readAll();
    QString text;
    if (upper == QLatin1String("CHK")) {
        const CheckResult check = CharCheck(bytes, r.oem);
        // The verdict is added to ServerName, so the caption label that CommonFinish writes shows
        // it.
        ServerName += CheckVerdict(check.errors);
        ucDet->sGrid(QStringLiteral("TEXT"));
        ViewerFinish(r.displayName, false);
        CommonFinish(r.displayName, QString(), true, check.text);
        return;
    }
    if (upper == QLatin1String("MP3")) {
        // In MP3 mode the file is a list of paths, and up to 650 bytes are read from each.
        text = MusicTagSummary(textfiles::DecodeText(bytes), [](const QString &path) {
            QFile music(path);
            return music.open(QIODevice::ReadOnly) ? music.read(650) : QByteArray();
        });
        ucDet->sGrid(QStringLiteral("TEXT"));
        ViewerFinish(r.displayName, false);
        CommonFinish(r.displayName, QString(), true, text);
        return;
    }
    // In OEM mode bytes 0 and 2 become 1 before decoding. If no IBM866 decoder is available,
    // DecodeText is used instead; a CRLF is then added.
    if (r.oem) {
        for (char &c : bytes)
            if (c == 0 || c == 2)
                c = 1;
        QStringDecoder oem("IBM866");
        text = oem.isValid() ? QString(oem.decode(bytes)) : textfiles::DecodeText(bytes);
        text += CRLF;
    } else {
        text = textfiles::DecodeText(bytes);
    }
    QString word2 = word;
    // The text is converted only when a '<' appears in its first three characters; otherwise it is
    // shown in the TEXT layout.
    if (upper == QLatin1String("HTML")) {
        if (text.left(3).contains(QLatin1Char('<')))
            text = HtmlToMarkup(text);
        else
            word2 = QStringLiteral("TEXT");
    }
    // sGrid gets the mode word as typed and trimmed, not its upper-case form.
    ucDet->sGrid(word2);
    ViewerFinish(r.displayName, false);
    CommonFinish(r.displayName, QString(), true, text);
}

void Form1::ShowFileMode(const StartRequest &r)
{
    ServerName = r.serverName;
    if (!QFileInfo(ServerName).isFile()) {
        RequestEnd();
        return;
    }
    QFile f(ServerName);
    if (!f.open(QIODevice::ReadOnly)) {
        modal::MsgBox(f.errorString());
        RequestEnd();
        return;
    }
    QString text;
    if (r.mode == StartRequest::HexDump) {
        // At most 350000 bytes are read, the same as HexDumpText's limit.
        text = HexDumpText(f.read(350000), r.oem);
        ucDet->sGrid(HexDumpLayout());
    } else {
        bool usable = false;
        const QString all = GridFileText(f.readAll(), r.oem, &usable);
        if (!usable) {
            RequestEnd();
            return;
        }
        // The proposal comes from the first line. An empty answer means TAB in DelimitedGrid.
        const QString separator = modal::InputBox(QStringLiteral("Input delimiter Symbol:"), QStringLiteral("Delimiter"),
                                                  ProposedSeparator(all.left(all.indexOf(CRLF))));
        const GridView view = DelimitedGrid(all, separator);
        // The layout changes only for a real grid; otherwise the text is shown under the current
        // layout.
        if (view.grid)
            ucDet->sGrid(view.layout);
        text = view.text;
    }
    ViewerFinish(r.displayName, false);
    CommonFinish(r.displayName, QString(), true, text);
}

void Form1::ShowTextView(const QString &file)
{
    // Only a file of the kind HandOver writes is accepted. It is removed after reading, so each
    // handed-over file is shown once.
    if (!isHandOverFile(file)) {
        modal::MsgBox(QStringLiteral("There is no package description to show."));
        RequestEnd();
        return;
    }
    const QString text = textfiles::GetFileText(file);
    QFile::remove(file);
    ucDet->sGrid(DetailLayout());
    ucDet->Text(text);
    // The title is the text between " (/+\" and "/-\)", so "x (/+\Orders/-\)" gives "Orders". The
    // 5 is the length of the opening marker. If either marker is missing, the title is left as it
    // was.
    const qsizetype from = text.indexOf(QStringLiteral(" (/+\\"));
    const qsizetype to = text.indexOf(QStringLiteral("/-\\)"), from + 5);
    if (from >= 0 && to > from)
        setWindowTitle(text.mid(from + 5, to - from - 5));
    // ServerName follows the title, so the label that CommonFinish writes shows it.
    ServerName = windowTitle();
}

void Form1::ViewerFinish(const QString &displayName, bool keepCaption)
{
    for (const char *name : {"LvCompareDTS", "LvNameClp", "LvHist", "cmdHelp"})
        m_buttons.value(QString::fromLatin1(name))->hide();
    LvButton *refresh = m_buttons.value(QStringLiteral("LvRefresh"));
    // Refresh stays only in task-list mode, where it moves 950 twips to the right.
    if (m_buttons.value(QStringLiteral("LvKill"))->isHidden())
        refresh->hide();
    else
        refresh->move(refresh->x() + px(950), refresh->y());
    // A display name wins. Otherwise ServerName is used, unless keepCaption keeps the current
    // title.
    if (!displayName.isEmpty())
        setWindowTitle(displayName);
    else if (!keepCaption)
        setWindowTitle(ServerName);
}

void Form1::CommonFinish(const QString &displayName, const QString &exportPath, bool viewerMode, const QString &text)
{
    // History text shorter than two characters counts as not yet loaded.
    if (HistoryText.size() < 2)
        HistoryText = LoadHistory(HistoryPath);
    m_buttons.value(QStringLiteral("cmdFind"))->hide();
    m_buttons.value(QStringLiteral("cmdMax"))->hide();
    for (const char *name : {"cmdSave", "LvSaveAs", "LvOpnPkg", "LvSomeOpn", "LvDelDTS", "LvViewDTS", "LvFilter",
                             "LvSortOrder", "LvErr", "LvQuery", "LvSaveTxt", "LvViewTxt"})
        m_buttons.value(QString::fromLatin1(name))->Enabled(false);
    chkAll->hide();
    m_buttons.value(QStringLiteral("LvLog"))->hide();
    m_buttons.value(QStringLiteral("cmdHelp"))->hide();
    txtSearch->hide();
    m_buttons.value(QStringLiteral("lvPack"))->hide();
    // The label shows the display name or ServerName, with a space on each side.
    lbl->setText(QLatin1Char(' ') + (displayName.isEmpty() ? ServerName : displayName) + QLatin1Char(' '));
    lbl->adjustSize();
    lbl->move(px(100), px(90));
    lbl->show();
    if (!viewerMode) {
        // Outside viewer mode the file is described at once. With an export path, the detail text
        // is written only if the description worked, and the program ends either way.
        const bool described = ucMast_DblClick();
        if (!exportPath.isEmpty()) {
            if (described && !ExportDetailText(exportPath, ucDet->Text()))
                modal::MsgBox(QStringLiteral("Cannot write ") + exportPath);
            RequestEnd();
            return;
        }
    } else if (!text.isEmpty()) {
        ucDet->Text(text);
    }
    // DetailFocused is set so cmdMax_Click enlarges ucDet rather than ucMast.
    DetailFocused = 1;
    Form_Resize();
    cmdMax_Click();
}

void Form1::closeEvent(QCloseEvent *event)
{
    SaveOnClose();
    QWidget::closeEvent(event);
}

void Form1::SaveOnClose()
{
    // The history is written only when it holds at least two characters; a failed write is only
    // logged.
    if (HistoryText.size() >= 2 && !SaveHistory(HistoryPath, HistoryText))
        qCWarning(lcBrindlet) << "the package history was not saved to" << HistoryPath;
}

// ---------------------------------------------------------------- package list

void Form1::ListPackages(bool sortByDate)
{
    DblClickMode = 0;
    // PackageListText gets DateOrder by address and may change it.
    if (DateOrder == DateOrderNever)
        DateOrder = DateOrderFinding;
    setMousePointer(11);
    // The server connection is made once and kept in PackageServer. A failed connection leaves it
    // null, so the next call tries again.
    if (!PackageServer) {
        QString error;
        auto server = dts::Application().GetPackageSQLServer(ServerName, LoginName, LoginPassword, ServerFlags, &error);
        if (!server) {
            setMousePointer(0);
            modal::MsgBox(error);
            return;
        }
        PackageServer = std::move(server);
    }
    dts::PackageInfos infos = PackageServer->EnumPackageInfos(QString(), !chkAll->isChecked(), QString());
    if (!PackageServer->Error().isEmpty()) {
        setMousePointer(0);
        modal::MsgBox(PackageServer->Error());
        return;
    }
    if (sortByDate)
        infos.SortByDateAndName();
    setWindowTitle(QStringLiteral("Packages      Server: ") + ServerName);
    const QString text = PackageListText(infos, NameFilter, &DateOrder);
    ucMast->sGrid(PackageListLayout());
    ucMast->Text(text);
    setMousePointer(0);
}

void Form1::chkAll_Click()
{
    Frame->hide();
    // The filter comes from the search box or, if the box is empty, from the current package row.
    // It is used only when All versions is checked and is cleared after this one listing.
    NameFilter = txtSearch->text();
    txtSearch->clear();
    if (NameFilter.isEmpty() && ucMast->ListIndex() >= 2)
        NameFilter = RowName(ucMast->List(ucMast->ListIndex()));
    if (!chkAll->isChecked())
        NameFilter.clear();
    ListPackages(chkAll->isChecked());
    NameFilter.clear();
}

void Form1::ActOnSelectedRows()
{
    // getValue(true) lists the chosen line numbers. Without a '\n' only one row is chosen, and the
    // current row is acted on.
    const QString answer = ucMast->getValue(true);
    if (!answer.contains(QLatin1Char('\n'))) {
        ActionMode = 1;
        ucMast_DblClick();
        return;
    }
    const QString numbers = CRLF + answer;
    for (int i = 2; i <= ucMast->ListCount(); ++i)
        if (numbers.contains(CRLF + QString::number(i) + CRLF)) {
            int line = i;
            // SetStrPos makes the line current, so ucMast_DblClick reads that row.
            ucMast->SetStrPos(line);
            ActionMode = 1;
            ucMast_DblClick();
        }
}

void Form1::SaveAsCurrent()
{
    ActionMode = 2;
    ucMast_DblClick();
}

void Form1::FocusPackageList()
{
    ActionMode = 0;
    // ActionMode and FindRunning go back to 0, so the next double-click only describes.
    FindRunning = 0;
    if (!ucMast->isHidden())
        ucMast->setFocus();
}

void Form1::ucMast_Search(const QString &word)
{
    // Only a word that starts with character 0 describes a package, in mode 1, which hands the
    // description over to a new window.
    if (!word.startsWith(QChar(0)))
        return;
    DblClickMode = 1;
    ucMast_DblClick();
    DblClickMode = 0;
}

// ---------------------------------------------------------------- package actions

bool Form1::ucMast_DblClick()
{
    // A queued PendingItem of the form "name\t" plus a character and the version takes the place
    // of the list row and is used only once.
    QString item = PendingItem;
    PendingItem.clear();
    // Mode 4 keeps ucDet's text, because its current line supplies the package name.
    if (DblClickMode != 4)
        ucDet->Text(QString());
    const bool browser = packageBrowser();
    QString name, version;
    if (browser) {
        const qsizetype tab = item.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            if (DblClickMode == 4) {
                item = ucDet->List(ucDet->ListIndex());
                // The text inside the last parentheses of the line becomes the name, and a cell
                // separator is added so the parsing below works: "x (Daily Import)" gives "Daily
                // Import".
                const qsizetype open = item.lastIndexOf(QLatin1Char('('));
                if (open >= 0) {
                    item = item.mid(open + 1);
                    const qsizetype close = item.lastIndexOf(QLatin1Char(')'));
                    if (close >= 1)
                        item = item.left(close);
                    item = item.trimmed() + QChar(1);
                }
            } else {
                // Rows below 2 are not package rows.
                if (ucMast->ListIndex() < 2)
                    return false;
                item = ucMast->List(ucMast->ListIndex());
            }
            const qsizetype last = item.lastIndexOf(QChar(1));
            // A row with no cell separator, or with one only at index 0, is not a package.
            if (last < 1)
                return false;
            // The row's last cell is used as the version only while All versions is checked;
            // otherwise the version is empty.
            version = chkAll->isChecked() ? item.mid(last + 1).trimmed() : QString();
            name = item.left(item.indexOf(QChar(1)));
            // Rows already marked as deleted are skipped.
            if (name.startsWith(QLatin1String("Deleted ")))
                return false;
        } else {
            name = item.left(tab);
            // The version starts two characters after the tab, matching the "name\t\tversion"
            // entries this method adds to the history.
            version = item.mid(tab + 2).trimmed();
        }
        if (ucDet->isHidden())
            Form_Resize();
    } else {
        // In file mode ServerName is a path, and the name is the part after the last '/'.
        name = ServerName.mid(ServerName.lastIndexOf(QLatin1Char('/')) + 1);
    }

    // fail restores the cursor, shows the error followed by the package name and returns false.
    const auto fail = [this, &name](const QString &error) {
        setMousePointer(0);
        modal::MsgBox(error + QStringLiteral("  ") + name);
        return false;
    };
    setMousePointer(11);
    // One package object per call, released on every way out.
    dts::Package package;
    if (browser && ActionMode == 1) {
        // A delete needs no readable package: rows in other formats go too.
        const bool allVersions = !chkAll->isChecked();
        const QString prompt = allVersions ? QStringLiteral("Do you really want to delete ALL Versions of Package: ")
                                           : QStringLiteral("Do you really want to delete Package: ");
        setMousePointer(0);
        // Answering no still counts as handled and returns true.
        if (modal::MsgBox(prompt + name, modal::vbYesNo) != modal::vbYes)
            return true;
        const QString error = package.RemoveFromSQLServer(ServerName, LoginName, LoginPassword, ServerFlags, QString(),
                                                          allVersions ? QString() : version, name);
        if (!error.isEmpty())
            return fail(error);
        int line = ucMast->ListIndex();
        // The row becomes "Deleted ..." followed by seven separators, so later double-clicks skip
        // it.
        ucMast->ReplaceItem(line, (allVersions ? QStringLiteral("Deleted All ") : QStringLiteral("Deleted ")) + name +
                                      QString(7, QChar(1)));
        return true;
    }
    const QString loadError =
        browser ? package.LoadFromSQLServer(ServerName, LoginName, LoginPassword, ServerFlags, QString(), QString(),
                                            version, name)
                : package.LoadFromStorageFile(ServerName, QString());
    if (!loadError.isEmpty())
        return fail(loadError);

    // In Save as, an empty answer or the same name cancels the save.
    if (browser && ActionMode == 2) {
        setMousePointer(0);
        const QString answer = modal::InputBox(QStringLiteral("Input other Package name:"),
                                               QStringLiteral("Save Package to Server"), name);
        if (answer.isEmpty() || answer == name)
            return true;
        setMousePointer(11);
        const QString error =
            package.SaveToSQLServerAs(answer, ServerName, LoginName, LoginPassword, ServerFlags);
        if (!error.isEmpty())
            return fail(error);
        setMousePointer(0);
        modal::MsgBox(QStringLiteral("Package successfully saved."));
        return true;
    }
    // cmdSave_Click sets SaveFolder, which turns the call into writing a storage file.
    if (!SaveFolder.isEmpty()) {
        setMousePointer(0);
        QString fileName = PackageFileName(name);
        if (fileName.isEmpty())
            return fail(QStringLiteral("The package name cannot name a file:"));
        QString path = SaveFolder + fileName + QStringLiteral(".DTS");
        // While the file exists a new name is asked for. An empty answer cancels. The same name
        // overwrites: the owner gets write permission, the file is removed and the loop ends. Any
        // other name is checked again.
        while (QFileInfo::exists(path)) {
            const QString answer = PackageFileName(modal::InputBox(QStringLiteral("File exists. Enter FileName:"),
                                                                   QStringLiteral("Save File"), fileName));
            if (answer.isEmpty())
                return true;
            if (answer == fileName) {
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
                if (!QFile::remove(path))
                    return fail(QStringLiteral("Cannot replace ") + path + QLatin1Char(':'));
                break;
            }
            fileName = answer;
            path = SaveFolder + fileName + QStringLiteral(".DTS");
        }
        setMousePointer(11);
        const QString error = package.SaveToStorageFile(path);
        if (!error.isEmpty())
            return fail(error);
        // PackageText collects the saved paths for cmdSave_Click's report.
        PackageText += path + CRLF;
        setMousePointer(0);
        return true;
    }

    // A history entry is added only when no filter is set: the name, or the file path, then two
    // tabs, then the version if All versions is checked.
    if (NameFilter.isEmpty()) {
        const QString entry = (browser ? name : ServerName) + QStringLiteral("\t\t") +
                              (chkAll->isChecked() ? version : QString()) + CRLF;
        HistoryText = AddHistoryEntry(HistoryText, entry);
    }
    const QString description = PackageDescription(package.data(), name, NameFilter.isEmpty());
    package.UnInitialize();
    setMousePointer(0);
    // With a filter set, the description goes back to the caller in PackageText. Modes 1 and 4
    // hand it over to a new window; in other cases ucDet shows it.
    if (!NameFilter.isEmpty())
        PackageText = description;
    else if (DblClickMode == 1 || DblClickMode == 4)
        HandOver(description);
    else {
        ucDet->sGrid(DetailLayout());
        ucDet->Text(description);
    }
    return true;
}

void Form1::HandOver(const QString &description)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/brindlet-XXXXXX.txt"));
    // The file must outlive this object, because the started program reads it and then removes it.
    file.setAutoRemove(false);
    if (!file.open()) {
        modal::MsgBox(file.errorString());
        return;
    }
    // Owner-only read and write bits, which isHandOverFile requires.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = description.toUtf8();
    // A short write or a failed flush removes the file before the error is shown.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.remove();
        modal::MsgBox(error);
        return;
    }
    file.close();
    m_lastHandOver = file.fileName();
    startSelf({QStringLiteral("/View"), m_lastHandOver});
}

// ---------------------------------------------------------------- storage files

void Form1::cmdSave_Click()
{
    Frame->hide();
    PackageText.clear();
    modal::FileDialogRequest req;
    req.save = true;
    req.filter = QStringLiteral("All Files (*.*)|*.*|DTS Files (*.dts)|*.dts");
    req.fileName = QStringLiteral("a.dts");
    // A line break in getValue(true) means several rows are chosen; for a single row the file name
    // offered comes from the current row.
    const bool selection = ucMast->getValue(true).contains(QLatin1Char('\n'));
    if (!selection)
        req.fileName = RowName(ucMast->List(ucMast->ListIndex())) + QStringLiteral(".DTS");
    const QString path = modal::SaveFile(req);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A cancelled dialog gives no '/' at index 1 or later, so nothing is saved.
    if (slash < 1)
        return;
    // Only the folder is kept, ending in '/'. The typed file name is not used; each file is named
    // after its package.
    SaveFolder = path.left(slash + 1);
    if (!selection) {
        ucMast_DblClick();
    } else {
        const QString numbers = CRLF + ucMast->getValue(true);
        for (int i = 2; i <= ucMast->ListCount(); ++i)
            if (numbers.contains(CRLF + QString::number(i) + CRLF)) {
                int line = i;
                ucMast->SetStrPos(line);
                ucMast_DblClick();
            }
    }
    // SaveFolder is cleared so that later double-clicks describe again instead of saving.
    SaveFolder.clear();
    if (!PackageText.isEmpty()) {
        ucDet->Text(PackageText + CRLF + (selection ? QStringLiteral("Packages saved successfully.")
                                                    : QStringLiteral("Package saved successfully.")));
        if (ucDet->isHidden())
            Form_Resize();
    }
    PackageText.clear();
    FocusPackageList();
}

void Form1::OpenStorageFiles(int mode, QString path)
{
    // Tabs are removed from the path. Mode 2 with a path of two or more characters skips the
    // dialog.
    path.remove(QLatin1Char('\t'));
    if (!(mode == 2 && path.size() >= 2)) {
        modal::FileDialogRequest req;
        req.filter = QStringLiteral("All Files (*.*)|*.*|DTS Files (*.dts)|*.dts");
        path = modal::OpenFile(req);
        if (path.isEmpty())
            return;
    }
    // Mode 1 lists, by name, the .dts files in the folder of the chosen file, under a header line
    // that starts with character 2. A list shorter than four characters means no files were found.
    if (mode == 1) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 1)
            return;
        const QString folder = path.left(slash + 1);
        QString list;
        for (const QString &f : QDir(folder).entryList({QStringLiteral("*.dts")}, QDir::Files, QDir::Name))
            list += folder + f + CRLF;
        if (list.size() < 4)
            return;
        ucDet->Text(QChar(2) + QStringLiteral("Select needed DTS-Files and Dbl_CLick this ListBox./+\\/-\\") + CRLF +
                    CRLF + list);
        return;
    }
    // Mode 0 loads the file and saves it to the server under a name the user types, offering the
    // package's own name, and then lists the packages again.
    if (mode == 0) {
        dts::Package package;
        QString error = package.LoadFromStorageFile(path, QString());
        if (!error.isEmpty()) {
            modal::MsgBox(error);
            return;
        }
        const QString answer = modal::InputBox(RenamePrompt, QStringLiteral("Load StorageFile to Server"), package.Name());
        if (answer.isEmpty())
            return;
        error = package.SaveToSQLServerAs(answer, ServerName, LoginName, LoginPassword, ServerFlags);
        if (!error.isEmpty()) {
            modal::MsgBox(error);
            return;
        }
        NameFilter.clear();
        ListPackages();
        return;
    }
    // The remaining mode describes the file: ServerName holds the path for a moment and cmdHelp is
    // hidden, so ucMast_DblClick loads from the file. Both are put back afterwards.
    const QString server = ServerName;
    ServerName = path;
    m_buttons.value(QStringLiteral("cmdHelp"))->hide();
    ucMast_DblClick();
    m_buttons.value(QStringLiteral("cmdHelp"))->show();
    ServerName = server;
}

// ---------------------------------------------------------------- layout, help, keys

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Form_Click: a click on the window surface closes the action panel.
void Form1::mousePressEvent(QMouseEvent *event)
{
    Frame->hide();
    QWidget::mousePressEvent(event);
}

void Form1::Form_Resize()
{
    const double W = tw(width()), H = tw(height());
    // Below 2500 twips wide or 6500 high nothing is placed.
    if (W <= 2500 || H <= 6500)
        return;
    if (packageBrowser()) {
        ucMast->show();
        ucDet->show();
        // In the browser ucMast is 3600 twips tall at top 450; ucDet runs from 4200 down to 570
        // twips above the bottom of the window.
        placeTw(ucMast, 100, 450, W - 200, 3600);
        placeTw(ucDet, 100, 3600 + 600, W - 200, H - (3600 + 1170));
        m_buttons.value(QStringLiteral("cmdMax"))->Caption(QStringLiteral("Max"));
    } else {
        // In a viewer ucDet starts at ucMast's top and is 990 twips shorter than the window.
        placeTw(ucDet, 100, tw(ucMast->y()), W - 200, H - 990);
        ucDet->setFocus();
    }
    if (!ucDet1->isHidden()) {
        // While ucDet1 is visible, ucDet gives up half the window's width, and ucDet1 takes that
        // half, 30 twips to its right.
        placeTw(ucDet, tw(ucDet->x()), tw(ucDet->y()), tw(ucDet->width()) - W / 2, tw(ucDet->height()));
        placeTw(ucDet1, tw(ucDet->x() + ucDet->width()) + 30, tw(ucDet->y()), W / 2, tw(ucDet->height()));
    }
}

void Form1::cmdMax_Click()
{
    Frame->hide();
    const double H = tw(height());
    // If one list is already hidden, Form_Resize restores the normal layout. Otherwise the list
    // that was not used last is hidden, and the other fills the height below ucMast's top.
    if (ucMast->isHidden() || ucDet->isHidden()) {
        Form_Resize();
    } else {
        if (DetailFocused) {
            ucMast->hide();
            // ucMast's top still holds while it is hidden, so ucDet moves up to it.
            placeTw(ucDet, tw(ucDet->x()), tw(ucMast->y()), tw(ucDet->width()), H - 990);
            ucDet->setFocus();
        } else {
            ucDet->hide();
            placeTw(ucMast, tw(ucMast->x()), tw(ucMast->y()), tw(ucMast->width()), H - 990);
            ucMast->setFocus();
        }
        m_buttons.value(QStringLiteral("cmdMax"))->Caption(QStringLiteral("Min"));
        if (!ucDet1->isHidden())
            placeTw(ucDet1, tw(ucDet1->x()), tw(ucDet->y()), tw(ucDet1->width()), tw(ucDet->height()));
    }
    if (!ucMast->isHidden())
        ucMast->setFocus();
}

void Form1::cmdHelp_Click()
{
    Frame->hide();
    ucDet->sGrid(DetailLayout());
    const QStringList lines = {
        QStringLiteral("/+\\SEARCH/-\\ - input substring into textbox to search it inside DTSs. Select list of DTSs"
                       " where to search or Brindlet uses whole packages list."),
        QStringLiteral("   If textbox is empty then it works like Refresh. Use <!> prefix to express NOT clause. You can "
                       "use < && > operator also."),
        QStringLiteral("/+\\Max/-\\ - maximize or restore ListBoxes window size."),
        QStringLiteral("/+\\Save/-\\ - Save current DTS or selected DTSs list into Storage file(s)."),
        QStringLiteral("/+\\Log Info/-\\ - Show LOG info of current DTS."),
        QStringLiteral("/+\\All versions/-\\ - Show all versions of current DTS or some DTSs that valid substring in TextBox."),
        QStringLiteral("/+\\Delete package(s)/-\\ - Delete current DTS or selected DTSs."),
        QStringLiteral("/+\\Save as.../-\\ - Save current DTS with other name."),
        QStringLiteral("/+\\Open package.../-\\ - Load package to Server from Storage file."),
        QStringLiteral("/+\\Open some packages.../-\\ - Load packages to Server from directory."),
    };
    ucDet->Text(lines.join(CRLF));
    if (!ucMast->isHidden())
        ucMast->setFocus();
}

void Form1::Form_KeyUp(int keyCode, int)
{
    switch (keyCode) {
    // Code 46 acts on the chosen rows, except while the search box has focus.
    case 46:
        if (QApplication::focusWidget() != txtSearch) {
            Frame->hide();
            ActOnSelectedRows();
            FocusPackageList();
        }
        break;
    case 114:
        // Code 114 describes the current row in mode 1, handing the description over to a new
        // window.
        DblClickMode = 1;
        ucMast_DblClick();
        DblClickMode = 0;
        break;
    case 112:
        cmdHelp_Click();
        break;
    default:
        break;
    }
}

void Form1::lbl_DblClick()
{
    Frame->hide();
    // With cmdHelp hidden, packageBrowser() stays false from then on, so ucMast_DblClick describes
    // ServerName as a file.
    m_buttons.value(QStringLiteral("cmdHelp"))->hide();
    ucMast_DblClick();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyRelease:
        // The window sees keys before its controls: once, at the widget that has the focus.
        if (w && (w == this || isAncestorOf(w)) && (w == QApplication::focusWidget() || !QApplication::focusWidget())) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat())
                Form_KeyUp(forms::KeyCode(*key), forms::KeyShift(*key));
        }
        break;
    case QEvent::FocusOut:
        // Records which list lost focus last, and cmdMax_Click enlarges that list.
        if (w && (w == ucDet || ucDet->isAncestorOf(w)))
            DetailFocused = 1;
        else if (w && (w == ucMast || ucMast->isAncestorOf(w)))
            DetailFocused = 0;
        break;
    case QEvent::FocusIn:
        // Focus moving into any list or the search box closes the action panel.
        if (w && (w == ucDet || ucDet->isAncestorOf(w) || w == ucMast || ucMast->isAncestorOf(w) || w == ucDet1 ||
                  ucDet1->isAncestorOf(w) || w == txtSearch))
            Frame->hide();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == lbl)
            lbl_DblClick();
        else if (watched == txtSearch)
            txtSearch_DblClick();
        break;
    default:
        break;
    }
    // The base filter's result is returned, so this filter does not consume events and the
    // controls still receive them.
    return QWidget::eventFilter(watched, event);
}

} // namespace brindlet
