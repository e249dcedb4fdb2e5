// Operands of an expression: literals, numbers, predefined names, variables, page values, members, array
// elements, built-in functions and calls of script FUNCTIONs. Every value is text; a built-in that fails
// (a text where a number is needed, a bad date, a missing file) gives the empty text and reports nothing.
#include "wizard/core/ScriptCore.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"
#include "platform/text/VbFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace orvane {

using namespace vb;
using namespace script;

namespace {

const QChar kQ(QLatin1Char('"'));
const QChar k4(kChr4);

// Ids below fMid take one argument and go to builtInOne. From fMid on they take a list of values
// and go to builtInList; callFunction dispatches on exactly this split.
enum Fn {
    // one argument
    fLen = 1, fTrim, fLTrim, fRTrim, fUCase, fSpace, fIsNumeric, fIsDate, fYear, fMonth, fDay, fAsc, fChr, fStep,
    fCStr, fVar, fFix, fInt, fAbs, fSqr, fNow, fGetClipboard, fGetParams, fGetCode, fGetSelStart, fFindLine,
    fDeclaration, fProcLines, fCodeLines, fReadCode, fComponents, fAdd, fComment, fVbStr, fVbSql, fUnVbStr,
    fGetProp, fGetSelection, fClst, fSetPicture, fDir, fWriteFile, fReadFile, fOemToChar, fSort, fShow, fMsgBox,
    fNot, fCreateObject, fDBTask, fErase, fUBound,
    // argument lists
    fMid = 100, fInStr, fInStrRev, fLeft, fRight, fStrComp, fReplace, fFormat, fInputBox,
};

// The keys carry the opening parenthesis because callFunction looks names up as the upper-cased
// text up to and including "(".
const QHash<QString, int> &functionTable()
{
    static const QHash<QString, int> t = {
        {"LEN(", fLen}, {"TRIM(", fTrim}, {"LTRIM(", fLTrim}, {"RTRIM(", fRTrim}, {"UCASE(", fUCase},
        {"SPACE(", fSpace}, {"ISNUMERIC(", fIsNumeric}, {"ISDATE(", fIsDate}, {"YEAR(", fYear},
        {"MONTH(", fMonth}, {"DAY(", fDay}, {"ASC(", fAsc}, {"CHR(", fChr}, {"STEP(", fStep}, {"CSTR(", fCStr},
        {"VAR(", fVar}, {"FIX(", fFix}, {"INT(", fInt}, {"ABS(", fAbs}, {"SQR(", fSqr}, {"NOW(", fNow},
        {"GETCLIPBOARD(", fGetClipboard}, {"GETPARAMS(", fGetParams}, {"GETCODE(", fGetCode},
        {"GETSELSTART(", fGetSelStart}, {"FINDLINE(", fFindLine}, {"DECLARATION(", fDeclaration},
        {"PROCLINES(", fProcLines}, {"CODELINES(", fCodeLines}, {"READCODE(", fReadCode},
        {"COMPONENTS(", fComponents}, {"ADD(", fAdd}, {"COMMENT(", fComment}, {"VBSTR(", fVbStr},
        {"VBSQL(", fVbSql}, {"UNVBSTR(", fUnVbStr}, {"GETPROP(", fGetProp}, {"GETSELECTION(", fGetSelection},
        {"CLST(", fClst}, {"SETPICTURE(", fSetPicture}, {"DIR(", fDir}, {"WRITEFILE(", fWriteFile},
        {"READFILE(", fReadFile}, {"OEMTOCHAR(", fOemToChar}, {"SORT(", fSort}, {"SHOW(", fShow},
        {"MSGBOX(", fMsgBox}, {"NOT(", fNot}, {"CREATEOBJECT(", fCreateObject}, {"DBTASK(", fDBTask},
        {"ERASE(", fErase}, {"UBOUND(", fUBound},
        {"MID(", fMid}, {"INSTR(", fInStr}, {"INSTRREV(", fInStrRev}, {"LEFT(", fLeft}, {"RIGHT(", fRight},
        {"STRCOMP(", fStrComp}, {"REPLACE(", fReplace}, {"FORMAT(", fFormat}, {"INPUTBOX(", fInputBox},
    };
    return t;
}

// Drops the first and last character, which are the quotes or character 4s around a literal.
// Anything shorter than two characters gives the empty text.
QString literal(const QString &operand)
{
    return operand.size() >= 2 ? operand.mid(1, operand.size() - 2) : QString();
}

// Removes at most one trailing parenthesis, the one left over from the call.
QString withoutCloser(const QString &argument)
{
    return argument.endsWith(QLatin1Char(')')) ? argument.left(argument.size() - 1) : argument;
}

// An argument text as script source again: every value the evaluator put in (between character 4s) becomes a
// literal with its quotes doubled, so a value holding a quote or a colon cannot break the statement it goes into.
QString asSource(const QString &argument)
{
    QString out;
    out.reserve(argument.size() + 8);
    // Example: for the argument made of character 4, a"b, character 4 and ")", the output is
    // "a""b" followed by ")". A character 4 without a partner is turned into a plain quote.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = argument.indexOf(k4, from);
        const qsizetype close = open < 0 ? -1 : argument.indexOf(k4, open + 1);
        if (close < 0) {
            out += QStringView(argument).mid(from);
            out.replace(k4, kQ);
            return out;
        }
        out += QStringView(argument).mid(from, open - from);
        out += kQ;
        out += argument.mid(open + 1, close - open - 1).replace(kQ, QStringLiteral("\"\""));
        out += kQ;
        from = close + 1;
    }
}

