// Schema-map drafts without a window: the body writer and the reader, value forms, the map file of titled
// drafts (append, replace), the automatic save file, and the Print Info report.
#include "cmdlib/MapDrafts.h"
#include "cmdlib/MapLinks.h"
#include "cmdlib/MapReport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace virmont;
using namespace virmont::drafts;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// This builds two tables, one link and one parameter. Both the writer test and the round-trip test
// start from it.
DraftBody sampleBody()
{
    DraftBody b;
    // Each table's Selected value is a list of field names, each ending in "|". An empty string
    // means no field is picked.
    b.tables << DraftTable{"Orders", 250, 200, "CustomerID|"} << DraftTable{"Customers", 3300, 200, ""};
    // The link's fields are dx, the selected flag, then start and end field. They are written as
    // dx=, Selected=, sStart= and sEnd=.
    b.links << DraftLink{2281, false, "Orders.CustomerID", "Customers.CustomerID"};
    // Parameter fields are from, left, top, selected and text. The text is written between {{ and
    // }}.
    b.params << DraftParam{"Orders.OrderDate", 400, 2600, false, " AND Orders.OrderDate=@OrderDate"};
    return b;
}

// If the file cannot be opened, this returns an empty string, so a missing file compares equal to
// "".
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

using testsupport::FileSizeLimit;

} // namespace

TEST(MapDrafts, WriterGivesTheDocumentedLines)
{
    const QString body = WriteBody(sampleBody());
    // A titled draft is the "::" title line, then the header, then the body, then a closing "}".
    // Each of these ends in CR LF.
    EXPECT_EQ(TitledDraft("Orders by customer", DraftHeader(false), body),
              "::Orders by customer\r\nMap{Table\r\n"
              "Table Name=Orders,Left=250,Top=200,Selected=CustomerID|,\r\n"
              "Table Name=Customers,Left=3300,Top=200,Selected=,\r\n"
              "Link dx=2281,Selected=False,sStart=Orders.CustomerID,sEnd=Customers.CustomerID,\r\n"
              "Param Name=_Param.0,From=Orders.OrderDate,Left=400,Top=2600,Text={{ AND Orders.OrderDate=@OrderDate}},\r\n"
              "}\r\n");
    DraftBody b;
    // Positions are rounded to whole numbers: 250.4 is written as 250 and 199.6 as 200.
    b.tables << DraftTable{"T", 250.4, 199.6, ""};
    b.params << DraftParam{"T.a", 0, 0, true, "x"} << DraftParam{"T.b", 1, 2, false, "y"};
    EXPECT_EQ(WriteBody(b), "Table Name=T,Left=250,Top=200,Selected=,\r\n"
                            "Param Name=_Param.0,From=T.a,Left=0,Top=0,Selected=True,Text={{x}},\r\n"
                            "Param Name=_Param.1,From=T.b,Left=1,Top=2,Text={{y}},\r\n")
        << "whole twips; Selected= only for a selected link; boxes numbered from 0";
    EXPECT_EQ(DraftHeader(true), "Map{Proc");
    // The title's CR LF becomes one space, so a title cannot spill onto a second line. An empty
    // body leaves only header and "}".
    EXPECT_EQ(TitledDraft("a\r\nb", "Map{Table", ""), "::a b\r\nMap{Table\r\n}\r\n") << "a title stays one line";
}

