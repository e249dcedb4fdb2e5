/*
 * Colours one line of SQL, HTML-mode SQL or show-script text by wrapping recognised runs in class
 * marks, starting from the state the previous line ended in. ColourLine passes the line to
 * colourText, which sends the Script rules to colourScript and the other rules to a SqlColouriser.
 * The SqlColouriser writes into thread-local scratch strings, first closes a string or comment
 * left open by the previous line, then calls step once per position: quotes, comments, operators,
 * then word rules looked up in a static table keyed by first and second letter. A Chr(5) in the
 * line is swapped for an unused character while the rules run and put back afterwards; EndStateOf
 * then derives the end state from the marked text.
 */
#include "controls/editor/Colouriser.h"

#include "controls/editor/ColourMarks.h"

#include <array>
#include <span>
#include <vector>

namespace editor {

RuleSet RuleSetFor(ControlBuild build)
{
    switch (build) {
    case ControlBuild::HelpViewer:
        return RuleSet::Script;
    case ControlBuild::CommandLibrary:
    case ControlBuild::SchemeEditor:
        return RuleSet::Reduced;
    // Any build not named above, the workbench included, gets the full SQL rules.
    default:
        return RuleSet::Sql;
    }
}

namespace {

// A and B test the character after the token against the rule set's followA or followB set, Next
// against the entry's own next characters, and None accepts a literal match as it stands.
enum class Check { None, A, B, Next };
// Entries whose match is decided by dedicated code in wordRules instead of by a Check.
enum class Special { None, End, LeftRight, AtLetter, AtAtAny };

// One table entry: the upper-case literal compared at the scan position, the class its token is
// coloured with, and how the character after the token is checked.
struct Word {
    QStringView lit;
    int cls = 1;
    int len = 0; // 0: the literal without a final blank, "(" or "="
    Check check = Check::None;
    QStringView next; // Check::Next: the characters that may follow the token
    bool ora = false;        // only with bOra
    bool sqlOnly = false;    // absent from the reduced rule set
    bool reducedFree = false; // the reduced rule set drops the Next check
    Special special = Special::None;
};

// Short names for the classes 1, 2 and 5 that most entries use.
constexpr int K = 1, F = 2, N = 5;

// Builds a plain entry. The helpers below each take an entry by value, set one more field and
// return it, so they nest, as in sqlOnly(w(u"SIGN(", F)).
Word w(QStringView lit, int cls, Check check = Check::None)
{
    Word e;
    e.lit = lit;
    e.cls = cls;
    e.check = check;
    return e;
}
Word ora(Word e)
{
    e.ora = true;
    return e;
}
Word sqlOnly(Word e)
{
    e.sqlOnly = true;
    return e;
}
Word next(QStringView lit, int cls, QStringView chars)
{
    Word e = w(lit, cls, Check::Next);
    e.next = chars;
    return e;
}
// Always built with class F; wordRules chooses the class actually emitted for each special case.
Word special(QStringView lit, Special s)
{
    Word e = w(lit, F);
    e.special = s;
    return e;
}
// A nonzero len overrides the length tokenLength would derive from the literal.
Word withLen(Word e, int len)
{
    e.len = len;
    return e;
}

// The characters allowed after EXISTS, ON, OR and IF for Check::Next: a blank, "(", "-" or "/".
const QStringView kBeforeWord = u" (-/";

// Entries of one first letter that can match given the letter after it: indices into byFirst, in table order.
// Slot 128 serves a second character outside ASCII (only one-letter entries can match there).
using SecondIndex = std::array<std::vector<quint8>, 129>;

struct Table {
    std::array<std::vector<Word>, 128> byFirst;
    std::array<SecondIndex, 128> bySecond; // looked up by a word's first two letters
    int insertIndex = 0; // index of "INSERT " in the I entries: where a failed follow-set A check goes on
};

// Built once, on the first call, by a function-local static. Order within a letter matters because
// the first entry that matches and passes its check wins: "VARCHAR2" comes before "VARCHAR",
// "INTEGER" before "INT" and "BEGIN TRAN " before "BEGIN ".
const Table &table()
{
    static const Table t = [] {
        using C = Check;
        Table t;
        auto &S = t.byFirst['S'];
        S = {w(u"SYSOBJECTS ", F), w(u"SYSCOLUMNS ", F), w(u"SYSCOMMENTS ", F), w(u"SYSINDEXES ", F),
             w(u"SYSCURSORS ", F), w(u"SYSMESSAGES ", F), w(u"SUM(", F), sqlOnly(w(u"SIGN(", F)),
             sqlOnly(w(u"SUSER_SNAME(", F)), w(u"SUSER_NAME(", F), w(u"SPACE(", F), w(u"STR(", F), w(u"STUFF(", F),
             w(u"SUBSTRING(", F), ora(w(u"SUBSTR(", F)), ora(w(u"S.YSDATE", N, C::B)),
             sqlOnly(w(u"SMALLDATETIME", K, C::A)), w(u"SMALLMONEY", K, C::A), w(u"SMALLINT", K, C::A),
             w(u"SELECT ", K), w(u"SET ", K)};
        auto &E = t.byFirst['E'];
        E = {next(u"EXISTS", N, kBeforeWord), special(u"END", Special::End), w(u"ELSE ", K), w(u"EXECUTE ", K),
             w(u"EXECUTE(", K), w(u"EXEC ", K), w(u"EXEC(", K), ora(w(u"EXCEPTION ", K)), ora(w(u"ELSIF", K, C::A))};
        auto &Cc = t.byFirst['C'];
        Cc = {w(u"CONSTRAINT", K), w(u"COUNT(", F), w(u"COALESCE(", F), w(u"CHARINDEX(", F), w(u"CAST(", F),
              w(u"CHR(", F), w(u"CONVERT(", F), w(u"CHAR", K, C::A), w(u"CURSOR ", K), w(u"CROSS", N, C::B),
              w(u"COMPUTE ", K), sqlOnly(w(u"CONTINUE ", K)), w(u"CREATE ", K), w(u"CHECK ", K),
              next(u"COMMIT", K, u" ;"), w(u"CLOSE ", K), w(u"CASE ", K), w(u"CASCADE ", K)};
        t.byFirst['H'] = {w(u"HAVING ", K)};
        t.byFirst['P'] = {w(u"PROCEDURE ", K), w(u"PROC ", K), w(u"PACKAGE ", K), w(u"PRAGMA ", K),
                          sqlOnly(w(u"PRINT ", K))};
        t.byFirst['M'] = {w(u"MAX(", F), w(u"MIN(", F), w(u"MONTH(", F), w(u"MONEY", K, C::A)};
        t.byFirst['D'] = {w(u"DATALENGTH(", F), w(u"DATEADD(", F), w(u"DATEDIFF(", F), w(u"DATENAME(", F),
                          w(u"DATEPART(", F), w(u"DAY(", F), w(u"DECIMAL", K, C::A), w(u"DATETIME", K, C::A),
                          ora(w(u"DATE", K, C::A)), ora(w(u"DUAL", K, C::A)), w(u"DECLARE ", K),
                          w(u"DEALLOCATE", K), w(u"DELETE ", K), w(u"DEFAULT ", K), w(u"DISTINCT ", K),
                          sqlOnly(w(u"DROP ", K)), w(u"DISTRIBUTED ", K)};
        t.byFirst['A'] = {w(u"ALTER ", K), w(u"ABS(", F), w(u"AVG(", F), w(u"AS ", K), w(u"ALL", N, C::B),
                          w(u"AND", N, C::B), w(u"ANY", N, C::B)};
        t.byFirst['J'] = {w(u"JOIN", N, C::B)};
        t.byFirst['L'] = {w(u"LEN(", F), w(u"LOWER(", F), w(u"LTRIM(", F), special(u"LEFT", Special::LeftRight),
                          ora(w(u"LEAST(", F)), ora(w(u"LENGTH(", F)), ora(w(u"LPAD(", F)),
                          ora(w(u"LOOP", K, C::A)), w(u"LIKE", N, C::B)};
        t.byFirst['N'] = {w(u"NUMERIC", K, C::A), sqlOnly(w(u"NOCHECK ", K)), ora(w(u"NUMBER", K, C::A)),
                          ora(w(u"NVL(", F)), w(u"NULL", N, C::B), sqlOnly(w(u"NOLOCK", N, C::B)),
                          w(u"NOT", N, C::B)};
        // The lone "@" comes first; at "@@ROWCOUNT" the character after it is "@", not a letter,
        // so the scan goes on to the named @@ entries, and the final "@@" entry catches any other
        // @@ word under the full rules.
        t.byFirst['@'] = {special(u"@", Special::AtLetter), w(u"@@TRANCOUNT", F), w(u"@@CONNECTIONS", F),
                          w(u"@@CURSOR_ROWS", F), w(u"@@VERSION", F), w(u"@@OPTIONS", F), w(u"@@FETCH_STATUS", F),
                          w(u"@@ERROR", F), w(u"@@ROWCOUNT", F), w(u"@@IDENTITY", F),
                          sqlOnly(special(u"@@", Special::AtAtAny))};
        t.byFirst['F'] = {w(u"FLOAT", K, C::A), w(u"FALSE", K, C::A), w(u"FROM ", K), w(u"FETCH ", K),
                          w(u"FUNCTION ", K), w(u"FOR ", K)};
        t.byFirst['W'] = {w(u"WHERE ", K), w(u"WHILE ", K), w(u"WHEN ", K), sqlOnly(w(u"WITH ", K)),
                          sqlOnly(w(u"WITH(", K))};
        t.byFirst['O'] = {next(u"ON", N, kBeforeWord), next(u"OR", N, kBeforeWord), w(u"OPEN ", K),
                          w(u"ORDER BY", K), sqlOnly(w(u"OUTER", N, C::B)), sqlOnly(w(u"OUTPUT", N, C::B)),
                          w(u"OUT", N, C::B)};
        t.byFirst['Y'] = {w(u"YEAR(", F)};
        t.byFirst['U'] = {w(u"USER(", F), w(u"USER_NAME(", F), w(u"UPPER(", F), w(u"UPDATETEXT(", F),
                          w(u"UPDATE ", K), w(u"UNION ", K), sqlOnly(w(u"UNIQUE ", K)), w(u"USE ", K)};
        t.byFirst['B'] = {w(u"BETWEEN", N, C::B), w(u"BREAK ", K), w(u"BODY ", K), w(u"BOOLEAN", K, C::A),
                          w(u"BINARY", K, C::A), withLen(w(u"BEGIN TRAN ", K), 10), w(u"BEGIN ", K)};
        // reducedFree makes the reduced rules colour VALUES whatever character follows it.
        Word values = next(u"VALUES", K, u" (");
        values.reducedFree = true;
        t.byFirst['V'] = {ora(w(u"VARCHAR2", K, C::A)), w(u"VARCHAR", K, C::A), w(u"VARBINARY", K, C::A), values,
                          w(u"VIEW ", K)};
        t.byFirst['G'] = {w(u"GETDATE(", F), w(u"GREATEST(", F), w(u"GOTO ", K), w(u"GROUP BY", K)};
        t.byFirst['R'] = {w(u"RAND(", F), w(u"ROUND(", F), w(u"RTRIM(", F), special(u"RIGHT", Special::LeftRight),
                          w(u"RAISERROR", F), w(u"REPLACE(", F), w(u"REVERSE(", F),
                          w(u"RAISE_APPLICATION_ERROR(", F), w(u"REAL", K, C::A), w(u"RETURN", K, C::A),
                          w(u"ROLLBACK ", K)};
        t.byFirst['T'] = {w(u"TYPE ", K), w(u"TIMESTAMP", K, C::A), ora(w(u"TO_NUMBER(", F)), ora(w(u"TO_CHAR(", F)),
                          ora(w(u"TO_DATE(", F)), ora(w(u"TRUNC(", F)), w(u"TINYINT", K, C::A), w(u"THEN ", K),
                          w(u"TRAN ", K), w(u"TABLE ", K), sqlOnly(w(u"TRUNCATE ", K)), w(u"TRIGGER ", K),
                          w(u"TRUE", K, C::A), w(u"TRANSACTION ", K)};
        t.byFirst['I'] = {w(u"ISNULL(", F), w(u"ISDATE(", F), w(u"ISNUMERIC(", F), sqlOnly(w(u"IDENTITY", K, C::A)),
                          sqlOnly(w(u"IMAGE", K, C::A)), w(u"INNER", N, C::B), w(u"IS ", K), w(u"INTEGER", K, C::A),
                          w(u"INT", K, C::A), w(u"INSERT ", K), w(u"INDEX ", K), sqlOnly(w(u"INDEX=", K)),
                          next(u"IF", K, kBeforeWord), w(u"INTO ", K), w(u"IN", N, C::B)};
        t.insertIndex = 9;
        Q_ASSERT(t.byFirst['I'][t.insertIndex].lit == u"INSERT ");
        // For each first letter and each entry k, k is added to the bucket of the character at
        // position 1 of the literal, and a one-letter literal such as "@" is added to all 129
        // buckets because any second character can follow it. "SET " lands only in
        // bySecond['S']['E']. Since k rises, every bucket keeps table order.
        for (size_t first = 0; first < 128; ++first) {
            const std::vector<Word> &list = t.byFirst[first];
            for (size_t k = 0; k < list.size(); ++k) {
                const QStringView lit = list[k].lit;
                for (char16_t second = 0; second <= 128; ++second) {
                    if (lit.size() == 1 || (second < 128 && lit[1] == QChar(second)))
                        t.bySecond[first][second].push_back(quint8(k));
                }
            }
        }
        return t;
    }();
    return t;
}

// For example, "SUM(" gives 3, leaving the "(" uncoloured, and "SMALLINT" gives 8.
int tokenLength(const Word &e)
{
    if (e.len > 0)
        return e.len;
    const QChar last = e.lit.back();
    if (last == u' ' || last == u'(' || last == u'=')
        return int(e.lit.size()) - 1;
    return int(e.lit.size());
}

// Per-character upper case, so that positions in the upper-cased copy match the text (no length changes),
// followed by two blanks, so looking past the end finds blanks. Written into `u`, whose room is reused.
void upperInto(const QString &t, QString &u)
{
    u.resize(t.size() + 2);
    QChar *out = u.data();
    const QChar *in = t.constData();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // ASCII is upper-cased by subtracting 32 and a tab becomes a blank, so the separator sets
        // see a blank; other code units go through QChar::toUpper one at a time, so the length
        // never changes.
        const char16_t c = in[i].unicode();
        if (c < 128)
            out[i] = QChar(c == u'\t' ? u' ' : (c >= u'a' && c <= u'z' ? char16_t(c - 32) : c));
        else
            out[i] = in[i].toUpper();
    }
    out[t.size()] = out[t.size() + 1] = QLatin1Char(' ');
}

// Returns a fresh string, for colourScript, which does not use the scratch buffers.
QString upperCopy(const QString &t)
{
    QString u;
    upperInto(t, u);
    return u;
}

// The colouriser's working strings, kept from line to line so that a load of many lines does not allocate
// and shrink them once per line; each coloured line is copied out at its exact size.
struct Scratch {
    QString upper, out;
};

Scratch &scratch()
{
    // One Scratch per thread, so colourisers on different threads never write into the same
    // buffers.
    thread_local Scratch s;
    return s;
}

// The character sets of the word rules, built once for each rule set and Oracle mode.
// A set of ASCII characters looked up by bit: the scan asks per character, so no string search.
class AsciiSet {
public:
    AsciiSet() = default;
    explicit AsciiSet(QStringView chars)
    {
        for (QChar c : chars)
            if (c.unicode() < 128)
                m_bits[c.unicode() >> 6] |= quint64(1) << (c.unicode() & 63);
    }
    bool contains(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < 128 && (m_bits[u >> 6] >> (u & 63) & 1) != 0;
    }

private:
    quint64 m_bits[2] = {0, 0};
};

struct CharSets {
    AsciiSet separators, followA, followB;
};

// Four prepared combinations indexed by reduced * 2 + ora; the reduced Oracle rules use index 3.
// The reduced rules leave "-", "*" and "/" out of the separators and "]" out of followA, and
// Oracle mode adds ";" and ")" to all three sets.
const CharSets &charSets(bool reduced, bool ora)
{
    static const std::array<CharSets, 4> all = [] {
        std::array<CharSets, 4> a;
        for (int k = 0; k < 4; ++k) {
            const bool red = k & 2, o = k & 1;
            QString extras = QStringLiteral("\t");
            if (o)
                extras += QStringLiteral(";)");
            a[size_t(k)].separators =
                AsciiSet((red ? QStringLiteral(" (\\=+,|<>") : QStringLiteral(" (\\=+,|<>-*/")) + extras);
            a[size_t(k)].followA = AsciiSet((red ? QStringLiteral(" ,)-/(=") : QStringLiteral(" ,)-/(=]")) + extras);
            a[size_t(k)].followB = AsciiSet(QStringLiteral(" (-/,+-<>)=") + extras);
        }
        return a;
    }();
    return all[size_t((reduced ? 2 : 0) + (ora ? 1 : 0))];
}

class SqlColouriser {
public:
    // HTML mode applies only to the Sql rules. U and O are references into the thread's scratch,
    // so each run overwrites what the previous line left there.
    SqlColouriser(const QString &t, const ColourOptions &opt)
        : T(t), U(scratch().upper), O(scratch().out), n(int(t.size())), html(opt.html && opt.rules == RuleSet::Sql),
          reduced(opt.rules == RuleSet::Reduced), ora(opt.ora), noColor(opt.noColor),
          sets(charSets(reduced, ora)), separators(sets.separators), followA(sets.followA), followB(sets.followB)
    {
        upperInto(t, U);
        O.resize(0); // keeps its room
        O.reserve(2 * t.size() + 32); // room for the marks of a busy line without growing
    }

