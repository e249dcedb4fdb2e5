// File built-ins of the script language: DIR(, READFILE( and WRITEFILE(.
#include "wizard/core/ScriptCore.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"

#include <QDir>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;
using namespace script;

QString ScriptCore::DirList(const QString &pattern)
{
    if (pattern.isEmpty())
        return QString();
    // DIR(pattern, attributes): the attribute 16 (vbDirectory) lists the folders as well, as the run time's Dir does.
    QString p = pattern;
    bool folders = false;
    const int sep = InStr(p, QString(QChar(kChr2)));
    if (sep >= 2) {
        folders = (qint64(Val(Mid(p, sep + 1))) & 16) != 0;
        p = Left(p, sep - 1);
    }
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    QString folder = slash < 0 ? QDir::currentPath() : p.left(slash + 1);
    QString mask = slash < 0 ? p : p.mid(slash + 1);
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        mask = QStringLiteral("*");
    if (slash >= 0)
        folder = ProgramFolder::nativePath(folder);
    QDir dir(folder);
    if (!dir.exists())
        return QString();
    // Normal files (and folders when asked), no hidden ones; names matched without regard to case.
    dir.setNameFilters({mask});
    dir.setFilter(folders ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QString out;
    for (const QString &name : dir.entryList())
        out += name + QLatin1Char('|');
    return out;
}

int ScriptCore::WriteFileText(const QString &argument)
{
    const int sep = InStr(argument, QString(QChar(kChr2)));
    if (sep < 2) {
        ShowScriptError(QStringLiteral("WriteFile syntax error."));
        return 0;
    }
    const QString path = Left(argument, sep - 1);
    QString error;
    // The script's text as it is (its own line ends), through a temporary file renamed over the old one.
    if (!textfiles::PutFileText(path, Mid(argument, sep + 1), &error, textfiles::LineEnds::AsGiven)) {
        qCWarning(lcScript) << "WRITEFILE failed:" << path << error;
        return 0;
    }
    return 1;
}

QString ScriptCore::ReadFileText(const QString &argument)
{
    QString path = argument;
    qint64 length = 0;
    const int sep = InStr(argument, QString(QChar(kChr2)));
    if (sep >= 2) {
        path = Left(argument, sep - 1);
        if (!ToWhole(Mid(argument, sep + 1), length))
            length = 0;
    }
    QString text;
    if (!textfiles::GetFileText(path, text))
        return QString();
    if (length >= 1)
        return Left(text, int(std::min<qint64>(length, INT_MAX)));
    return text;
}

} // namespace orvane
