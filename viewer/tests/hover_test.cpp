// The mouse over the viewer window, offscreen with real mouse events: the screen cursor the page drawing sets,
// the zooming glass following the pointer with its corner and bar, the next-comment icon, long menu pages, and
// the pointer editor's rectangle moved and sized with the mouse.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/Renderer.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PointerLines.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/frmHelp.h"
#include "viewer/player/HoverGlass.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QPoint px(double xTwips, double yTwips)
{
    return QPoint(int(xTwips / 15), int(yTwips / 15));
}

// A move as the window system sends it, with the buttons held (none for a hover).
void moveTo(QWidget *w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void dropScreenCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QWidget *visibleChild(QWidget *parent, const char *name)
{
    auto *w = parent->findChild<QWidget *>(QString::fromLatin1(name));
    return w && w->isVisible() ? w : nullptr;
}

} // namespace

TEST(HoverRules, GlassKeepsOutOfThePointersWay)
{
    // Box 12000 x 7950 twips: the glass side is 3000, its left place 50, its top 4900.
    using HoverRules::GlassMove;
    const double W = 12000, H = 7950;
    EXPECT_EQ(HoverRules::GlassSide(H, 1.0), 3000);
    const struct { double x, y, glassLeft; bool following; GlassMove::Kind kind; double left; } cases[] = {
        {1000, 7000, 50, true, GlassMove::ToRight, 12000 - 3200}, // into the corner: off to the right
        {3199, 7900, 50, true, GlassMove::ToRight, 12000 - 3200}, // the zone's inner edges
        {1000, 4451, 50, true, GlassMove::ToRight, 12000 - 3200},
        {3200, 7000, 50, true, GlassMove::Stay, 0},               // just right of the zone
        {1000, 4450, 50, true, GlassMove::Stay, 0},               // just above it
        {1000, 7000, 50, false, GlassMove::Stay, 0},              // the glass walks a path: it stays
        {1000, 7000, 8800, true, GlassMove::Stay, 0},             // already on the right
        {5000, 2000, 8800, true, GlassMove::ToLeft, 50},          // the pointer left the zone: back left
        {5000, 2000, 50, true, GlassMove::Stay, 0},
        {2800, 5500, 50, true, GlassMove::ShowBar, 0},            // over the glass's upper right third
        {2700, 5500, 50, true, GlassMove::ToRight, 12000 - 3200}, // left of it
        {2800, 5900, 50, true, GlassMove::ToRight, 12000 - 3200}, // below it
    };
    for (const auto &c : cases) {
        const GlassMove m = HoverRules::GlassStep(c.x, c.y, W, H, 1.0, c.glassLeft, 4900, 3000, c.following);
        EXPECT_EQ(m.kind, c.kind) << c.x << "," << c.y << " left " << c.glassLeft;
        if (c.kind == GlassMove::ToRight || c.kind == GlassMove::ToLeft)
            EXPECT_EQ(m.glassLeft, c.left) << c.x << "," << c.y;
        if (c.kind == GlassMove::ShowBar) {
            EXPECT_EQ(m.barLeft, 3050);
            EXPECT_EQ(m.barTop, 4900);
            EXPECT_EQ(m.barHeight, 1000);
        }
    }
}

TEST(HoverRules, CommentIconAndIBeamSpots)
{
    const struct { double mx, my, x, y; bool on; } icon[] = {
        {5000, 3000, 5100, 3100, true}, {5000, 3000, 5000, 3100, false}, {5000, 3000, 5200, 3100, false},
        {5000, 3000, 5199, 3199, true}, {5000, 3000, 5100, 3000, false}, {0, 3000, 100, 3100, false},
        {5000, 0, 5100, 100, false},
    };
    for (const auto &c : icon)
        EXPECT_EQ(HoverRules::OnCommentIcon(c.mx, c.my, c.x, c.y), c.on) << c.x << "," << c.y;
    EXPECT_TRUE(HoverRules::IBeamStays(1100, 900, 1000, 1000));
    EXPECT_FALSE(HoverRules::IBeamStays(1101, 1000, 1000, 1000));
    EXPECT_FALSE(HoverRules::IBeamStays(1000, 899, 1000, 1000));
}

