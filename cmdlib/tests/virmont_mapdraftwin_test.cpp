// The schema map window's drafts, parameter boxes, whole-map commands and query builder on the Sales sample:
// drops, moves, the editor and its keys, saving and loading drafts, the automatic save, Print Info and Select.
#include "cmdlib/MapDrafts.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/frmMap.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/ucParam.h"
#include "cmdlib/ucTable.h"
#include "controls/LvButton.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Each test gets its own scripted modal layer, action object and map window. The tests read the
// recorded prompts from script and set its answers through inputAnswers, msgBoxAnswers and onForm.
// SetUp connects the action object to the Sales sample and hands that connection to Module(),
// where the map window finds it.
class MapDraftWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the sample database and the SQL Server profile must be present under the program
        // folder, or every test here is skipped.
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db")))
            || !QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Profiles\\MSSQL.txt"))))
            GTEST_SKIP() << "the sample server and its profile are not in this build";
        // INIT, SETDB and CONNECT must run in this order, and each must succeed before the next.
        // CONNECT is checked only for a reply that does not start with "Error".
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        ASSERT_FALSE(send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")).startsWith("Error"));
        // The map reads its connection, server and database from Module(), not from the action
        // object, so all three are set here.
        Module().SharedConn = a.connection();
        Module().CurServer = "SAMPLE";
        Module().CurDatabase = "Sales";
        // ObjectList is a CR LF-separated list of names. The automatic-save test passes it to
        // Display.
        map.ObjectList = "Customers\r\nOrders\r\nPayments\r\n";
        // A leftover automatic save from an earlier test or run would otherwise be restored by
        // Display and change what the tests see.
        QFile::remove(drafts::AutoSavePath());
    }
    // Dropping the shared connection keeps the next test from inheriting it.
    void TearDown() override { Module().SharedConn.reset(); }

    // Searches the box's field list in order and gives -1 when no row has exactly that text.
    int row(ucTable *box, const QString &name)
    {
        for (int i = 0; i < box->fieldList()->count(); ++i)
            if (box->fieldList()->item(i)->text() == name)
                return i;
        return -1;
    }
    // Box indexes are 0-based. Selecting a row here is what later shows up in List(), in Selected=
    // in drafts, and in the SELECT column list.
    void select(int boxIndex, const QString &name)
    {
        ucTable *b = map.Box(boxIndex);
        b->fieldList()->item(row(b, name))->setSelected(true);
    }
    // Orders and Customers, CustomerID of Orders selected, the link between them, and a parameter box on
    // Orders.OrderDate.
    void buildMap()
    {
        map.AddBox("Orders");
        map.AddBox("Customers");
        select(0, "CustomerID");
        // This is link 1. DropParam below adds link 2.
        map.LinkTable().AddLink("Orders.CustomerID", "Customers.CustomerID");
        // DragStart lies left of the drop at 400, so the parameter box's left edge is placed at
        // the drop point rather than its right edge.
        map.DragStart = QPointF(300, 300);
        map.DropParam("Orders.OrderDate", 400, 2600);
    }

    modal::ScopedScript script;
    clsAction a;
    frmMap map;
};

} // namespace

TEST_F(MapDraftWindow, DroppedFieldMakesALinkedConditionBox)
{
    buildMap();
    ASSERT_EQ(map.ParamBoxCount(), 1);
    ucParam *p = map.ParamBox(0);
    // The title is " AND " + the dropped text + "=@" + the part after the last dot. For example,
    // SALES.ORDERS.STATUS gives @STATUS.
    EXPECT_EQ(p->Title(), " AND Orders.OrderDate=@OrderDate");
    EXPECT_EQ(p->sLinkTbl, "Orders.OrderDate");
    // 400 twips at 15 twips per pixel is 26.67 pixels. That rounds to 27 pixels, which is 405
    // twips.
    EXPECT_EQ(p->LeftT(), 405) << "left edge at the drop, whole pixels";
    ASSERT_EQ(map.LinkTable().LinkCount(), 2);
    // The parameter box's link stores its end as "_Param." plus the box number. The box keeps that
    // link's 1-based number in iLinkIndx.
    EXPECT_EQ(map.LinkTable().Link(2).sEnd, "_Param.0");
    EXPECT_EQ(p->iLinkIndx, 2);
    EXPECT_EQ(map.LinkTable().Link(2).EndX, p->LeftT()) << "the link ends at the box";

    // Left of the drag's start: the right edge at the pointer. A text without a usable "." links nothing.
    map.DropParam(".x", 200, 900);
    // Without a usable table.field, the dropped text becomes the title unchanged.
    EXPECT_EQ(map.ParamBox(1)->Title(), ".x");
    // The drop at 200 is left of DragStart 300, so the right edge goes at the pointer. 200 twips
    // is 13.33 pixels, which rounds to 13 pixels, or 195 twips.
    EXPECT_EQ(map.ParamBox(1)->LeftT() + map.ParamBox(1)->WidthT(), 195);
    // iLinkIndx 0 marks a box with no link, and the link count stays at 2.
    EXPECT_EQ(map.ParamBox(1)->iLinkIndx, 0);
    EXPECT_EQ(map.LinkTable().LinkCount(), 2);

    // A real drop on the surface.
    auto *data = new QMimeData;
    data->setText("Orders.Freight");
    // The event is sent straight to the surface's event handler, so no drag session is needed.
    // QDropEvent does not take ownership of the mime data, so the test deletes it afterwards.
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject *>(map.Surface())->event(&drop); // straight to the surface, no drag in progress
    ASSERT_EQ(map.ParamBoxCount(), 3);
    EXPECT_EQ(map.ParamBox(2)->Title(), " AND Orders.Freight=@Freight");
    delete data;

    // In ProcMode a drop still makes a box, but its title is the placeholder comment instead of a
    // condition.
    map.ProcMode = true;
    map.DropParam("Orders.OrderID", 900, 900);
    ASSERT_EQ(map.ParamBoxCount(), 4);
    EXPECT_EQ(map.ParamBox(3)->Title(), "Put comments here.");
}

