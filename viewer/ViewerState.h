// The one state record of the viewer window: the show in play, the page shown and its options, the run modes,
// pointers, effects, karaoke, the thumbnail strip and what the authoring tools share with player and renderer.
// Player, renderer and authoring read and write these fields directly; they live as long as the window.
// Strings start empty, numbers 0 and flags false unless a start value is given here.
#pragma once
#include "platform/forms/Timer.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

namespace viewer {

// A menu item or control as the show logic sees it; the window mirrors it on its real widgets.
struct ItemState {
    bool Checked = false;
    bool Visible = true;
    bool Enabled = true;
    QString Tag;
    QString Caption;
};

struct ViewerState {
    ViewerState();
    ViewerState(const ViewerState &) = delete;
    ViewerState &operator=(const ViewerState &) = delete;

    // The start values of a new show, as start-up sets them before a script is loaded.
    void ResetForShow();

    // --- Script and position
    QString ShowScript;       // script after loading: CR LF lines, karaoke block and notes tail taken out
    int ScriptPos = 1;        // 1-based position of the next line to read (a line start, or past the end)
    int PageLinePos = 0;      // start of the page line (or "$SET" line) being shown; 0 after a title line
    QString CurLine;          // line being executed; after a page line, the page's path without options
    QString ShowFile;         // script file in play
    QString ShowCmdLine;      // show command of the restart path: path, " /show:" seconds [, " /lbl:" label]
    QStringList StartArgs;    // the program's arguments as start-up read them
    QStringList ShowCmdArgs;  // the same show command as an argument vector: path, "/show:<s>" [, "/lbl:<label>"]
    QString ShowFolder;       // base of relative page paths, no trailing separator
    QString NotesTail;        // text after the "$Notes" line: pointer groups and notes
    QString KarBlock;         // body of the "$KAR{" block
    int LastSetPos = 0;       // position of the last "$SET" line executed
    int MenuReturnPos = 0;    // "$SET" line before the show's first "$MENUITEM"
    int KarStartPos = 0;      // where karaoke started
    int FolderAsked = 0;      // 1 once the first relative page of a title section was looked at
    bool ScriptChanged = false;
    QStringList LeftOutLines; // page lines dropped from the script in memory because their file was missing
    QString PendingStartLine; // page line a restart begins at (carried in PrintItems by the original)

    // --- Page shown and its options
    QString BackSpec;         // background setting of the page
    QString DefBackSpec;      // default background: the light grey 12632256
    QString RandomBackSpec;   // background chosen by number ("$BACKGROUND n", random-background menu)
    QString LastBackSpec;     // explicit "$BACKGROUND" value (picture, "(...)", "!\!", colour from 201)
    QString CurBackSpec;      // what "C" backgrounds draw; set by background number 13
    QString BagetSpec;        // frame picture setting of the page
    int TextColorNo = 11;
    int DefTextColorNo = 11;
    int TextFrameNo = 0;      // 0 none; the "$frame=" option n gives n + 1, n itself from 20 on
    bool BlackWhite = false;
    double XRate = 0;         // horizontal stretch, 0 none
    QString PageText;         // "$text=" option
    QString PendingAngle;     // "$Angle=" of the page; the picture is turned as it is loaded
    QString PictComment;      // caption of the page
    int PictCommentPos = 0;   // position of the comment inside PictCmnt.txt
    QString MovieIcon = QStringLiteral("Movie1.bmp");
    QString LoadedPictureLine; // page line whose picture was loaded last
    QString PassedTitleLines;  // caption parts stepped past; cleared at every tick
    bool PictureOff = false;
    int ShowComments = 1;
    QString PageOptionText;    // option text of the current page line, kept for the zoom redraw
    QString LastPagePicture;   // picture path of the page last shown
    QImage ImgPicture;         // the page picture at its own size (the img control)

    // --- Run state and modes
    int ShowInterval = 3000;   // standing interval of tmr, ms
    bool StripMode = false;
    bool ThumbMode = false;
    bool KeepOptions = false;
    QString ShowCopyFolder;    // target folder while the show's files are collected
    bool ScreenSaverMode = false;
    bool ScreenSaverOff = false; // this process inhibits the screen saver
    bool StartedAtLabel = false;
    bool StartDone = false;
    bool ParamsOverride = false;
    QString ThemeFilter;
    bool CurtainStarted = false;
    bool PanelBusy = false;
    QString EditorPending;     // resume text of the script editor

