// The help pane as the help viewer builds it: a topic tree with levels, back and forward over followed links,
// topic pictures, picture shows, recent files and lesson bookmarks. It owns its wizard-library object and leaves
// the workbench's shared state alone.
#include "workbench/explorer/ucNelgar.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/forms/Colors.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/explorer/NelgarPaneActions.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>

// Builds the controls, then InitializeViewer creates the wizard library once, and ShowViewer opens
// the pending page or the history page. Open sends shows and pictures out through PicShow, or
// reads a page into mPageText, after which LoadTreeTopics fills the tree. A tree click starts tmr,
// and ShowTreeTopic then fills the detail list from the topic's offset. A double-click in the
// detail list becomes a ViewerLink and is dispatched by its kind. The single tmr serves three jobs
// chosen by m_tmrJob, and mHistory holds the tree and detail positions left by internal links.
Q_LOGGING_CATEGORY(lcViewerPane, "nelgar.pane")

namespace {

// Page text is joined with CR LF, so added sections and tree entries use the same separator.
const QString kCrLf = QStringLiteral("\r\n");
// The heading put in front of the history page's text when that page yields fewer than two tree
// lines.
const QString kHistoryTitle = QStringLiteral("::Last executed Picture Shows");

// The layout numbers in this file are twips; this turns them into pixels for Qt geometry.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// The viewer itself, started again for another page or show.
QString viewerProgram()
{
    return ProgramFolder::file(QStringLiteral("Nelgar"));
}

bool writeWhole(const QString &path, const QString &text, QString *why)
{
    QSaveFile f(path);
    QString cause;
    // A failure cause from CommitWhole is reported first; without one, the QSaveFile's own error
    // string is used. A short write counts as a failure because it is compared with the full UTF-8
    // byte count.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) != text.toUtf8().size()
        || !textfiles::CommitWhole(f, &cause)) {
        *why = cause.isEmpty() ? f.errorString() : cause;
        return false;
    }
    return true;
}

// A page named on the command line or in a link: as given when it exists, else in the program folder's Wizards.
QString pagePath(QString name)
{
    // Names from links and command lines may use backslashes, so they are turned into forward
    // slashes before any lookup.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty and absolute names come back unchanged, and an existing relative name is made absolute
    // against the current folder.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || QFileInfo::exists(name))
        return name.isEmpty() || QDir::isAbsolutePath(name) ? name : QFileInfo(name).absoluteFilePath();
    // Otherwise the Wizards subfolder is tried first; the program-folder path is returned even
    // when nothing exists there, and Open then ignores it.
    const QString inWizards = ProgramFolder::file(QStringLiteral("Wizards/") + name);
    return QFileInfo::exists(inWizards) ? inWizards : ProgramFolder::file(name);
}

} // namespace

