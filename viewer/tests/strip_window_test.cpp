// The thumbnail strip in the viewer window, offscreen: F7 builds it by running the show in strip mode, the mouse
// selects and opens entries, Ctrl with an arrow key moves a page in the script and on the screen, broken pictures
// get a placeholder and the strip goes on; the position rules behind a move.
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/CommentSwitch.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StripPicture.h"
#include "viewer/player/StripRules.h"
#include "viewer/player/MenuHandlers.h"
#include "viewer/player/StripWindow.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/StripCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
const QString CRLF = QStringLiteral("\r\n");

QColor colourOf(int k)
{
    return QColor::fromHsv((k * 37) % 360, 220, 230);
}

bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// A show of `count` pictures p1 … pN, each one colour, with a comment line after every page; `broken` pages are
// files that are no picture.
struct StripShow {
    explicit StripShow(int count, QSet<int> broken = {}, QString extraLines = {})
    {
        dir = testsupport::freshFolder(QStringLiteral("strip"));
        QString script = QStringLiteral("$PATH:\\") + CRLF + extraLines;
        for (int k = 1; k <= count; ++k) {
            const QString name = QStringLiteral("p%1.jpg").arg(k);
            if (broken.contains(k)) {
                testsupport::writeFile(dir + QLatin1Char('/') + name, "this is no picture at all");
            } else {
                QImage img(160, 120, QImage::Format_RGB32);
                img.fill(colourOf(k));
                img.save(dir + QLatin1Char('/') + name, "JPG", 95);
            }
            script += QLatin1Char('\\') + name + CRLF + QStringLiteral("$REM after %1").arg(k) + CRLF;
        }
        file = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), script.toUtf8());
        window = std::make_unique<frmHelp>(QStringList{file, QStringLiteral("/show:100")});
        window->resize(900, 700);
        window->show();
        window->Form_Activate();
        window->activateWindow();
        s().tmr.setEnabled(false);
    }
    ViewerState &s() { return window->state(); }
    render::ThumbStrip &strip() { return dynamic_cast<render::PageRenderer &>(window->renderer()).strip(); }
    forms::PictureBox &pic1() { return strip().pic1(); }
    StripWindow &control() { return *window->findChild<StripWindow *>(); }
    // Widget pixel of the middle of cell k (as the strip shows it now).
    QPoint cellCentre(int k)
    {
        const long cell = s().StripCellSize;
        const QPointF c = StripRules::CellCorner(k, cell) + QPointF((cell - 80) / 2.0, (cell - 80) / 2.0);
        return pic1().ToWidget(c.x(), c.y());
    }
    QRgb shown(int k) { return pic1().grab().toImage().pixel(cellCentre(k)); }
    void openStrip() { QTest::keyClick(window->picture(), Qt::Key_F7); }
    QStringList pageOrder()
    {
        QStringList pages;
        for (const QString &line : s().ShowScript.split(CRLF))
            if (line.startsWith(QLatin1Char('\\')))
                pages << line.mid(1);
        return pages;
    }

    QString dir, file;
    std::unique_ptr<frmHelp> window;
};
} // namespace

TEST(StripWindow, F7ListsEveryPageAtCellSizeOverThePageBox)
{
    StripShow show(9, {5});
    ViewerState &s = show.s();
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("\\p4.jpg")) + 1;
    const int pos = s.ScriptPos;
    const QString curLine = s.CurLine;
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    EXPECT_EQ(s.StripCount, 9);
    EXPECT_EQ(s.StripCellSize, StripRules::CellSize(show.window->picture()->width() * 15.0));
    // The strip lies over the page box, not over the menu and tool bars above it.
    EXPECT_EQ(show.pic1().y(), show.window->picture()->y());
    // The show's place and page are as they were.
    EXPECT_EQ(s.ScriptPos, pos);
    EXPECT_EQ(s.CurLine, curLine);
    EXPECT_FALSE(s.StripMode);
    for (int k : {1, 2, 6, 7, 9})
        EXPECT_TRUE(near(show.shown(k), colourOf(k))) << "cell " << k;
    // The picture that is none has a placeholder, and the pages after it have their cells.
    EXPECT_TRUE(near(show.shown(5), QColor(200, 60, 60), 60)) << std::hex << show.shown(5);
    // Pictures are held at cell size, not at their own.
    EXPECT_LE(s.ImgPicture.width(), 160);
}

