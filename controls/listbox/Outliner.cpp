/*
 * Turns one source line into the list's level mark-up: keywords are rewritten in a fixed spelling
 * behind the bold mark, and open ("/+\") and close ("/-\") marks raise or lower the level that
 * picks a row piece's colour. OutlineLine expands tabs, passes over lines it never outlines and
 * runs one Scan, which walks an upper-case copy of the line once, copying characters or writing
 * rule output. Basic styles go through basic() and basicRules; the other styles handle strings,
 * comments, parentheses and braces themselves and use sqlRules, PWS mixing both. OutlineState
 * carries block-comment, quote, Pascal and CASE flags between lines, so lines must be outlined in
 * order.
 */
#include "controls/listbox/Outliner.h"

#include "controls/listbox/LineStore.h"

#include <cstring>

namespace listbox {

QString ExpandTabs(const QString &str)
{
    // A line without tabs comes back as it is.
    if (!str.contains(u'\t'))
        return str;
    QString s = str;
    // Each tab becomes two blanks, character 5 and two blanks; PlanSegment deletes character 5, so
    // a tab is drawn as four blanks.
    s.replace(u'\t', QStringLiteral("  \x05  "));
    return s;
}

namespace {

// The keyword mark is character 2, the same code as the bold mark, so each marked keyword is drawn
// bold up to the next level mark.
const QChar KeyMark(2);

// One call of the outline: the scan over a line with the rule tables of the Basic and the SQL families.
class Scan {
public:
    Scan(const QString &line, int style, OutlineState &st, bool dts)
        : m_line(line)
        , m_style(style)
        , m_st(st)
        , m_dts(dts)
    {
        // Per character, so that the copy stays aligned with the line (no "SS" for a sharp s).
        m_upper.reserve(line.size() + 2);
        for (QChar c : line)
            m_upper += c.toUpper();
        // Two padding blanks let at() and next() look past the end: " Next" still matches "NEXT "
        // at the line's end, and an ELSE at the end passes the " :'" test.
        m_upper += QStringLiteral("  ");
        m_out.reserve(line.size() + line.size() / 2);
    }

    OutlineResult run();

private:
    // Pattern test on the upper-case copy at the current position.
    bool at(QStringView pattern) const { return QStringView(m_upper).mid(m_i).startsWith(pattern); }
    // Beyond the padded copy a null character comes back, which in() never accepts.
    QChar next(int len) const
    {
        const qsizetype k = m_i + len;
        return k < m_upper.size() ? m_upper.at(k) : QChar();
    }
    static bool in(QChar c, const char *set)
    {
        // Only nonzero ASCII characters can belong to a set, so no other character counts as a
        // separator.
        return c.unicode() != 0 && c.unicode() < 128 && std::strchr(set, char(c.unicode())) != nullptr;
    }
    bool nextIn(int len, const char *set) const { return in(next(len), set); }

    void copy()
    {
        // The output keeps the line's own case, while m_prev takes the upper-case form that the
        // keyword tests compare.
        m_out += m_line.at(m_i);
        m_prev = m_upper.at(m_i);
        ++m_i;
    }
    // A matching rule: optional close mark, the keyword mark, the literal and its tail; the rule consumes
    // `takes` characters of the line.
    bool rule(bool close, bool mark, QStringView literal, QStringView tail, int takes, bool prevBlank = false)
    {
        // A close mark before the keyword draws it one level out, and the marks after it set the
        // net change: "/+\" opens a level, "/-\/+\" ends the bold run at the same level. Example:
        // "If" is +1, "Then" closes before and opens after (net 0), and "End If" closes before and
        // closes and reopens after (net -1).
        if (close)
            m_out += CloseMark;
        if (mark)
            m_out += KeyMark;
        m_out += literal;
        m_out += tail;
        // m_prev becomes the keyword's first letter, which is no separator, so the next word is
        // copied untested; prevBlank lets it be tested, as after "Private" so that "Sub" is marked
        // too.
        m_prev = prevBlank ? QChar(u' ') : m_upper.at(m_i);
        // takes counts only what is consumed; a blank in the tail is written back, so for "FOR "
        // the blank is both consumed and written again.
        m_i += takes;
        return true;
    }
    // Keyword spelt as the line's upper-case letters (CLOSE, CROSS, THEN, IN, IS).
    QString word(int len, QStringView marks) const
    {
        // The letters come from the upper-case copy, so these keywords are always written in
        // capitals.
        QString w = m_upper.mid(m_i, len);
        w.append(marks);
        return w;
    }

