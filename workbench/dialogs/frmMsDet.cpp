/*
 * Master-detail browser: the upper ucListBox lists items (tables, procedures, lookup sections) and
 * the lower one shows the chosen item's fields or text. Two builds share the form: the workbench
 * Display reads the catalogue through a connection, while the library Display reads through the
 * MsDetReaders callbacks, and each handler hands over to its lib counterpart when mBuild is
 * Library. The mode number kod picks the behaviour: 1 tables and fields, 2 procedures, 4 rows
 * whose name follows the last blank, 3 (and library 5) a lookup inside a text, library 6 two
 * procedure texts one above the other. Every close goes through finish, which stores mResult, and
 * Display returns mResult after showModalKeepingLines.
 */
#include "workbench/dialogs/frmMsDet.h"
#include "platform/system/Clipboard.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/MsDetText.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>
#include <optional>

// Catalogue and link errors go to this category at info level; the user sees no message for them.
Q_LOGGING_CATEGORY(lcMsDet, "talvo.dialogs.msdet")

using namespace RURereza;

namespace {

const QString CrLf = QStringLiteral("\r\n");

int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(Px(10530), Px(top), Px(1110), Px(315));
    return b;
}

// The value after key in a connection string, at most 40 characters, cut at ";"; null when the key is missing.
QString ConnValue(const QString &cs, const QString &key)
{
    const qsizetype at = cs.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString v = cs.mid(at + key.size(), 40);
    const qsizetype semi = v.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        v = v.left(semi);
    // A found key never yields a null result, even when its value is empty, so callers can tell a
    // missing key (null) from an empty value.
    return v.isNull() ? QStringLiteral("") : v;
}

} // namespace

frmMsDet::frmMsDet(QWidget *parent, MsDetBuild build, MsDetReaders readers)
    : QDialog(parent), mBuild(build), mReaders(std::move(readers))
{
    setObjectName(QStringLiteral("frmMsDet"));
    setModal(true);
    // The library build creates its lists as command-library controls, the workbench build as
    // workbench controls.
    const ControlBuild lists = build == MsDetBuild::Library ? ControlBuild::CommandLibrary : ControlBuild::Workbench;
    ucMast = new ucListBox(this, lists);
    ucMast->setObjectName(QStringLiteral("ucMast"));
    ucMast->setGeometry(Px(120), Px(105), Px(10305), Px(2640));
    ucDet = new ucListBox(this, lists);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    ucDet->setGeometry(Px(150), Px(2865), Px(11445), Px(4800));
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 120);
    cmdSelect = makeButton(this, QStringLiteral("cmdSelect"), QStringLiteral("Select"), 660);
    cmdGrid = makeButton(this, QStringLiteral("cmdGrid"), QStringLiteral("Grid"), 1260);
    cmdData = makeButton(this, QStringLiteral("cmdData"), QStringLiteral("Data"), 2415);
    cmdData->hide();
    // With auto-default off, Enter does not press whichever of these buttons has focus.
    for (QPushButton *b : {cmdCancel, cmdSelect, cmdGrid, cmdData})
        b->setAutoDefault(false);
    if (build == MsDetBuild::Library) {
        cmdCancel->setText(QStringLiteral("Close"));
        ucMast->setGeometry(Px(105), Px(105), Px(10305), Px(2640));
        ucDet->setGeometry(Px(105), Px(2910), Px(11445), Px(4800));
    }
    connect(ucMast, &ucListBox::Click, this, &frmMsDet::ucMast_Click);
    connect(ucMast, &ucListBox::DblClick, this, &frmMsDet::ucMast_DblClick);
    connect(ucDet, &ucListBox::DblClick, this, &frmMsDet::ucDet_DblClick);
    connect(cmdSelect, &QPushButton::clicked, this, &frmMsDet::cmdSelect_Click);
    connect(cmdGrid, &QPushButton::clicked, this, &frmMsDet::cmdGrid_Click);
    connect(cmdData, &QPushButton::clicked, this, &frmMsDet::cmdData_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMsDet::cmdCancel_Click);
    resize(Px(11760), Px(7815));
}

