#include "platform/data/SqlRun.h"

#include "platform/data/Ado.h"
#include "platform/ProgramFolder.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/ProviderFactory.h"
#include "platform/data/Decimal.h"
#include "platform/text/SqlWords.h"
#include "platform/text/ScriptText.h"
#include "platform/text/TextFiles.h"

#include <QBuffer>
#include <QSaveFile>
#include <cstring>
#include <QDateTime>
#include <QIODevice>
#include <charconv>
#include <QFileInfo>

namespace ado {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Appends n bytes. QByteArray's own append of bytes goes through its general insert, a cost at every value.
void put(QByteArray *out, const char *bytes, qsizetype n)
{
    if (n <= 0)
        return;
    const qsizetype at = out->size();
    if (n > out->capacity() - at)
        out->reserve(std::max(at + n, 2 * out->capacity()));
    out->resize(at + n);
    std::memcpy(out->data() + at, bytes, size_t(n));
}

void appendNumber(QByteArray *out, auto value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    put(out, buf, r.ptr - buf);
}

void appendSpaces(QByteArray *out, qsizetype n)
{
    static const char spaces[] = "                                                                ";
    constexpr qsizetype kRun = sizeof spaces - 1;
    for (; n > 0; n -= kRun)
        put(out, spaces, std::min(n, kRun));
}

void writeDigits(char *to, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        to[i] = char('0' + value % 10);
        value /= 10;
    }
}

void appendDigits(QByteArray *out, int value, int digits)
{
    char buf[8];
    writeDigits(buf, value, digits);
    put(out, buf, digits);
}

void appendDate(QByteArray *out, QDate d)
{
    appendDigits(out, d.year(), 4);
    out->append('-');
    appendDigits(out, d.month(), 2);
    out->append('-');
    appendDigits(out, d.day(), 2);
}

// Text as UTF-8; plain ASCII is copied without a conversion of its own.
void appendText(QByteArray *out, QStringView s)
{
    const qsizetype at = out->size();
    out->resize(at + s.size());
    char *dst = out->data() + at;
    for (const QChar c : s) {
        if (c.unicode() >= 0x80) {
            out->truncate(at);
            out->append(s.toUtf8());
            return;
        }
        *dst++ = char(c.unicode());
    }
}

// A value as a query tool shows it, appended as UTF-8; returns its length in characters.
qsizetype appendCell(QByteArray *out, const QVariant &v)
{
    const qsizetype start = out->size();
    if (v.isNull()) {
        out->append("NULL");
        return 4;
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QTime t = dt.time();
        appendDate(out, dt.date());
        out->append(' ');
        appendDigits(out, t.hour(), 2);
        out->append(':');
        appendDigits(out, t.minute(), 2);
        out->append(':');
        appendDigits(out, t.second(), 2);
        out->append('.');
        appendDigits(out, t.msec(), 3);
        return out->size() - start;
    }
    case QMetaType::QDate:
        appendDate(out, v.toDate());
        return out->size() - start;
    case QMetaType::Bool:
        out->append(v.toBool() ? '1' : '0');
        return 1;
    case QMetaType::Int:
        appendNumber(out, v.toInt());
        return out->size() - start;
    case QMetaType::LongLong:
        appendNumber(out, v.toLongLong());
        return out->size() - start;
    // The shortest text that reads back as the same number.
    case QMetaType::Double:
        appendNumber(out, v.toDouble());
        return out->size() - start;
    case QMetaType::Float:
        appendNumber(out, v.toFloat());
        return out->size() - start;
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        appendText(out, s);
        return s.size();
    }
    default:
        break;
    }
    // Exact numbers as a query tool shows them: every digit and the column's scale.
    const QString s = v.metaType() == QMetaType::fromType<embedded::Decimal>()
                          ? static_cast<const embedded::Decimal *>(v.constData())->toString()
                          : ValueText(v);
    appendText(out, s);
    return s.size();
}

