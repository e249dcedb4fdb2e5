// Printing a list: the layout of each build on a recording page (indents, bold keywords, wrap points, page
// breaks, the font size put back), and a real print of the workbench's build into a PDF.
#include "controls/listbox/ListPrint.h"
#include "controls/tests/listbox2_fixture.h"

#include "platform/system/Printer.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace listbox2test;
using listbox::LineStore;
using listbox::PrintLayout;

namespace {

const QChar B(2); // keyword mark

// A page that records what is printed; a character is 100 twips wide (120 in bold), a line 240 high.
class RecordingPage : public listbox::PrintPage {
public:
    struct Op {
        QString text;
        double x = 0;
        double y = 0;
        bool bold = false;
        int page = 1;
    };
    double fontSize() const override { return m_size; }
    void setFontSize(double points) override
    {
        m_size = points;
        sizes << points;
    }
    void setBold(bool on) override { m_bold = on; }
    double textWidth(const QString &text) const override { return double(text.size()) * (m_bold ? 120 : 100); }
    double x() const override { return m_x; }
    double y() const override { return m_y; }
    void moveTo(double x, double y) override
    {
        m_x = x;
        m_y = y;
    }
    void print(const QString &text) override
    {
        ops.push_back({text, m_x, m_y, m_bold, pages});
        m_x = 0;
        m_y += 240;
    }
    void newPage() override
    {
        ++pages;
        m_x = m_y = 0;
    }
    void endDoc() override { ++ended; }

    // What was printed, without the empty prints of a piece that starts with a keyword.
    QList<Op> printed() const
    {
        QList<Op> out;
        for (const Op &op : ops)
            if (!op.text.isEmpty())
                out << op;
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Op &op : printed())
            out << op.text;
        return out;
    }

    QList<Op> ops;
    QList<double> sizes;
    int pages = 1;
    int ended = 0;
    double m_size = 12.4;

private:
    bool m_bold = false;
    double m_x = 0;
    double m_y = 0;
};

// The line under test and a second, plain line; with `select` only the first is selected.
LineStore TwoLines(const QString &first, int code, bool select)
{
    LineStore s;
    s.append(first, code | (select ? listbox::SelectedFlag : 0));
    s.append(QStringLiteral("zz"), listbox::TopLevel);
    return s;
}

TEST(ListPrintLayout, IndentByLevelCappedWithASelection)
{
    struct Case {
        QString stored;
        int code;
        bool select;
        QString printed;
    };
    const QString open = listbox::OpenMark;
    const QList<Case> cases{
        {open + QStringLiteral("begin"), 35, false, QString(9, u' ') + QStringLiteral("begin")},
        {open + QStringLiteral("begin"), 35, true, QString(9, u' ') + QStringLiteral("begin")},
        {QStringLiteral("x"), 38, false, QString(15, u' ') + QStringLiteral("x")},
        {QStringLiteral("x"), 38, true, QString(9, u' ') + QStringLiteral("x")},
        {QStringLiteral("'note"), 36, false, QStringLiteral("'note")},
        {QStringLiteral("-- note"), 36, false, QStringLiteral("-- note")},
        {listbox::CloseMark + QStringLiteral("end"), 33, false, QStringLiteral("end")},
        {QStringLiteral("\t\x05\x05\x05y"), 34, false, QStringLiteral("   y")},
    };
    for (const Case &c : cases) {
        RecordingPage page;
        listbox::PrintLines(TwoLines(c.stored, c.code, c.select), PrintLayout::Workbench, false, page);
        ASSERT_FALSE(page.printed().isEmpty()) << c.stored.toStdString();
        EXPECT_EQ(page.printed().first().text, c.printed) << c.stored.toStdString();
        EXPECT_EQ(page.printed().first().x, listbox::PrintLeft);
        // With a selection only the selected line is printed.
        EXPECT_EQ(page.printed().size(), c.select ? 1 : 2) << c.stored.toStdString();
    }
}

TEST(ListPrintLayout, ListModePrintsPlainTextsWithoutIndent)
{
    RecordingPage page;
    listbox::PrintLines(TwoLines(listbox::OpenMark + QStringLiteral("a") + B + QStringLiteral("b"), 36, false),
                        PrintLayout::Workbench, true, page);
    EXPECT_EQ(page.texts(), (QStringList{QStringLiteral("ab"), QStringLiteral("zz")}));
}

