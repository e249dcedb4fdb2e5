// frmTag ("Input Parameters"): the HTML tag under the editor's caret laid out as a form, a row per attribute (a
// drop-down where the tag's definition lists values, else a text box with a colour swatch for colour values),
// the tag's help below, and buttons for the colour dialog, following a link and opening a text file. It writes
// nothing back: Display answers "" after OK as after Cancel.
#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ucListBox;

namespace tagform {

// One row of the form as Display builds it.
struct Row {
    enum Kind { Text, Choice, LabelOnly };
    QString name;       // with its "="
    QString value;
    QString definition; // the hint or the list of values
    Kind kind = Text;
    bool unknown = false; // not in the tag's definition: red label
    QStringList items;
    int selected = -1;
};

// The rows of a tag (sParm: "<name", "attr=value" lines, ">") against its definition block (sDef); the tag
// line of the definition comes back in tagLine.
QList<Row> BuildRows(const QString &sParm, const QString &sDef, QString *tagLine = nullptr);
// The help of a tag in the help file's text: from its "/+\<name>/-\" head to the next "::" (or "/+\") at or after
// the tenth character, else to the end.
QString HelpFor(const QString &helpText, const QString &tagName);
// The help list's line for an attribute: 0 when the help does not name it.
int HelpLine(const QString &help, const QString &attribute, int lineCount);
// Where a value links to: "" for mail and web links (opened by the caller instead), else the folder and the
// value without quotes and a leading "./". web tells the caller to open the value as a link.
QString LinkPath(const QString &value, const QString &baseDir, bool *web = nullptr);
// A picture the viewer shows (its last four characters among the picture endings).
bool IsPicturePath(const QString &path);

} // namespace tagform

class frmTag : public QDialog {
    Q_OBJECT
public:
    explicit frmTag(QWidget *parent = nullptr);

    QString Display(QString &sParm, QString &sDef, QString &sDir);

    // How the buttons start the picture viewer and open files; tests record instead.
    static std::function<void(const QString &program, const QStringList &arguments)> &Starter();
    static std::function<void(const QString &target)> &Opener();

    QLabel *lblTag = nullptr;
    ucListBox *ucDet = nullptr;
    QPushButton *cmdColor = nullptr;
    QPushButton *cmdGo = nullptr;
    QPushButton *cmdOpn = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QList<QLabel *> lbl;
    QList<QLineEdit *> txt;
    QList<QComboBox *> cmb;
    QList<QLabel *> pic;
    int currentText() const { return mCurTxt; }

    void cmdColor_Click();
    void cmdGo_Click();
    void cmdOpn_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addLabel(const tagform::Row &row);
    void addTextRow(const tagform::Row &row);
    void addComboRow(const tagform::Row &row);
    void updateSwatch(int index);
    void showHelpFor(int top);
    void follow(bool textFile);
    void finish();

    QString mRet;
    int mRowTop = 0;
    int mCurTxt = -1;
    QString mBaseDir;
    bool mLoading = false;
    QString mHelp;
};