    QString run(int startState)
    {
        int i = 0;
        // A line starting inside '…' (36), or inside "…" (35) in HTML mode, resumes at the first
        // closing quote; in HTML mode an earlier "<" or ">" ends the string instead. Everything
        // before that point is copied with no opening mark, and the flag set here makes step close
        // the string at that character.
        if (startState == 36 || (startState == 35 && html)) {
            const QChar q = startState == 36 ? QChar(u'\'') : QChar(u'"');
            qsizetype p = T.indexOf(q);
            if (html) {
                for (QChar alt : {QChar(u'<'), QChar(u'>')}) {
                    const qsizetype a = T.indexOf(alt);
                    if (a >= 0 && (p < 0 || a < p))
                        p = a;
                }
            }
            if (p < 0)
                return T; // the whole line lies inside the string
            O.append(QStringView(T).left(p));
            (startState == 36 ? inSQ : inDQ) = true;
            i = int(p);
        } else if (startState == 39) {
            const qsizetype p = T.indexOf(QStringLiteral("*/"));
            if (p < 0)
                return T; // the whole line lies inside the comment
            O.append(QStringView(T).left(p + 2));
            O += EndMark();
            i = int(p) + 2;
        }
        while (i < n) {
            if (!step(i))
                break;
        }
        // O stays in scratch with its room, so the caller gets a copy of exactly the marked
        // length.
        return QString(O.constData(), O.size());
    }

private:
    // Reads past the end return a blank; U already ends with two blanks, so look-ahead never
    // leaves the text.
    QChar u(int i) const { return i < U.size() ? U.at(i) : QChar(u' '); }
    // The trailing blanks in U let a literal ending in a blank match at the end of the line, so
    // "SELECT" as the last word still matches "SELECT ".
    bool at(int i, QStringView lit) const { return QStringView(U).mid(i).startsWith(lit); }

