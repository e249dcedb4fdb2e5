// Page buttons: the navigation the run's first one takes over, what a click does (close the page with the
// button's name, raise a page event, open a target), colours, size and the registry, in twips and on screen.
#include "platform/forms/Twips.h"
#include "tests/support/UrlCatcher.h"
#include "wizard/pages/PageButtons.h"
#include "wizard/tests/PageKindsFixture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

// C1 begins the tag of a button that opens a target.
const QChar C1(1);

using namespace pagekinds;

// Like the fixture's Build, but with a resolver for PICTURE=; the closing "}" is appended here.
p::BuiltPage BuildWithPictures(p::PageRunState &run, const QStringList &lines, p::PageBuilder::PicturePath picture)
{
    p::PageBuilder b(run);
    b.setTextWidth([](const QString &t) { return t.size() * 100.0; });
    b.setPicturePath(std::move(picture));
    return b.build(lines + QStringList{"}"});
}

TEST(PageButtons, TheRunsFirstButtonTakesOverTheNavigation)
{
    p::PageRunState run;
    const p::BuiltPage first = Build(run, {"Button Name=a", "Button Name=b,finish=T"});
    EXPECT_TRUE(first.prevHidden);
    EXPECT_TRUE(first.nextHidden); // only the first button's FINISH= is read
    // Page buttons are elements of the run's "btn" array, numbered on across pages, so C on the
    // next page is element 2.
    EXPECT_EQ(Find(first, "A")->element, 0);
    EXPECT_EQ(Find(first, "A")->array, "btn");
    EXPECT_EQ(Find(first, "B")->element, 1);

    // The same run state carries on, so this page is no longer the run's first.
    const p::BuiltPage later = Build(run, {"Button Name=c"});
    EXPECT_FALSE(later.prevHidden); // a later page of the run keeps its navigation
    EXPECT_FALSE(later.nextHidden);
    EXPECT_EQ(Find(later, "C")->element, 2);

    // FINISH=true on the run's first button keeps Next shown while Prev is still hidden.
    p::PageRunState finishing;
    const p::BuiltPage keeps = Build(finishing, {"Button Name=a,finish=true"});
    EXPECT_TRUE(keeps.prevHidden);
    EXPECT_FALSE(keeps.nextHidden);
}

TEST(PageButtons, TagsAndRegistry)
{
    p::PageRunState run;
    const p::BuiltPage page = Build(run, {"Button Name=ok,?=OK", "Button Name=ev,withevents=T",
                                          "Button Name=site,default=http://example.test/a,withevents=T"});
    // A plain button takes both its tag and its caption from ?=.
    EXPECT_EQ(Find(page, "OK")->tag, "OK");
    EXPECT_EQ(Find(page, "OK")->caption, "OK");
    // WITHEVENTS= renames the control "(NAME&element)", and its tag is "(" plus the name.
    EXPECT_EQ(Find(page, "(EV&1)")->tag, "(EV");
    // A target replaces the event marker, but the name keeps it and is registered.
    EXPECT_EQ(Find(page, "(SITE&2)")->tag, C1 + QString("http://example.test/a"));
    // Only event buttons are registered, so OK is absent from the list.
    EXPECT_EQ(page.controlList, "BUTT.(EV&1)|BUTT.(SITE&2)|");

    // The index of an event name counts the run's page buttons, also on a later page.
    const p::BuiltPage later = Build(run, {"Button Name=more,withevents=true"});
    EXPECT_EQ(later.controlList, "BUTT.(MORE&3)|");
}

TEST(PageButtons, Colours)
{
    struct Case {
        const char *line;
        qint32 pageColour;
        qint32 back;
    } const cases[] = {
        {"Button Name=a,color=12,backcolor=10", 0, 0x00FF00},
        {"Button Name=a,color=12", 0, 0x0000FF},
        {"Button Name=a", 0, -1},      // the window's own colour
        {"Button Name=a", 15, 0xFFFFFF}, // a page colour is the window's colour
    };
    for (const auto &c : cases) {
        QStringList lines{c.line};
        // The page colour comes from a Form line placed before the button.
        if (c.pageColour)
            lines.prepend("Form color=" + QString::number(c.pageColour));
        const p::BuiltPage page = Build(lines);
        ASSERT_TRUE(Find(page, "A")) << c.line;
        EXPECT_EQ(Find(page, "A")->backColor, c.back) << c.line;
    }
}

