// The editor's colour scheme: text colours by colour class and background colours by role. Two schemes are built
// in (1 light, 2 dark); in the workbench's build the light one can be overlaid by the file "ColorSch.def".
#pragma once
#include "controls/ControlBuild.h"
#include "platform/forms/Colors.h"

#include <QString>
#include <array>

namespace editor {

struct ColourScheme {
    std::array<forms::Color, 11> text{}; // TextColors 0..10: entry k colours class k, 0 plain text
    std::array<forms::Color, 13> back{}; // BackColors 0..12: the schemes fill 0..8, the file 0..9

    // Scheme 2 is the dark one; every other number gives the light one. The builds of the command library and
    // of the colour-scheme editor have their own two dark backgrounds; the help viewer has the light one only.
    static ColourScheme BuiltIn(int scheme, ControlBuild build = ControlBuild::Workbench);

    // Applies the text of a "ColorSch.def" file: ignored when 50 characters or fewer; only lines ended by CR LF;
    // each trimmed, lines of 2 characters or fewer skipped; digit 1 = entry, character 2 "1" = background,
    // else text; the rest the colour as a decimal number. Lines that are not in that form are skipped.
    void ApplyDefFile(const QString &fileText);
};

// LoadColorScheme: the built-in scheme, and for the light scheme of the workbench's build the file
// "ColorSch.def" of the program folder when the colour-scheme setting is exactly "USER".
ColourScheme LoadColourScheme(int scheme, ControlBuild build, const QString &colorSchemeSetting);

} // namespace editor
