/*
 * Decides how the grid runs a query text. PlanQuery picks the route, whether a rowset is expected,
 * the tail of the row-count message, the record limit and the SQL to send, with separate rewrites
 * for SQL Server and Oracle and for the workbench and the library. It also collects one warning
 * question for each DELETE or UPDATE without its own WHERE, in text order. The other functions are
 * text helpers for the history, the run log, :caption binding, status labels, timer tags and
 * deferred keys. Positions come from the 1-based InStr, Mid and Left helpers, where 0 means not
 * found.
 */
#include "workbench/grid/QueryPlan.h"

#include "platform/text/SqlWords.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <algorithm>
#include <optional>

using namespace vb;

namespace grid {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Words that begin a statement of their own: a guarded DELETE or UPDATE ends where one of them starts at its own
// level of parentheses. Words that may stand inside a DELETE or UPDATE (CASE ... ELSE ... END, SET, FROM) are none.
bool startsStatement(QStringView text, const sqlwords::Token &t)
{
    static const QLatin1StringView words[] = {
        QLatin1StringView("DELETE"),  QLatin1StringView("UPDATE"),   QLatin1StringView("INSERT"),
        QLatin1StringView("SELECT"),  QLatin1StringView("EXEC"),     QLatin1StringView("EXECUTE"),
        QLatin1StringView("GO"),      QLatin1StringView("IF"),       QLatin1StringView("WHILE"),
        QLatin1StringView("BEGIN"),   QLatin1StringView("DECLARE"),  QLatin1StringView("PRINT"),
        QLatin1StringView("RETURN"),  QLatin1StringView("CREATE"),   QLatin1StringView("ALTER"),
        QLatin1StringView("DROP"),    QLatin1StringView("TRUNCATE"), QLatin1StringView("MERGE"),
        QLatin1StringView("COMMIT"),  QLatin1StringView("ROLLBACK")};
    // A semicolon ends the statement just as a new statement word does.
    if (sqlwords::IsSymbol(text, t, QLatin1Char(';')))
        return true;
    for (const QLatin1StringView w : words)
        if (sqlwords::IsWord(text, t, w))
            return true;
    return false;
}

struct GuardHit {
    // pos is measured in the outermost text, so hits found inside dynamic SQL sort into place
    // among the outer ones.
    qsizetype pos;
    QString word;
};

// Every DELETE and UPDATE of the text without a WHERE of its own: a WHERE counts only outside literals and
// comments and at the statement's own level of parentheses (a subquery's WHERE is the subquery's). The text of a
// literal that EXEC or sp_executesql runs is walked the same way, at the literal's place.
void guardHits(const QString &text, qsizetype offset, int nesting, QList<GuardHit> &hits)
{
    const QList<sqlwords::Token> tokens = sqlwords::Tokenize(text);
    struct Open {
        qsizetype pos;
        QString word;
        int depth;
        bool where;
    };
    // Only one DELETE or UPDATE is open at a time; a new one closes and judges the previous one.
    std::optional<Open> open;
    auto close = [&] {
        if (open && !open->where)
            hits.append({open->pos, open->word});
        open.reset();
    };
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const sqlwords::Token &t = tokens.at(k);
        if (open) {
            // A token at a lower depth means the statement's own parentheses have closed. In
            // "(DELETE FROM t) WHERE x=1" the outer WHERE does not count for the DELETE.
            const bool leftItsLevel = t.depth < open->depth;
            if (leftItsLevel || (t.depth == open->depth && startsStatement(text, t)))
                close();
            else if (t.depth == open->depth && sqlwords::IsWord(text, t, QLatin1StringView("WHERE")))
                open->where = true;
        }
        if (sqlwords::IsWord(text, t, QLatin1StringView("DELETE")) || sqlwords::IsWord(text, t, QLatin1StringView("UPDATE"))) {
            close();
            open = Open{offset + t.start, text.mid(t.start, t.length).toUpper(), t.depth, false};
        }
        // Dynamic SQL: EXEC ('...'), EXECUTE '...', sp_executesql N'...'.
        if (t.kind == sqlwords::Token::Literal && nesting < 8 && k > 0) {
            qsizetype b = k - 1;
            // One "(" between the word and the literal is skipped, so EXEC ('...') is caught along
            // with EXECUTE '...'.
            if (sqlwords::IsSymbol(text, tokens.at(b), QLatin1Char('(')) && b > 0)
                --b;
            const sqlwords::Token &before = tokens.at(b);
            if (sqlwords::IsWord(text, before, QLatin1StringView("EXEC"))
                || sqlwords::IsWord(text, before, QLatin1StringView("EXECUTE"))
                || sqlwords::IsWord(text, before, QLatin1StringView("sp_executesql"))) {
                // The statement open before the literal is judged before the literal's own
                // statements are walked.
                close();
                guardHits(sqlwords::LiteralText(text, t), offset + t.start, nesting + 1, hits);
            }
        }
    }
    close();
}

