// Drags on the held page in the viewer window, with real mouse events on the picture box: the rectangle that
// becomes the background, the cut-out, the colour pick, the side measure, the print layout's moving frame; the
// frame written into the page line after zooms; the background picture chooser and the pointer panel's
// new-window button.
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/Renderer.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/DesignWiring.h"
#include "viewer/authoring/DragGestures.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/render/Background.h"
#include "controls/LvButton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::authoring;

namespace {

// The first page line of the harbour picture.
QString harbourLine(const ViewerState &s)
{
    const int at = int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg")));
    return s.ShowScript.mid(at, s.ShowScript.indexOf(QStringLiteral("\r\n"), at) - at);
}

// Press, two moves and the release, as a hand draws a rectangle.
void drag(QWidget *pic, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(pic, button, keys, from);
    QTest::mouseMove(pic, (from + to) / 2);
    QTest::mouseMove(pic, to);
    QTest::mouseRelease(pic, button, keys, to);
}

QPoint pictureCorner(const ViewerState &s)
{
    return QPoint(int(s.PicLeft / 15) + 10, int(s.PicTop / 15) + 10);
}

// Closes without the save question, so that the sample show on disk stays as shipped for the next test.
void closeUnsaved(frmHelp &w)
{
    w.state().ScriptChanged = false;
    w.close();
}

qint32 colourNumber(QRgb c)
{
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

} // namespace

TEST(DragGeometry, SidePreviewRectangles)
{
    // Box of 3000 x 1500 twips inside, 3030 x 1530 outside; frame picture 400 x 300 pixels; side 0.25.
    struct Case {
        BagetSide side;
        QRectF dest, source;
    } cases[] = {
        {BagetSide::Left, {10, 10, 600, 1400}, {0, 0, 100, 300}},
        {BagetSide::Right, {2300, 10, 606, 1430}, {300, 0, 100, 300}},
        {BagetSide::Up, {10, 10, 2900, 375}, {0, 0, 400, 75}},
        {BagetSide::Bottom, {10, 1025, 2930, 382.5}, {0, 225, 400, 75}},
    };
    for (const Case &c : cases) {
        const SidePreview p = SidePreviewRects(c.side, 0.25, 3000, 1500, 3030, 1530, 400, 300);
        EXPECT_EQ(p.dest, c.dest) << int(c.side);
        EXPECT_EQ(p.source, c.source) << int(c.side);
    }
}

TEST(DragGestures, RectangleBecomesTheBackgroundAndUseTakesItAgain)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_GT(s.PicWidth, 0);
    s.mnuDesign.Checked = true;
    forms::PictureBox *pic = w.picture();
    modal::ScopedScript script;

    // Too small, or drawn up and left: nothing changes (and no swipe in design mode).
    const QString before = s.ShowScript;
    const QString page = s.CurLine;
    const QPoint a = pictureCorner(s) + QPoint(60, 60);
    QTest::mouseClick(pic, Qt::LeftButton, {}, a); // a rectangle of no size
    drag(pic, a, a + QPoint(6, 6)); // 90 twips
    drag(pic, a, a - QPoint(50, 40));
    drag(pic, a + QPoint(30, 0), a - QPoint(30, 0));
    EXPECT_EQ(s.ShowScript, before);
    EXPECT_EQ(s.CurLine, page);

