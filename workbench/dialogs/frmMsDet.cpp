#include "workbench/dialogs/frmMsDet.h"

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
    return v.isNull() ? QStringLiteral("") : v;
}

} // namespace

frmMsDet::frmMsDet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsDet"));
    setModal(true);
    ucMast = new ucListBox(this);
    ucMast->setObjectName(QStringLiteral("ucMast"));
    ucMast->setGeometry(Px(120), Px(105), Px(10305), Px(2640));
    ucDet = new ucListBox(this);
    ucDet->setObjectName(QStringLiteral("ucDet"));
    ucDet->setGeometry(Px(150), Px(2865), Px(11445), Px(4800));
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 120);
    cmdSelect = makeButton(this, QStringLiteral("cmdSelect"), QStringLiteral("Select"), 660);
    cmdGrid = makeButton(this, QStringLiteral("cmdGrid"), QStringLiteral("Grid"), 1260);
    cmdData = makeButton(this, QStringLiteral("cmdData"), QStringLiteral("Data"), 2415);
    cmdData->hide();
    for (QPushButton *b : {cmdCancel, cmdSelect, cmdGrid, cmdData})
        b->setAutoDefault(false);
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
        if (items.isEmpty())
            return 0;
        mText = sMaster;
        ucMast->Text(items);
        ucMast->SetStrPos(1);
        ucMast_Click();
        showModalKeepingLines();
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
    if (mKod != 3 || mText.isEmpty())
        return;
    const int pos = msdet::ItemPosition(currentMaster().remove(QStringLiteral("f() ")));
    if (pos >= 1)
        ucDet->Text(mText.mid(pos - 1));
}

void frmMsDet::ucMast_DblClick()
{
    if (ucMast->ListIndex() < 1)
        return;
    const QString item = currentMaster();
    QString error;
    switch (mKod) {
    case 1: {
        if (!mCnn)
            return;
        QString table = item;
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
    if (mKod != 3)
        return;
    const int current = ucDet->ListIndex();
    if (current < 1)
        return;
    const QString line = ucDet->List(current);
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
    if (!master.contains(QChar(1)))
        return;
    QStringList lines;
    for (int i = 1; i < current; ++i)
        lines << ucDet->List(i);
    finish(msdet::DetailPosition(msdet::ItemPosition(master), lines, current));
}

void frmMsDet::cmdSelect_Click()
{
    if (mCompare) {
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
        ucMast_DblClick();
        QString header;
        for (int i = 1; i <= ucDet->ListCount(); ++i)
            header += ucDet->List(i).trimmed() + CrLf;
        text = ParseProcHeader(header, true).replace(CrLf, QStringLiteral(" "));
    }
    if (mKod == 1 || mKod == 4) {
        if (ucMast->ListIndex() < 1)
            return;
        text = msdet::MakeSelect(currentMaster(), ucDet->getValue(), mOra, [](const QString &proposal) {
            return modal::InputBox(QStringLiteral("Input Alias for a Table:"), QStringLiteral("Alias for table"),
                                   proposal);
        });
    }
    if (!text.isEmpty()) {
        textutils::CopyToClipboard(text, QStringLiteral("Select placed into ClipBoard."));
        finish(0);
    }
}

void frmMsDet::cmdGrid_Click()
{
    if (mKod == 2 || mKod == 4) {
        ucMast_DblClick();
        const QString text = ucDet->Text();
        modal::MsgBox(QStringLiteral("Procedure copied into ClipBoard."));
        textutils::CopyToClipboard(text);
        finish(1);
        return;
    }
    if (mKod == 1 && ucMast->ListIndex() >= 1) {
        const QString sep(QChar(2));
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
    const int w = std::max(width(), Px(7500));
    const int h = std::max(height(), Px(8000));
    ucMast->resize(w - Px(1500), ucMast->height());
    if (ucMast->isVisible() || !isVisible())
        ucDet->resize(w - Px(340), h - ucDet->y() - Px(500));
    for (QPushButton *b : {cmdCancel, cmdGrid, cmdSelect, cmdData})
        b->move(w - Px(1300), b->y());
}

void ShowWholeText(const QString &text)
{
    frmMsDet dlg;
    QString master = text;
    QString word = QStringLiteral("+::+");
    dlg.Display(master, 3, word, nullptr);
}
