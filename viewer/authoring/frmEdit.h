// The viewer's text editor window on the code editor control's viewer build. Edit opens one text (a text page or
// a comment) and returns its result code: 1 after Save, 0 after Exit or closing.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class ucEditor;

namespace viewer {

class EditorWindowKeys;
class ScriptSidePanel;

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
    // The whole show script with the side panel. bEdt: the script may be changed; s_Dir: the show file (the
    // caption); sShow: the script, or a resume text (character 1, a line number, "|", the text); idxShw: the
    // 1-based position of the next script line. Returns 0 (Exit), 1 (Save), 1000000 + line (all pictures) or
    // minus the previewed line (jump into the show); when not 0 sShow receives the text.
    int Display(bool bEdt, const QString &s_Dir, QString &sShow, int idxShw);
    // Loads the editor as Display does, without showing the window; false (after the message) on a bad resume text.
    bool PrepareDisplay(bool bEdt, const QString &s_Dir, const QString &sShow, int idxShw);
    QString ShowPath;
    int PreviewLine = 0;
    ScriptSidePanel *panel = nullptr;
    // A text page's links open the show's own files.
    QString ShowFile, ShowFolder;
    // How second viewers are started (argument vector, window style); tests record instead.
    std::function<void(const QStringList &arguments, int windowStyle)> startViewer;
    // The key help of lblInfo; a locked editor shows "Editor locked" on dark grey.
    void ShowKeyHelp();
    // The folder relative picture lines refer to at the caret.
    QString PictureFolder() const;
    // Starts a second viewer through startViewer, else as the viewer starts its own.
    void StartSecondViewer(const QStringList &arguments, int windowStyle);
    EditorWindowKeys *keys;
    // A clicked picture line, colour value or link of the editor.
    void ucEdit_GoProc(const QString &word);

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
