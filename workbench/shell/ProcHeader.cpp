/*
 * Turns the source of an SQL procedure into a call header, a declaration header and a runnable
 * test script, and starts an external analyser on SQL text. ParseProcHeader picks the Oracle or
 * SQL Server walk from ProfileKind. Both walks skip comments and literals with the two helpers,
 * and both end in finish, which breaks the line after each comma. MakeExecScript asks for both
 * forms, reshapes the declaration, and derives one "Select @name=default" line per parameter. It
 * then appends the source with its header commented out. RunAnalyzer writes the text to a private
 * temporary file and starts the command from the Analyzer profile item.
 */
#include "workbench/shell/ProcHeader.h"

#include "platform/system/Process.h"
#include "platform/system/TempFiles.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QDir>

using namespace vb;

namespace RURereza {

namespace {

// A keyword or "@" counts only after one of these, so "PROC", "AS" and parameters must begin a
// word.
bool isWordBreak(QChar c)
{
    return c == u' ' || c == u'(' || c == u',' || c == u'\r' || c == u'\n' || c == u'\t';
}

// "-" and "/" end a name too, so a comment that follows a name directly still ends it.
bool isNameEnd(QChar c)
{
    return c == u' ' || c == u'-' || c == u'/' || c == u'\r' || c == u'\n' || c == u'\t';
}

// Skips the comment or literal that starts at i and answers the index of its last character; -1 when it runs to
// the end of the text. A "--" comment ends on its CR or LF, which is skipped with it.
int skipCommentOrLiteral(const QString &t, int i)
{
    const QChar c = t.at(i);
    if (c == u'-') {
        // The scan starts after both dashes.
        for (int j = i + 2; j < t.size(); ++j)
            if (t.at(j) == u'\r' || t.at(j) == u'\n')
                return j;
        return -1;
    }
    if (c == u'/') {
        const int j = t.indexOf(QStringLiteral("*/"), i + 2);
        // j + 1 is the index of the closing "/".
        return j < 0 ? -1 : j + 1;
    }
    // A doubled quote ends one literal and starts the next, so 'it''s' is skipped whole: first
    // 'it', then 's'.
    return t.indexOf(c, i + 1);
}

bool startsCommentOrLiteral(const QString &t, int i)
{
    const QChar c = t.at(i);
    if (c == u'\'' || c == u'"')
        return true;
    // A lone "-" or "/" at the end starts nothing; this also keeps t.at(i + 1) inside the text.
    if (i + 1 >= t.size())
        return false;
    const QChar nx = t.at(i + 1);
    return (c == u'-' && nx == u'-') || (c == u'/' && nx == u'*');
}

// The declaration form loses its line breaks first, so its only breaks are the ones added after
// commas. For example, "@a,@b" becomes "@a," CR LF "@b".
QString finish(QString text, bool execForm)
{
    if (!execForm)
        text.remove(vbCrLf);
    return Replace(text, QStringLiteral(","), QStringLiteral(",") + vbCrLf);
}

QString sqlServerHeader(const QString &t, bool execForm)
{
    // Search looks for the word PROC, Name copies the procedure name, and Params copies the
    // parameters until AS.
    enum { Search, Name, Params } stage = Search;
    QString out = QStringLiteral("Exec ");
    int depth = 0;
    bool nameStarted = false;
    bool copyingParam = false; // call form: inside a parameter name
    bool copyingDecl = false;  // declaration form: from the first parameter on
    bool anyParam = false;
    const auto endName = [&] {
        // The call form keeps the name and breaks the line after it; the declaration form drops
        // the name and starts over with "Declare ".
        out = execForm ? out + QStringLiteral(" ") + vbCrLf : QStringLiteral("Declare ");
        stage = Params;
    };
    const int last = int(t.size()) - 1; // the last character is never looked at
    for (int i = 0; i < last; ++i) {
        const QChar c = t.at(i);
        if (startsCommentOrLiteral(t, i)) {
            // A quoted name such as "my proc" is copied whole with its quotes and ends the name.
            if (stage == Name && c == u'"') {
                const int j = t.indexOf(u'"', i + 1);
                if (j < 0)
                    break;
                out += t.mid(i, j - i + 1);
                endName();
                i = j;
                continue;
            }
            // A comment or single-quoted literal right after the name ends the name; inside a
            // parameter name it ends the copying.
            if (stage == Name && nameStarted)
                endName();
            copyingParam = false;
            const int j = skipCommentOrLiteral(t, i);
            if (j < 0)
                break;
            i = j;
            continue;
        }
        // Parentheses are counted outside comments and literals only, so an AS inside parentheses
        // never ends the header.
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        const bool wordStart = i == 0 || isWordBreak(t.at(i - 1));
        switch (stage) {
        case Search:
            // Matching "PROC" also covers PROCEDURE. The inner loop skips the rest of the keyword;
            // the blank that follows is ignored because no name has started. In "CREATE PROCEDURE
            // dbo.p", the copied name is "dbo.p".
            if (wordStart && t.mid(i, 4).compare(QStringLiteral("PROC"), Qt::CaseInsensitive) == 0) {
                stage = Name;
                while (i + 1 < last && !isNameEnd(t.at(i + 1)))
                    ++i;
            }
            break;
        case Name:
            if (isNameEnd(c)) {
                if (nameStarted)
                    endName();
            } else {
                nameStarted = true;
                out += c;
            }
            break;
        case Params:
            if (copyingParam) {
                if (isNameEnd(c))
                    copyingParam = false;
                else
                    out += c;
                break;
            }
            // AS ends the header only as a whole word at depth 0; i < last keeps t.at(i + 1)
            // valid.
            if (wordStart && depth == 0 && c.toUpper() == u'A' && t.at(i + 1).toUpper() == u'S' && i + 2 < t.size()
                && (isNameEnd(t.at(i + 2)) || t.at(i + 2) == u'\\'))
                return finish(out, execForm);
            // From the first parameter on, the declaration form copies everything, including
            // types, defaults and line breaks.
            if (copyingDecl) {
                out += c;
            } else if (wordStart && c == u'@' && t.at(i + 1) != u'@') {
                if (execForm) {
                    if (anyParam)
                        out += u',';
                    copyingParam = true;
                } else {
                    copyingDecl = true;
                }
                anyParam = true;
                out += c;
            }
            break;
        }
    }
    // Text without AS still yields what was collected.
    return finish(out, execForm);
}

// Takes the text before the ")" that closes the first top-level parenthesis and rewrites it into
// the header.
QString oracleHeader(const QString &t, bool execForm)
{
    int depth = 0;
    int close = -1;
    // Unlike the SQL Server walk this one looks at the last character too: a source that ends with the list's ")"
    // still has a header.
    for (int i = 0; i < t.size() && close < 0; ++i) {
        if (startsCommentOrLiteral(t, i)) {
            const int j = skipCommentOrLiteral(t, i);
            if (j < 0)
                break;
            i = j;
            continue;
        }
        if (t.at(i) == u'(')
            ++depth;
        else if (t.at(i) == u')' && --depth == 0)
            close = i;
    }
    // A source with no balanced parenthesis yields only "Exec ".
    if (close < 0)
        return finish(QStringLiteral("Exec "), execForm);
    QString s = QStringLiteral("Exec ") + t.left(close);
    s = textutils::StripSqlComments(s, false);
    if (!execForm)
        s = QStringLiteral("Declare ") + Mid(s, InStr(s, QStringLiteral("(")) + 1);
    // Start 1 and count 1 with a text compare remove only the first occurrence of each word, in
    // any case.
    for (const char *word : {" FUNCTION ", " PROCEDURE ", " DEFAULT ", " IN "})
        s = Replace(s, QLatin1String(word), QStringLiteral(" "), 1, 1, vbTextCompare);
    s.replace(vbCrLf, QStringLiteral(" "));
    // Longer runs go first. Five blanks become two, then one.
    for (const char *run : {"    ", "   ", "  "})
        s.replace(QLatin1String(run), QStringLiteral(" "));
    const int open = InStr(s, QStringLiteral("("));
    // The line break after "(" puts the name and the parameters on separate lines.
    if (open > 0)
        s = Left(s, open) + vbCrLf + Trim(Mid(s, open + 1));
    // Without this, finish would leave a blank after each comma's line break.
    s.replace(QStringLiteral(", "), QStringLiteral(","));
    return finish(s, execForm);
}

// Replaces every occurrence, one at a time from the start, until none is left.
QString replaceUntilGone(QString s, const QString &find)
{
    // Each pass shortens the text, so the loop ends.
    while (InStr(1, s, find, vbTextCompare) > 0)
        s = Replace(s, find, QStringLiteral(" "), 1, 1, vbTextCompare);
    return s;
}

// For each "@" of the call form, takes the name up to the next comma and finds "name " in the
// declaration. The default is what follows "=" on that line, cut at the next "@", trimmed and
// without commas. For the line "@a int ,-- = 5 " this gives "   Select @a=5"; a parameter without
// "=" gets "   Select @b=".
QString selectLines(const QString &call, const QString &decl)
{
    QString lines;
    for (int at = InStr(call, QStringLiteral("@")); at > 0; at = InStr(at + 1, call, QStringLiteral("@"))) {
        const int comma = InStr(at + 1, call, QStringLiteral(","));
        const QString name = comma > 0 ? Mid(call, at, comma - at) : Mid(call, at);
        QString def;
        const int where = InStr(decl, name + QStringLiteral(" "));
        if (where > 0) {
            const int cr = InStr(where, decl, vbCr);
            const QString line = cr > 0 ? Mid(decl, where, cr - where) : Mid(decl, where);
            const int eq = InStr(line, QStringLiteral("="));
            if (eq > 0) {
                def = Mid(line, eq + 1);
                const int nextParam = InStr(def, QStringLiteral("@"));
                if (nextParam > 0)
                    def = Left(def, nextParam - 1);
                def = Trim(def).remove(u',');
            }
        }
        lines += QStringLiteral("   Select ") + name + QStringLiteral("=") + def + vbCrLf;
    }
    return lines;
}

} // namespace

QString ParseProcHeader(const QString &procText, bool execForm)
{
    // The walks and the later replacements look for CR LF line ends.
    const QString t = NormalizeCRLF(procText);
    return ProfileKind == QLatin1String("ORACLE") ? oracleHeader(t, execForm) : sqlServerHeader(t, execForm);
}

QString CommentReturn(const QString &text)
{
    // One pass: the text is copied into a new string, the mark added after each RETURN that begins a word.
    // The character before a RETURN is the last one copied, so a RETURN right after a marked one sees the
    // mark's blank, as when the mark is inserted in place.
    static const QString word = QStringLiteral("RETURN");
    static const QString mark = QStringLiteral(" -- ");
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, from, Qt::CaseInsensitive)) {
        out.append(QStringView(text).mid(from, at - from + word.size()));
        from = at + word.size();
        const qsizetype before = out.size() - word.size() - 1;
        const QChar c = before >= 0 ? out.at(before) : QChar(u' ');
        if (before < 0 || c == u'\r' || c == u'\n' || c == u'\t' || c == u')' || c == u' ')
            out.append(mark);
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString MakeExecScript(const QString &procText)
{
    const QString call = ParseProcHeader(procText, true);
    // A call form shorter than 7 characters means no procedure was found, and the source is
    // returned as it is.
    if (Len(call) < 7)
        return procText;
    QString decl = ParseProcHeader(procText, false);
    // A declaration with no parameters is just "Declare " and adds nothing to the script.
    if (decl == QLatin1String("Declare "))
        decl.clear();

    decl = NormalizeCRLF(decl).replace(vbCrLf, QStringLiteral(" "));
    // Each default turns into a "--" comment that swallows the comma after it. The comma added
    // before "--" keeps the parameters separated: "@a int = 5, @b int" ends as "@a int  ,-- = 5,"
    // CR LF " @b int".
    decl.replace(QStringLiteral("="), QStringLiteral(" -- ="));
    decl.replace(QStringLiteral(","), QStringLiteral(",") + vbCrLf);
    decl.replace(QStringLiteral(" -- ="), QStringLiteral(" ,-- ="));

    // Cuts just before the second ")" after the last "(". In "@b decimal(10,2))" the first ")"
    // closes the type and the second closes the list.
    if (InStr(decl, QStringLiteral("(")) > 0) {
        const int open = InStrRev(decl, QStringLiteral("("));
        const int first = InStr(open + 1, decl, QStringLiteral(")"));
        const int second = first > 0 ? InStr(first + 1, decl, QStringLiteral(")")) : 0;
        if (second > 0)
            decl = Left(decl, second - 1);
    } else {
        decl.remove(u')');
    }
    decl = replaceUntilGone(decl, QStringLiteral(" OUTPUT"));
    decl = replaceUntilGone(decl, QStringLiteral(" OUT"));
    // The last comma separates the last parameter, so it becomes a blank.
    const int lastComma = InStrRev(decl, QStringLiteral(","));
    if (lastComma > 10)
        decl[lastComma - 1] = u' ';
    // Tabs become blanks so that selectLines finds names followed by a tab as "name ".
    decl.replace(vbTab, QStringLiteral(" "));

    const QString selects = selectLines(call, decl);

    QString tail = call;
    const int create = InStr(1, procText, QStringLiteral("CREATE"), vbTextCompare);
    if (call.startsWith(QLatin1String("Exec")) && create > 0) {
        const QString marked = Left(procText, create - 1) + QStringLiteral("/* ") + Mid(procText, create);
        const QString upper = UCase(Replace(marked, vbCrLf, QStringLiteral("  ")));
        const int as = InStr(create, upper, QStringLiteral(" AS "));
        if (as > 0)
            tail = vbCrLf + Left(marked, as + 2) + QStringLiteral(" */ ") + CommentReturn(Mid(marked, as + 3));
    }
    return decl + vbCrLf + vbCrLf + selects + vbCrLf + vbCrLf + tail;
}

QString GetProcName(const QString &procText)
{
    const QString call = ParseProcHeader(procText, true);
    if (Len(call) <= 6)
        return QString();
    // Dropping "Exec " leaves the name, which ends at the call form's line break or, failing that,
    // at the first blank. "Exec dbo.p " CR LF "@a" gives "dbo.p".
    QString s = Mid(call, 6);
    int cut = InStr(s, vbCrLf);
    if (cut <= 1)
        cut = InStr(s, QStringLiteral(" "));
    if (cut <= 1)
        return QString();
    s = Trim(Left(s, cut - 1));
    // A result holding any of these characters is not a plain name, and "" is returned.
    for (QChar bad : {u'=', u',', u':', u'+', u'\\', u'/'})
        if (s.contains(bad))
            return QString();
    return s;
}

QStringList AnalyzerArguments(const QString &analyzerItem, const QString &inputFile, const QString &server,
                              const QString &database)
{
    // Substituting after the split keeps a value that contains blanks, such as the temporary path,
    // inside its own argument.
    QStringList args = sys::SplitCommandLine(analyzerItem);
    for (QString &a : args) {
        a.replace(QStringLiteral("@Input"), inputFile);
        a.replace(QStringLiteral("@Server"), server);
        a.replace(QStringLiteral("@Database"), database);
    }
    return args;
}

qint64 RunAnalyzer(const QString &sqlText, const QString &server, const QString &database, const QString &analyzerItem)
{
    // 0 is returned when the file cannot be written, when the command is empty, or when the
    // program does not start; otherwise the process id is returned.
    const QString path = sys::WritePrivateTempFile(TempDir, QStringLiteral("tmpXXXXXX.sql"), sqlText);
    if (path.isEmpty())
        return 0;
    QStringList args = AnalyzerArguments(analyzerItem.isEmpty() ? GetProfileItem(QStringLiteral("Analyzer")) : analyzerItem,
                                         path, server, database);
    if (args.isEmpty())
        return 0;
    // The first word of the command line is the program; the rest are its arguments.
    const QString program = args.takeFirst();
    QString error;
    const qint64 pid = sys::StartProgram(program, args, sys::vbMinimizedFocus, &error);
    if (pid == 0)
        qCWarning(lcShell) << "analyser did not start:" << error;
    return pid;
}

} // namespace RURereza
