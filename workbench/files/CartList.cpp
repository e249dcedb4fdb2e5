/*
 * Keeps the file cart as one CRLF-joined text that the caller owns and passes in. Menu puts the
 * cart's tail under the menu text, and Add folds pasted path lines into the cart through
 * pictsheet::WithCartEntry. WithFolder keeps the folders list with the newest folder on top, and
 * Save and Load hand whole texts to the text-file helpers. No state is kept here between calls.
 */
#include "workbench/files/CartList.h"

#include "platform/text/TextFiles.h"
#include "workbench/files/PictSheet.h"

#include <QFileInfo>

namespace cartlist {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString Menu(const QString &menuText, const QString &cart)
{
    // A cart of 0 or 1 characters counts as empty, so the menu stands alone. Otherwise a blank
    // line separates the menu from the cart's last 500 characters; for example, a 1200-character
    // cart shows characters 701 to 1200.
    if (cart.size() <= 1)
        return menuText;
    return menuText + kCrLf + kCrLf + cart.right(500);
}

int Add(QString &cart, const QString &source)
{
    int added = 0;
    // The copy leaves source untouched while every "/\: " mark is stripped, so marked cart lines
    // and bare paths both become plain paths before the split at CRLF.
    for (QString path : QString(source).remove(QStringLiteral("/\\: ")).split(kCrLf)) {
        // Empty pieces, such as the one after a final CRLF, and paths that no longer exist are
        // skipped and not counted.
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        cart = pictsheet::WithCartEntry(cart, path);
        ++added;
    }
    return added;
}

QString WithFolder(const QString &foldersText, const QString &folder)
{
    const QString entry = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("*.*");
    QString out = entry + kCrLf;
    QStringList lines = foldersText.split(kCrLf);
    if (lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line
    // Every earlier copy of the entry is dropped, so naming a folder again moves it to the top
    // instead of listing it twice.
    for (const QString &line : std::as_const(lines))
        if (line != entry)
            out += line + kCrLf;
    return out;
}

bool Save(const QString &path, const QString &cart, QString *error)
{
    return textfiles::PutFileText(path, cart, error);
}

std::optional<QString> Load(const QString &path)
{
    const QFileInfo fi(path);
    // Anything that is not a regular file, or whose name is under 5 characters (such as "x.cr"),
    // is refused before any reading.
    if (!fi.isFile() || fi.fileName().size() < 5)
        return std::nullopt;
    const QString text = textfiles::GetFileText(path);
    // An empty text gives nullopt, the same answer as a missing file.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString HelpText()
{
    return QStringLiteral("1. Choose <Show Cart directories> and then DblClick needed directory.") + kCrLf
           + QStringLiteral("2. Choose <Use current Cart items> and then select all or needed files.") + kCrLf
           + QStringLiteral("3. DblClick ListBox with selected files and choose <Copy file(s)...>");
}

} // namespace cartlist
