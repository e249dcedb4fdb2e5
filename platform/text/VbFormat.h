// FORMAT( of the script language: a value given as text, formatted by a format text written the way the
// system's scripts write them: named formats ("Fixed", "Short Date", "Yes/No" …), number formats with
// sections ("#,##0.00;(#,##0.00);Zero", "0.00%", "0.00E+00"), date and time formats ("dd.mm.yyyy hh:nn:ss",
// "ddd", "ww", "AM/PM") and text formats ("@@@", ">", "!&&&"). Weeks start on Sunday and the first week is
// the one of 1 January. Numbers use "." and "," whatever the locale; names of days and months follow it.
#pragma once
#include <QString>

namespace orvane::script {

QString FormatValue(const QString &value, const QString &format);

} // namespace orvane::script
