/*
 * Scans the editor text around the caret and fills the chooser's list fields in the shared Fields
 * record. ScanSqlText first reads the caret's statement position through scanContext and
 * GetWordBeforeCaret. It then walks the whole text once, skipping comments and literals, to
 * collect @-variables, catalogue tables and procedures near the caret (as distance-keyed lines)
 * and the table behind a typed qualifier. SortByKey turns those keyed lines into nearest-first
 * lists, and PromotePrefixMatches moves entries matching the typed prefix to the front of
 * mVarList, mTables and mProcs. For HTML, ScanHtmlTag reads the template and tag list that
 * LoadHtmlTemplate leaves in mTables and mProcs. Positions follow the editor's 1-based count while
 * QString offsets are 0-based, which is why many mid calls take p - 1.
 */
#include "workbench/dialogs/ChooserScan.h"

#include "controls/editor/TagAssist.h"
#include "platform/text/TextUtils.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace chooser {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Positions follow the editor's count: 1 is the first character; outside the text there is no character.
inline QChar at(const QString &t, qint64 p)
{
    // A null QChar stands for every position outside 1..size, so look-aheads such as at(text, p +
    // 1) on the last character need no bounds check.
    return (p >= 1 && p <= t.size()) ? t.at(p - 1) : QChar();
}

inline bool isWordEnd(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '+': case '-': case '=': case '(': case ')': case '<': case '>': case '/': case ':':
    case '.': case '\'': case '*': case '\\': case '?': case ',': case '%': case '!': case '\r': case '\n':
    case '\t':
        return true;
    default:
        return false;
    }
}

// Used when walking back to a keyword's start: '|' stops that walk too, though it does not end a
// word going forwards.
inline bool isWordStart(QChar c) { return c == u'|' || isWordEnd(c); }

// Characters GetWordBeforeCaret steps over between the caret and the word, and which end the word
// once one has been read.
inline bool isBlankLike(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '=': case '>': case '<': case '(': case '-': case '\t':
        return true;
    default:
        return false;
    }
}

// The name terminators of an @-variable: the word-end set without line breaks, plus Tab.
inline bool endsVariableName(QChar c)
{
    static const QString set = QStringLiteral(" +-=()<>/:.'*\\?,%!\t");
    return set.contains(c);
}

QStringList lines(const QString &text)
{
    return text.split(CrLf);
}

QString threeDigits(qint64 d)
{
    // Pads a distance to three digits, capped at 999, so the text keys sort in number order: 7
    // gives "007", 42 gives "042", 1234 gives "999".
    return QString::number(std::min<qint64>(d, 999)).rightJustified(3, u'0');
}

// The Oracle declarations in front of a body's BEGIN: parameters and locals, one a line.
QString declarationsBefore(const QString &head)
{
    QString t = head;
    t = textutils::StripSqlComments(t, false);
    // Only a parenthesis whose next four characters hold no comma opens a parameter list; the text
    // in front of it is then dropped.
    const qsizetype paren = t.indexOf(u'(');
    if (paren >= 0 && !t.mid(paren, 5).contains(u','))
        t = t.mid(paren + 1);
    t.replace(u',', CrLf);
    t.replace(u';', CrLf);
    // Each word is replaced at its last occurrence only, splitting the header from the
    // declarations; the search runs on an upper-cased copy, so case does not matter.
    for (const QString &word : {QStringLiteral("RETURN "), QStringLiteral(" IS "), QStringLiteral(" AS ")}) {
        const qsizetype at = t.toUpper().lastIndexOf(word);
        if (at >= 0)
            t.replace(at, word.size(), CrLf);
    }
    return t + CrLf;
}

// Names found in the text with their distance, in the order first met; a repeat keeps the smaller distance.
class FoundNames {
public:
    bool contains(const QString &name) const { return index.contains(name); }
    // Callers check contains first: adding a name twice would point the index at the new entry and
    // leave the old one in the output too.
    void add(const QString &key, qint64 distance)
    {
        index.insert(key, entries.size());
        entries.push_back({key, distance});
    }
    void lower(const QString &name, qint64 distance)
    {
        auto &e = entries[index.value(name)];
        if (distance < e.distance)
            e.distance = distance;
    }
    QString text() const
    {
        QString out;
        for (const auto &e : entries)
            out += threeDigits(e.distance) + u'|' + e.line + CrLf;
        return out;
    }

private:
    struct Entry {
        QString line;
        qint64 distance;
    };
    std::vector<Entry> entries;
    QHash<QString, qsizetype> index;
};

} // namespace

