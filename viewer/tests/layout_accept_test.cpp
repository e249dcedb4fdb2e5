// The photo tool, picture printing, turning and the script editor as the user meets them on the shipped sample
// show: menus, buttons and keys in the viewer window offscreen, printed pages read back with poppler's tools,
// saved pages and scripts read back from disk, and the bad inputs that must end clearly with nothing lost.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Printer.h"
#include "tests/support/TestHome.h"
#include "tests/support/Poppler.h"
#include "tests/support/Pixels.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Fram2.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/PicturePrinting.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/authoring/ScriptSidePanel.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmFont.h"
#include "viewer/tests/PopupAnswers.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "tests/support/FileSizeLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QElapsedTimer>
#include <QPainter>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace viewer;
using testsupport::CountColour;

namespace {
const QString CRLF = QStringLiteral("\r\n");

// A copy of the shipped sample show, so that saving it touches nothing shared.
QString SampleCopy()
{
    const QString from = ProgramFolder::path() + QStringLiteral("/ShowPold");
    const QString to = testsupport::freshFolder(QStringLiteral("sample"));
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    return to;
}

// The sample show in the viewer window, paused in design mode on the first harbour page.
struct SampleWindow {
    std::unique_ptr<frmHelp> w;
    authoring::PhotoTools *tools = nullptr;
    explicit SampleWindow(const QString &show = ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m"))
    {
        w = std::make_unique<frmHelp>(QStringList{show, QStringLiteral("/show:3")});
        w->resize(800, 600);
        w->show();
        w->Form_Activate();
        for (int i = 0; i < 6 && !s().CurLine.contains(QStringLiteral("Harbour")); ++i)
            s().tmr.Tick();
        w->player().PauseShow();
        s().mnuDesign.Checked = true;
        w->buttonBar()->show();
        tools = w->findChild<authoring::PhotoTools *>();
    }
    ~SampleWindow() { w->close(); }
    ViewerState &s() { return w->state(); }
    Fram2 &panel() { return *tools->fram2; }
    forms::PictureBox *pic() { return w->picture(); }
    QImage layout() { return pic()->ScreenImage().copy(); }
    QPushButton *button(const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); }
    QString pageLine()
    {
        const qsizetype end = s().ShowScript.indexOf(CRLF, s().PageLinePos - 1);
        return s().ShowScript.mid(s().PageLinePos - 1, end - s().PageLinePos + 1);
    }
    // Layout twips to pixels of pic.
    static QPoint px(double x, double y) { return QPoint(int(x / 15), int(y / 15)); }
};

using testsupport::Poppler;

bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// PDF files printed into a folder, newest last by the order they appeared.
struct PdfOutput {
    QString dir = testsupport::freshFolder(QStringLiteral("pdf"));
    QSet<QString> seen;
    PdfOutput() { sys::Printer::SetPdfFolder(dir); }
    ~PdfOutput() { sys::Printer::SetPdfFolder(QString()); }
    // The files written since the last call, in the order they were printed: the printer names them by the second,
    // then " (2)", " (3)" within the same second.
    QStringList fresh()
    {
        QMap<QString, QString> byOrder;
        for (const QString &name : QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            QString base = name.chopped(4);
            int n = 1;
            if (base.endsWith(QLatin1Char(')')) && base.lastIndexOf(QStringLiteral(" (")) > 0) {
                const qsizetype open = base.lastIndexOf(QStringLiteral(" ("));
                n = base.mid(open + 2, base.size() - open - 3).toInt();
                base.truncate(open);
            }
            byOrder.insert(base + QStringLiteral("|%1").arg(n, 6, 10, QLatin1Char('0')), QDir(dir).filePath(name));
        }
        return byOrder.values();
    }
};

// Every page of a PDF rendered at 72 dpi: one pixel a point, 20 twips.
QList<QImage> PdfPages(const QString &pdf)
{
    const QString prefix = testsupport::freshFolder(QStringLiteral("ppm")) + QStringLiteral("/p");
    QList<QImage> pages;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return pages;
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return pages;
    const QDir dir = QFileInfo(prefix).dir();
    for (const QString &name : dir.entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name));
    return pages;
}

// The box around everything that is not near white.
QRect InkBox(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 235 || c.green() < 235 || c.blue() < 235)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

bool Near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

const QColor LightGreen(0, 255, 0);

// A framed pointer text (light green box) at a point of the layout, through the pointer editor.
void AddFramedPointer(SampleWindow &win, double x, double y, const QString &text)
{
    win.s().PicMouseX = x;
    win.s().PicMouseY = y;
    auto *tools = win.w->findChild<authoring::ShowTools *>();
    ASSERT_NE(tools, nullptr);
    tools->mnPtrAdd_Click();
    authoring::PointerPanelFrame &p = tools->panel();
    ASSERT_TRUE(p.isVisible());
    p.txFree->setPlainText(text);
    p.tbCol->setText(QStringLiteral("10"));
    p.tSize->setText(QStringLiteral("20"));
    QTest::mouseClick(p.cmfSave, Qt::LeftButton);
}
} // namespace

// ---------------------------------------------------------------------------------------------- photo page

