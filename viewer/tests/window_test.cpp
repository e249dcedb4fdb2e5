// The viewer window on the shipped sample show, a single picture and the tips, offscreen; the popup list and
// the utility form's services.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/frmParam.h"
#include "viewer/authoring/frmEdit.h"
#include "controls/ucEditor.h"
#include "viewer/player/ShowControl.h"
#include "platform/forms/Timer.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/ModBas.h"
#include "platform/system/Clipboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;

namespace {

// Shows the window at 800 x 600 and runs its first activation.
ViewerState &activate(frmHelp &w)
{
    // Resizing before show gives the picture box a known size before Form_Activate, which is
    // called directly and runs the start-up from the arguments given to the constructor.
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    return w.state();
}
// The history file and the expected list texts separate their lines with CRLF, so expected values
// are built from this constant.
const QString CRLF = QStringLiteral("\r\n");

// Counts exact matches over every pixel, so any anti-aliased edge pixel that differs from the
// colour by one step is not counted.
int countColour(const QImage &img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

// Most common colour of the image.
QRgb dominant(const QImage &img)
{
    // Samples every third pixel in each direction, about one pixel in nine, which is enough to
    // find a large area's colour; with equal counts the winner follows the hash's iteration order.
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            ++counts[img.pixel(x, y)];
    // An empty image leaves counts empty and the function returns 0.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}
} // namespace

TEST(ViewerWindow, SamplePlaysToTheEndScreenAndEntersTheHistory)
{
    // The history file is reset to a single CRLF so its exact content after the run can be
    // compared.
    const QString hist = ProgramFolder::path() + QStringLiteral("/Q7MHist.txt");
    testsupport::writeFile(hist, "\r\n");
    // ASSERT stops here when the sample pictures are not installed, so the later failures are not
    // read as player faults.
    ASSERT_TRUE(QFile::exists(ProgramFolder::path() + QStringLiteral("/ShowPold/Harbour.jpg")));
    // The relative show path is resolved against the program folder, as the ShowFile check below
    // requires.
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:1")});
    ViewerState &s = activate(w);
    // After activation the step timer is expected to run at once with a 1000 ms interval for
    // /show:1.
    EXPECT_EQ(s.tmr.Interval(), 1000);
    EXPECT_TRUE(s.tmr.Enabled());
    EXPECT_EQ(s.ShowFile, ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m"));
    // Title page, then the pictures with their comments.
    QStringList captions;
    // Each tick should advance one page; the 40-tick cap ends the loop even if the end screen
    // never comes.
    for (int i = 0; i < 40 && !w.player().EndScreenShown(); ++i) {
        s.tmr.Tick();
        captions << s.PictComment;
    }
    EXPECT_TRUE(w.player().EndScreenShown());
    EXPECT_EQ(w.player().EndMessage(), QStringLiteral("Sample show finished."));
    EXPECT_TRUE(captions.contains(QStringLiteral("Boats in the harbour {t:Sea}")));
    // ThemeList is read from ModBas, not from the window state; it lists a first "All pictures"
    // entry and then the {t:...} themes met during the run, each ended by CRLF.
    EXPECT_EQ(ModBas::ThemeList, QStringLiteral("All pictures\r\nSea\r\nHills\r\n"));
    EXPECT_TRUE(s.LeftOutLines.isEmpty());
    // Reaching the end screen also stops the step timer.
    EXPECT_FALSE(s.tmr.Enabled());
    // The end screen: the curtain picture with the message in white.
    const QImage end = w.picture()->Image();
    // More than 50 pure white pixels shows the message text was drawn; a red channel over 40 above
    // green in the most common colour shows the reddish curtain picture behind it.
    EXPECT_GT(countColour(end, qRgb(255, 255, 255)), 50);
    EXPECT_GT(qRed(dominant(end)), qGreen(dominant(end)) + 40);
    // Starting from one CRLF, the run must leave exactly CRLF, the show's full path and CRLF in
    // the history file.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(hist)), CRLF + s.ShowFile + CRLF);
    w.close();
}

TEST(ViewerWindow, StartAtALabelAndLastShowStartsOver)
{
    // /lbl:EVENING makes the show begin at that label instead of the title page.
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:2"), QStringLiteral("/lbl:EVENING")});
    ViewerState &s = activate(w);
    EXPECT_TRUE(s.StartedAtLabel);
    // LastPagePicture joins ShowFolder and the picture name with a backslash, so the comparison is
    // on that exact form.
    EXPECT_EQ(s.LastPagePicture, s.ShowFolder + QStringLiteral("\\Sunset.jpg"));
    EXPECT_EQ(s.TextColorNo, 14);
    // The page: the picture fitted into the box leaves the box's background around it.
    const QImage page = w.picture()->Image();
    EXPECT_GT(s.PicWidth, 0);
    // PicTop is divided by 15 to get pixels, and 20 rows more lands inside the picture; with
    // PicTop 1500 the centre pixel of row 120 must differ from the corner pixel, which shows the
    // box background.
    EXPECT_NE(page.pixel(page.width() / 2, int(s.PicTop / 15) + 20), page.pixel(2, 2));
    // Starting the last show over returns to its title page and, as asserted, a 3000 ms interval.
    w.mnuLastShow_Click();
    EXPECT_EQ(s.ShowInterval, 3000);
    EXPECT_TRUE(s.PictComment.startsWith(QStringLiteral("Sample picture show")));
    w.close();
}

TEST(ViewerWindow, MissingShowEndsAndBadIntervalStops)
{
    // A show file that does not exist makes activation request the end of the viewer.
    frmHelp w({QStringLiteral("/nowhere/none.q7m")});
    w.Form_Activate();
    EXPECT_TRUE(w.EndRequested());
    // An unparsable /show value does not end the viewer, but no script is loaded either.
    frmHelp bad({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:x")});
    bad.Form_Activate();
    EXPECT_FALSE(bad.EndRequested());
    EXPECT_TRUE(bad.state().ShowScript.isEmpty());
}

TEST(ViewerWindow, PictureAndTips)
{
    // A picture file given directly, with /pic:off, is loaded alone and its comment is read from
    // the picture's side data.
    frmHelp w({ProgramFolder::path() + QStringLiteral("/ShowPold/Hills.jpg"), QStringLiteral("/pic:off")});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    EXPECT_FALSE(w.state().ImgPicture.isNull());
    EXPECT_EQ(w.state().PictComment, QStringLiteral("Green hills in spring {t:Hills}"));
    EXPECT_GT(w.state().PicWidth, 0);

    // /Tips opens the tips pane instead of a show.
    frmHelp t({QStringLiteral("/Tips")});
    t.show();
    t.Form_Activate();
    ASSERT_TRUE(t.tips()->isVisible());
    const QString tip = t.tips()->toPlainText();
    // The tip is chosen from the tips files, so either of two expected fragments is accepted; the
    // streamed text is printed on failure.
    EXPECT_TRUE(tip.contains(QStringLiteral("Nelgar")) || tip.contains(QStringLiteral("Q7MHist.txt"))) << tip.toStdString();
    // Escape on the tips pane closes the whole window.
    QTest::keyClick(t.tips(), Qt::Key_Escape);
    EXPECT_FALSE(t.isVisible());
}

TEST(ViewerWindow, OpenOffersTheHistory)
{
    const QString hist = ProgramFolder::path() + QStringLiteral("/Q7MHist.txt");
    const QString sample = ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m");
    // The history holds an empty line and then the sample, so the popup lists "Others...", the
    // empty line and the sample.
    testsupport::writeFile(hist, (CRLF + sample + CRLF).toUtf8());
    frmHelp w({});
    w.resize(800, 600);
    w.show();
    modal::ScopedScript answers;
    int pick = 3; // the sample's line ("Others...", the empty first line, the sample)
    // The handler answers only frmFont popups, returning 0 for any other form; it selects position
    // pick and double-clicks, then returns 1 as the form's result.
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFont *>(form);
        if (!f)
            return 0;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select Menu Item"));
        f->list()->SetStrPos(pick);
        f->ucList_DblClick();
        return 1;
    };
    pick = 2; // the empty line is ignored
    // Picking the empty history line opens nothing, so ShowFile stays empty.
    w.cmdOpen_Click();
    EXPECT_TRUE(w.state().ShowFile.isEmpty());
    pick = 3;
    w.cmdOpen_Click();
    EXPECT_EQ(w.state().ShowFile, sample);
    // Opening from the history rebuilds the command arguments as the chosen file plus a default
    // /show:3.
    EXPECT_EQ(w.state().ShowCmdArgs, (QStringList{sample, QStringLiteral("/show:3")}));
    w.close();
}

TEST(UtilityForm, PopupListsAndFileServices)
{
    // ScopedScript is created after the form, so scripted answers are in place before any popup
    // opens and are dropped at scope end.
    frmFont f;
    modal::ScopedScript answers;
    answers->onForm = [&](QWidget *) {
        f.list()->SetStrPos(2);
        f.ucList_DblClick();
        return 1;
    };
    // ovMenu returns the chosen position and the item text joined by "|"; an index with no menu
    // gives an empty string, as does ofMenu with an unknown list.
    EXPECT_EQ(f.ovMenu(1), QStringLiteral("2|Move Picture Show files"));
    EXPECT_EQ(f.ovMenu(10), QString());
    EXPECT_EQ(f.ofMenu(QStringLiteral("x"), 0), QString());
    // This handler checks that the popup preselects index 3 and sizes itself under 200 pixels
    // wide, then closes with 0, which must give an empty result.
    answers->onForm = [&](QWidget *) {
        EXPECT_EQ(f.list()->ListIndex(), 3);
        EXPECT_LT(f.width(), 200);
        return 0; // closed without a choice
    };
    EXPECT_EQ(f.ofMenu(frmFont::MenuItems(2), 3), QString());

    const QString dir = testsupport::freshFolder(QStringLiteral("props"));
    // The two sizes sit on either side of the bytes-to-KB switch: 1000 bytes stays in bytes, 1001
    // is shown as 1001 / 1024 = 0.97754, rounded to 0.978 KB.
    const QString small = testsupport::writeFile(dir + QStringLiteral("/a.bin"), QByteArray(1000, 'x'));
    const QString bigger = testsupport::writeFile(dir + QStringLiteral("/b.bin"), QByteArray(1001, 'x'));
    EXPECT_TRUE(frmFont::ofProp(small).contains(QStringLiteral("File size:/+\\/+\\/+\\1000/-\\/-\\/-\\ Bytes")));
    EXPECT_TRUE(frmFont::ofProp(bigger).contains(QStringLiteral("/+\\/+\\/+\\0.978/-\\/-\\/-\\ KB")));
    // For a path that does not exist ofProp returns only the path and CRLF.
    EXPECT_EQ(frmFont::ofProp(dir + QStringLiteral("/none")), dir + QStringLiteral("/none") + CRLF);

    // Each pushed input answer feeds the next InputBox that ofRename opens.
    answers->inputAnswers.push_back(QStringLiteral("A.BIN"));
    // A new name differing only in case leaves the file at its original path.
    frmFont::ofRename(small);
    EXPECT_TRUE(QFile::exists(small));
    // A name with "../" must not create the file outside the folder.
    answers->inputAnswers.push_back(QStringLiteral("../escaped.bin"));
    frmFont::ofRename(small);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/../escaped.bin")));
    answers->inputAnswers.push_back(QStringLiteral("c.bin"));
    // A plain new name renames the file and the last prompt reports success.
    frmFont::ofRename(small);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/c.bin")));
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("File successfully Renamed."));
}

TEST(UtilityForm, TipsPickOneSection)
{
    const QString tips = ProgramFolder::path() + QStringLiteral("/tips");
    // With the tips folder removed, GetTips returns its fixed message.
    QDir(tips).removeRecursively();
    EXPECT_EQ(frmFont::GetTips(1), QStringLiteral("No tips files found."));
    // Sections start with "::"; one.txt has two, and short.txt holds only "::x", which must never
    // be returned.
    testsupport::writeFile(tips + QStringLiteral("/one.txt"), "::First tip text\r\n::Second tip text\r\n");
    testsupport::writeFile(tips + QStringLiteral("/short.txt"), "::x");
    QSet<QString> seen;
    // Forty seeds are enough to reach both sections; the set also proves no other text, such as
    // "::x", ever comes back, and that the last section keeps an extra CRLF.
    for (int seed = 0; seed < 40; ++seed)
        seen << frmFont::GetTips(seed);
    EXPECT_EQ(seen, (QSet<QString>{QStringLiteral("First tip text\r\n"), QStringLiteral("Second tip text\r\n\r\n")}));
}

TEST(ViewerWindow, CurtainOpensAndTheGlassWalksItsPathBeforeTheShowGoesOn)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("effects"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    img.save(dir + QStringLiteral("/a.png"));
    // The script sets a base path, runs the curtain, shows the picture, walks the magnifier path
    // with two points, then shows the picture again.
    const QString file = testsupport::writeFile(
        dir + QStringLiteral("/e.q7m"),
        "$PATH:\\\r\n$CURT\r\n\\a.png\r\n$LUP {2,1} 0.5,0.5,0.25,0.5\r\n\\a.png {$back=1}\r\n");
    modal::ScopedScript dialogs; // the curtain's parameters dialog is cancelled
    frmHelp w({file});
    w.resize(500, 400);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    // Right after activation the curtain is up as pic3 and runs on the effect timer tmr2 while the
    // step timer waits.
    EXPECT_TRUE(s.pic3.Visible);
    EXPECT_TRUE(s.tmr2.Enabled());
    EXPECT_FALSE(s.tmr.Enabled());
    int ticks = 0;
    // While the curtain is visible the step timer must stay off, or the show would turn pages
    // under it; 500 ticks caps the loop.
    for (; ticks < 500 && s.pic3.Visible; ++ticks) {
        s.tmr2.Tick();
        if (s.pic3.Visible)
            ASSERT_FALSE(s.tmr.Enabled());
    }
    // More than 10 ticks shows the curtain opened in steps rather than at once.
    EXPECT_GT(ticks, 10);
    EXPECT_FALSE(s.pic3.Visible);
    EXPECT_TRUE(s.tmr.Enabled());
    s.tmr.Tick(); // the magnifier line: the show waits while the glass walks
    // The magnifier line hands control to tmr1 with tag -103 and a 2500 ms interval, and turns the
    // step timer off.
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-103"));
    EXPECT_TRUE(s.pic5.Visible);
    EXPECT_TRUE(w.glass()->isVisible());
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_EQ(s.tmr1.Interval(), 2500);
    // The glass shows the blue picture inside its frame.
    const QImage glass = w.glass()->pixmap().toImage();
    ASSERT_FALSE(glass.isNull());
    // The 10 by 10 blue picture, enlarged in the glass, must give pure blue at the glass's centre.
    EXPECT_EQ(glass.pixel(glass.width() / 2, glass.height() / 2), qRgb(0, 0, 255));
    s.tmr1.Tick(); // the second point
    EXPECT_FALSE(s.tmr.Enabled());
    // Two tmr1 ticks match the two points of the path; after the last one the glass hides and the
    // step timer resumes.
    s.tmr1.Tick(); // the end of the path resumes the show with the next page
    EXPECT_FALSE(s.pic5.Visible);
    EXPECT_FALSE(w.glass()->isVisible());
    EXPECT_TRUE(s.tmr.Enabled());
    s.tmr.Tick();
    // The final picture page is followed by the end screen on the next tick.
    EXPECT_TRUE(w.player().EndScreenShown());
}

TEST(ViewerWindow, PlayShowStartsAtTheHelpPanesLine)
{
    // The help pane's shows list the pictures of a folder by full path.
    const QString dir = testsupport::freshFolder(QStringLiteral("pane"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::green);
    img.save(dir + QStringLiteral("/a.png"));
    img.save(dir + QStringLiteral("/b.png"));
    const QString b = dir + QStringLiteral("/b.png");
    const QString sample = testsupport::writeFile(dir + QStringLiteral("/Default.q7m"),
                                                  ("::Pictures\r\n" + dir + "/a.png\r\n" + b + "\r\n").toUtf8());
    frmHelp w({});
    w.resize(800, 600);
    w.show();
    // Given a picture that is in the script, PlayShow starts at its line.
    w.ucNelgar1_PlayShow(sample, b);
    EXPECT_EQ(w.state().LastPagePicture, b);
    // A picture not in the script starts the show from the top, so the heading's text becomes the
    // comment.
    w.ucNelgar1_PlayShow(sample, dir + QStringLiteral("/elsewhere.png"));
    EXPECT_EQ(w.state().PictComment, QStringLiteral("Pictures"));
    // A changed script is offered for saving before another show starts.
    w.state().ScriptChanged = true;
    modal::ScopedScript answers;
    answers->msgBoxAnswers.push_back(modal::vbNo);
    w.ucNelgar1_PlayShow(sample);
    EXPECT_EQ(answers->records.at(0).prompt,
              QStringLiteral("Current Picture show was changed.\r\n\r\n Do you want to Save script?"));
}

TEST(ViewerModule, DialogsThroughTheSeam)
{
    modal::ScopedScript answers;
    // An empty file answer is returned as an empty string; the recorded title holds the filter,
    // which for an "O" request is "All Files (*.*)|*.*".
    answers->fileAnswers.push_back(QString());
    EXPECT_EQ(ShowCommonDialog(QStringLiteral("O"), QStringLiteral("x.jpg"), QString(), QString(), 0), QString());
    EXPECT_EQ(answers->records.at(0).title, QStringLiteral("All Files (*.*)|*.*"));
    // "C" opens the colour dialog and returns the colour as the decimal number of forms::RGB;
    // lowercase "c" returns empty without opening it, so only one Color record exists.
    answers->colourAnswers.push_back(QColor(1, 2, 3));
    EXPECT_EQ(ShowCommonDialog(QStringLiteral("C"), QString(), QString(), QString(), 0),
              QString::number(forms::RGB(1, 2, 3)));
    EXPECT_EQ(ShowCommonDialog(QStringLiteral("c"), QString(), QString(), QString(), 0), QString());
    EXPECT_EQ(answers->count(QStringLiteral("Color")), 1);
}

TEST(UtilityForm, FontChooserAndClipboardFiles)
{
    frmFont f;
    modal::ScopedScript answers;
    // The font list opens with index 1 selected and "DEFAULT" at position 2; OK keeps the current
    // name, so Display returns the name it was given.
    answers->onForm = [&](QWidget *) {
        EXPECT_EQ(f.list()->ListIndex(), 1);
        EXPECT_EQ(f.list()->List(2), QStringLiteral("DEFAULT"));
        f.cmdOk_Click();
        return 1;
    };
    EXPECT_EQ(f.Display(QStringLiteral("MyDefault"), QStringLiteral("MyDefault")), QStringLiteral("MyDefault"));
    // GetCBFiles returns each clipboard path followed by CRLF, spaces kept as they are.
    sys::SetClipboardFiles({QStringLiteral("/a/b.jpg"), QStringLiteral("/c d/e.png")});
    EXPECT_EQ(frmFont::GetCBFiles(), QStringLiteral("/a/b.jpg\r\n/c d/e.png\r\n"));
}

TEST(ViewerWindow, ClosingAsksOnlyInDesignMode)
{
    // Each pass builds a fresh window and a fresh script, so the MsgBox count holds for that pass
    // only.
    for (bool design : {false, true}) {
        frmHelp w({QStringLiteral("ShowPold/Sample.q7m")});
        w.resize(600, 400);
        w.show();
        w.Form_Activate();
        w.state().mnuDesign.Checked = design;
        w.state().ScriptChanged = true;
        modal::ScopedScript answers;
        // The queued vbNo answers the save question when it is asked; the count shows whether it
        // was asked.
        answers->msgBoxAnswers.push_back(modal::vbNo);
        w.close();
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), design ? 1 : 0) << design;
    }
}

namespace {
// Ticks a timer until cond holds (at most n ticks).
template <class C>
void tickUntil(forms::FormTimer &t, C cond, int n = 200)
{
    // Stops as soon as cond holds, checking before each tick; n caps the ticks when it never does.
    for (int i = 0; i < n && !cond(); ++i)
        t.Tick();
}
} // namespace

TEST(ViewerWindow, EffectsShowPlaysCurtainScrollZoomGlassAndKaraokeWithKeys)
{
    modal::ScopedScript dialogs;
    frmHelp w({QStringLiteral("ShowPold/Effects.q7m"), QStringLiteral("/show:2")});
    ViewerState &s = activate(w);
    // The show's music line must have loaded a karaoke block, which the later checks on the label
    // need.
    ASSERT_FALSE(s.KarBlock.isEmpty());
    s.tmr.Tick(); // the curtain before the first picture
    ASSERT_TRUE(s.pic3.Visible);
    // The curtain's parameters dialog opens once and, with no handler set, is cancelled.
    EXPECT_EQ(dialogs->count(QStringLiteral("Form")), 1); // the parameters dialog, cancelled
    tickUntil(s.tmr2, [&] { return !s.pic3.Visible; });
    EXPECT_TRUE(s.tmr.Enabled());
    // $SCROLL passes control to tmr2 with tag 1 and stops the step timer until the scroll ends.
    s.tmr.Tick(); // $SCROLL: the effect timer takes over
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("1"));
    EXPECT_FALSE(s.tmr.Enabled());
    tickUntil(s.tmr2, [&] { return !s.tmr2.Enabled(); });
    EXPECT_TRUE(s.tmr.Enabled());
    s.tmr.Tick(); // Hills
    s.tmr.Tick(); // $ZOOM
    // $ZOOM runs on tmr2 with tag 6.
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("6"));
    const double before = s.PicWidth;
    tickUntil(s.tmr2, [&] { return !s.tmr2.Enabled(); });
    // Nine steps of 6% give a factor of 1.06^9, about 1.689, so a width of 300 should end near
    // 506.8, within 0.5.
    EXPECT_NEAR(s.PicWidth, before * std::pow(1.06, 9), 0.5);
    s.tmr.Tick(); // Sunset
    s.tmr.Tick(); // $LUP
    EXPECT_TRUE(w.glass()->isVisible());
    EXPECT_FALSE(s.tmr.Enabled());
    // Ten ticks at most cover the glass path; when pic5 hides, the glass is closed and the show
    // resumes.
    tickUntil(s.tmr1, [&] { return !s.pic5.Visible; }, 10); // the path, then the show resumes
    EXPECT_FALSE(w.glass()->isVisible());
    // The music started the karaoke: its first text under the picture.
    EXPECT_TRUE(w.karaokeLabel()->isVisible());
    EXPECT_EQ(w.karaokeLabel()->text(), QStringLiteral("Boats come home"));
    EXPECT_EQ(s.tmr1.Interval(), 3000);

