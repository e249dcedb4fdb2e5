// Oracle's documented semantics on the embedded server: NUMBER arithmetic and storage, dates, texts, NULL order,
// grouping errors, the functions and statements scripts use, name resolution and column headings.
#include "sampleserver/tests/oracle_fixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the semantics tests. Before each test it drops the tables and sequences the tests
// create, so a leftover from an earlier test or run cannot make a CREATE fail. The results of
// these drops are not checked, because the objects usually do not exist.
class OracleSemantics : public OracleServer {
protected:
    void SetUp() override
    {
        OracleServer::SetUp();
        for (const char *t : {"N", "T", "D", "E", "G", "K"})
            conn.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
        // HR.HRONLY belongs to another owner, so it needs its own qualified drop.
        conn.Execute(QStringLiteral("DROP TABLE HR.HRONLY"));
        for (const char *q : {"S1", "S2", "S3", "S4"})
            conn.Execute(QStringLiteral("DROP SEQUENCE %1").arg(QLatin1String(q)));
    }
};

// In the expected text, rows are separated by ';', fields by '|', and a null field reads NULL.
// Worked values: division is exact, so 7/2 gives 3.5. MOD takes the dividend's sign, so MOD(-7, 3)
// is -1, and MOD(7, 0) returns 7. ROUND takes halves away from zero, so ROUND(-2.5) is -3. TO_CHAR
// drops the leading zero, giving ".3". A '999' model keeps one place for the sign, so 12345
// overflows to four '#'.
TEST_F(OracleSemantics, ArithmeticIsExactWithTrueDivisionAndOraclesErrors)
{
    expectRows({
        {"SELECT 7/2 FROM DUAL", "3.5"},
        {"SELECT 0.1 + 0.2 FROM DUAL", "0.3"},
        {"SELECT 10 - 2 - 3, 2 + 3 * 4, (2 + 3) * 4, -2 * 3, 7 - -2 FROM DUAL", "5|14|20|-6|9"},
        {"SELECT 1.1 * 1.1 FROM DUAL", "1.21"},
        {"SELECT '5' + 1 FROM DUAL", "6"},
        {"SELECT 12 / 4 FROM DUAL", "3"},
        {"SELECT 3 + NULL FROM DUAL", "NULL"},
        {"SELECT TO_CHAR(0.1 + 0.2), TO_CHAR(1/4), TO_CHAR(-0.5), TO_CHAR(10/4), TO_CHAR(100), TO_CHAR(2.50) FROM DUAL",
         ".3|.25|-.5|2.5|100|2.5"},
        {"SELECT 'x' || 0.5 || 'y' FROM DUAL", "x.5y"},
        {"SELECT MOD(-7, 3), MOD(7, 0), MOD(7.5, 2) FROM DUAL", "-1|7|1.5"},
        {"SELECT ROUND(2.5), ROUND(-2.5), ROUND(1234.5678, 2), ROUND(1234.5678, -2) FROM DUAL", "3|-3|1234.57|1200"},
        {"SELECT TRUNC(-2.7), TRUNC(1234.5678, 1), TRUNC(1299, -2) FROM DUAL", "-2|1234.5|1200"},
        {"SELECT TO_NUMBER('1.50') * 2 FROM DUAL", "3"},
        {"SELECT TO_CHAR(1234.5, '9,999.99'), TO_CHAR(0.5, '9.99'), TO_CHAR(-5, '999'), TO_CHAR(5, 'FM000'), "
         "TO_CHAR(1.5, 'FM999.99'), TO_CHAR(12345, '999') FROM DUAL",
         " 1,234.50|  .50|  -5|005|1.5|####"},
    });
    // Each refused statement is paired with the error text expected. Some expectations give only
    // the ORA code.
    expectRefused({
        {"SELECT 1/0 FROM DUAL", "ORA-01476: divisor is equal to zero"},
        {"SELECT MOD(1, 'x') FROM DUAL", "ORA-01722"},
        {"SELECT 'abc' + 1 FROM DUAL", "ORA-01722: invalid number"},
        {"SELECT 2 * 'x' FROM DUAL", "ORA-01722: invalid number"},
        {"SELECT TO_NUMBER('12a') FROM DUAL", "ORA-01722: invalid number"},
    });
}

TEST_F(OracleSemantics, NumberColumnsRoundToTheirScaleAndRefuseWhatIsTooLarge)
{
    // The columns round on store, as traced here. A NUMBER(5,2) stores 123.456 as 123.46.
    // NUMBER(3) and INTEGER round 2.5 to 3, and INTEGER rounds -7.5 to -8. So SUM(A) is 123.46 +
    // 0.1 + 0.1 = 123.66, while the unconstrained F sums exactly to 0.6.
    ok(QStringLiteral("CREATE TABLE N (A NUMBER(5,2), B NUMBER(3), C INTEGER, F NUMBER);\n"
                      "INSERT INTO N VALUES (123.456, 2.5, 2.5, 0.1);\n"
                      "INSERT INTO N VALUES (0.1, 999.4, -7.5, 0.2);\n"
                      "INSERT INTO N VALUES (0.1, NULL, NULL, 0.3)"));
    expectRows({
        {"SELECT A, B, C FROM N ORDER BY A DESC, B", "123.46|3|3;0.1|999|-8;0.1|NULL|NULL"},
        {"SELECT SUM(F), SUM(A), AVG(F) FROM N", "0.6|123.66|0.2"},
        {"SELECT COUNT(*) FROM N WHERE A = 123.46", "1"},
    });
    // Only the row with B = 3 changes. 123.46 / 3 = 41.153..., which NUMBER(5,2) rounds to 41.15.
    ok(QStringLiteral("UPDATE N SET A = A / 3 WHERE B = 3"));
    expectRows({{"SELECT A FROM N WHERE B = 3", "41.15"}});
    // NUMBER(5,2) allows three integer digits, so 1234.5 is refused. 999.5 rounds to 1000, which
    // is too wide for NUMBER(3). A * 100 turns 41.15 into 4115, and refusing that one row refuses
    // the whole UPDATE.
    expectRefused({
        {"INSERT INTO N (A) VALUES (1234.5)", "ORA-01438: value larger than specified precision allowed for this column"},
        {"INSERT INTO N (B) VALUES (1000)", "ORA-01438"},
        {"INSERT INTO N (B) VALUES (999.5)", "ORA-01438"},
        {"UPDATE N SET A = A * 100", "ORA-01438"},
        {"INSERT INTO N (F) VALUES ('abc')", "ORA-01722: invalid number"},
    });
    // A refused statement changed nothing.
    expectRows({{"SELECT COUNT(*), SUM(A) FROM N", "3|41.35"}});
}

