// The parameter prompt in its three builds, answered through the modal seam.
#include "platform/modal/Modal.h"
#include "platform/forms/Twips.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Variant = frmSQLPr::Variant;
// Every build of the prompt, for the checks that hold in all three.
const Variant kAll[] = {Variant::Workbench, Variant::Viewer, Variant::Library};

// What the shown form looks like, read before OK is pressed; all sizes here are in pixels.
struct Seen {
    int boxes = 0;
    QStringList labels;
    QStringList values;
    bool okEnabled = false;
    int height = 0;
    int width = 0;
    int boxWidth = 0;
    int okTop = 0;
    int okLeft = 0;
};

// Counts only the visible boxes among the nine txt slots and reads their labels and values in slot
// order, so hidden slots never shift the lists.
Seen look(frmSQLPr &f)
{
    Seen s;
    for (int i = 0; i < 9; ++i) {
        if (f.txt[i]->isHidden())
            continue;
        ++s.boxes;
        s.labels << f.lbltxt[i]->text();
        s.values << f.txt[i]->text();
    }
    s.okEnabled = f.cmdOk->isEnabled();
    s.height = f.height();
    s.width = f.width();
    s.boxWidth = f.txt[0]->width();
    s.okTop = f.cmdOk->y();
    s.okLeft = f.cmdOk->x();
    return s;
}

} // namespace

TEST(ParameterPrompt, ShortTextsShowNothingInEveryBuild)
{
    modal::ScopedScript script;
    for (Variant v : kAll)
        for (const QString &t : {QString(), QStringLiteral("|"), QStringLiteral("||")}) {
            frmSQLPr f(v);
            EXPECT_EQ(f.Display(t), QString()) << t.toStdString();
        }
    // No form reached the seam in any of the nine runs.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
}

