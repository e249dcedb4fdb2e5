// The viewer's menu tree: captions exact, states at start, the strip's pop-up menu used with the keyboard.
#include "viewer/player/ViewerMenus.h"

#include <QAction>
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
