// Small text and window routines many windows use: SQL comment stripping, retyping in the other keyboard layout,
// wrapping comma lists, case toggling, short aliases, telling HTML apart, the template function list, the clipboard
// and the animated wait cursor.
#pragma once
#include <QString>

class QWidget;

namespace textutils {

// Removes /* */ and -- comments outside '...' literals; text is changed in place and the result is it trimmed of
// blanks. A /* */ comment with " RULE " in its first 10 characters stays unless keepRuleComments is false (the
// command library's variant). Without keepLines, CR LF and TAB become blanks and runs of blanks become one.
QString StripSqlComments(QString &text, bool keepLines, bool keepRuleComments = true);

// What the comment walk shared by StripSqlComments and the command library's RefineSql keeps.
struct SqlCommentRules {
    bool keepRuleComments = false; // a /* */ comment with " RULE " in its first 10 characters stays
    bool keepBracedParts = false;  // a "--{ ... --}" part stays; what follows it on its line goes
};
// The text without its /* */ and -- comments outside '...' literals, in one pass. An open literal keeps the rest
// as it is; an open /* cuts the text there.
QString RemoveSqlComments(const QString &text, const SqlCommentRules &rules);
// Every CR LF and TAB becomes a blank, and every run of blanks one blank.
QString FlattenSqlLines(const QString &text);

// Every character on the key-pair table of the US and Russian layouts becomes its partner on the same key.
QString SwitchKbdLayout(const QString &text);

// Breaks a long comma list into lines of about width characters, continuation lines indented by four blanks.
// Width 65 drops the comma at each break and also breaks texts that hold "'"; other widths leave such texts alone.
QString WrapList(const QString &text, int width);

// Upper case when the text holds a lower-case letter, else lower case.
QString ToggleCase(const QString &text);

// A short alias: the first 3 characters and a piece of every later capital ("OrderDetails" gives "OrdDet").
QString AbbrevName(const QString &name);

// Whether the text looks like an HTML page.
bool IsHtmlText(const QString &text);

// The function-name list (one a line) of a template file in the program folder's "Wizards" folder; "" when the
// file or the list is missing. The workbench keeps it in its TsqlFunctions.
QString LoadTemplateFunctions(const QString &templateFile);

// Clears the clipboard and puts text on it; a non-empty note is then shown with the information icon.
void CopyToClipboard(const QString &text, const QString &note = QString());

// Gives the window a cursor loaded from a file (a name without a folder is taken from the program folder's "AVI"
// folder). Animated cursors (.ani) play their frames. The window's own cursor is kept at the first call for that
// window and put back by ResetAniCursor. Failures are quiet: false comes back.
bool SetAniCursor(const QString &cursorFile, QWidget *window);
// Puts back the window's kept cursor when a loaded cursor is in use, and drops the loaded one.
void ResetAniCursor(QWidget *window);
// Whether a loaded cursor is in use.
bool AniCursorActive();

} // namespace textutils
