// Picture files, thumbnails and show copies on disk: JPG targets and overwrite rules (read back by QImageReader),
// unique names, the thumbnail threshold, the copy's plan, start files, script and a full disk.
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/FileCopy.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/JpgWriter.h"
#include "viewer/authoring/ShowCopy.h"
#include "viewer/authoring/Thumbs.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"
#include "viewer/tests/RecordingRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cerrno>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::authoring;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Solid-colour RGB32 picture; the tests tell writes apart only by the size that readBack returns.
QImage picture(int w, int h, QColor c = Qt::red)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A noisy picture, so that its JPG is bigger than the thumbnail threshold.
void noisyJpg(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Unsigned arithmetic wraps modulo 2^32, so the multiply below is well defined.
    quint32 x = 12345;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            x = x * 1103515245u + 12345u;
            img.setPixel(i, y, x);
        }
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(img.save(path, "JPG", 95));
}

// Returns the decoded size, or an empty QSize when nothing can be read; format, when asked for,
// gets the reader's format name, taken before decoding.
QSize readBack(const QString &path, QByteArray *format = nullptr)
{
    QImageReader r(path);
    if (format)
        *format = r.format();
    return r.read().size();
}

} // namespace

TEST(JpgWriting, TargetsAndOverwriteRules)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("jpg"));
    ViewerState s;
    modal::ScopedScript script;
    QString error;

    // The target keeps the source's file name and extension (".avi" stays) and puts the prefix in
    // front of it.
    EXPECT_EQ(JpgTarget(dir, QStringLiteral("/v/clip.avi"), QStringLiteral("hdr_")), dir + QStringLiteral("/hdr_clip.avi"));
    // A name with no "/" gives NoName, and nothing is written.
    EXPECT_EQ(WriteJpg(s, picture(40, 30), dir, QStringLiteral("noseparator.jpg"), QString()), JpgOutcome::NoName);

    // Empty prefix: written, then an existing target is left alone without a question.
    ASSERT_EQ(WriteJpg(s, picture(40, 30), dir, QStringLiteral("/x/web.jpg"), QString(), &error), JpgOutcome::Written)
        << error.toStdString();
    // QImageReader reports "jpeg" here, so the written file is a real JPEG.
    QByteArray format;
    EXPECT_EQ(readBack(dir + QStringLiteral("/web.jpg"), &format), QSize(40, 30));
    EXPECT_EQ(format, QByteArray("jpeg"));
    EXPECT_EQ(WriteJpg(s, picture(80, 60), dir, QStringLiteral("/x/web.jpg"), QString()), JpgOutcome::Kept);
    EXPECT_EQ(readBack(dir + QStringLiteral("/web.jpg")), QSize(40, 30));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    // "of_": reported when written; an existing one asks, No keeps it.
    ASSERT_EQ(WriteJpg(s, picture(40, 30), dir, QStringLiteral("/v/clip.JPG"), QStringLiteral("of_")),
              JpgOutcome::Written);
    // The success message is the text, a blank line and the full path; the target keeps the
    // source's upper-case ".JPG".
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File successfully created.") + CRLF + CRLF + dir +
                                        QStringLiteral("/of_clip.JPG"));
    // Queued answers are used by the next question asked, so each one is pushed just before the
    // call that asks.
    script->msgBoxAnswers.push_back(modal::vbNo);
    EXPECT_EQ(WriteJpg(s, picture(80, 60), dir, QStringLiteral("/v/clip.JPG"), QStringLiteral("of_")),
              JpgOutcome::Declined);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File ") + dir + QStringLiteral("/of_clip.JPG exists.") + CRLF +
                                        QStringLiteral("Overwrite it?"));
    // Declined leaves the old 40x30 file in place.
    EXPECT_EQ(readBack(dir + QStringLiteral("/of_clip.JPG")), QSize(40, 30));
    script->msgBoxAnswers.push_back(modal::vbYes);
    EXPECT_EQ(WriteJpg(s, picture(80, 60), dir, QStringLiteral("/v/clip.JPG"), QStringLiteral("of_")),
              JpgOutcome::Written);
    EXPECT_EQ(readBack(dir + QStringLiteral("/of_clip.JPG")), QSize(80, 60));
    // During a show copy no question is asked: the poster is kept.
    s.ShowCopyFolder = dir + QStringLiteral("/copy");
    const int asked = script->count(QStringLiteral("MsgBox"));
    EXPECT_EQ(WriteJpg(s, picture(8, 6), dir, QStringLiteral("/v/clip.JPG"), QStringLiteral("of_")), JpgOutcome::Kept);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), asked);
    // Clearing the folder brings back normal asking for the rest of the test.
    s.ShowCopyFolder.clear();

    // Nothing to write, or a folder that cannot be made: nothing written, no stray file.
    EXPECT_EQ(WriteJpg(s, QImage(), dir, QStringLiteral("/x/none.jpg"), QString()), JpgOutcome::Failed);
    // A null image is Failed and leaves no empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/none.jpg")));
    // A plain file named "afile" means "afile/sub" can never be made as a folder.
    writeFile(dir + QStringLiteral("/afile"), "x");
    EXPECT_EQ(WriteJpg(s, picture(4, 4), dir + QStringLiteral("/afile/sub"), QStringLiteral("/x/a.jpg"), QString(), &error),
              JpgOutcome::Failed);
    // On failure the optional error text is filled in.
    EXPECT_FALSE(error.isEmpty());
}

