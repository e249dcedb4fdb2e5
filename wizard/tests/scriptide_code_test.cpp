// The IDE code functions on a project of plain files: counting, finding, procedure positions, reading,
// replacing, deleting and inserting lines, the code pane, components; the error box for bad components, line
// numbers and missing or read-only projects, with the files left as they were.
#include "platform/ProgramFolder.h"
#include "platform/ide/IdeProject.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "wizard/pages/PageHost.h"
#include "wizard/pages/frmDlg.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/tests/ScriptExecFixture.h"

#include <QComboBox>
#include <QImage>

#include <QDir>
#include <QFile>
#include <memory>

namespace {

using orvane::testing::ScriptExec;

// Line break used inside the component files and between lines in the IDE functions' answers.
const QString CRLF = QStringLiteral("\r\n");

// The line numbers in the trailing comments are what CODELINES, DECLARATION, FINDLINE, PROCLINES
// and READCODE count.
const QString kModule = "Option Explicit\r\n"              // 1
                        "' Greetings of the sample project\r\n" // 2
                        "Public Const Greeting = \"Hello\"\r\n"  // 3
                        "\r\n"                                   // 4
                        "' Says hello\r\n"                       // 5
                        "Public Sub Greet(ByVal name As String)\r\n" // 6
                        "    MsgBox Greeting & \", \" & name\r\n"    // 7
                        "End Sub\r\n"                                // 8
                        "\r\n"                                       // 9
                        "Private Function Twice(ByVal n As Long) As Long\r\n" // 10
                        "    Twice = n * 2\r\n"                      // 11
                        "End Function\r\n";                          // 12

// Project.ide lists components as number|name, and each component's code lives in <name>.txt in
// the same folder.
class IdeCode : public ScriptExec {
protected:
    QString folder;
    std::unique_ptr<ide::IdeProject> project;
    QStringList opened;