TEST_F(OracleSemantics, DatesAddDaysAndSubtractToDays)
{
    expectRows({
        {"SELECT TO_CHAR(DATE '2024-01-31' + 1, 'YYYY-MM-DD') FROM DUAL", "2024-02-01"},
        {"SELECT TO_CHAR(1 + DATE '2024-12-31', 'YYYY-MM-DD') FROM DUAL", "2025-01-01"},
        {"SELECT TO_CHAR(DATE '2024-01-31' + 0.5, 'YYYY-MM-DD HH24:MI') FROM DUAL", "2024-01-31 12:00"},
        {"SELECT TO_CHAR(DATE '2024-01-31' + 1/24, 'HH24:MI:SS') FROM DUAL", "01:00:00"},
        {"SELECT TO_CHAR(DATE '2024-01-10' - 10, 'YYYY-MM-DD') FROM DUAL", "2023-12-31"},
        {"SELECT DATE '2024-03-01' - DATE '2024-02-01' FROM DUAL", "29"},
        {"SELECT TO_DATE('2024-01-02 12:00', 'YYYY-MM-DD HH24:MI') - DATE '2024-01-01' FROM DUAL", "1.5"},
        {"SELECT TO_CHAR(TIMESTAMP '2024-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS') FROM DUAL", "2024-01-02 03:04:05"},
    });
    expectRefused({
        {"SELECT DATE '2024-01-01' + DATE '2024-01-02' FROM DUAL", "ORA-00975"},
        {"SELECT DATE '2024-01-01' * 2 FROM DUAL", "ORA-00932"},
        {"SELECT DATE '2024-1' FROM DUAL", "ORA-01861"},
    });
}

// ROUND without a model rounds to the nearest day, so 13:00 goes to the next midnight. With 'MM'
// the 16th rounds up and the 15th down. With 'YYYY' July 1 rounds up. TRUNC by 'Q' gives
// 2024-04-01. By 'IW' it gives the Monday of the ISO week, and 2024-05-17 is a Friday, so
// 2024-05-13.
TEST_F(OracleSemantics, DatesRoundAndTruncateByFormat)
{
    expectRows({
        {"SELECT TO_CHAR(ROUND(TO_DATE('2024-05-17 13:00', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD HH24:MI') FROM DUAL",
         "2024-05-18 00:00"},
        {"SELECT TO_CHAR(ROUND(TO_DATE('2024-05-17 11:59', 'YYYY-MM-DD HH24:MI')), 'YYYY-MM-DD') FROM DUAL", "2024-05-17"},
        {"SELECT TO_CHAR(ROUND(DATE '2024-05-16', 'MM'), 'YYYY-MM-DD'), TO_CHAR(ROUND(DATE '2024-05-15', 'MM'), "
         "'YYYY-MM-DD') FROM DUAL", "2024-06-01|2024-05-01"},
        {"SELECT TO_CHAR(ROUND(DATE '2024-07-01', 'YYYY'), 'YYYY-MM-DD'), TO_CHAR(ROUND(DATE '2024-06-30', 'YYYY'), "
         "'YYYY-MM-DD') FROM DUAL", "2025-01-01|2024-01-01"},
        {"SELECT TO_CHAR(TRUNC(DATE '2024-05-17', 'Q'), 'YYYY-MM-DD'), TO_CHAR(TRUNC(DATE '2024-05-17', 'IW'), "
         "'YYYY-MM-DD') FROM DUAL", "2024-04-01|2024-05-13"},
        {"SELECT TO_CHAR(ROUND(TO_DATE('10:30', 'HH24:MI'), 'HH'), 'HH24:MI') FROM DUAL", "11:00"},
    });
    // An unknown date model is refused rather than ignored.
    expectRefused({{"SELECT TRUNC(DATE '2024-05-17', 'XX') FROM DUAL", "ORA-01899"}});
}

