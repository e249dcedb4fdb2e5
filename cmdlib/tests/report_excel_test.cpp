// The EXCEL word on the sample server: reports from templates and plain exports, read back with openpyxl.
#include "cmdlib/clsAction.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/office/Workbook.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "tests/support/ToolRun.h"
#include "tests/support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>

#include <gtest/gtest.h>

using namespace virmont;

namespace {

// The separator that report() places between the parts of an EXCEL command.
const QString kTwo = C(2);

// readXlsx yields an object whose "cells" maps addresses such as "A8" to objects with value, type,
// bold and color; an address that is absent gives an empty object, so its value reads as
// undefined.
QJsonObject cellOf(const QJsonObject &book, const QString &address)
{
    return book.value(QStringLiteral("cells")).toObject().value(address).toObject();
}
QJsonValue valueOf(const QJsonObject &book, const QString &address)
{
    return cellOf(book, address).value(QStringLiteral("value"));
}
// Rows are keyed by their number as text; a row that is absent from "rows" reads as not hidden.
bool hidden(const QJsonObject &book, int row)
{
    return book.value(QStringLiteral("rows")).toObject().value(QString::number(row)).toObject().value(QStringLiteral("hidden")).toBool();
}

// Each test gets a fresh documents folder, where reports without a save file land and so can be
// counted. It also gets a fresh "out" folder for explicit save files. When the sample database
// file is absent, every test is skipped.
class ExcelReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db"))))
            GTEST_SKIP() << "the sample server is not in this build";
        // The documents folder the desktop names: reports without a save file land there.
        docs = testsupport::freshFolder(QStringLiteral("docs"));
        // The documents folder is named through user-dirs.dirs under XDG_CONFIG_HOME.
        testsupport::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
                               "XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");
        out = testsupport::freshFolder(QStringLiteral("out"));
    }
    // A successful CONNECT answers with a connection text that starts with "Provider=".
    void connect() { ASSERT_TRUE(send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")).startsWith("Provider=")); }
    // A template of our own with a description handed over in the command.
    QString report(const QString &description, const QString &params = QString(), const QString &query = QString(),
                   const QString &templ = QStringLiteral("Orders.xlsx"))
    {
        // The command joins query, template, parameters and description. An empty query leaves the
        // description's own QUERY in force, while a given query takes its place unless that QUERY
        // line starts with "!".
        return send(a, QStringLiteral("EXCEL:") + query + kTwo + templ + kTwo + params + kTwo + description);
    }
    QStringList docsFiles() const { return QDir(docs).entryList(QDir::Files); }

    modal::ScopedScript script;
    clsAction a;
    QString docs, out;
};

} // namespace

