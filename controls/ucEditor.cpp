/*
 * A text-editing widget that keeps its text in a line store with a lexer state per line, paints
 * the lines row by row onto a picture surface beside a gutter, and drives two scroll bars and a
 * shared caret. The constructor builds the child surfaces, scroll bars, timers and signal
 * connections, then creates helper objects (painter, edit core, key, mouse, menu, search,
 * navigation and others) that receive the control itself and share its state `st`, the `store` and
 * the surfaces `sf`. Text enters through AddStr, which colours one line from the current lexer
 * state and hands it to StoreLine to append or replace a line. loadText splits a text at CR LF,
 * yields to the event loop every twenty pieces, and stops or restarts when Clear or a new
 * assignment interrupts it. Layout derives VisibleRows from the widget size and line height;
 * Redraw, the scroll methods and PlaceCaret then work from TopLine, CurLine and CurRow.
 */
#include "controls/ucEditor.h"

#include "controls/ControlFonts.h"
#include "controls/editor/ColourMarks.h"
#include "controls/editor/ColourScheme.h"
#include "controls/editor/Colouriser.h"
#include "controls/editor/EditorCaret.h"
#include "controls/editor/EditorPictures.h"
#include "controls/editor/FormatCommand.h"
#include "controls/editor/HostSettings.h"
#include "controls/editor/LineText.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QResizeEvent>
#include <limits>
#include <QScrollBar>

// Receives the editor's debug and warning output, such as an end picture that did not load or a
// line to replace that does not exist.
Q_LOGGING_CATEGORY(lcEditor, "talvo.editor")

using namespace editor;
using namespace vb;
using forms::Color;
using forms::CLng;
using forms::PixelsToTwips;
using forms::TwipsToPixels;

namespace {
// Caps the vertical scroll bar's maximum and every value that SetVScrollValue sets.
constexpr int ScrollRangeLimit = 32767;
// Passed through FixedFontFamily before the surface uses it, like any name given to FontName.
const QString DefaultFontName = QStringLiteral("Courier New");

// True for the command-library and scheme-editor builds, which PicKeyDown, the scroll throttle in
// vsChange and the pending key in tmr2Tick treat differently.
bool isReducedBuild(ControlBuild b)
{
    return b == ControlBuild::CommandLibrary || b == ControlBuild::SchemeEditor;
}
} // namespace

// The reference members Locked, noColor, bOra, iF2Tick and bHtml are bound to fields of st, so a
// write through any of them changes the shared state the helpers read.
ucEditor::ucEditor(ControlBuild build, QWidget *parent)
    : QWidget(parent)
    , Locked(st.Locked)
    , noColor(st.noColor)
    , bOra(st.bOra)
    , iF2Tick(st.iF2Tick)
    , bHtml(st.bHtml)
{
    // Set before buildChildren, which reads the build to decide whether the texture tile is
    // loaded.
    st.build = build;
    buildChildren();
    // The helpers come after the children exist; each gets this control, and the painter also gets
    // the shared state, the store and the surfaces.
    painter = std::make_unique<EditorPainter>(st, store, sf);
    core = std::make_unique<EditCore>(*this);
    selection = std::make_unique<SelectionOps>(*this);
    keys = std::make_unique<KeyHandler>(*this);
    mouse = std::make_unique<EditorMouse>(*this);
    menu = std::make_unique<EditorMenu>(*this);
    commands = std::make_unique<EditorCommands>(*this);
    search = std::make_unique<EditorSearch>(*this);
    nav = std::make_unique<Navigation>(*this);
    assist = std::make_unique<TagAssist>(*this);
    // Held as a plain pointer; the destructor removes it from the surface's event filters.
    input = new EditorInput(*this);

    // Initialize.
    st.bOra = false;
    st.LexState = StateNone;
    st.ReplaceLine = 0;
    // LoadColorScheme takes its argument by reference, so the starting scheme number needs a
    // variable.
    qint32 scheme = 1;
    LoadColorScheme(scheme);
    st.CurLineBack = st.BackColors[1];
    // A small range until a load or a long stored line sets it again.
    hs->setMaximum(20);
    ClearSelection();
    // An empty map applies the default back colour and a font size of 10 through the same path as
    // stored properties.
    ReadProperties({});
}

ucEditor::~ucEditor()
{
    // The children outlive this object's members: their focus and scroll signals must not reach it any more.
    for (QObject *o : std::initializer_list<QObject *>{sf.pic, sf.pic1, vs, hs, qApp})
        if (o)
            disconnect(o, nullptr, this, nullptr);
    // The line list's handlers reach into this control's members: it goes before them.
    delete lbx;
    lbx = nullptr;
    // The caret is shared by the whole program; it is destroyed only when this control's surface
    // owns it, so another editor's caret survives.
    if (EditorCaret::Owner() == sf.pic)
        EditorCaret::Destroy();
    if (sf.pic && input)
        sf.pic->removeEventFilter(input);
}