    void SetUp() override
    {
        // Errors show their box without starting the step trace.
        run.NoDebug = true;
        folder = testsupport::freshFolder("ide");
        // Notes, ../Escape and a/b are listed but appear in no COMPONENTS( answer, and
        // DECLARATION("../Escape") is out of range. Form1 is created with a text file and read as
        // code too.
        testsupport::writeFile(folder + "/Project.ide",
                               "Name=Sample\r\nSelected=Module1\r\nComponent=1|Module1\r\nComponent=2|Customer\r\n"
                               "Component=5|Form1\r\nComponent=10|Notes\r\nComponent=1|../Escape\r\nComponent=1|a/b\r\n");
        testsupport::writeFile(folder + "/Module1.txt", kModule.toUtf8());
        testsupport::writeFile(folder + "/Customer.txt", "Option Explicit\r\nPrivate mName As String\r\n");
        testsupport::writeFile(folder + "/Form1.txt", "Private Sub Form_Load()\r\nEnd Sub\r\n");
        open();
    }
    // Re-reads the folder so a test can rewrite Project.ide and see the result; reset destroys the
    // previous project object.
    void open()
    {
        QString error;
        // Open returns null and fills error when the project cannot be read; the ASSERT then ends
        // only open(), not the calling test.
        project.reset(ide::IdeProject::Open(folder, &error));
        ASSERT_TRUE(project) << error.toStdString();
        // Records file name and line instead of showing a pane; returning true reports the pane as
        // opened.
        project->openPane = [this](const QString &path, int line) {
            opened << QFileInfo(path).fileName() + ":" + QString::number(line);
            return true;
        };
        // Handed to the run as its IDE object; Me then means the component named by Selected=.
        run.HostIde = QVariant::fromValue<QObject *>(project.get());
    }
    // Evaluates one expression in a fresh run with the project handed over. It clears earlier
    // boxes so errors() holds only this run's messages.
    QString eval(const QString &expression)
    {
        boxes->records.clear();
        run.StartRun();
        run.HostIde = QVariant::fromValue<QObject *>(project.get());
        run.RunScript("DIM v\nv = " + expression);
        return var("v");
    }
    // Like eval, but runs the text as a statement and reads no variable.
    void statement(const QString &line)
    {
        boxes->records.clear();
        run.StartRun();
        run.HostIde = QVariant::fromValue<QObject *>(project.get());
        run.RunScript(line);
    }
    // Reads the file straight from disk, so tests see what was written rather than what the model
    // holds.
    QString module(const QString &name = "Module1") { return QString::fromUtf8(testsupport::readFile(folder + "/" + name + ".txt")); }
};

TEST_F(IdeCode, QueriesAnswerAsTheTableSays)
{
    const std::pair<const char *, const char *> cases[] = {
        {"CODELINES(Me)", "12"},
        {"CODELINES(\"\")", "12"},
        {"CODELINES(\"Customer\")", "2"},
        {"CODELINES(\"NoSuch\")", "0"},
        {"DECLARATION(\"Module1\")", "3"},
        {"DECLARATION(\"Customer\")", "2"},
        {"PROCLINES(\"Module1\", \"Greet\")", "6|3"},
        {"PROCLINES(\"Module1\", \"twice\")", "10|3"},
        {"PROCLINES(\"Module1\", \"Nothing\")", "0"},
        {"PROCLINES(\"Module1\", 7)", "Greet"},
        {"PROCLINES(\"Module1\", 11)", "Twice"},
        {"PROCLINES(\"Module1\", 1)", ""},
        {"FINDLINE(\"Module1\", 1, \"*greeting*\")", "2"},
        {"FINDLINE(\"Module1\", 1, \"*const greeting*\")", "3"},
        {"FINDLINE(\"Module1\", 4, \"*greeting*\")", "7"},
        {"FINDLINE(\"Module1\", 8, \"*greeting*\")", "0"},
        {"FINDLINE(\"Module1\", 7, \"*greeting*\")", "7"},
        {"FINDLINE(\"Module1\", 0, \"End ???\")", "8"},
        {"FINDLINE(\"Module1\", 1, \"*n [*] #*\")", "11"},
        {"FINDLINE(\"Module1\", 1, \"[!a-z]\")", "1"},
        {"READCODE(\"Module1\", 11)", "    Twice = n * 2\r\nEnd Function"},
        {"READCODE(\"Module1\", 0, 1)", "Option Explicit"},
        {"READCODE(\"NoSuch\", 1, 1)", "Option Explicit"},
        {"COMPONENTS(\"\")", "StdModule.Module1|ClassModule.Customer|VBForm.Form1|"},
        {"COMPONENTS(Me)", "StdModule.Module1|"},
        {"COMPONENTS(\"form\")", "VBForm.Form1|"},
    };
    for (const auto &[expression, answer] : cases) {
        EXPECT_EQ(eval(expression), answer) << expression;
        EXPECT_TRUE(errors().isEmpty()) << expression << ": " << errors().join(" | ").toStdString();
    }
    // Without line numbers READCODE gives all twelve lines; chopped(2) drops the last CRLF, which
    // the answer lacks.
    EXPECT_EQ(eval("READCODE(\"Module1\")"), kModule.chopped(2)) << "the whole module";
    // $APPPATH is the absolute project folder with a trailing slash.
    EXPECT_EQ(eval("$APPPATH"), QDir(folder).absolutePath() + "/");
    EXPECT_EQ(eval("$APPNAME"), "Sample");
}

TEST_F(IdeCode, QueryFailuresShowTheirMessage)
{
    // Each row is the expression, the value it leaves in v, and the one error message it shows.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"PROCLINES(\"Module1\", \"\")", "0", "There is not the name of procedure."},
        {"PROCLINES(\"Module1\", \"Greet\", 5)", "0", "There is not the name of procedure."},
        {"DECLARATION(\"NoSuch\")", "0", "Subscript out of range"},
        {"FINDLINE(\"Module1\", \"x\", \"a\")", "0", "Type mismatch"},
        {"READCODE(\"Module1\", 5, 99)", "", "Invalid procedure call or argument"},
        {"READCODE(\"Module1\", \"a\")", "", "Type mismatch"},
        {"DECLARATION(\"../Escape\")", "0", "Subscript out of range"},
    };
    for (const auto &[expression, answer, message] : cases) {
        EXPECT_EQ(eval(expression), answer) << expression;
        EXPECT_EQ(errors(), QStringList{message}) << expression;
    }
    // No project handed over: every function fails as an IDE failure would; CODELINES( silently.
    project.reset();
    run.HostIde = QVariant();
    boxes->records.clear();
    run.StartRun();
    // Both calls run, yet only one message appears: CODELINES( fails without a box.
    run.RunScript("DIM a, b\na = CODELINES(Me)\nb = FINDLINE(Me, 1, \"x\")");
    EXPECT_EQ(var("a"), "0");
    EXPECT_EQ(var("b"), "0");
    EXPECT_EQ(errors(), QStringList{"Object variable or With block variable not set"});
    EXPECT_EQ(eval("COMPONENTS(\"\")"), "");
}

