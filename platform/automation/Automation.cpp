/*
 * Creates automation objects by ProgID and calls their members late, by name, through Qt's
 * meta-object system. CreateObject first looks in an in-process factory table. Failing that, it
 * loads a shared library named by the ProgID's first part, or one whose path was recorded in a
 * QSettings store, and asks the library's DllGetClassObject for an object. Loaded libraries are
 * cached in a mutex-guarded registry and are not unloaded here. CallByName matches a method or
 * slot by name and argument count, converts each QVariant argument to the parameter's type,
 * invokes it and copies back non-const reference arguments; if no method fits, it tries a property
 * of that name.
 */
#include "platform/automation/Automation.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <dlfcn.h>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>

Q_LOGGING_CATEGORY(lcAutomation, "talvo.automation")

namespace automation {

namespace {

// One instance per process. Both tables are read and written only while mutex is held.
struct Registry {
    QMutex mutex;
    QHash<QString, Factory> factories; // upper-cased ProgID
    // Each QLibrary is kept for the rest of the process, so function pointers resolved from it
    // stay callable.
    QHash<QString, QLibrary *> libraries; // by file path, loaded once per process
};

Registry &reg()
{
    static Registry r;
    return r;
}

// Keys in this store are upper-cased ProgIDs and values are absolute library paths, so lookups
// ignore the ProgID's case.
QSettings classStore()
{
    return QSettings(QStringLiteral("Talvo"), QStringLiteral("Classes"));
}

using GetClassObjectFn = QObject *(*)(const char *);

// For each folder, "lib<name>.so" is tried before "<name>.so", and the binaries folder before the
// program folder. removeDuplicates keeps one entry when both folders are the same. Example:
// "Orvane" gives "<bin>/libOrvane.so", "<bin>/Orvane.so", then the same two under the program
// folder.
QStringList candidateFiles(const QString &libName)
{
    QStringList dirs{ProgramFolder::binPath(), ProgramFolder::path()};
    dirs.removeDuplicates();
    QStringList files;
    // ProgIDs are case-insensitive: "virmont.clsaction" finds libVirmont.so.
    for (const QString &d : dirs) {
        files << ProgramFolder::nativePath(d + QStringLiteral("/lib") + libName + QStringLiteral(".so"))
              << ProgramFolder::nativePath(d + QLatin1Char('/') + libName + QStringLiteral(".so"));
    }
    return files;
}

} // namespace

void registerClass(const QString &progId, Factory factory)
{
    QMutexLocker lock(&reg().mutex);
    // Inserting a ProgID that is already registered replaces its earlier factory.
    reg().factories.insert(progId.toUpper(), std::move(factory));
}

void RegisterProgId(const QString &progId, const QString &libraryFile)
{
    QSettings s = classStore();
    // The path is stored absolute, so the record does not depend on the working directory at
    // lookup time.
    s.setValue(progId.toUpper(), QFileInfo(libraryFile).absoluteFilePath());
}

void UnregisterProgId(const QString &progId)
{
    QSettings s = classStore();
    s.remove(progId.toUpper());
}

int RegisterServerFile(const QString &progId, const void *anchor)
{
    // The exported entry points share their names across libraries, so the file is found from a local address.
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object. In that case the function
    // returns 1 and nothing is recorded.
    if (!dladdr(anchor, &info) || !info.dli_fname)
        return 1;
    RegisterProgId(progId, QString::fromLocal8Bit(info.dli_fname));
    return 0;
}

QString RegisteredLibrary(const QString &progId)
{
    return classStore().value(progId.toUpper()).toString();
}

QObject *CreateObject(const QString &progId, QString *error)
{
    auto fail = [&](const QString &why) -> QObject * {
        if (error)
            *error = QStringLiteral("Error: cannot create object \"%1\": %2").arg(progId, why);
        qCWarning(lcAutomation) << "CreateObject" << progId << why;
        return nullptr;
    };
    const QString key = progId.trimmed().toUpper();
    const int dot = key.indexOf(QLatin1Char('.'));
    // The dot must have at least one character on each side. "A.B" passes, while ".B", "A." and
    // "AB" are rejected.
    if (key.isEmpty() || dot <= 0 || dot == key.size() - 1)
        return fail(QStringLiteral("not a class name"));
    {
        QMutexLocker lock(&reg().mutex);
        auto it = reg().factories.constFind(key);
        if (it != reg().factories.constEnd()) {
            Factory f = it.value();
            // The factory is copied and the lock released before it runs, so a factory that calls
            // registerClass or CreateObject does not block on this non-recursive mutex.
            lock.unlock();
            QObject *o = f();
            return o ? o : fail(QStringLiteral("the class gave no object"));
        }
    }
    // The library part names a file: a plain name only, so no ProgID can reach a library outside the folders.
    const QString libName = progId.trimmed().left(dot);
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(libName).hasMatch())
        return fail(QStringLiteral("not a class name"));
    QStringList files = candidateFiles(libName);
    const QString recorded = RegisteredLibrary(key);
    // A recorded registration is tried ahead of the folder candidates.
    if (!recorded.isEmpty())
        files.prepend(recorded);
    QString lastError = QStringLiteral("no library serves it");
    // Missing files are skipped without a message. lastError holds the reason from the last file
    // that failed, and that reason is what gets reported.
    for (const QString &file : files) {
        if (!QFileInfo::exists(file))
            continue;
        QLibrary *lib = nullptr;
        {
            QMutexLocker lock(&reg().mutex);
            lib = reg().libraries.value(file);
            if (!lib) {
                lib = new QLibrary(file);
                // Loaded locally: every library exports the same entry-point names, and global symbols would let
                // one library's DllRegisterServer stand in for another's.
                if (!lib->load()) {
                    lastError = lib->errorString();
                    delete lib;
                    continue;
                }
                // A library enters the cache only after it loads successfully. A failed load is
                // deleted, so a later call tries the file again.
                reg().libraries.insert(file, lib);
            }
        }
        // Symbol resolution runs outside the lock, on a library that stays cached from here on.
        auto fn = reinterpret_cast<GetClassObjectFn>(lib->resolve("DllGetClassObject"));
        if (!fn) {
            lastError = QStringLiteral("the library has no class entry point");
            continue;
        }
        // The entry point receives the ProgID in its original case and does its own comparison.
        const QByteArray id = progId.trimmed().toUtf8();
        if (QObject *o = fn(id.constData()))
            return o;
        lastError = QStringLiteral("the library does not serve this class");
    }
    return fail(lastError);
}