    // --- Pointers and menu page
    QString RefBlock;
    QString PendingRefSteps;   // remaining "+" stages of a "$REF" block
    QString PendingRefBlock;   // pointers still to be revealed one by one
    bool AnimatePointers = false; // set around the ShowPointers of a pointer display
    bool SplitPointers = false;
    int PointerEditPos = 0;
    int SelPointerNo = 0;
    QString PointerHit;
    double PointersRight = 0;
    double PointersBottom = 0;
    double PointerZoom = 1.0;
    bool PicMoving = false;
    int MenuItemCount = 0;     // 100 is the renderer's "read on at once" signal
    QString MenuList;          // collected "$MENUITEM" lines, then the menu page's hot areas
    QString WindowList;
    QString HrefTarget;        // a leading character 1 keeps it across one tick start
    double HrefTop = 0;
    double HrefRight = 0;

    // --- Geometry, effects, magnifier (twips of pic)
    double PicLeft = 0, PicTop = 0, PicWidth = 0, PicHeight = 0;
    int PicBoxWidth = 0, PicBoxHeight = 0, PicBoxLeft = 0;
    double ZoomX = 0, ZoomY = 0;
    QString ZoomPageOptions;
    double ZoomSaveLeft = 0, ZoomSaveTop = 0, ZoomSaveW = 0, ZoomSaveH = 0;
    bool ScrollFlag = false;
    double ScrollFactor = 1.0;
    double ScrollStep = 30;
    QString LupPoints;
    double MagnifierZoom = 1.5;
    double MagSize = 1.0;
    bool EffectBusy = false;
    double PicMouseX = 0, PicMouseY = 0;
    double MoreMarkX = 0, MoreMarkY = 0;
    bool PageTextShown = false;
    bool BagetDrawing = false;
    bool FadeRunning = false;
    bool PagePainted = false;
    bool PicturePainted = false;
    QString DefaultFontName;
    QString PicFontName;

    // --- Karaoke and music
    QString KaraokeLine;
    double KarLineHeight = 0;
    double KarTapTime = 0;
    QString KarDelayLog;
    QString MusicDevice;       // the music playing (quoted path); empty when none

    // --- Thumbnail strip
    double StripX = 0, StripY = 0;
    int StripCellSize = 0;
    int StripCount = 0;
    QString StripPositions;
    int StripSkip = 0;
    int StripFirst = 0;
    int AllPicCount = 0;
    QString AllPicList;

    // --- Authoring and print state the player and renderer read
    int SpecColor = 0;
    QString PrintBackSpec;
    double PrintPointerScale = 1.0;
    double PageLeft = 0, PageTop = 0;
    QString PaperName;
    QString PrintItems;
    double PrintOffsetX = 0, PrintOffsetY = 0;
    double PrintScale = 1.0;
    double PrintPicLeft = 0, PrintPicTop = 0, PrintPicW = 0, PrintPicH = 0; // the picture on the print layout
    double LayoutPicHeight = 0;
    bool SaveForFullSize = false;
    // Reference rectangle a zoom step stores; the selection rectangle is measured against it.
    double MagX = 0, MagY = 0, RefPicW = 0, RefPicH = 0;

    // --- Renderer: the last gradient's inputs (the print layout repeats it)
    int GradRed = 0, GradGreen = 0, GradBlue = 0, GradKind = 0;
    // --- Renderer: the karaoke label's colours as the page finishing sets them (the window mirrors them)
    unsigned lblKaraForeColor = 0;
    unsigned lblKaraBackColor = 0;
    bool lblKaraOpaque = false;
    // --- Show copy: the measuring run adds sizes instead of copying, each file once
    bool ShowCopyMeasure = false;
    double ShowCopyBytes = 0;
    QSet<QString> ShowCopyCounted;

    // --- Timers: tmr the interpreter, tmr1 delays/karaoke/magnifier, tmr2 curtain/scroll/stepped drawing/zoom
    forms::FormTimer tmr{nullptr, 5000};
    forms::FormTimer tmr1{nullptr, 1000};
    forms::FormTimer tmr2{nullptr, 50};

    // --- Menu items and controls whose state the show logic reads or sets
    ItemState mnuRSR;     // "Run Show with Random background"
    ItemState mnuFade;    // fading; Tag holds the fade number
    ItemState mnuMovie;   // "Show only movies"
    ItemState mnuLupa1;   // zooming glass
    ItemState mnuDesign;  // design mode
    ItemState mnuHelp;    // caption "Help  (F1)" or "Music actions..."
    ItemState mnuKar;     // karaoke menu, visible when the show has a karaoke block
    ItemState mnuPS;      // picture-show menu
    ItemState mnuFScr;    // fit picture into the box
    ItemState img;        // Tag: file a double-click opens (document or movie page)
    ItemState pic3;       // right curtain half; Tag non-zero once a curtain was set up
    ItemState pic5;       // magnifier box
    ItemState fram;       // show control bar
    ItemState FrameTools; // tool panel
    ItemState freeText;   // pointer text panel
    ItemState cmdTmr;     // karaoke timing button; Tag 1 when timing was asked for
    ItemState lblKara;    // karaoke label
    QString WindowCaption;