void ucEditor::buildChildren()
{
    // The frame holds the text surface; the gutter surface, two hidden surfaces and the scroll
    // bars are direct children of the control.
    Frame = new QWidget(this);
    sf.pic = new forms::PictureBox(Frame);
    sf.pic->setFontName(FixedFontFamily(DefaultFontName));
    sf.pic1 = new forms::PictureBox(this);
    sf.pic1->setFocusPolicy(Qt::NoFocus);
    // The gutter sits on top of the frame and never takes focus; its mouse-down handler below
    // passes focus to the text surface.
    sf.pic1->raise();
    sf.pic2 = new forms::PictureBox(this);
    sf.pic2->hide();
    sf.pic3 = new forms::PictureBox(this);
    sf.pic3->hide();
    vs = new QScrollBar(Qt::Vertical, this);
    hs = new QScrollBar(Qt::Horizontal, this);
    vs->setFocusPolicy(Qt::NoFocus);
    hs->setFocusPolicy(Qt::NoFocus);
    vs->setRange(0, 0);
    lbx = new editor::LineList(*this);

    sf.img = CurrentLineMarker();
    sf.img1 = DefaultEndPicture();
    // The end picture's size is kept in twips, the unit the painter and Layout measure in.
    sf.img1W = PixelsToTwips(sf.img1.width());
    sf.img1H = PixelsToTwips(sf.img1.height());
    if (st.build == ControlBuild::Workbench)
        sf.img3 = TextureTile();

    // Three single-shot timers: each tick handler stops its own timer first, so it acts once per
    // start; tmr repeats drag scrolling, Tmr1 runs a quick search and tmr2 catches up the caret
    // column.
    tmr = new QTimer(this);
    tmr->setInterval(80);
    Tmr1 = new QTimer(this);
    Tmr1->setInterval(400);
    tmr2 = new QTimer(this);
    tmr2->setInterval(150);
    connect(tmr, &QTimer::timeout, this, &ucEditor::tmrTick);
    connect(Tmr1, &QTimer::timeout, this, &ucEditor::tmr1Tick);
    connect(tmr2, &QTimer::timeout, this, &ucEditor::tmr2Tick);

    // The signal gives Shift by value while SurfaceKeyDown takes a reference, so it is copied into
    // a local.
    connect(sf.pic, &forms::PictureBox::KeyDown, this, [this](int &KeyCode, int Shift) {
        int s = Shift;
        SurfaceKeyDown(KeyCode, s);
    });
    connect(sf.pic, &forms::PictureBox::KeyPress, this, [this](int &KeyAscii) { SurfaceCharTyped(KeyAscii); });
    connect(sf.pic, &forms::PictureBox::MouseDown, this, &ucEditor::SurfaceMouseDown);
    connect(sf.pic, &forms::PictureBox::MouseMove, this, &ucEditor::SurfaceMouseMove);
    connect(sf.pic, &forms::PictureBox::MouseUp, this, &ucEditor::SurfaceMouseUp);
    connect(sf.pic, &forms::PictureBox::GotFocus, this, &ucEditor::surfaceGotFocus);
    connect(sf.pic, &forms::PictureBox::LostFocus, this, &ucEditor::surfaceLostFocus);
    // A gutter press is passed on with X at -10, left of any text, and focus then moves to the
    // text surface.
    connect(sf.pic1, &forms::PictureBox::MouseDown, this, [this](int Button, int Shift, double, double Y) {
        SurfaceMouseDown(Button, Shift, -10, Y);
        sf.pic->setFocus();
    });
    connect(sf.pic1, &forms::PictureBox::MouseMove, this,
            [this](int Button, int Shift, double X, double Y) { mouse->GutterMouseMove(Button, Shift, X, Y); });
    connect(sf.pic, &forms::PictureBox::DblClick, this, [this] { mouse->DblClick(); });
    connect(sf.pic, &forms::PictureBox::Click, this, [this] { mouse->Click(); });
    // While the thumb is dragged the change goes through vsScroll, which keeps NotifyClick from
    // emitting Click; other changes go straight to vsChange.
    connect(vs, &QScrollBar::valueChanged, this, [this] {
        if (vs->isSliderDown())
            vsScroll();
        else
            vsChange();
    });
    connect(hs, &QScrollBar::valueChanged, this, &ucEditor::hsChange);
    // ucLostFocus is emitted only when focus leaves this control and all of its descendants; a
    // move between its own children emits nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const bool wasInside = old && (old == this || isAncestorOf(old));
        const bool isInside = now && (now == this || isAncestorOf(now));
        if (wasInside && !isInside)
            emit ucLostFocus();
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Persisted properties and lifecycle

void ucEditor::ReadProperties(const QVariantMap &bag)
{
    // Missing keys fall back to defaults; the same two keys are what WriteProperties stores.
    m_backColor = Color(bag.value(QStringLiteral("BackColor"), QVariant::fromValue(quint32(0x8000000F))).toUInt());
    applyBackColor();
    // Applied through the setter, so that the row height follows the size the surfaces really use.
    FontSize(bag.value(QStringLiteral("FontSize"), 10.0).toDouble());
}

QVariantMap ucEditor::WriteProperties() const
{
    QVariantMap bag;
    bag.insert(QStringLiteral("BackColor"), QVariant::fromValue(quint32(m_backColor)));
    // The size stored is the one the surface really uses, not the one last asked for.
    bag.insert(QStringLiteral("FontSize"), sf.pic->FontSize());
    return bag;
}

void ucEditor::applyBackColor()
{
    // The Window role of the control's palette, with autofill on, fills the parts the child
    // widgets do not cover.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::ToQColor(m_backColor));
    setPalette(pal);
    setAutoFillBackground(true);
}

void ucEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A shown editor always has a line to type in.
    if (store.count() < 1)
        AddStr(QString());
}

void ucEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize to the same size (a re-shown or re-parented window) changes no row and needs no repaint.
    if (event->size() == event->oldSize())
        return;
    Layout();
}

// ---------------------------------------------------------------------------------------------------------------
// Public members

QString ucEditor::SetColor(qint32 &idx, qint32 &iCode, qint32 &iColor)
{
    // Errors come back as a status string rather than being raised; a successful call returns
    // "OK".
    if (st.build != ControlBuild::SchemeEditor)
        return QStringLiteral("Error: SetColor belongs to the colour-scheme editor's build only");
    // Background indices run from 0 to 12 and text indices from 0 to 10; for example iCode 1 with
    // idx 12 is accepted, while iCode 0 with idx 12 returns the "text 12" error.
    if (iCode != 0 ? (idx < 0 || idx > 12) : (idx < 0 || idx > 10))
        return QStringLiteral("Error: Subscript out of range (%1 %2)")
            .arg(iCode != 0 ? QStringLiteral("background") : QStringLiteral("text"))
            .arg(idx);
    if (iCode != 0) {
        st.BackColors[size_t(idx)] = Color(iColor);
        // Background index 1 is also the current line's colour, so CurLineBack is kept in step
        // with it.
        if (idx == 1)
            st.CurLineBack = Color(iColor);
    } else {
        st.TextColors[size_t(idx)] = Color(iColor);
    }
    Redraw();
    return QStringLiteral("OK");
}

void ucEditor::theKey(int &KeyCode, int &Shift)
{
    // The help viewer takes no keys from the host.
    if (st.build == ControlBuild::HelpViewer)
        return;
    SurfaceKeyDown(KeyCode, Shift);
}

void ucEditor::ofSelection(qint32 &nBeg, qint32 &nEnd, QList<qint32> &nArr)
{
    if (st.build == ControlBuild::HelpViewer)
        return;
    nBeg = st.SelStartLine;
    nEnd = st.SelEndLine;
    // A range selection is reported as its start and end lines; otherwise, with at least one line,
    // the marked lines are gathered.
    if (st.SelStartLine != 0 || st.CurLine <= 0)
        return;
    int found = 0;
    for (int i = 1; i <= store.count(); ++i) {
        if (!store.isMarked(i))
            continue;
        ++found;
        if (found == 1) {
            nBeg = nEnd = i;
            continue;
        }
        if (found == 2) {
            nArr.resize(2);
            nArr[1] = nBeg;
        }
        nArr.append(i);
        nEnd = -i;
    }
}

QVariant ucEditor::FindWord(const QString &strIn, bool bAll, bool bCmnt)
{
    st.FindText = strIn;
    st.SearchText = st.FindText;
    st.FindWholeWord = bAll ? 1 : 0;
    st.FindSkipComments = bCmnt ? 1 : 0;
    SearchHere();
    // The whole-word and skip-comment flags are cleared afterwards, so later searches do not
    // inherit them; the return value is always an empty QVariant.
    st.FindWholeWord = 0;
    st.FindSkipComments = 0;
    return QVariant();
}

qint32 ucEditor::SetStrPos(qint32 numstr)
{
    // Nothing moves during a load or for a line outside 1..count; the result is 0 in every case.
    if (st.Loading || numstr < 1 || numstr > store.count())
        return 0;
    bool stays = false;
    // With the line list hidden and the target inside the shown rows, only the row changes:
    // TopLine 10, 20 rows, CurLine 12 on row 3 and numstr 25 give row 16.
    if (!lbx->isVisible() && st.CurRow <= st.VisibleRows && numstr >= st.TopLine &&
        numstr <= st.TopLine + st.VisibleRows - 1) {
        const qint32 row = st.CurRow + numstr - st.CurLine;
        if (row >= 1) {
            st.CurRow = row;
            st.CurLine = numstr;
            stays = true;
        }
    }
    if (!stays) {
        // Otherwise the target goes to row 3 with up to two visible lines above it.
        st.CurLine = numstr;
        st.CurRow = 3;
        int top = numstr;
        PrevVisibleLine(top);
        PrevVisibleLine(top);
        st.TopLine = top;
    }
    // Near the start there are fewer lines above: numstr 2 walks the top back to 0, which is
    // raised to 1, and row 3 is lowered to 2.
    st.CurRow = std::min(st.CurRow, st.CurLine);
    st.TopLine = std::max(st.TopLine, 1);
    // Positioning keeps Redraw from taking focus for this repaint.
    st.Positioning = true;
    Redraw();
    st.Positioning = false;
    if (st.TopLine >= 2) {
        // ScrollByCode makes vsChange ignore the value change this causes.
        st.ScrollByCode = true;
        SetVScrollValue(st.TopLine - 1);
        st.ScrollByCode = false;
    }
    return 0;
}