// Walks back from pos (1-based, clamped to the text) to the start of the word and returns it
// trimmed; mAtWord becomes 1 only when pos itself is on a word character. The word is kept only
// when the caret is on it or an =, < or > was passed, so a word behind blanks alone gives "".
QString GetWordBeforeCaret(Fields &f, const QString &text, qint64 pos)
{
    f.mAtWord = 0;
    pos = std::min<qint64>(pos, text.size());
    if (pos < 1)
        return QString();
    bool wordSeen = false, caretOnWord = false, operatorSeen = false, dotBlank = false;
    qint64 stop = 0;
    for (qint64 i = pos; i >= 1; --i) {
        const QChar c = at(text, i);
        if (isBlankLike(c)) {
            // A blank right after a dot keeps "dbo. Cust" as one qualified word; the flag also
            // lets the forward pass run through blanks.
            if (c == u' ' && at(text, i - 1) == u'.') {
                dotBlank = true;
                continue;
            }
            if (wordSeen) {
                stop = i;
                break;
            }
            if (c == u'=' || c == u'>' || c == u'<') {
                operatorSeen = true;
                // In SQL an operator met before any word lets the walk go on to the word in front
                // of it ("x = " yields x); in HTML the walk stops at the operator.
                if (f.mHtml) {
                    stop = i;
                    break;
                }
            }
            // An opening parenthesis at the caret itself means the caret is past the name, so
            // there is no word to offer.
            if (c == u'(' && i == pos)
                return QString();
            continue;
        }
        if (isWordEnd(c)) {
            stop = i;
            break;
        }
        wordSeen = true;
        if (i == pos) {
            caretOnWord = true;
            f.mAtWord = 1;
        }
    }
    qint64 end = stop + 1;
    while (end <= pos && (dotBlank || !isBlankLike(at(text, end))))
        ++end;
    // Worked example: "dbo.Cust" with pos 8 stops at the dot (4), end runs to 9, and the word is
    // mid(4, 4) = "Cust".
    QString word = text.mid(stop, end - stop - 1).trimmed();
    if (!caretOnWord && !operatorSeen)
        word.clear();
    // Moving mCaret onto the dot lets scanContext read the qualifier in front of it; callers
    // wanting only the word save and restore mCaret.
    if (stop >= 1 && at(text, stop) == u'.' && f.mAtWord == 1)
        f.mCaret = stop;
    return word;
}

