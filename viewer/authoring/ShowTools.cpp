/*
 * Builds the viewer window's show tools on the form: a pointer panel, a frame-sides panel, a "From
 * Screen" check box with its palette box, and the decorate panel's favourite and frame-size
 * buttons. The constructor wires them to the form's control host and player hooks. Most handlers
 * work on the form's shared ViewerState and then either redraw through the renderer or preview the
 * pointer being edited. An event filter on the picture box and the palette box turns keys and
 * mouse releases into pointer moves and colour choices while the pointer panel is shown. Positions
 * are kept in twips, taken as 15 per pixel, and converted wherever they meet a widget.
 */
#include "viewer/authoring/ShowTools.h"

#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/Renderer.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/DecorateActions.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/frmFavor.h"
#include "controls/LvButton.h"
#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "viewer/authoring/JpgWriter.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "workbench/shell/RURereza.h"
#include "viewer/authoring/PointerKeys.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowCopy.h"
#include "viewer/authoring/Thumbs.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/player/ShowControl.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/player/ShowPlayer.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcShowTools, "nelgar.showtools")

namespace viewer::authoring {

// The pointer panel, side panel and palette box are children of the picture box, so they sit over
// the page and Qt deletes them with it.
ShowTools::ShowTools(frmHelp &form) : QObject(&form), m_form(form)
{
    m_panel = new PointerPanelFrame(form.picture());
    m_panel->hide();
    // preview redraws the pointer from the panel's current fields; nothing is written to the page
    // until Save.
    connect(m_panel, &PointerPanelFrame::preview, this, &ShowTools::preview);
    connect(m_panel, &PointerPanelFrame::saveClicked, this,
            [this] { SavePointer(m_form.state(), m_form.renderer(), *m_form.picture(), *m_panel); });
    connect(m_panel, &PointerPanelFrame::cancelClicked, this,
            [this] { CancelPointer(m_form.state(), m_form.renderer(), *m_panel); });

    m_sides = new BagetSidesPanel(form.picture());
    connect(m_sides->lvSide, &QPushButton::clicked, this, &ShowTools::lvSide_Click);

    // The control host calls these when its menu items and keys fire, so the host's handlers reach
    // this object without knowing its type.
    ControlHost &keys = form.control().host();
    keys.mnPoboClick = [this] { mnPobo_Click(); };
    // Letter keys in design mode start a pointer at the mouse; Esc drops the one being edited.
    keys.mnPtrAddClick = [this] { mnPtrAdd_Click(); };
    keys.mnPtrAddPicClick = [this] { mnPtrAddPic_Click(); };
    keys.cmtCancelClick = [this] { CancelPointer(m_form.state(), m_form.renderer(), *m_panel); };

    // Key presses and releases on the page reach eventFilter before the picture box sees them.
    form.picture()->installEventFilter(this);

    // The decorate panel's favourites, frame size and style box.
    ShowAuthoring &panel = form.authoring();
    // A button name the decorate panel lacks is skipped without notice; the reference capture of
    // panel is only used inside this constructor.
    const auto wire = [&](const char *name, std::function<void()> action) {
        if (LvButton *b = panel.button(QString::fromLatin1(name))) {
            b->Enabled(true);
            connect(b, &LvButton::Click, this, action);
        }
    };
    // "Background Picture..." is the design wiring's, with its title-line and rectangle branches.
    wire("LvFavor", [this] { ApplyFavourite(0); });
    wire("LvPrev", [this] { ApplyFavourite(1); });
    wire("LvAddBaget", [this] { ApplyFavourite(2); });
    // The frame size changes by 0.05 each way per click.
    wire("LvBgtMinus", [this] { BagetSizeButton(m_form.state(), m_form.renderer(), -0.05); });
    wire("LvBgtPlus", [this] { BagetSizeButton(m_form.state(), m_form.renderer(), 0.05); });
    if (panel.cmbRGB)
        connect(panel.cmbRGB, qOverload<int>(&QComboBox::activated), this,
                [this](int index) { StyleBoxChoice(m_form.state(), m_form.renderer(), index); });
    if (panel.FrameTools) {
        m_chkScreen = new QCheckBox(QStringLiteral("From Screen"), panel.FrameTools);
        m_chkScreen->setObjectName(QStringLiteral("chkScreen"));
        m_chkScreen->setToolTip(QStringLiteral("Click picture to set Background"));
        m_chkScreen->setAutoFillBackground(true);
        // The check box goes in a new bottom row spanning two columns, and only when the tools
        // frame uses a grid layout.
        if (auto *grid = qobject_cast<QGridLayout *>(panel.FrameTools->layout()))
            grid->addWidget(m_chkScreen, grid->rowCount(), 0, 1, 2);
        panel.FrameTools->adjustSize();
        connect(m_chkScreen, &QCheckBox::clicked, this, &ShowTools::chkScreen_Click);
    }
    m_pic5 = new forms::PictureBox(form.picture());
    m_pic5->setObjectName(QStringLiteral("pic5"));
    // 4000 by 1800 twips, which integer division makes 266 by 120 pixels.
    m_pic5->resize(4000 / 15, 1800 / 15);
    m_pic5->setAutoRedraw(true);
    m_pic5->hide();
    // The palette box is filtered too, so a release on it picks a style colour.
    m_pic5->installEventFilter(this);
    // The check box starts unchecked, so this paints it grey and hides the palette box.
    ShowPaletteBox();
    connect(m_panel->cmdFile, &QPushButton::clicked, this, &ShowTools::cmdFile_Click);
    connect(m_panel->cmdOp1, &QPushButton::clicked, this, &ShowTools::cmdOp1_Click);
    connect(m_panel->cmdGtf, &QPushButton::clicked, this, [this] {
        // While the bold box is enabled the panel edits a text pointer, and the button opens the
        // text-colour favourites instead.
        if (m_panel->chtBold->isEnabled()) {
            ApplyFavourite(4);
            return;
        }
        // A picture pointer: its picture opens in a viewer of its own.
        ViewerState &s = m_form.state();
        // The control's handler reads the state, not the panel, so the bold flag and the panel's
        // text are copied into the state first.
        s.chtBold.Enabled = false;
        s.txFree.Caption = m_panel->txFree->toPlainText();
        m_form.control().cmdGtf_Click();
    });

    // A run-through hands every page to the thumbnails, or to the copy while one is collected.
    form.player().host().makeThumbsFolder = [this] {
        // The thumbnail box is at least 64 by 48 pixels; a hidden or 0 by 0 picture box still
        // gives 64 by 48.
        const QSize box(qMax(64, m_form.picture()->width()), qMax(48, m_form.picture()->height()));
        MakeThumbsFolder(m_form.state(), box, m_form.picture());
    };
}

void ShowTools::chkScreen_Click()
{
    if (!m_chkScreen)
        return;
    // The box will not stay checked unless a page line is on show; the palette is shown or hidden
    // to match either way.
    if (!PageLineOnShow(m_form.state()))
        m_chkScreen->setChecked(false);
    ShowPaletteBox();
}

void ShowTools::ShowPaletteBox()
{
    const bool on = m_chkScreen && m_chkScreen->isChecked();
    if (m_chkScreen) {
        QPalette pal = m_chkScreen->palette();
        // The check box is pink while picking from the screen is on, and light grey while it is
        // off.
        pal.setColor(QPalette::Window, on ? QColor(0xFF, 0x80, 0x80) : QColor(0xEE, 0xEE, 0xEE));
        m_chkScreen->setPalette(pal);
    }
    if (!on) {
        m_pic5->hide();
        return;
    }
    // Each opening clears the palette and resets its tag to "0", so no earlier colour carries
    // over.
    m_pic5->Cls();
    m_pic5Tag = QStringLiteral("0");
    const ViewerState &s = m_form.state();
    // PicBoxHeight is in twips; when it is unset, the picture box's pixel height times 15 is used
    // instead.
    const double boxHeight = s.PicBoxHeight > 0 ? s.PicBoxHeight : m_form.picture()->height() * 15.0;
    // The palette's top is 2100 twips above the box's bottom, clamped at 0, so its 1800-twip
    // height ends 300 twips above the bottom. For example, a box 9000 twips high puts the top at
    // (9000 - 2100) / 15 = 460 pixels.
    m_pic5->setGeometry(100 / 15, qMax(0, int((boxHeight - 2100) / 15)), 4000 / 15, 1800 / 15);
    m_pic5->show();
    m_pic5->raise();
}

bool ShowTools::eventFilter(QObject *watched, QEvent *event)
{
    // The window's children go on sending events while it is destroyed; the window is no viewer then.
    if (!qobject_cast<const frmHelp *>(static_cast<const QObject *>(&m_form)))
        return false;
    ViewerState &s = m_form.state();
    // On the palette box, a release is taken to twips and consumed. A non-negative index from
    // PaletteClick selects that style in the combo and applies it, as a pick in the combo would.
    if (watched == m_pic5) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent *>(event)->position() * 15;
            const int index = PaletteClick(s, *m_pic5, m_pic5Tag, at.x(), at.y());
            ShowAuthoring &panel = m_form.authoring();
            if (index >= 0 && panel.cmbRGB) {
                panel.cmbRGB->setCurrentIndex(index);
                StyleBoxChoice(s, m_form.renderer(), index);
            }
            return true;
        }
        return false;
    }
    if (watched != m_form.picture())
        return false;
    // The colour pick and the side measuring come with the drag gestures' release.
    if (!m_panel->isVisible())
        return false;
    // Keys are handled only for picture pointers. Movement is limited by the screen width in
    // twips, or 15360 when the window has no screen. A key MovePointerByKey refuses passes on
    // untouched.
    if (event->type() == QEvent::KeyPress && !m_panel->chtBold->isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = forms::KeyCode(*key);
        const int shift = forms::KeyShift(*key);
        PointerPanel p = m_panel->fields();
        if (!MovePointerByKey(p, code, shift, int(m_form.screen() ? m_form.screen()->size().width() * 15 : 15360)))
            return false;
        m_panel->setFields(p);
        preview();
        // Other keys only tidy the crop; they go on to the page, where Esc drops the pointer.
        static constexpr int moveKeys[] = {107, 187, 109, 189, 37, 38, 39, 40};
        // The event is consumed only for the listed codes; every other handled key still reaches
        // the page after the preview.
        return std::find(std::begin(moveKeys), std::end(moveKeys), code) != std::end(moveKeys);
    }
    // A release that lets go of the held pointer rectangle writes what the rectangle says, not this point.
    if (event->type() == QEvent::MouseButtonRelease && !s.Shape2.Visible) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The release point is stored in the state because PlaceOf reads it there. The event is
        // not consumed, so the page also gets the release.
        s.PicMouseX = mouse->position().x() * 15;
        s.PicMouseY = mouse->position().y() * 15;
        PointerPanel p = m_panel->fields();
        // The place is worked out from the picture box's height in twips and the page's natural
        // size, then written into the panel's left and top fields.
        FillPointerPlace(PlaceOf(s, m_form.picture()->height() * 15.0, PageNaturalSize(s, m_form.renderer())), p.tLeft,
                         p.tTop);
        m_panel->setFields(p);
        preview();
    }
    return false;
}

