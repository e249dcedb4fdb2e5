/*
 * Runs the query-draft map: boxes for tables or procedures (ucTable) placed on a scrollable
 * surface, the links between their fields, which MapSurface paints from the link table, and a
 * "More..." panel of commands. Display resets its per-call state, lets firstActivation fill the
 * pick list and the start content, shows the window modally and then unloads it. A draft of the
 * other kind flips ProcMode and hides the window, so the caller shows it again for that kind.
 * AddBox creates the boxes and wireBox connects their signals to the window; the boxes are found
 * again by title or by the 1-based CurBox. Coordinates are kept in twips and turned into pixels
 * only where widgets are placed and painted.
 */
#include "cmdlib/frmMap.h"

#include "cmdlib/CatalogReaders.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/LibRoutines.h"
#include "cmdlib/MapAliases.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/ucTable.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmMsDet.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace virmont {

using forms::PixelsToTwips;
using forms::TwipsToPixels;

namespace {
// Boxes' texts, the pick list and the chooser answers all use CR LF as their line separator.
const QString kCrLf = QStringLiteral("\r\n");

// The kind combo opens the map's pick list instead of its own drop-down.
class PickCombo : public QComboBox {
public:
    // The callback runs in place of the combo's own popup.
    PickCombo(QWidget *parent, std::function<void()> drop) : QComboBox(parent), drop(std::move(drop)) {}
    void showPopup() override { drop(); }

private:
    std::function<void()> drop;
};

// Each of the four twips values is turned into pixels on its own.
void placeT(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The viewport's top-left corner, the scroll bars' thickness and the size of one panel button, all
// in twips.
constexpr double kViewLeft = 90;
constexpr double kViewTop = 525;
constexpr double kBarSize = 300;
constexpr double kPanelButtonW = 1905;
constexpr double kPanelButtonH = 285;

// The top row right of "OK": caption, object name, left edge.
const struct {
    const char *name;
    const char *caption;
    double left;
    double width;
} kTopRow[] = {
    {"cmdLinks", "Links", 3735, 945},       {"cmdDel", "Delete", 4740, 1005}, {"cmdSelect", "Select", 5805, 990},
    {"cmdAct", "More...", 6855, 1200},      {"cmdExec", "Open", 8115, 915},   {"cmdExit", "Save & Exit", 9090, 1500},
};

// The panel's buttons, top to bottom.
const struct {
    const char *name;
    const char *caption;
} kPanel[] = {
    {"cmdClear", "Clear all"},       {"cmdClrSel", "Clear selections"}, {"cmdSave", "Save draft as"},
    {"cmdCopy", "into ClipBoard"},   {"cmdEdit", "Edit drafts"},        {"cmbClipBook", "ClipBoard book"},
    {"cmdValid", "Refresh links"},   {"cmdExecClip", "Paste Draft"},    {"cmdGrid", "Show DB Grid"},
    {"cmdSwitch", "Switch Tables"},  {"cmdReplace", "Replace Draft"},   {"cmdPrint", "Print Info"},
};
} // namespace

namespace maplayout {

QSizeF MinimumOuter(QSizeF outer)
{
    // Neither side of the outer size drops below 400 twips.
    return {std::max(outer.width(), 400.0), std::max(outer.height(), 400.0)};
}

QSizeF ViewportSize(QSizeF outer)
{
    // 550 twips across and 1300 twips down of the outer size stay clear of the viewport; neither
    // side drops below 0.
    return {std::max(0.0, outer.width() - 550), std::max(0.0, outer.height() - 1300)};
}

QRectF SurfaceRect(double hsValue, double vsValue, QSizeF viewport)
{
    // The rectangle reaches up and to the left by the scroll values, so its far corner is the
    // viewport's size.
    return {-hsValue, -vsValue, hsValue + viewport.width(), vsValue + viewport.height()};
}

QString EditorTip(const QString &text)
{
    // A text of three characters or fewer gives no tip; otherwise the tip is its first 40
    // characters, with each CR LF shown as two blanks.
    if (text.size() <= 3)
        return QString();
    return text.left(40).replace(kCrLf, QStringLiteral("  "));
}

bool IsProcedureDraft(const QString &text, int headerLength)
{
    // Searches, in upper case, the 20 characters from 0-based position headerLength - 1, so a
    // header of 1 means the text's very start.
    return text.mid(std::max(0, headerLength - 1), 20).toUpper().contains(QLatin1String("MAP{PROC"));
}

} // namespace maplayout

frmMap::frmMap(QWidget *parent)
    : QDialog(parent), links([this](const QString &t, const QString &i) { return locate(t, i); })
{
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("Query Draft"));
    cmbTbl = new PickCombo(this, [this] { ShowPickList(); });
    cmbTbl->setObjectName(QStringLiteral("cmbTbl"));
    cmbTbl->setGeometry(TwipsToPixels(120), TwipsToPixels(105), TwipsToPixels(2775), cmbTbl->sizeHint().height());
    cmdTbl = new QPushButton(QStringLiteral("OK"), this);
    cmdTbl->setObjectName(QStringLiteral("cmdTbl"));
    placeT(cmdTbl, 3015, 105, 555, 345);
    cmdTbl->setEnabled(false);
    connect(cmdTbl, &QPushButton::clicked, this, &frmMap::PickListOk);
    // Each top-row button is made by button(), which also records it in `buttons`, where Button()
    // finds it by caption.
    for (const auto &b : kTopRow)
        placeT(button(this, b.name, QLatin1String(b.caption)), b.left, 90, b.width, 345);
    // These look up buttons the loop has just made; they create no new buttons.
    cmdAct = Button(QStringLiteral("More..."));
    cmdExec = Button(QStringLiteral("Open"));
    cmdSelect = Button(QStringLiteral("Select"));

    pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("pic"));
    surface = new MapSurface(this, pic);
    surface->setObjectName(QStringLiteral("PicW"));
    hs = new QScrollBar(Qt::Horizontal, this);
    hs->setObjectName(QStringLiteral("hs"));
    vs = new QScrollBar(Qt::Vertical, this);
    vs->setObjectName(QStringLiteral("vs"));
    for (QScrollBar *b : {hs, vs}) {
        // Scrolling covers 0 to 30000 twips; SurfaceRect turns the values into how far the surface
        // reaches up and to the left.
        b->setRange(0, 30000);
        b->setSingleStep(300);
        b->setPageStep(3000);
        connect(b, &QScrollBar::valueChanged, this, &frmMap::scrolled);
    }
    // The editor is a child of the surface, so it scrolls along with the boxes.
    ucEdt = new ucEditor(ControlBuild::CommandLibrary, surface);
    ucEdt->setObjectName(QStringLiteral("ucEdt"));
    ucEdt->hide();
    // The editor is done when the focus moves on inside the map; another window (the code chooser) or the
    // desktop taking the focus leaves it open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inEditor = [this](QWidget *w) { return w && (w == ucEdt || ucEdt->isAncestorOf(w)); };
        if (inEditor(old) && !inEditor(now) && now && now->window() == this && ucEdt->isVisible())
            EditorDone();
    });
    // While SkipKeyPress is set, the next key that reaches the editor becomes 0 and the flag is
    // cleared, so exactly one key is dropped.
    connect(ucEdt, &ucEditor::KeyPress, this, [this](int &key) {
        if (SkipKeyPress) {
            SkipKeyPress = false;
            key = 0;
        }
    });

    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    // The panel's buttons stack down from 60 twips at 285 twips each: its 12 buttons end at 60 +
    // 12 × 285 = 3480, so the frame measures 2025 by 3540 twips.
    double y = 60;
    for (const auto &b : kPanel) {
        LvButton *lv = button(frame, b.name, QLatin1String(b.caption));
        placeT(lv, 60, y, kPanelButtonW, kPanelButtonH);
        y += kPanelButtonH;
    }
    frame->resize(TwipsToPixels(kPanelButtonW + 120), TwipsToPixels(y + 60));
    frame->hide();
    cmdSwitch = Button(QStringLiteral("Switch Tables"));
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(300);
    tmr->setSingleShot(true);
    connect(tmr, &QTimer::timeout, this, &frmMap::PanelTimerFired);
    // "More..." takes the focus on a click (its face does); the panel closes 300 ms after the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inMore = [this](QWidget *w) { return w && (w == cmdAct || cmdAct->isAncestorOf(w)); };
        if (inMore(old) && !inMore(now) && frame->isVisible())
            tmr->start();
    });

    // Connects the button found by its caption; the captions here must match those in kTopRow and
    // kPanel exactly, or Button gives nullptr.
    const auto on = [this](const QString &caption, void (frmMap::*slot)()) {
        connect(Button(caption), &LvButton::Click, this, slot);
    };
    // Links first drops any half-made link.
    connect(Button(QStringLiteral("Links")), &LvButton::Click, this, [this] {
        CancelLinkSource();
        Links();
    });
    on(QStringLiteral("More..."), &frmMap::ShowMorePanel);
    on(QStringLiteral("Open"), &frmMap::OpenDraft);
    on(QStringLiteral("Save & Exit"), &frmMap::CloseWindow);
    on(QStringLiteral("Clear all"), &frmMap::ClearMap);
    on(QStringLiteral("ClipBoard book"), &frmMap::EditClipBook);
    on(QStringLiteral("Refresh links"), &frmMap::RefreshLinks);
    on(QStringLiteral("Paste Draft"), &frmMap::PasteDraft);
    on(QStringLiteral("Show DB Grid"), &frmMap::ShowGrid);
    on(QStringLiteral("Switch Tables"), &frmMap::SwitchKind);
    // The commands of the drafts file, the query builder and the map's selections come with their own modules.
    for (const char *c : {"Delete", "Select", "Clear selections", "Save draft as", "into ClipBoard", "Edit drafts",
                          "Replace Draft", "Print Info"})
        Button(QLatin1String(c))->Enabled(false);

    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    // The popup's items call the same slots as the panel's buttons.
    connect(mnuPopUp->addAction(QStringLiteral("Refresh Links")), &QAction::triggered, this, &frmMap::RefreshLinks);
    connect(mnuPopUp->addAction(QStringLiteral("Crear All")), &QAction::triggered, this, &frmMap::ClearMap);
    connect(mnuPopUp->addAction(QStringLiteral("Close window")), &QAction::triggered, this, &frmMap::CloseWindow);
    mnuPopUp->addAction(QStringLiteral("Print Info"))->setEnabled(false);

    txtTables = new ucListBox(this, ControlBuild::CommandLibrary);
    txtTables->setObjectName(QStringLiteral("txtTables"));
    txtTables->hide();
    connect(txtTables, &ucListBox::DblClick, this, &frmMap::PickListDoubleClick);
    // The pick list hides as soon as the focus goes to another widget, or to none, and the combo
    // is enabled again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!txtTables->isHidden() && (!now || (now != txtTables && !txtTables->isAncestorOf(now)))) {
            txtTables->hide();
            cmbTbl->setEnabled(true);
        }
    });
    resize(TwipsToPixels(11100), TwipsToPixels(6270));
    // The first layout uses the starting size; after this, resizeEvent keeps it up to date.
    layoutViewport();
    wireDraftSide();
}

