// Orvane.clsAction created by its ProgID: the wizard command language and runs of shipped scripts.
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Every answer line ends with CRLF. C2 separates the parts handed to PUTPARAMS, and C1 wraps what
// GETPARAMS answers.
const QString CRLF = QStringLiteral("\r\n");
const QString C1 = QString(QChar(1));
const QString C2 = QString(QChar(2));
const QString C3 = QString(QChar(3));

// Each test gets a fresh object created by ProgID through the automation layer. command and
// connect call its Command and Connect methods with the line and an empty second argument, and
// return the answer as text.
class WizardCommand : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    std::unique_ptr<QObject> object;

    void SetUp() override
    {
        // The shipped library lies beside the programs; the test folder copies only the data folders.
        const QString lib = ProgramFolder::path() + "/LibCode.txt";
        // The old copy is removed first because QFile::copy never overwrites an existing file.
        // Without this, items appended by one test would reach the next.
        QFile::remove(lib);
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/LibCode.txt", lib));
        QString error;
        // CreateObject fills error when it fails, so the assertion can print why.
        object.reset(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
        ASSERT_TRUE(object) << error.toStdString();
    }
    QString command(const QString &line)
    {
        return automation::Invoke(object.get(), QStringLiteral("Command"), {line, QVariant()}).toString();
    }
    QString connect(const QString &line)
    {
        return automation::Invoke(object.get(), QStringLiteral("Connect"), {line, QVariant()}).toString();
    }
    // Writes a script into the workshop with its line ends as given, so a test can RUN it by bare
    // name. Returns the full path.
    QString workshopFile(const QString &name, const QString &text)
    {
        const QString path = ProgramFolder::path() + "/WorkShop/" + name;
        EXPECT_TRUE(textfiles::PutFileText(path, text, nullptr, textfiles::LineEnds::AsGiven));
        return path;
    }
};