TEST(StripWindow, TitleCellsShowTheirPictureOnTheColourOfTheirKind)
{
    StripShow show(2, {}, QStringLiteral("::Boats#A title {$pic=\\p2.jpg}\r\n\\clip.avi\r\n"));
    testsupport::writeFile(show.dir + QStringLiteral("/clip.avi"), "not a movie");
    QImage poster(120, 120, QImage::Format_RGB32);
    poster.fill(QColor(255, 128, 0));
    ASSERT_TRUE(poster.save(show.dir + QStringLiteral("/of_clip.jpg"), "JPG", 95));
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    ASSERT_EQ(show.s().StripCount, 4);
    const double S = show.s().StripCellSize;
    const QImage shot = show.pic1().grab().toImage();
    auto at = [&](int k, double dx, double dy) {
        const double x = 100 + ((k - 1) % 6) * S, y = 100 + ((k - 1) / 6) * S;
        return shot.pixel(show.pic1().ToWidget(x + dx, y + dy));
    };
    // The title with an ordinary picture: a white cell, its picture in the inner square.
    EXPECT_TRUE(near(at(1, 40, 40), Qt::white, 0)) << std::hex << at(1, 40, 40);
    EXPECT_TRUE(near(at(1, S / 2, 240 + 60), colourOf(2)));
    // The movie: grey cell, the poster stretched over the inner square.
    EXPECT_TRUE(near(at(2, 40, 40), QColor(192, 192, 192), 0));
    EXPECT_TRUE(near(at(2, S - 300, S - 300), QColor(255, 128, 0), 60)) << std::hex << at(2, S - 300, S - 300);
}

// A title without picture is an entry of its own in the full build and in the quick reopen alike, so the cells
// after it open their own pages.
TEST(StripWindow, APlainTitleIsAnEntryInBothPasses)
{
    StripShow show(3, {}, QStringLiteral("::Just words#no picture\r\n"));
    show.openStrip();
    ASSERT_EQ(show.s().StripCount, 4);
    EXPECT_TRUE(near(show.shown(1), QColor(192, 192, 192), 0));
    EXPECT_TRUE(near(show.shown(3), colourOf(2)));
    QTest::keyClick(&show.pic1(), Qt::Key_Escape);
    ASSERT_FALSE(show.pic1().isVisible());
    show.openStrip(); // positions collected again without drawing
    EXPECT_EQ(show.s().StripCount, 4);
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(3));
    QTest::keyClick(&show.pic1(), Qt::Key_Return);
    EXPECT_TRUE(show.s().CurLine.endsWith(QStringLiteral("p2.jpg"))) << show.s().CurLine.toStdString();
}

// The same picture line before and after a title with a picture: two entries, in the full build and in the quick
// reopen, as the show plays both; the same line twice in a row stays one entry.
TEST(StripWindow, ATitlePictureBetweenEqualLinesKeepsBothEntries)
{
    StripShow show(2, {}, QStringLiteral("\\p1.jpg\r\n::Between {$pic=\\p2.jpg}\r\n\\p1.jpg\r\n"));
    show.openStrip();
    EXPECT_EQ(show.s().StripCount, 4); // p1, the title, p1; the show's own p1 equals the line before; p2
    const QString positions = show.s().StripPositions;
    QTest::keyClick(&show.pic1(), Qt::Key_Escape);
    show.openStrip();
    EXPECT_EQ(show.s().StripCount, 4);
    EXPECT_EQ(show.s().StripPositions, positions);
}

// F7 opens the strip; pressed again, on the strip or on the page box, it leaves it open with its entries and frame.
TEST(StripWindow, F7AgainLeavesTheStripOpen)
{
    StripShow show(8);
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    QTest::keyClick(&show.pic1(), Qt::Key_Right);
    ASSERT_EQ(show.control().SelectedIndex(), 2);
    for (QWidget *target : {static_cast<QWidget *>(&show.pic1()), static_cast<QWidget *>(show.window->picture())}) {
        QTest::keyClick(target, Qt::Key_F7);
        EXPECT_TRUE(show.pic1().isVisible()) << target->metaObject()->className();
        EXPECT_EQ(show.s().StripCount, 8);
        EXPECT_EQ(show.control().SelectedIndex(), 2);
    }
    EXPECT_TRUE(near(show.shown(8), colourOf(8)));
}