TEST(HoverWindow, IBeamOfThePageDrawingStaysUntilThePointerMovesAway)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::HoldSampleAtHarbour(w);
    forms::PictureBox *pic = w.picture();
    // The player asks for the I-beam after it drew a page.
    w.player().host().setMousePointer(3);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    moveTo(pic, QPoint(200, 200)); // first seen here
    const struct { QPoint at; bool stays; } moves[] = {
        {QPoint(206, 200), true},  // 90 twips
        {QPoint(200, 194), true},
        {QPoint(194, 206), true},
        {QPoint(207, 200), false}, // 105 twips: the screen cursor is back
    };
    for (const auto &m : moves) {
        moveTo(pic, m.at);
        EXPECT_EQ(QApplication::overrideCursor() != nullptr, m.stays) << m.at.x() << "," << m.at.y();
    }
    // The next I-beam is anchored afresh where the pointer is next seen.
    w.player().host().setMousePointer(3);
    moveTo(pic, QPoint(400, 300));
    moveTo(pic, QPoint(406, 300));
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    moveTo(pic, QPoint(400, 307));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    dropScreenCursor();
    w.close();
}

TEST(HoverWindow, ZoomingGlassFollowsThePointerLeavesItsCornerAndShowsItsBar)
{
    // Left half red, right half blue: the glass shows which half the pointer is over.
    const QString folder = testsupport::freshFolder(QStringLiteral("glass"));
    QImage halves(400, 300, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(halves.save(folder + QStringLiteral("/Halves.png")));
    frmHelp w({folder + QStringLiteral("/Halves.png"), QStringLiteral("/pic:off")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    dropScreenCursor();
    ViewerState &s = w.state();
    ASSERT_GT(s.PicWidth, 0);
    s.tmr.setEnabled(false);
    forms::PictureBox *pic = w.picture();
    w.control().ToggleGlass();
    ASSERT_TRUE(w.glass()->isVisible());
    ASSERT_LT(s.Pic5Left, 200);
    const QRect leftPlace = w.glass()->geometry();

    const auto glassCentre = [&] {
        const QImage g = w.glass()->pixmap().toImage();
        return g.pixel(g.width() / 2, g.height() / 2);
    };
    const auto hoverAndPaint = [&](double xTwips, double yTwips) {
        moveTo(pic, px(xTwips, yTwips));
        s.tmr1.Tick(); // the glass's steps: it catches up with the pointer
        s.tmr1.Tick();
    };
    const double midY = s.PicTop + s.PicHeight / 4;
    hoverAndPaint(s.PicLeft + s.PicWidth / 4, midY);
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-100"));
    EXPECT_EQ(glassCentre(), qRgb(255, 0, 0));
    hoverAndPaint(s.PicLeft + s.PicWidth * 3 / 4, midY);
    EXPECT_EQ(glassCentre(), qRgb(0, 0, 255));

    // Into the bottom-left corner: the glass jumps to the right; anywhere else it comes back.
    const double H = pic->ScaleHeight(), W = pic->ScaleWidth();
    const double n = double(HoverRules::GlassSide(H, s.MagSize));
    moveTo(pic, px(300, H - 300));
    EXPECT_EQ(s.Pic5Left, W - (n + 200));
    EXPECT_GT(w.glass()->x(), pic->width() / 2);
    moveTo(pic, px(W / 2, 300));
    EXPECT_EQ(s.Pic5Left, 50);
    EXPECT_EQ(w.glass()->geometry(), leftPlace);

    // Over the glass's upper right third its bar shows beside it; a menu page's scroll bar stays hidden.
    QWidget *bar = pic->findChild<QScrollBar *>(QStringLiteral("glassBar"));
    ASSERT_NE(bar, nullptr);
    moveTo(pic, px(n - 150, s.Pic5Top + n / 6));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->x(), pic->ToWidget(s.Pic5Width + 50, 0).x());
    EXPECT_EQ(bar->y(), leftPlace.y());
    EXPECT_EQ(s.Pic5Left, 50);
    // Moving the bar up enlarges the glass, and the bar follows its right edge.
    const double side = s.Pic5Width;
    static_cast<QScrollBar *>(bar)->setValue(140);
    EXPECT_GT(s.Pic5Width, side);
    EXPECT_NEAR(s.MagSize, 1.05 * 1.05, 1e-9);
    EXPECT_EQ(bar->x(), pic->ToWidget(s.Pic5Left + s.Pic5Width, 0).x());
    moveTo(pic, px(W / 2, 300));
    EXPECT_FALSE(bar->isVisible());

    // A press closes the following glass and arms nothing.
    s.tmr.setEnabled(true);
    QTest::mousePress(pic, Qt::LeftButton, {}, px(W / 2, 300));
    EXPECT_FALSE(s.pic5.Visible);
    EXPECT_FALSE(w.glass()->isVisible());
    EXPECT_FALSE(s.mnuLupa1.Checked);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_FALSE(s.tmr1.Enabled());
    EXPECT_FALSE(s.Shape1.Visible);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, px(W / 2, 300));
    dropScreenCursor();
    w.close();
}

TEST(HoverWindow, CommentIconShowsTheNextPartOnlyFromAClickStrictlyInside)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    dropScreenCursor();
    forms::PictureBox *pic = w.picture();
    s.CurLine.clear();
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("Sample picture show, part %1#").arg(i);
    s.PictComment = text + QStringLiteral("Nelgar");
    QString none;
    w.renderer().DrawPicture(none);
    s.TextFrameNo = 2;
    QString step(QChar(2)); // a framed title that overflows draws the icon of its next part
    w.renderer().DrawPicture(step);
    s.tmr2.setEnabled(false); // the title's own stepping is not under test
    ASSERT_GT(s.MoreMarkX, 0);
    ASSERT_GT(s.MoreMarkY, 0);
    const QImage first = pic->grab().toImage();
    const QPoint inside = px(s.MoreMarkX + 100, s.MoreMarkY + 100);
    const QPoint edge(int(std::floor(s.MoreMarkX / 15)), inside.y()); // on or left of the icon's left side

    // While the show runs a click pauses it; only one strictly inside the icon steps the comment.
    s.tmr.setEnabled(true);
    QTest::mouseClick(pic, Qt::LeftButton, {}, edge);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_EQ(pic->grab().toImage(), first);
    s.tmr.setEnabled(true);
    QTest::mouseClick(pic, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(s.tmr.Enabled());
    const QImage second = pic->grab().toImage();
    EXPECT_NE(second, first);

    // Held, a single click arms the selection rectangle and steps nothing.
    const auto passed = [&] { return s.PassedTitleLines.count(QLatin1Char('#')); };
    const qsizetype before = passed();
    QTest::mouseClick(pic, Qt::LeftButton, {}, inside);
    EXPECT_EQ(pic->grab().toImage(), second);
    EXPECT_EQ(passed(), before);
    // A double click steps it from the last release that held the show there, and its second release once more.
    ASSERT_EQ(px(s.MoreMarkX + 100, s.MoreMarkY + 100), inside);
    QTest::mousePress(pic, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, inside);
    EXPECT_EQ(passed(), before);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(inside), pic->mapToGlobal(QPointF(inside)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &dbl);
    EXPECT_EQ(passed(), before + 1);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, inside);
    EXPECT_EQ(passed(), before + 2);
    w.close();
}

