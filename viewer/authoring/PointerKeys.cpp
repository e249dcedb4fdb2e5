/*
 * Applies one keystroke to the pointer panel's text fields. Depending on the key and shift state,
 * it changes the size field, moves the point fields by a step that depends on the screen width, or
 * pans and zooms the crop written after the text's last "(". The crop is read with
 * ParsePointerCrop, changed, and written back with PointerCropText, so every path that does not
 * return early rewrites txFree in that same form, even for a key that is not handled.
 */
#include "viewer/authoring/PointerKeys.h"

#include "platform/text/TextHelpers.h"
#include "viewer/authoring/PointerLines.h"

#include <cmath>

using namespace vb;

namespace viewer::authoring {

namespace {

// Numbers written into the text: 3 decimals, "." as the point, no trailing zeros.
QString num3(double v)
{
    // Rounds to three decimals. A -0 result compares equal to 0 and is replaced by +0, so "-0" is
    // never written. For example, 0.12345 gives "0.123", 2.50 gives "2.5" and 3 gives "3".
    double r = std::round(v * 1000) / 1000;
    if (r == 0)
        r = 0;
    QString t = QString::number(r, 'f', 3);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// Round half to even, as the run time rounds to a whole number.
double roundEven(double v)
{
    // nearbyint follows the current rounding mode, which by default is nearest-even: 2.5 gives 2
    // and 3.5 gives 4.
    return std::nearbyint(v);
}

QString wholeText(double v)
{
    // Infinity and NaN become "0" before the conversion to qint64, which could not represent them.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    return QString::number(qint64(roundEven(v)));
}

} // namespace

PointerCrop ParsePointerCrop(const QString &textIn)
{
    PointerCrop c;
    // InStrRev is 1-based. A "(" at the third character or later starts the setting; without one,
    // the whole trimmed text is the path and the default "0|0|1|1|1" applies.
    const int p = InStrRev(textIn, QStringLiteral("("));
    QString setting = QStringLiteral("0|0|1|1|1");
    if (p >= 3) {
        setting = Mid(textIn, p + 1);
        setting.remove(QLatin1Char(')')).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('|'));
        c.path = Trim(Left(textIn, p - 1));
    } else {
        c.path = Trim(textIn);
    }
    const QStringList parts = setting.split(QLatin1Char('|'));
    // Parts that are missing default to 0, except the fifth, which defaults to 1. For example,
    // "pic.jpg(0.1, 0.2)" gives left 0.1, top 0.2, width 0, height 0 and fifth 1.
    auto part = [&](int i, double missing) { return i < parts.size() ? Val(parts.at(i)) : missing; };
    c.left = part(0, 0);
    c.top = part(1, 0);
    c.width = part(2, 0);
    c.height = part(3, 0);
    c.fifth = part(4, 1);
    return c;
}

QString PointerCropText(const PointerCrop &c)
{
    // All five parts are always written, each through num3.
    return c.path + QLatin1Char('(') + num3(c.left) + QLatin1Char('|') + num3(c.top) + QLatin1Char('|')
        + num3(c.width) + QLatin1Char('|') + num3(c.height) + QLatin1Char('|') + num3(c.fifth) + QLatin1Char(')');
}

int PointerStep(int screenWidthTwips)
{
    // One unit per 1500 twips of screen width, and never less than 10. For example, 19200 gives
    // 12.8, rounded to 13, while 9000 gives 6, raised to 10.
    return std::max(10, int(roundEven(screenWidthTwips / 1500.0)));
}

bool MovePointerByKey(PointerPanel &panel, int keyCode, int shift, int screenWidthTwips)
{
    // CRLFs are removed so that wrapped text parses as one line. Text shorter than 3 characters
    // returns false and leaves the panel unchanged.
    const QString text = QString(panel.txFree).remove(vbCrLf);
    if (text.size() < 3)
        return false;
    PointerCrop c = ParsePointerCrop(text);
    const double size = Val(QString(panel.tSize).replace(QLatin1Char(','), QLatin1Char('.')));
    const int step = PointerStep(screenWidthTwips);
    const bool plus = keyCode == 107 || keyCode == 187;
    const bool minus = keyCode == 109 || keyCode == 189;

    auto setSize = [&](double v) { panel.tSize = wholeText(v); };
    auto movePoint = [&](QString &field, int sign) {
        field = SingleText(Val(QString(field).replace(QLatin1Char(','), QLatin1Char('.'))) + sign * step);
    };

    if (plus || minus) {
        // Shift states 1, 2 and 4 scale the size by 1.005, 1.3 and 2; plus multiplies and minus
        // divides, so Ctrl-plus turns 20 into 26. Any other state zooms the crop instead, with
        // plus dividing width and height by 1.01.
        const double f = shift == 1 ? 1.005 : shift == 2 ? 1.3 : shift == 4 ? 2 : 0;
        if (f != 0) {
            setSize(plus ? size * f : size / f);
            return true;
        }
        const double z = plus ? 1 / 1.01 : 1.01;
        c.width *= z;
        c.height *= z;
    } else if (keyCode == 38 || keyCode == 40) {
        // 38 gives sign -1 and 40 gives +1. Ctrl moves tTop by one step, Alt scales the crop
        // height by 1.01, and otherwise top moves by 0.01.
        const int sign = keyCode == 38 ? -1 : 1;
        if (shift == 2) {
            movePoint(panel.tTop, sign);
            return true;
        }
        if (shift == 4)
            c.height = sign < 0 ? c.height / 1.01 : c.height * 1.01;
        else
            c.top += sign * 0.01;
    } else if (keyCode == 37 || keyCode == 39) {
        const int sign = keyCode == 37 ? -1 : 1;
        if (shift == 2) {
            movePoint(panel.tLeft, sign);
            return true;
        }
        // Alt scales both the size field and the crop width by 1.01, so they change together.
        if (shift == 4) {
            setSize(sign < 0 ? size / 1.01 : size * 1.01);
            c.width = sign < 0 ? c.width / 1.01 : c.width * 1.01;
        } else {
            c.left += sign * 0.01;
        }
    }
    panel.txFree = PointerCropText(c);
    return true;
}

} // namespace viewer::authoring
