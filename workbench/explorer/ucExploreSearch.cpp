// The explorer's Find: the find dialog asks for the query, then the procedures, the triggers and the views of
// the database are searched for it, one object text at a time, with the stop panel shown.
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/explorer/BusyCursor.h"
#include "workbench/explorer/TextSearch.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace RURereza;

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

void ucExplore::FindInTexts()
{
    const QString caption = lblOpen->text();
    // The proposed search text is the caption after its first colon. For example, "Procedure:
    // dbo.X" gives "dbo.X"; a caption without a colon, or with one at position 0, proposes
    // nothing.
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    const QString proposal = colon >= 1 ? caption.mid(colon + 1).trimmed() : QString();
    QString answer;
    bool whole = false;
    bool report = false;
    bool skipComments = false;
    {
        frmFind form(this);
        answer = form.Display(proposal, mFindHistory);
        whole = form.chkWhole->isChecked();
        report = form.chkReport->isChecked();
        skipComments = form.chkCmnt->isChecked();
    }
    // The form is destroyed before the search starts. An empty answer cancels it.
    if (answer.isEmpty())
        return;
    explorer::BusyCursor busy;
    // Chr(1) marks a query from the dialog. The options add 10 for a report and 1 for whole words,
    // so both together give 11.
    SearchTexts(QString(QChar(1)) + answer.toUpper(), (report ? 10 : 0) + (whole ? 1 : 0), !skipComments);
}

void ucExplore::searchWord(const QString &word)
{
    explorer::BusyCursor busy;
    // Without the Chr(1) mark, neither the clipboard nor selected lines are used. The word is
    // searched whole, with comments stripped.
    SearchTexts(word.toUpper(), 1, false);
}

void ucExplore::SearchTexts(QString query, qint32 options, bool keepComments)
{
    const QString caption = lblOpen->text();
    SearchRun run;
    QString selection;
    SearchPhase firstPhase = SearchPhase::Procedures;
    // A lone "*" as query means the search uses words taken from the clipboard.
    if (query.startsWith(QChar(1))) {
        query.remove(0, 1);
        if (query == QLatin1String("*")) {
            const QString clip = sys::ClipboardText();
            if (clip.size() < 2) {
                modal::MsgBox(QStringLiteral("ClipBoard list is empty."));
                return;
            }
            run.clipboard = true;
            ucText->Text(QStringLiteral("/+\\Data from ClipBoard:/-\\") + CrLf + CrLf + clip + CrLf);
            run.words = explorer::ClipboardWords(clip + CrLf);
        }
        // Lines selected in a list limit the search to them.
        QString picked = ucProc->getValue();
        // A vbCrLf after the first character means more than one line is selected. The procedure
        // list is tried first; for the table list, the checked option picks which phase scans the
        // selection.
        if (picked.indexOf(CrLf) >= 1) {
            selection = picked;
        } else if ((picked = ucTable->getValue()).indexOf(CrLf) >= 1) {
            selection = picked;
            if (optViews->isChecked())
                firstPhase = SearchPhase::Views;
            else if (optTriggers->isChecked())
                firstPhase = SearchPhase::Triggers;
        }
    }
    // Raised here, not only before a scan: a search that was cancelled must not silence this one.
    mSearchRunning = true;
    int stepBack = 0;
    SnapshotLists(stepBack);
    // The query becomes the procedure caption only after the snapshot, so cmdPrev brings back the
    // old caption.
    lblProc->setText(query);
    run.report = options > 9;
    // Decoding the options: 11 means report and whole words, 10 means report only, and 1 means
    // whole words only.
    run.whole = (run.report ? options - 10 : options) == 1;
    run.keepComments = keepComments;
    run.query = explorer::ParseQuery(query);
    run.selection = !selection.isEmpty();
    run.caption = caption;

    QString names = selection;
    if (names.isEmpty()) {
        QString none;
        LoadProcList(none);
        names = CatalogResult;
    }
    if (!names.isEmpty()) {
        if (!run.clipboard)
            ucProc->Text(QString());
        // Mark-up is removed so that each line is a plain object name.
        names.remove(QStringLiteral("/+\\f()/-\\ "));
        names.remove(QStringLiteral("/+\\/+\\/+\\"));
        names.remove(QStringLiteral("/-\\/-\\/-\\"));
        // The stop panel is centred horizontally, 100 twips below the top of the text pane.
        Frame->move((width() - Frame->width()) / 2, ucText->y() + forms::TwipsToPixels(100));
        Frame->show();
        Frame->raise();
        scanNames(names, firstPhase, run);
    }
    if (!run.selection) {
        // mBusy makes optTriggers_Click clear the panes without loading. LoadTriggerList(false)
        // then leaves the trigger lines in CatalogResult for the scan.
        mBusy = true;
        optTriggers->setChecked(true);
        mBusy = false;
        SetTextPaneMode();
        if (!run.clipboard)
            ucTable->Text(QString());
        ucText->Text(QString());
        LoadTriggerList(false);
        if (CatalogResult.size() > 2)
            scanNames(CatalogResult, SearchPhase::Triggers, run);
        // The report is shown after triggers and before views. A views phase with matches then
        // puts its list above the report.
        if (run.reportText.size() > 2) {
            ucText->sGrid(QStringLiteral("TEXT"));
            ucText->Text(run.reportText);
            lblOpen->setText(QStringLiteral("Report"));
        }
        if (GetTableList(QStringLiteral("VIEW"), mConn) && CatalogResult.size() >= 3)
            scanNames(CatalogResult, SearchPhase::Views, run);
    }
    cmdOpen->setText(QStringLiteral("Open"));
    Frame->hide();
}