TEST_F(MapDraftWindow, RefreshLinksKeepsParameterLinks)
{
    buildMap();
    map.DropParam("Customers.City", 1400, 3200);
    // Deleting box 1 hides it and removes its link, link 3.
    map.DeleteParam(1);
    // Link 2 is selected before the rebuild to show that RefreshLinks carries selection across
    // renumbering.
    map.LinkTable().Link(2).Selected = true;
    map.RefreshLinks();
    int k = 0;
    // Link numbers run from 1 to LinkCount inclusive.
    for (int i = 1; i <= map.LinkTable().LinkCount(); ++i) {
        EXPECT_NE(map.LinkTable().Link(i).sEnd, "_Param.1") << "a deleted box gets no link back";
        if (map.LinkTable().Link(i).sEnd == "_Param.0")
            k = i;
    }
    ASSERT_GT(k, 0);
    EXPECT_EQ(map.ParamBox(0)->iLinkIndx, k) << "the box follows its link's new number";
    EXPECT_TRUE(map.LinkTable().Link(k).Selected) << "its selection kept";
    EXPECT_FALSE(map.ParamBox(0)->isHidden());
}

TEST_F(MapDraftWindow, BoxMovesEditsAndDeletes)
{
    buildMap();
    map.DropParam("Orders.Freight", 400, 3200);
    map.DropParam("Customers.City", 1400, 3200);
    // The window is shown so the text field has real geometry, can take focus and can receive
    // mouse and key events.
    map.resize(1000, 700);
    map.show();
    QApplication::processEvents();
    ucParam *p = map.ParamBox(0);
    QWidget *txt = p->textField();

    // The pull passes 100 twips (6 pixels are 90, 7 are 105) before the box moves; then every move counts.
    QList<QPointF> moves;
    // Every BoxMove signal the parameter box emits is collected with the press offset it carries.
    QObject::connect(p, &ucParam::BoxMove, [&](double x, double y) { moves << QPointF(x, y); });
    QTest::mousePress(txt, Qt::LeftButton, {}, QPoint(10, 5));
    // From the press at (10,5), a move to (16,5) is 6 pixels, or 90 twips. That is under the
    // 100-twip pull, so no move is emitted.
    QMouseEvent m6(QEvent::MouseMove, QPointF(16, 5), txt->mapToGlobal(QPointF(16, 5)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(txt, &m6);
    EXPECT_TRUE(moves.isEmpty());
    // The move to (10,12) is 7 pixels down, or 105 twips, which passes the pull. The move carries
    // the press point (10,5) as (150,75) twips.
    QMouseEvent m7(QEvent::MouseMove, QPointF(10, 12), txt->mapToGlobal(QPointF(10, 12)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(txt, &m7);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0], QPointF(150, 75)) << "the press point inside the text field";
    QApplication::sendEvent(txt, &m6);
    EXPECT_EQ(moves.size(), 2) << "once moving, every move";
    QTest::mouseRelease(txt, Qt::LeftButton, {}, QPoint(10, 12));
    // A press exactly at (0,0) in the text field does not arm the drag, so even a 40-pixel pull
    // emits nothing.
    QMouseEvent corner(QEvent::MouseButtonPress, QPointF(0, 0), txt->mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(txt, &corner);
    QMouseEvent far(QEvent::MouseMove, QPointF(40, 40), txt->mapToGlobal(QPointF(40, 40)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(txt, &far);
    EXPECT_EQ(moves.size(), 2) << "a press at the very corner starts no drag";
    QTest::mouseRelease(txt, Qt::LeftButton, {}, QPoint(40, 40));

    // A move follows the pointer less the press point; its link is routed to the new place. Too near the edge:
    // the box stays.
    QCursor::setPos(map.Surface()->mapToGlobal(QPoint(200, 300)));
    // The block runs only if the pointer really landed at (200,300), because setting the cursor
    // position can have no effect on some display setups.
    if (map.Surface()->mapFromGlobal(QCursor::pos()) == QPoint(200, 300)) {
        // The pointer at (200,300) pixels is (3000,4500) twips. Less the press point (150,75), the
        // box goes to (2850,4425), and its link end follows to 2850.
        emit p->BoxMove(150, 75);
        EXPECT_EQ(p->LeftT(), 2850);
        EXPECT_EQ(p->TopT(), 4425);
        EXPECT_EQ(map.LinkTable().Link(p->iLinkIndx).EndX, 2850);
        // At 15 pixels from the left, the box would come too near the edge, so the move is refused
        // and LeftT stays 2850.
        QCursor::setPos(map.Surface()->mapToGlobal(QPoint(15, 300)));
        emit p->BoxMove(150, 75);
        EXPECT_EQ(p->LeftT(), 2850);
    }

    // A double click opens the editor as Enter does.
    QTest::mouseDClick(txt, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(map.Editor()->isVisible());
    // EditorDone closes the editor and writes its text back to the box, so the Enter check below
    // starts with the editor closed.
    map.EditorDone();

    // Enter opens the editor on the text, light cyan marks the focus; leaving the editor puts the text back.
    txt->setFocus();
    QApplication::processEvents();
    // The text field's window colour turns light cyan only while it has focus.
    EXPECT_EQ(txt->palette().color(QPalette::Window), QColor(192, 255, 255));
    QTest::keyClick(txt, Qt::Key_Return);
    ASSERT_TRUE(map.Editor()->isVisible());
    EXPECT_EQ(map.Editor()->Text(), " AND Orders.OrderDate=@OrderDate\r\n") << "the editor's lines end with CR LF";
    // The editor's Tag names the parameter box being edited, here box 0.
    EXPECT_EQ(map.Editor()->property("Tag").toString(), "0");
    map.Editor()->Text(" AND Orders.OrderDate>@From\r\n AND Orders.OrderDate<@To");
    map.EditorDone();
    EXPECT_FALSE(map.Editor()->isVisible());
    // The title takes the editor's text, including the CR LF that the editor keeps at the end.
    EXPECT_EQ(p->Title(), " AND Orders.OrderDate>@From\r\n AND Orders.OrderDate<@To\r\n");
    // The tooltip is the title's first 40 characters, with each CR and each LF shown as a space.
    // That is why three spaces come before the second AND.
    EXPECT_EQ(p->textField()->toolTip(), " AND Orders.OrderDate>@From   AND Orders");

    // Delete on box 0 (link 2 of 4): hidden, its link gone, the later boxes follow their links' new numbers.
    ASSERT_EQ(map.LinkTable().LinkCount(), 4);
    // The Delete key in the text field deletes box 0 and its link 2. Links 3 and 4 become 2 and 3.
    QTest::keyClick(txt, Qt::Key_Delete);
    EXPECT_TRUE(p->isHidden());
    ASSERT_EQ(map.LinkTable().LinkCount(), 3);
    EXPECT_EQ(map.ParamBox(1)->iLinkIndx, 2);
    EXPECT_EQ(map.LinkTable().Link(2).sEnd, "_Param.1");
    EXPECT_EQ(map.ParamBox(2)->iLinkIndx, 3);
    // Hidden boxes keep their numbers, so the box count does not drop.
    EXPECT_EQ(map.ParamBoxCount(), 3) << "a deleted box still counts";

    // Deleting the Customers box takes its links, and the parameter box on Customers.City goes with its link.
    map.DeleteBox(1);
    EXPECT_TRUE(map.ParamBox(2)->isHidden());
    EXPECT_FALSE(map.ParamBox(1)->isHidden());
    EXPECT_EQ(map.ParamBox(1)->iLinkIndx, 1);
    map.hide();
}

TEST_F(MapDraftWindow, DraftRoundTripThroughTheMap)
{
    buildMap();
    // A multi-line title checks that CR LF inside the text survives saving and loading.
    map.ParamBox(0)->setTitle(" AND Orders.OrderDate>@d\r\n AND Orders.Freight>0");
    map.LinkTable().Link(2).Selected = true;
    map.LinkTable().EraseBoxLinks("Customers");
    // MoveT positions are in twips. 3300 and 600 are whole pixels (220 and 40), so they are saved
    // unchanged.
    map.Box(1)->MoveT(3300, 600);
    map.LinkTable().RedrawLinks();
    const QString body = map.BuildBody();
    // Table lines come first, then links, then parameter lines. Orders was placed at (250,200),
    // which rounds to whole pixels as 255 (17 px) and 195 (13 px). Each selected field name is
    // followed by "|".
    EXPECT_TRUE(body.startsWith("Table Name=Orders,Left=255,Top=195,Selected=CustomerID|,\r\n"
                                "Table Name=Customers,Left=3300,Top=600,Selected=,\r\n"
                                "Link dx="))
        << body.toStdString();
    // The join link is not selected, so it saves Selected=False. The parameter line's
    // Selected=True comes from its selected link 2. The text is wrapped in {{ }} so it can hold
    // commas and CR LF.
    EXPECT_TRUE(body.endsWith(",Selected=False,sStart=Orders.CustomerID,sEnd=Customers.CustomerID,\r\n"
                              "Param Name=_Param.0,From=Orders.OrderDate,Left=405,Top=2595,Selected=True,"
                              "Text={{ AND Orders.OrderDate>@d\r\n AND Orders.Freight>0}},\r\n"))
        << body.toStdString();

    map.ClearMap();
    EXPECT_EQ(map.TableBoxCount(), 0);
    EXPECT_EQ(map.ParamBoxCount(), 0);
    EXPECT_EQ(map.LinkTable().LinkCount(), 0);
    map.LoadDraft("::t\r\nMap{Table\r\n" + body + "}\r\n");
    EXPECT_EQ(map.BuildBody(), body) << "the draft comes back the same";
    // List gives each selected field name followed by CR LF.
    EXPECT_EQ(map.Box(0)->List(), "CustomerID\r\n");

    // Two visible parameter boxes with a hidden one between them: numbered 0 and 1, each linked to its own field.
    map.DropParam("Orders.Freight", 400, 3200);
    map.DropParam("Customers.City", 1400, 3200);
    map.DeleteParam(1);
    // When saving, hidden boxes are skipped and visible ones are numbered again from 0. The box on
    // Customers.City becomes _Param.1, not _Param.2.
    const QString three = map.BuildBody();
    EXPECT_TRUE(three.contains("Param Name=_Param.0,From=Orders.OrderDate,")) << three.toStdString();
    EXPECT_TRUE(three.contains("Param Name=_Param.1,From=Customers.City,")) << three.toStdString();
    EXPECT_FALSE(three.contains("_Param.2"));
    // Loading replaces the current map, so only the two saved parameter boxes come back.
    map.LoadDraft(three);
    ASSERT_EQ(map.ParamBoxCount(), 2);
    QStringList ends;
    for (int i = 1; i <= map.LinkTable().LinkCount(); ++i)
        ends << map.LinkTable().Link(i).sStart + ">" + map.LinkTable().Link(i).sEnd;
    EXPECT_TRUE(ends.contains("Orders.OrderDate>_Param.0")) << ends.join(' ').toStdString();
    EXPECT_TRUE(ends.contains("Customers.City>_Param.1")) << ends.join(' ').toStdString();

    // A draft whose parameter line names another box number still links the box it loads.
    map.LoadDraft("Table Name=Orders,Left=250,Top=200,Selected=,\r\n"
                  "Param Name=_Param.7,From=Orders.OrderID,Left=x,Top=1000,Selected=True,Text={{c}},\r\n"
                  "Table Name=Orders,Left=abc,Top=10,Selected=,\r\n"
                  "Table Name=Customers,Left=3000,Top=900,Selected=,\r\n");
    // The loaded box takes the next free number, 0, whatever number its Name= holds, and its link
    // ends at "_Param.0".
    ASSERT_EQ(map.ParamBoxCount(), 1);
    EXPECT_EQ(map.LinkTable().Link(1).sEnd, "_Param.0");
    EXPECT_TRUE(map.LinkTable().Link(1).Selected);
    // The second Orders line adds no third box, and the Customers line after it still loads.
    EXPECT_EQ(map.TableBoxCount(), 2) << "non-numeric positions leave the boxes placed; reading goes on";
    EXPECT_EQ(map.Box(1)->LeftT(), 3000);
    // Orders' Left=250 rounds to 255 as before.
    EXPECT_EQ(map.Box(0)->LeftT(), 255);

    // A parameter box whose start box is missing is placed without a link; saved from its From= value.
    map.LoadDraft("Table Name=Orders,Left=250,Top=200,Selected=,\r\n"
                  "Param Name=_Param.0,From=Gone.ID,Left=400,Top=1000,Selected=True,Text={{x}},\r\n");
    EXPECT_EQ(map.LinkTable().LinkCount(), 0);
    // With no start box there is no link. The saved line has no Selected= field, and From= is
    // written back as it was read. 400 and 1000 round to 405 and 1005.
    EXPECT_TRUE(map.BuildBody().endsWith("Param Name=_Param.0,From=Gone.ID,Left=405,Top=1005,Text={{x}},\r\n"));

    // Hostile names stay names: boxes without fields, nothing run.
    map.LoadDraft("Table Name=x'; drop table Orders --,Left=250,Top=200,Selected=,\r\n");
    EXPECT_EQ(map.Box(0)->fieldList()->count(), 0);
    map.ClearMap();
    map.AddBox("Orders");
    // Adding Orders afterwards still lists fields, so loading that name left the Sales table
    // unchanged.
    EXPECT_GT(map.Box(0)->fieldList()->count(), 0) << "the table is still there";
}

TEST_F(MapDraftWindow, SavingReplacingAndTheClipboard)
{
    const QString dir = testsupport::freshFolder("mapfile");
    map.MapFile = dir + "/SalesMap.txt";
    // With no table box, SaveDraft only prompts and creates no file.
    map.SaveDraft();
    EXPECT_EQ(script->lastPrompt(), "First place tables for a query and then press the button.");
    EXPECT_FALSE(QFile::exists(map.MapFile)) << "nothing stored";

    buildMap();
    // Each SaveDraft uses one scripted answer as its draft title and appends the draft to the map
    // file, so the file ends up with First, Second and Third in that order.
    script->inputAnswers = {"First", "Second", "Third"};
    map.SaveDraft();
    map.SaveDraft();
    map.SaveDraft();
    const QString file = testsupport::readFile(map.MapFile);
    EXPECT_TRUE(file.startsWith("::First\r\nMap{Table\r\nTable Name=Orders,"));
    // TitleLineStart(file, n) gives the offset of the n-th draft's title line. Here it confirms
    // that a third draft exists.
    EXPECT_EQ(drafts::TitleLineStart(file, 3) > 0, true);
    EXPECT_EQ(script->records.back().title, "Saving draft");

    // Replace draft 2: drafts 1 and 3 and the title line stay.
    map.CurDraftNo = 2;
    map.Box(0)->MoveT(900, 900);
    map.ReplaceDraftCommand();
    EXPECT_EQ(script->lastPrompt(), "Draft [Second] replaced successfully.");
    EXPECT_EQ(map.CurDraftNo, 2);
    const QString after = testsupport::readFile(map.MapFile);
    // The text before draft 2's title and the text from draft 3's title on must match byte for
    // byte. Together they show that only draft 2's block changed.
    EXPECT_EQ(after.left(drafts::TitleLineStart(after, 2)), file.left(drafts::TitleLineStart(file, 2)));
    EXPECT_EQ(after.mid(drafts::TitleLineStart(after, 3)), file.mid(drafts::TitleLineStart(file, 3)));
    EXPECT_TRUE(after.contains("::Second\r\nMap{Table\r\nTable Name=Orders,Left=900,Top=900,"));

    // A read-only map file: the message says why, the file is intact.
    QFile::setPermissions(map.MapFile, QFile::ReadOwner);
    map.ReplaceDraftCommand();
    EXPECT_TRUE(script->lastPrompt().startsWith("The draft is not saved: ")) << script->lastPrompt().toStdString();
    EXPECT_EQ(testsupport::readFile(map.MapFile), after.toUtf8());
    QFile::setPermissions(map.MapFile, QFile::ReadOwner | QFile::WriteOwner);

    // Cancel in the title box puts the body on the clipboard; so does "into ClipBoard".
    script->inputAnswers = {QString()};
    // ClipBook is emptied so the check below sees only this save and the CopyDraft that follows.
    // Each adds the body and a blank line.
    map.ClipBook.clear();
    map.SaveDraft();
    EXPECT_EQ(script->lastPrompt(), "Data is placed into Clipboard.");
    EXPECT_EQ(sys::ClipboardText(), map.BuildBody());
    map.CopyDraft();
    EXPECT_EQ(map.ClipBook, map.BuildBody() + "\r\n\r\n" + map.BuildBody() + "\r\n\r\n");
    // Going to the clipboard does not change MapFile.
    EXPECT_EQ(map.MapFile, dir + "/SalesMap.txt");

    // Clear all: no draft to replace; Paste Draft of the clipboard brings the map back.
    map.ClearMap();
    map.ReplaceDraftCommand();
    EXPECT_EQ(script->lastPrompt(), "There is no Draft to replace yet.");
    // The clipboard still holds the body from the cancelled save, so the two table boxes come
    // back.
    map.PasteDraft();
    EXPECT_EQ(map.TableBoxCount(), 2);
    sys::SetClipboardText("not a draft at all, just words\r\n");
    map.PasteDraft();
    // The clipboard text here holds no draft lines.
    EXPECT_EQ(map.TableBoxCount(), 0) << "a text that is no draft gives an empty map";
    map.AddBox("Orders");
    EXPECT_EQ(map.TableBoxCount(), 1) << "the map stays usable";
}

TEST_F(MapDraftWindow, AutomaticSaveOnClosingComesBackAtOpening)
{
    buildMap();
    const QString body = map.BuildBody();
    // CloseWindow writes the automatic save when the map has boxes.
    map.CloseWindow();
    const QString path = drafts::AutoSavePath();
    ASSERT_TRUE(QFile::exists(path));
    // The automatic save must not be readable by group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // The title line is "::" + server + "." + database, and the body is wrapped in Map{Table ...
    // }.
    EXPECT_EQ(testsupport::readFile(path), ("::SAMPLE.Sales\r\nMap{Table\r\n" + body + "}\r\n").toUtf8());

    QString seen;
    // onForm runs when a form is shown. Reading the map body at that moment shows what Display
    // loaded before the map appeared.
    script->onForm = [&](QWidget *w) {
        if (w == &map)
            seen = map.BuildBody();
        return 0;
    };
    QString list = map.ObjectList, start, file;
    bool procs = false, ora = false;
    map.Display(list, start, procs, file, ora);
    EXPECT_EQ(seen, body) << "reopening restores the automatic save";
    // Display deletes the automatic save after reading it, so it is restored only once.
    EXPECT_FALSE(QFile::exists(path)) << "read once";

    // Foreign, truncated or broken files are dropped at opening; a cut body loads as far as it goes.
    int seenBoxes = -1;
    script->onForm = [&](QWidget *w) {
        if (w == &map)
            seenBoxes = map.TableBoxCount();
        return 0;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        int boxes;
    };
    // A save is restored only when its title matches the current server and database. A cut body
    // loads up to the last complete line, which here is one Orders box.
    const Case files[] = {
        {"another database", "::SAMPLE.Other\r\nMap{Table\r\nTable Name=Orders,Left=1,Top=1,\r\n}\r\n", 0},
        {"truncated title", "::SAMPLE.Sa", 0},
        {"no draft", "\x01\x02\xff\xfe garbage", 0},
        {"empty", "", 0},
        {"cut body", "::SAMPLE.Sales\r\nMap{Table\r\nTable Name=Orders,Left=300,Top=300,\r\nTable Na", 1},
    };
    for (const Case &c : files) {
        testsupport::writeFile(path, c.bytes);
        seenBoxes = -1;
        map.Display(list, start, procs, file, ora);
        EXPECT_EQ(seenBoxes, c.boxes) << c.what;
        // Every case is deleted after reading, including the ones that were dropped.
        EXPECT_FALSE(QFile::exists(path)) << c.what << ": read once";
    }

    // "Save & Exit" with no box writes nothing; an older automatic save stays untouched.
    testsupport::writeFile(path, "::SAMPLE.Sales\r\nold\r\n");
    // With an empty map, CloseWindow writes nothing, so the older file keeps its text.
    map.ClearMap();
    map.CloseWindow();
    EXPECT_EQ(testsupport::readFile(path), "::SAMPLE.Sales\r\nold\r\n");

    // A save that cannot be written says so.
    QFile::remove(path);
    // With a folder at the save path, the file cannot be opened for writing, and CloseWindow
    // reports the failure.
    QDir().mkpath(path); // a folder in the file's place
    map.AddBox("Orders");
    map.CloseWindow();
    EXPECT_TRUE(script->lastPrompt().startsWith("The draft is not saved: ")) << script->lastPrompt().toStdString();
    QDir(path).removeRecursively();
}

TEST_F(MapDraftWindow, WholeMapCommands)
{
    buildMap();
    map.LinkTable().Link(1).Selected = true;
    select(1, "City");
    // ClearSelections clears selected fields in every box and every selected link, but moves
    // nothing.
    map.ClearSelections();
    EXPECT_EQ(map.Box(0)->List(), "");
    EXPECT_EQ(map.Box(1)->List(), "");
    EXPECT_FALSE(map.LinkTable().Link(1).Selected);
    EXPECT_EQ(map.Box(0)->LeftT(), 255) << "boxes stay where they are";

    // Delete asks about the current box, else about the selected link; only OK acts.
    map.CurBox = 2;
    script->msgBoxAnswers = {modal::vbCancel};
    map.DeleteCurrent();
    EXPECT_EQ(script->lastPrompt(), "Do you really want to delete Customers ?");
    EXPECT_EQ(script->records.back().title, "Delete");
    EXPECT_FALSE(map.Box(1)->isHidden());
    // With no current box, Delete asks about the current link instead.
    map.CurBox = 0;
    map.CurLink = 1;
    script->msgBoxAnswers = {modal::vbOK};
    map.DeleteCurrent();
    EXPECT_EQ(script->lastPrompt(), "Do you really want to delete selected link?");
    // Removing link 1 makes the parameter's link 2 become link 1. CurLink is reset to 0.
    EXPECT_EQ(map.LinkTable().LinkCount(), 1);
    EXPECT_EQ(map.CurLink, 0);
    EXPECT_EQ(map.ParamBox(0)->iLinkIndx, 1) << "the parameter box follows its link's new number";
    const size_t asked = script->records.size();
    // With neither a current box nor a current link, Delete returns without any prompt.
    map.DeleteCurrent();
    EXPECT_EQ(script->records.size(), asked) << "nothing current: nothing asked";

    // Print Info shows the report in the look-up window.
    QString master;
    script->onForm = [&](QWidget *w) {
        if (auto *f = qobject_cast<frmMsDet *>(w))
            master = f->ucMast->Text();
        return 0;
    };
    // The join is added back so the report covers a map with both tables linked.
    map.LinkTable().AddLink("Orders.CustomerID", "Customers.CustomerID");
    map.PrintInfo();
    EXPECT_TRUE(master.contains("::Orders")) << master.toStdString();
    EXPECT_TRUE(master.contains("::Customers")) << master.toStdString();

    // Clear all: boxes gone, the next box at (250, 200), no draft shown.
    map.CurDraftNo = 3;
    map.ClearMap();
    EXPECT_EQ(map.TableBoxCount(), 0);
    EXPECT_EQ(map.ParamBoxCount(), 0);
    EXPECT_EQ(map.CurDraftNo, 0);
    EXPECT_EQ(map.NextBoxX, 250);
    EXPECT_EQ(map.NextBoxY, 200);
    map.DropParam("Orders.OrderID", 500, 500);
    // Numbering starts again from 0 after ClearMap.
    EXPECT_EQ(map.ParamBoxCount(), 1) << "a later drop takes box 0";
}

TEST_F(MapDraftWindow, SelectPutsTheStatementOnTheClipboard)
{
    map.SelectQuery();
    EXPECT_EQ(script->lastPrompt(), "First place tables for query and then press the button.");
    map.AddBox("Orders");
    map.SelectQuery();
    EXPECT_EQ(script->lastPrompt(), "There are no selected fields for the query.");

    map.AddBox("Customers");
    select(0, "OrderID");
    select(0, "CustomerID");
    select(1, "CompanyName");
    map.LinkTable().AddLink("Orders.CustomerID", "Customers.CustomerID");
    // Both links are selected before Select, and both the join and the parameter condition appear
    // in the statement below.
    map.LinkTable().Link(1).Selected = true;
    map.DragStart = QPointF(300, 300);
    map.DropParam("Orders.OrderDate", 400, 2600);
    map.LinkTable().Link(2).Selected = true;

    // Cancel in the picker: nothing placed.
    sys::SetClipboardText("before");
    map.SelectQuery();
    EXPECT_EQ(sys::ClipboardText(), "before");
    EXPECT_EQ(map.ClipBook, "");

    // Aliases typed in the prompt, every column kept.
    script->onForm = [](QWidget *w) {
        if (auto *p = qobject_cast<frmSQLPr *>(w)) {
            p->txt[0]->setText("o");
            p->txt[1]->setText("c");
            p->cmdOk_Click();
        } else if (auto *l = qobject_cast<frmListPicker *>(w)) {
            l->cmdOk->click();
        }
        return 0;
    };
    map.SelectQuery();
    // The aliases replace the table names in the column list, the FROM list, the join and the
    // parameter condition. The condition moves under WHERE with a two-space indent.
    const QString want = " SELECT o.OrderID, o.CustomerID, c.CompanyName\r\n FROM Orders o, Customers c\r\n"
                         " WHERE o.CustomerID=c.CustomerID\r\n  AND o.OrderDate=@OrderDate\r\n ";
    EXPECT_EQ(sys::ClipboardText(), want);
    EXPECT_EQ(map.ClipBook, want + "\r\n\r\n");
    EXPECT_EQ(script->records.back().title, "Making Select");
    // The prompt shows a header, a blank line, then the statement.
    EXPECT_EQ(script->lastPrompt(), "Query placed into ClipBoard.\r\n\r\n" + want);
}

TEST_F(MapDraftWindow, EditorKeys)
{
    buildMap();
    map.resize(1000, 700);
    map.show();
    QApplication::processEvents();
    // EditParam(0) opens the editor on box 0's title, as Enter does.
    map.EditParam(0);
    ucEditor *ed = map.Editor();
    ASSERT_TRUE(ed->isVisible());
    ed->Text("x ");
    ed->SelStart(2);
    QStringList asked;
    QString answer = "Orders o\r\nCustomers c";
    // chooseCode stands in for the code chooser. It records the text and caret it was given and
    // returns the scripted answer.
    map.chooseCode = [&](const QString &text, int caret) {
        asked << text + "|" + QString::number(caret);
        return answer;
    };
    // With TableNames already set, the editor keys work without a trip to the catalogue.
    map.TableNames = "Orders\r\n"; // no catalogue trip for this test
    QTest::keyClick(ed->Surface(), Qt::Key_Space, Qt::ControlModifier);
    // The chooser gets the editor text with its closing CR LF, and the caret at 2.
    ASSERT_EQ(asked, QStringList{"x \r\n|2"});
    // Each answer line loses the alias after its space, and the lines are joined with commas. The
    // caret moves from 2 by the 16 inserted characters to 18.
    EXPECT_EQ(ed->Text(), "x Orders,Customers\r\n");
    EXPECT_EQ(ed->SelStart(), 18);
    EXPECT_FALSE(map.SkipKeyPress);

    QTest::keyClick(ed->Surface(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 2);
    // Ctrl+S first inserts "SELECT " at 18, so the chooser sees the caret at 25.
    EXPECT_EQ(asked[1], "x Orders,CustomersSELECT \r\n|25") << "SELECT first, then the chooser";
    EXPECT_TRUE(ed->Text().startsWith("x Orders,CustomersSELECT Orders,Customers"));

    answer = "Declare @a int";
    const QString before = ed->Text();
    QTest::keyClick(ed->Surface(), Qt::Key_Space, Qt::ControlModifier);
    // An answer that is a declaration goes to the clipboard and leaves the editor text as it was.
    EXPECT_EQ(script->lastPrompt(), "Declaration placed into Clipboard.");
    EXPECT_EQ(ed->Text(), before);

    QTest::keyClick(ed->Surface(), Qt::Key_Escape);
    // Escape closes the editor and writes its text back to box 0, as EditorDone does.
    EXPECT_FALSE(ed->isVisible());
    EXPECT_EQ(map.ParamBox(0)->Title(), before);
    map.hide();
}

// Through the MAP word with the real reader: a draft of the other kind reopens the map and loads there, "Open
// object" leaves the automatic save, and the next opening restores it.
TEST_F(MapDraftWindow, MapWordRoadsWithTheReader)
{
    // This draft uses the upper-case MAP{ marker and is sent after PROCEDURE, yet the map shown is
    // a table map, not the procedure map.
    const QString draft = "MAP{Table\r\nTable Name=Orders,Left=250,Top=200,Selected=OrderID|,\r\n"
                          "Table Name=Customers,Left=3300,Top=200,Selected=,\r\n"
                          "Link dx=0,Selected=True,sStart=Orders.CustomerID,sEnd=Customers.CustomerID,\r\n}\r\n";
    struct Seen {
        bool procs;
        int boxes, links, draftNo;
        QString rows;
    };
    QList<Seen> seen;
    // openObject decides whether the form hook triggers "Open object", which ends the map with
    // that object's name as the reply.
    bool openObject = true;
    script->onForm = [&](QWidget *w) {
        auto *m = qobject_cast<frmMap *>(w);
        if (!m)
            return 0;
        // The map's state is taken at the moment it is shown: mode, box and link counts, draft
        // number, and box 0's selected rows.
        seen << Seen{m->ProcMode, m->TableBoxCount(), m->LinkTable().LinkCount(), m->CurDraftNo,
                     m->TableBoxCount() ? m->Box(0)->List() : QString()};
        if (openObject && m->TableBoxCount() > 0)
            m->Box(0)->popupMenu()->actions().at(1)->trigger(); // "Open object"
        return 0;
    };
    // The reply names the object chosen from box 0's menu.
    EXPECT_EQ(send(a, "MAP:PROCEDURE " + draft), "Open:Orders");
    ASSERT_EQ(seen.size(), 1) << "the map of procedures never showed";
    EXPECT_FALSE(seen[0].procs);
    EXPECT_EQ(seen[0].boxes, 2);
    EXPECT_EQ(seen[0].links, 1);
    EXPECT_EQ(seen[0].draftNo, 1);
    EXPECT_EQ(seen[0].rows, "OrderID\r\n");
    // The automatic save must already be written when the reply comes back.
    EXPECT_TRUE(testsupport::readFile(drafts::AutoSavePath()).startsWith("::SAMPLE.Sales\r\nMap{Table\r\nTable Name=Orders,"))
        << "saved before the object is handed back";

    seen.clear();
    openObject = false;
    // A bare MAP opens the map with the automatic save restored.
    EXPECT_EQ(send(a, "MAP:"), "OK");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].boxes, 2) << "the automatic save restored";
    EXPECT_EQ(seen[0].rows, "OrderID\r\n");
}

TEST_F(MapDraftWindow, EditDraftsAndThePopUpMenu)
{
    QString shown;
    script->onForm = [&](QWidget *w) {
        if (auto *f = qobject_cast<frmAddRc *>(w))
            shown = f->txtLst->Text();
        else if (auto *d = qobject_cast<frmMsDet *>(w))
            shown = d->ucMast->Text();
        return 0;
    };
    // Without a MapFile, EditDrafts opens no form.
    map.EditDrafts();
    EXPECT_TRUE(shown.isEmpty()) << "no map file: nothing opens";
    // writeFile returns the path it wrote, which becomes MapFile.
    map.MapFile = testsupport::writeFile(testsupport::freshFolder("edit") + "/SalesMap.txt", "::One\r\nMap{Table\r\n}\r\n");
    map.EditDrafts();
    EXPECT_TRUE(shown.startsWith("::One\r\nMap{Table")) << shown.toStdString();

    map.AddBox("Orders");
    shown.clear();
    // Print Info is looked up by its text. With a box on the map it must be enabled, and
    // triggering it shows the report.
    for (QAction *act : map.PopupMenu()->actions())
        if (act->text() == "Print Info") {
            EXPECT_TRUE(act->isEnabled());
            act->trigger();
        }
    EXPECT_TRUE(shown.contains("::Orders")) << shown.toStdString();
}

// The same roads on the Oracle sample: owner-qualified titles in drafts and statements.
TEST(MapDraftOracle, DraftAndSelectWithOwners)
{
    modal::ScopedScript script;
    // An empty name means no Oracle sample server is available, so the test is skipped.
    const QString server = testsupport::freshOracleSampleServer();
    if (server.isEmpty())
        GTEST_SKIP() << "no Oracle sample server in this build";
    clsAction a;
    ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
    ASSERT_EQ(send(a, QStringLiteral("SETDB:%1,SALES,oracle").arg(server)), QStringLiteral("OK"));
    ASSERT_FALSE(send(a, QStringLiteral("CONNECT:Data Source=%1;User ID=SALES;").arg(server)).startsWith("Error"));
    Module().SharedConn = a.connection();
    frmMap map;
    // IsOracle is set before the boxes are added, so the owner-qualified names are used as table
    // titles.
    map.IsOracle = true;
    map.AddBox("SALES.ORDERS");
    map.AddBox("SALES.CUSTOMERS");
    ASSERT_EQ(map.TableBoxCount(), 2);
    QStringList f0, f1;
    for (int i = 0; i < map.Box(0)->fieldList()->count(); ++i)
        f0 << map.Box(0)->fieldList()->item(i)->text();
    for (int i = 0; i < map.Box(1)->fieldList()->count(); ++i)
        f1 << map.Box(1)->fieldList()->item(i)->text();
    ASSERT_TRUE(f0.contains("CUSTOMER_ID")) << f0.join(',').toStdString();
    ASSERT_TRUE(f1.contains("CUSTOMER_NAME")) << f1.join(',').toStdString();
    map.Box(0)->fieldList()->item(f0.indexOf("ORDER_ID"))->setSelected(true);
    map.Box(1)->fieldList()->item(f1.indexOf("CUSTOMER_NAME"))->setSelected(true);
    // Link ends are three-part names: owner, table and field.
    map.LinkTable().AddLink("SALES.ORDERS.CUSTOMER_ID", "SALES.CUSTOMERS.CUSTOMER_ID");
    map.LinkTable().Link(1).Selected = true;
    // The parameter name comes from the part after the last dot, STATUS.
    map.DropParam("SALES.ORDERS.STATUS", 400, 3000);
    EXPECT_EQ(map.ParamBox(0)->Title(), " AND SALES.ORDERS.STATUS=@STATUS") << "the parameter is named after the field";
    map.LinkTable().Link(2).Selected = true;

    const QString body = map.BuildBody();
    map.ClearMap();
    map.LoadDraft(body);
    // Owner-qualified names must survive a save and load unchanged.
    EXPECT_EQ(map.BuildBody(), body);

    script->onForm = [](QWidget *w) {
        if (auto *p = qobject_cast<frmSQLPr *>(w)) {
            p->txt[0]->setText("o");
            p->txt[1]->setText("c");
            p->cmdOk_Click();
        } else if (auto *l = qobject_cast<frmListPicker *>(w)) {
            l->cmdOk->click();
        }
        return 0;
    };
    map.SelectQuery();
    // The aliases replace the owner-qualified names everywhere except in the FROM list, which
    // keeps SALES.ORDERS and SALES.CUSTOMERS.
    EXPECT_EQ(sys::ClipboardText(), " SELECT o.ORDER_ID, c.CUSTOMER_NAME\r\n FROM SALES.ORDERS o, SALES.CUSTOMERS c\r\n"
                                    " WHERE o.CUSTOMER_ID=c.CUSTOMER_ID\r\n  AND o.STATUS=@STATUS\r\n ")
        << sys::ClipboardText().toStdString();
    // This plain TEST has no TearDown, so the shared connection is dropped here.
    Module().SharedConn.reset();
}
