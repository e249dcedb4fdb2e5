// The values of page controls: what a closing page records ("<(" page "|" then entries TYPE "." NAME "=" value
// character 6), what a page shown again gets back, and what a script reads by naming a control.
// Combo values carry character 11 and the list index; rich lists also character 10 and the selected item;
// check boxes "0"/"1"/"2"; option buttons "True"/"False".
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orvane::pages {

// What the values need of one control kind. Each member answers false where the kind has no such property
// (the platform refuses it); the save and restore then act as a refused property says.
class PageControlPort {
public:
    virtual ~PageControlPort();
    virtual bool Text(QString &text) const;
    virtual bool SetText(const QString &text);
    virtual bool Value(QString &value) const;          // a check box "0", "1", "2"; an option button "True", "False"
    virtual bool SetValue(int value);                  // 1 ticks or selects, 0 clears
    virtual bool ListIndex(int &index) const;          // -1: nothing selected
    virtual bool SetListIndex(int index);
    virtual bool ItemData(int index, qint64 &data) const;
    virtual QString ToolTipText() const;
    virtual bool GetValue(QString &value) const;       // a rich list's value
    virtual bool List(int index, QString &item) const; // a rich list's row, counted from 1
};

// Qt's standard widgets as ports: line and plain-text edits (CR LF line breaks), check boxes (grey is 2),
// radio buttons, combo boxes (item data under Qt::UserRole, tool tip as set) and list widgets.
class WidgetPort : public PageControlPort {
public:
    explicit WidgetPort(QWidget *widget) : m_widget(widget) {}
    bool Text(QString &text) const override;
    bool SetText(const QString &text) override;
    bool Value(QString &value) const override;
    bool SetValue(int value) override;
    bool ListIndex(int &index) const override;
    bool SetListIndex(int index) override;
    bool ItemData(int index, qint64 &data) const override;
    QString ToolTipText() const override;

private:
    QWidget *m_widget;
};

// The page window as the values reach it: its controls by name and the elements of its control arrays
// ("achk", "arbtn", "arCmb", "m_lst", "tbx", …). nullptr where there is none.
class PageControls {
public:
    virtual ~PageControls();
    virtual PageControlPort *Control(const QString &name) = 0;
    virtual PageControlPort *Element(const QString &array, int index) = 0;
};

// The port of a widget: the widget itself when its kind is a port, else a WidgetPort kept in the cache.
PageControlPort *PortOf(QWidget *widget, QHash<QWidget *, std::shared_ptr<PageControlPort>> &cache);

// Reports a page value that held "<(" (the script error box).
using PageValueWarning = std::function<void(const QString &message)>;

// A value cut before any "<(", so that it cannot open a page marker; the warning names it.
QString CheckPageValue(const QString &value, const PageValueWarning &warn = {});

// One entry as it is recorded (the value as given).
QString EncodePageValue(const QString &typeCode, const QString &name, const QString &value);

// Reads the controls of a page control list ("TYPE.NAME|" entries, array elements as "(NAME&index)") into
// entries. boxArrayMap holds "|NAME=index|" for text boxes shown on an element of "tbx". Nothing when a
// control could not be read (combo boxes excepted, whose failures only leave parts of their entry empty).
std::optional<QString> SavePageValues(const QString &list, PageControls &window, const QString &boxArrayMap,
                                      const PageValueWarning &warn = {});
// Puts a page's recorded values back into its controls; stops at the first control that refuses.
void RestorePageValues(const QString &store, int page, PageControls &window);

struct PageValueEntry {
    QString typeCode;
    QString name;
    QString value;
};

// Appends a page's record when it has entries.
void StorePageValues(QString &store, int page, const QString &entries);
// The entries recorded for a page (the first record of that number), in order.
QList<PageValueEntry> PageValues(const QString &store, int page);
// Removes the page's record: from its marker up to the next "<(".
void CutPageValues(QString &store, int page);

// The value a script reads for a control name; listIndex and listItem are set for combo and rich-list values.
// eventValues (the page of a running event) is searched before the store. False when nothing recorded it.
bool LookupPageValue(const QString &store, const QString &name, QString &value, int &listIndex, QString &listItem,
                     const QString &eventValues = {});

} // namespace orvane::pages