TEST(LayoutAccept, PhotoPageFromTheMenuMovedSizedFramedPrintedAndSaved)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the page would go to it";
    SampleWindow win;
    ViewerState &s = win.s();
    ASSERT_TRUE(win.tools && win.tools->mnu_Size);
    modal::ScopedScript answers;
    answers->onForm = PickLine(1); // "Photo size 15x10"
    win.tools->mnu_Size->trigger();
    ASSERT_TRUE(win.panel().isVisible());
    ASSERT_EQ(s.PaperName, QStringLiteral("15x10"));
    const double W = 15 * 567.0, H = 10 * 567.0;
    forms::PictureBox *pic = win.pic();

    // Keys: the first "+" fits the wide picture to the page height, "-" then "+" come back to it exactly.
    QTest::keyClick(pic, Qt::Key_Plus);
    const double fitted = s.PrintScale;
    EXPECT_NEAR(s.PrintPicH, H, 1.0);
    EXPECT_GT(s.PrintPicW, W); // 800 x 520 is wider than 3:2: it overflows left and right alike
    EXPECT_NEAR(s.PrintPicLeft - s.PageLeft, -(s.PrintPicW - W) / 2, 1.0);
    QTest::keyClick(pic, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(s.PrintScale, fitted / 1.01);
    QTest::mouseClick(win.panel().cmEup, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintScale, fitted);
    // Moves by key and button: 40 twips a step, 20 with Shift; the buttons' tips follow.
    const double x = s.PrintOffsetX;
    QTest::keyClick(pic, Qt::Key_Right);
    QTest::keyClick(pic, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x + 60);
    QTest::mouseClick(win.panel().cmLeft, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x + 20);
    QTest::mouseClick(win.panel().cmLeft, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x - 20);
    QTest::mouseClick(win.panel().cmRight, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x + 20);
    QTest::keyClick(pic, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x);
    EXPECT_EQ(win.panel().cmLeft->toolTip(), win.panel().cmRight->toolTip());
    // Ctrl+Left puts the picture's left edge on the page's; Shift with "+" and "-" steps by half a percent.
    QTest::keyClick(pic, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(s.PrintPicLeft, s.PageLeft, 1.0);
    QTest::keyClick(pic, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.PrintScale, fitted * 1.005);
    QTest::keyClick(pic, Qt::Key_Minus, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.PrintScale, fitted);

    // The margin typed in millimetres and Enter: the yellow mark 10 mm in from the page edges.
    win.panel().txtPrip->clear();
    QTest::keyClicks(win.panel().txtPrip, QStringLiteral("10"));
    QTest::keyClick(win.panel().txtPrip, Qt::Key_Return);
    const QColor yellow = forms::ToQColor(forms::QBColor(14));
    const QPoint mark = SampleWindow::px(s.PageLeft + 567, s.PageTop + 567);
    EXPECT_GT(CountColour(win.layout(), QRect(mark - QPoint(2, 2), QSize(5, 5)), yellow), 0);

    // A pointer text on the page is an item of the page, not a line of the script.
    const QString script = s.ShowScript;
    const double tx = s.PageLeft + 700, ty = s.PageTop + 1200;
    AddFramedPointer(win, tx, ty, QStringLiteral("Lighthouse"));
    ASSERT_EQ(PrintItemList(s.PrintItems).size(), 1);
    EXPECT_EQ(s.ShowScript, script);
    EXPECT_GT(CountColour(win.layout(), QRect(SampleWindow::px(tx, ty), QSize(8, 8)), LightGreen), 20);

    // Print: one PDF page with the picture at true twips and the pointer's text.
    PdfOutput out;
    QTest::mouseClick(win.panel().cmPrint, Qt::LeftButton);
    const QStringList printed = out.fresh();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(win.panel().isVisible()); // the layout stays
    if (HavePoppler()) {
        EXPECT_TRUE(Poppler(QStringLiteral("pdftotext"), {printed[0], QStringLiteral("-")}).contains("Lighthouse"));
        const QList<QImage> pages = PdfPages(printed[0]);
        ASSERT_EQ(pages.size(), 1);
        // Outside the page all is covered white: the ink is the page, W by H twips (20 twips a point).
        const QRect ink = InkBox(pages[0]);
        EXPECT_NEAR(ink.width(), W / 20, 3) << ink.width();
        EXPECT_NEAR(ink.height(), H / 20, 3) << ink.height();
        const QColor centre = s.ImgPicture.pixelColor(s.ImgPicture.width() / 2, s.ImgPicture.height() / 2);
        const QPoint printedCentre(int(ink.left() + (s.PrintPicLeft - s.PageLeft + s.PrintPicW / 2) / 20),
                                   int(ink.top() + (s.PrintPicTop - s.PageTop + s.PrintPicH / 2) / 20));
        EXPECT_TRUE(Near(pages[0].pixelColor(printedCentre), centre, 40))
            << pages[0].pixelColor(printedCentre).name().toStdString() << " " << centre.name().toStdString();
        EXPECT_GT(CountColour(pages[0], QRect(ink.left() + int((tx - s.PageLeft) / 20), ink.top() + int((ty - s.PageTop) / 20), 12, 12),
                              LightGreen),
                  10);
    }

    // The background on: the colour the renderer drew fills the page around the picture.
    s.PrintBackSpec = QString::number(forms::RGB(255, 0, 255));
    win.panel().chkBck->click();
    ASSERT_TRUE(s.chkBck.Checked);
    QTest::mouseClick(win.panel().cmUp, Qt::LeftButton);
    QTest::mouseClick(win.panel().cmUp, Qt::LeftButton); // the picture's top moves 40 twips above the page
    QTest::mouseClick(win.panel().cmErt, Qt::LeftButton);
    QTest::mouseClick(win.panel().cmErt, Qt::LeftButton); // smaller: the page shows below the picture
    ASSERT_LT(s.PrintPicTop + s.PrintPicH, s.PageTop + H - 60);
    const QPoint below = SampleWindow::px(s.PageLeft + W / 2, s.PageTop + H - 30);
    EXPECT_EQ(win.layout().pixelColor(below), QColor(255, 0, 255));

    // Save: the composed page as a bitmap with the picture, the background and the item; the show moves on.
    const QString saved = testsupport::freshFolder(QStringLiteral("saved")) + QStringLiteral("/page.BMP");
    answers->fileAnswers.push_back(saved);
    const QString line = s.CurLine;
    const QPointF itemOnPage(tx - s.PageLeft, ty - s.PageTop);
    const QRectF picOnPage(s.PrintPicLeft - s.PageLeft, s.PrintPicTop - s.PageTop, s.PrintPicW, s.PrintPicH);
    const QColor centre = s.ImgPicture.pixelColor(s.ImgPicture.width() / 2, s.ImgPicture.height() / 2);
    QTest::mouseClick(win.panel().cmSave, Qt::LeftButton);
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage page = reader.read();
    ASSERT_FALSE(page.isNull()) << reader.errorString().toStdString();
    const double f = page.width() / W; // layout twips to saved pixels
    EXPECT_NEAR(page.height(), H * f, 1.5);
    EXPECT_GE(picOnPage.width() * f, 800 - 1); // never coarser than the picture
    EXPECT_TRUE(Near(page.pixelColor(picOnPage.center().toPoint() * f), centre, 12));
    EXPECT_EQ(page.pixelColor(int(W / 2 * f), page.height() - 2), QColor(255, 0, 255));
    EXPECT_GT(CountColour(page, QRect((itemOnPage * f).toPoint(), QSize(int(150 * f), int(150 * f))),
                          LightGreen),
              0);
    EXPECT_NE(s.CurLine, line);
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);
}

