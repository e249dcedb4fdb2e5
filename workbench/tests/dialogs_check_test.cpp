// The naming rules: sections of a rules page, names split into its words, spelling, and the checks of tables,
// columns, procedures and variables with their exact message lines.
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmCheck.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include "workbench/dialogs/NameRules.h"

#include <gtest/gtest.h>

using namespace namerules;

namespace {

// Line end used by every rules page, list and message these checks compare.
const QString CrLf = QStringLiteral("\r\n");

// Builds a rules page: a "::" title line and an intro line, then each given text under its own
// "::n. title" header, numbered from 1 in list order.
QString page(const QStringList &sections)
{
    QString out = QStringLiteral("::Naming rules of the sample\r\nintro\r\n");
    for (int i = 0; i < sections.size(); ++i)
        out += QStringLiteral("::%1. title\r\n").arg(i + 1) + sections.at(i);
    return out;
}

// The worked example: tbl=Table in section 2, Customer and Order in section 3.
RulesPage example()
{
    // Section 6 holds the only VARCHAR rule (s), so the Name column flagged in
    // ColumnPrefixesByType comes from there.
    return ReadRulesPage(page({QStringLiteral("n,i=INT,SMALLINT\r\n"), QStringLiteral("tbl=Table\r\n"),
                               QStringLiteral("Customer=Customer\r\nOrder=Order\r\n"), QString(), QString(),
                               QStringLiteral("n,i = INT\r\ns=VARCHAR\r\n")}));
}

// Section n is the text between the line ending "::n." and the next "::". A header with no line
// break after it, or a number with no header, gives "". NameList keeps the name left of the first
// "=" of each line, or the whole line without one, each followed by a comma, with trailing blanks
// dropped: "x=,y=" gives only "x,". A page whose last section has no line end is not loaded.
TEST(NameRules, SectionsAndNameLists)
{
    const QString p = QStringLiteral("::1. vars\r\nn=INT\r\n::2. prefixes\r\ntbl =Table\r\nvw_\r\nx=,y=\r\n::3.");
    EXPECT_EQ(Section(p, 1), QStringLiteral("n=INT\r\n"));
    EXPECT_EQ(Section(p, 3), QString()); // no line break after the header
    EXPECT_EQ(Section(p, 5), QString());
    EXPECT_EQ(NameList(Section(p, 2)), QStringLiteral("tbl,vw_,x,"));
    EXPECT_FALSE(ReadRulesPage(QStringLiteral("::1.\r\nn=I")).loaded);
    EXPECT_EQ(example().dictionary(), QStringLiteral(",tbl=Table\r\nCustomer=Customer\r\nOrder=Order\r\n"));
}

// Words come in a comma list here and a CR LF list below. A leftover of one or two characters is
// accepted (X, ID, "__") and one of three is not (XYZ, IDX). A word must not follow a capital or
// be followed by a lower-case letter. In mode 0, output is empty on acceptance and equals the
// leftover otherwise.
TEST(NameRules, SplittingNames)
{
    struct Case {
        const char *name;
        const char *words;
        bool accepted;
        const char *rest;
    };
    const Case cases[] = {
        {"CustomerOrder", "Customer,Order", true, ""},
        {"CustomerX", "Customer,Order", true, "X"},
        {"CustomerXYZ", "Customer,Order", false, "XYZ"},
        {"OrderID", "Order", true, "ID"},
        {"OrderIDX", "Order", false, "IDX"},
        {"ABOrder", "Order", false, "ABOrder"},     // the word follows a capital
        {"Orders", "Order", false, "Orders"},      // a lower-case letter follows the word
        {"Order_Lines", "Order_,Lines", true, ""}, // a word ending in "_" is followed by "_"
        {"Cust_Order_", "Cust,Order", true, "__"},
        {"", "Order", true, ""},
        {"ЗаказКлиент", "Заказ,Клиент", true, ""},
    };
    for (const Case &c : cases) {
        const SplitResult r = SplitName(QString::fromUtf8(c.name), QString::fromUtf8(c.words), QString(), QString(), 0);
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_EQ(r.rest, QString::fromUtf8(c.rest)) << c.name;
        EXPECT_EQ(r.output, c.accepted ? QString() : QString::fromUtf8(c.rest)) << c.name;
    }
    // Mode 1 spells the name: the words found, then the prefix list from the fourth argument. On
    // rejection the leftover comes first, as in "XYZ,Customer,".
    const SplitResult spelled = SplitName(QStringLiteral("GetCustomerOrder"), QStringLiteral("Customer\r\nOrder\r\n"),
                                          QString(), QStringLiteral("Get,"), 1);
    EXPECT_TRUE(spelled.accepted);
    EXPECT_EQ(spelled.output, QStringLiteral("Customer,Order,Get,"));
    EXPECT_EQ(SplitName(QStringLiteral("CustomerXYZ"), QStringLiteral("Customer"), {}, {}, 1).output, QStringLiteral("XYZ,Customer,"));
}

// tblCustomerX passes (one extra letter) and tblCustomerXYZ fails with XYZ in the marked brackets.
// tblcustomer fails twice, because the prefix "tbl" is matched with its case and the whole name is
// left over. sysdiagrams and every name after the "::Views" line give no message.
TEST(NameRules, TableChecksAndMessages)
{
    const RulesPage p = example();
    const QString tables = QStringLiteral("tblCustomerOrder\r\ntblCustomerX\r\ntblCustomerXYZ\r\ntblcustomer\r\nsysdiagrams\r\n"
                                          "::Views\r\nCHECK_CONSTR_1\r\ntblWrongAfterEnd\r\n");
    EXPECT_EQ(CheckTables(p, tables, 0),
              QStringLiteral("/+\\tblCustomerXYZ/-\\: Wrong Table name./+\\/+\\/+\\(XYZ)/-\\/-\\/-\\\r\n"
                             "/+\\tblcustomer/-\\: Wrong Table name./+\\/+\\/+\\(tblcustomer)/-\\/-\\/-\\\r\n"
                             "/+\\tblcustomer/-\\: Unknown Table Prefix.\r\n"));
    // Mode 1 reports an accepted table with its spelled words instead of staying silent.
    EXPECT_EQ(CheckTables(p, QStringLiteral("tblCustomerOrder\r\n"), 1),
              QStringLiteral("/+\\tblCustomerOrder/-\\:Table Customer,Order, (/+\\/+\\/+\\Customer,Order,/-\\/-\\/-\\)\r\n"));
    // A page that was never read checks nothing and answers "".
    EXPECT_EQ(CheckTables(RulesPage(), tables, 0), QString());
}

// The field callback is asked once, for tblOrder only; nothing follows "::Views". Each field line
// is name,type,length, and "broken" has no type. nID (int) passes through the n rule and Count
// (INT) fails, so types match without regard to case. sName passes and Name fails through
// s=VARCHAR, and When (datetime) has no rule, so it is not reported.
TEST(NameRules, ColumnPrefixesByType)
{
    const RulesPage p = example();
    QStringList asked;
    const FieldList fields = [&](const QString &table, QString &out) {
        asked << table;
        out = QStringLiteral("nID,int,4\r\nCount,INT,4\r\nsName,varchar,20\r\nName,varchar,20\r\nWhen,datetime,8\r\nbroken\r\n");
        return true;
    };
    EXPECT_EQ(CheckTables(p, QStringLiteral("tblOrder\r\n::Views\r\n"), 0, fields),
              QStringLiteral("/+\\tblOrder/-\\: Wrong FieldPrefix(/+\\/+\\/+\\Count,Name,/-\\/-\\/-\\)\r\n"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("tblOrder")}));
    // The type is looked up only on the right of "=", without case, and the prefixes left of it
    // come back as written. A type found only on the left ("INT=X") or missing gives a null
    // string.
    EXPECT_EQ(PrefixesForType(QStringLiteral("\r\nn,i=int,SmallInt"), QStringLiteral("SMALLINT")), QStringLiteral("n,i"));
    EXPECT_TRUE(PrefixesForType(QStringLiteral("\r\nN,I=SMALLINT"), QStringLiteral("INT")).isNull());
    EXPECT_TRUE(PrefixesForType(QStringLiteral("\r\nINT=X"), QStringLiteral("INT")).isNull());

    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("Column%1").arg(i);
    // Twenty names do not fit one line of the message, so a line break is put inside the list.
    EXPECT_TRUE(WrongNames(many).contains(CrLf)); // long lists are wrapped
}

