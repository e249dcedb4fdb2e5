/*
 * A Qt widget that shows the picture sheet. It draws thumbnails from the list at their twip
 * positions, converted to pixels and shifted by the scroll offset, overlays the marks that
 * PictActions draws through the host, and turns mouse clicks, keys and menu items into action
 * codes. The constructor points the host's outline, fill and showInfo at this widget before
 * PictActions copies the host. SetSheet starts a new list and resets the scroll position and
 * marks; ExtendSheet swaps in a longer list and keeps them. Decoded images are cached by path, but
 * only for thumbnails in view.
 */
#include "workbench/files/PictSheetView.h"

#include "workbench/files/SheetMap.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace pictsheet {

namespace {
constexpr int kTipReach = 300; // twips the pointer may move before the tool tip goes
// Twips added below the lowest thumbnail bottom to give the sheet's height.
constexpr int kSheetMargin = 150;
} // namespace

PictSheetView::PictSheetView(PictHost h, std::function<void()> print, std::function<void()> openWith, QWidget *parent)
    : QWidget(parent), host(std::move(h))
{
    setObjectName(QStringLiteral("Pict"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    host.outline = [this](const Box &b, QRgb c) { addMark({b, c, false}); };
    host.fill = [this](const Box &b, QRgb c) { addMark({b, c, true}); };
    auto info = host.showInfo;
    // The original showInfo is captured by value, so the info line still gets the text after the
    // tool tip is set.
    host.showInfo = [this, info](const QString &text) {
        setToolTip(text);
        if (info)
            info(text);
    };
    acts = std::make_unique<PictActions>(host);
    buildMenu(std::move(print), std::move(openWith));
}

void PictSheetView::buildMenu(std::function<void()> print, std::function<void()> openWith)
{
    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    auto item = [this](QMenu *m, const QString &text, const char *name, std::function<void()> run) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run] { run(); });
    };
    // A menu action runs on lMouseX/lMouseY from the last release. Because every release selects
    // first, a right-click menu acts on the thumbnail that was clicked.
    auto code = [this](int c) { return [this, c] { RunAction(c); }; };
    item(mnuPopUp, QStringLiteral("Print Picture"), "mnuPrint", print);
    item(mnuPopUp, QStringLiteral("Rename Picture"), "mnuPicRN", code(kRename));
    item(mnuPopUp, QStringLiteral("Delete Picture"), "mnuDel", code(kDelete));
    item(mnuPopUp, QStringLiteral("Open with..."), "mnuOpen", openWith);
    item(mnuPopUp, QStringLiteral("Get picture proportions"), "mnuProp", code(kCopyProportion));
    item(mnuPopUp, QStringLiteral("Add file into cart"), "mnuCart", code(kCartCorner));
    item(mnuPopUp, QStringLiteral("Get Reference string"), "mnuRef", code(kCopyReference));
    item(mnuPopUp, QStringLiteral("Edit comments"), "mnuComment", code(kEditComment));
    QMenu *clip = mnuPopUp->addMenu(QStringLiteral("ClipBoard funtions"));
    clip->setObjectName(QStringLiteral("mnuu0"));
    item(clip, QStringLiteral("Get FileName"), "mnuFName", code(kCopyName));
    item(clip, QStringLiteral("Save all FileNames into ClipBoard"), "mnuSaveClp", [this] {
        const QString names = AllNames(acts->sThumbList);
        if (!names.isEmpty())
            host.copyToClipboard(names, QStringLiteral("FileNames placed into ClipBoard"));
    });
    item(clip, QStringLiteral("Save current Picture into ClipBoard..."), "mnuSvCurPic", code(kClipboardFunctions));
    item(clip, QStringLiteral("Put Cart into ClipBoard"), "mnuCrtClp", [this] {
        QString *cart = acts->fileCart;
        // A cart shorter than two characters counts as empty.
        if (!cart || cart->size() < 2) {
            host.message(QStringLiteral("Cart is empty."));
            return;
        }
        host.copyToClipboard(CartPaths(*cart), QString());
        // The cart is shared by every pane, so clearing it here empties it everywhere.
        cart->clear();
        host.message(QStringLiteral("Cart saved into ClipBoard and cleared."));
    });
}