TEST(ListPrintLayout, KeywordsInBoldWithTheirWidthsCarried)
{
    const QString line = QStringLiteral("a") + B + QStringLiteral("SEL") + listbox::OpenMark + QStringLiteral(" b ") + B
        + QStringLiteral("FR") + listbox::CloseMark + QStringLiteral(" c");
    struct Expect {
        QString text;
        double x;
        bool bold;
    };
    const QList<std::pair<PrintLayout, QList<Expect>>> cases{
        // Each keyword 10 twips right of the text before it, the earlier keywords' extra bold width counted in.
        {PrintLayout::Workbench,
         {{QStringLiteral("a"), 400, false},
          {QStringLiteral("SEL"), 510, true},
          {QStringLiteral(" b "), 860, false},
          {QStringLiteral("FR"), 1170, true},
          {QStringLiteral(" c"), 1400, false}}},
        // The DTS tool: at the plain width of what is before it, no offset.
        {PrintLayout::DtsTool,
         {{QStringLiteral("a"), 400, false},
          {QStringLiteral("SEL"), 500, true},
          {QStringLiteral(" b "), 800, false},
          {QStringLiteral("FR"), 1100, true},
          {QStringLiteral(" c"), 1300, false}}},
        // Two passes: the plain line, then each keyword again 10 twips right of its plain print.
        {PrintLayout::TwoPass,
         {{QStringLiteral("aSEL b FR c"), 400, false}, {QStringLiteral("SEL"), 510, false}, {QStringLiteral("FR"), 1110, false}}},
    };
    for (const auto &[layout, expected] : cases) {
        RecordingPage page;
        listbox::PrintLines(TwoLines(line, 33, false), layout, false, page);
        const QList<RecordingPage::Op> ops = page.printed();
        ASSERT_EQ(ops.size(), expected.size() + 1) << int(layout);
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(ops.at(i).text, expected.at(i).text) << int(layout) << " op " << i;
            EXPECT_EQ(ops.at(i).x, expected.at(i).x) << int(layout) << " op " << i;
            EXPECT_EQ(ops.at(i).bold, expected.at(i).bold) << int(layout) << " op " << i;
            EXPECT_EQ(ops.at(i).y, 0) << int(layout) << " op " << i;
        }
        // The next line goes below.
        EXPECT_EQ(ops.last().text, QStringLiteral("zz"));
        EXPECT_EQ(ops.last().y, 240);
    }
}

TEST(ListPrintLayout, LongLinesWrapAtEachBuildsPoints)
{
    const QString a84 = QString(84, u'a');
    struct Case {
        QString line;
        PrintLayout layout;
        QStringList printed;
        QList<double> xs;
    };
    const QList<Case> cases{
        // A blank at 85, none at 86..90: the first 84 characters, then the rest from the blank at the margin.
        {a84 + u' ' + QString(35, u'b'), PrintLayout::Workbench, {a84, u' ' + QString(35, u'b')}, {400, 400}},
        // A blank at 92 lies beyond the workbench's 90: the line is cut at 90 all the same.
        {QString(91, u'a') + u' ' + QString(8, u'b'), PrintLayout::Workbench,
         {QString(90, u'a'), QStringLiteral("a bbbbbbbb")}, {400, 400}},
        // The DTS tool looks from 93 down to 80.
        {QString(91, u'a') + u' ' + QString(8, u'b'), PrintLayout::DtsTool,
         {QString(91, u'a'), QStringLiteral(" bbbbbbbb")}, {400, 400}},
        {QString(85, u'a') + u',' + QString(14, u'b'), PrintLayout::DtsTool,
         {QString(85, u'a'), u',' + QString(14, u'b')}, {400, 400}},
        // Two passes: 100 characters with a blank at 90: its first 90, then the 10 left at the left edge.
        {QString(89, u'a') + u' ' + QString(10, u'b'), PrintLayout::TwoPass,
         {QString(89, u'a') + u' ', QString(10, u'b')}, {400, 0}},
        // No blank at all: never one printed line past the page's width.
        {QString(200, u'x'), PrintLayout::Workbench, {QString(90, u'x'), QString(90, u'x'), QString(20, u'x')},
         {400, 400, 400}},
        {QString(200, u'x'), PrintLayout::TwoPass, {QString(80, u'x'), QString(80, u'x'), QString(40, u'x')},
         {400, 0, 0}},
    };
    for (const Case &c : cases) {
        RecordingPage page;
        listbox::PrintLines(TwoLines(c.line, 33, false), c.layout, false, page);
        QStringList texts = page.texts();
        ASSERT_EQ(texts.takeLast(), QStringLiteral("zz"));
        EXPECT_EQ(texts, c.printed) << int(c.layout) << " " << c.line.toStdString();
        for (int i = 0; i < std::min(c.xs.size(), page.printed().size()); ++i)
            EXPECT_EQ(page.printed().at(i).x, c.xs.at(i)) << int(c.layout) << " piece " << i;
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(page.printed().at(i).y, 240.0 * i);
    }
}