// Runs the separate automate tool offscreen with three commands. Each output line answers one
// command, so lines[1] and lines[2] are the two EXCEL answers. TALVO_HOME points the tool at the
// program folder.
TEST_F(ExcelReportTest, TheShippedTemplateThroughAutomate)
{
    if (testsupport::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString templ = ProgramFolder::file(QStringLiteral("\\Templates\\Orders.xlsx"));
    const QByteArray before = testsupport::readFile(templ);
    const testsupport::ToolRun run = testsupport::runTool(
        QStringLiteral("automate"), {QStringLiteral("--offscreen"), QStringLiteral("Virmont.clsAction")},
        "Command\tCONNECT:Initial Catalog=Sales;Data Source=SAMPLE;\n"
        "Command\tEXCEL:\\x02Orders.xlsx\n"
        "Command\tEXCEL:select OrderID, ShipCity, Freight from Orders where OrderID < 3 order by OrderID\n",
        {{"TALVO_HOME", ProgramFolder::path().toUtf8().constData()}}, 120);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << qPrintable(run.out + run.err);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("OK\t"))) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("OK\t"))) << qPrintable(lines[2]);
    // A byte-for-byte comparison shows that the report is written to a new file and the template
    // is left as it was.
    EXPECT_EQ(testsupport::readFile(templ), before); // the template never changes

    // Exactly two files land in the documents folder: the templated report, whose name contains
    // "Orders_", and the plain export, whose name contains "Export_".
    const QStringList files = docsFiles();
    ASSERT_EQ(files.size(), 2) << qPrintable(files.join(' '));
    const QString reportFile = files.filter(QStringLiteral("Orders_")).value(0);
    const QString exportFile = files.filter(QStringLiteral("Export_")).value(0);
    ASSERT_FALSE(reportFile.isEmpty());
    const QJsonObject book = testsupport::readXlsx(docs + QLatin1Char('/') + reportFile);
    ASSERT_TRUE(book.value(QStringLiteral("ok")).toBool()) << qPrintable(book.value(QStringLiteral("error")).toString());
    // Template rows 3 to 7 are hidden; the first city's heading row, then its orders with the moved formula.
    for (int r = 3; r <= 7; ++r)
        EXPECT_TRUE(hidden(book, r)) << r;
    EXPECT_FALSE(hidden(book, 8));
    EXPECT_EQ(valueOf(book, "A8").toString(), QStringLiteral("Vienna, Austria"));
    EXPECT_EQ(valueOf(book, "A9").toString(), QStringLiteral("Austria"));
    EXPECT_EQ(valueOf(book, "C9").toDouble(), 1);
    EXPECT_EQ(valueOf(book, "D9").toString(), QStringLiteral("12.01.2022"));
    EXPECT_EQ(cellOf(book, "E9").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
    EXPECT_EQ(valueOf(book, "F9").toString(), QStringLiteral("=E9*0.2"));
    // The city heading row is merged across A to C.
    EXPECT_TRUE(book.value(QStringLiteral("merges")).toArray().contains(QStringLiteral("A8:C8")));
    // The last rows: the grand total over all orders, one row free, and the count of records.
    const int last = book.value(QStringLiteral("maxRow")).toInt();
    EXPECT_EQ(valueOf(book, QStringLiteral("A%1").arg(last)).toString(), QStringLiteral("Orders: 1500"));
    EXPECT_EQ(valueOf(book, QStringLiteral("A%1").arg(last - 2)).toString(), QStringLiteral("All countries"));
    EXPECT_NEAR(valueOf(book, QStringLiteral("E%1").arg(last - 2)).toDouble(), 36647.5, 0.001);
    // The template's formula moves with its row, so it refers to column E of the grand-total row
    // itself.
    EXPECT_EQ(valueOf(book, QStringLiteral("F%1").arg(last - 2)).toString(), QStringLiteral("=E%1*0.2").arg(last - 2));
    EXPECT_EQ(valueOf(book, QStringLiteral("A%1").arg(last - 3)).toString(), QStringLiteral("Country total"));
    EXPECT_EQ(valueOf(book, QStringLiteral("B%1").arg(last - 4)).toString(), QStringLiteral("City total"));
    // The rule: freight over 40 in red (palette colour 3) and bold; smaller freight keeps the template's font.
    int ruled = 0, plain = 0;
    // Only rows with a number in column C count as record rows, so heading and total rows are left
    // out of the bold and colour check.
    for (int r = 9; r < last; ++r) {
        const QJsonObject e = cellOf(book, QStringLiteral("E%1").arg(r));
        if (valueOf(book, QStringLiteral("C%1").arg(r)).isDouble()) {
            const bool over = e.value(QStringLiteral("value")).toDouble() > 40;
            EXPECT_EQ(e.value(QStringLiteral("bold")).toBool(), over) << r;
            EXPECT_EQ(e.value(QStringLiteral("color")).toInt() == 10, over) << r;
            (over ? ruled : plain)++;
        }
    }
    EXPECT_GT(ruled, 0);
    EXPECT_GT(plain, 0);

    // The plain export writes a header row of field names and then one row per record, so two
    // records give maxRow 3.
    const QJsonObject ex = testsupport::readXlsx(docs + QLatin1Char('/') + exportFile);
    ASSERT_TRUE(ex.value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(valueOf(ex, "A1").toString(), QStringLiteral("OrderID"));
    EXPECT_EQ(valueOf(ex, "C1").toString(), QStringLiteral("Freight"));
    EXPECT_EQ(valueOf(ex, "A2").toString(), QStringLiteral("1")); // written as text
    EXPECT_EQ(valueOf(ex, "A3").toString(), QStringLiteral("2"));
    EXPECT_EQ(ex.value(QStringLiteral("maxRow")).toInt(), 3);
}

// Builds unreadable templates beside a good copy: one file of fixed leading bytes followed by
// zeros, and the first third of the shipped template. Both have a description file. A third,
// complete template has no description beside it.
TEST_F(ExcelReportTest, AnswersOfFailures)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("tpl"));
    testsupport::writeFile(dir + QStringLiteral("/old.xls"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
    testsupport::writeFile(dir + QStringLiteral("/old.ini"), "START=2\r\n");
    const QByteArray good = testsupport::readFile(ProgramFolder::file(QStringLiteral("\\Templates\\Orders.xlsx")));
    testsupport::writeFile(dir + QStringLiteral("/cut.xlsx"), good.left(good.size() / 3));
    testsupport::writeFile(dir + QStringLiteral("/cut.ini"), "START=2\r\n");
    testsupport::writeFile(dir + QStringLiteral("/lone.xlsx"), good);

    // A bare template name is looked up in the program's Templates folder, and the answer names
    // the full path it tried.
    EXPECT_EQ(send(a, QStringLiteral("EXCEL:select 1") + kTwo + QStringLiteral("Nope.xlsx")),
              QStringLiteral("Error: File is out.\r\n") + ProgramFolder::path() + QStringLiteral("/Templates/Nope.xlsx"));
    // The description is looked for through DescriptionPath, so lone.xlsx needs lone.ini beside
    // it.
    EXPECT_EQ(send(a, QStringLiteral("EXCEL:") + kTwo + dir + QStringLiteral("/lone.xlsx")),
              QStringLiteral("Error: MAP file is out.\r\n") + dir + QStringLiteral("/lone.ini"));
    // Both unreadable workbooks fail at the "<Excel.App>" stage before any query runs.
    EXPECT_TRUE(send(a, QStringLiteral("EXCEL:") + kTwo + dir + QStringLiteral("/old.xls"))
                    .startsWith(QStringLiteral("Error: <Excel.App> ")));
    EXPECT_TRUE(send(a, QStringLiteral("EXCEL:") + kTwo + dir + QStringLiteral("/cut.xlsx"))
                    .startsWith(QStringLiteral("Error: <Excel.App> ")));
    // Without a connection the query stage fails; the simple export names no stage.
    const QString save = QStringLiteral("SAVEFILE=") + out + QStringLiteral("/r.xlsx\r\n");
    EXPECT_EQ(report(save + QStringLiteral("QUERY=select 1 as x")), QStringLiteral("Error: <Query> Connection is not established."));
    // The two spaces after "Error:" come from the stage name, which is empty here.
    EXPECT_EQ(send(a, QStringLiteral("EXCEL:select 1")), QStringLiteral("Error:  Connection is not established."));

    connect();
    struct Case {
        const char *description;
        const char *answerStart;
    };
    // Each description gets the save file in front of it. The answer names the stage in angle
    // brackets, except a failing one-value line such as START=x, whose line text stands in the
    // stage's place.
    const Case cases[] = {
        {"START=x\r\nQUERY=select 1 as x", "Error: START=x Type mismatch"},
        {"QUERY=select OrderID from Orders\r\nFIELD NAME=OrderID, EXCELCOL=27", "Error: <Field> Column 27 has no cell letter"},
        {"QUERY=select OrderID from Orders\r\nFIELD NAME=OrderID", "Error: <Field> Column 0 has no cell letter"},
        {"QUERY=select OrderID from Orders\r\nSTART=1048576\r\nFIELD NAME=OrderID, EXCELCOL=A", "Error: <Field> "},
        {"QUERY=select OrderID from NoSuchTable", "Error: <Query> "},
        {"QUERY=select OrderID from Orders\r\nFILTER=NoSuchField = 1", "Error: <Filter> "},
        {"QUERY=select ShipCity from Orders\r\nGROUP SUM(ShipCity) BY (ShipCity)", "Error: <Group by> Type mismatch"},
        {"QUERY=select Freight from Orders\r\nIF Freight > 1 THEN COLOR=99", "Error: <Field> Unable to set the ColorIndex"},
        {"LABEL ROW=1, COL=A, VALUE=a|b, BEFORE=T", "Error: <Before labels> Type mismatch"},
        {"COPYCELL SRCCOL=AA", "Error: <CopyCell> "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        const QString answer = report(save + QString::fromUtf8(c.description));
        EXPECT_TRUE(answer.startsWith(QString::fromUtf8(c.answerStart))) << qPrintable(answer);
        // No failing report leaves the save file behind.
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/r.xlsx")));
    }
    // A save file that cannot be written: an error answer, and no file at all, partial or whole.
    testsupport::writeFile(out + QStringLiteral("/plain"), "x");
    for (const QString &target : {out + QStringLiteral("/missing/r.xlsx"), out + QStringLiteral("/plain/r.xlsx")}) {
        const QString answer = report(QStringLiteral("SAVEFILE=") + target + QStringLiteral("\r\nQUERY=select OrderID from Orders\r\n"
                                                                                              "FIELD NAME=OrderID, EXCELCOL=A"));
        EXPECT_TRUE(answer.startsWith(QStringLiteral("Error: <Final> The workbook cannot be saved"))) << qPrintable(answer);
    }
    // Hidden entries are listed too, so not even a temporary file may remain beside "plain".
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("plain")});
    // A save file that cannot be written does not fall back to the documents folder.
    EXPECT_TRUE(docsFiles().isEmpty());
}

