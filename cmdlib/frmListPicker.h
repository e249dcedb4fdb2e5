// The library's "Select list of items" window: all items on the left, the chosen ones on the right in the
// chosen order, with buttons that move items across and reorder the chosen ones.
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class LvButton;
class QLabel;
class QListWidget;
class QPushButton;

namespace virmont {

// The items of an items text ("|"-ended; text after the last "|" is none) and whether all start chosen
// (a leading character 1).
QStringList ListPickerItems(QString itemsText, bool *selectAll = nullptr);
// The answer for the chosen items: their count, "|" and each item followed by "|"; "" for none.
QString ListPickerAnswer(const QStringList &chosen);

class frmListPicker : public QDialog {
    Q_OBJECT
public:
    explicit frmListPicker(QWidget *parent = nullptr);
    QString Display(QString itemsText);

    QLabel *lblAll = nullptr;
    QListWidget *lstAll = nullptr;
    QLabel *lblSelected = nullptr;
    QListWidget *lstSelected = nullptr;
    QPushButton *cmdRightOne = nullptr;
    QPushButton *cmdRightAll = nullptr;
    QPushButton *cmdLeftOne = nullptr;
    QPushButton *cmdLeftAll = nullptr;
    LvButton *cmdUp = nullptr;
    LvButton *cmdDown = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdRightOne_Click();
    void cmdRightAll_Click();
    void cmdLeftOne_Click();
    void cmdLeftAll_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    QStringList chosen() const;

private:
    bool m_accepted = false;
    bool m_selectAll = false;
};

} // namespace virmont
