// The pop-up menu's recent-file picker, its GIF player and the history picker, driven through the modal seam.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmHist.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/TestHome.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A 1 x 1 GIF with one frame per delay (hundredths of a second).
QByteArray Gif(const QList<int> &delays)
{
    QByteArray g("GIF89a");
    g += QByteArray::fromHex("01000100800000000000ffffff");
    // One block is written per delay, so Gif({10, 20, 30}) holds three frames. Each delay is
    // written low byte first: 300 goes in as 0x2C, then 0x01.
    for (int d : delays) {
        g += QByteArray::fromHex("21f904");
        g += char(0);
        g += char(d & 0xff);
        g += char(d >> 8);
        g += QByteArray::fromHex("0000");
        g += QByteArray::fromHex("2c000000000100010000");
        g += QByteArray::fromHex("0202440100");
    }
    g += char(0x3b);
    return g;
}

class Pickers : public ::testing::Test {
protected:
    // Both list files sit in the program folder and persist between runs; removing them makes
    // every test start as if neither had been written.
    void SetUp() override
    {
        RURereza::ResetSharedState();
        home = testsupport::programFolder();
        QFile::remove(home + QStringLiteral("/RecentFiles.txt"));
        QFile::remove(home + QStringLiteral("/Wizards/Favr_Dirs.txt"));
    }
    modal::ScopedScript script;
    QString home;

    // Runs the menu with the lines file written first; steps act on the shown form.
    QString menu(const QString &ikd, bool opt, std::function<void(frmMenu &)> steps)
    {
        frmMenu f;
        // The form is captured by reference; Display calls onForm before it returns, while f still
        // exists.
        script->onForm = [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            steps(f);
            return 0;
        };
        return f.Display(ikd, opt);
    }
};