QString wholeText(qint64 n)
{
    return QString::number(n);
}

// A date from a date text, or from a day number.
bool dateOf(const QString &v, QDateTime &dt)
{
    // A date text is tried first; only when that fails is the value read as a serial day number.
    if (ParseDate(v, dt))
        return true;
    bool ok = false;
    const double serial = ToDouble(v, &ok);
    return ok && FromSerial(serial, dt);
}

QString ansiChar(qint64 code)
{
    // Codes outside 0 to 255 give the empty text. Below 128 the code is the character itself;
    // codes 128 to 255 are read as one byte of the windows-1251 code page.
    if (code < 0 || code > 255)
        return QString();
    if (code < 128)
        return QString(QChar(char16_t(code)));
    QStringDecoder dec("windows-1251");
    const char byte = char(code);
    return dec.decode(QByteArrayView(&byte, 1));
}

QString oemToChar(const QString &v)
{
    // The text is turned into windows-1251 bytes, and those bytes are read again as IBM866. If
    // either codec is unavailable, the result is empty.
    QStringEncoder enc("windows-1251");
    QStringDecoder dec("IBM866");
    if (!enc.isValid() || !dec.isValid())
        return QString();
    const QByteArray bytes = enc.encode(v);
    return dec.decode(bytes);
}

} // namespace

