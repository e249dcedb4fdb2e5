/*
 * Implements ADO-style Connection, Recordset, Fields and Properties objects over a pluggable
 * provider. A Connection holds shared ConnectionData with the open provider. Execute streams each
 * result set through StoringSink into compact RowStores, and the Recordset shares this immutable
 * vector of sets with any recordsets later made by NextRecordset. Opening forward-only on an open
 * connection instead pulls rows one at a time through a provider cursor, so only the current row
 * is held in memory. Nothing throws: each call sets or clears an error text in the shared data,
 * and most calls return false on failure. Filter and Sort build an index view over the stored rows
 * without copying them.
 */
#include "platform/data/Ado.h"
#include "platform/data/Decimal.h"

#include "platform/data/ConnectionString.h"
#include "platform/data/ProviderFactory.h"
#include "platform/data/RecordsetCriteria.h"
#include "platform/data/RowStore.h"
#include "platform/text/TextHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSysInfo>
#include <algorithm>
#include <numeric>

namespace ado {

namespace {

const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kOpen = QStringLiteral("Operation is not allowed when the object is open.");
const QString kNoCurrent = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
const QString kNotFound =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
const QString kForwardOnly = QStringLiteral("Rowset does not support fetching backward.");
const QString kForwardOnlyView =
    QStringLiteral("Current provider does not support the necessary interface for sorting or filtering.");
const QString kBadArgs = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// Every 't' is removed from the pattern, then trimmed so the space left before it goes too.
QString localeTimeFormat(const QLocale &loc)
{
    QString f = loc.timeFormat(QLocale::LongFormat);
    // Long formats carry the time zone ("t"); values from a server have none.
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

QString dateText(const QDate &d)
{
    const QLocale loc = QLocale();
    // Under the C locale, dates use a fixed ISO-style pattern rather than the locale's short
    // format.
    if (loc.language() == QLocale::C)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return loc.toString(d, QLocale::ShortFormat);
}

QString timeText(const QTime &t)
{
    const QLocale loc = QLocale();
    if (loc.language() == QLocale::C)
        return t.toString(QStringLiteral("HH:mm:ss"));
    return loc.toString(t, localeTimeFormat(loc));
}

// The string is rebuilt from its parsed pairs, leaving out Password and PWD. '=' inside a key is
// doubled and values are quoted so the output parses back to the same pairs. Every pair ends with
// ';'.
QString withoutPassword(const QString &connectionString)
{
    const auto pairs = ParseConnectionString(connectionString);
    QString out;
    for (const auto &p : pairs) {
        if (p.first.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
            p.first.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            continue;
        QString key = p.first;
        key.replace(QLatin1Char('='), QLatin1String("=="));
        out += key + QLatin1Char('=') + QuoteConnectionValue(p.second) + QLatin1Char(';');
    }
    return out;
}

} // namespace

QString ValueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<embedded::Decimal>())
        return value.value<embedded::Decimal>().toShortString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::NumStr(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A value on 1899-12-30 is treated as having no date and shows only its time. Midnight on
        // any day shows only the date, and that includes 1899-12-30 at midnight.
        const bool noDate = dt.date() == QDate(1899, 12, 30);
        const bool noTime = dt.time() == QTime(0, 0);
        if (noDate && !noTime)
            return timeText(dt.time());
        if (noTime)
            return dateText(dt.date());
        return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
    }
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QByteArray:
        // Example: the bytes 0x0a 0xff give "0x0AFF".
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
        return value.toString();
    }
}

QStringList SplitBatches(const QString &script, QList<int> *startLines)
{
    QStringList batches;
    if (startLines)
        startLines->clear();
    QString current;
    int currentStart = 1;
    int line = 1;
    qsizetype pos = 0;
    const qsizetype n = script.size();
    auto flush = [&]() {
        // Batches that hold only whitespace are dropped, and no start line is recorded for them.
        if (!current.trimmed().isEmpty()) {
            batches.append(current);
            if (startLines)
                startLines->append(currentStart);
        }
        current.clear();
    };
    while (pos < n) {
        qsizetype end = script.indexOf(QLatin1Char('\n'), pos);
        const qsizetype next = end < 0 ? n : end + 1;
        QString text = script.mid(pos, next - pos);
        QString bare = text;
        while (bare.endsWith(QLatin1Char('\n')) || bare.endsWith(QLatin1Char('\r')))
            bare.chop(1);
        if (bare.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            flush();
            currentStart = line + 1;
        } else {
            current += text;
        }
        pos = next;
        ++line;
    }
    flush();
    return batches;
}

