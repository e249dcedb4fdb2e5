/*
 * Modal dialog that collects where a new show script goes and which starting pages and effects it
 * gets. Display fills the fields through Prepare, runs the dialog, then reads cmdOk's "Tag"
 * property, which only cmdOk_Click sets to "1". Choice reads the controls into a NewShowChoice
 * afterwards. Prepare leaves the check boxes alone, so they keep their state between calls.
 */
#include "viewer/authoring/frmDoFirst.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "viewer/ModBas.h"
#include "viewer/player/ShowText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace viewer {

frmDoFirst::frmDoFirst(QWidget *parent)
    : QDialog(parent), txtDir(new QLineEdit(this)), txtFileName(new QLineEdit(this)), cmbPath(new QComboBox(this)),
      cmbBgrnd(new QComboBox(this)), cmbFade(new QComboBox(this)),
      chkCurt(new QCheckBox(QStringLiteral("Create default curtain:"), this)),
      chkIntro(new QCheckBox(QStringLiteral("Create Introduction text page:"), this)),
      chkMenu(new QCheckBox(QStringLiteral("Create first MenuItem:"), this)),
      chkFinal(new QCheckBox(QStringLiteral("Create Final text page:"), this)),
      chkSave(new QCheckBox(QStringLiteral("Save to file"), this)), cmdDir(new QPushButton(QStringLiteral("..."), this)),
      cmdOk(new QPushButton(QStringLiteral("OK"), this)), Pict(new forms::PictureBox(this))
{
    setObjectName(QStringLiteral("frmDoFirst"));
    setWindowTitle(QStringLiteral("Create initial Show Script"));
    setModal(true);
    txtDir->setToolTip(QStringLiteral("PictureShow's file directory"));
    txtFileName->setToolTip(QStringLiteral("Name of PictureShow"));
    cmbPath->setToolTip(QStringLiteral("Relative or Absolute Path"));
    cmbPath->addItem(QStringLiteral("Relative Path"));
    cmbBgrnd->addItems({QStringLiteral("(None)"), QStringLiteral("Lively"), QStringLiteral("Smooth"),
                        QStringLiteral("Gradient"), QStringLiteral("Simple Color"), QStringLiteral("Black")});
    cmbFade->addItems({QStringLiteral("(None)"), QStringLiteral("Simple"), QStringLiteral("Frame"),
                       QStringLiteral("Circled")});
    Pict->setFixedHeight(24);
    // The Tag property is the OK flag that Display reads; it starts at "0".
    cmdOk->setProperty("Tag", QStringLiteral("0"));

    auto *dir = new QHBoxLayout;
    dir->addWidget(txtDir, 1);
    dir->addWidget(cmdDir);
    auto *names = new QFormLayout;
    names->addRow(new QLabel(QStringLiteral("PictureShow File name and PATH:"), this));
    names->addRow(QStringLiteral("File Directory:"), dir);
    names->addRow(QStringLiteral("File name:"), txtFileName);
    names->addRow(QStringLiteral("$PATH:"), cmbPath);
    names->addRow(new QLabel(QStringLiteral("Start settings:"), this));
    names->addRow(QStringLiteral("Random Backgrnd:"), cmbBgrnd);
    names->addRow(new QLabel(QStringLiteral("Start effects:"), this));
    names->addRow(QStringLiteral("Fade Picture:"), cmbFade);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Pict);
    v->addLayout(names);
    for (QCheckBox *c : {chkCurt, chkIntro, chkMenu, chkFinal, chkSave})
        v->addWidget(c);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    v->addLayout(bottom);
    connect(cmdOk, &QPushButton::clicked, this, &frmDoFirst::cmdOk_Click);
    connect(cmdDir, &QPushButton::clicked, this, &frmDoFirst::cmdDir_Click);
}

bool frmDoFirst::Display(const QString &showPath, const QString &pictureFolder)
{
    Prepare(showPath, pictureFolder);
    modal::ShowModal(this);
    // Escape, closing the window or any end other than OK leaves "0", which gives false.
    return cmdOk->property("Tag").toString() == QLatin1String("1");
}

void frmDoFirst::Prepare(const QString &showPath, const QString &pictureFolder)
{
    // Reset first so that an earlier OK does not carry over to this showing.
    cmdOk->setProperty("Tag", QStringLiteral("0"));
    const int sep = LastSep(showPath);
    // The folder is the first sep-1 characters and the name is everything from index sep. For
    // example, sep 5 on "C:\S\a.q7m" gives "C:\S" and "a.q7m"; sep 0 or less empties both.
    txtDir->setText(sep > 0 ? showPath.left(sep - 1) : QString());
    txtFileName->setText(sep > 0 ? showPath.mid(sep) : QString());
    // Item 0 "Relative Path" stays and the previous folder item is replaced. The new item 1 is
    // selected, so Choice gives relative false unless the user picks item 0.
    while (cmbPath->count() > 1)
        cmbPath->removeItem(1);
    cmbPath->addItem(pictureFolder);
    cmbPath->setCurrentIndex(1);
    cmbFade->setCurrentIndex(0);
    // Index 5 of cmbBgrnd is "Black", and index 0 of cmbFade is "(None)".
    cmbBgrnd->setCurrentIndex(5);
    PaintBand();
}

NewShowChoice frmDoFirst::Choice() const
{
    NewShowChoice c;
    c.showDir = txtDir->text();
    c.fileName = txtFileName->text();
    // background and fade are the combo indices, with 0 standing for "(None)".
    c.relative = cmbPath->currentIndex() == 0;
    c.background = cmbBgrnd->currentIndex();
    c.fade = cmbFade->currentIndex();
    c.curtain = chkCurt->isChecked();
    c.intro = chkIntro->isChecked();
    c.menu = chkMenu->isChecked();
    c.final = chkFinal->isChecked();
    c.save = chkSave->isChecked();
    return c;
}

void frmDoFirst::cmdOk_Click()
{
    // The flag is set before done() hands control back to Display.
    cmdOk->setProperty("Tag", QStringLiteral("1"));
    hide();
    done(QDialog::Accepted);
}

void frmDoFirst::cmdDir_Click()
{
    // The dialog opens on the current folder with a sample file name. Only the folder of the
    // answer is kept, and an answer with no separator leaves txtDir as it was.
    const QString chosen = ShowCommonDialog(QStringLiteral("O"), txtDir->text() + QStringLiteral("/a.q7m"),
                                            txtDir->text(), QString(), 0);
    const int sep = LastSep(chosen);
    if (sep > 0)
        txtDir->setText(chosen.left(sep - 1));
}

void frmDoFirst::PaintBand()
{
    constexpr int t = forms::TwipsPerPixel;
    Pict->setAutoRedraw(true);
    // h is the box height in pixels, at least 1 so that the colour step never divides by zero.
    const int h = qMax(1, int(Pict->ScaleHeight()) / t);
    const double w = Pict->ScaleWidth();
    for (int i = 0; i <= h; ++i)
        Pict->Line(-t, (i - 1) * t, w, (i + 1) * t, forms::RGB(255 - (i * 175) / h, 200, 200), true, true);
    // The print position goes back to the top left after drawing.
    Pict->setCurrentX(0);
    Pict->setCurrentY(0);
}

void frmDoFirst::keyPressEvent(QKeyEvent *event)
{
    // Escape rejects without touching Tag, so Display returns false. Other keys get the dialog's
    // usual handling.
    if (event->key() == Qt::Key_Escape) {
        hide();
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace viewer