void ucEditor::InsertText(qint32 Num, const QString &str)
{
    if (st.Locked || st.CurLine < 1)
        return;
    // Each pass types character code 8, the backspace, so Num characters before the caret go
    // before str is inserted.
    for (qint32 i = 0; i < Num; ++i) {
        int back = 8;
        TypeChar(back);
    }
    QString text = str;
    InsertAtCaret(text);
}

void ucEditor::AddSpaces(qint32 Num, const QString &strIn)
{
    if (st.build == ControlBuild::HelpViewer || !store.isLine(Num))
        return;
    // The line keeps its trimmed text, led by as many spaces as strIn has leading characters:
    // strIn "    x" gives four spaces before the line.
    const int n = Len(strIn) - Len(LTrim(strIn));
    store.setText(Num, Space(n) + Trim(store.text(Num)));
}

void ucEditor::ReplaceItem(qint32 Num, const QString &str, bool bQuick)
{
    if (!store.isLine(Num))
        return;
    // The whole of line Num is selected first, so both branches replace it as a unit.
    const QString old = GetLineText(Num, false);
    st.SelStartLine = st.SelEndLine = Num;
    st.SelStartCol = 1;
    st.SelEndCol = Len(old) + 1;
    st.SelActiveLine = st.SelEndLine;
    st.SelActiveCol = st.SelEndCol;
    st.CaretCol = 1;
    if (!bQuick) {
        // An empty text empties the line (it is no paste); a locked editor keeps the line and no selection.
        core->ReplaceSelection(str);
        ClearSelection();
    } else {
        // Recorded as a deletion and an insertion, so that two undo steps restore the line.
        UndoRecord removed;
        removed.line = Num;
        removed.col = 1;
        removed.kind = UndoKind::Deleted;
        removed.text = old;
        core->RecordUndo(removed);
        st.ReplaceLine = Num;
        AddStr(str);
        UndoRecord inserted;
        inserted.line = Num;
        inserted.col = 1;
        inserted.kind = UndoKind::Inserted;
        inserted.endLine = Num;
        inserted.endCol = Len(str) + 1;
        core->RecordUndo(inserted);
        ClearSelection();
    }
    // Emitted in both branches, even when a locked editor kept the line.
    emit Change();
}

void ucEditor::AddStr(const QString &str)
{
    int start = st.LexState;
    if (st.ReplaceLine > 0) {
        // A replaced line starts in its own state; its flag bits are not part of the lexer state.
        st.LexState = store.state(st.ReplaceLine);
        start = st.LexState & StateKindMask;
    }
    // The ora flag counts in every build except the help viewer, and the html flag only in the
    // workbench build.
    ColourOptions opt;
    opt.rules = RuleSetFor(st.build);
    opt.noColor = st.noColor;
    opt.ora = st.bOra && st.build != ControlBuild::HelpViewer;
    opt.html = st.bHtml && st.build == ControlBuild::Workbench;
    const ColouredLine coloured = ColourLine(str, start, opt);
    // Kept for RecolourFrom, which reads it after each line as the next line's start state.
    m_colouredEnd = coloured.endState;
    // The end state that colouring found is the painter's too, as long as the line starts where colouring did.
    const bool sameStart = start == (NormaliseState(start) & StateKindMask);
    StoreLine(coloured.text, sameStart ? std::optional<int>(coloured.endState) : std::nullopt);
}

void ucEditor::AddItem(const QString &str)
{
    if (st.build == ControlBuild::HelpViewer)
        return;
    AddStr(str);
}

void ucEditor::PicKeyDown(int &KeyCode, int Shift)
{
    if (isReducedBuild(st.build))
        return;
    // Key code 1 runs the formatter instead of the key handler.
    if (KeyCode == 1) {
        FormatCode();
        return;
    }
    int s = Shift;
    SurfaceKeyDown(KeyCode, s);
}

void ucEditor::Clear()
{
    core->Reset();
    st.PreferredCol = 0;
    st.SkipKeyPress = false;
    ClearSelection();
    st.LexState = StateNone;
    // The line list is emptied and hidden along with the text.
    lbx->clear();
    lbx->hide();
    store.clear();
    // Zero positions mark an editor with no lines; StoreLine sets them back to 1 when the first
    // line arrives.
    st.TopLine = st.CurLine = st.CurRow = 0;
    st.PendingText.clear();
    st.HasPendingText = false;
    st.CurLineBack = st.BackColors[1];
    vs->setValue(0);
    hs->setValue(0);
    painter->ResetSurfaces();
    st.Loading = false;
    ++st.ClearCount; // a load in progress stops
}

QString ucEditor::Text() const
{
    QString out;
    QString chunk;
    int inChunk = 0;
    // Every line, the last one included, is followed by vbCrLf; lines "a" and "b" give "a",
    // vbCrLf, "b", vbCrLf. Lines are gathered in chunks of 41 before joining the result; the text
    // is the same as a plain concatenation.
    for (int i = 1; i <= store.count(); ++i) {
        chunk += GetLineText(i, false);
        chunk += vbCrLf;
        if (++inChunk == 41) {
            out += chunk;
            chunk.clear();
            inChunk = 0;
        }
    }
    return out + chunk;
}

void ucEditor::Text(const QString &str)
{
    if (st.Loading) {
        // A second assignment during a load replaces the text being loaded.
        st.PendingText = str;
        st.HasPendingText = true;
        return;
    }
    loadText(str);
}

void ucEditor::storePiece(const QString &piece)
{
    // In the help viewer a piece starting with "$" may be a directive: its first five characters,
    // upper-cased, name it and the text from position 6 on, trimmed, is its argument.
    if (st.build == ControlBuild::HelpViewer && piece.startsWith(QLatin1Char('$'))) {
        const QString key = UCase(Left(piece, 5));
        const QString rest = Trim(Mid(piece, 6));
        // A background directive loads the picture from the BackGrnd folder of the program and
        // stores no line.
        if (key == QLatin1String("$BCK ")) {
            sf.backPicturePath = ProgramFolder::file(QStringLiteral("\\BackGrnd\\") + rest);
            sf.img3 = QImage(sf.backPicturePath);
            painter->ResetSurfaces();
            return;
        }
        // A title directive stores the title after Chr(7), then one line of Chr(6).
        if (key == QLatin1String("$TIT ")) {
            AddStr(Chr(7) + rest);
            AddStr(Chr(6));
            return;
        }
        // An image directive stores the name after Chr(6), then three lines of Chr(6).
        if (key == QLatin1String("$IMG ")) {
            AddStr(Chr(6) + rest);
            for (int i = 0; i < 3; ++i)
                AddStr(Chr(6));
            return;
        }
    }
    AddStr(piece);
}

namespace {

// The next CR LF at or after `from`, or -1. A search for the CR alone runs on the library's vectorised
// character scan, which a two-character search does not.
qsizetype nextLineBreak(const QString &text, qsizetype from)
{
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        // A CR in the last position has no LF after it, so a trailing bare CR stays in the last
        // piece.
        if (cr < 0 || cr + 1 >= text.size())
            return -1;
        if (text.at(cr + 1) == QLatin1Char('\n'))
            return cr;
        // A lone CR is kept as text and the search goes on after it.
        from = cr + 1;
    }
}

} // namespace