    // Right and down past 100 twips: the rectangle against the drawn picture becomes "$back=".
    const QString old = s.BackSpec;
    ASSERT_FALSE(old.contains(QLatin1Char(')')));
    drag(pic, a, a + QPoint(40, 30));
    const std::optional<render::GradientSpec> g = render::ParseGradientSpec(s.BackSpec);
    ASSERT_TRUE(g.has_value()) << s.BackSpec.toStdString();
    EXPECT_NEAR(g->a, (a.x() * 15 - s.PicLeft) / s.PicWidth, 0.0006);
    EXPECT_NEAR(g->b, (a.y() * 15 - s.PicTop) / s.PicHeight, 0.0006);
    EXPECT_NEAR(g->c, 600 / s.PicWidth, 0.0006);
    EXPECT_NEAR(g->d, 450 / s.PicHeight, 0.0006);
    EXPECT_EQ(g->zoom, 1);
    EXPECT_TRUE(harbourLine(s).contains(QStringLiteral("{$back=") + s.BackSpec + QLatin1Char('}')))
        << harbourLine(s).toStdString();
    EXPECT_TRUE(w.authoring().FrameTools->isVisible());
    EXPECT_TRUE(s.BackHistory.startsWith(old + QStringLiteral("\r\n"))) << s.BackHistory.toStdString();
    const QString rectangle = s.BackSpec;
    // "Get last frame rectangle" hands the same setting over through the clipboard.
    bool ended = false;
    w.control().host().endProcess = [&] { ended = true; };
    w.control().mnuRect1_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), rectangle);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Last Rectangle is placed into ClipBoard."));
    EXPECT_TRUE(ended);
    const int notes = script->count(QStringLiteral("MsgBox"));

    // "Background Picture...": one chooser; a picture name, then "Use ..." takes the rectangle again.
    int choosers = 0;
    QString typed;
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        ++choosers;
        f->show();
        f->txtFile->setText(typed);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    LvButton *button = w.authoring().button(QStringLiteral("LvBgrPict"));
    typed = QStringLiteral("Marble.jpg");
    button->Click();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(s.BackSpec, QStringLiteral("\\Marble.jpg"));
    typed = QStringLiteral("Use last rectangle");
    button->Click();
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(s.BackSpec, rectangle);
    EXPECT_TRUE(harbourLine(s).contains(QStringLiteral("{$back=") + rectangle + QLatin1Char('}')));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), notes);

    // Outside design mode the line is protected: the message, the script as it was.
    s.mnuDesign.Checked = false;
    const QString locked = s.ShowScript;
    drag(pic, a + QPoint(10, 10), a + QPoint(60, 50));
    EXPECT_EQ(s.ShowScript, locked);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), notes + 1);
    closeUnsaved(w);
}

TEST(DragGestures, FromScreenCutsARegionZoomsIntoItAndPicksAColourAtTheRelease)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    auto *wiring = w.findChild<DesignWiring *>();
    ASSERT_TRUE(tools && wiring);
    forms::PictureBox *pic = w.picture();
    w.authoring().lvBagetTools_Click();
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    ASSERT_TRUE(tools->chkScreen()->isChecked());

    // A rectangle: the region is kept for "Cut Picture" and the page zooms into it.
    const QImage box = pic->Image();
    const double width = s.PicWidth;
    const QPoint a = pictureCorner(s) + QPoint(20, 20);
    ASSERT_FALSE(s.mnuCut.Enabled);
    drag(pic, a, a + QPoint(60, 40));
    EXPECT_TRUE(s.mnuCut.Enabled);
    EXPECT_TRUE(wiring->mnsCut->isEnabled());
    EXPECT_FALSE(w.authoring().FrameTools->isVisible());
    EXPECT_GT(s.PicWidth, width * 1.5);
    QTest::keyClick(pic, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(s.ImgPicture.size(), QSize(60, 40));
    EXPECT_EQ(s.ImgPicture.pixel(0, 0), box.pixel(a));
    EXPECT_EQ(s.ImgPicture.pixel(59, 39), box.pixel(a + QPoint(59, 39)));

    // With the panel open a drag up and left picks the colour where the mouse was let go.
    w.authoring().lvBagetTools_Click();
    const QImage now = pic->Image();
    const QPoint from(pic->width() / 2 + 60, pic->height() / 2 + 40);
    const QPoint to(pic->width() / 2 - 60, pic->height() / 2 - 40);
    ASSERT_NE(now.pixel(from), now.pixel(to)); // else the test could not tell the two points apart
    drag(pic, from, to);
    EXPECT_EQ(s.BackSpec, QString::number(colourNumber(now.pixel(to))));
    EXPECT_TRUE(w.authoring().FrameTools->isVisible());
    closeUnsaved(w);
}

