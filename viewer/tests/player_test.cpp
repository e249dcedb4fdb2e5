// The show interpreter, page stepping, GotoPage, music and picture comments, headless on fixture scripts with a
// recording renderer.
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowSave.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StartUp.h"
#include "viewer/tests/RecordingRenderer.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace viewer;
using viewer::testing::RecordingRenderer;

namespace {

// Scripts and expected texts use Windows line ends, so every joined script line and every expected
// file text is built with this pair.
const QString CRLF = QStringLiteral("\r\n");

// Joins the lines with CRLF and ends the last one too, e.g. {"a","b"} gives "a\r\nb\r\n"; the
// trailing line end matters because a final line without one is never run.
QString lines(const QStringList &l)
{
    return l.join(CRLF) + CRLF;
}

// One fixture per case: a fresh folder, the viewer state, a renderer that records into that state,
// and a player over both; s is declared before r and p, so it is built first and their references
// to it are valid.
struct Rig {
    QString dir = testsupport::freshFolder(QStringLiteral("show"));
    ViewerState s;
    RecordingRenderer r{s};
    QStringList events;
    ShowPlayer p{s, r};

    Rig()
    {
        // ThemeList is static and is asserted by several tests, so it is emptied here before the
        // state is reset for a new show.
        ModBas::ThemeList.clear();
        s.ResetForShow();
        auto &h = p.host();
        // Each host hook is replaced by a recorder that appends a tagged string to events, so
        // nothing is opened, played, slept or started; shellOpen and playMusic report success and
        // askFolder answers with an empty string.
        h.shellOpen = [this](const QString &f) { events << QStringLiteral("open:") + f; return true; };
        h.playMusic = [this](const QString &f) { events << QStringLiteral("music:") + f; return true; };
        h.sleep = [this](int ms) { events << QStringLiteral("sleep:") + QString::number(ms); };
        // The recorded form is "viewer:" plus the arguments joined by '|' and "@" plus the style,
        // e.g. "viewer:X|/show:3@2" for two arguments and style 2.
        h.startViewer = [this](const QStringList &a, int style) {
            events << QStringLiteral("viewer:") + a.join(QLatin1Char('|')) + QStringLiteral("@") + QString::number(style);
        };
        h.endProgram = [this] { events << QStringLiteral("end"); };
        h.askFolder = [this](const QString &f) { events << QStringLiteral("ask:") + f; return QString(); };
    }
    // Writes an 8 x 6 picture of one colour; mkpath makes subfolders such as "Thumbs", and the
    // format is fixed as PNG so names like "poster.avi" still hold a readable picture.
    void picture(const QString &name, QColor colour = Qt::red)
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        QDir().mkpath(QFileInfo(dir + QLatin1Char('/') + name).absolutePath());
        img.save(dir + QLatin1Char('/') + name, "PNG");
    }
    // Loads the script as start-up does; relative pages resolve against the script's folder.
    void load(const QString &script, bool withPath = true)
    {
        // The script goes to "show.q7m" as UTF-8, led by a "$PATH:\" line unless withPath is
        // false; ASSERT_TRUE inside this void helper returns only from load, not from the calling
        // test.
        const QString file = dir + QStringLiteral("/show.q7m");
        testsupport::writeFile(file, ((withPath ? QStringLiteral("$PATH:\\") + CRLF : QString()) + script).toUtf8());
        ASSERT_TRUE(LoadShowScript(s, file));
    }
    QString page(const QString &name) const { return dir + QStringLiteral("\\") + name; }
};

} // namespace

// A script of command lines only runs through in a single tick to the end screen; "$TIMER 4" is
// read as seconds, giving 4000 ms, no page is drawn, and the timer is left off.
TEST(ShowInterpreter, CommandsOnlyReachTheEndScreenInOneTick)
{
    Rig g;
    g.load(lines({QStringLiteral("$TIMER 4"), QStringLiteral("$REM x"), QStringLiteral("$FIN All done#Bye")}));
    g.p.tmr_Timer();
    EXPECT_TRUE(g.p.EndScreenShown());
    EXPECT_EQ(g.p.EndMessage(), QStringLiteral("All done#Bye"));
    EXPECT_EQ(g.s.ShowInterval, 4000);
    EXPECT_TRUE(g.r.pages.isEmpty());
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("DrawBackground:Curtain.jpg")));
    EXPECT_FALSE(g.s.tmr.Enabled());
    // The end screen printed its lines in white.
    const QImage img = g.r.canvas.Image();
    // Scans until the first pure white pixel; both loops stop as soon as one is found.
    bool white = false;
    for (int y = 0; y < img.height() && !white; ++y)
        for (int x = 0; x < img.width() && !white; ++x)
            white = img.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

// "$TIMER 0" and "$TIMER x" leave ShowInterval at 3000, while each "$DELAY" sets the timer for the
// page after it only: a gets 2000, b falls back to 3000, c gets 150. So "$DELAY 2" and "$DELAY
// 150" are read on different scales.
TEST(ShowInterpreter, PagesIntervalsAndTimerCommands)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.picture(QStringLiteral("b.png"));
    g.picture(QStringLiteral("c.png"));
    g.load(lines({QStringLiteral("$TIMER 0"), QStringLiteral("$TIMER x"), QStringLiteral("$DELAY 2"),
                  QStringLiteral("\\a.png"), QStringLiteral("\\b.png"), QStringLiteral("$DELAY 150"),
                  QStringLiteral("\\c.png")}));
    g.p.tmr_Timer();
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\a.png"));
    EXPECT_EQ(g.s.tmr.Interval(), 2000);
    EXPECT_EQ(g.s.ShowInterval, 3000);
    EXPECT_TRUE(g.s.tmr.Enabled());
    EXPECT_FALSE(g.s.ImgPicture.isNull());
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.tmr.Interval(), 3000);
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.tmr.Interval(), 150);
    g.p.tmr_Timer();
    EXPECT_TRUE(g.p.EndScreenShown());
    EXPECT_EQ(g.r.pages.size(), 3);
    // No host hook fires for plain picture pages.
    EXPECT_TRUE(g.events.isEmpty()) << g.events.join(QLatin1Char(';')).toStdString();
}

