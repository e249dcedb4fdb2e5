// The registry of open tool windows: one record per container child window of the main window, in order of
// creation, found by name, kind or window handle. Positions are 1-based; a search that finds nothing answers -1.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

// One open tool window: its kind, the container's window handle, the hosted control and the container.
// The record refers to both objects; it owns neither.
class clsLoadedObject {
public:
    qint16 ID() const { return m_id; }
    void setID(qint16 v) { m_id = v; }
    qint32 hwnd() const { return m_hwnd; }
    void sethwnd(qint32 v) { m_hwnd = v; }
    QObject *objLoadedControl() const { return m_control.data(); }
    void setobjLoadedControl(QObject *o) { m_control = o; }
    QString strName() const { return m_name; }
    void setstrName(const QString &v) { m_name = v; }
    QObject *objLoadedForm() const { return m_form.data(); }
    void setobjLoadedForm(QObject *o) { m_form = o; }

private:
    qint16 m_id = 0;
    qint32 m_hwnd = 0;
    QPointer<QObject> m_control;
    QString m_name;
    QPointer<QObject> m_form;
};

class clLoadedObjCollection {
public:
    // Layout-changed mark: containers set it, the main window clears it. Nothing reads it.
    bool blnSaveSetting() const { return m_saveSetting; }
    void setblnSaveSetting(bool v) { m_saveSetting = v; }

    int FindByName(const QString &name) const; // exact, case-sensitive
    int FindByID(qint16 id) const;
    int FindByHWND(qint32 hwnd) const;

    // Appends a record; under key when key is not empty (a key already in use is refused: nullptr).
    clsLoadedObject *Add(QObject *form, qint32 hwnd, qint16 id, const QString &name, QObject *control,
                         const QString &key = QString());
    // The record at a 1-based position or under a key; nullptr when there is none.
    clsLoadedObject *Item(int position) const;
    clsLoadedObject *Item(const QString &key) const;
    int Count() const { return int(m_items.size()); }
    // False when the position or key does not exist (nothing removed).
    bool Remove(int position);
    bool Remove(const QString &key);

    // for-each over the records in registry order
    struct Entry {
        std::shared_ptr<clsLoadedObject> record;
        QString key;
    };
    class const_iterator {
    public:
        explicit const_iterator(QList<Entry>::const_iterator it) : m_it(it) {}
        clsLoadedObject *operator*() const { return m_it->record.get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }

    private:
        QList<Entry>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

private:
    QList<Entry> m_items;
    bool m_saveSetting = false;
};