TEST(DragGestures, RegionsReachingOutOfTheBoxAreClippedAndNoShowTakesNothing)
{
    {
        frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
        ViewerState &s = viewer::HoldSampleAtHarbour(w);
        s.mnuDesign.Checked = true;
        auto *tools = w.findChild<ShowTools *>();
        forms::PictureBox *pic = w.picture();
        w.authoring().lvBagetTools_Click();
        QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
        const QPoint a(pic->width() - 30, pic->height() - 20);
        drag(pic, a, a + QPoint(200, 150)); // released outside the box
        ASSERT_TRUE(s.mnuCut.Enabled);
        QTest::keyClick(pic, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(s.ImgPicture.size(), QSize(30, 20));
        closeUnsaved(w);
    }
    // No show: nothing is drawn, no drag takes anything, nothing is asked.
    frmHelp w({});
    w.resize(800, 600);
    w.show();
    ViewerState &s = w.state();
    ASSERT_EQ(s.PicWidth, 0);
    const QString back = s.BackSpec;
    modal::ScopedScript script;
    forms::PictureBox *pic = w.picture();
    drag(pic, QPoint(100, 100), QPoint(300, 250));
    drag(pic, QPoint(100, 100), QPoint(300, 250), Qt::LeftButton, Qt::ShiftModifier);
    drag(pic, QPoint(100, 100), QPoint(300, 250), Qt::MiddleButton);
    s.mnuDesign.Checked = true;
    drag(pic, QPoint(100, 100), QPoint(300, 250));
    EXPECT_TRUE(s.ShowScript.isEmpty());
    EXPECT_EQ(s.BackSpec, back);
    EXPECT_FALSE(s.mnuCut.Enabled);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    closeUnsaved(w);
}

TEST(DragGestures, FrameSideMeasuredFromTheDrawnRectangleWithAPreview)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *tools = w.findChild<ShowTools *>();
    tools->mnuSides_Click();
    BagetSidesPanel &sides = tools->sides();
    sides.optLeft->setChecked(true);
    const QPoint a = pictureCorner(s);
    drag(w.picture(), a, a + QPoint(30, 200));
    const double v = (a.x() * 15 + 450 - s.PicLeft) / s.PicWidth;
    EXPECT_EQ(sides.tagOf(BagetSide::Left), SideText(v));
    // The preview shows the left strip of the frame picture; the rest of the box stays empty.
    const QImage preview = sides.picSide->pixmap().toImage();
    ASSERT_FALSE(preview.isNull());
    const int w2 = preview.width(), h2 = preview.height();
    EXPECT_NE(preview.pixel(3, h2 * 3 / 4), preview.pixel(w2 / 2, h2 * 3 / 4));
    // The upper side is painted over it and keeps the left one.
    sides.optUp->setChecked(true);
    drag(w.picture(), a, a + QPoint(200, 30));
    EXPECT_NE(sides.tagOf(BagetSide::Up), QStringLiteral("0"));
    const QImage both = sides.picSide->pixmap().toImage();
    EXPECT_EQ(both.pixel(3, h2 * 3 / 4), preview.pixel(3, h2 * 3 / 4));
    EXPECT_NE(both.pixel(w2 / 2, 3), preview.pixel(w2 / 2, 3));
    // Reopened: the preview starts empty again.
    tools->mnuSides_Click();
    EXPECT_TRUE(sides.picSide->pixmap().isNull());
    closeUnsaved(w);
}

TEST(DragGestures, PrintLayoutFollowsTheDragWithAMovingFrame)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *photo = w.findChild<PhotoTools *>();
    ASSERT_NE(photo, nullptr);
    photo->SetPrintSize(PaperPreset::Photo15x10);
    ASSERT_TRUE(s.Fram2.Visible);
    forms::PictureBox *pic = w.picture();
    const double x0 = s.PrintOffsetX, y0 = s.PrintOffsetY;
    const QPoint p(pic->width() / 2, pic->height() / 2);

    QTest::mousePress(pic, Qt::LeftButton, {}, p);
    QTest::mouseMove(pic, p + QPoint(-3, 8));
    const auto *frame = pic->findChild<QWidget *>(QStringLiteral("Shape2"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_NEAR(frame->x(), s.PrintPicLeft / 15 - 3, 1);
    EXPECT_NEAR(frame->y(), s.PrintPicTop / 15 + 8, 1);
    EXPECT_NEAR(frame->width(), s.PrintPicW / 15, 1);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, p + QPoint(-3, 0));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x0 - 45);
    EXPECT_DOUBLE_EQ(s.PrintOffsetY, y0);

    // 30 twips each way is not a move.
    drag(pic, p, p + QPoint(2, -2));
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, x0 - 45);
    EXPECT_DOUBLE_EQ(s.PrintOffsetY, y0);
    closeUnsaved(w);
}