long frmMsDet::Display(QString &sMaster, long kod, QString &sWrd, ado::Connection *cnn)
{
    ErrStage = QStringLiteral("frmMsDet.Display");
    mCnn = cnn;
    mOra = ProfileKind == QLatin1String("ORACLE");
    // The form may be displayed more than once, so each call resets the result, mode, text and
    // compare state and hides the optional buttons.
    mResult = 0;
    mKod = kod;
    mText.clear();
    mCompare = false;
    cmdGrid->hide();
    cmdSelect->hide();
    // A hidden widget gets its resize events only when shown: the lists must know their rows now.
    ucMast->Relayout();
    ucDet->Relayout();
    ucMast->noColor = true;
    ucMast->OnOffMenu(QStringLiteral("List"), false);
    ucDet->OnOffMenu(QStringLiteral("Text"), false);

    if (kod == 3) {
        setWindowTitle(QStringLiteral("LookUp Dialog"));
        QString word = sWrd;
        // A leading Chr(4) turns on compare mode, where Select becomes Compare.
        if (word.startsWith(QChar(4))) {
            mCompare = true;
            word.remove(0, 1);
            cmdSelect->setText(QStringLiteral("Compare"));
            cmdSelect->resize(cmdSelect->width() + Px(50), cmdSelect->height());
            cmdSelect->show();
        }
        if (word == QLatin1String("::"))
            ucDet->sGrid(QStringLiteral("TEXT"));
        if (word == QLatin1String("+::+")) {
            ucMast->hide();
            cmdCancel->hide();
            ucDet->setGeometry(ucMast->x(), ucMast->y() + Px(50), ucMast->width(), height() - Px(400));
            ucDet->Relayout();
            ucDet->sGrid(mOra ? QStringLiteral("ORA") : QStringLiteral("SQL"));
            ucDet->Text(sMaster);
            const int middle = int(std::nearbyint(ucDet->ListCount() / 2.0));
            ucDet->SetStrPos(std::max(1, middle));
            showModalKeepingLines();
            return mResult;
        }
        const QString items = msdet::LookUpItems(sMaster, word);
        // No lookup items: 0 is returned without showing the dialog.
        if (items.isEmpty())
            return 0;
        mText = sMaster;
        ucMast->Text(items);
        ucMast->SetStrPos(1);
        // Fills the detail list from the first item before the dialog appears.
        ucMast_Click();
        showModalKeepingLines();
        // After Compare, sMaster is replaced by the comparison of the original text with the
        // "position|position|" list built in cmdSelect_Click.
        if (mCompare && mResult == -1)
            sMaster = msdet::CompareResult(sMaster, mText);
        return mResult;
    }

    if (kod == 1) {
        setWindowTitle(QStringLiteral("Show Tables and fields"));
        ucDet->sGrid(QStringLiteral(",3500,7500"));
        cmdGrid->setText(QStringLiteral("More..."));
        cmdGrid->show();
        cmdSelect->show();
        cmdData->show();
    } else if (kod == 2 || kod == 4) {
        setWindowTitle(QStringLiteral("Show Procedures and text"));
        ucDet->sGrid(mOra ? QStringLiteral("ORA") : QStringLiteral("SQL"));
        cmdSelect->setText(QStringLiteral("Params"));
        // A trigger line gives no statement to build: no Params there.
        cmdSelect->setVisible(kod == 2);
        cmdGrid->setText(QStringLiteral("Copy"));
        cmdGrid->show();
    }
    if (sMaster.endsWith(CrLf))
        sMaster.chop(2);
    ucMast->Text(sMaster);
    // A search word of two or more characters selects the first matching master row and opens it
    // at once.
    if (kod >= 1 && kod <= 4 && sWrd.size() >= 2) {
        for (int i = 1; i <= ucMast->ListCount(); ++i) {
            if (msdet::NameMatches(ucMast->List(i), sWrd)) {
                ucMast->SetStrPos(i);
                ucMast_DblClick();
                break;
            }
        }
    }
    showModalKeepingLines();
    return mResult;
}

// The current rows are recorded before the modal run, and showEvent sets them again once the
// dialog is shown.
int frmMsDet::showModalKeepingLines()
{
    mMastLine = ucMast->ListIndex();
    mDetLine = ucDet->ListIndex();
    return modal::ShowModal(this);
}

