/*
 * Turns a number into text with at most the given decimals, ties rounded to even, no locale, no
 * trailing zeros and no "-0". A value that is not finite gives "0".
 */
#include "viewer/authoring/SpecNumber.h"

#include <cfenv>
#include <cmath>

namespace viewer {

QString SpecNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Decimals are clamped to 0 through 9.
    decimals = qBound(0, decimals, 9);
    const double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // When scaling overflows, the value is written whole without rounding to decimals.
    if (!std::isfinite(scaled))
        return QString::number(value, 'f', 0);
    // nearbyint rounds ties to even in the default rounding mode.
    const int mode = std::fegetround();
    // The rounding mode is forced only for this call and then restored, so the caller's mode is
    // unchanged. For example, 0.125 with 2 decimals scales to 12.5, which rounds to 12 and gives
    // "0.12".
    std::fesetround(FE_TONEAREST);
    scaled = std::nearbyint(scaled);
    std::fesetround(mode);
    QString text = QString::number(scaled / scale, 'f', decimals); // QString::number ignores the locale
    // Zeros are trimmed only after a decimal point, so "100" keeps them while "2.50" becomes
    // "2.5".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value such as -0.001 at 2 decimals gives "-0.00", trimmed to "-0", which is
    // written as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace viewer
