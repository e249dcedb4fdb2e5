// The editor window's keys: F1 help page, F2 save, F6 duplicate line, F11 run one by one, F12 move or sort and
// Ctrl+Space completion, for the whole script and for a single text alike.
#pragma once
#include <QObject>
#include <QString>

namespace viewer {

class frmEdit;

class EditorWindowKeys : public QObject {
    Q_OBJECT
public:
    explicit EditorWindowKeys(frmEdit &form);

    // A key of the editor; a handled key is set to 0.
    void KeyDown(int &keyCode, int shift);
    // The program folder the help page is taken from.
    QString programFolder;

private:
    void duplicateLine();
    void askToSave();

    frmEdit &f;
    bool m_completed = false; // Ctrl+Space was handled: its typed blank is dropped
};

} // namespace viewer
