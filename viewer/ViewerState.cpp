/*
 * Defines the module-wide ModBas strings and how a ViewerState gets its start values. The
 * constructor sets the window-level ones once: the tmr1 tag, the help caption, the hidden controls
 * and the default background. ResetForShow puts the per-show fields back to a new show's values
 * before a script is loaded.
 */
#include "viewer/ViewerState.h"

namespace viewer {

namespace ModBas {
QString BaseFolder;
QString ThemeList;
QString GlobalShowFolder;
QString GlobalShowFile;
} // namespace ModBas

ViewerState::ViewerState()
{
    // The same tag ResetForShow gives tmr1 again, so a fresh window and a reset one start alike.
    tmr1.setTag(QStringLiteral("1"));
    mnuHelp.Caption = QStringLiteral("Help  (F1)");
    mnuKar.Visible = false;
    pic3.Visible = false;
    pic5.Visible = false;
    lblKara.Visible = false;
    freeText.Visible = false;
    FrameTools.Visible = false;
    cmdTmr.Visible = false;
    // Both background fields start at the light grey decimal colour number, so the first page has
    // a default to fall back on.
    BackSpec = kDefaultBackSpec;
    DefBackSpec = kDefaultBackSpec;
}

// Only the fields named here are reset; others, such as ShowFile, ThumbMode and the menu items,
// keep what they had.
void ViewerState::ResetForShow()
{
    MagnifierZoom = 1.5;
    StripSkip = 0;
    StripFirst = 0;
    MagSize = 1.0;
    ScrollFactor = 1.0;
    ScriptChanged = false;
    EditorPending.clear();
    // The timer is stopped before its tag is put back to "1".
    tmr1.setEnabled(false);
    tmr1.setTag(QStringLiteral("1"));
    lblKara.Visible = false;
    ShowScript.clear();
    PictComment.clear();
    ShowComments = 1;
    PassedTitleLines.clear();
    KarBlock.clear();
    KaraokeLine.clear();
    // 1-based, so 1 is the first character of the script.
    ScriptPos = 1;
    ShowFolder.clear();
    BackSpec = kDefaultBackSpec;
    BagetSpec.clear();
    PageText.clear();
    // Copied after BackSpec is reset, so both hold the default grey.
    DefBackSpec = BackSpec;
    StripMode = false;
    KarStartPos = 0;
    PendingRefSteps.clear();
    TextColorNo = 11;
    DefTextColorNo = 11;
    TextFrameNo = 0;
    ShowInterval = 3000;
    ZoomSaveLeft = 0;
    WindowList.clear();
    StripCount = 0;
    StripPositions.clear();
    StartedAtLabel = false;
    MovieIcon = QStringLiteral("Movie1.bmp");
    PrintOffsetX = 0;
    PrintOffsetY = 0;
    PrintScale = 1;
    MenuReturnPos = 0;
    LoadedPictureLine.clear();
    NotesTail.clear();
}

} // namespace viewer