    void endWithComment()
    {
        // A comment after a single-line If still needs the close that the end of the line would
        // otherwise add.
        if (m_thenState == 2 && m_style == StylePWS)
            m_out += CloseMark;
        // The rest of the line, comment included, is copied without scanning.
        m_out += QStringView(m_line).mid(m_i);
    }

    void basic();
    bool basicRules(QChar c);
    bool sqlRules(QChar c, bool fromBasic);
    bool sqlLetterInPws(QChar c) const
    {
        return c == u'D' || c == u'F' || c == u'I' || c == u'S' || c == u'U' || c == u'V' || c == u'W';
    }

    // Refers to the caller's string, which must outlive the scan; OutlineLine's local does.
    const QString &m_line;
    QString m_upper;
    QString m_out;
    qsizetype m_i = 0;
    // Starting as a blank lets a keyword at the first position match.
    QChar m_prev = u' ';
    // A double-quoted string ends with the line; single-quote strings live in OutlineState and can
    // span lines.
    bool m_inDouble = false;
    // 0 until a Then, 1 after a Then, 2 once text follows that Then on the same line.
    int m_thenState = 0;
    int m_style;
    OutlineState &m_st;
    bool m_dts;
    // Set by TYPE, PROCEDURE and UNIT, and by FUNCTION in PWS, and handed back with the result.
    bool m_restart = false;
    bool m_wholeLine = false; // an HREF= line goes in without marks
};

OutlineResult Scan::run()
{
    const qsizetype n = m_line.size();
    // Tree and VB styles form the Basic family; SQL, Oracle, C and PWS take the branches after the
    // basicStyle test, PWS rejoining basic() further down.
    const bool basicStyle = m_style == StyleTree || m_style == StyleVB;
    while (m_i < n) {
        const QChar c = m_upper.at(m_i);
        // Characters up to 7 (marks, the tab's hidden character and the comment prefix OutlineLine
        // adds) are copied and never start a keyword.
        if (c.unicode() <= 7) {
            copy();
            continue;
        }
        if (m_st.inBlockComment) {
            if (at(u"*/") || (m_dts && m_st.pascal != 0 && c == u'}'))
                m_st.inBlockComment = false;
            copy();
            continue;
        }
        // A double quote inside a single-quote string does not start a double-quoted one.
        if (c == u'"' && !m_st.inQuote)
            m_inDouble = !m_inDouble;
        if (m_inDouble) {
            copy();
            continue;
        }
        if (basicStyle) {
            // An apostrophe outside double quotes starts a comment: a pending single-line If is
            // closed and the rest is copied unscanned.
            if (c == u'\'') {
                if (m_thenState == 2)
                    m_out += CloseMark;
                m_out += QStringView(m_line).mid(m_i);
                return {m_out, m_restart};
            }
            basic();
            continue;
        }
        // Styles 3, 5, 6 and 7.
        if (c == u'\'') {
            // The apostrophe is copied, and nothing is matched until its partner, on this line or
            // a later one.
            m_st.inQuote = !m_st.inQuote;
            copy();
            continue;
        }
        if (m_st.inQuote) {
            copy();
            continue;
        }
        // In DTS Pascal mode (pascal set by BEGIN or USES) "{" opens a comment that "}" closes.
        const bool pascalComment = m_dts && m_st.pascal != 0 && c == u'{';
        if (at(u"/*") || pascalComment) {
            m_st.inBlockComment = true;
            // "/*/" does not close the comment it opens.
            const qsizetype j = pascalComment ? m_line.indexOf(u'}', m_i + 1) : m_line.indexOf(u"*/", m_i + 2);
            // With no close on this line the comment stays open in OutlineState and the rest of
            // the line is copied; the next line then gets the comment prefix.
            if (j < 0) {
                endWithComment();
                return {m_out, m_restart};
            }
            m_st.inBlockComment = false;
            // Both branches copy the comment up to just before its last close character and leave
            // that one to copy(), so m_prev ends as "}" or "/".
            if (pascalComment) {
                m_out += QStringView(m_line).mid(m_i, j - m_i);
                m_i = j;
            } else {
                m_out += QStringView(m_line).mid(m_i, j - m_i + 1);
                m_i = j + 1;
            }
            copy();
            continue;
        }
        // A line comment ends the scan the way an apostrophe does in the Basic styles.
        if (((m_style == StyleSQL || m_style == StyleOra) && at(u"--"))
            || ((m_style == StyleC || m_style == StylePWS) && at(u"//"))) {
            endWithComment();
            return {m_out, m_restart};
        }
        // In SQL each "@" is wrapped in an open and a close mark: drawn one level deeper, no net
        // change.
        if (m_style == StyleSQL && c == u'@') {
            m_out += uR"(/+\@/-\)";
            m_prev = c;
            ++m_i;
            continue;
        }
        // Parentheses put their contents one level deeper: "(" is followed by an open mark and ")"
        // is preceded by a close; "(" as m_prev also lets a keyword right after it be tested.
        if (c == u'(') {
            m_out += uR"((/+\)";
            m_prev = c;
            ++m_i;
            continue;
        }
        if (c == u')') {
            m_out += uR"(/-\))";
            m_prev = c;
            ++m_i;
            continue;
        }
        // In C only braces change the level: "{" is bold with an open after it; "}" closes first,
        // is bold, then a close and open end the bold run; everything else is copied.
        if (m_style == StyleC) {
            if (c == u'{') {
                m_out += KeyMark;
                m_out += uR"({/+\)";
                m_prev = c;
                ++m_i;
            } else if (c == u'}') {
                m_out += CloseMark;
                m_out += KeyMark;
                m_out += uR"(}/-\/+\)";
                m_prev = c;
                ++m_i;
            } else {
                copy();
            }
            continue;
        }
        // PWS uses the Basic rules (plus SQL words for some letters); SQL and Oracle use only
        // sqlRules.
        if (m_style == StylePWS) {
            basic();
        } else if (!sqlRules(c, false)) {
            copy();
        }
        // An HREF= line is returned as it came in, which drops any marks already made earlier on
        // it.
        if (m_wholeLine)
            return {m_line, m_restart};
    }
    // A single-line If gets its close at the end; a Then that ends the line leaves the block open
    // for a later End If.
    if (m_thenState == 2)
        m_out += CloseMark;
    return {m_out, m_restart};
}

void Scan::basic()
{
    const QChar c = m_upper.at(m_i);
    // The state turns 2 on any character from 'A' up after Then (letters among them; blanks and
    // digits are below 'A'), tested before the separator check. Example: "If a Then b = 1" reaches
    // 2 at "B" and closes at the line's end; "If a Then" stays 1.
    if (m_thenState == 1 && c >= u'A')
        m_thenState = 2;
    // Keywords are tested only after a blank, ":" or "#"; otherwise the character is copied, so
    // keywords inside longer words are not matched.
    if (!(m_prev == u' ' || m_prev == u':' || m_prev == u'#')) {
        copy();
        return;
    }
    if (basicRules(c))
        return;
    // In PWS, words starting with D, F, I, S, U, V or W that no Basic rule took are tried as SQL
    // words; fromBasic skips the separator test already made here.
    if (m_style == StylePWS && sqlLetterInPws(c) && sqlRules(c, true))
        return;
    copy();
}

bool Scan::basicRules(QChar c)
{
    const bool pws = m_style == StylePWS;
    const bool vbOrPws = m_style == StyleVB || pws;
    // pascalBegun holds after a PWS "BEGIN " in DTS mode and changes Else, Then and Do: "WHILE x
    // DO" opens at While and Do closes before and closes and reopens after, net 0; "IF x THEN"
    // likewise.
    const bool pascalBegun = m_dts && m_st.pascal == 1;
    switch (c.unicode()) {
    case u'E':
        // END IF, END WITH and END SELECT close before and close and reopen after: net -1, the
        // keyword drawn at the outer level.
        if (at(u"END IF"))
            return rule(true, true, uR"(End If/-\/+)", u"\\", 6);
        if (at(u"END WITH"))
            return rule(true, true, uR"(End With/-\/+)", u"\\", 8);
        if (at(u"END SELECT"))
            return rule(true, true, uR"(End Select/-\/+)", u"\\", 10);
        // ElseIf and Else must be followed by a blank, ":" or an apostrophe; closing before and
        // opening after puts them at the If's level with the body one deeper.
        if (at(u"ELSEIF") && nextIn(6, " :'"))
            return rule(true, true, u"ElseIf/+", u"\\", 6);
        if (at(u"ELSE") && nextIn(4, " :'")) {
            if (pascalBegun)
                return rule(false, true, uR"(Else/-\/+)", u"\\", 4);
            return rule(true, true, u"Else/+", u"\\", 4);
        }
        // Exit phrases get no marks; consuming the whole phrase keeps their FOR, DO or WHILE from
        // being taken for a loop start.
        if (at(u"EXIT FOR"))
            return rule(false, false, u"Exit Fo", u"r", 8);
        if (at(u"EXIT DO"))
            return rule(false, false, u"Exit D", u"o", 7);
        if (at(u"EXIT WHILE"))
            return rule(false, false, u"Exit Whil", u"e", 10);
        // In DTS mode a VB "END " and most declaration words are only bold; in PWS "END;" closes a
        // level only when pascal is 1, and "END " always closes one.
        if (m_dts) {
            if (m_style == StyleVB && at(u"END "))
                return rule(false, true, uR"(End/-\/+\)", u" ", 4, true);
            if (pws) {
                if (at(u"EXCEPT "))
                    return rule(false, true, uR"(EXCEPT/-\/+\)", u" ", 7);
                if (at(u"END;")) {
                    if (m_st.pascal == 1)
                        return rule(true, true, uR"(End;/-\/+)", u"\\", 4);
                    return rule(false, true, uR"(END;/-\/+\)", u" ", 4);
                }
                if (at(u"END "))
                    return rule(true, true, uR"(END/-\/+\)", u" ", 4);
            }
        }
        return false;
    case u'I':
        // "IF" needs a blank or "(" after it and opens a level.
        if (at(u"IF") && nextIn(2, " ("))
            return rule(false, true, u"If/+", u"\\", 2);
        // Outside PWS "In" closes and reopens, net 0, as in "For Each x In".
        if (!pws && at(u"IN "))
            return rule(true, true, uR"(In/+\)", u" ", 3);
        if (m_dts && pws) {
            if (at(u"INTERFACE "))
                return rule(false, true, uR"(INTERFACE/-\/+\)", u" ", 10, true);
            if (at(u"IMPLEMENTATION "))
                return rule(false, true, uR"(IMPLEMENTATION/-\/+\)", u" ", 15, true);
        }
        return false;
    case u'T':
        if (pascalBegun && at(u"THEN"))
            return rule(true, true, uR"(Then/-\/+\)", u" ", 5);
        // A Then followed by a blank, an apostrophe or the line's end sets thenState 1; closing
        // and reopening keeps the If's level.
        if (at(u"THEN") && nextIn(4, " '")) {
            m_thenState = 1;
            return rule(true, true, u"Then/+", u"\\", 4);
        }
        // "To" closes before and opens after: in "For i = 1 To 10" For opens, To stands one level
        // out, and Next later closes.
        if (at(u"TO "))
            return rule(true, true, uR"(To/+\)", u" ", 3);
        if (m_dts && vbOrPws) {
            if (at(u"TRY "))
                return rule(false, true, uR"(Try/+\)", u" ", 4);
            if (at(u"TYPE ")) {
                m_restart = true;
                return rule(false, true, uR"(TYPE/-\/+\)", u" ", 5);
            }
        }
        return false;
    case u'F':
        if (at(u"FOR EACH "))
            return rule(false, true, uR"(For Each/+\)", u" ", 9);
        // A FOR after an earlier "OPEN " on the line is not a loop, as in "Open f For Input".
        if (at(u"FOR ") && !QStringView(m_upper).left(m_i).contains(u"OPEN "))
            return rule(false, true, uR"(For/+\)", u" ", 4);
        if (m_dts) {
            if (at(u"FUNCTION ")) {
                if (pws)
                    m_restart = true;
                return rule(false, true, uR"(FUNCTION/-\/+\)", u" ", 9);
            }
            if (pws && at(u"FINALLY "))
                return rule(false, true, u"FINALLY", u" ", 8);
        }
        return false;
    case u'W':
        if (at(u"WITH "))
            return rule(false, true, uR"(With/+\)", u" ", 5);
        if (at(u"WHILE "))
            return rule(false, true, uR"(While/+\)", u" ", 6);
        if (at(u"WEND") && nextIn(4, " ':"))
            return rule(true, true, uR"(Wend/-\/+)", u"\\", 4);
        return false;
    case u'R':
        // Consuming "RESUME N" keeps the "NEXT" of "Resume Next" from closing a loop; the letters
        // after N are copied.
        if (at(u"RESUME N"))
            return rule(false, false, u"Resume ", u"N", 8);
        return false;
    case u'N':
        if (at(u"NEXT "))
            return rule(true, true, uR"(Next/-\/+\)", u" ", 5);
        return false;
    case u'<':
        // "<%" and "%>" are bold with no net level change.
        if (at(u"<%"))
            return rule(false, true, uR"(<%/-\/+)", u"\\", 2);
        return false;
    case u'%':
        if (at(u"%>"))
            return rule(false, true, uR"(%>/-\/+)", u"\\", 2);
        return false;
    case u'S':
        // Select Case opens; Case and Case Else close before and open after, so they stand at the
        // Select's level; End Select closes.
        if (at(u"SELECT CASE "))
            return rule(false, true, uR"(Select Case/+\)", u" ", 12);
        if (at(u"STEP") && nextIn(4, " '"))
            return rule(true, true, u"Step/+", u"\\", 4);
        if (m_dts) {
            if (m_style == StyleVB && at(u"SUB "))
                return rule(false, true, uR"(Sub/-\/+\)", u" ", 4);
            if (at(u"SET "))
                return rule(false, true, uR"(Set/-\/+\)", u" ", 4);
        }
        return false;
    case u'C':
        if (at(u"CASE ELSE "))
            return rule(true, true, uR"(Case Else/+\)", u" ", 10);
        if (at(u"CASE "))
            return rule(true, true, uR"(Case/+\)", u" ", 5);
        return false;
    case u'D':
        // Do While, Do Until and a plain Do open and the Loop forms close; in Pascal mode Do
        // closes instead.
        if (at(u"DO WHILE"))
            return rule(false, true, u"Do While/+", u"\\", 8);
        if (at(u"DO UNTIL"))
            return rule(false, true, u"Do Until/+", u"\\", 8);
        if (at(u"DO ")) {
            if (pascalBegun)
                return rule(true, true, uR"(Do/-\/+\)", u" ", 3);
            return rule(false, true, uR"(Do/+\)", u" ", 3);
        }
        if (m_dts && at(u"DIM "))
            return rule(false, true, uR"(Dim/-\/+\)", u" ", 4);
        return false;
    case u'L':
        if (at(u"LOOP WHILE"))
            return rule(true, true, uR"(Loop While/-\/+)", u"\\", 10);
        if (at(u"LOOP UNTIL"))
            return rule(true, true, uR"(Loop Until/-\/+)", u"\\", 10);
        if (at(u"LOOP "))
            return rule(true, true, uR"(Loop/-\/+\)", u" ", 5);
        return false;
    case u'P':
        // These DTS declaration words are only bold; Private and Public let the next word be
        // tested.
        if (m_dts && vbOrPws) {
            if (at(u"PRIVATE "))
                return rule(false, true, uR"(Private/-\/+\)", u" ", 8, true);
            if (at(u"PUBLIC "))
                return rule(false, true, uR"(Public/-\/+\)", u" ", 7, true);
            if (at(u"PROPERTY "))
                return rule(false, true, uR"(Property/-\/+\)", u" ", 9);
            if (at(u"PROCEDURE ")) {
                m_restart = true;
                return rule(false, true, uR"(PROCEDURE/-\/+\)", u" ", 10);
            }
        }
        return false;
    case u'U':
        if (m_dts && pws) {
            if (at(u"UNIT ")) {
                m_restart = true;
                return rule(false, true, uR"(UNIT/-\/+\)", u" ", 5);
            }
            if (at(u"USES ")) {
                // USES enables Pascal comment braces without counting as a BEGIN.
                if (m_st.pascal == 0)
                    m_st.pascal = 2;
                return rule(false, true, uR"(USES/-\/+\)", u" ", 5);
            }
            if (at(u"UNTIL "))
                return rule(false, true, uR"(UNTIL/-\/+\)", u" ", 6);
        }
        return false;
    case u'V':
        if (m_dts && pws && at(u"VAR "))
            return rule(false, true, uR"(VAR/-\/+\)", u" ", 4);
        return false;
    case u'O':
        // Inside a begun Pascal block "ON" opens a level.
        if (pascalBegun && pws && at(u"ON "))
            return rule(false, true, uR"(ON/+\)", u" ", 3);
        return false;
    case u'B':
        // BEGIN opens a level and sets Pascal mode 1, whose "END;" later closes it.
        if (m_dts && pws && at(u"BEGIN ")) {
            m_st.pascal = 1;
            return rule(false, true, uR"(BEGIN/+\)", u" ", 6);
        }
        return false;
    default:
        return false;
    }
}

bool Scan::sqlRules(QChar c, bool fromBasic)
{
    // From basic() the separator test is already done; otherwise the previous character must be a
    // blank, "(", "\", "=", "+", ",", "|" or, outside DTS, "<" or ">", and Oracle, C and PWS also
    // accept ";" and ")".
    if (!fromBasic) {
        const bool extra = m_style == StyleOra || m_style == StyleC || m_style == StylePWS;
        const char *separators = m_dts ? " (\\=+,|" : " (\\=+,|<>";
        if (!(in(m_prev, separators) || (extra && (m_prev == u';' || m_prev == u')'))))
            return false;
    }
    const bool ora = m_style == StyleOra;
    switch (c.unicode()) {
    case u'S':
        // Statement words such as SELECT, SET, FROM or WHERE are bold with no level change; SELECT
        // and some others pass prevBlank so the next word can be matched.
        if (at(u"SELECT "))
            return rule(false, true, uR"(SELECT/-\/+\)", u" ", 7, true);
        if (at(u"SET "))
            return rule(false, true, uR"(SET/-\/+\)", u" ", 4);
        return false;
    case u'C':
        if (at(u"CURSOR "))
            return rule(false, true, uR"(Cursor/-\/+\)", u" ", 7);
        if (at(u"COMMIT "))
            return rule(false, true, uR"(Commit/-\/+\)", u" ", 7, true);
        if (at(u"CLOSE ") || at(u"CROSS "))
            return rule(false, true, word(5, uR"(/-\/+\)"), u" ", 6, true);
        // inCase marks a CASE expression, kept across lines until an END or IF clears it, and
        // decides how ELSE is drawn.
        if (at(u"CASE ")) {
            m_st.inCase = true;
            return rule(false, true, uR"(CASE/+\)", u" ", 5, true);
        }
        if (at(u"CREATE "))
            return rule(false, true, uR"(CREATE/-\/+\)", u" ", 7, true);
        return false;
    case u'E':
        if (ora) {
            // The Oracle block ends "END;", "END IF;" and "END LOOP;" close a level.
            if (at(u"END;")) {
                m_st.inCase = false;
                return rule(true, true, uR"(END;/-\/+)", u"\\", 4, true);
            }
            if (at(u"END IF;")) {
                m_st.inCase = false;
                return rule(true, true, uR"(END IF;/-\/+)", u"\\", 7);
            }
            if (at(u"END LOOP;")) {
                m_st.inCase = false;
                return rule(true, true, uR"(END LOOP;/-\/+)", u"\\", 9);
            }
        }
        // A general END followed by a blank, ",", "-" or "+" closes a level and writes that
        // character back; before ")" only the three letters are taken, so the parenthesis rule
        // still sees the ")".
        if (at(u"END") && nextIn(3, " ,-+")) {
            m_st.inCase = false;
            const QChar tail = next(3);
            return rule(true, true, uR"(END/-\/+\)", QStringView(&tail, 1), 4, true);
        }
        if (at(u"END") && next(3) == u')') {
            m_st.inCase = false;
            return rule(true, true, uR"(END/-\/+)", u"\\", 3);
        }
        // In the SQL style an ELSE outside a CASE is only bold; otherwise it closes before and
        // opens after like a CASE branch.
        if (at(u"ELSE ")) {
            if (!m_st.inCase && m_style == StyleSQL)
                return rule(false, true, uR"(ELSE/-\/+\)", u" ", 5, true);
            return rule(true, true, uR"(ELSE/+\)", u" ", 5, true);
        }
        if (at(u"ELSIF "))
            return rule(true, true, uR"(ELSIF/+\)", u" ", 6, true);
        if (at(u"EXECUTE "))
            return rule(false, true, uR"(Execute/-\/+\)", u" ", 8);
        if (at(u"EXEC "))
            return rule(false, true, uR"(Exec/-\/+\)", u" ", 5);
        // EXCEPTION closes before and opens after, net 0, standing one level out.
        if (at(u"EXCEPTION "))
            return rule(true, true, u"EXCEPTION/+", u"\\", 9);
        return false;
    case u'D':
        if (at(u"DECLARE "))
            return rule(false, true, uR"(Declare/-\/+\)", u" ", 8);
        if (at(u"DEALLOCATE"))
            return rule(false, true, uR"(DEALLOCATE/-\/+)", u"\\", 10);
        if (at(u"DELETE "))
            return rule(false, true, uR"(DELETE/-\/+\)", u" ", 7);
        return false;
    case u'H':
        // HREF= ends the scan at once, and run then returns the whole line without marks.
        if (at(u"HREF=")) {
            m_wholeLine = true;
            m_i = m_line.size();
            return true;
        }
        return false;
    case u'F':
        if (at(u"FROM "))
            return rule(false, true, uR"(FROM/-\/+\)", u" ", 5);
        if (at(u"FETCH "))
            return rule(false, true, uR"(FETCH/-\/+\)", u" ", 6);
        if (ora && at(u"FOR "))
            return rule(false, true, uR"(FOR/-\/+\)", u" ", 4);
        if (at(u"FUNCTION "))
            return rule(false, true, uR"(FUNCTION/-\/+\)", u" ", 9);
        return false;
    case u'P':
        if (at(u"PACKAGE "))
            return rule(false, true, uR"(PACKAGE/-\/+\)", u" ", 8, true);
        if (at(u"PRAGMA "))
            return rule(false, true, uR"(PRAGMA/-\/+\)", u" ", 7);
        if (at(u"PROCEDURE "))
            return rule(false, true, uR"(PROCEDURE/-\/+\)", u" ", 10);
        return false;
    case u'W':
        if (at(u"WHERE "))
            return rule(false, true, uR"(WHERE/-\/+\)", u" ", 6);
        if (at(u"WHILE "))
            return rule(false, true, uR"(WHILE/-\/+\)", u" ", 6);
        // WITH before a blank or "(" is not bold: the lower-case "with" is drawn one level deeper
        // and the level drops back.
        if (at(u"WITH") && nextIn(4, " ("))
            return rule(false, false, uR"(/+\with/-)", u"\\", 4);
        if (at(u"WHEN "))
            return rule(true, true, uR"(WHEN/+\)", u" ", 5);
        return false;
    case u'L':
        if (at(u"LEFT "))
            return rule(false, true, uR"(LEFT/-\/+\)", u" ", 5, true);
        if (ora && at(u"LOOP "))
            return rule(false, true, uR"(LOOP/+\)", u" ", 5);
        return false;
    case u'J':
        if (at(u"JOIN "))
            return rule(false, true, uR"(JOIN/-\/+\)", u" ", 5);
        return false;
    case u'O':
        if (at(u"OPEN "))
            return rule(false, true, uR"(OPEN/-\/+\)", u" ", 5);
        // OUTPUT and OUT are tested only right after a blank, not after the other separators.
        if (m_prev == u' ') {
            if (at(u"OUTPUT"))
                return rule(false, true, uR"(Output/-\/+\)", u" ", 6);
            if (at(u"OUT "))
                return rule(false, true, uR"(Out/-\/+\)", u" ", 3);
        }
        if (at(u"ORDER BY"))
            return rule(false, true, uR"(ORDER BY/-\/+)", u"\\", 8);
        return false;
    case u'U':
        if (at(u"UPDATE "))
            return rule(false, true, uR"(UPDATE/-\/+\)", u" ", 7);
        if (at(u"UNION "))
            return rule(false, true, uR"(UNION/-\/+\)", u" ", 6);
        return false;
    case u'B':
        if (at(u"BODY "))
            return rule(false, true, uR"(BODY/-\/+\)", u" ", 5);
        // BEGIN TRAN needs a blank after TRAN, so "BEGIN TRANSACTION" falls through to its own
        // rule; a bare BEGIN opens a level that END closes.
        if (at(u"BEGIN ")) {
            if (at(u"BEGIN TRAN "))
                return rule(false, true, uR"(Begin Tran/-\/+\)", u" ", 10);
            if (at(u"BEGIN TRANSACTION"))
                return rule(false, true, uR"(Begin Transaction/-\/+\)", u" ", 17);
            return rule(false, true, uR"(BEGIN/+\)", u" ", 6);
        }
        return false;
    case u'V':
        if (at(u"VALUES") && nextIn(6, " ("))
            return rule(false, true, uR"(VALUES/-\/+)", u"\\", 6);
        return false;
    case u'G':
        if (at(u"GOTO "))
            return rule(false, true, uR"(GoTo/-\/+\)", u" ", 5);
        if (at(u"GROUP BY"))
            return rule(false, true, uR"(Group By/-\/+)", u"\\", 8);
        return false;
    case u'R':
        if (at(u"RIGHT "))
            return rule(false, true, uR"(RIGHT/-\/+\)", u" ", 6, true);
        if (at(u"RETURN") && nextIn(6, " (-/;"))
            return rule(false, true, uR"(Return/-\/+)", u"\\", 6);
        if (at(u"ROLLBACK "))
            return rule(false, true, uR"(Rollback/-\/+\)", u" ", 9, true);
        return false;
    case u'T':
        // THEN and WHEN close before and open after: drawn one level out, net 0.
        if (at(u"THEN "))
            return rule(true, true, word(4, uR"(/+\)"), u" ", 5, true);
        if (at(u"TYPE "))
            return rule(false, true, uR"(TYPE/-\/+\)", u" ", 5);
        if (at(u"TABLE "))
            return rule(false, true, uR"(TABLE/-\/+\)", u" ", 6);
        if (at(u"TRANS "))
            return rule(false, true, uR"(Trans/-\/+\)", u" ", 6);
        if (at(u"TRANSACTION "))
            return rule(false, true, uR"(Transaction/-\/+\)", u" ", 12);
        return false;
    case u'I':
        // IN and IS are spelt from the line's letters and are only bold.
        if (at(u"IN ") || at(u"IS "))
            return rule(false, true, word(2, uR"(/-\/+\)"), u" ", 3, true);
        if (at(u"INSERT "))
            return rule(false, true, uR"(INSERT/-\/+\)", u" ", 7, true);
        if (at(u"INNER "))
            return rule(false, true, uR"(INNER/-\/+\)", u" ", 6, true);
        if (at(u"IF") && nextIn(2, " (")) {
            m_st.inCase = false;
            // An Oracle IF opens a level that "END IF;" closes; elsewhere IF is only bold. Both
            // forms clear inCase.
            return rule(false, true, ora ? QStringView(u"IF/+") : QStringView(uR"(IF/-\/+)"), u"\\", 2);
        }
        if (at(u"INTO "))
            return rule(false, true, uR"(INTO/-\/+\)", u" ", 5);
        return false;
    default:
        return false;
    }
}

} // namespace

OutlineResult OutlineLine(const QString &str, int style, OutlineState &state, bool dtsWords)
{
    QString line = ExpandTabs(str);
    // Empty lines, lines starting "::", the grid and text styles and styles outside
    // StyleTree..StylePWS come back with tabs expanded only, without marks and with restart false.
    if (line.isEmpty() || line.startsWith(QStringLiteral("::")) || style == StyleGrid || style == StyleText
        || style < StyleTree || style > StylePWS)
        return {line, false};
    // A line that begins inside a block comment gets character 6 in front; the scan copies it and
    // PlanSegment draws it as a blank.
    if (state.inBlockComment)
        line.prepend(QChar(6));
    // The scan updates the state's flags as it goes, so the next line sees where this one ended.
    Scan scan(line, style, state, dtsWords);
    return scan.run();
}

} // namespace listbox