TEST(PageButtons, SizeFontAndRunningPosition)
{
    struct Case {
        const char *keys;
        double width, height, next; // next: where the following line starts
        bool enabled, bold;
    } const cases[] = {
        {"", 2100, 300, 510, true, false},
        {",height=2", 2100, 600, 810, true, false},
        {",height=x", 2100, 300, 510, true, false},
        {",len=10", 1050, 300, 510, true, false},
        {",len=201", 201, 300, 510, true, false},
        {",len=200", 21000, 300, 510, true, false},
        {",enabled=no", 2100, 300, 510, true, false},
        {",enabled=false", 2100, 300, 510, false, false},
        {",bold=true", 2100, 300, 510, true, true},
        {",bold=false", 2100, 300, 510, true, false},
    };
    for (const auto &c : cases) {
        const p::BuiltPage page = Build({QString("Button Name=a") + c.keys, "Button Name=z"});
        const auto *a = Find(page, "A");
        ASSERT_TRUE(a) << c.keys;
        EXPECT_EQ(a->left, 100) << c.keys;
        EXPECT_EQ(a->top, 110) << c.keys;
        EXPECT_EQ(a->width, c.width) << c.keys;
        EXPECT_EQ(a->height, c.height) << c.keys;
        EXPECT_EQ(a->enabled, c.enabled) << c.keys;
        EXPECT_EQ(a->bold, c.bold) << c.keys;
        EXPECT_EQ(Find(page, "Z")->top, c.next) << c.keys;
        // 2200 is the right edge of the default-width button Z: 100 + 2100.
        EXPECT_EQ(page.pageRight, std::max(100 + c.width, 2200.0)) << c.keys;
    }
    const p::BuiltPage fonts = Build({"Button Name=a,fontsize=9.5,fontname=Serif"});
    EXPECT_EQ(Find(fonts, "A")->fontSize, 10); // halves go to the even neighbour
    EXPECT_EQ(Find(fonts, "A")->fontName, "Serif");
}

TEST(PageButtons, AFailedLineLeavesTheButtonHiddenWhereItIs)
{
    // Each key fails the line after the button's array element was taken.
    for (const char *bad : {"fontsize=abc", "height=-1", "len=-3", "fontsize=99999"}) {
        p::PageRunState run;
        const p::BuiltPage page = Build(run, {QString("Button Name=a,withevents=T,") + bad, "Text Name=t"});
        const auto *a = Find(page, "(A");
        ASSERT_TRUE(a) << bad; // the element was taken; its name was not completed
        EXPECT_FALSE(a->visible) << bad;
        // The failed button is not registered; only T is.
        EXPECT_TRUE(page.controlList == "TEXT.T|") << bad;
        EXPECT_EQ(Find(page, "T")->top, 110) << bad; // the running position did not move
        // The btn count shows the element stays used even though its line failed.
        EXPECT_EQ(run.arrays["btn"], 1) << bad;
    }
}

TEST(PageButtons, PictureFromThePicturePath)
{
    QStringList asked;
    p::PageRunState run;
    const p::BuiltPage page = BuildWithPictures(run, {"Button Name=a,picture=logo.png"}, [&](const QString &line) {
        asked << line;
        return QStringLiteral("/pictures/logo.png");
    });
    // The resolver gets the whole source line, and its result becomes the button's picture.
    EXPECT_EQ(asked, QStringList{"Button Name=a,picture=logo.png"});
    EXPECT_EQ(Find(page, "A")->picture, "/pictures/logo.png");
}

// ---- The buttons on the page window

