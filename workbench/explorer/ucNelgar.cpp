/*
 * Shows a text page split into topics: the left list holds the topic titles, and the detail list
 * below shows the selected topic's text. Running a topic opens a schema map, prompts for
 * parameters, or runs a script through the wizard library; the help variant then copies the result
 * to the clipboard, and the queries variant opens it in a grid. The panel keeps its own server,
 * database and connect text, taken from the workbench globals or picked at start, and writes them
 * back through PutDBParams before opening a grid. Pane actions set through setActions replace the
 * default handlers for explore, grid, shell open and program start. Members in viewer mode hand
 * over to the viewer's own routines.
 */
#include "workbench/explorer/ucNelgar.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/explorer/NelgarPage.h"
#include "workbench/explorer/NelgarPaneActions.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ConnectionChooser.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPages, "talvo.pages")

using namespace RURereza;

namespace {

// kOne and kTwo are marker characters inside pending words. A word of "[" + kOne + name + "]"
// requests a file, a template or an HTML page, and a leading kTwo tells FindWordIn to skip its
// template handling.
const QChar kOne(1);
const QChar kTwo(2);

// The comma expression registers both factories during static initialisation. The bool exists only
// to force that to happen.
[[maybe_unused]] const bool registered =
    (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucNelgar"), [] { return new ucNelgar(ucNelgar::Variant::Help); }),
     toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucQueries"), [] { return new ucNelgar(ucNelgar::Variant::Queries); }),
     true);

// Layout values in this file are written in twips. px and tw convert between twips and pixels in
// each direction.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

void place(QWidget *w, double left, double top, double width, double height)
{
    nelgarpane::Place(w, left, top, width, height);
}

ucNelgar::Actions &paneActions()
{
    // This function-local static holds the overrides for the whole process. setActions replaces
    // every member at once, and an empty member falls back to the built-in behaviour.
    static ucNelgar::Actions a;
    return a;
}

void explore(const QString &name)
{
    // The override is tried first, then the main window if one exists; without either, the request
    // is dropped.
    if (paneActions().explore)
        return paneActions().explore(name);
    if (frmMDI *main = frmMDI::Instance())
        main->RunExplore(name);
}

void openGrid(const QString &text)
{
    if (paneActions().grid)
        return paneActions().grid(text);
    if (frmMDI *main = frmMDI::Instance())
        main->RunDBGrid(text);
}

bool shellOpen(const QString &target)
{
    return nelgarpane::ShellOpen(target);
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return nelgarpane::StartProgram(program, arguments, sys::vbMinimizedFocus);
}

} // namespace

// Unlike StartProgram, a failed system open is only logged, and true is still returned. Only an
// override can report false.
bool nelgarpane::ShellOpen(const QString &target)
{
    if (paneActions().shellOpen)
        return paneActions().shellOpen(target);
    QString why;
    if (!sys::ShellOpen(target, &why))
        qCInfo(lcPages) << "link not opened:" << target << why;
    return true;
}

bool nelgarpane::StartProgram(const QString &program, const QStringList &arguments, int style)
{
    // An override receives no window style. On the system path, a result of zero or less counts as
    // failure.
    if (paneActions().startProgram)
        return paneActions().startProgram(program, arguments);
    QString why;
    if (sys::StartProgram(program, arguments, style, &why) <= 0) {
        qCInfo(lcPages) << "program not started:" << program << why;
        return false;
    }
    return true;
}

