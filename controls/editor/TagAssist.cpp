/*
 * Cuts an HTML tag into the parts the tag dialog shows, finds the tag's description in the HTML
 * template, and selects the text between matching brackets around a ucEditor's caret. EditTag ties
 * these together: it selects the tag at the caret when nothing is selected, cuts the selection
 * with TagParts, looks up the description with TemplateDescription, asks the parent for a folder
 * and hands all three to the replaceable TagDialogService. SelectBetweenBrackets changes the
 * editor's selection, except that mode 3 inserts a closing tag when the tag before the caret is
 * already closed.
 */
#include "controls/editor/TagAssist.h"

#include "controls/editor/HostCalls.h"
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <climits>

using namespace vb;

namespace editor {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Removes blanks and tabs around "=", after "<" and before ">", turns CR LF into a space and
// shrinks runs of spaces. One round turns a run of n spaces into about n/2 (eight spaces: 8, 4, 2,
// 1 over three rounds), so ten rounds bring runs of up to 1024 spaces down to one; a rule can also
// expose a match for an earlier rule, which the next round handles.
QString normaliseTag(QString tag)
{
    static const std::pair<QString, QString> rules[] = {
        {QStringLiteral("  "), QStringLiteral(" ")},  {QStringLiteral("=\t"), QStringLiteral("=")},
        {QStringLiteral("\t="), QStringLiteral("=")}, {QStringLiteral("= "), QStringLiteral("=")},
        {QStringLiteral(" ="), QStringLiteral("=")},  {QStringLiteral("< "), QStringLiteral("<")},
        {QStringLiteral(" >"), QStringLiteral(">")},  {QStringLiteral("<\t"), QStringLiteral("<")},
        {QStringLiteral("\t>"), QStringLiteral(">")}, {QStringLiteral("\r\n"), QStringLiteral(" ")},
    };
    for (int round = 0; round < 10; ++round)
        for (const auto &[from, to] : rules)
            tag.replace(from, to);
    return tag;
}

// The default dialog shows the parts in a read-only editor and the description and folder as
// labels, with CR LF turned into line feeds. The labels use Qt::PlainText so that tag text such as
// "<b>" is shown literally and not as rich text. The child widgets are owned by dlg and go with
// it; the arguments are not changed.
void showTagDialog(QString &sParm, QString &sDef, QString &sDir)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("frmTag"));
    dlg.setWindowTitle(QStringLiteral("Tag"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *parts = new QPlainTextEdit(&dlg);
    parts->setObjectName(QStringLiteral("txtParm"));
    parts->setReadOnly(true);
    parts->setPlainText(QString(sParm).replace(vbCrLf, QStringLiteral("\n")));
    layout->addWidget(parts);
    auto *def = new QLabel(QString(sDef).replace(vbCrLf, QStringLiteral("\n")), &dlg);
    def->setObjectName(QStringLiteral("lblDef"));
    def->setTextFormat(Qt::PlainText);
    layout->addWidget(def);
    auto *dir = new QLabel(sDir, &dlg);
    dir->setObjectName(QStringLiteral("lblDir"));
    dir->setTextFormat(Qt::PlainText);
    layout->addWidget(dir);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    modal::ShowModal(&dlg);
}

} // namespace

// A function-local static, created on first use and shared by the whole process; assigning to the
// returned reference replaces the dialog for every later EditTag.
TagDialog &TagDialogService()
{
    static TagDialog service = &showTagDialog;
    return service;
}