TEST(StripWindow, OddScriptsListWhatTheyCanAndNothingHangs)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("oddstrip"));
    QImage img(80, 60, QImage::Format_RGB32);
    img.fill(colourOf(3));
    img.save(dir + QStringLiteral("/p.jpg"));
    img.save(dir + QStringLiteral("/фото😀.jpg"));
    struct Case {
        QString script;
        int entries;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("\\p"), 0}, // shorter than four characters
        {QStringLiteral("$PATH:\\\r\n\\p.jpg\r\n\\p.jpg\r\n"), 1}, // two equal page lines in a row: one entry
        {QStringLiteral("$PATH:\\\r\n\\") + QString(100000, u'x') + QStringLiteral("\r\n\\p.jpg\r\n"), 1},
        {QStringLiteral("$PATH:\\\r\n\\фото😀.jpg\r\n$REM ünïcode\r\n\\p.jpg\r\n"), 2},
    };
    for (const Case &c : cases) {
        const QString file = testsupport::writeFile(dir + QStringLiteral("/odd.q7m"), c.script.toUtf8());
        frmHelp w({file, QStringLiteral("/show:100")});
        w.resize(900, 700);
        w.show();
        w.Form_Activate();
        QTest::keyClick(w.picture(), Qt::Key_F7);
        EXPECT_EQ(w.state().StripCount, c.entries) << c.script.left(40).toStdString();
        EXPECT_FALSE(w.state().StripMode);
    }
}

TEST(StripWindow, ADoubleClickGoesToThePageAndClosesTheStrip)
{
    StripShow show(9);
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(7));
    QTest::mouseDClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(7));
    EXPECT_FALSE(show.pic1().isVisible());
    EXPECT_FALSE(show.s().pic1.Visible);
    EXPECT_TRUE(show.s().CurLine.endsWith(QStringLiteral("p7.jpg"))) << show.s().CurLine.toStdString();
    EXPECT_FALSE(show.s().tmr.Enabled());
}

TEST(StripWindow, ClickSelectsEnterOpensTheFramedEntryEscCloses)
{
    StripShow show(9);
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(3));
    EXPECT_EQ(show.control().SelectedIndex(), 3);
    EXPECT_TRUE(show.pic1().toolTip().endsWith(QStringLiteral("p3.jpg")));
    // A click beyond the last entry changes nothing.
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(12));
    EXPECT_EQ(show.control().SelectedIndex(), 3);
    QTest::keyClick(&show.pic1(), Qt::Key_Right);
    EXPECT_EQ(show.control().SelectedIndex(), 4);
    QTest::keyClick(&show.pic1(), Qt::Key_Down);
    EXPECT_EQ(show.control().SelectedIndex(), 4); // entry 10 does not exist
    QTest::keyClick(&show.pic1(), Qt::Key_Return);
    EXPECT_TRUE(show.s().CurLine.endsWith(QStringLiteral("p4.jpg")));
    EXPECT_FALSE(show.pic1().isVisible());

    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    EXPECT_EQ(show.control().SelectedIndex(), 4); // opened again, the frame is where it was
    QTest::keyClick(&show.pic1(), Qt::Key_Escape);
    EXPECT_FALSE(show.pic1().isVisible());
    // The list button's key opens it as F7 does.
    QTest::keyClick(show.window->picture(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(show.pic1().isVisible());
}

TEST(StripWindow, AnotherShowOrTheLastShowAgainStartsWithoutTheStrip)
{
    StripShow show(4);
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    show.window->mnuLastShow_Click();
    EXPECT_FALSE(show.pic1().isVisible());
    show.openStrip();
    ASSERT_TRUE(show.pic1().isVisible());
    StripShow other(2);
    show.window->ucNelgar1_PlayShow(other.file);
    EXPECT_FALSE(show.pic1().isVisible());
    EXPECT_FALSE(show.s().pic1.Visible);
    // Opened again it lists the new show.
    show.openStrip();
    EXPECT_EQ(show.s().StripCount, 2);
}

TEST(StripWindow, CtrlArrowsMoveThePageInTheScriptAndOnTheScreen)
{
    StripShow show(9);
    ViewerState &s = show.s();
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("\\p4.jpg")) + 1; // the next page is p4
    show.openStrip();
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(2));
    QTest::keyClick(&show.pic1(), Qt::Key_Down, Qt::ControlModifier);
    // p2 went behind p8's block; the six pages after it moved one place up.
    EXPECT_EQ(show.pageOrder(), (QStringList{"p1.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg", "p8.jpg",
                                             "p2.jpg", "p9.jpg"}));
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("\\p2.jpg\r\n$REM after 2\r\n\\p9.jpg")));
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_EQ(show.control().SelectedIndex(), 8);
    EXPECT_TRUE(near(show.shown(8), colourOf(2)));
    for (int k = 2; k <= 7; ++k)
        EXPECT_TRUE(near(show.shown(k), colourOf(k + 1))) << "cell " << k;
    // The next page is still p4, wherever its line is now.
    EXPECT_TRUE(s.ShowScript.mid(s.ScriptPos - 1).startsWith(QStringLiteral("\\p4.jpg")));
    // The positions were collected again: opening entry 8 shows p2.
    QTest::keyClick(&show.pic1(), Qt::Key_Right, Qt::ControlModifier); // 8 <-> 9
    EXPECT_EQ(show.pageOrder().mid(7), (QStringList{"p9.jpg", "p2.jpg"}));
    EXPECT_TRUE(near(show.shown(9), colourOf(2)));
    QTest::keyClick(&show.pic1(), Qt::Key_Right, Qt::ControlModifier); // the last entry: nothing
    QTest::keyClick(&show.pic1(), Qt::Key_Return);
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("p2.jpg")));
}

