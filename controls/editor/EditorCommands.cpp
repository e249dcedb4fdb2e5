/*
 * Carries out the editor's menu commands. Copy and Add fill CopyBuffer from the character
 * selection or from the marked lines, clearing those marks as they go, and then put it on the
 * clipboard. Paste goes through EditCore, and Clear, Select All and Comment work on each line's
 * state. Printing runs in four steps: PrintPieces picks the lines, SplitPrintLine cuts long ones,
 * LayoutPrintRuns splits each piece into plain and bold runs with x positions, and PrintCode draws
 * them page by page.
 */
#include "controls/editor/EditorCommands.h"

#include "controls/editor/ColourMarks.h"
#include "controls/editor/WaitCursor.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "platform/system/Printer.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEditorCommands, "talvo.editor.commands")

using namespace vb;

namespace editor {

namespace {

constexpr int PrintSplitFrom = 90; // the right-most position a long line is cut at
constexpr int PrintSplitTo = 70;
// A keyword is set this far right of where the text before it ends.
constexpr double BoldRunGap = 10;

} // namespace

QStringList SplitPrintLine(const QString &stored)
{
    QStringList out;
    QString rest = stored;
    // The length test counts the stripped text, but the cut positions count the stored text, marks
    // included. If no space or comma lies between positions 70 and 90, the loop stops and the rest
    // prints as one long piece. Example: a space at position 80 ends the first piece after 79
    // characters.
    while (StripMarks(rest).size() > PrintSplitFrom) {
        int cut = 0;
        for (int p = PrintSplitFrom; p >= PrintSplitTo; --p) {
            if (p > rest.size())
                continue;
            const QChar c = rest.at(p - 1);
            if (c == QLatin1Char(' ') || c == QLatin1Char(',')) {
                cut = p;
                break;
            }
        }
        if (cut == 0)
            break;
        out << Left(rest, cut - 1);
        rest = Mid(rest, cut);
    }
    out << rest;
    return out;
}

std::vector<PrintRun> LayoutPrintRuns(const QString &piece, const PrintTextWidth &width)
{
    std::vector<PrintRun> runs;
    QString printed; // plain text of the runs so far
    double extra = 0; // what bold runs took beyond their normal width
    // x of the next run: margin, plus the normal width of all text printed so far, plus what bold
    // runs added. Example: 40 of plain text, then a bold word 20 wide (18 normal), gives the bold
    // run margin+50 and later runs an extra 2.
    const auto here = [&] { return PrintLeftMargin + width(printed, false) + extra; };
    const QString keyword = ClassMark(1);
    QString rest = piece;
    for (;;) {
        const qsizetype p = rest.indexOf(keyword);
        if (p < 0)
            break;
        const QString before = StripMarks(rest.left(p));
        if (!before.isEmpty())
            runs.push_back({before, false, here()});
        printed += before;
        const QString after = rest.mid(p + keyword.size());
        const qsizetype q = after.indexOf(EndMark());
        if (q < 0) {
            // A keyword run left open (the line was cut inside it): the rest is plain.
            rest = after;
            break;
        }
        const QString word = StripMarks(after.left(q));
        if (!word.isEmpty()) {
            runs.push_back({word, true, here() + BoldRunGap});
            extra = forms::CLng(extra + (forms::CLng(width(word, true)) - width(word, false)));
            printed += word;
        }
        rest = after.mid(q + EndMark().size());
    }
    // A final run is always added, even an empty one.
    runs.push_back({StripMarks(rest), false, here()});
    return runs;
}

EditorCommands::EditorCommands(ucEditor &e)
    : ed(e)
{
}

// Lines are numbered from 1, and each taken line ends in CR LF. into is cleared, or given
// beforeFirst, only once a marked line is found, so with no marked line it stays as it was. Each
// taken line loses its mark bit.
bool EditorCommands::takeMarkedLines(QString &into, const QString &beforeFirst, bool replace)
{
    LineStore &lines = ed.Lines();
    bool any = false;
    for (int i = 1; i <= lines.count(); ++i) {
        if (!lines.isMarked(i))
            continue;
        if (!any) {
            if (replace)
                into.clear();
            else
                into += beforeFirst;
            any = true;
        }
        lines.setState(i, lines.state(i) & ~LineMarkBit);
        into += ed.GetLineText(i, false) + vbCrLf;
    }
    return any;
}

void EditorCommands::toClipboard()
{
    // Nothing copied yet: the clipboard keeps what another program put there.
    if (CopyBuffer.isEmpty())
        return;
    textutils::CopyToClipboard(CopyBuffer, QString());
}

void EditorCommands::CopySelection()
{
    if (ed.ListCount() < 1)
        return;
    if (ed.State().hasSelection())
        CopyBuffer = ed.SelText();
    else
        takeMarkedLines(CopyBuffer, QString(), true);
    // Redrawn because taking the marked lines cleared their marks.
    ed.Redraw();
    toClipboard();
}

void EditorCommands::AddSelection()
{
    if (ed.ListCount() < 1)
        return;
    if (ed.State().hasSelection()) {
        CopyBuffer += vbCrLf + ed.SelText();
        ed.Selection().CancelSelection();
    } else {
        // Marked lines added to the buffer are set off from what it held by an empty line.
        takeMarkedLines(CopyBuffer, vbCrLf + vbCrLf, false);
    }
    ed.Redraw();
    toClipboard();
}

void EditorCommands::Paste()
{
    // A single-line text with a script path on the clipboard opens that script instead of pasting.
    // This is checked before Locked, so it works on a locked editor too.
    if (ed.ListCount() == 1) {
        const QString path = ucEditor::GetClipboardScriptPath();
        if (path.size() >= 2) {
            emit ed.OpenScript(path);
            return;
        }
    }
    if (ed.Locked)
        return;
    EditCore &core = ed.Core();
    // Reset so that CaretToInsertEnd uses the end that this insertion records.
    core.InsertEndLine = 0;
    core.InsertEndCol = 0;
    QString clipboardText; // empty: the clipboard's text is inserted
    core.InsertAtCaret(clipboardText);
    core.CaretToInsertEnd();
    ed.ScrollToCaretColumn();
}

void EditorCommands::ClearSelection()
{
    if (ed.ListCount() <= 0)
        return;
    ed.Selection().CancelSelection();
    LineStore &lines = ed.Lines();
    for (int i = 1; i <= lines.count(); ++i) {
        const qint32 s = lines.state(i);
        // Only the low bits of each state are kept, and only lines whose state changes are
        // written.
        if ((s & 0xFFFFF) != s)
            lines.setState(i, s & 0xFFFFF);
    }
    ed.Redraw();
}

void EditorCommands::SelectAll()
{
    LineStore &lines = ed.Lines();
    if (lines.count() <= 0)
        return;
    for (int i = 1; i <= lines.count(); ++i)
        lines.setState(i, lines.state(i) | LineMarkBit);
    ed.Redraw();
}

void EditorCommands::CommentLines(bool uncomment)
{
    if (ed.Locked)
        return;
    EditorState &st = ed.State();
    st.FormatMode = uncomment ? 2 : 1;
    ed.FormatCode();
    st.FormatMode = 0;
    ed.RecolourFrom(1);
    ed.Redraw();
}

QStringList EditorCommands::PrintPieces() const
{
    const LineStore &lines = ed.Lines();
    const EditorState &st = ed.State();
    bool marked = false;
    for (int i = 1; i <= lines.count() && !marked; ++i)
        marked = lines.isMarked(i);
    const bool selection = st.hasSelection();
    int first = 1;
    int last = lines.count();
    // With a character selection, every line it touches is printed, hidden or unmarked ones
    // included. Otherwise hidden lines are skipped, and when any line is marked, only marked lines
    // are printed.
    if (selection) {
        first = std::max(1, std::min(st.SelStartLine, st.SelEndLine));
        last = std::min(lines.count(), std::max(st.SelStartLine, st.SelEndLine));
    }
    QStringList pieces;
    for (int k = first; k <= last; ++k) {
        if (!selection && (lines.isHidden(k) || (marked && !lines.isMarked(k))))
            continue;
        QString text = lines.text(k);
        // Tabs become four spaces before the split, so that positions count them.
        text.replace(QLatin1Char('\t'), QStringLiteral("    "));
        pieces << SplitPrintLine(text);
    }
    return pieces;
}

void EditorCommands::PrintCode()
{
    // A text of fewer than two lines prints nothing.
    if (ed.Lines().count() < 2)
        return;
    WaitCursor hourglass;
    sys::Printer &pr = sys::DefaultPrinter();
    const double oldSize = pr.FontSize();
    pr.SetFontBold(false);
    pr.SetFontSize(10);

    const PrintTextWidth width = [&pr](const QString &t, bool bold) {
        if (!bold)
            return pr.TextWidth(t);
        pr.SetFontBold(true);
        const double w = pr.TextWidth(t);
        pr.SetFontBold(false);
        return w;
    };
    // A new page when the next printer line would not fit on this one.
    const double pageEnd = pr.ScaleHeight() > 0 ? pr.ScaleHeight() : PrintPageLimit;
    const double lineHeight = pr.TextHeight();

    for (const QString &piece : PrintPieces()) {
        if (pr.CurrentY > 0 && pr.CurrentY + lineHeight > pageEnd)
            pr.NewPage();
        // Every run of one piece is drawn on the same y, whatever printing a run does to CurrentY.
        const double y = pr.CurrentY;
        for (const PrintRun &run : LayoutPrintRuns(piece, width)) {
            pr.SetFontBold(run.bold);
            pr.CurrentX = run.x;
            pr.CurrentY = y;
            pr.Print(run.text, true);
        }
        pr.SetFontBold(false);
    }

    QString pdfPath;
    QString error;
    if (!pr.EndDoc(&pdfPath, &error))
        qCWarning(lcEditorCommands) << "printing failed:" << error;
    else if (!pdfPath.isEmpty())
        qCInfo(lcEditorCommands) << "code printed to" << pdfPath;
    // The font size is put back after the document ends.
    pr.SetFontSize(oldSize);
}

} // namespace editor
