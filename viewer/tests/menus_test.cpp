// The viewer's menu tree: captions exact, states at start, the strip's pop-up menu used with the keyboard.
#include "viewer/player/ViewerMenus.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/frmFont.h"
#include "viewer/authoring/MenuText.h"
#include "viewer/authoring/PhotoTools.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "controls/LvButton.h"
#include "viewer/authoring/frmEdit.h"
#include "controls/ucEditor.h"
#include "viewer/frmHelp.h"
#include "viewer/player/MenuHandlers.h"
#include "viewer/player/ShowPlayer.h"
#include "platform/forms/PictureBox.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using viewer::MenuItemSpec;
using viewer::ViewerMenus;

namespace {

QStringList captions(const QMenu *m)
{
    QStringList out;
    for (const QAction *a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(ViewerMenus, TopMenusStartHiddenInBarOrder)
{
    QMainWindow w;
    ViewerMenus menus(w.menuBar());
    QStringList bar;
    for (const QAction *a : w.menuBar()->actions()) {
        bar << a->text();
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    }
    EXPECT_EQ(bar, QStringList({"Actions", "Picture Show", "Favourites", "About"}));
    ASSERT_NE(menus.menu(QStringLiteral("mnuPicLine")), nullptr);
    EXPECT_FALSE(w.menuBar()->actions().contains(menus.menu(QStringLiteral("mnuPicLine"))->menuAction()));
    EXPECT_TRUE(menus.menu(QStringLiteral("mnuAbout"))->actions().isEmpty());
}

TEST(ViewerMenus, CaptionsAndOrderAsTheViewerShowsThem)
{
    QMainWindow w;
    ViewerMenus menus(w.menuBar());
    const struct { const char *menu; QStringList items; } cases[] = {
        {"mnuAct", {"Run...", "Open picture with...", "File actions", "Get measures", "Zoom at point",
                    "Last played show", "On\\Off comments", "Photo size...", "Print Picture(s)...", "Reset...",
                    "Properties", "Clipboard"}},
        {"mnuFAct", {"Get FileName", "Rename File...", "Save...", "Copy\\Move Show files as CD image...",
                     "Delete picture", "-", "Open Picture Show...", "Open A4 format picture"}},
        {"mnuPr0", {"Picture properties", "Assign Q7M extention to Nelgar.exe"}},
        {"mnuPS", {"Title...", "Zooming glass (Ctrl-Z or L)", "Decorate Picture (Ctrl-Shift)", "Design Mode   (ALT-R)",
                   "Run Show with Random background", "Picture Show control", "Edit show",
                   "Save changed Picture show", "Clipboard", "Save Show script", "Karaoke timer ON", "Help  (F1)"}},
        {"mswt", {"On\\Off fading", "On\\Off comments", "On\\Off FullScreen", "On\\Off Menu"}},
        {"mnuMvPic", {"Move Right  (Alt-Rigth)", "Move Left  (Alt-Left)", "Move Down  (Alt-Down)",
                      "Move Up  (Alt-Up)"}},
        {"mnuPicLine", {"Add into ClipBoard List", "Cut into ClipBoard", "Get short FileName",
                        "Save Show Script into CLipBoard", "Refresh Title"}},
        {"mnFvr", {"Refresh  (Ctrl-R)", "Design Mode    (ALT-R)", "Zooming glass  (Ctrl-Z or L)", "-",
                   "Hot Actions toolbar", "Decorate Picture (Ctrl-Shift)", "List all Pictures  (Ctrl-Space)", "-",
                   "Get Window with Exit", "Get last frame rectangle with Exit", "-", "Open Picture Show...",
                   "Save Show script as...", "-", "Open Picture Show from ClipBoard",
                   "Clear ClipBoard Picture Show"}},
    };
    for (const auto &c : cases) {
        const QMenu *m = menus.menu(QString::fromLatin1(c.menu));
        ASSERT_NE(m, nullptr) << c.menu;
        EXPECT_EQ(captions(m), c.items) << c.menu;
    }
    // Names are unique, and every item of the tree was built under its name.
    QSet<QString> names;
    for (const MenuItemSpec &s : viewer::ViewerMenuTree()) {
        EXPECT_FALSE(names.contains(QString::fromLatin1(s.name))) << s.name;
        names.insert(QString::fromLatin1(s.name));
        EXPECT_NE(menus.action(QString::fromLatin1(s.name)), nullptr) << s.name;
    }
}

TEST(ViewerMenus, StatesAtStart)
{
    QMainWindow w;
    ViewerMenus menus(w.menuBar());
    const struct { const char *name; bool visible, enabled, checkable, checked; } cases[] = {
        {"mnuZoom", false, true, false, false},   {"mnuSaveFile", false, true, false, false},
        {"mnuKar", false, true, false, false},    {"mnuCut", true, false, false, false},
        {"mnuOnOf", true, true, true, true},      {"mnuFade", true, true, true, false},
        {"mnuDesign", true, true, true, false},   {"mnuLupa1", true, true, true, false},
        {"mnuQ7M", true, true, false, false},     {"mnsCut", true, true, false, false},
    };
    for (const auto &c : cases) {
        QAction *a = menus.action(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
        a->setVisible(true); // a hidden action never reads as enabled
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(a->isCheckable(), c.checkable) << c.name;
        EXPECT_EQ(a->isChecked(), c.checked) << c.name;
    }
}

TEST(ViewerMenus, StripMenuPopsUpAndTakesKeys)
{
    QMainWindow w;
    w.resize(400, 300);
    ViewerMenus menus(w.menuBar());
    w.show();
    QMenu *line = menus.menu(QStringLiteral("mnuPicLine"));
    QSignalSpy spy(menus.action(QStringLiteral("mnuPLRef")), &QAction::triggered);
    line->popup(w.mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(line));
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(line->isVisible());
}

} // namespace

// ---------------------------------------------------------------- the tree in the viewer window

namespace {

using viewer::frmHelp;
using viewer::MenuHandlers;
using viewer::TitleEntry;
using viewer::ViewerState;

const QString CRLF = QStringLiteral("\r\n");

// Answers the next popup lists of the viewer with these lines (0: closed without a choice); records each list.
struct ListAnswers {
    modal::ScopedScript answers;
    QList<int> lines;
    QStringList shown;
    ListAnswers()
    {
        answers->onForm = [this](QWidget *form) {
            auto *f = qobject_cast<viewer::frmFont *>(form);
            if (!f)
                return 0;
            QStringList items;
            for (int i = 1; i <= f->list()->ListCount(); ++i)
                items << f->list()->List(i);
            shown << items.join(QLatin1Char('|'));
            const int n = lines.isEmpty() ? 0 : lines.takeFirst();
            if (n <= 0)
                return 0;
            f->list()->SetStrPos(n);
            f->ucList_DblClick();
            return 1;
        };
    }
};

// A show of three plain pages with two titles between them.
QString titledShow()
{
    const QString dir = testsupport::freshFolder(QStringLiteral("menus"));
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        img.save(dir + QLatin1Char('/') + QLatin1String(name));
    }
    return testsupport::writeFile(dir + QStringLiteral("/titles.q7m"),
                                  "$PATH:\\\r\n::First part\r\n\\a.png\r\n::Second#part{$Color=4}\r\n\\b.png\r\n"
                                  "$REM the end\r\n\\c.png\r\n");
}

std::unique_ptr<frmHelp> openShow(const QString &show)
{
    auto w = std::make_unique<frmHelp>(QStringList{show, QStringLiteral("/show:3")});
    w->resize(800, 600);
    w->show();
    w->Form_Activate();
    w->state().tmr.setEnabled(false);
    return w;
}

TEST(TitleMenu, EntriesAndTargets)
{
    const struct {
        QString script;
        QStringList texts;
        QList<int> targets;
    } cases[] = {
        // "$rem" anywhere in a ":" or "$" line, indented; "::" titles without their option block; "#" as blanks
        {"$PATH:\\\r\n::First part\r\n\\a.png\r\n::Second#part{$Color=4}\r\n$SET x $rem note#1\r\n",
         {"First part", "Second part", "  x $rem note 1"},
         {24, 57, 77}},
        {"::{$Color=4}Brace first\r\n", {"{$Color=4}Brace first"}, {26}}, // a brace at the start is kept
        {"::" + QString(100, QLatin1Char('x')) + "\r\n", {QString(90, QLatin1Char('x'))}, {105}},
        {"::no line end", {}, {}},                                          // text after the last CR LF
        {"::\r\n:a\r\nplain $rem\r\n\\pic.png\r\n", {}, {}},                // too short, or not a title or "$" line
        {"", {}, {}},
    };
    for (const auto &c : cases) {
        QStringList texts;
        QList<int> targets;
        for (const TitleEntry &e : viewer::TitleEntries(c.script)) {
            texts << e.text;
            targets << e.target;
        }
        EXPECT_EQ(texts, c.texts) << c.script.toStdString();
        EXPECT_EQ(targets, c.targets) << c.script.toStdString();
    }
    // A long script is read in one pass.
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("::Title ") + QString::number(i) + CRLF + QStringLiteral("\\p.png") + CRLF;
    EXPECT_EQ(viewer::TitleEntries(big).size(), 20000);
}

TEST(MenuWindow, TreeReplacesTheToolsMenusAndTheBarStartsHidden)
{
    frmHelp w({});
    MenuHandlers *m = w.menus();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(w.menuBar()->isVisibleTo(&w));
    QStringList bar;
    for (const QAction *a : w.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"Actions", "Picture Show", "Favourites", "About"}));
    // Items are found by their names, and only the tree's carry them.
    for (const char *name : {"mnuQ7M", "mnuDesign", "msav", "mnuDelPic", "mnPobo", "mnu_Size"}) {
        EXPECT_EQ(w.findChildren<QAction *>(QString::fromLatin1(name)).size(), 1) << name;
        EXPECT_EQ(w.findChild<QAction *>(QString::fromLatin1(name)), m->action(QString::fromLatin1(name))) << name;
    }
    // The tree's menus are the window's only ones, and the tools switch the tree's items.
    for (const QMenu *menu : w.findChildren<QMenu *>())
        EXPECT_EQ(m->menu(menu->objectName()), menu) << menu->title().toStdString();
    EXPECT_EQ(w.authoring().mnuDesign, m->action(QStringLiteral("mnuDesign")));
    EXPECT_EQ(w.authoring().edt0, m->menu(QStringLiteral("edt0")));
    auto *photo = w.findChild<viewer::authoring::PhotoTools *>();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->mnu_Size, m->action(QStringLiteral("mnu_Size")));
    EXPECT_EQ(photo->mnuPrintPic, m->action(QStringLiteral("mnuPrintPic")));
    EXPECT_EQ(photo->mnuA4opn, m->action(QStringLiteral("mnuA4opn")));
    const struct { const char *menu; QStringList items; } cases[] = {
        {"mnuPS", {"Title...", "Zooming glass (Ctrl-Z or L)", "Decorate Picture (Ctrl-Shift)", "Design Mode   (ALT-R)",
                   "Run Show with Random background", "Picture Show control", "Edit show",
                   "Save changed Picture show", "Clipboard", "Save Show script", "Karaoke timer ON", "Help  (F1)"}},
        {"edt0", {"Edit comments  (Ctrl-E)", "Add to show...  (Ctrl-A)", "Clone current picture",
                  "Show Pointers one by one  (Ctrl-P)", "-", "Add new Picture pointer", "Add new Text pointer",
                  "Edit selected pointer", "Edit all pointers", "Delete current pointer"}},
        {"mnFvr", {"Refresh  (Ctrl-R)", "Design Mode    (ALT-R)", "Zooming glass  (Ctrl-Z or L)", "-",
                   "Hot Actions toolbar", "Decorate Picture (Ctrl-Shift)", "List all Pictures  (Ctrl-Space)", "-",
                   "Get Window with Exit", "Get last frame rectangle with Exit", "-", "Open Picture Show...",
                   "Save Show script as...", "-", "Open Picture Show from ClipBoard",
                   "Clear ClipBoard Picture Show"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(captions(m->menu(QString::fromLatin1(c.menu))), c.items) << c.menu;

    // Every item has its operation and is enabled.
    EXPECT_EQ(m->MissingOperations(), QStringList());
    for (const char *name : {"mrn", "mnuWith", "mnuTit", "mnuNavg", "mnuHelp", "mnuGetWnd1", "mnuRtit", "mnuQ7M",
                             "mnuA4opn", "mnuPLRef", "mnuRect1", "mnuGetZoomPnt", "mnuColorInf"})
        EXPECT_TRUE(m->action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST(MenuWindow, RightClickPopsTheBigMenuOfTheMode)
{
    auto w = openShow(QStringLiteral("ShowPold/Sample.q7m"));
    ViewerState &s = w->state();
    MenuHandlers *m = w->menus();
    EXPECT_TRUE(w->menuBar()->isVisible()); // a show switches the bar on
    EXPECT_FALSE(m->action(QStringLiteral("mnuZoom"))->isVisible());
    for (forms::FormTimer *t : {&s.tmr, &s.tmr1}) {
        t->setInterval(1000000);
        t->setEnabled(true);
    }
    QTest::mouseClick(w->picture(), Qt::RightButton, {}, QPoint(200, 200));
    QMenu *ps = m->menu(QStringLiteral("mnuPS"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ps));
    EXPECT_FALSE(s.tmr.Enabled()); // opening the menu pauses the show and its karaoke timer
    EXPECT_FALSE(s.tmr1.Enabled());
    EXPECT_TRUE(w->buttonBar()->isVisible()); // the show bar stands beside the open menu
    EXPECT_TRUE(m->action(QStringLiteral("mnuZoom"))->isVisible());
    EXPECT_GT(s.ZoomX, 0);
    QTest::keyClick(ps, Qt::Key_Escape);
    EXPECT_FALSE(ps->isVisible());
    EXPECT_FALSE(w->buttonBar()->isVisible());

    // Browsing a picture (the Actions menu on, the show menu off) pops "Actions".
    s.mnuPS.Visible = false;
    s.mnuAct.Visible = true;
    QTest::mouseClick(w->picture(), Qt::RightButton, {}, QPoint(200, 200));
    QMenu *act = m->menu(QStringLiteral("mnuAct"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(act));
    EXPECT_FALSE(ps->isVisible());
    act->hide();
}

TEST(MenuWindow, SwitchesTitlesAndNavigationAct)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    MenuHandlers *m = w->menus();
    ListAnswers lists;

    // Switches keep their check in the state the player and renderer read.
    for (const char *name : {"mnuFade", "mnuFScr"}) {
        QAction *a = m->action(QString::fromLatin1(name));
        const bool before = a->isChecked();
        a->trigger();
        EXPECT_NE(a->isChecked(), before) << name;
        EXPECT_EQ(std::string(name) == "mnuFade" ? s.mnuFade.Checked : s.mnuFScr.Checked, !before) << name;
    }
    const int showComments = s.ShowComments;
    m->action(QStringLiteral("mnuOnOf"))->trigger();
    EXPECT_NE(s.ShowComments, showComments);
    EXPECT_EQ(m->action(QStringLiteral("mnuOnOf"))->isChecked(), s.ShowComments == 0);

    // Opening "Move picture" stops a pan under way.
    s.tmr2.setInterval(1000000);
    s.tmr2.setEnabled(true);
    emit m->menu(QStringLiteral("mnuMvPic"))->aboutToShow();
    EXPECT_FALSE(s.tmr2.Enabled());

    // The title menu lists the titles and the "$REM" line; a choice shows the page after it.
    lists.lines = {2};
    m->action(QStringLiteral("mnuTit"))->trigger();
    ASSERT_EQ(lists.shown.size(), 1);
    EXPECT_EQ(lists.shown.last(), QStringLiteral("First part|Second part|  the end"));
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("b.png"))) << s.CurLine.toStdString();
    lists.lines = {0}; // closed without a choice: the page stays
    m->action(QStringLiteral("mnuTit"))->trigger();
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("b.png")));

    // Navigation: five lines without themes; "Next" goes on a page; "Continue" resumes through tmr1.
    viewer::ModBas::ThemeList.clear();
    lists.lines = {1};
    m->action(QStringLiteral("mnuNavg"))->trigger();
    EXPECT_EQ(lists.shown.last().count(QLatin1Char('|')), 4);
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("c.png"))) << s.CurLine.toStdString();
    lists.lines = {3};
    m->action(QStringLiteral("mnuNavg"))->trigger();
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-102"));
    EXPECT_TRUE(s.tmr1.Enabled());
    s.tmr1.setEnabled(false);
    // With themes a sixth line chooses one: "All pictures" clears the filter, a theme restarts through tmr1.
    viewer::ModBas::ThemeList = QStringLiteral("All pictures\r\nboats\r\n");
    s.ThemeFilter = QStringLiteral("old");
    lists.lines = {6, 1};
    m->action(QStringLiteral("mnuNavg"))->trigger();
    EXPECT_EQ(lists.shown.at(lists.shown.size() - 2).count(QLatin1Char('|')), 5);
    EXPECT_TRUE(s.ThemeFilter.isEmpty());
    EXPECT_FALSE(s.tmr1.Enabled());
    lists.lines = {6, 2};
    m->action(QStringLiteral("mnuNavg"))->trigger();
    EXPECT_EQ(s.ThemeFilter, QStringLiteral("boats"));
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("333"));
    s.tmr1.setEnabled(false);
    viewer::ModBas::ThemeList.clear();
    w->close();
}

