/*
 * Asks for up to nine named parameters and hands them back in the same "|name=value|" form they
 * came in. Display parses the string into label and box pairs, sizes the form to the rows used and
 * shows it modally. OK stays disabled until CheckOk finds no visible box empty, and each edit
 * reruns CheckOk through boxChanged. OK builds the answer from the visible rows; Cancel leaves it
 * empty. The Workbench variant adds a tiled background and a focus timer, and the Library variant
 * takes OK off Enter.
 */
#include "workbench/dialogs/frmSQLPr.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using forms::TwipsToPixels;

namespace {
// These are the label tops in twips. Each box sits at 315 + 723 × row, just below its label.
const int kLabelTops[9] = {75, 800, 1525, 2250, 2975, 3700, 4425, 5150, 5880};
const int kFormWidth = 4680;
const int kFormHeight = 7035;
const int kTileTwips = 800;

// The form's background picture: a soft paper grain, one 800-twip tile.
QPixmap makeTile()
{
    // The tile is a square 800 twips a side, with faint horizontal lines every 4 pixels and
    // vertical ones every 8 pixels, starting at 2.
    const int side = TwipsToPixels(kTileTwips);
    QPixmap pm(side, side);
    pm.fill(QColor(0xEE, 0xEC, 0xE4));
    QPainter p(&pm);
    p.setPen(QColor(0xE4, 0xE1, 0xD6));
    for (int i = 0; i < side; i += 4)
        p.drawLine(0, i, side, i);
    p.setPen(QColor(0xF4, 0xF2, 0xEC));
    for (int i = 2; i < side; i += 8)
        p.drawLine(i, 0, i, side);
    return pm;
}
} // namespace

frmSQLPr::frmSQLPr(Variant variant, QWidget *parent) : QDialog(parent), m_variant(variant)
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
        connect(txt[i], &QLineEdit::textChanged, this, &frmSQLPr::boxChanged);
    }
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(TwipsToPixels(990), TwipsToPixels(6630), TwipsToPixels(1200), TwipsToPixels(330));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->setGeometry(TwipsToPixels(2490), TwipsToPixels(6615), TwipsToPixels(1200), TwipsToPixels(330));
    // In the Library variant, Enter in a box does not press OK.
    const bool okDefault = m_variant != Variant::Library;
    cmdOk->setAutoDefault(okDefault);
    cmdOk->setDefault(okDefault);
    for (int i = 0; i < 8; ++i)
        setTabOrder(txt[i], txt[i + 1]);
    setTabOrder(txt[8], cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    resize(TwipsToPixels(kFormWidth), TwipsToPixels(kFormHeight));

    // Only the Workbench variant gets the background and the timer. tmr stays null otherwise,
    // which showEvent and tmr_Timer check.
    if (m_variant == Variant::Workbench) {
        m_tile = makeTile();
        tmr = new QTimer(this);
        tmr->setObjectName(QStringLiteral("tmr"));
        tmr->setInterval(200);
        connect(tmr, &QTimer::timeout, this, &frmSQLPr::tmr_Timer);
    }
    connect(cmdOk, &QPushButton::clicked, this, &frmSQLPr::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSQLPr::cmdCancel_Click);
}

void frmSQLPr::cmdOk_Click()
{
    mResult.clear();
    // For example, labels A and B with values 1 and 2 give "|A=1||B=2|".
    for (int i = 0; i < 9; ++i)
        if (!txt[i]->isHidden())
            mResult += QStringLiteral("|") + lbltxt[i]->text() + QStringLiteral("=") + txt[i]->text()
                       + QStringLiteral("|");
    hide();
}

void frmSQLPr::cmdCancel_Click()
{
    mResult.clear();
    hide();
}

void frmSQLPr::tmr_Timer()
{
    // The timer repeats every 200 ms, so it is stopped after its first tick.
    if (tmr)
        tmr->stop();
    txt[0]->setFocus();
}

void frmSQLPr::boxChanged()
{
    CheckOk();
}

