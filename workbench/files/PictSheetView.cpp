#include "workbench/files/PictSheetView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace pictsheet {

namespace {
QRect pixels(const Box &b)
{
    constexpr int t = PictSheetView::kTwipsPerPixel;
    return QRect(QPoint(b.left / t, b.top / t), QPoint(b.right / t, b.bottom / t));
}
} // namespace

PictSheetView::PictSheetView(PictHost h, std::function<void()> print, std::function<void()> openWith, QWidget *parent)
    : QWidget(parent), host(std::move(h))
{
    setObjectName(QStringLiteral("Pict"));
    setFocusPolicy(Qt::StrongFocus);
    host.outline = [this](const Box &b, QRgb c) {
        QPainter p(&sheet);
        p.setPen(QColor(c));
        p.setBrush(Qt::NoBrush);
        const QRect r = pixels(b);
        p.drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1))); // a pen rectangle covers one pixel more
        update();
    };
    host.fill = [this](const Box &b, QRgb c) {
        QPainter p(&sheet);
        p.fillRect(pixels(b), QColor(c));
        update();
    };
    acts = std::make_unique<PictActions>(host);
    sheet = QImage(QSize(1, 1), QImage::Format_RGB32);
    sheet.fill(acts->lPictBack);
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
        if (!cart || cart->size() < 2) {
            host.message(QStringLiteral("Cart is empty."));
            return;
        }
        host.copyToClipboard(CartPaths(*cart), QString());
        cart->clear();
        host.message(QStringLiteral("Cart saved into ClipBoard and cleared."));
    });
}

void PictSheetView::SetSheet(const QImage &drawn, const QString &thumbList)
{
    sheet = drawn.convertToFormat(QImage::Format_RGB32);
    acts->sThumbList = thumbList;
    resize(sheet.size());
    update();
}

void PictSheetView::RunAction(int code)
{
    acts->iPictAct = code;
    acts->Pict_DblClick();
}

void PictSheetView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(acts->lPictBack));
    p.drawImage(0, 0, sheet);
}

void PictSheetView::mouseReleaseEvent(QMouseEvent *e)
{
    const QPointF at = e->position() * kTwipsPerPixel;
    acts->lMouseX = qRound(at.x());
    acts->lMouseY = qRound(at.y());
    RunAction(kSelect);
    if (e->button() == Qt::RightButton)
        mnuPopUp->popup(mapToGlobal(e->position().toPoint()));
}

void PictSheetView::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPointF at = e->position() * kTwipsPerPixel;
    acts->lMouseX = qRound(at.x());
    acts->lMouseY = qRound(at.y());
    RunAction(kOpenInViewer);
}

void PictSheetView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        hide();
        emit closed();
        break;
    case Qt::Key_X:
    case Qt::Key_C:
        RunAction(kCartBlue);
        break;
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace pictsheet
