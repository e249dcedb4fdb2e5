/*
 * Text rules for help pages, whose lines end in CR LF and whose topic lines hold "::": topic lists
 * and the viewer's tree, word lookup, gathering a topic's lines and filling in prompt answers,
 * reading link lines for the help pane and the viewer, and lesson bookmarks. Topic positions are
 * 1-based indexes of the topic line's first character, which TopicPicturesAt takes and tree
 * entries end with. LinkHistory is the only type here that keeps state.
 */
#include "workbench/explorer/NelgarPage.h"

#include "workbench/shell/WizardBridge.h"

#include "platform/system/Process.h"

#include <QDir>
#include <QFileInfo>

namespace nelgarpage {

namespace {
// A bare LF ends no line in the scans below.
const QString kCrLf = QStringLiteral("\r\n");

// Only ASCII letters and digits count, so an underscore or a non-ASCII letter bounds a word for
// ReplaceWholeWord.
bool isWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool startsWithCi(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}
} // namespace

// Each pass finds the next "::", walks back to its line's start and on to its CR LF; the title is
// the line from its third character, wherever the "::" sits. Example: in "intro\r\n::Orders\r\n"
// the line runs from index 7 to 15, giving "Orders" at position 8.
QList<Topic> LoadTopics(const QString &pageText)
{
    QList<Topic> topics;
    const qsizetype n = pageText.size();
    qsizetype from = 0;
    while (from < n) {
        const qsizetype hit = pageText.indexOf(QLatin1String("::"), from);
        if (hit < 0)
            break;
        // The line around the hit: from is 0 or just after a CR LF, so its start is never before from.
        qsizetype start = hit;
        while (start > from && !(pageText.at(start - 1) == QLatin1Char('\n') && start >= 2 && pageText.at(start - 2) == QLatin1Char('\r')))
            --start;
        const qsizetype end = pageText.indexOf(kCrLf, hit);
        const qsizetype lineEnd = end < 0 ? n : end;
        // Four or more characters are needed: "::AB" makes a topic, "::A" does not.
        if (lineEnd - start > 3)
            topics.append({pageText.mid(start + 2, lineEnd - start - 2), int(start) + 1});
        // A last line with a second "::" is still one topic.
        if (end < 0)
            break;
        from = end + 2;
    }
    return topics;
}

// Example: "[dbo.Orders,5" becomes "[dbo.Orders]"; a comma at index 0 is kept.
QString PendingWord(const QString &param)
{
    const qsizetype comma = param.indexOf(QLatin1Char(','));
    if (comma >= 1)
        return param.left(comma) + QLatin1Char(']');
    return param;
}

QString UnDoubleBrackets(const QString &word)
{
    QString w = word;
    w.replace(QLatin1String("[["), QLatin1String("["));
    w.replace(QLatin1String("]]"), QLatin1String("]"));
    return w;
}

// The word gets PendingWord's comma cut and is upper-cased. An exact match among the upper-cased
// titles selects its 0-based index; blanked titles keep their leading blanks in that comparison.
Lookup FindWord(const QString &pageText, const QStringList &titles, QString word)
{
    Lookup result;
    if (const qsizetype comma = word.indexOf(QLatin1Char(',')); comma >= 1)
        word = word.left(comma) + QLatin1Char(']');
    word = word.toUpper();
    // Pages of ten characters or fewer give Nothing, even for a title match.
    if (pageText.size() <= 10)
        return result;
    for (int i = 0; i < titles.size(); ++i) {
        if (titles.at(i).toUpper() == word) {
            result.kind = Lookup::Select;
            result.index = i;
            return result;
        }
    }
    qsizetype start = 0;
    qsizetype found = -1;
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    // For "owner.name" the outer brackets go, "[owner]" is found and then "[name]" after it, both
    // in any case; if the name is missing the owner's mark is the position. Example:
    // "[DBO.ORDERS]" with "[dbo]" at index 40 and "[Orders]" at 120 gives Add at 121.
    if (dot >= 1) {
        QString bare = word;
        if (bare.startsWith(QLatin1Char('[')))
            bare.remove(0, 1);
        if (bare.endsWith(QLatin1Char(']')))
            bare.chop(1);
        const qsizetype d = bare.indexOf(QLatin1Char('.'));
        const QString owner = bare.left(d);
        const QString name = bare.mid(d + 1);
        const qsizetype mark = pageText.indexOf(QLatin1Char('[') + owner + QLatin1Char(']'), 0, Qt::CaseInsensitive);
        start = mark < 0 ? 0 : mark;
        found = pageText.indexOf(QLatin1Char('[') + name + QLatin1Char(']'), start, Qt::CaseInsensitive);
    } else if (!word.isEmpty()) {
        found = pageText.indexOf(word, 0, Qt::CaseInsensitive);
    }
    const qsizetype pos = (found < 0 ? start : found) + 1;
    // A match at the page's first character gives Nothing, as no match does.
    if (pos > 1) {
        result.kind = Lookup::Add;
        result.title = word;
        result.pos = int(pos);
    }
    return result;
}

// Non-matching titles are pushed right rather than dropped, so indexes still line up with the
// input; an empty filter keeps every title, as every string contains it.
QStringList FilterTitles(const QStringList &titles, const QString &filter)
{
    const QString f = filter.toUpper();
    const QString blanks(100, QLatin1Char(' '));
    QStringList out;
    out.reserve(titles.size());
    for (const QString &t : titles) {
        const QString trimmed = t.trimmed();
        out << (trimmed.toUpper().contains(f) ? trimmed : blanks + trimmed);
    }
    return out;
}

bool IsTopicLine(const QString &line)
{
    return line.trimmed().startsWith(QLatin1String("::"));
}

bool IsLinkLine(const QString &line)
{
    return startsWithCi(line.trimmed(), QStringLiteral("<HREF="));
}

TopicText CollectTopic(const QStringList &lines, int startLine, bool queryFile)
{
    TopicText t;
    for (int i = qMax(1, startLine); i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (IsTopicLine(line))
            break;
        if (IsLinkLine(line))
            continue;
        if (startsWithCi(line, QStringLiteral("FORM{")) || startsWithCi(line, QStringLiteral("CODE{"))) {
            t.script = true;
            t.text += line + kCrLf;
        } else if (queryFile && startsWithCi(line, QStringLiteral("MAP{"))) {
            t.map = true;
            // A MAP{ line replaces the text gathered so far rather than adding to it.
            t.text = line + kCrLf;
        } else if (!t.script && startsWithCi(line, QStringLiteral("VAR "))) {
            // VAR lines count only before the first script line. "VAR who=Customer" adds
            // "Customer:|" to labels and "who=" to names, the name untrimmed; a VAR line without
            // "=" is dropped.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                t.labels += line.mid(eq + 1) + QStringLiteral(":|");
                t.names += line.mid(4, eq - 4) + QLatin1Char('=');
            }
        } else {
            t.text += line + kCrLf;
        }
    }
    return t;
}

