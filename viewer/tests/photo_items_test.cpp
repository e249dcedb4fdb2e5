// Pointer texts, backgrounds, frames, custom sizes, the margin box and the A4 sheet of the photo page: the
// arithmetic without a window, then the tool in the viewer window offscreen (pixels of the layout, the saved
// page and the printed PDF).
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Printer.h"
#include "controls/ucListBox.h"
#include "viewer/ViewerState.h"
#include "tests/support/Poppler.h"
#include "tests/support/Pixels.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/authoring/Fram2.h"
#include "viewer/authoring/LayoutBackground.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/render/Effects.h"
#include "viewer/render/RenderMath.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;
using testsupport::CountColour;

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QChar I1(1);

// Every row is 100 twips a character wide and 200 high: no font is involved.
QSizeF FixedMeasure(const PrintedPointer &, const QString &text)
{
    return QSizeF(100.0 * text.size(), 200);
}
} // namespace

TEST(PrintItemsTest, AppendedItemsWalkBackAsHeadAndText)
{
    QString items = AppendPrintItem(QString(), QStringLiteral("$point (1,2) ($size=20)"), QStringLiteral("Boats") + CRLF);
    items = AppendPrintItem(items, QStringLiteral("$point (3,4)"), QStringLiteral("Gulls") + CRLF);
    const QStringList list = PrintItemList(items);
    ASSERT_EQ(list.size(), 2);
    const PrintItemParts second = SplitPrintItem(list.at(1));
    EXPECT_EQ(second.head, QStringLiteral("$point (3,4)") + CRLF);
    EXPECT_EQ(second.text, QStringLiteral("Gulls") + CRLF);
    // removal keeps the others in order
    EXPECT_EQ(RemovePrintItem(items, QStringLiteral("1|Boats")), list.at(1) + I1);

    struct Case {
        double width, layoutWidth, scale;
    } cases[] = {{12000, 6000, 2}, {3000, 6000, 0.5}, {5000, 0, 1}, {5000, -1, 1}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(PrintItemScale(c.width, c.layoutWidth), c.scale) << c.width << " / " << c.layoutWidth;
}

TEST(PrintItemsTest, PrintedPointerPlacesScalesAndFrames)
{
    PrintItemPlace at;
    at.pageLeft = 500;
    at.pageTop = 300;
    at.scale = 2;
    at.paperName = QStringLiteral("15x10");
    at.curLine = QStringLiteral("C:/show/Harbour.jpg");
    const QString text = QStringLiteral("ab") + CRLF + QStringLiteral("cde") + CRLF;
    struct Case {
        const char *name;
        QString paper;
        QString line;
        bool ok;
        QPointF first;
        bool framed;
    } cases[] = {
        // (1000 - 500) x 2 + 500, (800 - 300) x 2 + 500
        {"photo paper margin", QStringLiteral("15x10"), QStringLiteral("$point (1000,800) ($size=20)"), true, {1500, 1500}, false},
        {"A4 has no margin", QStringLiteral("A4"), QStringLiteral("$point (1000,800) ($size=20)"), true, {1000, 1000}, false},
        {"frame 16 is a box on paper", QStringLiteral("15x10"), QStringLiteral("$point (1000,800) ($frame=16)"), true, {1500, 1500}, true},
        {"picture pointers are not printed", QStringLiteral("15x10"), QStringLiteral("$point (1000,800,50)"), false, {}, false},
        {"no coordinates", QStringLiteral("15x10"), QStringLiteral("$point (1000)"), false, {}, false},
        {"no braces", QStringLiteral("15x10"), QStringLiteral("$point 1000,800"), false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        at.paperName = c.paper;
        const PrintedPointer p = PlacePrintedPointer(text, c.line, at, FixedMeasure);
        ASSERT_EQ(p.ok, c.ok);
        if (!c.ok)
            continue;
        ASSERT_EQ(p.rows.size(), 2);
        EXPECT_EQ(p.rows.at(0).first, c.first);
        EXPECT_EQ(p.rows.at(1).first, c.first + QPointF(0, 200)); // one "A" height lower
        EXPECT_EQ(p.rows.at(1).second, QStringLiteral("cde"));
        EXPECT_EQ(p.framed, c.framed);
        if (c.framed) // widest row 300, two rows 400, the box 20 out and 70 larger
            EXPECT_EQ(p.frame, QRectF(c.first.x() - 20, c.first.y() - 20, 370, 470));
    }
    // The printer's font is not scaled with the page; a two-coordinate label follows the box height.
    at.paperName = QStringLiteral("15x10");
    at.picBoxHeight = 21060;
    const PrintedPointer p = PlacePrintedPointer(text, QStringLiteral("$point (1000,800) ($size=20)"), at, FixedMeasure);
    EXPECT_DOUBLE_EQ(p.fontSize, 40);
}

TEST(PrintItemsTest, JunkItemsNeitherCrashNorDraw)
{
    PrintItemPlace at;
    const QString huge(100000, QLatin1Char('x'));
    struct Case {
        QString line;
        bool ok;
    } cases[] = {{QString(), false},
                 {QStringLiteral("$p"), false},
                 {QStringLiteral("$point ((((,,,)))"), true}, // read as the renderer does: at 0, 0
                 {QStringLiteral("$point (1,2) ($size=big)"), false},   // no number: the item is skipped
                 {QStringLiteral("$point (1,2) ($color=-5)"), false},   // a negative colour likewise
                 {QStringLiteral("$point (") + huge + QStringLiteral(",1)"), true}}; // a junk x reads as 0
    for (const Case &c : cases) {
        const PrintedPointer p =
            PlacePrintedPointer(QStringLiteral("\U0001F600 \u0416") + CRLF, c.line, at, FixedMeasure);
        EXPECT_EQ(p.ok, c.ok) << c.line.left(40).toStdString();
        EXPECT_EQ(p.rows.size(), c.ok ? 1 : 0) << c.line.left(40).toStdString();
    }
    // a text without a line end draws no row
    EXPECT_TRUE(PlacePrintedPointer(huge, QStringLiteral("$point (1,2)"), at, FixedMeasure).rows.isEmpty());
}

TEST(LayoutBackgroundTest, KindsColourGradientAndPicture)
{
    struct Case {
        QString setting;
        LayoutBackKind kind;
    } cases[] = {{QString(), LayoutBackKind::None},
                 {QStringLiteral("  "), LayoutBackKind::None},
                 {QStringLiteral("255"), LayoutBackKind::Colour},
                 {QStringLiteral("(F200|100|50|2)"), LayoutBackKind::Gradient},
                 {QStringLiteral("(f1|2|3|4)"), LayoutBackKind::Gradient},
                 {QStringLiteral("Blue.jpg"), LayoutBackKind::Picture},
                 {QStringLiteral("(0.1|0.1|0.2|0.2|1)"), LayoutBackKind::Picture}};
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyLayoutBack(c.setting), c.kind) << c.setting.toStdString();

    ViewerState s;
    s.PrintBackSpec = QStringLiteral("255");
    PageBackground bg = LayoutPageBackground(s, QSize(10, 10), QString());
    EXPECT_EQ(bg.colour, QColor(255, 0, 0)); // the colour value's low byte is red

    // the kept gradient, filled again at the target's size: light at the top, darker further down
    s.PrintBackSpec = QStringLiteral("(F200|100|50|1)");
    s.GradRed = 200, s.GradGreen = 100, s.GradBlue = 50, s.GradKind = 1;
    bg = LayoutPageBackground(s, QSize(40, 120), QString());
    ASSERT_EQ(bg.picture.size(), QSize(40, 120));
    EXPECT_TRUE(bg.stretch);
    const QColor top = bg.picture.pixelColor(20, 1), middle = bg.picture.pixelColor(20, 60);
    EXPECT_EQ(top.red(), 200);
    EXPECT_NE(top.blue(), middle.blue());
    EXPECT_EQ(s.GradKind, 1); // the kept inputs stay
    EXPECT_TRUE(LayoutGradient(s, QSize()).isNull());

    // a picture from the program's BackGrnd; a missing one gives no background
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("BackGrnd"));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::green);
    ASSERT_TRUE(tile.save(dir.filePath(QStringLiteral("BackGrnd/Tile.png"))));
    s.PrintBackSpec = QStringLiteral("Tile.png");
    bg = LayoutPageBackground(s, QSize(10, 10), dir.path());
    ASSERT_EQ(bg.picture.size(), QSize(8, 8));
    EXPECT_FALSE(bg.stretch);
    s.PrintBackSpec = QStringLiteral("Missing.png");
    bg = LayoutPageBackground(s, QSize(10, 10), dir.path());
    EXPECT_TRUE(bg.picture.isNull());
    EXPECT_FALSE(bg.colour.isValid());
}