TEST(MapDrafts, RoundTripOfWriterAndReader)
{
    DraftBody b = sampleBody();
    b.params << DraftParam{"Customers.Name", 900, 3000, true, " AND (Customers.Name='a,b'\r\n OR Customers.Name='Ёлка 😀')"};
    b.params << DraftParam{"Orders.Qty", 1, 1, false, "line1\r\n::not a title\r\n x::y"};
    const QString draft = TitledDraft("t", DraftHeader(false), WriteBody(b));
    // ReadDraft returns only Table, Link and Param lines, skipping title, header and "}". Two
    // tables, one link and three parameters make six.
    const QList<DraftLine> lines = ReadDraft(draft);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].kind, DraftLine::Table);
    EXPECT_EQ(lines[0].name, "Orders");
    // Values come back as the text that followed the key, not as numbers.
    EXPECT_EQ(lines[0].left, "250");
    EXPECT_EQ(lines[0].selected, "CustomerID|");
    EXPECT_EQ(lines[1].selected, "") << "Selected= followed by the comma";
    EXPECT_EQ(lines[2].kind, DraftLine::Link);
    EXPECT_EQ(lines[2].start, "Orders.CustomerID");
    EXPECT_EQ(lines[2].end, "Customers.CustomerID");
    EXPECT_EQ(lines[2].selected, "False");
    EXPECT_EQ(lines[3].kind, DraftLine::Param);
    EXPECT_EQ(lines[3].name, "_Param.0");
    EXPECT_EQ(lines[3].text, " AND Orders.OrderDate=@OrderDate");
    EXPECT_EQ(lines[4].text, " AND (Customers.Name='a,b'\r\n OR Customers.Name='Ёлка 😀')") << "commas and line breaks";
    EXPECT_EQ(lines[4].selected, "True");
    EXPECT_EQ(lines[4].from, "Customers.Name");
    // The writer puts two blanks in front of a continuation line that starts with "::". The reader
    // keeps them, so the text returns as "  ::not a title". " x::y" is left alone because it does
    // not start with "::".
    EXPECT_EQ(lines[5].text, "line1\r\n  ::not a title\r\n x::y")
        << "a continuation line that would pass for a title gets two blanks";
    // The "::" inside parameter texts does not count as a title, so asking for a second title
    // gives -1.
    EXPECT_EQ(TitleLineStart(draft, 2), -1) << "one draft, one title line";
}

TEST(MapDrafts, ReaderCases)
{
    struct Case {
        const char *what;
        QString text;
        // Each line read is reduced to one letter: T, L, or "P:" followed by the parameter text.
        // One list compares both kind and text.
        QStringList kindsAndTexts; // per line read: kind letter and, for parameters, the text
    };
    const Case cases[] = {
        {"last line without CR LF is not read", "Table Name=A,Left=1,Top=1,\r\nTable Name=B,Left=1,Top=1,", {"T"}},
        {"title, header, closing and blank lines skipped", "::x\r\nMap{Table\r\n\r\nTable Name=A,\r\n}\r\n", {"T"}},
        {"kind words in any case", "tAbLe Name=A,\r\nLINK sStart=A.x,sEnd=B.y,\r\nparam Text={{a}},\r\n", {"T", "L", "P:a"}},
        {"text over several lines", "Param Name=_Param.0,Text={{a\r\nb\r\nc}},\r\n", {"P:a\r\nb\r\nc"}},
        {"inner }} cuts the text; the rest is ordinary lines",
         "Param Text={{a\r\nb}}c\r\nTable Name=X,\r\nd}},\r\n", {"P:a\r\nb", "T"}},
        {"missing }}: the text is what was collected", "Param Text={{a\r\nb\r\ntail", {"P:a\r\nb"}},
        {"no {{: following lines up to one with }}", "Param Name=_Param.0,\r\nx\r\ny}},\r\n", {"P:\r\nx\r\ny"}},
        {"}} on the first line: before its last }}", "Param Text={{a}}b}},\r\n", {"P:a}}b"}},
        {"inner braces are text", "Param Text={{ {a} {{b}} }},\r\n", {"P: {a} {{b}} "}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const DraftLine &l : ReadDraft(c.text))
            got << (l.kind == DraftLine::Table ? QStringLiteral("T")
                    : l.kind == DraftLine::Link ? QStringLiteral("L")
                                                : QStringLiteral("P:") + l.text);
        EXPECT_EQ(got, c.kindsAndTexts) << c.what;
    }
}