// ---------------------------------------------------------------- data

struct ConnectionData {
    QString connectionString;
    QString provider;
    // Separates a provider set explicitly, even an empty one, from the provider named in the
    // connection string.
    bool providerSet = false;
    // A database chosen while the connection is closed. Open applies it as the initial catalog and
    // then clears it.
    QString pendingDatabase;
    int commandTimeout = 30;
    int connectionTimeout = 15;
    // A non-null impl means Open succeeded. The destructor closes it when the last Connection or
    // Recordset sharing this data goes away.
    std::unique_ptr<ado::Provider> impl;
    QString description;
    ConnectionParams params;
    QString errors;
    QStringList messages;

    ~ConnectionData()
    {
        if (impl)
            impl->close();
    }
};

// A result set a client cursor keeps: its columns and its rows, stored compactly.
struct StoredSet {
    QList<ColumnInfo> columns;
    RowStore rows;
};

struct RecordsetData {
    bool open = false;
    // Immutable and shared with the recordsets that NextRecordset returns. setIndex picks the set
    // this recordset shows.
    std::shared_ptr<const std::vector<StoredSet>> sets;
    int setIndex = 0;
    qint64 rowsAffected = -1;
    QString source;
    // Keeps a connection opened from a connection string alive as long as the recordset, including
    // a forward-only cursor that reads through it.
    std::shared_ptr<ConnectionData> ownConnection; // when opened from a connection string

    QString filter;
    std::shared_ptr<const detail::FilterNode> filterNode;
    QString sort;
    QList<detail::SortKey> sortKeys;
    bool useView = false;
    // Store row numbers in filtered and sorted order. When useView is set, pos indexes this vector
    // instead of the store.
    std::vector<int> view;
    // For stored sets, -1 means BOF and count() means EOF. For forward-only sets, pos is the
    // number of rows fetched so far minus one, and equals the row count once the end is reached.
    qint64 pos = 0;
    // Mutable so that const getters can record why they failed.
    mutable QString error;

    // Forward-only: the rows come from the cursor one at a time; live holds the columns and the current row.
    std::unique_ptr<RowCursor> cursor;
    ResultSet live;
    bool forwardOnly = false;
    bool atEnd = false;

    // Valid only while open: a closed stored recordset has no sets to index.
    const QList<ColumnInfo> &columns() const { return forwardOnly ? live.columns : (*sets)[size_t(setIndex)].columns; }
    const RowStore &rows() const { return (*sets)[size_t(setIndex)].rows; }
    qint64 count() const { return useView ? qint64(view.size()) : qint64(rows().size()); }
    int rowAt(qint64 i) const { return useView ? view[size_t(i)] : int(i); }
    bool hasCurrent() const
    {
        return forwardOnly ? open && !live.rows.isEmpty() : open && pos >= 0 && pos < count();
    }
    QVariant currentValue(int column) const
    {
        return forwardOnly ? live.rows.first().value(column) : rows().value(rowAt(pos), column);
    }

    // Forward-only: reads the next row; false at the end (or on an error, kept in error).
    bool fetchNext()
    {
        if (atEnd)
            return false;
        if (live.rows.isEmpty())
            live.rows.append(QVariantList());
        if (cursor->fetch(&live.rows.first())) {
            ++pos;
            return true;
        }
        live.rows.clear();
        atEnd = true;
        // The last increment makes pos equal the number of rows read, which RecordCount reports.
        // Example: three rows leave pos at 3.
        ++pos;
        const QString why = cursor->error();
        cursor.reset();
        if (!why.isEmpty())
            error = why;
        return why.isEmpty();
    }

    // Returns false so that members can write "return d->fail(...)" directly.
    bool fail(const QString &text) const
    {
        error = text;
        return false;
    }
    void ok() const
    {
        if (!error.isEmpty())
            error.clear();
    }

    // error is left as it is; Close clears it separately.
    void reset()
    {
        open = false;
        sets.reset();
        setIndex = 0;
        rowsAffected = -1;
        source.clear();
        ownConnection.reset();
        filter.clear();
        filterNode.reset();
        sort.clear();
        sortKeys.clear();
        useView = false;
        view.clear();
        pos = 0;
        cursor.reset();
        live = ResultSet();
        forwardOnly = false;
        atEnd = false;
    }