LvButton *frmMap::button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new LvButton(parent, ControlBuild::CommandLibrary);
    b->setObjectName(QLatin1String(name));
    b->Caption(caption);
    // `buttons` is the table that Button() searches.
    buttons.append(b);
    return b;
}

LvButton *frmMap::Button(const QString &caption) const
{
    // The first button with a matching caption wins.
    for (LvButton *b : buttons)
        if (b->Caption() == caption)
            return b;
    // "Switch Tables" is renamed at the first activation.
    if (caption == QLatin1String("Switch Tables"))
        return cmdSwitch;
    return nullptr;
}

void frmMap::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // frameExtra is the border and title bar, so the minimum applies to the window's outer size,
    // worked in twips.
    const QSize frameExtra = frameGeometry().size() - size();
    const QSizeF outer(PixelsToTwips(frameGeometry().width()), PixelsToTwips(frameGeometry().height()));
    const QSizeF min = maplayout::MinimumOuter(outer);
    if (min != outer) {
        // The resize asks for the inner size that gives the minimum outer size; the resizeEvent it
        // raises then lays out the viewport.
        resize(TwipsToPixels(min.width()) - frameExtra.width(), TwipsToPixels(min.height()) - frameExtra.height());
        return;
    }
    layoutViewport();
}

void frmMap::layoutViewport()
{
    const QSizeF outer(PixelsToTwips(frameGeometry().width()), PixelsToTwips(frameGeometry().height()));
    const QSizeF view = maplayout::ViewportSize(outer);
    // For example, an outer size of 11100 by 6270 twips gives a viewport of 10550 by 4970 twips.
    placeT(pic, kViewLeft, kViewTop, view.width(), view.height());
    // The viewport's size is read back after rounding to pixels, so the bars line up with the
    // viewport as placed.
    const QSizeF viewT(PixelsToTwips(pic->width()), PixelsToTwips(pic->height()));
    placeT(hs, kViewLeft, kViewTop + viewT.height(), viewT.width(), kBarSize);
    placeT(vs, kViewLeft + viewT.width(), kViewTop, kBarSize, viewT.height());
    scrolled();
    // An open editor stays 200 twips narrower than the surface; its height stays as it is.
    if (ucEdt->isVisible())
        ucEdt->resize(std::max(0, surface->width() - TwipsToPixels(200)), ucEdt->height());
}

// The surface's bottom-right corner stays at the viewport's; boxes keep their surface coordinates.
void frmMap::scrolled()
{
    const QSizeF viewT(PixelsToTwips(pic->width()), PixelsToTwips(pic->height()));
    // For example, hs at 3000 and a viewport 10550 twips wide put the surface at -3000 with a
    // width of 13550, so its right edge stays at 10550.
    const QRectF r = maplayout::SurfaceRect(hs->value(), vs->value(), viewT);
    placeT(surface, r.left(), r.top(), r.width(), r.height());
    // The links' lines are worked out again for the new position before the repaint.
    links.RedrawLinks();
    surface->update();
}