TEST(StripWindow, CtrlArrowsAcrossRowEndsAndAtTheEdges)
{
    struct Case {
        int entry;
        Qt::Key key;
        QList<int> order; // pages in script order afterwards
        int framed;
    };
    const Case cases[] = {
        {6, Qt::Key_Right, {1, 2, 3, 4, 5, 7, 6, 8, 9}, 7}, // the sixth of a row and the first of the next change places
        {7, Qt::Key_Left, {1, 2, 3, 4, 5, 7, 6, 8, 9}, 6},
        {8, Qt::Key_Up, {1, 8, 2, 3, 4, 5, 6, 7, 9}, 2},    // six places earlier; the pages between one later
        {3, Qt::Key_Up, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},    // first row: nothing
        {9, Qt::Key_Right, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9}, // last entry: nothing
        {4, Qt::Key_Down, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 4},  // no entry 10: nothing
    };
    for (const Case &c : cases) {
        StripShow show(9);
        show.openStrip();
        QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(c.entry));
        QTest::keyClick(&show.pic1(), c.key, Qt::ControlModifier);
        QStringList expected;
        for (int k : c.order)
            expected << QStringLiteral("p%1.jpg").arg(k);
        EXPECT_EQ(show.pageOrder(), expected) << "entry " << c.entry << " key " << c.key;
        EXPECT_EQ(show.control().SelectedIndex(), c.framed) << "entry " << c.entry;
        for (int k = 1; k <= 9; ++k)
            EXPECT_TRUE(near(show.shown(k), colourOf(c.order[k - 1]))) << "entry " << c.entry << " cell " << k;
    }
}

