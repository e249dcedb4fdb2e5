// The list control's model: line store and flag words, text import through the control's members (Text,
// AddItem, AddTreeItem, AddStr, ReplaceItem, RemoveItem), reads (Get_Color, List, getValue) and modes.
#include "controls/listbox/LineStore.h"
#include "controls/listbox/TextImport.h"
#include "controls/ucListBox.h"
#include "platform/forms/PictureBox.h"

#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace listbox;

namespace {

QString lines(std::initializer_list<const char *> ls)
{
    QString s;
    for (const char *l : ls)
        s += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return s;
}

} // namespace

TEST(ListStore, FlagWordsAndVisibleWalk)
{
    EXPECT_EQ(StoredWord(33), 33);
    EXPECT_EQ(StoredWord(-5), 205);
    // 256 and more also set bit 8, which is not part of the level code.
    EXPECT_EQ(StoredWord(300), 300);
    EXPECT_EQ(StoredWord(300) & LevelMask, 44);
    // A tree item's word keeps its hidden flag.
    EXPECT_EQ(StoredWord(35 | HiddenFlag), 35 | HiddenFlag);
    // Levels reached by deep nesting never reach the walk's hidden range nor a flag bit.
    for (int level : {5000, 597, -397, -900, 100000}) {
        EXPECT_FALSE(IsWalkHidden(StoredWord(ClampLevel(level)))) << level;
        EXPECT_EQ(StoredWord(ClampLevel(level)) & ~LevelMask & ~0x100, 0) << level;
    }
    EXPECT_EQ(ClampLevel(300), 300);
    EXPECT_EQ(ClampLevel(-5), -5);

    LineStore s;
    for (int w : {33, 33 | HiddenFlag, 35 | HiddenFlag | FoldFlag, 700, 34, 33 | SelectedFlag})
        s.append(QStringLiteral("x"), w);
    // 597 <= word < 0x40000 is skipped: lines 2 (hidden) and 4 (word 700); line 3 carries the fold mark.
    EXPECT_EQ(s.nextVisible(1), 3);
    EXPECT_EQ(s.nextVisible(3), 5);
    EXPECT_EQ(s.nextVisible(6), 7);
    EXPECT_EQ(s.nextVisible(-3), 7);
    EXPECT_EQ(s.prevVisible(5), 3);
    EXPECT_EQ(s.prevVisible(3), 1);
    EXPECT_EQ(s.prevVisible(1), 0);
    EXPECT_EQ(s.prevVisible(20), 1); // past the store
    EXPECT_EQ(s.lineCode(6), 33);

    // Reads outside the store never fail.
    EXPECT_EQ(s.line(0), QString());
    EXPECT_EQ(s.line(99), QString());
    EXPECT_EQ(s.word(99), 0);
    EXPECT_EQ(s.word(-1), 0);
    s.removeAt(1);
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.plainText(6), QString());

    s.clearSelection();
    EXPECT_EQ(s.word(5), 33);
    EXPECT_EQ(s.word(2), 35 | HiddenFlag | FoldFlag);
}

TEST(ListStore, PlainTextAndColorValues)
{
    LineStore s;
    s.append(QStringLiteral("\x02SELECT/-\\/+\\ a  \x05  b\x03\x06"), 33);
    s.append(QStringLiteral(" \x02/+\\x"), 34);
    s.append(QStringLiteral("x/+\\"), 35);
    EXPECT_EQ(s.plainText(1), QStringLiteral("SELECT a\tb"));
    EXPECT_EQ(s.colorValue(0), QStringLiteral("0"));
    EXPECT_EQ(s.colorValue(1), QStringLiteral("33"));
    EXPECT_EQ(s.colorValue(2), QStringLiteral("35")); // opens a level after blanks and character 2
    EXPECT_EQ(s.colorValue(3), QStringLiteral("35"));
    // Past the end: a missing value, not a failure.
    EXPECT_EQ(s.colorValue(4), QString());
    EXPECT_EQ(s.colorValue(-1), QString());
}