namespace {

// The statement position at the caret: prefix, context, qualifier.
void scanContext(Fields &f, QString &q, bool &armed)
{
    const QString &text = f.mText;
    const qint64 before = f.mCaret;
    qint64 p = f.mCaret;
    // A caret on an opening parenthesis looks at the name in front of it, as in "Proc(".
    if (at(text, p) == u'(')
        --p;
    f.mPrefix = GetWordBeforeCaret(f, text, p);
    // The test is a substring match against the keyword string, so a partial keyword such as "SEL"
    // is dropped just as "FROM" is.
    if (!f.mPrefix.isEmpty() && QStringLiteral(" WHERE FROM SELECT INTO LIKE ").contains(f.mPrefix, Qt::CaseInsensitive))
        f.mPrefix.clear();
    // GetWordBeforeCaret moves mCaret onto a dot when the word follows one; this flag records that
    // a member is being typed after a qualifier.
    const bool moved = f.mCaret != before;

    p = f.mCaret;
    const QChar c = at(text, p);
    // Only a caret on a blank, dot or tab can follow a keyword or qualifier; the walk skips
    // blanks, then goes back to a word start, so keyword runs from there up to and including the
    // caret character.
    if (c == u' ' || c == u'.' || c == u'\t') {
        qint64 i = p - 1;
        while (i >= 1 && (at(text, i) == u' ' || at(text, i) == u'\t'))
            --i;
        while (i >= 1 && !isWordStart(at(text, i)))
            --i;
        const QString keyword = text.mid(i, p - i).trimmed();
        const QString kw = keyword.toUpper();
        if (kw == QLatin1String("SELECT")) {
            f.mContext = 1;
            const QString upper = text.toUpper();
            const qsizetype from = upper.indexOf(QLatin1String("FROM"), f.mCaret);
            const qsizetype select = upper.indexOf(QLatin1String("SELECT"), f.mCaret);
            // mNoFrom flags a SELECT with no FROM of its own ahead: none at all, another SELECT
            // first, or one more than 200 characters away. Used as a 0-based offset, mCaret starts
            // the search just after the caret.
            if (from < 0 || (select >= 0 && select < from) || from - f.mCaret > 200)
                f.mNoFrom = 1;
        } else if (!kw.isEmpty() && QStringLiteral("|FROM|INTO|UPDATE|DELETE|INSERT|JOIN|").contains(u'|' + kw + u'|')) {
            f.mContext = 1;
        } else if (kw == QLatin1String("EXEC") || kw == QLatin1String("EXECUTE")) {
            f.mContext = 2;
        } else if (keyword.endsWith(u'.')) {
            f.mQualifier = keyword;
            // armed asks the scan to find the table this qualifier names or aliases; q is the
            // qualifier without its dot, later compared case-sensitively.
            q = keyword.chopped(1);
            armed = true;
            // When the caret was not moved onto the dot, the prefix is not a member typed after
            // this qualifier.
            if (!moved)
                f.mPrefix.clear();
            f.mQualUpper = q.toUpper();
            f.mMember = f.mPrefix;
        }
    }
    // After a table or EXEC keyword no prefix filters the lists.
    if (f.mContext > 0)
        f.mPrefix.clear();
    if (!f.mPrefix.isEmpty() && f.mQualUpper.isEmpty())
        f.mQualUpper = f.mPrefix.toUpper();
}

} // namespace