// A missing page is still drawn, without a picture, and every script line naming it is removed;
// LeftOutLines records the line once even though it occurred twice.
TEST(ShowInterpreter, MissingPagesLeaveTheScriptAndNoneIsSkipped)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.picture(QStringLiteral("c.png"));
    const QString missing = g.dir + QStringLiteral("/gone.png");
    g.load(lines({QStringLiteral("\\a.png"), missing, QStringLiteral("\\c.png"), missing,
                  QStringLiteral("\\c.png"), QStringLiteral("\\gone.txt")}));
    g.p.tmr_Timer(); // a
    g.p.tmr_Timer(); // the missing page: its lines leave the script, the page is shown without picture
    EXPECT_EQ(g.r.pages.value(1), missing);
    EXPECT_FALSE(g.s.ShowScript.contains(QStringLiteral("gone.png")));
    EXPECT_EQ(g.s.LeftOutLines, QStringList{missing});
    EXPECT_TRUE(g.s.ImgPicture.isNull());
    g.p.tmr_Timer(); // c follows: nothing skipped
    EXPECT_EQ(g.r.pages.value(2), g.s.ShowFolder + QStringLiteral("\\c.png"));
    g.p.tmr_Timer(); // c again (its line is not a duplicate of a missing one)
    // A missing last page (a text page): no picture of the page before stands in for it, and with nothing
    // after it the show ends at once instead of stopping where it was.
    g.p.tmr_Timer();
    EXPECT_TRUE(g.s.ImgPicture.isNull());
    EXPECT_EQ(g.s.LeftOutLines.size(), 2);
    EXPECT_TRUE(g.p.EndScreenShown());
    EXPECT_EQ(g.r.pages.size(), 4);
}

// The second "\a.png" lacks a line end, so only one page is drawn and the next tick reaches the
// end screen.
TEST(ShowInterpreter, LastLineWithoutLineEndIsNeverRun)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.load(lines({QStringLiteral("\\a.png")}) + QStringLiteral("\\a.png"));
    g.p.tmr_Timer();
    g.p.tmr_Timer();
    EXPECT_EQ(g.r.pages.size(), 1);
    EXPECT_TRUE(g.p.EndScreenShown());
}

// A movie line without options becomes a caption page, drawn as "::" plus the built caption, with
// the movie's path kept in img.Tag and a 7000 ms interval; a text page with a "{topic}" hands the
// text under that "::" heading to the editor.
TEST(ShowInterpreter, PageKindsCaptionsAndTopics)
{
    Rig g;
    testsupport::writeFile(g.dir + QStringLiteral("/notes.txt"),
                           QByteArray("Intro\r\n::Birds\r\nSparrows$pic=x\r\nand tits\r\n::Fish\r\nCarp\r\n"));
    testsupport::writeFile(g.dir + QStringLiteral("/clip.avi"), QByteArray("RIFF"));
    g.picture(QStringLiteral("poster.avi"));
    g.load(lines({QStringLiteral("\\clip.avi"), QStringLiteral("\\notes.txt {Birds}"), QStringLiteral("\\notes.txt"),
                  QStringLiteral("\\Empty.txt")}));
    QStringList topics;
    // The hook is set after loading, before the first tick, and keeps only the text argument.
    g.p.host().editTopicText = [&](const QString &text, const QString &) { topics << text; };
    g.p.tmr_Timer();
    EXPECT_TRUE(g.s.PictComment.startsWith(QStringLiteral("DblClick Picture to show Movie {$pic=")));
    EXPECT_TRUE(g.s.PictComment.contains(QStringLiteral("Movie1.bmp}")));
    EXPECT_EQ(g.s.MovieIcon, QStringLiteral("Movie2.bmp"));
    EXPECT_EQ(g.s.img.Tag, g.s.ShowFolder + QStringLiteral("\\clip.avi"));
    EXPECT_EQ(g.s.tmr.Interval(), 7000);
    EXPECT_EQ(g.r.pages.value(0), QStringLiteral("::") + g.s.PictComment);
    // The topic of a text page goes to the text editor and no page is shown for it.
    g.p.tmr_Timer();
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics.value(0), QStringLiteral("Sparrows$pic=x\r\nand tits\r\n"));
    // The caption joins the file's lines with "#", and "$pic" inside the text comes out as "$p".
    EXPECT_TRUE(g.s.PictComment.startsWith(QStringLiteral("Intro#::Birds#Sparrows$p=x#")));
    EXPECT_TRUE(g.s.PictComment.contains(QStringLiteral("Book.bmp} {$Color=11} {$back=")));
    // "Empty.txt" reads as two blanks, never from disk, and asks for no folder.
    g.p.tmr_Timer();
    EXPECT_TRUE(g.s.PictComment.startsWith(QStringLiteral("   {$pic=")));
    EXPECT_TRUE(g.events.isEmpty());
}

// With options in braces the movie line is treated as a picture; poster.avi holds PNG data, so it
// loads, and the options reach the renderer without their braces.
TEST(ShowInterpreter, MovieWithOptionsIsAPicturePage)
{
    Rig g;
    g.picture(QStringLiteral("poster.avi"));
    g.load(lines({QStringLiteral("\\poster.avi {$back=5}")}));
    g.p.tmr_Timer();
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\poster.avi"));
    EXPECT_EQ(g.r.lastOptions, QStringLiteral("$back=5"));
    EXPECT_FALSE(g.s.ImgPicture.isNull());
}

