/*
 * Main viewer window: it owns the shared ViewerState, the show player, the show control, the mouse
 * handler and the renderers around one picture box, and fills their host callbacks with lambdas
 * back into itself. When first shown, Form_Activate parses the arguments and branches to a show, a
 * single picture, the tips text, the compare wizard, a shell open or the help pane. Handlers
 * change flags and twip positions in m_state, then call syncMenus or the show* methods, which copy
 * them onto the toolbar, labels, glass, selection frame and curtain widgets. Closing asks to save
 * a changed script, stops music and releases the screen saver hold.
 */
#include "viewer/frmHelp.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Music.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"
#include "viewer/NelgarApp.h"
#include "viewer/PlainRenderer.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/authoring/DesignMode.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/PanelMirror.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/DesignWiring.h"
#include "viewer/authoring/DragGestures.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/frmFont.h"
#include "viewer/frmParam.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/HoverGlass.h"
#include "viewer/player/PictureMouse.h"
#include "viewer/player/PointerRectEdit.h"
#include "viewer/player/MenuHandlers.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowSave.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StartUp.h"
#include "viewer/player/StripWindow.h"
#include "viewer/render/StripCell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLoggingCategory>
#include <QCursor>
#include <QFrame>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

// Warnings about failed starts, bad intervals and pictures that could not be shown go to this
// category.
Q_LOGGING_CATEGORY(lcHelp, "nelgar.window")

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmHelp::frmHelp(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), pic(new forms::PictureBox(this)), txt(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Nelgar"));
    // Kept for Form_Activate, which parses them only when no show command is pending.
    m_state.StartArgs = arguments;
    setCentralWidget(pic);
    pic->setFocusPolicy(Qt::StrongFocus);
    pic->setMouseTracking(true); // hover feedback: menu-page items are framed under the pointer
    // The grey background is visible until the first page is drawn.
    pic->setBackColor(forms::QBColor(7));
    txt->hide();
    txt->setReadOnly(true);
    // The filter lets Escape close the window while the tips text has the focus.
    txt->installEventFilter(this);

    // The player is built on the plain renderer; m_plain keeps it alive after setRenderer has made
    // another renderer current.
    m_plain = std::make_unique<PlainRenderer>(m_state, *pic);
    m_renderer = m_plain.get();
    m_player = std::make_unique<ShowPlayer>(m_state, *m_plain);
    // Reaching the end screen lets the screen saver run again.
    connect(m_player.get(), &ShowPlayer::EndScreen, this, [this] { m_saver.Release(); });

    PlayerHost &h = m_player->host();
    h.setMousePointer = [](int p) {
        // Every override cursor is popped first so they never stack; 11 sets the wait cursor, 3
        // the I-beam, and any other value leaves the normal cursor.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (p == 11)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (p == 3) // until the pointer moves away from where it rests
            QApplication::setOverrideCursor(Qt::IBeamCursor);
    };
    h.focusPic = [this] { pic->setFocus(); };
    h.doEvents = [] { forms::DoEvents(); };
    h.sleep = [](int ms) {
        // A local event loop keeps the window painting and taking input during the wait, unlike a
        // blocking sleep.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    h.endProgram = [this] { endProgram(); };
    h.shellOpen = [](const QString &path) { return sys::ShellOpen(path); };
    h.playMusic = [](const QString &path) { return sys::PlayMusic(path); };
    h.startViewer = [](const QStringList &args, int style) { StartViewer(args, style); };
    h.rememberHistory = nullptr;

    // Must run before setRenderer, which calls m_control->setRenderer, and before the lines below
    // that use m_control and m_mouse, all of which wireControl creates.
    wireControl();
    // Pages are drawn by the page drawing; the kinds it does not draw yet go on to the plain drawing inside it.
    auto page = std::make_unique<render::PageRenderer>(m_state, *pic);
    // Posted with a zero delay so ScrollFinished runs after the renderer's own move handling has
    // returned.
    page->onMoveDone = [this] { QTimer::singleShot(0, m_player.get(), &ShowPlayer::ScrollFinished); };
    setRenderer(std::move(page));
    m_authoring = new ShowAuthoring(*this);
    // A text page's topic opens in the text editor window, gone when the call returns.
    h.editTopicText = [this](const QString &text, const QString &backSpec) {
        // The editor is a local, so it is destroyed as soon as the edit call returns.
        frmEdit editor(this);
        editor.ShowFile = m_state.ShowFile;
        editor.ShowFolder = m_state.ShowFolder;
        QString topic = text;
        editor.Edit(false, topic, true, backSpec);
    };
    m_control->host().cmdShowEdt = [this] { EditShowScript(); };
    // The editor put aside for the picture list comes back when the picture box has the focus again.
    connect(pic, &forms::PictureBox::GotFocus, this, [this] {
        // Tested again inside the posted call because the pending editor may have been dealt with
        // before it runs.
        if (!m_state.EditorPending.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (!m_state.EditorPending.isEmpty())
                    EditShowScript();
            });
    });
    new authoring::ShowTools(*this);
    new authoring::DesignWiring(*this);
    new authoring::PhotoTools(*this);
    // m_mouse already exists here because wireControl created it.
    m_mouse->tools = new authoring::DragGestures(*this);
    // The thumbnail strip: F7, the list button and the strip's own mouse, keys and pop-up.
    auto *strip = new StripWindow(m_state, *m_player, *m_control, *pic, this);
    strip->strip = [this]() -> render::ThumbStrip * {
        // Returns null whenever the current renderer is not a page renderer.
        auto *page = dynamic_cast<render::PageRenderer *>(m_renderer);
        return page ? &page->strip() : nullptr;
    };
    strip->barChanged = [this] { syncMenus(); };
    // The rectangle editor is given a lambda rather than a reference so that it always reaches the
    // current renderer after later setRenderer calls.
    m_mouse->setHover(new HoverGlass(m_state, *pic, *m_control, *m_player),
                      new PointerRectEdit(m_state, *pic, [this]() -> Renderer & { return *m_renderer; }));
    // Created last; syncMenus and the pop-up callback test m_menus for null because they can run
    // before this line.
    m_menus = new MenuHandlers(*this);
}