TEST(ListPrintLayout, NewPageAfterTheLineThatPassesTheEnd)
{
    for (const PrintLayout layout : {PrintLayout::Workbench, PrintLayout::DtsTool, PrintLayout::TwoPass}) {
        LineStore s;
        for (int i = 1; i <= 100; ++i)
            s.append(QStringLiteral("line %1").arg(i), listbox::TopLevel);
        s.setWord(90, listbox::TopLevel | listbox::HiddenFlag); // hidden lines are not printed
        RecordingPage page;
        listbox::PrintLines(s, layout, false, page);
        const QList<RecordingPage::Op> ops = page.printed();
        ASSERT_EQ(ops.size(), 99);
        EXPECT_FALSE(page.texts().contains(QStringLiteral("line 90")));
        // 240 twips a line: after 65 lines the print position is past 15400.
        EXPECT_EQ(ops.at(64).text, QStringLiteral("line 65"));
        EXPECT_EQ(ops.at(64).page, 1);
        EXPECT_EQ(ops.at(65).text, QStringLiteral("line 66"));
        EXPECT_EQ(ops.at(65).page, 2);
        EXPECT_EQ(ops.at(65).y, 0);
        EXPECT_EQ(page.pages, 2);
        EXPECT_EQ(page.ended, 1);
    }
}

TEST(ListPrintLayout, FontSizeSetToTenAndPutBack)
{
    struct Case {
        PrintLayout layout;
        double before;
        QList<double> sizes;
    };
    const QList<Case> cases{
        {PrintLayout::Workbench, 12.4, {10, 12}},
        {PrintLayout::Workbench, 0.3, {10}}, // no size to put back
        {PrintLayout::DtsTool, 8.6, {10, 9}},
        {PrintLayout::TwoPass, 0.3, {10, 0}}, // these builds put back even a size of 0
    };
    for (const Case &c : cases) {
        RecordingPage page;
        page.m_size = c.before;
        listbox::PrintLines(TwoLines(QStringLiteral("a"), 33, false), c.layout, false, page);
        EXPECT_EQ(page.sizes, c.sizes) << int(c.layout) << " " << c.before;
        EXPECT_EQ(page.ended, 1);
    }
    // One line prints nothing and starts no job.
    LineStore one;
    one.append(QStringLiteral("a"), 33);
    RecordingPage page;
    listbox::PrintLines(one, PrintLayout::Workbench, false, page);
    EXPECT_TRUE(page.ops.isEmpty());
    EXPECT_EQ(page.ended, 0);
}

TEST(ListPrintLayout, HugeAndMarkedUpLinesStayLinear)
{
    LineStore s;
    s.append(QString(100000, u'w'), 33);
    QString marks;
    for (int i = 0; i < 20000; ++i)
        marks += B + QStringLiteral("k/");
    s.append(marks, 33);
    s.append(QStringLiteral("Кириллица и эмодзи 😀 ") + B + QStringLiteral("SELECT/"), 34);
    for (const PrintLayout layout : {PrintLayout::Workbench, PrintLayout::DtsTool, PrintLayout::TwoPass}) {
        RecordingPage page;
        listbox::PrintLines(s, layout, false, page);
        int longest = 0;
        for (const RecordingPage::Op &op : page.printed())
            longest = std::max(longest, int(op.text.size()));
        EXPECT_LE(longest, 95) << int(layout);
        EXPECT_TRUE(page.texts().contains(QStringLiteral("SELECT"))) << int(layout);
    }
}

// ---- a real print ----

class ListPrintPdfTest : public ListFixture {};

TEST_F(ListPrintPdfTest, PrintCodeWritesAPdfWithTheRightPages)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is installed by scripts/setup";
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the job would go to it";
    QTemporaryDir dir;
    sys::Printer::SetPdfFolder(dir.path());
    const double before = sys::DefaultPrinter().FontSize();

    list->sGrid(QStringLiteral("SQL"));
    QStringList lines{QStringLiteral("BEGIN")};
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("SELECT %1 FROM dbo.Orders").arg(i);
    lines << QStringLiteral("END");
    list->Text(Lines(lines));
    list->show();
    showFocused();
    rightClick(rowPoint(1), QStringLiteral("mnuPrint"));

    const QStringList pdfs = QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString path = dir.filePath(pdfs.first());
    QProcess info;
    info.start(pdfinfo, {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // 102 lines of about 230 twips: two pages.
    EXPECT_TRUE(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << infoText.toStdString();
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("BEGIN")));
    EXPECT_TRUE(printed.contains(QStringLiteral("SELECT 1 FROM dbo.Orders")));
    EXPECT_TRUE(printed.contains(QStringLiteral("SELECT 100 FROM dbo.Orders")));
    EXPECT_TRUE(printed.contains(QChar(12))) << "a page break";
    EXPECT_EQ(sys::DefaultPrinter().FontSize(), std::round(before));
    sys::Printer::SetPdfFolder(QString());
}

} // namespace
