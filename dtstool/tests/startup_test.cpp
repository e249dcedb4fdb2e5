// Brindlet's command-line grammar, history file, escape block, export and package-list rows.
#include "dtstool/PackageList.h"
#include "dtstool/StartUp.h"
#include "platform/dts/PackageServer.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace brindlet;

// Each row gives a command line and the StartRequest fields ParseCommandLine must produce. The
// rows trace these rules. In "a /s_sql /S_Vb" only the capitalised /S_ switch counts, so "/s_sql"
// stays in the server name and the word is "Vb". With "/Name=A /Name=B" the later name wins. A
// lowercase "/name=x" is kept inside the mode word. Text after '>' becomes the export name with
// its trailing blank dropped. In "SRV>a>b" only the last '>' splits.
TEST(BrindletCommandLine, SwitchesInTheirOrder)
{
    // Expected values for one line; empty strings mean the field must come back empty, and oem
    // tells whether an ":oem" or ":OEM" suffix was seen.
    struct Case {
        const char *line;
        StartRequest::Mode mode;
        const char *server, *display, *word, *exportName;
        bool oem;
    };
    const Case cases[] = {
        {"", StartRequest::Browser, "", "", "", "", false},
        {"SAMPLE", StartRequest::Browser, "SAMPLE", "", "", "", false},
        {"x.txt /S_SQL /View", StartRequest::TextView, "", "", "", "", false},
        {"a /s_sql /S_Vb", StartRequest::ListMode, "a /s_sql", "", "Vb", "", false},
        {"  f.sql  /S_SQL /Name=My File", StartRequest::ListMode, "f.sql", "My File", "SQL", "", false},
        {"f.txt /S_TEXT:oem /Name=A /Name=B", StartRequest::ListMode, "f.txt", "B", "TEXT", "", true},
        {"f.txt /S_TEXT /name=x", StartRequest::ListMode, "f.txt", "", "TEXT /name=x", "", false},
        {"whatever /sys", StartRequest::TaskList, "System Info", "", "", "", false},
        {"f.bin /b", StartRequest::HexDump, "f.bin", "", "", "", false},
        {"f.csv /G:OEM", StartRequest::DelimitedGrid, "f.csv", "", "", "", true},
        {"/tmp/a b.DTS", StartRequest::StorageFile, "/tmp/a b.DTS", "", "", "", false},
        {"/tmp/x.dts > out.txt ", StartRequest::StorageFile, "/tmp/x.dts", "", "", "out.txt", false},
        {"SRV>a>b", StartRequest::Browser, "SRV>a", "", "", "b", false},
    };
    for (const Case &c : cases) {
        const StartRequest r = ParseCommandLine(QString::fromUtf8(c.line));
        // Labels every failure with the command line under test, since one loop checks all rows.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(r.mode, c.mode);
        // TextView rows leave serverName unchecked; where the view file goes is checked separately
        // after the loop.
        if (c.mode != StartRequest::TextView)
            EXPECT_EQ(r.serverName, QString::fromUtf8(c.server));
        EXPECT_EQ(r.displayName, QString::fromUtf8(c.display));
        EXPECT_EQ(r.modeWord, QString::fromUtf8(c.word));
        EXPECT_EQ(r.exportName, QString::fromUtf8(c.exportName));
        EXPECT_EQ(r.oem, c.oem);
    }
    // With "/View" first, the rest of the line is taken as the file to view.
    EXPECT_EQ(ParseCommandLine(QStringLiteral("/View /tmp/brindlet-1.txt")).viewFile, QStringLiteral("/tmp/brindlet-1.txt"));
}

