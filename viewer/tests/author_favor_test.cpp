// Authoring windows. The favourites chooser: lists drawn, clicks that select, OK, the double click through its
// timer, saving to FavourProp.txt, the picture grid scrolled as a viewport. The pointer panel: fields, previews,
// forms, colours, opening and dragging.
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/SampleAtHarbour.h"
#include "controls/LvButton.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/DesignWiring.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/Renderer.h"
#include "viewer/frmHelp.h"
#include "viewer/frmFont.h"
#include "controls/ucListBox.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include <QFileInfo>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer::authoring;

namespace {

// Path of the favourites file that the chooser reads and its Save button rewrites; the first
// chooser test writes it in full before opening a window, so the lists start from known content.
const QString favFile()
{
    return ProgramFolder::path() + QStringLiteral("/FavourProp.txt");
}

// Converts twips to widget pixels at 15 twips per pixel, truncating: px(500, 90) gives (33, 6),
// and px(20 + 1380 + 100, 1070 + 100) gives (100, 78).
QPoint px(double xTwips, double yTwips)
{
    return QPoint(int(xTwips / 15), int(yTwips / 15));
}

// Reads the colour a widget actually renders at a pixel by grabbing it into an image, so the
// checks see the painted lists; each chooser is shown before it is sampled.
QColor shown(QWidget *w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

} // namespace

// Starts from a file with one background colour and one text colour, so the background list draws
// a single bar; the checks follow a click on it, a save that puts the current colour on top, and
// OK returning the chosen entry.
TEST(FavourChooser, ColourListClickOkAndSave)
{
    // Each list is a name line, value lines and a closing brace, with CRLF endings; the saved file
    // below shows that sections the input lacked are written back empty.
    testsupport::writeFile(favFile(), "BackColor{\r\n255\r\n}\r\nTextColor{\r\n0,15\r\n}\r\n");
    frmFavor f;
    const QString one(QChar(1));
    // The first argument is fields joined by QChar(1); with it the background colour option starts
    // checked, OK starts disabled until a bar is chosen, and the Save button is offered.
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
    // px(500, 300) is y = 20 px, below the single bar drawn around 6 px, so OK must stay disabled.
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
    // With 128 now drawn first, the click at 200 twips (13 px) lands on the second bar, so OK
    // returns 255 and not the newly saved top entry.
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(500, 200));
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    // The result is a one-character marker followed by the chosen value, and the window is hidden
    // once OK is handled.
    EXPECT_EQ(f.FavResult, QString(QChar(1)) + QStringLiteral("255"));
    EXPECT_FALSE(f.isVisible());

    // The text colour list: 0,15 is a light grey bar with white text.
    frmFavor g;
    // A different first field opens the text colour list and disables the background option; the
    // TextColor entry 0,15 from the file is drawn as a light grey bar, and its value comes back
    // whole, comma included, after another marker.
    g.Prepare(QString(QChar(4)), QImage(), QString());
    g.show();
    EXPECT_TRUE(g.optTxtColor->isChecked());
    EXPECT_FALSE(g.optBackColor->isEnabled());
    EXPECT_EQ(shown(g.pic, px(4000, 200)), QColor(192, 192, 192));
    QTest::mouseClick(g.pic, Qt::LeftButton, {}, px(4000, 200));
    QTest::mouseClick(g.cmdOk, Qt::LeftButton);
    EXPECT_EQ(g.FavResult, QString(QChar(3)) + QStringLiteral("0,15"));
}

// Thirty file frames of the form name{four side fractions} are fed through FavInputFrames; with
// the built-in frames they fill the grid used for the scroll, double-click and last-row checks.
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
    // Ten rows with four in view leave six positions to scroll, so the maximum is 6.
    EXPECT_EQ(f.vs->maximum(), 10 - 4);
    // A double click selects on its release and OK follows through the timer.
    QTest::mouseClick(f.pic, Qt::LeftButton, {}, px(20 + 1380 + 100, 1070 + 100));
    QTest::mouseDClick(f.pic, Qt::LeftButton, {}, px(20 + 1380 + 100, 1070 + 100));
    // OK is not pressed here: the double click only starts the 300 ms timer, and the loop polls
    // every 20 ms for up to ten seconds until its timeout fills FavResult.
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
    // Setting the bar to 6 shifts the viewport by six rows, so screen row 3 shows grid row 9;
    // column 3 there is index 9*4+3 = 39, the last built-in frame, and OK returns its number
    // without a file name.
    g.vs->setValue(6);
    QTest::mouseClick(g.pic, Qt::LeftButton, {}, px(20 + 3 * 1380 + 100, 3 * 1050 + 100));
    QTest::mouseClick(g.cmdOk, Qt::LeftButton);
    EXPECT_EQ(g.FavResult, QString(QChar(4)) + QStringLiteral("9"));
}