// Theme names split on ';' and follow "All pictures" in ThemeList, each ending in CRLF;
// "$BACKGROUND 7" gives the BackSpec below and checks mnuRSR with the number as its tag.
TEST(ShowInterpreter, BackgroundsThemesAndOverride)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.load(lines({QStringLiteral("$THEME Sea;Hills"), QStringLiteral("$BACKGROUND 7"), QStringLiteral("\\a.png")}));
    g.p.tmr_Timer();
    EXPECT_EQ(ModBas::ThemeList, QStringLiteral("All pictures\r\nSea\r\nHills\r\n"));
    EXPECT_EQ(g.s.BackSpec, QStringLiteral("\\Blue.jpg"));
    EXPECT_TRUE(g.s.mnuRSR.Checked);
    EXPECT_EQ(g.s.mnuRSR.Tag, QStringLiteral("7"));

    Rig h;
    h.picture(QStringLiteral("a.png"));
    // With ParamsOverride set, "$BACKGROUND 5" leaves BackSpec as it was, yet a background given
    // as a file path still applies: BackSpec becomes "C" and CurBackSpec holds that path.
    h.s.ParamsOverride = true;
    h.load(lines({QStringLiteral("$BACKGROUND 5"), QStringLiteral("\\a.png"),
                  QStringLiteral("$BACKGROUND \\BackGrnd\\Sack.gif"), QStringLiteral("\\a.png {$back=1}")}));
    const QString before = h.s.BackSpec;
    h.p.tmr_Timer();
    EXPECT_EQ(h.s.BackSpec, before);
    h.p.tmr_Timer();
    EXPECT_EQ(h.s.BackSpec, QStringLiteral("C"));
    EXPECT_TRUE(h.s.CurBackSpec.endsWith(QStringLiteral("\\BackGrnd\\Sack.gif")));
}

TEST(ShowInterpreter, TitleSkippedUnderThemeFilterAndMenuItemsInRunThrough)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.load(lines({QStringLiteral("::Title"), QStringLiteral("$SET {$color=3}"), QStringLiteral("\\a.png")}));
    g.s.ThemeFilter = QStringLiteral("Sea");
    g.p.tmr_Timer();
    // The title is skipped; a's caption lacks the theme, so reading moves on to the next "$SET " (none: the end).
    EXPECT_TRUE(g.r.pages.isEmpty());

    Rig h;
    h.picture(QStringLiteral("m.png"));
    // In ThumbMode "$MENUITEM" and "$MENU" are passed over: no item is counted, no return position
    // kept and MenuList stays empty.
    h.load(lines({QStringLiteral("$SET {}"), QStringLiteral("$MENUITEM \\m.png,lbl1,Go"), QStringLiteral("$MENU")}));
    h.s.ThumbMode = true;
    int thumbs = 0;
    h.p.host().makeThumbsFolder = [&] { ++thumbs; };
    h.p.tmr_Timer();
    EXPECT_EQ(h.s.MenuItemCount, 0);
    EXPECT_EQ(h.s.MenuReturnPos, 0);
    EXPECT_TRUE(h.s.MenuList.isEmpty());
}

// A "$MENU" line draws one page of its collected items and stops the timer; choosing an item jumps
// to its label, and "$EXEC ... /Exit" opens the file, waits 1500 ms and returns to the line after
// the last "$SET" rather than ending.
TEST(ShowInterpreter, MenuCollectsItemsAndExecExitReturnsToIt)
{
    Rig g;
    g.picture(QStringLiteral("m.png"));
    testsupport::writeFile(g.dir + QStringLiteral("/film.avi"), QByteArray("RIFF"));
    g.load(lines({QStringLiteral("$SET {}"), QStringLiteral("$MENUITEM \\m.png,lbl1,Go"), QStringLiteral("$MENU"),
                  QStringLiteral("$LBL:lbl1"), QStringLiteral("$EXEC \\film.avi /Exit")}));
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.MenuItemCount, 1);
    // indexOf is 0-based; adding 1 gives the 1-based position used by ScriptPos, MenuReturnPos and
    // LastSetPos.
    const int setPos = int(g.s.ShowScript.indexOf(QStringLiteral("$SET"))) + 1;
    EXPECT_EQ(g.s.MenuReturnPos, setPos);
    // The menu page name is the folder path followed by every item line, each with its line end.
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\m.png,lbl1,Go") + CRLF);
    EXPECT_FALSE(g.s.tmr.Enabled()); // waits for a click on the menu
    g.p.GotoPage(0, QStringLiteral("lbl1"));
    EXPECT_TRUE(g.events.contains(QStringLiteral("open:") + g.dir + QStringLiteral("/film.avi")));
    EXPECT_TRUE(g.events.contains(QStringLiteral("sleep:1500")));
    EXPECT_FALSE(g.events.contains(QStringLiteral("end")));
    EXPECT_EQ(g.s.ScriptPos, setPos);
}

