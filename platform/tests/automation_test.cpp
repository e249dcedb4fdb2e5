/*
 * Tests the automation layer, which builds objects by ProgID, calls their members by name and
 * escapes text onto one line. CreateObject looks a case-insensitive ProgID up in the in-process
 * registry that registerClass fills, or in the build's shared libraries. CallByName and Invoke
 * call methods and properties of a QObject through its meta-object. cEscape and cUnescape turn any
 * text into a one-line form and back. The automate tool is then run as a child process: it is fed
 * tab-separated call lines on stdin, and its stdout, stderr and exit code are checked.
 */
#include "platform/automation/Automation.h"
#include "platform/automation/CEscape.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"
#include "tests/support/ToolRun.h"

#include <QFileInfo>
#include <QLibrary>
#include <gtest/gtest.h>
#include <memory>

using namespace automation;

namespace {

// Test target for CallByName. It has a string property and an int property, and invokable methods
// whose parameters mix by-value and non-const reference types, so the caller can tell which
// arguments were written back. Name starts as "start" and Count as 0.
class clsThing : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(int Count READ count WRITE setCount)
public:
    QString name() const { return m_name; }
    void setName(const QString &n) { m_name = n; }
    int count() const { return m_count; }
    void setCount(int c) { m_count = c; }

    // The parameter is a non-const reference, so CallByName counts it as by-reference and copies
    // the upper-cased text back into the caller's argument list.
    Q_INVOKABLE QString Echo(QString &s)
    {
        s = s.toUpper();
        return QStringLiteral("got ") + s;
    }
    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    // Only the last two parameters are references. Given x, y and an empty value, the caller sees
    // byRef become xy and ctx become 42, while the local change to byValue never reaches it.
    Q_INVOKABLE QString Mixed(QString byValue, QString &byRef, QVariant &ctx)
    {
        byRef = byValue + byRef;
        byValue = QStringLiteral("changed");
        ctx = 42;
        return QStringLiteral("ok");
    }
    // Takes no arguments and returns void, to show that a call with an empty list and no return
    // value still succeeds.
    Q_INVOKABLE void Clear() { m_name.clear(); }

private:
    QString m_name = QStringLiteral("start");
    int m_count = 0;
};

// Wraps CreateObject's raw pointer so that each test frees its object. When error is given, it
// receives the failure text.
std::unique_ptr<QObject> create(const QString &progId, QString *error = nullptr)
{
    return std::unique_ptr<QObject>(CreateObject(progId, error));
}

} // namespace

TEST(CreateObject, InProcessClassByCaseInsensitiveProgId)
{
    // Registration uses the ProgID in one case and the lookup below uses another, so the registry
    // ignores case.
    registerClass(QStringLiteral("Test.clsThing"), [] { return new clsThing; });
    auto o = create(QStringLiteral("test.CLSTHING"));
    ASSERT_TRUE(o);
    EXPECT_NE(qobject_cast<clsThing *>(o.get()), nullptr);
    auto o2 = create(QStringLiteral("Test.clsThing"));
    EXPECT_NE(o.get(), o2.get()); // a new object each time
}

TEST(CreateObject, LibrariesOfTheBuild)
{
    // Needs both libraries built into the bin folder. The last id differs from the second only in
    // case. Each class lives in a namespace, so only the tail of the class name is checked.
    for (const char *id : {"Orvane.clsAction", "Virmont.clsAction", "virmont.CLSACTION"}) {
        QString err;
        auto o = create(QLatin1String(id), &err);
        ASSERT_TRUE(o) << id << ": " << err.toStdString() << " (build Orvane and Virmont first)";
        EXPECT_TRUE(QString::fromLatin1(o->metaObject()->className()).endsWith(QLatin1String("::clsAction")));
    }
}

TEST(CreateObject, UnknownProgIdGivesAClearError)
{
    const struct {
        const char *id;
        const char *why;
    } cases[] = {
        {"Nothing.clsAction", "no library serves it"},
        {"Orvane.clsNothing", "does not serve this class"},
        {"NoDot", "not a class name"},
        {"", "not a class name"},
        {"Trailing.", "not a class name"},
        {"../../tmp/evil.clsAction", "not a class name"},
        {"/tmp/evil.clsAction", "not a class name"},
    };
    // Each failure gives null and a text that begins with "Error: ", quotes the id and gives the
    // reason. An empty id, one with no dot, one that ends in a dot and one that carries path
    // separators all get "not a class name".
    for (const auto &c : cases) {
        QString err;
        EXPECT_EQ(CreateObject(QLatin1String(c.id), &err), nullptr) << c.id;
        EXPECT_TRUE(err.startsWith(QStringLiteral("Error: "))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.id))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.why))) << err.toStdString();
    }
}

