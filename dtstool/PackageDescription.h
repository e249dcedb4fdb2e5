// The package description shown in the detail list: properties, connections, global variables, steps and their
// chain, tasks with their transformations, and the kept properties of tasks and script steps. The short form
// (during a find) holds only the global variables, the steps title and the two property sections.
#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>

namespace dts {
struct PackageData;
}

namespace brindlet {

// A property value as text: "" for Null, True/False, dates as the package list shows them.
QString PropertyText(const QVariant &value, const QLocale &locale = QLocale::system());
// NullToText: "Null" for Null, else the value as text.
QString NullToText(const QVariant &value, const QLocale &locale = QLocale::system());

QString PackageDescription(const dts::PackageData &package, const QString &packageName, bool full,
                           const QLocale &locale = QLocale::system());

} // namespace brindlet