TEST(JpgWriting, ClipboardPosterAndBitmaps)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("clip"));
    ViewerState s;
    modal::ScopedScript script;
    // The clipboard holds a 30x20 picture; MakeJpgByWord, with word 2 and an empty image, writes a
    // picture of that size.
    PutClipboardImage(picture(30, 20, Qt::blue));
    const QString movie = dir + QStringLiteral("/v.1/clip.avi");
    // PosterName swaps the movie's extension for upper-case ".JPG" in the same folder; the dot in
    // "v.1" is not taken as the extension.
    const QString poster = PosterName(movie);
    EXPECT_EQ(poster, dir + QStringLiteral("/v.1/clip.JPG"));
    ASSERT_EQ(MakeJpgByWord(s, 2, QImage(), QFileInfo(poster).absolutePath(), poster, QStringLiteral("of_")),
              JpgOutcome::Written);
    EXPECT_EQ(readBack(dir + QStringLiteral("/v.1/of_clip.JPG")), QSize(30, 20));
    EXPECT_EQ(s.ImgPicture.size(), QSize(30, 20));
    // The clipboard still holds its picture after the poster is written.
    EXPECT_EQ(ClipboardImage().size(), QSize(30, 20));

    // Posters and unique names take the file name's last ".", never a dotted folder's.
    EXPECT_EQ(PosterName(QStringLiteral("/d/my.films/clip.part1.avi")), QStringLiteral("/d/my.films/clip.part1.JPG"));
    // A name without an extension, or one that is only an extension such as ".avi", gets no poster
    // name.
    EXPECT_EQ(PosterName(QStringLiteral("/d/my.films/clip")), QString());
    EXPECT_EQ(PosterName(QStringLiteral("/d/.avi")), QString());
    // With no extension, ".jpg" in lower case is added; the dotted folder "a.b" is left alone.
    EXPECT_EQ(WebPictureName(QStringLiteral("/d/a.b/pic")), QStringLiteral("/d/a.b/pic.jpg"));

    const QString base = dir + QStringLiteral("/s.d/pic");
    // A free name gets ".bmp" with no underscore.
    EXPECT_EQ(UniquePictureName(base), base + QStringLiteral(".bmp"));
    ASSERT_TRUE(WriteImageFile(picture(5, 5), base + QStringLiteral(".bmp"), "bmp"));
    ASSERT_TRUE(WriteImageFile(picture(5, 5), base + QStringLiteral("_.bmp"), "bmp"));
    // Each name already taken adds one more "_" before ".bmp": pic.bmp and pic_.bmp exist, so the
    // third is pic__.bmp.
    const QString third = UniquePictureName(base);
    EXPECT_EQ(third, base + QStringLiteral("__.bmp"));
    // Bitmap content whatever the extension.
    ASSERT_TRUE(WriteImageFile(picture(7, 3), dir + QStringLiteral("/x.jpg"), "bmp"));
    // "BM" is the bitmap file signature, so the format argument decides the content and the ".jpg"
    // extension does not.
    EXPECT_TRUE(readFile(dir + QStringLiteral("/x.jpg")).startsWith("BM"));

    double w = 0, h = 0;
    // At zoom 2, 3000x2000 becomes 6220x4220: each side is doubled and then 220 is added.
    ZoomedClipSize(3000, 2000, 2, w, h);
    EXPECT_DOUBLE_EQ(w, 6220);
    EXPECT_DOUBLE_EQ(h, 4220);
    // At zoom 1 the width stays the clip's own 3000.
    ZoomedClipSize(3000, 2000, 1, w, h);
    EXPECT_DOUBLE_EQ(w, 3000);
}