QStringList guardQuestions(const QString &text)
{
    QList<GuardHit> hits;
    guardHits(text, 0, 0, hits);
    // The sort is stable, so hits at the same position keep the order in which they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const GuardHit &a, const GuardHit &b) { return a.pos < b.pos; });
    QStringList questions;
    for (const GuardHit &h : hits)
        questions.append(QStringLiteral("Are you sure you want to use %1 without WHERE ?").arg(h.word));
    return questions;
}

bool isKeywordEdge(const QString &c)
{
    return c == QLatin1String(" ") || c == QLatin1String("(") || c == QLatin1String(")") ||
           c == QLatin1String("\r") || c == QLatin1String("\n");
}

// Whether an Oracle text holds one of the statement keywords as a word of its own.
bool hasOracleKeyword(const QString &upper)
{
    static const QStringList keywords =
        QStringLiteral("ALTER|CREATE|GRANT|SESSION|WITH|BY|ANY|ON|COMMIT|DROP|INSERT|UPDATE|DELETE|REPLACE|EXECUTE|"
                       "START|STOP|REMOVE|DISABLE|ENABLE|ROLLBACK|DO|INDEX|DECLARE|END|SET|OFF|CHANGE|")
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &k : keywords) {
        // p is 1-based. The start and end of the text count as blanks, so the keyword must stand
        // as a word of its own.
        const int p = InStr(upper, k);
        if (p == 0)
            continue;
        const QString before = p == 1 ? QStringLiteral(" ") : Mid(upper, p - 1, 1);
        const int after = p + Len(k);
        const QString next = after > Len(upper) ? QStringLiteral(" ") : Mid(upper, after, 1);
        if (isKeywordEdge(before) && isKeywordEdge(next))
            return true;
    }
    return false;
}

// "@" rewrites of a SQL Server text: an assignment from table columns selects the columns.
void rewriteAssignment(QString &text, bool &noRowset)
{
    const int a = InStr(text, QStringLiteral("@"));
    if (a == 0)
        return;
    // Any "Declare" marks the text as giving no rowset and leaves it unchanged.
    if (InStr(text, QStringLiteral("Declare"), vbTextCompare) > 0) {
        noRowset = true;
        return;
    }
    QString w = text;
    // Each tab becomes one blank and each CRLF two, so positions in w line up with positions in
    // text.
    w.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(CRLF, QStringLiteral("  "));
    const int s = InStr(w, QStringLiteral("SELECT "), vbTextCompare);
    if (s == 0 || s >= a)
        return;
    // An "@" that follows a FROM is a filter value, not an assignment, and is left alone.
    if (a > 1 && InStrRev(w, QStringLiteral(" from "), a - 1, vbTextCompare) > 0)
        return; // the "@" stands after a FROM
    const int f = InStr(a, w, QStringLiteral(" from "), vbTextCompare);
    if (f == 0)
        return;
    const int e = InStr(a, text, QStringLiteral("="));
    if (e == 0 || e >= f)
        return;
    // For example, "SELECT @n = Name from t" becomes "SELECT * from t". With a "(" after the "=",
    // "SELECT @n = max(Id) from t" keeps the expression: "SELECT   max(Id) from t".
    if (InStr(e, Left(w, f), QStringLiteral("(")) == 0)
        text = Left(text, a - 1) + QStringLiteral("* ") + Mid(text, f + 1);
    else
        text = Left(text, a - 1) + QLatin1Char(' ') + Mid(text, e + 1);
}