    void rebuildView()
    {
        // With neither a filter nor a sort, the view is dropped and rows are read from the store
        // directly. Every rebuild moves the position to the first row.
        if (!filterNode && sortKeys.isEmpty()) {
            useView = false;
            view.clear();
        } else {
            const RowStore &store = rows();
            const qsizetype n = store.size();
            view.clear();
            view.reserve(size_t(n));
            for (qsizetype i = 0; i < n; ++i) {
                if (!filterNode || detail::MatchesFilter(*filterNode, store.row(i)))
                    view.push_back(int(i));
            }
            if (!sortKeys.isEmpty()) {
                // The sort columns' values, made once rather than at every comparison.
                std::vector<QVariantList> keys(size_t(sortKeys.size()));
                for (qsizetype k = 0; k < sortKeys.size(); ++k) {
                    keys[size_t(k)].reserve(n);
                    for (qsizetype i = 0; i < n; ++i)
                        keys[size_t(k)].append(store.value(i, sortKeys.at(k).column));
                }
                // stable_sort keeps rows with equal keys in their stored order. A descending key
                // reverses only its own comparison.
                std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
                    for (qsizetype k = 0; k < sortKeys.size(); ++k) {
                        const detail::SortKey &key = sortKeys.at(k);
                        const QVariantList &values = keys[size_t(k)];
                        const int c = detail::CompareColumnValues(values.at(a), values.at(b),
                                                                  columns().value(key.column).type);
                        if (c != 0)
                            return key.descending ? c > 0 : c < 0;
                    }
                    return false;
                });
            }
            useView = true;
        }
        pos = 0;
    }
};

// Keeps the rows of every result set of an Execute as the server reads them, typed and compact. A set that ended
// with an error is dropped whole, as a server that gives whole results drops it.
class StoringSink : public RowSink {
public:
    void beginSet(const ExecResult &soFar) override
    {
        // The new set's number comes from the latest event, and its store is sized to that set's
        // column count.
        const int set = soFar.events.last().set;
        m_stores.push_back({set, RowStore(int(soFar.sets.at(set).columns.size()))});
    }
    void row(const QVariantList &values) override { m_stores.back().second.append(values); }
    void rowCells(const Cell *cells, int count) override { m_stores.back().second.append(cells, count); }
    void endSet() override {}
    void failSet() override
    {
        // The store being filled is discarded and its set number recorded, so take skips the set
        // and setCount leaves it out.
        m_failed.push_back(m_stores.back().first);
        m_stores.pop_back();
    }

    // The sets of the result that a record set opens on.
    qsizetype setCount(const QList<ResultSet> &sets) const { return sets.size() - qsizetype(m_failed.size()); }

    // The sets of the result with their rows: those streamed here, or those the provider kept in the result.
    std::vector<StoredSet> take(QList<ResultSet> sets)
    {
        std::vector<StoredSet> out;
        out.reserve(size_t(sets.size()));
        // m_stores is filled in set order, so one iterator advances alongside i. A set with no
        // streamed store is copied row by row from the rows the provider kept in the result.
        auto streamed = m_stores.begin();
        for (int i = 0; i < sets.size(); ++i) {
            if (std::find(m_failed.cbegin(), m_failed.cend(), i) != m_failed.cend())
                continue;
            ResultSet &set = sets[i];
            StoredSet stored;
            if (streamed != m_stores.end() && streamed->first == i) {
                stored.rows = std::move(streamed->second);
                ++streamed;
            } else {
                stored.rows = RowStore(int(set.columns.size()));
                // Each row's values go as they are stored, so that the result is not held twice.
                for (QVariantList &row : set.rows) {
                    stored.rows.append(row);
                    row = QVariantList();
                }
            }
            stored.columns = std::move(set.columns);
            out.push_back(std::move(stored));
        }
        return out;
    }

private:
    std::vector<std::pair<int, RowStore>> m_stores;
    std::vector<int> m_failed;
};

// ---------------------------------------------------------------- Field

bool Field::isValid() const { return d && d->open && index >= 0 && index < d->columns().size(); }

