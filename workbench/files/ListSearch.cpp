/*
 * Searches the files of a pane's list for a list of items. SearchItems splits the typed items, and
 * ListedFilePaths rebuilds full paths from the indented list text. SearchHits runs all items at
 * once through one case-folded automaton, built once and shared by every file. NotFoundText then
 * checks the hits report for the items it lacks.
 */
#include "workbench/files/ListSearch.h"

#include "platform/text/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Files up to 64 MiB are decoded whole; larger ones are read in 8 MiB pieces.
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

// All items at once over case-folded text (Aho-Corasick): one pass over each file, whatever the number of items.
class ItemAutomaton {
public:
    explicit ItemAutomaton(const QStringList &items)
    {
        m_nodes.emplace_back();
        for (int i = 0; i < items.size(); ++i) {
            const QString &item = items.at(i);
            // Empty items get no trie path and are never found; equal items end at one node that
            // lists each index.
            if (item.isEmpty())
                continue;
            int node = 0;
            for (const QChar raw : item) {
                const QChar c = raw.toCaseFolded(); // folded one unit at a time, as the text is
                int next = child(node, c.unicode());
                if (next < 0) {
                    next = int(m_nodes.size());
                    m_nodes[size_t(node)].next.push_back({c.unicode(), next});
                    m_nodes.emplace_back();
                }
                node = next;
            }
            m_nodes[size_t(node)].items.push_back(i);
        }
        // Failure links breadth first; each node's output link skips to the nearest suffix that ends an item.
        std::vector<int> queue;
        for (const auto &e : m_nodes[0].next)
            queue.push_back(e.second);
        for (size_t q = 0; q < queue.size(); ++q) {
            const int node = queue[q];
            for (const auto &[ch, kid] : m_nodes[size_t(node)].next) {
                int f = m_nodes[size_t(node)].fail;
                int target = child(f, ch);
                while (target < 0 && f != 0) {
                    f = m_nodes[size_t(f)].fail;
                    target = child(f, ch);
                }
                // A child's failure link is the longest proper suffix that is also a trie path,
                // found by walking the parent's failure links; depth-one nodes keep the root.
                m_nodes[size_t(kid)].fail = target < 0 || target == kid ? 0 : target;
                const int fl = m_nodes[size_t(kid)].fail;
                // Output links let feed report every shorter item ending at the same place without
                // walking failure links.
                m_nodes[size_t(kid)].out = m_nodes[size_t(fl)].items.empty() ? m_nodes[size_t(fl)].out : fl;
                queue.push_back(kid);
            }
        }
    }
    // Feeds text from state, marking every item found; returns the state to go on from.
    int feed(int state, QStringView text, std::vector<char> &found) const
    {
        for (const QChar c : text) {
            const char16_t ch = c.toCaseFolded().unicode();
            int next = child(state, ch);
            // Follows failure links until some suffix has a child for ch, or else restarts at the
            // root.
            while (next < 0 && state != 0) {
                state = m_nodes[size_t(state)].fail;
                next = child(state, ch);
            }
            state = next < 0 ? 0 : next;
            for (int n = m_nodes[size_t(state)].items.empty() ? m_nodes[size_t(state)].out : state; n > 0;
                 n = m_nodes[size_t(n)].out) {
                // Once a node's first item is marked, that node and its whole output chain were
                // marked together earlier, so the walk can stop.
                if (found[size_t(m_nodes[size_t(n)].items.front())])
                    break; // this suffix chain was reported already in this file
                for (const int i : m_nodes[size_t(n)].items)
                    found[size_t(i)] = 1;
            }
        }
        return state;
    }

private:
    struct Node {
        std::vector<std::pair<char16_t, int>> next;
        std::vector<int> items;
        int fail = 0;
        int out = 0; // nearest proper suffix node that ends an item; 0 for none
    };
    int child(int node, char16_t ch) const
    {
        for (const auto &e : m_nodes[size_t(node)].next)
            if (e.first == ch)
                return e.second;
        return -1;
    }
    std::vector<Node> m_nodes;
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
        // A four-character icon prefix (Chr(4), one character, Chr(4), blank) is dropped along
        // with the mark-up.
        if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
            line = line.mid(4);
        if (line.trimmed().isEmpty())
            continue;
        const int indent = indentOf(line);
        // The stack holds the open directory lines by indentation; popping every entry at the same
        // or deeper indent leaves the line's parent on top.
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
    const ItemAutomaton automaton(items);
    std::vector<char> found(size_t(items.size()), 0);
    QString hits;
    for (const QString &path : files) {
        std::fill(found.begin(), found.end(), 0);
        QFile f(path);
        // Missing, non-file or unreadable paths just give no hits; the pump still runs for them.
        if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly)) {
            if (f.size() <= kWholeLimit) {
                automaton.feed(0, textfiles::DecodeText(f.readAll()), found);
            } else {
                QStringDecoder decoder(QStringDecoder::Utf8);
                int state = 0;
                while (!f.atEnd())
                    state = automaton.feed(state, QString(decoder.decode(f.read(kChunk))), found);
            }
        }
        for (int i = 0; i < items.size(); ++i)
            if (found[size_t(i)])
                hits += items.at(i) + QLatin1Char('\t') + path + kCrLf;
        if (pump)
            pump();
        // Cancel is looked at after each file, so the file in hand is still reported.
        if (cancel && *cancel)
            break;
    }
    return hits;
}

QString NotFoundText(const QStringList &items, const QString &report)
{
    QString out;
    for (const QString &item : items) {
        // Items of one character or less, including the empty item after a final line end, are
        // skipped; any case-sensitive occurrence in the report, even inside a path, counts as
        // found.
        if (item.size() <= 1 || report.contains(item))
            continue;
        if (out.isEmpty())
            out = kCrLf + QStringLiteral("/+\\/+\\/+\\Not Found:/-\\/-\\/-\\") + kCrLf;
        out += item + kCrLf;
    }
    return out;
}
