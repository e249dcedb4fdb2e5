/*
 * Reads the values of a page's controls into an entry text, keeps the entry texts of several pages
 * in one store, and reads them back into controls or by name. Controls are reached through
 * PageControlPort, whose base methods all report failure; WidgetPort answers for Qt line, text,
 * combo, list, check and radio widgets, and PortOf hands out a widget's own port or one cached per
 * widget. SavePageValues produces entries TYPE.NAME=value, each ended by character 6, and
 * StorePageValues appends them after a "<(page|" marker. PageValues, RestorePageValues,
 * CutPageValues and LookupPageValue find a page's record by that marker.
 */
#include "wizard/pages/PageValues.h"

#include "platform/text/ScriptValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace orvane::pages {

namespace {
// Character 6 ends an entry, 11 separates a list value from its index, and 10 separates an mList
// index from its item.
const QChar kC6(6), kC10(10), kC11(11);
// Starts each page record in the store; CheckPageValue cuts it out of values it reads.
const QString kMarker = QStringLiteral("<(");
const QString kCrLf = QStringLiteral("\r\n");

QString PageMarker(int page)
{
    // Page 3 gives "<(3|".
    return kMarker + QString::number(page) + QLatin1Char('|');
}

// "(NAME&index)" to the plain name and the element index; false when it is not of that form.
bool SplitElement(const QString &name, QString &plain, int &index)
{
    // The first and last characters are dropped without being checked: "(ACHK&2)" gives ACHK and
    // 2. No '&', a part after it that is not whole, or a value outside int gives false.
    const QString inner = name.mid(1, name.size() - 2);
    const qsizetype amp = inner.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return false;
    // plain may be the very string passed as name; inner was taken before, so overwriting it loses
    // nothing.
    plain = inner.left(amp);
    qint64 whole = 0;
    if (!script::ToWhole(inner.mid(amp + 1), whole) || whole < INT_MIN || whole > INT_MAX)
        return false;
    index = int(whole);
    return true;
}

// The text of a box that has a multi-line editor element: trailing blanks gone, and a text of several lines
// ends with CR LF.
QString EditorText(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    const qsizetype br = text.indexOf(kCrLf);
    // For example, "a\r\nb" gains a closing CR LF, while "a\r\n" and a one-line text stay as they
    // are.
    if (br >= 0 && br + 2 < text.size() && !text.endsWith(kCrLf))
        text += kCrLf;
    return text;
}

bool IsCheckKind(const QString &type)
{
    return type == QLatin1String("CHEC") || type == QLatin1String("RADI") || type == QLatin1String("OPTI");
}
} // namespace

// ---- ports

PageControlPort::~PageControlPort() = default;
// Each base method reports that the control does not support it, so a port answers only for what
// it overrides.
bool PageControlPort::Text(QString &) const { return false; }
bool PageControlPort::SetText(const QString &) { return false; }
bool PageControlPort::Value(QString &) const { return false; }
bool PageControlPort::SetValue(int) { return false; }
bool PageControlPort::ListIndex(int &) const { return false; }
bool PageControlPort::SetListIndex(int) { return false; }
bool PageControlPort::ItemData(int, qint64 &) const { return false; }
QString PageControlPort::ToolTipText() const { return {}; }
bool PageControlPort::GetValue(QString &) const { return false; }
bool PageControlPort::List(int, QString &) const { return false; }

PageControls::~PageControls() = default;

// A plain text editor's newlines become CR LF, and a list with no current item gives an empty text
// but still succeeds; other widget kinds fail.
bool WidgetPort::Text(QString &text) const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_widget))
        text = e->text();
    else if (auto *e = qobject_cast<QPlainTextEdit *>(m_widget))
        text = e->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    else if (auto *c = qobject_cast<QComboBox *>(m_widget))
        text = c->currentText();
    else if (auto *l = qobject_cast<QListWidget *>(m_widget))
        text = l->currentItem() ? l->currentItem()->text() : QString();
    else
        return false;
    return true;
}

