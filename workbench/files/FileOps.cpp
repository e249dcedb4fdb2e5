/*
 * Holds the window-free rules behind the file pane's operations: a code table, sort keys and
 * ordering, the same-named search, concatenation parsing and writing, the view-as choice,
 * music-list edits and compare fields. The functions share no mutable state; the constant tables
 * and kCrLf are only read, and the text they build breaks its lines with CR LF. Concatenation runs
 * in order: ParseConcatAnswer or AnalyzerParams fills a ConcatParams, PickedNames gives the files,
 * and WriteConcat writes them, using ConcatBody in text mode. Sorting runs ReadSortEntries to stat
 * the names, then SortListing, which builds its keys with SortKey.
 */
#include "workbench/files/FileOps.h"

#include "platform/text/TextFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <sys/stat.h>

namespace fileops {

namespace {

// The break every built text uses and the one SameNamed and ChangeListDrive split on; a bare LF is
// not treated as a break here.
const QString kCrLf = QStringLiteral("\r\n");

// The table FindOp searches; its codes run 0 to 18 plus 101 and 102, so any other code finds
// nothing.
const OpInfo kOps[] = {
    {0, "new text file"},     {1, "same-named files"},  {2, "rename"},         {3, "new subfolder"},
    {4, "print a picture"},   {5, "open with"},         {6, "picture list show"}, {7, "query analyzer"},
    {8, "concatenate"},       {9, "split"},             {10, "music list menu"}, {11, "picture show menu"},
    {12, "measure"},          {13, "compare"},          {14, "clipboard menu"},  {15, "cart menu"},
    {16, "recode menu"},      {17, "view as"},          {18, "sort menu"},       {101, "sort by name"},
    {102, "reverse order"},
};

// One answer of the view menu: its number, the kind of action it selects and the switch passed on,
// empty for kinds that take none.
struct ViewRow {
    int answer;
    ViewChoice::Kind kind;
    const char *viewSwitch;
};
// Answers 8 and 9 share the switch "/B" and differ only in kind; 12 to 14 carry no switch, so
// ViewAs never adds ":OEM" to them.
const ViewRow kViewRows[] = {
    {1, ViewChoice::Switch, "/S_SQL"},  {2, ViewChoice::Switch, "/S_HTML"}, {3, ViewChoice::Switch, "/S_ORA"},
    {4, ViewChoice::Switch, "/S_C"},    {5, ViewChoice::Switch, "/S_PWS"},  {6, ViewChoice::Switch, "/S_VB"},
    {7, ViewChoice::Switch, "/G"},      {8, ViewChoice::Switch, "/B"},      {9, ViewChoice::ClipboardBytes, "/B"},
    {10, ViewChoice::Switch, "/S_TEXT"}, {11, ViewChoice::Switch, "/S_CHK"}, {12, ViewChoice::Mp3Info, ""},
    {13, ViewChoice::OpenWith, ""},     {14, ViewChoice::OemToggle, ""},
};

// Rejects empty names, the "." and ".." entries and any name holding "/", so only a single entry
// of the folder passes.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/'));
}

} // namespace

// Linear search; the pointer refers into the static table, so it stays valid for the whole run.
const OpInfo *FindOp(int code)
{
    for (const OpInfo &op : kOps)
        if (op.code == code)
            return &op;
    return nullptr;
}

// Codes 10, 11 and 14 are the music list, picture show and clipboard menus of kOps; false for
// every other code.
bool RunsWithoutFolder(int code)
{
    return code == 10 || code == 11 || code == 14;
}

// ---------------------------------------------------------------- sorting