TEST(ListTextImport, FileKindCodes)
{
    const struct {
        const char *name;
        int code;
    } cases[] = {
        {"PHOTO.JPEG", 36}, {"setup.exe", 39}, {"notes.txt", 41}, {"query.SQL", 41}, {"sheet.xls", 34},
        {"song.mp3", 36},   {"pack.zip", 37},  {"run.bat", 43},   {"temp.tmp", 35},  {"README", 33},
        {"image.png", 33},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileKindCode(QString::fromLatin1(c.name)), c.code) << c.name;
}

TEST(ListTextImport, LongLineSplitting)
{
    // 131 characters without a blank at or after 90 stay whole, but the limit drops for the rest of the load.
    int limit = 120;
    bool split = false;
    const QString noBlank = QString(80, u'a') + u' ' + QString(50, u'b');
    EXPECT_EQ(SplitLongLine(noBlank, limit, split), QStringList{noBlank});
    EXPECT_FALSE(split);
    EXPECT_EQ(limit, 90);
    const QString later = QString(95, u'c') + u' ' + QString(10, u'd');
    EXPECT_EQ(SplitLongLine(later, limit, split).size(), 2);
    EXPECT_TRUE(split);

    // A blank at position 95: cut after the first 95 characters.
    limit = 120;
    split = false;
    const QString withBlank = QString(94, u'a') + u' ' + QString(36, u'b');
    const QStringList parts = SplitLongLine(withBlank, limit, split);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(0).size(), 95);
    EXPECT_EQ(parts.at(1), QString(36, u'b'));

    // Lines of up to 130 characters never change the limit.
    limit = 120;
    split = false;
    EXPECT_EQ(SplitLongLine(QString(60, u'x') + u' ' + QString(69, u'y'), limit, split).size(), 1);
    EXPECT_EQ(limit, 120);
}

TEST(ListTextImport, DtsModeLinesAndColumnWidths)
{
    EXPECT_EQ(DtsModeLine(QStringLiteral("?^SQL")), StyleSQL);
    EXPECT_EQ(DtsModeLine(QStringLiteral("?^GRID")), StyleGrid);
    EXPECT_EQ(DtsModeLine(QStringLiteral("?^XYZ")), -1);
    EXPECT_EQ(DtsModeLine(QStringLiteral("SQL")), -1);
    EXPECT_EQ(DtsColumnWidths(QStringLiteral("X10,20,35")), QStringLiteral("XT10,T10,T15,T0"));
    EXPECT_EQ(DtsColumnWidths(QStringLiteral("\t4000,7500")), QStringLiteral("\tT4000,T3500,T0"));
}

class ListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<ucListBox>();
        list->resize(400, 300);
    }
    std::unique_ptr<ucListBox> list;
};

TEST_F(ListModelTest, TextRoundTripsAndRaisesTextDone)
{
    QSignalSpy done(list.get(), &ucListBox::TextDone);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(QStringLiteral("alpha\tbeta\r\ngamma\r\n"));
    EXPECT_EQ(list->ListCount(), 2); // a trailing CR LF adds no empty line
    EXPECT_EQ(list->Text(), QStringLiteral("alpha\tbeta\r\ngamma\r\n"));
    EXPECT_EQ(list->List(1), QStringLiteral("alpha\tbeta"));
    EXPECT_EQ(list->List(3), QString());
    EXPECT_EQ(done.count(), 1);

    list->Text(QStringLiteral("last line without break"));
    EXPECT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->Text(), QStringLiteral("last line without break\r\n"));

    list->Text(QString());
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->Text(), QString());
    EXPECT_EQ(done.count(), 3);

    // SQL text: keywords are re-spelt, the words and their order survive.
    list->sGrid(QStringLiteral("SQL"));
    list->Text(lines({"SELECT a", "FROM t", "WHERE b = 1"}));
    EXPECT_EQ(list->Text(), lines({"SELECT a", "FROM t", "WHERE b = 1"}));
}

TEST_F(ListModelTest, OutlineLevelsCarryToFollowingLines)
{
    list->sGrid(QStringLiteral("SQL"));
    list->Text(lines({"IF @x = 1", "BEGIN", "SELECT a", "END", "x"}));
    // BEGIN opens a level that its own line does not close; END closes it.
    EXPECT_EQ(list->Get_Color(1), QStringLiteral("33"));
    EXPECT_EQ(list->LineCode(2), 33);
    EXPECT_EQ(list->LineCode(3), 34);
    EXPECT_EQ(list->LineCode(4), 34);
    EXPECT_EQ(list->LineCode(5), 33);
    EXPECT_EQ(list->Get_Color(6), QString());
}

