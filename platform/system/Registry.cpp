#include "platform/system/Registry.h"

#include <QSettings>

namespace sys {

namespace {

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talvo"), QStringLiteral("Talvo"));
}

// "/" and "\" would open sub-groups; they are part of a name here.
QString clean(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

// The name as stored when one differs only in case, else the name itself.
QString match(const QStringList &existing, const QString &name)
{
    for (const QString &e : existing)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

// Enters the groups of app and section as they are spelt in the store; false when one is missing.
bool enter(QSettings &s, const QString &appName, const QString &section)
{
    const QString app = match(s.childGroups(), clean(appName));
    const bool appFound = s.childGroups().contains(app);
    s.beginGroup(app);
    if (section.isEmpty())
        return appFound;
    const QString sec = match(s.childGroups(), clean(section));
    const bool secFound = appFound && s.childGroups().contains(sec);
    s.beginGroup(sec);
    return secFound;
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &def)
{
    QSettings s = store();
    if (!enter(s, appName, section))
        return def;
    const QString k = match(s.childKeys(), clean(key));
    return s.contains(k) ? s.value(k).toString() : def;
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    QSettings s = store();
    enter(s, appName, section);
    s.setValue(match(s.childKeys(), clean(key)), value);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    QSettings s = store();
    if (section.isEmpty()) {
        s.remove(match(s.childGroups(), clean(appName)));
        return;
    }
    if (key.isEmpty()) {
        if (enter(s, appName, QString()))
            s.remove(match(s.childGroups(), clean(section)));
        return;
    }
    if (enter(s, appName, section))
        s.remove(match(s.childKeys(), clean(key)));
}

} // namespace sys