TEST(FavourChooser, PicturePartsTypedNamesAndTheModalSeam)
{
    // The page is blue on its left half and green on its right, so the sampled colour shows which
    // part the chooser cut out.
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            page.setPixel(x, y, qRgb(0, 255, 0));
    frmFavor f;
    // The list holds a part written as four fractions in parentheses and a file that does not
    // exist; passing a show folder makes the typed-name box and the folder button appear.
    f.Prepare(QString(QChar(3)) + QStringLiteral("(0.5|0|0.5|1)\r\nnot-there.jpg\r\n"), page, QStringLiteral("/show"));
    f.show();
    EXPECT_TRUE(f.txtFile->isVisible());
    EXPECT_TRUE(f.cmdDir->isVisible());
    // The picture part is the green right half of the page.
    EXPECT_EQ(shown(f.pic, px(700, 500)), QColor(0, 255, 0));
    EXPECT_EQ(shown(f.pic, px(1400 + 700, 20)), QColor(Qt::black)); // a missing picture draws no picture
    // A typed name is enough to enable OK; the leading blank is dropped from the result while the
    // backslash is kept.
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

TEST(PointerPanelWindow, FieldsPreviewsAndForms)
{
    // The panel lives in a plain host widget and is told the picture area is 12000 by 9000 twips,
    // which it uses to place itself left or right of the click.
    QWidget host;
    host.resize(800, 600);
    PointerPanelFrame f(&host);
    f.setPictureArea(12000, 9000);
    host.show();
    int previews = 0;
    // Counts preview signals, so the checks can tell which actions emit one.
    QObject::connect(&f, &PointerPanelFrame::preview, [&] { ++previews; });

    viewer::ViewerState s;
    // The picture is 400 px, 6000 twips, wide but shown 3000 twips wide, so positions scale by 2:
    // the mouse at (1500, 750) becomes tLeft 3000 and tTop 1500.
    s.CurLine = QStringLiteral("/show/Hills.jpg");
    s.ShowFolder = QStringLiteral("/show");
    s.ImgPicture = QImage(400, 300, QImage::Format_RGB32);
    s.PicLeft = 0;
    s.PicTop = 0;
    s.PicWidth = 3000;
    s.PicHeight = 2250;
    s.PicMouseX = 1500; // left half: the panel goes to the right
    s.PicMouseY = 750;
    s.PicBoxHeight = 9000;
    f.tSize->setText(QStringLiteral("12.5"));
    PrepareTextPointer(s, f, QStringLiteral("Sans"));
    EXPECT_EQ(previews, 0); // filling the fields previews nothing
    EXPECT_TRUE(f.isVisible());
    // Right placement keeps a 500-twip margin from the area's right edge: x = (12000 - width*15 -
    // 500) / 15 in pixels.
    EXPECT_EQ(f.x(), int((12000 - f.width() * 15 - 500) / 15));
    EXPECT_EQ(f.tLeft->text(), QStringLiteral("3000"));
    EXPECT_EQ(f.tTop->text(), QStringLiteral("1500"));
    // The 12.5 typed beforehand is replaced by the size PrepareTextPointer sets.
    EXPECT_EQ(f.tSize->text(), QStringLiteral("20"));
    EXPECT_EQ(f.tCol->text(), QStringLiteral("12"));
    EXPECT_EQ(f.txFree->toPlainText(), QStringLiteral("text"));

    // Enter in a box and a click on a check box preview the line; the fields build it.
    f.tSize->setFocus();
    f.tSize->setText(QStringLiteral("14"));
    QTest::keyClick(f.tSize, Qt::Key_Return);
    EXPECT_EQ(previews, 1);
    QTest::mouseClick(f.chtBold, Qt::LeftButton);
    EXPECT_EQ(previews, 2);
    f.txFree->setFocus();
    f.txFree->moveCursor(QTextCursor::End);
    QTest::keyClick(f.txFree, Qt::Key_Return);
    QTest::keyClicks(f.txFree, QStringLiteral("two"));
    EXPECT_EQ(previews, 3);
    // MakePointerLineText builds the line from the fields alone: size 14, bold now T, colour 12
    // and a place echoing the position; MakePointerText puts a CRLF after every line of free text.
    EXPECT_EQ(MakePointerLineText(f.fields(), QStringLiteral("Sans")),
              QStringLiteral("$point (3000,1500) ($size=14) ($frame=No) ($bold=T) ($name=def) ($italic=F) "
                             "($color=12) ($place=N3000,1500)"));
    EXPECT_EQ(MakePointerText(f.fields()), QStringLiteral("text\r\ntwo\r\n"));

    // A cancelled colour dialog leaves the colour; a chosen one goes into the box.
    modal::ScopedScript script;
    // A default QColor is an invalid answer and stands for a cancelled dialog; red comes back as
    // 255 because the stored number keeps red in its low byte.
    script->colourAnswers.push_back(QColor());
    QTest::mouseClick(f.cmCol, Qt::LeftButton);
    EXPECT_EQ(f.tCol->text(), QStringLiteral("12"));
    script->colourAnswers.push_back(QColor(255, 0, 0));
    QTest::mouseClick(f.cmdbCol, Qt::LeftButton);
    EXPECT_EQ(f.tbCol->text(), QStringLiteral("255"));

    // The picture form: the page's picture relative to the show folder.
    PreparePicturePointer(s, f, QStringLiteral("Sans"));
    EXPECT_EQ(f.lblSize->text(), QStringLiteral("Width"));
    EXPECT_EQ(f.lbcolor->text(), QStringLiteral("Line Color:"));
    EXPECT_FALSE(f.chtBold->isEnabled());
    EXPECT_TRUE(f.cmbMove->isHidden());
    EXPECT_TRUE(f.cmdFile->isHidden());
    EXPECT_FALSE(f.cmdOp1->isHidden());
    EXPECT_EQ(f.tSize->text(), QStringLiteral("100"));
    EXPECT_EQ(f.txFree->toPlainText(), QStringLiteral("\\Hills.jpg"));
    EXPECT_TRUE(MakePointerLineText(f.fields(), QString()).startsWith(QStringLiteral("$point (3000,1500,100) ($size=20)")));
}

TEST(PointerPanelWindow, SelectedPointerLoadedAndPanelDragged)
{
    QWidget host;
    host.resize(800, 600);
    PointerPanelFrame f(&host);
    f.setPictureArea(12000, 9000);
    host.show();
    viewer::ViewerState s;
    s.PicMouseX = 9000; // right half: the panel goes to the left
    // PointerHit is empty, so there is nothing under the click and false is returned.
    EXPECT_FALSE(LoadSelectedPointer(s, f, QStringLiteral("Sans"))); // nothing under the click
    // PointerHit carries the pointer line and its text joined by QChar(1); loading fills the
    // fields from the ($key=value) parts, accepts bold as a lower-case t, and cuts PointerHit back
    // to the line alone.
    s.PointerHit = QStringLiteral("$point (10,20) ($size=30) ($bold=t) ($move=Left) ($place=Y5,6)") + QChar(1) +
                   QStringLiteral("Label");
    ASSERT_TRUE(LoadSelectedPointer(s, f, QStringLiteral("Sans")));
    // PicMouseX 9000 lies in the right half of the 12000-twip area, so the panel goes left at 100
    // twips, which is 6 px after integer division.
    EXPECT_EQ(f.x(), 100 / 15);
    EXPECT_EQ(f.tSize->text(), QStringLiteral("30"));
    EXPECT_TRUE(f.chtBold->isChecked());
    EXPECT_TRUE(f.chkPntr->isChecked());
    EXPECT_EQ(f.cmbMove->currentText(), QStringLiteral("Left"));
    EXPECT_EQ(f.tpLeft->text(), QStringLiteral("5"));
    EXPECT_EQ(f.txFree->toPlainText(), QStringLiteral("Label"));
    EXPECT_EQ(s.PointerHit, QStringLiteral("$point (10,20) ($size=30) ($bold=t) ($move=Left) ($place=Y5,6)"));

    // A drag of 200 twips to the left does nothing; 260 sends the panel to the left edge.
    f.move(3000 / 15, 100);
    const QPoint start(40, 5);
    QTest::mousePress(&f, Qt::LeftButton, {}, start);
    QMouseEvent shortMove(QEvent::MouseMove, QPointF(start) - QPointF(200 / 15.0, 0), f.mapToGlobal(QPointF(start)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &shortMove);
    EXPECT_EQ(f.x(), 200);
    QMouseEvent longMove(QEvent::MouseMove, QPointF(start) - QPointF(270 / 15.0, 0), f.mapToGlobal(QPointF(start)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &longMove);
    EXPECT_EQ(f.x(), 300 / 15);
    QTest::mouseRelease(&f, Qt::LeftButton, {}, start);
}

TEST(ShowToolsWindow, PointerAddedAndShowCopiedFromTheWindow)
{
    // The window opens on the sample show, and HoldSampleAtHarbour returns the state while the
    // Harbour page is held; later checks rely on that page line being in ShowScript.
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour"))) << s.CurLine.toStdString();
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);

    // The pointer is added at the centre of the shown picture, in the same twip coordinates as
    // PicLeft and PicWidth.
    s.PicMouseX = s.PicLeft + s.PicWidth / 2;
    s.PicMouseY = s.PicTop + s.PicHeight / 2;
    tools->mnPtrAdd_Click();
    PointerPanelFrame &panel = tools->panel();
    EXPECT_TRUE(panel.isVisible());
    panel.txFree->setPlainText(QStringLiteral("Boats"));
    // The preview is drawn over the page.
    w.renderer().RedrawPage();
    // The screen image is copied after a plain redraw so that the preview drawn by MakePointerLine
    // can be told apart; PointerHit is printed if the two match.
    const QImage bare = w.picture()->ScreenImage().copy();
    MakePointerLine(s, w.renderer(), *w.picture(), panel, true);
    EXPECT_NE(w.picture()->ScreenImage(), bare) << s.PointerHit.toStdString();
    QTest::mouseClick(panel.chtBold, Qt::LeftButton);
    EXPECT_TRUE(s.PointerHit.contains(QStringLiteral("($bold=T)")));
    // Saving hides the panel, marks the script changed, puts a $REF {Draw1} line before the page
    // line, and stores the pointer block, ending with its text, in NotesTail.
    QTest::mouseClick(panel.cmfSave, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("$REF {Draw1}\r\n\\Harbour.jpg")));
    EXPECT_TRUE(s.NotesTail.contains(QStringLiteral("/\\: Draw1{\r\n$point (")));
    EXPECT_TRUE(s.NotesTail.contains(QStringLiteral("Boats\r\n}\r\n")));

    // The show copied as a CD image from the window.
    const QString cd = testsupport::freshFolder(QStringLiteral("cd"));
    modal::ScopedScript script;
    script->fileAnswers.push_back(cd + QStringLiteral("/Sample CD.q7m"));
    tools->mnuMoveShow_Click();
    EXPECT_TRUE(QFileInfo::exists(cd + QStringLiteral("/Sample CD/Harbour.jpg")));
    EXPECT_TRUE(QFileInfo::exists(cd + QStringLiteral("/Start.bat")));
    EXPECT_TRUE(testsupport::readFile(cd + QStringLiteral("/Sample CD.q7m")).contains("$PATH:\\Sample CD\r\n"));
    EXPECT_TRUE(w.isVisible()); // a copy, not a move
    w.close();
}

TEST(ShowToolsWindow, PicturePointerKeysAndClicksOnThePage)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    // The click point lies 300 twips inside the picture's top-left corner.
    s.PicMouseX = s.PicLeft + 300;
    s.PicMouseY = s.PicTop + 300;
    tools->mnPtrAddPic_Click();
    PointerPanelFrame &panel = tools->panel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.txFree->toPlainText(), QStringLiteral("\\Harbour.jpg"));
    // Keys on the picture drive the open picture pointer: Right adds a part suffix with a 0.01
    // shift, and Alt+Left lowers the size from 100 to 99, which also reaches the previewed line in
    // PointerHit.
    QTest::keyClick(w.picture(), Qt::Key_Right);
    EXPECT_EQ(panel.txFree->toPlainText(), QStringLiteral("\\Harbour.jpg(0.01|0|1|1|1)"));
    QTest::keyClick(w.picture(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel.tSize->text(), QStringLiteral("99"));
    EXPECT_TRUE(s.PointerHit.contains(QStringLiteral(",99) ($size=20)")));
    const QString before = panel.tLeft->text();
    // A click on the page while the panel is open moves the pointer, so its left coordinate
    // changes.
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, QPoint(int((s.PicLeft + s.PicWidth / 2) / 15), int((s.PicTop + s.PicHeight / 2) / 15)));
    EXPECT_NE(panel.tLeft->text(), before);
    // Cancel closes the panel without storing anything, so NotesTail gets no part-suffixed Harbour
    // picture.
    QTest::mouseClick(panel.cmtCancel, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(s.NotesTail.isEmpty() || !s.NotesTail.contains(QStringLiteral("Harbour.jpg(")));
    w.close();
}

