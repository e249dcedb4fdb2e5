// The viewer window's picture turning: the "Rotate Left" and "Rotate Right" buttons on the show's button bar
// and the page's running turn.
#pragma once
#include <QObject>
#include <QString>

class QPushButton;

namespace viewer {
class frmHelp;
}

namespace viewer::authoring {

class PhotoTools : public QObject {
    Q_OBJECT
public:
    explicit PhotoTools(frmHelp &form);

    // Turn the page's picture a quarter left or right; nothing while the pointer panel is open.
    void cmdRotL_Click();
    void cmdRotR_Click();
    // Turns the page's picture by the angle more than its present turn and redraws the page when it changed.
    void RotateByAngle(const QString &angleText);

    QPushButton *cmdRotL = nullptr;
    QPushButton *cmdRotR = nullptr;

private:
    bool pointerPanelOpen() const;
    frmHelp &m_form;
    QString m_rotationState; // "line|angle" of the last turn
};

} // namespace viewer::authoring
