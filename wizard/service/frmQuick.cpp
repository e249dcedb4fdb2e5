/*
 * A fixed-size modal dialog that prints the sixteen colour numbers into a picture box, each line
 * in the colour it names, above a Cancel button that rejects the dialog. QBColorView sets ViewMode
 * to 1 and shows the dialog modally. From then on, the table is printed whenever the window
 * becomes active.
 */
#include "wizard/service/frmQuick.h"

#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QEvent>
#include <QPushButton>

namespace orvane {

frmQuick::frmQuick(QWidget *parent)
    : QDialog(parent)
{
    using forms::TwipsToPixels;
    setWindowTitle(QStringLiteral("Quick Reminder"));
    // All sizes and positions are given in twips and converted to pixels, so the layout keeps the
    // same proportions at any screen resolution.
    setFixedSize(TwipsToPixels(4965), TwipsToPixels(4575));
    pic = new forms::PictureBox(this);
    pic->setGeometry(TwipsToPixels(97), TwipsToPixels(255), TwipsToPixels(4770), TwipsToPixels(3855));
    pic->setFontName(QStringLiteral("Arial"));
    pic->setFontSize(9.75);
    pic->setFontBold(true);
    // White background: QBColor(15) is the last colour of the sixteen-colour table.
    pic->setBackColor(forms::QBColor(15));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(TwipsToPixels(1965), TwipsToPixels(4200), TwipsToPixels(1035), TwipsToPixels(300));
    cmdCancel->setAutoDefault(false);
    // Escape presses Cancel: QDialog rejects on Escape, which ends the modal display the same way.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmQuick::QBColorView()
{
    ViewMode = 1;
    modal::ShowModal(this);
}

QStringList frmQuick::ColourLines()
{
    QStringList lines;
    for (int n = 0; n <= 15; ++n)
        lines << QStringLiteral("QBColor(%1)").arg(n);
    return lines;
}

void frmQuick::PrintTable()
{
    // The picture is cleared first, because each activation prints the table again and would
    // otherwise add a second copy below the first.
    pic->Cls();
    const QStringList lines = ColourLines();
    for (int n = 0; n < lines.size(); ++n) {
        // Line n is drawn in colour n, so the text "QBColor(4)" appears in QBColor(4).
        pic->setForeColor(forms::QBColor(n));
        pic->Print(lines.at(n));
    }
}

bool frmQuick::event(QEvent *e)
{
    // While ViewMode keeps its default 0, activation prints nothing.
    if (e->type() == QEvent::WindowActivate && ViewMode == 1)
        PrintTable();
    return QDialog::event(e);
}

} // namespace orvane
