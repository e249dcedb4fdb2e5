// The viewer's utility form: the popup list "Select Menu Item", the font chooser, and small services around them
// (the fixed action menus, file properties, renaming, clipboard file names, tips, the show history).
#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class ucListBox;

namespace forms {
class PictureBox;
}

namespace viewer {

class frmFont : public QDialog {
    Q_OBJECT
public:
    explicit frmFont(QWidget *parent = nullptr);

    // The chosen line: its number, "|" and its text; "" when nothing was chosen or the list is shorter than 2.
    // pos > 0: the small layout, with that line current.
    QString ofMenu(const QString &items, int pos);
    // The action menu of a kind (1 to 9); other kinds give "".
    QString ovMenu(int kind);
    // The lines of an action menu, each ended by CR LF.
    static QString MenuItems(int kind);
    // Font chooser: the chosen line, or "".
    QString Display(const QString &current, const QString &defaultFont);
    // Path, size and date lines in list mark-up.
    static QString ofProp(const QString &path);
    static void ofRename(const QString &path);
    static QString GetCBFiles();
    // One tip of the "tips" folder; seed chooses it (the tick count when negative).
    static QString GetTips(qint64 seed = -1);
    static void SaveShowName(const QString &path);

    ucListBox *list() const { return ucList; }
    int Chosen() const { return m_chosen; }
    // The popup-list result of the current line (for the form's own handlers and tests).
    QString Result() const;

    void cmdOk_Click();
    void cmdCancel_Click();
    void ucList_Click();
    void ucList_DblClick();

private:
    ucListBox *ucList;
    forms::PictureBox *pic;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    int m_chosen = 0;
};

} // namespace viewer