    // Real keys on the picture box: Right steps the karaoke, Space holds, a digit sets the delay and goes on.
    QTest::keyClick(w.picture(), Qt::Key_Right);
    EXPECT_EQ(w.karaokeLabel()->text(), QStringLiteral("The hills turn green"));
    QTest::keyClick(w.picture(), Qt::Key_Left);
    EXPECT_EQ(w.karaokeLabel()->text(), QStringLiteral("Boats come home"));
    // The step timer is enabled first, so that Space stopping it is observable.
    s.tmr.setEnabled(true);
    QTest::keyClick(w.picture(), Qt::Key_Space);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_EQ(s.tmr.Tag(), QStringLiteral("32"));
    s.mnuDesign.Checked = false; // in design mode a digit changes no delay
    // In play mode a digit key sets the interval to that many seconds, here 4000 ms, and arms tmr1
    // with tag -102, whose tick restarts the step timer at the new interval.
    QTest::keyClick(w.picture(), Qt::Key_4);
    EXPECT_EQ(s.ShowInterval, 4000);
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-102"));
    s.tmr1.Tick();
    EXPECT_TRUE(s.tmr.Enabled());
    EXPECT_EQ(s.tmr.Interval(), 4000);
    // Ctrl+Z opens the glass; Esc closes only the glass, the next Esc leaves the viewer.
    QTest::keyClick(w.picture(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(w.glass()->isVisible());
    // The first Escape only closes the open glass and does not end the viewer.
    QTest::keyClick(w.picture(), Qt::Key_Escape);
    EXPECT_FALSE(w.glass()->isVisible());
    EXPECT_FALSE(w.EndRequested());
    // Mouse positions are kept in twips: (40, 30) pixels times 15 gives (600, 450).
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(s.MouseUpX, 600);
    EXPECT_EQ(s.MouseUpY, 450);
    QTest::keyClick(w.picture(), Qt::Key_Escape);
    EXPECT_TRUE(w.EndRequested());
    // The window must have closed; if music was playing its device name is checked only through
    // that.
    EXPECT_TRUE(s.MusicDevice.isEmpty() || !w.isVisible());
    EXPECT_FALSE(w.isVisible());
}

TEST(ViewerWindow, ParametersDialogFillsAppliesAndCancels)
{
    modal::ScopedScript dialogs;
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = activate(w);
    QString shown;
    dialogs->onForm = [&](QWidget *form) {
        auto *d = qobject_cast<frmParam *>(form);
        if (!d)
            return 0;
        // The handler packs the dialog's initial values into one string before changing them, so
        // the preset values can be checked after it returns.
        shown = QStringLiteral("%1|%2|%3|%4|%5").arg(d->chkMovie->isChecked()).arg(d->chkCmnt->isChecked())
                    .arg(d->cmbFade->currentIndex()).arg(d->cmbBgrnd->currentIndex()).arg(d->txtDelay->text());
        // The decoration fades from pale violet down.
        const QImage g = frmParam::Gradient(50, 101);
        EXPECT_EQ(g.pixel(3, 0), qRgb(200, 190, 255));
        EXPECT_EQ(g.pixel(3, 100), qRgb(200, 190, 55));
        d->cmbBgrnd->setCurrentIndex(7);
        d->txtDelay->setText(QStringLiteral("750"));
        // OK is clicked as a real mouse click, so the button's own handler applies the values.
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        return 1;
    };
    w.control().cmdParam_Click();
    // Movie and comment boxes start checked, fade index 0, and the delay box shows 3 for /show:3.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1|1|0|"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("|3"))) << shown.toStdString();
    // The delay typed in the dialog is taken as milliseconds, marks the parameters as overriding
    // the script, and the chosen background index goes into mnuRSR's Tag with the item checked.
    EXPECT_EQ(s.ShowInterval, 750);
    EXPECT_TRUE(s.ParamsOverride);
    EXPECT_EQ(s.mnuRSR.Tag, QStringLiteral("7"));
    EXPECT_TRUE(s.mnuRSR.Checked);

    // Esc leaves the dialog without applying.
    dialogs->onForm = [&](QWidget *form) {
        auto *d = qobject_cast<frmParam *>(form);
        d->txtDelay->setText(QStringLiteral("9"));
        QTest::keyClick(d, Qt::Key_Escape);
        return 0;
    };
    w.control().cmdParam_Click();
    EXPECT_EQ(s.ShowInterval, 750);
}

TEST(ViewerWindow, ButtonBarComesWithTheFirstPageAndAnyKeyHidesIt)
{
    // Started at a picture page: a title page first would keep the bar away (its Tag then reads 2).
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:EVENING")});
    ViewerState &s = activate(w);
    EXPECT_TRUE(w.buttonBar()->isVisible());
    // "Next" on the bar turns the page and holds the show.
    const QString before = s.PictComment;
    QPushButton *nextButton = nullptr;
    // The button is found by its text, so renaming it breaks this lookup.
    for (QPushButton *b : w.buttonBar()->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Next"))
            nextButton = b;
    ASSERT_NE(nextButton, nullptr);
    QTest::mouseClick(nextButton, Qt::LeftButton);
    EXPECT_NE(s.PictComment, before);
    // Next holds the show: the step timer stops and its Tag is set to 32.
    EXPECT_EQ(s.tmr.Tag(), QStringLiteral("32"));
    EXPECT_FALSE(s.tmr.Enabled());
    // Any key hides the bar; a key while an effect runs pauses it.
    s.tmr2.setTag(QStringLiteral("6"));
    s.tmr2.setEnabled(true);
    // Any key hides the bar, stops the running effect and turns AutoRedraw on for the picture box.
    QTest::keyClick(w.picture(), Qt::Key_Down);
    EXPECT_FALSE(w.buttonBar()->isVisible());
    EXPECT_FALSE(s.tmr2.Enabled());
    EXPECT_TRUE(w.picture()->AutoRedraw());
}

TEST(ViewerWindow, GlassPathWithTheGlassAlreadyOpenStillResumesTheShow)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("lup"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    img.save(dir + QStringLiteral("/a.png"));
    const QString file = testsupport::writeFile(dir + QStringLiteral("/l.q7m"),
                                                "$PATH:\\\r\n\\a.png\r\n$LUP {2,1} 0.5,0.5\r\n\\a.png\r\n\\a.png\r\n");
    frmHelp w({file});
    w.resize(500, 400);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    // Ctrl+Z opens the glass before the show reaches the $LUP line.
    QTest::keyClick(w.picture(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(s.pic5.Visible);
    s.tmr.Tick(); // the "$LUP" line
    EXPECT_TRUE(s.pic5.Visible);
    // With the glass already open the path still starts, and its end still closes the glass and
    // restarts the step timer.
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-103"));
    s.tmr1.Tick();
    EXPECT_TRUE(s.tmr.Enabled());
    EXPECT_FALSE(s.pic5.Visible);
}

TEST(ViewerWindow, ATextPageTopicOpensInTheTextEditor)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("topicshow"));
    // The notes file has text before its first "::" section, then the Birds and Fish sections.
    testsupport::writeFile(dir + QStringLiteral("/notes.txt"), "Intro\r\n::Birds\r\nSparrows\r\nand tits\r\n::Fish\r\nCarp\r\n");
    // A text file line with {Birds} opens only that section in the editor.
    testsupport::writeFile(dir + QStringLiteral("/topic.q7m"), "$PATH:\\\r\n\\notes.txt {Birds}\r\n");
    modal::ScopedScript answers;
    QString shown;
    answers->onForm = [&](QWidget *form) {
        if (auto *editor = qobject_cast<frmEdit *>(form)) {
            shown = editor->ucEdit->Text();
            editor->cmdCancel_Click();
        }
        return 0;
    };
    frmHelp w({dir + QStringLiteral("/topic.q7m"), QStringLiteral("/show:1")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    // Up to three ticks let the show reach the text line; the handler records the editor text and
    // cancels.
    for (int i = 0; i < 3 && shown.isEmpty(); ++i)
        w.state().tmr.Tick();
    // The section's heading line is not part of the editor text, and the text stops before the
    // next "::" line.
    EXPECT_EQ(shown, QStringLiteral("Sparrows\r\nand tits\r\n"));
    w.close();
}

TEST(ViewerWindow, MouseSwipesTurnPagesAndTheReleasePausesTheShow)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = activate(w);
    // The title page has no picture, so ticks continue until a page with a positive PicWidth
    // appears.
    for (int i = 0; i < 3 && s.PicWidth <= 0; ++i)
        s.tmr.Tick();
    ASSERT_GT(s.PicWidth, 0);
    forms::PictureBox *pic = w.picture();
    // A left click while the show runs holds it.
    ASSERT_TRUE(s.tmr.Enabled());
    // A plain left click while the show runs stops the step timer.
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(s.tmr.Enabled());

    const QString first = s.CurLine;
    // A 100-pixel drag to the left, nearly level, turns to the next line and hides the menu frame.
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(pic, QPoint(200, 301));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(200, 301));
    EXPECT_FALSE(s.Shape1.Visible);
    const QString second = s.CurLine;
    EXPECT_NE(second, first);
    // The same drag to the right returns to the first line.
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(200, 300));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(s.CurLine, first);
    // Short or steep drags turn nothing.
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(290, 300));
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(200, 350));
    EXPECT_EQ(s.CurLine, first);
    // The right button pops up the show's menu.
    QTest::mouseClick(pic, Qt::RightButton, {}, QPoint(300, 300));
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(qobject_cast<QMenu *>(popup)->title(), QStringLiteral("Picture Show"));
    popup->close();
}

