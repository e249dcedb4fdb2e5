// Snapshot scenes of the list control's interactive parts: the pop-up menu of a right click on a word, the
// quick-search prompt over the list, and the search list with its hits.
#include "controls/listbox/Interaction.h"
#include "controls/listbox/QuickSearch.h"
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/snapshot/Scenes.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

namespace {

const QStringList CodeLines{
    QStringLiteral("Option Explicit"),
    QStringLiteral("Private mReader As New clsReader"),
    QStringLiteral("Public Sub LoadOrders(ByVal customerId As Long)/+\\"),
    QStringLiteral("  Dim total As Currency"),
    QStringLiteral("  Dim rs As Recordset"),
    QStringLiteral("  Set rs = mReader.Orders(customerId)"),
    QStringLiteral("  With rs"),
    QStringLiteral("    Do While Not .EOF/+\\"),
    QStringLiteral("      total = total + .Fields(\"Amount\").Value"),
    QStringLiteral("      .MoveNext"),
    QStringLiteral("    Loop/-\\"),
    QStringLiteral("  End With"),
    QStringLiteral("  lblTotal.Caption = Format(total, \"0.00\")"),
    QStringLiteral("End Sub/-\\"),
    QStringLiteral("Private Sub Form_Load()/+\\"),
    QStringLiteral("  LoadOrders 42"),
    QStringLiteral("End Sub/-\\"),
};

ucListBox *CodeList(QWidget *parent, int width, int height)
{
    auto *list = new ucListBox(parent);
    list->sGrid(QStringLiteral("VB"));
    list->noColor = true; // the lines carry their block marks already
    list->resize(width, height);
    list->Text(CodeLines.join(QStringLiteral("\r\n")));
    return list;
}

// A picture of a top-level widget (menu, dialog) laid over the scene at a pixel position, framed as its window.
QLabel *Overlay(QWidget *scene, QWidget *top, const QPoint &at)
{
    top->ensurePolished();
    top->adjustSize();
    auto *label = new QLabel(scene);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setPixmap(top->grab());
    label->adjustSize();
    label->move(at);
    label->raise();
    label->show();
    return label;
}

const scenes::Registrar popupMenu(
    QStringLiteral("listbox-popup-menu"),
    QStringLiteral("List control: the pop-up menu of a right click on a word of a VB text"), [] {
        auto *scene = new QWidget();
        scene->resize(760, 520);
        ucListBox *list = CodeList(scene, 560, 330);
        scene->show(); // the list lays out its rows once shown
        QCoreApplication::processEvents();
        // The right click on "Orders" in line 6: the current line moves there and the menu names the word.
        list->SetStrPos(6);
        const auto &st = list->state();
        const QString text = list->PlainText(6);
        const int k = text.indexOf(QStringLiteral("Orders")) + 3;
        const double x = st.TextLeft + list->surface()->TextWidth(text.left(k));
        const double y = st.RowHeight * (st.iCurRow - 0.5);
        QMenu *menu = list->interaction().PrepareMenu(x, y);
        const QLabel *shown = Overlay(scene, menu, QPoint(forms::TwipsToPixels(x) + 4, forms::TwipsToPixels(y) + 4));
        // Its first sub-menu, open beside it: the search commands naming the word.
        if (QMenu *search = list->menuItem(QStringLiteral("mnuSearch"))->menu())
            Overlay(scene, search, shown->geometry().topRight() + QPoint(-2, 2));
        return scene;
    });

const scenes::Registrar quickSearch(
    QStringLiteral("listbox-quick-search"),
    QStringLiteral("List control: the quick-search prompt, opened by typing, over a VB text"), [] {
        auto *scene = new QWidget();
        scene->resize(560, 360);
        ucListBox *list = CodeList(scene, 560, 360);
        Q_UNUSED(list);
        scene->show();
        QCoreApplication::processEvents();
        QInputDialog prompt;
        prompt.setWindowTitle(QCoreApplication::applicationName());
        prompt.setLabelText(listbox::QuickSearchPrompt(ControlBuild::Workbench));
        prompt.setTextValue(QStringLiteral("t"));
        Overlay(scene, &prompt, QPoint(80, 90));
        return scene;
    });

const scenes::Registrar searchList(
    QStringLiteral("listbox-search-list"),
    QStringLiteral("List control: the search list of a quick search over the lower half of the list"), [] {
        ucListBox *list = CodeList(nullptr, 560, 360);
        list->show();
        QCoreApplication::processEvents();
        listbox::Interaction &ui = list->interaction();
        ui.sWord = QStringLiteral("total");
        int request = listbox::WordRequest;
        ui.KeyPress(request);
        return static_cast<QWidget *>(list);
    });

} // namespace