// The wizard library as the viewer meets it: records the commands it is sent.
class RecordingWizard : public QObject {
    Q_OBJECT
public:
    static inline QStringList sent;
    static inline int created = 0;
    RecordingWizard() { ++created; }
    Q_INVOKABLE QString Command(QString &cmd, QVariant &)
    {
        sent << cmd;
        return QStringLiteral("OK");
    }
};

TEST(MenuWindow, OpenWithRunsTheProgramFoldersWorkshopScriptOnThePicture)
{
    automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new RecordingWizard; });
    RecordingWizard::sent.clear();
    RecordingWizard::created = 0;
    const QString show = titledShow();
    auto w = openShow(show);
    ViewerState &s = w->state();
    for (int i = 0; i < 5 && !s.CurLine.endsWith(QStringLiteral("a.png")); ++i)
        w->player().tmr_Timer();
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("a.png")));
    QAction *with = w->menus()->action(QStringLiteral("mnuWith"));
    with->trigger();
    with->trigger();
    const QString picture = QFileInfo(show).absolutePath() + QStringLiteral("/a.png");
    const QString run = QStringLiteral("RUN:") + ProgramFolder::path() + QStringLiteral("/WorkShop/Openfile.txt");
    EXPECT_EQ(RecordingWizard::created, 1); // one object for the window's life
    EXPECT_EQ(RecordingWizard::sent,
              QStringList({QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'),
                           QStringLiteral("PutParams:") + picture, run, QStringLiteral("PutParams:") + picture, run}));
    EXPECT_FALSE(s.tmr.Enabled()); // the show pauses
    w->close();
}

