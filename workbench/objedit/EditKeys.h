// The editor pane's typing keys as data (key, exact shift state, action) and the text work behind them that does
// not need the pane: date literals and the insertion of chooser and snippet-menu answers.
#pragma once
#include <QDate>
#include <QString>

namespace objedit {

enum class KeyAction {
    ShowPassword, TextFunction, Notes, DuplicateLine, ListView, FindReplace, NotesDialog, PicturePreview,
    CtrlTab, Tables, OpenUnderCaret, Procedures, Views, KeywordCase, DateLiteral, Declare, BeginEnd,
    UpdateWizard, InsertWizard, GroupBy, OrderBy, Where, SelectFrom, Like, Select, Snippets, Chooser,
};

constexpr int kAnyShift = -1;
constexpr int kProgramShift = 2000; // a program-only request (the picture-show preview of the whole text)

struct KeyRow {
    int keyCode;
    int shift; // exact shift state (1 Shift, 2 Ctrl, 4 Alt), or kAnyShift
    KeyAction action;
};

// The first row for a key and shift state, nullptr for none. Rows are tried in table order.
const KeyRow *FindKeyRow(int keyCode, int shift);

// Alt+D: 'yyyy.mm.dd' for SQL Server, To_Date('dd-mm-yyyy' ,'DD-MM-YYYY' ) for Oracle.
QString DateLiteral(const QDate &date, bool oracle);

// Step 2 of an answer's insertion: the answer's lines folded into one text (a name, a blank and a type become
// the names joined by commas; a "&From " line stays whole; "&" becomes a line break).
QString FoldAnswer(const QString &answer);

// What the editor holds around the insertion point.
struct AnswerContext {
    QString selText;
    int selStart = 0;   // the selection's start (character offset in the whole text)
    int caretCol = 0;   // characters before the caret on its line
    QString line;       // the current line
    QString value;      // the marked lines, or the current line
    bool marked = false; // lines are marked (value is not the current line)
    bool html = false;
};

struct AnswerInsertion {
    enum Kind { Nothing, OpenObject, Clipboard, Insert } kind = Nothing;
    QString text;      // the object to open, the clipboard text, or the text to insert
    int start = 0;     // where the insertion starts
    int count = 0;     // characters before the caret it replaces
    bool placeCaret = true;
};

// The answer of the chooser or the snippet menu turned into what the editor does with it.
AnswerInsertion PrepareAnswer(const QString &answer, const AnswerContext &ctx);

} // namespace objedit
