/*
 * Connects the help form's design-mode controls to their handlers, and holds some handlers itself.
 * The constructor enables and connects the named frame and colour buttons that ShowAuthoring has.
 * It also fills the ControlHost callbacks, so menu actions reach ShowAuthoring or this object. The
 * handlers here read and change the form's ViewerState, then redraw through the renderer or replay
 * through the player; the cut image is held between PrepareCut and mnuCut_Click. Free helpers turn
 * a chooser result into a background path and add the notes to the script copied to the clipboard.
 */
#include "viewer/authoring/DesignWiring.h"

#include "controls/LvButton.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "viewer/ModBas.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Baget.h"
#include "viewer/authoring/DecorateActions.h"
#include "viewer/authoring/DesignMode.h"
#include "viewer/authoring/DragGestures.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowSave.h"
#include "viewer/render/Clipboard.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace viewer::authoring {

QString BackPicturePath(const QString &chooserResult)
{
    // The chooser's first character is its kind code and is dropped; any character 1 left in the
    // path is removed too.
    QString path = chooserResult.mid(1).trimmed();
    path.remove(QChar(1));
    if (path.size() < 3)
        return QString();
    // A typed full path stays, and so does "Use ..." (the last selection rectangle); a name of the backgrounds
    // folder is written relative to it.
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')) || path.mid(1, 1) == QLatin1String(":") ||
        path.startsWith(QLatin1Char('(')) || path.startsWith(QLatin1String("Use ")))
        return path;
    // For example, "sky.jpg" becomes "\sky.jpg", while "C:\x.jpg", "/x.png" and "(...)" settings
    // pass through unchanged.
    return QLatin1Char('\\') + path;
}

QString ScriptForClipboard(const QString &script, const QString &notesTail)
{
    QString text = script;
    // Notes are added only when the tail is longer than four characters, as a "$Notes" line
    // separated from the script by a blank line.
    if (notesTail.size() > 4) {
        if (!text.endsWith(QLatin1String("\r\n")))
            text += QStringLiteral("\r\n");
        text += QStringLiteral("\r\n$Notes\r\n") + notesTail;
    }
    return text;
}

DesignWiring::DesignWiring(frmHelp &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("DesignWiring"));
    ShowAuthoring &a = form.authoring();
    // A button that ShowAuthoring lacks is skipped; each found one is enabled and its Click
    // connected with this object as context, so the connection ends with it.
    const auto wire = [&](const char *name, auto action) {
        if (LvButton *b = a.button(QString::fromLatin1(name))) {
            b->Enabled(true);
            connect(b, &LvButton::Click, this, action);
        }
    };
    wire("LvBgtBgt", [this] { AlignBaget(BagetAlign::Original); });
    wire("LvBgtPic", [this] { AlignBaget(BagetAlign::ToPicture); });
    wire("LvBgtWin", [this] { AlignBaget(BagetAlign::ToWindow); });
    wire("LvTxtColor", &DesignWiring::LvTxtColor_Click);
    wire("LvBgrPict", &DesignWiring::LvBgrPict_Click);

    ControlHost &h = form.control().host();
    // The callbacks capture the authoring object and the state by reference, so both must outlive
    // the host's use of them.
    h.switchDesignMode = [&a, &s = form.state()] {
        SwitchDesignMode(s);
        a.SyncDesignMode();
    };
    h.mnuDesignClick = [&a] { a.mnuDesign_Click(); };
    h.lvCmnt1Click = [&a] { a.LvCmnt1_Click(); };
    h.mnuAddIntoClick = [&a] { a.ofAdd(); };
    h.lvSaveAsClick = [&a] { a.LvSaveAs_Click(); };
    h.mnuGetWndClick = [&a] { a.mnuGetWnd_Click(); };
    h.mnuPastePicClick = [&a] { a.mnuPastePic_Click(); };
    h.quickSaveImage = [this] { QuickSaveImage(); };
    a.saveItem = [this](int item) { SaveItem(item); };
    h.mnuCutClick = [this] { mnuCut_Click(); };
}