TEST(DragGestures, ZoomsByKeysAndMouseWriteTheFrameIntoThePageLine)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    forms::PictureBox *pic = w.picture();
    ASSERT_EQ(harbourLine(s), QStringLiteral("\\Harbour.jpg"));

    // Outside design mode the line stays.
    QTest::keyClick(pic, Qt::Key_Equal);
    EXPECT_EQ(harbourLine(s), QStringLiteral("\\Harbour.jpg"));

    s.mnuDesign.Checked = true;
    s.BagetSpec = QStringLiteral("\\!Gold.jpg");
    QTest::keyClick(pic, Qt::Key_Equal);
    EXPECT_EQ(harbourLine(s), QStringLiteral("\\Harbour.jpg ") + GetFrameSpec(s));
    EXPECT_TRUE(harbourLine(s).endsWith(QStringLiteral(",\\!Gold.jpg}"))) << harbourLine(s).toStdString();
    EXPECT_TRUE(s.ScriptChanged);

    // A Shift drag down zooms in and the line follows the new size.
    const double width = s.PicWidth;
    const QPoint c(pic->width() / 2, pic->height() / 2);
    drag(pic, c, c + QPoint(10, 60), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_GT(s.PicWidth, width);
    EXPECT_EQ(harbourLine(s), QStringLiteral("\\Harbour.jpg ") + GetFrameSpec(s));

    // A double click draws the page anew and leaves the line bare; the script position stays behind it.
    QTest::mouseClick(pic, Qt::LeftButton, {}, c); // the first click of the pair
    EXPECT_TRUE(harbourLine(s).endsWith(QStringLiteral(",\\!Gold.jpg}")));
    QTest::mouseDClick(pic, Qt::LeftButton, {}, c);
    EXPECT_EQ(harbourLine(s), QStringLiteral("\\Harbour.jpg"));
    EXPECT_EQ(s.ShowScript.mid(s.ScriptPos - 1, 4), QStringLiteral("$REF"));
    closeUnsaved(w);
}

TEST(DragGestures, PointerPanelOpensAPicturePointerInANewViewerAndATextPointersColours)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    QStringList started;
    int style = 0;
    w.control().host().startViewer = [&](const QStringList &args, int windowStyle) {
        started = args;
        style = windowStyle;
    };
    modal::ScopedScript script;
    int choosers = 0;
    script->onForm = [&](QWidget *form) {
        choosers += qobject_cast<frmFavor *>(form) != nullptr;
        return 0;
    };

    s.PicMouseX = s.PicLeft + 300;
    s.PicMouseY = s.PicTop + 300;
    tools->mnPtrAddPic_Click();
    PointerPanelFrame &panel = tools->panel();
    ASSERT_FALSE(panel.chtBold->isEnabled());
    panel.txFree->setPlainText(QStringLiteral("\\Harbour.jpg(0.01|0|1|1|1)"));
    QTest::mouseClick(panel.cmdGtf, Qt::LeftButton);
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(QFileInfo(started[0]).fileName(), QStringLiteral("Harbour.jpg"));
    EXPECT_TRUE(QFileInfo::exists(started[0])) << started[0].toStdString();
    EXPECT_EQ(started[1], QStringLiteral("/pic"));
    EXPECT_EQ(style, 2);
    EXPECT_EQ(choosers, 0);
    QTest::mouseClick(panel.cmtCancel, Qt::LeftButton);

    started.clear();
    tools->mnPtrAdd_Click();
    ASSERT_TRUE(panel.chtBold->isEnabled());
    QTest::mouseClick(panel.cmdGtf, Qt::LeftButton);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(choosers, 1);
    QTest::mouseClick(panel.cmtCancel, Qt::LeftButton);
    closeUnsaved(w);
}