void frmMap::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // When the window becomes active again, a half-made link is dropped.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        CancelLinkSource();
}

// A click on the window's own background closes the panel.
void frmMap::mousePressEvent(QMouseEvent *e)
{
    QDialog::mousePressEvent(e);
    HideMorePanel();
}

void frmMap::ShowMorePanel()
{
    if (frame->isVisible())
        return;
    // The panel opens just below "More...".
    frame->move(cmdAct->x(), cmdAct->y() + cmdAct->height());
    frame->show();
    frame->raise();
    CancelLinkSource();
}

void frmMap::PanelTimerFired()
{
    tmr->stop();
    // A press on a panel button that outlasts the timer still gets its release: the panel waits for it.
    if (QApplication::mouseButtons() != Qt::NoButton && frame->isVisible()
        && frame->rect().contains(frame->mapFromGlobal(QCursor::pos()))) {
        tmr->start();
        return;
    }
    HideMorePanel();
}

void frmMap::HideMorePanel()
{
    frame->hide();
    CancelLinkSource();
    // Pending events, the panel's repaint among them, are handled before this returns.
    QApplication::processEvents();
}

void frmMap::CancelLinkSource()
{
    // Only procedure mode has link sources.
    if (!ProcMode || LinkSource.isEmpty())
        return;
    LinkSource.clear();
    for (ucTable *b : std::as_const(boxes))
        b->setMultiSelect(false);
}

void frmMap::makeLink(ucTable *box)
{
    if (!ProcMode)
        return;
    // The box's title becomes the link's source, and every box turns multi-select so the far end
    // can be picked.
    LinkSource = box->Title();
    for (ucTable *b : std::as_const(boxes))
        b->setMultiSelect(true);
}

void frmMap::ShowPickList()
{
    CancelLinkSource();
    cmbTbl->setEnabled(false);
    // The pick list drops below the combo, as wide as the combo and 3000 twips tall.
    txtTables->setGeometry(cmbTbl->x(), cmbTbl->y() + cmbTbl->height(), cmbTbl->width(), TwipsToPixels(3000));
    txtTables->show();
    txtTables->raise();
    cmdTbl->setEnabled(true);
    txtTables->setFocus();
}

void frmMap::PickListDoubleClick()
{
    // A double click adds the line under the list's current index, after FixDots; an empty line
    // adds nothing.
    const QString line = txtTables->List(txtTables->ListIndex());
    if (line.isEmpty())
        return;
    AddBox(FixDots(line));
    surface->setFocus();
}

void frmMap::PickListOk()
{
    // The CR LF appended first makes the last line a piece of its own; pieces of one character or
    // fewer, the trailing empty one among them, are skipped.
    const QStringList pieces = (txtTables->getValue() + kCrLf).split(kCrLf);
    for (const QString &p : pieces)
        if (p.size() > 1)
            AddBox(p);
    cmdTbl->setEnabled(false);
}

frmMap::~frmMap()
{
    // Focus moves while the window goes: nothing may reach boxes or members already gone.
    disconnect(ucEdt, nullptr, this, nullptr);
    if (qApp) // the thread's window may outlive the application
        disconnect(qApp, nullptr, this, nullptr);
    // Parameters are cleared only after the signals are cut, so no handler runs during the
    // teardown.
    clearParams();
}

frmMap &MapWindow()
{
    // One window per thread, made at the first call and kept until the thread ends.
    thread_local std::unique_ptr<frmMap> window;
    if (!window)
        window = std::make_unique<frmMap>();
    return *window;
}

void frmMap::Display(QString &ss, QString &s_Obj, bool &b_Procs, QString &s_File, bool &b_Ora)
{
    // With Initialised false, firstActivation rebuilds the window on every Display.
    Initialised = false;
    ProcMode = b_Procs;
    ClipBook.clear();
    MapFile = s_File;
    CurDraftNo = 0;
    IsOracle = b_Ora;
    cmdSelect->setVisible(!ProcMode);
    // The "|"-separated object list becomes the pick list's lines.
    ObjectList = QString(ss).replace(QLatin1Char('|'), kCrLf);
    StartText = s_Obj;
    answer.clear();
    TableAliases.clear();
    if (MapFile.size() >= 2)
        TableAliases = SyncAliasSection(MapFile, QString());
    cmdExec->setVisible(MapFile.size() >= 2);
    // The kind is kept so that a switch made during firstActivation can be spotted.
    const bool kind = ProcMode;
    firstActivation();
    // A draft of the other kind hides the window at once: the caller reopens it for that kind.
    if (ProcMode == kind)
        modal::ShowModal(this);
    b_Procs = ProcMode;
    // Only an answer that starts with character 1 (a box's Open) goes back in s_Obj; otherwise
    // s_Obj stays as it was given.
    if (answer.startsWith(QChar(1)))
        s_Obj = answer;
    unload();
}

