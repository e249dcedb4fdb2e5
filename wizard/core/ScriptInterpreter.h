// The interpreter of one run: the language core plus the statement executor, the step trace and the script
// arrays' store, the statement catalogue, and the objects a script creates (CREATEOBJECT(, DBTASK(). Windows
// are reached through a ScriptHost. One object is one run state; SCRIPTRUN( runs its script in a second one.
#pragma once
#include "wizard/core/ScriptCore.h"
#include "wizard/core/ScriptHost.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <vector>

namespace orvane {

class ScriptInterpreter : public ScriptCore {
public:
    explicit ScriptInterpreter(ScriptHost *host = nullptr);
    ~ScriptInterpreter() override;

    ScriptHost &host() { return *m_host; }

    // ---- Run state of the executor
    bool LastCondition = true;
    QString CallStack;      // positions in SubCode of the active calls, newest first, each followed by character 2
    QString SubTable;       // character 2, NAME(, position in SubCode, ")"
    QString SubCode;        // header line, CR LF, records up to and including the END SUB record, per SUB
    int SubPos = 0;
    QString JumpTarget;
    int LabelSearchMode = 0;
    QVector<int> SavedDirLen, SavedVarCount; // per call level 1..CallDepth (element 0 unused)
    std::array<QVariant, 21> PushValues;
    int TraceSkip = 0;
    bool ShowPlanMode = false;
    QString TraceWatch;
    double TraceLeft = 2600, TraceTop = 2600;
    bool InPageEvent = false;

    // ---- Variables of the statement catalogue
    QString PrintText;
    QString RunTransferBuffer;
    QString ScriptFileName;
    int EditItemStart = 0;
    bool FocusEditBox = false;
    bool RunRequested = false;
    bool NoShowMode = false;
    QVariant HostIde;
    QVariant HostConnection;
    // The script library the run read (SCRIPTRUN( runs its script with the same one).
    QString LibraryFile;

    // ---- Objects
    std::vector<std::unique_ptr<QObject>> ObjectTable; // element i-1 is object i
    QString ObjectRegistry;
    std::unique_ptr<QObject> DBTaskObject;

    // Passes of the executor's loop that let pending events run (the periodic yield).
    qint64 EventYields = 0;
    // Characters of code that jump-target searches read (label indexing included): a jump costs what it passes
    // over at most, never the code in front of its target again.
    qint64 JumpScanned = 0;

    // Deepest nesting of executor calls on one thread (FUNCTIONs in expressions, page events, SCRIPTRUN():
    // deeper recursion is refused through the error box instead of exhausting the stack.
    static constexpr int MaxNesting = 64;
    // Deepest chain of SUB calls of one run.
    static constexpr int MaxCallLevel = 500;

    // Resets the run state (what the block runner does when a run starts).
    void StartRun();
    // Starts a run of a script text: its "CODE{" sections in order (or the whole text as code when it has
    // none), a jump target that none of them holds reported as the block runner reports it.
    void RunScript(const QString &script);

    // ---- Executor
    void RunStatements(QString &code) override;
    // ---- Step trace and arrays
    void TraceStep(const QString &statement);
    void SetArrayItem(int arrayNumber, qint64 index);
    // ---- Objects and DBTask
    QString CreateScriptObject(const QString &argument) override;
    bool CallObjectFunction(const QString &name, QString &argument, QString &value) override;
    QString RunDBTask(QString &command) override;
    void ShowPage(const QString &pageText) override;
    bool PageValue(const QString &name, QString &value) override;
    // ---- The IDE project handed over as HostIde: code functions and statements
    QString IdeCall(IdeFunction function, const QString &argument) override;
    QString ActiveProjectFile() override;
    QString ActiveProjectName() override;
    QString WorkshopCode() override { return m_host->EditText(); }
    int WorkshopSelStart() override { return m_host->EditSelStart(); }
    // REPLACELINE(, DELETECODE(, GOCODELINE(, INSERTCODE( and WRITE( act on the project; the other IDE
    // statements go to the host. True when GOCODELINE( showed its line (the run then ends).
    bool IdeStatement(const QString &name, const QString &argument);

private:
    class Code;
    struct Call;
    friend class Code;

    void runLoop(Call &call);
    bool searchJump(Call &call);
    // Where the target stands in the code still to run (from its front), or -1.
    qsizetype findInCode(Call &call, const QString &target);
    void jumpForward(Call &call, const QString &target);
    void jumpBack(Call &call, bool gotoJump);
    bool enterSub(Call &call, int position);
    void callSub(Call &call, const QString &statement);
    void returnFromSub();
    void defineSub(const QString &statement);
    void collect(const QString &record);
    void resultStatement(const QString &statement);
    void assignment(const QString &statement, int assignPos);
    bool arrayAssignment(const QString &statement);
    void ifCondition(Call &call, const QString &text);
    bool caseTest(const QString &statement);
    void otherStatement(Call &call, const QString &statement);
    void resultWindow(bool listMode);

    // Statement catalogue: false when the executor's call ends.
    bool catalogue(Call &call, const QString &statement);
    bool twoArgumentStatement(const QString &statement, int start, const QString &name);
    void scriptRun(const QString &value);
    void putParams(const QString &value);

    QString callCommand(QObject *object, QString command);

    ScriptHost *m_host;
    std::unique_ptr<HeadlessHost> m_ownHost;
};

} // namespace orvane