TEST_F(OracleSemantics, DatesComputedInAQueryReachTheClientAsDates)
{
    // Three rows: 'b' with a time of day, 'a' at midnight, and 'c' with no date.
    ok(QStringLiteral("CREATE TABLE E (ENAME VARCHAR2(10), HIRED DATE);\n"
                      "INSERT INTO E VALUES ('b', TO_DATE('2024-01-31 10:30:00', 'YYYY-MM-DD HH24:MI:SS'));\n"
                      "INSERT INTO E VALUES ('a', DATE '2023-05-02');\n"
                      "INSERT INTO E VALUES ('c', NULL)"));
    // Formats a date value to the second so it can be compared with the expected text. Any other
    // value is shown as its plain string.
    auto shown = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
    };
    // Each case names a field and whether both its declared type and its value must be a date. It
    // also gives the first row's value, with an empty string standing for NULL. Worked values:
    // ADD_MONTHS from January 31 lands on February 29. HIRED - 0.5 moves 10:30 back 12 hours to
    // 22:30 the day before. HIRED minus 2024-01-30 is 1 + 10.5/24 = 1.4375 days, a number. A
    // descending sort puts 'c''s null first, so those cases expect "".
    struct Case {
        const char *sql;
        int field;  // the field to look at
        bool date;  // whether it is a date (type and values)
        const char *first;  // its value on the first row
    } cases[] = {
        {"SELECT HIRED + 1 FROM E ORDER BY ENAME DESC", 0, true, ""},  // 'c' has none
        {"SELECT HIRED + 1 FROM E ORDER BY ENAME", 0, true, "2023-05-03 00:00:00"},
        {"SELECT ADD_MONTHS(HIRED, 1) AS NEXT FROM E WHERE ENAME = 'b'", 0, true, "2024-02-29 10:30:00"},
        {"SELECT TRUNC(HIRED) FROM E WHERE ENAME = 'b'", 0, true, "2024-01-31 00:00:00"},
        {"SELECT HIRED - 0.5 FROM E WHERE ENAME = 'b'", 0, true, "2024-01-30 22:30:00"},
        {"SELECT ENAME, LAST_DAY(HIRED) FROM E ORDER BY 2 DESC", 1, true, ""},
        {"SELECT DATE '2024-01-05' FROM DUAL", 0, true, "2024-01-05 00:00:00"},
        {"SELECT TO_DATE('04.03.2024', 'DD.MM.YYYY') FROM DUAL", 0, true, "2024-03-04 00:00:00"},
        {"SELECT NVL(HIRED, DATE '2000-01-01') FROM E ORDER BY ENAME", 0, true, "2023-05-02 00:00:00"},
        {"SELECT GREATEST(HIRED, HIRED + 2) FROM E WHERE ENAME = 'a'", 0, true, "2023-05-04 00:00:00"},
        {"SELECT ENAME, HIRED + 1 D FROM E WHERE HIRED IS NOT NULL ORDER BY D DESC", 1, true, "2024-02-01 10:30:00"},
        {"SELECT * FROM (SELECT HIRED + 1 FROM E WHERE ENAME = 'a')", 0, true, "2023-05-03 00:00:00"},
        {"SELECT * FROM (SELECT ENAME, TRUNC(HIRED, 'MM') M FROM E ORDER BY M DESC NULLS LAST) WHERE ROWNUM <= 1", 1, true,
         "2024-01-01 00:00:00"},
        {"SELECT MAX(HIRED), COUNT(*) FROM E", 0, true, "2024-01-31 10:30:00"},
        {"SELECT COUNT(*), MIN(E.HIRED) AS FIRST FROM E E", 1, true, "2023-05-02 00:00:00"},
        {"SELECT ENAME, MAX(HIRED) FROM E WHERE HIRED IS NOT NULL GROUP BY ENAME ORDER BY ENAME", 1, true, "2023-05-02 00:00:00"},
        // Text that looks like a date, and numbers of days, stay text and numbers.
        {"SELECT MAX(ENAME) FROM E", 0, false, "c"},
        {"SELECT TO_CHAR(HIRED, 'YYYY-MM-DD HH24:MI:SS') FROM E WHERE ENAME = 'b'", 0, false, "2024-01-31 10:30:00"},
        {"SELECT '2024-01-31 10:30:00' FROM DUAL", 0, false, "2024-01-31 10:30:00"},
        {"SELECT HIRED - DATE '2024-01-30' FROM E WHERE ENAME = 'b'", 0, false, "1.4375"},
    };
    // Each case is read through two cursor types, because the field type and value must come out
    // as a date whichever cursor is used.
    for (const Case &c : cases) {
        for (const int cursor : {int(ado::adOpenUnspecified), int(ado::adOpenForwardOnly)}) {
            ado::Recordset rs;
            rs.Open(QString::fromUtf8(c.sql), conn, cursor);
            ASSERT_TRUE(conn.Errors().isEmpty()) << c.sql << ": " << conn.Errors().toStdString();
            ASSERT_FALSE(rs.EOF_()) << c.sql;
            EXPECT_EQ(rs.Fields()[c.field].Type() == ado::adDBTimeStamp, c.date) << c.sql << " cursor " << cursor;
            const QVariant v = rs.Fields()[c.field].Value();
            // A null date keeps the date field type but carries no QDateTime value, hence the
            // `!v.isNull()`.
            EXPECT_EQ(v.typeId() == QMetaType::QDateTime, c.date && !v.isNull()) << c.sql << " cursor " << cursor;
            EXPECT_EQ(v.isNull() ? QString() : shown(v), QString::fromUtf8(c.first)) << c.sql << " cursor " << cursor;
        }
    }
    // SYSDATE and SYSDATE + 1 must both be typed as dates and lie exactly one day, 86400 seconds,
    // apart.
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT SYSDATE, SYSDATE + 1 FROM DUAL"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(rs.Fields()[0].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.Fields()[1].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.Fields()[0].Value().toDateTime().secsTo(rs.Fields()[1].Value().toDateTime()), 86400);
}