QString ScriptCore::EvalOperand(QString &operand)
{
    // The operand is taken by reference and rewritten in place (sign removed, quotes restored), so
    // callers that need the original must pass a copy.
    if (StopRun || operand.isEmpty())
        return QString();
    bool negate = false;
    // A leading minus is removed here and applied to the value at the end. "-5" evaluates "5" and
    // then gives NumberText(-5); a value that is not a number gives the empty text.
    if (operand.size() > 1 && operand.at(0) == QLatin1Char('-')) {
        negate = true;
        operand.remove(0, 1);
    }
    QString value;
    bool called = false;
    if (operand.at(0) == k4 || operand.at(0) == kQ)
        value = literal(operand);
    else {
        const QString written = operand; // shared, for a generated CALL of a script FUNCTION
        // open is one past the parenthesis, so requiring at least 3 means a name of two or more
        // characters stands before it. For FN("a""b"), open is 3, the inner text is a""b, and the
        // operand becomes FN("a"b").
        const int open = int(operand.indexOf(QLatin1Char('('))) + 1;
        if (open >= 3 && operand.size() >= open + 5 && operand.at(open) == kQ && operand.endsWith(QLatin1String("\")")) &&
            !operand.contains(k4)) {
            // A literal written as the only argument: its doubled quotes stand for one, as in any literal.
            const QString inner = operand.mid(open + 1, operand.size() - open - 3);
            operand = operand.left(open) + kQ + QString(inner).replace(QLatin1String("\"\""), QLatin1String("\"")) +
                      QStringLiteral("\")");
        }
        // From here on, values the evaluator marked with character 4 are read as quoted.
        operand.replace(k4, kQ);
        const int p = int(operand.indexOf(QLatin1Char('('))) + 1;
        // With no parenthesis, or one right after a single character, the operand is treated as a
        // plain name, number or literal.
        if (p >= 3) {
            const QString name = operand.left(p).toUpper();
            QString argument = operand.mid(p);
            value = callFunction(name, argument, written);
            called = true;
        } else
            value = plainOperand(operand);
    }
    // A function result is returned as it is; the minus applies only to other operands.
    if (negate && !called) {
        bool ok = false;
        const double d = ToDouble(value, &ok);
        value = ok ? NumberText(-d) : QString();
    }
    return value;
}

QString ScriptCore::plainOperand(QString &operand)
{
    // A trailing parenthesis left by the expression splitter is dropped, unless the operand is
    // that parenthesis alone.
    if (operand.size() > 1 && operand.endsWith(QLatin1Char(')')))
        operand.chop(1);
    if (operand.startsWith(k4) || operand.startsWith(kQ))
        return literal(operand);
    if (IsNumeric(operand)) {
        if (operand.startsWith(QLatin1Char('&'))) {
            // Sixteen hex digits can exceed a 64-bit whole number: no value then.
            qint64 whole = 0;
            return ToWhole(operand, whole) ? wholeText(whole) : QString();
        }
        return operand;
    }
    const QString up = operand.toUpper();
    if (up == QLatin1String("TRUE"))
        return QStringLiteral("True");
    if (up == QLatin1String("FALSE"))
        return QStringLiteral("False");
    if (up == QLatin1String("ME"))
        return QStringLiteral("Me");
    // NOT written as an operand of its own toggles NotPending, so a second NOT cancels the first.
    // It contributes no value.
    if (up == QLatin1String("NOT")) {
        NotPending = !NotPending;
        return QString();
    }
    if (up == QLatin1String("(") || up == QLatin1String(")"))
        return QString();
    if (up == QLatin1String("VBCRLF"))
        return vbCrLf;
    if (up == QLatin1String("KVCANCEL"))
        return QStringLiteral("0");
    if (up == QLatin1String("KVPREV"))
        return QStringLiteral("1");
    if (up == QLatin1String("KVNEXT") || up == QLatin1String("KVFIN"))
        return QStringLiteral("2");
    if (up == QLatin1String("$APPNAME"))
        return ActiveProjectName();
    // Gives the project file's folder with a trailing slash: "C:\p\a.vbp" gives "C:/p/". A project
    // path without any slash gives the empty text. Without a project, a HostAppFolder longer than
    // one character is used before the program's App folder.
    if (up == QLatin1String("$APPPATH")) {
        const QString project = ActiveProjectFile();
        if (!project.isEmpty()) {
            const QString p = QString(project).replace(QLatin1Char('\\'), QLatin1Char('/'));
            const int slash = InStrRev(p, QStringLiteral("/"));
            return slash < 1 ? QString() : Left(p, slash);
        }
        if (HostAppFolder.size() > 1)
            return HostAppFolder;
        return ProgramFolder::file(QStringLiteral("\\App\\"));
    }
    if (up == QLatin1String("RESULT"))
        return ResultVar;
    const qsizetype dot = operand.indexOf(QLatin1Char('.'));
    // For name.member, the part before the dot is evaluated without error reports, and its own
    // text is used when it has no value. INDEX and ITEM give the host's list values; any other
    // member is asked of the IDE as a control property.
    if (dot >= 0) {
        QString object = operand.left(dot);
        const QString member = operand.mid(dot + 1);
        const bool quiet = QuietLookup;
        QuietLookup = true;
        QString objectValue = EvalOperand(object);
        QuietLookup = quiet;
        if (objectValue.isEmpty())
            objectValue = operand.left(dot);
        const QString upMember = member.toUpper();
        if (upMember == QLatin1String("INDEX"))
            return QString::number(ListIndexValue);
        if (upMember == QLatin1String("ITEM"))
            return ListItemValue;
        return IdeCall(IdeFunction::ControlProperty, objectValue + QLatin1Char('.') + member);
    }
    // Variables come before page values, and both come before $LVPATH, $SCRIPTNAME and $PATH, so a
    // variable or page field with one of those names hides them.
    QString value;
    if (LookupVariable(operand, value))
        return value;
    if (PageValue(operand, value))
        return value;
    if (up == QLatin1String("$LVPATH"))
        return LibraryFolder();
    if (up == QLatin1String("$SCRIPTNAME"))
        return CurrentScriptFile;
    if (up == QLatin1String("$PATH"))
        return ProgramFolder::file(QStringLiteral("\\Workshop"));
    // An unknown name is reported unless the lookup is quiet; either way it evaluates to the empty
    // text.
    if (!QuietLookup)
        ShowScriptError(QStringLiteral("Variable ") + operand + QStringLiteral(" is not found"));
    return QString();
}

