/*
 * Carries the show viewer's authoring commands: it builds two floating tool panels (frMenu and
 * FrameTools) on the window's picture widget, connects their buttons to its slots, and handles the
 * menu commands that edit, save, paste and describe the show. Each command works on the
 * ViewerState reached through the frmHelp window. It then asks the window's player to step the
 * script (tmr_Timer) or its renderer to redraw. Page-line options are written through
 * ApplyLineOption; where a title line is edited, PageLinePos is set to it for the write and reset
 * to 0 afterwards. Modal forms (frmFont, frmEdit, frmDoFirst) live in inner blocks, so each is
 * destroyed before its result is acted on.
 */
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/DesignWiring.h"

#include "controls/LvButton.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "viewer/ModBas.h"
#include "workbench/dialogs/frmSplash.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/ClipboardShow.h"
#include "viewer/authoring/DesignMode.h"
#include "viewer/authoring/MenuText.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/NewShow.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/PanelMirror.h"
#include "viewer/authoring/ShowInsert.h"
#include "viewer/authoring/SpecNumber.h"
#include "viewer/authoring/PictComments.h"
#include "viewer/authoring/frmDoFirst.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/MenuHandlers.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowSave.h"
#include "viewer/player/ShowText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

Q_LOGGING_CATEGORY(lcAuthoring, "nelgar.authoring")

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One button-and-label row of a tool panel: object name, label text, button tip, optional label
// tip, and the slot that a click calls.
struct PanelRow {
    const char *name;
    const char *label;
    const char *tip;
    const char *labelTip;
    void (ShowAuthoring::*action)(); // nullptr: the operation belongs to another tool and is not here yet
};
} // namespace

