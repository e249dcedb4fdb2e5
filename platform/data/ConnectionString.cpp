/*
 * Reads the OLE DB style connection text the system writes, decides which provider serves it and
 * builds the ODBC string a driver receives; it also hides passwords in any text.
 * ParseConnectionString splits the text into ordered keyword/value pairs, ConnectionStringValue
 * looks a field up among synonyms, and ParseConnectionParams fills ConnectionParams from them.
 * ProviderKindFor then checks the program's Data folder for an embedded server before it looks at
 * the provider name. OdbcDriverName reads Settings.txt, and OdbcConnectionString writes each value
 * through QuoteOdbcValue. Nothing is cached: each call reads the file system again.
 */
#include "platform/data/ConnectionString.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ado {

namespace {

// One notion of white space for trimming and quoting (the one QString::trimmed uses), so that every value that
// quoting leaves bare survives the trimming of the parser.
bool isWhite(QChar c) { return c.isSpace(); }

// Trims from both ends with isWhite; a string of only blanks gives an empty result, because from
// meets to.
QString trimWhite(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isWhite(s.at(from)))
        ++from;
    while (to > from && isWhite(s.at(to - 1)))
        --to;
    return s.mid(from, to - from);
}

// Reads Settings.txt again on every call. The first trimmed line that starts with the key (any
// case) wins, and the rest of it, trimmed, is the value: "ODBC_MSSQL: FreeTDS" gives "FreeTDS". A
// missing file or a missing line gives an empty string, which callers replace with their default.
QString settingValue(const QString &key)
{
    QFile f(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(key, Qt::CaseInsensitive))
            return line.mid(key.size()).trimmed();
    }
    return {};
}

// Only "sspi", "true" and "yes" (any case, blanks ignored) count; "1" or "on" give false.
bool truthy(const QString &v)
{
    const QString s = v.trimmed().toLower();
    return s == QLatin1String("sspi") || s == QLatin1String("true") || s == QLatin1String("yes");
}

// Writes one "KEY=value;" attribute, with the value quoted where ODBC needs it.
void addOdbc(QString &out, const QString &key, const QString &value)
{
    out += key + QLatin1Char('=') + QuoteOdbcValue(value) + QLatin1Char(';');
}

} // namespace

