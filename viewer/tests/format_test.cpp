// Loading show scripts, page options and backgrounds, the command line, the show history and the viewer module.
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StartUp.h"

#include <QFile>
#include <QImage>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Line ending used by every script and history line here; the history test below builds its
// oversized file from it.
const QString CRLF = QStringLiteral("\r\n");
}

// TakeKaraokeBlock moves the lines between "$kar{" and "}" into kar, keeping the block's last
// CRLF, and puts a single "$REM KRK" line in place of the whole block.
TEST(ScriptFormat, KaraokeBlockBecomesOneLine)
{
    QString script = QStringLiteral("::T\r\n$kar{\r\nla la\r\n}\r\n\\a.jpg\r\n");
    QString kar;
    // ASSERT, because the script check below only makes sense once a block was taken.
    ASSERT_TRUE(TakeKaraokeBlock(script, kar));
    EXPECT_EQ(kar, QStringLiteral("la la\r\n"));
    EXPECT_EQ(script, QStringLiteral("::T\r\n$REM KRK\r\n\\a.jpg\r\n"));
    // A block with no closing brace is refused; the test does not check what open or kar hold
    // afterwards.
    QString open = QStringLiteral("x\r\n$KAR{\r\nno end");
    EXPECT_FALSE(TakeKaraokeBlock(open, kar));
}

// Each case is one PrescanScript rewrite: leading spaces or a tab are stripped, every empty line
// between two lines is removed rather than kept as one, $PLAY becomes $EXEC, "$Label one" becomes
// "$LBL:one", and the name CURTAN.JPG becomes Curtain.jpg.
TEST(ScriptFormat, Normalising)
{
    struct Case { const char *in; const char *out; };
    const Case cases[] = {
        {"a\r\n      $DELAY 2\r\n", "a\r\n$DELAY 2\r\n"},
        {"a\r\n\t$TIMER 1\r\n", "a\r\n$TIMER 1\r\n"},
        {"a\r\n\r\n\r\n\r\nb\r\n", "a\r\nb\r\n"},
        {"x\r\n$PLAY \\m.wav\r\n", "x\r\n$EXEC \\m.wav\r\n"},
        {"x\r\n$Label one\r\n", "x\r\n$LBL:one\r\n"},
        {"x\r\n\\CURTAN.JPG\r\n", "x\r\n\\Curtain.jpg\r\n"},
    };
    for (const Case &c : cases) {
        QString s = QString::fromLatin1(c.in);
        PrescanScript(s);
        // Streaming c.in names the failing case in the gtest message.
        EXPECT_EQ(s, QString::fromLatin1(c.out)) << c.in;
    }
}

// CutNotesTail drops everything from the $NOTES line onward, together with the empty line before
// it, so s keeps only "a\r\n"; notes gets the lines after it, and the rest of the $NOTES line
// ("here") is lost.
TEST(ScriptFormat, NotesTailPlainListsAndFolderLists)
{
    QString s = QStringLiteral("a\r\n\r\n$NOTES here\r\n/\\: g{\r\n}\r\n");
    QString notes;
    CutNotesTail(s, notes);
    EXPECT_EQ(s, QStringLiteral("a\r\n"));
    EXPECT_EQ(notes, QStringLiteral("/\\: g{\r\n}\r\n"));
    QString bare = QStringLiteral("a\r\n$Notes");
    // notes still holds the previous tail here, so an empty result shows the call overwrites it
    // rather than appending.
    CutNotesTail(bare, notes);
    EXPECT_TRUE(notes.isEmpty());

    QString list = QStringLiteral("one.jpg\r\ntwo.jpg\r\n");
    // Each bare name gets the list file's folder in front, and the call returns true.
    EXPECT_TRUE(PrefixPlainList(list, QStringLiteral("/home/u/shows/list.q7m")));
    EXPECT_EQ(list, QStringLiteral("/home/u/shows/one.jpg\r\n/home/u/shows/two.jpg\r\n"));
    QString withPath = QStringLiteral("\\one.jpg\r\n");
    // A line that starts with a backslash makes PrefixPlainList return false.
    EXPECT_FALSE(PrefixPlainList(withPath, QStringLiteral("/home/u/shows/list.q7m")));

    const QString dir = testsupport::freshFolder(QStringLiteral("defdir"));
    testsupport::writeFile(dir + QStringLiteral("/pics/b.JPG"), "x");
    testsupport::writeFile(dir + QStringLiteral("/pics/a.gif"), "x");
    // The .txt file must not appear in the expansion, which lists only the picture files.
    testsupport::writeFile(dir + QStringLiteral("/pics/notes.txt"), "x");
    QString def = QStringLiteral("::T\r\n$DEFDIR $path/pi+cs\r\nignored\r\n");
    // The $DEFDIR line and every line after it ("ignored") are replaced by the folder's files with
    // dir put in for $path; a.gif comes before b.JPG although b was written first, and the
    // extension keeps its case.
    ASSERT_TRUE(ExpandDefDir(def, dir));
    EXPECT_EQ(def, QStringLiteral("::T\r\n") + dir + QStringLiteral("/pics/a.gif\r\n") + dir +
                       QStringLiteral("/pics/b.JPG\r\n"));
}

