// The viewer's command line (an argument vector: the path first, then one argument per switch) and the loading
// of a show script. Window-free: the main window acts on the request.
#pragma once
#include <QString>
#include <QStringList>

namespace viewer {

struct ViewerState;

struct StartRequest {
    enum class Kind {
        HelpPane,   // the help pane, with helpFile when not empty
        CompareDlg, // run the file-compare wizard script and end
        Picture,    // one picture (picOption ":1", ":2", ":3", ":off" or "")
        ShellOpen,  // a movie or presentation given with /pic: the desktop opens it and the viewer ends
        Tips,       // the tips window
        Show,       // play showPath with seconds (and label)
    };
    Kind kind = Kind::HelpPane;
    QString helpFile;
    QString picturePath;
    QString picOption;
    QString showPath;
    QString seconds;
    QString label;
    bool hasLabel = false;
    bool screenSaver = false;     // "/scr"
    bool closeAfterCopy = false;  // "/g"
    QString baseFolder;           // "/$path=<folder>" (first start only)
};

// Reads the arguments. firstStart: the switches "/scr", "/$path=", "/CmpDlg", "/g" and "/pic" count only then.
StartRequest ParseCommandLine(const QStringList &arguments, bool firstStart);
// The argument vector that plays a show (path, "/show:<seconds>" [, "/lbl:<label>"]).
QStringList ShowArguments(const QString &path, const QString &seconds, const QString &label = QString());
// The show path of a request made absolute: a relative one is taken from the program folder.
QString AbsoluteShowPath(const QString &path);

// Loads the script file into the state: karaoke block, history entry, normalising, design mode for albums,
// "$DEFDIR" folder lists, plain file lists and the notes tail. False when the file does not exist.
bool LoadShowScript(ViewerState &s, const QString &path);

// The show history "Q7MHist.txt" in the program folder: the path goes to the top (once), the file is kept under
// 10000 characters. Nothing happens while the file does not exist or cannot be written.
void SaveShowName(const QString &path);
// "Others..." and the history lines for the open-show list; "" without a history of more than 4 characters.
QString ShowHistoryMenu();

} // namespace viewer