TEST(MapDrafts, ValuesAndNumbers)
{
    // DraftValue trims the blanks around " Orders ", matches keys in any case, and gives "" for a
    // key that is absent.
    const QString line = "Table Name= Orders ,left=12,Top=3.5e2,Selected=a|b|,";
    EXPECT_EQ(DraftValue(line, "NAME="), "Orders");
    EXPECT_EQ(DraftValue(line, "LEFT="), "12") << "keys in any case";
    EXPECT_EQ(DraftValue(line, "SELECTED="), "a|b|");
    EXPECT_EQ(DraftValue(line, "FROM="), "");
    EXPECT_EQ(DraftValue("Table Name=X", "NAME="), "X") << "to the line's end without a comma";
    // Keys of a parameter line are read before its text only.
    const QList<DraftLine> p = ReadDraft("Param Name=_Param.0,From=A.b,Left=1,Top=1,Text={{ x, Selected=True, From=Z.z}},\r\n");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].selected, "");
    EXPECT_EQ(p[0].from, "A.b");

    struct N {
        const char *text;
        bool ok;
        int value;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. "1E+03" gives
    // 1000 and " 7 " is trimmed to 7. Trailing letters, inf, nan and 1e300, which is far past the
    // int range, are all rejected.
    const N numbers[] = {{"250", true, 250},  {"2.5", true, 2},   {"3.5", true, 4},     {"-1.5", true, -2},
                         {"1E+03", true, 1000}, {" 7 ", true, 7}, {"abc", false, 0},   {"", false, 0},
                         {"12px", false, 0},  {"inf", false, 0}, {"1e300", false, 0}, {"nan", false, 0}};
    for (const N &n : numbers) {
        // -99 marks an untouched output. It is only compared when the conversion succeeds, so the
        // value left after a failure is never checked.
        int v = -99;
        EXPECT_EQ(WholeTwips(n.text, &v), n.ok) << n.text;
        if (n.ok)
            EXPECT_EQ(v, n.value) << n.text;
    }
}

TEST(MapDrafts, TitleLinesAsTheLookUpWindowListsThem)
{
    // Title numbers start at 1. " ::two" with one blank and ":::three" both count as titles, but "
    // ::no" with two blanks does not. "a::b" inside a text does not count either. The final
    // "::four" counts even without a CR LF.
    const QString file = "::one\r\nMap{Table\r\nParam Text={{a::b}},\r\n}\r\n ::two\r\nx\r\n:::three\r\n  ::no\r\n::four";
    EXPECT_EQ(TitleLineStart(file, 1), 0);
    EXPECT_EQ(file.mid(TitleLineStart(file, 2), 6), " ::two");
    EXPECT_EQ(file.mid(TitleLineStart(file, 3), 8), ":::three");
    EXPECT_EQ(file.mid(TitleLineStart(file, 4)), "::four");
    EXPECT_EQ(TitleLineStart(file, 5), -1);
    // Asking for title 0, or for the fifth of four, gives -1.
    EXPECT_EQ(TitleLineStart(file, 0), -1);
}

