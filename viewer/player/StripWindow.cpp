/*
 * Drives the thumbnail strip over the page box: building it, mouse and key handling, moving pages
 * within the show script, and the strip's clipboard commands. BuildThumbStrip fills the strip by
 * ticking the ShowPlayer with StripMode set, then puts back the page state saved in SavedPage, its
 * positions shifted past lines the build left out. All handlers share ViewerState: the selection
 * frame's corner StripX/StripY with StripCellSize locates the selected entry, StripPositions lists
 * the entries, and cmdAllPict.Tag decides whether the page box taking focus closes the strip. A
 * page move edits the script through StripRules::MoveScriptBlock, shifts the saved positions with
 * MovedPosition, and rebuilds the position list.
 */
#include "viewer/player/StripWindow.h"

#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StripRules.h"
#include "viewer/render/Clipboard.h"
#include "viewer/render/StripCell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcStrip, "nelgar.strip")

namespace viewer {

using namespace forms;
namespace R = StripRules;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Endings whose tooltip shows the path without a picture comment.
const QString kKindList = QStringLiteral(".MOV.AVI.TXT.PPS.DOC.PPT.SWF.HTM");

// The page state a strip run goes through; put back when the run ends.
struct SavedPage {
    explicit SavedPage(const ViewerState &s)
        : scriptPos(s.ScriptPos), pageLinePos(s.PageLinePos), lastSetPos(s.LastSetPos), curLine(s.CurLine),
          backSpec(s.BackSpec), textColorNo(s.TextColorNo), textFrameNo(s.TextFrameNo), pictComment(s.PictComment),
          pictCommentPos(s.PictCommentPos), bagetSpec(s.BagetSpec), imgTag(s.img.Tag), loadedLine(s.LoadedPictureLine),
          lastPagePicture(s.LastPagePicture), refBlock(s.RefBlock), hrefTarget(s.HrefTarget), showFolder(s.ShowFolder),
          picture(s.ImgPicture)
    {
    }
    // ScriptPos always passes through the removal shift; PageLinePos and LastSetPos do so only
    // when above 0, and stay 0 otherwise.
    void restore(ViewerState &s, const QString &scriptBefore, const QStringList &removed) const
    {
        auto moved = [&](int p) {
            return removed.isEmpty() ? p : int(PositionAfterRemoval(scriptBefore, p, removed));
        };
        s.ScriptPos = moved(scriptPos);
        s.PageLinePos = pageLinePos > 0 ? moved(pageLinePos) : 0;
        s.LastSetPos = lastSetPos > 0 ? moved(lastSetPos) : 0;
        s.CurLine = curLine;
        s.BackSpec = backSpec;
        s.TextColorNo = textColorNo;
        s.TextFrameNo = textFrameNo;
        s.PictComment = pictComment;
        s.PictCommentPos = pictCommentPos;
        s.BagetSpec = bagetSpec;
        s.img.Tag = imgTag;
        // The page picture and the line it belongs to go back together: the next tick may reuse the picture.
        s.LoadedPictureLine = loadedLine;
        s.LastPagePicture = lastPagePicture;
        s.RefBlock = refBlock;
        s.HrefTarget = hrefTarget;
        s.ShowFolder = showFolder;
        // The picture is restored with LoadedPictureLine above, so both describe the same page.
        s.ImgPicture = picture;
    }
    int scriptPos, pageLinePos, lastSetPos;
    QString curLine, backSpec;
    int textColorNo, textFrameNo;
    QString pictComment;
    int pictCommentPos;
    QString bagetSpec, imgTag, loadedLine, lastPagePicture, refBlock, hrefTarget, showFolder;
    QImage picture;
};

} // namespace