TEST(ShowToolsWindow, LetterKeysStartAPointerAndEscDropsIt)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    PointerPanelFrame &panel = tools->panel();
    const QString script = s.ShowScript;

    // Outside design mode a letter starts nothing.
    QTest::keyClick(w.picture(), Qt::Key_A);
    EXPECT_FALSE(panel.isVisible());

    s.mnuDesign.Checked = true;
    const struct {
        Qt::Key key;
        QString text; // the pointer text the panel opens with
    } cases[] = {
        {Qt::Key_A, QStringLiteral("text")},
        {Qt::Key_P, QStringLiteral("\\Harbour.jpg")},
    };
    // Each key opens the panel with freeText visible: A opens the text form with default text, and
    // P opens the picture form with the page picture; Esc closes both, and ShowScript must end
    // unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QTest::keyClick(w.picture(), c.key);
        ASSERT_TRUE(panel.isVisible());
        EXPECT_TRUE(s.freeText.Visible);
        EXPECT_EQ(panel.txFree->toPlainText(), c.text);
        // A key outside the picture pointer's moves (here Esc) goes on to the page.
        QTest::keyClick(w.picture(), Qt::Key_Escape);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(s.freeText.Visible);
    }
    EXPECT_EQ(s.ShowScript, script);
    w.close();
}

