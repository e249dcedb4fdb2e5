/*
 * Runs the notes window over the shared RURereza::NotesText, a CR LF separated text kept newest
 * first. Display fills the list from it, puts the caller's proposal in the line edit and shows the
 * dialog modally. Add prepends the normalised note, OK or a double-click returns the selected row,
 * and Cancel returns "". Clear empties both the shared text and the list while the dialog stays
 * open. The result is cleared at the start of Display and by Add and Cancel, so only a pick hands
 * text back.
 */
#include "workbench/dialogs/frmNotes.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/RURereza.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Converts the form's twip coordinates to pixels, so the layout below can keep them.
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

// For example, " a\r\nb " becomes "a  b". Display shows proposals with the same replacement but
// untrimmed.
QString NoteText(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("  ")).trimmed();
}

frmNotes::frmNotes(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Notes"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(Px(90), Px(90), Px(5400), Px(3000));
    lbltxtNew = new QLabel(QStringLiteral("New string:"), this);
    lbltxtNew->setGeometry(Px(90), Px(3250), Px(1000), Px(300));
    txtNew = new QLineEdit(this);
    txtNew->setObjectName(QStringLiteral("txtNew"));
    txtNew->setGeometry(Px(1140), Px(3220), Px(4350), Px(330));
    lbltxtNew->setBuddy(txtNew);
    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(Px(5600), Px(3200), Px(900), Px(350));
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setGeometry(Px(5600), Px(90), Px(900), Px(350));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdEsc = new QPushButton(QStringLiteral("Cancel"), this);
    cmdEsc->setObjectName(QStringLiteral("cmdEsc"));
    // Only OK is default, so Enter in the line edit runs pick rather than Add.
    for (QPushButton *b : {cmdAdd, cmdClear, cmdEsc})
        b->setAutoDefault(false);
    setFixedSize(Px(6600), Px(3700));
    tmr = new QTimer(this);
    tmr->setSingleShot(true);

    connect(cmdAdd, &QPushButton::clicked, this, &frmNotes::cmdAdd_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        RURereza::NotesText.clear();
        List1->clear();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmNotes::pick);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmNotes::pick);
    connect(cmdEsc, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
    // This tests the raw text, so "  x" enables Add. NoteText then trims it to one character,
    // which Add does not store, though the dialog still closes.
    connect(txtNew, &QLineEdit::textChanged, this, [this] { cmdAdd->setEnabled(txtNew->text().size() >= 2); });
    connect(tmr, &QTimer::timeout, this, [this] { cmdAdd->setFocus(); });
}

void frmNotes::cmdAdd_Click()
{
    const QString note = NoteText(txtNew->text());
    // Prepending keeps newest first: adding "c" to "a\r\nb" gives "c\r\na\r\nb".
    if (note.size() > 1)
        RURereza::NotesText = note + QStringLiteral("\r\n") + RURereza::NotesText;
    m_result.clear();
    accept();
}

void frmNotes::pick()
{
    QListWidgetItem *item = List1->currentItem();
    // Without a selected current row nothing happens, and the dialog stays open.
    if (!item || !item->isSelected())
        return;
    m_result = item->text();
    accept();
}

QString frmNotes::Display(const QString &strIn)
{
    m_result.clear();
    List1->clear();
    for (const QString &line : RURereza::NotesText.split(QStringLiteral("\r\n"))) {
        // Lines of one character or less are skipped, which drops the empty piece after a trailing
        // CR LF.
        if (line.size() > 1)
            List1->addItem(line);
    }
    // The line edit holds one line: the proposal's line breaks show as the note will store them.
    txtNew->setText(QString(strIn).replace(QStringLiteral("\r\n"), QStringLiteral("  ")));
    cmdAdd->setEnabled(txtNew->text().size() >= 2);
    // Out of sight; they only carry Enter and Esc.
    cmdOk->move(Px(90), Px(6000));
    cmdEsc->move(Px(1200), Px(6000));
    // With no rows, a zero-delay timer gives Add the focus once the modal loop runs.
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1->setFocus();
    } else {
        tmr->start(0);
    }
    modal::ShowModal(this);
    return m_result;
}
