// Connection strings, provider choice, ODBC strings and the Connection object.
#include "ado_fake_provider.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Reads an ODBC attribute string the way a driver manager does: {…} values with "}}" for "}".
QList<QPair<QString, QString>> readOdbc(const QString &s, QString *error)
{
    // Pairs come back in order with duplicates kept, so a caller can count how many DRIVER keys a
    // string holds. On a syntax fault *error is set and the pairs read so far are returned. error
    // must not be null, because it is written without a check.
    QList<QPair<QString, QString>> out;
    qsizetype i = 0;
    while (i < s.size()) {
        // The key is everything up to the next '=', so "A=1" gives key "A" and a key can never
        // contain '='.
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0) {
            *error = QStringLiteral("no = after ") + s.mid(i);
            return out;
        }
        const QString key = s.mid(i, eq - i);
        i = eq + 1;
        QString value;
        // A braced value runs to the first single '}', and each "}}" inside it stands for one
        // brace. For example "{x}};y}" reads x, then "}}" as '}', then ";y", and the last '}'
        // closes it, giving "x};y".
        if (i < s.size() && s.at(i) == QLatin1Char('{')) {
            ++i;
            while (true) {
                if (i >= s.size()) {
                    *error = QStringLiteral("unclosed brace");
                    return out;
                }
                if (s.at(i) == QLatin1Char('}')) {
                    if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s.at(i++);
            }
            // Only ';' or the end of the string may follow a closing brace, so "PWD={ab}cd" is
            // reported as an error rather than read as "ab".
            if (i < s.size() && s.at(i) != QLatin1Char(';')) {
                *error = QStringLiteral("text after a closing brace");
                return out;
            }
        } else {
            // An unbraced value ends at the next ';' or at the end of the string, and any braces
            // inside it are taken literally.
            const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
            const qsizetype end = semi < 0 ? s.size() : semi;
            value = s.mid(i, end - i);
            i = end;
        }
        // There is no separator to skip at the end of the string, so "A=1;" yields one pair and
        // the loop stops.
        if (i < s.size())
            ++i; // the ";"
        out.append({key, value});
    }
    return out;
}

// Overwrites the program folder's Settings.txt with the text as UTF-8. Call it inside a
// SettingsGuard's lifetime so that the real file is restored afterwards.
void writeSettings(const QString &text)
{
    testsupport::writeFile(ProgramFolder::path() + QStringLiteral("/Settings/Settings.txt"), text.toUtf8());
}

// Saves the settings file's bytes on construction and writes them back on destruction. A test that
// rewrites settings therefore leaves them as it found them, even when a failed ASSERT returns from
// the test early.
class SettingsGuard {
public:
    SettingsGuard() { saved = testsupport::readFile(ProgramFolder::path() + QStringLiteral("/Settings/Settings.txt")); }
    ~SettingsGuard() { testsupport::writeFile(ProgramFolder::path() + QStringLiteral("/Settings/Settings.txt"), saved); }
    QByteArray saved;
};

} // namespace

// Each row gives a text and the fields ParseConnectionParams must yield for it. The rows cover the
// OLE DB synonyms Server, Database, UID and PWD, and double and single quotes with doubled quote
// characters inside. They also check that a repeated key keeps its last value, that SSPI or
// Trusted_Connection=yes set integrated security, and that empty segments and the keyless "junk"
// are skipped.
TEST(AdoConnectionString, ParsesOleDbPairsWithQuotesAndSynonyms)
{
    struct Case {
        const char *text;
        const char *provider, *server, *database, *user, *password;
        bool integrated;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Password=p1;Persist Security Info=True;User ID=u1;Initial Catalog=c1;Data Source=d1;",
         "SQLOLEDB.1", "d1", "c1", "u1", "p1", false},
        {"Server = srv ; Database= db ;UID=sa;PWD=\"a;b\"", "", "srv", "db", "sa", "a;b", false},
        {"Data Source=s;Password='it''s;x';User ID=\"q\"\"uote\"", "", "s", "", "q\"uote", "it's;x", false},
        {"Provider=SQLOLEDB;Integrated Security=SSPI;Initial Catalog=Sales;Data Source=(local)", "SQLOLEDB",
         "(local)", "Sales", "", "", true},
        {"Data Source=first;Data Source=second;Trusted_Connection=yes", "", "second", "", "", "", true},
        {";;Provider=MSDAORA;;User ID=scott;;Data Source=ORCL;junk;", "MSDAORA", "ORCL", "", "scott", "", false},
    };
    for (const auto &c : cases) {
        const ConnectionParams p = ParseConnectionParams(QString::fromUtf8(c.text));
        EXPECT_EQ(p.provider, QString::fromUtf8(c.provider)) << c.text;
        EXPECT_EQ(p.dataSource, QString::fromUtf8(c.server)) << c.text;
        EXPECT_EQ(p.initialCatalog, QString::fromUtf8(c.database)) << c.text;
        EXPECT_EQ(p.userId, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(p.password, QString::fromUtf8(c.password)) << c.text;
        EXPECT_EQ(p.integratedSecurity, c.integrated) << c.text;
    }
    // The raw parser turns "==" inside a key into one '=' and keeps a quoted value containing ';'
    // and '=' whole. The result is the pairs ("a=b","1") and ("Extended Properties","x=1;y=2").
    const auto pairs = ParseConnectionString(QStringLiteral("a==b=1;Extended Properties=\"x=1;y=2\""));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].first, "a=b");
    EXPECT_EQ(pairs[0].second, "1");
    EXPECT_EQ(pairs[1].second, "x=1;y=2");
}

