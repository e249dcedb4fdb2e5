// Automation stand-in: objects created by ProgID from in-process libraries in the program folder, and members
// called late, by name, with by-reference arguments. Automation objects are QObjects whose members are
// Q_INVOKABLE methods (a `QString &` or `QVariant &` parameter is by reference) and Q_PROPERTYs.
// Results and errors cross the boundary as values and texts, never as exceptions.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace automation {

using Factory = std::function<QObject *()>;

// Registers a class that lives in this process (the office stand-ins, test doubles).
void registerClass(const QString &progId, Factory factory);

// Creates an object by ProgID: a class registered in-process, else the library named by the ProgID's first part
// ("Orvane.clsAction" → the library Orvane in the binaries' folder, or the one recorded by its registration).
// Returns nullptr and sets *error to a readable text when the class cannot be had. The caller owns the object.
QObject *CreateObject(const QString &progId, QString *error = nullptr);

// Calls a member by name. args are updated in place for by-reference parameters; *byRef, when given, tells for
// each argument whether the member took it by reference. A property is read with no argument and written with
// one. Returns "" on success, else an error text (unknown member, wrong arguments).
QString CallByName(QObject *object, const QString &member, QVariantList &args, QVariant *result = nullptr,
                   QList<bool> *byRef = nullptr);

// Convenience: call with arguments by value; returns the result, or an "Error: …" text when the call failed.
QVariant Invoke(QObject *object, const QString &member, const QVariantList &args = {});

// Records a ProgID as served by a library file (what a library's DllRegisterServer calls).
void RegisterProgId(const QString &progId, const QString &libraryFile);
void UnregisterProgId(const QString &progId);
QString RegisteredLibrary(const QString &progId);
// Records progId as served by the library file that holds the address anchor; 0 on success.
int RegisterServerFile(const QString &progId, const void *anchor);

} // namespace automation

// Entry points every automation library exports (extern "C"):
//   QObject *DllGetClassObject(const char *progId)  — a new object of the class, or nullptr
//   int DllRegisterServer(void)                      — records the library's ProgIDs; 0 on success
//   int DllUnregisterServer(void)
//   int DllCanUnloadNow(void)                        — 0 when no object of the library is alive
#define TALVO_AUTOMATION_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the four entry points of a library that serves one class (the class counts its live objects).
#define TALVO_AUTOMATION_SERVER(PROGID, CLASS)                                                                    \
    static void talvoLibraryAnchor() {}                                                                          \
    TALVO_AUTOMATION_EXPORT QObject *DllGetClassObject(const char *progId)                                       \
    {                                                                                                             \
        if (QString::fromUtf8(progId).compare(QStringLiteral(PROGID), Qt::CaseInsensitive) == 0)                  \
            return new CLASS;                                                                                     \
        return nullptr;                                                                                           \
    }                                                                                                             \
    TALVO_AUTOMATION_EXPORT int DllRegisterServer()                                                              \
    {                                                                                                             \
        return automation::RegisterServerFile(QStringLiteral(PROGID), reinterpret_cast<const void *>(&talvoLibraryAnchor)); \
    }                                                                                                             \
    TALVO_AUTOMATION_EXPORT int DllUnregisterServer()                                                            \
    {                                                                                                             \
        automation::UnregisterProgId(QStringLiteral(PROGID));                                                     \
        return 0;                                                                                                 \
    }                                                                                                             \
    TALVO_AUTOMATION_EXPORT int DllCanUnloadNow() { return CLASS::liveCount() == 0 ? 0 : 1; }
