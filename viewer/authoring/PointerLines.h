// Pointer lines and blocks as the pointer editor writes them: the line built from the panel's fields, the
// panel filled from a selected pointer, the page's "$REF" line and the storing of a pointer in its block of
// the notes tail. Text functions on the viewer state; the window redraws afterwards.
#pragma once
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::authoring {

// The fields of the pointer panel (freeText) as the line builder and loader see them.
struct PointerPanel {
    QString txFree;        // the pointer's text (CR LF lines); a picture pointer's path with its crop setting
    QString tLeft, tTop;   // the point
    QString tpLeft, tpTop; // the text place
    QString tSize;         // font size, or a picture pointer's width
    QString fontName;      // the tag of tSize
    QString tCol;          // text colour (line colour of a picture pointer)
    QString tbCol;         // box colour behind the text, "" for none
    bool bold = false, italic = false;
    bool pointer = false;     // chkPntr: the text stands at the text place with a line to the point
    bool pictureForm = false; // chtBold disabled: a picture pointer
    bool moveVisible = true;
    int moveIndex = 0;        // cmbMove: 0 "(None)", 1 "Right", 2 "Left", 3 "Up", 4 "Down"
};

// The items of cmbMove.
QString MoveItem(int index);

// The pointer line ("$point (...) ($size=...) ..."), without line break.
QString MakePointerLineText(const PointerPanel &panel, const QString &defaultFontName);
// The pointer's text: txFree, "<->" when empty, ending with CR LF.
QString MakePointerText(const PointerPanel &panel);

// "Edit selected pointer": fills the panel from a selected pointer (line + Chr(1) + text). The fields are reset
// first; false when the buffer has no Chr(1), or the line no coordinates.
bool LoadPointerIntoPanel(const QString &pointerHit, const QString &picFontName, PointerPanel &panel);

// The first "Draw" + n (n from 1) that occurs nowhere in the script or the notes tail (case ignored).
QString FreeDrawName(const QString &showScript, const QString &notesTail);

enum class StoreResult {
    Stored,         // the block (and a new "$REF" line) written; RefBlock names the block
    NewPointer,     // no "$REF" line and mode 0: the caller opens the panel for a new text pointer
    Unchanged,      // mode 0 and the edited text came back unchanged
    BadBlock        // the block has no line break after its header or no end: nothing changed
};
// The page's "$REF" line is the renderer's (render::FindRefLine), so the editor works on the block it draws.
// Mode 1: PointerHit (line + CR LF + text) added to the page's block, or replacing the pointer numbered
// SelPointerNo (from 2); a buffer holding Chr(2) deletes that pointer. Mode 0: the block's body through
// editBody. Blocks are found by name in any case.
StoreResult StorePointer(ViewerState &s, int mode, const std::function<QString(const QString &)> &editBody = {});

// The click point in pointer units (FillPointerPlace), as the run time writes a Single ("." as the point).
struct PlaceInput {
    double mouseX = 0, mouseY = 0;
    double picBoxHeight = 0;                  // height of pic
    double picLeft = 0, picTop = 0, picWidth = 0, picHeight = 0; // the drawn picture
    double imgWidth = 0, imgHeight = 0;       // the picture at its own size
    bool pageLine = true;                     // CurLine is a page line (not "$", at least 2 characters)
    bool printLayout = false;                 // Fram2 shown
};
void FillPointerPlace(const PlaceInput &in, QString &tLeft, QString &tTop);
// A Single in the run time's shortest form with "." as the point.
QString SingleText(double v);

// Where the panel opens (left, top in twips).
void PanelPlace(int picBoxWidth, int picBoxHeight, int panelWidth, int panelHeight, double mouseX, int &left,
                int &top);
// A drag of the panel by dx, dy: false while it is too short; otherwise the new left or top.
bool PanelDrag(double dx, double dy, int picBoxWidth, int picBoxHeight, int panelWidth, int panelHeight,
               int &left, int &top);

} // namespace viewer::authoring
