/*
 * Keeps the open tool windows as a list of entries, each pairing a shared record with an optional
 * key. The Find methods scan linearly and return 1-based positions, so their result can be passed
 * straight to Item(int) or Remove(int), and both reject the -1 of a miss. Keys compare
 * case-insensitively, while names compare exactly. The list is the only holder of each record, so
 * a pointer from Add or Item is valid only while its entry stays in the list.
 */
#include "workbench/toolwin/clLoadedObjCollection.h"

int clLoadedObjCollection::FindByName(const QString &name) const
{
    // With duplicate names the earliest record wins; i + 1 converts to the 1-based position.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).record->strName() == name)
            return i + 1;
    return -1;
}

int clLoadedObjCollection::FindByID(qint16 id) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).record->ID() == id)
            return i + 1;
    return -1;
}

int clLoadedObjCollection::FindByHWND(qint32 hwnd) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).record->hwnd() == hwnd)
            return i + 1;
    return -1;
}

clsLoadedObject *clLoadedObjCollection::Add(QObject *form, qint32 hwnd, qint16 id, const QString &name,
                                            QObject *control, const QString &key)
{
    // A key already in use refuses the whole add; an empty key is never checked, so any number of
    // unkeyed records may coexist.
    if (!key.isEmpty() && Item(key))
        return nullptr;
    auto record = std::make_shared<clsLoadedObject>();
    record->setobjLoadedForm(form);
    record->setstrName(name);
    record->sethwnd(hwnd);
    record->setID(id);
    record->setobjLoadedControl(control);
    // Appending keeps creation order, which the iterators and positions follow.
    m_items.append({record, key});
    return record.get();
}

clsLoadedObject *clLoadedObjCollection::Item(int position) const
{
    // Position 0 and the -1 of a failed Find both land here.
    if (position < 1 || position > m_items.size())
        return nullptr;
    return m_items.at(position - 1).record.get();
}

clsLoadedObject *clLoadedObjCollection::Item(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    for (const Entry &e : m_items)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.record.get();
    return nullptr;
}

bool clLoadedObjCollection::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        return false;
    // Every later record moves down one place, so positions found before a removal may now point
    // at a different record.
    m_items.removeAt(position - 1);
    return true;
}

bool clLoadedObjCollection::Remove(const QString &key)
{
    // An empty key matches nothing, so an unkeyed record can only be removed by position.
    if (key.isEmpty())
        return false;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0) {
            m_items.removeAt(i);
            return true;
        }
    return false;
}