void ucNelgar::buildViewer()
{
    // Layout numbers below are twips (left, top, width, height). The tree sits above the detail
    // list, whose top is recomputed later by layoutViewer.
    lstTree = new ucListBox(this, ControlBuild::HelpViewer);
    lstTree->setObjectName(QStringLiteral("lst"));
    nelgarpane::Place(lstTree, 135, 480, 10185, 2160);
    ucDet = new ucListBox(this, ControlBuild::HelpViewer);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    nelgarpane::Place(ucDet, 135, 2760, 10185, 4185);
    const auto button = [this](LvButton *&b, const char *tip, const char *caption) {
        b = new LvButton(this);
        b->ToolTip(QString::fromLatin1(tip));
        b->Caption(QString::fromLatin1(caption));
    };
    button(cmdBack, "Previous", "<");
    button(cmdNext, "Next", ">");
    button(cmdPic, "View pictures", "Pic");
    // The top row: the file's name, the filter and the buttons with their captions whole.
    nelgarpane::Place(Label1, 135, 120, 3100, 270);
    nelgarpane::Place(txtFiltr, 3300, 45, 1400, 360);
    nelgarpane::Place(cmdDB, 4800, 75, 1400, 315);
    nelgarpane::Place(cmdgRun, 6260, 75, 800, 315);
    nelgarpane::Place(cmdOpen, 7120, 75, 800, 315);
    nelgarpane::Place(cmdEdit, 7980, 75, 800, 315);
    nelgarpane::Place(cmdBack, 8840, 75, 760, 315);
    // cmdBack and cmdPic share one slot: cmdBack starts hidden, and FollowInternal shows it and
    // hides cmdPic.
    nelgarpane::Place(cmdPic, 8840, 75, 760, 315);
    nelgarpane::Place(cmdNext, 9660, 75, 660, 315);
    cmdBack->hide();
    cmdBack->Enabled(false);
    cmdNext->Enabled(false);
    pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setToolTip(QStringLiteral("BookMarks..."));
    pic->setCursor(Qt::PointingHandCursor);
    pic->setAlignment(Qt::AlignRight | Qt::AlignTop);
    pic->hide();
    // The picture label's events go through this pane's eventFilter, so a click on the picture can
    // be handled here.
    pic->installEventFilter(this);
    tmr = new QTimer(this);
    // 500 ms is the Select job's tick; the ListHeight and ShowStart jobs start the timer with
    // other periods, and ListHeight puts 500 back.
    tmr->setInterval(500);
    connect(tmr, &QTimer::timeout, this, &ucNelgar::tmr_Timer);
    // A tree raises no Click of its own (its clicks fold and unfold); every click on it is a selection.
    connect(lstTree, &ucListBox::UcClick, this, &ucNelgar::lstTree_Click);
    connect(lstTree, &ucListBox::DblClick, this, [this] { RunViewerTopic(2, false); });
    connect(ucDet, &ucListBox::Click, this, [this] {
        // Reading the text: a tall tree gives its room back to the detail view.
        if (lstTree->height() > px(4000) && mLongList) {
            m_tmrJob = TimerJob::ListHeight;
            tmr->start(501);
        }
    });
    connect(cmdBack, &LvButton::Click, this, &ucNelgar::cmdBack_Click);
    connect(cmdNext, &LvButton::Click, this, &ucNelgar::cmdNext_Click);
    connect(cmdPic, &LvButton::Click, this, &ucNelgar::cmdPic_Click);
}

void ucNelgar::InitializeViewer()
{
    // The grid kinds are set on every call; only the library creation below is skipped once m_lang
    // exists.
    ucDet->sGrid(QStringLiteral("TEXT"));
    lstTree->sGrid(QStringLiteral("TREE"));
    mHistory.clear();
    mLongList = false;
    if (m_lang)
        return;
    QString why;
    m_lang.reset(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &why));
    if (!m_lang) {
        qCWarning(lcViewerPane) << "wizard library not created:" << why;
        return;
    }
    // The library is told the program folder, with a trailing slash, before any script runs.
    viewerCommand(QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'));
}

QString ucNelgar::viewerCommand(const QString &text)
{
    if (!m_lang)
        return QStringLiteral("Error: the wizard library is not loaded");
    // The second argument is an empty slot next to the command text; the answer is read from
    // result.
    QVariantList args{text, QVariant()};
    QVariant result;
    const QString failed = automation::CallByName(m_lang.get(), QStringLiteral("Command"), args, &result);
    if (!failed.isEmpty())
        return failed.startsWith(QLatin1String("Error:")) ? failed : QStringLiteral("Error: ") + failed;
    return result.toString();
}

QString ucNelgar::baseFolder() const
{
    return m_baseFolder.isEmpty() ? ProgramFolder::path() : m_baseFolder;
}

void ucNelgar::setViewerCaption(const QString &text)
{
    window()->setWindowTitle(text);
}

void ucNelgar::ShowViewer()
{
    // Once a page is loaded, a later show event leaves it alone.
    if (!mPageFile.isEmpty() || !mPageText.isEmpty())
        return;
    // A PendingFile shorter than two characters means no page was asked for, so the history page
    // opens instead.
    if (PendingFile.size() < 2) {
        OpenHistoryPage();
    } else {
        const nelgarpage::PageRequest request = nelgarpage::SplitPageRequest(PendingFile);
        // PendingFile is cleared so that the request is served once.
        PendingFile.clear();
        mServer = request.server;
        mDataBase = request.database;
        Open(pagePath(request.file));
    }
    SetCaption(mServer, mDataBase);
}

void ucNelgar::OpenHistoryPage()
{
    Open(ProgramFolder::file(QStringLiteral("Q7MHist.txt")));
    // When the history file is missing or holds too little for two tree lines, a title heading is
    // put in front of its text. This gives the tree at least one topic to show.
    if (lstTree->ListCount() < 2) {
        mPageText = kHistoryTitle + kCrLf + mPageText;
        ucDet->Text(mPageText);
        LoadTreeTopics();
    }
}

