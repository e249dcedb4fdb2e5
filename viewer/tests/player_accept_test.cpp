// The player as a user meets it on the shipped sample show and on small shows of odd links: the link page starts
// a second viewer by argument vector, hostile links open nothing, the menu page frames and opens its items, Shift
// and Alt drags flip and zoom the page, and the thumbnail strip lists the show, goes to a page and moves one.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StripRules.h"
#include "viewer/player/StripWindow.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/StripCell.h"
#include "viewer/SampleAtHarbour.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QDirIterator>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Sets an environment variable for one scope.
struct EnvSet {
    const char *name;
    QByteArray old;
    bool had;
    EnvSet(const char *n, const QString &value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        qputenv(name, value.toUtf8());
    }
    ~EnvSet() { had ? void(qputenv(name, old)) : void(qunsetenv(name)); }
};

// A binaries' folder whose "Nelgar" writes its arguments, each ended by a NUL, to a log: the second viewer a link
// starts is seen with the argument vector it really got.
struct FakeViewer {
    QString bin = testsupport::freshFolder(QStringLiteral("bin"));
    QString log = bin + QStringLiteral("/started.log");
    EnvSet env{"TALVO_BIN", bin};
    FakeViewer()
    {
        const QString prog = testsupport::writeFile(
            bin + QStringLiteral("/Nelgar"),
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '%1.part'\n"
                           "printf '\\n' >> '%1.part'\nmv '%1.part' '%1'\n")
                .arg(log)
                .toUtf8());
        QFile::setPermissions(prog, QFile::permissions(prog) | QFile::ExeOwner);
    }
    // The argument vectors of the starts so far (waits for the first one).
    QList<QStringList> starts()
    {
        QList<QStringList> out;
        for (int i = 0; i < 400 && !QFile::exists(log); ++i)
            QTest::qWait(50);
        const QByteArray bytes = testsupport::readFile(log);
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList args;
            for (const QByteArray &a : line.split('\0'))
                args << QString::fromUtf8(a);
            args.removeLast(); // after the last NUL
            out << args;
        }
        return out;
    }
};

// Records what reaches the desktop's handler for files and web links.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    DesktopRecorder()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Plays a show in the window until `done` holds (at most `ticks` timer steps).
bool tickTo(ViewerState &s, const std::function<bool()> &done, int ticks = 80)
{
    for (int i = 0; i < ticks && !done(); ++i)
        s.tmr.Tick();
    return done();
}

std::unique_ptr<frmHelp> openWindow(const QString &file)
{
    auto w = std::make_unique<frmHelp>(QStringList{file, QStringLiteral("/show:3")});
    w->resize(800, 600);
    w->show();
    w->Form_Activate();
    return w;
}

// Moves over the page and clicks it, as a user opens a page link.
void clickLink(frmHelp &w)
{
    const QPoint at(w.picture()->width() / 2, w.picture()->height() / 2);
    QTest::mouseMove(w.picture(), at - QPoint(3, 3)); // a move the window sees, wherever the last one was
    QTest::mouseMove(w.picture(), at);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, at);
}
} // namespace

TEST(PlayerAcceptLink, TheSampleLinkStartsASecondViewerOnTheEffectsShow)
{
    FakeViewer viewer;
    DesktopRecorder desktop;
    auto w = openWindow(QStringLiteral("ShowPold/Sample.q7m"));
    ViewerState &s = w->state();
    ASSERT_TRUE(tickTo(s, [&] { return s.PictComment.startsWith(QLatin1String("More to see#")); }));
    clickLink(*w);
    const QList<QStringList> starts = viewer.starts();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], QStringList{ProgramFolder::nativePath(s.ShowFolder + QStringLiteral("/Effects.q7m"))});
    EXPECT_TRUE(desktop.opened.isEmpty());
    // The whole-page link is used once.
    clickLink(*w);
    EXPECT_EQ(viewer.starts().size(), 1);
}

