// The library's "Select Item" window: a plain list, or the rich list control for mark-up and trees; it gives back
// the item the user picks. Not the workbench's pick menu, which answers differently.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class ucListBox;

namespace virmont {

// An items text taken apart: the mode (0 plain, 1 rich without buttons, 2 tree, 3 rich), the items and the
// width in characters the window is sized for (0 when none was given or it is 5 or less).
struct MenuItems {
    int mode = 0;
    QStringList items;
    int width = 0;
    int longest = 0;
};
// False, with the failure's description, when a width part is no number.
bool ParseMenuItems(const QString &itemsText, MenuItems &out, QString &error);

// Window geometry in twips.
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect &) const = default;
};
struct MenuGeometry {
    int formWidth = 4500, formHeight = 3525;
    TwipRect list{120, 120, 4260, 2475};
    TwipRect ok{1065, 2760, 1170, 375};
    TwipRect cancel{2385, 2760, 1170, 375};
    bool operator==(const MenuGeometry &) const = default;
};
// The window's size for the items; letterTwips is the width of "a" in the window's font.
MenuGeometry MenuLayout(const MenuItems &m, int letterTwips);

class frmMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    // The picked item's position "|" text (plain), the rich list's value (rich modes), or "" on Cancel.
    QString Display(QString itemsText);

    QListWidget *lstMenu = nullptr;
    ucListBox *ucLst = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    int mode() const { return m_mode; }
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    void apply(const MenuGeometry &g);
    bool m_accepted = false;
    bool m_ready = false;
    int m_mode = 0;
};

} // namespace virmont