TEST(MenuWindow, ScriptGoesToTheClipboardWithItsNotes)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    s.NotesTail = QStringLiteral("kept notes");
    modal::ScopedScript answers;
    for (const char *name : {"mnuUClpb", "mnuUClpb1", "mnuPLclpb"}) {
        sys::SetClipboardText(QStringLiteral("before"));
        w->menus()->action(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(sys::ClipboardText(), s.ShowScript + QStringLiteral("\r\n$Notes\r\nkept notes")) << name;
        EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Picture Show script is placed into ClipBoard.")) << name;
    }
    w->close();
}

// "About" has no items: clicking it in the menu bar shows the About box, which lists the tree's menus.
TEST(MenuWindow, AboutInTheBarShowsTheAboutBox)
{
    frmHelp w({});
    w.resize(640, 480);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.state().mnuAbout.Visible = true;
    w.menuBar()->setVisible(true);
    MenuHandlers *m = w.menus();
    m->Sync();
    modal::ScopedScript answers;
    QString shown;
    answers->onForm = [&](QWidget *form) {
        shown = QString::fromLatin1(form->metaObject()->className());
        return 0;
    };
    QAction *about = m->action(QStringLiteral("mnuAbout"));
    const QRect place = w.menuBar()->actionGeometry(about);
    ASSERT_FALSE(place.isEmpty());
    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, place.center());
    for (int i = 0; i < 20 && shown.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("frmSplash"));
    EXPECT_EQ(answers->count(QStringLiteral("Form")), 1);
    EXPECT_FALSE(m->menu(QStringLiteral("mnuAbout"))->isVisible());

    // The box lists every menu of the window in order, the strip's pop-up after "Picture Show".
    const QString text = viewer::AboutText(w.authoring().MenuCaptions());
    EXPECT_TRUE(text.contains(QStringLiteral("    Help  (F1)\r\n    Picture Line\r\n    Add into ClipBoard List\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("    Refresh Title\r\n/+\\Favourites/-\\\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("/+\\About/-\\\r\n"))) << text.toStdString();
}

