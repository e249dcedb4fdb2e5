// sqlrun: command line, connection string, output text and the run of a script's batches.
#include "ado_fake_provider.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/SqlRun.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

using namespace ado;
using adotest::col;

TEST(SqlRunArgs, CommandLines)
{
    // For a failing case only the error text is checked; the expected field values are just
    // placeholders then.
    struct Case {
        QStringList args;
        bool ok;
        const char *server, *database, *input, *output, *user;
        bool havePassword;
    } cases[] = {
        {{"-S", "SAMPLE", "-d", "Sales", "-i", "/tmp/a.sql"}, true, "SAMPLE", "Sales", "/tmp/a.sql", "", "", false},
        {{"-SSAMPLE", "-dSales", "-i/tmp/a.sql", "-o/tmp/out.txt"}, true, "SAMPLE", "Sales", "/tmp/a.sql", "/tmp/out.txt", "", false},
        {{"-S", "srv", "-i", "a.sql", "-U", "sa", "-P", ""}, true, "srv", "", "a.sql", "", "sa", true},
        {{"-S", "srv", "-i", "a.sql", "-U", "sa"}, true, "srv", "", "a.sql", "", "sa", false},
        {{"-d", "Sales", "-i", "a.sql"}, false, "", "", "", "", "", false},
        {{"-S", "srv"}, false, "", "", "", "", "", false},
        {{"-S", "srv", "-i"}, false, "", "", "", "", "", false},
        {{"-S", "srv", "-i", "a.sql", "-X", "1"}, false, "", "", "", "", "", false},
        {{"-S", "srv", "-i", "a.sql", "extra"}, false, "", "", "", "", "", false},
    };
    for (const auto &c : cases) {
        SqlRunOptions o;
        QString error;
        const bool ok = ParseSqlRunArgs(c.args, &o, &error);
        EXPECT_EQ(ok, c.ok) << c.args.join(' ').toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(o.server, c.server);
        EXPECT_EQ(o.database, c.database);
        EXPECT_EQ(o.input, c.input);
        EXPECT_EQ(o.output, c.output);
        EXPECT_EQ(o.user, c.user);
        EXPECT_EQ(o.havePassword, c.havePassword);
    }
}

TEST(SqlRunArgs, NamesCannotAddKeywords)
{
    SqlRunOptions o;
    o.server = "srv;Provider=MSDAORA";
    o.database = "x\";Data Source=evil";
    o.user = "sa";
    o.password = "p;w\"d";
    // Semicolons and quotes inside names and the password must come back as single values after
    // parsing. The provider stays SQLOLEDB.1 and no Data Source can be injected.
    const ConnectionParams p = ParseConnectionParams(SqlRunConnectionString(o));
    EXPECT_EQ(p.provider, "SQLOLEDB.1");
    EXPECT_EQ(p.dataSource, o.server);
    EXPECT_EQ(p.initialCatalog, o.database);
    EXPECT_EQ(p.password, o.password);
    EXPECT_FALSE(p.integratedSecurity);
    o.user.clear();
    // An empty user switches the connection string to integrated security.
    EXPECT_TRUE(ParseConnectionParams(SqlRunConnectionString(o)).integratedSecurity);
}

TEST(SqlRunOutput, ResultSetsCountsMessagesAndErrors)
{
    ExecResult r;
    r.sets.append(ResultSet{{col("ID", adInteger, 4, 10), col("Name", adVarChar, 50)},
                            {{1, "Smith"}, {12, QVariant()}, {3, ""}}});
    r.sets.append(ResultSet{{col("Total", adNumeric, 19, 10, 2)}, {}});
    r.messages = {"Done."};
    r.error = "Invalid object name 'nope'.";
    // Column width is the widest of header and values: ID is 2 wide ("12"), Name is 5 wide
    // ("Smith"). Numbers are right-aligned, a null prints NULL and trailing spaces are dropped ("
    // 3"). Each set ends with its row count and a blank line, then messages follow, then the error
    // with the batch's line number. Lines end in CRLF.
    EXPECT_EQ(FormatBatchResult(r, 7), "ID Name\r\n"
                                       "-- -----\r\n"
                                       " 1 Smith\r\n"
                                       "12 NULL\r\n"
                                       " 3\r\n"
                                       "\r\n"
                                       "(3 rows affected)\r\n"
                                       "\r\n"
                                       "Total\r\n"
                                       "-----\r\n"
                                       "\r\n"
                                       "(0 rows affected)\r\n"
                                       "\r\n"
                                       "Done.\r\n"
                                       "Error in the batch at Line 7: Invalid object name 'nope'.\r\n");
    ExecResult u;
    u.rowsAffected = 4;
    // With no result sets, only the affected-row count is printed.
    EXPECT_EQ(FormatBatchResult(u, 1), "(4 rows affected)\r\n\r\n");
    // An empty result prints nothing at all.
    EXPECT_EQ(FormatBatchResult(ExecResult(), 1), "");
}