QString Field::Name() const { return isValid() ? d->columns().at(index).name : QString(); }
int Field::Type() const { return isValid() ? d->columns().at(index).type : int(adEmpty); }
int Field::DefinedSize() const { return isValid() ? d->columns().at(index).definedSize : 0; }
int Field::Precision() const { return isValid() ? d->columns().at(index).precision : 0; }
int Field::NumericScale() const { return isValid() ? d->columns().at(index).numericScale : 0; }

// Checks run in order: closed, unknown column, then no current row. Each failure records its text
// on the recordset and returns a null QVariant.
QVariant Field::Value() const
{
    if (!d)
        return {};
    if (!d->open) {
        d->fail(kClosed);
        return {};
    }
    if (!isValid()) {
        d->fail(kNotFound);
        return {};
    }
    if (!d->hasCurrent()) {
        d->fail(kNoCurrent);
        return {};
    }
    d->ok();
    return d->currentValue(index);
}

qint64 Field::ActualSize() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (Type()) {
    case adChar:
    case adVarChar:
    case adLongVarChar:
        return v.toString().size();
    case adWChar:
    case adVarWChar:
    case adLongVarWChar:
        // Wide text counts two bytes per character: "abc" in an adVarWChar column gives 6. Types
        // not listed here report DefinedSize, and a null value gives 0.
        return qint64(v.toString().size()) * 2;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return v.toByteArray().size();
    default:
        return DefinedSize();
    }
}

// ---------------------------------------------------------------- Fields

int Fields::Count() const { return d && d->open ? int(d->columns().size()) : 0; }

Field Fields::Item(int index) const
{
    if (!d)
        return {};
    if (!d->open) {
        d->fail(kClosed);
        return {};
    }
    if (index < 0 || index >= d->columns().size()) {
        d->fail(kNotFound);
        return {};
    }
    d->ok();
    return Field(d, index);
}

Field Fields::Item(const QString &name) const
{
    if (!d)
        return {};
    if (!d->open) {
        d->fail(kClosed);
        return {};
    }
    // The name is trimmed before the lookup. On a miss, the name as given is appended to the error
    // text.
    const int i = detail::ColumnIndex(d->columns(), name.trimmed());
    if (i < 0) {
        d->fail(kNotFound + QStringLiteral(" (%1)").arg(name));
        return {};
    }
    d->ok();
    return Field(d, i);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_shared<RecordsetData>()) {}

bool Recordset::Open(const QString &source, const Connection &activeConnection, int cursorType, int, int options)
{
    if (d->open)
        return d->fail(kOpen);
    // This path is taken only for an open provider that returns a cursor. If openCursor returns
    // null, the command runs through Execute below.
    if (cursorType == adOpenForwardOnly && activeConnection.d->impl && activeConnection.d->impl->isOpen()) {
        // Read as the rows come, when the provider can: nothing waits for, or holds, the whole result.
        activeConnection.d->errors.clear();
        activeConnection.d->messages.clear();
        if (auto cursor = activeConnection.d->impl->openCursor(source, activeConnection.d->commandTimeout)) {
            d->forwardOnly = true;
            d->live.columns = cursor->columns();
            d->cursor = std::move(cursor);
            d->source = source;
            d->open = true;
            // pos starts at -1 so that the first fetchNext lands on row 0.
            d->pos = -1;
            d->ok();
            if (!d->fetchNext() && !d->error.isEmpty()) {
                const QString why = d->error;
                // The owning overload set ownConnection before calling here and clears it on
                // failure, so the reset keeps it.
                auto keep = d->ownConnection;
                d->reset();
                d->ownConnection = keep;
                return d->fail(why);
            }
            return true;
        }
    }
    Connection conn = activeConnection;
    Recordset r = conn.Execute(source, nullptr, options);
    // The copy shares the same ConnectionData, so its Errors are the command's errors. Any error
    // fails Open, even when result sets came back.
    if (!conn.Errors().isEmpty())
        return d->fail(conn.Errors());
    d->ok();
    // A command that returns no set, such as an update, still succeeds but leaves the recordset
    // closed.
    if (r.d->open) {
        auto keep = d->ownConnection;
        *d = std::move(*r.d);
        d->ownConnection = keep;
    }
    return true;
}