// UTF-16 units of UTF-8 text, as QString::fromUtf8 would hold it; -1 when the bytes are not valid UTF-8.
qsizetype utf16Length(QByteArrayView s)
{
    qsizetype units = 0;
    const auto *p = reinterpret_cast<const uchar *>(s.data());
    const auto *end = p + s.size();
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            ++p;
            ++units;
            continue;
        }
        int len = 0;
        char32_t cp = 0, least = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, least = 0x10000;
        } else {
            return -1;
        }
        if (end - p < len)
            return -1;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return -1;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        units += cp >= 0x10000 ? 2 : 1;
        p += len;
    }
    return units;
}

// The text of the last day a writer wrote, kept: a column's rows often share their day.
struct DayText {
    qint64 day = -1;
    char text[24] = "0000-00-00 00:00:00.000";
};

// A typed cell as appendCell writes its value: the same text, without the QVariant.
qsizetype appendCell(QByteArray *out, const Cell &cell, DayText *day)
{
    const qsizetype start = out->size();
    switch (cell.kind) {
    case Cell::Null:
        out->append("NULL");
        return 4;
    case Cell::Int:
    case Cell::BigInt:
        appendNumber(out, cell.number);
        return out->size() - start;
    case Cell::Bool:
        out->append(cell.number ? '1' : '0');
        return 1;
    case Cell::Double:
        appendNumber(out, cell.real);
        return out->size() - start;
    case Cell::Text: {
        // Valid UTF-8 goes out as it is; anything else as QString repairs it, and a leading byte order mark as
        // QString drops it.
        const qsizetype units = StartsWithByteOrderMark(cell.bytes()) ? -1 : utf16Length(cell.bytes());
        if (units < 0)
            break;
        put(out, cell.data, cell.size);
        return units;
    }
    case Cell::DateTime: {
        // "yyyy-MM-dd HH:mm:ss.zzz"
        char *text = day->text;
        if (cell.number != day->day) {
            const QDate date = QDate::fromJulianDay(cell.number);
            writeDigits(text, date.year(), 4);
            writeDigits(text + 5, date.month(), 2);
            writeDigits(text + 8, date.day(), 2);
            day->day = cell.number;
        }
        const int ms = cell.msecs;
        writeDigits(text + 11, ms / 3600000, 2);
        writeDigits(text + 14, ms / 60000 % 60, 2);
        writeDigits(text + 17, ms / 1000 % 60, 2);
        writeDigits(text + 20, ms % 1000, 3);
        put(out, text, 23);
        return 23;
    }
    case Cell::Decimal:
        if (embedded::Decimal::appendKeyText(cell.bytes(), cell.extra, out))
            return out->size() - start;
        break;
    case Cell::Bytes: {
        static const char hex[] = "0123456789ABCDEF";
        out->append("0x");
        for (const char c : cell.bytes()) {
            out->append(hex[uchar(c) >> 4]);
            out->append(hex[uchar(c) & 15]);
        }
        return out->size() - start;
    }
    case Cell::Variant:
        return appendCell(out, cell.value);
    }
    return appendCell(out, cell.toVariant());
}

QString cellText(const QVariant &v)
{
    QByteArray bytes;
    appendCell(&bytes, v);
    return QString::fromUtf8(bytes);
}

QString pad(const QString &s, int width, bool right)
{
    return right ? s.rightJustified(width) : s.leftJustified(width);
}

QString rightTrimmed(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

QString affectedText(qint64 n)
{
    return (n == 1 ? QStringLiteral("(1 row affected)") : QStringLiteral("(%1 rows affected)").arg(n)) + kCrLf;
}

// Header, rule and rows, then a blank line.
QString formatSet(const ResultSet &set)
{
    const int cols = int(set.columns.size());
    QList<int> widths(cols, 0);
    QList<bool> right(cols, false);
    QList<QStringList> cells;
    cells.reserve(set.rows.size());
    for (int c = 0; c < cols; ++c) {
        widths[c] = int(set.columns.at(c).name.size());
        right[c] = IsNumericDataType(set.columns.at(c).type);
    }
    for (const QVariantList &row : set.rows) {
        QStringList line;
        line.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            line.append(cellText(row.value(c)));
            widths[c] = std::max(widths[c], int(line.last().size()));
        }
        cells.append(line);
    }
    QString out;
    QStringList header, rule;
    for (int c = 0; c < cols; ++c) {
        header.append(pad(set.columns.at(c).name, widths[c], right[c]));
        rule.append(QString(widths[c], QLatin1Char('-')));
    }
    out += rightTrimmed(header.join(QLatin1Char(' '))) + kCrLf;
    out += rule.join(QLatin1Char(' ')) + kCrLf;
    for (const QStringList &line : cells) {
        QStringList padded;
        padded.reserve(cols);
        for (int c = 0; c < cols; ++c)
            padded.append(pad(line.at(c), widths[c], right[c]));
        out += rightTrimmed(padded.join(QLatin1Char(' '))) + kCrLf;
    }
    return out + kCrLf;
}

