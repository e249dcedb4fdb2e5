// The library's login window, driven through the modal seam, and the saved-login store.
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/system/SavedLogins.h"
#include "cmdlib/frmPassword.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace virmont;

// Login with an unknown server and the last argument true gives an empty string and must show no
// form at all.
TEST(LoginWindow, OkRuleAndQuietLogin)
{
    // While `script` lives, each modal form goes to its `onForm` handler instead of a real modal
    // loop, and `count` tallies the forms shown by kind.
    modal::ScopedScript script;
    {
        frmPassword f;
        EXPECT_EQ(f.Login(QStringLiteral("NOSUCH"), QStringLiteral("db"), true), QString());
        EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
    }
    bool okAtStart = true;
    bool okWithAll = false;
    // The handler shows the form so that enabled states are real, records whether Ok is enabled
    // before and after a password is typed, and then clicks Ok. Display still answers 1, so the
    // result comes from the Ok click and not from the handler's return value.
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmPassword *>(w);
        f.show();
        okAtStart = f.cmdOk->isEnabled();
        EXPECT_TRUE(f.txtLogin->isReadOnly()) << "save mode keeps the login locked";
        QTest::keyClicks(f.txtPsw, QStringLiteral("pw"));
        okWithAll = f.cmdOk->isEnabled();
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        return 0;
    };
    frmPassword f;
    QString login = QStringLiteral("scott");
    // The login argument is in and out: it goes in as "scott" and, after Ok, holds the typed
    // password "pw".
    EXPECT_EQ(f.Display(QString(), QStringLiteral("orcl"), login), 1);
    EXPECT_EQ(login, QStringLiteral("pw"));
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okWithAll);

    // With an empty login, Ok stays disabled even after a password is typed, so the click does
    // nothing and Display answers 0. `okWithAll` is reset to true so that the false seen
    // afterwards proves the handler ran.
    frmPassword empty;
    QString none;
    okWithAll = true;
    EXPECT_EQ(empty.Display(QString(), QStringLiteral("orcl"), none), 0) << "no login: only Cancel is possible";
    EXPECT_FALSE(okWithAll);
}

// The profile is Profiles/SRV_DB.txt under the program folder. The answer is the text after
// "Connect{" up to the line that holds "}". It keeps the line break after "{" and drops the one
// before "}".
TEST(LoginWindow, ProfileFileGivesAReadyConnectionText)
{
    const QString dir = ProgramFolder::path() + QStringLiteral("/Profiles/");
    QDir().mkpath(dir);
    struct Case {
        const char *text;
        const char *answer;
    } cases[] = {
        {"x\r\nConnect{\r\nProvider=P;Data Source=S;\r\n}\r\n", "\r\nProvider=P;Data Source=S;"},
        {"Connect{\r\nProvider=P;\r\n}\r\n", ""},          // the item on the very first line is not used
        {"x\r\nConnect{\r\nProvider=P;", ""},              // no end mark
    };
    // Every case rewrites the same file, so only one profile exists at a time.
    for (const Case &c : cases) {
        testsupport::writeFile(dir + QStringLiteral("SRV_DB.txt"), c.text);
        EXPECT_EQ(frmPassword::ProfileConnectText(QStringLiteral("SRV"), QStringLiteral("DB")),
                  QString::fromUtf8(c.answer))
            << c.text;
    }
    // The 420 characters put the closing mark past 400 characters, so nothing is returned.
    QString far = QStringLiteral("x\r\nConnect{\r\n") + QString(420, QLatin1Char('a')) + QStringLiteral("\r\n}\r\n");
    testsupport::writeFile(dir + QStringLiteral("SRV_DB.txt"), far.toUtf8());
    EXPECT_EQ(frmPassword::ProfileConnectText(QStringLiteral("SRV"), QStringLiteral("DB")), QString())
        << "the end mark lies beyond 400 characters";
    // Server and database names cannot lead out of the Profiles folder.
    testsupport::writeFile(ProgramFolder::path() + QStringLiteral("/x_y.txt"), "x\r\nConnect{\r\nA=1;\r\n}\r\n");
    // Names that hold ".." or a slash give nothing, even though x_y.txt really exists one level
    // above Profiles.
    EXPECT_EQ(frmPassword::ProfileConnectText(QStringLiteral(".."), QStringLiteral("x_y")), QString());
    EXPECT_EQ(frmPassword::ProfileConnectText(QStringLiteral("../x"), QStringLiteral("y")), QString());
    // The profile is removed so that later tests do not find it.
    QFile::remove(dir + QStringLiteral("SRV_DB.txt"));
}

