/*
 * Pure text functions behind the explorer's connect step. They turn comma parameter text into
 * lines and pick the provider line out of it. They write server, database and password into the
 * profile's connection template with the data layer's quoting. They also keep the
 * recent-connection file newest first, look up a saved login, build the script that asks for one
 * and shape the batch-save start request. None holds state: each answers from its arguments, and
 * RecentFilePath also reads the program folder.
 */
#include "workbench/explorer/ExplorerConnect.h"

#include "platform/ProgramFolder.h"
#include "platform/data/ConnectionString.h"
#include "platform/text/TextHelpers.h"

using namespace vb;

namespace explorer {

QString ParamLines(const QString &commaText)
{
    return Replace(commaText, QStringLiteral(","), vbCrLf) + vbCrLf;
}

QString ProviderLine(const QString &params)
{
    // InStr positions are 1-based, so 0 means no match; the search ignores case, but Mid returns
    // the text in its own case.
    const int p = InStr(params, QStringLiteral("Provider="), vbTextCompare);
    if (p == 0)
        return QString();
    QString line = Mid(params, p);
    const int br = InStr(line, vbCrLf);
    return br > 0 ? Left(line, br - 1) : line;
}

QString ProviderKind(const QString &providerLine)
{
    return InStr(providerLine, QStringLiteral("MSDAORA"), vbTextCompare) > 0 ? QStringLiteral("ORACLE")
                                                                              : QStringLiteral("MSSQL");
}

QString ProviderParams(const QString &providerLine)
{
    return Chr(1) + QStringLiteral("[Application]") + vbCrLf + QStringLiteral("Server=aa") + vbCrLf +
           QStringLiteral("DataBase=aa") + vbCrLf + QStringLiteral("Profile=") + ProviderKind(providerLine) + vbCrLf +
           Chr(1);
}

namespace {

// Puts value after key in a connection string (the key at the start or after ";" or a blank), quoted.
QString SetValue(const QString &text, const QString &key, const QString &value)
{
    int from = 1;
    while (true) {
        // Each pass searches case-insensitively from 'from'. A match that is only the tail of a
        // longer key, such as "XData Source=", is skipped and the search goes on one character
        // later.
        const int k = InStr(from, text, key + QLatin1Char('='), vbTextCompare);
        if (k == 0) {
            // A template without the key gets it, or the connection would miss its server, database or user.
            QString out = text;
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(';')))
                out += QLatin1Char(';');
            return out + key + QLatin1Char('=') + ado::QuoteConnectionValue(value) + QLatin1Char(';');
        }
        // k is 1-based, so text.at(k - 2) is the character just before the match; a match at the
        // very start counts as following ";".
        const QChar before = k > 1 ? text.at(k - 2) : QLatin1Char(';');
        if (before == QLatin1Char(';') || before == QLatin1Char(' ') || before == QLatin1Char('\n')) {
            // Example: in "Provider=X;Data Source=old;Initial Catalog=db" with key "Data Source",
            // k is 12 and valueStart 24. The old value runs to the ";" at 27, giving
            // "Provider=X;Data Source=" plus the quoted server plus ";Initial Catalog=db".
            const int valueStart = k + Len(key) + 1;
            const int semi = InStr(valueStart, text, QStringLiteral(";"));
            return Left(text, valueStart - 1) + ado::QuoteConnectionValue(value) +
                   (semi > 0 ? Mid(text, semi) : QStringLiteral(";"));
        }
        from = k + 1;
    }
}

} // namespace

QString BuildConnectString(const QString &connectTemplate, bool oracle, const QString &server,
                           const QString &database)
{
    QString text = SetValue(connectTemplate, QStringLiteral("Data Source"), server);
    if (oracle)
        return SetValue(text, QStringLiteral("User ID"), database == QLatin1String("NULL") ? QString() : database);
    return SetValue(text, QStringLiteral("Initial Catalog"), database);
}

QString WithPassword(const QString &connect, const QString &password)
{
    QString text = connect;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text + QStringLiteral("Password=") + ado::QuoteConnectionValue(password) + QLatin1Char(';');
}

QString RecentFilePath()
{
    const QString program = ProgramFolder::path();
    // The file name replaces whatever follows the last "/" of the program folder's path; a path
    // with no "/" gives "".
    const int last = InStrRev(program, QStringLiteral("/"));
    if (last == 0)
        return QString();
    return Left(program, last) + QStringLiteral("TolmakU_.txt");
}

