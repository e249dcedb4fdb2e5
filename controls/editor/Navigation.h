// The editor's navigation commands: GoTo Label, Previous, Goto Procedure, Goto Declaration, Open item, Quick Info
// and the bookmarks. The text rules (the class behind an object, the declaration line, the Quick Info text) are
// pure functions over the lines, so that they can be checked on their own.
#pragma once
#include <QString>
#include <functional>

class ucEditor;

namespace editor {

using LineReader = std::function<QString(int line)>;

// "obj.Member" qualified by the class of obj as the lines 1..lastLine declare or set it ("Dim rs As New
// ADODB.Recordset" gives "ADODB.RECORDSET.Member"); "Me." and a word without a dot give the member alone.
QString QualifyProcedure(const QString &findText, int lastLine, const LineReader &line);

// The first of lines 1..lastLine that declares word (" WORD AS ", "(WORD AS " or "CONST WORD ="), looking only at
// the part of each line before its comment ("'"); 0 when none. word: as the right click found it, without owner.
int FindDeclaration(const QString &word, bool call, int lastLine, const LineReader &line);

// The look-up text of Quick Info: the caret line's number, the head of the text and the lines before the caret
// (with bOra, the PROCEDURE or FUNCTION heading above them).
QString QuickInfoText(int lineCount, int curLine, bool ora, const LineReader &line);

class Navigation {
public:
    explicit Navigation(ucEditor &ed);

    void GotoLabel();
    void GotoPrevious();
    void GotoProcedure();
    void GotoDeclaration();
    void OpenItem();
    void QuickInfo();
    void CreateBookmark();
    void GotoBookmarks();

    QString Bookmarks;

private:
    QString plain(int line) const;
    ucEditor &ed;
};

} // namespace editor
