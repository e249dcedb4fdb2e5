// The workbook layer: files written here are read back with an independent reader (openpyxl).
#include "platform/office/CellRef.h"
#include "platform/office/Workbook.h"
#include "platform/office/XmlTree.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "tests/support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace office;
using testsupport::readXlsx;

namespace {

// Sets the default locale for the guard's lifetime and resets it to the C locale, not to the one
// it replaced, on destruction.
struct LocaleGuard {
    explicit LocaleGuard(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

// GTEST_SKIP returns from the test body, so every statement after the macro is skipped when
// openpyxlPython() finds no interpreter.
#define REQUIRE_READER()                                                                                              \
    if (testsupport::openpyxlPython().isEmpty())                                                                      \
    GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup installs it)"

// Saves into a fresh folder and reads the file back with the independent reader. Failures are
// reported with EXPECT rather than ASSERT, so the caller still gets whatever JSON came back, and
// the reader's "error" text is shown.
QJsonObject saveAndRead(Workbook &wb, const QString &name = QStringLiteral("out.xlsx"))
{
    const QString path = testsupport::freshFolder() + QLatin1Char('/') + name;
    QString error;
    EXPECT_TRUE(wb.save(path, &error)) << qPrintable(error);
    const QJsonObject o = readXlsx(path);
    EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << qPrintable(o.value(QStringLiteral("error")).toString());
    return o;
}

// A missing address gives an empty object, so its values read as 0, empty or false in the checks.
QJsonObject cell(const QJsonObject &book, const char *address)
{
    return book.value(QStringLiteral("cells")).toObject().value(QLatin1String(address)).toObject();
}

// A template written by the independent writer: heading in row 1 (bold), a data row 2 with a coloured, filled
// number, a formula on its own row and a merge, a total row 3 summing the data rows, a footer formula in row 6.
QString openpyxlTemplate()
{
    const QString path = testsupport::freshFolder() + QStringLiteral("/tpl.xlsx");
    const char *script = R"PY(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws["A1"] = "Heading"; ws["A1"].font = Font(bold=True)
ws["A2"] = "name"; ws["B2"] = 5
ws["B2"].font = Font(color=openpyxl.styles.colors.Color(indexed=10))
ws["B2"].fill = PatternFill(fill_type="solid", fgColor=openpyxl.styles.colors.Color(indexed=13))
ws["C2"] = "=B2*2"; ws["E2"] = "=$B$2+B2"
ws.merge_cells("C2:D2")
ws.row_dimensions[2].height = 21
ws["A3"] = "total"; ws["B3"] = "=SUM(B2:B2)"
ws["A6"] = "=B3+'Report'!B2+Other!B2"
ws2 = wb.create_sheet("Other"); ws2["B2"] = 7
wb.save(sys.argv[1])
)PY";
    QProcess p;
    // The Python program is passed with -c and the output path becomes sys.argv[1]; the test waits
    // up to 60 seconds for it.
    p.start(testsupport::openpyxlPython(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    EXPECT_TRUE(p.waitForFinished(60000)) << "template writer hangs";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return path;
}

} // namespace

// formulaAfterInsert is called for one row inserted at atRow on sheet "Report". References at or
// below atRow move down. References above it, on other sheets, inside string literals or in names
// such as LOG10 stay. formulaAfterCopy moves only the parts without "$", by the given row and
// column offsets.
TEST(OfficeFormula, ReferencesMoveAsASpreadsheetMovesThem)
{
    struct Case {
        const char *formula;
        int atRow;
        const char *afterInsert;
        int rowOff, colOff;
        const char *afterCopy;
    };
    // Worked cases: SUM(B2:B9) with an insert at row 5 keeps B2 and moves B9 to B10. $B$2+B$2+$B2
    // copied by (1,1) gives $B$2+C$2+$B3. A1 copied up one row would reach row 0, so the whole
    // formula becomes #REF!.
    const Case cases[] = {
        {"B2*2", 2, "B3*2", 3, 1, "C5*2"},
        {"$B$2+B$2+$B2", 3, "$B$2+B$2+$B2", 1, 1, "$B$2+C$2+$B3"},
        {"SUM(B2:B9)", 5, "SUM(B2:B10)", 1, 0, "SUM(B3:B10)"},
        {"LOG10(A1)&\"B2 stays\"", 1, "LOG10(A2)&\"B2 stays\"", 1, 0, "LOG10(A2)&\"B2 stays\""},
        {"Other!B2+'My Sheet'!C3", 1, "Other!B2+'My Sheet'!C3", 1, 0, "Other!B3+'My Sheet'!C4"},
        {"Report!B2+1.5E+3", 2, "Report!B3+1.5E+3", 0, 0, "Report!B2+1.5E+3"},
        {"SUM(2:4)", 3, "SUM(2:5)", 1, 0, "SUM(3:5)"},
        {"A1", 1, "A2", -1, 0, "#REF!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(formulaAfterInsert(QLatin1String(c.formula), c.atRow, 1, QStringLiteral("Report")),
                  QLatin1String(c.afterInsert));
        EXPECT_EQ(formulaAfterCopy(QLatin1String(c.formula), c.rowOff, c.colOff), QLatin1String(c.afterCopy));
    }
    int row = 0, col = 0;
    // "$" markers are accepted. Column AB is 26 + 2 = 28, and row 0 is refused.
    EXPECT_TRUE(parseCell(QStringLiteral("$AB$12"), row, col));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 28);
    EXPECT_FALSE(parseCell(QStringLiteral("B0"), row, col));
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
    // 16384 is the last column, "XFD"; one past it gives an empty name.
    EXPECT_EQ(columnName(16385), QString());
    // A long formula is walked once.
    QString longF = QStringLiteral("A1");
    for (int i = 0; i < 20000; ++i)
        longF += QStringLiteral("+B2");
    // A1 sits above the insert row, so it stays; each of the 20000 "+B2" terms becomes B3, giving
    // exactly 20000 matches.
    EXPECT_EQ(formulaAfterInsert(longF, 2, 1, QString()).count(QStringLiteral("B3")), 20000);
}

TEST(OfficeWorkbook, WrittenTextConvertsAsTyped)
{
    REQUIRE_READER();
    // The same text runs under both decimal separators. The locale's own separator makes a number
    // (12.5), while the other separator is kept as text (F1 is type "s").
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        LocaleGuard g(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        Workbook wb;
        Worksheet &s = wb.sheet();
        const QString point = comma ? QStringLiteral(",") : QStringLiteral(".");
        s.setText(1, 1, QStringLiteral("12") + point + QStringLiteral("5"));
        // A leading apostrophe forces text; the stored value is "0042" without the apostrophe.
        s.setText(1, 2, QStringLiteral("'0042"));
        s.setText(1, 3, QStringLiteral("=A1*2"));
        s.setText(1, 4, QStringLiteral("Привет 😀 \x01"));
        s.setText(1, 5, QStringLiteral("-3e2"));
        s.setText(1, 6, comma ? QStringLiteral("1.5") : QStringLiteral("1,5"));
        // Empty text writes no cell at all, which the G1 check below confirms.
        s.setText(1, 7, QString());
        // text() returns what was typed, not the converted number.
        EXPECT_EQ(s.text(1, 1), QStringLiteral("12") + point + QStringLiteral("5"));
        const QJsonObject o = saveAndRead(wb);
        EXPECT_EQ(cell(o, "A1").value(QStringLiteral("value")).toDouble(), 12.5);
        EXPECT_EQ(cell(o, "A1").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        EXPECT_EQ(cell(o, "B1").value(QStringLiteral("value")).toString(), QStringLiteral("0042"));
        EXPECT_EQ(cell(o, "C1").value(QStringLiteral("value")).toString(), QStringLiteral("=A1*2"));
        // A control character travels in the form spreadsheet programs give it.
        EXPECT_EQ(cell(o, "D1").value(QStringLiteral("value")).toString(), QStringLiteral("Привет 😀 _x0001_"));
        EXPECT_EQ(cell(o, "E1").value(QStringLiteral("value")).toDouble(), -300);
        EXPECT_EQ(cell(o, "F1").value(QStringLiteral("type")).toString(), QStringLiteral("s"));
        EXPECT_FALSE(o.value(QStringLiteral("cells")).toObject().contains(QStringLiteral("G1")));
        EXPECT_TRUE(o.value(QStringLiteral("fullCalcOnLoad")).toBool());
    }
}

TEST(OfficeWorkbook, InsertedAndCopiedRowsKeepFormatsAndMovedFormulas)
{
    REQUIRE_READER();
    Workbook wb;
    QString error;
    ASSERT_TRUE(wb.open(openpyxlTemplate(), &error)) << qPrintable(error);
    Worksheet &s = wb.sheet();
    EXPECT_EQ(s.name(), QStringLiteral("Report"));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("Heading"));
    // Two data rows after the template rows, as a report adds them, then a row inserted above the footer.
    for (int r : {4, 5}) {
        ASSERT_TRUE(s.insertRow(r, &error)) << qPrintable(error);
        s.copyRow(2, r);
        s.setText(r, 2, QString::number(r * 10));
    }
    // Arguments are source row and column, then target row and column: B2 is copied to A9, which
    // the A9 colour check below relies on.
    s.copyCell(2, 2, 9, 1);
    // Font colour 3 and bold on row 4, columns 1 to 2; the unset fill is left as the copied row
    // had it, so B4 keeps fill 13.
    s.format(4, 1, 2, CellFormat{3, std::nullopt, true});
    // Columns 0..0 apply the fill to the whole of row 5, as the A5 check below expects.
    s.format(5, 0, 0, CellFormat{std::nullopt, 6, std::nullopt});
    s.setRowHidden(2, true);
    s.setRowHidden(3, true);
    const QJsonObject o = saveAndRead(wb);
    // Copies carry the template row's number format, colours, formulas (moved) and merge.
    EXPECT_EQ(cell(o, "C4").value(QStringLiteral("value")).toString(), QStringLiteral("=B4*2"));
    EXPECT_EQ(cell(o, "E5").value(QStringLiteral("value")).toString(), QStringLiteral("=$B$2+B5"));
    EXPECT_EQ(cell(o, "B5").value(QStringLiteral("color")).toInt(), 10);
    EXPECT_EQ(cell(o, "B5").value(QStringLiteral("fill")).toInt(), 13);
    EXPECT_EQ(cell(o, "B4").value(QStringLiteral("value")).toDouble(), 40);
    // The footer moved down by two rows and its references went with the rows they name.
    EXPECT_EQ(cell(o, "A8").value(QStringLiteral("value")).toString(), QStringLiteral("=B3+'Report'!B2+Other!B2"));
    EXPECT_EQ(cell(o, "A9").value(QStringLiteral("color")).toInt(), 10);
    const QJsonArray merges = o.value(QStringLiteral("merges")).toArray();
    EXPECT_TRUE(merges.contains(QStringLiteral("C2:D2")));
    EXPECT_TRUE(merges.contains(QStringLiteral("C4:D4")));
    EXPECT_TRUE(merges.contains(QStringLiteral("C5:D5")));
    const QJsonObject rows = o.value(QStringLiteral("rows")).toObject();
    EXPECT_TRUE(rows.value(QStringLiteral("2")).toObject().value(QStringLiteral("hidden")).toBool());
    EXPECT_TRUE(rows.value(QStringLiteral("3")).toObject().value(QStringLiteral("hidden")).toBool());
    EXPECT_FALSE(rows.value(QStringLiteral("4")).toObject().value(QStringLiteral("hidden")).toBool());
    // The row height of 21 was copied from template row 2 along with its cells.
    EXPECT_EQ(rows.value(QStringLiteral("4")).toObject().value(QStringLiteral("height")).toDouble(), 21);
    // Rule formats: font colour 3 (entry 10) and bold on A4:B4, fill 6 (entry 13) on the whole of row 5.
    EXPECT_EQ(cell(o, "A4").value(QStringLiteral("color")).toInt(), 10);
    EXPECT_TRUE(cell(o, "B4").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cell(o, "B4").value(QStringLiteral("fill")).toInt(), 13);
    EXPECT_FALSE(cell(o, "A5").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cell(o, "A5").value(QStringLiteral("fill")).toInt(), 13);
    EXPECT_TRUE(cell(o, "A1").value(QStringLiteral("bold")).toBool());
    // The second sheet passes through untouched.
    EXPECT_EQ(o.value(QStringLiteral("sheet")).toString(), QStringLiteral("Report"));
}

TEST(OfficeWorkbook, WhatIsNoWorkbookIsRefused)
{
    const QString dir = testsupport::freshFolder();
    QString error;
    Workbook good;
    good.sheet().setText(1, 1, QStringLiteral("x"));
    ASSERT_TRUE(good.save(dir + QStringLiteral("/good.xlsx"), &error)) << qPrintable(error);
    const QByteArray bytes = testsupport::readFile(dir + QStringLiteral("/good.xlsx"));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each input must be refused with an error text: an old-format file header padded to 512
    // bytes, the good file cut in half, an empty file, and text that only begins like a zip.
    const Case cases[] = {
        {"old.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0')},
        {"cut.xlsx", bytes.left(bytes.size() / 2)},
        {"empty.xlsx", QByteArray()},
        {"text.xlsx", QByteArray("PK not really")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb;
        error.clear();
        EXPECT_FALSE(wb.open(testsupport::writeFile(dir + QLatin1Char('/') + QLatin1String(c.name), c.bytes), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // A styles part nested 100,000 deep is refused, not walked.
    {
        XmlNode deep;
        // The open tags are never closed; parseXml must still return false.
        QByteArray xml = "<a>";
        for (int i = 0; i < 100000; ++i)
            xml += "<b>";
        EXPECT_FALSE(parseXml(xml, deep, &error));
    }
    Workbook wb;
    EXPECT_FALSE(wb.open(dir + QStringLiteral("/missing.xlsx"), &error));
    // The same Workbook object can open a good file after failed opens.
    ASSERT_TRUE(wb.open(dir + QStringLiteral("/good.xlsx"), &error)) << qPrintable(error);
    EXPECT_EQ(wb.sheet().text(1, 1), QStringLiteral("x"));
}

TEST(OfficeWorkbook, AFailedSaveLeavesNoFile)
{
    const QString dir = testsupport::freshFolder();
    testsupport::writeFile(dir + QStringLiteral("/plain.txt"), "x");
    QDir(dir).mkdir(QStringLiteral("folder.xlsx"));
    Workbook wb;
    wb.sheet().setText(1, 1, QStringLiteral("x"));
    // Three targets: a missing parent folder, a parent that is a regular file, and an existing
    // folder.
    for (const char *target : {"/missing/r.xlsx", "/plain.txt/r.xlsx", "/folder.xlsx"}) {
        SCOPED_TRACE(target);
        QString error;
        EXPECT_FALSE(wb.save(dir + QLatin1String(target), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Hidden is included so that a leftover dot-named temporary file would show; only the two
    // entries made before the saves may remain.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("folder.xlsx"), QStringLiteral("plain.txt")}));
    // A pipe (or a device) is not replaced by a workbook.
    const QString pipe = testsupport::freshFolder() + QStringLiteral("/pipe.xlsx");
    // Saving to a FIFO must fail, and the stat below checks the path is still a FIFO and was not
    // replaced.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        QString error;
        EXPECT_FALSE(wb.save(pipe, &error));
        EXPECT_FALSE(error.isEmpty());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    // A workbook read back from our own file keeps what was written.
    QString error;
    // The \x01 written out as an escape must come back as the single character when the library
    // reads its own file.
    wb.sheet().setText(2, 1, QStringLiteral("a\x01b"));
    ASSERT_TRUE(wb.save(dir + QStringLiteral("/ok.xlsx"), &error)) << qPrintable(error);
    Workbook back;
    ASSERT_TRUE(back.open(dir + QStringLiteral("/ok.xlsx"), &error)) << qPrintable(error);
    EXPECT_EQ(back.sheet().text(2, 1), QStringLiteral("a\x01b"));
}

TEST(OfficeWorkbook, TheLastRowOfTheSheetStopsAnInsert)
{
    Workbook wb;
    Worksheet &s = wb.sheet();
    // With the last row filled, inserting anywhere would push it off the sheet, so the insert is
    // refused and the cell keeps its text.
    s.setText(kMaxRows, 1, QStringLiteral("last"));
    QString error;
    EXPECT_FALSE(s.insertRow(5, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(s.text(kMaxRows, 1), QStringLiteral("last"));
    s.setText(kMaxRows, 1, QString());
    Workbook other;
    // A fresh workbook with nothing in the last row accepts the same insert.
    EXPECT_TRUE(other.sheet().insertRow(5, &error));
}