TEST(AdoConnectionString, QuotedValuesReadBackUnchanged)
{
    const QString nasty[] = {
        "plain", "a;b", "say \"hi\"", " padded ", "x=y", "it's", "",
        // Outer white space of every kind the parser trims must come back as it went in.
        QStringLiteral("\u00A0nbsp\u00A0"), QStringLiteral("\vvt\v"), QStringLiteral("\fff"), QStringLiteral("\u2028ls"),
        QStringLiteral("ideo\u3000"), QStringLiteral("\u0085nel"), QStringLiteral("\ttab\t"), QStringLiteral("\r\ncrlf\r\n"),
        QStringLiteral("\u00A0"), QStringLiteral(" "), QStringLiteral("\u2009\"\u2009"),
        // Quotes, separators and other text that a parser might take for syntax.
        "\"", "'", "\"\"", "''", ";", "==", "=x", "{a}}b}", "a\r\nb", "'lead", "\"lead", "trail'", QStringLiteral("x\u00A0;\u00A0y"),
        QStringLiteral("\u041F\u0430\u0440\u043E\u043B\u044C"), QStringLiteral("\U0001F600 \U0001F511"),
        QString(100000, QLatin1Char('x')) + QStringLiteral("\u00A0"),
    };
    // Each value is quoted with QuoteConnectionValue, placed as the password between two other
    // keys, and parsed back. The password must equal the input exactly, and the following Data
    // Source must still read "srv", so no quoting spills into the next pair.
    for (const QString &v : nasty) {
        const QString text = QStringLiteral("Provider=SQLOLEDB.1;Password=") + QuoteConnectionValue(v) +
                             QStringLiteral(";Data Source=srv;");
        const ConnectionParams p = ParseConnectionParams(text);
        EXPECT_EQ(p.password, v) << text.toStdString();
        EXPECT_EQ(p.dataSource, "srv") << text.toStdString();
    }
}

