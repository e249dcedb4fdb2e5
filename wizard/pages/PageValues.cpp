#include "wizard/pages/PageValues.h"

#include "wizard/core/ScriptValues.h"

namespace orvane::pages {

namespace {
const QChar kC6(6), kC10(10), kC11(11);
const QString kMarker = QStringLiteral("<(");

QString PageMarker(int page)
{
    return kMarker + QString::number(page) + QLatin1Char('|');
}
} // namespace

QString EncodePageValue(const QString &typeCode, const QString &name, const QString &value)
{
    // A value must not open a page marker of its own.
    const qsizetype cut = value.indexOf(kMarker);
    return typeCode + QLatin1Char('.') + name + QLatin1Char('=') + (cut < 0 ? value : value.left(cut)) + kC6;
}

void StorePageValues(QString &store, int page, const QString &entries)
{
    if (entries.size() > 1)
        store += PageMarker(page) + entries;
}

QList<PageValueEntry> PageValues(const QString &store, int page)
{
    QList<PageValueEntry> out;
    const QString marker = PageMarker(page);
    const qsizetype at = store.indexOf(marker);
    if (store.size() < 3 || at < 0)
        return out;
    const qsizetype from = at + marker.size();
    const qsizetype next = store.indexOf(kMarker, from);
    const QString record = store.mid(from, next < 0 ? -1 : next - from);
    for (const QString &entry : record.split(kC6, Qt::SkipEmptyParts)) {
        const QString rest = entry.mid(5);
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        if (eq < 1)
            continue;
        out.append({entry.left(4), rest.left(eq), rest.mid(eq + 1)});
    }
    return out;
}

void CutPageValues(QString &store, int page)
{
    if (store.size() <= 3)
        return;
    const qsizetype at = store.indexOf(PageMarker(page));
    if (at < 0)
        return;
    const qsizetype next = store.indexOf(kMarker, at + 2);
    store.remove(at, next < 0 ? store.size() - at : next - at);
}

bool LookupPageValue(const QString &store, const QString &name, QString &value, int &listIndex, QString &listItem)
{
    const QString key = QLatin1Char('.') + name.toUpper() + QLatin1Char('=');
    const qsizetype at = store.indexOf(key, 4);
    if (at < 0)
        return false;
    const QString type = store.mid(at - 4, 4);
    const qsizetype from = at + key.size();
    const qsizetype end = store.indexOf(kC6, from);
    value = end < 0 ? QString() : store.mid(from, end - from);
    if (type == QLatin1String("COMB") || type == QLatin1String("MLIS")) {
        const qsizetype c11 = value.lastIndexOf(kC11);
        if (c11 >= 0) {
            QString rest = value.mid(c11 + 1);
            const qsizetype c10 = rest.lastIndexOf(kC10);
            if (c10 >= 0) {
                listItem = rest.mid(c10 + 1);
                rest = rest.left(c10);
            }
            qint64 index = 0;
            listIndex = script::ToWhole(rest, index) ? int(index) : 0;
            value = value.left(c11);
            if (type == QLatin1String("COMB"))
                listItem = value;
        }
    } else if (type == QLatin1String("CHEC") || type == QLatin1String("RADI") || type == QLatin1String("OPTI")) {
        if (value.size() < 4)
            value = value.startsWith(QLatin1Char('1')) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return true;
}

} // namespace orvane::pages