TEST(DragGestures, DecorateOnAMenuPageWithoutTitleSetsItsBackgroundPictureAtOnce)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    const QString head = QStringLiteral("$PATH:\\\r\n");
    s.ShowScript = head + QStringLiteral("\\Hills.jpg\r\n");
    s.PageLinePos = int(head.size()) + 1;
    s.ScriptPos = 5;
    s.CurLine.clear();
    s.img.Tag.clear();
    s.MenuList = QStringLiteral("hills|1500|3000|300\r\n");
    modal::ScopedScript script;
    int choosers = 0;
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        ++choosers;
        f->show();
        f->txtFile->setText(QStringLiteral("Marble.jpg"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    w.authoring().lvBagetTools_Click();
    EXPECT_EQ(choosers, 1);
    EXPECT_FALSE(w.authoring().FrameTools->isVisible());
    EXPECT_TRUE(s.ShowScript.startsWith(head + QStringLiteral("\\Hills.jpg {$back=\\Marble.jpg}\r\n")))
        << s.ShowScript.toStdString();
    EXPECT_FALSE(s.Shape1.Visible);
    closeUnsaved(w);
}

TEST(DragGestures, ModifierClickInDesignModeOpensThePointerUnderIt)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    // The next page carries the sample's pointers.
    s.tmr.Tick();
    w.player().PauseShow();
    if (s.RefBlock.isEmpty() && !s.PendingRefBlock.isEmpty())
        w.player().ShowPointersOnce();
    ASSERT_FALSE(s.RefBlock.isEmpty()) << s.CurLine.toStdString();
    auto *tools = w.findChild<ShowTools *>();
    forms::PictureBox *pic = w.picture();
    // Where the page's first pointer lies, as the renderer's pointer selection finds it.
    QPoint on(-1, -1);
    for (int y = 5; y < pic->height() && on.x() < 0; y += 20)
        for (int x = 5; x < pic->width() && on.x() < 0; x += 20) {
            s.PointerHit.clear();
            s.PicMouseX = x * 15;
            s.PicMouseY = y * 15;
            w.renderer().ShowPointers(1);
            if (!s.PointerHit.isEmpty())
                on = QPoint(x, y);
        }
    ASSERT_GE(on.x(), 0);
    s.PointerHit.clear();
    s.PicMouseX = s.PicMouseY = 0;
    w.renderer().RedrawPage();

    // Outside design mode a Shift click there does nothing; in design mode it opens that pointer.
    QTest::mouseClick(pic, Qt::LeftButton, Qt::ShiftModifier, on);
    EXPECT_FALSE(tools->panel().isVisible());
    s.mnuDesign.Checked = true;
    QTest::mouseClick(pic, Qt::LeftButton, Qt::ShiftModifier, on);
    EXPECT_DOUBLE_EQ(s.ZoomX, on.x() * 15);
    EXPECT_TRUE(tools->panel().isVisible());
    EXPECT_FALSE(tools->panel().txFree->toPlainText().isEmpty());
    QTest::mouseClick(tools->panel().cmtCancel, Qt::LeftButton);
    closeUnsaved(w);
}

