// Acceptance runs of show authoring as an author works: whole files kept when the disk fills up, hostile names
// and long lines, and the design-mode path over the sample show from decorating to a copied CD image.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/Baget.h"
#include "viewer/render/Frames.h"
#include "viewer/authoring/ClipboardShow.h"
#include "viewer/authoring/Favourites.h"
#include "viewer/authoring/JpgWriter.h"
#include "viewer/authoring/NewShow.h"
#include "viewer/authoring/Thumbs.h"
#include "viewer/authoring/PictComments.h"
#include "viewer/player/ShowSave.h"
#include "viewer/Renderer.h"
#include "viewer/authoring/BagetSides.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/ShowTools.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/authoring/frmDoFirst.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"
#include "controls/LvButton.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace viewer;
using namespace viewer::authoring;

namespace {

using FullDisk = testsupport::FileSizeLimit;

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

namespace {

QPoint px(double xTwips, double yTwips)
{
    return QPoint(int(xTwips / 15), int(yTwips / 15));
}

// The show folder of the sample, copied so that the run may change it.
QString sampleCopy()
{
    const QString dir = testsupport::freshFolder(QStringLiteral("sample")) + QStringLiteral("/ShowPold");
    QDir().mkpath(dir);
    const QString from = ProgramFolder::path() + QStringLiteral("/ShowPold/");
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + name, dir + QLatin1Char('/') + name);
    return dir;
}

// The line of the script that holds the text at `at`.
QString lineOf(const QString &script, int at)
{
    if (at < 0)
        return QString();
    const int start = int(script.lastIndexOf(QStringLiteral("\r\n"), at)) + 2;
    const int end = int(script.indexOf(QStringLiteral("\r\n"), at));
    return script.mid(start, (end < 0 ? script.size() : end) - start);
}

// Ticks the show to the first page whose line holds `needle`, then holds it there.
bool playTo(frmHelp &w, const QString &needle)
{
    ViewerState &s = w.state();
    const auto here = [&] { return s.CurLine.contains(needle) || s.img.Tag.contains(needle); };
    for (int i = 0; i < 80 && !here(); ++i)
        s.tmr.Tick();
    w.player().PauseShow();
    return here();
}

} // namespace