// "Get AutoZoom Point" puts the last mouse point as fractions of the picture area ("." inside numbers, "," between
// them, whatever the locale) on the clipboard; a point closer than 30 twips to the left or top edge is not offered.
TEST(MenuWindow, AutoZoomPointGoesToTheClipboard)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    MenuHandlers *m = w->menus();
    QAction *item = m->action(QStringLiteral("mnuGetZoomPnt"));
    ASSERT_TRUE(item->isEnabled());

    // The point of the right click that opened the menu is the one offered.
    QTest::mouseClick(w->picture(), Qt::RightButton, {}, QPoint(200, 150));
    QMenu *ps = m->menu(QStringLiteral("mnuPS"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ps));
    ps->hide();
    {
        modal::ScopedScript answers;
        item->trigger();
        EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Point coordinates are placed into ClipBoard."));
        const QStringList xy = sys::ClipboardText().split(QLatin1Char(','));
        ASSERT_EQ(xy.size(), 2) << sys::ClipboardText().toStdString();
        EXPECT_NEAR(xy[0].toDouble(), 200.0 / w->picture()->width(), 0.006);
        EXPECT_NEAR(xy[1].toDouble(), 150.0 / w->picture()->height(), 0.006);
    }

    const QLocale oldLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a decimal comma
    s.PicBoxWidth = 8000;
    s.PicBoxHeight = 6000;
    const struct { double x, y; const char *text; } cases[] = {
        {2000, 3000, "0.25,0.5"},
        {1000, 2000, "0.12,0.33"}, // 0.125 rounds to even
        {30, 600, "0,0.1"},
        {7999, 5999, "1,1"},
        {29, 3000, nullptr}, // too near the left edge
        {3000, 29.5, nullptr}, // too near the top edge
        {0, 0, nullptr},
    };
    for (const auto &c : cases) {
        s.PicMouseX = c.x;
        s.PicMouseY = c.y;
        sys::SetClipboardText(QStringLiteral("before"));
        modal::ScopedScript answers;
        item->trigger();
        if (c.text) {
            EXPECT_EQ(sys::ClipboardText(), QString::fromLatin1(c.text)) << c.x << " " << c.y;
            EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Point coordinates are placed into ClipBoard."));
        } else {
            EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before")) << c.x << " " << c.y;
            EXPECT_TRUE(answers->records.empty()) << c.x << " " << c.y;
        }
    }
    // Without a laid-out picture area nothing is offered (and nothing is divided by zero).
    s.PicBoxWidth = 0;
    s.PicMouseX = s.PicMouseY = 500;
    sys::SetClipboardText(QStringLiteral("before"));
    item->trigger();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before"));
    QLocale::setDefault(oldLocale);
    w->close();
}