// CR LF turns back into newlines; an editable combo takes the text as its edit text and a fixed
// one selects the item with that text. List widgets and other kinds fail.
bool WidgetPort::SetText(const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(m_widget))
        e->setText(text);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(m_widget))
        e->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    else if (auto *c = qobject_cast<QComboBox *>(m_widget))
        c->isEditable() ? c->setEditText(text) : c->setCurrentText(text);
    else
        return false;
    return true;
}

// A partly checked box reads 2; option buttons read True or False.
bool WidgetPort::Value(QString &value) const
{
    if (auto *c = qobject_cast<QCheckBox *>(m_widget))
        value = QString::number(c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0);
    else if (auto *r = qobject_cast<QRadioButton *>(m_widget))
        value = r->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    else
        return false;
    return true;
}

bool WidgetPort::SetValue(int value)
{
    if (auto *c = qobject_cast<QCheckBox *>(m_widget)) {
        // 2 gives partly checked and any other non-zero value gives checked.
        c->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
    } else if (auto *r = qobject_cast<QRadioButton *>(m_widget)) {
        // An exclusive button in a group cannot be cleared while it is the checked one.
        QButtonGroup *group = r->group();
        const bool exclusive = r->autoExclusive();
        const bool groupExclusive = group && group->exclusive();
        // Exclusivity is turned off so the button can be cleared, and when the button is set the
        // others in its group are cleared by hand; both flags are restored afterwards.
        r->setAutoExclusive(false);
        if (group)
            group->setExclusive(false);
        if (value != 0 && group) {
            for (QAbstractButton *other : group->buttons())
                if (other != r)
                    other->setChecked(false);
        }
        r->setChecked(value != 0);
        if (group)
            group->setExclusive(groupExclusive);
        r->setAutoExclusive(exclusive);
    } else {
        return false;
    }
    return true;
}

bool WidgetPort::ListIndex(int &index) const
{
    if (auto *c = qobject_cast<QComboBox *>(m_widget))
        index = c->currentIndex();
    else if (auto *l = qobject_cast<QListWidget *>(m_widget))
        index = l->currentRow();
    else
        return false;
    return true;
}

bool WidgetPort::SetListIndex(int index)
{
    if (auto *c = qobject_cast<QComboBox *>(m_widget)) {
        // -1 is accepted and clears the choice; any index from count on fails without a change.
        if (index < -1 || index >= c->count())
            return false;
        c->setCurrentIndex(index);
    } else if (auto *l = qobject_cast<QListWidget *>(m_widget)) {
        if (index < -1 || index >= l->count())
            return false;
        l->setCurrentRow(index);
    } else {
        return false;
    }
    return true;
}

bool WidgetPort::ItemData(int index, qint64 &data) const
{
    auto *c = qobject_cast<QComboBox *>(m_widget);
    if (!c || index < 0 || index >= c->count())
        return false;
    // Data that is not a number reads as 0.
    data = c->itemData(index).toLongLong();
    return true;
}

QString WidgetPort::ToolTipText() const
{
    return m_widget ? m_widget->toolTip() : QString();
}

PageControlPort *PortOf(QWidget *widget, QHash<QWidget *, std::shared_ptr<PageControlPort>> &cache)
{
    if (!widget)
        return nullptr;
    // A widget that is itself a PageControlPort answers for itself.
    if (auto *own = dynamic_cast<PageControlPort *>(widget))
        return own;
    // Other widgets get one WidgetPort each, made on first use and kept in the cache; the returned
    // pointer stays valid while its cache entry does.
    std::shared_ptr<PageControlPort> &port = cache[widget];
    if (!port)
        port = std::make_shared<WidgetPort>(widget);
    return port.get();
}

// ---- recording