TEST(CreateObject, RegistrationEntryPointsRecordTheProgId)
{
    // Loads the library directly and calls its three exported entry points. Register records the
    // library's path for the ProgID. DllCanUnloadNow answers 1 while an object made from the
    // library lives and 0 once it is gone. Unregister drops the record.
    QLibrary lib(ProgramFolder::binPath() + QStringLiteral("/libVirmont.so"));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    auto reg = reinterpret_cast<int (*)()>(lib.resolve("DllRegisterServer"));
    auto unreg = reinterpret_cast<int (*)()>(lib.resolve("DllUnregisterServer"));
    auto canUnload = reinterpret_cast<int (*)()>(lib.resolve("DllCanUnloadNow"));
    ASSERT_TRUE(reg && unreg && canUnload);
    ASSERT_EQ(reg(), 0);
    const QString recorded = RegisteredLibrary(QStringLiteral("virmont.clsaction"));
    // Both paths are compared in canonical form, so a symlink or a relative part in either one
    // cannot make them differ.
    EXPECT_EQ(QFileInfo(recorded).canonicalFilePath().toStdString(),
              QFileInfo(lib.fileName()).canonicalFilePath().toStdString());
    {
        auto o = create(QStringLiteral("Virmont.clsAction"));
        ASSERT_TRUE(o);
        EXPECT_EQ(canUnload(), 1);
    }
    EXPECT_EQ(canUnload(), 0);
    EXPECT_EQ(unreg(), 0);
    // The ProgID is looked up in a different case from the one used after registering, and once
    // unregistered it gives an empty string.
    EXPECT_EQ(RegisteredLibrary(QStringLiteral("Virmont.clsAction")), QString());
}

TEST(CallByName, ByReferenceArgumentsComeBackByValueOnesDoNot)
{
    clsThing t;
    QVariantList args{QStringLiteral("abc")};
    QVariant result;
    QList<bool> byRef;
    // byRef gets one flag per argument, true where the parameter is a non-const reference. Those
    // entries of args are replaced with the values the method left in them.
    EXPECT_EQ(CallByName(&t, QStringLiteral("echo"), args, &result, &byRef), QString());
    EXPECT_EQ(result.toString(), QStringLiteral("got ABC"));
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(byRef, QList<bool>{true});

    args = {QStringLiteral("x"), QStringLiteral("y"), QVariant()};
    EXPECT_EQ(CallByName(&t, QStringLiteral("Mixed"), args, &result, &byRef), QString());
    EXPECT_EQ(result.toString(), QStringLiteral("ok"));
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("x"));
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("xy"));
    EXPECT_EQ(args.at(2).toInt(), 42);
    EXPECT_EQ(byRef, (QList<bool>{false, true, true}));

    // Arguments are converted to the parameter types.
    args = {QStringLiteral("2"), 3};
    // The string "2" is converted to int, and 2 + 3 gives 5. Both flags are false because Add
    // takes its ints by value.
    EXPECT_EQ(CallByName(&t, QStringLiteral("Add"), args, &result, &byRef), QString());
    EXPECT_EQ(result.toInt(), 5);
    EXPECT_EQ(byRef, (QList<bool>{false, false}));

    args = {};
    // A result pointer is passed although Clear returns nothing, so its effect is checked on the
    // object instead.
    EXPECT_EQ(CallByName(&t, QStringLiteral("Clear"), args, &result), QString());
    EXPECT_EQ(t.name(), QString());
}

TEST(CallByName, PropertiesReadWithNoArgumentWrittenWithOne)
{
    clsThing t;
    QVariantList none;
    QVariant result;
    // The lower-case "name" still finds the Name property, and with no arguments it is read.
    EXPECT_EQ(CallByName(&t, QStringLiteral("name"), none, &result), QString());
    EXPECT_EQ(result.toString(), QStringLiteral("start"));
    QVariantList one{QStringLiteral("new")};
    // One argument writes the property, and no result pointer is needed for that.
    EXPECT_EQ(CallByName(&t, QStringLiteral("Name"), one), QString());
    EXPECT_EQ(t.name(), QStringLiteral("new"));
    QVariantList num{QStringLiteral("17")};
    // The string "17" is converted to the property's int type before it is written.
    EXPECT_EQ(CallByName(&t, QStringLiteral("Count"), num), QString());
    EXPECT_EQ(t.count(), 17);
    // Invoke hands back the value itself rather than an error text, so reading through it gives
    // 17.
    EXPECT_EQ(Invoke(&t, QStringLiteral("Count")).toInt(), 17);
}