// Procedures are split with the table words plus section 5's Get. PutOrder fails with the leftover
// Put, and "x" is a one-character leftover, so it passes silently.
TEST(NameRules, ProceduresAndVariables)
{
    const RulesPage p = ReadRulesPage(page({QStringLiteral("n,i=INT\r\n"), QString(), QString(), QString(),
                                            QStringLiteral("Get=Read\r\n")}));
    EXPECT_EQ(CheckProcedures(p, QStringLiteral("Customer\r\nOrder\r\n"), QStringLiteral("GetCustomerOrder\r\nPutOrder\r\nx\r\n"), 0),
              QStringLiteral("/+\\/+\\PutOrder/-\\/-\\: Wrong Procedure name./+\\/+\\/+\\(Put)/-\\/-\\/-\\\r\n"));

    // Collects each @ name with the first word of its type and drops "(20)". It skips the "--"
    // comment line and the @@ system name, does not list @Total and @nCount again where the body
    // uses them, and ignores "set @x", which has no type.
    const QString proc = QStringLiteral("create proc p @nCount int, @Total int, @Name varchar(20) as\r\n"
                                        "-- @Hidden int\r\nselect @@ROWCOUNT, @Total = @nCount\r\nset @x");
    EXPECT_EQ(ProcVariables(proc), QStringLiteral("@nCount int\r\n@Total int\r\n@Name varchar\r\n"));
    // Section 1's n,i=INT rule passes @nCount and flags @Total; @Name is varchar, which has no
    // rule, so it is not flagged.
    EXPECT_EQ(CheckProcVariables(QStringLiteral("p"), proc, p.varPrefixes()),
              QStringLiteral("/+\\p/-\\: Wrong VarPrefix(/+\\/+\\/+\\@Total,/-\\/-\\/-\\)\r\n"));
    // No variables, a blank prefix list and a parser error each give their own single message; the
    // error text is passed on after the procedure name.
    EXPECT_EQ(CheckProcVariables(QStringLiteral("q"), QStringLiteral("select 1"), p.varPrefixes()),
              QStringLiteral("/+\\q/-\\: Variables are not found.\r\n"));
    EXPECT_EQ(CheckProcVariables(QStringLiteral("q"), proc, CrLf), QStringLiteral("There is no list of variables prefixes.\r\n"));
    EXPECT_EQ(CheckProcVariables(QStringLiteral("q"), QStringLiteral("Error: in statement x"), p.varPrefixes()),
              QStringLiteral("/+\\q/-\\: Error: in statement x\r\n"));
}