void ShowTools::PickFromScreen(double x, double y)
{
    ViewerState &s = m_form.state();
    s.PicMouseX = x;
    s.PicMouseY = y;
    ShowAuthoring &decorate = m_form.authoring();
    // The combo goes back to its first entry before the colour is picked.
    if (decorate.cmbRGB)
        decorate.cmbRGB->setCurrentIndex(0);
    const bool palette = m_pic5->isVisible();
    // The palette is passed only while it is visible, so the picked colour is drawn into it and
    // its tag updated; otherwise both are null.
    PickBackColor(s, m_form.renderer(), *m_form.picture(), 0, palette ? m_pic5 : nullptr,
                  palette ? &m_pic5Tag : nullptr);
    if (decorate.FrameTools) {
        decorate.FrameTools->show();
        decorate.FrameTools->raise();
    }
    // Focus returns to the page so the design keys keep working.
    m_form.picture()->setFocus();
}

void ShowTools::preview()
{
    MakePointerLine(m_form.state(), m_form.renderer(), *m_form.picture(), *m_panel, false);
}

void ShowTools::mnPtrAdd_Click()
{
    ViewerState &s = m_form.state();
    // The panel is sized to the picture area before the pointer is prepared from the page's
    // natural size and the picture box's font.
    m_panel->setPictureArea(s.PicBoxWidth, s.PicBoxHeight);
    m_panel->adjustSize();
    PrepareTextPointer(s, *m_panel, m_form.picture()->FontName(), PageNaturalSize(s, m_form.renderer()));
    MakePointerLine(s, m_form.renderer(), *m_form.picture(), *m_panel, true);
}