TEST(LayoutBackgroundTest, GradientMatchesTheRenderersFillRowForRow)
{
    // kinds over the three axes and three variants, odd sizes, components out of range
    struct Case {
        int r, g, b, kind;
        QSize size;
    } cases[] = {{200, 100, 50, 1, {7, 1}},  {40, 60, 200, 2, {13, 37}}, {300, -5, 90, 3, {5, 200}},
                 {10, 20, 30, 5, {9, 64}},   {90, 90, 90, 7, {3, 121}},  {0, 0, 0, 9, {2, 480}}};
    for (const Case &c : cases) {
        ViewerState s;
        s.GradRed = c.r, s.GradGreen = c.g, s.GradBlue = c.b, s.GradKind = c.kind;
        const QImage fast = LayoutGradient(s, c.size);
        forms::PictureBox box;
        box.resize(c.size);
        qint32 r = c.r, g = c.g, b = c.b;
        render::FillGradient(s, box, r, g, b, c.kind);
        const QImage slow = box.Image().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(fast.size(), slow.size());
        for (int y = 0; y < c.size.height(); ++y)
            ASSERT_EQ(fast.pixel(0, y), slow.pixel(0, y)) << "kind " << c.kind << " row " << y;
        EXPECT_EQ(fast.pixel(c.size.width() - 1, c.size.height() - 1), slow.pixel(c.size.width() - 1, c.size.height() - 1));
    }
}