void frmMsDet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mMastLine >= 1)
        ucMast->SetStrPos(mMastLine);
    if (mDetLine >= 1)
        ucDet->SetStrPos(mDetLine);
}

// The result is kept in mResult because Display returns that, not ShowModal's value; done receives
// it cut to int, e.g. -1 after Compare.
void frmMsDet::finish(long result)
{
    mResult = result;
    done(int(result));
}

QString frmMsDet::currentMaster() const
{
    return ucMast->List(ucMast->ListIndex());
}

void frmMsDet::ucMast_Click()
{
    if (mBuild == MsDetBuild::Library)
        return libMast_Click();
    if (mKod != 3 || mText.isEmpty())
        return;
    // In lookup mode the item's text, without any "f() ", gives a 1-based position in mText; the
    // detail list shows the text from there to its end.
    const int pos = msdet::ItemPosition(currentMaster().remove(QStringLiteral("f() ")));
    if (pos >= 1)
        ucDet->Text(mText.mid(pos - 1));
}

void frmMsDet::ucMast_DblClick()
{
    if (mBuild == MsDetBuild::Library)
        return libMast_DblClick();
    if (ucMast->ListIndex() < 1)
        return;
    const QString item = currentMaster();
    QString error;
    switch (mKod) {
    case 1: {
        if (!mCnn)
            return;
        QString table = item;
        // The table name is passed as a copy, and the fields come back in CatalogResult only when
        // the read succeeds.
        if (GetFieldList(table, *mCnn, true, &error))
            ucDet->Text(CatalogResult);
        break;
    }
    case 2:
        if (mCnn && GetProcText(item, *mCnn, QString(), &error))
            ucDet->Text(CatalogResult);
        break;
    case 3:
        finish(msdet::ItemPosition(item));
        break;
    case 4: {
        // In mode 4 the procedure name is the part after the row's last blank; a row without a
        // blank loads nothing.
        const qsizetype blank = item.lastIndexOf(QLatin1Char(' '));
        if (blank >= 0 && mCnn && GetProcText(item.mid(blank + 1), *mCnn, QString(), &error))
            ucDet->Text(CatalogResult);
        break;
    }
    default:
        break;
    }
    if (!error.isEmpty())
        qCInfo(lcMsDet) << "catalogue:" << error;
}

void frmMsDet::ucDet_DblClick()
{
    if (mBuild == MsDetBuild::Library)
        return libDet_DblClick();
    if (mKod != 3)
        return;
    const int current = ucDet->ListIndex();
    if (current < 1)
        return;
    const QString line = ucDet->List(current);
    // A link line is opened rather than chosen: a "NELGAR:" target goes to the help viewer
    // command, a target containing ".EXE " is started as a program, and anything else is opened by
    // the shell.
    if (line.left(6).toUpper() == QLatin1String("<HREF=")) {
        const QString target = msdet::LinkTarget(line, ProgramFolder::path());
        if (target.isEmpty())
            return;
        QString error;
        if (target.left(7).toUpper() == QLatin1String("NELGAR:"))
            sys::StartProgram(HelpViewerCmd + target.mid(7), sys::vbMinimizedFocus, &error);
        else if (target.contains(QStringLiteral(".EXE "), Qt::CaseInsensitive))
            sys::StartProgram(target, sys::vbMinimizedFocus, &error);
        else
            sys::ShellOpen(target, &error);
        if (!error.isEmpty())
            qCInfo(lcMsDet) << "link not opened:" << error;
        return;
    }
    const QString master = currentMaster();
    // Only a master row containing Chr(1) can answer a detail position, built from the item's
    // position, the lines above the clicked one and its index.
    if (!master.contains(QChar(1)))
        return;
    QStringList lines;
    for (int i = 1; i < current; ++i)
        lines << ucDet->List(i);
    finish(msdet::DetailPosition(msdet::ItemPosition(master), lines, current));
}