TEST(DragGestures, BackgroundPictureOnATitlePageGoesIntoItsTitleLine)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    // A rectangle first, for "Use ...".
    const QPoint a = pictureCorner(s) + QPoint(20, 20);
    modal::ScopedScript script;
    drag(w.picture(), a, a + QPoint(40, 30));
    const QString rectangle = w.findChild<DragGestures *>()->GetRectSpec();
    ASSERT_TRUE(rectangle.startsWith(QLatin1Char('(')));

    QString typed;
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        f->show();
        f->txtFile->setText(typed);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    const QString head = QStringLiteral("$PATH:\\\r\n\\Harbour.jpg\r\n");
    const QString title = QStringLiteral("::Second title#Nelgar");
    struct Case {
        QString typed, written;
    } cases[] = {
        {QStringLiteral("Marble.jpg"), QStringLiteral("\\Marble.jpg")},
        {QStringLiteral("C:\\pics\\Sky.jpg"), QStringLiteral("\\Sky.jpg")},
        {QStringLiteral("\\Stone.jpg"), QStringLiteral("\\Stone.jpg")},
        {QStringLiteral("Use last rectangle"), rectangle},
    };
    for (const Case &c : cases) {
        s.ShowScript = head + title + QStringLiteral("\r\n\\Hills.jpg\r\n");
        s.ScriptPos = int(head.size() + title.size()) + 3; // the title is on show
        s.PageLinePos = 0;
        s.CurLine.clear();
        s.img.Tag.clear();
        typed = c.typed;
        w.authoring().button(QStringLiteral("LvBgrPict"))->Click();
        EXPECT_TRUE(s.ShowScript.startsWith(head + title + QStringLiteral(" {$back=") + c.written + QStringLiteral("}\r\n")))
            << c.typed.toStdString() << " -> " << s.ShowScript.toStdString();
        EXPECT_FALSE(s.tmr.Enabled());
    }
    closeUnsaved(w);
}

// The tools panel's field follows the panel however it comes back (the button, the colour pick that shows it
// again), so the next character key only closes it instead of doing its own work.
// The design panel's menu likewise: a key only closes it, wherever it was opened from.
TEST(DragGestures, AKeyClosesTheDesignMenuPanel)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    QFrame *panel = w.authoring().frMenu;
    ASSERT_NE(panel, nullptr);
    const int interval = s.ShowInterval;
    ASSERT_NE(interval, 5000);
    EXPECT_FALSE(s.frMenu.Visible);
    w.authoring().cmdTool_Click();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(s.frMenu.Visible);
    QTest::keyClick(w.picture(), Qt::Key_5);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(s.frMenu.Visible);
    EXPECT_EQ(s.ShowInterval, interval);
    // Closed, the digit sets the delay again.
    QTest::keyClick(w.picture(), Qt::Key_5);
    EXPECT_EQ(s.ShowInterval, 5000);
}

TEST(DragGestures, AKeyClosesTheToolsPanelWhereverItWasShownFrom)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    forms::PictureBox *pic = w.picture();
    QFrame *panel = w.authoring().FrameTools;
    const int interval = s.ShowInterval;
    ASSERT_NE(interval, 5000);

    // A digit outside design mode sets the show's delay; with the panel open it only closes the panel.
    auto keyOnlyCloses = [&](const char *how) {
        SCOPED_TRACE(how);
        s.mnuDesign.Checked = false;
        ASSERT_TRUE(panel->isVisible());
        EXPECT_TRUE(s.FrameTools.Visible);
        const QPoint middle = panel->mapTo(&w, panel->rect().center());
        const QRgb drawn = w.grab().toImage().pixel(middle);
        QTest::keyClick(pic, Qt::Key_5);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(s.FrameTools.Visible);
        EXPECT_EQ(s.ShowInterval, interval);
        EXPECT_NE(w.grab().toImage().pixel(middle), drawn); // the page shows where the panel was
    };

    EXPECT_FALSE(s.FrameTools.Visible);
    w.authoring().lvBagetTools_Click();
    keyOnlyCloses("opened by its button");

    // A click on the picture closes it; the field follows.
    w.authoring().lvBagetTools_Click();
    ASSERT_TRUE(s.FrameTools.Visible);
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(pic->width() / 2, pic->height() / 2));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(s.FrameTools.Visible);

    // "From Screen": the release picks a colour and shows the panel again.
    s.mnuDesign.Checked = true;
    w.authoring().lvBagetTools_Click();
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    ASSERT_TRUE(tools->chkScreen()->isChecked());
    const QPoint from(pic->width() / 2 + 60, pic->height() / 2 + 40);
    drag(pic, from, from - QPoint(120, 80));
    keyOnlyCloses("shown again by the colour pick");

    // With the panel closed the digit sets the delay.
    QTest::keyClick(pic, Qt::Key_5);
    EXPECT_EQ(s.ShowInterval, 5000);
    s.tmr1.setEnabled(false);
    closeUnsaved(w);
}