TEST(LayoutBackgroundTest, GradientIsStretchedNotTiledOnTheComposedPage)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Cover12x12);
    PhotoLayoutInput in;
    in.imgWidth = 4000, in.imgHeight = 2000, in.boxWidth = 16000, in.boxHeight = 13000, in.scaleHeight = 13000;
    in.windowHeight = 14000;
    const LayoutGeometry g = FitLayout(l, in);
    const ComposedPage page = ComposeSavedPage(l, g, 300, 100);
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // a small gradient marked stretch must cover the whole page, not repeat as tiles
    QImage grad(4, 4, QImage::Format_RGB32);
    grad.fill(Qt::white);
    for (int x = 0; x < 4; ++x)
        grad.setPixelColor(x, 0, Qt::red);
    PageBackground bg;
    bg.picture = grad;
    bg.stretch = true;
    const QImage out = ComposePage(page, picture, bg);
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.pixelColor(out.width() / 2, 1), QColor(Qt::red));
    EXPECT_NE(out.pixelColor(out.width() / 2, out.height() - 2), QColor(Qt::red)); // one band at the top only
}

namespace {
struct PhotoWindow {
    frmHelp w{{QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")}};
    authoring::PhotoTools *tools = nullptr;
    PhotoWindow()
    {
        viewer::HoldSampleAtHarbour(w);
        w.state().mnuDesign.Checked = true;
        tools = w.findChild<authoring::PhotoTools *>();
    }
    ~PhotoWindow() { w.close(); }
    ViewerState &s() { return w.state(); }
    Fram2 &panel() { return *tools->fram2; }
    QImage layout() { return w.picture()->ScreenImage().copy(); }
    // Layout twips to pixels of pic.
    static QPoint px(double x, double y) { return QPoint(int(x / 15), int(y / 15)); }
};

// A framed pointer text (light green box, a colour no picture or page has) at a point of the layout.
void AddFramedPointer(PhotoWindow &win, double x, double y, const QString &text)
{
    ViewerState &s = win.s();
    s.PicMouseX = x;
    s.PicMouseY = y;
    auto *tools = win.w.findChild<authoring::ShowTools *>();
    ASSERT_NE(tools, nullptr);
    tools->mnPtrAdd_Click();
    authoring::PointerPanelFrame &p = tools->panel();
    ASSERT_TRUE(p.isVisible());
    p.txFree->setPlainText(text);
    p.tbCol->setText(QStringLiteral("10")); // light green box
    p.tSize->setText(QStringLiteral("20"));
    QTest::mouseClick(p.cmfSave, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
}

const QColor LightGreen(0, 255, 0);
} // namespace

TEST(PhotoItemsWindow, PointerSavedOnThePhotoPageIsAnItemNotAScriptLine)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    ASSERT_TRUE(win.panel().isVisible());
    const QString script = s.ShowScript;
    const double x = s.PageLeft + 600, y = s.PageTop + 600;
    AddFramedPointer(win, x, y, QStringLiteral("Boats"));
    ASSERT_EQ(PrintItemList(s.PrintItems).size(), 1);
    EXPECT_TRUE(s.PrintItems.startsWith(QStringLiteral("$point (") + QString::number(x)));
    EXPECT_TRUE(s.PrintItems.endsWith(QStringLiteral("Boats") + CRLF + I1));
    EXPECT_EQ(s.ShowScript, script);
    EXPECT_FALSE(s.ScriptChanged);
    // the box stands at the point in layout twips, drawn with the layout (and again after any redraw)
    const QRect box(PhotoWindow::px(x, y), QSize(10, 10));
    EXPECT_GT(CountColour(win.layout(), box, LightGreen), 50);
    QTest::mouseClick(win.panel().cmUp, Qt::LeftButton);
    EXPECT_GT(CountColour(win.layout(), box, LightGreen), 50);

    // Cancel adds nothing
    auto *tools = win.w.findChild<authoring::ShowTools *>();
    s.PicMouseX = x + 3000;
    tools->mnPtrAdd_Click();
    QTest::mouseClick(tools->panel().cmtCancel, Qt::LeftButton);
    EXPECT_EQ(PrintItemList(s.PrintItems).size(), 1);

    // a reset (another paper) empties the items
    win.tools->SetPrintSize(PaperPreset::Photo15x10);
    EXPECT_TRUE(s.PrintItems.isEmpty());
    EXPECT_EQ(CountColour(win.layout(), win.layout().rect(), LightGreen), 0);
}

TEST(PhotoItemsWindow, SavedPageHoldsTheItemScaledAndTheGradient)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    // a gradient background as the renderer keeps it
    s.PrintBackSpec = QStringLiteral("(F40|60|200|2)");
    s.GradRed = 40, s.GradGreen = 60, s.GradBlue = 200, s.GradKind = 2;
    win.panel().chkBck->click();
    ASSERT_TRUE(win.panel().chkBck->isChecked());
    // on the layout: above the picture the page is the gradient, changing from row to row
    const QImage layout = win.layout();
    const QPoint top = PhotoWindow::px(s.PageLeft + 2000, s.PageTop + 30);
    const QPoint lower = PhotoWindow::px(s.PageLeft + 2000, s.PrintPicTop - 60);
    ASSERT_LT(lower.y(), int(s.PrintPicTop / 15));
    EXPECT_EQ(layout.pixelColor(top).red(), 40);
    EXPECT_NE(layout.pixelColor(top), layout.pixelColor(lower));
    EXPECT_NE(layout.pixelColor(top), QColor(Qt::white));