void ShowTools::mnPtrAddPic_Click()
{
    ViewerState &s = m_form.state();
    m_panel->setPictureArea(s.PicBoxWidth, s.PicBoxHeight);
    m_panel->adjustSize();
    PreparePicturePointer(s, *m_panel, m_form.picture()->FontName(), PageNaturalSize(s, m_form.renderer()));
    MakePointerLine(s, m_form.renderer(), *m_form.picture(), *m_panel, true);
}

void ShowTools::mnPtrEdt_Click()
{
    ViewerState &s = m_form.state();
    // With no pointer block on the page there is nothing to edit.
    if (s.RefBlock.isEmpty())
        return;
    s.PointerHit.clear();
    // Hits and the selection are cleared before the pointers are shown for choosing. mnPtrDel
    // reads SelPointerNo afterwards, so it deletes only when a pointer ends up selected.
    s.SelPointerNo = 0;
    m_form.renderer().ShowPointers(1);
    m_panel->setPictureArea(s.PicBoxWidth, s.PicBoxHeight);
    LoadSelectedPointer(s, *m_panel, m_form.picture()->FontName());
}

void ShowTools::mnPtrManual_Click()
{
    ViewerState &s = m_form.state();
    // The whole pointer text is edited in one input box. CR LF becomes a newline there and back
    // again. A cancelled box (null string) leaves the text unchanged.
    const StoreResult r = StorePointer(s, 0, [](const QString &body) {
        const QString edited = modal::InputBox(QStringLiteral("Pointers of the page:"), QStringLiteral("Edit all pointers"),
                                               QString(body).replace(vb::vbCrLf, QStringLiteral("\n")));
        return edited.isNull() ? body : QString(edited).replace(QStringLiteral("\n"), vb::vbCrLf);
    });
    // NewPointer goes on to add a pointer and Stored redraws the page; any other result does
    // nothing here.
    if (r == StoreResult::NewPointer)
        mnPtrAdd_Click();
    else if (r == StoreResult::Stored)
        m_form.renderer().RedrawPage();
}