// Context is read only for a caret of 2 or more; mText, mTables, mProcs and mVarList are read, and
// mVarList, mVarCopy, mFoundTables, mFoundProcs, mContext and mAliasHit are written.
void ScanSqlText(Fields &f, const ScanContext &ctx)
{
    const QString &text = f.mText;
    const qint64 len = text.size();
    const qint64 caret = f.mCaret;

    QString q;
    bool armed = false;
    if (f.mCaret >= 2)
        scanContext(f, q, armed);

    // The catalogue lists as hashed sets; the answers are those of a search for the framed name in the list.
    QSet<QString> tables, procs;
    QHash<QString, QStringList> oracleProcs; // upper-cased name -> the text in front of it on its line
    // Oracle table lines hold the name after ".  "; only that part, upper-cased, is looked up, so
    // Oracle names match in any case.
    for (const QString &line : lines(f.mTables)) {
        if (line.isEmpty())
            continue;
        if (!f.mOracle)
            tables.insert(line);
        else if (const qsizetype dot = line.indexOf(QLatin1String(".  ")); dot >= 0)
            tables.insert(line.mid(dot + 3).toUpper());
    }
    for (const QString &line : lines(f.mProcs)) {
        if (line.isEmpty())
            continue;
        if (!f.mOracle) {
            procs.insert(line);
        } else if (const qsizetype blank = line.lastIndexOf(u' '); blank >= 0) {
            const QString upper = line.toUpper();
            // One Oracle name can appear on several lines, so every text in front of it is kept
            // and each becomes its own found entry.
            oracleProcs[upper.mid(blank + 1)].append(line.left(blank + 1));
        }
    }

    FoundNames foundTables, foundProcs;
    QSet<QString> variables; // upper-cased "@name " keys already listed
    // Keys keep the trailing blank so "@id " and "@idx " stay distinct; names already listed are
    // not added again by the scan.
    for (const QString &line : lines(f.mVarList))
        if (const qsizetype blank = line.indexOf(u' '); blank > 0)
            variables.insert(line.left(blank + 1).toUpper());

    int state = 0;          // 0 code, 1 line comment, 2 block comment, 3 literal
    QChar quote;
    qint64 quoteStart = 0;
    qint64 lastWordEnd = 0;
    int tableState = 0;     // 0 none, 1 table expected, 2 after WHERE
    qint64 penalty = 0;
    QString lastTable, aliasTable;
    qint64 lastTableEnd = 0;
    qint64 bestDistance = 10000;
    QString declarations;
    qsizetype nextSemicolon = 0; // cached: -1 once no ";" is left

    // Records the last table seen while a qualifier waits; a table whose own name equals the
    // qualifier settles it at once and disarms the search.
    auto aliasBookkeeping = [&](const QString &w, qint64 pos) {
        if (!armed)
            return;
        lastTable = w;
        lastTableEnd = pos + w.size() - 1;
        if (w == q) {
            aliasTable = w;
            armed = false;
        }
    };

    auto handleWord = [&](const QString &w, qint64 pos) {
        // Words 850 or more characters from the caret are ignored, bounding the work on long
        // texts.
        if (w.isEmpty() || std::llabs(pos - caret) >= 850)
            return;
        const qint64 distance = std::llabs(pos - caret);
        if (foundTables.contains(w)) {
            foundTables.lower(w, distance);
            aliasBookkeeping(w, pos);
            return;
        }
        const QString upper = w.toUpper();
        bool isTable = false;
        // Outside table mode only the first four letters are compared against the joined keywords:
        // FROM, DELETE, UPDATE, INSERT and JOIN switch it on, as does a shorter word whose letters
        // occur there, like "IN".
        if (tableState == 1) {
            isTable = f.mOracle ? tables.contains(upper) : tables.contains(w);
        } else if (QStringLiteral("FDUIJ").contains(upper.at(0))
                   && QStringLiteral("FROMDELEUPDAINSEJOIN").contains(upper.left(4))) {
            tableState = 1;
        }
        if (isTable) {
            // A table before the caret is measured nearer its end: caret 20 and "Orders" at 10
            // give -10 + 8 = -2, so distance 2 plus any penalty.
            qint64 d = pos - caret;
            if (d < 0)
                d += w.size() + 2;
            foundTables.add(w, std::llabs(d) + penalty);
            aliasBookkeeping(w, pos);
            return;
        }
        if (tableState != 0) {
            if (upper == QLatin1String("WHERE")) {
                tableState = 2;
            } else if (upper == QLatin1String("SELECT")) {
                // A SELECT after the caret starts another statement, so tables found from then on
                // get 100 added and rank behind those near the caret.
                tableState = 0;
                if (pos > caret)
                    penalty = 100;
            }
        }
        bool isProc = false;
        if (!f.mOracle) {
            if (!foundProcs.contains(w) && procs.contains(w)) {
                foundProcs.add(w, distance);
                isProc = true;
            }
        } else if (const auto it = oracleProcs.constFind(upper); it != oracleProcs.cend()) {
            isProc = true;
            for (const QString &front : *it)
                if (!foundProcs.contains(front + upper))
                    foundProcs.add(front + upper, distance);
        }
        // An alias is the qualifier word starting within 8 characters after the last table, as "o"
        // in "Orders o"; the use nearest the caret wins.
        if (!isProc && armed && !lastTable.isEmpty() && w == q && pos > lastTableEnd && pos - lastTableEnd < 9
            && distance < bestDistance) {
            aliasTable = lastTable;
            bestDistance = distance;
        }
    };

    // The last character is read too: a name that ends the text (an alias typed last) counts as a word.
    for (qint64 p = 1; p <= len; ++p) {
        const QChar c = at(text, p);
        if (state == 1) {
            if (c == u'\r' || c == u'\n')
                state = 0;
            continue;
        }
        if (state == 2) {
            if (c == u'*' && at(text, p + 1) == u'/') {
                state = 0;
                ++p;
            }
            continue;
        }
        if (state == 3) {
            if (c == quote) {
                state = 0;
                // A double-quoted text of two or more characters is a quoted name and is checked
                // like a word; single-quoted text is never one.
                if (quote == u'"' && p - quoteStart - 1 >= 2)
                    handleWord(text.mid(quoteStart, p - quoteStart - 1), quoteStart + 1);
                lastWordEnd = p;
            }
            continue;
        }
        if (c == u'-' && at(text, p + 1) == u'-') {
            state = 1;
            ++p;
            continue;
        }
        if (c == u'/' && at(text, p + 1) == u'*') {
            state = 2;
            ++p;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            state = 3;
            quote = c;
            quoteStart = p;
            continue;
        }

        if (f.mOracle) {
            if (declarations.isEmpty()) {
                if ((c == u'B' || c == u'b') && p > 1 && text.mid(p - 1, 5).compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0) {
                    const QChar prev = at(text, p - 1), next = at(text, p + 5);
                    // BEGIN must stand alone between these characters; the first such BEGIN ends
                    // the routine header, whose text is split into declarations.
                    if (QStringLiteral(" );\r\n").contains(prev) && !next.isNull() && QStringLiteral("; (\r\n").contains(next))
                        declarations = declarationsBefore(text.left(p - 1));
                }
            } else if ((c == u'D' || c == u'd') && p < caret
                       && text.mid(p - 1, 8).compare(QLatin1String("DECLARE "), Qt::CaseInsensitive) == 0) {
                // Once the header is read, each DECLARE before the caret adds its names up to the
                // next ";"; the cached position is searched again only when this DECLARE lies past
                // it.
                if (nextSemicolon != -1 && nextSemicolon < p + 7)
                    nextSemicolon = text.indexOf(u';', p + 7);
                const qsizetype semi = nextSemicolon;
                QString part = text.mid(p + 7, semi < 0 ? -1 : semi - (p + 7));
                part.replace(u',', CrLf);
                part.replace(u';', CrLf);
                declarations += CrLf + part;
            }
        }

        if (c == u'@') {
            // Double-@ names are skipped whole.
            if (at(text, p + 1) == u'@') {
                ++p;
                continue;
            }
            // Up to 60 characters from the @ are read, cut at a line break or comma; a name is
            // listed only when a blank follows it, with the rest of the piece as its type: "@id
            // int" becomes "@id     int".
            QString piece = text.mid(p - 1, 60);
            qsizetype cut = piece.size();
            for (qsizetype k = 0; k < piece.size(); ++k)
                if (piece.at(k) == u'\r' || piece.at(k) == u'\n' || piece.at(k) == u',') {
                    cut = k;
                    break;
                }
            piece.truncate(cut);
            qsizetype k = 1;
            while (k < piece.size() && !endsVariableName(piece.at(k)))
                ++k;
            if (k < piece.size() && piece.at(k) == u' ') {
                const QString name = piece.left(k);
                const QString key = (name + u' ').toUpper();
                if (!variables.contains(key)) {
                    variables.insert(key);
                    f.mVarList += name + QStringLiteral("     ") + piece.mid(k + 1) + CrLf;
                }
            }
            // The loop's ++p then lands on the terminator, so the name's letters are not scanned
            // again as a word.
            p += k - 1;
            continue;
        }

        // Characters inside the word just handled are skipped, so each word is handled once, from
        // its first letter.
        if (std::llabs(p - caret) >= 850 || p <= lastWordEnd)
            continue;

        // A bracketed name of up to 59 characters is handed over without brackets and may hold
        // blanks; an unclosed or empty bracket falls through to the plain word rule.
        if (c == u'[') {
            const qsizetype rel = QStringView(text).mid(p, 59).indexOf(u']');
            const qsizetype close = rel < 0 ? -1 : p + rel;
            if (close >= 0 && close + 1 >= 3 && close + 1 > p + 1) {
                handleWord(text.mid(p, close + 1 - p - 1), p);
                lastWordEnd = close + 1;
                continue;
            }
        }
        qint64 end = p;
        while (end <= len && !isWordEnd(at(text, end)))
            ++end;
        if (end == p)
            continue;
        lastWordEnd = end - 1;
        // mid takes a 0-based start, so p - 1 is the 1-based position p.
        handleWord(text.mid(p - 1, end - p), p);
    }

    // When an Oracle header or DECLARE was read, its declaration lines replace the @-variable
    // list; lines of one character or less are dropped.
    if (f.mOracle && declarations.size() >= 4) {
        QString list;
        for (const QString &line : lines(declarations)) {
            const QString t = line.trimmed();
            if (t.size() > 1)
                list += t + CrLf;
        }
        f.mVarList = list;
    }
    // mVarCopy keeps the variables alone, before the separator and function lines are added.
    f.mVarCopy = f.mVarList;

    QString functions;
    // Functions are offered only for a prefix of two or more characters; each starts with a blank
    // and the separator parts them from the variables.
    if (f.mPrefix.size() >= 2) {
        const QString prefix = f.mPrefix.toUpper();
        for (const QString &line : lines(ctx.functions.toUpper()))
            if (line.startsWith(prefix))
                functions += u' ' + line + CrLf;
    }
    f.mVarList += QStringLiteral("------------") + CrLf + functions + ctx.inlineItem + CrLf;

    f.mFoundTables = foundTables.text();
    f.mFoundProcs = foundProcs.text();

    // A resolved alias puts the table's fields in front of the variables; mAliasHit later stops
    // PromotePrefixMatches from adding catalogue matches.
    if (!aliasTable.isEmpty() && ctx.fieldList) {
        QString fields;
        if (ctx.fieldList(aliasTable, fields)) {
            f.mAliasHit = true;
            f.mVarList = fields + CrLf + f.mVarList;
            f.mContext = 100;
        }
    }
}