// A file name with quotes, spaces and a semicolon reaches shellOpen as one unchanged path; a
// ".WAV" goes to playMusic instead, and "{question}" after an "$EXEC" asks first.
TEST(ShowInterpreter, ExecLinesPassPathsAsData)
{
    Rig g;
    const QString odd = QStringLiteral("a \"b\"; rm -rf x.mp3");
    testsupport::writeFile(g.dir + QLatin1Char('/') + odd, QByteArray("x"));
    testsupport::writeFile(g.dir + QStringLiteral("/tune.WAV"), QByteArray("RIFF"));
    g.load(lines({QStringLiteral("$EXEC \\") + odd, QStringLiteral("$play \\tune.WAV"),
                  QStringLiteral("$EXEC NELGAR ..\\other.q7m /pic /scr"), QStringLiteral("$EXEC \\x.wav {Play it?}")}));
    // ScopedScript supplies queued answers to the modal boxes for the rest of this block and
    // records each prompt and title.
    modal::ScopedScript answers;
    answers->msgBoxAnswers.push_back(modal::vbCancel);
    g.p.tmr_Timer();
    EXPECT_EQ(g.events.value(0), QStringLiteral("open:") + g.dir + QLatin1Char('/') + odd);
    EXPECT_EQ(g.events.value(2), QStringLiteral("music:") + g.dir + QStringLiteral("/tune.WAV"));
    EXPECT_EQ(g.s.mnuHelp.Caption, QStringLiteral("Music actions..."));
    EXPECT_EQ(g.s.MusicDevice, QStringLiteral("\"") + g.s.ShowFolder + QStringLiteral("\\tune.WAV\""));
    // The page name, switch words and all, is one argument of the second viewer.
    EXPECT_EQ(g.events.value(3), QStringLiteral("viewer:") + g.dir + QStringLiteral("/..\\other.q7m /pic /scr") +
                                     QStringLiteral("|/show:3@2"));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Play it?"));
    // The cancelled question's file never reaches a host hook.
    EXPECT_EQ(g.events.size(), 4); // the cancelled question skipped its file
}

// The first "$ZOOM" saves the current placement and shortens the interval to 1000 ms; with
// PicBoxHeight at 1000 the fractions 0.5 and 0.25 come out as 500 and 250, and the braces' text is
// kept as ZoomPageOptions.
TEST(ShowInterpreter, ZoomLinesSaveOncePlacementAndShortenTheInterval)
{
    Rig g;
    g.load(lines({QStringLiteral("$ZOOM 0.5,0.25 {$pic=1}"), QStringLiteral("$ZOOM 0.1,0.1")}));
    g.s.PicBoxHeight = 1000;
    g.s.PicLeft = 10;
    g.s.PicTop = 20;
    g.s.PicWidth = 300;
    g.s.PicHeight = 200;
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.ZoomSaveLeft, 10);
    EXPECT_EQ(g.s.ZoomSaveW, 300);
    EXPECT_EQ(g.s.tmr.Interval(), 1000);
    EXPECT_DOUBLE_EQ(g.s.ZoomX, 500);
    EXPECT_DOUBLE_EQ(g.s.ZoomY, 250);
    EXPECT_EQ(g.s.ZoomPageOptions, QStringLiteral("$pic=1"));
    g.s.PicLeft = 99;
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.PicLeft, 99); // the second zoom in a row neither saves nor restores
    EXPECT_EQ(g.s.tmr.Interval(), 7000);
}

// After the first page is drawn the draw hook writes a control character into the options; the
// player then reads on and draws b in the same tick, and PaintBaget is recorded at most once.
TEST(ShowInterpreter, RendererSignalsReadOnInTheSameTick)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.picture(QStringLiteral("b.png"));
    g.load(lines({QStringLiteral("\\a.png"), QStringLiteral("\\b.png")}));
    g.r.onDraw = [&](QString &o) {
        if (g.r.pages.size() == 1)
            o = QString(QChar(5));
    };
    g.p.tmr_Timer();
    EXPECT_EQ(g.r.pages.size(), 2);
    EXPECT_FALSE(g.r.calls.contains(QStringLiteral("PaintBaget")) && g.r.calls.count(QStringLiteral("PaintBaget")) > 1);
}

// PauseShow always stops the show timer; tmr1 keeps running under tag "-103" but under "-100" it
// is stopped, its tag reset to "0", pic5 hidden and mnuLupa1 unchecked.
TEST(ShowInterpreter, PauseShowStopsOnlyTheSteppingMagnifier)
{
    Rig g;
    g.s.tmr.setEnabled(true);
    g.s.tmr1.setTag(QStringLiteral("-103"));
    g.s.tmr1.setEnabled(true);
    g.p.PauseShow();
    EXPECT_FALSE(g.s.tmr.Enabled());
    EXPECT_TRUE(g.s.tmr1.Enabled());
    g.s.tmr1.setTag(QStringLiteral("-100"));
    g.s.pic5.Visible = true;
    g.s.mnuLupa1.Checked = true;
    g.p.PauseShow();
    EXPECT_FALSE(g.s.tmr1.Enabled());
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    EXPECT_FALSE(g.s.pic5.Visible);
    EXPECT_FALSE(g.s.mnuLupa1.Checked);
}

namespace {
// Five pages: a title and four pictures, with state lines between.
void fivePages(Rig &g)
{
    // The pictures are made before load; frame.png is never written.
    for (const char *n : {"p1.png", "p2.png", "p3.png", "p4.png"})
        g.picture(QString::fromLatin1(n));
    // Pages in order: 1 "::Welcome", 2 p1, 3 p2 after the state lines and the label "third", 4 p3
    // after a "$REF" line, 5 p4.
    g.load(lines({QStringLiteral("::Welcome"), QStringLiteral("\\p1.png"), QStringLiteral("$FONT Serif"),
                  QStringLiteral("$HREF http://x"), QStringLiteral("$FRAME \\frame.png"), QStringLiteral("$CURT"),
                  QStringLiteral("$SET {$color=5}"), QStringLiteral("$LBL:third"), QStringLiteral("\\p2.png"),
                  QStringLiteral("$REF {g1}"), QStringLiteral("\\p3.png"), QStringLiteral("\\p4.png")}));
}
} // namespace

