// Precompiled header of the libraries built on Qt Core alone.
#pragma once
#ifdef __cplusplus
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <QtCore/QObject>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtCore/QLoggingCategory>
#include <functional>
#include <memory>
#include <vector>
#endif