// Example: <a href = "x" target=_blank> normalises to <a href="x" target=_blank> and gives "<a",
// "href="x"", "target=_blank" and ">", each followed by CR LF. Text before the first "<" is
// ignored; a tag without "<" gives an empty result, with no CR LF.
QString TagParts(const QString &tagIn, QString *nameOut)
{
    const QString tag = normaliseTag(tagIn);
    const qsizetype n = tag.size();
    QStringList parts;
    QString cur;
    // Adds the collected part only when it is not empty, so blanks and repeated flushes never
    // produce empty parts.
    const auto flush = [&] {
        if (!cur.isEmpty())
            parts << cur;
        cur.clear();
    };
    qsizetype i = tag.indexOf(QLatin1Char('<'));
    if (i < 0)
        return QString();
    cur += tag.at(i++);
    static const QString nameEnds = QStringLiteral(" \t>=;<");
    // The name is "<" plus everything up to the first blank, ">", "=", ";" or another "<"; it is
    // reported even when it is only "<".
    while (i < n && !nameEnds.contains(tag.at(i)))
        cur += tag.at(i++);
    if (nameOut)
        *nameOut = cur;
    flush();
    while (i < n) {
        const QChar c = tag.at(i);
        // The tag ends at ">" or at "/>"; a "/" not followed by ">" stays in the current part.
        if (c == QLatin1Char('>') || (c == QLatin1Char('/') && i + 1 < n && tag.at(i + 1) == QLatin1Char('>'))) {
            flush();
            parts << (c == QLatin1Char('>') ? QStringLiteral(">") : QStringLiteral("/>"));
            break;
        }
        if (isBlank(c)) {
            flush();
            ++i;
            continue;
        }
        cur += c;
        ++i;
        // Only "=" starts a value; any other character, such as one in an attribute without a
        // value, accumulates until a blank, the end of the tag or the end of the text.
        if (c != QLatin1Char('='))
            continue;
        // Normalisation has removed blanks after "=", so a quote right after it is seen here; a
        // ">" inside the quotes does not end the tag.
        if (i < n && (tag.at(i) == QLatin1Char('"') || tag.at(i) == QLatin1Char('\''))) {
            // A quoted value runs to its closing quote; a doubled quote stands for one.
            const QChar q = tag.at(i);
            cur += tag.at(i++);
            while (i < n) {
                const QChar v = tag.at(i++);
                cur += v;
                if (v != q)
                    continue;
                if (i < n && tag.at(i) == q) {
                    cur += tag.at(i++);
                    continue;
                }
                break;
            }
        } else {
            // An unquoted value ends at a blank, ">" or "<"; "a=b=c" gives the parts "a=b" and
            // "=c".
            static const QString valueEnds = QStringLiteral(" \t><");
            while (i < n && !valueEnds.contains(tag.at(i))) {
                if (tag.at(i) == QLatin1Char('='))
                    flush(); // an "=" inside an unquoted value starts a new part
                cur += tag.at(i++);
            }
        }
        flush();
    }
    // Without a closing ">" or "/>", the last part is kept and no closing mark is added.
    flush();
    return parts.join(vbCrLf) + vbCrLf;
}

// Besides the leading CR LF, it joins a lone "{" line with the "<" line after it, and drops spaces
// before each line break, so that a name line with trailing spaces still matches the search in
// TemplateDescription.
QString NormaliseTemplate(const QString &templateText)
{
    // The first entry of the file is found like the others.
    QString t = templateText.startsWith(vbCrLf) ? templateText : vbCrLf + templateText;
    t.replace(QStringLiteral("\r\n{\r\n<"), QStringLiteral("\r\n{<"));
    static const QRegularExpression trailingBlanks(QStringLiteral(" +\r\n"));
    t.replace(trailingBlanks, vbCrLf);
    return t;
}