TEST_F(ListModelTest, TreeDepthAndHiddenBits)
{
    list->sGrid(QStringLiteral("tree"));
    EXPECT_EQ(list->CodeStyle(), StyleTree);
    list->AddItem(QStringLiteral("root"));
    list->AddItem(QStringLiteral("+child"));
    list->AddItem(QStringLiteral("++grandchild"));
    EXPECT_EQ(list->List(2), QStringLiteral("child"));
    EXPECT_EQ(list->state().lines.word(1), 33);
    EXPECT_EQ(list->state().lines.word(2), 34);
    EXPECT_EQ(list->List(3), QStringLiteral("grandchild"));
    EXPECT_EQ(list->state().lines.word(3), 35 | HiddenFlag);
    EXPECT_EQ(list->NextVisibleLine(2), 4);

    list->AddTreeItem(QStringLiteral("direct"), 40, false);
    EXPECT_EQ(list->state().lines.word(4), 40);

    // Through Text: the same depth rules, then the first line is current.
    list->Text(QStringLiteral("a\r\n+b\r\n++c\r\n"));
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->state().lines.word(3), 35 | HiddenFlag);
    EXPECT_EQ(list->ListIndex(), 1);
}

TEST_F(ListModelTest, FileModeKindCodesAndMenuSetUp)
{
    list->sGrid(QStringLiteral("FILE"));
    EXPECT_TRUE(list->isFileMode());
    EXPECT_FALSE(list->menuItem(QStringLiteral("mnuAdd"))->isVisible());
    EXPECT_EQ(list->menuItem(QStringLiteral("mnuCopy"))->text(), QStringLiteral("Copy Selection..."));
    EXPECT_EQ(list->menuItem(QStringLiteral("mnuBookMark"))->text(), QStringLiteral("More..."));
    EXPECT_TRUE(list->menuItem(QStringLiteral("mnuBookMark"))->isVisible());
    EXPECT_TRUE(list->surface()->FontBold());
    list->Text(lines({"HOLIDAY.JPEG", "setup.exe", "LICENSE"}));
    EXPECT_EQ(list->LineCode(1), 36);
    EXPECT_EQ(list->LineCode(2), 39);
    EXPECT_EQ(list->LineCode(3), 33);

    // Nothing shows the Add item again, so a later TEXT mode still lists files; a VB mode does not.
    list->sGrid(QStringLiteral("TEXT"));
    EXPECT_TRUE(list->isFileMode());
    list->sGrid(QStringLiteral("VB"));
    EXPECT_FALSE(list->isFileMode());
}

TEST_F(ListModelTest, SGridModes)
{
    const struct {
        const char *mode;
        int style;
        const char *sMode;
    } cases[] = {
        {"vb", StyleVB, "vb"},     {"SQL", StyleSQL, "SQL"}, {"Text", StyleText, ""},
        {"TXT", StyleText, ""},    {"HTML", StyleText, ""},  {"ora", StyleOra, "ora"},
        {"C", StyleC, "C"},        {"PWS", StylePWS, "PWS"}, {"TrEe", StyleTree, "TrEe"},
        {"\t2000,4000", StyleGrid, "\t2000,4000"},
    };
    for (const auto &c : cases) {
        ucListBox l;
        l.yesColor = true;
        l.sGrid(QString::fromLatin1(c.mode));
        EXPECT_EQ(l.CodeStyle(), c.style) << c.mode;
        EXPECT_EQ(l.state().sMode, QString::fromLatin1(c.sMode)) << c.mode;
        EXPECT_FALSE(l.yesColor);
    }
    ucListBox tree;
    tree.sGrid(QStringLiteral("Tree"));
    EXPECT_TRUE(tree.state().bTree);
}

