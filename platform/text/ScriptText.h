// A script file's text as it was written: decoded as GetFileText decodes files, but with its line ends untouched,
// since a line break inside a string literal of the script is data.
#pragma once
#include <QString>

namespace textfiles {

// As GetFileText, without turning a lone LF into CR LF.
bool GetScriptText(const QString &path, QString &text, QString *error = nullptr);

} // namespace textfiles