// Mirrors MoveScriptBlock for one 1-based position, with the same bound defaults, so a position
// follows the text it pointed at. A at 1..3 and B at 4..6 with A moved behind B: p = 2 goes to 7 -
// 3 + 1 = 5, and p = 5 goes to 2.
qint64 MovedPosition(qint64 p, qint64 srcStart, qint64 srcEnd, qint64 dstStart, qint64 dstEnd, qint64 length)
{
    if (srcStart < 1 || dstStart < 1 || srcStart > length || dstStart > length || p < 1 || p > length)
        return p;
    if (srcEnd < 1 || srcEnd <= srcStart || srcEnd > length + 1)
        srcEnd = length + 1;
    if (dstEnd < 1 || dstEnd <= dstStart || dstEnd > length + 1)
        dstEnd = length + 1;
    const qint64 blockLength = srcEnd - srcStart;
    if (srcStart >= dstStart) {
        if (p >= srcStart && p < srcEnd)
            return dstStart + (p - srcStart);
        if (p >= dstStart && p < srcStart)
            return p + blockLength;
        return p;
    }
    // The case MoveScriptBlock refuses, so positions stay.
    if (dstEnd < srcEnd)
        return p;
    if (p >= srcStart && p < srcEnd)
        return dstEnd - blockLength + (p - srcStart);
    if (p >= srcEnd && p < dstEnd)
        return p - blockLength;
    return p;
}

qint64 PositionAfterRemoval(const QString &scriptBefore, qint64 p, const QStringList &removed)
{
    // Walks the lines before p and takes off the length, CRLF included, of each line whose text is
    // in the removed list. "A\r\nX\r\nB" with "X" removed: B's position 7 becomes 4.
    const QSet<QString> lines(removed.begin(), removed.end());
    qint64 shift = 0, pos = 1;
    const qint64 n = scriptBefore.size();
    while (pos < p && pos <= n) {
        const qsizetype eol = scriptBefore.indexOf(kCrLf, pos - 1);
        if (eol < 0)
            break;
        const qint64 end = eol + 3; // 1-based start of the next line
        if (lines.contains(scriptBefore.mid(pos - 1, eol - (pos - 1))))
            shift += std::min(end, p) - pos;
        pos = end;
    }
    return p - shift;
}

StripWindow::StripWindow(ViewerState &state, ShowPlayer &player, ShowControl &control, forms::PictureBox &pic,
                         QWidget *window)
    : QObject(window), s(state), m_player(player), m_control(control), m_pic(pic), m_window(window)
{
    m_up = new QPushButton(QStringLiteral("^"), window);
    m_up->setToolTip(QStringLiteral("List Up"));
    m_down = new QPushButton(QStringLiteral("v"), window);
    m_down->setToolTip(QStringLiteral("List down"));
    for (QPushButton *b : {m_up, m_down}) {
        // The buttons take no focus, so the keyboard stays with the strip; they stay hidden until
        // a window boundary shows them.
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    connect(m_up, &QPushButton::clicked, this, &StripWindow::cm1Up_Click);
    connect(m_down, &QPushButton::clicked, this, &StripWindow::cm1Dwn_Click);

    connect(&pic, &PictureBox::GotFocus, this, &StripWindow::pic_GotFocus);
    pic.installEventFilter(this);
    // Lets the show control ask for a build and forward the page box's focus.
    m_control.host().buildThumbStrip = [this] { BuildThumbStrip(); };
    m_control.host().picGotFocus = [this] { pic_GotFocus(); };
    // Milliseconds from a shared clock started on first use; only differences are used.
    tickCount = [] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed();
    };
}

StripWindow::~StripWindow() = default;

bool StripWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The bars above the page box come and go: the strip stays over the box.
    if (watched == &m_pic && event->type() == QEvent::Move && m_attached) {
        // The shift is measured from pic1, which always sits at the page box's position.
        const QPoint shift = m_pic.pos() - m_attached->pic1().pos();
        if (!shift.isNull()) {
            m_attached->pic1().move(m_pic.pos());
            m_attached->vs1().move(m_attached->vs1().pos() + shift);
            m_up->move(m_up->pos() + shift);
            m_down->move(m_down->pos() + shift);
        }
    }
    return QObject::eventFilter(watched, event);
}

render::ThumbStrip *StripWindow::currentStrip()
{
    // The strip can change; a strip not seen before is attached, connecting its signals, the first
    // time it is met.
    render::ThumbStrip *st = strip ? strip() : nullptr;
    if (st && st != m_attached)
        attach(*st);
    return st;
}