    const double x = s.PageLeft + 900, y = s.PageTop + 900;
    AddFramedPointer(win, x, y, QStringLiteral("Gulls"));
    const double W = 12 * 567.0;

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("page.BMP"));
    modal::ScopedScript answers;
    answers->fileAnswers.push_back(file);
    QTest::mouseClick(win.panel().cmSave, Qt::LeftButton);
    QImageReader reader(file);
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
    const double k = saved.width() / W; // layout twips to saved pixels
    ASSERT_GT(k, 1.0 / 15);             // finer than the screen: the picture's own size
    const QPoint at(int((x - s.PageLeft + 100) * k), int((y - s.PageTop + 100) * k));
    EXPECT_EQ(saved.pixelColor(at), LightGreen);
    // the box grew with the page: it covers more pixels than on the layout
    EXPECT_GT(CountColour(saved, QRect(at, QSize(int(10 * 15 * k), int(10 * 15 * k))), LightGreen),
              int(100 * 15 * k * 15 * k / 2));
    // the gradient over the top band
    EXPECT_EQ(saved.pixelColor(saved.width() / 2, 1).red(), 40);
    EXPECT_NE(saved.pixelColor(saved.width() / 2, 1), saved.pixelColor(saved.width() / 2, int(800 * k)));
}

namespace {
using testsupport::Poppler;
} // namespace

