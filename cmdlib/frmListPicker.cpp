/*
 * Lets the user choose items from a "|"-ended list and put them in order, then answers them as a
 * counted "|" string. Display fills the left list through ListPickerItems, moves every item right
 * when the list asks for it, shows the window and builds the answer with ListPickerAnswer, but
 * only after OK. Both OK and Cancel just hide the window and record in m_accepted which one was
 * pressed. The button handlers move QListWidgetItems between the two lists or within the right
 * list.
 */
#include "cmdlib/frmListPicker.h"

#include "controls/LvButton.h"
#include "platform/modal/Modal.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>

namespace virmont {

QStringList ListPickerItems(QString itemsText, bool *selectAll)
{
    // A leading character 1 is a flag, not part of the first item.
    const bool all = itemsText.startsWith(QChar(1));
    if (all)
        itemsText.remove(0, 1);
    if (selectAll)
        *selectAll = all;
    QStringList items = itemsText.split(QLatin1Char('|'));
    // For "a|b|" split gives "a", "b" and "", and the "" is dropped; for "" the single empty piece
    // is dropped, leaving no items; text without a final "|" loses its last item.
    items.removeLast(); // what follows the last "|" is no item
    return items;
}

QString ListPickerAnswer(const QStringList &chosen)
{
    if (chosen.isEmpty())
        return QString();
    // For the chosen items "x" and "y" the answer is "2|x|y|".
    QString answer = QString::number(chosen.size()) + QStringLiteral("|");
    for (const QString &item : chosen)
        answer += item + QStringLiteral("|");
    return answer;
}

namespace {

// The up and down buttons' pictures: a dark triangle pointing the way the item moves.
QImage arrowPicture(bool up)
{
    // A 16 by 16 picture on a transparent ground.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // Points are in pixels of the 16 by 16 picture: the up triangle has its tip at the top, the
    // down triangle at the bottom.
    const QPolygonF tri = up ? QPolygonF({QPointF(8, 2), QPointF(15, 13), QPointF(1, 13)})
                             : QPolygonF({QPointF(1, 3), QPointF(15, 3), QPointF(8, 14)});
    p.drawPolygon(tri);
    return img;
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Moves the current item of `from` to the end of `to`; the item at its place, or the new last, stays current.
void moveOne(QListWidget *from, QListWidget *to)
{
    // currentRow is -1 when nothing is current, and then nothing moves.
    const int row = from->currentRow();
    if (row < 0)
        return;
    // takeItem removes the item from `from` without deleting it; addItem hands it to `to`.
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
    to->setCurrentItem(item);
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}

} // namespace

frmListPicker::frmListPicker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPicker"));
    setWindowTitle(QStringLiteral("Select list of items"));
    resize(520, 340);
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    lblAll = new QLabel(QStringLiteral("All Items:"), this);
    lblAll->setGeometry(8, 6, 200, 16);
    lstAll = new QListWidget(this);
    named(lstAll, "lstAll")->setGeometry(8, 24, 200, 270);
    lblSelected = new QLabel(QStringLiteral("Selected Items:"), this);
    lblSelected->setGeometry(266, 6, 200, 16);
    lstSelected = new QListWidget(this);
    named(lstSelected, "lstSelected")->setGeometry(266, 24, 200, 270);
    for (QListWidget *l : {lstAll, lstSelected})
        l->setUniformItemSizes(true);
    cmdRightOne = new QPushButton(QStringLiteral(">"), this);
    named(cmdRightOne, "cmdRightOne")->setGeometry(216, 60, 42, 26);
    cmdRightAll = new QPushButton(QStringLiteral(">>"), this);
    named(cmdRightAll, "cmdRightAll")->setGeometry(216, 94, 42, 26);
    cmdLeftOne = new QPushButton(QStringLiteral("<"), this);
    named(cmdLeftOne, "cmdLeftOne")->setGeometry(216, 160, 42, 26);
    cmdLeftAll = new QPushButton(QStringLiteral("<<"), this);
    named(cmdLeftAll, "cmdLeftAll")->setGeometry(216, 194, 42, 26);
    cmdUp = new LvButton(this, ControlBuild::CommandLibrary);
    named(cmdUp, "cmdUp")->setGeometry(474, 100, 38, 32);
    cmdUp->Caption(QString());
    cmdUp->Picture(arrowPicture(true));
    cmdUp->ToolTip(QStringLiteral("Move up"));
    cmdDown = new LvButton(this, ControlBuild::CommandLibrary);
    named(cmdDown, "cmdDown")->setGeometry(474, 140, 38, 32);
    cmdDown->Caption(QString());
    cmdDown->Picture(arrowPicture(false));
    cmdDown->ToolTip(QStringLiteral("Move down"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    named(cmdOk, "cmdOk")->setGeometry(300, 304, 96, 26);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(cmdCancel, "cmdCancel")->setGeometry(410, 304, 96, 26);

    connect(cmdRightOne, &QPushButton::clicked, this, &frmListPicker::cmdRightOne_Click);
    connect(cmdRightAll, &QPushButton::clicked, this, &frmListPicker::cmdRightAll_Click);
    connect(cmdLeftOne, &QPushButton::clicked, this, &frmListPicker::cmdLeftOne_Click);
    connect(cmdLeftAll, &QPushButton::clicked, this, &frmListPicker::cmdLeftAll_Click);
    connect(cmdUp, &LvButton::Click, this, &frmListPicker::cmdUp_Click);
    connect(cmdDown, &LvButton::Click, this, &frmListPicker::cmdDown_Click);
    connect(lstAll, &QListWidget::itemDoubleClicked, this, &frmListPicker::cmdRightOne_Click);
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, &frmListPicker::cmdLeftOne_Click);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_accepted = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_accepted = false;
        hide();
    });
}