TEST(StripWindow, ATitleFirstEntryKeepsItsPlace)
{
    StripShow show(3, {}, QStringLiteral("::Title page {$pic=\\p2.jpg}") + CRLF + QStringLiteral("::Plain") + CRLF);
    show.openStrip();
    ASSERT_EQ(show.s().StripCount, 5);
    // Title cells: the title's picture inside its palette colour, a plain title the colour alone.
    EXPECT_TRUE(near(show.shown(1), colourOf(2)));
    EXPECT_TRUE(near(show.shown(2), QColor(192, 192, 192), 10));
    EXPECT_TRUE(near(show.shown(3), colourOf(1)));
    const QString before = show.s().ShowScript;
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(2));
    QTest::keyClick(&show.pic1(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(show.s().ShowScript, before);
    EXPECT_EQ(show.control().SelectedIndex(), 1);
    // Counting the entries again after a move lists the same ones: titles are entries in both passes.
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(3));
    QTest::keyClick(&show.pic1(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(show.s().StripCount, 5);
    EXPECT_TRUE(show.s().ShowScript.contains(QStringLiteral("\\p1.jpg\r\n$REM after 1\r\n::Plain")));
    QTest::keyClick(&show.pic1(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(show.s().ShowScript, before);
}

TEST(StripWindow, MissingAndUndecodablePicturesLeaveTheStripGoingOn)
{
    // A 1 MB decoding budget: photos decode at cell size within it, a bitmap (no scaled decoding) cannot.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    StripShow show(4, {}, QStringLiteral("\\gone.jpg") + CRLF);
    {
        QImage big(2000, 1500, QImage::Format_RGB32);
        big.fill(colourOf(2));
        QImageReader::setAllocationLimit(0);
        big.save(show.dir + QStringLiteral("/p2.jpg"), "JPG", 90);
        big.save(show.dir + QStringLiteral("/p3.bmp"), "BMP");
        QFile::remove(show.dir + QStringLiteral("/p3.jpg"));
        QFile::rename(show.dir + QStringLiteral("/p3.bmp"), show.dir + QStringLiteral("/p3.jpg"));
        QImageReader::setAllocationLimit(1);
    }
    ViewerState &s = show.s();
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("\\p4.jpg")) + 1;
    show.openStrip();
    QImageReader::setAllocationLimit(limit);
    // The missing page left the script in memory; the others are listed.
    EXPECT_EQ(s.StripCount, 4);
    EXPECT_FALSE(s.ShowScript.contains(QStringLiteral("gone.jpg")));
    EXPECT_TRUE(near(show.shown(2), colourOf(2)));
    EXPECT_TRUE(near(show.shown(3), QColor(200, 60, 60), 60));
    EXPECT_TRUE(near(show.shown(4), colourOf(4)));
    // The show's next page is still p4, though the text before it got shorter.
    EXPECT_TRUE(s.ShowScript.mid(s.ScriptPos - 1).startsWith(QStringLiteral("\\p4.jpg")));
}

TEST(StripWindow, PictureLineMenuCopiesPathsAndScript)
{
    StripShow show(4);
    modal::ScopedScript boxes;
    show.openStrip();
    QTest::mouseClick(&show.pic1(), Qt::RightButton, {}, show.cellCentre(2));
    QMenu *menu = show.control().pictureLineMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // One "Picture Line" menu in the window: the menu tree's.
    EXPECT_EQ(menu, show.window->menus()->menu(QStringLiteral("mnuPicLine")));
    EXPECT_EQ(show.window->findChildren<QMenu *>(QStringLiteral("mnuPicLine")).size(), 1);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Add into ClipBoard List", "Cut into ClipBoard", "Get short FileName",
                                     "Save Show Script into CLipBoard", "Refresh Title"}));
    menu->hide();
    const QString p2 = show.dir + QStringLiteral("/p2.jpg");

    sys::SetClipboardText(QStringLiteral("x"));
    menu->findChild<QAction *>(QStringLiteral("mnuPLAdd"))->trigger();
    EXPECT_EQ(sys::ClipboardText(), p2); // one character is replaced, not kept
    EXPECT_FALSE(near(show.shown(2), colourOf(2))); // the cell is blanked
    EXPECT_TRUE(show.s().ShowScript.contains(QStringLiteral("\\p2.jpg")));

    QTest::mouseClick(&show.pic1(), Qt::RightButton, {}, show.cellCentre(3));
    menu->hide();
    menu->findChild<QAction *>(QStringLiteral("mnuPLAdd"))->trigger();
    EXPECT_EQ(sys::ClipboardText(), p2 + CRLF + show.dir + QStringLiteral("/p3.jpg"));

    menu->findChild<QAction *>(QStringLiteral("mnuPLRef"))->trigger();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\p3.jpg"));

    show.s().NotesTail = QStringLiteral("n1");
    menu->findChild<QAction *>(QStringLiteral("mnuPLclpb"))->trigger();
    EXPECT_EQ(sys::ClipboardText(), show.s().ShowScript);
    EXPECT_EQ(boxes->lastPrompt(), QStringLiteral("Picture Show script is placed into ClipBoard."));

    // "Refresh Title" draws the strip again: the blanked cell is back.
    menu->findChild<QAction *>(QStringLiteral("mnuRtit"))->trigger();
    ASSERT_TRUE(show.pic1().isVisible());
    EXPECT_TRUE(near(show.shown(2), colourOf(2)));
}