ShowAuthoring::ShowAuthoring(frmHelp &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("ShowAuthoring"));
    // Each row becomes a 22x22 LvButton in grid column 0 and its label in column 1. A row without
    // an action gets both disabled, so it stays visible but inert. The frame sits on the picture
    // widget, is sized to its rows and starts hidden.
    const auto makePanel = [this](const QString &name, const std::initializer_list<PanelRow> &rows) {
        auto *frame = new QFrame(m_form.picture());
        frame->setObjectName(name);
        frame->setAutoFillBackground(true);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        frame->setPalette(pal);
        frame->setFrameShape(QFrame::Box);
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        int r = 0;
        for (const PanelRow &row : rows) {
            auto *b = new LvButton(frame, ControlBuild::HelpViewer);
            b->setObjectName(QString::fromLatin1(row.name));
            b->ToolTip(QString::fromLatin1(row.tip));
            b->setFixedSize(22, 22);
            auto *l = new QLabel(QString::fromLatin1(row.label), frame);
            // Labels are named "lbl" plus the button's name, which is how later code finds them,
            // e.g. "lblLvBgrColor".
            l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(row.name));
            if (row.labelTip)
                l->setToolTip(QString::fromLatin1(row.labelTip));
            grid->addWidget(b, r, 0);
            grid->addWidget(l, r, 1);
            if (row.action) {
                connect(b, &LvButton::Click, this, row.action);
            } else {
                b->Enabled(false);
                l->setEnabled(false);
            }
            ++r;
        }
        frame->adjustSize();
        frame->hide();
        return frame;
    };
    frMenu = makePanel(QStringLiteral("frMenu"), {
        {"LvRefresh", "  Refresh   (Ctrl-R)", "Refresh current frame", "Refresh current picture", &ShowAuthoring::LvRefresh_Click},
        {"LvCmnt", "  Shared comments", "Edit shared comments", "Edit shared comments", &ShowAuthoring::mnuEdtComnt_Click},
        {"LvSaveAs", "  Save Show as...", "Save show script as...", "Save Show script in file", &ShowAuthoring::LvSaveAs_Click},
        {"cmdWait", "  Delay setting...", "Delay in seconds", "Input delay in Seconds", nullptr},
        {"LvBuild", "  Build photo album", "Build additional picture files", "Build final state of Show", nullptr},
        {"cmdOpen", "  Open Show...", "Open other Picture show script", nullptr, nullptr},
        {"lvBagetTools", "  Decorate Picture...", "Design picture (Ctrl-Shift)", nullptr, &ShowAuthoring::lvBagetTools_Click},
        {"LvCrScr", " Create Show script", "Create Formated script from simple FileList", nullptr, &ShowAuthoring::NewShowScript},
    });
    // The player's own actions, reached through the window.
    connect(button(QStringLiteral("cmdOpen")), &LvButton::Click, &m_form, &frmHelp::cmdOpen_Click);
    connect(button(QStringLiteral("cmdWait")), &LvButton::Click, this, [this] { m_form.player().AskShowDelay(); });
    // cmdOpen and cmdWait have no action in the table, so makePanel disabled them; now that they
    // are connected, button and label are enabled again.
    for (const char *name : {"cmdOpen", "cmdWait"}) {
        button(QString::fromLatin1(name))->Enabled(true);
        frMenu->findChild<QLabel *>(QStringLiteral("lbl") + QString::fromLatin1(name))->setEnabled(true);
    }

    FrameTools = makePanel(QStringLiteral("FrameTools"), {
        {"LvPrev", " Prev...", "Favourites dialog", nullptr, nullptr},
        {"LvFavor", " Favr...", "Favourites dialog", nullptr, nullptr},
        {"LvRectMinus", " <-BackPict-", "Decrease background picture size", nullptr, nullptr},
        {"LvRectPlus", " -BackPict->", "Increase background picture size", nullptr, nullptr},
        {"LvBgtMinus", "  <- Baget", "Collapse baget rectangle", nullptr, nullptr},
        {"LvBgtPlus", "  Baget ->", "Expand baget rectangle", nullptr, nullptr},
        {"LvBgtBgt", "  Align by Baget", "Original Baget size", "Use baget original size", nullptr},
        {"LvBgtPic", "  Align by Picture", "Align baget by picture", "Allign baget by Picture size", nullptr},
        {"LvBgtWin", "  Align by Window", "Align baget by Window", "Allign baget by Picture window", nullptr},
        {"LvAddBaget", "  Open Baget...", "Set Baget", "Open baget file", nullptr},
        {"LvBordColor", "  Border Color...", "Set text BackColor", "Set comments background color", &ShowAuthoring::SetTextBorderColor},
        {"LvTxtColor", "  Text Color...", "Set text ForeColor", "Set comments color", nullptr},
        {"LvCmnt1", "  Edit comments", "Edit comments", "Edit picture comments", &ShowAuthoring::LvCmnt1_Click},
        {"LvBgrPict", "  Background Picture...", "Set Background Picture", "Set Background Picture", nullptr},
        {"LvBgrColor", "  Background Color...", "Set Picture Background color", nullptr, &ShowAuthoring::SetPageBackColor},
    });
    // These two rows have no action in the table either; the lambdas pass the factor, 1/1.1 (about
    // 0.909) to shrink and 1.1 to grow. Only the buttons are re-enabled, so their labels stay
    // greyed.
    connect(button(QStringLiteral("LvRectMinus")), &LvButton::Click, this, [this] { ScaleBackRect(1 / 1.1); });
    connect(button(QStringLiteral("LvRectPlus")), &LvButton::Click, this, [this] { ScaleBackRect(1.1); });
    for (const char *name : {"LvRectMinus", "LvRectPlus"})
        button(QString::fromLatin1(name))->Enabled(true);
    cmbRGB = new QComboBox(FrameTools);
    cmbRGB->setObjectName(QStringLiteral("cmbRGB"));
    cmbRGB->setToolTip(QStringLiteral("BackGround view style or X-Rate"));
    // The index, 0 for "Color" up to 11 for "Bl & Wh", is what SetPageBackColor hands to
    // BackSpecForColor.
    cmbRGB->addItems({QStringLiteral("Color"), QStringLiteral("B1"), QStringLiteral("G1"), QStringLiteral("R1"),
                      QStringLiteral("B2"), QStringLiteral("G2"), QStringLiteral("R2"), QStringLiteral("B3"),
                      QStringLiteral("G3"), QStringLiteral("R3"), QStringLiteral("Axis Rate"), QStringLiteral("Bl & Wh")});
    // Row 15 follows the table's fifteen rows (0 to 14). The combo spans both columns, so the
    // frame is sized again.
    static_cast<QGridLayout *>(FrameTools->layout())->addWidget(cmbRGB, 15, 0, 1, 2);
    FrameTools->adjustSize();
    // Each panel gets a PanelMirror tied to its own entry in the shared state.
    FrameToolsMirror = new PanelMirror(*FrameTools, state().FrameTools);
    frMenuMirror = new PanelMirror(*frMenu, state().frMenu);

    // A click on the picture closes the panels through the mouse release, which first notes whether they were open.
    SyncDesignMode();
}

ViewerState &ShowAuthoring::state()
{
    return m_form.state();
}

LvButton *ShowAuthoring::button(const QString &name) const
{
    // frMenu is searched before FrameTools and null frames are skipped; a name found in neither
    // gives nullptr.
    for (QFrame *f : {frMenu, FrameTools})
        if (f)
            if (auto *b = f->findChild<LvButton *>(name))
                return b;
    return nullptr;
}

