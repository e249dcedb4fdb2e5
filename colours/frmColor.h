// Fennoral's window: twelve buttons change the colours of a preview editor, Undo and Default go back, OK
// writes "ColorSch.def" into the program folder for the main program's editor.
#pragma once
#include <QMap>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class ucEditor;

namespace fennoral {

class frmColor : public QWidget {
    Q_OBJECT
public:
    explicit frmColor(QWidget *parent = nullptr);

    QString DefaultScheme;
    QString SchemeText;
    QString UndoLine;

    // Start: reads the scheme file and fills the preview; runs once, when first shown.
    void Form_Activate();

    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    ucEditor *ucEdit() const { return m_edit; }
    QWidget *Picture1() const { return m_panel; }

    void cmdBack_Click();
    void cmdDefault_Click();
    void cmdFontM_Click();
    void cmdFontP_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    static QString SchemePath();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // colour -1 asks the user.
    void ChangeColor(int cls, int table, qint64 colour);
    bool PickColor(qint64 &colour);
    QPushButton *addButton(const QString &name, const QString &caption, QWidget *parent);

    QWidget *m_panel;
    QLabel *m_label;
    ucEditor *m_edit;
    QMap<QString, QPushButton *> m_buttons;
    bool m_activated = false;
};

// The preview's sample procedure.
QString SampleText();

} // namespace fennoral