bool Recordset::Open(const QString &source, const QString &connectionString, int cursorType, int lockType, int options)
{
    if (d->open)
        return d->fail(kOpen);
    Connection conn;
    if (!conn.Open(connectionString))
        return d->fail(conn.Errors());
    d->ownConnection = conn.d;
    if (!Open(source, conn, cursorType, lockType, options)) {
        d->ownConnection.reset();
        return false;
    }
    // When the command gave no rows, the private connection is released, which closes it if
    // nothing else holds it.
    if (!d->open)
        d->ownConnection.reset();
    return true;
}

void Recordset::Close()
{
    d->reset();
    d->ok();
}

int Recordset::State() const { return d->open ? adStateOpen : adStateClosed; }
QString Recordset::Source() const { return d->source; }

bool Recordset::EOF_() const
{
    if (d->forwardOnly)
        return !d->hasCurrent();
    // An empty set reports EOF at any position.
    return !d->open || d->count() == 0 || d->pos >= d->count();
}

bool Recordset::BOF() const
{
    // True only when closed, or when the set ended with no row at all.
    if (d->forwardOnly)
        return !d->open || (d->atEnd && d->pos == 0);
    return !d->open || d->count() == 0 || d->pos < 0;
}

bool Recordset::MoveFirst()
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly) {
        // Already at the first record (or the set is empty): nothing to go back to.
        if (d->pos > 0)
            return d->fail(kForwardOnly);
        d->ok();
        return true;
    }
    d->pos = 0;
    d->ok();
    return true;
}

bool Recordset::MoveLast()
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly)
        return d->fail(kForwardOnly);
    // On an empty set, pos becomes 0, which equals count, so EOF and BOF are both true.
    d->pos = d->count() > 0 ? d->count() - 1 : 0;
    d->ok();
    return true;
}

bool Recordset::MoveNext()
{
    if (!d->open)
        return d->fail(kClosed);
    if (EOF_())
        return d->fail(kNoCurrent);
    d->ok();
    if (d->forwardOnly)
        return d->fetchNext() || d->error.isEmpty();
    ++d->pos;
    return true;
}

bool Recordset::MovePrevious()
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly)
        return d->fail(kForwardOnly);
    if (BOF())
        return d->fail(kNoCurrent);
    --d->pos;
    d->ok();
    return true;
}

bool Recordset::Move(qint64 numRecords)
{
    if (!d->open)
        return d->fail(kClosed);
    if (numRecords == 0) {
        if (!d->hasCurrent())
            return d->fail(kNoCurrent);
        d->ok();
        return true;
    }
    if (d->forwardOnly && numRecords < 0)
        return d->fail(kForwardOnly);
    if ((numRecords > 0 && EOF_()) || (numRecords < 0 && BOF()))
        return d->fail(kNoCurrent);
    if (d->forwardOnly) {
        d->ok();
        for (qint64 i = 0; i < numRecords; ++i)
            if (!d->fetchNext())
                return d->error.isEmpty();
        return true;
    }
    const qint64 target = d->pos + numRecords;
    // Overshooting is not an error: the target is clamped to the ends. Example: count 5 and pos 2,
    // Move(10) gives 5 (EOF) and Move(-10) gives -1 (BOF).
    d->pos = std::clamp<qint64>(target, -1, d->count());
    d->ok();
    return true;
}

qint64 Recordset::RecordCount() const
{
    // A forward-only set knows its count once it has been read to the end.
    if (d->forwardOnly)
        return d->open && d->atEnd ? d->pos : -1;
    return d->open ? d->count() : -1;
}

qint64 Recordset::AbsolutePosition() const
{
    if (d->forwardOnly)
        return !d->open ? adPosUnknown : d->atEnd ? (d->pos == 0 ? adPosUnknown : adPosEOF) : d->pos + 1;
    if (!d->open || d->count() == 0)
        return adPosUnknown;
    if (d->pos < 0)
        return adPosBOF;
    if (d->pos >= d->count())
        return adPosEOF;
    return d->pos + 1;
}

bool Recordset::setAbsolutePosition(qint64 position)
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly)
        return d->fail(kForwardOnly);
    // Positions are 1-based and counted within the current view.
    if (position < 1 || position > d->count())
        return d->fail(kBadArgs);
    d->pos = position - 1;
    d->ok();
    return true;
}