void ShowAuthoring::HidePanels()
{
    frMenu->hide();
    FrameTools->hide();
}

void ShowAuthoring::SyncDesignMode()
{
    // The menu check and edt0 follow the state's design flag, each only if it exists. The window
    // background becomes the application's button colour in design mode and black otherwise.
    const bool on = state().mnuDesign.Checked;
    if (mnuDesign)
        mnuDesign->setChecked(on);
    if (edt0)
        edt0->setEnabled(on);
    QPalette pal = m_form.palette();
    pal.setColor(QPalette::Window, on ? QApplication::palette().color(QPalette::Button) : QColor(Qt::black));
    m_form.setPalette(pal);
}

void ShowAuthoring::focusPic()
{
    m_form.picture()->setFocus();
}

// A current line of two or more characters counts unless it is a "$" command; with a shorter line,
// the shown image's tag decides, and a ".txt" tag counts.
bool ShowAuthoring::pageLineCurrent()
{
    const ViewerState &s = state();
    if (s.CurLine.size() >= 2)
        return !s.CurLine.startsWith(QLatin1Char('$'));
    return s.img.Tag.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// Sets the script position, drops both pending reference lists and runs one timer step so the
// player shows that position. The timer is then stopped so the show stays there.
void ShowAuthoring::replayAt(int pos)
{
    ViewerState &s = state();
    s.ScriptPos = pos;
    s.PendingRefBlock.clear();
    s.PendingRefSteps.clear();
    m_form.player().tmr_Timer();
    s.tmr.setEnabled(false);
}

// Replays from position 1 and re-enables the timer only if that step moved ScriptPos past 1.
void ShowAuthoring::restartShow()
{
    ViewerState &s = state();
    s.PageLinePos = 0;
    replayAt(1);
    s.tmr.setEnabled(s.ScriptPos > 1);
}

void ShowAuthoring::copyToClipboard(const QString &text, const QString &message)
{
    // The clipboard is cleared before the new text is set; an empty message shows no box.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
    if (!message.isEmpty())
        modal::MsgBox(message);
}

// After the mode switch, the picture box is rearranged and pointers are shown once when references
// are pending, then the page is redrawn.
void ShowAuthoring::mnuDesign_Click()
{
    ViewerState &s = state();
    SwitchDesignMode(s);
    SyncDesignMode();
    m_form.renderer().ArrangePicBox(false);
    if (!s.PendingRefBlock.isEmpty())
        m_form.player().ShowPointersOnce();
    m_form.renderer().RedrawPage();
}

void ShowAuthoring::cmdTool_Click()
{
    FrameTools->hide();
    // Opening one panel hides the other.
    frMenu->move(5, 38);
    frMenu->show();
    frMenu->raise();
}

void ShowAuthoring::lvBagetTools_Click()
{
    frMenu->hide();
    auto *label = FrameTools->findChild<QLabel *>(QStringLiteral("lblLvBgrColor"));
    label->setText(QStringLiteral(" Background Color..."));
    // Off a page line the title line decides: a menu page without a title (pos < 2, more than
    // three menu entries) goes straight to the background-picture picker. A title (pos 2 or more)
    // relabels the last row "Fore Picture...", matching SetPageBackColor's fore-picture branch.
    if (!pageLineCurrent()) {
        const TitleLine t = GetTitleLine(state());
        // A menu page without a title takes a background picture at once; the panel stays closed.
        if (t.pos < 2 && state().MenuList.size() > 3) {
            // Without a DesignWiring child nothing is picked, and the panel still stays closed.
            if (auto *wiring = m_form.findChild<authoring::DesignWiring *>())
                wiring->LvBgrPict_Click();
            return;
        }
        if (t.pos >= 2)
            label->setText(QStringLiteral(" Fore Picture..."));
    }
    // Twips divided by 15 with integer division: 70/15 = 4 and 570/15 = 38 pixels.
    FrameTools->move(70 / 15, 570 / 15);
    FrameTools->show();
    FrameTools->raise();
}

void ShowAuthoring::LvRefresh_Click()
{
    // Character-1 markers are removed from RefBlock before the redraw.
    state().RefBlock.remove(QChar(1));
    m_form.renderer().RedrawPage();
}

void ShowAuthoring::mnuSaveScr_Click()
{
    SaveShowScript(state());
}

void ShowAuthoring::LvSaveAs_Click()
{
    ViewerState &s = state();
    frMenu->hide();
    QString chosen;
    {
        frmFont list(&m_form);
        // The list form is destroyed at the end of the block, before DoEvents. An answer starting
        // "2|" starts the HTML conversion; any other answer, an empty one included, opens the save
        // dialog.
        chosen = list.ovMenu(7);
    }
    forms::DoEvents();
    if (!chosen.startsWith(QLatin1String("2|"))) {
        const QString name = ShowCommonDialog(QStringLiteral("S"), s.ShowFile, FolderPart(s.ShowFile),
                                              QStringLiteral("Nelgar Files (*.q7m)|*.q7m"), 1);
        // An empty name means the dialog was cancelled.
        if (name.isEmpty())
            return;
        SaveShowScript(s, SaveAsFileName(name));
        return;
    }
    // The HTML converter is an outside program: started with the show file as one argument, if it is there.
    const QString converter = ProgramFolder::binPath() + QStringLiteral("/Q7M2HTM");
    // With no show file or no executable converter, nothing starts and the case is only logged.
    if (s.ShowFile.isEmpty() || !QFileInfo(converter).isExecutable()) {
        qCInfo(lcAuthoring) << "HTML converter not started:" << converter;
        return;
    }
    sys::StartProgram(converter, {s.ShowFile}, sys::vbNormalFocus);
}

void ShowAuthoring::NewShowScript()
{
    ViewerState &s = state();
    frMenu->hide();
    if (s.ShowScript.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive)) {
        // Building the album is the show-copy tool's; the question is still asked so the answer is the user's.
        modal::MsgBox(QStringLiteral("Picture show format already exists.") + kCrLf + kCrLf +
                          QStringLiteral(" Do you want to Build album now?"),
                      modal::vbYesNo);
        focusPic();
        return;
    }
    // An empty folder ends the command with no message.
    const QString folder = NewShowPictureFolder(s.ShowScript);
    if (folder.isEmpty())
        return;
    frmDoFirst form(&m_form);
    if (!form.Display(s.ShowFile, folder)) {
        focusPic();
        return;
    }
    const NewShowChoice choice = form.Choice();
    // Each picture's existence is checked on its native path.
    const NewShow show = BuildNewShow(s.ShowScript, choice, [](const QString &f) {
        return QFileInfo::exists(ProgramFolder::nativePath(f));
    });
    if (!show.leftOut.isEmpty())
        modal::MsgBox(QStringLiteral("A show line cannot name a file whose name holds \"{\" or \"}\". These pictures "
                                     "stay out of the pages, named in \"$REM\" lines:") +
                          kCrLf + show.leftOut.join(kCrLf),
                      modal::vbExclamation);
    if (show.script.isEmpty()) {
        focusPic();
        return;
    }
    // When saving, an existing show file needs OK; Cancel ends here before any text page is
    // written.
    if (choice.save && QFileInfo::exists(ProgramFolder::nativePath(show.showPath)) &&
        modal::MsgBox(QStringLiteral("File ") + show.showPath + QStringLiteral(" exists.") + kCrLf +
                          QStringLiteral("Overwrite it?"),
                      modal::vbOKCancel) != modal::vbOK)
        return;
    // Each new text page file gets the placeholder text, whether or not the script is saved.
    for (const QString &text : show.textFiles)
        PutFileText(text, QStringLiteral("Put your text here"));
    if (choice.save) {
        QString error;
        // A failed write shows the path and error and leaves the script in memory as it was.
        if (!PutFileText(show.showPath, show.script, &error)) {
            modal::MsgBox(show.showPath + kCrLf + error, modal::vbExclamation);
            return;
        }
        s.ShowScript = show.script;
        m_form.ucNelgar1_PlayShow(show.showPath);
    } else {
        // Without saving, the new script replaces the one in memory and is replayed from the
        // start.
        s.ShowScript = show.script;
        restartShow();
    }
    // The new show opens in design mode with the all-pictures count and list cleared.
    s.mnuDesign.Checked = true;
    s.AllPicCount = 0;
    s.AllPicList.clear();
    SyncDesignMode();
    focusPic();
}