// The case of the model sets the case of the output: 'Month' gives "May", 'MONTH' gives "MAY".
// Without fm, month and day names are padded to nine characters, so "May" gets six trailing
// blanks. In the 'Q DDD' case, May 7 is quarter 2 and day 31+29+31+30+7 = 128. With 'RR', '98'
// reads as 1998. Without a model, TO_CHAR uses DD-MON-RR.
TEST_F(OracleSemantics, DateFormatModelsFollowTheCaseOfTheModel)
{
    expectRows({
        {"SELECT TO_CHAR(DATE '2024-05-07', 'Month') || '|' FROM DUAL", "May      |"},
        {"SELECT TO_CHAR(DATE '2024-05-07', 'MONTH'), TO_CHAR(DATE '2024-05-07', 'month') FROM DUAL", "MAY      |may      "},
        {"SELECT TO_CHAR(DATE '2024-05-07', 'Mon'), TO_CHAR(DATE '2024-05-07', 'MON'), TO_CHAR(DATE '2024-05-07', 'mon') "
         "FROM DUAL", "May|MAY|may"},
        {"SELECT TO_CHAR(DATE '2024-05-07', 'Dy'), TO_CHAR(DATE '2024-05-07', 'DAY') FROM DUAL", "Tue|TUESDAY  "},
        {"SELECT TO_CHAR(DATE '2024-05-07', 'fmDay, DD Month YYYY') FROM DUAL", "Tuesday, 7 May 2024"},
        {"SELECT TO_CHAR(TO_DATE('2024-05-07 15:04', 'YYYY-MM-DD HH24:MI'), 'Q DDD HH12:MI AM D') FROM DUAL", "2 128 03:04 PM 3"},
        {"SELECT TO_CHAR(TO_DATE('07-MAY-24'), 'YYYY-MM-DD') FROM DUAL", "2024-05-07"},
        {"SELECT TO_CHAR(TO_DATE('07 May 1999', 'DD Month YYYY'), 'YYYY-MM-DD') FROM DUAL", "1999-05-07"},
        {"SELECT TO_CHAR(TO_DATE('07-05-98', 'DD-MM-RR'), 'YYYY') FROM DUAL", "1998"},
        {"SELECT TO_CHAR(TO_DATE('03:04 pm', 'HH:MI AM'), 'HH24:MI') FROM DUAL", "15:04"},
        {"SELECT TO_CHAR(DATE '2024-05-07') FROM DUAL", "07-MAY-24"},
    });
    // Each out-of-range date part has its own ORA code: a February 30, month 13, day 32, hour 25,
    // 13 under a 12-hour model, minute 61, trailing characters, a non-numeric year, or an unknown
    // month name. An unknown model element inside TO_CHAR is refused too.
    expectRefused({
        {"SELECT TO_DATE('2024-02-30', 'YYYY-MM-DD') FROM DUAL", "ORA-01839: date not valid for month specified"},
        {"SELECT TO_DATE('2024-13-01', 'YYYY-MM-DD') FROM DUAL", "ORA-01843: not a valid month"},
        {"SELECT TO_DATE('2024-01-32', 'YYYY-MM-DD') FROM DUAL", "ORA-01847"},
        {"SELECT TO_DATE('25:00', 'HH24:MI') FROM DUAL", "ORA-01850"},
        {"SELECT TO_DATE('13:00', 'HH:MI') FROM DUAL", "ORA-01849"},
        {"SELECT TO_DATE('10:61', 'HH24:MI') FROM DUAL", "ORA-01851"},
        {"SELECT TO_DATE('2024-01-01x', 'YYYY-MM-DD') FROM DUAL", "ORA-01830"},
        {"SELECT TO_DATE('abcd', 'YYYY') FROM DUAL", "ORA-01858"},
        {"SELECT TO_DATE('07-XYZ-24', 'DD-MON-RR') FROM DUAL", "ORA-01843"},
        {"SELECT TO_CHAR(SYSDATE, 'YYYY XQ') FROM DUAL", "ORA-01821"},
    });
}

TEST_F(OracleSemantics, DateColumnsKeepDatesToTheSecond)
{
    // A DATE column accepts both the 'YYYY-MM-DD' text and the default DD-MON-RR text. The time of
    // day is kept to the second.
    ok(QStringLiteral("CREATE TABLE D (K NUMBER, W DATE);\n"
                      "INSERT INTO D VALUES (1, '2024-01-05');\n"
                      "INSERT INTO D VALUES (2, '06-JAN-24');\n"
                      "INSERT INTO D VALUES (3, TO_DATE('2024-01-07 10:11:12', 'YYYY-MM-DD HH24:MI:SS'))"));
    expectRows({
        {"SELECT K, TO_CHAR(W, 'YYYY-MM-DD HH24:MI:SS') FROM D ORDER BY W",
         "1|2024-01-05 00:00:00;2|2024-01-06 00:00:00;3|2024-01-07 10:11:12"},
        {"SELECT MAX(W) - MIN(W) FROM D WHERE K < 3", "1"},
        {"SELECT K FROM D WHERE W > DATE '2024-01-06'", "3"},
        {"SELECT TO_CHAR(LAST_DAY(DATE '2024-02-10'), 'YYYY-MM-DD'), TO_CHAR(NEXT_DAY(DATE '2024-05-17', 'MONDAY'), "
         "'YYYY-MM-DD'), EXTRACT(YEAR FROM DATE '2024-05-17'), EXTRACT(MONTH FROM W) FROM D WHERE K = 1",
         "2024-02-29|2024-05-20|2024|1"},
    });
    // Only the ORA prefix is checked for text that is not a date at all.
    expectRefused({{"INSERT INTO D VALUES (4, 'not a date')", "ORA-0"}});
}

TEST_F(OracleSemantics, TextColumnsEnforceLengthAndPadChar)
{
    // The second row stores '' in V, which Oracle treats as NULL.
    ok(QStringLiteral("CREATE TABLE T (V VARCHAR2(5), C CHAR(4), W NVARCHAR2(5));\n"
                      "INSERT INTO T VALUES ('abc', 'ab', 'ééééé');\n"
                      "INSERT INTO T VALUES ('', 'Xy', NULL)"));
    // CHAR(4) pads 'ab' to 'ab  ', so LENGTH is 4, and comparing it with 'ab' still matches. LIKE
    // is case-sensitive. V = '' matches no row, because '' is NULL.
    expectRows({
        {"SELECT C || '|', LENGTH(C) FROM T ORDER BY V", "ab  ||4;Xy  ||4"},
        {"SELECT V FROM T WHERE C = 'ab'", "abc"},
        {"SELECT COUNT(*) FROM T WHERE V IS NULL", "1"},
        {"SELECT COUNT(*) FROM T WHERE V LIKE 'A%'", "0"},
        {"SELECT COUNT(*) FROM T WHERE V LIKE 'a%'", "1"},
        {"SELECT COUNT(*) FROM T WHERE V = ''", "0"},
    });
    // The length error names owner, table and column and gives the actual and maximum lengths. A
    // VARCHAR2(5) without CHAR counts bytes, so 'ééé' is 6 UTF-8 bytes against 5. The NVARCHAR2(5)
    // above accepts five é.
    expectRefused({
        {"INSERT INTO T (V) VALUES ('abcdef')",
         "ORA-12899: value too large for column \"SCOTT\".\"T\".\"V\" (actual: 6, maximum: 5)"},
        {"INSERT INTO T (C) VALUES ('abcde')", "ORA-12899"},
        {"INSERT INTO T (V) VALUES ('ééé')", "(actual: 6, maximum: 5)"},
        {"UPDATE T SET V = V || 'xyz'", "ORA-12899"},
    });
}