TEST(ShowToolsWindow, PictureFilesNeverOverwrite)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    const QString dir = testsupport::freshFolder(QStringLiteral("save"));
    modal::ScopedScript script;
    // With QuickSaveFlag set, SavePictureAs records the name in LastImageName rather than opening
    // the picture for painting.
    s.QuickSaveFlag = true; // records the name instead of opening the picture for painting
    script->fileAnswers.push_back(dir + QStringLiteral("/pic"));
    // A name without an extension gains .bmp; a second request for the same name gets an
    // underscore, pic_.bmp, so the first file survives.
    EXPECT_EQ(tools->SavePictureAs(0), dir + QStringLiteral("/pic.bmp"));
    EXPECT_EQ(s.LastImageName, dir + QStringLiteral("/pic.bmp"));
    script->fileAnswers.push_back(dir + QStringLiteral("/pic"));
    EXPECT_EQ(tools->SavePictureAs(1), dir + QStringLiteral("/pic_.bmp"));
    // Option 0 saves the page image and option 1 the whole picture, which is at least as wide as
    // the box image and wider than the page file.
    QImageReader page(dir + QStringLiteral("/pic.bmp")), whole(dir + QStringLiteral("/pic_.bmp"));
    EXPECT_EQ(page.format(), QByteArray("bmp"));
    EXPECT_GE(whole.size().width(), w.picture()->Image().size().width());
    EXPECT_LT(page.size().width(), whole.size().width());
    script->fileAnswers.push_back(dir + QStringLiteral("/web"));
    // The web copy is a JPEG 4 px smaller in each dimension than the page bitmap.
    tools->SaveImageForWeb();
    QImageReader web(dir + QStringLiteral("/web.jpg"));
    EXPECT_EQ(web.format(), QByteArray("jpeg"));
    EXPECT_EQ(web.size(), page.size() - QSize(4, 4));
    w.close();
}

TEST(ShowToolsWindow, FrameSidesMeasuredAndSaved)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    tools->mnuSides_Click();
    BagetSidesPanel &sides = tools->sides();
    ASSERT_TRUE(sides.isVisible());
    // lvSide stays disabled until every side has a measurement.
    EXPECT_FALSE(sides.lvSide->isEnabled());
    // tl is two pixels inside the picture's top-left corner, converted from twips.
    const QPoint tl(int(s.PicLeft / 15) + 2, int(s.PicTop / 15) + 2);
    // Each drag checks a side's radio button first, because the press, move and release on the
    // page measure whichever side is selected.
    auto drag = [&](QRadioButton *side, QPoint from, QPoint to) {
        side->setChecked(true);
        QTest::mousePress(w.picture(), Qt::LeftButton, {}, from);
        QTest::mouseMove(w.picture(), to);
        QTest::mouseRelease(w.picture(), Qt::LeftButton, {}, to);
    };
    drag(sides.optLeft, tl, tl + QPoint(40, 40));
    EXPECT_NE(sides.tagOf(BagetSide::Left), QStringLiteral("0"));
    // This drag spans 1 px, 15 twips, across, below the 101-twip minimum, so the right side stays
    // 0 and the button stays disabled.
    drag(sides.optRight, tl + QPoint(3, 0), tl + QPoint(4, 40)); // narrower than 101 twips: not counted
    EXPECT_EQ(sides.tagOf(BagetSide::Right), QStringLiteral("0"));
    EXPECT_FALSE(sides.lvSide->isEnabled());
    // A 60 px (900 twip) drag counts for the right side; top and bottom follow, after which saving
    // is possible.
    drag(sides.optRight, tl + QPoint(200, 0), tl + QPoint(260, 40));
    drag(sides.optUp, tl, tl + QPoint(40, 30));
    drag(sides.optBottom, tl + QPoint(0, 100), tl + QPoint(40, 140));
    ASSERT_TRUE(sides.lvSide->isEnabled());
    // Clicking lvSide closes the panel and writes Baget.ini as the page picture name followed by
    // the side tags in braces, the left one first.
    QTest::mouseClick(sides.lvSide, Qt::LeftButton);
    EXPECT_FALSE(sides.isVisible());
    const QByteArray ini = testsupport::readFile(ProgramFolder::path() + QStringLiteral("/ShowPold/Baget.ini"));
    EXPECT_TRUE(ini.startsWith("\\Harbour.jpg{" + sides.tagOf(BagetSide::Left).toUtf8() + ",")) << ini.toStdString();
    EXPECT_TRUE(ini.endsWith("}\r\n"));
    w.close();
}

TEST(ShowToolsWindow, DecoratePanelFavouritesAndFrameButtons)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    modal::ScopedScript script;
    QString offered;
    // The callback acts as the user: it records the frame list offered, clicks the first cell at
    // (6, 6) px, presses OK and returns 1 as the form's result.
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        offered = f->lists().baget;
        QTest::mouseClick(f->pic, Qt::LeftButton, {}, px(100, 100)); // the first frame
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    // The first line of the offered list becomes BagetSpec with the \! mark, and the page line
    // gains it as its last brace item along with an {R item.
    tools->ApplyFavourite(2);
    ASSERT_FALSE(offered.isEmpty());
    const QString first = offered.section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(s.BagetSpec, QStringLiteral("\\!") + first);
    const int at = int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg")));
    const QString line = s.ShowScript.mid(at, s.ShowScript.indexOf(QStringLiteral("\r\n"), at) - at);
    EXPECT_TRUE(line.contains(QStringLiteral(",\\!") + first + QLatin1Char('}'))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("{R"))) << line.toStdString();
    // Repeating the same choice leaves the line as it was; the plus button then appends the factor
    // 1.05 to the frame.
    tools->ApplyFavourite(2); // the same frame again changes nothing more
    w.authoring().button(QStringLiteral("LvBgtPlus"))->Click();
    const QString grown = s.ShowScript.mid(at, s.ShowScript.indexOf(QStringLiteral("\r\n"), at) - at);
    EXPECT_TRUE(grown.contains(QStringLiteral(",\\!") + first + QStringLiteral(",1.05}"))) << grown.toStdString();
    EXPECT_TRUE(s.ScriptChanged);
    w.close();
}

