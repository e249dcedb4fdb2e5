// What the explorer hands the wizard scripts (runner, favourites, save procedure) and how it reads their answers;
// no window needed. Fields of a context are joined by Chr(2).
#pragma once
#include <QString>

namespace explorer {

// What the explorer shows when a hook runs: the current values of its three lists.
struct HookContext {
    QString server;
    QString database;
    QString kind;      // "ORACLE" or "MSSQL"
    QString procValue; // value of the procedure list
    QString tableValue;
    QString textValue;
};

QString RunnerContext(const HookContext &c, const QString &extra);
QString FavouritesContext(const HookContext &c);
QString SaveProcContext(const HookContext &c);

// A runner answer that asks to store objects: characters 2 to 8 are "DBSave:".
bool IsRunnerSaveRequest(const QString &answer);

// A favourites answer read: nothing, an object to find, or a grid to open with an argument.
struct FavouriteChoice {
    enum Kind { None, ClipboardCheck, FindObject, OpenGrid } kind = None;
    QString text; // the object name or the grid's argument
};
FavouriteChoice ReadFavouritesAnswer(const QString &answer);

// True when the clipboard holds a project text newly put there: more than 20 characters, a start (first 1000)
// that differs from the previous clipboard's and holds "Use Project settings" in any case.
bool IsNewClipboardProject(const QString &clipboard, const QString &previous);

} // namespace explorer