void ShowAuthoring::ofAdd()
{
    ViewerState &s = state();
    QString chosen;
    {
        frmFont list(&m_form);
        chosen = list.ovMenu(4);
    }
    forms::DoEvents();
    // The item number is the first two characters without the bar: "3|..." gives 3 and "10|..."
    // gives 10. An empty answer gives 0, which the default case ignores.
    const int n = chosen.left(2).remove(QLatin1Char('|')).toInt();
    switch (n) {
    case 1:
    case 2:
        // Items 1 and 2 add a title page of kind 0 or 1; the player is stepped once and then held.
        if (AddTitlePage(s, n - 1)) {
            m_form.player().tmr_Timer();
            s.tmr.setEnabled(false);
        }
        break;
    case 3:
        // A curtain needs a current picture line. GetTwoWindows(1) returns the window lines
        // without touching the clipboard.
        if (s.CurLine.size() < 2) {
            modal::MsgBox(QStringLiteral("This picture can not be the curtain."));
        } else if (AddCurtain(s, GetTwoWindows(1))) {
            restartShow();
        }
        break;
    case 4:
        if (!AddFourFrameWindow(s)) {
            modal::MsgBox(kNotFourFrames);
            break;
        }
        m_form.player().tmr_Timer();
        s.tmr.setEnabled(false);
        focusPic();
        break;
    case 5: {
        // A menu item is added only on a page line with a page position of 1 or more and a current
        // line holding a path separator.
        if (!pageLineCurrent() || s.PageLinePos < 1 || !HasSep(s.CurLine))
            break;
        const QString caption = modal::InputBox(QStringLiteral("Input MenuItem caption:"),
                                                QStringLiteral("MenuItem caption"), QString());
        const QString added = AddMenuItem(s, caption);
        if (!added.isEmpty())
            modal::MsgBox(added + kCrLf + kCrLf + QStringLiteral("successfully added to show."));
        break;
    }
    case 6:
        if (InsertScriptLine(s, QStringLiteral("$Zoom 0,0")))
            s.tmr.setEnabled(false);
        break;
    case 9: RememberLupa(); break;
    case 10:
        // Item 10 inserts the magnifier line built by item 9 without its character-1 marker. The
        // buffer is cleared only when the insert succeeds.
        if (s.LupaBuffer.startsWith(QChar(1)) && InsertScriptLine(s, s.LupaBuffer.mid(1))) {
            s.LupaBuffer.clear();
            s.tmr.setEnabled(false);
        }
        break;
    default:
        if (n > 0)
            qCInfo(lcAuthoring) << "pointer insertion is not available in this viewer:" << n;
        break;
    }
}