TEST(HoverWindow, MenuPageOf304ItemsHighlightsAndOpensTheScrolledRowUnderThePointer)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    dropScreenCursor();
    forms::PictureBox *pic = w.picture();
    // Every item leads nowhere but the one the test opens.
    const int target = 150;
    s.CurLine.clear();
    for (int i = 1; i <= 304; ++i)
        s.CurLine += QStringLiteral("\\Hills.jpg,%1,Item %2").arg(i == target ? QStringLiteral("evening") : QStringLiteral("nowhere")).arg(i) + CRLF;
    s.MenuItemCount = 304;
    s.MenuList.clear();
    QString none;
    w.renderer().DrawPicture(none);
    ASSERT_EQ(s.MenuList.count(CRLF), 304);
    dropScreenCursor();
    // Its scroll bar's maximum is 300 and it still scrolls the menu; the glass's bar stays hidden.
    QScrollBar *menuBar = nullptr;
    for (QScrollBar *b : w.findChildren<QScrollBar *>())
        if (b->isVisible() && b->objectName() != QLatin1String("glassBar"))
            menuBar = b;
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->maximum(), 300);
    menuBar->setValue(target - 1);
    EXPECT_EQ(visibleChild(pic, "glassBar"), nullptr);
    ASSERT_GT(pic->ViewTop(), 0);

    // The target row is now the first one in view; the pointer in its band frames it where it is drawn.
    const QStringList rows = s.MenuList.split(CRLF);
    const QStringList row = rows.at(target - 1).split(QLatin1Char('|'));
    ASSERT_EQ(row.at(0), QStringLiteral("evening"));
    const double top = row.at(1).toDouble(), width = row.at(2).toDouble(), height = row.at(3).toDouble();
    const QPoint at = pic->ToWidget(4000, top + height / 2);
    ASSERT_GT(at.y(), 0);
    ASSERT_LT(at.y(), pic->height());
    // The middle button held over a row frames it; dragged down by more than the frame's height and a half it
    // moves the selection one row down through the delay timer.
    ASSERT_FALSE(s.Shape1.Visible);
    QTest::mousePress(pic, Qt::MiddleButton, {}, at);
    moveTo(pic, at, Qt::MiddleButton);
    ASSERT_TRUE(s.Shape1.Visible);
    const int beyond = forms::TwipsToPixels((height + 140) / 1.5) + 2;
    moveTo(pic, at + QPoint(0, beyond / 2), Qt::MiddleButton);
    EXPECT_NE(s.tmr1.Tag(), QStringLiteral("-201"));
    moveTo(pic, at + QPoint(0, beyond), Qt::MiddleButton);
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-201"));
    s.tmr1.Tick();
    EXPECT_EQ(menuBar->value(), target);
    QTest::mouseRelease(pic, Qt::MiddleButton, {}, at + QPoint(0, beyond));
    EXPECT_FALSE(s.MenuList.isEmpty());
    menuBar->setValue(target - 1);

    moveTo(pic, at);
    ASSERT_TRUE(s.Shape1.Visible);
    QFrame *frame = nullptr;
    for (QFrame *f : pic->findChildren<QFrame *>())
        if (f->isVisible() && f->objectName().isEmpty() && f->styleSheet().contains(QLatin1String("border")))
            frame = f;
    ASSERT_NE(frame, nullptr);
    const QPoint corner = pic->ToWidget(730, top - 70);
    EXPECT_EQ(frame->geometry().topLeft(), corner);
    EXPECT_EQ(frame->width(), forms::TwipsToPixels(width + 140));
    const QImage shot = pic->grab().toImage();
    EXPECT_EQ(shot.pixel(corner.x() + 1, corner.y() + frame->height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(corner.x() + frame->width() / 2, corner.y() + 1), qRgb(255, 255, 255));

    // A left click there opens its target: no page search is asked for an unknown label.
    modal::ScopedScript answers;
    answers->inputAnswers.push_back(QString());
    QTest::mouseClick(pic, Qt::LeftButton, {}, at);
    EXPECT_EQ(answers->count(QStringLiteral("InputBox")), 0);
    EXPECT_TRUE(s.MenuList.isEmpty());
    EXPECT_FALSE(frame->isVisible());
    w.close();
}