QVariant Recordset::Bookmark() const
{
    if (!d->open) {
        d->fail(kClosed);
        return {};
    }
    if (d->forwardOnly) {
        d->fail(kForwardOnly);
        return {};
    }
    if (!d->hasCurrent()) {
        d->fail(kNoCurrent);
        return {};
    }
    d->ok();
    // The bookmark is the store row number plus one, returned as a double. It does not depend on
    // filter or sort, so it stays valid when the view changes.
    return double(d->rowAt(d->pos) + 1);
}

bool Recordset::setBookmark(const QVariant &bookmark)
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly)
        return d->fail(kForwardOnly);
    bool ok = false;
    const double v = bookmark.toDouble(&ok);
    // The range is checked against all stored rows. A row that is in range but filtered out fails
    // with kNoCurrent below.
    if (!ok || v < 1 || v > d->rows().size())
        return d->fail(kBadArgs);
    const int row = int(v) - 1;
    if (!d->useView) {
        d->pos = row;
    } else {
        const auto it = std::find(d->view.begin(), d->view.end(), row);
        if (it == d->view.end())
            return d->fail(kNoCurrent);
        d->pos = it - d->view.begin();
    }
    d->ok();
    return true;
}

QString Recordset::Filter() const { return d->filter; }

bool Recordset::setFilter(const QString &criteria)
{
    if (!d->open)
        return d->fail(kClosed);
    const QString text = criteria.trimmed();
    // An empty criterion or "0" clears the filter, as adFilterNone does.
    if (text.isEmpty() || text == QLatin1String("0"))
        return setFilter(adFilterNone);
    if (d->forwardOnly)
        return d->fail(kForwardOnlyView);
    QString why;
    auto node = detail::CompileFilter(text, d->columns(), &why);
    // When compilation fails, the previous filter and view stay in place.
    if (!node)
        return d->fail(kBadArgs + QStringLiteral(" Filter: ") + why + QLatin1Char('.'));
    // The criteria are kept as given, not trimmed. The new filter combines with any sort in
    // rebuildView, which moves to the first row.
    d->filter = criteria;
    d->filterNode = std::move(node);
    d->rebuildView();
    d->ok();
    return true;
}

bool Recordset::setFilter(int filterGroup)
{
    if (!d->open)
        return d->fail(kClosed);
    if (filterGroup != adFilterNone)
        return d->fail(kBadArgs);
    // Clearing the filter on a forward-only set does nothing and succeeds.
    if (d->forwardOnly) {
        d->ok();
        return true;
    }
    d->filter.clear();
    d->filterNode.reset();
    d->rebuildView();
    d->ok();
    return true;
}

QString Recordset::Sort() const { return d->sort; }

bool Recordset::setSort(const QString &sort)
{
    if (!d->open)
        return d->fail(kClosed);
    if (d->forwardOnly) {
        if (!sort.trimmed().isEmpty())
            return d->fail(kForwardOnlyView);
        d->ok();
        return true;
    }
    QList<detail::SortKey> keys;
    if (!sort.trimmed().isEmpty()) {
        QString why;
        if (!detail::ParseSort(sort, d->columns(), &keys, &why))
            return d->fail(kBadArgs + QStringLiteral(" Sort: ") + why + QLatin1Char('.'));
    }
    d->sort = sort.trimmed();
    // An empty or blank sort leaves keys empty, which removes the ordering.
    d->sortKeys = keys;
    d->rebuildView();
    d->ok();
    return true;
}

QString Recordset::GetString(int stringFormat, qint64 numRows, const QString &columnDelimiter,
                             const QString &rowDelimiter, const QString &nullExpr)
{
    if (!d->open) {
        d->fail(kClosed);
        return {};
    }
    if (stringFormat != adClipString) {
        d->fail(kBadArgs);
        return {};
    }
    if (!d->hasCurrent()) {
        d->fail(kNoCurrent);
        return {};
    }
    QString out;
    const int cols = int(d->columns().size());
    qint64 written = 0;
    // Output starts at the current row and moves the position forward, so reading every row leaves
    // the recordset at EOF. A negative numRows means no limit. Example: rows (a,b) and (c,null)
    // with "\t", "\r" and an empty nullExpr give "a\tb\rc\t\r".
    while ((d->forwardOnly ? d->hasCurrent() : d->pos < d->count()) && (numRows < 0 || written < numRows)) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                out += columnDelimiter;
            const QVariant v = d->currentValue(c);
            out += v.isNull() ? nullExpr : ValueText(v);
        }
        out += rowDelimiter;
        ++written;
        if (!d->forwardOnly)
            ++d->pos;
        else if (!d->fetchNext() && !d->error.isEmpty())
            return out;
    }
    d->ok();
    return out;
}