TEST(Thumbnails, ThresholdPathsAndPasses)
{
    // The threshold is strict: 60000 bytes needs no thumbnail, 60001 does.
    EXPECT_FALSE(NeedsThumb(QStringLiteral("/p/a.jpg"), 60000));
    EXPECT_TRUE(NeedsThumb(QStringLiteral("/p/a.jpg"), 60001));
    // A picture under a backgrnd folder gets no thumbnail, even at 9000000 bytes.
    EXPECT_FALSE(NeedsThumb(QStringLiteral("/prog/backgrnd/a.jpg"), 9000000));
    // Thumbnails go in a "Thumbs" subfolder next to the picture; the flag adds an "hdr_" prefix.
    EXPECT_EQ(ThumbPath(QStringLiteral("/p/a.jpg")), QStringLiteral("/p/Thumbs/a.jpg"));
    EXPECT_EQ(ThumbPath(QStringLiteral("/p/a.jpg"), true), QStringLiteral("/p/Thumbs/hdr_a.jpg"));

    const QString dir = testsupport::freshFolder(QStringLiteral("thumbs"));
    noisyJpg(dir + QStringLiteral("/big.jpg"), 800, 600);
    ASSERT_GT(QFileInfo(dir + QStringLiteral("/big.jpg")).size(), 60000);
    // small.jpg sits exactly at the threshold; corrupt.jpg is above it but cannot be decoded.
    writeFile(dir + QStringLiteral("/small.jpg"), QByteArray(60000, 'x'));
    writeFile(dir + QStringLiteral("/corrupt.jpg"), QByteArray(70000, 'x'));

    ViewerState s;
    modal::ScopedScript script;
    s.ShowFolder = dir;
    // A leading backslash makes the page line relative to ShowFolder.
    s.CurLine = QStringLiteral("\\big.jpg");
    EXPECT_EQ(PagePicturePath(s), dir + QStringLiteral("/big.jpg"));
    // Outside a thumbnail pass (ThumbMode false) nothing is made.
    EXPECT_EQ(MakeThumbsFolder(s, QSize(200, 200)), ThumbOutcome::Skipped); // not in a pass
    s.ThumbMode = true;
    ASSERT_EQ(MakeThumbsFolder(s, QSize(200, 200)), ThumbOutcome::Made);
    // 800x600 fitted into 200x200 keeps the aspect ratio: 200x150.
    EXPECT_EQ(readBack(dir + QStringLiteral("/Thumbs/big.jpg")), QSize(200, 150));
    // A second pass for new pictures keeps it and says "big.jpg done." in yellow on black; the pass for all
    // makes it again.
    forms::PictureBox pic;
    // The box starts white, so the black pixel at (2,2) after the pass shows that the pass painted
    // the box black.
    pic.resize(300, 120);
    pic.setBackColor(forms::vbWhite);
    EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100), &pic), ThumbOutcome::Kept);
    const QImage shown = pic.Image();
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::black));
    int yellow = 0;
    // Counts exact-yellow pixels from row 53 and column 20 on; more than 20 of them means the
    // yellow status text was drawn there.
    for (int y = 800 / 15; y < shown.height(); ++y)
        for (int x = 300 / 15; x < shown.width(); ++x)
            yellow += QColor(shown.pixel(x, y)) == QColor(Qt::yellow);
    EXPECT_GT(yellow, 20);
    // ThumbsForAll remakes the existing thumbnail, now fitted into 100x100: 100x75.
    s.ThumbsForAll = true;
    EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100), &pic), ThumbOutcome::Made);
    EXPECT_EQ(readBack(dir + QStringLiteral("/Thumbs/big.jpg")), QSize(100, 75));
    // Options after the file name do not change the path; small.jpg is at the threshold, so it is
    // Skipped.
    s.CurLine = QStringLiteral("\\small.jpg {$back=1}");
    EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100)), ThumbOutcome::Skipped);
    s.CurLine = QStringLiteral("\\corrupt.jpg");
    // A file that cannot be decoded is Failed and leaves no thumbnail behind.
    EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100)), ThumbOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Thumbs/corrupt.jpg")));
    s.CurLine = QStringLiteral("\\missing.jpg");
    // A missing picture is Skipped, and like the cases above it leaves ThumbMode on, so the pass
    // goes on.
    EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100)), ThumbOutcome::Skipped);
    EXPECT_TRUE(s.ThumbMode);

    // A folder where Thumbs cannot be made ends the pass with the message.
    if (geteuid() != 0) {
        // Runs only when not root, because root could still create Thumbs in a read-only folder.
        const QString ro = dir + QStringLiteral("/ro");
        noisyJpg(ro + QStringLiteral("/big.jpg"), 800, 600);
        // Owner read and execute only, with no write, so the Thumbs subfolder cannot be created.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Here the page line is an absolute path, not a ShowFolder-relative one.
        s.CurLine = ro + QStringLiteral("/big.jpg");
        EXPECT_EQ(MakeThumbsFolder(s, QSize(100, 100)), ThumbOutcome::NoFolder);
        EXPECT_EQ(script->lastPrompt(), QStringLiteral("Can't create subdirectory Thumbs"));
        // NoFolder, unlike the other outcomes, turns ThumbMode off.
        EXPECT_FALSE(s.ThumbMode);
        // Write permission is given back so the folder can be changed again afterwards.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(ShowCopyPlan, NamesFoldersAndStartFiles)
{
    // Each case pairs a destination and the current show folder with the expected plan: whether it
    // is accepted, whether it is the same folder, the target folder, the subfolder for pictures
    // and the new script path.
    struct Case {
        const char *dest, *show;
        bool ok, same;
        const char *target, *sub, *newShow;
    };
    // The table shows that any extension becomes ".q7m", a bare ".q7m" counts as the name, folders
    // with dots are kept, and "/Shows/S" matches "/shows/s" as the same folder; names with no
    // slash, empty names and names with a quote are refused.
    const Case cases[] = {
        {"/cd/Album.q7m", "/shows/s", true, false, "/cd", "Album/", "/cd/Album.q7m"},
        {"/cd/My Album.txt", "/shows/s", true, false, "/cd", "My Album/", "/cd/My Album.q7m"},
        {"/cd/Album", "/shows/s", true, false, "/cd", "Album/", "/cd/Album.q7m"},
        {"/cd/.q7m", "/shows/s", true, false, "/cd", ".q7m/", "/cd/.q7m.q7m"},
        {"/cd/a.b/x.y.q7m", "/shows/s", true, false, "/cd/a.b", "x.y/", "/cd/a.b/x.y.q7m"},
        {"/Shows/S/new.q7m", "/shows/s", true, true, "/Shows/S", "new/", "/Shows/S/new.q7m"},
        {"noslash", "/shows/s", false, false, "", "", ""},
        {"", "/shows/s", false, false, "", "", ""},
        {"/cd/a\"b.q7m", "/shows/s", false, false, "", "", ""},
    };
    for (const Case &c : cases) {
        // Failures are labelled with the destination of the case being checked.
        SCOPED_TRACE(c.dest);
        const ShowCopyPlan p = PlanShowCopy(QString::fromUtf8(c.dest), QString::fromUtf8(c.show));
        EXPECT_EQ(p.ok, c.ok);
        // The other plan fields are checked only for accepted plans.
        if (!p.ok)
            continue;
        EXPECT_EQ(p.sameFolder, c.same);
        EXPECT_EQ(p.targetFolder, QString::fromUtf8(c.target));
        EXPECT_EQ(p.subFolder, QString::fromUtf8(c.sub));
        EXPECT_EQ(p.newShowPath, QString::fromUtf8(c.newShow));
    }
    // The batch line is the program name, the script name and " /show:3", with CRLF; a name with a
    // space is put in quotes.
    EXPECT_EQ(StartBatText(QStringLiteral("Nelgar"), QStringLiteral("Album.q7m")),
              QStringLiteral("Nelgar Album.q7m /show:3\r\n"));
    EXPECT_EQ(StartBatText(QStringLiteral("Nelgar"), QStringLiteral("My Album.q7m")),
              QStringLiteral("Nelgar \"My Album.q7m\" /show:3\r\n"));
    // Each of these batch-special characters also makes BatchName quote the name.
    for (const char *odd : {"a;b.q7m", "a)b.q7m", "a}b.q7m", "a]b.q7m", "a&b.q7m"})
        EXPECT_TRUE(BatchName(QString::fromUtf8(odd)).startsWith(QLatin1Char('"'))) << odd;
    EXPECT_EQ(AutorunText(QStringLiteral("Nelgar")), QStringLiteral("[autorun]\r\nOPEN=Start.bat\r\nICON=Nelgar, 0\r\n"));
    // The first "$PATH:" line, whatever its case, becomes "$PATH:\" plus the subfolder without its
    // trailing slash; the other lines stay as they were.
    EXPECT_EQ(CopiedScript(QStringLiteral("::T\r\n$path:\\old\r\n\\a.jpg\r\n"), QStringLiteral("Album/")),
              QStringLiteral("::T\r\n$PATH:\\Album\r\n\\a.jpg\r\n"));
    // An empty "$PATH:\" line is rewritten as well.
    EXPECT_EQ(CopiedScript(QStringLiteral("$PATH:\\\r\n\\a.jpg\r\n"), QStringLiteral("Album/")),
              QStringLiteral("$PATH:\\Album\r\n\\a.jpg\r\n"));
    // A "$PATH:" with no line end after it, on the last line, leaves the text unchanged.
    EXPECT_EQ(CopiedScript(QStringLiteral("\\a.jpg\r\n$PATH:"), QStringLiteral("Album/")),
              QStringLiteral("\\a.jpg\r\n$PATH:"));
    // 3145728 + 40000 = 3185728 bytes is 3.038 MB, shown as "3.04 MB"; 1536 bytes is "1.5 KB",
    // with no trailing zero.
    EXPECT_EQ(MeasureText(3.0 * 1024 * 1024 + 40000), QStringLiteral("Files size = 3.04 MB"));
    EXPECT_EQ(MeasureText(1536), QStringLiteral("Files size = 1.5 KB"));
}

TEST(ShowCopyPlan, ViewerProgramFilesFollowTheLinks)
{
    const QString bin = testsupport::freshFolder(QStringLiteral("bin"));
    // The 25-byte fake program holds two NUL-ended library names; ViewerProgramFiles follows them,
    // and the names inside libA.so, so libC.so comes in but libUnused.so does not.
    writeFile(bin + QStringLiteral("/Nelgar"), QByteArray("ELF..libA.so\0..libB.so.1\0", 25));
    writeFile(bin + QStringLiteral("/libA.so"), QByteArray("..libC.so\0", 10));
    writeFile(bin + QStringLiteral("/libB.so.1"), "b");
    writeFile(bin + QStringLiteral("/libC.so"), "c");
    writeFile(bin + QStringLiteral("/libUnused.so"), "u");
    QStringList files = ViewerProgramFiles(bin, QStringLiteral("Nelgar"));
    // Only the file names are compared, sorted, so the order they were found in does not matter.
    for (QString &f : files)
        f = QFileInfo(f).fileName();
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("Nelgar"), QStringLiteral("libA.so"), QStringLiteral("libB.so.1"),
                                  QStringLiteral("libC.so")}));
}

