/*
 * Holds one run's variable store and the services that the statements share. Variables live in one
 * directory string of entries made of "<(_", NAME, "=", value. A value starting with character 2
 * is an index into ValueTable, and an array's table entry holds its slot in ArraySlots. A name
 * declared inside a sub at CallDepth n is stored as NAME__n, and lookups try that before the outer
 * name. The same class shows the error box, lists translated records, expands path macros from the
 * {COMMON} section of LibraryText, reads KEY=value text and fills GETPARAMS names. The service
 * methods at the end give fixed answers: empty, false, "0", or an Unknown Sub error.
 */
#include "wizard/core/ScriptCore.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcScript, "orvane.script")

namespace orvane {

using namespace vb;
using namespace script;

namespace {
const QString kMarker = QStringLiteral("<(_");
}

ScriptCore::ScriptCore()
{
    // Starts the table with the unused element 0, so index 0 can mean "no variable".
    ClearStore();
}

ScriptCore::~ScriptCore() = default;

// Resets the store and run flags only; the translator's counters are reset separately by
// ResetTranslator.
void ScriptCore::ClearStore()
{
    VariableDirectory.clear();
    ValueTable.clear();
    ValueTable.append(QVariant()); // element 0 unused
    ValueCount = 0;
    ArrayCount = 0;
    CallDepth = 0;
    ResultVar.clear();
    for (auto &slot : ArraySlots)
        slot.clear();
    EvalResult = QVariant();
    NotPending = false;
    StopRun = false;
    StepTrace = false;
    QuietLookup = false;
    CurrentStatement.clear();
    ListIndexValue = 0;
    ListItemValue.clear();
}

void ScriptCore::ResetTranslator()
{
    IfLevel = 0;
    SelectSerial = 0;
    LoopLevel = 0;
    LoopSerial = 0;
}

// ---- store

int ScriptCore::findEntry(const QString &key) const
{
    // Returns the position just after the key, where the value starts. The first entry in the
    // string wins, so a duplicate added later is never found.
    const qsizetype p = VariableDirectory.indexOf(key);
    return p < 0 ? -1 : int(p + key.size());
}

QString ScriptCore::entryValueText(int pos) const
{
    // A value runs to the next "<(_" or to the end of the directory.
    const qsizetype end = VariableDirectory.indexOf(kMarker, pos);
    return end < 0 ? VariableDirectory.mid(pos) : VariableDirectory.mid(pos, end - pos);
}

namespace {
// Index after character 2 of a value text, or 0 when the text is no table reference.
int tableIndex(const QString &valueText)
{
    // Example: character 2 followed by "007" gives 7. Text that does not parse gives 0.
    if (valueText.isEmpty() || valueText.at(0) != QChar(kChr2))
        return 0;
    bool ok = false;
    const int n = valueText.mid(1).toInt(&ok);
    return ok ? n : 0;
}
} // namespace

bool ScriptCore::LookupVariable(const QString &name, QString &value) const
{
    const QString up = name.toUpper();
    int pos = -1;
    // At depth 2, name X is tried as "X__2" and then as "X"; names of depths in between are not
    // seen.
    if (CallDepth > 0)
        pos = findEntry(kMarker + up + QStringLiteral("__") + QString::number(CallDepth) + QLatin1Char('='));
    if (pos < 0)
        pos = findEntry(kMarker + up + QLatin1Char('='));
    if (pos < 0)
        return false;
    const QString text = entryValueText(pos);
    if (!text.isEmpty() && text.at(0) == QChar(kChr2)) {
        value = VariableText(tableIndex(text));
        return true;
    }
    value = text;
    return true;
}

int ScriptCore::VariableIndex(const QString &name) const
{
    const QString up = name.toUpper();
    int pos = -1;
    if (CallDepth > 0)
        pos = findEntry(kMarker + up + QStringLiteral("__") + QString::number(CallDepth) + QLatin1Char('=') + QChar(kChr2));
    if (pos < 0)
        pos = findEntry(kMarker + up + QLatin1Char('=') + QChar(kChr2));
    if (pos < 0)
        return 0;
    return tableIndex(QChar(kChr2) + entryValueText(pos));
}

int ScriptCore::ArraySlot(const QString &name) const
{
    // Arrays declared as "A()" are stored under "A(" because DeclareVariables removes the ")".
    // Their table value is the array slot.
    const int index = VariableIndex(name.toUpper() + QLatin1Char('('));
    if (index < 1 || index >= ValueTable.size())
        return 0;
    return ValueTable.at(index).toInt();
}

QString ScriptCore::VariableText(int index) const
{
    if (index < 1 || index >= ValueTable.size())
        return QString();
    return ValueText(ValueTable.at(index));
}

// An index out of range is ignored without an error.
void ScriptCore::SetVariable(int index, const QVariant &value)
{
    if (index >= 1 && index < ValueTable.size())
        ValueTable[index] = value;
}

void ScriptCore::AddConstant(const QString &name, const QString &value)
{
    // No check for duplicates; an earlier entry of the same name hides this one.
    VariableDirectory += kMarker + name.toUpper() + QLatin1Char('=') + value;
}

void ScriptCore::LoadCommonConstants(const QString &libraryText)
{
    // Reads the lines after "{COMMON}" up to one starting with "}". Only lines starting with "$"
    // and with "=" at 1-based position 3 or later count. Example: "$PATH=C:\x" gives eq 6, name
    // "$PATH" and value "C:\x".
    const QStringList lines = Split(libraryText, vbCrLf);
    int i = 0;
    while (i < lines.size() && !Trim(lines.at(i)).toUpper().startsWith(QLatin1String("{COMMON}")))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const QString line = LTrim(lines.at(i));
        if (line.startsWith(QLatin1Char('}')))
            break;
        const int eq = InStr(line, QStringLiteral("="));
        if (line.startsWith(QLatin1Char('$')) && eq >= 3)
            AddConstant(Trim(Left(line, eq - 1)), Mid(line, eq + 1));
    }
}