QString TemplateDescription(const QString &templateText, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QString t = NormaliseTemplate(templateText);
    // The entry is a line holding "{" and the name, matched without regard to case; the name
    // carries its "<". For name "<a", "\r\n{<A\r\n" matches; at + 3 skips CR, LF and "{" to the
    // "<", and the description runs to the next ">" inclusive, or to the end of the text when
    // there is none.
    const qsizetype at = t.indexOf(vbCrLf + QLatin1Char('{') + name + vbCrLf, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype from = at + 3;
    const qsizetype end = t.indexOf(QLatin1Char('>'), from);
    return end < 0 ? t.mid(from) : t.mid(from, end - from + 1);
}

TagAssist::TagAssist(ucEditor &e)
    : ed(e)
{
}

// Finds the open bracket before the caret and its close after it, then selects between them;
// columns count from 1. Mode 1 uses parentheses and matches nesting in both directions; modes 2
// and 3 use "<" and ">", and the backward scan stops at the first "<". Nothing changes when either
// bracket is missing or nothing lies between them.
void TagAssist::SelectBetweenBrackets(int mode)
{
    EditorState &st = ed.State();
    const LineStore &store = ed.Lines();
    if (!store.isLine(st.CurLine))
        return;
    QChar open = mode == 1 ? QLatin1Char('(') : QLatin1Char('<');
    QChar close = mode == 1 ? QLatin1Char(')') : QLatin1Char('>');
    // Caches the last line read; cachedLine 0 means nothing is cached, since lines count from 1. A
    // returned reference holds only until a different line is read.
    int cachedLine = 0;
    QString cached;
    const auto text = [&](int line) -> const QString & {
        if (line != cachedLine) {
            cached = ed.GetLineText(line, false);
            cachedLine = line;
        }
        return cached;
    };
    const int caretCol = st.CaretCol;
    const QString &here = text(st.CurLine);
    // The character at column CaretCol; a caret beyond the line's end gives a null character,
    // which matches no bracket.
    const QChar atCaret = caretCol >= 1 && caretCol <= here.size() ? here.at(caretCol - 1) : QChar();
    int startLine = 0, startCol = 0, endLine = 0, endCol = 0;
    bool tagBefore = false; // case T: the start is a tag closed before the caret
    if (atCaret == open) {
        startLine = st.CurLine;
        startCol = caretCol;
    } else {
        // A close at the caret fixes the end; the backward scan then starts left of it, so that
        // close is not counted.
        if (atCaret == close) {
            endLine = st.CurLine;
            endCol = caretCol;
        }
        int depth = 0;
        int line = st.CurLine, col = caretCol - 1;
        // Scans leftwards, first from the column before the caret, then each earlier line from its
        // end (INT_MAX clamped to the line's length).
        for (; line >= 1 && startLine == 0; --line, col = INT_MAX) {
            const QString &t = text(line);
            for (col = std::min(col, int(t.size())); col >= 1; --col) {
                const QChar c = t.at(col - 1);
                if (c == close) {
                    ++depth;
                } else if (c == open) {
                    // For parentheses, a ")" passed on the way back consumes one "(": with the
                    // caret after "f(a, g(b)", the "(" of g is skipped and the scan stops at the
                    // "(" after f. For tags any "<" ends the scan, and a depth above zero there
                    // means a ">" lay between, so the tag closed before the caret.
                    if (depth > 0 && mode == 1) {
                        --depth;
                        continue;
                    }
                    tagBefore = depth > 0;
                    startLine = line;
                    startCol = col;
                    break;
                }
            }
        }
        if (startLine == 0)
            return;
    }

    if (tagBefore && mode == 3) {
        // For "<div class=x>", rest is "div class=x>", the first blank is at 4 and "</div>" is
        // inserted. When the line holds no blank or ">" after the name (p = 0), or the name is
        // empty (p = 1), nothing is inserted.
        const QString rest = Mid(text(startLine), startCol + 1);
        int p = 0;
        for (int k = 1; k <= Len(rest) && p == 0; ++k)
            if (isBlank(rest.at(k - 1)) || rest.at(k - 1) == QLatin1Char('>'))
                p = k;
        if (p > 1)
            ed.InsertText(0, QStringLiteral("</") + Left(rest, p - 1) + QLatin1Char('>'));
        return;
    }
    bool exchanged = false;
    // The forward scan then runs with the brackets exchanged until it meets a "<", which swaps
    // them back without counting as an open. With the caret in "hello" of "<b>hello</b>", the "<"
    // of "</b>" restores the brackets and its ">" ends the scan at depth 0, so the whole element
    // is selected.
    if (tagBefore && mode == 2) {
        std::swap(open, close);
        exchanged = true;
    }
    if (endLine == 0) {
        int depth = 0;
        // Scans rightwards from the column after the caret, later lines from column 1; each open
        // passed needs its own close before a close can end the scan.
        int line = st.CurLine, col = caretCol + 1;
        for (; line <= store.count() && endLine == 0; ++line, col = 1) {
            const QString &t = text(line);
            for (; col <= t.size(); ++col) {
                const QChar c = t.at(col - 1);
                if (exchanged && c == close) {
                    std::swap(open, close);
                    exchanged = false;
                } else if (c == open) {
                    ++depth;
                } else if (c == close) {
                    if (depth > 0) {
                        --depth;
                        continue;
                    }
                    endLine = line;
                    endCol = col;
                    break;
                }
            }
        }
        if (endLine == 0)
            return;
    }

    const int selStartCol = startCol + 1;
    // Example: "()" with "(" at column 5 and ")" at 6 gives selStartCol 6 >= 6, so an empty pair
    // is not selected, in any mode.
    if (startLine == endLine && selStartCol >= endCol)
        return; // nothing between the brackets
    int sc = selStartCol, ec = endCol;
    // Mode 2 moves the start back to the open's column and the end one past the close's column;
    // the start never goes below column 1.
    if (mode == 2) {
        sc = std::max(1, sc - 1);
        ec += 1;
    }
    st.setSelection(startLine, sc, endLine, ec, st.CurLine, caretCol);
    st.SelByAssist = -10;
    ed.Redraw();
    ed.PlaceCaret();
}

// Without a selection, the tag around the caret is selected first (mode 2); when none is found,
// only the focus goes back to the text surface. The selection is read and then cancelled, so the
// dialog runs with nothing selected in the editor.
void TagAssist::EditTag()
{
    EditorState &st = ed.State();
    if (!st.hasSelection())
        SelectBetweenBrackets(2);
    if (!st.hasSelection()) {
        ed.Surface()->setFocus();
        return;
    }
    const QString tag = ed.SelText();
    ed.Selection().CancelSelection();
    QString name;
    QString parts = TagParts(tag, &name);
    QString description =
        TemplateDescription(textfiles::GetFileText(ProgramFolder::file(QStringLiteral("\\Wizards\\TemplateHTML.nlg"))),
                            name);
    QString dir;
    // The dialog's folder comes from the parent through the GetUsedDir request.
    AskParent(&ed, "GetUsedDir", dir);
    TagDialogService()(parts, description, dir);
    ed.Surface()->setFocus();
}

} // namespace editor
