/*
 * Takes an items text apart into a mode, items and a width, sizes the "Select Item" window in
 * twips from them, and shows it modally to return the picked item. ParseMenuItems and MenuLayout
 * are free functions, so Display only chains them: parse, fill the plain list and, in rich modes,
 * ucLst, apply the geometry, then show the window. OK and Cancel set m_accepted and hide the
 * window, and Display reads the result after ShowModal returns.
 */
#include "cmdlib/frmMenu.h"

#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

using namespace vb;

namespace virmont {

// The width part is whatever follows the last character 2, minus one trailing "|". It counts only
// if it is 1 to 3 characters long, in which case the text is cut there and ended with "|". For
// example, "A|BB", character 2, "40" gives width 40 and the items A and BB. A longer tail stays in
// the text.
bool ParseMenuItems(const QString &itemsText, MenuItems &out, QString &error)
{
    out = MenuItems();
    QString text = itemsText;
    int width = 0;
    const int two = InStrRev(text, Chr(2));
    if (two > 0) {
        QString tail = Mid(text, two + 1);
        if (Right(tail, 1) == QLatin1String("|"))
            tail.chop(1);
        if (!tail.isEmpty() && tail.size() <= 3) {
            bool ok = false;
            width = tail.toInt(&ok);
            if (!ok) {
                error = QStringLiteral("Type mismatch: the width \"") + tail + QStringLiteral("\" is no number.");
                return false;
            }
            text = Left(text, two - 1) + QStringLiteral("|");
        }
    }
    if (!text.isEmpty()) {
        const QChar first = text.at(0);
        // A leading character 3 gives mode 1, character 0 gives mode 3 and character 1 gives mode
        // 2; the mark itself is removed.
        if (first == QChar(0) || first == QChar(3)) {
            out.mode = first == QChar(3) ? 1 : 3;
            text.remove(0, 1);
        } else if (first == QChar(1)) {
            out.mode = 2;
            text.remove(0, 1);
        }
    }
    // Items end at "|"; what follows the last one is no item.
    qsizetype from = 0;
    // longest ends up as the length of the longest item in characters. A text without "|" gives no
    // items.
    for (qsizetype bar = text.indexOf(QLatin1Char('|')); bar >= 0; bar = text.indexOf(QLatin1Char('|'), from)) {
        out.items << text.mid(from, bar - from);
        out.longest = std::max(out.longest, int(bar - from));
        from = bar + 1;
    }
    // A width of 5 or less counts as none.
    out.width = width > 5 ? width : 0;
    return true;
}

// Starts from the default geometry and grows it. Tree mode adds 3000 twips each way and moves the
// buttons. More than 7 items add 2000 twips of height. A longest item over 30 characters (or the
// given width, which takes its place) adds letterTwips times (longest + 8), capped at 9000; each
// button moves by half of that. For example, 40 characters at 100 twips add 4800.
MenuGeometry MenuLayout(const MenuItems &m, int letterTwips)
{
    MenuGeometry g;
    if (m.mode == 2) {
        g.formWidth += 3000;
        g.formHeight += 3000;
        g.list.height = 4700;
        g.list.width += 3000;
        for (TwipRect *b : {&g.ok, &g.cancel}) {
            b->left += 1500;
            b->top += 3000;
        }
    }
    if (m.items.size() > 7) {
        g.formHeight += 2000;
        g.list.height += 2000;
        g.ok.top += 2000;
        g.cancel.top += 2000;
    }
    const int longest = m.width > 0 ? m.width : m.longest;
    if (longest > 30) {
        // The product is taken in 64 bits, so a large letter width cannot overflow before the 9000
        // cap applies.
        const int add = int(std::min<qint64>(qint64(letterTwips) * (longest + 8), 9000));
        g.formWidth += add;
        g.list.width += add;
        g.ok.left += add / 2;
        g.cancel.left += add / 2;
    }
    // Mode 1 gives the list the whole window height less 580 and puts both buttons at top -10000.
    if (m.mode == 1) {
        g.list.height = g.formHeight - 580;
        g.ok.top = -10000;
        g.cancel.top = -10000;
    }
    return g;
}

// ucLst starts hidden and takes the plain list's place only in rich modes; apply gives both lists
// the same rectangle.
frmMenu::frmMenu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Select Item"));
    lstMenu = new QListWidget(this);
    lstMenu->setObjectName(QStringLiteral("lstMenu"));
    lstMenu->setUniformItemSizes(true); // long lists lay out in constant time per item
    ucLst = new ucListBox(this, ControlBuild::CommandLibrary);
    ucLst->setObjectName(QStringLiteral("ucLst"));
    ucLst->hide();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    connect(cmdOk, &QPushButton::clicked, this, &frmMenu::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenu::cmdCancel_Click);
    // OK is enabled by a row change only once m_ready is set. That way, selecting row 0 while
    // Display fills the list leaves OK disabled.
    connect(lstMenu, &QListWidget::currentRowChanged, this, [this] {
        if (m_ready)
            cmdOk->setEnabled(lstMenu->currentRow() >= 0);
    });
    connect(lstMenu, &QListWidget::itemClicked, this, [this] { cmdOk->setEnabled(lstMenu->currentRow() >= 0); });
    connect(lstMenu, &QListWidget::itemDoubleClicked, this, &frmMenu::cmdOk_Click);
    connect(lstMenu, &QListWidget::itemActivated, this, &frmMenu::cmdOk_Click);
    connect(ucLst, &ucListBox::DblClick, this, &frmMenu::cmdOk_Click);
    // The rich list stands in for the plain one: a click in it enables OK as a click in the plain list does.
    connect(ucLst, &ucListBox::Click, this, [this] { cmdOk->setEnabled(m_mode != 0); });
    apply(MenuGeometry());
}