QString ScriptCore::callFunction(const QString &name, QString &argument, const QString &written)
{
    // Built-ins take priority over arrays, objects and script FUNCTIONs of the same name.
    const auto it = functionTable().constFind(name);
    if (it != functionTable().cend()) {
        if (*it >= fMid)
            return builtInList(*it, argument);
        return builtInOne(*it, argument);
    }
    // Not a built-in: an array element, an object function or a script FUNCTION.
    const QString bare = name.left(name.size() - 1);
    // An array is known among the variables by its name followed by "(". Its value in ValueTable
    // is the array number, and the evaluated index selects the element through ArrayOp.
    const int index = VariableIndex(bare + QLatin1Char('('));
    if (index >= 1) {
        QString indexOperand = withoutCloser(argument);
        const QString at = EvalOperand(indexOperand);
        return ArrayOp(ValueTable.at(index).toInt(), at);
    }
    QString value;
    // A copy is passed because CallObjectFunction cuts the closing parenthesis from what it is
    // given.
    QString objectArgument = argument;
    if (CallObjectFunction(bare, objectArgument, value))
        return value;
    // Otherwise a CALL statement is built from the written text and run, and its result is read
    // back. Written as f2(, character 4, x, character 4, ), it becomes Call F2("x"):.
    QString call = QStringLiteral("Call ") + name + asSource(written.mid(written.indexOf(QLatin1Char('(')) + 1)) +
                   QLatin1Char(':');
    RunStatements(call);
    return ResultText();
}

