// The editing half's pure parts: the undo history and its cap, the statement map of list items, and which
// command the key table picks for a key and shift state.
#include "controls/editor/KeyTable.h"
#include "controls/editor/StatementMap.h"
#include "controls/editor/UndoLog.h"
#include "platform/forms/Keys.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace editor;
using namespace forms;

namespace {

UndoRecord typed(int n)
{
    UndoRecord r;
    r.line = 1;
    r.col = n;
    r.text = QStringLiteral("x");
    return r;
}

// Steps back until stepBack yields nothing and counts the successes; this walks the log's position
// down to its start, so a case calls it after every other check on that log.
int undoSteps(UndoLog &log)
{
    int n = 0;
    while (log.stepBack())
        ++n;
    return n;
}

} // namespace

TEST(EditorUndoLog, HoldsAHundredAndOneRecordsThenDropsTheOldestTen)
{
    struct Case {
        int records;
        int undoable;
        int firstCol; // column of the oldest record left
    };
    // Traced: 101 records fit; the 102nd drops records 1 to 10, leaving 92 whose oldest column is
    // 11; nine more reach 101 again at 111, and the 112th drops columns 11 to 20, leaving 92 from
    // column 21.
    const Case cases[] = {{1, 1, 1}, {100, 100, 1}, {101, 101, 1}, {102, 92, 11}, {111, 101, 11}, {112, 92, 21}};
    for (const Case &c : cases) {
        UndoLog log;
        for (int i = 1; i <= c.records; ++i)
            log.record(typed(i));
        // at(0) is the oldest record kept, and every kept record can be stepped back over, so the
        // undo count matches count().
        EXPECT_EQ(log.count(), c.undoable) << c.records;
        EXPECT_EQ(log.at(0).col, c.firstCol) << c.records;
        EXPECT_EQ(undoSteps(log), c.undoable) << c.records;
    }
}

TEST(EditorUndoLog, ANewRecordDiscardsTheRedoPart)
{
    UndoLog log;
    for (int i = 1; i <= 5; ++i)
        log.record(typed(i));
    // Two steps back leave records 4 and 5 as the redo part; stepping forward redoes record 4 and
    // returns it.
    log.stepBack();
    log.stepBack();
    EXPECT_TRUE(log.canRedo());
    EXPECT_EQ(log.stepForward()->col, 4);
    // Recording now discards record 5, the one redo left, so the log holds 1 to 4 then 9: five
    // records, with 9 undone first.
    log.record(typed(9));
    EXPECT_FALSE(log.canRedo());
    EXPECT_EQ(log.count(), 5);
    EXPECT_EQ(log.stepBack()->col, 9);
    EXPECT_EQ(log.stepBack()->col, 4);

    // At the cap with a redo part: the dropped records and the discarded redo part leave no stale record.
    UndoLog full;
    // With 105 records the 102nd trims the log to columns 11 to 102, and 103 to 105 bring it to
    // 95.
    for (int i = 1; i <= 105; ++i)
        full.record(typed(i));
    for (int i = 0; i < 3; ++i)
        full.stepBack();
    // After three steps back, 103 to 105 form the redo part; record 500 must replace them, leaving
    // 93 records ending in 102 and 500 with the position at the end.
    full.record(typed(500));
    EXPECT_EQ(full.count(), full.index());
    EXPECT_EQ(full.stepBack()->col, 500);
    EXPECT_EQ(full.stepBack()->col, 102);
}

TEST(EditorUndoLog, TextsRoundTripWhateverTheyHold)
{
    UndoLog log;
    UndoRecord r;
    r.kind = UndoKind::Deleted;
    // A comma, two control characters and a CR LF pair; the log is expected to hand the text back
    // character for character.
    r.text = QStringLiteral("a,b") + QChar(2) + QChar(3) + QStringLiteral("\r\nc");
    log.record(r);
    EXPECT_EQ(log.stepBack()->text, r.text);
}

