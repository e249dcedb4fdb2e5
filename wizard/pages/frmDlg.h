// The page window: shows a built page at its twips geometry (15 twips a pixel whatever the screen's DPI),
// with the button row Cancel, Previous, Next and Help, and answers with the page's word: "0" Cancel (or
// closed otherwise), "1" Previous, "2" Next once every required field holds text, or the word it was closed
// with. Its controls are reached by name and its control arrays by element; controls that raise page events
// relay them through FormEvent once the page is shown. The page sees its controls' keys first: Enter is
// Next, Esc hides the help text or cancels, Ctrl+F1 and Alt+F1 hand the script file to an editor, and a typed
// key clears the list of controls that must be changed before Next.
#pragma once
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/PageValues.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace orvane::pages {

class frmDlg : public QDialog, public PageControls {
    Q_OBJECT
public:
    frmDlg(const BuiltPage &page, const PageLayout &layout, bool lastPage, QWidget *parent = nullptr);
    ~frmDlg() override;

    // The width in twips of a text in the window's font (what a caption label takes when it fits its text).
    static double TextWidth(const QString &text);
    static double BoldTextWidth(const QString &text);

    QString answer() const { return m_answer; }
    // The widget of a control name (upper-case) or of an array element, or nullptr.
    QWidget *control(const QString &name) const { return m_controls.value(PlainName(name)); }
    QWidget *element(const QString &array, int index) const { return m_elements.value(ElementKey(array, index)); }
    // What the script reads for a control, through its port: a box's text, "True"/"False" of an option,
    // 0/1/2 of a check, a combo's or list box's text (a numbered combo's item number), a rich list's value.
    // Controls of the window's arrays go by their plain name or their registered one, "(" NAME "&" element ")".
    QString value(const QString &name);
    // Combo boxes, list boxes and rich lists: the chosen item from 0 (-1 none; a rich list's current row less
    // one) and the text of a rich list's current row. -1 and empty for other controls.
    int listIndex(const QString &name);
    QString listItem(const QString &name);
    void setListIndex(const QString &name, int index);

    // ---- The control collection, for the control kinds
    // Adds a control under its name (upper-case) to the page area; false when the name is taken.
    bool AddControl(const QString &name, QWidget *widget);
    // Puts a widget in as an element of a control array: element 0 is the design's and taken once, a
    // further index only while it is not present. plainName (the control line's name) lets the values
    // reach the element by name too. False when the element is present.
    bool LoadElement(const QString &array, int index, QWidget *widget, const QString &plainName = {});
    // The click handlers of the check, option and combo arrays: a tag "(" + name raises the page event of
    // that name; any other tag does nothing.
    void ElementClick(const QString &tag);
    // A page button's click: character 1 and a target opens the target, "(" + name raises the page event,
    // any other tag ends the page with the tag as its word.
    void btn_Click(const QString &tag);
    // A link's click: character 1 and a target opens the target and greys the link, whether or not it opened;
    // any other tag raises the page event of the tag from its second character on.
    void lblRef_Click(QWidget *link, const QString &tag);
    // The event relay: FormEvent with the name, nothing for an empty name.
    void MakeEvent(const QString &name);
    // Ends the page with the word once the event that asked for it has returned.
    void CloseDlg(const QString &word);
    // When the page is shown: its controls raise events from now on, a scrolling page moves to the top of
    // the screen, the first visible and enabled text box takes the focus, an empty combo hides.
    void Activate();
    bool EventsOn() const { return m_eventsOn; }
    // The help text over the page: shown by the help button, hidden by Esc in it, by leaving it or by the
    // right mouse button.
    void ShowHelp();
    void HideHelp();
    bool HelpShown() const;
    // Ctrl+F1: the script file in the desktop's text editor; Alt+F1: its name on the clipboard for the
    // workbench's editor to open.
    void EditScript();
    void ScriptNameToClipboard();

    // PageControls
    PageControlPort *Control(const QString &name) override;
    PageControlPort *Element(const QString &array, int index) override;

    // The page's control list (read back when the page closes or raises an event), its name (set when shown
    // by SHOW) and its text boxes shown on "tbx" elements.
    QString txtInfo;
    QString pageName;
    QString boxArrayMap;
    QString scriptFile; // the script file the run loaded last; what the editor keys open
    std::function<QDate()> today = [] { return QDate::currentDate(); }; // the date a date box starts from

    QPushButton *cmdNext = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QComboBox *combo = nullptr; // the host IDE's designer controls; none here, so it stays hidden
    QWidget *pic = nullptr;
    QLabel *img = nullptr;
    QScrollBar *vs = nullptr;
    QPlainTextEdit *txtHelp = nullptr;

signals:
    // A page event of an event control: the control name (a rich list's double click "DBL_" + name).
    void FormEvent(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // "(NAME&k)" to NAME; any other name as it is.
    static QString PlainName(const QString &name);
    static QString ElementKey(const QString &array, int index) { return array + QLatin1Char('&') + QString::number(index); }
    void place(QWidget *w, double left, double top, double width, double height);
    QWidget *makeControl(const PageControl &c);
    QWidget *makeTextBox(const PageControl &c);
    // Hands the clicks of a control that raises page events to the window's click handlers.
    void relayEvents(QWidget *w, const PageControl &c);
    // The port of a name as value() takes it.
    PageControlPort *portByName(const QString &name);
    void next();
    void finish(const QString &word);
    // The keys the page sees before its controls; true when the page took the key.
    bool pageKey(QKeyEvent *event, QWidget *focus);
    // The page control a widget belongs to (a control's inner parts count as the control), or nullptr.
    QWidget *controlOf(QWidget *widget) const;
    QWidget *makeLink(const PageControl &c);
    QWidget *makeImage(const PageControl &c);

    QWidget *m_content = nullptr;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QWidget *> m_elements;
    QHash<QString, PageControlPort *> m_named;        // what the values reach by name
    QHash<QWidget *, std::shared_ptr<PageControlPort>> m_ports;
    std::vector<std::unique_ptr<PageControlPort>> m_hiddenBoxes;
    QList<QPair<QWidget *, QString>> m_tags;           // control and required-field message, in page order
    QStringList m_mustModify;
    QHash<QWidget *, QString> m_nameOf;   // a control's name or array element key ("tbx&1")
    QHash<QString, QButtonGroup *> m_groups; // option buttons by container ("" the page area)
    QList<QWidget *> m_textBoxes;          // in page order
    QSet<QWidget *> m_controlSet;          // every page control's widget
    QSet<QWidget *> m_boxElements;         // the elements of "tbx"
    double m_helpHeight = 0;               // the window's outer height in twips
    bool m_eventsOn = false;
    QString m_answer = QStringLiteral("0");
};

} // namespace orvane::pages