TEST_F(ListModelTest, VaziStrSplitsLongLinesAndFlattensLevels)
{
    list->sGrid(QStringLiteral("SQL"));
    list->bVaziStr = true;
    const QString longLine = QStringLiteral("(") + QString(93, u'a') + u' ' + QString(40, u'b');
    list->Text(longLine + QStringLiteral("\r\nshort"));
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(1).size(), 95);
    EXPECT_EQ(list->List(2), QString(40, u'b'));
    // Split lines lose their outline levels: every word becomes 33.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(list->state().lines.word(i), 33) << i;

    list->bVaziStr = false;
    list->Text(longLine);
    EXPECT_EQ(list->ListCount(), 1);
}

TEST_F(ListModelTest, ReplaceItemRelevelsTheLinesBelow)
{
    list->sGrid(QStringLiteral("SQL"));
    list->Text(lines({"a", "b", "c"}));
    list->ReplaceItem(1, QStringLiteral("BEGIN"));
    EXPECT_EQ(list->List(1), QStringLiteral("BEGIN "));
    EXPECT_EQ(list->LineCode(1), 33);
    EXPECT_EQ(list->LineCode(2), 34);
    EXPECT_EQ(list->LineCode(3), 34);
    // Flags of the lines below survive the re-levelling.
    list->SetPocket(3, true);
    list->ReplaceItem(1, QStringLiteral("a"));
    EXPECT_EQ(list->LineCode(2), 33);
    EXPECT_EQ(list->state().lines.word(3), 33 | SelectedFlag);
    // Closing below level 0 gives the lines below the stored form of a negative level, flags kept.
    list->ReplaceItem(1, QString(40, u')'));
    EXPECT_EQ(list->state().lines.word(2), 207);
    EXPECT_EQ(list->state().lines.word(3), 207 | SelectedFlag);
    // Out of range: nothing.
    list->ReplaceItem(9, QStringLiteral("nope"));
    EXPECT_EQ(list->ListCount(), 3);

    // Tree items keep their depth when one is replaced.
    list->sGrid(QStringLiteral("TREE"));
    list->Text(QStringLiteral("a\r\n+b\r\n++c\r\n"));
    list->ReplaceItem(1, QStringLiteral("renamed"));
    EXPECT_EQ(list->List(1), QStringLiteral("renamed"));
    EXPECT_EQ(list->state().lines.word(2), 34);
    EXPECT_EQ(list->state().lines.word(3), 35 | HiddenFlag);
}

TEST_F(ListModelTest, RemoveItemKeepsPositionsInsideTheStore)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(lines({"1", "2", "3", "4"}));
    list->SetStrPos(4);
    EXPECT_EQ(list->ListIndex(), 4);
    list->RemoveItem(2);
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(2), QStringLiteral("3"));
    EXPECT_LE(list->ListIndex(), 3);
    EXPECT_EQ(list->List(4), QString());
    EXPECT_EQ(list->getValue(), QStringLiteral("4"));
    list->RemoveItem(3, true);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->ListIndex(), 2);
    list->RemoveItem(7);
    EXPECT_EQ(list->ListCount(), 2);

    // Removing the only line is the same as assigning an empty text.
    QSignalSpy done(list.get(), &ucListBox::TextDone);
    list->Text(QStringLiteral("only"));
    list->RemoveItem(1);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(done.count(), 2);
}

TEST_F(ListModelTest, GetValueAndSelection)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(lines({"l1", "l2", "l3", "l4", "l5", "l6", "l7"}));
    list->SetStrPos(5);
    EXPECT_EQ(list->getValue(), QStringLiteral("l5"));
    EXPECT_EQ(list->getValue(true), QStringLiteral("l5"));
    list->SetPocket(3, true);
    list->SetPocket(7, true);
    list->SetPocket(99, true);
    EXPECT_EQ(list->getValue(true), QStringLiteral("3\r\n7\r\n"));
    EXPECT_EQ(list->getValue(false), QStringLiteral("l3\r\nl7\r\n"));
    list->SetPocket(7, false);
    EXPECT_EQ(list->getValue(true), QStringLiteral("3\r\n"));
    list->ClearSelection();
    EXPECT_EQ(list->getValue(true), QStringLiteral("l5"));

    // Builds whose getValue takes no argument give texts.
    ucListBox viewer(nullptr, ControlBuild::HelpViewer);
    viewer.sGrid(QStringLiteral("TEXT"));
    viewer.Text(lines({"a", "b"}));
    viewer.SetPocket(2, true);
    EXPECT_EQ(viewer.getValue(true), QStringLiteral("b\r\n"));
}