TEST(ParameterPrompt, ItemsBoxesAndLayout)
{
    // Ten items, "p1=1|" to "p10=10|", which is one more than the nine boxes.
    QString ten;
    for (int i = 1; i <= 10; ++i)
        ten += QStringLiteral("p%1=%1|").arg(i);
    const QString longLabel = QString(200, QChar(0x0416)); // Cyrillic, 200 characters
    // Sizes are in twips. Height is 315, plus 723 for each box after the first, plus 1500: one box
    // gives 1815 and two give 2538. The form widens from 4680 to 7680 twips once a label reaches
    // 39 characters.
    struct Case {
        // Items are split at "|" and each at its first "=", so "k=a=b" is label k with value
        // "a=b". In "a=1|b=2" the trailing "b=2" has no closing "|" and gets no box.
        QString items;
        int boxes;
        QStringList labels;
        QStringList values;
        // False when a box starts empty: in "|k=a=b||x|" the x box has no value, so OK starts
        // disabled.
        bool okEnabled;
        int heightTw;
        int widthTw;
        int boxWidthTw;
        // Each item is answered as "|label=value|"; a null answer means the case does not check
        // it.
        QString answer; // OK pressed as the dialog stands
    } cases[] = {
        {QStringLiteral("a=1|b=2"), 1, {QStringLiteral("a")}, {QStringLiteral("1")}, true, 1815, 4680, 4395,
         QStringLiteral("|a=1|")},
        {QStringLiteral("|k=a=b||x|"), 2, {QStringLiteral("k"), QStringLiteral("x")},
         {QStringLiteral("a=b"), QString()}, false, 315 + 723 + 1500, 4680, 4395, QString()},
        {ten, 9, {}, {}, true, 315 + 723 * 8 + 1500, 4680, 4395, {}},
        {QString(38, QLatin1Char('L')) + QStringLiteral("=v|"), 1, {}, {}, true, 1815, 4680, 4395, {}},
        {QString(39, QLatin1Char('L')) + QStringLiteral("=v|"), 1, {}, {}, true, 1815, 7680, 7400, {}},
        {longLabel + QStringLiteral("=\U0001F600|"), 1, {longLabel}, {QStringLiteral("\U0001F600")}, true, 1815, 7680,
         7400, QStringLiteral("|") + longLabel + QStringLiteral("=\U0001F600|")},
        // No "|" at all: the dialog shows no boxes, OK answers nothing.
        {QStringLiteral("abc"), 0, {}, {}, true, 7035, 4680, 4395, QString()},
    };
    modal::ScopedScript script;
    for (const Case &c : cases) {
        Seen seen;
        script->onForm = [&](QWidget *w) {
            // The seam hands over the form itself, so it is cast back to reach its boxes.
            auto &f = *static_cast<frmSQLPr *>(w);
            seen = look(f);
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            return 0;
        };
        // Each case gets a fresh form, so sizes set by an earlier case cannot carry over.
        frmSQLPr f;
        const QString answer = f.Display(c.items);
        EXPECT_EQ(seen.boxes, c.boxes) << c.items.left(40).toStdString();
        if (!c.labels.isEmpty()) {
            EXPECT_EQ(seen.labels, c.labels) << c.items.left(40).toStdString();
            EXPECT_EQ(seen.values, c.values) << c.items.left(40).toStdString();
        }
        EXPECT_EQ(seen.okEnabled, c.okEnabled) << c.items.left(40).toStdString();
        EXPECT_EQ(seen.height, forms::TwipsToPixels(c.heightTw)) << c.items.left(40).toStdString();
        EXPECT_EQ(seen.width, forms::TwipsToPixels(c.widthTw)) << c.items.left(40).toStdString();
        EXPECT_EQ(seen.boxWidth, forms::TwipsToPixels(c.boxWidthTw)) << c.items.left(40).toStdString();
        // OK and Cancel move with the form's bottom, and right by 1500 twips on a wide form.
        const int d = c.boxes ? c.heightTw - 7035 : 0;
        EXPECT_EQ(seen.okTop, forms::TwipsToPixels(6630 + d)) << c.items.left(40).toStdString();
        EXPECT_EQ(seen.okLeft, forms::TwipsToPixels(c.widthTw > 4680 ? 2490 : 990)) << c.items.left(40).toStdString();
        // Only cases that give an answer are checked, plus the no-box case, whose expected answer
        // is null.
        if (!c.answer.isNull() || c.boxes == 0)
            EXPECT_EQ(answer, c.answer) << c.items.left(40).toStdString();
    }
    {
        frmSQLPr f;
        script->onForm = [&](QWidget *w) {
            EXPECT_EQ(look(*static_cast<frmSQLPr *>(w)).boxes, 9);
            QTest::mouseClick(static_cast<frmSQLPr *>(w)->cmdOk, Qt::LeftButton);
            return 0;
        };
        QString expected;
        // The nine shown items, each wrapped in its own pair of "|".
        for (int i = 1; i <= 9; ++i)
            expected += QStringLiteral("|p%1=%1|").arg(i);
        EXPECT_EQ(f.Display(ten), expected) << "the tenth item is dropped";
    }
}

TEST(ParameterPrompt, OkRuleOfEachBuild)
{
    struct Case {
        Variant variant;
        bool okAtStart; // every box already holds its value
        bool okAfterTyping;
    } cases[] = {
        {Variant::Workbench, true, true},
        {Variant::Library, true, true},
        {Variant::Viewer, false, true}, // the viewer waits for the first change
    };
    modal::ScopedScript script;
    for (const Case &c : cases) {
        // Each flag starts as the opposite of its expectation, so a run in which onForm never
        // fires fails.
        bool atStart = !c.okAtStart, afterTyping = !c.okAfterTyping, emptied = true;
        script->onForm = [&](QWidget *w) {
            auto &f = *static_cast<frmSQLPr *>(w);
            f.show();
            atStart = f.cmdOk->isEnabled();
            // keyClicks appends after the value, turning "4" into "42".
            QTest::keyClicks(f.txt[1], QStringLiteral("2"));
            afterTyping = f.cmdOk->isEnabled();
            // With a box emptied, OK is disabled in every build.
            f.txt[0]->clear();
            emptied = f.cmdOk->isEnabled();
            QTest::keyClicks(f.txt[0], QStringLiteral("x"));
            QTest::mouseClick(f.cmdOk, Qt::LeftButton);
            return 0;
        };
        frmSQLPr f(c.variant);
        // The labels are "Name:" and "Size:", and the answer keeps their colons, with the typed
        // "x" and "42" as values.
        EXPECT_EQ(f.Display(QStringLiteral("|Name:=n|Size:=4|")), QStringLiteral("|Name:=x||Size:=42|"));
        EXPECT_EQ(atStart, c.okAtStart) << int(c.variant);
        EXPECT_EQ(afterTyping, c.okAfterTyping) << int(c.variant);
        EXPECT_FALSE(emptied) << int(c.variant);
    }
}