TEST_F(Pickers, RecentFilePickerAnswersLinesAndFolders)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("recent"));
    testsupport::writeFile(dir + QStringLiteral("/f.sql"), "x");
    const QString file = dir + QStringLiteral("/f.sql");
    const QString emptyDir = testsupport::freshFolder(QStringLiteral("nofiles"));
    // There are five lines: a file, a folder link, a folder mask, a line with no "/", and a folder
    // link with spaces around its path.
    testsupport::writeFile(home + QStringLiteral("/RecentFiles.txt"),
                           (file + CRLF + QStringLiteral("<HREF=DIR:/work>Work") + CRLF + emptyDir +
                            QStringLiteral("/*.*") + CRLF + QStringLiteral("plain") + CRLF +
                            QStringLiteral("<HREF=DIR: /srv/data/ >Data"))
                               .toUtf8());
    struct Case {
        int line;
        bool ok;
        bool opt;
        QString answer;
    };
    const QList<Case> cases{
        {1, true, false, file},
        {2, true, false, QStringLiteral("/work/") + QChar(1)},
        {5, true, false, QStringLiteral("/srv/data/") + QChar(1)}, // trimmed, one trailing "/"
        {3, true, false, emptyDir + QStringLiteral("/") + QChar(1)},
        {1, false, false, dir + QChar(1)},       // Cancel keeps the folder of a file line when it holds files
        {3, false, false, QString()},            // that folder holds no file
        {4, false, false, QString()},            // no "/" in the line
        {3, true, true, QStringLiteral("3")},    // b_Opt: the number
        {1, false, true, QString()},             // b_Opt: Cancel answers nothing
    };
    for (const Case &c : cases) {
        QString title;
        const QString got = menu(QStringLiteral("1"), c.opt, [&](frmMenu &f) {
            title = f.windowTitle();
            f.ucLst->SetStrPos(c.line);
            QTest::mouseClick(c.ok ? f.cmdOk : f.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(got, c.answer) << c.line << c.ok << c.opt;
        EXPECT_EQ(title, QStringLiteral("Select recent File"));
    }
}

TEST_F(Pickers, MissingRecentListAndEmptyFavouritesDoNothing)
{
    bool shown = false;
    // With no RecentFiles.txt the form is never shown and nothing is answered.
    EXPECT_EQ(menu(QStringLiteral("1"), false, [&](frmMenu &) { shown = true; }), QString());
    EXPECT_FALSE(shown);

    testsupport::writeFile(home + QStringLiteral("/RecentFiles.txt"), "a.sql\r\nb.sql");
    // An empty favourites file changes nothing: after the folder button the two recent lines are
    // still there.
    testsupport::writeFile(home + QStringLiteral("/Wizards/Favr_Dirs.txt"), "");
    int lines = 0;
    menu(QStringLiteral("1"), false, [&](frmMenu &f) {
        QTest::mouseClick(f.lvDir, Qt::LeftButton);
        lines = f.ucLst->ListCount();
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(lines, 2);

    testsupport::writeFile(home + QStringLiteral("/Wizards/Favr_Dirs.txt"), "<HREF=DIR:/home/fav>Fav");
    const QString got = menu(QStringLiteral("1"), false, [&](frmMenu &f) {
        QTest::mouseClick(f.lvDir, Qt::LeftButton);
        // The last line is the favourite folder, whether the click added it or replaced the list,
        // so OK answers it like any folder link.
        f.ucLst->SetStrPos(f.ucLst->ListCount());
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(got, QStringLiteral("/home/fav/") + QChar(1));
}

TEST_F(Pickers, GifFramesPlayWithTheirOwnDelaysInMemory)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("gif"));
    // Three frames of 10, 20 and 30 hundredths of a second.
    const QString gif = testsupport::writeFile(dir + QStringLiteral("/anim.gif"), Gif({10, 20, 30}));
    // Lists the working folder's files before the run, so the check afterwards can show that
    // playing the GIF wrote nothing there.
    const QStringList before = QDir::current().entryList(QDir::Files);
    QList<int> frames;
    QList<int> intervals;
    bool listHidden = false;
    // A leading QChar(2) makes the menu play the named file instead of listing lines, and the line
    // list is hidden.
    const QString got = menu(QString(QChar(2)) + gif, false, [&](frmMenu &f) {
        listHidden = f.ucLst->isHidden();
        intervals << f.Timer1->interval();
        for (int i = 0; i < 5; ++i) {
            // The tick is called directly instead of waiting for the timer. After each tick the
            // interval is the shown frame's delay in milliseconds, ten per hundredth: frame 0
            // gives 100, frame 1 gives 200, frame 2 gives 300, and then the walk wraps to frame 0.
            f.Timer1_Timer();
            frames << f.frameOnShow();
            intervals << f.Timer1->interval();
        }
        EXPECT_FALSE(f.Image1->pixmap().isNull());
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    // Cancel keeps the folder of the list's line, as in every picker: here the line is the picture's path.
    EXPECT_EQ(got, dir + QChar(1));
    EXPECT_TRUE(listHidden);
    EXPECT_EQ(frames, (QList<int>{0, 1, 2, 0, 1}));
    // The leading 400 is the interval before any tick has run.
    EXPECT_EQ(intervals, (QList<int>{400, 100, 200, 300, 100, 200}));
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before); // nothing written beside the program

    const QString single = testsupport::writeFile(dir + QStringLiteral("/one.gif"), Gif({10}));
    const QString notGif = testsupport::writeFile(dir + QStringLiteral("/no.gif"), "PNG....");
    bool shown = false;
    // A single frame and data that is not a GIF both answer "NoGif", with no message box and
    // without showing the form.
    EXPECT_EQ(menu(QString(QChar(2)) + single, false, [&](frmMenu &) { shown = true; }), QStringLiteral("NoGif"));
    EXPECT_EQ(menu(QString(QChar(2)) + notGif, false, [&](frmMenu &) { shown = true; }), QStringLiteral("NoGif"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    // A missing file also answers "NoGif", but this time with a "not found" prompt naming the
    // path.
    EXPECT_EQ(menu(QString(QChar(2)) + dir + QStringLiteral("/missing.gif"), false, [&](frmMenu &) { shown = true; }),
              QStringLiteral("NoGif"));
    EXPECT_FALSE(shown);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File ") + dir + QStringLiteral("/missing.gif not found"));
}

TEST_F(Pickers, HistoryPickerAnswersTheChosenLine)
{
    {
        frmHist h;
        // Text without "::" entries answers 0 after saying there is no history. The inner scope
        // ends this form before the next one is built.
        EXPECT_EQ(h.Display(QStringLiteral("x"), QStringLiteral("SQL")), 0);
        EXPECT_EQ(script->lastPrompt(), QStringLiteral("There is no history yet."));
    }
    frmHist h;
    script->onForm = [&](QWidget *w) {
        w->show();
        QApplication::processEvents();
        h.ucList->SetStrPos(3);
        QTest::keyClick(h.ucList->surface(), Qt::Key_Return, Qt::ControlModifier); // the list's double click
        return 0;
    };
    EXPECT_EQ(h.Display(QStringLiteral("::1\r\nselect 1\r\n::2\r\nselect 2"), QStringLiteral("SQL")), 3);
    frmHist cancelled;
    // Cancel answers 0 even though this form is never shown first.
    script->onForm = [&](QWidget *) {
        QTest::mouseClick(cancelled.cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(cancelled.Display(QStringLiteral("::1\r\nselect 1"), QStringLiteral("SQL")), 0);
}

} // namespace
namespace {
TEST(GifFrames, DecodesEveryFrameWithItsDelay)
{
    // Delays given in hundredths come back in milliseconds: 10, 20 and 30 become 100, 200 and 300.
    const GifFrames frames = LoadGifFrames(Gif({10, 20, 30}));
    EXPECT_EQ(frames.images.size(), 3);
    EXPECT_EQ(frames.delays, (QList<int>{100, 200, 300}));
    EXPECT_TRUE(LoadGifFrames("PNG").images.isEmpty());
    // Damaged and cut files end the walk without hanging.
    EXPECT_LT(LoadGifFrames(Gif({10, 20, 30}).left(60)).images.size(), 3);
    EXPECT_TRUE(LoadGifFrames("GIF89a").images.isEmpty());
    QByteArray bad = Gif({10, 20, 30});
    // Index 13 falls in the 13 bytes written right after the signature, before any frame; the walk
    // still ends, with at most three frames.
    bad[13] = char(0xff);
    EXPECT_LE(LoadGifFrames(bad).images.size(), 3);
}
} // namespace
