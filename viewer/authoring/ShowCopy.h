// Copying a show as a CD image, or measuring it: the show is played through once without being shown and every
// file the player and the renderer open on the way is collected; the copy gets the viewer, its libraries, the
// resources, Start.bat, AUTORUN.INF and the script with its "$PATH:" line pointing at the pictures' folder.
#pragma once
#include <QString>
#include <QStringList>

namespace viewer {
struct ViewerState;
class ShowPlayer;
}

namespace viewer::authoring {

struct ShowCopyPlan {
    bool ok = false;
    QString error;        // why the destination cannot be used
    QString targetFolder; // no trailing separator
    QString subFolder;    // "Album/"
    QString newShowPath;  // ".../Album.q7m"
    bool sameFolder = false;
};
// The plan for a destination show path; showFolder is the show's own folder.
ShowCopyPlan PlanShowCopy(const QString &destPath, const QString &showFolder);

// A name as a command line of Start.bat holds it: quoted when it has blanks or other separators.
QString BatchName(const QString &name);
QString StartBatText(const QString &viewerName, const QString &showName);
QString AutorunText(const QString &viewerName);
// The script with its "$PATH:" line (any case, followed by a line end) naming the pictures' sub-folder.
QString CopiedScript(const QString &script, const QString &subFolder);
// "Files size = " and the size in KB or MB, rounded to 2 decimals.
QString MeasureText(double bytes);

// The viewer's program file and the libraries of the program folder it loads (read from their dynamic
// sections, transitively).
QStringList ViewerProgramFiles(const QString &binFolder, const QString &program);

// Plays the whole show through in thumbnail mode (no waiting, no drawing).
void RunShowThrough(ViewerState &s, ShowPlayer &player);
// Empties the collect-run state.
void EndCollect(ViewerState &s);

// The operation after the destination was chosen (measure: the size only). Asks before building into the
// show's own folder. Returns the message shown at the end ("" when stopped). moving: the copied show files
// are deleted afterwards when everything was copied (the caller then ends the viewer).
QString CopyShow(ViewerState &s, ShowPlayer &player, const QString &destPath, bool measure, bool moving);

} // namespace viewer::authoring
