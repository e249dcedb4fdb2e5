/*
 * Pure text work for saving an editor's text into a database. ChooseSaveRoute picks the file,
 * Oracle or SQL route. On the SQL route, RecogniseSqlObject finds the first CREATE or ALTER
 * through the tokenizer and reads the kind and name behind it. PrepareObjectSave then rewrites
 * that statement word for the server version and, under version 6 rules, adds drops and the grants
 * read through its callback. CheckScript, AnalyzerCommand and FindErrorMark serve the compile-only
 * check, and the Oracle functions build the log head, the source and the spooled script.
 */
#include "workbench/objedit/SaveScripts.h"

#include "platform/system/Process.h"
#include "platform/text/SqlWords.h"
#include "platform/text/TextHelpers.h"

namespace objedit {

using namespace vb;

namespace {
// Matched only as this exact sequence: WithoutGoLines leaves alone a GO with blanks around it or
// with bare LF line ends.
const QString kGoLine = QStringLiteral("\r\nGO\r\n");

// A number is compared by value, so " 7 " gives false and "6" gives true. Any other text is
// compared untrimmed with "6", so "" counts as 6 or less, and "ORACLE" counts as newer because a
// letter sorts after a digit.
bool isVersion6OrLess(const QString &v)
{
    bool ok = false;
    const double n = v.trimmed().toDouble(&ok);
    if (ok)
        return n <= 6;
    // Not a number: compared as a text, an empty one counting as less.
    return QString::compare(v, QStringLiteral("6")) <= 0;
}
// The statement word that makes an object: the first CREATE or ALTER outside comments and literals, and the
// token after it.
struct StatementWord {
    int start = -1;
    int length = 0;
    bool alter = false;
    sqlwords::Token next;
};

// Stops at the first token that is either word, so a later CREATE in the same text is never seen.
// Position and length are those of that token in text.
StatementWord statementWord(const QString &text)
{
    StatementWord w;
    const QList<sqlwords::Token> tokens = sqlwords::Tokenize(text);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const sqlwords::Token &t = tokens.at(k);
        const bool create = sqlwords::IsWord(text, t, QLatin1StringView("CREATE"));
        if (!create && !sqlwords::IsWord(text, t, QLatin1StringView("ALTER")))
            continue;
        w.start = int(t.start);
        w.length = int(t.length);
        w.alter = !create;
        // When the word is the last token, next is marked a Symbol, so RecogniseSqlObject finds no
        // kind word instead of reading a default token.
        if (k + 1 < tokens.size())
            w.next = tokens.at(k + 1);
        else
            w.next.kind = sqlwords::Token::Symbol;
        break;
    }
    return w;
}

// Where the text's first token begins: past leading blanks and comments (the text's length when it has none).
qsizetype leadingCommentsEnd(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (QStringView(text).mid(i, 2) == u"--") {
            while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (QStringView(text).mid(i, 2) == u"/*") {
            const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    return i;
}
} // namespace

// InStr is 1-based and returns 0 when nothing is found. CODE{ is looked for only when there is no
// FORM{, so a FORM{ at 500 hides a CODE{ at 10 and the text is not taken as a wizard script.
bool IsWizardScriptForSave(const QString &text)
{
    int p = InStr(text, QStringLiteral("FORM{"), vbTextCompare);
    if (p == 0)
        p = InStr(text, QStringLiteral("CODE{"), vbTextCompare);
    return p > 0 && p < 300;
}

SaveRoute ChooseSaveRoute(const QString &text, const QString &server, const QString &version)
{
    if (server.isEmpty() || IsWizardScriptForSave(text))
        return SaveRoute::File;
    // The Oracle tests are case-insensitive substring searches. A word that merely contains
    // "view", "package", "begin" or "end", such as "Append", counts too.
    if (version == QLatin1String("ORACLE")) {
        const bool compiled = InStr(text, QStringLiteral("View"), vbTextCompare) > 0
                              || InStr(text, QStringLiteral("Package"), vbTextCompare) > 0
                              || (InStr(text, QStringLiteral("Begin"), vbTextCompare) > 0
                                  && InStr(text, QStringLiteral("End"), vbTextCompare) > 0);
        return compiled ? SaveRoute::Oracle : SaveRoute::File;
    }
    return SaveRoute::SqlServer;
}

// A function-local static whose elements live for the whole run. SqlObject::kind keeps a pointer
// into this list and relies on that.
const QList<ObjectKind> &ObjectKinds()
{
    static const QList<ObjectKind> kinds = {
        {QStringLiteral("FUNCTION"), QStringLiteral("Function"), 1},
        {QStringLiteral("VIEW"), QStringLiteral("View"), 1},
        {QStringLiteral("TRIGGER"), QStringLiteral("Trigger"), 2},
        {QStringLiteral("PROC "), QStringLiteral("Procedure"), 0},
        {QStringLiteral("PROCEDURE"), QStringLiteral("Procedure"), 0},
    };
    return kinds;
}

int FindCreateWord(const QString &text)
{
    return statementWord(text).start;
}

QString ObjectNameAfterKind(const QString &text)
{
    QString s = text;
    // Carriage returns are blanked before the owner dot is looked for; line feeds are blanked only
    // after.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Example: " dbo.MyProc @a int" has its dot at 5, so the text becomes "MyProc @a int". Only a
    // dot at 4 to 9, leading blanks counted, is taken as an owner prefix.
    const int dot = InStr(s, QStringLiteral("."));
    if (dot >= 4 && dot <= 9)
        s = LTrim(Mid(s, dot + 1));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s = LTrim(s);

    QString mark = QStringLiteral(" ");
    if (s.startsWith(QLatin1Char('[')))
        mark = QStringLiteral("]");
    else if (s.startsWith(QLatin1Char('"')))
        mark = QStringLiteral("\"");
    // Both searches start at 2 so that an opening bracket or quote is not taken as the end. For
    // "[My Proc](@a)" the mark "]" is at 9 and the "(" at 10 comes later, so the name is "[My
    // Proc]".
    const int o = InStr(2, s, QStringLiteral("("));
    const int c = InStr(2, s, mark);
    int end = c;
    if (o > 0 && o < c)
        end = o;

    QString name;
    // The name stays empty whenever no end mark is found (c is 0). For "f(x) RETURNS", o is 2 and
    // c is 5, so Left keeps "f(" and the removal below leaves "f".
    if ((o == 0 || c > 0) && end > 0) {
        name = Trim(Left(s, end));
        // If the cut name still holds a dot, only what follows its first dot is kept.
        const int d = InStr(name, QStringLiteral("."));
        if (d > 0)
            name = Mid(name, d + 1);
    }
    name.remove(QLatin1Char('('));
    return name;
}

SqlObject RecogniseSqlObject(const QString &text)
{
    SqlObject o;
    const StatementWord w = statementWord(text);
    // With no statement word, createAt stays -1 and kind stays null, so found() is false and
    // WithStatementWord leaves the text alone.
    if (w.start < 0)
        return o;
    o.createAt = w.start;
    o.wordLength = w.length;
    o.alter = w.alter;
    // createAt is already set at this point, so the statement word can still be swapped even when
    // no kind is recognised.
    if (w.next.kind != sqlwords::Token::Word)
        return o;
    // Upper-cased to match the table: "proc" becomes "PROC", which equals the trimmed "PROC "
    // entry.
    const QString kindWord = text.mid(w.next.start, w.next.length).toUpper();
    for (const ObjectKind &k : ObjectKinds()) {
        if (k.word.trimmed() == kindWord) {
            o.kind = &k;
            // Tabs and line breaks around the name read as blanks.
            QString behind = text.mid(w.next.end(), 100);
            behind.replace(QLatin1Char('\t'), QLatin1Char(' '));
            o.name = ObjectNameAfterKind(behind);
            break;
        }
    }
    return o;
}

// Example: target "" with pane "7" gives true; target "6" with pane "7" gives false.
bool NewerThanVersion6(const QString &paneVersion, const QString &targetVersion)
{
    if (!targetVersion.isEmpty())
        return !isVersion6OrLess(targetVersion);
    return !isVersion6OrLess(paneVersion);
}

QString WithStatementWord(const QString &text, const SqlObject &object, const QString &word)
{
    if (object.createAt < 0)
        return text;
    // The new word may differ in length from the old one (ALTER has 5 letters, CREATE 6). The rest
    // of the text shifts accordingly, and createAt still marks the word's start.
    return text.left(object.createAt) + word + text.mid(object.createAt + object.wordLength);
}

QString AlterText(const QString &text, int createAt)
{
    SqlObject o;
    const StatementWord w = statementWord(text);
    // A createAt that is not the position of the first statement word leaves the text unchanged.
    if (w.start != createAt)
        return text;
    o.createAt = w.start;
    o.wordLength = w.length;
    return WithStatementWord(text, o, QStringLiteral("ALTER"));
}

bool PrepareObjectSave(QString &text, const SqlObject &obj, bool exists, bool newer, QString &drops, QString &grants,
                       const std::function<bool(QString &grants)> &collectGrants)
{
    // A missing object cannot be altered, so an ALTER text is turned into a CREATE. On this path
    // and the next, drops and grants are left untouched.
    if (!exists) {
        if (obj.alter)
            text = WithStatementWord(text, obj, QStringLiteral("CREATE"));
        return true;
    }
    if (newer) {
        text = WithStatementWord(text, obj, QStringLiteral("ALTER"));
        return true;
    }
    // Version 6 has no ALTER: the object is dropped and made anew.
    if (obj.alter)
        text = WithStatementWord(text, obj, QStringLiteral("CREATE"));
    // obj.kind must be set here. The drops use the kind's code, and the callback's result (whether
    // the grants could be read) becomes this function's result.
    drops = DropStatements(obj.kind->code, obj.name);
    return collectGrants(grants);
}

QString DropStatements(int kindCode, const QString &name)
{
    QString sysstat, what;
    // Code 1 maps to sysstat 2 and "view", code 2 to 8 and "trigger", and 0 or any other code to 4
    // and "procedure". Example for trigger x: "if exists (select * from sysobjects where id =
    // object_id('dbo.x') and sysstat & 0xf = 8)\r\n    drop trigger dbo.x\r\nGO\r\n".
    switch (kindCode) {
    case 1:
        sysstat = QStringLiteral("2");
        what = QStringLiteral("view");
        break;
    case 2:
        sysstat = QStringLiteral("8");
        what = QStringLiteral("trigger");
        break;
    default:
        sysstat = QStringLiteral("4");
        what = QStringLiteral("procedure");
        break;
    }
    // Inside the string literals a quote of the name is doubled; the drop names the object as the text wrote it.
    QString literal = name;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("if exists (select * from sysobjects where id = object_id('dbo.") + literal
           + QStringLiteral("') and sysstat & 0xf = ") + sysstat + QStringLiteral(")\r\n    drop ") + what
           + QStringLiteral(" dbo.") + name + QStringLiteral("\r\nGO\r\n");
}

QString GrantQuery(const QString &name)
{
    QString literal = name;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Example: the name O'Neil gives "Exec sp_MSobjectprivs 'dbo.O''Neil'".
    return QStringLiteral("Exec sp_MSobjectprivs 'dbo.") + literal + QStringLiteral("'");
}

QString GrantRight(int action)
{
    // Any action number other than the four listed reads as Execute.
    switch (action) {
    case 193:
        return QStringLiteral("Select");
    case 195:
        return QStringLiteral("Insert");
    case 196:
        return QStringLiteral("Delete");
    case 197:
        return QStringLiteral("Update");
    default:
        return QStringLiteral("Execute");
    }
}

QString GrantText(const QList<QPair<int, QString>> &rows, const QString &name)
{
    // Starts with CR LF so that the first GRANT begins its own line; with no rows only that CR LF
    // comes back. Each row adds one GRANT, a GO line and an empty line.
    QString t = vbCrLf;
    for (const auto &r : rows)
        t += QStringLiteral("GRANT  ") + GrantRight(r.first) + QStringLiteral("  ON dbo.") + name
             + QStringLiteral(" TO ") + r.second + QStringLiteral("\r\nGO\r\n\r\n");
    return t;
}

QString CheckScript(const QString &drops, const QString &text, const QString &grants)
{
    // SET NOEXEC ON makes the server compile without executing. It is set again after the text, so
    // the grants are also only compiled even if the text switched it off.
    return QStringLiteral("SET NOEXEC ON\r\nGO\r\n") + drops + text + QStringLiteral("\r\nSET NOEXEC ON\r\nGO\r\n")
           + grants;
}

QString WithoutGoLines(const QString &text)
{
    QString t = text;
    // Example: "a\r\nGO\r\nb" becomes "a\r\nb".
    return t.replace(kGoLine, vbCrLf);
}

int FindErrorMark(const QString &output)
{
    int p = output.indexOf(QStringLiteral(" Line "));
    if (p >= 0 && output.mid(p + 6, 3) == QLatin1String("0\r\n")
        && output.mid(p + 6).contains(QStringLiteral(" 2> ")))
        p = output.indexOf(QStringLiteral(" Line "), p + 1);
    if (p >= 0)
        return p;
    for (const QString &mark : {QStringLiteral("\r\nLine "), QStringLiteral("Invalid "), QStringLiteral(" exists "),
                                QStringLiteral(" Unable ")}) {
        p = output.indexOf(mark);
        if (p >= 0)
            return p;
    }
    return -1;
}

QStringList AnalyzerCommand(const QString &editorTemplate, const AnalyzerArgs &args, bool *passwordOnStdin)
{
    // Example: "isql -S @Server -P @Password -i @Input" gives isql, -S, the server, -i and the
    // input file, with *passwordOnStdin true. A single "-P@Password" argument is dropped whole.
    const QStringList parts = sys::SplitCommandLine(editorTemplate.trimmed());
    QStringList out;
    bool password = false;
    for (int i = 0; i < parts.size(); ++i) {
        QString a = parts.at(i);
        // The @Password test ignores case, while the replacements below match case exactly.
        if (a.contains(QStringLiteral("@Password"), Qt::CaseInsensitive)) {
            password = true;
            // Only a "-P" that is already the last kept argument, that is the one directly before,
            // is removed.
            if (!out.isEmpty() && out.last().compare(QStringLiteral("-P"), Qt::CaseInsensitive) == 0)
                out.removeLast();
            continue;
        }
        a.replace(QStringLiteral("@Input"), args.input);
        a.replace(QStringLiteral("@Server"), args.server);
        a.replace(QStringLiteral("@Database"), args.database);
        a.replace(QStringLiteral("@Output"), args.output);
        // Brackets are removed after the replacement, so they also disappear from substituted
        // server or database names.
        if (!args.newerThan6) {
            a.remove(QLatin1Char('['));
            a.remove(QLatin1Char(']'));
        }
        out << a;
    }
    if (passwordOnStdin)
        *passwordOnStdin = password;
    return out;
}

void OracleDeclaration(const QString &text, QString &kind, QString &name)
{
    kind.clear();
    name.clear();
    // The head is up to 150 characters after the leading comments, with CR LF pairs made blanks.
    // "(" and tabs also become blanks below so that they end words.
    QString s = Trim(Left(text.mid(leadingCommentsEnd(text)), 150).replace(vbCrLf, QStringLiteral(" ")));
    s.replace(QLatin1Char('('), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    int end = 0;
    // "PACKAGE BODY" anywhere in the head ends the kind at its last letter (body + 11, 1-based).
    // "PACKAGE BODY pk IS" gives end 12, kind "PACKAGE BODY:   " and name "pk". Otherwise the kind
    // is the first word, so "FUNCTION f RETURN" gives "FUNCTION:   " and "f".
    const int body = InStr(UCase(s), QStringLiteral("PACKAGE BODY"));
    if (body > 0)
        end = body + 11;
    else
        end = InStr(s, QStringLiteral(" "));
    if (end <= 0)
        return;
    const QString rest = Trim(Mid(s, end + 1));
    const int blank = InStr(rest, QStringLiteral(" "));
    // The name needs a blank after it: "FUNCTION f" alone gives blank 0 and leaves both outputs
    // empty.
    if (blank <= 1)
        return;
    kind = Trim(Left(s, end)) + QStringLiteral(":   ");
    name = Left(rest, blank - 1);
}

QString OracleSourceText(const QString &text)
{
    // The first word after the leading comments decides, whatever blanks, tabs or line breaks follow it.
    const qsizetype at = leadingCommentsEnd(text);
    // Token positions are relative to the 200-character view, so the first word is read at "at"
    // plus the token's start.
    const QList<sqlwords::Token> head = sqlwords::Tokenize(QStringView(text).mid(at, 200));
    if (!head.isEmpty()) {
        const QStringView first = QStringView(text).mid(at + head.first().start, head.first().length);
        if (head.first().kind == sqlwords::Token::Word
            && (first.compare(QLatin1StringView("CREATE"), Qt::CaseInsensitive) == 0
                || first.compare(QLatin1StringView("REPLACE"), Qt::CaseInsensitive) == 0))
            return text;
    }
    // The prefix goes after the leading comments: "-- c\nPROCEDURE p" becomes "-- c\nCreate or
    // Replace PROCEDURE p". An empty text becomes "Create or Replace ".
    return text.left(at) + QStringLiteral("Create or Replace ") + text.mid(at);
}

QString OracleScript(const QString &errorFile, const QString &text)
{
    // Spool sends the session's output to errorFile, the "/" line runs the text, and Show Errors
    // writes compile errors into the spool. The final exit ends the command line so that the
    // caller's wait returns.
    return QStringLiteral("Spool ") + errorFile + vbCrLf + text
           + QStringLiteral("\r\n/\r\nShow Errors\r\nSpool off\r\nexit\r\n");
}

} // namespace objedit