namespace {

// Members are set up in the order they are declared, so s exists before the renderer and the
// player that hold it.
struct CopyRig {
    QString dir = testsupport::freshFolder(QStringLiteral("show"));
    QString cd = testsupport::freshFolder(QStringLiteral("cd"));
    ViewerState s;
    viewer::testing::RecordingRenderer r{s};
    ShowPlayer p{s, r};
    modal::ScopedScript script;

    CopyRig()
    {
        // The state is reset before the script is loaded.
        s.ResetForShow();
        picture(8, 6).save(dir + QStringLiteral("/Harbour.png"));
        picture(8, 6).save(dir + QStringLiteral("/Hills.png"));
        // Only Hills has a thumbnail, and the copy must take it along.
        QDir().mkpath(dir + QStringLiteral("/Thumbs"));
        picture(4, 3).save(dir + QStringLiteral("/Thumbs/Hills.png"));
        writeFile(dir + QStringLiteral("/PictCmnt.txt"), "Hills.png|A hill\r\n");
        const QString file = dir + QStringLiteral("/show.q7m");
        // The script has an empty "$PATH:\" line, a title, Harbour, Hills twice (once with
        // options), a missing picture and a $FIN line.
        writeFile(file, QStringLiteral("$PATH:\\\r\n::Title\r\n\\Harbour.png\r\n\\Hills.png\r\n\\Hills.png {$back=3}\r\n"
                                       "\\Missing.png\r\n$FIN done\r\n")
                            .toUtf8());
        EXPECT_TRUE(LoadShowScript(s, file));
    }
};

} // namespace