// Sorts FoundNames lines case-insensitively, which orders by distance, then name, and drops the
// four key characters: "042|Orders" and "007|Cust" give CR LF, "Cust", "Orders". With setFirst the
// nearest name goes to mFirstProc.
QString SortByKey(Fields &f, const QString &found, bool setFirst)
{
    QStringList sorted;
    for (const QString &line : lines(found))
        if (line.size() > 1)
            sorted << line;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QString out = CrLf;
    for (const QString &line : sorted)
        out += line.mid(4) + CrLf;
    if (setFirst && !sorted.isEmpty())
        f.mFirstProc = sorted.first().mid(4);
    return out;
}

namespace {

// Moves the named lines to the front of a CR LF-framed list, keeping the list's framing.
QString moveToFront(const QString &list, const QStringList &names)
{
    if (names.isEmpty())
        return list;
    QStringList rest;
    const QSet<QString> moved(names.cbegin(), names.cend());
    QStringList front;
    // Moved lines keep the list's own order, not the order of names; empty lines inside the list
    // are dropped.
    for (const QString &line : lines(list)) {
        if (moved.contains(line))
            front << line;
        else if (!line.isEmpty())
            rest << line;
    }
    if (front.isEmpty())
        return list;
    QString out = list.startsWith(CrLf) ? CrLf : QString();
    out += (front + rest).join(CrLf);
    if (list.endsWith(CrLf))
        out += CrLf;
    return out;
}

QString stripMarks(QString s)
{
    // These markers in the package text would stop a line from starting with the prefix.
    s.remove(QStringLiteral("/+\\"));
    s.remove(QStringLiteral("/-\\"));
    return s;
}

} // namespace

