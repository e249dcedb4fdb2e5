// The library created by ProgID keeps its module state per client thread: objects of one thread share it,
// objects of another thread never see it.
#include "cmdlib/ModuleState.h"
#include "platform/automation/Automation.h"

#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

QString call(QObject *o, const QString &line)
{
    return automation::Invoke(o, QStringLiteral("Command"), {line}).toString();
}

struct Seen {
    QString owner;
    QString caller;
    QString profileStart;
    QString answer;
};

} // namespace

TEST(VirmontThreads, EachClientThreadHasItsOwnModuleState)
{
    QString error;
    std::unique_ptr<QObject> mainObject(automation::CreateObject(QStringLiteral("Virmont.clsAction"), &error));
    ASSERT_TRUE(mainObject) << error.toStdString();
    EXPECT_EQ(call(mainObject.get(), QStringLiteral("SETOWNER:main")), QStringLiteral("OK"));
    EXPECT_EQ(call(mainObject.get(), QStringLiteral("INIT:/main/folder")), QStringLiteral("OK"));

    Seen other;
    std::thread worker([&] {
        QString err;
        std::unique_ptr<QObject> a(automation::CreateObject(QStringLiteral("Virmont.clsAction"), &err));
        if (!a) {
            other.answer = err;
            return;
        }
        // A fresh thread starts from the library's initial state.
        other.owner = virmont::Module().OwnerFilter + QStringLiteral("|") + virmont::Module().CallerFolder;
        call(a.get(), QStringLiteral("SETOWNER:worker"));
        call(a.get(), QStringLiteral("INIT:/worker/folder"));
        // A second object of the same thread shares the state, and its creation clears the owner for both.
        std::unique_ptr<QObject> b(automation::CreateObject(QStringLiteral("Virmont.clsAction"), &err));
        other.caller = virmont::Module().CallerFolder;
        other.profileStart = virmont::Module().OwnerFilter;
        call(b.get(), QStringLiteral("SETOWNER:second"));
        other.answer = virmont::Module().OwnerFilter;
    });
    worker.join();

    EXPECT_EQ(other.owner, QStringLiteral("|"));
    EXPECT_EQ(other.caller, QStringLiteral("/worker/folder"));
    EXPECT_EQ(other.profileStart, QString());
    EXPECT_EQ(other.answer, QStringLiteral("second"));
    // The main thread's state is untouched by everything the worker did.
    EXPECT_EQ(virmont::Module().OwnerFilter, QStringLiteral("main"));
    EXPECT_EQ(virmont::Module().CallerFolder, QStringLiteral("/main/folder"));
    EXPECT_EQ(call(mainObject.get(), QStringLiteral("ALIAS:Person")), QStringLiteral("Per"));
}

TEST(VirmontThreads, UnknownWordAndTheTwoArgumentCommand)
{
    std::unique_ptr<QObject> o(automation::CreateObject(QStringLiteral("Virmont.clsAction")));
    ASSERT_TRUE(o);
    EXPECT_EQ(call(o.get(), QStringLiteral("XYZ:1")), QStringLiteral("Error: XYZ: Error. Unknown Command_Name\r\n"));
    // The two-argument form of Command is what scripts call; its second argument is not used.
    EXPECT_EQ(automation::Invoke(o.get(), QStringLiteral("Command"), {QStringLiteral("ALIAS:Emp"), QVariant()})
                  .toString(),
              QStringLiteral("E"));
}
