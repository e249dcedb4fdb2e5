/*
 * Builds the show parameters dialog: two check boxes, the fade and background lists, the delay
 * field and a decorative strip under the OK button. Display clears an OK mark kept in the OK
 * button's "Tag" property, fills the controls from the pipe-separated text, runs the dialog
 * modally and reports whether OK set that mark again. Values then reads the controls back as
 * numbers and text.
 */
#include "viewer/frmParam.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace viewer {

frmParam::frmParam(QWidget *parent)
    : QDialog(parent), chkMovie(new QCheckBox(this)), chkCmnt(new QCheckBox(this)), cmbFade(new QComboBox(this)),
      cmbBgrnd(new QComboBox(this)), txtDelay(new QLineEdit(QStringLiteral("3"), this)),
      cmdOk(new QPushButton(QStringLiteral("OK"), this)), Pict(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Parameters"));
    // The list position is the fade number of the parameter text, so these entries must keep their
    // order.
    cmbFade->addItems({QStringLiteral("(None)"), QStringLiteral("Simple"), QStringLiteral("Frame"),
                       QStringLiteral("List"), QStringLiteral("Black & White"), QStringLiteral("Circled")});
    cmbBgrnd->addItems({QStringLiteral("(None)"), QStringLiteral("Lively"), QStringLiteral("Smooth"),
                        QStringLiteral("Gradient"), QStringLiteral("Simple Color"), QStringLiteral("Black"),
                        QStringLiteral("Grey"), QStringLiteral("Blue"), QStringLiteral("GreenMarble"),
                        QStringLiteral("Shtukatur"), QStringLiteral("GreenStone"), QStringLiteral("Sack"),
                        QStringLiteral("Random"), QStringLiteral("Current")});
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Show movies:"), chkMovie);
    form->addRow(QStringLiteral("Show comments:"), chkCmnt);
    form->addRow(QStringLiteral("Fade Picture:"), cmbFade);
    form->addRow(QStringLiteral("Default Background:"), cmbBgrnd);
    form->addRow(QStringLiteral("Delay (sec):"), txtDelay);
    auto *box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(cmdOk);
    Pict->setFixedHeight(40);
    box->addWidget(Pict);
    cmdOk->setDefault(true);
    // Only this handler sets the mark to "1"; Escape and closing the window leave the "0" that
    // Display set.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        cmdOk->setProperty("Tag", QStringLiteral("1"));
        accept();
    });
}

QImage frmParam::Gradient(int width, int height)
{
    // qMax keeps the image at least 1×1. Dividing by height−1 makes the last row reach blue 55:
    // for height 40, row 39 gives 255−39·200/39 = 55, and the top row gives 255.
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    const int h = qMax(1, height - 1);
    for (int r = 0; r < img.height(); ++r) {
        const QRgb c = qRgb(200, 190, 255 - (r * 200 / h));
        std::fill_n(reinterpret_cast<QRgb *>(img.scanLine(r)), img.width(), c);
    }
    return img;
}

bool frmParam::Display(const QString &title, const QString &params)
{
    // Cleared on every call, so an OK from an earlier showing is not reported again.
    cmdOk->setProperty("Tag", QStringLiteral("0"));
    Pict->setPixmap(QPixmap::fromImage(Gradient(qMax(200, Pict->width()), Pict->height())));
    move(800 / forms::TwipsPerPixel, 1000 / forms::TwipsPerPixel);
    // Titles of three characters or fewer keep the current title.
    if (title.size() > 3)
        setWindowTitle(title);
    // Each field ends with "|"; a last field without one is not taken.
    const QStringList fields = params.split(QLatin1Char('|'));
    // "1|0|2|5|3|" splits into six fields with an empty last one, so all five are read. "1|0|2"
    // gives three fields, so only the two check boxes are set. Text that is not a number reads as
    // 0, which means unchecked or the first entry.
    for (int i = 0; i + 1 < fields.size() && i < 5; ++i) {
        const QString &f = fields.at(i);
        const int n = f.trimmed().toInt();
        switch (i) {
        case 0: chkMovie->setChecked(n == 1); break;
        case 1: chkCmnt->setChecked(n == 1); break;
        // An index outside the list falls back to entry 0, "(None)".
        case 2: cmbFade->setCurrentIndex(n >= 0 && n < cmbFade->count() ? n : 0); break;
        case 3: cmbBgrnd->setCurrentIndex(n >= 0 && n < cmbBgrnd->count() ? n : 0); break;
        // The delay is taken as written, untrimmed and unchecked.
        case 4: txtDelay->setText(f); break;
        }
    }
    modal::ShowModal(this);
    return cmdOk->property("Tag").toString() == QLatin1String("1");
}

ParamValues frmParam::Values() const
{
    // The check boxes come back as 1 or 0, matching how Display reads them.
    return ParamValues{chkMovie->isChecked() ? 1 : 0, chkCmnt->isChecked() ? 1 : 0, cmbFade->currentIndex(),
                       cmbBgrnd->currentIndex(), txtDelay->text()};
}

void frmParam::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace viewer