void ShowAuthoring::mnuAddClone_Click()
{
    ViewerState &s = state();
    if (!CloneCurrentPage(s))
        return;
    m_form.player().tmr_Timer();
    s.tmr.setEnabled(false);
}

void ShowAuthoring::mnuGetWnd_Click()
{
    ViewerState &s = state();
    m_form.player().PauseShow();
    // The setting goes to the clipboard only when CollectWindow returns a message, which is then
    // shown.
    const QString setting = GetFrameSpec(s);
    const QString message = CollectWindow(s, setting);
    if (!message.isEmpty())
        copyToClipboard(setting, message);
    focusPic();
}

QString ShowAuthoring::GetTwoWindows(int kind)
{
    ViewerState &s = state();
    m_form.player().PauseShow();
    // The picture reference comes from the current line, or from the last page picture when there
    // is none. Failing both, the trimmed window caption is used with a leading backslash.
    QString name = PageRef(s, s.CurLine.isEmpty() ? s.LastPagePicture : s.CurLine);
    if (name.isEmpty() && !s.WindowCaption.trimmed().isEmpty())
        name = QLatin1Char('\\') + s.WindowCaption.trimmed();
    const QString lines = TwoWindowLines(s, name);
    if (kind == 0 && !lines.isEmpty()) {
        // For kind 0 the lines go to the clipboard without their last two characters; any other
        // kind only returns them.
        copyToClipboard(lines.left(lines.size() - 2), QStringLiteral("Two Windows coordinates are placed into ClipBoard."));
        focusPic();
    }
    return lines;
}

void ShowAuthoring::RememberLupa()
{
    ViewerState &s = state();
    // The character-1 marker and the "$Lup {zoom,size} " header are written only when the buffer
    // lacks the marker; each later call appends one point.
    if (!s.LupaBuffer.startsWith(QChar(1)))
        s.LupaBuffer = QString(QChar(1)) + QStringLiteral("$Lup {") + SpecNumber(s.MagnifierZoom, 4) +
                       QLatin1Char(',') + SpecNumber(s.MagSize, 4) + QStringLiteral("} ");
    // A point is the mouse position as a fraction of the picture, given to SpecNumber with 4: a
    // mouse at PicLeft + PicWidth/2 gives 0.5. A picture of zero width or height adds no point.
    if (s.PicWidth > 0 && s.PicHeight > 0)
        s.LupaBuffer += SpecNumber((s.PicMouseX - s.PicLeft) / s.PicWidth, 4) + QLatin1Char(',') +
                        SpecNumber((s.PicMouseY - s.PicTop) / s.PicHeight, 4) + QLatin1Char(',');
    s.tmr1.setTag(QStringLiteral("-105"));
    s.tmr1.setInterval(150);
    s.tmr1.setEnabled(true);
}