TEST_F(OracleSemantics, TextLengthsCountCharactersOrBytesAsDeclared)
{
    // CHAR columns count characters and BYTE columns count bytes. A column with neither counts
    // bytes, as P shows with CHAR_USED 'B'. The ALTER TABLE checks that an added column keeps CHAR
    // semantics too.
    ok(QStringLiteral("CREATE TABLE T (C VARCHAR2(3 CHAR), B VARCHAR2(3 byte), F CHAR(2 CHAR), P VARCHAR2(3));\n"
                      "INSERT INTO T VALUES ('ééé', 'abc', 'é', 'x');\n"
                      "ALTER TABLE T ADD (A VARCHAR2(2 CHAR))"));
    // DATA_LENGTH for a CHAR-semantics column is four bytes per character, so 3 CHAR gives 12 and
    // 2 CHAR gives 8. The LIKE case checks that a length declaration inside a string literal stays
    // plain text.
    expectRows({
        {"SELECT C, B, F || '|', LENGTH(F) FROM T", "ééé|abc|é ||2"},
        {"SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, CHAR_LENGTH, CHAR_USED FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T' "
         "ORDER BY COLUMN_ID",
         "C|VARCHAR2|12|3|C;B|VARCHAR2|3|3|B;F|CHAR|8|2|C;P|VARCHAR2|3|3|B;A|VARCHAR2|8|2|C"},
        {"SELECT 'ab' FROM DUAL WHERE 'VARCHAR2(3 CHAR)' LIKE '%CHAR)'", "ab"},
    });
    // 'éé' is 4 bytes in the 3-byte column B. Three emoji count as 3 characters, not as UTF-16
    // units, against the 2-character limit of A.
    expectRefused({
        {"INSERT INTO T (C) VALUES ('éééé')",
         "ORA-12899: value too large for column \"SCOTT\".\"T\".\"C\" (actual: 4, maximum: 3)"},
        {"INSERT INTO T (B) VALUES ('éé')", "(actual: 4, maximum: 3)"},
        {"INSERT INTO T (F) VALUES ('abc')", "ORA-12899"},
        {"INSERT INTO T (A) VALUES ('😀😀😀')", "(actual: 3, maximum: 2)"},
    });
    // Two emoji fit the 2-character column.
    ok(QStringLiteral("INSERT INTO T (A) VALUES ('😀😀')"));
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT C, F FROM T"));
    ASSERT_EQ(rs.Fields().Count(), 2);
    // DefinedSize reports the declared character count, 3, not the 12 bytes of DATA_LENGTH. A CHAR
    // column reaches the client as adChar.
    EXPECT_EQ(rs.Fields()[0].DefinedSize(), 3);
    EXPECT_EQ(rs.Fields()[1].Type(), ado::adChar);
}

TEST_F(OracleSemantics, NullsSortLastAscendingAndFirstDescending)
{
    // V holds 20, NULL and 10 for K 1, 2 and 3. Ascending gives 10, 20, NULL, which is K 3;1;2.
    // Descending gives NULL, 20, 10, which is 2;1;3. ROW_NUMBER over V DESC therefore numbers K 2
    // first.
    ok(QStringLiteral("CREATE TABLE N (K NUMBER, V NUMBER);\n"
                      "INSERT INTO N VALUES (1, 20);\nINSERT INTO N VALUES (2, NULL);\nINSERT INTO N VALUES (3, 10)"));
    expectRows({
        {"SELECT K FROM N ORDER BY V", "3;1;2"},
        {"SELECT K FROM N ORDER BY V ASC", "3;1;2"},
        {"SELECT K FROM N ORDER BY V DESC", "2;1;3"},
        {"SELECT K FROM N ORDER BY V NULLS FIRST", "2;3;1"},
        {"SELECT K FROM N ORDER BY V DESC NULLS LAST, K", "1;3;2"},
        {"SELECT K FROM (SELECT K, V FROM N ORDER BY V) WHERE ROWNUM <= 2", "3;1"},
        {"SELECT K, ROW_NUMBER() OVER (ORDER BY V DESC) FROM N ORDER BY K", "1|2;2|1;3|3"},
    });
}

TEST_F(OracleSemantics, ColumnsOutsideGroupByAreRefused)
{
    ok(QStringLiteral("CREATE TABLE E (ENAME VARCHAR2(10), DEPTNO NUMBER, SAL NUMBER);\n"
                      "INSERT INTO E VALUES ('A', 10, 100);\nINSERT INTO E VALUES ('B', 10, 200);\n"
                      "INSERT INTO E VALUES ('C', 20, 300)"));
    expectRows({
        {"SELECT DEPTNO, COUNT(*), SUM(SAL) FROM E GROUP BY DEPTNO ORDER BY DEPTNO", "10|2|300;20|1|300"},
        {"SELECT X.DEPTNO, MAX(SAL) M FROM E X GROUP BY X.DEPTNO ORDER BY 1", "10|200;20|300"},
        {"SELECT COUNT(*), MAX(SAL) FROM E", "3|300"},
        {"SELECT ENAME, (SELECT MAX(SAL) FROM E) FROM E WHERE ENAME = 'A'", "A|300"},
        {"SELECT ENAME, SUM(SAL) OVER (PARTITION BY DEPTNO) FROM E WHERE ENAME = 'C'", "C|300"},
    });
    // A column that is neither grouped nor aggregated is refused. Without a GROUP BY, one
    // aggregate forces every column to be aggregated.
    expectRefused({
        {"SELECT DEPTNO, ENAME, COUNT(*) FROM E GROUP BY DEPTNO", "ORA-00979: not a GROUP BY expression"},
        {"SELECT DEPTNO, COUNT(*) FROM E", "ORA-00937: not a single-group group function"},
    });
}