// What unloading the window does to its controls: the next Display starts from the design state.
void frmMap::unload()
{
    hide();
    unloadBoxes();
    tmr->stop();
    frame->hide();
    ucEdt->hide();
    txtTables->hide();
    cmbTbl->setEnabled(true);
    cmdTbl->setEnabled(false);
    hs->setValue(0);
    vs->setValue(0);
}

void frmMap::firstActivation()
{
    CancelLinkSource();
    if (Initialised)
        return;
    Initialised = true;
    unloadBoxes();
    TableNames.clear();
    ProcNames.clear();
    // The first box goes at 250, 200 twips.
    NextBoxX = 250;
    NextBoxY = 200;
    cmbTbl->clear();
    cmbTbl->addItem(ProcMode ? QStringLiteral("Procedures") : QStringLiteral("Tables"));
    // The caption names the kind that the button switches to.
    cmdSwitch->Caption(ProcMode ? QStringLiteral("Swith Tables") : QStringLiteral("Swith Procedures"));
    for (QScrollBar *b : {hs, vs}) {
        b->setMaximum(30000);
        b->setSingleStep(300);
        b->setPageStep(3000);
    }
    surface->update();
    txtTables->Text(ObjectList);
    startContent();
}

// The start content: a draft waiting from the other kind, the automatic save of this database, one object, or
// a draft given as the start text.
void frmMap::startContent()
{
    QString text;
    int header = 1;
    // A waiting draft is used only when there is no start text; it is cleared before loading, so
    // it is used once, and an empty one still uses up its number.
    if (StartText.isEmpty() && PendingDraftNo > 0) {
        const QString draft = PendingDraft;
        const int number = PendingDraftNo;
        PendingDraftNo = 0;
        PendingDraft.clear();
        if (!draft.isEmpty()) {
            loadDraft(draft);
            CurDraftNo = number;
        }
        return;
    }
    if (StartText.isEmpty()) {
        const QString path = ProgramFolder::file(QStringLiteral("\\DBDraft.tmp"));
        if (!QFile::exists(path))
            return;
        text = textfiles::GetFileText(path);
        QFile::remove(path); // read once, whoever it belongs to
        // The saved file must begin with "::" server "." database CR LF for the current
        // connection; for "::srv.db" plus CR LF the header is 10 characters.
        const QString title =
            QStringLiteral("::") + Module().CurServer + QLatin1Char('.') + Module().CurDatabase + kCrLf;
        // A file for another database is skipped; it has already been deleted.
        if (!text.left(50).startsWith(title))
            return;
        header = int(title.size());
    } else if (!StartText.startsWith(QLatin1String("MAP{"), Qt::CaseInsensitive)) {
        AddBox(StartText);
        return;
    } else {
        text = StartText;
    }
    const bool procDraft = maplayout::IsProcedureDraft(text, header);
    // A draft of the other kind waits with number 1 while the window hides for the other kind.
    if (ProcMode != procDraft)
        leaveForOtherKind(text, 1);
    else
        loadDraft(text);
}

void frmMap::leaveForOtherKind(const QString &draft, int number)
{
    // The number goes with the draft, so startContent can restore CurDraftNo after the window
    // reopens.
    PendingDraftNo = number;
    PendingDraft = draft;
    ProcMode = !ProcMode;
    hide();
}

void frmMap::loadDraft(const QString &text)
{
    // With no DraftReader set, loading does nothing.
    if (DraftReader)
        DraftReader(text);
}

void frmMap::OpenDraft()
{
    if (!QFile::exists(MapFile)) {
        modal::MsgBox(QStringLiteral("There is no exists any draft."));
        return;
    }
    QString text = textfiles::GetFileText(MapFile);
    QString word = QStringLiteral("::");
    long n = 0;
    {
        frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
        // n is the number of the draft chosen in the list shown for "::"; 0 or less means none was
        // chosen.
        n = form.Display(text, 5, word, false, 0);
    }
    if (n <= 0)
        return;
    if (maplayout::IsProcedureDraft(text, 1) != ProcMode) {
        // The map is cleared before the window leaves for the other kind.
        ClearMap();
        leaveForOtherKind(text, int(n));
        return;
    }
    loadDraft(text);
    CurDraftNo = int(n);
}

void frmMap::PasteDraft()
{
    if (!sys::ClipboardHasText())
        return;
    const QString text = sys::ClipboardText();
    // Clipboard text of 15 characters or fewer is ignored.
    if (text.size() > 15)
        loadDraft(text);
}

void frmMap::EditClipBook()
{
    frmAddRc form;
    QString text = ClipBook;
    const QString reply = form.Display(text);
    // A reply that starts with "Cancel" keeps the old book.
    if (!reply.startsWith(QLatin1String("Cancel")))
        ClipBook = reply;
}