void ShowAuthoring::SetPageBackColor()
{
    ViewerState &s = state();
    if (pageLineCurrent()) {
        // -1 from SelectColor ends the command with nothing changed.
        const qint64 colour = SelectColor();
        if (colour == -1)
            return;
        // The old background is remembered first; BackSpec is then built from the colour and the
        // cmbRGB style index.
        RememberBack(s);
        s.BackSpec = BackSpecForColor(colour, cmbRGB->currentIndex());
        forms::DoEvents();
        ApplyLineOption(s, QStringLiteral("$back="), s.BackSpec);
        m_form.renderer().DrawBackground(s.BackSpec);
        // With no current line, the page is replayed from its position and paused; otherwise it is
        // only redrawn.
        if (s.CurLine.isEmpty()) {
            replayAt(s.PageLinePos);
            m_form.player().PauseShow();
        } else {
            m_form.renderer().RedrawPage();
        }
    } else {
        const TitleLine t = GetTitleLine(s);
        if (t.pos < 2)
            return;
        QString answer = modal::InputBox(QStringLiteral("Input file name of <Fore picture>:"),
                                         QStringLiteral("Fore Picture"), QString());
        if (answer.size() < 4)
            return;
        // A name that neither starts with a backslash nor has ":" as its second character gets a
        // leading backslash: "p.jpg" becomes "\p.jpg", and "C:\p.jpg" stays as it is.
        if (!answer.startsWith(QLatin1Char('\\')) && answer.mid(1, 1) != QLatin1String(":"))
            answer.prepend(QLatin1Char('\\'));
        // PageLinePos points at the title line only for this write and is reset to 0 before the
        // replay.
        s.PageLinePos = t.pos;
        ApplyLineOption(s, QStringLiteral("$pic="), answer);
        s.PageLinePos = 0;
        replayAt(t.pos);
    }
    focusPic();
}

void ShowAuthoring::SetTextBorderColor()
{
    ViewerState &s = state();
    if (!pageLineCurrent())
        return;
    const qint64 colour = SelectColor();
    if (colour == -1)
        return;
    RememberColors(s);
    // The chosen colour is kept as TextFrameNo and written in decimal as the "$Frame=" option.
    s.TextFrameNo = int(colour);
    forms::DoEvents();
    ApplyLineOption(s, QStringLiteral("$Frame="), QString::number(colour));
    m_form.renderer().RedrawPage();
    focusPic();
}

void ShowAuthoring::ScaleBackRect(double factor)
{
    ViewerState &s = state();
    // An empty result from ScaledBackSpec leaves BackSpec and the page line unchanged.
    const QString setting = ScaledBackSpec(s.BackSpec, factor);
    if (!setting.isEmpty()) {
        s.BackSpec = setting;
        ApplyLineOption(s, QStringLiteral("$back="), setting);
        m_form.renderer().RedrawPage();
    }
    focusPic();
}

void ShowAuthoring::mnuPastePic_Click()
{
    ViewerState &s = state();
    // Files listed on the clipboard come first; only without them are clipboard text, and then a
    // clipboard image, used.
    QString text = frmFont::GetCBFiles();
    QImage image;
    if (text.isEmpty()) {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (data && data->hasText())
            text = data->text();
        else if (data && data->hasImage())
            image = qvariant_cast<QImage>(data->imageData());
    }
    if (image.isNull()) {
        QString path;
        // PasteText classifies the text and, for a single picture path, also fills path.
        switch (text.isEmpty() ? PasteKind::Nothing : PasteText(s, text, &path)) {
        case PasteKind::Nothing: return;
        case PasteKind::AppendedToList:
            s.PageLinePos = 0;
            s.PendingRefBlock.clear();
            m_form.player().tmr_Timer();
            return;
        case PasteKind::ReplacedShow: restartShow(); return;
        // A load failure is logged and ends the paste before any page state is cleared.
        case PasteKind::SinglePath:
            try {
                LoadThumb(s, path, 0);
            } catch (const ShowError &e) {
                qCInfo(lcAuthoring) << "pasted path not shown:" << path << e.what;
                return;
            }
            break;
        }
    } else {
        s.ImgPicture = image;
    }
    // The baget, frame buffer and page text are cleared so the pasted picture is drawn on its own.
    s.BagetSpec.clear();
    s.FrameBuffer.clear();
    s.PageText.clear();
    QString none;
    m_form.renderer().DrawPicture(none);
    const QString page = ClipboardPagePicture(s);
    // The picture is saved as a clipboard-show page only when a page name comes back and a picture
    // is held.
    if (page.isEmpty() || s.ImgPicture.isNull())
        return;
    QString error;
    if (!SaveBitmap(s.ImgPicture, page, &error))
        qCWarning(lcAuthoring) << "clipboard show page not written:" << page << error;
}