// MaskPasswords replaces each password value with **** in any text, whether connection string or
// message. It keeps the key's spelling, the blanks around the value and everything from the
// separator on; "pwd = 'a;b''c' ;Server=x" keeps " ;Server=x".
TEST(AdoConnectionString, PasswordsAreMaskedWhateverTheirQuoting)
{
    struct Case {
        QString in;
        QString want;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Password=s3cret;User ID=sa", "Provider=SQLOLEDB.1;Password=****;User ID=sa"},
        {"pwd = 'a;b''c' ;Server=x", "pwd = **** ;Server=x"},
        {"UID=u;PWD=\"q;w\"", "UID=u;PWD=****"},
        {"Password=last", "Password=****"},
        {"no secrets here", "no secrets here"},
        // ODBC braces: "}}" is a brace inside the value, a single "}" ends it.
        {"PWD={abc;Secret4};UID=sa", "PWD=****;UID=sa"},
        {"Password={abc;Secret}", "Password=****"},
        {"PWD={a}};b}}c};UID=sa", "PWD=****;UID=sa"},
        {"PWD={never closed;UID=sa", "PWD=****"},
        {"PWD='never closed;UID=sa", "PWD=****"},
        // What follows a closing quote up to the separator may be read as value too.
        {"PWD={ab}cd;UID=sa", "PWD=****;UID=sa"},
        {"Password=\"x\"y;z=1", "Password=****;z=1"},
        {"pAsSwOrD=x\r\nnext line", "pAsSwOrD=****\r\nnext line"},
        {"Login failed: Server=s;Pwd=p1;Pwd=p2", "Login failed: Server=s;Pwd=****;Pwd=****"},
        {"Password=;User=x", "Password=****;User=x"},
        {"Password", "Password"},
        {"password is wrong", "password is wrong"},
        {"Data Source=pwdhost;Password=x", "Data Source=pwdhost;Password=****"},
        {QStringLiteral("PWD={\u043F\u0430\u0440\U0001F511}};}"), "PWD=****"},
    };
    // By the table, the key matches in any case but only as a whole key followed by '='. "Data
    // Source=pwdhost" and "password is wrong" stay as they are. Every occurrence is masked, an
    // empty value still becomes ****, and an unclosed quote or brace masks through to the end of
    // the text.
    for (const Case &c : cases)
        EXPECT_EQ(MaskPasswords(c.in), c.want) << c.in.toStdString();

    // A long text is walked once: a 200,000-character braced value is masked whole.
    const QString huge = QStringLiteral("PWD={") + QString(200000, QLatin1Char('}')) + QStringLiteral("};UID=sa");
    // After the opening brace come 200,001 '}' characters in a row: 100,000 escaped pairs, then
    // the one that closes the value, so ";UID=sa" survives.
    EXPECT_EQ(MaskPasswords(huge), QStringLiteral("PWD=****;UID=sa"));
}

// OdbcConnectionString turns the parsed OLE DB fields into DRIVER=…;SERVER=… for SQL Server, or
// DRIVER=…;DBQ=… for Oracle. By the table, a "host,port" Data Source is split into SERVER and
// PORT, "(local)" becomes localhost, and integrated security becomes Trusted_Connection=Yes.
// Values holding ';' or '}' are braced with every '}' doubled. ClientCharset is added only for SQL
// Server.
TEST(AdoConnectionString, OdbcStringsForSqlServerAndOracle)
{
    struct Case {
        const char *oledb;
        const char *driver;
        const char *expected;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Password=p1;Persist Security Info=True;User ID=u1;Initial Catalog=c1;Data Source=d1;",
         "FreeTDS", "DRIVER={FreeTDS};SERVER=d1;DATABASE=c1;UID=u1;PWD=p1;ClientCharset=UTF-8;"},
        {"Provider=SQLOLEDB.1;Data Source=db.example.com,1444;Initial Catalog=Sales;User ID=sa;Password=\"a;b\"",
         "FreeTDS", "DRIVER={FreeTDS};SERVER=db.example.com;PORT=1444;DATABASE=Sales;UID=sa;PWD={a;b};ClientCharset=UTF-8;"},
        {"Provider=SQLOLEDB;Integrated Security=SSPI;Initial Catalog=Sales;Data Source=(local)", "FreeTDS",
         "DRIVER={FreeTDS};SERVER=localhost;DATABASE=Sales;Trusted_Connection=Yes;ClientCharset=UTF-8;"},
        {"Provider=SQLOLEDB.1;Data Source=HOST\\INST;Initial Catalog='My;DB';User ID=u;Password=\"x};DRIVER={Evil\"",
         "ODBC Driver 17 for SQL Server",
         "DRIVER={ODBC Driver 17 for SQL Server};SERVER=HOST\\INST;DATABASE={My;DB};UID=u;PWD={x}};DRIVER={Evil};"
         "ClientCharset=UTF-8;"},
        {"Provider=MSDAORA.1;Password=tiger;User ID=scott;Data Source=ORCL;Persist Security Info=True", "Oracle",
         "DRIVER={Oracle};DBQ=ORCL;UID=scott;PWD=tiger;"},
        {"Provider=MSDAORA;User ID=scott;Password=p;w}d;Data Source=ORCL", "Oracle in instantclient",
         "DRIVER={Oracle in instantclient};DBQ=ORCL;UID=scott;PWD=p;"},
        {"Provider=MSDAORA;User ID=scott;Password='p;w}d';Data Source=ORCL", "Oracle",
         "DRIVER={Oracle};DBQ=ORCL;UID=scott;PWD={p;w}}d};"},
    };
    for (const auto &c : cases) {
        const ConnectionParams p = ParseConnectionParams(QString::fromUtf8(c.oledb));
        const ProviderKind kind = ProviderKindFor(p);
        const QString odbc = OdbcConnectionString(p, kind, QString::fromUtf8(c.driver));
        EXPECT_EQ(odbc, QString::fromUtf8(c.expected)) << c.oledb;
        // However the values look, the driver reads back exactly the attributes written.
        QString error;
        // Reading the result back as a driver manager would is what proves the escaping. The
        // password that tries to close its brace and start DRIVER={Evil} must come back as one PWD
        // value, and the string must hold exactly one DRIVER key.
        const auto attrs = readOdbc(odbc, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        int drivers = 0;
        for (const auto &a : attrs) {
            if (a.first.compare("DRIVER", Qt::CaseInsensitive) == 0)
                ++drivers;
            if (a.first == "PWD")
                EXPECT_EQ(a.second, p.password) << c.oledb;
        }
        EXPECT_EQ(drivers, 1) << c.oledb;
    }
}

