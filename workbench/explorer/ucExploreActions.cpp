// The explorer's commands on the selected object: open, new windows, view code, help, test, drop and rename.
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/explorer/ObjectActions.h"
#include "workbench/explorer/ucExplore.h"

#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

using namespace vb;
using namespace RURereza;
using namespace explorer;

namespace {
// chkMax's caption is "MAX" while the text pane has its normal size and "MIN" while the pane
// covers the lists (see chkMax_Click). The commands compare against it to choose between the list
// selection and the object named in lblOpen's caption.
const QString kMax = QStringLiteral("MAX");
} // namespace

QString ucExplore::selectedObject(ucListBox *list) const
{
    return FixDots(currentLine(list));
}

// Takes the text after the first colon of the caption. For example, "Table: dbo.X" has its colon
// at 6, so Mid from 7 gives " dbo.X", trimmed to "dbo.X". A caption without a colon gives an empty
// name.
QString ucExplore::shownObjectName() const
{
    const QString caption = lblOpen->text();
    const int p = InStr(caption, QStringLiteral(":"));
    return p == 0 ? QString() : Trim(Mid(caption, p + 1));
}

void ucExplore::OpenObject()
{
    // While the pane is enlarged, the object named in the caption is opened instead of the list
    // selection.
    if (chkMax->text() != kMax) {
        cmdOpen_Click();
        return;
    }
    ucListBox *list = activeList();
    QString name = selectedObject(list);
    const bool oracle = mKind == QLatin1String("ORACLE");
    // Oracle's editor is told through OpenObjectKind that the text is a view's, with the "View
    // name AS" head in front of the source.
    auto openViewText = [&] {
        PutDBParams();
        if (oracle)
            OpenObjectKind = QStringLiteral("View ") + name + QStringLiteral(" AS ") + vbCrLf;
        openIn(Tool::Editor, name);
    };
    if (list == ucTable) {
        if (name.isEmpty())
            return;
        if (optViews->isChecked()) {
            openViewText();
            return;
        }
        // A name found among the views gets a two-item menu. Answer "1" (the first item) opens the
        // view text; any other answer falls through and opens it like a table.
        if (IsViewName(name)) {
            const QString answer = ShowPopupMenu(
                QStringLiteral("Open as /+\\View/-\\ text") + vbCrLf + QStringLiteral("Open as /+\\Table/-\\") + vbCrLf,
                false);
            if (answer == QLatin1String("1")) {
                openViewText();
                return;
            }
        }
        if (!optTriggers->isChecked()) {
            PutDBParams();
            openIn(Tool::Grid, GridQuery(name, oracle));
        } else {
            // A trigger line ends with the trigger's name.
            const int blank = InStrRev(name, QStringLiteral(" "));
            // InStrRev gives 0 when there is no blank, and then the whole line is used. For
            // example, "T1 trg_x" has its blank at 3, so the trigger is "trg_x".
            QString trigger = blank ? Mid(name, blank + 1) : name;
            trigger.remove(QLatin1Char('"'));
            PutDBParams();
            if (oracle)
                OpenObjectKind = QStringLiteral("Trigger");
            openIn(Tool::Editor, trigger);
        }
    } else if (list == ucProc) {
        if (name.isEmpty())
            return;
        PutDBParams();
        openIn(Tool::Editor, name);
    }
}

void ucExplore::OpenNewEditor()
{
    // Every openIn call in these files is preceded by PutDBParams.
    PutDBParams();
    openIn(Tool::Editor, QString());
}

void ucExplore::OpenNewGrid()
{
    PutDBParams();
    openIn(Tool::Grid, QString());
}

void ucExplore::OpenAppQueries()
{
    PutDBParams();
    openIn(Tool::Favr, QString());
}

void ucExplore::ViewObjectCode()
{
    PutDBParams();
    if (chkMax->text() != kMax)
        return;
    ucListBox *list = activeList();
    QString name;
    if (list == ucProc) {
        name = selectedObject(list);
        // LogOpenedObject records lblOpen's caption, so the caption is swapped for the log entry
        // and then put back. The text pane keeps showing its former object.
        const QString old = lblOpen->text();
        lblOpen->setText(QStringLiteral("Procedure: ") + name);
        LogOpenedObject();
        lblOpen->setText(old);
    }
    // Outside the procedure list the viewer is opened with an empty name.
    openIn(Tool::Viewer, name);
}

void ucExplore::ShowObjectHelp()
{
    QString name;
    if (chkMax->text() != kMax) {
        name = shownObjectName();
        if (name.isEmpty())
            return;
    } else {
        ucListBox *list = activeList();
        name = selectedObject(list);
        if (list == ucText) {
            const QString caption = lblOpen->text();
            const int p = InStr(caption, QStringLiteral(":"));
            // p >= 2 requires text before the colon. With a table shown and a column line
            // selected, the help topic becomes table and line joined by a dot: table line "Orders"
            // and text line "Id" give "[Orders.Id]".
            if (p >= 2 && Trim(Left(caption, p - 1)) == QLatin1String("Table"))
                name = currentLine(ucTable) + QStringLiteral(".") + currentLine(ucText);
        }
    }
    PutDBParams();
    openIn(Tool::Help, QStringLiteral("[") + name + QStringLiteral("]"));
}

