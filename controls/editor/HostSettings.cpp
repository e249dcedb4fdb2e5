/*
 * Keeps process-wide editor settings in one function-local static; getters return copies and
 * setters overwrite. The pictures folder starts as "\Pictures\" and the other two settings start
 * empty.
 */
#include "controls/editor/HostSettings.h"

namespace editor {

namespace {
struct Settings {
    QString colorScheme;
    QString picturesDir = QStringLiteral("\\Pictures\\");
    QString showFolder;
};
Settings &settings()
{
    // Created on the first call and kept until the program exits.
    static Settings s;
    return s;
}
} // namespace

QString ColorSchemeSetting() { return settings().colorScheme; }
void SetColorSchemeSetting(const QString &value) { settings().colorScheme = value; }
QString PicturesDir() { return settings().picturesDir; }
void SetPicturesDir(const QString &value) { settings().picturesDir = value; }
QString ShowFolder() { return settings().showFolder; }
void SetShowFolder(const QString &value) { settings().showFolder = value; }

} // namespace editor
