// The login dialog: the server (or a storage-file path), the login and the password, with the recently used
// servers of "Brindlet.sav". The password stays in memory; nothing writes it anywhere.
#pragma once
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindlet {

class frmParams : public QWidget {
    Q_OBJECT
public:
    explicit frmParams(QWidget *parent = nullptr);

    // Shows the dialog modally; server, login and password come back, result is 1 after OK, else 0.
    void Display(QString &server, QString &login, QString &password, int &result);

    // The history file's text after choosing entry (without checking for storage files).
    static QString RewrittenHistory(const QString &previous, const QString &entry);
    static QString HistoryPath();

    QLineEdit *txtServer;
    QLineEdit *txtLogin;
    QLineEdit *txtPsw;
    QComboBox *cmb;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    QLabel *Label1;

    void cmdOk_Click();
    void cmdCancel_Click();
    void UpdateOk();

private:
    int OkPressed = 0;
};

} // namespace brindlet
