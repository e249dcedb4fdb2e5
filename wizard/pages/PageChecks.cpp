#include "wizard/pages/PageChecks.h"

#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageFormat.h"

namespace orvane::pages {

namespace {
const QChar kC1(1);
constexpr double kRow = 300;
constexpr double kCaptionDrop = 240;
constexpr double kPlacedHeight = 100;
const QString kBlanks7 = QStringLiteral("       ");

bool IsOption(const PageControl &c)
{
    return c.typeCode == QLatin1String("RADI") || c.typeCode == QLatin1String("OPTI");
}

// LEN= of a check box, option button or several-line label: above 200 twips, else characters of 105.
double CharsOrTwips(const QString &text)
{
    const qint32 n = WholeOrAbandon(text);
    return SizeOrAbandon(n > 200 ? double(n) : double(n) * 105);
}

void NextRow(PageLine &l)
{
    l.at.nextLeft = 100;
    l.at.nextTop += kRow;
}

// The index of an element of one of the window's arrays on this page, or -1 (an element of an earlier page).
qsizetype ElementIndex(const BuiltPage &page, const QString &array, int element)
{
    for (qsizetype i = 0; i < page.controls.size(); ++i)
        if (page.controls.at(i).array == array && page.controls.at(i).element == element)
            return i;
    return -1;
}

void BuildTick(PageLine &l, bool option)
{
    l.claimName(l.keys.name);
    const QString array = option ? QStringLiteral("arbtn") : QStringLiteral("achk");
    PageControl c;
    c.typeCode = l.typeCode;
    c.name = l.keys.name;
    c.width = option ? 720 : 660;
    c.visible = false; // until placed
    bool remembered = false;
    qsizetype previous = -1;
    if (FlagOn(l.key("WITHEVENTS="))) {
        c.name.prepend(QLatin1Char('('));
        int &next = l.run.arrays[array];
        if (option && next > 0) {
            // An element of an earlier page is not on this one: it counts as not selected.
            previous = ElementIndex(l.page, array, next - 1);
            remembered = previous >= 0 && l.page.controls.at(previous).text == QLatin1String("True");
        }
        c.array = array;
        c.element = l.page.arrays.Take(array, next);
        if (c.element < 0)
            throw LineAbandoned{};
        // The element is reset to the window's colours, black and not bold.
        c.backColor = l.page.backColor != 0 ? l.page.backColor : -1;
        c.foreColor = 0;
        c.tag = c.name;
    }
    const qsizetype index = l.add(c);
    PageControl &x = l.control(index);
    if (l.at.captionAbove)
        l.at.nextTop += kCaptionDrop;
    x.left = l.at.nextLeft;
    x.top = l.at.nextTop;
    x.height = kPlacedHeight;
    l.at.rowTop = l.at.nextTop;
    l.at.captionAbove = false;
    l.applyFont(x);
    x.enabled = !l.keys.disabled;
    if (l.keys.fore != -1)
        x.foreColor = l.keys.fore;
    if (l.page.backColor != 0)
        x.backColor = l.page.backColor;
    if (l.keys.back != -1)
        x.backColor = l.keys.back;
    const bool selected = FlagOn(l.keys.defaultText);
    if (selected && !option)
        x.text = QStringLiteral("1");
    if (l.keys.bold)
        x.bold = true;
    if (!l.keys.caption.isEmpty()) {
        x.caption = l.keys.caption;
        x.width = SizeOrAbandon((l.keys.bold ? l.boldTextWidth : l.textWidth)(kBlanks7 + l.keys.caption));
    }
    if (option) {
        const QString frame = l.key("FRAME=").toUpper();
        if (!frame.isEmpty()) {
            // Only a frame of this page holds option buttons.
            bool found = false;
            for (const PageControl &f : std::as_const(l.page.controls))
                found = found || (f.typeCode == QLatin1String("FRAM") && f.name.compare(frame, Qt::CaseInsensitive) == 0);
            if (!found)
                throw LineAbandoned{};
            x.container = frame;
        }
        // DEFAULT= selects the button in the group it ends up in, then the remembered element is selected
        // again: with both raising events, the earlier button keeps the selection.
        if (selected)
            SelectOption(l.page, index);
        if (remembered)
            SelectOption(l.page, previous);
    }
    PageControl &y = l.control(index);
    if (!l.keys.len.isEmpty())
        y.width = CharsOrTwips(l.keys.len);
    l.widenPage(y.left + y.width);
    y.visible = true;
    if (y.name.startsWith(QLatin1Char('(')))
        y.name += QLatin1Char('&') + QString::number(y.element) + QLatin1Char(')');
    l.page.controlList += l.typeCode + QLatin1Char('.') + y.name + QLatin1Char('|');
    NextRow(l);
}

// The label steps from the caption drop on; a link runs them on its "lblRef" element.
void LabelSteps(PageLine &l, qsizetype index)
{
    PageControl &x = l.control(index);
    if (l.at.captionAbove)
        l.at.nextTop += kCaptionDrop;
    ++l.at.labelCounter;
    l.at.rowTop = l.at.nextTop;
    l.at.captionAbove = false;
    x.left = l.at.nextLeft;
    x.top = l.at.nextTop;
    x.height = kPlacedHeight;
    l.applyFont(x);
    if (l.keys.fore != -1)
        x.foreColor = l.keys.fore;
    if (l.page.backColor != 0)
        x.backColor = l.page.backColor;
    if (!l.keys.caption.isEmpty())
        x.caption = l.keys.caption;
    if (l.keys.back != -1)
        x.backColor = l.keys.back;
    if (l.keys.bold)
        x.bold = true;
    if (FlagOn(l.key("UNDERLINE=")))
        x.underline = true;
    // Sized to its caption in its own font.
    x.autoSize = true;
    x.width = SizeOrAbandon((x.bold ? l.boldTextWidth : l.textWidth)(x.caption));
    x.height = kLabelHeight;
    const QString height = l.key("HEIGHT=");
    if (script::IsNumeric(height)) {
        const qint32 lines = WholeOrAbandon(height);
        if (lines > 1) {
            x.height = SizeOrAbandon(kLabelHeight * lines);
            x.lines = lines;
            x.autoSize = false;
            x.width = 2000;
            if (script::IsNumeric(l.keys.len))
                x.width = CharsOrTwips(l.keys.len);
        }
    }
    l.widenPage(x.left + x.width);
    x.visible = true;
    NextRow(l);
}
} // namespace

void SelectOption(BuiltPage &page, qsizetype index)
{
    const QString container = page.controls.at(index).container;
    for (PageControl &c : page.controls)
        if (IsOption(c) && c.container == container)
            c.text = QStringLiteral("False");
    page.controls[index].text = QStringLiteral("True");
}

void BuildCheckBox(PageLine &line)
{
    BuildTick(line, false);
}

void BuildOptionButton(PageLine &line)
{
    BuildTick(line, true);
}

void BuildLabel(PageLine &l)
{
    PageControl c;
    c.typeCode = QStringLiteral("LABE");
    c.name = l.keys.name.size() < 2 ? QStringLiteral("Lbl") + QString::number(l.at.labelCounter) : l.keys.name;
    l.claimName(c.name);
    c.visible = false;
    LabelSteps(l, l.add(c));
}

void BuildLink(PageLine &l)
{
    // The name is the event text a click hands to the script: it must be a control name like any other.
    if (!l.keys.name.isEmpty())
        l.claimName(l.keys.name);
    PageControl c;
    c.typeCode = QStringLiteral("HREF");
    c.name = l.keys.name;
    c.array = QStringLiteral("lblRef");
    c.element = l.page.arrays.Take(c.array, l.run.arrays[c.array]);
    if (c.element < 0)
        throw LineAbandoned{};
    c.backColor = l.page.backColor != 0 ? l.page.backColor : -1;
    c.foreColor = 0;
    c.underline = true; // the template element's font
    c.tag = QLatin1Char('(') + l.keys.name;
    if (!l.keys.defaultText.isEmpty())
        c.tag = kC1 + l.keys.defaultText;
    c.visible = false;
    LabelSteps(l, l.add(c));
}

} // namespace orvane::pages
