// Fresh copies of the embedded sample server for tests, each in a temporary folder of its own.
#pragma once
#include "tests/support/QtPrinters.h"
#include "platform/data/Provider.h"

#include <QString>
#include <memory>
#include <ostream>


namespace testsupport {

// A copy of the build's sample server (Data/SAMPLE: master.db and Sales.db); "" when the build has none.
QString freshSampleServer();
// The build's sample server folder the copies are made from.
QString sampleServerSource();
// An embedded server on folder, opened on database; the error text when it does not open.
std::unique_ptr<ado::Provider> openEmbedded(const QString &folder, const QString &database, QString *error);

} // namespace testsupport