QString errorText(const ExecEvent &e)
{
    QString head = QStringLiteral("Msg %1, Level %2, State %3, ").arg(e.number).arg(e.severity).arg(e.state);
    if (!e.procedure.isEmpty())
        head += QStringLiteral("Procedure %1, ").arg(e.procedure);
    return head + QStringLiteral("Line %1").arg(e.line) + kCrLf + e.text + kCrLf;
}

// What the server reported, in the order it happened, from event first on.
QString formatEvents(const ExecResult &result, qsizetype first = 0)
{
    QString out;
    for (qsizetype i = first; i < result.events.size(); ++i) {
        const ExecEvent &e = result.events.at(i);
        switch (e.kind) {
        case ExecEvent::Rows:
            if (e.set >= 0 && e.set < result.sets.size())
                out += formatSet(result.sets.at(e.set));
            break;
        case ExecEvent::RowCount:
            out += affectedText(e.count) + kCrLf;
            break;
        case ExecEvent::Message:
            out += e.text + kCrLf;
            break;
        case ExecEvent::Error:
            out += errorText(e);
            break;
        }
    }
    return out;
}

// Characters a column's values take at most, from its declared type and size; long text is not padded past
// kMaxWidth (its values simply run on).
int declaredWidth(const ColumnInfo &c)
{
    constexpr int kMaxWidth = 256;
    switch (c.type) {
    case adBoolean: return 1;
    case adTinyInt: case adUnsignedTinyInt: return 3;
    case adSmallInt: return 6;
    case adInteger: return 11;
    case adBigInt: return 20;
    case adSingle: return 15;
    case adDouble: return 24;
    case adCurrency: return 21;
    case adDecimal: case adNumeric: return c.precision + 2;
    case adDate: case adDBTimeStamp: return 23;
    case adDBDate: return 10;
    case adGUID: return 38;
    case adBinary: case adVarBinary: case adLongVarBinary:
        return int(std::min<qint64>(kMaxWidth, 2 + 2 * qint64(std::max(0, c.definedSize))));
    default:
        return std::clamp(c.definedSize, 0, kMaxWidth);
    }
}

// Writes what a script prints as it comes. A result set's first rows are held so that a short result is padded
// to its values as before; a longer one is padded to what its columns declare and written row by row, in
// bounded memory.
class SqlRunWriter : public RowSink {
public:
    // crlf: every lone LF goes out as CR LF, as in a text file the system writes.
    SqlRunWriter(QIODevice *out, bool crlf) : m_out(out), m_crlf(crlf) { m_buffer.reserve(kFlushBytes + 4096); }

    void beginSet(const ExecResult &soFar) override
    {
        const qsizetype rowsEvent = soFar.events.size() - 1;
        // What happened before this set (messages, earlier sets and counts).
        ExecResult earlier;
        earlier.sets = soFar.sets;
        earlier.events = soFar.events.mid(0, rowsEvent);
        write(formatEvents(earlier, m_done).toUtf8());
        m_done = soFar.events.size();
        m_columns = soFar.sets.at(soFar.events.at(rowsEvent).set).columns;
        m_held.clear();
        m_streaming = false;
    }

    void row(const QVariantList &values) override
    {
        if (m_streaming)
            writeRow([&](qsizetype c) { return values.value(c); });
        else
            hold(values);
    }

    void rowCells(const Cell *cells, int count) override
    {
        if (m_streaming) {
            writeRow([&](qsizetype c) -> const Cell & { return c < count ? cells[c] : m_nullCell; });
            return;
        }
        // Held rows outlive the server's row: they keep values of their own.
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(cells[i].toVariant());
        hold(values);
    }