void frmMsDet::cmdSelect_Click()
{
    if (mBuild == MsDetBuild::Library)
        return libSelect_Click();
    if (mCompare) {
        // getValue(true) answers the selected row numbers separated by CR LF; exactly two must be
        // selected, and their text positions are joined as "12|40|" before closing with -1.
        const QString numbers = ucMast->getValue(true);
        const QStringList picked = numbers.split(CrLf, Qt::SkipEmptyParts);
        if (!numbers.contains(CrLf) || picked.size() != 2) {
            modal::MsgBox(QStringLiteral("Select two items to compare and press button again."));
            return;
        }
        mText.clear();
        for (const QString &n : picked) {
            QString item = ucMast->List(n.toInt());
            mText += QString::number(msdet::ItemPosition(item.remove(QStringLiteral("f() ")))) + QLatin1Char('|');
        }
        finish(-1);
        return;
    }
    QString text;
    if (mKod == 2) {
        // Mode 2 reloads the procedure text, trims and rejoins its lines, parses the header and
        // puts it on one line by turning CR LF into blanks.
        ucMast_DblClick();
        QString header;
        for (int i = 1; i <= ucDet->ListCount(); ++i)
            header += ucDet->List(i).trimmed() + CrLf;
        text = ParseProcHeader(header, true).replace(CrLf, QStringLiteral(" "));
    }
    if (mKod == 1 || mKod == 4) {
        if (ucMast->ListIndex() < 1)
            return;
        // The SELECT is built from the table and the selected fields; the callback lets the
        // builder ask the user for a table alias.
        text = msdet::MakeSelect(currentMaster(), ucDet->getValue(), mOra, [](const QString &proposal) {
            return modal::InputBox(QStringLiteral("Input Alias for a Table:"), QStringLiteral("Alias for table"),
                                   proposal);
        });
    }
    // An empty statement leaves the dialog open; otherwise it goes to the clipboard and the dialog
    // closes with 0.
    if (!text.isEmpty()) {
        textutils::CopyToClipboard(text, QStringLiteral("Select placed into ClipBoard."));
        finish(0);
    }
}

void frmMsDet::cmdGrid_Click()
{
    if (mBuild == MsDetBuild::Library)
        return libGrid_Click();
    if (mKod == 2 || mKod == 4) {
        ucMast_DblClick();
        const QString text = ucDet->Text();
        // Modes 2 and 4 reload the procedure, copy its whole text and close with 1.
        modal::MsgBox(QStringLiteral("Procedure copied into ClipBoard."));
        textutils::CopyToClipboard(text);
        finish(1);
        return;
    }
    if (mKod == 1 && ucMast->ListIndex() >= 1) {
        const QString sep(QChar(2));
        // Server, database, an empty field and the table are joined by Chr(2) for the table-keys
        // script of the Oracle or SQL Server folder.
        const QString params = CurServer + sep + CurDatabase + sep + sep + FixDots(currentMaster());
        const QString folder = mOra ? QStringLiteral("DBsProcOra") : QStringLiteral("DBsProc");
        runWizard(params, GetLvPath() + QStringLiteral("/WorkShop/") + folder + QStringLiteral("/TblKeys.txt"));
    }
}

void frmMsDet::cmdData_Click()
{
    if (ucMast->ListIndex() < 1 || !mCnn)
        return;
    const QString cs = mCnn->ConnectionString();
    const QString server = ConnValue(cs, QStringLiteral("Data Source="));
    // Oracle connections use the user ID as the database; when either key is missing from the
    // connection string nothing runs.
    const QString database = ConnValue(cs, mOra ? QStringLiteral("User ID=") : QStringLiteral("Initial Catalog="));
    if (server.isNull() || database.isNull())
        return;
    const QString sep(QChar(2));
    const QString params = server + sep + database + sep + FixDots(currentMaster()) + sep +
                           (mOra ? QStringLiteral("ORACLE") : QStringLiteral("MSSQL"));
    runWizard(params, ProgramFolder::file(QStringLiteral("\\Settings\\ShowGrid.kvz")));
}

void frmMsDet::runWizard(const QString &params, const QString &script)
{
    if (!LangObj)
        return;
    LangCommand(QStringLiteral("PutParams:") + params);
    // The script reads the table through the dialog's connection, lent for the run only.
    std::optional<ConnectionLoan> loan;
    if (mCnn)
        loan.emplace(*mCnn);
    LangCommand(QStringLiteral("RUN:") + script);
}

void frmMsDet::cmdCancel_Click()
{
    finish(0);
}