QImage PictSheetView::canvas()
{
    // Grabs the widget as it is currently rendered, in RGB32 format.
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void PictSheetView::SetSheet(const QString &thumbList)
{
    acts->sThumbList = thumbList;
    thumbs = Thumbs(thumbList);
    marks.clear();
    images.clear();
    int bottom = 0;
    for (const Thumb &t : std::as_const(thumbs))
        bottom = std::max<qint64>(bottom, std::min<qint64>(qint64(t.top) + t.height, 2000000000));
    // A new sheet starts scrolled to its top, with no marks and no cached images.
    scroll.sheetTop = scroll.mastTop;
    scroll.sheetHeight = bottom + kSheetMargin;
    scroll.barValue = 0;
    scroll.barTag = QStringLiteral("0");
    setToolTip(QString());
    update();
    emit scrolled();
}

void PictSheetView::ExtendSheet(const QString &thumbList)
{
    // Unlike SetSheet, this keeps the marks, the cached images and the scroll position.
    acts->sThumbList = thumbList;
    thumbs = Thumbs(thumbList);
    int bottom = 0;
    for (const Thumb &t : std::as_const(thumbs))
        bottom = std::max<qint64>(bottom, std::min<qint64>(qint64(t.top) + t.height, 2000000000));
    scroll.sheetHeight = bottom + kSheetMargin;
    update();
    emit scrolled();
}

void PictSheetView::SetLimits(int mastTop, int detTop)
{
    // sheetTop moves together with mastTop, so the scroll offset is kept.
    scroll.sheetTop += mastTop - scroll.mastTop;
    scroll.mastTop = mastTop;
    scroll.detTop = detTop;
}

void PictSheetView::RunAction(int code)
{
    acts->iPictAct = code;
    acts->Pict_DblClick();
}

int PictSheetView::offsetTwips() const
{
    // The offset is 0 at the top and grows negative as the sheet scrolls down.
    return scroll.sheetTop - scroll.mastTop;
}

QRect PictSheetView::pixels(const Box &b) const
{
    constexpr int t = kTwipsPerPixel;
    const int dy = offsetTwips();
    // Integer division by kTwipsPerPixel truncates. The vertical edges add the scroll offset in
    // qint64 before dividing.
    return QRect(QPoint(b.left / t, (qint64(b.top) + dy) / t), QPoint(b.right / t, (qint64(b.bottom) + dy) / t));
}

void PictSheetView::addMark(const Mark &m)
{
    // An outline in the background colour undoes the outlines of the same box drawn before, and paints over
    // whatever else lies under it; where nothing else was drawn it is dropped, so clicking around keeps the list
    // short.
    if (!m.filled && m.colour == acts->lPictBack) {
        // Earlier outlines of the same box are dropped, which undoes a frame being erased.
        marks.removeIf([&m](const Mark &k) { return !k.filled && k.box == m.box; });
        const auto overlaps = [&m](const Box &b) {
            return b.left <= m.box.right && m.box.left <= b.right && b.top <= m.box.bottom && m.box.top <= b.bottom;
        };
        // A background-coloured outline is kept only if it overlaps another mark or a thumbnail,
        // since otherwise it would paint over nothing.
        const bool under = std::any_of(marks.cbegin(), marks.cend(), [&](const Mark &k) { return overlaps(k.box); })
                           || std::any_of(thumbs.cbegin(), thumbs.cend(), [&](const Thumb &t) {
                                  return overlaps({t.left, t.top, t.left + t.width, t.top + t.height});
                              });
        if (!under) {
            update();
            return;
        }
    }
    marks << m;
    update();
}

QSize PictSheetView::ThumbSize(const Thumb &t)
{
    // Each side is at least one pixel, so a tiny thumbnail still gets an image.
    return QSize(std::max(1, t.width / kTwipsPerPixel), std::max(1, t.height / kTwipsPerPixel));
}

bool PictSheetView::InView(const Thumb &t) const
{
    return pixels({t.left, t.top, t.left + t.width, t.top + t.height}).intersects(rect());
}

bool PictSheetView::TakeThumb(const Thumb &t, const QImage &decoded)
{
    // Only images for thumbnails that are on screen are taken.
    if (decoded.isNull() || !InView(t))
        return false;
    const QSize size = ThumbSize(t);
    // The image is scaled without keeping its aspect ratio, so it fills its slot exactly.
    images.insert(t.path, decoded.size() == size
                              ? decoded
                              : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}

const QImage &PictSheetView::thumbImage(const Thumb &t)
{
    const QSize size = ThumbSize(t);
    auto it = images.find(t.path);
    // A cached null image is reused, so an unreadable picture isn't decoded again on every paint
    // while it stays in view.
    if (it != images.end() && (it->isNull() || it->size() == size))
        return *it;
    // A vanished or unreadable picture leaves its place empty.
    return *images.insert(t.path, sheetmap::Decode(t.path, size, moviePicture));
}

void PictSheetView::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(acts->lPictBack));
    const QRect visible = e->rect();
    // Only the thumbnails in view are kept drawn; the others are read again when they come back.
    QHash<QString, QImage> inView;
    for (const Thumb &t : std::as_const(thumbs)) {
        const QRect r = pixels({t.left, t.top, t.left + t.width, t.top + t.height});
        // Images are decoded for every thumbnail within the widget, but only those in the exposed
        // area are drawn.
        if (!r.intersects(rect()))
            continue;
        const QImage &image = thumbImage(t);
        inView.insert(t.path, image);
        if (!image.isNull() && r.intersects(visible))
            p.drawImage(r.topLeft(), image);
    }
    // The swap drops cached images of thumbnails that have left the view.
    images.swap(inView);
    for (const Mark &m : std::as_const(marks)) {
        const QRect r = pixels(m.box);
        // The exposed area is widened by one pixel because an outline's edge can lie just outside
        // it.
        if (!r.intersects(visible.adjusted(-1, -1, 1, 1)))
            continue;
        if (m.filled) {
            p.fillRect(r, QColor(m.colour));
        } else {
            p.setPen(QColor(m.colour));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1))); // a pen rectangle covers one pixel more
        }
    }
}