bool DesignWiring::PrepareCut(const QRect &region)
{
    ViewerState &s = m_form.state();
    // The cut is disabled first and enabled again only when the region, normalised and clipped to
    // the picture, holds any pixels.
    s.mnuCut.Enabled = false;
    const QImage box = m_form.picture()->Image();
    const QRect part = region.normalized().intersected(box.rect());
    // The copied part is kept in m_cut apart from the picture box, so later drawing does not
    // change it.
    m_cut = part.isEmpty() ? QImage() : box.copy(part);
    s.mnuCut.Enabled = !m_cut.isNull();
    if (mnsCut)
        mnsCut->setEnabled(s.mnuCut.Enabled);
    return s.mnuCut.Enabled;
}

void DesignWiring::mnuCut_Click()
{
    ViewerState &s = m_form.state();
    // Works once per prepared region: both the flag and the menu entry are cleared before the
    // picture is replaced.
    if (!s.mnuCut.Enabled || m_cut.isNull())
        return;
    s.mnuCut.Enabled = false;
    if (mnsCut)
        mnsCut->setEnabled(false);
    s.ImgPicture = m_cut;
    // The cut part replaces the picture in play, and the frame setting is cleared before the
    // redraw.
    s.BagetSpec.clear();
    QString none;
    m_form.renderer().DrawPicture(none);
}

void DesignWiring::SaveItem(int item)
{
    // The save tools are looked up among the form's children; without them every item does
    // nothing.
    auto *tools = m_form.findChild<ShowTools *>();
    if (!tools)
        return;
    const ViewerState &s = m_form.state();
    // Items 4, 5 and any other unlisted numbers are ignored; 8 copies the script with its notes
    // rather than a picture.
    switch (item) {
    case 1: tools->SavePictureAs(0); break;
    case 2: tools->SaveImageForWeb(); break;
    case 3: tools->SavePictureAs(1); break;
    case 6: tools->mnClpSavPic_Click(); break;
    case 7: tools->mnClpSavScr_Click(); break;
    case 8:
        render::CopyToClipboard(ScriptForClipboard(s.ShowScript, s.NotesTail),
                                QStringLiteral("Picture Show script is placed into ClipBoard."));
        break;
    case 9: QuickSaveImage(); break;
    default: break;
    }
}

void DesignWiring::QuickSaveImage()
{
    ViewerState &s = m_form.state();
    // NextQuickSaveName gets a test for taken names; the test also tries the name with its last
    // four characters replaced by ".BMP".
    s.LastImageName = NextQuickSaveName(s.LastImageName, [](const QString &path) {
        // Quick saves are written as ".BMP": either case counts as taken.
        return QFileInfo::exists(path) || QFileInfo::exists(path.left(path.size() - 4) + QStringLiteral(".BMP"));
    });
    // QuickSaveFlag is set only for the SavePictureAs call and is cleared afterwards, even when no
    // tools are found.
    s.QuickSaveFlag = true;
    if (auto *tools = m_form.findChild<ShowTools *>())
        tools->SavePictureAs(0);
    s.QuickSaveFlag = false;
}

void DesignWiring::AlignBaget(BagetAlign align)
{
    ViewerState &s = m_form.state();
    if (s.BagetSpec.isEmpty())
        return;
    // The realigned frame setting is written into the page line and the page quickly redrawn.
    s.BagetSpec = AlignBagetSpec(s.BagetSpec, align);
    PutBagetIntoLine(s, false, false, PageLineOnShow(s), GetFrameSpec(s));
    m_form.renderer().QuickRedraw(false);
}