TEST(LayoutAccept, FramedPageKeepsItsBackgroundPictureAndFrameOnTheLayoutThePrintAndTheSavedPage)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: the page would go to it";
    SampleWindow win;
    ViewerState &s = win.s();
    // The harbour in its gold frame on a dark textured background.
    win.w->player().GotoPage(0, QStringLiteral("frames"));
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("Harbour.jpg"))) << s.CurLine.toStdString();
    ASSERT_GT(s.BagetSpec.size(), 1);
    win.w->player().PauseShow();
    modal::ScopedScript answers;
    answers->onForm = PickLine(2); // "CD cover"
    win.tools->mnu_Size->trigger();
    ASSERT_EQ(s.PaperName, QStringLiteral("12x12"));
    const double W = 12 * 567.0, H = 12 * 567.0;
    const QImage plain = win.layout();
    // A strip inside the page below the 800 x 520 picture: white paper until the background is switched on.
    const QPoint below = SampleWindow::px(s.PageLeft + W / 2, s.PageTop + H - 400);
    ASSERT_EQ(plain.pixelColor(below), QColor(Qt::white));
    QTest::mouseClick(win.panel().chkBck, Qt::LeftButton, {}, QPoint(6, win.panel().chkBck->height() / 2));
    ASSERT_TRUE(s.chkBck.Checked);
    const QImage framed = win.layout();
    EXPECT_NE(framed.pixelColor(below), QColor(Qt::white)); // the textured background
    // The frame is drawn around the page edge.
    const QRect edge(SampleWindow::px(s.PageLeft + 30, s.PageTop + H / 2), QSize(4, 20));
    int changed = 0;
    for (int y = edge.top(); y <= edge.bottom(); ++y)
        for (int x = edge.left(); x <= edge.right(); ++x)
            changed += framed.pixelColor(x, y) != plain.pixelColor(x, y);
    EXPECT_GT(changed, 40);

    // Printed: the frame and the background go on paper too; nothing leaves the page.
    PdfOutput out;
    QTest::mouseClick(win.panel().cmPrint, Qt::LeftButton);
    const QStringList printed = out.fresh();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);
    if (HavePoppler()) {
        const QList<QImage> pages = PdfPages(printed[0]);
        ASSERT_EQ(pages.size(), 1);
        const QRect ink = InkBox(pages[0]);
        EXPECT_NEAR(ink.width(), W / 20, 3);
        EXPECT_NEAR(ink.height(), H / 20, 3);
        // below the picture the background, not white paper
        const QColor printedBelow = pages[0].pixelColor(ink.left() + int(W / 40), ink.top() + int((H - 400) / 20));
        EXPECT_LT(printedBelow.lightness(), 200) << printedBelow.name().toStdString();
    }

    // Saved: the background fills the whole page around the picture.
    const QString saved = testsupport::freshFolder(QStringLiteral("framed")) + QStringLiteral("/cover.BMP");
    answers->fileAnswers.push_back(saved);
    const QColor onLayout = framed.pixelColor(below);
    QTest::mouseClick(win.panel().cmSave, Qt::LeftButton);
    const QImage page(saved);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), page.height(), 1); // the square cover
    const double f = page.width() / W;
    EXPECT_LT(page.pixelColor(int(W / 2 * f), int((H - 400) * f)).lightness(), 200);
    EXPECT_LT(page.pixelColor(2, 2).lightness(), 200);
    EXPECT_LT(onLayout.lightness(), 200);
}

// ---------------------------------------------------------------------------------------------- print menu