Recordset Recordset::NextRecordset(qint64 *recordsAffected)
{
    Recordset next;
    if (recordsAffected)
        *recordsAffected = -1;
    if (!d->open) {
        d->fail(kClosed);
        return next;
    }
    d->ok();
    // The next recordset shares the same stored sets and only moves the index. When there is no
    // further set, or the set is forward-only, a closed recordset comes back and rowsAffected goes
    // to the caller instead.
    if (!d->forwardOnly && d->setIndex + 1 < d->sets->size()) {
        next.d->open = true;
        next.d->sets = d->sets;
        next.d->setIndex = d->setIndex + 1;
        next.d->rowsAffected = d->rowsAffected;
        next.d->source = d->source;
        next.d->ownConnection = d->ownConnection;
    } else if (recordsAffected) {
        *recordsAffected = d->rowsAffected;
    }
    return next;
}

ado::Fields Recordset::Fields() const { return ado::Fields(d); }
Field Recordset::Fields(int index) const { return ado::Fields(d).Item(index); }
Field Recordset::Fields(const QString &name) const { return ado::Fields(d).Item(name); }

QString Recordset::Error() const { return d->error; }

// ---------------------------------------------------------------- Properties

Property Properties::Item(int index) const
{
    // An out-of-range index, or an unmatched name below, gives a default Property.
    if (index < 0 || index >= items.size())
        return {};
    return items.at(index);
}

