// The pane's pictures: the picture sheet over the lists with its menu and keys, the preview's enlarge and shrink
// toggle with its menu, the slide show stepped by tmrShow, and the show panel's launcher of picture shows and
// play lists.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Music.h"
#include "platform/system/Shell.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/PreviewPlace.h"
#include "workbench/files/ShowLauncher.h"
#include "workbench/files/SlideShow.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Converts twips to pixels with the shared forms helper.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// Converts pixels to twips, rounded to the nearest whole twip so it can be used in integer rects.
int tw(int pixels)
{
    return qRound(forms::PixelsToTwips(pixels));
}

QRect twRect(const QRect &r)
{
    return QRect(tw(r.x()), tw(r.y()), tw(r.width()), tw(r.height()));
}

// Width and height are clamped to at least 1 pixel, so a rect whose size converts to 0 pixels
// still gives the widget a size.
QRect pxRect(const QRect &r)
{
    return QRect(px(r.x()), px(r.y()), std::max(1, px(r.width())), std::max(1, px(r.height())));
}

} // namespace

QString &ucFile::FileCart()
{
    static QString cart;
    return cart;
}

// Wires the picture sheet, the preview's extra widgets, the picture menu and the slide show to
// this pane. It uses pic, img, Frame, ucLeft, ucMast and ucDet, so those must already exist. It
// creates Pict, vs, cmdEnd, img1, tmrShow and m_show, which the rest of this file uses without
// null checks.
void ucFile::buildPict()
{
    pictsheet::PictHost h;
    h.startViewer = [this](const QStringList &arguments) { return StartViewer(arguments); };
    h.shellOpen = [this](const QString &path) { ShellOpenFile(path, false); };
    h.printFormats = [this](const QString &path) { PrintFormats(path); };
    // If no wizardCommand callback is set, the sheet gets an empty answer.
    h.wizardCommand = [this](const QString &command) { return wizardCommand ? wizardCommand(command) : QString(); };
    // The confirm callback is true only when the user picks OK in the message box.
    h.confirm = [](const QString &question) {
        return modal::MsgBox(question, modal::vbOKCancel | modal::vbExclamation) == modal::vbOK;
    };
    h.input = [](const QString &prompt, const QString &title, const QString &value) {
        return modal::InputBox(prompt, title, value);
    };
    h.copyToClipboard = [](const QString &text, const QString &note) { textutils::CopyToClipboard(text, note); };
    h.noteIcon = [this](const QString &path) { NoteIcon(path); };
    h.rememberClicked = [this](const QString &path) { RememberClicked(path, true); };
    // Same text as the picture menu's ClipBoard item: the path followed by one line break.
    h.clipboardFunctions = [this](const QString &path) { CopySelectedToClipboard(path + QStringLiteral("\r\n")); };
    h.showInfo = [this](const QString &text) { ShowInfoLine(text); };
    h.message = [](const QString &text) { modal::MsgBox(text); };
    // The wizard library's folder is the program folder in this build.
    h.wizardFolder = ProgramFolder::path();
    // The two callbacks run pane operations 4 and 5. The false second argument is passed as in
    // every other ExecOp call that is not the F6 key.
    Pict = new pictsheet::PictSheetView(
        h, [this] { ExecOp(4, false); }, [this] { ExecOp(5, false); }, this);
    // The sheet's actions keep a pointer to the shared static cart, so changes made through the
    // sheet and through the pane land in the same text.
    Pict->actions().fileCart = &FileCart();
    Pict->actions().lPictBack = qRgb(0x40, 0x40, 0x40);
    Pict->moviePicture = ProgramFolder::file(QStringLiteral("BackGrnd/Movie1.bmp"));
    Pict->hide();

    // The small picture of the cancel frame while a sheet fills, and of a web picture over the folder list.
    Pict1 = new QLabel(this);
    Pict1->setObjectName(QStringLiteral("Pict1"));
    Pict1->hide();

    // Single and page step are both 1, so one bar unit is one scroll step of the sheet (see
    // barMoved).
    vs = new QScrollBar(Qt::Vertical, this);
    vs->setObjectName(QStringLiteral("vs"));
    vs->setSingleStep(1);
    vs->setPageStep(1);
    vs->hide();
    cmdEnd = new QPushButton(QStringLiteral("X"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setToolTip(QStringLiteral("Close picture"));
    cmdEnd->setFocusPolicy(Qt::NoFocus);
    // The close button is 300 twips square. It serves both the sheet and the enlarged preview, and
    // cmdEndTag tells which.
    cmdEnd->resize(px(300), px(300));
    cmdEnd->hide();

    // img1 is a child of Frame and is kept below Frame's other children. pic_DblClick stretches it
    // over the frame while the preview is enlarged.
    img1 = new QLabel(Frame);
    img1->setObjectName(QStringLiteral("img1"));
    img1->hide();
    img1->lower();
    // pic, img and img1 get this pane as their event filter, so their mouse events can be handled
    // by pictEvent before the widgets see them.
    for (QObject *o : {static_cast<QObject *>(pic), static_cast<QObject *>(img), static_cast<QObject *>(img1)})
        o->installEventFilter(this);

    mnuPicUp = new QMenu(this);
    mnuPicUp->setObjectName(QStringLiteral("mnuPicUp"));
    QAction *clip = mnuPicUp->addAction(QStringLiteral("ClipBoard..."));
    clip->setObjectName(QStringLiteral("mnuPicClip"));
    QAction *name = mnuPicUp->addAction(QStringLiteral("Get FileName"));
    name->setObjectName(QStringLiteral("mnuFName1"));
    connect(clip, &QAction::triggered, this, [this] {
        // The pic tag holds the path of the previewed file. When it is empty there is no picture,
        // and the menu items do nothing.
        const QString path = pic->property("tag").toString();
        if (!path.isEmpty())
            CopySelectedToClipboard(path + QStringLiteral("\r\n"));
    });
    connect(name, &QAction::triggered, this, [this] {
        const QString path = pic->property("tag").toString();
        if (path.isEmpty())
            return;
        NoteIcon(path);
        textutils::CopyToClipboard(path, QStringLiteral("FileName placed into ClipBoard"));
    });

    showlaunch::ShowHost sh;
    // List lines are counted from 1, as in the loop in PlayShowOrMusic.
    sh.lineCount = [this] { return ucLeft->ListCount(); };
    sh.lineText = [this](int n) { return ucLeft->List(n); };
    sh.currentLine = [this] { return ucLeft->ListIndex(); };
    sh.setCurrentLine = [this](int n) { ucLeft->SetStrPos(n); };
    // The line is reselected only when it is not already current. It is then opened through the
    // normal double-click path in mode 0.
    sh.openLine = [this](int n) {
        if (ucLeft->ListIndex() != n)
            ucLeft->SetStrPos(n);
        st.iActMode = 0;
        ucLeft_DblClick();
    };
    // Mode 6 makes the double-click handler only put the line's full path into st.sOpFile. The
    // mode is set back to 0 right after, because a directory line leaves it set.
    sh.pathOfLine = [this](int n) {
        if (ucLeft->ListIndex() != n)
            ucLeft->SetStrPos(n);
        st.iActMode = 6;
        ucLeft_DblClick();
        st.iActMode = 0; // a directory line leaves the mode set
        return st.sOpFile;
    };
    sh.rememberClicked = [this](const QString &path) { RememberClicked(path, false); };
    sh.stopAnimation = [this] { StopAnimation(); };
    // A frame whose top is above ucDet's top is the enlarged preview (compare startShow), so
    // pic_DblClick shrinks it back. Events are processed so the shrink is applied before
    // FileSelected runs.
    sh.stopped = [this] {
        tmrShow->stop();
        if (!Frame->isHidden() && ucDet->y() > Frame->y())
            pic_DblClick();
        QCoreApplication::processEvents();
        FileSelected(false);
    };
    sh.startViewer = [this](const QStringList &arguments) { return StartViewer(arguments); };
    sh.message = [](const QString &text) { modal::MsgBox(text); };
    sh.programFolder = ProgramFolder::path();
    m_show = std::make_unique<showlaunch::SlideShow>(std::move(sh));
    // The sheet reads the show's bBusy flag through this pointer. m_show is owned by the pane, so
    // the flag lives as long as the pane.
    Pict->busy = &m_show->bBusy;

    tmrShow = new QTimer(this);
    // 5 s is only the start value. startShow and tmrShow_Timer set the real interval from the
    // show.
    tmrShow->setInterval(5000);
    connect(tmrShow, &QTimer::timeout, this, &ucFile::tmrShow_Timer);
    // When the sheet closes itself, its bar and close button go with it.
    connect(Pict, &pictsheet::PictSheetView::closed, this, [this] {
        cmdEnd->hide();
        vs->hide();
    });
    connect(Pict, &pictsheet::PictSheetView::scrolled, this, [this] {
        // The blocker keeps this programmatic setValue from reaching barMoved, which would scroll
        // the sheet a second time.
        const QSignalBlocker block(vs);
        vs->setValue(Pict->scrollState().barValue);
    });
    connect(Pict, &pictsheet::PictSheetView::Click, this, &ucFile::frm_LostFocus);
    connect(vs, &QScrollBar::valueChanged, this, &ucFile::barMoved);
    connect(cmdEnd, &QPushButton::clicked, this, &ucFile::cmdEnd_Click);
}

// Asks RURereza for a viewer command line. If it gives none, the program folder's Nelgar is run
// with the same arguments. The first element is the program and the rest are its arguments.
bool ucFile::StartViewer(const QStringList &arguments)
{
    QStringList command = RURereza::HelpViewerCommand(arguments);
    if (command.isEmpty())
        command = QStringList{ProgramFolder::file(QStringLiteral("Nelgar"))} + arguments;
    return StartFile(command.first(), command.mid(1));
}

// ---------------------------------------------------------------- the sheet

void ucFile::placeSheet()
{
    // The bar is 240 twips wide and sits right of the sheet. The sheet spans from ucMast's
    // top-left to ucDet's bottom-right, minus the bar, and is never under 10 px.
    const int bar = px(240);
    const int top = ucMast->y();
    const int bottom = ucDet->y() + ucDet->height();
    const int right = ucDet->x() + ucDet->width();
    Pict->setGeometry(ucMast->x(), top, std::max(10, right - ucMast->x() - bar), std::max(10, bottom - top));
    Pict->SetLimits(tw(ucMast->y()), tw(ucDet->y()));
    const pictsheet::ScrollState &s = Pict->scrollState();
    // One bar unit per scroll step of the hidden part, plus one. For example, a sheet three steps
    // taller than the view gives rows = 3 + 1 = 4.
    const int rows = (s.sheetHeight - tw(Pict->height())) / pictsheet::kScrollStep + 1;
    {
        const QSignalBlocker block(vs);
        // The range also includes the current barValue, so setValue below is never clamped. A
        // sheet shorter than its view cannot make the range negative.
        vs->setRange(0, std::max({0, rows, s.barValue}));
        vs->setValue(s.barValue);
    }
    vs->setGeometry(Pict->x() + Pict->width(), top, bar, Pict->height());
    // Tag "1" means cmdEnd belongs to the enlarged preview and was placed by pic_DblClick.
    // Otherwise it is the sheet's close button, at the top right above ucLeft.
    if (cmdEndTag != QLatin1String("1"))
        cmdEnd->move(width() - px(330), ucLeft->y() - px(400));
}

void ucFile::ShowSheet(const QString &thumbList)
{
    frm_LostFocus();
    // Limits are set before SetSheet so the sheet lays out between ucMast and ucDet. placeSheet
    // runs after it because the bar range depends on the new sheet height.
    Pict->SetLimits(tw(ucMast->y()), tw(ucDet->y()));
    Pict->SetSheet(thumbList);
    placeSheet();
    // Tag "0" makes cmdEnd_Click close the sheet rather than shrink the preview.
    cmdEndTag = QStringLiteral("0");
    for (QWidget *w : {static_cast<QWidget *>(Pict), static_cast<QWidget *>(vs), static_cast<QWidget *>(cmdEnd)}) {
        w->show();
        w->raise();
    }
    Pict->setFocus();
}

void ucFile::Pict_DblClick(int code)
{
    Pict->RunAction(code);
}

void ucFile::Pict_KeyPress(int keyAscii)
{
    // Only Esc (27) closes the sheet. Any other key is ignored here.
    if (keyAscii != 27)
        return;
    Pict->hide();
    cmdEnd->hide();
    vs->hide();
}

// Moves the sheet to a bar value by sending one Up or Down key per unit, starting from the last
// synced value in barTag. For example, barTag "2" and value 5 give three Down steps. If the third
// does not move sheetTop, the loop stops at 4, and the bar is set back to 4.
void ucFile::barMoved(int value)
{
    pictsheet::ScrollState &s = Pict->scrollState();
    int last = s.barTag.toInt();
    while (last != value) {
        const bool down = value > last;
        const int before = s.sheetTop;
        Pict->Pict_KeyDown(down ? int(pictsheet::ScrollKey::Down) : int(pictsheet::ScrollKey::Up), true);
        if (s.sheetTop == before)
            break; // the sheet is at its end: the bar goes back to where the sheet is
        last += down ? 1 : -1;
    }
    s.barValue = last;
    s.barTag = QString::number(last);
    const QSignalBlocker block(vs);
    vs->setValue(last);
}

void ucFile::cmdEnd_Click()
{
    frm_LostFocus();
    // Tag 1 shrinks the enlarged preview. Any other tag closes the sheet as Esc would.
    if (cmdEndTag.toInt() == 1)
        pic_DblClick();
    else
        Pict_KeyPress(27);
}

// ---------------------------------------------------------------- the preview

void ucFile::pic_DblClick()
{
    // With the preview frame hidden there is nothing to enlarge or shrink.
    if (Frame->isHidden())
        return;
    const QString path = pic->property("tag").toString();
    // preview::PicDblClick works in twips on the current frame, list and picture rects and returns
    // the new frame and picture rects. It can also decide that the file should go to the external
    // viewer instead.
    const preview::Toggle t = preview::PicDblClick(twRect(Frame->geometry()), twRect(ucDet->geometry()),
                                                   twRect(ucMast->geometry()), QSize(tw(pic->width()), tw(pic->height())),
                                                   path, tw(width()), tw(ucLeft->y()));
    if (t.openViewer) {
        StartViewer(showlaunch::ShowPictureArgs(path));
        return;
    }
    Frame->setGeometry(pxRect(t.frame));
    if (t.enlarged) {
        // img1 and cmdEnd are placed only when hidden, so enlarging again does not move them.
        if (img1->isHidden()) {
            img1->setGeometry(0, 0, Frame->width(), Frame->height());
            img1->show();
            img1->lower();
        }
        if (cmdEnd->isHidden()) {
            cmdEnd->move(px(t.closeAt.x()), px(t.closeAt.y()));
            cmdEndTag = QStringLiteral("1");
            cmdEnd->show();
            cmdEnd->raise();
        }
    } else {
        img1->hide();
        cmdEndTag = QStringLiteral("0");
        cmdEnd->hide();
        // After shrinking, focus goes back to the file list.
        ucLeft->setFocus();
    }
    pic->setGeometry(pxRect(t.pic));
    // The kept preview image is rescaled to the picture's new size, ignoring its aspect ratio.
    // With no image, the pixmap is left as it is.
    if (!m_preview.isNull())
        pic->setPixmap(QPixmap::fromImage(m_preview.scaled(pic->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    pic->raise();
}

// Returns true when the event is used up here. On pic, a double click toggles the size, a press
// stops the show, and a right-button release opens the picture menu at the cursor. On the other
// watched widgets, only presses are handled.
bool ucFile::pictEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == pic) {
        if (type == QEvent::MouseButtonDblClick) {
            pic_DblClick();
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            StopShow();
            return true;
        }
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            mnuPicUp->popup(pic->mapToGlobal(static_cast<QMouseEvent *>(event)->position().toPoint()));
            return true;
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress)
        return false;
    if (watched == Frame) {
        StopShow();
        return false; // a double click still reaches the frame
    }
    if (watched == img) {
        StopShow();
        frm_LostFocus();
        return true;
    }
    if (watched == img1) {
        // img1 covers the enlarged frame, so a click on the frame lands here: it stops the show as the frame
        // would (StopShow hides the drop-down panels first).
        StopShow();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the slide show

void ucFile::tmrShow_Timer()
{
    // A show disabled between ticks only stops the timer. Otherwise the current act mode is copied
    // in, tick runs, and the timer follows whatever tick left: stopped if the show turned itself
    // off, or a new interval if it changed.
    showlaunch::SlideShow &show = *m_show;
    if (!show.enabled) {
        tmrShow->stop();
        return;
    }
    show.iActMode = st.iActMode;
    show.tick();
    if (!show.enabled)
        tmrShow->stop();
    else if (tmrShow->interval() != show.interval)
        tmrShow->setInterval(show.interval);
}

void ucFile::StopShow()
{
    // Open panels are closed on every call. The show itself is stopped only when the timer runs or
    // the show is still enabled, so a press with no show running costs nothing more.
    frm_LostFocus();
    if (!tmrShow->isActive() && !m_show->enabled)
        return;
    tmrShow->stop();
    m_show->StopShow();
}

void ucFile::RunCollectedShow()
{
    m_show->RunCollectedShow();
}

void ucFile::PlayShowOrMusic()
{
    // Any running show is stopped and both queues are cleared before a new plan is made, so a
    // refused or empty plan leaves no show behind.
    frm_LostFocus();
    tmrShow->stop();
    m_show->enabled = false;
    m_show->sShowQueue.clear();
    st.sShowQueue.clear();
    m_show->sShowName = QStringLiteral("pictdb");
    const int c = ucLeft->ListIndex();
    QStringList lines;
    lines.reserve(ucLeft->ListCount());
    // Lines are gathered from 1 to ListCount, matching the 1-based numbering of ucLeft.
    for (int i = 1; i <= ucLeft->ListCount(); ++i)
        lines << ucLeft->List(i);
    const showlaunch::LaunchPlan plan =
        showlaunch::PlanLaunch(ucLeft->getValue(), ucLeft->getValue(true), lines, c, st.iActMode == 98);
    switch (plan.kind) {
    case showlaunch::LaunchPlan::Nothing: return;
    case showlaunch::LaunchPlan::Chosen: st.sShowQueue = plan.numbers; return;
    case showlaunch::LaunchPlan::Refused: modal::MsgBox(plan.message); return;
    case showlaunch::LaunchPlan::Music: playMusic(plan.numbers); return;
    case showlaunch::LaunchPlan::PictureShow: startShow(c, plan.extension); return;
    }
}

// Asks for the show's parameters through the showParams callback if one is set, otherwise through
// the frmSQLPr dialog. An answer that does not parse cancels the show.
void ucFile::startShow(int c, const QString &extension)
{
    const QString params = showlaunch::ParamText(st.sShowSec, extension);
    QString answer;
    if (showParams) {
        answer = showParams(params);
    } else {
        frmSQLPr dialog(frmSQLPr::Variant::Workbench, this);
        answer = dialog.Display(params);
    }
    const auto choice = showlaunch::ParseShowAnswer(answer);
    if (!choice)
        return;
    showlaunch::SlideShow &show = *m_show;
    // The first picture goes to the preview whatever its kind.
    st.sShowQueue = QChar(1);
    ucLeft->SetStrPos(c);
    st.iActMode = 0;
    ucLeft_DblClick();
    st.sShowQueue.clear();
    // After the first picture is opened, the selection moves to the next line, where the show goes
    // on.
    ucLeft->SetStrPos(c + 1);
    // The chosen seconds are stored in st.sShowSec, which is what ParamText offers the next time.
    st.sShowSec = QString::number(choice->seconds);
    show.sShowSec = st.sShowSec;
    show.sCopyLog.clear();
    show.sShowName = choice->showName;
    // A timer takes at most INT_MAX milliseconds.
    int interval = int(std::min<qint64>(qint64(choice->seconds) * 1000, std::numeric_limits<int>::max()));
    show.tag = choice->filter;
    const QString marked = ucLeft->getValue(true);
    // A line break in the marked text means more than one line is marked. Those lines become the
    // queue and the filter becomes BMP. Otherwise the selection goes back to line c.
    if (marked.contains(kCrLf)) {
        show.sShowQueue = marked;
        show.tag = QStringLiteral("BMP");
    } else {
        ucLeft->SetStrPos(c);
    }
    // Collect mode runs at 50 ms.
    if (choice->collect)
        interval = 50;
    // The frame is below ucDet's top only while not enlarged, so this enlarges the preview for a
    // show. It is skipped in collect mode, because 50 is not over 60.
    if (Frame->y() > ucDet->y() && interval > 60) {
        pic->setProperty("tag", QString());
        Frame->show();
        pic_DblClick();
    }
    ShowProgress(1);
    // Interval and flags are set before enabled and the timer start, so the first tick sees a
    // complete show.
    show.interval = interval;
    show.bShowStop = false;
    show.enabled = true;
    tmrShow->start(interval);
}

void ucFile::playMusic(const QString &numbers)
{
    QStringList paths;
    // numbers holds line numbers separated by line breaks. Each one is turned into a full path
    // through the mode-6 double-click, the same way as the ShowHost's pathOfLine.
    for (const QString &n : numbers.split(kCrLf, Qt::SkipEmptyParts)) {
        ucLeft->SetStrPos(n.toInt());
        st.iActMode = 6;
        ucLeft_DblClick();
        st.iActMode = 0;
        paths << st.sOpFile;
    }
    const QString list = showlaunch::PlayList(paths);
    if (list.isEmpty())
        return;
    // The first line of the play list is remembered. If the list has no line break, indexOf gives
    // -1, and left(-1) keeps the whole text.
    RememberClicked(list.left(list.indexOf(kCrLf)), false);
    const auto open = [this, list](const QString &file) {
        QString error;
        // A shellOpen callback, if set, replaces the system shell open.
        if (shellOpen ? shellOpen(file) : sys::ShellOpen(file, &error))
            return;
        // No program of the desktop takes play lists: the program plays it itself.
        qCInfo(lcFilePane) << "no player for" << file << error << "- playing it here";
        if (!sys::PlayMusicList(list.split(kCrLf, Qt::SkipEmptyParts), &error))
            modal::MsgBox(QStringLiteral("The play list could not be played: ") + error);
    };
    if (!showlaunch::StartPlayList(ProgramFolder::path(), paths, open, [](const QString &text) { modal::MsgBox(text); }))
        return;
    // "0" makes ShowCompanionText look for Words.txt beside the last resolved path in st.sOpFile.
    ShowCompanionText(QStringLiteral("0"));
}

// Opens a text that goes with music in the viewer. "0" means Words.txt in the folder of
// st.sOpFile. Any other path must be an .m3u other than the program folder's list.m3u. Its text is
// the same-named .txt beside it, else in the program folder. For example, /m/a.b.m3u looks for
// /m/a.b.txt, then a.b.txt in the program folder.
void ucFile::ShowCompanionText(const QString &path)
{
    QString text;
    if (path == QLatin1String("0")) {
        // The folder keeps its trailing slash. It is empty when st.sOpFile has no '/', because
        // lastIndexOf gives -1 and -1 + 1 = 0.
        const QString folder = st.sOpFile.left(st.sOpFile.lastIndexOf(QLatin1Char('/')) + 1);
        if (folder.isEmpty())
            return;
        text = folder + QStringLiteral("Words.txt");
    } else {
        if (!path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive)
            || QFileInfo(path) == QFileInfo(ProgramFolder::file(QStringLiteral("list.m3u"))))
            return;
        const QString name = QFileInfo(path).completeBaseName() + QStringLiteral(".txt");
        text = QFileInfo(path).absolutePath() + QLatin1Char('/') + name;
        if (!QFileInfo(text).isFile())
            text = ProgramFolder::file(name);
    }
    if (QFileInfo(text).isFile())
        StartViewer({text});
}