TEST(ShowCopyRun, CdImageWithStartFilesAndRelativeScript)
{
    CopyRig g;
    // A copy of the script text is kept to show later that copying does not change it.
    const QString script = g.s.ShowScript;
    const QString dest = g.cd + QStringLiteral("/My Album.q7m");
    // The two false flags (not measuring, not moving, as the later tests show) make a plain copy
    // into "My Album".
    const QString done = CopyShow(g.s, g.p, dest, false, false);
    EXPECT_EQ(done, QStringLiteral("Current Picture Show saved successfully."));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/My Album/Harbour.png")));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/My Album/Hills.png")));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/My Album/Thumbs/Hills.png")));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/My Album/PictCmnt.txt")));
    // The background picture is copied to the CD root even though the script never names it.
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/BackGrnd/Blue.jpg")));
    EXPECT_EQ(readFile(g.cd + QStringLiteral("/Start.bat")), QByteArray("Nelgar \"My Album.q7m\" /show:3\r\n"));
    EXPECT_EQ(readFile(g.cd + QStringLiteral("/AUTORUN.INF")),
              QByteArray("[autorun]\r\nOPEN=Start.bat\r\nICON=Nelgar, 0\r\n"));
    // The copied script's "$PATH:" now points at the picture subfolder.
    EXPECT_TRUE(readFile(g.cd + QStringLiteral("/My Album.q7m")).startsWith("$PATH:\\My Album\r\n::Title\r\n"));
    // The show in memory is unchanged and unmarked; the collect state is gone.
    EXPECT_EQ(g.s.ShowScript, script);
    EXPECT_FALSE(g.s.ScriptChanged);
    EXPECT_TRUE(g.s.ShowCopyFolder.isEmpty());
    EXPECT_FALSE(g.s.ThumbMode);

    // The copy plays from its own folder: its pages resolve there.
    ViewerState c;
    // A fresh state loads the copy, so nothing from the source show is carried over.
    c.ResetForShow();
    ASSERT_TRUE(LoadShowScript(c, g.cd + QStringLiteral("/My Album.q7m")));
    viewer::testing::RecordingRenderer cr{c};
    ShowPlayer cp{c, cr};
    // After two timer ticks the last page shown is Harbour, found in the copy's own subfolder.
    cp.tmr_Timer();
    cp.tmr_Timer();
    ASSERT_FALSE(cr.pages.isEmpty());
    // Backslashes are turned into slashes before the page path is compared.
    EXPECT_EQ(QString(cr.pages.last()).replace(QLatin1Char('\\'), QLatin1Char('/')),
              g.cd + QStringLiteral("/My Album/Harbour.png"));
}

