// A stand-in for the wizard library, registered under its ProgID by the tests that use it: it records every call
// and answers a command by the first matching prefix, "OK" otherwise.
#pragma once
#include "platform/data/Ado.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

class FakeWizard : public QObject {
    Q_OBJECT
public:
    static inline QStringList calls;
    static inline QMap<QString, QString> answers; // by command prefix
    static inline int created = 0;
    static inline bool lentConnection = false;
    static inline QVariant lent; // what the last "Set:" lent

    FakeWizard() { ++created; }
    Q_INVOKABLE QString Command(QString &text, QVariant &)
    {
        calls << QStringLiteral("Command ") + text;
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            if (text.startsWith(it.key()))
                return it.value();
        return QStringLiteral("OK");
    }
    Q_INVOKABLE QString Connect(QString &text, QVariant &connection)
    {
        calls << QStringLiteral("Connect ") + text;
        lentConnection = connection.canConvert<ado::Connection>();
        if (text == QLatin1String("Set:"))
            lent = connection;
        return QString();
    }
};
