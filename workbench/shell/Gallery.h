// The picture and music gallery's rules that need no window: the item list of a folder, the play order, the
// play-list menu's script and its answer.
#pragma once
#include <QString>
#include <functional>

namespace gallery {

struct Listing {
    QString list;    // relative paths ("sub/name" or "name"), each followed by CR LF
    int counted = 0; // files seen, listed or not
};
// Walks base and its first-level folders (names in order, hidden folders skipped, links into folders not
// followed, only regular files counted); files named in indexText are left out of the list.
Listing ListFolder(const QString &base, const QString &indexText);
// The index's items first: index & CR LF & list, with each CR LF CR LF made one CR LF (one pass).
QString MergeIndex(const QString &indexText, const QString &list);
// Takes items from pos (1-based) on, wrapping at the end, until skip reaches 0; returns the item to play and
// moves pos behind it. "" for a list without a line end.
QString NextItem(const QString &list, int &pos, int skip);
// The random skip of a list without an index: a number from 0 to 99 modulo the files counted.
int RandomSkip(int counted);
// Where that number's [0, 1) value comes from; tests set a fixed one, empty restores the generator.
void SetRandomSource(std::function<double()> source);

// The play-list menu script; the list enters in pieces of at most 700 characters, each as a literal that holds
// any name.
QString PlayListScript(const QString &list);
// The menu line chosen in a "number|..." answer, -1 when nothing was chosen.
int ChosenLine(const QString &answer);

} // namespace gallery
