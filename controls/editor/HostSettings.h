// What the editor reads of its host's shared settings. The host (the workbench shell, the help viewer) sets them;
// the editor only reads them.
#pragma once
#include <QString>

namespace editor {

// The workbench's colour-scheme choice, from the setting "CSCHEMA:"; "USER" makes the light scheme read
// "ColorSch.def". Empty until the shell sets it.
QString ColorSchemeSetting();
void SetColorSchemeSetting(const QString &value);

// The picture folder written after the program folder: "\Pictures\" unless a gallery was chosen.
QString PicturesDir();
void SetPicturesDir(const QString &value);

// The folder of the picture show that the help viewer has open (its build of the editor loads pictures there).
QString ShowFolder();
void SetShowFolder(const QString &value);

} // namespace editor
