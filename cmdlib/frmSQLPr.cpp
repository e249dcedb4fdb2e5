/*
 * Builds and runs the "Input Parameters" prompt. The constructor lays out nine label and box pairs
 * at fixed twip positions and hides them all. Display fills and shows as many pairs as the item
 * text asks for. Each box's textChanged runs CheckOk, so OK is enabled only while every shown box
 * holds text. OK turns the shown pairs back into "|label=value|" items in mResult and hides the
 * window, while Cancel empties mResult; Display returns mResult once the modal run ends.
 */
#include "cmdlib/frmSQLPr.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using forms::TwipsToPixels;

namespace virmont {

namespace {
// Label tops in twips for the nine rows. The boxes follow 315 + 723 * i instead, so label i sits
// just above box i (label 0 at 75, box 0 at 315).
const int kLabelTops[9] = {75, 800, 1525, 2250, 2975, 3700, 4425, 5150, 5880};
const int kFormWidth = 4680;
const int kFormHeight = 7035;
} // namespace

frmSQLPr::frmSQLPr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSQLPr"));
    setWindowTitle(QStringLiteral("Input Parameters"));
    for (int i = 0; i < 9; ++i) {
        lbltxt[i] = new QLabel(this);
        lbltxt[i]->setObjectName(QStringLiteral("lbltxt%1").arg(i + 1));
        lbltxt[i]->setGeometry(TwipsToPixels(165), TwipsToPixels(kLabelTops[i]), TwipsToPixels(4395),
                               TwipsToPixels(240));
        lbltxt[i]->hide();
        txt[i] = new QLineEdit(this);
        txt[i]->setObjectName(QStringLiteral("txt%1").arg(i + 1));
        txt[i]->setGeometry(TwipsToPixels(135), TwipsToPixels(315 + 723 * i), TwipsToPixels(4395),
                            TwipsToPixels(360));
        txt[i]->hide();
        // Every edit rechecks whether OK may be pressed.
        connect(txt[i], &QLineEdit::textChanged, this, &frmSQLPr::CheckOk);
    }
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdOk->setDefault(false);
    cmdOk->setGeometry(TwipsToPixels(990), TwipsToPixels(6630), TwipsToPixels(1200), TwipsToPixels(330));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->setGeometry(TwipsToPixels(2490), TwipsToPixels(6615), TwipsToPixels(1200), TwipsToPixels(330));
    // Tab runs through the nine boxes in order, then OK, then Cancel; Qt's focus chain passes over
    // the hidden boxes.
    for (int i = 0; i < 8; ++i)
        setTabOrder(txt[i], txt[i + 1]);
    setTabOrder(txt[8], cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    resize(TwipsToPixels(kFormWidth), TwipsToPixels(kFormHeight));

    // Each shown pair becomes one item wrapped in bars, so boxes A and B holding 1 and 2 give
    // "|A=1||B=2|". Display reads that form back, because it skips the empty items between double
    // bars.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        mResult.clear();
        for (int i = 0; i < 9; ++i)
            if (!txt[i]->isHidden())
                mResult += QStringLiteral("|") + lbltxt[i]->text() + QStringLiteral("=") + txt[i]->text()
                           + QStringLiteral("|");
        hide();
    });
    // Cancel leaves mResult empty, so Display returns "".
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        mResult.clear();
        hide();
    });
}

// OK is enabled only while no shown box is empty; when no box is shown at all it is enabled.
void frmSQLPr::CheckOk()
{
    for (int i = 0; i < 9; ++i) {
        if (!txt[i]->isHidden() && txt[i]->text().isEmpty()) {
            cmdOk->setEnabled(false);
            return;
        }
    }
    cmdOk->setEnabled(true);
}

QString frmSQLPr::Display(const QString &sParm)
{
    // Cleared first, so closing the window without OK or Cancel also returns "".
    mResult.clear();
    if (sParm.size() < 3)
        return QString();
    // Only text followed by "|" is an item; empty items are skipped; at most nine are used.
    QStringList items = sParm.split(QLatin1Char('|'));
    // split leaves the text after the last bar as its final piece. Dropping that piece means
    // "A=1|B" yields only A, and "A=1|" yields A as well.
    items.removeLast();
    int shown = 0;
    int bottom = 0;
    int longest = 0;
    for (const QString &item : items) {
        if (shown == 9)
            break;
        if (item.isEmpty())
            continue;
        const int eq = int(item.indexOf(QLatin1Char('=')));
        // An item without "=" is all label and gets an empty box. Only the first "=" splits, so
        // "x=a=b" shows label x with value a=b.
        const QString label = eq < 0 ? item : item.left(eq);
        const QString value = eq < 0 ? QString() : item.mid(eq + 1);
        lbltxt[shown]->setText(label);
        lbltxt[shown]->show();
        txt[shown]->setText(value);
        txt[shown]->show();
        // bottom is the form height needed, in twips: the top of the last shown box plus 1500 for
        // the buttons. For example, 9 items give 315 + 723*8 + 1500 = 7599.
        bottom = 315 + 723 * shown + 1500;
        longest = std::max(longest, int(label.size()));
        ++shown;
    }
    int widthTw = kFormWidth;
    int heightTw = kFormHeight;
    // True whenever an item was shown, since bottom is then at least 1815. d shifts both buttons
    // by the change in height: 9 items move them down 564 twips, and one item moves them up 5220.
    if (bottom > 100) {
        const int d = bottom - heightTw;
        heightTw = bottom;
        cmdOk->move(cmdOk->x(), TwipsToPixels(6630 + d));
        cmdCancel->move(cmdCancel->x(), TwipsToPixels(6615 + d));
        // A label of 39 characters or more widens the form by 3000 twips, stretches all nine boxes
        // to 7400 and shifts the buttons 1500 to the right.
        if (longest >= 39) {
            widthTw += 3000;
            for (QLineEdit *box : txt)
                box->resize(TwipsToPixels(7400), box->height());
            cmdOk->move(TwipsToPixels(990 + 1500), cmdOk->y());
            cmdCancel->move(TwipsToPixels(2490 + 1500), cmdCancel->y());
        }
    }
    resize(TwipsToPixels(widthTw), TwipsToPixels(heightTw));
    // OK starts disabled, and CheckOk then enables it only if every shown box already has a value.
    cmdOk->setEnabled(false);
    CheckOk();
    modal::ShowModal(this);
    return mResult;
}

} // namespace virmont
