/*
 * Reads, normalises and writes the script library text. Find and Split both make CR LF line ends
 * uniform and skip the leading lines that begin with "+" as the header. Both treat a line
 * beginning with "{" as an item label. Find returns the body read up to the wanted label, together
 * with the lines after that label. Split rebuilds the body with trimmed lines and upper-cased
 * labels, which Save writes back after the header.
 */
#include "wizard/core/ScriptLibrary.h"

#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptCore.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;

QString ScriptLibrary::DefaultPath()
{
    return ScriptCore::LibraryFolder() + QStringLiteral("/LibCode.txt");
}

ScriptLibrary::Item ScriptLibrary::Find(const QString &path, const QString &label)
{
    Item item;
    QString text;
    if (!textfiles::GetFileText(path, text))
        return item;
    const QStringList lines = textfiles::NormalizeCRLF(text).split(vbCrLf);
    qsizetype i = 0;
    while (i < lines.size() && lines.at(i).startsWith(QLatin1Char('+')))
        ++i;
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!item.found) {
            item.bodyRead += line + vbCrLf;
            // The label counts as found when it starts the line or follows one leading character,
            // so both "{NAME}" and "NAME}" match the line {NAME}. An empty label never matches,
            // and the whole body then ends up in bodyRead.
            const qsizetype at = label.isEmpty() ? -1 : line.indexOf(label);
            item.found = at == 0 || at == 1;
            continue;
        }
        // The item's code stops at the next label line, or at the end of the file.
        if (line.startsWith(QLatin1Char('{')))
            break;
        // The split leaves one empty piece after the file's last line end.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        item.code += line + vbCrLf;
    }
    return item;
}

void ScriptLibrary::Split(const QString &text, QString &header, QString &body)
{
    header.clear();
    body.clear();
    const QStringList lines = textfiles::NormalizeCRLF(text).split(vbCrLf);
    qsizetype i = 0;
    for (; i < lines.size() && lines.at(i).startsWith(QLatin1Char('+')); ++i)
        header += lines.at(i) + vbCrLf;
    bool inLiteral = false;
    for (; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        if (inLiteral) {
            // Inside "[[ … ]]" the text is the script's own: its blanks stay.
            if (line.contains(QLatin1String("]]")))
                inLiteral = false;
            body += line + vbCrLf;
            continue;
        }
        line = Trim(line);
        // A literal opens only when the last "[[" of the line has no "]]" after it. That opening
        // line is still trimmed; the lines after it, up to and including the one holding "]]", are
        // kept untouched.
        const qsizetype open = line.lastIndexOf(QLatin1String("[["));
        if (open >= 0 && line.indexOf(QLatin1String("]]"), open) < 0)
            inLiteral = true;
        const int close = InStr(line, QStringLiteral("}"));
        // InStr and Mid count from 1. For "{ name }" the brace is at 8, Mid(line, 2, 6) is " name
        // ", and the line becomes "{NAME}". "{}" has close 2 and stays as it is.
        if (line.startsWith(QLatin1Char('{')) && close >= 3)
            line = QLatin1Char('{') + Trim(Mid(line, 2, close - 2)).toUpper() + QLatin1Char('}');
        body += line + vbCrLf;
    }
}

bool ScriptLibrary::Save(const QString &path, const QString &header, const QString &body, QString *error)
{
    QString reason;
    // Header and body already carry CR LF, so the text is written with its line ends as given.
    if (!textfiles::PutFileText(path, header + body, &reason, textfiles::LineEnds::AsGiven)) {
        qCWarning(lcScript) << "the script library was not saved:" << path << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

} // namespace orvane