void ShowAuthoring::mnuPSclp_Click()
{
    const QString path = ClipboardShowPath();
    if (QFileInfo::exists(path))
        m_form.ucNelgar1_PlayShow(path);
    else
        modal::MsgBox(path + kCrLf + kCrLf + QStringLiteral("Picture show file is missing."), modal::vbExclamation);
}

void ShowAuthoring::mnuPSclpDel_Click()
{
    QString error;
    // A negative count means the deletion failed, with error saying why.
    const int count = ClearClipboardShow(&error);
    if (count < 0)
        modal::MsgBox(ClipboardShowPath() + kCrLf + error, modal::vbExclamation);
    else
        modal::MsgBox(QString::number(count) + QStringLiteral(" files deleted."), modal::vbInformation);
}

void ShowAuthoring::mnuClipBoard_Click()
{
    m_form.player().PauseShow();
    copyToClipboard(state().CurLine, QStringLiteral("FileName is placed into ClipBoard."));
    focusPic();
}

void ShowAuthoring::mnuEdtComnt_Click()
{
    // Shared comments are not opened when HrefTarget holds "{" after its first character.
    if (state().HrefTarget.indexOf(QLatin1Char('{'), 1) < 0)
        EditComment(false);
}

void ShowAuthoring::EditComment(bool textOnly)
{
    ViewerState &s = state();
    m_form.player().PauseShow();
    s.tmr.setTag(QStringLiteral("32"));
    const bool onPage = pageLineCurrent();
    // The title line is looked up only when not on a page line.
    const TitleLine title = onPage ? TitleLine() : GetTitleLine(s);
    QString text = s.PictComment;
    text.replace(QLatin1Char('#'), kCrLf);
    {
        frmEdit editor(&m_form);
        // The comment themes ("t:" entries) the player collected; its list starts with "All pictures".
        const int eol = int(ModBas::ThemeList.indexOf(kCrLf));
        editor.CommentTitles = eol >= 0 ? ModBas::ThemeList.mid(eol + 2) : QString();
        // A result below 1 means the edit was cancelled.
        if (editor.Edit(s.mnuDesign.Checked, text) < 1) {
            focusPic();
            return;
        }
    }
    // Outside design mode, only a text starting "t:" (any case) goes on; any other text is
    // refused.
    if (!s.mnuDesign.Checked && !text.startsWith(QLatin1String("t:"), Qt::CaseInsensitive)) {
        modal::MsgBox(QStringLiteral("Show script is protected from changes. Changes are not applied."),
                      modal::vbExclamation);
        return;
    }
    text = CleanCommentText(text);
    if (textOnly) {
        s.PictComment = text;
        return;
    }
    // Off a page line, the text becomes the title text, only for a title past position 3, and that
    // line is replayed.
    if (!onPage) {
        if (title.pos > 3 && SetTitleText(s, title.pos, text))
            replayAt(title.pos);
        focusPic();
        return;
    }
    const QString path = s.CurLine.isEmpty() ? s.LastPagePicture : s.CurLine;
    if (!HasSep(path))
        return;
    // The comment key is the file name cut before any "{" and trimmed: "p.jpg {x}" gives "p.jpg".
    // The file written is PictCmnt.txt in the picture's folder.
    QString name = NamePart(path);
    const int brace = int(name.indexOf(QLatin1Char('{')));
    if (brace >= 0)
        name = name.left(brace);
    name = name.trimmed();
    QString error;
    if (!WritePictComment(FolderPart(path) + QStringLiteral("PictCmnt.txt"), name, text, &error)) {
        modal::MsgBox(FolderPart(path) + QStringLiteral("PictCmnt.txt") + kCrLf + error, modal::vbExclamation);
        return;
    }
    s.PictComment = text;
    const TitleLine again = GetTitleLine(s);
    // Without a title past position 2 the picture is only redrawn; otherwise the title line is
    // replayed.
    if (again.pos < 3) {
        QString none;
        m_form.renderer().DrawPicture(none);
    } else {
        s.PageLinePos = 0;
        replayAt(again.pos);
    }
    focusPic();
}

void ShowAuthoring::LvCmnt1_Click()
{
    ViewerState &s = state();
    QString text = s.PageText;
    text.replace(QLatin1Char('#'), kCrLf);
    {
        frmEdit editor(&m_form);
        if (editor.Edit(s.mnuDesign.Checked, text) < 1)
            return;
    }
    // A value of a single space is stored as an empty PageText, and PageText changes only when the
    // option was written.
    const QString value = PageTextValue(text);
    if (ApplyLineOption(s, QStringLiteral("$text="), value) == OptionWrite::Written)
        s.PageText = value == QLatin1String(" ") ? QString() : value;
    m_form.renderer().RedrawPage();
}