    // prev keeps the upper-cased character so wordRules can test it against the separators.
    void plain(int &i)
    {
        O += T.at(i);
        prev = U.at(i);
        ++i;
    }
    // prev becomes 'A', which is in no separator set, so no word can start directly after a
    // coloured run; after "SUM(" the "(" is copied plain by wordRules.
    void emitRun(int &i, int cls, int len)
    {
        O += ClassMark(cls);
        O += QStringView(T).mid(i, len);
        O += EndMark();
        prev = QChar(u'A');
        i += len;
    }
    // Leaves i where it is; every caller then returns false, ending the line.
    void restAsRun(int i, int cls)
    {
        O += ClassMark(cls);
        O += QStringView(T).mid(i);
        O += EndMark();
    }

    // One step of the scan; false when the line is complete.
    bool step(int &i)
    {
        const QChar c = U.at(i);
        // In HTML mode, a "<" or ">" inside a string with no closing quote later on the line ends
        // the string, the character itself going inside the closing EndMark.
        if (html && (inDQ || inSQ) && (c == u'<' || c == u'>')) {
            if (T.indexOf(inDQ ? QChar(u'"') : QChar(u'\''), i) < 0) {
                O += c;
                O += EndMark();
                inDQ = inSQ = false;
                ++i;
                return true;
            }
        }
        // Double quotes are marked as class 2 only in HTML mode; otherwise they are copied and
        // only tracked, so nothing inside them is coloured.
        if (c == u'"' && !inSQ) {
            if (!inDQ) {
                inDQ = true;
                if (html)
                    O += ClassMark(2);
                plain(i);
            } else {
                inDQ = false;
                if (html) {
                    O += QChar(u'"');
                    O += EndMark();
                    ++i;
                } else {
                    plain(i);
                }
            }
            return true;
        }
        if (inDQ) {
            plain(i);
            return true;
        }
        if (noColor) {
            if (c == u'\'') {
                restAsRun(i, 4);
                return false;
            }
            wordRules(i);
            return true;
        }
        // A single-quoted string is class 3 from its opening quote through its closing quote; if
        // no closing quote follows, the line ends with the mark still open.
        if (c == u'\'') {
            if (!inSQ) {
                inSQ = true;
                O += ClassMark(3);
                plain(i);
            } else {
                inSQ = false;
                O += QChar(u'\'');
                O += EndMark();
                ++i;
            }
            return true;
        }
        if (inSQ) {
            plain(i);
            return true;
        }
        if (c == u'/' && u(i + 1) == u'*') {
            const qsizetype q = T.indexOf(QStringLiteral("*/"), i + 2);
            O += ClassMark(6);
            if (q < 0) {
                O += QStringView(T).mid(i);
                return false; // the comment goes on on the next line
            }
            O += QStringView(T).mid(i, q + 2 - i);
            O += EndMark();
            i = int(q) + 2;
            return true;
        }
        // In HTML mode, htmlRules replaces "--" comments, operators and word rules for every
        // character not inside a string or comment.
        if (html) {
            htmlRules(i);
            return true;
        }
        if (c == u'-' && u(i + 1) == u'-') {
            restAsRun(i, 4);
            return false;
        }
        if (ora) {
            if (c == u';') {
                emitRun(i, 2, 1);
                return true;
            }
            if (c == u':' && u(i + 1) == u'=') {
                emitRun(i, 2, 2);
                return true;
            }
        }
        // The operators are coloured only under the full rules. An "@" after a blank goes to
        // wordRules instead, so "@name" and "@@ROWCOUNT" are handled there.
        static const AsciiSet operators(u"><=,!@%");
        if (!reduced && operators.contains(c)) {
            if (c == u'@' && prev == u' ') {
                wordRules(i);
                return true;
            }
            emitRun(i, 2, 1);
            // This overrides the 'A' that emitRun set.
            prev = QChar(u' '); // a word may follow an operator directly
            return true;
        }
        wordRules(i);
        return true;
    }