void frmHelp::setRenderer(std::unique_ptr<Renderer> renderer)
{
    // A null renderer is ignored and the current one stays.
    if (!renderer)
        return;
    // Replacing m_own destroys the previously owned renderer, so the player, control and mouse
    // handler are all re-pointed right away.
    m_own = std::move(renderer);
    m_renderer = m_own.get();
    m_player->setRenderer(*m_renderer);
    m_control->setRenderer(*m_renderer);
    if (m_mouse)
        m_mouse->setRenderer(*m_renderer);
}

void frmHelp::RunPictureMenuOff()
{
    // Only when a picture line is current; it opens in a new viewer with the /pic:off option and
    // style 2.
    if (!m_state.CurLine.isEmpty())
        StartViewer({m_state.CurLine, QStringLiteral("/pic:off")}, 2);
}

frmHelp::~frmHelp()
{
    m_saver.Release();
}

void frmHelp::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Posted so start-up runs once the window is on screen, where it reads its screen and picture
    // box sizes.
    QTimer::singleShot(0, this, &frmHelp::Form_Activate);
}

void frmHelp::endProgram()
{
    m_endRequested = true;
    m_player->PauseShow();
    // The close is posted so the caller's handler unwinds before the window goes.
    QTimer::singleShot(0, this, &QWidget::close);
}

void frmHelp::Form_Activate()
{
    ViewerState &s = m_state;
    // Start-up runs once per request; ucNelgar1_PlayShow clears StartDone to run it again.
    if (s.StartDone)
        return;
    ModBas::ThemeList.clear();
    s.ThemeFilter.clear();
    // Computed only once, from the window font's height converted to twips.
    if (s.KarLineHeight == 0)
        s.KarLineHeight = QFontMetrics(font()).height() * forms::TwipsPerPixel;
    s.ResetForShow();
    if (auto *strip = findChild<StripWindow *>())
        strip->Close(); // a new show starts without the last one's strip
    const QScreen *screen = this->screen();
    const double screenTwips = screen ? screen->geometry().width() * forms::TwipsPerPixel : 0;
    // A tenth of the screen width in twips, at least 30; with no screen the minimum of 30 applies.
    s.ScrollStep = qMax(30.0, screenTwips / 10);
    s.mnuRSR.Checked = false;
    s.mnuRSR.Tag = QStringLiteral("5");
    mnuRSR_Click(s);
    s.fram.Visible = false;
    // The first run records the picture box font; later runs restore a changed one.
    if (s.PicFontName.isEmpty())
        s.PicFontName = pic->FontName();
    else if (s.PicFontName != pic->FontName())
        pic->setFontName(s.PicFontName);

    QString pending;
    StartRequest req;
    // A pending show command takes precedence over the start arguments.
    if (!s.ShowCmdArgs.isEmpty()) {
        // A PrintItems text beginning with a NUL character carries the script line to start at; it
        // is taken here and cleared.
        if (s.PrintItems.startsWith(QChar(0))) {
            pending = s.PrintItems.mid(1);
            s.PrintItems.clear();
        }
        s.TextColorNo = s.DefTextColorNo;
        s.BackSpec = s.DefBackSpec;
        s.StartDone = true;
        req = ParseCommandLine(s.ShowCmdArgs, false);
    } else {
        s.StartDone = true;
        req = ParseCommandLine(s.StartArgs, true);
        s.ScreenSaverMode = req.screenSaver;
        // Set only once per program, always ending with a slash.
        if (ModBas::BaseFolder.isEmpty())
            ModBas::BaseFolder = (req.baseFolder.isEmpty() ? ProgramFolder::path() : req.baseFolder) + QLatin1Char('/');
        s.BackSpec = s.DefBackSpec;
    }
    using K = StartRequest::Kind;
    // Each case returns; only Show gets the pending start line.
    switch (req.kind) {
    case K::CompareDlg: runCompareDialog(); return;
    case K::ShellOpen:
        sys::ShellOpen(req.picturePath);
        endProgram();
        return;
    case K::Picture: showPicture(req); return;
    case K::Tips: showTips(); return;
    case K::HelpPane: emit HelpPaneRequested(req.helpFile, req.closeAfterCopy); return;
    case K::Show: startShow(req, pending); return;
    }
}

