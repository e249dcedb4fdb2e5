// automate --answers FILE: a stand-in for the user that fills and closes the forms a call shows. Each form
// shown modally takes the next line of the file: TAB-separated fields NAME=value fill the child controls of
// those object names (C escapes as in the calls; a combo or list box chooses the item of that text), and the
// last field names the button to click (a push button, or a picture button by its Click). A control of a kind
// the stand-in does not know is left to the form's own fillControl(name, value), when it has one. A form with
// no line left is closed as cancelled; message boxes and other dialogs take their dismissed answer.
#pragma once
#include "platform/modal/Modal.h"

#include <QStringList>

class AnswerFile : public modal::Handler {
public:
    explicit AnswerFile(QStringList lines) : m_lines(std::move(lines)) {}
    // The lines of a file, empty ones left out; false when it cannot be read.
    static bool Read(const QString &path, QStringList &lines);

    int msgBox(const QString &prompt, int buttons, const QString &title) override;
    bool inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer) override;
    QString fileDialog(const modal::FileDialogRequest &req) override;
    bool chooseColor(QColor &colour) override;
    bool chooseFont(QFont &font) override;
    int showModal(QWidget *form) override;

private:
    QStringList m_lines;
};