    void hold(const QVariantList &values)
    {
        m_held.append(values);
        if (m_held.size() < kHeldRows)
            return;
        // A long result: the widths its columns declare, or its first values where those are wider.
        m_streaming = true;
        writeHeader(true);
        writeHeld();
    }

    void writeHeld()
    {
        for (const QVariantList &held : std::as_const(m_held))
            writeRow([&](qsizetype c) { return held.value(c); });
        m_held.clear();
    }

    void endSet() override
    {
        if (!m_streaming) {
            writeHeader(false);
            writeHeld();
        }
        m_buffer.append("\r\n");
    }

    // What the batch printed after its last streamed set, or all of it when nothing was streamed.
    void finishBatch(const ExecResult &r, int batchStartLine)
    {
        if (r.events.isEmpty())
            write(FormatBatchResult(r, batchStartLine).toUtf8());
        else
            write(formatEvents(r, m_done).toUtf8());
        m_done = 0;
        flush();
    }

    void writeHeader(bool declared)
    {
        const int cols = int(m_columns.size());
        m_widths.assign(size_t(cols), 0);
        m_right.assign(size_t(cols), false);
        for (int c = 0; c < cols; ++c) {
            const ColumnInfo &info = m_columns.at(c);
            int width = std::max(int(info.name.size()), declared ? declaredWidth(info) : 0);
            for (const QVariantList &held : std::as_const(m_held))
                width = std::max(width, int(cellText(held.value(c)).size()));
            m_widths[size_t(c)] = width;
            m_right[size_t(c)] = IsNumericDataType(info.type);
        }
        QStringList header, rule;
        for (int c = 0; c < cols; ++c) {
            header.append(pad(m_columns.at(c).name, m_widths[size_t(c)], m_right[size_t(c)]));
            rule.append(QString(m_widths[size_t(c)], QLatin1Char('-')));
        }
        write((rightTrimmed(header.join(QLatin1Char(' '))) + kCrLf + rule.join(QLatin1Char(' ')) + kCrLf).toUtf8());
    }

    qsizetype appendValue(QByteArray *out, const QVariant &value) { return appendCell(out, value); }
    qsizetype appendValue(QByteArray *out, const Cell &cell) { return appendCell(out, cell, &m_day); }

    // valueAt(c) gives column c's value, a QVariant or a Cell.
    void writeRow(const auto &valueAt)
    {
        const qsizetype cols = qsizetype(m_widths.size());
        for (qsizetype c = 0; c < cols; ++c) {
            if (c > 0)
                m_buffer.append(' ');
            const int width = m_widths[size_t(c)];
            if (m_right[size_t(c)]) {
                // Right-aligned: the cell is written aside to learn its length, then after its padding.
                m_cell.truncate(0);
                const qsizetype n = appendValue(&m_cell, valueAt(c));
                if (n < width)
                    appendSpaces(&m_buffer, width - n);
                put(&m_buffer, m_cell.constData(), m_cell.size());
            } else {
                const qsizetype n = appendValue(&m_buffer, valueAt(c));
                if (n < width && c + 1 < cols)
                    appendSpaces(&m_buffer, width - n);
            }
        }
        qsizetype end = m_buffer.size();
        while (end > 0 && m_buffer.at(end - 1) == ' ')
            --end;
        m_buffer.truncate(end);
        m_buffer.append("\r\n");
        if (m_buffer.size() >= kFlushBytes)
            flush();
    }

    void write(const QByteArray &bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= kFlushBytes)
            flush();
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        const QByteArray &bytes = m_crlf ? withCrLf() : m_buffer;
        if (m_out->write(bytes) != bytes.size())
            m_failed = true;
        m_buffer.truncate(0);  // keeps its room: no allocation per flush
    }

    bool failed() const { return m_failed; }

