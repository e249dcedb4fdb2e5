// The HTML colour chooser: its list drawn from the keyword table, the palette's hit test, the search, and the
// dialog driven for real through the modal seam.
#include "controls/LvButton.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/HtmlColours.h"
#include "workbench/dialogs/frmColor.h"
#include "workbench/dialogs/frmMenu.h"
#include "controls/ucListBox.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <algorithm>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace colorchooser;

namespace {

// Checks the colour list against Qt's own keyword colours: 140 entries joined by '|', each one
// "Name,RRGGBB", in strict case-insensitive order, with a trailing separator.
TEST(ColorChooser, ListIsTheKeywordTableSpeltAsTheChooserShowsIt)
{
    // SkipEmptyParts drops the empty piece after the trailing '|', so the count is 140 and not
    // 141.
    const QStringList items = ColorList().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    ASSERT_EQ(items.size(), 140);
    EXPECT_EQ(items.first(), QStringLiteral("Aliceblue,F0F8FF"));
    EXPECT_EQ(items.last(), QStringLiteral("YellowGreen,9ACD32"));
    EXPECT_TRUE(items.contains(QStringLiteral("deeppink,FF1493")));
    EXPECT_TRUE(items.contains(QStringLiteral("Lightgrey,D3D3D3")));
    EXPECT_TRUE(ColorList().endsWith(QLatin1Char('|')));
    QString previous;
    for (const QString &item : items) {
        const QString name = item.section(QLatin1Char(','), 0, 0);
        const QString code = item.section(QLatin1Char(','), 1);
        // Qt accepts the keyword in lower case, and name() gives "#rrggbb" in lower case, so
        // aliceblue becomes "#f0f8ff" and then "F0F8FF".
        const QColor standard = QColor::fromString(name.toLower());
        ASSERT_TRUE(standard.isValid()) << item.toStdString();
        EXPECT_EQ(code, standard.name().mid(1).toUpper()) << item.toStdString();
        // An empty previous sorts before every name, so the first entry passes, and any later
        // duplicate fails.
        EXPECT_LT(previous.compare(name, Qt::CaseInsensitive), 0) << item.toStdString();
        previous = name;
        // Every entry except these two is capitalised as one leading capital followed by lower
        // case.
        if (name != QLatin1String("deeppink") && name != QLatin1String("YellowGreen"))
            EXPECT_EQ(name, name.left(1).toUpper() + name.mid(1).toLower());
    }
    // Putting '|' in front lets the first entry match at a boundary too, so only a whole name is
    // rejected and no other name that merely ends with it; only the "Lightgrey" spelling may
    // appear.
    for (const char *absent : {"Lightgray", "Grey", "Dimgrey", "Slategrey"})
        EXPECT_FALSE(('|' + ColorList()).contains(QLatin1Char('|') + QLatin1String(absent) + QLatin1Char(','), Qt::CaseInsensitive)) << absent;
}

// The palette is a grid eight columns wide, with swatches 1250 by 440 twips, numbered row*8+col
// from 0; ItemAt is 1-based, hence the +1.
TEST(ColorChooser, HitTestAndHexValues)
{
    struct Case {
        double x, y;
        int swatch;
        const char *item;
    } cases[] = {
        {10, 10, 0, "Aliceblue,F0F8FF"},
        {7 * 1250 + 1, 439, 7, "Black,000000"},
        {0, 440, 8, "Blanchedalmond,FFEBCD"},
        {3 * 1250 + 10, 17 * 440 + 10, 139, "YellowGreen,9ACD32"},
        {4 * 1250 + 10, 17 * 440 + 10, 140, ""}, // past the last swatch
        {8 * 1250 + 1, 0, -1, ""},               // right of the eighth column
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SwatchAt(c.x, c.y), c.swatch) << c.x << "," << c.y;
        EXPECT_EQ(ItemAt(c.swatch + 1), QString::fromLatin1(c.item)) << c.x << "," << c.y;
    }
    // A short value is read as a number, so "FF" lands in the blue channel; surrounding spaces are
    // ignored, and a bare "#" gives black.
    EXPECT_EQ(HexToColor(QStringLiteral("#FF")), QColor(0, 0, 255));
    EXPECT_EQ(HexToColor(QStringLiteral(" #F0F8FF ")), QColor(0xF0, 0xF8, 0xFF));
    EXPECT_EQ(HexToColor(QStringLiteral("#")), QColor(0, 0, 0));
}

TEST(ColorChooser, SearchByNameOrCode)
{
    // Hits match the name case-insensitively and come back in list order, each ending in CRLF.
    EXPECT_EQ(SearchHits(QStringLiteral("sea")),
              QStringLiteral("Darkseagreen,8FBC8F\r\nLightseagreen,20B2AA\r\nMediumseagreen,3CB371\r\nSeagreen,2E8B57\r\nSeashell,FFF5EE\r\n"));
    QStringList names;
    // "FF00" matches the codes instead: 7FFF00, FF00FF, 00FF00, FF0000 and FFFF00.
    for (const QString &line : SearchHits(QStringLiteral("FF00")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char(','), 0, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Chartreuse"), QStringLiteral("Fuchsia"), QStringLiteral("Lime"),
                                  QStringLiteral("Magenta"), QStringLiteral("Red"), QStringLiteral("Yellow")}));
    // HitIndex takes a 1-based hit number and returns a 0-based list index; the second "sea" hit
    // is Lightseagreen, and there is no sixth hit, so -1 follows.
    EXPECT_EQ(ItemAt(HitIndex(QStringLiteral("sea"), 2) + 1), QStringLiteral("Lightseagreen,20B2AA"));
    EXPECT_EQ(HitIndex(QStringLiteral("sea"), 6), -1);
    EXPECT_EQ(SearchHits(QStringLiteral("zzz")), QString());
}