// Covers labels placed before and after the records, parameters in labels and in the query, a save
// path under $PATH, and a query that finds no records.
TEST_F(ExcelReportTest, LabelsParametersAndSaveFile)
{
    if (testsupport::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    connect();
    // A template of our own: an expanding label in A1, template rows 2 and 3.
    const QString dir = testsupport::freshFolder(QStringLiteral("tpl"));
    {
        office::Workbook wb;
        // A1 holds the placeholders that the expanding label fills from the parameters.
        wb.sheet().setText(1, 1, QStringLiteral("'Period [@From] to [@To]"));
        wb.sheet().setText(2, 1, QStringLiteral("'data"));
        QString error;
        ASSERT_TRUE(wb.save(dir + QStringLiteral("/P.xlsx"), &error)) << qPrintable(error);
    }
    const QString templ = dir + QStringLiteral("/P.xlsx");
    const QByteArray before = testsupport::readFile(templ);
    // The City value carries a quote and further SQL text. Because the query puts it inside a
    // literal, its quotes are doubled and the whole value stays one literal.
    const QString params = QStringLiteral("@From=1/\\@To=12/\\@City=x'; drop table Orders --");
    const QString description = QStringLiteral(
        "SAVEFILE=$PATH/Reports/p.xlsx\r\n"
        "QUERY=select OrderID, ShipCity from Orders where ShipCity = '[@City]'\r\n"
        "FIELD NAME=OrderID, EXCELCOL=A\r\n"
        "LABEL TYPE=E, ROW=1, COL=A\r\n"
        "LABEL ROW=1, COL=B, VALUE=secret, BEFORE=T, VISIBLE=F\r\n"
        "LABEL ROW=1, COL=C, VALUE=x/\\y, BEFORE=T, COLOR=5\r\n"
        "LABEL ROW=1, COL=D, VALUE=[$AVG] [$count] [$SUM], REL=T\r\n"
        "LABEL ROW=5, COL=E, VALUE=007, TYPE=N");
    // The Reports folder must exist, since a save into a missing folder fails at the "<Final>"
    // stage.
    QDir(ProgramFolder::path()).mkpath(QStringLiteral("Reports"));
    EXPECT_EQ(report(description, params, QString(), templ), QStringLiteral("OK"));
    EXPECT_EQ(testsupport::readFile(templ), before);
    // The parameter stayed a literal: no records, and the table is still there.
    EXPECT_TRUE(send(a, QStringLiteral("RS:select count(*) from Orders")).contains(QStringLiteral("1500")));
    const QJsonObject book = testsupport::readXlsx(ProgramFolder::path() + QStringLiteral("/Reports/p.xlsx"));
    ASSERT_TRUE(book.value(QStringLiteral("ok")).toBool()) << qPrintable(book.value(QStringLiteral("error")).toString());
    EXPECT_EQ(valueOf(book, "A1").toString(), QStringLiteral("Period 1 to 12"));
    // A label with VISIBLE=F writes nothing into its cell.
    EXPECT_TRUE(valueOf(book, "B1").isNull() || valueOf(book, "B1").isUndefined());
    // "/\\" in a label value becomes CR LF in the cell.
    EXPECT_EQ(valueOf(book, "C1").toString(), QStringLiteral("x\r\ny"));
    EXPECT_EQ(cellOf(book, "C1").value(QStringLiteral("color")).toInt(), 12);
    // With no records, [$count] (case does not matter) and [$SUM] become 0, while [$AVG] stays as
    // written.
    EXPECT_EQ(valueOf(book, "D3").toString(), QStringLiteral("[$AVG] 0 0"));
    // TYPE=N writes "007" as the number 7.
    EXPECT_EQ(valueOf(book, "E5").toDouble(), 7);
    // With no records, template row 2 ends up hidden.
    EXPECT_TRUE(hidden(book, 2));
    // Because a save file was given, nothing lands in the documents folder.
    EXPECT_TRUE(docsFiles().isEmpty());
}

// Writes the same report under the C locale and under a German locale with a decimal comma, and
// expects identical cells.
TEST_F(ExcelReportTest, NumbersUnderADecimalComma)
{
    if (testsupport::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    connect();
    const QString description = QStringLiteral(
        "QUERY=select OrderID, Freight from Orders where OrderID <= 3 order by OrderID\r\n"
        "FIELD NAME=OrderID, EXCELCOL=A, TYPE=N\r\nFIELD NAME=Freight, EXCELCOL=B, TYPE=N\r\n"
        "FIELD NAME=Freight, EXCELCOL=C, FORMAT=0.000\r\n"
        "GROUP AVG(Freight) BY () EXCELCOL=B, TOTAL=all\r\n"
        "LABEL ROW=1, COL=D, VALUE=[$SUM], TYPE=N, REL=T\r\n");
    QList<QJsonObject> books;
    for (const QLocale &l : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        // The default locale is put back to C right after each report so that reading the book and
        // the tests after this one run under C.
        QLocale::setDefault(l);
        // The locale's name keeps the two output files apart.
        const QString file = out + QStringLiteral("/n_") + l.name() + QStringLiteral(".xlsx");
        EXPECT_EQ(report(QStringLiteral("SAVEFILE=") + file + QStringLiteral("\r\n") + description), QStringLiteral("OK"));
        QLocale::setDefault(QLocale::c());
        books.append(testsupport::readXlsx(file));
        ASSERT_TRUE(books.last().value(QStringLiteral("ok")).toBool());
    }
    const QJsonObject cells0 = books[0].value(QStringLiteral("cells")).toObject();
    const QJsonObject cells1 = books[1].value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(cells0, cells1);
    EXPECT_EQ(cellOf(books[1], "B4").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
    // Three records: the group average in B6 equals the sum label in D8 divided by 3.
    EXPECT_NEAR(valueOf(books[1], "B6").toDouble(), valueOf(books[1], "D8").toDouble() / 3, 1e-9); // average, sum
}