private:
    // The buffer with a CR before every LF that has none; the buffer itself when nothing changes.
    const QByteArray &withCrLf()
    {
        const char *p = m_buffer.constData();
        const qsizetype n = m_buffer.size();
        qsizetype from = 0;
        bool changed = false;
        m_converted.truncate(0);
        for (const char *q = static_cast<const char *>(std::memchr(p, '\n', size_t(n))); q;
             q = static_cast<const char *>(std::memchr(q + 1, '\n', size_t(p + n - q - 1)))) {
            const qsizetype i = q - p;
            if ((i > 0 ? p[i - 1] : m_lastByte) != '\r') {
                m_converted.append(p + from, i - from);
                m_converted.append('\r');
                from = i;
                changed = true;
            }
        }
        m_lastByte = p[n - 1];
        if (!changed)
            return m_buffer;
        m_converted.append(p + from, n - from);
        return m_converted;
    }

    static constexpr qsizetype kFlushBytes = 64 * 1024;
    static constexpr qsizetype kHeldRows = 1000;
    QIODevice *m_out;
    bool m_crlf = false;
    char m_lastByte = 0;
    QByteArray m_converted;
    QList<ColumnInfo> m_columns;
    QList<QVariantList> m_held;
    bool m_streaming = false;
    QByteArray m_buffer;
    QByteArray m_cell;
    const Cell m_nullCell;
    DayText m_day;
    std::vector<int> m_widths;
    std::vector<bool> m_right;
    qsizetype m_done = 0;  // events of the running batch already written
    bool m_failed = false;
};

bool takeValue(const QStringList &args, int *i, const QString &attached, QString *value, QString *error)
{
    if (!attached.isEmpty()) {
        *value = attached;
        return true;
    }
    if (*i + 1 >= args.size()) {
        *error = QStringLiteral("The switch %1 needs a value.").arg(args.at(*i));
        return false;
    }
    *value = args.at(++*i);
    return true;
}

} // namespace

bool ParseSqlRunArgs(const QStringList &args, SqlRunOptions *options, QString *error)
{
    *options = SqlRunOptions();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.size() < 2 || (a.at(0) != QLatin1Char('-') && a.at(0) != QLatin1Char('/'))) {
            *error = QStringLiteral("Unexpected argument \"%1\".").arg(a);
            return false;
        }
        const QChar sw = a.at(1);
        const QString attached = a.mid(2);
        QString *target = nullptr;
        switch (sw.unicode()) {
        case 'S': target = &options->server; break;
        case 'd': target = &options->database; break;
        case 'i': target = &options->input; break;
        case 'o': target = &options->output; break;
        case 'U': target = &options->user; break;
        case 'P': target = &options->password; options->havePassword = true; break;
        default:
            *error = QStringLiteral("Unknown switch \"%1\".").arg(a);
            return false;
        }
        if (!takeValue(args, &i, attached, target, error))
            return false;
    }
    if (options->server.trimmed().isEmpty()) {
        *error = QStringLiteral("No server: give -S server.");
        return false;
    }
    if (options->input.trimmed().isEmpty()) {
        *error = QStringLiteral("No script: give -i file.");
        return false;
    }
    return true;
}

QString SqlRunConnectionString(const SqlRunOptions &options)
{
    const QString provider = IsOracleServerFolder(EmbeddedServerFolder(options.server)) ? QStringLiteral("MSDAORA") : QStringLiteral("SQLOLEDB.1");
    QString s = QStringLiteral("Provider=") + provider + QStringLiteral(";Data Source=") +
                QuoteConnectionValue(options.server.trimmed()) + QLatin1Char(';');
    if (!options.database.trimmed().isEmpty())
        s += QStringLiteral("Initial Catalog=") + QuoteConnectionValue(options.database.trimmed()) + QLatin1Char(';');
    if (options.user.isEmpty())
        s += QStringLiteral("Integrated Security=SSPI;");
    else
        s += QStringLiteral("User ID=") + QuoteConnectionValue(options.user) + QStringLiteral(";Password=") +
             QuoteConnectionValue(options.password) + QLatin1Char(';');
    return s;
}