TEST(EditorStatementMap, LevelsOfNestedGroups)
{
    struct Case {
        QString text;
        QString map;
    };
    // Each map character stands for the text character at the same position: a digit gives the
    // nesting level, while ',' and '=' mark separators. In "f(a, b)" the brackets sit at level 0
    // and the text between them at 1, since that group holds a comma.
    const std::vector<Case> cases = {
        // A group without a comma is no level of its own.
        {QStringLiteral("SELECT a, f(b) FROM t"), QStringLiteral("00000000,000000000000")},
        {QStringLiteral("f(a, b)"), QStringLiteral("001,110")},
        {QStringLiteral("f(a, g(b, c), d)"), QStringLiteral("001,1112,221,110")},
        // "=" separates before the first comma only.
        {QStringLiteral("x=1"), QStringLiteral("0=0")},
        {QStringLiteral("a, x=1"), QStringLiteral("0,0000")},
        // The column list after INTO is no nesting; TABLE counts only without INTO.
        {QStringLiteral("insert into t (a, b) values (1, 2)"), QStringLiteral("000000=INTO=00=0,0000000000001,110")},
        {QStringLiteral("create table t (a, b)"), QStringLiteral("000000=TABLE=00=0,000")},
        {QStringLiteral("a)"), QStringLiteral("00")},
    };
    for (const Case &c : cases) {
        // GetStatementMap rewrites its argument in place, so each case works on a copy and keeps
        // c.text for the length check and the failure message.
        QString text = c.text;
        const QString map = GetStatementMap(text);
        EXPECT_EQ(map.size(), c.text.size()) << c.text.toStdString();
        // Copied so the letter positions can be overwritten with whatever the map holds there,
        // which leaves them unchecked.
        QString expected = c.map;
        // Letters of normalised key words are levels too.
        for (qsizetype i = 0; i < expected.size(); ++i)
            if (expected[i].isLetter())
                expected[i] = map[i];
        EXPECT_EQ(map, expected) << c.text.toStdString();
    }
}

TEST(EditorStatementMap, NormalisationKeepsTheLength)
{
    QString text = QStringLiteral("x in(1) and a<b -- c /* d");
    const qsizetype n = text.size();
    GetStatementMap(text);
    EXPECT_EQ(text.size(), n);
    // Expected result: the blanks beside key words, the bracket after in, the '<' and both comment
    // openers become '=', and "and" is upper-cased, all without shifting any later character.
    EXPECT_EQ(text, QStringLiteral("x=in=1)=AND=a=b == c == d"));
}

TEST(EditorStatementMap, DeepNestingStaysOneCharacterPerPosition)
{
    // Twelve opening brackets, "a, b", twelve closing: 28 characters, with 'a' at index 12.
    QString text = QString(12, QLatin1Char('(')) + QStringLiteral("a, b") + QString(12, QLatin1Char(')'));
    const QString map = GetStatementMap(text);
    ASSERT_EQ(map.size(), text.size());
    // The innermost group (with the comma) is level 12, written as a letter that still sorts above "9".
    EXPECT_EQ(map.at(12), QChar(u'C'));
    EXPECT_GT(map.at(12), QChar(u'9'));
}

