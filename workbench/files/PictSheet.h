// What the picture sheet does without a window: the thumbnail under a point, the selection frame, the picture
// comments of a folder's "PictCmnt.txt", the clipboard and cart texts and the sheet's keyboard scrolling.
#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace pictsheet {

// One line of the sheet builder's list: "path|left|top|width|height" + CR LF, numbers in twips.
struct Thumb {
    QString path;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The first listed thumbnail holding (x, y), edges included; a last line without CR LF is not looked at.
std::optional<Thumb> HitTest(const QString &thumbList, int x, int y);
// Every thumbnail of the list, in order (lines without their four numbers passed over).
QList<Thumb> Thumbs(const QString &thumbList);

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box &) const = default;
};

// The selection rectangle around a thumbnail and its three outlines, innermost first (white, black, light red).
Box SelectionRect(const Thumb &t);
QList<Box> FrameOutlines(const Box &sel);

// The comment block key of a picture name.
QString CommentKey(const QString &name);

// Where the comment of name stands in a comment file's text: [start, end) is the comment; blockEnd is just past
// the closing "}" CR LF.
struct CommentSpan {
    qsizetype keyPos = -1;
    qsizetype start = -1;
    qsizetype end = -1;
    qsizetype blockEnd = -1;
};
std::optional<CommentSpan> FindComment(const QString &fileText, const QString &name);

// Comment text made safe for a block: trailing line breaks go (as the viewer writes them), and a "}" that would
// end the block early gets a blank after it, and a block mark inside it gets a blank too, so that no comment can
// end its block early or pass for another picture's block.
QString BlockSafe(QString comment);

// The file text with name's comment replaced (or appended as a new block); everything else is kept as it stands.
QString WithComment(const QString &fileText, const QString &name, const QString &comment);

// Folder (through the last "\" or "/") and name of a path; the folder is "" when the path has no separator.
std::pair<QString, QString> SplitPath(const QString &path);

// Tool tip and info line for a selected picture: "(name) comment", line breaks as two blanks, at most 200
// characters; the full path when the picture has no comment.
QString DisplayText(const QString &path, const QString &commentFileText);

// "name(10,r)" with r = width * 10 / height to three decimals; nothing for a thumbnail without height.
std::optional<QString> ProportionText(const QString &path, int width, int height);

// The help-page link put into the clipboard.
QString ReferenceText(const QString &path);

// The cart with path as its newest entry, earlier entries of the same path removed.
QString WithCartEntry(QString cart, const QString &path);
// The cart's paths one a line, without their "/\: " marks.
QString CartPaths(const QString &cart);

// The fixed text-box script of comment editing; the text reaches it through "PutParams:".
QString CommentEditScript();

// The editor's answer as a comment: nothing for "Cancel", an empty text, or (comments only) "OK".
std::optional<QString> EditAnswer(const QString &answer, bool pictureComment);

// Keyboard scrolling of the sheet in 1600-twip steps. fromBar: the scroll bar made the call.
struct ScrollState {
    int sheetTop = 0;
    int sheetHeight = 0;
    int mastTop = 0;   // top of the directory list
    int detTop = 0;    // top of the details list
    int barValue = 0;
    QString barTag;
};
constexpr int kScrollStep = 1600;
enum class ScrollKey { Up = 38, Down = 40 };
void Scroll(ScrollState &s, ScrollKey key, bool fromBar);

} // namespace pictsheet

namespace pictsheet {

// Writes the comment of the picture at path into its folder's "PictCmnt.txt", the file rewritten whole or not at
// all. An unreadable comment file is left alone (false), so no other comment is lost. *error gets the reason.
bool SaveComment(const QString &path, const QString &comment, QString *error);
// The picture's display text read from its folder's comment file.
QString DisplayTextOf(const QString &path);
// The comment text offered for editing; "" when none.
QString CommentOf(const QString &path);

// Renames the picture to newName in its folder. A name that is empty, the same, or holding a path separator does
// nothing; a name that exists already is refused (true rename only; a change of letter case is a rename).
enum class Rename { Nothing, Refused, Failed, Done };
Rename RenamePicture(const QString &path, const QString &newName, QString *message);

} // namespace pictsheet

namespace pictsheet {

// "Save all FileNames into ClipBoard": the path of each CR LF-ended line whose first "|" stands at position 3 or
// later (counted from 1), each with CR LF; "" when there is none.
QString AllNames(const QString &thumbList);

} // namespace pictsheet