TEST(SavedLoginStore, EntriesAreReplacedInPlaceAndBoundToTheUser)
{
    // A fresh folder means the store does not exist yet.
    const QString store = testsupport::freshFolder(QStringLiteral("sav")) + QStringLiteral("/Talvo.sav");
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("a"), QStringLiteral("s")), QString()) << "no store";
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("alpha"), QStringLiteral("srv1"), QStringLiteral("one")));
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    // The store begins with the text header and a NUL byte. The record key follows as
    // "login|server||", and the password in it is not plain text.
    EXPECT_TRUE(first.startsWith(QByteArrayLiteral("Talvo saved logins 2") + '\0'));
    EXPECT_EQ(first.count(QByteArrayLiteral("alpha|srv1||")), 1);
    EXPECT_FALSE(first.contains("one")) << "the password is not stored as written";

    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("beta"), QStringLiteral("srv1"), QStringLiteral("two")));
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("gamma"), QStringLiteral("srv2"), QStringLiteral("3")));
    // Saved again in another letter case: one entry, in its old place, with the new case and password.
    ASSERT_TRUE(
        savedlogins::SavePassword(store, QStringLiteral("BETA"), QStringLiteral("SRV1"), QStringLiteral("longer two")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    f.close();
    // Upper-casing the whole file proves there is a single beta record, whatever its case. The two
    // index checks that follow prove it kept its place between alpha and gamma.
    EXPECT_EQ(data.toUpper().count(QByteArrayLiteral("BETA|SRV1||")), 1);
    EXPECT_LT(data.indexOf("alpha|"), data.indexOf("BETA|"));
    EXPECT_LT(data.indexOf("BETA|"), data.indexOf("gamma|"));
    // The server name matches regardless of letter case.
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("alpha"), QStringLiteral("SRV1")), QStringLiteral("one"));
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("beta"), QStringLiteral("srv1")),
              QStringLiteral("longer two"));
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("gamma"), QStringLiteral("srv2")), QStringLiteral("3"));
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("gamma"), QStringLiteral("srv1")), QString());
    // "lph" is only part of "alpha", so a lookup must match the whole login.
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("lph"), QStringLiteral("srv1")), QString());

    // A store whose header is not ours gives nothing.
    QByteArray foreign = data;
    // Changing the first header byte is enough to make the whole store unreadable.
    foreign[0] = char(foreign.at(0) + 1);
    // The changed copy goes into its own folder, so the main store stays intact for the checks
    // below.
    const QString other = testsupport::freshFolder(QStringLiteral("sav2")) + QStringLiteral("/Talvo.sav");
    testsupport::writeFile(other, foreign);
    EXPECT_EQ(savedlogins::ReadPassword(other, QStringLiteral("alpha"), QStringLiteral("srv1")), QString());

    // Cyrillic logins and passwords are kept; what cannot be stored is refused with a reason.
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("\u0418\u0432\u0430\u043D"), QStringLiteral("srv"),
                                          QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C")));
    // A lower-case Cyrillic login finds the entry saved with a capital letter, so the case rule
    // covers more than ASCII.
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("\u0438\u0432\u0430\u043D"), QStringLiteral("SRV")),
              QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C"));
    QString why;
    // Three kinds of password are refused, each with a reason: empty, 256 characters long, and a
    // character the store cannot hold.
    EXPECT_FALSE(savedlogins::SavePassword(store, QStringLiteral("a"), QStringLiteral("s"), QString(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(savedlogins::SavePassword(store, QStringLiteral("a"), QStringLiteral("s"), QString(256, 'x'), &why));
    EXPECT_FALSE(savedlogins::SavePassword(store, QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("\u4E2D"), &why));
    // The refused saves left the existing entries alone.
    EXPECT_EQ(savedlogins::ReadPassword(store, QStringLiteral("gamma"), QStringLiteral("srv2")), QStringLiteral("3"));
}

// One of two programs saving into one store at once (started by the test below, which names the store).
TEST(SavedLoginStore, ConcurrentWriter)
{
    // Only a child started with the store's path in its environment does any work. A plain run of
    // the suite skips this test.
    const QByteArray store = qgetenv("TALVO_TEST_LOGIN_STORE");
    if (store.isEmpty())
        GTEST_SKIP() << "run by SavedLoginStore.TwoProgramsSavingAtOnceKeepBothEntries";
    const QString who = QString::fromLocal8Bit(qgetenv("TALVO_TEST_LOGIN_WRITER"));
    // The starter's own key, so that it can read what both wrote.
    qputenv("XDG_CONFIG_HOME", qgetenv("TALVO_TEST_LOGIN_CONFIG"));
    // Each writer saves 25 entries with its own login prefix, so the two writers never overwrite
    // each other.
    for (int i = 0; i < 25; ++i) {
        QString error;
        ASSERT_TRUE(savedlogins::SavePassword(QString::fromLocal8Bit(store), who + QString::number(i),
                                              QStringLiteral("SRV"), QStringLiteral("pw") + QString::number(i), &error))
            << error.toStdString();
    }
}

TEST(SavedLoginStore, TwoProgramsSavingAtOnceKeepBothEntries)
{
    // Two copies of this test program are started at once, each running only ConcurrentWriter with
    // its own writer name.
    const QString store = testsupport::freshFolder(QStringLiteral("race")) + QStringLiteral("/Talvo.sav");
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char *who : {"ann", "bob"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALVO_TEST_LOGIN_STORE"), store);
        env.insert(QStringLiteral("TALVO_TEST_LOGIN_WRITER"), QString::fromLatin1(who));
        // The child gets the parent's XDG_CONFIG_HOME, so both write with the key the parent reads
        // with.
        env.insert(QStringLiteral("TALVO_TEST_LOGIN_CONFIG"), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SavedLoginStore.ConcurrentWriter")});
        writers.push_back(std::move(p));
    }
    for (auto &p : writers) {
        // Each child gets up to 120 seconds to finish.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    const QStringList records = savedlogins::ReadRecords(store);
    // Fifty records means neither writer's save dropped an entry written by the other.
    EXPECT_EQ(records.size(), 50) << "no save lost the other program's entries";
    for (int i = 0; i < 25; ++i)
        for (const char *who : {"ANN", "BOB"})
            EXPECT_EQ(savedlogins::ReadPassword(store, QString::fromLatin1(who) + QString::number(i), QStringLiteral("srv")),
                      QStringLiteral("pw") + QString::number(i));
    // The lock file must be gone once both writers have finished.
    EXPECT_FALSE(QFile::exists(store + QStringLiteral(".lock"))) << "the lock goes with the last writer";
}