void ScriptCore::DeclareVariables(QString &text)
{
    if (text.size() < 5) {
        ShowScriptError(text + QStringLiteral(" Operator DIM Error"));
        return;
    }
    QString t = text;
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    // text starts with "DIM ", which Mid from 5 skips. The added comma ends the last name, and the
    // loop stops at the first empty name.
    const QString list = Trim(Mid(t, 5)).toUpper() + QLatin1Char(',');
    int start = 1;
    for (;;) {
        const int comma = InStr(start, list, QStringLiteral(","));
        if (comma < 1)
            break;
        QString name = Trim(Mid(list, start, comma - start));
        start = comma + 1;
        if (name.isEmpty())
            break;
        if (CallDepth > 0)
            name += QStringLiteral("__") + QString::number(CallDepth);
        QString key = kMarker + name + QLatin1Char('=');
        const int pos = findEntry(key);
        // A name already declared at this level is reset to 0 in place instead of getting a second
        // entry.
        if (pos >= 0) {
            const QString valueText = entryValueText(pos);
            if (!valueText.isEmpty() && valueText.at(0) == QChar(kChr2)) {
                SetVariable(tableIndex(valueText), QVariant::fromValue<short>(0));
                continue;
            }
        }
        if (ValueCount >= MaxVariables) {
            ShowScriptError(QStringLiteral("Too many variables: a script run can declare %1 at most.").arg(MaxVariables));
            return;
        }
        ++ValueCount;
        ValueTable.resize(ValueCount + 1);
        ValueTable[ValueCount] = QVariant::fromValue<short>(0);
        // "A()" takes the next array number as its table value, and its key loses ")" to become
        // "<(_A(=".
        if (name.contains(QLatin1String("()"))) {
            ++ArrayCount;
            ValueTable[ValueCount] = ArrayCount;
            key.remove(key.indexOf(QLatin1Char(')')), 1);
        }
        VariableDirectory += key + QChar(kChr2) + ThreeDigits(ValueCount);
    }
}