TEST(ViewerWindow, MenuPageItemIsFramedUnderTheMouseAndOpensOnRelease)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = activate(w);
    // The step timer is stopped so the page and the injected menu line stay in place.
    s.tmr.setEnabled(false);
    // One menu line is injected directly, with a target that names no label.
    s.MenuList = QStringLiteral("nowhere|1500|3000|300\r\n");
    forms::PictureBox *pic = w.picture();
    const double t = forms::TwipsPerPixel;
    // Positions are given in twips and divided by TwipsPerPixel, so the checks hold at any pixel
    // scale.
    QTest::mouseMove(pic, QPoint(qRound(4000 / t), qRound(1600 / t)));
    ASSERT_TRUE(s.Shape1.Visible);
    QFrame *frame = nullptr;
    for (QFrame *f : pic->findChildren<QFrame *>())
        if (f->isVisible())
            frame = f;
    ASSERT_NE(frame, nullptr);
    // The expected frame rectangle is the twip values converted the same way and rounded with
    // qRound.
    EXPECT_EQ(frame->geometry(), QRect(qRound(730 / t), qRound(1430 / t), qRound(3140 / t), qRound(440 / t)));
    const QImage shot = pic->grab().toImage();
    // One pixel inside the frame's left edge, at half its height, must be drawn white.
    EXPECT_EQ(shot.pixel(qRound(730 / t) + 1, qRound(1430 / t) + qRound(220 / t)), qRgb(255, 255, 255));
    // Away from the band the frame stays; a right click over it opens nothing.
    QTest::mouseClick(pic, Qt::RightButton, {}, QPoint(qRound(4000 / t), qRound(1600 / t)));
    EXPECT_FALSE(s.MenuList.isEmpty());
    // A left click goes to the item's target; this one names no label, so the page search asks.
    QTest::mouseMove(pic, QPoint(qRound(4000 / t), qRound(1600 / t)));
    modal::ScopedScript answers;
    // The empty answer cancels the page search that the item opens.
    answers->inputAnswers.push_back(QString());
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(qRound(4000 / t), qRound(1600 / t)));
    // Opening the item clears the menu list, hides the frame and asks through exactly one
    // InputBox.
    EXPECT_TRUE(s.MenuList.isEmpty());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(answers->count(QStringLiteral("InputBox")), 1);
}

