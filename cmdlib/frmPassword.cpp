/*
 * Shows a small fixed window with server, password and login fields, used in two ways. Login gets
 * a login and password for a server, first from a profile file's Connect{ block and otherwise from
 * the user. Display asks for a password and either saves it to a saved-logins file or hands it
 * back. Both reset m_accepted, show the window modally and read the fields afterwards. CheckOk
 * enables OK only while all three fields have text.
 */
#include <QFileInfo>
#include "cmdlib/frmPassword.h"

#include "cmdlib/ModuleState.h"
#include "platform/system/SavedLogins.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

using namespace vb;

namespace virmont {

frmPassword::frmPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Save Password"));
    // Sizes are in pixels; the read-only boxes get the Midlight colour as their base so they look
    // different from the editable ones.
    setFixedSize(198, 166); // 2970 x 2490 twips

    auto place = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };
    lbltxtServ = new QLabel(QStringLiteral("Server:"), this);
    place(lbltxtServ, 8, 6, 180, 16);
    txtServ = new QLineEdit(this);
    txtServ->setObjectName(QStringLiteral("txtServ"));
    place(txtServ, 8, 22, 182, 22);
    lbltxtPsw = new QLabel(QStringLiteral("Password:"), this);
    place(lbltxtPsw, 8, 48, 180, 16);
    txtPsw = new QLineEdit(this);
    txtPsw->setObjectName(QStringLiteral("txtPsw"));
    txtPsw->setEchoMode(QLineEdit::Password);
    place(txtPsw, 8, 64, 182, 22);
    lbltxtLogin = new QLabel(QStringLiteral("Login:"), this);
    place(lbltxtLogin, 8, 90, 180, 16);
    txtLogin = new QLineEdit(this);
    txtLogin->setObjectName(QStringLiteral("txtLogin"));
    place(txtLogin, 8, 106, 182, 22);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    place(cmdOk, 8, 136, 86, 24);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel, 104, 136, 86, 24);

    // Server and login are shown, not edited (login mode unlocks the login).
    const QColor light = palette().color(QPalette::Midlight);
    for (QLineEdit *box : {txtServ, txtLogin}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, light);
        box->setPalette(p);
    }
    // Tab order runs password, OK, Cancel here because the other two boxes take no focus.
    setTabOrder(txtPsw, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    connect(txtPsw, &QLineEdit::textChanged, this, &frmPassword::CheckOk);
    connect(txtLogin, &QLineEdit::textChanged, this, &frmPassword::CheckOk);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_accepted = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_accepted = false;
        hide();
    });
}

void frmPassword::CheckOk()
{
    cmdOk->setEnabled(!txtServ->text().isEmpty() && !txtLogin->text().isEmpty() && !txtPsw->text().isEmpty());
}

// Returns the trimmed text between "\r\nConnect{" and the next "\r\n}" in
// Profiles\server_database.txt under the program folder. A missing file, marker or end gives
// empty, and a read error also shows a message. Only the 400 characters after the marker are
// searched, so a longer block gives empty.
QString frmPassword::ProfileConnectText(const QString &server, const QString &database)
{
    // The name comes from the caller's server and database: it must stay a file name inside Profiles.
    QString name = server + QStringLiteral("_") + database;
    // For example, server "a\b" and database "c" give the name a_b_c.
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.contains(QStringLiteral("..")) || name.contains(QChar(0)))
        return QString();
    const QString path = ProgramFolder::file(QStringLiteral("\\Profiles\\") + name + QStringLiteral(".txt"));
    if (!QFileInfo(path).isFile())
        return QString();
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error)) {
        modal::MsgBox(error);
        return QString();
    }
    const int at = InStr(text, QStringLiteral("\r\nConnect{"));
    if (at == 0)
        return QString();
    const QString piece = Trim(Mid(text, at + 10, 400));
    const int end = InStr(piece, QStringLiteral("\r\n}"));
    if (end == 0)
        return QString();
    return Left(piece, end - 1);
}

// Returns the profile text as it stands when one is found. Otherwise it returns login "|" password
// from the window; quiet gives empty instead of asking. The fields start from ModuleState's last
// login and password, which OK updates, so the next call offers them again.
QString frmPassword::Login(const QString &server, const QString &database, bool quiet)
{
    m_accepted = false;
    setWindowTitle(QStringLiteral("Login"));
    txtServ->setText(server);
    txtLogin->setReadOnly(false);
    txtLogin->setFocusPolicy(Qt::StrongFocus);
    txtLogin->setPalette(txtPsw->palette());
    setTabOrder(txtPsw, txtLogin);
    setTabOrder(txtLogin, cmdOk);
    ModuleState &m = Module();
    txtLogin->setText(m.LastLogin);
    txtPsw->setText(m.LastPassword);

    const QString ready = ProfileConnectText(server, database);
    if (!ready.isEmpty())
        return ready;
    if (quiet)
        return QString();
    // OK is disabled and then checked at once, so values carried over from a previous login enable
    // it immediately.
    cmdOk->setEnabled(false);
    CheckOk();
    txtPsw->setFocus();
    modal::ShowModal(this);
    if (!m_accepted)
        return QString();
    m.LastLogin = txtLogin->text();
    m.LastPassword = txtPsw->text();
    return m.LastLogin + QStringLiteral("|") + m.LastPassword;
}

// Returns 1 on OK and 0 on Cancel or a failed save. With an empty folder, the typed password is
// handed back through login and nothing is saved. Otherwise the password is saved to Talvo.sav in
// that folder under the login and server shown, and "/" is added when the folder lacks it.
int frmPassword::Display(const QString &folder, const QString &server, QString &login)
{
    m_accepted = false;
    txtServ->setText(server);
    txtLogin->setText(login);
    txtPsw->clear();
    cmdOk->setEnabled(false);
    txtPsw->setFocus();
    modal::ShowModal(this);
    if (!m_accepted)
        return 0;
    if (folder.isEmpty()) {
        login = txtPsw->text();
        return 1;
    }
    QString dir = ProgramFolder::nativePath(folder);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    QString error;
    if (!savedlogins::SavePassword(dir + QStringLiteral("Talvo.sav"), txtLogin->text(), txtServ->text(),
                                   txtPsw->text(), &error)) {
        modal::MsgBox(error);
        return 0;
    }
    modal::MsgBox(QStringLiteral("Password saved successfully."), modal::vbInformation);
    return 1;
}

} // namespace virmont