QString RecentLine(const QString &server, const QString &database, const QString &kind)
{
    return QStringLiteral("Server=") + server + QStringLiteral(",   DataBase=") + database +
           QStringLiteral(",   Profile=") + kind + vbCrLf;
}

QString PutRecentFirst(const QString &oldText, const QString &line)
{
    constexpr int keep = 4000;
    // Only whole lines count as copies: a line that merely ends like this one stays.
    QString rest = vbCrLf + oldText;
    // The line ends with CR LF and the search text starts with CR LF, so only complete lines equal
    // to line are taken out, each leaving one break. Example: old "A" CR LF "B" CR LF with line
    // "B" CR LF leaves CR LF "A" CR LF.
    rest.replace(vbCrLf + line, vbCrLf);
    // Leading breaks, including the one added above, are dropped two characters at a time so the
    // next entry follows line directly.
    while (rest.startsWith(vbCrLf))
        rest = Mid(rest, 3);
    QString text = line + rest;
    if (Len(text) > keep) {
        // The cut keeps the text through the last line break found searching back from position
        // 4000. It applies only when that break lies after the new first line, so line itself is
        // never cut.
        const int cut = InStrRev(text, vbCrLf, keep);
        if (cut > Len(line))
            text = Left(text, cut + 1);
    }
    return text;
}

QString SavedPassword(const QString &savedLogins, const QString &user, const QString &server)
{
    if (Len(savedLogins) <= 2)
        return QString();
    // User and server are upper-cased but the list is searched case-sensitively, so only
    // upper-case entries are found.
    const QString key = Chr(0) + UCase(user + QLatin1Char('|') + server + QLatin1Char('|'));
    const int p = InStr(savedLogins, key);
    if (p == 0)
        return QString();
    const int from = p + Len(key);
    const int end = InStr(from, savedLogins, Chr(0));
    // The password runs from after the key to the next Chr(0), or to the end for the last entry.
    return Trim(end > 0 ? Mid(savedLogins, from, end - from) : Mid(savedLogins, from));
}

QString PasswordScript(const QString &user, const QString &server)
{
    // The names stand inside a script string: quotes doubled, commas would split the command's arguments.
    auto inString = [](QString s) {
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return s;
    };
    return QStringLiteral("CODE{") + vbCrLf + QStringLiteral("<% dim i") + vbCrLf +
           QStringLiteral("i=DBTask(\"SavePassword:,") + inString(user) + QLatin1Char(',') + inString(server) +
           QStringLiteral("\")") + vbCrLf + QStringLiteral("=i") + vbCrLf + QStringLiteral(" %>") + vbCrLf +
           QStringLiteral("}") + vbCrLf;
}

bool IsErrorAnswer(const QString &answer)
{
    return answer.startsWith(QLatin1String("Error:"));
}

QString VersionClass(const QString &versionText)
{
    return versionText.contains(QLatin1String(" 6.")) ? QStringLiteral("6") : QStringLiteral("7");
}

bool IsBatchSaveProfile(const QString &startProfile)
{
    return startProfile.startsWith(QLatin1String("DBSave:"));
}

QString BatchSaveRequest(const QString &startProfile)
{
    if (!IsBatchSaveProfile(startProfile))
        return QString();
    // Mid from position 8 skips the seven characters of "DBSave:". Example: "DBSave:a.b.c" becomes
    // Chr(1) "DBSave:a|b" Chr(1) "c" CR LF.
    QString r = Chr(1) + QStringLiteral("DBSave:") + Mid(startProfile, 8);
    const int dot = InStr(r, QStringLiteral("."));
    if (dot == 0)
        return QString();
    r[dot - 1] = QLatin1Char('|');
    r += vbCrLf;
    r.replace(QLatin1Char('.'), Chr(1));
    return r;
}

QString IconFileFor(const QString &iconsText, const QString &server, const QString &database)
{
    // Bounding the key with "|" on both sides keeps a server or database that is only a prefix of
    // another from matching; the search is case-sensitive.
    const QString key = QLatin1Char('|') + server + QLatin1Char('|') + database + QLatin1Char('|');
    const int p = InStr(iconsText, key);
    if (p == 0)
        return QString();
    QString name = Mid(iconsText, p + Len(key));
    const int br = InStr(name, vbCrLf);
    if (br > 0)
        name = Left(name, br - 1);
    // The name stays inside the Icons folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return QString();
    return name;
}

} // namespace explorer
