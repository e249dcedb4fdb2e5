// Title pages: the text stepping, the first drawing (background, shadow and colour), colours, and stepping a
// long framed text with its marker and timer.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/TitlePage.h"

#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

TEST(TitlePage, StepTitleLine)
{
    struct Case {
        const char *comment, *passed;
        bool back;
        const char *comment2, *passed2;
    } cases[] = {
        {"One#Two#Three", "", false, "Two#Three", "One#"},
        {"Two#Three", "One#", true, "One#Two#Three", ""},
        {"Three", "Two#One#", false, "Three", "Two#One#"}, // nothing ends in "#": nothing moves
        {"One#Two", "", true, "One#Two", ""},
        {"", "", false, "", ""},
    };
    for (const Case &c : cases) {
        QString comment = QString::fromLatin1(c.comment), passed = QString::fromLatin1(c.passed);
        StepTitleLine(comment, passed, c.back);
        EXPECT_EQ(comment, QString::fromLatin1(c.comment2)) << c.comment << " " << c.back;
        EXPECT_EQ(passed, QString::fromLatin1(c.passed2)) << c.comment << " " << c.back;
    }
}

namespace {

struct TitleFixture : ::testing::Test {
    void SetUp() override
    {
        window.resize(640, 480);
        pic = new forms::PictureBox(&window);
        pic->setFontName(QStringLiteral("DejaVu Sans"));
        window.show();
        renderer = std::make_unique<PageRenderer>(s, *pic);
        renderer->ArrangePicBox(false);
        s.fram.Tag = QStringLiteral("0");
        s.BackSpec = QStringLiteral("8");
    }
    void draw(const QString &options = QString())
    {
        QString o = options;
        renderer->DrawPicture(o);
    }
    int count(const QColor &c) const
    {
        const QImage image = pic->Image();
        int n = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                n += image.pixelColor(x, y) == c;
        return n;
    }
    QWidget window;
    forms::PictureBox *pic = nullptr;
    ViewerState s;
    std::unique_ptr<PageRenderer> renderer;
};

} // namespace

TEST_F(TitleFixture, PlainTitleOnGreyWithShadowAndWhiteText)
{
    s.PictComment = QStringLiteral("Hello");
    draw();
    EXPECT_EQ(s.fram.Tag, QStringLiteral("2"));
    EXPECT_EQ(pic->Image().pixelColor(5, 5), QColor(128, 128, 128));
    EXPECT_GT(count(QColor(0, 0, 0)), 20);
    EXPECT_GT(count(QColor(255, 255, 255)), 20);
    EXPECT_EQ(s.PictComment, QStringLiteral("Hello"));
    EXPECT_DOUBLE_EQ(s.MoreMarkX, 0); // no frame on a first drawing: no overflow test
}

TEST_F(TitleFixture, ColoursAndOptions)
{
    s.PictComment = QStringLiteral("Hello#World {$color=65535} {$back=255}");
    draw();
    EXPECT_EQ(s.PictComment, QStringLiteral("Hello#World"));
    EXPECT_EQ(pic->Image().pixelColor(5, 5), QColor(255, 0, 0)); // the "$back=" colour
    EXPECT_GT(count(QColor(255, 255, 0)), 20);

    s.DefTextColorNo = 10;
    s.PictComment = QStringLiteral("Hello {$color=green}");
    draw();
    EXPECT_GT(count(QColor(0, 255, 0)), 20);
    EXPECT_EQ(count(QColor(255, 255, 0)), 0);
}

