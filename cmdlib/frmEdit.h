// The library's "Code editor" window: three editor panes and a grid pane on tabs. A pane's back action closes it
// with an answer that begins with "BACK:" and leaves the whole state in sSave, from which the next Display
// rebuilds the window.
#pragma once
#include "cmdlib/PaneHost.h"

#include <QDialog>
#include <QString>

class QTabWidget;
class ucEdit;
class ucGrid;

namespace virmont {

// The saved state: the pane left (1 to 3), then per editor pane its kind, caret, server, database and text.
struct EditPaneState {
    QString ver;
    qint32 caret = 0;
    QString server;
    QString database;
    QString text;
};
QString MakeEditorState(int pane, const EditPaneState states[3]);
// The panes restored in order up to the first incomplete record; returns how many, and the pane to show.
int ReadEditorState(const QString &saved, int &pane, EditPaneState states[3]);
// "Server:  s     DataBase:  d", with the kind and name of a CREATE among the text's first 300 characters.
QString EditorCaption(const QString &server, const QString &database, const QString &text);

class frmEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit(QWidget *parent = nullptr);
    QString Display(QString &sServak, QString &sDBase, QString &sParm, QString &ssVer, bool &b_Ora);

    QString sSave;
    bool bOra = false;

    QTabWidget *ucTab = nullptr;
    ucEdit *ucEdits[3] = {};
    ucGrid *ucGrid1 = nullptr;

    void GetFunc(int pane, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneHost m_host;
    QString m_answer;
    bool m_gridChanged = false;
};

} // namespace virmont
