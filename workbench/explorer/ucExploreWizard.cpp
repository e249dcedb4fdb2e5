// The explorer's wizard hooks: the runner, the favourites, the save-procedure script and the clipboard check.
#include "workbench/explorer/ExplorerWizard.h"
#include "workbench/explorer/ucExplore.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QCoreApplication>

using namespace vb;

using namespace RURereza;
using namespace explorer;

// One command to the wizard library, created at the first use; an "Error: …" text when it is not there.
QString ucExplore::wizard(const QString &command)
{
    if (!LangObj) {
        const QString why = InitLangObject();
        if (!why.isEmpty()) {
            qCInfo(lcExplorer) << "no wizard library:" << why;
            // A failed start of the wizard library is logged, and its reason is returned so that
            // it always begins "Error:". For example, "not installed" becomes "Error: not
            // installed", while "Error: missing" is returned unchanged.
            return why.startsWith(QLatin1String("Error:")) ? why : QStringLiteral("Error: ") + why;
        }
    }
    // LangCommand is reached only when the library object exists, either from an earlier call or
    // from the InitLangObject call above.
    return LangCommand(command);
}

namespace {
HookContext contextOf(const QString &server, const QString &database, const QString &kind, const ucListBox *proc,
                      const ucListBox *table, const ucListBox *text)
{
    // Takes a snapshot of the panel's server, database and kind, together with the current values
    // of the procedure, table and text lists, to build a wizard's context from.
    return {server, database, kind, proc->getValue(), table->getValue(), text->getValue()};
}
} // namespace

void ucExplore::RunRunnerWizard(const QString &extra)
{
    // mInWizard blocks re-entry, so a second request made while a wizard is running returns at
    // once without touching the library.
    if (mInWizard)
        return;
    const QString context =
        RunnerContext(contextOf(mServer, mDataBase, mKind, ucProc, ucTable, ucText), extra);
    mInWizard = true;
    // The wizard protocol runs in a fixed order: PutParams hands over the context, RUN executes
    // the script, and GetParams reads back its answer.
    wizard(QStringLiteral("PutParams:") + context);
    QString answer;
    {
        // The runner's scripts work on the explorer's own connection.
        ConnectionLoan loan(mConn);
        wizard(QStringLiteral("RUN:Runner.kvz"));
        answer = wizard(QStringLiteral("GetParams:"));
    }
    mInWizard = false;
    QCoreApplication::processEvents();
    // Only an answer that IsRunnerSaveRequest accepts is opened in the editor. Before that, the
    // panel's connection is published so the editor works on the same database.
    if (IsRunnerSaveRequest(answer)) {
        PutDBParams();
        openIn(Tool::Editor, answer);
    }
}

void ucExplore::RunFavouritesWizard()
{
    if (mInWizard)
        return;
    // The clipboard is read before the wizard runs, so CheckClipboardProject can tell whether the
    // wizard put something new there.
    const QString previous = sys::ClipboardText();
    const QString context = FavouritesContext(contextOf(mServer, mDataBase, mKind, ucProc, ucTable, ucText));
    mInWizard = true;
    wizard(QStringLiteral("PutParams:") + context);
    wizard(QStringLiteral("RUN:Favourit.kvz"));
    QString answer = wizard(QStringLiteral("GetParams:"));
    mInWizard = false;
    // An "Error:" reply is emptied, so ReadFavouritesAnswer never sees library error text as a
    // choice.
    if (answer.startsWith(QLatin1String("Error:")))
        answer.clear();
    const FavouriteChoice choice = ReadFavouritesAnswer(answer);
    switch (choice.kind) {
    case FavouriteChoice::ClipboardCheck: CheckClipboardProject(previous); break;
    case FavouriteChoice::OpenGrid:
        QCoreApplication::processEvents();
        PutDBParams();
        openIn(Tool::Grid, choice.text);
        QCoreApplication::processEvents();
        break;
    case FavouriteChoice::FindObject: {
        QString name = choice.text;
        FindObject(name);
        break;
    }
    case FavouriteChoice::None: break;
    }
}

void ucExplore::CheckClipboardProject(const QString &previous)
{
    // The viewer is opened on the clipboard only when IsNewClipboardProject judges the current
    // text new compared with the text saved before the wizard ran.
    if (IsNewClipboardProject(sys::ClipboardText(), previous))
        openIn(Tool::Viewer, QStringLiteral("UseClipBoard"));
}

void ucExplore::RunSaveProcHook()
{
    const QString context = SaveProcContext(contextOf(mServer, mDataBase, mKind, ucProc, ucTable, ucText));
    wizard(QStringLiteral("PutParams:") + context);
    // The save-procedure script is a text file under GetLvPath, run with the same PutParams/RUN
    // protocol as the other hooks.
    wizard(QStringLiteral("RUN:") + GetLvPath() + QStringLiteral("/WorkShop/DBsProc/SaveProc.txt"));
}
