// The arithmetic the page drawing is written in: whole numbers rounded half to even, single precision, the
// truncating "\" and leading-number reads with "." as the point. A value these cannot take (overflow, division
// by zero, a palette number outside 0..15, a text that is no number) raises RenderFault, which the drawing
// routine catches at its one exit and logs.
#pragma once
#include "platform/forms/Colors.h"

#include <QLoggingCategory>
#include <QString>
#include <stdexcept>

namespace viewer::render {

Q_DECLARE_LOGGING_CATEGORY(lcRender)

struct RenderFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Half to even into a Long; NaN or out of range is a fault.
qint32 RoundLong(double v);
inline double Single(double v) { return double(float(v)); }
// "\": both sides rounded to Long, the quotient truncated towards zero; division by zero is a fault.
qint32 IntDiv(double a, double b);
// a / b as the run time divides: by zero is a fault.
double Divide(double a, double b);
// Leading decimal number, "." as the point whatever the locale, blanks skipped; 0 without one.
double ValDot(const QString &text);
// A whole number text (or any numeric text, rounded); a fault otherwise.
qint32 WholeOf(const QString &text);
bool IsNumberText(const QString &text);

// The sixteen fixed colours; any other number is a fault.
forms::Color PaletteColor(qint64 n);
// Text colours: above 15 a colour value, else a palette number (a negative one is a fault).
forms::Color TextColour(qint64 n);
// The nine border tones 1..9; every other number white. A text that is no number is a fault.
forms::Color GetIndexColor(const QString &number);
// A colour's hexadecimal text padded to six digits: red the last two, green the middle, blue the first two.
void SplitRGB(qint32 colour, qint32 &red, qint32 &green, qint32 &blue);

} // namespace viewer::render