// ProviderKindFor picks an embedded kind when Data Source, trimmed and in any case, names a folder
// directly under the program's Data folder. A nested or relative path, or "..", falls through to
// the ODBC kind for the provider. An unknown or absent provider gives Unknown.
TEST(AdoConnectionString, ProviderKindAndEmbeddedFolder)
{
    // The folders must exist before the cases run, since the embedded choice depends on them.
    // Inner makes "TestSrv/Inner" a real folder that must still not count as embedded.
    QDir().mkpath(ProgramFolder::path() + "/Data/TestSrv");
    QDir().mkpath(ProgramFolder::path() + "/Data/TestSrv/Inner");
    struct Case {
        const char *text;
        ProviderKind kind;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Data Source=testsrv;Initial Catalog=x", ProviderKind::Embedded},
        {"Provider=MSDAORA;Data Source=TESTSRV", ProviderKind::EmbeddedOracle},
        {"Data Source= TestSrv ", ProviderKind::Embedded},
        {"Provider=SQLOLEDB.1;Data Source=TestSrv/Inner", ProviderKind::SqlServerOdbc},
        {"Provider=SQLOLEDB.1;Data Source=../Data/TestSrv", ProviderKind::SqlServerOdbc},
        {"Provider=SQLOLEDB.1;Data Source=..", ProviderKind::SqlServerOdbc},
        {"Provider=sqloledb;Data Source=far", ProviderKind::SqlServerOdbc},
        {"Provider=MSDAORA.1;Data Source=far", ProviderKind::OracleOdbc},
        {"Provider=Other;Data Source=far", ProviderKind::Unknown},
        {"Data Source=far", ProviderKind::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(ProviderKindFor(ParseConnectionParams(QString::fromUtf8(c.text)))), int(c.kind)) << c.text;
    // The folder is found whatever the case of the name given, and the path returned has the
    // spelling on disk.
    EXPECT_EQ(EmbeddedServerFolder("testSRV"), QDir(ProgramFolder::path() + "/Data/TestSrv").absolutePath());
}

// OdbcDriverName reads ODBC_MSSQL and ODBC_ORACLE from the settings file, matching the keys in any
// case and trimming the values. It falls back to FreeTDS and Oracle when the keys are absent.
TEST(AdoConnectionString, DriverNamesComeFromSettings)
{
    // Declared first, so its destructor restores the settings after both writes below, whatever
    // the outcome.
    SettingsGuard guard;
    writeSettings("CURDB: SERVER=SAMPLE\r\nANALYZER: Auto\r\n");
    EXPECT_EQ(OdbcDriverName(ProviderKind::SqlServerOdbc), "FreeTDS");
    EXPECT_EQ(OdbcDriverName(ProviderKind::OracleOdbc), "Oracle");
    writeSettings("odbc_mssql:  ODBC Driver 18 for SQL Server \r\nODBC_ORACLE: Oracle in OraClient19\r\n");
    EXPECT_EQ(OdbcDriverName(ProviderKind::SqlServerOdbc), "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(OdbcDriverName(ProviderKind::OracleOdbc), "Oracle in OraClient19");
}

// Each case fails at a different stage: an unreachable host, an unknown TNS name, an unknown
// provider, no provider, and no Data Source. The error must name what failed but never contain the
// password. The set of Qt SQL connections must not grow.
TEST(AdoConnection, UnknownServerFailsClearlyAndLeavesNothingOpen)
{
    // Compared at the end, so a failed Open must remove any QSqlDatabase connection it registered.
    const QStringList before = QSqlDatabase::connectionNames();
    struct Case {
        const char *text;
        const char *mustContain;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Data Source=nosuchserver.invalid;Initial Catalog=x;User ID=a;Password=Secret",
         "nosuchserver.invalid"},
        {"Provider=MSDAORA;Data Source=nosuchtns;User ID=a;Password=Secret", "nosuchtns"},
        {"Provider=Frobnicate;Data Source=nosuchserver;Password=Secret", "Frobnicate"},
        {"Data Source=nosuchserver;Password=Secret", "nosuchserver"},
        {"Provider=SQLOLEDB.1;Password=Secret", "Data Source"},
    };
    for (const auto &c : cases) {
        Connection conn;
        // With a 3-second connection timeout, each failing Open must return in under 30 seconds.
        conn.setConnectionTimeout(3);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(conn.Open(QString::fromUtf8(c.text))) << c.text;
        EXPECT_LT(t.elapsed(), 30000) << c.text;
        EXPECT_EQ(conn.State(), adStateClosed) << c.text;
        EXPECT_TRUE(conn.Errors().contains(QString::fromUtf8(c.mustContain))) << conn.Errors().toStdString();
        EXPECT_FALSE(conn.Errors().contains("Secret")) << conn.Errors().toStdString();
        // Nothing is left to run on.
        Recordset rs = conn.Execute("select 1");
        EXPECT_EQ(rs.State(), adStateClosed);
        EXPECT_EQ(conn.Errors(), "Operation is not allowed when the object is closed.");
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

// The fake factory answers only the two listed commands and reports an unknown stored procedure
// for any other. Its log records opens, closes, command timeouts and the parameters it was given.
TEST(AdoConnection, OpenExecuteCloseThroughProvider)
{
    ExecResult one;
    one.sets.append(ResultSet{{adotest::col("n", adInteger, 4, 10)}, {{QVariant(1)}}});
    ExecResult update;
    update.rowsAffected = 3;
    update.messages = {"done"};
    adotest::FakeFactory fake({{"select 1", one}, {"update t set a=1", update}});

    Connection conn;
    conn.setCommandTimeout(160);
    // Empty user and password arguments leave the credentials in the string in force, which the
    // fake's log confirms with p1.
    ASSERT_TRUE(conn.Open("Provider=SQLOLEDB.1;Data Source=far;Initial Catalog=Sales;User ID=u;Password=p1", "", "", -1))
        << conn.Errors().toStdString();
    EXPECT_EQ(conn.State(), adStateOpen);
    EXPECT_EQ(fake.log->opened.password, "p1");
    EXPECT_EQ(conn.Provider(), "SQLOLEDB.1");
    // The password is not kept in the string of an open connection unless asked for.
    EXPECT_FALSE(conn.ConnectionString().contains("p1")) << conn.ConnectionString().toStdString();
    EXPECT_TRUE(conn.ConnectionString().contains("Initial Catalog=Sales"));

    // A second Open of an open connection is refused and changes nothing.
    EXPECT_FALSE(conn.Open("Data Source=other"));
    EXPECT_EQ(conn.Errors(), "Operation is not allowed when the object is open.");
    EXPECT_EQ(fake.log->opens, 1);

    qint64 n = 0;
    Recordset rs = conn.Execute("select 1", &n);
    EXPECT_TRUE(conn.Errors().isEmpty());
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
    EXPECT_EQ(rs.Source(), "select 1");
    // The command timeout set before Open reaches the provider with each Execute.
    EXPECT_EQ(fake.log->timeouts.last(), 160);

    // A command without rows gives a closed record set, while its affected-row count and messages
    // come back through n and InfoMessages.
    Recordset none = conn.Execute("update t set a=1", &n);
    EXPECT_EQ(none.State(), adStateClosed);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(conn.InfoMessages(), QStringList{"done"});

    // A failed Execute sets n to -1 and leaves the provider's text as the only error.
    Recordset bad = conn.Execute("exec nothing", &n);
    EXPECT_EQ(bad.State(), adStateClosed);
    EXPECT_EQ(conn.Errors(), "Could not find stored procedure 'exec nothing'.");
    EXPECT_EQ(n, -1);
    // Errors are those of the last call only.
    conn.Execute("select 1");
    EXPECT_TRUE(conn.Errors().isEmpty());

    // A record set outlives a closed connection: its rows are on the client.
    conn.Close();
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_EQ(fake.log->closes, 1);
    EXPECT_EQ(rs.Fields("N").Value().toInt(), 1);
    // And the connection can be opened again.
    EXPECT_TRUE(conn.Open());
    EXPECT_EQ(fake.log->opens, 2);
}

// With Persist Security Info=True the password stays in ConnectionString after Open, unlike the
// default shown in the test above.
TEST(AdoConnection, PasswordKeptWhenPersistSecurityInfoAndUserArguments)
{
    adotest::FakeFactory fake;
    Connection conn;
    conn.setConnectionString("Provider=SQLOLEDB.1;Password=p1;Persist Security Info=True;User ID=u1;Data Source=d1;");
    ASSERT_TRUE(conn.Open());
    EXPECT_TRUE(conn.ConnectionString().contains("Password=p1"));
    conn.Close();
    // User and password given to Open take the place of those in the string.
    ASSERT_TRUE(conn.Open(QString(), "other", "pw2"));
    EXPECT_EQ(fake.log->opened.userId, "other");
    EXPECT_EQ(fake.log->opened.password, "pw2");
}

// setDefaultDatabase asks the provider to switch and changes DefaultDatabase only when the switch
// succeeds. The log records both attempts in order, the failed one included.
TEST(AdoConnection, DefaultDatabasePropertiesAndProviderRefusal)
{
    adotest::FakeFactory fake;
    Connection conn;
    ASSERT_TRUE(conn.Open("Provider=SQLOLEDB.1;Data Source=Main\\Inst;Initial Catalog=Sales;Integrated Security=SSPI"));
    EXPECT_EQ(conn.DefaultDatabase(), "Sales");
    EXPECT_TRUE(conn.setDefaultDatabase("master"));
    EXPECT_EQ(conn.DefaultDatabase(), "master");
    EXPECT_FALSE(conn.setDefaultDatabase("missing"));
    EXPECT_EQ(conn.Errors(), "Database 'missing' does not exist.");
    EXPECT_EQ(conn.DefaultDatabase(), "master");
    EXPECT_EQ(fake.log->databases, (QStringList{"master", "missing"}));

    // The connection has at least 16 properties. Index 15 carries the Data Source as given,
    // "current catalog" is found in any case and follows the switch, and an unknown name yields an
    // item with an empty name. No property is named Password in any case.
    const ado::Properties props = conn.Properties();
    ASSERT_GE(props.Count(), 16);
    EXPECT_EQ(props.Item(15).Value().toString(), "Main\\Inst");
    EXPECT_EQ(props.Item("current catalog").Value().toString(), "master");
    EXPECT_EQ(props.Item("Nope").Name(), "");
    for (int i = 0; i < props.Count(); ++i)
        EXPECT_NE(props.Item(i).Name().compare("Password", Qt::CaseInsensitive), 0);

    // A database set before opening is the one the connection opens on.
    Connection later;
    later.setDefaultDatabase("Archive");
    ASSERT_TRUE(later.Open("Provider=SQLOLEDB.1;Data Source=x;Initial Catalog=Sales"));
    EXPECT_EQ(fake.log->opened.initialCatalog, "Archive");

    // A provider that refuses the connection: closed, its text kept.
    adotest::FakeFactory refusing({}, "Login failed for user 'u'.");
    Connection c2;
    EXPECT_FALSE(c2.Open("Provider=SQLOLEDB.1;Data Source=x;User ID=u;Password=p"));
    EXPECT_EQ(c2.State(), adStateClosed);
    // Errors must carry the provider's refusal text exactly, with nothing added.
    EXPECT_EQ(c2.Errors(), "Login failed for user 'u'.");
}

// Copies of a Connection share one state. Opening or closing through one copy is seen through
// every other, copies compare equal, and a default-constructed connection is a separate one.
TEST(AdoConnection, CopiesAreTheSameConnection)
{
    adotest::FakeFactory fake;
    Connection a;
    Connection b = a;
    ASSERT_TRUE(a.Open("Data Source=x;Provider=SQLOLEDB"));
    EXPECT_EQ(b.State(), adStateOpen);
    EXPECT_TRUE(a == b);
    b.Close();
    EXPECT_EQ(a.State(), adStateClosed);
    EXPECT_TRUE(Connection() != a);
    // Lent through a late-bound call, it is still the same connection.
    const QVariant lent = QVariant::fromValue(a);
    ASSERT_TRUE(lent.canConvert<Connection>());
    Connection c = lent.value<Connection>();
    EXPECT_TRUE(c == a);
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(a.State(), adStateOpen);
}