TEST_F(IdeCode, ChangesAreWrittenAtOnce)
{
    // The doubled quotes are the script's escaped quotes; the file receives single ones.
    statement("REPLACELINE(\"Module1\", 3, \"Public Const Greeting = \"\"Good day\"\"\")");
    EXPECT_TRUE(module().contains("Public Const Greeting = \"Good day\"\r\n"));
    statement("REPLACELINE(\"Module1\", 0, \"' first\")");
    EXPECT_TRUE(module().startsWith("' first\r\n")) << "line 0 is line 1";
    statement("REPLACELINE(\"Module1\", 2)");
    EXPECT_EQ(module().section(CRLF, 1, 1), "") << "no text empties the line";

    statement("INSERTCODE(Me, \"' appended\", 0)");
    EXPECT_TRUE(module().endsWith("End Function\r\n' appended\r\n"));
    statement("INSERTCODE(\"Module1\", \"a\" & VBCRLF & \"b\", 2)");
    EXPECT_EQ(module().section(CRLF, 1, 2), "a\r\nb");
    statement("DELETECODE(\"Module1\", 2, 3)");
    EXPECT_EQ(module().section(CRLF, 1, 1), "") << "the two inserted lines are gone";
    EXPECT_TRUE(errors().isEmpty()) << errors().join(" | ").toStdString();

    boxes->records.clear();
    run.StartRun();
    run.HostIde = QVariant::fromValue<QObject *>(project.get());
    // WRITE() with no component writes RESULT into the selected component, after an empty line.
    run.RunScript("RESULT = \"Written\"\nWRITE()");
    EXPECT_TRUE(module().endsWith("' appended\r\n\r\nWritten\r\n")) << "an empty line, then the result";

    // With no last line, deletion runs to the end of the module.
    statement("DELETECODE(\"Customer\", 2)");
    EXPECT_EQ(module("Customer"), "Option Explicit\r\n") << "from line 2 to the end";

    statement("GOCODELINE(0)");
    EXPECT_EQ(opened, QStringList{"Module1.txt:1"});
    EXPECT_EQ(project->shownComponent, "Module1");
    statement("GOCODELINE(\"Form1\", 2)");
    EXPECT_EQ(opened.last(), "Form1.txt:2");
    // The size stays 2: no pane was opened.
    statement("GOCODELINE(\"NoSuch\", 2)");
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(errors().isEmpty()) << "a component that is not there answers False without a box";

    // No line holds "dim x" yet, so nothing changes and no box is shown.
    statement("REPLACE(\"dim x\", \"Dim x As Long\")");
    EXPECT_EQ(errors(), QStringList{});
    testsupport::writeFile(folder + "/Module1.txt", "Option Explicit\r\n    Dim x, y ' two\r\nDim x\r\n");
    // The first line containing "Dim x" is replaced whole, losing its indent, ", y" and comment;
    // the later plain "Dim x" stays.
    statement("REPLACE(\"Dim x\", \"Dim x As Long\")");
    EXPECT_EQ(module(), "Option Explicit\r\nDim x As Long\r\nDim x\r\n") << "the whole first line that holds it";
}