TEST(LayoutAccept, PrintMenuBestFitZoomedAndAllReadBackFromThePdf)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: pages would go to it";
    if (!HavePoppler())
        GTEST_SKIP() << "poppler's tools are not installed";
    SampleWindow win;
    ViewerState &s = win.s();
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("Harbour.jpg")));
    PdfOutput out;
    modal::ScopedScript answers;
    auto centreOf = [](const QImage &img) { return img.pixelColor(img.width() / 2, img.height() / 2); };
    const QColor harbour = centreOf(s.ImgPicture);

    // "A4 Best fit" of the 800 x 520 picture: 10200 twips wide at 1100 from the printable origin.
    answers->onForm = PickLine(1);
    win.tools->mnuPrintPic->trigger();
    QStringList pdfs = out.fresh();
    ASSERT_EQ(pdfs.size(), 1);
    QList<QImage> pages = PdfPages(pdfs[0]);
    ASSERT_EQ(pages.size(), 1);
    const QRect fitted = InkBox(pages[0]);
    EXPECT_NEAR(fitted.width(), 10200 / 20.0, 2);
    EXPECT_NEAR(fitted.height(), 10200 / (800.0 / 520) / 20, 2);
    EXPECT_TRUE(Near(pages[0].pixelColor(fitted.center()), harbour, 40));

    // "A4 MaxSize" with zoom 1: one page 11200 twips wide at 100, so 1000 twips left of the fitted print.
    answers->onForm = PickLine(2);
    answers->inputAnswers.push_back(QStringLiteral("1"));
    win.tools->mnuPrintPic->trigger();
    pdfs = out.fresh();
    ASSERT_EQ(pdfs.size(), 1);
    pages = PdfPages(pdfs[0]);
    ASSERT_EQ(pages.size(), 1);
    const QRect zoom1 = InkBox(pages[0]);
    EXPECT_NEAR(zoom1.width(), 11200 / 20.0, 2);
    EXPECT_NEAR(fitted.left() - zoom1.left(), 1000 / 20.0, 2);
    EXPECT_NEAR(fitted.top() - zoom1.top(), 800 / 20.0, 2);

    // Zoom 2: 22400 by 14560 twips, over two pages across; the second shows the right half from its edge.
    answers->onForm = PickLine(2);
    answers->inputAnswers.push_back(QStringLiteral("2"));
    win.tools->mnuPrintPic->trigger();
    pdfs = out.fresh();
    pages.clear();
    for (const QString &pdf : pdfs)
        pages << PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QRect left = InkBox(pages[0]), right = InkBox(pages[1]);
    EXPECT_EQ(left.left(), zoom1.left());
    EXPECT_LT(right.left(), left.left()); // the part continues from the printable edge
    EXPECT_NEAR(right.height(), 14560 / 20.0, 2);

    // "Print All pictures of Show" with 2: this picture and the next, each fitted on its own page.
    answers->onForm = PickLine(3);
    answers->inputAnswers.push_back(QStringLiteral("2"));
    win.tools->mnuPrintPic->trigger();
    pdfs = out.fresh();
    pages.clear();
    for (const QString &pdf : pdfs)
        pages << PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(Near(pages[0].pixelColor(InkBox(pages[0]).center()), harbour, 40));
    const QColor hills = centreOf(QImage(ProgramFolder::path() + QStringLiteral("/ShowPold/Hills.jpg")));
    EXPECT_TRUE(Near(pages[1].pixelColor(InkBox(pages[1]).center()), hills, 40))
        << pages[1].pixelColor(InkBox(pages[1]).center()).name().toStdString() << " " << hills.name().toStdString();
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("Hills.jpg"))) << s.CurLine.toStdString();
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);
}

// ---------------------------------------------------------------------------------------------- rotation

TEST(LayoutAccept, TurnedByButtonsAndATypedAngleSavedAndReopenedAtTheSameAngle)
{
    const QString folder = SampleCopy();
    const QString show = folder + QStringLiteral("/Sample.q7m");
    QImage turned;
    {
        SampleWindow win(show);
        ViewerState &s = win.s();
        ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("Harbour.jpg")));
        const QSize upright = s.ImgPicture.size();
        modal::ScopedScript answers;
        QTest::mouseClick(win.button("cmdRotR"), Qt::LeftButton);
        EXPECT_TRUE(win.pageLine().endsWith(QStringLiteral("{$Angle=90}"))) << win.pageLine().toStdString();
        EXPECT_EQ(s.ImgPicture.size(), upright.transposed());
        // Right again offers 180; the author types 45 instead.
        answers->inputAnswers.push_back(QStringLiteral("45"));
        QTest::mouseClick(win.button("cmdRotR"), Qt::LeftButton);
        ASSERT_EQ(answers->count(QStringLiteral("InputBox")), 1);
        EXPECT_TRUE(win.pageLine().endsWith(QStringLiteral("{$Angle=45}"))) << win.pageLine().toStdString();
        turned = s.ImgPicture.copy();
        // F2, "Save as Q7M PictureShow...", the same file.
        answers->onForm = PickLine(1);
        answers->fileAnswers.push_back(show);
        QTest::keyClick(win.pic(), Qt::Key_F2);
        EXPECT_FALSE(s.ScriptChanged);
    }
    const QString saved = QString::fromUtf8(testsupport::readFile(show));
    EXPECT_TRUE(saved.contains(QStringLiteral("\\Harbour.jpg {$Angle=45}") + CRLF)) << saved.left(300).toStdString();
    EXPECT_EQ(saved.count(QStringLiteral("$Angle=")), 1);

    // Reopened: the page shows the picture turned as it was left, and the next turn counts from 45.
    SampleWindow again(show);
    ViewerState &s = again.s();
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("Harbour.jpg")));
    EXPECT_EQ(s.ImgPicture.size(), turned.size());
    EXPECT_EQ(s.ImgPicture.pixelColor(s.ImgPicture.width() / 2, s.ImgPicture.height() / 2),
              turned.pixelColor(turned.width() / 2, turned.height() / 2));
    modal::ScopedScript answers;
    answers->inputAnswers.push_back(QString()); // Cancel: nothing turned
    QTest::mouseClick(again.button("cmdRotR"), Qt::LeftButton);
    ASSERT_EQ(answers->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(answers->records.back().prompt, QStringLiteral("Input Angle (or Use R-Right L-left):"));
    EXPECT_TRUE(again.pageLine().endsWith(QStringLiteral("{$Angle=45}")));
    answers->inputAnswers.push_back(QStringLiteral("l"));
    QTest::mouseClick(again.button("cmdRotL"), Qt::LeftButton); // 45 - 90 = -45: asked as 315, "l" answers 270
    ASSERT_EQ(answers->count(QStringLiteral("InputBox")), 2);
    EXPECT_TRUE(again.pageLine().endsWith(QStringLiteral("{$Angle=270}"))) << again.pageLine().toStdString();
}

