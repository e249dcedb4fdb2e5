/*
 * Reorders the picture lines of a show script. Both reorderings go through TrimmedLines, so every
 * line comes back trimmed and ended with CR LF. MoveMoviesToEnd moves movie lines after all
 * others, and SortPicturesByName keeps the other lines first and sorts the picture lines by file
 * name. MoveSortRefusal and the menu helpers decide whether a reordering runs and which one.
 */
#include "viewer/authoring/MoveSort.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// The text's lines, trimmed; a last line without CRLF counts too.
QStringList TrimmedLines(const QString &text)
{
    QStringList lines = text.split(CRLF);
    // A trailing CR LF would leave an empty last item; empty lines inside the text stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

bool IsPictureLine(const QString &line)
{
    // Lines starting with "$" or ":" never count; any other line with "\" or "." does.
    if (line.isEmpty() || line.startsWith(QLatin1Char('$')) || line.startsWith(QLatin1Char(':')))
        return false;
    return line.contains(QLatin1Char('\\')) || line.contains(QLatin1Char('.'));
}

// File name with its "\", ".&.", folder: the list's sort order.
QString SortKey(const QString &line)
{
    const qsizetype slash = line.lastIndexOf(QLatin1Char('\\'));
    // "C:\a\pic.jpg" gives "\pic.jpg.&.C:\a" and "pic.jpg" gives "\pic.jpg.&.", so file names
    // compare first and the folder breaks ties.
    if (slash < 0)
        return QLatin1Char('\\') + line + QStringLiteral(".&.");
    return line.mid(slash) + QStringLiteral(".&.") + line.left(slash);
}
} // namespace

QString MoveSortRefusal(bool locked, const QString &text)
{
    if (locked)
        return QStringLiteral("Can't do this operation. Script locked from changes.");
    // "$SET" in any letter case refuses.
    if (text.contains(QLatin1String("$SET"), Qt::CaseInsensitive))
        return QStringLiteral("Can't do this operation. $Set operator found.");
    return {};
}

QString MoveSortMenu()
{
    return QStringLiteral("/+\\Move Movies/-\\ to the end of filelist") + CRLF +
           QStringLiteral("/+\\Sort Pictures/-\\ by FileName") + CRLF;
}

std::optional<MoveSortMode> MoveSortModeFromAnswer(const QString &answer)
{
    if (answer.size() < 2)
        return std::nullopt;
    // Any answer of two or more characters that does not start with "2" means moving movies.
    return answer.startsWith(QLatin1Char('2')) ? MoveSortMode::SortPictures : MoveSortMode::MoveMovies;
}

bool IsMovieLine(const QString &line)
{
    static const QStringList movies = {QStringLiteral(".MOV"), QStringLiteral(".AVI"), QStringLiteral(".PPS"),
                                       QStringLiteral(".PPT"), QStringLiteral(".SWF"), QStringLiteral(".HTM")};
    // Compares the last four characters in upper case, so "clip.avi" matches.
    return line.size() >= 4 && movies.contains(line.right(4).toUpper());
}

QString MoveMoviesToEnd(const QString &text)
{
    QString rest, movies;
    for (const QString &line : TrimmedLines(text))
        (IsMovieLine(line) ? movies : rest) += line + CRLF;
    return rest + movies;
}

QString SortPicturesByName(const QString &text)
{
    QString front;
    QList<std::pair<QString, QString>> pictures; // key, line
    for (const QString &line : TrimmedLines(text)) {
        if (IsPictureLine(line))
            pictures.append({SortKey(line), line});
        else
            front += line + CRLF;
    }
    // stable_sort keeps lines with equal keys (same name and folder, in any case) in script order.
    std::stable_sort(pictures.begin(), pictures.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &p : pictures)
        front += p.second + CRLF;
    return front;
}

} // namespace viewer
