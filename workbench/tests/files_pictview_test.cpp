// The picture sheet as a widget: clicks, the pop-up menu, keys, and what it paints.
#include "workbench/files/PictSheetView.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace pictsheet;

namespace {

constexpr QRgb kBack = qRgb(128, 128, 128);
constexpr QRgb kPicA = qRgb(200, 200, 40);
constexpr QRgb kPicB = qRgb(40, 160, 200);

QString picture(const QString &path, QRgb colour, QSize size = QSize(100, 75))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path));
    return path;
}

struct ViewFixture : ::testing::Test {
    QStringList calls;
    QString cart;
    QString dir = testsupport::freshFolder(QStringLiteral("pictview"));
    QString pic = picture(dir + QStringLiteral("/a.png"), kPicA);
    QString picB = picture(dir + QStringLiteral("/b.png"), kPicB);
    std::unique_ptr<PictSheetView> view;

    void SetUp() override
    {
        PictHost h;
        h.startViewer = [this](const QStringList &a) {
            calls << QStringLiteral("viewer:") + a.join(QLatin1Char('|'));
            return true;
        };
        h.copyToClipboard = [this](const QString &t, const QString &n) { calls << QStringLiteral("clip:") + t + QLatin1Char('|') + n; };
        h.noteIcon = [](const QString &) {};
        h.showInfo = [this](const QString &t) { calls << QStringLiteral("info:") + t; };
        h.message = [this](const QString &t) { calls << QStringLiteral("msg:") + t; };
        view = std::make_unique<PictSheetView>(h, [this] { calls << QStringLiteral("print"); },
                                               [this] { calls << QStringLiteral("openwith"); });
        view->actions().fileCart = &cart;
        view->actions().lPictBack = kBack;
        view->resize(400, 300);
        // Two thumbnails of 100 x 75 pixels at (20,20) and (200,20), in twips.
        view->SetSheet(pic + QStringLiteral("|300|300|1500|1125\r\n") + picB
                       + QStringLiteral("|3000|300|1500|1125\r\n"));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QMenu *menu() { return view->popUp(); }
};

TEST_F(ViewFixture, ClickFramesAndRightClickOffersTheMenu)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(calls, QStringList{QStringLiteral("info:") + pic});
    // Frame: inner white, middle black, outer light red; on the right the margins are twice as wide.
    const QImage s = view->canvas();
    EXPECT_EQ(s.pixel(50, 50), kPicA); // the thumbnail is drawn from its file
    EXPECT_EQ(s.pixel(250, 50), kPicB);
    EXPECT_EQ(s.pixel(150, 50), kBack);
    EXPECT_EQ(s.pixel(19, 40), qRgb(255, 255, 255));
    EXPECT_EQ(s.pixel(18, 40), qRgb(255, 0, 0)); // 10 twips apart fall on one pixel: the outer one is drawn last
    EXPECT_EQ(s.pixel(120, 40), qRgb(255, 255, 255));
    EXPECT_EQ(s.pixel(122, 40), qRgb(0, 0, 0));
    EXPECT_EQ(s.pixel(123, 40), qRgb(255, 0, 0));
    EXPECT_EQ(s.pixel(50, 50), kPicA); // the thumbnail itself is left alone

    calls.clear();
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(220, 40));
    ASSERT_TRUE(menu()->isVisible());
    QStringList texts;
    for (QAction *a : menu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Print Picture"), QStringLiteral("Rename Picture"), QStringLiteral("Delete Picture"),
                                  QStringLiteral("Open with..."), QStringLiteral("Get picture proportions"),
                                  QStringLiteral("Add file into cart"), QStringLiteral("Get Reference string"),
                                  QStringLiteral("Edit comments"), QStringLiteral("ClipBoard funtions")}));
    // The old frame went in the background colour, the new one is drawn around b.png.
    EXPECT_EQ(view->canvas().pixel(19, 40), kBack);
    EXPECT_EQ(view->canvas().pixel(199, 40), qRgb(255, 255, 255));
    menu()->findChild<QAction *>(QStringLiteral("mnuProp"))->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("clip:b.png(10,13.333)|FileName placed into ClipBoard"));
    menu()->findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("print"));
    menu()->hide();
}

