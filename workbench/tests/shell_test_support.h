// What the shell tests share: readable QStrings in failure messages and the line break answers are built with.
#pragma once
#include "tests/support/QtPrinters.h"

#include <QString>

inline const QString CRLF = QStringLiteral("\r\n");