TEST(StripWindow, WindowsOf113EntriesPageWithTheirButtons)
{
    StripShow show(120);
    show.openStrip();
    EXPECT_EQ(show.s().StripCount, 113);
    StripWindow &c = show.control();
    ASSERT_TRUE(c.downButton()->isVisible());
    EXPECT_FALSE(c.upButton()->isVisible());
    // The last entry of a full window is followed by unlisted pages: it does not move.
    const QString before = show.s().ShowScript;
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(112));
    QTest::keyClick(&show.pic1(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(show.s().ShowScript, before);

    QTest::mouseClick(c.downButton(), Qt::LeftButton);
    EXPECT_EQ(show.s().StripFirst, 113);
    EXPECT_EQ(show.s().StripCount, 7);
    EXPECT_TRUE(c.upButton()->isVisible());
    EXPECT_TRUE(near(show.shown(1), colourOf(114)));
    QTest::mouseClick(c.upButton(), Qt::LeftButton);
    EXPECT_EQ(show.s().StripFirst, 0);
    EXPECT_EQ(show.s().StripCount, 113);
    EXPECT_FALSE(c.upButton()->isVisible());
}

TEST(StripWindow, MiddleButtonDragScrollsARowAtATimeAndNeverToTheMaximum)
{
    StripShow show(60);
    qint64 now = 1000;
    show.control().tickCount = [&now] { return now; };
    show.openStrip();
    QScrollBar &vs1 = show.strip().vs1();
    ASSERT_GE(vs1.maximum(), 3);
    forms::PictureBox &pic1 = show.pic1();
    const int x = show.cellCentre(2).x();
    const int cellPixels = show.s().StripCellSize / 15;
    auto moveTo = [&](int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), pic1.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(&pic1, &move);
    };
    QTest::mousePress(&pic1, Qt::MiddleButton, {}, QPoint(x, 100));
    now += 50;
    moveTo(160); // too soon
    EXPECT_EQ(vs1.value(), 0);
    now += 100;
    moveTo(101); // too short: under a thirtieth of a cell
    EXPECT_EQ(vs1.value(), 0);
    moveTo(100 + cellPixels / 10);
    EXPECT_EQ(vs1.value(), 1);
    for (int i = 0; i < 20; ++i) {
        now += 200;
        moveTo(100 + cellPixels / 10 * (i + 2));
    }
    EXPECT_EQ(vs1.value(), vs1.maximum() - 1);
    now += 200;
    QTest::mouseRelease(&pic1, Qt::MiddleButton, {}, QPoint(x, 100));
    EXPECT_EQ(vs1.value(), vs1.maximum() - 2); // the release drags too: up, as it lies above the last point
    // Scrolled back, the cells are painted again and the frame with them.
    vs1.setValue(0);
    const QImage shown = pic1.grab().toImage();
    const QPoint top = pic1.ToWidget(70 + show.s().StripCellSize / 2.0, 70);
    bool framed = false;
    for (int dy = -2; dy <= 2; ++dy)
        framed = framed || near(shown.pixel(top + QPoint(0, dy)), forms::ToQColor(forms::QBColor(11)), 10);
    EXPECT_TRUE(framed);
}

TEST(StripWindow, WithTheEditorWaitingADoubleClickCopiesTheShortName)
{
    StripShow show(4);
    modal::ScopedScript boxes;
    show.openStrip();
    show.s().EditorPending = QStringLiteral("12|text");
    QTest::mouseClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(3));
    QTest::mouseDClick(&show.pic1(), Qt::LeftButton, {}, show.cellCentre(3));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\p3.jpg"));
    EXPECT_EQ(boxes->lastPrompt(), QStringLiteral("File name placed to ClipBoard"));
    EXPECT_FALSE(show.s().CurLine.endsWith(QStringLiteral("p3.jpg"))); // the page is not opened
}