TEST_F(ViewFixture, CartAndClipboardItems)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
    auto *crt = view->findChild<QAction *>(QStringLiteral("mnuCrtClp"));
    cart = QStringLiteral("x");
    crt->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("msg:Cart is empty."));
    EXPECT_EQ(cart, QStringLiteral("x"));
    cart.clear();
    view->findChild<QAction *>(QStringLiteral("mnuCart"))->trigger();
    EXPECT_EQ(view->canvas().pixel(30, 30), qRgb(0, 255, 0)); // corner mark
    QTest::keyClick(view.get(), Qt::Key_X);
    EXPECT_EQ(view->canvas().pixel(30, 30), qRgb(0, 0, 128)); // blue over the thumbnail
    EXPECT_EQ(cart, QStringLiteral("/\\: ") + pic + QStringLiteral("\r\n"));
    crt->trigger();
    EXPECT_EQ(calls.value(calls.size() - 2), QStringLiteral("clip:") + pic + QStringLiteral("\r\n|"));
    EXPECT_EQ(calls.last(), QStringLiteral("msg:Cart saved into ClipBoard and cleared."));
    EXPECT_TRUE(cart.isEmpty());

    view->findChild<QAction *>(QStringLiteral("mnuSaveClp"))->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("clip:") + pic + QStringLiteral("\r\n") + dir
                                + QStringLiteral("/b.png\r\n|FileNames placed into ClipBoard"));
    EXPECT_EQ(AllNames(QStringLiteral("|a|1\r\nx|b\r\nab|c\r\nlast|1")), QStringLiteral("ab\r\n"));
}

TEST_F(ViewFixture, DoubleClickOpensAndEscapeCloses)
{
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &dbl);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("viewer:") + pic + QStringLiteral("|/pic"));
    bool closed = false;
    QObject::connect(view.get(), &PictSheetView::closed, [&closed] { closed = true; });
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(view->isVisible());
}


// The sheet is a viewport: Down moves the sheet 1600 twips up, clicks land on the thumbnail drawn under them, and
// the last row stops it. A vanished or corrupt picture leaves its place empty.
TEST_F(ViewFixture, ScrollsInStepsAndMapsClicksThroughTheOffset)
{
    testsupport::writeFile(dir + QStringLiteral("/bad.jpg"), "not a picture");
    QString list;
    for (int row = 0; row < 6; ++row)
        list += (row == 1 ? dir + QStringLiteral("/bad.jpg") : row == 2 ? dir + QStringLiteral("/gone.jpg") : row % 2 ? picB : pic)
                + QStringLiteral("|300|%1|1500|1125\r\n").arg(300 + row * 1600);
    view->SetLimits(0, 3000); // the details list starts 3000 twips down
    view->SetSheet(list);
    EXPECT_EQ(view->canvas().pixel(50, 130), kBack); // row 1: corrupt
    EXPECT_EQ(view->canvas().pixel(50, 237), kBack); // row 2: vanished
    EXPECT_EQ(view->canvas().pixel(50, 50), kPicA);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->scrollState().sheetTop, -1600);
    EXPECT_EQ(view->scrollState().barValue, 1);
    EXPECT_EQ(view->canvas().pixel(50, 50), kBack); // row 0 went up; row 1 (unreadable) is at the top now
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->canvas().pixel(50, 50), kBack); // row 2 (vanished) at the top
    EXPECT_EQ(view->canvas().pixel(50, 130), kPicB); // row 3: 3 * 1600 + 300 - 3200 = 1900 twips down
    calls.clear();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 130));
    EXPECT_EQ(calls, QStringList{QStringLiteral("info:") + picB});
    EXPECT_EQ(view->actions().lMouseY, 130 * 15 + 3200);
    // Down until the last row shows; then the sheet stays.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view.get(), Qt::Key_Down);
    const int last = view->scrollState().sheetTop;
    EXPECT_LE(3000 + 1600, last + view->scrollState().sheetHeight + 1600);
    EXPECT_GT(3000 + 1600, last + view->scrollState().sheetHeight);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->scrollState().sheetTop, 0);
    EXPECT_EQ(view->scrollState().barValue, 0);
}

TEST_F(ViewFixture, ToolTipStaysWithinReachAndFramesDoNotPileUp)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(view->toolTip(), pic);
    QTest::mouseMove(view.get(), QPoint(70, 70)); // 300 twips each way: within
    EXPECT_EQ(view->toolTip(), pic);
    QTest::mouseMove(view.get(), QPoint(71, 50));
    EXPECT_TRUE(view->toolTip().isEmpty());
    // Clicking back and forth many times leaves one frame on the sheet, drawn as it was.
    for (int i = 0; i < 500; ++i)
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(i % 2 ? 50 : 250, 50));
    const QImage s = view->canvas(); // the last click was on a.png
    EXPECT_EQ(s.pixel(199, 40), kBack);
    EXPECT_EQ(s.pixel(19, 40), qRgb(255, 255, 255));
}

} // namespace