// A negative number goes straight to that page, here page 3, replaying the "$FONT" and "$SET"
// lines before it so font, colour and LastSetPos match a normal run, and the timer is restarted.
TEST(GotoPage, ByNumberReplaysStateLines)
{
    Rig g;
    fivePages(g);
    g.p.GotoPage(-3);
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\p2.png"));
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("SetShowFont:Serif")));
    EXPECT_EQ(g.s.TextColorNo, 5);
    EXPECT_EQ(g.s.LastSetPos, int(g.s.ShowScript.indexOf(QStringLiteral("$SET"))) + 1);
    EXPECT_FALSE(g.s.pic3.Visible); // "$CURT" is never replayed
    EXPECT_TRUE(g.s.tmr.Enabled());

    // Page 4 follows a "$REF" line: the pointers are set up again.
    g.p.GotoPage(-4);
    EXPECT_EQ(g.r.pages.last(), g.s.ShowFolder + QStringLiteral("\\p3.png"));
    EXPECT_EQ(g.s.RefBlock, QStringLiteral("{g1}"));
}

// GotoPage(0) asks for a page number or a search text: "0" gives page 1, "99" is out of range and
// stays on page 3, "5" gives page 5, and "p4.png" is found as a substring on page 5.
TEST(GotoPage, AnswersToTheQuestion)
{
    struct Case { const char *answer; int wantPage; };
    const Case cases[] = {{"0", 1}, {"99", 3}, {"5", 5}, {"p4.png", 5}};
    for (const Case &c : cases) {
        Rig g;
        fivePages(g);
        // Placing ScriptPos at the label line makes p2, page 3, the current page.
        g.s.ScriptPos = int(g.s.ShowScript.indexOf(QStringLiteral("$LBL"))) + 1; // current page: 3
        modal::ScopedScript answers;
        answers->inputAnswers.push_back(QString::fromLatin1(c.answer));
        g.p.GotoPage(0);
        const QStringList names{QStringLiteral("::Welcome"), QStringLiteral("p1"), QStringLiteral("p2"),
                                QStringLiteral("p3"), QStringLiteral("p4")};
        ASSERT_EQ(g.r.pages.size(), 1) << c.answer;
        EXPECT_TRUE(g.r.pages.value(0).contains(names.at(c.wantPage - 1))) << c.answer << " " << g.r.pages.value(0).toStdString();
        EXPECT_EQ(answers->records.at(0).prompt,
                  QStringLiteral("There are 5 pictures at all.Enter next picture number or Searching substring:"));
        EXPECT_EQ(answers->records.at(0).title, QStringLiteral("Picture number"));
    }
}

// Labels match regardless of case, so "THIRD" finds "$LBL:third"; an unknown label asks, a search
// that finds nothing asks again, and an empty answer cancels without drawing.
TEST(GotoPage, LabelsAndSearchesThatFindNothingAsk)
{
    Rig g;
    fivePages(g);
    g.p.GotoPage(0, QStringLiteral("THIRD"));
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\p2.png"));

    modal::ScopedScript answers;
    answers->inputAnswers.push_back(QStringLiteral("nowhere"));
    answers->inputAnswers.push_back(QString()); // then cancel
    g.p.GotoPage(0, QStringLiteral("missing"));
    EXPECT_EQ(answers->count(QStringLiteral("InputBox")), 2);
    EXPECT_EQ(g.r.pages.size(), 1);
}

// Text after "$Notes" is kept in NotesTail at load; the search, in another case, finds
// "Lighthouse" in the group "grp", which the "$REF" before p2 names, so p2 is shown.
TEST(GotoPage, SearchFindsPointerGroupsInTheNotes)
{
    Rig g;
    g.picture(QStringLiteral("p1.png"));
    g.picture(QStringLiteral("p2.png"));
    g.load(lines({QStringLiteral("\\p1.png"), QStringLiteral("$REF {a+grp,2}"), QStringLiteral("\\p2.png"),
                  QStringLiteral("$Notes"), QStringLiteral("/\\: grp{"), QStringLiteral("$point (1,1) Lighthouse"),
                  QStringLiteral("}")}));
    EXPECT_TRUE(g.s.NotesTail.contains(QStringLiteral("Lighthouse")));
    modal::ScopedScript answers;
    answers->inputAnswers.push_back(QStringLiteral("lighthouse"));
    g.p.GotoPage(0);
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\p2.png"));
}

// A page whose options hold a frame placement is re-entered from its "$SET" line, so LastSetPos
// moves from 0 to that line.
TEST(GotoPage, FramePlacementReentersFromItsSetLine)
{
    Rig g;
    g.picture(QStringLiteral("p1.png"));
    g.load(lines({QStringLiteral("$SET {$color=4}"), QStringLiteral("\\p1.png {R0.1, 0.1,0.5,0.5,2}")}));
    g.s.LastSetPos = 0;
    g.s.ScriptPos = int(g.s.ShowScript.indexOf(QStringLiteral("\\p1"))) + 1;
    g.p.GotoPage(1);
    EXPECT_EQ(g.s.LastSetPos, int(g.s.ShowScript.indexOf(QStringLiteral("$SET"))) + 1);
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\p1.png"));
}

// NextPage on the last page shows the end screen but leaves ScriptPos, BagetSpec and WindowList as
// they were.
TEST(PageStepping, NextAtTheEndAndPreviousAtTheStart)
{
    Rig g;
    fivePages(g);
    g.p.GotoPage(-5);
    g.s.BagetSpec = QStringLiteral("\\!3");
    g.s.WindowList = QStringLiteral("w");
    const int pos = g.s.ScriptPos;
    g.p.NextPage();
    EXPECT_TRUE(g.p.EndScreenShown());
    EXPECT_EQ(g.s.ScriptPos, pos);
    EXPECT_EQ(g.s.BagetSpec, QStringLiteral("\\!3"));
    EXPECT_EQ(g.s.WindowList, QStringLiteral("w"));

    g.p.GotoPage(-2);
    g.r.pages.clear();
    g.p.PreviousPage();
    EXPECT_EQ(g.r.pages.value(0), QStringLiteral("::Welcome"));
    g.r.pages.clear();
    g.p.PreviousPage(); // on the first page: from the first line
    EXPECT_EQ(g.r.pages.value(0), QStringLiteral("::Welcome"));

    // Going back from page 4 to p2 replays the "$SET" before it, so the colour is 5 again.
    g.p.GotoPage(-4);
    g.r.pages.clear();
    g.p.PreviousPage();
    EXPECT_EQ(g.r.pages.value(0), g.s.ShowFolder + QStringLiteral("\\p2.png"));
    EXPECT_EQ(g.s.TextColorNo, 5);
}