// In order: cut at the first comma, else the first tab, when past index 0; drop quotes; close up
// blanks after dots; drop the PROCEDURE: and FUNCTION: labels; cut at a colon; drop up to the
// first ")"; trim; cut at a blank from index 2. Example: "'dbo'. 'Orders'\t12" gives "DBO.ORDERS".
QString ObjectNameOfLine(const QString &line)
{
    QString s = line.trimmed().toUpper();
    if (s.isEmpty())
        return s;
    qsizetype p = s.indexOf(QLatin1Char(','));
    if (p < 0)
        p = s.indexOf(QLatin1Char('\t'));
    if (p >= 1)
        s.truncate(p);
    s.remove(QLatin1Char('\''));
    s.replace(QLatin1String(".  "), QLatin1String("."));
    s.replace(QLatin1String(". "), QLatin1String("."));
    s.remove(QLatin1String("PROCEDURE:"));
    s.remove(QLatin1String("FUNCTION:"));
    p = s.indexOf(QLatin1Char(':'));
    if (p >= 1)
        s.truncate(p);
    p = s.indexOf(QLatin1Char(')'));
    if (p >= 0)
        s = s.mid(p + 1);
    s = s.trimmed();
    p = s.indexOf(QLatin1Char(' '));
    if (p >= 2)
        s.truncate(p);
    return s;
}