void frmMsDet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (mBuild == MsDetBuild::Library)
        return libLayout();
    // Layout uses at least 7500 by 8000 twips, even on a smaller window; the buttons stay 1300
    // twips from the right edge.
    const int w = std::max(width(), Px(7500));
    const int h = std::max(height(), Px(8000));
    ucMast->resize(w - Px(1500), ucMast->height());
    // While the master list is hidden on a shown dialog ("+::+"), the detail list keeps the
    // geometry Display gave it.
    if (ucMast->isVisible() || !isVisible())
        ucDet->resize(w - Px(340), h - ucDet->y() - Px(500));
    for (QPushButton *b : {cmdCancel, cmdGrid, cmdSelect, cmdData})
        b->move(w - Px(1300), b->y());
}

// ------------------------------------------------------------------------------------------------ library variant

long frmMsDet::Display(QString &sMaster, long kod, QString &sWrd, bool b_Ora, long nStr)
{
    mResult = 0;
    mText.clear();
    mSection.clear();
    cmdGrid->hide();
    cmdSelect->hide();
    cmdData->hide();
    mKod = kod;
    mOra = b_Ora;
    // Filter mode is asked for by sWrd being exactly Chr(1) and "Filtr"; the word is cleared,
    // Select reads OK, and after OK sWrd receives the master list's selected values.
    mFilter = sWrd == QString(QChar(1)) + QStringLiteral("Filtr");
    if (mFilter) {
        sWrd.clear();
        cmdSelect->setText(QStringLiteral(" OK"));
    }
    ucMast->Relayout();
    ucDet->Relayout();
    ucDet->OnOffMenu(QStringLiteral("Text"), false);
    // Mode 6 shows the master as text; the other modes show it as an uncoloured list.
    if (kod == 6) {
        ucMast->OnOffMenu(QStringLiteral("Text"), false);
    } else {
        ucMast->OnOffMenu(QStringLiteral("List"), false);
        ucMast->noColor = true;
    }
    const QString code = b_Ora ? QStringLiteral("ORA") : QStringLiteral("SQL");
    switch (kod) {
    case 1:
        setWindowTitle(QStringLiteral("Show Tables and fields"));
        ucDet->sGrid(QStringLiteral(",3500,7500"));
        if (!mFilter)
            cmdSelect->setText(QStringLiteral("Select"));
        cmdSelect->show();
        // The Grid button appears only when a grid opener was supplied.
        if (mReaders.openGrid) {
            cmdGrid->setText(QStringLiteral("Grid"));
            cmdGrid->show();
        }
        break;
    case 2:
    case 4:
        setWindowTitle(QStringLiteral("Show Procedures and text"));
        ucDet->sGrid(code);
        cmdSelect->setText(QStringLiteral("Params"));
        // A row of mode 4 may be a trigger line: there is no call to build from it.
        cmdSelect->setVisible(kod == 2 || mFilter);
        if (mFilter)
            cmdSelect->setText(QStringLiteral(" OK"));
        cmdGrid->setText(QStringLiteral("Copy"));
        cmdGrid->show();
        break;
    case 3:
    case 5: {
        setWindowTitle(QStringLiteral("LookUp Dialog"));
        if (sWrd == QLatin1String("::"))
            ucDet->sGrid(QStringLiteral("TEXT"));
        const QString rows = msdet::LookUpItems(sMaster, sWrd);
        if (rows.isEmpty())
            return 0;
        mText = sMaster;
        ucMast->Text(rows);
        ucMast->SetStrPos(1);
        libMast_Click();
        // In lookup modes Select toggles the list sizes, starting at " Max".
        cmdSelect->setText(QStringLiteral(" Max"));
        cmdSelect->show();
        break;
    }
    case 6: {
        cmdCancel->hide();
        ucMast->sGrid(code);
        ucDet->sGrid(code);
        QString error;
        // Mode 6 shows sWrd's source in the detail list and sMaster's above it; a failed empty
        // read shows "Error: " and the reason instead.
        const QString second = mReaders.procSource ? mReaders.procSource(sWrd, &error) : QString();
        showCatalogue(second, error);
        error.clear();
        const QString first = mReaders.procSource ? mReaders.procSource(sMaster, &error) : QString();
        ucMast->Text(first.isEmpty() && !error.isEmpty() ? QStringLiteral("Error: ") + error : first);
        break;
    }
    default:
        break;
    }
    if (kod != 3 && kod != 5 && kod != 6) {
        if (sMaster.endsWith(CrLf))
            sMaster.chop(2);
        ucMast->Text(sMaster);
        // Here a matching row is only selected; the open below loads whichever row is selected,
        // and none means nothing loads.
        if (sWrd.size() >= 2) {
            for (int i = 1; i <= ucMast->ListCount(); ++i) {
                if (msdet::NameMatches(ucMast->List(i), sWrd)) {
                    ucMast->SetStrPos(i);
                    break;
                }
            }
        }
        libMast_DblClick();
        if (nStr >= 2)
            ucDet->SetStrPos(int(nStr));
    }
    libLayout();
    if (mFilter)
        setWindowTitle(QStringLiteral("Select Items and press OK button."));
    showModalKeepingLines();
    if (mFilter && mResult > 0)
        sWrd = ucMast->getValue();
    // In mode 2 with a non-zero nStr the answer is the detail line selected when the dialog
    // closed.
    if (kod == 2 && nStr != 0)
        mResult = ucDet->ListIndex();
    // A section taken by a mode-5 double click replaces the caller's text.
    if (!mSection.isEmpty())
        sMaster = mSection;
    return mResult;
}