    // Matching starts only when the previous character is a separator: in "OFFSET", prev at "S" is
    // "F", so "SET" is copied plain.
    void wordRules(int &i)
    {
        const QChar c = U.at(i);
        if (!separators.contains(prev)) {
            plain(i);
            return;
        }
        if (c == u'[') {
            // Under the full rules, a "[" whose five-character window appears in this string (such
            // as "[CHAR") is copied with prev set to a blank, so the type name that follows is
            // matched like a plain word.
            if (!reduced && QStringView(u"[INT][CHAR[DECI[DATE[FLOAT[VARC[VARB[REAL[TINY[IMAG[INTE[BINA[SMAL[MONE[NUME[TIME")
                                .contains(QStringView(U).mid(i, 5))) {
                O += T.at(i);
                prev = QChar(u' '); // lets the data-type name inside the brackets be coloured
                ++i;
                return;
            }
            plain(i);
            return;
        }
        // The table covers only ASCII first letters.
        if (c.unicode() >= 128) {
            plain(i);
            return;
        }
        // Only the entries whose first two letters are the word's are tried, in table order.
        const Table &tab = table();
        const std::vector<Word> &entries = tab.byFirst[c.unicode()];
        const QChar c2 = u(i + 1);
        // A second character outside ASCII uses bucket 128, which holds only the one-letter
        // entries.
        const std::vector<quint8> &tried = tab.bySecond[c.unicode()][c2.unicode() < 128 ? c2.unicode() : 128];
        size_t t = 0;
        while (t < tried.size()) {
            const Word &e = entries[tried[t]];
            // Entries for the other mode or rule set, and entries whose literal is not at i, are
            // passed over.
            if ((e.ora && !ora) || (e.sqlOnly && reduced) || !at(i, e.lit)) {
                ++t;
                continue;
            }
            switch (e.special) {
            // Only the "@" is coloured, as class 2; the name after it stays plain because prev is
            // now 'A'.
            case Special::AtLetter:
                if (u(i + 1) >= u'A' && u(i + 1) <= u'Z') {
                    emitRun(i, 2, 1);
                    return;
                }
                ++t;
                continue;
            case Special::AtAtAny:
                emitRun(i, 2, 2);
                return;
            // "END IF;" colours "END IF" (6 characters), "END LOOP" colours 8 characters, and END
            // followed by one of " ,)-/;+" colours 3; otherwise the next entries are tried.
            case Special::End:
                if (at(i + 3, u" IF;")) {
                    emitRun(i, 1, 6);
                    return;
                }
                if (at(i + 3, u" LOOP")) {
                    emitRun(i, 1, 8);
                    return;
                }
                if (QStringView(u" ,)-/;+").contains(u(i + 3))) {
                    emitRun(i, 1, 3);
                    return;
                }
                ++t;
                continue;
            // "LEFT(" colours "LEFT" as class 2; "LEFT JOIN" colours it as class 5 because the
            // blank is in followB; any other follower makes the character plain and ends the
            // search.
            case Special::LeftRight: {
                const int len = int(e.lit.size());
                if (u(i + len) == u'(') {
                    emitRun(i, 2, len);
                    return;
                }
                if (!followB.contains(u(i + len))) {
                    plain(i);
                    return;
                }
                emitRun(i, 5, len);
                return;
            }
            case Special::None:
                break;
            }
            const int len = tokenLength(e);
            const QChar after = u(i + len);
            switch (e.check) {
            case Check::A:
                if (!followA.contains(after)) {
                    // Only words beginning with I can match from here on, from "INSERT " on.
                    if (c != u'I') {
                        plain(i);
                        return;
                    }
                    while (t < tried.size() && tried[t] < tab.insertIndex)
                        ++t;
                    continue;
                }
                break;
            // A failed B check ends the search: in "ANDY", "AND" is followed by "Y", so "A" is
            // copied plain and the rest of the word follows it plain.
            case Check::B:
                if (!followB.contains(after)) {
                    plain(i);
                    return;
                }
                break;
            // A failed Next check tries the following entries: in "ORDER BY", "OR" is followed by
            // "D", and "ORDER BY" then matches as class 1, length 8.
            case Check::Next:
                if (!(reduced && e.reducedFree) && !e.next.contains(after)) {
                    ++t;
                    continue;
                }
                break;
            case Check::None:
                break;
            }
            emitRun(i, e.cls, len);
            return;
        }
        // No entry matched or passed its check.
        plain(i);
    }

