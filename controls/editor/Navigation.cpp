/*
 * The text rules are free functions that read line k through a LineReader callback. The Navigation
 * commands take the editor's state through ed and pass plain(), the line without marks, as that
 * reader. They then either move the caret with SetStrPos and PlaceCaret, or emit the editor's
 * CodeLostFocus, GoProc or Search signals. The Bookmarks string lives here: CreateBookmark adds to
 * it, and GotoBookmarks lists it in the editor's LineList.
 */
#include "controls/editor/Navigation.h"

#include "controls/editor/Bookmarks.h"
#include "controls/editor/LineList.h"
#include "controls/listbox/Bookmarks.h"
#include "controls/listbox/Interaction.h"
#include "controls/ucEditor.h"
#include "platform/text/TextHelpers.h"

#include <cstdlib>

using namespace vb;

namespace editor {

namespace {

// The line up to its first "'" (a comment in the languages this command reads).
QString beforeComment(const QString &t)
{
    const int p = InStr(t, QStringLiteral("'"));
    // InStr is 1-based, so p - 1 characters keep everything before the quote: "x = 1 ' c" gives "x
    // = 1 ".
    return p > 0 ? Left(t, p - 1) : t;
}

} // namespace

QString QualifyProcedure(const QString &findText, int lastLine, const LineReader &line)
{
    const int dot = InStr(findText, QStringLiteral("."));
    if (dot == 0)
        return findText;
    const QString obj = Left(findText, dot - 1);
    const QString member = Mid(findText, dot + 1);
    // ".Foo" and "Me.Foo" both give "Foo".
    if (obj.isEmpty() || UCase(obj) == QLatin1String("ME"))
        return member;
    // key starts as " OBJ". Each line that declares or sets it replaces key with the class named
    // there. A later line is then matched against that new name, and the last match decides.
    QString key = QStringLiteral(" ") + UCase(obj);
    for (int k = 1; k <= lastLine; ++k) {
        const QString t = beforeComment(UCase(line(k)));
        int from = 0;
        const QString asNew = key + QStringLiteral(" AS NEW ");
        const QString set = QStringLiteral("SET") + key + QStringLiteral(" = ");
        if (const int p = InStr(t, asNew); p > 0)
            from = p + Len(asNew);
        else if (const int q = InStr(t, set); q > 0)
            from = q + Len(set) - 1;
        if (from == 0)
            continue;
        QString r = Trim(Mid(t, from));
        // The stops are tried in this order, and the first one present cuts, even if a later stop
        // occurs earlier in r.
        for (const QString &stop : {QStringLiteral(","), QStringLiteral("'"), QStringLiteral(":"), QStringLiteral(" _")}) {
            const int c = InStr(r, stop);
            if (c > 0) {
                r = Left(r, c - 1);
                break;
            }
        }
        // "SET X = NEW FOO" leaves "NEW FOO", which becomes "FOO".
        if (const int n = InStr(r, QStringLiteral("NEW ")); n > 0)
            r = Trim(Mid(r, n + 4));
        key = r;
    }
    // With no matching line, key is still " OBJ" and Trim drops its blank, giving "OBJ.Member"
    // with the object uppercased and the member as typed.
    return Trim(key) + QLatin1Char('.') + member;
}

int FindDeclaration(const QString &word, bool call, int lastLine, const LineReader &line)
{
    QString w = UCase(word);
    // With call, only declarations with "()" directly after the word match, as in " FOO() AS ".
    if (call)
        w += QStringLiteral("()");
    const QString asParam = QStringLiteral("(") + w + QStringLiteral(" AS ");
    const QString asVar = QStringLiteral(" ") + w + QStringLiteral(" AS ");
    const QString asConst = QStringLiteral("CONST ") + w + QStringLiteral(" =");
    for (int k = 1; k <= lastLine; ++k) {
        const QString t = beforeComment(UCase(line(k)));
        // The patterns include the blank or "(" in front and " AS " or " =" after, so "FOOX AS"
        // does not match "FOO". The first such line wins.
        if (t.contains(asVar) || t.contains(asParam) || t.contains(asConst))
            return k;
    }
    return 0;
}

QString QuickInfoText(int lineCount, int curLine, bool ora, const LineReader &line)
{
    QString text = QStringLiteral("Current line number: ") + QString::number(curLine) + vbCrLf;
    for (int k = 1; k <= std::min(lineCount, 28); ++k)
        text += Trim(line(k)) + vbCrLf;
    text += vbCrLf + QStringLiteral("******************") + vbCrLf;
    if (curLine < 31)
        return text;
    const int start = std::max(curLine - 70, 28);
    const auto isHeading = [](const QString &t) {
        const QString u = UCase(t);
        return u.contains(QStringLiteral("PROCEDURE ")) || u.contains(QStringLiteral("FUNCTION "));
    };
    QString part2;
    bool found = false;
    for (int k = start; k <= curLine; ++k) {
        const QString t = line(k);
        part2 += t + vbCrLf;
        if (ora && !found)
            found = isHeading(t);
    }
    if (ora && !found && start >= 30) {
        for (int k = start - 1; k >= std::max(start - 300, 19); --k) {
            if (isHeading(line(k))) {
                part2 = line(k) + vbCrLf + line(k + 1) + vbCrLf + QStringLiteral("...") + vbCrLf + part2;
                break;
            }
        }
    }
    return text + part2;
}

Navigation::Navigation(ucEditor &e)
    : ed(e)
{
}

QString Navigation::plain(int line) const
{
    return ed.GetLineText(line, false);
}

void Navigation::GotoLabel()
{
    EditorState &st = ed.State();
    const QString key = UCase(st.FindText) + QLatin1Char(':');
    const LineStore &lines = ed.Lines();
    // k advances only through ed.NextVisibleLine, not by ++k. The stored text, marks included, is
    // searched for "FINDTEXT:".
    for (int k = 1; k <= lines.count(); ed.NextVisibleLine(k)) {
        if (!UCase(lines.text(k)).contains(key))
            continue;
        // The place left is kept so that GotoPrevious can return to it.
        st.PrevLine = st.CurLine;
        ed.SetStrPos(k);
        st.CaretCol = 1;
        ed.Redraw();
        ed.PlaceCaret();
        return;
    }
}

void Navigation::GotoPrevious()
{
    EditorState &st = ed.State();
    int p = st.PrevLine;
    // PrevLine is stepped back one and handed to NextVisibleLine; 0 and 1 are used as they are.
    if (p > 1) {
        p -= 1;
        ed.NextVisibleLine(p);
    }
    // PrevLine is overwritten only for a jump of more than 3 lines, so repeating the command swaps
    // between two distant places.
    if (std::abs(st.CurLine - p) > 3 && st.CurLine > 0)
        st.PrevLine = st.CurLine;
    ed.SetStrPos(p);
    st.CaretCol = 1;
    ed.PlaceCaret();
}

void Navigation::GotoProcedure()
{
    EditorState &st = ed.State();
    if (ed.ListCount() < 2)
        return;
    st.FindText = QualifyProcedure(st.FindText, st.CurLine, [this](int k) { return plain(k); });
    emit ed.CodeLostFocus(-st.CurLine);
    emit ed.GoProc(st.FindText);
}

void Navigation::GotoDeclaration()
{
    EditorState &st = ed.State();
    if (ed.ListCount() < 2)
        return;
    const int dot = InStr(st.FindText, QStringLiteral("."));
    // The part before the dot is kept, so "rs.Open" searches for the declaration of "rs".
    if (dot > 0)
        st.FindText = Left(st.FindText, dot - 1);
    if (st.FindText.isEmpty())
        return;
    const bool call = ed.Menu().WordEnd == QLatin1String("(");
    // Only lines above the caret are searched.
    const int k = FindDeclaration(st.FindText, call, st.CurLine - 1, [this](int n) { return plain(n); });
    // FindText is rewritten whether or not a line was found, e.g. "Foo" with call gives " FOO()";
    // GoProc receives this form.
    st.FindText = QStringLiteral(" ") + UCase(st.FindText) + (call ? QStringLiteral("()") : QString());
    if (k > 0) {
        st.PrevLine = st.CurLine;
        ed.SetStrPos(k);
        return;
    }
    emit ed.CodeLostFocus(-st.CurLine);
    emit ed.GoProc(st.FindText);
}

void Navigation::OpenItem()
{
    const EditorState &st = ed.State();
    // In an HTML workbench build, Assist(0) replaces the search.
    if (st.bHtml && st.build == ControlBuild::Workbench) {
        ed.Assist(0);
        return;
    }
    if (st.CurLine > 0)
        emit ed.Search(Chr(0) + st.FindText);
}

void Navigation::QuickInfo()
{
    const EditorState &st = ed.State();
    if (ed.ListCount() < 2)
        return;
    // The heading lookup is off in the HelpViewer build even when bOra is set.
    const bool ora = st.bOra && st.build != ControlBuild::HelpViewer;
    const QString text = QuickInfoText(ed.ListCount(), st.CurLine, ora, [this](int k) { return plain(k); });
    listbox::Services().showDetail(text);
}

void Navigation::CreateBookmark()
{
    const EditorState &st = ed.State();
    if (ed.ListCount() <= 1 || st.CurLine < 3)
        return;
    Bookmarks = listbox::AddBookmark(Bookmarks, st.CurLine, plain(st.CurLine));
}

void Navigation::GotoBookmarks()
{
    // A string shorter than 4 characters counts as holding no bookmarks.
    if (Bookmarks.size() < 4)
        return;
    LineList &list = *ed.LineList();
    list.clear();
    for (const BookmarkEntry &b : ListBookmarks(Bookmarks, ed.ListCount(), [this](int k) { return plain(k); }))
        list.add(b.text, b.line);
    list.Show();
}

} // namespace editor