void ShowAuthoring::mnuDelPic_Click()
{
    ViewerState &s = state();
    m_form.player().PauseShow();
    if (s.CurLine.isEmpty())
        return;
    // A formatted ("$PATH:") script is protected outside design mode; other scripts allow deletion
    // in either mode.
    if (s.ShowScript.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive) && !s.mnuDesign.Checked) {
        modal::MsgBox(QStringLiteral("Show script is protected from changes. Changes are not applied."),
                      modal::vbExclamation);
        return;
    }
    if (modal::MsgBox(QStringLiteral("Do you really want to DELETE picture?") + kCrLf + s.CurLine, modal::vbOKCancel) !=
        modal::vbOK) {
        focusPic();
        return;
    }
    const QString native = ProgramFolder::nativePath(s.CurLine);
    // A thumbnail of the same name in the Thumbs subfolder is deleted only after the picture
    // itself was deleted.
    if (QFileInfo(native).isFile() && textfiles::DelFile(native)) {
        const QFileInfo fi(native);
        const QString thumb = fi.absolutePath() + QStringLiteral("/Thumbs/") + fi.fileName();
        if (QFileInfo(thumb).isFile())
            textfiles::DelFile(thumb);
        qCInfo(lcAuthoring) << "picture deleted:" << native;
    }
    focusPic();
}

void ShowAuthoring::mnuFRen_Click()
{
    m_form.player().PauseShow();
    frmFont::ofRename(state().CurLine);
    focusPic();
}

QString ShowAuthoring::PropertiesText(const QString &showFile, const QString &picture)
{
    QString text;
    // Either part is left out when its path is empty, so two empty paths give an empty text.
    if (!showFile.isEmpty())
        text = QStringLiteral("/+\\Show File: /-\\") + kCrLf + frmFont::ofProp(showFile);
    if (!picture.isEmpty())
        text += QStringLiteral("/+\\Picture: /-\\") + kCrLf + frmFont::ofProp(picture);
    return text;
}

void ShowAuthoring::mnuProp_Click()
{
    frmFont list(&m_form);
    list.ofMenu(PropertiesText(state().ShowFile, state().CurLine), 0);
}

QStringList ShowAuthoring::MenuCaptions() const
{
    QStringList captions;
    // Depth first, skipping separators, so a submenu's captions follow its own caption.
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (a->isSeparator())
                continue;
            captions << a->text();
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    // The menu bar's top actions; if mnuPS is not found, indexOf gives -1 and the line menu goes
    // to the front.
    QList<QAction *> tops = m_form.menuBar()->actions();
    // The strip's "Picture Line" menu is one of the window's menus too, after "Picture Show", though never in the bar.
    if (const MenuHandlers *menus = m_form.menus())
        if (QMenu *line = menus->menu(QStringLiteral("mnuPicLine")))
            tops.insert(tops.indexOf(menus->action(QStringLiteral("mnuPS"))) + 1, line->menuAction());
    walk(tops);
    return captions;
}

void ShowAuthoring::mnuAbout_Click()
{
    ViewerState &s = state();
    // The about box is not shown while a panel, strip, thumbnail view or baget drawing is active.
    if (s.PanelBusy || s.StripMode || s.ThumbMode || s.BagetDrawing)
        return;
    m_form.player().PauseShow();
    QString text = AboutText(MenuCaptions());
    frmSplash splash(frmSplash::Variant::Viewer, &m_form);
    splash.Display(text);
}

void ShowAuthoring::msav_Click()
{
    QString chosen;
    {
        frmFont list(&m_form);
        chosen = list.ovMenu(6);
    }
    const int bar = int(chosen.indexOf(QLatin1Char('|')));
    // The item number is the text before the bar; no bar, or a bar at index 0, gives 0, which does
    // nothing.
    switch (bar > 0 ? chosen.left(bar).toInt() : 0) {
    case 4: LvSaveAs_Click(); break;
    case 5: mnuSaveScr_Click(); break;
    case 0: break;
    // Items other than 0, 4 and 5 go to saveItem when it is set; otherwise they are only logged.
    default:
        // Saving images and the clipboard items belong to the picture-file tools.
        if (saveItem)
            saveItem(chosen.left(bar).toInt());
        else
            qCInfo(lcAuthoring) << "save item not available in this viewer:" << chosen;
        break;
    }
}

} // namespace viewer