// Each show holds one link page. The refused links come first and the show link last, so once its start is
// logged any start a refused link made would be in the log before it.
TEST(PlayerAcceptLink, OddLinksOpenOneArgumentOrNothing)
{
    FakeViewer viewer;
    DesktopRecorder desktop;
    const QString dir = testsupport::freshFolder(QStringLiteral("links"));
    const QString odd = QStringLiteral("a \"b\"; c /show:4 /lbl:x.q7m");
    testsupport::writeFile(dir + QLatin1Char('/') + odd, "::Other\r\n");
    testsupport::writeFile(dir + QStringLiteral("/notes.txt"), "notes");
    const QString prog = testsupport::writeFile(dir + QStringLiteral("/tools/Run.sh"), "#!/bin/sh\n");
    QFile::setPermissions(prog, QFile::permissions(prog) | QFile::ExeOwner);
    QString progBackslashed = prog;
    progBackslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString progOtherCase = dir + QStringLiteral("/TOOLS/run.SH");

    struct Case {
        QString target;
        QString opened; // the file the desktop gets; empty: nothing
    };
    const Case cases[] = {
        {QStringLiteral("\\..\\outside.q7m"), {}},
        {QStringLiteral("\\sub\\..\\..\\up.txt"), {}},
        {prog, {}},
        {progBackslashed, {}}, // the same program spelled with "\"
        {progOtherCase, {}},   // and in other case, as the viewer's paths are matched
        {QStringLiteral("\\notes.txt"), dir + QStringLiteral("/notes.txt")},
        {QStringLiteral("\\") + odd, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QString file = testsupport::writeFile(
            dir + QStringLiteral("/show.q7m"),
            (QStringLiteral("$PATH:\\\r\n$HREF ") + c.target + QStringLiteral("{Link}\r\n::Click to open#it\r\n") +
             QStringLiteral("$FIN done\r\n"))
                .toUtf8());
        auto w = openWindow(file);
        ViewerState &s = w->state();
        ASSERT_TRUE(tickTo(s, [&] { return s.PictComment.startsWith(QLatin1String("Click to open#")); }));
        desktop.opened.clear();
        clickLink(*w);
        if (c.opened.isEmpty())
            EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.value(0).toString().toStdString();
        else
            EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(c.opened)});
    }
    // Only the last link started a viewer, with the odd name as one argument.
    const QList<QStringList> starts = viewer.starts();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], QStringList{dir + QLatin1Char('/') + odd});
}

// The sample's menu page: the row under the pointer is framed, the frame follows the pointer to another row, and a
// click opens the framed row's label.
TEST(PlayerAcceptMenuPage, TheSampleMenuFramesTheRowUnderThePointerAndOpensIt)
{
    auto w = openWindow(QStringLiteral("ShowPold/Sample.q7m"));
    ViewerState &s = w->state();
    ASSERT_TRUE(tickTo(s, [&] { return s.MenuList.size() > 3; }));
    const QStringList records = s.MenuList.split(CRLF, Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 7);
    const double t = forms::TwipsPerPixel;
    // The middle of row k's picture, in pixels (records: label|top|width|height, pictures from x 800).
    auto rowPoint = [&](int k) {
        const QStringList f = records.at(k).split(QLatin1Char('|'));
        return QPoint(qRound((800 + f.at(2).toDouble() / 2) / t), qRound((f.at(1).toDouble() + f.at(3).toDouble() / 2) / t));
    };
    auto framed = [&]() -> QRect {
        for (QFrame *f : w->picture()->findChildren<QFrame *>())
            if (f->isVisible())
                return f->geometry();
        return {};
    };
    QTest::mouseMove(w->picture(), rowPoint(0));
    ASSERT_TRUE(s.Shape1.Visible);
    const QRect first = framed();
    EXPECT_TRUE(first.contains(rowPoint(0)));
    QTest::mouseMove(w->picture(), rowPoint(2));
    const QRect third = framed();
    EXPECT_TRUE(third.contains(rowPoint(2)));
    EXPECT_FALSE(third.contains(rowPoint(0)));
    EXPECT_GT(third.top(), first.bottom());
    // The third row is "A day at sea": its label "movie" leads to the movie page.
    QTest::mouseClick(w->picture(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_TRUE(s.MenuList.isEmpty());
    EXPECT_TRUE(s.PictComment.startsWith(QLatin1String("A day at sea#"))) << s.PictComment.toStdString();
    EXPECT_TRUE(framed().isNull());
}

// On the held harbour page: flat Shift and Alt drags turn the page, steeper ones zoom it in or out.
TEST(PlayerAcceptDrag, ShiftAndAltDragsOnTheSampleFlipAndZoom)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = HoldSampleAtHarbour(w);
    forms::PictureBox *pic = w.picture();
    const QPoint c(pic->width() / 2, pic->height() / 2);
    auto drag = [&](QPoint by, Qt::KeyboardModifiers mods) {
        QTest::mousePress(pic, Qt::LeftButton, mods, c);
        QTest::mouseMove(pic, c + by / 2);
        QTest::mouseMove(pic, c + by);
        QTest::mouseRelease(pic, Qt::LeftButton, mods, c + by);
    };
    ASSERT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg")));
    drag(QPoint(150, 5), Qt::ShiftModifier);
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Hills.jpg"))) << s.CurLine.toStdString();
    drag(QPoint(-150, 5), Qt::AltModifier);
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg"))) << s.CurLine.toStdString();

    const double width = s.PicWidth;
    drag(QPoint(20, 60), Qt::ShiftModifier);
    EXPECT_GT(s.PicWidth, width);
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg")));
    const double zoomed = s.PicWidth;
    drag(QPoint(20, -60), Qt::AltModifier);
    EXPECT_LT(s.PicWidth, zoomed);
    EXPECT_FALSE(s.tmr.Enabled());
}

// A middle-button drag pans the picture and gives the box the focus back, even when something took it during
// the drag, so the keys act on the moved page.
TEST(PlayerAcceptDrag, MiddleDragPansTheSampleAndTheBoxTakesTheFocus)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = HoldSampleAtHarbour(w);
    forms::PictureBox *pic = w.picture();
    QLineEdit other(&w);
    other.show();
    const QPoint c(pic->width() / 2, pic->height() / 2);
    const double left = s.PicLeft, top = s.PicTop;
    const QImage before = pic->grab().toImage();

    QTest::mousePress(pic, Qt::MiddleButton, {}, c);
    QTest::mouseMove(pic, c + QPoint(-20, 3));
    other.setFocus();
    ASSERT_EQ(w.focusWidget(), &other);
    QTest::mouseMove(pic, c + QPoint(-40, 6)); // 600 twips left, 90 down
    QTest::mouseRelease(pic, Qt::MiddleButton, {}, c + QPoint(-40, 6));

    EXPECT_DOUBLE_EQ(s.PicLeft, left - 600);
    EXPECT_DOUBLE_EQ(s.PicTop, top + 90);
    EXPECT_EQ(w.focusWidget(), pic);
    EXPECT_NE(pic->grab().toImage(), before);

    // A release that does not pan leaves the focus where it is.
    other.setFocus();
    QTest::mousePress(pic, Qt::MiddleButton, {}, c);
    other.setFocus();
    QTest::mouseRelease(pic, Qt::MiddleButton, {}, c);
    EXPECT_DOUBLE_EQ(s.PicLeft, left - 600);
    EXPECT_EQ(w.focusWidget(), &other);
    EXPECT_FALSE(s.tmr.Enabled());
}