// ---------------------------------------------------------------------------------------------- script editor

namespace {
int LineOf(ucEditor &ed, const QString &text, int from = 1)
{
    for (int i = from; i <= ed.ListCount(); ++i)
        if (ed.List(i).trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// The editor's own click on line n, as the author's click sends it (a press ends any selection).
void ClickLine(ucEditor &ed, int n)
{
    ed.ClearSelection();
    ed.SetStrPos(n);
    int col = 1;
    ed.Set_CaretPos(col);
    ed.Mouse().Click();
}
} // namespace

TEST(LayoutAccept, ScriptEditorOnTheSampleShowFromTemplatesToTheJumpBackIntoTheShow)
{
    const QString folder = SampleCopy();
    SampleWindow win(folder + QStringLiteral("/Sample.q7m"));
    ViewerState &s = win.s();
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("Harbour.jpg")));
    const QString program = ProgramFolder::path();
    modal::ScopedScript answers;
    QList<QStringList> started;
    QString openedOn, frameValue, pictdb;
    int sunsetLine = 0;
    answers->onForm = [&](QWidget *form) -> int {
        if (auto *fav = qobject_cast<authoring::frmFavor *>(form)) { // the frame picker's list
            const QString list = fav->lists().baget;
            frameValue = list.section(CRLF, 0, 0);
            fav->FavResult = QChar(2) + frameValue;
            return 1;
        }
        auto *e = qobject_cast<frmEdit *>(form);
        if (!e)
            return 0;
        e->startViewer = [&](const QStringList &args, int) { started << args; };
        e->setWindowState(Qt::WindowNoState);
        e->show();
        e->resize(1000, 700);
        forms::DoEvents();
        ucEditor &ed = *e->ucEdit;
        ScriptSidePanel &p = *e->panel;
        p.programFolder = program;
        openedOn = ed.List(ed.ListIndex());
        EXPECT_FALSE(ed.Locked);

        // A template from the side panel's list, with its line breaks, at the end of the current line.
        const int before = ed.ListCount(), line = ed.ListIndex();
        QTest::keyClick(ed.Surface(), Qt::Key_End);
        emit p.cmbList->activated(5); // "$SET"
        EXPECT_EQ(ed.ListCount(), before + 2);
        EXPECT_TRUE(ed.List(line).endsWith(QStringLiteral("Harbour.jpg"))) << ed.List(line).toStdString();
        EXPECT_EQ(LineOf(ed, QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}")), line + 1);

        // Preview of a clicked picture line: its folder is the show's, from "$PATH:\".
        const int hills = LineOf(ed, QStringLiteral("\\Hills.jpg {$back=12632256}"));
        EXPECT_GT(hills, 0);
        if (hills == 0)
            return 0;
        ClickLine(ed, hills);
        EXPECT_TRUE(p.picTag.endsWith(QStringLiteral("HILLS.JPG"), Qt::CaseInsensitive)) << p.picTag.toStdString();
        EXPECT_TRUE(p.cmdGo->isVisible());
        const QImage hillsPicture(folder + QStringLiteral("/Hills.jpg"));
        EXPECT_TRUE(Near(p.pic->Image().pixelColor(p.pic->Image().width() / 2, p.pic->Image().height() / 2),
                         hillsPicture.pixelColor(hillsPicture.width() / 2, hillsPicture.height() / 2), 40));

        // View: the picture opens in a second viewer, its path one argument.
        p.cmdView->click();
        // A text page line: the page from its "$SET" goes into pictdb.q7m, shown by a second viewer.
        const int about = LineOf(ed, QStringLiteral("\\About.txt"));
        EXPECT_GT(about, 0);
        if (about == 0)
            return 0;
        ed.SetStrPos(about);
        p.cmdView->click();
        pictdb = QString::fromUtf8(testsupport::readFile(program + QStringLiteral("/pictdb.q7m")));

        // F11 on a selection of "$SET" and a picture: one viewer for the picture.
        sunsetLine = LineOf(ed, QStringLiteral("\\Sunset.jpg"));
        ed.SetStrPos(sunsetLine - 1);
        QTest::keyClick(ed.Surface(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(ed.Surface(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(ed.Surface(), Qt::Key_F11);

        // F12 is refused on a show with "$SET" pages, the text kept.
        const QString text = ed.Text();
        QTest::keyClick(ed.Surface(), Qt::Key_F12);
        EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Can't do this operation. $Set operator found."));
        EXPECT_EQ(ed.Text(), text);

        // The pickers put values on the clipboard and leave the script alone.
        answers->colourAnswers.push_back(QColor(255, 0, 0));
        p.LvBgrColor->click();
        EXPECT_EQ(sys::ClipboardText(), QStringLiteral("255"));
        p.LvAddBaget->click();
        EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\!") + frameValue);
        EXPECT_EQ(ed.Text(), text);

        // Jump: the sunset previewed, then "Jump to the Show".
        ClickLine(ed, sunsetLine);
        EXPECT_EQ(e->PreviewLine, sunsetLine);
        p.cmdGo->click();
        return e->EditResult;
    };
    QTest::keyClick(win.pic(), Qt::Key_F4);
    EXPECT_TRUE(openedOn.contains(QStringLiteral("Harbour.jpg"))) << openedOn.toStdString();
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[0], (QStringList{folder + QStringLiteral("\\Hills.jpg"), QStringLiteral("/pic")}));
    EXPECT_EQ(started[1], (QStringList{program + QStringLiteral("/pictdb.q7m"), QStringLiteral("/show:10")}));
    EXPECT_EQ(started[2], (QStringList{folder + QStringLiteral("\\Sunset.jpg"), QStringLiteral("/pic:off")}));
    EXPECT_TRUE(pictdb.startsWith(QStringLiteral("$PATH:"))) << pictdb.toStdString();
    EXPECT_TRUE(pictdb.contains(QStringLiteral("$SET {$COLOR=14}\r\n\\Sunset.jpg\r\n\\About.txt\r\n"), Qt::CaseInsensitive))
        << pictdb.toStdString();
    EXPECT_FALSE(frameValue.isEmpty());
    // Back in the show at the sunset, with the template in the script.
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("Sunset.jpg"))) << s.CurLine.toStdString();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$Frame=def}"), Qt::CaseInsensitive));
    EXPECT_TRUE(s.ScriptChanged);
}

// ---------------------------------------------------------------------------------------------- bad input

namespace {
using FullDisk = testsupport::FileSizeLimit;

// A printer that cannot print: its PDF would go into a folder below a plain file.
struct BrokenPrinter {
    QString blocker = testsupport::writeFile(testsupport::freshFolder(QStringLiteral("broken")) + QStringLiteral("/file"), "x");
    BrokenPrinter() { sys::Printer::SetPdfFolder(blocker + QStringLiteral("/pdf")); }
    ~BrokenPrinter() { sys::Printer::SetPdfFolder(QString()); }
};
} // namespace

TEST(LayoutAccept, PrinterErrorsAreReportedOnceAndTheShowStaysWhereItWas)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed";
    SampleWindow win;
    ViewerState &s = win.s();
    BrokenPrinter broken;
    modal::ScopedScript answers;
    const QString line = s.CurLine;
    struct Case {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"best fit", [&] { answers->onForm = PickLine(1); win.tools->mnuPrintPic->trigger(); }},
        {"zoomed", [&] { answers->onForm = PickLine(2); answers->inputAnswers.push_back(QStringLiteral("2")); win.tools->mnuPrintPic->trigger(); }},
        {"print all", [&] { answers->onForm = PickLine(3); answers->inputAnswers.push_back(QStringLiteral("0")); win.tools->mnuPrintPic->trigger(); }},
        {"photo page", [&] { win.tools->SetPrintSize(PaperPreset::Photo15x10); QTest::mouseClick(win.panel().cmPrint, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        const int before = answers->count(QStringLiteral("MsgBox"));
        c.act();
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), before + 1) << c.what;
        EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Picture not printed"))) << c.what;
        EXPECT_EQ(s.CurLine, line) << c.what; // print all stops at its first page
    }
    EXPECT_TRUE(win.panel().isVisible()); // the layout is still there to try again
    EXPECT_TRUE(QDir(broken.blocker).entryList().isEmpty());
}

