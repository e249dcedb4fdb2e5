/*
 * Shows a history text in a ucListBox and returns the picked line's number. OK and a double click
 * store the list index and hide the form; Cancel stores 0 and hides it. The buttons only hide the
 * form, and Display reads mIndex once modal::ShowModal returns.
 */
#include "workbench/dialogs/frmHist.h"

#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QPushButton>

namespace {

int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

frmHist::frmHist(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHist"));
    setWindowTitle(QStringLiteral("Select item"));
    ucList = new ucListBox(this);
    ucList->setObjectName(QStringLiteral("ucList"));
    ucList->setGeometry(Px(150), Px(120), Px(10455), Px(6240));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Px(3795), Px(6585), Px(1200), Px(330));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(5805), Px(6585), Px(1200), Px(330));
    setFixedSize(Px(10740), Px(7020));
    connect(cmdOk, &QPushButton::clicked, this, &frmHist::cmdOk_Click);
    connect(ucList, &ucListBox::DblClick, this, &frmHist::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        mIndex = 0;
        hide();
    });
}

void frmHist::cmdOk_Click()
{
    mIndex = ucList->ListIndex();
    hide();
}

long frmHist::Display(const QString &strShow, const QString &sStyle)
{
    // Reset first, so the message path and any close other than OK return 0.
    mIndex = 0;
    if (strShow.size() < 2) {
        modal::MsgBox(QStringLiteral("There is no history yet."));
        return 0;
    }
    ucList->sGrid(sStyle);
    ucList->Text(strShow);
    modal::ShowModal(this);
    return mIndex;
}