// DictionaryEntries gives the descriptions right of "=", sorted, once each, with the empty one of
// "x=" dropped. SpellName replaces each abbreviation with its description and adds the original
// list in marked brackets; Zz and Q, which have no entry, add no word. LinesWith keeps only whole
// CR LF ended lines, so "c Customer", which has no line end, is not returned.
TEST(NameRules, DictionaryAndLookUps)
{
    const QString dict = QStringLiteral(",Cust,Cst=Customer\r\nOrd=Order\r\nx=\r\nAmt=Amount\r\n");
    EXPECT_EQ(DictionaryEntries(dict), QStringList({QStringLiteral("Amount"), QStringLiteral("Customer"), QStringLiteral("Order")}));
    EXPECT_EQ(SpellName(QStringLiteral("Cst,Ord,Zz,Q,"), dict), QStringLiteral("Customer,Order,, (/+\\/+\\/+\\Cst,Ord,Zz,Q,/-\\/-\\/-\\)"));
    EXPECT_EQ(LinesWith(QStringLiteral("a Customer\r\nb Order\r\nc Customer"), QStringLiteral("Customer")), QStringLiteral("a Customer\r\n"));
}

// Size guards: 20000 words still split a two-word name, 2000 leading W's before Word5 are
// rejected, 100000 "@" give no variable and a page of 100000 colons gives no message.
TEST(NameRules, HugeAndHostileNamesStayQuick)
{
    QString words;
    for (int i = 0; i < 20000; ++i)
        words += QStringLiteral("Word%1\r\n").arg(i);
    const WordList list(words, QString(), QString());
    EXPECT_TRUE(list.split(QStringLiteral("Word17Word18"), 0).accepted);
    const SplitResult longName = list.split(QString(2000, u'W') + QStringLiteral("Word5"), 0);
    EXPECT_FALSE(longName.accepted);
    EXPECT_FALSE(ProcVariables(QString(100000, u'@')).contains(u'@'));
    EXPECT_EQ(CheckTables(ReadRulesPage(QString(100000, u':')), QStringLiteral("a\r\n"), 0).size(), 0);
}

