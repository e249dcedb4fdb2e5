// The registry stand-in: per-user settings under the application "Talvo" (QSettings), addressed the system's way
// by application name, section and key. Names are matched regardless of case, as the registry does.
#pragma once
#include <QString>

namespace sys {

// The stored value, or def when there is none.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def = QString());
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// Deletes one key, or the whole section when key is empty, or the whole application when section is empty too.
void DeleteSetting(const QString &appName, const QString &section = QString(), const QString &key = QString());

} // namespace sys
