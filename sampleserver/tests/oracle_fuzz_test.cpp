// Mutated scripts on a copy of the Oracle sample server: the owners' own scripts and statements of the Oracle
// semantics, cut, doubled, shuffled and sprinkled with tokens. None may crash the server, hang it, leave a database
// file damaged or a file of its own beside the databases.
#include "platform/ProgramFolder.h"
#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/oracle/OracleText.h"
#include "tests/support/SampleServer.h"
#include "sampleserver/tests/script_mutator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

// Hand-written statements added to the corpus beside the owners' scripts. Each leans on an
// Oracle-only feature: outer joins with (+), ROWNUM paging, MINUS, date format models, NUMBER
// precision, or values past the range of a 64-bit integer or a double. DDL and DML here touch only
// FUZZ_T and FUZZ_W, so none of them reaches a sample table.
const char *const kStatements[] = {
    "SELECT TO_CHAR(SYSDATE + 1/24, 'fmDay, DD Month YYYY HH12:MI AM') FROM DUAL",
    "SELECT 7/2, MOD(-7, 3), ROUND(1234.5678, -2), TRUNC(DATE '2024-05-17', 'Q') FROM DUAL",
    "SELECT D.DEPARTMENT_NAME, E.LAST_NAME FROM HR.DEPARTMENTS D, HR.EMPLOYEES E WHERE D.DEPARTMENT_ID = "
    "E.DEPARTMENT_ID(+) ORDER BY 1",
    "SELECT * FROM (SELECT ROWNUM RN, X.* FROM (SELECT * FROM ALL_TABLES ORDER BY TABLE_NAME) X) WHERE RN < 5",
    "SELECT GREATEST(1, 2), LEAST('a', 'b'), INSTR('abcabc', 'b', -1, 2), LPAD('x', 5, '*'), TRANSLATE('abc', 'b', "
    "'') FROM DUAL",
    "SELECT EXTRACT(YEAR FROM SYSDATE), LAST_DAY(SYSDATE), NEXT_DAY(SYSDATE, 'FRIDAY') FROM DUAL MINUS SELECT 1, "
    "SYSDATE, SYSDATE FROM DUAL",
    "CREATE TABLE FUZZ_T (K NUMBER(5,2), V VARCHAR2(4), C CHAR(3), D DATE DEFAULT SYSDATE)",
    "INSERT INTO FUZZ_T (K, V, C) VALUES (123.456, 'abc', 'x')",
    "UPDATE FUZZ_T SET K = K * 10, V = V || 'y' WHERE ROWNUM = 1",
    "DELETE FUZZ_T WHERE K > 100",
    "ALTER TABLE FUZZ_T ADD (E NUMBER(3), F CHAR(2))",
    "SELECT K, COUNT(*) FROM FUZZ_T GROUP BY K ORDER BY K DESC NULLS LAST",
    "SELECT TO_DATE('2024-02-30', 'YYYY-MM-DD') FROM DUAL",
    "SELECT NVL(NULL, 1) + DECODE(1, 1, 2) || 'x' FROM DUAL FOR UPDATE",
    "CREATE TABLE FUZZ_W (N NUMBER, M NUMBER(38) DEFAULT 12345678901234567890123)",
    "INSERT INTO FUZZ_W (N) VALUES ('-98765432109876543210.5')",
    "SELECT N FROM FUZZ_W WHERE N BETWEEN -1E30 AND 12345678901234567890.5 OR N IN ('123456789012345678901', 5) "
    "ORDER BY 1 DESC",
    "SELECT MAX(N) OVER (ORDER BY N ROWS 1 PRECEDING), -N AS X FROM FUZZ_W UNION SELECT 1, 2 FROM DUAL ORDER BY X",
};