    // The order of the tests matters: "/>" is tested before the lone ">", and "-->" before the
    // brackets and punctuation.
    void htmlRules(int &i)
    {
        const QChar c = U.at(i);
        if (c == u'/' && u(i + 1) == u'>') {
            emitRun(i, 1, 2);
        } else if (at(i, u"-->")) {
            emitRun(i, 5, 3);
        } else if (QStringView(u"()[]{}").contains(c)) {
            emitRun(i, 5, 1);
        } else if (c == u'>') {
            emitRun(i, 1, 1);
        } else if (QStringView(u"=;:").contains(c)) {
            emitRun(i, 2, 1);
        } else if (c == u'<') {
            static const QStringView stops = u" ,:+-=/\\'\"*&#()[];<>%^?|.";
            for (int j = i + 1; j < U.size(); ++j) {
                const QChar d = U.at(j);
                if (d == u'!') {
                    const qsizetype q = T.indexOf(QChar(u'>'), j);
                    emitRun(i, 5, q < 0 ? n - i : int(q) - i + 1);
                    return;
                }
                if (!stops.contains(d))
                    continue;
                if (d == u' ' || d == u'>') {
                    emitRun(i, 1, j - i); // the "<" with the tag name
                    return;
                }
                if (d == u'/' || d == u'.' || d == u':')
                    continue;
                emitRun(i, 1, 1);
                return;
            }
            emitRun(i, 1, 1);
        } else {
            plain(i);
        }
    }