TEST(LayoutAccept, SavedPageThatCannotBeWrittenKeepsTheOldFileAndTheShowsPlace)
{
    SampleWindow win;
    ViewerState &s = win.s();
    win.tools->SetPrintSize(PaperPreset::Cover12x12);
    modal::ScopedScript answers;
    const QString line = s.CurLine;
    const QString dir = testsupport::freshFolder(QStringLiteral("unwritable"));
    const QString blocker = testsupport::writeFile(dir + QStringLiteral("/file"), "x");
    const QString kept = testsupport::writeFile(dir + QStringLiteral("/old.BMP"), "the old page");
    struct Case {
        const char *what;
        QString answer;
        bool full;
    } cases[] = {
        {"folder below a file", blocker + QStringLiteral("/page.BMP"), false},
        {"full disk, new name", dir + QStringLiteral("/page.BMP"), true},
    };
    for (const Case &c : cases) {
        answers->fileAnswers.push_back(c.answer);
        {
            std::unique_ptr<FullDisk> full(c.full ? new FullDisk : nullptr);
            QTest::mouseClick(win.panel().cmSave, Qt::LeftButton);
        }
        EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Picture not saved"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.answer)) << c.what;
        EXPECT_EQ(s.CurLine, line) << c.what;
    }
    // Overwriting a page on a full disk: the old file stays whole (the ninth name is asked for, then replaced).
    for (int i = 1; i <= 8; ++i)
        testsupport::writeFile(dir + QStringLiteral("/old_%1.BMP").arg(i), "older");
    answers->fileAnswers.push_back(dir + QStringLiteral("/old.BMP"));
    answers->msgBoxAnswers.push_back(modal::vbOK);
    {
        FullDisk full;
        QTest::mouseClick(win.panel().cmSave, Qt::LeftButton);
    }
    EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Picture not saved"))) << answers->lastPrompt().toStdString();
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/old_8.BMP")), QByteArray("older"));
    EXPECT_EQ(testsupport::readFile(kept), QByteArray("the old page"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 10); // no temporary file left behind
    EXPECT_EQ(s.CurLine, line);

    // A page small enough to sit in the write buffer fails the same way, not as a cut file.
    QImage small(60, 40, QImage::Format_RGB32);
    small.fill(Qt::red);
    QString error;
    {
        FullDisk full;
        EXPECT_FALSE(SaveComposedPage(small, dir + QStringLiteral("/small.BMP"), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/small.BMP")));
}

TEST(LayoutAccept, PreviewScriptOnAFullDiskKeepsTheOldOneAndStartsNothing)
{
    const QString program = testsupport::freshFolder(QStringLiteral("program"));
    const QString old = testsupport::writeFile(program + QStringLiteral("/pictdb.q7m"), "$PATH:x\r\n\\old.jpg\r\n");
    modal::ScopedScript answers;
    frmEdit f;
    QList<QStringList> started;
    f.startViewer = [&](const QStringList &args, int) { started << args; };
    const QString show = testsupport::freshFolder(QStringLiteral("show")) + QStringLiteral("/s.q7m");
    const QString page = QStringLiteral("$SET {$back=1}\r\n") + QString(8000, QLatin1Char('x')) + QStringLiteral(".txt\r\n");
    ASSERT_TRUE(f.PrepareDisplay(true, show, QStringLiteral("$PATH:\r\n") + page, 0));
    f.show();
    f.panel->programFolder = program;
    f.ucEdit->SetStrPos(3);
    {
        FullDisk full;
        f.panel->cmdView->click();
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(testsupport::readFile(old).size(), 19);
    EXPECT_EQ(testsupport::readFile(old), QByteArray("$PATH:x\r\n\\old.jpg\r\n"));
    EXPECT_EQ(QDir(program).entryList(QDir::Files).size(), 1);
    // With room again the page goes out whole.
    f.panel->cmdView->click();
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(testsupport::readFile(old)).contains(QString(8000, QLatin1Char('x'))));
}

TEST(LayoutAccept, MissingAndCorruptPicturesAreNeitherLaidOutTurnedNorPrinted)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("bad"));
    testsupport::writeFile(dir + QStringLiteral("/corrupt.jpg"), QByteArray(5000, 'z'));
    QImage good(80, 60, QImage::Format_RGB32);
    good.fill(Qt::red);
    good.save(dir + QStringLiteral("/good.jpg"), "JPG");
    const QByteArray script = "$PATH:\\\r\n\\corrupt.jpg\r\n\\missing.jpg\r\n\\good.jpg\r\n";
    const QString show = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), script);
    BrokenPrinter none; // nothing may reach a printer: a print attempt would be reported
    modal::ScopedScript answers;
    frmHelp w({show});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<authoring::PhotoTools *>();
    for (const char *name : {"corrupt.jpg", "missing.jpg"}) {
        while (!s.CurLine.endsWith(QLatin1String(name)) && !s.CurLine.endsWith(QLatin1String("good.jpg")))
            w.control().cmdNext_Click();
        w.player().PauseShow();
        ASSERT_TRUE(s.CurLine.endsWith(QLatin1String(name))) << s.CurLine.toStdString();
        ASSERT_TRUE(s.ImgPicture.isNull());
        const QString before = s.ShowScript;
        tools->SetPrintSize(PaperPreset::Photo15x10);
        EXPECT_FALSE(tools->fram2->isVisible()) << name; // no page to lay out
        tools->cmdRotL_Click();
        EXPECT_EQ(s.ShowScript, before) << name; // no turn recorded for a picture that is not there
        const int messages = answers->count(QStringLiteral("MsgBox"));
        tools->PrintPictureFitted();
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), messages + 1) << name;
        EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Picture not printed"))) << name;
        w.control().cmdNext_Click();
    }
    // The good picture lays out as ever.
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("good.jpg"))) << s.CurLine.toStdString();
    tools->SetPrintSize(PaperPreset::Photo15x10);
    EXPECT_TRUE(tools->fram2->isVisible());
    EXPECT_EQ(testsupport::readFile(show), script);
}