TEST(ScriptFormat, EncodingsOfScriptFiles)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("enc"));
    const QString text = QStringLiteral("::\u041F\u0440\u0438\u0432\u0435\u0442\r\n\\a.jpg\r\n");
    // UTF-16LE with a byte-order mark, windows-1251 and UTF-8 are each written in turn and must
    // load back to the same text.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder cp1251("windows-1251");
    // A named codec can be missing from the Qt build, in which case the encoder is invalid and the
    // loop would test nothing.
    ASSERT_TRUE(cp1251.isValid());
    for (const QByteArray &bytes : {QByteArray(utf16.encode(text)), QByteArray(cp1251.encode(text)), text.toUtf8()}) {
        // The same file name is overwritten on each pass.
        const QString file = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), bytes);
        // A fresh state each pass keeps ShowScript from an earlier encoding out of the comparison.
        ViewerState s;
        ASSERT_TRUE(LoadShowScript(s, file));
        EXPECT_EQ(s.ShowScript, text);
    }
    ViewerState s;
    // A missing show script gives false, while GetFileText on a missing file throws ShowError.
    EXPECT_FALSE(LoadShowScript(s, dir + QStringLiteral("/missing.q7m")));
    EXPECT_THROW(GetFileText(dir + QStringLiteral("/missing.txt")), ShowError);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing.txt"))); // a read never creates the file
    // For this name the result is two spaces and no ShowError, although the path lies under a
    // folder that is not created here.
    EXPECT_EQ(GetFileText(QStringLiteral("/nowhere/EMPTY.TXT")), QStringLiteral("  "));
}

// Every case starts from TextColorNo 11, DefTextColorNo 7 and BlackWhite true; the options not
// named in a line show what ParseShowOptions leaves or resets.
TEST(PageOptions, OptionValuesIntoTheState)
{
    struct Case { const char *line; int frame; int color; const char *back; bool bw; };
    // Frame: DEF gives 0, 0 gives 1 and 19 gives 20, while 20 and 25 stay as given. "DeFaUlT"
    // takes DefTextColorNo (7), an empty colour keeps 11, "{$back=5" without its brace leaves
    // BackSpec unchanged, " 7 " is trimmed to "7", and BlackWhite ends false unless blkwht=yes.
    const Case cases[] = {
        {"{$frame=DEF}", 0, 11, "12632256", false},  {"{$frame=0}", 1, 11, "12632256", false},
        {"{$frame=19}", 20, 11, "12632256", false},  {"{$FRAME=20}", 20, 11, "12632256", false},
        {"{$frame=25}", 25, 11, "12632256", false},  {"{$color=DeFaUlT}", 0, 7, "12632256", false},
        {"{$color=}", 0, 11, "12632256", false},     {"{$back=5", 0, 11, "12632256", false},
        {"{$back= 7 }", 0, 11, "7", false},          {"{$blkwht=yes}", 0, 11, "12632256", true},
        {"{$blkwht=No}", 0, 11, "12632256", false},
    };
    for (const Case &c : cases) {
        ViewerState s;
        s.DefTextColorNo = 7;
        s.TextColorNo = 11;
        s.BlackWhite = true;
        ParseShowOptions(s, QString::fromLatin1(c.line));
        EXPECT_EQ(s.TextFrameNo, c.frame) << c.line;
        EXPECT_EQ(s.TextColorNo, c.color) << c.line;
        EXPECT_EQ(s.BackSpec, QString::fromLatin1(c.back)) << c.line;
        EXPECT_EQ(s.BlackWhite, c.bw) << c.line;
    }
    // With KeepOptions set, the colour option is not applied (TextColorNo stays 11), yet
    // PendingAngle, XRate and BlackWhite are still cleared.
    ViewerState s;
    s.KeepOptions = true;
    s.PendingAngle = QStringLiteral("90");
    s.XRate = 2;
    s.BlackWhite = true;
    ParseShowOptions(s, QStringLiteral("{$color=3}"));
    EXPECT_TRUE(s.PendingAngle.isEmpty());
    EXPECT_EQ(s.XRate, 0);
    EXPECT_FALSE(s.BlackWhite);
    EXPECT_EQ(s.TextColorNo, 11);
    // The key matches regardless of case and the first match wins, so "1" rather than "2".
    EXPECT_EQ(GetOptionValue(QStringLiteral("{$A=1}{$a=2}"), QStringLiteral("$a=")), QStringLiteral("1"));
    // A value runs to its closing brace and may hold a CRLF.
    EXPECT_EQ(GetOptionValue(QStringLiteral("{$text=x\r\n}"), QStringLiteral("$text=")), QStringLiteral("x\r\n"));
}

