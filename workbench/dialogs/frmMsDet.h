// The master-detail dialog: a master list above a detail list. Mode 1 lists tables and shows their fields and
// builds a SELECT; modes 2 and 4 list stored objects and show or copy their text; mode 3 looks lines up in a
// text and answers the picked line's position ("+::+" shows the whole text, Chr(4) before the word compares
// two sections). Opened through the modal seam by Display; the caller reads the answer and deletes it.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class ucListBox;
namespace ado {
class Connection;
}

// Which program the dialog serves; one source, the variant chosen at construction. The command library's
// variant has modes 5 and 6, the filter mode and " Max"/" Min", reads the catalogue through the library's
// readers and builds its own form of SELECT; it has no Data button, no compare and no links.
enum class MsDetBuild { Workbench, Library };

// What the library's variant reads through: a procedure's text and a table's field lines for a name (which
// they may normalise in place; an empty answer with *error set is a failure), and the alias proposed for a table.
struct MsDetReaders {
    std::function<QString(QString &name, QString *error)> procSource;
    std::function<QString(QString &name, QString *error)> tableFields;
    std::function<QString(const QString &table)> alias;
    // The library's grid window: whether one is on the screen, and opening one on a statement (Oracle flag).
    std::function<bool()> gridOnScreen;
    std::function<void(const QString &sql, bool ora)> openGrid;
};

class frmMsDet : public QDialog {
    Q_OBJECT
public:
    explicit frmMsDet(QWidget *parent = nullptr, MsDetBuild build = MsDetBuild::Workbench, MsDetReaders readers = {});

    // See the header comment; cnn may be null in mode 3. Returns 0 on cancel, on no hit and after an error.
    long Display(QString &sMaster, long kod, QString &sWrd, ado::Connection *cnn);
    // The library's variant: modes 1 to 6 (other values as 1, 2 and 4 without their own set-up); sWrd
    // Chr(1) & "Filtr" asks for master rows; nStr makes a detail line current (modes 1, 2 and 4) and, in mode
    // 2, the answer. Answers the result number.
    long Display(QString &sMaster, long kod, QString &sWrd, bool b_Ora, long nStr);

    MsDetBuild build() const { return mBuild; }
    bool filterMode() const { return mFilter; }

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
    void libMast_Click();
    void libMast_DblClick();
    void libDet_DblClick();
    void libSelect_Click();
    void libGrid_Click();
    void libLayout();
    void showCatalogue(const QString &text, const QString &error);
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
    MsDetBuild mBuild = MsDetBuild::Workbench;
    MsDetReaders mReaders;
    bool mFilter = false;
    QString mSection;
};

// Shows a whole text read-only in the dialog ("+::+"); the list control's look-up.
void ShowWholeText(const QString &text);
