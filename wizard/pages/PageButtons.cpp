/*
 * Builds the button-like lines of a page: page buttons on the window's "btn" array, plain command
 * buttons, and a two-line separator. It also supplies the widget that shows a page button together
 * with its picture. Both button kinds add their control first and then pass its index to
 * ButtonTail, which places and sizes it at the running position, applies font and caption, and
 * moves on to the next row.
 */
#include "wizard/pages/PageButtons.h"

#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageFormat.h"

#include <QPixmap>

namespace orvane::pages {

namespace {
const QChar kC1(1);
constexpr double kButtonHeight = 300;
} // namespace

void BuildPageButton(PageLine &l)
{
    l.claimName(l.keys.name);
    int &next = l.run.arrays[QStringLiteral("btn")];
    // The "btn" counter runs on across pages, so it is 0 only for the run's first page button.
    // That button hides Previous, and hides Next unless FINISH= is on.
    if (next == 0) {
        if (!FlagOn(l.key("FINISH=")))
            l.page.nextHidden = true;
        l.page.prevHidden = true;
    }
    PageControl b;
    b.typeCode = QStringLiteral("BUTT");
    b.array = QStringLiteral("btn");
    // -1 when the element is already loaded, which abandons the line.
    b.element = l.page.arrays.Take(b.array, next);
    if (b.element < 0)
        throw LineAbandoned{};
    b.visible = false; // until the tail shows it
    b.name = l.keys.name;
    if (FlagOn(l.key("WITHEVENTS=")))
        b.name.prepend(QLatin1Char('('));
    // The window's colour, caption and font are reset so nothing of the element's earlier use shows.
    b.backColor = l.page.backColor != 0 ? l.page.backColor : -1;
    // The tag is the button's name unless DEFAULT= is given, in which case it is character 1
    // followed by that value.
    b.tag = l.keys.defaultText.isEmpty() ? b.name : kC1 + l.keys.defaultText;
    // BACKCOLOR= overrides COLOR=, which overrides the page's colour.
    if (l.keys.fore != -1)
        b.backColor = l.keys.fore;
    if (l.keys.back != -1)
        b.backColor = l.keys.back;
    if (l.picturePath)
        b.picture = l.picturePath(l.line);
    ButtonTail(l, l.add(b));
}

void BuildCommandButton(PageLine &l)
{
    l.claimName(l.keys.name);
    PageControl b;
    b.typeCode = QStringLiteral("COMM");
    b.name = l.keys.name;
    b.caption = l.keys.name;
    b.visible = false;
    ButtonTail(l, l.add(b));
}

void BuildSeparator(PageLine &l)
{
    // A grey line with a white one 15 twips below it; each takes its own label name from the
    // shared counter.
    for (const qint32 colour : {0x808080, 0xFFFFFF}) {
        PageControl line;
        line.typeCode = QStringLiteral("LINE");
        line.name = QStringLiteral("Lbl") + QString::number(l.at.labelCounter);
        l.claimName(line.name);
        ++l.at.labelCounter;
        if (colour == 0x808080)
            l.at.rowTop = l.at.nextTop;
        line.left = 10;
        line.top = l.at.nextTop + (colour == 0x808080 ? 0 : 15);
        line.width = kBuildWindowWidth - 20;
        line.height = 15;
        line.foreColor = colour;
        l.add(line);
    }
    l.at.nextTop += 200;
}

void ButtonTail(PageLine &l, qsizetype index)
{
    PageControl &b = l.control(index);
    b.left = l.at.nextLeft;
    b.top = l.at.nextTop;
    b.height = kButtonHeight;
    bool numeric = false;
    // A numeric HEIGHT= counts button heights, so HEIGHT=2 gives 600 twips; a negative value
    // abandons the line.
    const double lines = script::ToDouble(l.key("HEIGHT="), &numeric);
    if (numeric) {
        if (lines < 0)
            throw LineAbandoned{};
        b.height = SizeOrAbandon(kButtonHeight * lines);
    }
    l.at.rowTop = l.at.nextTop;
    l.applyFont(b);
    if (l.keys.bold)
        b.bold = true;
    b.enabled = !l.keys.disabled;
    b.width = SizeOrAbandon(l.lenWidth());
    if (!l.keys.caption.isEmpty())
        b.caption = l.keys.caption;
    b.visible = true;
    l.widenPage(b.left + b.width);
    // A WITHEVENTS= name becomes for example "(OK&3)" and is listed in the control list.
    if (b.name.startsWith(QLatin1Char('('))) {
        b.name += QLatin1Char('&') + QString::number(b.element) + QLatin1Char(')');
        l.page.controlList += l.typeCode + QLatin1Char('.') + b.name + QLatin1Char('|');
    }
    l.at.nextLeft = 100;
    // The next row starts the button's height plus 100 twips lower, at left 100.
    l.at.nextTop += b.height + 100;
}

PageButton::PageButton(const PageControl &control, QWidget *parent)
    : QPushButton(control.caption, parent)
{
    if (!control.picture.isEmpty()) {
        const QPixmap picture(control.picture);
        // A picture that fails to load leaves a text-only button.
        if (!picture.isNull()) {
            setIcon(picture);
            setIconSize(picture.size());
        }
    }
}

} // namespace orvane::pages