TEST(MapDrafts, AppendAndReplaceInTheMapFile)
{
    const QString dir = testsupport::freshFolder("drafts");
    const QString path = dir + "/SalesMap.txt";
    QString error;
    ASSERT_TRUE(AppendDraft(path, TitledDraft("one", "Map{Table", "Table Name=A,\r\n"), &error)) << error.toStdString();
    // A newly created map file must not be readable by group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0) << "typed SQL: 0600";
    ASSERT_TRUE(AppendDraft(path, TitledDraft("two", "Map{Table", "Param Text={{x::y}},\r\n"), &error));
    ASSERT_TRUE(AppendDraft(path, TitledDraft("three", "Map{Proc", "Table Name=C,\r\n"), &error));
    EXPECT_EQ(readAll(path), "::one\r\nMap{Table\r\nTable Name=A,\r\n}\r\n"
                             "::two\r\nMap{Table\r\nParam Text={{x::y}},\r\n}\r\n"
                             "::three\r\nMap{Proc\r\nTable Name=C,\r\n}\r\n");

    QString title;
    // ReplaceDraft keeps the second title line and swaps only what follows it, up to the next
    // title. It reports the old title through the title pointer.
    EXPECT_EQ(ReplaceDraft(path, 2, "Map{Table\r\nTable Name=B,\r\n}\r\n", &title, &error), ReplaceResult::Replaced);
    EXPECT_EQ(title, "two");
    EXPECT_EQ(readAll(path), "::one\r\nMap{Table\r\nTable Name=A,\r\n}\r\n"
                             "::two\r\nMap{Table\r\nTable Name=B,\r\n}\r\n"
                             "::three\r\nMap{Proc\r\nTable Name=C,\r\n}\r\n")
        << "\"::\" inside the old text did not count as a draft";
    // There are only three titles, so asking for the fourth gives NoDraft and leaves the file as
    // it was.
    EXPECT_EQ(ReplaceDraft(path, 4, "x", &title, &error), ReplaceResult::NoDraft);
    EXPECT_EQ(ReplaceDraft(path, 3, "Map{Proc\r\n}\r\n", &title, &error), ReplaceResult::Replaced);
    EXPECT_TRUE(readAll(path).endsWith("::three\r\nMap{Proc\r\n}\r\n"));

    // A file whose last line has no CR LF: the appended draft still starts a line of its own.
    testsupport::writeFile(dir + "/tail.txt", "::t\r\nMap{Table\r\n}");
    ASSERT_TRUE(AppendDraft(dir + "/tail.txt", TitledDraft("u", "Map{Table", ""), &error));
    EXPECT_EQ(readAll(dir + "/tail.txt"), "::t\r\nMap{Table\r\n}\r\n::u\r\nMap{Table\r\n}\r\n");
    // The second title starts at offset 19: "::t\r\n" is 5 characters, "Map{Table\r\n" is 11, and
    // "}" plus the CR LF added before the append is 3.
    EXPECT_EQ(TitleLineStart(readAll(dir + "/tail.txt"), 2), 19);
}

