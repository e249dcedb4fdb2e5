// The master-detail dialog: a master list above a detail list. Mode 1 lists tables and shows their fields and
// builds a SELECT; modes 2 and 4 list stored objects and show or copy their text; mode 3 looks lines up in a
// text and answers the picked line's position ("+::+" shows the whole text, Chr(4) before the word compares
// two sections). Opened through the modal seam by Display; the caller reads the answer and deletes it.
#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class ucListBox;
namespace ado {
class Connection;
}

class frmMsDet : public QDialog {
    Q_OBJECT
public:
    explicit frmMsDet(QWidget *parent = nullptr);

    // See the header comment; cnn may be null in mode 3. Returns 0 on cancel, on no hit and after an error.
    long Display(QString &sMaster, long kod, QString &sWrd, ado::Connection *cnn);

    ucListBox *ucMast = nullptr;
    ucListBox *ucDet = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdGrid = nullptr;
    QPushButton *cmdData = nullptr;

    void ucMast_Click();
    void ucMast_DblClick();
    void ucDet_DblClick();
    void cmdSelect_Click();
    void cmdGrid_Click();
    void cmdData_Click();
    void cmdCancel_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void finish(long result);
    int showModalKeepingLines();
    QString currentMaster() const;
    void runWizard(const QString &params, const QString &script);

    long mResult = 0;
    long mKod = 0;
    QString mText;
    ado::Connection *mCnn = nullptr;
    bool mOra = false;
    bool mCompare = false;
    int mMastLine = 0; // current lines to restore once the lists have their shown size
    int mDetLine = 0;
};

// Shows a whole text read-only in the dialog ("+::+"); the list control's look-up.
void ShowWholeText(const QString &text);
