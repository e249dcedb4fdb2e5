// A plain picture list turned into a formatted show: a "$PATH:" line, a title, set lines before every page and
// the chosen template pages and effects.
#pragma once
#include <QString>
#include <QStringList>

namespace viewer {

// What the "Create initial Show Script" form asks.
struct NewShowChoice {
    QString showDir;         // folder of the new show file
    QString fileName;        // its name
    bool relative = false;   // "Relative Path" (else the pictures' folder goes into "$PATH:")
    int background = 5;      // "(None)", "Lively", "Smooth", "Gradient", "Simple Color", "Black"
    int fade = 0;            // "(None)", "Simple", "Frame", "Circled"
    bool curtain = false, intro = false, menu = false, final = false, save = false;
};

// The folder of the list's first picture, without separator; "" when the script is no picture list to format.
QString NewShowPictureFolder(const QString &script);

struct NewShow {
    QString script;          // the new show text
    QString showPath;        // where it is saved
    QStringList textFiles;   // "Text1.txt" / "Text2.txt" files to create with "Put your text here"
    QStringList leftOut;     // list lines naming files with "{" or "}", which a page line cannot hold: kept as "$REM"
};
// Builds the show from the list; textExists tells whether a text page file is already there.
NewShow BuildNewShow(const QString &script, const NewShowChoice &choice, bool (*textExists)(const QString &));

// The "$FADE" number of a fade choice: Simple 1, Frame 2, Circled 5 (the renderer's circled fade).
int FadeNumberOfChoice(int index);

} // namespace viewer
