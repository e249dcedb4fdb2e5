// State of one list control shared by its model, painter and command code: positions, modes, load and
// redraw flags, the grid cell state and the end picture. The control owns one; helpers get a reference.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/listbox/LineStore.h"
#include "controls/listbox/Outliner.h"
#include "platform/forms/Colors.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace listbox {

constexpr forms::Color DefaultCurLineColor = forms::RGB(160, 255, 220);
constexpr forms::Color UnfocusedCurLineColor = forms::RGB(210, 255, 230);

// The public variables of the control (hosts set them directly).
struct ListVariables {
    bool noColor = false;     // AddStr appends lines unchanged
    bool yesColor = false;    // the same, toggled by the colour-analysis menu item; sGrid resets it
    int TheColor = 0;         // level code of the current line when the pop-up menu opened
    int yFont = 0;
    int iColor = 0;           // base colour of the background gradient; 0 = plain white
    bool bCtrlF = false;      // a search list, the history list or the copy box is shown
    bool bVaziStr = false;    // Text assignment splits long lines at blanks
    int bTitle = 0;           // 1: item lines get check marks; 2: Space starts the "::" quick search
    bool NoEsc = false;
    bool NoSelection = false;
};

struct ListState {
    ControlBuild build = ControlBuild::Workbench;

    LineStore lines;
    int NewLineWord = TopLevel;
    int iReplaceAt = 0;

    int iTopLine = 0;
    int iCurLine = 0;
    int iCurRow = 0;
    int nRows = 0;
    int iBackLine = 0;
    forms::Color CurLineColor = DefaultCurLineColor;
    std::array<forms::Color, 11> TextColors{
        forms::RGB(0, 0, 0),     forms::RGB(0, 0, 255),   forms::RGB(0, 128, 0),   forms::RGB(255, 0, 0),
        forms::RGB(255, 0, 255), forms::RGB(0, 128, 128), forms::RGB(128, 0, 128), forms::RGB(128, 128, 128),
        forms::RGB(0, 0, 128),   forms::RGB(128, 128, 0), forms::RGB(128, 0, 0)};

    QString sMode;
    int iCodeStyle = StyleTree;
    bool bTree = false;
    bool bHtmlMode = false;
    bool bTxt = false;
    OutlineState outline;

    bool bLoading = false;
    // A Text assignment made while a load runs (an empty text counts too).
    std::optional<QString> sPendingText;
    bool bOwnScroll = false;
    bool bQuietRedraw = false;
    bool bAllProcText = false;

    double RowHeight = 195;
    double TextLeft = 240;
    double RowWidth = 0;
    int HScrollChars = 0;
    quint32 LastScrollTick = 0;
    bool bVsBusy = false;
    bool bNoClickEvent = false;
    bool bPainting = false;
    bool bClickPending = false;

    // Grid cell state of the current row.
    int SelCol = 0;
    int LastCell = 0;
    QString SelCellText;
    int ColScrollCol = 0;
    double ColScrollX = 0;

    // End picture (img3): tag 0 not drawn, 1 to be sized, 2 sized.
    QImage EndPicture;
    int EndPicTag = 0;
    double EndPicX = 0;
    double EndPicY = 0;
    double EndPicWidth = 0;
    double EndPicHeight = 0;
    double EndPicWidthDiv = 0;
    double EndPicHeightDiv = 0;

    // Help viewer's build: picture style of the page ("/@" line), 0 = none.
    int PictureStyle = 0;

    bool bHasFocus = false; // the drawing surface holds the focus
    // The DTS tool's grids: the column layout of each header row loaded so far, and the border being dragged.
    QStringList GridLayouts;
    double SizeColLeft = 0;
    int SizeColEntry = 0;

    bool bFormatRun = false; // FormatLines is proposing lines: ReplaceItem leaves the later levels alone
};

} // namespace listbox
