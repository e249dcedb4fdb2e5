// What the grid pane does with a query text before anything reaches the server: which road it takes (into the
// grid or executed with a row count), what record source the grid opens, which questions guard it, and the texts
// of the run log and the query history. Pure functions, so the whole decision can be tested without a window.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace grid {

enum class QueryRoute {
    Grid,    // opened as a record set into the grid
    Execute, // executed on the pane's connection; the changed rows are counted in a message
};

struct QueryContext {
    bool oracle = false;
    qint32 maxRecords = 0; // the user's record limit, 0 for the default
    // The command library's pane: no "@" rewrite, no single-word shortcut, no EXEC test, no record limit; Oracle
    // texts run as they are, comments stripped.
    bool library = false;
};

struct QueryPlan {
    QueryRoute route = QueryRoute::Grid;
    QString sql;          // Grid: the record source; Execute: the statement text
    QString lastSource;   // Grid: the statement as the pane remembers it
    QStringList guards;   // questions asked in text order; Cancel on any ends the run before anything runs
    QString tail;         // " rows are DELETED." and the like, for the Execute message
    bool noRowset = false;
    bool emptyText = false; // nothing but comments or blanks: "Select 0" runs
    qint64 recordLimit = 0; // 0: no limit
};

// True when the text, after its comments and blanks, begins with a wizard script ("FORM{" or "CODE{").
bool IsWizardText(const QString &text);

// The road of a text through the runner (the wizard route is decided before, by IsWizardText).
QueryPlan PlanQuery(const QString &text, const QueryContext &context);

// The Execute message: the count text (e.g. "3") with the tail; one row says "row is".
QString RowCountMessage(const QString &count, const QString &tail);

// The run log after a run of entry by server^database: the entry on top of the old text (cut to 31000
// characters), earlier copies of the same entry removed. oldExists: the log file existed before.
QString RunLogText(const QString &oldText, bool oldExists, const QString &entry, const QString &server,
                   const QString &database);

// The history entry of a query and the history after adding it on top (one entry per query, cut when long).
QString HistoryEntry(const QString &query);
QString HistoryWith(const QString &history, const QString &query);
// The command library pane's history: the entry in front, duplicates kept, cut to 8000 beyond 10000 characters.
QString LibraryHistoryWith(const QString &history, const QString &query);
// The command library pane's row label.
QString LibraryRowsLabel(qint64 rows);
// The query of the history entry that holds line index (1-based) of the history's lines: the lines after the
// nearest "::" title line at or above it, up to the next title, each followed by CR LF; "" for index 0.
QString HistoryEntryAt(const QStringList &lines, int index);

// The SQL box text with the ":Caption" tokens of a one-row result replaced by that row's values; the text
// comes back with one blank appended. *changed tells whether any token was replaced.
QString BindOneRow(const QString &sqlText, const QList<QPair<QString, QString>> &captionValues, bool *changed);

// Start's rewrite of a variable assignment ("SELECT @total = 5" runs as a select of 5).
QString StartRewrite(const QString &text);

// "Rows: n  m:SS" of the row label, for elapsed milliseconds.
QString RowsLabel(qint64 rows, qint64 elapsedMs);
// The row label while a result is still being read: the rows read so far, said to be so.
QString RowsReadingLabel(qint64 rowsSoFar, qint64 elapsedMs);

// True for a box that holds a query already: two or more lines, or a current line of three or more characters.
bool IsBusyText(int lineCount, const QString &currentLine);

// The query timer's tag (month, day, hour, minute, two digits each) against now.
enum class TimerMoment { Disarm, Wait, Due };
TimerMoment QueryTimerMoment(const QString &tag, int month, int day, int hour, int minute);

// The key command (key code, shift) that a deferred command code stands for; false for "0" and unknown codes.
bool DeferredKey(const QString &tag, int &keyCode, int &shift);

// The caption of the grid tool window for a server and database.
QString GridCaption(const QString &server, const QString &database);

} // namespace grid