void ShowTools::mnPtrDel_Click()
{
    ViewerState &s = m_form.state();
    mnPtrEdt_Click();
    if (s.SelPointerNo < 1 || !m_panel->isVisible())
        return;
    // Cancelling the question also drops the pointer opened for editing.
    if (modal::MsgBox(QStringLiteral("Do you really want to delete pointer?"), modal::vbOKCancel) != modal::vbOK) {
        CancelPointer(s, m_form.renderer(), *m_panel);
        return;
    }
    PointerPanel p = m_panel->fields();
    // The pointer's text becomes two Chr(2) characters and goes through the normal save path.
    p.txFree = vb::Chr(2) + vb::Chr(2);
    m_panel->setFields(p);
    SavePointer(s, m_form.renderer(), *m_form.picture(), *m_panel);
}

void ShowTools::mnPobo_Click()
{
    ViewerState &s = m_form.state();
    // Works only in design mode and needs at least two entries in the pointer block.
    if (!s.mnuDesign.Checked)
        return;
    if (s.RefBlock.size() < 2) {
        modal::MsgBox(QStringLiteral("Pointers aren't exist."), modal::vbOKOnly);
        return;
    }
    // The flag is raised only around this one drawing, so later drawings are unaffected.
    s.SplitPointers = true;
    m_form.renderer().ShowPointers(0);
    s.SplitPointers = false;
}

void ShowTools::cmdFile_Click()
{
    const ControlHost &h = m_form.control().host();
    // The font chooser hook may be unset; an empty or unchanged choice leaves the preview alone.
    if (!h.chooseFont)
        return;
    const QString chosen = h.chooseFont(m_panel->fontName, m_form.picture()->FontName());
    if (chosen.isEmpty() || chosen == m_panel->fontName)
        return;
    m_panel->fontName = chosen;
    preview();
}

void ShowTools::cmdOp1_Click()
{
    const ViewerState &s = m_form.state();
    const ControlHost &h = m_form.control().host();
    if (!h.getFileName)
        return;
    QString name = h.getFileName(s.CurLine);
    if (name.isEmpty())
        return;
    // Pictures of the show's folder are kept relative, as the show's own lines are.
    if (!s.ShowFolder.isEmpty() && name.startsWith(s.ShowFolder, Qt::CaseInsensitive))
        name.remove(0, s.ShowFolder.size());
    PointerPanel p = m_panel->fields();
    p.txFree = name;
    m_panel->setFields(p);
    preview();
}