QString ScriptCore::ArrayOp(int slot, const QString &argument)
{
    if (slot < 1 || slot > MaxArrays) {
        ShowScriptError(QStringLiteral("Index is out of bounds."));
        return QString();
    }
    QVector<QVariant> &a = ArraySlots[slot];
    const QString word = argument.toUpper();
    if (word == QLatin1String("UBOUND"))
        return a.isEmpty() ? QStringLiteral("-1") : QString::number(a.size() - 1);
    if (word == QLatin1String("ERASE")) {
        a.clear();
        return QString();
    }
    qint64 index = 0;
    // A non-numeric index becomes 0 and shows the index error. An index past the end gives empty
    // text without an error.
    if (!ToWhole(argument, index))
        index = 0;
    if (index < 1) {
        ShowScriptError(QStringLiteral("Array's Index Error."));
        return QString();
    }
    if (index >= a.size())
        return QString();
    return ValueText(a.at(index));
}

void ScriptCore::StoreArrayElement(int slot, qint64 index, const QVariant &value)
{
    if (slot < 1 || slot > MaxArrays) {
        ShowScriptError(QStringLiteral("You can use only 20 arrays."));
        return;
    }
    if (index < 1) {
        ShowScriptError(QStringLiteral("Array's Index Error."));
        return;
    }
    QVector<QVariant> &a = ArraySlots[slot];
    if (index >= a.size())
        a.resize(index + 1);
    a[index] = value;
}

QString ScriptCore::ResultText() const
{
    return ValueText(EvalResult);
}

// ---- error box

void ScriptCore::ShowScriptError(const QString &message)
{
    // Pops every stacked override cursor so the box is not shown under a busy pointer; this
    // happens only in a GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    const int answer = modal::MsgBox(message + vbCrLf + StatementListing(CurrentStatement), modal::vbOKCancel,
                                     QStringLiteral("Vexmoor"));
    // Cancel stops the run. OK turns on step tracing unless the run is quiet or debugging is off.
    if (answer == modal::vbCancel)
        StopRun = true;
    else if (!QuietRun && !NoDebug)
        StepTrace = true;
}

// A record is either a character-1 label up to ":", or 4 characters, a 3-digit length and then
// that many characters of text. Example: "0000008END SUB:" has length "008" and text "END SUB:".
// Jump records starting with GO, GOTB, GOTF or GOTV are left out, and an unreadable length is
// taken as 0.
QString ScriptCore::StatementListing(const QString &buffer)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = buffer.size();
    for (;;) {
        while (i < n && (buffer.at(i) == QLatin1Char(' ') || buffer.at(i) == QLatin1Char(':')))
            ++i;
        if (n - i < 2)
            break;
        if (buffer.at(i) == QChar(kChr1)) {
            const qsizetype colon = buffer.indexOf(QLatin1Char(':'), i + 1);
            if (colon < 0) {
                out += buffer.mid(i) + QStringLiteral(" Syntax Error") + vbCrLf;
                break;
            }
            out += buffer.mid(i, colon - i + 1) + vbCrLf;
            i = colon + 1;
            continue;
        }
        bool ok = false;
        const int len = std::max(0, buffer.mid(i + 4, 3).toInt(&ok));
        const QString text = buffer.mid(i + 7, ok ? len : 0);
        const QString up = text.toUpper();
        if (!up.startsWith(QLatin1String("GO ")) && !up.startsWith(QLatin1String("GOTB ")) &&
            !up.startsWith(QLatin1String("GOTF ")) && !up.startsWith(QLatin1String("GOTV ")))
            out += text + vbCrLf;
        i += 7 + (ok ? len : 0);
    }
    return out;
}

// ---- paths

QString ScriptCore::LibraryFolder()
{
    return ProgramFolder::path();
}

QString ScriptCore::WorkshopFolder()
{
    return ProgramFolder::file(QStringLiteral("\\WorkShop\\"));
}

QString ScriptCore::PictureFolder()
{
    return ProgramFolder::file(QStringLiteral("\\WorkShop\\Pictures\\"));
}