void ucExplore::scanNames(const QString &names, SearchPhase phase, SearchRun &run)
{
    const bool oracle = mKind == QLatin1String("ORACLE");
    QString results;
    // A vbCrLf is appended so that the last line is handled like the others. left is the number of
    // characters not yet scanned, and it is shown on cmdOpen as progress.
    const QString list = names + CrLf;
    qsizetype at = 0;
    while (at < list.size()) {
        qsizetype end = list.indexOf(CrLf, at);
        if (end < 0)
            end = list.size();
        const QString line = list.mid(at, end - at);
        const qsizetype left = list.size() - at;
        at = end + 2;
        // The flag is tested before each object. When it is cleared, the scan ends and the matches
        // found so far are shown.
        if (!mSearchRunning)
            break;
        lblOpen->setText(QStringLiteral("DblClick here to stop --> ") + QString::number(run.hits) + QStringLiteral("  ") +
                         QString(line).replace(QLatin1Char(':'), QLatin1Char(' ')));
        cmdOpen->setText(QString::number(left));
        if (line.isEmpty())
            continue;
        CatalogResult.clear();
        QString name = line;
        bool fetched = false;
        // A trigger line's name is its last blank-separated word, cut before any "/". On Oracle, a
        // fetch counts as failed when the text starts with "Error:".
        if (phase == SearchPhase::Triggers) {
            const QString trimmed = line.trimmed();
            const qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' '));
            if (blank >= 0) {
                name = trimmed.mid(blank + 1).trimmed();
                name = name.left(name.indexOf(QLatin1Char('/')) >= 0 ? name.indexOf(QLatin1Char('/')) : name.size());
                if (oracle) {
                    GetTriggerText(name, mConn);
                    fetched = !CatalogResult.startsWith(QLatin1String("Error:"));
                } else {
                    fetched = GetProcText(explorer::SqlName(name, false), mConn, QString());
                }
            }
        } else {
            fetched = GetProcText(oracle ? line : explorer::SqlName(line, false), mConn, QString());
        }
        // The stop button is read between two objects.
        QCoreApplication::processEvents();
        if (!fetched)
            continue;
        const QString text = run.keepComments ? CatalogResult : explorer::StripComments(CatalogResult);
        // In clipboard mode, only hits and report text are gathered; the lists are not replaced.
        if (run.clipboard) {
            run.hits += explorer::SearchClipboardWords(run.words, text, name, run.reportText);
            continue;
        }
        const explorer::TextMatch m = explorer::SearchOneText(run.query, text, name, run.whole, run.report);
        if (m.found) {
            results += name + CrLf;
            ++run.hits;
            run.reportText += m.report;
        }
    }
    QCoreApplication::processEvents();
    lblOpen->setText(run.caption);
    cmdOpen->setText(QStringLiteral("Open"));
    switch (phase) {
    case SearchPhase::Procedures:
        if (!run.clipboard)
            ucProc->Text(results);
        break;
    case SearchPhase::Triggers:
        if (!run.clipboard)
            ucTable->Text(results);
        break;
    // Views with matches go into the text pane above what it holds when the whole database is
    // searched. When a selection was searched, they go into the table list, unless in clipboard
    // mode.
    case SearchPhase::Views:
        if (results.size() <= 1)
            break;
        if (!run.selection) {
            ucText->Text(QStringLiteral("/+\\Views:") + CrLf + results + QStringLiteral("/-\\") + CrLf + ucText->Text());
            lblOpen->setText(QStringLiteral("Report"));
        } else if (!run.clipboard) {
            ucTable->Text(results);
        }
        break;
    }
}