TEST_F(ListModelTest, SecondTextAssignmentDuringALoadRestartsIt)
{
    list->sGrid(QStringLiteral("TEXT"));
    QString first;
    for (int i = 1; i <= 200; ++i)
        first += QStringLiteral("first %1\r\n").arg(i);
    QSignalSpy done(list.get(), &ucListBox::TextDone);
    int fired = 0;
    // Runs while the first load lets pending events through (every 20 lines).
    QTimer::singleShot(0, list.get(), [&] {
        ++fired;
        EXPECT_TRUE(list->state().bLoading);
        list->Text(QStringLiteral("second a\r\nsecond b\r\n"));
    });
    list->Text(first);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(list->Text(), QStringLiteral("second a\r\nsecond b\r\n"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(list->state().bLoading);

    // An empty assignment during a load empties the list too.
    QTimer::singleShot(0, list.get(), [&] { list->Text(QString()); });
    list->Text(first);
    EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(ListModelTest, ClearResetsTheStore)
{
    list->sGrid(QStringLiteral("SQL"));
    list->Text(QStringLiteral("SELECT a /* open\r\nx"));
    list->AddStr(QStringLiteral("BEGIN"));
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(list->state().NewLineWord, 33);
    EXPECT_FALSE(list->state().outline.inBlockComment);
    EXPECT_FALSE(list->GetEndState());
    // The next appended line starts the page again.
    list->AddStr(QStringLiteral("FROM t"));
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->state().iTopLine, 1);
    EXPECT_EQ(list->LineCode(1), 33);
}

TEST_F(ListModelTest, DeepNestingStaysReadable)
{
    list->sGrid(QStringLiteral("SQL"));
    list->Text(QString(700, u'(') + QStringLiteral("\r\nnext\r\n") + QString(1400, u')') + QStringLiteral("\r\nlast"));
    ASSERT_EQ(list->ListCount(), 4);
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(IsWalkHidden(list->state().lines.word(i))) << i;
    EXPECT_EQ(list->NextVisibleLine(1), 2);
    EXPECT_FALSE(list->Get_Color(2).isEmpty());
    // Drawing such rows reads the colour table within its bounds.
    list->RedrawPage();
    list->SetStrPos(4);
    EXPECT_EQ(list->ListIndex(), 4);
}

TEST_F(ListModelTest, OlderBuildsPutTheLineOnTheThirdRow)
{
    ucListBox l(nullptr, ControlBuild::CommandLibrary);
    l.resize(400, 300);
    l.sGrid(QStringLiteral("TEXT"));
    QString text;
    for (int i = 1; i <= 100; ++i)
        text += QStringLiteral("%1\r\n").arg(i);
    l.Text(text);
    EXPECT_EQ(l.SetStrPos(10), 8);
    EXPECT_EQ(l.state().iTopLine, 8);
    EXPECT_EQ(l.state().iCurRow, 3);
    EXPECT_EQ(l.SetStrPos(1), 0);
    EXPECT_EQ(l.state().iTopLine, 1);
    EXPECT_EQ(l.state().iCurRow, 1);
}

TEST_F(ListModelTest, DtsBuildModeLines)
{
    ucListBox l(nullptr, ControlBuild::DtsTool);
    l.sGrid(QStringLiteral("TEXT"));
    l.Text(lines({"plain BEGIN", "?^SQL", "BEGIN", "?^TEXT", "BEGIN"}));
    ASSERT_EQ(l.ListCount(), 3);
    EXPECT_EQ(l.List(1), QStringLiteral("plain BEGIN"));
    EXPECT_EQ(l.List(2), QStringLiteral("BEGIN "));
    EXPECT_EQ(l.LineCode(3), 33); // the mode line started the top level again
    l.sGrid(QStringLiteral("\t4000,7500"));
    EXPECT_EQ(l.state().sMode, QStringLiteral("\tT4000,T3500,T0"));
}
