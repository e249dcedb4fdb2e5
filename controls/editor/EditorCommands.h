// The editor's clipboard, line-mark and print commands.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ucEditor;

namespace editor {

// One piece of a printed line: plain text at x twips from the page's left edge, bold for a keyword.
struct PrintRun {
    QString text;
    bool bold = false;
    double x = 0;
};

// Width in twips of a text as the printer sets it, in normal weight or bold.
using PrintTextWidth = std::function<double(const QString &text, bool bold)>;

// Printed code starts this far from the left edge.
constexpr double PrintLeftMargin = 400;
// Page length (twips) used when the printer cannot tell its printable height.
constexpr double PrintPageLimit = 15400;

// A stored line (colour marks kept, Tabs already expanded) cut into printer lines: while the text without marks is
// longer than 90 characters, it is cut before the right-most blank or "," at stored positions 90 down to 70; the
// cut character begins the next printer line. Without such a position the rest stays whole.
QStringList SplitPrintLine(const QString &stored);

// The runs of one printer line: keyword runs (class 1) bold, everything else plain with the marks removed. Each
// run starts where the text before it ended; the extra width of bold text is carried to the runs after it.
std::vector<PrintRun> LayoutPrintRuns(const QString &piece, const PrintTextWidth &width);

class EditorCommands {
public:
    explicit EditorCommands(ucEditor &ed);

    void CopySelection();
    void AddSelection();
    void Paste();
    void ClearSelection(); // "Clear Selection": the character selection and every line mark
    void SelectAll();
    void CommentLines(bool uncomment);
    void PrintCode();
    // The printer lines Print Code sends, in order, as stored text (colour marks kept, Tabs expanded): the
    // character selection's lines whole, else the shown lines, only the marked ones when any line is marked.
    QStringList PrintPieces() const;

    // What Copy and Add put on the clipboard; it outlives Clear.
    QString CopyBuffer;

private:
    // Appends the marked lines (each with CR LF) and takes their marks off; false when no line is marked.
    bool takeMarkedLines(QString &into, const QString &beforeFirst, bool replace);
    void toClipboard();
    ucEditor &ed;
};

} // namespace editor