    // --- Show control: panels, print tool, menus and the glass as keys, buttons and effect timers read them
    ItemState Fram2{false, false};        // photo/print panel
    ItemState frMenu{false, false};       // tool panel
    ItemState chtBold;                    // pointer editor's Bold box; disabled while a picture pointer is edited
    ItemState mnuAct{false, false};       // "Actions" menu: a help page or single picture is browsed
    ItemState mnuAbout;
    ItemState mnFvr;
    ItemState mnuCut{false, true, false}; // "Cut Picture": enabled while a cut-out is prepared
    ItemState mnuOnOf;                    // checked while picture comments are off
    ItemState cmDown;                     // Caption holds its tool tip: "00" right after a layout reset
    ItemState Shape1{false, false};       // selection rectangle
    ItemState pic1{false, false};         // thumbnail strip
    ItemState pic2{false, false};         // left curtain half
    ItemState lblBgrColor;
    ItemState chkBck;                     // Checked: the print layout has a background
    ItemState cmdAllPict;
    int vs2Value = 0, vs2Max = 0;         // menu-page scroll bar
    double Shape1Left = 0, Shape1Top = 0;
    double MouseUpX = 0, MouseUpY = 0;    // point of the last mouse release on pic
    double PaperWidth = 0;
    double Pic2Left = 0, Pic3Left = 0;    // curtain halves, twips
    double Pic5Left = 0, Pic5Top = 0, Pic5Width = 0; // glass box in twips of pic (square)
    double KaraLeft = 0, KaraTop = 0, KaraWidth = 0, KaraHeight = 0; // lblKara in twips of the form
    ItemState tbCol, txFree, tSize;       // pointer editor: colour and picture file (Caption), font (Tag)
    // --- Show copy and thumbnails (authoring): the pictures' sub-folder ("Album/"), a copy into the show's own
    // folder, the sources a move deletes afterwards, the first copy failure; thumbnails made again for all
    QString ShowCopySubFolder;
    bool ShowCopySameFolder = false;
    bool ShowCopyMoving = false;
    QStringList ShowCopyMoved;
    QString ShowCopyError;
    bool ThumbsForAll = false;

    // --- Authoring: recent-use lists of one run, collected frames and glass points, quick-save name
    QString BackHistory;      // plain background specs, newest first, each + CR LF
    QString GradientHistory;  // first line the page they belong to, then gradient specs
    QString ColorHistory;     // "border,colour" pairs
    QString BagetHistory;     // frame picture names without marks
    QString FrameBuffer;      // up to four "$Frame" lines for a four-frame window
    QString LupaBuffer;       // character 1, "$Lup {scale,zoom} " and x,y, pairs
    QString LastImageName;    // last image written by a quick save
    bool QuickSaveFlag = false;
    int FadeNo = 0; // the page-change effect last played, 1 to 10
    // The panned area of a picture larger than the window (twips, relative to pic) and its scale.
    double PanLeft = 0, PanTop = 0, PanWidth = 0, PanHeight = 0, PanScale = 1;
    QString PanPage; // the page and picture rectangle the panned area belongs to
    double PanPictureX = 0, PanPictureY = 0; // the picture's corner inside the panned area
    // Title text layout kept for stepping: first line's offset, block left, widest line, colour, and the page
    // under the text for the bar and bare frames.
    double TitleStartY = 0, TitleMinX = 0, TitleMaxWidth = 0;
    int TitleColor = 15;
    QImage TitleBackdrop;
    // --- Mouse on the page: the box's own cursor (0 default, 7 and 9 sizing, 99 over the page link) and the
    // pointer editor's text rectangle as its preview placed it, visible while the mouse holds it
    int PicMousePointer = 0;
    ItemState Shape2{false, false};
    double Shape2Left = 0, Shape2Top = 0, Shape2Width = 0, Shape2Height = 0;
    // --- Turning: "line|angle" of the picture turned last, by the player's "$Angle=" or the rotate buttons, so the
    // next button press adds to the turn the page shows
    QString RotationState;
};

// Process-wide values of the viewer module.
namespace ModBas {
extern QString BaseFolder;       // base of relative help-page paths, ends with a separator
extern QString ThemeList;        // "All pictures" and the themes of the pictures folder
extern QString GlobalShowFolder; // copy of ShowFolder for the script editor
extern QString GlobalShowFile;   // copy of ShowFile for the script editor
} // namespace ModBas

// The decimal colour number of the default background (light grey 192, 192, 192).
inline const QString kDefaultBackSpec = QStringLiteral("12632256");

} // namespace viewer