void ShowTools::MakeThumbs(bool all)
{
    ViewerState &s = m_form.state();
    s.ThumbsForAll = all;
    // A run-through moves the script position, so it is saved and restored. ThumbsForAll is reset
    // so later run-throughs do not remake existing thumbnails.
    const int keep = s.ScriptPos;
    RunShowThrough(s, m_form.player());
    s.ScriptPos = keep;
    s.ThumbsForAll = false;
}

void ShowTools::mnuMoveShow_Click()
{
    ViewerState &s = m_form.state();
    modal::FileDialogRequest req;
    req.save = true;
    req.fileName = s.ShowFile;
    req.initialDir = QFileInfo(s.ShowFile).absolutePath();
    req.filter = QStringLiteral("Picture show (*.q7m)|*.q7m");
    const QString dest = modal::SaveFile(req);
    if (dest.isEmpty())
        return;
    // "Copy Picture Show files" or "Move Picture Show files".
    frmFont list(&m_form);
    // A menu answer starting with "2|" means move; anything else copies.
    const bool moving = list.ovMenu(1).startsWith(QLatin1String("2|"));
    CopyShow(s, m_form.player(), dest, false, moving);
    // The window closes only after a move that left no copy error.
    if (moving && s.ShowCopyError.isEmpty())
        m_form.close();
}

void ShowTools::MeasureShow()
{
    // An empty destination with the measuring flag set sizes the show's files without copying.
    CopyShow(m_form.state(), m_form.player(), QString(), true, false);
}

