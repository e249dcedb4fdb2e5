// Builds one wizard page from the lines of its FORM{ block: the running placement of controls (in twips),
// the page line's title, colour and button settings, named pages kept for SHOW, and the page's help text.
// The result is a page model that the page window shows; nothing here needs a window.
#pragma once
#include "wizard/pages/PageArrays.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace orvane::pages {

// One control placed on the page (a caption label is a control of its own, type code "LABE").
struct PageControl {
    QString typeCode;
    QString name;
    QString caption;
    QString text;      // initial value
    QString tag;       // required-field message, with character 3 and the input kind when TYPE= was given;
                       // on buttons, combos and rich lists what a click does (see PageButtons.h)
    double left = 0, top = 0, width = 0, height = 0;
    int lines = 1;     // a text box of several lines
    bool onArray = false; // a text box shown on the window's box array, where the input kind is enforced
    QString array;     // the window's control array the control is an element of ("tbx", "btn", …), or empty
    int element = -1;  // its index there
    qint32 backColor = -1, foreColor = -1;
    QString fontName;
    int fontSize = 0;  // points; 0 keeps the window's
    bool bold = false;
    bool locked = false;  // typing and choosing refused, the look kept
    bool enabled = true;
    bool visible = true;
    // Lists and combo boxes.
    QStringList items;
    QList<qint32> itemData; // a numbered combo's item values, one per item
    bool numbered = false;
    int listIndex = -1;     // the selected item from 0 (-1 none); on a rich list the current row from 1
    QString style;          // a rich list's display mode or column widths
    QString picture;        // a page button's or image's picture file
    // Check boxes, option buttons, labels, links, frames, images and shapes.
    QString container;      // the frame an option button was moved into; empty: the page area
    bool underline = false;
    bool autoSize = false;  // a label that takes the size of its caption
    bool border = false;    // an image's single-line border
    int borderWidth = 1;    // a shape's outline
    int outline = 0;        // a shape's kind: 0 rectangle, 1 square, 2 oval, 3 circle, 4 and 5 rounded
};

// What outlives one page: the run's page counters and the texts the library keeps for the whole run.
struct PageRunState {
    QString variableDirectory;  // "<(_NAME=value" entries; CONST lines add to it (a builder without the script's)
    QString formDictionary;     // chr1 NAME chr1 page text chr2 for every named page
    QString pageValueStore;     // "<(" page "|" then ".NAME=value" entries
    int pagesDone = 0;
    int furthestPage = 0;
    int returnPage = 0;
    bool showCall = false;      // the page is shown by the script's SHOW
    bool stop = false;          // Cancel in the duplicate-name message
    QString lastStatement;      // shown in the duplicate-name message
    QString runError;           // a conversion that failed before a control was dispatched ends the run
    PageArrayCounters arrays;   // the next element of each of the window's control arrays
};

struct BuiltPage {
    QList<PageControl> controls;
    QString title;
    QString pageName;
    qint32 backColor = 0;       // 0: none
    QString nextCaption;        // empty: as designed ("Finish" on the last page)
    bool previousGiven = false;
    bool previousEnabled = false;
    QString helpText;
    QString controlList;        // type code "." name "|" for every control the script reads
    QString mustModifyList;     // names each followed by character 2
    double pageRight = 0;
    double pageBottom = 110;
    bool named = false;         // a named page: stored for SHOW, not shown now
    PageArrays arrays;          // the array elements the page loaded into its fresh window
    QString boxArrayMap;        // "|NAME=index|" for every text box shown on an element of "tbx"
    QString picturePath;        // the page picture; empty: none
    double pictureWidth = 1185, pictureHeight = 1395; // at left 75, top 100
    bool nextHidden = false;    // the run's first page button took over the navigation
    bool prevHidden = false;
    QSet<QString> names;        // the plain names of the controls, upper-cased
};

// The running position of the page being built, in twips, and the number of the next generated label name.
struct PagePlacement {
    double nextLeft = 100, nextTop = 110, rowTop = 110;
    bool captionAbove = false;
    int labelCounter = 0;
};

// The keys every control line has read before its kind builds it.
struct LineKeys {
    QString name;       // upper-cased
    QString caption;    // ?=
    QString fontName, fontSize, valid, len, defaultText;
    qint32 back = -1, fore = -1;
    bool bold = false;
    bool disabled = false; // ENABLED= beginning with F
};

// The height in twips of one line of a label in the window's font.
inline constexpr double kLabelHeight = 195;

// A failure inside a control kind: the rest of the line is abandoned, what was made so far stays.
struct LineAbandoned {};