QString ScriptCore::builtInOne(int id, const QString &argument)
{
    // The first switch handles the functions that need no value, and ERASE and UBOUND, which take
    // the array name as written rather than evaluated.
    QString operand = withoutCloser(argument);
    switch (id) {
    case fNow: return DateText(QDateTime::currentDateTime());
    case fGetClipboard:
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::clipboard())
            return QGuiApplication::clipboard()->text();
        return QString();
    case fGetParams: return QString(HostParams).replace(QChar(kChr2), QChar(kChr1));
    case fGetCode: return WorkshopCode();
    case fGetSelStart: return QString::number(WorkshopSelStart());
    case fErase:
    case fUBound: {
        const QString arrayName = Trim(operand).toUpper();
        const int index = arrayName.isEmpty() ? 0 : VariableIndex(arrayName + QLatin1Char('('));
        // An empty name, or one not declared as an array, is reported and gives the empty text.
        if (index < 1) {
            ShowScriptError(QStringLiteral("Undeclared array."));
            return QString();
        }
        return ArrayOp(ValueTable.at(index).toInt(), id == fErase ? QStringLiteral("ERASE") : QStringLiteral("UBOUND"));
    }
    default: break;
    }

    // Every other function works on the evaluated argument.
    const QString v = EvalOperand(operand);
    qint64 whole = 0;
    bool ok = false;
    QDateTime dt;
    switch (id) {
    case fLen: return QString::number(v.size());
    case fTrim: return Trim(v);
    case fLTrim: return LTrim(v);
    case fRTrim: return RTrim(v);
    case fUCase: return v.toUpper();
    // The count must be a whole number from 0 to 2^24 (16,777,216); anything else gives the empty
    // text.
    case fSpace: return ToWhole(v, whole) && whole >= 0 && whole <= (1 << 24) ? Space(int(whole)) : QString();
    case fIsNumeric: return BoolText(IsNumeric(v));
    case fIsDate: return BoolText(ParseDate(v, dt));
    case fYear: return dateOf(v, dt) ? QString::number(dt.date().year()) : QString();
    case fMonth: return dateOf(v, dt) ? QString::number(dt.date().month()) : QString();
    case fDay: return dateOf(v, dt) ? QString::number(dt.date().day()) : QString();
    case fAsc: return v.isEmpty() ? QString() : QString::number(Asc(v));
    case fChr: return ToWhole(v, whole) ? ansiChar(whole) : QString();
    case fStep:
    case fCStr: return v;
    // VAR( evaluates its value once more as an operand: if x holds "y", VAR(x) gives the value of
    // y.
    case fVar: {
        QString named = v;
        return EvalOperand(named);
    }
    case fFix: {
        const double d = ToDouble(v, &ok);
        // FIX truncates toward zero while INT rounds down: for -2.5, FIX gives -2 and INT gives
        // -3.
        return ok ? NumberText(std::trunc(d)) : QString();
    }
    case fInt: {
        const double d = ToDouble(v, &ok);
        return ok ? NumberText(std::floor(d)) : QString();
    }
    case fAbs: {
        const double d = ToDouble(v, &ok);
        return ok ? NumberText(std::fabs(d)) : QString();
    }
    case fSqr: {
        const double d = ToDouble(v, &ok);
        // A negative number, like a non-number, gives the empty text.
        return ok && d >= 0 ? NumberText(std::sqrt(d)) : QString();
    }
    case fFindLine: return IdeCall(IdeFunction::FindLine, v);
    case fDeclaration: return IdeCall(IdeFunction::Declaration, v);
    case fProcLines: return IdeCall(IdeFunction::ProcLines, v);
    case fCodeLines: return IdeCall(IdeFunction::CodeLines, v);
    case fReadCode: return IdeCall(IdeFunction::ReadCode, v);
    case fComponents: return IdeCall(IdeFunction::Components, v);
    case fAdd: return IdeCall(IdeFunction::Add, v);
    case fGetProp: return IdeCall(IdeFunction::GetProp, v);
    case fGetSelection: return IdeCall(IdeFunction::GetSelection, v);
    case fComment: return CommentLines(v);
    case fVbStr: {
        QString t = v;
        return VbString(t, false);
    }
    case fVbSql: {
        QString t = v;
        return VbString(t, true);
    }
    case fUnVbStr: return UnVbString(v);
    case fClst: return LinesToList(v);
    case fSetPicture: return QStringLiteral("False");
    case fDir: return DirList(v);
    case fWriteFile: return QString::number(WriteFileText(v));
    case fReadFile: return ReadFileText(v);
    case fOemToChar: return oemToChar(v);
    case fSort: return SortLines(v);
    // SHOW displays the value with a line end appended. ShowPage leaves the host's answer in
    // EvalResult, which ResultText then returns.
    case fShow:
        ShowPage(v + vbCrLf);
        return ResultText();
    // True only when the box closes with OK.
    case fMsgBox: return BoolText(modal::MsgBox(v, modal::vbOKCancel) == modal::vbOK);
    // NOT( both flips NotPending and passes its value through unchanged.
    case fNot:
        NotPending = !NotPending;
        return v;
    case fCreateObject: return CreateScriptObject(v);
    case fDBTask: {
        QString command = v;
        return RunDBTask(command);
    }
    default: return v;
    }
}