TEST(PageButtonWindow, AClickClosesThePageWithTheButtonsName)
{
    Window w({"Button Name=Yes,?=Yes", "Button Name=No,?=No"});
    // The run's first button hides both navigation buttons.
    EXPECT_TRUE(w.dlg->cmdNext->isHidden());
    EXPECT_TRUE(w.dlg->cmdPrev->isHidden());
    ASSERT_TRUE(w.control<p::PageButton>("NO"));
    EXPECT_EQ(w.control<p::PageButton>("NO")->text(), "No");
    QTest::mouseClick(w.control<p::PageButton>("NO"), Qt::LeftButton);
    // The click hides the dialog, and the answer is the button's upper-cased name.
    EXPECT_FALSE(w.dlg->isVisible());
    EXPECT_EQ(w.dlg->answer(), "NO");

    // The keyboard: Space on the focused button.
    Window k({"Button Name=Yes,?=Yes,finish=T"});
    // FINISH=T on this first button keeps Next shown.
    EXPECT_FALSE(k.dlg->cmdNext->isHidden());
    k.control<p::PageButton>("YES")->setFocus();
    QTest::keyClick(k.control<p::PageButton>("YES"), Qt::Key_Space);
    EXPECT_EQ(k.dlg->answer(), "YES");
}

TEST(PageButtonWindow, EventButtonsRaiseThePageEventAndTheTargetOpens)
{
    // The catcher collects the http URLs the page opens, so the test can check them.
    testsupport::UrlCatcher catcher{"http"};
    Window w({"Button Name=ev,withevents=T", "Button Name=site,default=http://example.test/a,withevents=T"});
    QSignalSpy events(w.dlg.get(), &p::frmDlg::FormEvent);
    // With a fresh run, the element indices start at 0.
    QTest::mouseClick(w.control<p::PageButton>("(EV&0)"), Qt::LeftButton);
    QTest::mouseClick(w.control<p::PageButton>("(SITE&1)"), Qt::LeftButton);
    ASSERT_EQ(events.count(), 1);
    // The event carries the plain name, without the parentheses and index.
    EXPECT_EQ(events.at(0).at(0).toString(), "EV");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.at(0), QUrl("http://example.test/a"));
    EXPECT_TRUE(w.dlg->isVisible()); // neither closes the page
    // The answer stays "0" while the page is open.
    EXPECT_EQ(w.dlg->answer(), "0");
}

TEST(PageButtonWindow, GeometryColourAndPicture)
{
    QTemporaryDir dir;
    QImage logo(24, 16, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString file = dir.filePath("logo.png");
    ASSERT_TRUE(logo.save(file));

    p::PageRunState run;
    const p::BuiltPage page = BuildWithPictures(run, {"Button Name=a,backcolor=12,height=2,len=30,x=400", "Button Name=b,picture=x",
                                          "Button Name=c,picture=y"},
                                    [&](const QString &line) { return line.contains("picture=x") ? file : dir.filePath("none.png"); });
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    dlg.show();
    auto *a = qobject_cast<p::PageButton *>(dlg.control("A"));
    ASSERT_TRUE(a);
    // The button is at X=400 and the top 110, is 30 × 105 = 3150 wide and 2 × 300 = 600 high,
    // converted from twips to pixels.
    EXPECT_EQ(a->geometry(), QRect(forms::TwipsToPixels(400), forms::TwipsToPixels(110), forms::TwipsToPixels(3150),
                                   forms::TwipsToPixels(600)));
    // The middle of the grabbed button face is sampled, away from its border.
    const QImage shot = a->grab().toImage();
    const QColor mid = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    // The face is drawn in the BACKCOLOR= red, shaded by the style.
    EXPECT_GT(mid.red(), 200);
    EXPECT_GT(mid.red() - mid.green(), 80);
    EXPECT_NEAR(mid.green(), mid.blue(), 8);
    // Only B's resolver returns the saved file; C's points to a file that does not exist.
    EXPECT_FALSE(qobject_cast<p::PageButton *>(dlg.control("B"))->icon().isNull());
    EXPECT_TRUE(qobject_cast<p::PageButton *>(dlg.control("C"))->icon().isNull()); // a missing picture is no error
}

} // namespace

