#include "platform/data/SqlRun.h"

#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/ProviderFactory.h"
#include "platform/data/embedded/Decimal.h"
#include "platform/text/TextFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace ado {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Exact numbers as a query tool shows them: every digit and the column's scale.
    if (v.metaType() == QMetaType::fromType<embedded::Decimal>())
        return v.toString();
    return ValueText(v);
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

// What the server reported, in the order it happened.
QString formatEvents(const ExecResult &result)
{
    QString out;
    for (const ExecEvent &e : result.events) {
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
    QString s = QStringLiteral("Provider=SQLOLEDB.1;Data Source=") + QuoteConnectionValue(options.server.trimmed()) +
                QLatin1Char(';');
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

int RunSqlScript(const SqlRunOptions &options, QString *output)
{
    const QString path = QFileInfo(options.input).absoluteFilePath();
    QString script;
    QString readError;
    if (!QFileInfo(path).isFile()) {
        *output += QStringLiteral("Error: the script file %1 does not exist.").arg(path) + kCrLf;
        return 2;
    }
    if (!textfiles::GetFileText(path, script, &readError)) {
        *output += QStringLiteral("Error: the script file %1 cannot be read: %2").arg(path, readError) + kCrLf;
        return 2;
    }

    const ConnectionParams params = ParseConnectionParams(SqlRunConnectionString(options));
    ProviderChoice choice = MakeProvider(params, 15);
    if (!choice.provider) {
        *output += QStringLiteral("Error: ") + choice.error + kCrLf;
        return 2;
    }
    const QString openError = choice.provider->open(params);
    if (!openError.isEmpty()) {
        choice.provider->close();
        *output += QStringLiteral("Error: ") + openError + kCrLf;
        return 2;
    }

    QList<int> starts;
    const QStringList batches = SplitBatches(script, &starts);
    int code = 0;
    for (int b = 0; b < batches.size(); ++b) {
        // A batch on its own: an error ends that batch, the script goes on with the next, as analysers do.
        const ExecResult r = choice.provider->execute(batches.at(b), 0);
        *output += FormatBatchResult(r, starts.at(b));
        if (!r.error.isEmpty())
            code = 1;
    }
    choice.provider->close();
    return code;
}

} // namespace ado