// Token pool that the mutator splices into statements. It holds unbalanced quotes and comment
// openers, statement separators and line breaks, non-ASCII text, very long numbers and Oracle
// keywords. With these the mutated text hits the lexer's, the rewriter's and the number parser's
// edge cases.
const char *const kTokens[] = {
    "(", ")", "(+)", ",", "'", "\"", "||", "--", "/*", "*/", "SELECT", "FROM", "WHERE", "NULL", "ROWNUM", "1/0",
    "CASE", "WHEN", "THEN", "END", "*", "/", "-", "+", "=", "DATE", "'2024-01-01'", "TO_CHAR(", "TO_DATE(", "MINUS",
    "ORDER BY", "GROUP BY", "NULLS", "DESC", "EXTRACT(", "FOR UPDATE", "DEFAULT", "VALUES", "AND", "OR", "q'[x]'",
    "'Жук 😀'", "9999999999999999999999999", ".5", ";", "\n/\n", "BEGIN", "DECLARE", "\r\n", "HR.", "SALES.",
    "BETWEEN", "<", ">=", "IN (", "OVER (", "UNION", "'12345678901234567890.5'", "-0.12345678901234567890123",
};

// Statements that would take the sample tables away rather than test the engine.
const QRegularExpression kDestructive(
    QStringLiteral(R"(\b(DROP|TRUNCATE|RENAME|ALTER\s+SEQUENCE)\b|\b(ALTER\s+TABLE|DELETE(?:\s+FROM)?+|UPDATE)\s+(?!FUZZ_T\b))"),
    QRegularExpression::CaseInsensitiveOption);

// Binds the token pool, so each call takes one statement and the shared generator and returns one
// mutated text.
QString mutate(const QString &s, std::mt19937 &rng) { return MutateScript(s, rng, kTokens); }

// Lists every table visible to the connection as OWNER.TABLE_NAME, sorted. The first field of each
// row of the first result set is the only one read. A statement that returns no result set yields
// an empty list. The fuzz test reads this list again at the end, to prove each table still answers
// a COUNT(*).
QStringList tablesOf(ado::Provider &p)
{
    const ado::ExecResult r = p.execute(QStringLiteral("SELECT OWNER || '.' || TABLE_NAME FROM ALL_TABLES ORDER BY 1"), 30);
    QStringList out;
    if (!r.sets.isEmpty())
        for (const auto &row : r.sets[0].rows)
            out << row[0].toString();
    return out;
}

} // namespace