QString ScriptCore::commonSection() const
{
    // 1-based: the section runs from "{COMMON}" up to the first "}" that ends a line, with that
    // "}" left out.
    const int start = InStr(LibraryText, QStringLiteral("{COMMON}"));
    if (start < 1)
        return QString();
    const int end = InStr(start + 8, LibraryText, QStringLiteral("}") + vbCrLf);
    if (end < 1)
        return QString();
    return Mid(LibraryText, start, end - start);
}

QString ScriptCore::ExpandPathMacros(QString &name)
{
    QString file = name;
    const int plus = InStr(name, QStringLiteral("+"));
    // plus >= 2 means a "+" in the first position is not a macro separator.
    if (plus >= 2) {
        // Only the blanks around the "+" go: a file name keeps the blanks it has.
        const QString macro = Trim(Left(name, plus - 1));
        QString rest = Trim(Mid(name, plus + 1));
        while (rest.endsWith(QLatin1Char(':')))
            rest.chop(1);
        rest = Trim(rest);
        if (!macro.isEmpty()) {
            const QString upMacro = macro.toUpper();
            if (upMacro == QLatin1String("$APPPATH")) {
                const QString project = QString(ActiveProjectFile()).replace(QLatin1Char('\\'), QLatin1Char('/'));
                const int slash = InStrRev(project, QStringLiteral("/"));
                // With no active project file, or one without a folder, $APPPATH names nothing.
                if (slash < 1)
                    return QString();
                return ProgramFolder::nativePath(Left(project, slash) + rest);
            }
            const QString section = commonSection();
            if (!section.isEmpty()) {
                const QString body = section + vbCrLf;
                const int at = InStr(body.toUpper(), vbCrLf + upMacro + QLatin1Char('='));
                if (at > 0) {
                    // Skips the line break, the macro and "=". Example: at 10 and "$PICS" give
                    // valueStart 18. The lookup is case-insensitive because the body is
                    // uppercased.
                    const int valueStart = at + 2 + int(upMacro.size()) + 1;
                    const int lineEnd = InStr(valueStart, body, vbCrLf);
                    const QString value = Mid(body, valueStart, lineEnd - valueStart);
                    if (value.isEmpty())
                        return QString(); // a macro without a folder names no file
                    const QString path = value + rest;
                    return path.contains(QLatin1Char('\\')) ? ProgramFolder::nativePath(path) : path;
                }
            }
            // Not in {COMMON} (or no {COMMON} at all): $PATH is still the workshop folder.
            if (upMacro == QLatin1String("$PATH"))
                return ProgramFolder::nativePath(WorkshopFolder() + rest);
            return QString();
        }
        file = rest;
    }
    // Without a macro, a drive path, a UNC path or a leading "/" is kept as it stands; anything
    // else is taken relative to the workshop folder.
    if (file.contains(QLatin1String(":\\")) || file.contains(QLatin1String("\\\\")) || file.startsWith(QLatin1Char('/')))
        return file;
    return ProgramFolder::nativePath(WorkshopFolder() + file);
}

QString ScriptCore::PicturePath(const QString &line)
{
    QString value = GetKeyValue(line, QStringLiteral("PICTURE="));
    if (value.isEmpty())
        return QString();
    // A "+" form goes through the macros, and a value with a slash is a path of its own. A bare
    // file name goes under $PICTURES, or under the Pictures folder when that macro gives nothing.
    if (InStr(value, QStringLiteral("+")) >= 2)
        return ExpandPathMacros(value);
    if (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('/')))
        return ProgramFolder::nativePath(value);
    QString macro = QStringLiteral("$PICTURES+");
    QString base = ExpandPathMacros(macro);
    if (base.isEmpty())
        base = PictureFolder();
    return ProgramFolder::nativePath(base + value);
}

