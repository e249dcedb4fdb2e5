// The page window driven with keys and clicks: a three-page wizard run through Next, Previous and Finish,
// the required-field check, the must-modify rule and Cancel.
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/pages/PageHost.h"
#include "wizard/pages/frmDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

class PageRun : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    p::PageHost host{9000};
    orvane::ScriptInterpreter run{&host};
    orvane::ScriptRunner runner{run};
    QStringList titles;
    QList<std::function<void(p::frmDlg &)>> steps;

    void SetUp() override
    {
        ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
        boxes->onForm = [this](QWidget *form) {
            auto *dlg = qobject_cast<p::frmDlg *>(form);
            EXPECT_TRUE(dlg);
            if (!dlg || steps.isEmpty())
                return 0;
            titles << dlg->windowTitle();
            dlg->show();
            steps.takeFirst()(*dlg);
            return dlg->result();
        };
    }
};

const QString kWizard = "FORM{\r\n"
                        "Form ?=First\r\n"
                        "Text Name=a,?=Name:,valid=Enter a name\r\n"
                        "}\r\n"
                        "FORM{\r\n"
                        "Form ?=Second\r\n"
                        "Text Name=b\r\n"
                        "Check Name=c,?=Yes\r\n"
                        "}\r\n"
                        "FORM{\r\n"
                        "Form ?=Third\r\n"
                        "Text Name=d\r\n"
                        "}\r\n"
                        "CODE{\r\n"
                        "<% DIM r: r=A+\"/\"+B+\"/\"+C+\"/\"+D %>\r\n"
                        "}\r\n";

void Type(p::frmDlg &dlg, const QString &name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(dlg.control(name));
    ASSERT_TRUE(edit) << name.toStdString();
    edit->setFocus();
    // A key event that carries its text, so letters beyond ASCII are typed too.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
}

TEST_F(PageRun, NextPreviousAndFinish)
{
    steps << [&](p::frmDlg &d) {
        EXPECT_FALSE(d.cmdPrev->isEnabled()); // the first page
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()); // the required field is empty: the page stays
        EXPECT_EQ(boxes->lastPrompt(), "Enter a name");
        Type(d, "A", "Ann");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        EXPECT_TRUE(d.cmdPrev->isEnabled());
        EXPECT_EQ(d.cmdNext->text(), "Next >");
        Type(d, "B", "Bob");
        QTest::mouseClick(d.control("C"), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdPrev, Qt::LeftButton); };
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.value("B"), "Bob"); // restored
        EXPECT_EQ(d.value("C"), "1");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.cmdNext->text(), "Finish"); // no FORM{ follows
        Type(d, "D", "Дом 🏠");
        QTest::keyClick(d.control("D"), Qt::Key_Return); // Next is the default button
    };
    runner.RunBlocks(kWizard);
    EXPECT_EQ(titles, (QStringList{"First", "Second", "Third", "Second", "Third"}));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(host.lastValues().value("D"), "Дом 🏠");
    QString seen;
    ASSERT_TRUE(run.LookupVariable("r", seen));
    EXPECT_EQ(seen, "Ann/Bob/True/Дом 🏠"); // the script reads every page's values by control name
    EXPECT_EQ(boxes->count("MsgBox"), 1);
}

TEST_F(PageRun, CancelEndsTheRun)
{
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); };
    runner.RunBlocks(kWizard);
    EXPECT_EQ(titles, QStringList{"First"});
}

TEST(PageWindow, GeometryInTwipsWhateverTheScreen)
{
    p::BuiltPage page;
    page.pageRight = 1000;
    page.pageBottom = 3110;
    const p::PageLayout l = p::LayOutPage(page.pageRight, page.pageBottom, 9000);
    p::frmDlg dlg(page, l, true);
    EXPECT_EQ(dlg.width(), forms::TwipsToPixels(6850));
    EXPECT_EQ(dlg.height(), forms::TwipsToPixels(3960 + 50));
    EXPECT_EQ(dlg.cmdNext->x(), forms::TwipsToPixels(5520));
    EXPECT_EQ(dlg.cmdPrev->x(), forms::TwipsToPixels(4420));
    EXPECT_EQ(dlg.cmdNext->y(), forms::TwipsToPixels(3180));
    EXPECT_EQ(dlg.combo->pos(), QPoint(forms::TwipsToPixels(1720), forms::TwipsToPixels(3180)));
    EXPECT_TRUE(dlg.combo->isHidden()); // no host IDE fills it
    EXPECT_EQ(dlg.cmdNext->text(), "Finish");
    EXPECT_TRUE(dlg.cmdHelp->isHidden());
}

TEST(PageWindow, InputKindsFilterTyping)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Text Name=n,type=N", "Text Name=d,type=D", "Text Name=free,type=N,height=1", "}"});
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    dlg.show();
    struct Case {
        const char *box;
        const char *typed;
        const char *kept;
    };
    const Case cases[] = {
        {"N", "-12a.5-", "-12.5"},
        {"D", "x12/03/2026", "12/03/2026"},
        {"FREE", "ab", "ab"}, // a one-line box of one line keeps the kind without enforcing it
    };
    for (const auto &c : cases) {
        QWidget *w = dlg.control(c.box);
        ASSERT_TRUE(w) << c.box;
        w->setFocus();
        QTest::keyClicks(w, c.typed);
        EXPECT_EQ(dlg.value(c.box), c.kept) << c.box;
    }
}

TEST(PageWindow, MustModifyKeepsNextDisabledUntilTyping)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Text Name=a,modified=T", "Text Name=b,modified=T", "}"});
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    dlg.show();
    EXPECT_FALSE(dlg.cmdNext->isEnabled());
    QTest::keyClick(dlg.control("B"), Qt::Key_X);
    EXPECT_TRUE(dlg.cmdNext->isEnabled());

    // One name alone leaves the list one character short of counting.
    const p::BuiltPage one = b.build({"Labe ?=x,modified=T", "}"});
    p::frmDlg open(one, p::LayOutPage(one.pageRight, one.pageBottom, 9000), false);
    EXPECT_TRUE(open.cmdNext->isEnabled());
}

} // namespace
