// The families the controls draw their text in. A family that the machine lacks is never left to the font
// configuration's substitution (which may pick a thin or odd face): fixed-width text falls back to the system's
// fixed-width font, other text to the application's font.
#pragma once
#include <QString>

// A substitute the application set for the name comes first (QFont::insertSubstitution).
// The named family when the machine has it, else the system's fixed-width family.
QString FixedFontFamily(const QString &name);
// The named family when the machine has it, else the application font's family.
QString TextFontFamily(const QString &name);
