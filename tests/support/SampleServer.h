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
// A copy of the build's Oracle sample server (Data/ORASAMPLE: one file per owner, HR and SALES) in a new folder of
// the test's program folder's Data/; its name, the Data Source that reaches it ("" when the build has none).
QString freshOracleSampleServer();
// The Oracle sample server's connection text for an owner on a Data Source.
QString oracleConnectString(const QString &dataSource, const QString &owner = QStringLiteral("SALES"));

// An owner's script of the Oracle sample server, with LF line ends as the loader runs it.
QString oracleSampleScript(const QString &owner);
// A PL/SQL unit of an owner's script as the dictionary keeps it: from its kind ("PACKAGE BODY ORDER_PKG") to the
// line before its "/", with CR LF line ends as the catalogue routines hand texts back; "" when it is not there.
QString oracleSampleUnit(const QString &owner, const QString &head);
// An object name as the workbench hands it to the catalogue (type mark, owner, the lists' ".  ") and the source
// text that comes back for it.
struct NamedText {
    QString name;
    QString text;
};
// The names both catalogue layers take alike on the Oracle sample: the package ORDER_PKG by its marks, with and
// without its owner and under the wrong one, a function, an object type's body and a trigger.
QList<NamedText> oracleSampleTextCases();

// A view's query in an owner's script, as Oracle keeps it: what follows "AS", up to its ";", with CR LF line ends.
QString oracleSampleViewQuery(const QString &owner, const QString &view);

// An embedded server on folder, opened on database; the error text when it does not open.
std::unique_ptr<ado::Provider> openEmbedded(const QString &folder, const QString &database, QString *error);

} // namespace testsupport