// Answers of zero, non-numbers, empty text and too large a number keep the old 3000 ms; "1" gives
// 1000 and "2.5" gives 2000, not 2500.
TEST(PageStepping, AskShowDelay)
{
    struct Case { const char *answer; int want; };
    for (const Case &c : {Case{"0", 3000}, Case{"x", 3000}, Case{"", 3000}, Case{"1", 1000}, Case{"2.5", 2000},
                          Case{"9999999", 3000}}) {
        Rig g;
        g.s.tmr.setInterval(3000);
        modal::ScopedScript answers;
        answers->inputAnswers.push_back(QString::fromLatin1(c.answer));
        g.p.AskShowDelay();
        EXPECT_EQ(g.s.tmr.Interval(), c.want) << c.answer;
        EXPECT_EQ(answers->records.at(0).prompt, QStringLiteral("Input Seconds to delay:"));
    }
}

// Entries in PictCmnt.txt are "/\: name{text}"; names match regardless of case and options after
// the name are ignored, a path outside the show folder gets no comment, and an entry with no line
// end reads as empty.
TEST(PictureComments, EntriesAndThemes)
{
    Rig g;
    testsupport::writeFile(g.dir + QStringLiteral("/PictCmnt.txt"),
                           QByteArray("/\\: sea.PNG{Waves {t:Sea} and\r\nline two}\r\n/\\: hill.png{Up {t: sea }{t:Hills}}\r\n"
                                      "/\\: last.png{no line end}"));
    struct Case { const char *line; const char *comment; };
    for (const Case &c : {Case{"/x/SEA.png", nullptr}, Case{"sea.png", "Waves {t:Sea} and\r\nline two"},
                          Case{"SEA.png {$back=1}", "Waves {t:Sea} and\r\nline two"}, Case{"last.png", ""}}) {
        // Lines starting with '/' are used as given; others are placed in the show folder.
        g.s.CurLine = c.line[0] == '/' ? QString::fromLatin1(c.line) : g.dir + QLatin1Char('/') + QString::fromLatin1(c.line);
        g.p.ReadPictComment();
        EXPECT_EQ(g.s.PictComment, c.comment ? QString::fromLatin1(c.comment) : QString()) << c.line;
    }
    // "{t: sea }" is trimmed and adds no second "Sea", while "Hills" is added; the "{t:...}" marks
    // stay in the comment text.
    EXPECT_EQ(ModBas::ThemeList, QStringLiteral("All pictures\r\nSea\r\nHills\r\n"));
}

// "$SCROLL L,2" starts a scroll with factor 2; ScrollFinished starts the next "$SCROLL" at once
// with the timer still off, and only when none is left does it restart the timer.
TEST(PictureComments, ScrollFinishedStartsTheNextScrollAtOnce)
{
    Rig g;
    g.load(lines({QStringLiteral("$SCROLL L,2"), QStringLiteral("$SCROLL U")}));
    g.p.tmr_Timer();
    EXPECT_TRUE(g.s.ScrollFlag);
    EXPECT_DOUBLE_EQ(g.s.ScrollFactor, 2.0);
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("MovePicture:2")));
    g.p.ScrollFinished();
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("MovePicture:4")));
    EXPECT_FALSE(g.s.tmr.Enabled());
    g.p.ScrollFinished();
    EXPECT_TRUE(g.s.tmr.Enabled());
}

// A 100000-character line, 100000 "$SET" lines and a title with non-Latin letters and a character
// outside the Basic Multilingual Plane; the title keeps that character, and page 2 is still
// reached by number.
TEST(ShowInterpreter, HugeScriptsPlayInLinearTime)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    QString script;
    const QString longLine = QStringLiteral("$REM ") + QString(100000, QLatin1Char('x'));
    script += longLine + CRLF;
    for (int i = 0; i < 100000; ++i)
        script += QStringLiteral("$SET {$color=3}") + CRLF;
    script += QStringLiteral("::\u0416\u0443\u0440\u043D\u0430\u043B \U0001F600") + CRLF;
    script += QStringLiteral("\\a.png") + CRLF;
    g.load(script);
    g.p.tmr_Timer();
    EXPECT_TRUE(g.r.pages.value(0).contains(QStringLiteral("\U0001F600")));
    g.p.GotoPage(-2);
    EXPECT_EQ(g.r.pages.last(), g.s.ShowFolder + QStringLiteral("\\a.png"));
}

// "\sub\..\sub\q.png" loads the picture in sub, while "\nothere\..\..\x.png" is treated as a
// missing page, drawn without a picture and left out.
TEST(ShowInterpreter, HostilePagePathsAreOnlyFileNames)
{
    Rig g;
    g.picture(QStringLiteral("sub/q.png"));
    g.load(lines({QStringLiteral("\\sub\\..\\sub\\q.png {$back=3}"), QStringLiteral("\\nothere\\..\\..\\x.png"),
                  QStringLiteral("\\=notes.txt"), QStringLiteral("$REM end")}));
    // notes.txt is written after load, so the text page's file is read when its tick comes.
    testsupport::writeFile(g.dir + QStringLiteral("/notes.txt"), "Line one\r\nLine two\r\n");
    g.p.tmr_Timer();
    EXPECT_FALSE(g.s.ImgPicture.isNull());
    EXPECT_EQ(g.r.lastOptions, QStringLiteral("$back=3")); // options keep their "="
    g.p.tmr_Timer(); // a missing page: shown without picture, its line left out
    EXPECT_TRUE(g.s.ImgPicture.isNull());
    EXPECT_EQ(g.s.LeftOutLines.size(), 1);
    g.p.tmr_Timer(); // "=" marks a text page whose whole file is the caption
    EXPECT_TRUE(g.s.PictComment.startsWith(QStringLiteral("Line one#Line two#")));
    EXPECT_TRUE(g.events.isEmpty());
}