void frmMap::ShowGrid()
{
    // A fresh grid window starting with "Select 0"; its answer is not used.
    auto form = std::make_unique<frmGrid>();
    form->sConSave.clear();
    QString statement = QStringLiteral("Select 0");
    bool ora = IsOracle;
    form->Display(statement, ora);
}

void frmMap::SwitchKind()
{
    ClearMap();
    ProcMode = !ProcMode;
    hide();
}

void frmMap::CloseWindow()
{
    // The automatic save runs only when at least one table box exists.
    if (AutomaticSave && TableBoxCount() >= 1)
        AutomaticSave();
    hide();
}

void frmMap::LoadNameLists()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers the catalog queries; the table names are the tables followed by the
    // views.
    ProcNames = QueryToList(AddOwnerFilter(GetProfileItem(QStringLiteral("Procedures"), QString()), QString(), IsOracle));
    const QString tables = GetProfileItem(QStringLiteral("Tables"), QString());
    TableNames = QueryToList(AddOwnerFilter(tables, QStringLiteral("TABLE"), IsOracle))
                 + QueryToList(AddOwnerFilter(tables, QStringLiteral("VIEW"), IsOracle));
    QApplication::restoreOverrideCursor();
}

void frmMap::EditorDone()
{
    bool numeric = false;
    // The editor's Tag holds the parameter's number as text; without a number, the edit is
    // dropped.
    const int k = ucEdt->property("Tag").toString().toInt(&numeric);
    const QString text = ucEdt->Text();
    ucEdt->hide();
    if (numeric && ParamTextDone)
        ParamTextDone(k, text, maplayout::EditorTip(text));
}

void frmMap::unloadBoxes()
{
    // Boxes are deleted, the parameters and links cleared, and CurBox and CurLink set to 0,
    // meaning none.
    qDeleteAll(boxes);
    boxes.clear();
    clearParams();
    links.Clear();
    CurBox = 0;
    CurLink = 0;
}

QString frmMap::TableFields(const QString &name) const
{
    const std::optional<ado::Connection> &conn = Module().SharedConn;
    if (!conn)
        return QString();
    const QString sql = TableStatement(name, IsOracle);
    const CatalogRead r = ReadFieldLines(*conn, sql, false, kCrLf);
    // With no recordset, an empty error gives a message naming the statement, and any other error
    // gives "".
    if (!r.hasRecordset)
        return r.error.isEmpty() ? QStringLiteral("Error: in statement ") + sql : QString();
    return r.text;
}

void frmMap::AddBox(const QString &name)
{
    // A box that already has this title is shown again, not made twice.
    for (ucTable *b : std::as_const(boxes))
        if (b->Title() == name) {
            b->setVisible(true);
            return;
        }
    auto *box = new ucTable(surface);
    if (ProcMode)
        box->setMultiSelect(false);
    box->setVisible(true);
    box->setTitle(name);
    // A procedure box gets a fixed text naming the procedure; a table box gets the table's field
    // lines.
    box->setList(ProcMode ? QStringLiteral("   Procedure:\r\n") + name + QStringLiteral(" called\r\n") + name
                                + QStringLiteral(" calls\r\nUse Dbl_CLick\r\nto view text.\r\n")
                          : TableFields(name));
    box->MoveT(NextBoxX, NextBoxY);
    wireBox(box);
    boxes.append(box);
    // The next box goes 100 twips to the right; past 7500 it wraps to a new row 2000 twips lower,
    // starting at x 350.
    NextBoxX += box->WidthT() + 100;
    if (NextBoxX > 7500) {
        NextBoxY += 2000;
        NextBoxX = 350;
    }
}

// indexOf is -1 for an unknown box, so CurBox = indexOf + 1 becomes 0.
int frmMap::indexOf(const ucTable *box) const { return int(boxes.indexOf(box)); }