void StripWindow::attach(render::ThumbStrip &st)
{
    m_attached = &st;
    PictureBox &pic1 = st.pic1();
    pic1.setFocusPolicy(Qt::StrongFocus);
    pic1.setMouseTracking(true);
    connect(&pic1, &PictureBox::MouseDown, this, &StripWindow::pic1_MouseDown);
    connect(&pic1, &PictureBox::MouseUp, this, &StripWindow::pic1_MouseUp);
    connect(&pic1, &PictureBox::MouseMove, this, &StripWindow::pic1_MouseMove);
    connect(&pic1, &PictureBox::DblClick, this, &StripWindow::pic1_DblClick);
    connect(&pic1, &PictureBox::KeyDown, this, [this](int &key, int shift) { pic1_KeyDown(key, shift); });
    connect(&pic1, &PictureBox::KeyPress, this, [this](int &ascii) { pic1_KeyPress(ascii); });
    connect(&pic1, &PictureBox::GotFocus, this, [this] { s.cmdAllPict.Tag = QStringLiteral("0"); });
    // After the strip has painted the rows scrolled into view.
    connect(&st.vs1(), &QScrollBar::valueChanged, this, &StripWindow::vs1_Change);
}

long StripWindow::SelectedIndex() const
{
    // The frame corner maps back to its cell through HitIndex; no cell size means no selection.
    return s.StripCellSize > 0 ? R::HitIndex(s.StripX, s.StripY, s.StripCellSize) : 0;
}

void StripWindow::drawFrame(bool erase)
{
    render::ThumbStrip *st = m_attached;
    if (!st || s.StripCellSize <= 0)
        return;
    PictureBox &pic1 = st->pic1();
    const double c = s.StripCellSize;
    pic1.setDrawWidth(2);
    // A box of one cell side at the frame corner; erasing draws the same box in the back colour.
    pic1.Line(s.StripX, s.StripY, s.StripX + c, s.StripY + c, erase ? pic1.BackColor() : QBColor(11), true);
    pic1.setDrawWidth(1);
}

void StripWindow::BuildThumbStrip()
{
    render::ThumbStrip *st = currentStrip();
    if (!st)
        return;
    // Taken before the tick loop, which moves the page state as it reads.
    const SavedPage saved(s);
    const QString scriptBefore = s.ShowScript;
    const qsizetype leftOutBefore = s.LeftOutLines.size();
    s.PendingRefBlock.clear();
    s.LoadedPictureLine.clear();
    // A strip with entries opened again without KeepOptions builds as a kept-options build and
    // puts frame and cell size back afterwards.
    const bool quickReopen = s.StripCount > 0 && !s.KeepOptions;
    double keptX = 0, keptY = 0;
    int keptCell = 0;
    if (quickReopen) {
        s.KeepOptions = true;
        keptX = s.StripX;
        keptY = s.StripY;
        keptCell = s.StripCellSize;
    }
    // Only a full build resets the scroll range.
    if (!s.KeepOptions)
        st->vs1().setMaximum(0);
    if (s.ShowScript.size() >= 4) {
        s.StripMode = true;
        s.StripX = s.StripY = 100;
        s.ScriptPos = 1;
        if (!s.KeepOptions)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        s.StripCount = 0;
        s.StripPositions.clear();
        s.LoadedPictureLine.clear();
        // The cell comes from the page box's width converted to twips.
        s.StripCellSize = int(R::CellSize(m_pic.width() * double(TwipsPerPixel)));
        // StripSkip holds StripFirst for the ticks and is cleared after them.
        s.StripSkip = s.StripFirst;
        m_down->hide();
        m_windowFull = false;
        int ticks = 0;
        for (;;) {
            const int before = s.ScriptPos;
            const qsizetype lengthBefore = s.ShowScript.size();
            // The loop ends when a tick neither moves ScriptPos nor shortens the script, or the
            // player leaves strip mode.
            m_player.tmr_Timer();
            if (!s.KeepOptions)
                DoEvents();
            // A missing page's line leaves the script: the position may then stand still although reading went on.
            const bool advanced = s.ScriptPos > before || s.ShowScript.size() < lengthBefore;
            if (!advanced || !s.StripMode)
                break;
            // With StripFirst 0 the 113th advancing tick ends the run; with 113 the 226th. The
            // down button then offers the next window.
            if (++ticks > s.StripFirst + R::kWindow - 1) {
                m_windowFull = true;
                placeButtons();
                m_down->show();
                m_down->raise();
                break;
            }
        }
        if (!s.KeepOptions)
            QApplication::restoreOverrideCursor();
    }
    s.StripSkip = 0;
    // The up button appears from the second window on.
    if (s.StripFirst >= R::kWindow) {
        placeButtons();
        m_up->show();
        m_up->raise();
    }
    if (quickReopen) {
        st->SetShown(s, true);
        s.StripX = keptX;
        s.StripY = keptY;
        s.StripCellSize = keptCell;
        drawFrame(false);
    }
    if (s.pic1.Visible)
        st->pic1().setFocus();
    if (!s.KeepOptions) {
        // 70 is the frame corner of the first cell (100 - 30).
        s.StripX = s.StripY = 70;
        drawFrame(false);
        st->vs1().setSingleStep(1);
    }
    s.StripMode = false;
    // Lines left out in this build are those appended to LeftOutLines since it began, used only
    // when the script's length changed.
    const QStringList removed = s.LeftOutLines.mid(leftOutBefore);
    saved.restore(s, scriptBefore, s.ShowScript.size() != scriptBefore.size() ? removed : QStringList());
    s.KeepOptions = false;
    qCDebug(lcStrip) << "strip built:" << s.StripCount << "entries";
}