// Each hit is copied as value, or unchanged when a word character touches it, and the search
// resumes after the hit, so an inserted value is never searched again. Example: "id" to "X" on
// "id, uid, id2" gives "X, uid, id2".
QString ReplaceWholeWord(const QString &text, const QString &name, const QString &value)
{
    // The guard also keeps an empty name out of the loop, where indexOf would return from itself
    // and the position would never advance.
    if (name.size() < 2)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(name, from);
        if (hit < 0)
            break;
        const qsizetype after = hit + name.size();
        const bool before = hit == 0 || !isWordChar(text.at(hit - 1));
        const bool behind = after >= text.size() || !isWordChar(text.at(after));
        out += QStringView(text).mid(from, hit - from);
        out += (before && behind) ? value : name;
        from = after;
    }
    out += QStringView(text).mid(from);
    return out;
}

// The trailing "=" of names yields an empty piece that ends the loop. Each name takes the text
// between the next "=" and the "|" after it, so boxes must come in the order of names and a value
// cannot hold "|". Example: names "who=when=" with "Customer=ALFKI|Date=1|" set who to ALFKI and
// when to 1.
QString ApplyAnswer(const QString &text, const QString &names, const QString &answer)
{
    QString out = text;
    qsizetype cursor = 0;
    for (const QString &raw : names.split(QLatin1Char('='))) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            break;
        const qsizetype eq = answer.indexOf(QLatin1Char('='), cursor);
        if (eq < 0)
            break;
        const qsizetype bar = answer.indexOf(QLatin1Char('|'), eq + 1);
        if (bar < 0)
            break;
        out = ReplaceWholeWord(out, name, answer.mid(eq + 1, bar - eq - 1));
        cursor = bar + 1;
    }
    return out;
}

// A DATABASE= value, up to the next comma or the text's end, must equal database exactly; without
// one any database passes. Example: "DATABASE=Sales,File=orders.sql" with "Sales" gives
// "orders.sql".
QString GetFile(const QString &text, const QString &database)
{
    const qsizetype db = text.indexOf(QLatin1String("DATABASE="), 0, Qt::CaseInsensitive);
    if (db >= 0) {
        const qsizetype from = db + 9;
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        const QString value = text.mid(from, comma < 0 ? -1 : comma - from).trimmed();
        if (value != database)
            return QString();
    }
    const qsizetype f = text.indexOf(QLatin1String("FILE="), 0, Qt::CaseInsensitive);
    if (f < 0)
        return QString();
    const qsizetype from = f + 5;
    const qsizetype end = text.indexOf(kCrLf, from);
    return text.mid(from, end < 0 ? -1 : end - from).trimmed();
}

// The target lies between "<HREF=" and the first ">" found from index 7. Blanks around "+" are
// closed up first, so "$PATH + x" still matches "$PATH+", which is replaced with its "+" included.
Link ParseLink(const QString &line, const QString &programFolder, const QString &server, const QString &database)
{
    Link link;
    const QString s = line.trimmed();
    if (!startsWithCi(s, QStringLiteral("<HREF=")))
        return link;
    const qsizetype close = s.indexOf(QLatin1Char('>'), 7);
    if (close < 0)
        return link;
    QString target = s.mid(6, close - 6);
    target.replace(QLatin1String(" +"), QLatin1String("+"));
    target.replace(QLatin1String("+ "), QLatin1String("+"));
    target.replace(QLatin1String("$PATH+"), programFolder, Qt::CaseInsensitive);
    if (startsWithCi(target, QStringLiteral("NELGAR:"))) {
        link.kind = Link::Nelgar;
        link.target = target.mid(7);
        if (!server.isEmpty())
            link.target += QLatin1Char(',') + server + QLatin1Char(',') + database;
    } else if (target.contains(QLatin1String(".EXE "), Qt::CaseInsensitive)) {
        // Only ".EXE " with a following blank, a program with arguments, makes a Program; a target
        // with a bare ".EXE" opens.
        link.kind = Link::Program;
        link.target = target;
    } else {
        link.kind = Link::Open;
        link.target = target;
    }
    return link;
}