QString SortKey(int mode, const SortEntry &e)
{
    // The name follows every key after "|", so equal key parts still order by name. Example,
    // BySize with size 345 and name "a.txt": "000000000345|a.txt"; the zero padding makes text
    // order match number order.
    switch (mode) {
    case ByExtension: {
        // lastIndexOf takes the last dot, so "a.tar.gz" sorts under "gz"; a name with no dot gets
        // a single blank, which sorts before letters and digits.
        const qsizetype dot = e.name.lastIndexOf(QLatin1Char('.'));
        return (dot < 0 ? QStringLiteral(" ") : e.name.mid(dot + 1)) + QLatin1Char('|') + e.name;
    }
    case ByTime:
    case ByTimeReport:
        // An unknown time (-1) leaves the key as "|name"; since "|" sorts after digits, such
        // entries come last in ascending order and first after SortListing reverses it.
        return (e.mtime < 0 ? QString()
                            : QDateTime::fromSecsSinceEpoch(e.mtime).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")))
               + QLatin1Char('|') + e.name;
    // An unknown size also gives "|name", placing it after every known size.
    case BySize:
        return (e.size < 0 ? QString() : QStringLiteral("%1").arg(e.size, 12, 10, QLatin1Char('0'))) + QLatin1Char('|')
               + e.name;
    // ByName, Unsorted and any other mode key on the name alone, so Unsorted still sorts by name.
    default:
        return e.name;
    }
}

SortResult SortListing(const QList<SortEntry> &entries, int mode)
{
    SortResult r;
    // Reverse only flips the given order, so it needs no keys and no stat data.
    if (mode == Reverse) {
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            r.names << entries.at(i).name;
        return r;
    }
    // Each entry keeps its index so the result returns the original name rather than one cut back
    // out of the key.
    struct Keyed {
        QString folded; // folded once: comparing folded keys is a plain comparison
        QString key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString key = SortKey(mode, entries.at(i));
        // The folded copy is taken before the key is moved into the entry.
        keyed.append({key.toCaseFolded(), std::move(key), i});
    }
    // Folded keys decide first; only keys equal after folding fall back to the exact key, so
    // "A.txt" and "a.txt" keep a fixed order, and stable_sort keeps input order for identical
    // keys.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.folded != b.folded)
            return a.folded < b.folded;
        return a.key < b.key;
    });
    const bool newestFirst = mode == ByTime || mode == ByTimeReport;
    // Reversing the whole ascending order gives newest first; it also reverses ties and puts
    // unknown times at the top.
    if (newestFirst)
        std::reverse(keyed.begin(), keyed.end());
    for (const Keyed &k : keyed) {
        r.names << entries.at(k.index).name;
        if (mode == ByTimeReport) {
            // The key's own "|" (the one before the name) becomes the gap; a "|" inside the name stays.
            const QString &name = entries.at(k.index).name;
            // left() cuts "|" plus the name off the end of the key, leaving the time text: name
            // "a|b" with key "T|a|b" leaves "T", then six blanks, the name and CR LF. An unknown
            // time leaves an empty time part.
            r.report += k.key.left(k.key.size() - name.size() - 1) + QStringLiteral("      ") + name + kCrLf;
        }
    }
    return r;
}

QList<SortEntry> ReadSortEntries(const QString &folder, const QStringList &names, int mode)
{
    QList<SortEntry> out;
    out.reserve(names.size());
    // Only the time and size modes call stat; in other modes every entry keeps -1 for both.
    const bool needStat = mode == ByTime || mode == ByTimeReport || mode == BySize;
    for (const QString &n : names) {
        SortEntry e;
        e.name = n;
        struct stat st {};
        // The path is folder + n as given, with no separator added; a failed stat leaves the -1
        // values, which SortKey turns into empty key parts.
        if (needStat && ::stat(QFile::encodeName(folder + n).constData(), &st) == 0) {
            // st_mtim is the POSIX modification time; only its whole seconds are kept.
            e.mtime = st.st_mtim.tv_sec;
            e.size = st.st_size;
        }
        out.append(e);
    }
    return out;
}

QString ReversedText(const QStringList &lines)
{
    QString out;
    // Every line gets CR LF, the last one too; an empty list gives an empty string.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        out += lines.at(i) + kCrLf;
    return out;
}

// ---------------------------------------------------------------- same-named files