void frmSQLPr::CheckOk()
{
    for (int i = 0; i < 9; ++i) {
        // Hidden boxes don't count; any empty visible one disables OK.
        if (!txt[i]->isHidden() && txt[i]->text().isEmpty()) {
            cmdOk->setEnabled(false);
            return;
        }
    }
    cmdOk->setEnabled(true);
}

void frmSQLPr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first box gets the focus 200 ms after showing, but only when it is in use.
    if (tmr && !txt[0]->isHidden()) {
        update();
        tmr->start();
    }
}

void frmSQLPr::paintEvent(QPaintEvent *event)
{
    if (m_tile.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    // Tiles every 800 twips, column by column, at most 100 x 100 of them.
    QPainter p(this);
    const int step = TwipsToPixels(kTileTwips);
    // Because of x <= width(), a last partial tile is drawn past the right and bottom edges.
    for (int cx = 0, x = 0; cx < 100 && x <= width(); ++cx, x += step)
        for (int cy = 0, y = 0; cy < 100 && y <= height(); ++cy, y += step)
            p.drawPixmap(x, y, m_tile);
}

QString frmSQLPr::Display(const QString &sParm)
{
    mResult.clear();
    // Under three characters the dialog is not shown, and "" comes back.
    if (sParm.size() < 3)
        return QString();
    // Only text followed by "|" is an item; empty items are skipped; at most nine are used.
    QStringList items = sParm.split(QLatin1Char('|'));
    // The piece after the last "|" is dropped. "|A=1||B=|" gives "", "A=1", "", "B=", so two rows
    // show: A with 1, and B empty. Text with no "|" shows no rows.
    items.removeLast();
    int shown = 0;
    int bottom = 0;
    int longest = 0;
    for (const QString &item : std::as_const(items)) {
        if (shown == 9)
            break;
        if (item.isEmpty())
            continue;
        const int eq = int(item.indexOf(QLatin1Char('=')));
        // An item without "=" becomes the label, with an empty value.
        const QString label = eq < 0 ? item : item.left(eq);
        const QString value = eq < 0 ? QString() : item.mid(eq + 1);
        lbltxt[shown]->setText(label);
        lbltxt[shown]->show();
        // With signals blocked, filling a box does not run CheckOk; the check runs once after the
        // loop.
        txt[shown]->blockSignals(true);
        txt[shown]->setText(value);
        txt[shown]->blockSignals(false);
        txt[shown]->show();
        // This is the last row's box top plus 1500 twips. Two rows give 315 + 723 + 1500 = 2538.
        bottom = 315 + 723 * shown + 1500;
        longest = std::max(longest, int(label.size()));
        ++shown;
    }
    int widthTw = kFormWidth;
    int heightTw = kFormHeight;
    // This holds whenever a row is shown. Two rows give d = 2538 − 7035 = −4497, which puts OK at
    // 2133 twips.
    if (bottom > 100) {
        const int d = bottom - heightTw;
        heightTw = bottom;
        cmdOk->move(cmdOk->x(), TwipsToPixels(6630 + d));
        cmdCancel->move(cmdCancel->x(), TwipsToPixels(6615 + d));
        // Labels of 39 characters or more widen the form by 3000 twips and the boxes to 7400, and
        // shift both buttons 1500 to the right.
        if (longest >= 39) {
            widthTw += 3000;
            for (QLineEdit *box : txt)
                box->resize(TwipsToPixels(7400), box->height());
            cmdOk->move(TwipsToPixels(990 + 1500), cmdOk->y());
            cmdCancel->move(TwipsToPixels(2490 + 1500), cmdCancel->y());
        }
    }
    resize(TwipsToPixels(widthTw), TwipsToPixels(heightTw));
    cmdOk->setEnabled(false);
    // In the Viewer variant, OK stays disabled until an edit runs CheckOk.
    if (m_variant != Variant::Viewer)
        CheckOk();
    modal::ShowModal(this);
    return mResult;
}
