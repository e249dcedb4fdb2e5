#include "workbench/files/ListSearch.h"

#include "platform/text/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringDecoder>
#include <QStringMatcher>

#include <memory>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kWholeLimit = 64 << 20; // larger files are searched in chunks
constexpr qint64 kChunk = 8 << 20;

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

QString plainDirName(QString line)
{
    line = line.trimmed();
    const qsizetype star = line.indexOf(QLatin1String("* "));
    return star >= 0 ? line.mid(star + 2).trimmed() : line;
}

struct Item {
    QString text;
    std::unique_ptr<QStringMatcher> matcher;
    bool found = false;
};

} // namespace

QStringList SearchItems(const QString &list)
{
    QString text = list;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

QStringList ListedFilePaths(const QString &curDir, const QString &listText)
{
    QStringList paths;
    QList<QPair<int, QString>> stack;
    for (const QString &raw : listText.split(kCrLf)) {
        QString line = raw;
        line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
        if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
            line = line.mid(4);
        if (line.trimmed().isEmpty())
            continue;
        const int indent = indentOf(line);
        while (!stack.isEmpty() && stack.last().first >= indent)
            stack.removeLast();
        const QString folder = stack.isEmpty() ? QString() : stack.last().second;
        if (line.contains(QLatin1String("* ")))
            stack.append({indent, folder + plainDirName(line) + QLatin1Char('/')});
        else if (line.trimmed() != QLatin1String("..."))
            paths << curDir + folder + line.trimmed();
    }
    return paths;
}

QString SearchHits(const QStringList &items, const QStringList &files, const std::function<void()> &pump,
                   const bool *cancel)
{
    std::vector<Item> list;
    qsizetype longest = 1;
    for (const QString &item : items) {
        Item it;
        it.text = item;
        if (!item.isEmpty())
            it.matcher = std::make_unique<QStringMatcher>(item, Qt::CaseInsensitive);
        longest = qMax(longest, item.size());
        list.push_back(std::move(it));
    }
    QString hits;
    for (const QString &path : files) {
        for (Item &it : list)
            it.found = false;
        auto scan = [&](QStringView text) {
            for (Item &it : list)
                if (it.matcher && !it.found && it.matcher->indexIn(text) >= 0)
                    it.found = true;
        };
        QFile f(path);
        const QFileInfo fi(path);
        if (fi.isFile() && f.open(QIODevice::ReadOnly)) {
            if (f.size() <= kWholeLimit) {
                scan(textfiles::DecodeText(f.readAll()));
            } else {
                // Chunks overlap by the longest item, so a hit across a chunk border is not lost.
                QStringDecoder decoder(QStringDecoder::Utf8);
                QString tail;
                while (!f.atEnd()) {
                    const QString text = tail + decoder.decode(f.read(kChunk));
                    scan(text);
                    tail = text.right(longest - 1);
                }
            }
        }
        for (const Item &it : list)
            if (it.found)
                hits += it.text + QLatin1Char('\t') + path + kCrLf;
        if (pump)
            pump();
        if (cancel && *cancel)
            break;
    }
    return hits;
}

QString NotFoundText(const QStringList &items, const QString &report)
{
    QString out;
    for (const QString &item : items) {
        if (item.size() <= 1 || report.contains(item))
            continue;
        if (out.isEmpty())
            out = kCrLf + QStringLiteral("/+\\/+\\/+\\Not Found:/-\\/-\\/-\\") + kCrLf;
        out += item + kCrLf;
    }
    return out;
}