QString oracleSource(const QString &text, bool &noRowset)
{
    QString copy = text;
    QString t = textutils::StripSqlComments(copy, true);
    const QString upper = t.toUpper();
    // A PL/SQL block is sent whole, with no rowset expected.
    if (upper.contains(QLatin1String("BEGIN ")) || upper.contains(QLatin1String("END;"))) {
        noRowset = true;
        return t + CRLF;
    }
    // Trailing CRLFs and one final semicolon are removed before the INTO check and the dual wrap.
    while (t.endsWith(CRLF))
        t = Trim(t.chopped(2));
    if (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    const QString up = t.toUpper();
    if (up.contains(QLatin1String("SELECT"))) {
        int p = InStr(up, QStringLiteral(" INTO "));
        if (p == 0)
            p = InStr(up, CRLF + QStringLiteral("INTO "));
        // Only an INTO past the ninth character counts. The INTO clause is cut up to FROM: "SELECT
        // ab INTO v FROM t" becomes "SELECT ab  FROM t". The flag noRowset stays set even after
        // this rewrite.
        if (p > 9) {
            noRowset = true;
            int f = InStr(p, up, QStringLiteral(" FROM "));
            if (f == 0)
                f = InStr(p, up, CRLF + QStringLiteral("FROM "));
            if (f > 0)
                t = Left(t, p) + Mid(t, f);
        }
        return t + CRLF;
    }
    noRowset = true;
    // A bare expression is wrapped so it can be selected: "SEQ.NEXTVAL" becomes "Select
    // SEQ.NEXTVAL from dual". Text holding a statement keyword as a word of its own is sent as it
    // stands.
    if (!hasOracleKeyword(up))
        t = QStringLiteral("Select ") + t + QStringLiteral(" from dual");
    return t + CRLF;
}

const QString &separators()
{
    // These are the characters that may stand on either side of a :caption token in BindOneRow.
    static const QString set = QStringLiteral("`<> ,.()'\"\\/+-*&=\r\n");
    return set;
}

bool isSeparator(const QString &c)
{
    return !c.isEmpty() && separators().contains(c.at(0));
}

} // namespace

bool IsWizardText(const QString &text)
{
    QString copy = text;
    // Comments are stripped before the check, and the comparison is upper-cased, so a leading
    // comment or lower case does not hide the FORM{ or CODE{ marker.
    const QString bare = textutils::StripSqlComments(copy, false).toUpper();
    return bare.startsWith(QLatin1String("FORM{")) || bare.startsWith(QLatin1String("CODE{"));
}

QueryPlan PlanQuery(const QString &text, const QueryContext &context)
{
    QueryPlan plan;
    QString sText = text;
    QString upperCopy = text.toUpper();
    // The padding blanks, the upper-casing and the "(" to blank swap let " DELETE " match
    // "(delete" and a word at either end of the text.
    QString u = QLatin1Char(' ') + textutils::StripSqlComments(upperCopy, false) + QLatin1Char(' ');
    u.replace(QLatin1Char('('), QLatin1Char(' '));
    // This fires when the stripped text has three characters or fewer, because u adds two blanks.
    // Such a text runs as "Select 0".
    if (Len(u) - 1 < 5) {
        sText = QStringLiteral("Select 0");
        plan.emptyText = true;
    }

    plan.guards = guardQuestions(text);
    // InStrRev finds the last DELETE, and an UPDATE is looked for only when there is no DELETE.
    int p = InStrRev(u, QStringLiteral(" DELETE "));
    if (p > 0) {
        plan.noRowset = true;
        plan.tail = QStringLiteral(" rows are DELETED.");
    } else {
        p = InStrRev(u, QStringLiteral(" UPDATE "));
        if (p > 0) {
            plan.noRowset = true;
            plan.tail = QStringLiteral(" rows are UPDATED.");
        }
    }

    // The later of INSERT and DELETE/UPDATE sets the tail. The SELECT search then starts there.
    // "DELETE FROM t" goes to Execute unchanged, while "INSERT INTO t SELECT ..." goes on down the
    // normal path with noRowset set.
    int i = InStrRev(u, QStringLiteral(" INSERT "));
    if (p > 0 || i > 0) {
        plan.noRowset = true;
        if (i >= p)
            plan.tail = QStringLiteral(" rows are INSERTED.");
        else
            i = p;
        if (InStr(i, u, QStringLiteral("SELECT ")) == 0 && InStr(i, u, QStringLiteral("DROP TABLE")) == 0) {
            plan.route = QueryRoute::Execute;
            plan.sql = sText;
            return plan;
        }
    }

    if (!context.oracle) {
        if (!context.library && u.contains(QLatin1Char('@')))
            rewriteAssignment(sText, plan.noRowset);
        QString flat = sText;
        flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // A short one-word text is read as a table name: "Orders" becomes "Set RowCount 1500", a
        // line break, and "SELECT * FROM Orders(NoLock)".
        if (!context.library && Len(sText) < 35 && !Trim(flat).contains(QLatin1Char(' ')))
            sText = QStringLiteral("Set RowCount 1500") + CRLF + QStringLiteral("SELECT * FROM ") + sText +
                    QStringLiteral("(NoLock)");
        // The trailing "Set RowCount 0" clears any row count the text set.
        plan.sql = QStringLiteral("set nocount on ") + sText + CRLF + QStringLiteral("Set RowCount 0");
        plan.lastSource = sText;
    } else if (context.library) {
        QString copy = sText;
        plan.sql = textutils::StripSqlComments(copy, true);
        plan.lastSource = plan.sql;
    } else {
        plan.sql = oracleSource(sText, plan.noRowset);
        plan.lastSource = plan.sql;
    }
    // Library plans return here, so the EXEC check and the record limit below are never applied to
    // them.
    if (context.library)
        return plan;
    if (InStr(plan.lastSource, QStringLiteral("EXEC"), vbTextCompare) > 0)
        plan.noRowset = true;
    // When maxRecords is 0 and a rowset is expected, the limit becomes 200000; with no rowset the
    // 0 is kept.
    plan.recordLimit = (context.maxRecords != 0 || plan.noRowset) ? context.maxRecords : 200000;
    return plan;
}