void frmMsDet::showCatalogue(const QString &text, const QString &error)
{
    // A failed read shows why in the detail list; the dialog stays usable.
    ucDet->Text(text.isEmpty() && !error.isEmpty() ? QStringLiteral("Error: ") + error : text);
}

void frmMsDet::libMast_Click()
{
    if ((mKod != 3 && mKod != 5) || mText.isEmpty())
        return;
    // Unlike the workbench build, the row is used as it stands, with no "f() " removed.
    const int pos = msdet::ItemPosition(currentMaster());
    if (pos >= 1)
        ucDet->Text(mText.mid(pos - 1));
}

void frmMsDet::libMast_DblClick()
{
    if (ucMast->ListIndex() < 1)
        return;
    const QString row = currentMaster();
    QString error;
    switch (mKod) {
    case 1: {
        QString table = row;
        const QString fields = mReaders.tableFields ? mReaders.tableFields(table, &error) : QString();
        showCatalogue(fields, error);
        break;
    }
    case 2: {
        QString name = row;
        const QString text = mReaders.procSource ? mReaders.procSource(name, &error) : QString();
        showCatalogue(text, error);
        break;
    }
    case 3:
        finish(msdet::ItemPosition(row));
        break;
    case 4: {
        const qsizetype blank = row.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        QString name = row.mid(blank + 1);
        const QString text = mReaders.procSource ? mReaders.procSource(name, &error) : QString();
        showCatalogue(text, error);
        break;
    }
    case 5:
        // Mode 5 refreshes the detail text and takes its section in one step.
        libMast_Click();
        libDet_DblClick();
        break;
    default:
        break;
    }
}

void frmMsDet::libDet_DblClick()
{
    const int current = ucDet->ListIndex();
    if (mKod == 3) {
        if (current < 1)
            return;
        const QString master = currentMaster();
        if (!master.contains(QChar(1)))
            return;
        QStringList lines;
        for (int i = 1; i < current; ++i)
            lines << ucDet->List(i);
        finish(msdet::DetailPosition(msdet::ItemPosition(master), lines, current));
    } else if (mKod == 5) {
        QStringList lines;
        // The section runs from the first detail line up to, not including, the next line starting
        // with "::"; the first line may itself start with "::". The dialog closes with the master
        // row number.
        for (int i = 1; i <= ucDet->ListCount(); ++i) {
            const QString line = ucDet->List(i);
            if (i > 1 && line.startsWith(QLatin1String("::")))
                break;
            lines << line;
        }
        mSection = msdet::SectionText(lines);
        finish(ucMast->ListIndex());
    }
}