void DesignWiring::ApplyColorOption(qint64 colour)
{
    ViewerState &s = m_form.state();
    // A colour of -1 means no choice, and only the focus returns to the picture.
    if (colour != -1) {
        const TitleLine title = GetTitleLine(s);
        if (title.pos > 2) {
            // The title line takes the colour and is played again.
            s.PageLinePos = title.pos;
            ApplyLineOption(s, QStringLiteral("$Color="), QString::number(colour));
            // PageLinePos points at the title only for the write and is then cleared; play steps
            // once from the title through the timer and is paused.
            s.PageLinePos = 0;
            s.ScriptPos = title.pos;
            s.PendingRefBlock.clear();
            m_form.player().tmr_Timer();
            m_form.player().PauseShow();
            return;
        }
        RememberColors(s);
        s.TextColorNo = int(colour);
        forms::DoEvents();
        ApplyLineOption(s, QStringLiteral("$Color="), QString::number(s.TextColorNo));
        m_form.renderer().RedrawPage();
    }
    m_form.picture()->setFocus();
}

void DesignWiring::LvTxtColor_Click()
{
    ApplyColorOption(SelectColor());
}

void DesignWiring::SetPageBackPicture(const QString &chosen)
{
    ViewerState &s = m_form.state();
    QString path = chosen;
    path.remove(QChar(1));
    // A result too short to be a path only returns the focus to the picture.
    if (path.size() < 3) {
        m_form.picture()->setFocus();
        return;
    }
    const bool rectangle = path.startsWith(QLatin1String("Use "));
    // "Use ..." takes the last selection rectangle's setting from the drag gestures; when there is
    // none, nothing is done.
    if (rectangle) {
        auto *drags = m_form.findChild<DragGestures *>();
        path = drags ? drags->GetRectSpec() : QString();
        if (path.size() < 2)
            return;
    }
    const TitleLine title = GetTitleLine(s);
    if (title.pos > 2) {
        QString name = path;
        // A picture is named from the backgrounds folder; a rectangle setting stays as it is.
        if (!rectangle && !name.startsWith(QLatin1Char('\\'))) {
            if (name.mid(1, 1) != QLatin1String(":"))
                name.prepend(QLatin1Char('\\'));
            // The name is cut from its last backslash on: "C:\pics\sky.jpg" and "sky.jpg" both
            // become "\sky.jpg".
            name = name.mid(name.lastIndexOf(QLatin1Char('\\')));
        }
        s.PageLinePos = title.pos;
        ApplyLineOption(s, QStringLiteral("$back="), name);
        s.PageLinePos = 0;
        s.ScriptPos = title.pos;
        s.PendingRefBlock.clear();
        m_form.player().tmr_Timer();
        // The timer is switched off here, where the colour handler pauses the show instead.
        s.tmr.setEnabled(false);
        return;
    }
    RememberBack(s);
    s.BackSpec = path;
    forms::DoEvents();
    ApplyLineOption(s, QStringLiteral("$back="), s.BackSpec);
    // A rectangle setting redraws the whole picture; a picture background is drawn, and then
    // either the menu restarts from its first item or the page is quickly redrawn.
    if (rectangle) {
        QString none;
        m_form.renderer().DrawPicture(none);
        return;
    }
    m_form.renderer().DrawBackground(s.BackSpec);
    // With a menu list present, the list is cleared and Shape1 hidden before cmdFirst_Click.
    if (!s.MenuList.isEmpty()) {
        s.MenuList.clear();
        s.Shape1.Visible = false;
        m_form.control().cmdFirst_Click();
    } else {
        m_form.renderer().QuickRedraw(false);
    }
}

void DesignWiring::LvBgrPict_Click()
{
    ViewerState &s = m_form.state();
    QString list;
    // Picture files of the program's BackGrnd folder, sorted by name ignoring case, one per CR LF
    // line.
    const QDir folder(ProgramFolder::file(QStringLiteral("BackGrnd")));
    for (const QString &name : folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                                                 QStringLiteral("*.gif"), QStringLiteral("*.png")},
                                                QDir::Files, QDir::Name | QDir::IgnoreCase))
        list += name + QStringLiteral("\r\n");
    frmFavor chooser(&m_form);
    // The chooser gets the list after control character 3, along with the picture in play and the
    // show folder; its result becomes a path and is applied to the page.
    SetPageBackPicture(BackPicturePath(chooser.Display(QString(QChar(3)) + list, s.ImgPicture, s.ShowFolder)));
}

} // namespace viewer::authoring
