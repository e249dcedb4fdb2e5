/*
 * Builds combo boxes from a page's "Combo" lines and provides the widget that shows them.
 * BuildComboBox claims the name, chooses between a plain combo and an element of the "arCmb"
 * array, and hands the control to ListTail to finish it. PageCombo fills itself from the built
 * control and answers the script's reads through its port. It tracks whether the user typed text
 * of their own. Locking blocks the popup, the wheel and the keys that choose an item, but keeps
 * the look.
 */
#include "wizard/pages/PageCombos.h"

#include "wizard/pages/PageFormat.h"
#include "wizard/pages/PageLists.h"

#include <QKeyEvent>
#include <algorithm>
#include <iterator>
#include <QLineEdit>

namespace orvane::pages {

void BuildComboBox(PageLine &l)
{
    l.claimName(l.keys.name);
    const QString type = l.key("TYPE=").toUpper();
    const bool events = FlagOn(l.key("WITHEVENTS="));
    PageControl c;
    c.typeCode = QStringLiteral("COMB");
    c.height = kComboHeight;
    c.visible = false;
    if (events || type == QLatin1String("N")) {
        // An array element: what an earlier use left on it is reset.
        c.array = QStringLiteral("arCmb");
        // Take gets the running number the run keeps for "arCmb", so numbers go on from the run's
        // earlier pages; a negative element abandons the line.
        c.element = l.page.arrays.Take(c.array, l.run.arrays[c.array]);
        if (c.element < 0)
            throw LineAbandoned{};
        c.backColor = 0xFFFFFF;
        c.foreColor = 0;
        c.bold = false;
        c.tag = QLatin1Char('(') + l.keys.name;
        c.numbered = type == QLatin1String("N");
        // The registered name carries the element: name "Size" with element 3 becomes "(Size&3)",
        // while the tag stays "(Size".
        c.name = c.tag + QLatin1Char('&') + QString::number(c.element) + QLatin1Char(')');
    } else {
        // A plain combo has no tag, so a choice raises no page event.
        c.name = l.keys.name;
    }
    ListTail(l, l.add(c));
}

PageCombo::PageCombo(const PageControl &control, QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Items pair with itemData by position; an item past the end of itemData gets an empty
    // QVariant.
    for (qsizetype i = 0; i < control.items.size(); ++i)
        addItem(control.items.at(i), i < control.itemData.size() ? QVariant(control.itemData.at(i)) : QVariant());
    if (!control.items.isEmpty())
        setCurrentIndex(control.listIndex);
    else
        setEditText(control.text); // adding no item leaves the default text in the edit field
    setLocked(control.locked);
    // m_typed is set by user edits only and cleared by any index change or activation, so
    // ListIndex reports -1 only while the user's own text stands.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { m_typed = false; });
    connect(this, &QComboBox::activated, this, [this] { m_typed = false; });
    if (control.numbered)
        setToolTip(QStringLiteral(" "));
}

bool PageCombo::ListIndex(int &index) const
{
    if (!m_port.ListIndex(index))
        return false;
    // Picking item 2 and then typing "abc" makes the port report 2 and this report -1.
    if (m_typed)
        index = -1;
    return true;
}

bool PageCombo::SetListIndex(int index)
{
    if (!m_port.SetListIndex(index))
        return false;
    // Once the script sets an index, earlier typing no longer counts.
    m_typed = false;
    return true;
}

void PageCombo::setLocked(bool locked)
{
    m_locked = locked;
    // A read-only edit stops typing, and showPopup stops choosing from the list.
    lineEdit()->setReadOnly(locked);
}

void PageCombo::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void PageCombo::keyPressEvent(QKeyEvent *event)
{
    // Locked: keys that would choose another item do nothing; Tab, Return and Escape still reach the page.
    static const int choosing[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                   Qt::Key_Home, Qt::Key_End, Qt::Key_F4, Qt::Key_Space};
    if (m_locked && std::find(std::begin(choosing), std::end(choosing), event->key()) != std::end(choosing)) {
        // Accepting the key keeps QComboBox from stepping to another item.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PageCombo::wheelEvent(QWheelEvent *event)
{
    if (m_locked) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace orvane::pages