// "Get Color info": the page's background, text colour and border as three lines on the clipboard.
TEST(MenuWindow, ColourInfoGoesToTheClipboard)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    s.BackSpec = QStringLiteral("(0.1|0.2|0.5|0.5|1)");
    s.TextColorNo = 4;
    s.TextFrameNo = 21;
    modal::ScopedScript answers;
    w->menus()->action(QStringLiteral("mnuColorInf"))->trigger();
    EXPECT_EQ(sys::ClipboardText(),
              QStringLiteral("Background=(0.1|0.2|0.5|0.5|1)\r\nText color=4\r\nBorder color=21\r\n"));
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Color Info is placed into ClipBoard."));
    w->close();
}

// "Get Window with Exit" leaves through the close path: a changed script is offered for saving first.
TEST(MenuWindow, WithExitItemsAskToSaveAndCloseTheWindow)
{
    const QString show = titledShow();
    auto w = openShow(show);
    ViewerState &s = w->state();
    s.mnuDesign.Checked = true;
    s.ScriptChanged = true;
    s.ShowScript += QStringLiteral("\\c.png\r\n");
    modal::ScopedScript answers; // Yes to the question
    w->menus()->action(QStringLiteral("mnuGetWnd1"))->trigger();
    bool asked = false;
    for (const auto &r : answers->records)
        asked = asked || r.prompt.startsWith(QStringLiteral("Current Picture show was changed."));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(testsupport::readFile(show).endsWith("\\c.png\r\n\\c.png\r\n"));
}