void frmHelp::startShow(const StartRequest &req, const QString &pending)
{
    ViewerState &s = m_state;
    // The arguments are rebuilt from the absolute path so a later restart from ShowCmdArgs finds
    // the same show.
    const QString path = AbsoluteShowPath(req.showPath);
    s.ShowCmdArgs = ShowArguments(path, req.seconds, req.hasLabel ? req.label : QString());
    s.ShowCmdLine = s.ShowCmdArgs.join(QLatin1Char(' '));
    // Every show that starts playing holds the screen saver off again (the end of the last one released it).
    if (!s.ScreenSaverMode) {
        s.ScreenSaverOff = true;
        m_saver.Inhibit();
    }
    if (!req.seconds.isEmpty()) {
        bool ok = false;
        const double v = vb::Trim(req.seconds).toDouble(&ok);
        // A text that is no number becomes -1, so "4" gives 4000 ms while "abc" is refused.
        const qint64 ms = ok ? qint64(forms::CLng(v)) * 1000 : -1;
        // Values beyond the int range are refused as well, since the timer takes an int.
        if (ms < 0 || ms > 2147483647) {
            qCWarning(lcHelp) << "show interval not understood:" << req.seconds;
            return;
        }
        s.tmr.setInterval(int(ms));
        s.ShowInterval = int(ms);
    }
    // A missing show file ends the program.
    if (!FileExists(path)) {
        qCWarning(lcHelp) << "no show file:" << path;
        endProgram();
        return;
    }
    if (!LoadShowScript(s, path))
        return;
    SetStartDesignMode(s);
    m_authoring->SyncDesignMode();
    pic->Cls();
    s.mnuPS.Visible = true;
    menuBar()->setVisible(true);
    setWindowTitle(NamePart(path) + QStringLiteral(" - Nelgar"));
    if (!req.hasLabel) {
        if (!pending.isEmpty()) {
            // The line is searched framed by CR LF; since InStr is 1-based, adding 2 skips that CR
            // LF, so a match at 101 gives ScriptPos 103, the line's first character.
            const int at = vb::InStr(s.ShowScript, kCrLf + pending + kCrLf);
            if (at > 0)
                s.ScriptPos = at + 2;
        }
        // Screen saver mode hides both menu views again.
        if (s.ScreenSaverMode) {
            s.mnuPS.Visible = false;
            menuBar()->setVisible(false);
        }
        m_renderer->ArrangePicBox(false);
        forms::DoEvents();
        // The first tick plays the page at ScriptPos at once instead of waiting a full interval.
        m_player->tmr_Timer();
    } else {
        m_player->GotoPage(0, req.label);
        s.StartedAtLabel = true;
    }
    // The drawn size is recorded for Form_Resize's 400-twip test.
    m_drawnWidth = pic->ScaleWidth();
    m_drawnHeight = pic->ScaleHeight();
    syncMenus();
}

void frmHelp::showPicture(const StartRequest &req)
{
    ViewerState &s = m_state;
    s.CurLine = req.picturePath;
    s.img.Tag.clear();
    try {
        // A failed load is logged and leaves the window empty.
        LoadThumb(s, s.CurLine, 0);
    } catch (const ShowError &e) {
        qCWarning(lcHelp) << "picture not shown:" << req.picturePath << e.what;
        return;
    }
    m_player->ReadPictComment();
    pic->Cls();
    // Only the ":off" option keeps the menu bar hidden.
    if (req.picOption != QLatin1String(":off"))
        menuBar()->setVisible(true);
    m_renderer->ArrangePicBox(false);
    forms::DoEvents();
    QString none;
    m_renderer->DrawPicture(none);
    setWindowTitle(NamePart(req.picturePath) + QStringLiteral(" - Nelgar"));
    // A two-character option such as ":3" starts photo preset 3; a non-digit after the colon
    // passes 0.
    if (req.picOption.size() == 2)
        if (auto *photo = findChild<authoring::PhotoTools *>())
            photo->StartPreset(req.picOption.mid(1).toInt());
}

