/*
 * Builds the program's modal pick menu. The constructor creates the list and two buttons, and
 * wires OK, Cancel and a double click in the list to two handlers; each handler only sets mOk and
 * hides the dialog. Display colours and sizes the window in twips, loads the lines and runs the
 * dialog through modal::ShowModal. When that returns, it turns mOk and the list's selection into
 * the answer.
 */
#include "workbench/shell/frmMenu.h"

#include "controls/ucListBox.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QPushButton>

using forms::TwipsToPixels;

namespace {

// Positions a child in twips; every coordinate goes through TwipsToPixels, so the layout numbers
// below are all twips.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// One background colour for both the dialog's window palette and the list, split into its red,
// green and blue parts where it is applied.
constexpr forms::Color kMenuBack = 0xA6BFCA;

} // namespace

frmMenu::frmMenu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Select Item"));
    ucLst = new ucListBox(this, ControlBuild::Workbench);
    ucLst->setObjectName(QStringLiteral("ucLst"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOk, &QPushButton::clicked, this, &frmMenu::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenu::cmdCancel_Click);
    // A double click takes the same path as OK, so it also sets mOk to 1 and hides the dialog.
    connect(ucLst, &ucListBox::DblClick, this, &frmMenu::cmdOk_Click);
}

QString frmMenu::Display(const QString &ikd, bool b_Opt)
{
    // Reset on each call, so an OK from an earlier opening cannot count now; closing by the close
    // box leaves it at 0.
    mOk = 0;
    mOpt = b_Opt;
    ucLst->iColor = int(0xEAEAEA);
    ucLst->sGrid(QStringLiteral("TEXT"));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(forms::RedOf(kMenuBack), forms::GreenOf(kMenuBack), forms::BlueOf(kMenuBack)));
    setPalette(pal);
    setAutoFillBackground(true);
    ucLst->BackColor(kMenuBack);

    // A short menu gets the compact layout.
    setFixedSize(TwipsToPixels(8400), TwipsToPixels(5235));
    place(ucLst, 83, 90, 8235, 4560);
    int buttonTop = 4785;
    // Counts CR characters: five lines joined by CR LF hold four, fewer than 8, so the window
    // shrinks to 4050 twips high, the list to 3500 and the buttons move up to 3725.
    if (ikd.count(QLatin1Char('\r')) < 8) {
        setFixedSize(TwipsToPixels(8400), TwipsToPixels(4550 - 500));
        place(ucLst, 83, 90, 8235, 3500);
        buttonTop = 3725;
    }
    place(cmdOk, 2340, buttonTop, 1200, 330);
    place(cmdCancel, 4860, buttonTop, 1200, 330);

    ucLst->Text(ikd);
    ucLst->setFocus();
    modal::ShowModal(this);

    // Only an index above 0 after OK gives an answer; otherwise the result is "" even if OK was
    // pressed.
    if (mOk >= 1 && ucLst->ListIndex() > 0)
        return vb::Trim(QString::number(ucLst->ListIndex()));
    return QString();
}

void frmMenu::cmdOk_Click()
{
    mOk = 1;
    hide();
}

void frmMenu::cmdCancel_Click()
{
    mOk = 0;
    hide();
}
