// Header thumbnails and posters: written whole as JPEG, kept when there, a poster replaced only when asked,
// handed to a running show copy, and nothing left behind on failure.
#include "viewer/ViewerState.h"
#include "viewer/render/Thumbnails.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Builds a 40 x 30 picture of one colour, so a written thumbnail can be checked by its size and by
// one channel above 200 at a pixel, which survives JPEG loss.
QImage filled(QColor c)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Reads a whole file, or gives an empty array when it cannot be opened, so the bytes before and
// after a call show whether the file was rewritten.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Thumbnails, WrittenAsJpegAndKeptWhenThere)
{
    QTemporaryDir dir;
    ViewerState s;
    JpgSources src;
    src.page = filled(Qt::red);
    src.scratch = filled(Qt::blue);
    src.clipboard = [] { return filled(Qt::green); };
    const QString thumbs = dir.path() + QStringLiteral("/img/Thumbs");
    // Word 0 takes the page picture; the thumbnail goes under the given folder with the prefix put
    // before the picture's file name, which keeps its ending.
    const QString path = MakeJpgByWord(s, 0, src, thumbs, dir.path() + QStringLiteral("/img/Leaf.png"), QStringLiteral("hdr_"));
    ASSERT_EQ(path, thumbs + QStringLiteral("/hdr_Leaf.png"));
    // QImageReader finds the format from the content, not from the ".png" ending, so this checks
    // that the bytes are JPEG.
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_GT(back.pixelColor(20, 15).red(), 200);

    // There already: never made again.
    const QByteArray before = bytes(path);
    // Only the file name counts: "/x/Leaf.png" meets the existing hdr_Leaf.png, so the empty
    // result means nothing was written.
    EXPECT_TRUE(MakeJpgByWord(s, 3, src, thumbs, QStringLiteral("/x/Leaf.png"), QStringLiteral("hdr_")).isEmpty());
    EXPECT_EQ(bytes(path), before);

    // The scratch box and the clipboard as sources.
    EXPECT_FALSE(MakeJpgByWord(s, 3, src, thumbs, QStringLiteral("C:\\pics\\B.jpg"), QStringLiteral("hdr_")).isEmpty());
    // Word 3 took the scratch box (blue), and the name B.jpg came from a path with backslashes.
    EXPECT_GT(QImage(thumbs + QStringLiteral("/hdr_B.jpg")).pixelColor(5, 5).blue(), 200);
    // Word 2 calls the clipboard hook, which gives green.
    EXPECT_FALSE(MakeJpgByWord(s, 2, src, thumbs, QStringLiteral("C.jpg"), QStringLiteral("hdr_")).isEmpty());
    EXPECT_GT(QImage(thumbs + QStringLiteral("/hdr_C.jpg")).pixelColor(5, 5).green(), 200);

    // No picture, or a name that is no file name: nothing written.
    src.page = QImage();
    // An empty page picture writes no file and returns an empty path.
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, thumbs, QStringLiteral("D.jpg"), QStringLiteral("hdr_")).isEmpty());
    EXPECT_FALSE(QFile::exists(thumbs + QStringLiteral("/hdr_D.jpg")));
    src.page = filled(Qt::red);
    // Names ending in ".." or "/" give no file name, so nothing is written.
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, thumbs, QStringLiteral("/pics/.."), QStringLiteral("hdr_")).isEmpty());
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, thumbs, QStringLiteral("/pics/"), QStringLiteral("hdr_")).isEmpty());
}

TEST(Thumbnails, PostersAskAndCopiesCollect)
{
    QTemporaryDir dir;
    ViewerState s;
    JpgSources src;
    src.page = filled(Qt::red);
    int asked = 0;
    bool answer = false;
    // Counts how often an overwrite is asked and answers with the current value of answer.
    src.askOverwrite = [&](const QString &) {
        ++asked;
        return answer;
    };
    const QString folder = dir.path() + QStringLiteral("/movies");
    ASSERT_FALSE(MakeJpgByWord(s, 0, src, folder, QStringLiteral("Trip.avi"), QStringLiteral("of_")).isEmpty());
    const QString poster = folder + QStringLiteral("/of_Trip.avi");
    const QByteArray first = bytes(poster);
    src.page = filled(Qt::blue);
    // The poster is already there: the hook is asked once, and a "no" keeps the old bytes and
    // returns an empty path.
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, folder, QStringLiteral("Trip.avi"), QStringLiteral("of_")).isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bytes(poster), first);
    answer = true;
    // A "yes" rewrites the poster with the blue page and returns its path.
    EXPECT_EQ(MakeJpgByWord(s, 0, src, folder, QStringLiteral("Trip.avi"), QStringLiteral("of_")), poster);
    EXPECT_NE(bytes(poster), first);

    // During a show copy an existing header thumbnail is handed to the copy, not made again.
    QDir().mkpath(dir.path() + QStringLiteral("/show/img"));
    const QString thumbs = dir.path() + QStringLiteral("/show/img/Thumbs");
    ASSERT_FALSE(MakeJpgByWord(s, 0, src, thumbs, dir.path() + QStringLiteral("/show/img/a.png"), QStringLiteral("hdr_")).isEmpty());
    // ShowFolder, ShowFile and ShowCopyFolder together mark a running show copy; the thumbnail's
    // place relative to the show folder is kept under the copy folder.
    s.ShowFolder = dir.path() + QStringLiteral("/show");
    s.ShowFile = s.ShowFolder + QStringLiteral("/Show.q7m");
    s.ShowCopyFolder = dir.path() + QStringLiteral("/copy");
    QDir().mkpath(s.ShowCopyFolder);
    asked = 0;
    // The existing thumbnail is copied rather than made again: the result is empty and no question
    // is asked.
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, thumbs, dir.path() + QStringLiteral("/show/img/a.png"), QStringLiteral("hdr_")).isEmpty());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QFile::exists(s.ShowCopyFolder + QStringLiteral("/img/Thumbs/hdr_a.png")));
}

TEST(Thumbnails, AFolderThatCannotBeMadeStopsTheRun)
{
    QTemporaryDir dir;
    // A plain file named Thumbs stands where the folder must be made, so making the folder fails.
    QFile blocker(dir.path() + QStringLiteral("/Thumbs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    ViewerState s;
    s.ThumbMode = true;
    JpgSources src;
    src.page = filled(Qt::red);
    EXPECT_TRUE(MakeJpgByWord(s, 0, src, dir.path() + QStringLiteral("/Thumbs"), QStringLiteral("a.png"),
                              QStringLiteral("hdr_")).isEmpty());
    // The failure turns ThumbMode off, which ends a thumbnail run.
    EXPECT_FALSE(s.ThumbMode);
    // The blocking file is the only file left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Thumbs")});
}
