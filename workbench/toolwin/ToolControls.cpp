/*
 * Looks up a control for a tool-window kind and calls members on hosted controls. Two registries
 * keyed by upper-cased prog id feed CreateToolControl: ids registered with the automation layer
 * through RegisterToolControl, and factories for the workbench's own controls. CreateToolControl
 * maps the kind to a prog id, uses the own factory or the automation layer, and falls back to the
 * factory if that fails. Ids that were never registered get a placeholder, and objects that are
 * not widgets are refused. CallMember wraps CallByName, and HostOf and HostKind find the nearest
 * ancestor with an mLngID property.
 */
#include "workbench/toolwin/ToolControls.h"

#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/ucToolPlaceholder.h"

#include <QHash>
#include <QSet>
#include <QWidget>

Q_LOGGING_CATEGORY(lcToolWin, "talvo.toolwin")

namespace toolwin {

namespace {
// Function-local statics are built on first use, so registering from other static initialisers
// still finds them ready.
QSet<QString> &registeredIds()
{
    static QSet<QString> ids;
    return ids;
}

QHash<QString, automation::Factory> &defaultControls()
{
    static QHash<QString, automation::Factory> factories;
    return factories;
}
} // namespace

void RegisterDefaultToolControl(const QString &progId, automation::Factory factory)
{
    // A later registration under the same id, in any case, replaces the earlier factory.
    defaultControls().insert(progId.toUpper(), std::move(factory));
}

void RegisterToolControl(const QString &progId, automation::Factory factory)
{
    // Only the upper-cased id is recorded here; the automation layer receives the id as given.
    registeredIds().insert(progId.toUpper());
    automation::registerClass(progId, std::move(factory));
}

QWidget *CreateToolControl(int kind, QString *error)
{
    // An unknown kind is the only case that fails before any lookup, and it gets no placeholder.
    const ToolKindInfo *info = KindInfo(kind);
    if (!info) {
        if (error)
            *error = QStringLiteral("There is no tool window of kind %1.").arg(kind);
        return nullptr;
    }
    const QString progId = QString::fromLatin1(info->progId);
    const QString key = progId.toUpper();
    QString why;
    QObject *object = nullptr;
    // The workbench's own control serves its kind unless a class was registered for it or a library recorded as
    // serving it: asking the automation layer first would only report the library it cannot find.
    if (!registeredIds().contains(key) && defaultControls().contains(key) && automation::RegisteredLibrary(progId).isEmpty())
        object = defaultControls().value(key)();
    else
        object = automation::CreateObject(progId, &why);
    // If the automation layer could not create the object for an id that RegisterToolControl never
    // recorded, the workbench's own control is used after all.
    if (!object && !registeredIds().contains(key) && defaultControls().contains(key))
        object = defaultControls().value(key)();
    if (!object) {
        // A registered class that fails passes the automation layer's reason back instead of being
        // replaced by the placeholder.
        if (registeredIds().contains(progId.toUpper())) {
            if (error)
                *error = why;
            return nullptr;
        }
        qCInfo(lcToolWin) << "no class serves" << progId << "- the stand-in is used";
        return new ucToolPlaceholder(progId);
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) {
        // The caller receives nothing it could own, so the created object is deleted here.
        delete object;
        if (error)
            *error = QStringLiteral("The class \"%1\" is not a window control.").arg(progId);
        return nullptr;
    }
    return widget;
}

bool CallMember(QObject *control, const QString &member, QVariantList &args, QVariant *result)
{
    const QString err = automation::CallByName(control, member, args, result);
    if (err.isEmpty())
        return true;
    qCDebug(lcToolWin) << "call of" << member << "skipped:" << err;
    return false;
}

bool CallMember(QObject *control, const QString &member)
{
    QVariantList none;
    return CallMember(control, member, none);
}

QObject *HostOf(const QWidget *control)
{
    // The search starts at the parent, not the control itself. indexOfProperty only sees
    // properties declared in the meta-object.
    for (QObject *p = control ? control->parent() : nullptr; p; p = p->parent())
        if (p->metaObject()->indexOfProperty("mLngID") >= 0)
            return p;
    return nullptr;
}

int HostKind(const QWidget *control)
{
    // -1 stands for a control with no host, including a null control.
    QObject *host = HostOf(control);
    return host ? host->property("mLngID").toInt() : -1;
}

} // namespace toolwin