// Runs only for a prefix of "@" or of two or more characters, and returns listText unchanged when
// nothing matches.
QString PromotePrefixMatches(Fields &f, const QString &listText, const QString &packages)
{
    if (!(f.mPrefix == QLatin1String("@") || f.mPrefix.size() >= 2))
        return listText;
    QString P = f.mPrefix.toUpper();
    // A leading @ is ignored unless the caret is on the word, so "@cu" then finds both "cust" and
    // "@cust".
    if (P.startsWith(u'@') && f.mAtWord != 1)
        P = P.mid(1);
    QString Q = f.mPrefix.toUpper();
    // Oracle catalogue lines hold names after ".  ", so Q is framed the same way.
    if (f.mOracle)
        Q = QStringLiteral(".  ") + Q;

    QStringList words;
    QSet<QString> seen;
    const QStringList all = lines(listText);
    for (const QString &raw : all) {
        const QString t = raw.trimmed();
        const QString word = t.section(u' ', 0, 0);
        if (word.isEmpty() || seen.contains(word))
            continue;
        const bool match = word.startsWith(P, Qt::CaseInsensitive)
                           || (f.mAtWord != 1 && word.startsWith(u'@' + P, Qt::CaseInsensitive));
        if (!match)
            continue;
        seen.insert(word);
        // An exact match goes in front of the other words.
        if (word.toUpper() == P)
            words.prepend(word);
        else
            words.append(word);
    }

    QStringList matches;
    // Catalogue lines are searched only for a prefix without @ and without an alias hit; each hit
    // is prepended, so tables end up before packages and procedures, each list reversed.
    if (!f.mPrefix.startsWith(u'@') && !f.mAliasHit) {
        auto scan = [&](const QString &list) {
            for (const QString &line : lines(list)) {
                if (line.size() < Q.size())
                    continue;
                const bool hit = line.startsWith(Q, Qt::CaseInsensitive)
                                 || (f.mOracle && line.indexOf(Q, 1, Qt::CaseInsensitive) >= 1);
                if (hit && !matches.contains(line))
                    matches.prepend(line);
            }
        };
        scan(f.mProcs);
        scan(stripMarks(packages));
        scan(f.mTables);
    }

    const QStringList collection = words + matches;
    // Rejects an empty collection or a single one-letter word: the joined length plus one must
    // reach 3.
    if (collection.join(u'|').size() + 1 < 3)
        return listText;
    // Matches come first, then the whole list again, so a match also keeps its place below.
    QStringList out = collection;
    for (const QString &line : all)
        if (!line.isEmpty())
            out << line;
    const QString shown = out.join(CrLf);
    f.mVarList = shown;
    // mTables and mProcs get the same entries in front while keeping their CR LF framing.
    f.mTables = moveToFront(f.mTables, collection);
    f.mProcs = moveToFront(f.mProcs, collection);
    return shown;
}