TEST(PageOptions, BackgroundNumbers)
{
    ViewerState s;
    const QString lively = QStringLiteral("(0.468|0.44|0.01|0.01|1)");
    // Numbers 0, 1 and 14 give the same spec, as the three checks show; 2 and 4 differ only in the
    // third and fourth fields.
    EXPECT_EQ(GetBackgroundSpec(s, 1), lively);
    EXPECT_EQ(GetBackgroundSpec(s, 0), lively);
    EXPECT_EQ(GetBackgroundSpec(s, 14), lively);
    EXPECT_EQ(GetBackgroundSpec(s, 2), QStringLiteral("(0.468|0.44|0.0002|0.0002|1)"));
    EXPECT_EQ(GetBackgroundSpec(s, 4), QStringLiteral("(0.468|0.44|0|0|1)"));
    EXPECT_EQ(GetBackgroundSpec(s, 5), QStringLiteral("0"));
    EXPECT_EQ(GetBackgroundSpec(s, 11), QStringLiteral("\\Sack.gif"));
    s.LastBackSpec = QStringLiteral("/p/bg.jpg");
    s.BagetSpec = QStringLiteral("\\!4");
    // Number 13 returns "C" and sets CurBackSpec from LastBackSpec: with BagetSpec "\!4" the two
    // are joined by "!", while with "\ab" below only LastBackSpec remains.
    EXPECT_EQ(GetBackgroundSpec(s, 13), QStringLiteral("C"));
    EXPECT_EQ(s.CurBackSpec, QStringLiteral("/p/bg.jpg!\\!4"));
    s.BagetSpec = QStringLiteral("\\ab");
    GetBackgroundSpec(s, 13);
    EXPECT_EQ(s.CurBackSpec, QStringLiteral("/p/bg.jpg"));

    // The menu's Tag picks the background number; 5 is the one GetBackgroundSpec maps to "0"
    // above.
    s.mnuRSR.Tag = QStringLiteral("5");
    // Each click flips Checked. Checking copies the tagged spec into both BackSpec and
    // RandomBackSpec, and unchecking puts DefBackSpec back.
    mnuRSR_Click(s);
    EXPECT_TRUE(s.mnuRSR.Checked);
    EXPECT_EQ(s.BackSpec, QStringLiteral("0"));
    EXPECT_EQ(s.RandomBackSpec, QStringLiteral("0"));
    mnuRSR_Click(s);
    EXPECT_FALSE(s.mnuRSR.Checked);
    EXPECT_EQ(s.BackSpec, s.DefBackSpec);
}