TEST_F(OracleSemantics, SelectListAliasesAreNotReadInWhere)
{
    ok(QStringLiteral("CREATE TABLE AL (ENAME VARCHAR2(10), DEPTNO NUMBER, SAL NUMBER);\n"
                      "INSERT INTO AL VALUES ('A', 10, 100);\nINSERT INTO AL VALUES ('B', 10, 200);\n"
                      "INSERT INTO AL VALUES ('C', 20, 300)"));
    // A select-list alias is not visible in WHERE, whether bare, quoted or inside a subquery, or
    // in an INSERT ... SELECT. The error repeats the name as Oracle folds it: n becomes "N", and
    // quoted "who" stays lowercase.
    expectRefused({
        {"SELECT SAL * 2 AS DOUBLED FROM AL WHERE DOUBLED > 300", "ORA-00904: \"DOUBLED\": invalid identifier"},
        {"select ename n from al where n = 'A' order by n", "ORA-00904: \"N\": invalid identifier"},
        {"SELECT ENAME \"who\" FROM AL WHERE \"who\" = 'A'", "ORA-00904: \"who\": invalid identifier"},
        {"SELECT * FROM (SELECT SAL S FROM AL WHERE S > 1)", "ORA-00904: \"S\": invalid identifier"},
        {"INSERT INTO AL (ENAME) SELECT ENAME X FROM AL WHERE X = 'A'", "ORA-00904: \"X\": invalid identifier"},
    });
    // A column of the same name is the column.
    expectRows({
        {"SELECT SAL * 2 AS SAL FROM AL WHERE SAL > 150 ORDER BY SAL", "400;600"},
        {"SELECT ENAME D FROM AL, (SELECT 10 D FROM DUAL) X WHERE DEPTNO = D ORDER BY D, 1", "A;B"},
        {"SELECT ENAME N FROM AL WHERE ENAME = 'C' ORDER BY N", "C"},
        {"SELECT ENAME N FROM AL WHERE ENAME IN (SELECT ENAME N FROM AL WHERE SAL > 250)", "C"},
        {"SELECT CASE WHEN SAL > 150 THEN 'hi' END FROM AL WHERE SAL < 150", "NULL"},
    });
}

// Worked values: INSTR from position 3 finds the second 'OR' at 14. A negative start searches
// backward from the third character from the end and finds 2. RPAD to 2 truncates 'abc' to 'ab'.
// LPAD to 0 gives '', which is NULL. TRANSLATE removes characters with no counterpart in the third
// argument, here the quote. CONCAT with NULL returns the other argument. An empty MINUS result
// expects "".
TEST_F(OracleSemantics, FunctionsScriptsUse)
{
    expectRows({
        {"SELECT GREATEST(1, 3, 2), LEAST(4, 2.5, 3), GREATEST('a', 'c', 'b'), LEAST(1, NULL) FROM DUAL", "3|2.5|c|NULL"},
        {"SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2), INSTR('CORPORATE FLOOR', 'OR', -3, 2), INSTR('ABC', 'X'), "
         "INSTR('ABCABC', 'C', 4) FROM DUAL", "14|2|0|6"},
        {"SELECT LPAD('abc', 6, '*'), RPAD('abc', 2), RPAD('ab', 5, 'xy'), LPAD('abc', 0) FROM DUAL", "***abc|ab|abxyx|NULL"},
        {"SELECT TRANSLATE('SQL*Plus User''s Guide', ' */''', '___') FROM DUAL", "SQL_Plus_Users_Guide"},
        {"SELECT CONCAT('a', NULL), CONCAT('a', 'b'), CHR(65), ASCII('a') FROM DUAL", "a|ab|A|97"},
        {"SELECT 1 FROM DUAL MINUS SELECT 1 FROM DUAL", ""},
        {"SELECT 2 FROM DUAL MINUS SELECT 1 FROM DUAL", "2"},
    });
}

TEST_F(OracleSemantics, StatementsScriptsUse)
{
    // The script DELETEs without FROM and uses ALTER TABLE ADD both with and without parentheses.
    // The row K = 1 is gone afterwards.
    ok(QStringLiteral("CREATE TABLE T (K NUMBER, V VARCHAR2(3));\n"
                      "INSERT INTO T VALUES (1, 'a');\nINSERT INTO T VALUES (2, 'b');\nINSERT INTO T VALUES (3, 'c');\n"
                      "DELETE T WHERE K = 1;\n"
                      "ALTER TABLE T ADD (X NUMBER(3,1), Y CHAR(2));\n"
                      "ALTER TABLE T ADD Z DATE"));
    // FOR UPDATE, with or without OF ... NOWAIT, is accepted and returns the rows normally.
    expectRows({
        {"SELECT K, V FROM T WHERE K > 1 ORDER BY K FOR UPDATE", "2|b;3|c"},
        {"SELECT K FROM T ORDER BY K FOR UPDATE OF V NOWAIT", "2;3"},
    });
    ok(QStringLiteral("UPDATE T SET X = 12.34, Y = 'q', Z = DATE '2024-01-01' WHERE K = 2"));
    // NUMBER(3,1) rounds 12.34 to 12.3, and CHAR(2) pads 'q' to 'q '.
    expectRows({{"SELECT X, Y || '|', TO_CHAR(Z, 'YYYY') FROM T WHERE K = 2", "12.3|q ||2024"}});
    // NUMBER(3,1) allows at most 99.9, so 100 is refused.
    expectRefused({{"UPDATE T SET X = 100", "ORA-01438"}});
    ok(QStringLiteral("TRUNCATE TABLE T"));
    expectRows({{"SELECT COUNT(*) FROM T", "0"}});
}