TEST_F(WizardCommand, WordsAndErrors)
{
    // A line needs a non-empty name before its colon. The name is upper-cased in the error text
    // but never trimmed, so a leading blank makes it unknown. GETPARAMS answers "" when nothing
    // was handed back.
    struct Case {
        QString line, answer;
    } cases[] = {
        {"APPPATH:/opt/host/", "OK"},
        {"nothing", "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF},
        {":RUN", "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF},
        {"Bogus:x", "Error: BOGUS: Error. Unknown Command_Name" + CRLF},
        {" RUN:Hello.kvz", "Error:  RUN: Error. Unknown Command_Name" + CRLF}, // not trimmed
        {"putparams:a" + C2 + "b", "OK"},
        {"GETPARAMS:", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(command(c.line), c.answer) << c.line.toStdString();
    // Connect answers "" for any named command and reports only a line without a colon.
    EXPECT_EQ(connect("Set:"), "");
    EXPECT_EQ(connect("Reset:"), "");
    EXPECT_EQ(connect("Other:"), "");
    EXPECT_EQ(connect("x"), "Error: Syntax Error. Use next syntax: Command_Name:Command_String" + CRLF);
}

TEST_F(WizardCommand, RunsShippedScriptsAndLibraryItems)
{
    EXPECT_EQ(command("RUN:Hello.kvz"), "Hello  World" + CRLF);
    // RUN takes the label between the last "{" and its "}", upper-cases it and runs that library
    // item, so "abc{hello}!tail" runs {HELLO}.
    EXPECT_EQ(command("RUN:abc{hello}!tail"), "Hello" + CRLF) << "the label after the last brace, upper-cased";
    EXPECT_EQ(command("RUN:x{NOSUCHITEM}"), "") << "a label not in the library runs nothing";
    EXPECT_EQ(command("RUN:{NOSUCHITEM}"), "OK") << "a brace first names a file, here a missing one";
    // RUNSCRIPT takes the script text itself after the colon rather than a file name.
    EXPECT_EQ(command("RUNSCRIPT:CODE{" + CRLF + "<% EXIT %>"), "OK") << "an empty result answers OK";

    // The item is appended to this test's copy of the library, which SetUp replaces next time. Its
    // answer is the item's text followed by an empty line.
    QFile lib(ProgramFolder::path() + "/LibCode.txt");
    ASSERT_TRUE(lib.open(QIODevice::Append));
    lib.write("{MENU1}\r\nMENU{\r\nitem\r\n}\r\n");
    lib.close();
    EXPECT_EQ(command("RUN:x{menu1}"), "MENU{" + CRLF + "item" + CRLF + "}" + CRLF + CRLF) << "a menu item answers its text";
}

TEST_F(WizardCommand, RunErrorsAnswerError)
{
    // $NOWHERE is not defined, so the FILE: reference expands to "". The answer is the two-line
    // missing-file error without a closing CRLF.
    const QString answer = command("RUNSCRIPT:FILE:$NOWHERE+x.kvz" + CRLF + "CODE{" + CRLF + "text" + CRLF);
    EXPECT_EQ(answer, "Error: Script file doesn't exists in specified directory." + CRLF
                          + "May be you have not saved Project yet.");
    // The only line of the script names the script itself through FILE:.
    workshopFile("selfref.kvz", "FILE:selfref.kvz");
    EXPECT_TRUE(command("RUN:selfref.kvz").startsWith("Error: Script file ")) << "never OK for a failure";
}

TEST_F(WizardCommand, ParametersTravelBetweenHostAndScript)
{
    workshopFile("params.kvz", "CODE{\r\n<% DIM a, b\r\nGETPARAMS(a, b)\r\nPUTPARAMS(b + \",\" + a) %>\r\n}\r\n");
    // "one" C2 "two" gives a = "one" and b = "two". The run hands back "two,one", which GETPARAMS
    // wraps in C1.
    EXPECT_EQ(command("PUTPARAMS:one" + C2 + "two"), "OK");
    EXPECT_EQ(command("RUN:params.kvz"), "OK");
    EXPECT_EQ(command("GETPARAMS:"), C1 + "two,one" + C1);
    EXPECT_EQ(command("GETPARAMS:"), C1 + "two,one" + C1) << "reading does not clear";
    // The second run finds no parameters from the host, so a and b read as 0 and "0,0" comes back.
    EXPECT_EQ(command("RUN:params.kvz"), "OK");
    EXPECT_EQ(command("GETPARAMS:"), C1 + "0,0" + C1) << "the host's parameters served one run";

    std::string otherThread;
    // A fresh object on another thread must not see the "0,0" left on this thread.
    std::thread([&] {
        std::unique_ptr<QObject> o(automation::CreateObject(QStringLiteral("Orvane.clsAction")));
        otherThread = automation::Invoke(o.get(), QStringLiteral("Command"), {QStringLiteral("GETPARAMS:"), QVariant()})
                          .toString()
                          .toStdString();
    }).join();
    EXPECT_EQ(otherThread, "") << "another thread has its own buffers";
}

// Runs whose pages a stand-in user answers in the modal seam: each step fills the page's boxes by name and
// leaves it with one of its buttons.
class WizardPages : public WizardCommand {
protected:
    // steps are taken in order, one per dialog shown. titles records each caption, so a test can
    // check which pages appeared and in what order.
    QList<std::function<void(QWidget &)>> steps;
    QStringList titles;

    void SetUp() override
    {
        WizardCommand::SetUp();
        // Forms that are not dialogs, and dialogs after the steps run out, get 0 untouched.
        // Otherwise the dialog is shown so its children can be clicked, the first step answers it,
        // and the dialog's result is returned.
        boxes->onForm = [this](QWidget *form) {
            auto *page = qobject_cast<QDialog *>(form);
            if (!page || steps.isEmpty())
                return 0;
            titles << page->windowTitle();
            page->show();
            steps.takeFirst()(*page);
            return page->result();
        };
    }
    // Boxes are found by object name, which the tests expect upper-cased: FIRST for "Text
    // Name=first". A missing box fails with its name.
    static void type(QWidget &page, const char *name, const QString &text)
    {
        auto *box = page.findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        box->setText(text);
    }
    // Clicking cmdNext is what closes the page with a result for onForm to return.
    static void next(QWidget &page)
    {
        auto *button = page.findChild<QPushButton *>(QStringLiteral("cmdNext"));
        ASSERT_TRUE(button);
        button->click();
    }
    // Collects the prompts of every MsgBox shown so far, printed when an answer goes wrong.
    QStringList errorBoxes()
    {
        QStringList out;
        for (const auto &r : boxes->records)
            if (r.kind == QLatin1String("MsgBox"))
                out << r.prompt;
        return out;
    }
};

// SCRIPTRUN( runs its file as the host runs one: the file's own file references, its page, its template text
// and sections, in a run of its own; the caller gets back what it handed out and keeps its own variables.
TEST_F(WizardPages, ScriptRunRunsItsScriptThroughTheBlockRunner)
{
    // Reached through the called script's FILE: line, part.kvz gives it a page whose FIRST box
    // shares its name with the caller's.
    workshopFile("part.kvz", "FORM{\r\nForm ?=Called\r\nText Name=who\r\nText Name=first\r\n}\r\n");
    workshopFile("called.kvz", "FILE:part.kvz\r\nCODE{\r\nHello <%=WHO%>!<% DIM p, x\r\nx = \"theirs\"\r\n"
                               "GETPARAMS(p)\r\nPUTPARAMS(p & \":\" & RESULT & \":\" & FIRST) %>\r\n}\r\n");
    steps << [](QWidget &page) {
        type(page, "FIRST", "outer");
        next(page);
    };
    steps << [](QWidget &page) {
        type(page, "WHO", "Ann");
        type(page, "FIRST", "inner");
        next(page);
    };
    // The caller's page sets FIRST to "outer", then SCRIPTRUN hands over 5. The called page sets
    // WHO to "Ann" and FIRST to "inner", and its RESULT is "Hello Ann!" when PUTPARAMS runs. The
    // caller reads "5:Hello Ann!:inner" and adds its own x, "mine", and its own FIRST, "outer".
    const QString answer = command("RUNSCRIPT:FORM{\r\nForm ?=Caller\r\nText Name=first\r\n}\r\n"
                                   "CODE{\r\n<% DIM a, x\r\nx = \"mine\"\r\nSCRIPTRUN(\"called.kvz\", 5)\r\n"
                                   "GETPARAMS(a)\r\nRESULT = a & \"/\" & x & \"/\" & FIRST %>\r\n}\r\n");
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(titles, (QStringList{"Caller", "Called"}));
    EXPECT_EQ(answer, "5:Hello Ann!:inner/mine/outer") << errorBoxes().join("; ").toStdString();
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join("; ").toStdString();
}

// A page and its script share one variable directory: the page's CONST and DIM are the script's, and a bare key
// value names the script's constants, the {COMMON} values of the library among them.
TEST_F(WizardPages, PagesAndTheScriptShareTheirVariables)
{
    QString shown, size;
    // The step reads the boxes' default text before leaving the page.
    steps << [&](QWidget &page) {
        shown = page.findChild<QLineEdit *>(QStringLiteral("HELLO"))->text();
        size = page.findChild<QLineEdit *>(QStringLiteral("BIG"))->text();
        next(page);
    };
    // The page declares Size as CONST 42 and picked by DIM. default=SIZE names the constant and
    // default=$GREETING a {COMMON} value of the copied library, and the code sets picked to 42 + 1
    // = 43.
    const QString answer = command("RUNSCRIPT:FORM{\r\nForm ?=Consts\r\nCONST Size = 42\r\nDIM picked\r\n"
                                   "Text Name=hello,default=$GREETING\r\nText Name=big,default=SIZE\r\n}\r\n"
                                   "CODE{\r\n<% picked = SIZE + 1 %><%=HELLO%>|<%=BIG%>|<%=SIZE%>|<%=$GREETING%>|<%=picked%>\r\n}\r\n");
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(shown, "Hello");
    EXPECT_EQ(size, "42");
    EXPECT_EQ(answer, "Hello|42|42|Hello|43" + CRLF);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join("; ").toStdString();
}

// A line whose name cannot be used is dropped on its own: the page's other boxes are built, and their values
// reach the script.
TEST_F(WizardPages, ABadNameDropsItsLineOnly)
{
    int boxesShown = 0;
    // Starts true, so the test fails if the step never runs.
    bool checkShown = true;
    steps << [&](QWidget &page) {
        boxesShown = int(page.findChildren<QLineEdit *>().size());
        checkShown = page.findChild<QCheckBox *>() != nullptr;
        EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("A|B")));
        type(page, "FIRST", "Ann");
        type(page, "LAST", "Lee");
        next(page);
    };
    // The test expects two line edits and no check box. Only first and last may build boxes:
    // "a|b", "x=y", "1st", "cmdNext", "q.r" and a second first (as a Check) are dropped, while
    // first and last still reach the script.
    const QString answer = command("RUNSCRIPT:FORM{\r\nForm ?=Names\r\nText Name=first\r\nText Name=a|b\r\n"
                                   "Text Name=x=y\r\nCheck Name=first\r\nCombo Name=1st,list=a|b\r\n"
                                   "Text Name=cmdNext\r\nText Name=last\r\nText Name=q.r,modified=T\r\n}\r\n"
                                   "CODE{\r\n<%=FIRST%>/<%=LAST%>\r\n}\r\n");
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(boxesShown, 2);
    EXPECT_FALSE(checkShown);
    EXPECT_EQ(answer, "Ann/Lee" + CRLF);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join("; ").toStdString();
}

// A value is looked up by its whole entry: text typed into one box never reads as another box's value.
TEST_F(WizardPages, TypedTextNeverReadsAsAnotherBox)
{
    const QString c6(QChar(6));
    // Each typed text looks like another box's entry, with or without C6 around it. NAME2 must
    // still read "real", and NAME1 the typed text with C6 removed.
    for (const QString &typed : {QStringLiteral("x.NAME2=evil"), "TEXT.NAME2=evil" + c6, c6 + "TEXT.NAME2=evil"}) {
        steps << [&](QWidget &page) {
            type(page, "NAME1", typed);
            type(page, "NAME2", "real");
            next(page);
        };
        const QString answer = command("RUNSCRIPT:FORM{\r\nForm ?=Forge\r\nText Name=name1\r\nText Name=name2\r\n}\r\n"
                                       "CODE{\r\n<%=NAME2%>|<%=NAME1%>\r\n}\r\n");
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_EQ(answer, "real|" + QString(typed).remove(c6) + CRLF) << typed.toStdString();
    }
}

} // namespace

namespace {

// The command library as the file panes' scripts meet it: the list picker answers the items it is told to.
class PickingLibrary : public QObject {
    Q_OBJECT
public:
    // Static, so the test can set and read them though the scripts create their own objects.
    static inline QStringList sent;
    static inline QString answer;
    // Records each command it is sent and answers every one with the preset text.
    Q_INVOKABLE QString Command(QString &cmd, QVariant &)
    {
        sent << cmd;
        return answer;
    }
};

TEST_F(WizardCommand, ShippedFolderChoiceHandsBackTheChosenFolderWithoutItsMark)
{
    // Registered under the ProgID the shipped scripts create, so their list picker requests reach
    // PickingLibrary.
    automation::registerClass(QStringLiteral("Virmont.clsAction"), [] { return new PickingLibrary; });
    const QString list = ">> /w/Sub/*.*" + CRLF + "> /w/tab/*.*" + CRLF + "/w/own/*.*" + CRLF;
    struct Row {
        QString picked, result;
    } rows[] = {
        {"1|> /w/tab/*.*|", "/w/tab/*.*"},
        {"2|>> /w/Sub/*.*|/w/own/*.*|", "/w/Sub/*.*"},
        {"1|/w/own/*.*|", "/w/own/*.*"},
        {"", ""},
    };
    for (const Row &r : rows) {
        PickingLibrary::sent.clear();
        PickingLibrary::answer = r.picked;
        // The folder list is handed over after a leading C2 separator.
        command("PutParams:" + C2 + list);
        command("RUN:" + ProgramFolder::path() + "/WorkShop/kvFiles.txt");
        // The C1 marks that GETPARAMS wraps around its answer are removed before comparing.
        EXPECT_EQ(QString(command("GetParams:")).remove(QChar(1)), r.result) << r.picked.toStdString();
        ASSERT_FALSE(PickingLibrary::sent.isEmpty());
        // The picker receives all three entries joined by "|", with their marks kept.
        EXPECT_EQ(PickingLibrary::sent.last(), "ListPicker:>> /w/Sub/*.*|> /w/tab/*.*|/w/own/*.*|");
    }
}

// Open with: the program chosen in the list picker gets the file as one argument, whatever the path holds.
TEST_F(WizardCommand, ShippedOpenWithStartsTheChosenProgramWithThePathAsOneArgument)
{
    automation::registerClass(QStringLiteral("Virmont.clsAction"), [] { return new PickingLibrary; });
    const QString script = ProgramFolder::path() + "/WorkShop/Openfile.txt";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A program that writes the arguments it was given, each closed by a NUL, then renames the file into place.
    const QString program = dir.path() + "/show args.sh";
    const QString out = dir.path() + "/args.out";
    ASSERT_TRUE(textfiles::PutFileText(program,
                                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + out +
                                           ".tmp\" && mv \"" + out + ".tmp\" \"" + out + "\"\n",
                                       nullptr, textfiles::LineEnds::AsGiven));
    // Owner execute permission lets the written script be started as a program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Waits up to ten seconds for the output, which appears only after the rename, so a file half
    // written is never read. Splitting on NUL leaves an empty last piece, dropped before
    // returning.
    const auto argsSeen = [&]() -> QStringList {
        if (!QTest::qWaitFor([&] { return QFile::exists(out); }, 10000))
            return {QStringLiteral("<program not run>")};
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        f.close();
        QFile::remove(out);
        return args;
    };
    // Each path must arrive as one unchanged argument, whatever blanks, quotes, semicolons,
    // backslashes or non-Latin characters it holds. A path starting with "-" arrives as
    // "./-rf.jpg".
    struct Row {
        QString path, arrives;
    } rows[] = {
        {"/pics/my album/a b.jpg", "/pics/my album/a b.jpg"},
        {"/pics/it's \"quoted\".jpg", "/pics/it's \"quoted\".jpg"},
        {"/pics/a;rm -rf x;.jpg", "/pics/a;rm -rf x;.jpg"},
        {"/pics/back\\slash\\\"q.jpg", "/pics/back\\slash\\\"q.jpg"},
        {"/pics/trailing\\", "/pics/trailing\\"},
        {"-rf.jpg", "./-rf.jpg"},
        {"/pics/Кот 🐈.jpg", "/pics/Кот 🐈.jpg"},
    };
    for (const Row &r : rows) {
        PickingLibrary::sent.clear();
        // Picking "Other program..." makes the script ask for a program in an input box, answered
        // from inputAnswers with the test's program.
        PickingLibrary::answer = "1|Other program...|";
        boxes->inputAnswers.push_back(program);
        command("PutParams:" + r.path);
        EXPECT_EQ(command("RUN:" + script), "OK") << r.path.toStdString();
        EXPECT_EQ(argsSeen(), QStringList{r.arrives}) << r.path.toStdString();
        ASSERT_FALSE(PickingLibrary::sent.isEmpty());
        EXPECT_EQ(PickingLibrary::sent.last(),
                  "ListPicker:Default application|GIMP|Image viewer|Text editor|Other program...|");
    }

    // Nothing chosen, a program name with a quote, or no file: nothing is started and the run ends well.
    const int inputsBefore = boxes->count("InputBox");
    PickingLibrary::answer = "";
    command("PutParams:/pics/a.jpg");
    EXPECT_EQ(command("RUN:" + script), "OK");
    EXPECT_EQ(boxes->count("InputBox"), inputsBefore);
    // A program name holding a quote is refused with a message box naming it.
    PickingLibrary::answer = "1|Other program...|";
    boxes->inputAnswers.push_back(program + "\" x");
    EXPECT_EQ(command("RUN:" + script), "OK");
    EXPECT_EQ(boxes->lastPrompt(), "A program name cannot hold a quote - " + program + "\" x");
    PickingLibrary::sent.clear();
    // With no file in the parameters, the script never reaches the picker.
    command("PutParams:");
    EXPECT_EQ(command("RUN:" + script), "OK");
    EXPECT_TRUE(PickingLibrary::sent.isEmpty());
    // The output file is still absent, so none of the last three runs started the program.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace

#include "scriptrun_command_test.moc"