QString SameNamed(const QStringList &items, const QString &listing)
{
    // Counts each whole listing line after trimming; the keys are views into listing, which
    // outlives the hash within this call, so no line is copied.
    QHash<QStringView, int> count;
    qsizetype start = 0;
    while (start < listing.size()) {
        // A last line with no closing CR LF is not counted.
        qsizetype end = listing.indexOf(kCrLf, start);
        if (end < 0)
            break; // only whole lines count
        count[QStringView(listing).mid(start, end - start).trimmed()] += 1;
        // Steps over the two characters of CR LF.
        start = end + 2;
    }
    QString result;
    QHash<QString, bool> taken;
    for (const QString &raw : items) {
        // Raw items holding "* " are passed over before trimming.
        if (raw.contains(QLatin1String("* ")))
            continue;
        const QString item = raw.trimmed();
        // An item is reported when its trimmed text matches two or more trimmed lines; taken keeps
        // a repeated item to one report. Example: listing " a.txt\r\nx\r\n  a.txt\r\n" with items
        // {"a.txt", "a.txt"} gives " a.txt\r\n" once.
        if (item.isEmpty() || taken.contains(item) || count.value(QStringView(item)) < 2)
            continue;
        taken.insert(item, true);
        result += QLatin1Char(' ') + item + kCrLf;
    }
    return result;
}

// ---------------------------------------------------------------- concatenation

QString TrimLineEnds(QString sel)
{
    // Each pass drops three blanks from every run before a CR LF; five passes, then the two- and
    // one-blank passes, clear runs of up to 18 blanks. Tabs and blanks before a lone LF stay.
    for (int i = 0; i < 5; ++i)
        sel.replace(QStringLiteral("   \r\n"), kCrLf);
    sel.replace(QStringLiteral("  \r\n"), kCrLf);
    sel.replace(QStringLiteral(" \r\n"), kCrLf);
    // trimmed() then strips whitespace at both ends of the whole text.
    return sel.trimmed();
}

QString PickerScript()
{
    return QStringList{QStringLiteral("CODE{"), QStringLiteral("<%"), QStringLiteral("dim str,st1"),
                       QStringLiteral("getparams(str)"),
                       QStringLiteral("st1=DBTask(\"ListPicker:\"+clst(str)) "), QStringLiteral("putparams(st1)"),
                       QStringLiteral("%>"), QStringLiteral("}")}
        .join(kCrLf);
}

QString ConcatPrompt()
{
    // Four "label=default" fields between "|" marks; ParseConcatAnswer reads the answer back from
    // its end.
    return QStringLiteral("||FileName for concatination:=Concat.txt|Strings to add at the end (str1#str2#...)=#|"
                          "Type (s-text or b-binary):=s|Include commented FileName (Y \\ N):=N|");
}

bool ParseConcatAnswer(const QString &answer, ConcatParams &p)
{
    QString a = answer;
    // Works from the end, each group closing with "||". Traced on "x=Concat.txt|y=go#||t=s||c=Y|":
    // the last "||" stands before "c=Y|", whose final two characters are "Y|".
    qsizetype pos = a.lastIndexOf(QLatin1String("||"));
    if (pos < 1)
        return false;
    const QString tail1 = a.right(2);
    // Only the character before the final "|" counts, as Y or y; anything else leaves comments
    // false, as here it is true.
    p.comments = !tail1.isEmpty() && (tail1.at(0) == QLatin1Char('Y') || tail1.at(0) == QLatin1Char('y'));
    a = a.left(pos + 1); // the group's closing "|" stays
    pos = a.lastIndexOf(QLatin1String("||"));
    if (pos < 1)
        return false;
    // A "b" or "B" in the last two characters selects binary; here they are "s|", so the answer
    // stays text.
    p.binary = a.right(2).contains(QLatin1Char('b'), Qt::CaseInsensitive);
    // What remains is "x=Concat.txt|y=go#|".
    a = a.left(pos + 1);
    // pos < 1 also rejects "=" in the very first place, so each label needs at least one
    // character.
    pos = a.indexOf(QLatin1Char('='));
    if (pos < 1)
        return false;
    QString s = a.mid(pos + 1);
    pos = s.indexOf(QLatin1Char('|'));
    if (pos < 1)
        return false;
    // The output name runs from the first "=" to the next "|", here "Concat.txt", with blanks
    // around it dropped.
    p.out = s.left(pos).trimmed();
    s = s.mid(pos + 1);
    pos = s.indexOf(QLatin1Char('='));
    if (pos < 1)
        return false;
    // The add text is everything after the next "=", here "go#|"; chop drops the closing "|" and
    // each "#" becomes CR LF, giving "go" CR LF.
    p.add = s.mid(pos + 1);
    p.add.chop(1);
    p.add.replace(QLatin1Char('#'), kCrLf);
    return true;
}

