/*
 * Builds the new-item dialog and keeps its OK button enabled only while name, caption and file
 * name each hold two characters or more. Keys typed into the name and caption boxes are filtered
 * in eventFilter. While the file box was empty when name typing began, each name change writes the
 * name plus ".txt" into the file box, and a key in the file box turns that off. OK answers 1 and
 * Cancel or the close box 0, each stored in Answer, which Display returns after the modal show.
 */
#include "wizard/service/frmKVOpt.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvane {

namespace {

// The first set is what a keystroke may not add to the name box, the second what it may not add to
// the caption box.
const QString kNameRefused = QStringLiteral(" ,.!{}()-+=,?/\\':<>*&%^#@|~");
const QString kCaptionRefused = QStringLiteral("!{}()#':<>%|+[]&^~`");

// With a width, the widget gets the full twip geometry. Without one it is moved and sized to its
// content, and height is ignored.
template <typename W>
W *place(W *w, int left, int top, int width = 0, int height = 0)
{
    using forms::TwipsToPixels;
    if (width > 0)
        w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    else {
        w->move(TwipsToPixels(left), TwipsToPixels(top));
        w->adjustSize();
    }
    return w;
}

} // namespace

frmKVOpt::frmKVOpt(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select item options"));
    setFixedSize(forms::TwipsToPixels(6090), forms::TwipsToPixels(2370));
    Label2 = place(new QLabel(QStringLiteral("New item name:"), this), 135, 105);
    txtName = place(new QLineEdit(this), 135, 375, 2355, 360);
    Label3 = place(new QLabel(QStringLiteral("File name:"), this), 2685, 105);
    txtFile = place(new QLineEdit(this), 2595, 375, 3405, 360);
    Label1 = place(new QLabel(QStringLiteral("New item caption:"), this), 195, 915);
    txtCap = place(new QLineEdit(this), 195, 1230, 5805, 360);
    chkExe = place(new QCheckBox(QStringLiteral("Executable"), this), 3225, 855);
    // Executable and "Place over" are the defaults at construction. Display does not reset them,
    // so they keep the last choice.
    chkExe->setChecked(true);
    optOver = place(new QRadioButton(QStringLiteral("Place over the item"), this), 2025, 1680);
    optOver->setChecked(true);
    optUnder = place(new QRadioButton(QStringLiteral("Place under the item"), this), 2040, 1965);
    cmdOk = place(new QPushButton(QStringLiteral("OK"), this), 465, 1785, 1215, 375);
    cmdCancel = place(new QPushButton(QStringLiteral("Cancel"), this), 4455, 1770, 1215, 375);
    // Enter and Escape mean nothing here.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    setTabOrder(txtName, txtFile);
    setTabOrder(txtFile, txtCap);

    // All three boxes pass through eventFilter for the key filters and the automatic file name
    // switch.
    for (QLineEdit *box : {txtName, txtCap, txtFile})
        box->installEventFilter(this);
    connect(txtName, &QLineEdit::textChanged, this, &frmKVOpt::txtName_Change);
    connect(txtCap, &QLineEdit::textChanged, this, &frmKVOpt::CheckInput);
    connect(txtFile, &QLineEdit::textChanged, this, &frmKVOpt::CheckInput);
    connect(chkExe, &QCheckBox::clicked, this, &frmKVOpt::CheckInput);
    connect(optOver, &QRadioButton::clicked, this, &frmKVOpt::CheckInput);
    connect(optUnder, &QRadioButton::clicked, this, &frmKVOpt::CheckInput);
    connect(cmdOk, &QPushButton::clicked, this, [this] { answer(1); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { answer(0); });
    // Stays disabled until CheckInput finds all three boxes long enough.
    cmdOk->setEnabled(false);
}

int frmKVOpt::Display()
{
    AutoFileName = false;
    Answer = 0;
    // The caption is not cleared. clear emits textChanged only when a box held text, so OK is also
    // disabled explicitly.
    txtFile->clear();
    txtName->clear();
    cmdOk->setEnabled(false);
    modal::ShowModal(this);
    return Answer;
}

bool frmKVOpt::NameKeyRefused(QChar c)
{
    return kNameRefused.contains(c);
}

bool frmKVOpt::CaptionKeyRefused(QChar c)
{
    return kCaptionRefused.contains(c);
}

bool frmKVOpt::InputComplete(const QString &name, const QString &caption, const QString &file)
{
    // Example: name "ab", caption "xy" and file "f" give false, because the file name has one
    // character.
    return name.size() >= 2 && caption.size() >= 2 && file.size() >= 2;
}

bool frmKVOpt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys with no text, such as the arrows, give a null character and pass both filters.
    const QChar typed = key->text().isEmpty() ? QChar() : key->text().at(0);
    if (watched == txtName) {
        // Runs before the key reaches the box, so AutoFileName is already set when the resulting
        // textChanged calls txtName_Change.
        if (txtFile->text().isEmpty())
            AutoFileName = true;
        if (!typed.isNull() && NameKeyRefused(typed))
            return true;
    } else if (watched == txtCap) {
        if (!typed.isNull() && CaptionKeyRefused(typed))
            return true;
    } else if (watched == txtFile) {
        // A key in the file box means the user is choosing the file name, so later name changes
        // leave it alone.
        AutoFileName = false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmKVOpt::closeEvent(QCloseEvent *event)
{
    // The close box answers 0, as Cancel does.
    Answer = 0;
    QDialog::closeEvent(event);
}

void frmKVOpt::CheckInput()
{
    cmdOk->setEnabled(InputComplete(txtName->text(), txtCap->text(), txtFile->text()));
}

void frmKVOpt::txtName_Change()
{
    if (AutoFileName)
        txtFile->setText(txtName->text() + QStringLiteral(".txt"));
    CheckInput();
}

void frmKVOpt::answer(int value)
{
    Answer = value;
    hide();
}

} // namespace orvane