TEST(SqlRunScript, RunsEveryBatchAndReportsTheFailedOne)
{
    ExecResult one;
    one.sets.append(ResultSet{{col("a", adInteger, 4, 10)}, {{1}}});
    ExecResult two;
    two.sets.append(ResultSet{{col("b", adVarChar, 10)}, {{"x"}, {"y"}}});
    ExecResult upd;
    upd.rowsAffected = 3;
    // The fake returns the mapped result for each known command text; "broken" has no entry and
    // fails.
    adotest::FakeFactory fake({{"select 1", one}, {"update t", upd}, {"select 2", two}});

    const QString script = testsupport::writeFile(testsupport::freshFolder() + "/s.sql",
                                                  "select 1\r\nGO\r\nupdate t\r\ngo\r\nbroken\r\nGO\r\nselect 2\r\n");
    SqlRunOptions o;
    o.server = "far";
    o.database = "Sales";
    o.input = script;
    QString out;
    // A failed batch does not stop the run: all 4 batches are sent, the return value is 1, and the
    // outputs appear in script order. One row prints as "(1 row affected)".
    EXPECT_EQ(RunSqlScript(o, &out), 1);
    EXPECT_EQ(fake.log->opened.initialCatalog, "Sales");
    EXPECT_EQ(fake.log->commands.size(), 4);
    const qsizetype a = out.indexOf("(1 row affected)");
    const qsizetype u = out.indexOf("(3 rows affected)");
    const qsizetype e = out.indexOf("Error in the batch at Line 5: Could not find stored procedure");
    const qsizetype b = out.indexOf("(2 rows affected)");
    EXPECT_TRUE(a >= 0 && u > a && e > u && b > e) << out.toStdString();
    // The connection is closed exactly once after the whole script.
    EXPECT_EQ(fake.log->closes, 1);

    // Without the failing batch the run succeeds.
    testsupport::writeFile(script, "select 1\nGO\nselect 2\n");
    out.clear();
    // LF-only line endings split the same way, and a run with no failure returns 0.
    EXPECT_EQ(RunSqlScript(o, &out), 0);
    EXPECT_FALSE(out.contains("Error"));
}

TEST(SqlRunScript, MissingScriptAndRefusedConnection)
{
    adotest::FakeFactory refusing({}, "Login failed for user 'sa'.");
    SqlRunOptions o;
    o.server = "far";
    o.input = testsupport::freshFolder() + "/none.sql";
    QString out;
    // A missing script returns 2 before any connection is opened.
    EXPECT_EQ(RunSqlScript(o, &out), 2);
    EXPECT_TRUE(out.startsWith("Error: the script file")) << out.toStdString();
    EXPECT_EQ(refusing.log->opens, 0);

    o.input = testsupport::writeFile(testsupport::freshFolder() + "/s.sql", "select 1");
    out.clear();
    EXPECT_EQ(RunSqlScript(o, &out), 2);
    // A refused login also returns 2, printed as "Error: " plus the provider's message and CRLF.
    EXPECT_EQ(out, "Error: Login failed for user 'sa'.\r\n");
}

TEST(SqlRunOracle, ScriptReadAsTheOracleToolReadsIt)
{
    // The save's script: a unit ended by "/", the tool's commands around it.
    const QString script = "Spool /tmp/x.err\r\n-- head\r\nCREATE OR REPLACE\r\nPROCEDURE p AS\r\nBEGIN\r\n  NULL;\r\n"
                           "  EXIT WHEN 1 = 1;\r\nEND;\r\n/\r\nShow Errors\r\nSpool off\r\nexit\r\nselect 1 from dual;\r\n";
    const QList<OracleScriptPiece> pieces = SplitOracleScript(script);
    // Spool lines and the comment before CREATE make no piece. The unit from CREATE to END; is one
    // Sql piece closed by "/". Show Errors becomes a ShowErrors piece. exit becomes an Exit piece,
    // and nothing after it is split, so there are 3 pieces.
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces.at(0).kind, OracleScriptPiece::Sql);
    EXPECT_TRUE(pieces.at(0).text.contains("EXIT WHEN 1 = 1;")); // inside the unit EXIT is PL/SQL
    EXPECT_TRUE(pieces.at(0).text.trimmed().endsWith("END;"));
    // The line number is counted from 1 and is the unit's first SQL line.
    EXPECT_EQ(pieces.at(0).line, 3); // the line of CREATE
    EXPECT_EQ(pieces.at(1).kind, OracleScriptPiece::ShowErrors);
    EXPECT_EQ(pieces.at(2).kind, OracleScriptPiece::Exit); // nothing after exit runs

    // SQL statements end at ";" at the end of a line; a "/" after one runs nothing more.
    const QList<OracleScriptPiece> sql = SplitOracleScript("create view v as\nselect 'a;' x\nfrom dual;\n/\n"
                                                           "update t set a = 1\n/\nshow errors\n");
    ASSERT_EQ(sql.size(), 3);
    // The ";" inside the quoted 'a;' does not end the statement, and the ";" at the end of the
    // line does. The following "/" adds no second copy.
    EXPECT_EQ(sql.at(0).text, "create view v as\nselect 'a;' x\nfrom dual;\n");
    // A "/" also ends a statement that has no ";", and the piece's text stops before it.
    EXPECT_EQ(sql.at(1).text, "update t set a = 1\n");
    EXPECT_EQ(sql.at(2).kind, OracleScriptPiece::ShowErrors);

    // An empty error text prints "No errors." with CRLF; any other text is included in the output.
    EXPECT_EQ(OracleShowErrors(""), "No errors.\r\n");
    EXPECT_TRUE(OracleShowErrors("ORA-00942: table or view does not exist").contains("ORA-00942"));
    EXPECT_FALSE(OracleShowErrors("ORA-00942: table or view does not exist").contains("No errors"));

    // A long unit without its "/" is one piece, read in one pass.
    QString longUnit = "CREATE PROCEDURE q AS BEGIN\n";
    for (int i = 0; i < 50000; ++i)
        longUnit += "  x := x + 1;\n";
    // A unit that reaches the end of the text without "/" is still returned as one Sql piece.
    const QList<OracleScriptPiece> one = SplitOracleScript(longUnit + "END;");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.at(0).kind, OracleScriptPiece::Sql);
}