// Example: "Data Source = srv ; Password='a''b'" gives ("Data Source","srv") and
// ("Password","a'b"), and "a==b=c" gives key "a=b" with value "c".
QList<QPair<QString, QString>> ParseConnectionString(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Skips the blanks and empty separators between pairs, so ";;  ;" yields nothing.
        while (i < n && (isWhite(text.at(i)) || text.at(i) == QLatin1Char(';')))
            ++i;
        if (i >= n)
            break;
        // Keyword up to "=", where "==" stands for a literal "=".
        QString key;
        bool haveEquals = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('=')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('=')) {
                    key += c;
                    i += 2;
                    continue;
                }
                haveEquals = true;
                ++i;
                break;
            }
            // A ";" before any "=" ends the word, and the word is then dropped below.
            if (c == QLatin1Char(';'))
                break;
            key += c;
            ++i;
        }
        key = trimWhite(key);
        if (!haveEquals) {
            continue; // a word without "=" carries nothing
        }
        // Blanks after "=" are skipped so that a quote after them is still seen as opening a
        // quoted value.
        while (i < n && isWhite(text.at(i)))
            ++i;
        QString value;
        if (i < n && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
            const QChar q = text.at(i++);
            // An unclosed quote takes the rest of the text as the value.
            while (i < n) {
                if (text.at(i) == q) {
                    if (i + 1 < n && text.at(i + 1) == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            // Anything between the closing quote and the next ";" is not part of the value.
            while (i < n && text.at(i) != QLatin1Char(';'))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text.at(i) != QLatin1Char(';'))
                ++i;
            // An unquoted value runs to the next ";" and keeps its inner blanks, so "a b" stays "a
            // b".
            value = trimWhite(text.mid(start, i - start));
        }
        // A pair with an empty key such as "=x" is dropped, but an empty value is kept.
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

// Pairs are scanned in order and every match among the synonyms replaces the last one, so text
// position decides, not keyword order: "Server=a;Data Source=b" gives "b".
QString ConnectionStringValue(const QList<QPair<QString, QString>> &pairs, const QStringList &keywords)
{
    QString found;
    for (const auto &p : pairs) {
        for (const QString &k : keywords) {
            if (p.first.compare(k, Qt::CaseInsensitive) == 0) {
                // A keyword that is present with an empty value returns "" rather than a null
                // string, so callers can tell it from an absent one.
                found = p.second.isNull() ? QStringLiteral("") : p.second;
                break;
            }
        }
    }
    return found;
}

ConnectionParams ParseConnectionParams(const QString &text)
{
    const auto pairs = ParseConnectionString(text);
    ConnectionParams p;
    p.raw = text;
    p.provider = ConnectionStringValue(pairs, {QStringLiteral("Provider")});
    p.dataSource = ConnectionStringValue(pairs, {QStringLiteral("Data Source"), QStringLiteral("Server"),
                                                 QStringLiteral("Address"), QStringLiteral("Addr"),
                                                 QStringLiteral("Network Address")});
    p.initialCatalog = ConnectionStringValue(pairs, {QStringLiteral("Initial Catalog"), QStringLiteral("Database")});
    p.userId = ConnectionStringValue(pairs, {QStringLiteral("User ID"), QStringLiteral("UID"), QStringLiteral("User")});
    p.password = ConnectionStringValue(pairs, {QStringLiteral("Password"), QStringLiteral("PWD")});
    p.integratedSecurity =
        truthy(ConnectionStringValue(pairs, {QStringLiteral("Integrated Security"), QStringLiteral("Trusted_Connection")}));
    return p;
}

// Only the double quote is doubled, because the value is wrapped in double quotes; a single quote
// inside is then literal. Examples: "a;b" becomes "\"a;b\"", and a value x in double quotes
// becomes """x""".
QString QuoteConnectionValue(const QString &value)
{
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\'')) || value.contains(QLatin1Char('=')) ||
                       (!value.isEmpty() && (isWhite(value.front()) || isWhite(value.back())));
    if (!needs)
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Example: "p;w}" becomes "{p;w}}}", where the ";" forces the braces and the "}" is doubled.
QString QuoteOdbcValue(const QString &value)
{
    static const QString special = QStringLiteral("[]{}(),;?*=!@");
    bool needs = !value.isEmpty() && (isWhite(value.front()) || isWhite(value.back()));
    for (QChar c : value) {
        if (special.contains(c)) {
            needs = true;
            break;
        }
    }
    if (!needs)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// Every position is tested for the keywords, not just the starts of keys, so "newpwd=x" is masked
// too. Example: "UID=u;PWD={a;b}}c};X=1" gives "UID=u;PWD=****;X=1", because the doubled "}}" does
// not close the brace.
QString MaskPasswords(const QString &text)
{
    static const QString mask = QStringLiteral("****");
    static const QLatin1StringView keywords[] = {QLatin1StringView("password"), QLatin1StringView("pwd")};
    const qsizetype n = text.size();
    const auto isLineEnd = [&](qsizetype i) {
        const QChar c = text.at(i);
        return c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        qsizetype after = -1;
        for (const QLatin1StringView k : keywords) {
            if (QStringView(text).sliced(i).startsWith(k, Qt::CaseInsensitive)) {
                after = i + k.size();
                break;
            }
        }
        if (after < 0) {
            ++i;
            continue;
        }
        qsizetype j = after;
        // Blanks may stand between the keyword and "=", but a separator or line end may not.
        while (j < n && isWhite(text.at(j)) && !isLineEnd(j))
            ++j;
        // A keyword with no "=" after it is only a word; the scan resumes just after it.
        if (j >= n || text.at(j) != QLatin1Char('=')) {
            i = after;
            continue;
        }
        ++j;
        // Only spaces and tabs are skipped here, so a value that is empty before a line end is
        // still replaced by "****".
        while (j < n && (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('\t')))
            ++j;
        const qsizetype start = j;
        qsizetype end = n;
        const QChar open = j < n ? text.at(j) : QChar();
        if (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\'')) {
            // Braces end at a "}" that is not doubled; quotes at a quote that is not doubled. Unclosed: the end.
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            for (j = start + 1; j < n; ++j) {
                if (text.at(j) != close)
                    continue;
                if (j + 1 < n && text.at(j + 1) == close) {
                    ++j;
                    continue;
                }
                end = j + 1;
                break;
            }
            // Whatever follows before the separator may still be read as part of the value.
            qsizetype k = end;
            // Example: in PWD="a"b; the "b" is masked together with the quoted part, and trailing
            // spaces before the ";" are kept.
            while (k < n && !isLineEnd(k))
                ++k;
            while (k > end && (text.at(k - 1) == QLatin1Char(' ') || text.at(k - 1) == QLatin1Char('\t')))
                --k;
            end = k;
        } else {
            while (j < n && !isLineEnd(j))
                ++j;
            end = j;
        }
        // Copies the unchanged text from the end of the previous value up to this value, then the
        // mask.
        out += QStringView(text).sliced(copied, start - copied);
        out += mask;
        // The scan resumes after the value, so keywords inside a password are not matched again.
        copied = i = end;
    }
    out += QStringView(text).sliced(copied);
    return out;
}

QString EmbeddedServerFolder(const QString &dataSource)
{
    const QString name = dataSource.trimmed();
    // Names holding a separator, "." or ".." are refused, so the name can only pick a direct child
    // of Data.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QDir data(ProgramFolder::file(QStringLiteral("Data")));
    if (!data.exists())
        return {};
    // Compares case-insensitively but returns the folder's own spelling as an absolute path; the
    // first match in listing order wins.
    const QStringList entries = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return data.absoluteFilePath(e);
    }
    return {};
}

