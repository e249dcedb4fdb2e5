// Ready-made blocks inserted into the show in memory at the current place: title and text pages, a page clone,
// a curtain, a four-frame window, a menu item with its jump label, single lines. Every insertion keeps ScriptPos
// and PageLinePos on the lines they pointed at and sets ScriptChanged; the caller replays the page.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// Inserts text before the 1-based position at; PageLinePos moves when at or behind at, ScriptPos when behind.
void InsertIntoScript(ViewerState &s, int at, const QString &text);
// Replaces len characters from at; positions inside the span go to its start, those behind move by the change.
void ReplaceInScript(ViewerState &s, int at, int len, const QString &text);

// Where a title or text page goes: the last "::" title before the line in play, else the page line; 0 for none.
int TitleInsertPoint(const ViewerState &s);
// Kind 0 a title page for the current picture, 1 a text page (writing "Text..." into a missing "text1.txt" of
// the show folder), 2 nothing. Points ScriptPos at the insertion point so that one tick shows it. False when
// there is no place to go back to.
bool AddTitlePage(ViewerState &s, int kind);
// A clone of the current page behind it, with a plain set line. False when there is no page path.
bool CloneCurrentPage(ViewerState &s);
// One line behind the current page. False when no page is current.
bool InsertScriptLine(ViewerState &s, const QString &text);
// The collected four "$Frame" lines behind the current page; the buffer is emptied. False (nothing changed)
// unless exactly four lines are collected.
bool AddFourFrameWindow(ViewerState &s);
inline const QString kNotFourFrames =
    QStringLiteral("There are not four(4) <$Frame> operators in buffer. Use <Actions.Get Window> menu.\r\n"
                   "When <$Frame count> = 4 then you can use this Menu Item.");
// The curtain after the "$PATH:" line from the two window lines (each ending in CR LF); an existing curtain's
// frame lines are exchanged and its "$Curt" line kept. False without a "$PATH:" line.
bool AddCurtain(ViewerState &s, const QString &windowLines);
// The first free label "met1", "met2", ... of the script.
QString FreeMenuLabel(const QString &script);
// A menu item for the current page with the caption; returns the text inserted ("" when nothing was).
QString AddMenuItem(ViewerState &s, const QString &caption);

} // namespace viewer
