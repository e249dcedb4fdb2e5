// One modal window in two roles. As the wizard chooser it lists, by group, the wizards of the library header and
// the ITEM: files of the wizard folder; the caller reads the chosen line of lstTempl. As the result window it
// shows a text (editable, with a search) or a list whose <HREF=…> lines open their target. Buttons hide the
// window and keep the answer in Confirmed; the caller reads the controls and then deletes the window.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ucListBox;

namespace orvane {

class frmResult : public QDialog {
    Q_OBJECT
public:
    explicit frmResult(QWidget *parent = nullptr);
    ~frmResult() override;

    // The chooser's Edit button asks for the chosen script to be opened for editing instead of run; kept
    // once per thread until the block runner or the workshop clears it.
    static bool &EditRequested();

    // Fills the chooser and shows it modally; Confirmed. False with the reason in *failure, and nothing shown,
    // when the library file cannot be opened.
    bool StartTemplate(const QString &strLbl, const QString &strCap, QString *failure = nullptr);
    // The fill alone (what StartTemplate does before it shows the window).
    bool FillChooser(const QString &strLbl, const QString &strCap, QString *failure = nullptr);
    // Lays the window out for a result: list mode (bb true) or text mode.
    void NewWidth(bool bb);
    // Shows the text in the mode NewWidth chose, modally; Confirmed. nStr of 2 or more selects the end of
    // that line of the text once the window is active.
    bool DisplayRes(const QString &strText, const QString &strLbl, const QString &strCap, int nStr);
    // The fill alone (what DisplayRes does before it shows the window).
    void PrepareResult(const QString &strText, const QString &strLbl, const QString &strCap, int nStr);

    // The text box's text with the system's CR LF line ends.
    QString ResultText() const;
    // Selects from a zero-based position of ResultText (CR LF counting two) with length 1.
    void SelectResult(int position);
    // The selection start of txtRes as a zero-based position of ResultText.
    int ResultSelStart() const;
    // Enter in txtSearch: lists the lines that hold the search string in lstTitle.
    void SearchResult();
    // Enter or a double-click in lstTitle: selects the start of the chosen line.
    void ChooseHit();
    // The group filter: the click on lstRun.
    void lstRun_Click();
    // The double-click (or Enter) on lstTempl: a choice in the chooser, a link in the list of a result.
    void lstTempl_DblClick();

    // The target of a "<HREF=target>" line; empty for any other line.
    static QString HrefTarget(const QString &line);
    // Where a link goes; the shell by default.
    std::function<bool(const QString &)> openLink;

    // For the stand-in user of automate: chooses a line of lstRun or lstTempl by its number, or by the first
    // line that holds the text. False for another control or no such line.
    Q_INVOKABLE bool fillControl(const QString &name, const QString &value);

    bool Confirmed = false;
    int CaretPos = 0;
    QString AllItems;

    QLabel *lblRes;
    ucListBox *lstRun;
    ucListBox *lstTempl;
    QPlainTextEdit *txtRes;
    QLineEdit *txtSearch;
    QListWidget *lstTitle;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QPushButton *cmdEdit;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Role { Chooser, ResultList, ResultText };
    void place(QWidget *w, double left, double top, double width, double height);
    void resizeTwips(double outerWidth, double outerHeight);
    void finish(bool confirmed);
    void listWizardFiles(int &group);

    Role m_role = Role::Chooser;
    QString m_text; // the result text as given, CR LF line ends
    double m_outerWidth = 0, m_outerHeight = 0;
};

} // namespace orvane