void ucEditor::loadText(QString text)
{
    // Reports whether the control was deleted while DoEvents ran host events.
    QPointer<ucEditor> self(this);
    for (;;) {
        // Clear raises ClearCount, so the run number is read after it; a later Clear, from the
        // host or from a restart, makes the two differ.
        Clear();
        const quint32 run = st.ClearCount;
        st.Loading = true;
        vs->setEnabled(false);
        hs->setEnabled(false);
        // An empty text is loaded as vbCrLf.
        if (text.isEmpty())
            text = vbCrLf;
        // The breaks are counted first to reserve the store: "a", CR LF, "b" has one break and
        // reserves two lines; the reservation is capped at half the int range.
        qsizetype breaks = 0;
        for (qsizetype at = nextLineBreak(text, 0); at >= 0; at = nextLineBreak(text, at + 2))
            ++breaks;
        store.reserve(int(std::min<qsizetype>(breaks + 1, std::numeric_limits<int>::max() / 2)));
        bool restart = false;
        int pieces = 0;
        qsizetype from = 0;
        for (;;) {
            const qsizetype eol = nextLineBreak(text, from);
            if (eol < 0)
                break;
            storePiece(text.mid(from, eol - from));
            from = eol + 2;
            // Every 20 pieces host events run; during them the host may call Clear, assign a new
            // text or close the control.
            if (++pieces % 20 == 0) {
                forms::DoEvents();
                if (!self)
                    return; // the host closed the control meanwhile
            }
            if (st.ClearCount != run) {
                // Cleared meanwhile (perhaps loaded anew): this load stops; the control is not left locked.
                if (!st.Loading) {
                    vs->setEnabled(true);
                    hs->setEnabled(true);
                }
                return;
            }
            // A new assignment leaves this text unfinished and restarts the outer loop with the
            // pending text.
            if (st.HasPendingText) {
                restart = true;
                break;
            }
        }
        if (!restart) {
            // Text after the last break becomes the last line; a text ending in CR LF adds no
            // empty line after it, so Text() reloads to the same lines.
            if (from < text.size())
                storePiece(text.mid(from));
            st.Loading = false;
            // Loading is cleared before the pending flag is checked once more.
            restart = st.HasPendingText;
        }
        if (!restart)
            break;
        text = st.PendingText;
    }

    st.Loading = false;
    const bool helpViewer = st.build == ControlBuild::HelpViewer;
    if (helpViewer && sf.backPicturePath.size() >= 2)
        painter->ResetSurfaces(); // the background picture, which the load itself only cleared
    // The first screenful is drawn with the normal back colour, then the current line gets its own
    // colour unless the help viewer shows a background picture.
    const int rows = std::min<int>(st.VisibleRows, store.count());
    for (int i = 1; i <= rows; ++i)
        painter->DrawRow(i, i, st.BackColors[0]);
    if (!helpViewer || sf.backPicturePath.size() < 2)
        painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);

    vs->setEnabled(true);
    hs->setEnabled(true);
    // Range changes here must not reach vsChange as scrolls.
    st.ScrollByCode = true;
    vs->setMaximum(std::min(store.count(), ScrollRangeLimit));
    vs->setSingleStep(1);
    vs->setPageStep(st.VisibleRows + 1);
    hs->setMaximum(120);
    st.ScrollByCode = false;

    CreateEditorCaret();
    st.CaretCol = 1;
    st.PreferredCol = 1;
    PlaceCaret();
    // The help viewer emits no TextDone.
    if (!helpViewer)
        emit TextDone();
}

QString ucEditor::List(qint32 ListIndex) const
{
    // The index is 1-based, like every line number in the store.
    return GetLineText(ListIndex, false);
}

QString ucEditor::getValue() const
{
    QString out;
    bool any = false;
    for (int i = 1; i <= store.count(); ++i) {
        if (store.isMarked(i)) {
            out += GetLineText(i, false) + vbCrLf;
            any = true;
        }
    }
    // Marked lines come back each followed by vbCrLf; with none marked, the current line alone
    // without a break.
    return any ? out : GetLineText(st.CurLine, false);
}

void ucEditor::HScroll(bool vNewValue)
{
    // Only enables or disables the bar; the scroll position is kept.
    hs->setEnabled(vNewValue);
    emit PropertyChanged(QStringLiteral("HScroll"));
}

