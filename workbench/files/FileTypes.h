// What the file pane does with a file by its type: the type lists, the program each type opens with (always as
// an argument vector), the rules of the details text and the picture preview's geometry.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace filetypes {

extern const QString kPictures;   // ".PIC.ICO.BMP.JPG.GIF.CUR.JPEG"
extern const QString kAnimations; // ".ANI|.GIF"
extern const QString kOpenWithProgram;
extern const QString kLibraries;  // ".DLL.OCX" and ".so"
extern const QString kPrograms;   // ".EXE.COM"

// A path is of a list's type when its last four characters, upper-cased, occur anywhere in the list.
bool IsOfType(const QString &path, const QString &list);
// Shared libraries of this platform count as libraries too ("x.so", "x.so.1").
bool IsLibrary(const QString &path);

// How a file opens by its type (the open-by-type table).
struct Launch {
    enum Kind { ShellOpen, Program, LibraryMenu, ShellOpenFromEntryDir };
    Kind kind = ShellOpen;
    QString program;       // Program: the executable or command name
    QStringList arguments; // Program: the arguments, the path one of them, never split or quoted
    bool remember = true;  // the path goes on top of the clicked-files list
};
// helpViewerCmd: the help viewer's program path followed by a blank; showSec the show's seconds text.
Launch OpenByType(const QString &path, const QString &helpViewerCmd, const QString &showSec,
                  const QString &programFolder);

// The library menu's items for a library path.
QString LibraryMenu(const QString &path);

// A text longer than 1000 characters that one of its first four lines makes wider than 250 characters, or that
// holds fewer than two line breaks, opens in the text editor instead of the details list.
bool OpensInTextEditor(const QString &text);

// The copy-link lines of curDir (found without regard to case, each at most 350 characters with its line break)
// put in front of the copy-link file's text.
QString CopyLinksFirst(const QString &text, const QString &curDir);

// Gives every line that ends with "/*.*" the folder icon of the details list.
void MarkDirLinks(QString &text);

// OEM text (code page 866) as the system shows it: Chr(0) and Chr(2) become Chr(1).
QString FromOem(const QByteArray &bytes);

// The picture preview inside its frame (twips): the picture's box, whether a second copy at the picture's own
// size is shown beside it and where, and whether the preview keeps its picture mode.
struct Preview {
    double picLeft = 60, picTop = 120, picWidth = 0, picHeight = 0;
    bool secondCopy = false;
    double imgLeft = 0, imgTop = 300;
    bool pictureMode = true;
};
// imgW/imgH: the picture's own size; frameW/frameH: the frame's; wasVisible: the frame showed before this
// picture; detHeight: the details list's height.
Preview PreviewGeometry(double imgW, double imgH, double frameW, double frameH, bool wasVisible, double detHeight);

} // namespace filetypes