// Each test gets a fresh script, which holds the onForm handler and the input answers the tests
// set, and records each modal call.
class ColorForm : public ::testing::Test {
protected:
    modal::ScopedScript script;
};

TEST_F(ColorForm, MouseOverTheFirstSwatchAnswersItsCodeOrName)
{
    // The same scenario runs twice, answering once by code and once by name.
    for (const bool byName : {false, true}) {
        frmColor f;
        QString caption;
        bool enabledBefore = true;
        QColor drawn;
        script->onForm = [&](QWidget *w) {
            auto &c = *static_cast<frmColor *>(w);
            c.show();
            c.tmr_Timer();
            enabledBefore = c.cmdName->isEnabled();
            // With no swatch selected yet, the double-click does not end Display, so the steps
            // below still run.
            c.pic_DblClick(); // nothing selected yet: nothing happens
            // (625,220) twips is the centre of swatch 0, which is half of 1250 by 440.
            drawn = c.pic->grab().toImage().pixelColor(forms::TwipsToPixels(625), forms::TwipsToPixels(220));
            const QPointF at(forms::TwipsToPixels(300), forms::TwipsToPixels(200));
            QMouseEvent move(QEvent::MouseMove, at, c.pic->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(c.pic, &move);
            caption = c.windowTitle();
            QTest::mouseClick(byName ? c.cmdName : c.cmdCode, Qt::LeftButton);
            return 1;
        };
        const QString answer = f.Display();
        // cmdName stays disabled until a hover selects a swatch.
        EXPECT_FALSE(enabledBefore);
        EXPECT_EQ(drawn, QColor(0xF0, 0xF8, 0xFF));
        EXPECT_EQ(caption, QStringLiteral("Aliceblue,F0F8FF"));
        EXPECT_EQ(answer, byName ? QStringLiteral("\"Aliceblue\"") : QStringLiteral("\"#F0F8FF\""));
    }
}

TEST_F(ColorForm, PastTheLastSwatchTheFrameMovesButTheSelectionStays)
{
    frmColor f;
    f.tmr_Timer();
    f.pic_MouseMove(10, 10);
    // This is swatch 17*8+6 = 142, which lies past the list, so only the frame follows the mouse.
    f.pic_MouseMove(6 * 1250 + 10, 17 * 440 + 10);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Aliceblue,F0F8FF"));
    EXPECT_EQ(f.NameTag, QStringLiteral("Aliceblue"));
    EXPECT_EQ(f.shp->x(), forms::TwipsToPixels(6 * 1250));
    frmColor fresh;
    // With no earlier selection, the frame still appears and the buttons are enabled, but the
    // title keeps its default.
    fresh.pic_MouseMove(6 * 1250 + 10, 17 * 440 + 10); // first move past the end: frame shown, buttons on
    EXPECT_FALSE(fresh.shp->isHidden());
    EXPECT_TRUE(fresh.cmdCode->isEnabled());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Select Color"));
}

TEST_F(ColorForm, TypingALetterSearchesAndTheChosenHitIsSelected)
{
    script->inputAnswers = {QStringLiteral("sea")};
    QStringList offered;
    frmColor f;
    script->onForm = [&](QWidget *w) {
        // One handler serves both forms; the menu of search hits is told apart by qobject_cast.
        if (auto *menu = qobject_cast<frmMenu *>(w)) {
            for (int i = 1; i <= menu->ucLst->ListCount(); ++i)
                offered << menu->ucLst->List(i);
            // Position 2 in the five-hit menu is Lightseagreen.
            menu->ucLst->SetStrPos(2);
            QTest::mouseClick(menu->cmdOk, Qt::LeftButton);
            return 1;
        }
        auto &c = *static_cast<frmColor *>(w);
        c.show();
        c.tmr_Timer();
        // Typing a letter opens the search prompt, which the script answers with "sea".
        QTest::keyClick(&c, Qt::Key_S);
        QTest::keyClick(&c, Qt::Key_Return); // a colour is selected now: Enter answers its name
        return 1;
    };
    EXPECT_EQ(f.Display(), QStringLiteral("\"Lightseagreen\""));
    ASSERT_EQ(script->count(QStringLiteral("InputBox")), 1);
    const auto input = std::find_if(script->records.begin(), script->records.end(), [](const auto &r) { return r.kind == QLatin1String("InputBox"); });
    EXPECT_EQ(input->prompt, QStringLiteral("Input substring to search"));
    EXPECT_EQ(input->title, QStringLiteral("Color search"));
    EXPECT_EQ(offered.size(), 5);
}

TEST_F(ColorForm, CancelAndAnEmptySearchAnswerNothing)
{
    // An empty answer to the search prompt.
    script->inputAnswers = {QString()};
    frmColor f;
    script->onForm = [&](QWidget *w) {
        auto &c = *static_cast<frmColor *>(w);
        c.show();
        c.pic_MouseMove(10, 10);
        c.cmdFind_Click(); // empty answer: nothing changes
        QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(f.Display(), QString());
    EXPECT_EQ(f.NameTag, QStringLiteral("Aliceblue"));
    // The empty search opened no menu, so only the colour form was recorded.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
}

} // namespace