namespace {
struct SampleStrip {
    frmHelp w{QStringList{QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")}};
    ViewerState &s = HoldSampleAtHarbour(w);
    forms::PictureBox &pic1() { return dynamic_cast<render::PageRenderer &>(w.renderer()).strip().pic1(); }
    StripWindow &control() { return *w.findChild<StripWindow *>(); }
    // Frames the first entry whose page line ends with `page`, walking with the arrow key; 0 when none does.
    long select(const QString &page)
    {
        const long cell = s.StripCellSize;
        const QPointF first = StripRules::CellCorner(1, cell) + QPointF(cell / 2.0, cell / 2.0);
        QTest::mouseClick(&pic1(), Qt::LeftButton, {}, pic1().ToWidget(first.x(), first.y()));
        for (int i = 0; i < s.StripCount; ++i) {
            if (pic1().toolTip().contains(QLatin1Char('/') + page))
                return control().SelectedIndex();
            QTest::keyClick(&pic1(), Qt::Key_Right);
        }
        return 0;
    }
    QString scriptFrom(const QString &line) const { return s.ShowScript.mid(s.ShowScript.indexOf(line)); }
};
} // namespace

// F7 on the sample lists its pages, titles, menu and link pages included; Enter goes to a framed page and
// Ctrl with an arrow moves a page past its neighbour, the neighbour's pointer line staying with its picture.
TEST(PlayerAcceptStrip, TheSampleStripGoesToAPageAndMovesOne)
{
    SampleStrip st;
    ViewerState &s = st.s;
    const QString script = s.ShowScript;
    QTest::keyClick(st.w.picture(), Qt::Key_F7);
    ASSERT_TRUE(st.pic1().isVisible());
    EXPECT_GT(s.StripCount, 20);
    EXPECT_EQ(s.ShowScript, script); // opening the strip changes nothing

    const long panorama = st.select(QStringLiteral("Panorama.jpg"));
    ASSERT_GT(panorama, 1);
    QTest::keyClick(&st.pic1(), Qt::Key_Return);
    EXPECT_FALSE(st.pic1().isVisible());
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Panorama.jpg"))) << s.CurLine.toStdString();

    // Ctrl+Left: the panorama's block (its line and the lines up to the next page) goes before the harbour's; the
    // lines before the harbour's line belong to the page before it and stay.
    QTest::keyClick(st.w.picture(), Qt::Key_F7);
    ASSERT_TRUE(st.pic1().isVisible());
    ASSERT_EQ(st.select(QStringLiteral("Panorama.jpg")), panorama);
    const QString harbourBlock = QStringLiteral("\\Harbour.jpg\r\n$LBL:coast\r\n");
    const QString panoramaBlock = QStringLiteral("\\Panorama.jpg {R0,0,4.5,1}\r\n$LBL:movie\r\n$SET {$frame=1}\r\n");
    QString expected = script;
    ASSERT_TRUE(expected.contains(harbourBlock + panoramaBlock));
    expected.replace(harbourBlock + panoramaBlock, panoramaBlock + harbourBlock);
    QTest::keyClick(&st.pic1(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(st.control().SelectedIndex(), panorama - 1);
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_EQ(s.ShowScript, expected);
    // Enter opens the moved page at its new place, and the harbour is the page after it.
    QTest::keyClick(&st.pic1(), Qt::Key_Return);
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Panorama.jpg"))) << s.CurLine.toStdString();
    ASSERT_TRUE(tickTo(s, [&] { return !s.CurLine.endsWith(QLatin1String("Panorama.jpg")); }, 4));
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg"))) << s.CurLine.toStdString();
    // Ctrl+Right moves it back: the script is as it was.
    QTest::keyClick(st.w.picture(), Qt::Key_F7);
    ASSERT_EQ(st.select(QStringLiteral("Panorama.jpg")), panorama - 1);
    QTest::keyClick(&st.pic1(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(s.ShowScript, script);
}

namespace {
// Every file under the program folder, to see that assigning leaves nothing behind there.
QStringList programFolderFiles()
{
    QStringList out;
    QDirIterator it(ProgramFolder::path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

struct XdgHome {
    QString root = testsupport::freshFolder(QStringLiteral("xdg"));
    EnvSet data{"XDG_DATA_HOME", root + QStringLiteral("/data")};
    EnvSet config{"XDG_CONFIG_HOME", root + QStringLiteral("/config")};
    EnvSet dataDirs{"XDG_DATA_DIRS", root + QStringLiteral("/sys")};
    EnvSet configDirs{"XDG_CONFIG_DIRS", root + QStringLiteral("/sysconfig")};
};
} // namespace

// The "Assign" command of the window with the XDG folders in a temporary folder: the entry, type and default are
// written, the desktop's own tool names the entry, a second run says it is assigned, and a folder that cannot be
// written gives its reason instead of success.
TEST(PlayerAcceptAssociation, TheWindowsCommandAssignsOnceAndReportsABlockedFolder)
{
    FakeViewer viewer; // a runnable "Nelgar" in the binaries' folder, which the entry names
    const QString program = viewer.bin + QStringLiteral("/Nelgar");
    const QStringList before = programFolderFiles();
    {
        XdgHome xdg;
        frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
        QAction *assign = w.findChild<QAction *>(QStringLiteral("mnuQ7M"));
        ASSERT_NE(assign, nullptr);
        modal::ScopedScript answers;
        assign->trigger();
        EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Nelgar associated with <.Q7M> successfully."));
        const QString entry =
            QString::fromUtf8(testsupport::readFile(xdg.root + QStringLiteral("/data/applications/nelgar-show.desktop")));
        EXPECT_TRUE(entry.contains(QStringLiteral("Exec=%1 %f\n").arg(program))) << entry.toStdString();
        EXPECT_TRUE(testsupport::readFile(xdg.root + QStringLiteral("/data/mime/packages/nelgar-show.xml")).contains("*.q7m"));
        EXPECT_TRUE(testsupport::readFile(xdg.root + QStringLiteral("/config/mimeapps.list")).contains("=nelgar-show.desktop;"));
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (!xdgMime.isEmpty()) {
            QProcess p;
            p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), ProgramFolder::file(QStringLiteral("ShowPold/Sample.q7m"))});
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString type = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("nelgar-show.desktop"))
                << "type " << type.toStdString();
        }
        assign->trigger();
        EXPECT_EQ(answers->lastPrompt(), program + QStringLiteral("\r\nalready assigned to <Q7M>."));
    }
    {
        // The configuration home is taken by a file: the default cannot be written and the command says so.
        XdgHome xdg;
        testsupport::writeFile(xdg.root + QStringLiteral("/config"), "in the way");
        frmHelp w({});
        modal::ScopedScript answers;
        w.findChild<QAction *>(QStringLiteral("mnuQ7M"))->trigger();
        EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Nelgar could not be associated with <.Q7M>.")))
            << answers->lastPrompt().toStdString();
        EXPECT_TRUE(answers->lastPrompt().contains(QStringLiteral("config"))) << answers->lastPrompt().toStdString();
    }
    EXPECT_EQ(programFolderFiles(), before);
}

// Shows with nothing to play: the user's mouse and keys find nothing to act on, and the window stays usable.
TEST(PlayerAcceptBadInput, AnEmptyScriptTakesTheMouseTheStripAndTheMenus)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("empty"));
    const QString scripts[] = {QString(), QStringLiteral("\r\n\r\n"), QStringLiteral("$Notes\r\n/\\: a{\r\n}\r\n")};
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        const QString file = testsupport::writeFile(dir + QStringLiteral("/empty.q7m"), script.toUtf8());
        modal::ScopedScript answers;
        auto w = openWindow(file);
        ViewerState &s = w->state();
        tickTo(s, [] { return false; }, 5);
        forms::PictureBox *pic = w->picture();
        const QPoint c(pic->width() / 2, pic->height() / 2);
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            QTest::mousePress(pic, Qt::LeftButton, mods, c);
            QTest::mouseMove(pic, c + QPoint(150, 60));
            QTest::mouseRelease(pic, Qt::LeftButton, mods, c + QPoint(150, 60));
        }
        clickLink(*w);
        QTest::keyClick(pic, Qt::Key_F7);
        EXPECT_EQ(s.StripCount, 0);
        QTest::keyClick(pic, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(pic, Qt::Key_Escape);
        QTest::mouseClick(pic, Qt::RightButton, {}, c);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        EXPECT_EQ(s.PicWidth, 0);
        EXPECT_FALSE(s.ScriptChanged);
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0) << answers->lastPrompt().toStdString();
        // Still answering: another show plays in the same window, and its strip lists its page.
        const QString one = testsupport::writeFile(dir + QStringLiteral("/one.q7m"), "$PATH:\\\r\n::A page of its own\r\n$FIN done\r\n");
        w->ucNelgar1_PlayShow(one);
        ASSERT_TRUE(tickTo(s, [&] { return s.PictComment.startsWith(QLatin1String("A page of its own")); }, 5));
        QTest::keyClick(pic, Qt::Key_F7);
        EXPECT_EQ(s.StripCount, 1);
    }
}

