// The recorded values of closed pages: "<(" page "|" then entries TYPE "." NAME "=" value character 6.
// Combo values carry character 11 and the list index; check boxes "0"/"1"/"2"; option buttons "True"/"False".
#pragma once
#include <QList>
#include <QString>

namespace orvane::pages {

struct PageValueEntry {
    QString typeCode;
    QString name;
    QString value;
};

// One entry as it is recorded.
QString EncodePageValue(const QString &typeCode, const QString &name, const QString &value);
// Appends a page's record when it has entries.
void StorePageValues(QString &store, int page, const QString &entries);
// The entries recorded for a page (the first record of that number), in order.
QList<PageValueEntry> PageValues(const QString &store, int page);
// Removes the page's record: from its marker up to the next "<(".
void CutPageValues(QString &store, int page);

// The value a script reads for a control name; listIndex and listItem are set for combo and rich-list values.
// False when no page recorded the name.
bool LookupPageValue(const QString &store, const QString &name, QString &value, int &listIndex, QString &listItem);

} // namespace orvane::pages