// A link target with a text in braces names the window and keeps the target before the braces; a target whose brace
// stands too early, or any target in design mode, leaves the caption alone (design mode also drops the target).
TEST_F(TitleFixture, TheLinkTextNamesTheWindowOutsideDesignMode)
{
    const struct {
        const char *target;
        bool design;
        const char *caption, *targetAfter;
    } cases[] = {
        {" \\Other.q7m {The other show}", false, "The other show", "\\Other.q7m"},
        {"\\Other.q7m{A}{B}", false, "A{B", "\\Other.q7m"}, // only the closing braces go
        {"x{Too early}", false, "before", "x{Too early}"},
        {"\\Other.q7m{The other show}", true, "before", ""},
        {"\\Plain.txt", false, "before", "\\Plain.txt"},
    };
    for (const auto &c : cases) {
        s.mnuDesign.Checked = c.design;
        s.WindowCaption = QStringLiteral("before");
        s.HrefTarget = QString::fromLatin1(c.target);
        s.HrefTop = 500;
        s.PictComment = QStringLiteral("Linked");
        draw();
        EXPECT_EQ(s.WindowCaption, QString::fromLatin1(c.caption)) << c.target;
        EXPECT_EQ(s.HrefTarget, QString::fromLatin1(c.targetAfter)) << c.target;
        EXPECT_EQ(s.HrefTop, 0); // the whole page is the link's area
        EXPECT_EQ(s.HrefRight, pic->width() * 15);
    }
}

TEST_F(TitleFixture, LongFramedTextStepsWithMarkerAndTimer)
{
    QString text;
    for (int i = 1; i <= 30; ++i)
        text += QStringLiteral("Line %1#").arg(i);
    text.chop(1);
    s.PictComment = text;
    draw();
    s.TextFrameNo = 1; // a black panel
    s.tmr.setEnabled(true);
    draw(QString(QChar(2))); // the user steps forward
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Line 1#"));
    EXPECT_TRUE(s.PictComment.startsWith(QStringLiteral("Line 2#")));
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("5"));
    EXPECT_EQ(s.tmr2.Interval(), 4000);
    EXPECT_FALSE(s.tmr2.Enabled()); // a user's step does not start the stepping timer
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_GT(s.MoreMarkX, 0);
    EXPECT_GT(s.MoreMarkY, 0);
    EXPECT_GT(count(QColor(0, 0, 0)), 200); // the panel
    // The first step measures the block itself: the panel stands round the text, not from the window's edge.
    EXPECT_EQ(pic->Image().pixelColor(2, pic->height() - 20), QColor(128, 128, 128));
    EXPECT_EQ(pic->Image().pixelColor(pic->width() / 2, pic->height() - 20), QColor(0, 0, 0));

    draw(QString(QChar(1))); // the timer's step starts it
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Line 2#Line 1#"));
    EXPECT_TRUE(s.tmr2.Enabled());

    draw(QString(QChar(3))); // and back
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Line 1#"));
    EXPECT_TRUE(s.PictComment.startsWith(QStringLiteral("Line 2#")));
}

TEST_F(TitleFixture, AThousandLinesAndAnEmptyTitle)
{
    QString text;
    for (int i = 1; i <= 1000; ++i)
        text += QStringLiteral("\u0416\u0438\u0432\u0430\u044f \U0001F600 %1#").arg(i);
    s.PictComment = text + QString(100000, QLatin1Char('x'));
    QElapsedTimer t;
    t.start();
    draw();
    s.TextFrameNo = 5;
    draw(QString(QChar(2)));
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("5"));
    EXPECT_EQ(s.tmr2.Interval(), 4000);

    s.PictComment.clear();
    s.tmr2.setTag(QString());
    draw();
    EXPECT_EQ(s.fram.Tag, QStringLiteral("2"));
}

#include "viewer/frmHelp.h"

TEST(TitleWindow, TheSteppingTimerStepsTheTitle)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m")});
    w.setRenderer(std::make_unique<PageRenderer>(w.state(), *w.picture()));
    w.resize(800, 600);
    w.show();
    ViewerState &s = w.state();
    s.CurLine.clear();
    QString text;
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral("Line %1#").arg(i);
    s.PictComment = text;
    s.TextFrameNo = 3;
    s.tmr2.setTag(QStringLiteral("5"));
    s.tmr2.Tick();
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Line 1#"));
    EXPECT_TRUE(s.tmr2.Enabled()); // the overflowing text keeps stepping by itself
    s.tmr2.Tick();
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Line 2#Line 1#"));
}