QString FormatBatchResult(const ExecResult &result, int batchStartLine)
{
    if (!result.events.isEmpty())
        return formatEvents(result);
    // A provider that does not tell the order: sets, then messages, then the error.
    QString out;
    for (const ResultSet &set : result.sets)
        out += formatSet(set) + affectedText(set.rows.size()) + kCrLf;
    if (result.sets.isEmpty() && result.rowsAffected >= 0)
        out += affectedText(result.rowsAffected) + kCrLf;
    for (const QString &m : result.messages)
        out += m + kCrLf;
    if (!result.error.isEmpty())
        out += QStringLiteral("Error in the batch at Line %1: %2").arg(batchStartLine).arg(result.error) + kCrLf;
    return out;
}

namespace {

bool firstWordIs(const QList<sqlwords::Token> &tokens, QStringView line, std::initializer_list<const char *> words)
{
    if (tokens.isEmpty())
        return false;
    for (const char *w : words)
        if (sqlwords::IsWord(line, tokens.first(), QLatin1StringView(w)))
            return true;
    return false;
}

// Whether a statement's text begins a PL/SQL unit, which only a "/" line ends.
bool startsPlsqlUnit(QStringView text)
{
    const QList<sqlwords::Token> t = sqlwords::Tokenize(text.left(400));
    auto word = [&](qsizetype k, const char *w) {
        return k < t.size() && sqlwords::IsWord(text, t.at(k), QLatin1StringView(w));
    };
    if (word(0, "DECLARE") || word(0, "BEGIN"))
        return true;
    if (!word(0, "CREATE"))
        return false;
    qsizetype k = 1;
    if (word(1, "OR") && word(2, "REPLACE"))
        k = 3;
    for (const char *kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
        if (word(k, kind))
            return true;
    return false;
}

} // namespace

QList<OracleScriptPiece> SplitOracleScript(const QString &script)
{
    QList<OracleScriptPiece> out;
    QString buffer;
    int bufferLine = 0;
    bool started = false; // the buffer holds more than blanks and comments
    bool unit = false;
    auto flush = [&] {
        if (started)
            out.append({OracleScriptPiece::Sql, buffer, bufferLine});
        buffer.clear();
        started = unit = false;
    };
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed() == QLatin1String("/")) {
            flush();
            continue;
        }
        const QList<sqlwords::Token> tokens = sqlwords::Tokenize(line);
        if (!started && !tokens.isEmpty()) {
            // The tool's own commands stand at the start of a statement.
            if (firstWordIs(tokens, line, {"SPOOL", "SPO", "SET", "PROMPT", "PRO", "REM", "REMARK"})) {
                buffer.clear();
                continue;
            }
            if (firstWordIs(tokens, line, {"SHOW", "SHO"})) {
                buffer.clear();
                if (tokens.size() >= 2
                    && line.mid(tokens.at(1).start, 3).compare(QLatin1String("ERR"), Qt::CaseInsensitive) == 0)
                    out.append({OracleScriptPiece::ShowErrors, QString(), i + 1});
                continue;
            }
            if (firstWordIs(tokens, line, {"EXIT", "QUIT"})) {
                buffer.clear();
                out.append({OracleScriptPiece::Exit, QString(), i + 1});
                return out;
            }
            bufferLine = i + 1;
            started = true;
        }
        buffer += lines.at(i) + QLatin1Char('\n');  // as written: a literal keeps its CR LF
        // The head of a unit may run over several lines ("CREATE OR REPLACE" and "PROCEDURE p" on the next).
        if (started && !unit && buffer.size() < 1000)
            unit = startsPlsqlUnit(buffer);
        // A SQL statement ends with ";" at the end of its line; a unit only at its "/".
        if (started && !unit && !tokens.isEmpty() && sqlwords::IsSymbol(line, tokens.last(), QLatin1Char(';')))
            flush();
    }
    flush();
    return out;
}

QString OracleShowErrors(const QString &lastError)
{
    if (lastError.isEmpty())
        return QStringLiteral("No errors.") + kCrLf;
    return QStringLiteral("Errors:") + kCrLf + kCrLf + QStringLiteral("LINE/COL ERROR") + kCrLf
           + QStringLiteral("-------- -----------------------------------------------------------------") + kCrLf
           + QStringLiteral("0/0      ") + lastError + kCrLf;
}

