#include "platform/forms/Twips.h"

#include <cmath>
#include <limits>

namespace forms {

qint32 CLng(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    if (v <= lo)
        return std::numeric_limits<qint32>::min();
    if (v >= hi)
        return std::numeric_limits<qint32>::max();
    // Written out rather than left to the floating-point rounding mode, which a library could have changed.
    const double f = std::floor(v);
    const double d = v - f;
    double r = f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0))
        r = f + 1.0;
    return qint32(r);
}

} // namespace forms