void StripWindow::placeButtons()
{
    if (!m_attached)
        return;
    const QScrollBar &bar = m_attached->vs1();
    // Both buttons are 300 twips square, 300 twips right of the scroll bar: one at its top, one
    // 470 twips above its bottom.
    const int x = bar.x() + TwipsToPixels(300);
    m_up->setGeometry(x, bar.y(), TwipsToPixels(300), TwipsToPixels(300));
    m_down->setGeometry(x, bar.y() + bar.height() - TwipsToPixels(470), TwipsToPixels(300), TwipsToPixels(300));
}

void StripWindow::Close()
{
    if (m_attached)
        m_attached->SetShown(s, false);
    s.pic1.Visible = false;
    m_up->hide();
    m_down->hide();
}

void StripWindow::pic_GotFocus()
{
    // Tag "1" lets the page box take focus once without closing the strip; it is cleared on the
    // way.
    if (s.cmdAllPict.Tag != QLatin1String("1")) {
        Close();
        return;
    }
    s.cmdAllPict.Tag = QStringLiteral("0");
}

void StripWindow::pic1_MouseDown(int button, int, double, double y)
{
    if (button != vbMiddleButton || !m_attached)
        return;
    m_pressTick = tickCount();
    // Measured from the view's top, as dragStep measures, so the strip's scrolling does not count
    // as dragging.
    m_pressY = y - m_attached->pic1().ViewTop();
}

void StripWindow::dragStep(double y)
{
    if (!m_attached)
        return;
    QScrollBar &bar = m_attached->vs1();
    const double at = y - m_attached->pic1().ViewTop();
    const qint64 now = tickCount();
    // Checked before the press point is reset: otherwise each small move would reset m_pressTick
    // and 120 ms would never pass.
    if (std::lround(std::abs(at - m_pressY)) < s.StripCellSize / 30.0 || now - m_pressTick < 120)
        return;
    const int v = R::DragScrollValue(at, m_pressY, s.StripCellSize, now - m_pressTick, bar.value(), bar.maximum());
    m_pressTick = now;
    // Each step starts from the new point, so the next row needs another full movement.
    m_pressY = std::round(at);
    if (v >= 0) {
        bar.setValue(v);
        DoEvents();
    }
}