TEST(LayoutAccept, ThirtyMegapixelPictureIsLaidOutSavedPrintedAndTurned)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: pages would go to it";
    const QString dir = testsupport::freshFolder(QStringLiteral("big"));
    {
        QImage big(6708, 4472, QImage::Format_RGB32); // 30 megapixels: blue left half, red right half
        big.fill(Qt::red);
        QPainter(&big).fillRect(0, 0, 3354, 4472, Qt::blue);
        ASSERT_TRUE(big.save(dir + QStringLiteral("/big.jpg"), "JPG", 30));
    }
    const QString show = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), "$PATH:\\\r\n\\big.jpg\r\n");
    modal::ScopedScript answers;
    frmHelp w({show});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ASSERT_EQ(s.ImgPicture.size(), QSize(6708, 4472));
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<authoring::PhotoTools *>();
    tools->SetPrintSize(PaperPreset::Photo15x10);
    ASSERT_TRUE(tools->fram2->isVisible());
    const QImage layout = w.picture()->ScreenImage();
    const QPointF mid(s.PrintPicLeft + s.PrintPicW / 2, s.PrintPicTop + s.PrintPicH / 2);
    EXPECT_TRUE(Near(layout.pixelColor(SampleWindow::px(mid.x() - 600, mid.y())), QColor(Qt::blue), 40));
    EXPECT_TRUE(Near(layout.pixelColor(SampleWindow::px(mid.x() + 600, mid.y())), QColor(Qt::red), 40));

    // The saved page keeps the picture's own resolution.
    const QString saved = dir + QStringLiteral("/page.BMP");
    answers->fileAnswers.push_back(saved);
    QTest::mouseClick(tools->fram2->cmSave, Qt::LeftButton);
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    EXPECT_GE(reader.size().width(), 6708);

    // Printed on the photo page and fitted on A4, each one page.
    PdfOutput out;
    QTest::mouseClick(tools->fram2->cmPrint, Qt::LeftButton);
    tools->PrintPictureFitted();
    const QStringList pdfs = out.fresh();
    EXPECT_EQ(pdfs.size(), 2);
    if (HavePoppler() && pdfs.size() == 2) {
        const QList<QImage> pages = PdfPages(pdfs[1]);
        ASSERT_EQ(pages.size(), 1);
        const QRect ink = InkBox(pages[0]);
        EXPECT_NEAR(ink.width(), 10200 / 20.0, 2);
        EXPECT_TRUE(Near(pages[0].pixelColor(ink.left() + 20, ink.center().y()), QColor(Qt::blue), 40));
        EXPECT_TRUE(Near(pages[0].pixelColor(ink.right() - 20, ink.center().y()), QColor(Qt::red), 40));
    }

    // Turned left at about a third of its size: the blue left half comes to the bottom.
    tools->fram2->cmExit->click();
    tools->cmdRotL_Click();
    const QImage &turned = s.ImgPicture;
    EXPECT_LT(qint64(turned.width()) * turned.height(), qint64(6708) * 4472 / 4);
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_TRUE(Near(turned.pixelColor(turned.width() / 2, turned.height() / 8), QColor(Qt::red), 40));
    EXPECT_TRUE(Near(turned.pixelColor(turned.width() / 2, turned.height() * 7 / 8), QColor(Qt::blue), 40));
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("\\big.jpg {$Angle=-90}")));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);
}