TEST_F(OracleSemantics, PlusMarksTheOuterJoinedTable)
{
    // OPS, department 30, has no employees, so only an outer join returns it.
    ok(QStringLiteral("CREATE TABLE G (DEPTNO NUMBER, DNAME VARCHAR2(10));\n"
                      "INSERT INTO G VALUES (10, 'ACC');\nINSERT INTO G VALUES (20, 'RES');\nINSERT INTO G VALUES (30, 'OPS');\n"
                      "CREATE TABLE E (ENAME VARCHAR2(10), DEPTNO NUMBER, SAL NUMBER);\n"
                      "INSERT INTO E VALUES ('A', 10, 100);\nINSERT INTO E VALUES ('B', 10, 200);\n"
                      "INSERT INTO E VALUES ('C', 20, 300)"));
    // The side marked with (+) is the optional one, so every G row appears, with NULL where
    // nothing matches. A (+) on a filter such as E.SAL(+) > 150 applies it before the join. ACC
    // then keeps only B, and the other departments still appear. Testing E.ENAME IS NULL after the
    // join leaves the departments without employees.
    expectRows({
        {"SELECT D.DNAME, E.ENAME FROM G D, E WHERE D.DEPTNO = E.DEPTNO(+) ORDER BY D.DNAME, E.ENAME",
         "ACC|A;ACC|B;OPS|NULL;RES|C"},
        {"SELECT D.DNAME, E.ENAME FROM E, G D WHERE E.DEPTNO (+) = D.DEPTNO AND E.SAL(+) > 150 ORDER BY 1",
         "ACC|B;OPS|NULL;RES|C"},
        {"SELECT D.DNAME FROM G D, E WHERE D.DEPTNO = E.DEPTNO(+) AND E.ENAME IS NULL", "OPS"},
        {"SELECT COUNT(*) FROM G D WHERE EXISTS (SELECT 1 FROM E X, G Y WHERE X.DEPTNO(+) = Y.DEPTNO AND Y.DEPTNO = D.DEPTNO)",
         "3"},
    });
    // Refused: (+) under OR, (+) mixed with an ANSI JOIN in the same FROM clause, and (+) on both
    // sides of one condition.
    expectRefused({
        {"SELECT 1 FROM G D, E WHERE D.DEPTNO = E.DEPTNO(+) OR D.DEPTNO = 1", "ORA-01719"},
        {"SELECT 1 FROM G D JOIN E ON D.DEPTNO = E.DEPTNO, G X WHERE X.DEPTNO = E.DEPTNO(+)", "ORA-25156"},
        {"SELECT 1 FROM G D, E WHERE D.DEPTNO(+) = E.DEPTNO(+)", "ORA-01468"},
    });
}

TEST_F(OracleSemantics, WhatStaysRefusedIsNamed)
{
    // Each refusal names the feature it does not support.
    expectRefused({
        {"MERGE INTO T USING DUAL ON (1 = 1) WHEN MATCHED THEN UPDATE SET K = 1", "MERGE is not supported"},
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", "CONNECT BY is not supported"},
        {"SELECT SYSDATE + INTERVAL '1' DAY FROM DUAL", "INTERVAL is not supported"},
        {"SELECT * FROM T PIVOT (COUNT(*) FOR K IN (1, 2))", "PIVOT is not supported"},
    });
    // The words alone, as names or in strings, are no such use.
    expectRows({{"SELECT 'CONNECT BY' FROM DUAL", "CONNECT BY"}});
}

TEST_F(OracleSemantics, DefaultInValuesTakesTheColumnsDefault)
{
    // DEFAULT in VALUES takes the column's default, as does a column left out of the list. Both
    // rows get 'x' for V, and the second row gets 7 for W.
    ok(QStringLiteral("CREATE TABLE T (K NUMBER, V VARCHAR2(3) DEFAULT 'x', W NUMBER DEFAULT 7);\n"
                      "INSERT INTO T (K, V, W) VALUES (1, DEFAULT, 2);\n"
                      "INSERT INTO T (K, W) VALUES (2, DEFAULT)"));
    expectRows({{"SELECT K, V, W FROM T ORDER BY K", "1|x|2;2|x|7"}});
}

// The table is made under HR while the fixture's own owner is connected. Qualified, in either
// case, it reads. Unqualified, each statement fails with ORA-00942, and the refused DELETE leaves
// its one row.
TEST_F(OracleSemantics, AnotherOwnersTableNeedsItsOwnersName)
{
    ok(QStringLiteral("CREATE TABLE HR.HRONLY (K NUMBER);\nINSERT INTO HR.HRONLY VALUES (1)"));
    expectRows({
        {"SELECT K FROM HR.HRONLY", "1"},
        {"SELECT K FROM hr.hronly", "1"},
    });
    expectRefused({
        {"SELECT K FROM HRONLY", "ORA-00942: table or view does not exist"},
        {"INSERT INTO HRONLY VALUES (2)", "ORA-00942"},
        {"DELETE FROM HRONLY", "ORA-00942"},
    });
    expectRows({{"SELECT COUNT(*) FROM HR.HRONLY", "1"}});
    ok(QStringLiteral("DROP TABLE HR.HRONLY"));
}

TEST_F(OracleSemantics, DictionaryShowsSequenceBoundsAsDigitsAndKeyIndexes)
{
    // Three sequences cover the defaults, a descending one with CACHE 5, and NOCACHE. The named
    // PRIMARY KEY constraint should appear as an index of the same name.
    ok(QStringLiteral("CREATE SEQUENCE S1;\nCREATE SEQUENCE S2 CACHE 5 INCREMENT BY -1;\nCREATE SEQUENCE S3 NOCACHE;\n"
                      "CREATE TABLE K (A NUMBER CONSTRAINT PK_K PRIMARY KEY, B NUMBER)"));
    // Bounds are listed in full digits. An ascending sequence runs from 1 to 28 nines, and a
    // descending one from -27 nines to -1. Default CACHE_SIZE is 20, and NOCACHE shows 0.
    expectRows({
        {"SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, CACHE_SIZE FROM USER_SEQUENCES WHERE SEQUENCE_NAME IN ('S1', 'S2', "
         "'S3') ORDER BY 1",
         "S1|1|9999999999999999999999999999|20;S2|-999999999999999999999999999|-1|5;S3|1|9999999999999999999999999999|0"},
        {"SELECT OBJECT_NAME FROM USER_OBJECTS WHERE OBJECT_TYPE = 'INDEX' AND OBJECT_NAME = 'PK_K'", "PK_K"},
        {"SELECT INDEX_NAME, TABLE_NAME, UNIQUENESS FROM USER_INDEXES WHERE TABLE_NAME = 'K'", "PK_K|K|UNIQUE"},
    });
    ok(QStringLiteral("ALTER SEQUENCE S1 CACHE 100"));
    expectRows({{"SELECT CACHE_SIZE FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'S1'", "100"}});
    // CACHE 1 is refused with ORA-04010.
    expectRefused({{"CREATE SEQUENCE S4 CACHE 1", "ORA-04010"}});
}

