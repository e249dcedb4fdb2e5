// Acceptance runs of show authoring as an author works: whole files kept when the disk fills up, hostile names
// and long lines, and the design-mode path over the sample show from decorating to a copied CD image.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Baget.h"
#include "viewer/authoring/ClipboardShow.h"
#include "viewer/authoring/Favourites.h"
#include "viewer/authoring/JpgWriter.h"
#include "viewer/authoring/PictComments.h"
#include "viewer/player/ShowSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace viewer;
using namespace viewer::authoring;

namespace {

// A disk that fills up after `bytes` bytes of any one file: writes past it fail with EFBIG, as a full disk fails
// a write part-way. Only this process is limited, and only while the guard lives.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = m_old;
        now.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &now) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Every whole-file writer of the authoring tools on a disk that fills up: a clear failure, the old file byte for
// byte, no half-written or temporary file left beside it.
TEST(AuthorAcceptance, FullDiskKeepsEveryOldFile)
{
    const QString big(20000, QLatin1Char('x'));
    QByteArray bigIni; // larger than the disk's room: the rewrite cannot fit
    for (int i = 0; i < 400; ++i)
        bigIni += "\\Frame" + QByteArray::number(i) + ".jpg{0.1,0.1,0.1,0.1}\r\n";
    struct Case {
        const char *what, *file;
        QByteArray old;
        std::function<bool(const QString &path, QString *error)> write;
    };
    const Case cases[] = {
        {"show script", "show.q7m", "$PATH:\r\n\\a.jpg\r\n",
         [&](const QString &path, QString *error) {
             ViewerState s;
             s.ShowScript = QStringLiteral("$PATH:\r\n\\a.jpg {$text=") + big + QStringLiteral("}\r\n");
             s.ScriptChanged = true;
             modal::ScopedScript answers;
             const bool saved = SaveShowScript(s, path);
             *error = answers->lastPrompt();
             EXPECT_EQ(s.ScriptChanged, !saved); // a failed save keeps the unsaved mark
             return saved;
         }},
        {"picture comments", "PictCmnt.txt", "/\\: a.jpg{old}\r\n/\\: b.jpg{kept}\r\n",
         [&](const QString &path, QString *error) { return WritePictComment(path, QStringLiteral("a.jpg"), big, error); }},
        {"frame measures", "Baget.ini", bigIni,
         [&](const QString &path, QString *error) {
             return SaveBagetSides(QFileInfo(path).absolutePath() + QStringLiteral("/Gold.jpg"), QStringLiteral("5"),
                                   QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), error);
         }},
        {"favourites", "FavourProp.txt", "BackColor{\r\n255\r\n}\r\n",
         [&](const QString &path, QString *error) {
             FavLists l;
             l.backColor = QStringLiteral("255\r\n");
             l.backPicture = big + QStringLiteral("\r\n");
             return WriteFavourites(path, l, error);
         }},
        {"bitmap", "page.bmp", "BM old",
         [&](const QString &path, QString *error) {
             QImage image(400, 300, QImage::Format_RGB32);
             image.fill(Qt::red);
             return SaveBitmap(image, path, error);
         }},
        {"jpg", "page.jpg", "JPG old",
         [&](const QString &path, QString *error) {
             QImage image(400, 300, QImage::Format_RGB32);
             for (int y = 0; y < image.height(); ++y)
                 for (int x = 0; x < image.width(); ++x)
                     image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
             return WriteImageFile(image, path, "jpg", error);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = testsupport::freshFolder(QStringLiteral("full"));
        const QString path = testsupport::writeFile(dir + QLatin1Char('/') + QString::fromLatin1(c.file), c.old);
        const QByteArray before = testsupport::readFile(path);
        const QStringList files = entries(dir);
        QString error;
        bool written = true;
        {
            FullDisk disk(4096);
            ASSERT_TRUE(disk.ok());
            written = c.write(path, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString(); // says why
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(entries(dir), files);
    }
}