// "Build photo album": a plain picture list makes thumbnails of its large pictures at once; a formatted show
// offers the album menu first, where Cancel does nothing.
TEST(MenuWindow, BuildPhotoAlbumMakesThumbnails)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("album"));
    QImage noise(320, 320, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    ASSERT_TRUE(noise.save(dir + QStringLiteral("/big.png")));
    ASSERT_GT(QFileInfo(dir + QStringLiteral("/big.png")).size(), 60000);
    const QString list = testsupport::writeFile(dir + QStringLiteral("/list.q7m"), (dir + "/big.png\r\n").toUtf8());
    const QString formatted =
        testsupport::writeFile(dir + QStringLiteral("/formatted.q7m"), "$PATH:\\\r\n::Album\r\n\\big.png\r\n");
    const QString thumb = dir + QStringLiteral("/Thumbs/big.png");
    {
        auto w = openShow(formatted);
        ListAnswers lists;
        lists.lines = {5};
        w->menus()->LvBuild_Click();
        ASSERT_EQ(lists.shown.size(), 1);
        EXPECT_TRUE(lists.shown.first().startsWith(QStringLiteral("Make Thumbs only for new"), Qt::CaseInsensitive)) << lists.shown.first().toStdString();
        EXPECT_TRUE(lists.shown.first().endsWith(QStringLiteral("|Cancel"))) << lists.shown.first().toStdString();
        EXPECT_FALSE(QFile::exists(thumb));
        w->close();
    }
    {
        // The hot-actions panel ("Hot Actions toolbar" of "Favourites") builds the album and closes.
        auto w = openShow(list);
        ListAnswers lists;
        w->menus()->action(QStringLiteral("mnHot"))->trigger();
        viewer::ShowAuthoring &a = w->authoring();
        ASSERT_TRUE(a.frMenu->isVisible());
        LvButton *build = a.button(QStringLiteral("LvBuild"));
        QWidget *face = build->childAt(build->rect().center()); // the button's picture takes the click
        ASSERT_NE(face, nullptr);
        QTest::mouseClick(face, Qt::LeftButton);
        EXPECT_FALSE(a.frMenu->isVisible());
        EXPECT_TRUE(lists.shown.isEmpty());
        EXPECT_TRUE(QFile::exists(thumb));
        EXPECT_FALSE(w->state().ThumbsForAll);
        w->close();
    }
}