TEST_F(OracleSemantics, CreateTableAsSelectGivesOracleTypes)
{
    // G copies three columns and adds three computed ones, a number, a text and a date, so each
    // computed type can be checked in the dictionary.
    ok(QStringLiteral("CREATE TABLE E (ENAME VARCHAR2(10), SAL NUMBER(7,2), HIRED DATE);\n"
                      "INSERT INTO E VALUES ('Ann', 100.5, DATE '2024-01-02');\n"
                      "CREATE TABLE G AS SELECT ENAME, SAL, HIRED, SAL * 2 AS DOUBLED, 'abc' || ENAME AS LABEL, HIRED + 1 AS NEXT_DAY FROM E"));
    // A copied column keeps its declared type: ENAME as VARCHAR2(10), SAL as NUMBER(7,2). A
    // computed number gets NUMBER with no precision or scale. A date plus days stays DATE.
    // DATA_LENGTH is 22 for NUMBER and 7 for DATE. DOUBLED is 100.5 * 2 = 201.
    expectRows({
        {"SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE FROM USER_TAB_COLUMNS WHERE TABLE_NAME = "
         "'G' ORDER BY COLUMN_ID",
         "ENAME|VARCHAR2|10|NULL|NULL;SAL|NUMBER|22|7|2;HIRED|DATE|7|NULL|NULL;DOUBLED|NUMBER|22|NULL|NULL;"
         "LABEL|VARCHAR2|6|NULL|NULL;NEXT_DAY|DATE|7|NULL|NULL"},
        {"SELECT ENAME, SAL, DOUBLED, LABEL, TO_CHAR(NEXT_DAY, 'YYYY-MM-DD') FROM G", "Ann|100.5|201|abcAnn|2024-01-03"},
    });
    // The new table keeps its types' rules.
    expectRefused({{"INSERT INTO G (ENAME) VALUES ('far too long a name')", "ORA-12899"}});
}

TEST_F(OracleSemantics, ColumnHeadingsAreTheExpressionAsTyped)
{
    // The table stays empty, since only field names are read.
    ok(QStringLiteral("CREATE TABLE E (ENAME VARCHAR2(10), SAL NUMBER, COMM NUMBER)"));
    // A heading without an alias is the expression uppercased, with spaces removed, including the
    // letters inside a literal ('ABC'). A table qualifier is dropped, so E.SAL reads SAL. An
    // unquoted alias is uppercased, and a quoted alias keeps its case.
    struct Case {
        const char *sql;
        QStringList headings;
    } cases[] = {
        {"SELECT 1 + 1 FROM DUAL", {"1+1"}},
        {"select ename, sal * 2, nvl(comm, 0) from e", {"ENAME", "SAL*2", "NVL(COMM,0)"}},
        {"SELECT E.SAL, SAL / 12 AS monthly, SAL \"Pay\" FROM E", {"SAL", "MONTHLY", "Pay"}},
        {"SELECT SYSDATE, USER FROM DUAL", {"SYSDATE", "USER"}},
        {"SELECT 'abc' || ename FROM E", {"'ABC'||ENAME"}},
        {"SELECT COUNT(*) FROM E", {"COUNT(*)"}},
    };
    for (const Case &c : cases) {
        ado::Recordset rs = conn.Execute(QString::fromUtf8(c.sql));
        ASSERT_TRUE(conn.Errors().isEmpty()) << c.sql << ": " << conn.Errors().toStdString();
        QStringList got;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            got << rs.Fields()[i].Name();
        EXPECT_EQ(got, c.headings) << c.sql;
    }
}

TEST_F(OracleSemantics, QuotedNamesAreExactCaseAndDistinctFromBareOnes)
{
    // The base SetUp drops only bare names, so the quoted tables "t" and "Tt" are dropped here
    // first.
    conn.Execute(QStringLiteral("DROP TABLE \"t\""));
    conn.Execute(QStringLiteral("DROP TABLE \"Tt\""));
    ok(QStringLiteral("CREATE TABLE T (K NUMBER, \"k\" NUMBER, \"Col\" VARCHAR2(5));\n"
                      "CREATE TABLE \"t\" (V VARCHAR2(5));\n"
                      "CREATE TABLE \"Tt\" (\"v\" NUMBER);\n"
                      "INSERT INTO T VALUES (1, 2, 'up');\n"
                      "INSERT INTO \"t\" VALUES ('low');\n"
                      "INSERT INTO \"Tt\" VALUES (3)"));
    // Bare names fold to uppercase, so k, K and "K" are one column and T is "T". "t" is a separate
    // table. USER_TABLES sorts uppercase before lowercase, so T, Tt, t.
    expectRows({
        {"SELECT K, \"k\", \"Col\" FROM T", "1|2|up"},
        {"SELECT k, \"K\" FROM \"T\"", "1|1"},
        {"SELECT V FROM \"t\"", "low"},
        {"SELECT \"v\" FROM \"Tt\"", "3"},
        {"SELECT t.k FROM t, \"t\" WHERE \"t\".v = 'low'", "1"},
        {"SELECT TABLE_NAME FROM USER_TABLES WHERE upper(TABLE_NAME) IN ('T', 'TT') ORDER BY TABLE_NAME", "T;Tt;t"},
        {"SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T' ORDER BY COLUMN_ID", "K;k;Col"},
    });
    // A query's field names are the names as written.
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT * FROM \"Tt\""));
    // SELECT * names the field exactly as it was created, lowercase v.
    ASSERT_EQ(rs.Fields().Count(), 1);
    EXPECT_EQ(rs.Fields()[0].Name(), QStringLiteral("v"));
    // A quoted name must match case exactly. "col" does not match "Col", and neither "TT" nor the
    // bare tt matches "Tt". Creating "t" again fails because it already exists.
    expectRefused({
        {"SELECT \"col\" FROM T", "ORA-00904"},
        {"SELECT * FROM \"TT\"", "ORA-00942"},
        {"SELECT * FROM tt", "ORA-00942"},
        {"CREATE TABLE \"t\" (X NUMBER)", "ORA-00955"},
    });
    // Dropping "t" leaves the uppercase T and its one row.
    ok(QStringLiteral("DROP TABLE \"t\""));
    expectRows({{"SELECT COUNT(*) FROM T", "1"}});
    expectRefused({{"SELECT * FROM \"t\"", "ORA-00942"}});
    ok(QStringLiteral("DROP TABLE \"Tt\""));
}

} // namespace