TEST(BrindletHistory, CutSaveAndEntries)
{
    // Rows of 23 characters (five-digit counter, two tabs, placeholder, CRLF), added until the
    // text passes 25000 characters.
    QString big;
    for (int i = 0; big.size() < 25000; ++i)
        big += QStringLiteral("Package %1\t\t{GUID}\r\n").arg(i, 5, 10, QLatin1Char('0'));
    // The cut keeps a prefix of at most 16000 characters that ends on a whole line.
    const QString cut = CutHistory(big);
    EXPECT_LE(cut.size(), 16000);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(big.startsWith(cut));
    // The next line break after the cut lies at index 16000 or later, so no further whole line
    // would have fit; the cut is the longest prefix allowed.
    EXPECT_GT(big.indexOf(QLatin1Char('\n'), cut.size()), 16000 - 1); // no later break at or before 16000
    // A text of 20000 characters comes back whole, so the cut does not apply at that size.
    EXPECT_EQ(CutHistory(big.left(20000)), big.left(20000));

    const QString dir = testsupport::freshFolder(QStringLiteral("hist"));
    const QString path = dir + QStringLiteral("/PackHist.txt");
    // SaveHistory returns false for the one-character text "x" and creates no file.
    EXPECT_FALSE(SaveHistory(path, QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(SaveHistory(path, big));
    // The saved file must not be readable by group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // Loading gives the cut text, not the full 25000 characters that were passed to SaveHistory.
    EXPECT_EQ(LoadHistory(path), cut);
    // A missing file loads as an empty QString, not as a failure.
    EXPECT_EQ(LoadHistory(dir + QStringLiteral("/missing.txt")), QString());

    // Adding A, B, A, A leaves each entry once, with A ahead of B.
    QString h = AddHistoryEntry(QString(), QStringLiteral("A\t\t\r\n"));
    h = AddHistoryEntry(h, QStringLiteral("B\t\t\r\n"));
    h = AddHistoryEntry(h, QStringLiteral("A\t\t\r\n"));
    h = AddHistoryEntry(h, QStringLiteral("A\t\t\r\n"));
    EXPECT_EQ(h, QStringLiteral("A\t\t\r\nB\t\t\r\n"));
}

// EscapeListOf picks the "escape <server>{" block whose server name matches ignoring case. It
// returns the text after the brace up to the closing brace, so the result starts with the CRLF
// that follows the brace. An unknown server or a block without a closing brace gives an empty
// string.
TEST(BrindletNotes, EscapeBlockOfTheServerIgnoringCase)
{
    const QString notes = QStringLiteral("free text\r\nEscape OTHER{\r\nX\r\n}\r\nescape sample{\r\nOne\r\nTwo\r\n}\r\n");
    EXPECT_EQ(EscapeListOf(notes, QStringLiteral("SAMPLE")), QStringLiteral("\r\nOne\r\nTwo\r\n"));
    EXPECT_EQ(EscapeListOf(notes, QStringLiteral("other")), QStringLiteral("\r\nX\r\n"));
    EXPECT_EQ(EscapeListOf(notes, QStringLiteral("NONE")), QString());
    EXPECT_EQ(EscapeListOf(QStringLiteral("Escape S{\r\nunclosed"), QStringLiteral("S")), QString());
}

// The leading 0x07 mark and each 0x01 separator all become '|'. In file names '/' becomes '_', "."
// and ".." give an empty name, and quotes, brackets and semicolons stay.
TEST(BrindletExport, MarksBecomeBarsAndNamesBecomeFiles)
{
    EXPECT_EQ(ExportText(QStringLiteral("\x07Name\x01V\r\na\x01" "b")), QStringLiteral("|Name|V\r\na|b"));
    EXPECT_EQ(PackageFileName(QStringLiteral("a/b")), QStringLiteral("a_b"));
    EXPECT_EQ(PackageFileName(QStringLiteral("..")), QString());
    EXPECT_EQ(PackageFileName(QStringLiteral(".")), QString());
    EXPECT_EQ(PackageFileName(QStringLiteral("It's ];x")), QStringLiteral("It's ];x"));
}

TEST(BrindletPackageList, DateTextAndDateOrderPerLocale)
{
    // 5 June 2003, 10:00: day and month differ, so each locale's field order shows in the text.
    const QDateTime t(QDate(2003, 6, 5), QTime(10, 0));
    struct Case {
        const char *locale, *text;
    };
    for (const Case &c : {Case{"de_DE", "05.06.2003 10:00:00"}, Case{"en_US", "06/05/2003 10:00:00"},
                          Case{"sv_SE", "2003-06-05 10:00:00"}, Case{"en_GB", "05/06/2003 10:00:00"},
                          Case{"ru_RU", "05.06.2003 10:00:00"}})
        EXPECT_EQ(DateText(t, QLocale(QString::fromLatin1(c.locale))), QString::fromLatin1(c.text)) << c.locale;

    // Each row feeds its dates one by one through NextDateOrder, starting from DateOrderFinding,
    // and names the order it must end on.
    struct Order {
        QStringList dates;
        int order;
    };
    for (const Order &o : {Order{{"05.06.2003 10:00:00", "13.06.2003 10:00:00"}, DateOrderDayFirst},
                           Order{{"2003-06-05 10:00:00", "2003-07-01 08:30:00"}, DateOrderYearFirst},
                           Order{{"06/05/2003 10:00:00", "06/12/2003 10:00:00"}, DateOrderMonthFirst},
                           Order{{"06/13/2003 10:00:00"}, DateOrderMonthFirst}}) {
        int order = DateOrderFinding;
        for (const QString &d : o.dates)
            order = NextDateOrder(order, d);
        // A list that leaves the order undecided is taken as month first, as the caller does.
        if (order == DateOrderFinding)
            order = DateOrderMonthFirst;
        EXPECT_EQ(order, o.order) << o.dates.join(QLatin1Char(' ')).toStdString();
    }
    // Once day first is found, a later year-first date does not change it.
    EXPECT_EQ(NextDateOrder(DateOrderDayFirst, QStringLiteral("2003-01-01 00:00:00")), DateOrderDayFirst);
}

TEST(BrindletPackageList, RowsHeaderAndNameFilterOnTheSample)
{
    QString error;
    // Opens the SAMPLE test server; on failure the error text is printed with the assertion.
    auto server = dts::Application().GetPackageSQLServer(QStringLiteral("SAMPLE"), {}, {}, 256, &error);
    ASSERT_TRUE(server) << error.toStdString();
    const QLocale de(QStringLiteral("de_DE"));
    // The false argument lists every version, not only the latest one per package.
    dts::PackageInfos all = server->EnumPackageInfos({}, false, {});
    int order = DateOrderFinding;
    // Starting from DateOrderFinding, the German dates in the list make PackageListText settle on
    // day first.
    const QString text = PackageListText(all, {}, &order, de);
    EXPECT_EQ(order, DateOrderDayFirst);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8); // header, six versions, the empty rest after the last CRLF
    // The header starts with the 0x07 mark and separates the eight column names with 0x01.
    EXPECT_EQ(lines[0], QStringLiteral("\x07Name\x01" "Descr\x01" "Date\x01Owner\x01Size\x01Type\x01PkgID\x01VerID"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Daily Sales Load\x01Loads the day's orders\x01" "01.07.2003 08:30:00\x01sa\x01")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\x01" "0\x01{6F1A2B30-1C2D-4E5F-8A9B-0C1D2E3F4A50}\x01{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}")));
    // RowName reads the first field and RowVersion the last field of a row.
    EXPECT_EQ(RowName(lines[1]), QStringLiteral("Daily Sales Load"));
    EXPECT_EQ(RowVersion(lines[1]), QStringLiteral("{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}"));

    dts::PackageInfos latest = server->EnumPackageInfos({}, true, {});
    order = DateOrderNever;
    // The filter "LOAD" matches "Daily Sales Load" ignoring case. Two CRLFs mean the header plus
    // one row.
    const QString filtered = PackageListText(latest, QStringLiteral("LOAD"), &order, de);
    EXPECT_EQ(filtered.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(filtered.contains(QStringLiteral("\r\nDaily Sales Load\x01")));
    // DateOrderNever is left as it is; no order is detected.
    EXPECT_EQ(order, DateOrderNever);

    dts::PackageInfos none = server->EnumPackageInfos(QStringLiteral("nothing"), true, {});
    // An empty package list gives the header alone.
    EXPECT_EQ(PackageListText(none, {}, &order, de), PackageListHeader());
}

TEST(BrindletHistory, HugeHistoryFileIsCutOnLoad)
{
    QByteArray big;
    big.reserve(25 * 1024 * 1024 + 100);
    // Each line is 66 characters: a 24-character name, two tabs, a 38-character GUID and CRLF.
    const QByteArray line = "Package with a long name\t\t{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}\r\n";
    while (big.size() < 25 * 1024 * 1024)
        big += line;
    const QString path = testsupport::writeFile(testsupport::freshFolder() + QStringLiteral("/PackHist.txt"), big);
    const QString h = LoadHistory(path);
    // The text is cut to whole lines: 16000 / 66 = 242 lines, which is 15972 characters. That is
    // above 16000 - 66 = 15934.
    EXPECT_LE(h.size(), 16000);
    EXPECT_GT(h.size(), 16000 - line.size());
    EXPECT_TRUE(h.endsWith(QStringLiteral("\r\n")));
    // The character count divided by the line length equals the CRLF count, so no partial line is
    // left.
    EXPECT_EQ(h.count(QStringLiteral("\r\n")), h.size() / line.size());
}
