/*
 * Connects one list control's drawing surface, its pop-up search list (lbx), its history list
 * (lst), its inline edit box and its timer to the handlers of one Interaction object, and supplies
 * the process-wide services with default implementations. The constructor finds those child
 * widgets by object name, so the control must create them first. Both pop-up lists are placed over
 * the lower half of the surface. An event filter routes their keys and hides them on focus loss
 * unless a pick is under way (bListPick). It also lets the edit box commit the current line as the
 * user moves up or down.
 */
#include "controls/listbox/Interaction.h"

#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcListUi, "talvo.controls.listbox.ui")

namespace listbox {

// Shows the text read-only and unwrapped, and returns only when the dialog is closed; each vbCrLf
// becomes a single newline so that lines are not doubled.
void ShowDetailText(const QString &text)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("frmMsDet"));
    dlg.setWindowTitle(QStringLiteral("LookUp Dialog"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *view = new QPlainTextEdit(&dlg);
    view->setObjectName(QStringLiteral("txtDetail"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString shown = text;
    shown.replace(vb::vbCrLf, QStringLiteral("\n"));
    view->setPlainText(shown);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    dlg.resize(560, 420);
    modal::ShowModal(&dlg);
}

ListServices &Services()
{
    // A function-local static, built on the first call and shared by every control; callers and
    // tests change behaviour by assigning members through the returned reference. A program that
    // fails to start is only logged, and showInfo drops InfoDisplay's result.
    static ListServices services{
        &ShowDetailText,
        [](const QString &commandLine, int windowStyle) {
            QString error;
            if (!sys::StartProgram(commandLine, windowStyle, &error))
                qCInfo(lcListUi) << "not started:" << commandLine << error;
        },
        [](QMenu *menu, const QPoint &globalPos) { menu->exec(globalPos); },
        [](const QString &text) { InfoDisplay(text); },
    };
    return services;
}

namespace {

constexpr forms::Color White = forms::RGB(255, 255, 255);

// ListState and the surface's scale are in twips, so every widget geometry below goes through this
// conversion to pixels.
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

Interaction::Interaction(ucListBox &list)
    : QObject(&list)
    , m_list(list)
{
    // findChild looks the widgets up by object name; Q_ASSERT checks in debug builds that the
    // control created all four before this object.
    lbx = list.findChild<QListWidget *>(QStringLiteral("lbx"));
    lst = list.findChild<QListWidget *>(QStringLiteral("lst"));
    txtEdit = list.findChild<QLineEdit *>(QStringLiteral("txtEdit"));
    tmr = list.findChild<QTimer *>(QStringLiteral("tmr"));
    Q_ASSERT(lbx && lst && txtEdit && tmr);
    tmr->setSingleShot(false);

    forms::PictureBox *pic = list.surface();
    pic->setMouseTracking(true); // the margin tooltip follows the pointer without a button held
    connect(pic, &forms::PictureBox::KeyDown, this, &Interaction::KeyDown);
    connect(pic, &forms::PictureBox::KeyPress, this, &Interaction::KeyPress);
    connect(pic, &forms::PictureBox::MouseDown, this, &Interaction::MouseDown);
    connect(pic, &forms::PictureBox::MouseMove, this, &Interaction::MouseMove);
    connect(pic, &forms::PictureBox::MouseUp, this, &Interaction::MouseUp);
    connect(pic, &forms::PictureBox::Click, this, &Interaction::SurfaceClick);
    connect(pic, &forms::PictureBox::DblClick, this, &Interaction::SurfaceDblClick);
    connect(tmr, &QTimer::timeout, this, &Interaction::TimerTick);

    // Search list: a click, or a move with the keys, jumps; the list keeps the focus.
    lbx->setMouseTracking(true);
    // Mouse moves arrive at the viewport, not the list widget itself, so tracking and the event
    // filter are set on both.
    lbx->viewport()->setMouseTracking(true);
    connect(lbx, &QListWidget::itemClicked, this, [this](QListWidgetItem *) { SearchListClick(); });
    connect(lbx, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        // A double-click hides the list and reports a click only when a current line exists.
        HideList(lbx);
        if (m_list.state().iCurLine > 0)
            emit m_list.Click();
    });
    connect(lst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) { HistoryPicked(); });
    // One filter on all three widgets lets eventFilter handle their Enter, Escape, arrow and
    // focus-out cases in a single place.
    for (QWidget *w : {static_cast<QWidget *>(lbx), static_cast<QWidget *>(lst), static_cast<QWidget *>(txtEdit)})
        w->installEventFilter(this);
    lbx->viewport()->installEventFilter(this);

    BuildItemMenus();
    ConnectCommands();
}

Interaction::~Interaction() = default;

QAction *Interaction::item(const QString &name) const
{
    // Own items (the item menu's and the empty list's) are looked up first, so a name there
    // shadows the control's item of the same name.
    if (QAction *a = m_ownItems.value(name, nullptr))
        return a;
    return m_list.menuItem(name);
}

QStringList Interaction::history() const
{
    QStringList out;
    for (int i = 0; i < lst->count(); ++i)
        out << lst->item(i)->text();
    return out;
}

QList<SearchItem> Interaction::searchItems() const
{
    QList<SearchItem> out;
    for (int i = 0; i < lbx->count(); ++i)
        out.append({lbx->item(i)->text(), lbx->item(i)->data(Qt::UserRole).toInt()});
    return out;
}

SearchLists Interaction::ReadLists() const
{
    return {searchItems(), history(), sWord};
}

void Interaction::FillSearchList(const QList<SearchItem> &items)
{
    // QSignalBlocker keeps the rebuild from emitting the list's signals; they are unblocked when
    // it leaves scope.
    const QSignalBlocker quiet(lbx);
    lbx->clear();
    for (const SearchItem &it : items) {
        auto *entry = new QListWidgetItem(it.text);
        entry->setData(Qt::UserRole, it.line);
        lbx->addItem(entry);
    }
    // No entry is chosen until the user picks one (the first arrow key takes the first entry).
    lbx->setCurrentIndex(QModelIndex());
}

void Interaction::WriteLists(const SearchLists &lists)
{
    // Each list is rewritten only when it differs, so an unchanged list is not cleared and keeps
    // its current entry.
    if (lists.items != searchItems())
        FillSearchList(lists.items);
    if (lists.history != history()) {
        const QSignalBlocker quiet(lst);
        lst->clear();
        lst->addItems(lists.history);
    }
    sWord = lists.sWord;
}

void Interaction::PlaceOverLowerHalf(QWidget *w) const
{
    const ListState &st = m_list.state();
    const forms::PictureBox *pic = m_list.surface();
    // The widget starts one row below the middle. For example, nRows 20 gives k 11, so the top is
    // 11 row heights down and the height is the rest of the surface. Width and height are held to
    // at least one pixel.
    const int k = st.nRows / 2 + 1;
    const double left = st.TextLeft + 20;
    const double top = st.RowHeight * k;
    w->setGeometry(Px(left), Px(top), std::max(1, Px(pic->ScaleWidth() - st.TextLeft - 30)),
                   std::max(1, Px(pic->ScaleHeight() - top)));
    w->raise();
}

void Interaction::ShowSearchList()
{
    // An empty search list is never shown; bCtrlF stays set while a list or the edit box is open.
    if (lbx->count() == 0)
        return;
    PlaceOverLowerHalf(lbx);
    lbx->show();
    m_list.bCtrlF = true;
    lbx->setFocus();
}

void Interaction::HideList(QListWidget *w)
{
    w->hide();
}

void Interaction::Jump(int line)
{
    m_list.SetStrPos(line, false, false);
}

void Interaction::SearchListClick()
{
    // bListPick makes a focus loss during the jump clear the flag instead of hiding the list (see
    // the FocusOut branch), and focus is then handed back to the list.
    bListPick = true;
    if (QListWidgetItem *it = lbx->currentItem())
        m_list.SetStrPos(it->data(Qt::UserRole).toInt(), true, false);
    // The other builds leave the row as the jump drew it.
    if (m_list.build() == ControlBuild::Workbench || m_list.build() == ControlBuild::SchemeEditor) {
        const ListState &st = m_list.state();
        // Only these two builds redraw the current row after the jump.
        m_list.DrawRowAt(st.iCurRow, st.iCurLine, 0);
    }
    lbx->setFocus();
    bListPick = false;
}

void Interaction::SearchListPicked()
{
    SearchListClick();
    HideList(lbx);
    if (m_list.state().iCurLine > 0)
        emit m_list.Click();
}

void Interaction::HistoryPicked()
{
    // DoEvents below can run events that destroy the control; the QPointer turns null then, and
    // the method returns without touching it.
    const QPointer<ucListBox> alive(&m_list);
    bListPick = true;
    const int i = lst->currentRow();
    if (i < 0) {
        bListPick = false;
        return;
    }
    sWord = lst->item(i)->text();
    HideList(lst);
    m_list.bCtrlF = false;
    // The other builds keep the entry where it is.
    const bool reorder = !ReducedSearch(m_list.build());
    if (i > 0 && reorder) {
        const QSignalBlocker quiet(lst);
        QListWidgetItem *entry = lst->takeItem(i);
        lst->insertItem(0, entry);
        lst->setCurrentRow(0);
    }
    forms::DoEvents();
    if (!alive)
        return;
    // KeyPress takes its code by reference, so the HistoryRequest code has to be passed through a
    // variable.
    int request = HistoryRequest;
    KeyPress(request);
    bListPick = false;
}

void Interaction::OpenEditBox(const QString &text)
{
    const ListState &st = m_list.state();
    const forms::PictureBox *pic = m_list.surface();
    const QScrollBar *hs = m_list.horizontalBar();
    const double hsHeight = forms::PixelsToTwips(hs->isHidden() ? 0 : hs->height());
    txtEdit->setText(text);
    // The box covers the last row, lifted by the horizontal scrollbar's height when that is shown.
    // For example, RowHeight 240 and nRows 10 with no scrollbar give a top of 2140 twips. The
    // height is the rest of the surface, but never less than the line edit's minimum.
    const double top = st.RowHeight * (st.nRows - 1) - hsHeight - 20;
    const double height = pic->ScaleHeight() - st.RowHeight * (st.nRows - 1);
    txtEdit->setGeometry(Px(st.TextLeft + 20), std::max(0, Px(top)),
                         std::max(1, Px(pic->ScaleWidth() - st.TextLeft - 30)),
                         std::max(txtEdit->minimumSizeHint().height(), Px(height)));
    m_list.bCtrlF = true;
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
}

void Interaction::EditCommit()
{
    const int cur = m_list.state().iCurLine;
    const QString text = txtEdit->text();
    // Only a changed text is reported through UpdateString; the store itself is not written here.
    if (text != m_list.PlainText(cur))
        emit m_list.UpdateString(cur, text);
}

bool Interaction::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Pointer moves over the search list are reported as the control's own MouseMove in twips;
    // returning false still lets the list handle them.
    if (watched == lbx->viewport() && type == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        int button = forms::MouseButtons(me->buttons());
        int shift = forms::ShiftState(me->modifiers());
        double x = forms::PixelsToTwips(me->position().x());
        double y = forms::PixelsToTwips(me->position().y());
        emit m_list.MouseMove(button, shift, x, y);
        return false;
    }
    if (type == QEvent::FocusOut) {
        if (watched == lbx || watched == lst) {
            auto *w = static_cast<QListWidget *>(watched);
            // A pick under way consumes the flag and keeps the list open; otherwise losing focus
            // hides the list and ends the search mode.
            if (bListPick) {
                bListPick = false;
            } else {
                w->hide();
                m_list.bCtrlF = false;
            }
        } else if (watched == txtEdit) {
            m_list.bCtrlF = false;
            // The edit box is cleared when it loses focus, so text not committed with Enter or an
            // arrow key is lost.
            txtEdit->clear();
            txtEdit->hide();
        }
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    const int code = forms::KeyCode(*ke);
    const int ascii = forms::KeyAscii(*ke);
    if (watched == lbx) {
        // ASCII 13 is Enter and 27 is Escape: Enter jumps and hides, Escape hides and tells the
        // host.
        if (ascii == 13) {
            SearchListPicked();
            return true;
        }
        if (ascii == 27) {
            HideList(lbx);
            emit m_list.lbxEscape();
            return true;
        }
        if (m_forwarding)
            return false;
        // The list moves first; a changed row jumps as a click does.
        const int before = lbx->currentRow();
        // The key is sent to the list again with m_forwarding set, so the nested filter call
        // returns false and the list moves normally. Returning true afterwards stops the original
        // key from being handled twice.
        m_forwarding = true;
        QCoreApplication::sendEvent(lbx, event);
        m_forwarding = false;
        if (lbx->currentRow() != before && lbx->currentRow() >= 0 && !lbx->isHidden())
            SearchListClick();
        return true;
    }
    if (watched == lst) {
        if (ascii == 13) {
            HistoryPicked();
            HideList(lst);
            return true;
        }
        if (ascii == 27) {
            HideList(lst);
            emit m_list.lbxEscape();
            return true;
        }
        return false;
    }
    if (watched == txtEdit) {
        const ListState &st = m_list.state();
        // st is a reference to the control's state, so after LineUp it already holds the new
        // current line, whose text is loaded into the box.
        if (code == forms::vbKeyUp) {
            EditCommit();
            m_list.LineUp();
            txtEdit->setText(m_list.PlainText(st.iCurLine));
            return true;
        }
        if (code == forms::vbKeyDown) {
            EditCommit();
            m_list.LineDown();
            txtEdit->setText(m_list.PlainText(st.iCurLine));
            // When the new line falls past the shown rows, the page scrolls; for example, iTopLine
            // 1, nRows 20 and iCurLine 21 give 20 >= 20.
            if (st.iCurLine - st.iTopLine >= st.nRows)
                m_list.ScrollForward();
            return true;
        }
        if (ascii == 13) {
            EditCommit();
            // Moving focus to the surface fires the FocusOut branch above, which clears and hides
            // the box.
            m_list.surface()->setFocus();
            return true;
        }
        if (ascii == 27) {
            // Escape discards the typed text without committing it.
            txtEdit->clear();
            txtEdit->hide();
            return true;
        }
    }
    return false;
}

} // namespace listbox