TEST(MapDrafts, FailedStoresKeepTheOldFile)
{
    const QString dir = testsupport::freshFolder("ro");
    const QString path = dir + "/Map.txt";
    const QByteArray old = "::keep\r\nMap{Table\r\nTable Name=A,\r\n}\r\n";
    testsupport::writeFile(path, old);
    QString error;

    // With the file read-only, the append fails with a message and the replace returns Failed.
    // Passing a null title pointer is accepted.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_FALSE(AppendDraft(path, TitledDraft("n", "Map{Table", ""), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReplaceDraft(path, 1, "Map{Table\r\n}\r\n", nullptr, &error), ReplaceResult::Failed);
    EXPECT_EQ(testsupport::readFile(path), old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    {
        // While the size limit is in scope, neither a longer append nor a 200-character save may
        // succeed. The old file keeps its bytes.
        FileSizeLimit limit(16);
        error.clear();
        EXPECT_FALSE(AppendDraft(path, TitledDraft("n", "Map{Table", "Table Name=B,\r\n"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(WriteAutoSave(dir + "/DBDraft.tmp", QString(200, 'x'), &error));
    }
    EXPECT_EQ(testsupport::readFile(path), old);
    // Only Map.txt remains afterwards, so the failed writes left no other file in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"Map.txt"}) << "no temporary file left behind";

    // A folder that cannot be written (a file stands in its place, which holds for any user).
    const QString notDir = testsupport::writeFile(testsupport::freshFolder("rodir") + "/plain", "x");
    error.clear();
    EXPECT_FALSE(AppendDraft(notDir + "/Map.txt", TitledDraft("n", "Map{Table", ""), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteAutoSave(notDir + "/DBDraft.tmp", "x", &error));
    EXPECT_EQ(testsupport::readFile(notDir), "x");
}

TEST(MapDrafts, AutomaticSaveFileIsOwnerOnly)
{
    const QString path = testsupport::freshFolder("auto") + "/DBDraft.tmp";
    QString error;
    ASSERT_TRUE(WriteAutoSave(path, TitledDraft("SAMPLE.Sales", "Map{Table", "Table Name=Orders,\r\n"), &error))
        << error.toStdString();
    // Every permission bit other than owner or user read and write must be clear.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions()) << "0600: it holds typed SQL";
    // Written again over an older, wider file: narrowed too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(WriteAutoSave(path, "x", &error));
    EXPECT_FALSE(QFileInfo(path).permissions() & QFile::ReadOther);
    EXPECT_EQ(testsupport::readFile(path), "x");
}

TEST(MapDrafts, HugeInputStaysLinear)
{
    // A 10 MB map file of many drafts and a 100,000-character line: read, counted and replaced quickly.
    QString file;
    const QString one = TitledDraft("d", "Map{Table", "Table Name=" + QString(100000, 'n') + ",Left=1,Top=1,\r\n"
                                                          + "Param Text={{" + QString(100000, ',') + "}},\r\n");
    // The same draft is repeated until the text reaches ten million characters. Each copy holds a
    // 100,000-character name and a 100,000-comma text.
    while (file.size() < 10'000'000)
        file += one;
    QElapsedTimer t;
    t.start();
    // Each copy yields two lines, its table and its parameter.
    EXPECT_EQ(ReadDraft(file).size(), 2 * (file.size() / one.size()));
    EXPECT_GE(TitleLineStart(file, 50), 0);
    const QString path = testsupport::freshFolder("big") + "/BigMap.txt";
    testsupport::writeFile(path, file.toUtf8());
    QString error;
    EXPECT_EQ(ReplaceDraft(path, 3, "Map{Table\r\n}\r\n", nullptr, &error), ReplaceResult::Replaced);
    // Reading, looking up the fiftieth title, writing and replacing must all finish within 20
    // seconds together.
    EXPECT_LT(t.elapsed(), 20000);
    // The third draft shrinks to "::d\r\n" (5), "Map{Table\r\n" (11) and "}\r\n" (3). All
    // characters are ASCII, so bytes and characters agree.
    EXPECT_EQ(QFileInfo(path).size(), file.size() - one.size() + 5 + 11 + 3);
}

TEST(MapReport, PrintInfoListsEachBoxsLinks)
{
    // The lookup returns the same place for every pair of names, so every AddLink has a place to
    // use.
    std::optional<FieldPlace> place = FieldPlace{0, 0, 100, 0};
    MapLinkTable links([&](const QString &, const QString &) { return place; });
    links.AddLink("SubOrder.ID", "Order.ID");
    links.AddLink("Order.ID", "Order.Parent");
    links.AddLink("Order.Date", "_Param.0");
    links.AddLink("dbo.Order.X", "SubOrder.Y");
    // Each box gets a blank line and a "::" header, even when it has no links. Outgoing links
    // follow with three leading spaces and "-->", then incoming ones with five spaces and "<--",
    // each in the order added.
    EXPECT_EQ(PrintInfoReport({"Order", "SubOrder", "Empty", "dbo.Order"}, links),
              "\r\n::Order\r\n"
              "   Order.ID --> Order.Parent\r\n"
              "   Order.Date --> _Param.0\r\n"
              "     Order.ID <-- SubOrder.ID\r\n"
              "\r\n::SubOrder\r\n"
              "   SubOrder.ID --> Order.ID\r\n"
              "     SubOrder.Y <-- dbo.Order.X\r\n"
              "\r\n::Empty\r\n"
              "\r\n::dbo.Order\r\n"
              "   dbo.Order.X --> SubOrder.Y\r\n")
        << "a box to itself is outgoing only; dbo.Order.X belongs to dbo.Order, not to Order";
}
