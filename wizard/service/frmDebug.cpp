/*
 * Builds the step debugger dialog from fixed twip positions and turns each of its four buttons
 * into an integer answer. The constructor lays out the code list, the watch and skip boxes, the
 * result box and the buttons. A button click, or Enter in a filled watch box, calls answer, which
 * stores the value in Answer and hides the window. Display clears Answer, focuses the watch box
 * and shows the window modally before returning Answer, so a close without a button yields 0. The
 * caller fills and reads the public widgets around Display.
 */
#include "wizard/service/frmDebug.h"

#include "controls/LvButton.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>

namespace orvane {

namespace {

// Sets a widget's geometry from twip values, each converted to pixels on its own.
void Place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), forms::TwipsToPixels(width),
                   forms::TwipsToPixels(height));
}

// The buttons' 16 × 16 pictures: an arrow, a step out, a cross and a stop sign.
QImage ButtonPicture(int kind)
{
    // kind is the button's answer value: 1 gives the green arrow, 3 the blue arrow, 0 the grey
    // cross, and 2 or any other value the red square.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (kind) {
    case 1:
        p.setBrush(QColor(40, 150, 60));
        p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
        break;
    case 3:
        p.setBrush(QColor(40, 90, 170));
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(10, 8), QPoint(10, 14), QPoint(6, 14), QPoint(6, 8),
                                QPoint(2, 8)}));
        break;
    case 0:
        p.setPen(QPen(QColor(120, 120, 120), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    default:
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(3, 3, 10, 10);
        break;
    }
    return image;
}

} // namespace

frmDebug::frmDebug(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Vexmoor Debug Window"));
    // The size is fixed because the controls are placed at absolute twip positions and do not
    // follow a resize.
    setFixedSize(forms::TwipsToPixels(8055), forms::TwipsToPixels(4275));
    const QColor grey = palette().color(QPalette::Button);

    // txtEdit is made first: it is first in the tab order.
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    Place(txtEdit, 75, 1890, 6630, 315);
    txtSkip = new QLineEdit(this);
    txtSkip->setObjectName(QStringLiteral("txtSkip"));
    Place(txtSkip, 6795, 1890, 1185, 315);
    lstProg = new QListWidget(this);
    lstProg->setObjectName(QStringLiteral("lstProg"));
    Place(lstProg, 120, 315, 6630, 1035);
    txtResult = new QPlainTextEdit(this);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    Place(txtResult, 90, 2505, 7875, 1665);
    // The code list and result box take the button colour as their background.
    for (QWidget *w : {static_cast<QWidget *>(lstProg), static_cast<QWidget *>(txtResult)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, grey);
        w->setPalette(pal);
    }

    auto label = [this](const QString &name, const QString &text, double left, double top) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->move(forms::TwipsToPixels(left), forms::TwipsToPixels(top));
        l->adjustSize();
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Current CodeLines:"), 150, 60);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Input variable to watch:"), 135, 1650);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Skip N lines:"), 6810, 1650);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Result TextBox:"), 105, 2250);

    // Every button sits at left 6900 with its own top. The click lambda captures value, which
    // serves both as the picture kind and as the answer.
    auto button = [this](const QString &name, const QString &caption, double top, int value) {
        auto *b = new LvButton(this, ControlBuild::WizardLibrary);
        b->setObjectName(name);
        b->Caption(caption);
        b->Picture(ButtonPicture(value));
        Place(b, 6900, top, 1110, 330);
        connect(b, &LvButton::Click, this, [this, value] { answer(value); });
        return b;
    };
    // The tops step down by 400 twips in the order Go, Sub Out, Cancel, Abort.
    cmdOk = button(QStringLiteral("cmdOk"), QStringLiteral("  Go"), 30, 1);
    cmdOut = button(QStringLiteral("cmdOut"), QStringLiteral("Sub Out"), 430, 3);
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 830, 0);
    cmdAbort = button(QStringLiteral("cmdAbort"), QStringLiteral("  Abort"), 1230, 2);

    // The filter lets Enter in the watch box answer Go before the dialog's own key handling sees
    // it.
    txtEdit->installEventFilter(this);
}

frmDebug::~frmDebug() = default;

void frmDebug::answer(int value)
{
    Answer = value;
    // Answer is set before the window hides, so Display returns this button's value.
    hide();
}

int frmDebug::Display()
{
    // Reset so that a window closed by its close box returns 0 rather than the previous answer.
    Answer = 0;
    txtEdit->setFocus();
    modal::ShowModal(this);
    return Answer;
}

void frmDebug::MoveTwips(double left, double top)
{
    move(forms::TwipsToPixels(left), forms::TwipsToPixels(top));
}

double frmDebug::LeftTwips() const
{
    // Reads the window's pixel position and converts it to twips, the unit MoveTwips takes.
    return forms::PixelsToTwips(x());
}

double frmDebug::TopTwips() const
{
    return forms::PixelsToTwips(y());
}

bool frmDebug::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An empty watch box swallows Enter without answering, while a filled one answers 1
            // (Go). Either way, returning true keeps the key from reaching keyPressEvent.
            if (!txtEdit->text().isEmpty())
                answer(1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDebug::keyPressEvent(QKeyEvent *event)
{
    // Only the buttons answer: Enter elsewhere and Escape do nothing.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace orvane