QString CheckPageValue(const QString &value, const PageValueWarning &warn)
{
    // For example, "ab<(cd" is reported through warn when one is given, and comes back as "ab".
    const qsizetype cut = value.indexOf(kMarker);
    if (cut < 0)
        return value;
    if (warn)
        warn(value + QStringLiteral(" contains wrong symbols '<(' "));
    return value.left(cut);
}

// For example, ("TEXT", "Author", "Ann") gives TEXT.Author=Ann followed by character 6.
QString EncodePageValue(const QString &typeCode, const QString &name, const QString &value)
{
    // Character 6 ends an entry: one typed into a control would start a forged entry of another name.
    return typeCode + QLatin1Char('.') + name + QLatin1Char('=') + QString(value).remove(kC6) + kC6;
}

std::optional<QString> SavePageValues(const QString &list, PageControls &window, const QString &boxArrayMap,
                                      const PageValueWarning &warn)
{
    // A list under three characters saves nothing but still succeeds; nullopt below means a
    // control could not be read, and then no entries come back at all.
    if (list.size() < 3)
        return QString();
    QString entries;
    qsizetype from = 0;
    for (;;) {
        const qsizetype bar = list.indexOf(QLatin1Char('|'), from);
        // Entries end with '|'. The walk stops at the first entry shorter than five characters or
        // without a closing bar, such as "TEXT|".
        if (bar < 0 || bar - from + 1 < 6)
            break;
        const QString entry = list.mid(from, bar - from);
        from = bar + 1;
        // The type is the first four characters, and the character after them is skipped, so
        // "TEXT.Author" names Author.
        const QString type = entry.left(4);
        QString name = entry.mid(5);
        QString value;
        if (IsCheckKind(type)) {
            PageControlPort *port = nullptr;
            // A name in parentheses is an element of a control array: achk for check boxes, arbtn
            // for the option kinds.
            if (name.startsWith(QLatin1Char('('))) {
                int index = 0;
                if (!SplitElement(name, name, index))
                    return std::nullopt;
                port = window.Element(type == QLatin1String("CHEC") ? QStringLiteral("achk") : QStringLiteral("arbtn"), index);
            } else {
                port = window.Control(name);
            }
            if (!port || !port->Value(value))
                return std::nullopt;
        } else if (type == QLatin1String("COMB")) {
            // An unreadable part of a combo's entry stays empty.
            PageControlPort *port = nullptr;
            QString text, listIndex;
            int index = -1;
            if (name.startsWith(QLatin1Char('('))) {
                int element = 0;
                QString plain;
                const bool split = SplitElement(name, plain, element);
                // When the split fails, the name keeps its part before '&' and the port stays
                // null, so the entry still saves, with an empty text and an empty index.
                name = split ? plain : name.mid(1, name.size() - 2).section(QLatin1Char('&'), 0, 0);
                port = split ? window.Element(QStringLiteral("arCmb"), element) : nullptr;
            } else {
                port = window.Control(name);
            }
            if (port) {
                if (port->ListIndex(index))
                    listIndex = QString::number(index);
                qint64 data = 0;
                // A tool tip of exactly one space, together with a readable index, saves the
                // item's data number in place of its text.
                if (port->ToolTipText() == QLatin1String(" ") && !listIndex.isEmpty()) {
                    if (port->ItemData(index, data))
                        text = QString::number(data);
                } else {
                    port->Text(text);
                }
            }
            // For example, Red at index 0 saves as Red, character 11, 0; with nothing chosen the
            // index part is -1.
            value = CheckPageValue(text, warn) + kC11 + listIndex;
        } else if (type == QLatin1String("TEXT")) {
            // boxArrayMap holds "|NAME=element|" pairs. A box named there first takes the text of
            // tbx element n through EditorText and is read after that; "|Purpose=2|" copies tbx
            // element 2 into Purpose.
            const QString key = QLatin1Char('|') + name + QLatin1Char('=');
            const qsizetype at = boxArrayMap.size() > 4 ? boxArrayMap.indexOf(key) : -1;
            if (at >= 0) {
                const qsizetype start = at + key.size();
                const qsizetype end = boxArrayMap.indexOf(QLatin1Char('|'), start);
                if (end > start) {
                    qint64 element = 0;
                    QString editor;
                    PageControlPort *tbx = script::ToWhole(boxArrayMap.mid(start, end - start), element)
                                               ? window.Element(QStringLiteral("tbx"), int(element))
                                               : nullptr;
                    PageControlPort *box = window.Control(name);
                    if (!tbx || !box || !tbx->Text(editor) || !box->SetText(EditorText(editor)))
                        return std::nullopt;
                }
            }
            PageControlPort *box = window.Control(name);
            if (!box || !box->Text(value))
                return std::nullopt;
            value = CheckPageValue(value, warn);
        } else if (type == QLatin1String("MLIS")) {
            int element = 0;
            if (!SplitElement(name, name, element))
                return std::nullopt;
            PageControlPort *list = window.Element(QStringLiteral("m_lst"), element);
            int index = 0;
            QString item;
            if (!list || !list->GetValue(value) || !list->ListIndex(index) || !list->List(index, item))
                return std::nullopt;
            // The saved index is one below ListIndex: a port at index 2 saves 1, then character 10
            // and the item.
            value = CheckPageValue(value, warn) + kC11 + QString::number(index - 1) + kC10 + CheckPageValue(item, warn);
        } else {
            // Other type codes add no entry.
            continue;
        }
        entries += EncodePageValue(type, name, value);
    }
    return entries;
}