QString EditScript(const QString &pagePath)
{
    return QStringLiteral("CODE{") + kCrLf + QStringLiteral("<% Dim str,nmFile") + kCrLf + QStringLiteral("str=ReadFile(\"") +
           RURereza::ScriptLiteral(pagePath) + QStringLiteral("\")") + kCrLf +
           QStringLiteral("str = DBTask(\"TextBox:\" + str)") + kCrLf + QStringLiteral("putparams(str)") + kCrLf +
           QStringLiteral(" %>") + kCrLf + QStringLiteral("}") + kCrLf;
}

QString EditedText(const QString &answer)
{
    return QString(answer).remove(QChar(1));
}

bool IsEditedText(const QString &answer)
{
    return !answer.isEmpty() && answer != QLatin1String("Cancel") && answer != QLatin1String("OK") &&
           !answer.startsWith(QLatin1String("Error:"));
}

// The same line scan as LoadTopics, keeping lines that start with "::", have four or more
// characters and contain a non-empty filter in any case. The level is the text before the first
// "[" less one character; its leading colons are the marks, one for "::". Example: "::Orders
// [ord]" at index 0 gives "+Orders ", 350 blanks and "[ord]  1".
TopicTree LoadTopicTree(const QString &pageText, const QString &filter)
{
    TopicTree tree;
    tree.lesson = pageText.left(1000).contains(QStringLiteral("/@1,\r\n"));
    const QString f = filter.toUpper();
    const QString blanks(350, QLatin1Char(' '));
    bool deeperSeen = false;
    int lastTop = -1;
    const qsizetype n = pageText.size();
    qsizetype from = 0;
    while (from < n) {
        const qsizetype hit = pageText.indexOf(QLatin1String("::"), from);
        if (hit < 0)
            break;
        qsizetype start = hit;
        while (start > from && !(pageText.at(start - 1) == QLatin1Char('\n') && start >= 2 && pageText.at(start - 2) == QLatin1Char('\r')))
            --start;
        const qsizetype end = pageText.indexOf(kCrLf, hit);
        const QString line = pageText.mid(start, (end < 0 ? n : end) - start);
        if (line.startsWith(QLatin1String("::")) && line.size() >= 4 && (f.isEmpty() || line.toUpper().contains(f))) {
            if (startsWithCi(line, QStringLiteral("::TITLE="))) {
                tree.title = line.mid(8);
            } else {
                const qsizetype bracket = line.indexOf(QLatin1Char('['));
                QString level = (bracket >= 0 ? line.left(bracket) : line).mid(1);
                int marks = 0;
                while (marks < level.size() && level.at(marks) == QLatin1Char(':'))
                    ++marks;
                // A topic named only by its key ("::[Orders]") shows the key rather than an empty line.
                if (bracket >= 0 && level.mid(marks).trimmed().isEmpty())
                    level = level.left(marks) + line.mid(bracket);
                level = QString(f.isEmpty() ? marks : 0, QLatin1Char('+')) + level.mid(marks);
                QString entry = level + blanks;
                if (bracket >= 0)
                    entry += line.mid(bracket) + QStringLiteral("  ");
                // The position must stay last, since TreeEntryPos reads the number after the last
                // blank.
                entry += QString::number(start + 1);
                if (f.isEmpty()) {
                    // Until an entry with two or more marks appears, each top-level entry strips
                    // the "+" from the top-level entry before it; after one appears, none is
                    // stripped.
                    if (marks > 1) {
                        deeperSeen = true;
                    } else {
                        if (!deeperSeen && lastTop >= 0 && tree.entries.at(lastTop).startsWith(QLatin1Char('+')))
                            tree.entries[lastTop].remove(0, 1);
                        lastTop = int(tree.entries.size());
                    }
                }
                tree.entries << entry;
            }
        }
        if (end < 0)
            break;
        from = end + 2;
    }
    return tree;
}

int TreeEntryPos(const QString &entry)
{
    const qsizetype blank = entry.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? 0 : entry.mid(blank + 1).toInt();
}

