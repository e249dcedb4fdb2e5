// Builds one wizard page from the lines of its FORM{ block: the running placement of controls (in twips),
// the page line's title, colour and button settings, named pages kept for SHOW, and the page's help text.
// The result is a page model that the page window shows; nothing here needs a window.
#pragma once
#include "wizard/pages/PageArrays.h"

#include <QList>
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
    QString tag;       // required-field message, with character 3 and the input kind when TYPE= was given
    double left = 0, top = 0, width = 0, height = 0;
    int lines = 1;     // a text box of several lines
    bool onArray = false; // a text box shown on the window's box array, where the input kind is enforced
    QString array;     // the window's control array the control is an element of ("tbx", …), or empty
    int element = -1;  // its index there
    QString fontName;
    int fontSize = 0;  // whole points; 0: the window's
    qint32 backColor = -1, foreColor = -1;
    bool bold = false;
    bool locked = false;
    bool visible = true;
};

// What outlives one page: the run's page counters and the texts the library keeps for the whole run.
struct PageRunState {
    QString variableDirectory;  // "<(_NAME=value" entries; CONST lines add to it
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
};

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

    // Builds the page from the block's lines (the "FORM{" line, the body and the closing line, or only the
    // body); lines may still carry CR. Stops early when the run is stopped.
    BuiltPage build(const QStringList &blockLines);

private:
    void blockLine(QString line);
    void controlLine(const QString &line);
    void pageLine(const QString &line);
    void textBox(const QString &line);
    void genericControl(const QString &line);
    void applyFont(PageControl &c) const;
    bool nameCheck(const QString &name);
    void addConstant(const QString &line);
    QString key(const QString &line, const char *word) const;

    PageRunState &m_run;
    DuplicateAnswer m_duplicate;
    TextWidth m_textWidth;
    PicturePath m_picturePath;
    double m_oneLine = 285;

    // State of the page being built.
    BuiltPage m_page;
    QStringList m_lines;
    qsizetype m_at = 0;
    bool m_done = false;
    bool m_inHelp = false;
    double m_nextLeft = 100, m_nextTop = 110, m_rowTop = 110;
    bool m_captionAbove = false;
    int m_labelCounter = 0;

    // The current control line's common keys.
    QString m_name, m_caption, m_default, m_valid, m_len, m_fontName, m_fontSize;
    qint32 m_back = -1, m_fore = -1;
    bool m_bold = false, m_disabled = false;
};

} // namespace orvane::pages
