// The list mark-up read back for drawing: a row's display text (a blank, then the stored line) is split into
// segments at the level marks, each segment is classified (title, link, bold run, comment, icon, path line ...)
// and tree and grid rows are decided. Nothing here draws; the row painter turns these plans into pixels.
#pragma once
#include "platform/forms/Colors.h"

#include <QList>
#include <QString>
#include <optional>

namespace listbox {

// Mark characters.
constexpr char16_t BoldMark = 2;     // bold from here to the end of the segment
constexpr char16_t LeafMark = 3;     // tree leaf line
constexpr char16_t IconMark = 4;     // character 4, icon key, character 4
constexpr char16_t HiddenChar = 5;   // never shown (expanded tabs)
constexpr char16_t CommentChar = 6;  // line inside a block comment, shown as a blank
constexpr char16_t HeaderMark = 7;   // grid header row
constexpr char16_t EmptyCell = 0;    // grid placeholder of an empty cell

// Colour table entry of a level code: (code mod 11), brought into 0..10.
int LevelIndex(int code);

// A segment between two level marks.
struct RowPiece {
    int level = 0;
    QString text;       // from the first visible character when the row is scrolled
    bool drawn = false; // false: it lies left of the scrolled view
};

struct RowSplit {
    QList<RowPiece> pieces; // the segments before the last level mark
    QString tail;           // the text after the last level mark, not yet cut by k
    int tailLevel = 0;
    int k = 1;              // first character of the tail that is in view
    int endLevel = 0;       // handed to the next appended line (text mode)
};

// Splits a row at "/+\" and "/-\" (text and tree mode). hScrollChars characters are scrolled out to the left.
RowSplit SplitRow(const QString &display, int level, int hScrollChars);

// Which build's drawing rules apply.
struct MarkupOptions {
    int style = 0;          // code style
    int bTitle = 0;         // 1: item lines get check-mark pictures
    bool helpViewer = false;
    int pictureStyle = 0;   // help viewer: page picture style (0 = none)
};

// How DrawLineText draws one segment.
struct SegmentPlan {
    enum Kind { Plain, Title, Link, PictureLink, Bold, Comment, Nothing };
    Kind kind = Plain;
    QString text;                       // Plain, Title, Link: what is printed
    QString head, rest;                 // Bold, Comment: printed before / after the marker
    int greyLength = -1;                // Comment: characters of rest printed grey, -1 = all of it
    std::optional<forms::Color> colour; // fore colour the segment sets (titles, links, help viewer's http lines)
    bool boldFont = false;              // titles in the workbench build
    bool underline = false;             // titles and links
    QString iconKey;                    // Plain: "*" or a picture number; empty for no icon
    bool pathLine = false;              // Plain: "/\: " marker covered by a picture
    int checkMark = 0;                  // Bold, Comment: 1 unchecked, 2 checked picture
    QString checkBasis;                 // its x is the width of this text plus 10
    bool linkPicture = false;           // help viewer: link picture before the caption
    int titleIndent = 0;                // help viewer: extra blanks of a title with more colons
    QString handedBack;                 // the segment as drawn, without its marker characters
};

SegmentPlan PlanSegment(const QString &segment, const MarkupOptions &options);

// Tree rows: the remaining text after the last level mark, the display text and the level reached.
struct TreePlan {
    bool leaf = false;
    bool box = false;   // leaf with a hidden "(...!)" part keeps the expander box
    int indent = 0;     // expander box drawn when above 0
    QString text;       // indented; nodes are bold
    bool skip = false;  // help viewer: a node beginning " ..." is not drawn
};
TreePlan PlanTreeRow(const QString &display, const QString &remaining, int level, bool helpViewer = false);

// Grid rows: cells cut at the separator (the first character of the grid layout text) while column positions
// (the rest, comma-separated twips) remain.
struct GridCell {
    QString text;
    double column = 0; // position of the column line (twips from the surface's left edge); cell 0 has none
    bool hidden = false; // a hidden column of the DTS tool's grids: not printed, takes no room
};
struct GridPlan {
    bool header = false;
    bool anyCut = false; // at least one separator cut the row
    QList<GridCell> cells;
};
GridPlan PlanGridRow(const QString &display, const QString &layout);
// The cells of a row cut at sep, at most maxCuts times; their columns are left 0.
GridPlan CutGridRow(const QString &display, QChar sep, qsizetype maxCuts);

// Help viewer's page marks, applied before a line is added.
QString HelpPageMarks(const QString &line);

} // namespace listbox
