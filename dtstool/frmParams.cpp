/*
 * Implements the login dialog. Display fills the server box and loads the history file into the
 * combo box, behind an empty first item. It then shows the window modally and reads the choice,
 * where a picked history line beats the typed server. After OK, a non-empty entry that is not a
 * storage file moves to the top of the history through RewrittenHistory, and the file is rewritten
 * owner-only. UpdateOk allows OK only while there is something to connect to; the two click
 * handlers only record OK or hide the window.
 */
#include "dtstool/frmParams.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brindlet {

frmParams::frmParams(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmParams"));
    setWindowTitle(QStringLiteral("Login"));
    auto *grid = new QGridLayout(this);
    auto label = [this](const char *name, const char *caption) {
        auto *l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    txtServer = new QLineEdit(this);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    Label1 = label("Label1", "Previous:");
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    txtLogin = new QLineEdit(this);
    txtLogin->setObjectName(QStringLiteral("txtLogin"));
    txtPsw = new QLineEdit(this);
    txtPsw->setObjectName(QStringLiteral("txtPsw"));
    txtPsw->setEchoMode(QLineEdit::Password);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(label("lbltxtServer", "Server name:"), 0, 0);
    grid->addWidget(txtServer, 0, 1, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(cmb, 1, 1, 1, 2);
    grid->addWidget(label("lbltxtLogin", "Login:"), 2, 0);
    grid->addWidget(txtLogin, 2, 1, 1, 2);
    grid->addWidget(label("lbltxtPsw", "Password:"), 3, 0);
    grid->addWidget(txtPsw, 3, 1, 1, 2);
    grid->addWidget(cmdOk, 4, 1);
    grid->addWidget(cmdCancel, 4, 2);
    resize(420, 170);
    connect(cmdOk, &QPushButton::clicked, this, &frmParams::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmParams::cmdCancel_Click);
    // OK is re-checked on typing and on every way the combo box choice can change.
    connect(txtServer, &QLineEdit::textChanged, this, &frmParams::UpdateOk);
    connect(cmb, &QComboBox::activated, this, &frmParams::UpdateOk);
    connect(cmb, &QComboBox::currentIndexChanged, this, &frmParams::UpdateOk);
}

QString frmParams::HistoryPath()
{
    return ProgramFolder::path() + QStringLiteral("/Brindlet.sav");
}

void frmParams::cmdOk_Click()
{
    // Display reads this flag after the modal show returns; Cancel only hides, leaving it 0.
    OkPressed = 1;
    hide();
}

void frmParams::cmdCancel_Click()
{
    hide();
}

void frmParams::UpdateOk()
{
    // Index 0 is the empty item put in front of the history, so only a real history line counts as
    // a choice.
    cmdOk->setEnabled(!txtServer->text().isEmpty() || cmb->currentIndex() >= 1);
}

QString frmParams::RewrittenHistory(const QString &previous, const QString &entry)
{
    const QString crlf = QStringLiteral("\r\n");
    // The leading CRLF lets the first line match too. The match ignores case and needs a whole
    // line, e.g. previous "A\r\nb\r\nC\r\n" with entry "B" gives "B\r\nA\r\nC\r\n".
    QString rest = crlf + previous;
    rest.replace(crlf + entry + crlf, crlf, Qt::CaseInsensitive);
    rest = rest.mid(2);
    QString text = entry + crlf + rest;
    // Repeated because one pass over three or more breaks in a row can leave a new pair behind.
    while (text.contains(crlf + crlf))
        text.replace(crlf + crlf, crlf);
    return text;
}

void frmParams::Display(QString &server, QString &login, QString &password, int &result)
{
    // Reset on every show, so an earlier OK is never counted again.
    OkPressed = 0;
    txtServer->setText(server);
    QString previous;
    cmb->clear();
    cmb->setVisible(false);
    Label1->setVisible(false);
    if (QFileInfo::exists(HistoryPath())) {
        previous = textfiles::GetFileText(HistoryPath()).trimmed();
        // A history under 3 characters after trimming counts as none; the list and its label stay
        // hidden and nothing of it is kept.
        if (previous.size() >= 3) {
            // The final CRLF lets the last line match the CRLF-enclosed pattern in
            // RewrittenHistory.
            previous += QStringLiteral("\r\n");
            cmb->addItem(QString());
            for (const QString &line : previous.split(QStringLiteral("\r\n")))
                if (!line.trimmed().isEmpty())
                    cmb->addItem(line.trimmed());
            cmb->setCurrentIndex(0);
            cmb->setVisible(true);
            Label1->setVisible(true);
        } else {
            previous.clear();
        }
    }
    UpdateOk();
    modal::ShowModal(this);
    // A picked history line wins over the server box.
    const QString entry = cmb->currentIndex() >= 1 ? cmb->currentText() : txtServer->text();
    server = entry;
    // Cancel writes nothing; storage-file paths (any ".DTS", any case) and empty entries are never
    // remembered.
    if (OkPressed && !entry.contains(QStringLiteral(".DTS"), Qt::CaseInsensitive) && !entry.isEmpty()) {
        QString error;
        // A failed write is only reported; the dialog still returns its values.
        if (!textfiles::WriteWholeFile(HistoryPath(), RewrittenHistory(previous, entry).toUtf8(),
                                       textfiles::FileAccess::OwnerOnly, &error))
            modal::MsgBox(error);
    }
    // Login and password come back even after Cancel; result tells the caller which button ended
    // the dialog.
    login = txtLogin->text();
    password = txtPsw->text();
    result = OkPressed;
}

} // namespace brindlet