QString ScriptCore::builtInList(int id, const QString &argument)
{
    QString inner;
    QStringList values;
    // A list arrives as a quote, the values separated by character 2, then a closing quote and
    // parenthesis. For MID, the argument quote, abc, character 2, 2, character 2, 1, quote, ")"
    // gives the values abc, 2 and 1, and the result "b".
    if (argument.size() >= 3 && argument.startsWith(kQ)) {
        inner = argument.mid(1, argument.size() - 3);
        values = inner.split(QChar(kChr2));
    } else {
        // One plain operand instead of a list: its value, with nothing applied.
        QString operand = withoutCloser(argument);
        const bool given = !operand.isEmpty();
        inner = EvalOperand(operand);
        // INPUTBOX still asks, with the value as prompt, unless the argument was empty or the run
        // has stopped.
        if (id == fInputBox && given && !StopRun)
            return modal::InputBox(inner);
        return inner;
    }
    // INPUTBOX with its prompt alone asks all the same, under the default title.
    if (values.size() < 2)
        return id == fInputBox ? modal::InputBox(inner) : inner;
    const bool three = values.size() >= 3;
    const QString &a = values.at(0);
    const QString &b = values.at(1);
    const QString c = three ? values.at(2) : QString();
    // Reports the misuse and gives the inner text back unchanged.
    auto bad = [&]() {
        ShowScriptError(QStringLiteral("Bad parameters"));
        return inner;
    };
    qint64 n = 0, m = 0;
    switch (id) {
    case fMid:
        // A start below 1, or one that is not a whole number, gives the empty text. Positions and
        // counts are capped at INT_MAX before they reach Mid.
        if (!ToWhole(b, n) || n < 1)
            return QString();
        if (!three)
            return Mid(a, int(std::min<qint64>(n, INT_MAX)));
        if (!ToWhole(c, m) || m < 0)
            return QString();
        return Mid(a, int(std::min<qint64>(n, INT_MAX)), int(std::min<qint64>(m, INT_MAX)));
    case fInStr:
        if (!three)
            return QString::number(InStr(a, b));
        // With three values the first is the start position. A start past the end of the searched
        // text gives 0 without searching.
        if (!ToWhole(a, n) || n < 1)
            return QString();
        return QString::number(n > b.size() ? 0 : InStr(int(n), b, c));
    case fInStrRev:
        if (!three)
            return QString::number(InStrRev(a, b));
        // The start may be -1 as well as 1 or more; anything else gives the empty text.
        if (!ToWhole(c, n) || (n < 1 && n != -1))
            return QString();
        return QString::number(InStrRev(a, b, int(std::min<qint64>(n, INT_MAX))));
    case fLeft:
    case fRight:
        // LEFT and RIGHT take exactly two values; a third is reported.
        if (three)
            return bad();
        if (!ToWhole(b, n) || n < 0)
            return QString();
        return id == fLeft ? Left(a, int(std::min<qint64>(n, INT_MAX))) : Right(a, int(std::min<qint64>(n, INT_MAX)));
    case fStrComp: {
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        if (three) {
            // The compare mode must be 0 (case-sensitive) or 1 (ignoring case). The result is
            // brought to -1, 0 or 1 whatever magnitude compare returns.
            if (!ToWhole(c, m) || (m != 0 && m != 1))
                return QString();
            cs = m == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
        }
        const int r = a.compare(b, cs);
        return QString::number(r < 0 ? -1 : (r > 0 ? 1 : 0));
    }
    case fReplace:
        // REPLACE needs three values and FORMAT needs two; any other count is reported through
        // bad().
        if (!three)
            return bad();
        return Replace(a, b, c);
    case fFormat:
        if (three)
            return bad();
        return FormatValue(a, b);
    case fInputBox: return modal::InputBox(a, b, c);
    default: return inner;
    }
}

} // namespace orvane
