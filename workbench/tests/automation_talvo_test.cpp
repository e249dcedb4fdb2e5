// The workbench reaches the wizard library only by ProgID, the way it creates its LangObj.
#include "platform/automation/Automation.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// Creates the library by ProgID, as the shell creates LangObj, and calls Command with an unknown
// command word and a null context. The call itself must succeed (an empty error text), while the
// answer text starts with "Error:".
TEST(TalvoAutomation, WizardLibraryByProgIdAnswersErrorForAnUnknownCommand)
{
    QString err;
    std::unique_ptr<QObject> lang(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &err));
    ASSERT_TRUE(lang) << err.toStdString() << " (build Orvane first)";
    QVariantList args{QStringLiteral("XYZ:1"), QVariant()};
    QVariant result;
    EXPECT_EQ(automation::CallByName(lang.get(), QStringLiteral("Command"), args, &result), QString());
    EXPECT_TRUE(result.toString().startsWith(QStringLiteral("Error:"))) << result.toString().toStdString();
}

// An unregistered ProgID gives a null object and an error text that names it, instead of a crash.
TEST(TalvoAutomation, UnknownProgIdIsAClearErrorNotACrash)
{
    QString err;
    EXPECT_EQ(automation::CreateObject(QStringLiteral("Orvane.clsMissing"), &err), nullptr);
    EXPECT_TRUE(err.startsWith(QStringLiteral("Error: cannot create object \"Orvane.clsMissing\""))) << err.toStdString();
}