namespace {

struct RectCase {
    const char *what;
    double left, top, width, height; // the rectangle, twips
    QPoint grab;                     // press point, pixels
    QPoint drop;                     // release point, pixels
    const char *size;                // the text size before
    const char *sizeAfter;
    Qt::CursorShape cursor;          // over the press point before the press
};

} // namespace

TEST(PointerRectWindow, EdgeDragsScaleTheTextSizeAndKeepThePlace)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    dropScreenCursor();
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<authoring::ShowTools *>();
    ASSERT_NE(tools, nullptr);
    authoring::PointerPanelFrame &panel = tools->panel();
    forms::PictureBox *pic = w.picture();
    const RectCase cases[] = {
        // 1050 x 405: the right edge 525 further gives 1575 x 607.5, the size times 1.5.
        {"right edge", 1500, 1500, 1050, 405, QPoint(165, 110), QPoint(200, 110), "12", "18", Qt::SizeHorCursor},
        // 420 high: the bottom edge 105 lower gives 1.25; 12.5 and 17.5 go to the even neighbour.
        {"bottom edge, half down", 1500, 1500, 900, 420, QPoint(120, 127), QPoint(120, 134), "10", "12", Qt::SizeVerCursor},
        {"bottom edge, half up", 1500, 1500, 900, 420, QPoint(120, 127), QPoint(120, 134), "14", "18", Qt::SizeVerCursor},
        {"decimal comma", 1500, 1500, 900, 420, QPoint(120, 127), QPoint(120, 134), "10,5", "13", Qt::SizeVerCursor},
        // No width at the press: nothing to scale by, size and line stay.
        {"zero width", 1500, 1500, 0, 600, QPoint(99, 120), QPoint(130, 120), "12", "12", Qt::SizeHorCursor},
    };
    for (const RectCase &c : cases) {
        SCOPED_TRACE(c.what);
        s.PicMouseX = s.PicLeft + 300;
        s.PicMouseY = s.PicTop + 300;
        tools->mnPtrAdd_Click();
        ASSERT_TRUE(panel.isVisible());
        ASSERT_TRUE(s.freeText.Visible);
        panel.txFree->setPlainText(QStringLiteral("Boats"));
        panel.tSize->setText(QString::fromLatin1(c.size));
        s.Shape2Left = c.left;
        s.Shape2Top = c.top;
        s.Shape2Width = c.width;
        s.Shape2Height = c.height;
        const QString place = panel.tLeft->text() + QLatin1Char(',') + panel.tTop->text();
        const QString line = s.PointerHit;

        moveTo(pic, c.grab);
        EXPECT_EQ(pic->cursor().shape(), c.cursor);
        QTest::mousePress(pic, Qt::LeftButton, {}, c.grab);
        EXPECT_TRUE(s.Shape2.Visible);
        moveTo(pic, c.drop, Qt::LeftButton);
        QWidget *shown = visibleChild(pic, "Shape2");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->geometry().topLeft(), pic->ToWidget(c.left, c.top));
        QTest::mouseRelease(pic, Qt::LeftButton, {}, c.drop);
        EXPECT_FALSE(s.Shape2.Visible);
        EXPECT_EQ(visibleChild(pic, "Shape2"), nullptr);
        EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(panel.tSize->text(), QString::fromLatin1(c.sizeAfter));
        // Sizing never moves the pointer; the click that let go is no new point.
        EXPECT_EQ(panel.tLeft->text() + QLatin1Char(',') + panel.tTop->text(), place);
        if (QString::fromLatin1(c.size) == QLatin1String(c.sizeAfter))
            EXPECT_EQ(s.PointerHit, line);
        else
            EXPECT_TRUE(s.PointerHit.contains(QStringLiteral("($size=%1)").arg(QLatin1String(c.sizeAfter))))
                << s.PointerHit.toStdString();
        QTest::mouseClick(panel.cmtCancel, Qt::LeftButton);
        ASSERT_FALSE(s.freeText.Visible);
    }
    w.close();
}

