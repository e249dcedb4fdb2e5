// The library's small modal login window: "Login" asks for the login of a server and database (or takes a ready
// connection text from the database's own profile file); "Save Password" asks for the password of a login and
// saves it in the saved-login store, or hands it back.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace virmont {

class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // The connection text of "<Profiles>/<server>_<database>.txt" ("Connect{" item), else — unless quiet — what
    // the user typed as login "|" password, else "".
    QString Login(const QString &server, const QString &database, bool quiet);
    // 1 when the user pressed OK (and, with a folder, the password was saved), else 0. With an empty folder the
    // typed password comes back in `login`.
    int Display(const QString &folder, const QString &server, QString &login);

    // The connection text that the database's own profile file gives, or "".
    static QString ProfileConnectText(const QString &server, const QString &database);

    QLineEdit *txtServ;
    QLineEdit *txtPsw;
    QLineEdit *txtLogin;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

private:
    void CheckOk();
    QLabel *lbltxtServ;
    QLabel *lbltxtPsw;
    QLabel *lbltxtLogin;
    bool m_accepted = false;
};

} // namespace virmont