TEST(CallByName, ErrorsAreTextsNeverCrashes)
{
    clsThing t;
    const struct {
        const char *name;
        QString member;
        QVariantList args;
        const char *want;
    } cases[] = {
        {"missing member", QStringLiteral("Nope"), {}, "Error: Object doesn't support this property or method: Nope"},
        {"too few arguments", QStringLiteral("Add"), {1}, "Error: wrong number or type of arguments for Add"},
        {"too many arguments", QStringLiteral("Echo"), {QStringLiteral("a"), QStringLiteral("b")},
         "Error: wrong number or type of arguments for Echo"},
        {"not convertible", QStringLiteral("Add"), {QVariant::fromValue(QStringList{QStringLiteral("a")}), 1},
         "Error: wrong number or type of arguments for Add"},
        {"property with two arguments", QStringLiteral("Name"), {1, 2},
         "Error: wrong number of arguments for property Name"},
    };
    // Each case must return exactly the expected text and leave result untouched, so a failed call
    // never half-fills the output. Too few, too many and unconvertible arguments share one text,
    // while a property given two arguments has its own.
    for (const auto &c : cases) {
        QVariantList args = c.args;
        QVariant result = QStringLiteral("untouched");
        EXPECT_EQ(CallByName(&t, c.member, args, &result), QLatin1String(c.want)) << c.name;
        EXPECT_EQ(result.toString(), QStringLiteral("untouched")) << c.name;
    }
    QVariantList args;
    // A null object is reported as an error text rather than being dereferenced.
    EXPECT_EQ(CallByName(nullptr, QStringLiteral("X"), args), QStringLiteral("Error: Object variable not set"));
    // On failure Invoke returns the error text as its value, so callers test for the "Error:"
    // prefix.
    EXPECT_EQ(Invoke(&t, QStringLiteral("Nope")).toString().left(6), QStringLiteral("Error:"));
}