void ucEditor::BackColor(Color vNewValue)
{
    m_backColor = vNewValue;
    applyBackColor();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void ucEditor::FontSize(double New_FontSize)
{
    // Sizes of zero or less are ignored.
    if (New_FontSize <= 0)
        return;
    sf.pic->setFontSize(New_FontSize);
    painter->ResetSurfaces();
    hsChange();
    // During a load the current row is not drawn; loadText draws it at the end.
    if (!st.Loading)
        painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    // Layout recomputes the number of rows from the new line height and places the current line
    // again.
    Layout();
    CreateEditorCaret();
    ScrollToCaretColumn();
    PlaceCaret();
}

qint32 ucEditor::FontSize() const
{
    // The surface's size is rounded by CLng to a whole number.
    return CLng(sf.pic->FontSize());
}

qint32 ucEditor::lineOffset(int line) const
{
    qint32 total = 0;
    for (int i = 1; i < line && i <= store.count(); ++i)
        total += Len(GetLineText(i, false)) + 2;
    return total;
}

void ucEditor::SelStart(qint32 New_SelStart)
{
    if (store.count() < 1)
        return;
    const qint32 p = New_SelStart;
    qint32 total = 0;
    int target = 0;
    qint32 col = 1;
    for (int i = 1; i <= store.count(); ++i) {
        const qint32 len = Len(GetLineText(i, false));
        if (total + len + 2 > p) {
            target = i;
            col = std::clamp(p - total + 1, 1, len + 1);
            break;
        }
        total += len + 2;
    }
    // A position past the end puts the caret after the last character of the last line.
    if (target == 0) {
        target = store.count();
        col = Len(GetLineText(target, false)) + 1;
    }
    setHScrollValue(0);
    if (target != st.CurLine)
        SetStrPos(target);
    st.CaretCol = col;
    const QString t = GetLineText(st.CurLine, false);
    // A caret near the right edge, within two spaces' width, scrolls the view; otherwise a redraw
    // is enough.
    if (sf.pic->TextWidth(Left(t, st.CaretCol) + QStringLiteral("  ")) >= sf.pic->ScaleWidth())
        ScrollToCaretColumn(t);
    else
        Redraw();
    PlaceCaret();
}

qint32 ucEditor::Sel_Start() const
{
    // A 0-based offset from the current line's start, using the selection's start column when a
    // selection exists.
    return lineOffset(st.CurLine) + (st.hasSelection() ? st.SelStartCol : st.CaretCol) - 1;
}

qint32 ucEditor::SelStart() const
{
    // A 0-based offset of the caret, never below 0.
    return std::max(0, lineOffset(st.CurLine) + st.CaretCol - 1);
}

qint32 ucEditor::SelLength() const
{
    // Without a range selection the length is 0, even when lines are marked.
    if (st.SelStartLine < 1)
        return 0;
    if (st.SelStartLine == st.SelEndLine)
        return st.SelEndCol - st.SelStartCol;
    qint32 n = Len(Mid(GetLineText(st.SelStartLine, false), st.SelStartCol)) + 2;
    for (int i = st.SelStartLine + 1; i < st.SelEndLine; ++i)
        n += Len(GetLineText(i, false)) + 2;
    n += std::min(st.SelEndCol - 1, Len(GetLineText(st.SelEndLine, false)));
    return n;
}

QString ucEditor::SelText() const
{
    // Without a range selection, the marked lines come back joined by vbCrLf, with no break after
    // the last; with none marked the result is empty.
    if (st.SelStartLine < 1) {
        QStringList marked;
        for (int i = 1; i <= store.count(); ++i)
            if (store.isMarked(i))
                marked << GetLineText(i, false);
        return marked.join(vbCrLf);
    }
    if (st.SelStartLine == st.SelEndLine)
        return Mid(GetLineText(st.SelStartLine, false), st.SelStartCol, st.SelEndCol - st.SelStartCol);
    QString out = Mid(GetLineText(st.SelStartLine, false), st.SelStartCol) + vbCrLf;
    for (int i = st.SelStartLine + 1; i < st.SelEndLine; ++i)
        out += GetLineText(i, false) + vbCrLf;
    return out + Left(GetLineText(st.SelEndLine, false), st.SelEndCol - 1);
}

void ucEditor::Refresh()
{
    RecolourFrom(1);
    Redraw();
}

QString ucEditor::FontName() const
{
    return sf.pic->FontName();
}

void ucEditor::FontName(const QString &New_FontName)
{
    // The size is applied again through FontSize, so row height, layout and caret follow the new
    // family.
    const double size = sf.pic->FontSize();
    sf.pic->setFontName(FixedFontFamily(New_FontName));
    FontSize(size);
}

void ucEditor::MarkTekPos()
{
    if (st.build == ControlBuild::HelpViewer)
        return;
    // A bookmark needs at least one line.
    if (store.count() >= 1)
        CreateBookmark();
}

QString ucEditor::CaretPos() const
{
    // The caret column as a 0-based number in text.
    return QString::number(st.CaretCol - 1);
}

void ucEditor::Set_CaretPos(qint32 &iPos)
{
    setHScrollValue(0);
    // Columns below 1 become 1; PlaceCaret moves a column past the line's end to the end.
    st.CaretCol = std::max(iPos, 1);
    PlaceCaret();
}

void ucEditor::ColorSchema(qint32 nSchema, bool &bRefresh)
{
    if (st.build == ControlBuild::HelpViewer)
        return;
    LoadColorScheme(nSchema);
    // Without bRefresh only the colours change; the surface keeps what it shows until the next
    // repaint.
    if (bRefresh) {
        painter->ResetSurfaces();
        hsChange();
        CreateEditorCaret();
        ScrollToCaretColumn();
        PlaceCaret();
    }
}

void ucEditor::SetPicture(QString &strIn)
{
    if (st.build == ControlBuild::CommandLibrary)
        return;
    if (st.build == ControlBuild::HelpViewer) {
        // In the help viewer, the last four characters, upper-cased, must appear in this list:
        // "a.gif" passes as ".GIF".
        static const QString kinds = QStringLiteral(".JPG.BMP.ICO.GIF.CUR.PIC");
        if (Len(strIn) < 4 || !kinds.contains(UCase(Right(strIn, 4))))
            return;
        // The name gets a leading backslash and is loaded from the folder ShowFolder gives.
        if (!strIn.startsWith(QLatin1Char('\\')))
            strIn = QStringLiteral("\\") + strIn;
        sf.img2Tag = QStringLiteral("0");
        sf.img2 = QImage();
        const QImage loaded(ProgramFolder::nativePath(ShowFolder() + strIn));
        if (loaded.isNull() || loaded.height() == 0)
            return;
        sf.img2 = loaded;
        sf.img2W = PixelsToTwips(loaded.width());
        sf.img2H = PixelsToTwips(loaded.height());
        // The width is fixed at 1.7 and the height follows the picture's proportions: a 200 by 100
        // picture gives 3.4.
        st.PictureWidth = 1.7f;
        st.PictureHeight = float(1.7 * loaded.width() / loaded.height());
        sf.img2Tag = QStringLiteral("1");
        return;
    }
    // In other builds a picture whose tag is already 1 or more is kept.
    if (Val(sf.img2Tag) >= 1)
        return;
    // The text has the form name(width,height): "end.bmp(2,3)" gives name "end.bmp" and arguments
    // "2,3"; a "(" missing or at position 1 stops here.
    const int open = InStr(strIn, QStringLiteral("("));
    if (open < 2)
        return;
    const QString name = Trim(Left(strIn, open - 1));
    const QString rest = Trim(Mid(strIn, open + 1));
    const int close = InStr(rest, QStringLiteral(")"));
    if (close < 2)
        return;
    const QString args = Left(rest, close - 1);
    const QImage loaded(ProgramFolder::file(PicturesDir() + name));
    if (loaded.isNull()) {
        qCDebug(lcEditor) << "end picture not loaded:" << name;
        return;
    }
    sf.img2 = loaded;
    sf.img2W = PixelsToTwips(loaded.width());
    sf.img2H = PixelsToTwips(loaded.height());
    // The comma search starts at position 2; without a comma the picture is loaded but keeps its
    // previous size.
    const int comma = InStr(2, args, QStringLiteral(","));
    if (comma > 0) {
        st.PictureWidth = float(Val(Trim(Left(args, comma - 1))));
        st.PictureHeight = float(Val(Trim(Mid(args, comma + 1))));
        // The tag is set only when both sizes are at least 1, so a later call may still replace a
        // smaller picture.
        if (st.PictureWidth > 0.99f && st.PictureHeight > 0.99f)
            sf.img2Tag = QStringLiteral("1");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

QString ucEditor::GetLineText(int line, bool forAnalysis) const
{
    return editor::GetLineText(store, st, line, forAnalysis);
}

QString ucEditor::GetClipboardScriptPath()
{
    const QClipboard *cb = QGuiApplication::clipboard();
    const QString t = cb ? cb->text() : QString();
    // Only text starting with "Read_KVScript:" is taken; the rest, from position 15, comes back
    // with doubled backslashes made single.
    if (!t.startsWith(QLatin1String("Read_KVScript:")))
        return QString();
    return Mid(t, 15).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

void ucEditor::SetVScrollValue(int v)
{
    vs->setValue(std::min(v, ScrollRangeLimit));
}

void ucEditor::ClearSelection()
{
    // All four zero is the state of no selection.
    st.SelStartLine = st.SelStartCol = st.SelEndLine = st.SelEndCol = 0;
    st.SelByAssist = 0;
}

void ucEditor::LoadColorScheme(qint32 &scheme)
{
    const ColourScheme s = LoadColourScheme(scheme, st.build, ColorSchemeSetting());
    st.TextColors = s.text;
    st.BackColors = s.back;
    // Background index 1 is the current line's colour and index 0 the surface's.
    st.CurLineBack = st.BackColors[1];
    sf.pic->setBackColor(st.BackColors[0]);
}

// ---------------------------------------------------------------------------------------------------------------
// Line store and repainting

void ucEditor::StoreLine(const QString &text, std::optional<int> endState)
{
    // The drawing position before this line is kept, so the painter draws the new line where the
    // surface left off.
    st.SavedX = sf.pic->CurrentX();
    st.SavedY = sf.pic->CurrentY();
    // A replacement whose line does not exist drops the text and clears ReplaceLine.
    if (st.ReplaceLine > 0 && !store.isLine(st.ReplaceLine)) {
        qCWarning(lcEditor) << "line to replace does not exist:" << st.ReplaceLine;
        st.ReplaceLine = 0;
        return;
    }
    Color b = st.BackColors[0];
    // The first line of an empty store starts fresh surfaces, takes the current line's colour and
    // becomes top, current line and row 1.
    if (store.count() == 0) {
        painter->ResetSurfaces();
        b = st.CurLineBack;
        st.TopLine = st.CurLine = st.CurRow = 1;
    }
    // A replacement changes only the text, not the stored state, and is redrawn only when it is
    // the current line.
    if (st.ReplaceLine > 0) {
        const int line = st.ReplaceLine;
        store.setText(line, text);
        if (line == st.CurLine)
            painter->DrawRow(st.CurRow, line, st.CurLineBack);
        st.ReplaceLine = 0;
        return;
    }
    store.append(text, NormaliseState(st.LexState));
    painter->DrawLine(st.SavedX, st.SavedY, store.count(), b, endState);
    // During a load the scroll ranges are left alone; loadText sets them once at the end.
    if (!st.Loading) {
        vs->setMaximum(std::min(store.count(), ScrollRangeLimit));
        vs->setSingleStep(1);
        vs->setPageStep(st.VisibleRows + 1);
        // A line longer than the horizontal range widens it by 40: a 150-character line with a
        // maximum of 120 gives 190.
        if (text.size() > hs->maximum()) {
            st.ScrollByCode = true;
            hs->setMaximum(int(text.size()) + 40);
            hs->setSingleStep(1);
            hs->setPageStep(4);
            st.ScrollByCode = false;
        }
    }
}

void ucEditor::Redraw()
{
    // Nothing is drawn during a load, while code moves a scroll bar, or with an empty store.
    if (st.Loading || st.ScrollByCode || store.count() < 1)
        return;
    painter->ResetSurfaces();
    int line = st.TopLine;
    const qint32 w = store.state(line);
    // A top line whose stored state lies in this range is replaced by the next visible line.
    if (w >= 767 && w < 0x40000) {
        line = NextVisibleLine(line);
        st.TopLine = line;
    }
    st.TexturedBack = painter->TexturedMode() && Val(sf.pic3Tag) > 9;
    int last = 0;
    // Hidden lines are skipped; every row up to CurRow sets CurLine, so the current line is always
    // the one shown on that row.
    for (int row = 1; row <= st.VisibleRows && line <= store.count(); ++row) {
        if (row <= st.CurRow)
            st.CurLine = line;
        painter->DrawRow(row, line, st.BackColors[0]);
        NextVisibleLine(line);
        last = row;
    }
    st.TexturedBack = false;
    // With fewer lines than CurRow, the row moves up to the last drawn one.
    if (st.CurRow > last)
        st.CurRow = last;
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    // Focus is taken only when no line is being replaced, no SetStrPos is positioning and the
    // control is shown.
    if (st.ReplaceLine == 0 && !st.Positioning && isVisible())
        sf.pic->setFocus();
}

void ucEditor::RecolourFrom(int line)
{
    if (line > store.count() || line < 1)
        return;
    for (int i = line; i < store.count(); ++i) {
        st.ReplaceLine = i;
        AddStr(GetLineText(i, false));
        st.LexState = m_colouredEnd; // the line was coloured from its own start state
        store.setState(i + 1, NormaliseState(st.LexState));
    }
    st.ReplaceLine = store.count();
    AddStr(GetLineText(store.count(), false));
}

void ucEditor::ComputeLineEndState(int line)
{
    // The end state is worked out from the line's text with one space added and the line's kind.
    st.LexState = EndStateOf(store.text(line) + QLatin1Char(' '), store.kind(line));
}

// ---------------------------------------------------------------------------------------------------------------
// Scrolling, caret and layout

int ucEditor::NextVisibleLine(int &line) const
{
    // A negative line starts from the count, so the result is count + 1, one past the end.
    if (line < 0)
        line = store.count();
    ++line;
    // The line is changed in place and also returned; count + 1 means no visible line follows.
    while (line <= store.count() && store.isHidden(line))
        ++line;
    return line;
}

int ucEditor::PrevVisibleLine(int &line) const
{
    // A result of 0 or less means no visible line comes before.
    --line;
    while (line > 0 && store.isHidden(line))
        --line;
    return line;
}

void ucEditor::NotifyClick()
{
    // No Click while the thumb is dragged or in the help viewer.
    if (!st.ScrollByThumb && st.build != ControlBuild::HelpViewer)
        emit Click();
}

void ucEditor::MoveCaretDown()
{
    if (st.CurRow <= 0 || st.CurLine >= store.count())
        return;
    // The old row loses its highlight before the current line moves down one visible line.
    painter->DrawRow(st.CurRow, st.CurLine, st.BackColors[0]);
    const double y = sf.pic->CurrentY();
    ++st.CurRow;
    NextVisibleLine(st.CurLine);
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    // The vertical position left by drawing the old row tells whether the new row still fits on
    // the surface; if not, the view scrolls down one line.
    if (y + st.LineHeight > sf.pic->ScaleHeight())
        ScrollDownOne();
    NotifyClick();
}

void ucEditor::MoveCaretUp()
{
    if (st.CurRow <= 0 || st.CurLine <= 1)
        return;
    // On the top row the view scrolls instead; ScrollUpOne moves the current line up with it and
    // keeps the row.
    if (st.CurLine == st.TopLine && st.TopLine > 1) {
        ScrollUpOne();
        return;
    }
    painter->DrawRow(st.CurRow, st.CurLine, st.BackColors[0]);
    --st.CurRow;
    PrevVisibleLine(st.CurLine);
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    NotifyClick();
}

void ucEditor::ScrollDownOne()
{
    st.EndPicX = st.EndPicY = 0;
    // The rows are drawn from the line after the present top line, one row higher than before.
    int line = st.TopLine;
    if (st.build == ControlBuild::HelpViewer)
        painter->ResetSurfaces();
    if (painter->TexturedMode() && Val(sf.pic3Tag) > 9) {
        painter->PaintBackground();
        st.TexturedBack = true;
    }
    for (int row = 1; row <= st.VisibleRows; ++row) {
        NextVisibleLine(line);
        if (line > store.count())
            break;
        painter->DrawRow(row, line, st.BackColors[0]);
    }
    st.TexturedBack = false;
    // The top advances and the row goes up one, so the caret stays on the same line; a line
    // scrolled off the top is not highlighted.
    NextVisibleLine(st.TopLine);
    --st.CurRow;
    if (st.CurLine >= st.TopLine)
        painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    st.ScrollByCode = true;
    // The bar shows TopLine - 1, the mapping vsChange works from.
    SetVScrollValue(st.TopLine - 1);
    st.ScrollByCode = false;
    sf.pic->Refresh();
}

void ucEditor::ScrollUpOne()
{
    st.EndPicX = st.EndPicY = 0;
    // The top and the current line go back one visible line each; the row stays the same.
    PrevVisibleLine(st.TopLine);
    PrevVisibleLine(st.CurLine);
    painter->ResetSurfaces();
    st.TexturedBack = painter->TexturedMode() && Val(sf.pic3Tag) > 9;
    int line = st.TopLine;
    for (int row = 1; row <= st.VisibleRows && line <= store.count(); ++row) {
        painter->DrawRow(row, line, st.BackColors[0]);
        NextVisibleLine(line);
    }
    st.TexturedBack = false;
    // QuietRepaint, set by vsChange, skips the highlight and the Click, which vsChange does
    // itself.
    if (!st.QuietRepaint)
        painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    st.ScrollByCode = true;
    SetVScrollValue(st.TopLine - 1);
    st.ScrollByCode = false;
    sf.pic->Refresh();
    if (!st.QuietRepaint)
        NotifyClick();
}

void ucEditor::PageUp()
{
    if (st.TopLine < 2)
        return;
    painter->ResetSurfaces();
    int n = st.TopLine;
    for (int i = 0; i < st.VisibleRows - 2; ++i)
        PrevVisibleLine(n);
    if (n < 1)
        n = 1;
    st.TopLine = st.CurLine = NextVisibleLine(n);
    st.CurRow = 1;
    ScrollUpOne();
}

void ucEditor::PageDown()
{
    int n = st.TopLine;
    for (int i = 0; i < st.VisibleRows - 2; ++i)
        NextVisibleLine(n);
    if (n >= store.count())
        return;
    painter->ResetSurfaces();
    if (n < 1)
        n = 1;
    const int m = NextVisibleLine(n);
    st.CurRow = 1;
    st.TopLine = st.CurLine = m + 1;
    ScrollUpOne();
}

void ucEditor::CreateEditorCaret()
{
    // The caret is 2 pixels wide, as tall as the letter "A" and drawn in text colour 0.
    const int h = TwipsToPixels(sf.pic->TextHeight(QStringLiteral("A")));
    EditorCaret::Create(sf.pic, 2, h, st.TextColors[0]);
    sf.pic->setCursor(Qt::IBeamCursor);
}

void ucEditor::PlaceCaret(const QString &lineText)
{
    const QString t = lineText.isEmpty() ? GetLineText(st.CurLine, false) : lineText;
    // A column out of range goes to the end of the line: "abc" with column 9 gives 4.
    if (st.CaretCol < 1 || st.CaretCol > Len(t) + 1)
        st.CaretCol = Len(t) + 1;
    st.CaretCol = SnapCol(t, st.CaretCol); // never between the halves of a character
    st.CaretX = TwipsToPixels(painter->RowTextWidth(t, st.CaretCol - 1));
    st.CaretY = TwipsToPixels((st.CurRow - 1) * sf.pic->TextHeight(QStringLiteral("A")));
    EditorCaret::SetPos(st.CaretX, st.CaretY);
    if (st.hasSelection()) {
        EditorCaret::Destroy(); // the selection shows instead
        return;
    }
    // Show fails when the surface no longer holds the caret, for example after another control
    // took it; it is then made again.
    if (!EditorCaret::Show(sf.pic)) {
        CreateEditorCaret();
        EditorCaret::SetPos(st.CaretX, st.CaretY);
        EditorCaret::Show(sf.pic);
    }
}

void ucEditor::Layout()
{
    const double W = PixelsToTwips(width());
    const double H = PixelsToTwips(height());
    // All sizes here are in twips; a line height of zero leaves the layout as it was.
    st.LineHeight = sf.pic->TextHeight(QStringLiteral("A"));
    if (st.LineHeight <= 0)
        return;
    const double g = st.LineHeight + 80;
    // The rows are what fits in the height less 200 twips for the horizontal bar; CLng rounds, so
    // a rounding up is taken back: height 3000 and line height 240 give 12, which needs 2880 >
    // 2800, so 11 rows remain.
    int rows = CLng((H - 200) / st.LineHeight);
    double T = st.LineHeight * rows;
    if (H - 200 < T) {
        T -= st.LineHeight;
        --rows;
    }
    if (rows < 0) {
        rows = 0;
        T = 0;
    }
    st.VisibleRows = rows;
    const double innerH = T + 2.0 * rows;
    // The frame leaves 240 twips on the right for the vertical bar and is as tall as the rows plus
    // 2 twips for each.
    Frame->setGeometry(0, 0, std::max(0, TwipsToPixels(W - 240)), TwipsToPixels(innerH));
    // The gutter is the line height plus 80 twips wide.
    sf.pic1->setGeometry(0, 0, TwipsToPixels(g), TwipsToPixels(innerH));
    const double gw = sf.pic1->ScaleWidth();
    const double avail = PixelsToTwips(Frame->width()) - gw;
    placeSurface(TwipsToPixels(avail), sf.pic1->height());
    const int picH = sf.pic->height();
    vs->setGeometry(TwipsToPixels(gw + avail), 0, TwipsToPixels(240), picH);
    hs->setGeometry(0, picH, std::max(0, TwipsToPixels(gw + avail)), TwipsToPixels(200));
    st.RowWidth = sf.pic->ScaleWidth();
    vs->setPageStep(st.VisibleRows + 1);
    if (store.count() >= 1) {
        // The current line is placed again, so it stays shown with the new row count.
        SetStrPos(st.CurLine);
        PlaceCaret();
    }
    if (lbx->isVisible())
        QuickView(); // placed again over the new lower half
}

void ucEditor::drawFullRule()
{
    painter->DrawRule(0, sf.pic1->ScaleHeight());
}

void ucEditor::vsScroll()
{
    // The flag keeps NotifyClick from emitting Click while the thumb moves.
    st.ScrollByThumb = true;
    vsChange();
    st.ScrollByThumb = false;
}

void ucEditor::vsChange()
{
    // Changes made by code, during a load or with no lines are ignored.
    if (st.Loading || store.count() < 1 || st.ScrollByCode)
        return;
    int value = vs->value();
    if (!isReducedBuild(st.build)) {
        const quint32 now = TickCount();
        // The difference is taken in either direction; a change within 70 ms of the last one
        // taken, at a value above 4, is dropped without updating the tick.
        const quint32 diff = now >= st.LastUpScrollTick ? now - st.LastUpScrollTick : st.LastUpScrollTick - now;
        if (diff < 70 && value > 4)
            return; // a held scroll bar does not queue full repaints
        st.LastUpScrollTick = now;
    }
    // Bar value v stands for top line v + 1; a value that already matches only redraws the rule.
    if (value + 1 == st.TopLine) {
        drawFullRule();
        return;
    }
    // A value past the last line is set back to the present top.
    if (value > store.count()) {
        value = st.TopLine;
        st.ScrollByCode = true;
        vs->setValue(value);
        st.ScrollByCode = false;
    }
    const int oldTop = st.TopLine;
    const int oldRow = st.CurRow;
    const int before = value;
    // Without hidden lines, value 9 becomes 10, the current line and top become 11, and
    // ScrollUpOne brings both back to 10, top line v + 1.
    NextVisibleLine(value);
    if (value == st.TopLine && before < st.TopLine)
        PrevVisibleLine(value);
    int cur = value;
    st.CurLine = std::min(NextVisibleLine(cur), store.count() + 1);
    st.TopLine = st.CurLine;
    st.CurRow = 1;
    st.QuietRepaint = true;
    ScrollUpOne();
    st.QuietRepaint = false;
    const int d = before - oldTop + 1;
    if (d == 1 || d == -1) {
        int r = d == 1 ? oldRow - 1 : oldRow + 1;
        // Scrolling up from the last rows keeps the caret one row higher, so it stays within the
        // shown rows.
        if (d == -1 && r >= st.VisibleRows)
            r -= 1;
        // Scrolling down from row 1 or 2 leaves the caret on row 1, the new top line.
        if (d == -1 || r > 1) {
            painter->DrawRow(1, st.CurLine, st.BackColors[0]);
            for (int i = 0; i < r - 1; ++i)
                NextVisibleLine(st.CurLine);
            st.CurRow = r;
        }
    }
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    if (isVisible())
        sf.pic->setFocus();
    PlaceCaret();
    NotifyClick();
    drawFullRule();
}

void ucEditor::hsChange()
{
    const double gw = sf.pic1->ScaleWidth();
    // The surface is placed for the new scroll value before the text is drawn again.
    placeSurface(Frame->width() - sf.pic1->width(), sf.pic->height());
    Redraw();
    drawFullRule();
    PlaceCaret();
    // When scrolled, a caret left of the visible part is moved up to two columns right.
    if (hs->value() > 0) {
        const int a = TwipsToPixels(gw - painter->SurfaceLeft());
        for (int i = 0; i < 2 && a > st.CaretX; ++i) {
            ++st.CaretCol;
            PlaceCaret();
        }
    }
    // A caret within 160 twips of the right edge is moved up to two columns left, never below
    // column 2.
    const int b = TwipsToPixels(sf.pic->ScaleWidth() - 160);
    if (b < st.CaretX && st.CaretCol > 2) {
        --st.CaretCol;
        PlaceCaret();
        if (b < st.CaretX) {
            --st.CaretCol;
            PlaceCaret();
        }
    }
}

void ucEditor::placeSurface(int widthPx, int heightPx)
{
    // The surface is only as wide as the frame shows; the horizontal offset is its view's left edge.
    sf.pic->setGeometry(sf.pic1->width(), 0, std::max(1, widthPx), heightPx);
    sf.pic->setViewLeft(painter->HScrollOffset(hs->value()));
}

void ucEditor::setHScrollValue(int v)
{
    if (hs->value() != v)
        hs->setValue(v); // its change handler repaints
}

void ucEditor::ScrollToCaretColumn(const QString &lineText)
{
    const QString t = lineText.isEmpty() ? GetLineText(st.CurLine, false) : lineText;
    if (st.CaretCol < 1) {
        st.CaretCol = 1;
        setHScrollValue(0);
    } else if (hs->value() > 0 && st.CaretCol < 2) {
        setHScrollValue(0);
    } else {
        const double w = painter->RowTextWidth(t, st.CaretCol - 1);
        // The view's right limit at a scroll position, measured as the surface will be placed for it.
        const double shown = PixelsToTwips(sf.pic->width()) - 150;
        const auto limit = [&](int p) { return painter->HScrollOffset(p) + shown; };
        int pos = hs->value();
        bool advanced = false;
        if (w >= limit(pos) && painter->HScrollOffset(10) > 0) {
            // The fewest ten-column steps that bring the caret into view, found by halving (the limit only grows).
            int lo = 0, hi = 1;
            while (w >= limit(pos + 10 * hi)) {
                lo = hi;
                hi *= 2;
            }
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (w >= limit(pos + 10 * mid) ? lo : hi) = mid;
            }
            pos += 10 * hi;
            advanced = true;
        }
        if (advanced) {
            // The range is widened when the caret needs a position beyond it.
            if (hs->maximum() < pos)
                hs->setMaximum(pos);
            // A changed value repaints through the bar's signal; an unchanged one calls hsChange
            // directly.
            if (hs->value() != pos)
                hs->setValue(pos);
            else
                hsChange();
        }
    }
    PlaceCaret(t);
}

// ---------------------------------------------------------------------------------------------------------------
// Timers and focus

void ucEditor::tmrTick()
{
    tmr->stop();
    // A drag past the edge is repeated as a move with the left button just below the surface when
    // ScrollDir is 2, just above otherwise; not on the first or last line.
    if (st.CurLine > 1 && st.CurLine != store.count())
        SurfaceMouseMove(1, st.DragShift, 0, st.ScrollDir == 2 ? sf.pic->ScaleHeight() + 1 : -1);
}

void ucEditor::tmr1Tick()
{
    Tmr1->stop();
    // A tag of two or more characters runs a whole-word quick search for it; the tag is set back
    // to "*", so later ticks search nothing until a new tag is set.
    if (Tmr1Tag.size() > 1) {
        st.FindText = Tmr1Tag;
        Tmr1Tag = QStringLiteral("*");
        st.SearchText = st.FindText;
        st.FindWholeWord = 1;
        int code = 15002; // the quick search
        SurfaceKeyPress(code);
        st.ShakeStart = TickCount();
    }
}

void ucEditor::tmr2Tick()
{
    // The caret goes to the selection's active column and the view follows it.
    st.CaretCol = st.SelActiveCol;
    ScrollToCaretColumn();
    tmr2->stop();
    // A key held back until now is typed, except in the reduced builds.
    if (st.PendingKey != 0 && !isReducedBuild(st.build)) {
        int key = st.PendingKey;
        SurfaceCharTyped(key);
    }
    forms::DoEvents();
}

void ucEditor::surfaceGotFocus()
{
    st.HasFocus = true;
    // The current row is drawn again after HasFocus changes.
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    PlaceCaret();
    emit CodeGotFocus();
}

void ucEditor::surfaceLostFocus()
{
    st.HasFocus = false;
    painter->DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    // The focused control shows its own caret now.
    if (EditorCaret::Owner() == sf.pic)
        EditorCaret::Destroy();
    // CodeLostFocus carries the current line and is emitted only with more than one line.
    if (store.count() > 1)
        emit CodeLostFocus(st.CurLine);
}

// ---------------------------------------------------------------------------------------------------------------
// The drawing surface's handlers go to the editing half

void ucEditor::SurfaceKeyDown(int &KeyCode, int &Shift)
{
    keys->SurfaceKeyDown(KeyCode, Shift);
}

void ucEditor::SurfaceKeyPress(int &KeyAscii)
{
    // Clearing the pending key keeps tmr2Tick from typing it a second time.
    st.PendingKey = 0;
    // Codes from 15000 up are commands for the quick search, not characters; Tmr1 sends 15002.
    if (KeyAscii >= 15000) {
        QuickSearch(KeyAscii);
        return;
    }
    core->KeyPress(KeyAscii);
}

void ucEditor::SurfaceCharTyped(int &KeyAscii)
{
    st.PendingKey = 0;
    // Unlike SurfaceKeyPress, every code goes to the edit core as a character.
    core->KeyPress(KeyAscii);
}

void ucEditor::SurfaceMouseDown(int Button, int Shift, double X, double Y)
{
    mouse->MouseDown(Button, Shift, X, Y);
}

void ucEditor::SurfaceMouseMove(int Button, int Shift, double X, double Y)
{
    mouse->MouseMove(Button, Shift, X, Y);
}

void ucEditor::SurfaceMouseUp(int Button, int Shift, double X, double Y)
{
    mouse->MouseUp(Button, Shift, X, Y);
}

void ucEditor::InsertAtCaret(QString &text)
{
    core->InsertAtCaret(text);
}

void ucEditor::TypeChar(int &KeyAscii)
{
    core->TypeChar(KeyAscii);
}

// ---------------------------------------------------------------------------------------------------------------
// Commands built with their own features

void ucEditor::QuickSearch(int code)
{
    search->QuickSearch(code);
}

void ucEditor::FindCommand()
{
    search->FindCommand();
}

void ucEditor::SearchHere()
{
    search->SearchHere();
}

void ucEditor::LogicalSearch()
{
    search->LogicalSearch();
}

void ucEditor::OpenItem()
{
    nav->OpenItem();
}

void ucEditor::GotoLabel()
{
    nav->GotoLabel();
}

void ucEditor::GotoPrevious()
{
    nav->GotoPrevious();
}

void ucEditor::GotoProcedure()
{
    nav->GotoProcedure();
}

void ucEditor::GotoDeclaration()
{
    nav->GotoDeclaration();
}

void ucEditor::QuickView()
{
    // The line list shows itself; Layout calls this again after a resize while the list is shown.
    lbx->Show();
}

void ucEditor::QuickInfo()
{
    nav->QuickInfo();
}

void ucEditor::SelectFromSearchList()
{
    lbx->SelectFromSearchList();
}

void ucEditor::ShowSelectedLines()
{
    lbx->ShowSelectedLines();
}

void ucEditor::CreateBookmark()
{
    nav->CreateBookmark();
}

void ucEditor::GotoBookmarks()
{
    nav->GotoBookmarks();
}

void ucEditor::FormatCode()
{
    // The formatter gets the whole control and works through its public members.
    RunFormatter(*this);
}

void ucEditor::Assist(int mode)
{
    // Mode 0 edits the tag at the caret; any other mode is passed on to the bracket selection.
    if (mode == 0)
        assist->EditTag();
    else
        assist->SelectBetweenBrackets(mode);
}
