// The keyboard layout of the process: US English or Russian. Programs switch it after retyping a selection in
// the other layout; text typed while the Russian layout is active is mapped from the Latin keys to the Cyrillic
// letters on the same keys (TypedText), so the switch has the effect the user expects on any desktop layout.
#pragma once
#include <QString>

namespace kbd {

enum Layout { US = 0, Russian = 1 };

// The system's layout identifiers.
inline const QString kUS = QStringLiteral("00000409");
inline const QString kRussian = QStringLiteral("00000419");

Layout CurrentLayout();
void SetLayout(Layout layout);
// Loads and activates a layout by its identifier ("00000409" or "00000419"); false for any other.
bool LoadKeyboardLayout(const QString &id);
// The identifier of the active layout.
QString LayoutId();
// Switches to the other layout and returns the new one.
Layout ToggleLayout();

// Text as typed on the active layout: with Russian active, characters of the Latin keys become the Cyrillic
// letters of the same keys; with US active it is unchanged.
QString TypedText(const QString &text);

} // namespace kbd