void frmListPicker::cmdRightOne_Click()
{
    moveOne(lstAll, lstSelected);
}

void frmListPicker::cmdLeftOne_Click()
{
    moveOne(lstSelected, lstAll);
}

void frmListPicker::cmdRightAll_Click()
{
    QStringList moved = texts(lstAll);
    // Items that read "*" are dropped rather than moved: the left list is cleared, so they leave
    // both lists.
    moved.removeAll(QStringLiteral("*"));
    lstAll->clear();
    lstSelected->addItems(moved);
    if (lstSelected->count() > 0)
        lstSelected->setCurrentRow(0);
}

void frmListPicker::cmdLeftAll_Click()
{
    const QStringList moved = texts(lstSelected);
    lstSelected->clear();
    // The moved items are appended after the items already on the left, and the last of them
    // becomes current.
    lstAll->addItems(moved);
    if (lstAll->count() > 0)
        lstAll->setCurrentRow(lstAll->count() - 1);
}

void frmListPicker::cmdUp_Click()
{
    const int row = lstSelected->currentRow();
    // Row 0 cannot move up, and -1 means no current row.
    if (row < 1)
        return;
    // The item is taken out and put back one row higher; the current row follows it.
    lstSelected->insertItem(row - 1, lstSelected->takeItem(row));
    lstSelected->setCurrentRow(row - 1);
}

void frmListPicker::cmdDown_Click()
{
    const int row = lstSelected->currentRow();
    // The last row cannot move down.
    if (row < 0 || row >= lstSelected->count() - 1)
        return;
    lstSelected->insertItem(row + 1, lstSelected->takeItem(row));
    lstSelected->setCurrentRow(row + 1);
}

QStringList frmListPicker::chosen() const
{
    return texts(lstSelected);
}

QString frmListPicker::Display(QString itemsText)
{
    // Every call resets the answer and both lists, so a reused window shows nothing from an
    // earlier call.
    m_accepted = false;
    lstAll->clear();
    lstSelected->clear();
    lstAll->addItems(ListPickerItems(itemsText, &m_selectAll));
    if (lstAll->count() > 0)
        lstAll->setCurrentRow(0);
    // Every item starts chosen: done as the window opens, so any user of the seam sees the same window.
    if (m_selectAll)
        cmdRightAll_Click();
    modal::ShowModal(this);
    // Only the OK button sets m_accepted, so Cancel or a close of the window answers "".
    if (!m_accepted)
        return QString();
    return ListPickerAnswer(chosen());
}

} // namespace virmont
