// The page window: shows a built page at its twips geometry (15 twips a pixel whatever the screen's DPI),
// with the button row Cancel, Previous, Next and Help, and answers with the page's word: "0" Cancel (or
// closed otherwise), "1" Previous, "2" Next once every required field holds text.
#pragma once
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QPushButton;
class QScrollBar;
class QWidget;

namespace orvane::pages {

class frmDlg : public QDialog {
    Q_OBJECT
public:
    frmDlg(const BuiltPage &page, const PageLayout &layout, bool lastPage, QWidget *parent = nullptr);

    QString answer() const { return m_answer; }
    // The control of a name (upper-case), or nullptr.
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The value the script reads for a control: a box's text, "True"/"False" of an option, 0/1 of a check, a
    // combo's or list box's text (a numbered combo's item number), a rich list's value. Controls of the
    // window's arrays go by their registered name, "(" NAME "&" element ")".
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    // Combo boxes, list boxes and rich lists: the chosen item from 0 (-1 none; a rich list's current row less
    // one) and the text of a rich list's current row. -1 and empty for other controls.
    int listIndex(const QString &name) const;
    QString listItem(const QString &name) const;
    void setListIndex(const QString &name, int index);

    QPushButton *cmdNext = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QComboBox *combo = nullptr; // the host IDE's designer controls; none here, so it stays hidden
    QWidget *pic = nullptr;
    QScrollBar *vs = nullptr;

signals:
    // A page event of an event control: the control name (a rich list's double click "DBL_" + name).
    void FormEvent(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget *w, double left, double top, double width, double height);
    QWidget *makeControl(const PageControl &c);
    void relayEvents(QWidget *w);
    void next();
    void finish(const QString &word);

    QHash<QString, QWidget *> m_controls;
    QList<QPair<QString, QString>> m_tags; // name and required-field message, in page order
    QStringList m_mustModify;
    QString m_answer = QStringLiteral("0");
};

} // namespace orvane::pages