QString ScriptCore::GetKeyValue(const QString &line, const QString &key) const
{
    const QString upLine = line.toUpper();
    const QString upKey = key.toUpper();
    int p = InStr(upLine, upKey);
    // The key must start the line or follow a comma or a blank, so "TYPE=" is not found inside
    // "XTYPE=".
    while (p > 1 && upLine.at(p - 2) != QLatin1Char(',') && upLine.at(p - 2) != QLatin1Char(' '))
        p = InStr(p + 1, upLine, upKey);
    if (p < 1)
        return QString();
    const int start = p + int(key.size());
    int end = int(line.size()) + 1;
    bool q = false;
    for (int i = p + 1; i <= line.size(); ++i) {
        const QChar c = line.at(i - 1);
        // Text between two character-6 marks is returned as it stands, commas included.
        if (c == QChar(kChr6)) {
            const int close = InStr(i + 1, line, QString(QChar(kChr6)));
            if (close > 0)
                return Mid(line, i + 1, close - i - 1);
        } else if (c == QLatin1Char('"'))
            q = !q;
        else if (c == QLatin1Char(',') && !q && i >= start) {
            end = i;
            break;
        }
    }
    QString v = Trim(Mid(line, start, end - start));
    if (v.isEmpty())
        return v;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"'))) {
        // Example: the quoted text "abc" gives abc; a character 3 after the closing quote is
        // dropped too.
        if (v.endsWith(QStringLiteral("\"") + QChar(kChr3)))
            return v.mid(1, v.size() - 3);
        if (v.endsWith(QLatin1Char('"')))
            return v.mid(1, v.size() - 2);
    }
    if (upKey == QLatin1String("TYPE=") || v.contains(QLatin1Char(' ')))
        return v;
    // A bare word that names a constant (or a variable) of the outermost level gives its value.
    const int pos = findEntry(kMarker + v.toUpper() + QLatin1Char('='));
    if (pos < 0)
        return v;
    const QString text = entryValueText(pos);
    if (!text.isEmpty() && text.at(0) == QChar(kChr2))
        return VariableText(tableIndex(text));
    return text;
}

// ---- GETPARAMS(

void ScriptCore::GetParamsStatement(const QString &names)
{
    if (Trim(names).isEmpty() || HostParams.isEmpty())
        return;
    // Values may be separated by character 2 or character 1, and one leading separator is dropped.
    // Example: character 1, "a", character 1, "b", character 1 with names "X,Y,Z,W" gives X "a", Y
    // "b", Z empty, and W unchanged.
    QString values = HostParams;
    values.replace(QChar(kChr2), QChar(kChr1));
    values += QChar(kChr1);
    if (values.startsWith(QChar(kChr1)))
        values.remove(0, 1);
    qsizetype vpos = 0;
    for (const QString &raw : names.split(QLatin1Char(','))) {
        const QString name = Trim(raw);
        if (name.isEmpty())
            continue;
        if (vpos >= values.size())
            break; // no value left: the name keeps its value
        const qsizetype end = values.indexOf(QChar(kChr1), vpos);
        const QString value = values.mid(vpos, end - vpos);
        vpos = end + 1;
        // A name that is not a table variable still uses up its value.
        const int index = VariableIndex(name);
        if (index >= 1)
            SetVariable(index, value);
    }
}

// ---- services: what a run without the rest of the interpreter has

void ScriptCore::RunStatements(QString &)
{
    ShowScriptError(QStringLiteral("Unknown Sub"));
}

bool ScriptCore::PageValue(const QString &, QString &)
{
    return false;
}

void ScriptCore::ShowPage(const QString &) {}

bool ScriptCore::CallObjectFunction(const QString &, QString &, QString &)
{
    return false;
}

QString ScriptCore::CreateScriptObject(const QString &)
{
    return QStringLiteral("0");
}

QString ScriptCore::RunDBTask(QString &)
{
    return QString();
}

QString ScriptCore::IdeCall(IdeFunction, const QString &)
{
    return QString();
}

QString ScriptCore::ActiveProjectFile()
{
    return QString();
}

QString ScriptCore::ActiveProjectName()
{
    return QString();
}

QString ScriptCore::WorkshopCode()
{
    return QString();
}

int ScriptCore::WorkshopSelStart()
{
    return 0;
}

} // namespace orvane