    const QString &T;
    QString &U;
    QString &O;
    const int n;
    const bool html, reduced, ora, noColor;
    const CharSets &sets;
    const AsciiSet &separators, &followA, &followB;
    // prev starts as a blank so the first word of a line can match.
    QChar prev = QChar(u' ');
    bool inDQ = false, inSQ = false;
};

// One rule for colourScript: the number of characters compared, the "|"-separated candidates those
// characters must be found in, the class, and how many characters are coloured. {5, "|$SET …", 1,
// 4} finds the window "$SET " and colours "$SET" as class 1.
struct ScriptList {
    int window;
    QStringView list;
    int cls;
    int token;
};

// stop: the character that ends colouring (a Chr(5) of the text, which the caller may have stood in for).
QString colourScript(const QString &T, QChar stop)
{
    static const ScriptList dollar[] = {
        {5, u"|$SET |$REF |$LBL:|$KAR{", 1, 4},
        {6, u"|$FONT |$PATH:|$ZOOM |$EXEC |$PLAY |$CURT |$FADE |$GOTO |$MENU |$LBL: ", 1, 5},
        {7, u"|$FRAME |$TIMER |$DELAY |$NOTES |$POINT |$POINT(", 1, 6},
        {8, u"|$SCROLL |$DEFDIR ", 1, 7},
        {10, u"$MENUITEM ", 1, 9},
        {12, u"$BACKGROUND ", 1, 11},
        {7, u"$ANGLE |$ANGLE=|$XRATE |$XRATE=|$FRAME |$FRAME=|$COLOR |$COLOR=|$PLACE |$PLACE=", 5, 6},
        {6, u"$BACK |$BACK=|$MOVE |$MOVE=|$NAME |$NAME=|$BOLD |$BOLD=|$SIZE |$SIZE=", 5, 5},
        {5, u"$PIC |$PIC=", 5, 4},
        {8, u"$ITALIC |$ITALIC=", 5, 7},
    };
    static const ScriptList def[] = {
        {4, u"DEF |DEF}|DEF)", 1, 3},
        {8, u"DEFAULT |DEFAULT}|DEFAULT)", 1, 7},
    };
    // Double quotes toggle a quoted stretch that is copied as is. Outside quotes, the stop
    // character ends colouring, "$REM " makes the rest of the line class 4, each of ">=<,(){}:'#"
    // is class 2, and a "$" or "D" after a separator tries its lists in order, the first window
    // found winning.
    const QString U = upperCopy(T);
    const int n = int(T.size());
    QString O;
    QChar prev(u' ');
    bool inDQ = false;
    int i = 0;
    while (i < n) {
        const QChar c = U.at(i);
        if (c == u'"')
            inDQ = !inDQ;
        if (c == u'"' || inDQ) {
            O += T.at(i);
            prev = c;
            ++i;
            continue;
        }
        if (T.at(i) == stop) {
            O += QStringView(T).mid(i); // a Chr(5) in the text: the rest is left alone
            break;
        }
        if (QStringView(U).mid(i).startsWith(u"$REM ")) {
            O += ClassMark(4);
            O += QStringView(T).mid(i);
            O += EndMark();
            break;
        }
        if (QStringView(u">=<,(){}:'#").contains(c)) {
            O += ClassMark(2) + c + EndMark();
            prev = QChar(u' ');
            ++i;
            continue;
        }
        bool done = false;
        if (QStringView(u" (\\=+,|<>-*/").contains(prev) && (c == u'$' || c == u'D')) {
            const auto lists = c == u'$' ? std::span<const ScriptList>(dollar) : std::span<const ScriptList>(def);
            for (const ScriptList &l : lists) {
                const QStringView win = QStringView(U).mid(i, l.window);
                if (win.size() == l.window && l.list.contains(win)) {
                    O += ClassMark(l.cls);
                    O += QStringView(U).mid(i, l.token);
                    O += EndMark();
                    prev = QChar(u'A');
                    i += l.token;
                    done = true;
                    break;
                }
            }
        }
        if (!done) {
            O += T.at(i);
            prev = c;
            ++i;
        }
    }
    return O;
}

} // namespace