TEST(ShowCopyRun, MeasureCountsEachFileOnce)
{
    CopyRig g;
    // Measuring, with an empty destination, returns the size text and also shows it as the last
    // prompt; nothing is written to the CD folder.
    const QString text = CopyShow(g.s, g.p, QString(), true, false);
    ASSERT_TRUE(text.startsWith(QStringLiteral("Files size = ")));
    EXPECT_EQ(g.script->lastPrompt(), text);
    EXPECT_TRUE(QDir(g.cd).isEmpty());
    // The same run again gives the same size: nothing was counted twice.
    EXPECT_EQ(CopyShow(g.s, g.p, QString(), true, false), text);
}

namespace {
// The fault hook fails with ENOSPC for any source ending "/Hills.png", which includes
// Thumbs/Hills.png; every other file copies normally.
int fullDiskForHills(const QString &src, const QString &)
{
    return src.endsWith(QLatin1String("/Hills.png")) ? ENOSPC : 0;
}
} // namespace

TEST(ShowCopyRun, FullDiskLeavesNoTruncatedFileAndKeepsSources)
{
    CopyRig g;
    // The hook is removed right after the call, so other tests copy normally.
    sys::SetCopyFaultForTests(&fullDiskForHills);
    // The last flag set to true asks for a move.
    const QString text = CopyShow(g.s, g.p, g.cd + QStringLiteral("/Album.q7m"), false, true);
    sys::SetCopyFaultForTests(nullptr);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Show files not copied: "))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(g.cd + QStringLiteral("/Album/Hills.png")));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/Album/Harbour.png")));
    // No temporary or hidden file is left behind by the copy that failed.
    EXPECT_TRUE(QDir(g.cd + QStringLiteral("/Album")).entryList({QStringLiteral("*.tmp*"), QStringLiteral(".*")},
                                                             QDir::Files | QDir::Hidden).isEmpty());
    // A move that failed deletes nothing and writes no script.
    EXPECT_TRUE(QFileInfo::exists(g.dir + QStringLiteral("/Harbour.png")));
    // A move that failed leaves the source pictures, and the script is not written.
    EXPECT_TRUE(QFileInfo::exists(g.dir + QStringLiteral("/Hills.png")));
    EXPECT_FALSE(QFileInfo::exists(g.cd + QStringLiteral("/Album.q7m")));
}

