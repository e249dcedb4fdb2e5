// What the Virmont tests share: readable QStrings in failure messages, the texts answers are built from, and
// one command line sent to a clsAction.
#pragma once
#include "cmdlib/clsAction.h"
#include "tests/support/QtPrinters.h"

#include <QString>

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString kNoConnection =
    QStringLiteral("Error: Connection is not established.\r\nCan not connect to DataBase.");

// The one character of code.
inline QString C(int code)
{
    return QString(QChar(char16_t(code)));
}

// clsAction::Command takes the line by reference; a test keeps its own copy.
inline QString send(virmont::clsAction &a, const QString &line)
{
    QString l = line;
    return a.Command(l);
}
