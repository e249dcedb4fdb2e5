// A block runner on a headless interpreter, in the test program folder with its own script library.
#pragma once
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "wizard/core/ScriptRunner.h"

#include <QDir>
#include <gtest/gtest.h>

namespace orvane::testing {

// Records every code text the executor is handed, then runs it.
class RecordingRun : public ScriptInterpreter {
public:
    using ScriptInterpreter::ScriptInterpreter;
    // Every code text passed to RunStatements, in the order received, recorded before it runs.
    QStringList codes;
    void RunStatements(QString &code) override
    {
        codes << code;
        ScriptInterpreter::RunStatements(code);
    }
};

// Members are built in declaration order, so host exists before run takes its address and run
// before runner is bound to it.
class ScriptRun : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    HeadlessHost host;
    RecordingRun run{&host};
    ScriptRunner runner{run};
    QString workshop = ProgramFolder::path() + QStringLiteral("/WorkShop/");
    QString library = ProgramFolder::path() + QStringLiteral("/LibCode.txt");

    void SetUp() override
    {
        QDir().mkpath(workshop);
        // Each test starts from a library with one {COMMON} block; a test that needs another calls
        // setLibrary again.
        setLibrary(QStringLiteral("{COMMON}\r\n$GREETING=Hi there\r\n}\r\n"));
    }
    // An ASSERT failure here returns from setLibrary only, so the test goes on unless it checks
    // HasFatalFailure.
    void setLibrary(const QString &text) { ASSERT_TRUE(textfiles::PutFileText(library, text)); }
    QString script(const QString &name, const QString &text)
    {
        const QString path = workshop + name;
        // Unlike setLibrary, scripts are written with LineEnds::AsGiven.
        EXPECT_TRUE(textfiles::PutFileText(path, text, nullptr, textfiles::LineEnds::AsGiven));
        return path;
    }
    void go(const QString &text) { runner.RunBlocks(text); }
    // Message boxes of the run by title, first line of each.
    QStringList boxesTitled(const QString &title)
    {
        QStringList out;
        for (const auto &r : boxes->records)
            if (r.kind == QLatin1String("MsgBox") && r.title == title)
                out << r.prompt.section(QStringLiteral("\r\n"), 0, 0);
        return out;
    }
    QString var(const QString &name)
    {
        QString value;
        // The "<undeclared>" marker keeps a failed lookup apart from a variable whose value is
        // empty.
        return run.LookupVariable(name, value) ? value : QStringLiteral("<undeclared>");
    }
    QStringList errorBoxes() { return boxesTitled(QStringLiteral("Vexmoor")); }
};

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString kUseForm = QStringLiteral("Use Form{...} or CODE{...} blocks for execution.");

} // namespace orvane::testing
