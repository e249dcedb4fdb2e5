// The find dialog ("Find the word"): a search text with a history of earlier ones, optionally a replacement
// (replace mode) or the file-name search's options (file-name mode). The caller reads the three check boxes
// after Display and then deletes the form.
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(QWidget *parent = nullptr);

    // strIn: the proposal, after Chr(2) for file-name mode and/or Chr(1) for replace mode. sHist: CR LF lines,
    // newest first, rewritten on OK. Returns "" when cancelled, else the text (and Chr(1) and the replacement).
    QString Display(QString strIn, QString &sHist);

    QLabel *lbltxtFind = nullptr;
    QComboBox *txtFind = nullptr;
    QLabel *lblRepl = nullptr;
    QLineEdit *txtRepl = nullptr;
    QCheckBox *chkWhole = nullptr;
    QCheckBox *chkCmnt = nullptr;
    QCheckBox *chkReport = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateOk();
    QString m_result;
};
