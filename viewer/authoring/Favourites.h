// The favourites of page decoration: FavourProp.txt (background colours, background pictures, text colour pairs,
// frames), the chooser's lists and current values built from what the page hands in, where its samples lie,
// which entry a click chooses and what OK returns.
#pragma once
#include <QString>
#include <QStringList>

namespace viewer::authoring {

enum class FavList { BackColor, BackPicture, TextColor, Baget };

// The list of one block of the favourites text ("BackColor{" ...), each entry with CR LF; "" when missing.
QString GetFavBlock(const QString &fileText, const QString &header);

struct FavLists {
    QString backColor, backPicture, textColor, baget; // entries each followed by CR LF
    QString curBackColor, curTextColor, curTextBorder, curBaget;
};
// The file text in the writer's order.
QString FavourFileText(const FavLists &lists);
// The lists of FavourProp.txt; false (lists empty) when it does not exist.
bool ReadFavourites(const QString &path, FavLists &lists);
// Written whole or not at all; false with the reason.
bool WriteFavourites(const QString &path, const FavLists &lists, QString *error = nullptr);

// The chooser's start (Display, without the window): lists from the file, the page's fields in front.
// input: fields ending with Chr(1), or Chr(2) + Baget.ini text, Chr(3) + picture list, Chr(4).
struct FavStart {
    FavLists lists;
    bool offerSave = false; // cmdSave shown
    FavList shown = FavList::BackColor;
    bool onlyShown = false; // the other lists disabled
    bool fileBox = false;   // txtFile shown (background picture chooser)
};
FavStart StartFavourites(const QString &input, const QString &favourFile);
// The frame file name without marks, folder and factor.
QString CleanBaget(const QString &setting);

// Row heights of the lists; the grids have cells 1380 wide and 1050 high, four to a row.
int FavRowHeight(FavList list);
// Top-left of the grid cell of the 0-based sample n.
void FavGridCell(int n, int &x, int &y);
// The lines of a list that are drawn as samples (picture names take no row in the colour list).
QStringList FavSamples(FavList list, const QString &text);
// The rows (or grid cells) the list takes; picture names in the colour list take none.
int FavRowCount(FavList list, const QString &text);
// The 1-based chosen index under a button release at x, y of the sample area; 0 when it counts for nothing.
int FavHit(FavList list, const QString &text, double x, double y);
// OK: code character + the chosen entry ("" when the index is past the last sample); a typed file name (more
// than one character) in the background picture chooser wins.
QString FavChoice(FavList list, const QString &text, int chosenIndex, const QString &typedFile = QString());
// Whether "Save current setting in favourites" is offered for the list shown.
bool FavOfferSave(FavList list, const FavLists &lists);
// Save: the current value put in front of its list (standard colours below 17 as their colour values).
void FavSaveCurrent(FavList list, FavLists &lists);

// The chooser's input for ApplyFavourite kinds 0 (the page's values), 2 (frames) and 4 (pointer text colours).
QString FavInputPage(const QString &backSpec, int textColorNo, int textFrameNo, const QString &bagetSpec);
QString FavInputFrames(const QString &bagetIniText);

} // namespace viewer::authoring