ConcatParams AnalyzerParams()
{
    // Output tmpp.sql, add text go, text mode and no comment lines, since both flags keep their
    // defaults.
    ConcatParams p;
    p.out = QStringLiteral("tmpp.sql");
    p.add = QStringLiteral("go");
    return p;
}

QStringList PickedNames(const QString &answer)
{
    // The first "|" ends the count, which is skipped unchecked; with no "|" nothing is picked.
    const qsizetype bar = answer.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {};
    QStringList out;
    // Names keep the picker's order, duplicates included.
    for (const QString &part : answer.mid(bar + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (plainName(part))
            out << part;
    return out;
}

QString ConcatBody(const QString &folder, const QStringList &names, const ConcatParams &p)
{
    // The "-- name" line is written only when comments are asked for and the add text is exactly
    // GO in any case; with any other add text the flag has no effect.
    const bool withComment = p.comments && p.add.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
    QString body;
    for (const QString &name : names) {
        body += textfiles::GetFileText(folder + name) + kCrLf;
        if (withComment)
            body += QStringLiteral("-- ") + name + kCrLf;
        // Each file's block ends with the add text and a blank line; an empty add text still gives
        // the two CR LFs.
        body += p.add + kCrLf + kCrLf;
    }
    return body;
}

bool WriteConcat(const QString &target, const QString &folder, const QStringList &names, const ConcatParams &p,
                 QString *error)
{
    // Stores the reason when error is given and returns false, so each failure is a single return.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // QSaveFile writes into a separate file and replaces target only on commit; cancelWriting
    // makes a later commit fail, so target stays as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Can't write file ") + target + QStringLiteral(": ") + out.errorString());
    if (p.binary) {
        for (const QString &name : names) {
            QFile in(folder + name);
            if (!in.open(QIODevice::ReadOnly)) {
                out.cancelWriting();
                return fail(QStringLiteral("Can't read file ") + folder + name + QStringLiteral(": ")
                            + in.errorString());
            }
            while (!in.atEnd()) {
                // Copies in 1 MiB pieces so a large source is never held whole in memory.
                const QByteArray chunk = in.read(1 << 20);
                // An empty read with an error set ends the copy loop for this source.
                if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                    break;
                // A short write cancels the whole run.
                if (out.write(chunk) != chunk.size()) {
                    out.cancelWriting();
                    return fail(QStringLiteral("Can't write file ") + target + QStringLiteral(": ")
                                + out.errorString());
                }
            }
        }
    } else {
        for (const QString &name : names) {
            // Each text source is read first so that an unreadable file fails before any body is
            // built; ConcatBody then reads every file again.
            QString text, why;
            if (!textfiles::GetFileText(folder + name, text, &why)) {
                out.cancelWriting();
                return fail(QStringLiteral("Can't read file ") + folder + name + QStringLiteral(": ") + why);
            }
        }
        // The body goes out as UTF-8 in one write.
        const QByteArray bytes = ConcatBody(folder, names, p).toUtf8();
        if (out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            return fail(QStringLiteral("Can't write file ") + target + QStringLiteral(": ") + out.errorString());
        }
    }
    QString why;
    // textfiles::CommitWhole finishes the save; its reason is passed on when it fails.
    if (!textfiles::CommitWhole(out, &why))
        return fail(QStringLiteral("Can't write file ") + target + QStringLiteral(": ") + why);
    return true;
}

QString UseHeader(const QString &database)
{
    QString db = database;
    // Doubling "]" keeps the name inside the brackets: "a]b" becomes "USE [a]]b]".
    db.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QStringLiteral("USE [") + db + QStringLiteral("]") + kCrLf + QStringLiteral("GO") + kCrLf
           + QStringLiteral("/*") + kCrLf;
}

// ---------------------------------------------------------------- view as

QString ViewMenu(const QString &builtinMenu, bool withOem)
{
    // ViewAs accepts answer 14 only when its own oem flag is set.
    return withOem ? builtinMenu + kCrLf + QStringLiteral("/+\\Switch ON\\OFF/-\\ OEM mode") : builtinMenu;
}

ViewChoice ViewAs(const QString &answer, bool oem)
{
    ViewChoice c;
    // Answers longer than two characters or not a number give None, as does any number with no
    // row.
    if (answer.isEmpty() || answer.size() > 2)
        return c;
    bool ok = false;
    const int n = answer.toInt(&ok);
    if (!ok)
        return c;
    for (const ViewRow &row : kViewRows) {
        if (row.answer != n)
            continue;
        // Answer 14 gives None outside OEM mode.
        if (n == 14 && !oem)
            return c; // the OEM line is only on the menu in OEM mode
        c.kind = row.kind;
        c.viewSwitch = QString::fromLatin1(row.viewSwitch);
        // Example: answer "2" in OEM mode gives Switch with "/S_HTML:OEM"; answer "13" gives
        // OpenWith with no switch in either mode.
        if (oem && !c.viewSwitch.isEmpty())
            c.viewSwitch += QStringLiteral(":OEM");
        return c;
    }
    return c;
}

QStringList ViewArguments(const QString &file, const QString &viewSwitch)
{
    // Two list items, so a path with blanks stays one argument.
    return {file, viewSwitch};
}

QString JoinedFiles(const QStringList &paths)
{
    QString out;
    for (const QString &p : paths)
        out += QStringLiteral("::") + p + kCrLf + textfiles::GetFileText(p) + kCrLf;
    return out;
}

// ---------------------------------------------------------------- music lists

QString ChangeListDrive(const QString &list, const QString &oldDrive, const QString &newLetter)
{
    // Example: oldDrive "e:" and newLetter "f" turn "E:\music\a.mp3" into "F:\music\a.mp3"; lines
    // of another drive stay as they are.
    const QString to = newLetter.toUpper() + QLatin1Char(':');
    // Splitting and joining on CR LF keep every break; a list broken by bare LF counts as one
    // line, so only its start can change.
    QStringList lines = list.split(kCrLf);
    for (QString &line : lines)
        if (line.startsWith(oldDrive, Qt::CaseInsensitive))
            line = to + line.mid(oldDrive.size());
    return lines.join(kCrLf);
}

QString SongWordsFile(const QString &listPath, const QString &program)
{
    // The program's own list.m3u has no words file.
    if (listPath == program + QStringLiteral("/list.m3u"))
        return QString();
    // The last ".m3u" in any case; none, or one at the very start, gives an empty result.
    const qsizetype p = listPath.lastIndexOf(QLatin1String(".m3u"), -1, Qt::CaseInsensitive);
    if (p < 1)
        return QString();
    // Keeps the dot: "/m/rock.m3u" gives "/m/rock.txt".
    QString words = listPath.left(p + 1) + QStringLiteral("txt");
    if (!QFileInfo::exists(words))
        words = program + words.mid(words.lastIndexOf(QLatin1Char('/')));
    return QFileInfo::exists(words) ? words : QString();
}

// ---------------------------------------------------------------- compare

QString CompareParams(const QString &server, const QString &database, const QString &a, const QString &b,
                      const QString &profileKind)
{
    // QChar(2) separates the fields; the fifth is always ".", giving six fields.
    const QChar two(2);
    return server + two + database + two + a + two + b + two + QLatin1Char('.') + two + profileKind;
}

} // namespace fileops