void RestorePageValues(const QString &store, int page, PageControls &window)
{
    // Only the first record for the page is used, and nothing happens when there is none.
    if (store.size() < 3 || !store.contains(PageMarker(page)))
        return;
    for (const PageValueEntry &e : PageValues(store, page)) {
        // A combo gets back only its index, read after the first character 11. An index that is
        // not whole or is negative selects 0, and a failed selection is ignored.
        if (e.typeCode == QLatin1String("COMB")) {
            const qsizetype c11 = e.value.indexOf(kC11);
            if (c11 < 0)
                continue;
            qint64 index = 0;
            if (!script::ToWhole(e.value.mid(c11 + 1), index) || index < 0 || index > INT_MAX)
                index = 0;
            if (PageControlPort *port = window.Control(e.name))
                port->SetListIndex(int(index));
            continue;
        }
        PageControlPort *port = nullptr;
        bool done = false;
        if (e.typeCode == QLatin1String("TEXT")) {
            port = window.Control(e.name);
            done = port && port->SetText(e.value);
        } else if (IsCheckKind(e.typeCode)) {
            // A first letter of T or 1, in either case, sets the box: True sets it, while False
            // and 2 clear it.
            const QChar first = e.value.isEmpty() ? QChar() : e.value.at(0).toUpper();
            port = window.Control(e.name);
            done = port && port->SetValue(first == QLatin1Char('T') || first == QLatin1Char('1') ? 1 : 0);
        } else {
            continue;
        }
        // The first text or check entry that cannot be written ends the restore; entries before it
        // stay applied.
        if (!done)
            return;
    }
}

void StorePageValues(QString &store, int page, const QString &entries)
{
    // Entries of one character or none are not stored. Each call appends, so a page stored twice
    // has two records, and the readers take the first.
    if (entries.size() > 1)
        store += PageMarker(page) + entries;
}