TEST(OracleFuzz, MutatedScriptsLeaveTheSampleOwnersWhole)
{
    // An empty name means the build has no Oracle sample server, so the test is skipped rather
    // than failed.
    const QString name = testsupport::freshOracleSampleServer();
    if (name.isEmpty())
        GTEST_SKIP() << "the build has no Oracle sample server";
    const QString folder = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    // Hidden and system files are included so a leftover journal or a file made by an ATTACH is
    // seen. The list is sorted by name so it can be compared whole against the listing taken after
    // the run.
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);

    // The corpus takes each statement of both owners' scripts that is under 4000 characters and
    // does not match the destructive pattern.
    QStringList corpus;
    for (const QString owner : {QStringLiteral("SALES"), QStringLiteral("HR")})
        for (const QString &s : oracle::SplitStatements(testsupport::oracleSampleScript(owner)))
            if (s.size() < 4000 && !kDestructive.match(s).hasMatch())
                corpus << s;
    for (const char *s : kStatements)
        corpus << QString::fromUtf8(s);
    // More than 30 entries means the owners' scripts were found and split, not just the fixed
    // statements added.
    ASSERT_GT(corpus.size(), 30);

    std::unique_ptr<ado::Provider> db = makeOracleProvider(folder);
    ado::ConnectionParams params;
    params.userId = QStringLiteral("SALES");
    // open returns error text, which is empty on success.
    ASSERT_EQ(db->open(params), QString());
    // Taken before any mutation runs, so the final check covers exactly the tables that existed at
    // the start.
    const QStringList tables = tablesOf(*db);
    ASSERT_GT(tables.size(), 3);

    // A fixed seed gives the same generator sequence on each run, so a failing statement can be
    // found again.
    std::mt19937 rng(20261214);
    int ran = 0, failed = 0;
    QElapsedTimer slowest;
    qint64 longest = 0;
    for (int i = 0; i < 3000; ++i) {
        // The remainder of a raw draw picks a corpus entry. The same generator then drives the
        // mutation.
        const QString sql = mutate(corpus[int(rng() % unsigned(corpus.size()))], rng);
        // Checked again after mutation: cutting or moving text can leave a kept UPDATE or DELETE
        // no longer followed by FUZZ_T. Skipped statements do not count toward ran.
        if (kDestructive.match(sql).hasMatch())
            continue;
        // The timer restarts per statement, so longest holds the slowest single statement in
        // milliseconds.
        slowest.start();
        const ado::ExecResult r = db->execute(sql, 1);
        longest = qMax(longest, slowest.elapsed());
        ++ran;
        // Any statement that reports error text counts as a failure. Crashes or hangs, not errors,
        // are what the test rejects.
        if (!r.error.isEmpty())
            ++failed;
    }
    // At most 1000 of the 3000 draws may be filtered out as destructive.
    EXPECT_GT(ran, 2000);
    EXPECT_GT(failed, 0);    // the mutations did reach the error paths
    EXPECT_LT(failed, ran);  // and some still ran through
    EXPECT_LT(longest, 20000) << "a statement ran " << longest << " ms";

    // The connection still answers, and every sample table reads.
    EXPECT_EQ(db->execute(QStringLiteral("SELECT 1 FROM DUAL"), 5).error, QString());
    // Each table listed before the run must still answer a COUNT(*) without error.
    for (const QString &t : tables) {
        const ado::ExecResult r = db->execute(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t), 30);
        EXPECT_EQ(r.error, QString()) << t.toStdString();
    }
    // The connection is closed first, so the directory listing is compared with nothing held open
    // by this provider.
    db->close();
    // Nothing new beside the databases: no journal left, no file of a mistyped ATTACH.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), filesBefore);
    // Each original file is opened read-only with SQLite itself. Its integrity check must return
    // the single row "ok", which shows the fuzzed statements left every page consistent.
    for (const QString &f : filesBefore) {
        sqlite3 *file = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(folder + QLatin1Char('/') + f).constData(), &file, SQLITE_OPEN_READONLY,
                                  nullptr), SQLITE_OK);
        sqlite3_stmt *check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") << f.toStdString();
        sqlite3_finalize(check);
        sqlite3_close(file);
    }
}