TEST_F(IdeCode, BadInputChangesNothing)
{
    const QString before = module();
    const QString customer = module("Customer");
    struct Case {
        const char *line;
        const char *message;
    };
    // For path or quote characters in a name, or a missing component, the message is the name
    // itself. Bad line numbers and a non-numeric line give the standard messages.
    const Case cases[] = {
        {"INSERTCODE(Me, \"x\")", "Syntax error. Use InsertCode(Me,Str,nLin) syntax"},
        {"INSERTCODE(\"NoSuch\", \"x\", 0)", "NoSuch"},
        {"DELETECODE(\"NoSuch\", 1, 2)", "NoSuch"},
        {"WRITE(\"NoSuch\")", "NoSuch"},
        {"INSERTCODE(\"../Module1\", \"x\", 0)", "../Module1"},
        {"INSERTCODE(\"a\"\"]b;/c\", \"x\", 0)", "a\"]b;/c"},
        {"INSERTCODE(Me, \"x\", 99)", "Invalid procedure call or argument"},
        {"INSERTCODE(Me, \"x\", \"two\")", "Type mismatch"},
        {"DELETECODE(\"Module1\", 5, 99)", "Invalid procedure call or argument"},
        {"REPLACELINE(\"Module1\", 99, \"x\")", "Invalid procedure call or argument"},
        {"REPLACELINE(\"NoSuch\", 1, \"x\")", "Subscript out of range"},
        {"GOCODELINE(Me, 99)", "Invalid procedure call or argument"},
    };
    // Each failing call leaves both component files as they were.
    for (const Case &c : cases) {
        statement(c.line);
        EXPECT_EQ(errors(), QStringList{c.message}) << c.line;
        EXPECT_EQ(module(), before) << c.line;
        EXPECT_EQ(module("Customer"), customer) << c.line;
    }
    // A named component that is missing shows the model's message with it.
    statement("DELETECODE(\"NoSuch\", 1, 2)");
    // A record is required before back() is read.
    ASSERT_FALSE(boxes->records.empty());
    EXPECT_TRUE(boxes->records.back().prompt.contains("NoSuch\r\nComponent does not exists.")) << boxes->records.back().prompt.toStdString();
    // Project.ide and the three component files; "../Module1" wrote nothing in the parent folder
    // either.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << "nothing written beside the project's files";
    EXPECT_FALSE(QFile::exists(QFileInfo(folder).path() + "/Module1.txt"));

    // A read-only component file: the change fails in the box and the file stays.
    QFile::setPermissions(folder + "/Module1.txt", QFileDevice::ReadOwner);
    // The write fails with one box, and the module file is unchanged.
    statement("INSERTCODE(Me, \"x\", 0)");
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(module(), before);
    QFile::setPermissions(folder + "/Module1.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A component whose file is missing reads as an empty module and is created by the first change.
    QFile::remove(folder + "/Form1.txt");
    // The file is gone, so Form1 reads as an empty module with 0 lines.
    EXPECT_EQ(eval("CODELINES(\"Form1\")"), "0");
    statement("INSERTCODE(\"Form1\", \"' new\", 0)");
    EXPECT_EQ(module("Form1"), "' new\r\n");
}

// Open fails with a message naming Project.ide when the folder lacks it, and also for a folder
// that does not exist.
TEST(IdeProjectModel, MissingProjectAndNames)
{
    QString error;
    EXPECT_EQ(ide::IdeProject::Open(testsupport::freshFolder("empty"), &error), nullptr);
    EXPECT_TRUE(error.contains("Project.ide")) << error.toStdString();
    EXPECT_EQ(ide::IdeProject::Open("/no/such/folder", &error), nullptr);
    // ValidName rejects empty names, "..", both slashes, quotes, ], ; and line breaks anywhere in
    // the name; letters outside ASCII and spaces pass.
    for (const char *bad : {"", "..", "a/b", "a\\b", "x..y", "a\"b", "a]b", "a;b", "a\nb"})
        EXPECT_FALSE(ide::IdeProject::ValidName(bad)) << bad;
    for (const char *good : {"Module1", "Форма 1", "frm_Main"})
        EXPECT_TRUE(ide::IdeProject::ValidName(QString::fromUtf8(good))) << good;
}

TEST(IdeProjectModel, ProceduresOfLongAndOddModules)
{
    const QString folder = testsupport::freshFolder("big");
    // A module of 5000 four-line functions, then a Sub with no End and a 100000-character line.
    QString code = "Option Explicit\r\n";
    for (int i = 0; i < 5000; ++i)
        code += QString("' proc %1\r\nPublic Function F%1() As Long\r\n    F%1 = %1\r\nEnd Function\r\n").arg(i);
    code += "Sub Unclosed()\r\n" + QString(100000, 'x') + "\r\n";
    testsupport::writeFile(folder + "/Project.ide", "Selected=Big\r\nComponent=1|Big\r\n");
    testsupport::writeFile(folder + "/Big.txt", code.toUtf8());
    std::unique_ptr<ide::IdeProject> project(ide::IdeProject::Open(folder));
    ASSERT_TRUE(project);
    ide::CodeModule module;
    ASSERT_TRUE(module.Load(*project, *project->component("big"), nullptr));
    // 1 line for Option Explicit, 4 per function, 2 for the unclosed Sub: 20003.
    EXPECT_EQ(module.CountOfLines(), 1 + 5000 * 4 + 2);
    // F4999's block starts after 1 + 4999*4 lines: comment at +1, Function line at +2, assignment
    // at +3.
    EXPECT_EQ(module.ProcBodyLine("F4999"), 1 + 4999 * 4 + 2);
    EXPECT_EQ(module.ProcStartLine("F4999"), 1 + 4999 * 4 + 1) << "the comment above belongs to it";
    EXPECT_EQ(module.ProcCountLines("Unclosed"), 2) << "an unclosed procedure runs to the end";
    EXPECT_EQ(module.Find("*F4999 = *", 1), 1 + 4999 * 4 + 3);
    EXPECT_EQ(module.Find("[", 1), 0) << "an open class is a literal, found nowhere";
}

// Designers: control lists, properties of controls and components, CREATE(, REMOVE( and OPEN(.
TEST_F(IdeCode, DesignerControlsAndProperties)
{
    // Each Control= row reads form|class|name|index|container|properties. Index -1 gives a control
    // listed without one, as Label.lblA shows. %3B in a property value reads back as ";".
    testsupport::writeFile(folder + "/Project.ide",
                           "Name=Sample\r\nSelected=Form1\r\nComponent=1|Module1\r\nComponent=5|Form1\r\nComponent=5|Form2\r\n"
                           "Property=Form2|Caption=Second%3B form\r\n"
                           "Control=Form1|VB.TextBox|Text1|0|Form1|Text=zero\r\nControl=Form1|VB.TextBox|Text1|1|Form1|Text=one\r\n"
                           "Control=Form1|VB.Label|lblA|-1|Form1|Caption=A\r\nControl=Form1|VB.Frame|Frame1|-1|Form1|Caption=F\r\n"
                           "SelectedControls=Form1|lblA\r\n");
    open();
    // Controls list the class without its library prefix and add !index when set. Text1 without an
    // index reads index 0. Form2 and modules list nothing.
    const std::pair<const char *, const char *> reads[] = {
        {"Me.Controls", "TextBox.Text1!0|TextBox.Text1!1|Label.lblA|Frame.Frame1|"},
        {"Me.SelectedVBControls", "Label.lblA|"},
        {"Form2.controls", ""},
        {"Module1.Controls", ""},
        {"Text1!1.Text", "one"},
        {"Text1.Text", "zero"},
        {"lblA.Caption", "A"},
        {"Form2.Caption", "Second; form"},
        {"lblA.Name", "lblA"},
    };
    for (const auto &[expression, answer] : reads) {
        EXPECT_EQ(eval(expression), answer) << expression;
        EXPECT_TRUE(errors().isEmpty()) << expression << ": " << errors().join(" | ").toStdString();
    }
    // A member that the class lacks fails; a variable that holds a property name is tried next.
    boxes->records.clear();
    run.StartRun();
    run.HostIde = QVariant::fromValue<QObject *>(project.get());
    // lblA has no member prop, so the variable prop's value, Caption, is used as the member.
    run.RunScript("DIM prop, v\nprop = \"Caption\"\nv = lblA.prop");
    EXPECT_EQ(var("v"), "A");
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(eval("lblA.Text"), "");
    // A member the control lacks fails with the expression as the message.
    EXPECT_EQ(errors(), QStringList{"lblA.Text"});
    EXPECT_EQ(eval("Nothing.Caption"), "");
    ASSERT_FALSE(boxes->records.empty());
    EXPECT_TRUE(boxes->records.back().prompt.startsWith("Nothing.Caption\r\nComponent does not exists."));

    // The value holds ; " and |, and it reads back unchanged after re-opening, so Project.ide must
    // store them unchanged.
    statement("lblA.Caption = \"Name: \" & \"Ann; \"\"x\"\" | y\"");
    statement("Me.Caption = \"Main\"");
    // CREATE accepts the class with or without the VB. prefix. "Frame1.lblInner" creates lblInner
    // inside Frame1, and StdModule adds a module component.
    statement("CREATE(\"TextBox\", \"txtName\")");
    statement("CREATE(\"VB.Label\", \"Frame1.lblInner\")");
    statement("CREATE(\"StdModule\", \"Module9\")");
    // Removes both indexed Text1 controls, as the re-opened control list shows.
    statement("REMOVE(\"Text1\")");
    EXPECT_TRUE(errors().isEmpty()) << errors().join(" | ").toStdString();
    statement("OPEN(\"Module1\")");
    EXPECT_EQ(opened.last(), "Module1.txt:1");

    // Everything was written: a fresh look at the folder sees it.
    open();
    EXPECT_EQ(eval("lblA.Caption"), "Name: Ann; \"x\" | y");
    EXPECT_EQ(eval("Form1.Caption"), "Main");
    // Created controls follow the existing ones in creation order.
    EXPECT_EQ(eval("Me.Controls"), "Label.lblA|Frame.Frame1|TextBox.txtName|Label.lblInner|");
    EXPECT_EQ(project->control("Form1", "lblInner")->container, "Frame1");
    EXPECT_EQ(eval("COMPONENTS(\"module\")"), "StdModule.Module1|StdModule.Module9|");

    // CREATE failures name the class: bad name, name already used, missing container. Property
    // sets on missing members or components name the expression with the object upper-cased.
    const std::pair<const char *, const char *> failures[] = {
        {"CREATE(\"TextBox\", \"../x\")", "TextBox"},
        {"CREATE(\"TextBox\", \"lblA\")", "TextBox"},
        {"CREATE(\"VB.Label\", \"NoFrame.lbl\")", "VB.Label"},
        {"CREATE(\"StdModule\", \"a/b\")", "StdModule"},
        {"REMOVE(\"NoSuch\")", "Control NoSuch not found."},
        {"lblA.Text = \"x\"", "LBLA.Text"},
        {"Nothing.Caption = \"x\"", "NOTHING.Caption"},
        {"OPEN(\"NoSuch\")", "Subscript out of range"},
    };
    // Project.ide must stay byte for byte the same after each failure.
    const QByteArray before = testsupport::readFile(folder + "/Project.ide");
    for (const auto &[line, message] : failures) {
        statement(line);
        EXPECT_EQ(errors(), QStringList{message}) << line;
        EXPECT_EQ(testsupport::readFile(folder + "/Project.ide"), before) << line;
    }
    // A read-only project file: the change fails and nothing changes in the model either.
    QFile::setPermissions(folder + "/Project.ide", QFileDevice::ReadOwner);
    statement("lblA.Caption = \"changed\"");
    EXPECT_EQ(errors().size(), 1);
    // The model keeps the old caption, because the failed write left it unchanged.
    EXPECT_EQ(eval("lblA.Caption"), "Name: Ann; \"x\" | y");
    QFile::setPermissions(folder + "/Project.ide", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A module selected: no designer, so no control is created.
    testsupport::writeFile(folder + "/Project.ide", "Selected=Module1\r\nComponent=1|Module1\r\n");
    open();
    statement("CREATE(\"TextBox\", \"t\")");
    // With a module selected there is no designer, and CREATE shows this message.
    EXPECT_TRUE(boxes->records.back().prompt.startsWith("TextBox\r\nControl does not created."));
}

// A page shown while a project is handed over lists the selected designer's controls in its combo.
TEST_F(IdeCode, PageComboListsTheDesignersControls)
{
    // Form1 holds three text boxes and a button besides the label lblName.
    testsupport::writeFile(folder + "/Project.ide",
                           "Selected=Form1\r\nComponent=5|Form1\r\nControl=Form1|VB.TextBox|txtName|-1|Form1|\r\n"
                           "Control=Form1|VB.Label|lblName|-1|Form1|\r\nControl=Form1|VB.CommandButton|cmdOK|-1|Form1|\r\n"
                           "Control=Form1|VB.TextBox|txtLine|1|Form1|\r\n");
    open();
    // Page blocks need this library file in the program folder; here it holds only an empty COMMON
    // block.
    ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
    orvane::pages::PageHost pageHost(9000);
    orvane::ScriptInterpreter pageRun(&pageHost);
    orvane::ScriptRunner runner(pageRun);
    pageRun.HostIde = QVariant::fromValue<QObject *>(project.get());
    QStringList items;
    bool visible = false;
    // Instead of showing the dialog modally, this hook shows it, copies the combo items and closes
    // it with "2".
    boxes->onForm = [&](QWidget *form) {
        auto *d = qobject_cast<orvane::pages::frmDlg *>(form);
        if (!d)
            return 0;
        d->show();
        for (int i = 0; i < d->combo->count(); ++i)
            items << d->combo->itemText(i);
        visible = d->combo->isVisible();
        d->CloseDlg("2");
        return 0;
    };
    runner.RunBlocks("FORM{\r\nForm ?=Page\r\nText Name=a\r\n}\r\n");
    // Entries read "name (Class )"; the label is left out, and txtLine's index 1 does not appear.
    EXPECT_EQ(items, (QStringList{"txtName (TextBox )", "cmdOK (CommandButton )", "txtLine (TextBox )"}));
    EXPECT_TRUE(visible);
}

// ADD( on toolbars and image lists: buttons with their defaults, the image list given to a toolbar without one.
TEST_F(IdeCode, AddPutsButtonsOnToolbarsAndPicturesInImageLists)
{
    // A real 4x4 picture file for ADD to put in the image list.
    const QString picture = folder + "/icon.png";
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    testsupport::writeFile(folder + "/Project.ide",
                           "Selected=Form1\r\nComponent=5|Form1\r\nComponent=5|Form2\r\n"
                           "Control=Form1|MSComctlLib.Toolbar|Toolbar1|-1|Form1|\r\n"
                           "Control=Form1|MSComctlLib.Toolbar|Toolbar2|-1|Form1|ImageList=Icons\r\n"
                           "Control=Form1|MSComctlLib.ImageList|Icons|-1|Form1|\r\n"
                           "Control=Form2|VB.TextBox|Text1|-1|Form2|\r\n");
    open();
    // ADD answers False with no error for a missing control, and for a toolbar without an image
    // list. A control that is neither a toolbar nor an image list answers True but gains nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"ADD(\"Toolbar1\")", "False"},
        {"ADD(\"Toolbar1\", 3)", "False"},          // no image list yet: nothing added
        {"ADD(\"Toolbar2\", 3)", "True"},           // button 3, image 3
        {"ADD(\"Toolbar1\", 4, \"k4\", \"Icons\")", "True"},
        {"ADD(\"Form1.Toolbar2\", 5, \"k5\", \"Five\", 1, 9, \"Icons\")", "True"},
        {"ADD(\"Icons\", 1, \"first\", \"" "@PIC@" "\")", "True"},
        {"ADD(\"Form2.Text1\", 1)", "True"},       // no toolbar or image list: nothing added
        {"ADD(\"NoSuch\", 1)", "False"},
    };
    for (const auto &[expression, answer] : cases) {
        EXPECT_EQ(eval(QString(expression).replace("@PIC@", picture)), answer) << expression;
        EXPECT_TRUE(errors().isEmpty()) << expression << ": " << errors().join(" | ").toStdString();
    }
    open();
    QStringList buttons1, buttons2, images;
    for (const auto &p : project->control("Form1", "Toolbar1")->properties)
        buttons1 << p.first + "=" + p.second;
    for (const auto &p : project->control("Form1", "Toolbar2")->properties)
        buttons2 << p.first + "=" + p.second;
    for (const auto &p : project->control("Form1", "Icons")->properties)
        images << p.first + "=" + p.second;
    // ADD's fourth argument gave Toolbar1 the Icons image list. Button fields are index, key,
    // caption, then two numbers that default to 0 and the button index.
    EXPECT_EQ(buttons1, (QStringList{"ImageList=Icons", "Button=4,k4,,0,4"}));
    // The seven-argument form fills the last two fields from its fifth and sixth arguments, 1 and
    // 9.
    EXPECT_EQ(buttons2, (QStringList{"ImageList=Icons", "Button=3,,,0,3", "Button=5,k5,Five,1,9"}));
    EXPECT_EQ(images, QStringList{"ListImage=1,first," + picture});

    // Project.ide is not a picture, so nothing is added and the image list's name is the message.
    EXPECT_EQ(eval("ADD(\"Icons\", 2, \"bad\", \"" + folder + "/Project.ide\")"), "False");
    EXPECT_EQ(errors(), QStringList{"Icons"}) << "a file that is no picture";
    // Seven arguments after the control name are too many; the message is the control's name.
    EXPECT_EQ(eval("ADD(\"Toolbar2\", 1, 2, 3, 4, 5, 6, 7)"), "False");
    EXPECT_EQ(errors(), QStringList{"Toolbar2"}) << "seven parameters";
}

} // namespace
