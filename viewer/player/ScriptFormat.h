// Loading a show script: the karaoke block, normalising, folder lists ("$DEFDIR"), plain file lists and the
// notes tail. Each step is one pass over the text, so a script of any size loads in linear time.
#pragma once
#include <QString>

namespace viewer {

// Takes the "$KAR{" block out: the lines from CR LF "$KAR{" CR LF up to the first "}" CR LF become the line
// "$REM KRK", the text between goes to karBlock. False when the script has no complete block.
bool TakeKaraokeBlock(QString &script, QString &karBlock);
// Tabs, up to six leading blanks, blank lines and the old command spellings ("$play ", "$Label", "$LBL ").
void PrescanScript(QString &script);
// The script holds a "$PATH:" line (an album: design mode).
bool HasPathCommand(const QString &script);
// The pictures and movies of a folder, one full path and CR LF each, in listing order. An empty folder means the
// folder named by "Nelgar.cfg" in the program folder.
QString GetPictures(const QString &folder);
// Replaces a "$DEFDIR <folder>" line and all after it by the folder's picture list ("$Path" stands for
// showFolder). False when the script has no such line.
bool ExpandDefDir(QString &script, const QString &showFolder);
// A script without any separator is a list of file names in the script's folder: each line gets that folder.
bool PrefixPlainList(QString &script, const QString &showPath);
// Cuts the script after the CR LF before its "$Notes" line; the text after that line goes to notesTail.
void CutNotesTail(QString &script, QString &notesTail);

} // namespace viewer