void StripWindow::pic1_MouseUp(int button, int, double x, double y)
{
    if (button == vbMiddleButton) {
        dragStep(y);
        return;
    }
    render::ThumbStrip *st = m_attached;
    if (s.StripMode || !st)
        return;
    s.cmdAllPict.Tag = QStringLiteral("0");
    const int savedPos = s.ScriptPos;
    // Points above the strip, such as Up from the first row, do nothing.
    if (y < 1)
        return;
    const long cell = s.StripCellSize;
    // Read before the frame moves, as SelectedIndex reads the old corner; a move source exists
    // only with Ctrl held from pic1_KeyDown.
    const long source = m_ctrlKey ? SelectedIndex() : 0;
    s.MouseUpX = x;
    s.MouseUpY = y;
    const long target = R::HitIndex(x, y, cell);
    if (target < 1 || target > s.StripCount)
        return;
    drawFrame(true);
    const QPointF frame = R::FrameCorner(target, cell);
    s.StripX = frame.x();
    s.StripY = frame.y();
    if (m_ctrlKey)
        movePage(source, target, savedPos);
    drawFrame(false);
    // The right button opens the menu without scrolling; the others, and arrow keys arriving as
    // button 0, keep the frame in view.
    if (button == vbRightButton) {
        if (m_menu)
            m_menu->popup(QCursor::pos());
    } else {
        QScrollBar &bar = st->vs1();
        const double inner = m_pic.height() * double(TwipsPerPixel);
        const int v = R::KeepInView(s.StripY, cell, inner, bar.value());
        if (v != bar.value() && v >= 0 && v <= bar.maximum())
            bar.setValue(v);
    }
    // Sets the strip's tooltip to the entry's path.
    StripEntryAction(target, 2);
}

void StripWindow::movePage(long source, long target, int savedPos)
{
    const QList<qint64> positions = R::ParsePositions(s.StripPositions);
    const long count = positions.size();
    if (source < 1 || source > count || source == target)
        return;
    // The last entry of a full window is followed by pages the window does not list: its block has no known end.
    if (m_windowFull && (source == count || target == count))
        return;
    const qint64 srcStart = R::EntryLineStart(s.ShowScript, positions, source);
    const qint64 srcEnd = source < count ? R::EntryLineStart(s.ShowScript, positions, source + 1) : 0;
    const qint64 dstStart = R::EntryLineStart(s.ShowScript, positions, target);
    if (dstStart < 1 || srcStart < 1)
        return;
    if (target == 1 && s.ShowScript.at(dstStart - 1) == u':')
        return; // a title first entry keeps its place; the frame goes onto it
    const qint64 dstEnd = target < count ? R::EntryLineStart(s.ShowScript, positions, target + 1) : 0;
    // ScriptPos goes back to its value from before the click, then moves with the text.
    s.ScriptPos = savedPos;
    // MovedPosition takes the length from before the move; the move keeps it anyway.
    const qint64 length = s.ShowScript.size();
    auto follow = [&](int &p) {
        if (p > 0)
            p = int(MovedPosition(p, srcStart, srcEnd, dstStart, dstEnd, length));
    };
    if (!R::MoveScriptBlock(s.ShowScript, srcStart, srcEnd, dstStart, dstEnd))
        return;
    follow(s.ScriptPos);
    follow(s.PageLinePos);
    follow(s.LastSetPos);
    ++m_moves;
    // The strip moves the cell picture, then collectPositions rebuilds the positions from the
    // changed script.
    if (m_attached)
        m_attached->MoveCell(source, target);
    collectPositions();
}

void StripWindow::collectPositions()
{
    const double x = s.StripX, y = s.StripY;
    const int cell = s.StripCellSize;
    // A kept-options build shows no wait cursor, runs no events and keeps the scroll range; cell
    // size and frame, which the build overwrites, are put back after it.
    s.KeepOptions = true;
    s.ScriptChanged = true;
    BuildThumbStrip();
    s.StripCellSize = cell;
    s.KeepOptions = false;
    s.StripX = x;
    s.StripY = y;
}