void frmMsDet::libSelect_Click()
{
    if (mFilter) {
        finish(1);
        return;
    }
    if (mKod == 3 || mKod == 5) {
        // " Max" enlarges the master list to 5650 twips and moves a 1750-twip detail list down to
        // 6000; " Min" restores the usual sizes.
        const bool max = cmdSelect->text() == QLatin1String(" Max");
        if (max) {
            ucDet->setGeometry(Px(105), Px(6000), ucDet->width(), Px(1750));
            ucMast->resize(ucMast->width(), Px(5650));
        } else {
            ucDet->setGeometry(Px(105), Px(2910), ucDet->width(), Px(4800));
            ucMast->resize(ucMast->width(), Px(2640));
        }
        cmdSelect->setText(max ? QStringLiteral(" Min") : QStringLiteral(" Max"));
        return;
    }
    QString text;
    if (mKod == 2) {
        libMast_DblClick();
        QStringList lines;
        for (int i = 1; i <= ucDet->ListCount(); ++i)
            lines << ucDet->List(i);
        text = msdet::LibParams(lines);
    } else if (mKod == 1) {
        if (ucMast->ListIndex() < 1)
            return;
        const QString row = currentMaster();
        const QString proposal = mReaders.alias ? mReaders.alias(row) : QString();
        // The statement's first line is dropped before it goes to the clipboard.
        text = msdet::DropFirstLine(msdet::LibSelect(row, ucDet->getValue(), mOra, proposal, [](const QString &p) {
            return modal::InputBox(QStringLiteral("Input Alias for a Table:"), QStringLiteral("Alias for table"), p);
        }));
    } else {
        return;
    }
    modal::MsgBox(QStringLiteral("Select placed into ClipBoard."), modal::vbInformation);
    textutils::CopyToClipboard(text);
    finish(0);
}

void frmMsDet::libGrid_Click()
{
    if (mKod != 2 && mKod != 4) {
        if (!mReaders.openGrid || ucMast->ListIndex() < 1)
            return;
        const QString row = currentMaster();
        const QString proposal = mReaders.alias ? mReaders.alias(row) : QString();
        const QString sql = msdet::LibSelect(row, ucDet->getValue(), mOra, proposal, [](const QString &p) {
            return modal::InputBox(QStringLiteral("Input Alias for a Table:"), QStringLiteral("Alias for table"), p);
        });
        // When a grid is already on screen the statement is handed over through the clipboard and
        // the dialog closes with 1; otherwise the grid is opened and the dialog stays.
        if (mReaders.gridOnScreen && mReaders.gridOnScreen()) {
            sys::ClearClipboard();
            sys::SetClipboardText(sql);
            finish(1);
            return;
        }
        mReaders.openGrid(sql, mOra);
        return;
    }
    libMast_DblClick();
    const QString text = ucDet->Text();
    modal::MsgBox(QStringLiteral("Procedure copied into ClipBoard."));
    textutils::CopyToClipboard(text);
    finish(1);
}

void frmMsDet::libLayout()
{
    const int w = width();
    const int h = height();
    // Only from 8000 twips wide do the lists widen and the buttons move; mode 6 gives the master
    // list the full width, since it hides Cancel and shows no other button.
    if (w >= Px(8000)) {
        ucMast->resize(w - (mKod == 6 ? Px(400) : Px(1480)), ucMast->height());
        ucDet->resize(w - Px(400), ucDet->height());
        for (QPushButton *b : {cmdCancel, cmdGrid, cmdSelect})
            b->move(w - Px(1250), b->y());
    }
    // From 7000 twips high, mode 6 splits the height into two equal lists; other modes let the
    // detail list reach 3420 twips above the bottom, at least 300 twips tall.
    if (h >= Px(7000)) {
        if (mKod == 6) {
            ucMast->resize(ucMast->width(), h / 2 - Px(500));
            ucDet->setGeometry(ucDet->x(), ucMast->y() + ucMast->height() + Px(100), ucDet->width(), ucMast->height());
        } else {
            ucDet->resize(ucDet->width(), std::max(Px(300), h - Px(3420)));
        }
    }
}

void ShowWholeText(const QString &text)
{
    // Shows a text read-only through the "+::+" lookup, with no connection; the result is not
    // used.
    frmMsDet dlg;
    QString master = text;
    QString word = QStringLiteral("+::+");
    dlg.Display(master, 3, word, nullptr);
}
