// Numbers the viewer writes into show scripts: "." as decimal sign whatever the user's locale.
#pragma once
#include <QString>

namespace viewer {

// value rounded to decimals places, ties to even, written with "." and without trailing zeros ("0.5", "12",
// "-0.19"); a negative zero is "0"; NaN and infinities are "0" so that a script never receives them.
QString SpecNumber(double value, int decimals);

} // namespace viewer
