#include "wizard/pages/PageLists.h"

#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageFormat.h"

namespace orvane::pages {

namespace {
// A label added to the window is this wide until it is fitted to its caption; the page's right edge sees it so.
constexpr double kLabelCreatedWidth = 1215;

// The selected item from INDEX=: a whole number naming an item, -1 for none; anything else the first item.
int ListIndexOf(const QString &index, qsizetype count)
{
    qint64 n = 0;
    if (index.isEmpty() || !script::ToWhole(index, n) || n < -1 || n >= count)
        return 0;
    return int(n);
}

// The current row from INDEX= on a rich list: one more than a whole number; otherwise the first row. A row
// that does not exist is kept: the list then leaves its current row as it was.
int RichListRowOf(const QString &index)
{
    qint64 n = 0;
    if (index.isEmpty() || !script::ToWhole(index, n) || n < -2147483647 || n > 2147483646)
        return 1;
    return int(n + 1);
}

void AddItems(PageControl &c, QString list)
{
    if (!list.endsWith(QLatin1Char('|')))
        list += QLatin1Char('|');
    qsizetype from = 0;
    for (qsizetype bar = list.indexOf(QLatin1Char('|')); bar >= 0; bar = list.indexOf(QLatin1Char('|'), from)) {
        const QString item = list.mid(from, bar - from);
        from = bar + 1;
        if (!c.numbered) {
            c.items << item;
            continue;
        }
        qsizetype split = item.indexOf(QLatin1Char('='));
        if (split < 0)
            split = item.indexOf(QLatin1Char(','));
        if (split < 0) {
            c.items << item;
            c.itemData << qint32(c.items.size() - 1);
            continue;
        }
        // The item is in the list before its value is converted; a value that is no number ends the line there.
        c.items << item.mid(split + 1);
        c.itemData << 0;
        c.itemData.last() = WholeOrAbandon(item.left(split));
    }
}
} // namespace

void BuildRichList(PageLine &l)
{
    l.claimName(l.keys.name);
    PageControl c;
    c.typeCode = QStringLiteral("MLIS");
    c.array = QStringLiteral("m_lst");
    c.element = l.page.arrays.Take(c.array, l.run.arrays[c.array]);
    if (c.element < 0)
        throw LineAbandoned{};
    c.name = QLatin1Char('(') + l.keys.name + QLatin1Char('&') + QString::number(c.element) + QLatin1Char(')');
    c.height = kRichListHeight;
    c.visible = false;
    const QString style = l.key("STYLE=");
    if (style.size() > 1)
        c.style = style;
    if (FlagOn(l.key("WITHEVENTS=")))
        c.tag = QLatin1Char('(') + l.keys.name;
    ListTail(l, l.add(c));
}

void BuildListBox(PageLine &l)
{
    l.claimName(l.keys.name);
    PageControl c;
    c.typeCode = QStringLiteral("LIST");
    c.name = l.keys.name;
    c.height = kListBoxHeight;
    c.visible = false;
    ListTail(l, l.add(c));
}

void ListTail(PageLine &l, qsizetype index)
{
    const QString kind = l.control(index).typeCode;
    const bool rich = kind == QLatin1String("MLIS");
    QString code = kind;
    double extra = 0;
    {
        PageControl &c = l.control(index);
        c.left = l.at.nextLeft;
        c.top = l.at.nextTop;
        l.at.rowTop = l.at.nextTop;
        if (!rich)
            l.applyFont(c);
        c.backColor = l.keys.back != -1 ? l.keys.back : 0xFFFFFF;
        if (l.keys.disabled) {
            if (kind == QLatin1String("LIST"))
                c.enabled = false;
            else if (kind == QLatin1String("COMB"))
                c.locked = true;
        }
        c.width = l.lenWidth();

        bool numeric = false;
        const double rows = script::ToDouble(l.key("HEIGHT="), &numeric);
        if (rich) {
            if (numeric)
                c.height = (rows - 1) * 250 + 480;
            extra = c.height - 300;
        } else if (kind == QLatin1String("LIST")) {
            if (numeric)
                c.height = c.height / 2.033 * rows;
            extra = c.height - 300;
            code = QStringLiteral("COMB"); // a list box reads back like a combo box
        }
        if (c.height < 0)
            throw LineAbandoned{};
        if (!l.keys.defaultText.isEmpty())
            c.text = l.keys.defaultText;
    }

    QString caption = l.keys.caption;
    bool captionLeft = false;
    if (caption.isEmpty()) {
        caption = l.key("?LEFT=");
        captionLeft = !caption.isEmpty();
    }
    if (!caption.isEmpty()) {
        const PageControl label = l.control(l.addCaptionLabel(caption));
        l.at.nextTop += 200;
        l.widenPage(label.left + kLabelCreatedWidth);
        PageControl &c = l.control(index);
        if (captionLeft)
            c.left = l.at.nextLeft + label.width + 50;
        else
            c.top = l.at.nextTop + 40;
        l.at.captionAbove = true;
    }

    PageControl &c = l.control(index);
    const QString selection = l.key("INDEX=");
    const QString list = l.key("LIST=");
    if (!list.isEmpty()) {
        AddItems(c, list);
        c.listIndex = rich ? RichListRowOf(selection) : ListIndexOf(selection, c.items.size());
    }
    c.visible = true;
    l.widenPage(c.left + c.width);
    l.page.controlList += code + QLatin1Char('.') + c.name + QLatin1Char('|');
    l.at.nextLeft = 100;
    l.at.nextTop += 400 + extra;
}

PageListBox::PageListBox(const PageControl &control, QWidget *parent)
    : QListWidget(parent)
{
    addItems(control.items);
    setCurrentRow(control.listIndex);
}

PageRichList::PageRichList(const PageControl &control, QWidget *parent)
    : ucListBox(parent, ControlBuild::WizardLibrary)
{
    if (!control.style.isEmpty())
        sGrid(control.style);
    NoSelection = true;
    BackColor(forms::Color(control.backColor));
    if (!control.text.isEmpty())
        Text(control.text);
    for (const QString &item : control.items)
        AddItem(item);
    if (!control.items.isEmpty())
        SetStrPos(control.listIndex);
}

bool PageRichList::GetValue(QString &value) const
{
    value = getValue();
    return true;
}

bool PageRichList::ListIndex(int &index) const
{
    index = ListIndex();
    return true;
}

bool PageRichList::List(int index, QString &item) const
{
    item = List(index);
    return true;
}

} // namespace orvane::pages