// The author's path through design mode on the sample show: pointers, backgrounds, a frame, a favourite,
// thumbnails, saving, a CD image played from its own folder and a poster from the clipboard.
TEST(AuthorAcceptance, SampleShowDecoratedCopiedAsCdAndPlayedThere)
{
    const QString folder = sampleCopy();
    const QString show = folder + QStringLiteral("/Sample.q7m");
    frmHelp w({show, QStringLiteral("/show:3")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ASSERT_TRUE(playTo(w, QStringLiteral("Harbour")));
    QTest::keyClick(w.picture(), Qt::Key_R, Qt::AltModifier); // design mode
    ASSERT_TRUE(s.mnuDesign.Checked);
    w.player().PauseShow();
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour")));
    auto *tools = w.findChild<ShowTools *>();
    ASSERT_NE(tools, nullptr);
    ShowAuthoring &a = w.authoring();
    PointerPanelFrame &panel = tools->panel();
    modal::ScopedScript answers;
    const int harbour = int(s.ShowScript.indexOf(QStringLiteral("\r\n\\Harbour.jpg\r\n"))) + 2;
    const auto pageLine = [&] { return lineOf(s.ShowScript, int(s.ShowScript.indexOf(QStringLiteral("\\Harbour.jpg"), harbour - 1))); };

    // Pointers: two texts and a picture, the picture's point moved by keys.
    const double cx = s.PicLeft + s.PicWidth / 2, cy = s.PicTop + s.PicHeight / 2;
    const auto addText = [&](const QString &text, double x, double y) {
        s.PicMouseX = x;
        s.PicMouseY = y;
        tools->mnPtrAdd_Click();
        ASSERT_TRUE(panel.isVisible());
        panel.txFree->setPlainText(text);
        QTest::mouseClick(panel.cmfSave, Qt::LeftButton);
        EXPECT_FALSE(panel.isVisible());
    };
    addText(QStringLiteral("Boats at dawn"), cx - 1500, cy - 1000);
    addText(QStringLiteral("Gulls"), cx + 1500, cy + 1000);
    s.PicMouseX = cx;
    s.PicMouseY = cy;
    tools->mnPtrAddPic_Click();
    ASSERT_TRUE(panel.isVisible());
    const int left = panel.tLeft->text().toInt();
    QTest::keyClick(w.picture(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(w.picture(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_GT(panel.tLeft->text().toInt(), left);
    const QString movedLeft = panel.tLeft->text();
    QTest::mouseClick(panel.cmfSave, Qt::LeftButton);
    ASSERT_TRUE(s.ShowScript.contains(QStringLiteral("$REF {Draw1}\r\n\\Harbour.jpg"))) << s.ShowScript.left(400).toStdString();
    const QString block = s.NotesTail.mid(s.NotesTail.indexOf(QStringLiteral("/\\: Draw1{")));
    EXPECT_TRUE(block.contains(QStringLiteral("Boats at dawn\r\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("Gulls\r\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("$point (") + movedLeft + QLatin1Char(','))) << block.toStdString();

    // The first text edited through the panel, the second deleted.
    w.renderer().RedrawPage();
    s.PicMouseX = cx - 1500 + 60;
    s.PicMouseY = cy - 1000 + 60;
    tools->mnPtrEdt_Click();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(panel.txFree->toPlainText().trimmed(), QStringLiteral("Boats at dawn"));
    panel.txFree->setPlainText(QStringLiteral("Boats at noon"));
    QTest::mouseClick(panel.cmfSave, Qt::LeftButton);
    s.PicMouseX = cx + 1500 + 60;
    s.PicMouseY = cy + 1000 + 60;
    answers->msgBoxAnswers.push_back(modal::vbOK);
    tools->mnPtrDel_Click();
    const QString edited = s.NotesTail.mid(s.NotesTail.indexOf(QStringLiteral("/\\: Draw1{")));
    EXPECT_TRUE(edited.contains(QStringLiteral("Boats at noon\r\n"))) << edited.toStdString();
    EXPECT_FALSE(edited.contains(QStringLiteral("Boats at dawn")));
    EXPECT_FALSE(edited.contains(QStringLiteral("Gulls")));
    EXPECT_TRUE(s.NotesTail.contains(QStringLiteral("/\\: Boats_3{"))); // the sample's own blocks stay

    // Split: one step for each pointer.
    w.renderer().RedrawPage();
    tools->mnPobo_Click();
    const QString ref = lineOf(s.ShowScript, int(s.ShowScript.indexOf(QStringLiteral("$REF {Draw1"))));
    EXPECT_TRUE(ref.contains(QStringLiteral("+Draw1_1"))) << ref.toStdString();
    ASSERT_TRUE(playTo(w, QStringLiteral("Harbour")));

    // A frame from the favourites, made larger; later aligned by the window.
    a.lvBagetTools_Click();
    QString offered;
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        offered = f->lists().baget;
        QTest::mouseClick(f->pic, Qt::LeftButton, {}, px(100, 100));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    tools->ApplyFavourite(2);
    ASSERT_FALSE(offered.isEmpty());
    const QString frame = offered.section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(pageLine().contains(QStringLiteral(",\\!") + frame + QLatin1Char('}'))) << pageLine().toStdString();
    a.button(QStringLiteral("LvBgtPlus"))->Click();
    EXPECT_TRUE(pageLine().contains(QStringLiteral(",\\!") + frame + QStringLiteral(",1.05}"))) << pageLine().toStdString();
    // Backgrounds: the colour picked from the page, a palette cell, then a style from the style box.
    a.lvBagetTools_Click();
    ASSERT_TRUE(a.FrameTools->isVisible());
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    ASSERT_TRUE(tools->pic5()->isVisible());
    const QPoint mid(w.picture()->width() / 2, w.picture()->height() / 2);
    const QRgb under = w.picture()->Image().pixel(mid);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, mid);
    const QString picked = QString::number(qRed(under) | (qGreen(under) << 8) | (qBlue(under) << 16));
    EXPECT_TRUE(pageLine().contains(QStringLiteral("{$back=") + picked + QLatin1Char('}'))) << pageLine().toStdString();
    QTest::mouseClick(tools->pic5(), Qt::LeftButton, {}, px(900, 1000));
    EXPECT_TRUE(pageLine().contains(QStringLiteral("{$back=(F"))) << pageLine().toStdString();
    QTest::mouseClick(tools->chkScreen(), Qt::LeftButton);
    a.cmbRGB->setCurrentIndex(0);
    emit a.cmbRGB->activated(0); // "Color": the gradient's plain colour
    EXPECT_TRUE(pageLine().contains(QStringLiteral("{$back=") + picked + QLatin1Char('}'))) << pageLine().toStdString();
    EXPECT_EQ(pageLine().count(QStringLiteral("$back=")), 1);

    // Aligned by the window among the other option groups of the line.
    a.button(QStringLiteral("LvBgtWin"))->Click();
    EXPECT_EQ(s.BagetSpec, QLatin1Char('\\') + frame + QStringLiteral(",1.05"));
    EXPECT_TRUE(pageLine().contains(QLatin1Char(',') + s.BagetSpec + QLatin1Char('}'))) << pageLine().toStdString();

    // A favourite saved and applied: the page's background goes to the top of the colour list and back onto a
    // page that lost it.
    // The favourites file as shipped (the test's program folder holds only the data folders).
    const QString favourites = ProgramFolder::path() + QStringLiteral("/FavourProp.txt");
    QFile::remove(favourites);
    ASSERT_TRUE(QFile::copy(testsupport::binFolder() + QStringLiteral("/FavourProp.txt"), favourites));
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFavor *>(form);
        if (!f)
            return 0;
        f->show();
        EXPECT_TRUE(f->cmdSave->isVisible());
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        QTest::mouseClick(f->pic, Qt::LeftButton, {}, px(500, 90));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
    const QString back = s.BackSpec;
    ASSERT_EQ(back, picked);
    tools->ApplyFavourite(0);
    EXPECT_TRUE(testsupport::readFile(favourites).startsWith("BackColor{\r\n" + back.toUtf8() + "\r\n"))
        << testsupport::readFile(favourites).toStdString();
    EXPECT_TRUE(pageLine().contains(QStringLiteral("{$back=") + back + QLatin1Char('}'))) << pageLine().toStdString();
    answers->onForm = nullptr;

    // Thumbnails: every picture above the threshold gets one beside it.
    tools->MakeThumbs(true);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Thumbs/Panorama.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Thumbs/Hills.jpg"))); // small: shown as it is
    ASSERT_TRUE(playTo(w, QStringLiteral("Harbour")));

    // Saved, then copied as a CD image and played from there.
    a.mnuSaveScr_Click();
    EXPECT_FALSE(s.ScriptChanged);
    const QByteArray saved = testsupport::readFile(show);
    EXPECT_TRUE(saved.contains("Boats at noon")) << saved.toStdString();
    {
        frmHelp again({show, QStringLiteral("/show:3")});
        again.resize(800, 600);
        again.show();
        again.Form_Activate();
        EXPECT_TRUE(playTo(again, QStringLiteral("Harbour")));
        again.close();
    }
    const QString cd = testsupport::freshFolder(QStringLiteral("cd"));
    answers->fileAnswers.push_back(cd + QStringLiteral("/Sea CD.q7m"));
    // The viewer's program and the libraries it links, from a program folder of its own.
    const QString bin = testsupport::freshFolder(QStringLiteral("bin"));
    testsupport::writeFile(bin + QStringLiteral("/Nelgar"), QByteArray("ELF..libnelgar.so\0", 19));
    testsupport::writeFile(bin + QStringLiteral("/libnelgar.so"), "lib");
    const QByteArray oldBin = qgetenv("TALVO_BIN");
    qputenv("TALVO_BIN", bin.toUtf8());
    tools->mnuMoveShow_Click();
    if (oldBin.isEmpty())
        qunsetenv("TALVO_BIN");
    else
        qputenv("TALVO_BIN", oldBin);
    EXPECT_TRUE(w.isVisible()); // copied, not moved
    EXPECT_EQ(testsupport::readFile(cd + QStringLiteral("/Start.bat")), QByteArray("Nelgar \"Sea CD.q7m\" /show:3\r\n"));
    for (const char *file : {"Sea CD/Harbour.jpg", "Sea CD/Hills.jpg", "Sea CD/Thumbs/Panorama.jpg"})
        EXPECT_TRUE(QFileInfo::exists(cd + QLatin1Char('/') + QString::fromLatin1(file))) << file;
    EXPECT_TRUE(QFileInfo::exists(cd + QStringLiteral("/BackGrnd/Baget/") + frame)) << frame.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cd + QStringLiteral("/Nelgar")));
    EXPECT_TRUE(QFileInfo::exists(cd + QStringLiteral("/libnelgar.so")));
    {
        frmHelp copy({cd + QStringLiteral("/Sea CD.q7m"), QStringLiteral("/show:3")});
        copy.resize(800, 600);
        copy.show();
        copy.Form_Activate();
        ASSERT_TRUE(playTo(copy, QStringLiteral("Harbour")));
        EXPECT_TRUE(QString(copy.state().CurLine).replace(QLatin1Char('\\'), QLatin1Char('/'))
                        .startsWith(cd + QStringLiteral("/Sea CD/"))) << copy.state().CurLine.toStdString();
        EXPECT_TRUE(copy.state().NotesTail.contains(QStringLiteral("Boats at noon")));
        EXPECT_FALSE(copy.state().ImgPicture.isNull());
        copy.close();
    }
    // The original folder keeps its show.
    EXPECT_EQ(testsupport::readFile(show), saved);

    // A poster for the movie from the picture on the clipboard.
    ASSERT_TRUE(playTo(w, QStringLiteral("Clip.avi")));
    QImage still(64, 48, QImage::Format_RGB32);
    still.fill(Qt::darkCyan);
    PutClipboardImage(still);
    answers->msgBoxAnswers.push_back(modal::vbYes); // the sample already has one: overwrite it
    tools->mnClpGetPic_Click();
    const QImage poster(folder + QStringLiteral("/of_Clip.jpg"));
    EXPECT_EQ(poster.size(), still.size());
    // The poster the viewer shows was replaced; no second one in another letter case beside it.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("of_*")}, QDir::Files), QStringList{QStringLiteral("of_Clip.jpg")});
    w.close();
}

// Hand-edited or damaged settings files: the tools read what they can and a save keeps every entry they read.
TEST(AuthorAcceptance, DamagedFavouritesAndFrameMeasuresKeepTheirEntries)
{
    struct FavCase {
        const char *what;
        QByteArray text;
        const char *kept; // an entry that must survive a save
    };
    const FavCase favs[] = {
        {"no line end after the last block", "BackColor{\r\n255\r\n}\r\nBaget{\r\nOak.jpg\r\n}", "Oak.jpg"},
        {"headers in other case, blank lines", "backcolor{\r\n\r\n 255 \r\n\r\n}\r\nBAGET{\r\nOak.jpg\r\n}\r\n", "Oak.jpg"},
        {"a block cut short before the next", "BackColor{\r\n255\r\nBaget{\r\nOak.jpg\r\n}", "Oak.jpg"},
        {"garbage before the blocks", QByteArray("\x00\xff\xfe{}}\r\n", 8) + "Baget{\r\nOak.jpg\r\n}\r\n", "Oak.jpg"},
    };
    for (const FavCase &c : favs) {
        SCOPED_TRACE(c.what);
        const QString file = testsupport::freshFolder(QStringLiteral("fav")) + QStringLiteral("/FavourProp.txt");
        testsupport::writeFile(file, c.text);
        FavLists lists;
        ASSERT_TRUE(ReadFavourites(file, lists));
        EXPECT_TRUE(lists.baget.contains(QString::fromLatin1(c.kept))) << lists.baget.toStdString();
        lists.backColor = QStringLiteral("128\r\n") + lists.backColor; // "Save current setting"
        QString error;
        ASSERT_TRUE(WriteFavourites(file, lists, &error)) << error.toStdString();
        FavLists again;
        ASSERT_TRUE(ReadFavourites(file, again));
        EXPECT_TRUE(again.baget.contains(QString::fromLatin1(c.kept))) << testsupport::readFile(file).toStdString();
        EXPECT_TRUE(again.backColor.startsWith(QStringLiteral("128\r\n")));
        EXPECT_FALSE(again.backColor.contains(QLatin1Char('{'))) << again.backColor.toStdString(); // no header as an entry
    }

    struct IniCase {
        const char *what;
        QByteArray text;
    };
    const IniCase inis[] = {
        {"a line without its brace", "\\Gold.jpg{0.1,0.1\r\n\\Pine.jpg{1,2,3,4}\r\n"},
        {"no line end at the end", "\\Pine.jpg{1,2,3,4}"},
        {"binary garbage", QByteArray("\x00\x01\xff\r\n\\Pine.jpg{1,2,3,4}\r\n", 25)},
        {"a 100,000-character line", QByteArray(100000, 'x') + "\r\n\\Pine.jpg{1,2,3,4}\r\n"},
    };
    for (const IniCase &c : inis) {
        SCOPED_TRACE(c.what);
        const QString dir = testsupport::freshFolder(QStringLiteral("baget"));
        const QString ini = testsupport::writeFile(dir + QStringLiteral("/Baget.ini"), c.text);
        QString error;
        ASSERT_TRUE(SaveBagetSides(dir + QStringLiteral("/Oak.jpg"), QStringLiteral("0.1"), QStringLiteral("0.2"),
                                   QStringLiteral("0.3"), QStringLiteral("0.4"), &error))
            << error.toStdString();
        const QString text = QString::fromUtf8(testsupport::readFile(ini));
        EXPECT_TRUE(text.startsWith(QStringLiteral("\\Oak.jpg{0.1,0.2,0.3,0.4}\r\n")));
        render::BagetShares oak, pine;
        ASSERT_TRUE(render::ReadBagetShares(text, QStringLiteral("\\Oak.jpg"), oak));
        EXPECT_DOUBLE_EQ(oak.B, 0.4);
        // The other frame keeps its measures.
        ASSERT_TRUE(render::ReadBagetShares(text, QStringLiteral("\\Pine.jpg"), pine)) << text.left(200).toStdString();
        EXPECT_DOUBLE_EQ(pine.L, 1);
        EXPECT_DOUBLE_EQ(pine.B, 4);
    }
}

// Design edits append "{$key=value}" groups to page lines, before or after a placement group: every such line
// plays its picture, with all its options and its placement.
TEST(AuthorAcceptance, PageLinesWithSeveralOptionGroupsPlay)
{
    struct Case {
        const char *line;
        const char *back, *frame;
        int colour; // -1: not set by the line
    };
    const Case cases[] = {
        {"\\Harbour.jpg {$back=255} {$Color=14}", "255", "", 14},
        {"\\Harbour.jpg {R0.1,0.1,0.8,0.8,\\!Oak.jpg} {$back=255}", "255", "\\!Oak.jpg", -1},
        {"\\Harbour.jpg {$back=65280} {R0.1,0.1,0.8,0.8,\\Gold.jpg,1.05} {$Color=11}", "65280", "\\Gold.jpg,1.05", 11},
        {"\\Harbour.jpg {$back=255}", "255", "", -1}, // one group, as before
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QString dir = testsupport::freshFolder(QStringLiteral("groups"));
        ASSERT_TRUE(QFile::copy(ProgramFolder::path() + QStringLiteral("/ShowPold/Harbour.jpg"),
                                dir + QStringLiteral("/Harbour.jpg")));
        const QString show = testsupport::writeFile(
            dir + QStringLiteral("/groups.q7m"),
            QByteArray("$PATH:\\\r\n::Groups\r\n") + c.line + QByteArray("\r\n\\Harbour.jpg\r\n"));
        frmHelp w({show, QStringLiteral("/show:3")});
        w.resize(640, 480);
        w.show();
        w.Form_Activate();
        ViewerState &s = w.state();
        for (int i = 0; i < 4 && !s.CurLine.contains(QStringLiteral("Harbour")); ++i)
            s.tmr.Tick();
        w.player().PauseShow();
        EXPECT_EQ(QString(s.CurLine).replace(QLatin1Char('\\'), QLatin1Char('/')), dir + QStringLiteral("/Harbour.jpg"));
        EXPECT_FALSE(s.ImgPicture.isNull());
        EXPECT_EQ(s.BackSpec, QString::fromLatin1(c.back));
        EXPECT_EQ(s.BagetSpec, QString::fromLatin1(c.frame));
        if (c.colour >= 0)
            EXPECT_EQ(s.TextColorNo, c.colour);
        w.close();
    }
}

// A picture list whose names hold quotes, "]", ";" or a ".." folder becomes a show whose every page plays; a name
// with braces cannot be a page line and stays in the show as a "$REM" line, named to the author.
TEST(AuthorAcceptance, OddPictureNamesBecomePagesThatPlay)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("odd"));
    QDir().mkpath(dir + QStringLiteral("/Pics/sub"));
    const QStringList names{QStringLiteral("it's \"q\".jpg"), QStringLiteral("a]b.jpg"), QStringLiteral("a;b.jpg"),
                            QStringLiteral("a{b}.jpg"), QStringLiteral("sub/../up.jpg")};
    QString list;
    for (const QString &name : names) {
        ASSERT_TRUE(QFile::copy(ProgramFolder::path() + QStringLiteral("/ShowPold/Hills.jpg"),
                                QDir::cleanPath(dir + QStringLiteral("/Pics/") + name)));
        list += dir + QStringLiteral("/Pics/") + name + QStringLiteral("\r\n");
    }
    NewShowChoice c;
    c.showDir = dir;
    c.fileName = QStringLiteral("odd.q7m");
    c.relative = true;
    const NewShow made = BuildNewShow(list, c, [](const QString &) { return false; });
    const QString braced = dir + QStringLiteral("/Pics/a{b}.jpg");
    EXPECT_EQ(made.leftOut, QStringList{braced});
    EXPECT_TRUE(made.script.endsWith(QStringLiteral("\r\n$REM ") + braced + QStringLiteral("\r\n")))
        << made.script.toStdString();
    const QString show = testsupport::writeFile(dir + QStringLiteral("/odd.q7m"), made.script.toUtf8());
    frmHelp w({show, QStringLiteral("/show:3")});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    QStringList played;
    for (int i = 0; i < 30 && s.ScriptPos <= s.ShowScript.size(); ++i) {
        w.player().tmr_Timer();
        if (s.CurLine.contains(QStringLiteral("Pics")) && !s.CurLine.startsWith(QLatin1Char('$')) && !s.ImgPicture.isNull())
            played << QFileInfo(QString(s.CurLine).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    }
    played.removeDuplicates();
    played.sort();
    EXPECT_EQ(played, (QStringList{QStringLiteral("a;b.jpg"), QStringLiteral("a]b.jpg"), QStringLiteral("it's \"q\".jpg"),
                                   QStringLiteral("up.jpg")}))
        << played.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(s.LeftOutLines.isEmpty()); // nothing missing that a save would drop

    // Only such names: no show at all, each named.
    const NewShow none = BuildNewShow(braced + QStringLiteral("\r\n"), c, [](const QString &) { return false; });
    EXPECT_TRUE(none.script.isEmpty());
    EXPECT_EQ(none.leftOut, QStringList{braced});
}

namespace {

// A PNG whose header claims width x height: nothing behind it but padding.
QByteArray pngHeaderOnly(quint32 width, quint32 height, int padding)
{
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += char((v >> shift) & 0xff);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
    quint32 crc = 0xffffffffu; // the chunk's CRC-32 over type and data
    for (char ch : ihdr) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += QByteArray("\x00\x00\x00\x0d", 4) + ihdr;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += char((crc >> shift) & 0xff);
    return png + QByteArray(padding, '\0');
}

} // namespace

// Huge pictures: a real 64-megapixel photo gets its thumbnail decoded at thumbnail size; a header claiming
// 60,000 x 60,000 pixels fails cleanly; a show of both plays on without them going wrong.
TEST(AuthorAcceptance, HugePicturesInThumbnailsAndOnPages)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("huge"));
    {
        QImage big(8000, 8000, QImage::Format_Grayscale8);
        for (int y = 0; y < big.height(); ++y) {
            uchar *line = big.scanLine(y);
            for (int x = 0; x < big.width(); ++x)
                line[x] = uchar((x * 7 + y * 13 + (x * y) % 251) & 0xff);
        }
        ASSERT_TRUE(big.save(dir + QStringLiteral("/Big.jpg"), "jpg", 30));
    }
    testsupport::writeFile(dir + QStringLiteral("/Claim.png"), pngHeaderOnly(60000, 60000, 70000));
    ASSERT_GT(QFileInfo(dir + QStringLiteral("/Big.jpg")).size(), kThumbThreshold);

    ViewerState s;
    modal::ScopedScript answers;
    QString error;
    EXPECT_EQ(MakeThumb(s, dir + QStringLiteral("/Big.jpg"), QSize(200, 200), &error), ThumbOutcome::Made) << error.toStdString();
    EXPECT_EQ(QImageReader(dir + QStringLiteral("/Thumbs/Big.jpg")).size(), QSize(200, 200));
    EXPECT_EQ(MakeThumb(s, dir + QStringLiteral("/Claim.png"), QSize(200, 200), &error), ThumbOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Thumbs/Claim.png")));

    const QString show = testsupport::writeFile(dir + QStringLiteral("/huge.q7m"),
                                                "$PATH:\\\r\n\\Claim.png\r\n\\Big.jpg\r\n::The end\r\n");
    frmHelp w({show, QStringLiteral("/show:3")});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &v = w.state();
    bool bigShown = false, endShown = false;
    for (int i = 0; i < 8 && !endShown; ++i) {
        w.player().tmr_Timer();
        bigShown = bigShown || (v.CurLine.endsWith(QStringLiteral("Big.jpg")) && !v.ImgPicture.isNull());
        endShown = v.PictComment.startsWith(QStringLiteral("The end"));
    }
    EXPECT_TRUE(bigShown);
    EXPECT_TRUE(endShown);
}

// "Create Show script" aimed at a show folder that does not exist: the folder is not made, the author is told
// why, and the picture list stays as it was, on disk and on show.
TEST(AuthorAcceptance, NewShowIntoAMissingFolderKeepsTheList)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("album"));
    QString list;
    for (const char *name : {"Harbour.jpg", "Hills.jpg"}) {
        const QString to = dir + QLatin1Char('/') + QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(ProgramFolder::path() + QStringLiteral("/ShowPold/") + QString::fromLatin1(name), to));
        list += to + QStringLiteral("\r\n");
    }
    const QString listFile = testsupport::writeFile(dir + QStringLiteral("/album.q7m"), list.toUtf8());
    frmHelp w({listFile});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ASSERT_TRUE(s.mnuDesign.Checked);
    const QString missing = dir + QStringLiteral("/no/such");
    modal::ScopedScript answers;
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmDoFirst *>(form);
        if (!f)
            return 0;
        f->txtDir->setText(missing);
        f->chkSave->setChecked(true);
        f->cmdOk_Click();
        return 1;
    };
    w.authoring().NewShowScript();
    // The show's name, then why.
    const QString prompt = QString(answers->lastPrompt()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    EXPECT_TRUE(prompt.startsWith(missing + QStringLiteral("/album.q7m\r\n"))) << prompt.toStdString();
    EXPECT_GT(prompt.size(), missing.size() + 12) << prompt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(listFile)), list);
    EXPECT_EQ(s.ShowScript, list);
    EXPECT_EQ(s.ShowFile, listFile);
}