void frmHelp::showTips()
{
    resize(9000 / forms::TwipsPerPixel, 4000 / forms::TwipsPerPixel);
    // takeCentralWidget detaches the picture box without deleting it; setCentralWidget alone would
    // destroy the old central widget.
    takeCentralWidget();
    pic->hide();
    setCentralWidget(txt);
    txt->show();
    // No seed is passed, so the tip is chosen by the tick count.
    txt->setPlainText(frmFont::GetTips());
    txt->setFocus();
}

bool frmHelp::eventFilter(QObject *watched, QEvent *event)
{
    // Only Escape is consumed; all other keys reach the text box.
    if (watched == txt && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmHelp::runCompareDialog()
{
    QString error;
    // The unique_ptr deletes the created object when the function ends; a failure is only logged.
    std::unique_ptr<QObject> lang(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
    if (lang) {
        // Each Command call passes one command text and an empty second argument.
        QVariantList args{QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'), QVariant()};
        automation::CallByName(lang.get(), QStringLiteral("Command"), args);
        QVariantList run{QStringLiteral("RUN:") + ProgramFolder::file(QStringLiteral("WorkShop/DBsProc/CmpFiles.txt")),
                         QVariant()};
        automation::CallByName(lang.get(), QStringLiteral("Command"), run);
    } else {
        qCWarning(lcHelp) << "wizard library not created:" << error;
    }
    // The program ends whether or not the wizard object could be created.
    endProgram();
}

void frmHelp::askToSave()
{
    ViewerState &s = m_state;
    // Asks only for a changed script of at least 11 characters; answering no discards nothing yet,
    // the changes simply stay unsaved.
    if (s.ShowScript.size() >= 11 && s.ScriptChanged &&
        modal::MsgBox(QStringLiteral("Current Picture show was changed.") + kCrLf + kCrLf +
                          QStringLiteral(" Do you want to Save script?"),
                      modal::vbYesNo) == modal::vbYes)
        SaveShowScript(s);
}

void frmHelp::ucNelgar1_PlayShow(const QString &path, const QString &startLine)
{
    ViewerState &s = m_state;
    // A new show is given a 3-second interval.
    s.ShowCmdArgs = ShowArguments(path, QStringLiteral("3"));
    s.ShowCmdLine = s.ShowCmdArgs.join(QLatin1Char(' '));
    // Cleared so that Form_Activate runs start-up again.
    s.StartDone = false;
    // Asked before the old script is replaced.
    askToSave();
    // Start lines longer than 3 characters travel in PrintItems behind a NUL character, which
    // Form_Activate reads back as the line to start at.
    if (startLine.size() > 3)
        s.PrintItems = QString(QChar(0)) + startLine;
    Form_Activate();
}

void frmHelp::cmdOpen_Click()
{
    m_player->PauseShow();
    const QString history = ShowHistoryMenu();
    if (!history.isEmpty()) {
        frmFont list(this);
        const QString chosen = list.ofMenu(history, 0);
        forms::DoEvents();
        // The popup gives "index|text"; a cancelled popup has no bar and returns here.
        const int bar = int(chosen.indexOf(QLatin1Char('|')));
        if (bar >= 1) {
            const QString line = chosen.mid(bar + 1).trimmed();
            // Index "1" falls through to the file dialog; any other index plays that history line.
            if (chosen.left(bar) != QLatin1String("1")) {
                // An empty history line is no show.
                if (!line.isEmpty())
                    ucNelgar1_PlayShow(line);
                pic->setFocus();
                return;
            }
        } else {
            pic->setFocus();
            return;
        }
    }
    // Files ending in .q7m are played; any other chosen file goes to the help pane.
    const QString file = ShowCommonDialog(QStringLiteral("O"), QString(), ProgramFolder::file(QStringLiteral("Wizards")),
                                          QStringLiteral("All Files (*.*)|*.*|Nelgar Files (*.nlg; *.q7m)|*.nlg;*.q7m"), 2);
    if (file.endsWith(QLatin1String(".q7m"), Qt::CaseInsensitive))
        ucNelgar1_PlayShow(file);
    else if (!file.isEmpty())
        emit HelpPaneRequested(file, false);
    pic->setFocus();
}

void frmHelp::mnuLastShow_Click()
{
    ViewerState &s = m_state;
    m_player->PauseShow();
    // The karaoke timer and label are stopped before the defaults are put back.
    s.tmr1.setEnabled(false);
    s.lblKara.Visible = false;
    s.tmr1.setTag(QStringLiteral("1"));
    s.KaraokeLine.clear();
    s.LoadedPictureLine.clear();
    s.ScriptPos = 1;
    s.BackSpec = kDefaultBackSpec;
    s.BagetSpec.clear();
    s.WindowList.clear();
    s.PageText.clear();
    s.DefBackSpec = s.BackSpec;
    s.TextColorNo = 11;
    s.DefTextColorNo = 11;
    s.StripMode = false;
    if (auto *strip = findChild<StripWindow *>())
        strip->Close();
    s.TextFrameNo = 0;
    s.ShowInterval = 3000;
    s.ZoomSaveLeft = 0;
    s.MovieIcon = QStringLiteral("Movie1.bmp");
    // A remembered menu position is used once and then cleared.
    if (s.MenuReturnPos > 1) {
        s.ScriptPos = s.MenuReturnPos;
        s.MenuReturnPos = 0;
    }
    s.PendingRefBlock.clear();
    // The screen saver is held off again only for a loaded script outside screen saver mode.
    if (!s.ScreenSaverMode && !s.ShowScript.isEmpty())
        m_saver.Inhibit();
    // The tick replays from the position just set.
    m_player->tmr_Timer();
    syncMenus();
}

void frmHelp::Form_QueryUnload()
{
    ViewerState &s = m_state;
    // Design mode keeps its edits until the user has been asked; outside it the script is never written.
    if (!s.mnuDesign.Checked)
        s.ScriptChanged = false;
    askToSave();
    // Music is stopped only when a music device is recorded.
    if (!s.MusicDevice.isEmpty())
        sys::StopMusic();
}

void frmHelp::Form_Unload()
{
    m_player->PauseShow();
    m_saver.Release();
}

void frmHelp::closeEvent(QCloseEvent *event)
{
    // Set by endProcess after the save question has already run, so the user is not asked twice.
    if (m_quitting) {
        event->accept();
        return;
    }
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

void frmHelp::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmHelp::Form_Resize()
{
    ViewerState &s = m_state;
    // Any resize leaves thumbnail mode and stops both timers.
    if (s.ThumbMode) {
        s.ThumbMode = false;
        s.tmr.setEnabled(false);
        s.tmr1.setEnabled(false);
    }
    // No redraw while the window is narrower than 2000 twips or the tips text is shown.
    if (width() * forms::TwipsPerPixel < 2000 || txt->isVisible())
        return;
    // Redraws only for a loaded script past its first position and a size change above 400 twips;
    // because m_drawn* moves only on a redraw, small drifts add up until they pass 400.
    if (s.ShowScript.size() >= 11 && s.ScriptPos >= 2 &&
        (std::abs(pic->ScaleWidth() - m_drawnWidth) > 400 || std::abs(pic->ScaleHeight() - m_drawnHeight) > 400)) {
        m_drawnWidth = pic->ScaleWidth();
        m_drawnHeight = pic->ScaleHeight();
        m_renderer->ArrangePicBox(false);
        // The end screen is not painted over by the page.
        if (!m_player->EndScreenShown())
            m_renderer->RedrawPage();
    }
}

void frmHelp::wireControl()
{
    ViewerState &s = m_state;
    // The control starts on the plain renderer; setRenderer re-points it afterwards.
    m_control = std::make_unique<ShowControl>(s, *m_player, *m_renderer);
    ShowControl *c = m_control.get();

    // Keys and the mouse release reach the show control.
    connect(pic, &forms::PictureBox::KeyDown, c, [c](int &key, int shift) { c->pic_KeyDown(key, shift); });
    connect(pic, &forms::PictureBox::KeyPress, c, [c](int &ascii) { c->pic_KeyPress(ascii); });
    // Connected after the control's handler, so the menus reflect the key's effect; Qt calls slots
    // in connection order.
    connect(pic, &forms::PictureBox::KeyDown, this, [this](int &, int) { syncMenus(); });
    connect(&s.tmr, &forms::FormTimer::Timer, this, [this] { syncMenus(); });
    // Stored before the mouse handler's own MouseUp slot further down runs.
    connect(pic, &forms::PictureBox::MouseUp, this, [this](int, int, double x, double y) {
        m_state.MouseUpX = x;
        m_state.MouseUpY = y;
    });
    // Drags on the held page turn, zoom and pan it.
    m_mouse = std::make_unique<PictureMouse>(s, *c, *m_player);
    m_mouse->setRenderer(*m_renderer);
    m_mouse->shellOpen = [](const QString &path) { return sys::ShellOpen(path); };
    m_mouse->startViewer = [](const QStringList &args, int style) { StartViewer(args, style); };
    m_mouse->popupMenu = [this] {
        if (m_menus)
            m_menus->PopupBigMenu(QCursor::pos());
    };
    connect(pic, &forms::PictureBox::Click, this, [this] {
        m_mouse->Click();
        pic->unsetCursor();
    });
    connect(pic, &forms::PictureBox::DblClick, this, [this] { m_mouse->DblClick(); });
    // The scale is refreshed before each press and release because the picture box may have been
    // resized since.
    connect(pic, &forms::PictureBox::MouseDown, this, [this](int b, int sh, double x, double y) {
        m_mouse->setScale(pic->ScaleWidth(), pic->ScaleHeight());
        m_mouse->MouseDown(b, sh, x, y);
        m_mouse->SyncWindow();
        showSelection();
        syncMenus();
    });
    connect(pic, &forms::PictureBox::MouseMove, this, [this](int b, int sh, double x, double y) {
        // The toolbar is synced only when a move changed its visibility, not on every move.
        const bool barShown = m_state.fram.Visible;
        m_mouse->MouseMove(b, sh, x, y);
        if (barShown != m_state.fram.Visible)
            syncMenus();
        // A stale tooltip is cleared once the pointer leaves anything with a hint.
        if (m_mouse->hint().isEmpty() && !pic->toolTip().isEmpty())
            pic->setToolTip(QString());
        m_mouse->SyncWindow();
        showSelection();
    });
    connect(pic, &forms::PictureBox::MouseUp, this, [this](int b, int sh, double x, double y) {
        m_mouse->setScale(pic->ScaleWidth(), pic->ScaleHeight());
        m_mouse->MouseUp(b, sh, x, y);
        pic->setToolTip(m_mouse->hint());
        m_mouse->SyncWindow();
        showSelection();
        syncMenus();
    });

    PlayerHost &ph = m_player->host();
    // Keys the player sends go through the same handler as real key presses.
    ph.keyDown = [c](int key, int shift) { c->pic_KeyDown(key, shift); };
    ph.autoZoom = [c] { c->mnuAutoZoom_Click(); };
    // A "$LUP" line needs the glass on: one already open is not switched off, which would leave the show waiting.
    ph.lupaMenu = [this, c] {
        if (!m_state.pic5.Visible)
            c->ToggleGlass();
    };
    ph.editShowParameters = [c](const QString &title) { c->EditShowParameters(title); };
    ph.layoutCurtain = [this] {
        // The left half starts at 0 and the right half at the middle of the picture.
        m_state.Pic2Left = 0;
        m_state.Pic3Left = pic->ScaleWidth() / 2;
        m_state.pic2.Visible = true;
        showCurtain();
    };

    ControlHost &h = c->host();
    // Enter on a menu page is a left release at a fixed point of the page.
    h.picMouseUp = [this](int b, int sh, double x, double y) {
        // The selection frame is refreshed after the simulated release.
        m_mouse->MouseUp(b, sh, x, y);
        showSelection();
    };
    h.focusPic = [this] { pic->setFocus(); };
    // The scroll bar value set in the state scrolls the menu page.
    h.vs2Change = [this] { m_renderer->ScrollMenu(m_state.vs2Value); };
    h.doEvents = [] { forms::DoEvents(); };
    h.menuBarChanged = [this] { syncMenus(); };
    h.karaokeLabelChanged = [this] { showKaraokeLabel(); };
    h.glassChanged = [this] { showGlass(); };
    h.curtainChanged = [this] { showCurtain(); };
    h.queryUnload = [this] {
        Form_QueryUnload();
        Form_Unload();
    };
    h.endProcess = [this] {
        // The close path has run: the window closes without asking again, and the program ends.
        m_quitting = true;
        m_endRequested = true;
        close();
        // The program exits with code 0 after the window closes.
        QCoreApplication::exit(0);
    };
    h.startViewer = [](const QStringList &args, int style) { StartViewer(args, style); };
    // Window sizes are reported in twips.
    h.formScaleWidth = [this] { return double(width() * forms::TwipsPerPixel); };
    h.formScaleHeight = [this] { return double(height() * forms::TwipsPerPixel); };
    h.screenHeight = [this] { return screen() ? screen()->geometry().height() * double(forms::TwipsPerPixel) : 0.0; };
    h.paramsDialog = [this](const QString &title, const QString &params, ParamValues &out) {
        // The values are copied out even when the dialog was cancelled; the boolean tells the
        // caller which.
        pic->unsetCursor();
        frmParam dlg(this);
        const bool ok = dlg.Display(title, params);
        out = dlg.Values();
        return ok;
    };
    h.mnuLastShow = [this] { mnuLastShow_Click(); };
    h.getColor = [] {
        QColor colour;
        // -1 when the colour dialog was cancelled or returned an invalid colour.
        return modal::ChooseColor(colour) && colour.isValid() ? int(forms::FromQColor(colour)) : -1;
    };
    h.getFileName = [](const QString &curLine) {
        modal::FileDialogRequest req;
        req.fileName = curLine;
        return modal::OpenFile(req);
    };
    h.chooseFont = [this](const QString &current, const QString &def) {
        frmFont f(this);
        return f.Display(current, def);
    };

    // The show's buttons: they never take the focus from the picture.
    auto *bar = addToolBar(QStringLiteral("Show"));
    // fram points to the toolbar so syncMenus can show it from s.fram.Visible.
    fram = bar;
    // Generic lambda, so each handler keeps its own member-function type.
    auto button = [&](const QString &caption, const QString &tip, auto handler) {
        auto *b = new QPushButton(caption, bar);
        b->setFocusPolicy(Qt::NoFocus);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        connect(b, &QPushButton::clicked, c, handler);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("Start from beggining"), QString(), &ShowControl::cmdFirst_Click);
    button(QStringLiteral("Previous"), QString(), &ShowControl::cmdPrev_Click);
    button(QStringLiteral("Next"), QString(), &ShowControl::cmdNext_Click);
    button(QStringLiteral("List all  pictures (Ctrl-Space)"), QString(), &ShowControl::cmdAllPict_Click);
    button(QStringLiteral("Hot Parameters"), QString(), &ShowControl::cmdParam_Click);
    button(QStringLiteral(">"), QStringLiteral("Resume show"), &ShowControl::cmdRun_Click);
    button(QStringLiteral("  Delay setting..."), QStringLiteral("Input delay in Seconds"), &ShowControl::cmdWait_Click);
    // Hidden until s.fram.Visible turns it on through syncMenus.
    bar->setVisible(false);

    // Placed and shown by syncMenus from s.cmdTmr.Visible.
    cmdTmr = new QPushButton(QStringLiteral("+"), this);
    cmdTmr->setToolTip(QStringLiteral("Next text"));
    cmdTmr->setFocusPolicy(Qt::NoFocus);
    cmdTmr->hide();
    connect(cmdTmr, &QPushButton::clicked, c, &ShowControl::cmdTmr_Click);

    lblKara = new QLabel(QStringLiteral("<->"), this);
    lblKara->setWordWrap(true);
    lblKara->hide();
    // The glass and curtain halves are children of the picture box, so they sit in its
    // coordinates.
    pic5 = new QLabel(pic);
    pic5->hide();
    pic2 = new QWidget(pic);
    pic3 = new QWidget(pic);
    for (QWidget *half : {pic2, pic3}) {
        half->setAutoFillBackground(true);
        half->hide();
    }
    // The two curtain halves are filled with QBColor 3 and 12.
    pic2->setPalette(QPalette(forms::ToQColor(forms::QBColor(3))));
    pic3->setPalette(QPalette(forms::ToQColor(forms::QBColor(12))));

    // The effect timers' ticks also move what the window shows.
    connect(&s.tmr1, &forms::FormTimer::Timer, this, [this] { syncMenus(); });
    // Curtain positions are moved by the state on each tick, so the widgets are re-placed then.
    connect(&s.tmr2, &forms::FormTimer::Timer, this, [this] { showCurtain(); });
}

void frmHelp::showSelection()
{
    // The selection frame is hidden when there is no mouse handler or the state hides it.
    if (!m_mouse || !m_state.Shape1.Visible) {
        if (m_shape1)
            m_shape1->hide();
        return;
    }
    if (!m_shape1) {
        // Created on first use; it ignores the mouse so presses still reach the picture box.
        m_shape1 = new QFrame(pic);
        m_shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const MouseRules::Rect &r = m_mouse->selection();
    const double t = forms::TwipsPerPixel;
    m_shape1->setStyleSheet(QStringLiteral("QFrame { border: %1px solid white; background: transparent; }")
                                .arg(m_mouse->selectionBorder()));
    const QPoint at = pic->ToWidget(r.left, r.top); // a scrolled menu page moves its rows up
    // Twips become pixels with each side at least 2 pixels, so a zero-size selection stays
    // visible.
    m_shape1->setGeometry(at.x(), at.y(), qMax(2, qRound(r.width / t)), qMax(2, qRound(r.height / t)));
    m_shape1->show();
    m_shape1->raise();
}

void frmHelp::syncMenus()
{
    ViewerState &s = m_state;
    if (!s.ScreenSaverMode)
        menuBar()->setVisible(s.mnuPS.Visible || s.mnuAct.Visible);
    if (cmdTmr) {
        // The button is re-placed at 300 by 400 twips on every sync.
        cmdTmr->move(300 / forms::TwipsPerPixel, 400 / forms::TwipsPerPixel);
        cmdTmr->setVisible(s.cmdTmr.Visible);
    }
    if (fram)
        fram->setVisible(s.fram.Visible);
    // A key or a page change that cleared the tools panel's field closes the panel.
    if (m_authoring && m_authoring->FrameToolsMirror)
        m_authoring->FrameToolsMirror->Apply();
    if (m_authoring && m_authoring->frMenuMirror)
        m_authoring->frMenuMirror->Apply();
    // The label is hidden only when its flag is off and no karaoke line remains.
    if (lblKara && !s.lblKara.Visible && s.KaraokeLine.isEmpty())
        lblKara->hide();
    if (m_menus)
        m_menus->Sync();
}

void frmHelp::showKaraokeLabel()
{
    ViewerState &s = m_state;
    lblKara->setText(s.lblKara.Caption.trimmed());
    lblKara->setGeometry(forms::TwipsToPixels(s.KaraLeft), forms::TwipsToPixels(s.KaraTop),
                         forms::TwipsToPixels(s.KaraWidth), qMax(1, forms::TwipsToPixels(s.KaraHeight)));
    // Shown only for a karaoke line longer than one character; the state flag is then copied back
    // from the widget.
    lblKara->setVisible(s.KaraokeLine.size() > 1);
    lblKara->raise();
    s.lblKara.Visible = lblKara->isVisible();
    syncMenus();
}

void frmHelp::showGlass()
{
    ViewerState &s = m_state;
    if (!s.pic5.Visible) {
        pic5->hide();
        syncMenus();
        return;
    }
    // The glass is a square with a side of Pic5Width, placed through ToWidget so a scrolled page
    // is taken into account.
    const QPoint at = pic->ToWidget(s.Pic5Left, s.Pic5Top);
    const int side = forms::TwipsToPixels(s.Pic5Width);
    pic5->setGeometry(at.x(), at.y(), side, side);
    // A null glass image leaves the last pixmap in place.
    if (!m_control->Glass().isNull())
        pic5->setPixmap(QPixmap::fromImage(m_control->Glass()));
    pic5->show();
    pic5->raise();
    syncMenus();
}

void frmHelp::showCurtain()
{
    ViewerState &s = m_state;
    // Each curtain half is half the picture's width and its full height, at least 1 pixel.
    const int w = qMax(1, forms::TwipsToPixels(pic->ScaleWidth() / 2));
    const int h = qMax(1, forms::TwipsToPixels(pic->ScaleHeight()));
    pic2->setGeometry(forms::TwipsToPixels(s.Pic2Left), 0, w, h);
    pic3->setGeometry(forms::TwipsToPixels(s.Pic3Left), 0, w, h);
    // The left half shows only while both halves are flagged visible.
    pic2->setVisible(s.pic2.Visible && s.pic3.Visible);
    pic3->setVisible(s.pic3.Visible);
}

int RunViewer(const QStringList &arguments)
{
    // Parsed once before any window exists to choose the window style; the help pane case runs
    // runNelgar instead of this window.
    const StartRequest first = ParseCommandLine(arguments, true);
    if (first.kind == StartRequest::Kind::HelpPane) {
        QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        return runNelgar(*app);
    }
    frmHelp w(arguments);
    // Tips open at normal size, everything else maximized.
    if (first.kind == StartRequest::Kind::Tips)
        w.show();
    else
        w.showMaximized();
    // The compare and shell-open starts keep the window hidden; both end the program themselves.
    if (first.kind == StartRequest::Kind::CompareDlg || first.kind == StartRequest::Kind::ShellOpen)
        w.hide();
    // Help pages open in a viewer of their own, whose window hosts the help pane.
    QObject::connect(&w, &frmHelp::HelpPaneRequested, &w, [](const QString &file, bool) {
        // An empty file name starts the viewer with no arguments.
        StartViewer(file.isEmpty() ? QStringList() : QStringList{file}, sys::vbNormalFocus);
    });
    const int rc = QApplication::exec();
    return rc;
}

} // namespace viewer