TEST(EditorKeyTable, FirstMatchingRowDecides)
{
    // Modifier masks, combined with | where a row needs more than one.
    constexpr int S = vbShiftMask, C = vbCtrlMask, A = vbAltMask;
    struct Case {
        int key;
        int shift;
        bool html;
        KeyAction action;
    };
    // Pairs of rows show the order: Alt+Ctrl+Comma still gives AltComma because Alt rows are
    // checked first, Ctrl+Alt+Delete and Ctrl+Alt+Y hit TrimTrailing and DeleteLines before the
    // plain Ctrl rows, and Ctrl+Shift+Backspace misses the row that wants exactly Ctrl. Host and
    // None are separate outcomes for combinations no row claims, for example plain L versus plain
    // Z.
    const Case cases[] = {
        {vbKeyComma, A, false, KeyAction::AltComma},
        {vbKeyComma, A | C, false, KeyAction::AltComma}, // Alt rows come first
        {vbKeyQuote, A, false, KeyAction::AltQuote},
        {vbKeyG, C, true, KeyAction::TagAssist},
        {vbKeyG, C, false, KeyAction::Host}, // outside HTML mode Ctrl+G goes to the host
        {vbKeyL, C, false, KeyAction::ClearMarks},
        {vbKeyL, 0, false, KeyAction::Host},
        {vbKeyPeriod, C, false, KeyAction::CloseTag},
        {vbKeyPeriod, 0, false, KeyAction::Host},
        {vbKeyComma, C, false, KeyAction::CommaToAnd},
        {vbKeyComma, 0, false, KeyAction::Host},
        {vbKeyBack, C, false, KeyAction::AlignIndent},
        {vbKeyBack, C | S, false, KeyAction::Host}, // only exactly Ctrl
        {vbKeyBack, 0, false, KeyAction::Host},
        {vbKeyLeftBracket, C, false, KeyAction::SelectBrackets},
        {vbKeyLeftBracket, 0, false, KeyAction::None},
        {vbKeyQuote, C, false, KeyAction::SelectQuoted},
        {vbKeyQuote, 0, false, KeyAction::None},
        {vbKeyF8, S, false, KeyAction::DeleteLines},
        {vbKeyF8, A, false, KeyAction::DeleteLines},
        {vbKeyF8, 0, false, KeyAction::Host},
        {vbKeyF10, C | A, false, KeyAction::SelectUnit},
        {vbKeyInsert, C, false, KeyAction::Copy},
        {vbKeyInsert, S, false, KeyAction::Paste},
        {vbKeyInsert, 0, false, KeyAction::None},
        {vbKeyDelete, A | C, false, KeyAction::TrimTrailing},
        {vbKeyDelete, C, false, KeyAction::Cut},
        {vbKeyDelete, S, false, KeyAction::DeleteKey},
        {vbKeyReturn, C, false, KeyAction::CtrlEnter},
        {vbKeyReturn, 0, false, KeyAction::None},
        {vbKeyTab, C, false, KeyAction::CtrlTab},
        {vbKeyTab, C | S, false, KeyAction::None},
        {vbKey9, C, false, KeyAction::SelectParens},
        {vbKey0, C, false, KeyAction::SelectParens},
        {vbKey0, 0, false, KeyAction::None},
        {vbKeySubtract, C, false, KeyAction::FontSmaller},
        {vbKeyMinus, C, false, KeyAction::FontSmaller},
        {vbKeyMinus, 0, false, KeyAction::None},
        {vbKeyAdd, C, false, KeyAction::FontLarger},
        {vbKeyEquals, C, false, KeyAction::Assign},
        {vbKeyZ, C, false, KeyAction::Undo},
        {vbKeyZ, 0, false, KeyAction::None},
        {vbKeyF7, C, false, KeyAction::QuickSearchLabels},
        {vbKeyF7, 0, false, KeyAction::Find},
        {vbKeyF3, C, false, KeyAction::QuickViewOrFind},
        {vbKeyF3, S, false, KeyAction::FindNext},
        {vbKeyF, C, false, KeyAction::Find},
        {vbKeyY, A | C, false, KeyAction::DeleteLines},
        {vbKeyY, C, false, KeyAction::Redo},
        {vbKeyX, C, false, KeyAction::CutLine},
        {vbKeyC, C, false, KeyAction::Copy},
        {vbKeyA, C, false, KeyAction::SelectAll},
        {vbKeyA, 0, false, KeyAction::None},
        {vbKeySlash, C, false, KeyAction::QuickInfo},
        {vbKeyV, C, false, KeyAction::PasteOrScript},
        {vbKeyLeft, A, false, KeyAction::Left},
        {vbKeyRight, 0, false, KeyAction::Right},
        {vbKeyUp, S, false, KeyAction::Up},
        {vbKeyDown, C, false, KeyAction::Down},
        {vbKeyPageDown, S, false, KeyAction::PageDown},
        {vbKeyPageUp, 0, false, KeyAction::PageUp},
        {vbKeyHome, C, false, KeyAction::Home},
        {vbKeyEnd, 0, false, KeyAction::End},
        {vbKeyF2, C | A, false, KeyAction::GotoBookmarks},
        {vbKeyF2, A, false, KeyAction::CreateBookmark},
        {vbKeyF2, 0, false, KeyAction::None},
        {vbKeyEscape, 0, false, KeyAction::Host},
        {vbKeyF1, 0, false, KeyAction::Host},
        {vbKeyF5, C, false, KeyAction::Host},
        {vbKeyB, C, false, KeyAction::Host},
    };
    // Key and shift are printed with each failure so the failing row can be found.
    for (const Case &c : cases)
        EXPECT_EQ(MatchKey(c.key, c.shift, c.html), c.action) << "key " << c.key << " shift " << c.shift;
}
