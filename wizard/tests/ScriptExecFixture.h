// An interpreter run without windows: the error box and message boxes answered by a scripted modal seam,
// the page, result window and debugger by a HeadlessHost.
#pragma once
#include "platform/modal/Modal.h"
#include "wizard/core/ScriptInterpreter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace orvane::testing {

class ScriptExec : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    HeadlessHost host;
    ScriptInterpreter run{&host};

    // Starts a run of code whose lines are given one per element.
    void go(const QStringList &lines)
    {
        run.StartRun();
        run.RunScript(lines.join(QLatin1Char('\n')));
    }
    void go(const QString &line) { go(QStringList{line}); }
    QString var(const QString &name)
    {
        QString value;
        return run.LookupVariable(name, value) ? value : QStringLiteral("<undeclared>");
    }
    // The first line of every error box of the run, in order.
    QStringList errors()
    {
        QStringList out;
        for (const auto &r : boxes->records)
            if (r.kind == QLatin1String("MsgBox") && r.title == QLatin1String("Vexmoor"))
                out << r.prompt.section(QStringLiteral("\r\n"), 0, 0);
        return out;
    }
};

} // namespace orvane::testing
