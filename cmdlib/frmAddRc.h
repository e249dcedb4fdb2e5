// The library's text box ("Editting"): a text, or a file, in a code editor with find and replace, a font choice
// and, for files, Save. OK answers the edited text; Cancel answers "Cancel".
#pragma once
#include <QDialog>
#include <QString>

class LvButton;
class QLineEdit;
class ucEditor;

namespace virmont {

// What a TEXTBOX text asks for.
struct TextBoxRequest {
    enum Mode { Text, File, SaveOnOk } mode = Text;
    QString file; // file modes
};
TextBoxRequest ParseTextBox(const QString &text);
// The text the editor shows for a text-mode argument: "|" are line breaks unless it already holds CR LF.
QString TextBoxShown(const QString &text);
// The line with `find` replaced by `repl`; with `whole` an occurrence counts only between separators (a line end
// counts as a blank).
QString ReplaceInLine(const QString &line, const QString &find, const QString &repl, bool whole);

class frmAddRc : public QDialog {
    Q_OBJECT
public:
    explicit frmAddRc(QWidget *parent = nullptr);
    // In the file modes `text` receives the file's contents as loaded.
    QString Display(QString &text);

    ucEditor *txtLst = nullptr;
    LvButton *cmdOk = nullptr;
    LvButton *cmdCancel = nullptr;
    LvButton *cmdSave = nullptr;
    LvButton *cmdFind = nullptr;
    LvButton *cmdFont = nullptr;
    QLineEdit *txtTab = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();
    bool cmdSave_Click();
    void cmdFind_Click();
    void cmdFont_Click();
    // Replaces from the editor's current line to its last.
    void ReplaceAll(const QString &find, const QString &repl, bool whole);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed();
    QString editorText() const;
    QString m_result;
    QString m_file;
    QString m_findHistory;
    bool m_saved = false;
    bool m_saveOnOk = false;
};

} // namespace virmont
