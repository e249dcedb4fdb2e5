// The file cart without a window: the shared cart text (one "/\: " path line per file, newest last), the cart
// menu with the cart's end below it, the list of cart folders ("CartDirs.txt") and saved carts (".crt").
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace cartlist {

// The cart menu with an empty line and the last 500 characters of the cart below it, for a cart of 2 or more
// characters.
QString Menu(const QString &menuText, const QString &cart);

// Adds each line of source (marks removed) that names an existing file or folder to the cart, moving one already
// there to the end. Returns the number added.
int Add(QString &cart, const QString &source);

// The cart folders' text with folder (up to its last "/") & "*.*" on top and every other copy of it removed.
QString WithFolder(const QString &foldersText, const QString &folder);

// Saved carts: written whole or not at all; read only from a file whose name has 5 or more characters. *error
// gets the reason of a failed save.
bool Save(const QString &path, const QString &cart, QString *error);
std::optional<QString> Load(const QString &path);

// The help message of the cart menu.
QString HelpText();

} // namespace cartlist
