// Orvane.clsAction created by its ProgID: the wizard command language and runs of shipped scripts.
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString C1 = QString(QChar(1));
const QString C2 = QString(QChar(2));
const QString C3 = QString(QChar(3));

class WizardCommand : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    std::unique_ptr<QObject> object;

    void SetUp() override
    {
        // The shipped library lies beside the programs; the test folder copies only the data folders.
        const QString lib = ProgramFolder::path() + "/LibCode.txt";
        QFile::remove(lib);
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/LibCode.txt", lib));
        QString error;
        object.reset(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
        ASSERT_TRUE(object) << error.toStdString();
    }
    QString command(const QString &line)
    {
        return automation::Invoke(object.get(), QStringLiteral("Command"), {line, QVariant()}).toString();
    }
    QString connect(const QString &line)
    {
        return automation::Invoke(object.get(), QStringLiteral("Connect"), {line, QVariant()}).toString();
    }
    QString workshopFile(const QString &name, const QString &text)
    {
        const QString path = ProgramFolder::path() + "/WorkShop/" + name;
        EXPECT_TRUE(textfiles::PutFileText(path, text, nullptr, textfiles::LineEnds::AsGiven));
        return path;
    }
};

TEST_F(WizardCommand, WordsAndErrors)
{
    struct Case {
        QString line, answer;
    } cases[] = {
        {"APPPATH:/opt/host/", "OK"},
        {"nothing", "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF},
        {":RUN", "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF},
        {"Bogus:x", "Error: BOGUS: Error. Unknown Command_Name" + CRLF},
        {" RUN:Hello.kvz", "Error:  RUN: Error. Unknown Command_Name" + CRLF}, // not trimmed
        {"putparams:a" + C2 + "b", "OK"},
        {"GETPARAMS:", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(command(c.line), c.answer) << c.line.toStdString();
    EXPECT_EQ(connect("Set:"), "");
    EXPECT_EQ(connect("Reset:"), "");
    EXPECT_EQ(connect("Other:"), "");
    EXPECT_EQ(connect("x"), "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF);
}

TEST_F(WizardCommand, RunsShippedScriptsAndLibraryItems)
{
    EXPECT_EQ(command("RUN:Hello.kvz"), "Hello  World" + CRLF);
    EXPECT_EQ(command("RUN:abc{hello}!tail"), "Hello" + CRLF) << "the label after the last brace, upper-cased";
    EXPECT_EQ(command("RUN:x{NOSUCHITEM}"), "") << "a label not in the library runs nothing";
    EXPECT_EQ(command("RUN:{NOSUCHITEM}"), "OK") << "a brace first names a file, here a missing one";
    EXPECT_EQ(command("RUNSCRIPT:CODE{" + CRLF + "<% EXIT %>"), "OK") << "an empty result answers OK";

    QFile lib(ProgramFolder::path() + "/LibCode.txt");
    ASSERT_TRUE(lib.open(QIODevice::Append));
    lib.write("{MENU1}\r\nMENU{\r\nitem\r\n}\r\n");
    lib.close();
    EXPECT_EQ(command("RUN:x{menu1}"), "MENU{" + CRLF + "item" + CRLF + "}" + CRLF + CRLF) << "a menu item answers its text";
}

TEST_F(WizardCommand, RunErrorsAnswerError)
{
    const QString answer = command("RUNSCRIPT:FILE:$NOWHERE+x.kvz" + CRLF + "CODE{" + CRLF + "text" + CRLF);
    EXPECT_EQ(answer, "Error: Script file doesn't exists in specified directory." + CRLF
                          + "May be you have not saved Project yet.");
    workshopFile("selfref.kvz", "FILE:selfref.kvz");
    EXPECT_TRUE(command("RUN:selfref.kvz").startsWith("Error: Script file ")) << "never OK for a failure";
}

TEST_F(WizardCommand, ParametersTravelBetweenHostAndScript)
{
    workshopFile("params.kvz", "CODE{\r\n<% DIM a, b\r\nGETPARAMS(a, b)\r\nPUTPARAMS(b + \",\" + a) %>\r\n}\r\n");
    EXPECT_EQ(command("PUTPARAMS:one" + C2 + "two"), "OK");
    EXPECT_EQ(command("RUN:params.kvz"), "OK");
    EXPECT_EQ(command("GETPARAMS:"), C1 + "two,one" + C1);
    EXPECT_EQ(command("GETPARAMS:"), C1 + "two,one" + C1) << "reading does not clear";
    EXPECT_EQ(command("RUN:params.kvz"), "OK");
    EXPECT_EQ(command("GETPARAMS:"), C1 + "0,0" + C1) << "the host's parameters served one run";

    std::string otherThread;
    std::thread([&] {
        std::unique_ptr<QObject> o(automation::CreateObject(QStringLiteral("Orvane.clsAction")));
        otherThread = automation::Invoke(o.get(), QStringLiteral("Command"), {QStringLiteral("GETPARAMS:"), QVariant()})
                          .toString()
                          .toStdString();
    }).join();
    EXPECT_EQ(otherThread, "") << "another thread has its own buffers";
}

} // namespace