void PictSheetView::takeMouse(const QPointF &at)
{
    acts->lMouseX = qRound(at.x() * kTwipsPerPixel);
    // The y value is in sheet twips. Subtracting the offset, which is negative after scrolling
    // down, adds back the distance scrolled.
    acts->lMouseY = qRound(at.y() * kTwipsPerPixel) - offsetTwips();
}

void PictSheetView::mouseReleaseEvent(QMouseEvent *e)
{
    // Click is emitted before the selection changes.
    emit Click();
    takeMouse(e->position());
    // Every release selects the thumbnail under the pointer, and a right release then also opens
    // the menu.
    RunAction(kSelect);
    if (e->button() == Qt::RightButton)
        mnuPopUp->popup(mapToGlobal(e->position().toPoint()));
}

void PictSheetView::mouseDoubleClickEvent(QMouseEvent *e)
{
    takeMouse(e->position());
    RunAction(kOpenInViewer);
}

void PictSheetView::mouseMoveEvent(QMouseEvent *e)
{
    // The tool tip clears once the pointer moves more than kTipReach twips from the last release
    // on either axis.
    if (toolTip().isEmpty())
        return;
    const int x = qRound(e->position().x() * kTwipsPerPixel);
    const int y = qRound(e->position().y() * kTwipsPerPixel) - offsetTwips();
    if (std::abs(x - acts->lMouseX) > kTipReach || std::abs(y - acts->lMouseY) > kTipReach)
        setToolTip(QString());
}

void PictSheetView::Pict_KeyDown(int keyCode, bool fromBar)
{
    if (busy)
        *busy = true;
    if (keyCode == int(ScrollKey::Up) || keyCode == int(ScrollKey::Down)) {
        const int before = scroll.sheetTop;
        Scroll(scroll, ScrollKey(keyCode), fromBar);
        // The sheet repaints only if it moved, but scrolled is emitted in every case so the bar
        // can follow.
        if (scroll.sheetTop != before)
            update();
        emit scrolled();
    } else if (keyCode == 'X' || keyCode == 'C') {
        RunAction(kCartBlue);
    }
    if (busy)
        *busy = false;
}

void PictSheetView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape hides the sheet and reports the close through the closed signal.
        hide();
        emit closed();
        break;
    case Qt::Key_Up: Pict_KeyDown(int(ScrollKey::Up), false); break;
    case Qt::Key_Down: Pict_KeyDown(int(ScrollKey::Down), false); break;
    case Qt::Key_X:
    case Qt::Key_C: Pict_KeyDown(e->key(), false); break;
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace pictsheet
