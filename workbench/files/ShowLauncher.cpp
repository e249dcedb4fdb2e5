/*
 * Decides what the file list's show and music commands do, and builds what they need as plain text
 * and argument lists. PlanLaunch reads the marked lines and picks a picture show, music, a list of
 * chosen numbers or a refusal. ParamText and ParseShowAnswer frame and read the show dialog.
 * StartPlayList writes and opens a play list, and WriteShowFile stores a collected show for the
 * viewer's argument lists. Lines, paths and line numbers travel as CR LF ended text throughout.
 */
#include "workbench/files/ShowLauncher.h"

#include "platform/text/TextFiles.h"

#include <QDir>

namespace showlaunch {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The leading whole number of a text, as the dialog's seconds are read ("abc" is 0, "-5" is -5).
qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 v = 0;
    // Only ASCII digits count, and the cap of 1000000000 keeps the value within int when the
    // seconds are cast.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        v = std::min<qint64>(v * 10 + (t[i].unicode() - '0'), 1000000000);
    return negative ? -v : v;
}

// The value of the first field: between the first "=" and the next "|"; the answer is shortened past that "|".
std::optional<QString> takeField(QString &answer)
{
    if (answer.size() < 3)
        return std::nullopt;
    const qsizetype eq = answer.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    // For example, "Seconds to wait:=5|Files extensions(*):=JPG|" gives "5" and leaves "Files
    // extensions(*):=JPG|" for the next call.
    const qsizetype bar = answer.indexOf(QLatin1Char('|'), eq + 1);
    if (bar < 0)
        return std::nullopt;
    const QString value = answer.mid(eq + 1, bar - eq - 1);
    answer = answer.mid(bar + 1);
    return value;
}
} // namespace

bool IsMusicLine(const QString &text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // At most three characters are taken, so "song.mp3\r\n" gives "MP3", which is then looked for
    // as a substring of the ";" list.
    const QString ext = text.mid(dot + 1, 3).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).toUpper();
    if (ext.isEmpty())
        return false;
    return QStringLiteral("MP3;WAV;WMA;WMX;M3U;MID;CDA;ASX;ASF;M4A").contains(ext);
}

QString ParamText(const QString &seconds, const QString &extension)
{
    return QStringLiteral("||Seconds to wait:=") + seconds + QStringLiteral("|Files extensions(*):=") + extension
           + QStringLiteral("|Full Screen (Y \\ N):=Y|Show FileName:=pictdb|");
}

QString CleanShowName(const QString &typed)
{
    QString name = typed;
    name.remove(QLatin1Char('|'));
    // Trimming comes before the dots and separators are removed, so " ../a.b " becomes "ab".
    name = name.trimmed();
    name.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return name;
}

std::optional<ShowChoice> ParseShowAnswer(const QString &given)
{
    QString answer = given;
    ShowChoice choice;
    choice.showName = QStringLiteral("pictdb");
    if (answer.size() > 2) {
        const qsizetype p = answer.lastIndexOf(QLatin1String("||"));
        if (p >= 0) {
            // The text starting 17 characters past the last "||" names the show. A cleaned name
            // shorter than two characters keeps "pictdb", and the answer is cut to end with the
            // first "|" of that pair.
            const QString name = CleanShowName(answer.mid(p + 17));
            if (name.size() > 1)
                choice.showName = name;
            answer = answer.left(p + 1);
        }
    }
    const auto seconds = takeField(answer);
    if (!seconds)
        return std::nullopt;
    const auto filter = takeField(answer);
    if (!filter)
        return std::nullopt;
    const qint64 s = leadingNumber(*seconds);
    // Seconds below 2, including 0, negatives and text without digits, become 1.
    choice.seconds = s < 2 ? 1 : int(s);
    choice.filter = filter->toUpper();
    if (choice.filter == QLatin1String("AVI") || choice.filter == QLatin1String("MOV")
        || choice.filter == QLatin1String("PPS"))
        choice.filter = QStringLiteral("BMP");
    // In whatever text remains, the last "=" decides collect; with no "=" it is false.
    const qsizetype eq = answer.lastIndexOf(QLatin1Char('='));
    choice.collect = eq >= 0 && answer.mid(eq + 1).trimmed().toUpper().startsWith(QLatin1Char('Y'));
    return choice;
}

