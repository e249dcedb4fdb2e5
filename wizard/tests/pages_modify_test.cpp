// MODIFY(: a stored page's control line rewritten before the page is shown, and the live controls of a shown
// page changed from its event SUB; the messages of a bad target or value, with nothing half-done.
#include "platform/ProgramFolder.h"
#include "platform/forms/Colors.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/pages/PageHost.h"
#include "wizard/pages/PageModify.h"
#include "wizard/pages/frmDlg.h"
#include "wizard/service/frmDebug.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

// Separator characters of the stored page dictionary. Store puts C1 before and after a page's name
// and C2 at the end of its text. The cases below show C6 standing in for a value's double quotes
// and C3 for a line break inside a value.
const QString C1(QChar(1)), C2(QChar(2)), C3(QChar(3)), C6(QChar(6));

// Builds one dictionary entry. For example, Store("PAGE1", "FORM{...}") gives C1 PAGE1 C1
// FORM{...} C2, the same layout ModifyStoredPage searches.
QString Store(const QString &page, const QString &text)
{
    return C1 + page + C1 + text + C2;
}

TEST(ModifyStoredPage, RewritesOneEntryOfTheControlLine)
{
    // This page has its own txtName line and sits on both sides of PAGE1. Its default=keep must
    // come through unchanged, so a target is found by its page first and never by the control name
    // alone.
    const QString other = Store("OTHER", "FORM{\r\nText Name=txtName,default=keep\r\n}\r\n");
    struct Case {
        const char *what;
        QString page;   // definition text of PAGE1
        QString target;
        QString setting;
        QString changed; // the definition afterwards
    };
    // Each case gives PAGE1's text before and after one setting. A key already on the line is
    // replaced in place, and a new key is appended at the end with the setting's own spelling.
    // Keys match as whole entries: x= does not match the end of index=. Names match by their whole
    // length, so txtNameLong and "txt Name" are passed over.
    const Case cases[] = {
        {"an entry replaced in place", "FORM{\r\nText Name=txtName,default=old,len=20\r\n}\r\n", "Page1.txtName", "default=abc",
         "FORM{\r\nText Name=txtName,default=abc,len=20\r\n}\r\n"},
        {"an entry appended", "FORM{\r\nText Name=txtName,len=20\r\n}\r\n", "page1.TXTNAME", "Default=abc",
         "FORM{\r\nText Name=txtName,len=20,Default=abc\r\n}\r\n"},
        {"a quoted value keeps its marks; an old quoted value with commas goes whole",
         "FORM{\r\nText Name=txtName,?=" + C6 + "a, b" + C6 + ",len=20\r\n}\r\n", "Page1.txtName", "?=\"x, y\"",
         "FORM{\r\nText Name=txtName,?=" + C6 + "x, y" + C6 + ",len=20\r\n}\r\n"},
        {"an opening quote alone is closed", "FORM{\r\nText Name=txtName\r\n}\r\n", "Page1.txtName", "?=\"open",
         "FORM{\r\nText Name=txtName,?=" + C6 + "open" + C6 + "\r\n}\r\n"},
        {"blanks collapse on the line and before it, not after",
         "FORM{\r\nLabel  ?=a  b\r\nText Name=txtName,  len=20\r\nLabel  ?=c  d\r\n}\r\n", "Page1.txtName", "len=5",
         "FORM{\r\nLabel ?=a b\r\nText Name=txtName, len=5\r\nLabel  ?=c  d\r\n}\r\n"},
        {"X= inside INDEX= is no entry", "FORM{\r\nCombo Name=c,index=3\r\n}\r\n", "Page1.c", "x=100",
         "FORM{\r\nCombo Name=c,index=3,x=100\r\n}\r\n"},
        {"the name by its whole length", "FORM{\r\nText Name=txtNameLong\r\nText Name=txt Name\r\nText Name = txtName\r\n}\r\n",
         "Page1.txtName", "len=9", "FORM{\r\nText Name=txtNameLong\r\nText Name=txt Name\r\nText Name = txtName,len=9\r\n}\r\n"},
        {"a line break in the value becomes character 3", "FORM{\r\nText Name=t\r\n}\r\n", "Page1.t", "default=a\r\nb",
         "FORM{\r\nText Name=t,default=a" + C3 + "b\r\n}\r\n"},
        {"Cyrillic and emoji", "FORM{\r\nText Name=Имя,default=x\r\n}\r\n", "Page1.имя", "default=Дом 🌿",
         "FORM{\r\nText Name=Имя,default=Дом 🌿\r\n}\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Equality with the whole dictionary below proves that only PAGE1's entry changed. The
        // entries before and after it must survive byte for byte.
        QString dictionary = other + Store("PAGE1", c.page) + other;
        QString error;
        // Page and control names match regardless of case. "page1.TXTNAME" finds Page1's txtName,
        // and "Page1.имя" finds Имя.
        EXPECT_TRUE(p::ModifyStoredPage(dictionary, c.target, c.setting, error)) << error.toStdString();
        EXPECT_EQ(dictionary, other + Store("PAGE1", c.changed) + other);
    }
}

TEST(ModifyStoredPage, FailuresChangeNothing)
{
    const QString dictionary = Store("PAGE1", "FORM{\r\nText Name=txtName\r\n}\r\n");
    struct Case {
        QString argument;
        QString message;
    };
    // The first four arguments fail at the split: they have no C2, no setting, no dot or no page
    // part. A key without "=" or an empty key also gives the syntax message. A missing page and a
    // missing control give different messages. The control's name is upper-cased and kept with any
    // odd characters it has.
    const Case cases[] = {
        {"Page1.txtName", p::kModifySyntax},
        {C2 + "default=1", p::kModifySyntax},
        {"Page1txtName" + C2 + "default=1", p::kModifySyntax},
        {".txtName" + C2 + "default=1", p::kModifySyntax},
        {"Page2.txtName" + C2 + "default=1", "Dialog not found."},
        {"Page1.other" + C2 + "default=1", "OTHER not found."},
        {"Page1.txtName" + C2 + "default", p::kModifySyntax},
        {"Page1.txtName" + C2 + "=1", p::kModifySyntax},
        {"Page1.a\"]b;/..c" + C2 + "default=1", "A\"]B;/..C not found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        QString changed = dictionary, target, setting, error;
        // SplitModifyArgument cuts the argument at C2 into a target and a setting. When it
        // refuses, the test writes the syntax message itself, so both kinds of failure are checked
        // by the same two expectations.
        const bool split = p::SplitModifyArgument(c.argument, target, setting);
        if (split)
            EXPECT_FALSE(p::ModifyStoredPage(changed, target, setting, error));
        else
            error = p::kModifySyntax;
        EXPECT_EQ(error, c.message);
        // A failed call must leave the dictionary exactly as it was, with no half-written entry.
        EXPECT_EQ(changed, dictionary);
    }
    // A huge page is walked once.
    QString big = "FORM{\r\n";
    for (int i = 0; i < 20000; ++i)
        big += QString("Text Name=t%1,len=20\r\n").arg(i);
    QString store = Store("BIG", big + "}\r\n"), error;
    // The target is the last of 20000 lines, and "Big" finds the page stored as "BIG".
    EXPECT_TRUE(p::ModifyStoredPage(store, "Big.t19999", "len=5", error));
    EXPECT_TRUE(store.contains("Text Name=t19999,len=5\r\n}"));
}

// Runs whole scripts through the interpreter, with each message box and form handled by the
// scripted modal boxes. Every shown page goes to onForm, which records its title and shows it. It
// then lets the test act through onPage and closes the page before the script goes on.
class ModifyRun : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    p::PageHost host{9000};
    orvane::ScriptInterpreter run{&host};
    orvane::ScriptRunner runner{run};
    // Optional per-test hook. It runs while the page is shown and before it is closed.
    std::function<void(p::frmDlg &)> onPage;
    QStringList titles;

    void SetUp() override
    {
        // Each test starts from a LibCode.txt in the program folder that holds only an empty
        // {COMMON} block.
        ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
        run.NoDebug = true;
        boxes->onForm = [this](QWidget *form) {
            auto *dlg = qobject_cast<p::frmDlg *>(form);
            EXPECT_TRUE(dlg);
            // A form that is not a page window fails the expectation and returns 0 without being
            // shown.
            if (!dlg)
                return 0;
            titles << dlg->windowTitle();
            dlg->show();
            if (onPage)
                onPage(*dlg);
            // The page is closed only after onPage has finished. Its result is what the modal call
            // returns to the script.
            dlg->CloseDlg("2");
            return dlg->result();
        };
    }
    // Collects the first line of each MsgBox record with the title the script's error boxes use.
    // Messages therefore compare in the order they were raised.
    QStringList errors()
    {
        QStringList out;
        for (const auto &r : boxes->records)
            if (r.kind == "MsgBox" && r.title == "Vexmoor")
                out << r.prompt.section("\r\n", 0, 0);
        return out;
    }
};

TEST_F(ModifyRun, StoredPageComesUpChanged)
{
    QString shownName;
    // Controls are reached by their upper-cased names.
    onPage = [&](p::frmDlg &d) { shownName = qobject_cast<QLineEdit *>(d.control("TXTNAME"))->text(); };
    // The first MODIFY changes the stored page before SHOW. The next three fail, one each for a
    // missing control, a missing page, and no setting at all. Their messages must come back in
    // that order.
    runner.RunBlocks("FORM{\r\nForm Name=Page1,?=Ask\r\nText Name=txtName,default=old\r\n}\r\n"
                     "CODE{\r\n<% DIM w\r\nMODIFY(\"Page1.txtName\", \"default=abc\")\r\nMODIFY(\"Page1.nothing\", \"default=1\")\r\n"
                     "MODIFY(\"Nopage.x\", \"default=1\")\r\nMODIFY(\"Page1.txtName\")\r\nw = SHOW(\"PAGE1\") %>\r\n}\r\n");
    EXPECT_EQ(shownName, "abc");
    EXPECT_EQ(errors(), (QStringList{"NOTHING not found.", "Dialog not found.", p::kModifySyntax}));
}

TEST_F(ModifyRun, ShownPageChangedFromItsEvent)
{
    // The event SUB changes the live controls of the shown page. A MODIFY whose target has no dot
    // names a control of the page, and "Me" names the window itself. The check's value comes from
    // the page's val box, read through VAL.
    const QString script =
        "FORM{\r\nForm Name=Ask,?=Ask\r\nText Name=txtA\r\nCombo Name=cmbCity,list=Paris\r\nList Name=lstDays,list=Mon\r\n"
        "Check Name=chkA,?=Tick\r\nLabel Name=lblNote,?=Note\r\nShape Name=shp,shape=0\r\nText Name=val\r\n}\r\n"
        "CODE{\r\n<% DIM w\r\nSUB Form_Click(pg, ctl)\r\n"
        "MODIFY(\"Me\", \"x=New title\")\r\n"
        "MODIFY(\"cmbCity\", \"list=Rome|Oslo\")\r\n"
        "MODIFY(\"lstDays\", \"list=Tue\" & VBCRLF & \"Wed\" & VBCRLF)\r\n"
        "MODIFY(\"chkA\", \"value=\" & VAL)\r\n"
        "MODIFY(\"txtA\", \"enabled=false\")\r\n"
        "MODIFY(\"txtA\", \"default=Дом\")\r\n"
        "MODIFY(\"lblNote\", \"color=\" & 12)\r\n"
        "MODIFY(\"lblNote\", \"?=Changed\")\r\n"
        "MODIFY(\"txtA\", \"backcolor=255\")\r\n"
        "MODIFY(\"shp\", \"shape=3\")\r\n"
        "MODIFY(\"txtA\", \"nosuchkey=1\")\r\n"
        "END SUB\r\n"
        "w = SHOW(\"ASK\") %>\r\n}\r\n";
    struct Seen {
        QString title;
        QStringList city, days;
        Qt::CheckState check;
        bool readOnly, enabled;
        QString text, label;
        QColor labelColour, boxColour;
        int shape;
    };
    QList<Seen> seen;
    // The val box's texts, one per event. "true" and "1" tick the check, while "0" and "yes" both
    // clear it.
    const QStringList steps{"true", "0", "yes", "1"};
    onPage = [&](p::frmDlg &d) {
        for (const QString &step : steps) {
            qobject_cast<QLineEdit *>(d.control("VAL"))->setText(step);
            // Raises the page event with the name CMD. This runs Form_Click with all its MODIFY
            // lines.
            d.MakeEvent("CMD");
            // Lets anything the event left pending run before the controls are read.
            QCoreApplication::processEvents();
            Seen s;
            s.title = d.windowTitle();
            auto *city = qobject_cast<QComboBox *>(d.control("CMBCITY"));
            for (int i = 0; i < city->count(); ++i)
                s.city << city->itemText(i);
            auto *days = qobject_cast<QListWidget *>(d.control("LSTDAYS"));
            for (int i = 0; i < days->count(); ++i)
                s.days << days->item(i)->text();
            s.check = qobject_cast<QCheckBox *>(d.control("CHKA"))->checkState();
            auto *box = qobject_cast<QLineEdit *>(d.control("TXTA"));
            s.readOnly = box->isReadOnly();
            s.enabled = box->isEnabled();
            s.text = box->text();
            auto *label = qobject_cast<QLabel *>(d.control("LBLNOTE"));
            s.label = label->text();
            s.labelColour = label->palette().color(QPalette::WindowText);
            s.boxColour = box->palette().color(QPalette::Base);
            // A shape control keeps its kind in the dynamic "Shape" property.
            s.shape = d.control("SHP")->property("Shape").toInt();
            seen << s;
        }
    };
    runner.RunBlocks(script);
    ASSERT_EQ(seen.size(), 4);
    // Only the first step is checked for all properties other than the check box. Every step
    // repeats the same MODIFY lines, so only the check changes between steps.
    EXPECT_EQ(seen[0].title, "New title");
    EXPECT_EQ(seen[0].city, (QStringList{"Rome", "Oslo"}));
    EXPECT_EQ(seen[0].days, (QStringList{"Tue", "Wed"}));
    EXPECT_EQ(seen[0].check, Qt::Checked) << "value=true ticks";
    EXPECT_EQ(seen[1].check, Qt::Unchecked) << "value=0 clears";
    EXPECT_EQ(seen[2].check, Qt::Unchecked) << "value=yes clears too";
    EXPECT_EQ(seen[3].check, Qt::Checked);
    EXPECT_TRUE(seen[0].readOnly);
    EXPECT_TRUE(seen[0].enabled) << "a text box is locked, not disabled";
    EXPECT_EQ(seen[0].text, "Дом");
    EXPECT_EQ(seen[0].label, "Changed");
    EXPECT_EQ(seen[0].labelColour, forms::ToQColor(forms::QBColor(12)));
    EXPECT_EQ(seen[0].boxColour, QColor(255, 0, 0)) << "255 is a colour value: red";
    EXPECT_EQ(seen[0].shape, 3);
    // An unknown key such as nosuchkey= on a text box raises no message here.
    EXPECT_TRUE(errors().isEmpty()) << errors().join(" | ").toStdString();
}

TEST_F(ModifyRun, ShownPageFailuresShowTheMessageAndKeepTheControl)
{
    // Each MODIFY in this SUB fails in a different way: no such control, a page-qualified name on
    // a shown page, a bad colour number, a colour that is no number, a key a label lacks, and a
    // setting without "=".
    const QString script = "FORM{\r\nForm Name=Ask,?=Ask\r\nLabel Name=lblNote,?=Note\r\nText Name=txtA\r\n}\r\n"
                           "CODE{\r\n<% DIM w\r\nSUB Form_Click(pg, ctl)\r\n"
                           "MODIFY(\"nosuch\", \"?=x\")\r\n"
                           "MODIFY(\"Page1.txtName\", \"?=x\")\r\n"
                           "MODIFY(\"lblNote\", \"color=-1\")\r\n"
                           "MODIFY(\"lblNote\", \"color=red\")\r\n"
                           "MODIFY(\"lblNote\", \"list=a|b\")\r\n"
                           "MODIFY(\"lblNote\", \"novalue\")\r\n"
                           "END SUB\r\n"
                           "w = SHOW(\"ASK\") %>\r\n}\r\n";
    QColor before, after;
    onPage = [&](p::frmDlg &d) {
        before = d.control("LBLNOTE")->palette().color(QPalette::WindowText);
        d.MakeEvent("CMD");
        QCoreApplication::processEvents();
        after = d.control("LBLNOTE")->palette().color(QPalette::WindowText);
    };
    runner.RunBlocks(script);
    // A dotted target on a shown page is still taken as one control name and upper-cased whole.
    // Each failure shows its message, and the SUB goes on to the next line.
    EXPECT_EQ(errors(), (QStringList{"Control NOSUCH not found.", "Control PAGE1.TXTNAME not found.", "Invalid property value",
                                     "Type mismatch", "Object doesn't support this property or method", p::kModifySyntax}));
    // Neither color=-1 nor color=red may change the label's text colour, so a failing MODIFY
    // leaves the control as it was.
    EXPECT_EQ(after, before);
}

} // namespace