TEST(CEscape, RoundTripKeepsAnyTextOnOneLine)
{
    // The samples cover tab, CR, LF and backslash, text that looks like an escape, and a trailing
    // backslash. They also cover non-Latin text with a character above U+FFFF, control characters
    // including NUL and DEL, unpaired surrogates and the null string. All of them must also come
    // through the UTF-8 step intact.
    const QString samples[] = {
        QStringLiteral("plain"),
        QStringLiteral("a\tb\r\nc\\d"),
        QStringLiteral("\\x41 is not an escape here"),
        QStringLiteral("ends with a backslash\\"),
        QString::fromUtf8("Привет, 中文, \xF0\x9F\x98\x80"),
        QString(QChar(0)) + QChar(1) + QChar(0x1f) + QChar(0x7f) + QStringLiteral("x"),
        QString(QChar(0xD800)) + QStringLiteral("lone high, lone low") + QChar(0xDC00),
        QString(),
    };
    for (const QString &s : samples) {
        const QString e = cEscape(s);
        // The escaped form holds no tab, CR or LF, so one value fits on one line or in one
        // tab-separated field.
        EXPECT_FALSE(e.contains(QLatin1Char('\n')) || e.contains(QLatin1Char('\r')) || e.contains(QLatin1Char('\t')));
        // Survives the trip through UTF-8 that a pipe gives it.
        EXPECT_EQ(cUnescape(QString::fromUtf8(e.toUtf8())), s) << e.toStdString();
    }
    const struct {
        const char *in, *want;
    } unescapes[] = {
        {"a\\tb", "a\tb"}, {"\\x41\\x4a", "AJ"}, {"\\u0416", "\xD0\x96"}, {"\\q", "\\q"}, {"\\x4", "\\x4"}, {"\\", "\\"},
    };
    for (const auto &c : unescapes)
        EXPECT_EQ(cUnescape(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
    // Escaping uses the short forms \t, \r and \n, and doubles a backslash.
    EXPECT_EQ(cEscape(QStringLiteral("a\tb\r\n\\")), QStringLiteral("a\\tb\\r\\n\\\\"));
}

namespace {
using testsupport::EnvChange;
using testsupport::ToolRun;

ToolRun automate(const QStringList &args, const QByteArray &input, const std::vector<EnvChange> &env = {})
{
    // Runs the automate tool from the bin folder with args, writes input to its stdin and applies
    // env to the child's environment.
    return testsupport::runTool(QStringLiteral("automate"), args, input, env);
}

ToolRun automate(const QString &progId, const QByteArray &input)
{
    // Shorthand for a run whose only argument is the ProgID.
    return automate(QStringList{progId}, input);
}
} // namespace

TEST(AutomateTool, OneLineACallWithResultAndByReferenceArguments)
{
    ASSERT_TRUE(QFileInfo(testsupport::binFolder() + "/automate").isExecutable()) << "build the automate tool first";
    // Four input lines go in: a call with one argument, an empty line, an unknown member, and a
    // call with no argument.
    const ToolRun r = automate(QStringLiteral("Virmont.clsAction"),
                           "Command\tXYZ:1\n"
                           "\n"
                           "NoSuchMember\tx\n"
                           "Command\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Empty parts are dropped when splitting, so exactly three lines are expected, one for each
    // call.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    // The result, then the one by-reference argument.
    const QStringList first = lines.at(0).split(QLatin1Char('\t'));
    ASSERT_EQ(first.size(), 2) << lines.at(0).toStdString();
    // The first field is the call's result, here an error text. After the tab comes the
    // by-reference argument as it came back.
    EXPECT_TRUE(first.at(0).startsWith(QStringLiteral("Error:"))) << lines.at(0).toStdString();
    EXPECT_EQ(first.at(1), QStringLiteral("XYZ:1"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Error: Object doesn't support")));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Error: wrong number")));

    // The trailing tab supplies an empty second argument, so the reply carries three fields.
    const ToolRun o = automate(QStringLiteral("Orvane.clsAction"), "Command\tXYZ:1\t\n");
    QString line = o.out;
    // Only the final newline is removed, so an empty last field survives the split, which keeps
    // empty parts.
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    const QStringList fields = line.split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 3) << o.out.toStdString(); // result and both by-reference arguments
    EXPECT_TRUE(fields.at(0).startsWith(QStringLiteral("Error:")));

    // An unknown ProgID exits with 1, names the id on stderr and writes nothing to stdout.
    const ToolRun bad = automate(QStringLiteral("Nothing.clsAction"), "Command\tx\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Nothing.clsAction")));
    EXPECT_TRUE(bad.out.isEmpty());
}

// A dialog shows on the desktop when there is one; offscreen (asked for, or with no display at all) it is
// answered as cancelled instead of waiting for ever.
TEST(AutomateTool, DialogsUseTheDesktopOnlyWhenThereIsOneAndNeverWaitOffscreen)
{
    const QByteArray ask = "Command\tINPUTBOX:Name:=x|Size:=\n";
    const QString virmont = QStringLiteral("Virmont.clsAction");
    const QString offscreen = QStringLiteral("--offscreen");
    // A display name that cannot be reached. A run that tries the desktop fails and reports this
    // name on stderr.
    const char *noDisplay = ":9871";
    struct Case {
        const char *what;
        QStringList args;
        std::vector<EnvChange> env;
        bool runs; // false: it tried the desktop named and could not reach it
    };
    // headless clears all three variables, and display sets only DISPLAY to the unreachable name.
    const std::vector<EnvChange> headless{{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
    const std::vector<EnvChange> display{{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", noDisplay}, {"WAYLAND_DISPLAY", nullptr}};
    // --offscreen counts whether it comes before or after the ProgID. Without it, a set DISPLAY
    // makes the tool try that desktop.
    const Case cases[] = {
        {"no display", {virmont}, headless, true},
        {"a display", {virmont}, display, false},
        {"a display and --offscreen", {offscreen, virmont}, display, true},
        {"--offscreen after the ProgID", {virmont, offscreen}, display, true},
    };
    for (const Case &c : cases) {
        const ToolRun r = automate(c.args, ask, c.env);
        if (c.runs) {
            EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.err.toStdString();
            EXPECT_FALSE(r.crashed) << c.what;
            // The prompt was cancelled: no answer, the argument as given.
            EXPECT_EQ(r.out, QStringLiteral("\tINPUTBOX:Name:=x|Size:=\n")) << c.what << ": " << r.out.toStdString();
        } else {
            // The child may abort when it cannot reach the display, so a crash counts as a failure
            // just as a non-zero exit does.
            EXPECT_TRUE(r.crashed || r.exitCode != 0) << c.what;
            EXPECT_TRUE(r.out.isEmpty()) << c.what << ": " << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(QLatin1String(noDisplay))) << c.what << ": " << r.err.toStdString();
        }
    }
    // --offscreen without a ProgID is a usage error: the tool exits with 2 and the message names
    // the option.
    const ToolRun usage = automate(QStringList{offscreen}, "");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--offscreen"))) << usage.err.toStdString();
}

#include "automation_test.moc"