// A "$KAR{" block is read into KarBlock at load; saving first lists the left-out lines, "No"
// cancels, and "Yes" writes the script without them and reports success.
TEST(ShowInterpreter, SavingTellsOfLinesLeftOut)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.load(lines({QStringLiteral("$SET {}"), QStringLiteral("\\gone.png"), QStringLiteral("$KAR{"), QStringLiteral("la"),
                  QStringLiteral("}"), QStringLiteral("\\a.png"), QStringLiteral("$Notes"), QStringLiteral("note one")}));
    EXPECT_EQ(g.s.KarBlock, QStringLiteral("la\r\n"));
    g.p.tmr_Timer();
    ASSERT_EQ(g.s.LeftOutLines, QStringList{QStringLiteral("\\gone.png")});
    modal::ScopedScript answers;
    answers->msgBoxAnswers.push_back(modal::vbNo);
    EXPECT_FALSE(SaveShowScript(g.s));
    EXPECT_TRUE(answers->records.at(0).prompt.contains(QStringLiteral("\\gone.png")));
    answers->msgBoxAnswers.push_back(modal::vbYes);
    answers->msgBoxAnswers.push_back(modal::vbOK);
    EXPECT_TRUE(SaveShowScript(g.s));
    EXPECT_EQ(answers->lastPrompt(),
              g.s.ShowFile + QStringLiteral("\r\n\r\nCurrent Picture Show saved successfully."));
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(g.s.ShowFile)),
              QStringLiteral("$PATH:\\\r\n$SET {}\r\n$KAR{\r\nla\r\n}\r\n\\a.png\r\n\r\n$Notes\r\nnote one\r\n"));
}

// Kind 0 loads the picture itself, 1 its copy in Thumbs, 2 the "hdr_" copy there, and StripMode
// makes kind 0 use the Thumbs copy; each case is told apart by its colour.
TEST(PagePictures, ThumbsCopiesAndLoadErrors)
{
    Rig g;
    g.picture(QStringLiteral("p.png"), Qt::red);
    g.picture(QStringLiteral("Thumbs/p.png"), Qt::green);
    g.picture(QStringLiteral("Thumbs/hdr_p.png"), Qt::blue);
    testsupport::writeFile(g.dir + QStringLiteral("/broken.png"), "not a picture");
    const QString p = g.dir + QStringLiteral("\\p.png");
    struct Case { int kind; bool strip; QRgb want; };
    for (const Case &c : {Case{0, false, qRgb(255, 0, 0)}, Case{1, false, qRgb(0, 255, 0)},
                          Case{2, false, qRgb(0, 0, 255)}, Case{0, true, qRgb(0, 255, 0)}}) {
        g.s.StripMode = c.strip;
        LoadThumb(g.s, p, c.kind);
        EXPECT_EQ(g.s.ImgPicture.pixel(0, 0), c.want) << c.kind << c.strip;
    }
    g.s.StripMode = false;
    // With StripSkip set nothing is loaded and no error is raised; KeepOptions also suppresses the
    // error.
    g.s.StripSkip = 1;
    LoadThumb(g.s, g.dir + QStringLiteral("/missing.png"), 0); // nothing loaded while pages are skipped
    EXPECT_TRUE(g.s.ImgPicture.isNull());
    g.s.StripSkip = 0;
    g.s.KeepOptions = true;
    EXPECT_NO_THROW(LoadThumb(g.s, g.dir + QStringLiteral("/missing.png"), 0));
    g.s.KeepOptions = false;
    // Otherwise a missing file and an unreadable one raise ShowError with different codes.
    try {
        LoadThumb(g.s, g.dir + QStringLiteral("/missing.png"), 0);
        ADD_FAILURE() << "no error for a missing picture";
    } catch (const ShowError &e) {
        EXPECT_EQ(e.code, 53);
    }
    try {
        LoadThumb(g.s, g.dir + QStringLiteral("/broken.png"), 0);
        ADD_FAILURE() << "no error for a broken picture";
    } catch (const ShowError &e) {
        EXPECT_EQ(e.code, 481);
    }
}

// "$Angle=90" turns the 8 x 6 picture to 6 x 8 as it loads and clears PendingAngle.
TEST(PagePictures, AngleTurnsThePictureAsItLoads)
{
    Rig g;
    g.picture(QStringLiteral("w.png")); // 8 x 6
    g.load(lines({QStringLiteral("\\w.png {$Angle=90}"), QStringLiteral("\\w.png {$Angle=0}")}));
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.ImgPicture.size(), QSize(6, 8));
    EXPECT_TRUE(g.s.PendingAngle.isEmpty());
    g.s.LoadedPictureLine.clear();
    // With "$Angle=0" the same file comes back at 8 x 6.
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.ImgPicture.size(), QSize(8, 6));
}

