// Named scenes for the snapshot tool: each library registers the windows and controls it can show.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace scenes {

// Builds a ready-to-grab widget (filled, sized). The snapshot tool owns and deletes it.
using Builder = std::function<QWidget *()>;

void add(const QString &name, const QString &description, Builder builder);
QStringList names();
QString description(const QString &name);
// nullptr when no scene has that name.
QWidget *build(const QString &name);

// Registers a scene at load time: static const scenes::Registrar r("name", "what it shows", [] { ... });
struct Registrar {
    Registrar(const QString &name, const QString &description, Builder builder) { add(name, description, std::move(builder)); }
};

} // namespace scenes
