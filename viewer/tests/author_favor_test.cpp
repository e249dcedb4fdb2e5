// The favourites chooser as a window: lists drawn, clicks that select, OK, the double click through its timer,
// saving to FavourProp.txt, the picture grid scrolled as a viewport.
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/authoring/frmFavor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer::authoring;

namespace {

const QString favFile()
{
    return ProgramFolder::path() + QStringLiteral("/FavourProp.txt");
}

QPoint px(double xTwips, double yTwips)
{
    return QPoint(int(xTwips / 15), int(yTwips / 15));
}

QColor shown(QWidget *w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

} // namespace

TEST(FavourChooser, ColourListClickOkAndSave)
{
    testsupport::writeFile(favFile(), "BackColor{\r\n255\r\n}\r\nTextColor{\r\n0,15\r\n}\r\n");
    frmFavor f;
    const QString one(QChar(1));
    f.Prepare(QStringLiteral("4") + one + QStringLiteral("2") + one + QStringLiteral("1") + one +
                  QStringLiteral("\\!Oak.jpg") + one,
              QImage(), QString());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Favourites"));
    EXPECT_TRUE(f.optBackColor->isChecked());
    EXPECT_FALSE(f.cmdOk->isEnabled());
    EXPECT_TRUE(f.cmdSave->isVisible());
    // One red bar at the top.
    EXPECT_EQ(shown(f.pic, px(500, 90)), QColor(255, 0, 0));
    EXPECT_EQ(shown(f.pic, px(500, 400)), QColor(Qt::white));
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(500, 300)); // below the list: nothing
    EXPECT_FALSE(f.cmdOk->isEnabled());
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(500, 90));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    // "Save current setting": colour 4 goes to the top as dark red 128, the file is written whole.
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    EXPECT_FALSE(f.cmdSave->isVisible());
    EXPECT_EQ(testsupport::readFile(favFile()),
              QByteArray("BackColor{\r\n128\r\n255\r\n}\r\nBackPicture{\r\n}\r\nTextColor{\r\n0,15\r\n}\r\nBaget{\r\n}\r\n"));
    EXPECT_EQ(shown(f.pic, px(500, 90)), QColor(128, 0, 0));
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(500, 200));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_EQ(f.FavResult, QString(QChar(1)) + QStringLiteral("255"));
    EXPECT_FALSE(f.isVisible());

    // The text colour list: 0,15 is a light grey bar with white text.
    frmFavor g;
    g.Prepare(QString(QChar(4)), QImage(), QString());
    g.show();
    EXPECT_TRUE(g.optTxtColor->isChecked());
    EXPECT_FALSE(g.optBackColor->isEnabled());
    EXPECT_EQ(shown(g.pic, px(4000, 200)), QColor(192, 192, 192));
    QTest::mouseClick(g.pic, Qt::LeftButton, {}, px(4000, 200));
    QTest::mouseClick(g.cmdOk, Qt::LeftButton);
    EXPECT_EQ(g.FavResult, QString(QChar(3)) + QStringLiteral("0,15"));
}

TEST(FavourChooser, FrameGridDoubleClickAndScroll)
{
    QString ini;
    for (int i = 0; i < 30; ++i)
        ini += QStringLiteral("\\F%1.jpg{0.1,0.1,0.1,0.1}\r\n").arg(i);
    frmFavor f;
    f.Prepare(FavInputFrames(ini), QImage(), QString());
    f.show();
    EXPECT_TRUE(f.optBaget->isChecked());
    EXPECT_FALSE(f.optBackColor->isEnabled());
    // 40 samples, 10 rows: the scroll bar reaches the rows below the area.
    EXPECT_TRUE(f.vs->isEnabled());
    EXPECT_EQ(f.vs->maximum(), 10 - 4);
    // A double click selects on its release and OK follows through the timer.
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(20 + 1380 + 100, 1070 + 100));
    QTest::mouseDClick(f.pic, Qt::LeftButton, {}, px(20 + 1380 + 100, 1070 + 100));
    EXPECT_TRUE(f.tmr.isActive());
    EXPECT_EQ(f.tmr.interval(), 300);
    QElapsedTimer clock;
    clock.start();
    while (f.FavResult.isEmpty() && clock.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_EQ(f.FavResult, QString(QChar(4)) + QStringLiteral("F5.jpg"));

    // Scrolled by 6 rows, the last row (built-in frames 6 to 9) is in view and is what a click chooses.
    frmFavor g;
    g.Prepare(FavInputFrames(ini), QImage(), QString());
    g.show();
    g.vs->setValue(6);
    QTest::mouseClick(g.pic, Qt::LeftButton, {}, px(20 + 3 * 1380 + 100, 3 * 1050 + 100));
    QTest::mouseClick(g.cmdOk, Qt::LeftButton);
    EXPECT_EQ(g.FavResult, QString(QChar(4)) + QStringLiteral("9"));
}

TEST(FavourChooser, PicturePartsTypedNamesAndTheModalSeam)
{
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            page.setPixel(x, y, qRgb(0, 255, 0));
    frmFavor f;
    f.Prepare(QString(QChar(3)) + QStringLiteral("(0.5|0|0.5|1)\r\nnot-there.jpg\r\n"), page, QStringLiteral("/show"));
    f.show();
    EXPECT_TRUE(f.txtFile->isVisible());
    EXPECT_TRUE(f.cmdDir->isVisible());
    // The picture part is the green right half of the page.
    EXPECT_EQ(shown(f.pic, px(700, 500)), QColor(0, 255, 0));
    EXPECT_EQ(shown(f.pic, px(1400 + 700, 20)), QColor(Qt::black)); // a missing picture draws no picture
    f.txtFile->setText(QStringLiteral(" \\pic.jpg"));
    EXPECT_TRUE(f.cmdOk->isEnabled());
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    EXPECT_EQ(f.FavResult, QString(QChar(2)) + QStringLiteral("\\pic.jpg"));

    // Display goes through the modal seam; closing with Cancel returns nothing.
    modal::ScopedScript script;
    script->onForm = [](QWidget *w) {
        auto *form = qobject_cast<frmFavor *>(w);
        if (form)
            QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        return 0;
    };
    frmFavor g;
    EXPECT_EQ(g.Display(QString(QChar(4)), QImage(), QString()), QString());
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
}