TEST(PointerRectWindow, DragInsideMovesThePointerAndOtherButtonsDoNothing)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    dropScreenCursor();
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<authoring::ShowTools *>();
    ASSERT_NE(tools, nullptr);
    authoring::PointerPanelFrame &panel = tools->panel();
    forms::PictureBox *pic = w.picture();
    s.PicMouseX = s.PicLeft + s.PicWidth / 3;
    s.PicMouseY = s.PicTop + s.PicHeight / 3;
    tools->mnPtrAdd_Click();
    panel.txFree->setPlainText(QStringLiteral("Boats in the harbour"));
    // The preview placed the rectangle over the pointer's text.
    ASSERT_GT(s.Shape2Width, 100);
    ASSERT_GT(s.Shape2Height, 100);

    // The right button pops up nothing and grabs nothing.
    QTest::mouseClick(pic, Qt::RightButton, {}, pic->ToWidget(s.Shape2Left + s.Shape2Width / 3, s.Shape2Top + s.Shape2Height / 2));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(s.Shape2.Visible);
    EXPECT_FALSE(s.Shape1.Visible);

    const double left = s.Shape2Left, top = s.Shape2Top;
    const QString size = panel.tSize->text();
    const QPoint middle = pic->ToWidget(left + s.Shape2Width / 3, top + s.Shape2Height / 2);

    // A left drag from inside by (300, -150) moves the rectangle; the place becomes its new corner.
    moveTo(pic, middle);
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(pic, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(s.Shape2.Visible);
    moveTo(pic, middle + QPoint(10, -5), Qt::LeftButton);
    moveTo(pic, middle + QPoint(20, -10), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.Shape2Left, left + 300);
    EXPECT_DOUBLE_EQ(s.Shape2Top, top - 150);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, middle + QPoint(20, -10));
    authoring::PlaceInput at = authoring::PlaceOf(s, pic->height() * 15.0, authoring::PageNaturalSize(s, w.renderer()));
    at.mouseX = left + 300;
    at.mouseY = top - 150;
    QString x, y;
    authoring::FillPointerPlace(at, x, y);
    EXPECT_EQ(panel.tLeft->text(), x);
    EXPECT_EQ(panel.tTop->text(), y);
    EXPECT_EQ(panel.tSize->text(), size);
    EXPECT_TRUE(s.PointerHit.startsWith(QStringLiteral("$point (%1,%2)").arg(x, y))) << s.PointerHit.toStdString();

    // A move without the left button drops a grab: the rectangle stays where it was.
    const QPoint again = pic->ToWidget(s.Shape2Left + s.Shape2Width / 3, s.Shape2Top + s.Shape2Height / 2);
    const double heldLeft = s.Shape2Left;
    QTest::mousePress(pic, Qt::LeftButton, {}, again);
    ASSERT_TRUE(s.Shape2.Visible);
    moveTo(pic, again + QPoint(30, 30));
    EXPECT_FALSE(s.Shape2.Visible);
    EXPECT_EQ(visibleChild(pic, "Shape2"), nullptr);
    moveTo(pic, again + QPoint(40, 40), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.Shape2Left, heldLeft);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, again + QPoint(40, 40));

    // Closing the editor gives the ordinary gestures back: a press arms the selection rectangle.
    QTest::mouseClick(panel.cmtCancel, Qt::LeftButton);
    EXPECT_FALSE(s.freeText.Visible);
    QTest::mousePress(pic, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(s.Shape1.Visible);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, middle);
    w.close();
}