void ucExplore::DebugObject()
{
    // mInWizard blocks a second run while the Oracle debug script is still in the wizard.
    if (mInWizard)
        return;
    const bool oracle = mKind == QLatin1String("ORACLE");
    ucListBox *list = activeList();
    QString name;
    // At normal size, outside the text list, the selection is used. When the pane is enlarged, or
    // the text list is active, the caption's object is used.
    if (chkMax->text() == kMax && list != ucText) {
        name = selectedObject(list);
        if (list == ucTable && !optViews->isChecked()) {
            if (name.isEmpty())
                return;
            // Oracle gets its own query form: "Set RowCount" and "(NoLock)" are SQL Server's.
            PutDBParams();
            openIn(Tool::Grid, GridQuery(name, oracle));
            return;
        }
    } else {
        name = shownObjectName();
    }
    if (name.isEmpty())
        return;
    // Oracle hands the server, database, current procedure, table and text lines to the wizard's
    // debug script. mInWizard stays set for the whole run.
    if (oracle) {
        const QString params = DebugParams(mServer, mDataBase, FixDots(ucProc->getValue()), FixDots(ucTable->getValue()),
                                           ucText->getValue(), mKind);
        mInWizard = true;
        wizard(QStringLiteral("PutParams:") + params);
        {
            // The script works on the explorer's connection; the loan ends on every way out.
            ConnectionLoan loan(mConn);
            wizard(QStringLiteral("RUN:") + GetLvPath() + QStringLiteral("/WorkShop/DBsProcOra/OraDebug.txt"));
        }
        mInWizard = false;
        QCoreApplication::processEvents();
        return;
    }
    GetProcText(name, mConn, QString());
    // GetProcText leaves the source in CatalogResult. Two characters or fewer count as no source,
    // and the analyzer is not started.
    if (Len(CatalogResult) > 2) {
        const QString script = QStringLiteral("USE ") + mDataBase + vbCrLf + QStringLiteral("GO") + vbCrLf +
                               QStringLiteral("/*") + vbCrLf + MakeExecScript(CatalogResult);
        objedit::RunAnalyzer(script, mServer, mDataBase);
    }
    mInWizard = false;
}

// A statement fails when the connection reports error text or is not in state 1 (open). The error
// is shown, and ErrStage is cleared on both paths so later errors don't carry the "Execute:"
// stage.
bool ucExplore::runStatement(const QString &sql)
{
    ErrStage = QStringLiteral("Execute:");
    mConn.Execute(sql);
    const QString error = mConn.Errors();
    if (!error.isEmpty() || mConn.State() != 1) {
        ShowError(error.isEmpty() ? QStringLiteral("Connection is not open.") : error);
        ErrStage.clear();
        return false;
    }
    ErrStage.clear();
    return true;
}

void ucExplore::DropOrRename(bool rename)
{
    if (chkMax->text() != kMax)
        return;
    const bool oracle = mKind == QLatin1String("ORACLE");
    // Oracle offers drop only; rename returns at once.
    if (oracle && rename)
        return;
    ucListBox *list = activeList();
    if (list == ucText)
        return;
    // ReadProcTarget reads the selection with Oracle's procedure-list form only when both hold.
    const ProcTarget target = ReadProcTarget(selectedObject(list), oracle && list == ucProc);
    if (target.name.isEmpty())
        return;
    const QString quoted = DropName(target.name, oracle, mVersion);

    // Cancel in the OK/Cancel box means no statement is run.
    auto confirmed = [&](const QString &kindWord) {
        return modal::MsgBox(DropQuestion(kindWord, quoted), modal::vbOKCancel) == modal::vbOK;
    };
    auto doRename = [&] {
        // The box starts with the current name. An empty answer (or Cancel) ends the rename
        // without running anything.
        const QString newName = modal::InputBox(QStringLiteral("Input new name:"), QStringLiteral("Rename"), target.name);
        if (newName.isEmpty())
            return false;
        return runStatement(RenameStatement(quoted, newName));
    };

    if (list == ucTable) {
        if (rename) {
            // Tables and views can be renamed. After either, the cached table list is dropped and
            // the tables option is clicked again, so the table list is reloaded.
            if ((optTables->isChecked() || optViews->isChecked()) && doRename()) {
                mTableList.clear();
                optTables_Click();
            }
        } else if (optTables->isChecked()) {
            // Which drop applies depends on the checked option. The matching list is reloaded only
            // after a confirmed, successful statement.
            if (confirmed(QStringLiteral("TABLE ")) && runStatement(DropStatement(QStringLiteral("TABLE"), target, oracle, mVersion))) {
                mTableList.clear();
                optTables_Click();
            }
        } else if (optSeq->isChecked()) {
            if (confirmed(QStringLiteral("SEQUENCE ")) &&
                runStatement(DropStatement(QStringLiteral("SEQUENCE"), target, oracle, mVersion)))
                optSeq_Click();
        } else if (optViews->isChecked()) {
            if (confirmed(QStringLiteral("VIEW ")) && runStatement(DropStatement(QStringLiteral("VIEW"), target, oracle, mVersion)))
                optViews_Click();
        }
        QCoreApplication::processEvents();
        return;
    }
    if (rename) {
        if (!doRename())
            return;
    } else {
        if (!confirmed(target.kindWord) || !runStatement(DropStatement(QString(), target, oracle, mVersion)))
            return;
    }
    // The procedure list cache is cleared before the refresh so the renamed or dropped object
    // disappears. Packages and types also clear the shared ProcListCache.
    mProcList.clear();
    if (target.packageOrType)
        ProcListCache.clear();
    RefreshProcList();
}