// What a control kind works on while it builds one line: the line and its keys, the page so far, the running
// position and the run's array counters.
struct PageLine {
    QString line;
    QString typeCode;
    LineKeys &keys;
    PagePlacement &at;
    BuiltPage &page;
    PageRunState &run;
    const QString &directory; // the script's variables and constants
    const std::function<double(const QString &)> &textWidth;
    const std::function<QString(const QString &)> &picturePath;
    const std::function<double(const QString &)> &boldTextWidth; // the width in the window's bold font

    QString key(const char *word) const;
    // Adds a control to the page and gives its index in page.controls (controls are added in page order).
    qsizetype add(const PageControl &control);
    PageControl &control(qsizetype index) { return page.controls[index]; }
    // The caption label every captioned control gets, named "Lbl" + the label counter, at the running position.
    qsizetype addCaptionLabel(const QString &caption);
    // Every control line's name: it must be a valid control name that no control of the window (its own parts
    // and the elements of its arrays included) has yet, or the line is abandoned. Names travel in the page's
    // control list and value records, so a name such as "a|b" or "x=y" would break them for the whole page.
    void claimName(const QString &name);
    void widenPage(double right);
    // The width of LEN=: up to 200 counts characters of 105 twips, more is twips; 20 characters when LEN= is no
    // number. A count below 0 or beyond 32 bits abandons the line.
    double lenWidth() const;
    // FONTSIZE= and FONTNAME=, when given, onto a control.
    void applyFont(PageControl &control) const;
};

// The name the values use for a control: an array element's "(" NAME "&" index ")" (or "(" NAME while it is
// built) gives NAME, any other name is itself.
QStringView PlainControlName(QStringView name);

// A whole number of a key's text (halves to the even one); a text that is no number, or beyond 32 bits,
// abandons the line.
qint32 WholeOrAbandon(const QString &text);
// A FONTSIZE= value: a whole number of points the window accepts (1 to 2160), or the line is abandoned.
inline constexpr qint32 kMaxFontSize = 2160;
qint32 FontSizeOrAbandon(const QString &text);
// A width or height in twips that a widget can take (0 to the largest widget size), or the line is abandoned.
inline constexpr double kMaxTwips = 16777215.0 * 15;
double SizeOrAbandon(double twips);
// The page window's outer width while a page is built: its design client width and borders.
inline constexpr double kBuildWindowWidth = 9255;

class PageBuilder {
public:
    // Answers the duplicate-name message: true for OK (build the line), false for Cancel (stop the run).
    using DuplicateAnswer = std::function<bool(const QString &message)>;
    // The width in twips a label takes for its caption.
    using TextWidth = std::function<double(const QString &text)>;
    // The full path of a line's "PICTURE=" value; empty when it has none.
    using PicturePath = std::function<QString(const QString &line)>;

    explicit PageBuilder(PageRunState &run);
    void setDuplicateAnswer(DuplicateAnswer answer) { m_duplicate = std::move(answer); }
    void setTextWidth(TextWidth width) { m_textWidth = std::move(width); }
    void setOneLineHeight(double twips) { m_oneLine = twips; }
    void setPicturePath(PicturePath path) { m_picturePath = std::move(path); }
    // The width of a text in the window's bold font; without it bold texts measure as plain ones.
    void setBoldTextWidth(TextWidth width) { m_boldTextWidth = std::move(width); }
    // The script's variable directory, which the page's CONST lines add to and its bare key values are looked
    // up in, and what declares the names of its DIM lines; without them the run state's own directory serves
    // and DIM lines are passed over.
    using Declare = std::function<void(QString &dimLine)>;
    void setVariables(QString *directory, Declare declare)
    {
        m_directory = directory ? directory : &m_run.variableDirectory;
        m_declare = std::move(declare);
    }

    // Builds the page from the block's lines (the "FORM{" line, the body and the closing line, or only the
    // body); lines may still carry CR. Stops early when the run is stopped.
    BuiltPage build(const QStringList &blockLines);

private:
    void blockLine(QString line);
    void controlLine(const QString &line);
    void pageLine(const QString &line);
    void textBox(PageLine &kind);
    bool nameCheck(const QString &name);
    void addConstant(const QString &line);
    QString key(const QString &line, const char *word) const;

    PageRunState &m_run;
    DuplicateAnswer m_duplicate;
    TextWidth m_textWidth;
    TextWidth m_boldTextWidth;
    PicturePath m_picturePath;
    QString *m_directory;
    Declare m_declare;
    double m_oneLine = 285;

    // State of the page being built.
    BuiltPage m_page;
    QStringList m_lines;
    qsizetype m_at = 0;
    bool m_done = false;
    bool m_inHelp = false;
    PagePlacement m_place;
    // The current control line's common keys.
    LineKeys m_keys;
};

} // namespace orvane::pages
