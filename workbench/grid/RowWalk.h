// The walk over a grid's rows that writes INSERT statements, value lists, the UPDATE maker's row and the search
// hits: one engine, its modes chosen by options. The grid is read through RowSource, so the pane's view and a
// test's table serve alike.
#pragma once
#include "workbench/grid/GridSearch.h"
#include "workbench/grid/ValueLiteral.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace grid {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int ColumnCount() const = 0;
    virtual QString Caption(int column) const = 0;
    virtual bool Visible(int column) const = 0;
    // The ADO type code of the column's field; -1 when it cannot be read.
    virtual int Type(int column) const = 0;
    // True when the row (0-based) exists; reads on as needed.
    virtual bool HasRow(qint64 row) = 0;
    // The cell's text; isNull tells a NULL apart from "".
    virtual QString Cell(qint64 row, int column, bool &isNull) = 0;
    // The cell's typed value (a null QVariant for NULL); sources that hold only texts hand the text.
    virtual QVariant Value(qint64 row, int column);
};

enum class WalkMode { Insert, Update, Search };

struct WalkOptions {
    WalkMode mode = WalkMode::Insert;
    bool quiet = false;     // of_Ins: no identity lines, "-- GO" after every statement
    int walk = 1;           // 1: every row from the current one (or the selection); 0: the current row only
    int firstColumn = 0;    // 1 leaves the first grid column out
    bool commented = false; // "/*" ... "*/"
    int valuesOnly = 0;     // 1 value lists of the visible columns, 2 of the current column
    bool oracle = false;    // no identity and no "-- GO" lines
    bool library = false;   // the command library's pane: identity around every statement, "-- GO" after each
    QString recordSource;   // the statement the grid was filled from
    QString history;        // the pane's query history, newest first
    QString search; // the search request: the kind digit and the text with its markers
};

struct WalkResult {
    QString text;          // the collected statements, the single row's text, or the search items
    QString table;         // the table name the statements use
    qint64 row = -1;       // the row the grid stands on afterwards
    bool cancelled = false;
    bool identity = false; // the single row was written in the identity case
};

// The table name of the statements: after " FROM " of the newest SELECT, "?" without one.
QString TableFromSource(const QString &recordSource, const QString &history, bool cutAtParenthesis);

class RowWalk {
public:
    RowWalk(RowSource &source, LiteralContext &literals) : m_source(source), m_literals(literals) {}

    // Polled between rows after pending events ran; true stops the walk.
    std::function<bool()> stopRequested;

    // Walks from currentRow (or over selection, in the order it was marked). currentColumn is the grid's current
    // column (value lists of mode 2 and the search).
    WalkResult Run(const WalkOptions &options, qint64 currentRow, int currentColumn, const QList<qint64> &selection);

private:
    QString rowText(const WalkOptions &o, qint64 row, int currentColumn, const QString &table, bool identity);
    QString searchRow(const WalkOptions &o, qint64 row, int currentColumn, bool &found);

    RowSource &m_source;
    LiteralContext &m_literals;
    SearchRequest m_search;
    QString m_previous; // repeated-values test
};

} // namespace grid