// While music plays the help item offers the music: play again from the start or stop, through the player;
// closing the list gives the item its help caption back.
TEST(MenuWindow, HelpItemActsOnTheMusicWhilePlaying)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    QStringList played;
    w->player().host().playMusic = [&played](const QString &path) {
        played << path;
        return true;
    };
    const QString chime = ProgramFolder::path() + QStringLiteral("/ShowPold/Chime.wav");
    s.MusicDevice = QLatin1Char('"') + chime + QLatin1Char('"');
    s.mnuHelp.Caption = QStringLiteral("Music actions...");
    MenuHandlers *m = w->menus();
    m->Sync();
    QAction *help = m->action(QStringLiteral("mnuHelp"));
    EXPECT_EQ(help->text(), QStringLiteral("Music actions..."));
    ListAnswers lists;
    lists.lines = {1, 2, 0};
    help->trigger();
    EXPECT_EQ(lists.shown.last(), QStringLiteral("Play from Start|Stop"));
    EXPECT_EQ(played, QStringList{chime});
    help->trigger(); // Stop: nothing played again
    EXPECT_EQ(played.size(), 1);
    EXPECT_EQ(help->text(), QStringLiteral("Music actions..."));
    help->trigger();
    EXPECT_EQ(s.mnuHelp.Caption, QStringLiteral("Help  (F1)"));
    EXPECT_EQ(help->text(), QStringLiteral("Help  (F1)"));
    EXPECT_EQ(lists.shown.size(), 3);
    w->close();
}