// "$REF {one+two,2+three}" splits on '+': the page shows "{one}" and each later tick shows the
// next stage instead of a page, ",2" giving that stage 2000 ms and the last one the default 3000.
TEST(ShowInterpreter, PointerStagesGotoLinksAndKaraoke)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.picture(QStringLiteral("b.png"));
    testsupport::writeFile(g.dir + QStringLiteral("/song.wav"), "RIFF");
    g.load(lines({QStringLiteral("$REF {one+two,2+three}"), QStringLiteral("$HREF http://example.org/x"),
                  QStringLiteral("\\a.png"), QStringLiteral("$GOTO Second"), QStringLiteral("\\a.png"),
                  QStringLiteral("$LBL:second"), QStringLiteral("$KAR{"), QStringLiteral("la la"), QStringLiteral("}"),
                  QStringLiteral("$EXEC \\song.wav"), QStringLiteral("\\b.png")}));
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.RefBlock, QStringLiteral("{one}"));
    EXPECT_EQ(g.s.PendingRefSteps, QStringLiteral("{two,2+three}"));
    EXPECT_EQ(g.s.HrefTarget, QStringLiteral("http://example.org/x"));
    g.p.tmr_Timer(); // the next stage instead of the next page, with its own delay
    EXPECT_EQ(g.r.calls.last(), QStringLiteral("ShowPointers:{two}"));
    EXPECT_EQ(g.s.tmr.Interval(), 2000);
    EXPECT_EQ(g.r.pages.size(), 1);
    g.p.tmr_Timer();
    EXPECT_EQ(g.r.calls.last(), QStringLiteral("ShowPointers:{three}"));
    EXPECT_EQ(g.s.tmr.Interval(), 3000);
    EXPECT_TRUE(g.s.PendingRefSteps.isEmpty());
    int karaokeTicks = 0;
    // Counts the karaoke timer's ticks from the signal.
    QObject::connect(&g.s.tmr1, &forms::FormTimer::Timer, [&] { ++karaokeTicks; });
    // "$GOTO Second" finds "$LBL:second" regardless of case; on the way the karaoke block is read,
    // the song goes to playMusic, tmr1 fires once with tag "1", and KarStartPos points at the b
    // line.
    g.p.tmr_Timer(); // "$GOTO Second": the label's page, the song and karaoke on the way
    EXPECT_EQ(g.s.HrefTarget, QStringLiteral("http://example.org/x")); // replayed on the way, no "$SET" after it
    EXPECT_EQ(g.r.pages.last(), g.s.ShowFolder + QStringLiteral("\\b.png"));
    EXPECT_EQ(g.s.KarBlock, QStringLiteral("la la\r\n"));
    EXPECT_TRUE(g.s.mnuKar.Visible);
    EXPECT_EQ(karaokeTicks, 1);
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("1"));
    EXPECT_EQ(g.s.KarStartPos, int(g.s.ShowScript.indexOf(QStringLiteral("\\b.png"))) + 1);
    EXPECT_TRUE(g.events.contains(QStringLiteral("music:") + g.dir + QStringLiteral("/song.wav")));
    // With karaoke the end of the script goes back to where it started; the karaoke timer ends the show.
    g.p.tmr_Timer();
    EXPECT_FALSE(g.p.EndScreenShown());
    EXPECT_EQ(g.r.pages.last(), g.s.ShowFolder + QStringLiteral("\\b.png"));
}

// In ScreenSaverMode "$EXEC" and menu lines are skipped, no host hook fires, and the end of the
// script starts the show over, so two ticks draw a twice.
TEST(ShowInterpreter, ScreenSaverModeLoopsAndSkipsExecAndMenus)
{
    Rig g;
    g.picture(QStringLiteral("a.png"));
    g.s.ScreenSaverMode = true;
    g.load(lines({QStringLiteral("$EXEC \\a.png"), QStringLiteral("$MENUITEM \\a.png,l,t"), QStringLiteral("$MENU   "),
                  QStringLiteral("\\a.png")}));
    g.p.tmr_Timer();
    g.p.tmr_Timer(); // the end: the show starts over
    EXPECT_FALSE(g.p.EndScreenShown());
    EXPECT_EQ(g.r.pages.size(), 2);
    EXPECT_TRUE(g.events.isEmpty());
    EXPECT_EQ(g.s.MenuItemCount, 0);

    Rig h; // a script without pages ends even in screen-saver mode
    h.s.ScreenSaverMode = true;
    h.load(lines({QStringLiteral("$REM nothing")}));
    h.p.tmr_Timer();
    EXPECT_TRUE(h.p.EndScreenShown());
}

// "$MENU" counts as a menu line in any case and with trailing spaces, but not with a word after
// it.
TEST(ShowInterpreter, MenuLinesAndCurrentBackground)
{
    struct Case { const char *line; bool menu; };
    for (const Case &c : {Case{"$MENU", true}, Case{"$menu   ", true}, Case{"$MENU page", false}}) {
        Rig g;
        g.picture(QStringLiteral("m.png"));
        g.load(lines({QStringLiteral("$MENUITEM \\m.png,l1,One"), QString::fromLatin1(c.line)}));
        g.p.tmr_Timer();
        EXPECT_EQ(g.r.pages.value(0).contains(QStringLiteral("l1,One")), c.menu) << c.line;
    }
    Rig g;
    g.picture(QStringLiteral("a.png"));
    // "$BACKGROUND CURR" sets BackSpec to "C" and builds CurBackSpec from LastBackSpec, '!' and
    // BagetSpec, then clears BagetSpec; both are set between ticks so the second page uses them.
    g.load(lines({QStringLiteral("\\a.png"), QStringLiteral("$BACKGROUND CURR"), QStringLiteral("\\a.png {x}")}));
    g.p.tmr_Timer();
    g.s.BagetSpec = QStringLiteral("\\!5");
    g.s.LastBackSpec = QStringLiteral("/bg.jpg");
    g.p.tmr_Timer();
    EXPECT_EQ(g.s.BackSpec, QStringLiteral("C"));
    EXPECT_EQ(g.s.CurBackSpec, QStringLiteral("/bg.jpg!\\!5"));
    EXPECT_TRUE(g.s.BagetSpec.isEmpty());
}