namespace {

QString colourText(const QString &line, int startState, const ColourOptions &opt, QChar stop)
{
    if (opt.rules == RuleSet::Script)
        return colourScript(line, stop);
    SqlColouriser s(line, opt);
    QString text = s.run(startState);
    // The stored line keeps no spare room (shrinking in place costs no copy).
    if (text.capacity() - text.size() > 32)
        text.squeeze();
    return text;
}

// A character of the private-use area that the line does not hold: it stands in for the line's own Chr(5)
// while the rules run, so that a Chr(5) of the text is never mistaken for a mark.
QChar standIn(const QString &line)
{
    std::vector<bool> used(0x10000);
    for (QChar c : line)
        used[c.unicode()] = true;
    for (char16_t u = 0xE000; u < 0xF900; ++u)
        if (!used[u])
            return QChar(u);
    // A line that holds the whole private-use area: any other character beyond Latin-1 that it lacks.
    for (char16_t u = 0x100; u < 0xD800; ++u)
        if (!used[u])
            return QChar(u);
    // Reached only when every code unit below U+D800 (beyond Latin-1) and every private-use one is
    // in the line.
    return QChar(u'\xFFFF');
}

} // namespace

ColouredLine ColourLine(const QString &line, int startState, const ColourOptions &opt)
{
    ColouredLine r;
    // An empty line keeps the start state and has empty text.
    if (line.isEmpty()) {
        r.endState = startState;
        return r;
    }
    if (!line.contains(QChar(5))) {
        // The line has no Chr(5), so passing Chr(5) as the stop never ends colourScript early.
        r.text = colourText(line, startState, opt, QChar(5));
    } else {
        // The text's own Chr(5) goes back in its place, followed by the empty mark wherever it would otherwise
        // read as the start of a mark: so the line strips back to the text it was.
        const QChar stand = standIn(line);
        const QString coloured = colourText(QString(line).replace(QChar(5), stand), startState, opt, stand);
        const qsizetype n = coloured.size();
        r.text.reserve(n + 8);
        // Each substitute character becomes Chr(5) again, and when a "#" or "~" follows it,
        // EmptyMark is inserted between them.
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = coloured.at(i);
            if (c != stand) {
                r.text += c;
                continue;
            }
            r.text += QChar(5);
            if (i + 1 < n && (coloured.at(i + 1) == u'#' || coloured.at(i + 1) == u'~'))
                r.text += EmptyMark();
        }
    }
    // The end state is read back from the marked text, starting from startState.
    r.endState = EndStateOf(r.text, startState);
    return r;
}

} // namespace editor