// The show bar's "Edit PictureShow script": in design mode the edited script replaces the show's (notes back in
// their tail) and the show goes to the page of the position; outside it the edit is refused with the message.
TEST(MenuWindow, EditScriptButtonRoundTrip)
{
    auto w = openShow(titledShow());
    ViewerState &s = w->state();
    for (int i = 0; i < 5 && !s.CurLine.endsWith(QStringLiteral("b.png")); ++i)
        w->player().tmr_Timer();
    s.NotesTail = QStringLiteral("old notes");
    modal::ScopedScript answers;
    QString offered;
    QString edited;
    answers->onForm = [&](QWidget *form) {
        auto *editor = qobject_cast<viewer::frmEdit *>(form);
        if (!editor)
            return 0;
        offered = editor->ucEdit->Text();
        editor->ucEdit->Text(edited);
        editor->cmdOk_Click();
        return 1;
    };
    auto *button = w->findChild<QPushButton *>(QStringLiteral("cmdShowEdt"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Edit PictureShow script"));
    const QString before = s.ShowScript;

    s.mnuDesign.Checked = false;
    edited = QStringLiteral("changed\r\n");
    button->click();
    // (the editor shows the script's words in its own letter case)
    EXPECT_EQ(offered.trimmed().compare(before + QStringLiteral("\r\n$Notes\r\nold notes"), Qt::CaseInsensitive), 0)
        << offered.toStdString();
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
    EXPECT_EQ(s.ShowScript, before);
    EXPECT_FALSE(s.ScriptChanged);

    s.mnuDesign.Checked = true;
    edited = QStringLiteral("$PATH:\\\r\n::Only part\r\n\\c.png\r\n$Notes\r\nnew notes");
    button->click();
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_FALSE(s.ShowScript.contains(QStringLiteral("$Notes")));
    EXPECT_EQ(s.NotesTail.trimmed(), QStringLiteral("new notes"));
    EXPECT_TRUE(s.ShowScript.startsWith(QStringLiteral("$PATH:\\\r\n::Only part\r\n")));
    // The old position lies past the shorter script's end: its title is shown, the next page is the picture.
    EXPECT_EQ(s.ScriptPos, s.ShowScript.indexOf(QStringLiteral("\\c.png")) + 1);
    w->close();
}

// "Reset..." in design mode: "Reset all effects" writes the default background and no text border into the page
// line and drops the frame; closing the list changes nothing.
TEST(MenuWindow, ResetMenuWritesTheDefaultsIntoThePageLine)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("reset"));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    img.save(dir + QStringLiteral("/a.png"));
    auto w = openShow(testsupport::writeFile(dir + QStringLiteral("/r.q7m"), "$PATH:\\\r\n\\a.png {$back=255}\r\n"));
    ViewerState &s = w->state();
    for (int i = 0; i < 5 && !s.CurLine.endsWith(QStringLiteral("a.png")); ++i)
        w->player().tmr_Timer();
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("a.png")));
    s.mnuDesign.Checked = true;
    s.TextFrameNo = 3;
    s.BagetSpec = QStringLiteral("Gold.jpg");
    ListAnswers lists;
    const QString before = s.ShowScript;
    lists.lines = {0};
    w->menus()->action(QStringLiteral("mRst"))->trigger();
    EXPECT_EQ(s.ShowScript, before);
    EXPECT_EQ(s.TextFrameNo, 3);
    EXPECT_EQ(lists.shown.last(),
              QStringLiteral("Reset BackGround|Reset text border|Reset Baget|Reset all effects|Clear ClipBoard Picture Show"));
    lists.lines = {4};
    w->menus()->action(QStringLiteral("mRst"))->trigger();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("\\a.png {$back=def"))) << s.ShowScript.toStdString();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("$Frame=0"))) << s.ShowScript.toStdString();
    EXPECT_EQ(s.TextFrameNo, 0);
    EXPECT_TRUE(s.BagetSpec.isEmpty());
    w->close();
}

// With no show loaded every item the user can reach (its submenu enabled) and that stays inside the window
// leaves the viewer without a show.
TEST(MenuWindow, ItemsWithoutAShow)
{
    frmHelp w({});
    w.resize(640, 480);
    ListAnswers lists; // every list and dialog closed without a choice
    MenuHandlers *m = w.menus();
    // These leave the window, start another program or write the desktop's settings.
    const QSet<QString> outside = {"mnuGetWnd1", "mnuRect1", "mnuHelp", "mnuQ7M", "mnuPSclp", "mnnOf"};
    QHash<QString, QString> parentOf;
    for (const MenuItemSpec &setting : viewer::ViewerMenuTree())
        parentOf.insert(QString::fromLatin1(setting.name), QString::fromLatin1(setting.parent));
    const auto reachable = [&](QString name) {
        for (; !name.isEmpty(); name = parentOf.value(name))
            if (!m->action(name)->isEnabled())
                return false;
        return true;
    };
    int run = 0;
    for (const MenuItemSpec &setting : viewer::ViewerMenuTree()) {
        const QString name = QString::fromLatin1(setting.name);
        QAction *a = m->action(name);
        if (!a || a->menu() || a->isSeparator() || outside.contains(name))
            continue;
        a->setVisible(true);
        m->Sync();
        if (!reachable(name))
            continue;
        a->trigger();
        ++run;
        EXPECT_TRUE(w.state().ShowScript.isEmpty()) << setting.name;
    }
    EXPECT_GE(run, 40); // the loop reached the tree
    RecordingWizard::sent.clear();
    automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new RecordingWizard; });
    m->action(QStringLiteral("mnuWith"))->trigger();
    EXPECT_TRUE(RecordingWizard::sent.isEmpty()); // no picture: nothing to open
}

} // namespace

#include "menus_test.moc"