namespace {

// An Oracle script read the way its command-line tool reads one.
int runOracleScript(const QString &script, Provider &provider, SqlRunWriter &out)
{
    int code = 0;
    QString lastError;
    for (const OracleScriptPiece &piece : SplitOracleScript(script)) {
        switch (piece.kind) {
        case OracleScriptPiece::Sql: {
            const ExecResult r = provider.executeStreaming(piece.text, 0, &out);
            out.finishBatch(r, piece.line);
            lastError = r.error;
            if (!r.error.isEmpty())
                code = 1;
            break;
        }
        case OracleScriptPiece::ShowErrors:
            out.write(OracleShowErrors(lastError).toUtf8());
            out.flush();
            break;
        case OracleScriptPiece::Exit:
            return code;
        }
    }
    return code;
}

int runScript(const SqlRunOptions &options, SqlRunWriter &out)
{
    const QString path = QFileInfo(options.input).absoluteFilePath();
    QString script;
    QString readError;
    if (!QFileInfo(path).isFile()) {
        out.write((QStringLiteral("Error: the script file %1 does not exist.").arg(path) + kCrLf).toUtf8());
        out.flush();
        return 2;
    }
    if (!textfiles::GetScriptText(path, script, &readError)) {
        out.write((QStringLiteral("Error: the script file %1 cannot be read: %2").arg(path, readError) + kCrLf).toUtf8());
        out.flush();
        return 2;
    }

    const ConnectionParams params = ParseConnectionParams(SqlRunConnectionString(options));
    ProviderChoice choice = MakeProvider(params, 15);
    if (!choice.provider) {
        out.write((QStringLiteral("Error: ") + choice.error + kCrLf).toUtf8());
        out.flush();
        return 2;
    }
    const QString openError = choice.provider->open(params);
    if (!openError.isEmpty()) {
        choice.provider->close();
        out.write((QStringLiteral("Error: ") + openError + kCrLf).toUtf8());
        out.flush();
        return 2;
    }

    if (params.provider.compare(QLatin1String("MSDAORA"), Qt::CaseInsensitive) == 0) {
        const int code = runOracleScript(script, *choice.provider, out);
        choice.provider->close();
        return code;
    }

    QList<int> starts;
    const QStringList batches = SplitBatches(script, &starts);
    int code = 0;
    for (int b = 0; b < batches.size(); ++b) {
        // A batch on its own: an error ends that batch, the script goes on with the next, as analysers do.
        const ExecResult r = choice.provider->executeStreaming(batches.at(b), 0, &out);
        out.finishBatch(r, starts.at(b));
        if (!r.error.isEmpty())
            code = 1;
    }
    choice.provider->close();
    return code;
}

} // namespace

int RunSqlScript(const SqlRunOptions &options, QIODevice *output)
{
    SqlRunWriter out(output, false);
    return runScript(options, out);
}

int RunSqlScript(const SqlRunOptions &options, QString *output)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const int code = RunSqlScript(options, &buffer);
    *output += QString::fromUtf8(bytes);
    return code;
}

int RunSqlScriptToFile(const SqlRunOptions &options, QString *writeError)
{
    const QString native = ProgramFolder::nativePath(options.output);
    const QFileInfo target(native);
    if (target.isDir()) {
        *writeError = QStringLiteral("the name is a folder");
        return -1;
    }
    if (target.exists() && !target.isWritable()) {
        *writeError = QStringLiteral("the file is read-only");
        return -1;
    }
    // Rows go into a file beside the target as they are read; it takes the target's place only once the whole
    // run is written, so that a failure leaves the old file (or none), never half of one.
    QSaveFile file(native);
    if (!file.open(QIODevice::WriteOnly)) {
        *writeError = file.errorString();
        return -1;
    }
    // A new file is its owner's alone; it is still empty here, so nobody read it before.
    if (!target.exists() && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *writeError = file.errorString();
        file.cancelWriting();
        return -1;
    }
    SqlRunWriter out(&file, true);
    const int code = runScript(options, out);
    if (out.failed() || !file.flush() || !file.commit()) {
        *writeError = file.errorString();
        file.cancelWriting();
        return -1;
    }
    return code;
}

} // namespace ado