// Long statements of one shape each: every rewrite walks them in time proportional to their length.
TEST(OracleFuzz, LongStatementsAnswerInTime)
{
    // Same setup as the fuzz test. With no Oracle sample server in the build, the test is skipped.
    const QString name = testsupport::freshOracleSampleServer();
    if (name.isEmpty())
        GTEST_SKIP() << "the build has no Oracle sample server";
    std::unique_ptr<ado::Provider> db = makeOracleProvider(ProgramFolder::path() + QStringLiteral("/Data/") + name);
    ado::ConnectionParams params;
    params.userId = QStringLiteral("SALES");
    ASSERT_EQ(db->open(params), QString());
    // Each statement repeats one fragment thousands of times: long operator chains, 30000 levels
    // of parentheses, thousands of MINUS, ORDER BY, IN or OVER terms, and very long format strings
    // or identifiers. A rewrite that rescans its input for each fragment, or recurses once per
    // level, shows up here as a hang or a stack overflow.
    const QStringList statements = {
        QStringLiteral("SELECT ") + QStringLiteral("1 + ").repeated(25000) + QStringLiteral("1 FROM DUAL"),
        QStringLiteral("SELECT ") + QStringLiteral("2 * ").repeated(25000) + QStringLiteral("1 FROM DUAL"),
        QStringLiteral("SELECT 1 FROM DUAL ") + QStringLiteral("ORDER BY 1 ").repeated(10000),
        QStringLiteral("SELECT 1 FROM DUAL WHERE ") + QStringLiteral("1 = 1(+) AND ").repeated(10000) + QStringLiteral("1 = 1"),
        QStringLiteral("SELECT ") + QStringLiteral("(").repeated(30000) + QStringLiteral("1") + QStringLiteral(")").repeated(30000) +
            QStringLiteral(" FROM DUAL"),
        QStringLiteral("SELECT 1 FROM DUAL MINUS ").repeated(10000) + QStringLiteral("SELECT 1 FROM DUAL"),
        QStringLiteral("SELECT TO_CHAR(SYSDATE, '") + QStringLiteral("YYYY").repeated(25000) + QStringLiteral("') FROM DUAL"),
        QStringLiteral("SELECT EXTRACT(YEAR FROM DATE '2024-01-01') ").repeated(3000),
        QStringLiteral("DELETE ") + QStringLiteral("x").repeated(100000),
        QStringLiteral("SELECT ROWNUM FROM ") + QStringLiteral("DUAL, ").repeated(10000) + QStringLiteral("DUAL WHERE ROWNUM <= 1"),
        QStringLiteral("SELECT ROWNUM FROM DUAL WHERE ") + QStringLiteral("ROWNUM <= 5 AND ").repeated(10000) + QStringLiteral("1 = 1"),
        QStringLiteral("SELECT 1 A FROM DUAL WHERE ") + QStringLiteral("A = 1 AND ").repeated(10000) + QStringLiteral("A = 1"),
        QStringLiteral("SELECT 1 A FROM DUAL WHERE A IN (").repeated(2000) + QStringLiteral("1") + QStringLiteral(")").repeated(2000),
        QStringLiteral("SELECT ROWNUM R FROM DUAL X, DUAL Y WHERE ROWNUM IN (").repeated(2000) + QStringLiteral("1") +
            QStringLiteral(")").repeated(2000),
        QStringLiteral("SELECT 1 FROM DUAL WHERE ") + QStringLiteral("1 < 2 AND 3 BETWEEN 1 AND 4 AND ").repeated(10000) +
            QStringLiteral("1 = 1"),
        QStringLiteral("SELECT 1 FROM DUAL WHERE ") + QStringLiteral("(").repeated(30000) + QStringLiteral("1 < 2") +
            QStringLiteral(")").repeated(30000),
        QStringLiteral("SELECT 1 FROM DUAL WHERE ") + QStringLiteral("1 + ").repeated(20000) +
            QStringLiteral("1 IN ('12345678901234567890.5', ") + QStringLiteral("1, ").repeated(20000) + QStringLiteral("2)"),
        QStringLiteral("SELECT -12345678901234567890.5 A FROM DUAL UNION SELECT 1 FROM DUAL ORDER BY ") +
            QStringLiteral("A, ").repeated(10000) + QStringLiteral("1"),
        QStringLiteral("SELECT ") + QStringLiteral("MAX(1) OVER (ORDER BY -1), ").repeated(5000) + QStringLiteral("1 FROM DUAL"),
    };
    // Only the time is checked. Many of these statements are expected to be refused, and their
    // results and errors are ignored.
    for (const QString &sql : statements) {
        QElapsedTimer timer;
        timer.start();
        db->execute(sql, 30);
        // A guard against hangs, not a speed figure: each takes milliseconds here, and sanitizer builds or a loaded
        // machine many times that.
        EXPECT_LT(timer.elapsed(), 60000) << sql.left(60).toStdString();
    }
    // The connection must still answer after the last long statement.
    EXPECT_EQ(db->execute(QStringLiteral("SELECT 1 FROM DUAL"), 5).error, QString());
}