void LinkHistory::clear()
{
    m_text.clear();
    m_pos = 0;
}

// The entry goes in at the position, which then jumps to the end, so entries after the old
// position stay after the new one. Example: push(3,7) when empty gives "3,7|" at position 4.
void LinkHistory::push(int treeLine, int detailLine)
{
    m_text.insert(m_pos, QString::number(treeLine) + QLatin1Char(',') + QString::number(detailLine) + QLatin1Char('|'));
    m_pos = int(m_text.size());
}

namespace {
bool parseEntry(const QString &entry, int &treeLine, int &detailLine)
{
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    treeLine = entry.left(comma).toInt();
    detailLine = entry.mid(comma + 1).toInt();
    return true;
}
} // namespace

// The "|" just before the position closes the entry and the previous "|" opens it. Example: on
// "3,7|5,2|" at 8, back gives 5,2 and moves to 4; again it gives 3,7, moves to 0 and sets atStart.
bool LinkHistory::back(int &treeLine, int &detailLine, bool &atStart)
{
    if (m_pos < 1)
        return false;
    const qsizetype bar = m_pos >= 2 ? m_text.lastIndexOf(QLatin1Char('|'), m_pos - 2) : -1;
    const int start = int(bar + 1);
    const QString entry = m_text.mid(start, m_pos - 1 - start);
    m_pos = start;
    atStart = start == 0;
    return parseEntry(entry, treeLine, detailLine);
}

// Skips past the entry at the position and returns the one after it, moving to its start. Example:
// on "3,7|5,2|" at 0, next gives 5,2, moves to 4 and sets atEnd.
bool LinkHistory::next(int &treeLine, int &detailLine, bool &atEnd)
{
    const qsizetype bar = m_text.indexOf(QLatin1Char('|'), m_pos);
    if (bar < 0 || bar + 1 >= m_text.size())
        return false;
    const int start = int(bar + 1);
    const qsizetype end = m_text.indexOf(QLatin1Char('|'), start);
    const QString entry = m_text.mid(start, (end < 0 ? m_text.size() : end) - start);
    m_pos = start;
    atEnd = end < 0 || end + 1 >= m_text.size();
    return parseEntry(entry, treeLine, detailLine);
}

// A comma at index 0 stays in the file name. Without a second comma the rest is the server; after
// it, the rest, commas included, is the database. Example: "Help.nlg,SAMPLE,Sales" splits into
// Help.nlg, SAMPLE and Sales.
PageRequest SplitPageRequest(const QString &request)
{
    PageRequest r;
    const qsizetype comma = request.indexOf(QLatin1Char(','), 1);
    if (comma < 0) {
        r.file = request;
        return r;
    }
    r.file = request.left(comma);
    const QString rest = request.mid(comma + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(','));
    r.server = second < 0 ? rest : rest.left(second);
    r.database = second < 0 ? QString() : rest.mid(second + 1);
    return r;
}

bool IsPictureFile(const QString &path)
{
    static const QStringList kinds{QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("mov"),
                                   QStringLiteral("avi"), QStringLiteral("gif"), QStringLiteral("cur"), QStringLiteral("pic"),
                                   QStringLiteral("pps"), QStringLiteral("ppt"), QStringLiteral("swf"), QStringLiteral("jpeg")};
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A "/" after the dot makes it part of a folder name, so "v1.2/readme" has no extension.
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    return kinds.contains(path.mid(dot + 1).toLower());
}

QString PictureList(const QString &folder)
{
    QString list;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        if (IsPictureFile(name))
            list += dir.filePath(name) + kCrLf;
    return list;
}

QString InBaseFolder(const QString &name, const QString &baseFolder)
{
    // A second character ":" keeps a drive path such as "C:\pics" as given. Example: "a.jpg" in
    // "/pics" gives "/pics/a.jpg"; an empty name stays empty.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return name;
    return baseFolder + QLatin1Char('/') + name;
}