namespace {

// The reference mark is removed first, then the const prefix. Example: "const QString&" becomes
// "const QString", then "QString", which is resolved to its metatype.
QMetaType paramType(const QByteArray &name)
{
    QByteArray n = name;
    if (n.endsWith('&'))
        n.chop(1);
    if (n.startsWith("const "))
        n = n.mid(6);
    return QMetaType::fromName(n);
}

// A QVariant parameter accepts any value as it is. An invalid value becomes a default-constructed
// value of the target type, such as 0 for int. Conversion happens on a copy, so v is left
// unchanged when it fails.
bool convertTo(QVariant &v, QMetaType t)
{
    if (t.id() == QMetaType::QVariant)
        return true;
    if (v.metaType() == t)
        return true;
    if (!v.isValid()) {
        v = QVariant(t);
        return true;
    }
    QVariant c = v;
    if (!c.convert(t))
        return false;
    v = c;
    return true;
}

} // namespace

QString CallByName(QObject *object, const QString &member, QVariantList &args, QVariant *result, QList<bool> *byRef)
{
    // byRef is sized and set to all false before any early return, so it always has one entry per
    // argument.
    if (byRef)
        byRef->fill(false, args.size());
    if (!object)
        return QStringLiteral("Error: Object variable not set");
    const QMetaObject *mo = object->metaObject();
    bool nameSeen = false;
    // Methods are scanned from the highest index down, so the subclass's own methods, which come
    // after its superclass's in the meta-object, are tried first.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (QString::fromLatin1(m.name()).compare(member, Qt::CaseInsensitive) != 0)
            continue;
        nameSeen = true;
        // QMetaMethod::invoke takes at most ten arguments, so longer argument lists never match.
        if (m.parameterCount() != args.size() || args.size() > 10)
            continue;
        const QList<QByteArray> types = m.parameterTypes();
        // holders own the converted values and ptrs point into them. They must outlive the invoke
        // call, and by-reference parameters write their results back into holders.
        std::vector<QVariant> holders(size_t(args.size()));
        std::vector<void *> ptrs(size_t(args.size()), nullptr);
        std::vector<QByteArray> names(size_t(args.size()));
        bool ok = true;
        for (int a = 0; a < args.size(); ++a) {
            const QMetaType t = paramType(types.at(a));
            names[a] = types.at(a);
            if (t.id() == QMetaType::QVariant) {
                holders[a] = args.at(a);
                // A QVariant parameter receives a pointer to the QVariant itself, not to its
                // payload.
                ptrs[a] = &holders[a];
                continue;
            }
            holders[a] = args.at(a);
            if (!t.isValid() || !convertTo(holders[a], t)) {
                ok = false;
                break;
            }
            ptrs[a] = holders[a].data();
        }
        if (!ok)
            continue;
        // Slots beyond args.size() stay as default QGenericArgument, which invoke treats as
        // absent.
        QGenericArgument ga[10];
        for (int a = 0; a < args.size(); ++a)
            ga[a] = QGenericArgument(names[a].constData(), ptrs[a]);
        const QMetaType rt = m.returnMetaType();
        QVariant ret;
        bool invoked;
        if (rt.isValid() && rt.id() != QMetaType::Void) {
            QVariant inner;
            // A QVariant return type writes straight into inner. Any other type gets a default
            // value of that type allocated first, so invoke can write into inner.data().
            if (rt.id() != QMetaType::QVariant)
                inner = QVariant(rt);
            QGenericReturnArgument gr(rt.name(),
                                      rt.id() == QMetaType::QVariant ? static_cast<void *>(&inner) : inner.data());
            invoked = m.invoke(object, Qt::DirectConnection, gr, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6],
                               ga[7], ga[8], ga[9]);
            ret = inner;
        } else {
            invoked = m.invoke(object, Qt::DirectConnection, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6], ga[7],
                               ga[8], ga[9]);
        }
        // The first overload whose types convert is invoked. If that call fails, an error is
        // returned without trying other overloads.
        if (!invoked)
            return QStringLiteral("Error: call of %1 failed").arg(member);
        for (int a = 0; a < args.size(); ++a)
            if (names[a].endsWith('&') && !names[a].startsWith("const ")) {
                args[a] = holders[a];
                if (byRef)
                    (*byRef)[a] = true;
            }
        if (result)
            *result = ret;
        return QString();
    }
    // Properties: read with no argument, write with one.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (QString::fromLatin1(p.name()).compare(member, Qt::CaseInsensitive) != 0)
            continue;
        if (args.isEmpty()) {
            if (result)
                *result = p.read(object);
            return QString();
        }
        if (args.size() == 1) {
            QVariant v = args.at(0);
            // The value is converted to the property's type before writing. Either step failing
            // gives the same error text.
            if (!convertTo(v, p.metaType()) || !p.write(object, v))
                return QStringLiteral("Error: cannot set property %1").arg(member);
            return QString();
        }
        return QStringLiteral("Error: wrong number of arguments for property %1").arg(member);
    }
    // nameSeen separates a known member called with the wrong signature from a name that matches
    // nothing.
    if (nameSeen)
        return QStringLiteral("Error: wrong number or type of arguments for %1").arg(member);
    return QStringLiteral("Error: Object doesn't support this property or method: %1").arg(member);
}

QVariant Invoke(QObject *object, const QString &member, const QVariantList &args)
{
    // The arguments are copied, so by-reference results never reach the caller. An error text is
    // returned in place of the result.
    QVariantList a = args;
    QVariant r;
    const QString err = CallByName(object, member, a, &r);
    if (!err.isEmpty())
        return err;
    return r;
}

} // namespace automation
