// The working state of one editor control, shared by its helper classes (painter, scrolling, editing).
// Lines and columns are 1-based; the lines themselves live in the LineStore.
#pragma once
#include "controls/ControlBuild.h"
#include "platform/forms/Colors.h"

#include <QString>
#include <array>

namespace editor {

struct EditorState {
    ControlBuild build = ControlBuild::Workbench;

    // Public variables of the control.
    bool Locked = false;
    bool noColor = false;
    bool bOra = false;
    qint32 iF2Tick = 0;
    bool bHtml = false;

    bool ScrollByThumb = false; // the host is not notified (Click) meanwhile
    qint32 CaretCol = 0;        // 1 = before the first character
    qint32 SelStartLine = 0;    // 0 = no character selection
    qint32 SelStartCol = 0;     // inclusive
    qint32 SelEndLine = 0;
    qint32 SelEndCol = 0; // exclusive
    float PictureWidth = 0;
    float PictureHeight = 0;
    std::array<forms::Color, 13> BackColors{};
    qint32 VisibleRows = 0;
    std::array<forms::Color, 11> TextColors{};
    qint32 TopLine = 0;
    qint32 CurLine = 0; // 0 while the control holds no line
    qint32 CurRow = 0;
    forms::Color CurLineBack = 0;
    bool ScrollByCode = false;
    qint32 LexState = 33; // carry state handed to the next AddStr
    QString FindText;
    bool Loading = false;
    QString PendingText;
    bool HasPendingText = false; // a Text assignment queued during a load (also an empty one)
    quint32 ClearCount = 0;      // Clear calls so far: a load that sees it change was cancelled by one
    bool Positioning = false;
    qint16 FindWholeWord = 0;
    qint32 ReplaceLine = 0; // line the next AddStr replaces; 0 = append
    qint16 FindSkipComments = 0;

    // Painter.
    double LineHeight = 0;
    double RowWidth = 0;
    bool TexturedBack = false;
    double EndPicX = 0, EndPicY = 0;
    double SavedX = 0, SavedY = 0;
    bool HasFocus = false;

    // Scrolling and caret.
    qint32 CaretX = 0, CaretY = 0; // pixels of the drawing surface
    bool QuietRepaint = false;
    quint32 LastUpScrollTick = 0;

    // Shared with the keyboard and mouse handling.
    qint32 SelActiveLine = 0, SelActiveCol = 0; // the moving end of the selection
    qint32 SelByAssist = 0;      // -10 while the selection was made by the statement selection
    bool SkipKeyPress = false;   // the next KeyPress (or KeyDown) is swallowed
    qint32 WordSelMode = 0;      // unit of the double-click selection: 0 word, 1 list item, 2 quoted, 3 bracketed,
                                 // 4/5 list item exchanged with the one before/after it
    qint32 PrevLine = 0;         // line that "Previous" returns to
    qint32 MenuLine = 0;         // line under the pointer at the last right click
    qint32 PendingCommand = 0;   // 1 while "Show selected item" waits for the menu to close
    qint32 FormatMode = 0;       // formatter: 0 format, 1 comment, 2 uncomment
    qint32 PreferredCol = 0; // sticky caret column of Up and Down
    qint32 PendingKey = 0;   // a key typed while the delayed caret placement runs
    qint32 DragShift = 0;
    qint32 ScrollDir = 0; // auto-scroll direction: 1 up, 2 down
    QString SearchText;
    quint32 ShakeStart = 0; // tick of the last shake gesture search

    bool hasSelection() const { return SelStartLine != 0; }
    // Sets the character selection; its active end is the end unless given.
    void setSelection(qint32 startLine, qint32 startCol, qint32 endLine, qint32 endCol, qint32 activeLine = 0,
                      qint32 activeCol = 0)
    {
        SelStartLine = startLine;
        SelStartCol = startCol;
        SelEndLine = endLine;
        SelEndCol = endCol;
        SelActiveLine = activeLine > 0 ? activeLine : endLine;
        SelActiveCol = activeLine > 0 ? activeCol : endCol;
    }
};

} // namespace editor