QString RowCountMessage(const QString &count, const QString &tail)
{
    QString t = tail;
    // For example, count "1\r\n" gives "1  row is DELETED.", and count "5\r\n" gives "5  rows are
    // DELETED.".
    if (count == QLatin1String("1") + CRLF)
        t.replace(QLatin1String(" rows are "), QLatin1String(" row is "));
    return QString(count).replace(CRLF, QStringLiteral(" ")) + t;
}

QString RunLogText(const QString &oldText, bool oldExists, const QString &entry, const QString &server,
                   const QString &database)
{
    if (!oldExists)
        return entry;
    const QString head = QStringLiteral(" ---") + CRLF;
    const QString trailer = CRLF + QStringLiteral("---") + server + QLatin1Char('^') + database + head;
    // The newest entry goes first, and the older text is cut to 31000 characters. Every earlier
    // copy of the entry logged under the same server^database trailer is removed, so it appears
    // only once.
    QString acc = trailer + Left(oldText, 31000);
    acc = Replace(acc, head + entry + trailer, head, 1, -1, vbTextCompare);
    // The oldest entry has no trailer of its own.
    if (acc.endsWith(head + entry, Qt::CaseInsensitive))
        acc.chop(Len(entry));
    return entry + acc;
}

QString HistoryEntry(const QString &query)
{
    QString title = Left(query, 70);
    title.replace(CRLF, QStringLiteral("..."));
    // The title is the first 70 characters with each CRLF shown as "...", followed by the trimmed
    // query on its own lines.
    return QStringLiteral("::") + title + QStringLiteral("...") + CRLF + Trim(query) + CRLF;
}

QString LibraryHistoryWith(const QString &history, const QString &query)
{
    QString h = HistoryEntry(query) + history;
    // Above 10000 characters the library history is cut to 8000, and no earlier copy is removed.
    if (Len(h) > 10000)
        h = Left(h, 8000);
    return h;
}

QString LibraryRowsLabel(qint64 rows)
{
    return QStringLiteral(" Rows: ") + QString::number(rows);
}

QString HistoryWith(const QString &history, const QString &query)
{
    const QString entry = HistoryEntry(query);
    // An earlier copy is found by the "::" of the entry that follows it, and the copy then moves
    // to the top. Above 12000 characters the history is cut to 10000.
    QString h = Replace(history, entry + QStringLiteral("::"), QStringLiteral("::"));
    // The oldest entry is followed by nothing.
    if (h == entry || h.endsWith(CRLF + entry))
        h.chop(Len(entry));
    h = entry + h;
    if (Len(h) > 12000)
        h = Left(h, 10000);
    return h;
}

QString HistoryEntryAt(const QStringList &lines, int index)
{
    if (index < 1 || index > lines.size())
        return QString();
    qsizetype i = index - 1;
    // index is a 1-based line. The walk goes back to the nearest "::" header at or before that
    // line, and with no header above, the text starts at the first line.
    while (i >= 0 && !lines.at(i).startsWith(QStringLiteral("::")))
        --i;
    QString text;
    for (qsizetype j = i + 1; j < lines.size() && !lines.at(j).startsWith(QStringLiteral("::")); ++j)
        text += lines.at(j) + CRLF;
    return text;
}

