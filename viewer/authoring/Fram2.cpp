/*
 * Builds the photo and print tool's control panel and turns its clicks and keys into signals for
 * an owner that draws, prints, saves and exits. The layout state itself lives in the public
 * PhotoLayout member. A drawing is asked for with drawRequested and a mode. The owner is expected
 * to call LayoutDrawn once it has drawn; that copies the margin back into the edit box, enables
 * Save and rewrites the six step buttons' tool tips from the layout. Step, SetPreset and the
 * background switch all go through this request-then-LayoutDrawn round trip.
 */
#include "viewer/authoring/Fram2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace viewer {

Fram2::Fram2(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Fram2"));
    // The grid is three columns wide: margin and background switch on top, the four move buttons
    // as a cross in rows 1 to 3, the size buttons in row 4, and print, save and exit in row 5.
    auto *grid = new QGridLayout(this);
    txtPrip = new QLineEdit(QStringLiteral("0"), this);
    txtPrip->setToolTip(QStringLiteral("Margin (mm)"));
    chkBck = new QCheckBox(QStringLiteral("On"), this);
    chkBck->setToolTip(QStringLiteral("Switch current background On\\Off"));
    auto button = [this](const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setFocusPolicy(Qt::NoFocus); // keys stay with the picture box
        return b;
    };
    cmPrint = button(QStringLiteral("Print picture"));
    cmSave = button(QStringLiteral("Save changes"));
    cmExit = button(QStringLiteral("Exit process"));
    cmErt = button(QStringLiteral("Decrease size"));
    cmEup = button(QStringLiteral("Increase size"));
    cmUp = button(QStringLiteral("Move Up"));
    cmDown = button(QStringLiteral("Move down"));
    cmRight = button(QStringLiteral("Next"));
    cmLeft = button(QStringLiteral("Previous"));
    // Save stays off until LayoutDrawn has run once.
    cmSave->setEnabled(false);
    grid->addWidget(txtPrip, 0, 0);
    grid->addWidget(chkBck, 0, 1);
    grid->addWidget(cmUp, 1, 1);
    grid->addWidget(cmLeft, 2, 0);
    grid->addWidget(cmRight, 2, 2);
    grid->addWidget(cmDown, 3, 1);
    grid->addWidget(cmErt, 4, 0);
    grid->addWidget(cmEup, 4, 2);
    grid->addWidget(cmPrint, 5, 0);
    grid->addWidget(cmSave, 5, 1);
    grid->addWidget(cmExit, 5, 2);

    // Each step button maps to its LayoutStep, and a click is a step without Shift; kind is copied
    // into the lambda by name because a structured binding cannot be captured directly before
    // C++20.
    const std::pair<QPushButton *, LayoutStep> steps[] = {
        {cmErt, LayoutStep::SizeDown}, {cmEup, LayoutStep::SizeUp},   {cmLeft, LayoutStep::MoveLeft},
        {cmRight, LayoutStep::MoveRight}, {cmUp, LayoutStep::MoveUp}, {cmDown, LayoutStep::MoveDown}};
    for (const auto &[b, kind] : steps)
        connect(b, &QPushButton::clicked, this, [this, kind = kind] { Step(kind, false); });
    // The toggle reaches the layout at once, but a redraw is asked for only while the panel is
    // shown.
    connect(chkBck, &QCheckBox::toggled, this, [this](bool on) {
        layout.background = on;
        if (isVisible())
            emit drawRequested(0);
    });
    txtPrip->installEventFilter(this);
    // Every edit, including ones LayoutDrawn makes, is mirrored into layout.marginText.
    connect(txtPrip, &QLineEdit::textChanged, this, [this](const QString &t) { layout.marginText = t; });
    connect(cmPrint, &QPushButton::clicked, this, &Fram2::printRequested);
    connect(cmSave, &QPushButton::clicked, this, &Fram2::saveRequested);
    connect(cmExit, &QPushButton::clicked, this, [this] {
        layout.exitTool();
        // The blocker keeps the unchecking from running the toggled handler, so exiting neither
        // changes layout.background through it nor asks for a drawing.
        const QSignalBlocker quiet(chkBck);
        chkBck->setChecked(false);
        hide();
        emit exitRequested();
    });
    showTips();
}

// Only key presses in the margin box are filtered, so typed input stays digits. Digits and
// Backspace reach the box, and Enter is consumed and redraws (mode 0) while visible. Any other key
// that types a character is dropped, and keys that type nothing pass.
bool Fram2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != txtPrip || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (typed.isEmpty())
        return false; // arrows, Delete, Home: no character
    const QChar c = typed.at(0);
    if (c == QLatin1Char('\b') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return false;
    if (c == QLatin1Char('\r')) {
        if (isVisible())
            emit drawRequested(0);
        return true;
    }
    return true; // letters, signs, Ctrl+V: swallowed
}

void Fram2::SetPreset(PaperPreset preset)
{
    layout.setPreset(preset);
    {
        // The scoped blocker unchecks the switch silently and is lifted before the drawing is
        // requested.
        const QSignalBlocker quiet(chkBck);
        chkBck->setChecked(false);
    }
    emit drawRequested(0);
    layout.alignOnNextPress = true; // the drawing rewrote the tips; the reset's "00" comes after it
    showTips();
}

// The layout's step returns the drawing mode that goes out with the request.
void Fram2::Step(LayoutStep kind, bool shift)
{
    emit drawRequested(layout.step(kind, shift));
}

void Fram2::LayoutDrawn()
{
    // The text is replaced only when it differs from the layout's; the textChanged handler then
    // writes the same text back into marginText.
    if (txtPrip->text() != layout.marginText)
        txtPrip->setText(layout.marginText);
    cmSave->setEnabled(true);
    showTips();
}

// Inverse of the click table in the constructor; nullptr for any value not listed.
QPushButton *Fram2::stepButton(LayoutStep kind) const
{
    switch (kind) {
    case LayoutStep::SizeDown: return cmErt;
    case LayoutStep::SizeUp: return cmEup;
    case LayoutStep::MoveLeft: return cmLeft;
    case LayoutStep::MoveRight: return cmRight;
    case LayoutStep::MoveUp: return cmUp;
    case LayoutStep::MoveDown: return cmDown;
    }
    return nullptr;
}

void Fram2::showTips()
{
    for (LayoutStep kind : {LayoutStep::SizeDown, LayoutStep::SizeUp, LayoutStep::MoveLeft, LayoutStep::MoveRight,
                            LayoutStep::MoveUp, LayoutStep::MoveDown})
        stepButton(kind)->setToolTip(layout.tip(kind));
}

} // namespace viewer
