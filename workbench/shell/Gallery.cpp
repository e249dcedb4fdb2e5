/*
 * Keeps the gallery's rules that need no window. ListFolder walks a folder and its first-level
 * subfolders into a CR LF list and a file count, and MergeIndex puts an index's items ahead of
 * that list. NextItem then steps through the merged text with a 1-based position that the caller
 * keeps between calls, jumping ahead by the count RandomSkip gives. PlayListScript turns the same
 * list into a menu script, and ChosenLine reads that menu's answer. The random numbers come from
 * one shared function object that SetRandomSource replaces.
 */
#include "workbench/shell/Gallery.h"

#include "workbench/shell/WizardBridge.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>

namespace gallery {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A function-local static that is empty until SetRandomSource sets it; while it is empty,
// RandomSkip uses the global generator.
std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

// The index files themselves are neither listed nor counted.
bool skipped(const QString &name)
{
    const QString upper = name.toUpper();
    return upper == QLatin1String("INDEX.TXT") || upper == QLatin1String("KVINDEX.TXT");
}
} // namespace

Listing ListFolder(const QString &base, const QString &indexText)
{
    Listing out;
    const QString index = indexText.toUpper();
    QStringList folders;
    const auto walk = [&](const QString &folder, const QString &prefix, bool top) {
        const QDir dir(folder);
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &e : entries) {
            const QString name = e.fileName();
            if (skipped(name))
                continue;
            if (e.isDir()) {
                // Only the top-level walk gathers folders, so deeper folders are never entered;
                // each gathered folder is walked after all top-level files, with its name and "/"
                // as the prefix.
                if (top && !e.isSymLink() && !name.startsWith(QLatin1Char('.')))
                    folders << name;
                continue;
            }
            if (!e.isFile())
                continue; // fifos, devices, broken links
            ++out.counted;
            // A file is left out when its upper-cased name occurs anywhere in the upper-cased
            // index text; it is still counted.
            if (!index.contains(name.toUpper()))
                out.list += prefix + name + kCrLf;
        }
    };
    walk(base, QString(), true);
    for (const QString &f : std::as_const(folders))
        walk(QDir(base).filePath(f), f + QLatin1Char('/'), false);
    return out;
}

QString MergeIndex(const QString &indexText, const QString &list)
{
    QString merged = indexText + kCrLf + list;
    merged.replace(QStringLiteral("\r\n\r\n"), kCrLf);
    return merged;
}

QString NextItem(const QString &list, int &pos, int skip)
{
    if (!list.contains(kCrLf))
        return QString();
    for (;;) {
        // pos is 1-based, so the search starts at index pos-1. A pos of 0 or less, or no line end
        // after pos, wraps to the first item.
        qsizetype p = pos >= 1 ? list.indexOf(kCrLf, pos - 1) : -1;
        if (p < 0) {
            p = list.indexOf(kCrLf);
            pos = 1;
        }
        const QString item = list.mid(pos - 1, p - (pos - 1));
        // p is the index of the CR, so p+3 is the 1-based position just past the LF. Example: "a"
        // CR LF "bb" CR LF from pos 1 gives "a" and pos 4, then "bb" and pos 8, then wraps back to
        // "a".
        pos = int(p) + 3;
        if (skip < 1)
            return item;
        --skip;
    }
}

void SetRandomSource(std::function<double()> source)
{
    randomSource() = std::move(source);
}

int RandomSkip(int counted)
{
    if (counted < 1)
        return 0;
    const double r = randomSource() ? randomSource()() : QRandomGenerator::global()->generateDouble();
    // Example: r 0.37 with 5 files counted gives 37 % 5 = 2 items skipped.
    return int(std::lround(r * 100)) % counted;
}

QString PlayListScript(const QString &list)
{
    QString script = QStringLiteral("CODE{") + kCrLf + QStringLiteral("<% Dim i,str,st0") + kCrLf + QStringLiteral(" str=\"\": st0=\"\"") + kCrLf;
    const auto piece = [&script](const QString &text) {
        script += QStringLiteral(" st0=") + RURereza::ScriptTextValue(text) + kCrLf + QStringLiteral(" str=str+st0") + kCrLf;
    };
    QString rest = list;
    while (rest.size() >= 701) {
        // Cuts just after the last CR LF within the first 700 characters, so each piece ends on a
        // whole item. A stretch of 700 characters with no line end is cut at 700. A rest of
        // exactly 700 characters goes out as the last piece.
        qsizetype cut = rest.left(700).lastIndexOf(kCrLf);
        cut = cut < 0 ? 700 : cut + 2;
        piece(rest.left(cut));
        rest = rest.mid(cut);
    }
    piece(rest);
    script += QStringLiteral(" str=replace(str,vbcrlf,\"|\")") + kCrLf +
              QStringLiteral(" i=DBTask(\"MENU:            Set new art theme and others...|\" + str)") + kCrLf +
              QStringLiteral("putparams(i)") + kCrLf + QStringLiteral("%>}") + kCrLf;
    return script;
}

int ChosenLine(const QString &answer)
{
    QString a = answer;
    a.remove(QChar(1));
    const qsizetype bar = a.indexOf(QLatin1Char('|'));
    // No bar, or a bar at the very start, means nothing was chosen. "3|..." gives 3, and text
    // before the bar that is not a number gives -1.
    if (bar < 1)
        return -1;
    bool ok = false;
    const int n = a.left(bar).trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace gallery