void ShowTools::mnClpSavPic_Click()
{
    const QString answer = modal::InputBox(QStringLiteral("Input Zoom number:"), QStringLiteral("Zoom Picture"),
                                           QStringLiteral("1"));
    const QImage &img = m_form.state().ImgPicture;
    // An empty answer counts as zoom 1; a zoom of zero or below, or no picture, returns without a
    // message.
    const double z = answer.isEmpty() ? 1 : vb::Val(answer);
    if (img.isNull() || z <= 0)
        return;
    if (z == 1) {
        PutClipboardImage(img);
    } else {
        double w = 0, h = 0;
        // The zoomed size is worked out in twips from the image's pixel size times 15.
        ZoomedClipSize(img.width() * 15.0, img.height() * 15.0, z, w, h);
        // A zoom that would make a picture of more than 64 megapixels is not made.
        if (w / 15 * h / 15 > 64e6)
            return;
        PutClipboardImage(img.scaled(int(w / 15), int(h / 15), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    modal::MsgBox(QStringLiteral("Picture saved successfully."));
}

void ShowTools::mnClpSavScr_Click()
{
    PutClipboardImage(m_form.picture()->Image());
    modal::MsgBox(QStringLiteral("Screen saved successfully to ClipBoard"));
}

void ShowTools::mnClpGetPic_Click()
{
    ViewerState &s = m_form.state();
    // The image tag's backslashes become slashes before the poster name is looked up; an empty
    // name means no picture is open.
    const QString poster = PosterName(QString(s.img.Tag).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (poster.isEmpty()) {
        modal::MsgBox(QStringLiteral("Can't do action. Open any picture and repeat action."));
        return;
    }
    // The poster is made with kind 2 and no image of its own, in the poster's folder, with the
    // prefix "of_".
    MakeJpgByWord(s, 2, QImage(), QFileInfo(poster).absolutePath(), poster, QStringLiteral("of_"));
    m_form.renderer().RedrawPage();
}

void ShowTools::ApplyFavourite(int kind)
{
    ViewerState &s = m_form.state();
    QString ini;
    // Kind 2 offers the frames listed in the frames ini file.
    if (kind == 2)
        ini = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("BackGrnd/Baget/Baget.ini")));
    if (kind == 3) {
        // The pictures of the backgrounds folder by their names alone.
        const QString folder = ProgramFolder::path() + QStringLiteral("/BackGrnd/");
        ini = GetPictures(folder + QStringLiteral("book.bmp")).remove(folder);
    }
    // An empty input means there is nothing to offer, and no chooser opens.
    const QString input = FavouriteInput(s, kind, ini);
    if (input.isEmpty())
        return;
    frmFavor chooser(&m_form);
    const QString result = chooser.Display(input, s.ImgPicture, s.ShowFolder);
    if (kind == 3) {
        // The chooser's first character is dropped; the rest is stored as a path under the
        // backgrounds folder, joined with backslashes, and only when the result has more than one
        // character.
        if (result.size() > 1)
            s.PictComment = ProgramFolder::path() + QStringLiteral("\\BackGrnd\\") + result.mid(1);
        return;
    }
    if (kind == 4) {
        // The kind 4 result splits at its first comma after dropping the first character: "x12,34"
        // puts "12" in tbCol and "34" in tCol.
        const int comma = int(result.indexOf(QLatin1Char(',')));
        if (result.size() < 2 || comma < 0)
            return;
        m_panel->tbCol->setText(result.mid(1, comma - 1));
        m_panel->tCol->setText(result.mid(comma + 1));
        preview();
        return;
    }
    ApplyFavouriteChoice(s, m_form.renderer(), result);
    m_form.picture()->setFocus();
}

QString ShowTools::PickBackgroundPicture()
{
    ViewerState &s = m_form.state();
    const QString keep = s.PictComment;
    // PictComment serves as the return slot for kind 3. It is cleared first, so a cancelled choice
    // returns "", and restored afterwards.
    s.PictComment.clear();
    ApplyFavourite(3);
    QString path = s.PictComment;
    s.PictComment = keep;
    // One character of the last doubled backslash is removed when it is found at index 2 or later;
    // "P\BackGrnd\\x.bmp" becomes "P\BackGrnd\x.bmp".
    const int doubled = int(path.lastIndexOf(QStringLiteral("\\\\")));
    if (doubled >= 2)
        path.remove(doubled, 1);
    // Keeping from at + 9 keeps the backslash after "\BackGrnd", so the path above becomes
    // "\x.bmp". A typed name without that folder is returned as it stands.
    const int at = int(path.indexOf(QStringLiteral("\\BackGrnd\\"), 0, Qt::CaseInsensitive));
    if (at >= 0)
        path = path.mid(at + 9);
    return path;
}

void ShowTools::mnuSides_Click()
{
    const ViewerState &s = m_form.state();
    // Sizes go to the panel in twips; unset state sizes fall back to the picture box's pixels
    // times 15.
    m_sides->Open(s.PicBoxWidth > 0 ? s.PicBoxWidth : m_form.picture()->width() * 15,
                  s.PicBoxHeight > 0 ? s.PicBoxHeight : m_form.picture()->height() * 15);
}

void ShowTools::lvSide_Click()
{
    const ViewerState &s = m_form.state();
    // The frame is the current line, or the image tag when there is none. A failed save is
    // reported only when it gives error text.
    QString frame = s.CurLine.isEmpty() ? s.img.Tag : s.CurLine;
    QString error;
    if (!m_sides->SaveSides(frame.replace(QLatin1Char('\\'), QLatin1Char('/')), &error) && !error.isEmpty())
        modal::MsgBox(QStringLiteral("Baget measures not saved: ") + error, modal::vbExclamation);
}

QString ShowTools::SavePictureAs(int kind)
{
    ViewerState &s = m_form.state();
    modal::FileDialogRequest req;
    req.save = true;
    // A quick save offers the last image name, when one is kept.
    req.fileName = s.QuickSaveFlag && !s.LastImageName.isEmpty() ? s.LastImageName : s.CurLine;
    const QString chosen = modal::SaveFile(req);
    if (chosen.isEmpty())
        return QString();
    const QString file = UniquePictureName(chosen);
    forms::PictureBox *pic = m_form.picture();
    const bool page = PageLineOnShowHere();
    QImage enlargedImage;
    // Only kind 1 needs the natural width.
    const double naturalWidth = kind == 1 ? pageNaturalWidth() : 0;
    if (kind == 1 && page && s.PicWidth > 0 && naturalWidth > 0) {
        // Shown reduced: the page is drawn again, as in full screen, on a box enlarged by the same ratio, so the
        // file keeps the picture's own resolution. Beyond 64 megapixels the page is saved as shown.
        const double ratio = naturalWidth / s.PicWidth;
        const QSize enlarged(qRound((pic->width() * 15.0 * ratio + 100) / 15),
                             qRound((pic->height() * 15.0 * ratio + 100) / 15));
        if (ratio > 1 && double(enlarged.width()) * enlarged.height() <= 64e6) {
            pic->Cls();
            pic->resize(enlarged);
            // The full-size flag is raised only for this one drawing; the show is paused so the
            // enlarged page is not replaced.
            s.SaveForFullSize = true;
            QString none;
            m_form.renderer().DrawPicture(none);
            s.SaveForFullSize = false;
            enlargedImage = pic->Image();
            m_form.player().PauseShow();
        }
    }
    const QImage box = enlargedImage.isNull() ? pic->Image() : enlargedImage;
    QImage image = box;
    if (kind == 0 && page) {
        // The page picture as drawn, with 4 pixels round it for its frame's edge.
        const QRect drawn(int(s.PicLeft / 15) - 2, int(s.PicTop / 15) - 2, int(s.PicWidth / 15) + 4,
                          int(s.PicHeight / 15) + 4);
        image = box.copy(drawn.intersected(box.rect()));
    }
    const bool written = WriteImageFile(image, file, "bmp");
    // Only a written kind 0 page image is remembered for quick saves or opened in the editor.
    if (written && kind == 0 && page) {
        if (s.QuickSaveFlag)
            s.LastImageName = file;
        else
            StartPaint(file);
    }
    // Whatever was saved, the box is arranged again. The page is drawn again at fit size if it was
    // enlarged, then redrawn.
    s.SaveForFullSize = false;
    m_form.renderer().ArrangePicBox(false);
    if (!enlargedImage.isNull()) {
        // Fitted to the window's box again.
        QString none;
        m_form.renderer().DrawPicture(none);
    }
    m_form.renderer().RedrawPage();
    pic->setFocus();
    return written ? file : QString();
}

void ShowTools::SaveImageForWeb()
{
    ViewerState &s = m_form.state();
    modal::FileDialogRequest req;
    req.save = true;
    req.fileName = s.CurLine.isEmpty() ? s.img.Tag : s.CurLine;
    const QString chosen = modal::SaveFile(req);
    if (chosen.isEmpty())
        return;
    const QString name = WebPictureName(chosen);
    const QImage box = m_form.picture()->Image();
    // A rectangle of zero width or height is invalid, and then the whole box is used.
    const QRect drawn(int(s.PicLeft / 15), int(s.PicTop / 15), int(s.PicWidth / 15), int(s.PicHeight / 15));
    const QImage picture = drawn.isValid() ? box.copy(drawn.intersected(box.rect())) : box;
    // The picture goes to the clipboard as well as to the JPG.
    PutClipboardImage(picture);
    MakeJpgByWord(s, 1, picture, QFileInfo(name).absolutePath(), name, QString());
}

void ShowTools::RunMSPaint()
{
    m_form.player().PauseShow();
    m_form.picture()->setFocus();
    // With no file, StartPaint starts the configured editor alone; with no editor configured it
    // opens nothing and returns false.
    StartPaint(QString());
}

bool ShowTools::StartPaint(const QString &file)
{
    // The setting is split as a command line; its first word is the program, and the rest are its
    // arguments.
    QStringList args = sys::SplitCommandLine(RURereza::ReadSetting(QStringLiteral("PaintEditor:")).trimmed());
    if (!args.isEmpty()) {
        const QString program = args.takeFirst();
        if (!file.isEmpty())
            args << file; // one argument, whatever the name holds
        QString error;
        // Success is a positive result from StartProgram; otherwise a warning is logged with the
        // error text.
        if (sys::StartProgram(program, args, sys::vbNormalFocus, &error) > 0)
            return true;
        qCWarning(lcShowTools) << "picture editor not started:" << error;
        return false;
    }
    // Without a configured editor, the desktop's application is used, and only when a file is
    // given.
    return !file.isEmpty() && sys::ShellOpen(file);
}

double ShowTools::pageNaturalWidth()
{
    const ViewerState &s = m_form.state();
    // The width comes from the first source that has one: the page's natural size, then the loaded
    // picture, then the file named by the current line.
    const double natural = PageNaturalSize(s, m_form.renderer()).width();
    if (natural > 0)
        return natural;
    if (!s.ImgPicture.isNull())
        return s.ImgPicture.width() * 15.0;
    // A page drawn from a part of its picture keeps no picture of its own size: the file tells it.
    QString path = s.CurLine;
    // Options after " {" are cut: "pics\a.jpg {0.1,0.1}" is read as "pics/a.jpg". A " {" at index
    // 0 is kept.
    const int options = int(path.indexOf(QStringLiteral(" {")));
    if (options > 0)
        path.truncate(options);
    return QImageReader(path.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'))).size().width() * 15.0;
}

bool ShowTools::PageLineOnShowHere() const
{
    return PageLineOnShow(m_form.state());
}

} // namespace viewer::authoring