QString BindOneRow(const QString &sqlText, const QList<QPair<QString, QString>> &captionValues, bool *changed)
{
    // The added blank gives a token at the very end a separator after it. For example, "where
    // id=:OrderID" with OrderID 10248 gives "where id=10248 ".
    QString b = sqlText + QLatin1Char(' ');
    bool any = false;
    for (const auto &[caption, value] : captionValues) {
        const QString tok = QLatin1Char(':') + caption;
        // A caption of one character or none is skipped.
        if (Len(tok) <= 2)
            continue;
        int q = InStr(b, tok);
        while (q > 0) {
            const QString before = q == 1 ? QStringLiteral(" ") : Mid(b, q - 1, 1);
            if (!isSeparator(before))
                break;
            const QString after = Mid(b, q + Len(tok), 1);
            if (isSeparator(after)) {
                b = Left(b, q - 1) + value + Mid(b, q + Len(tok));
                any = true;
                // The search resumes after the inserted value, so a value that contains the token
                // is not replaced again.
                q = InStr(q + Len(value), b, tok);
            } else {
                q = InStr(q + Len(tok), b, tok);
            }
        }
    }
    if (changed)
        *changed = any;
    return b;
}

QString StartRewrite(const QString &text)
{
    // The check looks only at the first 10 characters. "SELECT @n = count(*) from t" becomes
    // "SELECT  count(*) from t". A stop character, or a second word after a blank, leaves the text
    // unchanged.
    const int p = InStr(Left(text, 10), QStringLiteral("SELECT @"), vbTextCompare);
    if (p == 0)
        return text;
    static const QString stops = QStringLiteral("<>+-/\\.*()'");
    bool blankSeen = false;
    for (int k = p + 8; k <= Len(text); ++k) {
        const QChar c = text.at(k - 1);
        if (stops.contains(c))
            break;
        if (c == QLatin1Char('='))
            return Left(text, p + 6) + Mid(text, k + 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            blankSeen = true;
        else if (blankSeen)
            break;
    }
    return text;
}

namespace {
QString elapsedText(qint64 elapsedMs)
{
    const qint64 seconds = elapsedMs / 1000;
    QString elapsed = QStringLiteral("%1:%2")
                          .arg((seconds / 60) % 100, 2, 10, QLatin1Char('0'))
                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Minutes are taken mod 100 and one leading zero is dropped: 65000 ms gives "1:05".
    if (elapsed.startsWith(QLatin1Char('0')))
        elapsed.remove(0, 1);
    return elapsed;
}
} // namespace

QString RowsLabel(qint64 rows, qint64 elapsedMs)
{
    return QStringLiteral("Rows: %1  %2").arg(rows).arg(elapsedText(elapsedMs));
}

QString RowsReadingLabel(qint64 rowsSoFar, qint64 elapsedMs)
{
    return QStringLiteral("Rows: %1 so far, still reading  %2").arg(rowsSoFar).arg(elapsedText(elapsedMs));
}

bool IsBusyText(int lineCount, const QString &currentLine)
{
    return lineCount >= 2 || Len(currentLine) >= 3;
}

TimerMoment QueryTimerMoment(const QString &tag, int month, int day, int hour, int minute)
{
    // The tag must have eight characters, read as month, day and hhmm. Tag "03151430" is Due on 15
    // March at 14:30 and Wait at 14:29.
    if (Len(tag) != 8)
        return TimerMoment::Disarm;
    const int tagMonth = int(Val(Left(tag, 2)));
    const int tagDay = int(Val(Mid(tag, 3, 2)));
    const int tagTime = int(Val(Right(tag, 4)));
    if (tagMonth < month || tagDay < day || tagTime <= hour * 100 + minute)
        return TimerMoment::Due;
    return TimerMoment::Wait;
}

bool DeferredKey(const QString &tag, int &keyCode, int &shift)
{
    struct Code {
        const char *tag;
        int key;
        int shift;
    };
    static const Code codes[] = {{"2", 116, 2}, {"3", 82, 2},  {"4", 82, 4},  {"5", 72, 2},  {"6", 83, 2},
                                 {"7", 84, 2},  {"8", 68, 4},  {"9", 83, 4},  {"10", 84, 4}, {"11", 85, 2},
                                 {"12", 73, 2}, {"13", 66, 2}, {"14", 68, 2}, {"15", 81, 2}, {"16", 115, 0},
                                 {"100", 69, 2}};
    // An unknown tag returns false and leaves keyCode and shift unchanged.
    for (const Code &c : codes) {
        if (tag == QLatin1String(c.tag)) {
            keyCode = c.key;
            shift = c.shift;
            return true;
        }
    }
    return false;
}

QString GridCaption(const QString &server, const QString &database)
{
    return QStringLiteral("Grid Panel.  Server: ") + server + QStringLiteral("     DataBase: ") + database;
}

} // namespace grid