void frmMap::wireBox(ucTable *box)
{
    connect(box, &ucTable::BoxMove, this, [this, box](double x, double y) { moveBox(box, x, y); });
    connect(box, &ucTable::ItemMove, this, [this, box] {
        links.EraseBoxLinks(box->Title());
        links.RedrawLinks();
        surface->update();
    });
    // CurBox is 1-based, with 0 for none.
    connect(box, &ucTable::ExitControl, this, [this, box] { CurBox = indexOf(box) + 1; });
    connect(box, &ucTable::EnterControl, this, [this, box] {
        CurBox = indexOf(box) + 1;
        CancelLinkSource();
        links.RedrawLinks();
        surface->update(); // the current box's links turn green
    });
    connect(box, &ucTable::OpenClick, this, [this, box] {
        if (AutomaticSave)
            AutomaticSave();
        // The leading character 1 marks an Open answer, which Display copies into s_Obj.
        answer = QString(QChar(1)) + QStringLiteral("Open:") + box->Title();
        hide();
    });
    connect(box, &ucTable::MakeLink, this, [this, box] { makeLink(box); });
    connect(box, &ucTable::DelPressed, this, [this, box] { DeleteBox(indexOf(box)); });
    connect(box, &ucTable::RelPressed, this, [this, box](const QString &word) {
        CurBox = indexOf(box) + 1;
        if (IsOracle) {
            OracleLinks(box->Title(), word, context());
            box->setFocus();
        } else {
            Links(word);
        }
        surface->update();
    });
    connect(box, &ucTable::NewLink, this, [this](const QString &from, const QString &to) {
        links.AddLink(from, to);
        surface->update();
        CancelLinkSource();
    });
    connect(box, &ucTable::StartofDrag, this, [this](double x, double y) {
        DragStart = DragLast = QPointF(x, y);
        DragActive = true;
    });
    connect(box, &ucTable::StopofDrag, this, [this] {
        DragActive = false;
        links.RedrawLinks();
        surface->update();
    });
    connect(box, &ucTable::DblClick, this, [this, box] { showObject(box); });
}

void frmMap::showObject(ucTable *box)
{
    frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
    QString master = ObjectList;
    QString word = box->Title();
    long pos = 0;
    if (ProcMode) {
        bool numeric = false;
        // In procedure mode the box's Tag holds a position, -1 when it is not a number, and the
        // chooser's result is stored back in the Tag.
        pos = box->property("Tag").toString().toLong(&numeric);
        if (!numeric)
            pos = -1;
    }
    // The chooser's mode is 2 for procedures and 1 for tables.
    const long n = form.Display(master, ProcMode ? 2 : 1, word, IsOracle, pos);
    if (ProcMode)
        box->setProperty("Tag", QString::number(n));
}

void frmMap::LinkClicked(int k, qint64 t)
{
    if (!ProcMode)
        return;
    // Two clicks on the same link within 300 ms of event time open it; LastClickTime becomes -1,
    // so a third click starts a new pair.
    if (LastClickTime >= 0 && t - LastClickTime < 300 && LastClickLink == k) {
        LastClickTime = -1;
        QString from, to, item;
        if (!SplitEndpoint(links.Link(k).sStart, &from, &item))
            return;
        to = links.Link(k).sEnd;
        SplitEndpoint(to, &to, &item);
        frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
        form.Display(from, 6, to, IsOracle, 0);
        return;
    }
    LastClickTime = t;
    LastClickLink = k;
}

void frmMap::moveBox(ucTable *box, double xTek, double yTek)
{
    // The pointer's place on the surface, in twips; when MovePlace gives no place, the box stays
    // put.
    const QPointF p = surface->mapFromGlobal(QCursor::pos());
    const auto place = tablebox::MovePlace(QPointF(forms::PixelsToTwips(p.x()), forms::PixelsToTwips(p.y())), xTek, yTek);
    if (!place)
        return;
    // The old lines are erased before the move and worked out again after it.
    links.EraseBoxLinks(box->Title());
    box->MoveT(place->x(), place->y());
    links.RedrawLinks();
    surface->update();
}

std::optional<FieldPlace> frmMap::locate(const QString &title, const QString &item) const
{
    // The title "_Param" stands for the parameter boxes, not for a table box.
    if (title == QLatin1String("_Param"))
        return paramPlace(item);
    for (const ucTable *b : boxes)
        if (b->Title() == title) {
            FieldPlace p;
            if (b->GetXY(item, &p))
                return p;
            return std::nullopt;
        }
    return std::nullopt;
}

LinkDiscoveryContext frmMap::context()
{
    LinkDiscoveryContext c;
    c.procedures = ProcMode;
    c.isOracle = IsOracle;
    c.refreshing = Refreshing;
    c.objectList = ObjectList;
    c.addBox = [this](const QString &n) { AddBox(n); };
    c.drawLink = [this](const QString &f, const QString &t) { links.AddLink(f, t); };
    // When chooseTables is set it is used; otherwise a mode-1 chooser opens, whose word comes back
    // as the chosen names split by CR LF, and a result below 1 counts as cancelled.
    c.chooseTables = [this](const QStringList &tables) -> std::optional<QStringList> {
        if (chooseTables)
            return chooseTables(tables);
        frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
        QString master = tables.join(kCrLf);
        QString word = QStringLiteral("Filtr") + QChar(1);
        if (form.Display(master, 1, word, IsOracle, 0) < 1)
            return std::nullopt;
        return word.split(kCrLf, Qt::SkipEmptyParts);
    };
    return c;
}