TEST(PhotoItemsWindow, PrintedPageCarriesThePointerText)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the page would go to it";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler's pdftotext is not installed";
    PhotoWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Photo15x10);
    AddFramedPointer(win, s.PageLeft + 800, s.PageTop + 800, QStringLiteral("Lighthouse"));
    QTemporaryDir out;
    sys::Printer::SetPdfFolder(out.path());
    QTest::mouseClick(win.panel().cmPrint, Qt::LeftButton);
    sys::Printer::SetPdfFolder(QString());
    const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(out.path()).filePath(pdfs.first());
    const QByteArray text = Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains("Lighthouse")) << text.constData();
    // the green box of the item lands on the printed page, inside the page left of its middle
    const QByteArray ppm = Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), pdf});
    if (!ppm.isEmpty()) {
        const QImage page = QImage::fromData(ppm, "PPM");
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(CountColour(page, QRect(0, 0, page.width() / 2, page.height() / 2), LightGreen), 3);
    }
}

TEST(PhotoItemsWindow, CustomSizeAnswersSetTheLayoutOrAreRefused)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    auto answerSize = [](const QString &w, const QString &h, bool ok) {
        return [=](QWidget *form) {
            if (auto *f = qobject_cast<frmFont *>(form)) { // the photo size menu: "Size X*Y..."
                f->list()->SetStrPos(3);
                f->ucList_DblClick();
                return 1;
            }
            if (auto *p = qobject_cast<frmSQLPr *>(form)) {
                EXPECT_EQ(p->lbltxt[0]->text(), QStringLiteral("Width:"));
                p->txt[0]->setText(w);
                p->txt[1]->setText(h);
                if (ok)
                    p->cmdOk_Click();
                else
                    p->cmdCancel_Click();
            }
            return 0;
        };
    };
    modal::ScopedScript answers;
    answers->onForm = answerSize(QStringLiteral("30"), QStringLiteral("20"), true);
    win.tools->mnu_Size->trigger();
    ASSERT_TRUE(win.panel().isVisible());
    EXPECT_EQ(s.PaperName, QStringLiteral("30x20"));
    EXPECT_DOUBLE_EQ(win.panel().layout.paperWidth, 14);
    EXPECT_DOUBLE_EQ(win.panel().layout.paperHeight, 20 / (30.0 / 14));
    EXPECT_DOUBLE_EQ(win.panel().layout.printZoom, 30.0 / 14);
    EXPECT_EQ(s.cmDown.Caption, QStringLiteral("00"));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);

    struct Junk {
        QString w, h;
    } junk[] = {{QStringLiteral("abc"), QStringLiteral("10")}, {QStringLiteral("15"), QString()},
                {QStringLiteral("0"), QStringLiteral("0")},   {QStringLiteral("-15"), QStringLiteral("-10")},
                {QStringLiteral("inf"), QStringLiteral("10")}, {QStringLiteral("15\u0445"), QStringLiteral("10")}};
    int messages = 0;
    for (const Junk &j : junk) {
        answers->onForm = answerSize(j.w, j.h, true);
        win.tools->mnu_Size->trigger();
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), ++messages) << j.w.toStdString() << "x" << j.h.toStdString();
        EXPECT_EQ(s.PaperName, QStringLiteral("30x20"));
        EXPECT_DOUBLE_EQ(win.panel().layout.paperWidth, 14);
    }
    // Cancel: nothing, no message
    answers->onForm = answerSize(QStringLiteral("10"), QStringLiteral("10"), false);
    win.tools->mnu_Size->trigger();
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), messages);
    EXPECT_EQ(s.PaperName, QStringLiteral("30x20"));
    // too small to lay out: the two sides are kept, the name and zoom stay
    answers->onForm = answerSize(QStringLiteral("1"), QStringLiteral("2"), true);
    win.tools->mnu_Size->trigger();
    EXPECT_DOUBLE_EQ(win.panel().layout.paperWidth, 2);
    EXPECT_DOUBLE_EQ(win.panel().layout.paperHeight, 1);
    EXPECT_EQ(s.PaperName, QStringLiteral("30x20"));
}