TEST(ShowToolsWindow, AlignButtonsTextColourBackPictureAndDesignKeys)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));
    viewer::ShowAuthoring &a = w.authoring();
    // line() re-reads the Harbour page line from ShowScript on each call, since every button
    // rewrites the script.
    const auto line = [&] {
        const int at = int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg")));
        return s.ShowScript.mid(at, s.ShowScript.indexOf(QStringLiteral("\r\n"), at) - at);
    };
    modal::ScopedScript script;
    QStringList forms;
    // Records the class of each form shown and returns 0 without acting on it.
    script->onForm = [&](QWidget *form) {
        forms << QString::fromLatin1(form->metaObject()->className());
        return 0;
    };

    // Alt+R switches design mode and the menu shows it.
    ASSERT_FALSE(s.mnuDesign.Checked);
    // Alt+R turns design mode on in the state and in the menu and enables edt0; the show is then
    // paused so the Harbour line stays current.
    QTest::keyClick(w.picture(), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(s.mnuDesign.Checked);
    EXPECT_TRUE(a.mnuDesign->isChecked());
    EXPECT_TRUE(a.edt0->isEnabled());
    w.player().PauseShow();
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));

    struct AlignCase {
        const char *button;
        const char *from;
        const char *to;
    };
    // Each button rewrites the frame's leading mark: LvBgtPic gives \!, LvBgtWin a plain backslash
    // and LvBgtBgt \|; a numbered built-in frame keeps \! under LvBgtWin.
    const AlignCase cases[] = {
        {"LvBgtPic", "\\|Gold.jpg", "\\!Gold.jpg"},
        {"LvBgtWin", "\\!Gold.jpg", "\\Gold.jpg"},
        {"LvBgtBgt", "\\Gold.jpg", "\\|Gold.jpg"},
        {"LvBgtWin", "\\!3", "\\!3"}, // a built-in frame keeps its mark
    };
    for (const AlignCase &c : cases) {
        LvButton *b = a.button(QString::fromLatin1(c.button));
        ASSERT_TRUE(b->Enabled()) << c.button;
        s.BagetSpec = QString::fromLatin1(c.from);
        b->Click();
        EXPECT_EQ(s.BagetSpec, QString::fromLatin1(c.to)) << c.button;
        EXPECT_TRUE(line().contains(QLatin1Char(',') + QString::fromLatin1(c.to) + QLatin1Char('}')))
            << c.button << " " << line().toStdString();
    }
    // With BagetSpec cleared the align button finds no frame, and the line stays the same.
    s.BagetSpec.clear();
    const QString unframed = line();
    a.button(QStringLiteral("LvBgtPic"))->Click(); // no frame: nothing to align
    EXPECT_EQ(line(), unframed);

    // Text colour: a cancelled dialog changes nothing, a colour goes into "$Color=".
    script->colourAnswers.push_back(QColor());
    a.button(QStringLiteral("LvTxtColor"))->Click();
    EXPECT_EQ(line(), unframed);
    script->colourAnswers.push_back(QColor(0, 0, 255));
    ASSERT_TRUE(a.button(QStringLiteral("LvTxtColor"))->Enabled());
    a.button(QStringLiteral("LvTxtColor"))->Click();
    EXPECT_EQ(s.TextColorNo, 0xFF0000);
    EXPECT_TRUE(line().contains(QStringLiteral("{$Color=16711680}"))) << line().toStdString();

    // Background picture: the chooser shows only the pictures; a typed name becomes the page's "$back=".
    bool onlyPictures = false;
    // Checks that only the picture list is enabled, types a name without a backslash and confirms;
    // the button stores it with a leading backslash as BackSpec and as the line's $back item.
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        onlyPictures = f->optBackPic->isChecked() && !f->optBaget->isEnabled();
        f->show();
        f->txtFile->setText(QStringLiteral("Marble.jpg"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    ASSERT_TRUE(a.button(QStringLiteral("LvBgrPict"))->Enabled());
    a.button(QStringLiteral("LvBgrPict"))->Click();
    EXPECT_TRUE(onlyPictures);
    EXPECT_EQ(s.BackSpec, QStringLiteral("\\Marble.jpg"));
    EXPECT_TRUE(line().contains(QStringLiteral("{$back=\\Marble.jpg}"))) << line().toStdString();
    // Form recording is restored so the key presses below can be checked by class name.
    script->onForm = [&](QWidget *form) {
        forms << QString::fromLatin1(form->metaObject()->className());
        return 0;
    };

    // Ctrl+E edits the comment, Ctrl+A offers the additions: each opens its window.
    QTest::keyClick(w.picture(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(w.picture(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(forms, (QStringList{QStringLiteral("viewer::frmEdit"), QStringLiteral("viewer::frmFont")}));
    w.close();
}

// BackPicturePath takes a result led by QChar(2): a bare name gains a leading backslash, while
// backslashed, drive-letter and parenthesised part values pass through; the one-letter result a
// and an empty result give an empty path.
TEST(DesignPicturePath, ChooserResults)
{
    const QString C2(QChar(2));
    struct Case {
        QString result, path;
    } cases[] = {
        {C2 + QStringLiteral("Marble.jpg"), QStringLiteral("\\Marble.jpg")},
        {C2 + QStringLiteral("\\Stone.jpg"), QStringLiteral("\\Stone.jpg")},
        {C2 + QStringLiteral("C:\\Pics\\Sky.jpg"), QStringLiteral("C:\\Pics\\Sky.jpg")},
        {C2 + QStringLiteral("(0.1|0.2|0.5|0.5)"), QStringLiteral("(0.1|0.2|0.5|0.5)")},
        {C2 + QStringLiteral("a"), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BackPicturePath(c.result), c.path) << c.result.toStdString();
}

TEST(ShowToolsWindow, SaveMenuItemsAndQuickSave)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("quicksave"));
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));
    modal::ScopedScript script;
    int item = 0;
    // Menu items are picked through frmFont: the callback sets the list position to item and
    // double-clicks it, as the user would.
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<viewer::frmFont *>(form);
        if (!f)
            return 0;
        f->list()->SetStrPos(item);
        f->ucList_DblClick();
        return 1;
    };
    // save sets the item and then runs msav_Click, which shows that list.
    const auto save = [&](int n) {
        item = n;
        w.authoring().msav_Click();
    };

    // Item 8: the script with its notes tail onto the clipboard, with the message.
    s.NotesTail = QStringLiteral("note one");
    // Item 8 puts ShowScript, a blank line, $Notes and the notes tail on the clipboard, then shows
    // the message checked below.
    save(8);
    EXPECT_EQ(QApplication::clipboard()->text(), s.ShowScript + QStringLiteral("\r\n$Notes\r\nnote one"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Picture Show script is placed into ClipBoard."));

    // Item 1: the page image as a bitmap under the name given.
    script->fileAnswers.push_back(dir + QStringLiteral("/page.bmp"));
    // Item 1 writes the page as a readable bitmap under the queued name.
    save(1);
    QImageReader first(dir + QStringLiteral("/page.bmp"));
    EXPECT_EQ(first.format(), QByteArray("bmp"));
    EXPECT_FALSE(first.read().isNull());

    // Ctrl+Q: with no name yet the dialog names the first image; then numbered names follow it.
    s.LastImageName.clear();
    script->fileAnswers.push_back(dir + QStringLiteral("/shot.bmp"));
    QTest::keyClick(w.picture(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/shot.bmp")));
    EXPECT_EQ(QFileInfo(s.LastImageName).fileName(), QStringLiteral("shot.bmp"));
    // shot_1.BMP is created beforehand with known content; item 9 saves to the queued shot_2.BMP,
    // clears QuickSaveFlag and leaves shot_1.BMP's content untouched.
    testsupport::writeFile(dir + QStringLiteral("/shot_1.BMP"), "taken");
    script->fileAnswers.push_back(dir + QStringLiteral("/shot_2.BMP"));
    save(9);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/shot_2.BMP")));
    EXPECT_FALSE(s.QuickSaveFlag);
    EXPECT_EQ(QFileInfo(s.LastImageName).fileName(), QStringLiteral("shot_2.BMP"));
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/shot_1.BMP")), QByteArray("taken"));
    w.close();
}

TEST(DesignPicturePath, ScriptForClipboardNotes)
{
    // A four-character notes tail is left off, while a five-character one is appended after a
    // blank line and $Notes, with a CRLF added first when the script lacks one: a plus 12345 gives
    // a, CRLF, CRLF, $Notes, CRLF, 12345.
    EXPECT_EQ(ScriptForClipboard(QStringLiteral("a\r\n"), QStringLiteral("1234")), QStringLiteral("a\r\n"));
    EXPECT_EQ(ScriptForClipboard(QStringLiteral("a"), QStringLiteral("12345")), QStringLiteral("a\r\n\r\n$Notes\r\n12345"));
    EXPECT_EQ(ScriptForClipboard(QStringLiteral("a\r\n"), QStringLiteral("12345")), QStringLiteral("a\r\n\r\n$Notes\r\n12345"));
}

TEST(ShowToolsWindow, CutPictureTakesThePreparedRegion)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));
    // DesignWiring holds the cut: PrepareCut rejects an empty rectangle and one outside the box,
    // and a region it accepts enables mnsCut and mnuCut.
    auto *wiring = w.findChild<DesignWiring *>();
    ASSERT_NE(wiring, nullptr);
    ASSERT_NE(wiring->mnsCut, nullptr);
    const QSize page = s.ImgPicture.size();

    // Nothing prepared: Ctrl+X and the menu item do nothing.
    EXPECT_FALSE(s.mnuCut.Enabled);
    EXPECT_FALSE(wiring->mnsCut->isEnabled());
    QTest::keyClick(w.picture(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(s.ImgPicture.size(), page);
    EXPECT_FALSE(wiring->PrepareCut(QRect(10, 10, 0, 0)));
    EXPECT_FALSE(wiring->PrepareCut(QRect(5000, 5000, 40, 40))); // outside the box
    EXPECT_FALSE(s.mnuCut.Enabled);

    const QImage box = w.picture()->Image();
    // A 100 by 80 region at (120, 90) is prepared, and Ctrl+X makes it the picture: pixel (0,0)
    // equals box pixel (120,90) and (99,79) equals (219,169); the frame is removed and the cut is
    // disabled again.
    ASSERT_TRUE(wiring->PrepareCut(QRect(120, 90, 100, 80)));
    EXPECT_TRUE(wiring->mnsCut->isEnabled());
    s.BagetSpec = QStringLiteral("\\!3");
    QTest::keyClick(w.picture(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(s.ImgPicture.size(), QSize(100, 80));
    EXPECT_EQ(s.ImgPicture.pixel(0, 0), box.pixel(120, 90));
    EXPECT_EQ(s.ImgPicture.pixel(99, 79), box.pixel(219, 169));
    EXPECT_TRUE(s.BagetSpec.isEmpty());
    EXPECT_FALSE(s.mnuCut.Enabled);
    EXPECT_FALSE(wiring->mnsCut->isEnabled());
    // Used once: a second Ctrl+X changes nothing.
    const QImage cut = s.ImgPicture;
    QTest::keyClick(w.picture(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(s.ImgPicture, cut);
    w.close();
}

TEST(ShowToolsWindow, TextColourOnATitlePageGoesIntoItsTitleLine)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    viewer::ViewerState &s = w.state();
    w.player().PauseShow();
    s.mnuDesign.Checked = true;
    // The script becomes a $PATH line, the Harbour page, a title line and the Hills page;
    // ScriptPos just past the title puts the title on show, and CurLine is cleared so there is no
    // picture line.
    const QString head = QStringLiteral("$PATH:\\\r\n\\Harbour.jpg\r\n");
    const QString title = QStringLiteral("::Second title#Nelgar\r\n");
    s.ShowScript = head + title + QStringLiteral("\\Hills.jpg\r\n");
    s.ScriptPos = int(head.size() + title.size()) + 1; // the title is on show
    s.PageLinePos = 0;
    s.CurLine.clear();
    modal::ScopedScript script;
    script->colourAnswers.push_back(QColor(255, 0, 0));
    // Red comes back as 255 and is appended to the title line as {$Color=255} after a blank,
    // leaving the other lines unchanged.
    w.findChild<DesignWiring *>()->LvTxtColor_Click();
    EXPECT_EQ(s.ShowScript, head + QStringLiteral("::Second title#Nelgar {$Color=255}\r\n\\Hills.jpg\r\n"));
    w.close();
}

TEST(ShowToolsWindow, FromScreenPickAndPaletteClicksInTheWindow)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(tools->chkScreen(), nullptr);
    EXPECT_EQ(tools->chkScreen()->text(), QStringLiteral("From Screen"));
    // lvBagetTools_Click opens FrameTools; the palette pic5 stays hidden until From Screen is
    // checked, and its tag starts at 0.
    w.authoring().lvBagetTools_Click();
    ASSERT_TRUE(w.authoring().FrameTools->isVisible());
    EXPECT_FALSE(tools->pic5()->isVisible());

    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    ASSERT_TRUE(tools->chkScreen()->isChecked());
    ASSERT_TRUE(tools->pic5()->isVisible());
    EXPECT_EQ(tools->pic5Tag(), QStringLiteral("0"));
    // Before a colour is picked the palette ignores clicks.
    const QString before = s.ShowScript;
    // A click at (60, 66) px on the palette before any colour is picked leaves ShowScript
    // unchanged.
    QTest::mouseClick(tools->pic5(), Qt::LeftButton, {}, px(900, 1000));
    EXPECT_EQ(s.ShowScript, before);

    // A click on the page takes the colour under it as the page background; the panel stays open.
    const QPoint at(w.picture()->width() / 2, w.picture()->height() / 2);
    const QRgb under = w.picture()->Image().pixel(at);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, at);
    const qint32 colour = qRed(under) | (qGreen(under) << 8) | (qBlue(under) << 16);
    EXPECT_EQ(s.BackSpec, QString::number(colour));
    EXPECT_TRUE(w.authoring().FrameTools->isVisible());
    EXPECT_EQ(tools->pic5Tag(), QString::number(colour));
    const int at2 = int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg")));
    const auto line = [&] { return s.ShowScript.mid(at2, s.ShowScript.indexOf(QStringLiteral("\r\n"), at2) - at2); };
    EXPECT_TRUE(line().contains(QStringLiteral("$back=") + QString::number(colour))) << line().toStdString();

    // The second cell of the lower row: "R2" (index 6), a gradient of that colour.
    QTest::mouseClick(tools->pic5(), Qt::LeftButton, {}, px(900, 1000));
    EXPECT_EQ(w.authoring().cmbRGB->currentIndex(), 6);
    EXPECT_TRUE(s.BackSpec.startsWith(QStringLiteral("(F"))) << s.BackSpec.toStdString();
    EXPECT_TRUE(line().contains(QStringLiteral("$back=(F"))) << line().toStdString();

    // Unchecked: the palette goes; a click on the page closes the panel again.
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    EXPECT_FALSE(tools->pic5()->isVisible());
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(w.authoring().FrameTools->isVisible());

    // Without a page line on show the box unchecks itself at once.
    s.CurLine = QStringLiteral("$REF 1");
    s.img.Tag.clear();
    w.authoring().lvBagetTools_Click();
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    EXPECT_FALSE(tools->chkScreen()->isChecked());
    EXPECT_FALSE(tools->pic5()->isVisible());
    w.close();
}

TEST(ShowToolsWindow, PointersOneByOneAndThePanelsFileButtons)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour"))) << s.CurLine.toStdString();
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    modal::ScopedScript script;

    // No pointers on the page: the message; outside design mode nothing at all.
    tools->mnPobo_Click();
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    s.mnuDesign.Checked = true;
    tools->mnPobo_Click();
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Pointers aren't exist."));

    PointerPanelFrame &panel = tools->panel();
    // ControlHost hooks replace the font and file dialogs: chooseFont records the current font and
    // answers Serif, and getFileName answers Boats.jpg inside ShowFolder.
    viewer::ControlHost &h = w.control().host();
    QString offeredFont;
    h.chooseFont = [&](const QString &current, const QString &) {
        offeredFont = current;
        return QStringLiteral("Serif");
    };
    h.getFileName = [&](const QString &) { return s.ShowFolder + QStringLiteral("Boats.jpg"); };
    // Two text pointers are added at the picture centre; cmdFile puts the hooked font into
    // fontName and the previewed line, and cmfSave stores each pointer, so after a redraw RefBlock
    // has at least two entries.
    for (const char *text : {"Boats", "Gulls"}) {
        s.PicMouseX = s.PicLeft + s.PicWidth / 2;
        s.PicMouseY = s.PicTop + s.PicHeight / 2;
        tools->mnPtrAdd_Click();
        ASSERT_TRUE(panel.isVisible());
        panel.txFree->setPlainText(QString::fromLatin1(text));
        QTest::mouseClick(panel.cmdFile, Qt::LeftButton);
        EXPECT_EQ(panel.fontName, QStringLiteral("Serif"));
        EXPECT_TRUE(s.PointerHit.contains(QStringLiteral("Serif"))) << s.PointerHit.toStdString();
        QTest::mouseClick(panel.cmfSave, Qt::LeftButton);
    }
    ASSERT_TRUE(s.NotesTail.contains(QStringLiteral("Gulls"))) << s.NotesTail.toStdString();
    w.renderer().RedrawPage();
    ASSERT_GE(s.RefBlock.size(), 2);

    // One by one: the page's "$REF" line names a step for each pointer.
    w.control().host().mnPoboClick();
    EXPECT_FALSE(s.SplitPointers);
    const int ref = int(s.ShowScript.indexOf(QStringLiteral("$REF {")));
    ASSERT_GE(ref, 0);
    const QString refLine = s.ShowScript.mid(ref, s.ShowScript.indexOf(QStringLiteral("\r\n"), ref) - ref);
    EXPECT_TRUE(refLine.contains(QStringLiteral("+Draw1_1"))) << refLine.toStdString();

    // A picture pointer's "Open Picture file": the show's own pictures go in relative to its folder.
    tools->mnPtrAddPic_Click();
    ASSERT_TRUE(panel.cmdOp1->isVisibleTo(&panel));
    QTest::mouseClick(panel.cmdOp1, Qt::LeftButton);
    EXPECT_EQ(panel.txFree->toPlainText(), QStringLiteral("Boats.jpg"));
    w.close();
}

TEST(ShowToolsWindow, BackgroundPictureChosenFromTheBackgroundsFolder)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    s.mnuDesign.Checked = true;
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    s.PictComment = QStringLiteral("Boats at dawn");

    struct Case {
        const char *typed; // "" clicks the first thumbnail
        bool cancel;
    };
    modal::ScopedScript script;
    QString offered;
    bool onlyPictures = false;
    Case now{};
    // Records the offered list and whether only the picture list and name box are enabled, then
    // either cancels, types now.typed, or clicks the first thumbnail before pressing OK.
    script->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        offered = f->lists().backPicture;
        onlyPictures = f->optBackPic->isChecked() && !f->optBackColor->isEnabled() && f->txtFile->isVisibleTo(f);
        if (now.cancel) {
            f->cmdCancel_Click();
            return 0;
        }
        if (*now.typed)
            f->txtFile->setText(QString::fromLatin1(now.typed));
        else
            QTest::mouseClick(f->pic, Qt::LeftButton, {}, px(100, 100));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };

    // The first thumbnail yields a backslash plus the first offered name; the list holds file
    // names with no slash and includes Blue.jpg, and PictComment is restored once the chooser
    // closes.
    now = {"", false};
    const QString first = tools->PickBackgroundPicture();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(onlyPictures);
    EXPECT_FALSE(offered.contains(QLatin1Char('/'))) << offered.toStdString(); // names, not paths
    EXPECT_TRUE(offered.contains(QStringLiteral("Blue.jpg\r\n"))) << offered.toStdString();
    EXPECT_EQ(first, QLatin1Char('\\') + offered.section(QStringLiteral("\r\n"), 0, 0));
    EXPECT_EQ(s.PictComment, QStringLiteral("Boats at dawn")); // kept aside and restored

    // A typed backslashed name is returned as typed, and Cancel returns an empty string.
    now = {"\\pic.jpg", false};
    EXPECT_EQ(tools->PickBackgroundPicture(), QStringLiteral("\\pic.jpg"));
    now = {"", true};
    EXPECT_EQ(tools->PickBackgroundPicture(), QString());

    // "Background Picture..." puts the choice into the page line.
    now = {"\\Blue.jpg", false};
    LvButton *button = w.authoring().button(QStringLiteral("LvBgrPict"));
    ASSERT_TRUE(button->Enabled());
    button->Click();
    EXPECT_EQ(s.BackSpec, QStringLiteral("\\Blue.jpg"));
    const int at = int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg")));
    const QString line = s.ShowScript.mid(at, s.ShowScript.indexOf(QStringLiteral("\r\n"), at) - at);
    EXPECT_TRUE(line.contains(QStringLiteral("{$back=\\Blue.jpg}"))) << line.toStdString();
    w.close();
}

TEST(ShowToolsWindow, WholePictureKeepsThePicturesResolutionAndPaintStarts)
{
    viewer::frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    // A small window makes the 800 px picture appear reduced; the assert requires the shown width
    // in twips to be under two thirds of 800*15.
    w.resize(420, 320);
    w.show();
    viewer::ViewerState &s = viewer::HoldSampleAtHarbour(w);
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    const QSize box = w.picture()->size();
    const double shown = s.PicWidth;
    ASSERT_GT(800 * 15.0, shown * 1.5) << shown; // the 800-pixel picture is shown reduced
    // ratio converts shown twips to picture twips, so the whole-picture bitmap should be the box
    // size times ratio plus 100 twips (about 6.7 px), within 2 px.
    const double ratio = 800 * 15.0 / shown;

    const QString dir = testsupport::freshFolder(QStringLiteral("whole"));
    modal::ScopedScript script;
    script->fileAnswers.push_back(dir + QStringLiteral("/whole"));
    ASSERT_EQ(tools->SavePictureAs(1), dir + QStringLiteral("/whole.bmp"));
    const QSize saved = QImageReader(dir + QStringLiteral("/whole.bmp")).size();
    EXPECT_NEAR(saved.width(), box.width() * ratio + 100 / 15.0, 2) << box.width() << " " << ratio;
    EXPECT_NEAR(saved.height(), box.height() * ratio + 100 / 15.0, 2);
    // SaveForFullSize is cleared afterwards, and the box returns to the window's size with
    // PicWidth within 15 twips, one pixel, of its earlier value.
    EXPECT_FALSE(s.SaveForFullSize);
    // The window's box is arranged again: no longer the enlarged one.
    EXPECT_EQ(w.picture()->width(), box.width());
    EXPECT_LE(w.picture()->height(), w.height());
    EXPECT_NEAR(s.PicWidth, shown, 15);

    // The editor of Settings.txt gets the file as one argument, blanks and all.
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")), "PaintEditor: touch\r\n");
    const QString made = dir + QStringLiteral("/made by editor.bmp");
    ASSERT_TRUE(ShowTools::StartPaint(made));
    QElapsedTimer wait;
    wait.start();
    while (!QFileInfo::exists(made) && wait.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(QFileInfo::exists(made));
    // An editor path that does not exist makes StartPaint return false.
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")),
                           "PaintEditor: /nonexistent/editor\r\n");
    EXPECT_FALSE(ShowTools::StartPaint(made));
    w.close();
}