void StripWindow::pic1_MouseMove(int button, int, double x, double y)
{
    if (s.StripMode || !m_attached)
        return;
    if (button == vbMiddleButton) {
        dragStep(y);
        return;
    }
    // Moving over the strip hides fram and reports it through barChanged.
    if (s.fram.Visible) {
        s.fram.Visible = false;
        if (barChanged)
            barChanged();
    }
    s.cmdAllPict.Tag = QStringLiteral("0");
    PictureBox &pic1 = m_attached->pic1();
    // A tooltip of three characters or more is cleared once the pointer is more than 200 away from
    // the last click on either axis.
    if (pic1.toolTip().size() >= 3 && (std::abs(x - s.MouseUpX) > 200 || std::abs(y - s.MouseUpY) > 200))
        pic1.setToolTip(QString());
}

void StripWindow::pic1_KeyDown(int keyCode, int shift)
{
    if (!m_attached || s.StripCellSize <= 0)
        return;
    // Up, Down, Ctrl+X and other keys end by putting ScriptPos and StripCount back; Left and Right
    // return before that.
    int savedPos = s.ScriptPos;
    const int savedCount = s.StripCount;
    m_ctrlKey = false;
    s.cmdAllPict.Tag = QStringLiteral("0");
    // Ctrl counts only while free text is hidden, and turns the key's click into a page move.
    if (shift == vbCtrlMask && !s.freeText.Visible)
        m_ctrlKey = true;
    const double c = s.StripCellSize;
    auto press = [&](R::Key key) {
        const QPointF at = R::KeyTarget(key, s.StripX, s.StripY, s.StripCellSize);
        pic1_MouseUp(0, 0, at.x(), at.y());
    };
    switch (keyCode) {
    case vbKeyRight:
        press(R::Key::Right);
        m_ctrlKey = false;
        return;
    case vbKeyLeft:
        press(R::Key::Left);
        m_ctrlKey = false;
        return;
    case vbKeyUp:
    case vbKeyDown: {
        const long moves = m_moves;
        press(keyCode == vbKeyUp ? R::Key::Up : R::Key::Down);
        if (m_moves != moves)
            savedPos = s.ScriptPos; // the next page is the one it was, wherever the move put its line
        break;
    }
    case vbKeyX:
        if (m_ctrlKey) {
            // Ctrl+X acts on the entry at the last click point.
            const long index = R::HitIndex(s.MouseUpX, s.MouseUpY, s.StripCellSize);
            if (index < 1 || index > s.StripCount) {
                m_ctrlKey = false;
                return;
            }
            m_attached->BlankCell(index);
            m_attached->pic1().Line(s.StripX, s.StripY, s.StripX + c, s.StripY + c, m_attached->pic1().BackColor(),
                                    true, true);
            // Copies the entry's path to the clipboard.
            StripEntryAction(index, 1);
        }
        break;
    default:
        break;
    }
    m_ctrlKey = false;
    s.EffectBusy = false;
    s.StripMode = false;
    m_attached->pic1().setFocus();
    s.ScriptPos = savedPos;
    s.StripCount = savedCount;
    s.tmr.setEnabled(false);
}

void StripWindow::pic1_KeyPress(int keyAscii)
{
    // Escape hands focus to the page box, which closes the strip through pic_GotFocus unless Tag
    // is "1".
    if (keyAscii == vbKeyEscape)
        m_pic.setFocus();
    else if (keyAscii == vbKeyReturn)
        pic1_DblClick();
}

void StripWindow::pic1_DblClick()
{
    if (s.StripMode || s.freeText.Visible || !m_attached)
        return;
    // While EditorPending is set, a double click copies the short file name instead of opening the
    // page.
    if (!s.EditorPending.isEmpty()) {
        mnuPLRef_Click();
        modal::MsgBox(QStringLiteral("File name placed to ClipBoard"));
        m_pic.setFocus();
        return;
    }
    const long index = SelectedIndex();
    s.StripSkip = 0;
    if (index < 1 || index > s.StripCount)
        return;
    // Mode 3 sets ScriptPos to the entry's line start, where the GotoPage call below starts.
    StripEntryAction(index, 3);
    Close();
    // Any number below 300000 makes the search start at ScriptPos, however long the script is.
    m_player.GotoPage(1, QString());
    s.tmr.setEnabled(false);
    if (s.Fram2.Visible && m_control.host().resetPrintLayout)
        m_control.host().resetPrintLayout();
    m_pic.setFocus();
}