// ---- the window, through the modal seam

class CheckWindow : public ::testing::Test {
protected:
    // Clears the shared state and the dialog's remembered page path so no earlier test's page is
    // reused. It then writes a rules page into Wizards and hands the table and procedure lists
    // over through the RURereza globals the dialog reads.
    void SetUp() override
    {
        RURereza::ResetSharedState();
        frmCheck::RulesPagePath().clear();
        rules = testsupport::programFolder() + QStringLiteral("/Wizards/ShopChk.nlg");
        testsupport::writeFile(rules, QStringLiteral("::Shop\r\n::2. prefixes\r\ntbl=Table\r\n::3. words\r\nCustomer=Customer\r\n"
                                                     "Order=Order\r\n::5. procedure words\r\nGet=Read\r\n::").toUtf8());
        RURereza::TableListText = QStringLiteral("tblCustomerOrder\r\ntblCustomerXYZ\r\n");
        RURereza::ProcListText = QStringLiteral("GettblCustomerOrder\r\nPutOrder\r\n");
    }
    void TearDown() override { QFile::remove(rules); }
    // The modal seam calls onForm for every form shown modally. Only this dialog is shown and
    // driven; any other form, and the dialog after drive returns, get 0.
    QString display(const QString &setting, const QString &proc, const std::function<void(frmCheck &)> &drive)
    {
        frmCheck dlg;
        script->onForm = [&](QWidget *form) {
            if (form != &dlg)
                return 0;
            form->show();
            QApplication::processEvents();
            drive(dlg);
            return 0;
        };
        return dlg.Display(setting, proc, nullptr);
    }
    QString rules;
    modal::ScopedScript script;
};

// With procedure text the action box holds 8 entries, and without it 7. "Help=Shop.nlg" becomes
// Wizards/ShopChk.nlg, and action 0 lists the breaches of both tables and procedures.
TEST_F(CheckWindow, ActionsRulesPageAndBreaches)
{
    int actions = 0;
    QString title, breaches;
    display(QStringLiteral("Help=Shop.nlg"), QStringLiteral("GetOrders"), [&](frmCheck &d) {
        actions = d.cmbActions->count();
        title = d.windowTitle();
        EXPECT_EQ(d.cmdOpen->text(), QStringLiteral("Compare...")); // opens on the log view
        d.cmbActions->setCurrentIndex(0);
        d.cmbActions_Click();
        breaches = d.txtError->Text();
        d.close();
    });
    EXPECT_EQ(actions, 8);
    EXPECT_EQ(title, QStringLiteral("Checking names. File=") + rules);
    EXPECT_TRUE(breaches.contains(QStringLiteral("tblCustomerXYZ"))) << breaches.toStdString();
    EXPECT_TRUE(breaches.contains(QStringLiteral("PutOrder"))) << breaches.toStdString();
    EXPECT_FALSE(breaches.contains(QStringLiteral("tblCustomerOrder"))) << breaches.toStdString();

    // A later opening for another database keeps the page in use.
    display(QStringLiteral("Help=Other.nlg"), QString(), [&](frmCheck &d) {
        actions = d.cmbActions->count();
        title = d.windowTitle();
        d.close();
    });
    EXPECT_EQ(actions, 7);
    EXPECT_EQ(title, QStringLiteral("Checking names. File=") + rules);
}

// When the page of the setting does not exist, it is created as a byte-for-byte copy of
// TalvoChk.nlg from the program folder.
TEST_F(CheckWindow, AMissingPageStartsAsACopyOfTheDefault)
{
    const QString fallback = testsupport::programFolder() + QStringLiteral("/TalvoChk.nlg");
    testsupport::writeFile(fallback, QByteArrayLiteral("::1. vars\r\nn=INT\r\n::"));
    const QString made = testsupport::programFolder() + QStringLiteral("/Wizards/FreshChk.nlg");
    QFile::remove(made);
    display(QStringLiteral("x=Fresh.nlg"), QString(), [](frmCheck &d) { d.close(); });
    EXPECT_EQ(testsupport::readFile(made), QByteArrayLiteral("::1. vars\r\nn=INT\r\n::"));
    QFile::remove(made);
    QFile::remove(fallback);
}

