// The language core of the wizard interpreter: the run state of one script run that needs no window — the
// variable store, the expression evaluator with its operands and built-in functions, the statement
// translator, script paths and the error box. The interpreter window owns one and fills in the services that
// need the rest of the library (statement executor, page values, objects, host IDE) by overriding the
// virtual members; without them the core behaves as a run with no page, no object and no host IDE.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace orvane {

class ScriptCore {
public:
    ScriptCore();
    virtual ~ScriptCore();
    ScriptCore(const ScriptCore &) = delete;
    ScriptCore &operator=(const ScriptCore &) = delete;

    // ---- Variable store (directory text of "<(_" NAME "=" value entries, values in ValueTable)
    QString VariableDirectory;
    QVector<QVariant> ValueTable; // element 0 unused
    int ValueCount = 0;
    int ArrayCount = 0;
    int CallDepth = 0;
    QString ResultVar;
    std::array<QVector<QVariant>, 21> ArraySlots; // slots 1 to 20; element 0 of each unused
    // Table indexes are written with three digits; a run holds no more declarations than that.
    static constexpr int MaxVariables = 999;
    static constexpr int MaxArrays = 20;

    // ---- Evaluator state
    QVariant EvalResult;
    bool NotPending = false;
    bool StopRun = false;
    bool StepTrace = false;
    bool QuietRun = false;
    bool NoDebug = false;
    bool QuietLookup = false;
    QString CurrentStatement;
    int ListIndexValue = 0;
    QString ListItemValue;

    // ---- What the host handed to the run
    QString HostParams;        // PUTPARAMS text: fields separated by character 1 (or 2)
    QString HostAppFolder;     // the caller's folder
    QString CurrentScriptFile; // the script file loaded last
    QString LibraryText;       // the script library text; its {COMMON} section gives macros

    // ---- Translator counters
    int IfLevel = 0;
    int SelectSerial = 0;
    int LoopLevel = 0;
    int LoopSerial = 0;

    // Empties the store, the arrays and the flags of a run (the start of every run).
    void ClearStore();
    void ResetTranslator();

    // Look-up by name, local entry of the current call depth first: true and the value when found.
    bool LookupVariable(const QString &name, QString &value) const;
    // Table index of a declared variable (local first), or 0 when the name is no declared variable.
    int VariableIndex(const QString &name) const;
    // Slot number of a declared array (local first), or 0.
    int ArraySlot(const QString &name) const;
    // Value of a table element as text.
    QString VariableText(int index) const;
    void SetVariable(int index, const QVariant &value);
    // A constant entry (CONST lines and the {COMMON} "$" lines).
    void AddConstant(const QString &name, const QString &value);
    // Appends the constants of the {COMMON} item of a script library text.
    void LoadCommonConstants(const QString &libraryText);
    // DIM: any four characters, then a comma list of names ("DIMMa,b,list()").
    void DeclareVariables(QString &text);
    // Element read, "UBOUND" or "ERASE" on an array slot.
    QString ArrayOp(int slot, const QString &argument);
    void StoreArrayElement(int slot, qint64 index, const QVariant &value);

    // ---- Evaluator
    bool EvalExpr(const QString &expression);
    QString NextSubExpression(QString &expression, int *hole = nullptr);
    bool EvalFlat(const QString &piece);
    static bool IsPlainNumber(const QString &text);
    QString EvalOperand(QString &operand);
    // The text of EvalResult.
    QString ResultText() const;

    // ---- Error box
    void ShowScriptError(const QString &message);
    static QString StatementListing(const QString &buffer);

    // ---- Translator
    QString CompactCode(QString &code);
    QString TranslateCode(QString &code);

    // ---- Paths
    QString ExpandPathMacros(QString &name);
    QString PicturePath(const QString &line);
    QString GetKeyValue(const QString &line, const QString &key) const;
    static QString LibraryFolder();
    static QString WorkshopFolder();
    static QString PictureFolder();

    // ---- Statement GETPARAMS(: names separated by commas receive the host's parameter values.
    void GetParamsStatement(const QString &names);

    // ---- Built-ins that live beside the evaluator
    QString DirList(const QString &pattern);
    int WriteFileText(const QString &argument);
    QString ReadFileText(const QString &argument);

    // ---- Services of the rest of the interpreter
    // Runs statements (a generated CALL of a script FUNCTION); the function's value is left in EvalResult.
    virtual void RunStatements(QString &code);
    // The value of a page control of the run, when the name is one.
    virtual bool PageValue(const QString &name, QString &value);
    // SHOW(: shows a page (a description or a stored page's name) and leaves its answer in EvalResult.
    virtual void ShowPage(const QString &pageText);
    // An object function registered by CREATEOBJECT(: true and its answer when the name is one.
    virtual bool CallObjectFunction(const QString &name, QString &argument, QString &value);
    virtual QString CreateScriptObject(const QString &argument);
    virtual QString RunDBTask(QString &command);
    // Host IDE: the functions that read and change its project. Without a host IDE they give "".
    enum class IdeFunction { FindLine, Declaration, ProcLines, CodeLines, ReadCode, Components, Add, GetProp, GetSelection, ControlProperty };
    virtual QString IdeCall(IdeFunction function, const QString &argument);
    virtual QString ActiveProjectFile();
    virtual QString ActiveProjectName();
    // The workshop's code box.
    virtual QString WorkshopCode();
    virtual int WorkshopSelStart();

private:
    int findEntry(const QString &key) const;
    QString entryValueText(int pos) const;
    // written: the operand as it came, before its literal and character 4 values were unwrapped; a generated
    // CALL of a script FUNCTION is built from it.
    QString callFunction(const QString &name, QString &argument, const QString &written);
    QString builtInOne(int id, const QString &argument);
    QString builtInList(int id, const QString &argument);
    QString plainOperand(QString &operand);
    QString commonSection() const;
    void reportTranslateError(const QString &message, const QString &statement, const QString &following);
};

} // namespace orvane
