/*
 * Builds the image, frame and shape controls of a page line and paints shapes. Each builder adds a
 * hidden control, places it at the running position, drops it below a pending caption, sizes it
 * from the line's keys, widens the page to its right edge and moves the running top down. It
 * becomes visible only when all of these steps finish, so a line abandoned part way leaves a
 * hidden control. PageShape paints a shape control from the fill colour, outline kind and border
 * width it copies when it is constructed.
 */
#include "wizard/pages/PageShapes.h"

#include "platform/forms/Colors.h"
#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageFormat.h"

#include <QPainter>

namespace orvane::pages {

namespace {
// Added to the running top when captionAbove is set, before the control is placed.
constexpr double kCaptionDrop = 240;

// HEIGHT=, and LEN= (else WIDTH=), when numeric.
void Size(PageLine &l, PageControl &c)
{
    const QString height = l.key("HEIGHT=");
    if (script::IsNumeric(height))
        c.height = SizeOrAbandon(WholeOrAbandon(height));
    // LEN= as already parsed wins over WIDTH=; a key that is not numeric leaves the default size
    // that Place set.
    const QString width = l.keys.len.isEmpty() ? l.key("WIDTH=") : l.keys.len;
    if (script::IsNumeric(width))
        c.width = SizeOrAbandon(WholeOrAbandon(width));
}

void Place(PageLine &l, PageControl &c)
{
    c.left = l.at.nextLeft;
    c.top = l.at.nextTop;
    c.height = 300;
    c.width = 600;
}

// The steps images and frames share, from the caption drop on.
void FramedSteps(PageLine &l, qsizetype index, bool image)
{
    if (l.at.captionAbove)
        l.at.nextTop += kCaptionDrop;
    ++l.at.labelCounter;
    l.at.rowTop = l.at.nextTop;
    l.at.captionAbove = false;
    // The control is reached by its index in the line, so the edits below land on the control the
    // line holds, not on the caller's local copy.
    PageControl &c = l.control(index);
    Place(l, c);
    if (image) {
        c.border = l.key("BORDERSTYLE=") == QLatin1String("1");
        // A picture that does not load leaves the image empty; the window loads it.
        if (l.picturePath)
            c.picture = l.picturePath(l.line);
        // An image has no text colour, background or bold caption.
        if (l.keys.fore != -1 || l.keys.back != -1 || l.keys.bold)
            throw LineAbandoned{};
    } else {
        c.caption = l.keys.caption;
        c.foreColor = l.keys.fore;
        c.backColor = l.keys.back;
        c.bold = l.keys.bold;
    }
    // Sizing comes after Place, so HEIGHT= and LEN= override the 600 by 300 default; the scene's
    // image with len=600,height=600 ends 600 square.
    Size(l, c);
    l.widenPage(c.left + c.width);
    c.visible = true;
    // For example, a control at top 110 with HEIGHT=600 moves the running top to 810.
    l.at.nextTop += c.height + 100;
}
} // namespace

void BuildImage(PageLine &l)
{
    PageControl c;
    c.typeCode = QStringLiteral("IMAG");
    // With labelCounter at 3 the image is named Lbl3, and with the second increment in FramedSteps
    // the counter ends at 5.
    c.name = QStringLiteral("Lbl") + QString::number(l.at.labelCounter);
    l.claimName(c.name);
    ++l.at.labelCounter;
    c.visible = false;
    FramedSteps(l, l.add(c), true);
}

void BuildFrame(PageLine &l)
{
    l.claimName(l.keys.name);
    PageControl c;
    c.typeCode = QStringLiteral("FRAM");
    c.name = l.keys.name;
    c.visible = false;
    FramedSteps(l, l.add(c), false);
}

void BuildShape(PageLine &l)
{
    PageControl c;
    c.typeCode = QStringLiteral("SHAP");
    // A name under two characters is replaced; with labelCounter at 4 the shape becomes Shp4.
    c.name = l.keys.name.size() < 2 ? QStringLiteral("Shp") + QString::number(l.at.labelCounter) : l.keys.name;
    l.claimName(c.name);
    c.visible = false;
    const qsizetype index = l.add(c);
    if (l.at.captionAbove)
        l.at.nextTop += kCaptionDrop;
    ++l.at.labelCounter;
    l.at.rowTop = l.at.nextTop;
    l.at.captionAbove = false;
    PageControl &s = l.control(index);
    Place(l, s);
    // COLOR= and BACKCOLOR= both set the fill; when both are given, BACKCOLOR= wins.
    if (l.keys.fore != -1)
        s.backColor = l.keys.fore;
    if (l.keys.back != -1)
        s.backColor = l.keys.back;
    if (l.keys.bold)
        s.borderWidth = 2;
    Size(l, s);
    const QString kind = l.key("SHAPE=");
    // A SHAPE= outside 0 to 5 abandons the line; one that is not numeric keeps the outline
    // PageControl starts with.
    if (script::IsNumeric(kind)) {
        const qint32 outline = WholeOrAbandon(kind);
        if (outline < 0 || outline >= kShapeKinds)
            throw LineAbandoned{};
        s.outline = outline;
    }
    l.widenPage(s.left + s.width);
    s.visible = true;
    l.at.nextTop += s.height + 100;
    // Unlike images and frames, a shape sends the next control back to left 100.
    l.at.nextLeft = 100;
}

// A back colour of -1, meaning unset, fills with colour 0.
PageShape::PageShape(const PageControl &control, QWidget *parent)
    : QWidget(parent)
    , m_fill(forms::ToQColor(forms::Color(control.backColor == -1 ? 0 : control.backColor)))
    , m_outline(control.outline)
    , m_border(control.borderWidth)
{
}

void PageShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, m_border));
    p.setBrush(m_fill);
    // Inside the widget, the pen's width included.
    QRectF r = QRectF(rect()).adjusted(m_border / 2.0, m_border / 2.0, -m_border / 2.0, -m_border / 2.0);
    // Kinds 1, 3 and 5 are squared about the centre, so a 900 by 400 area becomes 400 by 400.
    if (m_outline == 1 || m_outline == 3 || m_outline == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The corner radius is a sixth of the shorter side, about 67 for a 400 side.
    const double round = std::min(r.width(), r.height()) / 6;
    switch (m_outline) {
    case 2:
    case 3:
        p.drawEllipse(r);
        break;
    case 4:
    case 5:
        p.drawRoundedRect(r, round, round);
        break;
    // Kind 0, and any value the Shape setter stores outside 1 to 5, draws a plain rectangle.
    default:
        p.drawRect(r);
    }
}

} // namespace orvane::pages
