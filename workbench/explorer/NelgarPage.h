// The rules of a help page (*.nlg) that need no window: its topics, word lookup, the topic filter, what a run of
// a topic collects, the object-list cut, whole-word substitution, file references, links and the edit script.
// The help pane, its query twin and the viewer's build call these; tests call them directly.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace nelgarpage {

struct Topic {
    QString title; // the topic line from its third character
    int pos = 0;   // 1-based position of the topic line's first character in the page text
};

// One entry per line holding "::" with more than 3 characters; a line with two "::" gives one entry. Linear in
// the page's length.
QList<Topic> LoadTopics(const QString &pageText);

// The pending word as Start takes it: a comma at position 2 or later cuts it there and closes it with "]".
QString PendingWord(const QString &param);

// Result of a word lookup against the page.
struct Lookup {
    enum Kind { Nothing, Select, Add } kind = Nothing;
    int index = -1;   // Select: the entry that matched
    QString title;    // Add: the new entry's title
    int pos = 0;      // Add: its position in the page
};
// Steps 4 to 7 of a lookup for a word that has had its "[[", "]]" and chr(2) handled: titles are the entries as
// shown (blanked ones included).
Lookup FindWord(const QString &pageText, const QStringList &titles, QString word);
// "[[" → "[" and "]]" → "]".
QString UnDoubleBrackets(const QString &word);

// Filtered titles: each trimmed; a title that does not contain filter (upper case) gets 100 blanks in front.
QStringList FilterTitles(const QStringList &titles, const QString &filter);

// What a run of a topic gathers from the detail lines startLine..end (1-based, lines[0] unused).
struct TopicText {
    QString text;            // the topic's text, each line ended by CR LF
    bool script = false;     // a FORM{ or CODE{ line was met
    QString labels = QStringLiteral("|"); // "label:|" per VAR line
    QString names;           // "name=" per VAR line
    bool map = false;        // query files: a MAP{ line asks for the schema map
};
// queryFile: MAP{ lines count (query files); help pages treat them as text.
TopicText CollectTopic(const QStringList &lines, int startLine, bool queryFile = false);

// The object name of a line of an object-list page ("" when the trimmed line is empty).
QString ObjectNameOfLine(const QString &line);

// Replaces whole-word, case-sensitive occurrences of name by value; names of fewer than 2 characters change
// nothing. Linear in the text's length.
QString ReplaceWholeWord(const QString &text, const QString &name, const QString &value);

// Puts the prompt's answer ("label=value|" per box) into text, name by name of the "name=" list.
QString ApplyAnswer(const QString &text, const QString &names, const QString &answer);

// The file of a file reference ("DATABASE=db,File=name"), "" when it names another database or no file.
QString GetFile(const QString &text, const QString &database);

// A link line's meaning.
struct Link {
    enum Kind { None, Nelgar, Program, Open } kind = None;
    QString target; // Nelgar: the page request (with ",server,database" when a server is set)
};
// programFolder replaces "$PATH+".
Link ParseLink(const QString &line, const QString &programFolder, const QString &server, const QString &database);
bool IsLinkLine(const QString &line);
bool IsTopicLine(const QString &line); // trimmed text begins with "::"

// The wizard script that shows the page in the library's text box and hands the edited text back with
// putparams; the path enters as an escaped literal.
QString EditScript(const QString &pagePath);
// The edit's GetParams: answer without the library's Chr(1) marks.
QString EditedText(const QString &answer);
// An answer of the edit that may replace the page: not empty, not "Cancel" or "OK", no "Error:".
bool IsEditedText(const QString &answer);

// The viewer's topic tree: entries of level marks ("+" per colon), the title, 350 blanks, a line's "[" key and the
// topic's position; "::TITLE=" lines set the page title instead.
struct TopicTree {
    QStringList entries;
    QString title;
    bool lesson = false; // "/@1," and a line end in the first 1000 characters
};
TopicTree LoadTopicTree(const QString &pageText, const QString &filter);
// The position (the number after the last blank) of a tree entry; 0 when there is none.
int TreeEntryPos(const QString &entry);