void frmMenu::apply(const MenuGeometry &g)
{
    using forms::TwipsToPixels;
    auto place = [](QWidget *w, const TwipRect &r) {
        w->setGeometry(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
    };
    resize(TwipsToPixels(g.formWidth), TwipsToPixels(g.formHeight));
    place(lstMenu, g.list);
    place(ucLst, g.list);
    place(cmdOk, g.ok);
    place(cmdCancel, g.cancel);
}

// In plain mode, OK needs a current row whose text is not empty; rich modes accept at once.
void frmMenu::cmdOk_Click()
{
    if (m_mode == 0) {
        const int row = lstMenu->currentRow();
        if (row < 0 || lstMenu->item(row)->text().isEmpty())
            return;
    }
    m_accepted = true;
    hide();
}

void frmMenu::cmdCancel_Click()
{
    m_accepted = false;
    hide();
}

// Returns empty on Cancel and also when the width part is bad. Plain mode returns the 1-based row
// and its text, for example "2|Beta" for the second item.
QString frmMenu::Display(QString itemsText)
{
    m_accepted = false;
    m_ready = false;
    MenuItems m;
    QString error;
    if (!ParseMenuItems(itemsText, m, error)) {
        modal::MsgBox(error);
        return QString();
    }
    m_mode = m.mode;
    if (m.mode != 0) {
        ucLst->Clear();
        if (m.mode == 2)
            ucLst->sGrid(QStringLiteral("TREE"));
    }
    lstMenu->clear();
    lstMenu->addItems(m.items);
    if (m.mode != 0)
        for (const QString &item : std::as_const(m.items))
            ucLst->AddItem(item);
    cmdOk->setEnabled(false);
    if (lstMenu->count() > 0)
        lstMenu->setCurrentRow(0);
    // The letter width is that of "a" in the dialog's font, converted to twips.
    apply(MenuLayout(m, int(forms::PixelsToTwips(QFontMetrics(font()).horizontalAdvance(QLatin1Char('a'))))));
    if (m.mode != 0) {
        lstMenu->hide();
        ucLst->show();
    }
    m_ready = true;
    modal::ShowModal(this);
    if (!m_accepted)
        return QString();
    if (m.mode != 0)
        return ucLst->getValue();
    const int row = lstMenu->currentRow();
    return QString::number(row + 1) + QStringLiteral("|") + lstMenu->item(row)->text();
}

} // namespace virmont
