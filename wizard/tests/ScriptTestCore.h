// A script core with recording stand-ins for the parts of the interpreter that live outside it.
#pragma once
#include "wizard/core/ScriptCore.h"

#include <QMap>
#include <QStringList>
#include <ostream>

// Readable failure output: control characters as \xNN.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"';
    for (QChar c : text) {
        if (c.unicode() < 32)
            *os << "\\x" << "0123456789ABCDEF"[c.unicode() >> 4] << "0123456789ABCDEF"[c.unicode() & 15];
        else
            *os << QString(c).toStdString();
    }
    *os << '"';
}

namespace orvane::testing {

class RecordingCore : public ScriptCore {
public:
    QStringList statements;              // what RunStatements received
    QString functionValue;               // the value a called script FUNCTION leaves
    QMap<QString, QString> pageValues;   // page controls by upper-case name
    QMap<QString, QString> objectAnswers; // object functions (upper-case name) and their answers
    QStringList shownPages;
    QStringList dbTasks;
    QString projectFile;

    void RunStatements(QString &code) override
    {
        statements << code;
        EvalResult = functionValue;
    }
    bool PageValue(const QString &name, QString &value) override
    {
        const auto it = pageValues.constFind(name.toUpper());
        if (it == pageValues.cend())
            return false;
        value = *it;
        return true;
    }
    void ShowPage(const QString &pageText) override
    {
        shownPages << pageText;
        EvalResult = QStringLiteral("2");
    }
    bool CallObjectFunction(const QString &name, QString &argument, QString &value) override
    {
        const auto it = objectAnswers.constFind(name);
        if (it == objectAnswers.cend())
            return false;
        value = *it + QLatin1Char('|') + argument;
        return true;
    }
    QString RunDBTask(QString &command) override
    {
        dbTasks << command;
        return QStringLiteral("OK");
    }
    QString ActiveProjectFile() override { return projectFile; }

    // Declares names at the outermost level and gives them values.
    void declare(const QString &names)
    {
        QString dim = QStringLiteral("DIMM") + names;
        DeclareVariables(dim);
    }
    void set(const QString &name, const QVariant &value) { SetVariable(VariableIndex(name), value); }
    QString eval(const QString &expression)
    {
        EvalExpr(expression);
        return ResultText();
    }
};

} // namespace orvane::testing
