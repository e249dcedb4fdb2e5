/*
 * Numeric helpers that follow the run time's rules. RoundLong rounds with std::nearbyint and
 * range-checks into qint32, and IntDiv and WholeOf build on it. Divide refuses zero, and the
 * colour helpers map palette or index numbers to fixed tables. Each failure throws RenderFault
 * instead of returning a marker value, so callers get either a value or the exception.
 */
#include "viewer/render/RenderMath.h"

#include "platform/text/ScriptValues.h"
#include "platform/text/TextHelpers.h"

#include <cmath>
#include <limits>

namespace viewer::render {

Q_LOGGING_CATEGORY(lcRender, "nelgar.render")

qint32 RoundLong(double v)
{
    if (std::isnan(v))
        throw RenderFault("not a number");
    // Examples: 2.5 gives 2 and 3.5 gives 4. 2147483647.6 rounds to 2147483648, above the qint32
    // maximum, and is a fault.
    const double r = std::nearbyint(v); // the default rounding mode is half to even
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        throw RenderFault("overflow");
    return qint32(r);
}

qint32 IntDiv(double a, double b)
{
    const qint64 x = RoundLong(a);
    const qint64 y = RoundLong(b);
    if (y == 0)
        throw RenderFault("division by zero");
    const qint64 q = x / y;
    if (q > std::numeric_limits<qint32>::max())
        throw RenderFault("overflow");
    return qint32(q);
}

double Divide(double a, double b)
{
    if (b == 0)
        throw RenderFault("division by zero");
    return a / b;
}

double ValDot(const QString &text)
{
    // vb::Val reads "." only, never the locale's separator.
    return vb::Val(text);
}

bool IsNumberText(const QString &text)
{
    return orvane::script::IsNumeric(text);
}

// "2.5" gives 2 by half-to-even rounding. The fault message carries at most 40 characters of the
// text.
qint32 WholeOf(const QString &text)
{
    bool ok = false;
    const double v = orvane::script::ToDouble(text, &ok);
    if (!ok)
        throw RenderFault("not a number: " + text.left(40).toStdString());
    return RoundLong(v);
}

forms::Color PaletteColor(qint64 n)
{
    static constexpr forms::Color table[16] = {
        forms::RGB(0, 0, 0),       forms::RGB(0, 0, 128),   forms::RGB(0, 128, 0),     forms::RGB(0, 128, 128),
        forms::RGB(128, 0, 0),     forms::RGB(128, 0, 128), forms::RGB(128, 128, 0),   forms::RGB(192, 192, 192),
        forms::RGB(128, 128, 128), forms::RGB(0, 0, 255),   forms::RGB(0, 255, 0),     forms::RGB(0, 255, 255),
        forms::RGB(255, 0, 0),     forms::RGB(255, 0, 255), forms::RGB(255, 255, 0),   forms::RGB(255, 255, 255)};
    if (n < 0 || n > 15)
        throw RenderFault("palette number out of range");
    return table[n];
}

forms::Color TextColour(qint64 n)
{
    // Above 15 the low 24 bits are the colour itself, so 16 is colour value 16, while 15 is
    // palette entry 15. A negative number reaches PaletteColor and faults.
    return n > 15 ? forms::Color(n & 0xFFFFFF) : PaletteColor(n);
}

forms::Color GetIndexColor(const QString &number)
{
    static constexpr forms::Color table[10] = {
        forms::RGB(255, 255, 255), forms::RGB(192, 192, 192), forms::RGB(128, 128, 128), forms::RGB(255, 192, 192),
        forms::RGB(255, 128, 128), forms::RGB(255, 224, 192), forms::RGB(255, 192, 128), forms::RGB(128, 255, 255),
        forms::RGB(192, 255, 192), forms::RGB(128, 255, 128)};
    const qint32 n = WholeOf(number);
    // 0, 10 and negative numbers all fall back to the first entry.
    return (n >= 1 && n <= 9) ? table[n] : table[0];
}

// Example: 0x123456 gives "123456", so red is 0x56, green 0x34 and blue 0x12. 255 gives "0000ff",
// so red is 0xff and green and blue are 0.
void SplitRGB(qint32 colour, qint32 &red, qint32 &green, qint32 &blue)
{
    // Read as the text says: last two, the two from the third digit, the first two (one reading for six digits).
    const QString hex = QString::number(quint32(colour), 16).rightJustified(6, QLatin1Char('0'));
    red = vb::Right(hex, 2).toInt(nullptr, 16);
    green = vb::Mid(hex, 3, 2).toInt(nullptr, 16);
    blue = vb::Left(hex, 2).toInt(nullptr, 16);
}

} // namespace viewer::render