TEST(PhotoItemsWindow, MarginBoxTakesDigitsAndEnterDrawsTheMark)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    QLineEdit *margin = win.panel().txtPrip;
    margin->clear();
    QTest::keyClicks(margin, QStringLiteral("1a-,."));
    QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u0416"));
    QApplication::sendEvent(margin, &cyrillic);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QApplication::sendEvent(margin, &paste);
    EXPECT_EQ(margin->text(), QStringLiteral("1"));
    QTest::keyClicks(margin, QStringLiteral("x5"));
    QTest::keyClick(margin, Qt::Key_Backspace);
    QTest::keyClick(margin, Qt::Key_0);
    EXPECT_EQ(margin->text(), QStringLiteral("10"));
    const QImage before = win.layout();
    QTest::keyClick(margin, Qt::Key_Return);
    // 10 mm on the 12 cm page: d = 6804 / (120 / 10) = 567 twips in from the page edges, in yellow
    const QPoint corner = PhotoWindow::px(s.PageLeft + 567, s.PageTop + 567);
    const QImage after = win.layout();
    const QColor yellow = forms::ToQColor(forms::QBColor(14));
    EXPECT_GT(CountColour(after, QRect(corner - QPoint(1, 1), QSize(3, 3)), yellow), 0);
    EXPECT_EQ(CountColour(before, QRect(corner - QPoint(1, 1), QSize(3, 3)), yellow), 0);
}

TEST(PhotoItemsWindow, A4SheetOpensAsThePagePicture)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    ASSERT_NE(win.tools->mnuA4opn, nullptr);
    EXPECT_EQ(win.tools->mnuA4opn->text(), QStringLiteral("Open A4 format picture"));
    const QString sheet = ProgramFolder::path() + QStringLiteral("/BackGrnd/a4.gif");
    ASSERT_TRUE(QFile::exists(sheet)) << sheet.toStdString();
    s.RefBlock = QStringLiteral("$REF old");
    s.PictComment = QStringLiteral("old comment");
    win.tools->mnuA4opn->trigger();
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("a4.gif")));
    ASSERT_FALSE(s.ImgPicture.isNull());
    EXPECT_LT(s.ImgPicture.width(), s.ImgPicture.height()); // upright like the paper
    EXPECT_TRUE(s.RefBlock.isEmpty());
    EXPECT_TRUE(s.PictComment.isEmpty());

    // without the sheet nothing happens
    QTemporaryDir empty;
    const QString program = ProgramFolder::path();
    ProgramFolder::setPath(empty.path());
    s.CurLine = QStringLiteral("kept");
    win.tools->mnuA4opn->trigger();
    ProgramFolder::setPath(program);
    EXPECT_EQ(s.CurLine, QStringLiteral("kept"));
}