void ucNelgar::GetPictures(QString &folder, QString &list)
{
    // list is cleared first, so a caller sees an empty list on every failure.
    list.clear();
    if (folder.isEmpty()) {
        // folder works in both directions: an empty one is filled from Nelgar.cfg, and the caller
        // gets that value back.
        textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Nelgar.cfg")), folder);
        folder = folder.trimmed();
    }
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    // For a file path, the folder holding it is listed.
    list = nelgarpage::PictureList(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

void ucNelgar::Open(const QString &path)
{
    // StartPicture is cleared on every call and set again only when a picture opens a show below.
    StartPicture.clear();
    if (path.isEmpty())
        return;
    // Shows and pictures go to the viewer's player; the page and its file stay as they were.
    if (path.endsWith(QLatin1String(".q7m"), Qt::CaseInsensitive)) {
        emit PicShow(path);
        return;
    }
    // A picture given with a folder part starts a show of every picture in that folder. The list
    // is written to Default.q7m, and the player begins at this picture through StartPicture.
    if (nelgarpage::IsPictureFile(path) && path.contains(QLatin1Char('/'))) {
        QString folder = path;
        QString list;
        GetPictures(folder, list);
        // A list under four characters is treated as no pictures, and nothing is shown.
        if (list.size() < 4)
            return;
        const QString show = ProgramFolder::file(QStringLiteral("Default.q7m"));
        QString why;
        if (!writeWhole(show, list, &why)) {
            qCWarning(lcViewerPane) << "picture list not written:" << show << why;
            return;
        }
        StartPicture = path;
        emit PicShow(show);
        return;
    }
    // Folders and missing paths are ignored, and the page already loaded stays.
    if (!QFileInfo(path).isFile())
        return;
    QString text;
    QString why;
    if (!textfiles::GetFileText(path, text, &why)) {
        qCInfo(lcViewerPane) << "page not read:" << path << why;
        return;
    }
    // The favourite-folders page gets the recently clicked files added under a "::Recent files"
    // heading, the same heading form as the history title.
    if (path.contains(QLatin1String("Favr_Dirs.txt"))) {
        QString recent;
        if (textfiles::GetFileText(ProgramFolder::file(QStringLiteral("ClickedFiles.txt")), recent) && !recent.isEmpty())
            text += kCrLf + kCrLf + QStringLiteral("::Recent files") + kCrLf + recent;
    }
    mPageText = text;
    mPageFile = path;
    LoadTreeTopics();
    Label1->setText(QFileInfo(path).fileName());
}

void ucNelgar::LoadTreeTopics()
{
    mLessonPage = false;
    mLongList = false;
    mTitle.clear();
    setViewerCaption(QStringLiteral("Application queries  Server: "));
    lstTree->Clear();
    ucDet->Clear();
    lstTree->sGrid(QStringLiteral("TREE"));
    // The filter is read in upper case and then emptied, so it narrows only this load.
    const QString filter = txtFiltr->text().toUpper();
    txtFiltr->clear();
    // Back and forward positions are tree line numbers of the previous page, so they are dropped
    // along with the enabled buttons.
    mHistory.clear();
    cmdBack->Enabled(false);
    cmdNext->Enabled(false);
    const nelgarpage::TopicTree tree = nelgarpage::LoadTopicTree(mPageText, filter);
    mLessonPage = tree.lesson;
    if (!tree.title.isEmpty()) {
        mTitle = tree.title;
        setViewerCaption(mTitle);
    }
    if (tree.entries.isEmpty())
        return;
    lstTree->Text(tree.entries.join(kCrLf));
    // The first entry is selected and shown at once, so the detail list is never left empty after
    // a load.
    lstTree->SetStrPos(1, true);
    ShowTreeTopic();
    lstTree->setFocus();
    // More than 12 entries make the page long: the tree may then grow in ShowTreeTopic and shrink
    // back on a detail click.
    mLongList = lstTree->ListCount() > 12;
    lstTree->HScroll(false);
}

void ucNelgar::lstTree_Click()
{
    // The topic is shown once the selection has rested for a tick.
    m_tmrTag = QString::number(lstTree->ListIndex());
    if (!tmr->isActive()) {
        m_tmrJob = TimerJob::Select;
        tmr->start(500);
    }
}

void ucNelgar::viewerTimer()
{
    switch (m_tmrJob) {
    case TimerJob::Select:
        if (m_tmrTag == QString::number(lstTree->ListIndex()))
            ShowTreeTopic();
        else
            m_tmrTag = QString::number(lstTree->ListIndex());
        break;
    case TimerJob::ListHeight:
        tmr->stop();
        // The ListHeight and ShowStart jobs are one-shot, so each stops the timer and hands it
        // back to the Select job.
        lstTree->resize(lstTree->width(), px(2160));
        tmr->setInterval(500);
        m_tmrJob = TimerJob::Select;
        layoutViewer();
        break;
    case TimerJob::ShowStart:
        tmr->stop();
        m_tmrJob = TimerJob::Select;
        // m_tmrTag holds the show item's file here, set by DetailDblClickViewer.
        emit PicShow(m_tmrTag);
        break;
    }
}

void ucNelgar::ShowTreeTopic()
{
    // Stopping the timer first ends any pending Select tick for this topic.
    tmr->stop();
    const int line = lstTree->ListIndex();
    if (line < 1)
        return;
    const QString entry = lstTree->List(line);
    // Entries starting with "... " are not topics and leave the detail list as it was.
    if (entry.startsWith(QLatin1String("... ")))
        return;
    const int pos = nelgarpage::TreeEntryPos(entry);
    if (pos < 1)
        return;
    // TreeEntryPos is a 1-based offset into the page text. For example, pos 1 shows the whole
    // page, and pos 120 shows it from its 120th character on.
    ucDet->Text(mPageText.mid(pos - 1));
    const nelgarpage::TopicPictures pictures = nelgarpage::TopicPicturesAt(mPageText, pos, baseFolder());
    // A picture is loaded only while none is shown, so the first topic picture stays until the
    // label is hidden.
    if (!pictures.picture.isEmpty() && !pic->isVisible()) {
        const QImage loaded(pictures.picture);
        if (!loaded.isNull()) {
            img = loaded;
            pic->show();
            layoutPicture();
        }
    }
    // On a tall pane, a long page's tree is grown to 5000 twips; a click in the detail list
    // shrinks it back.
    if (lstTree->height() < px(4000) && height() >= px(6000) && mLongList) {
        lstTree->resize(lstTree->width(), px(5000));
        layoutViewer();
    }
}

QString ucNelgar::currentPositionLine() const
{
    // The bookmark position has the form "file|tree line|detail line", for example
    // "Wizards/a.nlg|4|12".
    return mPageFile + QLatin1Char('|') + QString::number(lstTree->ListIndex()) + QLatin1Char('|') + QString::number(ucDet->ListIndex());
}

void ucNelgar::RunViewerTopic(int startLine, bool fromDetail)
{
    // Coming from the tree, the detail list is refilled first, and events are processed so that
    // detailLines reads the new topic.
    if (!fromDetail) {
        ShowTreeTopic();
        forms::DoEvents();
    }
    const QStringList lines = detailLines();
    if (lines.size() < 2)
        return;
    const nelgarpage::TopicText t = nelgarpage::CollectTopic(lines, startLine);
    QString text = t.text;
    if (!t.script) {
        // More than two labels mean the topic has parameters, so the user is prompted. An answer
        // under three characters leaves the text unchanged.
        if (t.labels.size() > 2) {
            frmSQLPr prompt(frmSQLPr::Variant::Viewer, this);
            const QString answer = prompt.Display(t.labels);
            if (answer.size() >= 3)
                text = nelgarpage::ApplyAnswer(text, t.names, answer);
        }
    } else {
        // Server and database each end with a QChar(2) separator before the script runs.
        viewerCommand(QStringLiteral("PutParams:") + mServer + QChar(2) + mDataBase + QChar(2));
        text = viewerCommand(QStringLiteral("RUNSCRIPT:") + text);
        // Script output under four characters, or any error, is treated as nothing to copy.
        if (text.size() < 4 || text.startsWith(QLatin1String("Error:")))
            text.clear();
        forms::DoEvents();
    }
    if (text.size() <= 1)
        return;
    sys::ClearClipboard();
    sys::SetClipboardText(text);
    // CloseOnCopy closes the whole form. Lesson pages copy without a message; other pages confirm
    // the copy.
    if (CloseOnCopy)
        window()->close();
    else if (!mLessonPage)
        modal::MsgBox(QStringLiteral("Text copied into ClipBoard."), modal::vbOKOnly | modal::vbInformation);
}

void ucNelgar::DetailDblClickViewer()
{
    const QString line = currentDetailLine();
    nelgarpage::ViewerContext context;
    context.firstLine = ucDet->List(1);
    context.pageFile = mPageFile;
    context.programFolder = ProgramFolder::path();
    context.baseFolder = baseFolder();
    context.server = mServer;
    context.database = mDataBase;
    const nelgarpage::ViewerLink link = nelgarpage::ParseViewerLine(line, context);
    switch (link.kind) {
    case nelgarpage::ViewerLink::Run: {
        int start = 2;
        for (int i = ucDet->ListIndex(); i >= 2; --i) {
            if (nelgarpage::IsTopicLine(ucDet->List(i))) {
                start = i + 1;
                break;
            }
        }
        RunViewerTopic(start, true);
        break;
    }
    case nelgarpage::ViewerLink::Internal: FollowInternal(link.target); break;
    case nelgarpage::ViewerLink::Shell: nelgarpane::StartProgram(link.target, link.arguments, sys::vbNormalFocus); break;
    case nelgarpage::ViewerLink::Dir: {
        modal::FileDialogRequest req;
        req.initialDir = link.target;
        req.filter = QStringLiteral("All Files (*.*)|*.*");
        const QString chosen = modal::OpenFile(req);
        if (!chosen.isEmpty())
            openViewerFile(chosen);
        // The current folder is set back to the program folder after the dialog, so later relative
        // paths resolve there.
        QDir::setCurrent(ProgramFolder::path());
        break;
    }
    case nelgarpage::ViewerLink::Nelgar:
    case nelgarpage::ViewerLink::Page:
        // Other pages open in a new, minimized viewer process rather than replacing this page.
        nelgarpane::StartProgram(viewerProgram(), {link.target}, sys::vbMinimizedFocus);
        break;
    case nelgarpage::ViewerLink::History: OpenHistoryPage(); break;
    case nelgarpage::ViewerLink::Open: nelgarpane::ShellOpen(link.target); break;
    case nelgarpage::ViewerLink::ShowItem:
        // The show starts 200 ms later through the timer's ShowStart job, after the double-click
        // has been handled.
        m_tmrTag = link.target.trimmed();
        m_tmrJob = TimerJob::ShowStart;
        tmr->start(200);
        break;
    case nelgarpage::ViewerLink::Dts:
        nelgarpane::StartProgram(ProgramFolder::file(QStringLiteral("Brindlet")), {link.target}, sys::vbMinimizedFocus);
        break;
    }
}

void ucNelgar::openViewerFile(const QString &name)
{
    const nelgarpage::ViewerLink file = nelgarpage::ViewerFile(name);
    // Pages go to a new viewer process; every other file is handed to the desktop.
    if (file.kind == nelgarpage::ViewerLink::Page)
        nelgarpane::StartProgram(viewerProgram(), {name}, sys::vbMinimizedFocus);
    else
        nelgarpane::ShellOpen(name);
}

void ucNelgar::FollowInternal(const QString &key)
{
    int found = 0;
    // Only the first tree line that contains key is followed.
    for (int i = 1; i <= lstTree->ListCount() && !found; ++i)
        if (lstTree->List(i).contains(key))
            found = i;
    if (!found)
        return;
    // The current position is pushed before the move, so Back can return to it.
    mHistory.push(lstTree->ListIndex(), ucDet->ListIndex());
    selectTreeLine(found);
    ShowTreeTopic();
    cmdBack->show();
    cmdBack->Enabled(true);
    cmdPic->hide();
    // A newly followed link starts a new branch, so there is nothing to go forward to.
    cmdNext->Enabled(false);
}

void ucNelgar::selectTreeLine(int line)
{
    // A line folded away under its parents is unfolded first, as clicking each parent's mark would.
    listbox::LineStore &lines = lstTree->state().lines;
    if (!lines.contains(line))
        return;
    int shown = line; // the line that must become visible
    for (int parent = line - 1; parent >= 1 && listbox::IsDrawHidden(lines.word(shown)); --parent) {
        const int parentLevel = lines.lineCode(parent);
        // Lines at the same or a deeper level are siblings or cousins, not parents, so they are
        // skipped.
        if (parentLevel >= lines.lineCode(shown))
            continue;
        for (int i = parent + 1; i <= lines.count() && lines.lineCode(i) > parentLevel; ++i)
            if (lines.lineCode(i) == parentLevel + 1)
                lines.setWord(i, lines.lineCode(i));
        shown = parent;
    }
    lstTree->SetStrPos(line, true);
}

void ucNelgar::RestorePosition(int treeLine, int detailLine)
{
    selectTreeLine(treeLine);
    ShowTreeTopic();
    // The detail position is set after ShowTreeTopic, because that call refills the detail list.
    ucDet->SetStrPos(detailLine);
}

void ucNelgar::cmdBack_Click()
{
    // Stepping back always leaves a position to go forward to.
    cmdNext->Enabled(true);
    int treeLine = 0, detailLine = 0;
    bool atStart = true;
    // atStart is reported by the history even when no position is returned, and it disables Back
    // at the first entry.
    if (mHistory.back(treeLine, detailLine, atStart))
        RestorePosition(treeLine, detailLine);
    if (atStart)
        cmdBack->Enabled(false);
}

void ucNelgar::cmdNext_Click()
{
    cmdBack->Enabled(true);
    cmdPic->hide();
    int treeLine = 0, detailLine = 0;
    bool atEnd = true;
    if (mHistory.next(treeLine, detailLine, atEnd))
        RestorePosition(treeLine, detailLine);
    if (atEnd)
        cmdNext->Enabled(false);
}

void ucNelgar::cmdPic_Click()
{
    // Opening a picture path starts a show of every picture in the BackGrnd folder, beginning with
    // this one.
    Open(ProgramFolder::file(QStringLiteral("BackGrnd/Balloon.jpg")));
}

void ucNelgar::pic_Click()
{
    const QString file = nelgarpage::BookmarkFile(mPageFile);
    // A page without a bookmark file gets no menu, and the hand cursor is removed to show that
    // clicks do nothing.
    if (file.isEmpty()) {
        pic->unsetCursor();
        return;
    }
    QString text;
    if (QFileInfo::exists(file))
        textfiles::GetFileText(file, text);
    const QString choice = frmMenu().Display(QStringLiteral("/+\\Set/-\\ BookMark\r\n/+\\Use/-\\ BookMark\r\nAll BookMarks..."));
    const QList<nelgarpage::Bookmark> marks = nelgarpage::PageBookmarks(text, mPageFile);
    // The menu answer's first character picks the action: 1 sets a bookmark, 2 goes to the first
    // one, and 3 lists them all.
    switch (choice.left(1).toInt()) {
    case 1: {
        QString why;
        if (!writeWhole(file, nelgarpage::SetBookmark(text, currentPositionLine()), &why))
            modal::MsgBox(QStringLiteral("The bookmark was not saved:") + kCrLf + why, modal::vbOKOnly | modal::vbExclamation);
        break;
    }
    case 2:
        // Using a bookmark goes to the first bookmark found for this page.
        if (!marks.isEmpty())
            RestorePosition(marks.first().treeLine, marks.first().detailLine);
        break;
    case 3: {
        QStringList items;
        for (qsizetype i = 0; i < marks.size(); ++i)
            items << QStringLiteral("BookMark ") + QString::number(i + 1) + QString(8, QLatin1Char(' ')) +
                         QString::number(marks.at(i).treeLine) + QLatin1Char('|') + QString::number(marks.at(i).detailLine);
        if (items.isEmpty())
            break;
        // Each chosen bookmark is shown and the list offered again until it is closed without a choice.
        for (;;) {
            const int n = frmMenu().Display(items.join(kCrLf)).toInt();
            // Closing the menu, or any number outside the list, ends the loop.
            if (n < 1 || n > marks.size())
                break;
            RestorePosition(marks.at(n - 1).treeLine, marks.at(n - 1).detailLine);
        }
        break;
    }
    default: break;
    }
}

void ucNelgar::cmdEditViewer()
{
    if (mPageFile.isEmpty())
        return;
    // The edit script runs in the wizard library; if it fails, the page and its file stay
    // unchanged.
    const QString ran = viewerCommand(QStringLiteral("RUNSCRIPT:") + nelgarpage::ViewerEditScript(mPageFile));
    if (ran.startsWith(QLatin1String("Error:")))
        return;
    // The edited text comes back in-process; the clipboard is never read for it.
    const QString answer = nelgarpage::EditedText(viewerCommand(QStringLiteral("GetParams:")));
    // Only text that the page rules accept as an edited page is saved and loaded.
    if (!nelgarpage::IsEditedText(answer))
        return;
    QString why;
    if (!textfiles::PutFileText(mPageFile, answer, &why)) {
        modal::MsgBox(QStringLiteral("The page was not saved:") + kCrLf + why, modal::vbOKOnly | modal::vbExclamation);
        return;
    }
    // The tree is rebuilt from the saved text, which also clears the history and the filter.
    mPageText = answer;
    LoadTreeTopics();
}

void ucNelgar::cmdDBViewer()
{
    // The library is asked to change the database, then to show its settings popup; the answer is
    // read back as parameters.
    viewerCommand(QStringLiteral("PutParams:ChangeBase"));
    viewerCommand(QStringLiteral("RUN:abc{POPUPINI}!"));
    const QString answer = viewerCommand(QStringLiteral("GetParams:"));
    if (answer.size() <= 2 || answer.startsWith(QLatin1String("Error:")))
        return;
    // SERVER= and DATABASE= values from the answer replace the current ones and update the
    // caption.
    mServer = nelgarpage::AnswerValue(answer, QStringLiteral("SERVER="));
    mDataBase = nelgarpage::AnswerValue(answer, QStringLiteral("DATABASE="));
    SetCaption(mServer, mDataBase);
}

void ucNelgar::cmdOpenViewer()
{
    modal::FileDialogRequest req;
    req.initialDir = ProgramFolder::file(QStringLiteral("Wizards"));
    req.filter = QStringLiteral("All Files (*.*)|*.*|Nelgar Files (*.nlg; *.q7m)|*.nlg;*.q7m");
    // Filter index 2 starts the dialog on the Nelgar files filter, the second entry in the filter
    // string.
    req.filterIndex = 2;
    const QString path = modal::OpenFile(req);
    QDir::setCurrent(ProgramFolder::path());
    if (!path.isEmpty())
        Open(path);
}

void ucNelgar::NelgarFileOpen()
{
    cmdOpen_Click();
}

QString ucNelgar::GetFileName(QString &path)
{
    const QFileInfo info(path);
    modal::FileDialogRequest req;
    req.save = true;
    req.filter = QStringLiteral("All Files (*.*)|*.*");
    // The save dialog opens in the folder of the given path with its file name filled in.
    req.initialDir = info.absolutePath();
    req.fileName = info.fileName();
    const QString chosen = modal::SaveFile(req);
    QDir::setCurrent(ProgramFolder::path());
    return chosen;
}

void ucNelgar::Get_Color(qint32 &colour)
{
    // A negative colour means none is set, so the dialog starts on white.
    QColor chosen = colour >= 0 ? forms::ToQColor(forms::Color(colour)) : QColor(Qt::white);
    // -1 is returned when the dialog does not confirm a colour.
    colour = modal::ChooseColor(chosen) ? qint32(forms::FromQColor(chosen)) : -1;
}

void ucNelgar::layoutViewer()
{
    if (!lstTree)
        return; // a resize before the controls exist
    // A 140-twip margin is kept on the right; widths never fall below one pixel.
    const int width = std::max(1, this->width() - px(140));
    lstTree->resize(width, lstTree->height());
    // On a long page, the detail list sits 700 twips below the tree's height. Otherwise it sits
    // 120 twips below the tree's bottom edge.
    const int top = mLongList ? lstTree->height() + px(700) : lstTree->y() + lstTree->height() + px(120);
    ucDet->setGeometry(lstTree->x(), top, width, std::max(1, height() - top - px(300)));
    if (pic->isVisible())
        layoutPicture();
}

void ucNelgar::layoutPicture()
{
    if (img.isNull())
        return;
    // The picture keeps its proportions at the tree's height, at most half the pane wide; the tree narrows beside it.
    const int full = std::max(1, width() - px(140));
    const int h = std::max(1, lstTree->height());
    // The width keeps the image's proportions at the tree's height and is capped at half the pane.
    // For example, an 800×600 image at h = 150 px gives w = 200, or 150 when full is 300.
    const int w = std::clamp(img.width() * h / std::max(1, img.height()), 1, std::max(1, full / 2));
    pic->setGeometry(lstTree->x() + full - w, lstTree->y(), w, h);
    pic->setPixmap(QPixmap::fromImage(img.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The tree narrows to leave the picture its width plus a 60-twip gap.
    lstTree->resize(std::max(1, full - w - px(60)), h);
}