TopicPictures TopicPicturesAt(const QString &pageText, int pos, const QString &baseFolder)
{
    TopicPictures t;
    if (pos < 1 || pos > pageText.size())
        return t;
    // A topic on the page's last line has no next line and gives no pictures.
    const qsizetype lineEnd = pageText.indexOf(kCrLf, pos - 1);
    if (lineEnd < 0)
        return t;
    const qsizetype from = lineEnd + 2;
    const qsizetype end = pageText.indexOf(kCrLf, from);
    const QString first = pageText.mid(from, (end < 0 ? pageText.size() : end) - from);
    if (!first.startsWith(QLatin1String("/@")))
        return t;
    // Part 0 is "/@" with its number; a missing part reads as empty. Example: "/@1, a.jpg, b.jpg"
    // gives baseFolder + "/a.jpg" and baseFolder + "/b.jpg".
    const QStringList parts = first.split(QLatin1Char(','));
    t.picture = InBaseFolder(parts.value(1).trimmed(), baseFolder);
    t.second = InBaseFolder(parts.value(2).trimmed(), baseFolder);
    return t;
}

ViewerLink ViewerFile(const QString &name)
{
    ViewerLink l;
    l.target = name;
    // ".nlg" or ".q7m" may sit anywhere in the name, in any case.
    l.kind = name.contains(QLatin1String(".nlg"), Qt::CaseInsensitive) || name.contains(QLatin1String(".q7m"), Qt::CaseInsensitive)
                 ? ViewerLink::Page
                 : ViewerLink::Open;
    return l;
}

QString WebAddress(const QString &line)
{
    const qsizetype http = line.indexOf(QLatin1String("http:"), 0, Qt::CaseInsensitive);
    if (http < 0)
        return QString();
    const QString rest = line.mid(http);
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    const qsizetype blank = rest.indexOf(QLatin1Char(' '), std::max<qsizetype>(slash, 0));
    return blank < 0 ? rest : rest.left(blank);
}

// The first check that fits decides: "/\: " file lines (names holding ".DTS" go to Dts),
// history-page lines naming a .Q7M, plain lines with "http:", then "<HREF=" targets; any other
// plain line keeps Run.
ViewerLink ParseViewerLine(const QString &line, const ViewerContext &c)
{
    ViewerLink l;
    if (line.startsWith(QLatin1String("/\\: "))) {
        const QString name = line.mid(4);
        if (name.contains(QLatin1String(".DTS"), Qt::CaseInsensitive)) {
            l.kind = ViewerLink::Dts;
            l.target = name;
            return l;
        }
        return ViewerFile(name);
    }
    if (c.firstLine == QLatin1String("::Last executed Picture Shows") && line.contains(QLatin1String(".Q7M"), Qt::CaseInsensitive)) {
        l.kind = ViewerLink::ShowItem;
        l.target = line;
        return l;
    }
    const QString s = line.trimmed();
    if (!startsWithCi(s, QStringLiteral("<HREF="))) {
        if (line.contains(QLatin1String("http:"), Qt::CaseInsensitive)) {
            l.kind = ViewerLink::Open;
            l.target = WebAddress(line);
        }
        return l;
    }
    const qsizetype close = s.indexOf(QLatin1Char('>'), 7);
    if (close < 0)
        return l;
    QString target = s.mid(6, close - 6);
    target.replace(QLatin1String(" +"), QLatin1String("+"));
    target.replace(QLatin1String("+ "), QLatin1String("+"));
    target = target.trimmed();
    // A "[" key skips the path substitutions below.
    if (target.startsWith(QLatin1Char('['))) {
        l.kind = ViewerLink::Internal;
        l.target = target;
        return l;
    }
    // "..\" (or "../") stands for the page's own folder.
    const QString pageFolder = c.pageFile.isEmpty() ? QString() : QFileInfo(c.pageFile).absolutePath() + QLatin1Char('/');
    // Without a page file the folder is empty, so "..\" and "../" are just removed.
    target.replace(QLatin1String("..\\"), pageFolder);
    target.replace(QLatin1String("../"), pageFolder);
    // "$PATH+" is replaced with its "+" included; only when it is absent is a bare "$PATH"
    // replaced.
    if (target.contains(QLatin1String("$PATH+"), Qt::CaseInsensitive))
        target.replace(QLatin1String("$PATH+"), c.programFolder, Qt::CaseInsensitive);
    else
        target.replace(QLatin1String("$PATH"), c.programFolder, Qt::CaseInsensitive);
    if (startsWithCi(target, QStringLiteral("SHELL:"))) {
        // The first word is the program, taken in baseFolder when relative; an empty command
        // leaves Run.
        QStringList words = sys::SplitCommandLine(target.mid(6).trimmed());
        if (words.isEmpty())
            return l;
        l.kind = ViewerLink::Shell;
        l.target = InBaseFolder(words.takeFirst(), c.baseFolder);
        l.arguments = words;
    } else if (startsWithCi(target, QStringLiteral("DIR:"))) {
        l.kind = ViewerLink::Dir;
        l.target = target.mid(4).trimmed();
    } else if (startsWithCi(target, QStringLiteral("NELGAR:"))) {
        l.kind = ViewerLink::Nelgar;
        l.target = target.mid(7);
        if (!c.server.isEmpty())
            l.target += QLatin1Char(',') + c.server + QLatin1Char(',') + c.database;
    } else if (target.contains(QLatin1String("Q7MHist.txt"))) {
        l.kind = ViewerLink::History;
    } else {
        l.kind = ViewerLink::Open;
        l.target = target;
    }
    return l;
}

