/*
 * Supplies numbered built-in texts (dialog scripts, link lists, menus and hot-key lists) as
 * strings joined by CR LF, and deals out gallery pictures for text 16. clFunc::ofScript looks a
 * number up in kTexts and joins that entry's lines, while 16 goes to NextGalleryPicture. The
 * gallery walk shares three globals: GalleryIndexCopy holds the full list, GalleryIndex the part
 * not yet walked, and GalleryShuffled whether the random first skip has been taken.
 * SetGalleryRandomSource can replace the random draw used for that first skip.
 */
#include "workbench/shell/clFunc.h"

#include "platform/text/TextHelpers.h"
#include "workbench/shell/RURereza.h"

#include <QRandomGenerator>
#include <QTime>

#include <cmath>
#include <initializer_list>

using namespace vb;

namespace RURereza {

namespace {

// One built-in text: the number ofScript matches, whether a CR LF follows the last line as well as
// the ones between, and the lines in order.
struct BuiltinText {
    // Numbers need not be contiguous; 16 is absent from the table because ofScript answers it from
    // the gallery.
    int number;
    // When true, ofScript's result ends with CR LF; when false the last line ends the string.
    bool crLfAfterLast;
    std::initializer_list<const char *> lines;
};

// Dialog scripts, link lists, menus and hot-key lists, line by line.
const BuiltinText kTexts[] = {
    // no CR LF after the last line
    {1, false, {
        "FORM{",
        "Form ?=Set File attribute Dialog",
        "combo name=cset,?=Action:,fontsize=10,len=30,list=Set attribute|Clear attribute|Set comments...",
        "combo name=cattr,?=Attribute:,fontsize=10,len=30,list=Archive|ReadOnly|Hidden|System",
        "label",
        "}",
        "'---",
        "CODE{",
        "<%",
        "Dim str",
        "str=\"1\"",
        "if cset.index=1 then str=\"0\"",
        "if cset.index=2 then str=\"2\"",
        "str=str & cattr",
        "PutParams(str)",
        "'-------",
        "%>",
        "}",
    }},
    // every line ends with CR LF
    {2, true, {
        "FORM{",
        "Text Name=txt1,?=Find what:,len=80,height=10",
        "Text Name=txt2,?=Insert what:,len=80,height=10",
        "Radio Name=rb1,?=Insert before",
        "Radio Name=rb2,?=Insert after,default=true,y=up,x=2000",
        "}",
        "CODE{",
        "<%",
        "Dim i,s,str",
        "s=\"|<|\": str=txt1+s+txt2+s+rb1",
        "PutParams(str)",
        "%>",
        "}",
    }},
    // no CR LF after the last line
    {3, false, {
        "<HREF=OPN:$Path+\\RecentFiles.txt>Editor files list.",
        "<HREF=OPN:$Path+\\Wizards\\WizList.txt>More Links...",
    }},
    // every line ends with CR LF
    {4, true, {
        "<HREF=DIR:$Path+\\>Talvo home directory",
        "<HREF=OPN:$Path+\\ClickedFiles.txt>Clicked files list",
        "<HREF=OPN:$Path+\\Q7MHist.txt>Used Picture show files",
        "<HREF=OPN:$Path+\\Cmnt_Files.txt>List of commented files",
        "/\\: Previous details...",
        "",
    }},
    // no CR LF after the last line
    {5, false, {
        "/+\\Use/-\\ current Cart items",
        "/\\: Add file(s) to Cart from ClipBoard (or Selected)",
        "/+\\Clear/-\\ Cart",
        "Add directory into Cart-directories List",
        "Show Cart directories",
        "/+\\Save/-\\ current Cart into File...",
        "/+\\Open/-\\ saved Cart file...",
        "Edit list of Cart directories",
        "Help. How to copy files from current Cart?",
    }},
    // every line ends with CR LF
    {6, true, {
        "Recode /+\\Unicode to ASCII/-\\",
        "Recode /+\\ASCII to OEM/-\\",
        "Recode /+\\OEM to ASCII/-\\",
        "/+\\Insert Text/-\\ in selected files",
        "/+\\Replace Text/-\\ in selected files",
        "/+\\Recode/-\\ Cyrillic to Latin to from ClipBoard",
        "/+\\Recode/-\\ Latin to Cyrillic from ClipBoard",
    }},
    // every line ends with CR LF
    {7, true, {
        "Use /+\\System/-\\ ClipBoard",
        "Use /+\\Talvo/-\\ inner ClipBoard",
        "Save as /+\\Picture/-\\",
        "Save as /+\\Web picture/-\\",
        "--------------------",
        "Add file(s) to /+\\Cart/-\\",
        "Use /+\\Cart/-\\",
    }},
    // every line ends with CR LF
    {8, true, {
        "/+\\Rename Russian/-\\ FileNames in English",
        "/+\\Rename/-\\ curent file",
        "/+\\Replace/-\\ substrings in FileNames",
        "/+\\Add substrings/-\\ to FileNames",
        "/+\\Move/-\\ files...",
    }},
    // no CR LF after the last line
    {9, false, {
        "Show current file with /+\\TSQL/-\\ syntax",
        "/+\\Html \\ Xml/-\\ page",
        "/+\\PL-SQL/-\\ syntax",
        "/+\\C/-\\ syntax",
        "/+\\PowerScript-Pascal/-\\ syntax",
        "/+\\VB/-\\ syntax",
        "/+\\GRID/-\\ mode",
        "/+\\Byte/-\\ mode",
        "/+\\/+\\/+\\ClipBoard/-\\/-\\-Byte/-\\ mode",
        "/+\\Text/-\\ mode",
        "/+\\Check /+\\/+\\error/-\\/-\\ symbols/-\\ mode",
        "/+\\Show Info/-\\ about /+\\MP3/-\\ files",
        "Open with...",
    }},
    // no CR LF after the last line
    {10, false, {
        "Sort by /+\\Name/-\\",
        "Sort by /+\\Extention/-\\",
        "Sort by Modification /+\\time/-\\",
        "Sort by Modification /+\\time/-\\ with Report",
        "Unsorted",
        "Reverse order",
        "Sort by /+\\Size/-\\",
    }},
    // no CR LF after the last line
    {11, false, {
        "/+\\Sort/-\\ Mode...",
        "User defined Files list",
        "Wizards and Links...",
        "/+\\Cart/-\\ operations...",
        "/+\\ClipBoard/-\\ operations...",
        "/+\\Refine/-\\ empty Directories",
        "/+\\Filter/-\\ by Date",
        "Scan only /+\\directories/-\\",
        "Comment file(s)...",
        "Help",
    }},
    // every line ends with CR LF
    {12, true, {
        "/+\\Open\\Execute/-\\ file:  ||",
        "File`s /+\\directory/-\\",
        "/+\\Delete/-\\ file(s)",
        "Open with...",
        "Query Analyzer",
        "/+\\Compare/-\\ file(s)...",
        "/+\\Copy\\Move/-\\ file(s)...",
        "Show as Picture List",
        "/+\\Measure/-\\ selected files",
        "File(s) into /+\\Clipboard.../-\\",
        "/+\\View file/-\\ as...",
        "/+\\Find same/-\\ files from selected files...",
        "/+\\Edit/-\\ current file",
    }},
    // every line ends with CR LF
    {13, true, {
        "File names and other ClipBoard Wizards...",
        "/+\\Create/-\\ Current directory SnapShot",
        "/+\\Compare/-\\ Current directory SnapShot with previous...",
        "Set /+\\Detail ListBox/+\\ style.../-\\/-\\",
        "Check directories /+\\history/-\\",
        "Scan only /+\\directories/-\\",
        "Check unclosed /+\\HTML Tags/-\\",
        "Scan HTML/+\\ Start page file/-\\",
        "/+\\Search/-\\ list of substrings, saved in /+\\Text file/-\\, inside text files",
        "/+\\Search/-\\ list of substrings, saved in /+\\ClipBoard/-\\, inside text files",
        "/+\\/+\\/+\\ZIP/-\\/-\\/-\\ current file.",
        "/+\\HELP/-\\ (F1)",
    }},
    // no CR LF after the last line
    {14, false, {
        "Whole Help...",
        "::Top of the Hot-Keys",
        "/+\\ALT-Del/-\\ - Suppress ending spaces",
        "/+\\ALT-F2/-\\ - Save code into DataBase and file at once",
        "/+\\F4/-\\ - Additional text function",
        "/+\\Ctrl-BackSpace/-\\ - Align lefts",
        "/+\\F5/-\\ - Color ListBox view",
        "/+\\F8/-\\ - Inner ClipBoard",
        "/+\\F10 (ALT,Ctrl)/-\\ - The best way to select Words\\Expressions",
        "/+\\ALT-F8/-\\ - Delete current string",
        "/+\\F6/-\\ - Insert of current string Copy",
        "/+\\F11/-\\ - Recode English\\Russian selected text",
        "/+\\F12/-\\ - Upper\\Low case selected text",
        "/+\\ALT-ArrDown/-\\ - Move current line down or switch  from current line to second line",
        "/+\\Ctrl-L/-\\ - Clear selection",
    }},
    // every line ends with CR LF
    {15, true, {
        "  Help File. All hot keys.",
        "  Split Grid On\\Off   /+\\<F5>/-\\",
        "  Execute only current line   /+\\<Ctrl-R>/-\\",
        "  Execute from current line to empty line   /+\\<Alt-R>/-\\",
        "  The History of queries   /+\\<Ctrl-H>/-\\",
        "  Create SELECT statement   /+\\<Ctrl-S>/-\\",
        "  Select 1500 rows from the Table under the cursor   /+\\<Ctrl-T>/-\\",
        "  Create DateTime stamp   /+\\<Alt-D>/-\\",
        "  SELECT * FROM   /+\\<Alt-S>/-\\",
        "  Show table fields   /+\\<Alt-T>/-\\",
        "  Create UPDATE statement   /+\\<Ctrl-U>/-\\",
        "  Create INSERT statement   /+\\<Ctrl-I>/-\\",
        "  BEGIN ... END block   /+\\<Ctrl-B>/-\\",
        "  Create DELETE statement   /+\\<Ctrl-D>/-\\",
        "  Recode keywords case   /+\\<Ctrl-Q>/-\\",
        "  Additional Text functions   /+\\<F4>/-\\",
        "----------------------------------",
        "To create DateTime field from Grid use [&FldName] syntax",
    }},
    // every line ends with CR LF
    {17, true, {
        "File properties...",
        "Set files attributes...",
        "Comment file(s)...",
        "Rename file(s)...  (F6)",
        "Delete file(s)...  (F8)",
        "ClipBoard actions...",
        "Open with...",
        "More...",
        "Help (F1)",
    }},
    // every line ends with CR LF
    {18, true, {
        "Directory properties...",
        "Disk info...",
        "Comment directory...",
        "Rename directory  (F6)",
        "Create directory  (F7)",
        "Delete directory(s)...  (F8)",
    }},
};

// Holds the override for the first gallery draw, as a function-local static so it exists before
// any call sets or reads it; empty until SetGalleryRandomSource stores one.
std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

// Uses the override's result as it is when one is set. Otherwise a fresh generator seeded with the
// seconds of the current time gives a value in [0, 1), so only 60 distinct first picks are
// possible.
double firstPickRandom()
{
    if (randomSource())
        return randomSource()();
    QRandomGenerator generator(quint32(QTime::currentTime().second()));
    return generator.generateDouble();
}

// True when at least one non-blank line is followed by CR LF in the list, the only kind of line
// NextGalleryPicture can return. Example: a blank line followed by b with nothing after it holds
// none, since b has no CR LF after it.
bool hasPicture(const QString &list)
{
    for (const QString &line : Split(list, vbCrLf))
        if (!Trim(line).isEmpty() && list.contains(line + vbCrLf))
            return true;
    return false;
}

} // namespace

// Rebuilds text n from the table on each call, joining its lines with CR LF and adding one after
// the last line only for entries marked so. 16 yields the next gallery picture, and a number not
// in the table yields an empty string.
QString clFunc::ofScript(int n) const
{
    if (n == 16)
        return NextGalleryPicture();
    for (const BuiltinText &t : kTexts) {
        if (t.number != n)
            continue;
        QStringList lines;
        for (const char *line : t.lines)
            lines << QString::fromUtf8(line);
        return lines.join(vbCrLf) + (t.crLfAfterLast ? vbCrLf : QString());
    }
    return QString();
}

// An empty function brings back the time-seeded generator. The source only matters for the draw
// made while GalleryShuffled is 0.
void SetGalleryRandomSource(std::function<double()> source)
{
    randomSource() = std::move(source);
}

// Consumes GalleryIndex line by line and returns the next non-blank line, trimmed. It returns
// empty when the copy is under 3 characters, holds no returnable line, or the walk runs out. Text
// after the last CR LF is never returned.
QString NextGalleryPicture()
{
    if (Len(GalleryIndexCopy) < 3)
        return QString();
    // A list of blank lines only would be walked round forever while a skip is owed.
    if (!hasPicture(GalleryIndexCopy))
        return QString();
    if (Len(GalleryIndex) < 3)
        GalleryIndex = GalleryIndexCopy;
    // On the first call after GalleryShuffled is cleared, a random number of pictures is skipped
    // so the walk need not start at the top; later calls skip none.
    qint64 skip = 0;
    if (GalleryShuffled == 0) {
        GalleryShuffled = 1;
        const double r = firstPickRandom() * 10000;
        // The CR count serves as the line count, kept at least 1 so the modulo is defined.
        // Example: r = 0.12345 gives 1234.5, which rounds to 1234 under the default rounding mode;
        // a 10-line copy then gives a skip of 4, so the fifth non-blank line is returned.
        const qint64 lines = qMax<qint64>(1, GalleryIndexCopy.count(QLatin1Char('\r')));
        skip = qint64(std::nearbyint(r)) % lines;
    }
    while (GalleryIndex.contains(vbCrLf)) {
        // InStr is 1-based, so Left(br - 1) takes the text before the CR LF and Mid(br + 2) starts
        // just after it.
        const int br = InStr(GalleryIndex, vbCrLf);
        const QString item = Trim(Left(GalleryIndex, br - 1));
        GalleryIndex = Mid(GalleryIndex, br + 2);
        if (item.isEmpty()) {
            // The walk wraps to the copy only while a skip is still owed. With none owed the walk
            // ends, this call returns empty, and the next call refills GalleryIndex from the top.
            if (Len(GalleryIndex) < 3 && skip > 0)
                GalleryIndex = GalleryIndexCopy;
            continue;
        }
        if (skip == 0)
            return item;
        --skip;
        // A skip can run past the end of the list, so the walk wraps; hasPicture guarantees that a
        // non-blank line will be met again.
        if (Len(GalleryIndex) < 3)
            GalleryIndex = GalleryIndexCopy;
    }
    return QString();
}

} // namespace RURereza