// Inside drive, onForm is replaced, so the dialogs opened from breach lines go to the new handler
// and are counted without being shown. A double click is played by moving the list position and
// running the timer tick for each line.
TEST_F(CheckWindow, DoubleClickOpensTheObjectDialogOfItsKind)
{
    QStringList opened;
    display(QStringLiteral("Help=Shop.nlg"), QString(), [&](frmCheck &d) {
        script->onForm = [&](QWidget *form) {
            if (auto *m = qobject_cast<frmMsDet *>(form))
                opened << m->windowTitle();
            return 0;
        };
        d.cmbActions->setCurrentIndex(0);
        d.cmbActions_Click();
        for (int line = 1; line <= d.txtError->ListCount(); ++line) {
            d.txtError->SetStrPos(line);
            d.tmr_Timer();
        }
        d.close();
    });
    // One table line, then the procedure line.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
}

// Action index 2 fills lst with the dictionary descriptions in sorted order. Clicking Read shows
// the procedure lines that use it (Get=Read), so only GettblCustomerOrder appears.
TEST_F(CheckWindow, DictionaryListsDescriptionsAndTheirLines)
{
    QStringList entries;
    QString shown;
    display(QStringLiteral("Help=Shop.nlg"), QString(), [&](frmCheck &d) {
        d.cmbActions->setCurrentIndex(2);
        d.cmbActions_Click();
        for (int i = 0; i < d.lst->count(); ++i)
            entries << d.lst->item(i)->text();
        EXPECT_TRUE(d.lst->isVisible());
        d.lst->setCurrentRow(entries.indexOf(QStringLiteral("Read")));
        emit d.lst->itemClicked(d.lst->currentItem());
        shown = d.txtError->Text();
        d.close();
    });
    EXPECT_EQ(entries, QStringList({QStringLiteral("Customer"), QStringLiteral("Order"), QStringLiteral("Read"), QStringLiteral("Table")}));
    EXPECT_TRUE(shown.contains(QStringLiteral("GettblCustomerOrder"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("tblCustomerXYZ"))) << shown.toStdString();
}

// LogEntries keeps the tab-separated lines of the given server and database, compared without case
// (the "sample sales" line stays). It leaves out the later lower-case "orders", the line of
// database Other and the last line with no line end, strips the braces of the time and drops the
// first "(" of "Proc(1)". CompareAnswer joins the names left of the comma with "|", puts
// "Procedure:   " before the first and drops the line without a comma. CandidatePath turns
// "name.nlg" after "=" into Wizards/nameChk.nlg, returns a value without ".nlg" as it is and gives
// "" with no "=".
TEST(CheckTexts, LogEntriesAndCompareAnswer)
{
    const QString log = QStringLiteral("Orders\tSAMPLE\tSales\t{2026-12-14 10:00}\tsaved\r\n"
                                       "View: Totals\tSAMPLE\tSales\t{2026-12-13 09:00}\tsaved\r\n"
                                       "orders\tSAMPLE\tSales\t{2026-12-12 08:00}\tsaved\r\n"
                                       "Orders\tSAMPLE\tOther\t{2026-12-11 08:00}\tsaved\r\n"
                                       "Proc(1)\tsample\tsales\t{2026-12-10 08:00}\tsaved\r\n"
                                       "Cut\tSAMPLE\tSales\t{2026-12-09 08:00}\tno line end");
    EXPECT_EQ(frmCheck::LogEntries(log, QStringLiteral("SAMPLE"), QStringLiteral("Sales")),
              QStringLiteral("Orders, 2026-12-14 10:00\r\nView: Totals, 2026-12-13 09:00\r\nProc1), 2026-12-10 08:00"));
    EXPECT_EQ(frmCheck::CompareAnswer(QStringLiteral("Orders, 2026-12-14 10:00\r\nView: Totals, 2026-12-13\r\nx\r\n")),
              QStringLiteral("Procedure:   Orders|View: Totals|"));
    bool formed = false;
    EXPECT_TRUE(frmCheck::CandidatePath(QStringLiteral("Help = Sales.nlg"), &formed).endsWith(QStringLiteral("Wizards/SalesChk.nlg")));
    EXPECT_TRUE(formed);
    EXPECT_EQ(frmCheck::CandidatePath(QStringLiteral("no page")), QString());
    EXPECT_EQ(frmCheck::CandidatePath(QStringLiteral("x=plain"), &formed), QStringLiteral("plain"));
    EXPECT_FALSE(formed);
}

} // namespace