QString ViewerEditScript(const QString &pagePath)
{
    return QStringLiteral("Code{") + kCrLf + QStringLiteral("<% Dim str,nmFile") + kCrLf + QStringLiteral("str=Chr(11)+Chr(11)+\"") +
           RURereza::ScriptLiteral(pagePath) + QStringLiteral("\"") + kCrLf + QStringLiteral("str = DBTask(\"TextBox:\" + str)") + kCrLf +
           QStringLiteral("putparams(str)") + kCrLf + QStringLiteral(" %>") + kCrLf + QStringLiteral("}") + kCrLf;
}

// Example: key "SERVER=" and line " server= SAMPLE " give "SAMPLE"; the first matching line wins.
QString AnswerValue(const QString &answer, const QString &key)
{
    const QString text = QString(answer).remove(QChar(1));
    for (QStringView line : QStringView(text).split(kCrLf)) {
        line = line.trimmed();
        if (line.startsWith(key, Qt::CaseInsensitive))
            return line.mid(key.size()).trimmed().toString();
    }
    return QString();
}

// Example: "/data/Lessons/a.nlg" gives "/data/BookMarks.txt".
QString BookmarkFile(const QString &pagePath)
{
    const qsizetype at = pagePath.indexOf(QLatin1String("/Lessons/"), 0, Qt::CaseInsensitive);
    if (at < 2)
        return QString();
    return pagePath.left(at) + QStringLiteral("/BookMarks.txt");
}

QString SetBookmark(const QString &fileText, const QString &line)
{
    QStringList kept;
    for (const QString &l : fileText.split(kCrLf))
        if (!l.trimmed().isEmpty() && l.compare(line, Qt::CaseInsensitive) != 0)
            kept << l;
    kept << line;
    QString text = kept.join(kCrLf) + kCrLf;
    // The newest bookmarks are at the end: an overlong file drops its oldest lines.
    if (text.size() > 3000) {
        // Cutting at the first CR LF from 2500 characters before the end keeps roughly the last
        // 2500 and starts on a whole line; a 3100-character text is cut from index 600.
        const qsizetype cut = text.indexOf(kCrLf, text.size() - 2500);
        if (cut >= 0 && cut + 2 < text.size())
            text = text.mid(cut + 2);
    }
    return text;
}

// Lines with more or fewer than three "|" parts are skipped; non-numeric line numbers read as 0.
QList<Bookmark> PageBookmarks(const QString &fileText, const QString &pagePath)
{
    QList<Bookmark> marks;
    for (const QString &l : fileText.split(kCrLf)) {
        const QStringList parts = l.split(QLatin1Char('|'));
        if (parts.size() != 3 || parts.at(0).compare(pagePath, Qt::CaseInsensitive) != 0)
            continue;
        marks.append({parts.at(1).toInt(), parts.at(2).toInt()});
    }
    return marks;
}

} // namespace nelgarpage