TEST(ShowCopyRun, MoveDeletesCopiedSourcesAndSameFolderAsks)
{
    CopyRig g;
    // The same rig, moved with no fault, succeeds.
    EXPECT_EQ(CopyShow(g.s, g.p, g.cd + QStringLiteral("/Album.q7m"), false, true),
              QStringLiteral("Current Picture Show saved successfully."));
    // A move deletes each source picture once it has been copied, but keeps PictCmnt.txt in the
    // source folder.
    EXPECT_FALSE(QFileInfo::exists(g.dir + QStringLiteral("/Harbour.png")));
    EXPECT_TRUE(QFileInfo::exists(g.cd + QStringLiteral("/Album/Harbour.png")));
    EXPECT_TRUE(QFileInfo::exists(g.dir + QStringLiteral("/PictCmnt.txt")));

    // A second rig gives fresh folders, so the move above does not affect it.
    CopyRig h;
    h.script->msgBoxAnswers.push_back(modal::vbNo);
    // Answering No to the same-folder question returns an empty string and writes nothing.
    EXPECT_EQ(CopyShow(h.s, h.p, h.dir + QStringLiteral("/again.q7m"), false, false), QString());
    EXPECT_EQ(h.script->lastPrompt(), QStringLiteral("This directory is the same as current script. Build anyway?"));
    EXPECT_FALSE(QFileInfo::exists(h.dir + QStringLiteral("/again.q7m")));
    h.script->msgBoxAnswers.push_back(modal::vbYes);
    CopyShow(h.s, h.p, h.dir + QStringLiteral("/again.q7m"), false, false);
    EXPECT_TRUE(QFileInfo::exists(h.dir + QStringLiteral("/again.q7m")));
    // After Yes the script is written, but the pictures are not copied into a subfolder, because
    // they are already in the folder; the background picture is still copied.
    EXPECT_FALSE(QFileInfo::exists(h.dir + QStringLiteral("/again"))); // pictures not copied again
    EXPECT_TRUE(QFileInfo::exists(h.dir + QStringLiteral("/BackGrnd/Blue.jpg")));
    // The script keeps its own "$PATH:" line.
    EXPECT_TRUE(readFile(h.dir + QStringLiteral("/again.q7m")).startsWith("$PATH:\\\r\n"));
}