bool IsOracleServerFolder(const QString &folder)
{
    // An empty path means no embedded server.
    if (folder.isEmpty())
        return false;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files);
    // A folder with no .db files, or one holding master.db in any case, is not an Oracle one.
    return !files.isEmpty() && !files.contains(QStringLiteral("master.db"), Qt::CaseInsensitive);
}

ProviderKind ProviderKindFor(const ConnectionParams &params)
{
    const QString prov = params.provider.trimmed();
    // The embedded check comes first, so a Data Source that names a Data folder overrides even
    // SQLOLEDB. startsWith lets version suffixes such as "SQLOLEDB.1" match.
    if (!EmbeddedServerFolder(params.dataSource).isEmpty())
        return prov.startsWith(QLatin1String("MSDAORA"), Qt::CaseInsensitive) ? ProviderKind::EmbeddedOracle
                                                                                : ProviderKind::Embedded;
    if (prov.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive))
        return ProviderKind::SqlServerOdbc;
    if (prov.startsWith(QLatin1String("MSDAORA"), Qt::CaseInsensitive))
        return ProviderKind::OracleOdbc;
    return ProviderKind::Unknown;
}

QString OdbcDriverName(ProviderKind kind)
{
    // Every kind other than OracleOdbc gets the SQL Server driver setting.
    if (kind == ProviderKind::OracleOdbc) {
        const QString v = settingValue(QStringLiteral("ODBC_ORACLE:"));
        return v.isEmpty() ? QStringLiteral("Oracle") : v;
    }
    const QString v = settingValue(QStringLiteral("ODBC_MSSQL:"));
    return v.isEmpty() ? QStringLiteral("FreeTDS") : v;
}

QString OdbcConnectionString(const ConnectionParams &params, ProviderKind kind, const QString &driver)
{
    // The driver name is always put in braces with "}" doubled, since names often contain blanks
    // or parentheses.
    QString out = QStringLiteral("DRIVER={") + QString(driver).replace(QLatin1Char('}'), QLatin1String("}}")) +
                  QStringLiteral("};");
    // With integrated security, or with no user, neither UID nor PWD is written.
    const bool withLogin = !params.integratedSecurity && !params.userId.isEmpty();
    if (kind == ProviderKind::OracleOdbc) {
        addOdbc(out, QStringLiteral("DBQ"), params.dataSource.trimmed());
        if (withLogin) {
            addOdbc(out, QStringLiteral("UID"), params.userId);
            addOdbc(out, QStringLiteral("PWD"), params.password);
        }
        return out;
    }
    // SQL Server writes a port as "host,port"; FreeTDS takes it as its own keyword.
    QString host = params.dataSource.trimmed();
    QString port;
    // Example: "srv\inst, 1433" gives host "srv\inst" and port "1433". A leading comma (comma ==
    // 0) leaves the host whole.
    const qsizetype comma = host.lastIndexOf(QLatin1Char(','));
    if (comma > 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    // Maps the local-machine names "." and "(local)" to "localhost".
    if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    addOdbc(out, QStringLiteral("SERVER"), host);
    if (!port.isEmpty())
        addOdbc(out, QStringLiteral("PORT"), port);
    if (!params.initialCatalog.isEmpty())
        addOdbc(out, QStringLiteral("DATABASE"), params.initialCatalog);
    if (params.integratedSecurity) {
        out += QStringLiteral("Trusted_Connection=Yes;");
    } else if (withLogin) {
        addOdbc(out, QStringLiteral("UID"), params.userId);
        addOdbc(out, QStringLiteral("PWD"), params.password);
    }
    // The SQL Server form always ends with ClientCharset=UTF-8.
    out += QStringLiteral("ClientCharset=UTF-8;");
    return out;
}

} // namespace ado
