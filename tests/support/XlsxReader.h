// Reads an .xlsx file with an independent reader (Debian's python3-openpyxl) for tests of the files we write.
#pragma once
#include <QJsonObject>
#include <QString>

namespace testsupport {

// The Python interpreter that has openpyxl ("" when none): Debian's own first, then the one on PATH.
QString openpyxlPython();

// The first sheet as openpyxl sees it:
// {"ok", "error", "sheet", "maxRow", "fullCalcOnLoad", "merges": ["A1:B1"…],
//  "rows": {"<n>": {"hidden", "height"}}, "cells": {"B2": {"value", "type", "bold", "color", "fill"}}}
// "value" is a number, a text or the formula ("=…"); "color" and "fill" are the file's palette entries (-1 none).
QJsonObject readXlsx(const QString &path);

} // namespace testsupport