// The body of the last InLine{ section becomes the part of mVarList after the separator, and the
// text is cut right after that section's header line; the normalised rest goes to mTables and its
// tags to mProcs.
void LoadHtmlTemplate(Fields &f, const QString &fileText)
{
    if (fileText.isEmpty())
        return;
    // The first section is found like the others.
    QString text = fileText.startsWith(CrLf) ? fileText : CrLf + fileText;
    const qsizetype inl = text.lastIndexOf(CrLf + QStringLiteral("InLine{"), -1, Qt::CaseInsensitive);
    if (inl >= 0) {
        // inl points at the CR LF, so the brace is 8 characters on: 2 for CR LF, 6 for "InLine".
        const qsizetype brace = inl + 2 + 6;
        const qsizetype lineEnd = text.indexOf(CrLf, brace);
        if (lineEnd >= 0) {
            const qsizetype bodyStart = lineEnd + 2;
            // The search starts at the header's own line break, so an empty body ("InLine{" then
            // "}") is found too, with length 0.
            const qsizetype close = text.indexOf(CrLf + QStringLiteral("}") + CrLf, bodyStart - 2);
            const QString body = close < 0 ? text.mid(bodyStart) : text.mid(bodyStart, std::max<qsizetype>(0, close - bodyStart));
            f.mVarList = QStringLiteral("------------") + CrLf + body + CrLf;
            text.truncate(bodyStart);
        }
    }
    text = editor::NormaliseTemplate(text);
    f.mTables = text;

    QString tags;
    const QString open = CrLf + QStringLiteral("{<");
    // Each line starting "{<" gives one tag: "{<table>" gives "<table>" once ">>" is collapsed,
    // "{<td width" gives "<td width>".
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
        const QString piece = text.mid(at + 3, 50);
        const qsizetype br = piece.indexOf(u'\r');
        if (br >= 1)
            tags += piece.left(br).trimmed() + u'>' + CrLf;
    }
    tags.replace(QStringLiteral(">>"), QStringLiteral(">"));
    f.mProcs = tags;
}