TEST(CommandLine, ArgumentVectors)
{
    using K = StartRequest::Kind;
    // path is checked as showPath, picturePath or helpFile depending on the kind; an empty path
    // skips the helpFile check.
    struct Case { QStringList args; K kind; const char *path; const char *seconds; const char *label; };
    const QString prog = ProgramFolder::path();
    // A .q7m gets 3 seconds but ".q7m.bak" gets 6. A path with " /scr " inside one argument stays
    // whole. "/Tips" opens Tips but "/tips" is a help file. "/pic" on an .AVI gives ShellOpen
    // rather than Picture.
    const Case cases[] = {
        {{}, K::HelpPane, "", "", ""},
        {{QStringLiteral("/home/u/Trip.q7m")}, K::Show, "/home/u/Trip.q7m", "3", ""},
        {{QStringLiteral("/home/u/Trip.Q7M"), QStringLiteral("/show:10"), QStringLiteral("/lbl:m1")}, K::Show,
         "/home/u/Trip.Q7M", "10", "m1"},
        {{QStringLiteral("/home/u/Trip.q7m.bak")}, K::Show, "/home/u/Trip.q7m.bak", "6", ""},
        {{QStringLiteral("/home/u/a /scr b.q7m")}, K::Show, "/home/u/a /scr b.q7m", "3", ""},
        {{QStringLiteral("/Tips")}, K::Tips, "", "", ""},
        {{QStringLiteral("/tips")}, K::HelpPane, "/tips", "", ""},
        {{QStringLiteral("page.nlg")}, K::HelpPane, "", "", ""},
        {{QStringLiteral("/")}, K::HelpPane, "/", "", ""},
        {{QStringLiteral("/docs/")}, K::HelpPane, "/docs/", "", ""},
        {{QStringLiteral("/p/a.jpg"), QStringLiteral("/pic:2")}, K::Picture, "/p/a.jpg", "", ""},
        {{QStringLiteral("/p/a.AVI"), QStringLiteral("/pic")}, K::ShellOpen, "/p/a.AVI", "", ""},
        {{QStringLiteral("/CmpDlg")}, K::CompareDlg, "", "", ""},
    };
    for (const Case &c : cases) {
        // true asks for a full parse; a restart passes false.
        const StartRequest r = ParseCommandLine(c.args, true);
        const QString where = c.args.join(QLatin1Char('|'));
        // Kinds are compared as int so a failure prints numbers.
        EXPECT_EQ(int(r.kind), int(c.kind)) << where.toStdString();
        if (c.kind == K::Show) {
            EXPECT_EQ(r.showPath, QString::fromLatin1(c.path)) << where.toStdString();
            EXPECT_EQ(r.seconds, QString::fromLatin1(c.seconds)) << where.toStdString();
            EXPECT_EQ(r.label, QString::fromLatin1(c.label)) << where.toStdString();
        } else if (c.kind == K::Picture || c.kind == K::ShellOpen) {
            EXPECT_EQ(r.picturePath, QString::fromLatin1(c.path));
        } else if (c.kind == K::HelpPane && *c.path) {
            EXPECT_EQ(r.helpFile, QString::fromLatin1(c.path)) << where.toStdString();
        }
    }
    // A bare .nlg name resolves to the program folder's Wizards subfolder.
    EXPECT_EQ(ParseCommandLine({QStringLiteral("page.nlg")}, true).helpFile, prog + QStringLiteral("/Wizards/page.nlg"));
    // "/scr" sets screenSaver and "/$path=" supplies baseFolder.
    const StartRequest scr = ParseCommandLine({QStringLiteral("/s/x.q7m"), QStringLiteral("/scr"),
                                               QStringLiteral("/$path=/base")}, true);
    EXPECT_TRUE(scr.screenSaver);
    EXPECT_EQ(scr.baseFolder, QStringLiteral("/base"));
    // picOption keeps the text after "/pic", colon included.
    EXPECT_EQ(ParseCommandLine({QStringLiteral("/p/a.jpg"), QStringLiteral("/pic:off")}, true).picOption,
              QStringLiteral(":off"));
    // A restart reads only the show switches.
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("/s/x.q7m"), QStringLiteral("/scr")}, false).screenSaver);
    // Relative show paths resolve against the program folder; absolute ones come back unchanged.
    EXPECT_EQ(AbsoluteShowPath(QStringLiteral("ShowPold/Sample.q7m")), prog + QStringLiteral("/ShowPold/Sample.q7m"));
    EXPECT_EQ(AbsoluteShowPath(QStringLiteral("/abs/x.q7m")), QStringLiteral("/abs/x.q7m"));
    // ShowArguments rebuilds the switches ParseCommandLine reads, leaving spaces inside single
    // elements without quoting.
    EXPECT_EQ(ShowArguments(QStringLiteral("/a b.q7m"), QStringLiteral("3"), QStringLiteral("L 1")),
              (QStringList{QStringLiteral("/a b.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:L 1")}));
}