Property Properties::Item(const QString &name) const
{
    for (const Property &p : items) {
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return {};
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : d(std::make_shared<ConnectionData>()) {}

QString Connection::ConnectionString() const { return d->connectionString; }

void Connection::setConnectionString(const QString &text)
{
    // The string cannot change while a provider is open.
    if (d->impl) {
        d->errors = kOpen;
        return;
    }
    d->errors.clear();
    d->connectionString = text;
}

bool Connection::Open(const QString &connectionString, const QString &userId, const QString &password, int)
{
    if (d->impl) {
        d->errors = kOpen;
        return false;
    }
    d->errors.clear();
    d->messages.clear();
    if (!connectionString.isEmpty())
        d->connectionString = connectionString;
    // Explicit user and password override the string. The provider from setProvider applies only
    // when the string names none, and a pending database replaces the initial catalog.
    ConnectionParams params = ParseConnectionParams(d->connectionString);
    if (!userId.isEmpty())
        params.userId = userId;
    if (!password.isEmpty())
        params.password = password;
    if (d->providerSet && params.provider.isEmpty())
        params.provider = d->provider;
    if (!d->pendingDatabase.isEmpty())
        params.initialCatalog = d->pendingDatabase;

    ProviderChoice choice = MakeProvider(params, d->connectionTimeout);
    if (!choice.provider) {
        d->errors = choice.error;
        return false;
    }
    const QString error = choice.provider->open(params);
    if (!error.isEmpty()) {
        // A provider that fails to open is closed before being dropped, and impl stays null.
        choice.provider->close();
        d->errors = error;
        return false;
    }
    d->impl = std::move(choice.provider);
    d->description = choice.description;
    d->params = params;
    d->pendingDatabase.clear();
    const QString persist = ConnectionStringValue(ParseConnectionString(d->connectionString),
                                                  {QStringLiteral("Persist Security Info")});
    // The password stays out of the string once the connection is open, unless the string asks to keep it.
    if (persist.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 &&
        persist.compare(QLatin1String("Yes"), Qt::CaseInsensitive) != 0)
        d->connectionString = withoutPassword(d->connectionString);
    return true;
}

Recordset Connection::Execute(const QString &commandText, qint64 *recordsAffected, int options)
{
    Recordset rs;
    if (recordsAffected)
        *recordsAffected = -1;
    d->messages.clear();
    // Messages from an earlier call are cleared even when the connection is closed.
    if (!d->impl || !d->impl->isOpen()) {
        d->errors = kClosed;
        return rs;
    }
    d->errors.clear();
    StoringSink sink;
    ExecResult r = d->impl->executeStreaming(commandText, d->commandTimeout, &sink);
    d->messages = r.messages;
    if (recordsAffected)
        *recordsAffected = r.rowsAffected;
    // Result sets the command produced before an error are kept, and the error is told too.
    d->errors = r.error;
    // options -1 means no options were given. Sets that failed while streaming are not counted, so
    // a command whose only set failed returns a closed recordset.
    if (sink.setCount(r.sets) == 0 || (options != -1 && (options & adExecuteNoRecords)))
        return rs;
    rs.d->open = true;
    rs.d->rowsAffected = r.rowsAffected;
    rs.d->sets = std::make_shared<const std::vector<StoredSet>>(sink.take(std::move(r.sets)));
    rs.d->source = commandText;
    return rs;
}

void Connection::Close()
{
    // Closing an already closed connection records kClosed.
    if (!d->impl) {
        d->errors = kClosed;
        return;
    }
    d->impl->close();
    d->impl.reset();
    d->errors.clear();
}

int Connection::State() const { return d->impl && d->impl->isOpen() ? adStateOpen : adStateClosed; }

int Connection::CommandTimeout() const { return d->commandTimeout; }
// Negative timeouts are stored as 0.
void Connection::setCommandTimeout(int seconds) { d->commandTimeout = std::max(0, seconds); }
int Connection::ConnectionTimeout() const { return d->connectionTimeout; }
void Connection::setConnectionTimeout(int seconds) { d->connectionTimeout = std::max(0, seconds); }

QString Connection::DefaultDatabase() const
{
    // While closed, this returns the pending name that Open will apply, not the server's database.
    if (!d->impl)
        return d->pendingDatabase;
    return d->impl->currentDatabase();
}

bool Connection::setDefaultDatabase(const QString &name)
{
    if (!d->impl) {
        d->errors.clear();
        // The name only takes effect at the next Open; nothing is checked until then.
        d->pendingDatabase = name;
        return true;
    }
    const QString error = d->impl->setDatabase(name);
    d->errors = error;
    return error.isEmpty();
}

QString Connection::Provider() const
{
    if (d->providerSet)
        return d->provider;
    return ParseConnectionParams(d->connectionString).provider;
}

void Connection::setProvider(const QString &provider)
{
    if (d->impl) {
        d->errors = kOpen;
        return;
    }
    d->errors.clear();
    d->provider = provider;
    d->providerSet = true;
}

ado::Properties Connection::Properties() const
{
    const bool open = d->impl != nullptr;
    // An open connection reports the parameters it was opened with; a closed one parses the
    // current string.
    const ConnectionParams p = open ? d->params : ParseConnectionParams(d->connectionString);
    const auto pairs = ParseConnectionString(d->connectionString);
    ado::Properties props;
    auto add = [&](const char *name, const QVariant &value) { props.items.append(Property(QString::fromLatin1(name), value)); };
    add("Current Catalog", open ? d->impl->currentDatabase() : p.initialCatalog);
    add("Provider", p.provider);
    add("Provider Friendly Name", d->description);
    add("Data Source", p.dataSource);
    add("Initial Catalog", p.initialCatalog);
    add("User ID", p.userId);
    add("Integrated Security", p.integratedSecurity ? QStringLiteral("SSPI") : QString());
    // This is a boolean that is true only when the string's value is "True", in any case.
    add("Persist Security Info",
        ConnectionStringValue(pairs, {QStringLiteral("Persist Security Info")}).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    add("Connect Timeout", d->connectionTimeout);
    add("Command Timeout", d->commandTimeout);
    add("DBMS Name", (ProviderKindFor(p) == ProviderKind::OracleOdbc || ProviderKindFor(p) == ProviderKind::EmbeddedOracle) ? QStringLiteral("Oracle") : QStringLiteral("SQL Server"));
    add("Application Name", QCoreApplication::applicationName());
    add("Workstation ID", QSysInfo::machineHostName());
    add("Current Language", ConnectionStringValue(pairs, {QStringLiteral("Current Language")}));
    add("Network Address", ConnectionStringValue(pairs, {QStringLiteral("Network Address")}));
    // Index 15: the server name.
    add("Server Name", p.dataSource.trimmed());
    return props;
}

QString Connection::Errors() const { return d->errors; }
QStringList Connection::InfoMessages() const { return d->messages; }

} // namespace ado