// Finds the name of the tag behind the last "<" at or before the caret; it returns early when no
// blank or ">" follows within 50 characters, or no name is found.
void ScanHtmlTag(Fields &f)
{
    const QString &text = f.mText;
    const qsizetype lt = text.lastIndexOf(u'<', std::max<qint64>(0, std::min<qint64>(f.mCaret, text.size()) - 1));
    if (lt < 0 || f.mCaret < 1)
        return;
    QString piece = text.mid(lt, 50);
    piece.replace(u'\t', u' ');
    qsizetype stop = -1;
    for (qsizetype k = 0; k < piece.size(); ++k)
        if (piece.at(k) == u' ' || piece.at(k) == u'>') {
            stop = k;
            break;
        }
    if (stop < 0)
        return;
    // Only the name is wanted here: the caret fields of the opening stay as they are.
    const int atWord = f.mAtWord;
    const qint64 caret = f.mCaret;
    // lt is 0-based and stop an offset into piece, so lt + stop is the 1-based position of the
    // name's last letter: "<table border" gives 6 and the word "table".
    QString name = GetWordBeforeCaret(f, text, lt + stop);
    f.mAtWord = atWord;
    f.mCaret = caret;
    if (name.isEmpty())
        name = f.mPrefix;
    if (name.isEmpty())
        return;

    QStringList tags;
    for (const QString &line : lines(f.mProcs)) {
        // This is a prefix match: name "t" also brings up "<table" and "<td"; hits are prepended,
        // so the last in the list comes first.
        if (!line.startsWith(u'<' + name, Qt::CaseInsensitive))
            continue;
        const qsizetype close = line.indexOf(u'>');
        tags.prepend(close < 0 ? line : line.left(close + 1));
    }
    if (!tags.isEmpty())
        f.mProcs = CrLf + tags.join(CrLf) + (f.mProcs.startsWith(CrLf) ? f.mProcs : CrLf + f.mProcs);

    // A line's attribute is the text before "=", else before its first blank; a line with neither
    // gives nothing.
    auto attributeName = [](const QString &line) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            return line.left(eq);
        const qsizetype blank = line.indexOf(u' ');
        return blank >= 1 ? line.left(blank) : QString();
    };

    // Blanks are collapsed and dropped before line ends so every template line starts with its
    // attribute.
    QString templ = f.mTables;
    while (templ.contains(QStringLiteral("  ")))
        templ.replace(QStringLiteral("  "), QStringLiteral(" "));
    templ.replace(QStringLiteral(" ") + CrLf, CrLf);
    QStringList prefixNames;
    if (!f.mPrefix.isEmpty()) {
        for (const QString &line : lines(templ)) {
            if (!line.startsWith(f.mPrefix, Qt::CaseInsensitive))
                continue;
            const QString a = attributeName(line);
            if (!a.isEmpty() && !prefixNames.contains(a))
                prefixNames << a;
        }
    }

    QStringList sectionNames;
    if (!tags.isEmpty()) {
        const QString head = QStringLiteral("{<") + name;
        for (qsizetype at = templ.indexOf(head, 0, Qt::CaseInsensitive); at >= 0;
             at = templ.indexOf(head, at + 1, Qt::CaseInsensitive)) {
            const QChar next = at + head.size() < templ.size() ? templ.at(at + head.size()) : QChar();
            // The character after the name must end it, so "{<td" is not taken for "{<tdx".
            if (next != u'\r' && next != u'>' && next != u' ')
                continue;
            const qsizetype lineEnd = templ.indexOf(CrLf, at);
            if (lineEnd < 0)
                break;
            // The section runs from the line after its header to the next "}" that ends a line.
            const qsizetype close = templ.indexOf(QStringLiteral("}") + CrLf, lineEnd);
            const QString section = templ.mid(lineEnd + 2, close < 0 ? -1 : close - lineEnd - 2);
            for (const QString &line : lines(section)) {
                // Without a prefix every line naming an attribute is offered, with one only lines
                // starting with it; only the first matching section is read.
                const bool wanted = f.mPrefix.isEmpty()
                                        ? (line.indexOf(u'=') >= 1 || line.indexOf(u' ') >= 1)
                                        : line.startsWith(f.mPrefix, Qt::CaseInsensitive);
                if (!wanted)
                    continue;
                const QString a = attributeName(line);
                if (!a.isEmpty() && !sectionNames.contains(a))
                    sectionNames.prepend(a);
            }
            break;
        }
    }

    // Section attributes come first, then tags, then template-wide attributes for the prefix; a
    // joined text of three characters or fewer is not added.
    const QString front = (sectionNames + tags + prefixNames).join(CrLf);
    if (front.size() > 3)
        f.mVarList = front + CrLf + f.mVarList;
}

} // namespace chooser