TEST(ShowHistory, MostRecentFirstOnceAndCut)
{
    const QString hist = ProgramFolder::path() + QStringLiteral("/Q7MHist.txt");
    // Removing first lets the next save meet no history file.
    QFile::remove(hist);
    SaveShowName(QStringLiteral("/s/A.q7m"));
    EXPECT_FALSE(QFile::exists(hist)); // nothing creates the history
    // A history consisting of one CRLF lets saves start adding to it.
    testsupport::writeFile(hist, "\r\n");
    SaveShowName(QStringLiteral("/s/A.q7m"));
    SaveShowName(QStringLiteral("/s/B.q7m"));
    SaveShowName(QStringLiteral("/s/A.q7m"));
    SaveShowName(QStringLiteral("ab"));
    // Saving A again moves it to the front without a second copy; "ab" adds no entry; the leading
    // CRLF is kept.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(hist)), QStringLiteral("\r\n/s/A.q7m\r\n/s/B.q7m\r\n"));
    // The menu is "Others...\r\n" followed by the file's text.
    EXPECT_EQ(ShowHistoryMenu(), QStringLiteral("Others...\r\n\r\n/s/A.q7m\r\n/s/B.q7m\r\n"));

    QString big = CRLF;
    for (int i = 0; big.size() < 10500; ++i)
        big += QStringLiteral("/shows/number%1.q7m").arg(i, 6, 10, QLatin1Char('0')) + CRLF;
    testsupport::writeFile(hist, big.toUtf8());
    SaveShowName(QStringLiteral("/s/New.q7m"));
    const QString cut = QString::fromUtf8(testsupport::readFile(hist));
    // The cut file holds at most 8000 characters, starts with the new name and ends on a whole
    // ".q7m" line, not mid-name.
    EXPECT_LE(cut.size(), 8000);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("\r\n/s/New.q7m\r\n")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".q7m\r\n")));

    // A read-only history stays as it is.
    QFile::setPermissions(hist, QFile::ReadOwner);
    // With the file read-only, the save raises nothing the test sees and leaves the content as it
    // was.
    SaveShowName(QStringLiteral("/s/Other.q7m"));
    // Write permission comes back before the check so later runs can remove and rewrite the file.
    QFile::setPermissions(hist, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(hist)), cut);
}

TEST(ViewerModule, IndexColours)
{
    struct Case { const char *no; forms::Color want; bool ok; };
    for (const Case &c : {Case{"1", forms::RGB(192, 192, 192), true}, Case{"3", forms::RGB(255, 192, 192), true},
                          Case{"7", forms::RGB(128, 255, 255), true}, Case{"9", forms::RGB(128, 255, 128), true},
                          Case{"0", forms::vbWhite, true}, Case{"10", forms::vbWhite, true},
                          Case{"-2", forms::vbWhite, true}, Case{"", forms::vbWhite, false},
                          Case{"x", forms::vbWhite, false}}) {
        // ok starts opposite to the expected value, so each case proves GetIndexColor writes it.
        // 1, 3, 7 and 9 map to fixed colours; 0, 10 and -2 give white with ok true, while "" and
        // "x" give white with ok false.
        bool ok = !c.ok;
        EXPECT_EQ(GetIndexColor(QString::fromLatin1(c.no), &ok), c.want) << c.no;
        EXPECT_EQ(ok, c.ok) << c.no;
    }
}