TEST(StripMovePositions, TextKeepsItsPlaceThroughAMove)
{
    // "AB|CD|EF|" as three blocks of length 3: A..| at 1, C..| at 4, E..| at 7; length 9.
    struct Case {
        qint64 p, srcStart, srcEnd, dstStart, dstEnd, expected;
    };
    const Case cases[] = {
        {4, 4, 7, 1, 4, 1},  // moved block before the target: its text goes to the target's start
        {1, 4, 7, 1, 4, 4},  // the target's text moves behind it
        {8, 4, 7, 1, 4, 8},  // text after both stays
        {1, 1, 4, 4, 7, 4},  // forward: the source lands behind the target block
        {5, 1, 4, 4, 7, 2},  // the target block moves up by the source's length
        {3, 1, 4, 4, 0, 9},  // target to the end of the script
        {9, 7, 0, 1, 4, 3},  // last block (end 0: to the end) moved first
        {5, 0, 4, 1, 4, 5},  // no source: nothing moves
    };
    for (const Case &c : cases)
        EXPECT_EQ(MovedPosition(c.p, c.srcStart, c.srcEnd, c.dstStart, c.dstEnd, 9), c.expected)
            << c.p << " " << c.srcStart << "-" << c.srcEnd << " to " << c.dstStart << "-" << c.dstEnd;
    // Checked against the move itself: every character of a real script follows.
    QString script = QStringLiteral("a1\r\nb22\r\nc333\r\nd4\r\n");
    const QString before = script;
    ASSERT_TRUE(StripRules::MoveScriptBlock(script, 5, 10, 16, 0));
    for (qint64 p = 1; p <= before.size(); ++p)
        EXPECT_EQ(script.at(MovedPosition(p, 5, 10, 16, 0, before.size()) - 1), before.at(p - 1)) << p;
}

TEST(StripMovePositions, RemovedLinesShiftPositionsBehindThem)
{
    const QString script = QStringLiteral("x\r\n\\gone\r\ny\r\n\\gone\r\nz\r\n");
    const QStringList gone{QStringLiteral("\\gone")};
    EXPECT_EQ(PositionAfterRemoval(script, 1, gone), 1);
    EXPECT_EQ(PositionAfterRemoval(script, 11, gone), 4);  // "y" follows the first removal
    EXPECT_EQ(PositionAfterRemoval(script, 21, gone), 7);  // "z" after both
    EXPECT_EQ(PositionAfterRemoval(script, 6, gone), 4);   // inside a removed line: where it was
    EXPECT_EQ(PositionAfterRemoval(script, 21, {}), 21);
}

TEST(StripPicture, DecodedToFitTheCellOrAPlaceholder)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("strippic"));
    QImage wide(800, 400, QImage::Format_RGB32);
    wide.fill(Qt::green);
    wide.save(dir + QStringLiteral("/w.jpg"));
    testsupport::writeFile(dir + QStringLiteral("/bad.jpg"), QByteArray(5000, 'x'));
    const QImage fitted = ReadStripPicture(dir + QStringLiteral("/w.jpg"), 1500); // 100 pixels
    EXPECT_EQ(fitted.size(), QSize(100, 50));
    EXPECT_TRUE(fitted.text(QLatin1String(render::kPlaceholderKey)).isEmpty());
    const QImage bad = ReadStripPicture(dir + QStringLiteral("/bad.jpg"), 1500);
    EXPECT_EQ(bad.size(), QSize(100, 100));
    EXPECT_FALSE(bad.text(QLatin1String(render::kPlaceholderKey)).isEmpty());
}

TEST(CommentSwitch, OffAndOnAgainLeavesTheShowPausedAndRedraws)
{
    StripShow show(3);
    ViewerState &s = show.s();
    s.tmr.setEnabled(true);
    int redraws = 0;
    mnuOnOff_Click(s, show.window->player(), [&] { ++redraws; });
    EXPECT_EQ(s.ShowComments, 0);
    EXPECT_TRUE(s.mnuOnOf.Checked);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_EQ(s.tmr.Tag(), QStringLiteral("32"));
    s.tmr.setEnabled(true);
    mnuOnOff_Click(s, show.window->player(), [&] { ++redraws; });
    EXPECT_EQ(s.ShowComments, 1);
    EXPECT_FALSE(s.mnuOnOf.Checked);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_EQ(redraws, 2);
}