QString PlayList(const QStringList &paths)
{
    QString list;
    QStringList seen;
    for (const QString &p : paths) {
        // Paths are compared exactly, case included, and any path holding ".m3u" anywhere is left
        // out.
        if (p.isEmpty() || p.contains(QLatin1String(".m3u"), Qt::CaseInsensitive) || seen.contains(p))
            continue;
        seen << p;
        list += p + kCrLf;
    }
    return list;
}

QString IndentedRun(const QStringList &lines, int c)
{
    auto indent = [](const QString &s) {
        qsizetype i = 0;
        while (i < s.size() && s[i] == QLatin1Char(' '))
            ++i;
        return i;
    };
    // A c outside 1..lines.size() gives an empty run.
    if (c < 1 || c > lines.size())
        return QString();
    const qsizetype depth = indent(lines[c - 1]);
    QString run = QString::number(c) + kCrLf;
    // The run stops at the first shallower line: with lines "a", " b", " c", "d" and c of 2, the
    // depth is 1 and the run is "2" and "3".
    for (int n = c + 1; n <= lines.size() && indent(lines[n - 1]) >= depth; ++n)
        run += QString::number(n) + kCrLf;
    return run;
}

QStringList ShowPictureArgs(const QString &path)
{
    return {path, QStringLiteral("/pic")};
}

QStringList PlayShowArgs(const QString &showFile, const QString &seconds)
{
    return {showFile, QStringLiteral("/show:") + seconds};
}

QString WriteShowFile(const QString &programFolder, const QString &name, const QString &pictures, QString *error)
{
    const QString folder = programFolder + QStringLiteral("/ShowPold");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Can't create the folder ") + folder;
        return QString();
    }
    // The name is cleaned again here, so dots and separators in a raw name are dropped before it
    // is joined to the folder.
    const QString file = folder + QLatin1Char('/') + CleanShowName(name) + QStringLiteral(".q7m");
    if (!textfiles::PutFileText(file, pictures, error))
        return QString();
    return file;
}

} // namespace showlaunch

namespace showlaunch {

bool StartPlayList(const QString &programFolder, const QStringList &paths,
                   const std::function<void(const QString &file)> &open,
                   const std::function<void(const QString &text)> &message)
{
    const QString list = PlayList(paths);
    // An empty list writes no file and opens nothing.
    if (list.isEmpty())
        return false;
    const QString file = programFolder + QStringLiteral("/list.m3u");
    QString error;
    if (!textfiles::PutFileText(file, list, &error)) {
        message(QStringLiteral("The play list was not written: ") + file + kCrLf + error);
        return false;
    }
    open(file);
    return true;
}

} // namespace showlaunch

namespace showlaunch {

LaunchPlan PlanLaunch(const QString &marked, const QString &markedNumbers, const QStringList &lines, int c,
                      bool mode98)
{
    LaunchPlan plan;
    // run lists the current line's indented run; in mode 98 the caller gets it as Chosen,
    // otherwise as Music.
    auto run = [&] {
        plan.numbers = IndentedRun(lines, c);
        plan.kind = mode98 ? LaunchPlan::Chosen : LaunchPlan::Music;
        return plan;
    };
    QString s = marked;
    // Directory lines at the head of the marks are passed over.
    while (s.contains(kCrLf) && s.left(s.indexOf(kCrLf)).contains(QLatin1String("* ")))
        s = s.mid(s.indexOf(kCrLf) + 2);
    // Each marked line carries a CR LF, so any text still holding one came from the marks; only
    // the current line's text alone lacks it.
    const bool several = s.contains(kCrLf);
    if (!several) {
        if (mode98)
            return run();
        // lines.value gives "" for a c out of range, which then finds no "." and plans nothing.
        s = lines.value(c - 1);
        if (s.contains(QLatin1String("* ")))
            return plan;
    }
    const QString first = several ? s.left(s.indexOf(kCrLf)) : s;
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return plan;
    const QString ext = first.mid(dot + 1, 3).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Only the first line's extension decides between pictures and music for all the marks.
    if (!IsMusicLine(first)) {
        if (mode98) {
            plan.kind = LaunchPlan::Chosen;
            plan.numbers = markedNumbers;
            return plan;
        }
        plan.kind = LaunchPlan::PictureShow;
        plan.extension = ext;
        return plan;
    }
    if (!several)
        return run();
    // Several music marks in mode 98 are refused with a message asking for picture files only.
    if (mode98) {
        plan.kind = LaunchPlan::Refused;
        plan.message = QStringLiteral("Select only picture files and then press the item again.");
        return plan;
    }
    plan.kind = LaunchPlan::Music;
    plan.numbers = markedNumbers;
    return plan;
}

} // namespace showlaunch
