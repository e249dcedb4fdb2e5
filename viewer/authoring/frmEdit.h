// The viewer's text editor window on the code editor control's viewer build. Edit opens one text (a text page or
// a comment) and returns its result code: 1 after Save, 0 after Exit or closing.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class ucEditor;

namespace viewer {

class frmEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit(QWidget *parent = nullptr);

    // bEdt: the text may be changed; otherwise the editor is locked unless comment titles are known, which are
    // then offered as "t:" lines after the text. bTxt: a text page, its list mark-up shown as colours. sFon: a
    // picture drawn with the text. On a positive result sTxt receives the text, cut before the first CR LF "t:".
    int Edit(bool bEdt, QString &sTxt, bool bTxt = false, const QString &sFon = QString());
    // Loads the editor as Edit does, without showing the window.
    void Prepare(bool bEdt, const QString &sTxt, bool bTxt = false, const QString &sFon = QString());
    // The comment titles ("t:" themes) the locked editor offers; one per line.
    QString CommentTitles;

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdFontMn_Click();
    void cmdFontPl_Click();

    // List mark-up "/+\" ... "/-\" as the editor's colour codes.
    static QString MarkupToColours(const QString &text);

    ucEditor *ucEdit;
    QLabel *lblInfo;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    QPushButton *cmdFontMn;
    QPushButton *cmdFontPl;
    int EditResult = 0;
    int TextEditMode = 0;
    bool TextPage = false;
};

} // namespace viewer