void StripWindow::vs1_Change()
{
    if (s.EffectBusy || !m_attached)
        return;
    // Redraws the frame over the rows the strip painted after scrolling; skipped while an effect
    // runs.
    drawFrame(false);
    s.cmdAllPict.Tag = QStringLiteral("0");
    m_attached->pic1().setFocus();
}

void StripWindow::cm1Dwn_Click()
{
    // Moves on one window of 113 entries; the up button appears since a window now lies before.
    s.StripFirst += R::kWindow;
    s.cmdAllPict.Tag = QStringLiteral("0");
    m_control.mnuRtit_Click();
    placeButtons();
    m_up->show();
    m_up->raise();
}

void StripWindow::cm1Up_Click()
{
    // Never below 0; the up button hides on the first window.
    s.StripFirst = std::max(0, s.StripFirst - R::kWindow);
    s.cmdAllPict.Tag = QStringLiteral("0");
    m_control.mnuRtit_Click();
    if (s.StripFirst == 0)
        m_up->hide();
}

// Mode 1 copies the entry's path, 2 sets the tooltip, 3 sets ScriptPos; any other mode, or an
// entry without a line, does nothing.
void StripWindow::StripEntryAction(long index, int mode)
{
    const QList<qint64> positions = R::ParsePositions(s.StripPositions);
    const qint64 start = R::EntryLineStart(s.ShowScript, positions, index);
    if (start < 1)
        return;
    if (mode == 3) {
        s.ScriptPos = int(start);
        return;
    }
    const QString line = R::EntryLine(s.ShowScript, positions, index);
    if (mode == 1) {
        render::CopyToClipboard(R::EntryPath(line, s.ShowFolder), QString());
        return;
    }
    if (mode != 2 || !m_attached)
        return;
    QString text = line;
    const qsizetype brace = text.indexOf(u'{');
    if (brace > 2)
        text.truncate(brace);
    text = R::EntryPath(text, s.ShowFolder);
    // Movies, texts and documents show their path alone.
    if (!kKindList.contains(text.right(4), Qt::CaseInsensitive) || text.size() < 4) {
        const QString curLine = s.CurLine, comment = s.PictComment;
        const int commentPos = s.PictCommentPos;
        s.CurLine = text;
        s.PictComment.clear();
        // ReadPictComment reads CurLine, so CurLine is set to the path for the call, and all three
        // fields are put back after.
        m_player.ReadPictComment();
        if (!s.PictComment.isEmpty())
            text += QStringLiteral("  ") + s.PictComment;
        s.CurLine = curLine;
        s.PictComment = comment;
        s.PictCommentPos = commentPos;
    }
    // "::" is removed from the tooltip text.
    m_attached->pic1().setToolTip(text.remove(QStringLiteral("::")));
}

void StripWindow::mnuPLAdd_Click()
{
    // The clipboard is read before and after the Ctrl+X copy; the list grows only when the old
    // text has more than one character and the path differs from it.
    const QString old = sys::ClipboardText();
    pic1_KeyDown(vbKeyX, vbCtrlMask);
    const QString path = sys::ClipboardText();
    if (old.size() > 1 && path != old)
        render::CopyToClipboard(R::AddToList(old, path), QString());
}

void StripWindow::mnuPLCut_Click()
{
    pic1_KeyDown(vbKeyX, vbCtrlMask);
}

void StripWindow::mnuPLRef_Click()
{
    const long index = R::HitIndex(s.MouseUpX, s.MouseUpY, s.StripCellSize);
    if (index < 1 || index > s.StripCount)
        return;
    StripEntryAction(index, 1);
    // The copied path is read back and replaced only when shortening changes it.
    const QString path = sys::ClipboardText();
    const QString shortName = R::ShortFileName(path);
    if (shortName != path)
        render::CopyToClipboard(shortName, QString());
}

void StripWindow::mnuPLclpb_Click()
{
    render::CopyToClipboard(R::ScriptWithNotes(s.ShowScript, s.NotesTail),
                            QStringLiteral("Picture Show script is placed into ClipBoard."));
}

} // namespace viewer
