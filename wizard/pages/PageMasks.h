// The input masks of a page's text boxes of kind "D" (date) and "N" (number). Each takes the box's text and
// caret (characters before it) after a change and gives the text and caret the box then shows. A mask that
// changes the text is run again on its result until it holds, so pasted text comes out as typed text would.
#pragma once
#include <QDate>
#include <QString>

namespace orvane::pages {

struct MaskedText {
    QString text;
    int caret = 0;
    bool operator==(const MaskedText &) const = default;
};

// Digits and ".\/" stay. The first key typed into an empty box is followed by the rest of today's date,
// DD.MM.YYYY; a digit typed into a full date (10 or 8 characters) replaces the digit after it and the caret
// jumps over a following separator.
MaskedText ApplyDateMask(const QString &text, int caret, const QDate &today);
// Digits and "." stay, "-" only first; at most 8 digits after the last ".".
MaskedText ApplyNumberMask(const QString &text, int caret);

} // namespace orvane::pages