// The strip over a show of bad titles and pages: a title of a thousand lines, title pictures that climb out of the
// folder or are missing, a corrupt picture and a pointer block without its closing line. Every page gets its cell
// and the last one still opens.
TEST(PlayerAcceptBadInput, TheStripListsAShowOfBadTitlesAndPictures)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("badstrip"));
    ASSERT_TRUE(QFile::copy(ProgramFolder::file(QStringLiteral("ShowPold/Harbour.jpg")), dir + QStringLiteral("/Harbour.jpg")));
    testsupport::writeFile(dir + QStringLiteral("/Broken.jpg"), "\xff\xd8\xff not a picture");
    QString longTitle;
    for (int i = 1; i <= 1000; ++i)
        longTitle += QStringLiteral("line %1#").arg(i);
    const QString script = QStringLiteral("$PATH:\\\r\n::") + longTitle + QStringLiteral("end\r\n") +
                           QStringLiteral("::Climbing {$pic=\\..\\..\\..\\etc\\passwd}\r\n") +
                           QStringLiteral("::Missing {$pic=\\\u0416\U0001F600\\Gone.jpg}\r\n") +
                           QStringLiteral("\\Broken.jpg\r\n$REF {Open}\r\n\\Harbour.jpg\r\n") +
                           QStringLiteral("$Notes\r\n/\\: Open{\r\n$point (600,600)\r\nNever closed\r\n");
    const QString file = testsupport::writeFile(dir + QStringLiteral("/bad.q7m"), script.toUtf8());
    frmHelp w({file, QStringLiteral("/show:3")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    s.tmr.setEnabled(false);
    QTest::keyClick(w.picture(), Qt::Key_F7);
    forms::PictureBox &pic1 = dynamic_cast<render::PageRenderer &>(w.renderer()).strip().pic1();
    ASSERT_TRUE(pic1.isVisible());
    EXPECT_EQ(s.StripCount, 5);
    const long cell = s.StripCellSize;
    const QPointF last = StripRules::CellCorner(5, cell) + QPointF(cell / 2.0, cell / 2.0);
    QTest::mouseClick(&pic1, Qt::LeftButton, {}, pic1.ToWidget(last.x(), last.y()));
    QTest::keyClick(&pic1, Qt::Key_Return);
    EXPECT_FALSE(pic1.isVisible());
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg"))) << s.CurLine.toStdString();
    EXPECT_GT(s.PicWidth, 0);
}

#include "player_accept_test.moc"
