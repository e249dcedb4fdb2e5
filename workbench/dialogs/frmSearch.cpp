/*
 * Runs the grid's Find dialog modally and keeps the shared RURereza::SearchHistory as CR LF-ended
 * lines, newest first. Display loads up to 20 history lines into the editable combo and trims the
 * history to those lines. It then pre-fills the proposed text. cmdOk_Click records the code of the
 * checked option and moves the box's text to the front of the history. OK is enabled only while
 * the box holds text. Display returns 0 when the dialog ends without OK, and 1 to 4 otherwise.
 */
#include "workbench/dialogs/frmSearch.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/RURereza.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString CrLf = QStringLiteral("\r\n");

int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

frmSearch::frmSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Find..."));
    lbltxtSearch = new QLabel(QStringLiteral("Find what:"), this);
    lbltxtSearch->setGeometry(Px(90), Px(180), Px(1000), Px(300));
    txtSearch = new QComboBox(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setEditable(true);
    // The combo adds nothing to its own list; the history is kept only through cmdOk_Click.
    txtSearch->setInsertPolicy(QComboBox::NoInsert);
    txtSearch->setGeometry(Px(1140), Px(150), Px(3600), Px(330));
    lbltxtSearch->setBuddy(txtSearch);
    const struct {
        QRadioButton **button;
        const char *name;
        const char *caption;
    } options[] = {
        {&optText, "optText", "Text searching"},
        {&optFRow, "optFRow", "Search from GRID first row"},
        {&optCRow, "optCRow", "Search from GRID current row"},
        {&optRepeat, "optRepeat", "Search Repeated values"},
    };
    // The options are stacked from 650 twips down, 330 twips apart.
    int top = 650;
    for (const auto &o : options) {
        *o.button = new QRadioButton(QString::fromLatin1(o.caption), this);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        (*o.button)->setGeometry(Px(300), Px(top), Px(3600), Px(300));
        top += 330;
    }
    // Searching from the current row is the preset choice.
    optCRow->setChecked(true);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Px(4900), Px(150), Px(1100), Px(350));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(4900), Px(650), Px(1100), Px(350));
    setFixedSize(Px(6200), Px(2100));

    connect(cmdOk, &QPushButton::clicked, this, &frmSearch::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = 0;
        reject();
    });
    // Both typing and picking a history item re-check whether OK may be pressed.
    connect(txtSearch, &QComboBox::editTextChanged, this, &frmSearch::updateOk);
    connect(txtSearch, &QComboBox::currentIndexChanged, this, &frmSearch::updateOk);
    connect(optRepeat, &QRadioButton::clicked, this, [this] {
        // Repeated values need no text; the blank lets OK on.
        if (txtSearch->currentText().isEmpty())
            txtSearch->setEditText(QStringLiteral(" "));
    });
}

void frmSearch::updateOk()
{
    cmdOk->setEnabled(!txtSearch->currentText().isEmpty());
}

void frmSearch::cmdOk_Click()
{
    // A text search (1) is the fallback when optText or no option is checked.
    m_result = optFRow->isChecked() ? 2 : optCRow->isChecked() ? 3 : optRepeat->isChecked() ? 4 : 1;
    const QString text = txtSearch->currentText();
    if (!text.isEmpty()) {
        QString &hist = RURereza::SearchHistory;
        QString kept;
        // Every earlier copy of the text is dropped, so the text appears once, at the front. For
        // example, history "b\r\na\r\n" with text "a" splits into "b", "a" and "". That leaves
        // "b\r\n\r\n", then "b\r\n" after the chop, and the history becomes "a\r\nb\r\n".
        for (const QString &line : hist.split(CrLf)) {
            if (line != text)
                kept += line + CrLf;
        }
        kept.chop(2); // the text after the last CR LF (usually empty) keeps no line break
        hist = text + CrLf + kept;
    }
    accept();
}

int frmSearch::Display(QString &strIn)
{
    m_result = 0;
    txtSearch->clear();
    const QString proposal = strIn;
    strIn.clear();
    QString &hist = RURereza::SearchHistory;
    // A history shorter than 2 characters cannot hold a CR LF-ended line, so it is left untouched.
    if (hist.size() >= 2) {
        QString rebuilt;
        qsizetype from = 0;
        // Only complete lines count. The first 20 are kept, and any text after the last CR LF is
        // dropped from the rebuilt history.
        for (int n = 0; n < 20; ++n) {
            const qsizetype end = hist.indexOf(CrLf, from);
            if (end < 0)
                break;
            const QString line = hist.mid(from, end - from);
            txtSearch->addItem(line);
            rebuilt += line + CrLf;
            from = end + 2;
        }
        hist = rebuilt;
    }
    // This is set after the items are added, because adding the first item puts that item into the
    // edit text. The proposal would otherwise be replaced.
    txtSearch->setEditText(proposal);
    cmdOk->setEnabled(false);
    if (!txtSearch->currentText().isEmpty()) {
        cmdOk->setEnabled(true);
        // The proposal is selected so that typing replaces it.
        txtSearch->lineEdit()->selectAll();
    }
    modal::ShowModal(this);
    // The box text is handed back on every exit, including Cancel.
    strIn = txtSearch->currentText();
    return m_result;
}