TEST(ViewerModule, RotationAgainstReference)
{
    // Every pixel gets a different colour, so a shifted sample shows up.
    QImage src(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgb(x * 50, y * 60, 10 + x + y));
    // 0 degrees into the same size: the source but its last column and row, which stay black.
    QImage same(5, 4, QImage::Format_RGB32);
    // The last column and row stay black because the rule below never samples ix >= width-1 or iy
    // >= height-1, the bilinear step needing ix+1 and iy+1.
    RotatePoints(src, same, 0, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(same.pixel(x, y), (x == 4 || y == 3) ? qRgb(0, 0, 0) : src.pixel(x, y)) << x << "," << y;
    // Other angles against a plain transcription of the rule, pixel by pixel.
    auto reference = [](const QImage &from, int tw, int th, double angle, bool smooth) {
        QImage out(tw, th, QImage::Format_RGB32);
        out.fill(Qt::black);
        const int sw = from.width(), sh = from.height();
        // Degrees to radians, negated, because each target pixel is mapped back into the source.
        const double a = -angle * 0.017453292519943;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Example at 0 degrees with tw=sw=5: x=0 gives dx=-2.5 and xs=-2.5+2.5=0, so ix=0
                // and the pixel is copied.
                const double dx = x - tw * 0.5, dy = y - th * 0.5;
                const double xs = dx * std::cos(a) - dy * std::sin(a) + sw * 0.5;
                const double ys = dx * std::sin(a) + dy * std::cos(a) + sh * 0.5;
                const int ix = int(std::floor(xs)), iy = int(std::floor(ys));
                // Pixels mapped outside the sampled area keep the black fill.
                if (ix < 0 || iy < 0 || ix >= sw - 1 || iy >= sh - 1)
                    continue;
                if (!smooth) {
                    out.setPixel(x, y, from.pixel(ix, iy));
                    continue;
                }
                const double fx = xs - ix, fy = ys - iy;
                auto ch = [&](int c) {
                    auto get = [&](int px, int py) {
                        const QRgb p = from.pixel(px, py);
                        return c == 0 ? qRed(p) : (c == 1 ? qGreen(p) : qBlue(p));
                    };
                    // Each column pair is blended vertically and rounded first, then the two
                    // results are blended horizontally and rounded again; with the default
                    // rounding mode nearbyint rounds halves to even.
                    const double l = std::nearbyint((1 - fy) * get(ix, iy) + fy * get(ix, iy + 1));
                    const double r = std::nearbyint((1 - fy) * get(ix + 1, iy) + fy * get(ix + 1, iy + 1));
                    return int(std::clamp(std::nearbyint((1 - fx) * l + fx * r), 0.0, 255.0));
                };
                out.setPixel(x, y, qRgb(ch(0), ch(1), ch(2)));
            }
        return out;
    };
    // The angles include one over 180 and one negative.
    for (double angle : {30.0, 90.0, 200.0, -45.0})
        for (bool smooth : {false, true}) {
            // A 9 x 8 target larger than the source leaves rotated corners outside it.
            QImage big(9, 8, QImage::Format_RGB32);
            RotatePoints(src, big, angle, smooth);
            EXPECT_EQ(big, reference(src, 9, 8, angle, smooth)) << angle << " " << smooth;
            EXPECT_EQ(big.pixel(0, 0), qRgb(0, 0, 0)); // black corners
        }
    // Bilinear half way between two pixels rounds half to even.
    QImage two(3, 2, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(5, 5, 5));
    two.setPixel(0, 1, qRgb(0, 0, 0));
    two.setPixel(1, 1, qRgb(5, 5, 5));
    // A target of width 2 puts its centre at 1.0; the source centre is 1.5, so x = 0 samples 0.5.
    QImage narrow(2, 2, QImage::Format_RGB32);
    // For x=0, y=0, xs = 0 - 1 + 1.5 = 0.5 and ys = 0 - 1 + 1 = 0, so the blend is between 0 and
    // 5.
    RotatePoints(two, narrow, 0, true);
    EXPECT_EQ(qRed(narrow.pixel(0, 0)), 2); // 2.5 → 2
}

TEST(ViewerModule, BlackAndWhiteAndWholeFiles)
{
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(250, 250, 250));
    img.setPixel(1, 0, qRgb(10, 10, 10));
    img.setPixel(2, 0, qRgb(200, 30, 30));
    img.setPixel(3, 0, qRgb(128, 200, 128));
    // FilterPictureBits leaves each pixel pure black or pure white; near-white becomes white and
    // near-black becomes black, while the two coloured pixels are only checked to be one of the
    // two.
    FilterPictureBits(img);
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(img.pixel(x, 0) == qRgb(0, 0, 0) || img.pixel(x, 0) == qRgb(255, 255, 255)) << x;
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));

    const QString file = testsupport::freshFolder(QStringLiteral("put")) + QStringLiteral("/t.txt");
    testsupport::writeFile(file, QByteArray(500, 'x'));
    // Writing "short" over 500 bytes leaves exactly "short", so the old tail is cut off.
    ASSERT_TRUE(PutFileText(file, QStringLiteral("short")));
    EXPECT_EQ(testsupport::readFile(file), QByteArray("short"));
    EXPECT_TRUE(GetExeCommand().endsWith(QStringLiteral("/Nelgar")));
}