TEST(LayoutAccept, PictureLinesWithQuotesBracketsSemicolonsDotsAndSwitchWordsStayOnePath)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("odd"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/sub")));
    struct Case {
        QString file; // on disk, in the show folder
        QString line; // as the script names it
    } cases[] = {
        {QStringLiteral("a \"b\"; c].jpg"), QStringLiteral("\\sub\\..\\a \"b\"; c].jpg")},
        {QStringLiteral("-pic:off; x.jpg"), QStringLiteral("\\-pic:off; x.jpg")},
        {QStringLiteral("[x] 'y'.jpg"), QStringLiteral("\\[x] 'y'.jpg")},
    };
    QByteArray script = "$PATH:\\\r\n";
    for (const Case &c : cases) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::green);
        ASSERT_TRUE(img.save(dir + QLatin1Char('/') + c.file, "PNG"));
        script += c.line.toUtf8() + "\r\n";
    }
    const QString show = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), script);
    modal::ScopedScript answers;
    frmHelp w({show});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<authoring::PhotoTools *>();
    QString expected = QStringLiteral("$PATH:\\\r\n");
    for (const Case &c : cases) {
        w.player().PauseShow();
        ASSERT_TRUE(s.CurLine.endsWith(c.line)) << s.CurLine.toStdString();
        ASSERT_EQ(s.ImgPicture.size(), QSize(60, 40)) << c.file.toStdString();
        tools->cmdRotL_Click();
        expected += c.line + QStringLiteral(" {$Angle=-90}\r\n");
        // The page saved beside its picture under the proposed name.
        tools->SetPrintSize(PaperPreset::Photo15x10);
        const QString name = dir + QStringLiteral("/15x10_") + c.file.left(c.file.lastIndexOf(QLatin1Char('.'))) +
                             QStringLiteral(".BMP");
        answers->fileAnswers.push_back(name);
        QTest::mouseClick(tools->fram2->cmSave, Qt::LeftButton); // and on to the next page
        EXPECT_EQ(QImageReader(name).format(), QByteArray("bmp")) << name.toStdString();
        tools->fram2->cmExit->click();
    }
    EXPECT_EQ(s.ShowScript, expected);
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0) << answers->lastPrompt().toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 7); // the show, three pictures, three pages
}

TEST(LayoutAccept, EditorFontStepsByFourAndNeverBelowSeven)
{
    modal::ScopedScript answers;
    frmEdit f;
    const QString show = testsupport::freshFolder(QStringLiteral("font")) + QStringLiteral("/s.q7m");
    ASSERT_TRUE(f.PrepareDisplay(true, show, QStringLiteral("\\a.jpg\r\n"), 0));
    f.show();
    const int start = f.ucEdit->FontSize();
    ASSERT_GE(start, 7);
    struct Step {
        QPushButton *button;
        int size; // after the press, from the size before
    };
    const int up = start + 4;
    // Down steps while the size is 11 or more; the last press below 11 changes nothing.
    QList<Step> steps = {{f.cmdFontPl, up}, {f.cmdFontPl, up + 4}, {f.cmdFontMn, up}};
    int size = up;
    while (size >= 11) {
        size -= 4;
        steps.push_back({f.cmdFontMn, size});
    }
    steps.push_back({f.cmdFontMn, size});
    for (const Step &st : steps) {
        QTest::mouseClick(st.button, Qt::LeftButton);
        EXPECT_EQ(f.ucEdit->FontSize(), st.size);
    }
    EXPECT_GE(f.ucEdit->FontSize(), 7);
    EXPECT_LT(f.ucEdit->FontSize(), 11);

    // The single-text editor opens 4 points larger than the editor's own size.
    frmEdit one;
    const int own = one.ucEdit->FontSize();
    one.Prepare(true, QStringLiteral("text\r\n"));
    EXPECT_EQ(one.ucEdit->FontSize(), own + 4);
}
