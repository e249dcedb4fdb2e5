// The notes window: the run's short snippets (the shared NotesText, newest first). The user adds the editor's
// selection as a note, clears them all, or picks one for the editor to insert.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class frmNotes : public QDialog {
    Q_OBJECT
public:
    explicit frmNotes(QWidget *parent = nullptr);

    // strIn: the proposed new note. Returns the picked note, or "".
    QString Display(const QString &strIn);

    QListWidget *List1 = nullptr;
    QLabel *lbltxtNew = nullptr;
    QLineEdit *txtNew = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdEsc = nullptr;
    QTimer *tmr = nullptr;

private:
    void cmdAdd_Click();
    void pick();
    QString m_result;
};

// A note's text: every CR LF two blanks, trimmed.
QString NoteText(const QString &text);