// Back and forward over followed internal links: entries "tree,detail|" in one text with a position in it.
class LinkHistory {
public:
    void clear();
    // Stores where the user was before following a link; the position moves to the end.
    void push(int treeLine, int detailLine);
    // The entry before the position; false at the start. atStart tells that no entry is left before.
    bool back(int &treeLine, int &detailLine, bool &atStart);
    // The entry after the one at the position; false at the end. atEnd tells that none is left after.
    bool next(int &treeLine, int &detailLine, bool &atEnd);
    const QString &text() const { return m_text; }
    int position() const { return m_pos; }

private:
    QString m_text;
    int m_pos = 0;
};

// ---- The viewer's build

// A page request as the viewer gets it: file name, optionally "," server "," database (a comma at position 2 or
// later splits).
struct PageRequest {
    QString file;
    QString server;
    QString database;
};
PageRequest SplitPageRequest(const QString &request);

// A file whose extension names a picture or a show item (.jpg .bmp .ico .mov .avi .gif .cur .pic .pps .ppt .swf
// .jpeg, any case).
bool IsPictureFile(const QString &path);
// The picture files of a folder, each as folder + "/" + name and CR LF, in name order; "" for none.
QString PictureList(const QString &folder);

// The pictures a topic names in the first line of its text ("/@" number "," picture "," second picture), each
// taken in baseFolder unless absolute. pos is the topic line's 1-based position.
struct TopicPictures {
    QString picture;
    QString second;
};
TopicPictures TopicPicturesAt(const QString &pageText, int pos, const QString &baseFolder);
// name, or baseFolder + "/" + name when name is relative.
QString InBaseFolder(const QString &name, const QString &baseFolder);

// What a double click on a detail line of the viewer asks for.
struct ViewerLink {
    enum Kind {
        Run,      // no link: run the topic around the line
        Internal, // a "[" target: the first tree line holding it
        Shell,    // a command started in a normal window
        Dir,      // the open-file dialog in a folder
        Nelgar,   // a new viewer on a page request
        History,  // the picture-show history page
        Open,     // the desktop's open verb
        ShowItem, // a line of the picture-show history: play that show
        Page,     // a page or show file for a new viewer
        Dts,      // a package file for the DTS tool
    } kind = Run;
    QString target;        // Internal: the key; Shell: the program; others: the file, folder, page or address
    QStringList arguments; // Shell: the command's further words
};
struct ViewerContext {
    QString firstLine;     // the detail view's line 1
    QString pageFile;      // the loaded page ("" for none)
    QString programFolder;
    QString baseFolder;
    QString server;
    QString database;
};
ViewerLink ParseViewerLine(const QString &line, const ViewerContext &context);
// A file line's or chosen file's meaning: .nlg and .q7m pages go to a new viewer, others to the open verb.
ViewerLink ViewerFile(const QString &name);
// The web address of a plain line holding "http:": from there up to the first blank after its last "/".
QString WebAddress(const QString &line);

// The viewer's edit script: the library's text box loads the page by name (Chr(11) twice before it) and hands the
// edited text back with putparams; the path enters as an escaped literal.
QString ViewerEditScript(const QString &pagePath);

// SERVER= and DATABASE= of a database-dialog answer (one a line, any case, Chr(1) marks ignored); "" when missing.
QString AnswerValue(const QString &answer, const QString &key);

// Lesson bookmarks: lines page + "|" + tree line + "|" + detail line in "BookMarks.txt" beside "Lessons".
// The bookmark file of a page under a "Lessons" folder (found at position 3 or later, any case); "" otherwise.
QString BookmarkFile(const QString &pagePath);
// The file's text with line (page|tree|detail) set: an equal line (any case) is dropped, the line appended,
// empty lines removed; a text over 3000 characters loses its head up to the first CR LF from character 2500 on.
QString SetBookmark(const QString &fileText, const QString &line);
struct Bookmark {
    int treeLine = 0;
    int detailLine = 0;
};
// The bookmarks of the page, in file order (page compared in any case).
QList<Bookmark> PageBookmarks(const QString &fileText, const QString &pagePath);

} // namespace nelgarpage