void nelgarpane::Place(QWidget *w, double left, double top, double width, double height)
{
    // Width and height are clamped to at least one pixel, so a size that converts to 0 pixels
    // still gives a visible widget of size 1.
    w->setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

namespace {

// The viewer is started with an argument vector: HelpViewerCmd's own words, then the page request as one word.
void startViewer(const QString &request)
{
    // For example, a HelpViewerCmd of "viewer -x" gives the program "viewer" and the arguments
    // ["-x", request]. An empty command falls back to starting the neighbouring Nelgar program
    // with the request alone.
    QStringList args = sys::SplitCommandLine(HelpViewerCmd);
    if (args.isEmpty()) {
        StartNeighbour(QStringLiteral("Nelgar"), {request}, sys::vbMinimizedFocus);
        return;
    }
    const QString program = args.takeFirst();
    args << request;
    startProgram(program, args);
}

} // namespace

void ucNelgar::setActions(Actions a)
{
    paneActions() = std::move(a);
}

ucNelgar::ucNelgar(Variant variant, QWidget *parent) : QWidget(parent), m_variant(variant)
{
    // The object name depends on the variant: the queries variant gets "ucQueries", and every
    // other variant, the viewer included, gets "ucNelgar".
    setObjectName(m_variant == Variant::Queries ? QStringLiteral("ucQueries") : QStringLiteral("ucNelgar"));
    resize(px(10455), px(7245));
    Label1 = new QLabel(QStringLiteral("File:"), this);
    place(Label1, 135, 120, 4450, 270);
    txtFiltr = new QLineEdit(this);
    txtFiltr->setToolTip(QStringLiteral("Input substring for searching and press Enter"));
    place(txtFiltr, 4650, 45, 1470, 360);
    // The DB button is recognised by its left edge of 6435 twips and made 945 twips wide; every
    // other button is 560 twips wide.
    const auto button = [this](LvButton *&b, const char *tip, double left) {
        b = new LvButton(this);
        b->ToolTip(QString::fromLatin1(tip));
        place(b, left, 75, left == 6435 ? 945 : 560, 315);
    };
    button(cmdDB, "Change DataBase", 6435);
    cmdDB->Caption(QStringLiteral("DB"));
    // pages is true for both the help variant and the viewer, so only the queries variant gets the
    // query captions and tooltips.
    const bool pages = m_variant != Variant::Queries;
    button(cmdgRun, pages ? "Copy text into ClipBoard" : "Execute query", 7440);
    button(cmdOpen, "Open file", 8040);
    button(cmdEdit, pages ? "Edit Nelgar text" : "Edit queries list", 8640);
    button(cmdFont, isHelp() ? "Paste object list from ClipBoard" : "Switch font size", 9240);
    button(cmdUc, "Help", 9840);
    cmdgRun->Caption(QStringLiteral("Run"));
    cmdOpen->Caption(QStringLiteral("Open"));
    cmdEdit->Caption(QStringLiteral("Edit"));
    cmdFont->Caption(isHelp() ? QStringLiteral("Clip") : QStringLiteral("Font"));
    cmdUc->Caption(QStringLiteral("?"));

    // Tmr1 defers focus: Set_Focus starts it, and its first tick stops it and focuses the list, or
    // the tree in viewer mode.
    Tmr1 = new QTimer(this);
    Tmr1->setInterval(200);
    connect(Tmr1, &QTimer::timeout, this, &ucNelgar::Tmr1_Timer);
    txtFiltr->installEventFilter(this);
    if (isViewer()) {
        cmdDB->Caption(QStringLiteral("DataBase..."));
        cmdFont->hide(); // the viewer has no clipboard page and no library help
        cmdUc->hide();
        buildViewer();
    } else {
        lst = new QListWidget(this);
        lst->setObjectName(QStringLiteral("lst"));
        ucDet = new ucListBox(this);
        ucDet->setObjectName(QStringLiteral("ucDet"));
        if (isHelp()) {
            // The help layout gives the detail list most of the height, while the queries layout
            // splits the height more evenly between the two lists.
            place(lst, 135, 480, 10185, 1260);
            place(ucDet, 135, 2085, 10185, 5040);
        } else {
            place(lst, 135, 480, 10185, 2940);
            place(ucDet, 135, 3810, 10185, 3360);
        }
        lst->installEventFilter(this);
        if (isHelp()) {
            // tmr closes the help panel 500 ms after Escape in either list, or after a result has
            // been copied to the clipboard.
            tmr = new QTimer(this);
            tmr->setInterval(500);
            connect(tmr, &QTimer::timeout, this, &ucNelgar::tmr_Timer);
            connect(ucDet, &ucListBox::EscapeClicked, this, [this] { tmr->start(); });
        }
        connect(cmdFont, &LvButton::Click, this, &ucNelgar::cmdFont_Click);
        connect(cmdUc, &LvButton::Click, this, &ucNelgar::cmdUc_Click);
        // Both the click and the row change call lst_Click, so moving through the list with the
        // keyboard also refreshes the detail.
        connect(lst, &QListWidget::itemClicked, this, [this] { lst_Click(); });
        connect(lst, &QListWidget::currentRowChanged, this, [this] { lst_Click(); });
        connect(lst, &QListWidget::itemDoubleClicked, this, [this] { RunTopic(2); });
    }
    connect(cmdDB, &LvButton::Click, this, &ucNelgar::cmdDB_Click);
    connect(cmdgRun, &LvButton::Click, this, &ucNelgar::cmdgRun_Click);
    connect(cmdOpen, &LvButton::Click, this, &ucNelgar::cmdOpen_Click);
    connect(cmdEdit, &LvButton::Click, this, &ucNelgar::cmdEdit_Click);
    connect(ucDet, &ucListBox::DblClick, this, &ucNelgar::ucDet_DblClick);
    if (isViewer())
        InitializeViewer();
    else
        Initialize();
}

void ucNelgar::Initialize()
{
    // The workbench's current connection is reused when it has both a server and a connect string.
    // A help panel with a pending HTML request needs no connection. Otherwise the user picks one;
    // if the pick is cancelled, the fields stay empty and PageChoice closes the panel.
    if (isHelp())
        ucDet->sGrid(QStringLiteral("TEXT"));
    ucDet->OnOffMenu(QStringLiteral("List"), false);
    mConnect.clear();
    mServer.clear();
    mDataBase.clear();
    if (!CurServer.isEmpty() && !ConnectString.isEmpty()) {
        mConnect = ConnectString;
        mServer = CurServer;
        mDataBase = CurDatabase;
        mVersion = ServerVersion;
        return;
    }
    if (isHelp() && PendingParam.contains(QLatin1String("HTML ")))
        return;
    if (const QString why = InitLangObject(); !why.isEmpty()) {
        ShowError(why);
        return;
    }
    if (const auto picked = grid::PickConnection()) {
        mServer = picked->server;
        mDataBase = picked->database;
        mConnect = picked->connText;
    }
}

void ucNelgar::Tmr1_Timer()
{
    if (isViewer()) {
        Tmr1->stop();
        lstTree->setFocus();
        return;
    }
    Tmr1->stop();
    lst->setFocus();
}

void ucNelgar::tmr_Timer()
{
    // The timer's only job in the help variant is to close the hosting window; in viewer mode, the
    // viewer's own timer routine runs instead.
    if (isViewer())
        return viewerTimer();
    if (tmr)
        tmr->stop();
    closeContainer();
}

void ucNelgar::Start()
{
    if (!isHelp())
        return;
    // The pending parameter is taken once and cleared, so it is not applied to a later panel.
    mPendingWord = nelgarpage::PendingWord(PendingParam);
    PendingParam.clear();
}

void ucNelgar::PutDBParams()
{
    // Copies the panel's connection into the workbench globals and clears OpenObjectKind, so the
    // grid opened next uses this panel's database.
    if (isViewer())
        return; // the viewer keeps out of the workbench's shared state
    ConnectString = mConnect;
    CurServer = mServer;
    CurDatabase = mDataBase;
    ServerVersion = mVersion;
    OpenObjectKind.clear();
}

void ucNelgar::Set_Focus()
{
    Tmr1->start();
}

void ucNelgar::ofWnd(qint32 &)
{
    // mHosted makes resizeEvent size this widget from its parent from now on.
    mHosted = true;
    if (QWidget *host = parentWidget())
        resize(std::max(1, host->width() - px(200)), height());
}

void ucNelgar::SetCaption(const QString &server, const QString &database)
{
    if (isViewer()) {
        // In viewer mode the caption uses the page title when there is one. Otherwise the host
        // window's title is set, and it does nothing when there is no host.
        setViewerCaption((mTitle.isEmpty() ? QStringLiteral("Application queries") : mTitle) + QStringLiteral("  Server: ") + server +
                         QStringLiteral("     DataBase: ") + database);
        return;
    }
    if (QWidget *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
        host->setWindowTitle(QStringLiteral("Application queries  Server: ") + server + QStringLiteral("     DataBase: ") + database);
}

void ucNelgar::GetFile(const QString &text, QString &file)
{
    file = nelgarpage::GetFile(text, mDataBase);
}

void ucNelgar::ofMenu(qint32 &n)
{
    // Menu indexes 0 to 5 follow the button order DB, Run, Open, Edit, Font, ?. Any other index is
    // ignored.
    switch (n) {
    case 0: cmdDB_Click(); break;
    case 1: cmdgRun_Click(); break;
    case 2: cmdOpen_Click(); break;
    case 3: cmdEdit_Click(); break;
    case 4: cmdFont_Click(); break;
    case 5: cmdUc_Click(); break;
    default: break;
    }
}

void ucNelgar::closeContainer()
{
    // The hosting tool window is closed when there is one; otherwise only this widget is closed.
    if (QWidget *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
        host->close();
    else
        close();
}

void ucNelgar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is chosen again each time the panel is shown. PageChoice itself keeps a page that
    // is already loaded.
    if (isViewer())
        ShowViewer();
    else
        PageChoice();
}

void ucNelgar::CompactLayout()
{
    // The list takes the height divided by 2.8, and the detail list starts 50 twips below it. For
    // example, a height of 7245 twips gives a list of about 2588 twips.
    const double h = tw(height());
    lst->resize(lst->width(), std::max(1, px(h / 2.8)));
    ucDet->move(lst->x(), lst->y() + lst->height() + px(50));
    ucDet->resize(ucDet->width(), std::max(1, height() - ucDet->y() - px(100)));
}

QString ucNelgar::fileFolderName(const QString &name) const
{
    // A leading '|' means a path under the program folder; any other name is looked up under
    // Wizards. For example, "|VirmontHTML.txt" resolves to the program folder's VirmontHTML.txt.
    if (name.startsWith(QLatin1Char('|')))
        return ProgramFolder::file(name.mid(1));
    return ProgramFolder::file(QStringLiteral("Wizards/") + name);
}

void ucNelgar::PageChoice()
{
    const bool html = mPendingWord.contains(QStringLiteral("[") + kOne + QStringLiteral("HTML "));
    // Without a usable connect string, meaning fewer than 3 characters, the panel closes unless it
    // is a help panel asked for an HTML page.
    if (mConnect.size() < 3 && !(isHelp() && html)) {
        closeContainer();
        return;
    }
    if (mConnect.size() >= 3)
        SetCaption(mServer, mDataBase);
    // A page already shown (a file, or the clipboard page) stays when the window is shown again.
    if (!mPageFile.isEmpty() || !mPageText.isEmpty())
        return;
    QString reference;
    bool remember = true;
    if (!isHelp()) {
        // The queries variant takes the file remembered per database under CURFILE. The help
        // variant picks by the pending word: HTML, template, named file, or the NELGAR setting for
        // the database.
        reference = ReadSetting(QStringLiteral("CURFILE:DataBase=") + mDataBase + QLatin1Char(','));
    } else if (html) {
        reference = QStringLiteral("File=|VirmontHTML.txt");
        remember = false;
        // The marker and "HTML" are cut off, and the rest is bracketed again. For example, "[" +
        // kOne + "HTML Intro]" becomes "[Intro]", which LoadTopics then looks up.
        mPendingWord = QLatin1Char('[') + mPendingWord.mid(6).trimmed();
        CompactLayout();
    } else if (mPendingWord == QStringLiteral("[") + kOne + QStringLiteral("Template]")) {
        reference = ProfileKind == QLatin1String("ORACLE") ? QStringLiteral("File=TemplateOra.nlg") : QStringLiteral("File=Template.nlg");
        remember = false;
        CompactLayout();
    } else if (mPendingWord.startsWith(kOne)) {
        reference = QStringLiteral("File=") + mPendingWord.mid(1);
        CompactLayout();
    } else {
        reference = ReadSetting(QStringLiteral("NELGAR:DataBase=") + mDataBase + QLatin1Char(','));
    }
    QString name;
    // A reference of three characters or fewer is treated as absent.
    if (reference.size() > 3)
        name = nelgarpage::GetFile(reference, mDataBase);
    const QString &last = isHelp() ? HelpPageFile : QueryFile;
    // The last file opened by this variant overrides the reference, except for HTML and template
    // requests, which set remember to false.
    if (remember && !last.isEmpty())
        name = last;
    // When no file name is found, the user is asked for one instead.
    if (name.size() < 2) {
        cmdOpen_Click();
        return;
    }
    if (!isHelp())
        name = name.startsWith(QLatin1Char('|')) ? name.mid(1) : name;
    OpenPage(isHelp() ? fileFolderName(name) : ProgramFolder::file(QStringLiteral("Wizards/") + name), !remember);
}

void ucNelgar::OpenPage(const QString &path, bool noRemember)
{
    if (isViewer())
        return Open(path);
    // An empty path, a missing file or an unreadable file is logged and leaves the current page as
    // it was.
    if (path.isEmpty())
        return;
    QString text;
    QString why;
    if (!QFileInfo(path).isFile() || !textfiles::GetFileText(path, text, &why)) {
        qCInfo(lcPages) << "page not read:" << path << why;
        return;
    }
    mPageText = text;
    forms::DoEvents();
    LoadTopics();
    mPageFile = path;
    const QString name = QFileInfo(path).fileName();
    Label1->setText(name);
    // QueryFile always records the queries page. HelpPageFile is updated only when noRemember is
    // false, so template and HTML pages do not replace the help page remembered for next time.
    if (!isHelp())
        QueryFile = name;
    else if (!noRemember)
        HelpPageFile = name;
}

void ucNelgar::LoadTopics()
{
    if (isViewer())
        return LoadTreeTopics();
    lst->clear();
    ucDet->Clear();
    const QList<nelgarpage::Topic> topics = nelgarpage::LoadTopics(mPageText);
    {
        // Signals are blocked while filling the list, so currentRowChanged does not call lst_Click
        // for every added item. Each item stores its topic's position in the page.
        const QSignalBlocker block(lst);
        for (const nelgarpage::Topic &t : topics) {
            auto *item = new QListWidgetItem(t.title);
            item->setData(Qt::UserRole, t.pos);
            lst->addItem(item);
        }
    }
    if (isHelp() && mPendingWord.size() > 1)
        FindWordIn(kTwo + mPendingWord);
    if (lst->count() > 0 && lst->currentRow() < 0)
        lst->setCurrentRow(0);
}

void ucNelgar::lst_Click()
{
    if (isViewer())
        return ShowTreeTopic();
    const QListWidgetItem *item = lst->currentItem();
    if (!item)
        return;
    const int pos = item->data(Qt::UserRole).toInt();
    // The stored position counts from 1, so the text is taken from pos minus 1, clamped at 0. For
    // example, a position of 1 shows the page from its first character.
    ucDet->Text(mPageText.mid(std::max(0, pos - 1)));
    forms::DoEvents();
}

void ucNelgar::FindWord(QString &word)
{
    if (isHelp())
        FindWordIn(word);
}

void ucNelgar::FindWordIn(QString word)
{
    word = nelgarpage::UnDoubleBrackets(word);
    // The template word opens the template page unless it is already shown. Looking up any other
    // word while on the template page first reopens the database's NELGAR page.
    if (word.startsWith(kTwo)) {
        word.remove(0, 1);
    } else {
        const QString templ = ProfileKind == QLatin1String("ORACLE") ? QStringLiteral("TemplateOra.nlg") : QStringLiteral("Template.nlg");
        if (word == QStringLiteral("[") + kOne + templ + QLatin1Char(']')) {
            if (!mPageFile.contains(QLatin1Char('/') + templ))
                OpenPage(ProgramFolder::file(QStringLiteral("Wizards/") + templ), false);
            return;
        }
        if (mPageFile.contains(QLatin1Char('/') + templ)) {
            const QString reference = ReadSetting(QStringLiteral("NELGAR:DataBase=") + mDataBase + QLatin1Char(','));
            if (reference.size() > 3) {
                const QString name = nelgarpage::GetFile(reference, mDataBase);
                if (name.size() > 1)
                    OpenPage(ProgramFolder::file(QStringLiteral("Wizards/") + name), false);
            }
        }
    }
    QStringList titles;
    titles.reserve(lst->count());
    for (int i = 0; i < lst->count(); ++i)
        titles << lst->item(i)->text();
    // The lookup either selects an existing title or adds a new list item at the position it
    // found. Both paths then refresh the detail.
    const nelgarpage::Lookup found = nelgarpage::FindWord(mPageText, titles, word);
    if (found.kind == nelgarpage::Lookup::Select) {
        lst->setCurrentRow(found.index);
        lst_Click();
    } else if (found.kind == nelgarpage::Lookup::Add) {
        auto *item = new QListWidgetItem(found.title);
        item->setData(Qt::UserRole, found.pos);
        lst->addItem(item);
        lst->setCurrentItem(item);
        lst_Click();
    }
}

QString ucNelgar::currentDetailLine() const
{
    const int i = ucDet->ListIndex();
    // The detail list counts from 1, so an index of 0 or one past the end gives an empty string.
    return i >= 1 && i <= ucDet->ListCount() ? ucDet->List(i) : QString();
}

QStringList ucNelgar::detailLines() const
{
    // Numbered as the list numbers them: entry 0 is empty.
    const int count = ucDet->ListCount();
    QStringList lines;
    lines.reserve(count + 1);
    lines << QString();
    for (int i = 1; i <= count; ++i)
        lines << ucDet->List(i);
    return lines;
}

void ucNelgar::cmdgRun_Click()
{
    RunTopic(2);
}

void ucNelgar::RunTopic(int startLine)
{
    if (isViewer())
        return RunViewerTopic(startLine, false);
    // A help page whose first title contains both LIST and OBJECT, such as the clipboard page
    // built by cmdFont_Click, explores the object named on the current detail line instead of
    // running it.
    if (isHelp() && lst->count() > 0) {
        const QString first = lst->item(0)->text().toUpper();
        if (first.contains(QLatin1String("LIST")) && first.contains(QLatin1String("OBJECT"))) {
            const QString name = nelgarpage::ObjectNameOfLine(currentDetailLine());
            if (!name.isEmpty()) {
                explore(name);
                return;
            }
        }
    }
    lst_Click();
    forms::DoEvents();
    const QStringList lines = detailLines();
    // Entry 0 is always the empty placeholder, so fewer than two entries means the topic has no
    // lines.
    if (lines.size() < 2)
        return;

    // The topic is collected from startLine onward, and the third argument is true only for the
    // queries variant.
    nelgarpage::TopicText t = nelgarpage::CollectTopic(lines, startLine, !isHelp());
    if (t.map) {
        if (paneActions().schemaMap) {
            // A map topic goes to the schema map with a "Table," prefix. An override receives the
            // same arguments as the default handler.
            paneActions().schemaMap(QStringLiteral("Table,") + t.text, mDataBase, mServer);
        } else {
            QString openName;
            ShowSchemaMap(QStringLiteral("Table,") + t.text, mDataBase, mServer, openName);
        }
        forms::DoEvents();
        return;
    }
    QString text = t.text;
    if (!t.script) {
        // The parameter prompt appears only for more than two labels. An answer shorter than 3
        // characters leaves the text unsubstituted.
        if (t.labels.size() > 2) {
            frmSQLPr prompt(frmSQLPr::Variant::Workbench, this);
            const QString answer = prompt.Display(t.labels);
            if (answer.size() >= 3)
                text = nelgarpage::ApplyAnswer(text, t.names, answer);
        }
    } else if (isHelp()) {
        if (const QString why = InitLangObject(); !why.isEmpty()) {
            ShowError(why);
            return;
        }
        // Server and database are passed separated by kTwo. For an ORACLE profile, the script runs
        // while DataEnv::ConOra is on loan.
        LangCommand(QStringLiteral("PutParams:") + mServer + kTwo + mDataBase + kTwo);
        if (ProfileKind == QLatin1String("ORACLE")) {
            ConnectionLoan loan(DataEnv::ConOra);
            text = LangCommand(QStringLiteral("RUNSCRIPT:") + text);
        } else {
            text = LangCommand(QStringLiteral("RUNSCRIPT:") + text);
        }
        // A script result shorter than 4 characters, or one starting with "Error:", is discarded.
        if (text.size() < 4 || text.startsWith(QLatin1String("Error:")))
            text.clear();
        forms::DoEvents();
    } else {
        if (const QString why = InitLangObject(); !why.isEmpty()) {
            ShowError(why);
            return;
        }
        text = LangCommand(QStringLiteral("RUNSCRIPT:") + text);
        if (text.size() < 4 || text.startsWith(QLatin1String("Error:")))
            text.clear();
        forms::DoEvents();
    }
    if (text.size() <= 1)
        return;
    // The help variant copies the result and starts tmr, which closes the panel. The queries
    // variant publishes its connection and then opens the text in a grid.
    if (isHelp()) {
        textutils::CopyToClipboard(text, QStringLiteral("Text copied into ClipBoard."));
        tmr->start();
    } else {
        forms::DoEvents();
        PutDBParams();
        openGrid(text);
    }
}

void ucNelgar::ucDet_DblClick()
{
    if (isViewer())
        return DetailDblClickViewer();
    const QString line = currentDetailLine();
    if (isHelp() && nelgarpage::IsLinkLine(line)) {
        FollowLink(line);
        return;
    }
    int start = 1;
    for (int i = ucDet->ListIndex(); i >= 1; --i) {
        if (nelgarpage::IsTopicLine(ucDet->List(i))) {
            start = i + 1;
            break;
        }
    }
    RunTopic(start);
}

void ucNelgar::FollowLink(const QString &line)
{
    const nelgarpage::Link link = nelgarpage::ParseLink(line, ProgramFolder::path(), mServer, mDataBase);
    switch (link.kind) {
    case nelgarpage::Link::None: break;
    case nelgarpage::Link::Nelgar: startViewer(link.target); break;
    case nelgarpage::Link::Program: {
        // For example, a link target of "Tools\\Run.EXE -a" starts the program "Tools/Run" with
        // the arguments ["-a"], since ".exe" is removed in any letter case and backslashes become
        // slashes.
        QStringList words = sys::SplitCommandLine(link.target);
        if (words.isEmpty())
            break;
        QString program = words.takeFirst();
        if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            program.chop(4);
        program.replace(QLatin1Char('\\'), QLatin1Char('/'));
        startProgram(program, words);
        break;
    }
    case nelgarpage::Link::Open: shellOpen(link.target); break;
    }
}

void ucNelgar::cmdOpen_Click()
{
    if (isViewer())
        return cmdOpenViewer();
    modal::FileDialogRequest req;
    req.initialDir = ProgramFolder::file(QStringLiteral("Wizards"));
    // The filter lists description and pattern pairs separated by '|'. A cancelled dialog gives an
    // empty path, which changes nothing.
    req.filter = isHelp() ? QStringLiteral("Nelgar Files (*.nlg)|*.nlg|All Files (*.*)|*.*")
                          : QStringLiteral("SQL Files (*.sql)|*.sql|All Files (*.*)|*.*");
    const QString path = modal::OpenFile(req);
    if (path.isEmpty())
        return;
    if (isHelp()) {
        SetCurDir(QString());
        OpenPage(path, false);
    } else {
        OpenPage(path, false);
        SetCurDir(QString());
    }
}

void ucNelgar::cmdEdit_Click()
{
    if (isViewer())
        return cmdEditViewer();
    // Editing needs a file behind the page, so the clipboard page cannot be edited.
    if (mPageFile.isEmpty())
        return;
    if (const QString why = InitLangObject(); !why.isEmpty()) {
        ShowError(why);
        return;
    }
    const QString ran = LangCommand(QStringLiteral("RUNSCRIPT:") + nelgarpage::EditScript(mPageFile));
    if (ran.startsWith(QLatin1String("Error:")))
        return;
    // The edited text comes back in-process; the clipboard is never read for it.
    const QString answer = nelgarpage::EditedText(LangCommand(QStringLiteral("GetParams:")));
    // The file is rewritten only when the returned text passes IsEditedText. If saving fails, a
    // message is shown and the old text stays in place.
    if (!nelgarpage::IsEditedText(answer))
        return;
    QString why;
    if (!textfiles::PutFileText(mPageFile, answer, &why)) {
        modal::MsgBox(QStringLiteral("The page was not saved:") + QStringLiteral("\r\n") + why, modal::vbOKOnly | modal::vbExclamation);
        return;
    }
    mPageText = answer;
    LoadTopics();
}

void ucNelgar::cmdFont_Click()
{
    if (isViewer())
        return;
    if (!isHelp()) {
        QFont f = lst->font();
        // The font size toggles between 10 and 12 points, with 11.2 points as the threshold, and
        // the list height is reset to 3180 twips.
        f.setPointSizeF(f.pointSizeF() < 11.2 ? 12 : 10);
        lst->setFont(f);
        lst->resize(lst->width(), px(3180));
        forms::DoEvents();
        return;
    }
    const QString text = sys::ClipboardText();
    // Clipboard text of one character or less is ignored.
    if (text.size() <= 1)
        return;
    // The heading makes the first title "List of Objects", which RunTopic recognises. The file
    // name is cleared, so editing does nothing and PageChoice keeps this page when the panel is
    // shown again.
    mPageText = QStringLiteral(":: List of Objects\r\n") + text;
    mPageFile.clear();
    Label1->setText(QStringLiteral("ClipBoard data"));
    LoadTopics();
}

void ucNelgar::cmdUc_Click()
{
    if (isViewer())
        return;
    // Virmont.txt from the program folder is shown in a detail dialog. Focus returns to the detail
    // list whether or not the file was found.
    const QString path = ProgramFolder::file(QStringLiteral("Virmont.txt"));
    if (!QFileInfo(path).isFile()) {
        modal::MsgBox(path + QStringLiteral(" doesn't exists."), modal::vbOKOnly);
    } else {
        QString text;
        if (textfiles::GetFileText(path, text) && !text.isEmpty()) {
            frmMsDet dialog;
            QString word = QStringLiteral("::");
            dialog.Display(text, 3, word, nullptr);
        }
    }
    ucDet->setFocus();
}

void ucNelgar::cmdDB_Click()
{
    if (isViewer())
        return cmdDBViewer();
    if (const QString why = InitLangObject(); !why.isEmpty()) {
        ShowError(why);
        return;
    }
    const QString answer = grid::RunChooser();
    // A chooser answer of two characters or fewer counts as cancelled. The new connection stays in
    // the panel until PutDBParams publishes it.
    if (answer.size() <= 2)
        return;
    SetConnectParams(answer, mServer, mDataBase);
    mConnect = grid::ConnectText(mServer, mDataBase);
    SetCaption(mServer, mDataBase);
}

void ucNelgar::txtFiltr_Enter()
{
    if (isViewer())
        return LoadTreeTopics(); // the tree is built again with the box's text as its filter
    // The filter is matched in upper case and the box is then cleared. Each item's text is
    // replaced by the title FilterTitles returns for the same index.
    const QString filter = txtFiltr->text().toUpper();
    txtFiltr->clear();
    QStringList titles;
    for (int i = 0; i < lst->count(); ++i)
        titles << lst->item(i)->text();
    const QStringList shown = nelgarpage::FilterTitles(titles, filter);
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setText(shown.at(i));
    lst->setFocus();
}

bool ucNelgar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pic && event->type() == QEvent::MouseButtonRelease) {
        pic_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtFiltr && enter) {
            txtFiltr_Enter();
            return true;
        }
        if (watched == lst && enter) {
            RunTopic(2);
            return true;
        }
        if (watched == lst && key == Qt::Key_Escape && isHelp()) {
            tmr->start();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucNelgar::resizeEvent(QResizeEvent *event)
{
    if (isViewer()) {
        QWidget::resizeEvent(event);
        return layoutViewer();
    }
    QWidget::resizeEvent(event);
    if (QWidget *window = qobject_cast<QWidget *>(toolwin::HostOf(this))) {
        // The host window is kept to at least 7000 × 5000 twips, and a hosted panel follows its
        // parent's size.
        if (window->width() < px(7000) || window->height() < px(5000))
            window->resize(std::max(window->width(), px(7000)), std::max(window->height(), px(5000)));
        if (mHosted && parentWidget())
            resize(parentWidget()->width() + px(200), parentWidget()->height());
    }
    // gWdt records the panel width in twips. Both lists fill the width minus 140 twips, and the
    // detail list runs to 120 twips above the bottom.
    gWdt = qint32(tw(width()));
    lst->resize(std::max(1, width() - px(140)), lst->height());
    ucDet->resize(std::max(1, width() - px(140)), std::max(1, height() - ucDet->y() - px(120)));
}
