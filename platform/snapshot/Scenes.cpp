/*
 * Keeps a process-wide registry of named scenes, each a description plus a widget builder.
 * Registrar objects fill it during static initialization, and the snapshot tool later lists and
 * builds scenes by name.
 */
#include "platform/snapshot/Scenes.h"

#include <QMap>

namespace scenes {

namespace {
struct Scene {
    QString description;
    Builder builder;
};
QMap<QString, Scene> &table()
{
    // Created on first use, so Registrars in other files never meet an unconstructed map.
    static QMap<QString, Scene> t;
    return t;
}
} // namespace

void add(const QString &name, const QString &description, Builder builder)
{
    // Adding a name that already exists replaces the earlier scene.
    table().insert(name, Scene{description, std::move(builder)});
}

QStringList names()
{
    return table().keys();
}

QString description(const QString &name)
{
    return table().value(name).description;
}

QWidget *build(const QString &name)
{
    auto it = table().constFind(name);
    if (it == table().constEnd() || !it->builder)
        return nullptr;
    return it->builder();
}

} // namespace scenes