TEST(ParameterPrompt, EnterAcceptsExceptInTheLibraryBuildAndCancelAnswersNothing)
{
    modal::ScopedScript script;
    for (Variant v : kAll) {
        bool visibleAfterEnter = false;
        script->onForm = [&](QWidget *w) {
            auto &f = *static_cast<frmSQLPr *>(w);
            f.show();
            QTest::keyClicks(f.txt[0], QStringLiteral("1"));
            // Return in a box accepts only where OK is the default button, as the check after this
            // callback shows.
            QTest::keyClick(f.txt[0], Qt::Key_Return);
            visibleAfterEnter = f.isVisible();
            if (visibleAfterEnter)
                QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            return 0;
        };
        frmSQLPr f(v);
        const QString answer = f.Display(QStringLiteral("|a=|"));
        // In the library build the form stays open after Return and is then cancelled, so it
        // answers nothing.
        if (v == Variant::Library) {
            EXPECT_TRUE(visibleAfterEnter);
            EXPECT_EQ(answer, QString()) << "cancelled";
        } else {
            EXPECT_FALSE(visibleAfterEnter) << int(v);
            EXPECT_EQ(answer, QStringLiteral("|a=1|")) << int(v);
        }
        EXPECT_EQ(f.cmdOk->isDefault(), v != Variant::Library);
    }
}

TEST(ParameterPrompt, WorkbenchBuildTilesItsBackgroundAndFocusesTheFirstBox)
{
    modal::ScopedScript script;
    QImage workbench, library;
    bool timerStarted = false;
    QWidget *focused = nullptr;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmSQLPr *>(w);
        f.show();
        if (f.variant() == Variant::Workbench) {
            // The workbench build starts tmr on show. One tick, called by hand, moves focus to the
            // first box and stops the timer, so the timer runs once.
            timerStarted = f.tmr->isActive();
            f.tmr_Timer();
            focused = f.focusWidget();
            EXPECT_FALSE(f.tmr->isActive());
            workbench = f.grab().toImage();
        } else {
            // The other builds create no timer at all.
            EXPECT_EQ(f.tmr, nullptr);
            library = f.grab().toImage();
        }
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        return 0;
    };
    frmSQLPr wb(Variant::Workbench);
    wb.Display(QStringLiteral("|a=1|b=2|"));
    frmSQLPr lib(Variant::Library);
    lib.Display(QStringLiteral("|a=1|b=2|"));
    EXPECT_TRUE(timerStarted);
    EXPECT_EQ(focused, wb.txt[0]);
    ASSERT_FALSE(workbench.isNull());
    // The background tile repeats every 800 twips, so one step further along both axes shows the
    // same grain colour.
    const int step = forms::TwipsToPixels(800);
    const QColor grain(0xEE, 0xEC, 0xE4);
    EXPECT_EQ(workbench.pixelColor(1, 1), grain);
    EXPECT_EQ(workbench.pixelColor(1 + step, 1 + step), grain) << "the next tile";
    EXPECT_NE(library.pixelColor(1, 1), grain) << "the library build has no background picture";
}