TEST(ViewerWindow, AssignCommandWritesTheAssociationAndASecondRunSaysItIsAssigned)
{
    const QString root = testsupport::freshFolder(QStringLiteral("xdg"));
    // The XDG folders point into the test's folder for this test only.
    struct EnvGuard {
        // saved keeps each variable's name and old value; had records whether it was set, because
        // qgetenv gives an empty value for both unset and empty.
        QList<QPair<const char *, QByteArray>> saved;
        bool had[4] = {};
        EnvGuard()
        {
            for (const char *n : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
                saved.append({n, qgetenv(n)});
            for (int i = 0; i < 4; ++i)
                had[i] = qEnvironmentVariableIsSet(saved[i].first);
        }
        // Restores each variable that was set and unsets the others, even when an assertion ends
        // the test early.
        ~EnvGuard()
        {
            for (int i = 0; i < 4; ++i)
                had[i] ? void(qputenv(saved[i].first, saved[i].second)) : void(qunsetenv(saved[i].first));
        }
    } guard;
    // All four XDG locations point into the test's own folder, so the association is written
    // there.
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/sys")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/sysconfig")).toUtf8());
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    // The menu action is found by its object name "mnuQ7M".
    QAction *assign = w.findChild<QAction *>(QStringLiteral("mnuQ7M"));
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->text(), QStringLiteral("Assign Q7M extention to Nelgar.exe"));
    modal::ScopedScript answers;
    // The first trigger writes the association and reports success; the second sees it in place
    // and reports the command already assigned.
    assign->trigger();
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Nelgar associated with <.Q7M> successfully."));
    assign->trigger();
    EXPECT_EQ(answers->lastPrompt(), GetExeCommand() + QStringLiteral("\r\nalready assigned to <Q7M>."));
    // The association is recorded in mimeapps.list under the config home set above.
    EXPECT_TRUE(testsupport::readFile(root + QStringLiteral("/config/mimeapps.list")).contains("nelgar-show.desktop"));
}

TEST(ViewerWindow, EnterOnAMenuPageOpensTheFramedItemAtTheFixedPoint)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = activate(w);
    s.tmr.setEnabled(false);
    // The injected line targets the "evening" label, so opening it moves to that label's page.
    s.MenuList = QStringLiteral("evening|600|3000|300\r\n");
    forms::PictureBox *pic = w.picture();
    const double t = forms::TwipsPerPixel;
    // Without a framed item Enter opens nothing.
    QTest::keyClick(pic, Qt::Key_Return);
    EXPECT_FALSE(s.MenuList.isEmpty());
    // Moving to 700 twips frames the item, and Enter then opens it, clearing the menu list and
    // changing CurLine.
    QTest::mouseMove(pic, QPoint(qRound(4000 / t), qRound(700 / t)));
    ASSERT_TRUE(s.Shape1.Visible);
    const QString before = s.CurLine;
    QTest::keyClick(pic, Qt::Key_Return);
    EXPECT_TRUE(s.MenuList.isEmpty());
    EXPECT_NE(s.CurLine, before); // the "evening" label's page
}