TEST(PhotoItemsWindow, FrameIsDrawnOnlyWithTheBackgroundOn)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    s.BagetSpec = QStringLiteral("\\Gold.jpg");
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    const QImage plain = win.layout();
    // a strip along the page's left edge, inside the page, above the picture
    const QRect edge(PhotoWindow::px(s.PageLeft + 40, s.PageTop + 200), QSize(6, 40));
    auto changed = [&](const QImage &img) {
        int n = 0;
        for (int y = edge.top(); y <= edge.bottom(); ++y)
            for (int x = edge.left(); x <= edge.right(); ++x)
                n += img.pixelColor(x, y) != plain.pixelColor(x, y);
        return n;
    };
    s.PrintBackSpec.clear(); // no background: what changes is the frame
    win.panel().chkBck->click();
    EXPECT_GT(changed(win.layout()), edge.width() * edge.height() / 2);
    win.panel().chkBck->click();
    EXPECT_EQ(changed(win.layout()), 0);
    // a frame name without a picture draws nothing and breaks nothing
    s.BagetSpec = QStringLiteral("\\Missing.jpg");
    win.panel().chkBck->click();
    EXPECT_EQ(changed(win.layout()), 0);
}

TEST(PhotoItemsWindow, CtrlF1OpensTheLastPaperAgainWithTheBackgroundOff)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    forms::PictureBox *pic = win.w.picture();
    QTest::keyClick(pic, Qt::Key_F1, Qt::ControlModifier); // no paper yet: the photo preset
    ASSERT_TRUE(win.panel().isVisible());
    EXPECT_EQ(s.PaperName, QStringLiteral("15x10"));
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    win.panel().chkBck->click();
    ASSERT_TRUE(s.chkBck.Checked);
    QTest::mouseClick(win.panel().cmExit, Qt::LeftButton);
    ASSERT_FALSE(win.panel().isVisible());
    QTest::keyClick(pic, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_TRUE(win.panel().isVisible());
    EXPECT_EQ(s.PaperName, QStringLiteral("12x12")); // not the photo preset again
    EXPECT_FALSE(win.panel().chkBck->isChecked());
    EXPECT_EQ(s.cmDown.Caption, QStringLiteral("00"));
}

// On the photo page the page's pointers are not shown, so "Delete current pointer" finds none: it must neither
// ask nor hand the deletion mark on as a new print item (which would print a blank box), and the items stay.
TEST(PhotoItemsWindow, DeletePointerOnThePhotoPageAddsNoItemAndKeepsTheOthers)
{
    PhotoWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    const double x = s.PageLeft + 600, y = s.PageTop + 600;
    AddFramedPointer(win, x, y, QStringLiteral("Boats"));
    ASSERT_EQ(PrintItemList(s.PrintItems).size(), 1);
    const QString items = s.PrintItems;
    const QString script = s.ShowScript;
    const QRect box(PhotoWindow::px(x, y), QSize(10, 10));
    const int green = CountColour(win.layout(), box, LightGreen);
    ASSERT_GT(green, 50);

    QAction *del = win.w.findChild<QAction *>(QStringLiteral("mnPtrDel"));
    ASSERT_NE(del, nullptr);
    ASSERT_TRUE(del->isEnabled());
    modal::ScopedScript answers;
    answers->msgBoxAnswers.push_back(modal::vbOK);
    // Over the item and away from it.
    for (const QPointF at : {QPointF(x + 100, y + 100), QPointF(s.PageLeft + 3000, s.PageTop + 2000)}) {
        s.PicMouseX = at.x();
        s.PicMouseY = at.y();
        del->trigger();
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);
        EXPECT_EQ(s.PrintItems, items);
        EXPECT_EQ(s.ShowScript, script);
        EXPECT_FALSE(s.ScriptChanged);
        EXPECT_FALSE(win.w.findChild<authoring::ShowTools *>()->panel().isVisible());
    }
    // The item is still drawn after the layout is drawn again.
    QTest::mouseClick(win.panel().cmUp, Qt::LeftButton);
    EXPECT_GT(CountColour(win.layout(), box, LightGreen), 50);
}