void frmMap::Links(const QString &field)
{
    // CurBox must name a visible box.
    if (CurBox < 1 || CurBox > boxes.size() || boxes.at(CurBox - 1)->isHidden())
        return;
    ucTable *box = boxes.at(CurBox - 1);
    box->bLinked = true;
    DiscoverLinks(box->Title(), field, context());
    if (!ProcMode)
        box->setFocus();
    surface->update();
}

void frmMap::RefreshLinks()
{
    if (boxes.isEmpty())
        return;
    const int cur = CurBox;
    QStringList selected;
    // Selected links are remembered as "start end" text, because the rebuild gives the links new
    // 1-based indexes.
    for (int i = 1; i <= links.LinkCount(); ++i)
        if (links.Link(i).Selected)
            selected << links.Link(i).sStart + QLatin1Char(' ') + links.Link(i).sEnd;
    Refreshing = true;
    links.Clear();
    for (int i = 0; i < boxes.size(); ++i)
        if (!boxes.at(i)->isHidden()) {
            // CurBox steps through each visible box for Links() and is restored afterwards.
            CurBox = i + 1;
            Links();
        }
    relinkParams();
    for (int i = 1; i <= links.LinkCount(); ++i)
        if (selected.contains(links.Link(i).sStart + QLatin1Char(' ') + links.Link(i).sEnd))
            links.Link(i).Selected = true;
    Refreshing = false;
    CurBox = cur;
    links.RedrawLinks();
    surface->update();
}

void frmMap::DeleteLink(int index)
{
    links.DeleteLink(index);
    paramLinksChanged();
    surface->update();
}

void frmMap::DeleteBox(int index)
{
    ucTable *box = boxes.value(index);
    if (!box)
        return;
    box->setVisible(false);
    box->bLinked = false;
    // Hiding the last visible box clears the whole map.
    if (std::none_of(boxes.cbegin(), boxes.cend(), [](const ucTable *b) { return !b->isHidden(); })) {
        ClearMap();
        return;
    }
    links.DeleteBoxLinks(box->Title());
    paramLinksChanged();
    links.RedrawLinks();
    surface->update();
}

void frmMap::ClearMap()
{
    CurDraftNo = 0;
    unloadBoxes();
    NextBoxX = 250;
    NextBoxY = 200;
    surface->update();
}

MapSurface::MapSurface(frmMap *map, QWidget *parent) : QWidget(parent), map(map)
{
    setAcceptDrops(true); // for the feedback line of a field dragged over it
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void MapSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Scaling lets every drawing call below use twips.
    p.scale(1.0 / forms::TwipsPerPixel, 1.0 / forms::TwipsPerPixel);
    std::optional<QRectF> current;
    if (const ucTable *b = map->Box(map->CurBox - 1))
        current = QRectF(b->LeftT(), b->TopT(), b->WidthT(), b->HeightT());
    MapLinkTable &t = map->LinkTable();
    for (int i = 1; i <= t.LinkCount(); ++i) {
        const LinkRecord &r = t.Link(i);
        if (r.Erased)
            continue;
        p.setPen(QPen(t.Colour(i, current), 0));
        const LinkLines l = RouteLines(r);
        // Each link is drawn as three legs and an arrow of two strokes.
        p.drawLines(l.legs, 3);
        p.drawLines(l.arrow, 2);
    }
    if (map->DragActive && map->DragLast != map->DragStart) {
        p.setPen(QPen(QColor(0, 255, 255), 0));
        p.drawLine(map->DragStart, map->DragLast);
    }
}

void MapSurface::mouseReleaseEvent(QMouseEvent *e)
{
    map->CancelLinkSource();
    MapLinkTable &t = map->LinkTable();
    // With no links, a release does nothing, not even open the popup menu.
    if (t.LinkCount() < 1)
        return;
    if (e->button() == Qt::RightButton) {
        map->PopupMenu()->popup(e->globalPosition().toPoint());
        return;
    }
    const int k = t.HitTest(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
    if (k < 1)
        return;
    map->CurLink = k;
    // Picking a link clears the current box, and each click toggles the link's selection.
    map->CurBox = 0;
    t.Link(k).Selected = !t.Link(k).Selected;
    update();
    map->LinkClicked(k, qint64(e->timestamp()));
}

void MapSurface::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

// The feedback line follows the pointer over the surface, outside its left strip.
void MapSurface::dragMoveEvent(QDragMoveEvent *e)
{
    e->acceptProposedAction();
    const QPointF p(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
    // The line follows the pointer only while a box's drag is active, and only 100 twips or more
    // from the left edge.
    if (map->DragActive && p.x() >= 100) {
        map->DragLast = p;
        update();
    }
}

// A drop on the bare surface makes a parameter box.
void MapSurface::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The dropped text and its position, in twips, go to DropParam.
    map->DropParam(e->mimeData()->text(), forms::PixelsToTwips(e->position().x()),
                   forms::PixelsToTwips(e->position().y()));
}

} // namespace virmont