QList<PageValueEntry> PageValues(const QString &store, int page)
{
    QList<PageValueEntry> out;
    const QString marker = PageMarker(page);
    const qsizetype at = store.indexOf(marker);
    if (store.size() < 3 || at < 0)
        return out;
    // A record runs from its marker to the next "<(" or to the end of the store.
    const qsizetype from = at + marker.size();
    const qsizetype next = store.indexOf(kMarker, from);
    const QString record = store.mid(from, next < 0 ? -1 : next - from);
    qsizetype pos = 0;
    // Text after the last character 6 belongs to no entry and is ignored.
    for (qsizetype end = record.indexOf(kC6); end >= 0; pos = end + 1, end = record.indexOf(kC6, pos)) {
        const QString entry = record.mid(pos, end - pos);
        const QString rest = entry.mid(5);
        // The entry is split at the first '=' after the type, so a value may hold '=', and an
        // empty name skips the entry; TEXT.Author=Ann gives TEXT, Author and Ann.
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        if (eq < 1)
            continue;
        out.append({entry.left(4), rest.left(eq), rest.mid(eq + 1)});
    }
    return out;
}

void CutPageValues(QString &store, int page)
{
    if (store.size() <= 3)
        return;
    const qsizetype at = store.indexOf(PageMarker(page));
    if (at < 0)
        return;
    // Searching from two past the marker skips its own "<(", so the record is removed up to the
    // next marker or to the end.
    const qsizetype next = store.indexOf(kMarker, at + 2);
    store.remove(at, next < 0 ? store.size() - at : next - at);
}

namespace {
// The first entry recorded under the whole name (upper case) in a text of page records, walked entry by entry:
// what a control's value holds is never read as an entry of its own.
bool FindEntry(const QString &text, const QString &name, QString &type, QString &value)
{
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        // Page markers are stepped over whole, and a marker without its '|' ends the search.
        if (all.mid(pos, 2) == kMarker) {
            const qsizetype bar = all.indexOf(QLatin1Char('|'), pos + 2);
            if (bar < 0)
                return false;
            pos = bar + 1;
            continue;
        }
        const qsizetype end = all.indexOf(kC6, pos);
        const QStringView entry = all.mid(pos, end < 0 ? -1 : end - pos);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // The name must match exactly and with case up to the first '=', which is why callers pass
        // it in upper case.
        if (entry.size() > 5 && entry.at(4) == QLatin1Char('.') && eq == 5 + name.size() && entry.mid(5, eq - 5) == name) {
            type = entry.left(4).toString();
            // An entry without its closing character 6 has no value.
            value = end < 0 ? QString() : entry.mid(eq + 1).toString();
            return true;
        }
        if (end < 0)
            return false;
        pos = end + 1;
    }
    return false;
}
} // namespace

bool LookupPageValue(const QString &store, const QString &name, QString &value, int &listIndex, QString &listItem,
                     const QString &eventValues)
{
    // The event values are searched before the store, so a value recorded during an event shadows
    // the stored one.
    const QString upName = name.toUpper();
    QString type;
    if (!FindEntry(eventValues, upName, type, value) && !FindEntry(store, upName, type, value))
        return false;
    if (type == QLatin1String("COMB") || type == QLatin1String("MLIS")) {
        // The last character 11 and then the last character 10 split the value: x, 11, 1, 10,
        // Second row gives index 1 and item Second row; an index that is not whole gives 0.
        const qsizetype c11 = value.lastIndexOf(kC11);
        // Without a character 11, listIndex and listItem keep what the caller put in them.
        if (c11 >= 0) {
            QString rest = value.mid(c11 + 1);
            const qsizetype c10 = rest.lastIndexOf(kC10);
            if (c10 >= 0) {
                listItem = rest.mid(c10 + 1);
                rest = rest.left(c10);
            }
            qint64 index = 0;
            listIndex = script::ToWhole(rest, index) ? int(index) : 0;
            value = value.left(c11);
            // A combo's item is its text.
            if (type == QLatin1String("COMB"))
                listItem = value;
        }
    } else if (IsCheckKind(type)) {
        // Short values such as 1, 0 or 2 become True only when they start with 1; True and False
        // pass through unchanged.
        if (value.size() < 4)
            value = value.startsWith(QLatin1Char('1')) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return true;
}

} // namespace orvane::pages
