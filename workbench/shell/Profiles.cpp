/*
 * Finds, loads and reads profiles. A name becomes a file under the Profiles folder only when it
 * cannot leave that folder. LoadProfile puts the file into the shared ProfileText, and
 * ProfileItemOf cuts an item out of such text and edits its key=value pairs. SetConnectParams
 * drives all of this from a connection text and keeps ProfileKey, so a repeated SQL Server
 * connection loads nothing. Positions are 1-based, and 0 means not found.
 */
#include "workbench/shell/Profiles.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/RURereza.h"

#include <QFileInfo>

using namespace vb;

namespace RURereza {

namespace {

// A profile name names one file inside the Profiles folder, nothing beside or below it.
bool SafeProfileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

bool ProfileExists(const QString &name)
{
    const QString path = ProfilePath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The value after key up to the line break, as SetConnectParams reads SERVER= and DATABASE=.
QString ParamValue(const QString &connText, const QString &key)
{
    // Only the first match counts, in any case, and only a CR LF pair ends the value. In
    // "SERVER=abc\r\nDATABASE=x", p is 1, the rest starts at 8, and Left keeps "abc".
    const int p = InStr(connText, key, vbTextCompare);
    if (p == 0)
        return QString();
    QString value = Mid(connText, p + Len(key));
    const int br = InStr(value, vbCrLf);
    if (br > 0)
        value = Left(value, br - 1);
    return Trim(value);
}

} // namespace

QString ProfilePath(const QString &name)
{
    if (!SafeProfileName(name))
        return QString();
    return ProgramFolder::file(QStringLiteral("Profiles/") + name + QStringLiteral(".TXT"));
}

bool LoadProfile(const QString &name)
{
    ProfileKind = name;
    ServerVersion = QStringLiteral("7");
    QString path = ProfilePath(name);
    // This is decided before path is rebuilt, so a refused name always fails; the rebuilt path
    // only fills the message.
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
    if (path.isEmpty())
        path = ProgramFolder::path() + QStringLiteral("/Profiles/") + name + QStringLiteral(".TXT");
    if (!exists) {
        modal::MsgBox(QStringLiteral("Error: File ") + path + vbCrLf + QStringLiteral("doesn't exists."),
                      modal::vbOKOnly, QStringLiteral("Talvo"));
        return false;
    }
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error))
        qCWarning(lcShell) << "profile not read:" << path << error;
    // ProfileText is replaced before the length check, so a file too short to use still drops the
    // previous profile. A read failure is only logged, and its text is then judged the same way.
    ProfileText = text;
    if (Len(ProfileText) >= 2)
        return true;
    modal::MsgBox(QStringLiteral("Error: File ") + path + vbCrLf + QStringLiteral("has a wrong data."),
                  modal::vbOKOnly, QStringLiteral("Talvo"));
    return false;
}

QString ProfileItemOf(const QString &profile, const QString &itemName, const QString &substitutions,
                      const std::function<void(const QString &key, const QString &value)> &onApplied)
{
    // The item must follow a CR LF, so an item on the profile's first line is not found. With
    // "\r\nAB{x;\r\n}" and item AB, p is 1, bodyStart is 6 and end is 8, so the body is "x;".
    const int p = InStr(profile, vbCrLf + itemName + QLatin1Char('{'));
    if (p == 0)
        return QString();
    const int end = InStr(p + 2, profile, vbCrLf + QLatin1Char('}'));
    const int bodyStart = p + 2 + Len(itemName) + 1;
    if (end < bodyStart)
        return QString();
    QString body = Mid(profile, bodyStart, end - bodyStart);

    QString rest = substitutions;
    while (Len(rest) >= 3) {
        QString pair;
        const int sc = InStr(rest, QStringLiteral(";"));
        if (sc > 0) {
            pair = Left(rest, sc - 1);
            rest = Mid(rest, sc + 1);
        } else {
            pair = rest;
            rest.clear();
        }
        const int eq = InStr(pair, QStringLiteral("="));
        if (eq <= 1)
            continue;
        // Left keeps the "=", so key is "User=". Only the key's first occurrence is tried; when
        // another letter comes before it, the pair is dropped.
        const QString key = Left(pair, eq);
        const QString value = Mid(pair, eq + 1);
        const int k = InStr(body, key);
        if (k == 0)
            continue;
        if (k > 1) {
            const QChar before = body.at(k - 2);
            if (before != QLatin1Char(' ') && before != QLatin1Char(';') && before != QLatin1Char('\r')
                && before != QLatin1Char('\n'))
                continue;
        }
        const int keyEnd = k + Len(key);
        const int semi = InStr(keyEnd, body, QStringLiteral(";"));
        // The text up to the next ";" is replaced and the ";" is kept; with no ";" the whole rest
        // is replaced. "Data Source=x;User=y;" with "User=z" gives k 15, keyEnd 20 and semi 21, so
        // the body ends in "User=z;".
        body = Left(body, keyEnd - 1) + value + (semi > 0 ? Mid(body, semi) : QString());
        if (onApplied)
            onApplied(key, value);
    }
    return body;
}

QString GetProfileItem(const QString &itemName, const QString &substitutions)
{
    return ProfileItemOf(ProfileText, itemName, substitutions);
}

void SetConnectParams(const QString &connText, QString &server, QString &database)
{
    server = ParamValue(connText, QStringLiteral("SERVER="));
    database = ParamValue(connText, QStringLiteral("DATABASE="));

    const int p = InStr(connText, QStringLiteral("PROFILE="), vbTextCompare);
    if (p == 0)
        return;
    QString profile = UCase(Trim(Mid(connText, p + 8)));
    const int br = InStr(profile, vbCrLf);
    if (br > 0)
        profile = Left(profile, br - 1);
    // Blanks before the line break are not part of a profile name.
    profile = Trim(profile);

    if (profile == QLatin1String("ORACLE")) {
        ProfileKey = QStringLiteral("ORACLE");
        if (ProfileKind != QLatin1String("ORACLE"))
            LoadProfile(QStringLiteral("ORACLE"));
        return;
    }
    // This is reached only when there is a PROFILE= line. Server "HOST\INST" with database "Sales"
    // gives key "HOST_INST_Sales". An Oracle connect overwrites ProfileKey, so the next SQL Server
    // connect reloads.
    QString key = server;
    key.replace(QLatin1Char('\\'), QLatin1Char('_'));
    key += QLatin1Char('_') + database;
    if (key == ProfileKey)
        return;
    ProfileKey = key;
    LoadProfile(ProfileExists(key) ? key : profile);
    // This is set even when LoadProfile failed, and it replaces the name LoadProfile stored.
    ProfileKind = QStringLiteral("MSSQL");
}

} // namespace RURereza
